// The print preview as the program's commands open it.
#include "ui/main/print_preview.h"

#include <QApplication>

#include <optional>

#include "analysis/analysed_model.h"
#include "core/result_set.h"
#include "drawing/drawing_state.h"
#include "platform/qt/focus.h"
#include "output/qt/frmPrnText.h"
#include "output/text_pages.h"
#include "platform/ui_port.h"
#include "ui/main/command_hooks.h"
#include "ui/main/main_windows.h"

namespace korvel::ui {

bool ShowPrintPreviewWindow()
{
    // A listing withheld (the results, or the table rows a design listing
    // was made with, are no longer those of the model) is refused with the
    // message the menus give, not paged as an empty preview.
    if (const int kind = output::StoredPrintKind(); kind >= 2 && kind <= 6) {
        const output::TextListing listing = output::TextListingOf(kind);
        if (listing.file && listing.file->empty()) {
            MsgBox(kind == 2 ? core::ResultsNotCurrentText : core::DesignNotCurrentText, Buttons::Ok);
            return false;
        }
    }
    // The pages state the results in the units of the model analysed, at its
    // nodes, whatever a form or a data check did to the model records since:
    // read as the preview opens, it is the model of every build.
    const std::optional<core::AnalysisModelRec> analysed = analysis::AnalysedModel();
    const core::AnalysisModelRec shown = analysed ? *analysed : core::CurrentModel;
    // Closed, the preview gives the keyboard back to the window it came from.
    const FocusReturn focusBack(QApplication::activeWindow());
    output::frmPrnText window(shown.LoadCaseCount, QApplication::activeWindow());
    window.PrinterSettingsDialog = [](int) { ThePrintWindows().ShowPrinterSettings(); };
    window.DisplayOptionDialog = [](int kind) { return Hooks().PreviewDisplayOptions(kind); };
    // Each build draws the results of the model as they are then.
    window.BuildFigurePages = [&window, &shown](output::PrintDoc& doc, const output::PrintSelection& selection) {
        const core::ResultDrawingData results = core::LoadCurrentResultDrawingData(shown);
        window.BuildDefaultFigurePages(doc, selection, results);
    };
    // The preview draws its pages as their own opener; once it has closed,
    // a drawing window opened next draws for the main window again.
    drawing::ViewOpener = "frmPrnText";
    window.OnClosed = [] { drawing::ViewOpener = "MDIFrmMain"; };
    window.exec();
    return window.ClosedForCancelledBuild();
}

}  // namespace korvel::ui
