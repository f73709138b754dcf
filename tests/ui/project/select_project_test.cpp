// The browser window on the offscreen platform: its trees, the name panel,
// the tabs and the layout, the summary and the thumbnail hook.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/store_env.h"
#include "core/view_data.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "ui/project/SelectProject.h"
#include "ui/project/project_browser.h"
#include "ui/project/thumbnail_painter.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace select_project_test {

using namespace korvel;
namespace fs = std::filesystem;
using core::testsupport::Cp932;
using core::testsupport::WriteBytes;

namespace {

// KORVEL_SOURCE_DIR is fixed at build time, so this points into the source tree. The tests copy
// files out of this folder into their own data root and open the copies, which keeps the example
// itself unchanged.
const fs::path ExampleProject = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor";

// Stands in for the main window. Only captions are recorded; the two window calls do nothing, so a
// test can't tell from this class whether the browser made them.
class Host : public project::BrowserHost {
public:
    void SetMainCaption(const std::string& caption) override { captions.push_back(caption); }
    void CloseOtherWindows() override {}
    void ShowInputWindows() override {}
    // In order of arrival and never cleared here. A test may compare the whole list, which also
    // proves that exactly one caption was set, or look at back() for the one now in force.
    std::vector<std::string> captions;
};

// Reads column 0 of the direct children in tree order, so comparing the result with a list checks
// the order and the absence of further entries as well as the names. The node must not be null.
std::vector<std::string> ChildTexts(const QTreeWidgetItem* node)
{
    std::vector<std::string> texts;
    for (int i = 0; i < node->childCount(); ++i) texts.push_back(node->child(i)->text(0).toStdString());
    return texts;
}

// Returns the first direct child with exactly this text, upper and lower case distinguished, or
// nullptr. Folders are read only when needed, so a test clicks a folder before it asks for
// something inside it. The item still belongs to its tree and is gone once that tree is rebuilt or
// destroyed.
QTreeWidgetItem* Child(QTreeWidgetItem* node, const std::string& text)
{
    for (int i = 0; i < node->childCount(); ++i) {
        if (node->child(i)->text(0).toStdString() == text) return node->child(i);
    }
    return nullptr;
}

// Each test gets a new fixture object and with it the same small data root. The browser is a local
// of the test body, so it is destroyed before the host it refers to. The port is never passed to
// the browser, yet the browser's messages arrive in it and its queued answers are used.
class SelectProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root is kept with a trailing slash because folder names are appended to it directly:
        // data + "a.kor/". The texts of the trees and of the status panel come without that slash,
        // hence the comparisons with env.Data().string().
        data = env.Data().string() + "/";
        core::DataRoot = data;
        // A result folder beside its model m1.inp, which the model tree has to leave out, while
        // the plain folder "sub" beside it has to appear.
        fs::create_directories(env.Data() / "a.kor" / "m1.ANA");
        fs::create_directories(env.Data() / "a.kor" / "sub");
        fs::create_directories(env.Data() / "x.ana");
        fs::create_directories(env.Data() / "b.kor");
        fs::create_directories(env.Data() / ".hidden");
        // A real model is needed here, since a click on it reads the file: the summary and the
        // thumbnail are checked against its 12 nodes.
        fs::copy_file(ExampleProject / "２スパン３層ラーメン.inp", env.Data() / "a.kor" / "m1.inp");
        // Two files that resemble models but must not be listed: one with its suffix in capitals,
        // one where ".inp" is not the end of the name.
        WriteBytes(env.Data() / "a.kor" / "M2.INP", "x");
        WriteBytes(env.Data() / "a.kor" / "old.inp.bak", "x");
    }

    core::testsupport::StoreEnvironment env;
    // Answers must be queued before the action that asks for them, because the question is put and
    // answered while the click is still being handled.
    ui::ScriptedUiPort port;
    Host host;
    // The fixture's own copy of the root. It keeps its value when a test lets the browser change
    // core::DataRoot, so the new root can be checked against it.
    std::string data;
};

TEST_F(SelectProjectTest, ModelTreeShowsProjectsModelsAndHidesResultFolders)
{
    // The constructor already fills the trees, so what they contain can be checked without showing
    // the window.
    SelectProject browser(project::ModeOpen, host);
    QTreeWidgetItem* root = browser.TreeView[0]->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0).toStdString(), env.Data().string());
    // A folder x.ana directly in the data root is shown; dot-names are not.
    EXPECT_EQ(ChildTexts(root), (std::vector<std::string>{"a.kor", "b.kor", "x.ana"}));
    QTreeWidgetItem* a = Child(root, "a.kor");
    // The handler is called directly with the index of the tree: 0 is the model tree, 1 the
    // data-path tree. ListedFolders counts the same two from 1, so ListedFolders(1) belongs to
    // TreeView[0].
    browser.TreeView_NodeClick(0, a);
    EXPECT_EQ(core::ProjectFolder, "a.kor/");
    EXPECT_FALSE(browser.OK->isEnabled());
    // m1.ANA is hidden, M2.INP and old.inp.bak are no models.
    EXPECT_EQ(ChildTexts(a), (std::vector<std::string>{"m1.inp", "sub"}));
    // A second click on the same project must not read the folder again: its path may occur only
    // once in the list of folders read, and its children must not be doubled.
    browser.TreeView_NodeClick(0, a);
    const auto listed = browser.ListedFolders(1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), data + "a.kor/"), 1);

    browser.TreeView_NodeClick(0, Child(a, "m1.inp"));
    EXPECT_TRUE(browser.OK->isEnabled());
    // Clicking a model leaves the project folder as it was and adds the file name. The folder
    // keeps its trailing slash, so the two parts can simply be joined.
    EXPECT_EQ(core::ProjectFolder, "a.kor/");
    EXPECT_EQ(core::ModelFile, "m1.inp");
    EXPECT_TRUE(browser.txtModelDetail->toPlainText().startsWith(QStringLiteral("節点     : 12")));
    EXPECT_TRUE(browser.Picture1->HasDrawing());

    // A project click clears the picture and the summary and disables OK again.
    browser.TreeView_NodeClick(0, Child(root, "b.kor"));
    EXPECT_FALSE(browser.OK->isEnabled());
    EXPECT_FALSE(browser.Picture1->HasDrawing());
    EXPECT_TRUE(browser.txtModelInfo->toPlainText().isEmpty());
    EXPECT_TRUE(browser.txtModelDetail->toPlainText().isEmpty());
    EXPECT_EQ(core::ProjectFolder, "b.kor/");
}

