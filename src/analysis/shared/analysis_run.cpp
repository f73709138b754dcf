// The model and the error channel of an analysis run.
#include "analysis/shared/analysis_run.h"

#include "platform/error.h"

namespace korvel::analysis {

const core::AnalysisModelRec& AnalysisRun::Model() const
{
    if (!m_model) throw KorvelError("解析するモデルがありません");
    return *m_model;
}

const core::AnalysisModelRec& AnalysisRun::ModelAsRead() const
{
    if (!m_asRead) throw KorvelError("読み込んだままのモデルがありません");
    return *m_asRead;
}

void AnalysisRun::SetStageError(const char* stageName, const std::string& description)
{
    AnalysisErrorText = std::string("エラー発生（IN ") + stageName + "）";
    AnalysisErrorDetail = description;
}

}  // namespace korvel::analysis
