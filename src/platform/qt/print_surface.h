// A surface that text is printed and lines are drawn on, in twips from its
// top-left corner, with a print position that moves as text is printed (the
// picture surfaces of the explanation window). QtPrintSurface keeps what was
// drawn on a retained image; RecordingSurface records every call with fixed
// text metrics, for tests.
#pragma once

#include <QFont>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace korvel::platform {

class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    // The surface's size in twips; a new size clears it.
    virtual void Resize(double width, double height) = 0;
    double Width() const { return m_width; }
    double Height() const { return m_height; }

    // Paints the surface white; the print position returns to (0, 0).
    virtual void Clear() = 0;
    // Prints the lines of a text (joined by CR LF, or LF): the first at the
    // print position, each further one at the left edge one line lower. The
    // print position ends at the left edge under the last line.
    void Print(const std::string& text);
    // The width of the widest line and the height of all lines (a final line
    // end opens no further line), in twips.
    double TextWidth(const std::string& text) const;
    double TextHeight(const std::string& text) const;
    // A straight line; width 0 or 1 is the thinnest line (one pixel).
    virtual void Line(double x1, double y1, double x2, double y2, int width) = 0;

    // The print position, in twips.
    double CurrentX = 0;
    double CurrentY = 0;

    // The lines of a text as Print sees them.
    static std::vector<std::string> SplitLines(const std::string& text);

protected:
    virtual void DrawTextLine(double x, double y, const std::string& line) = 0;
    virtual double LineWidth(const std::string& line) const = 0;
    virtual double LineHeight() const = 0;

    double m_width = 0;
    double m_height = 0;
};

// On an image of the surface's size in pixels of the given resolution, black
// on white in the given font.
class QtPrintSurface : public PrintSurface {
public:
    QtPrintSurface(const QFont& font, double dpiX, double dpiY);

    void Resize(double width, double height) override;
    void Clear() override;
    void Line(double x1, double y1, double x2, double y2, int width) override;

    const QImage& Image() const { return m_image; }
    const QFont& Font() const { return m_font; }

protected:
    void DrawTextLine(double x, double y, const std::string& line) override;
    double LineWidth(const std::string& line) const override;
    double LineHeight() const override;

private:
    double PxX(double twips) const;
    double PxY(double twips) const;

    QFont m_font;
    double m_dpiX;
    double m_dpiY;
    QImage m_image;
};

// Records every call. A line of text is as wide as its Shift-JIS bytes times
// charWidth; every line is lineHeight high.
class RecordingSurface : public PrintSurface {
public:
    enum class Kind { Clear, Text, Line };
    struct Op {
        Kind kind;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::string text;
        int width = 0;
    };

    RecordingSurface(double charWidth, double lineHeight) : m_charWidth(charWidth), m_lineHeight(lineHeight) {}

    void Resize(double width, double height) override;
    void Clear() override;
    void Line(double x1, double y1, double x2, double y2, int width) override;

    std::vector<Op> ops;
    int resizes = 0;
    // When set, the width of a line instead of its bytes times charWidth.
    std::function<double(const std::string& line)> widthOf;

    // The operations since the last Clear, of one kind.
    std::vector<Op> Since(Kind kind) const;

protected:
    void DrawTextLine(double x, double y, const std::string& line) override;
    double LineWidth(const std::string& line) const override;
    double LineHeight() const override { return m_lineHeight; }

private:
    double m_charWidth;
    double m_lineHeight;
};

}  // namespace korvel::platform
