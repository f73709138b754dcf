// Measuring a solution's error by its corrections, and refining it.
#include "analysis/shared/solution_refinement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/extended_factors.h"
#include "analysis/shared/frame_factors.h"
#include "analysis/shared/load_vectors.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/structure_check.h"
#include "platform/krylov_solve.h"
#include "platform/wide_registers.h"

namespace korvel::analysis {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The figure of a change to values that are all 0.
constexpr double kAll = std::numeric_limits<double>::max();
// A first correction above this, though too small to be added, is trusted
// only when the next one shrinks: rounding alone leaves less.
constexpr double kRoundingLevel = 1e-13;
// A correction that shrinks to less than this share of the one before is
// added, and the refinement goes on.
constexpr double kShrinking = 0.9;
// A first correction of at most NoCorrectionAbove bounds the error where the
// next one is at most this share of it: sound factors make it much smaller.
constexpr double kTrialShrinking = 0.5;
// A correction this small is what rounding of the values themselves leaves:
// nothing is gained by going on.
constexpr double kValueRounding = 1e-15;
// What the values themselves carry: the model's own values converted to the
// analysis' units and rounded to Double, the displacements as their files keep
// them (15 digits). Results refined to their last digit were seen up to 2e-14
// of their largest value off an exact solve of the values as the user gave
// them; the residual, of the values in Double, cannot show that part.
constexpr double kValuesCarry = 1e-13;
// A solution refined with its path's factors to no better than this is
// refined again with long double factors (ExtendedFactors).
constexpr double kTryExtendedAbove = 1e-10;
// Corrections no larger than this are of the values' own last digits: what
// rounding the displacements to Doubles leaves in the residual, and so in them.
constexpr double kValueLevel = 1e-12;
// Where the next correction of the load case with the largest first one is
// at most this share of it, the other load cases are not checked.
constexpr double kCheckedShrinking = 1e-3;
// The most corrections added.
constexpr int kMostCorrections = 40;
// Members whose stiffnesses are this far apart (the largest over the
// smallest, of one kind) have the solution checked for what the rounding of
// the model's values to Doubles makes of it (SoftMotionReach): a direction
// held by members far softer than the rest moves by a share of its values for
// forces that no correction shows (a node on members of I 2.5e-8 cm⁴ turned
// 3.8e-5 of its turn by the rounding of its three moments' sum, each given
// to one decimal). Closer stiffnesses leave that far below what is stated.
constexpr double kSpreadChecked = 1e6;
// The rotations are measured against no less than this share of the largest
// translation (turned by the longest member), and translations that are all 0
// against this share of the largest rotation.
constexpr double kOtherKindShare = 1e-9;
// How many bytes the vectors of the soft-motion check's right-hand sides
// taking their steps side by side hold at most: each pass through the
// factors serves them all.
constexpr std::size_t kSideBySide = std::size_t{8} << 20;

struct Figure {
    double value = 0.0;
    int equation = 0;  // of the worst change; 0 when none
    int loadCase = 0;  // of the worst change; 0 when none
    // Every change is of the values' own last digits: within kValueLevel of
    // its kind, or, where nothing turns beyond rounding (the rotations all
    // below their share of the translations), a turn within kValueLevel of
    // the translations turned by the longest member.
    bool ofLastDigits = true;
};

#if defined(__SSE2__)
// What a scan of the equations six (two nodes) at a time finds in its three
// pairs of lanes, of directions (1, 2), (3, 1) and (2, 3): in each lane the
// largest value, the largest change of a free unknown and the first of the
// six where it is; and whether some change of a free unknown was not a
// number (passed over by the maximum). An infinite change is the maximum.
struct SixLanes {
    double big[3][2];
    double top[3][2];
    double where[3][2];
    bool unordered = false;
};

// The scan of the whole sixes of n values and changes (freeMask: all bits set
// where the unknown is free, else 0); the equations it saw.
[[gnu::always_inline]] inline int ScanSixBody(const double* change, const double* value, const double* freeMask,
                                              int n, SixLanes& lanes)
{
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    const __m128d six = _mm_set1_pd(6.0);
    __m128d big[3], top[3], where[3];
    for (int k = 0; k < 3; ++k) big[k] = top[k] = where[k] = _mm_setzero_pd();
    __m128d first = _mm_setzero_pd();  // the first of the six, in both lanes
    __m128d unordered = _mm_setzero_pd();
    int e = 0;
    for (; e + 6 <= n; e += 6) {
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            const int at = e + 2 * k;
            // A value that is not a number is passed over, as std::max does.
            big[k] = _mm_max_pd(_mm_and_pd(_mm_loadu_pd(value + at), magnitude), big[k]);
            const __m128d c = _mm_and_pd(_mm_and_pd(_mm_loadu_pd(change + at), magnitude), _mm_loadu_pd(freeMask + at));
            unordered = _mm_or_pd(unordered, _mm_cmpunord_pd(c, c));
            const __m128d larger = _mm_cmpgt_pd(c, top[k]);
            top[k] = _mm_max_pd(c, top[k]);
            where[k] = _mm_or_pd(_mm_and_pd(larger, first), _mm_andnot_pd(larger, where[k]));
        }
        first = _mm_add_pd(first, six);
    }
    for (int k = 0; k < 3; ++k) {
        _mm_storeu_pd(lanes.big[k], big[k]);
        _mm_storeu_pd(lanes.top[k], top[k]);
        _mm_storeu_pd(lanes.where[k], where[k]);
    }
    lanes.unordered = _mm_movemask_pd(unordered) != 0;
    return e;
}

int ScanSix(const double* change, const double* value, const double* freeMask, int n, SixLanes& lanes)
{
    return ScanSixBody(change, value, freeMask, n, lanes);
}

