// "表示属性設定（断面算定用）" offscreen: the default bands, the band-limit
// fields, the grey fields, Enter and what OK writes.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "display_fixture.h"
#include "support/message_box_picture.h"
#include "platform/textfile.h"
#include "ui/display/DispOptionDesgn.h"

namespace korvel::test {
namespace {

using namespace drawing;

// Drives the band dialog through its widgets and checks what arrives in three places: the widget
// texts, the strings in DisplayInMemory.Design and the lines of DESGNEST.PRM. A typical test opens
// a fresh dialog, types a limit, lets Leave move the focus so that the limit is weighed, then
// clicks Cmnd[0] to store. Neighbouring bands share a limit: Text1[i] is the lower limit of band i
// and Text2[i + 1] repeats it as the upper limit of the band below, so both are checked together.
// Band i is stored in Design[i + 5], so band 1 is Design[6].
class DispOptionDesgnTest : public DisplayDialogTest {};

TEST_F(DispOptionDesgnTest, DefaultsShowTheSixBands)
{
    DispOptionDesgn dialog;
    Open(dialog);
    // Limits are shown with two decimals, padded on the left to six characters. Each lower limit
    // returns one place later as an upper limit: 0.90 is lower[1] and upper[2]. The empty strings
    // at both ends of upper are never compared, because those two fields do not exist.
    const char* lower[] = {"  1.00", "  0.90", "  0.50", "  0.30", "  0.00", "  0.00"};
    const char* upper[] = {"", "  1.00", "  0.90", "  0.50", "  0.30", ""};
    const Colour colours[] = {0xFF, 0xFFFF, 0xFF00, 0xFF0000, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dialog.Text1[i]->text(), QString::fromUtf8(lower[i])) << i;
        if (dialog.Text2[i]) { EXPECT_EQ(dialog.Text2[i]->text(), QString::fromUtf8(upper[i])) << i; }
        // Picture2 and ComboDOT keep band i at i + 1, while Text1, Text2 and ComboSEN keep it at
        // i. Mixing the two offsets would check a neighbouring band.
        EXPECT_EQ(dialog.Picture2[i + 1]->BackColor(), colours[i]) << i;
        EXPECT_EQ(dialog.ComboDOT[i + 1]->currentText(), QStringLiteral("1dot"));
        EXPECT_EQ(dialog.ComboSEN[i]->currentText(), QStringLiteral("実線"));
    }
    // The top band is open upwards and the last one shows no upper limit. Their places in Text2
    // hold null so that the other indexes still match the bands; a loop over Text2 has to test for
    // it.
    EXPECT_EQ(dialog.Text2[0], nullptr);
    EXPECT_EQ(dialog.Text2[5], nullptr);
    EXPECT_EQ(dialog.ComboONOFF[0]->currentText(), QStringLiteral("ON"));
    EXPECT_EQ(dialog.ComboONOFF[1]->currentText(), QStringLiteral("ON"));
    EXPECT_EQ(dialog.ComboONOFF[3]->currentText(), QStringLiteral("OFF"));
    EXPECT_FALSE(dialog.CheckMaru->isChecked());
    EXPECT_FALSE(dialog.CheckDanmenNo->isChecked());
    EXPECT_EQ(dialog.Label1[2]->text(), QStringLiteral("≦σ＜"));
    EXPECT_EQ(dialog.Label1[6]->text(), QStringLiteral("≦σ"));
    EXPECT_EQ(dialog.property("clientTwips").toSize(), QSize(7695, 6120));
}

TEST_F(DispOptionDesgnTest, OkOnTheDefaultsWritesTheDialogsForm)
{
    // Emptied so that the fifth line of the file has a known content. An empty entry is written as
    // a bare empty line, while the filled ones compared here are put in quotes.
    DisplayInMemory.Design[4] = "";
    DispOptionDesgn dialog;
    Open(dialog);
    Click(dialog.Cmnd[0]);
    EXPECT_TRUE(ui::DisplayDialogOk);
    const auto lines = textfile::ReadLines(File("DESGNEST.PRM"));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "\"Ver3\"");
    EXPECT_EQ(lines[4], "");
    // A missing upper limit is written as a single space, which keeps the number of
    // comma-separated parts the same for each band. The colour is written in hex without leading
    // zeros.
    EXPECT_EQ(lines[5], "\"  1.00, ,1dot,実線,&HFF,ON\"");
    EXPECT_EQ(lines[6], "\"  0.90,  1.00,1dot,実線,&HFFFF,ON\"");
    EXPECT_EQ(lines[10], "\"  0.00, ,1dot,実線,&H0,ON\"");
    EXPECT_EQ(lines[11], "\"断面番号,ＭＳ ゴシック(8pt),,OFF,0\"");
}

