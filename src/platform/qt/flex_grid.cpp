// FlexGrid: the grid operations and events on top of QTableView.
#include "platform/qt/flex_grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "platform/error.h"
#include "platform/qt/guarded.h"

namespace korvel::platform {

namespace {

int ShiftBits(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= 1;
    if (modifiers & Qt::ControlModifier) bits |= 2;
    if (modifiers & Qt::AltModifier) bits |= 4;
    return bits;
}

// The heading row: its sections of the fixed columns stay at the left, over
// the headings of the columns scrolled beneath them.
class FixedColumnsHeader : public QHeaderView {
public:
    explicit FixedColumnsHeader(FlexGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QHeaderView::paintEvent(event);
        if (offset() == 0 || m_grid->FixedCols() == 0) return;
        QPainter painter(viewport());
        painter.setClipRegion(event->region());
        const int fixedCols = std::min(m_grid->FixedCols(), count());
        for (int c = 0; c < fixedCols; ++c) {
            if (isSectionHidden(c)) continue;
            const QRect rect(sectionPosition(c), 0, sectionSize(c), viewport()->height());
            painter.fillRect(rect, palette().button());
            painter.save();
            paintSection(&painter, rect, c);
            painter.restore();
        }
    }
    // The fixed headings take no resizing from the columns beneath them.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (overFixed(event)) return event->accept();
        QHeaderView::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (overFixed(event)) return event->accept();
        QHeaderView::mouseDoubleClickEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() == Qt::NoButton && overFixed(event)) {
            unsetCursor();
            viewport()->unsetCursor();
            return event->accept();
        }
        QHeaderView::mouseMoveEvent(event);
    }

private:
    bool overFixed(const QMouseEvent* event) const
    {
        return offset() != 0 && event->position().x() < m_grid->FixedWidth();
    }

    FlexGrid* m_grid;
};

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), m_model(new FlexGridModel(this))
{
    setHorizontalHeader(new FixedColumnsHeader(this));

    // Connected before the view's own connections so that the selection
    // model's moves of the current index during a change of shape are not
    // taken for the user's.
    auto beginShape = [this] { m_syncing = true; };
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, beginShape);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, beginShape);
    connect(m_model, &QAbstractItemModel::columnsAboutToBeInserted, this, beginShape);
    connect(m_model, &QAbstractItemModel::columnsAboutToBeRemoved, this, beginShape);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, beginShape);

    setModel(m_model);

    connect(m_model, &QAbstractItemModel::rowsInserted, this, &FlexGrid::afterShapeChange);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &FlexGrid::afterShapeChange);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &FlexGrid::afterShapeChange);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, &FlexGrid::afterShapeChange);
    connect(m_model, &QAbstractItemModel::modelReset, this, &FlexGrid::afterShapeChange);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FlexGrid::onCurrentChanged);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FlexGrid::onSelectionChanged);
    // The grid's events reach the window's handlers inside a boundary of
    // their own as well (a failure is shown under the window's caption).
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Guarded(this, [&] { emit Scroll(); }); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Guarded(this, [&] { emit Scroll(); }); });

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Sideways the cells slide by pixels beneath the fixed columns, so that
    // no scrollable column hides whole behind them.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->hide();
    m_model->setFixedBackColor(palette().color(QPalette::Button));
    updateSizes();
}

void FlexGrid::setRows(int rows)
{
    m_model->setRows(rows);
}

void FlexGrid::setCols(int cols)
{
    m_model->setCols(cols);
}

void FlexGrid::setFixedRows(int count)
{
    count = std::clamp(count, 0, 1);
    const int old = FixedRows();
    m_model->setFixedRows(count);
    if (old > FixedRows()) setRowHidden(0, false);
    hideFixedRows();
    horizontalHeader()->setVisible(FixedRows() > 0);
    if (Rows() > 0 && m_row < FixedRows() && Rows() > FixedRows()) moveCurrent(FixedRows(), m_col);
}

