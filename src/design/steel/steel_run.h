// The steel design run: the listing DSNS from scratch, one member check per
// row that is not skipped, the ratios in SteelRatio and SIG_S, and copies of
// the listing, the ratio file and the three design data files in the model's
// result folder.
#pragma once

#include <functional>
#include <string>

#include "design/steel/steel_records.h"

namespace korvel::steel {

// The member check: appends the member's blocks to the listing and writes
// its ratios into SteelRatio at the row index (the member's place in
// SteelMembers and in the model's elements). A failed write of the listing
// raises KorvelError 75.
using CheckSteelMemberFn = std::function<void(const std::string& listingPath, const SteelCondRec& cond,
                                              const SteelMemberRec& member, int rowIndex)>;

// Binds the member check (an empty function unbinds it). A run with no check
// bound raises std::logic_error.
void BindCheckSteelMember(CheckSteelMemberFn check);
bool CheckSteelMemberBound();

// Runs the design. Returns true when the listing, SIG_S and the five copies
// were all written. A failed write of the listing or of SIG_S shows a message,
// removes both and leaves -1 in SteelRatio; a failed copy shows the files not
// copied. The result folder is never created.
bool RunSteelDesign();

}  // namespace korvel::steel
