/*
 * Gives the RC condition dialogs their shared sizing, fonts, number texts and box behaviour. Sizes
 * come in twips and become pixels at the widget's own logical resolution. A dialog hands its
 * boxes' events to ConditionBoxEvent, which strips and selects the text on entry and pads it
 * through AlignRight8 on leaving, so a text read from a box may start with blanks. The helpers
 * keep no state between calls.
 */
#include "ui/design/rc/rc_form_support.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <cmath>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/focus.h"
#include "platform/qt/guarded.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace korvel::design::rc::forms {

namespace {

// An inch is 1440 twips: at 96 dpi 1440 gives 96 pixels and 100 gives 6.67, rounded to 7.
int Px(int twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

}  // namespace

void PlaceTwips(QWidget* control, int left, int top, int width, int height)
{
    const double dx = control->logicalDpiX();
    const double dy = control->logicalDpiY();
    control->setGeometry(Px(left, dx), Px(top, dy), Px(width, dx), Px(height, dy));
}

void SetClientTwips(QWidget* window, int width, int height)
{
    window->setFixedSize(Px(width, window->logicalDpiX()), Px(height, window->logicalDpiY()));
}

QFont GothicFont(double points)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPointSizeF(points);
    return font;
}

QFont PGothicFont(double points)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(points);
    return font;
}

double TypedNumber(const std::string& text)
{
    try {
        return numtext::Val(text);
    } catch (const KorvelError&) {
        return 0;
    }
}

std::string AlignRight8(const std::string& text)
{
    const std::string trimmed = zentil::TrimBlanks(text);
    // Characters, not bytes: a full-width character counts as one.
    const auto length = QString::fromStdString(trimmed).size();
    // "12.5" has four characters and gets four blanks in front; the early return also keeps the
    // subtraction below from going negative.
    if (length >= 8) return trimmed;
    return std::string(static_cast<std::size_t>(8 - length), ' ') + trimmed;
}

std::string ShortestText(double value) { return numtext::ShortForm(value); }

bool ConditionBoxEvent(QWidget& dialog, QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* box = qobject_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (widget && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Guarded(&dialog, [&] { FocusNextControl(dialog); });
            // Using the key up here keeps Enter from reaching the dialog, where it would press a
            // default button.
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (box) {
            Guarded(&dialog, [&] {
                box->setText(QString::fromStdString(zentil::TrimBlanks(box->text().toStdString())));
                box->selectAll();
            });
            // After a click has placed the cursor.
            QTimer::singleShot(0, box, [box] {
                // The timer runs after the current event, when the focus may already have moved to
                // another control.
                if (box->hasFocus()) box->selectAll();
            });
        }
        break;
    case QEvent::FocusOut:
        if (box) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A switch to another window or an opened pop-up is no real leaving, so the text being
            // typed stays unpadded.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                Guarded(&dialog, [&] { box->setText(QString::fromStdString(AlignRight8(box->text().toStdString()))); });
        }
        break;
    default: break;
    }
    return false;
}

void ShowWriteFailure(const QWidget* window, const std::filesystem::path& file)
{
    ui::MsgBox("ファイルを保存できませんでした\n" + file.string(), ui::Buttons::Ok,
               window ? window->windowTitle().toStdString() : std::string(), ui::Icon::Critical);
}

}  // namespace korvel::design::rc::forms
