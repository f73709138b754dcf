// The open drawing windows: how the main window, the input-item panel and
// the node and element forms open and redraw them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/drawing_window/Model.h"
#include "ui/input/input_model_view.h"
#include "ui/main/main_windows.h"

namespace korvel::ui::drawing_window {

inline constexpr const char* InputModelCaption = "入力データモデル図";

class ModelWindows : public DrawingWindows, public InputModelView {
public:
    ModelWindows();
    ~ModelWindows() override;
    ModelWindows(const ModelWindows&) = delete;
    ModelWindows& operator=(const ModelWindows&) = delete;

    // The main window, in whose MDI area the windows open (none: they open
    // on their own); by default the input-form host's main window.
    std::function<QWidget*()> MainWindow;
    // True while the main window's tag is "END" (a design wizard is being
    // left): an activation then draws nothing.
    std::function<bool()> MainWindowEnding;
    // The windows' surfaces (tests: recording surfaces).
    Model::SurfaceSizer Surfaces;

    // --- DrawingWindows ---------------------------------------------------
    std::vector<std::string> ModelWindowCaptions() const override;
    void OpenModelWindow(const ModelWindowRequest& request) override;
    bool DrawModel(const std::string& caption, std::int16_t flags) override;
    void ShowSelectLoadCase(std::string& tag, int loadCaseCount) override;

    // --- InputModelView ---------------------------------------------------
    void ShowInputModelWindow() override;
    bool DrawModel(std::int16_t flags, int readFlag) override;
    void SetMouseInputTarget(MouseInputForm& form, int mode) override;
    void SetMouseInputTarget() override;

    // The open windows in the order they were opened.
    const std::vector<Model*>& Windows() const { return m_windows; }
    Model* WindowWithCaption(const std::string& caption) const;
    // The window last opened by a request.
    Model* LastOpened() const { return m_windows.empty() ? nullptr : m_windows.back(); }
    bool Ending() const { return MainWindowEnding && MainWindowEnding(); }

    void Remove(Model* window);

private:
    std::vector<Model*> m_windows;
};

}  // namespace korvel::ui::drawing_window
