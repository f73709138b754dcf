// The load-check diagram's nodal loads: on a plane frame a block arrow for
// the force with its value and a curved arrow for the moment with its value;
// on a plane grid a dot at the node with the three values "Fz=", "Mx=", "My=".
#pragma once

#include <string>

#include "drawing/draw_surface.h"
#include "drawing/drawing_state.h"

namespace korvel::drawing {

// Draws the nodal loads of loadCase on a surface the model diagram has just
// drawn and fitted. The analysis type comes from the CONT work file (read
// into the shared keyword cards; 3 is a plane grid, anything else or no file
// a plane frame). The loads and their nodes are the drawing's view records,
// nodes found by number; a load at a node without a record, outside the
// display range or outside the visible window is left out. Nothing is drawn
// unless the drawing's pass has the bit 8. A failure is reported as the
// drawing's error message naming DrawNodalForceData and ends the pass; what
// was drawn stays.
void DrawNodalForceData(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                        int diagramType, int loadCase);

// A block arrow with its tip at (x, y) pointing in the direction angle
// (degrees, counter-clockwise as seen), 5 % of the surface's smaller side.
void DrawForceArrow(DrawSurface& s, double x, double y, double angle, Colour colour);
// A curved arrow around (x, y): clockwise (head at 3 o'clock) for a negative
// moment, counter-clockwise (head at 6 o'clock) otherwise.
void DrawMomentSymbol(DrawSurface& s, double x, double y, Colour colour, double moment);

// The value switch of a font display line (its fourth field: label, font,
// colour, switch): true when it is "ON" exactly.
bool FontLineShowsValues(const std::string& line);

}  // namespace korvel::drawing
