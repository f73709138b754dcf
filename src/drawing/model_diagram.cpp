// The model diagram: set-up, display range, extents, fit and the trap.
#include "drawing/model_diagram.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/model.h"
#include "core/view_data.h"
#include "drawing/primitives.h"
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

void Phase1(ViewFormVars& host, DrawSurface& surface, int diagramType, int pageLayout, int pagePosition)
{
    const auto& nodes = core::ViewNodes;
    const int count = core::ViewNodeCount;
    auto nodeAt = [&](int i) -> const core::ViewNodeRec& {
        if (i < 0 || static_cast<std::size_t>(i) >= nodes.size()) throw DrawError(9, "インデックスが有効範囲にありません");
        return nodes[static_cast<std::size_t>(i)];
    };
    auto mark = [&](int node, bool v) {
        if (node < 0 || node > kMaxNodeNumber) throw DrawError(9, "インデックスが有効範囲にありません");
        NodeInDisplayRange[static_cast<std::size_t>(node)] = v;
    };

    // Display range (bounds inclusive).
    NodeInDisplayRange.assign(kMaxNodeNumber + 1, false);
    for (int i = 1; i <= count; ++i) mark(nodeAt(i).Node, true);
    for (int i = 1; i <= count; ++i) {
        const auto& n = nodeAt(i);
        const double x = n.XY[1], y = n.XY[2];
        if (DisplayRangeMin[0] > x || x > DisplayRangeMax[0]) mark(n.Node, false);
        if (DisplayRangeMin[1] > y || y > DisplayRangeMax[1]) mark(n.Node, false);
    }

    host.tVxmin = kSingleMax, host.tVymin = kSingleMax;
    host.tVxmax = -kSingleMax, host.tVymax = -kSingleMax;
    if (diagramType == 2 && core::CurrentModel.AnalysisType == 3) {
        // Oblique view of a plane grid.
        ModelBox = {};
        ModelBox[1] = {kDoubleMax, -kDoubleMax};
        ModelBox[2] = {kDoubleMax, -kDoubleMax};
        for (int i = 1; i <= count; ++i) {
            const auto& n = nodeAt(i);
            for (int a = 1; a <= 2; ++a) {
                ModelBox[a][0] = std::min(ModelBox[a][0], n.XY[a]);
                ModelBox[a][1] = std::max(ModelBox[a][1], n.XY[a]);
            }
        }
        const double x0 = (ModelBox[1][0] + ModelBox[1][1]) / 2;
        const double y0 = (ModelBox[2][0] + ModelBox[2][1]) / 2;
        const double az = 240.0 * std::atan(1.0) * 4 / 180.0;
        const double el = 20.0 * std::atan(1.0) * 4 / 180.0;
        const double ex = std::cos(az), ey = std::sin(az), ez = std::tan(el);
        // A = U × E with U = (0, 0, 1); B = E × A.
        const double axx = -ey, axy = ex, axz = 0;
        const double bx = ey * axz - ez * axy, by = ez * axx - ex * axz, bz = ex * axy - ey * axx;
        BuildViewMatrix(axx, axy, axz, bx, by, bz, x0, y0, 0, ViewMatrix);
        ProjectedNodes.assign(static_cast<std::size_t>(count) + 1, ProjectedNode{});
        for (int i = 1; i <= count; ++i) {
            const auto& n = nodeAt(i);
            double vx = 0, vy = 0, vz = 0;
            TransformPoint(n.XY[1], n.XY[2], 0, ViewMatrix, vx, vy, vz);
            ProjectedNodes[static_cast<std::size_t>(i)].XY = {0, vx, vy};
            if (InDisplayRange(n.Node)) {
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
            if (!InDisplayRange(n.Node)) continue;
            host.tVxmin = std::min(host.tVxmin, n.XY[1]), host.tVxmax = std::max(host.tVxmax, n.XY[1]);
            host.tVymin = std::min(host.tVymin, n.XY[2]), host.tVymax = std::max(host.tVymax, n.XY[2]);
        }
    }
    if (host.tVxmin >= host.tVxmax) host.tVxmin = -0.1, host.tVxmax = 0.1;
    if (host.tVymin >= host.tVymax) host.tVymin = -0.1, host.tVymax = 0.1;

    if (!(core::DrawFlags & 4)) return;
    host.Vxmin = host.tVxmin, host.Vxmax = host.tVxmax, host.Vymin = host.tVymin, host.Vymax = host.tVymax;
    const double cx = (host.Vxmin + host.Vxmax) / 2;
    const double cy = (host.Vymin + host.Vymax) / 2;
    double spanX = (host.Vxmax - host.Vxmin) * 1.3;
    double spanY = (host.Vymax - host.Vymin) * 1.3;
    if (spanX <= spanY / 10) spanX = spanY / 3;
    if (spanY <= spanX / 10) spanY = spanX / 3;
    if (OutputDevice != 0) {
        const PageCell cell = PageCellOf(surface, pageLayout, pagePosition);
        PageOriginX = cell.originX;
        PageOriginY = cell.originY;
        Fit(host, surface, cx, cy, spanX, spanY, cell.width, cell.height);
    } else {
        Fit(host, surface, cx, cy, spanX, spanY, surface.ScaleWidth(), surface.ScaleHeight());
    }
}

}  // namespace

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

void DrawModelData(ViewFormVars& hostForm, DrawSurface& surface, int& diagramType, int loadCase, int pageLayout,
                   int pagePosition)
{
    try {
        if (diagramType == 0) {
            if (ViewForm == nullptr) throw DrawError(91, "オブジェクト変数が設定されていません");
            diagramType = ViewForm->DiagramType;
        }
        PageOriginX = 0;
        PageOriginY = 0;
        if (PI == 0) PI = 4 * std::atan(1.0);
        if (core::DrawFlags == 0 || core::ViewNodeCount == 0) return;
        if (OutputDevice == 0) surface.Clear();
        Phase1(hostForm, surface, diagramType, pageLayout, pagePosition);
        // The title, caption, styles, elements and nodes are drawn only with
        // bit 8; the closing step follows either way.
        SetPenStyle(surface, 0, 1);
    } catch (const DrawError& e) {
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
