// The model diagram: set-up, display range, extents, fit and the trap.
#include "drawing/model_diagram.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/model.h"
#include "core/paths.h"
#include "core/printer.h"
#include "platform/coord.h"
#include "platform/math_constants.h"
#include "platform/numtext.h"
#include "platform/ui_port.h"
#include "core/lookups.h"
#include "core/view_data.h"
#include "drawing/draw_pulse.h"
#include "drawing/primitives.h"
#include "drawing/support_symbols.h"
#include "drawing/value_labels.h"
#include "platform/strconv.h"
#include "platform/zentil.h"

namespace korvel::drawing {

namespace {

constexpr double kDoubleMax = 1.79769313486231E+308;
constexpr double kPageMargin = 1134;  // 20 mm

std::string Digits(int n)
{
    std::string d;
    unsigned v = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        d.insert(d.begin(), static_cast<char>('0' + v % 10));
        v /= 10;
    } while (v != 0);
    return n < 0 ? "-" + d : d;
}

double Divide(double a, double b)
{
    if (b == 0) throw DrawError(11, "0 で除算しました");
    return a / b;
}

void Fit(ViewFormVars& host, DrawSurface& surface, double cx, double cy, double spanX, double spanY, double width,
         double height)
{
    const double rx = Divide(spanX, width);
    const double ry = Divide(spanY, height);
    host.Vvkei = rx > ry ? rx : ry;
    const double wx = host.Vvkei * width;
    const double wy = host.Vvkei * height;
    host.Vxmin = cx - wx / 2;
    host.Vxmax = cx + wx / 2;
    host.Vymin = cy - wy / 2;
    host.Vymax = cy + wy / 2;
}

void Phase1(ViewFormVars& host, DrawSurface& surface, const ModelDrawingData& d, const core::ModelUnits& model,
            int diagramType, int pageLayout, int pagePosition)
{
    const auto& nodes = d.View.Nodes;
    const int count = d.View.NodeCount;
    const DisplayLineSet& L = d.Display;
    auto nodeAt = [&](int i) -> const core::ViewNodeRec& {
        if (i < 0 || static_cast<std::size_t>(i) >= nodes.size()) throw DrawError(9, "インデックスが有効範囲にありません");
        return nodes[static_cast<std::size_t>(i)];
    };
    auto mark = [&](int node, bool v) {
        if (node < 0 || node > kMaxNodeNumber) throw DrawError(9, "インデックスが有効範囲にありません");
        host.NodeInDisplayRange[static_cast<std::size_t>(node)] = v;
    };

    // Display range (bounds inclusive).
    host.NodeInDisplayRange.assign(kMaxNodeNumber + 1, false);
    for (int i = 1; i <= count; ++i) mark(nodeAt(i).Node, true);
    for (int i = 1; i <= count; ++i) {
        const auto& n = nodeAt(i);
        const double x = n.XY[1], y = n.XY[2];
        if (L.RangeMin[0] > x || x > L.RangeMax[0]) mark(n.Node, false);
        if (L.RangeMin[1] > y || y > L.RangeMax[1]) mark(n.Node, false);
    }

    host.tVxmin = kSingleMax, host.tVymin = kSingleMax;
    host.tVxmax = -kSingleMax, host.tVymax = -kSingleMax;
    if (diagramType == 2 && model.AnalysisType == 3) {
        // Oblique view of a plane grid.
        host.ModelBox = {};
        host.ModelBox[1] = {kDoubleMax, -kDoubleMax};
        host.ModelBox[2] = {kDoubleMax, -kDoubleMax};
        for (int i = 1; i <= count; ++i) {
            const auto& n = nodeAt(i);
            for (int a = 1; a <= 2; ++a) {
                host.ModelBox[a][0] = std::min(host.ModelBox[a][0], n.XY[a]);
                host.ModelBox[a][1] = std::max(host.ModelBox[a][1], n.XY[a]);
            }
        }
        const double x0 = (host.ModelBox[1][0] + host.ModelBox[1][1]) / 2;
        const double y0 = (host.ModelBox[2][0] + host.ModelBox[2][1]) / 2;
        const double az = 240.0 * Pi / 180.0;
        const double el = 20.0 * Pi / 180.0;
        const double ex = std::cos(az), ey = std::sin(az), ez = std::tan(el);
        // A = U × E with U = (0, 0, 1); B = E × A.
        const double axx = -ey, axy = ex, axz = 0;
        const double bx = ey * axz - ez * axy, by = ez * axx - ex * axz, bz = ex * axy - ey * axx;
        BuildViewMatrix(axx, axy, axz, bx, by, bz, x0, y0, 0, host.ViewMatrix);
        host.ProjectedNodes.assign(static_cast<std::size_t>(count) + 1, ProjectedNode{});
        for (int i = 1; i <= count; ++i) {
            const auto& n = nodeAt(i);
            double vx = 0, vy = 0, vz = 0;
            TransformPoint(n.XY[1], n.XY[2], 0, host.ViewMatrix, vx, vy, vz);
            host.ProjectedNodes[static_cast<std::size_t>(i)].XY = {0, vx, vy};
            if (InDisplayRange(host, n.Node)) {
                host.tVxmin = std::min(host.tVxmin, vx), host.tVxmax = std::max(host.tVxmax, vx);
                host.tVymin = std::min(host.tVymin, vy), host.tVymax = std::max(host.tVymax, vy);
            }
        }
        const double dX = std::fabs(host.tVxmax - host.tVxmin) / 10;
        const double dY = std::fabs(host.tVymax - host.tVymin) / 10;
        host.tVxmin -= dX, host.tVxmax += dX, host.tVymin -= dY, host.tVymax += dY;
    } else {
        for (int i = 1; i <= count; ++i) {
            const auto& n = nodeAt(i);
            if (!InDisplayRange(host, n.Node)) continue;
            host.tVxmin = std::min(host.tVxmin, n.XY[1]), host.tVxmax = std::max(host.tVxmax, n.XY[1]);
            host.tVymin = std::min(host.tVymin, n.XY[2]), host.tVymax = std::max(host.tVymax, n.XY[2]);
        }
    }
    if (host.tVxmin >= host.tVxmax) host.tVxmin = -0.1, host.tVxmax = 0.1;
    if (host.tVymin >= host.tVymax) host.tVymin = -0.1, host.tVymax = 0.1;

    if (!(d.Flags & 4)) return;
    host.Vxmin = host.tVxmin, host.Vxmax = host.tVxmax, host.Vymin = host.tVymin, host.Vymax = host.tVymax;
    const double cx = (host.Vxmin + host.Vxmax) / 2;
    const double cy = (host.Vymin + host.Vymax) / 2;
    double spanX = (host.Vxmax - host.Vxmin) * 1.3;
    double spanY = (host.Vymax - host.Vymin) * 1.3;
    if (spanX <= spanY / 10) spanX = spanY / 3;
    if (spanY <= spanX / 10) spanY = spanX / 3;
    if (surface.OnPage()) {
        const PageCell cell = PageCellOf(surface, pageLayout, pagePosition);
        surface.SetPageOrigin(cell.originX, cell.originY);
        Fit(host, surface, cx, cy, spanX, spanY, cell.width, cell.height);
    } else {
        Fit(host, surface, cx, cy, spanX, spanY, surface.ScaleWidth(), surface.ScaleHeight());
    }
}

int LineType(const std::string& t)
{
    if (t == "実線") return 0;
    if (t == "鎖線") return 1;
    if (t == "点線") return 2;
    if (t == "一点鎖線") return 3;
    if (t == "二点鎖線") return 4;
    return -1;
}

struct NumberFont {
    std::string name;
    int size = 0, style = 0;
    bool show = false;
    int frame = 0;
};

NumberFont ReadNumberLine(const ModelDrawingData& d, std::string line)
{
    NumberFont f;
    zentil::LeftVar(line);
    std::string font = zentil::LeftVar(line);
    const std::size_t close = font.rfind(')');
    if (close == std::string::npos) throw DrawError(5, "プロシージャの呼び出し、または引数が不正です");
    f.style = ToInteger(numtext::Val(font.substr(close + 1)));
    font.resize(close + 1);
    const std::size_t open = font.rfind('(');
    if (open == std::string::npos) throw DrawError(5, "プロシージャの呼び出し、または引数が不正です");
    f.size = ToInteger(numtext::Val(font.substr(open + 1)));
    f.name = font.substr(0, open);
    zentil::LeftVar(line);
    const std::string sw = zentil::LeftVar(line);
    f.show = d.Opener != "SelectProject" && sw == "ON";
    f.frame = ToInteger(numtext::Val(line));
    return f;
}

void ApplyNumberFont(DrawSurface& surface, const std::string& name, int size, int style)
{
    surface.SetFontName(name);
    surface.SetFontSize(size);
    surface.SetFontBold((style & 1) != 0);
    surface.SetFontItalic((style & 2) != 0);
}

// The band of a design ratio: display line 5 (ratio at or above the second
// bound) to 10 (not designed).
int RatioBand(const ModelStyles& st, double ratio)
{
    const double r = std::fabs(ratio);
    if (r <= st.BandUpper[6]) return 10;
    if (r < st.BandUpper[5]) return 9;
    if (r < st.BandUpper[4]) return 8;
    if (r < st.BandUpper[3]) return 7;
    if (r < st.BandUpper[2]) return 6;
    return 5;
}

// Places a number w × h centred on its element, with its frame (a circle or
// a square of half-side `frame` around its centre, 0 for none): at t0 along
// the unit way (vx, vy) from the midpoint (mx, my) when that place keeps
// clear of the numbers and texts placed before, else at the nearest clear
// place along the element, in steps of half its height, within `halfLength`
// of the midpoint. The place found joins `placed`; false when there is none
// (the number is left out: the drawing stays readable however dense the
// model).
bool PlaceOnElement(PlacedLabels& placed, double mx, double my, double vx, double vy, double halfLength, double t0,
                    double w, double h, double frame, double& x, double& y)
{
    const double hw = std::max(std::fabs(w) / 2, frame), hh = std::max(std::fabs(h) / 2, frame);
    const auto tryAt = [&](double t) {
        const double cx = mx + t * vx, cy = my + t * vy;
        if (!placed.TryAdd({cx - hw, cy - hh, cx + hw, cy - hh, cx + hw, cy + hh, cx - hw, cy + hh}, 0, h, frame > 0))
            return false;
        x = cx, y = cy;
        return true;
    };
    if (tryAt(t0)) return true;
    const double step = std::fabs(h) / 2;
    if (!(step > 0)) return false;
    for (int k = 1;; ++k) {
        bool within = false;
        for (const int sense : {1, -1}) {
            const double t = t0 + sense * k * step;
            if (std::fabs(t) > halfLength) continue;
            within = true;
            if (tryAt(t)) return true;
        }
        if (!within) return false;
    }
}

// The element phase: lines (in ratio bands in the steel design view),
// element numbers and section numbers, element by element; the numbers are
// drawn once every line is.
void DrawElements(ViewFormVars& host, DrawSurface& surface, const ModelDrawingData& d, const core::ModelUnits& model,
                  int diagramType, const ModelStyles& st)
{
    const bool steel = d.Opener == "DesListS";
    const bool rc = d.Opener == "DesListRC";
    const auto& nodes = d.View.Nodes;
    const auto& elements = d.View.Elements;
    const bool oblique = diagramType == 2 && model.AnalysisType == 3;
    auto device = [&](int entry, double& x, double& y) {
        const auto e = static_cast<std::size_t>(entry);
        if (oblique) {
            if (e >= host.ProjectedNodes.size()) throw DrawError(9, "インデックスが有効範囲にありません");
            x = WorldToDeviceX(host, host.ProjectedNodes[e].XY[1]);
            y = WorldToDeviceY(host, host.ProjectedNodes[e].XY[2]);
        } else {
            x = WorldToDeviceX(host, nodes[e].XY[1]);
            y = WorldToDeviceY(host, nodes[e].XY[2]);
        }
    };
    auto pen = [&](int styleIndex) {
        const auto slot = static_cast<std::size_t>(styleIndex - 4);
        SetPenStyle(surface, st.StyleLineType[slot], st.StyleLineWidth[slot]);
        surface.SetPenColour(st.StyleColor[slot]);
        return st.StyleColor[slot];
    };
    // The element and section numbers placed, drawn after the lines.
    struct ElementNumber {
        bool section = false;
        std::string text;
        double x = 0, y = 0;
        Colour colour = 0;
        int lineType = 0, lineWidth = 0;
    };
    std::vector<ElementNumber> numbers;
    for (int i = 1; i <= d.View.ElementCount; ++i) {
        if (!DrawingGoesOn()) return;
        if (static_cast<std::size_t>(i) >= elements.size())
            throw DrawError(9, "インデックスが有効範囲にありません");
        const core::ViewElementRec& e = elements[static_cast<std::size_t>(i)];
        // The RC design view draws a member that is not satisfied in the
        // style of the highest ratio band (a steel member at or above 1.0)
        // and every other member in that of the members without a ratio.
        int styleIndex = steel ? 10 : rc ? (e.RcRatio < 0 ? 5 : 10) : 4;
        Colour colour = pen(styleIndex);
        ApplyNumberFont(surface, st.ElemNumberFontName, st.ElemNumberFontSize, st.ElemNumberFontStyle);

        if (!st.ShowFlags[4] || e.NodeList[0] <= 0) continue;
        const int nodeI = e.NodeList[1], nodeJ = e.NodeList[2];
        if (nodeI == 0 || nodeJ == 0) continue;
        const int entryI = core::FindNodeIndex(d.View, nodeI), entryJ = core::FindNodeIndex(d.View, nodeJ);
        if (entryI == 0 || entryJ == 0) continue;
        const bool inI = InDisplayRange(host, nodeI), inJ = InDisplayRange(host, nodeJ);
        if (d.Display.RangeMode == "1" ? (!inI || !inJ) : (!inI && !inJ)) continue;

        double xI = 0, yI = 0, xJ = 0, yJ = 0;
        device(entryI, xI, yI);
        device(entryJ, xJ, yJ);
        if (steel) {
            const double len = std::hypot(xJ - xI, yJ - yI);
            double qx = 0, qy = 0, tx = 0, ty = 0;
            coord::CalcMove(xI, yI, xI, yI, xJ, yJ, 0.25 * len, qx, qy);
            coord::CalcMove(xI, yI, xI, yI, xJ, yJ, 0.75 * len, tx, ty);
            const double px[4] = {xI, qx, tx, xJ}, py[4] = {yI, qy, ty, yJ};
            int worst = 10;
            for (int k = 1; k <= 3; ++k) {
                styleIndex = RatioBand(st, e.SteelRatio[static_cast<std::size_t>(k)]);
                worst = std::min(worst, styleIndex);
                const Colour c = pen(styleIndex);
                DrawLineSeg(surface, px[k - 1], py[k - 1], px[k], py[k], c);
            }
            colour = st.StyleColor[static_cast<std::size_t>(worst - 4)];
            surface.SetPenColour(colour);
        } else {
            DrawLineSeg(surface, xI, yI, xJ, yJ, colour);
        }
        const int lineType = st.StyleLineType[static_cast<std::size_t>(styleIndex - 4)];
        const int lineWidth = st.StyleLineWidth[static_cast<std::size_t>(styleIndex - 4)];

        const double mx = (xI + xJ) / 2, my = (yI + yJ) / 2;
        const double dx = xJ - xI, dy = yJ - yI;
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len <= 0) {
            zentil::WarningMessage("要素データエラー", "要素の長さ＝０です。修正してください\r\n要素番号＝" +
                                                           Digits(e.Elem) + "\r\n節点番号＝" +
                                                           Digits(nodeI) + "～" + Digits(nodeJ));
            continue;
        }
        const double ux = dx / len, uy = dy / len;
        const double shift = st.ShowFlags[2] && st.ShowFlags[5] ? 2.5 : 0.0;
        const double sft = shift * st.NumberRadius;
        // The way along the element to its upper end (to its left end when
        // it lies level): the element number stands sft that way from the
        // midpoint, the section number on it.
        double vx = 0, vy = 0;
        if (dx == 0) vy = -1;
        else if (dy == 0) vx = -1;
        else if (dy < 0) vx = ux, vy = uy;
        else vx = -ux, vy = -uy;

        const bool inside = WorldToDeviceX(host, host.Vxmin) <= mx && mx <= WorldToDeviceX(host, host.Vxmax) &&
                            WorldToDeviceY(host, host.Vymax) <= my && my <= WorldToDeviceY(host, host.Vymin);
        const std::string elemText = Digits(e.Elem);
        double x = 0, y = 0;
        if (st.ShowFlags[2] && inside &&
            PlaceOnElement(host.Labels, mx, my, vx, vy, len / 2, sft, surface.TextWidth(elemText),
                           surface.TextHeight(elemText), st.ElemNumberCircled != 0 ? st.NumberRadius : 0, x, y))
            numbers.push_back({false, elemText, x, y, colour, lineType, lineWidth});
        if (st.ShowFlags[5]) {
            ApplyNumberFont(surface, st.SectNumberFontName, st.SectNumberFontSize, st.SectNumberFontStyle);
            if (!inside) continue;
            const std::string sectText = Digits(e.Section);
            if (PlaceOnElement(host.Labels, mx, my, vx, vy, len / 2, 0, surface.TextWidth(sectText),
                               surface.TextHeight(sectText), st.SectNumberBoxed != 0 ? 0.8 * st.NumberRadius : 0, x, y))
                numbers.push_back({true, sectText, x, y, colour, lineType, lineWidth});
        }
    }

