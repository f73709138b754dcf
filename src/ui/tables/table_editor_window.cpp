// The table editors' shared window: layout, loading, the clipboard menu,
// printing, saving and closing.
#include "ui/tables/table_editor_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <filesystem>

#include "core/paths.h"
#include "core/sections/steel_tables.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace fs = std::filesystem;

namespace korvel::ui {

using platform::SpreadGrid;

// Runs a table editor from file to sheet and back, leaving the table, layout, cell formats and
// writing to the derived window. Load must come before the window is shown: it chooses the table,
// places the controls and fills the sheet, keeping the header lines and the lines not shown for
// the later save. Typed and pasted texts pass the same check, and edits set the derived window's
// changed flag. OK, cancel and closing meet in closeEvent, which asks about saving only while that
// flag is set.
QFont GothicFont(double points)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPointSizeF(points);
    return font;
}

QFont PGothicFont(double points, bool bold)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string ClipboardText() { return QApplication::clipboard()->text().toStdString(); }

}  // namespace

TableEditorWindow::TableEditorWindow(const char* caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(caption));
    setWindowIcon(frmIcon::Icon());
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setFont(PGothicFont(15.75, true));
    // Label2[0] belongs to the row heading column, so that Label2[c] is the caption of sheet
    // column c once Load has added the others.
    Label2.push_back(new QLabel(this));
    Label2[0]->setFont(GothicFont(9.75));

    Spread1 = new SpreadGrid(this);
    Spread1->setFont(GothicFont(9.75));
    Spread1->verticalHeader()->setDefaultSectionSize(QFontMetrics(Spread1->font()).height() + 6);
    Spread1->setUserRowResize(false);

    // The buttons get only their size here; PlaceControls moves them when the layout is known.
    cmdPrint = MakeButton("印刷", 0, 0, core::TableButtonWidth);
    cmdOK = MakeButton("OK", 0, 0, core::TableButtonWidth);
    cmdCancel = MakeButton("ｷｬﾝｾﾙ", 0, 0, core::TableButtonWidth);
    // Buttons in a QDialog are auto-default, and Enter pressed while working in the sheet could
    // otherwise trigger one.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    cmdPrint->setAutoDefault(false);

    mnuMenu = new QMenu(QStringLiteral("クリップボード編集"), this);
    // Entry 0 is unused, so the position in the list is also the command number that mnuEdit_Click
    // receives; the separator takes number 4.
    const char* items[] = {nullptr, "切り取り(&T)", "コピー(&C)", "貼り付け(&P)", "-", "行挿入(&E)", "行削除(&D)"};
    for (int i = 1; i <= 6; ++i) {
        if (std::string(items[i]) == "-") {
            mnuEdit[i] = mnuMenu->addSeparator();
            continue;
        }
        mnuEdit[i] = mnuMenu->addAction(QString::fromUtf8(items[i]));
        connect(mnuEdit[i], &QAction::triggered, this, [this, i] { Guarded(this, [&] { mnuEdit_Click(i); }); });
    }
    // popup returns at once; the chosen command arrives later through the action's triggered
    // signal.
    ShowPopupMenu = [](QMenu& menu, const QPoint& at) { menu.popup(at); };

    connect(cmdOK, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdCancel_Click(); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdPrint_Click(); }); });
    connect(Spread1, &SpreadGrid::Changed, this, [this](int, int) { ChangedFlag() = true; });
    // a typed text that is no number is refused where it is typed; the message
    // waits until the cell's editor has closed
    Spread1->TypedCheck = [this](int row, int col, const QString& text) {
        return TypedCellProblem(col, text, Spread1->Text(row, col));
    };
    connect(Spread1, &SpreadGrid::Refused, this, [this](int row, int col, const QString& text, const QString& why) {
        const bool keptOld = !Spread1->Text(row, col).trimmed().isEmpty();
        const std::vector<Refusal> cells{RefusedCell(row, col, text.toStdString(), why.toStdString(), keptOld)};
        // The list is captured by value because this handler returns before the box opens. With
        // the window as context object, the queued call is dropped if the window is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [this, cells] { Guarded(this, [&] { ShowRefusedCells(cells); }); }, Qt::QueuedConnection);
    });
    connect(Spread1, &SpreadGrid::MouseDown, this, [this](int button, int shift, int x, int y) {
        Guarded(this, [&] { Spread1_MouseDown(button, shift, x, y); });
    });
    // Ctrl+X, Ctrl+C and Ctrl+V run the menu's commands
    connect(Spread1, &SpreadGrid::ClipboardKey, this, [this](int command) {
        Guarded(this, [&] { mnuEdit_Click(command); });
    });
}