#if defined(__GNUC__) && defined(__x86_64__)
// The same with the three-operand instructions of processors with AVX.
[[gnu::target("avx")]] int ScanSixWide(const double* change, const double* value, const double* freeMask, int n,
                                       SixLanes& lanes)
{
    return ScanSixBody(change, value, freeMask, n, lanes);
}
#endif
#endif

class Measure {
public:
    Measure(const core::AnalysisModelRec& model, const std::vector<bool>& free, const std::vector<bool>* cases)
        : m_free(free.begin(), free.end()), m_grid(IsGrid(model))
    {
        if (cases != nullptr) m_cases = *cases;
        const double all = std::bit_cast<double>(~std::uint64_t{0});
        m_freeMask.resize(m_free.empty() ? 0 : m_free.size() - 1);
        for (std::size_t e = 1; e < m_free.size(); ++e) m_freeMask[e - 1] = m_free[e] != 0 ? all : 0.0;
        for (int e = 1; e <= model.ElementCount; ++e) m_length = std::max(m_length, std::fabs(model.Elements[e].Length));
        if (!(m_length > 0.0)) m_length = 1.0;
    }

    // The figure of the correction `delta` to D.
    Figure Of(const CaseMatrix& delta, const CaseMatrix& D) const
    {
        Figure worst;
        bool ofLastDigits = true;
        for (int lc = 1; lc <= D.Cases(); ++lc) {
            if (!Measured(lc)) continue;
            Figure f = OfCase(delta, D, lc);
            f.loadCase = lc;
            ofLastDigits = ofLastDigits && f.ofLastDigits;
            if (f.value > worst.value) worst = f;
        }
        worst.ofLastDigits = ofLastDigits;
        return worst;
    }

    // Whether load case lc is measured.
    bool Measured(int lc) const
    {
        return m_cases.empty() || (lc >= 0 && static_cast<std::size_t>(lc) < m_cases.size() && m_cases[lc]);
    }

    // The figure of load case lc alone.
    Figure OfCase(const CaseMatrix& delta, const CaseMatrix& D, int lc) const
    {
        const int n = D.Equations();
        const std::size_t from = static_cast<std::size_t>(lc - 1) * static_cast<std::size_t>(n);
        const double* change = &delta.Data()[from];
        const double* value = &D.Data()[from];
        const unsigned char* free = m_free.data();
        Track track[3];
        if (!ScanTracks(change, value, n, track)) {
            // A change that is not a number: the equations one by one, to
            // find the first such.
            const auto visit = [&](Track& t, int e) {
                t.largest = std::max(t.largest, std::fabs(value[e - 1]));
                if (free[e] == 0) return;
                const double c = std::fabs(change[e - 1]);
                if (c <= t.most) return;
                if (!std::isfinite(c)) {
                    if (t.broken == 0) t.broken = e;
                } else if (t.broken == 0) {
                    t.most = c;
                    t.at = e;
                }
            };
            for (Track& t : track) t = Track{};
            int base = 0;
            for (; base + 3 <= n; base += 3) {
                visit(track[0], base + 1);
                visit(track[1], base + 2);
                visit(track[2], base + 3);
            }
            if (base + 1 <= n) visit(track[0], base + 1);
            if (base + 2 <= n) visit(track[1], base + 2);
        }

        // Each kind from its directions: the first equation of its largest
        // change, or of a change that is not a number.
        double most[2] = {0.0, 0.0};
        int at[2] = {0, 0};
        int broken[2] = {0, 0};
        double largest[2] = {0.0, 0.0};
        for (int d = 0; d < 3; ++d) {
            const int kind = Kind(d + 1);
            const Track& t = track[d];
            largest[kind] = std::max(largest[kind], t.largest);
            if (t.broken != 0 && (broken[kind] == 0 || t.broken < broken[kind])) broken[kind] = t.broken;
            if (t.most > most[kind] || (t.most == most[kind] && t.at != 0 && t.at < at[kind])) {
                most[kind] = t.most;
                at[kind] = t.at;
            }
        }
        Figure worst;
        const Scale scale = ScaleOf(largest);
        for (int kind = 0; kind < 2; ++kind) {
            double figure = 0.0;
            int where = at[kind];
            if (broken[kind] != 0) {
                figure = kInfinity;
                where = broken[kind];
            } else if (most[kind] > 0.0) {
                // A change to a kind of no value at all is the whole of it.
                figure = scale.of[kind] > 0.0 ? most[kind] / scale.of[kind] : kAll;
                if (!(figure <= kAll)) figure = kAll;
            }
            const bool turnsOfNothing =
                kind == 1 && largest[1] < scale.of[1] && most[1] <= kValueLevel * largest[0] / m_length;
            if (!(figure <= kValueLevel) && !turnsOfNothing) worst.ofLastDigits = false;
            if (figure > worst.value) {
                worst.value = figure;
                worst.equation = where;
            }
        }
        return worst;
    }

private:
    // By direction d (equation e = 3p − 3 + d at e − 1), the node by node
    // order of the equations kept within each: the largest value, the
    // largest change of a free unknown and its first equation, the first
    // equation whose change is not a number.
    struct Track {
        double largest = 0.0;
        double most = 0.0;
        int at = 0;
        int broken = 0;
    };

