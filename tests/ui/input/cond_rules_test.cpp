// The CMQ, temperature-load and plain condition tables without a window:
// header texts, column rules, and row checks with their messages and the
// columns they select.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/input/char_class.h"
#include "ui/input/cond_rules.h"

using namespace korvel::ui;

namespace {

// One table row for a row check: the cell texts as the grid holds them, with the row number in
// cells[0], so cells[k] is the text of column k. The expected result sits beside it; because col 0
// stands for "passes", message is compared just for rows that must fail.
struct RowCase {
    std::vector<std::string> cells;
    int col;  // 0: the row passes
    std::string message;
};

// Runs a check over the cases in order. Check may be any callable that takes the cells and returns
// an optional with col and message, which lets each validator be passed through a small lambda,
// with extra arguments bound there if it needs them.
template <typename Check>
void ExpectRows(const std::vector<RowCase>& cases, Check check)
{
    for (const RowCase& c : cases) {
        std::string shown;
        // Brackets keep empty cells visible in a failure text: {"1", "", "5"} prints as [1][][5].
        for (const std::string& cell : c.cells) shown += "[" + cell + "]";
        const auto problem = check(c.cells);
        if (c.col == 0) {
            // The conditional is needed because the streamed text may be evaluated with an empty
            // optional, which must not be dereferenced.
            EXPECT_FALSE(problem.has_value()) << shown << " -> " << (problem ? problem->message : "");
        } else {
            // The two comparisons below dereference the optional, so a missing problem has to stop
            // here. ASSERT returns from this helper alone: the remaining cases of the table are
            // skipped, while the calling test goes on.
            ASSERT_TRUE(problem.has_value()) << shown;
            EXPECT_EQ(problem->col, c.col) << shown;
            EXPECT_EQ(problem->message, c.message) << shown;
        }
    }
}

}  // namespace

// Texts are compared whole, so padding blanks and full-width characters count. Wrapping the
// constants in std::string makes the comparison one of contents, even where a constant is a plain
// character pointer.
TEST(ConditionHeaders, AreTheFormsOwnTextsByteForByte)
{
    EXPECT_EQ(std::string(TlodFormatString),
              ">番号  |>要素番号|>Ｙ１(cm)|>Ｔ１(℃)|>Ｔ２(℃)|>α(1/℃)|>Ｔｏ(℃)|>Ｊ      ");
    EXPECT_EQ(std::string(ClodFormatString),
              ">番号  |>要素番号|>Ｃｉ    |>Ｍｏ    |>Ｃｊ    |>Ｑｉ    |>Ｑｊ    |>ＭＧ    ");
    EXPECT_EQ(std::string(RigdFormatString), ">番号  |>剛域タイプ番号|>λｉ    |>λｊ    ");
    EXPECT_EQ(std::string(AlfaFormatString), ">番号  |>Ｘ１      |>Ｘ２      |>倍率α    ");
    // The type picks the column names and the units value the suffix. Types 1 and 2 share Ｋｘ, Ｋｙ,
    // Ｋθ, and type 3 has Ｋｚ, Ｋθx, Ｋθy. Units 0 gives t and cm, 1 gives kN and mm, and other values
    // such as 7 or -1 leave the unit out.
    const struct {
        std::int16_t type, units;
        const char* format;
    } springs[] = {
        {1, 0, ">番号  |>節点番号|>Ｋｘ (t/cm) |>Ｋｙ (t/cm) |>Ｋθ (t･cm/rad) "},
        {2, 1, ">番号  |>節点番号|>Ｋｘ (kN/mm)|>Ｋｙ (kN/mm)|>Ｋθ (kN･mm/rad)"},
        {1, 7, ">番号  |>節点番号|>Ｋｘ |>Ｋｙ |>Ｋθ "},
        {3, 0, ">番号  |>節点番号|>Ｋｚ (t/cm) |>Ｋθx(t･cm/rad) |>Ｋθy(t･cm/rad) "},
        {3, 1, ">番号  |>節点番号|>Ｋｚ (kN/mm)|>Ｋθx(kN･mm/rad)|>Ｋθy(kN･mm/rad)"},
        {3, -1, ">番号  |>節点番号|>Ｋｚ |>Ｋθx|>Ｋθy"},
    };
    for (const auto& s : springs) EXPECT_EQ(SprgFormatString(s.type, s.units), s.format) << s.type << "/" << s.units;
    // The half-width middle dot U+FF65.
    EXPECT_NE(SprgFormatString(1, 0).find("(t\xEF\xBD\xA5" "cm/rad) "), std::string::npos);
    // Units 0 and 1 differ here just by the blank after the last "(rad)", so trimming either text
    // would break the match.
    EXPECT_EQ(SpecFormatString(0), ">番号  |>節点番号|>荷重ケース|>S-x (cm)|>S-y (cm)|>S-θ (rad) ");
    EXPECT_EQ(SpecFormatString(1), ">番号  |>節点番号|>荷重ケース|>S-x (cm)|>S-y (cm)|>S-θ (rad)");
    EXPECT_EQ(SpecFormatString(2), ">番号  |>節点番号|>荷重ケース|>S-x |>S-y |>S-θ ");
}

