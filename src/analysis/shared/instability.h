// The solver stages' instability message: its text (the failing equation and
// the node and direction that have no stiffness) and how a stage reports it.
#pragma once

#include <string>

#include "analysis/shared/analysis_run.h"
#include "core/model.h"

namespace korvel::analysis {

// "不安定構造     PIVOT ( n ) = 0  ", a line break, then "NODE =" with the node
// number and its direction: X, Y, θ on plane frames, Z, θx, θy on plane grids.
// `equation` is 3p−2, 3p−1 or 3p of the node at position p.
std::string InstabilityText(const core::AnalysisModelRec& model, int equation);

// The same with the number shown after "PIVOT" given apart from the node: the
// paged path shows the band equation, and names the node at `position` with
// its `direction` 1, 2 or 3.
std::string InstabilityText(const core::AnalysisModelRec& model, int shownEquation, int position, int direction);

// Shows the message (an OK button under the product title) and fails the
// stage with an empty description: "エラー発生（IN " & stageName & "）".
void ReportInstability(AnalysisRun& run, const char* stageName, const std::string& text);

}  // namespace korvel::analysis
