// The error channel of the solver stages.
#include "analysis/shared/engine_state.h"

namespace korvel::analysis {

void SetStageError(const char* stageName, const std::string& description)
{
    AnalysisErrorText = std::string("エラー発生（IN ") + stageName + "）";
    AnalysisErrorDetail = description;
}

}  // namespace korvel::analysis
