// Key and clipboard routines shared by the input forms.
#include "core/forms/form_keys.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <limits>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/flex_grid.h"
#include "platform/zentil.h"

namespace korvel::core {

using platform::FlexGrid;

std::int16_t KeyCodeOf(const QKeyEvent& event)
{
    const int key = event.key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<std::int16_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<std::int16_t>(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return keys::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return keys::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return keys::Return;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return keys::Escape;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return keys::Left;
    case Qt::Key_Up: return keys::Up;
    case Qt::Key_Right: return keys::Right;
    case Qt::Key_Down: return keys::Down;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return keys::Delete;
    default: return 0;
    }
}

std::int16_t ShiftStateOf(const QKeyEvent& event)
{
    std::int16_t bits = 0;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & Qt::ShiftModifier) bits |= ShiftBit;
    if (modifiers & Qt::ControlModifier) bits |= CtrlBit;
    if (modifiers & Qt::AltModifier) bits |= AltBit;
    return bits;
}

namespace {

double NumberOf(const QVariant& value)
{
    const std::string text = value.toString().toStdString();
    try {
        return numtext::Val(text);
    } catch (const KorvelError&) {
        // A number beyond a double ("1E999") compares as an infinity of its sign.
        const std::string trimmed = zentil::TrimBlanks(text);
        const double infinity = std::numeric_limits<double>::infinity();
        return !trimmed.empty() && trimmed.front() == '-' ? -infinity : infinity;
    }
}

void PutOnClipboard(const QString& text)
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

QString CopyBlock(const FlexGrid& grid)
{
    const int top = MinByVal(grid.Row(), grid.RowSel()).toInt();
    const int bottom = MaxByVal(grid.Row(), grid.RowSel()).toInt();
    const int left = MinByVal(grid.Col(), grid.ColSel()).toInt();
    const int right = MaxByVal(grid.Col(), grid.ColSel()).toInt();
    QString text;
    for (int r = top; r <= bottom; ++r) {
        if (r > top) text += QLatin1Char('\r');
        for (int c = left; c <= right; ++c) {
            if (c > left) text += QLatin1Char('\t');
            text += grid.TextMatrix(r, c);
        }
    }
    return text;
}

void PasteBlock(FlexGrid& grid, QString text)
{
    // Every row end becomes a lone carriage return: CR LF, CR and LF all end
    // a row.
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    // The rest of the text holds only blanks once the position passes the
    // last character that is not a blank.
    qsizetype lastFilled = text.size() - 1;
    while (lastFilled >= 0 && text.at(lastFilled) == QLatin1Char(' ')) --lastFilled;

    const bool redraw = grid.Redraw();
    grid.setRedraw(false);
    int r = grid.Row();
    int c = grid.Col();
    const int startCol = c;
    auto put = [&](const QString& piece) {
        if (r <= grid.Rows() - 1 && c <= grid.Cols() - 1) grid.setTextMatrix(r, c, piece);
    };
    qsizetype pos = 0;
    while (pos <= lastFilled) {
        const qsizetype tab = text.indexOf(QLatin1Char('\t'), pos);
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), pos);
        if (cr >= 0 && (tab < 0 || cr < tab)) {
            put(text.mid(pos, cr - pos));
            pos = cr + 1;
            ++r;
            c = startCol;
        } else if (tab >= 0) {
            put(text.mid(pos, tab - pos));
            pos = tab + 1;
            ++c;
        } else {
            put(text.mid(pos));
            break;
        }
    }
    grid.setRedraw(redraw);
}

}  // namespace

void GridEditCommand(QWidget* control, std::int16_t& keyCode, std::int16_t& shift)
{
    if (!(shift & CtrlBit)) return;
    if (keyCode != keys::C && keyCode != keys::X && keyCode != keys::V) return;
    if (auto* grid = qobject_cast<FlexGrid*>(control)) {
        if (keyCode == keys::V) PasteBlock(*grid, QApplication::clipboard()->text());
        else PutOnClipboard(CopyBlock(*grid));
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        if (keyCode == keys::V) box->insert(QApplication::clipboard()->text());
        else PutOnClipboard(box->selectedText());
    } else {
        return;
    }
    keyCode = 0;
    shift = 0;
}

std::int16_t CaretAtEdge(QWidget* control, std::int16_t keyCode, std::int16_t shift)
{
    if (shift != 0) return 0;
    auto* box = qobject_cast<QLineEdit*>(control);
    if (box == nullptr) return 0;
    const int selStart = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    switch (keyCode) {
    case keys::Left: return selStart == 0 ? 1 : 0;
    case keys::Right: return selStart == box->text().size() ? 2 : 0;
    case keys::Up: return 3;
    case keys::Down: return 4;
    default: return 0;
    }
}

QString TextAfterKey(const QLineEdit& box, int keyAscii)
{
    QString text = box.text();
    if (box.hasSelectedText()) {
        const auto start = static_cast<qsizetype>(box.selectionStart());
        const auto length = static_cast<qsizetype>(box.selectedText().size());
        text.remove(start, length);
        if (keyAscii != keys::Backspace) text.insert(start, QChar(keyAscii));
        return text;
    }
    const auto caret = std::clamp(static_cast<qsizetype>(box.cursorPosition()), qsizetype{0}, text.size());
    if (keyAscii == keys::Backspace) {
        if (caret > 0) text.remove(caret - 1, 1);
        return text;
    }
    text.insert(caret, QChar(keyAscii));
    return text;
}

GridCell NextCellInReadingOrder(const FlexGrid& grid, int row, int col, bool back)
{
    const int lastRow = grid.Rows() - 1;
    const int lastCol = grid.Cols() - 1;
    if (!back) {
        if (col >= lastCol) return {std::min(row + 1, lastRow), 1};
        return {row, col + 1};
    }
    if (col <= 1) return {std::max(row - 1, 1), lastCol};
    return {row, col - 1};
}

void HandleShiftEscKey(QWidget* form, std::int16_t& keyCode, std::int16_t& shift)
{
    if (keyCode != keys::Escape || !(shift & ShiftBit)) return;
    keyCode = 0;
    shift = 0;
    QApplication::processEvents();
    if (form == nullptr) return;
    form->activateWindow();
    if (QWidget* focus = form->focusWidget()) focus->setFocus(Qt::OtherFocusReason);
    else form->setFocus(Qt::OtherFocusReason);
}

QVariant MinByVal(const QVariant& a, const QVariant& b)
{
    return NumberOf(a) <= NumberOf(b) ? a : b;
}

QVariant MaxByVal(const QVariant& a, const QVariant& b)
{
    return NumberOf(a) >= NumberOf(b) ? a : b;
}

}  // namespace korvel::core
