// The model and the error channel of an analysis run.
#include "analysis/shared/analysis_run.h"

#include "platform/error.h"

namespace korvel::analysis {

const core::AnalysisModelRec& AnalysisRun::Model() const
{
    if (!m_model) throw KorvelError("解析するモデルがありません");
    return *m_model;
}

void AnalysisRun::SetStageError(const char* stageName, const std::string& description)
{
    AnalysisErrorText = std::string("エラー発生（IN ") + stageName + "）";
    AnalysisErrorDetail = description;
}

}  // namespace korvel::analysis
