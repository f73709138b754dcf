// The axial-force diagram: a band per member as wide as the scaled end
// forces, hatched by the sign of N(J) − N(I) (tension straight across,
// compression diagonally), with the member's axial force at its two ends,
// tension positive.
#include "drawing/result_painters.h"

#include <cmath>
#include <string>

#include "core/model.h"
#include "core/printer.h"
#include "core/result_arrays.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/primitives.h"
#include "drawing/result_frame.h"

namespace korvel::drawing {

namespace {

Colour BandColour(const DrawSurface& surface, Colour setting)
{
    if (surface.OnPage() && core::PrintColorMode == 1) return 0;
    return setting;
}

// Side 1 A→B and side 2 C→D of a band, each split into n equal steps.
struct BandSteps {
    Vec2 u1, u2;
    double d1 = 0, d2 = 0;
    int n = 1;
};

BandSteps StepsOf(const ViewFormVars& host, double ax, double ay, double bx, double by, double cx, double cy,
                  double dx, double dy)
{
    BandSteps st;
    const double L1 = std::hypot(bx - ax, by - ay);
    st.u1 = {DivideChecked(bx - ax, L1), DivideChecked(by - ay, L1)};
    st.n = StrokeCount(host, L1);
    st.d1 = L1 / st.n;
    const double L2 = std::hypot(dx - cx, dy - cy);
    st.u2 = {DivideChecked(dx - cx, L2), DivideChecked(dy - cy, L2)};
    st.d2 = L2 / st.n;
    return st;
}

void BandOutline(const ViewFormVars& host, DrawSurface& surface, double ax, double ay, double bx, double by,
                 double cx, double cy, double dx, double dy, Colour c)
{
    WorldLine(host, surface, cx, cy, dx, dy, c);
    WorldLine(host, surface, ax, ay, bx, by, c);
    WorldLine(host, surface, ax, ay, cx, cy, c);
    WorldLine(host, surface, bx, by, dx, dy, c);
}

}  // namespace

void DrawTensionBand(const ViewFormVars& hostForm, DrawSurface& surface, double ax, double ay, double bx,
                     double by, double cx, double cy, double dx, double dy)
{
    const BandSteps st = StepsOf(hostForm, ax, ay, bx, by, cx, cy, dx, dy);
    const Colour c = BandColour(surface, TensionColor);
    BandOutline(hostForm, surface, ax, ay, bx, by, cx, cy, dx, dy, c);
    // Lines straight across; the first and the last close the band's ends.
    for (int i = 0; i <= st.n; ++i) {
        WorldLine(hostForm, surface, ax + i * st.d1 * st.u1.x, ay + i * st.d1 * st.u1.y, cx + i * st.d2 * st.u2.x,
                  cy + i * st.d2 * st.u2.y, c);
    }
}

void DrawCompressionBand(const ViewFormVars& hostForm, DrawSurface& surface, double ax, double ay, double bx,
                         double by, double cx, double cy, double dx, double dy)
{
    const BandSteps st = StepsOf(hostForm, ax, ay, bx, by, cx, cy, dx, dy);
    const Colour c = BandColour(surface, CompressionColor);
    BandOutline(hostForm, surface, ax, ay, bx, by, cx, cy, dx, dy, c);
    // Each diagonal leans one step towards the end.
    for (int i = 0; i <= st.n - 1; ++i) {
        WorldLine(hostForm, surface, ax + i * st.d1 * st.u1.x, ay + i * st.d1 * st.u1.y,
                  cx + (i + 1) * st.d2 * st.u2.x, cy + (i + 1) * st.d2 * st.u2.y, c);
    }
}

void DrawNormalData(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                    const core::ResultDrawingData& results, int /*diagramType*/, int loadCase)
{
    if (!ResultPaintersMayDraw(drawing)) return;
    RunTrappedPainter("DrawNormalData", [&] {
        const double F = OutputUnitFactorF(results.Model);

        double max = 0;
        ForEachScannedStress(drawing, results, loadCase, [&](const MemberOnView& m, const core::StressRec& r) {
            const bool fromI = FrameOf(m).FromI;
            KeepLargest(max, F * (fromI ? r.Ni : r.Nj));
            KeepLargest(max, F * (fromI ? r.Nj : r.Ni));
        });
        const double s = DiagramScale(AxialDiagramMaxMm, hostForm.Vvkei, max);
        const std::string mask = ValueMask(AxialDecimals);

        ValueLabels labels(results.Model);
        ForEachDrawnStress(hostForm, drawing, results, loadCase, [&](const MemberOnView& m, const core::StressRec& r) {
            // The stored end forces act on the member's ends: the internal
            // force, tension positive, is −Ni at end I and +Nj at end J.
            const bool tension = F * r.Nj - F * r.Ni >= 0;
            const MemberFrame f = FrameOf(m);
            const double nI = -F * r.Ni, nJ = F * r.Nj;
            const double nS = f.FromI ? nI : nJ;
            const double nE = f.FromI ? nJ : nI;
            const double L = LengthOf(f);
            const LabelPlacement p = LabelPlacementOf(f, L, false);

            const Vec2 u{DivideChecked(f.xE - f.xS, L), DivideChecked(f.yE - f.yS, L)};
            const Vec2 nR = Turned(u, -90), nL = Turned(u, 90);
            const double hS = s * std::fabs(nS) / 2, hE = s * std::fabs(nE) / 2;
            const Vec2 P1{f.xS + hS * nL.x, f.yS + hS * nL.y}, P2{f.xE + hE * nL.x, f.yE + hE * nL.y};
            const Vec2 P3{f.xS + hS * nR.x, f.yS + hS * nR.y}, P4{f.xE + hE * nR.x, f.yE + hE * nR.y};
            if (tension)
                DrawTensionBand(hostForm, surface, P1.x, P1.y, P2.x, P2.y, P3.x, P3.y, P4.x, P4.y);
            else
                DrawCompressionBand(hostForm, surface, P1.x, P1.y, P2.x, P2.y, P3.x, P3.y, P4.x, P4.y);

            AddEndValueLabels(hostForm, surface, drawing.Display.Result[6], f, p, nS, nE, mask, m.Elem, labels);
        });
        // The labels after every member's band, each clear of the others.
        labels.Draw(hostForm, surface);
        SetPenStyle(surface, 0, 1);
    });
}

}  // namespace korvel::drawing
