// The result diagrams of one load case, drawn over a model diagram that
// DrawModelData has just drawn and fitted on the same surface: bending
// moments, axial forces, shear forces and the displaced shape. Each painter
// takes the drawing of that model diagram (its view elements, display lines
// and range, its pass) and the results it draws: members take their forces,
// and nodes their places and displacements, by number from them; a member or
// node without results is left out.
#pragma once

#include "core/result_arrays.h"
#include "drawing/draw_surface.h"
#include "drawing/drawing_state.h"

namespace korvel::drawing {

// The moment diagram: per member a parabola (or a straight line) off the
// axis by the scaled moments, closed by lines to the member ends, with the
// start, end and centre values ("ﾓｰﾒﾝﾄ量" line switched "ON"): M(I), M(J)
// and M(C) as the listing gives them.
void DrawMomentData(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                    const core::ResultDrawingData& results, int diagramType, int loadCase);

// The axial-force diagram: per member a band about the axis as wide as the
// scaled force at each end. A member in tension (N(J) − N(I) ≥ 0 of the
// stored end forces) is hatched at right angles in TensionColor, one in
// compression diagonally in CompressionColor. The labels give the member's
// axial force, tension positive: −Ni at end I, +Nj at end J.
void DrawNormalData(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                    const core::ResultDrawingData& results, int diagramType, int loadCase);
// A band with corners A, B (side 1, start to end) and C, D (side 2), model
// coordinates: the outline and n + 1 lines straight across (n = one per
// 2 mm of side 1).
void DrawTensionBand(const ViewFormVars& hostForm, DrawSurface& surface, double ax, double ay, double bx,
                     double by, double cx, double cy, double dx, double dy);
// The same band with n diagonals.
void DrawCompressionBand(const ViewFormVars& hostForm, DrawSurface& surface, double ax, double ay, double bx,
                         double by, double cx, double cy, double dx, double dy);

// The shear-force diagram: per member an ordinate line from the scaled
// start shear to the scaled end shear, hatched to the axis, with the end
// values (drawn before the lines).
void DrawNormalShearData(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                         const core::ResultDrawingData& results, int diagramType, int loadCase);
// The ordinate line P1 → P2 and the hatch lines from the axis S → E to it,
// one step per 2 mm of member on the page.
void DrawShearBand(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing, double xS,
                   double yS, double xE, double yE, double p1x, double p1y, double p2x, double p2y);

// The displaced shape: each member a line between its end nodes moved by
// their scaled displacements; a plane grid on a displacement page (diagram
// type 2) in the oblique view, the nodes raised by their deflection.
void DrawDisplacementData(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                          const core::ResultDrawingData& results, int diagramType, int loadCase);

}  // namespace korvel::drawing
