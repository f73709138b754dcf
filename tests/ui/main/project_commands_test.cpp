// The project commands of the main window: backup, restore and delete
// project, with the folder picker and the name dialog faked.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "command_fakes.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/result_arrays.h"
#include "ui/main/menu_state.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// The first number is an index of mnuFileItem_Click, the other two are indexes of
// mnuProjectItem_Click.
constexpr int DeleteProjectItem = 9;
constexpr int BackupItem = 1;
constexpr int RestoreItem = 2;

const std::string NotAProject = "プロジェクトフォルダを指定してください";
// Only the start of the message: the failing file follows it, so the test matches this text at
// position 0 and looks for the file name separately.
const std::string NotDeleted = "プロジェクトフォルダを削除できませんでした\n";

// Makes a file undeletable: immutable for the superuser, a read-only folder
// for anyone else. False when the file system does not allow it.
bool MakeUndeletable(const fs::path& file, bool on)
{
    // Removing a file takes write permission on its folder, not on the file, hence parent_path().
    // Permission bits do not hold back the superuser, so a run as root needs the immutable flag
    // instead.
    if (geteuid() != 0) {
        fs::permissions(file.parent_path(), fs::perms::owner_write,
                        on ? fs::perm_options::remove : fs::perm_options::add);
        return true;
    }
    // Read-only is enough for the flag calls, and it is needed for the call that clears the flag:
    // an immutable file cannot be opened for writing.
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    // The set call replaces the whole flag word, so the present flags are read first and only the
    // immutable bit is changed.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    // False when the file cannot be opened or either flag call fails; the caller then skips its
    // test.
    return done;
}

}  // namespace

// Each test loads the fakes before the click, because the command runs through its pickers and
// questions inside that call: pickerAnswers holds the folders to return, in order, with an empty
// string for a cancel, and m_port.Queue holds the button pressed. What was shown is read
// afterwards from browser.pickers, browser.nameDialogs and m_port.messages; these keep growing
// over several clicks until a test clears them.
class ProjectCommandTest : public CommandFixture {
protected:
    void SetUp() override
    {
        // The base goes first, as m_root is used right after it. DataRoot ends in a slash, as
        // ProjectFolder does in the tests, so a name can be appended directly: "b.kor/" and
        // "M.inp" give "b.kor/M.inp".
        CommandFixture::SetUp();
        core::DataRoot = (m_root / "data").string() + "/";
        fs::create_directories(DataRootPath());
    }

    // Builds a model file plus a result folder with a file in it, so that a deletion has to go
    // down a level. The name is used as given, and its ending decides whether the commands take
    // the folder for a project.
    fs::path MakeProject(const std::string& name)
    {
        const fs::path p = DataRootPath() / name;
        WriteFile(p / "M.inp", "model\r\n");
        WriteFile(p / "M.ANA" / "FT021", "results\r\n");
        return p;
    }
};

TEST_F(ProjectCommandTest, BackupPicksTheSourceFromTheDataRootThenATargetThenNamesTheCopy)
{
    // Neither folder is created: the test follows only the paths, which must reach the name dialog
    // unchanged, trailing slash included.
    browser.pickerAnswers = {DataRootPath().string() + "/a.kor/", "/backup/"};
    Window().mnuProjectItem_Click(BackupItem);
    ASSERT_EQ(browser.pickers.size(), 2u);
    EXPECT_EQ(browser.pickers[0].caption, "コピー元のフォルダ");
    EXPECT_EQ(browser.pickers[0].startFolder, core::DataRoot);
    EXPECT_EQ(browser.pickers[1].caption, "コピー先の指定");
    EXPECT_EQ(browser.pickers[1].startFolder, "");
    ASSERT_EQ(browser.nameDialogs.size(), 1u);
    EXPECT_EQ(browser.nameDialogs[0].operation, "バックアップ");
    EXPECT_EQ(browser.nameDialogs[0].source, DataRootPath().string() + "/a.kor/");
    EXPECT_EQ(browser.nameDialogs[0].target, "/backup/");
    // The second picker's answer has replaced the first, so the source is known only from what was
    // passed to the dialog.
    EXPECT_EQ(core::PickedFolder, "/backup/");
}

TEST_F(ProjectCommandTest, BackupCancelledAtEitherPickerCopiesNothing)
{
    browser.pickerAnswers = {""};
    Window().mnuProjectItem_Click(BackupItem);
    EXPECT_EQ(browser.pickers.size(), 1u);
    EXPECT_TRUE(browser.nameDialogs.empty());

    // The picker list still holds the entry of the first cancel; without clearing it the count
    // below would be 3, not 2.
    browser.pickers.clear();
    browser.pickerAnswers = {"/src.kor/", ""};
    Window().mnuProjectItem_Click(BackupItem);
    EXPECT_EQ(browser.pickers.size(), 2u);
    EXPECT_TRUE(browser.nameDialogs.empty());
    // The cancelled target picker leaves an empty string here, not the source "/src.kor/" chosen
    // just before.
    EXPECT_EQ(core::PickedFolder, "");
    EXPECT_TRUE(m_port.messages.empty());
}

