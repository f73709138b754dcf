// The backup and restore name dialog on the offscreen platform: what it shows,
// the copy it makes, replacing an existing copy, and the names and targets it
// refuses.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/store_env.h"
#include "platform/ui_port.h"
#include "ui/project/frmFName.h"

using namespace korvel;
namespace fs = std::filesystem;
using core::testsupport::ReadBytes;
using core::testsupport::WriteBytes;

namespace {

// Runs the name dialog against real files: a project in the data root and a backup folder that
// starts empty. The receiving folder reaches the dialog through the global core::PickedFolder, the
// operation and the source through GetFiName_FiCaption; then Cmd_Click(0) attempts the copy and
// Cmd_Click(1) cancels. Questions, failures and the closing word go to the scripted port, whose
// answers must be queued first. Outcomes are checked on disk by folder listings and file contents,
// so the refusals can show that nothing was changed.
const std::string ReplaceQuestion =
    "既に同名のプロジェクトが存在します。既存プロジェクトを削除後、リストアを行いますか？";

// Includes hidden entries but does not descend into folders. Sorted because a directory iterator
// promises no order. The folder must exist, otherwise the iterator throws.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Makes a folder unwritable even for the superuser (immutable); false when
// the file system does not allow it.
bool MakeImmutable(const fs::path& path, bool on)
{
    // Permission bits do not stop the superuser, so they serve for ordinary users only and the
    // immutable flag is used otherwise.
    if (geteuid() != 0) {
        fs::permissions(path, fs::perms::owner_write, on ? fs::perm_options::remove : fs::perm_options::add);
        return true;
    }
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    // The present flags are read first so that setting or clearing this one bit keeps the others.
    // Either call may fail, on a file system without such flags or without the needed capability,
    // and the result is then false.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Holds a project with parts that a copy takes (m.inp, m.lst, m.ANA) and parts that it leaves out
// (.hidden, other), so both sides of the rule show in a listing.
class NameEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = env.Data() / "P.kor";
        fs::create_directories(source / "m.ANA");
        fs::create_directories(source / "other");
        WriteBytes(source / "m.inp", "model");
        WriteBytes(source / "m.lst", "listing");
        WriteBytes(source / ".hidden", "hidden");
        WriteBytes(source / "m.ANA" / "DSN.S1", "steel design");
        WriteBytes(source / "other" / "o.txt", "o");
        backup = env.root / "BACKUP";
        fs::create_directories(backup);
    }

    // The receiving folder travels in a global, which would otherwise carry over into the next
    // test.
    void TearDown() override { core::PickedFolder.clear(); }

    // Takes both folders without a final "/" and adds it. PickedFolder is filled before the dialog
    // is built. The operation word returns in the closing message: "リストア" gives "リストアが終わりました。".
    std::unique_ptr<ui::frmFName> Open(const std::string& operation, const fs::path& from, const fs::path& to)
    {
        core::PickedFolder = to.string() + "/";
        auto dialog = std::make_unique<ui::frmFName>();
        dialog->GetFiName_FiCaption(operation, from.string() + "/");
        dialog->show();
        return dialog;
    }

    void ExpectCopyOf(const fs::path& copy)
    {
        // The listing must match exactly, so a copied .hidden or other would fail here as surely
        // as a missing file.
        EXPECT_EQ(Names(copy), (std::vector<std::string>{"m.ANA", "m.inp", "m.lst"}));
        EXPECT_EQ(ReadBytes(copy / "m.inp"), "model");
        EXPECT_EQ(ReadBytes(copy / "m.ANA" / "DSN.S1"), "steel design");
    }

    core::testsupport::StoreEnvironment env;
    ui::ScriptedUiPort port;
    fs::path source, backup;
};

