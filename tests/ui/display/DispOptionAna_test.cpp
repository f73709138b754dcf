// "表示属性設定（解析結果表示用）" offscreen: the defaults shown, the seven
// fields, Enter and the tab order, the all-cases box and what OK writes.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "display_fixture.h"
#include "support/message_box_picture.h"
#include "platform/textfile.h"
#include "ui/display/DispOptionAna.h"

namespace korvel::test {
namespace {

using namespace drawing;

// Drives the dialog offscreen through the fixture's Open, Type, Leave and Click, and compares
// widget text, queued messages, settings globals and the lines of LOADEST1.PRM. DisplayInMemory
// and the globals are read when the dialog opens, so a test sets them before Open. Answers for
// expected message boxes, fonts and colours are queued before the step that asks for them. Text1
// mixes two kinds of field: 0, 1, 2 and 6 are diagram sizes in mm, 3 to 5 are decimal counts.
class DispOptionAnaTest : public DisplayDialogTest {};

TEST_F(DispOptionAnaTest, DefaultsAreShown)
{
    DispOptionAna dialog;
    Open(dialog);
    // The decimal counts are right-aligned to ten characters, nine spaces and the digit, while the
    // sizes below are shown without padding.
    for (int i : {3, 4, 5}) EXPECT_EQ(dialog.Text1[i]->text(), QStringLiteral("         1")) << i;
    for (int i : {0, 1, 2, 6}) EXPECT_EQ(dialog.Text1[i]->text(), QStringLiteral("5")) << i;
    for (auto* c : dialog.ComboDOT) EXPECT_EQ(c->currentText(), QStringLiteral("1dot"));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(dialog.ComboSEN[i]->currentText(), QStringLiteral("実線"));
    for (int i = 0; i < 8; ++i) {
        const bool off = i == 0 || i == 1 || i == 7;  // node, element and section numbers
        EXPECT_EQ(dialog.ComboONOFF[i]->currentText(), off ? QStringLiteral("OFF") : QStringLiteral("ON")) << i;
    }
    // Colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue and 0xFF is
    // red.
    EXPECT_EQ(dialog.PictureColor[9]->BackColor(), 0xFF0000);   // tension blue
    EXPECT_EQ(dialog.PictureColor[10]->BackColor(), 0xFF);      // compression red
    EXPECT_EQ(dialog.PictureColor[3]->BackColor(), 0xFF00);
    EXPECT_TRUE(dialog.Check1->isChecked());
    EXPECT_EQ(dialog.Label2[5]->text(), QStringLiteral("ＭＳ ゴシック(8pt)"));
    EXPECT_EQ(dialog.property("clientTwips").toSize(), QSize(11220, 6855));
}

// Result counts from 1 and the file's lines from 0, so Result[5] comes out as lines[4] and
// Result[7] as lines[6]. The stored colour &H00FF00 is written as &HFF00. The label and the last
// entry do not come from the stored text: 剪断 with OFF is written as せん断力 with ON.
TEST_F(DispOptionAnaTest, OkWritesTheLinesWithoutColourZerosAndTheFields)
{
    DisplayInMemory.Result[5] = "変位,1dot,実線,&H00FF00,OFF";
    DisplayInMemory.Result[7] = "剪断,2dot,鎖線,&HFF0000,OFF";
    DispOptionAna dialog;
    Open(dialog);
    Type(dialog.Text1[0], QStringLiteral("12"));
    // 1189 is the largest size accepted, so this also covers the upper end of the range.
    Type(dialog.Text1[1], QStringLiteral("1189"));
    Type(dialog.Text1[2], QStringLiteral(" .5 "));
    Type(dialog.Text1[6], QStringLiteral("2.5"));
    // Moves the focus out of the last typed field, so that its text is taken before OK is clicked.
    Leave(dialog.ComboONOFF[0]);
    Click(dialog.Check1);
    EXPECT_FALSE(dialog.Check1->isChecked());
    Click(dialog.Cmnd[0]);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_TRUE(ui::DisplayDialogOk);
    EXPECT_EQ(DispDiagramMaxMm, 12);
    EXPECT_EQ(ShearDiagramMaxMm, 1189);
    EXPECT_EQ(MomentDiagramMaxMm, 0.5f);
    EXPECT_EQ(AxialDiagramMaxMm, 2.5f);
    EXPECT_FALSE(ScaleOverAllLoadCases);
    const auto lines = textfile::ReadLines(File("LOADEST1.PRM"));
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "\"節点番号,ＭＳ ゴシック(8pt),&H0,OFF\"");
    EXPECT_EQ(lines[4], "\"変位,1dot,実線,&HFF00,ON\"");
    EXPECT_EQ(lines[5], "\"軸力,ＭＳ ゴシック(8pt),&HFF00,ON\"");
    EXPECT_EQ(lines[6], "\"せん断力,2dot,鎖線,&HFF0000,ON\"");
    EXPECT_EQ(lines[11], "12");
    EXPECT_EQ(lines[12], "1189");
    EXPECT_EQ(lines[13], ".5");
    EXPECT_EQ(lines[17], "2.5");
    EXPECT_EQ(lines[19], "#FALSE#");
    // What the dialog wrote reads back without a notice.
    ReadResultDisplaySettings();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(ShearDiagramMaxMm, 1189);
}

// Each case gets a fresh dialog, types one bad value and leaves the field. The refusal must come
// once, name the field and its range, and put the old text back, so that a following OK succeeds
// with the earlier values. The cases cover a negative, zero, trailing letters, a number too large
// for a double, an empty field, and both sides of the 0 to 15 range for decimals.
TEST_F(DispOptionAnaTest, ATypedValueTheSettingsFileWouldRefuseIsRefusedWhereItIsTyped)
{
    const struct {
        int field;
        const char* typed;
        const char* message;
    } cases[] = {
        {0, "-5", "変位最大値の入力が正しくありません。\n0 より大きく 1189 以下の数値（ｍｍ）を入力してください。"},
        {1, "0", "せん断力最大値の入力が正しくありません。\n0 より大きく 1189 以下の数値（ｍｍ）を入力してください。"},
        {2, "12abc", "モーメント最大値の入力が正しくありません。\n0 より大きく 1189 以下の数値（ｍｍ）を入力してください。"},
        {6, "1e999", "軸力最大値の入力が正しくありません。\n0 より大きく 1189 以下の数値（ｍｍ）を入力してください。"},
        {6, "", "軸力最大値の入力が正しくありません。\n0 より大きく 1189 以下の数値（ｍｍ）を入力してください。"},
        {3, "16", "軸力結果の表示桁数の入力が正しくありません。\n0 から 15 までの数値を入力してください。"},
        {5, "-1", "モーメント結果の表示桁数の入力が正しくありません。\n0 から 15 までの数値を入力してください。"},
    };
    // A value other than the default 5, so the checks after OK show that the earlier setting
    // survived and was not replaced by a default.
    DispDiagramMaxMm = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DispOptionAna dialog;
        Open(dialog);
        QLineEdit* field = dialog.Text1[static_cast<std::size_t>(c.field)];
        const QString before = field->text();
        port.messages.clear();
        port.Queue(ui::Answer::Ok);
        Type(field, QString::fromUtf8(c.typed));
        // Typing an empty string sends no keys and leaves the old text selected; Delete then
        // empties the field as a user would.
        if (field->hasSelectedText()) QTest::keyClick(field, Qt::Key_Delete);  // typed nothing: emptied
        Leave(dialog.ComboONOFF[0]);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, c.message);
        EXPECT_EQ(port.messages[0].title, "表示属性設定（解析結果表示用）");
        EXPECT_EQ(port.messages[0].icon, ui::Icon::Warning);
        EXPECT_EQ(field->text(), before);  // the old value stays
        EXPECT_TRUE(dialog.isVisible());
        Click(dialog.Cmnd[0]);
        // Still the one message from leaving the field: OK finds the restored text valid and asks
        // nothing more.
        EXPECT_EQ(port.messages.size(), 1u);
        EXPECT_TRUE(ui::DisplayDialogOk);
        EXPECT_EQ(DispDiagramMaxMm, 7);
        EXPECT_EQ(AxialDecimals, 1);
    }
    // Every later read of what was written is without a notice.
    port.messages.clear();
    ReadResultDisplaySettings();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(DispDiagramMaxMm, 7);
}

