// The Design menu's end-to-end frame with a member of each material (RC
// columns, a steel girder, a timber truss).
#pragma once

#include <string>
#include <vector>

namespace korvel::test::design_e2e {

// The fixture's frame with its girder (element 3) of steel: H-400x200x8x13.
inline const std::vector<std::string> MixedModelLines = {
    "@TITL", "ＲＣ柱と鉄骨梁と木造トラス", "@CONT", "1,2,1,0", "@UNIT", "1,1,9.80665,0",
    "@NODE", "1,0,0,1,1,1", "2,6,0,1,1,1", "3,0,4,0,0,0", "4,6,4,0,0,0", "5,3,5.5,0,0,0",
    "@ELEM", "1,1,3,0,0,1", "2,2,4,0,0,1", "3,3,4,0,0,4", "4,3,5,0,0,3", "5,5,4,0,0,3",
    "@SECT", "1,1,50,50,1.2,0,1,21000,0", "3,7,38,184,1.2,0,1,10000,0,208,S･P･F 1級",
    "4,2,400,200,8,13,1,205000,0",
    "@PLOD", "2,3,50,0,0",
    "@ELOD", "1,3,-20,0,0,1,1",
};

}  // namespace korvel::test::design_e2e
