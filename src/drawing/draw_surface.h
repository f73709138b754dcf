// The one drawing vocabulary: a surface in twips (Y downwards) with a font,
// a pen and a fill colour, that draws lines, boxes, circles and arcs, discs
// and texts. The painters draw through the primitives on any implementation
// (a picture on the screen, a printed page, a recording for tests).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvel::drawing {

// Windows RGB colour: red in the lowest byte, blue in the third.
using Colour = std::int32_t;

class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    // --- State: each setter is a state change a surface may act on -------
    virtual void SetFontName(const std::string& name) { m_fontName = name; }
    virtual void SetFontSize(double points) { m_fontSize = points; }
    virtual void SetFontBold(bool bold) { m_fontBold = bold; }
    virtual void SetFontItalic(bool italic) { m_fontItalic = italic; }
    // 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot.
    virtual void SetPenStyle(int style) { m_penStyle = style; }
    // Pixels on a screen picture, twips on a page (0: the thinnest pen).
    virtual void SetPenWidth(double width) { m_penWidth = width; }
    virtual void SetPenColour(Colour c) { m_penColour = c; }
    virtual void SetFillColour(Colour c) { m_fillColour = c; }

    // The offset of the diagram being drawn on a printed page (twips): its
    // model diagram sets its page cell's, and what is drawn on the page is
    // moved by it.
    void SetPageOrigin(double x, double y) { m_pageOriginX = x, m_pageOriginY = y; }
    double PageOriginX() const { return m_pageOriginX; }
    double PageOriginY() const { return m_pageOriginY; }

    // Whether the surface is a printed page (its pen widths in twips, its
    // diagrams fitted into page cells, monochrome when the print asks so,
    // what is drawn echoed to the scratch file) or a screen picture.
    void SetOnPage(bool page) { m_onPage = page; }
    bool OnPage() const { return m_onPage; }

    // The layer of the drawing scratch file that what is drawn on a printed
    // page goes to while the echo is on ("MODEL", "TITLE", "SHEAR", ...).
    void SetScratchLayer(const std::string& layer) { m_scratchLayer = layer; }
    const std::string& ScratchLayer() const { return m_scratchLayer; }

    const std::string& FontName() const { return m_fontName; }
    double FontSize() const { return m_fontSize; }
    bool FontBold() const { return m_fontBold; }
    bool FontItalic() const { return m_fontItalic; }
    int PenStyle() const { return m_penStyle; }
    double PenWidth() const { return m_penWidth; }
    Colour PenColour() const { return m_penColour; }
    Colour FillColour() const { return m_fillColour; }

    // --- Metrics (twips) --------------------------------------------------
    // The size of a text in the current font; a surface may report a
    // negative width (the primitives then shift the other way).
    virtual double TextWidth(const std::string& text) const = 0;
    virtual double TextHeight(const std::string& text) const = 0;
    // Outer size, and the inner drawing area.
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual double ScaleWidth() const { return Width(); }
    virtual double ScaleHeight() const { return Height(); }
    // A page reports its paper size; a screen picture its own size.
    virtual double PageWidth() const { return Width(); }
    virtual double PageHeight() const { return Height(); }
    virtual double TwipsPerPixelX() const = 0;
    // The control's name ("Picture1", "Printer1", ...).
    virtual std::string Name() const = 0;

    // --- Drawing ------------------------------------------------------------
    // Paints the whole surface in its background (white on pictures and pages).
    virtual void Clear() = 0;
    virtual void Line(double x1, double y1, double x2, double y2, Colour colour) = 0;
    // The outline of an axis-parallel rectangle.
    virtual void Box(double x1, double y1, double x2, double y2, Colour colour) = 0;
    // A circle, or with angles the arc from start to end (radians,
    // counter-clockwise as seen).
    virtual void Circle(double x, double y, double r, Colour colour, std::optional<double> start = std::nullopt,
                        std::optional<double> end = std::nullopt) = 0;
    // A disc filled with `fill`, outlined in `outline`.
    virtual void Disc(double x, double y, double r, Colour fill, Colour outline) = 0;
    // A text whose start point (its top-left corner in its own frame) lies
    // at (x, y), turned by `angle` degrees counter-clockwise as seen.
    virtual void Text(double x, double y, const std::string& text, double angle, Colour colour) = 0;

protected:
    std::string m_fontName = "ＭＳ ゴシック";
    double m_fontSize = 9;
    bool m_fontBold = false;
    bool m_fontItalic = false;
    int m_penStyle = 0;
    double m_penWidth = 1;
    Colour m_penColour = 0;
    Colour m_fillColour = 0;
    double m_pageOriginX = 0;
    double m_pageOriginY = 0;
    std::string m_scratchLayer;
    bool m_onPage = false;
};

}  // namespace korvel::drawing
