// Conjugate gradients through the factors, side by side.
#include "platform/krylov_solve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvel {

namespace {

// What the factors see of a residual is at most this share of what they saw
// of b (squared: it is a product of the two) at the end of the steps.
constexpr long double kReach = 1e-12L;
// The most steps.
constexpr int kMostSteps = 60;
// A step past the end that goes this many times as far as the factors alone
// would have gone is along a motion they hold far too stiff: the looking
// starts afresh.
constexpr long double kHidden = 1e3L;
// The vectors of long doubles a column holds while it takes its steps (its
// residual and M⁻¹ of it, x, the direction and x at the end, the last three
// twofold).
constexpr std::size_t kVectorsPerColumn = 8;
// The steps looked at past the end, and the most taken there.
constexpr int kLooks = 2;
constexpr int kMostLooked = 10;
// A residual lost in rounding at no more than this share of what the factors
// saw of b, where they held nothing stiffer than K all along, is that
// rounding.
constexpr long double kLostSeen = 1e-10L;

long double Dot(const LongValues& a, const LongValues& b)
{
    long double sum = 0;
    for (std::size_t k = 0; k < a.size(); ++k) sum += a[k] * b[k];
    return sum;
}

// A long double as the sum of two halves of 32 bits each.
struct LongHalves {
    long double hi, lo;
};
LongHalves SplitLong(long double a)
{
    constexpr long double kSplitter = 4294967297.0L;  // 2³² + 1
    const long double t = kSplitter * a;
    const long double hi = t - (t - a);
    return {hi, a - hi};
}

// What rounding takes off the product a·b (given as p): a·b − p, exactly.
// The halves' products are exact; this is what std::fmal gives, without the
// library's emulation of a fused multiply-add in long double, which is many
// times slower.
long double ProductError(long double a, const LongHalves& ha, long double b, long double p)
{
    const LongHalves hb = SplitLong(b);
    return ((ha.hi * hb.hi - p) + ha.hi * hb.lo + ha.lo * hb.hi) + ha.lo * hb.lo;
}

// to = a·from + b·to, every product and sum kept in two long doubles (from:
// fromHi + fromLo, fromLo null where it is all 0); a product by a factor of 1
// (ScaleFrom, ScaleTo false) is taken as it is.
template <bool ScaleFrom, bool ScaleTo>
void AddScaled(TwofoldValues& to, long double a, const LongValues& fromHi, const LongValues* fromLo, long double b)
{
    const LongHalves ha = SplitLong(a), hb = SplitLong(b);
    for (std::size_t k = 0; k < to.hi.size(); ++k) {
        long double p = fromHi[k], pLow = fromLo != nullptr ? (*fromLo)[k] : 0.0L;
        if (ScaleFrom) {
            p = a * fromHi[k];
            pLow = ProductError(a, ha, fromHi[k], p) + a * pLow;
        }
        long double q = to.hi[k], qLow = to.lo[k];
        if (ScaleTo) {
            q = b * to.hi[k];
            qLow = ProductError(b, hb, to.hi[k], q) + b * to.lo[k];
        }
        const long double sum = p + q;
        const long double back = sum - p;
        const long double low = (p - (sum - back)) + (q - back) + pLow + qLow;
        to.hi[k] = sum + low;
        to.lo[k] = low - (to.hi[k] - sum);
    }
}

TwofoldValues Zeros(std::size_t n) { return {LongValues(n, 0.0L), LongValues(n, 0.0L)}; }

}  // namespace

KrylovSolve::KrylovSolve(ApplyK applyK, ApplyM applyM, std::size_t sideBySide)
    : m_applyK(std::move(applyK)), m_applyM(std::move(applyM)), m_sideBySide(sideBySide)
{
}

std::size_t KrylovSolve::BytesPerColumn(std::size_t n) { return kVectorsPerColumn * n * sizeof(long double); }

// Past the end, the steps run away on rounding: what the factors see of the
// residual grows past what they saw of b.
bool KrylovSolve::RunsAway(const Column& c, long double now) { return c.looks > 0 && !(now <= c.first); }

// The residual carried from step to step is lost in rounding: the factors see
// less than nothing of it.
bool KrylovSolve::Lost(long double now) { return !(now > 0); }

// Lost no higher than the end, after a step that showed the factors holding a
// motion stiffer than K does, before the end: the residual is formed again
// from x and the steps go on from it, looked past (once).
bool KrylovSolve::MayRestart(const Column& c, long double now)
{
    return c.looks == 0 && !c.agreeing && !c.restarted && -now <= c.end;
}

