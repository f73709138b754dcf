// InpSPRG: the support-spring input form (keyword SPRG): a node and its three spring constants; the header follows the analysis type and the input units at load.
#pragma once

#include "ui/input/InpConditionTemplate.h"

class InpSPRG : public InpConditionTemplate {
    Q_OBJECT

public:
    explicit InpSPRG(QWidget* parent = nullptr);

    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;

protected:
    void SetColumns() override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override;
};
