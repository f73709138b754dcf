// The refinement of a solution: the measure of a correction, the rules
// that keep, refine or give up a solution, the long double factors of the
// exact values, Krylov corrections, what the soft-motion check works on, and
// the solution refined as it goes.
// Internal to the solver program's plane solution.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "solver/plane_exact_residual.h"
#include "solver/plane_model.h"

namespace korvel::solver::plane {

// The relative size of a change of the displacements and where it is
// largest: over the structure's own nodes, the translations against the
// largest translation of u and the rotations against the largest rotation,
// but no less than OtherKindShare of the largest translation over the
// structure's longest member: where nothing turns but for rounding (a
// symmetric frame under loads along its columns), the largest rotation is
// that rounding, and each change of it would be the whole of it. A kind
// whose values are all within what the result files give as 0 (1e-13, in m
// and rad) is measured against that.
struct Measured {
    Exact relative = 0;
    int node = 0;       // deck node, from 1
    int direction = 1;  // 1 X, 2 Z, 3 the rotation
    // Every change is of the values' own last digits: within ValueLevel of
    // its kind, or, where nothing turns beyond rounding (the rotations all
    // below their share of the translations), a turn within ValueLevel of the
    // largest translation over the longest member.
    bool ofLastDigits = false;
    // Nothing turns beyond rounding: the rotations are all below their share
    // of the translations.
    bool nothingTurns = false;
};

constexpr Exact ZeroLevel = 1e-13L;
// Corrections no larger than this are of the values' own last digits.
constexpr Exact ValueLevel = 1e-12L;
// The share of the translations (over the longest member) below which no
// rotation is measured.
constexpr Exact OtherKindShare = 1e-9L;

inline Measured MeasureOf(const std::vector<Vec3T<Exact>>& change, const std::vector<Vec3T<Exact>>& u, int ownNodes,
                          Exact longest)
{
    const int nodes = ownNodes > 0 && ownNodes <= static_cast<int>(u.size()) ? ownNodes : static_cast<int>(u.size());
    if (!(longest > 0)) longest = 1;
    Exact largest[2] = {0, 0};
    for (int n = 0; n < nodes; ++n) {
        largest[0] = std::max({largest[0], std::fabs(u[n][0]), std::fabs(u[n][1])});
        largest[1] = std::max(largest[1], std::fabs(u[n][2]));
    }
    const Exact share = OtherKindShare * largest[0] / longest;
    const Exact scale[2] = {std::max(ZeroLevel, largest[0]), std::max({ZeroLevel, largest[1], share})};
    Measured worst;
    Exact most[2] = {0, 0};
    for (int n = 0; n < nodes; ++n) {
        for (int i = 0; i < 3; ++i) {
            const int kind = i == 2 ? 1 : 0;
            const Exact size = std::fabs(change[n][i]);
            most[kind] = std::max(most[kind], size);
            const Exact relative = size / scale[kind];
            if (relative > worst.relative || !std::isfinite(relative)) {
                worst = {relative, n + 1, i + 1};
                if (!std::isfinite(relative)) return worst;
            }
        }
    }
    worst.nothingTurns = largest[1] < share;
    const bool turnsOfNothing = worst.nothingTurns && most[1] <= ValueLevel * largest[0] / longest;
    worst.ofLastDigits = most[0] <= ValueLevel * scale[0] && (most[1] <= ValueLevel * scale[1] || turnsOfNothing);
    return worst;
}

// The longest member of the structure: its pieces joined across the nodes
// the deck added on it (beyond its own nodes), the links of
// same-displacement groups left out; 1 where there is none.
template <typename T>
Exact LongestMember(const DeckT<T>& deck, const std::vector<bool>& isLink)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    const int own = deck.ownNodes > 0 && deck.ownNodes <= nodeCount ? deck.ownNodes : nodeCount;
    std::vector<std::vector<int>> piecesAt(static_cast<std::size_t>(nodeCount));
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (e < isLink.size() && isLink[e]) continue;
        piecesAt[static_cast<std::size_t>(deck.beams[e].nodeI - 1)].push_back(static_cast<int>(e));
        piecesAt[static_cast<std::size_t>(deck.beams[e].nodeJ - 1)].push_back(static_cast<int>(e));
    }
    const auto length = [&](int e) {
        const DeckNodeT<T>& a = deck.nodes[static_cast<std::size_t>(deck.beams[e].nodeI - 1)];
        const DeckNodeT<T>& b = deck.nodes[static_cast<std::size_t>(deck.beams[e].nodeJ - 1)];
        return std::hypot(static_cast<Exact>(b.x - a.x), static_cast<Exact>(b.z - a.z));
    };
    Exact longest = 0;
    for (int start = 0; start < own; ++start) {
        for (const int first : piecesAt[static_cast<std::size_t>(start)]) {
            Exact sum = 0;
            int piece = first, at = start;
            for (int walked = 0; walked <= nodeCount; ++walked) {
                sum += length(piece);
                const Beam& b = deck.beams[static_cast<std::size_t>(piece)];
                at = b.nodeI - 1 == at ? b.nodeJ - 1 : b.nodeI - 1;
                const std::vector<int>& next = piecesAt[static_cast<std::size_t>(at)];
                if (at < own || next.size() != 2) break;
                piece = next[0] == piece ? next[1] : next[0];
            }
            longest = std::max(longest, sum);
        }
    }
    return longest > 0 ? longest : Exact(1);
}

