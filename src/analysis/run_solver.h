// The built-in solver over all load cases of the run's model: the model checks, the
// path by model size and the stages in order, stopping at the first failure.
#pragma once

#include "analysis/shared/analysis_run.h"

namespace korvel::analysis {

// Sets PivotTolerance, empties the error texts, checks the model and runs the
// stages, testing AnalysisErrorText after each. On a failure it shows it
// (ShowAnalysisFailure) and returns false; on success FT021, FT022, FT022A and
// FT031 of all load cases are in AnalysisWorkFolder.
bool RunSolver(AnalysisRun& run);

// Tells the user of the failure left in the run's error channel, once: a
// refusal has said why already (its own message, nothing after it); any other
// failure is shown in an error box titled "解析失敗" with what stopped the run
// (AnalysisErrorDetail), or, where nothing did, with " " & AnalysisErrorText
// (the model checks' texts). The name of the stage that failed stays in
// AnalysisErrorText: it is no text for the user.
void ShowAnalysisFailure(const AnalysisRun& run);

}  // namespace korvel::analysis
