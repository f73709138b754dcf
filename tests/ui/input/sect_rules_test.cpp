// The section form's plain rules without a window: the row check with its
// messages, φ, the card and its work-file line, the weak-axis question, the
// texts exchanged with the dialog and the timber-name check.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/keywords.h"
#include "core/paths.h"
#include "core/sections/timber_tables.h"
#include "platform/ui_port.h"
#include "ui/input/char_class.h"
#include "ui/input/sect_rules.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace sect_rules_test {

using namespace korvel::ui;
namespace core = korvel::core;

namespace {

// A section row: column 0 the row number, then columns 1.. as given.
std::vector<std::string> Row(std::vector<std::string> cells)
{
    // Shifts the given cells by one so that their index is the grid column.
    cells.insert(cells.begin(), " 1");
    // Pads a short row with empty cells to the full width, so a case needs to list just the cells
    // it is about.
    cells.resize(SectCols);
    return cells;
}

}  // namespace

TEST(SectRowCheck, GivesThePartsMessagesOnTheRightCell)
{
    // The section number's range is judged before its form: "abc" gets the range message, as 0
    // does, while "12a" gets the number message. The type must be a whole number from 0 to 12 or
    // blank, so 2.5 fails. Columns 10 and 11 are names: 1E999 is acceptable text there, but a
    // comma or percent sign is still refused.
    const struct {
        std::vector<std::string> cells;
        int col;  // 0: passes
        const char* message;
    } cases[] = {
        {{"", "2", "300"}, 1, "断面番号は省略できません"},
        {{"  ", "2"}, 1, "断面番号は省略できません"},
        {{"0", "2"}, 1, "断面番号が入力範囲外です"},
        {{"abc"}, 1, "断面番号が入力範囲外です"},
        {{"99999"}, 0, ""},
        {{"100000"}, 1, "断面番号が入力範囲外です"},
        {{"12a"}, 1, "数値を正しく入力してください"},
        {{"1", ""}, 0, ""},
        {{"1", "12"}, 0, ""},
        {{"1", "13"}, 2, "鋼材のﾀｲﾌﾟ番号は、０～１２のみ入力可能です"},
        {{"1", "-1"}, 2, "鋼材のﾀｲﾌﾟ番号は、０～１２のみ入力可能です"},
        {{"1", "2.5"}, 2, "鋼材のﾀｲﾌﾟ番号は、０～１２のみ入力可能です"},
        {{"1", "2", "-1.5E3", "150", "6.5", "9", "", "2100", "810"}, 0, ""},
        {{"1", "2", "1E999"}, 3, "数値を正しく入力してください"},
        {{"1", "2", "300", "150", "6.5", "9", "1E999"}, 7, "数値を正しく入力してください"},
        {{"1", "0", "", "", "", "", "", "-1E999"}, 8, "数値を正しく入力してください"},
        {{"1", "2", "300", "1,5"}, 4, "「,」と「%」は入力できません"},
        {{"1", "7", "105", "105", "1", "", "", "", "", "105角", "スギ 無等級"}, 0, ""},
        {{"1", "7", "105", "105", "1", "", "", "", "", "H-200", "a%b"}, 11, "「,」と「%」は入力できません"},
        {{"1", "7", "105", "105", "1", "", "", "", "", "1E999"}, 0, ""},
    };
    for (const auto& c : cases) {
        const SectRowCheck check = CheckSectRow(Row(c.cells));
        // Names the case by section number and type in a failure; the size test keeps cells[1]
        // from being read in a one-cell case.
        const std::string label = c.cells.empty() ? "" : c.cells[0] + "/" + (c.cells.size() > 1 ? c.cells[1] : "");
        if (c.col == 0) {
            // The message is read through the optional only when the expectation fails, which is
            // when a problem exists: the streamed part is not evaluated on success.
            EXPECT_FALSE(check.problem) << label << ": " << check.problem->message;
        } else {
            ASSERT_TRUE(check.problem) << label;
            EXPECT_EQ(check.problem->col, c.col) << label;
            EXPECT_EQ(check.problem->message, c.message) << label;
        }
    }
}

