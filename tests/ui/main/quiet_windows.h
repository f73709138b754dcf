// The windows the main window's commands open, as quiet fakes: the project
// browser, the print windows, the drawing windows and the result text viewer.
// Each answers as its Cancel would and shows nothing, except the print
// preview, which is the program's own. Only what nothing else has
// registered is filled in, and everything is put back on destruction.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/driver_windows.h"
#include "core/interfaces.h"
#include "core/paths.h"
#include "ui/main/main_windows.h"
#include "ui/main/print_preview.h"

namespace korvel::test {

// Names, opens and picks nothing: every mode ends as its Cancel does.
class QuietProjectBrowser : public core::ProjectBrowser {
public:
    bool SelectProject(core::ProjectBrowserMode mode) override
    {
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
        core::PickedFolder.clear();
        return false;
    }
    void frmFName(const std::string&, const std::string&) override {}
};

class QuietPrintWindows : public ui::PrintWindows {
public:
    void ShowPrinterSettings() override {}
    bool ShowPrintPreview() override { return ui::ShowPrintPreviewWindow(); }
    void ShowCsvExport() override {}
};

// No drawing window opens; the diagram selection ends as its Cancel.
class QuietDrawingWindows : public ui::DrawingWindows {
public:
    std::vector<std::string> ModelWindowCaptions() const override { return {}; }
    void OpenModelWindow(const ui::ModelWindowRequest&) override {}
    bool DrawModel(const std::string&, std::int16_t) override { return false; }
    void ShowSelectLoadCase(std::string& tag, int) override { tag.clear(); }
};

class QuietResultTextViewer : public analysis::ResultTextViewer {
public:
    void ShowResultText() override {}
};

class QuietWindows {
public:
    QuietWindows()
    {
        Fill<core::ProjectBrowser>(core::RegisterProjectBrowser, &m_browser);
        Fill<ui::PrintWindows>(ui::RegisterPrintWindows, &m_print);
        Fill<ui::DrawingWindows>(ui::RegisterDrawingWindows, &m_drawing);
        Fill<analysis::ResultTextViewer>(analysis::RegisterResultTextViewer, &m_viewer);
    }
    ~QuietWindows()
    {
        for (auto it = m_restore.rbegin(); it != m_restore.rend(); ++it) (*it)();
    }
    QuietWindows(const QuietWindows&) = delete;
    QuietWindows& operator=(const QuietWindows&) = delete;

private:
    // Registers the fake only where nothing is registered yet; it is
    // withdrawn only while it is still the one in force.
    template <typename Interface>
    void Fill(Interface* (*registerFn)(Interface*), Interface* fake)
    {
        Interface* previous = registerFn(fake);
        if (previous != nullptr) {
            registerFn(previous);
            return;
        }
        m_restore.push_back([registerFn, fake] {
            Interface* current = registerFn(nullptr);
            if (current != fake) registerFn(current);
        });
    }

    QuietProjectBrowser m_browser;
    QuietPrintWindows m_print;
    QuietDrawingWindows m_drawing;
    QuietResultTextViewer m_viewer;
    std::vector<std::function<void()>> m_restore;
};

}  // namespace korvel::test