TEST_F(ProjectCommandTest, RestoreStartsThePickerEmptyAndAlwaysTargetsTheDataRoot)
{
    // A folder left from an earlier command, so that a picker starting from it would show up in
    // the startFolder check below.
    core::PickedFolder = "/somewhere/";
    browser.pickerAnswers = {"/backup/old.kor/"};
    Window().mnuProjectItem_Click(RestoreItem);
    ASSERT_EQ(browser.pickers.size(), 1u);
    EXPECT_EQ(browser.pickers[0].caption, "コピー元のフォルダ");
    EXPECT_EQ(browser.pickers[0].startFolder, "");
    ASSERT_EQ(browser.nameDialogs.size(), 1u);
    EXPECT_EQ(browser.nameDialogs[0].operation, "リストア");
    EXPECT_EQ(browser.nameDialogs[0].source, "/backup/old.kor/");
    // No second picker was opened, so the target can only come from the program itself.
    EXPECT_EQ(browser.nameDialogs[0].target, core::DataRoot);

    browser.nameDialogs.clear();
    browser.pickerAnswers = {""};
    Window().mnuProjectItem_Click(RestoreItem);
    EXPECT_TRUE(browser.nameDialogs.empty());
}

TEST_F(ProjectCommandTest, DeleteProjectRemovesProjectFoldersWithTheirResultFolders)
{
    // Three names for the ending rule: "a.KOR" is taken despite its capitals, "b.kor" is also the
    // open model's project, and "c" has no ending and is refused.
    const fs::path a = MakeProject("a.KOR");
    const fs::path b = MakeProject("b.kor");
    const fs::path c = MakeProject("c");
    core::ProjectFolder = "b.kor/";
    core::ModelFile = "M.inp";

    browser.pickerAnswers = {a.string() + "/"};
    Window().mnuFileItem_Click(DeleteProjectItem);
    ASSERT_EQ(browser.pickers.size(), 1u);
    EXPECT_EQ(browser.pickers[0].caption, "プロジェクトフォルダ");
    EXPECT_EQ(browser.pickers[0].startFolder, core::DataRoot);
    EXPECT_FALSE(fs::exists(a));

    // The open model's project: asked first, naming the model.
    browser.pickerAnswers = {b.string()};
    // The path has no trailing slash this time, yet it must still be recognised as ProjectFolder
    // "b.kor/".
    m_port.Queue(ui::Answer::No);
    Window().mnuFileItem_Click(DeleteProjectItem);
    EXPECT_TRUE(fs::exists(b / "M.inp"));
    // Nothing was cleared since the first deletion, so a count of one also proves that deleting
    // a.KOR, which is not the open project, showed no message.
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text,
              "開いているモデル b.kor/M.inp のプロジェクトです。\nプロジェクトフォルダを削除してよろしいですか？");
    EXPECT_EQ(m_port.messages[0].buttons, ui::Buttons::YesNo);
    // The second button is いいえ, so a plain Enter keeps the project.
    EXPECT_EQ(m_port.messages[0].defaultButton, 2);
    EXPECT_EQ(core::ProjectFolder, "b.kor/");
    EXPECT_EQ(core::ModelFile, "M.inp");
    m_port.messages.clear();

    m_port.Queue(ui::Answer::Ok);
    browser.pickerAnswers = {c.string() + "/"};
    Window().mnuFileItem_Click(DeleteProjectItem);
    // The file deepest in the folder is checked: the refusal has to come before anything is
    // removed.
    EXPECT_TRUE(fs::exists(c / "M.ANA" / "FT021"));
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, NotAProject);
    EXPECT_EQ(m_port.messages[0].title, "");
    EXPECT_EQ(m_port.messages[0].buttons, ui::Buttons::Ok);

    m_port.messages.clear();
    browser.pickerAnswers = {""};
    Window().mnuFileItem_Click(DeleteProjectItem);
    EXPECT_TRUE(m_port.messages.empty());
}

