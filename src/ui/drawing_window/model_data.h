// Pointing into the drawing window: the mouse-input target that picked node
// and element numbers go to, the selection in a dragged rectangle, and the
// nearest-item pick of the definition information.
#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drawing/drawing_state.h"
#include "ui/input/input_model_view.h"

class QObject;

namespace korvel::ui::drawing_window {

class Model;

namespace ModelData {

// A reference to the registered target that becomes empty when the form is
// destroyed or closes (a form that is not a Qt object is never taken as open).
class GuardedMouseInputForm {
public:
    void Set(ui::MouseInputForm& form);
    // The form while it is open, else nullptr.
    ui::MouseInputForm* Get() const;

private:
    ui::MouseInputForm* m_form = nullptr;
    QPointer<QObject> m_object;
};

// The mouse-input registry: written only by a registration with a form.
extern GuardedMouseInputForm MouseInputForm;
extern std::int16_t MouseInputMode;
extern std::string MouseInputFormName;

// "kind,position" of the last item the definition pick found ("1,12" the
// node in OpenModelView.Nodes[12], "2,7" the element in OpenModelView.Elements[7]).
extern std::string DefinitionInfoText;

// Forgets the target, the mode and the name (tests).
void ResetMouseInputRegistry();

// --- Registration ----------------------------------------------------------------
// `windows` are the loaded drawing windows in the order they were loaded;
// the first one is the drawing window whose mouse-input button is switched.
// With no drawing window nothing is registered and no button changes.
void SetMouseInputTarget(const std::vector<Model*>& windows, ui::MouseInputForm& form, int mode);
// Mouse input off: the button disabled and, when it was pressed, the pan mode.
void SetMouseInputTarget(const std::vector<Model*>& windows);
// True while the registered form is open; otherwise mouse input off.
bool IsMouseInputFormOpen(const std::vector<Model*>& windows);

// --- Selection (surface units, twips; Y grows downwards) ---------------------
// The texts of the items in the rectangle (X1, Y1)-(X2, Y2), corners in any
// order, for a mode code: entry 0 empty, entries 1..n the items found (a
// click, both extents at most 6 pixels, keeps only the nearest). Px, Py are
// the surface's twips per pixel.
std::vector<std::string> CollectPickedItems(const drawing::ViewFormVars& view, int mode, double X1, double Y1,
                                            double X2, double Y2, double Px, double Py);
// Collects for MouseInputMode and hands the items to the registered target:
// the message when a single-item code finds several, the beep when nothing
// is found, `redraw` once when the target took the numbers.
void SelectItems(const drawing::ViewFormVars& view, double X1, double Y1, double X2, double Y2, double Px, double Py,
                 const std::function<void()>& redraw);
void SelectItemsInWindow(Model& window, double X1, double Y1, double X2, double Y2);

// --- Definition information --------------------------------------------------------
// The entry position of the node (kind 1) or element (kind 2) nearest to the
// press within 3 pixels, 0 when there is none.
int PickNearestPosition(const drawing::ViewFormVars& view, double X, double Y, int kind, double Px, double Py);
// Picks and shows the popup (InpShowDefine) modally, or beeps.
void PickNearestItem(Model& window, double X, double Y, int kind);

}  // namespace ModelData
}  // namespace korvel::ui::drawing_window
