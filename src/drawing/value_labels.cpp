// The value labels of the force diagrams: their numbers and their places.
#include "drawing/value_labels.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "drawing/draw_pulse.h"
#include "drawing/primitives.h"
#include "platform/math_constants.h"
#include "platform/numtext.h"

namespace korvel::drawing {

// Gathers the numbers of a force diagram while its members are drawn and decides only at the end
// which of them fit. ValueLabels::Add filters each value, turns it into text by way of ListedValue
// and measures it; Draw then gives places to the pending labels, draws those that found one and
// empties the list. Because measuring happens in Add and drawing in Draw, the surface has to carry
// the same font in both.
bool LabelShowsValue(const std::string& text)
{
    for (const char c : text)
        if (c >= '1' && c <= '9') return true;
    return false;
}

double ListedValue(const core::ModelUnits& m, double value, const std::string& mask)
{
    // The listing prints forces and moments to three decimals in t or kN
    // (the page's units); in kg or N it prints a thousand times the page's
    // number, whose rounding no label of three decimals or fewer can show.
    constexpr int kListedDecimals = 3;
    const std::size_t point = mask.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mask.size() - point - 1);
    // A mask of "0.00" counts 2 decimals and goes on to the listing's rounding; "0.000" counts 3
    // and keeps the raw value.
    if (decimals >= kListedDecimals || m.SmallForceUnit != 0 || (m.OutputUnits != 0 && m.OutputUnits != 1))
        return value;
    if (!std::isfinite(value)) return value;
    // 1.2496 comes back as 1.25, so a mask of one decimal starts from the listed 1.250 and not
    // from the raw number.
    return numtext::Val(numtext::FormatMask(value, "0.000"));
}

// --- ValueLabels -------------------------------------------------------------

void ValueLabels::Add(const ViewFormVars& host, const DrawSurface& surface, double px, double py, double x, double y,
                      double value, const std::string& mask, double alpha, int anchor, Colour colour,
                      LabelSlide slide, int elem, int place)
{
    if (px < host.Vxmin || px > host.Vxmax || py < host.Vymin || py > host.Vymax) return;
    if (value == 0) return;
    const double listed = ListedValue(m_model, value, mask);
    std::string text = numtext::FormatMask(listed, mask);
    if (!LabelShowsValue(text)) return;
    Pending label;
    label.x = x, label.y = y;
    label.w = surface.TextWidth(text);
    label.h = surface.TextHeight(text);
    label.text = std::move(text);
    label.alpha = alpha;
    label.anchor = anchor;
    label.colour = colour;
    label.slide = slide;
    // Ranking by the listed number makes labels that read alike tie, so member and place settle
    // their order.
    label.magnitude = std::fabs(listed);
    label.elem = elem, label.place = place;
    m_labels.push_back(std::move(label));
}

int ValueLabels::Draw(const ViewFormVars& host, DrawSurface& surface)
{
    // Indices are sorted instead of the labels, which leaves m_labels in the order of adding for
    // the drawing pass.
    std::vector<std::size_t> order(m_labels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        const Pending& p = m_labels[a];
        const Pending& q = m_labels[b];
        if (p.magnitude != q.magnitude) return p.magnitude > q.magnitude;
        if (p.elem != q.elem) return p.elem < q.elem;
        return p.place < q.place;
    });

    // What the model diagram placed (the title, the caption, the model's
    // numbers) stands first: no label goes over it.
    PlacedLabels placed = host.Labels;
    int leftOut = 0;
    for (const std::size_t i : order) {
        if (!DrawingGoesOn()) break;
        Pending& l = m_labels[i];
        const double step = std::fabs(l.h) / 2;
        LabelBox box = TextBoxOf(l.x, l.y, l.w, l.h, l.alpha, l.anchor);
        bool clear = placed.Clear(box, l.alpha, l.h);
        // With a height of 10 and a room of 12 the step is 5: offsets +5, -5, +10, -10 are tried
        // (only the positive ones without bothWays) and 15 is past the room. A zero height gives a
        // zero step, which would never use up the room, hence the step > 0 test.
        for (int k = 1; !clear && step > 0 && k * step <= l.slide.room; ++k) {
            for (const int sense : {1, -1}) {
                if (sense < 0 && !l.slide.bothWays) continue;
                const double mx = l.x + sense * k * step * l.slide.ux, my = l.y + sense * k * step * l.slide.uy;
                const LabelBox moved = TextBoxOf(mx, my, l.w, l.h, l.alpha, l.anchor);
                if (placed.Clear(moved, l.alpha, l.h)) {
                    l.x = mx, l.y = my, box = moved;
                    clear = true;
                    break;
                }
            }
        }
        if (!clear) {
            ++leftOut;
            continue;
        }
        placed.Add(box, l.alpha, l.h);
        l.drawn = true;
    }
    for (const Pending& l : m_labels) {
        if (!DrawingGoesOn()) break;
        if (l.drawn) DrawText(surface, l.x, l.y, l.text, l.alpha, l.anchor, l.colour);
    }
    m_labels.clear();
    return leftOut;
}

}  // namespace korvel::drawing
