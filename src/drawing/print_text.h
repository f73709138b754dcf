// Text printed from a print position, line by line, on a drawing surface:
// what a picture that reports text (the explanation window's pictures) needs
// on top of the drawing vocabulary.
#pragma once

#include <string>

#include "drawing/draw_surface.h"

namespace korvel::drawing {

// Prints the lines of a text (joined by CR LF or LF): the first at
// (x, y), each further one at the left edge one text height lower; x and y
// end at the left edge under the last line. Empty lines draw nothing.
void PrintLines(DrawSurface& s, double& x, double& y, const std::string& text, Colour colour = 0);

}  // namespace korvel::drawing
