// File item 10 end to end: the save question first, then the conversion
// dialog, which opens the converted model under the main window's caption.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "core/model.h"
#include "core/modelfile.h"
#include "platform/textfile.h"
#include "ui/main/main_window_fixture.h"
#include "ui/project/ToKOR2.h"
#include "ui/project/convert_command.h"

using namespace korvel;
using namespace korvel::test;

namespace {

constexpr int ConvertItem = 10;

class ConvertCommandTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // These callbacks look up Window() only when they are called, so they can be set before
        // StartWindow() has made the window.
        browser.Owner = [this] { return static_cast<QWidget*>(&Window()); };
        browser.MainCaption = [this](const std::string& c) { Window().setWindowTitle(QString::fromStdString(c)); };
        browser.CloseWindows = [this] { Window().UnloadOtherWindows(); };
        browser.InputWindows = [] {};
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // window.
        ASSERT_TRUE(StartWindow());
        ui::InstallConvertCommand(Window(), browser);
        fs::create_directories(m_root / "old");
        textfile::WriteLines(m_root / "old" / "abcft077", {"門型テスト"});
        // The old model is a set of files sharing the prefix "abc". This one gives the count 2 and
        // then two lines, which the test later meets as NodeCount 2.
        textfile::WriteLines(m_root / "old" / "abcft001", {"2", "1,0,0,1,1,1", "2,6,0,1,1,1"});
        // The target folder exists beforehand, so the conversion has no reason to ask whether to
        // create it.
        fs::create_directories(m_root / "data" / "new.kor");
        m_port.messages.clear();
    }
    ui::QtProjectBrowser browser;
    QObject context;
    int dialogsSeen = 0;
};

TEST_F(ConvertCommandTest, SaveQuestionComesFirstAndTheConvertedModelOpens)
{
    // A value of -1 makes the command ask about saving; the Cancel answer must then end it before
    // the conversion dialog opens.
    core::InputSaved = -1;
    m_port.Queue(ui::Answer::Cancel);
    Window().mnuFileItem_Click(ConvertItem);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    core::InputSaved = 0;
    m_port.messages.clear();
    const std::string target = (m_root / "data" / "new.kor" / "abc.inp").string();
    // The step is a std::function because it passes itself to the timer again, trying every 5 ms
    // until the dialog is the active modal window.
    std::function<void()> step = [&] {
        auto* dialog = dynamic_cast<ui::ToKOR2*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            QTimer::singleShot(5, &context, step);
            return;
        }
        ++dialogsSeen;
        dialog->Text1[0]->setText(QString::fromStdString((m_root / "old" / "abc").string()));
        dialog->Text1[1]->setText(QString::fromStdString(target));
        dialog->Command2_Click(0);
        // If the conversion leaves the dialog open, the back button is pressed, so that the modal
        // call can return and the checks below report the failure.
        if (dialog->isVisible()) dialog->Command2_Click(1);
    };
    // The timer must be armed before the click, which does not return while the modal dialog is
    // open.
    QTimer::singleShot(0, &context, step);
    Window().mnuFileItem_Click(ConvertItem);
    EXPECT_EQ(dialogsSeen, 1);
    EXPECT_TRUE(m_port.messages.empty());
    EXPECT_EQ(core::ModelFile, "abc.inp");
    EXPECT_EQ(core::CurrentModel.NodeCount, 2);
    // The caption shows only the last folder and the file name of the target, not its full path.
    EXPECT_TRUE(Window().windowTitle().toStdString().find("<< new.kor/abc.inp >>") != std::string::npos)
        << Window().windowTitle().toStdString();
}

}  // namespace
