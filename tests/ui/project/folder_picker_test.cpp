// The folder picker on the offscreen platform: the two trees, clicks, the
// tests of OK in its three modes, cancelling and the path box.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/store_env.h"
#include "platform/ui_port.h"
#include "ui/project/GetDName.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace folder_picker_test {

using namespace korvel;
namespace fs = std::filesystem;

namespace {

// Drives the folder picker without a modal loop: a test opens it on a temporary tree, clicks nodes
// or types a path, and then reads the outcome. The global core::PickedFolder carries the starting
// folder in and the chosen folder out; while the picker stays open the tests expect the starting
// value to be left there. Questions and refusals go to the scripted port, so an answer has to be
// queued before the OK that needs it. The edge cases run from one table on a single fixture, and
// the loop resets the shared globals and the port's records between them.
const std::string NotAProjectFolder = "プロジェクト .kor フォルダを指定して下さい！！！";

// Lists direct children in tree order, so comparing the result checks sorting as well as content.
// The node must not be null.
std::vector<std::string> ChildTexts(const QTreeWidgetItem* node)
{
    std::vector<std::string> texts;
    for (int i = 0; i < node->childCount(); ++i) texts.push_back(node->child(i)->text(0).toStdString());
    return texts;
}

// Finds a direct child by its exact, case-sensitive text. A null node gives null, so a failed
// lookup can be passed on. A child that has not been listed yet is not found.
QTreeWidgetItem* Child(QTreeWidgetItem* node, const std::string& text)
{
    for (int i = 0; node != nullptr && i < node->childCount(); ++i) {
        if (node->child(i)->text(0).toStdString() == text) return node->child(i);
    }
    return nullptr;
}

// The node of a path below the node of "/" (or of the data root), listing
// the folders on the way as clicks would.
class PickerTest : public ::testing::Test {
public:
    // Makes two project folders, a folder whose children are all hidden and a hidden folder in the
    // data root, and a backup folder that the cases treat as lying outside it.
    void SetUp() override
    {
        // The final "/" matters: node folders and picked folders end in one, and expected results
        // are built by plain concatenation, as in data + "P.kor/".
        data = env.Data().string() + "/";
        core::DataRoot = data;
        // Relative to the data root and with a final "/"; this is what makes P.kor the preselected
        // node.
        core::ProjectFolder = "P.kor/";
        fs::create_directories(env.Data() / "P.kor" / "m.ANA");
        fs::create_directories(env.Data() / "Q.kor");
        fs::create_directories(env.Data() / "hid" / ".a");
        fs::create_directories(env.Data() / "hid" / ".b");
        fs::create_directories(env.Data() / ".secret");
        backup = env.root / "BACKUP";
        fs::create_directories(backup / "P.kor");
        // Differs from P.kor in case alone, so the cases that use it need a case-sensitive file
        // system.
        fs::create_directories(backup / "P.KOR");
    }

    // The global outlives the fixture; left filled, it would hand this test's path to the next
    // one.
    void TearDown() override { core::PickedFolder.clear(); }

    // A shown picker with the starting folder and caption.
    std::unique_ptr<ui::GetDName> Open(const std::string& start, const std::string& caption)
    {
        // The starting folder decides the tree: the data root gives a tree of its own folders,
        // while an empty text or a folder elsewhere gives the tree that begins at "/".
        core::PickedFolder = start;
        auto picker = std::make_unique<ui::GetDName>();
        // The caption selects what OK tests as well as the title. "プロジェクトフォルダ" asks whether to
        // delete, "コピー元のフォルダ" demands a .kor folder, and "コピー先の指定" takes an existing folder of
        // another name too.
        picker->GetDirName_FormCaption(caption);
        picker->show();
        return picker;
    }

    // Clicks the nodes of a path from the root node, one level at a time.
    QTreeWidgetItem* ClickPath(ui::GetDName& picker, const std::vector<std::string>& names)
    {
        QTreeWidgetItem* node = picker.TreeView->topLevelItem(0);
        // A click lists the node's folders, so the parent has to be clicked before a child can be
        // looked up. With no names the root alone is clicked and returned; a missing name ends the
        // walk with null.
        picker.TreeView_NodeClick(node);
        for (const std::string& name : names) {
            node = Child(node, name);
            if (node == nullptr) return nullptr;
            picker.TreeView_NodeClick(node);
        }
        return node;
    }

