// InpNODE: columns, row check and redraw of the node form.
#include "ui/input/InpNODE.h"

#include "core/model.h"
#include "core/view_data.h"
#include "platform/qt/flex_grid.h"
#include "ui/input/input_model_view.h"

namespace core = korvel::core;
namespace ui = korvel::ui;

InpNODE::InpNODE(QWidget* parent) : InpGridTemplate("InpNODE", {"節点データ", "節点 全データ", "再描画", 7300}, parent)
{
    Form_Load();
}

void InpNODE::SetColumns()
{
    const ui::NodeColumns columns = ui::NodeColumnsFor(core::CurrentModel);
    korvel::platform::FlexGrid& grid = *InputGrid[GridIndex];
    grid.setCols(columns.Cols);
    grid.setFormatString(QString::fromStdString(columns.FormatString));
}

ui::ColumnRule InpNODE::ColumnRuleOf(int, int col) const
{
    return ui::NodeColumnRule(col);
}

std::optional<ui::RowProblem> InpNODE::CheckRow(const std::vector<std::string>& cells) const
{
    return ui::ValidateNodeRow(cells, core::CurrentModel);
}

void InpNODE::OK_Click()
{
    ui::InputModelView& view = ui::TheInputModelView();
    view.ShowInputModelWindow();
    core::OpenModelView.NodeCount = 0;
    core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
    const int last = LastDataRow();
    std::vector<core::ViewNodeRec> nodes(static_cast<std::size_t>(last) + 1);
    for (std::int32_t r = 1; r <= last; ++r) {
        std::int32_t row = r;
        if (!ValidateRow(row)) return;
        nodes[static_cast<std::size_t>(r)] = ui::NodeViewEntry(RowCells(r));
    }
    // Entry r holds data row r; repeated node numbers are drawn as they are.
    core::OpenModelView.Nodes = std::move(nodes);
    core::OpenModelView.NodeCount = last;
    // Unless the input model window has just done it, every drawing window
    // reloads the model at its next pass.
    if (!view.DrawModel(-1, 1)) core::DrawFlags = -1;
}

void InpNODE::CANCEL_Click()
{
    if (!CloseForm()) return;
    OK_Click();
    Unload();
}
