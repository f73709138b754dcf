// How far rounding may have spoiled a solution. Stiffness ratios that no
// double can hold (a nearly rigid member beside a flexible one, an inclined
// member whose bending stiffness is a tiny fraction of its axial one) lose
// their digits when the member terms are turned into global axes and summed:
// the pivot that then stands for the flexible direction is what is left when
// a large diagonal cancels, and the rounding of that diagonal stays in it.
//
// Every elimination therefore notes, for each pivot p it divides by, the
// rounding of its own assembled diagonal d and of the diagonals of the
// equations eliminated straight into it with the multiplier m:
// ε·|d| + Σ m²·ε·|d_i|. The ratio of that to |p| estimates the relative error
// of the displacements there. (The rounding bound ρ of the pivot rules, which
// also carries what those equations had gathered, grows along every long
// chain without the error following it.) Against exact solves of stiff and
// slender members at any angle and of chains of a thousand pieces, the error
// found lay between a tenth of the worst ratio and twenty-five times it.
//
// The worst ratio judges the solution: where AccuracyWarnMargin times it
// passes AccuracyWarnAbove, the results are kept with a warning (a message
// once, and a block in the listing after the title); where the ratio itself
// passes AccuracyRefuseAbove, or at a zero pivot of a structure whose
// stability has been checked, the analysis is refused with an accuracy
// message (never the instability one: the structure is not a mechanism).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "core/model.h"

namespace korvel::analysis {

// Displacements that may be off by more than this fraction carry a warning.
inline constexpr double AccuracyWarnAbove = 1e-6;
// How many times the worst ratio the error may be, for the warning.
inline constexpr double AccuracyWarnMargin = 30.0;
// A worst ratio beyond this leaves displacements beyond use: refused.
inline constexpr double AccuracyRefuseAbove = 1e-2;

// The worst pivot of one elimination: its rounding over |p|, and its equation.
struct PivotAccuracy {
    double worst = 0.0;
    int equation = 0;  // the elimination's own equation number; 0 when none was noted

    // Notes the pivot p (not 0) of `eq` with its rounding (see above): a
    // multiplication and a compare, a store on the rare new worst.
    void Note(double rounding, double pivot, int eq)
    {
        const double magnitude = std::fabs(pivot);
        if (rounding > worst * magnitude) {
            worst = rounding / magnitude;
            equation = eq;
        }
    }
};

// The worst pivot of the whole solution, at a node of the model.
struct SolutionAccuracy {
    double worst = 0.0;  // rounding / |p|
    int position = 0;    // node position 1..NodeCount; 0 when none was noted
    int direction = 0;   // 1, 2, 3: X, Y, θ on frames; Z, θx, θy on grids

    // The estimated relative error of the displacements.
    double Estimate() const { return worst; }

    // Takes a pivot's ratio at the node `position`, direction `direction`
    // when it is worse than the worst so far.
    void Take(double ratio, int atPosition, int inDirection)
    {
        if (ratio > worst) {
            worst = ratio;
            position = atPosition;
            direction = inDirection;
        }
    }
};

// The accuracy of the current solution: emptied by RunSolver, noted by the
// solution stages.
inline SolutionAccuracy AnalysisAccuracy;
// True while the current model's structure has been checked and found stable:
// a zero pivot is then lost accuracy, not a mechanism.
inline bool StructureFoundStable = false;
// The listing's warning lines for the current solution; empty when it has none.
inline std::vector<std::string> AccuracyWarningLines;

// Takes an in-core elimination's worst pivot: equation e of node position
// (e + 2) / 3, direction e − 3·(position − 1).
void TakeNodeEquations(const PivotAccuracy& accuracy);

// Takes a grouped elimination's worst pivot: equation 2p − 1 is V and 2p θ
// of the node at position p, 2N + t the shared X of group t, named at the
// first node numbered t (`numbers` by position, entry 0 unused).
void TakeGroupedEquation(const PivotAccuracy& accuracy, int nodes, const std::vector<int>& numbers);

// The decimal digits lost at an estimated relative error: log10(error / ε),
// rounded, 0 to 16.
int DigitsLost(double error);

// The text of a warned solution: what was lost where, and that the results
// are kept.
std::string AccuracyWarningText(const core::AnalysisModelRec& model, const SolutionAccuracy& accuracy);

// The text of a solution refused for its accuracy.
std::string AccuracyRefusalText(const core::AnalysisModelRec& model, const SolutionAccuracy& accuracy);

// The text of a zero pivot at a node: the instability message, or, when
// StructureFoundStable, the refusal for accuracy at that node.
std::string ZeroPivotText(const core::AnalysisModelRec& model, int shownEquation, int position, int direction);
// The same for the shared horizontal variable of group t.
std::string ZeroPivotStoreyText(int group);

// The solution stage `stageName` has ended: refuses the solution beyond
// AccuracyRefuseAbove (a message, and the stage fails with an empty
// description); else warns once where AccuracyWarnMargin times the worst
// ratio passes AccuracyWarnAbove (a message, and AccuracyWarningLines for the
// listing).
void JudgeAccuracy(const char* stageName);

}  // namespace korvel::analysis
