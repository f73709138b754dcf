// InpALFA: columns and row check.
#include "ui/input/InpALFA.h"

#include "platform/qt/flex_grid.h"
#include "ui/input/cond_rules.h"

namespace ui = korvel::ui;

InpALFA::InpALFA(QWidget* parent)
    : InpConditionTemplate("InpALFA", {"フレーム倍率データ", "フレーム倍率 全データ", "保存", 4320}, parent, false)
{
    Form_Load();
}

void InpALFA::SetColumns()
{
    korvel::platform::FlexGrid& grid = *InputGrid[GridIndex];
    grid.setCols(ui::AlfaCols);
    grid.setFormatString(QString::fromStdString(ui::AlfaFormatString));
}

ui::ColumnRule InpALFA::ColumnRuleOf(int, int col) const
{
    return ui::AlfaColumnRule(col);
}

std::optional<ui::RowProblem> InpALFA::CheckRow(const std::vector<std::string>& cells) const
{
    return ui::ValidateAlfaRow(cells);
}
