// The member parameter dialog of the RC member list: the row it reads from
// the settings store, its column and girder faces, the state rule and the
// texts it writes back.
#include "ui/design/rc/DesColCondRC.h"

#include "core/settings.h"
#include "rc_forms_fixture.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace DesColCondRC_test {

using namespace rcforms;
using korvel::design::rc::forms::DesColCondRC;
namespace rc = korvel::design::rc;

namespace {

// Drives the member dialog through the settings store: a row is written under DES_RC, the dialog
// is built and opened on it, boxes are edited and a button is pressed, then the row is read back.
// OK answers "X" in openerTag and writes the row; cancelling answers an empty string and leaves it
// alone. The three conditions set before each test switch on the full column face and the seventh
// girder value, so a test that needs a reduced face lowers them before it builds the dialog. The
// row must be stored before construction too.
class DesColCondRCTest : public RcFormTest {
protected:
    void SetUp() override
    {
        RcFormTest::SetUp();
        TestRc.RcCond.ICOL = 2;
        TestRc.RcCond.IGIR = 2;
        TestRc.RcCond.ICWARI = 2;
    }
    // Stores a row as the list does: ID, BUFNUM and BUF1..BUFn.
    static void StoreRow(const std::string& count, const std::vector<std::string>& values)
    {
        // The same ID "3" goes with each row; the element number that the window title shows comes
        // from BUF1 instead.
        core::SaveSettingIni("KORVELVer2", "DES_RC", "ID", "3");
        core::SaveSettingIni("KORVELVer2", "DES_RC", "BUFNUM", count);
        // BUF keys count from 1 and the vector from 0, so values[5] lands in BUF6. Entries left by
        // a longer earlier row are not removed here.
        for (std::size_t k = 0; k < values.size(); ++k)
            core::SaveSettingIni("KORVELVer2", "DES_RC", "BUF" + std::to_string(k + 1), values[k]);
    }
    static std::string Stored(int k)
    {
        return core::GetSettingIni("KORVELVer2", "DES_RC", "BUF" + std::to_string(k), "<none>");
    }
    static std::vector<std::string> Column14()
    {
        // BUF order is not box order. BUF3 to BUF5 go to Text1[0], [1] and [4], BUF6 and BUF7 are
        // the two states, BUF8 goes to Text1[5], BUF9 and BUF10 to Text1[6] and [7]. The last four
        // cross over: BUF11 goes to Text1[8], BUF12 to [10], BUF13 to [9] and BUF14 to [11].
        return {"12", "柱", "60", "70", "-120.5", "2", "3", "16", "10", "-10", "45.5", "46.5", "47.5", "48.5"};
    }
};

TEST_F(DesColCondRCTest, ColumnWithMechanismStatesShowsTheWholeRow)
{
    StoreRow("14", Column14());
    DesColCondRC d(opener, TestRc.RcCond, TestRc.Model);
    Open(d);
    EXPECT_TRUE(d.IsColumnFace());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("柱パラメータの変更(要素番号 12)"));
    EXPECT_EQ(d.BufNum, 14);
    EXPECT_TRUE(d.Frame1->isVisible());
    EXPECT_FALSE(d.Frame4->isVisible());
    EXPECT_TRUE(d.Frame2->isVisible());
    EXPECT_TRUE(d.Frame5->isVisible());
    EXPECT_TRUE(d.Text1[5]->isEnabled());
    EXPECT_TRUE(d.Text1[6]->isVisible());
    EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("60"));
    EXPECT_EQ(d.Text1[4]->text(), QStringLiteral("-120.5"));
    EXPECT_EQ(d.Text1[5]->text(), QStringLiteral("16"));
    EXPECT_EQ(d.Combo1[0]->currentText(), QStringLiteral("2.柱頭梁降伏"));
    EXPECT_EQ(d.Combo1[1]->currentText(), QStringLiteral("3.柱脚梁降伏"));
    // State 2: head needed, foot not; state 3 the other way round. The
    // disabled rows still show the row's texts.
    EXPECT_TRUE(d.Text1[8]->isEnabled());
    // Boxes 8 and 9 belong to the first state list, 10 and 11 to the second. Within each pair the
    // even box is the head sum and the odd box the foot sum.
    EXPECT_FALSE(d.Text1[9]->isEnabled());
    EXPECT_FALSE(d.Caption[9]->isEnabled());
    EXPECT_FALSE(d.Text1[10]->isEnabled());
    EXPECT_TRUE(d.Text1[11]->isEnabled());
    EXPECT_EQ(d.Text1[8]->text(), QStringLiteral("45.5"));
    EXPECT_EQ(d.Text1[9]->text(), QStringLiteral("47.5"));
    EXPECT_EQ(d.Text1[10]->text(), QStringLiteral("46.5"));
    EXPECT_EQ(d.Text1[11]->text(), QStringLiteral("48.5"));
    EXPECT_EQ(d.Label3[0]->text(), QStringLiteral("(t)    "));
    SaveGrab(d, "DesColCondRC_column.png");

    Click(d.cmdOK);
    EXPECT_EQ(openerTag, "X");
    // B had the focus: it goes back as the formatting left it.
    auto expected = Column14();
    // Losing the focus right-aligns a box's text to eight characters, so "60" returns with six
    // blanks in front. Boxes that were not entered return exactly as stored, hence the plain
    // comparison for the other entries.
    expected[2] = "      60";
    for (int k = 1; k <= 14; ++k) EXPECT_EQ(Stored(k), expected[static_cast<std::size_t>(k - 1)]) << k;
}

