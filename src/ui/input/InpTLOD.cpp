// InpTLOD: columns and row check of the temperature-load form.
#include "ui/input/InpTLOD.h"

#include <QPushButton>

#include "platform/qt/flex_grid.h"
#include "ui/input/cond_rules.h"

namespace ui = korvel::ui;

// Gives the tabbed grid form its temperature-load columns, column rules and row check, while the
// tabbed template does the storing, tab switching and saving. Form_Load comes last, in the
// constructor body, so that virtual calls reach these overrides.
InpTLOD::InpTLOD(QWidget* parent)
    : InpTabbedGridTemplate("InpTLOD", {"温度荷重データ", "温度荷重 全データ", "保存", 7125}, parent)
{
    OK->hide();
    Form_Load();
}

void InpTLOD::SetColumns()
{
    korvel::platform::FlexGrid& grid = *InputGrid[GridIndex];
    grid.setCols(ui::TlodCols);
    grid.setFormatString(QString::fromStdString(ui::TlodFormatString));
}

ui::ColumnRule InpTLOD::ColumnRuleOf(int, int col) const
{
    return ui::TlodColumnRule(col);
}

std::optional<ui::RowProblem> InpTLOD::CheckRow(const std::vector<std::string>& cells) const
{
    return ui::ValidateTlodRow(cells);
}
