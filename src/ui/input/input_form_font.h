// Small helpers of the input forms: their font, twips as screen pixels, the
// character a key event types and the two steps a key press is taken in.
#pragma once

#include <QFont>

#include <cstdint>
#include <functional>

class QKeyEvent;
class QWidget;

namespace korvel::ui {

// "ＭＳ ゴシック" 9 points, as installed: the Gothic face IPAGothic.
QFont InputFormFont();

// Twips as pixels of a widget's screen (its logical DPI across for X,
// down for Y).
class Twips {
public:
    explicit Twips(const QWidget& widget);
    int X(double twips) const;
    int Y(double twips) const;
    // One pixel, in twips.
    double PerPixelX() const;
    double PerPixelY() const;

private:
    double m_dpiX;
    double m_dpiY;
};

// The character a key press types, as the forms' key-press handlers see it:
// Enter 13, Backspace 8, Esc 27, a printable character's code; 0 for a key
// that types nothing (arrows, function keys, Ctrl or Alt combinations).
int TypedCharacter(const QKeyEvent& event);

// A key press as the forms take it: keyDown sees its key code and shift bits
// (core::KeyCodeOf, core::ShiftStateOf) and uses the key up by setting the
// code to 0; a key it leaves that types a character goes on to keyPress,
// when there is one, which swallows the character by setting it to 0. True
// when the key is used up.
bool FormKeyPress(const QKeyEvent& event, const std::function<void(std::int16_t& keyCode, std::int16_t& shift)>& keyDown,
                  const std::function<void(int& keyAscii)>& keyPress);

}  // namespace korvel::ui