// An entry outside 1 to 4, an empty one or a non-numeric one falls back to state 1, and OK then
// stores that "1" in place of the odd text. The stored "7", for example, comes back as "1".
TEST_F(DesColCondRCTest, StoredStatesSelectTheirEntry)
{
    const struct {
        const char* stored;
        const char* shown;
        const char* returned;
    } cases[] = {{"1", "1.両端柱降伏", "1"}, {"2", "2.柱頭梁降伏", "2"}, {"3", "3.柱脚梁降伏", "3"},
                 {"4", "4.両端梁降伏", "4"}, {"0", "1.両端柱降伏", "1"}, {"", "1.両端柱降伏", "1"},
                 {"7", "1.両端柱降伏", "1"}, {"abc", "1.両端柱降伏", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto row = Column14();
        row[5] = c.stored;
        StoreRow("14", row);
        // Emptied in each pass, so the "X" checked below comes from this dialog and not from the
        // one before.
        openerTag.clear();
        DesColCondRC d(opener, TestRc.RcCond, TestRc.Model);
        Open(d);
        EXPECT_EQ(d.Combo1[0]->currentText().toStdString(), c.shown);
        Click(d.cmdOK);
        EXPECT_EQ(Stored(6), c.returned);
        EXPECT_EQ(openerTag, "X");
        // A state without the head sum returns BUF11 as it came.
        if (std::string(c.stored) == "3") { EXPECT_EQ(Stored(11), "45.5"); }
    }
}

// Loading a row keeps the texts of disabled sums, but a choice made in the list empties them.
// Going from state 2 to 1 clears both boxes; going on to 4 enables them again without bringing
// 45.5 back.
TEST_F(DesColCondRCTest, ChoosingAStateEmptiesTheSumsItDoesNotNeed)
{
    StoreRow("14", Column14());
    DesColCondRC d(opener, TestRc.RcCond, TestRc.Model);
    Open(d);
    Choose(d.Combo1[0], "1.両端柱降伏");
    EXPECT_FALSE(d.Text1[8]->isEnabled());
    EXPECT_FALSE(d.Text1[9]->isEnabled());
    EXPECT_EQ(d.Text1[8]->text(), QString());
    EXPECT_EQ(d.Text1[9]->text(), QString());
    Choose(d.Combo1[0], "4.両端梁降伏");
    EXPECT_TRUE(d.Text1[8]->isEnabled());
    EXPECT_TRUE(d.Text1[9]->isEnabled());
    EXPECT_EQ(d.Text1[8]->text(), QString());
    Click(d.cmdOK);
    EXPECT_EQ(Stored(6), "4");
    // Empty without padding, because the eight-character formatting runs only when a box loses the
    // focus.
    EXPECT_EQ(Stored(11), "");
}

TEST_F(DesColCondRCTest, ColumnWithoutMechanismShowsFiveValues)
{
    TestRc.RcCond.ICOL = 1;
    TestRc.RcCond.ICWARI = 1;
    StoreRow("5", {"7", "柱", "50", "55", "33"});
    // Planted one past the count of 5. OK must write back only BUF1 to BUF5, so this text has to
    // survive.
    core::SaveSettingIni("KORVELVer2", "DES_RC", "BUF6", "untouched");
    DesColCondRC d(opener, TestRc.RcCond, TestRc.Model);
    Open(d);
    EXPECT_FALSE(d.Frame2->isVisible());
    EXPECT_FALSE(d.Frame5->isVisible());
    EXPECT_TRUE(d.Text1[5]->isVisible());
    EXPECT_FALSE(d.Text1[5]->isEnabled());
    EXPECT_EQ(d.Text1[5]->text(), QString());
    // Even with the lower frames hidden, the OK button must lie below Frame1 and not on top of it.
    EXPECT_GT(d.cmdOK->y(), d.Frame1->y() + d.Frame1->height());
    Type(d.Text1[4], "12.5");
    // Moving the focus away triggers the formatting: "12.5" gets four leading blanks. Coming back
    // strips them and selects the text, so typing replaces the value.
    Focus(d.Text1[0]);
    EXPECT_EQ(d.Text1[4]->text(), QStringLiteral("    12.5"));
    Focus(d.Text1[4]);
    EXPECT_EQ(d.Text1[4]->text(), QStringLiteral("12.5"));
    EXPECT_EQ(d.Text1[4]->selectedText(), QStringLiteral("12.5"));
    Type(d.Text1[1], "");
    Focus(d.Text1[0]);
    // An emptied box is formatted as well and becomes eight blanks, which is also what BUF4
    // receives.
    EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("        "));
    Click(d.cmdOK);
    EXPECT_EQ(openerTag, "X");
    EXPECT_EQ(Stored(4), "        ");
    EXPECT_EQ(Stored(5), "    12.5");
    EXPECT_EQ(Stored(6), "untouched");
}

