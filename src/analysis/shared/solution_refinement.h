// The measured accuracy of a solution, and its refinement. The residual of
// the equilibrium equations is formed from the model's own values in
// extended precision (EquilibriumResidual), the correction is solved with the
// factors the path already has, and the corrections are added while they
// shrink. What the last correction shows is the error that remains.
//
// The error of a solution, for each load case and each kind of unknown
// (translations: X and Y on frames, Z on grids; rotations: θ on frames, θx
// and θy on grids), is the largest change of that kind's free unknowns over
// the largest value of that kind; the worst over load cases and kinds is the
// figure, with the node and direction where it sits. Each kind is measured
// against its own values, however much larger the other's are. A kind whose
// values are all 0 is measured against the other kind turned by the
// structure's longest member (a billionth of it), so that rounding left in an
// unloaded kind does not count as its whole value.
//
// Where the first correction is at most NoCorrectionAbove, it is not added:
// no printed digit would show it (the listing prints at most seven significant
// digits of a displacement), and the results stay as the solve gave them.
#pragma once

#include <functional>
#include <vector>

#include "analysis/shared/accuracy.h"
#include "analysis/shared/case_matrix.h"
#include "analysis/shared/equilibrium_residual.h"
#include "core/model.h"

namespace korvel::analysis {

struct AnalysisRun;

// A first correction of at most this figure is not added.
inline constexpr double NoCorrectionAbove = 1e-9;

// Solves the path's equations for a right-hand side given by node equation
// (residual: by load case and equation 3p − 3 + d, fixed and held equations
// included, which the path passes over) and returns the correction in the same
// layout (0 where the path has no unknown of its own).
using CorrectionSolver = std::function<void(const CaseMatrix& residual, CaseMatrix& correction)>;

// The measured error of a solution (see above): infinity when the corrections
// did not converge; the node position and direction of its worst value (0
// when none).
struct MeasuredError {
    double error = 0.0;
    int position = 0;
    int direction = 0;
    int corrections = 0;  // how many were added
};

// Measures the error of D (by load case and equation) and refines it: `free`
// marks the unknowns of the solution (by equation, entry 0 unused: not fixed,
// not held by a group, not a turn left out). D changes only where a
// correction is added. `unrefined`, where given, receives D as it was before
// its first correction, unless that correction ends the refinement with an
// error of at most 1e-10 (where it is not needed again). `measured`, where
// given and not empty, marks the load cases (entry 0 unused) whose error is
// measured and decides the refinement; the others are corrected alongside.
MeasuredError RefineSolution(const core::AnalysisModelRec& model, const EquilibriumResidual& residual,
                             const std::vector<bool>& free, CaseMatrix& D, const CorrectionSolver& correct,
                             CaseMatrix* unrefined = nullptr, const std::vector<bool>* measured = nullptr);

// RefineSolution with the residual of `model` (its loads α·F given at full
// precision by `loads`, else built; its tables by `checked` where the caller
// has them checked), its error taken into `accuracy`.
void RefineAndTake(SolutionAccuracy& accuracy, const core::AnalysisModelRec& model, const std::vector<bool>& free,
                   CaseMatrix& D, const CorrectionSolver& correct, const CaseMatrix* loads = nullptr,
                   const SolverTables* checked = nullptr);
// The same for a solution stage of `run`: its error taken into the run's
// AnalysisAccuracy, measured over the load cases the run delivers
// (AnalysisRun::DeliveredCases).
void RefineAndTake(AnalysisRun& run, const core::AnalysisModelRec& model, const std::vector<bool>& free,
                   CaseMatrix& D, const CorrectionSolver& correct, const CaseMatrix* loads = nullptr,
                   const SolverTables* checked = nullptr);

// The unknowns of the model's own solution by equation 3p − 3 + d (entry 0
// unused): those not fixed (code 1) and not left out (LeftOutTurns).
std::vector<bool> FreeUnknowns(const core::AnalysisModelRec& model, const std::vector<bool>& leftOut);

}  // namespace korvel::analysis
