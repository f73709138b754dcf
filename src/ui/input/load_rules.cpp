// The nodal-load and member-load tables: columns, row checks, drawing entries.
#include "ui/input/load_rules.h"

#include <cmath>

#include "core/member_load_kinds.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"
#include "ui/input/char_class.h"

namespace korvel::ui {

namespace {

// A card field as a drawing number: 0 for a blank, no number or one that
// does not fit a double.
double FieldNumber(const core::KeywordRecord& card, int k)
{
    // Fields beyond Count are ignored even if the vector holds them. There is no lower check, so k
    // must not be negative.
    if (k > card.Count || k >= static_cast<int>(card.Fields.size())) return 0.0;
    try {
        const double value = numtext::Val(zentil::NoSpc(core::FieldText(card.Fields[static_cast<std::size_t>(k)])));
        return std::isfinite(value) ? value : 0.0;
    } catch (const KorvelError&) {
        return 0.0;
    }
}

int FieldInt32(const core::KeywordRecord& card, int k)
{
    // Goes through the double, so a text such as "12.4" gives 12; a value beyond 32 bits gives 0.
    return numtext::TryRoundInt32(FieldNumber(card, k)).value_or(0);
}

std::int16_t FieldInt16(const core::KeywordRecord& card, int k)
{
    // A value that does not fit 16 bits, such as 40000, becomes 0 instead of wrapping to a
    // negative number.
    return numtext::TryRoundInt16(FieldNumber(card, k)).value_or(0);
}

// Applies the character class of the rule alone; maxLength is not tested here. A row too short to
// have the column passes.
std::optional<RowProblem> CellRule(const std::vector<std::string>& cells, int col, const ColumnRule& rule)
{
    if (col >= static_cast<int>(cells.size())) return std::nullopt;
    if (auto problem = CellTextProblem(cells[static_cast<std::size_t>(col)], rule.charClass))
        return RowProblem{col, *problem};
    return std::nullopt;
}

}  // namespace

// --- Nodal loads ----------------------------------------------------------------

std::string PlodFormatString(std::int16_t analysisType, std::int16_t inputUnits)
{
    // Both stay empty for other unit values, so the header then shows no unit. The texts below are
    // padded to six characters each.
    std::string force;
    std::string moment;
    if (inputUnits == 0) {
        force = "(t)   ";
        moment = "(t･m) ";
    } else if (inputUnits == 1) {
        force = "(kN)  ";
        moment = "(kN･m)";
    }
    // The plane grid has one force and two moments, the other analysis types two forces and one
    // moment, so `force` and `moment` swap their share of the columns.
    if (analysisType == 3)
        return ">番号  |>節点番号|>ＦＺ" + force + "|>ＭＸ" + moment + "|>ＭＹ" + moment;
    return ">番号  |>節点番号|>ＦＸ" + force + "|>ＦＹ" + force + "|>ＭＺ" + moment;
}

ColumnRule PlodColumnRule(int col)
{
    // Five characters are just enough for 99999, the largest node number ValidatePlodRow accepts.
    if (col == 1) return {"0", 5};
    return {"-0.e", 8};
}

std::optional<RowProblem> ValidatePlodRow(const std::vector<std::string>& cells)
{
    const int cols = static_cast<int>(cells.size());
    for (int c = 1; c < cols; ++c) {
        if (c == 1) {
            const std::string text = CellOf(cells, c);
            // Tested before the number is read, so a blank node is reported as missing and not as
            // out of range.
            if (text.empty()) return RowProblem{c, PlodNodeMissingMessage};
            const double value = CellNumber(text);
            if (value < 1 || value > 99999) return RowProblem{c, PlodNodeRangeMessage};
        }
        // Runs after the range test, so a node cell that fails both is reported with the range
        // message.
        if (auto problem = CellRule(cells, c, PlodColumnRule(c))) return problem;
    }
    return std::nullopt;
}

core::NodalLoadRec NodalLoadEntry(const core::KeywordRecord& card)
{
    core::NodalLoadRec entry;
    // Card fields lie one above the grid columns: field 1 is the load case, and grid column 1, the
    // node, is field 2.
    entry.LoadCase = FieldInt32(card, 1);
    entry.Node = FieldInt32(card, 2);
    entry.P1 = FieldNumber(card, 3);
    entry.P2 = FieldNumber(card, 4);
    entry.P3 = FieldNumber(card, 5);
    return entry;
}

// --- Member loads ---------------------------------------------------------------

ColumnRule ElodColumnRule(int col)
{
    switch (col) {
    case 1: return {"0", 5};
    case 3: return {"0", 2};
    case 6: return {"0", 1};
    default: return {"-0.e", 8};
    }
}

std::optional<RowProblem> ValidateElodRow(const std::vector<std::string>& cells, std::int16_t analysisType)
{
    const int cols = static_cast<int>(cells.size());
    // Filled at column 3 and read at column 6, so the columns must be checked in ascending order.
    int type = 0;
    for (int c = 1; c < cols; ++c) {
        const std::string text = CellOf(cells, c);
        const double value = CellNumber(text);
        if (c == 1) {
            if (text.empty()) return RowProblem{c, ElodElemMissingMessage};
            if (value < 1 || value > 99999) return RowProblem{c, ElodElemRangeMessage};
        } else if (c == 3) {
            if (value < core::kFirstMemberLoadKind || value > core::kLastMemberLoadKind)
                return RowProblem{c, ElodTypeRangeMessage};
            type = numtext::TryRoundInt32(value).value_or(0);
        } else if (c == 6) {
            if (analysisType == 3) {
                if (value != 0) return RowProblem{c, ElodGridMgMessage};
            } else {
                // MG 2 is the horizontal direction and passes for the load types that may act that
                // way; for the others the highest value is 1, so a 2 gives the range message.
                const double highest = core::MayActHorizontally(type) ? 2 : 1;
                if (value < 0 || value > highest) return RowProblem{c, ElodMgRangeMessage};
            }
        }
        if (auto problem = CellRule(cells, c, ElodColumnRule(c))) return problem;
    }
    return std::nullopt;
}

core::MemberLoadRec MemberLoadEntry(const core::KeywordRecord& card)
{
    core::MemberLoadRec entry;
    entry.LoadCase = FieldInt32(card, 1);
    entry.Elem = FieldInt32(card, 2);
    entry.P = FieldNumber(card, 3);
    entry.LoadType = FieldInt16(card, 4);
    entry.Ly = FieldNumber(card, 5);
    entry.K = FieldNumber(card, 6);
    // FieldNumber gives 0 for a blank, missing or unreadable K too, so such a card is also drawn
    // with its load unscaled.
    if (entry.K == 0) entry.K = 1.0;
    entry.MG = FieldInt16(card, 7);
    return entry;
}

}  // namespace korvel::ui
