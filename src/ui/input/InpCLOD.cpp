// InpCLOD: columns and row check of the CMQ-load form.
#include "ui/input/InpCLOD.h"

#include <QPushButton>

#include "platform/qt/flex_grid.h"
#include "ui/input/cond_rules.h"

namespace ui = korvel::ui;

InpCLOD::InpCLOD(QWidget* parent)
    : InpTabbedGridTemplate("InpCLOD", {"ＣＭＱ荷重データ", "ＣＭＱ荷重 全データ", "保存", 7125}, parent)
{
    OK->hide();
    Form_Load();
}

void InpCLOD::SetColumns()
{
    korvel::platform::FlexGrid& grid = *InputGrid[GridIndex];
    grid.setCols(ui::ClodCols);
    grid.setFormatString(QString::fromStdString(ui::ClodFormatString));
}

ui::ColumnRule InpCLOD::ColumnRuleOf(int, int col) const
{
    return ui::ClodColumnRule(col);
}

std::optional<ui::RowProblem> InpCLOD::CheckRow(const std::vector<std::string>& cells) const
{
    return ui::ValidateClodRow(cells);
}
