// InpELOD: the member-load input form (keyword ELOD), one tab per load case.
// Leaving an empty K cell of a row with an element fills it with "1.0". Its
// OK button (再描画) stores the shown tab, rebuilds the drawn member loads of
// all load cases and has the main window show the load case's drawing. The
// work file lists the cards in ascending load case, on which the control-data
// form relies when it lowers the number of load cases.
#pragma once

#include <cstdint>

#include "ui/input/InpTabbedGridTemplate.h"

class InpELOD : public InpTabbedGridTemplate {
    Q_OBJECT

public:
    explicit InpELOD(QWidget* parent = nullptr);

    void OK_Click() override;
    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;
    bool TabStrip1_BeforeClick() override;
    void TabStrip1_Click() override;

    // The cell that the last handled row/column change arrived at.
    std::int32_t PrevRow = 0;
    std::int32_t PrevCol = 0;
    // True while the tab strip's handlers run.
    bool TabSwitching = false;

protected:
    void SetColumns() override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override;
    void RebuildDrawn(const std::vector<korvel::core::KeywordRecord>& cards) override;
    void FillGridFromTab() override;
    void InputGrid_RowColChange(int Index) override;
};