// 1440 twips make an inch, and the added 720 rounds to the nearest pixel: at 96 dpi 8 twips give 1
// pixel and 7 give 0.
int TableEditorWindow::PxX(int twips) const { return (twips * logicalDpiX() + 720) / 1440; }
int TableEditorWindow::PxY(int twips) const { return (twips * logicalDpiY() + 720) / 1440; }

QPushButton* TableEditorWindow::MakeButton(const char* caption, int left, int top, int width)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setFont(PGothicFont(9));
    button->setGeometry(PxX(left), PxY(top), PxX(width), PxY(375));
    return button;
}

// Returns false when there is no table for the current kind or its file cannot be read, and the
// caller must not show the window then. A file that does not exist is no failure: the sheet opens
// empty.
bool TableEditorWindow::Load()
{
    Table = ChooseTable();
    if (!Table) return false;
    ColumnCount = Table->ColumnCount();
    TableFile = core::SettingsFolder + Table->File;
    Label1->setText(QString::fromUtf8(Table->Title));

    // Sheet columns count from 1 and Table->Columns from 0, so entry 0 stays unused and column c
    // takes its decimals from Columns[c - 1].
    ColumnDecimals.assign(ColumnCount + 1, 0);
    for (int c = 1; c <= ColumnCount; ++c) ColumnDecimals[c] = Table->Columns[c - 1].Decimals;

    const QFont windowFont = WindowFont();
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // Turns a text's pixel width into twips, the unit of the layout: 40 pixels at 96 dpi are 600
    // twips. It refers to the local windowFont and so is valid only during Load.
    const core::TextMeasurer measure = [&windowFont, dpi](std::string_view text) {
        return QFontMetricsF(windowFont).horizontalAdvance(Q(std::string(text))) * 1440.0 / dpi;
    };
    const core::TableLayout layout = LayOut(*Table, measure);
    // The caption labels must exist before PlaceControls, which goes through Label2 up to
    // ColumnCount. Each run appends a new set, so Load belongs once to each window.
    for (int c = 1; c <= ColumnCount; ++c) {
        auto* label = new QLabel(QString::fromUtf8(Table->Columns[c - 1].Caption), this);
        label->setFont(Label2[0]->font());
        Label2.push_back(label);
    }
    PlaceControls(layout);

    Spread1->setMaxCols(ColumnCount);
    // The starting size; FillFromFile raises it for a table with more records.
    Spread1->setMaxRows(500);
    Spread1->setColWidthTwips(0, layout.ColumnWidth[0]);
    for (int c = 1; c <= ColumnCount; ++c) {
        Spread1->setColWidthTwips(c, layout.ColumnWidth[c]);
        Spread1->setColumnHeading(c, QString::fromUtf8(Table->Columns[c - 1].Heading));
    }
    AfterLayout(layout);

    std::error_code ec;
    // With the error code overload a failed lookup does not throw but counts as a file that is not
    // there.
    if (!fs::exists(fs::path(TableFile), ec)) return true;
    try {
        FillFromFile(core::ReadTableFile(fs::path(TableFile)));
    } catch (const std::exception& e) {
        MsgBox("テーブルファイルを読み込めませんでした\n" + TableFile + "\n" + e.what(), Buttons::Ok,
               windowTitle().toStdString(), Icon::Critical);
        return false;
    }
    // Text copied before the editor opened is dropped, so the row command reads as a plain
    // insertion until something is copied again.
    QApplication::clipboard()->clear();
    // Cleared after the fill, so that nothing set while reading the file counts as an edit by the
    // user.
    ChangedFlag() = false;
    zentil::CenterForm(*this);
    return true;
}