    // The numbers over every element line, so that no line of a dense frame
    // runs through a number drawn before it.
    const int framePen = surface.OnPage() ? 2 : 1;
    for (const ElementNumber& n : numbers) {
        if (!DrawingGoesOn()) return;
        if (n.section) ApplyNumberFont(surface, st.SectNumberFontName, st.SectNumberFontSize, st.SectNumberFontStyle);
        else ApplyNumberFont(surface, st.ElemNumberFontName, st.ElemNumberFontSize, st.ElemNumberFontStyle);
        SetPenStyle(surface, n.lineType, n.lineWidth);
        surface.SetPenColour(n.colour);
        DrawText(surface, n.x, n.y, n.text, 0, 4, n.colour);
        if (n.section && st.SectNumberBoxed != 0) {
            const double r = 0.8 * st.NumberRadius;
            SetPenStyle(surface, 0, framePen);
            DrawBox(surface, n.x - r, n.y - r, n.x + r, n.y + r, n.colour);
        } else if (!n.section && st.ElemNumberCircled != 0) {
            SetPenStyle(surface, 0, framePen);
            DrawCircleArc(surface, n.x, n.y, st.NumberRadius, n.colour);
        }
    }
}

// The node line and node-number line of the view: the steel member list's
// design set, the RC member list's model set, the result set of result
// diagrams, otherwise the model set.
const std::string& NodeDisplayLine(const ModelDrawingData& d, int diagramType, std::size_t entry)
{
    if (d.Opener == "DesListS") return d.Display.Design[entry];
    if (d.Opener == "DesListRC") return d.Display.Model[entry];
    if (diagramType >= 2) return d.Display.Result[entry];
    return d.Display.Model[entry];
}

