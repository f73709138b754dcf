// The result windows of the running program: the result viewer for the
// analysis driver and the main window's listing command, and the printer
// settings and CSV export dialogs of the main window's print windows. The
// print preview is another window's: the one passed in, else the program's
// print preview (ShowPrintPreviewWindow).
#pragma once

#include <functional>

#include "analysis/driver_windows.h"
#include "ui/main/main_windows.h"
#include "ui/results/frmKakuninText.h"

namespace korvel::ui {

class ResultWindows : public PrintWindows {
public:
    // Registers itself as the print windows and its viewer as the result
    // text viewer; the destructor puts back what was registered before.
    explicit ResultWindows(std::function<bool()> printPreview);
    ~ResultWindows() override;
    ResultWindows(const ResultWindows&) = delete;
    ResultWindows& operator=(const ResultWindows&) = delete;

    void ShowPrinterSettings() override;
    bool ShowPrintPreview() override;
    void ShowCsvExport() override;

private:
    std::function<bool()> m_printPreview;
    QtResultTextViewer m_viewer;
    PrintWindows* m_previousPrint = nullptr;
    analysis::ResultTextViewer* m_previousViewer = nullptr;
};

}  // namespace korvel::ui
