// What the input forms use of the main window, which registers itself at
// start-up (tests register a fake). A form that calls it with nothing
// registered raises std::logic_error.
#pragma once

#include <stdexcept>

class QPoint;
class QWidget;

namespace korvel::ui {

class InputFormHost {
public:
    virtual ~InputFormHost() = default;
    // The main window: the owner in whose MDI area the forms are placed.
    virtual QWidget& MainWindow() = 0;
    // Shows (true) or hides the Edit menu mnuEdit: a grid form shows it when
    // it is activated and hides it when it unloads.
    virtual void SetEditMenuVisible(bool visible) = 0;
    // Pops the Edit menu up at a screen position (right click on a grid).
    virtual void PopupEditMenu(const QPoint& globalPos) = 0;
    // The main window's load-case view (mnuViewModelLoadCaseClick) for one
    // load case: redraws the open drawing window of that case or opens one.
    // A host without it raises std::logic_error.
    virtual void ViewModelLoadCase(int loadCase)
    {
        (void)loadCase;
        throw std::logic_error("the input-form host has no load-case view");
    }
    // The control data name an analysis type and a load-case count: the
    // input-item panel's buttons and the data menu's items of the table
    // inputs (nodes, elements, sections, loads ...) are enabled.
    virtual void ControlDataChosen() {}
    // The input-explanation window was loaded (true) or unloaded: the check
    // mark of the menu item that shows it follows.
    virtual void RemarkWindowLoaded(bool /*loaded*/) {}

    // --- The design member lists (steel and reinforced concrete) ----------------
    // A member list was loaded: the design menu's model-drawing item is enabled.
    virtual void MemberListLoaded() {}
    // A member list was activated: the Edit menu shows only cut, copy and paste.
    virtual void MemberListActivated() {}
    // A member list unloaded: the Edit menu's other items come back, the menu
    // is hidden and the model-drawing item disabled.
    virtual void MemberListUnloaded() {}
    // A design run wrote its listing: the design print item (1 steel, 2 RC)
    // is enabled.
    virtual void DesignListingWritten(int /*item*/) {}
};

// Returns the host registered before; nullptr withdraws it.
InputFormHost* RegisterInputFormHost(InputFormHost* host);
InputFormHost& TheInputFormHost();
bool InputFormHostRegistered();

}  // namespace korvel::ui
