// SpreadGrid: cells, headings, sizes, blocks, rows and notices on top of QTableWidget.
#include "platform/qt/spread_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <string>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/guarded.h"

namespace korvel::platform {

namespace {

// Builds a spreadsheet on QTableWidget in which a cell has two texts: the held one under ValueRole
// and the displayed one, which Shown derives from it. Setters change the items under a Quiet
// guard, which raises m_quiet and so mutes itemChanged. An edit by the user arrives with m_quiet
// at 0 and goes to Typed, which asks TypedCheck and sends Changed or Refused. Key and mouse events
// become cell moves or signals in the event overrides and in the filter on the headings. Row and
// column numbers start at 1 and drop by one on the way to Qt.
constexpr int KindRole = Qt::UserRole + 1;
constexpr int DecimalsRole = Qt::UserRole + 2;
constexpr int ValueRole = Qt::UserRole + 3;  // the text the cell holds; unset in a cell the user just made
constexpr int AsReadRole = Qt::UserRole + 4;  // true while the cell holds the text it was read with

// A cell: it shows its shown text and opens its editor on the text it holds.
class Cell : public QTableWidgetItem {
public:
    // The table makes its own cells by cloning the prototype, for example when the user types into
    // an empty place. Without this override those would be plain QTableWidgetItems, whose editor
    // opens on the displayed text.
    QTableWidgetItem* clone() const override { return new Cell(*this); }
    QVariant data(int role) const override
    {
        // Only the edit role is redirected. A Number cell that holds "1.2345" with 2 decimals
        // displays "1.23", yet its editor opens on "1.2345".
        if (role == Qt::EditRole) {
            const QVariant held = QTableWidgetItem::data(ValueRole);
            if (held.isValid()) return held;
        }
        return QTableWidgetItem::data(role);
    }
};

QString HeldText(const QTableWidgetItem* it)
{
    // A place without an item reads as empty, and an item without a held text gives its displayed
    // one.
    if (!it) return {};
    const QVariant held = it->data(ValueRole);
    return held.isValid() ? held.toString() : it->text();
}

int ShiftBits(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= 1;
    if (modifiers & Qt::ControlModifier) bits |= 2;
    if (modifiers & Qt::AltModifier) bits |= 4;
    return bits;
}

int ButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// The leading number of a text, 0 when it has none or it does not fit a double.
double NumberOf(const QString& text)
{
    // SortRows calls this while the cells of earlier rows are already out of the table, so a
    // KorvelError must not get through: those cells would not be put back.
    try {
        return numtext::Val(text.toStdString());
    } catch (const KorvelError&) {
        return 0.0;
    }
}

}  // namespace

// Marks changes made through the grid's own functions, which send no notices.
class SpreadGrid::Quiet {
public:
    // A counter and not a flag, so that guards can nest: when a slot of Changed calls setText, the
    // count goes from 1 to 2 and back to 1, and Typed stays muted. The destructor lowers it on
    // early returns and exceptions too.
    explicit Quiet(SpreadGrid& grid) : m_grid(grid) { ++m_grid.m_quiet; }
    ~Quiet() { --m_grid.m_quiet; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    SpreadGrid& m_grid;
};

SpreadGrid::SpreadGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    // Keeps the selection to one rectangle, which SelectedBlock relies on when it reads only the
    // first range.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Presses on the headings and on the corner button go to those widgets and never reach
    // mousePressEvent; eventFilter picks them up from there.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);

    setItemPrototype(new Cell);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // itemChanged fires for changes made by code as well. Without this test a setText from the
        // program would be handled as typed text and put to TypedCheck.
        if (m_quiet > 0) return;
        Guarded(this, [&] { Typed(item); });
    });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int oldRow, int oldCol) {
        // The old position is -1 when there was no current cell, so there is no cell to leave.
        if (oldRow < 0 || oldCol < 0) return;
        Guarded(this, [&] { emit LeaveCell(oldRow + 1, oldCol + 1, row + 1, col + 1); });
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        if (m_quiet > 0) return;
        Guarded(this, [&] { emit RowHeightChanged(logical + 1, logical + 1); });
    });
}

