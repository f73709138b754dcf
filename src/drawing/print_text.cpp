// Line-by-line printing on a drawing surface.
#include "drawing/print_text.h"

namespace korvel::drawing {

// Walks the text once, drawing each piece at the running position, so a later call can go on from
// x and y.
void PrintLines(DrawSurface& s, double& x, double& y, const std::string& text, Colour colour)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) s.Text(x, y, line, 0, colour);
        // An empty line is measured as "W", so blank lines, and an empty text, still move y down.
        y += s.TextHeight(line.empty() ? std::string("W") : line);
        x = 0;
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
}

}  // namespace korvel::drawing