// A colour field as the node lines read it: empty gives black.
Colour NodeColour(const std::string& field)
{
    if (zentil::TrimBlanks(field).empty()) return 0;
    return ColourField(field);
}

// The node-number line of the view: its font, colour and switch.
struct NodeNumberLine {
    std::string fontName;
    double size = 0;
    int style = 0;
    Colour colour = 0;
    bool show = false;
};

NodeNumberLine ReadNodeNumberLine(const ModelDrawingData& d, int diagramType)
{
    NodeNumberLine n;
    std::string line = NodeDisplayLine(d, diagramType, 1);
    zentil::LeftVar(line);
    std::string font = zentil::LeftVar(line);
    n.colour = NodeColour(zentil::LeftVar(line));
    n.show = line == "ON";
    const std::size_t close = font.rfind(')');
    const std::size_t k1 = close == std::string::npos ? 0 : close + 1;
    n.style = ToInteger(numtext::Val(font.substr(k1)));
    font.resize(k1);
    const std::size_t open = font.rfind('(');
    if (open == std::string::npos) throw DrawError(5, "プロシージャの呼び出し、または引数が不正です");
    n.size = numtext::Val(font.substr(open + 1));
    n.fontName = font.substr(0, open);
    return n;
}

void ApplyNodeNumberFont(DrawSurface& surface, const NodeNumberLine& n)
{
    surface.SetFontName(n.fontName);
    surface.SetFontSize(n.size);
    surface.SetFontBold(false);
    if (n.style & 1) surface.SetFontBold(true);
    surface.SetFontItalic(false);
    if (n.style & 2) surface.SetFontItalic(true);
}