// OK has to check the fields itself, because a text can reach it without its field having been
// left. A refusal restores the old text, returns the focus to that field and writes no file.
TEST_F(DispOptionAnaTest, OkRefusesATextStillInItsFieldAndStaysOpen)
{
    DispOptionAna dialog;
    Open(dialog);
    dialog.Text1[0]->setText(QStringLiteral("-5"));  // set, its field never left
    port.Queue(ui::Answer::Ok);
    // Called directly instead of clicking the button, so no click takes part and the check can
    // only come from OK.
    dialog.Cmnd_Click(0);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text.rfind("変位最大値の入力が正しくありません", 0), 0u);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(ui::DisplayDialogOk);
    EXPECT_EQ(dialog.Text1[0]->text(), QStringLiteral("5"));
    EXPECT_TRUE(dialog.Text1[0]->hasFocus());
    EXPECT_FALSE(fs::exists(File("LOADEST1.PRM")));
}

TEST_F(DispOptionAnaTest, FieldsTrimOnFocusAlignOnLeavingAndRefuseMoreThanTenCharacters)
{
    DispOptionAna dialog;
    Open(dialog);
    dialog.Text1[3]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(dialog.Text1[3]->text(), QStringLiteral("1"));
    // Cut to its last ten characters the text would be another number.
    port.Queue(ui::Answer::Ok);
    // Eleven characters whose value, 3, would be within range; the length alone causes the
    // refusal.
    Type(dialog.Text1[4], QStringLiteral("00000000003"));
    Leave(dialog.Text1[5]);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text.rfind("せん断力結果の表示桁数の入力が正しくありません", 0), 0u);
    EXPECT_EQ(dialog.Text1[3]->text(), QStringLiteral("         1"));
    EXPECT_EQ(dialog.Text1[4]->text(), QStringLiteral("         1"));
    // The surrounding spaces are dropped before the value is aligned again, so " 3 " ends as nine
    // spaces and 3.
    Type(dialog.Text1[4], QStringLiteral(" 3 "));
    Leave(dialog.ComboONOFF[0]);
    EXPECT_EQ(dialog.Text1[4]->text(), QStringLiteral("         3"));
    Click(dialog.Cmnd[0]);
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(ShearDecimals, 3);
    EXPECT_TRUE(ui::DisplayDialogOk);
}

