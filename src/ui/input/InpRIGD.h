// InpRIGD: the rigid-zone type input form (keyword RIGD): a type number and the two rigid-zone length ratios.
#pragma once

#include "ui/input/InpConditionTemplate.h"

class InpRIGD : public InpConditionTemplate {
    Q_OBJECT

public:
    explicit InpRIGD(QWidget* parent = nullptr);

    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;

protected:
    void SetColumns() override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override;
};
