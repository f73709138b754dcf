// InpSECT: columns, row check, saving, the section-definition dialog and the
// timber-name check of the section form.
#include "ui/input/InpSECT.h"

#include <algorithm>

#include "ui/input/grid_cards.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "core/forms/form_placement.h"
#include "core/keywords.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/selected_section.h"
#include "platform/error.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/guarded.h"
#include "platform/ui_port.h"
#include "ui/input/frmDanmenInput.h"
#include "ui/input/input_form_font.h"
#include "ui/input/sect_rules.h"

namespace core = korvel::core;
namespace ui = korvel::ui;
using korvel::platform::FlexGrid;

// Edits the section table in one grid and writes it to the section work file when the form closes.
// The dialog button is created before Form_Load, so it exists for a layout pass during loading. On
// closing, ValidateRow checks each row, GridToRecords turns the rows into cards in the shared
// KeywordRecords, and CloseForm saves them if they differ from the file. The section dialog
// receives a row and returns its answer through the shared SelectedSectionText. Leaving certain
// cells can clear the row's timber names.
InpSECT::InpSECT(QWidget* parent)
    : InpGridTemplate("InpSECT", {"断面性能データ", "断面性能 全データ", "保存", 12400}, parent)
{
    const ui::Twips tw(*this);
    cmdSECTIN = new QPushButton("断面性能入力", this);
    cmdSECTIN->setObjectName("cmdSECTIN");
    cmdSECTIN->resize(tw.X(1770), tw.Y(375));
    setTabOrder(InputGrid[GridIndex], cmdSECTIN);
    connect(cmdSECTIN, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [this] { cmdSECTIN_Click(); }); });
    // 保存 has no action; hidden, it keeps its place in the layout.
    OK->hide();
    Form_Load();
}

int InpSECT::GridRowCount() const
{
    return ui::SectGridRows;
}

