// Shows a failure caught at a window's handler boundary.
#include "platform/qt/guarded.h"

#include <QWidget>

#include "platform/ui_port.h"

namespace korvel {

namespace {

// Climbs from the window through its parents and takes the nearest title that is not empty. A null
// window, or a chain without a title, gives the empty string, so the message still appears.
std::string CaptionOf(const QWidget* window)
{
    for (const QWidget* w = window; w; w = w->parentWidget()) {
        if (!w->windowTitle().isEmpty()) return w->windowTitle().toStdString();
    }
    return {};
}

}  // namespace

void ShowHandlerFailure(const QWidget* window, const std::exception& error)
{
    ui::MsgBox(error.what(), ui::Buttons::Ok, CaptionOf(window), ui::Icon::Critical);
}

void ShowHandlerFailure(const QWidget* window)
{
    ui::MsgBox("予期しないエラーが発生しました。", ui::Buttons::Ok, CaptionOf(window), ui::Icon::Critical);
}

}  // namespace korvel