void TableEditorWindow::PlaceControls(const core::TableLayout& l)
{
    setFixedSize(PxX(l.WindowWidth), PxY(l.ClientHeight));
    Label1->setGeometry(PxX(l.Label1Left), PxY(180), PxX(4815), PxY(375));
    for (int c = 0; c <= ColumnCount; ++c) {
        QLabel* label = Label2[c];
        label->setGeometry(PxX(l.LabelLeft[c]), PxY(l.LabelTop), PxX(l.LabelWidth[c]), PxY(l.LabelHeight));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFrameShape(QFrame::Box);
        // A font size of 0 in the layout means that the label keeps the font it has.
        if (l.CaptionFontSize[c] > 0) label->setFont(GothicFont(l.CaptionFontSize[c]));
        label->show();
    }
    // a caption spread over its group covers the blank labels of the group
    for (int c = 1; c <= ColumnCount; ++c) {
        if (Label2[c]->text().isEmpty()) continue;
        // A label draws no background of its own, so without this the frames of the blank labels
        // underneath would show through the caption.
        Label2[c]->setAutoFillBackground(true);
        Label2[c]->raise();
    }
    Label2[0]->clear();
    const int top = PxY(l.ButtonTop);
    cmdCancel->move(PxX(l.CmdCancelLeft), top);
    cmdOK->move(PxX(l.CmdOKLeft), top);
    cmdPrint->move(PxX(l.CmdPrintLeft), top);
    Spread1->setGeometry(PxX(l.GridLeft), PxY(l.GridTop), PxX(l.GridWidth), PxY(l.GridHeight));
}

void TableEditorWindow::FillFromFile(const textfile::RecordLines& lines)
{
    const core::TableContents contents = core::ReadTableContents(*Table, lines);
    // Held unchanged until the save, which hands both back to the writer together with the sheet's
    // rows.
    HeaderLines = contents.HeaderLines;
    KeptLines = contents.Kept;
    // a longer table gets a row per record
    const int rows = static_cast<int>(contents.Rows.size());
    if (rows > Spread1->MaxRows()) Spread1->setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= ColumnCount; ++c) {
            FormatCell(r, c);
            // The sheet counts rows and columns from 1, the contents from 0. The cell gets its
            // format before its text, and is marked as read last, so that the mark belongs to the
            // text from the file.
            Spread1->setText(r, c, Q(contents.Rows[r - 1][c - 1]));
            Spread1->MarkAsRead(r, c);
        }
    }
    if (contents.Unreadable.empty() && contents.EndNotice.empty()) return;
    // the user sees what the sheet leaves out before editing it
    std::string text = "テーブルファイルには、この画面に表示しない行があります。" +
                       std::string("表示しない行は、保存してもそのまま残ります。\n") + TableFile;
    if (!contents.EndNotice.empty()) text += "\n" + contents.EndNotice;
    for (const std::string& line : contents.Unreadable) text += "\n" + line;
    MsgBox(text, Buttons::Ok, windowTitle().toStdString(), Icon::Warning);
}

// Returns every row of the sheet, blank ones included, so sheet row r is always element r - 1.
// Saving takes the stored texts; the listing asks for the shown ones.
std::vector<std::vector<std::string>> TableEditorWindow::SheetRows(bool shown) const
{
    std::vector<std::vector<std::string>> rows;
    const int last = Spread1->MaxRows();
    rows.reserve(last);
    for (int r = 1; r <= last; ++r) {
        std::vector<std::string> row;
        row.reserve(ColumnCount);
        for (int c = 1; c <= ColumnCount; ++c)
            row.push_back((shown ? Spread1->ShownText(r, c) : Spread1->Text(r, c)).toStdString());
        rows.push_back(std::move(row));
    }
    return rows;
}