// "1.000000001" is a size in range, but longer than the ten characters the
// field keeps: the refusal says so, not the range.
TEST_F(DispOptionAnaTest, AnOverLongValueIsRefusedSayingItIsLongerThanTenCharacters)
{
    DispOptionAna dialog;
    Open(dialog);
    port.Queue(ui::Answer::Ok);
    // Eleven characters, one too many; the same number with one zero fewer is ten characters and
    // is taken below.
    Type(dialog.Text1[0], QStringLiteral("1.000000001"));
    Leave(dialog.Text1[1]);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "変位最大値の入力が正しくありません。\n「1.000000001」は 11 文字あります。"
                                     "設定ファイルには 10 文字までしか保存できないため、10 文字以内で入力してください。");
    SaveMessageBoxPicture(port.messages[0], "result_field_too_long.png");  // a look at it
    EXPECT_EQ(dialog.Text1[0]->text(), QStringLiteral("5"));
    // within ten characters it is taken
    Type(dialog.Text1[0], QStringLiteral("1.00000001"));
    Leave(dialog.Text1[1]);
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(dialog.Text1[0]->text(), QStringLiteral("1.00000001"));
}

TEST_F(DispOptionAnaTest, EnterMovesTheFocusInTabOrder)
{
    DispOptionAna dialog;
    Open(dialog);
    // Tab order is not index order: the last decimal field leads to the OK button, and the axial
    // size field to the all-cases box.
    const struct {
        QWidget* from;
        QWidget* to;
    } cases[] = {
        {dialog.Text1[0], dialog.Text1[1]},
        {dialog.Text1[5], dialog.Cmnd[0]},
        {dialog.Text1[6], dialog.Check1},
    };
    for (const auto& c : cases) {
        c.from->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(c.from, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(c.to->hasFocus()) << c.from->objectName().toStdString();
    }
    // Return only moves the focus; it must not act as OK, even when the next stop is the OK
    // button.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(ui::DisplayDialogOk);
    EXPECT_FALSE(fs::exists(File("LOADEST1.PRM")));
}

TEST_F(DispOptionAnaTest, UnreadableLinesShowFirstEntriesAndBlack)
{
    // 7dot and 波線 are not entries of their lists and FF lacks the &H prefix, so each falls back on
    // its own, while the readable ON is kept.
    DisplayInMemory.Result[4] = "要素,7dot,波線,FF,ON,x";
    DisplayInMemory.Result[2] = "要素番号";
    DispOptionAna dialog;
    Open(dialog);
    EXPECT_EQ(dialog.ComboDOT[1]->currentText(), QStringLiteral("1dot"));
    EXPECT_EQ(dialog.ComboSEN[1]->currentText(), QStringLiteral("実線"));
    EXPECT_EQ(dialog.ComboONOFF[3]->currentText(), QStringLiteral("ON"));
    EXPECT_EQ(dialog.PictureColor[2]->BackColor(), 0);
    EXPECT_EQ(dialog.Label2[1]->text(), QString());
    EXPECT_FALSE(dialog.CheckMaru->isChecked());
    // The element-number line without a font is no line the settings file
    // takes: nothing is stored until a font is chosen.
    port.Queue(ui::Answer::Ok);
    Click(dialog.Cmnd[0]);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "表示属性に保存できない値があります: 要素番号,,,ON,0");
    EXPECT_TRUE(dialog.isVisible());
    // The refusal concerns the other line, Result[2], yet this one is untouched too: nothing is
    // stored unless all of it can be.
    EXPECT_EQ(DisplayInMemory.Result[4], "要素,7dot,波線,FF,ON,x");
    chooser.fonts.push_back(FontChoice{"ＭＳ 明朝", 9, false, false});
    Click(dialog.Label2[1]);
    Click(dialog.Cmnd[0]);
    // Once OK succeeds, the unreadable text is replaced by the fallbacks the boxes showed, and the
    // extra sixth entry is gone.
    EXPECT_EQ(DisplayInMemory.Result[4], "要素,1dot,実線,&H0,ON");
    EXPECT_EQ(DisplayInMemory.Result[2], "要素番号,ＭＳ 明朝(9pt),,ON,0");
}

