// Placing a modeless window in the main window's work area.
#pragma once

class QWidget;

namespace korvel::ui {

// Shows `window` modeless in the work area (MDI area) of `main`, deleted on
// close, as the active sub-window; without a work area it shows as a window
// of its own over `main`. Returns `window`.
QWidget* ShowInWorkArea(QWidget* window, QWidget* main);

}  // namespace korvel::ui
