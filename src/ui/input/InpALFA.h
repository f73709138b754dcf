// InpALFA: the frame-magnification input form (keyword ALFA): ranges X1..X2 with their factor. Every column takes a signed number of 8 characters; only typed and edited text marks the form changed, not a text the program shows.
#pragma once

#include "ui/input/InpConditionTemplate.h"

class InpALFA : public InpConditionTemplate {
    Q_OBJECT

public:
    explicit InpALFA(QWidget* parent = nullptr);

    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;

protected:
    void SetColumns() override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override;
};