    // The tracks of the n values and changes where every change of a free
    // unknown is a number (none is broken); false where one is not.
    bool ScanTracks(const double* change, const double* value, int n, Track (&track)[3]) const
    {
        for (Track& t : track) t = Track{};
        bool numbers = true;
        int e = 0;  // the equations before e + 1 are seen
#if defined(__SSE2__)
        {
            SixLanes lanes;
#if defined(__GNUC__) && defined(__x86_64__)
            e = ProcessorHasAvx() ? ScanSixWide(change, value, m_freeMask.data(), n, lanes)
                         : ScanSix(change, value, m_freeMask.data(), n, lanes);
#else
            e = ScanSix(change, value, m_freeMask.data(), n, lanes);
#endif
            if (lanes.unordered) return false;
            for (int k = 0; k < 3; ++k) {
                for (int j = 0; j < 2; ++j) {
                    // Lane j of pair k holds direction (2k + j) mod 3.
                    Track& t = track[(2 * k + j) % 3];
                    t.largest = std::max(t.largest, lanes.big[k][j]);
                    const double most = lanes.top[k][j];
                    if (!std::isfinite(most)) return false;
                    const int at = static_cast<int>(lanes.where[k][j]) + 2 * k + j + 1;
                    if (most > t.most || (most == t.most && most > 0.0 && at < t.at)) {
                        t.most = most;
                        t.at = at;
                    }
                }
            }
        }
#endif
        for (; e < n; ++e) {
            Track& t = track[e % 3];
            t.largest = std::max(t.largest, std::fabs(value[e]));
            if (m_free[static_cast<std::size_t>(e) + 1] == 0) continue;
            const double c = std::fabs(change[e]);
            if (!std::isfinite(c)) numbers = false;
            if (c > t.most) {
                t.most = c;
                t.at = e + 1;
            }
        }
        return numbers;
    }

    // The largest value of each kind in a load case. The translations are
    // measured against their own values alone, however much larger the
    // rotations are (a member of almost no bending stiffness may turn by far
    // more than anything moves): an error of the translations is one of the
    // translations; only where they are all 0 do they take their share of the
    // rotations. The rotations are measured against no less than their share
    // of the translations: where nothing turns but for rounding (a symmetric
    // frame under loads along its columns), their largest is that rounding,
    // and each correction of it would be the whole of it.
    struct Scale {
        double of[2] = {0.0, 0.0};
    };
    Scale ScaleOf(const double (&largest)[2]) const
    {
        Scale s;
        s.of[0] = largest[0] > 0.0 ? largest[0] : kOtherKindShare * largest[1] * m_length;
        s.of[1] = std::max(largest[1], kOtherKindShare * largest[0] / m_length);
        return s;
    }

    // 0: translations, 1: rotations.
    int Kind(int e) const
    {
        const int d = (e - 1) % 3 + 1;
        return m_grid ? (d == 1 ? 0 : 1) : (d == 3 ? 1 : 0);
    }

    std::vector<bool> m_cases;          // by load case, entry 0 unused; empty: all
    std::vector<unsigned char> m_free;  // by equation, entry 0 unused
    std::vector<double> m_freeMask;     // by equation less 1: all bits set where free, else 0
    bool m_grid;
    double m_length = 0.0;
};

// d += c for n values, four at a time (which the compiler does two at a
// time, or four with AVX).
[[gnu::always_inline]] inline void AddBody(double* __restrict d, const double* __restrict c, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        d[i] += c[i];
        d[i + 1] += c[i + 1];
        d[i + 2] += c[i + 2];
        d[i + 3] += c[i + 3];
    }
    for (; i < n; ++i) d[i] += c[i];
}

void AddValues(double* __restrict d, const double* __restrict c, std::size_t n) { AddBody(d, c, n); }

#if defined(__GNUC__) && defined(__x86_64__)
[[gnu::target("avx")]] void AddValuesWide(double* __restrict d, const double* __restrict c, std::size_t n)
{
    AddBody(d, c, n);
}
#endif

// D += delta.
void Add(CaseMatrix& D, const CaseMatrix& delta)
{
#if defined(__GNUC__) && defined(__x86_64__)
    if (ProcessorHasAvx()) {
        AddValuesWide(D.Data(), delta.Data(), D.Size());
        return;
    }
#endif
    AddValues(D.Data(), delta.Data(), D.Size());
}

MeasuredError Stated(double error, const Figure& where, int corrections)
{
    MeasuredError m;
    m.error = std::isfinite(error) ? std::max(error, kValuesCarry) : kInfinity;
    if (where.equation > 0) {
        m.position = (where.equation + 2) / 3;
        m.direction = where.equation - 3 * (m.position - 1);
    }
    m.corrections = corrections;
    return m;
}

// What the loads of a model leave of their rounding in α·F, worked out once
// for every solution checked: the rounding of each sum (BuildLoadRounding),
// the magnitudes of its terms, and each node's |α|.
struct LoadRounding {
    // `checked`: the model's tables where the caller has them.
    LoadRounding(const core::AnalysisModelRec& model, const SolverTables* checked)
    {
        std::optional<SolverTables> built;
        if (checked == nullptr) built.emplace(BuildSolverTables(model));
        const SolverTables& tables = checked != nullptr ? *checked : *built;
        magnitudes = BuildLoadMagnitudes(model, tables);
        rounding = BuildLoadRounding(model, tables, magnitudes);
        alpha.assign(static_cast<std::size_t>(std::max(model.NodeCount, 0)) + 1, 1.0);
        for (int p = 1; p <= model.NodeCount; ++p) {
            alpha[static_cast<std::size_t>(p)] = std::fabs(FrameFactor(model, {model.Nodes[p].X}));
        }
    }

    CaseMatrix magnitudes, rounding;
    std::vector<double> alpha;  // by node position
};

// The forces by which the rounding of the model's values to Doubles may
// leave the residual of D off, charged to every unknown: the loads' sums
// (`loads`: nodal loads that cancel exactly leave nothing) and the members'
// and springs' stiffness values (the residual's floor at D, `floor`, times
// EquilibriumResidual::ValueRoundingShare), all of one sign (charge[0]) and
// of the sign of D (charge[1]).
void ValueRoundingCharges(const LoadRounding& loads, const CaseMatrix& floor, const std::vector<bool>& free,
                          const CaseMatrix& D, const Measure& measure, CaseMatrix (&charge)[2])
{
    const CaseMatrix& magnitudes = loads.magnitudes;
    const CaseMatrix& rounding = loads.rounding;
    const int n = D.Equations();
    const double share = EquilibriumResidual::ValueRoundingShare();
    charge[0] = charge[1] = CaseMatrix(D.Cases(), n);
    for (int lc = 1; lc <= D.Cases(); ++lc) {
        if (!measure.Measured(lc)) continue;
        for (int e = 1; e <= n; ++e) {
            if (!free[static_cast<std::size_t>(e)]) continue;
            // α·F: the rounding of F's sum, and of its product with α where α is not 1.
            const double alpha = loads.alpha[static_cast<std::size_t>((e + 2) / 3)];
            const double c = floor(lc, e) * share + alpha * rounding(lc, e) +
                             (alpha != 1.0 ? 0x1p-53 * alpha * magnitudes(lc, e) : 0.0);
            charge[0](lc, e) = c;
            charge[1](lc, e) = D(lc, e) < 0.0 ? -c : c;
        }
    }
}

