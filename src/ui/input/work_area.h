// Placing a modeless window in the main window's work area.
#pragma once

#include <QPoint>

#include <optional>
#include <string>

class QWidget;

namespace korvel::ui {

// Where the window of that name stood in the work area (its frame's top
// left corner) when it last closed during this run of the program; none
// before it first closed. A window that opens again and again (a member
// list on every visit of its wizard step) opens there, where the user left
// it.
std::optional<QPoint>& LastWorkAreaPlace(const std::string& name);

// Keeps the place of `frame` (a window's sub-window in the work area, or the
// window itself) as the window of that name's last place; a minimised or
// maximised window keeps the place it had before.
void RememberWorkAreaPlace(const std::string& name, const QWidget& frame);

// Forgets every kept place, as at the start of the program.
void ForgetWorkAreaPlaces();

// Shows `window` modeless in the work area (MDI area) of `main`, deleted on
// close, as the active sub-window; without a work area it shows as a window
// of its own over `main`. Returns `window`.
QWidget* ShowInWorkArea(QWidget* window, QWidget* main);

}  // namespace korvel::ui