inline const char* DirectionName(int direction) { return direction == 2 ? "Z" : direction == 3 ? "RY" : "X"; }

// The refinement's rules, those of the built-in solutions. A correction
// this small that follows a larger one is what rounding of the solve leaves.
constexpr Exact RoundingLevel = 1e-13L;
// Corrections this small are what rounding of the values themselves leaves.
constexpr Exact ValueRounding = 1e-15L;
// The first correction of a solution that shows nothing above this (far
// below anything the listings print, and a hundredth of what earns a
// warning), whose next one shrinks to Shrink of it, leaves the solution as it
// is: the result files keep every byte the deck's own values give.
constexpr Exact KeepBelow = 1e-8L;
// A correction must be at most this part of the one before to go on.
constexpr Exact Shrink = 0.5L;
// Corrections per set of factors.
constexpr int MostSteps = 10;
// Below this the solution is as good as its double values can hold.
constexpr Exact Finished = 0x1p-53L;
// A solution of no more error than this is of use (past it the analysis
// refuses it).
constexpr Exact LostPivotUseful = 1e-2L;
// Two corrections of sizes within this ratio of each other (SameSize) and of
// directions this close (their cosine, SameDirection) stand still.
constexpr Exact SameSize = 0.9L;
constexpr Exact SameDirection = 0.99L;
// Rounding charged to every unknown that moves a structure by this part of
// its displacements shows a solution that rounding alone holds.
constexpr Exact HeldByRounding = 0.1L;
// What the values themselves carry (the model's values converted to the
// deck's units and rounded to double, the displacements as the result files
// keep them): no stated error is less. Results refined to their last digit
// were seen up to 2e-14 of their largest value off an exact solve of the
// values as the user gave them, which no residual of the deck's values shows.
constexpr Exact ValuesCarry = 1e-13L;
// A solution whose correction is this part of it or more is no start for
// further corrections.
constexpr Exact Unfounded = 0.5L;
// A Krylov correction is solved until what is left of the factors' view of
// its residual is this part of it (KrylovCorrection).
constexpr Exact KrylovReach = 1e-12L;

// Pieces whose stiffnesses are this far apart (the largest over the
// smallest, of one kind) have the solution checked for a soft motion that
// the factors hold far too stiff (Refinement::SoftMotionReach).
constexpr Exact SpreadChecked = 1e6L;

// What Krylov corrections of these sizes (relative, in turn, each added
// before the next was made) may have left unseen. A correction is solved to
// KrylovReach of what the factors show of its residual; the next one, made
// through the same factors, shows what it left where they see it, at about
// that part of its size or more. A next one smaller than that shows
// nothing of it: what is left lies along the soft motions the factors miss
// (a linkage of stiff members turned only by members of almost no bending
// stiffness), and was found as large as a hundredth of a billionth of the
// correction. It is charged at a hundred times the reach, of the correction,
// or of the solution where the correction was larger than it (it replaced a
// start that was no solution, and what it leaves is of the solution's size).
inline Exact KrylovUnseen(const std::vector<Exact>& sizes)
{
    constexpr Exact Leaves = 100 * KrylovReach;
    Exact unseen = 0;
    for (std::size_t k = 1; k < sizes.size(); ++k) {
        const Exact made = sizes[k - 1];
        if (std::isfinite(made) && sizes[k] < KrylovReach * made) unseen = std::max(unseen, Leaves * std::min(made, Exact(1)));
    }
    return unseen;
}