TEST_F(SelectProjectTest, TheWalkToTheRememberedModelListsOnlyFoldersOnTheWay)
{
    // Both names must be set before the browser is constructed, since the walk down to the
    // remembered model happens in the constructor.
    core::ProjectFolder = "a.kor/";
    core::ModelFile = "m1.inp";
    SelectProject browser(project::ModeOpen, host);
    // Only the folders on the way are read: the data root and the project;
    // the data-path tree reads "/" and each folder down to the data root.
    EXPECT_EQ(browser.ListedFolders(1), (std::vector<std::string>{data, data + "a.kor/"}));
    const std::vector<std::string> pathTree = browser.ListedFolders(2);
    ASSERT_FALSE(pathTree.empty());
    EXPECT_EQ(pathTree.front(), "/");
    EXPECT_EQ(pathTree.back(), data);
    // Every folder read must be a prefix of the data root. With a root of "/t/d/", the folders
    // "/", "/t/" and "/t/d/" pass, while a sibling such as "/u/" would show that the walk had left
    // the way.
    for (const std::string& folder : pathTree) EXPECT_TRUE(data.starts_with(folder)) << folder;
    QTreeWidgetItem* current = browser.TreeView[0]->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(0).toStdString(), "m1.inp");
    EXPECT_TRUE(browser.OK->isEnabled());
    EXPECT_TRUE(browser.txtModelInfo->toPlainText().contains(QStringLiteral("m1.inp")));
    EXPECT_EQ(browser.StatusPanel1->text(), QStringLiteral("データパス"));
    EXPECT_EQ(browser.StatusPanel2->text().toStdString(), env.Data().string());
}

TEST_F(SelectProjectTest, SaveModeProposesTheTitleAndDisablesOkAndCancelUnderThePanel)
{
    // The title is put in place before the constructor runs. It is stored in CP932 and closed by a
    // line end; the project box must show the decoded text without that line end, and the model
    // box stays empty.
    WriteBytes(env.Wk() / "TITL", Cp932("フレーム1\r\n"));
    SelectProject browser(project::ModeSave, host);
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("〔モデルの保存〕"));
    // isVisible() is false for every child of a window that is not shown, so the checks on the
    // panel need show() and a round of events first.
    browser.show();
    QApplication::processEvents();
    EXPECT_TRUE(browser.InputBase->isVisible());
    EXPECT_EQ(browser.Text[0]->text(), QStringLiteral("フレーム1"));
    EXPECT_EQ(browser.Text[1]->text(), QString());
    // While the name panel is open, the browser's own two buttons are off. The panel's second
    // button closes it and turns both on again, as checked below.
    EXPECT_FALSE(browser.OK->isEnabled());
    EXPECT_FALSE(browser.CANCEL->isEnabled());
    EXPECT_EQ(browser.Label[0]->text(), QStringLiteral("プロジェクト名"));
    EXPECT_EQ(browser.Label[1]->text(), QStringLiteral(".koｒ"));
    EXPECT_EQ(browser.Label[2]->text(), QStringLiteral("モデル名"));
    EXPECT_EQ(browser.Label[3]->text(), QStringLiteral(".inp"));
    EXPECT_EQ(browser.Cmnd[0]->text(), QStringLiteral("ＯＫ"));
    EXPECT_EQ(browser.Cmnd[1]->text(), QStringLiteral("戻る"));
    // The pictures saved by these tests are for looking at; nothing compares them, and a failed
    // save does not fail the test.
    browser.grab().save("/tmp/korvel_select_project_panel.png");

    QTest::mouseClick(browser.Cmnd[1], Qt::LeftButton);
    EXPECT_FALSE(browser.InputBase->isVisible());
    EXPECT_TRUE(browser.OK->isEnabled());
    EXPECT_TRUE(browser.CANCEL->isEnabled());
    browser.grab().save("/tmp/korvel_select_project_save.png");
}

TEST_F(SelectProjectTest, ConversionTargetProposesTheEntryNamesInLowerCase)
{
    // No folder "Old.kor" exists in the data root: the proposals are made from the two names
    // alone. "Old.kor/" loses its slash and suffix and becomes "old"; "Frame.inp" becomes "frame".
    core::ProjectFolder = "Old.kor/";
    core::ModelFile = "Frame.inp";
    SelectProject browser(project::ModeConversionTarget, host);
    browser.show();
    QApplication::processEvents();
    EXPECT_EQ(browser.Text[0]->text(), QStringLiteral("old"));
    EXPECT_EQ(browser.Text[1]->text(), QStringLiteral("frame"));
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("〔変換後〕"));
}

TEST_F(SelectProjectTest, EnterMovesFromBoxToBoxToOkWithoutPressingIt)
{
    SelectProject browser(project::ModeSave, host);
    browser.show();
    // hasFocus() is true only inside the active window, so without this call the focus checks
    // below could fail although Enter moved the focus correctly.
    QApplication::setActiveWindow(&browser);
    QApplication::processEvents();
    browser.Text[0]->setFocus();
    browser.Text[0]->setText(QStringLiteral("p"));
    QTest::keyClick(browser.Text[0], Qt::Key_Return);
    EXPECT_TRUE(browser.Text[1]->hasFocus());
    // The second Enter puts the focus on the panel's OK button but must not press it. A press
    // would have led to a message or to the folder p.kor, and the checks below rule out both.
    QTest::keyClick(browser.Text[1], Qt::Key_Return);
    EXPECT_TRUE(browser.Cmnd[0]->hasFocus());
    EXPECT_TRUE(port.messages.empty());
    EXPECT_TRUE(browser.isVisible());
    EXPECT_FALSE(fs::exists(env.Data() / "p.kor"));
}

TEST_F(SelectProjectTest, NamePanelOkSavesAndClosesTheBrowser)
{
    WriteBytes(env.Wk() / "TITL", Cp932("題\r\n"));
    SelectProject browser(project::ModeSave, host);
    browser.show();
    QApplication::processEvents();
    // The blanks around the name are removed, in the box too. Since b.kor exists already, no
    // question about a new folder comes up and no answer is queued.
    browser.Text[0]->setText(QStringLiteral(" b "));
    browser.Text[1]->setText(QStringLiteral("new"));
    QTest::mouseClick(browser.Cmnd[0], Qt::LeftButton);
    EXPECT_TRUE(browser.OkPressed());
    EXPECT_FALSE(browser.isVisible());
    EXPECT_EQ(browser.Text[0]->text(), QStringLiteral("b"));
    EXPECT_TRUE(fs::exists(env.Data() / "b.kor" / "new.inp"));
    // The host is new in this test, so comparing the whole list shows that saving set the caption
    // exactly once.
    EXPECT_EQ(host.captions, std::vector<std::string>{"ＫＯＲＶＥＬ　Ｆｏｒ　Ｗｉｎｄｏｗｓ    << b.kor/new.inp >>"});
}

