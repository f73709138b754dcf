// A surface that records every state change and drawing call in order, with
// fixed text metrics, for the tests of the painters.
#pragma once

#include <string>
#include <vector>

#include "drawing/draw_surface.h"

namespace korvel::drawing {

class RecordingSurface : public DrawSurface {
public:
    enum class Kind {
        FontName, FontSize, FontBold, FontItalic, PenStyle, PenWidth, PenColour, FillColour,
        Clear, Line, Box, Circle, Arc, Disc, Text
    };
    struct Op {
        Kind kind;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // coordinates, radius in x2, angles in x2/y2 of an arc
        double value = 0;                        // a number state, a text's angle, an arc's radius
        std::string text{};                      // font name, text
        Colour colour = 0, colour2 = 0;
    };

    RecordingSurface(double width = 4000, double height = 2000, std::string name = "Picture1")
        : m_width(width), m_height(height), m_name(std::move(name)) {}

    void SetFontName(const std::string& name) override;
    void SetFontSize(double points) override;
    void SetFontBold(bool bold) override;
    void SetFontItalic(bool italic) override;
    void SetPenStyle(int style) override;
    void SetPenWidth(double width) override;
    void SetPenColour(Colour c) override;
    void SetFillColour(Colour c) override;

    // Shift-JIS bytes × 10 twips wide (negated when negativeWidth), the font
    // size × 20 twips high.
    double TextWidth(const std::string& text) const override;
    double TextHeight(const std::string& text) const override;
    double Width() const override { return m_width; }
    double Height() const override { return m_height; }
    double ScaleWidth() const override { return scaleWidth >= 0 ? scaleWidth : m_width; }
    double ScaleHeight() const override { return scaleHeight >= 0 ? scaleHeight : m_height; }
    double PageWidth() const override { return m_width; }
    double PageHeight() const override { return m_height; }
    double TwipsPerPixelX() const override { return twipsPerPixel; }
    std::string Name() const override { return m_name; }

    void Clear() override;
    void Line(double x1, double y1, double x2, double y2, Colour colour) override;
    void Box(double x1, double y1, double x2, double y2, Colour colour) override;
    void Circle(double x, double y, double r, Colour colour, std::optional<double> start,
                std::optional<double> end) override;
    void Disc(double x, double y, double r, Colour fill, Colour outline) override;
    void Text(double x, double y, const std::string& text, double angle, Colour colour) override;

    void SetSize(double width, double height) { m_width = width; m_height = height; }

    std::vector<Op> ops;
    bool negativeWidth = false;
    double twipsPerPixel = 15;
    double scaleWidth = -1;   // -1: the outer size
    double scaleHeight = -1;

    // The recorded operations of one kind.
    std::vector<Op> Of(Kind kind) const;
    // The count of drawing calls (lines, boxes, circles, arcs, discs, texts).
    int DrawCalls() const;

private:
    double m_width;
    double m_height;
    std::string m_name;
};

}  // namespace korvel::drawing