TEST_F(DispOptionDesgnTest, LowerLimitIsAlsoTheUpperLimitOfTheBandBelow)
{
    DispOptionDesgn dialog;
    Open(dialog);
    // The text is reformatted only when the focus leaves: .4 becomes 0.40, and the band below
    // takes it over as its upper limit in the same step.
    Type(dialog.Text1[2], QStringLiteral(".4"));
    Leave(dialog.ComboONOFF[0]);
    EXPECT_EQ(dialog.Text1[2]->text(), QStringLiteral("  0.40"));
    EXPECT_EQ(dialog.Text2[3]->text(), QStringLiteral("  0.40"));
    Type(dialog.Text1[1], QStringLiteral("0.85"));
    Leave(dialog.ComboONOFF[0]);
    EXPECT_EQ(dialog.Text1[1]->text(), QStringLiteral("  0.85"));
    EXPECT_EQ(dialog.Text2[2]->text(), QStringLiteral("  0.85"));
    Click(dialog.Cmnd[0]);
    // Band 2 has changed at both ends: its own lower limit is 0.40, and its upper limit 0.85 came
    // from the field of band 1. One edit therefore alters two stored entries.
    EXPECT_EQ(DisplayInMemory.Design[6], "  0.85,  1.00,1dot,実線,&HFFFF,ON");
    EXPECT_EQ(DisplayInMemory.Design[7], "  0.40,  0.85,1dot,実線,&HFF00,ON");
    EXPECT_EQ(DisplayInMemory.Design[8], "  0.30,  0.40,1dot,実線,&HFF0000,ON");
}

TEST_F(DispOptionDesgnTest, ALimitThatIsNoNumberOrBeyondItsFieldIsRefusedAndTheOldOneStays)
{
    // The inputs fail for different reasons: no number, too large for a double, below 0, above
    // 999.99, empty, and a number with something left over behind it.
    for (const char* typed : {"abc", "1e999", "-0.5", "1000", "", "0.9x"}) {
        SCOPED_TRACE(typed);
        DispOptionDesgn dialog;
        Open(dialog);
        port.messages.clear();
        // The answer has to be queued before the step that raises the message, because the box
        // comes up while Leave is still running.
        port.Queue(ui::Answer::Ok);
        Type(dialog.Text1[2], QString::fromUtf8(typed));
        // Typing an empty string sends no key, so the old text is still there and selected. The
        // Delete key then empties the field as a user would.
        if (dialog.Text1[2]->hasSelectedText()) QTest::keyClick(dialog.Text1[2], Qt::Key_Delete);  // emptied
        Leave(dialog.ComboONOFF[0]);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text,
                  "断面算定比の境界値の入力が正しくありません。\n0 から 999.99 までの数値を入力してください。");
        EXPECT_EQ(port.messages[0].title, "表示属性設定（断面算定用）");
        EXPECT_EQ(dialog.Text1[2]->text(), QStringLiteral("  0.50"));
        EXPECT_EQ(dialog.Text2[3]->text(), QStringLiteral("  0.50"));
        // The refusal has put 0.50 back, so OK finds a valid limit and raises no second message;
        // the count stays at 1.
        Click(dialog.Cmnd[0]);
        EXPECT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(DisplayInMemory.Design[7], "  0.50,  0.90,1dot,実線,&HFF00,ON");
    }
    // What the dialog wrote reads back without a notice.
    port.messages.clear();
    ReadDesignDisplaySettings();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(DisplayInMemory.Design[8], "  0.30,  0.50,1dot,実線,&HFF0000,ON");
}

