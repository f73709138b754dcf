// The stand-ins of the windows that later subsystems provide.
#include "ui/main/main_standins.h"

#include <QApplication>

#include <functional>
#include <string>
#include <vector>

#include "analysis/driver_windows.h"
#include "core/interfaces.h"
#include "core/paths.h"
#include "drawing/drawing_state.h"
#include "output/qt/frmPrnText.h"
#include "ui/main/command_hooks.h"
#include "ui/main/main_windows.h"

namespace korvel::ui {

void ShowPrintPreviewWindow()
{
    output::frmPrnText window(QApplication::activeWindow());
    window.PrinterSettingsDialog = [](int) { ThePrintWindows().ShowPrinterSettings(); };
    window.DisplayOptionDialog = [](int kind) { return Hooks().PreviewDisplayOptions(kind); };
    window.BuildFigurePages = [&window](output::PrintDoc& doc, const output::PrintSelection& selection) {
        window.BuildDefaultFigurePages(doc, selection);
    };
    // The preview draws its pages as their own opener; once it has closed,
    // a drawing window opened next draws for the main window again.
    drawing::ViewOpener = "frmPrnText";
    window.OnClosed = [] { drawing::ViewOpener = "MDIFrmMain"; };
    window.exec();
}

namespace {

// The project browser names, opens and picks nothing: every mode ends as
// its Cancel does.
class ProjectBrowserStandIn : public core::ProjectBrowser {
public:
    bool SelectProject(core::ProjectBrowserMode mode) override
    {
        NotYetAvailable();
        switch (mode) {
        case core::ProjectBrowserMode::OpenModel:
        case core::ProjectBrowserMode::FirstVersionModel:
            core::ProjectFolder.clear();
            core::ModelFile.clear();
            break;
        case core::ProjectBrowserMode::NameAndSave: core::ModelFile.clear(); break;
        case core::ProjectBrowserMode::SaveAs:
        case core::ProjectBrowserMode::DeleteModel: break;
        }
        return false;
    }
    bool GetDName(const std::string&) override
    {
        NotYetAvailable();
        core::PickedFolder.clear();
        return false;
    }
    void frmFName(const std::string&, const std::string&) override { NotYetAvailable(); }
};

class PrintWindowsStandIn : public PrintWindows {
public:
    void ShowPrinterSettings() override { NotYetAvailable(); }
    void ShowPrintPreview() override { ShowPrintPreviewWindow(); }
    void ShowCsvExport() override { NotYetAvailable(); }
};

// No drawing window opens: the input model window, which the model commands
// open on their way, silently; a load-case view or the diagram selection,
// which the user asked for, with the notice.
class DrawingWindowsStandIn : public DrawingWindows {
public:
    std::vector<std::string> ModelWindowCaptions() const override { return {}; }
    void OpenModelWindow(const ModelWindowRequest& request) override
    {
        if (request.DiagramType != 0) NotYetAvailable();
    }
    void DrawModel(const std::string&) override {}
    void ShowSelectLoadCase(std::string& tag) override
    {
        tag.clear();
        NotYetAvailable();
    }
};

class ResultTextViewerStandIn : public analysis::ResultTextViewer {
public:
    void ShowResultText() override { NotYetAvailable(); }
};

}  // namespace

struct MainWindowStandIns::Impl {
    ProjectBrowserStandIn browser;
    PrintWindowsStandIn print;
    DrawingWindowsStandIn drawing;
    ResultTextViewerStandIn viewer;
    std::vector<std::function<void()>> restore;

    // Registers the stand-in only where nothing is registered yet.
    template <typename Interface>
    void Fill(Interface* (*registerFn)(Interface*), Interface* standIn)
    {
        Interface* previous = registerFn(standIn);
        if (previous != nullptr) {
            registerFn(previous);
            return;
        }
        // Withdrawn only while it is still the one in force.
        restore.push_back([registerFn, standIn] {
            Interface* current = registerFn(nullptr);
            if (current != standIn) registerFn(current);
        });
    }
};

MainWindowStandIns::MainWindowStandIns() : m_impl(std::make_unique<Impl>())
{
    Impl& i = *m_impl;
    i.Fill<core::ProjectBrowser>(core::RegisterProjectBrowser, &i.browser);
    i.Fill<PrintWindows>(RegisterPrintWindows, &i.print);
    i.Fill<DrawingWindows>(RegisterDrawingWindows, &i.drawing);
    i.Fill<analysis::ResultTextViewer>(analysis::RegisterResultTextViewer, &i.viewer);
}

MainWindowStandIns::~MainWindowStandIns()
{
    for (auto it = m_impl->restore.rbegin(); it != m_impl->restore.rend(); ++it) (*it)();
}

}  // namespace korvel::ui
