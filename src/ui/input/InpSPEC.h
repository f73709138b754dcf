// InpSPEC: the forced-displacement input form (keyword SPEC): a node, a load case and the prescribed displacements; the load case is checked against the model's count when the form saves.
#pragma once

#include "ui/input/InpConditionTemplate.h"

class InpSPEC : public InpConditionTemplate {
    Q_OBJECT

public:
    explicit InpSPEC(QWidget* parent = nullptr);

    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;

protected:
    void SetColumns() override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override;
};