TEST(ConditionColumns, TakeDigitsInTheFirstColumnAndSignedNumbersElsewhere)
{
    for (int col : {1, 2, 5}) {
        const ColumnRule plain = PlainConditionColumnRule(col);
        EXPECT_EQ(plain.charClass, col == 1 ? "0" : "-0.e") << col;
        EXPECT_EQ(plain.maxLength, col == 1 ? 5 : 8) << col;
    }
    // Column 1 of this table is a coordinate-like value, not a number that identifies something,
    // so it takes the signed class too; the row test below accepts "-3" there.
    for (int col : {1, 2, 3}) {
        EXPECT_EQ(AlfaColumnRule(col).charClass, "-0.e");
        EXPECT_EQ(AlfaColumnRule(col).maxLength, 8);
    }
    // The nested choice reads: column 1 takes five digits, column 7 one digit, and columns 2 to 6
    // signed numbers of up to eight characters. One digit still lets "2" be typed into column 7,
    // which is why the row checks have to refuse it.
    for (int col = 1; col <= 7; ++col) {
        const ColumnRule rule = ClodColumnRule(col);
        const ColumnRule expected = col == 1 ? ColumnRule{"0", 5} : col == 7 ? ColumnRule{"0", 1} : ColumnRule{"-0.e", 8};
        EXPECT_EQ(rule.charClass, expected.charClass) << col;
        EXPECT_EQ(rule.maxLength, expected.maxLength) << col;
        // The temperature table has the same classes by position, with Ｊ standing in column 7
        // where the other table has ＭＧ.
        EXPECT_EQ(TlodColumnRule(col).charClass, expected.charClass) << col;
    }
}

// The order of the checks decides which message the user sees when several cells are wrong. The
// element number must be whole and within 1 to 99999; ＭＧ may be empty, 0 or 1; the value cells may
// be empty but must otherwise be readable numbers.
TEST(ClodRow, ChecksTheElementThenMgThenEveryCell)
{
    // The bounds are tried from both sides: 99999 passes and 100000 fails, although the column
    // rule would not let six digits be typed. "1E999" is well formed but too large for a double,
    // and is refused as not a number.
    ExpectRows(
        {
            {{"1", "5", "", "", "", "", "", ""}, 0, ""},
            {{"1", "5", "1", "2", "-3", "4e2", "0.5", "1"}, 0, ""},
            {{"1", "99999", "", "", "", "", "", "0"}, 0, ""},
            {{"1", "", "1", "", "", "", "", ""}, 1, "要素番号は省略できません"},
            {{"1", "0", "", "", "", "", "", ""}, 1, "要素番号が入力範囲外です"},
            {{"1", "100000", "", "", "", "", "", ""}, 1, "要素番号が入力範囲外です"},
            {{"1", "5", "", "", "", "", "", "2"}, 7, "ＭＧが入力範囲外です"},
            // Both wrong: the element is reported.
            {{"1", "0", "", "", "", "", "", "2"}, 1, "要素番号が入力範囲外です"},
            // A whole-number column refuses a fraction; a value refuses a separator.
            {{"1", "1.5", "", "", "", "", "", ""}, 1, NotANumberMessage},
            {{"1", "5", "1,2", "", "", "", "", ""}, 2, SeparatorInCellMessage},
            {{"1", "5", "", "", "", "1E999", "", ""}, 5, NotANumberMessage},
        },
        [](const std::vector<std::string>& cells) { return ValidateClodRow(cells); });
}

// Empty value cells and an empty Ｊ pass, so an element number alone makes a valid row. An exponent
// must be complete: "1.2E-05" passes, while "1e" is refused in its own column.
TEST(TlodRow, ChecksTheElementThenJ)
{
    ExpectRows(
        {
            {{"1", "3", "10", "30", "20", "1.2E-05", "20", "1"}, 0, ""},
            {{"1", "3", "", "", "", "", "", ""}, 0, ""},
            {{"1", "", "", "", "", "", "", "1"}, 1, "要素番号は省略できません"},
            {{"1", "3", "", "", "", "", "", "2"}, 7, "Ｊが入力範囲外です"},
            {{"1", "3", "", "", "", "1e", "", ""}, 5, NotANumberMessage},
        },
        [](const std::vector<std::string>& cells) { return ValidateTlodRow(cells); });
}

