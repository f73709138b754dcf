// The block of design conditions that opens the RC design listing.
#pragma once

#include <string>
#include <vector>

#include "core/model_units.h"
#include "design/rc/rc_conditions.h"

namespace korvel::design::rc {

// The lines of the block for the conditions (values as stored: Fc and the
// slab-bar strength in the output units of `model`).
std::vector<std::string> RcConditionLines(const core::ModelUnits& model, const RcCondRec& cond);

// Appends the block to the listing (created when missing); a failed write
// raises KorvelError 75.
void PrintRcConditions(const std::string& listingPath, const core::ModelUnits& model, const RcCondRec& cond);

}  // namespace korvel::design::rc
