// InpELOD: columns, row check, the K default, drawn loads and redraw of the
// member-load form.
#include "ui/input/InpELOD.h"

#include "core/model.h"
#include "core/view_data.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/guarded.h"
#include "ui/input/load_rules.h"

namespace core = korvel::core;
namespace ui = korvel::ui;
using korvel::platform::FlexGrid;

namespace {

// Sets a flag for the life of a scope.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

}  // namespace

InpELOD::InpELOD(QWidget* parent)
    : InpTabbedGridTemplate("InpELOD", {"要素荷重データ", "要素荷重 全データ", "再描画", 6660}, parent)
{
    Form_Load();
}

void InpELOD::SetColumns()
{
    FlexGrid& grid = *InputGrid[GridIndex];
    grid.setCols(ui::ElodCols);
    grid.setFormatString(QString::fromStdString(ui::ElodFormatString));
}

ui::ColumnRule InpELOD::ColumnRuleOf(int, int col) const
{
    return ui::ElodColumnRule(col);
}

std::optional<ui::RowProblem> InpELOD::CheckRow(const std::vector<std::string>& cells) const
{
    return ui::ValidateElodRow(cells, core::CurrentModel.AnalysisType);
}

void InpELOD::RebuildDrawn(const std::vector<core::KeywordRecord>& cards)
{
    std::vector<core::MemberLoadRec> loads(1);
    loads.reserve(cards.size() + 1);
    for (const core::KeywordRecord& card : cards) loads.push_back(ui::MemberLoadEntry(card));
    core::OpenModelView.ElementLoads = std::move(loads);
    core::OpenModelView.ElementLoadCount = static_cast<int>(cards.size());
}

void InpELOD::FillGridFromTab()
{
    // A typing box still open is written into its cell before the rows of
    // the tab come in.
    CommitEdit();
    InpTabbedGridTemplate::FillGridFromTab();
}

bool InpELOD::TabStrip1_BeforeClick()
{
    FlagScope switching(TabSwitching);
    return InpTabbedGridTemplate::TabStrip1_BeforeClick();
}

void InpELOD::TabStrip1_Click()
{
    FlagScope switching(TabSwitching);
    InpTabbedGridTemplate::TabStrip1_Click();
}

void InpELOD::InputGrid_RowColChange(int Index)
{
    korvel::Guarded(this, [&] {
        // While a tab is stored and refilled the moves are the program's own.
        if (TabSwitching) return;
        FlexGrid& grid = *InputGrid[static_cast<std::size_t>(Index)];
        const bool dataCell = grid.Row() > 0 && grid.Col() > 0;
        if (dataCell && PrevCol == ui::ElodKCol && PrevRow > 0 && PrevRow < grid.Rows()) {
            // Leaving an empty K of a row with an element gives it its
            // default; the fill marks nothing changed.
            if (!grid.TextMatrix(PrevRow, 1).isEmpty() && grid.TextMatrix(PrevRow, ui::ElodKCol).isEmpty())
                grid.setTextMatrix(PrevRow, ui::ElodKCol, "1.0");
        }
        InpTabbedGridTemplate::InputGrid_RowColChange(Index);
        if (dataCell) {
            PrevRow = grid.Row();
            PrevCol = grid.Col();
        }
    });
}

void InpELOD::OK_Click()
{
    korvel::Guarded(this, [&] { RedrawLoadCase(); });
}