using Wide = LongValues;

// What the factors that made D may have missed of its error: where they
// hold a soft motion of the structure stiff (a member far stiffer than the
// rest turned as a whole, whose E·A/L rounds away more than what resists the
// turn), no correction through them shows it, and D may be off by the whole
// of that motion while its residual stays smaller than that of the exact
// solution rounded to Doubles. The correction of D's residual is solved here
// through a Krylov space of the model's own stiffness (K·v from the members'
// deformations, v carried in two long doubles) preconditioned by the
// factors, which finds such motions, or is refused (infinite) where it
// cannot be solved; so are what the rounding of the model's values (their
// charges: ValueRoundingCharges, of the loads' rounding `loads`) and of the
// residual itself (its floor, and its rounding to Doubles) may leave of it,
// charged to every
// unknown, all of one sign and of the sign of D, which such a motion
// magnifies. Twice the sum of the correction and the larger charge's motion
// is the error they may hide; and twice the larger charge's motion through
// the factors alone, what the rounding may move where the factors are right
// (the larger of the two is the figure). `corrected`, where given (as D), has the
// corrections of the load cases measured added where every one reached its
// end; else it is emptied.
Figure SoftMotionReach(const EquilibriumResidual& residual, const std::vector<bool>& free, const CaseMatrix& D,
                       const CorrectionSolver& correct, const Measure& measure, const LoadRounding& loads,
                       CaseMatrix* corrected = nullptr)
{
    const int n = D.Equations();
    const auto count = static_cast<std::size_t>(n);
    CaseMatrix r, floor;
    residual.Form(D, r, &floor);
    CaseMatrix values[2];
    ValueRoundingCharges(loads, floor, free, D, measure, values);
    // The four Doubles of a twofold vector, exactly.
    std::vector<double> parts[4];
    for (std::vector<double>& part : parts) part.resize(count);
    // The parts that are all 0 (a vector of Doubles has one, a long double
    // one two) are left out of the product.
    // The equations that are no unknown of the solution (K·v is 0 there),
    // and by equation (from 0) whether it is one.
    std::vector<std::size_t> held;
    std::vector<unsigned char> unknown(count);
    for (std::size_t e = 0; e < count; ++e) {
        unknown[e] = free[e + 1] ? 1 : 0;
        if (!free[e + 1]) held.push_back(e);
    }
    const auto applyK = [&](const TwofoldValues& v, Wide& f) {
        bool some[4] = {false, false, false, false};
        double* const part[4] = {parts[0].data(), parts[1].data(), parts[2].data(), parts[3].data()};
        for (std::size_t e = 0; e < count; ++e) {
            const long double hi = v.hi[e], lo = v.lo[e];
            const double hiTop = static_cast<double>(hi);
            const double hiRest = static_cast<double>(hi - static_cast<long double>(hiTop));
            const double loTop = static_cast<double>(lo);
            const double loRest = static_cast<double>(lo - static_cast<long double>(loTop));
            part[0][e] = hiTop;
            part[1][e] = hiRest;
            part[2][e] = loTop;
            part[3][e] = loRest;
            some[0] |= hiTop != 0.0;
            some[1] |= hiRest != 0.0;
            some[2] |= loTop != 0.0;
            some[3] |= loRest != 0.0;
        }
        std::array<const double*, 4> taken{};
        std::size_t taking = 0;
        for (int k = 0; k < 4; ++k) {
            if (some[k]) taken[taking++] = part[k];
        }
        f.resize(count);
        residual.Product(std::span<const double* const>(taken.data(), taking), f.data());
        for (const std::size_t e : held) f[e] = 0;
    };
    // M⁻¹ of several vectors: one solve through the factors for all. The
    // factors' sweeps take their right-hand sides four at a time: several
    // are made up to a multiple of four with zeros.
    const auto applyM = [&](const std::vector<const Wide*>& xs, const std::vector<Wide*>& ys) {
        const int k = static_cast<int>(xs.size());
        const int sides = k > 1 ? (k + 3) / 4 * 4 : k;
        CaseMatrix rhs(sides, n, CaseMatrix::Unset{}), step;
        for (int j = 0; j < k; ++j) {
            const Wide& x = *xs[static_cast<std::size_t>(j)];
            double* at = &rhs.Data()[static_cast<std::size_t>(j) * count];
            for (std::size_t e = 0; e < count; ++e) at[e] = static_cast<double>(x[e]);
        }
        std::fill(rhs.Data() + static_cast<std::size_t>(k) * count, rhs.Data() + rhs.Size(), 0.0);
        correct(rhs, step);
        const bool solved = step.Cases() == sides && step.Equations() == n;
        for (int j = 0; j < k; ++j) {
            Wide& y = *ys[static_cast<std::size_t>(j)];
            if (!solved) {
                y.assign(count, 0.0L);
                continue;
            }
            const double* at = &step.Data()[static_cast<std::size_t>(j) * count];
            y.assign(at, at + count);
        }
    };
    Figure reach;
    // A correction of one load case, in the place of that load case (the
    // others' values are not read).
    CaseMatrix delta(D.Cases(), n, CaseMatrix::Unset{});
    // The figure of a correction of load case lc.
    const auto figure = [&](int lc, const Wide& change) {
        double* at = &delta.Data()[static_cast<std::size_t>(lc - 1) * count];
        for (std::size_t e = 0; e < count; ++e) at[e] = static_cast<double>(change[e]);
        Figure f = measure.OfCase(delta, D, lc);
        f.loadCase = lc;
        return f;
    };
    // The load cases measured.
    std::vector<int> measured;
    for (int lc = 1; lc <= D.Cases(); ++lc) {
        if (measure.Measured(lc)) measured.push_back(lc);
    }
    const std::size_t cases = measured.size();
    // What rounding leaves in forming the residual of load case lc at
    // equation e (from 0), and in rounding it to Doubles: each node's X in a
    // same-displacement group carries its share of the group's force, far
    // larger than what the group's equation, their sum, leaves.
    const auto levelAt = [&](const double* floorOf, const double* rOf, std::size_t e) {
        return floorOf[e] + 0x1p-53 * std::fabs(rOf[e]);
    };
    // The values of load case lc of a table.
    const auto of = [&](const CaseMatrix& m, int lc) { return &m.Data()[static_cast<std::size_t>(lc - 1) * count]; };
    // The two charges of load case lc, each with that level added.
    const auto chargesOf = [&](int lc) {
        const double *floorOf = of(floor, lc), *rOf = of(r, lc), *dOf = of(D, lc);
        const double *v0 = of(values[0], lc), *v1 = of(values[1], lc);
        std::array<Wide, 2> charge;
        for (Wide& w : charge) w.reserve(count);
        for (std::size_t e = 0; e < count; ++e) {
            if (unknown[e] == 0) {
                charge[0].push_back(0.0L);
                charge[1].push_back(0.0L);
                continue;
            }
            const double c = levelAt(floorOf, rOf, e);
            charge[0].push_back(static_cast<long double>(v0[e]) + c);
            charge[1].push_back(static_cast<long double>(v1[e]) + (dOf[e] < 0.0 ? -c : c));
        }
        return charge;
    };
    // The charges of every load case moved through the factors, a few load
    // cases a pass: twice the larger figure is what the rounding of the
    // model's values (and of the residual) may hide where the factors hold
    // the structure right.
    std::vector<double> throughFactors(cases, 0.0);
    const std::size_t perPass = std::max<std::size_t>(1, kSideBySide / (4 * count * sizeof(long double)));
    for (std::size_t from = 0; from < cases; from += perPass) {
        const std::size_t to = std::min(cases, from + perPass);
        std::vector<std::array<Wide, 2>> charge;
        std::vector<Wide> moved(2 * (to - from));
        std::vector<const Wide*> in;
        std::vector<Wide*> out;
        charge.reserve(to - from);
        for (std::size_t k = from; k < to; ++k) {
            charge.push_back(chargesOf(measured[k]));
            for (std::size_t h = 0; h < 2; ++h) {
                in.push_back(&charge.back()[h]);
                out.push_back(&moved[2 * (k - from) + h]);
            }
        }
        applyM(in, out);
        for (std::size_t k = from; k < to; ++k) {
            for (std::size_t h = 0; h < 2; ++h) {
                const Figure f = figure(measured[k], moved[2 * (k - from) + h]);
                if (!(f.value <= throughFactors[k])) throughFactors[k] = f.value;
                if (!(2.0 * f.value <= reach.value)) {
                    reach = f;
                    reach.value *= 2.0;
                }
            }
        }
    }

    // The correction of each load case's residual through the Krylov space,
    // the load cases side by side.
    std::vector<Figure> found(cases);
    std::vector<bool> factorsRight(cases, false);
    std::vector<double> furthest(cases, 1.0);
    KrylovSolve steps(applyK, applyM, kSideBySide);
    steps.Run(
        cases,
        [&](std::size_t k, Wide& rest, Wide* level) {
            const int lc = measured[k];
            const double *floorOf = of(floor, lc), *rOf = of(r, lc);
            rest.clear();
            rest.reserve(count);
            for (std::size_t e = 0; e < count; ++e) rest.push_back(unknown[e] != 0 ? rOf[e] : 0.0L);
            if (level == nullptr) return;
            level->reserve(count);
            for (std::size_t e = 0; e < count; ++e) level->push_back(unknown[e] != 0 ? levelAt(floorOf, rOf, e) : 0.0L);
        },
        [&](std::size_t k, const KrylovSolve::Outcome& outcome) {
            const int lc = measured[k];
            factorsRight[k] = outcome.FactorsHold();
            furthest[k] = static_cast<double>(outcome.furthest);
            // The error is known only where its steps reached their end.
            found[k] = figure(lc, outcome.solution);
            if (!outcome.reached) found[k].value = kInfinity;
            if (corrected == nullptr || corrected->Size() == 0) return;
            if (!outcome.reached) {
                *corrected = CaseMatrix();
                return;
            }
            for (std::size_t e = 0; e < count; ++e) {
                const int eq = static_cast<int>(e) + 1;
                (*corrected)(lc, eq) = static_cast<double>(static_cast<long double>(D(lc, eq)) + outcome.solution[e]);
            }
        });

    // The motions of each load case's charges. Where its residual's steps,
    // past their end too, never went further than the factors would have by
    // more than KrylovSolve::Agreeing, the factors hold no motion those
    // steps met far stiffer than K does: the charges, as broad as the
    // residual and at its level, are moved through the factors alone, and as
    // much further as the furthest of those steps went beyond the factors.
    // Else their motions are solved through the Krylov space, side by side
    // (a charge of the rounding level leaves a residual at that level, where
    // the steps stall without a soft motion to find: they stand as far as the
    // steps went).
    std::vector<double> noise(cases, 0.0);
    std::vector<std::size_t> throughSteps;
    for (std::size_t k = 0; k < cases; ++k) {
        if (factorsRight[k]) {
            noise[k] = furthest[k] * throughFactors[k];
        } else {
            throughSteps.push_back(k);
        }
    }
    std::vector<double> moved(2 * throughSteps.size(), 0.0);  // the figure of each charge's motion
    steps.Run(
        moved.size(),
        [&](std::size_t j, Wide& charge, Wide*) {
            std::array<Wide, 2> both = chargesOf(measured[throughSteps[j / 2]]);
            charge = std::move(both[j % 2]);
        },
        [&](std::size_t j, const KrylovSolve::Outcome& outcome) {
            moved[j] = figure(measured[throughSteps[j / 2]], outcome.solution).value;
        });
    for (std::size_t j = 0; j < moved.size(); ++j) {
        const std::size_t k = throughSteps[j / 2];
        if (!(moved[j] <= noise[k])) noise[k] = moved[j];
    }

    for (std::size_t k = 0; k < cases; ++k) {
        Figure f = found[k];
        f.value = 2.0 * (f.value + noise[k]);
        if (!(f.value <= reach.value)) reach = f;
    }
    return reach;
}

