// The design-conditions block that opens the steel design listing, and the
// load-combination table that opens the combined-force listing.
#pragma once

#include <string>
#include <vector>

#include "design/steel/steel_records.h"

namespace korvel::steel {

// The lines of the design-conditions block (options, face-moment load cases
// when JFace is 1, load-combination table).
std::vector<std::string> SteelConditionLines(const SteelCondRec& cond);
// The lines of the load-combination table; with a second block of load
// cases (more than ten), betweenBlocks puts a " " line before it.
std::vector<std::string> LoadCombinationLines(const SteelCondRec& cond, bool betweenBlocks);

// Append the blocks above to a listing (KorvelError 75 when it cannot be
// written).
void PrintSteelConditions(const std::string& path, const SteelCondRec& cond);
void PrintLoadCombinations(const std::string& path, const SteelCondRec& cond);

}  // namespace korvel::steel
