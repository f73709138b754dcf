// The plain rules of the grid forms, without a window: character classes,
// the node and element row checks with their messages, the drawing entries,
// grid rows as keyword cards and the add command's text.
#include <gtest/gtest.h>

#include "core/keywords.h"
#include "core/model.h"
#include "ui/input/char_class.h"
#include "ui/input/elem_rules.h"
#include "ui/input/grid_cards.h"
#include "ui/input/node_rules.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace rules_test {

using namespace korvel::ui;
namespace core = korvel::core;

// The letters of a class stand for groups of keys: 0 for digits, e for both cases of the exponent
// letter, the minus and the point for themselves, while a takes the x that the number classes
// refuse. Their order does not matter, as "0.e-" takes 5 just like "-0.e" would. Backspace (8) and
// Escape (27) are answered false here, so a form that wants them to work cannot leave that to
// CharAllowed.
TEST(CharClass, AcceptsTheCharactersItsLettersName)
{
    const struct {
        int key;
        const char* cls;
        bool allowed;
    } cases[] = {
        {'7', "0", true},    {'-', "0", false},   {'.', "0", false},  {'e', "0", false},
        {'-', "-0.e", true}, {'.', "-0.e", true}, {'E', "-0.e", true}, {'e', "-0.e", true},
        {'e', "-0.", false}, {'x', "-0.e", false}, {'x', "a", true},   {8, "0", false},
        {27, "0.e-", false}, {'5', "0.e-", true},  {'+', "0.e-", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CharAllowed(c.key, c.cls), c.allowed) << c.key << " " << c.cls;
}

// Checks a finished text, not single keys, so order counts: "1-.2-e" is made of permitted
// characters and still fails. Blank text passes, and so do blanks between digits. A sign after the
// exponent letter may be a plus, as in "2e+1", although CharAllowed refuses that key. The
// full-width digit in the list is not taken for a digit.
TEST(CharClass, CompleteNumbersOfAClass)
{
    const struct {
        const char* text;
        const char* cls;
        bool number;
    } cases[] = {
        {"", "0", true},          {"  ", "0", true},        {"12", "0", true},       {" 1 2 ", "0", true},
        {"-1", "0", false},       {"1.5", "0", false},      {"1e3", "0", false},     {"-1.5", "-0.", true},
        {".5", "-0.", true},      {"5.", "-0.", true},      {".", "-0.", false},     {"-", "-0.", false},
        {"1.2.3", "-0.e", false}, {"1-.2-e", "-0.e", false}, {"1.5E-3", "-0.e", true}, {"2e+1", "-0.e", true},
        {"1e", "-0.e", false},    {"1E5", "-0.", false},    {"１", "0", false},      {"abc", "a", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNumberOfClass(c.text, c.cls), c.number) << c.text << " " << c.cls;
}

namespace {

// The first argument lands at index 1, so an index into the row equals the grid column that a
// check reports. Nothing is padded: six arguments give seven cells, and the tests for oversized
// numbers rely on that length.
std::vector<std::string> Row(std::initializer_list<const char*> cells)
{
    std::vector<std::string> row{" 1"};
    for (const char* cell : cells) row.emplace_back(cell);
    return row;
}

// Sets the two fields these tests vary; the rest of the record keeps its defaults.
core::AnalysisModelRec Model(std::int16_t type, std::int16_t roller)
{
    core::AnalysisModelRec model;
    model.AnalysisType = type;
    model.InclinedRollerFlag = roller;
    return model;
}

}  // namespace

TEST(NodeRowCheck, GivesThePartsMessagesOnTheRightCell)
{
    // The three models select three sets of permitted support codes: 0 to 2 for the frame and the
    // grid, each with its own wording, and 0, 1, 2 or 4 for the frame with rollers.
    const auto frame = Model(1, 0);
    const auto grid = Model(3, 0);
    const auto rollers = Model(1, 1);
    // The form of a text is checked before its range, so -1 is reported as a wrong number while 0
    // and 100000 are out of range. With rollers, U=4, V=4, θ=2 passes at angle 0 but fails on
    // column 6 at angle -15, so the combination rule depends on the angle. The column reported is
    // the one that breaks the combination: 4,1,0 gives 5 and 1,4,0 gives 4.
    const struct {
        core::AnalysisModelRec model;
        std::vector<std::string> cells;
        // Zero can mark a passing row because column 0 holds the row number and is not an entry
        // the user makes.
        int col;  // 0: passes
        const char* message;
    } cases[] = {
        {frame, Row({"1", "0", "0", "1", "1", "1"}), 0, ""},
        {frame, Row({"99999", "0", "0", "", "", ""}), 0, ""},
        {frame, Row({"", "0", "0", "0", "0", "0"}), 1, "節点番号は省略できません"},
        {frame, Row({"0", "0", "0", "0", "0", "0"}), 1, "節点番号が入力範囲外です"},
        {frame, Row({"100000", "0", "0", "0", "0", "0"}), 1, "節点番号が入力範囲外です"},
        {frame, Row({"-1", "0", "0", "0", "0", "0"}), 1, "数値を正しく入力してください"},
        {frame, Row({"1", "0", "0", "4", "0", "0"}), 4,
         "４：傾斜ﾛｰﾗ支持は、コントロールの「傾斜ローラの有無」を「1：有り」にすると入力できます"},
        {frame, Row({"1", "0", "0", "0", "0", "4"}), 6,
         "４：傾斜ﾛｰﾗ支持は、コントロールの「傾斜ローラの有無」を「1：有り」にすると入力できます"},
        {frame, Row({"1", "0", "0", "3", "0", "0"}), 4, "０：自由　１：拘束　２：バネ支持  のみ入力可能です"},
        {grid, Row({"1", "0", "0", "0", "4", "0"}), 5, "０：自由　１：拘束　２：バネ支支持　のみ入力可能です"},
        {grid, Row({"1", "0", "0", "2", "2", "2"}), 0, ""},
        {rollers, Row({"1", "0", "0", "4", "4", "0", ""}), 0, ""},
        {rollers, Row({"1", "0", "0", "3", "0", "0", ""}), 4,
         "０：自由　１：拘束　２：バネ支持  ４．傾斜ﾛｰﾗ支持　のみ入力可能です"},
        {rollers, Row({"1", "0", "0", "4", "4", "1", "30"}), 0, ""},
        {rollers, Row({"1", "0", "0", "4", "4", "2", "0"}), 0, ""},
        {rollers, Row({"1", "0", "0", "4", "1", "0", "30"}), 5,
         "傾斜ﾛｰﾗ支持の場合は、(U=4, V=4, θ=0) または (U=4, V=4, θ=1) を指定してください"},
        {rollers, Row({"1", "0", "0", "1", "4", "0", "30"}), 4,
         "傾斜ﾛｰﾗ支持の場合は、(U=4, V=4, θ=0) または (U=4, V=4, θ=1) を指定してください"},
        {rollers, Row({"1", "0", "0", "4", "4", "2", "-15"}), 6,
         "傾斜ﾛｰﾗ支持の場合は、(U=4, V=4, θ=0) または (U=4, V=4, θ=1) を指定してください"},
        {frame, Row({"1", "2,5", "0", "0", "0", "0"}), 2, "「,」と「%」は入力できません"},
    };
    for (const auto& c : cases) {
        const auto problem = ValidateNodeRow(c.cells, c.model);
        if (c.col == 0) {
            EXPECT_FALSE(problem.has_value()) << c.cells[1] << " " << (problem ? problem->message : "");
            continue;
        }
        // A fatal assertion, because the lines below dereference the optional. It leaves the test
        // at once, so the cases after a failing one are not run.
        ASSERT_TRUE(problem.has_value()) << c.message;
        EXPECT_EQ(problem->col, c.col) << c.message;
        // The whole text is compared, including the spacing, and the wording differs between the
        // model types. Changing a message means changing it here too.
        EXPECT_EQ(problem->message, c.message);
    }
}

TEST(NodeColumns, FollowTheAnalysisTypeAndRollerFlag)
{
    // Cols counts the row-number column: seven is that column plus number, two coordinates and
    // three codes, and eight adds the roller angle. Analysis type 3 stays at seven even with the
    // roller flag set.
    EXPECT_EQ(NodeColumnsFor(Model(1, 0)).Cols, 7);
    EXPECT_EQ(NodeColumnsFor(Model(3, 1)).Cols, 7);
    EXPECT_EQ(NodeColumnsFor(Model(1, 1)).Cols, 8);
    // A roller flag other than 0 or 1 counts as 1.
    EXPECT_EQ(NodeColumnsFor(Model(2, 7)).Cols, 8);
    // Five characters are just enough for the largest node number, 99999, and one character for a
    // support code. The angle in column 7 takes a sign and a point but no exponent, unlike the
    // coordinates.
    EXPECT_EQ(NodeColumnRule(1).maxLength, 5);
    EXPECT_EQ(NodeColumnRule(2).charClass, "-0.e");
    EXPECT_EQ(NodeColumnRule(5).maxLength, 1);
    EXPECT_EQ(NodeColumnRule(7).charClass, "-0.");
    EXPECT_EQ(NodeColumnRule(0).charClass, "0");
}

TEST(NodeViewEntry, TakesNumberCoordinatesCodesAndAngle)
{
    // This row ends before the angle column, so the entry has to be built from seven cells as well
    // as from eight. XY is indexed from 1, and a blank code is written as 0, which turns 1, 1 and
    // blank into "110".
    auto entry = NodeViewEntry(Row({"10", "1.5", "-2", "1", "1", ""}));
    EXPECT_EQ(entry.Node, 10);
    EXPECT_DOUBLE_EQ(entry.XY[1], 1.5);
    EXPECT_DOUBLE_EQ(entry.XY[2], -2.0);
    EXPECT_EQ(entry.Code, "110");
    entry = NodeViewEntry(Row({"99999", "", "", "4", "4", "0", "30"}));
    EXPECT_EQ(entry.Node, 99999);
    EXPECT_EQ(entry.Code, "440");
    EXPECT_DOUBLE_EQ(entry.RollerAngle, 30.0);
}

TEST(ElemRowCheck, GivesThePartsMessagesOnTheRightCell)
{
    // Columns 4 and 5 accept 0 or 1, and the message points at the end that is wrong. A row with a
    // number and nothing else passes, so an element can be entered step by step. The section
    // number 77 passes without a model to look it up in, since ValidateElemRow sees the cells
    // alone.
    const struct {
        std::vector<std::string> cells;
        int col;
        const char* message;
    } cases[] = {
        {Row({"1", "1", "2", "0", "1", "1", "0"}), 0, ""},
        {Row({"99999", "", "", "", "", "", ""}), 0, ""},
        {Row({"5", "3", "3", "0", "0", "77", "9"}), 0, ""},  // same node at both ends: accepted
        {Row({"0", "1", "2", "0", "0", "1", "0"}), 1, "要素番号が入力範囲外です"},
        {Row({"", "1", "2", "0", "0", "1", "0"}), 1, "要素番号は省略できません"},
        {Row({"1", "1", "2", "2", "0", "1", "0"}), 4, "節点条件は、０：剛　１：ピン　のみ入力可能です"},
        {Row({"1", "1", "2", "0", "2", "1", "0"}), 5, "節点条件は、０：剛　１：ピン　のみ入力可能です"},
        {Row({"1", "1", "-2", "0", "0", "1", "0"}), 3, "数値を正しく入力してください"},
        {Row({"1", "1", "2", "0", "0", "1%", "0"}), 6, "「,」と「%」は入力できません"},
    };
    for (const auto& c : cases) {
        const auto problem = ValidateElemRow(c.cells);
        if (c.col == 0) {
            EXPECT_FALSE(problem.has_value()) << (problem ? problem->message : "");
            continue;
        }
        ASSERT_TRUE(problem.has_value()) << c.message;
        EXPECT_EQ(problem->col, c.col);
        EXPECT_EQ(problem->message, c.message);
    }
}

namespace {

// Numbers of the right form that no double holds.
const char* const BeyondADouble[] = {"1E999", "-1E999", "2e+400",
                                     "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
                                     "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
                                     "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
                                     "99999999999999999999999999999999999999999999999999999999999999999999999999999999"};

}  // namespace

TEST(CharClass, ANumberBeyondADoubleIsNoNumberOfAnyClass)
{
    // The last text is one literal joined from its pieces and consists of digits alone. Its form
    // therefore fits even class "0", and what rejects it is its size, beyond the double limit of
    // about 1.8E308. Under "0" and "-0." the texts with an exponent already fail by their form.
    for (const char* text : BeyondADouble) {
        for (const char* cls : {"0", "-0.", "-0.e", "0.e-"}) {
            const auto problem = CellTextProblem(text, cls);
            ASSERT_TRUE(problem.has_value()) << text << " " << cls;
            EXPECT_EQ(*problem, NotANumberMessage) << text << " " << cls;
        }
    }
    // A number too small for a double reads as 0 and passes; text of the
    // any-character class is no number at all.
    EXPECT_FALSE(CellTextProblem("1E-999", "-0.e").has_value());
    EXPECT_FALSE(CellTextProblem(" 1 E 999 ", "a").has_value());
}

TEST(NodeRowCheck, ANumberBeyondADoubleInAnyCellFailsOnThatCell)
{
    for (const auto& model : {Model(1, 0), Model(3, 0), Model(1, 1)}) {
        // The starting row must have as many cells as the model has columns, or the angle column
        // would go untested. The eight-column row uses 4, 4, 0 with angle 30, a combination that
        // the roller rule accepts.
        const std::vector<std::string> good = NodeColumnsFor(model).Cols == 8
                                                  ? Row({"1", "0", "0", "4", "4", "0", "30"})
                                                  : Row({"1", "0", "0", "1", "1", "1"});
        // Proves the unchanged row passes, so that a problem found below can come only from the
        // replaced cell.
        ASSERT_FALSE(ValidateNodeRow(good, model).has_value());
        for (int c = 1; c < static_cast<int>(good.size()); ++c) {
            for (const char* text : BeyondADouble) {
                // A fresh copy for each text keeps a single cell wrong at a time; otherwise an
                // earlier column would be reported.
                std::vector<std::string> cells = good;
                cells[static_cast<std::size_t>(c)] = text;
                std::optional<RowProblem> problem;
                // A conversion such as std::stod throws when the number is out of range. The check
                // has to return a problem instead, because an exception would escape into the
                // form.
                ASSERT_NO_THROW(problem = ValidateNodeRow(cells, model)) << c << " " << text;
                ASSERT_TRUE(problem.has_value()) << c << " " << text;
                EXPECT_EQ(problem->col, c) << text;
                // In the code columns too the number message is expected, so the form of a cell is
                // judged before its list of permitted codes.
                EXPECT_EQ(problem->message, NotANumberMessage) << c << " " << text;
            }
        }
    }
}

TEST(ElemRowCheck, ANumberBeyondADoubleInAnyCellFailsOnThatCell)
{
    // Seven entries after the row number, so the loop below covers columns 1 to 7.
    const std::vector<std::string> good = Row({"1", "1", "2", "0", "1", "1", "0"});
    ASSERT_FALSE(ValidateElemRow(good).has_value());
    for (int c = 1; c < static_cast<int>(good.size()); ++c) {
        for (const char* text : BeyondADouble) {
            std::vector<std::string> cells = good;
            cells[static_cast<std::size_t>(c)] = text;
            std::optional<RowProblem> problem;
            // The optional is declared outside the macro so that its value is still there for the
            // checks that follow.
            ASSERT_NO_THROW(problem = ValidateElemRow(cells)) << c << " " << text;
            ASSERT_TRUE(problem.has_value()) << c << " " << text;
            EXPECT_EQ(problem->col, c) << text;
            EXPECT_EQ(problem->message, NotANumberMessage) << c << " " << text;
        }
    }
}

TEST(ElementViewEntry, TakesNumberNodesAndSection)
{
    auto entry = ElementViewEntry(Row({"12", "3", "4", "0", "1", "40000", "0"}));
    EXPECT_EQ(entry.Elem, 12);
    // Element 0 of NodeList holds the number of nodes, and the nodes themselves follow from index
    // 1.
    EXPECT_EQ(entry.NodeList[0], 2);
    EXPECT_EQ(entry.NodeList[1], 3);
    EXPECT_EQ(entry.NodeList[2], 4);
    // 40000 is above 32767, the largest signed 16-bit value, so narrowing the section number to
    // that type would break this case.
    EXPECT_EQ(entry.Section, 40000);
    entry = ElementViewEntry(Row({"99999", "", "", "", "", "", ""}));
    EXPECT_EQ(entry.Elem, 99999);
    // Blank node and section cells are read as 0, so a row with just its number still gives an
    // entry.
    EXPECT_EQ(entry.NodeList[1], 0);
    EXPECT_EQ(entry.Section, 0);
}

TEST(PickedNodes, MustEndByTheJColumn)
{
    // The first argument is the column where the nodes start and the second how many were picked;
    // J is column 3. Two nodes from column 2 end at 2 + 2 - 1 = 3 and fit, while three would end
    // at 4. Picking none does not count as a fit.
    EXPECT_TRUE(PickedNodesFit(2, 2));
    EXPECT_FALSE(PickedNodesFit(2, 3));
    EXPECT_TRUE(PickedNodesFit(3, 1));
    EXPECT_FALSE(PickedNodesFit(3, 2));
    EXPECT_FALSE(PickedNodesFit(2, 0));
}

TEST(GridCards, ARowBecomesACardWithZeroForBlankCells)
{
    // The row number in cell 0 is left out of the card. Texts are trimmed but not rewritten as
    // numbers, so " 0.0 " stays "0.0", and the empty cell and the one with a blank both become 0.
    // The key is padded to five characters.
    const core::KeywordRecord card = RowToCard("NODE", {" 1", "1", " 0.0 ", "5", "", " ", "1"});
    EXPECT_EQ(card.Key, "NODE ");
    EXPECT_EQ(card.Count, 6);
    EXPECT_EQ(core::KeywordLine(card), "1,0.0,5,0,0,1");
    const core::KeywordRecord elem = RowToCard("ELEM", {" 1", "1", "1", "2", "", "", "", ""});
    EXPECT_EQ(core::KeywordLine(elem), "1,1,2,0,0,0,0");
}

TEST(GridCards, ACardFillsOnlyTheGridsColumns)
{
    core::KeywordRecord card;
    ASSERT_TRUE(core::ParseKeywordLine("1, 0.0,,5,6,7,8,9", "NODE", card));
    // Seven is the grid's column count with the row number, so columns 1 to 6 can be filled. The
    // line has eight fields: the blank third gives no pair, and the last two fall outside the
    // grid. That leaves five pairs, for columns 1, 2, 4, 5 and 6.
    const auto cells = CardCells(card, 7);
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0], (std::pair<int, std::string>{1, "1"}));
    EXPECT_EQ(cells[1], (std::pair<int, std::string>{2, "0.0"}));
    EXPECT_EQ(cells[2], (std::pair<int, std::string>{4, "5"}));
    EXPECT_EQ(cells[4], (std::pair<int, std::string>{6, "7"}));
}

