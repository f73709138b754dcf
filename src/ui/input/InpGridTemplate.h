// The input grid template: a child window of the main window with a grid of
// 9,999 numbered data rows, an edit line above it, a cell editor laid over the
// cell being typed, and two buttons. It fills the grid from its keyword's
// work file, edits cells with the keyboard, offers the Edit-menu commands,
// checks and saves the rows. A member form (InpNODE, InpELEM) supplies its
// captions, columns, column classes, row check and the OK action.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/interfaces.h"
#include "core/keywords.h"
#include "ui/input/node_rules.h"

class QGroupBox;
class QLineEdit;
class QMdiSubWindow;
class QPoint;
class QPushButton;

namespace korvel::platform {
class FlexGrid;
}

class InpGridTemplate : public QWidget, public korvel::core::InputForm, public korvel::core::InputEditCommands {
    Q_OBJECT

public:
    ~InpGridTemplate() override;

    // What leaving a form of more nodes or elements than the analysis takes
    // says was kept, after the counts.
    static constexpr const char* ModelSizeKeptText =
        "入力データは編集中のモデルに残しました。モデルファイルへは、ﾌｧｲﾙメニューの「ﾓﾃﾞﾙの上書き保存」で保存されます。\r\n"
        "このままでは解析できません。";

    // --- InputForm ---------------------------------------------------------------
    std::string Name() const override;
    // Commits the open edit and, when the grid changed, checks and saves it
    // (then the member's after-save step). False when a row failed its check
    // (the message was shown and the cell selected); the form stays open.
    bool CloseForm() override;
    // True while the cards the form would write (CardsShown) differ from its
    // work file's; a form not yet filled or refused holds none.
    bool HoldsUnsavedValues() override;
    std::string Tag() const override { return m_tag; }
    void SetTag(const std::string& tag) override { m_tag = tag; }
    korvel::core::InputEditCommands* EditCommands() override { return this; }

    // --- Edit commands (the Edit menu and its pop-up) ---------------------------
    void mnuInp_Click() override;
    void mnuAdd_Click() override;
    void mnuCut_Click() override;
    void mnuCopy_Click() override;
    void mnuPaste_Click() override;
    void mnuAddLine_Click() override;
    void mnuDelLine_Click() override;

    // --- Controls ------------------------------------------------------------------
    QLineEdit* InputBox = nullptr;              // the cell editor
    std::vector<QGroupBox*> Frame;              // Frame[FrameIndex]
    QLineEdit* InputEditBox = nullptr;          // the edit line of the form's own grid
    // The edit lines by grid index (InputEditBoxes[GridIndex] is InputEditBox);
    // a form with more grids adds one per grid.
    std::vector<QLineEdit*> InputEditBoxes;
    std::vector<korvel::platform::FlexGrid*> InputGrid;  // InputGrid[GridIndex]
    QPushButton* DummyFocus = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* CANCEL = nullptr;

    // --- Form-level state ----------------------------------------------------------
    bool Changed = false;  // the grid differs from the keyword's work file
    std::int16_t CurrentGrid = 0;
    std::int32_t LastRow = 0;
    std::int32_t LastCol = 0;
    bool Editing = false;
    // The typed-edit flag by grid index: while set, the grid's edit line
    // follows the cell editor and not the reverse.
    std::array<bool, 3> EditTyping{};
    bool& TypedEdit() { return EditTyping[static_cast<std::size_t>(CurrentGridIndex())]; }

    // The grid in use (InputGrid[CurrentGrid]) and its edit line.
    korvel::platform::FlexGrid& CurrentInputGrid() const;
    int CurrentGridIndex() const;
    QLineEdit* CurrentEditBox() const;
    // True for one of the edit lines.
    bool IsEditBox(const QObject* watched) const;
    // The form's own key handler, run before the focused control's.
    void Form_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift);
    // The button handlers. CANCEL commits (CloseForm) and unloads; a member
    // that has a closing step runs it in between.
    virtual void OK_Click() = 0;
    virtual void CANCEL_Click();
    // Unloads the form without saving (the program's own close).
    void Unload();
    // True when the work file held more cards than the grid has rows: the
    // form showed a message and closes without opening.
    bool Refused() const { return m_refused; }

    // The character class and typed-length limit of a column of a grid.
    virtual korvel::ui::ColumnRule ColumnRuleOf(int grid, int col) const = 0;

    // Row cells 0..Cols-1 as texts.
    std::vector<std::string> RowCells(int row) const;

