// The value labels of the force diagrams: the listed number each states, and
// their places on the surface, each clear of the others, so that a page of a
// large frame shows the largest values readably rather than a pile of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "drawing/draw_surface.h"
#include "drawing/drawing_state.h"

namespace korvel::drawing {

// Whether a label's text says something: a text with no digit 1 to 9 ("0.0",
// "-0.0") reads as zero.
bool LabelShowsValue(const std::string& text);

// The value a label shows: the listing's value of the same quantity (in the
// listing's unit, to its three decimals) when the label shows fewer
// decimals and the page's unit is the listing's, so that a label rounds the
// listed number and never differs from it; otherwise the value itself.
double ListedValue(double value, const std::string& mask);

// The clear space between two labels. Two labels that run the same way keep
// LabelGap along their text (about one digit: half the text height), so
// that two numbers end to end never read as one; every other way, and
// between labels that run different ways, LabelMargin (a fifth of it).
double LabelGap(double textHeight);
double LabelMargin(double textHeight);

// A label's box on the surface: its four corners (device units) from the
// top-left one along the text and down its height.
using LabelBox = std::array<double, 8>;  // x1, y1, .. x4, y4
// The box of a text w × h drawn at its anchor on (x, y), turned by alpha
// degrees.
LabelBox TextBoxOf(double x, double y, double w, double h, double alpha, int anchor);

// Whether a box touches one of the boxes kept clear (both taken as the
// rectangles along the page that hold them).
bool CoversAny(const LabelBox& box, const std::vector<LabelBox>& kept);

// How far a label may move along its member when its own place is not
// clear: the unit direction on the surface (device units) and the room there
// is; with bothWays it may also move the other way.
struct LabelSlide {
    double ux = 0, uy = 0;
    double room = 0;
    bool bothWays = false;
};
// The slide of a label at device point (x1, y1) towards (x2, y2): along that
// line, with half its length as room.
LabelSlide SlideTowards(double x1, double y1, double x2, double y2);

// The labels placed so far, kept by place in square cells of the surface, so
// that a label is tested only against the labels near it.
class PlacedLabels {
public:
    // Whether a label's box (turned by alpha degrees, its text h high) keeps
    // the clear space to every label placed.
    bool Clear(const LabelBox& box, double alpha, double h) const;
    void Add(const LabelBox& box, double alpha, double h);
    // A text that is not a label (a title, a caption) that labels keep clear
    // of; tested against every label, whatever its size.
    void AddFixed(const LabelBox& box, double alpha, double h);
    std::size_t Count() const { return m_labels.size(); }

private:
    struct Placed {
        LabelBox box;
        double alpha = 0, h = 0;
    };
    struct Span {
        long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    Span CellsOf(const LabelBox& box, double grow) const;
    static std::uint64_t Key(long long cx, long long cy);

    std::vector<Placed> m_labels;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> m_cells;
    std::vector<std::uint32_t> m_large;  // labels too big for the cells, fixed texts
    double m_cell = 0;                    // the side of a cell, from the first label's size
    double m_tallest = 0;                 // the highest text placed
};

// The value labels of one diagram: a painter adds the labels of its members
// as it draws them, and draws the labels at the end.
class ValueLabels {
public:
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
    // the labels placed before and of the host's title and caption, moved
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
    std::vector<Pending> m_labels;
};

}  // namespace korvel::drawing