// What a screen picture's title line needs above the model: the title's
// height (in its usual 10 points) and how far the numbers of the view reach
// above the nodes at the top (device units): a node number stands on its
// node, an element or section number (with its frame) is centred on a beam
// there.
struct TitleRoom {
    double titleHeight = 0;
    double numbersAbove = 0;
};

// The frames are sized as for the element count in the title's font, which
// is no smaller than the one the element phase sizes them in.
TitleRoom TitleRoomOf(DrawSurface& surface, const ModelDrawingData& d, const core::ModelUnits& model, int diagramType)
{
    double above = 0;
    const NodeNumberLine node = ReadNodeNumberLine(d, diagramType);
    if (node.show) {
        ApplyNodeNumberFont(surface, node);
        above = std::fabs(surface.TextHeight("0"));
    }
    std::string elemLine, sectLine;
    const DisplayLineSet& L = d.Display;
    if (d.Opener == "DesListS") elemLine = L.Design[2], sectLine = L.Design[11];
    else if (d.Opener == "DesListRC" || diagramType < 2) elemLine = L.Model[2], sectLine = L.Model[8];
    else elemLine = L.Result[2], sectLine = L.Result[11];
    surface.SetFontName("ＭＳ ゴシック");
    surface.SetFontBold(false);
    surface.SetFontItalic(false);
    surface.SetFontSize(10);
    const double titleHeight = std::fabs(surface.TextHeight(ModelTitleText(model)));
    const double radius = NumberRadiusFor(d.View.ElementCount, surface.TextHeight("W"), surface.TextWidth("W"));
    const NumberFont elem = ReadNumberLine(d, elemLine);
    const NumberFont sect = ReadNumberLine(d, sectLine);
    for (const NumberFont* f : {&elem, &sect}) {
        if (!f->show) continue;
        ApplyNumberFont(surface, f->name, f->size, f->style);
        const double frame = f->frame == 0 ? 0 : (f == &elem ? radius : 0.8 * radius);
        above = std::max({above, std::fabs(surface.TextHeight("0")) / 2, frame});
    }
    return {titleHeight, above};
}

