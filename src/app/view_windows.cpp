// The drawing-window family registered for the running program.
#include "app/view_windows.h"

#include <stdexcept>

#include <QApplication>

#include "platform/qt/focus.h"
#include "ui/view/frmSelctLC.h"

namespace korvel::ui {

ViewWindows::ViewWindows() { m_previous = RegisterDrawingWindows(this); }

ViewWindows::~ViewWindows()
{
    DrawingWindows* current = RegisterDrawingWindows(m_previous);
    // Someone else took the place since: it stays.
    if (current != this) RegisterDrawingWindows(current);
}

DrawingWindows& ViewWindows::Previous() const
{
    if (m_previous == nullptr) throw std::logic_error("no drawing window set is registered");
    return *m_previous;
}

std::vector<std::string> ViewWindows::ModelWindowCaptions() const { return Previous().ModelWindowCaptions(); }

void ViewWindows::OpenModelWindow(const ModelWindowRequest& request) { Previous().OpenModelWindow(request); }

bool ViewWindows::DrawModel(const std::string& caption, std::int16_t flags)
{
    return Previous().DrawModel(caption, flags);
}

void ViewWindows::ShowSelectLoadCase(std::string& tag, int loadCaseCount)
{
    // The selection and the preview it opens are transient: once both have
    // closed, the window the command came from takes the keys again.
    const FocusReturn focusBack(QApplication::activeWindow());
    korvel::ui::ShowSelectLoadCase(tag, loadCaseCount, [] { return ThePrintWindows().ShowPrintPreview(); });
}

}  // namespace korvel::ui
