// What a design run takes of the analysed model: its units, its counts and
// its analysis type, as one value handed to the design engines; and the
// lookups the engines make in the analysed model they are handed.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/model.h"

namespace korvel::core {

struct DesignedModel {
    std::int16_t AnalysisType = 0;  // 1 plane frame, 2 with same-displacement groups, 3 plane grid
    int LoadCaseCount = 0;
    int ElementCount = 0;
    std::int16_t InputUnits = 0;   // 0 engineering, 1 SI
    std::int16_t OutputUnits = 0;  // 0 engineering, 1 SI
    double UnitFactor = 9.80665;   // kN per t
    std::int16_t SmallForceUnit = 0;

    bool operator==(const DesignedModel&) const = default;
};

inline DesignedModel DesignedModelOf(const AnalysisModelRec& model) {
    return {model.AnalysisType, model.LoadCaseCount, model.ElementCount, model.InputUnits,
            model.OutputUnits,  model.UnitFactor,    model.SmallForceUnit};
}

// A value in t or t·m in the output unit of the designed model: ×1 (t),
// ×1000 (kg), ×F (kN), ×F×1000 (N); 0 for an output unit system other than
// 0 and 1.
inline double OutputForceOf(const DesignedModel& model, double value) {
    const bool small = model.SmallForceUnit != 0;
    switch (model.OutputUnits) {
    case 0: return small ? value * 1000.0 : value;
    // The product with the unit factor first, then the thousand.
    case 1: return small ? (value * model.UnitFactor) * 1000.0 : value * model.UnitFactor;
    default: return 0.0;
    }
}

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
