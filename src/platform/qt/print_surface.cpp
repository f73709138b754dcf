// The picture surfaces: text lines and the print position, the image surface
// and the recording surface.
#include "platform/qt/print_surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "platform/textfile.h"

namespace korvel::platform {

namespace {

constexpr double TwipsPerInch = 1440.0;

}  // namespace

// Cuts at each LF and drops one CR from the end of a line, so both kinds of line end work. The
// result has at least one entry: "" gives one empty line, and "a\r\n" gives "a" and an empty line.
std::vector<std::string> PrintSurface::SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
    return lines;
}

// Only the first line starts at CurrentX; later ones start at 0. With a line height of 240, "a\nb"
// printed at (300, 0) puts a at (300, 0) and b at (0, 240), and leaves the position at (0, 480).
void PrintSurface::Print(const std::string& text)
{
    double x = CurrentX;
    for (const std::string& line : SplitLines(text)) {
        // An empty line draws nothing but still moves the position down below.
        if (!line.empty()) DrawTextLine(x, CurrentY, line);
        CurrentY += LineHeight();
        x = 0;
    }
    CurrentX = 0;
}

double PrintSurface::TextWidth(const std::string& text) const
{
    double widest = 0;
    for (const std::string& line : SplitLines(text)) widest = std::max(widest, LineWidth(line));
    return widest;
}

double PrintSurface::TextHeight(const std::string& text) const
{
    std::vector<std::string> lines = SplitLines(text);
    // A closing line break adds no height: "a\n" measures one line and "a\n\n" two. The size test
    // keeps the empty text at one line.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return static_cast<double>(lines.size()) * LineHeight();
}

// --- On an image --------------------------------------------------------------

QtPrintSurface::QtPrintSurface(const QFont& font, double dpiX, double dpiY)
    : m_font(font), m_dpiX(dpiX > 0 ? dpiX : 96), m_dpiY(dpiY > 0 ? dpiY : 96)
{
}

// Callers work in twips and the image in pixels: 720 twips at 96 dpi are 48 pixels.
double QtPrintSurface::PxX(double twips) const { return twips * m_dpiX / TwipsPerInch; }
double QtPrintSurface::PxY(double twips) const { return twips * m_dpiY / TwipsPerInch; }

void QtPrintSurface::Resize(double width, double height)
{
    m_width = std::max(width, 0.0);
    m_height = std::max(height, 0.0);
    const int w = static_cast<int>(std::lround(PxX(m_width)));
    const int h = static_cast<int>(std::lround(PxY(m_height)));
    // A size that rounds to no pixels leaves a null image, which the drawing methods check for
    // before they open a painter.
    m_image = (w > 0 && h > 0) ? QImage(w, h, QImage::Format_RGB32) : QImage();
    // A new QImage holds undefined pixels, so it must be filled before anything is drawn.
    Clear();
}

void QtPrintSurface::Clear()
{
    if (!m_image.isNull()) m_image.fill(Qt::white);
    CurrentX = 0;
    CurrentY = 0;
}

void QtPrintSurface::Line(double x1, double y1, double x2, double y2, int width)
{
    if (m_image.isNull()) return;
    QPainter painter(&m_image);
    QPen pen(Qt::black);
    // The width counts image pixels, not twips: only the end points are converted.
    pen.setWidth(width > 1 ? width : 0);  // 0: a cosmetic one-pixel line
    painter.setPen(pen);
    painter.drawLine(QPointF(PxX(x1), PxY(y1)), QPointF(PxX(x2), PxY(y2)));
}

void QtPrintSurface::DrawTextLine(double x, double y, const std::string& line)
{
    if (m_image.isNull()) return;
    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(m_font, &m_image);
    // drawText places the baseline, while y is the top of the line, so the ascent is added.
    painter.drawText(QPointF(PxX(x), PxY(y) + metrics.ascent()), QString::fromStdString(line));
}

double QtPrintSurface::LineWidth(const std::string& line) const
{
    const QFontMetricsF metrics(m_font);
    // The reverse of PxX, so that widths come back in the twips callers position with.
    return metrics.horizontalAdvance(QString::fromStdString(line)) * TwipsPerInch / m_dpiX;
}

double QtPrintSurface::LineHeight() const
{
    const QFontMetricsF metrics(m_font);
    return metrics.height() * TwipsPerInch / m_dpiY;
}

// --- Recording ----------------------------------------------------------------

void RecordingSurface::Resize(double width, double height)
{
    m_width = std::max(width, 0.0);
    m_height = std::max(height, 0.0);
    ++resizes;
    Clear();
}

void RecordingSurface::Clear()
{
    // A clear is recorded as an operation and erases nothing from ops, so the whole history stays
    // readable; Since uses these entries as its marks.
    ops.push_back(Op{Kind::Clear, 0, 0, 0, 0, {}, 0});
    CurrentX = 0;
    CurrentY = 0;
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2, int width)
{
    ops.push_back(Op{Kind::Line, x1, y1, x2, y2, {}, width});
}

void RecordingSurface::DrawTextLine(double x, double y, const std::string& line)
{
    ops.push_back(Op{Kind::Text, x, y, 0, 0, line, 0});
}

double RecordingSurface::LineWidth(const std::string& line) const
{
    // A widthOf function, when set, replaces the reckoning by character width.
    if (widthOf) return widthOf(line);
    return m_charWidth * textfile::SjisWidth(line);
}

std::vector<RecordingSurface::Op> RecordingSurface::Since(Kind kind) const
{
    std::vector<Op> found;
    for (const Op& op : ops) {
        // Each clear discards what was gathered before it, so only operations after the last one
        // remain: text a, clear, text b gives b. Asking for Kind::Clear itself gives an empty
        // list.
        if (op.kind == Kind::Clear) found.clear();
        else if (op.kind == kind) found.push_back(op);
    }
    return found;
}

}  // namespace korvel::platform
