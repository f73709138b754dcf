// The lookups the design engines make in the analysed model they are
// handed: the positions of nodes, sections and rigid-zone types by number,
// and the section card of an element.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/model.h"

namespace korvel::core {

// The position (1..count) of the first node, section or rigid-zone type of
// `model` with the number, 0 when there is none.
inline int NodePositionIn(const AnalysisModelRec& model, int number) {
    for (int i = 1; i <= model.NodeCount && static_cast<std::size_t>(i) < model.Nodes.size(); ++i)
        if (model.Nodes[static_cast<std::size_t>(i)].Node == number) return i;
    return 0;
}
inline int SectionPositionIn(const AnalysisModelRec& model, int number) {
    const int upper = std::min(model.SectionCount, static_cast<int>(model.Sections.size()) - 1);
    for (int i = 1; i <= upper; ++i)
        if (model.Sections[static_cast<std::size_t>(i)].Section == number) return i;
    return 0;
}
// The section card of the element at position e (1..ElementCount) of
// `model`, nullptr when there is no such element or card.
inline const SectionRec* SectionCardOfElement(const AnalysisModelRec& model, int e) {
    if (e < 1 || e > model.ElementCount || static_cast<std::size_t>(e) >= model.Elements.size()) return nullptr;
    const int s = SectionPositionIn(model, model.Elements[static_cast<std::size_t>(e)].Section);
    return s == 0 ? nullptr : &model.Sections[static_cast<std::size_t>(s)];
}
inline int RigidZonePositionIn(const AnalysisModelRec& model, int number) {
    const int upper = std::min(model.RigidZoneCount, static_cast<int>(model.RigidZones.size()) - 1);
    for (int i = 1; i <= upper; ++i)
        if (model.RigidZones[static_cast<std::size_t>(i)].RigidType == number) return i;
    return 0;
}

}  // namespace korvel::core