// The gap between the top of the model and the lower edge of a picture's
// title line: one and a half title heights, or more where the numbers above
// the top nodes need it to keep clear of the title.
double TitleGap(double titleHeight, double numbersAbove)
{
    return std::max(1.5 * titleHeight, numbersAbove + LabelMargin(std::max(titleHeight, numbersAbove)));
}

// After the fit of a screen picture: when the numbers above the top nodes
// are too tall for the title line's usual place (one and a half title heights
// above the model) and the title line, moved up clear of them, would leave
// the picture, the picture is fitted again with that room kept free at its
// top: the model moves down and, where the picture is too low for that, is
// drawn smaller. Every other fit stays as it is.
void MakeRoomForTheTitle(ViewFormVars& host, const DrawSurface& surface, const TitleRoom& needed)
{
    const double th = needed.titleHeight;
    if (TitleGap(th, needed.numbersAbove) <= 1.5 * th) return;
    const double room = TitleGap(th, needed.numbersAbove) + th;
    const double W = surface.ScaleWidth(), H = surface.ScaleHeight();
    if (!(host.Vvkei > 0) || !(H > room) || !(W > 0)) return;
    if ((host.Vymax - host.tVymax) / host.Vvkei >= room) return;
    // The spans of the fit, the model centred across and kept a margin of
    // the fit's share below.
    const double extentY = host.tVymax - host.tVymin;
    double spanX = (host.tVxmax - host.tVxmin) * 1.3;
    double spanY = extentY * 1.3;
    if (spanX <= spanY / 10) spanX = spanY / 3;
    if (spanY <= spanX / 10) spanY = spanX / 3;
    const double below = (spanY - extentY) / 2;
    const double vvkei = std::max(host.Vvkei, (extentY + below) / (H - room));
    const double top = std::max(room, (H - extentY / vvkei) / 2);
    const double cx = (host.tVxmin + host.tVxmax) / 2;
    host.Vvkei = vvkei;
    host.Vxmin = cx - vvkei * W / 2;
    host.Vxmax = cx + vvkei * W / 2;
    host.Vymax = host.tVymax + top * vvkei;
    host.Vymin = host.Vymax - vvkei * H;
}

