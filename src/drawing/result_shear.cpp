// The shear-force diagram: an ordinate line per member from the scaled start
// shear to the scaled end shear, hatched to the axis, with the end values.
#include "drawing/result_painters.h"

#include <cmath>
#include <string>

#include "core/model.h"
#include "core/result_arrays.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/primitives.h"
#include "drawing/result_frame.h"

namespace korvel::drawing {

// Draws one member's ordinate line and hatching. Both S to E and P1 to P2 must have some length,
// or DivideChecked raises error 11 and the calling painter stops there.
void DrawShearBand(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing, double xS,
                   double yS, double xE, double yE, double p1x, double p1y, double p2x, double p2y)
{
    std::string lineSpec = drawing.Display.Result[7];
    const Colour c = ApplyLineSpec(surface, lineSpec, 0);
    const double La = std::hypot(xE - xS, yE - yS);
    const Vec2 ua{DivideChecked(xE - xS, La), DivideChecked(yE - yS, La)};
    // The axis sets the stroke count for both lines. Stroke i therefore joins points at the same
    // fraction i / n: with n = 4, stroke 1 joins the two quarter points.
    const int n = StrokeCount(hostForm, La);
    const double d1 = La / n;
    const double Lp = std::hypot(p2x - p1x, p2y - p1y);
    const Vec2 up{DivideChecked(p2x - p1x, Lp), DivideChecked(p2y - p1y, Lp)};
    const double d2 = Lp / n;
    WorldLine(hostForm, surface, p1x, p1y, p2x, p2y, c);
    // Running from 0 through n gives n + 1 strokes, the first from S to P1 and the last from E to
    // P2, which close the figure at its ends.
    for (int i = 0; i <= n; ++i) {
        WorldLine(hostForm, surface, xS + i * d1 * ua.x, yS + i * d1 * ua.y, p1x + i * d2 * up.x, p1y + i * d2 * up.y,
                  c);
    }
}

void DrawNormalShearData(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                         const core::ResultDrawingData& results, int /*diagramType*/, int loadCase)
{
    if (!ResultPaintersMayDraw(drawing)) return;
    RunTrappedPainter("DrawNormalShearData", [&] {
        const double F = OutputUnitFactorF(results.Model);
        // The end shears as drawn and the right-hand normal of the member.
        struct ShearFrame {
            MemberFrame f;
            double qS = 0, qE = 0, L = 0;
            Vec2 u, nR;
        };
        // Both passes build their frames here, so the scale and the drawing use the same values. A
        // member drawn from J takes Qj as its start shear.
        auto frameOf = [&](const MemberOnView& m, const core::StressRec& r) {
            ShearFrame sf;
            sf.f = FrameOf(m);
            sf.qS = F * (sf.f.FromI ? r.Qi : r.Qj);
            sf.qE = F * (sf.f.FromI ? r.Qj : r.Qi);
            sf.L = LengthOf(sf.f);
            sf.u = {DivideChecked(sf.f.xE - sf.f.xS, sf.L), DivideChecked(sf.f.yE - sf.f.yS, sf.L)};
            // A member running right, u = (1, 0), has its normal pointing down, (0, -1).
            sf.nR = Turned(sf.u, -90);
            return sf;
        };

        double max = 0;
        ForEachScannedStress(drawing, results, loadCase, [&](const MemberOnView& m, const core::StressRec& r) {
            const ShearFrame sf = frameOf(m, r);
            // The scale is taken from the X and Y components of the ordinates, not from the shear
            // itself: at 45 degrees a shear of 10 counts as about 7.07.
            KeepLargest(max, sf.qS * sf.nR.x);
            KeepLargest(max, sf.qS * sf.nR.y);
            KeepLargest(max, sf.qE * sf.nR.x);
            KeepLargest(max, sf.qE * sf.nR.y);
        });
        const double s = DiagramScale(ShearDiagramMaxMm, hostForm.Vvkei, max);
        const std::string mask = ValueMask(ShearDecimals);

        // The values go first, each clear of the others; a page's scratch
        // file keeps that order.
        ValueLabels labels(results.Model);
        ForEachDrawnStress(hostForm, drawing, results, loadCase, [&](const MemberOnView& m, const core::StressRec& r) {
            const ShearFrame sf = frameOf(m, r);
            const LabelPlacement p = LabelPlacementOf(sf.f, sf.L, false);
            AddEndValueLabels(hostForm, surface, drawing.Display.Result[8], sf.f, p, sf.qS, sf.qE, mask, m.Elem, labels);
        });
        labels.Draw(hostForm, surface);
        ForEachDrawnStress(hostForm, drawing, results, loadCase, [&](const MemberOnView& m, const core::StressRec& r) {
            const ShearFrame sf = frameOf(m, r);
            const MemberFrame& f = sf.f;
            // The end ordinate is subtracted where the start one is added, so end shears of
            // opposite sign lie on the same side. With qS = 10 and qE = -10 on a horizontal
            // member, P1 and P2 both lie 10·s below the axis and the ordinate line runs parallel
            // to it.
            const Vec2 P1{f.xS + s * sf.qS * sf.nR.x, f.yS + s * sf.qS * sf.nR.y};
            const Vec2 P2{f.xE - s * sf.qE * sf.nR.x, f.yE - s * sf.qE * sf.nR.y};
            DrawShearBand(hostForm, surface, drawing, f.xS, f.yS, f.xE, f.yE, P1.x, P1.y, P2.x, P2.y);
        });
        SetPenStyle(surface, 0, 1);
    });
}

}  // namespace korvel::drawing