void FlexGrid::setFixedCols(int count)
{
    m_model->setFixedCols(count);
    if (Cols() > FixedCols() && m_col < FixedCols()) moveCurrent(m_row, FixedCols());
}

void FlexGrid::hideFixedRows()
{
    if (FixedRows() > 0 && Rows() > 0) setRowHidden(0, true);
}

void FlexGrid::setFormatString(const QString& format)
{
    const QStringList pieces = format.split(QLatin1Char('|'));
    if (pieces.size() > Cols()) setCols(static_cast<int>(pieces.size()));
    const QFontMetrics metrics(font());
    for (int c = 0; c < pieces.size(); ++c) {
        QString text = pieces[c];
        Qt::Alignment alignment = Qt::AlignLeft;
        if (text.startsWith(QLatin1Char('>'))) {
            alignment = Qt::AlignRight;
            text.remove(0, 1);
        } else if (text.startsWith(QLatin1Char('^'))) {
            alignment = Qt::AlignHCenter;
            text.remove(0, 1);
        } else if (text.startsWith(QLatin1Char('<'))) {
            text.remove(0, 1);
        }
        m_model->setColAlignment(c, alignment | Qt::AlignVCenter);
        if (FixedRows() > 0) m_model->setTextMatrix(0, c, text);
        setColumnWidth(c, metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth());
    }
}

void FlexGrid::moveCurrent(int row, int col)
{
    row = std::clamp(row, 0, std::max(Rows() - 1, 0));
    col = std::clamp(col, 0, std::max(Cols() - 1, 0));
    const bool moved = row != m_row || col != m_col;
    if (moved) emit LeaveCell();
    m_row = row;
    m_col = col;
    m_rowSel = row;
    m_colSel = col;
    applyToView();
    if (moved) {
        emit EnterCell();
        emit RowColChange();
    }
}

void FlexGrid::setRow(int row)
{
    moveCurrent(row, m_col);
}

void FlexGrid::setCol(int col)
{
    moveCurrent(m_row, col);
}

void FlexGrid::setRowSel(int row)
{
    m_rowSel = std::clamp(row, 0, std::max(Rows() - 1, 0));
    applyToView();
}

void FlexGrid::setColSel(int col)
{
    m_colSel = std::clamp(col, 0, std::max(Cols() - 1, 0));
    applyToView();
}

// Makes the view's current index and selection show Row, Col, RowSel, ColSel.
void FlexGrid::applyToView()
{
    if (Rows() == 0 || Cols() == 0) return;
    const bool was = m_syncing;
    m_syncing = true;
    const QModelIndex current = m_model->index(m_row, m_col);
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    const QModelIndex a = m_model->index(std::min(m_row, m_rowSel), std::min(m_col, m_colSel));
    const QModelIndex b = m_model->index(std::max(m_row, m_rowSel), std::max(m_col, m_colSel));
    selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    m_syncing = was;
}

void FlexGrid::onCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (m_syncing || m_inKey || !current.isValid()) return;
    if (current.row() == m_row && current.column() == m_col) return;
    MoveToCell(current);
}

void FlexGrid::MoveToCell(const QModelIndex& current)
{
    Guarded(this, [&] { emit LeaveCell(); });
    m_row = current.row();
    m_col = current.column();
    onSelectionChanged();
    Guarded(this, [&] {
        emit EnterCell();
        emit RowColChange();
    });
}

void FlexGrid::onSelectionChanged()
{
    if (m_syncing || m_inKey) return;
    m_rowSel = m_row;
    m_colSel = m_col;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (range.top() <= m_row && m_row <= range.bottom() && range.left() <= m_col && m_col <= range.right()) {
            m_rowSel = range.top() == m_row ? range.bottom() : range.top();
            m_colSel = range.left() == m_col ? range.right() : range.left();
            break;
        }
    }
}

