// DesListRC: the RC member list "断面算定部材リスト", the last step of the RC
// design wizard. A modeless grid window (the input grid template) with one
// row per element of the model: 実行, 判定値, 種別, the section, face lengths,
// slab bars, the long-term axial correction and, with a mechanism shear
// formula, the column-mechanism values. The user switches members in and
// out, edits a member in its parameter dialog (a click on its element
// number, or a right pick in the design drawing), types numbers, and runs
// the design: DSN.RC3 written, the ratios in the grid and the drawing, the
// listing in the viewer. 戻る answers "BACK", 終了 and the close box "END";
// each keeps the rows typed since the last save. The list holds the RC design
// it is given: its conditions, the member rows it fills and the ratios of
// its runs.
#pragma once

#include <QPoint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/forms/opener_tag.h"
#include "core/result_set.h"
#include "design/rc/rc_design.h"
#include "design/rc/rc_member_edits.h"
#include "design/rc/rc_member_list.h"
#include "ui/design/common/designed_rows.h"
#include "ui/design/common/list_leaving.h"
#include "ui/input/InpGridTemplate.h"
#include "ui/input/input_model_view.h"

class QPushButton;

namespace korvel::design::rc::forms {

// The caption of the design drawing window the wizard opens beside the list.
inline constexpr const char* kRcDrawingCaption = "ＲＣ断面算定用モデル図";

class DesListRC : public InpGridTemplate, public korvel::ui::MouseInputForm {
    Q_OBJECT

public:
    DesListRC(korvel::forms::OpenerTag& opener, korvel::design::rc::RcDesign& design, QWidget* parent = nullptr);

    // Creates the list (deleted when it closes) and shows it modeless in the
    // main window's MDI area (without one, as a window of its own over
    // parent); the wizard waits for its answer in `opener`.
    static QWidget* Open(korvel::forms::OpenerTag& opener, korvel::design::rc::RcDesign& design,
                         QWidget* parent = nullptr);

    // --- What the list reaches outside itself (tests replace them) --------------
    // The design run; true when the listing and the ratio file were written.
    std::function<bool()> RunDesign;
    // Shows the member parameter dialog modally under the design's
    // conditions, in the units of its analysed model; it answers through the
    // tag.
    std::function<void(korvel::forms::OpenerTag& answer, const korvel::design::rc::RcDesign& design, QWidget* parent)>
        ShowMemberDialog;

    // --- Controls beside the template's ----------------------------------------
    QPushButton* cmdDefault = nullptr;  // 既定値に戻す
    QPushButton* cmdPrint = nullptr;    // 結果印刷
    QPushButton* cmdKakunin = nullptr;  // 結果確認
    QPushButton* cmdOK = nullptr;       // 計算実行 (the template's OK)
    QPushButton* cmdCancel = nullptr;   // 戻る (the template's CANCEL)
    QPushButton* cmdEnd = nullptr;      // 終了

    // --- InputForm ------------------------------------------------------------------
    // Closing the window (the close box, after it has kept the edits, or the
    // main window's close of all windows): answers "END" unless a button has
    // answered.
    bool CloseForm() override;

    // --- MouseInputForm ---------------------------------------------------------------
    std::string MouseFormName() const override { return "DesListRC"; }
    // The picked element numbers (entry 0 unused): a right pick opens each
    // member's parameter dialog in turn, a left pick marks it "実行". A number
    // that no row is headed by is passed over. False (nothing changed) when
    // the drawing holds no element.
    bool SetMouseData(const std::vector<int>& ModelDat) override;

    // --- Buttons ------------------------------------------------------------------------
    void OK_Click() override;      // 計算実行
    void CANCEL_Click() override;  // 戻る
    void cmdEnd_Click();
    // Checks the grid rows, writes them to the member file and clears the
    // mark of rows typed since the last save; false (with the message, on the bad cell) when they fail.
    // afterFault is added to the message of a refusal.
    bool SaveGridRows(const std::string& afterFault);
    // 戻る and 終了: changed rows are saved first; a bad cell keeps the list.
    void LeaveKeepingEdits(const std::string& tag);
    // Keeps the rows typed since the last save (MemberListLeaving); false
    // (after the message, which ends with `againNote`) when they are refused
    // the first time. The next try leaves without them.
    bool KeepEdits(const std::string& againNote);
    void cmdDefault_Click();
    void cmdKakunin_Click();
    void cmdPrint_Click();

    // --- Edit commands that differ from the template's ----------------------------
    // Insert and delete keep the row count; the headings stay the elements'.
    void mnuAddLine_Click() override;
    void mnuDelLine_Click() override;