// Lost past the end, that is the rounding the end stands for. Else, where the
// factors held nothing stiffer than K all along, and see that rounding as no
// more than kLostSeen of what they saw of b (or than what they see of the
// level), what is left is that rounding. Else a soft motion the factors miss
// may be left too (or their solutions are themselves lost in rounding), which
// the steps can no longer find.
bool KrylovSolve::LostAtItsEnd(const Column& c, long double now)
{
    return c.looks > 0 || (c.agreeing && -now <= std::max(kLostSeen * c.first, c.end));
}

// Past the end: the steps to look at are all taken, or the most.
bool KrylovSolve::LookedEnough(Column& c) { return --c.looks == 0 || c.looked >= kMostLooked; }

// What the factors see of the residual is down to the end.
bool KrylovSolve::AtEnd(const Column& c, long double now) { return now <= c.end; }

bool KrylovSolve::OutOfSteps(const Column& c) { return c.step >= kMostSteps; }

void KrylovSolve::Run(std::size_t count, const RightHandSide& rightHandSide, const Take& take)
{
    m_rightHandSide = &rightHandSide;
    m_take = take;
    std::size_t k = 0;
    while (k < count) {
        // As many columns side by side as the bytes allowed hold, by the size
        // of the first. A column's residual starts as its b.
        m_columns.assign(1, Column{});
        m_columns[0].number = k;
        rightHandSide(k, m_columns[0].rest, &m_columns[0].level);
        const std::size_t perColumn = std::max<std::size_t>(1, BytesPerColumn(m_columns[0].rest.size()));
        const std::size_t group = std::max<std::size_t>(1, m_sideBySide / perColumn);
        for (++k; k < count && m_columns.size() < group; ++k) {
            m_columns.emplace_back();
            m_columns.back().number = k;
            rightHandSide(k, m_columns.back().rest, &m_columns.back().level);
        }
        RunColumns();
    }
    m_columns.clear();
    LongValues().swap(m_b);
    m_rightHandSide = nullptr;
    m_take = nullptr;
}

void KrylovSolve::RunColumns()
{
    Start();
    std::vector<const LongValues*> in;
    std::vector<LongValues*> out;
    std::vector<Column*> solving;
    LongValues q;  // K along a column's direction, or at its x
    for (;;) {
        in.clear();
        out.clear();
        solving.clear();
        bool active = false;
        for (Column& c : m_columns) {
            if (c.stage == Stage::Done) continue;
            active = true;
            const Stage before = c.stage;
            Advance(c, q);
            // K not positive along the step: the residual is formed again
            // next time round.
            if (before == Stage::Step && c.stage == Stage::Again) continue;
            in.push_back(&c.rest);
            out.push_back(&c.z);
            solving.push_back(&c);
        }
        if (!active) break;
        if (!in.empty()) m_applyM(in, out);
        for (Column* c : solving) Judge(*c);
    }
}

// M⁻¹b of every column, and M⁻¹ of its level where that is not all 0, in one
// pass; what the factors see of b, and the end of its steps.
void KrylovSolve::Start()
{
    std::vector<const LongValues*> in;
    std::vector<LongValues*> out;
    std::vector<LongValues> solvedLevels;
    std::vector<std::size_t> withLevel;
    for (std::size_t k = 0; k < m_columns.size(); ++k) {
        const LongValues& level = m_columns[k].level;
        if (std::any_of(level.begin(), level.end(), [](long double v) { return v != 0; })) withLevel.push_back(k);
    }
    solvedLevels.resize(withLevel.size());
    for (Column& c : m_columns) {
        c.x = Zeros(c.rest.size());
        in.push_back(&c.rest);
        out.push_back(&c.z);
    }
    for (std::size_t j = 0; j < withLevel.size(); ++j) {
        in.push_back(&m_columns[withLevel[j]].level);
        out.push_back(&solvedLevels[j]);
    }
    if (!in.empty()) m_applyM(in, out);
    std::vector<long double> seenOfLevel(m_columns.size(), 0.0L);
    for (std::size_t j = 0; j < withLevel.size(); ++j) {
        seenOfLevel[withLevel[j]] = Dot(m_columns[withLevel[j]].level, solvedLevels[j]);
    }
    std::vector<LongValues>().swap(solvedLevels);
    for (std::size_t k = 0; k < m_columns.size(); ++k) {
        Column& c = m_columns[k];
        LongValues().swap(c.level);
        c.p = {c.z, LongValues(c.z.size(), 0.0L)};
        c.seen = Dot(c.rest, c.z);
        c.first = c.seen;
        c.end = std::max(kReach * kReach * c.first, std::fabs(seenOfLevel[k]));
        if (!(c.first > 0)) {
            // Nothing to solve (or only its rounding); or factors that see
            // less than nothing of b, which no step through them can solve.
            c.reached = c.first == 0 || (c.first < 0 && -c.first <= c.end);
            Finish(c, std::move(c.z));
            continue;
        }
        // A b that the factors see at or below the end is looked past at once.
        if (AtEnd(c, c.first)) {
            c.looks = kLooks;
            c.atEnd = c.x;
        }
        c.stage = Stage::Step;
    }
}