// The refinement of a solution D (RefineSolution): the correction at D and
// its figure, the one added before it, and the rules that stop the
// refinement, each with the error it states. One loop adds the corrections
// until a rule stops it. A first correction of at most NoCorrectionAbove is
// added on trial: where the next one shows that it bounds the error, or that
// both are noise, it is taken back and D stays as the solve gave it.
class Refinement {
public:
    Refinement(const core::AnalysisModelRec& model, const EquilibriumResidual& residual,
               const std::vector<bool>& free, CaseMatrix& D, const CorrectionSolver& correct, CaseMatrix* unrefined,
               const std::vector<bool>* measured)
        : m_model(model),
          m_residual(residual),
          m_free(free),
          m_D(D),
          m_correct(correct),
          m_unrefined(unrefined),
          m_measure(model, free, measured)
    {
    }

    // Each turn asks the rules, in their order, of the correction at D, and
    // adds it where none stops the refinement.
    MeasuredError Run()
    {
        m_current = Correction();
        for (;;) {
            if (m_onTrial) {
                if (TrialHalves()) return TakenBack(2.0 * m_previous.value);
                if (Noise(m_previous, m_solved)) return TakenBack(4.0 * std::max(m_previous.value, m_current.value));
                KeepTrial();
            }
            // A correction that is not a number: nothing is left to measure by.
            if (std::isinf(m_current.value)) return Stated(kInfinity, m_current, m_corrections);
            const double rate = Rate();
            if (!(rate <= kShrinking)) return NoLongerShrinking();
            m_converging = std::max(m_converging, rate);
            if (Finished()) return Stated(2.0 * m_current.value / (1.0 - rate), m_current, m_corrections);
            if (BoundedWhereLargest()) return FirstBoundedWhereLargest();
            AddCorrection();
        }
    }

private:
    // The first correction, not yet added, is small enough to leave D as the
    // solve gave it.
    bool SmallFirst() const { return m_corrections == 0 && m_current.value <= NoCorrectionAbove; }

