// The built-in solver over all load cases of the run's model: the model checks, the
// path by model size and the stages in order, stopping at the first failure.
#pragma once

#include "analysis/shared/analysis_run.h"

namespace korvel::analysis {

// Sets PivotTolerance, empties the error texts, checks the model and runs the
// stages, testing AnalysisErrorText after each. On a failure it shows
// AnalysisErrorDetail & " " & AnalysisErrorText in an error box titled
// "解析失敗" and returns false; on success FT021, FT022, FT022A and FT031 of
// all load cases are in AnalysisWorkFolder.
bool RunSolver(AnalysisRun& run);

}  // namespace korvel::analysis
