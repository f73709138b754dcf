// What a design list asks before it designs, or shows or prints a design
// listing: results withheld (the model, or a table its results were computed
// with, changed since the analysis) are never designed with, and a listing
// withheld (those results, or the table rows it was made with, are no longer
// the model's) is refused with the message the Design menu gives, instead of
// an empty window.
#pragma once

#include <optional>
#include <string>

#include "analysis/analysed_model.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "platform/error.h"
#include "platform/ui_port.h"

namespace korvel::ui {

// While the results are current, the window layer's model becomes the model
// they are of, as the analysis read it: the design windows take the
// members' lengths, sections and units from it, and a data check of a
// change the user has since undone may have left it holding that change.
// Each step of a design wizard takes it as it opens; while a wizard runs, the
// menus and the input panel that could change the model are disabled.
inline void TakeAnalysedModelForDesign()
{
    if (std::optional<core::AnalysisModelRec> analysed = analysis::AnalysedModel())
        core::MakeCurrentModel(*analysed);
}

// True when the results are those of the model as it is now; otherwise the
// user is told to analyse first.
inline bool ResultsOfferedForDesign()
{
    if (core::ResultsAreCurrent()) return true;
    MsgBox(core::DesignNotCurrentText, Buttons::Ok);
    return false;
}

// True when the design listing `name` ("DSNS", "DSNRC", "DSNW") of the
// model's result folder may be shown or printed; otherwise the user is told
// why not.
inline bool DesignListingOffered(const std::string& name)
{
    std::string listing;
    try {
        if (!core::ModelFile.empty()) listing = core::ResultFolderPath() + name;
    } catch (const KorvelError&) {
        listing.clear();
    }
    if (!listing.empty() && core::DesignListingCurrent(listing)) return true;
    MsgBox(core::DesignNotCurrentText, Buttons::Ok);
    return false;
}

}  // namespace korvel::ui
