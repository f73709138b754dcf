// InpTLOD: the temperature-load input form (keyword TLOD): a temperature distribution on a member per load case,
// one tab per load case. It takes no part in the drawing; its 保存 button is
// hidden and has no action: the work file is written by CloseForm.
#pragma once

#include "ui/input/InpTabbedGridTemplate.h"

class InpTLOD : public InpTabbedGridTemplate {
    Q_OBJECT

public:
    explicit InpTLOD(QWidget* parent = nullptr);

    void OK_Click() override {}
    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;

protected:
    void SetColumns() override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override;
};