TEST_F(ProjectCommandTest, AfterTheOpenProjectIsDeletedTheModelStaysOpenWithoutAName)
{
    const fs::path p = MakeProject("open.kor");
    core::ProjectFolder = "open.kor/";
    core::ModelFile = "M.inp";
    // Marks an edit not saved yet. It must still be -1 after the deletion, since the model file is
    // gone and the work folder holds the typed data.
    core::InputSaved = -1;
    WriteFile(Settings() / "WK" / "CONT", "1,1,0,0\r\n");
    browser.pickerAnswers = {p.string() + "/"};
    m_port.Queue(ui::Answer::Yes);
    Window().mnuFileItem_Click(DeleteProjectItem);
    ASSERT_FALSE(fs::exists(p));
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_NE(m_port.messages[0].text.find("open.kor/M.inp"), std::string::npos);
    // The typed data stay; the next save asks for a name instead of failing.
    EXPECT_EQ(core::ProjectFolder, "");
    EXPECT_EQ(core::ModelFile, "");
    EXPECT_EQ(core::InputSaved, -1);
    EXPECT_TRUE(fs::exists(Settings() / "WK" / "CONT"));
    EXPECT_NE(Window().windowTitle().toStdString().find("<< NewData >>"), std::string::npos);
}

TEST_F(ProjectCommandTest, AfterTheOpenProjectIsDeletedTheProgramHoldsNoAnalysis)
{
    const fs::path p = MakeProject("open.kor");
    core::ProjectFolder = "open.kor/";
    core::ModelFile = "M.inp";
    // An analysed model: its listing, its results in the analysis work
    // folder and in memory, the menus of the analysis.
    WriteFile(p / "M.out", "listing\r\n");
    // CurrentModel is shared by the whole process, so it is copied here and put back at the end of
    // the test.
    const core::AnalysisModelRec model = core::CurrentModel;
    core::CurrentModel.NodeCount = 1;
    core::CurrentModel.ElementCount = 1;
    core::CurrentModel.LoadCaseCount = 1;
    // Records are counted from 1 and entry 0 stays unused, so one node takes two entries; the
    // elements are laid out the same way.
    core::CurrentModel.Nodes.assign(2, core::NodeRec{});
    core::CurrentModel.Nodes[1].Node = 1;
    core::CurrentModel.Elements.assign(2, core::ElementRec{});
    core::CurrentModel.Elements[1].Elem = 1;
    for (const char* name : {"DSNS", "DSNRC", "DSNW", "SIG_RC"}) WriteFile(fs::path(core::AnalysisWorkFolder) / name, "x\r\n");
    WriteFile(fs::path(core::AnalysisWorkFolder) / "FT021", "0.5,0.25,0.125\r\n");
    WriteFile(fs::path(core::AnalysisWorkFolder) / "FT031", "1,2,3,4,5,6,7\r\n");
    // Reading the results before the deletion proves that the small files are well formed and
    // match the model. Without this, the null results at the end could come from bad test data.
    const core::ResultDrawingData before = core::LoadResultDrawingData(core::CurrentModel, core::AnalysisWorkFolder);
    ASSERT_TRUE(before.DisplacementsRead);
    ASSERT_TRUE(before.StressesRead);
    ASSERT_NE(before.DisplacementOf(1, 1), nullptr);
    Window().ChangeMenus([](ui::MenuState& s) { ui::ApplyAnalysisFinished(s, {true, true, true, true}); });
    ASSERT_TRUE(Window().Menus().Visible("mnuDesign"));

    browser.pickerAnswers = {p.string() + "/"};
    m_port.Queue(ui::Answer::Yes);
    Window().mnuFileItem_Click(DeleteProjectItem);
    ASSERT_FALSE(fs::exists(p));

    // The result, design and view menus of a model never analysed, as the
    // panel shows them for a new model.
    ui::MenuState never;
    ui::ApplyStartup(never);
    ui::PanelLoadFacts facts;
    facts.modelPresent = true;
    // The expected state is built with the program's own menu functions on a separate MenuState,
    // not written out as a list, so it follows later changes of those rules. The order counts, as
    // each call works on the state left by the one before.
    ui::ApplyPanelLoad(never, facts);
    ui::ApplyPanelUnload(never);
    ui::ApplyPanelLoad(never, facts);
    int compared = 0;
    for (const auto& [key, state] : never.All()) {
        // Menus outside these groups are left out of the comparison.
        if (!key.starts_with("mnuAnalysisStatic") && !key.starts_with("mnuDesign") && !key.starts_with("mnuView") &&
            key != "mnuWindow")
            continue;
        EXPECT_EQ(Window().Menus().Visible(key), state.visible) << key;
        EXPECT_EQ(Window().Menus().Enabled(key), state.enabled) << key;
        ++compared;
    }
    // Guards the loop: if the keys were renamed and the filter matched few or none, the test would
    // otherwise pass without comparing anything.
    EXPECT_GT(compared, 15);
    EXPECT_FALSE(Window().Menus().Visible("mnuDesign"));
    EXPECT_FALSE(Window().Menus().Visible("mnuView"));
    EXPECT_FALSE(Window().Menus().Enabled("mnuAnalysisStatic(2)"));
    // No result is left to list, draw or design from.
    for (const char* name : {"FT021", "FT031", "DSNS", "DSNRC", "DSNW", "SIG_RC"})
        EXPECT_FALSE(fs::exists(fs::path(core::AnalysisWorkFolder) / name)) << name;
    // The same lookups as before the deletion, now expected to find nothing for node 1 and element
    // 1 in load case 1.
    const core::ResultDrawingData after = core::LoadResultDrawingData(core::CurrentModel, core::AnalysisWorkFolder);
    EXPECT_EQ(after.DisplacementOf(1, 1), nullptr);
    EXPECT_EQ(after.StressOf(1, 1), nullptr);
    EXPECT_EQ(m_port.messages.size(), 1u);
    core::CurrentModel = model;
}

