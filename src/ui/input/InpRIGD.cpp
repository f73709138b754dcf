// InpRIGD: columns and row check.
#include "ui/input/InpRIGD.h"

#include "platform/qt/flex_grid.h"
#include "ui/input/cond_rules.h"

namespace ui = korvel::ui;

// Gives the shared condition form its rigid-zone columns and row check, both taken from the rules
// in cond_rules.h. Form_Load runs from this constructor's body, where virtual calls already reach
// the overrides below.
InpRIGD::InpRIGD(QWidget* parent)
    : InpConditionTemplate("InpRIGD", {"剛域データ", "剛域 全データ", "保存", 4290}, parent)
{
    Form_Load();
}

void InpRIGD::SetColumns()
{
    korvel::platform::FlexGrid& grid = *InputGrid[GridIndex];
    grid.setCols(ui::RigdCols);
    grid.setFormatString(QString::fromStdString(ui::RigdFormatString));
}

ui::ColumnRule InpRIGD::ColumnRuleOf(int, int col) const
{
    return ui::PlainConditionColumnRule(col);
}

std::optional<ui::RowProblem> InpRIGD::CheckRow(const std::vector<std::string>& cells) const
{
    return ui::ValidateRigdRow(cells);
}
