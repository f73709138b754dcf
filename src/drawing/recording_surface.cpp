// The recording surface: every call appended to its operation list.
#include "drawing/recording_surface.h"

#include "platform/textfile.h"

namespace korvel::drawing {

namespace {
// Keeps a list of operations in call order instead of painting, so a painter's output can be
// examined afterwards. State setters pass the value on to the base class and append an entry,
// drawing calls append only, and measuring leaves the list alone. Of() and DrawCalls() then read
// the list, which grows until its owner empties it; Clear() just adds one more entry.
RecordingSurface::Op State(RecordingSurface::Kind k, double v, const std::string& text = {})
{
    RecordingSurface::Op op{k};
    op.value = v;
    op.text = text;
    return op;
}
}  // namespace

void RecordingSurface::SetFontName(const std::string& name)
{
    DrawSurface::SetFontName(name);
    ops.push_back(State(Kind::FontName, 0, name));
}
void RecordingSurface::SetFontSize(double points)
{
    // The base class must get the size too, as TextHeight() reads it back through FontSize().
    DrawSurface::SetFontSize(points);
    ops.push_back(State(Kind::FontSize, points));
}
void RecordingSurface::SetFontBold(bool bold)
{
    DrawSurface::SetFontBold(bold);
    ops.push_back(State(Kind::FontBold, bold ? 1 : 0));
}
void RecordingSurface::SetFontItalic(bool italic)
{
    DrawSurface::SetFontItalic(italic);
    ops.push_back(State(Kind::FontItalic, italic ? 1 : 0));
}
void RecordingSurface::SetPenStyle(int style)
{
    DrawSurface::SetPenStyle(style);
    ops.push_back(State(Kind::PenStyle, style));
}
void RecordingSurface::SetPenWidth(double width)
{
    DrawSurface::SetPenWidth(width);
    ops.push_back(State(Kind::PenWidth, width));
}
void RecordingSurface::SetPenColour(Colour c)
{
    DrawSurface::SetPenColour(c);
    // Colours go into the colour field, leaving value at 0.
    Op op{Kind::PenColour};
    op.colour = c;
    ops.push_back(op);
}
void RecordingSurface::SetFillColour(Colour c)
{
    DrawSurface::SetFillColour(c);
    Op op{Kind::FillColour};
    op.colour = c;
    ops.push_back(op);
}

double RecordingSurface::TextWidth(const std::string& text) const
{
    // A text of 5 Shift-JIS bytes measures 50, or -50 with negativeWidth set.
    const double w = textfile::SjisWidth(text) * 10.0;
    return negativeWidth ? -w : w;
}

// Size 9 gives 180 twips for every text, even an empty one.
double RecordingSurface::TextHeight(const std::string&) const { return FontSize() * 20.0; }

void RecordingSurface::Clear() { ops.push_back(Op{Kind::Clear}); }

void RecordingSurface::Line(double x1, double y1, double x2, double y2, Colour colour)
{
    ops.push_back(Op{Kind::Line, x1, y1, x2, y2, 0, {}, colour});
}

void RecordingSurface::Box(double x1, double y1, double x2, double y2, Colour colour)
{
    ops.push_back(Op{Kind::Box, x1, y1, x2, y2, 0, {}, colour});
}

void RecordingSurface::Circle(double x, double y, double r, Colour colour, std::optional<double> start,
                              std::optional<double> end)
{
    // The start angle alone decides between arc and circle; an end without a start is not
    // recorded. Both kinds keep the radius in value.
    if (start)
        ops.push_back(Op{Kind::Arc, x, y, *start, end.value_or(0), r, {}, colour});
    else
        ops.push_back(Op{Kind::Circle, x, y, 0, 0, r, {}, colour});
}

void RecordingSurface::Disc(double x, double y, double r, Colour fill, Colour outline)
{
    // The fill goes into colour and the outline into colour2.
    ops.push_back(Op{Kind::Disc, x, y, 0, 0, r, {}, fill, outline});
}

void RecordingSurface::Text(double x, double y, const std::string& text, double angle, Colour colour)
{
    ops.push_back(Op{Kind::Text, x, y, 0, 0, angle, text, colour});
}

std::vector<RecordingSurface::Op> RecordingSurface::Of(Kind kind) const
{
    std::vector<Op> out;
    for (const Op& op : ops)
        if (op.kind == kind) out.push_back(op);
    return out;
}

int RecordingSurface::DrawCalls() const
{
    int n = 0;
    // Relies on the order of Kind: state changes and Clear stand before Line, drawing kinds from
    // Line on. A new kind must be placed to match.
    for (const Op& op : ops)
        if (op.kind >= Kind::Line) ++n;
    return n;
}

}  // namespace korvel::drawing