void SpreadGrid::setMaxCols(int cols)
{
    Quiet quiet(*this);
    setColumnCount(std::max(0, cols));
}

void SpreadGrid::setMaxRows(int rows)
{
    Quiet quiet(*this);
    setRowCount(std::max(0, rows));
}

QString SpreadGrid::ColumnHeading(int col) const
{
    const QTableWidgetItem* item = horizontalHeaderItem(col - 1);
    return item ? item->text() : QString();
}

void SpreadGrid::setColumnHeading(int col, const QString& text)
{
    if (col < 1 || col > columnCount()) return;
    setHorizontalHeaderItem(col - 1, new QTableWidgetItem(text));
}

// Adding 720, half of 1440, rounds to the nearest pixel: 100 twips at 96 dpi give (9600 + 720) /
// 1440 = 7, for an exact 6.67.
int SpreadGrid::PxX(int twips) const { return (twips * logicalDpiX() + 720) / 1440; }
int SpreadGrid::PxY(int twips) const { return (twips * logicalDpiY() + 720) / 1440; }
// A size read back can differ from the one set, because it passes through whole pixels: 100 twips
// become 7 pixels at 96 dpi, and those read as 105 twips.
int SpreadGrid::TwipsX(int px) const { return logicalDpiX() > 0 ? px * 1440 / logicalDpiX() : 0; }
int SpreadGrid::TwipsY(int px) const { return logicalDpiY() > 0 ? px * 1440 / logicalDpiY() : 0; }

int SpreadGrid::ColWidthTwips(int col) const
{
    if (col == 0) return TwipsX(verticalHeader()->width());
    return TwipsX(columnWidth(col - 1));
}

void SpreadGrid::setColWidthTwips(int col, int twips)
{
    Quiet quiet(*this);
    // The row-number column is the vertical header and no column of the table, so its width is set
    // on that widget.
    if (col == 0) {
        verticalHeader()->setFixedWidth(PxX(twips));
        return;
    }
    if (col <= columnCount()) setColumnWidth(col - 1, PxX(twips));
}

int SpreadGrid::RowHeightTwips(int row) const
{
    if (row == 0) return TwipsY(horizontalHeader()->height());
    return TwipsY(rowHeight(row - 1));
}

void SpreadGrid::setRowHeightTwips(int row, int twips)
{
    Quiet quiet(*this);
    // A height that rounds to nothing is raised to one pixel: 5 twips at 96 dpi give (480 + 720) /
    // 1440 = 0, hence 1. Rows outside the data, the heading row included, are left alone.
    if (row >= 1 && row <= rowCount()) setRowHeight(row - 1, std::max(1, PxY(twips)));
}

void SpreadGrid::setAllRowHeightsTwips(int twips)
{
    Quiet quiet(*this);
    const int px = std::max(1, PxY(twips));
    // The default size serves rows that are added later; the loop also reaches existing rows that
    // were given a height of their own.
    verticalHeader()->setDefaultSectionSize(px);
    for (int r = 0; r < rowCount(); ++r) setRowHeight(r, px);
}

int SpreadGrid::RowHeightNeededTwips(int row) const
{
    if (row < 1 || row > rowCount()) return 0;
    // Starts from one line in the grid's font plus 4 pixels, so an empty row gets that height too;
    // a cell with text can only raise it, through a taller font of its own.
    int needed = fontMetrics().height() + 4;
    for (int c = 0; c < columnCount(); ++c) {
        if (const QTableWidgetItem* it = item(row - 1, c); it && !it->text().isEmpty()) {
            const QFont f = it->font();
            needed = std::max(needed, QFontMetrics(f).height() + 4);
        }
    }
    return TwipsY(needed);
}

