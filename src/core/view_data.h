// The drawing module's view records: the nodes, elements and loads of a
// model as the model and load diagrams draw them (the open model's as the
// input forms last committed them), searched by the index lookups. The result diagrams place their members at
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

// The view records of one model: entry 0 unused; Nodes and Elements end
// exactly at their counts (size = count + 1) once filled by an input form.
struct ViewRecords {
    std::vector<ViewNodeRec> Nodes{1};
    int NodeCount = 0;
    std::vector<ViewElementRec> Elements{1};
    int ElementCount = 0;
    std::vector<NodalLoadRec> NodalLoads{1};
    int NodalLoadCount = 0;
    std::vector<MemberLoadRec> ElementLoads{1};
    int ElementLoadCount = 0;
};

// The open model's view records, which the input forms fill and the drawing
// window draws.
inline ViewRecords OpenModelView;

// What the next drawing pass does: 1 reload, 4 fit, 8 draw.
inline std::int16_t DrawFlags = 0;

}  // namespace korvel::core
