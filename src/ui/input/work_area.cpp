/*
 * Puts child windows into the main window's MDI area and keeps, for the run of the program, where
 * each named window last stood. A closing window stores its place in one shared map, and the next
 * window of that name reads it before it is moved. ShowInWorkArea itself applies no place.
 */
#include "ui/input/work_area.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <map>

#include "platform/qt/frmIcon.h"

namespace korvel::ui {

namespace {

std::map<std::string, std::optional<QPoint>>& Places()
{
    static std::map<std::string, std::optional<QPoint>> places;
    return places;
}

}  // namespace

// Asking for an unknown name adds an empty entry, so the reference can be assigned to.
// ForgetWorkAreaPlaces invalidates it.
std::optional<QPoint>& LastWorkAreaPlace(const std::string& name) { return Places()[name]; }

void RememberWorkAreaPlace(const std::string& name, const QWidget& frame)
{
    if (frame.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    LastWorkAreaPlace(name) = frame.pos();
}

void ForgetWorkAreaPlaces() { Places().clear(); }

QWidget* ShowInWorkArea(QWidget* window, QWidget* main)
{
    QMdiArea* area = nullptr;
    if (main != nullptr) {
        area = qobject_cast<QMdiArea*>(main);
        if (area == nullptr) area = main->findChild<QMdiArea*>();
    }
    if (area != nullptr) {
        QMdiSubWindow* sub = area->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(frmIcon::Icon());
        sub->show();
        area->setActiveSubWindow(sub);
        sub->raise();
    } else {
        window->setParent(main, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }
    return window;
}

}  // namespace korvel::ui