TEST_F(SelectProjectTest, RefusedNameKeepsThePanelAndFocusesTheBox)
{
    SelectProject browser(project::ModeSave, host);
    browser.show();
    QApplication::setActiveWindow(&browser);
    QApplication::processEvents();
    browser.Text[0]->setText(QStringLiteral("b"));
    // The project name is valid and only the model name holds the forbidden "|", so the message
    // must speak of the model and the focus must go to the second box, not the first.
    browser.Text[1]->setText(QStringLiteral("a|b"));
    port.Queue(ui::Answer::Ok);
    QTest::mouseClick(browser.Cmnd[0], Qt::LeftButton);
    // ASSERT rather than EXPECT, because the next line reads messages[0] and there must be one.
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "モデル名に使用できない文字が含まれています！！！");
    EXPECT_TRUE(browser.isVisible());
    EXPECT_TRUE(browser.InputBase->isVisible());
    EXPECT_TRUE(browser.Text[1]->hasFocus());
}

// The names of the model remembered for the next start, as the next start
// reads them.
std::pair<std::string, std::string> NamesAfterARestart()
{
    // The marks "?" make sure that the names come from the stored settings: had the load left the
    // variables alone, "?" would be returned and no caller's comparison would accept it.
    core::ProjectFolder = "?";
    core::ModelFile = "?";
    core::LoadSaveDataPath(0);
    return {core::ProjectFolder, core::ModelFile};
}

// The program's path files hold names in CP932, where "〜" (U+301C) reads back
// as "～" (U+FF5E), "−" (U+2212) as "－" (U+FF0D) and "‖" (U+2016) as "∥"
// (U+2225): such a name would come back as another after a restart, so it is
// refused where it is typed, while the look-alike the files hold is taken and
// found again as typed.
TEST_F(SelectProjectTest, ANameIsFoundAgainAsTypedOrRefusedWhereItIsTyped)
{
    const std::string modelBad = "モデル名に使用できない文字が含まれています！！！";
    const std::string projectBad = "プロジェクト名に使用できない文字が含まれています！！！";
    // The cases run in order in one data root, and what an accepted case creates stays there for
    // the following ones. The refused names come first, each followed later by its accepted
    // look-alike where there is one, such as "梁〜1" and then "梁～1".
    const struct {
        const char* project;
        const char* model;
        std::string message;  // empty: taken
    } cases[] = {
        {"b", "梁〜1", modelBad},     {"b", "柱−梁", modelBad},      {"b", "A‖B", modelBad},
        {"b", "価格¢", modelBad},     {"b", "節—点", modelBad},      {"工区〜2", "m", projectBad},
        {"c−1", "m", projectBad},     {"b", "梁～1", ""},            {"b", "柱－梁", ""},
        {"b", "A∥B", ""},             {"工区～2", "m", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.project) + "/" + c.model);
        // The port is shared by all the cases, so the messages of the previous case have to go
        // before this one's are counted.
        port.messages.clear();
        SelectProject browser(project::ModeSave, host);
        browser.show();
        QApplication::setActiveWindow(&browser);
        QApplication::processEvents();
        browser.Text[0]->setText(QString::fromStdString(c.project));
        browser.Text[1]->setText(QString::fromStdString(c.model));
        // Has to be found out before the click, because the click may create the folder. For "b"
        // it is false and no message is expected; for "工区～2" it is true and one question is
        // expected.
        const bool newProject = !fs::exists(env.Data() / (std::string(c.project) + ".kor"));
        // One answer is enough even for a refused name in a new project, such as "c−1": the
        // refusal comes before the question about the new folder, so a single message appears.
        if (!c.message.empty() || newProject) port.Queue(ui::Answer::Ok);
        QTest::mouseClick(browser.Cmnd[0], Qt::LeftButton);
        const fs::path file = env.Data() / (std::string(c.project) + ".kor") / (std::string(c.model) + ".inp");
        if (!c.message.empty()) {
            ASSERT_EQ(port.messages.size(), 1u);
            EXPECT_EQ(port.messages[0].text, c.message);
            EXPECT_TRUE(browser.InputBase->isVisible());
            // A refused name must leave nothing on disk, neither under the typed name nor as a
            // half-finished save.
            EXPECT_FALSE(fs::exists(file));
            continue;
        }
        EXPECT_EQ(port.messages.size(), newProject ? 1u : 0u);  // at most the new folder's question
        ASSERT_TRUE(browser.OkPressed());
        ASSERT_TRUE(fs::exists(file));
        // Opened, then the program started again: the same model, by the name as typed.
        ASSERT_TRUE(core::ReadModelFile(std::string(c.project) + ".kor/", std::string(c.model) + ".inp"));
        EXPECT_EQ(NamesAfterARestart(),
                  std::make_pair(std::string(c.project) + ".kor/", std::string(c.model) + ".inp"));
    }
}

// A model named outside the program with such a character is opened as it is
// named, and the next start never takes its look-alike for it.
TEST_F(SelectProjectTest, AModelNamedOutsideWithALookAlikeIsNeverTakenForAnother)
{
    fs::create_directories(env.Data() / "d.kor");
    fs::copy_file(ExampleProject / "２スパン３層ラーメン.inp", env.Data() / "d.kor" / "梁〜1.inp");
    // The look-alike really exists beside the opened model. If the remembered name came back
    // changed, it would therefore name an existing file, and the wrong model would be opened
    // without any error.
    WriteBytes(env.Data() / "d.kor" / "梁～1.inp", "another model\r\n");
    ASSERT_TRUE(core::ReadModelFile("d.kor/", "梁〜1.inp"));
    EXPECT_EQ(core::ModelFile, "梁〜1.inp");
    const auto [project, model] = NamesAfterARestart();
    EXPECT_NE(model, "梁～1.inp");
    // Two outcomes are accepted: no model remembered, or exactly the one that was opened. Anything
    // else, the "?" of the helper included, fails.
    EXPECT_TRUE(model.empty() || model == "梁〜1.inp") << model;
    // A project so named is not taken for its look-alike either.
    fs::create_directories(env.Data() / "工区〜3.kor");
    // Again both folders exist, so a project name changed on its way through the settings would
    // find a folder to open.
    fs::create_directories(env.Data() / "工区～3.kor");
    fs::copy_file(ExampleProject / "２スパン３層ラーメン.inp", env.Data() / "工区〜3.kor" / "m.inp");
    ASSERT_TRUE(core::ReadModelFile("工区〜3.kor/", "m.inp"));
    const auto [again, name] = NamesAfterARestart();
    EXPECT_NE(again, "工区～3.kor/");
    EXPECT_TRUE(again.empty() || again == "工区〜3.kor/") << again;
}

