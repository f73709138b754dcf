// The load-check diagram's member loads: every member load of one load case
// drawn over the model diagram as the symbol of its kind (no values).
#pragma once

#include "drawing/draw_surface.h"
#include "drawing/drawing_state.h"

namespace korvel::drawing {

// Draws the member loads of loadCase on a surface the model diagram has just
// drawn and fitted (its visible window, scale and display-range marks).
// The loads, their elements and the elements' end nodes are the drawing's
// view records, found by number; a load on an element without a record, or
// with an end node without one, is left out. Nothing is drawn unless the
// drawing's pass has the bit 8. A failure is reported as the drawing's error
// message naming DrawElementForceData and ends the pass; what was drawn
// stays. The diagram type is not read.
void DrawElementForceData(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                          int diagramType, int loadCase);

}  // namespace korvel::drawing
