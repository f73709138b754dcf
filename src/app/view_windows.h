// The windows of the drawing-window family that the running program has: the
// diagram and load-case selection dialog, which the main window's view items
// open. The drawing windows themselves stay with the implementation that was
// registered before (the program's drawing windows).
#pragma once

#include "ui/main/main_windows.h"

namespace korvel::ui {

class ViewWindows : public DrawingWindows {
public:
    // Registers itself in place of the drawing windows registered now, which
    // it keeps for the drawing windows; the destructor puts them back.
    ViewWindows();
    ~ViewWindows() override;
    ViewWindows(const ViewWindows&) = delete;
    ViewWindows& operator=(const ViewWindows&) = delete;

    std::vector<std::string> ModelWindowCaptions() const override;
    void OpenModelWindow(const ModelWindowRequest& request) override;
    bool DrawModel(const std::string& caption, std::int16_t flags) override;
    // frmSelctLC, modal; its OK shows the registered print preview.
    void ShowSelectLoadCase(std::string& tag, int loadCaseCount) override;

private:
    DrawingWindows& Previous() const;
    DrawingWindows* m_previous = nullptr;
};

}  // namespace korvel::ui
