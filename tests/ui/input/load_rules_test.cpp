// The nodal-load and member-load tables without a window: header texts, row
// checks with their messages and selected columns, and the drawn loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keywords.h"
#include "core/member_load_kinds.h"
#include "ui/input/char_class.h"
#include "ui/input/load_rules.h"

using namespace korvel::ui;
namespace core = korvel::core;

namespace {

// Turns one work-file line into a card for the drawn-load tests. A line that does not parse is
// reported by EXPECT_TRUE and the test goes on with whatever the card then holds, since the fatal
// ASSERT macros only work in functions that return void.
core::KeywordRecord Card(const std::string& line, const std::string& keyword)
{
    core::KeywordRecord card;
    EXPECT_TRUE(core::ParseKeywordLine(line, keyword, card));
    return card;
}

}  // namespace

TEST(PlodHeader, FollowsTheAnalysisTypeAndTheUnitsByteForByte)
{
    // Types 1 and 2 share the columns ＦＸ, ＦＹ and ＭＺ, while type 3 has ＦＺ, ＭＸ and ＭＹ. Units 0 give
    // t and 1 gives kN; 2 and 5 get neither unit nor padding. The blanks before a bar count in the
    // comparison: "(t)" carries three and "(kN)" two, so both fill six places.
    const struct {
        std::int16_t type;
        std::int16_t units;
        const char* format;
    } cases[] = {
        {1, 0, ">番号  |>節点番号|>ＦＸ(t)   |>ＦＹ(t)   |>ＭＺ(t･m) "},
        {2, 1, ">番号  |>節点番号|>ＦＸ(kN)  |>ＦＹ(kN)  |>ＭＺ(kN･m)"},
        {1, 2, ">番号  |>節点番号|>ＦＸ|>ＦＹ|>ＭＺ"},
        {3, 0, ">番号  |>節点番号|>ＦＺ(t)   |>ＭＸ(t･m) |>ＭＹ(t･m) "},
        {3, 1, ">番号  |>節点番号|>ＦＺ(kN)  |>ＭＸ(kN･m)|>ＭＹ(kN･m)"},
        {3, 5, ">番号  |>節点番号|>ＦＺ|>ＭＸ|>ＭＹ"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlodFormatString(c.type, c.units), c.format) << c.type << "/" << c.units;
    // The half-width katakana middle dot U+FF65, not U+30FB.
    EXPECT_NE(PlodFormatString(3, 1).find("\xEF\xBD\xA5"), std::string::npos);
}

TEST(PlodRow, ChecksTheNodeThenEveryCellRule)
{
    // The index of a cell is its grid column, with the row number at 0. An empty or all-blank node
    // counts as missing, while a number outside 1 to 99999 is a range problem. An overflowing
    // 1E999 is therefore out of range in column 1 but not a number in column 2.
    const struct {
        std::vector<std::string> cells;
        int col;  // 0: passes
        const char* message;
    } cases[] = {
        {{" 1", "12", "1.5", "", "-2"}, 0, ""},
        {{" 1", "1", "", "", ""}, 0, ""},
        {{" 1", "99999", "", "", ""}, 0, ""},
        {{" 1", "1 2", "", "", ""}, 0, ""},
        {{" 1", "", "5", "", ""}, 1, PlodNodeMissingMessage},
        {{" 1", "   ", "", "", ""}, 1, PlodNodeMissingMessage},
        {{" 1", "0", "", "", ""}, 1, PlodNodeRangeMessage},
        {{" 1", "100000", "", "", ""}, 1, PlodNodeRangeMessage},
        {{" 1", "-3", "", "", ""}, 1, PlodNodeRangeMessage},
        {{" 1", "1E999", "", "", ""}, 1, PlodNodeRangeMessage},
        // A node must be whole (it would be drawn as another node).
        {{" 1", "1.5", "", "", ""}, 1, NotANumberMessage},
        {{" 1", "5", "-1.5E3", "2e-3", ".5"}, 0, ""},
        {{" 1", "5", "1E999", "", ""}, 2, NotANumberMessage},
        {{" 1", "5", "", "1,5", ""}, 3, SeparatorInCellMessage},
        {{" 1", "5", "", "", "abc"}, 4, NotANumberMessage},
    };
    for (const auto& c : cases) {
        const auto problem = ValidatePlodRow(c.cells);
        // The label reads cells 1 to 4 directly, so each row added to the table needs all five
        // cells, blank ones included.
        const std::string what = c.cells[1] + "|" + c.cells[2] + "|" + c.cells[3] + "|" + c.cells[4];
        if (c.col == 0) {
            EXPECT_FALSE(problem.has_value()) << what << " " << (problem ? problem->message : "");
        } else {
            // Must stay an ASSERT: the next lines dereference the optional, which is undefined
            // when it is empty. A failure here ends the whole test, so the table rows after it are
            // not tried.
            ASSERT_TRUE(problem.has_value()) << what;
            EXPECT_EQ(problem->col, c.col) << what;
            EXPECT_EQ(problem->message, c.message) << what;
        }
    }
}

// Five digits end at 99999, which is also the highest node ValidatePlodRow accepts. Changing the
// length or the row's limit alone would let the two drift apart.
TEST(PlodColumns, NodeTakesFiveDigitsAndLoadsSignedDecimals)
{
    EXPECT_EQ(PlodColumnRule(1).charClass, "0");
    EXPECT_EQ(PlodColumnRule(1).maxLength, 5);
    for (int c = 2; c <= 4; ++c) {
        EXPECT_EQ(PlodColumnRule(c).charClass, "-0.e");
        EXPECT_EQ(PlodColumnRule(c).maxLength, 8);
    }
}

TEST(ElodColumns, ClassesAndLengthsByColumn)
{
    // The lengths do not replace the row check. Two digits for TYPE in column 3 still let 19 to 99
    // be typed, and one digit for MG in column 6 lets 3 to 9 through, so ValidateElodRow has to
    // refuse them.
    const struct {
        int col;
        const char* cls;
        int length;
    } cases[] = {{1, "0", 5}, {2, "-0.e", 8}, {3, "0", 2}, {4, "-0.e", 8}, {5, "-0.e", 8}, {6, "0", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ElodColumnRule(c.col).charClass, c.cls) << c.col;
        EXPECT_EQ(ElodColumnRule(c.col).maxLength, c.length) << c.col;
    }
}

TEST(ElodRow, ElementTypeAndMgChecksInColumnOrder)
{
    // TYPE runs from 0 to 18, and a blank TYPE or MG passes. With analysis type 1, MG 2 is
    // accepted here for TYPE 0, 9, 16 and 17 but not for 10, 15 or 18. With analysis type 3 even
    // MG 1 is refused, under a message of its own. The element is judged by value, so "00000" is
    // out of range and not missing.
    const struct {
        std::int16_t analysisType;
        const char* elem;
        const char* type;
        const char* mg;
        int col;  // 0: passes
        const char* message;
    } cases[] = {
        {1, "3", "18", "0", 0, ""},
        {1, "3", "19", "0", 3, ElodTypeRangeMessage},
        {1, "3", "99", "0", 3, ElodTypeRangeMessage},
        {1, "3", "-1", "0", 3, ElodTypeRangeMessage},
        {1, "3", "", "", 0, ""},
        {1, "3", "0", "2", 0, ""},
        {1, "3", "9", "2", 0, ""},
        {1, "3", "16", "2", 0, ""},
        {1, "3", "17", "2", 0, ""},
        {1, "3", "10", "2", 6, ElodMgRangeMessage},
        {1, "3", "15", "2", 6, ElodMgRangeMessage},
        {1, "3", "18", "2", 6, ElodMgRangeMessage},
        {1, "3", "10", "1", 0, ""},
        {1, "3", "18", "1", 0, ""},
        {2, "3", "0", "3", 6, ElodMgRangeMessage},
        {1, "3", "16", "3", 6, ElodMgRangeMessage},
        {3, "3", "0", "1", 6, ElodGridMgMessage},
        {3, "3", "18", "2", 6, ElodGridMgMessage},
        {3, "3", "5", "0", 0, ""},
        // A bad TYPE with a bad MG reports the TYPE.
        {1, "3", "19", "5", 3, ElodTypeRangeMessage},
        {1, "", "19", "5", 1, ElodElemMissingMessage},
        {1, "0", "", "", 1, ElodElemRangeMessage},
        {1, "00000", "", "", 1, ElodElemRangeMessage},
        {1, "100000", "", "", 1, ElodElemRangeMessage},
        {1, "99999", "", "", 0, ""},
        {1, "3", "1E999", "", 3, ElodTypeRangeMessage},
        {1, "3", "2.4", "", 3, NotANumberMessage},
    };
    for (const auto& c : cases) {
        // The load value is a fixed good "1.5" and columns 4 and 5 stay blank, so a reported
        // problem can only come from the element, TYPE or MG.
        const std::vector<std::string> cells{" 1", c.elem, "1.5", c.type, "", "", c.mg};
        const auto problem = ValidateElodRow(cells, c.analysisType);
        const std::string what = std::to_string(c.analysisType) + ":" + c.elem + "|" + c.type + "|" + c.mg;
        if (c.col == 0) {
            EXPECT_FALSE(problem.has_value()) << what << " " << (problem ? problem->message : "");
        } else {
            ASSERT_TRUE(problem.has_value()) << what;
            EXPECT_EQ(problem->col, c.col) << what;
            EXPECT_EQ(problem->message, c.message) << what;
        }
    }
}

TEST(ElodRow, TypeAndMgFollowTheMemberLoadKindsForEveryTypeFromMinusOneToTwenty)
{
    // Takes the expected result from the core functions instead of fixed numbers, so the row check
    // has to follow when a kind changes there. The loop covers 22 types with 4 MG values each; a
    // kind numbered above 20 would need a higher end. Analysis type 1 is used because type 3
    // refuses MG 1 and 2 whatever the TYPE.
    for (int type = -1; type <= 20; ++type) {
        for (int mg = 0; mg <= 3; ++mg) {
            const std::vector<std::string> cells{" 1", "3", "1.5", std::to_string(type), "", "", std::to_string(mg)};
            const auto problem = ValidateElodRow(cells, 1);
            const std::string what = std::to_string(type) + "|" + std::to_string(mg);
            // Asked first because a bad TYPE is reported whatever the MG is: 19 with MG 3 must
            // give the TYPE message.
            if (!core::IsMemberLoadKind(type)) {
                ASSERT_TRUE(problem.has_value()) << what;
                EXPECT_EQ(problem->message, ElodTypeRangeMessage) << what;
            } else if (mg <= 1 || (mg == 2 && core::MayActHorizontally(type))) {
                // MG 0 and 1 suit every valid kind; MG 2 needs one that may act horizontally, and
                // MG 3 always falls through to the range message.
                EXPECT_FALSE(problem.has_value()) << what << " " << (problem ? problem->message : "");
            } else {
                ASSERT_TRUE(problem.has_value()) << what;
                EXPECT_EQ(problem->message, ElodMgRangeMessage) << what;
            }
        }
    }
}

TEST(ElodRow, LoadValuesPassTheCellRuleOnly)
{
    EXPECT_FALSE(ValidateElodRow({" 1", "3", "-1.5E3", "0", "2.5", "", "0"}, 1).has_value());
    // The overflowing value sits in column 4, behind a valid element, load and TYPE, so the check
    // has to get past those columns to find it.
    const auto huge = ValidateElodRow({" 1", "3", "1", "0", "1E999", "", "0"}, 1);
    ASSERT_TRUE(huge.has_value());
    EXPECT_EQ(huge->col, 4);
    EXPECT_EQ(huge->message, NotANumberMessage);
}

TEST(DrawnLoads, NodalEntryReadsTheCardFields)
{
    // Field 1 is the load case, field 2 the node and fields 3 to 5 the three loads, so the grid's
    // column k is field k + 1 of the card.
    const core::NodalLoadRec a = NodalLoadEntry(Card("3,12,1.5,0,-2", "PLOD"));
    EXPECT_EQ(a.LoadCase, 3);
    EXPECT_EQ(a.Node, 12);
    EXPECT_DOUBLE_EQ(a.P1, 1.5);
    EXPECT_DOUBLE_EQ(a.P2, 0.0);
    EXPECT_DOUBLE_EQ(a.P3, -2.0);
    // Halves to the even node; a card read from the file with bad numbers
    // draws 0, never an infinity.
    core::KeywordRecord odd = Card("2.5,2.5,0,,x", "PLOD");
    // Fields count from 1, so this replaces the first load. It is set as text after parsing, so
    // that NodalLoadEntry itself meets the overflow. The three loads now cover an overflowing, a
    // blank and a non-numeric field.
    odd.Fields[3] = std::string("1E999");
    const core::NodalLoadRec b = NodalLoadEntry(odd);
    EXPECT_EQ(b.LoadCase, 2);
    EXPECT_EQ(b.Node, 2);
    EXPECT_DOUBLE_EQ(b.P1, 0.0);
    EXPECT_DOUBLE_EQ(b.P2, 0.0);
    EXPECT_DOUBLE_EQ(b.P3, 0.0);
    // Node numbers above 16 bits keep their value.
    EXPECT_EQ(NodalLoadEntry(Card("1,40000", "PLOD")).Node, 40000);
}

TEST(DrawnLoads, MemberEntryDrawsAZeroKAsOne)
{
    // The sixth field is K, given as 0 and expected as 1. Element 40000 is beyond a signed 16-bit
    // number, whose highest value is 32767, and must come through unchanged.
    const core::MemberLoadRec a = MemberLoadEntry(Card("2,40000,-1.5,3,2.5,0,1", "ELOD"));
    EXPECT_EQ(a.LoadCase, 2);
    EXPECT_EQ(a.Elem, 40000);
    EXPECT_DOUBLE_EQ(a.P, -1.5);
    EXPECT_EQ(a.LoadType, 3);
    EXPECT_DOUBLE_EQ(a.Ly, 2.5);
    EXPECT_DOUBLE_EQ(a.K, 1.0);
    EXPECT_EQ(a.MG, 1);
    const core::MemberLoadRec b = MemberLoadEntry(Card("1,5,2,0,0,0.5,0", "ELOD"));
    EXPECT_DOUBLE_EQ(b.K, 0.5);
    // A card that ends after its third field has no K at all, and that counts like a K of 0.
    EXPECT_DOUBLE_EQ(MemberLoadEntry(Card("1,5,2", "ELOD")).K, 1.0);
}