void SpreadGrid::setUserRowResize(bool on)
{
    verticalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// Gives the cell at a place, or null outside the data and, with create false, where no cell exists
// yet; callers take null as nothing to do. A cell made here gets an empty held text rather than
// none, which lets Typed tell it from a cell the user has just made.
QTableWidgetItem* SpreadGrid::Item(int row, int col, bool create)
{
    if (row < 1 || col < 1 || row > rowCount() || col > columnCount()) return nullptr;
    QTableWidgetItem* it = item(row - 1, col - 1);
    if (!it && create) {
        Quiet quiet(*this);
        it = new Cell;
        it->setData(KindRole, static_cast<int>(CellKind::Plain));
        it->setData(ValueRole, QString());
        setItem(row - 1, col - 1, it);
    }
    return it;
}

// Runs after the editor has written into the item: text() is already the typed text while
// ValueRole still has the previous one. One of the two is kept, stored as the held text and
// displayed again in the cell's kind.
void SpreadGrid::Typed(QTableWidgetItem* item)
{
    const int row = item->row() + 1;
    const int col = item->column() + 1;
    const QVariant held = item->data(ValueRole);
    const QString old = held.isValid() ? held.toString() : QString();
    const QString typed = item->text();
    const CellKind kind = Kind(row, col);
    const int decimals = Decimals(row, col);
    // The setData and setText calls below fire itemChanged again; without the guard Typed would be
    // entered anew for its own changes.
    Quiet quiet(*this);
    // Opening a cell and leaving it unchanged is no edit: "1.2345" comes back, "1.23" is displayed
    // again, TypedCheck is not asked and the as-read mark stays. A cell without a held text skips
    // this, so even an empty text typed there goes through the check.
    if (held.isValid() && typed == old) {
        // the editor gave back the text it was opened on
        item->setText(Shown(kind, decimals, old));
        return;
    }
    const QString why = TypedCheck ? TypedCheck(row, col, typed) : QString();
    const QString kept = why.isEmpty() ? typed : old;
    // A refusal keeps the old text, and therefore its mark as well.
    if (why.isEmpty()) item->setData(AsReadRole, QVariant());
    item->setData(ValueRole, kept);
    item->setText(Shown(kind, decimals, kept));
    if (why.isEmpty()) {
        // Sent after the text is stored, so a slot that calls Text gets the new one.
        emit Changed(row, col);
    } else {
        emit Refused(row, col, typed, why);
    }
}

QString SpreadGrid::Shown(CellKind kind, int decimals, const QString& text) const
{
    // Blank text is returned as it is; read as a number it would be 0, and an empty Number cell
    // would display a zero.
    if (kind != CellKind::Number || text.trimmed().isEmpty()) return text;
    // One zero for each decimal: 2 gives "0.00", and 0 gives "0" without a point.
    const std::string mask = decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
    try {
        return QString::fromStdString(numtext::FormatMask(numtext::Val(text.toStdString()), mask));
    } catch (const KorvelError&) {
        return QString();  // a number too large for the cell
    }
}

QString SpreadGrid::Text(int row, int col) const
{
    if (row < 1 || col < 1 || row > rowCount() || col > columnCount()) return {};
    return HeldText(item(row - 1, col - 1));
}

QString SpreadGrid::ShownText(int row, int col) const
{
    if (row < 1 || col < 1 || row > rowCount() || col > columnCount()) return {};
    const QTableWidgetItem* it = item(row - 1, col - 1);
    return it ? it->text() : QString();
}

void SpreadGrid::setText(int row, int col, const QString& text)
{
    QTableWidgetItem* it = Item(row, col, true);
    if (!it) return;
    Quiet quiet(*this);
    it->setData(AsReadRole, QVariant());
    it->setData(ValueRole, text);
    it->setText(Shown(Kind(row, col), Decimals(row, col), text));
}

// Has to come after setText for the same cell, since setText clears the mark.
void SpreadGrid::MarkAsRead(int row, int col)
{
    QTableWidgetItem* it = Item(row, col, true);
    if (!it) return;
    Quiet quiet(*this);
    it->setData(AsReadRole, true);
}

bool SpreadGrid::IsAsRead(int row, int col) const
{
    if (row < 1 || col < 1 || row > rowCount() || col > columnCount()) return false;
    const QTableWidgetItem* it = item(row - 1, col - 1);
    return it != nullptr && it->data(AsReadRole).toBool();
}

SpreadGrid::CellKind SpreadGrid::Kind(int row, int col) const
{
    if (row < 1 || col < 1 || row > rowCount() || col > columnCount()) return CellKind::Plain;
    const QTableWidgetItem* it = item(row - 1, col - 1);
    // A cell cloned from the prototype has no kind stored; the unset value converts to 0, which is
    // Plain.
    return it ? static_cast<CellKind>(it->data(KindRole).toInt()) : CellKind::Plain;
}

int SpreadGrid::Decimals(int row, int col) const
{
    if (row < 1 || col < 1 || row > rowCount() || col > columnCount()) return 0;
    const QTableWidgetItem* it = item(row - 1, col - 1);
    return it ? it->data(DecimalsRole).toInt() : 0;
}

void SpreadGrid::setCellKind(int row, int col, CellKind kind, int decimals)
{
    QTableWidgetItem* it = Item(row, col, true);
    if (!it) return;
    Quiet quiet(*this);
    it->setData(KindRole, static_cast<int>(kind));
    it->setData(DecimalsRole, std::clamp(decimals, 0, 15));
    switch (kind) {
    case CellKind::Number: it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
    case CellKind::Text: it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter); break;
    case CellKind::Plain: break;
    }
    // Reads the decimals back because the stored number is limited to 0 to 15: asked for 20, the
    // cell displays 15. Starting from the held text, a change to 0 decimals and back to 4 loses no
    // digits.
    it->setText(Shown(kind, Decimals(row, col), HeldText(it)));
}

