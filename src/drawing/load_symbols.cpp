// Member-load symbols: bands, trapezoid, panels, parts, triangles and the
// point-load arrows.
#include "drawing/load_symbols.h"

#include <cctype>
#include <cmath>
#include <utility>

#include "drawing/drawing_state.h"
#include "drawing/primitives.h"

namespace korvel::drawing {

namespace {

// Draws the symbol of one member load from its two end points in device units. A band painter
// first calls BandStart, which highlights the member, sets the signed height H and refuses cases
// that cannot be drawn; FrameOf then gives a start, a unit direction and an ordinate direction,
// and the small line helpers place hatching and outline as (distance along, height across) in that
// frame. Point loads skip the highlight and place block arrows in the same kind of frame. Heights
// scale with the surface, not with the size of the load, of which only the sign counts.
constexpr int kDivisions = 20;  // parts of a band between its ordinates

// Zero gives 0, so a load of value 0 has height 0 and its symbol collapses onto the member.
double Sgn(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// Which end a painter starts from.
enum class StartRule {
    NodeI,        // always I to J
    LeftOrLower,  // MG 1 from the left end, MG 2 from the lower end on the page
};

// The member as a painter walks it: start S, far end F, unit vector d = (c, s)
// from S to F, length L and the ordinate direction o.
struct MemberFrame {
    double Sx = 0, Sy = 0, Fx = 0, Fy = 0;
    double L = 0, c = 0, s = 0;
    double ox = 0, oy = 0;

    double PointX(double t) const { return Sx + t * c; }
    double PointY(double t) const { return Sy + t * s; }
};

// Divides by the member's length, so callers must rule out a zero length first, as BandStart and
// DrawPointLoads do. They also limit MG, because the default branch below takes every code other
// than 0 and 1.
MemberFrame FrameOf(double xI, double yI, double xJ, double yJ, int MG, StartRule rule, bool acrossForMG2 = false)
{
    MemberFrame f;
    f.L = std::sqrt((xJ - xI) * (xJ - xI) + (yJ - yI) * (yJ - yI));
    bool fromJ = false;
    if (rule == StartRule::LeftOrLower) {
        if (MG == 1) fromJ = xJ < xI;
        // Y grows down the page, so the larger Y is the lower end.
        if (MG == 2) fromJ = yJ > yI;
    }
    f.Sx = fromJ ? xJ : xI, f.Sy = fromJ ? yJ : yI;
    f.Fx = fromJ ? xI : xJ, f.Fy = fromJ ? yI : yJ;
    f.c = (f.Fx - f.Sx) / f.L;
    f.s = (f.Fy - f.Sy) / f.L;
    switch (MG) {
    // Perpendicular to the member: one running left to right has c = 1, s = 0 and gets (0, -1),
    // which is up the page.
    case 0: f.ox = f.s, f.oy = -f.c; break;
    case 1: f.ox = 0, f.oy = -1; break;
    default:
        // Across the member, on the opposite side from MG 0; otherwise MG 2 ordinates run level,
        // to the right for positive heights.
        if (acrossForMG2) f.ox = -f.s, f.oy = f.c;
        else f.ox = 1, f.oy = 0;
        break;
    }
    return f;
}

// The line at distance t along the member from ordinate height v1 to v2.
void Segment(DrawSurface& s, const MemberFrame& f, double t, double v1, double v2)
{
    const double x = f.PointX(t), y = f.PointY(t);
    DrawLineSeg(s, x + v1 * f.ox, y + v1 * f.oy, x + v2 * f.ox, y + v2 * f.oy, 0);
}

// The ordinate of height v at t: from the band's edge down to the member.
void Ordinate(DrawSurface& s, const MemberFrame& f, double t, double v) { Segment(s, f, t, v, 0); }

// The line at height v from t1 to t2.
void TopLine(DrawSurface& s, const MemberFrame& f, double t1, double t2, double v)
{
    DrawLineSeg(s, f.PointX(t1) + v * f.ox, f.PointY(t1) + v * f.oy, f.PointX(t2) + v * f.ox, f.PointY(t2) + v * f.oy,
                0);
}

// A line between two points given as (t, v) along and across the member.
void Chord(DrawSurface& s, const MemberFrame& f, double t1, double v1, double t2, double v2)
{
    DrawLineSeg(s, f.PointX(t1) + v1 * f.ox, f.PointY(t1) + v1 * f.oy, f.PointX(t2) + v2 * f.ox,
                f.PointY(t2) + v2 * f.oy, 0);
}

// The common start of the band painters: the member highlight in the
// member-load line's colour at width 2, then black width 1. False when the
// painter stops after the highlight. H receives the band height.
bool BandStart(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG,
               double P, int lastMG, bool stopHorizontalForMG2, double& H)
{
    std::string line = highlight;
    // The highlight is drawn before any of the checks, so a load refused below still leaves its
    // member marked.
    const Colour C = ApplyLineSpec(s, line, 0);
    SetPenStyle(s, 0, 2);
    DrawLineSeg(s, xI, yI, xJ, yJ, C);
    // A positive load gives a negative height: with a symbol base of 10000, P = 5 gives H = -200.
    // For MG 1, whose ordinates point up, that puts the band 200 units below the member.
    H = -Sgn(P) * 0.02 * LoadSymbolBase(s);
    SetPenStyle(s, 0, 1);
    if (MG < 0 || MG > lastMG) return false;
    if (std::sqrt((xJ - xI) * (xJ - xI) + (yJ - yI) * (yJ - yI)) == 0) return false;
    // Vertical ordinates on a vertical member would run along it and the band would have no area.
    // The next test does the same for level ordinates on a level member, and is switched off by
    // painters that do not need it.
    if (MG == 1 && xI == xJ) return false;
    if (stopHorizontalForMG2 && MG == 2 && yI == yJ) return false;
    return true;
}

}  // namespace

double LoadSymbolBase(const DrawSurface& s)
{
    // The height is compared without its sign. A surface 9000 wide and 6000 high gives 6000, hence
    // bands of 120 and arrows of 300.
    return std::fabs(s.Height()) > s.Width() ? s.Width() : std::fabs(s.Height());
}

void DrawUniformLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, double P)
{
    double H = 0;
    if (!BandStart(s, highlight, xI, yI, xJ, yJ, MG, P, 2, true, H)) return;
    const MemberFrame f = FrameOf(xI, yI, xJ, yJ, MG, StartRule::NodeI);
    // Only the 19 inner ordinates; those at the two ends belong to the outline that follows.
    for (int k = 1; k < kDivisions; ++k) Ordinate(s, f, k * f.L / kDivisions, H);
    Segment(s, f, 0, 0, H);
    TopLine(s, f, 0, f.L, H);
    Ordinate(s, f, f.L, H);
}

void DrawTrapezoidLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, double P)
{
    double H = 0;
    if (!BandStart(s, highlight, xI, yI, xJ, yJ, MG, P, 1, false, H)) return;
    const MemberFrame f = FrameOf(xI, yI, xJ, yJ, MG, StartRule::NodeI);
    const double h = std::fabs(H), L = f.L;
    for (int k = 1; k < kDivisions; ++k) {
        const double t = k * L / kDivisions;
        double v = 0;
        // The sloping ends rise one unit per unit of length, so each is as long as the band is
        // high. With L = 2000 and H = -200, t = 100 gives -100, t = 200 to 1700 gives -200 and t =
        // 1900 gives -100 again.
        if (h > t) v = Sgn(H) * t;
        else if (t < L - h) v = H;
        else v = Sgn(H) * (L - t);
        Ordinate(s, f, t, v);
    }
    // The outline is heavier than the hatching, so the pen changes only after the last ordinate.
    SetPenStyle(s, 0, 2);
    Chord(s, f, 0, 0, h, H);
    Chord(s, f, h, H, L - h, H);
    Chord(s, f, L - h, H, L, 0);
}

void DrawPanelLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, double P, int PanelCount)
{
    double H = 0;
    if (!BandStart(s, highlight, xI, yI, xJ, yJ, MG, P, 1, false, H)) return;
    const MemberFrame f = FrameOf(xI, yI, xJ, yJ, MG, StartRule::NodeI);
    const double L = f.L;
    const double m = PanelCount;
    if (m <= 0) throw DrawError(11, "0 で除算しました");
    // For two panels and L = 2000 this is 500, and the panel centres lie at 500 and 1500.
    const double half = L / (2 * m);  // half a panel
    for (int k = 1; k < kDivisions; ++k) {
        const double t = k * L / kDivisions;
        double v = 0;
        // The same slope as the first small triangle drawn below, which climbs from 0 to H / (2m)
        // over half a panel, so the hatching ends on its side: at t = 400 of 2000 it is H / 5.
        if (t < half) v = H * t / L;
        else if (t < L - half) v = H;
        else v = H * (L - t) / L;
        Ordinate(s, f, t, v);
    }
    for (int k = 1; k <= PanelCount; ++k) {
        const double apex = (2 * k - 1) * half;
        Chord(s, f, (k - 1) * L / m, 0, apex, H / (2 * m));
        Chord(s, f, apex, H / (2 * m), k * L / m, 0);
    }
    Segment(s, f, half, H / 2, H);
    TopLine(s, f, half, (2 * m - 1) * half, H);
    Segment(s, f, (2 * m - 1) * half, H, H / 2);
    for (int k = 1; k <= PanelCount - 1; ++k) Segment(s, f, (2 * k - 1) * half, H, H / 2);
}

void DrawCentralPartLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, double P)
{
    double H = 0;
    // Level members are accepted for MG 2 because the frame below turns its ordinates across the
    // member, where the band keeps its height.
    if (!BandStart(s, highlight, xI, yI, xJ, yJ, MG, P, 2, false, H)) return;
    const MemberFrame f = FrameOf(xI, yI, xJ, yJ, MG, StartRule::NodeI, true);
    const double third = f.L / 3;
    // Integer division gives 6 parts to a third, so five inner ordinates. With L = 1800 they stand
    // at 700 to 1100, between the edges at 600 and 1200.
    const int m = kDivisions / 3;
    for (int k = 1; k < m; ++k) Ordinate(s, f, third + third * k / m, H);
    Segment(s, f, third, 0, H);
    TopLine(s, f, third, 2 * third, H);
    Ordinate(s, f, 2 * third, H);
}

void DrawEndPartsLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, double P)
{
    double H = 0;
    if (!BandStart(s, highlight, xI, yI, xJ, yJ, MG, P, 2, false, H)) return;
    const MemberFrame f = FrameOf(xI, yI, xJ, yJ, MG, StartRule::NodeI, true);
    const double third = f.L / 3;
    const int m = kDivisions / 3;
    // Both end bands are hatched in one loop, the second being the first shifted by two thirds of
    // the length.
    for (int k = 1; k < m; ++k) {
        Ordinate(s, f, third * k / m, H);
        Ordinate(s, f, 2 * third + third * k / m, H);
    }
    Segment(s, f, 0, 0, H);
    TopLine(s, f, 0, third, H);
    Ordinate(s, f, third, H);
    Segment(s, f, 2 * third, 0, H);
    TopLine(s, f, 2 * third, f.L, H);
    Ordinate(s, f, f.L, H);
}

void DrawTriangularLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, const std::string& Side,
                        double P)
{
    double H = 0;
    if (!BandStart(s, highlight, xI, yI, xJ, yJ, MG, P, 2, true, H)) return;
    std::string side = Side;
    // The cast matters because toupper is undefined for negative char values other than EOF.
    for (char& ch : side) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (side != "R" && side != "L") return;
    // For MG 1 and 2 the start depends on the position on the page, so "R" then rises toward the
    // right or the upper end, whichever node that is.
    const MemberFrame f = FrameOf(xI, yI, xJ, yJ, MG, StartRule::LeftOrLower);
    const bool rising = side == "R";
    for (int k = 1; k < kDivisions; ++k) {
        const double share = static_cast<double>(k) / kDivisions;
        // At k = 5 the share is 0.25: a rising triangle has a quarter of H there, a falling one
        // three quarters.
        Ordinate(s, f, k * f.L / kDivisions, rising ? H * share : H * (1 - share));
    }
    SetPenStyle(s, 0, MG == 0 ? 2 : 1);
    if (rising) {
        Chord(s, f, 0, 0, f.L, H);
        Chord(s, f, f.L, H, f.L, 0);
    } else {
        Chord(s, f, 0, 0, 0, H);
        Chord(s, f, 0, H, f.L, 0);
    }
}

