// DesLdCS: the steel load-combination form, the second step of the steel
// design wizard. Its combination grid (index 2) holds up to 20 combinations
// as factors per load case, its face-stress grid (index 0) one row of 0/1
// flags per load case. 次へ stores both into SteelCond and DSN.S1 and answers
// "ON"; 戻る answers "BACK"; 終了 and the close box answer "END".
#pragma once

#include <string>

#include "core/forms/opener_tag.h"
#include "design/steel/steel_records.h"
#include "ui/input/InpGridTemplate.h"

class QLabel;
class QMenu;
class QMenuBar;
class QAction;

class DesLdCS : public InpGridTemplate {
    Q_OBJECT

public:
    DesLdCS(korvel::forms::OpenerTag& opener, korvel::steel::SteelDesign& design, QWidget* parent = nullptr);

    // --- Controls beside the template's ---------------------------------------
    QLabel* Label1 = nullptr;
    QPushButton* cmdOK = nullptr;      // 次へ (the template's OK)
    QPushButton* cmdCancel = nullptr;  // 戻る (the template's CANCEL)
    QPushButton* cmdEnd = nullptr;     // 終了
    QMenuBar* MenuBar = nullptr;
    QMenu* mnuEdit = nullptr;
    // The edit menu's items 1..9 (index 0 unused); items 7 to 9 are hidden.
    std::vector<QAction*> mnuEditItem;

    // --- InputForm ----------------------------------------------------------------
    // The main window's close of all forms: the same as 終了.
    bool CloseForm() override;

    // --- Wizard buttons and the edit menu -------------------------------------------
    void OK_Click() override;  // 次へ
    void CANCEL_Click() override;  // 戻る
    void cmdEnd_Click();
    void mnuEditItem_Click(int index);
    void mnuAddLine_Click() override;

    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;

    void FillGridFromSteelCond();
    // One grid into KeywordRecords: the rows up to the last one with any
    // non-blank load-case cell, blanks as "0". False when a row failed its
    // check (the message was shown and the cell selected).
    bool GridToRecords(int grid);
    bool ValidateRow(int grid, int row);

protected:
    void SetColumns() override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override;
    void ReadWorkFile() override;
    void FillGridFromFile() override { FillGridFromSteelCond(); }
    bool GridToRecords() override { return GridToRecords(2); }
    int GridRowCount() const override { return 21; }
    std::string RowHeaderText(std::int32_t row) const override;
    void PopupEditMenu(const QPoint& at) override;
    void Form_FirstShow() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload() override;
    void InputGrid_GotFocus(int Index) override;

private:
    void Answer(const std::string& tag);
    void SetUpFaceGrid();

    korvel::forms::OpenerTag& m_opener;
    korvel::steel::SteelDesign& m_design;
};
