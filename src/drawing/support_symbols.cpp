// Support symbols of the model diagram.
#include "drawing/support_symbols.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/primitives.h"
#include "platform/math_constants.h"

namespace korvel::drawing {

namespace {

using Pt = std::pair<double, double>;

// The line stays open unless the caller repeats the first point at the end; fewer than two points
// draw nothing.
void Polyline(DrawSurface& s, const std::vector<Pt>& pts, Colour colour)
{
    for (std::size_t i = 1; i < pts.size(); ++i)
        DrawLineSeg(s, pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second, colour);
}

// A missing or non-numeric character counts as 0, so a short code such as "1" reads as 1, 0, 0.
int Digit(const std::string& code, std::size_t i)
{
    if (i >= code.size()) return 0;
    const char c = code[i];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

// The size follows the shorter side of the surface, not the model's scale. A side of 6000 gives
// 100 after the first rounding, then 83.33, so 83.
int SymbolSize(const DrawSurface& surface)
{
    const double m = surface.Height() > surface.Width() ? surface.Width() : surface.Height();
    const double s0 = std::nearbyint(std::fabs(m) / 60.0);
    return static_cast<int>(std::nearbyint(s0 * 2.5 / 3.0));
}

// Replaces each 3 by the digit whose base symbol is drawn under the link mark: "333" becomes
// "112". DrawSupport needs the unchanged code as well, to know which marks to add.
std::string WorkCode(const std::string& code)
{
    std::string w = code;
    if (w.size() > 0 && w[0] == '3') w[0] = '1';
    if (w.size() > 1 && w[1] == '3') w[1] = '1';
    if (w.size() > 2 && w[2] == '3') w[2] = '2';
    return w;
}

// Layout 2 covers the same codes as the "10" branch of DrawSupport, which sets its own layout; a
// change to one must be made to the other.
int SymbolLayout(const std::string& workCode)
{
    return workCode == "100" || workCode == "101" || workCode == "102" ? 2 : 1;
}

void DrawSupportBox(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour)
{
    if (!s.OnPage()) {
        DrawBox(s, x1, y1, x2, y2, colour);
        return;
    }
    // On a page as four segments, so that the page's DXF drawing holds them.
    DrawLineSeg(s, x1, y1, x2, y1, colour);
    DrawLineSeg(s, x2, y1, x2, y2, colour);
    DrawLineSeg(s, x2, y2, x1, y2, colour);
    DrawLineSeg(s, x1, y2, x1, y1, colour);
}

void DrawSupportLine(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour)
{
    DrawLineSeg(s, x1, y1, x2, y2, colour);
}

void DrawSpringCircle(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour)
{
    // A box that is not square still gives a circle, with the longer side as its diameter.
    const double d = std::max(std::fabs(x2 - x1), std::fabs(y2 - y1));
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    DrawCircleArc(s, cx, cy, d / 2, colour);
    // This is the radius times the cosine of 45 degrees, so the stroke starts exactly on the
    // circle. With d = 10, k is about 3.54 and the stroke is 5 long.
    const double k = d / (2 * std::sqrt(2.0));
    DrawLineSeg(s, cx - k, cy - k, cx, cy, colour);
}

void DrawPinTriangle(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour)
{
    // The apex is the middle of the top edge, which is the node when the box lies below it.
    const double ax = (x1 + x2) / 2, ay = y1;
    DrawLineSeg(s, ax, ay, x1, y2, colour);
    DrawLineSeg(s, x2, y2, x1, y2, colour);
    DrawLineSeg(s, ax, ay, x2, y2, colour);
}

void DrawSidePinTriangle(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour)
{
    // The apex is the middle of the right edge, which is the node when the box lies to its left.
    const double ax = x2, ay = (y1 + y2) / 2;
    DrawLineSeg(s, ax, ay, x1, y1, colour);
    DrawLineSeg(s, x1, y2, x1, y1, colour);
    DrawLineSeg(s, ax, ay, x1, y2, colour);
}

void DrawHorizontalSpring(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour)
{
    const double x = (x1 + x2) / 2, y = y1;
    // The spring reaches left far beyond the box it is given. For a box of 60, a is 10: the lead
    // is 40 long, the zigzag ends at 70 and the wall stands at 80 from the node.
    const double a = (x2 - x1) / 6, h = y2 - y1;
    const double xw = x - 8 * a;
    Polyline(s,
             {{x, y}, {x - 4 * a, y}, {x - 5 * a, y - h / 2}, {x - 6 * a, y + h / 2}, {x - 7 * a, y}, {xw, y},
              {xw, y - h / 2}, {xw, y + h / 2}},
             colour);
    const double t = h / 3;
    for (double dy : {-t, 0.0, t}) DrawLineSeg(s, xw, y + dy, xw - t, y + dy - t, colour);
}

void DrawVerticalSpring(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour)
{
    const double x = (x1 + x2) / 2, y = y1;
    // Downwards the steps are again sixths of the box: for 60, the zigzag runs from 70 to 100
    // below the node and the ground line lies at 110.
    const double w = x2 - x1, step = (y2 - y1) / 6;
    const double yg = y + 11 * step;
    Polyline(s,
             {{x, y}, {x, y + 7 * step}, {x - w / 2, y + 8 * step}, {x + w / 2, y + 9 * step}, {x, y + 10 * step},
              {x, yg}, {x - w / 2, yg}, {x + w / 2, yg}},
             colour);
    const double t = (y2 - y1) / 3;
    for (double dx : {-w / 3, 0.0, w / 3}) DrawLineSeg(s, x + dx, yg, x + dx - t, yg + t, colour);
}

void DrawHorizontalLinkMark(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour, int layout)
{
    const double a = (x2 - x1) / 4, b = (y2 - y1) / 2;
    // The shift turns a left box into the same node position as a box below, so both layouts give
    // one picture. For a box of 60 the rod ends 90 left of the node, the square spans 90 to 120
    // and the wall stands at 135.
    const double mx = layout == 2 ? 2 * a : 0, my = layout == 2 ? b : 0;
    const double x = (x1 + x2) / 2 + mx, y = y1 + my;
    const double xr = x1 - 2 * b + mx;  // end of the rod, right side of the square
    const double xs = xr - b;           // left side of the square
    const double xw = xs - a;           // the wall
    DrawLineSeg(s, x, y, xr, y, colour);
    Polyline(s, {{xr, y - a}, {xr, y + a}, {xs, y + a}, {xs, y - a}, {xr, y - a}}, colour);
    DrawLineSeg(s, xs, y, xw, y, colour);
    DrawLineSeg(s, xw, y - b, xw, y + b, colour);
    const double t = 2 * b / 3;
    for (double dy : {-t, 0.0, t}) DrawLineSeg(s, xw, y + dy, xw - t, y + dy - t, colour);
}

void DrawVerticalLinkMark(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour, int layout)
{
    const double c = (x2 - x1) / 2, d = (y2 - y1) / 4;
    // Layout 2 shifts a left box onto the node, as in the horizontal mark. For a box of 60 the
    // square lies 90 to 120 below the node and the ground line at 135.
    const double mx = layout == 2 ? c : 0, my = layout == 2 ? 2 * d : 0;
    const double x = (x1 + x2) / 2 + mx, y = y1 + my;
    const double ys = y + 3 * c, ye = ys + c, yg = ye + d;
    DrawLineSeg(s, x, y, x, ys, colour);
    Polyline(s, {{x - d, ys}, {x + d, ys}, {x + d, ye}, {x - d, ye}, {x - d, ys}}, colour);
    DrawLineSeg(s, x, ye, x, yg, colour);
    DrawLineSeg(s, x - c, yg, x + c, yg, colour);
    const double sp = 2 * c / 3;
    for (double dx : {-sp, 0.0, sp}) DrawLineSeg(s, x + dx, yg, x + dx - 2 * d, yg + 2 * d, colour);
}

void DrawRotationLinkMark(DrawSurface& s, double x1, double y1, double x2, double y2, Colour colour)
{
    // The width goes back to 1 and not to its former value, which suits DrawSupport because it has
    // already set 1; another caller must restore its own.
    s.SetPenWidth(2);
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, h = (x2 - x1) / 4;
    DrawSpringCircle(s, cx - h, cy - h, cx + h, cy + h, colour);
    s.SetPenWidth(1);
}

void DrawInclinedRoller(DrawSurface& s, double x, double y, double angle, const std::string& code, int size,
                        Colour colour)
{
    const double S = size;
    std::vector<std::pair<Pt, Pt>> segs;
    if (code == "440") {
        // Points are relative to the node with Y upwards, so negative values lie below it. The
        // triangle's apex is the node itself, and the base line is 2·S long.
        const Pt p1{0, 0}, p2{-S / 2, -S}, p3{S / 2, -S}, p4{-S, -1.25 * S}, p5{S, -1.25 * S};
        segs = {{p1, p2}, {p1, p3}, {p2, p3}, {p4, p5}};
    } else if (code == "441") {
        // Here the node is the middle of the box's top edge.
        const Pt p2{-S / 2, 0}, p3{-S / 2, -S}, p4{S / 2, -S}, p5{S / 2, 0}, p6{-S, -1.25 * S}, p7{S, -1.25 * S};
        segs = {{p2, p5}, {p2, p3}, {p4, p5}, {p4, p3}, {p6, p7}};
    } else {
        return;
    }
    const double t = angle / 180 * Pi;
    const double c = std::cos(t), sn = std::sin(t);
    // Turns the point counter-clockwise about the node, then flips Y for the page. At 90 degrees
    // the point (0, -S) lands S to the right of the node.
    auto dev = [&](const Pt& p) { return Pt{x + p.first * c - p.second * sn, y - (p.first * sn + p.second * c)}; };
    for (const auto& [a, b] : segs) {
        const Pt da = dev(a), db = dev(b);
        DrawLineSeg(s, da.first, da.second, db.first, db.second, colour);
    }
}

// Draws the base symbol chosen by the work code first, then adds a link mark for each 3 in the
// original code. The caller's pen width is kept and put back at the end, also when the code is all
// zeros and nothing is drawn.
void DrawSupport(DrawSurface& surface, const core::ViewNodeRec& node, double x, double y, Colour colour)
{
    const double saved = surface.PenWidth();
    surface.SetPenWidth(1);
    const std::string& code = node.Code;
    const int u = Digit(code, 0), v = Digit(code, 1), r = Digit(code, 2);
    const int S = SymbolSize(surface);
    if (u != 0 || v != 0 || r != 0) {
        // The node is the middle of this box's top edge and, for the left box, the middle of its
        // right edge.
        const double bx1 = x - S / 2.0, by1 = y, bx2 = x + S / 2.0, by2 = y + S;     // below box
        const double lx1 = x - S, ly1 = y - S / 2.0, lx2 = x, ly2 = y + S / 2.0;     // left box
        const int Q = static_cast<int>(std::nearbyint(S / 4.0));
        const std::string work = WorkCode(code);
        int layout = 1;
        // Only three digits from 0 to 2 enter the table below. The codes with a 4 fail this test
        // and reach the inclined roller; other codes get no base symbol.
        const bool known = work.size() == 3 && work[0] >= '0' && work[0] <= '2' && work[1] >= '0' &&
                           work[1] <= '2' && work[2] >= '0' && work[2] <= '2';
        if (known && work != "000") {
            // The first two digits choose the place, bars and springs, and the third the shape: 0
            // a triangle, 1 a box, 2 a circle.
            const std::string place = work.substr(0, 2);
            const char base = work[2];
            if (place == "10") {
                layout = 2;
                if (base == '0') DrawSidePinTriangle(surface, lx1, ly1, lx2, ly2, colour);
                else if (base == '1') DrawSupportBox(surface, lx1, ly1, lx2, ly2, colour);
                else DrawSpringCircle(surface, lx1, ly1, lx2, ly2, colour);
                DrawSupportLine(surface, x - S - Q, y - S / 2.0 - Q, x - S - Q, y + S / 2.0 + Q, colour);
            } else {
                if (base == '0') DrawPinTriangle(surface, bx1, by1, bx2, by2, colour);
                else if (base == '1') DrawSupportBox(surface, bx1, by1, bx2, by2, colour);
                else DrawSpringCircle(surface, bx1, by1, bx2, by2, colour);
                // Place "11" matches none of these branches and keeps the bare base symbol.
                if (place == "00") {
                    DrawSupportLine(surface, x - S / 2.0 - Q, y + S, x - S / 2.0 - Q, y - Q, colour);
                    DrawSupportLine(surface, x - S / 2.0, y + S + Q, x + S / 2.0 + Q, y + S + Q, colour);
                } else if (place == "01" || place == "02") {
                    DrawSupportLine(surface, x - S / 2.0 - Q, y + S + Q, x + S / 2.0 + Q, y + S + Q, colour);
                    if (place == "02") DrawVerticalSpring(surface, bx1, by1, bx2, by2, colour);
                } else if (place == "12") {
                    DrawVerticalSpring(surface, bx1, by1, bx2, by2, colour);
                } else if (place == "20") {
                    DrawSupportLine(surface, x - S / 2.0 - Q, y - Q, x - S / 2.0 - Q, y + S + Q, colour);
                    DrawHorizontalSpring(surface, bx1, by1, bx2, by2, colour);
                } else if (place == "21") {
                    DrawHorizontalSpring(surface, bx1, by1, bx2, by2, colour);
                } else if (place == "22") {
                    DrawHorizontalSpring(surface, bx1, by1, bx2, by2, colour);
                    DrawVerticalSpring(surface, bx1, by1, bx2, by2, colour);
                }
            }
        } else if (work == "440" || work == "441") {
            DrawInclinedRoller(surface, x, y, node.RollerAngle, work, S, colour);
        }
        // The original code is tested because WorkCode has already replaced the 3. For "301" the
        // work code is "101", so the box stands to the left and the mark is placed from that left
        // box.
        if (code.size() > 0 && code[0] == '3') {
            if (layout == 1) DrawHorizontalLinkMark(surface, bx1, by1, bx2, by2, colour, 0);
            else DrawHorizontalLinkMark(surface, lx1, ly1, lx2, ly2, colour, 2);
        }
        // A 3 here becomes 1 in the work code, which rules out place "10", so the layout is 1 and
        // the box below fits.
        if (code.size() > 1 && code[1] == '3') DrawVerticalLinkMark(surface, bx1, by1, bx2, by2, colour, 0);
        if (code.size() > 2 && code[2] == '3') {
            // The mark must be centred in the box that holds the base symbol.
            if (layout == 1) DrawRotationLinkMark(surface, bx1, by1, bx2, by2, colour);
            else DrawRotationLinkMark(surface, lx1, ly1, lx2, ly2, colour);
        }
    }
    surface.SetPenWidth(saved);
}

}  // namespace korvel::drawing