    // Typing: nothing in columns 1 to 3, "-0.e" and 10 characters elsewhere.
    korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const override;

    // --- Grid ---------------------------------------------------------------------------
    korvel::platform::FlexGrid& Grid() const;
    // Every data cell from the design's member rows (ratios reloaded from
    // SIG_RC).
    void RcMembersToGridRows();
    bool m_renderingRows = false;  // the list's own writing of the rows
    // The rows as the last run (or the opening) left them: the ratio column
    // shows a ratio only beside a row that still holds them.
    korvel::ui::DesignedRows m_designedRows;
    bool RowIsDesigned(int r) const;
    void ShowRatiosOfDesignedRows(int top, int bottom);
    // Sets the ratios of the rows that are not the designed ones to "not
    // designed" and writes SIG_RC when it exists.
    void ForgetRatiosOfChangedRows();
    // Cell (row, col) holds a value the user typed: marked in its row and
    // shown so.
    void MarkTyped(int row, int col);
    // Every row's typed values shown as such.
    void ShowTypedValues();
    // Row r's marks become those row from[r] had (0: none), as an inserted
    // or deleted line moves the rows' values.
    void MoveTypedMarks(const std::vector<int>& from);
    // The model or a table changed while the list is open: ratios designed
    // with results that are no longer the model's show as not designed (the
    // files stay, withheld, as the results do).
    void WithholdRatiosNoLongerCurrent();
    void ShowNoRatios();
    bool m_ratiosWithheld = false;  // until the next run
    std::unique_ptr<korvel::core::ModelDataWatch> m_modelWatch;
    // A button released on the grid: X and Y in the cell area, a release on
    // the heading row with Y below 0. Column 0 opens the member's dialog,
    // column 1 switches 実行 (the heading: every row), column 3 switches 種別.
    void InputGrid_MouseUp(int Button, int Shift, int X, int Y);
    // A button pressed on the grid: the right button on column 0 selects the
    // row under the pointer; the right button anywhere pops up the Edit menu.
    void InputGrid_MouseDown(int Button, int Shift, int X, int Y);
    // The list's key rule before the template's: false when the key is
    // dropped (Enter on a column that takes no typing).
    bool InputGrid_KeyPress(int KeyAscii);
    // Opens the typing box over the current cell (KeyAscii 0: the cell's text)
    // when its column takes typing; false when it does not.
    bool StartEdit(int KeyAscii = 0);
    // The hand-over of row r to the member parameter dialog and its answer.
    void EditMember(int r);
    // The grid's texts (row 0 the headings, column 0 the element numbers).
    korvel::design::rc::RcGridTexts GridTexts() const;
    // Whether FT031 was read whole when the list opened (the run refuses
    // otherwise).
    bool ForcesRead() const { return m_forcesRead; }

protected:
    void SetColumns() override;
    // A typed edit: 戻る and 終了 check the rows again. It is no edit of the
    // model (the template's Changed stays).
    void MarkChanged() override;
    // A typed edit committed in a cell (its text changed or not): the value
    // is the user's.
    void CellTyped(int row, int col) override;
    std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const override;
    void ReadWorkFile() override;
    void FillGridFromFile() override { RcMembersToGridRows(); }
    int GridRowCount() const override;
    std::string RowHeaderText(std::int32_t row) const override;
    void Form_FirstShow() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void PlaceExtraControls() override;
    void InputGrid_DblClick(int Index) override;
    void InputGrid_RowColChange(int Index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Answer(const std::string& tag);
    void SetListingButtons();
    void SetGridTexts(const korvel::design::rc::RcGridTexts& rows);
    void RedrawDesignDrawing();
    // Whether every row of the grid shows what the rows of `design` give.
    bool RowsAre(korvel::design::rc::RcDesign& design) const;
    static bool TakesTyping(int col);

    korvel::forms::OpenerTag& m_opener;
    korvel::design::rc::RcDesign& m_design;
    korvel::design::rc::ResultForceTable m_resultForces;
    bool m_forcesRead = true;
    // The rows the next run leaves out: their sections are not the model's.
    std::vector<korvel::design::OtherSectionMember> m_leftOut;
    // The rows the next run leaves out: their analysed sections are not B×D.
    std::vector<korvel::design::OtherMaterialMember> m_otherMaterial;
    bool m_answered = false;
    bool m_rowsEdited = false;  // rows typed since the last save
    korvel::ui::MemberListLeaving m_leave;
    QPoint m_lastPress;  // where the last button was pressed on the grid
};

}  // namespace korvel::design::rc::forms