TEST_F(SelectProjectTest, RightButtonInATreeBringsThePanelBackInSaveModesOnly)
{
    for (std::int16_t mode : {project::ModeSaveAs, project::ModeOpen}) {
        SelectProject browser(mode, host);
        browser.show();
        QApplication::setActiveWindow(&browser);
        QApplication::processEvents();
        // In the save-as mode the browser starts with the panel open, in the open mode without it.
        // Closing it where it is visible gives both passes the same start, so what follows is due
        // to the right button alone.
        if (browser.InputBase->isVisible()) QTest::mouseClick(browser.Cmnd[1], Qt::LeftButton);
        ASSERT_FALSE(browser.InputBase->isVisible());
        // The click is sent to the viewport, since that is the widget of a Qt item view that
        // receives mouse events over its contents.
        QTest::mouseClick(browser.TreeView[0]->viewport(), Qt::RightButton, {}, QPoint(20, 20));
        const bool saveMode = mode == project::ModeSaveAs;
        EXPECT_EQ(browser.InputBase->isVisible(), saveMode) << mode;
        // Cancel is off exactly while the panel is open: after the right button it is off in the
        // save-as mode and still on in the open mode.
        EXPECT_EQ(browser.CANCEL->isEnabled(), !saveMode) << mode;
        if (saveMode) {
            // The whole text of a name box is selected when it gets the focus.
            browser.Text[1]->setText(QStringLiteral("abc"));
            browser.Text[1]->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(browser.Text[1]->selectedText(), QStringLiteral("abc"));
        }
    }
}

TEST_F(SelectProjectTest, DraggingTheNamePanelMovesItOnlyOntoTheSummaryPictureOrTrees)
{
    SelectProject browser(project::ModeSave, host);
    browser.show();
    QApplication::processEvents();
    QWidget* panel = browser.InputBase;
    const QPoint grab(12, 8);
    // The target is given in the dialog's coordinates, but the release is sent in the panel's own,
    // hence mapFrom. With the panel at (100,100) and a target of (300,200), the release is at
    // (200,100) of the panel; with the grab point (12,8) the panel should land at (288,192).
    auto dropAt = [&](const QPoint& inDialog) {
        QTest::mousePress(panel, Qt::LeftButton, {}, grab);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, panel->mapFrom(&browser, inDialog));
    };
    const QPoint onInfo = browser.txtModelInfo->geometry().center();
    dropAt(onInfo);
    EXPECT_EQ(panel->pos(), onInfo - grab);
    const QPoint onPicture = browser.Picture1->geometry().center() + QPoint(40, 30);
    dropAt(onPicture);
    // Over the picture the panel lands one pixel further right and down than over the summary: a
    // drop at (300,200) with the grab point (12,8) gives (289,193) instead of (288,192).
    EXPECT_EQ(panel->pos(), onPicture - grab + QPoint(1, 1));
    // Onto the buttons: the panel stays where it was, and stays usable.
    const QPoint before = panel->pos();
    dropAt(browser.CANCEL->geometry().center());
    EXPECT_EQ(panel->pos(), before);
    EXPECT_TRUE(panel->isEnabled());
}

TEST_F(SelectProjectTest, TabTwoDisablesOkAndTabOneRebuildsAndEnablesIt)
{
    SelectProject browser(project::ModeOpen, host);
    browser.show();
    QApplication::processEvents();
    // tabRect counts from 0, so index 1 is the second tab, the one with the data-path tree.
    QTest::mouseClick(browser.TabStrip, Qt::LeftButton, {}, browser.TabStrip->tabRect(1).center());
    EXPECT_FALSE(browser.OK->isEnabled());
    EXPECT_TRUE(browser.TreeView[1]->isVisible());
    EXPECT_FALSE(browser.TreeView[0]->isVisible());

    // A data root chosen in the data-path tree shows in the model tree on tab 1.
    QTreeWidgetItem* drive = browser.TreeView[1]->topLevelItem(0);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->text(0), QStringLiteral("/"));
    QTreeWidgetItem* current = browser.TreeView[1]->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(SelectProject::NodeFolderPath(current), data);
    // This click makes sure that the children of the data root have been read; only then can a.kor
    // be found below it.
    browser.TreeView_NodeClick(1, current);
    QTreeWidgetItem* a = Child(current, "a.kor");
    ASSERT_NE(a, nullptr);
    // Set to a valid model so that the clearing can be seen. Both names are relative to the data
    // root and would mean something else, or nothing, under the newly chosen one.
    core::ProjectFolder = "a.kor/";
    core::ModelFile = "m1.inp";
    browser.TreeView_NodeClick(1, a);
    EXPECT_EQ(core::DataRoot, data + "a.kor/");
    EXPECT_EQ(core::ProjectFolder, "");
    EXPECT_EQ(core::ModelFile, "");
    EXPECT_EQ(browser.StatusPanel2->text().toStdString(), data + "a.kor");

    // Going back to the first tab rebuilds the model tree from the current core::DataRoot, so its
    // top entry is now a.kor itself. Item pointers taken from the old model tree must not be used
    // after this.
    QTest::mouseClick(browser.TabStrip, Qt::LeftButton, {}, browser.TabStrip->tabRect(0).center());
    EXPECT_TRUE(browser.OK->isEnabled());
    EXPECT_TRUE(browser.TreeView[0]->isVisible());
    EXPECT_EQ(browser.TreeView[0]->topLevelItem(0)->text(0).toStdString(), data + "a.kor");
}

TEST_F(SelectProjectTest, ATinyWindowHidesBothTreesAndEnlargingShowsTheSelectedOne)
{
    SelectProject browser(project::ModeOpen, host);
    browser.show();
    QApplication::processEvents();
    // Too small for a tree to be shown at all. When the window grows again, only the tree of the
    // selected tab may come back; the other has to stay hidden.
    browser.resize(120, 60);
    QApplication::processEvents();
    EXPECT_FALSE(browser.TreeView[0]->isVisible());
    EXPECT_FALSE(browser.TreeView[1]->isVisible());
    browser.resize(900, 600);
    QApplication::processEvents();
    EXPECT_TRUE(browser.TreeView[0]->isVisible());
    EXPECT_FALSE(browser.TreeView[1]->isVisible());
}

