// InpELEM: columns, row check, picked nodes and redraw of the element form.
#include "ui/input/InpELEM.h"

#include "core/interfaces.h"
#include "core/view_data.h"
#include "platform/numtext.h"
#include "platform/qt/cell_visibility.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/guarded.h"
#include "ui/input/elem_rules.h"

namespace core = korvel::core;
namespace ui = korvel::ui;
using korvel::platform::FlexGrid;

namespace {

// The grey marks the node cell that waits for a pick in the drawing window; InputGrid_LeaveCell
// paints White over it again, so the two colours work as a pair.
const QColor PickColour(0xE0, 0xE0, 0xE0);
const QColor White(0xFF, 0xFF, 0xFF);

}  // namespace

InpELEM::InpELEM(QWidget* parent) : InpGridTemplate("InpELEM", {"要素データ", "要素 全データ", "再描画", 8235}, parent)
{
    // Form_Load calls the virtual SetColumns, so it has to run here: during the template's
    // constructor the call would not reach this class's version.
    Form_Load();
}

void InpELEM::SetColumns()
{
    FlexGrid& grid = *InputGrid[GridIndex];
    grid.setCols(ui::ElemCols);
    grid.setFormatString(QString::fromStdString(ui::ElemFormatString));
}

ui::ColumnRule InpELEM::ColumnRuleOf(int, int col) const
{
    return ui::ElemColumnRule(col);
}

std::optional<ui::RowProblem> InpELEM::CheckRow(const std::vector<std::string>& cells) const
{
    return ui::ValidateElemRow(cells);
}

// --- Mouse input ---------------------------------------------------------------------

void InpELEM::RegisterMouseInput()
{
    FlexGrid& grid = CurrentInputGrid();
    if (ui::IsNodeColumn(grid.Col())) {
        // The colour goes to the grid's current cell, so the cell must already have been moved to
        // when this runs. A cell outside the node columns switches mouse input off instead.
        grid.setCellBackColor(PickColour);
        ui::TheInputModelView().SetMouseInputTarget(*this, 1);
    } else {
        ui::TheInputModelView().SetMouseInputTarget();
    }
}

void InpELEM::InputGrid_GotFocus(int Index)
{
    InpGridTemplate::InputGrid_GotFocus(Index);
    FlexGrid& grid = CurrentInputGrid();
    if (grid.Row() > 0 && ui::IsNodeColumn(grid.Col())) RegisterMouseInput();
    else ui::TheInputModelView().SetMouseInputTarget();
}

void InpELEM::Form_Activate()
{
    InpGridTemplate::Form_Activate();
    // The grid takes the focus before the form is told it is active: its
    // cell's registration must outlast the activation's switching off.
    FlexGrid& grid = CurrentInputGrid();
    if (grid.hasFocus() && grid.Row() > 0 && ui::IsNodeColumn(grid.Col())) RegisterMouseInput();
}

void InpELEM::InputGrid_RowColChange(int Index)
{
    InpGridTemplate::InputGrid_RowColChange(Index);
    const FlexGrid& grid = *InputGrid[static_cast<std::size_t>(Index)];
    if (grid.Row() > 0 && grid.Col() > 0) RegisterMouseInput();
}

void InpELEM::Form_Unload()
{
    // Guarded on its own, so that a failure while releasing the mouse input does not keep the
    // template's unload from running.
    korvel::Guarded(this, [&] { ReleaseMouseInput(); });
    InpGridTemplate::Form_Unload();
}

void InpELEM::InputGrid_LeaveCell(int Index)
{
    FlexGrid& grid = *InputGrid[static_cast<std::size_t>(Index)];
    if (grid.Row() > 0 && grid.Col() > 0) grid.setCellBackColor(White);
}

bool InpELEM::SetMouseData(const std::vector<int>& ModelDat)
{
    // The drawing window's pick arrives here as an event of this form.
    bool taken = false;
    korvel::Guarded(this, [&] {
        // Entry 0 of ModelDat is not a node: a list of size 3 carries two nodes, at 1 and 2. An
        // empty list or one with entry 0 alone changes nothing and returns false.
        const int n = ModelDat.empty() ? 0 : static_cast<int>(ModelDat.size()) - 1;
        if (n <= 0) return;
        FlexGrid& grid = CurrentInputGrid();
        // The whole pick is checked before the first cell is written, so a pick with too many
        // nodes leaves the row as it was.
        if (!ui::PickedNodesFit(grid.Col(), n)) {
            ShowMessage(ui::TooManyNodesMessage);
            return;
        }
        Changed = true;
        for (int i = 1; i <= n; ++i) {
            grid.setTextMatrix(grid.Row(), grid.Col(), QString::fromStdString(korvel::numtext::ShortForm(ModelDat[i])));
            grid.setCol(grid.Col() + 1);
        }
        EnsureCellVisible(grid);
        taken = true;
    });
    return taken;
}

// --- Redraw ---------------------------------------------------------------

void InpELEM::OK_Click()
{
    // Without an open node form there is nothing to store, and the redraw goes on. CloseForm
    // stores the node form's values but leaves its window open.
    bool nodesSaved = true;
    for (core::InputForm* form : core::OpenInputForms()) {
        if (form->Name() == "InpNODE") {
            nodesSaved = form->CloseForm();
            break;
        }
    }
    ui::InputModelView& view = ui::TheInputModelView();
    view.ShowInputModelWindow();
    if (!nodesSaved) return;

    // The drawn elements are emptied before the rows are checked: a row that fails leaves the
    // drawing without elements, not with outdated ones.
    core::OpenModelView.ElementCount = 0;
    core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
    core::OpenModelView.Elements[0].NodeList[0] = 0;
    const int last = LastDataRow();
    // Entry 0 is a placeholder, so three rows need four entries. The list is built aside and moved
    // in only when every row has passed.
    std::vector<core::ViewElementRec> elements(static_cast<std::size_t>(last) + 1);
    elements[0].NodeList[0] = 0;
    for (std::int32_t r = 1; r <= last; ++r) {
        std::int32_t row = r;
        if (!ValidateRow(row)) return;
        elements[static_cast<std::size_t>(r)] = ui::ElementViewEntry(RowCells(r));
    }
    core::OpenModelView.Elements = std::move(elements);
    core::OpenModelView.ElementCount = last;

    // Unless the input model window has just done it, every drawing window
    // reloads the model at its next pass.
    if (!view.DrawModel(-1, 2)) core::DrawFlags = -1;
}
