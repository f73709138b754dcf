// The conversion dialog on the offscreen platform: its controls, the target
// browse, "戻る" and a conversion of typed paths.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/paths.h"
#include "core/store_env.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "ui/project/SelectProject.h"
#include "ui/project/ToKOR2.h"
#include "ui/project/project_browser.h"

using namespace korvel;
namespace fs = std::filesystem;

namespace {

// Runs `act` on the modal window as soon as one is shown.
void WhenModal(QObject& context, std::function<void(QWidget*)> act, int delay = 0)
{
    // Must be called before the code that opens the modal window, since that call blocks while its
    // own event loop runs this timer. If nothing modal is up yet, it re-arms itself with a 5 ms
    // delay. The timer is tied to `context`, so a pending try is dropped when the test's context
    // object is destroyed.
    QTimer::singleShot(delay, &context, [&context, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            WhenModal(context, act, 5);
            return;
        }
        act(modal);
    });
}

// Runs the dialog without a main window: the browser's callbacks give it no owner, record each
// caption and count the calls that show the input windows. SetUp writes a small old-format model
// whose files share the prefix "abc".
class ConvertDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        browser.Owner = [] { return static_cast<QWidget*>(nullptr); };
        browser.MainCaption = [this](const std::string& c) { captions.push_back(c); };
        browser.CloseWindows = [] {};
        browser.InputWindows = [this] { ++inputShown; };
        old = env.root / "old";
        fs::create_directories(old);
        textfile::WriteLines(old / "abcft077", {"門型テスト"});
        textfile::WriteLines(old / "abcft001", {"2", "1,0,0,1,1,1", "2,6,0,1,1,1"});
        textfile::WriteLines(old / "abcft002", {"1", "1,1,2,0,0,1,0,0"});
    }
    // Declared first, so the environment is built before the port, the browser and the records,
    // and is destroyed after them.
    core::testsupport::StoreEnvironment env;
    ui::ScriptedUiPort port;
    ui::QtProjectBrowser browser;
    std::vector<std::string> captions;
    int inputShown = 0;
    fs::path old;
};

TEST_F(ConvertDialogTest, ControlsCarryTheirCaptions)
{
    ui::ToKOR2 dialog(browser);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "データ変換");
    EXPECT_EQ(dialog.Label1[0]->text().toStdString(), "Ｖｅｒ１．０モデル");
    EXPECT_EQ(dialog.Label1[1]->text().toStdString(), "Ｖｅｒ５．０モデル");
    EXPECT_EQ(dialog.Command1[1]->text().toStdString(), "参照");
    EXPECT_EQ(dialog.Command2[0]->text().toStdString(), "変換開始");
    EXPECT_EQ(dialog.Command2[1]->text().toStdString(), "戻る");
    // The dialog is never shown, so it is given its preferred size by hand before grab() renders
    // it; a null pixmap would mean that nothing could be drawn.
    dialog.resize(dialog.sizeHint());
    EXPECT_FALSE(dialog.grab().isNull());
}

TEST_F(ConvertDialogTest, CancelledTargetBrowseLeavesDataRoot)
{
    ui::ToKOR2 dialog(browser);
    QObject context;
    WhenModal(context, [](QWidget* modal) { modal->close(); });
    dialog.Command1_Click(1);
    // Cancelling still leaves text in the target box, namely the data root itself, unlike the
    // first browse, where a cancel keeps what was typed.
    EXPECT_EQ(dialog.Text1[1]->text().toStdString(), core::DataRoot);
}

