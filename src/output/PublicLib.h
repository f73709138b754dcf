// Rotated print text, point rotation and paper sizes: the layout helpers every
// printed page is written with.
#pragma once

#include <optional>
#include <string>

namespace korvel::output {

// The page a text is written on. Lengths are twips from the page's top left
// corner, y downwards; angles are tenths of a degree counter-clockwise.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    double FontSize = 10;  // points
    int TextAngle = 0;     // tenths of a degree
    double CurrentX = 0;   // twips
    double CurrentY = 0;

    // The size of a text in the current font, in twips.
    virtual double TextWidth(const std::string& text) const = 0;
    virtual double TextHeight(const std::string& text) const = 0;
    // Writes the text with its top left corner at (CurrentX, CurrentY),
    // turned by TextAngle about that corner.
    virtual void Text(const std::string& text) = 0;
};

// The smallest character size the width fit shrinks a text to, in mm.
inline constexpr double SmallestFitSizeMm = 0.5;

// Writes a text at (x, y) mm, with the point of its box that the anchor code
// names (row = code / 3: 0 bottom, 1 middle, 2 top; column = code % 3: 0 left,
// 1 centre, 2 right) on that point. A width limit above 0 shrinks the
// character size in 0.1 mm steps until the text fits (never below
// SmallestFitSizeMm). Without an angle the target's current angle is used; a
// reset flag other than 0 sets the angle back to 0 afterwards.
void PrintRotatedText(PrintTarget& target, double x, double y, double widthLimit, const std::string& text,
                      int anchor, double sizeMm, std::optional<int> angle = std::nullopt, int reset = 0);

// Turns (x, y) about (cx, cy) by angle radians, counter-clockwise on the page
// (device y grows downwards).
void RotatePoint(double cx, double cy, double& x, double& y, double angle);

// The width (shorter side) and height in mm of a named paper: "A0".."A10"
// (ISO 216) and "B0".."B10" (JIS P 0138), upper case. Any other name leaves
// both unchanged; returns whether the name was known.
bool PaperSizeMm(const std::string& name, double& width, double& height);

// The paper name of a printer paper-size code: 9 "A4", 8 "A3", 12 "B4",
// 256 "A1"; any other code is taken as A4, as the printer dialog does.
std::string PaperNameOfCode(int code);

}  // namespace korvel::output
