#include "ui/design/rc/rc_form_support.h"

#include <QRect>
#include <QWidget>

#include <cmath>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/ui_port.h"

namespace korvel::design::rc::forms {

namespace {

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

std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string AlignRight8(const std::string& text)
{
    const std::string trimmed = TrimBlanks(text);
    // Characters, not bytes: a full-width character counts as one.
    const auto length = QString::fromStdString(trimmed).size();
    if (length >= 8) return trimmed;
    return std::string(static_cast<std::size_t>(8 - length), ' ') + trimmed;
}

std::string ShortestText(double value) { return numtext::ShortForm(value); }

void ShowWriteFailure(const QWidget* window, const std::filesystem::path& file)
{
    ui::MsgBox("ファイルを保存できませんでした\n" + file.string(), ui::Buttons::Ok,
               window ? window->windowTitle().toStdString() : std::string(), ui::Icon::Critical);
}

}  // namespace korvel::design::rc::forms