TEST_F(SelectProjectTest, OpenByOkClosesWithTheModelAndCloseBoxActsAsCancel)
{
    {
        // The two blocks belong together: this one leaves a.kor/m1.inp open, and the next one
        // checks that closing the window keeps it so. The braces destroy the first browser before
        // the second is made.
        SelectProject browser(project::ModeOpen, host);
        browser.show();
        QTreeWidgetItem* a = Child(browser.TreeView[0]->topLevelItem(0), "a.kor");
        browser.TreeView_NodeClick(0, a);
        browser.TreeView_NodeClick(0, Child(a, "m1.inp"));
        QTest::mouseClick(browser.OK, Qt::LeftButton);
        EXPECT_TRUE(browser.OkPressed());
        EXPECT_FALSE(browser.isVisible());
        // OK has really read the model, not just remembered its name: the 12 nodes of the example
        // file are in the current model.
        EXPECT_EQ(core::CurrentModel.NodeCount, 12);
    }
    {
        SelectProject browser(project::ModeOpen, host);
        browser.show();
        browser.close();
        EXPECT_FALSE(browser.OkPressed());
        // Cancelled, the open model stays the open one, caption and all.
        EXPECT_EQ(core::ProjectFolder, "a.kor/");
        EXPECT_EQ(core::ModelFile, "m1.inp");
        // back() is used because the first block has set captions as well; whatever came last must
        // still name the open model.
        EXPECT_EQ(host.captions.back(), "ＫＯＲＶＥＬ　Ｆｏｒ　Ｗｉｎｄｏｗｓ    << a.kor/m1.inp >>");
    }
}

TEST_F(SelectProjectTest, BrowsingInSaveAsModeAndCancellingLeavesTheOpenModel)
{
    // These variables are global, so the open model is set up afresh here: a title that no file
    // holds and a node count of 0 show at once if one of the browsed models gets into them.
    core::CurrentModel = core::AnalysisModelRec{};
    core::CurrentModel.Title = "編集中";
    core::OpenModelView.NodeCount = 0;
    const std::int16_t flags = core::DrawFlags;
    core::ProjectFolder = "b.kor/";
    // There is no open.inp on disk. The name only has to survive browsing, and cancelling must
    // bring it back without reading a file.
    core::ModelFile = "open.inp";
    fs::copy_file(ExampleProject / "床格子梁.inp", env.Data() / "a.kor" / "grid.inp");
    // A node block whose line starts with the bytes FF FE instead of a number, to send the browser
    // through a model it can't read properly.
    WriteBytes(env.Data() / "a.kor" / "bad.inp", "@NODE\r\n\xff\xfe,1\r\n");
    SelectProject browser(project::ModeSaveAs, host);
    browser.show();
    QApplication::processEvents();
    // The panel has to be closed first, since Cancel is off while it is open and the click at the
    // end would do nothing.
    QTest::mouseClick(browser.Cmnd[1], Qt::LeftButton);
    QTreeWidgetItem* a = Child(browser.TreeView[0]->topLevelItem(0), "a.kor");
    browser.TreeView_NodeClick(0, a);
    browser.TreeView_NodeClick(0, Child(a, "m1.inp"));
    browser.TreeView_NodeClick(0, Child(a, "bad.inp"));
    // The item is fetched while the file still exists and clicked after it has been removed, so
    // the click meets a tree entry without a file behind it.
    QTreeWidgetItem* grid = Child(a, "grid.inp");
    fs::remove(env.Data() / "a.kor" / "grid.inp");
    browser.TreeView_NodeClick(0, grid);
    // grab() makes the picture paint itself, so the drawing step is covered by the checks below as
    // well as the clicks.
    browser.Picture1->grab();
    QTest::mouseClick(browser.CANCEL, Qt::LeftButton);
    EXPECT_EQ(core::CurrentModel.Title, "編集中");
    EXPECT_EQ(core::OpenModelView.NodeCount, 0);
    EXPECT_EQ(core::DrawFlags, flags);
    EXPECT_EQ(core::ProjectFolder, "b.kor/");
    EXPECT_EQ(core::ModelFile, "open.inp");
}

TEST_F(SelectProjectTest, TheThumbnailPainterGetsTheBrowsersDataAndChangesNothingShared)
{
    int calls = 0;
    int nodes = 0;
    std::string line4;
    // Registering returns the painter in use until now. It has to be put back before the test
    // ends, because this lambda holds references to local variables that no longer exist
    // afterwards.
    ui::ThumbnailPainter previous =
        ui::RegisterThumbnailPainter([&](QPainter&, const QRect&, ui::SelectProjectView& view,
                                         const project::ThumbnailData& data, const project::ThumbnailDisplay& display) {
            ++calls;
            nodes = data.NodeCount;
            // at() throws if there are fewer than five lines, where [] would read past the end.
            line4 = display.ModelDisplayLines.at(4);
            EXPECT_STREQ(view.Name, "SelectProject");
            EXPECT_EQ(view.DiagramType, 0);
            // The view is passed by reference and belongs to the picture: the value written here
            // is found again in Picture1->View after painting.
            view.Vvkei = 2.5;
            // The painter is handed the thumbnail's data: nothing of the
            // open model's drawing is put aside for it.
            EXPECT_EQ(core::OpenModelView.NodeCount, 3);
            EXPECT_EQ(core::DrawFlags, 4);
        });
    core::CurrentModel.Title = "編集中";
    // Chosen to differ from the thumbnail's 12 nodes, so a painter that was handed the open
    // model's data, or a browser that wrote into it, would be noticed.
    core::OpenModelView.NodeCount = 3;
    core::DrawFlags = 4;
    core::ProjectFolder = "a.kor/";
    core::ModelFile = "m1.inp";
    {
        SelectProject browser(project::ModeOpen, host);
        browser.resize(900, 600);
        browser.show();
        QApplication::processEvents();
        browser.Picture1->grab();
        // At least one call, not exactly one: showing the window may already have painted the
        // picture before grab() does so again.
        EXPECT_GE(calls, 1);
        EXPECT_EQ(nodes, 12);
        EXPECT_EQ(line4, "要素,1dot,実線,&H00FF00,ON");
        EXPECT_EQ(browser.Picture1->View.Vvkei, 2.5);
    }
    ui::RegisterThumbnailPainter(previous);
    EXPECT_EQ(core::OpenModelView.NodeCount, 3);
    EXPECT_EQ(core::DrawFlags, 4);
    EXPECT_EQ(core::CurrentModel.Title, "編集中");
}