    // The correction over the one added before it (0 for the first).
    double Rate() const { return m_corrections > 0 ? m_current.value / m_previous.value : 0.0; }

    // Rounding of the values themselves is all the correction shows, or the
    // corrections ran out; a small first correction is trusted as it is up to
    // kRoundingLevel.
    bool Finished() const
    {
        return m_current.value <= kValueRounding || m_corrections == kMostCorrections ||
               (SmallFirst() && m_current.value <= kRoundingLevel);
    }

    // The next correction after a small first one added on trial shrinks to
    // kTrialShrinking of it: sound factors, and the first bounds the error.
    bool TrialHalves() const { return m_current.value <= kTrialShrinking * m_previous.value; }

    // A residual at `at` that rounding alone left, or corrections of the
    // values' own last digits (`correction`, the one at `at`): the corrections
    // are that noise.
    bool Noise(const Figure& correction, const CaseMatrix& at) { return correction.ofLastDigits || AtFloor(at); }

    // No longer shrinking. Where the corrections are noise, they are carried
    // on at the rate they shrank before; else the factors do not reach what
    // remains. Corrections that shrank and now slow down give no bound of it:
    // factors that miss a motion take a smaller and smaller part of what is
    // left, each step's rate nearer 1 (0.47, 0.5, 0.62, 0.8, 0.93 on a frame 7
    // off, whose rate taken as the last would have stated 1e-2).
    MeasuredError NoLongerShrinking()
    {
        if (Noise(m_current, m_D)) {
            return Stated(4.0 * std::max(m_current.value, m_previous.value) / (1.0 - m_converging), m_current,
                          m_corrections);
        }
        return Stated(kInfinity, m_current, m_corrections);
    }

    // What remains once the first correction is added where the next one of
    // the load case whose first was the largest shrinks to kCheckedShrinking
    // of it (ShrinksWhereLargest): at most the sum of those next corrections,
    // which this bound covers twice over. Only where it is too small to call
    // for the long double factors, which the checking round of every load case
    // would not call for either.
    double CheckedBound() const { return 2.0 * kCheckedShrinking * m_current.value / (1.0 - kCheckedShrinking); }

    // The next correction of the load case whose first was the largest
    // shrinks to kCheckedShrinking of it, and CheckedBound is small enough.
    bool BoundedWhereLargest()
    {
        return m_corrections == 0 && CheckedBound() <= kTryExtendedAbove && ShrinksWhereLargest();
    }

    // The first correction bounded where it is largest: a small one bounds
    // the error and is not added; else it is added to every load case, and
    // CheckedBound is what remains.
    MeasuredError FirstBoundedWhereLargest()
    {
        if (SmallFirst()) return Stated(2.0 * m_current.value, m_current, 0);
        Add(m_D, m_delta);
        return Stated(CheckedBound(), m_current, 1);
    }

