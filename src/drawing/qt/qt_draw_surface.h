// The drawing surface on a Qt paint device: a picture image on the screen or
// a printed page. Coordinates in twips, fonts mapped to the installed
// Japanese faces, Windows RGB colours.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "drawing/draw_surface.h"

namespace korvel::drawing {

class QtDrawSurface : public DrawSurface {
public:
    // A surface on its own image of width × height twips at dpi; white.
    QtDrawSurface(double widthTwips, double heightTwips, double dpi = 96, std::string name = "Picture1");
    // A surface on an outside device (a printed page): its size is the
    // device's; the page size is the paper's.
    QtDrawSurface(QPaintDevice* device, double pageWidthTwips, double pageHeightTwips, std::string name = "Printer1");
    // A surface on a rectangle of a painter that is already painting (a
    // widget's paint event, a thumbnail): twips from the rectangle's top-left
    // corner at the painter device's resolution; drawing stays inside it.
    // Clear paints the rectangle in `background` (a picture box's colour).
    QtDrawSurface(QPainter& painter, const QRect& target, std::string name = "Picture1",
                  QColor background = Qt::white);
    ~QtDrawSurface() override;

    void SetFontName(const std::string& name) override;
    void SetFontSize(double points) override;
    void SetFontBold(bool bold) override;
    void SetFontItalic(bool italic) override;

    double TextWidth(const std::string& text) const override;
    double TextHeight(const std::string& text) const override;
    double Width() const override { return m_width; }
    double Height() const override { return m_height; }
    double PageWidth() const override { return m_pageWidth; }
    double PageHeight() const override { return m_pageHeight; }
    double TwipsPerPixelX() const override { return 1440.0 / m_dpiX; }
    std::string Name() const override { return m_name; }

    void Clear() override;
    void Line(double x1, double y1, double x2, double y2, Colour colour) override;
    void Box(double x1, double y1, double x2, double y2, Colour colour) override;
    void Circle(double x, double y, double r, Colour colour, std::optional<double> start,
                std::optional<double> end) override;
    void Disc(double x, double y, double r, Colour fill, Colour outline) override;
    void Text(double x, double y, const std::string& text, double angle, Colour colour) override;

    // The picture (own-image surfaces only).
    const QImage& Image() const { return m_image; }
    // Ends painting on an outside device.
    void Finish();

    // The installed face of a font name ("ＭＳ ゴシック" → IPAGothic).
    static QString FaceOf(const std::string& name);
    static QColor ColourOf(Colour c);

private:
    QPainter& Painter();
    QFont CurrentFont() const;
    // The metrics of the font in force on the device: made again only when
    // the font changes (a drawing measures thousands of labels in a few fonts).
    const QFontMetricsF& Metrics() const;
    QPen CurrentPen(Colour colour) const;
    double Px(double twips) const { return twips * m_dpiX / 1440.0; }
    double Py(double twips) const { return twips * m_dpiY / 1440.0; }

    QImage m_image;
    QPaintDevice* m_device = nullptr;
    std::unique_ptr<QPainter> m_painter;
    QPainter* m_external = nullptr;
    QRect m_target;
    QColor m_background = Qt::white;
    bool m_closed = false;
    double m_dpiX = 96, m_dpiY = 96;
    double m_width = 0, m_height = 0, m_pageWidth = 0, m_pageHeight = 0;
    std::string m_name;
    struct FontKey {
        std::string name;
        int pixels = 0;
        bool bold = false, italic = false;
        bool operator==(const FontKey&) const = default;
    };
    mutable std::optional<FontKey> m_metricsKey;
    mutable std::optional<QFontMetricsF> m_metrics;
    // The widths measured in that font, by text (the same few numbers
    // label member after member).
    mutable std::unordered_map<std::string, double> m_widths;
};

}  // namespace korvel::drawing