// Each ratio must be at least 0 and below 1, and so must their sum. For example 0.5 and 0.49 give
// 0.99 and pass, while 0.5 and 0.5 give exactly 1 and fail. The sum error is reported on column 3,
// and it is reached after both single checks have passed.
TEST(RigdRow, ChecksTheTypeEachRatioAndTheirSum)
{
    ExpectRows(
        {
            {{"1", "1", "0.2", "0.3"}, 0, ""},
            {{"1", "2", "", ""}, 0, ""},
            {{"1", "99999", "0.999", "0"}, 0, ""},
            {{"1", "1", "0.5", "0.49"}, 0, ""},
            {{"1", "1", "1e-1", "0"}, 0, ""},
            {{"1", "", "0.1", "0.1"}, 1, "剛域タイプ番号は省略できません"},
            {{"1", "0", "", ""}, 1, "剛域タイプ番号が入力範囲外です"},
            {{"1", "100000", "", ""}, 1, "剛域タイプ番号が入力範囲外です"},
            {{"1", "1.5", "", ""}, 1, NotANumberMessage},
            {{"1", "1", "1", ""}, 2, "λｉが入力範囲外です"},
            {{"1", "1", "-0.1", ""}, 2, "λｉが入力範囲外です"},
            {{"1", "1", "0", "-0.1"}, 3, "λｊが入力範囲外です"},
            {{"1", "1", "0.5", "0.5"}, 3, "λｉ＋λｊ＜１"},
            {{"1", "1", "0.3", "0.7"}, 3, "λｉ＋λｊ＜１"},
            // λi out of range alone is reported, never the sum.
            {{"1", "1", "1.5", "0.5"}, 2, "λｉが入力範囲外です"},
        },
        [](const std::vector<std::string>& cells) { return ValidateRigdRow(cells); });
}

// The spring values have no range of their own: negative, zero and very large numbers such as 1e30
// pass, and so do empty cells. They just have to be readable as numbers.
TEST(SprgRow, ChecksOnlyTheNodeAndTheCells)
{
    ExpectRows(
        {
            {{"1", "12", "500", "", ""}, 0, ""},
            {{"1", "7", "", "", ""}, 0, ""},
            {{"1", "1", "-1.5e3", "0", "1e30"}, 0, ""},
            {{"1", "", "500", "", ""}, 1, "節点番号は省略できません"},
            {{"1", "0", "", "", ""}, 1, "節点番号が入力範囲外です"},
            {{"1", "100000", "", "", ""}, 1, "節点番号が入力範囲外です"},
            {{"1", "1", "5%", "", ""}, 2, SeparatorInCellMessage},
        },
        [](const std::vector<std::string>& cells) { return ValidateSprgRow(cells); });
}

// Unlike the other tables, no cell may be left empty. The two Ｘ values may be equal or negative,
// and no order between them is required.
TEST(AlfaRow, NeedsThreeNumbers)
{
    ExpectRows(
        {
            {{"1", "10", "5", "1.2"}, 0, ""},
            {{"1", "-3", "-3", "-1"}, 0, ""},
            {{"1", "", "", ""}, 1, "Ｘ１は省略できません"},
            {{"1", "10", "", "1"}, 2, "Ｘ２は省略できません"},
            {{"1", "10", "5", ""}, 3, "倍率αは省略できません"},
            // The reader would take "1-2" as 1: only whole numbers pass.
            {{"1", "1-2", "5", "1"}, 1, NotANumberMessage},
            {{"1", "-", "5", "1"}, 1, NotANumberMessage},
            {{"1", "1", ".", "1"}, 2, NotANumberMessage},
            {{"1", "1", "2", "1e"}, 3, NotANumberMessage},
        },
        [](const std::vector<std::string>& cells) { return ValidateAlfaRow(cells); });
}

// The load case must be a whole number from 1 to the count handed in. A fraction such as "1.5"
// gets the out-of-range message here, not the not-a-number one that other whole-number columns
// give.
TEST(SpecRow, ChecksTheNodeThenAWholeLoadCaseWithinTheCount)
{
    // ExpectRows calls its check with the cells alone, so the count is bound here. It is captured
    // by value because the returned lambda outlives this call.
    const auto withCases = [](int count) {
        return [count](const std::vector<std::string>& cells) { return ValidateSpecRow(cells, count); };
    };
    // With two load cases, 2 is the last one accepted and 3 the first refused.
    ExpectRows(
        {
            {{"1", "3", "1", "0.5", "", ""}, 0, ""},
            {{"1", "3", "2", "", "", "1.5e-3"}, 0, ""},
            {{"1", "", "", "", "", ""}, 1, "節点番号は省略できません"},
            {{"1", "0", "1", "", "", ""}, 1, "節点番号が入力範囲外です"},
            {{"1", "3", "", "", "", ""}, 2, "荷重ケースは省略できません"},
            {{"1", "3", "0", "", "", ""}, 2, "荷重ケースが入力範囲外です"},
            {{"1", "3", "-1", "", "", ""}, 2, "荷重ケースが入力範囲外です"},
            {{"1", "3", "3", "", "", ""}, 2, "荷重ケースが入力範囲外です"},
            // The reader would round 1.5 to case 2: a case must be whole.
            {{"1", "3", "1.5", "", "", ""}, 2, "荷重ケースが入力範囲外です"},
            {{"1", "3", "1", "1,5", "", ""}, 3, SeparatorInCellMessage},
        },
        withCases(2));
    // With no load cases the range is empty, so even case 1 is refused.
    ExpectRows({{{"1", "3", "1", "", "", ""}, 2, "荷重ケースが入力範囲外です"}}, withCases(0));
}
