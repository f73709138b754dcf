// "表示属性設定(モデル図)" offscreen: its two layouts, what OK writes, the
// font and colour dialogs, reset, cancel and the confirmation flag.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "core/settings.h"
#include "display_fixture.h"
#include "drawing/display_settings.h"
#include "platform/textfile.h"
#include "ui/display/DispOption.h"

namespace korvel::test {
namespace {

using drawing::DisplayInMemory;

// Checks the model figure dialog in its two layouts, from the ini setting that picks one to the
// lines that OK writes to MODELEST.PRM. Layout stores the setting before a dialog is built, since
// the number and place of the controls depend on it. The first showing loads the values from the
// file and replaces DisplayInMemory.Model, so a test with starting values of its own writes them
// to the file before it opens the dialog. Font and colour dialogs are answered from the queues in
// chooser, which also records what each was preset with.
class DispOptionTest : public DisplayDialogTest {
protected:
    void Layout(const std::string& setting) { core::SaveSettingIni("属性設定", "入力", "DiagramType", setting); }
    // Reads the file afresh on each call, so it shows the state after the latest OK.
    std::vector<std::string> FileLines() { return textfile::ReadLines(File("MODELEST.PRM")); }
};

TEST_F(DispOptionTest, SettingOneGivesTheLoadLayout)
{
    Layout("1");
    DispOption dialog;
    ASSERT_TRUE(dialog.LoadLayout());
    ASSERT_EQ(dialog.Label1.size(), 4u);
    ASSERT_EQ(dialog.Picture2.size(), 4u);
    ASSERT_EQ(dialog.ComboONOFF.size(), 6u);
    // The two load rows sit 360 twips apart, at 960 and 1320, and the controls of one row have to
    // share its height.
    EXPECT_EQ(ui::TwipsOf(dialog.Label1[2]).top(), 960);
    EXPECT_EQ(ui::TwipsOf(dialog.Label1[3]).top(), 1320);
    EXPECT_EQ(ui::TwipsOf(dialog.Picture2[2]).top(), 960);
    EXPECT_EQ(ui::TwipsOf(dialog.Picture2[3]).top(), 1320);
    EXPECT_EQ(ui::TwipsOf(dialog.Label5[3]).top(), 1380);
    EXPECT_EQ(ui::TwipsOf(dialog.Label2[3]).top(), 1320);
    EXPECT_EQ(ui::TwipsOf(dialog.ComboONOFF[5]).top(), 1320);
    EXPECT_EQ(ui::TwipsOf(dialog.ComboONOFF[5]).left(), 3840);
    EXPECT_EQ(ui::TwipsOf(dialog.CheckMaru).top(), 1740);
    EXPECT_EQ(ui::TwipsOf(dialog.CheckDanmenNo).top(), 2055);
    EXPECT_EQ(ui::TwipsOf(dialog.Frame1).height(), 2460);
    // Frame2 ends at 2760 + 1680 = 4440, and the buttons follow 100 twips below at 4540. A change
    // to one of these heights has to be carried through to the others.
    EXPECT_EQ(ui::TwipsOf(dialog.Frame2).top(), 2760);
    EXPECT_EQ(ui::TwipsOf(dialog.Frame2).height(), 1680);
    for (auto* button : dialog.Cmnd) EXPECT_EQ(ui::TwipsOf(button).top(), 4540);
    EXPECT_EQ(dialog.property("clientTwips").toSize(), QSize(5670, 5115));
    // The sixth list exists only in this layout. It must already have its two entries before the
    // dialog is shown.
    EXPECT_EQ(dialog.ComboONOFF[5]->count(), 2);

    Open(dialog);
    EXPECT_EQ(dialog.Label1[2]->text(), QStringLiteral("節点荷重"));
    EXPECT_EQ(dialog.Label1[3]->text(), QStringLiteral("要素荷重"));
    EXPECT_EQ(dialog.Label5[3]->text(), QStringLiteral("節点荷重"));
}

TEST_F(DispOptionTest, OtherSettingsGiveTheModelLayout)
{
    // Only a setting that reads as 1 gives the load layout. Empty, non-numeric and overflowing
    // text falls back to the model layout instead of stopping the dialog.
    for (const char* setting : {"0", "", "2", "abc", "1E999"}) {
        Layout(setting);
        DispOption dialog;
        EXPECT_FALSE(dialog.LoadLayout()) << setting;
        EXPECT_EQ(dialog.Label1.size(), 2u) << setting;
        EXPECT_EQ(dialog.ComboONOFF.size(), 5u) << setting;
        EXPECT_EQ(dialog.property("clientTwips").toSize(), QSize(5670, 4020)) << setting;
        EXPECT_EQ(ui::TwipsOf(dialog.Cmnd[0]).top(), 3480) << setting;
    }
}

TEST_F(DispOptionTest, LoadLayoutWritesLoadLinesThinSolidAndOn)
{
    Layout("1");
    DisplayInMemory.Model[5] = "節点荷重,3dot,鎖線,&H00FF00,OFF";
    DisplayInMemory.Model[6] = "要素荷重,2dot,点線,&HFF0000,OFF";
    // The table is written to the file and then set back to the defaults in memory, so the values
    // seen later can only have come from the file.
    drawing::WriteModelDisplaySettings();
    drawing::SetModelDisplayDefaults();
    DispOption dialog;
    Open(dialog);
    EXPECT_EQ(dialog.Picture2[2]->BackColor(), 0xFF00);
    Click(dialog.Cmnd[0]);
    EXPECT_TRUE(ui::DisplayDialogOk);
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[1], "\"要素番号,ＭＳ ゴシック(8pt),,ON,0\"");
    // This layout keeps just the colour of a load line: 3dot, 鎖線 and OFF become 1dot, 実線 and ON.
    // The colour is rewritten as well, so &H00FF00 comes out as &HFF00. Model[5] to Model[8] stand
    // in lines[9] to lines[12], because range values lie in between.
    EXPECT_EQ(lines[9], "\"節点荷重,1dot,実線,&HFF00,ON\"");
    EXPECT_EQ(lines[10], "\"要素荷重,1dot,実線,&HFF0000,ON\"");
    EXPECT_EQ(lines[11], "\"節点荷重,ＭＳ ゴシック(8pt),,ON\"");
}

TEST_F(DispOptionTest, ModelLayoutWritesLoadLinesBackAsRead)
{
    Layout("0");
    DisplayInMemory.Model[5] = "節点荷重,3dot,鎖線,&H00FF00,OFF";
    DisplayInMemory.Model[7] = "節点荷重,Arial(9pt)1,,OFF";
    DisplayInMemory.Model[8] = "断面の番号,ＭＳ ゴシック(8pt),,OFF,0";
    drawing::WriteModelDisplaySettings();
    drawing::SetModelDisplayDefaults();
    DispOption dialog;
    Open(dialog);
    // The label shows the name found in the file, yet OK writes the fixed name 断面番号, as the last
    // line checked below shows.
    EXPECT_EQ(dialog.Label5[2]->text(), QStringLiteral("断面の番号"));
    EXPECT_FALSE(dialog.CheckDanmenNo->isChecked());
    EXPECT_EQ(dialog.ComboONOFF[4]->currentText(), QStringLiteral("OFF"));
    Click(dialog.Cmnd[0]);
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "\"節点番号,ＭＳ ゴシック(8pt),&H0,ON\"");
    EXPECT_EQ(lines[3], "\"要素,1dot,実線,&HFF,ON\"");
    // Without controls for the load lines the dialog must pass them through unchanged, down to the
    // leading zeros in &H00FF00. Lines that do have controls are composed anew, which is why the
    // node number's colour is &H0.
    EXPECT_EQ(lines[9], "\"節点荷重,3dot,鎖線,&H00FF00,OFF\"");
    EXPECT_EQ(lines[11], "\"節点荷重,Arial(9pt)1,,OFF\"");
    EXPECT_EQ(lines[12], "\"断面番号,ＭＳ ゴシック(8pt),,OFF,0\"");
}

