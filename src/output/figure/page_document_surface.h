// The drawing surface of a printed figure page: the painters' lines, circles
// and texts become the page document's records, which preview, printer and
// clipboard replay.
#pragma once

#include "drawing/draw_surface.h"
#include "output/page_document.h"

namespace korvel::output {

// Page records keep the colour of each line and text but no curves: a circle
// or an arc becomes a chain of short lines, a disc its outline.
class PageDocumentSurface : public drawing::DrawSurface {
public:
    explicit PageDocumentSurface(PageDocument& doc) : m_doc(doc) {}

    double TextWidth(const std::string& text) const override;
    double TextHeight(const std::string& text) const override;
    double Width() const override { return m_doc.PageWidth(); }
    double Height() const override { return m_doc.PageHeight(); }
    double TwipsPerPixelX() const override { return PageDocument::TwipsPerPixelX; }
    std::string Name() const override { return m_doc.Name; }

    void Clear() override {}
    void Line(double x1, double y1, double x2, double y2, drawing::Colour colour) override;
    void Box(double x1, double y1, double x2, double y2, drawing::Colour colour) override;
    void Circle(double x, double y, double r, drawing::Colour colour, std::optional<double> start,
                std::optional<double> end) override;
    void Disc(double x, double y, double r, drawing::Colour fill, drawing::Colour outline) override;
    void Text(double x, double y, const std::string& text, double angle, drawing::Colour colour) override;

private:
    int LineWidth() const;
    PageDocument& m_doc;
};

}  // namespace korvel::output
