/*
 * Converts twips to pixels to place Qt controls and size windows, supplies the dialog font and
 * tells whether a text is a complete number.
 */
#include "design/steel/forms/form_support.h"

#include <QFont>
#include <QWidget>
#include <cmath>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

namespace korvel::steel::forms {

QFont DialogFont() {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(9);
    return font;
}

// An inch is 1440 twips, so at 96 dpi 100 twips give 6.67 and round to 7 pixels.
int TwipsToPixels(int twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

void PlaceTwips(QWidget* control, int left, int top, int width, int height) {
    const double dx = control->logicalDpiX();
    const double dy = control->logicalDpiY();
    control->setGeometry(TwipsToPixels(left, dx), TwipsToPixels(top, dy), TwipsToPixels(width, dx),
                         TwipsToPixels(height, dy));
}

void SetClientTwips(QWidget* window, int width, int height) {
    window->setFixedSize(TwipsToPixels(width, window->logicalDpiX()), TwipsToPixels(height, window->logicalDpiY()));
}

bool IsNumberText(const std::string& text) {
    if (!numtext::IsCompleteNumber(zentil::TrimBlanks(text))) return false;
    // A text of complete form still counts as no number when Val raises a KorvelError on it.
    try {
        numtext::Val(text);
        return true;
    } catch (const KorvelError&) {
        return false;
    }
}

}  // namespace korvel::steel::forms
