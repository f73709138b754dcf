// The exit command: every outcome of closing the input forms, and the
// clean-up that ends the program.
#include "main_window_fixture.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// An input form whose CloseForm answers as told.
class FakeForm : public core::InputForm {
public:
    FakeForm(std::string name, bool closes) : m_name(std::move(name)), m_closes(closes) {}
    std::string Name() const override { return m_name; }
    // Counts the request even when it is refused, so a test can tell a form that was asked from
    // one that was passed over.
    bool CloseForm() override
    {
        ++closeCalls;
        return m_closes;
    }
    bool HoldsUnsavedValues() override { return false; }
    std::string Tag() const override { return m_tag; }
    void SetTag(const std::string& tag) override { m_tag = tag; }
    core::InputEditCommands* EditCommands() override { return nullptr; }
    int closeCalls = 0;

private:
    std::string m_name;
    bool m_closes;
    std::string m_tag;
};

// A project browser that names nothing.
class BrowserNamingNothing : public core::ProjectBrowser {
public:
    // Behaves like a naming that was given up: it notes the mode, leaves the model file name empty
    // and returns false.
    bool SelectProject(core::ProjectBrowserMode mode) override
    {
        ++calls;
        lastMode = mode;
        core::ModelFile.clear();
        return false;
    }
    bool GetDName(const std::string&) override { return false; }
    void frmFName(const std::string&, const std::string&) override {}
    int calls = 0;
    core::ProjectBrowserMode lastMode = core::ProjectBrowserMode::OpenModel;
};

// The index that mnuFileItem_Click takes for the exit command.
constexpr int ExitIndex = 17;
const char* const SaveQuestion = "入力中のモデルを保存してよろしいですか？";

}  // namespace

class ExitTest : public MainWindowTest {
protected:
    // Leaves a shown window, a model marked as changed and files in both work folders, so a test
    // can see whether the exit asked and whether it cleaned up. It returns void because
    // ASSERT_TRUE needs that.
    void StartWithChangedModel()
    {
        ASSERT_TRUE(StartWindow());
        Window().show();
        // This value marks the model as unsaved; without it the exit asks nothing, as the test of
        // the unchanged model shows.
        core::InputSaved = -1;
        WriteFile(Settings() / "WK" / "NODE", "1,0,0,1,1,1\r\n");
        WriteFile(Settings() / "WK" / "AllPrnSet.txt", "x");
        WriteFile(Settings() / "AN" / "FT021", "0\r\n");
    }
    // Looks at one file in each of the two folders, so emptying either of them is noticed.
    bool WorkFilesKept() const
    {
        return fs::exists(Settings() / "WK" / "NODE") && fs::exists(Settings() / "AN" / "FT021");
    }
};

// No discards the changes and carries on with the exit, so the window closes and both folders are
// emptied.
TEST_F(ExitTest, NoEndsTheProgramWithEmptyWorkFolders)
{
    StartWithChangedModel();
    m_port.Queue(ui::Answer::No);
    Window().mnuFileItem_Click(ExitIndex);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, SaveQuestion);
    EXPECT_EQ(m_port.messages[0].buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(m_programEnds, 1);
    EXPECT_TRUE(Window().AllowClose);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_TRUE(FolderIsEmpty(Settings() / "WK"));
    EXPECT_TRUE(FolderIsEmpty(Settings() / "AN"));
}

TEST_F(ExitTest, UnchangedModelEndsTheProgramWithoutAQuestion)
{
    ASSERT_TRUE(StartWindow());
    Window().show();
    Window().mnuFileItem_Click(ExitIndex);
    EXPECT_TRUE(m_port.messages.empty());
    EXPECT_EQ(m_programEnds, 1);
    EXPECT_TRUE(FolderIsEmpty(Settings() / "WK"));
}

// Cancel must stop the exit before the clean-up, or the input still being worked on would be lost.
TEST_F(ExitTest, CancelKeepsTheProgramOpenAndDeletesNothing)
{
    StartWithChangedModel();
    m_port.Queue(ui::Answer::Cancel);
    Window().mnuFileItem_Click(ExitIndex);
    EXPECT_EQ(m_programEnds, 0);
    EXPECT_FALSE(Window().AllowClose);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(WorkFilesKept());
    EXPECT_TRUE(fs::exists(Settings() / "WK" / "AllPrnSet.txt"));
}

TEST_F(ExitTest, AFormThatRefusesToCloseKeepsTheProgramOpen)
{
    StartWithChangedModel();
    FakeForm form("InpNODE", false);
    // Declared after the form, so it is destroyed first and never outlives the form it points to.
    core::InputFormRegistration registration(&form);
    Window().mnuFileItem_Click(ExitIndex);
    EXPECT_EQ(form.closeCalls, 1);
    EXPECT_TRUE(m_port.messages.empty());  // no question after a refusal
    EXPECT_EQ(m_programEnds, 0);
    EXPECT_FALSE(Window().AllowClose);
    EXPECT_TRUE(WorkFilesKept());
}

// Yes on a model without a name has to ask for one first. As none is given, nothing can be saved
// and the exit stops as after Cancel.
TEST_F(ExitTest, YesOnAnUnnamedModelWhoseNamingNamesNothingKeepsTheProgramOpen)
{
    StartWithChangedModel();
    BrowserNamingNothing browser;
    core::ScopedRegistration<core::ProjectBrowser> registration(core::RegisterProjectBrowser, &browser);
    m_port.Queue(ui::Answer::Yes);
    Window().mnuFileItem_Click(ExitIndex);
    EXPECT_EQ(browser.calls, 1);
    // The mode shows that the browser was opened to name and save the model, not to open another
    // one, which is the fake's initial value.
    EXPECT_EQ(browser.lastMode, core::ProjectBrowserMode::NameAndSave);
    EXPECT_EQ(m_programEnds, 0);
    EXPECT_FALSE(Window().AllowClose);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(WorkFilesKept());
}

TEST_F(ExitTest, TheCloseBoxStaysRefusedAfterACancelledExit)
{
    StartWithChangedModel();
    m_port.Queue(ui::Answer::Cancel);
    Window().mnuFileItem_Click(ExitIndex);
    // A cancelled exit leaves AllowClose false, so closing the window directly is still refused.
    EXPECT_FALSE(Window().close());
    EXPECT_TRUE(Window().isVisible());
}

// The panel is checked to be open before the exit, so its absence afterwards is the work of the
// exit command.
TEST_F(ExitTest, ExitClosesTheInputItemPanelFirst)
{
    ASSERT_TRUE(StartWindow());
    Window().show();
    Window().mnuFileItem_Click(1);  // new model: the panel opens
    ASSERT_NE(Window().InputMenu(), nullptr);
    Window().mnuFileItem_Click(ExitIndex);
    EXPECT_EQ(Window().InputMenu(), nullptr);
    EXPECT_EQ(m_programEnds, 1);
}
