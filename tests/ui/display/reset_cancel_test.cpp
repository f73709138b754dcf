// Reset, cancel and OK of the three display-option dialogs: the question, No
// changing nothing, Yes showing the defaults without writing, a cancel after
// a reset keeping the defaults in memory and the file as it was, OK writing
// the file and setting DisplayDialogOk.
#include <QComboBox>
#include <QPushButton>

#include <functional>
#include <memory>

#include "core/settings.h"
#include "display_fixture.h"
#include "platform/error.h"
#include "platform/textfile.h"
#include "ui/display/DispOption.h"
#include "ui/display/DispOptionAna.h"
#include "ui/display/DispOptionDesgn.h"

namespace korvel::test {
namespace {

using drawing::DisplayInMemory;

// Holds what differs between the three dialogs, so that one test body can run over all of them. A
// test calls change to put a non-default line in memory and file, builds the dialog with make,
// clicks its buttons, and compares line1, fontShown and the bytes of file. Cmnd[0] is OK, Cmnd[1]
// cancel and Cmnd[2] reset. The cases of a test share one settings folder and one message port, so
// recorded messages are cleared between rounds.
struct DialogCase {
    const char* name;
    const char* file;
    // A factory, so that the dialog is built after change has run and starts from the changed
    // line.
    std::function<std::unique_ptr<ui::DisplayDialogBase>()> make;
    // Puts a changed first line in memory and in the file.
    std::function<void()> change;
    // Reads memory at each call, so the same function serves before and after a click.
    std::function<std::string()> line1;
    const char* line1Default;
    // Casts down to the case's own dialog type, so it may only be given what make of the same case
    // returned.
    std::function<QString(ui::DisplayDialogBase&)> fontShown;
};

// Differs from the defaults in face, size, the digit after the bracket and colour. The last field
// differs only for the model and design dialogs, as the result default is OFF too.
const std::string kChanged = "節点番号,ＭＳ 明朝(9pt)1,&H00FF00,OFF";

std::vector<DialogCase> Cases()
{
    return {
        {"DispOption", "MODELEST.PRM", [] { return std::make_unique<DispOption>(); },
         [] {
             core::SaveSettingIni("属性設定", "入力", "DiagramType", "1");
             DisplayInMemory.Model[1] = kChanged;
             drawing::WriteModelDisplaySettings();
         },
         [] { return DisplayInMemory.Model[1]; }, "節点番号,ＭＳ ゴシック(8pt),&H000000,ON",
         [](ui::DisplayDialogBase& d) { return static_cast<DispOption&>(d).Label2[0]->text(); }},
        {"DispOptionAna", "LOADEST1.PRM", [] { return std::make_unique<DispOptionAna>(); },
         [] {
             DisplayInMemory.Result[1] = kChanged;
             drawing::WriteResultDisplaySettings();
         },
         [] { return DisplayInMemory.Result[1]; }, "節点番号,ＭＳ ゴシック(8pt),&H000000,OFF",
         [](ui::DisplayDialogBase& d) { return static_cast<DispOptionAna&>(d).Label2[0]->text(); }},
        {"DispOptionDesgn", "DESGNEST.PRM", [] { return std::make_unique<DispOptionDesgn>(); },
         [] {
             DisplayInMemory.Design[1] = kChanged;
             drawing::WriteDesignDisplaySettings();
         },
         [] { return DisplayInMemory.Design[1]; }, "節点番号,ＭＳ ゴシック(8pt),&H000000,ON",
         [](ui::DisplayDialogBase& d) { return static_cast<DispOptionDesgn&>(d).Label2[0]->text(); }},
    };
}

class ResetCancelTest : public DisplayDialogTest {};

TEST_F(ResetCancelTest, ResetAnsweredNoChangesNothing)
{
    for (const auto& c : Cases()) {
        c.change();
        auto dialog = c.make();
        Open(*dialog);
        // Queued before the click, because the question is asked and answered while the click is
        // handled.
        port.Queue(ui::Answer::No);
        Click(dialog->Cmnd[2]);
        ASSERT_EQ(port.messages.size(), 1u) << c.name;
        EXPECT_EQ(port.messages[0].text, "設定を初期化してよろしいですか？");
        EXPECT_EQ(port.messages[0].title, core::ProductTitle);
        EXPECT_EQ(port.messages[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(c.line1(), kChanged) << c.name;
        EXPECT_EQ(c.fontShown(*dialog), QStringLiteral("ＭＳ 明朝(9pt)1")) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        // The next case again expects exactly one message.
        port.messages.clear();
    }
}

TEST_F(ResetCancelTest, ResetThenCancelKeepsDefaultsInMemoryAndTheFileAsItWas)
{
    for (const auto& c : Cases()) {
        c.change();
        const std::string before = ReadBytes(File(c.file));
        ui::DisplayDialogOk = true;  // an earlier dialog's OK
        auto dialog = c.make();
        // Building the dialog is enough to clear the flag, before it is shown.
        EXPECT_FALSE(ui::DisplayDialogOk) << c.name;
        Open(*dialog);
        port.Queue(ui::Answer::Yes);
        Click(dialog->Cmnd[2]);
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        EXPECT_EQ(c.fontShown(*dialog), QStringLiteral("ＭＳ ゴシック(8pt)")) << c.name;
        // From here memory and file disagree: memory has the default line, the file still the
        // changed one, and the cancel below must leave both so.
        EXPECT_EQ(c.line1(), c.line1Default) << c.name;
        EXPECT_EQ(ReadBytes(File(c.file)), before) << c.name;
        Click(dialog->Cmnd[1]);
        EXPECT_FALSE(dialog->isVisible()) << c.name;
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << c.name;
        EXPECT_FALSE(ui::DisplayDialogOk) << c.name;
        EXPECT_EQ(c.line1(), c.line1Default) << c.name;
        EXPECT_EQ(ReadBytes(File(c.file)), before) << c.name;
    }
}

TEST_F(ResetCancelTest, OkWritesTheFileAndSetsTheFlag)
{
    for (const auto& c : Cases()) {
        c.change();
        const std::string before = ReadBytes(File(c.file));
        auto dialog = c.make();
        Open(*dialog);
        // The reset gives OK something new to write; without it the file would not be sure to
        // differ from before.
        port.Queue(ui::Answer::Yes);
        Click(dialog->Cmnd[2]);
        Click(dialog->Cmnd[0]);
        EXPECT_TRUE(ui::DisplayDialogOk) << c.name;
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.name;
        const auto lines = textfile::ReadLines(File(c.file));
        const std::size_t first = std::string(c.name) == "DispOptionDesgn" ? 1 : 0;
        const std::string onOff = std::string(c.name) == "DispOptionAna" ? "OFF" : "ON";
        // The whole line is written in quotes and the colour in its short form: &H000000 in memory
        // becomes &H0 in the file.
        EXPECT_EQ(lines.at(first), "\"節点番号,ＭＳ ゴシック(8pt),&H0," + onOff + "\"") << c.name;
        EXPECT_NE(ReadBytes(File(c.file)), before) << c.name;
    }
}

TEST_F(ResetCancelTest, CommandsFollowTheButtonCaptionNotItsIndex)
{
    core::SaveSettingIni("属性設定", "入力", "DiagramType", "0");
    DispOption dialog;
    Open(dialog);
    // The OK button now carries the cancel caption, and clicking it must close the dialog without
    // setting the flag or writing.
    dialog.Cmnd[0]->setText(QStringLiteral("キャンセル"));
    Click(dialog.Cmnd[0]);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(ui::DisplayDialogOk);
    EXPECT_FALSE(fs::exists(File("MODELEST.PRM")));
}

TEST_F(ResetCancelTest, UnwritableFileIsNamedAndTheEditsStayInMemory)
{
    for (const auto& c : Cases()) {
        // change is not called here, so no file exists beforehand and the check for its absence at
        // the end means something.
        auto dialog = c.make();
        Open(*dialog);
        dialog->findChildren<ui::FontBox*>().front()->setText(QStringLiteral("Arial(9pt)0"));
        // Set just before the click, so that the one failure falls on the write made by OK.
        textfile::testing::FailNextWrites(1);
        port.Queue(ui::Answer::Ok);
        Click(dialog->Cmnd[0]);
        // Takes back a failure not used up, which would otherwise hit the next case.
        textfile::testing::FailNextWrites(0);
        ASSERT_EQ(port.messages.size(), 1u) << c.name;
        EXPECT_NE(port.messages[0].text.find(core::SettingsFolder + c.file), std::string::npos) << c.name;
        // A failed write does not stop OK: the flag is set and the dialog closes, with the message
        // as the only sign.
        EXPECT_TRUE(ui::DisplayDialogOk) << c.name;
        EXPECT_FALSE(dialog->isVisible()) << c.name;
        EXPECT_FALSE(fs::exists(File(c.file))) << c.name;
        port.messages.clear();
    }
}

}  // namespace
}  // namespace korvel::test
