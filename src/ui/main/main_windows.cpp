// The registries of the printing and drawing windows, and the two ways the
// main window opens a drawing window.
#include "ui/main/main_windows.h"

#include <stdexcept>
#include <utility>

#include "core/view_data.h"
#include "platform/numtext.h"
#include "platform/strconv.h"
#include "platform/zentil.h"

namespace korvel::ui {

namespace {

PrintWindows* g_printWindows = nullptr;
DrawingWindows* g_drawingWindows = nullptr;

constexpr const char* InputModelCaption = "入力データモデル図";
constexpr const char* MainWindowName = "MDIFrmMain";
constexpr const char* ModeSeparator = "　";  // the drawing window appends its mode after it

template <typename Interface>
Interface& Require(Interface* slot, const char* what)
{
    if (slot == nullptr) throw std::logic_error(std::string("no ") + what + " is registered");
    return *slot;
}

}  // namespace

PrintWindows* RegisterPrintWindows(PrintWindows* windows) { return std::exchange(g_printWindows, windows); }
PrintWindows& ThePrintWindows() { return Require(g_printWindows, "print window set"); }
bool PrintWindowsRegistered() { return g_printWindows != nullptr; }

DrawingWindows* RegisterDrawingWindows(DrawingWindows* windows) { return std::exchange(g_drawingWindows, windows); }
DrawingWindows& TheDrawingWindows() { return Require(g_drawingWindows, "drawing window set"); }
bool DrawingWindowsRegistered() { return g_drawingWindows != nullptr; }

std::string OpenModelWindowCaption(const DrawingWindows& windows, const std::string& caption)
{
    for (const std::string& open : windows.ModelWindowCaptions()) {
        if (open == caption || open.rfind(caption + "　", 0) == 0) return open;
    }
    return {};
}

void ShowInputModelWindowIn(DrawingWindows& windows)
{
    for (const std::string& caption : windows.ModelWindowCaptions()) {
        if (caption.find(InputModelCaption) != std::string::npos) return;
    }
    ModelWindowRequest request;
    request.IsStructure = false;
    request.DiagramType = 0;
    request.LoadCase = 0;
    request.Caption = InputModelCaption;
    request.Opener = MainWindowName;
    // The first draw may run while the window opens: it rereads the model
    // and fits it to the new window, whatever the forms left in the flags.
    core::DrawFlags = -1;
    windows.OpenModelWindow(request);
    if (core::DrawFlags != 0) windows.DrawModel(request.Caption, core::DrawFlags);
}

std::string LoadCaseCaption(int loadCase)
{
    const std::string number = zentil::NoSpc(numtext::ShortForm(static_cast<double>(loadCase)));
    return "架構図 荷重ケース＝" + StrConvText(number, 4);
}

void ShowLoadCaseModelIn(DrawingWindows& windows, int loadCase)
{
    const std::string caption = LoadCaseCaption(loadCase);
    for (const std::string& open : windows.ModelWindowCaptions()) {
        const std::size_t mode = open.find(ModeSeparator);
        if (open.substr(0, mode) != caption) continue;
        windows.DrawModel(open, 8);
        return;
    }
    ModelWindowRequest request;
    request.IsStructure = false;
    request.DiagramType = 1;
    request.LoadCase = loadCase;
    request.Caption = caption;
    request.Opener = MainWindowName;
    windows.OpenModelWindow(request);
    windows.DrawModel(caption, -1);
}

}  // namespace korvel::ui
