// Test fixture of the grid input forms: temporary work, settings and project
// folders, a main window with an MDI area standing in for MDIFrmMain, fakes
// of the drawing window and the explanation window, the scripted message
// port, and helpers that open a form and drive its grid.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/forms/form_placement.h"
#include "core/interfaces.h"
#include "core/keywords.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/view_data.h"
#include "platform/qt/flex_grid.h"
#include "platform/ui_port.h"
#include "ui/input/AddNum.h"
#include "ui/input/InpGridTemplate.h"
#include "ui/input/input_form_host.h"
#include "ui/input/input_model_view.h"
#include "ui/input/work_area.h"
#include "support/file_bytes.h"

namespace input_test {

using korvel::platform::FlexGrid;

struct FakeHost : korvel::ui::InputFormHost {
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    int editMenuShown = 0;
    int editMenuHidden = 0;
    int popups = 0;
    QPoint popupAt;  // where the last Edit menu popped up (screen pixels)
    bool editMenuVisible = false;

    FakeHost()
    {
        main.setObjectName("MDIFrmMain");
        main.setCentralWidget(area);
        main.resize(1000, 760);
    }
    QWidget& MainWindow() override { return main; }
    void SetEditMenuVisible(bool visible) override
    {
        editMenuVisible = visible;
        ++(visible ? editMenuShown : editMenuHidden);
    }
    void PopupEditMenu(const QPoint& at) override
    {
        ++popups;
        popupAt = at;
    }
};

struct FakeView : korvel::ui::InputModelView {
    int windowsShown = 0;
    std::vector<int> draws;           // ReadFlag of each DrawModel
    std::vector<int> drawFlagsSeen;   // the flags of each DrawModel
    korvel::ui::MouseInputForm* target = nullptr;
    int targetMode = 0;
    int offCalls = 0;
    // Failures to inject: run (and expected to throw) at the start of each
    // DrawModel / of each SetMouseInputTarget without a form, when set.
    std::function<void()> drawFault;
    std::function<void()> mouseOffFault;

    void ShowInputModelWindow() override { ++windowsShown; }
    // No input model window is open here: nothing is drawn.
    bool DrawModel(std::int16_t flags, int readFlag) override
    {
        if (drawFault) drawFault();
        draws.push_back(readFlag);
        drawFlagsSeen.push_back(flags);
        return false;
    }
    void SetMouseInputTarget(korvel::ui::MouseInputForm& form, int mode) override
    {
        target = &form;
        targetMode = mode;
    }
    void SetMouseInputTarget() override
    {
        if (mouseOffFault) mouseOffFault();
        target = nullptr;
        targetMode = 0;
        ++offCalls;
    }
};

using korvel::testsupport::ReadBytes;
using korvel::testsupport::WriteBytes;

class InputFormTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    korvel::ui::ScriptedUiPort port;
    FakeHost host;
    FakeView view;
    korvel::ui::InputFormHost* previousHost = nullptr;
    korvel::ui::InputModelView* previousView = nullptr;
    std::string savedWork, savedSettings, savedRoot, savedProject, savedModel;
    korvel::core::AnalysisModelRec savedModelRec;

    void SetUp() override
    {
        namespace core = korvel::core;
        savedWork = core::WorkFolder;
        savedSettings = core::SettingsFolder;
        savedRoot = core::DataRoot;
        savedProject = core::ProjectFolder;
        savedModel = core::ModelFile;
        savedModelRec = core::CurrentModel;
        const std::filesystem::path base = root.path().toStdString();
        std::filesystem::create_directories(base / "WK");
        std::filesystem::create_directories(base / "settings");
        std::filesystem::create_directories(base / "DATA" / "P.kor");
        core::WorkFolder = (base / "WK").string() + "/";
        core::SettingsFolder = (base / "settings").string() + "/";
        core::DataRoot = (base / "DATA").string() + "/";
        core::ProjectFolder = "P.kor/";
        core::ModelFile = "frame1.inp";
        core::CurrentModel = core::AnalysisModelRec{};
        core::CurrentModel.AnalysisType = 1;
        core::InputSaved = 0;
        core::InputFormOffsetX = 0;
        core::InputFormOffsetY = 0;
        korvel::ui::ForgetWorkAreaPlaces();  // every form opens as in a new run
        core::KeywordRecordCount = 0;
        core::KeywordRecords.assign(1, core::KeywordRecord{});
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 0;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        core::DrawFlags = 0;
        core::SetActiveInputForm(nullptr);
        previousHost = korvel::ui::RegisterInputFormHost(&host);
        previousView = korvel::ui::RegisterInputModelView(&view);
        host.main.show();
        host.main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host.main));
    }

    void TearDown() override
    {
        namespace core = korvel::core;
        for (QMdiSubWindow* sub : host.area->subWindowList()) delete sub;
        korvel::ui::RegisterInputFormHost(previousHost);
        korvel::ui::RegisterInputModelView(previousView);
        core::WorkFolder = savedWork;
        core::SettingsFolder = savedSettings;
        core::DataRoot = savedRoot;
        core::ProjectFolder = savedProject;
        core::ModelFile = savedModel;
        core::CurrentModel = savedModelRec;
        core::SetActiveInputForm(nullptr);
    }

    std::filesystem::path WorkFile(const std::string& keyword) const
    {
        return std::filesystem::path(korvel::core::WorkFolder) / keyword;
    }

    // Opens the form as the main window does and waits for its first
    // activation (the grid filled and focused).
    template <typename Form>
    Form* Open()
    {
        auto* form = new Form;
        QMdiSubWindow* sub = host.area->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        host.area->setActiveSubWindow(sub);
        QApplication::processEvents();
        QApplication::processEvents();
        return form;
    }

    // Lets posted events run, closed windows included.
    static void Settle()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    static FlexGrid& Grid(InpGridTemplate* form) { return form->CurrentInputGrid(); }

    static void SetCells(InpGridTemplate* form, int row, const std::vector<QString>& cells)
    {
        for (std::size_t i = 0; i < cells.size(); ++i) Grid(form).setTextMatrix(row, static_cast<int>(i) + 1, cells[i]);
    }

    // Types the text as a user does: each key goes to the widget that has
    // the focus at that moment.
    static void Type(const QString& text)
    {
        for (const QChar ch : text) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    }

    static void GoTo(InpGridTemplate* form, int row, int col)
    {
        Grid(form).setFocus();
        Grid(form).setCol(col);
        Grid(form).setRow(row);
    }

    // Answers the next modal AddNum: the text typed into Text1 and then
    // 実行, or "cancel" / "close" for ｷｬﾝｾﾙ or the close box.
    static void AnswerAddNum(const QString& typed, const std::string& action = "run")
    {
        QTimer::singleShot(0, [typed, action] {
            auto* dialog = qobject_cast<AddNum*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->Text1, typed);
            if (action == "cancel") dialog->Abote->click();
            else if (action == "close") dialog->close();
            else dialog->Exe->click();
        });
    }
};

}  // namespace input_test
