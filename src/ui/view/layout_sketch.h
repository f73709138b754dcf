// The sketches of the six page layouts of a batch print (one diagram a page,
// two side by side, ... two rows of two), drawn in coordinates that run from
// 0 to 100 across and down whatever the picture's proportions.
#pragma once

#include "drawing/draw_surface.h"

namespace korvel::ui {

inline constexpr int PageLayoutCount = 6;

// Draws the black rectangle outlines of page layout `index` (0 to 5) on a
// surface whose coordinates run from 0 to 100; any other index draws nothing.
// Neither clears the surface nor changes its colours.
void DrawLayoutSketch(drawing::DrawSurface& surface, int index);

// A surface in coordinates from 0 to 100 across and down over the whole
// drawing area of another surface (the picture's Scale (0,0)-(100,100)).
// State changes and drawing pass through to the target.
class PercentSurface : public drawing::DrawSurface {
public:
    explicit PercentSurface(drawing::DrawSurface& target) : m_target(target) {}

    void SetFontName(const std::string& name) override;
    void SetFontSize(double points) override;
    void SetFontBold(bool bold) override;
    void SetFontItalic(bool italic) override;
    void SetPenStyle(int style) override;
    void SetPenWidth(double width) override;
    void SetPenColour(drawing::Colour c) override;
    void SetFillColour(drawing::Colour c) override;

    double TextWidth(const std::string& text) const override { return m_target.TextWidth(text) / Sx(); }
    double TextHeight(const std::string& text) const override { return m_target.TextHeight(text) / Sy(); }
    double Width() const override { return 100; }
    double Height() const override { return 100; }
    double TwipsPerPixelX() const override { return m_target.TwipsPerPixelX() / Sx(); }
    std::string Name() const override { return m_target.Name(); }

    void Clear() override { m_target.Clear(); }
    void Line(double x1, double y1, double x2, double y2, drawing::Colour colour) override;
    void Box(double x1, double y1, double x2, double y2, drawing::Colour colour) override;
    void Circle(double x, double y, double r, drawing::Colour colour, std::optional<double> start,
                std::optional<double> end) override;
    void Disc(double x, double y, double r, drawing::Colour fill, drawing::Colour outline) override;
    void Text(double x, double y, const std::string& text, double angle, drawing::Colour colour) override;

private:
    // Target units per unit of this surface.
    double Sx() const { return m_target.ScaleWidth() / 100.0; }
    double Sy() const { return m_target.ScaleHeight() / 100.0; }
    drawing::DrawSurface& m_target;
};

}  // namespace korvel::ui