TEST_F(DesColCondRCTest, HiddenAdditionalForcesGoBackUnchanged)
{
    // Only this condition is lowered, so the row still has 14 entries while boxes 6 and 7 are
    // hidden. BUF9 and BUF10 must keep their places for the entries after them to stay aligned.
    TestRc.RcCond.ICWARI = 1;
    StoreRow("14", Column14());
    DesColCondRC d(opener, TestRc.RcCond, TestRc.Model);
    Open(d);
    EXPECT_FALSE(d.Text1[6]->isVisible());
    EXPECT_FALSE(d.Text1[7]->isVisible());
    Click(d.cmdOK);
    EXPECT_EQ(Stored(9), "10");
    EXPECT_EQ(Stored(10), "-10");
}

// BUF5, BUF6 and BUF7 appear in Text1[2], [3] and [12]. With formula 1 the last box is disabled
// but still shows 5.08, and OK returns it unchanged.
TEST_F(DesColCondRCTest, GirderFaceFollowsTheGirderFormula)
{
    for (int igir : {1, 2}) {
        SCOPED_TRACE(igir);
        TestRc.RcCond.IGIR = static_cast<std::int16_t>(igir);
        StoreRow("7", {"21", "梁", "40", "80", "0.35", "0.4", "5.08"});
        openerTag.clear();
        DesColCondRC d(opener, TestRc.RcCond, TestRc.Model);
        Open(d);
        EXPECT_FALSE(d.IsColumnFace());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("梁パラメータの変更(要素番号 21)"));
        EXPECT_TRUE(d.Frame4->isVisible());
        EXPECT_FALSE(d.Frame1->isVisible());
        EXPECT_EQ(d.Text1[12]->isEnabled(), igir != 1);
        EXPECT_EQ(d.Text1[12]->text(), QStringLiteral("5.08"));
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("0.35"));
        if (igir == 2) {
            Type(d.Text1[3], "0.5");
            SaveGrab(d, "DesColCondRC_girder.png");
        }
        Click(d.cmdOK);
        EXPECT_EQ(openerTag, "X");
        EXPECT_EQ(Stored(7), "5.08");
        // Only the pass with formula 2 edits this box: "0.5" is padded to eight characters, while
        // the untouched "0.4" returns as it was.
        EXPECT_EQ(Stored(6), igir == 2 ? "     0.5" : "0.4");
    }
}

