// The node table's columns, row check and drawing entry.
#include "ui/input/node_rules.h"

#include "platform/numtext.h"
#include "platform/zentil.h"
#include "ui/input/char_class.h"
#include "ui/input/grid_cards.h"

namespace korvel::ui {

namespace {

// Defines the layout of the node table, checks its rows and turns a row into a drawing entry. The
// two predicates here sort a model into plane grid, frame with inclined rollers or frame without;
// NodeColumnsFor and ValidateNodeRow both branch on them, so the header and the accepted support
// codes follow the same choice. NodeViewEntry does not look at the model and relies on a row that
// ValidateNodeRow has passed. Nothing is kept between calls.
bool PlaneGrid(const core::AnalysisModelRec& model) { return model.AnalysisType == 3; }
// The roller flag has no effect on a plane grid, whatever its value.
bool Rollers(const core::AnalysisModelRec& model) { return !PlaneGrid(model) && model.InclinedRollerFlag != 0; }

}  // namespace

NodeColumns NodeColumnsFor(const core::AnalysisModelRec& model)
{
    if (PlaneGrid(model))
        return {7, ">番号  |>節点番号|>Ｘ座標  |>Ｙ座標  |>Ｗ      |>θｘ    |>θｙ    "};
    if (!Rollers(model))
        return {7, ">番号  |>節点番号|>Ｘ座標  |>Ｙ座標  |>Ｕ      |>Ｖ      |>θ      "};
    // The added column has index 7, the one ValidateNodeRow and NodeViewEntry treat as the roller
    // angle.
    return {8, ">番号  |>節点番号|>Ｘ座標  |>Ｙ座標  |>Ｕ      |>Ｖ      |>θ      |>傾斜ﾛｰﾗ角度"};
}

ColumnRule NodeColumnRule(int col)
{
    switch (col) {
    case 1: return {"0", 5};
    case 2:
    case 3: return {"-0.e", 8};
    case 4:
    case 5:
    case 6: return {"0", 1};
    case 7: return {"-0.", 8};
    default: return {"0", 8};
    }
}

std::optional<RowProblem> ValidateNodeRow(const std::vector<std::string>& cells, const core::AnalysisModelRec& model)
{
    const int cols = static_cast<int>(cells.size());
    // Column 0 is the row number, not data.
    for (int c = 1; c < cols; ++c) {
        const std::string text = CellOf(cells, c);
        if (c == 1 && text.empty()) return RowProblem{c, NodeNumberMissingMessage};
        if (auto problem = CellTextProblem(cells[static_cast<std::size_t>(c)], NodeColumnRule(c).charClass))
            return RowProblem{c, *problem};
        // The cell rule passed, so the text reads as a double.
        const double value = numtext::Val(text);
        if (c == 1 && (value < 1 || value > 99999)) return RowProblem{c, NodeNumberRangeMessage};
        if (c >= 4 && c <= 6) {
            const bool basic = value == 0 || value == 1 || value == 2;
            if (PlaneGrid(model)) {
                if (!basic) return RowProblem{c, GridCodeMessage};
            } else if (!Rollers(model)) {
                // Must come before the general test, which a 4 fails as well and which would give
                // the less helpful message.
                if (value == 4) return RowProblem{c, RollerCodeNeedsControlMessage};
                if (!basic) return RowProblem{c, FrameCodeMessage};
            } else if (!basic && value != 4) {
                return RowProblem{c, RollerCodeMessage};
            }
        }
        // A nonzero angle is tied to the codes left of it, and the problem names the code's
        // column, not 7. With U=4, V=4, θ=2 and angle 30 the result is column 6.
        if (c == 7 && value != 0) {
            // -1 stands for a code that does not fit an integer; it fails all three tests below.
            auto code = [&](int col) { return numtext::TryRoundInt32(CellValue(CellOf(cells, col))).value_or(-1); };
            const int u = code(4);
            const int v = code(5);
            const int r = code(6);
            if (u != 4) return RowProblem{4, RollerRuleMessage};
            if (v != 4) return RowProblem{5, RollerRuleMessage};
            if (r != 0 && r != 1) return RowProblem{6, RollerRuleMessage};
        }
    }
    return std::nullopt;
}

core::ViewNodeRec NodeViewEntry(const std::vector<std::string>& cells)
{
    core::ViewNodeRec entry;
    // A blank code cell is skipped in the loop and so keeps its 0: the cells "1", "", "1" give
    // "101".
    std::string code = "000";
    for (int c = 1; c < static_cast<int>(cells.size()); ++c) {
        const std::string text = CellOf(cells, c);
        if (text.empty()) continue;
        const double value = numtext::Val(text);
        switch (c) {
        case 1: entry.Node = numtext::TryRoundInt32(value).value_or(0); break;
        case 2: entry.XY[1] = value; break;
        case 3: entry.XY[2] = value; break;
        case 4:
        case 5:
        // Columns 4 to 6 map to characters 0 to 2. Taking the first character is enough because a
        // checked code is a single digit.
        case 6: code[static_cast<std::size_t>(c - 4)] = numtext::ShortForm(value).front(); break;
        case 7: entry.RollerAngle = value; break;
        default: break;
        }
    }
    entry.Code = code;
    return entry;
}

}  // namespace korvel::ui
