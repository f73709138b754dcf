// The windows of the printing and drawing subsystems that the main window's
// commands open: the printer settings, the print preview and the CSV export,
// and the drawing windows with the diagram selection. The GUI registers its
// implementations and tests register recording fakes. A call with nothing
// registered raises std::logic_error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::ui {

// frmPrinterSet2, frmPrnText and frmCsvFile, each shown modally; the preview
// prints what the setting "PrintFlag" (KOR, PrnText) names, and says whether
// it closed because the user cancelled its page build.
class PrintWindows {
public:
    virtual ~PrintWindows() = default;
    virtual void ShowPrinterSettings() = 0;
    virtual bool ShowPrintPreview() = 0;
    virtual void ShowCsvExport() = 0;
};

// A new drawing window Model, as the opener sets it up before showing it.
struct ModelWindowRequest {
    bool IsStructure = false;
    int DiagramType = 0;   // 0 the model only, 1 the model with the loads of one load case
    int LoadCase = 0;
    std::string Caption;
    std::string Opener;    // the name of the window that opened it ("MDIFrmMain")
};

// The drawing windows Model and the diagram selection frmSelctLC.
class DrawingWindows {
public:
    virtual ~DrawingWindows() = default;
    // The captions of the loaded drawing windows, in the order they were
    // opened (a window may have appended its mode after "　").
    virtual std::vector<std::string> ModelWindowCaptions() const = 0;
    // Creates a drawing window as requested and shows it modeless.
    virtual void OpenModelWindow(const ModelWindowRequest& request) = 0;
    // Redraws the first loaded window with that caption, else the first
    // whose caption is that one followed by "　" and its mode, as flags ask
    // (1 reload, 4 fit, 8 draw; -1 all). True when there is one and its pass
    // completed.
    virtual bool DrawModel(const std::string& caption, std::int16_t flags) = 0;
    // Shows frmSelctLC modally for a model of `loadCaseCount` load cases; it
    // reads the tag as the diagram kind when it loads and empties it.
    virtual void ShowSelectLoadCase(std::string& tag, int loadCaseCount) = 0;
};

// Each Register function returns the implementation registered before it;
// registering nullptr withdraws the current one.
PrintWindows* RegisterPrintWindows(PrintWindows* windows);
PrintWindows& ThePrintWindows();
bool PrintWindowsRegistered();

DrawingWindows* RegisterDrawingWindows(DrawingWindows* windows);
DrawingWindows& TheDrawingWindows();
bool DrawingWindowsRegistered();

// The caption of the first loaded drawing window whose caption is `caption`,
// alone or followed by "　" and the window's mode; empty when there is none.
std::string OpenModelWindowCaption(const DrawingWindows& windows, const std::string& caption);

// The input model window "入力データモデル図": when no drawing window whose
// caption contains that text is loaded, opens one (model only, no load case,
// opened by "MDIFrmMain"), sets DrawFlags to -1 and draws it.
void ShowInputModelWindowIn(DrawingWindows& windows);

// The caption of a load case's drawing window: "架構図 荷重ケース＝" and the
// number in full-width digits.
std::string LoadCaseCaption(int loadCase);

// The drawing window of a load case: the loaded window with that caption
// (up to its first "　") is redrawn with DrawFlags 8; otherwise a new one
// opens (load-case loads, opened by "MDIFrmMain") and is drawn with
// DrawFlags -1.
void ShowLoadCaseModelIn(DrawingWindows& windows, int loadCase);

}  // namespace korvel::ui
