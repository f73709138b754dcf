// The Qt drawing surface: QPainter on an image or a printed page.
#include "drawing/qt/qt_draw_surface.h"

#include <QPen>

#include <algorithm>
#include <cmath>

#include "drawing/drawing_state.h"
#include "platform/math_constants.h"

namespace korvel::drawing {

// Draws shapes and text given in twips through a QPainter, on an image of its own, on an outside
// device or inside a rectangle of a painter already at work. Drawing calls fetch their painter
// from Painter(), which hands out the borrowed one or starts its own at first use. Font and pen
// settings stay in the base class and become Qt objects at each call, while measuring and text
// placement share one cached set of metrics. Finish() ends the painting and the destructor calls
// it, so an outside device or painter must outlive the surface.
QtDrawSurface::QtDrawSurface(double widthTwips, double heightTwips, double dpi, std::string name)
    : m_dpiX(dpi), m_dpiY(dpi), m_width(widthTwips), m_height(heightTwips), m_pageWidth(widthTwips),
      m_pageHeight(heightTwips), m_name(std::move(name))
{
    // 4000 twips at 96 dpi are 266.7 pixels, rounded to 267. The floor of 1 matters because a
    // QImage with a zero side is null and cannot be painted on.
    const int w = std::max(1, static_cast<int>(std::lround(Px(widthTwips))));
    const int h = std::max(1, static_cast<int>(std::lround(Py(heightTwips))));
    m_image = QImage(w, h, QImage::Format_RGB32);
    // QImage stores whole dots per metre: 96 dpi is 3779.5, rounded to 3780.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    m_image.setDotsPerMeterX(dpm);
    m_image.setDotsPerMeterY(dpm);
    // A new QImage has uninitialised pixels, so it is filled before anything is drawn.
    m_image.fill(Qt::white);
    m_device = &m_image;
}

QtDrawSurface::QtDrawSurface(QPaintDevice* device, double pageWidthTwips, double pageHeightTwips, std::string name)
    : m_device(device), m_dpiX(device->logicalDpiX()), m_dpiY(device->logicalDpiY()),
      m_width(device->width() * 1440.0 / device->logicalDpiX()),
      m_height(device->height() * 1440.0 / device->logicalDpiY()), m_pageWidth(pageWidthTwips),
      m_pageHeight(pageHeightTwips), m_name(std::move(name))
{
}

QtDrawSurface::QtDrawSurface(QPainter& painter, const QRect& target, std::string name, QColor background)
    : m_device(painter.device()), m_external(&painter), m_target(target), m_background(background),
      m_name(std::move(name))
{
    m_dpiX = m_device->logicalDpiX();
    m_dpiY = m_device->logicalDpiY();
    m_width = target.width() * 1440.0 / m_dpiX;
    m_height = target.height() * 1440.0 / m_dpiY;
    m_pageWidth = m_width;
    m_pageHeight = m_height;
    // Saved before the clip, shift and hint are set, so that the restore in Finish() gives the
    // painter back as it came.
    m_external->save();
    // The clip precedes the shift because target is in the painter's unshifted coordinates; set
    // afterwards it would be moved twice.
    m_external->setClipRect(target);
    m_external->translate(target.topLeft());
    m_external->setRenderHint(QPainter::Antialiasing, true);
}

QtDrawSurface::~QtDrawSurface() { Finish(); }

void QtDrawSurface::Finish()
{
    if (m_external) {
        m_external->restore();
        // With the pointer cleared, a second call, such as the destructor's, does not restore
        // again.
        m_external = nullptr;
        // Makes later drawing throw in Painter() instead of opening a second painter on the
        // borrowed device.
        m_closed = true;
        return;
    }
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

QPainter& QtDrawSurface::Painter()
{
    if (m_external) return *m_external;
    if (m_closed) throw DrawError(91, "描画面はもう閉じています");
    // Started at the first drawing call, so a surface used only for measuring never begins
    // painting on its device.
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(m_device);
        m_painter->setRenderHint(QPainter::Antialiasing, true);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
    return *m_painter;
}

QString QtDrawSurface::FaceOf(const std::string& name)
{
    const QString n = QString::fromStdString(name);
    if (n == QStringLiteral("ＭＳ Ｐゴシック")) return QStringLiteral("IPAPGothic");
    if (n == QStringLiteral("ＭＳ 明朝")) return QStringLiteral("IPAMincho");
    if (n == QStringLiteral("ＭＳ Ｐ明朝")) return QStringLiteral("IPAPMincho");
    // Comes after the exact names: the proportional gothic name also contains this word and would
    // otherwise get the wrong face. An empty name ends here too; other names pass through
    // unchanged.
    if (n.contains(QStringLiteral("ゴシック")) || n.isEmpty()) return QStringLiteral("IPAGothic");
    return n;
}

QColor QtDrawSurface::ColourOf(Colour c)
{
    // Red is in the lowest byte, then green, then blue: 0x0000FF gives (255, 0, 0). The top byte
    // is dropped.
    const auto v = static_cast<std::uint32_t>(c);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

namespace {

// Point sizes on a device: pixels = points × dpi / 72.
int PixelSize(double points, double dpi) { return std::max(1, static_cast<int>(std::lround(points * dpi / 72.0))); }

}  // namespace

QFont QtDrawSurface::CurrentFont() const
{
    QFont f(FaceOf(FontName()));
    // Sized in pixels from the surface's own dpi: 9 points at 96 dpi are 12 pixels.
    f.setPixelSize(PixelSize(FontSize(), m_dpiY));
    f.setBold(FontBold());
    f.setItalic(FontItalic());
    return f;
}

const QFontMetricsF& QtDrawSurface::Metrics() const
{
    FontKey key{FontName(), PixelSize(FontSize(), m_dpiY), FontBold(), FontItalic()};
    // The key holds the pixel size, so point sizes that round to the same pixels share one set of
    // metrics.
    if (!m_metrics || m_metricsKey != key) {
        m_metrics.emplace(CurrentFont(), m_device);
        m_metricsKey = std::move(key);
        // Widths are keyed by text alone and would be wrong under another font.
        m_widths.clear();
    }
    return *m_metrics;
}

// The font setters need not drop the cached metrics, since Metrics() compares the font in force
// whenever it is used.
void QtDrawSurface::SetFontName(const std::string& name) { DrawSurface::SetFontName(name); }
void QtDrawSurface::SetFontSize(double points) { DrawSurface::SetFontSize(points); }
void QtDrawSurface::SetFontBold(bool bold) { DrawSurface::SetFontBold(bold); }
void QtDrawSurface::SetFontItalic(bool italic) { DrawSurface::SetFontItalic(italic); }

QPen QtDrawSurface::CurrentPen(Colour colour) const
{
    // A screen picture's pen width is in pixels, a page's in twips.
    double px = OnPage() ? Px(PenWidth()) : PenWidth();
    QPen pen(ColourOf(colour));
    // Widths up to one pixel become a cosmetic one-pixel pen, which a painter's scaling does not
    // change. On a page at 600 dpi, 10 twips give 4.2 pixels.
    pen.setWidthF(px <= 1 ? 1.0 : px);
    pen.setCosmetic(px <= 1);
    switch (PenStyle()) {
    case 1: pen.setStyle(Qt::DashLine); break;
    case 2: pen.setStyle(Qt::DotLine); break;
    case 3: pen.setStyle(Qt::DashDotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    return pen;
}

double QtDrawSurface::TextWidth(const std::string& text) const
{
    // Fetched before m_widths is touched, because a font change empties that map.
    const QFontMetricsF& metrics = Metrics();
    // Emptied before the insertion, as clearing later would invalidate the iterator read below.
    if (m_widths.size() >= 65536) m_widths.clear();  // bounded: a screen window's surface lives long
    const auto [at, added] = m_widths.try_emplace(text, 0.0);
    if (added) at->second = metrics.horizontalAdvance(QString::fromStdString(text)) * 1440.0 / m_dpiX;
    return at->second;
}

// The height belongs to the font, so the text is ignored and line breaks in it add nothing.
double QtDrawSurface::TextHeight(const std::string&) const { return Metrics().height() * 1440.0 / m_dpiY; }

void QtDrawSurface::Clear()
{
    QPainter& p = Painter();
    p.save();
    // Replaces the pixels instead of blending, so a translucent background is stored as given; the
    // restore brings the former mode back.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (m_external)
        p.fillRect(QRectF(0, 0, m_target.width(), m_target.height()), m_background);
    else
        p.fillRect(QRectF(0, 0, m_device->width(), m_device->height()), Qt::white);
    p.restore();
}

void QtDrawSurface::Line(double x1, double y1, double x2, double y2, Colour colour)
{
    QPainter& p = Painter();
    p.setPen(CurrentPen(colour));
    p.drawLine(QPointF(Px(x1), Py(y1)), QPointF(Px(x2), Py(y2)));
}

void QtDrawSurface::Box(double x1, double y1, double x2, double y2, Colour colour)
{
    QPainter& p = Painter();
    p.setPen(CurrentPen(colour));
    p.setBrush(Qt::NoBrush);
    // Normalised because the two corners may come in any order.
    p.drawRect(QRectF(QPointF(Px(x1), Py(y1)), QPointF(Px(x2), Py(y2))).normalized());
}

void QtDrawSurface::Circle(double x, double y, double r, Colour colour, std::optional<double> start,
                           std::optional<double> end)
{
    QPainter& p = Painter();
    p.setPen(CurrentPen(colour));
    p.setBrush(Qt::NoBrush);
    const QRectF box(Px(x - r), Py(y - r), Px(2 * r), Py(2 * r));
    if (!start) {
        p.drawEllipse(box);
        return;
    }
    // Radians counter-clockwise as seen; Qt takes sixteenths of a degree,
    // counter-clockwise too.
    const double a0 = *start * 180.0 / Pi;
    // A missing end angle counts as 0.
    double a1 = end.value_or(0) * 180.0 / Pi;
    double span = a1 - a0;
    // Keeps the arc counter-clockwise across the zero direction: from 270 to 0 degrees the span is
    // -270, which becomes 90, passed to Qt as 1440.
    if (span < 0) span += 360.0;
    p.drawArc(box, static_cast<int>(std::lround(a0 * 16)), static_cast<int>(std::lround(span * 16)));
}

void QtDrawSurface::Disc(double x, double y, double r, Colour fill, Colour outline)
{
    QPainter& p = Painter();
    p.setPen(CurrentPen(outline));
    p.setBrush(ColourOf(fill));
    p.drawEllipse(QRectF(Px(x - r), Py(y - r), Px(2 * r), Py(2 * r)));
    p.setBrush(Qt::NoBrush);
}

void QtDrawSurface::Text(double x, double y, const std::string& text, double angle, Colour colour)
{
    QPainter& p = Painter();
    const QFont font = CurrentFont();
    p.save();
    p.setFont(font);
    p.setPen(ColourOf(colour));
    // Moved before turning, so the text rotates about (x, y) and not about the surface's corner.
    p.translate(Px(x), Py(y));
    if (angle != 0) p.rotate(-angle);  // counter-clockwise as seen
    // Qt places text by its baseline; going down by the ascent makes (x, y) the top left corner of
    // the text.
    p.drawText(QPointF(0, Metrics().ascent()), QString::fromStdString(text));
    p.restore();
}

}  // namespace korvel::drawing
