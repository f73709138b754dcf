// The result windows registered for the running program.
#include "ui/results/result_windows.h"

#include <QApplication>

#include "ui/main/print_preview.h"
#include "ui/results/frmCsvFile.h"
#include "ui/results/frmPrinterSet.h"

namespace korvel::ui {

// Puts the result windows in place for as long as one object lives: what was registered before is
// kept on construction and put back on destruction, so nested objects must be destroyed in reverse
// order. The settings and CSV dialogs run modally over the active window, and a given preview
// function takes precedence.
ResultWindows::ResultWindows(std::function<bool()> printPreview) : m_printPreview(std::move(printPreview))
{
    m_previousPrint = RegisterPrintWindows(this);
    m_previousViewer = analysis::RegisterResultTextViewer(&m_viewer);
}

ResultWindows::~ResultWindows()
{
    analysis::RegisterResultTextViewer(m_previousViewer);
    RegisterPrintWindows(m_previousPrint);
}

void ResultWindows::ShowPrinterSettings()
{
    frmPrinterSet2 dialog(QApplication::activeWindow());
    dialog.exec();
}

bool ResultWindows::ShowPrintPreview()
{
    return m_printPreview ? m_printPreview() : ShowPrintPreviewWindow();
}

void ResultWindows::ShowCsvExport()
{
    frmCsvFile dialog(QApplication::activeWindow());
    dialog.exec();
}

}  // namespace korvel::ui