TEST_F(ProjectCommandTest, DeletingAnotherProjectLeavesTheOpenModelsAnalysis)
{
    const fs::path other = MakeProject("other.kor");
    MakeProject("open.kor");
    core::ProjectFolder = "open.kor/";
    core::ModelFile = "M.inp";
    // A result and the finished-analysis menus of the open model; both must outlast the deletion
    // of the other project.
    WriteFile(fs::path(core::AnalysisWorkFolder) / "FT031", "1,2,3,4,5,6,7\r\n");
    Window().ChangeMenus([](ui::MenuState& s) { ui::ApplyAnalysisFinished(s, {true, false, false, true}); });
    browser.pickerAnswers = {other.string() + "/"};
    Window().mnuFileItem_Click(DeleteProjectItem);
    ASSERT_FALSE(fs::exists(other));
    EXPECT_TRUE(fs::exists(fs::path(core::AnalysisWorkFolder) / "FT031"));
    EXPECT_TRUE(Window().Menus().Visible("mnuDesign"));
    EXPECT_TRUE(Window().Menus().Enabled("mnuAnalysisStatic(2)"));
    // No answer was queued: a project that is not the open one goes without a question.
    EXPECT_TRUE(m_port.messages.empty());
}

TEST_F(ProjectCommandTest, DeleteProjectRemovesALinkWithoutFollowingIt)
{
    const fs::path p = MakeProject("linked.kor");
    WriteFile(m_root / "outside" / "precious.txt", "keep");
    // The link sits inside the project and points to a folder beside the data root. A deletion
    // that followed it would take precious.txt along.
    fs::create_directory_symlink(m_root / "outside", p / "link");
    browser.pickerAnswers = {p.string()};
    Window().mnuFileItem_Click(DeleteProjectItem);
    // symlink_status looks at the name itself and does not follow a link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(p)));
    EXPECT_EQ(ReadBytes(m_root / "outside" / "precious.txt"), "keep");
}

TEST_F(ProjectCommandTest, AFileThatCannotBeDeletedStopsTheDeletionWithTheMessage)
{
    const fs::path p = MakeProject("stuck.kor");
    // The file lies one level down, so the failure arises while the contents are being removed,
    // not at the project folder itself.
    const fs::path stuck = p / "M.ANA" / "FT021";
    if (!MakeUndeletable(stuck, true)) GTEST_SKIP() << "the file system cannot hold an undeletable file";
    m_port.Queue(ui::Answer::Ok);
    browser.pickerAnswers = {p.string()};
    Window().mnuFileItem_Click(DeleteProjectItem);
    // Undone before the checks, because a failed ASSERT leaves the test at once and the file would
    // stay undeletable for the clean-up of the test folder.
    MakeUndeletable(stuck, false);
    EXPECT_TRUE(fs::exists(stuck));
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text.rfind(NotDeleted, 0), 0u) << m_port.messages[0].text;
    EXPECT_NE(m_port.messages[0].text.find("FT021"), std::string::npos) << m_port.messages[0].text;
}

TEST_F(ProjectCommandTest, TheDataRootItselfIsNeverDeleted)
{
    // The root gets a project's ending on purpose: the name alone would let it pass, so only a
    // comparison with the data root can refuse it.
    core::DataRoot = (m_root / "root.kor").string() + "/";
    MakeProject("x.kor");
    m_port.Queue(ui::Answer::Ok);
    // Picked exactly as stored, with the trailing slash. The refusal uses the same text as for a
    // folder that is no project.
    browser.pickerAnswers = {core::DataRoot};
    Window().mnuFileItem_Click(DeleteProjectItem);
    EXPECT_TRUE(fs::exists(DataRootPath() / "x.kor" / "M.inp"));
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, NotAProject);
}
