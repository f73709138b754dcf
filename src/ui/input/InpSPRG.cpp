// InpSPRG: columns and row check.
#include "ui/input/InpSPRG.h"

#include "core/model.h"
#include "platform/qt/flex_grid.h"
#include "ui/input/cond_rules.h"

namespace core = korvel::core;
namespace ui = korvel::ui;

// Gives the shared condition form its support-spring columns and row check, loading from the
// constructor body so that virtual calls reach these overrides.
InpSPRG::InpSPRG(QWidget* parent)
    : InpConditionTemplate("InpSPRG", {"支点ばねデータ", "支点ばね 全データ", "保存", 6030}, parent)
{
    Form_Load();
}

void InpSPRG::SetColumns()
{
    korvel::platform::FlexGrid& grid = *InputGrid[GridIndex];
    grid.setCols(ui::SprgCols);
    // The header text is fixed here; a later change of analysis type or units shows only after
    // SetColumns runs again.
    grid.setFormatString(QString::fromStdString(ui::SprgFormatString(core::CurrentModel.AnalysisType, core::CurrentModel.InputUnits)));
}

ui::ColumnRule InpSPRG::ColumnRuleOf(int, int col) const
{
    return ui::PlainConditionColumnRule(col);
}

std::optional<ui::RowProblem> InpSPRG::CheckRow(const std::vector<std::string>& cells) const
{
    return ui::ValidateSprgRow(cells);
}
