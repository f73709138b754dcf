// InpPLOD: columns, row check, drawn loads and redraw of the nodal-load form.
#include "ui/input/InpPLOD.h"

#include "core/model.h"
#include "core/view_data.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/guarded.h"
#include "ui/input/load_rules.h"

namespace core = korvel::core;
namespace ui = korvel::ui;

InpPLOD::InpPLOD(QWidget* parent)
    : InpTabbedGridTemplate("InpPLOD", {"節点荷重データ", "節点荷重 全データ", "再描画", 5205}, parent)
{
    // Called from this body, not a base constructor, because virtual calls reach this class's
    // overrides only once its own construction has begun.
    Form_Load();
}

void InpPLOD::SetColumns()
{
    korvel::platform::FlexGrid& grid = *InputGrid[GridIndex];
    grid.setCols(ui::PlodCols);
    // The format string follows the model's analysis type and input units as they are now; a later
    // change of either shows only after another call.
    grid.setFormatString(QString::fromStdString(
        ui::PlodFormatString(core::CurrentModel.AnalysisType, core::CurrentModel.InputUnits)));
}

ui::ColumnRule InpPLOD::ColumnRuleOf(int, int col) const
{
    return ui::PlodColumnRule(col);
}

std::optional<ui::RowProblem> InpPLOD::CheckRow(const std::vector<std::string>& cells) const
{
    return ui::ValidatePlodRow(cells);
}

void InpPLOD::RebuildDrawn(const std::vector<core::KeywordRecord>& cards)
{
    // Entry 0 is a blank placeholder, so card i lands at entry i + 1: three cards give four
    // entries and a NodalLoadCount of 3.
    std::vector<core::NodalLoadRec> loads(1);
    loads.reserve(cards.size() + 1);
    for (const core::KeywordRecord& card : cards) loads.push_back(ui::NodalLoadEntry(card));
    // Replaced only once the whole list is built, so an exception while converting a card leaves
    // the previous loads and count in place.
    core::OpenModelView.NodalLoads = std::move(loads);
    core::OpenModelView.NodalLoadCount = static_cast<int>(cards.size());
}

void InpPLOD::OK_Click()
{
    korvel::Guarded(this, [&] { RedrawLoadCase(); });
}
