// The support symbol of one node: a triangle for a pin, a square for a fixed
// end, a circle for a rotational spring, roller lines for free directions,
// zigzag springs, link marks for the digit 3 and the inclined roller, drawn
// through the primitives in the node's colour at line width 1.
#pragma once

#include <string>

#include "core/view_data.h"
#include "drawing/draw_surface.h"

namespace korvel::drawing {

// Draws the symbol of the node's restraint code with the node at (x, y)
// (device units); the surface's line width is restored afterwards.
void DrawSupport(DrawSurface& surface, const core::ViewNodeRec& node, double x, double y, Colour colour);

// The symbol size S from the smaller side of the surface (S0 = |m| / 60,
// S = S0 × 2.5 / 3, each rounded to the nearest integer, halves to even).
int SymbolSize(const DrawSurface& surface);
// The code with a "3" read as "1" in the U and V places and as "2" in θ.
std::string WorkCode(const std::string& code);
// 2 when the symbol stands left of the node ("100", "101", "102"), else 1.
int SymbolLayout(const std::string& workCode);

// The painters (boxes are top-left and bottom-right corners).
// On the screen one box; on a page four segments, top, right, bottom, left.
void DrawSupportBox(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour);
void DrawSupportLine(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour);
void DrawSpringCircle(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour);
void DrawPinTriangle(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour);
void DrawSidePinTriangle(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour);
void DrawHorizontalSpring(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour);
void DrawVerticalSpring(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour);
void DrawHorizontalLinkMark(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour, int layout);
void DrawVerticalLinkMark(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour, int layout);
void DrawRotationLinkMark(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour);
void DrawInclinedRoller(DrawSurface& s, double x, double y, double angle, const std::string& code, int size,
                        Colour colour);

}  // namespace korvel::drawing