void FlexGrid::afterShapeChange()
{
    m_syncing = false;
    hideFixedRows();
    horizontalHeader()->setVisible(FixedRows() > 0);
    m_row = std::clamp(m_row, 0, std::max(Rows() - 1, 0));
    m_col = std::clamp(m_col, 0, std::max(Cols() - 1, 0));
    m_rowSel = std::clamp(m_rowSel, 0, std::max(Rows() - 1, 0));
    m_colSel = std::clamp(m_colSel, 0, std::max(Cols() - 1, 0));
    if (m_model->Redraw()) applyToView();
}

int FlexGrid::TopRow() const
{
    const int row = rowAt(0);
    return row < 0 ? FixedRows() : row;
}

bool FlexGrid::setTopRow(int row)
{
    if (row < FixedRows() || row >= Rows()) return false;
    const int col = std::max(LeftCol(), FixedCols());
    scrollTo(m_model->index(row, std::min(col, Cols() - 1)), QAbstractItemView::PositionAtTop);
    return TopRow() == row;
}

int FlexGrid::LeftCol() const
{
    // The first scrollable column whose left edge is in view, right of the
    // fixed columns.
    const int fixedWidth = FixedWidth();
    for (int c = FixedCols(); c < Cols(); ++c) {
        if (isColumnHidden(c)) continue;
        if (columnViewportPosition(c) >= fixedWidth) return c;
    }
    return FixedCols();
}

bool FlexGrid::setLeftCol(int col)
{
    if (col < FixedCols() || col >= Cols()) return false;
    // Sideways the grid scrolls by pixels: the column goes next to the fixed ones.
    horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(col) - FixedWidth());
    return LeftCol() == col;
}

bool FlexGrid::RowIsVisible(int row) const
{
    if (row < 0 || row >= Rows()) return false;
    if (row < FixedRows()) return true;
    if (isRowHidden(row)) return false;
    const int top = rowViewportPosition(row);
    return top >= 0 && top + rowHeight(row) <= viewport()->height();
}

bool FlexGrid::ColIsVisible(int col) const
{
    if (col < 0 || col >= Cols() || isColumnHidden(col)) return false;
    const int left = columnViewportPosition(col);
    return left >= (col < FixedCols() ? 0 : FixedWidth()) && left + columnWidth(col) <= viewport()->width();
}

int FlexGrid::FixedWidth() const
{
    int width = 0;
    for (int c = 0; c < std::min(FixedCols(), Cols()); ++c)
        if (!isColumnHidden(c)) width += columnWidth(c);
    return width;
}

int FlexGrid::columnViewportPosition(int col) const
{
    if (col >= 0 && col < FixedCols() && col < Cols() && !isColumnHidden(col))
        return horizontalHeader()->sectionPosition(col);
    return QTableView::columnViewportPosition(col);
}

int FlexGrid::columnAt(int x) const
{
    if (x >= 0 && x < FixedWidth()) {
        for (int c = 0; c < std::min(FixedCols(), Cols()); ++c) {
            if (isColumnHidden(c)) continue;
            const int left = horizontalHeader()->sectionPosition(c);
            if (x >= left && x < left + columnWidth(c)) return c;
        }
    }
    return QTableView::columnAt(x);
}

QModelIndex FlexGrid::indexAt(const QPoint& point) const
{
    const int row = rowAt(point.y());
    const int col = columnAt(point.x());
    if (row < 0 || col < 0) return {};
    return m_model->index(row, col);
}

QRect FlexGrid::visualRect(const QModelIndex& index) const
{
    QRect rect = QTableView::visualRect(index);
    if (rect.isValid() && index.column() < FixedCols()) rect.moveLeft(columnViewportPosition(index.column()));
    return rect;
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || FixedCols() == 0 || Cols() <= FixedCols()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // A fixed column is always in view: only the row may need scrolling.
    const bool fixed = index.column() < FixedCols();
    const int col = fixed ? LeftCol() : index.column();
    QTableView::scrollTo(fixed ? m_model->index(index.row(), col) : index, hint);
    // The view's own scrolling takes a column beneath the fixed ones for seen.
    QScrollBar* bar = horizontalScrollBar();
    const int fixedWidth = FixedWidth();
    const int left = QTableView::columnViewportPosition(col);
    const int right = left + columnWidth(col);
    if (left < fixedWidth) bar->setValue(bar->value() - (fixedWidth - left));
    else if (right > viewport()->width()) bar->setValue(bar->value() + std::min(right - viewport()->width(), left - fixedWidth));
    // A column left half beneath the fixed ones slides out of sight whole, so
    // that the columns in view start at the fixed columns' edge.
    const int under = QTableView::columnAt(fixedWidth);
    if (under >= FixedCols() && under < col) {
        const int underLeft = QTableView::columnViewportPosition(under);
        if (underLeft < fixedWidth) bar->setValue(bar->value() + underLeft + columnWidth(under) - fixedWidth);
    }
}