// The last phase: node marks, support symbols and node numbers of every
// node in the display range and inside the visible window, in node order.
void DrawNodes(ViewFormVars& host, DrawSurface& surface, const ModelDrawingData& d, const core::ModelUnits& model,
               int diagramType)
{
    std::string line = NodeDisplayLine(d, diagramType, 3);
    zentil::LeftVar(line);
    const int nodeWidth = ToInteger(numtext::Val(zentil::LeftVar(line)));
    zentil::LeftVar(line);
    const Colour nodeColour = NodeColour(zentil::LeftVar(line));
    const bool showNodes = line == "ON";

    const NodeNumberLine numbers = ReadNodeNumberLine(d, diagramType);
    const Colour numberColour = numbers.colour;
    const bool showNumbers = numbers.show;
    ApplyNodeNumberFont(surface, numbers);

    const bool oblique = diagramType == 2 && model.AnalysisType == 3;
    const auto& nodes = d.View.Nodes;
    const int count = d.View.NodeCount;
    for (int i = 1; i <= count; ++i) {
        if (!DrawingGoesOn()) return;
        if (static_cast<std::size_t>(i) >= nodes.size()) throw DrawError(9, "インデックスが有効範囲にありません");
        const core::ViewNodeRec& n = nodes[static_cast<std::size_t>(i)];
        if (!InDisplayRange(host, n.Node)) continue;
        double x = n.XY[1], y = n.XY[2];
        if (oblique) {
            if (static_cast<std::size_t>(i) >= host.ProjectedNodes.size())
                throw DrawError(9, "インデックスが有効範囲にありません");
            x = host.ProjectedNodes[static_cast<std::size_t>(i)].XY[1];
            y = host.ProjectedNodes[static_cast<std::size_t>(i)].XY[2];
        }
        if (x < host.Vxmin || x > host.Vxmax || y < host.Vymin || y > host.Vymax) continue;
        const double xd = WorldToDeviceX(host, x), yd = WorldToDeviceY(host, y);
        SetPenStyle(surface, 0, nodeWidth);
        if (showNodes) DrawLineSeg(surface, xd, yd, xd, yd, nodeColour);
        if (!n.Code.empty() && n.Code != "000") {
            SetPenStyle(surface, 0, nodeWidth);
            if (showNodes) DrawSupport(surface, n, xd, yd, nodeColour);
        }
        if (!showNumbers) continue;
        // The number stands above its node; where that is not clear of the
        // numbers and texts placed before, above to the right or to the left
        // of it, touching it; else it is left out.
        const std::string text = Digits(n.Node);
        const double w = surface.TextWidth(text), h = surface.TextHeight(text);
        for (const int anchor : {7, 6, 8}) {
            if (!host.Labels.TryAdd(TextBoxOf(xd, yd, w, h, 0, anchor), 0, h)) continue;
            DrawText(surface, xd, yd, text, 0, anchor, numberColour);
            break;
        }
    }
}

// Steps C to E: the base font, the title on the screen (on a page only its
// font fitted) and the caption.
void TitleAndCaption(ViewFormVars& host, DrawSurface& surface, const core::ModelUnits& model, int diagramType,
                     int loadCase, double cellWidth, double cellHeight, double numbersAbove)
{
    surface.SetFontName("ＭＳ ゴシック");
    surface.SetFontBold(false);
    surface.SetFontItalic(false);
    const std::string title = ModelTitleText(model);
    surface.SetFontSize(10);
    host.Labels.Reset();
    if (!surface.OnPage()) {
        // A title wider than a narrow window is set smaller (down to 6
        // points); one that still does not fit starts at the left edge, so
        // that it is cut at its end only.
        while (std::fabs(surface.TextWidth(title)) > surface.ScaleWidth() && surface.FontSize() > 6)
            surface.SetFontSize(surface.FontSize() - 0.5);
        const double th = surface.TextHeight(title);
        const double tw = std::fabs(surface.TextWidth(title));
        double x = surface.ScaleWidth() / 2;
        if (tw > surface.ScaleWidth()) x = tw / 2;
        const double y = Divide(host.Vymax - host.tVymax, host.Vvkei) - TitleGap(th, numbersAbove);
        if (x < 0) x = 0;
        DrawText(surface, x, y, title, 0, 7, 0);
        host.Labels.AddFixed(TextBoxOf(x, y, surface.TextWidth(title), th, 0, 7), 0, th);
    } else {
        surface.SetPenColour(0);
        for (;;) {
            if (ui::Installed()) ui::Port().ProcessEvents();
            const double th = surface.TextHeight(title);
            const double y = Divide(host.Vymax - host.tVymax, host.Vvkei) - 1.5 * th;
            if (y >= th) break;
            surface.SetFontSize(surface.FontSize() - 0.5);
            if (surface.FontSize() < 6) break;
        }
    }
    if (diagramType == 0) return;
    const std::string caption = DiagramCaption(model, diagramType, loadCase);
    surface.SetFontSize(8);
    double x = 0, y = 0;
    if (!surface.OnPage()) {
        const double th = surface.TextHeight(caption);
        x = surface.ScaleWidth() / 2;
        y = Divide(host.Vymax - host.tVymin, host.Vvkei) + 3 * th;
    } else {
        surface.SetPenColour(0);
        for (;;) {
            if (ui::Installed()) ui::Port().ProcessEvents();
            const double th = surface.TextHeight(caption);
            x = cellWidth / 2;
            y = Divide(host.Vymax - host.tVymin, host.Vvkei) + 3 * th;
            if (y <= cellHeight) break;
            surface.SetFontSize(surface.FontSize() - 0.5);
            if (surface.FontSize() < 6) break;
        }
    }
    if (x < 0) x = 0;
    DrawText(surface, x, y, caption, 0, 7, 0);
    host.Labels.AddFixed(TextBoxOf(x, y, surface.TextWidth(caption), surface.TextHeight(caption), 0, 7), 0,
                         surface.TextHeight(caption));
}

}  // namespace

