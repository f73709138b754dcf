// A main window started against temporary documents and program folders,
// with the scripted ui port, a fake printer list, the default hooks and the
// quiet windows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/interfaces.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "platform/folders.h"
#include "platform/ui_port.h"
#include "ui/main/MDIFrmMain.h"
#include "ui/input/input_model_view.h"
#include "ui/main/command_hooks.h"
#include "ui/main/main_windows.h"
#include "ui/main/frmSplash.h"
#include "ui/main/quiet_windows.h"
#include "ui/input/work_area.h"
#include "support/file_bytes.h"
#include "support/vouched_results.h"

namespace korvel::test {

namespace fs = std::filesystem;

class NoPrinters : public core::PrinterList {
public:
    std::vector<std::string> InstalledPrinters() const override { return {}; }
    std::optional<core::CurrentPrinterInfo> CurrentPrinter() const override { return std::nullopt; }
};

inline void WriteFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

using korvel::testsupport::ReadBytes;

inline bool FolderIsEmpty(const fs::path& folder)
{
    return fs::is_directory(folder) && fs::directory_iterator(folder) == fs::directory_iterator();
}

using korvel::testsupport::VouchForResults;

// Lets the window handle what is queued, the deletion of closed forms included.
inline void Settle()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

inline const char* const SteelTableNames[] = {"H.CSV", "BOX.CSV", "PIPE.CSV", "MIZO.CSV", "YAMA.CSV"};
inline const char* const TimberTableNames[] = {"材種.CSV", "断面.CSV"};

// The input model window as the drawing windows open it: through the
// registered drawing windows; redraws and mouse input do nothing here.
class ForwardingInputModelView : public ui::InputModelView {
public:
    void ShowInputModelWindow() override { ui::ShowInputModelWindowIn(ui::TheDrawingWindows()); }
    bool DrawModel(std::int16_t, int) override { return false; }
    void SetMouseInputTarget(ui::MouseInputForm&, int) override {}
    void SetMouseInputTarget() override {}
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::temp_directory_path() / (std::string("korvel_main_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(m_root);
        fs::create_directories(Documents());
        MakeProgramFolder();
        m_documents = std::make_unique<folders::ScopedDocumentsFolder>(Documents());
        m_program = std::make_unique<folders::ScopedProgramFolder>(Program());
        m_printers = std::make_unique<core::ScopedRegistration<core::PrinterList>>(core::RegisterPrinterList, &m_noPrinters);
        m_modelView = std::make_unique<core::ScopedRegistration<ui::InputModelView>>(ui::RegisterInputModelView,
                                                                                     &m_forwardingView);
        ui::ResetMainWindowHooks();
        frmSplash::WaitMilliseconds = 0;
        core::InputSaved = 0;
        core::ModelFile.clear();
        core::ProjectFolder.clear();
        core::CurrentModel = core::AnalysisModelRec{};
        core::SetActiveInputForm(nullptr);
        ui::ForgetWorkAreaPlaces();  // every window opens as in a new run
    }

    void TearDown() override
    {
        m_window.reset();
        m_quiet.reset();
        ui::ResetMainWindowHooks();
        m_printers.reset();
        m_modelView.reset();
        m_program.reset();
        m_documents.reset();
        core::InputSaved = 0;
        core::ModelFile.clear();
        core::ProjectFolder.clear();
        fs::remove_all(m_root);
    }

    fs::path Documents() const { return m_root / "docs"; }
    fs::path Program() const { return m_root / "prog"; }
    fs::path Settings() const { return Documents() / "Brindlewerk" / "KORVEL_V6"; }

    // A program folder with the example project, the five steel tables and
    // the two timber tables, each file holding its own name.
    void MakeProgramFolder()
    {
        WriteFile(Program() / "DATA" / "例題－１.kor" / "FRAME.inp", "@UNIT   %単位\r\n1,1,9.80665,0\r\n\r\n");
        WriteFile(Program() / "DATA" / "例題－１.kor" / "GRID.inp", "grid\r\n");
        WriteFile(Program() / "DATA" / "共通" / "説明.txt", "note");
        for (const char* name : SteelTableNames) WriteFile(Program() / "鋼材TABLE" / name, std::string("steel ") + name);
        for (const char* name : TimberTableNames) WriteFile(Program() / "木材TABLE" / name, std::string("timber ") + name);
    }

    // A new main window through its start-up; false when the start-up failed.
    bool StartWindow()
    {
        // The windows no test has registered answer quietly.
        if (!m_quiet) m_quiet = std::make_unique<QuietWindows>();
        m_window = std::make_unique<MDIFrmMain>();
        m_window->EndProgram = [this] { ++m_programEnds; };
        m_window->ManualOpener = [this](const std::string& path) {
            m_openedManuals.push_back(path);
            return m_openerWorks;
        };
        return m_window->MDIForm_Load();
    }

    MDIFrmMain& Window() { return *m_window; }

    fs::path m_root;
    std::unique_ptr<MDIFrmMain> m_window;
    int m_programEnds = 0;
    bool m_openerWorks = true;
    std::vector<std::string> m_openedManuals;
    ui::ScriptedUiPort m_port;

private:
    NoPrinters m_noPrinters;
    ForwardingInputModelView m_forwardingView;
    std::unique_ptr<core::ScopedRegistration<ui::InputModelView>> m_modelView;
    std::unique_ptr<folders::ScopedDocumentsFolder> m_documents;
    std::unique_ptr<folders::ScopedProgramFolder> m_program;
    std::unique_ptr<core::ScopedRegistration<core::PrinterList>> m_printers;
    std::unique_ptr<QuietWindows> m_quiet;
};

}  // namespace korvel::test