QString TableEditorWindow::TypedCellProblem(int col, const QString& text, const QString& old) const
{
    // An empty answer means that the text is accepted, which also holds before Load has chosen a
    // table and for columns outside it.
    if (!Table || col < 1 || col > ColumnCount) return {};
    return Q(core::TypedCellProblem(*Table, col, text.toStdString(), old.toStdString()));
}

// Builds one line of the message. For row 2, column 3, typed text "abc", caption "A" and heading
// "(cm2)", the heading counts as a unit and the line begins "2 行目の 3 列目（A）の「abc」は", followed by
// the reason. A blank text is left out of the line.
TableEditorWindow::Refusal TableEditorWindow::RefusedCell(int row, int col, const std::string& text,
                                                          const std::string& why, bool keptOld) const
{
    std::string column = numtext::ShortForm(col) + " 列目";
    if (Table && col >= 1 && col <= ColumnCount) {
        // The column's own name: the symbol above a steel column (its heading
        // is the unit), the heading of a timber column under a group caption
        // ("Ix" under "断面二次ﾓｰﾒﾝﾄ"), or the caption over a unit heading.
        const core::TableColumn& c = Table->Columns[static_cast<std::size_t>(col - 1)];
        const std::string heading = zentil::TrimBlanks(c.Heading);
        const bool headingIsUnit = heading.empty() || heading.front() == '(';
        column += "（" + std::string(headingIsUnit && *c.Caption ? c.Caption : c.Heading) + "）";
    }
    const std::string typed = zentil::TrimBlanks(text).empty() ? "は" : "の「" + text + "」は";
    return {numtext::ShortForm(row) + " 行目の " + column + typed + why, keptOld};
}

void TableEditorWindow::ShowRefusedCells(const std::vector<Refusal>& cells)
{
    if (cells.empty()) return;
    std::string text = "数値を正しく入力してください";
    // At most ten cells are named and the rest are counted: 13 refused cells give ten lines and
    // "ほかに 3 セル".
    for (std::size_t i = 0; i < cells.size() && i < 10; ++i) text += "\n" + cells[i].Text;
    if (cells.size() > 10) text += "\nほかに " + numtext::ShortForm(static_cast<double>(cells.size() - 10)) + " セル";
    // The ending depends on how many cells kept a value: all of them, none, or some. Only when at
    // least one stays empty does the text add that its row cannot be saved yet.
    const auto kept = static_cast<std::size_t>(std::count_if(cells.begin(), cells.end(), [](const Refusal& r) { return r.KeptOld; }));
    if (kept == cells.size()) {
        text += cells.size() == 1 ? "\nこのセルは元の値のままです。" : "\nこれらのセルは元の値のままです。";
    } else {
        // a cell that had no value stays empty, and a row with an empty cell is not saved
        text += kept == 0 ? (cells.size() == 1 ? "\nこのセルは空のままです。" : "\nこれらのセルは空のままです。")
                          : "\n値のあったセルは元の値のまま、空だったセルは空のままです。";
        text += "値を入力するまで、その行は保存できません。";
    }
    MsgBox(text, Buttons::Ok, windowTitle().toStdString(), Icon::Warning);
}

// Returns true only when SaveTable has finished without an exception. Every failure is reported
// here, so the callers merely have to keep the window open.
bool TableEditorWindow::TrySave()
{
    // Both checks and their messages come before SaveTable, so a refused sheet leaves the file
    // untouched. The empty cells are looked at only when the first check finds nothing, which
    // keeps it to one message.
    const std::vector<std::vector<std::string>> rows = SheetRows();
    std::string why = Table ? core::UnsavableRows(*Table, rows) : std::string();
    if (why.empty() && Table) {
        // a cell the file held empty and nobody touched goes back as it was;
        // one emptied here would be read as 0
        why = core::EmptyNumberCells(*Table, rows, [this](std::size_t row, int col) {
            return Spread1->IsAsRead(static_cast<int>(row), col);
        });
    }
    if (!why.empty()) {
        MsgBox(why, Buttons::Ok, windowTitle().toStdString(), Icon::Warning);
        return false;
    }
    try {
        SaveTable();
        return true;
    } catch (const std::exception&) {
        MsgBox("テーブルファイルを保存できませんでした\n" + TableFile, Buttons::Ok, windowTitle().toStdString(),
               Icon::Critical);
        return false;
    }
}

