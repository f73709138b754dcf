// The scope of a result view (the diagram selection and its pages, the
// print preview): the shared model records are those of the model analysed
// while it lasts.
#pragma once

#include <optional>

#include "project/shared_state_guard.h"

namespace korvel::ui {

// For its lifetime, CurrentModel and the four output-unit values
// (core::OutputUnitFactor, InputUnitSystem, OutputUnitSystem, OutputSmallUnit)
// are those of the model analysed (analysis::AnalysedModel), so that a view
// states the listing in its units at its nodes, whatever a unit click or a
// data check did to the records since; they go back to what they were when
// it ends. While the results are not current it changes nothing (the view
// then shows no results).
class AnalysedModelShown {
public:
    AnalysedModelShown();
    AnalysedModelShown(const AnalysedModelShown&) = delete;
    AnalysedModelShown& operator=(const AnalysedModelShown&) = delete;

    // Whether the analysed model is the one shown.
    bool Shown() const { return m_records.has_value(); }

private:
    std::optional<project::ModelRecordsGuard> m_records;
};

}  // namespace korvel::ui
