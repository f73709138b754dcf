// The moment diagram: a parabola per member through the scaled end and centre
// moments, closed to the member ends, with its three values.
#include "drawing/result_painters.h"

#include <cmath>
#include <string>

#include "core/model.h"
#include "core/result_arrays.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/primitives.h"
#include "drawing/result_frame.h"
#include "platform/math_constants.h"
#include "platform/utility.h"

namespace korvel::drawing {

namespace {

// The start, end and centre values of the moment frame: the curve lies
// a·s off the axis at S, −c·s at the middle and −b·s at E.
struct MomentValues {
    double a = 0, b = 0, c = 0;
};

MomentValues MomentValuesOf(const MemberFrame& f, const core::StressRec& r, double F)
{
    if (f.FromI) return {F * r.Mi, F * r.Mj, F * r.Mc};
    return {F * r.Mj, F * r.Mi, -F * r.Mc};
}

void DrawMomentMember(const ViewFormVars& host, DrawSurface& surface, const MemberOnView& m,
                      const core::StressRec& r, double F, double s, bool showValues, Colour textColour,
                      Colour lineColour, const std::string& mask, ValueLabels& labels)
{
    const MemberFrame f = FrameOf(m);
    const MomentValues v = MomentValuesOf(f, r, F);
    const double a = v.a, b = v.b, c = v.c;
    const double L = LengthOf(f);
    if (L == 0) return;
    const double theta = f.xS == f.xE ? Pi / 2 : std::atan((f.yE - f.yS) / (f.xE - f.xS));
    const double cs = std::cos(theta), sn = std::sin(theta);
    const bool straight = std::fabs(LineAngle(L / 2, -c - a, L, -b - a)) <= 0.0001;

    // f(0) = a·s, f(L/2) = −c·s, f(L) = −b·s, laid off along the left-hand normal.
    const double A2 = (2 * a * s + 4 * c * s - 2 * b * s) / (L * L);
    const double A1 = -(3 * a * s + 4 * c * s - b * s) / L;
    const double A0 = a * s;
    auto Q = [&](double t, double& qx, double& qy) {
        const double ft = A2 * t * t + A1 * t + A0;
        qx = f.xS + t * cs - ft * sn;
        qy = f.yS + t * sn + ft * cs;
    };
    double x0 = 0, y0 = 0, xL = 0, yL = 0;
    Q(0, x0, y0);
    Q(L, xL, yL);
    WorldLine(host, surface, f.xS, f.yS, x0, y0, lineColour);
    if (straight) {
        WorldLine(host, surface, x0, y0, xL, yL, lineColour);
    } else {
        double px = x0, py = y0;
        for (int k = 1; k <= 20; ++k) {
            double qx = 0, qy = 0;
            Q(L * k / 20, qx, qy);
            WorldLine(host, surface, px, py, qx, qy, lineColour);
            px = qx, py = qy;
        }
    }
    WorldLine(host, surface, xL, yL, f.xE, f.yE, lineColour);

    if (!showValues) return;
    const LabelPlacement p = LabelPlacementOf(f, L, true);
    const double XS = WorldToDeviceX(host, f.xS), YS = WorldToDeviceY(host, f.yS);
    const double XE = WorldToDeviceX(host, f.xE), YE = WorldToDeviceY(host, f.yE);
    // Each label states the listing's value at its place, as stored: M(I)
    // or M(J) at the member's ends and M(C) at its middle, whichever end
    // the member is drawn from (the curve shows the side in tension). To
    // stand clear, the end labels may move towards the middle, the centre
    // label either way.
    labels.Add(host, surface, f.xS, f.yS, XS + p.SideX + p.AlongX, YS - p.SideY - p.AlongY, a, mask, p.Alpha, 6,
               textColour, SlideTowards(XS, YS, XE, YE), m.Elem, 1);
    labels.Add(host, surface, f.xE, f.yE, XE + p.SideX - p.AlongX, YE - p.SideY + p.AlongY, b, mask, p.Alpha, 8,
               textColour, SlideTowards(XE, YE, XS, YS), m.Elem, 2);
    LabelSlide middle = SlideTowards(XS, YS, XE, YE);
    middle.bothWays = true;
    labels.Add(host, surface, (f.xS + f.xE) / 2, (f.yS + f.yE) / 2, (XS + XE) / 2 - p.SideX, (YS + YE) / 2 + p.SideY,
               F * r.Mc, mask, p.Alpha, 1, textColour, middle, m.Elem, 3);
}

}  // namespace

void DrawMomentData(const ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                    const core::ResultDrawingData& results, int /*diagramType*/, int loadCase)
{
    if (!ResultPaintersMayDraw(drawing)) return;
    RunTrappedPainter("DrawMomentData", [&] {
        const double F = OutputUnitFactorF(results.Model);
        std::string valueLine = drawing.Display.Result[10];
        const bool showValues = LastCommaField(valueLine) == "ON";
        const Colour textColour = ApplyFontSpec(surface, valueLine, 0);
        std::string lineSpec = drawing.Display.Result[9];
        const Colour lineColour = ApplyLineSpec(surface, lineSpec, 0);

        double max = 0;
        ForEachScannedStress(drawing, results, loadCase, [&](const MemberOnView& m, const core::StressRec& r) {
            const MomentValues v = MomentValuesOf(FrameOf(m), r, F);
            KeepLargest(max, v.a);
            KeepLargest(max, v.b);
            KeepLargest(max, v.c);
        });
        const double s = DiagramScale(MomentDiagramMaxMm, hostForm.Vvkei, max);
        const std::string mask = ValueMask(MomentDecimals);

        ValueLabels labels(results.Model);
        ForEachDrawnStress(hostForm, drawing, results, loadCase, [&](const MemberOnView& m, const core::StressRec& r) {
            DrawMomentMember(hostForm, surface, m, r, F, s, showValues, textColour, lineColour, mask, labels);
        });
        // The labels after every member's curve, each clear of the others.
        labels.Draw(hostForm, surface);
        SetPenStyle(surface, 0, 1);
    });
}

}  // namespace korvel::drawing