TEST(SectRowCheck, ABlankOrZeroPhiOfTypesOneToTenBecomesOne)
{
    // Runs through the whole type range to pin both ends: types 1 to 10 get φ = 1, while 0, 11 and
    // 12 keep the blank or zero. The φ cell is column 7, after number, type and four dimensions.
    for (int type = 0; type <= 12; ++type) {
        for (const char* phi : {"", "0", "0.0"}) {
            const SectRowCheck check = CheckSectRow(Row({"1", std::to_string(type), "30", "60", "", "", phi}));
            EXPECT_FALSE(check.problem) << type;
            EXPECT_EQ(check.phiSetToOne, type >= 1 && type <= 10) << type << " '" << phi << "'";
        }
    }
    EXPECT_FALSE(CheckSectRow(Row({"1", "2", "300", "150", "6.5", "9", "1.2"})).phiSetToOne);
    // A φ that is no number is reported, not replaced.
    const SectRowCheck text = CheckSectRow(Row({"1", "2", "300", "150", "6.5", "9", "0abc"}));
    ASSERT_TRUE(text.problem);
    EXPECT_EQ(text.problem->col, 7);
    EXPECT_EQ(text.problem->message, "数値を正しく入力してください");
    EXPECT_FALSE(text.phiSetToOne);
    // A failure before φ leaves it alone; one after it does not.
    EXPECT_FALSE(CheckSectRow(Row({"1", "2", "x"})).phiSetToOne);
    // Cells are checked from left to right, so φ in column 7 has been dealt with before column 9
    // fails. The result then carries a problem and the flag together, and a caller cannot take a
    // set flag as a sign that the row passed.
    const SectRowCheck late = CheckSectRow(Row({"1", "2", "300", "150", "6.5", "9", "", "2100", "8x"}));
    ASSERT_TRUE(late.problem);
    EXPECT_EQ(late.problem->col, 9);
    EXPECT_TRUE(late.phiSetToOne);
}

TEST(SectRowCheck, NumbersTooLargeForADoubleAreNotNumbers)
{
    EXPECT_EQ(CellTextProblem("1E999", "-0.e"), std::optional<std::string>(NotANumberMessage));
    EXPECT_EQ(CellTextProblem("-1e400", "-0.e"), std::optional<std::string>(NotANumberMessage));
    // 1E308 is still below the double limit of about 1.8E308 and marks the accepted side of the
    // boundary.
    EXPECT_EQ(CellTextProblem("1E308", "-0.e"), std::nullopt);
    EXPECT_EQ(CellTextProblem("1E999", "a"), std::nullopt);
    // Reading a value does not report the overflow: it is held at the largest double, so callers
    // get neither an exception nor infinity.
    EXPECT_EQ(SectCellValue("1E999"), std::numeric_limits<double>::max());
}

TEST(SectCard, BlankNumbersAreZeroAndBlankNamesEmpty)
{
    // Columns 1 to 9 are numbers and turn blank into 0, whereas blank names do not. Two blank
    // names are left off the end of the line, but a blank section name before a species keeps its
    // empty field, or the species would move into the wrong place. Blanks inside a text are
    // dropped.
    std::vector<std::string> cells = Row({"1", "2", "300", "150", "6.5", "9", "1.0", "2100", "810"});
    EXPECT_EQ(core::KeywordLine(SectRowToCard(cells)), "1,2,300,150,6.5,9,1.0,2100,810");
    cells = Row({" 5", "", "", "", "", "", "", "", "", "", ""});
    EXPECT_EQ(core::KeywordLine(SectRowToCard(cells)), "5,0,0,0,0,0,0,0,0");
    cells = Row({"3", "7", "105", "105", "1", "", "1.0", "70", "", "105角", "ス ギ"});
    EXPECT_EQ(core::KeywordLine(SectRowToCard(cells)), "3,7,105,105,1,0,1.0,70,0,105角,スギ");
    cells = Row({"3", "7", "105", "105", "1", "", "1.0", "70", "", "", "スギ"});
    EXPECT_EQ(core::KeywordLine(SectRowToCard(cells)), "3,7,105,105,1,0,1.0,70,0,,スギ");
    EXPECT_EQ(SectRowToCard(cells).Key, "SECT ");
    EXPECT_EQ(SectRowToCard(cells).Count, 11);
}

