// Same-displacement groups in the solution: which shared horizontal variables
// are held, the dense solution of the group equations that both solver paths
// end with, the in-core elimination of the grouped system, and the storey text
// of the instability message.
#pragma once

#include <string>
#include <vector>

#include "analysis/shared/case_matrix.h"
#include "analysis/shared/dense_elimination.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"

namespace korvel::analysis {

// A shared horizontal variable whose condensed stiffness is at or below this
// value (t/m) has no horizontal stiffness: the storey is unstable.
constexpr double GroupPivotLimit = 0.001;

// Solves G·u = B for every load case by Gaussian elimination in the order
// 1..S; row t of G is the equation of shared variable t, B holds the
// right-hand sides by load case and variable. Held variables (anchor not 0)
// are passed over and keep u = 0. Unless `stable`, a pivot of magnitude
// GroupPivotLimit or less, or a RoundingPivot against its rounding bound,
// raises UnstableEquation(t) (`rounding` holds ρ of every equation as the
// condensation of the node equations left it, by t, entry 0 unused); when
// `stable` (the structure was found stable), only a pivot that is exactly 0
// or not a number stops, with LostPivot(t). G and B are reduced in place, G
// keeping below its diagonal the multipliers it was reduced with;
// Unless `stable`, reduced entries of magnitude `pivotTolerance` or less are
// stored as 0. `reductions`, when given, receives what SolveGroupEquationsAgain needs.
CaseMatrix SolveGroupEquations(DenseMatrix& G, CaseMatrix& B, const std::vector<int>& anchors,
                               const std::vector<double>& rounding, double pivotTolerance, bool stable,
                               DenseReductions* reductions = nullptr);

// Solves the group equations that SolveGroupEquations reduced into G once
// more, for the right-hand sides B.
CaseMatrix SolveGroupEquationsAgain(const DenseMatrix& G, const DenseReductions& reductions, CaseMatrix B);

// The in-core grouped system of N nodes and S shared variables: equation 2p−1
// is V and 2p is θ of the node at position p, equation 2N + t the shared U t.
struct GroupedSystem {
    int nodes = 0;                 // N
    int groups = 0;                // S
    std::vector<int> codes;        // 1..2N: CodeV, CodeR of each node; 1 = fixed
    std::vector<int> anchors;      // 1..S: as HeldGroupAnchors gives them
    double pivotTolerance = 1e-20; // node pivots below this magnitude count as zero (unless stable)
    // The structure was found stable: the θ equations `leftOut` (by equation
    // 1..2N; empty: none) are its free turns, and no other pivot counts as
    // zero but one exactly 0 or not a number, which raises LostPivot.
    bool stable = false;
    std::vector<bool> leftOut;
    std::vector<bool> loadedTurns;  // the left-out turns that loads act on (by equation; empty: none)
};

// What solves another right-hand side with the factors of SolveGroupedSystem.
struct GroupedReductions {
    DenseReductions nodes;   // equations 1..2N
    DenseMatrix G;           // the group equations as reduced
    DenseReductions groups;  // 1..S
};

// Eliminates the V and θ equations in order (condensing them onto the shared
// variables), solves the shared variables with SolveGroupEquations and
// substitutes back; returns the displacements X by load case and equation.
// Unless the system is stable, a pivot is zero below the tolerance or as a
// RoundingPivot against its equation's rounding bound (from its diagonal in
// K as given); when stable, only a θ left out is. A zero V pivot raises
// UnstableEquation(2p − 1); a zero θ pivot is passed over (θ = 0) when
// nothing loads it (its right-hand sides within the tolerance +
// RelativeRounding × its load case's largest value in F, its couplings to
// open equations within the tolerance + RelativeRounding × the larger
// diagonal of the two), else raises UnstableEquation(2p); an unstable shared
// variable t raises UnstableEquation(2N + t), a lost pivot LostPivot of its
// equation. Fixed equations and held variables get 0. K keeps, below its
// diagonal, the multipliers of the node equations; `reductions`, when given,
// receives the rest of what SolveGroupedSystemAgain needs.
CaseMatrix SolveGroupedSystem(DenseMatrix& K, CaseMatrix& F, const GroupedSystem& system,
                              GroupedReductions* reductions = nullptr);

// Solves the system that SolveGroupedSystem reduced into K once more, for the
// right-hand sides F (by load case and equation 1..2N + S).
CaseMatrix SolveGroupedSystemAgain(const DenseMatrix& K, const GroupedReductions& reductions,
                                   const GroupedSystem& system, CaseMatrix F);

// "不安定構造     PIVOT ( t ) = 0  ", a line break, "第 t 層  X 方向  剛性　ありません".
std::string StoreyInstabilityText(int group);

}  // namespace korvel::analysis
