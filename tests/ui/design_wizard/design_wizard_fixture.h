// The Design menu's end-to-end fixture: the program's main window with its
// drawing windows and the real design dialogs on an analysed model with RC
// and timber sections; scripted clicks arrive while each window is up.
#pragma once

#include <gtest/gtest.h>


#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <deque>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/fileops.h"
#include "core/interfaces.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "design/steel/combination_file.h"
#include "design/steel/steel_condition_file.h"
#include "design/steel/steel_records.h"
#include "drawing/drawing_state.h"
#include "platform/folders.h"
#include "platform/qt/flex_grid.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"
#include "ui/design/timber/DesListWood.h"
#include "ui/design_wizard/design_forms.h"
#include "ui/drawing_window/model_windows.h"
#include "ui/main/MDIFrmMain.h"
#include "ui/main/command_hooks.h"
#include "ui/main/frmInputMenu.h"
#include "ui/main/frmSplash.h"
#include "ui/main/command_fakes.h"


namespace korvel::test::design_e2e {

namespace fs = std::filesystem;
using namespace korvel;

// The windows that are not the design's: print preview, result viewer, browser.
struct DesignWindowFakes {
    DesignWindowFakes()
        : print(ui::RegisterPrintWindows, &printWindows),
          viewer(analysis::RegisterResultTextViewer, &resultViewer),
          browser(core::RegisterProjectBrowser, &projectBrowser),
          printers(core::RegisterPrinterList, &noPrinters)
    {
    }
    test::FakePrintWindows printWindows;
    test::FakeViewer resultViewer;
    test::FakeBrowser projectBrowser;
    core::ScopedRegistration<ui::PrintWindows> print;
    core::ScopedRegistration<analysis::ResultTextViewer> viewer;
    core::ScopedRegistration<core::ProjectBrowser> browser;
    test::NoPrinters noPrinters;
    core::ScopedRegistration<core::PrinterList> printers;
};

inline const char* const SwitchedMenus[] = {"mnuFile", "mnuModel", "mnuView", "mnuData", "mnuAnalysis"};
inline const char* const WizardItems[] = {"mnuDesignS", "mnuDesignRC", "mnuDesignWood"};

// A portal of RC columns and girder under a timber truss of two members: two
// load cases, vertical on the girder and horizontal at the eaves.
inline const std::vector<std::string> ModelLines = {
    "@TITL", "ＲＣ架構と木造トラス", "@CONT", "1,2,1,0", "@UNIT", "1,1,9.80665,0",
    "@NODE", "1,0,0,1,1,1", "2,6,0,1,1,1", "3,0,4,0,0,0", "4,6,4,0,0,0", "5,3,5.5,0,0,0",
    "@ELEM", "1,1,3,0,0,1", "2,2,4,0,0,1", "3,3,4,0,0,2", "4,3,5,0,0,3", "5,5,4,0,0,3",
    "@SECT", "1,1,50,50,1.2,0,1,21000,0", "2,1,40,70,1.2,0,1,21000,0", "3,7,38,184,1.2,0,1,10000,0,208,S･P･F 1級",
    "@PLOD", "2,3,50,0,0",
    "@ELOD", "1,3,-20,0,0,1,1",
};

// One scripted click: the window (its object or class name) and the caption
// of the button to press.
struct Click {
    std::string window;
    std::string button;
    // Done to the window just before the press (typing, pasting, keys).
    std::function<void(QWidget*)> before = {};
};

inline QWidget* VisibleWindowNamed(const std::string& name)
{
    const QString q = QString::fromStdString(name);
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->isVisible()) continue;
        if (w->objectName() == q || QString(w->metaObject()->className()) == q) return w;
    }
    return nullptr;
}

inline QAbstractButton* ButtonOf(QWidget* window, const std::string& caption)
{
    const QString q = QString::fromStdString(caption);
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->text() == q && b->isVisible() && b->isEnabled()) return b;
    }
    return nullptr;
}

// Types the text into a grid cell, one key at a time, and ends it with
// Enter, as a user does. It lets pending events run: in a scripted click's
// step it belongs to the window's last click.
inline void TypeIntoCell(platform::FlexGrid& grid, int row, int col, const QString& text)
{
    grid.window()->activateWindow();
    QApplication::processEvents();
    grid.setFocus();
    grid.setRow(row);
    grid.setCol(col);
    for (const QChar ch : text) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus != nullptr ? focus : &grid, QString(ch));
    }
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &grid, Qt::Key_Return);
}

// The texts of data rows 1.. of a grid column.
inline std::vector<std::string> Column(const platform::FlexGrid& grid, int col)
{
    std::vector<std::string> cells;
    for (int r = 1; r < grid.Rows(); ++r) cells.push_back(grid.TextMatrix(r, col).toStdString());
    return cells;
}

