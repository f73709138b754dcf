// The symbols of member loads on the load-check diagram: a hatched band (or
// a trapezoid, panels, parts, a triangle) of fixed height along the member, or
// block arrows for point loads. The load's sign picks the side, its direction
// code MG (0 member axes, 1 global vertical, 2 global horizontal) the
// direction, its kind the shape. Positions are device units (twips, Y down).
#pragma once

#include <string>

#include "drawing/draw_surface.h"

namespace korvel::drawing {

// The member-load kinds (MemberLoadRec::LoadType, 0 to 18) and the groups of
// them that share a symbol.
inline constexpr int kUniformLoad = 0;           // over the whole member
inline constexpr int kFirstPointLoads = 1;       // 1 to 9: that many equal point loads
inline constexpr int kLastPointLoads = 9;
inline constexpr int kTrapezoidLoad = 10;        // slab load with sloped ends
inline constexpr int kFirstPanelLoad = 11;       // 11 to 13: slab load in 2, 3 or 4 panels
inline constexpr int kLastPanelLoad = 13;
inline constexpr int kCentralPartLoad = 14;      // over a central part
inline constexpr int kEndPartsLoad = 15;         // over a part at each end
inline constexpr int kTriangleToJLoad = 16;      // rising toward the J end
inline constexpr int kTriangleToILoad = 17;      // rising toward the I end
inline constexpr int kCentralTriangleLoad = 18;  // peak at midspan
// Without a length (Ly 0), kinds kTrapezoidLoad to kEndPartsLoad are drawn as
// that many point loads and the triangles as a uniform load.

// Band painters: the member highlight (member-load display line's colour,
// width 2), then the symbol in black at width 1.
void DrawUniformLoad(DrawSurface& s, double xI, double yI, double xJ, double yJ, int MG, double P);
void DrawTrapezoidLoad(DrawSurface& s, double xI, double yI, double xJ, double yJ, int MG, double P);
void DrawPanelLoad(DrawSurface& s, double xI, double yI, double xJ, double yJ, int MG, double P, int PanelCount);
void DrawCentralPartLoad(DrawSurface& s, double xI, double yI, double xJ, double yJ, int MG, double P);
void DrawEndPartsLoad(DrawSurface& s, double xI, double yI, double xJ, double yJ, int MG, double P);
// Side "R" rises toward the far end, "L" toward the start end (case ignored).
void DrawTriangularLoad(DrawSurface& s, double xI, double yI, double xJ, double yJ, int MG, const std::string& Side,
                        double P);
void DrawCentralTriangleLoad(DrawSurface& s, double xI, double yI, double xJ, double yJ, int MG, double P);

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
