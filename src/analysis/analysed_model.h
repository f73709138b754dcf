// The model whose results are on show: what the result views (the diagrams
// and their pages, the CSV export, the load cases to choose from) take of the
// model, which is the model the analysis read, never the records a unit
// click, a data check or a form's edit changed since.
#pragma once

#include <optional>

#include "core/model.h"

namespace korvel::analysis {

// While the results are current (core::ResultsAreCurrent): the model as the
// analysis read it, in the model's own units (the bytes of the model file the
// stamp names, which are the work files' bytes as they are now). None
// otherwise.
std::optional<core::AnalysisModelRec> AnalysedModel();

}  // namespace korvel::analysis
