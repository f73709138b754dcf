// How far rounding may have spoiled a solution, as measured after the solve.
// Stiffness ratios that no double can hold (a nearly rigid member beside a
// flexible one, an inclined member whose bending stiffness is a tiny fraction
// of its axial one) lose their digits when the member terms are turned into
// global axes and summed, before any elimination. Every solution path of a
// structure found stable therefore measures its displacements against the
// model's own values (the residual of equilibrium in extended precision, see
// RefineSolution), refines them while the corrections shrink, and takes the
// error that remains, as the corrections show it, with the node and direction
// where it is worst.
//
// The worst error taken judges the solution: past AccuracyWarnAbove, the
// results are kept with a warning (a message once, and a block in the listing
// after the title); past AccuracyRefuseAbove, where the corrections did not
// converge, or at a pivot of a structure found stable that rounding has wiped
// out, the analysis is refused with an accuracy message (never the
// instability one: the structure is not a mechanism).
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/model.h"

namespace korvel::analysis {

struct AnalysisRun;

// Displacements that may be off by more than this fraction carry a warning.
inline constexpr double AccuracyWarnAbove = 1e-6;
// Displacements off by more than this are beyond use: refused.
inline constexpr double AccuracyRefuseAbove = 1e-2;

// The worst measured error of the whole solution, at a node of the model.
struct SolutionAccuracy {
    double worst = 0.0;  // relative error; infinity where a refinement did not converge
    int position = 0;    // node position 1..NodeCount; 0 when none was taken
    int direction = 0;   // 1, 2, 3: X, Y, θ on frames; Z, θx, θy on grids

    // The error the solution is judged by.
    double Estimate() const { return worst; }

    // Takes a measured relative error at the node `position`, direction
    // `direction` when it is worse than the worst so far; infinity or NaN
    // means a refinement that did not converge.
    void Take(double error, int atPosition, int inDirection)
    {
        if (std::isnan(error)) error = std::numeric_limits<double>::infinity();
        if (error > worst) {
            worst = error;
            position = atPosition;
            direction = inDirection;
        }
    }
};

// The decimal digits lost at a relative error: log10(error / ε), rounded,
// 0 to 16.
int DigitsLost(double error);

// The text of a warned solution: what was lost where, and that the results
// are kept.
std::string AccuracyWarningText(const core::AnalysisModelRec& model, const SolutionAccuracy& accuracy);

// The text of a solution refused for its accuracy.
std::string AccuracyRefusalText(const core::AnalysisModelRec& model, const SolutionAccuracy& accuracy);

// The refusal at a pivot of a structure found stable that rounding has wiped
// out (LostPivot), at the node `position`, direction `direction`.
std::string LostPivotText(const core::AnalysisModelRec& model, int position, int direction);
// The same for the shared horizontal variable of group t.
std::string LostStoreyPivotText(int group);

// The solution stage `stageName` has ended: refuses the run's solution
// beyond AccuracyRefuseAbove or not finite (a message, and the stage fails
// with an empty description); else warns once beyond AccuracyWarnAbove (a
// message, and the run's AccuracyWarningLines for the listing).
void JudgeAccuracy(AnalysisRun& run, const char* stageName);

}  // namespace korvel::analysis