void TableEditorWindow::cmdOK_Click()
{
    if (!TrySave()) return;
    // Cleared before closing, or closeEvent would ask whether to save what has just been saved.
    ChangedFlag() = false;
    close();
}

void TableEditorWindow::cmdCancel_Click()
{
    // Discarding the edits is the destructive answer: いいえ has the focus.
    if (ChangedFlag() && ui::MsgBox("データが変更されています\r\n破棄されますが、良いですか", ui::Buttons::YesNo,
                                    windowTitle().toStdString(), ui::Icon::Question, 2) != ui::Answer::Yes)
        return;
    // The user has already agreed to lose the edits, so closeEvent must find the flag down and not
    // ask a second time.
    ChangedFlag() = false;
    close();
}

void TableEditorWindow::closeEvent(QCloseEvent* event)
{
    // Closing is the exception to be earned: stay becomes false only at the end of the guarded
    // block, which a failed save leaves early. Any answer other than 6 closes without saving.
    bool stay = true;
    Guarded(this, [&] {
        if (ChangedFlag() && zentil::Question(windowTitle().toStdString(), "データが変更されています\r\n保存しますか", 4) == 6) {
            if (!TrySave()) return;  // the window stays open with the edits
        }
        stay = false;
    });
    if (stay) {
        event->ignore();
        return;
    }
    ChangedFlag() = false;
    // Closing after OK passes here too, so the result of exec does not tell a saved table from a
    // discarded one.
    setResult(QDialog::Rejected);
    event->accept();
}

// Escape calls reject, which in QDialog hides the window without a close event. Going through
// close brings up the question about unsaved edits, and closeEvent does not call the base class,
// so the two do not call each other in a loop.
void TableEditorWindow::reject() { close(); }

// Lists the sheet as it stands, with edits not yet saved. The listing is written before the
// preview is opened, and without a preview function it is only written.
void TableEditorWindow::cmdPrint_Click()
{
    std::vector<std::string> captions;
    for (int c = 1; c <= ColumnCount; ++c) captions.push_back(Label2[c]->text().toStdString());
    // the listing prints the cells as the sheet shows them
    core::WriteTableListing(Label1->text().toStdString(), captions, SheetRows(true));
    if (ShowPrintPreview) ShowPrintPreview();
}

void TableEditorWindow::Spread1_MouseDown(int button, int, int x, int y)
{
    if (button != 2) return;
    // The insert command pastes the clipboard into the new rows, so its caption is chosen afresh
    // each time the menu opens.
    mnuEdit[5]->setText(QApplication::clipboard()->text().isEmpty() ? QStringLiteral("挿入")
                                                                    : QStringLiteral("コピーしたセルの行挿入"));
    const SpreadGrid::Block selected = Spread1->SelectedBlock();
    int row = Spread1->ActiveRow();
    int col = Spread1->ActiveCol();
    // a block of more than the active cell holding the active cell decides by the active cell
    const bool block = selected.Col1 != selected.Col2 || selected.Row1 != selected.Row2;
    if (!block || !selected.Contains(row, col)) {
        // Outside a marked block the cell under the mouse replaces the active cell; a negative row
        // means there is none, and no menu appears.
        Spread1->CellAt(QPoint(x, y), row, col);
        if (row < 0) return;
    }
    int lastCol = 0;
    int lastRow = 0;
    PasteBounds(lastCol, lastRow);
    // Keeps the blocks below valid when the bounds come back as 0: the smallest selection is the
    // cell in row 1, column 1.
    lastCol = std::max(lastCol, 1);
    lastRow = std::max(lastRow, 1);
    // Row 0 and column 0 are the headings. The corner selects the whole area, a row heading its
    // row and a column heading its column: with lastCol 8, a click on the heading of row 4 selects
    // columns 1 to 8 of row 4.
    if (col == 0 && row == 0) {
        Spread1->setSelectedBlock({1, 1, lastCol, lastRow});
    } else if (col == 0) {
        Spread1->setSelectedBlock({1, row, lastCol, row});
    } else if (row == 0) {
        Spread1->setSelectedBlock({col, 1, col, lastRow});
    } else if (block && selected.Contains(row, col)) {
        // The marked block stays as it is, so the command chosen next applies to all of it.
        Spread1->setSelectedBlock(selected);
    } else {
        Spread1->setSelectedBlock({col, row, col, row});
    }
    if (ShowPopupMenu) ShowPopupMenu(*mnuMenu, Spread1->mapToGlobal(QPoint(x, y)));
}

