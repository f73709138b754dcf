// The reactions of spring directions, shared by the reaction stages of every
// solver path: the force of all the spring cards of a node on the structure.
#pragma once

#include "analysis/shared/case_matrix.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"

namespace korvel::analysis {

// Which restraint codes make a direction of a node with a spring card a
// spring direction: every code above 1 (the in-core reaction stages), or
// code 2 alone (the paged reaction stage).
enum class SpringDirections { CodeAboveOne, CodeTwo };

// Replaces the reaction of every spring direction of a node with a spring
// card by −k × displacement summed over all the node's cards (constants as
// SpringConstants gives them). D and R hold the displacements and reactions by
// load case and equation 3p − 2 + d of node position p. A card on a node that
// `nodePosition` does not know raises KorvelError, so does a force that is not
// finite.
void PutSpringReactions(const core::AnalysisModelRec& model, const NumberMap& nodePosition, SpringDirections which,
                        const CaseMatrix& D, CaseMatrix& R);

}  // namespace korvel::analysis
