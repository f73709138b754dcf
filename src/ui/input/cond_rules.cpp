// The CMQ, temperature-load and plain condition tables: columns, headers and
// row checks.
#include "ui/input/cond_rules.h"

#include <cmath>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"
#include "ui/input/char_class.h"
#include "ui/input/load_rules.h"

namespace korvel::ui {

namespace {

// Checks one grid row at a time for the condition tables and builds the headers that depend on the
// units. Each Validate function walks the columns from 1, leaving out column 0, and returns the
// first problem with its column, or nothing when the row passes. Within a column, the missing and
// range tests come before CellRule, so their specific messages win over the general one. The range
// tests read a number through CellNumber, which also takes malformed text; CellRule then refuses
// what is left.
std::optional<RowProblem> CellRule(const std::vector<std::string>& cells, int col, const ColumnRule& rule)
{
    if (col >= static_cast<int>(cells.size())) return std::nullopt;
    if (auto problem = CellTextProblem(cells[static_cast<std::size_t>(col)], rule.charClass))
        return RowProblem{col, *problem};
    return std::nullopt;
}

// The element-and-flag tables of CMQ and temperature loads: element 1..99999
// in column 1, a 0/1 flag in column 7.
std::optional<RowProblem> ValidateElementFlagRow(const std::vector<std::string>& cells, const char* flagMessage)
{
    // The row's own length sets how far the check goes. A required cell is only missed when its
    // column is in the row, so callers must pass all columns.
    const int cols = static_cast<int>(cells.size());
    for (int c = 1; c < cols; ++c) {
        const std::string text = CellOf(cells, c);
        if (c == 1) {
            if (text.empty()) return RowProblem{c, ElodElemMissingMessage};
            const double value = CellNumber(text);
            if (value < 1 || value > 99999) return RowProblem{c, ElodElemRangeMessage};
        } else if (c == 7) {
            // An empty flag reads as 0 and passes. "0.5" lies within the range but fails at
            // CellRule, because class "0" has no point.
            const double value = CellNumber(text);
            if (value < 0 || value > 1) return RowProblem{c, flagMessage};
        }
        if (auto problem = CellRule(cells, c, ClodColumnRule(c))) return problem;
    }
    return std::nullopt;
}

// A required node number 1..99999 in column 1.
std::optional<RowProblem> NodeProblem(const std::string& text)
{
    // Only presence and range are settled here. "1.5" gets through and is refused by the caller's
    // CellRule, since column 1 takes digits only.
    if (text.empty()) return RowProblem{1, NodeMissingMessage};
    const double value = CellNumber(text);
    if (value < 1 || value > 99999) return RowProblem{1, NodeRangeMessage};
    return std::nullopt;
}

}  // namespace

// --- CMQ and temperature loads ------------------------------------------------------

ColumnRule ClodColumnRule(int col)
{
    switch (col) {
    // Five characters are just enough for the largest element number, 99999.
    case 1: return {"0", 5};
    case 7: return {"0", 1};
    default: return {"-0.e", 8};
    }
}

std::optional<RowProblem> ValidateClodRow(const std::vector<std::string>& cells)
{
    return ValidateElementFlagRow(cells, ElodMgRangeMessage);
}

ColumnRule TlodColumnRule(int col)
{
    // Both tables share ValidateElementFlagRow, which reads ClodColumnRule directly. A class
    // changed only here would not reach the row check of the temperature loads.
    return ClodColumnRule(col);
}

std::optional<RowProblem> ValidateTlodRow(const std::vector<std::string>& cells)
{
    return ValidateElementFlagRow(cells, TlodJRangeMessage);
}

// --- The plain condition forms --------------------------------------------------------

ColumnRule PlainConditionColumnRule(int col)
{
    if (col == 1) return {"0", 5};
    return {"-0.e", 8};
}

std::optional<RowProblem> ValidateRigdRow(const std::vector<std::string>& cells)
{
    const int cols = static_cast<int>(cells.size());
    // Carried from column 2 to column 3, where the sum can first be tested.
    double lambdaI = 0;
    for (int c = 1; c < cols; ++c) {
        const std::string text = CellOf(cells, c);
        const double value = CellNumber(text);
        if (c == 1) {
            if (text.empty()) return RowProblem{c, RigdTypeMissingMessage};
            if (value < 1 || value > 99999) return RowProblem{c, RigdTypeRangeMessage};
        } else if (c == 2) {
            // An empty cell reads as 0 and is accepted. The upper end is open: 1 itself is
            // refused.
            if (!(value >= 0 && value < 1)) return RowProblem{c, RigdLambdaIMessage};
            lambdaI = value;
        } else if (c == 3) {
            if (!(value >= 0 && value < 1)) return RowProblem{c, RigdLambdaJMessage};
            // Each value may be in range while the sum is not: 0.5 and 0.5 give 1 and are refused,
            // 0.5 and 0.4 pass. The problem is reported on column 3, the cell read last.
            if (!(lambdaI + value < 1)) return RowProblem{c, RigdLambdaSumMessage};
        }
        if (auto problem = CellRule(cells, c, PlainConditionColumnRule(c))) return problem;
    }
    return std::nullopt;
}

std::string SprgFormatString(std::int16_t analysisType, std::int16_t inputUnits)
{
    // Both stay empty for any other unit value, which leaves the header without units.
    std::string move;
    std::string turn;
    if (inputUnits == 0) {
        move = "(t/cm) ";
        turn = "(t･cm/rad) ";
    } else if (inputUnits == 1) {
        move = "(kN/mm)";
        turn = "(kN･mm/rad)";
    }
    // Type 3 has one translation and two rotations, the other types two translations and one
    // rotation. Either way the header has the five columns of SprgCols.
    if (analysisType == 3) return ">番号  |>節点番号|>Ｋｚ " + move + "|>Ｋθx" + turn + "|>Ｋθy" + turn;
    return ">番号  |>節点番号|>Ｋｘ " + move + "|>Ｋｙ " + move + "|>Ｋθ " + turn;
}

std::optional<RowProblem> ValidateSprgRow(const std::vector<std::string>& cells)
{
    const int cols = static_cast<int>(cells.size());
    for (int c = 1; c < cols; ++c) {
        if (c == 1) {
            if (auto problem = NodeProblem(CellOf(cells, c))) return problem;
        }
        if (auto problem = CellRule(cells, c, PlainConditionColumnRule(c))) return problem;
    }
    return std::nullopt;
}

ColumnRule AlfaColumnRule(int)
{
    return {"-0.e", 8};
}

std::optional<RowProblem> ValidateAlfaRow(const std::vector<std::string>& cells)
{
    // Indexed by column number; slot 0 only fills the place of the unchecked column 0. The test c
    // <= 3 below keeps a longer row from reading past the array.
    static const char* const missing[] = {"", AlfaX1MissingMessage, AlfaX2MissingMessage, AlfaFactorMissingMessage};
    const int cols = static_cast<int>(cells.size());
    for (int c = 1; c < cols; ++c) {
        // CellOf drops blanks, so a cell holding only blanks counts as missing. No range is
        // tested: negative values pass, as the class has the minus.
        if (c <= 3 && CellOf(cells, c).empty()) return RowProblem{c, missing[c]};
        if (auto problem = CellRule(cells, c, AlfaColumnRule(c))) return problem;
    }
    return std::nullopt;
}

std::string SpecFormatString(std::int16_t inputUnits)
{
    std::string length;
    std::string turn;
    if (inputUnits == 0) {
        length = "(cm)";
        turn = "(rad) ";
    } else if (inputUnits == 1) {
        length = "(cm)";
        turn = "(rad)";
    }
    return ">番号  |>節点番号|>荷重ケース|>S-x " + length + "|>S-y " + length + "|>S-θ " + turn;
}

std::optional<RowProblem> ValidateSpecRow(const std::vector<std::string>& cells, int loadCaseCount)
{
    const int cols = static_cast<int>(cells.size());
    for (int c = 1; c < cols; ++c) {
        const std::string text = CellOf(cells, c);
        if (c == 1) {
            if (auto problem = NodeProblem(text)) return problem;
        } else if (c == 2) {
            if (text.empty()) return RowProblem{c, SpecCaseMissingMessage};
            // The reader rounds the case to a whole number: only whole cases
            // within the model's count are taken.
            const double value = CellNumber(text);
            // The column's class allows a point and an exponent, so the form alone does not ensure
            // a whole number. With 3 load cases "2E0" passes as 2, while "2.5", "0" and "4" are
            // refused. With a count of 0 no case passes.
            if (value < 1 || value > loadCaseCount || value != std::floor(value))
                return RowProblem{c, SpecCaseRangeMessage};
        }
        if (auto problem = CellRule(cells, c, PlainConditionColumnRule(c))) return problem;
    }
    return std::nullopt;
}

}  // namespace korvel::ui
