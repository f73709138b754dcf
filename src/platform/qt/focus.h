// Moving the focus to the next control of the active form in tab order.
#pragma once

#include <QPointer>
#include <QWidget>

namespace korvel {

// Moves the focus from the active form's focused control to the next control
// in its tab order that is enabled, visible and takes the focus by Tab,
// wrapping round to the first (which may be the focused control itself).
// The active form is the MDI sub-window or window that holds the focus. With
// no focused control or no such control, nothing happens.
void FocusNextControl();
// The same for the given form (a window or MDI sub-window).
void FocusNextControl(QWidget& form);

// Gives the keyboard back, when it ends, to the window that was active when
// it began (and to its focused control), or else to `fallback`: a transient
// window (a dialog, a preview) that closes never leaves the program without
// a window that takes the keys. A window that was closed meanwhile is skipped.
class FocusReturn {
public:
    explicit FocusReturn(QWidget* fallback = nullptr);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_fallback;
};

}  // namespace korvel
