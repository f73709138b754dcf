// A tab bar that asks before the selected tab changes.
#include "ui/input/AskingTabBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdlib>

#include "platform/qt/guarded.h"

AskingTabBar::AskingTabBar(QWidget* parent) : QTabBar(parent)
{
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        korvel::Guarded(this, [&] { CurrentChanged(index); });
    });
}

bool AskingTabBar::RequestIndex(int index)
{
    if (m_switching || index < 0 || index >= count() || index == currentIndex() || !isTabEnabled(index)) return false;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_switching};
    m_switching = true;
    if (BeforeClick && !BeforeClick()) return false;
    setCurrentIndex(index);
    m_shown = currentIndex();
    if (Click) Click();
    return true;
}

void AskingTabBar::CurrentChanged(int index)
{
    // A switch that did not come through RequestIndex (a scroll button, a
    // program's setCurrentIndex) is asked for afterwards and undone when
    // refused, without a Click.
    if (m_switching || index == m_shown || m_shown < 0) {
        if (m_shown < 0) m_shown = index;
        return;
    }
    const int target = index;
    m_switching = true;
    setCurrentIndex(m_shown);
    m_switching = false;
    RequestIndex(target);
}

void AskingTabBar::mousePressEvent(QMouseEvent* event)
{
    korvel::Guarded(this, [&] {
        if (event->button() == Qt::LeftButton) {
            const int index = tabAt(event->position().toPoint());
            if (index >= 0 && index != currentIndex()) {
                RequestIndex(index);
                event->accept();
                return;
            }
        }
        QTabBar::mousePressEvent(event);
    });
}

void AskingTabBar::keyPressEvent(QKeyEvent* event)
{
    korvel::Guarded(this, [&] {
        int step = 0;
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: step = -1; break;
        case Qt::Key_Right:
        case Qt::Key_Down: step = 1; break;
        default: QTabBar::keyPressEvent(event); return;
        }
        int index = currentIndex() + step;
        while (index >= 0 && index < count() && !isTabEnabled(index)) index += step;
        if (index >= 0 && index < count()) RequestIndex(index);
        event->accept();
    });
}

#if QT_CONFIG(wheelevent)
void AskingTabBar::wheelEvent(QWheelEvent* event)
{
    korvel::Guarded(this, [&] {
        const QPoint delta = event->angleDelta();
        const int amount = std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x();
        if (amount != 0) {
            int step = amount > 0 ? -1 : 1;
            int index = currentIndex() + step;
            while (index >= 0 && index < count() && !isTabEnabled(index)) index += step;
            if (index >= 0 && index < count()) RequestIndex(index);
        }
        event->accept();
    });
}
#endif
