// The horizontal reactions of held same-displacement groups, shared by the
// in-core and paged grouped paths so that both report the same numbers.
#pragma once

#include <vector>

#include "analysis/shared/case_matrix.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"

namespace korvel::analysis {

// The shared horizontal numbering of the model and, by shared number, the
// position of the first node fixed in X (0 for a variable that moves).
struct HeldGroups {
    SharedUNumbering shared;
    std::vector<int> anchors;
    // The shared number of position p when that variable is held, else 0.
    int HeldNumber(int p) const;
    bool Any() const;
};
HeldGroups FindHeldGroups(const core::AnalysisModelRec& model, const SolverTables& tables);

// Replaces the X reactions (equation 3p − 2 of R, by load case) of every node
// of a held group: the group's total at its anchor node, 0 at its other nodes.
// The total is the sum over the group's nodes of the element end forces in X,
// α·K·d from the displacements D, minus the nodal load vector in X times the
// node's α. The model's references must have passed CheckElementsAndSprings.
void PlaceHeldGroupReactions(const core::AnalysisModelRec& model, const SolverTables& tables, const HeldGroups& held,
                             const CaseMatrix& D, CaseMatrix& R);

}  // namespace korvel::analysis