TEST_F(ConvertDialogTest, FirstBrowseFillsBothBoxesAndTheConversionWritesTheProposal)
{
    // Kept for comparison, because this browse looks at a different root; the data root must be
    // back at this value afterwards.
    const std::string entryRoot = core::DataRoot;
    // The three lines are root, folder and model name. Joined, they give the path old/abc under
    // the test root, which the first box must show once the browser is confirmed.
    textfile::WriteLines(core::SettingsFolder + "Ver1DataPath.Ini", {env.root.string() + "/", "old/", "abc"});
    ui::ToKOR2 dialog(browser);
    QObject context;
    std::string seenCaption;
    WhenModal(context, [&](QWidget* modal) {
        seenCaption = modal->windowTitle().toStdString();
        auto* browserWindow = qobject_cast<::SelectProject*>(modal);
        ASSERT_NE(browserWindow, nullptr);
        browserWindow->OK_Click();
    });
    dialog.Command1_Click(0);
    EXPECT_EQ(seenCaption, "〔Ｖｅｒ１．０〕");
    EXPECT_EQ(dialog.Text1[0]->text().toStdString(), (old / "abc").string());
    // The proposal joins the entry data root, the old model's folder and its name with ".inp"
    // added: "old/" and "abc" become "old/abc.inp".
    EXPECT_EQ(dialog.Text1[1]->text().toStdString(), entryRoot + "old/abc.inp");
    EXPECT_EQ(core::DataRoot, entryRoot);
    dialog.resize(dialog.sizeHint());
    dialog.grab().save(QString::fromStdString(fs::temp_directory_path().string() + "/korvel_tokor2_browsed.png"));

    // The proposed folder is new: the folder question, then the model opened.
    port.Queue(ui::Answer::Yes);
    // The Yes answer has to be queued before this call, because the folder question is raised
    // inside it. With that answer the folder is created, the model is written to the proposed path
    // and then opened, which sets the project and model names checked below.
    dialog.Command2_Click(0);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("を作成してよろしいですか？"), std::string::npos);
    EXPECT_TRUE(fs::exists(env.Data() / "old" / "abc.inp"));
    EXPECT_EQ(core::ProjectFolder, "old/");
    EXPECT_EQ(core::ModelFile, "abc.inp");
    EXPECT_EQ(core::CurrentModel.NodeCount, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ConvertDialogTest, CancelledFirstBrowseKeepsTheBoxes)
{
    ui::ToKOR2 dialog(browser);
    // The typed text is no real path; it only serves to show that a cancelled browse writes
    // nothing into the box.
    dialog.Text1[0]->setText(QStringLiteral("typed"));
    QObject context;
    WhenModal(context, [](QWidget* modal) { modal->close(); });
    const std::string entryRoot = core::DataRoot;
    dialog.Command1_Click(0);
    EXPECT_EQ(dialog.Text1[0]->text(), QStringLiteral("typed"));
    EXPECT_EQ(core::DataRoot, entryRoot);
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ConvertDialogTest, BackClearsTheNames)
{
    // Both names are filled first, so that finding them empty afterwards is the effect of the back
    // button and not of a fresh start.
    core::ProjectFolder = "a.kor/";
    core::ModelFile = "m.inp";
    ui::ToKOR2 dialog(browser);
    dialog.Command2_Click(1);
    EXPECT_TRUE(core::ProjectFolder.empty());
    EXPECT_TRUE(core::ModelFile.empty());
    ASSERT_FALSE(captions.empty());
    // The last caption counts, since earlier ones may have been recorded before it.
    EXPECT_NE(captions.back().find("<< NewData >>"), std::string::npos);
}

TEST_F(ConvertDialogTest, TypedPathsConvertAndOpenTheModel)
{
    // Creating the folder ahead of time avoids the folder question, so no answer is queued and the
    // message list must stay empty.
    fs::create_directories(env.Data() / "new.kor");
    ui::ToKOR2 dialog(browser);
    dialog.Text1[0]->setText(QString::fromStdString((old / "abc").string()));
    dialog.Text1[1]->setText(QString::fromStdString((env.Data() / "new.kor" / "abc.inp").string()));
    dialog.Command2_Click(0);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(core::ModelFile, "abc.inp");
    EXPECT_EQ(core::CurrentModel.NodeCount, 2);
    // Opening the converted model must bring up the input windows exactly once.
    EXPECT_EQ(inputShown, 1);
    ASSERT_FALSE(captions.empty());
    EXPECT_NE(captions.back().find("<< new.kor/abc.inp >>"), std::string::npos);
    // The result is set when the dialog is accepted, so it can be read even though the test calls
    // the click handler directly and never runs the dialog modally.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