void SpreadGrid::setActiveCell(int row, int col)
{
    if (row < 1 || col < 1 || row > rowCount() || col > columnCount()) return;
    setCurrentCell(row - 1, col - 1);
}

SpreadGrid::Block SpreadGrid::SelectedBlock() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) return {ActiveCol(), ActiveRow(), ActiveCol(), ActiveRow()};
    const QTableWidgetSelectionRange& r = ranges.first();
    return {r.leftColumn() + 1, r.topRow() + 1, r.rightColumn() + 1, r.bottomRow() + 1};
}

void SpreadGrid::setSelectedBlock(const Block& block)
{
    // std::clamp needs a lower bound no greater than the upper one; max(1, ...) ensures that in a
    // grid without rows or columns, which is left a few lines below.
    const int c1 = std::clamp(block.Col1, 1, std::max(1, columnCount()));
    const int r1 = std::clamp(block.Row1, 1, std::max(1, rowCount()));
    // Bounded below by the first column already clamped, so a reversed block shrinks to one
    // column: columns 5 to 3 become 5 to 5. Rows work the same way.
    const int c2 = std::clamp(block.Col2, c1, std::max(1, columnCount()));
    const int r2 = std::clamp(block.Row2, r1, std::max(1, rowCount()));
    if (rowCount() == 0 || columnCount() == 0) return;
    // NoUpdate moves the current cell without selecting it; the old selection is then cleared
    // before the block is selected, so that nothing of it remains.
    setCurrentCell(r1 - 1, c1 - 1, QItemSelectionModel::NoUpdate);
    clearSelection();
    setRangeSelected(QTableWidgetSelectionRange(r1 - 1, c1 - 1, r2 - 1, c2 - 1), true);
}