// 新規作成, then 保存 (or 名前を付けて保存) onto an analysed model through the
// name panel, はい to the overwrite question: the model written over takes
// its listing, results and design data (a combination factor of 1.382) with
// it, and the new model, opened again, starts from none of them.
TEST_F(SelectProjectTest, ANewModelSavedOverAnAnalysedOneTakesNoneOfItsDesignData)
{
    const fs::path a = env.Data() / "a.kor";
    // The second pass needs everything set up again, since the first save has removed the result
    // folder and the listing. Its m1.inp is the model the first pass wrote, which is still an
    // existing one and so brings up the same question.
    for (const std::int16_t mode : {project::ModeSave, project::ModeSaveAs}) {
        SCOPED_TRACE(project::ModeCaption(mode));
        fs::create_directories(a / "m1.ANA");
        WriteBytes(a / "m1.ANA" / "FT031", "results of m1");
        WriteBytes(a / "m1.ANA" / "DSN.S1", " 1.382 \r\n");
        WriteBytes(a / "m1.out", "listing of m1");
        // With both names empty no stored model is open, the state a new model is in before its
        // first save.
        core::ProjectFolder.clear();
        core::ModelFile.clear();
        WriteBytes(env.Wk() / "TITL", Cp932("新規\r\n"));
        SelectProject browser(mode, host);
        browser.show();
        QApplication::processEvents();
        browser.Text[0]->setText(QStringLiteral("a"));
        browser.Text[1]->setText(QStringLiteral("m1"));
        port.Queue(ui::Answer::Yes);
        QTest::mouseClick(browser.Cmnd[0], Qt::LeftButton);
        ASSERT_TRUE(browser.OkPressed());
        // The last message is looked at because the port collects those of both passes. The
        // project folder a.kor exists, so no question about a new folder is expected.
        EXPECT_EQ(port.messages.back().text, "既存モデル 'a.kor/m1.inp' に上書きしてよろしいですか？");
        EXPECT_FALSE(fs::exists(a / "m1.ANA"));
        EXPECT_FALSE(fs::exists(a / "m1.out"));
        // Asks for the stored results of the model now open. With m1.ANA gone there is nothing to
        // fetch, so the old factor must not turn up in the working files.
        core::RestoreAnalysisResults();
        EXPECT_FALSE(fs::exists(env.An() / "DSN.S1"));
    }
}

// ﾓﾃﾞﾙの削除 of "モデル.inp" in an older version's project, picked in the tree:
// the folder and listing that version named for it in half-width characters
// go with its own, and the next "モデル.inp" takes none of them over.
TEST_F(SelectProjectTest, DeletingAModelOfAnOlderVersionsProjectRemovesTheFoldersThatVersionNamedForIt)
{
    const fs::path c = env.Data() / "c.kor";
    fs::create_directories(c / "モデル.ANA");
    // Full-width and half-width katakana are different file names on disk, so both folders can
    // exist side by side. The file DSN.S1 is put only into the half-width one, so finding it later
    // would show which folder was used.
    fs::create_directories(c / "ﾓﾃﾞﾙ.ANA");
    fs::copy_file(ExampleProject / "２スパン３層ラーメン.inp", c / "モデル.inp");
    WriteBytes(c / "モデル.ANA" / "FT031", "results");
    WriteBytes(c / "モデル.out", "listing");
    WriteBytes(c / "ﾓﾃﾞﾙ.ANA" / "DSN.S1", " 1.382 \r\n");
    WriteBytes(c / "ﾓﾃﾞﾙ.out", "earlier listing");
    {
        SelectProject browser(project::ModeDelete, host);
        browser.show();
        QTreeWidgetItem* project = Child(browser.TreeView[0]->topLevelItem(0), "c.kor");
        ASSERT_NE(project, nullptr);
        browser.TreeView_NodeClick(0, project);
        browser.TreeView_NodeClick(0, Child(project, "モデル.inp"));
        // The deletion asks first; the queued Yes lets it go on when OK is clicked.
        port.Queue(ui::Answer::Yes);
        QTest::mouseClick(browser.OK, Qt::LeftButton);
        ASSERT_TRUE(browser.OkPressed());
    }
    // The strictest form of the check: the model, both result folders and both listings are gone,
    // and only the empty project folder is left.
    EXPECT_TRUE(fs::is_empty(c));

    // A new model under the deleted name. Opening it would bring in DSN.S1 if anything of the
    // half-width folder had been left or were still looked for.
    fs::copy_file(ExampleProject / "２スパン３層ラーメン.inp", c / "モデル.inp");
    SelectProject browser(project::ModeOpen, host);
    browser.show();
    QTreeWidgetItem* project = Child(browser.TreeView[0]->topLevelItem(0), "c.kor");
    browser.TreeView_NodeClick(0, project);
    browser.TreeView_NodeClick(0, Child(project, "モデル.inp"));
    QTest::mouseClick(browser.OK, Qt::LeftButton);
    ASSERT_TRUE(browser.OkPressed());
    EXPECT_EQ(core::ModelFile, "モデル.inp");
    EXPECT_FALSE(fs::exists(env.An() / "DSN.S1"));
    EXPECT_FALSE(fs::exists(c / "モデル.ANA"));
}

TEST_F(SelectProjectTest, ExampleProjectScreenshot)
{
    fs::create_directories(env.Data() / "例題－１.kor");
    // copy_file takes regular files only and throws for a folder, so the example project has to
    // stay free of subfolders for this loop to work.
    for (const auto& entry : fs::directory_iterator(ExampleProject)) {
        fs::copy_file(entry.path(), env.Data() / "例題－１.kor" / entry.path().filename());
    }
    core::ProjectFolder = "例題－１.kor/";
    core::ModelFile = "２スパン３層ラーメン.inp";
    SelectProject browser(project::ModeOpen, host);
    browser.show();
    QApplication::processEvents();
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("〔既存モデルを開く〕"));
    EXPECT_TRUE(browser.OK->isEnabled());
    browser.grab().save("/tmp/korvel_select_project_open.png");
}

// --- First-version mode -----------------------------------------------------------------

