// The main window's handler boundary and the start-up check of the folder
// paths: a failing menu command or panel button is shown under the window's
// caption and the program goes on; a documents folder whose path CP932
// cannot hold is told once at start-up, before any folder is made.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <stdexcept>

#include "core/interfaces.h"
#include "main_window_fixture.h"
#include "platform/error.h"
#include "platform/qt/flex_grid.h"
#include "ui/input/InpNODE.h"
#include "ui/main/frmInputMenu.h"

using namespace korvel;
using namespace korvel::test;

namespace {

class BoundaryTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(StartWindow());
        Window().show();
    }

    InpNODE* NodeForm() const
    {
        for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList()) {
            if (auto* form = qobject_cast<InpNODE*>(sub->widget())) return form;
        }
        return nullptr;
    }
};

}  // namespace

// A browser whose selection runs the given step (a fault, or a count).
struct StepBrowser : core::ProjectBrowser {
    std::function<void()> step;
    bool SelectProject(core::ProjectBrowserMode) override
    {
        step();
        return false;
    }
    bool GetDName(const std::string&) override { return false; }
    void frmFName(const std::string&, const std::string&) override {}
};

TEST_F(BoundaryTest, AFailingMenuCommandIsShownUnderTheCaptionAndTheProgramGoesOn)
{
    const std::function<void()> faults[] = {
        [] { throw KorvelError("モデルを開けません"); },
        [] { throw std::runtime_error("モデルを開けません"); },
    };
    StepBrowser browser;
    core::ScopedRegistration<core::ProjectBrowser> registration(core::RegisterProjectBrowser, &browser);
    QAction* open = Window().mnuFileItem[2];
    ASSERT_TRUE(open->isEnabled());
    for (const auto& fault : faults) {
        browser.step = fault;
        m_port.messages.clear();
        m_port.Queue(ui::Answer::Ok);
        EXPECT_NO_THROW(open->trigger());
        ASSERT_EQ(m_port.messages.size(), 1u);
        EXPECT_EQ(m_port.messages[0].text, "モデルを開けません");
        EXPECT_EQ(m_port.messages[0].title, Window().windowTitle().toStdString());
        EXPECT_TRUE(Window().isVisible());
        EXPECT_EQ(m_programEnds, 0);
    }
    // The next command runs as usual.
    int opened = 0;
    browser.step = [&] { ++opened; };
    open->trigger();
    EXPECT_EQ(opened, 1);
}

// A message port whose first message fails (a display that cannot show it):
// the failure is raised inside the handler that asked for the message.
struct FailingOncePort : ui::UiPort {
    std::vector<ui::Message> messages;
    bool failed = false;
    ui::Answer Show(const ui::Message& message) override
    {
        if (!failed) {
            failed = true;
            throw KorvelError("メッセージを表示できません");
        }
        messages.push_back(message);
        return ui::Answer::Ok;
    }
    void Beep() override {}
    void SetBusy(bool) override {}
    void ProcessEvents() override {}
};

