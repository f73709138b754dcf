// One RC design: the conditions the wizard's dialogs fill, the member rows
// of the member list and the ratios of its runs, held together as the one
// value the windows hand to the design run.
#pragma once

#include <vector>

#include "core/model_units.h"
#include "design/rc/rc_conditions.h"
#include "design/rc/rc_members.h"

namespace korvel::design::rc {

struct RcDesign {
    RcCondRec RcCond;
    // Entries 1..element count, entry e belonging to the element at position
    // e of the analysed model's element table; entry 0 unused.
    std::vector<RcMemberRec> RcMembers;
    // The design ratio (per cent) of every model element, indexed as
    // RcMembers; 0 for an element not designed in the last run.
    std::vector<double> RcRatio;
    // The units, counts and analysis type of the analysed model, set when the
    // member list is loaded; the run, its prints and files take them from here.
    core::ModelUnits Model;
};

}  // namespace korvel::design::rc
