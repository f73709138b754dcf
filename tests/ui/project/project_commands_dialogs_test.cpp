// The main window's project commands through the real folder picker and name
// dialog on a temporary tree: deletion removes only a confirmed real project
// folder; backup and restore copy whole projects.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "ui/main/main_window_fixture.h"
#include "ui/project/GetDName.h"
#include "ui/project/frmFName.h"
#include "ui/project/project_browser.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// Calls the main window's menu handlers with the real project browser registered, so the commands
// open their real modal dialogs. Those keep the handler from returning, so a test first adds its
// steps to a DialogScript and arms it, then calls the handler; timers run the steps inside the
// dialogs' event loops. Message boxes do not pass through the script: they take their answers from
// the port's queue, filled beforehand. Results are checked on a temporary tree and in the global
// core::PickedFolder.
constexpr int DeleteProjectItem = 9;
// Belongs to another handler than the deletion item: this and RestoreItem go to
// mnuProjectItem_Click, DeleteProjectItem to mnuFileItem_Click.
constexpr int BackupItem = 1;
constexpr int RestoreItem = 2;
const std::string NotAProject = "プロジェクトフォルダを指定してください";

// The steps that answer the modal dialogs the command opens, in order.
class DialogScript {
public:
    void Add(std::function<void(QWidget*)> step) { m_steps.push_back(std::move(step)); }
    // Has to be called before the command, which does not return while its dialogs are open. The
    // timer fires once an event loop runs. After the steps have run out the script stops and must
    // be armed again.
    void Arm()
    {
        QTimer::singleShot(0, &m_context, [this] { Next(); });
    }
    // Titles in order of appearance, including a dialog for which no step was left.
    std::vector<std::string> seen;
    int Left() const { return static_cast<int>(m_steps.size()); }

private:
    void Next()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            // The next dialog is not up yet, so look again in 5 ms; with no steps left the polling
            // ends.
            if (!m_steps.empty()) QTimer::singleShot(5, &m_context, [this] { Next(); });
            return;
        }
        seen.push_back(modal->windowTitle().toStdString());
        // An unexpected dialog is closed so that the command can return instead of hanging the
        // test; its title stays in seen.
        if (m_steps.empty()) {
            modal->close();
            return;
        }
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        // A step has to close its dialog, otherwise the following step is given the same one. The
        // next look is scheduled after the step, even after the last, to catch a surplus dialog.
        step(modal);
        QTimer::singleShot(0, &m_context, [this] { Next(); });
    }
    std::deque<std::function<void(QWidget*)>> m_steps;
    QObject m_context;  // its timers die with the script
};

// Adds the real browser and a data root to the main window fixture. The browser must be registered
// while commands run and unregistered before it is destroyed.
class RealDialogCommandTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Called when a dialog needs its owner, so it may be set before the window is started.
        browser.Owner = [this] { return static_cast<QWidget*>(&Window()); };
        registration = std::make_unique<core::ScopedRegistration<core::ProjectBrowser>>(
            core::RegisterProjectBrowser, &browser);
        ASSERT_TRUE(StartWindow());
        // Set after the start, so this is the data root in force when the commands run.
        core::DataRoot = (m_root / "data").string() + "/";
        fs::create_directories(m_root / "data");
        // Drops what the start may have shown, so the tests count their own messages from zero.
        m_port.messages.clear();
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        // The window goes first, then the registration, while the browser it points to still
        // exists.
        registration.reset();
        core::PickedFolder.clear();
    }

    fs::path Data() const { return m_root / "data"; }

    // Has a file at the top and two in a result folder, so copying and deleting are tested on both
    // levels.
    fs::path MakeProject(const fs::path& p)
    {
        WriteFile(p / "M.inp", "model\r\n");
        WriteFile(p / "M.ANA" / "DSN.S1", "design\r\n");
        WriteFile(p / "M.ANA" / "FT021", "results\r\n");
        return p;
    }

    // A picker step: types the path and presses OK (the deletion question,
    // when asked, is answered from the port's queue).
    static std::function<void(QWidget*)> Pick(const std::string& path)
    {
        // The path is captured by value because the step runs after Pick has returned.
        return [path](QWidget* modal) {
            auto* picker = dynamic_cast<ui::GetDName*>(modal);
            // Fails the step if another dialog is up; the ASSERT leaves the lambda only, not the
            // test.
            ASSERT_NE(picker, nullptr);
            picker->PathName->setText(QString::fromStdString(path));
            picker->Command_Click(0);
            // A refused path leaves the picker open, which would block the command, so it is
            // cancelled.
            if (picker->isVisible()) picker->Command_Click(1);
        };
    }
    static std::function<void(QWidget*)> CloseBox()
    {
        return [](QWidget* modal) { modal->close(); };
    }

    // Returns when the command is through. With confirm false the caller has queued the answers
    // itself.
    void Delete(const std::string& path, bool confirm = true)
    {
        if (confirm) m_port.Queue(ui::Answer::Ok);
        script.Add(Pick(path));
        script.Arm();
        Window().mnuFileItem_Click(DeleteProjectItem);
    }

    ui::QtProjectBrowser browser;
    std::unique_ptr<core::ScopedRegistration<core::ProjectBrowser>> registration;
    DialogScript script;
};