    // Dropping the root leaves the names below the "/" node: "/tmp/BACKUP" becomes {"tmp",
    // "BACKUP"}, ready for ClickPath.
    std::vector<std::string> PathParts(const fs::path& path)
    {
        std::vector<std::string> parts;
        for (const fs::path& part : path.relative_path()) parts.push_back(part.string());
        return parts;
    }

    // Types a path and presses OK.
    void TypeAndOk(ui::GetDName& picker, const std::string& path)
    {
        // Replaces the whole text, and the next line calls the handler directly, so the check runs
        // whether or not the OK button is enabled.
        picker.PathName->setText(QString::fromStdString(path));
        picker.Command_Click(0);
    }

    core::testsupport::StoreEnvironment env;
    // Hands out the queued answers, keeps the messages shown and counts the beeps.
    ui::ScriptedUiPort port;
    // Ends in "/", unlike backup, which is a plain path that needs the "/" added when compared
    // with a picked folder.
    std::string data;
    fs::path backup;
};

// The cases share one tree on disk, so a case must leave it as it was. The loop does not reset
// queued answers either: a case has to use up what it queues, or the next one receives the rest.
TEST_F(PickerTest, EdgeCases)
{
    struct Case {
        const char* name;
        // The lambdas capture nothing and get the fixture as an argument, which is why its members
        // are public. A failed ASSERT returns from the lambda alone, and the loop goes on with the
        // next case.
        std::function<void(PickerTest&)> run;
    };
    const std::vector<Case> cases = {
        {"drive tree with an empty start: walked down to the data root, OK disabled until a path is given",
         [](PickerTest& t) {
             auto picker = t.Open("", "コピー先の指定");
             ASSERT_EQ(picker->TreeView->topLevelItemCount(), 1);
             QTreeWidgetItem* root = picker->TreeView->topLevelItem(0);
             EXPECT_EQ(root->text(0).toStdString(), "/");
             QTreeWidgetItem* current = picker->TreeView->currentItem();
             ASSERT_NE(current, nullptr);
             // The node's folder (kept with a final "/") is the data root.
             EXPECT_EQ(current->data(0, Qt::UserRole).toString().toStdString(), t.data);
             // The data root is current because the picker walked to it, not because of a click,
             // so the path box stays empty and OK stays off.
             EXPECT_EQ(picker->PathName->text().toStdString(), "");
             EXPECT_FALSE(picker->OkButton->isEnabled());
             // A typed path that exists is taken without a click in the tree.
             QTest::keyClicks(picker->PathName, QString::fromStdString(t.backup.string()));
             EXPECT_TRUE(picker->OkButton->isEnabled());
             QTest::mouseClick(picker->OkButton, Qt::LeftButton);
             // The path was typed without a final "/"; the picker adds it.
             EXPECT_EQ(core::PickedFolder, t.backup.string() + "/");
             EXPECT_FALSE(picker->isVisible());
         }},
        {"data-root tree: the current project selected and listed, the path box the data root",
         [](PickerTest& t) {
             auto picker = t.Open(t.data, "プロジェクトフォルダ");
             ASSERT_EQ(picker->TreeView->topLevelItemCount(), 1);
             QTreeWidgetItem* root = picker->TreeView->topLevelItem(0);
             EXPECT_EQ(root->text(0).toStdString() + "/", t.data);
             // The missing .secret shows that hidden folders are skipped. Capitals sort before
             // small letters, so "hid" comes last.
             EXPECT_EQ(ChildTexts(root), (std::vector<std::string>{"P.kor", "Q.kor", "hid"}));
             QTreeWidgetItem* current = picker->TreeView->currentItem();
             ASSERT_NE(current, nullptr);
             EXPECT_EQ(current->text(0).toStdString(), "P.kor");
             EXPECT_TRUE(current->isSelected());
             // The preselected project is already listed although nothing was clicked.
             EXPECT_EQ(ChildTexts(current), std::vector<std::string>{"m.ANA"});
             // The box shows the data root and not the selected project, and OK stays disabled
             // until something else is chosen.
             EXPECT_EQ(picker->PathName->text().toStdString(), t.data);
             EXPECT_FALSE(picker->OkButton->isEnabled());
         }},
        {"no current project: the data root listed, nothing selected",
         [](PickerTest& t) {
             // The loop sets the current project again before the next case.
             core::ProjectFolder.clear();
             auto picker = t.Open(t.data, "プロジェクトフォルダ");
             QTreeWidgetItem* root = picker->TreeView->topLevelItem(0);
             EXPECT_EQ(root->childCount(), 3);
             EXPECT_TRUE(picker->TreeView->selectedItems().isEmpty());
         }},
        {"clicks fill the path box: the root as /, a folder without its final /",
         [](PickerTest& t) {
             auto picker = t.Open("", "コピー先の指定");
             t.ClickPath(*picker, {});
             EXPECT_EQ(picker->PathName->text().toStdString(), "/");
             EXPECT_TRUE(picker->OkButton->isEnabled());
             ASSERT_NE(t.ClickPath(*picker, t.PathParts(t.backup)), nullptr);
             EXPECT_EQ(picker->PathName->text().toStdString(), t.backup.string());
             // Byte order decides between names that differ in case: "K" is 0x4B and "k" is 0x6B,
             // so P.KOR comes first.
             EXPECT_EQ(ChildTexts(picker->TreeView->currentItem()), (std::vector<std::string>{"P.KOR", "P.kor"}));
         }},
        {"a folder holding only hidden folders gets no children",
         [](PickerTest& t) {
             auto picker = t.Open(t.data, "プロジェクトフォルダ");
             QTreeWidgetItem* hid = Child(picker->TreeView->topLevelItem(0), "hid");
             ASSERT_NE(hid, nullptr);
             picker->TreeView_NodeClick(hid);
             // The folder does have entries on disk, .a and .b, but both are skipped.
             EXPECT_EQ(hid->childCount(), 0);
         }},
        {"copy source: a .kor folder comes back with its final /",
         [](PickerTest& t) {
             auto picker = t.Open("", "コピー元のフォルダ");
             t.TypeAndOk(*picker, (t.backup / "P.kor").string());
             EXPECT_EQ(core::PickedFolder, (t.backup / "P.kor").string() + "/");
             EXPECT_TRUE(t.port.messages.empty());
             EXPECT_FALSE(picker->isVisible());
         }},
        {"copy source: P.KOR and a plain folder are refused with the message",
         [](PickerTest& t) {
             auto picker = t.Open("", "コピー元のフォルダ");
             // The three paths exist, so it is the name that is refused: .KOR in capitals does not
             // count as .kor, and the other two have no such ending.
             for (const fs::path& path : {t.backup / "P.KOR", t.backup, fs::path("/")}) {
                 // Cleared for each path, so that the count of one below belongs to this path
                 // alone.
                 t.port.messages.clear();
                 t.port.Queue(ui::Answer::Ok);
                 t.TypeAndOk(*picker, path.string());
                 ASSERT_EQ(t.port.messages.size(), 1u) << path;
                 EXPECT_EQ(t.port.messages[0].text, NotAProjectFolder);
                 EXPECT_EQ(t.port.messages[0].title, "コピー元のフォルダ");
                 EXPECT_EQ(t.port.messages[0].icon, ui::Icon::Warning);
                 EXPECT_TRUE(picker->isVisible());
                 // The starting folder was empty and stays so: a refusal writes no result.
                 EXPECT_EQ(core::PickedFolder, "");
             }
         }},
        {"deletion: the question names the project, Cancel keeps the dialog open, OK takes it",
         [](PickerTest& t) {
             auto picker = t.Open(t.data, "プロジェクトフォルダ");
             picker->TreeView_NodeClick(Child(picker->TreeView->topLevelItem(0), "P.kor"));
             t.port.Queue(ui::Answer::Cancel);
             picker->Command_Click(0);
             ASSERT_EQ(t.port.messages.size(), 1u);
             // The data root is cut off the front, so data + "P.kor" is named as plain "P.kor".
             EXPECT_EQ(t.port.messages[0].text, "プロジェクト P.kor を削除してもいいですか？");
             EXPECT_EQ(t.port.messages[0].title, "プロジェクトフォルダ");
             EXPECT_EQ(t.port.messages[0].buttons, ui::Buttons::OkCancel);
             EXPECT_EQ(t.port.messages[0].icon, ui::Icon::None);
             EXPECT_TRUE(picker->isVisible());
             // Still the starting folder: the project must not be handed over before the question
             // is confirmed.
             EXPECT_EQ(core::PickedFolder, t.data);
             // The second OK asks again and needs its own answer.
             t.port.Queue(ui::Answer::Ok);
             picker->Command_Click(0);
             EXPECT_EQ(core::PickedFolder, t.data + "P.kor/");
             EXPECT_FALSE(picker->isVisible());
         }},
        {"deletion outside the data root names the folder by its full path",
         [](PickerTest& t) {
             auto picker = t.Open(t.data, "プロジェクトフォルダ");
             t.port.Queue(ui::Answer::Cancel);
             t.TypeAndOk(*picker, (t.backup / "P.kor").string());
             ASSERT_EQ(t.port.messages.size(), 1u);
             // The data root is no prefix of this path, so nothing is cut off and the user sees
             // which folder is meant.
             EXPECT_EQ(t.port.messages[0].text,
                       "プロジェクト " + (t.backup / "P.kor").string() + " を削除してもいいですか？");
         }},
        {"the root / as the copy target comes back unchanged",
         [](PickerTest& t) {
             auto picker = t.Open("", "コピー先の指定");
             t.ClickPath(*picker, {});
             picker->Command_Click(0);
             // The path already ends in "/", so no second one may be added; "//" would fail here.
             EXPECT_EQ(core::PickedFolder, "/");
         }},
        {"ｷｬﾝｾﾙ gives the empty text",
         [](PickerTest& t) {
             auto picker = t.Open(t.data, "プロジェクトフォルダ");
             QTest::mouseClick(picker->CancelButton, Qt::LeftButton);
             // The picker started with the data root, so the empty text has to be written on
             // cancelling.
             EXPECT_EQ(core::PickedFolder, "");
             EXPECT_FALSE(picker->isVisible());
         }},
        {"the close box gives the empty text, not the starting folder",
         [](PickerTest& t) {
             auto picker = t.Open(t.data, "プロジェクトフォルダ");
             // Closing the window must count as cancelling: a starting folder left in place would
             // look like a choice.
             picker->close();
             EXPECT_EQ(core::PickedFolder, "");
             EXPECT_FALSE(picker->isVisible());
         }},
        {"Enter and Esc close nothing",
         [](PickerTest& t) {
             auto picker = t.Open(t.data, "コピー先の指定");
             picker->activateWindow();
             picker->PathName->setFocus();
             // In an ordinary QDialog, Enter can press a default button and Esc rejects the
             // dialog. Neither may end this one.
             QTest::keyClick(picker->PathName, Qt::Key_Return);
             QTest::keyClick(picker->PathName, Qt::Key_Enter);
             QTest::keyClick(picker->PathName, Qt::Key_Escape);
             // Esc is sent to the tree as well, since the key reaches the dialog by way of
             // whichever child has the focus.
             QTest::keyClick(picker->TreeView, Qt::Key_Escape);
             EXPECT_TRUE(picker->isVisible());
             EXPECT_EQ(core::PickedFolder, t.data);
             EXPECT_EQ(picker->PathName->selectedText(), picker->PathName->text());
         }},
        {"a typed missing path is asked about in deletion mode, then beeps",
         [](PickerTest& t) {
             auto picker = t.Open(t.data, "プロジェクトフォルダ");
             // The question comes before the test for existence, so one answer is needed; the
             // missing folder then gives a beep and no second message.
             t.port.Queue(ui::Answer::Ok);
             t.TypeAndOk(*picker, t.data + "none.kor");
             EXPECT_EQ(t.port.messages.size(), 1u);
             EXPECT_EQ(t.port.beeps, 1);
             EXPECT_TRUE(picker->isVisible());
             EXPECT_EQ(core::PickedFolder, t.data);
         }},
        {"a relative path is no folder: it beeps",
         [](PickerTest& t) {
             auto picker = t.Open("", "コピー先の指定");
             // The folder really exists in the working directory, so the beep can be due only to
             // the path being relative. It is removed before the checks, so a failing check leaves
             // nothing behind.
             fs::create_directories("i24_relative");
             t.TypeAndOk(*picker, "i24_relative");
             fs::remove("i24_relative");
             EXPECT_EQ(t.port.beeps, 1);
             EXPECT_TRUE(picker->isVisible());
             EXPECT_EQ(core::PickedFolder, "");
         }},
        {"an empty path box beeps",
         [](PickerTest& t) {
             auto picker = t.Open("", "コピー先の指定");
             // Blanks count as an empty path.
             t.TypeAndOk(*picker, "   ");
             EXPECT_EQ(t.port.beeps, 1);
             EXPECT_TRUE(t.port.messages.empty());
             EXPECT_TRUE(picker->isVisible());
         }},
        {"a starting folder outside the data root is walked to in the drive tree",
         [](PickerTest& t) {
             auto picker = t.Open((t.backup / "P.kor").string() + "/", "コピー先の指定");
             QTreeWidgetItem* current = picker->TreeView->currentItem();
             ASSERT_NE(current, nullptr);
             EXPECT_EQ(ui::GetDName::NodeFolderPath(current), (t.backup / "P.kor").string() + "/");
         }},
        {"a message box's reactivation keeps the user's choice",
         [](PickerTest& t) {
             auto picker = t.Open(t.data, "コピー元のフォルダ");
             QTreeWidgetItem* q = Child(picker->TreeView->topLevelItem(0), "Q.kor");
             picker->TreeView_NodeClick(q);
             // Hiding and showing again triggers the same show handling. Were the start-up
             // selection repeated, P.kor would be current again and the box would hold the data
             // root.
             picker->hide();
             picker->show();
             // The very same item must still be current, not merely one with the same text.
             EXPECT_EQ(picker->TreeView->currentItem(), q);
             EXPECT_EQ(picker->PathName->text().toStdString(), t.data + "Q.kor");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without these resets a case would see the messages, beeps, project and picked folder of
        // the one before it.
        port.messages.clear();
        port.beeps = 0;
        core::ProjectFolder = "P.kor/";
        core::PickedFolder.clear();
        c.run(*this);
    }
}

TEST_F(PickerTest, LooksRightInDeletionMode)
{
    auto picker = Open(data, "プロジェクトフォルダ");
    picker->TreeView_NodeClick(Child(picker->TreeView->topLevelItem(0), "P.kor"));
    // Lets pending layout and paint events run before the picture is taken and positions are
    // compared.
    QApplication::processEvents();
    if (const char* out = std::getenv("KORVEL_PICKER_PNG")) picker->grab().save(out);
    // Kept on screen for a look on a real display.
    if (const char* ms = std::getenv("KORVEL_SHOW_MS")) QTest::qWait(std::atoi(ms));
    EXPECT_EQ(picker->windowTitle().toStdString(), "プロジェクトフォルダ");
    EXPECT_EQ(picker->OkButton->text().toStdString(), "ＯＫ");
    EXPECT_EQ(picker->CancelButton->text().toStdString(), "ｷｬﾝｾﾙ");
    EXPECT_LT(picker->OkButton->x(), picker->CancelButton->x());
    // The button's y and the tree's y can have different parents, so the tree's corner is mapped
    // into the picker first. The check is against the tree's top edge, not its bottom.
    EXPECT_GT(picker->OkButton->y(), picker->TreeView->mapTo(picker.get(), QPoint(0, 0)).y());
    // A default button would be pressed by Enter in the path box.
    EXPECT_FALSE(picker->OkButton->isDefault());
}

}  // namespace

}  // namespace folder_picker_test