// K along the column's direction and the step along it (Step); or K at x,
// to form the residual again (Again, Restart).
void KrylovSolve::Advance(Column& c, LongValues& q)
{
    if (c.stage == Stage::Again || c.stage == Stage::Restart) {
        m_applyK(c.x, q);
        (*m_rightHandSide)(c.number, m_b, nullptr);
        for (std::size_t k = 0; k < c.rest.size(); ++k) c.rest[k] = m_b[k] - q[k];
        return;
    }
    m_applyK(c.p, q);
    const long double curvature = Dot(c.p.hi, q);
    if (!(curvature > 0)) {
        // A motion that nothing resists: the steps end (past the end, they
        // reached it).
        c.reached = c.looks > 0;
        c.stage = Stage::Again;
        return;
    }
    const long double a = c.seen / curvature;
    c.furthest = std::max(c.furthest, a);
    if (c.looks > 0) {
        // A step along a motion the factors hold far too stiff: the looking
        // starts afresh.
        if (a > kHidden) c.looks = kLooks + 1;
        ++c.looked;
    } else {
        c.agreeing = c.agreeing && a <= Agreeing;
    }
    AddScaled<true, false>(c.x, a, c.p.hi, &c.p.lo, 1.0L);
    for (std::size_t k = 0; k < c.rest.size(); ++k) c.rest[k] -= a * q[k];
}

// The column's rules, after M⁻¹ of its residual (z).
void KrylovSolve::Judge(Column& c)
{
    if (c.stage == Stage::Restart) {
        // The steps go on from the residual formed again, past the end where
        // it is there; one that the factors see as less than nothing is the
        // rounding the end stands for.
        const long double now = Dot(c.rest, c.z);
        if (!Lost(now)) {
            c.seen = now;
            c.p = {c.z, LongValues(c.z.size(), 0.0L)};
            if (AtEnd(c, now)) {
                c.looks = kLooks;
                c.atEnd = c.x;
            }
            c.stage = Stage::Step;
            return;
        }
        c.reached = true;
        c.stage = Stage::Again;
    }
    if (c.stage == Stage::Again) {
        // The correction of the residual formed again is added.
        AddScaled<false, false>(c.x, 1.0L, c.z, nullptr, 1.0L);
        for (std::size_t k = 0; k < c.x.hi.size(); ++k) c.x.hi[k] += c.x.lo[k];
        Finish(c, std::move(c.x.hi));
        return;
    }
    const long double now = Dot(c.rest, c.z);
    ++c.step;
    bool ended = false;
    if (RunsAway(c, now)) {
        // The steps past the end found no motion.
        c.x = c.atEnd;
        c.reached = true;
        ended = true;
    } else if (Lost(now)) {
        if (MayRestart(c, now)) {
            c.restarted = true;
            c.stage = Stage::Restart;
            return;
        }
        c.reached = LostAtItsEnd(c, now);
        ended = true;
    } else {
        if (c.looks > 0) {
            if (LookedEnough(c)) c.reached = true;
        } else if (AtEnd(c, now)) {
            c.looks = kLooks;
            c.atEnd = c.x;
        }
        ended = c.reached || OutOfSteps(c);
        // The next direction, where there is a next step.
        if (!ended) AddScaled<false, true>(c.p, 1.0L, c.z, nullptr, now / c.seen);
        c.seen = now;
    }
    if (ended) {
        c.reached = c.reached || c.looks > 0;
        c.stage = Stage::Again;
    }
}

// Done: the outcome is taken, and the steps' vectors are let go.
void KrylovSolve::Finish(Column& c, LongValues solution)
{
    c.stage = Stage::Done;
    for (LongValues* w : {&c.level, &c.rest, &c.z, &c.x.hi, &c.x.lo, &c.p.hi, &c.p.lo, &c.atEnd.hi, &c.atEnd.lo}) {
        LongValues().swap(*w);
    }
    m_take(c.number, Outcome{solution, c.reached, std::max(1.0L, c.furthest)});
}

}  // namespace korvel
