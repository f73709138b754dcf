// The page-layout sketches and the surface in 0-to-100 coordinates.
#include "ui/view/layout_sketch.h"

#include <array>
#include <vector>

namespace korvel::ui {

namespace {

// Draws the small page-layout pictures as black boxes on a page that measures 100 by 100 whatever
// its real size. DrawLayoutSketch picks the boxes for a layout index, and PercentSurface
// multiplies their coordinates by its two scale factors before handing them to the target surface.
struct SketchRect {
    double left, top, right, bottom;
};

constexpr drawing::Colour Black = 0;

}  // namespace

void DrawLayoutSketch(drawing::DrawSurface& surface, int index)
{
    // The position in the table is the page-layout index. Boxes keep 10 units from the edge and
    // from each other: two columns take 10 to 45 and 55 to 90, three take 10 to 30, 40 to 60 and
    // 70 to 90.
    static const std::array<std::vector<SketchRect>, PageLayoutCount> sketches = {{
        {{10, 10, 90, 90}},
        {{10, 10, 45, 90}, {55, 10, 90, 90}},
        {{10, 10, 90, 45}, {10, 55, 90, 90}},
        {{10, 10, 30, 90}, {40, 10, 60, 90}, {70, 10, 90, 90}},
        {{10, 10, 90, 30}, {10, 40, 90, 60}, {10, 70, 90, 90}},
        {{10, 10, 45, 45}, {10, 55, 45, 90}, {55, 55, 90, 90}, {55, 10, 90, 45}},
    }};
    // An unknown index draws nothing.
    if (index < 0 || index >= PageLayoutCount) return;
    for (const SketchRect& r : sketches[static_cast<std::size_t>(index)])
        surface.Box(r.left, r.top, r.right, r.bottom, Black);
}

void PercentSurface::SetFontName(const std::string& name)
{
    // Each style setter updates the base class as well as the target, so both hold the same state.
    // Font sizes and pen widths go through unscaled.
    DrawSurface::SetFontName(name);
    m_target.SetFontName(name);
}
void PercentSurface::SetFontSize(double points)
{
    DrawSurface::SetFontSize(points);
    m_target.SetFontSize(points);
}
void PercentSurface::SetFontBold(bool bold)
{
    DrawSurface::SetFontBold(bold);
    m_target.SetFontBold(bold);
}
void PercentSurface::SetFontItalic(bool italic)
{
    DrawSurface::SetFontItalic(italic);
    m_target.SetFontItalic(italic);
}
void PercentSurface::SetPenStyle(int style)
{
    DrawSurface::SetPenStyle(style);
    m_target.SetPenStyle(style);
}
void PercentSurface::SetPenWidth(double width)
{
    DrawSurface::SetPenWidth(width);
    m_target.SetPenWidth(width);
}
void PercentSurface::SetPenColour(drawing::Colour c)
{
    DrawSurface::SetPenColour(c);
    m_target.SetPenColour(c);
}
void PercentSurface::SetFillColour(drawing::Colour c)
{
    DrawSurface::SetFillColour(c);
    m_target.SetFillColour(c);
}

void PercentSurface::Line(double x1, double y1, double x2, double y2, drawing::Colour colour)
{
    m_target.Line(x1 * Sx(), y1 * Sy(), x2 * Sx(), y2 * Sy(), colour);
}

void PercentSurface::Box(double x1, double y1, double x2, double y2, drawing::Colour colour)
{
    // Across and down have separate factors: with 2 and 1.5 the box 10, 10, 45, 90 arrives as 20,
    // 15, 90, 135.
    m_target.Box(x1 * Sx(), y1 * Sy(), x2 * Sx(), y2 * Sy(), colour);
}

void PercentSurface::Circle(double x, double y, double r, drawing::Colour colour, std::optional<double> start,
                            std::optional<double> end)
{
    // A radius is measured across, as the runtime's Circle measures it.
    m_target.Circle(x * Sx(), y * Sy(), r * Sx(), colour, start, end);
}

void PercentSurface::Disc(double x, double y, double r, drawing::Colour fill, drawing::Colour outline)
{
    // The radius uses the horizontal factor alone, so a disc stays round when the two differ.
    m_target.Disc(x * Sx(), y * Sy(), r * Sx(), fill, outline);
}

void PercentSurface::Text(double x, double y, const std::string& text, double angle, drawing::Colour colour)
{
    // Only the anchor point is scaled; the angle passes through as given.
    m_target.Text(x * Sx(), y * Sy(), text, angle, colour);
}

}  // namespace korvel::ui
