// The drawing module's view records: the nodes, elements and loads as the
// input forms last committed them, searched by the index lookups and drawn
// in the model and load diagrams. The result diagrams place their members at
// the nodes of the results they draw (ResultDrawingData), not at these.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model.h"

namespace korvel::core {

struct ViewNodeRec {
    int Node = 0;
    std::array<double, 3> XY{};  // 1: X, 2: Y (m); 0 unused
    std::string Code = "000";    // restraint digits U, V, θ ("110", "440")
    double RollerAngle = 0.0;    // degrees
};

struct ViewElementRec {
    int Elem = 0;
    int Section = 0;
    std::array<int, 3> NodeList{2, 0, 0};     // 0: node count (2), 1: node I, 2: node J
    std::array<double, 4> SteelRatio{};       // 1 left end, 2 centre, 3 right end
    double RcRatio = 0.0;                     // RC pw in per cent; below 0 when the member is not satisfied
};

// Entry 0 unused; ViewNodes and ViewElements end exactly at their counts
// (size = count + 1) once filled by an input form.
inline std::vector<ViewNodeRec> ViewNodes{1};
inline int ViewNodeCount = 0;
inline std::vector<ViewElementRec> ViewElements{1};
inline int ViewElementCount = 0;
inline std::vector<NodalLoadRec> ViewNodalLoads{1};
inline int ViewNodalLoadCount = 0;
inline std::vector<MemberLoadRec> ViewElementLoads{1};
inline int ViewElementLoadCount = 0;

// What the next drawing pass does: 1 reload, 4 fit, 8 draw.
inline std::int16_t DrawFlags = 0;

}  // namespace korvel::core
