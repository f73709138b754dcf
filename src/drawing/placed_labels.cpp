// The labels of a diagram that keep clear of one another.
#include "drawing/placed_labels.h"

#include <algorithm>
#include <cmath>

#include "drawing/primitives.h"
#include "platform/math_constants.h"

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
// way LabelGap (unless one of them is framed: its frame keeps two numbers
// from reading as one), otherwise LabelMargin. Boxes that only touch with no
// space to keep (0) are apart.
bool KeepsClear(const LabelBox& p, double pAlpha, double pH, bool pFramed, const LabelBox& q, double qAlpha,
                double qH, bool qFramed)
{
    constexpr double touch = 1e-6;
    const double h = std::max(std::fabs(pH), std::fabs(qH));
    const bool sameWay = SameWay(pAlpha, qAlpha) && !pFramed && !qFramed;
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

bool PlacedLabels::Clear(const LabelBox& box, double alpha, double h, bool framed) const
{
    if (m_labels.empty()) return true;
    auto clearOf = [&](std::uint32_t index) {
        const Placed& other = m_labels[index];
        return KeepsClear(box, alpha, h, framed, other.box, other.alpha, other.h, other.framed);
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

void PlacedLabels::Add(const LabelBox& box, double alpha, double h, bool framed)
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
    m_labels.push_back({box, alpha, h, framed});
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

bool PlacedLabels::TryAdd(const LabelBox& box, double alpha, double h, bool framed)
{
    if (!Clear(box, alpha, h, framed)) return false;
    Add(box, alpha, h, framed);
    return true;
}

void PlacedLabels::Reset()
{
    m_labels.clear();
    m_cells.clear();
    m_large.clear();
    m_cell = 0;
    m_tallest = 0;
}

}  // namespace korvel::drawing