protected:
    struct Captions {
        std::string form;        // the window caption
        std::string frame;       // the frame's caption
        std::string ok;          // the OK button's caption
        int widthTwips = 7300;   // the initial width
        int gridIndex = 2;       // the index of the form's own grid
        int frameIndex = 1;      // the index of the frame that holds it
    };

    InpGridTemplate(const std::string& formName, const Captions& captions, QWidget* parent);
    // The load steps; the member's constructor calls it last.
    void Form_Load();

    // Member steps.
    virtual void SetColumns() = 0;
    virtual std::optional<korvel::ui::RowProblem> CheckRow(const std::vector<std::string>& cells) const = 0;
    // After a successful save in CloseForm.
    virtual void AfterSave() {}
    // An accepted edit: the plain form marks itself changed (Changed); a
    // tabbed form marks its grid (TabChanged).
    virtual void MarkChanged() { Changed = true; }
    // An edit the user typed into cell (row, col) was committed, whether it
    // changed the cell's text or typed the text it held.
    virtual void CellTyped(int row, int col)
    {
        (void)row;
        (void)col;
    }
    // A change of the typing box's text (editLine false), whoever made it, or
    // of the edit line's text after the first activation (editLine true):
    // forms that count every such change as an edit mark themselves here.
    virtual void TextBoxChanged(bool editLine) { (void)editLine; }
    // The file steps: Form_Load's reading (the form refuses a work file it
    // cannot hold), the first activation's filling, one card into one row,
    // and the check and gathering of the rows into KeywordRecords.
    virtual void ReadWorkFile();
    virtual void FillGridFromFile();
    virtual void RecordToRow(std::int32_t card, std::int32_t row);
    virtual bool GridToRecords();
    // The cards the form would write now: its rows as they stand, unchecked,
    // in the order of the work file.
    virtual std::vector<korvel::core::KeywordRecord> CardsShown() const;
    // Keeps `card` as the card that grid row `row` of the current grid was
    // filled from: the row's card is then written with that card's fields
    // where its cells still show them (ui::KeepReadFields). The mark goes
    // with the row when rows are inserted or deleted before it.
    void MarkFilledFrom(std::int32_t row, const korvel::core::KeywordRecord& card);
    // Unmarks every row of the current grid and forgets the cards they were
    // filled from (the grid is emptied, to be filled anew).
    void ForgetFilledRows();
    // The card that row `row` of the current grid was filled from; none for a
    // row filled by typing or inserted.
    const korvel::core::KeywordRecord* FilledCard(std::int32_t row) const;
    // `card`, the row's card as made from its cells, with the fields of the
    // card the row was filled from where they still show.
    korvel::core::KeywordRecord WithReadFields(korvel::core::KeywordRecord card, std::int32_t row) const;
    // The form shows edits its save would look at (Changed).
    virtual bool ShowsEdits() const { return Changed; }
    // A value has been taken into the grid: whoever shows results looks at
    // the model again now (core::ModelDataChanged).
    void ValuesTaken();
    // Shows the message; the form closes without opening.
    void Refuse(const std::string& message);
    bool FocusInTextBox() const;
    bool FocusInGridOrEditor() const;
    // The grid's row count, the fixed row included (10000: 9,999 data rows).
    virtual int GridRowCount() const;
    // The activation's step for the drawing window: mouse input off.
    virtual void ReleaseMouseInput();
    // Places the member's own controls after the resize layout.
    virtual void PlaceExtraControls() {}
    // The buttons below the frame, for PlaceExtraControls: `right` (left to
    // right) ends at the frame's right edge, `left` starts at the window's
    // left edge, 50 twips apart, on the row of OK. When the two groups would
    // meet (a narrow, tiled window) the frame gives up one row and `left`
    // goes below `right`, so that every button stays in the window.
    void PlaceButtonRows(const std::vector<QWidget*>& left, const std::vector<QWidget*>& right);
    // The right button's pop-up menu (the main window's Edit menu).
    virtual void PopupEditMenu(const QPoint& at);
    // The text of a row header (the row number).
    virtual std::string RowHeaderText(std::int32_t row) const;
    // Renumbers the row headers of the current grid from first to last (0:
    // the first data row, the last row).
    virtual void RenumberRows(std::int32_t first = 0, std::int32_t last = 0);
    // The layout of the controls after a resize (the controls are placed
    // once m_layoutReady is set).
    virtual void Form_Resize();
    // The unloading steps; every one ends with FinishUnload.
    virtual void Form_Unload();
    void FinishUnload();
    // Wires a grid's events (InputGrid[index]) and an edit line to the
    // template's handlers; a member with more grids wires its own.
    void ConnectGrid(int index);
    void ConnectEditBox(QLineEdit* box);
    // The first showing: the placement, the layout, the first activation.
    virtual void Form_FirstShow();
    bool LayoutReady() const { return m_layoutReady; }
    void SetLayoutReady() { m_layoutReady = true; }
    bool Unloaded() const { return m_unloaded; }

    // The template's procedures that members use.
    bool ValidateRow(std::int32_t& row);
    int LastDataRow() const;
    void CommitEdit();
    // Escape in an open edit: the cell keeps the text it had, the grid takes the focus.
    void CancelEdit();
    // Delete in the grid: the selected data cells become empty.
    void ClearSelectedCells();
    // Leaving a node or element form with more rows than the analysis takes says so.
    void SayModelSizeLimit(const std::string& keyword, int count);
    void ShowMessage(const std::string& text);

    // Grid events; members extend them.
    virtual void InputGrid_GotFocus(int Index);
    virtual void InputGrid_RowColChange(int Index);
    // Cells of grid Index rewritten (a paste, lines inserted or deleted; the
    // bounds invalid when rows moved): the edit line shows the current
    // cell's new text unless an edit is open.
    void InputGrid_CellsChanged(int Index, const QModelIndex& topLeft, const QModelIndex& bottomRight);
    virtual void InputGrid_LeaveCell(int Index);
    virtual void InputGrid_DblClick(int Index);
    virtual void Form_Activate();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The form's own grid and its frame.
    const int GridIndex;
    const int FrameIndex;

