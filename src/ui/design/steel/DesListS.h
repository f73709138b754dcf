// DesListS "断算部材の選択・条件設定": the steel member list, the last step of
// the steel design wizard. A modeless child window of the main window with
// one grid row per element of the model (41 columns): the user types the
// section and check values, clicks coded cells through their choices, opens a
// member's condition dialog from its element number, marks members by
// picking them in the design drawing window, runs the design and reads the
// ratios in the grid, the drawing and the listing. 戻る answers "BACK" to the
// wizard, 終了 and the close box "END"; each keeps the rows typed since the
// last save.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/forms/opener_tag.h"
#include "core/result_set.h"
#include "design/common/model_sections.h"
#include "design/steel/steel_records.h"
#include "ui/design/common/designed_rows.h"
#include "ui/design/common/list_leaving.h"
#include "ui/input/InpGridTemplate.h"
#include "ui/input/input_model_view.h"

class QMdiArea;

namespace korvel::design::steel::forms {

class DesListS : public InpGridTemplate, public korvel::ui::MouseInputForm {
    Q_OBJECT

public:
    // The caption of the drawing window the wizard opens beside the list.
    static constexpr const char* ModelCaption = "Ｓ断面算定用モデル図";
    static constexpr const char* Caption = "断算部材の選択・条件設定";

    // Builds and loads the list (the member rows are read here); the window
    // deletes itself when it closes.
    DesListS(korvel::forms::OpenerTag& opener, korvel::steel::SteelDesign& design, QWidget* parent = nullptr);
    ~DesListS() override;

    // Creates the list in the main window's MDI area (or as a window of its
    // own without one), shows it modeless and returns it. Its answer reaches
    // the opener when it closes.
    static QWidget* Open(korvel::forms::OpenerTag& opener, korvel::steel::SteelDesign& design,
                         QWidget* parent = nullptr);

    // --- Controls beside the template's ------------------------------------------
    QPushButton* CmdDisp = nullptr;     // 組み合わせ応力表示
    QPushButton* cmdPrint = nullptr;    // 結果印刷
    QPushButton* cmdKakunin = nullptr;  // 結果確認
    QPushButton* cmdDefault = nullptr;  // 既定値に戻す
    QPushButton* cmdOK = nullptr;       // 計算実行 (the template's OK)
    QPushButton* cmdCancel = nullptr;   // 戻る
    QPushButton* cmdEnd = nullptr;      // 終了 (the template's CANCEL)

    // --- What the list calls outside itself; each has a working default -----------
    // Shows the member's condition dialog modally: the column dialog when
    // `column`, the beam dialog otherwise. A dialog that accepts writes "X"
    // through `answer`.
    std::function<void(bool column, korvel::forms::OpenerTag& answer)> ShowConditionDialog;
    // Runs the steel design (the member check bound when nothing is).
    std::function<bool()> RunDesign;
    // The result text viewer and the print preview; both read "PrintFlag".
    std::function<void()> ShowResultText;
    std::function<void()> ShowPrintPreview;

    // --- InputForm --------------------------------------------------------------------
    // Commits the open edit; the rows are kept only by 計算実行.
    bool CloseForm() override;
    void mnuAddLine_Click() override {}
    void mnuDelLine_Click() override {}

    // --- MouseInputForm -----------------------------------------------------------
    std::string MouseFormName() const override { return Name(); }
    // Picked element numbers (entry 0 unused): an ordinary pick marks each
    // member's row "実行"; a pick for the conditions opens each row's dialog
    // in turn. A number without a row is skipped. False when the drawing
    // holds no element.
    bool SetMouseData(const std::vector<int>& ModelDat) override;

    // --- Buttons ----------------------------------------------------------------------
    void OK_Click() override;      // 計算実行
    void CANCEL_Click() override;  // 終了
    void cmdCancel_Click();        // 戻る
    void cmdEnd_Click();
    void cmdDefault_Click();
    void CmdDisp_Click();
    void cmdKakunin_Click();
    void cmdPrint_Click();

