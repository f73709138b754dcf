// One member of the RC design run: its input checks, its design forces and
// the bending sequence of its member kind.
#pragma once

#include <string>

#include "design/rc/rc_member_checks.h"
#include "design/rc/rc_ratio.h"

namespace korvel::design::rc {

// Checks the member row; a failed check appends one error block to the
// listing (the design listings' shared error block) and ends the member (no
// result, its ratio left as it is). A member that passes gets its design
// forces and the bending sequence with the drivers; the work is handed back
// for the steps that follow. Returns whether the member passed its checks. A
// failed write of the listing raises KorvelError 75.
bool CheckRcMember(const std::string& listingPath, const RcCondRec& cond, const RcMemberRec& row, int rowIndex,
                   const RcBendingDrivers& drivers, RcMemberWork* workOut = nullptr);

}  // namespace korvel::design::rc
