// InpPLOD: the nodal-load input form (keyword PLOD), one tab per load case.
// Its OK button (再描画) stores the shown tab, rebuilds the drawn nodal loads
// of all load cases and has the main window show the load case's drawing;
// every save rebuilds the drawn loads as well.
#pragma once

#include "ui/input/InpTabbedGridTemplate.h"

class InpPLOD : public InpTabbedGridTemplate {
    Q_OBJECT

public:
    explicit InpPLOD(QWidget* parent = nullptr);

    void OK_Click() override;
    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;

protected:
    void SetColumns() override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override;
    void RebuildDrawn(const std::vector<korvel::core::KeywordRecord>& cards) override;
};
