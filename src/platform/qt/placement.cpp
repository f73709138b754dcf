// Window and control placement on the screen, in a window and in twips.
#include "platform/qt/placement.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::zentil {

namespace {

// The outer rectangle of a widget in global coordinates: the frame of a
// window, the geometry of a child.
QRect OuterGlobal(const QWidget& w)
{
    if (w.isWindow()) {
        return w.frameGeometry();
    }
    // The position of a child counts from its parent, so the parent maps it to global coordinates.
    // There is a parent here, since a widget without one is a window and returned above.
    return {w.parentWidget()->mapToGlobal(w.pos()), w.size()};
}

// Moves a widget so that its outer top-left corner is at a global point.
void MoveOuterTo(QWidget& w, const QPoint& global)
{
    if (w.isWindow()) {
        // For a window move() sets the corner of the frame, the same corner OuterGlobal reports,
        // so a measured place can be set again without a shift.
        w.move(global);
    } else {
        w.move(w.parentWidget()->mapFromGlobal(global));
    }
}

QRect InnerGlobal(const QWidget& window)
{
    const QRect inner = window.contentsRect();
    return {window.mapToGlobal(inner.topLeft()), inner.size()};
}

QRect ScreenArea(const QWidget& form)
{
    const QScreen* screen = form.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void CentreHorizontally(QWidget& w, const QRect& area)
{
    const QRect outer = OuterGlobal(w);
    // Halves the free space: an area 1000 wide from 200 and a widget 400 wide give a left of 500.
    // A widget wider than the area gets a negative offset and overhangs both sides.
    MoveOuterTo(w, {area.left() + (area.width() - outer.width()) / 2, outer.top()});
}

void CentreVertically(QWidget& w, const QRect& area)
{
    const QRect outer = OuterGlobal(w);
    MoveOuterTo(w, {outer.left(), area.top() + (area.height() - outer.height()) / 2});
}

// Far beyond any screen: a stored place larger than this is damaged.
constexpr double kMaxTwips = 1.0e7;

int TwipsToPx(double twips, double dpi) { return static_cast<int>(std::lround(TwipsToPixels(twips, dpi))); }

// Whole twips are fine enough to find the pixel again: at 96 dpi one pixel is 15 twips.
double PxToTwips(int pixels, double dpi) { return std::round(PixelsToTwips(pixels, dpi)); }

}  // namespace

void CenterForm(QWidget& form)
{
    // Taken once before the first move, so both directions use the same screen even if the move
    // carries the form to another.
    const QRect area = ScreenArea(form);
    CentreHorizontally(form, area);
    CentreVertically(form, area);
}

void SetLeftPositionCenterS(QWidget& form) { CentreHorizontally(form, ScreenArea(form)); }

void SetTopPositionCenterS(QWidget& form) { CentreVertically(form, ScreenArea(form)); }

void SetLeftPositionCenterF(QWidget& control, const QWidget& window)
{
    CentreHorizontally(control, InnerGlobal(window));
}

void SetTopPositionCenterF(QWidget& control, const QWidget& window)
{
    CentreVertically(control, InnerGlobal(window));
}

// Both rectangles are global, so the label and the box may have different parents.
void SetTopPositionCenter(QWidget& label, const QWidget& box) { CentreVertically(label, OuterGlobal(box)); }

std::string WindowPlaceText(const QWidget& form)
{
    const double dx = form.logicalDpiX();
    const double dy = form.logicalDpiY();
    const QPoint at = form.pos();
    return numtext::ShortForm(PxToTwips(at.x(), dx)) + "," + numtext::ShortForm(PxToTwips(at.y(), dy)) + "," +
           numtext::ShortForm(PxToTwips(form.width(), dx)) + "," + numtext::ShortForm(PxToTwips(form.height(), dy));
}

// Reads and checks all four values before the form is touched, so a refused text leaves both place
// and size as they were.
bool SetWindowPlace(QWidget& form, std::string_view place)
{
    std::string rest(place);
    double values[4] = {};
    for (double& v : values) {
        if (rest.empty()) {
            return false;
        }
        const std::string field = TrimBlanks(LeftVar(rest));
        if (!numtext::IsCompleteNumber(field)) {
            return false;
        }
        try {
            v = numtext::Val(field);
        } catch (const KorvelError&) {
            return false;  // beyond a double ("1E999")
        }
        // The limit keeps the pixel values within an int. Negative values inside it pass, since a
        // left or top may lie below 0.
        if (std::fabs(v) > kMaxTwips) {
            return false;
        }
    }
    const double dx = form.logicalDpiX();
    const double dy = form.logicalDpiY();
    const int width = TwipsToPx(values[2], dx);
    const int height = TwipsToPx(values[3], dy);
    // Tested after rounding to pixels: a width of 5 twips at 96 dpi is a third of a pixel, becomes
    // 0 and is refused.
    if (width <= 0 || height <= 0) {
        return false;
    }
    form.move(TwipsToPx(values[0], dx), TwipsToPx(values[1], dy));
    form.resize(width, height);
    return true;
}

}  // namespace korvel::zentil
