// The value labels of the force diagrams: their numbers and their places.
#include "drawing/value_labels.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/model.h"
#include "drawing/draw_pulse.h"
#include "drawing/primitives.h"
#include "platform/math_constants.h"
#include "platform/numtext.h"

namespace korvel::drawing {

namespace {

constexpr double kDegrees = Pi / 180.0;
// A box more cells than this across is kept in a list of its own.
constexpr long long kMostCells = 4096;

// Whether two labels run the same way (their angles differ by a whole turn
// or half a turn).
bool SameWay(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 180.0);
    return d < 1e-6 || 180.0 - d < 1e-6;
}

// Two boxes keep the clear space when, across one of their sides, they lie
// at least that far apart: along the text of two labels that run the same
// way LabelGap, otherwise LabelMargin. Boxes that only touch with no space
// to keep (0) are apart.
bool KeepsClear(const LabelBox& p, double pAlpha, double pH, const LabelBox& q, double qAlpha, double qH)
{
    constexpr double touch = 1e-6;
    const double h = std::max(std::fabs(pH), std::fabs(qH));
    const bool sameWay = SameWay(pAlpha, qAlpha);
    for (const LabelBox* b : {&p, &q}) {
        // Side 0 runs along the text (its normal across it), side 1 down the
        // height (its normal along the text).
        for (int i = 0; i < 2; ++i) {
            const int j = i + 1;
            const double nx = -((*b)[2 * j + 1] - (*b)[2 * i + 1]), ny = (*b)[2 * j] - (*b)[2 * i];
            if (nx == 0 && ny == 0) continue;
            double pMin = 1e300, pMax = -1e300, qMin = 1e300, qMax = -1e300;
            for (int k = 0; k < 4; ++k) {
                const double pv = p[2 * k] * nx + p[2 * k + 1] * ny;
                const double qv = q[2 * k] * nx + q[2 * k + 1] * ny;
                pMin = std::min(pMin, pv), pMax = std::max(pMax, pv);
                qMin = std::min(qMin, qv), qMax = std::max(qMax, qv);
            }
            const double space = (i == 1 && sameWay) ? LabelGap(h) : LabelMargin(h);
            const double need = (space - touch) * std::hypot(nx, ny);
            if (qMin - pMax >= need || pMin - qMax >= need) return true;
        }
    }
    return false;
}

}  // namespace

bool LabelShowsValue(const std::string& text)
{
    for (const char c : text)
        if (c >= '1' && c <= '9') return true;
    return false;
}

double ListedValue(double value, const std::string& mask)
{
    // The listing prints forces and moments to three decimals in t or kN
    // (the page's units); in kg or N it prints a thousand times the page's
    // number, whose rounding no label of three decimals or fewer can show.
    constexpr int kListedDecimals = 3;
    const std::size_t point = mask.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mask.size() - point - 1);
    const core::AnalysisModelRec& m = core::CurrentModel;
    if (decimals >= kListedDecimals || m.SmallForceUnit != 0 || (m.OutputUnits != 0 && m.OutputUnits != 1))
        return value;
    if (!std::isfinite(value)) return value;
    return numtext::Val(numtext::FormatMask(value, "0.000"));
}

double LabelGap(double textHeight) { return std::fabs(textHeight) / 2; }

double LabelMargin(double textHeight) { return std::fabs(textHeight) / 5; }

LabelBox TextBoxOf(double x, double y, double w, double h, double alpha, int anchor)
{
    double X = 0, Y = 0;
    AnchorStart(x, y, w, h, alpha, anchor, X, Y);
    const double a = alpha * kDegrees;
    const double ax = std::cos(a) * std::fabs(w), ay = -std::sin(a) * std::fabs(w);  // along the text
    const double dx = std::sin(a) * std::fabs(h), dy = std::cos(a) * std::fabs(h);   // down its height
    return {X, Y, X + ax, Y + ay, X + ax + dx, Y + ay + dy, X + dx, Y + dy};
}

bool CoversAny(const LabelBox& box, const std::vector<LabelBox>& kept)
{
    auto extent = [](const LabelBox& b, double& x0, double& y0, double& x1, double& y1) {
        x0 = x1 = b[0], y0 = y1 = b[1];
        for (int k = 1; k < 4; ++k) {
            x0 = std::min(x0, b[2 * k]), x1 = std::max(x1, b[2 * k]);
            y0 = std::min(y0, b[2 * k + 1]), y1 = std::max(y1, b[2 * k + 1]);
        }
    };
    double ax0 = 0, ay0 = 0, ax1 = 0, ay1 = 0;
    extent(box, ax0, ay0, ax1, ay1);
    for (const LabelBox& k : kept) {
        double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
        extent(k, bx0, by0, bx1, by1);
        if (ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1) return true;
    }
    return false;
}

LabelSlide SlideTowards(double x1, double y1, double x2, double y2)
{
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0) return {};
    return {(x2 - x1) / length, (y2 - y1) / length, length / 2};
}

// --- PlacedLabels ------------------------------------------------------------

std::uint64_t PlacedLabels::Key(long long cx, long long cy)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) | static_cast<std::uint32_t>(cy);
}

PlacedLabels::Span PlacedLabels::CellsOf(const LabelBox& box, double grow) const
{
    double x0 = box[0], x1 = box[0], y0 = box[1], y1 = box[1];
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, box[2 * k]), x1 = std::max(x1, box[2 * k]);
        y0 = std::min(y0, box[2 * k + 1]), y1 = std::max(y1, box[2 * k + 1]);
    }
    auto cell = [this](double v) {
        // Far-off boxes share the outermost cells rather than overflow.
        return static_cast<long long>(std::clamp(std::floor(v / m_cell), -1.0e9, 1.0e9));
    };
    return {cell(x0 - grow), cell(y0 - grow), cell(x1 + grow), cell(y1 + grow)};
}

