// The error channel of an analysis run.
#include "analysis/shared/analysis_run.h"

namespace korvel::analysis {

void AnalysisRun::SetStageError(const char* stageName, const std::string& description)
{
    AnalysisErrorText = std::string("エラー発生（IN ") + stageName + "）";
    AnalysisErrorDetail = description;
}

}  // namespace korvel::analysis
