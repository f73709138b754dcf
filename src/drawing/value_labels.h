// The value labels of the force diagrams: the listed number each states, and
// their places on the surface, each clear of the others, so that a page of a
// large frame shows the largest values readably rather than a pile of them.
#pragma once

#include <string>
#include <vector>

#include "core/result_arrays.h"
#include "drawing/draw_surface.h"
#include "drawing/drawing_state.h"
#include "drawing/placed_labels.h"

namespace korvel::drawing {

// Whether a label's text says something: a text with no digit 1 to 9 ("0.0",
// "-0.0") reads as zero.
bool LabelShowsValue(const std::string& text);

// The value a label shows: the listing's value of the same quantity (in the
// listing's unit, to its three decimals) when the label shows fewer
// decimals and the page's unit is the listing's (by the output units of
// `model`), so that a label rounds the listed number and never differs from
// it; otherwise the value itself.
double ListedValue(const core::ModelUnits& model, double value, const std::string& mask);

// The value labels of one diagram of `model`'s results: a painter adds the
// labels of its members as it draws them, and draws the labels at the end.
class ValueLabels {
public:
    explicit ValueLabels(const core::ModelUnits& model) : m_model(model) {}

    // A label of `value` in `mask` for the model point (px, py), anchored at
    // device (x, y): kept only when the point lies inside the visible window
    // and its text (the listed value in the mask) is not a zero. It is
    // measured in the surface's current font. `elem` and `place` (1 start,
    // 2 end, 3 centre) name it among labels of equal size.
    void Add(const ViewFormVars& host, const DrawSurface& surface, double px, double py, double x, double y,
             double value, const std::string& mask, double alpha, int anchor, Colour colour, LabelSlide slide,
             int elem, int place);
    // Places the labels, the largest value first (then by member number and
    // place): each where the painter put it or, when that is not clear of
    // the labels placed before and of what the host's diagram placed (its
    // title, caption and numbers, which the placed labels join), moved
    // along its slide in steps of half its height within the room, to the
    // first place that is clear. A label that finds no clear place is left
    // out (its value stays in the listing and the CSV). Then draws the
    // labels placed, in the order they were added, in the surface's current
    // font. Returns how many were left out.
    int Draw(const ViewFormVars& host, DrawSurface& surface);

private:
    struct Pending {
        double x = 0, y = 0, w = 0, h = 0;
        std::string text;
        double alpha = 0;
        int anchor = 0;
        Colour colour = 0;
        LabelSlide slide;
        double magnitude = 0;
        int elem = 0, place = 0;
        bool drawn = false;
    };
    core::ModelUnits m_model;
    std::vector<Pending> m_labels;
};

}  // namespace korvel::drawing