// Tries 1000 points, just over the limit, then 999, the largest allowed. After the refusal the
// label must still show the old font.
TEST_F(DispOptionAnaTest, AFontBeyondWhatTheFileHoldsIsRefusedAndTheBoxKept)
{
    DispOptionAna dialog;
    Open(dialog);
    chooser.fonts.push_back(FontChoice{"Arial", 1000, false, false});
    port.Queue(ui::Answer::Ok);
    Click(dialog.Label2[2]);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "フォントの大きさは 1 から 999 ポイントまでです。");
    EXPECT_EQ(dialog.Label2[2]->text(), QStringLiteral("ＭＳ ゴシック(8pt)"));
    chooser.fonts.push_back(FontChoice{"Arial", 999, true, false});
    Click(dialog.Label2[2]);
    // The trailing 1 comes from the flag set in this choice; the fonts chosen without flags end at
    // the bracket.
    EXPECT_EQ(dialog.Label2[2]->text(), QStringLiteral("Arial(999pt)1"));
}

TEST_F(DispOptionAnaTest, AxialSwatchesTakeTheChosenColours)
{
    DispOptionAna dialog;
    Open(dialog);
    // Only one colour is queued for two clicks, so the second chooser returns none and the
    // compression swatch keeps its red.
    chooser.colours.push_back(0x00FF00);
    Click(dialog.PictureColor[9]);
    Click(dialog.PictureColor[10]);  // cancelled
    // The chooser must open on the colour each swatch shows at that moment.
    EXPECT_EQ(chooser.colourStarts, (std::vector<Colour>{0xFF0000, 0xFF}));
    Click(dialog.Cmnd[0]);
    EXPECT_EQ(TensionColor, 0xFF00);
    EXPECT_EQ(CompressionColor, 0xFF);
    // Both axial colours share one line as decimal numbers, tension first: 0xFF00 is 65280 and
    // 0xFF is 255.
    EXPECT_EQ(textfile::ReadLines(File("LOADEST1.PRM"))[18], "65280,255");
}

}  // namespace
}  // namespace korvel::test