// A scripted step that opens the member dialog of row `row` of the timber
// list, as a click on its element number does.
inline std::function<void(QWidget*)> OpenTimberMember(int row)
{
    return [row](QWidget* window) {
        auto* list = qobject_cast<design::timber::DesListWood*>(window);
        ASSERT_NE(list, nullptr);
        list->Grid1->setRow(row);
        list->Grid1->setCol(0);
        list->Grid1_MouseUp(list->Grid1->RowHeight(0) + 5);
    };
}

class DesignWizardEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::temp_directory_path() / (std::string("korvel_design_") + info->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "docs");
        fs::copy(fs::path(KORVEL_SOURCE_DIR) / "programdata", m_root / "prog", fs::copy_options::recursive);
        m_documents = std::make_unique<folders::ScopedDocumentsFolder>(m_root / "docs");
        m_program = std::make_unique<folders::ScopedProgramFolder>(m_root / "prog");
        m_port.Queue(ui::Answer::Ok, 200);
        ui::ResetMainWindowHooks();
        frmSplash::WaitMilliseconds = 0;
        core::ModelFile.clear();
        core::ProjectFolder.clear();
        core::CurrentModel = core::AnalysisModelRec{};
        // No table is loaded, as at the program's start: tables an earlier
        // test loaded from its own settings folder are not this one's.
        core::ClearSectionTables();
        core::TimberTablesLoaded = false;
        m_fakes = std::make_unique<DesignWindowFakes>();
        m_drawing = std::make_unique<ui::drawing_window::ModelWindows>();
        m_drawingRegistration = std::make_unique<core::ScopedRegistration<ui::DrawingWindows>>(
            ui::RegisterDrawingWindows, m_drawing.get());
        m_viewRegistration = std::make_unique<core::ScopedRegistration<ui::InputModelView>>(
            ui::RegisterInputModelView, m_drawing.get());

        m_window = std::make_unique<MDIFrmMain>();
        m_window->EndProgram = [] {};
        ASSERT_TRUE(m_window->MDIForm_Load()) << MessageTexts();
        m_window->resize(1280, 900);
        m_window->show();
        m_drawing->MainWindowEnding = [this] { return m_window->Tag == "END"; };

        // The model, split into the work files, and its analysis.
        fs::create_directories(fs::path(core::DataRoot) / "設計.kor");
        WriteModel(fs::path(core::DataRoot) / "設計.kor" / "frame.inp");
        ASSERT_TRUE(core::ReadModelFile("設計.kor/", "frame.inp"));
        m_window->ShowInputMenu();
        m_window->InputModelShow();
        m_window->mnuAnalysisStatic_Click(1);
        ASSERT_TRUE(fs::exists(fs::path(core::AnalysisWorkFolder) / "FT031")) << MessageTexts();
        m_messagesBefore = m_port.messages.size();
        m_modelWindowPlace = InputModelWindowPlace();
        ASSERT_FALSE(m_modelWindowPlace.isNull());
        for (const char* item : WizardItems) ASSERT_TRUE(m_window->Menus().Enabled(item)) << item;

        m_commands = std::make_unique<ui::DesignCommands>(*m_window, ui::ProgramDesignForms());
    }

    // Writes the model the test designs (its file holds text in UTF-8 or,
    // copied from the program's examples, in CP932).
    virtual void WriteModel(const fs::path& file) { textfile::WriteLines(file, ModelLines); }

    void TearDown() override
    {
        m_commands.reset();
        if (m_window) {
            for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList()) delete sub;
        }
        m_window.reset();
        m_viewRegistration.reset();
        m_drawingRegistration.reset();
        m_drawing.reset();
        m_fakes.reset();
        ui::ResetMainWindowHooks();
        m_program.reset();
        m_documents.reset();
        core::ModelFile.clear();
        core::ProjectFolder.clear();
        core::InputSaved = 0;
        core::ClearSectionTables();
        core::TimberTablesLoaded = false;
        fs::remove_all(m_root);
    }

    std::string MessageTexts() const
    {
        std::string all;
        for (const ui::Message& m : m_port.messages) all += "[" + m.title + "] " + m.text + "\n";
        return all;
    }

    // Runs the command while a timer presses the scripted buttons, each once
    // its window is up; records the drawing windows open at each click.
    void Run(const std::function<void()>& command, std::deque<Click> script)
    {
        QTimer timer;
        timer.setInterval(10);
        bool pending = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (script.empty() || pending) return;
            QWidget* window = VisibleWindowNamed(script.front().window);
            if (window == nullptr) return;
            QAbstractButton* button = ButtonOf(window, script.front().button);
            if (button == nullptr) return;
            clicked.push_back(script.front().window + " " + script.front().button);
            captionsAtClicks.push_back(m_drawing->ModelWindowCaptions());
            menusOffAtClicks.push_back(!m_window->Menus().Enabled("mnuFile") && !m_window->Menus().Enabled("mnuDesignRC"));
            if (const char* shot = std::getenv("KORVEL_DESIGN_SHOT"); shot != nullptr && script.front().window == "DesListRC")
                m_window->grab().save(shot);
            std::function<void(QWidget*)> before = script.front().before;
            script.pop_front();
            pending = true;
            // Pressed from the event loop, so that this handler has returned.
            QPointer<QWidget> target = window;
            QPointer<QAbstractButton> pressed = button;
            QTimer::singleShot(0, button, [target, pressed, before, &pending] {
                pending = false;
                if (before && target) before(target);
                if (pressed && pressed->isVisible() && pressed->isEnabled()) pressed->click();
            });
        });
        timer.start();
        // A wizard that never ends fails here instead of hanging the test.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the wizard did not end; next click " << (script.empty() ? "-" : script.front().window);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != m_window.get()) w->close();
            for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList()) sub->close();
        });
        watchdog.start(60000);
        command();
        timer.stop();
        watchdog.stop();
        EXPECT_TRUE(script.empty()) << "clicks left: " << script.size();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Where the input model window stands (a null rectangle when none is open).
    QRect InputModelWindowPlace() const
    {
        for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == "Model" &&
                sub->windowTitle().contains(QString::fromUtf8("入力データモデル図")))
                return sub->geometry();
        return {};
    }

    // The wizard's windows are gone; the input model window that the start
    // closed is back where it was.
    void ExpectTheWizardLeftNothing()
    {
        for (const char* menu : SwitchedMenus) EXPECT_TRUE(m_window->Menus().Enabled(menu)) << menu;
        for (const char* item : WizardItems) EXPECT_TRUE(m_window->Menus().Enabled(item)) << item;
        for (bool off : menusOffAtClicks) EXPECT_TRUE(off);
        EXPECT_EQ(m_drawing->ModelWindowCaptions(), std::vector<std::string>{"入力データモデル図"});
        EXPECT_EQ(InputModelWindowPlace(), m_modelWindowPlace);
        std::vector<std::string> children;
        for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList())
            if (sub->widget()) children.push_back(sub->widget()->objectName().toStdString());
        EXPECT_EQ(children, (std::vector<std::string>{"frmInputMenu", "Model"}));
        ASSERT_NE(m_window->InputMenu(), nullptr);
        EXPECT_TRUE(m_window->InputMenu()->isEnabled());
        EXPECT_EQ(m_window->Tag, "");
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w != m_window.get()) << w->objectName().toStdString();
        EXPECT_EQ(m_port.messages.size(), m_messagesBefore) << MessageTexts();
    }

    // A file of the analysis work folder as text (empty when there is none).
    static std::string Work(const char* name)
    {
        const fs::path path = fs::path(core::AnalysisWorkFolder) / name;
        return fs::exists(path) ? textfile::Cp932ToUtf8(korvel::testsupport::ReadBytes(path)) : std::string();
    }

    // Steel conditions with one combination, the dead load (long-term), F 235.
    static void SteelConditions()
    {
        steel::SteelCondRec cond;
        steel::SetDefaultSteelConditions(cond);
        cond.FCH = 235;
        cond.SizeFor(2, 1);
        cond.Factor.At(1, 1) = 1;
        steel::WriteSteelConditions(cond);
        steel::WriteSteelCombinations(cond);
    }

    // The conditions the real dialogs stored on their 次へ.
    static void ExpectDesignFiles(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            EXPECT_TRUE(fs::exists(fs::path(core::AnalysisWorkFolder) / name)) << name;
    }

    std::vector<std::string> clicked;
    std::vector<std::vector<std::string>> captionsAtClicks;
    std::vector<bool> menusOffAtClicks;
    std::unique_ptr<MDIFrmMain> m_window;
    std::unique_ptr<ui::drawing_window::ModelWindows> m_drawing;

protected:
    fs::path m_root;
    ui::ScriptedUiPort m_port;
    std::size_t m_messagesBefore = 0;
    QRect m_modelWindowPlace;
    std::unique_ptr<folders::ScopedDocumentsFolder> m_documents;
    std::unique_ptr<folders::ScopedProgramFolder> m_program;
    std::unique_ptr<DesignWindowFakes> m_fakes;
    std::unique_ptr<core::ScopedRegistration<ui::DrawingWindows>> m_drawingRegistration;
    std::unique_ptr<core::ScopedRegistration<ui::InputModelView>> m_viewRegistration;
    std::unique_ptr<ui::DesignCommands> m_commands;
};

}  // namespace korvel::test::design_e2e