// Settles column and row separately: a point left of or above the viewport is tested against the
// headers, other points go through columnAt and rowAt in viewport coordinates.
void SpreadGrid::CellAt(const QPoint& point, int& row, int& col) const
{
    row = -1;
    col = -1;
    const QRect view = viewport()->geometry();
    const QPoint inView = viewport()->mapFrom(this, point);
    if (point.x() < view.left()) {
        if (point.x() >= verticalHeader()->geometry().left()) col = 0;
    } else if (const int c = columnAt(inView.x()); c >= 0) {
        col = c + 1;
    }
    if (point.y() < view.top()) {
        if (point.y() >= horizontalHeader()->geometry().top()) row = 0;
    } else if (const int r = rowAt(inView.y()); r >= 0) {
        row = r + 1;
    }
    // Gives a whole address or none: a point level with a row but right of the last column ends as
    // -1, -1.
    if (row < 0 || col < 0) row = col = -1;
}

int SpreadGrid::DataLastCol() const
{
    int last = 0;
    // Each row is searched from the right, and only beyond the best column so far: once last is 3,
    // a row can raise it only with a text in column 4 or later.
    for (int r = 0; r < rowCount(); ++r)
        for (int c = columnCount() - 1; c >= last; --c)
            if (!HeldText(item(r, c)).isEmpty()) {
                last = c + 1;
                break;
            }
    return last;
}

int SpreadGrid::DataLastRow() const
{
    for (int r = rowCount() - 1; r >= 0; --r)
        for (int c = 0; c < columnCount(); ++c)
            if (!HeldText(item(r, c)).isEmpty()) return r + 1;
    return 0;
}

void SpreadGrid::InsertRows(int row, int count)
{
    if (count <= 0) return;
    Quiet quiet(*this);
    // The row after the last one is allowed and appends: in a grid of 10 rows, 11 inserts at index
    // 10, and so does 50.
    const int at = std::clamp(row, 1, rowCount() + 1) - 1;
    for (int i = 0; i < count; ++i) insertRow(at);
}

void SpreadGrid::DeleteRows(int row1, int row2)
{
    row1 = std::max(row1, 1);
    row2 = std::min(row2, rowCount());
    if (row2 < row1) return;
    Quiet quiet(*this);
    const int rows = rowCount();
    // Goes from the bottom up, so that the rows still to be removed keep their numbers.
    for (int r = row2; r >= row1; --r) removeRow(r - 1);
    // Refills the grid with empty rows at the end, as many as were removed.
    setRowCount(rows);
}

QString SpreadGrid::BlockText(const Block& block) const
{
    QString text;
    for (int r = block.Row1; r <= block.Row2; ++r) {
        if (r > block.Row1) text += QStringLiteral("\r\n");
        for (int c = block.Col1; c <= block.Col2; ++c) {
            if (c > block.Col1) text += QLatin1Char('\t');
            // A place outside the grid reads as empty, but its separator is still written, so the
            // text keeps the block's shape.
            text += Text(r, c);
        }
    }
    return text;
}

void SpreadGrid::CopyBlock(const Block& block) { QApplication::clipboard()->setText(BlockText(block)); }

void SpreadGrid::CutBlock(const Block& block)
{
    CopyBlock(block);
    Quiet quiet(*this);
    for (int r = block.Row1; r <= block.Row2; ++r)
        for (int c = block.Col1; c <= block.Col2; ++c)
            if (QTableWidgetItem* it = Item(r, c, false)) {
                it->setData(AsReadRole, QVariant());
                it->setData(ValueRole, QString());
                it->setText(QString());
            }
}

// Takes the items of the range out of the table, orders them in memory and puts them back. As
// whole items move, held text, kind, alignment and as-read mark go along with them.
void SpreadGrid::SortRows(int row1, int row2, const std::vector<int>& keyColumns)
{
    row1 = std::max(row1, 1);
    row2 = std::min(row2, rowCount());
    if (row2 <= row1) return;
    Quiet quiet(*this);
    struct Row {
        std::vector<double> keys;
        std::vector<QTableWidgetItem*> items;
    };
    std::vector<Row> rows;
    for (int r = row1; r <= row2; ++r) {
        Row row;
        // The keys have to be read before takeItem empties the row; afterwards Text would find
        // nothing and each key would be 0.
        for (int key : keyColumns) row.keys.push_back(NumberOf(Text(r, key)));
        for (int c = 0; c < columnCount(); ++c) row.items.push_back(takeItem(r - 1, c));
        rows.push_back(std::move(row));
    }
    // Vectors compare from the first element on, so a later key counts only when the earlier ones
    // are equal: {1, 9} comes before {2, 0}. The stable sort keeps the order of equal rows.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.keys < b.keys; });
    // Places that had no item hold null and are skipped; takeItem has already left them empty.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        for (int c = 0; c < columnCount(); ++c)
            if (rows[i].items[c]) setItem(row1 - 1 + i, c, rows[i].items[c]);
}

