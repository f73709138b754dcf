// "表示範囲設定" offscreen: the fields as they open, reformatting on leaving,
// Enter, OK and cancel.
#include <QComboBox>
#include <QPushButton>

#include "display_fixture.h"
#include "drawing/display_lines.h"
#include "platform/textfile.h"
#include "ui/display/SetLimit1.h"

namespace korvel::test {
namespace {

using drawing::DisplayInMemory;
using drawing::kSingleMax;

// Checks how the range dialog turns text into limits for two axes: Text1[axis] is the minimum,
// Text2[axis] the maximum, and Combo1 the rule for lines that cross the border. Leaving a field
// reformats its text, and OK stores the values in RangeMin, RangeMax and RangeMode and writes
// MODELEST.PRM. A blank field means no limit and is stored as -kSingleMax or kSingleMax, which
// opens as blank again.
class SetLimit1Test : public DisplayDialogTest {};

TEST_F(SetLimit1Test, DefaultsOpenEmptyWithTheWholeLineRule)
{
    // Set to true first, so that the next check shows the constructor clearing a result left by an
    // earlier dialog.
    ui::DisplayDialogOk = true;
    SetLimit1 dialog;
    EXPECT_FALSE(ui::DisplayDialogOk);
    Open(dialog);
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_EQ(dialog.Text1[axis]->text(), QString());
        EXPECT_EQ(dialog.Text2[axis]->text(), QString());
    }
    EXPECT_EQ(dialog.Combo1->currentText(), QStringLiteral("線分が全て範囲内の時表示"));
    EXPECT_EQ(dialog.Combo1->count(), 2);
    // The item data carries the number stored as RangeMode, so the second rule is 0 although its
    // index is 1.
    EXPECT_EQ(dialog.Combo1->itemData(1).toInt(), 0);
    EXPECT_TRUE(dialog.Text1[0]->hasFocus());
    EXPECT_EQ(dialog.property("clientTwips").toSize(), QSize(3495, 3675));
}

TEST_F(SetLimit1Test, TypedTextIsReformattedOnLeavingAndStoredByOk)
{
    // Shown text is padded on the left to eight characters. 1E9 would need ten digits and switches
    // to 1.00e+09. Spaces inside a number are dropped, so " 2 5 " is 25; &H10 is read as hex and
    // gives 16; text that is no number becomes 0.
    const struct {
        const char* typed;
        const char* shown;
        double stored;
    } cases[] = {
        {"0.25", "    0.25", 0.25},       {"-.5", "    -0.5", -0.5}, {"1234.5", "  1234.5", 1234.5},
        {"12.34567", "12.34567", 12.34567}, {"abc", "       0", 0},   {"1E+10", "1.00e+10", 1e10},
        {"1E9", "1.00e+09", 1e9},           {" 2 5 ", "      25", 25}, {"&H10", "      16", 16},
    };
    for (const auto& c : cases) {
        SetLimit1 dialog;
        Open(dialog);
        Type(dialog.Text2[1], QString::fromUtf8(c.typed));
        Leave(dialog.Text1[0]);
        EXPECT_EQ(dialog.Text2[1]->text(), QString::fromUtf8(c.shown)) << c.typed;
        Click(dialog.Cmnd[0]);
        EXPECT_TRUE(ui::DisplayDialogOk);
        // The tolerance scales with the value, so for a stored 0 the match has to be exact.
        EXPECT_NEAR(DisplayInMemory.RangeMax[1], c.stored, std::abs(c.stored) * 1e-12) << c.typed;
        EXPECT_EQ(DisplayInMemory.RangeMin[0], -kSingleMax) << c.typed;
    }
}

TEST_F(SetLimit1Test, TypingStopsAtEightCharacters)
{
    SetLimit1 dialog;
    Open(dialog);
    // Ten characters are sent and the last two are dropped as they arrive. The remaining 12.34567
    // fills the eight places exactly, so leaving the field does not alter it.
    Type(dialog.Text1[1], QStringLiteral("12.3456789"));
    EXPECT_EQ(dialog.Text1[1]->text(), QStringLiteral("12.34567"));
    Leave(dialog.Text2[1]);
    EXPECT_EQ(dialog.Text1[1]->text(), QStringLiteral("12.34567"));
}

TEST_F(SetLimit1Test, BlankFieldsStayBlankAndStoreNoLimitThroughTheFile)
{
    DisplayInMemory.RangeMin = {1, 2};
    DisplayInMemory.RangeMax = {3, 4};
    SetLimit1 dialog;
    Open(dialog);
    // A stored limit opens without padding; that is added only when an edited field is left.
    EXPECT_EQ(dialog.Text1[0]->text(), QStringLiteral("1"));
    // Spaces alone count as blank and are left as they are, whereas text such as abc is turned
    // into 0.
    Type(dialog.Text1[0], QStringLiteral("   "));
    Leave(dialog.Text2[0]);
    EXPECT_EQ(dialog.Text1[0]->text(), QStringLiteral("   "));
    Type(dialog.Text2[1], QString());
    QTest::keyClick(dialog.Text2[1], Qt::Key_Delete);
    Click(dialog.Cmnd[0]);
    EXPECT_EQ(DisplayInMemory.RangeMin[0], -kSingleMax);
    EXPECT_EQ(DisplayInMemory.RangeMax[1], kSingleMax);
    // Reading the file again replaces the table in memory, so the second dialog shows that both
    // the blank limits and the kept ones, 2 and 3, survive the file.
    drawing::ReadModelDisplaySettings();
    SetLimit1 again;
    Open(again);
    EXPECT_EQ(again.Text1[0]->text(), QString());
    EXPECT_EQ(again.Text2[1]->text(), QString());
    EXPECT_EQ(again.Text1[1]->text(), QStringLiteral("2"));
    EXPECT_EQ(again.Text2[0]->text(), QStringLiteral("3"));
}

TEST_F(SetLimit1Test, EnterWalksTheFourFieldsAndStaysInTheLast)
{
    SetLimit1 dialog;
    Open(dialog);
    // The walk goes minimum then maximum for the first axis, then the second. The last field is
    // listed twice because Return there must leave the focus in place.
    QLineEdit* order[] = {dialog.Text1[0], dialog.Text2[0], dialog.Text1[1], dialog.Text2[1], dialog.Text2[1]};
    dialog.Text1[0]->setFocus();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(order[i]->hasFocus()) << i;
        QTest::keyClick(order[i], Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(order[i + 1]->hasFocus()) << i;
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(ui::DisplayDialogOk);
    EXPECT_EQ(port.beeps, 0);
}

TEST_F(SetLimit1Test, MinimumAboveMaximumIsStoredSilently)
{
    SetLimit1 dialog;
    Open(dialog);
    Type(dialog.Text1[0], QStringLiteral("10"));
    Type(dialog.Text2[0], QStringLiteral("5"));
    Leave(dialog.Text1[1]);
    Click(dialog.Cmnd[0]);
    // The dialog does not compare the two limits, so code that uses the range has to expect a
    // minimum of 10 with a maximum of 5.
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(DisplayInMemory.RangeMin[0], 10);
    EXPECT_EQ(DisplayInMemory.RangeMax[0], 5);
    const auto lines = textfile::ReadLines(File("MODELEST.PRM"));
    ASSERT_EQ(lines.size(), 13u);
    // Limits are written as bare numbers without quotes, the minimum of an axis directly before
    // its maximum.
    EXPECT_EQ(lines[4], "10");
    EXPECT_EQ(lines[5], "5");
}

TEST_F(SetLimit1Test, StoredBoundOpensUnroundedAndStaysUntouched)
{
    // Ten characters are more than the field lets a user type. Sending an untouched value through
    // the eight-character format would lose digits, so OK has to keep it as it was.
    DisplayInMemory.RangeMax = {123456.789, kSingleMax};
    SetLimit1 dialog;
    Open(dialog);
    EXPECT_EQ(dialog.Text2[0]->text(), QStringLiteral("123456.789"));
    Click(dialog.Cmnd[0]);
    EXPECT_EQ(DisplayInMemory.RangeMax[0], 123456.789);
}

TEST_F(SetLimit1Test, CancelChangesNothing)
{
    // Writes the file beforehand, so that the comparison after cancelling has bytes to compare
    // with.
    drawing::WriteModelDisplaySettings();
    const std::string before = ReadBytes(File("MODELEST.PRM"));
    SetLimit1 dialog;
    Open(dialog);
    Type(dialog.Text1[0], QStringLiteral("3"));
    dialog.Combo1->setCurrentIndex(1);
    Click(dialog.Cmnd[1]);
    EXPECT_FALSE(ui::DisplayDialogOk);
    EXPECT_EQ(DisplayInMemory.RangeMin[0], -kSingleMax);
    EXPECT_EQ(DisplayInMemory.RangeMode, "1");
    EXPECT_EQ(ReadBytes(File("MODELEST.PRM")), before);
}

TEST_F(SetLimit1Test, RuleIsStoredAndAnUnknownRuleIsKept)
{
    {
        SetLimit1 dialog;
        Open(dialog);
        dialog.Combo1->setCurrentIndex(1);
        Click(dialog.Cmnd[0]);
        EXPECT_EQ(DisplayInMemory.RangeMode, "0");
    }
    // No list entry carries 7, so nothing is selected. OK must then leave RangeMode alone, since
    // there is no item data to take a rule from.
    DisplayInMemory.RangeMode = "7";
    SetLimit1 dialog;
    Open(dialog);
    EXPECT_EQ(dialog.Combo1->currentIndex(), -1);
    Click(dialog.Cmnd[0]);
    EXPECT_EQ(DisplayInMemory.RangeMode, "7");
}

TEST_F(SetLimit1Test, NumberTooLargeIsReportedAndTheDialogStays)
{
    SetLimit1 dialog;
    Open(dialog);
    port.Queue(ui::Answer::Ok);
    Type(dialog.Text1[0], QStringLiteral("1E999"));
    Leave(dialog.Text2[0]);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "オーバーフローしました");
    // The overlong number is still in the field, so OK runs into it again and needs an answer of
    // its own. The dialog stays open and the minimum keeps its old value.
    port.Queue(ui::Answer::Ok);
    Click(dialog.Cmnd[0]);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(ui::DisplayDialogOk);
    EXPECT_EQ(DisplayInMemory.RangeMin[0], -kSingleMax);
}

}  // namespace
}  // namespace korvel::test