TEST(GridCards, LastDataRowLooksAtColumnOneOnly)
{
    const std::vector<std::string> column1 = {"", "1", "", "3", " ", ""};
    // Six counts row 0, so the callback may be asked for rows up to 5 and no further, or column1
    // would be read past its end. The gap at row 2 does not hide row 3, and the blank in row 4 is
    // not data. Without any data the answer is 0.
    EXPECT_EQ(LastDataRow(6, [&](int r) { return column1[static_cast<std::size_t>(r)]; }), 3);
    EXPECT_EQ(LastDataRow(6, [](int) { return std::string(" "); }), 0);
    EXPECT_EQ(RowNumberText(9999), " 9999");
}

TEST(AddCommand, AddsTheAnswerAndWritesTheShortForm)
{
    // Text that gives no number counts as 0, so "abc" plus 1 is "1" and 3 plus "-" stays "3".
    // Blanks inside a number are skipped. 0.1 + 0.2 has to come out as "0.3", not with the binary
    // rounding error of 0.30000000000000004, and small results use an exponent of two digits.
    const struct {
        const char* cell;
        const char* answer;
        const char* result;
    } cases[] = {
        {"1", "0.5", "1.5"}, {"", "0.5", "0.5"},  {"2.25", "0.5", "2.75"}, {"0.1", "0.2", "0.3"},
        {"abc", "1", "1"},   {"5", "", "5"},      {"-1", "0.5", "-0.5"},   {"1 .5", "0", "1.5"},
        {"1e-5", "0", "1E-05"}, {"3", "-", "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(AddedText(c.cell, c.answer), c.result) << c.cell << " + " << c.answer;
}

}  // namespace rules_test
