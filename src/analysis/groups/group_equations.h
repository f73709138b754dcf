// Same-displacement groups in the solution: which shared horizontal variables
// are held, the dense solution of the group equations that both solver paths
// end with, the in-core elimination of the grouped system, and the storey text
// of the instability message.
#pragma once

#include <string>
#include <vector>

#include "analysis/shared/case_matrix.h"
#include "analysis/shared/dense_elimination.h"
#include "core/model.h"

namespace korvel::analysis {

// A shared horizontal variable whose condensed stiffness is at or below this
// value (t/m) has no horizontal stiffness: the storey is unstable.
constexpr double GroupPivotLimit = 0.001;

// The held shared variables: by shared number t = 1..count, the position of
// the first node (node-table order) numbered t that is fixed in X (CodeU 1),
// 0 when no node of t is. A held variable's displacement is 0 and its
// horizontal reaction is reported at that node. `numbers` holds the shared
// number of every node position (entry 0 unused); a number outside 0..count
// raises KorvelError.
std::vector<int> HeldGroupAnchors(const core::AnalysisModelRec& model, const std::vector<int>& numbers, int count);

// Solves G·u = B for every load case by Gaussian elimination in the order
// 1..S; row t of G is the equation of shared variable t, B holds the
// right-hand sides by load case and variable. Held variables (anchor not 0)
// are passed over and keep u = 0. A pivot of magnitude GroupPivotLimit or
// less, or a RoundingPivot against its rounding bound, raises
// UnstableEquation(t). `rounding` holds ρ of every equation as the
// condensation of the node equations left it (by t, entry 0 unused). G and B
// are reduced in place. Every pivot divided by is noted in `accuracy` when
// given (equation t) with its rounding from `direct` (the diagonal rounding
// that the condensation carried straight in, by t) and the eliminations of
// the group equations before it.
CaseMatrix SolveGroupEquations(DenseMatrix& G, CaseMatrix& B, const std::vector<int>& anchors,
                               std::vector<double> rounding, PivotAccuracy* accuracy = nullptr,
                               std::vector<double> direct = {});

// The in-core grouped system of N nodes and S shared variables: equation 2p−1
// is V and 2p is θ of the node at position p, equation 2N + t the shared U t.
struct GroupedSystem {
    int nodes = 0;                 // N
    int groups = 0;                // S
    std::vector<int> codes;        // 1..2N: CodeV, CodeR of each node; 1 = fixed
    std::vector<int> anchors;      // 1..S: as HeldGroupAnchors gives them
    double pivotTolerance = 1e-20; // node pivots below this magnitude count as zero
    PivotAccuracy* accuracy = nullptr;  // when given, every pivot divided by is noted (equations 1..2N + S)
    // By equation 1..2N + S: the magnitudes of the terms summed into its
    // diagonal (those of a member whose ends share a group cancel there);
    // empty: the diagonals' own.
    std::vector<double> magnitudes;
};

// Eliminates the V and θ equations in order (condensing them onto the shared
// variables), solves the shared variables with SolveGroupEquations and
// substitutes back; returns the displacements X by load case and equation.
// A pivot is zero below the tolerance or as a RoundingPivot against its
// equation's rounding bound (from its diagonal in K as given). A zero V pivot raises
// UnstableEquation(2p − 1); a zero θ pivot is passed over (θ = 0) when nothing
// loads it (its right-hand sides within the tolerance + RelativeRounding × its
// load case's largest value in F, its couplings to open equations within the
// tolerance + RelativeRounding × the larger diagonal of the two), else raises
// UnstableEquation(2p); an unstable shared variable t raises
// UnstableEquation(2N + t). Fixed equations and held variables get 0.
CaseMatrix SolveGroupedSystem(DenseMatrix& K, CaseMatrix& F, const GroupedSystem& system);

// "不安定構造     PIVOT ( t ) = 0  ", a line break, "第 t 層  X 方向  剛性　ありません".
std::string StoreyInstabilityText(int group);

}  // namespace korvel::analysis
