#include "ui/input/work_area.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <map>

#include "platform/qt/frmIcon.h"

namespace korvel::ui {

std::optional<QPoint>& LastWorkAreaPlace(const std::string& name)
{
    static std::map<std::string, std::optional<QPoint>> places;
    return places[name];
}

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