private:
    void Form_Deactivate();
    void StartEdit(int Index, int KeyAscii);
    void PlaceEditor(int row, int col);
    int NeededGridWidth() const;

    void InputGrid_KeyPress(int Index, int& KeyAscii);
    void InputGrid_Scroll(int Index);
    void InputGrid_MouseDown(int Index, int Button, int Shift, int X, int Y);
    void InputBox_Change();
    void InputBox_GotFocus();
    void InputBox_KeyPress(int& KeyAscii);
    void InputBox_LostFocus();
    void InputEditBox_Change();
    void InputEditBox_GotFocus();
    void InputEditBox_KeyPress(int& KeyAscii);
    void InputEditBox_LostFocus();

    // The edit commands' common steps.
    void CommitAndFocusGrid();
    // Writes an open edit and goes on to the next cell (back: the previous one).
    void CommitAndMove(bool back);
    // The grid's height: whole rows in the frame.
    void FitGridHeight();
    struct Block {
        int top, bottom, left, right;
    };
    Block SelectedBlock() const;
    Block DataBlock() const;
    void BulkCommand(const char* command);
    // A change of a grid's cells or rows: the model is looked at again once
    // the change is over (several changes of one command count once).
    void GridDataChanged();
    void SubWindowActivated(QMdiSubWindow* window);
    void SetActive(bool active);

    std::string m_tag;
    // The cards rows were filled from; a grid row's RowData is its card's
    // index here plus 1 (0: none).
    std::vector<korvel::core::KeywordRecord> m_filledCards;
    std::string m_editorTag;  // InputBox's Tag: the class of the cell being edited
    Captions m_captions;
    bool m_layoutReady = false;
    bool m_shown = false;
    bool m_active = false;
    bool m_refused = false;
    bool m_programUnload = false;
    bool m_unloaded = false;
    bool m_committing = false;
    bool m_editTyped = false;  // a key was typed into the open edit
    bool m_noticeDue = false;
    std::unique_ptr<korvel::core::InputFormRegistration> m_registration;
};
