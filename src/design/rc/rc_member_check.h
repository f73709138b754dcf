// One member of the RC design run: its input checks, its design forces and
// the bending sequence of its member kind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "design/rc/rc_member_checks.h"

namespace korvel::design::rc {

// The design ratio of every model element (entry i belongs to element
// position i; entry 0 unused). The run sets every entry to 0 first.
inline std::vector<double> RcRatio;

// Appends a member's error block to the listing (the design listings' shared
// error block: the member number, the message and the detail).
using RcErrorPrinter = std::function<void(const std::string& listingPath, std::int32_t memberNo,
                                          const std::string& message, const std::string& detail)>;

// Checks the member row; a failed check writes one error block through the
// printer and ends the member (no result, its ratio left as it is). A member
// that passes gets its design forces and the bending sequence with the
// drivers; the work is handed back for the steps that follow. Returns whether
// the member passed its checks.
bool CheckRcMember(const std::string& listingPath, const RcCondRec& cond, const RcMemberRec& row, int rowIndex,
                   const RcErrorPrinter& printError, const RcBendingDrivers& drivers, RcMemberWork* workOut = nullptr);

}  // namespace korvel::design::rc
