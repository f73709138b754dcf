// The page document as a drawing surface.
#include "output/figure/page_document_surface.h"

#include <algorithm>
#include <cmath>

#include "platform/math_constants.h"

namespace korvel::output {

namespace {
// Reduces the painters' shapes to the page document's two record kinds, lines and texts. Boxes,
// circles and discs all go through Line, so the current pen width applies to each piece. Text and
// its measurements first copy the surface's font settings into the document, which holds the state
// they depend on. A full circle takes 48 chords, an arc its proportional share.
constexpr int kSegmentsPerCircle = 48;
}  // namespace

int PageDocumentSurface::LineWidth() const
{
    const double dots = PenWidth() / PageDocument::TwipsPerPixelX;
    // At least 1, so a pen thinner than half a pixel does not round to width 0.
    return std::max(1, static_cast<int>(std::lround(dots)));
}

double PageDocumentSurface::TextWidth(const std::string& text) const
{
    m_doc.FontSize = FontSize();
    return m_doc.TextWidth(text);
}

double PageDocumentSurface::TextHeight(const std::string& text) const
{
    m_doc.FontSize = FontSize();
    return m_doc.TextHeight(text);
}

void PageDocumentSurface::Line(double x1, double y1, double x2, double y2, drawing::Colour colour)
{
    m_doc.Line(x1, y1, x2, y2, LineWidth(), colour);
}

void PageDocumentSurface::Box(double x1, double y1, double x2, double y2, drawing::Colour c)
{
    Line(x1, y1, x2, y1, c);
    Line(x2, y1, x2, y2, c);
    Line(x2, y2, x1, y2, c);
    Line(x1, y2, x1, y1, c);
}

void PageDocumentSurface::Circle(double x, double y, double r, drawing::Colour c, std::optional<double> start,
                                 std::optional<double> end)
{
    double a0 = start.value_or(0);
    double a1 = end.value_or(2 * Pi);
    // An arc passing through angle 0 has an end below its start. From 3π/2 to π/2 the end becomes
    // 5π/2, a sweep of π drawn with 24 chords.
    if (start && end && a1 < a0) a1 += 2 * Pi;
    const int n = std::max(2, static_cast<int>(std::ceil(kSegmentsPerCircle * (a1 - a0) / (2 * Pi))));
    // Angles run counter-clockwise as seen; page Y grows downwards.
    double px = x + r * std::cos(a0), py = y - r * std::sin(a0);
    for (int i = 1; i <= n; ++i) {
        // Each angle is computed from i rather than by adding steps, so rounding does not build up
        // and the last chord ends at a1.
        const double a = a0 + (a1 - a0) * i / n;
        const double qx = x + r * std::cos(a), qy = y - r * std::sin(a);
        Line(px, py, qx, qy, c);
        px = qx;
        py = qy;
    }
}

void PageDocumentSurface::Disc(double x, double y, double r, drawing::Colour, drawing::Colour outline)
{
    Circle(x, y, r, outline, std::nullopt, std::nullopt);
}

void PageDocumentSurface::Text(double x, double y, const std::string& text, double angle, drawing::Colour colour)
{
    m_doc.FontName = FontName();
    m_doc.FontSize = FontSize();
    // The document takes whole tenths of the angle's unit: 12.34 is stored as 123.
    m_doc.TextAngle = static_cast<int>(std::lround(angle * 10));
    m_doc.CurrentX = x;
    m_doc.CurrentY = y;
    m_doc.ForeColour = colour;
    m_doc.Text(text);
    // The angle and colour are put back to 0 so that text later written directly to the document
    // does not inherit them; the font and position stay as set.
    m_doc.TextAngle = 0;
    m_doc.ForeColour = 0;
}

}  // namespace korvel::output