// A first-version root "old": the data folder f with the models abc (twelve
// nodes in a row, eleven members) and xyz (its marker alone), and the
// project folder p.kor with the model folder abc.
class FirstVersionBrowserTest : public SelectProjectTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first: it sets core::DataRoot, which is stored below as
        // entryRoot.
        SelectProjectTest::SetUp();
        old = env.root.string() + "/old/";
        fs::create_directories(old + "f");
        fs::create_directories(old + "p.kor/abc");
        // A folder without a marker file of its own name. It ends in ".ANA", yet this mode lists
        // it, and a click on it must not count as a model.
        fs::create_directories(old + "p.kor/r.ANA");
        // The first line is the count, then one line per node, with its number and its position
        // one less: "1,0,0,1,1,1" up to "12,11,0,1,1,1".
        std::vector<std::string> nodes{"12"};
        for (int i = 1; i <= 12; ++i) nodes.push_back(std::to_string(i) + "," + std::to_string(i - 1) + ",0,1,1,1");
        // Again the count first, then each member joins a node to the next: the last line,
        // "11,11,12,0,0,1,0,0", goes from node 11 to node 12. Eleven members therefore need
        // exactly the twelve nodes above.
        std::vector<std::string> members{"11"};
        for (int i = 1; i <= 11; ++i) {
            members.push_back(std::to_string(i) + "," + std::to_string(i) + "," + std::to_string(i + 1) + ",0,0,1,0,0");
        }
        textfile::WriteLines(old + "f/abcft077", {"門型テスト"});
        // Written in capitals, unlike the other files of abc. The 12 nodes can be read only if the
        // file is found without regard to case.
        textfile::WriteLines(old + "f/ABCFT001", nodes);
        textfile::WriteLines(old + "f/abcft002", members);
        textfile::WriteLines(old + "f/abcft003", {"1", "1,0,0.01,0.0002,0.0003,0.004,1,2100000,810000"});
        textfile::WriteLines(old + "f/abcft004", {"2", "0", "0"});
        // Only the ft077 file makes a name a model here: xyz is listed although it has nothing
        // else, while notes.txt below is not.
        textfile::WriteLines(old + "f/xyzft077", {"別モデル"});
        textfile::WriteLines(old + "f/notes.txt", {"x"});
        // In a project folder the model has a folder of its own, and its files repeat the name
        // inside it: p.kor/abc/abcft077.
        textfile::WriteLines(old + "p.kor/abc/abcft077", {"自分のフォルダ"});
        textfile::WriteLines(old + "p.kor/abc/abcft001", {"2", "1,0,0,1,1,1", "2,6,0,1,1,1"});
        // The data root before a browser is opened. This mode works on another root and has to put
        // this one back when it ends, by OK or by Cancel.
        entryRoot = core::DataRoot;
    }

    // Writes the three lines the browser reads at its start, so it must be called before the
    // browser is constructed. The root and the folder end in a slash, the model name has no
    // suffix; empty names leave the selection on the root.
    void Remember(const std::string& root, const std::string& folder, const std::string& model)
    {
        textfile::WriteLines(core::SettingsFolder + "Ver1DataPath.Ini", {root, folder, model});
    }

    std::string old;
    std::string entryRoot;
};

TEST_F(FirstVersionBrowserTest, TheRememberedModelIsShownWithItsSummaryAndFreeNodes)
{
    int nodes = 0;
    std::vector<std::string> codes;
    ui::ThumbnailPainter previous =
        ui::RegisterThumbnailPainter([&](QPainter&, const QRect&, ui::SelectProjectView&,
                                         const project::ThumbnailData& data, const project::ThumbnailDisplay&) {
            nodes = data.NodeCount;
            // The picture may be painted more than once, and without clearing, the codes of
            // several paintings would add up to more than twelve.
            codes.clear();
            // Nodes are numbered from 1 to NodeCount, so the loop starts at 1 and includes the
            // last.
            for (int i = 1; i <= data.NodeCount; ++i) codes.push_back(data.Nodes.at(i).Code);
        });
    Remember(old, "f/", "abc");
    {
        SelectProject browser(project::ModeFirstVersion, host);
        EXPECT_EQ(browser.windowTitle(), QStringLiteral("〔Ｖｅｒ１．０〕"));
        QTreeWidgetItem* root = browser.TreeView[0]->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->text(0).toStdString(), old.substr(0, old.size() - 1));
        // No folder is hidden in this mode.
        EXPECT_EQ(ChildTexts(root), (std::vector<std::string>{"f", "p.kor"}));
        QTreeWidgetItem* f = Child(root, "f");
        EXPECT_EQ(ChildTexts(f), (std::vector<std::string>{"abc", "xyz"}));
        ASSERT_NE(browser.TreeView[0]->currentItem(), nullptr);
        EXPECT_EQ(browser.TreeView[0]->currentItem(), Child(f, "abc"));
        // BeforeType is 0 where no model is selected, 1 for a model with its own folder inside a
        // project folder, and 2 for a model lying in a data folder, as here.
        EXPECT_EQ(browser.BeforeType(), 2);
        EXPECT_TRUE(browser.OK->isEnabled());
        // The path is a stem without suffix: the model's files are this text followed by "ft001",
        // "ft002" and so on.
        EXPECT_EQ(browser.Ver1ModelPath(), old + "f/abc");
        EXPECT_EQ(core::ProjectFolder, "f/");
        // The name is given the new form at once, although the old folder contains no file
        // abc.inp.
        EXPECT_EQ(core::ModelFile, "abc.inp");
        const QStringList info = browser.txtModelInfo->toPlainText().split(QLatin1Char('\n'));
        // The lines up to index 3 are read below, so a shorter summary must end the test here.
        ASSERT_GE(info.size(), 5);
        EXPECT_EQ(info[0].trimmed(), QStringLiteral("f"));
        EXPECT_EQ(info[1].trimmed(), QStringLiteral("門型テスト"));
        EXPECT_EQ(info[3].trimmed(), QStringLiteral("平面解析"));
        const QString detail = browser.txtModelDetail->toPlainText();
        EXPECT_TRUE(detail.startsWith(QStringLiteral("節点     : 12"))) << detail.toStdString();
        EXPECT_TRUE(detail.contains(QStringLiteral("荷重ｹｰｽ  : 2")));
        // No member-end springs: nothing behind the label.
        EXPECT_TRUE(detail.contains(QRegularExpression(QStringLiteral("材端ばね : \r?\n?$"))))
            << detail.toStdString();
        browser.resize(900, 600);
        browser.show();
        QApplication::processEvents();
        browser.Picture1->grab();
        EXPECT_EQ(nodes, 12);
        // The three values 1,1,1 written for each node arrive at the painter as the code "000",
        // the same for all twelve.
        EXPECT_EQ(codes, std::vector<std::string>(12, "000"));
        // Put back before the screenshot, so that the picture in it is drawn by the painter
        // registered before and not by the recording one.
        ui::RegisterThumbnailPainter(previous);
        browser.grab().save(QString::fromStdString(fs::temp_directory_path().string() + "/korvel_select_ver1.png"));
        // Nothing is written into a first-version folder.
        EXPECT_FALSE(fs::exists(old + "f/abcft005"));
        EXPECT_FALSE(fs::exists(old + "f/abcft010"));
        QTest::mouseClick(browser.CANCEL, Qt::LeftButton);
    }
    // While browsing, the names were "f/" and "abc.inp". Cancelling must take them away together
    // with the old root; otherwise they would be looked for under the normal data root.
    EXPECT_EQ(core::DataRoot, entryRoot);
    EXPECT_EQ(core::ProjectFolder, "");
    EXPECT_EQ(core::ModelFile, "");
}

