// The input-data block of the analysis listing: the model as the user typed
// it (the model as read, in its input units) in fixed-column tables.
#pragma once

#include <string>

#include "core/model.h"

namespace korvel::analysis {

// Empties `text` and fills it with the block, every line ending in CR LF:
// nodes (restraints, inclined-roller angles, springs), same-displacement
// groups, elements, sections by type, rigid zones, frame factors, forced
// displacements and the loads case by case, of `asRead` (the model as read,
// in the units of its UNIT line) for the analysis type of `solved` (the model
// solved); changes nothing. A group of more than 100 nodes raises KorvelError.
void ListAnalysisInput(std::string& text, const core::AnalysisModelRec& asRead,
                       const core::AnalysisModelRec& solved);

}  // namespace korvel::analysis
