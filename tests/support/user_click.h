// A click as the window system delivers it: to the topmost visible widget
// under the pointer, which may be another widget lying over the one the
// point is given in (a cell editor over a grid's cell, a snapshot over a
// drawing).
#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>

namespace korvel::test {

// The widget a press at `at` (in the coordinates of `over`) reaches, and
// the point in that widget's coordinates.
inline QWidget* WidgetUnderPointer(QWidget* over, QPoint at, QPoint* local = nullptr)
{
    QWidget* window = over->window();
    const QPoint inWindow = over->mapTo(window, at);
    QWidget* target = window->childAt(inWindow);
    if (target == nullptr) target = window;
    if (local != nullptr) *local = target->mapFrom(window, inWindow);
    return target;
}

inline void ClickAsUser(QWidget* over, QPoint at)
{
    QPoint local;
    QWidget* target = WidgetUnderPointer(over, at, &local);
    QTest::mouseClick(target, Qt::LeftButton, {}, local);
}

}  // namespace korvel::test