// The long double factors of the exact model; none where the arithmetic
// fails in them too.
inline std::optional<SystemT<Exact>> ExtendedFactors(const ExactDeck& exact, const PlaneModel<Exact>& m,
                                                     const Numbering& num)
{
    std::optional<SystemT<Exact>> system = Assemble(exact, m, num);
    try {
        system->K.Factorise();
    } catch (const LostPivotError&) {
        return std::nullopt;
    }
    return system;
}

inline Exact Norm(const std::vector<Exact>& v)
{
    Exact sum = 0;
    for (const Exact x : v) sum += x * x;
    return std::sqrt(sum);
}

// The correction δ of K·δ = r where the factors M at hand miss a few soft
// motions of the structure by more than their plain corrections can make
// up (a stiff part turned only by a member of small I): GMRES on
// M⁻¹K·δ = M⁻¹r, with K applied through the exact residual. The factors
// make M⁻¹K the identity but for those few motions, which a Krylov space of
// a few more products finds. It stops when what is left of M⁻¹r is
// Reach of it, or after MostProducts products. Where more than Unsolved of
// it is left (a motion that nothing resists: K·δ = r has no solution), the
// correction is not a number.
template <typename ApplyK, typename ApplyM>
std::vector<Exact> KrylovCorrection(const std::vector<Exact>& r, const ApplyK& applyK, const ApplyM& applyM)
{
    constexpr int MostProducts = 60;
    constexpr Exact Reach = KrylovReach;
    constexpr Exact Unsolved = 1e-3L;
    std::vector<Exact> b = applyM(r);
    const Exact beta = Norm(b);
    if (beta == 0 || !std::isfinite(beta)) return b;
    const int most = static_cast<int>(std::min<std::size_t>(MostProducts, b.size()));
    std::vector<std::vector<Exact>> V;
    V.reserve(static_cast<std::size_t>(most));
    for (Exact& x : b) x /= beta;
    V.push_back(std::move(b));
    // The Hessenberg matrix by columns, turned by Givens rotations as it grows.
    std::vector<std::vector<Exact>> H;
    std::vector<Exact> cs, sn, g{beta};
    for (int k = 0; k < most; ++k) {
        std::vector<Exact> w = applyM(applyK(V[static_cast<std::size_t>(k)]));
        std::vector<Exact> h(static_cast<std::size_t>(k) + 2, Exact(0));
        for (int pass = 0; pass < 2; ++pass) {  // Gram-Schmidt, twice
            for (int i = 0; i <= k; ++i) {
                const std::vector<Exact>& v = V[static_cast<std::size_t>(i)];
                Exact dot = 0;
                for (std::size_t j = 0; j < w.size(); ++j) dot += w[j] * v[j];
                for (std::size_t j = 0; j < w.size(); ++j) w[j] -= dot * v[j];
                h[static_cast<std::size_t>(i)] += dot;
            }
        }
        const Exact size = Norm(w);
        h[static_cast<std::size_t>(k) + 1] = size;
        for (int i = 0; i < k; ++i) {
            const Exact a = h[static_cast<std::size_t>(i)], c = h[static_cast<std::size_t>(i) + 1];
            h[static_cast<std::size_t>(i)] = cs[static_cast<std::size_t>(i)] * a + sn[static_cast<std::size_t>(i)] * c;
            h[static_cast<std::size_t>(i) + 1] = -sn[static_cast<std::size_t>(i)] * a + cs[static_cast<std::size_t>(i)] * c;
        }
        const Exact a = h[static_cast<std::size_t>(k)], c = h[static_cast<std::size_t>(k) + 1];
        const Exact rho = std::hypot(a, c);
        cs.push_back(rho == 0 ? Exact(1) : a / rho);
        sn.push_back(rho == 0 ? Exact(0) : c / rho);
        h[static_cast<std::size_t>(k)] = rho;
        h.pop_back();
        H.push_back(std::move(h));
        g.push_back(-sn.back() * g.back());
        g[static_cast<std::size_t>(k)] *= cs.back();
        if (std::fabs(g.back()) <= Reach * beta || size == 0 || !std::isfinite(size)) break;
        for (Exact& x : w) x /= size;
        V.push_back(std::move(w));
    }
    if (!(std::fabs(g.back()) <= Unsolved * beta)) return std::vector<Exact>(r.size(), std::numeric_limits<Exact>::infinity());
    const std::size_t m = H.size();
    std::vector<Exact> y(m, Exact(0));
    for (std::size_t i = m; i-- > 0;) {
        Exact sum = g[i];
        for (std::size_t j = i + 1; j < m; ++j) sum -= H[j][i] * y[j];
        y[i] = H[i][i] == 0 ? Exact(0) : sum / H[i][i];
    }
    std::vector<Exact> delta(r.size(), Exact(0));
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < delta.size(); ++j) delta[j] += y[i] * V[i][j];
    return delta;
}

