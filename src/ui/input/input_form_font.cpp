// Font, twips and typed characters of the input forms.
#include "ui/input/input_form_font.h"

#include <QKeyEvent>
#include <QWidget>

#include <cmath>

#include "core/forms/form_keys.h"
#include "platform/utility.h"

namespace korvel::ui {

QFont InputFormFont()
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPointSize(9);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

Twips::Twips(const QWidget& widget) : m_dpiX(widget.logicalDpiX()), m_dpiY(widget.logicalDpiY()) {}

int Twips::X(double twips) const
{
    return static_cast<int>(std::lround(TwipsToPixels(twips, m_dpiX)));
}

int Twips::Y(double twips) const
{
    return static_cast<int>(std::lround(TwipsToPixels(twips, m_dpiY)));
}

double Twips::PerPixelX() const
{
    return PixelsToTwips(1.0, m_dpiX);
}

double Twips::PerPixelY() const
{
    return PixelsToTwips(1.0, m_dpiY);
}

int TypedCharacter(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
    const QString text = event.text();
    if (text.isEmpty() || !text.at(0).isPrint()) return 0;
    return text.at(0).unicode();
}

bool FormKeyPress(const QKeyEvent& event, const std::function<void(std::int16_t& keyCode, std::int16_t& shift)>& keyDown,
                  const std::function<void(int& keyAscii)>& keyPress)
{
    std::int16_t keyCode = core::KeyCodeOf(event);
    std::int16_t shift = core::ShiftStateOf(event);
    if (keyCode != 0) {
        keyDown(keyCode, shift);
        if (keyCode == 0) return true;
    }
    if (!keyPress) return false;
    int ascii = TypedCharacter(event);
    if (ascii == 0) return false;
    keyPress(ascii);
    return ascii == 0;
}

}  // namespace korvel::ui