TEST(SectWeakAxis, AsksForTypeSixWithP1BelowP2)
{
    // The first argument is the grid row shown in the message, not the section number 7 in the
    // first cell. The question needs type 6 and a first dimension below the second: 150 against
    // 200 asks, 200 against 200 does not.
    const auto question = WeakAxisQuestion(3, Row({"7", "6", "150", "200", "9"}));
    ASSERT_TRUE(question);
    EXPECT_EQ(*question, "3行目 □-150x200x9\n は弱軸指定のため、X,Yの断面性能が入替わり、強軸になります\n良いですか？");
    EXPECT_FALSE(WeakAxisQuestion(3, Row({"7", "6", "200", "200", "9"})));
    EXPECT_FALSE(WeakAxisQuestion(3, Row({"7", "6", "200", "150", "9"})));
    EXPECT_FALSE(WeakAxisQuestion(3, Row({"7", "3", "150", "200", "9"})));
    // The dimensions are rewritten as short numbers for the message, so 150.50 shows as 150.5 and
    // the blank thickness as 0.
    EXPECT_EQ(*WeakAxisQuestion(12, Row({"7", "6", "150.50", "200", ""})),
              "12行目 □-150.5x200x0\n は弱軸指定のため、X,Yの断面性能が入替わり、強軸になります\n良いですか？");
}

TEST(SectDialogTexts, RowTextAndAnswer)
{
    // Eleven columns, each followed by a comma, so the text also ends in one. The cells go out as
    // typed, including the leading blank of " 300".
    EXPECT_EQ(SectionRowText(Row({})), ",,,,,,,,,,,");
    EXPECT_EQ(SectionRowText(Row({"1", "2", " 300", "150"})), "1,2, 300,150,,,,,,,,");
    // The answer has twelve fields because of its closing comma, and the last is dropped. The
    // result is indexed from 0, so grid column c is found at c - 1.
    const std::vector<std::string> columns = SplitSectionAnswer("1,3,300,150,9,9,1.0,2100,810,,,");
    ASSERT_EQ(columns.size(), 11U);
    EXPECT_EQ(columns[0], "1");
    EXPECT_EQ(columns[4], "9");
    EXPECT_EQ(columns[10], "");
    // A short answer is filled with empty texts up to eleven, so the caller can read every column
    // without testing the size.
    const std::vector<std::string> shortAnswer = SplitSectionAnswer("1,2,300");
    EXPECT_EQ(shortAnswer[2], "300");
    EXPECT_EQ(shortAnswer[3], "");
    EXPECT_EQ(shortAnswer.size(), 11U);
}

TEST(SectColumns, ClassesLengthsAndHeaders)
{
    EXPECT_EQ(SectColumnRule(1).charClass, "0");
    EXPECT_EQ(SectColumnRule(1).maxLength, 5);
    EXPECT_EQ(SectColumnRule(2).charClass, "0");
    EXPECT_EQ(SectColumnRule(2).maxLength, 2);
    // The name columns 10 and 11 carry the same rule as the numbers. The row check accepts names
    // in them, so it cannot be applying this character class there.
    for (int c = 3; c <= 11; ++c) {
        EXPECT_EQ(SectColumnRule(c).charClass, "-0.e");
        EXPECT_EQ(SectColumnRule(c).maxLength, 10);
    }
    // The argument is the unit setting: 0 heads E and G in t/cm2 and 1 in N/mm2, the same meaning
    // the units have in the timber-name cases.
    EXPECT_NE(SectFormatString(0).find("|>Ｅ(t/cm2) |>Ｇ(t/cm2) |"), std::string::npos);
    EXPECT_NE(SectFormatString(1).find("|>Ｅ(N/mm2) |>Ｇ(N/mm2) |"), std::string::npos);
    EXPECT_TRUE(SectFormatString(1).ends_with("|>樹種名称　　"));
}