    // The correction m_delta added to D, and the next one made. D as the
    // solve gave it is kept while a small first correction is on trial, and
    // handed out as `unrefined` before any other first correction.
    void AddCorrection()
    {
        if (SmallFirst()) {
            m_onTrial = true;
            m_solved = m_D;
        } else if (m_corrections == 0 && m_unrefined != nullptr) {
            *m_unrefined = m_D;
        }
        Add(m_D, m_delta);
        ++m_corrections;
        m_previous = m_current;
        m_current = Correction();
    }

    // The small first correction taken back: D as the solve gave it, with
    // `error` stated where the first correction was largest.
    MeasuredError TakenBack(double error)
    {
        m_D = std::move(m_solved);
        return Stated(error, m_previous, 0);
    }

    // Not sound: the refinement goes on from the corrected values.
    void KeepTrial()
    {
        m_onTrial = false;
        if (m_unrefined != nullptr) *m_unrefined = std::move(m_solved);
        m_solved = CaseMatrix();
    }

    // The correction at D (m_delta) and its figure.
    Figure Correction()
    {
        m_residual.Form(m_D, m_r);
        m_correct(m_r, m_delta);
        return m_measure.Of(m_delta, m_D);
    }

    // True when the residual of `at` is within what rounding leaves of it,
    // unknown by unknown (a group's X summed over its nodes).
    bool AtFloor(const CaseMatrix& at)
    {
        if (m_unknowns.empty()) m_unknowns = UnknownsOf(m_model);
        CaseMatrix rest, floor;
        m_residual.Form(at, rest, &floor);
        const int n = rest.Equations();
        std::vector<double> sum, low;
        for (int lc = 1; lc <= rest.Cases(); ++lc) {
            if (!m_measure.Measured(lc)) continue;
            sum.assign(static_cast<std::size_t>(n) + 1, 0.0);
            low.assign(static_cast<std::size_t>(n) + 1, 0.0);
            for (int e = 1; e <= n; ++e) {
                const int u = m_unknowns[static_cast<std::size_t>(e)];
                if (u < 0 || !m_free[static_cast<std::size_t>(e)]) continue;
                sum[static_cast<std::size_t>(u)] += rest(lc, e);
                low[static_cast<std::size_t>(u)] += floor(lc, e);
            }
            for (int u = 0; u <= n; ++u) {
                if (std::fabs(sum[static_cast<std::size_t>(u)]) > low[static_cast<std::size_t>(u)]) return false;
            }
        }
        return true;
    }

    // True when the next correction of the load case whose first correction
    // (m_delta, at D) was the largest shrinks to at most kCheckedShrinking of
    // it: factors this good make every load case's corrections shrink, and
    // the others were no larger. False when there is no other load case (the
    // check of all of them follows).
    bool ShrinksWhereLargest()
    {
        const Figure& largest = m_current;
        if (m_D.Cases() < 2 || largest.loadCase < 1) return false;
        const int n = m_D.Equations();
        CaseMatrix trial(1, n);
        const std::size_t from = static_cast<std::size_t>(largest.loadCase - 1) * n;
        for (int e = 0; e < n; ++e) trial.Data()[e] = m_D.Data()[from + e] + m_delta.Data()[from + e];
        CaseMatrix rest, next;
        m_residual.FormCases(trial, {largest.loadCase}, rest);
        m_correct(rest, next);
        if (next.Cases() != 1 || next.Equations() != n) return false;
        return m_measure.Of(next, trial).value <= kCheckedShrinking * largest.value;
    }

    const core::AnalysisModelRec& m_model;
    const EquilibriumResidual& m_residual;
    const std::vector<bool>& m_free;
    CaseMatrix& m_D;
    const CorrectionSolver& m_correct;
    CaseMatrix* m_unrefined;
    const Measure m_measure;
    std::vector<int> m_unknowns;  // UnknownsOf the model, once AtFloor needs them
    CaseMatrix m_r, m_delta;      // the residual at D and its correction
    Figure m_current;             // the figure of m_delta
    Figure m_previous;            // of the correction added last
    int m_corrections = 0;        // how many were added
    double m_converging = 0.0;    // the slowest rate seen while the corrections shrank
    bool m_onTrial = false;       // the small first correction is added on trial
    CaseMatrix m_solved;          // D as the solve gave it, while it is
};

}  // namespace

std::vector<bool> FreeUnknowns(const core::AnalysisModelRec& model, const std::vector<bool>& leftOut)
{
    std::vector<bool> free(static_cast<std::size_t>(3 * std::max(model.NodeCount, 0)) + 1, false);
    for (int p = 1; p <= model.NodeCount; ++p) {
        const int codes[3] = {model.Nodes[p].CodeU, model.Nodes[p].CodeV, model.Nodes[p].CodeR};
        for (int d = 1; d <= 3; ++d) {
            const auto e = static_cast<std::size_t>(3 * p - 3 + d);
            free[e] = codes[d - 1] != 1 && !(e < leftOut.size() && leftOut[e]);
        }
    }
    return free;
}

MeasuredError RefineSolution(const core::AnalysisModelRec& model, const EquilibriumResidual& residual,
                             const std::vector<bool>& free, CaseMatrix& D, const CorrectionSolver& correct,
                             CaseMatrix* unrefined, const std::vector<bool>* measured)
{
    return Refinement(model, residual, free, D, correct, unrefined, measured).Run();
}

