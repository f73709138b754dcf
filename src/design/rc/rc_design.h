// One RC design: the conditions the wizard's dialogs fill, the member rows
// of the member list and the ratios of its runs, held together as the one
// value the windows hand to the design run.
#pragma once

#include <vector>

#include "design/rc/rc_conditions.h"
#include "design/rc/rc_members.h"

namespace korvel::design::rc {

struct RcDesign {
    RcCondRec RcCond;
    // Entries 1..element count, entry e belonging to the element at position
    // e of CurrentModel's element table; entry 0 unused.
    std::vector<RcMemberRec> RcMembers;
    // The design ratio (per cent) of every model element, indexed as
    // RcMembers; 0 for an element not designed in the last run.
    std::vector<double> RcRatio;
};

}  // namespace korvel::design::rc