void InpSECT::SetColumns()
{
    FlexGrid& grid = *InputGrid[GridIndex];
    grid.setCols(ui::SectCols);
    grid.setFormatString(QString::fromStdString(ui::SectFormatString(core::CurrentModel.InputUnits)));
    // The name columns are shaded in the button-face colour and left-aligned.
    const QColor buttonFace = palette().color(QPalette::Button);
    // The earlier redraw state is put back at the end rather than simply switched on, so a caller
    // that had already turned drawing off keeps it off.
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);
    for (int r = 1; r < grid.Rows(); ++r) {
        for (int c = ui::SectCols - 2; c < ui::SectCols; ++c) {
            grid.gridModel()->setCellBackColor(r, c, buttonFace);
            grid.gridModel()->setCellAlignment(r, c, Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    grid.setRedraw(redraw);
}

ui::ColumnRule InpSECT::ColumnRuleOf(int, int col) const
{
    return ui::SectColumnRule(col);
}

std::optional<ui::RowProblem> InpSECT::CheckRow(const std::vector<std::string>& cells) const
{
    // Only the problem is passed on here; the other result, phiSetToOne, is acted on in
    // ValidateRow, since this const check must not write to the grid.
    return ui::CheckSectRow(cells).problem;
}

// --- Checking and saving ------------------------------------------------------------

void InpSECT::ShowFailure(int row, int col)
{
    FlexGrid& grid = CurrentInputGrid();
    grid.setRow(row);
    grid.setCol(col);
    // Without an MDI sub-window as parent the cast gives null and the activation is skipped; the
    // raise and the focus still follow.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub != nullptr && sub->mdiArea() != nullptr)
        sub->mdiArea()->setActiveSubWindow(sub);
    core::FormFrame(*this).raise();
    grid.setFocus();
}

bool InpSECT::ValidateRow(std::int32_t row)
{
    FlexGrid& grid = CurrentInputGrid();
    // Row 0 is the header, so 0 serves as a request for the current row.
    if (row == 0) row = grid.Row();
    const ui::SectRowCheck check = ui::CheckSectRow(RowCells(row));
    // φ of 1.0 is written even when a later column fails.
    if (check.phiSetToOne) grid.setTextMatrix(row, 7, "1.0");
    if (!InpGridTemplate::ValidateRow(row)) return false;
    // The cells are read again, so the question is judged with the φ written above. Any answer but
    // OK counts as a refusal and puts the cursor in column 1 of the row.
    if (const auto question = ui::WeakAxisQuestion(row, RowCells(row))) {
        if (ui::MsgBox(*question, ui::Buttons::OkCancel, windowTitle().toStdString()) != ui::Answer::Ok) {
            ShowFailure(row, 1);
            return false;
        }
    }
    return true;
}

// Rebuilds the shared record list from the grid, with element 0 as an unused placeholder so that
// row 1 becomes record 1. A refused row ends the loop with only the rows before it stored, so the
// list may be saved only after a true result.
bool InpSECT::GridToRecords()
{
    core::KeywordRecordCount = 0;
    core::KeywordRecords.assign(1, core::KeywordRecord{});
    const int last = LastDataRow();
    for (std::int32_t r = 1; r <= last; ++r) {
        if (!ValidateRow(r)) return false;
        core::KeywordRecordCount += 1;
        core::StoreKeywordRecord(core::KeywordRecordCount, WithReadFields(ui::SectRowToCard(RowCells(r)), r), 0);
    }
    return true;
}

// Builds the same cards as GridToRecords but without ValidateRow, so it asks nothing, changes no
// cell and leaves the shared records alone. An empty grid gives an empty list.
std::vector<core::KeywordRecord> InpSECT::CardsShown() const
{
    std::vector<core::KeywordRecord> cards;
    const int last = LastDataRow();
    for (std::int32_t r = 1; r <= last; ++r) cards.push_back(WithReadFields(ui::SectRowToCard(RowCells(r)), r));
    return cards;
}

bool InpSECT::CloseForm()
{
    // An edit typed into the edit line is written when it loses the focus.
    if (InputEditBox->hasFocus()) CurrentInputGrid().setFocus();
    if (InputBox->isVisible()) CommitEdit();
    if (!Changed) return true;
    if (!GridToRecords()) return false;
    // Skips the placeholder at element 0 and never copies past the end of the list: with a count
    // of 3 and 4 elements, min(3, 3) takes elements 1 to 3.
    const std::vector<core::KeywordRecord> cards(
        core::KeywordRecords.begin() + 1,
        core::KeywordRecords.begin() + 1 +
            std::min<std::ptrdiff_t>(core::KeywordRecordCount,
                                     static_cast<std::ptrdiff_t>(core::KeywordRecords.size()) - 1));
    // Cards that match the work file need no write, so the form closes without setting InputSaved.
    if (ui::WorkFileHoldsCards(core::KeywordOfForm(Name()), cards)) {
        Changed = false;
        return true;
    }
    core::InputSaved = -1;
    try {
        core::LoadSaveKeywordFile(1, core::KeywordOfForm(Name()));
    } catch (const korvel::KorvelError& error) {
        // The data stay on the screen, still marked changed.
        ShowMessage(error.what());
        return false;
    }
    Changed = false;
    return true;
}

// --- The section-definition dialog ----------------------------------------------------

void InpSECT::cmdSECTIN_Click()
{
    FlexGrid& grid = CurrentInputGrid();
    const int row = grid.Row();
    if (row <= 0) return;
    // The shared text carries the row into the dialog and the answer back; an empty text
    // afterwards means there is nothing to take over.
    core::SelectedSectionText = ui::SectionRowText(RowCells(row));
    {
        frmDanmenInput dialog(window());
        dialog.exec();
    }
    // A cancelled dialog leaves the row and Changed alone.
    if (core::SelectedSectionText.empty()) return;
    const std::vector<std::string> columns = ui::SplitSectionAnswer(core::SelectedSectionText);
    // The answer has no item for the row-number column, so column 1 takes item 0 and column 10
    // takes item 9. SplitSectionAnswer must therefore return at least SectCols - 1 items.
    for (int k = 1; k < ui::SectCols; ++k)
        grid.setTextMatrix(row, k, QString::fromStdString(columns[static_cast<std::size_t>(k - 1)]));
    Changed = true;
    InputGrid_RowColChange(CurrentGrid);
}

void InpSECT::InputGrid_DblClick(int Index)
{
    korvel::Guarded(this, [&] {
        // A pending edit goes into its cell first, because the dialog is filled from the cells of
        // the grid.
        CommitEdit();
        FlexGrid& grid = *InputGrid[static_cast<std::size_t>(Index)];
        if (grid.Row() <= 0) return;
        // Leaving the cell runs the timber-name check of the cell left.
        grid.setCol(ui::SectCols - 1);
        cmdSECTIN_Click();
    });
}

// --- Timber names -----------------------------------------------------------------------

void InpSECT::CheckTimberNames(int row, int col)
{
    // The two flags are independent: one name can be cleared while the other stays. The column
    // just left is passed along with the whole row, and the units let the check interpret the
    // row's figures.
    const ui::TimberNameCheck check =
        ui::CheckTimberNames(col, RowCells(row), core::CurrentModel.InputUnits, core::CurrentModel.UnitFactor);
    FlexGrid& grid = CurrentInputGrid();
    if (check.clearSection) grid.setTextMatrix(row, 10, QString());
    if (check.clearSpecies) grid.setTextMatrix(row, 11, QString());
}

void InpSECT::InputGrid_LeaveCell(int Index)
{
    korvel::Guarded(this, [&] {
        const FlexGrid& grid = *InputGrid[static_cast<std::size_t>(Index)];
        const int col = grid.Col();
        // The names are checked only on leaving column 3, 4 or 8 of a data row; leaving any other
        // column cannot clear them.
        if (grid.Row() > 0 && (col == 3 || col == 4 || col == 8)) CheckTimberNames(grid.Row(), col);
    });
}

// --- Keys and layout ----------------------------------------------------------------------

bool InpSECT::eventFilter(QObject* watched, QEvent* event)
{
    bool eaten = false;
    korvel::Guarded(this, [&] {
        const FlexGrid* grid = InputGrid[GridIndex];
        // The template sees the event first, and only a key it did not consume is considered for
        // swallowing below.
        eaten = InpGridTemplate::eventFilter(watched, event);
        // Keys typed on the grid open nothing in the row-number and name columns.
        if (!eaten && watched == grid && event->type() == QEvent::KeyPress &&
            !ui::SectColumnTakesTyping(grid->Col()) && ui::TypedCharacter(*static_cast<QKeyEvent*>(event)) != 0)
            eaten = true;
    });
    return eaten;
}

void InpSECT::PlaceExtraControls()
{
    korvel::Guarded(this, [&] {
        if (cmdSECTIN == nullptr) return;
        const ui::Twips tw(*this);
        // The button shares CANCEL's height on the form, so CANCEL must already have been placed
        // when this runs.
        cmdSECTIN->move(tw.X(120), CANCEL->y());
    });
}
