// Module state of the frame analysis engine that the solver stages share: the
// error channel, the pivot tolerance and the solver work counts that pass from
// stage to stage.
#pragma once

#include <string>

namespace korvel::analysis {

// Empty when no error. A failing stage sets the first to
// "エラー発生（IN " & its name & "）" and the second to the failure's description.
inline std::string AnalysisErrorText;
inline std::string AnalysisErrorDetail;

// Set by RunSolver before its first stage; entries of a reduced row whose
// magnitude falls to this value or below are stored as 0.
inline double PivotTolerance = 1e-20;

// Solver work counts: each stage sets the ones it needs from SolveModel (or
// FtLoadCaseCount from the first value of FT008) and later stages of the same
// run read them.
inline int FtSectionCount = 0;
inline int FtLoadCaseCount = 0;
inline int FtRigidZoneCount = 0;
inline int FtNodeSpringCount = 0;
inline int FtFrameFactorCount = 0;

// Sets the error channel for a stage that failed: AnalysisErrorText becomes
// "エラー発生（IN " & stageName & "）" and AnalysisErrorDetail the description.
void SetStageError(const char* stageName, const std::string& description);

}  // namespace korvel::analysis