void DrawCentralTriangleLoad(DrawSurface& s, const std::string& highlight, double xI, double yI, double xJ, double yJ, int MG, double P)
{
    double H = 0;
    if (!BandStart(s, highlight, xI, yI, xJ, yJ, MG, P, 1, false, H)) return;
    const MemberFrame f = FrameOf(xI, yI, xJ, yJ, MG, StartRule::NodeI);
    const double L = f.L;
    for (int k = 1; k < kDivisions; ++k) {
        const double t = k * L / kDivisions;
        // Both halves meet at H in the middle; at a quarter and at three quarters of the length
        // the ordinate is H / 2.
        Ordinate(s, f, t, t < L / 2 ? 2 * H * t / L : 2 * H * (1 - t / L));
    }
    Chord(s, f, 0, 0, L / 2, H);
    Chord(s, f, L / 2, H, L, 0);
}

void DrawPointLoads(DrawSurface& s, double xI, double yI, double xJ, double yJ, int MG, double P, int LoadCount,
                    double Distance)
{
    SetPenStyle(s, 0, 1);
    const Colour C = 0;
    if (MG < 0 || MG > 2) return;
    if (std::sqrt((xJ - xI) * (xJ - xI) + (yJ - yI) * (yJ - yI)) == 0) return;
    if (MG == 1 && xI == xJ) return;
    if (MG == 2 && yI == yJ) return;
    const MemberFrame f = FrameOf(xI, yI, xJ, yJ, MG, StartRule::LeftOrLower);
    double a = f.c, b = f.s;
    // MG 1 and 2 replace the member's direction with a fixed axis, so the arrows stand vertical or
    // level however the member slopes, while their tips stay on it.
    if (MG == 1) a = 1, b = 0;
    if (MG == 2) a = 0, b = 1;
    auto arrowAt = [&](double t) { DrawLoadArrow(s, f.PointX(t), f.PointY(t), a, b, C, P); };
    // A distance is used only if it falls strictly inside the member, and for two arrows only if
    // it is less than half the length, so that they neither meet nor change places. Anything else
    // falls through to equal spacing, where three arrows on a length of 1200 stand at 300, 600 and
    // 900.
    if (LoadCount == 1 && Distance > 0 && Distance < f.L) {
        arrowAt(Distance);
    } else if (LoadCount == 2 && Distance > 0 && 2 * Distance < f.L) {
        arrowAt(Distance);
        arrowAt(f.L - Distance);
    } else {
        for (int k = 1; k <= LoadCount; ++k) arrowAt(k * f.L / (LoadCount + 1));
    }
}

void DrawLoadArrow(DrawSurface& s, double x, double y, double a, double b, Colour colour, double value)
{
    // The sign turns the whole arrow over. With a base of 10000, a positive value and (a, b) = (1,
    // 0), A is -500 and the tail lies 500 below the tip, so the arrow points up.
    const double A = -Sgn(value) * 0.05 * LoadSymbolBase(s);
    const double w = 0.15 * A;
    const double ux = b, uy = -a;  // from the tip toward the tail
    const double nx = a, ny = b;   // across the arrow
    auto at = [&](double along, double across) {
        return std::pair<double, double>{x + along * ux + across * nx, y + along * uy + across * ny};
    };
    // A closed outline from the tip round the head and shaft and back. The head takes 0.4 of the
    // length and is 2w wide, the shaft w: for A = -500, a head 200 long and 150 wide on a shaft 75
    // wide.
    const std::pair<double, double> pts[8] = {
        {x, y},           at(0.4 * A, -w), at(0.4 * A, -w / 2), at(A, -w / 2),
        at(A, w / 2),     at(0.4 * A, w / 2), at(0.4 * A, w),   {x, y},
    };
    for (int i = 1; i < 8; ++i)
        DrawLineSeg(s, pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second, colour);
}

}  // namespace korvel::drawing