std::string ModelTitleText(const core::ModelUnits& model)
{
    return "タイトル：" + zentil::NoSpc(model.Title) + "   (" + core::ModelFile + ")";
}

std::string DiagramCaption(const core::ModelUnits& model, int diagramType, int loadCase)
{
    static const char* const names[] = {"", "荷重ﾁｪｯｸ図", "変位図", "軸力図", "せん断力図", "ﾓｰﾒﾝﾄ図"};
    if (diagramType < 1 || diagramType > 5) return {};
    std::string caption = std::string(names[diagramType]) + "　荷重ｹｰｽ=" + StrConvText(zentil::NoSpc(Digits(loadCase)), 4);
    const bool si = model.OutputUnits == 1;
    if (diagramType == 3 || diagramType == 4) caption += si ? "(単位:kN)" : "(単位:t)";
    if (diagramType == 5) caption += si ? "(単位:kN･m)" : "(単位:t･m)";
    return caption;
}

double NumberRadiusFor(int elementCount, double heightW, double widthW)
{
    const auto hW = numtext::TryRoundInt32(heightW), wW = numtext::TryRoundInt32(widthW);
    if (!hW || !wW) throw DrawError(6, "オーバーフローしました");
    if (elementCount <= 9) return *hW / 2.0 * 1.1;
    if (elementCount <= 99) return *wW * 1.1;
    if (elementCount <= 999) return *wW * 3.0 / 2.0 * 1.1;
    if (elementCount <= 9999) return *wW * 2.0 * 1.1;
    return 0;
}

ModelStyles ReadModelStyles(DrawSurface& surface, const ModelDrawingData& d, int diagramType)
{
    ModelStyles st;
    const DisplayLineSet& L = d.Display;
    const bool steel = d.Opener == "DesListS";
    const bool rc = d.Opener == "DesListRC";
    // The design views draw in the ratio bands of the design display set.
    const int last = steel || rc ? static_cast<int>(kRatioBandCount) : 0;
    for (int k = steel || rc ? 1 : 0; k <= last; ++k) {
        std::string line;
        if (k == 0) {
            line = diagramType >= 2 ? L.Result[4] : L.Model[4];
            if (!line.empty()) zentil::LeftVar(line);
        } else {
            line = L.Design[kFirstRatioBandLine + static_cast<std::size_t>(k) - 1];
            if (!line.empty()) {
                zentil::LeftVar(line);
                st.BandUpper[static_cast<std::size_t>(k)] = numtext::Val(zentil::LeftVar(line));
            }
        }
        if (zentil::NoSpc(line).empty()) continue;
        const auto slot = static_cast<std::size_t>(k);
        st.StyleLineWidth[slot] = ToInteger(numtext::Val(zentil::LeftVar(line)));
        const int type = LineType(zentil::LeftVar(line));
        if (type > 0) {
            st.StyleLineType[slot] = type;
            st.StyleLineWidth[slot] = 1;
        }
        st.StyleColor[slot] = ColourField(zentil::LeftVar(line));
        if (surface.OnPage() && core::PrintColorMode == 1) st.StyleColor[slot] = 0;
        st.ShowFlags[4] = steel || rc || line == "ON";
    }
    st.BandUpper[1] = 100000;
    st.BandUpper[6] = 0;

    std::string elemLine, sectLine;
    if (steel) elemLine = L.Design[2], sectLine = L.Design[11];
    else if (rc) elemLine = L.Model[2], sectLine = L.Model[8];
    else if (diagramType >= 2) elemLine = L.Result[2], sectLine = L.Result[11];
    else elemLine = L.Model[2], sectLine = L.Model[8];
    const NumberFont ef = ReadNumberLine(d, elemLine);
    const NumberFont sf = ReadNumberLine(d, sectLine);
    st.ElemNumberFontName = ef.name, st.ElemNumberFontSize = ef.size, st.ElemNumberFontStyle = ef.style;
    st.SectNumberFontName = sf.name, st.SectNumberFontSize = sf.size, st.SectNumberFontStyle = sf.style;
    st.ShowFlags[2] = ef.show;
    st.ShowFlags[5] = sf.show;
    st.ElemNumberCircled = ef.frame;
    st.SectNumberBoxed = sf.frame;

    st.NumberRadius = NumberRadiusFor(d.View.ElementCount, surface.TextHeight("W"), surface.TextWidth("W"));
    return st;
}