    // The mouse button released over the grid at (X, Y), grid coordinates
    // (the header row above RowPos(0) + RowHeight(0)).
    void InputGrid_MouseUp(int Index, int Button, int Shift, int X, int Y);
    // Rows 1..n from SteelMembers with the ratios of SIG_S.
    void SteelMembersToGridRows();

    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;

    // The row of an element number (0 when no row shows it).
    int RowOfElement(int element) const;

protected:
    void SetColumns() override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>&) const override { return {}; }
    // An accepted edit of a row: saved when the list is left.
    void MarkChanged() override
    {
        m_rowsEdited = true;
        m_leave.EditAccepted();
    }
    // A typed edit committed in a cell (its text changed or not): the value
    // is the user's.
    void CellTyped(int row, int col) override;
    void ReadWorkFile() override;
    void FillGridFromFile() override {}
    int GridRowCount() const override;
    std::string RowHeaderText(std::int32_t row) const override;
    void PopupEditMenu(const QPoint& at) override;
    void Form_FirstShow() override;
    void Form_Activate() override;
    void PlaceExtraControls() override;
    void Form_Unload() override;
    void InputGrid_DblClick(int Index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class ListTag;

    void LoadList();
    void SetListingButtons();
    void Leave(const char* answer);
    // Keeps the rows typed since the last save (MemberListLeaving); false
    // (after the message, which ends with `againNote`) when they are refused
    // the first time. The next try leaves without them.
    bool KeepEdits(const std::string& againNote);
    // Checks the grid rows into SteelMembers and writes the member file;
    // false (after beforeMessage and the message, on the bad cell) when a
    // row is refused or the file cannot be written.
    // afterFault is added to the message of a refusal.
    bool SaveGridRows(const std::function<void()>& beforeMessage, const std::string& afterFault);
    void SetActiveState(bool active);
    void SubWindowActivated(QMdiSubWindow* window);
    void NextChoice(int row, int col);
    void HandOver(int row);
    void RedrawModel();
    // Whether every row of the grid shows what the rows of `design` give.
    bool RowsAre(korvel::steel::SteelDesign& design) const;
    bool IsShownOnly(int col) const;
    korvel::platform::FlexGrid& Grid() const;

    korvel::forms::OpenerTag& m_opener;
    korvel::steel::SteelDesign& m_design;
    korvel::steel::Table2<double> m_resultForces;
    // The rows the next run leaves out: their sections are not the model's.
    std::vector<korvel::design::OtherSectionMember> m_leftOut;
    // The rows the next run leaves out: their analysed sections are no steel.
    std::vector<korvel::design::OtherMaterialMember> m_otherMaterial;
    bool m_active = false;
    bool m_rowsEdited = false;
    korvel::ui::MemberListLeaving m_leave;
    bool m_leaving = false;
    bool m_renderingRows = false;  // the list's own writing of the rows
    // The rows as the last run (or the opening) left them: the ratio column
    // shows a ratio only beside a row that still holds them.
    korvel::ui::DesignedRows m_designedRows;
    bool RowIsDesigned(int r) const;
    void ShowRatiosOfDesignedRows(int top, int bottom);
    void RowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    // The model or a table changed while the list is open: ratios designed
    // with results or table rows that are no longer the model's go from the
    // column and the drawing (the files stay, withheld, as the results do).
    void WithholdRatiosNoLongerCurrent();
    void BlankRatioColumn();
    bool m_ratiosWithheld = false;  // until the next run
    std::unique_ptr<korvel::core::ModelDataWatch> m_modelWatch;
    // Sets the ratios of the rows that are not the designed ones to "not
    // designed" and writes SIG_S when it exists.
    void ForgetRatiosOfChangedRows();
    // Cell (row, col) holds a value the user typed: marked in its row and
    // shown so.
    void MarkTyped(int row, int col);
    // Every row's typed values shown as such.
    void ShowTypedValues();
    bool m_skipRelease = false;
    int m_lastPressCol = -1;
};

}  // namespace korvel::design::steel::forms

// The steel dialogs' namespace names the list as well.
namespace korvel::steel::forms {
using korvel::design::steel::forms::DesListS;
}
