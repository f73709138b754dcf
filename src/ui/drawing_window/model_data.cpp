// The mouse-input registry, the selection and its hand-over, and the
// nearest-item pick of the definition information.
#include "ui/drawing_window/model_data.h"

#include <QAction>
#include <QObject>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "core/interfaces.h"
#include "core/paths.h"
#include "core/view_data.h"
#include "drawing/primitives.h"
#include "platform/coord.h"
#include "platform/numtext.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "ui/drawing_window/InpShowDefine.h"
#include "ui/drawing_window/Model.h"

namespace korvel::ui::drawing_window::ModelData {

// Turns a press or a dragged rectangle, in surface units, into entries of core::OpenModelView and
// sends the result to the registered input form or to the definition popup. Both paths drop items
// outside the display range or the shown part of the model, convert the rest to surface points and
// test those against a small or dragged rectangle. The selection path needs a registration first,
// because SelectItems and HandOver read the mode and form it left in these globals. That registry
// is shared by the drawing windows, while the button changes go to the first loaded window alone.
GuardedMouseInputForm MouseInputForm;
std::int16_t MouseInputMode = 0;
std::string MouseInputFormName;
std::string DefinitionInfoText;

void GuardedMouseInputForm::Set(ui::MouseInputForm& form)
{
    m_form = &form;
    // The cast gives null for a form that is not a QObject, and Get then reports no form.
    m_object = dynamic_cast<QObject*>(&form);
}

ui::MouseInputForm* GuardedMouseInputForm::Get() const
{
    // The QPointer clears itself when the object is destroyed, whereas m_form keeps its old
    // address. This test must therefore come before the cast below, which reads the object through
    // m_form.
    if (m_form == nullptr || m_object.isNull()) return nullptr;
    // An input form is open from its load to its unload.
    if (auto* input = dynamic_cast<core::InputForm*>(m_form); input != nullptr && !core::IsInputFormOpen(input))
        return nullptr;
    return m_form;
}

void ResetMouseInputRegistry()
{
    MouseInputForm = GuardedMouseInputForm{};
    MouseInputMode = 0;
    MouseInputFormName.clear();
}

// --- Registration ------------------------------------------------------------------

void SetMouseInputTarget(const std::vector<Model*>& windows, ui::MouseInputForm& form, int mode)
{
    if (windows.empty() || windows.front() == nullptr) return;
    Model& window = *windows.front();
    MouseInputForm.Set(form);
    // The sign of the mode matters to SelectItems, so the value is clamped before narrowing: 40000
    // becomes 32767, where a plain cast would wrap to -25536 and turn a multiple selection into a
    // single one.
    MouseInputMode = static_cast<std::int16_t>(std::clamp(mode, -32768, 32767));
    MouseInputFormName = form.MouseFormName();
    // The registry is already written here, so the form stays registered even when the window has
    // no such button.
    QAction* button = window.ButtonOf("マウス");
    if (button == nullptr) return;
    if (!button->isEnabled()) button->setEnabled(true);
    // Chosen as a click chooses it: the definition mode goes off with it.
    if (!button->isChecked()) window.ModeButtonTriggered(button);
}

// Leaves the registered form, mode and name as they are; only the buttons change.
void SetMouseInputTarget(const std::vector<Model*>& windows)
{
    if (windows.empty() || windows.front() == nullptr) return;
    Model& window = *windows.front();
    QAction* button = window.ButtonOf("マウス");
    if (button == nullptr) return;
    if (button->isEnabled()) button->setEnabled(false);
    if (button->isChecked()) {
        button->setChecked(false);
        // Pan is chosen only if mouse input was the pressed mode, so that the window is not left
        // without one. A window in another mode, such as zoom, keeps it.
        if (QAction* pan = window.ButtonOf("移動")) window.ModeButtonTriggered(pan);
    }
}

bool IsMouseInputFormOpen(const std::vector<Model*>& windows)
{
    // An open form also has to answer with the name stored at registration. If either test fails,
    // the query has a side effect: it switches mouse input off.
    if (ui::MouseInputForm* form = MouseInputForm.Get(); form != nullptr && form->MouseFormName() == MouseInputFormName)
        return true;
    SetMouseInputTarget(windows);
    return false;
}

// --- What the pick looks at ------------------------------------------------------------

namespace {

bool NodeInRange(const drawing::ViewFormVars& view, int node)
{
    // Node numbers index the table directly and start at 1, so a table of 11 entries covers nodes
    // 1 to 10. A number beyond it counts as out of range.
    return node >= 1 && node < static_cast<int>(view.NodeInDisplayRange.size()) &&
           view.NodeInDisplayRange[static_cast<std::size_t>(node)];
}

int NodeCount()
{
    const core::ViewRecords& view = core::OpenModelView;
    // Entry 0 is unused, so the last valid index is size minus 1. A NodeCount of 12 with 10 stored
    // entries gives 9; an empty vector gives -1, and the loops from 1 do not run.
    return std::min(view.NodeCount, static_cast<int>(view.Nodes.size()) - 1);
}
int ElementCount()
{
    const core::ViewRecords& view = core::OpenModelView;
    return std::min(view.ElementCount, static_cast<int>(view.Elements.size()) - 1);
}

// The surface point of a drawn node: none for a gap entry, a node outside
// the display range or outside the part of the model shown.
std::optional<std::pair<double, double>> DrawnNode(const drawing::ViewFormVars& view, const core::ViewNodeRec& n)
{
    if (n.Node == 0) return std::nullopt;
    if (n.Node < 0 || n.Node > drawing::kMaxNodeNumber || !NodeInRange(view, n.Node)) return std::nullopt;
    const double x = n.XY[1], y = n.XY[2];
    // Compared in model coordinates, before conversion; a node exactly on the border is kept.
    if (x < view.Vxmin || x > view.Vxmax || y < view.Vymin || y > view.Vymax) return std::nullopt;
    return std::make_pair(drawing::WorldToDeviceX(view, x), drawing::WorldToDeviceY(view, y));
}

// The first entry of OpenModelView.Nodes with that node number.
const core::ViewNodeRec* NodeEntry(int node)
{
    // A linear search, run twice for each element examined, so the cost of an element pick grows
    // with elements times nodes. The pointer refers into OpenModelView.Nodes and must not be kept
    // across a reload.
    const int count = NodeCount();
    const std::vector<core::ViewNodeRec>& nodes = core::OpenModelView.Nodes;
    for (int i = 1; i <= count; ++i)
        if (nodes[static_cast<std::size_t>(i)].Node == node) return &nodes[static_cast<std::size_t>(i)];
    return nullptr;
}

struct DrawnElement {
    double uI, vI, uJ, vJ;
};

// The surface end points of an element whose two ends lie in the display
// range and that reaches into the part of the model shown.
std::optional<DrawnElement> ElementEnds(const drawing::ViewFormVars& view, const core::ViewElementRec& e)
{
    for (int k = 1; k <= 2; ++k)
        if (!NodeInRange(view, e.NodeList[static_cast<std::size_t>(k)])) return std::nullopt;
    const core::ViewNodeRec* a = NodeEntry(e.NodeList[1]);
    const core::ViewNodeRec* b = NodeEntry(e.NodeList[2]);
    if (a == nullptr || b == nullptr) return std::nullopt;
    // An end may lie outside the shown part as long as the segment reaches into it. The points
    // returned are the unclipped ends, so later distances are measured to the whole element.
    if (coord::Clipping(a->XY[1], a->XY[2], b->XY[1], b->XY[2], view.Vxmin, view.Vymin, view.Vxmax, view.Vymax) ==
        coord::kClipOutside)
        return std::nullopt;
    return DrawnElement{drawing::WorldToDeviceX(view, a->XY[1]), drawing::WorldToDeviceY(view, a->XY[2]),
                        drawing::WorldToDeviceX(view, b->XY[1]), drawing::WorldToDeviceY(view, b->XY[2])};
}

std::string ItemText(int absMode, const core::ViewElementRec& e)
{
    if (absMode == 2) return numtext::ShortForm(e.NodeList[1]) + "," + numtext::ShortForm(e.NodeList[2]);
    return zentil::NoSpc(numtext::ShortForm(e.Elem));
}

// The picked texts as the numbers a target takes; none when one is not a
// whole number (the end-node pairs).
std::optional<std::vector<int>> AsNumbers(const std::vector<std::string>& items)
{
    // Entry 0 stays 0 as a placeholder, so the target also receives its numbers from index 1.
    std::vector<int> numbers(items.size(), 0);
    for (std::size_t i = 1; i < items.size(); ++i) {
        const std::string& t = items[i];
        int value = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
        // from_chars stops at the first character it cannot use: "3,7" yields 3 and ends at the
        // comma. Checking the end position rejects such a text, and one rejected text discards the
        // whole list.
        if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
        numbers[i] = value;
    }
    return numbers;
}

// False covers no open form, a text that is not a number, a refusal by the form and an exception
// alike. The form is looked up again here because it may have closed since the registration.
bool HandOver(const std::vector<std::string>& items)
{
    try {
        ui::MouseInputForm* target = MouseInputForm.Get();
        if (target == nullptr) return false;
        const std::optional<std::vector<int>> numbers = AsNumbers(items);
        if (!numbers) return false;
        return target->SetMouseData(*numbers);
    } catch (...) {
        // A target that fails takes nothing.
        return false;
    }
}

}  // namespace

// --- Selection ---------------------------------------------------------------------------

std::vector<std::string> CollectPickedItems(const drawing::ViewFormVars& view, int mode, double X1, double Y1,
                                            double X2, double Y2, double Px, double Py)
{
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    double cx = 0, cy = 0;
    bool narrowX = false, narrowY = false;
    // A side of at most 6 pixels is replaced by exactly 6 around its middle. With Px = 15, X from
    // 1000 to 1030 has the middle 1015 and becomes 970 to 1060.
    if (X2 - X1 <= 6 * Px) {
        narrowX = true;
        cx = (X1 + X2) / 2;
        X1 = cx - 3 * Px;
        X2 = cx + 3 * Px;
    }
    if (Y2 - Y1 <= 6 * Py) {
        narrowY = true;
        cy = (Y1 + Y2) / 2;
        Y1 = cy - 3 * Py;
        Y2 = cy + 3 * Py;
    }
    // Both sides must be narrow. A long, flat drag still collects everything it covers, only with
    // its thin side widened.
    const bool click = narrowX && narrowY;
    const int absMode = std::abs(mode);

    std::vector<std::string> items(1);
    double nearest = std::numeric_limits<double>::max();
    auto take = [&](std::string text, double distance) {
        // In a drag, cx or cy may still be 0 and the distance meaningless, so it is ignored here.
        if (!click) {
            items.push_back(std::move(text));
            return;
        }
        if (items.size() == 1) items.emplace_back();
        // The strict comparison keeps the earlier entry when two are equally near.
        if (distance < nearest) {
            nearest = distance;
            items[1] = std::move(text);
        }
    };

    if (absMode == 1) {
        const int count = NodeCount();
        for (int i = 1; i <= count; ++i) {
            const core::ViewNodeRec& n = core::OpenModelView.Nodes[static_cast<std::size_t>(i)];
            const auto p = DrawnNode(view, n);
            if (!p) continue;
            const auto [u, v] = *p;
            if (!(X1 <= u && u <= X2 && Y1 < v && v <= Y2)) continue;
            take(numtext::ShortForm(n.Node), std::hypot(u - cx, v - cy));
        }
    } else if (absMode >= 2 && absMode <= 4) {
        const int count = ElementCount();
        for (int e = 1; e <= count; ++e) {
            const core::ViewElementRec& el = core::OpenModelView.Elements[static_cast<std::size_t>(e)];
            // ElementEnds reads exactly the two ends in entries 1 and 2.
            if (el.NodeList[0] != 2) continue;
            const auto ends = ElementEnds(view, el);
            if (!ends) continue;
            const int r = coord::Clipping(ends->uI, ends->vI, ends->uJ, ends->vJ, X1, Y1, X2, Y2);
            // A drag accepts only the kClipInside result. A click accepts any result that is not
            // negative, since an element rarely fits into a 6-pixel box.
            if (click ? r < 0 : r != coord::kClipInside) continue;
            take(ItemText(absMode, el), coord::LinePointDist(ends->uI, ends->vI, ends->uJ, ends->vJ, cx, cy));
        }
    }
    return items;
}

void SelectItems(const drawing::ViewFormVars& view, double X1, double Y1, double X2, double Y2, double Px, double Py,
                 const std::function<void()>& redraw)
{
    const int mode = MouseInputMode;
    const std::vector<std::string> items = CollectPickedItems(view, mode, X1, Y1, X2, Y2, Px, Py);
    const std::size_t n = items.size() - 1;
    // A negative mode wants exactly one item, a positive one takes any number from one up. Three
    // nodes are handed over in mode 1 but bring the message in mode -1.
    if ((n == 1 && mode < 0) || (n >= 1 && mode > 0)) {
        // When the form takes nothing, there is neither a redraw nor a beep.
        if (HandOver(items)) {
            if (redraw) redraw();
            if (Installed()) Port().ProcessEvents();
        }
    } else if (n > 1 && mode < 0) {
        const char* noun = mode == -1 ? "節点" : mode == -2 ? "部材" : "";
        MsgBox(std::string("指定範囲の") + noun + "数が多すぎます！！！", Buttons::Ok, core::ProductTitle);
    } else {
        // Mode 0 also ends here, because it collects nothing.
        Beep();
    }
}

void SelectItemsInWindow(Model& window, double X1, double Y1, double X2, double Y2)
{
    const double tpp = window.TwipsPerPixel();
    // The lambda holds the window by reference, which is enough because SelectItems calls it
    // before returning.
    SelectItems(window.View, X1, Y1, X2, Y2, tpp, tpp, [&window] { window.DrawModel(); });
}

// --- Definition information ----------------------------------------------------------------

int PickNearestPosition(const drawing::ViewFormVars& view, double X, double Y, int kind, double Px, double Py)
{
    // Three pixels to each side of the press: with Px = 15, a press at 1000 searches 955 to 1045.
    const double X1 = X - 6 * Px / 2, X2 = X + 6 * Px / 2;
    const double Y1 = Y - 6 * Py / 2, Y2 = Y + 6 * Py / 2;
    double nearest = std::numeric_limits<double>::max();
    int found = 0;
    if (kind == 1) {
        const int count = NodeCount();
        for (int i = 1; i <= count; ++i) {
            const auto p = DrawnNode(view, core::OpenModelView.Nodes[static_cast<std::size_t>(i)]);
            if (!p) continue;
            const auto [u, v] = *p;
            if (!(X1 <= u && u <= X2 && Y1 < v && v <= Y2)) continue;
            const double d = std::hypot(X - u, Y - v);
            // Keeps the index i, not the node number; entry 12 may well hold node 40.
            if (d < nearest) nearest = d, found = i;
        }
    } else if (kind == 2) {
        const int count = ElementCount();
        for (int e = 1; e <= count; ++e) {
            const auto ends = ElementEnds(view, core::OpenModelView.Elements[static_cast<std::size_t>(e)]);
            if (!ends) continue;
            if (coord::Clipping(ends->uI, ends->vI, ends->uJ, ends->vJ, X1, Y1, X2, Y2) == coord::kClipOutside)
                continue;
            // The box only decides whether an element qualifies; the distance from the press
            // itself ranks those that do.
            const double d = coord::LinePointDist(ends->uI, ends->vI, ends->uJ, ends->vJ, X, Y);
            if (d < nearest) nearest = d, found = e;
        }
    }
    // Zero can mean "none" because entries are counted from 1. A kind other than 1 or 2 also gives
    // 0.
    return found;
}

void PickNearestItem(Model& window, double X, double Y, int kind)
{
    const double tpp = window.TwipsPerPixel();
    const int found = PickNearestPosition(window.View, X, Y, kind, tpp, tpp);
    if (found == 0) {
        Beep();
        return;
    }
    // Set before the popup opens, so the text names this pick. A miss has returned above and
    // leaves the previous text in place.
    DefinitionInfoText = numtext::ShortForm(kind) + "," + numtext::ShortForm(found);
    ShowDefinitionInfo(&window);
}

}  // namespace korvel::ui::drawing_window::ModelData