// Takes the command number from the menu or from a clipboard key; 4, the separator, does nothing.
void TableEditorWindow::mnuEdit_Click(int index)
{
    switch (index) {
    case 1:
    case 2: {
        SpreadGrid::Block block = Spread1->SelectedBlock();
        // A selection that includes headings starts at 0; the block is moved to the first real row
        // and column, and the sheet's selection follows it.
        block.Col1 = std::max(block.Col1, 1);
        block.Row1 = std::max(block.Row1, 1);
        Spread1->setSelectedBlock(block);
        if (index == 1) {
            Spread1->CutBlock(block);
            ChangedFlag() = true;
        } else {
            Spread1->CopyBlock(block);
        }
        break;
    }
    case 3: PasteBlock(false); break;
    case 5: PasteBlock(true); break;
    case 6: {
        const SpreadGrid::Block block = Spread1->SelectedBlock();
        // Whole rows go, whichever columns the block covers.
        Spread1->DeleteRows(block.Row1, block.Row2);
        ChangedFlag() = true;
        break;
    }
    default: break;
    }
}

void TableEditorWindow::PasteBlock(bool insertRows)
{
    const core::CellBlock block = core::SplitClipboardText(ClipboardText());
    // Without any cells the sheet and the changed flag stay as they are, and no rows are inserted.
    if (block.Columns == 0 || block.Rows == 0) return;
    int lastCol = 0;
    int lastRow = 0;
    PasteBounds(lastCol, lastRow);
    // Pasting starts at the active cell, or at row or column 1 when a heading is active.
    const int r0 = std::max(Spread1->ActiveRow(), 1);
    const int c0 = std::max(Spread1->ActiveCol(), 1);
    // Inserted before the loop, so that the texts land in the new rows and the old values compared
    // below are read from those rows as well.
    if (insertRows) Spread1->InsertRows(r0, block.Rows);
    // What lies beyond the bounds is dropped: five rows pasted at row 498 of a timber sheet with
    // 500 rows fill rows 498 to 500, and the last two are left out.
    const int r2 = std::min(r0 + block.Rows - 1, lastRow);
    const int c2 = std::min(c0 + block.Columns - 1, lastCol);
    // a pasted cell is taken as a typed one: a text that is no number stays out
    std::vector<Refusal> refused;
    for (int r = r0; r <= r2; ++r) {
        for (int c = c0; c <= c2; ++c) {
            FormatCell(r, c);
            const std::string& text = block.Cells[r - r0][c - c0];
            const QString old = Spread1->Text(r, c);
            if (const QString why = TypedCellProblem(c, Q(text), old); !why.isEmpty()) {
                // The refused cell keeps its old text and the loop goes on, so that one message
                // after the paste covers them all.
                refused.push_back(RefusedCell(r, c, text, why.toStdString(), !old.trimmed().isEmpty()));
                continue;
            }
            Spread1->setText(r, c, Q(text));
        }
    }
    ChangedFlag() = true;
    ShowRefusedCells(refused);
}

}  // namespace korvel::ui
