// InpNODE: the node input form (keyword NODE), the reference member of the
// input grid template. Its OK button (再描画) redraws the input model window
// from the rows on the screen; the same redraw follows every save and the
// 閉じる button.
#pragma once

#include "ui/input/InpGridTemplate.h"

class InpNODE : public InpGridTemplate {
    Q_OBJECT

public:
    explicit InpNODE(QWidget* parent = nullptr);

    void OK_Click() override;
    void CANCEL_Click() override;
    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;

protected:
    void SetColumns() override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override;
    void AfterSave() override { OK_Click(); }
};
