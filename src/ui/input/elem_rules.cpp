// The element table's columns, row check and drawing entry.
#include "ui/input/elem_rules.h"

#include "platform/numtext.h"
#include "platform/zentil.h"
#include "ui/input/char_class.h"

namespace korvel::ui {

namespace {

int Rounded(const std::string& text)
{
    return numtext::TryRoundInt32(numtext::Val(text)).value_or(0);
}

}  // namespace

ColumnRule ElemColumnRule(int col)
{
    switch (col) {
    case 1: return {"0", 5};
    case 4:
    case 5: return {"0", 1};
    default: return {"0", 8};
    }
}

std::optional<RowProblem> ValidateElemRow(const std::vector<std::string>& cells)
{
    const int cols = static_cast<int>(cells.size());
    // Column 0 is the row number, not data.
    for (int c = 1; c < cols; ++c) {
        const std::string text = CellOf(cells, c);
        if (c == 1 && text.empty()) return RowProblem{c, ElemNumberMissingMessage};
        if (auto problem = CellTextProblem(cells[static_cast<std::size_t>(c)], ElemColumnRule(c).charClass))
            return RowProblem{c, *problem};
        // The cell rule passed, so the text reads as a double.
        const double value = numtext::Val(text);
        if (c == 1 && (value < 1 || value > 99999)) return RowProblem{c, ElemNumberRangeMessage};
        if ((c == 4 || c == 5) && value != 0 && value != 1) return RowProblem{c, EndConditionMessage};
    }
    return std::nullopt;
}

core::ViewElementRec ElementViewEntry(const std::vector<std::string>& cells)
{
    core::ViewElementRec entry;
    entry.Elem = Rounded(CellOf(cells, 1));
    entry.NodeList[0] = 2;
    if (const std::string i = CellOf(cells, 2); !i.empty()) entry.NodeList[1] = Rounded(i);
    if (const std::string j = CellOf(cells, 3); !j.empty()) entry.NodeList[2] = Rounded(j);
    entry.Section = Rounded(CellOf(cells, 6));
    return entry;
}

}  // namespace korvel::ui