TEST_F(BoundaryTest, AFailingPanelButtonIsShownAndThePanelStaysOpen)
{
    Window().mnuFileItem_Click(1);
    frmInputMenu* panel = Window().InputMenu();
    ASSERT_NE(panel, nullptr);
    // On a plane grid the forced-displacement button only says that it does
    // not apply; here saying so fails.
    core::CurrentModel.AnalysisType = 3;
    ASSERT_EQ(panel->Menu[9]->text().toStdString(), "強制変位(&K)");
    ASSERT_TRUE(panel->Menu[9]->isEnabled());
    FailingOncePort failing;
    ui::Install(&failing);
    EXPECT_NO_THROW(panel->Menu[9]->click());
    ui::Install(&m_port);
    ASSERT_EQ(failing.messages.size(), 1u);
    EXPECT_EQ(failing.messages[0].text, "メッセージを表示できません");
    EXPECT_EQ(failing.messages[0].title, "入力項目");
    EXPECT_EQ(Window().InputMenu(), panel);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(BoundaryTest, ASettingsFileWithAByteThatIsNotShiftJisStillOpensTheNodeFormFromThePanel)
{
    Window().mnuFileItem_Click(1);
    frmInputMenu* panel = Window().InputMenu();
    ASSERT_NE(panel, nullptr);
    WriteFile(Settings() / "WK" / "NODE", "1,0,0,1,1,1\r\n2,6.5,0\r\n");
    WriteFile(Settings() / "Setting.Ini", "\"Main:MDIFrmMain:InpNODE:\",\"0,1500,750,4500,3000\xFF\"\r\n");
    m_port.Queue(ui::Answer::Ok, 2);
    ASSERT_EQ(panel->Menu[4]->text().toStdString(), "節点(&N)");

    EXPECT_NO_THROW(panel->Menu[4]->click());
    QApplication::processEvents();
    QApplication::processEvents();

    InpNODE* form = NodeForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_LE(m_port.messages.size(), 1u);
    EXPECT_EQ(form->CurrentInputGrid().TextMatrix(2, 2), "6.5");
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(m_programEnds, 0);
}

TEST_F(MainWindowTest, ADocumentsFolderThatShiftJisCannotHoldIsToldOnceAtStartUp)
{
    const fs::path documents = m_root / "José" / "docs";
    folders::ScopedDocumentsFolder scoped(documents);
    m_port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(StartWindow());
    ASSERT_EQ(m_port.messages.size(), 1u);
    const ui::Message& message = m_port.messages[0];
    EXPECT_EQ(message.icon, ui::Icon::Critical);
    EXPECT_NE(message.text.find("使用できない文字「é」"), std::string::npos) << message.text;
    EXPECT_NE(message.text.find(documents.string()), std::string::npos) << message.text;
    EXPECT_NE(message.text.find("Shift-JIS（CP932）で表せる文字だけのフォルダ"), std::string::npos) << message.text;
    EXPECT_NE(message.text.find("XDG_DOCUMENTS_DIR"), std::string::npos) << message.text;
    // Nothing was made in the folder that cannot be used.
    EXPECT_FALSE(fs::exists(documents / "Brindlewerk"));
}

TEST_F(MainWindowTest, ADocumentsFolderInJapaneseStartsAsUsual)
{
    const fs::path documents = m_root / "書類" / "ドキュメント";
    folders::ScopedDocumentsFolder scoped(documents);
    ASSERT_TRUE(StartWindow());
    EXPECT_TRUE(m_port.messages.empty());
    EXPECT_EQ(core::SettingsFolder, (documents / "Brindlewerk" / "KORVEL_V6").string() + "/");
    EXPECT_TRUE(fs::is_directory(documents / "Brindlewerk" / "KORVEL_V6" / "WK"));
}

namespace {

// A port whose hourglass fails to come up.
class FailingHourglassPort : public ui::ScriptedUiPort {
public:
    void SetBusy(bool busy) override
    {
        if (busy) throw std::runtime_error("砂時計を表示できません");
    }
};

}  // namespace

TEST(SplashBoundary, AFailingWaitIsShownAndTheSplashStillClosesForTheStartUp)
{
    const int savedWait = frmSplash::WaitMilliseconds;
    frmSplash::WaitMilliseconds = 0;
    FailingHourglassPort port;
    port.Queue(ui::Answer::Ok);
    {
        frmSplash splash;
        int result = -1;
        EXPECT_NO_THROW(result = splash.exec());
        EXPECT_EQ(result, QDialog::Accepted);
    }
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "砂時計を表示できません");
    EXPECT_EQ(port.messages[0].title, "KORVEL Ｆｏｒ Ｗｉｎｄｏｗｓ");
    frmSplash::WaitMilliseconds = savedWait;
}