int FlexGrid::ColPos(int col) const
{
    return viewport()->geometry().x() + columnViewportPosition(col);
}

int FlexGrid::ColWidth(int col) const
{
    return columnWidth(col);
}

void FlexGrid::setColWidth(int col, int width)
{
    setColumnWidth(col, std::max(width, 0));
}

int FlexGrid::RowPos(int row) const
{
    if (row < FixedRows()) return horizontalHeader()->geometry().y();
    return viewport()->geometry().y() + rowViewportPosition(row);
}

int FlexGrid::RowHeight(int row) const
{
    if (row < FixedRows()) return horizontalHeader()->height();
    return rowHeight(row);
}

void FlexGrid::AddItem(int row)
{
    m_model->AddItem(row);
}

void FlexGrid::RemoveItem(int row)
{
    m_model->RemoveItem(row);
}

void FlexGrid::setScrollBars(int setting)
{
    if (setting < ScrollBarsNone || setting > ScrollBarsBoth)
        throw KorvelError("プロパティの値が不正です。", 380);
    m_scrollBars = setting;
    setHorizontalScrollBarPolicy((setting & ScrollBarsHorizontal) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((setting & ScrollBarsVertical) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void FlexGrid::setRedraw(bool on)
{
    if (on == Redraw()) return;
    if (!on) {
        setUpdatesEnabled(false);
        m_model->setRedraw(false);
        return;
    }
    m_model->setRedraw(true);
    afterShapeChange();
    setUpdatesEnabled(true);
    viewport()->update();
}

void FlexGrid::updateSizes()
{
    const QFontMetrics metrics(font());
    const int height = metrics.height() + 6;
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setMinimumSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

void FlexGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateSizes();
    if (event->type() == QEvent::PaletteChange) m_model->setFixedBackColor(palette().color(QPalette::Button));
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    int ascii = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: ascii = 13; break;
    case Qt::Key_Backspace: ascii = 8; break;
    case Qt::Key_Escape: ascii = 27; break;
    default: {
        const QString text = event->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier))
            ascii = text.at(0).unicode();
    }
    }
    if (ascii != 0) {
        Guarded(this, [&] { emit KeyPress(ascii); });
        event->accept();
        return;
    }
    // Copying is the forms' block command, not the view's single-cell copy.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        return;
    }
    // The view moves the current cell first and sets its selection after:
    // the move is announced once both are done, so that a handler of the
    // events that changes the selection keeps it.
    m_inKey = true;
    QTableView::keyPressEvent(event);
    m_inKey = false;
    const QModelIndex current = currentIndex();
    if (m_syncing || !current.isValid() || (current.row() == m_row && current.column() == m_col)) {
        onSelectionChanged();
        return;
    }
    MoveToCell(current);
}

void FlexGrid::keyboardSearch(const QString&) {}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The view moved its pixels sideways, fixed columns included: paint anew.
    if (dx != 0 && FixedCols() > 0) {
        viewport()->update();
        horizontalHeader()->viewport()->update();
    }
}

void FlexGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // Unscrolled, the view has painted the fixed columns in their place.
    if (FixedCols() > 0 && horizontalOffset() != 0 && Rows() > 0) paintFixedColumns(event->region());
}