PageCell PageCellOf(const DrawSurface& surface, int pageLayout, int pagePosition)
{
    std::string name = surface.Name();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const double margin = name.find("PICTURE") == std::string::npos ? kPageMargin : 0;
    const double W = surface.PageWidth() - 2 * margin;
    const double H = surface.PageHeight() - 2 * margin;
    PageCell c;
    double ox = 0, oy = 0;
    switch (pageLayout) {
    case 0: c.width = W, c.height = H; break;
    case 1:
        c.width = W / 2, c.height = H;
        if (pagePosition == 1) ox = W / 2;
        break;
    case 2:
        c.width = W, c.height = H / 2;
        if (pagePosition == 1) oy = H / 2;
        break;
    case 3:
        c.width = W / 3, c.height = H;
        if (pagePosition == 1) ox = W / 3;
        if (pagePosition == 2) ox = 2 * W / 3;
        break;
    case 4:
        c.width = W, c.height = H / 3;
        if (pagePosition == 1) oy = H / 3;
        if (pagePosition == 2) oy = 2 * H / 3;
        break;
    case 5:
        c.width = W / 2, c.height = H / 2;
        if (pagePosition == 1) ox = W / 2;
        if (pagePosition == 2) oy = H / 2;
        if (pagePosition == 3) ox = W / 2, oy = H / 2;
        break;
    default: break;
    }
    c.originX = ox + margin;
    c.originY = oy + margin;
    return c;
}

void BuildViewMatrix(double ax, double ay, double az, double bx, double by, double bz, double x0, double y0,
                     double z0, ViewMatrixT& m)
{
    // Column 3 = a × b; column 2 = column 3 × a; column 1 = column 2 × column 3.
    double c3[3] = {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
    double c2[3] = {c3[1] * az - c3[2] * ay, c3[2] * ax - c3[0] * az, c3[0] * ay - c3[1] * ax};
    double c1[3] = {c2[1] * c3[2] - c2[2] * c3[1], c2[2] * c3[0] - c2[0] * c3[2], c2[0] * c3[1] - c2[1] * c3[0]};
    double* cols[4] = {nullptr, c1, c2, c3};
    for (int q = 1; q <= 3; ++q) {
        const double len = std::sqrt(cols[q][0] * cols[q][0] + cols[q][1] * cols[q][1] + cols[q][2] * cols[q][2]);
        for (int p = 1; p <= 3; ++p) m[p][q] = Divide(cols[q][p - 1], len);
    }
    for (int q = 1; q <= 3; ++q) m[4][q] = -(x0 * m[1][q] + y0 * m[2][q] + z0 * m[3][q]);
}

void InvertViewMatrix(const ViewMatrixT& m, ViewMatrixT& out)
{
    out = {};
    for (int p = 1; p <= 3; ++p)
        for (int q = 1; q <= 3; ++q) out[p][q] = m[q][p];
    for (int q = 1; q <= 3; ++q) out[4][q] = -(m[4][1] * out[1][q] + m[4][2] * out[2][q] + m[4][3] * out[3][q]);
}

void TransformPoint(double x, double y, double z, const ViewMatrixT& m, double& outX, double& outY, double& outZ)
{
    double r[4];
    for (int q = 1; q <= 3; ++q) r[q] = x * m[1][q] + y * m[2][q] + z * m[3][q] + m[4][q];
    outX = r[1], outY = r[2], outZ = r[3];
}

void DrawModelData(ViewFormVars& hostForm, DrawSurface& surface, const ModelDrawingData& drawing,
                   const core::ModelUnits& model, int& diagramType, int loadCase, int pageLayout, int pagePosition)
{
    try {
        if (diagramType == 0) diagramType = hostForm.DiagramType;
        surface.SetPageOrigin(0, 0);
        if (drawing.Flags == 0 || drawing.View.NodeCount == 0) return;
        if (!surface.OnPage()) surface.Clear();
        Phase1(hostForm, surface, drawing, model, diagramType, pageLayout, pagePosition);
        if (drawing.Flags & 8) {
            const PageCell cell = PageCellOf(surface, pageLayout, pagePosition);
            // A screen picture keeps its title line clear of the numbers
            // above the model, and its fit makes room for both.
            const TitleRoom room = !surface.OnPage() ? TitleRoomOf(surface, drawing, model, diagramType) : TitleRoom{};
            if (!surface.OnPage() && (drawing.Flags & 4)) MakeRoomForTheTitle(hostForm, surface, room);
            TitleAndCaption(hostForm, surface, model, diagramType, loadCase, cell.width, cell.height,
                            room.numbersAbove);
            hostForm.Styles = ReadModelStyles(surface, drawing, diagramType);
            DrawElements(hostForm, surface, drawing, model, diagramType, hostForm.Styles);
            DrawNodes(hostForm, surface, drawing, model, diagramType);
        }
        // The title, caption, styles, elements and nodes are drawn only with
        // bit 8; the closing step follows either way.
        SetPenStyle(surface, 0, 1);
    } catch (const KorvelError& e) {
        ReportDrawError("ModelData", "DrawModelData", e.Number());
    } catch (const std::exception&) {
        ReportDrawError("ModelData", "DrawModelData", 0);
    }
}

void ReportDrawError(const std::string& module, const std::string& procedure, int number)
{
    const std::string text = "エラーが発生しました\r\nモジュール名： " + module + "\r\n関数名： " + procedure +
                             "\r\nエラー番号： " + StrConvText(Digits(number), 4);
    zentil::WarningMessage("エラー表示", text);
}

}  // namespace korvel::drawing
