// Section property formulas of the six shapes and the H section's fillet
// strip sums.
#include "core/sections/shape_formulas.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/math_constants.h"
#include "platform/numtext.h"
#include "platform/utility.h"

namespace korvel::core {

namespace {

// "Ｈ形断面の寸法が成り立ちません（H=400 B=200 ...）"
std::string DimensionProblem(const char* shape,
                             std::initializer_list<std::pair<const char*, double>> dims)
{
    std::string text = std::string(shape) + "の寸法が成り立ちません（";
    bool first = true;
    for (const auto& [name, value] : dims) {
        if (!first) text += " ";
        first = false;
        text += name;
        text += "=";
        text += std::isfinite(value) ? numtext::ShortForm(value) : std::string("?");
    }
    return text + "）";
}

ShapeProps Impossible(std::string* problem, std::string text)
{
    if (problem) *problem = std::move(text);
    return {};
}

void Clear(std::string* problem)
{
    if (problem) problem->clear();
}

bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// ix, iy, Zx = Ix / (depth/2), Zy = Iy / (width/2) of a doubly symmetric shape.
void FinishSymmetric(ShapeProps& p, double depth, double width)
{
    p.ix = std::sqrt(p.Ix / p.A);
    p.iy = std::sqrt(p.Iy / p.A);
    p.Zx = p.Ix / (depth / 2);
    p.Zy = p.Iy / (width / 2);
}

// The number of strips: r/h rounded to the nearest integer, a half to the even
// one, so that 32.5 strips of the first pass of a 13 mm fillet under a 400 mm
// section give 32, and 324.99999999999994 (the rounding of 13/0.04) gives 325.
long StripCount(double r, double h)
{
    const double n = std::nearbyint(r / h);  // the default rounding mode: half to even
    return n > 0 ? static_cast<long>(n) : 0;
}

}  // namespace

double FilletStripPass(FilletStrips kind, double H, double t1, double t2, double r, double h, long* strips)
{
    const long n = StripCount(r, h);
    double sum = 0.0;
    for (long k = 1; k <= n; ++k) {
        const double s = (k - 1) * h + h / 2;
        double size = 0.0;
        double c = 0.0;
        if (kind == FilletStrips::Horizontal) {
            // from the level where the fillet meets the web (s = 0) up to the flange face (s = r)
            c = (H / 2 - t2 - r) + s;
            const double q = r * r - s * s;
            size = q <= 0 ? r : r - std::sqrt(q);
        } else {
            // from the web face (s = 0) out to where the fillet meets the flange (s = r)
            c = t1 / 2 + s;
            const double q = r * r - (r - s) * (r - s);
            size = r * r - s * s <= 0 ? 0.0 : r - std::sqrt(q < 0 ? 0.0 : q);
        }
        sum += size * h * c * c;
    }
    if (strips) *strips = n;
    return sum;
}

FilletSumResult FilletSum(FilletStrips kind, double H, double t1, double t2, double r, double tolerance)
{
    FilletSumResult result;
    double h = H / 100;
    double previous = 0.0;
    double current = 1.1 * tolerance;
    while (std::fabs(previous - current) > tolerance &&
           static_cast<int>(result.Strips.size()) < MaxFilletPasses) {
        h /= 10;
        previous = current;
        long strips = 0;
        current = FilletStripPass(kind, H, t1, t2, r, h, &strips);
        result.Strips.push_back(strips);
    }
    result.Sum = current;
    return result;
}

ShapeProps RectSectionProperties(double B, double D, std::string* problem)
{
    Clear(problem);
    if (!AllFinite({B, D}) || B <= 0 || D <= 0) {
        return Impossible(problem, DimensionProblem("長方形断面", {{"B", B}, {"D", D}}));
    }
    ShapeProps p;
    p.A = B * D;
    p.Ix = B * D * D * D / 12;
    p.Iy = D * B * B * B / 12;
    p.ix = std::sqrt(p.Ix / p.A);
    p.iy = std::sqrt(p.Iy / p.A);
    p.Zx = B * D * D / 6;
    p.Zy = D * B * B / 6;
    return p;
}

ShapeProps HSectionProperties(double H, double B, double t1, double t2, double r, std::string* problem)
{
    Clear(problem);
    // the fillets must fit between the web and the flange tips and between the flanges
    if (!AllFinite({H, B, t1, t2, r}) || t1 <= 0 || t2 <= 0 || H <= 2 * t2 || B <= t1 || r < 0 ||
        r > (B - t1) / 2 || r > H / 2 - t2) {
        return Impossible(problem, DimensionProblem("Ｈ形断面", {{"H", H}, {"B", B}, {"t1", t1}, {"t2", t2}, {"r", r}}));
    }
    const double fillets = 4 * r * r - PiTenDigits * r * r;  // area of the four fillets
    ShapeProps p;
    p.A = H * B - (H - 2 * t2) * (B - t1);
    if (r > 0) p.A += fillets;
    if (p.A <= 0) return Impossible(problem, DimensionProblem("Ｈ形断面", {{"H", H}, {"B", B}, {"t1", t1}, {"t2", t2}, {"r", r}}));

    const double web = H - 2 * t2;
    p.Ix = (B * H * H * H - (B - t1) * web * web * web) / 12;
    if (r > 0) p.Ix += 4 * FilletSum(FilletStrips::Horizontal, H, t1, t2, r, p.Ix / 500000).Sum;
    p.Iy = t2 * B * B * B / 6 + web * t1 * t1 * t1 / 12;
    if (r > 0) p.Iy += 4 * FilletSum(FilletStrips::Vertical, H, t1, t2, r, p.Iy / 500000).Sum;
    FinishSymmetric(p, H, B);

    // T-section of one flange with the web down to H/6 from its outer face
    double hw = H / 6 - t2 - r;
    if (hw < 0) hw = 0;
    double AT = B * t2 + hw * t1;
    if (r > 0) AT += fillets / 2;
    double IT = t2 * B * B * B / 12 + hw * t1 * t1 * t1 / 12;
    if (r > 0) IT += 2 * FilletSum(FilletStrips::Vertical, H, t1, t2, r, IT / 500000).Sum;
    p.X8 = std::sqrt(IT / AT);
    return p;
}

ShapeProps BoxSectionProperties(double H, double B, double t, std::string* problem)
{
    Clear(problem);
    if (!AllFinite({H, B, t}) || t <= 0 || H <= 2 * t || B <= 2 * t) {
        return Impossible(problem, DimensionProblem("角形鋼管断面", {{"H", H}, {"B", B}, {"t", t}}));
    }
    const double h = H - 2 * t;
    const double b = B - 2 * t;
    ShapeProps p;
    p.A = H * B - h * b;
    p.Ix = (B * H * H * H - b * h * h * h) / 12;
    p.Iy = (H * B * B * B - h * b * b * b) / 12;
    FinishSymmetric(p, H, B);
    return p;
}

ShapeProps PipeSectionProperties(double D, double t, std::string* problem)
{
    Clear(problem);
    if (!AllFinite({D, t}) || t <= 0 || D <= 2 * t) {
        return Impossible(problem, DimensionProblem("丸形鋼管断面", {{"D", D}, {"t", t}}));
    }
    const double d = D - 2 * t;
    ShapeProps p;
    p.A = Pi * (D * D - d * d) / 4;
    p.Ix = Pi * (D * D * D * D - d * d * d * d) / 64;
    p.Iy = p.Ix;
    FinishSymmetric(p, D, D);
    return p;
}

ShapeProps ChannelSectionProperties(double H, double B, double t1, double t2, std::string* problem)
{
    Clear(problem);
    if (!AllFinite({H, B, t1, t2}) || t1 <= 0 || t2 <= 0 || H <= 2 * t2 || B <= t1) {
        return Impossible(problem, DimensionProblem("溝形鋼断面", {{"H", H}, {"B", B}, {"t1", t1}, {"t2", t2}}));
    }
    const double web = H - 2 * t2;
    ShapeProps p;
    p.A = H * B - web * (B - t1);
    p.Ix = (B * H * H * H - (B - t1) * web * web * web) / 12;
    p.Iy = t2 * B * B * B / 6 + web * t1 * t1 * t1 / 12;
    FinishSymmetric(p, H, B);
    return p;
}

ShapeProps AngleSectionProperties(double A, double B, double t, double r1, std::string* problem)
{
    Clear(problem);
    if (!AllFinite({A, B, t}) || t <= 0 || A <= t || B <= t) {
        return Impossible(problem, DimensionProblem("山形鋼断面", {{"A", A}, {"B", B}, {"t", t}}));
    }
    ShapeProps p;
    p.A = B * A - (B - t) * (A - t);
    // centroid distances from the outer faces of leg B (cy) and of leg A (cx)
    const double cy = (A * A * t + (B - t) * t * t) / (2 * (B * t + (A - t) * t));
    const double cx = (B * B * t + (A - t) * t * t) / (2 * (A * t + (B - t) * t));
    p.Ix = (A * A * A * t + (B - t) * t * t * t) / 3 - p.A * cy * cy;
    p.Iy = (B * B * B * t + (A - t) * t * t * t) / 3 - p.A * cx * cx;
    p.ix = std::sqrt(p.Ix / p.A);
    p.iy = std::sqrt(p.Iy / p.A);
    p.Zx = std::min(p.Ix / (A - cy), p.Ix / cy);
    p.Zy = std::min(p.Iy / (B - cx), p.Iy / cx);
    return p;
}

ShapeProps CalcShapeProperties(std::string_view Kind, double D1, double D2, double D3, double D4,
                               std::string* problem)
{
    if (Kind == "BD") return RectSectionProperties(D1, D2, problem);
    if (Kind == "H") return HSectionProperties(D1, D2, D3, D4, 0.0, problem);
    if (Kind == "BOX") return BoxSectionProperties(D1, D2, D3, problem);
    if (Kind == "PIPE") return PipeSectionProperties(D1, D2, problem);
    if (Kind == "MIZO") return ChannelSectionProperties(D1, D2, D3, D4, problem);
    if (Kind == "YAMA") return AngleSectionProperties(D1, D2, D3, D4, problem);
    return Impossible(problem, "断面の種類が不明です（" + std::string(Kind) + "）");
}

}  // namespace korvel::core
