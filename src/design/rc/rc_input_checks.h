// The input checks of one RC member: the conditions and the member row are
// taken into the working values and tested in a fixed order; the first
// failing test gives the message and detail of the member's error block.
#pragma once

#include <optional>
#include <string>

#include "design/rc/rc_design_forces.h"

namespace korvel::design::rc {

struct RcInputError {
    // 1..48; 49 and 50 for a case above the member's cases; 51 for a value
    // that is no number or beyond reason (design/common/design_limits.h).
    int check = 0;
    std::string message;
    std::string detail;  // "" when the check has none
};

// Sets up the work (SetUpRcMemberWork) and runs the checks; nullopt when the
// member may be designed.
// The work takes the units of `model`.
std::optional<RcInputError> CheckRcInputs(RcMemberWork& work, const core::ModelUnits& model, const RcCondRec& cond,
                                          const RcMemberRec& row);

}  // namespace korvel::design::rc