TEST_F(FirstVersionBrowserTest, ClicksTellModelFoldersFromDataFolderModels)
{
    // Only the root is remembered, so nothing below it is selected and OK stays off until a model
    // is clicked.
    Remember(old, "", "");
    SelectProject browser(project::ModeFirstVersion, host);
    QTreeWidgetItem* root = browser.TreeView[0]->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(browser.TreeView[0]->currentItem(), root);
    EXPECT_FALSE(browser.OK->isEnabled());
    EXPECT_EQ(browser.BeforeType(), 0);

    // A project folder is no model.
    QTreeWidgetItem* p = Child(root, "p.kor");
    browser.TreeView_NodeClick(0, p);
    EXPECT_EQ(ChildTexts(p), (std::vector<std::string>{"abc", "r.ANA"}));
    EXPECT_EQ(browser.BeforeType(), 0);
    EXPECT_FALSE(browser.OK->isEnabled());

    // A model folder inside a project folder: its marker adds no child.
    QTreeWidgetItem* own = Child(p, "abc");
    browser.TreeView_NodeClick(0, own);
    EXPECT_EQ(own->childCount(), 0);
    EXPECT_EQ(browser.BeforeType(), 1);
    EXPECT_TRUE(browser.OK->isEnabled());
    // The name occurs twice: once for the model's folder and once as the stem of the files in it.
    EXPECT_EQ(browser.Ver1ModelPath(), old + "p.kor/abc/abc");
    EXPECT_TRUE(browser.txtModelInfo->toPlainText().startsWith(QStringLiteral("p.kor")));
    EXPECT_TRUE(browser.txtModelDetail->toPlainText().startsWith(QStringLiteral("節点     : 2")));
    EXPECT_EQ(core::ProjectFolder, "p.kor/");
    EXPECT_EQ(core::ModelFile, "abc.inp");

    // A folder that holds no marker of its own name is no model.
    browser.TreeView_NodeClick(0, Child(p, "r.ANA"));
    // This click follows one on a real model, so it also checks that the earlier type, path and
    // summary are cleared and OK is turned off again.
    EXPECT_EQ(browser.BeforeType(), 0);
    EXPECT_FALSE(browser.OK->isEnabled());
    EXPECT_EQ(browser.Ver1ModelPath(), "");
    EXPECT_TRUE(browser.txtModelInfo->toPlainText().isEmpty());

    // A model of a data folder, known by its marker alone.
    QTreeWidgetItem* f = Child(root, "f");
    browser.TreeView_NodeClick(0, f);
    browser.TreeView_NodeClick(0, Child(f, "xyz"));
    EXPECT_EQ(browser.BeforeType(), 2);
    EXPECT_TRUE(browser.OK->isEnabled());
    EXPECT_EQ(browser.Ver1ModelPath(), old + "f/xyz");
    // xyz has no node file, so nothing follows the label. Both kinds of line end are accepted.
    EXPECT_TRUE(browser.txtModelDetail->toPlainText().startsWith(QStringLiteral("節点     : \r")) ||
                browser.txtModelDetail->toPlainText().startsWith(QStringLiteral("節点     : \n")));

    // OK remembers the place and hands the model and the proposal on.
    browser.show();
    QTest::mouseClick(browser.OK, Qt::LeftButton);
    EXPECT_TRUE(browser.OkPressed());
    EXPECT_EQ(browser.Session().Ver1ModelPath, old + "f/xyz");
    // The proposal keeps the old folder name and model name but places them under the normal data
    // root, with the suffix of the new form.
    EXPECT_EQ(browser.Session().ProposedTarget, entryRoot + "f/xyz.inp");
    EXPECT_EQ(core::DataRoot, entryRoot);
    // The same three lines that Remember writes, so the next start in this mode comes back to
    // f/xyz.
    EXPECT_EQ(textfile::ReadLines(core::SettingsFolder + "Ver1DataPath.Ini"),
              (std::vector<std::string>{old, "f/", "xyz"}));
}

TEST_F(FirstVersionBrowserTest, ADamagedModelIsReportedByFileAndCannotBeChosen)
{
    // Replaces the good member file with one that announces three members and holds only one.
    textfile::WriteLines(old + "f/abcft002", {"3", "1,1,2,0,0,1,0,0"});
    Remember(old, "f/", "abc");
    // Queued before the constructor, because the remembered model is read there and the message
    // comes up at once.
    port.Queue(ui::Answer::Ok);
    SelectProject browser(project::ModeFirstVersion, host);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("abcft002"), std::string::npos) << port.messages[0].text;
    EXPECT_FALSE(browser.OK->isEnabled());
    EXPECT_EQ(browser.Ver1ModelPath(), "");
    EXPECT_FALSE(browser.Picture1->HasDrawing());
    // A mouse click would not reach a disabled button, so the handler is called directly: it must
    // refuse by itself when no model is chosen.
    browser.OK_Click();
    EXPECT_FALSE(browser.OkPressed());
}

// Uses no fixture, since neither a data root nor a scripted port is needed: both calls must throw
// std::logic_error when the main window's part has not been supplied.
TEST(QtProjectBrowserTest, WithoutTheMainWindowsPartItIsAProgrammingError)
{
    ui::QtProjectBrowser browser;
    EXPECT_THROW(browser.SetMainCaption("x"), std::logic_error);
    EXPECT_THROW(browser.SelectProject(core::ProjectBrowserMode::OpenModel), std::logic_error);
}

}  // namespace

}  // namespace select_project_test