// The bands only mean something with limits that fall from band to band: a
// typed lower limit at or above the band above, or at or below the band
// below, once kept with two decimals, is refused where it is typed.
TEST_F(DispOptionDesgnTest, ALimitOutOfOrderOrThatRoundsEqualIsRefusedWhereItIsTyped)
{
    // field is an index into Text1, and the repeated limit sits in Text2[field + 1]. why is the
    // second half of the expected message.
    struct Case {
        int field;
        const char* typed;
        const char* why;  // empty: taken
    };
    // The comparison uses the value rounded to two decimals, not the typed one. 0.896 becomes
    // 0.90, equals the limit above and is refused; 0.894 becomes 0.89 and is taken. Field 3 has
    // 0.00 below it, so 0 is refused while 0.01 passes.
    const std::vector<Case> cases = {
        {2, "0.95", "上の行の境界値 0.90 より小さい値を入力してください（0.95 は 0.95 として比べます）。"},
        {2, "0.9", "上の行の境界値 0.90 より小さい値を入力してください（0.9 は 0.90 として比べます）。"},
        {2, "0.896", "上の行の境界値 0.90 より小さい値を入力してください（0.896 は 0.90 として比べます）。"},
        {3, "0.500000001", "上の行の境界値 0.50 より小さい値を入力してください（0.500000001 は 0.50 として比べます）。"},
        {2, "0.3", "下の行の境界値 0.30 より大きい値を入力してください（0.3 は 0.30 として比べます）。"},
        {3, "0", "下の行の境界値 0.00 より大きい値を入力してください（0 は 0.00 として比べます）。"},
        {1, "1.00", "上の行の境界値 1.00 より小さい値を入力してください（1.00 は 1.00 として比べます）。"},
        {1, "0.5", "下の行の境界値 0.50 より大きい値を入力してください（0.5 は 0.50 として比べます）。"},
        {2, "0.894", ""},
        {3, "0.01", ""},
        {1, "0.99", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DispOptionDesgn dialog;
        Open(dialog);
        const QString before = dialog.Text1[c.field]->text();
        const QString below = dialog.Text2[c.field + 1]->text();
        port.messages.clear();
        if (*c.why) port.Queue(ui::Answer::Ok);
        Type(dialog.Text1[c.field], QString::fromUtf8(c.typed));
        Leave(dialog.ComboONOFF[0]);
        if (!*c.why) {
            EXPECT_TRUE(port.messages.empty());
            // For a taken value the two fields are compared with each other, which shows that the
            // new limit reached the band below.
            EXPECT_EQ(dialog.Text1[c.field]->text(), dialog.Text2[c.field + 1]->text());
            continue;
        }
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, std::string("断面算定比の境界値の入力が正しくありません。\n"
                                                     "境界値は下の行ほど小さくなるよう、") + c.why);
        EXPECT_EQ(port.messages[0].title, "表示属性設定（断面算定用）");
        // Only the longest typed text is saved as a picture, as it makes the widest demand on the
        // box. The step checks nothing itself.
        if (std::string(c.typed) == "0.500000001") {
            SaveMessageBoxPicture(port.messages[0], "design_band_refusal.png");  // a look at it
        }
        EXPECT_EQ(dialog.Text1[c.field]->text(), before);
        EXPECT_EQ(dialog.Text2[c.field + 1]->text(), below);
        Click(dialog.Cmnd[0]);
        EXPECT_EQ(port.messages.size(), 1u);
        // Bands 1 to 3 hold the fields edited in the cases together with the copies below them, so
        // these entries show that a refused value left no trace.
        EXPECT_EQ(DisplayInMemory.Design[6], "  0.90,  1.00,1dot,実線,&HFFFF,ON");
        EXPECT_EQ(DisplayInMemory.Design[7], "  0.50,  0.90,1dot,実線,&HFF00,ON");
        EXPECT_EQ(DisplayInMemory.Design[8], "  0.30,  0.50,1dot,実線,&HFF0000,ON");
    }
}