TEST_F(RealDialogCommandTest, DeletionRemovesAConfirmedProjectWithItsResultFolders)
{
    const fs::path p = MakeProject(Data() / "P.kor");
    Delete(p.string());
    EXPECT_FALSE(fs::exists(p));
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, "プロジェクト P.kor を削除してもいいですか？");
    // One dialog in all: the question went to the port, not to the script.
    EXPECT_EQ(script.seen, std::vector<std::string>{"プロジェクトフォルダ"});
}

TEST_F(RealDialogCommandTest, DeletionRefusesLinksFilesAndProtectedFolders)
{
    const fs::path p = MakeProject(Data() / "P.kor");
    fs::create_directory_symlink(p, Data() / "L.kor");
    WriteFile(Data() / "F.kor", "file");
    // The settings folder lies below "docs"; give that folder a project's name.
    fs::rename(m_root / "docs", m_root / "docs.kor");
    fs::create_directory_symlink(m_root / "docs.kor", m_root / "docs");
    // Swaps the front of the path, so "docs/x" becomes "docs.kor/x" below the same root. The link
    // made above keeps the old path working.
    core::SettingsFolder =
        (m_root / "docs.kor").string() + core::SettingsFolder.substr((m_root / "docs").string().size());
    struct Case {
        const char* name;
        std::string picked;
        std::function<void()> before;
    };
    // The order counts: the third case moves the data root to D.kor, and it stays there for the
    // fourth.
    const std::vector<Case> cases = {
        {"a link to a project", (Data() / "L.kor").string(), {}},
        {"a file", (Data() / "F.kor").string(), {}},
        {"the data root named like a project", (m_root / "D.kor").string(),
         [this] {
             MakeProject(m_root / "D.kor" / "x.kor");
             core::DataRoot = (m_root / "D.kor").string() + "/";
         }},
        {"a .kor folder that holds the settings folder", (m_root / "docs.kor").string(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before();
        m_port.messages.clear();
        m_port.Queue(ui::Answer::Ok);  // the question
        m_port.Queue(ui::Answer::Ok);  // the refusal
        Delete(c.picked, false);
        // The question is confirmed in these cases too; the refusal comes after it.
        ASSERT_EQ(m_port.messages.size(), 2u);
        EXPECT_EQ(m_port.messages[1].text, NotAProject);
        // Looks at the entry itself without following it, so a link counts as present only if the
        // link is still there.
        EXPECT_TRUE(fs::exists(fs::symlink_status(c.picked)));
    }
    EXPECT_EQ(ReadBytes(p / "M.ANA" / "DSN.S1"), "design\r\n");
    EXPECT_EQ(ReadBytes(Data() / "F.kor"), "file");
    EXPECT_TRUE(fs::exists(m_root / "D.kor" / "x.kor" / "M.inp"));
    EXPECT_TRUE(fs::exists(fs::path(core::SettingsFolder)));
}

TEST_F(RealDialogCommandTest, DeletionRemovesALinkInsideAProjectAndKeepsItsTarget)
{
    const fs::path p = MakeProject(Data() / "P.kor");
    WriteFile(m_root / "outside" / "precious.txt", "keep");
    fs::create_directory_symlink(m_root / "outside", p / "link");
    Delete(p.string());
    EXPECT_FALSE(fs::exists(fs::symlink_status(p)));
    // The deletion must remove the link and not go through it into the outside folder.
    EXPECT_EQ(ReadBytes(m_root / "outside" / "precious.txt"), "keep");
}

TEST_F(RealDialogCommandTest, TheCloseBoxDeletesNothingEvenWhenTheDataRootIsNamedLikeAProject)
{
    MakeProject(m_root / "D.kor" / "x.kor");
    // The data root now passes for a project by its name, so a starting folder left in
    // PickedFolder would look like one picked for deletion.
    core::DataRoot = (m_root / "D.kor").string() + "/";
    script.Add(CloseBox());
    script.Arm();
    Window().mnuFileItem_Click(DeleteProjectItem);
    EXPECT_TRUE(fs::exists(m_root / "D.kor" / "x.kor" / "M.inp"));
    EXPECT_TRUE(m_port.messages.empty());
    EXPECT_EQ(core::PickedFolder, "");
}

TEST_F(RealDialogCommandTest, BackupCopiesTheProjectAndCancellingTheTargetCopiesNothing)
{
    const fs::path p = MakeProject(Data() / "P.kor");
    const fs::path backup = m_root / "BACKUP";
    fs::create_directories(backup);

    script.Add(Pick(p.string()));
    // Closes the second picker, the one for the target.
    script.Add(CloseBox());
    script.Arm();
    Window().mnuProjectItem_Click(BackupItem);
    // Two titles: after the cancelled target the name dialog did not open.
    EXPECT_EQ(script.seen, (std::vector<std::string>{"コピー元のフォルダ", "コピー先の指定"}));
    EXPECT_EQ(core::PickedFolder, "");
    EXPECT_TRUE(fs::is_empty(backup));

    // The script is used again, so the titles of the first run are dropped before it is armed
    // anew.
    script.seen.clear();
    script.Add(Pick(p.string()));
    script.Add(Pick(backup.string()));
    script.Add([](QWidget* modal) {
        auto* dialog = dynamic_cast<ui::frmFName*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Cmd_Click(0);
    });
    script.Arm();
    m_port.Queue(ui::Answer::Ok);  // the word on where the copy went
    Window().mnuProjectItem_Click(BackupItem);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, "バックアップが終わりました。\n" + (backup / "P.kor").string());
    EXPECT_EQ(script.seen, (std::vector<std::string>{"コピー元のフォルダ", "コピー先の指定", "ファイル名の指定"}));
    EXPECT_EQ(ReadBytes(backup / "P.kor" / "M.inp"), "model\r\n");
    EXPECT_EQ(ReadBytes(backup / "P.kor" / "M.ANA" / "DSN.S1"), "design\r\n");
}

TEST_F(RealDialogCommandTest, RestoreAlwaysTargetsTheDataRoot)
{
    const fs::path from = MakeProject(m_root / "BACKUP" / "R.kor");
    // A leftover from elsewhere, which the restore must not take as its target.
    core::PickedFolder = (m_root / "elsewhere").string() + "/";
    std::string shownTarget;
    script.Add(Pick(from.string()));
    // Capturing by reference works because the handler runs the steps before it returns, while
    // shownTarget is alive. The target is read before the click that closes the dialog.
    script.Add([&shownTarget](QWidget* modal) {
        auto* dialog = dynamic_cast<ui::frmFName*>(modal);
        ASSERT_NE(dialog, nullptr);
        shownTarget = dialog->TargetPath->text().toStdString();
        dialog->Cmd_Click(0);
    });
    script.Arm();
    m_port.Queue(ui::Answer::Ok);  // the word on where the copy went
    Window().mnuProjectItem_Click(RestoreItem);
    EXPECT_EQ(shownTarget, core::DataRoot);
    EXPECT_EQ(ReadBytes(Data() / "R.kor" / "M.ANA" / "FT021"), "results\r\n");
}

}  // namespace