// Paints the fixed columns at the left over the cells scrolled beneath them,
// as the view paints a cell: its background, text and alignment, the focus of
// the current cell, the grid lines.
void FlexGrid::paintFixedColumns(const QRegion& region)
{
    const int fixedWidth = FixedWidth();
    if (fixedWidth <= 0) return;
    QPainter painter(viewport());
    painter.setClipRegion(region & QRegion(0, 0, fixedWidth, viewport()->height()));
    painter.fillRect(QRect(0, 0, fixedWidth, viewport()->height()), viewport()->palette().brush(viewport()->backgroundRole()));

    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const int gridSize = showGrid() ? 1 : 0;
    const QColor gridColour =
        QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &base, this)));
    const int fixedCols = std::min(FixedCols(), Cols());
    int top = rowAt(0);
    int bottom = rowAt(viewport()->height() - 1);
    if (top < 0) top = 0;
    if (bottom < 0) bottom = Rows() - 1;
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus() || viewport()->hasFocus();
    int lastBottom = -1;
    for (int r = top; r <= bottom; ++r) {
        if (isRowHidden(r)) continue;
        const int y = QTableView::rowViewportPosition(r);
        const int h = rowHeight(r) - gridSize;
        for (int c = 0; c < fixedCols; ++c) {
            if (isColumnHidden(c)) continue;
            const QModelIndex index = m_model->index(r, c);
            QStyleOptionViewItem option = base;
            option.rect = QRect(horizontalHeader()->sectionPosition(c), y, columnWidth(c) - gridSize, h);
            if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
            if (focused && index == current) option.state |= QStyle::State_HasFocus;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
        if (gridSize > 0) {
            painter.setPen(QPen(gridColour, 1, gridStyle()));
            painter.drawLine(0, y + h, fixedWidth - 1, y + h);
        }
        lastBottom = y + h;
    }
    if (gridSize > 0 && lastBottom >= 0) {
        painter.setPen(QPen(gridColour, 1, gridStyle()));
        for (int c = 0; c < fixedCols; ++c) {
            if (isColumnHidden(c)) continue;
            const int x = horizontalHeader()->sectionPosition(c) + columnWidth(c) - gridSize;
            painter.drawLine(x, 0, x, lastBottom);
        }
    }
}

int FlexGrid::LastFilledRow() const
{
    const int first = std::min(FixedRows(), Rows() - 1);
    for (int r = Rows() - 1; r > first; --r) {
        for (int c = FixedCols(); c < Cols(); ++c) {
            const QString text = TextMatrix(r, c);
            if (std::any_of(text.begin(), text.end(), [](QChar ch) { return ch != u' '; })) return r;
        }
    }
    return first;
}

QModelIndex FlexGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if (next.isValid() && cursorAction == MoveEnd && (modifiers & Qt::ControlModifier))
        next = m_model->index(LastFilledRow(), next.column());
    if (!next.isValid() || !isFixed(next.row(), next.column())) return next;
    // The keyboard never enters the fixed cells.
    const int row = std::max(next.row(), std::min(FixedRows(), Rows() - 1));
    const int col = std::max(next.column(), std::min(FixedCols(), Cols() - 1));
    return m_model->index(row, col);
}

namespace {

int ButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

}  // namespace

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const int button = ButtonCode(event->button());
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // A right click or a click on a fixed cell keeps the current cell.
    if (button == 2 || (index.isValid() && isFixed(index.row(), index.column()))) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        Guarded(this, [&] { emit MouseDown(button, ShiftBits(event->modifiers()), at.x(), at.y()); });
        return;
    }
    Guarded(this, [&] { emit MouseDown(button, ShiftBits(event->modifiers()), at.x(), at.y()); });
    QTableView::mousePressEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    Guarded(this, [&] { emit MouseUp(ButtonCode(event->button()), ShiftBits(event->modifiers()), at.x(), at.y()); });
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    Guarded(this, [&] { emit DblClick(); });
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    Guarded(this, [&] { emit GotFocus(); });
}

}  // namespace korvel::platform
