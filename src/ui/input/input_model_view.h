// What the node and element forms use of the drawing window: opening and
// redrawing the input model window and the drawing window's mouse input.
// The drawing subsystem registers its implementation at start-up (tests
// register a fake); a call with nothing registered raises std::logic_error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::ui {

// A form that takes numbers picked in the drawing window.
class MouseInputForm {
public:
    virtual ~MouseInputForm() = default;
    virtual std::string MouseFormName() const = 0;
    // ModelDat(1..n) the picked numbers (entry 0 unused). True when they
    // were written (the drawing window then redraws itself).
    virtual bool SetMouseData(const std::vector<int>& ModelDat) = 0;
};

class InputModelView {
public:
    virtual ~InputModelView() = default;
    // Opens the input model window (caption "入力データモデル図") when no
    // window whose caption contains that text is open.
    virtual void ShowInputModelWindow() = 0;
    // Redraws that window as flags ask (1 reload, 4 fit, 8 draw; -1 all),
    // with ReadFlag 1 (the node list was just rebuilt: its nodes are kept)
    // or 2 (the element list). True when the window is open and its pass
    // completed.
    virtual bool DrawModel(std::int16_t flags, int readFlag) = 0;
    // SetMouseInputTarget(form, mode): the form receives picked numbers;
    // mode 1 picks nodes, several at once.
    virtual void SetMouseInputTarget(MouseInputForm& form, int mode) = 0;
    // SetMouseInputTarget without arguments: mouse input off.
    virtual void SetMouseInputTarget() = 0;
};

// Returns the implementation registered before; nullptr withdraws it.
InputModelView* RegisterInputModelView(InputModelView* view);
InputModelView& TheInputModelView();
bool InputModelViewRegistered();

}  // namespace korvel::ui