// The timber tables and their folder are globals shared by the test program. The fixture points
// the folder at the test tables and puts the old one back, and clears the loaded flag on both
// sides so that neither these tests nor later ones use tables read from the other folder.
class TimberNames : public ::testing::Test {
protected:
    std::string saved;
    ScriptedUiPort port;  // the tables' notice of their row without a name
    void SetUp() override
    {
        saved = core::SettingsFolder;
        core::SettingsFolder = std::string(KORVEL_FIXTURES_DIR) + "/section_tables/";
        core::TimberTablesLoaded = false;
    }
    void TearDown() override
    {
        core::SettingsFolder = saved;
        core::TimberTablesLoaded = false;
    }
};

TEST_F(TimberNames, ClearsANameThatNoLongerMatchesItsTable)
{
    // 105角 is 105 x 105; スギ 無等級 has E 7000 N/mm², 71.380134908455 t/cm².
    const struct {
        std::int16_t units;
        // The column just edited decides what is compared: 3 or 4 checks the section name against
        // the size, 8 checks the species against E, and 5 checks nothing even when both are wrong.
        // Sizes compare as numbers, so 105.0 matches 105, and a species the table lacks is left in
        // place.
        int col;
        std::vector<std::string> cells;
        bool clearSection;
        bool clearSpecies;
    } cases[] = {
        {1, 3, Row({"1", "7", "105", "105", "1", "", "", "7000", "", "105角", "スギ 無等級"}), false, false},
        {1, 4, Row({"1", "7", "105", "120", "1", "", "", "7000", "", "105角", "スギ 無等級"}), true, false},
        {1, 3, Row({"1", "7", "105.0", "105", "1", "", "", "7000", "", " 105角 ", ""}), false, false},
        {1, 8, Row({"1", "7", "105", "120", "1", "", "", "7000", "", "105角", "スギ 無等級"}), false, false},
        {1, 8, Row({"1", "7", "105", "105", "1", "", "", "7001", "", "105角", "スギ 無等級"}), false, true},
        {1, 8, Row({"1", "7", "105", "105", "1", "", "", "71.380134908455", "", "", "スギ無等級"}), false, true},
        {0, 8, Row({"1", "7", "105", "105", "1", "", "", "71.380134908455", "", "", "スギ 無等級"}), false, false},
        {0, 8, Row({"1", "7", "105", "105", "1", "", "", "7000", "", "", "スギ 無等級"}), false, true},
        {0, 3, Row({"1", "8", "90", "105", "1", "", "", "71.4", "", "105角", "スギ 無等級"}), true, false},
        {0, 4, Row({"1", "8", "90", "105", "1", "", "", "", "", "90角", "ベイマツ"}), false, false},
        {0, 8, Row({"1", "8", "90", "105", "1", "", "", "", "", "90角", "ベイマツ"}), false, false},
        {0, 5, Row({"1", "8", "90", "999", "1", "", "", "1", "", "105角", "スギ 無等級"}), false, false},
    };
    // One answer is enough for all cases because the tables, and with them the notice, are loaded
    // once.
    port.Queue(Answer::Ok);
    for (const auto& c : cases) {
        // The last argument is the gravity factor for units 0: 7000 / (9.80665 x 10) = 71.38...,
        // so the same species needs 7000 in one unit system and 71.38... in the other.
        const TimberNameCheck check = CheckTimberNames(c.col, c.cells, c.units, 9.80665);
        EXPECT_EQ(check.clearSection, c.clearSection) << c.units << " col " << c.col << " " << c.cells[3] << "x"
                                                      << c.cells[4] << " E " << c.cells[8];
        EXPECT_EQ(check.clearSpecies, c.clearSpecies) << c.units << " col " << c.col << " E " << c.cells[8];
    }
    // The test never loads the tables itself; the flag shows that CheckTimberNames did so on
    // demand.
    EXPECT_TRUE(core::TimberTablesLoaded);
}

}  // namespace sect_rules_test