// In a grid of 3 columns the step from column index 2 leads to index 0 of the next row. On the
// last cell of the last row the position stays.
void SpreadGrid::MoveNext()
{
    int row = currentRow();
    int col = currentColumn() + 1;
    if (col >= columnCount()) {
        col = 0;
        ++row;
    }
    if (row >= rowCount()) return;
    setCurrentCell(row, col);
}

void SpreadGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter ends the edit and moves on to the next cell
    const bool next = hint == QAbstractItemDelegate::SubmitModelCache;
    // Qt's delegate commits the text before it closes the editor on Enter, so Typed has run by the
    // time MoveNext leaves the cell. Other hints, such as those of Tab, pass to the base class
    // unchanged.
    QTableWidget::closeEditor(editor, next ? QAbstractItemDelegate::NoHint : hint);
    if (next) MoveNext();
}

void SpreadGrid::keyPressEvent(QKeyEvent* event)
{
    const bool handled = Guarded(this, [&] {
        // Tested ahead of the base class, whose own copy key would put the displayed text of the
        // current cell on the clipboard.
        if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Copy) ||
            event->matches(QKeySequence::Paste)) {
            const int command = event->matches(QKeySequence::Cut) ? 1 : event->matches(QKeySequence::Copy) ? 2 : 3;
            event->accept();
            emit ClipboardKey(command);
            return;
        }
        // Enter during an edit is left to the editor and moves on through closeEditor; acting on
        // it here as well would move twice.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
            event->accept();
            MoveNext();
            return;
        }
        QTableWidget::keyPressEvent(event);
    });
    // When Guarded reports failure the key still counts as used, so it does not travel on to the
    // parent widget.
    if (!handled) event->accept();
}

QModelIndex SpreadGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableWidget::moveCursor(cursorAction, modifiers);
    if (!next.isValid() || cursorAction != MoveEnd || !(modifiers & Qt::ControlModifier)) return next;
    // Only the row is replaced; the column stays the one the base class chose. Without data
    // DataLastRow gives 0, which max lifts to 1, row index 0.
    return model()->index(std::max(DataLastRow(), 1) - 1, next.column());
}

void SpreadGrid::EmitMouse(QMouseEvent* event, const QPoint& gridPoint)
{
    Guarded(this, [&] {
        emit MouseDown(ButtonCode(event->button()), ShiftBits(event->modifiers()), gridPoint.x(), gridPoint.y());
    });
}

void SpreadGrid::mousePressEvent(QMouseEvent* event)
{
    // The event's position is relative to the viewport; mapped to the grid, it fits what CellAt
    // expects.
    const QPoint gridPoint = viewport()->mapTo(this, event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // the right button leaves the active cell and the selection to the window
        event->accept();
        EmitMouse(event, gridPoint);
        return;
    }
    // The base class goes first, so the current cell and the selection have already moved when
    // MouseDown is sent.
    QTableWidget::mousePressEvent(event);
    EmitMouse(event, gridPoint);
}

bool SpreadGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            EmitMouse(mouse, widget->mapTo(this, mouse->position().toPoint()));
            // Ends a right press here, so the heading does not handle it; other buttons go on to
            // the heading after the signal.
            if (mouse->button() == Qt::RightButton) return true;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

}  // namespace korvel::platform