TEST_F(DispOptionTest, FirstShowingRereadsTheFileNotTheTableInMemory)
{
    Layout("0");
    // Changed in memory only and not written to the file, so opening the dialog has to discard it.
    DisplayInMemory.Model[1] = "節点番号,ＭＳ 明朝(9pt)1,&H00FF00,OFF";
    DispOption dialog;
    Open(dialog);
    EXPECT_EQ(dialog.Label2[0]->text(), QStringLiteral("ＭＳ ゴシック(8pt)"));
    EXPECT_EQ(DisplayInMemory.Model[1], "節点番号,ＭＳ ゴシック(8pt),&H000000,ON");
}

TEST_F(DispOptionTest, FontDialogPresetsTheSpecAndWritesTheChosenFont)
{
    Layout("0");
    DispOption dialog;
    Open(dialog);
    chooser.fonts.push_back(drawing::FontChoice{});  // confirmed unchanged
    Click(dialog.Label2[1]);
    ASSERT_EQ(chooser.fontPresets.size(), 1u);
    EXPECT_EQ(chooser.fontPresets[0].face, "ＭＳ ゴシック");
    EXPECT_EQ(chooser.fontPresets[0].size, 8);
    EXPECT_FALSE(chooser.fontPresets[0].bold);
    EXPECT_FALSE(chooser.fontPresets[0].italic);
    EXPECT_EQ(dialog.Label2[1]->text(), QStringLiteral("ＭＳ ゴシック(8pt)")) << "no style digit for a regular font";

    // The digit after the bracket is the style: 3 presets bold and italic, and a bold font alone
    // is written as 1. The size is preset as a whole number, 10 for 10.5, while a chosen 10.5 is
    // written in full.
    dialog.Label2[0]->setText(QStringLiteral("Arial(10.5pt)3"));
    chooser.fonts.push_back(drawing::FontChoice{"ＭＳ 明朝", 10.5, true, false});
    Click(dialog.Label2[0]);
    EXPECT_EQ(chooser.fontPresets[1].face, "Arial");
    EXPECT_EQ(chooser.fontPresets[1].size, 10);
    EXPECT_TRUE(chooser.fontPresets[1].bold);
    EXPECT_TRUE(chooser.fontPresets[1].italic);
    EXPECT_EQ(dialog.Label2[0]->text(), QStringLiteral("ＭＳ 明朝(10.5pt)1"));

    // Nothing is queued for this click, which the chooser treats as a cancelled dialog.
    Click(dialog.Label2[2]);  // cancelled
    EXPECT_EQ(dialog.Label2[2]->text(), QStringLiteral("ＭＳ ゴシック(8pt)"));

    Click(dialog.Cmnd[0]);
    const auto lines = FileLines();
    EXPECT_EQ(lines[0], "\"節点番号,ＭＳ 明朝(10.5pt)1,&H0,ON\"");
    EXPECT_EQ(lines[1], "\"要素番号,ＭＳ ゴシック(8pt),,ON,0\"");
    EXPECT_EQ(lines[12], "\"断面番号,ＭＳ ゴシック(8pt),,ON,1\"");
}

