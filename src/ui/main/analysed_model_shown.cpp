// The scope of a result view.
#include "ui/main/analysed_model_shown.h"

#include <utility>

#include "analysis/analysed_model.h"
#include "core/lookups.h"
#include "core/model.h"

namespace korvel::ui {

AnalysedModelShown::AnalysedModelShown()
{
    std::optional<core::AnalysisModelRec> analysed = analysis::AnalysedModel();
    if (!analysed) return;
    m_records.emplace();
    // As the model-file reader sets them from the model it reads.
    core::CurrentModel = std::move(*analysed);
    core::OutputUnitFactor = core::CurrentModel.UnitFactor;
    core::InputUnitSystem = core::CurrentModel.InputUnits;
    core::OutputUnitSystem = core::CurrentModel.OutputUnits;
    core::OutputSmallUnit = core::CurrentModel.SmallForceUnit;
    core::InvalidateLookupIndexes();
}

}  // namespace korvel::ui
