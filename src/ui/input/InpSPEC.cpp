// InpSPEC: columns and row check.
#include "ui/input/InpSPEC.h"

#include "core/model.h"
#include "platform/qt/flex_grid.h"
#include "ui/input/cond_rules.h"

namespace core = korvel::core;
namespace ui = korvel::ui;

// Gives the shared condition form its forced-displacement columns and row check, loading from the
// constructor body so that virtual calls reach these overrides.
InpSPEC::InpSPEC(QWidget* parent)
    : InpConditionTemplate("InpSPEC", {"強制変位データ", "強制変位 全データ", "保存", 6030}, parent)
{
    Form_Load();
}

void InpSPEC::SetColumns()
{
    korvel::platform::FlexGrid& grid = *InputGrid[GridIndex];
    grid.setCols(ui::SpecCols);
    grid.setFormatString(QString::fromStdString(ui::SpecFormatString(core::CurrentModel.InputUnits)));
}

ui::ColumnRule InpSPEC::ColumnRuleOf(int, int col) const
{
    return ui::PlainConditionColumnRule(col);
}

std::optional<ui::RowProblem> InpSPEC::CheckRow(const std::vector<std::string>& cells) const
{
    // The load-case count is read at each check, so a row is judged by the model's current count.
    return ui::ValidateSpecRow(cells, core::CurrentModel.LoadCaseCount);
}