TEST_F(DispOptionTest, ColourDialogStartsAtTheSwatchAndWritesTheChosenColour)
{
    Layout("0");
    DispOption dialog;
    Open(dialog);
    const struct {
        drawing::Colour chosen;
        const char* text;
    } cases[] = {{0xFF, "&HFF"}, {0xFF0000, "&HFF0000"}, {0, "&H0"}, {0xFF00, "&HFF00"}};
    // Each round stores a colour, reads it back through a second dialog, and shows the first one
    // again because OK has closed it. The pair 0xFF and 0xFF0000 would expose swapped colour
    // bytes, and 0 shows that black is written as &H0 and not left blank.
    for (const auto& c : cases) {
        chooser.colours.push_back(c.chosen);
        Click(dialog.Picture2[1]);
        Click(dialog.Cmnd[0]);
        EXPECT_EQ(FileLines()[3], std::string("\"要素,1dot,実線,") + c.text + ",ON\"") << c.text;
        DispOption again;
        Open(again);
        EXPECT_EQ(again.Picture2[1]->BackColor(), c.chosen) << c.text;
        again.reject();
        dialog.show();
    }
    EXPECT_EQ(chooser.colourStarts[0], 0xFF);  // the element line's red

    // The value 1 differs from black by the least possible amount, so a dialog opened at 0 and a
    // swatch left at 1 can be told apart.
    dialog.Picture1->SetBackColor(1);
    Click(dialog.Picture1);  // cancelled: opened at black, left as it was
    EXPECT_EQ(chooser.colourStarts.back(), 0);
    EXPECT_EQ(dialog.Picture1->BackColor(), 1);
}

TEST_F(DispOptionTest, ListsAndCheckBoxesAreWrittenBack)
{
    Layout("0");
    DispOption dialog;
    Open(dialog);
    // ComboDOT[1] and ComboSEN[0] both belong to the element line, lines[3], while ComboONOFF[2]
    // switches the node line, lines[2]. The node line has no line style, so that part stays empty.
    dialog.ComboDOT[1]->setCurrentIndex(2);
    dialog.ComboSEN[0]->setCurrentIndex(4);
    dialog.ComboONOFF[2]->setCurrentIndex(1);
    // The two boxes start in opposite states: this one goes from 0 to 1 in lines[1], the other
    // from 1 to 0 in lines[12].
    Click(dialog.CheckMaru);
    Click(dialog.CheckDanmenNo);
    Click(dialog.Cmnd[0]);
    const auto lines = FileLines();
    EXPECT_EQ(lines[1], "\"要素番号,ＭＳ ゴシック(8pt),,ON,1\"");
    EXPECT_EQ(lines[2], "\"節点,1dot,,&H0,OFF\"");
    EXPECT_EQ(lines[3], "\"要素,3dot,二点鎖線,&HFF,ON\"");
    EXPECT_EQ(lines[12], "\"断面番号,ＭＳ ゴシック(8pt),,ON,0\"");
}

TEST_F(DispOptionTest, KeysPressNoButton)
{
    Layout("0");
    DispOption dialog;
    Open(dialog);
    // A plain QDialog closes on Escape and presses its default button on Return. Both have to be
    // suppressed here, and the absent file confirms that OK did not run.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(ui::DisplayDialogOk);
    EXPECT_FALSE(fs::exists(File("MODELEST.PRM")));
}

}  // namespace
}  // namespace korvel::test
