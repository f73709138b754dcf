// The texts of a diagram that keep clear of one another (value labels,
// model numbers, load values, the title and the caption): the clear space two
// labels keep, a label's box on the surface, and the set of the labels placed
// so far, by place, so that a label is tested only against those near it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace korvel::drawing {

// The clear space between two labels. Two labels that run the same way keep
// LabelGap along their text (about one digit: half the text height), so
// that two numbers end to end never read as one; every other way, between
// labels that run different ways and next to a number in a frame,
// LabelMargin (a fifth of it).
double LabelGap(double textHeight);
double LabelMargin(double textHeight);

// A label's box on the surface: its four corners (device units) from the
// top-left one along the text and down its height.
using LabelBox = std::array<double, 8>;  // x1, y1, .. x4, y4
// The box of a text w × h drawn at its anchor on (x, y), turned by alpha
// degrees.
LabelBox TextBoxOf(double x, double y, double w, double h, double alpha, int anchor);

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
    // Whether a label's box (turned by alpha degrees, its text h high;
    // framed: the box is a circle's or a square's drawn around the text)
    // keeps the clear space to every label placed.
    bool Clear(const LabelBox& box, double alpha, double h, bool framed = false) const;
    void Add(const LabelBox& box, double alpha, double h, bool framed = false);
    // Adds the label when it is clear; whether it was.
    bool TryAdd(const LabelBox& box, double alpha, double h, bool framed = false);
    // Forgets every label and fixed text.
    void Reset();
    // A text that is not a label (a title, a caption) that labels keep clear
    // of; tested against every label, whatever its size.
    void AddFixed(const LabelBox& box, double alpha, double h);
    std::size_t Count() const { return m_labels.size(); }

private:
    struct Placed {
        LabelBox box;
        double alpha = 0, h = 0;
        bool framed = false;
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

}  // namespace korvel::drawing