TEST_F(DesColCondRCTest, CancelAndCloseBoxLeaveTheRowAndAnswerNothing)
{
    for (int way = 0; way < 2; ++way) {
        StoreRow("14", Column14());
        // A non-empty start value shows that leaving the dialog really resets the answer to empty,
        // and does not merely leave it as it was.
        openerTag = "something";
        DesColCondRC d(opener, TestRc.RcCond, TestRc.Model);
        Open(d);
        Type(d.Text1[0], "999");
        if (way == 0) Click(d.cmdCancel);
        else d.close();
        QApplication::processEvents();
        EXPECT_EQ(openerTag, "") << way;
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(Stored(3), "60");
    }
}

TEST_F(DesColCondRCTest, SiUnitCaptions)
{
    // The dialog is not opened here: the constructor alone sets the captions. They are padded to
    // seven characters, the same width as the "(t)    " caption of the default units. The first
    // three carry the force unit, the other four the moment unit.
    korvel::core::ModelUnits si;
    si.OutputUnits = 1;
    StoreRow("14", Column14());
    DesColCondRC d(opener, TestRc.RcCond, si);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.Label3[i]->text(), QStringLiteral("(kN)   ")) << i;
    for (int i = 3; i < 7; ++i) EXPECT_EQ(d.Label3[i]->text(), QStringLiteral("(kN･m) ")) << i;
}

// A count of 3 is used as it stands and the missing entries cause no failure. The counts 20, -1,
// "abc" and 1E999 are taken as 0, so OK still answers "X" but writes no entry back.
TEST_F(DesColCondRCTest, ShortRowsAndOddCountsNeverFail)
{
    const struct {
        const char* count;
        std::vector<std::string> row;
        int bufNum;
    } cases[] = {
        {"3", {"5", "柱", "30"}, 3},
        {"20", {"5", "柱", "30"}, 0},
        {"-1", {"5", "柱", "30"}, 0},
        {"abc", {"5", "梁", "30"}, 0},
        {"1E999", {"5", "梁", "30"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Clears the section, so that no BUF4 from an earlier row can hide a write past the third
        // entry.
        core::DeleteSettingIni("KORVELVer2", "DES_RC");
        StoreRow(c.count, c.row);
        openerTag.clear();
        DesColCondRC d(opener, TestRc.RcCond, TestRc.Model);
        Open(d);
        EXPECT_EQ(d.BufNum, c.bufNum);
        Type(d.Text1[0], "45");
        Click(d.cmdOK);
        EXPECT_EQ(openerTag, "X");
        if (c.bufNum == 3) {
            EXPECT_TRUE(d.IsColumnFace());
            EXPECT_EQ(Stored(3), "      45");
            EXPECT_EQ(Stored(4), "<none>");
        } else {
            // 45 was typed, yet BUF3 keeps 30 because a count of 0 leaves nothing to write.
            EXPECT_EQ(Stored(3), "30");
        }
    }
    EXPECT_TRUE(port.messages.empty());
}

// Return acts like Tab and does not press OK, so the dialog stays open. The path from box 5 to the
// first state list shows that the order is the tab order, not the index order of Text1.
TEST_F(DesColCondRCTest, EnterMovesOnInTabOrder)
{
    StoreRow("14", Column14());
    DesColCondRC d(opener, TestRc.RcCond, TestRc.Model);
    Open(d);
    Focus(d.Text1[4]);
    QTest::keyClick(d.Text1[4], Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(d.Text1[5]->hasFocus());
    QTest::keyClick(d.Text1[5], Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(d.Combo1[0]->hasFocus());
    EXPECT_TRUE(d.isVisible());
}

}  // namespace

}  // namespace DesColCondRC_test