namespace {

// A grid node that turns freely about the axis of its parallel bending
// members (a turn the paths leave out) is given no part of its turn along
// that axis: nothing resists it, nothing loads it, and the paths pair the
// node's two rotations so that they keep none. The pairing is made from the
// reduced couplings of the bending members, whose rounding, in a grid of
// stiffnesses far apart, leaves a part along the axis that no residual and
// no correction shows (a node's turn 3.6e-5 of itself off, on members
// 1e13.9 apart). It is taken off where it passes the rounding of the turn.
void TakeOffFreeAxisTurns(const core::AnalysisModelRec& model, const std::vector<bool>& free,
                          const SolverTables* checked, CaseMatrix& D)
{
    constexpr double kAxisRounding = 1e-13;
    const std::vector<FreeTurn> turns = FreeTurns(model, checked);
    for (int p = 1; p < static_cast<int>(turns.size()) && 3 * p <= D.Equations(); ++p) {
        const FreeTurn& turn = turns[static_cast<std::size_t>(p)];
        if (turn.kind != FreeTurn::Kind::GridAxis) continue;
        const int x = 3 * p - 1, y = 3 * p;
        if (free[static_cast<std::size_t>(x)] && free[static_cast<std::size_t>(y)]) continue;
        for (int lc = 1; lc <= D.Cases(); ++lc) {
            const double along = D(lc, x) * turn.ax + D(lc, y) * turn.ay;
            if (!(std::fabs(along) > kAxisRounding * std::hypot(D(lc, x), D(lc, y)))) continue;
            D(lc, x) -= along * turn.ax;
            D(lc, y) -= along * turn.ay;
        }
    }
}

void RefineAndTakeCases(SolutionAccuracy& accuracy, const core::AnalysisModelRec& model,
                        const std::vector<bool>& free, CaseMatrix& D, const CorrectionSolver& correct,
                        const CaseMatrix* loads, const SolverTables* checked, const std::vector<bool>* measured)
{
    const EquilibriumResidual residual(model, loads, checked);
    CaseMatrix solved;
    MeasuredError m = RefineSolution(model, residual, free, D, correct, &solved, measured);
    // A first correction that is not a number leaves D as it was solved (or,
    // where the solve gave no numbers, starts again from nothing).
    if (m.corrections == 0 && !std::isfinite(m.error)) {
        solved = D;
        for (std::size_t i = 0; i < solved.Size(); ++i) {
            if (!std::isfinite(solved.Data()[i])) {
                solved = CaseMatrix(D.Cases(), D.Equations());
                break;
            }
        }
    }
    // The factors whose solution is taken.
    std::optional<ExtendedFactors> extended;
    CorrectionSolver extendedSolve;
    CorrectionSolver taken = correct;
    if ((m.corrections > 0 || !std::isfinite(m.error)) && m.error > kTryExtendedAbove && solved.Size() == D.Size()) {
        // The path's factors cannot refine it: the long double ones may. (A
        // solution that needed no correction is within a few billionths:
        // they would find no more.)
        extended.emplace(model);
        if (extended->Usable()) {
            extendedSolve = [&extended](const CaseMatrix& r, CaseMatrix& correction) {
                extended->Solve(r, correction);
            };
            CaseMatrix again = std::move(solved);
            const MeasuredError n = RefineSolution(model, residual, free, again, extendedSolve, nullptr, measured);
            if (n.error < m.error) {
                m = n;
                D = std::move(again);
                taken = extendedSolve;
            }
            if (m.error > AccuracyWarnAbove) {
                // The path's solution may be no start at all (its factors
                // far off a soft motion): the long double factors start
                // again from nothing.
                CaseMatrix fresh(D.Cases(), D.Equations());
                const MeasuredError f = RefineSolution(model, residual, free, fresh, extendedSolve, nullptr, measured);
                if (f.error < m.error) {
                    m = f;
                    D = std::move(fresh);
                    taken = extendedSolve;
                }
            }
        }
    }
    if (IsGrid(model)) TakeOffFreeAxisTurns(model, free, checked, D);
    if (residual.StiffnessRatio() > kSpreadChecked) {
        const Measure measure(model, free, measured);
        std::optional<LoadRounding> loadRounding;
        const auto loads = [&]() -> const LoadRounding& {
            if (!loadRounding) loadRounding.emplace(model, checked);
            return *loadRounding;
        };
        if (std::isfinite(m.error) && m.error <= AccuracyRefuseAbove) {
            const Figure soft = SoftMotionReach(residual, free, D, taken, measure, loads());
            if (!(soft.value <= m.error)) m = Stated(soft.value, soft, m.corrections);
        }
        if (!(m.error <= AccuracyRefuseAbove) &&
            std::all_of(D.Data(), D.Data() + D.Size(), [](double v) { return std::isfinite(v); })) {
            // Corrections that give no bound, or an error past refusal: the
            // correction of the residual through the Krylov space, where it
            // reaches its end, is added, and the solution so corrected is
            // checked afresh; its error is what the check finds (the
            // corrections through the factors no longer measure it).
            const CorrectionSolver& factors = extended && extended->Usable() ? extendedSolve : taken;
            CaseMatrix corrected = D;
            SoftMotionReach(residual, free, D, factors, measure, loads(), &corrected);
            if (corrected.Size() != 0) {
                if (IsGrid(model)) TakeOffFreeAxisTurns(model, free, checked, corrected);
                const Figure found = SoftMotionReach(residual, free, corrected, factors, measure, loads());
                if (found.value < m.error) {
                    m = Stated(found.value, found, m.corrections);
                    D = std::move(corrected);
                }
            }
        }
    }
    accuracy.Take(m.error, m.position, m.direction);
}

}  // namespace

void RefineAndTake(SolutionAccuracy& accuracy, const core::AnalysisModelRec& model, const std::vector<bool>& free,
                   CaseMatrix& D, const CorrectionSolver& correct, const CaseMatrix* loads,
                   const SolverTables* checked)
{
    RefineAndTakeCases(accuracy, model, free, D, correct, loads, checked, nullptr);
}

void RefineAndTake(AnalysisRun& run, const core::AnalysisModelRec& model, const std::vector<bool>& free,
                   CaseMatrix& D, const CorrectionSolver& correct, const CaseMatrix* loads,
                   const SolverTables* checked)
{
    RefineAndTakeCases(run.AnalysisAccuracy, model, free, D, correct, loads, checked, &run.DeliveredCases);
}

}  // namespace korvel::analysis

