// The displacement diagram: each member a line between its displaced end
// nodes, in plan or, for a plane grid, in the oblique view.
#include "drawing/result_painters.h"

#include <cmath>
#include <string>

#include "core/model.h"
#include "core/result_arrays.h"
#include "drawing/display_settings.h"
#include "drawing/primitives.h"
#include "drawing/result_frame.h"
#include "drawing/model_diagram.h"

namespace korvel::drawing {

namespace {

// The displaced end of a member in the plane or in the oblique grid view.
Vec2 Displaced(const ViewFormVars& host, double x, double y, const core::DisplacementRec& d, double s, bool oblique)
{
    // In plan the scaled D1 and D2 shift the node along x and y: with s = 100, a D1 of 0.02 moves
    // it by 2.
    if (!oblique) return {x + s * d.D1, y + s * d.D2};
    double vx = 0, vy = 0, vz = 0;
    // In the oblique view D1 is the height above the grid plane, and only the first two
    // transformed coordinates are kept.
    TransformPoint(x, y, s * d.D1, host.ViewMatrix, vx, vy, vz);
    return {vx, vy};
}

}  // namespace

void DrawDisplacementData(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                          const core::ResultDrawingData& results, int diagramType, int loadCase)
{
    if (!ResultPaintersMayDraw(drawing)) return;
    RunTrappedPainter("DrawDisplacementData", [&] {
        // Both conditions are needed; diagram type 2 for another analysis type is drawn in plan.
        const bool oblique = diagramType == 2 && results.Model.AnalysisType == 3;

        double max = 0;
        int first = 0, last = 0;
        // The scale may be taken over a range of load cases, although only loadCase itself is
        // drawn below.
        ScannedLoadCases(results.Model, loadCase, first, last);
        for (int lc = first; lc <= last; ++lc) {
            ForEachViewMember(drawing, results, [&](const MemberOnView& m) {
                if (!results.ElementWasAnalysed(m.Elem)) return;
                const core::DisplacementRec* dI = results.DisplacementOf(m.NodeI, lc);
                const core::DisplacementRec* dJ = results.DisplacementOf(m.NodeJ, lc);
                // Members lacking a result at either end are left out of the scale, just as the
                // drawing pass skips them.
                if (dI == nullptr || dJ == nullptr) return;
                KeepLargest(max, dI->D1);
                // D2 is not drawn in the oblique view, so it must not affect the scale there.
                if (!oblique) KeepLargest(max, dI->D2);
                KeepLargest(max, dJ->D1);
                if (!oblique) KeepLargest(max, dJ->D2);
            });
        }
        const double s = DiagramScale(DispDiagramMaxMm, hostForm.Vvkei, max);
        // Copied because ApplyLineSpec consumes the string it is given, while the display settings
        // have to stay intact for the next drawing.
        std::string lineSpec = drawing.Display.Result[5];
        // Called ahead of the member loop, since it also sets the line style and width the members
        // are drawn with.
        const Colour colour = ApplyLineSpec(surface, lineSpec, 0);

        ForEachViewMember(drawing, results, [&](const MemberOnView& m) {
            if (!results.ElementWasAnalysed(m.Elem)) return;
            const core::DisplacementRec* dI = results.DisplacementOf(m.NodeI, loadCase);
            const core::DisplacementRec* dJ = results.DisplacementOf(m.NodeJ, loadCase);
            if (dI == nullptr || dJ == nullptr) return;
            const Vec2 I = Displaced(hostForm, m.x1, m.y1, *dI, s, oblique);
            const Vec2 J = Displaced(hostForm, m.x2, m.y2, *dJ, s, oblique);
            // The range test goes by the member's nodes, not by the displaced points, so the scale
            // cannot move a member in or out of the display.
            if (!MemberInDisplayRange(hostForm, drawing, m.NodeI, m.NodeJ)) return;
            WorldLine(hostForm, surface, I.x, I.y, J.x, J.y, colour);
        });
        // Puts the pen back to style 0 and width 1, so the diagram's line setting does not carry
        // over into later drawing.
        SetPenStyle(surface, 0, 1);
    });
}

}  // namespace korvel::drawing