// OK with a limit typed and not yet left weighs it the same way.
TEST_F(DispOptionDesgnTest, OkRefusesALimitOutOfOrderStillInItsField)
{
    DispOptionDesgn dialog;
    Open(dialog);
    // setText and click() leave the focus where it is, unlike Type and Leave in the other tests.
    // The limit is therefore weighed by OK itself, and not by the field being left beforehand.
    dialog.Text1[2]->setText(QStringLiteral("0.95"));
    port.Queue(ui::Answer::Ok);
    dialog.Cmnd[0]->click();
    QApplication::processEvents();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("上の行の境界値 0.90 より小さい値"), std::string::npos) << port.messages[0].text;
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(ui::DisplayDialogOk);
    EXPECT_EQ(dialog.Text1[2]->text().trimmed(), QStringLiteral("0.50"));
}

TEST_F(DispOptionDesgnTest, EnterFollowsTheTabOrder)
{
    DispOptionDesgn dialog;
    Open(dialog);
    EXPECT_TRUE(dialog.ComboONOFF[0]->hasFocus());
    // Four stops give three steps: Return in order[i] must land on order[i + 1]. From Text1[3] the
    // focus goes on to ComboDOT[0], past the grey lower limits of the last two bands.
    QWidget* order[] = {dialog.Text1[1], dialog.Text1[2], dialog.Text1[3], dialog.ComboDOT[0]};
    for (int i = 0; i < 3; ++i) {
        order[i]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(order[i], Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(order[i + 1]->hasFocus()) << i;
    }
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DispOptionDesgnTest, GreyFieldsRefuseTyping)
{
    DispOptionDesgn dialog;
    Open(dialog);
    // The top limit is checked by its enabled state alone; the other grey fields are checked by
    // sending them keys.
    EXPECT_FALSE(dialog.Text1[0]->isEnabled());
    std::vector<QLineEdit*> grey{dialog.Text1[4], dialog.Text1[5]};
    // The range stops at 4 because Text2[0] and Text2[5] are null.
    for (int i = 1; i <= 4; ++i) grey.push_back(dialog.Text2[i]);
    for (QLineEdit* field : grey) {
        const QString before = field->text();
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Both adding and deleting are tried, since a field that blocks only one of them could
        // still be changed.
        QTest::keyClicks(field, QStringLiteral("9"));
        QTest::keyClick(field, Qt::Key_Backspace);
        Leave(dialog.ComboONOFF[0]);
        EXPECT_EQ(field->text(), before) << field->objectName().toStdString();
        EXPECT_EQ(field->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
    }
    Click(dialog.Cmnd[0]);
    // Grey fields still take part in writing: band 4 keeps its limits 0.00 and 0.30.
    EXPECT_EQ(DisplayInMemory.Design[9], "  0.00,  0.30,1dot,実線,&H0,ON");
}

TEST_F(DispOptionDesgnTest, SwatchesAndListsAreWrittenBack)
{
    DispOptionDesgn dialog;
    Open(dialog);
    // The colour has to be queued before the click, which opens the colour dialog and takes its
    // answer from here.
    chooser.colours.push_back(0x808080);
    Click(dialog.Picture2[5]);
    // Picture2[5], ComboDOT[5] and ComboSEN[4] all belong to band 4 and so to Design[9]. List
    // index 4 is 5dot, index 1 is 鎖線. ComboONOFF[3] belongs to the section number line, where
    // index 0 is ON.
    dialog.ComboDOT[5]->setCurrentIndex(4);
    dialog.ComboSEN[4]->setCurrentIndex(1);
    dialog.ComboONOFF[3]->setCurrentIndex(0);
    Click(dialog.CheckDanmenNo);
    Click(dialog.Cmnd[0]);
    EXPECT_EQ(DisplayInMemory.Design[9], "  0.00,  0.30,5dot,鎖線,&H808080,ON");
    EXPECT_EQ(DisplayInMemory.Design[11], "断面番号,ＭＳ ゴシック(8pt),,ON,1");
}

}  // namespace
}  // namespace korvel::test