TEST_F(NameEntryTest, ShowsBothPathsAndTheNameThenCopiesPlainFilesAndResultFolders)
{
    auto dialog = Open("バックアップ", source, backup);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "ファイル名の指定");
    EXPECT_EQ(dialog->SourcePath->text().toStdString(), source.string() + "/");
    EXPECT_EQ(dialog->TargetPath->text().toStdString(), backup.string() + "/");
    // The ending is cut off for display, P.kor to P, and the same name is offered for the copy.
    EXPECT_EQ(dialog->NamFi->text().toStdString(), "P");
    EXPECT_EQ(dialog->PjText->text().toStdString(), "P");
    // The closing message needs an answer although it asks nothing.
    port.Queue(ui::Answer::Ok);
    QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    // The completed copy says where it went.
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "バックアップが終わりました。\n" + (backup / "P.kor").string());
    EXPECT_EQ(port.messages[0].icon, ui::Icon::Information);
    ExpectCopyOf(backup / "P.kor");
}

TEST_F(NameEntryTest, AChangedNameMakesThatCopyAndAnEmptyNameCopiesNothing)
{
    auto dialog = Open("バックアップ", source, backup);
    // Typed without an ending; the dialog adds .kor, so the copy is Q.kor.
    dialog->PjText->setText("Q");
    port.Queue(ui::Answer::Ok);
    dialog->Cmd_Click(0);
    ExpectCopyOf(backup / "Q.kor");
    EXPECT_FALSE(fs::exists(backup / "P.kor"));
    // The source must survive: this is a copy, not a move.
    EXPECT_EQ(ReadBytes(source / "m.inp"), "model");

    auto empty = Open("バックアップ", source, backup);
    // An empty name closes the dialog like a cancel. No answer is queued because no message is
    // expected.
    empty->PjText->setText("");
    empty->Cmd_Click(0);
    EXPECT_FALSE(empty->isVisible());
    // Q.kor is left from the first copy; nothing has joined it.
    EXPECT_EQ(Names(backup), std::vector<std::string>{"Q.kor"});

    auto cancelled = Open("バックアップ", source, backup);
    cancelled->Cmd_Click(1);
    EXPECT_FALSE(cancelled->isVisible());
    EXPECT_EQ(Names(backup), std::vector<std::string>{"Q.kor"});
}

TEST_F(NameEntryTest, ReplacingAnExistingProjectAsksFirstAndKeepsItsOtherFolders)
{
    // The same folder as source, which here plays the old project to be replaced.
    const fs::path target = env.Data() / "P.kor";
    const fs::path from = backup / "P.kor";
    fs::create_directories(from);
    fs::copy(source, from, fs::copy_options::recursive);
    WriteBytes(from / "m.inp", "restored model");
    // The backup gets n.ANA in place of m.ANA, so afterwards an old result folder can be told from
    // a restored one.
    fs::remove_all(from / "m.ANA");
    fs::create_directories(from / "n.ANA");
    WriteBytes(from / "n.ANA" / "DSN.RC1", "new design");
    // The old project holds a stale result folder and a file the backup lacks.
    WriteBytes(target / "stale.inp", "stale");

    auto dialog = Open("リストア", from, env.Data());
    port.Queue(ui::Answer::Cancel);
    dialog->Cmd_Click(0);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, ReplaceQuestion);
    EXPECT_EQ(port.messages[0].title, "ファイル名の指定");
    EXPECT_EQ(port.messages[0].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(port.messages[0].icon, ui::Icon::None);
    EXPECT_TRUE(dialog->isVisible());
    // Nothing may be deleted before the question is confirmed.
    EXPECT_EQ(ReadBytes(target / "m.inp"), "model");
    EXPECT_TRUE(fs::exists(target / "stale.inp"));

    // Two answers: one for the replacement question, one for the closing message.
    port.Queue(ui::Answer::Ok, 2);
    dialog->Cmd_Click(0);
    EXPECT_FALSE(dialog->isVisible());
    // The earlier question is still in the list, so the closing message is looked up at its end.
    EXPECT_EQ(port.messages.back().text, "リストアが終わりました。\n" + target.string());
    EXPECT_EQ(ReadBytes(target / "m.inp"), "restored model");
    EXPECT_FALSE(fs::exists(target / "stale.inp"));
    EXPECT_FALSE(fs::exists(target / "m.ANA"));  // the old result folder goes
    EXPECT_EQ(ReadBytes(target / "n.ANA" / "DSN.RC1"), "new design");
    EXPECT_EQ(ReadBytes(target / "other" / "o.txt"), "o");  // other folders stay
    // Copies leave hidden files out, as ExpectCopyOf checks, so this one must be the old project's
    // own, spared by the deletion.
    EXPECT_TRUE(fs::exists(target / ".hidden"));
}