// K·v of the exact model, from its deformations at v (the prescribed
// displacements, loads and fixed-end forces left out).
inline std::vector<Exact> StiffnessOf(const PlaneModel<Exact>& model, const ExactColumns& columns,
                                      const ExactResidual& residual, const Twofold& v)
{
    std::vector<Exact> f = residual.Form(TwinDisplacements(model, columns, v, false), nullptr, false);
    for (Exact& x : f) x = -x;
    return f;
}

// The refinement's solution q of the exact model, its node displacements
// and the factors its corrections are solved with.
class Refinement {
public:
    Refinement(const ExactDeck& exact, const PlaneModel<Exact>& model, const ExactColumns& columns,
               const ExactResidual& residual, const SkylineMatrix& factors, const std::vector<double>& solved,
               Exact longest)
        : q{std::vector<Exact>(solved.begin(), solved.end()), std::vector<Exact>(solved.size(), Exact(0))},
          at(TwinDisplacements(model, columns, q)),
          before(Rounded(at)),
          longest(longest),
          m_exact(exact),
          m_model(model),
          m_columns(columns),
          m_residual(residual),
          m_factors(factors)
    {
    }

    // M⁻¹x with the factors at hand.
    std::vector<Exact> FactorSolve(const std::vector<Exact>& x) const
    {
        if (extended) return extended->K.Solve(x);
        const std::vector<double> step = m_factors.Solve(std::vector<double>(x.begin(), x.end()), true);
        return std::vector<Exact>(step.begin(), step.end());
    }
    // K·v, from the exact model's deformations.
    std::vector<Exact> Stiffness(const std::vector<Exact>& v) const
    {
        return Stiffness(Twofold{v, std::vector<Exact>(v.size(), Exact(0))});
    }
    std::vector<Exact> Stiffness(const Twofold& v) const { return StiffnessOf(m_model, m_columns, m_residual, v); }
    // What the soft-motion check of the solution `solution` (q, or the one
    // the results are made of) works on: its residual, and what rounding
    // leaves in forming it (its floor).
    void SoftMotionResidual(const Twofold& solution, std::vector<Exact>& r, std::vector<Exact>& floor) const
    {
        r = m_residual.Form(TwinDisplacements(m_model, m_columns, solution), &floor);
    }
    // The correction at q.
    std::vector<Exact> Correction() const { return Solve(m_residual.Form(at)); }
    // The measure of a step from q.
    Measured Measure(const std::vector<Exact>& step) const
    {
        const std::vector<Vec3T<Exact>> moved = Moved(m_columns, step);
        std::vector<Vec3T<Exact>> now = before;
        for (std::size_t n = 0; n < now.size(); ++n)
            for (int i = 0; i < 3; ++i) now[n][i] += moved[n][i];
        return MeasureOf(moved, now, m_exact.ownNodes, longest);
    }
    // The displacements that rounding in the members' deformations makes
    // in the residual (pushing the way the structure moves, or all of one
    // sign), at their worst. Charged to every unknown as if no member took it
    // up (DeformationRoundingFloor), rounding that moves a structure by about
    // its own displacements shows a motion that nothing resists, only
    // rounding holds: that measure then stands.
    Measured NoiseReach() const
    {
        const std::vector<Exact> floor = m_residual.DeformationRoundingFloor(at);
        Measured held;
        for (const bool aligned : {true, false}) {
            std::vector<Exact> f(floor.size());
            for (std::size_t k = 0; k < f.size(); ++k) f[k] = aligned && q.hi[k] < 0 ? -floor[k] : floor[k];
            const Measured m = Measure(Solve(f));
            if (m.relative > held.relative || !std::isfinite(m.relative)) held = m;
        }
        if (!(held.relative < HeldByRounding)) return held;
        Measured worst;
        for (const bool aligned : {true, false}) {
            const Measured m = Measure(Solve(m_residual.DeformationRoundingLoads(at, q.hi, aligned)));
            if (m.relative > worst.relative || !std::isfinite(m.relative)) worst = m;
        }
        return worst;
    }
    // q starts again from nothing.
    void Restart()
    {
        for (std::size_t k = 0; k < q.hi.size(); ++k) q.hi[k] = q.lo[k] = 0;
        m_along.reset();
        at = TwinDisplacements(m_model, m_columns, q);
        before = Rounded(at);
    }
    // q moves on by the step. The last Krylov correction is added as it was
    // made: its share of the solution as an exact scaling of q.
    void Add(const std::vector<Exact>& step)
    {
        if (m_along && m_along->made == step) {
            q = Scaled(Plus(q, m_along->own), m_along->share);
        } else {
            q = Plus(q, step);
        }
        m_along.reset();
        at = TwinDisplacements(m_model, m_columns, q);
        before = Rounded(at);
    }

