// The boundary of a window's event handlers: no exception may leave a slot, an
// event override or a timer callback (Qt's event loop cannot carry one).
#pragma once

#include <exception>
#include <utility>

class QWidget;

namespace korvel {

// Shows a failure that reached a window's handler as a message titled with the
// window's caption (the window's top-level caption when it has none).
void ShowHandlerFailure(const QWidget* window, const std::exception& error);
// The same for a throw that is not a std::exception.
void ShowHandlerFailure(const QWidget* window);

// Runs handler(); a project error or any other exception it raises is shown
// through ShowHandlerFailure and swallowed, so the window stays open. Returns
// whether the handler ran to its end.
template <class Handler>
bool Guarded(const QWidget* window, Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception& error) {
        try {
            ShowHandlerFailure(window, error);
        } catch (...) {
        }
    } catch (...) {
        try {
            ShowHandlerFailure(window);
        } catch (...) {
        }
    }
    return false;
}

}  // namespace korvel
