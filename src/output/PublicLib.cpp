// Rotated print text, point rotation and paper sizes.
#include "output/PublicLib.h"

#include "platform/math_constants.h"
#include "platform/utility.h"

#include <cmath>
#include <cstdint>

namespace korvel::output {

namespace {

// Puts a text box on a page by converting mm to twips, shrinking the characters to a width and
// working out the top left corner that PrintTarget::Text expects for a given anchor.
// PrintRotatedText changes the target's font size, angle and position as it goes, and uses
// RotatePoint for slanted text. The paper lookups stand apart and rest on a fixed table and a
// switch.
struct Paper {
    const char* name;
    double width;
    double height;
};

constexpr Paper Papers[] = {
    {"A0", 841, 1189}, {"A1", 594, 841}, {"A2", 420, 594}, {"A3", 297, 420}, {"A4", 210, 297},
    {"A5", 148, 210},  {"A6", 105, 148}, {"A7", 74, 105},  {"A8", 52, 74},   {"A9", 37, 52},
    {"A10", 26, 37},   {"B0", 1030, 1456}, {"B1", 728, 1030}, {"B2", 515, 728}, {"B3", 364, 515},
    {"B4", 257, 364},  {"B5", 182, 257}, {"B6", 128, 182}, {"B7", 91, 128},  {"B8", 64, 91},
    {"B9", 45, 64},    {"B10", 32, 45},
};

}  // namespace

void PrintRotatedText(PrintTarget& target, double x, double y, double widthLimit, const std::string& text,
                      int anchor, double sizeMm, std::optional<int> angle, int reset) {
    int a10 = angle ? static_cast<std::int16_t>(*angle) : target.TextAngle;
    // The character size in tenths of a millimetre, so that the 0.1 mm steps stay exact.
    long sizeTenths = std::lround(sizeMm * 10.0);
    target.FontSize = MmToPoints(sizeTenths / 10.0);
    // -900 becomes 2700 and 3600 becomes 0, so the tests for 0 and 900 below see one form of each
    // direction.
    a10 %= 3600;
    if (a10 < 0) a10 = 3600 + a10;
    if (widthLimit > 0) {
        const long floorTenths = std::lround(SmallestFitSizeMm * 10.0);
        // The width is measured again after each change of FontSize. A 3.0 mm text starts at 30
        // tenths and can drop to 5; one that starts below 5 keeps its size.
        while (sizeTenths > floorTenths && TwipsToMm(target.TextWidth(text)) > widthLimit) {
            --sizeTenths;
            target.FontSize = MmToPoints(sizeTenths / 10.0);
        }
    }
    target.TextAngle = a10;
    const double tw = target.TextWidth(text);
    const double th = target.TextHeight(text);
    const double x0 = MmToTwips(x);
    const double y0 = MmToTwips(y);
    double px = x0, py = y0;
    const double a = a10 * Pi / 1800.0;
    // The added 10 or 20 picks the formulas: anchor 4 stays 4 unturned, becomes 14 when slanted
    // and 24 at 90 degrees, where the box stands on end and its height shifts x while its width
    // shifts y.
    int code = anchor;
    if (a10 == 900) {
        code += 20;
    } else if (a10 != 0) {
        code += 10;
    }
    if (code >= 0 && code <= 8) {
        const int r = code / 3, c = code % 3;
        px = x0 - c * tw / 2.0;
        py = y0 - (2 - r) * th / 2.0;
    } else if (code >= 10 && code <= 18) {
        const int r = (code - 10) / 3, c = (code - 10) % 3;
        const double k = c / 2.0, v = r / 2.0;
        const double bx = x0 - k * tw * std::cos(a);
        const double by = y0 + k * tw * std::sin(a) + v * th;
        px = bx;
        py = by - th;
        RotatePoint(bx, by, px, py, a);
    } else if (code >= 20 && code <= 28) {
        const int r = (code - 20) / 3, c = (code - 20) % 3;
        px = x0 - (2 - r) * th / 2.0;
        py = y0 + c * tw / 2.0;
    }
    target.CurrentX = px;
    target.CurrentY = py;
    target.Text(text);
    if (reset != 0) target.TextAngle = 0;
}

// Negating dy turns the downward page axis upwards for the usual rotation formula, and ry is
// negated back. (10, 0) turned about (0, 0) by Pi / 2 ends at (0, -10), above the centre.
void RotatePoint(double cx, double cy, double& x, double& y, double angle) {
    const double dx = x - cx;
    const double dy = -(y - cy);
    const double rx = dx * std::cos(angle) - dy * std::sin(angle);
    const double ry = dx * std::sin(angle) + dy * std::cos(angle);
    x = cx + rx;
    y = cy - ry;
}

bool PaperSizeMm(const std::string& name, double& width, double& height) {
    for (const Paper& p : Papers) {
        if (name == p.name) {
            width = p.width;
            height = p.height;
            return true;
        }
    }
    return false;
}

std::string PaperNameOfCode(int code) {
    switch (code) {
    case 8: return "A3";
    case 12: return "B4";
    case 256: return "A1";
    default: return "A4";
    }
}

}  // namespace korvel::output