bool PlacedLabels::Clear(const LabelBox& box, double alpha, double h) const
{
    if (m_labels.empty()) return true;
    auto clearOf = [&](std::uint32_t index) {
        const Placed& other = m_labels[index];
        return KeepsClear(box, alpha, h, other.box, other.alpha, other.h);
    };
    for (const std::uint32_t index : m_large)
        if (!clearOf(index)) return false;
    // Any label near enough to matter shares a cell with the box grown by
    // the widest clear space.
    const Span s = CellsOf(box, LabelGap(h) + LabelGap(m_tallest));
    if ((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > kMostCells) {
        for (std::uint32_t i = 0; i < m_labels.size(); ++i)
            if (!clearOf(i)) return false;
        return true;
    }
    for (long long cx = s.x0; cx <= s.x1; ++cx) {
        for (long long cy = s.y0; cy <= s.y1; ++cy) {
            const auto it = m_cells.find(Key(cx, cy));
            if (it == m_cells.end()) continue;
            for (const std::uint32_t index : it->second)
                if (!clearOf(index)) return false;
        }
    }
    return true;
}

void PlacedLabels::Add(const LabelBox& box, double alpha, double h)
{
    if (m_cell <= 0) {
        // Cells about twice a label's size: a label lies in a few of them.
        double x0 = box[0], x1 = box[0], y0 = box[1], y1 = box[1];
        for (int k = 1; k < 4; ++k) {
            x0 = std::min(x0, box[2 * k]), x1 = std::max(x1, box[2 * k]);
            y0 = std::min(y0, box[2 * k + 1]), y1 = std::max(y1, box[2 * k + 1]);
        }
        m_cell = 2 * std::max(x1 - x0, y1 - y0);
        if (!(m_cell > 0) || !std::isfinite(m_cell)) m_cell = 1;
    }
    const auto index = static_cast<std::uint32_t>(m_labels.size());
    m_labels.push_back({box, alpha, h});
    m_tallest = std::max(m_tallest, std::fabs(h));
    const Span s = CellsOf(box, 0);
    if ((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > kMostCells) {
        m_large.push_back(index);
        return;
    }
    for (long long cx = s.x0; cx <= s.x1; ++cx)
        for (long long cy = s.y0; cy <= s.y1; ++cy) m_cells[Key(cx, cy)].push_back(index);
}

void PlacedLabels::AddFixed(const LabelBox& box, double alpha, double h)
{
    m_large.push_back(static_cast<std::uint32_t>(m_labels.size()));
    m_labels.push_back({box, alpha, h});
    m_tallest = std::max(m_tallest, std::fabs(h));
}

// --- ValueLabels -------------------------------------------------------------

void ValueLabels::Add(const ViewFormVars& host, const DrawSurface& surface, double px, double py, double x, double y,
                      double value, const std::string& mask, double alpha, int anchor, Colour colour,
                      LabelSlide slide, int elem, int place)
{
    if (px < host.Vxmin || px > host.Vxmax || py < host.Vymin || py > host.Vymax) return;
    if (value == 0) return;
    const double listed = ListedValue(value, mask);
    std::string text = numtext::FormatMask(listed, mask);
    if (!LabelShowsValue(text)) return;
    Pending label;
    label.x = x, label.y = y;
    label.w = surface.TextWidth(text);
    label.h = surface.TextHeight(text);
    label.text = std::move(text);
    label.alpha = alpha;
    label.anchor = anchor;
    label.colour = colour;
    label.slide = slide;
    label.magnitude = std::fabs(listed);
    label.elem = elem, label.place = place;
    m_labels.push_back(std::move(label));
}

int ValueLabels::Draw(const ViewFormVars& host, DrawSurface& surface)
{
    std::vector<std::size_t> order(m_labels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        const Pending& p = m_labels[a];
        const Pending& q = m_labels[b];
        if (p.magnitude != q.magnitude) return p.magnitude > q.magnitude;
        if (p.elem != q.elem) return p.elem < q.elem;
        return p.place < q.place;
    });

    // The title and the caption stand first: no label goes over them.
    PlacedLabels placed;
    for (const LabelBox& kept : host.KeptClearTexts)
        placed.AddFixed(kept, 0, std::hypot(kept[6] - kept[0], kept[7] - kept[1]));
    int leftOut = 0;
    for (const std::size_t i : order) {
        if (!DrawingGoesOn()) break;
        Pending& l = m_labels[i];
        const double step = std::fabs(l.h) / 2;
        LabelBox box = TextBoxOf(l.x, l.y, l.w, l.h, l.alpha, l.anchor);
        bool clear = placed.Clear(box, l.alpha, l.h);
        for (int k = 1; !clear && step > 0 && k * step <= l.slide.room; ++k) {
            for (const int sense : {1, -1}) {
                if (sense < 0 && !l.slide.bothWays) continue;
                const double mx = l.x + sense * k * step * l.slide.ux, my = l.y + sense * k * step * l.slide.uy;
                const LabelBox moved = TextBoxOf(mx, my, l.w, l.h, l.alpha, l.anchor);
                if (placed.Clear(moved, l.alpha, l.h)) {
                    l.x = mx, l.y = my, box = moved;
                    clear = true;
                    break;
                }
            }
        }
        if (!clear) {
            ++leftOut;
            continue;
        }
        placed.Add(box, l.alpha, l.h);
        l.drawn = true;
    }
    for (const Pending& l : m_labels) {
        if (!DrawingGoesOn()) break;
        if (l.drawn) DrawText(surface, l.x, l.y, l.text, l.alpha, l.anchor, l.colour);
    }
    m_labels.clear();
    return leftOut;
}

}  // namespace korvel::drawing
