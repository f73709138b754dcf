// Input-form placement.
#include "core/forms/form_placement.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "core/settings.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/placement.h"
#include "platform/zentil.h"

namespace korvel::core {

QWidget& FormFrame(QWidget& form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget())) return *sub;
    return form;
}

namespace {

// The inner area a form must stay inside, in the coordinates of its frame.
QSize InnerSize(QWidget& frame, QWidget* owner)
{
    if (owner != nullptr) {
        if (auto* main = qobject_cast<QMainWindow*>(owner)) {
            if (auto* area = qobject_cast<QMdiArea*>(main->centralWidget())) return area->viewport()->size();
        }
        if (auto* area = qobject_cast<QMdiArea*>(owner)) return area->viewport()->size();
        return owner->contentsRect().size();
    }
    const QScreen* screen = frame.screen() != nullptr ? frame.screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().size() : QSize(0, 0);
}

// The rectangle moved just so far that it lies inside the area (its top
// left corner first, when it is larger).
QRect InsideArea(QRect r, const QSize& area)
{
    r.moveLeft(std::max(std::min(r.left(), area.width() - r.width()), 0));
    r.moveTop(std::max(std::min(r.top(), area.height() - r.height()), 0));
    return r;
}

long long CoveredArea(const QRect& r, const QRect& keep)
{
    const QRect both = r.intersected(keep);
    return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

}  // namespace

QRect PlaceClearOf(const QRect& form, const QRect& keep, const QSize& area, int minHeight)
{
    if (!form.intersects(keep)) return form;
    const int w = form.width(), h = form.height();
    const std::vector<QRect> beside = {
        InsideArea(QRect(keep.right() + 1, form.top(), w, h), area),
        InsideArea(QRect(form.left(), keep.bottom() + 1, w, h), area),
        InsideArea(QRect(keep.left() - w, form.top(), w, h), area),
        InsideArea(QRect(form.left(), keep.top() - h, w, h), area),
    };
    for (const QRect& r : beside)
        if (!r.intersects(keep)) return r;
    // Lower, in the room below or above.
    const int below = area.height() - (keep.bottom() + 1);
    if (below >= minHeight && below > 0)
        return InsideArea(QRect(form.left(), keep.bottom() + 1, w, std::min(h, below)), area);
    if (keep.top() >= minHeight && keep.top() > 0)
        return InsideArea(QRect(form.left(), 0, w, std::min(h, keep.top())), area);
    QRect best = InsideArea(form, area);
    for (const QRect& r : beside)
        if (CoveredArea(r, keep) < CoveredArea(best, keep)) best = r;
    return best;
}

void RestoreFormPlacement(QWidget& form, const std::string& section, std::optional<bool> noCentre, QWidget* owner)
{
    QWidget& frame = FormFrame(form);
    const std::string stored = GetSettingIni("Main", section, form.objectName().toStdString(), "");
    if (!stored.empty()) {
        std::string rest = stored;
        // A state that is no number (or none a double holds) is the normal one.
        int state = 0;
        try {
            state = numtext::TryRoundInt16(numtext::Val(zentil::LeftVar(rest))).value_or(0);
        } catch (const KorvelError&) {
        }
        if (state == 1) state = 0;
        // The state first, then the place it is shown at (or, maximised, the
        // place it returns to): a work-area window made normal again takes a
        // size of its own, and one that is normal already is left as it is.
        const Qt::WindowStates wanted = state == 2 ? Qt::WindowMaximized : Qt::WindowNoState;
        if (wanted == Qt::WindowNoState && frame.windowState() != wanted) frame.setWindowState(wanted);
        if (stored.size() > 2) zentil::SetWindowPlace(frame, std::string_view(stored).substr(2));
        if (wanted == Qt::WindowMaximized && frame.windowState() != wanted) frame.setWindowState(wanted);
    } else if (!noCentre.has_value()) {
        if (owner != nullptr) {
            zentil::SetLeftPositionCenterF(frame, *owner);
            zentil::SetTopPositionCenterF(frame, *owner);
        } else {
            zentil::CenterForm(frame);
        }
    }
    const QSize inner = InnerSize(frame, owner);
    // A form larger than the area is made to fit it, so that its buttons
    // (閉じる) stay in sight; a maximised one fills the area already.
    if (!(frame.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) &&
        inner.width() > 0 && inner.height() > 0 && (frame.width() > inner.width() || frame.height() > inner.height()))
        frame.resize(std::min(frame.width(), inner.width()), std::min(frame.height(), inner.height()));
    QPoint at = frame.pos();
    if (inner.width() < at.x() + frame.width()) at.setX(inner.width() - frame.width());
    if (at.x() < 0) at.setX(0);
    if (inner.height() < at.y() + frame.height()) at.setY(inner.height() - frame.height());
    if (at.y() < 0) at.setY(0);
    frame.move(at);
}

}  // namespace korvel::core