    Twofold q;
    NodeTwins at;                      // the node displacements of q
    std::vector<Vec3T<Exact>> before;  // the same, rounded
    const Exact longest;               // the structure's longest member (LongestMember)
    const SystemT<Exact>* extended = nullptr;  // the long double factors, once taken
    bool krylov = false;  // the corrections are solved by KrylovCorrection

private:
    std::vector<Exact> Solve(const std::vector<Exact>& r) const
    {
        m_along.reset();
        if (!krylov) return FactorSolve(r);
        std::vector<Exact> step = KrylovCorrection(
            r, [this](const std::vector<Exact>& v) { return Stiffness(v); },
            [this](const std::vector<Exact>& x) { return FactorSolve(x); });
        const Exact a = AlongTheSolution(r, step);
        if (a == 0) return step;
        // The step as it is measured holds its part along the solution; it
        // is added as it was made (Add).
        Along along{step, {}, a};
        for (std::size_t k = 0; k < step.size(); ++k) step[k] += a * (q.hi[k] + q.lo[k]);
        along.made = step;
        m_along = std::move(along);
        return step;
    }
    // Factors that do not hold a structure's soft motion leave the Krylov
    // space short of it wherever the residual also holds the large forces of
    // its stiff members, and the corrections then stop at a solution that is
    // off along that motion. In a structure that nearly turns, the solution
    // itself is that motion: what the step leaves of the residual is
    // projected onto it (the stiff members' forces, moved as a whole, do
    // not reach it) in the structure's energy, in which the error can only
    // lessen. The share of the solution to add (0 for none).
    Exact AlongTheSolution(const std::vector<Exact>& r, const std::vector<Exact>& step) const
    {
        std::vector<Exact> motion(q.hi.size());
        for (std::size_t k = 0; k < motion.size(); ++k) motion[k] = q.hi[k] + q.lo[k];
        const std::vector<Exact> stepForces = Stiffness(step);
        const std::vector<Exact> motionForces = Stiffness(motion);
        Exact left = 0, energy = 0;
        for (std::size_t k = 0; k < motion.size(); ++k) {
            left += motion[k] * (r[k] - stepForces[k]);
            energy += motion[k] * motionForces[k];
        }
        const Exact a = left / energy;
        if (!(energy > 0) || !std::isfinite(a)) return 0;
        return a;
    }
    // q + a·q, the products exact: rounded, a share of a solution that turns
    // as a whole by a billion metres would move the stiff members' ends
    // apart by its last digits, forces that the next corrections chase.
    static Twofold Scaled(const Twofold& q, Exact a)
    {
        std::vector<Exact> whole(q.hi.size()), rest(q.hi.size());
        for (std::size_t k = 0; k < whole.size(); ++k) {
            whole[k] = a * q.hi[k];
            rest[k] = std::fmal(a, q.hi[k], -whole[k]) + a * q.lo[k];
        }
        return Plus(Plus(q, whole), rest);
    }

    // The last Krylov correction: its own part, the share of the solution
    // added to it, and the step as it was given out.
    struct Along {
        std::vector<Exact> own, made;
        Exact share = 0;
    };
    mutable std::optional<Along> m_along;
    const ExactDeck& m_exact;
    const PlaneModel<Exact>& m_model;
    const ExactColumns& m_columns;
    const ExactResidual& m_residual;
    const SkylineMatrix& m_factors;
};

}  // namespace korvel::solver::plane
