// The symbols of member loads on the load-check diagram: a hatched band (or
// a trapezoid, panels, parts, a triangle) of fixed height along the member, or
// block arrows for point loads. The load's sign picks the side, its direction
// code MG (0 member axes, 1 global vertical, 2 global horizontal) the
// direction, its kind the shape. Positions are device units (twips, Y down).
#pragma once

#include <string>

#include "core/member_load_kinds.h"
#include "drawing/draw_surface.h"

namespace korvel::drawing {

// The member-load kinds, whose groups share a symbol. Without a length (Ly
// 0), kinds kTrapezoidLoad to kEndPartsLoad are drawn as that many point loads
// and the triangles as a uniform load.
using core::kCentralPartLoad;
using core::kCentralTriangleLoad;
using core::kEndPartsLoad;
using core::kFirstPanelLoad;
using core::kFirstPointLoads;
using core::kLastPanelLoad;
using core::kLastPointLoads;
using core::kTrapezoidLoad;
using core::kTriangleToILoad;
using core::kTriangleToJLoad;
using core::kUniformLoad;

// Band painters: the member highlight in the colour of highlight (the
// member-load display line of the drawing), width 2, then the symbol in black
// at width 1.
void DrawUniformLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, double P);
void DrawTrapezoidLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, double P);
void DrawPanelLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, double P, int PanelCount);
void DrawCentralPartLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, double P);
void DrawEndPartsLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, double P);
// Side "R" rises toward the far end, "L" toward the start end (case ignored).
void DrawTriangularLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, const std::string& Side,
                        double P);
void DrawCentralTriangleLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, double P);

// LoadCount black arrows: one at Distance (device units) from the start end,
// two at Distance from each end, or else equally spaced.
void DrawPointLoads(DrawSurface& s, double xI, double yI, double xJ, double yJ, int MG, double P, int LoadCount,
                    double Distance = 0);
// One block arrow with its tip at (x, y); (a, b) is the member direction
// the tail is turned from, the value's sign the side of the tail.
void DrawLoadArrow(DrawSurface& s, double x, double y, double a, double b, Colour colour, double value);

// The smaller dimension of the surface that sizes the symbols.
double LoadSymbolBase(const DrawSurface& s);

}  // namespace korvel::drawing
