// InpELEM: the element input form (keyword ELEM). Node numbers picked in the
// drawing window fill the node columns of the current row while the current
// cell is in one of them; its OK button (再描画) saves the node form first
// and rebuilds the drawn elements. The results of an earlier analysis are
// withheld, not deleted, once the saved elements differ from those analysed.
#pragma once

#include "ui/input/InpGridTemplate.h"
#include "ui/input/input_model_view.h"

class InpELEM : public InpGridTemplate, public korvel::ui::MouseInputForm {
    Q_OBJECT

public:
    explicit InpELEM(QWidget* parent = nullptr);

    void OK_Click() override;
    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;

    // MouseInputForm
    std::string MouseFormName() const override { return Name(); }
    bool SetMouseData(const std::vector<int>& ModelDat) override;

protected:
    void SetColumns() override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override;
    void AfterSave() override { OK_Click(); }
    void InputGrid_GotFocus(int Index) override;
    void InputGrid_RowColChange(int Index) override;
    void InputGrid_LeaveCell(int Index) override;
    // The activation switches mouse input off; a grid that already has the
    // focus on an end-node cell (the click that activated the form took it
    // there) then registers the form again.
    void Form_Activate() override;
    // Mouse input goes off with the form.
    void Form_Unload() override;

private:
    void RegisterMouseInput();
};
