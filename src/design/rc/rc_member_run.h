// One member of the RC design run: its input checks, its design forces, the
// bending sequence of its member kind, its bar counts, what it must hold to
// be built (axial capacity, bars a face, pw), its shear design and ultimate
// moments, and the hand-over of its result and ratio.
#pragma once

#include <string>
#include <vector>

#include "design/rc/rc_bending.h"
#include "design/rc/rc_input_checks.h"
#include "design/rc/rc_ratio.h"
#include "design/rc/rc_result.h"

namespace korvel::design::rc {

// Designs one member row of the analysed model `model` (its units). A failed input check, or a fault of the design
// (a clear length that is not positive, a value that is not finite),
// appends one error block to the listing (the design listings' shared error
// block) and ends the member: no result, its ratio left as it is. A member
// that passes is designed with the drivers and, with cond.RunMark 1, gets
// its result block (through `print`) and ratio[rowIndex]; the work is
// handed back. A member of such a run that ends with an error block gets
// RcRatioFailed there. `ratio` grows to hold rowIndex. Returns whether the
// member was designed. A failed write of the listing raises KorvelError 75.
bool CheckRcMember(const std::string& listingPath, const core::ModelUnits& model, const RcCondRec& cond,
                   const RcMemberRec& row, int rowIndex, std::vector<double>& ratio, const RcResultPrinter& print,
                   const RcBendingDrivers& drivers = StandardRcBendingDrivers(),
                   RcMemberWork* workOut = nullptr);

}  // namespace korvel::design::rc
