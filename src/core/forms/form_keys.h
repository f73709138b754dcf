// Key and clipboard routines shared by the input forms: the block copy and
// paste of the grids (GridEditCommand), arrow keys at the edge of a text box
// (CaretAtEdge), Shift+Esc (HandleShiftEscKey), the numeric comparison of cell
// values (MinByVal, MaxByVal), and the key codes and shift bits the forms use.
#pragma once

#include <QVariant>

#include <cstdint>

#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace korvel::platform {
class FlexGrid;
}

namespace korvel::core {

// Key codes of the keyboard as the forms name them.
namespace keys {
inline constexpr std::int16_t Backspace = 8;
inline constexpr std::int16_t Tab = 9;
inline constexpr std::int16_t Return = 13;
inline constexpr std::int16_t Escape = 27;
inline constexpr std::int16_t Left = 37;
inline constexpr std::int16_t Up = 38;
inline constexpr std::int16_t Right = 39;
inline constexpr std::int16_t Down = 40;
inline constexpr std::int16_t Delete = 46;
inline constexpr std::int16_t C = 67;
inline constexpr std::int16_t V = 86;
inline constexpr std::int16_t X = 88;
}  // namespace keys

// Shift-state bits.
inline constexpr std::int16_t ShiftBit = 1;
inline constexpr std::int16_t CtrlBit = 2;
inline constexpr std::int16_t AltBit = 4;

// The key code of a key event (letters and digits as their upper-case
// character code, the named keys as above, F1 = 112 ...); 0 for a key
// without a code.
std::int16_t KeyCodeOf(const QKeyEvent& event);
// The shift-state bits of a key event.
std::int16_t ShiftStateOf(const QKeyEvent& event);

// Ctrl+C, Ctrl+X, Ctrl+V on a grid (a FlexGrid) or a text box (a QLineEdit);
// any other key or control is left alone. When it acts, keyCode and shift
// become 0.
// - Text box: C and X put the selected text on the clipboard (X cuts
//   nothing); V replaces the selected text by the clipboard text.
// - Grid: C and X put the selected block on the clipboard, cells joined by a
//   tab and rows by a carriage return, nothing after the last row (X clears
//   nothing). V writes the clipboard text into the cells from the current
//   cell on: a tab goes to the next column, a row end (CR, LF or CR LF) to
//   the next row and back to the starting column; pieces outside the grid
//   are dropped; the paste ends when the rest holds only blanks.
void GridEditCommand(QWidget* control, std::int16_t& keyCode, std::int16_t& shift);

// The direction an arrow key leaves a text box in: 1 Left with the caret at
// the start, 2 Right with the caret at the end, 3 Up, 4 Down; 0 with a
// modifier held, for any other key, or when the control is not a text box.
std::int16_t CaretAtEdge(QWidget* control, std::int16_t keyCode, std::int16_t shift);

// The text a text box holds once it has taken a typed character (or, for
// Backspace, 8, once it has taken that key): the selection, when there is one,
// gives way to the character (Backspace removes the selection); otherwise
// the character goes in at the caret (Backspace removes the one before it).
// The cell editors keep their edit line equal to the box with it.
QString TextAfterKey(const QLineEdit& box, int keyAscii);

// The data cell that Enter and Tab go on to from (row, col): the next column,
// after the last one column 1 of the next row (the last row stays). Back (for
// Shift+Tab) the previous column, before column 1 the last column of the
// row above (row 1 stays).
struct GridCell {
    int row = 0;
    int col = 0;
};
GridCell NextCellInReadingOrder(const platform::FlexGrid& grid, int row, int col, bool back);

// Shift+Esc: clears keyCode and shift, lets pending window events run and
// gives the focus back to the form. Any other key is left alone.
void HandleShiftEscKey(QWidget* form, std::int16_t& keyCode, std::int16_t& shift);

// The value (unchanged) whose text reads as the smaller (larger) number;
// the first one when both read the same. A number beyond a double counts as
// an infinity of its sign; nothing raises.
QVariant MinByVal(const QVariant& a, const QVariant& b);
QVariant MaxByVal(const QVariant& a, const QVariant& b);

}  // namespace korvel::core
