// InpSECT: the section input form (keyword SECT), a member of the input grid
// template with 999 data rows. A row can be defined in the section-definition
// dialog (button 断面性能入力 or a double-click); the timber names of a row
// are cleared when its sizes or E no longer match them. The 保存 button has
// no action: the SECT work file is written by CloseForm.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/input/InpGridTemplate.h"

class InpSECT : public InpGridTemplate {
    Q_OBJECT

public:
    explicit InpSECT(QWidget* parent = nullptr);

    QPushButton* cmdSECTIN = nullptr;

    bool CloseForm() override;
    void OK_Click() override {}
    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;

    void cmdSECTIN_Click();

protected:
    void SetColumns() override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override;
    int GridRowCount() const override;
    std::vector<korvel::core::KeywordRecord> CardsShown() const override;
    void ReleaseMouseInput() override {}
    void PlaceExtraControls() override;
    void InputGrid_DblClick(int Index) override;
    void InputGrid_LeaveCell(int Index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ValidateRow(std::int32_t row);
    bool GridToRecords();
    void CheckTimberNames(int row, int col);
    void ShowFailure(int row, int col);
};
