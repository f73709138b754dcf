// The next control in tab order, by the form's focus chain.
#include "platform/qt/focus.h"

#include <vector>

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

namespace korvel {

namespace {

// The form of a control: its MDI sub-window when it lies in one, else its
// window.
QWidget* FormOf(QWidget* control)
{
    for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w) != nullptr) {
            return w;
        }
        if (w->isWindow()) {
            return w;
        }
    }
    return nullptr;
}

bool Eligible(const QWidget& w)
{
    return w.focusProxy() == nullptr && w.isEnabled() && w.isVisible() && (w.focusPolicy() & Qt::TabFocus);
}

void MoveFocus(QWidget& form, QWidget* active)
{
    if (active == nullptr || !form.isAncestorOf(active)) {
        return;
    }
    // The form's controls in tab order: the focus chain from the form round
    // to the form again, keeping only the form's own controls.
    std::vector<QWidget*> chain;
    for (QWidget* w = form.nextInFocusChain(); w != nullptr && w != &form; w = w->nextInFocusChain()) {
        if (form.isAncestorOf(w)) {
            chain.push_back(w);
        }
        if (chain.size() > 100000) {
            return;  // a broken chain; leave the focus where it is
        }
    }
    std::size_t activeAt = chain.size();
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (chain[i] == active) {
            activeAt = i;
            break;
        }
    }
    if (activeAt == chain.size()) {
        return;
    }
    QWidget* next = nullptr;
    for (std::size_t i = activeAt + 1; i < chain.size() && next == nullptr; ++i) {
        if (Eligible(*chain[i])) {
            next = chain[i];
        }
    }
    for (std::size_t i = 0; i < chain.size() && next == nullptr; ++i) {
        if (Eligible(*chain[i])) {
            next = chain[i];
        }
    }
    if (next != nullptr) {
        next->setFocus(Qt::TabFocusReason);
    }
}

}  // namespace

void FocusNextControl()
{
    QWidget* active = QApplication::focusWidget();
    if (active == nullptr) {
        if (QWidget* window = QApplication::activeWindow()) {
            active = window->focusWidget();
        }
    }
    if (active == nullptr) {
        return;
    }
    if (QWidget* form = FormOf(active)) {
        MoveFocus(*form, active);
    }
}

void FocusNextControl(QWidget& form)
{
    QWidget* active = form.focusWidget();
    if (active == nullptr && form.window() != nullptr) {
        active = form.window()->focusWidget();
    }
    MoveFocus(form, active);
}

FocusReturn::FocusReturn(QWidget* fallback)
    : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget()), m_fallback(fallback)
{
}

FocusReturn::~FocusReturn()
{
    QWidget* window = m_window;
    if (window == nullptr || !window->isVisible()) window = m_fallback;
    if (window == nullptr || !window->isVisible()) return;
    window = window->window();
    window->raise();
    window->activateWindow();
    QWidget* focus = m_focus;
    if (focus != nullptr && focus->isVisible() && focus->isEnabled() && focus->window() == window)
        focus->setFocus(Qt::ActiveWindowFocusReason);
    else if (window->focusWidget() == nullptr)
        window->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace korvel