TEST_F(NameEntryTest, RefusedTargetsAndNamesChangeNothing)
{
    // Typing "F" leads to F.kor, which this plain file already occupies.
    WriteBytes(backup / "F.kor", "a file");
    struct Case {
        const char* name;
        fs::path from;
        fs::path to;
        std::string typed;
    };
    const Case cases[] = {
        {"a restore onto its own source", source, env.Data(), "P"},
        {"a name leading up", source, backup, "../x"},
        {"a name with a separator", source, backup, "a/b"},
        {"a name with a reserved character", source, backup, "a:b"},
        {"a name the path files would give back as another", source, backup, "工区〜1"},
        {"a file of the target's name", source, backup, "F"},
        {"a receiving folder that is gone", source, backup / "gone", "P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.messages.clear();
        const std::vector<std::string> before = Names(backup);
        // The name "../x" would land beside the backup folder, not in it, so the level above is
        // compared too.
        const std::vector<std::string> rootBefore = Names(env.root);
        auto dialog = Open("リストア", c.from, c.to);
        dialog->PjText->setText(QString::fromStdString(c.typed));
        port.Queue(ui::Answer::Ok);
        dialog->Cmd_Click(0);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].title, "ファイル名の指定");
        EXPECT_TRUE(dialog->isVisible());
        // Also shows that the receiving folder "gone" was not created on the way.
        EXPECT_EQ(Names(backup), before);
        EXPECT_EQ(Names(env.root), rootBefore);
        // In the first case source and target are one folder: a replacement would delete the very
        // files it is to copy.
        EXPECT_EQ(Names(source), (std::vector<std::string>{".hidden", "m.ANA", "m.inp", "m.lst", "other"}));
        EXPECT_EQ(ReadBytes(backup / "F.kor"), "a file");
    }
}

TEST_F(NameEntryTest, AReadOnlyTargetGivesAMessageNamingTheFileAndKeepsTheDialogOpen)
{
    const fs::path target = backup / "P.kor";
    fs::create_directories(target);
    WriteBytes(target / "m.inp", "old");
    // Done before the dialog opens, so the replacement itself meets the failure. Where the folder
    // cannot be locked the test would prove nothing and is skipped.
    if (!MakeImmutable(target, true)) GTEST_SKIP() << "the file system cannot hold a read-only folder";
    auto dialog = Open("バックアップ", source, backup);
    port.Queue(ui::Answer::Ok);  // replace
    port.Queue(ui::Answer::Ok);  // the failure
    dialog->Cmd_Click(0);
    // Unlocked before the first ASSERT: a failing one returns at once, and the temporary tree
    // could then not be removed.
    MakeImmutable(target, false);
    ASSERT_EQ(port.messages.size(), 2u);
    // Looks for the file's name alone, so the rest of the wording may change.
    EXPECT_NE(port.messages[1].text.find("m.inp"), std::string::npos) << port.messages[1].text;
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ReadBytes(target / "m.inp"), "old");
}

TEST_F(NameEntryTest, LooksRight)
{
    auto dialog = Open("バックアップ", source, backup);
    // Positions hold only after the pending layout events have run.
    QApplication::processEvents();
    if (const char* out = std::getenv("KORVEL_NAME_ENTRY_PNG")) dialog->grab().save(out);
    // Kept on screen for a look on a real display.
    if (const char* ms = std::getenv("KORVEL_SHOW_MS")) QTest::qWait(std::atoi(ms));
    EXPECT_LT(dialog->OkButton->x(), dialog->CancelButton->x());
    EXPECT_LT(dialog->SourcePath->x(), dialog->NamFi->x());
    EXPECT_EQ(dialog->OkButton->text().toStdString(), "OK");
    // Enter in the name box must not start a copy by pressing a default button.
    EXPECT_FALSE(dialog->OkButton->isDefault());
}

}  // namespace
