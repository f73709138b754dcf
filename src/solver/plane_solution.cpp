// The plane solution of a deck.
#include "solver/plane_solution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/double_double.h"
#include "platform/node_order.h"
#include "platform/numtext.h"
#include "solver/beam_element.h"
#include "solver/plane_exact_residual.h"
#include "solver/plane_model.h"
#include "solver/skyline.h"

namespace korvel::solver {

namespace plane {
namespace {

// The forces of the links of every class, written as their end forces, and
// added to what their nodes give away (residual). `need`: per node, the X
// force it takes from outside besides the links. Each class is walked from
// the node that holds it (else from any of its nodes) over its links; a
// link carries what the nodes beyond it need, and a link that closes a loop
// carries nothing.
template <typename T>
void LinkForces(const DeckT<T>& deck, const PlaneModel<T>& m, const std::vector<T>& need,
                std::vector<std::array<double, 12>>& beamForces, std::vector<Vec3T<T>>& residual)
{
    const std::size_t nodeCount = need.size();
    std::vector<std::vector<int>> linksAt(nodeCount);
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (!m.isLink[e]) continue;
        linksAt[deck.beams[e].nodeI - 1].push_back(static_cast<int>(e));
        linksAt[deck.beams[e].nodeJ - 1].push_back(static_cast<int>(e));
    }
    std::vector<bool> seen(nodeCount, false);
    for (std::size_t k = 0; k < m.classRoot.size(); ++k) {
        const int root = m.classAnchor[k] >= 0 ? m.classAnchor[k] : m.classRoot[k];
        // Breadth first: order[i] reached over link via[i] from parent from[i].
        std::vector<int> order{root}, via{-1};
        seen[root] = true;
        for (std::size_t i = 0; i < order.size(); ++i) {
            for (const int e : linksAt[order[i]]) {
                const int other = deck.beams[e].nodeI - 1 == order[i] ? deck.beams[e].nodeJ - 1 : deck.beams[e].nodeI - 1;
                if (seen[other]) continue;
                seen[other] = true;
                order.push_back(other);
                via.push_back(e);
            }
        }
        std::vector<T> beyond(nodeCount, T(0));
        for (std::size_t i = order.size(); i-- > 1;) {
            const int n = order[i];
            const T carried = need[n] + beyond[n];
            const Beam& link = deck.beams[via[i]];
            const int from = link.nodeI - 1 == n ? link.nodeJ - 1 : link.nodeI - 1;
            beyond[from] += carried;
            // What node n and the node it was reached from give the link.
            const T atN = -carried, atFrom = carried;
            const T tI = link.nodeI - 1 == n ? atN : atFrom;
            const T tJ = link.nodeI - 1 == n ? atFrom : atN;
            const DeckNodeT<T>& a = deck.nodes[link.nodeI - 1];
            const DeckNodeT<T>& b = deck.nodes[link.nodeJ - 1];
            const T L = std::hypot(b.x - a.x, b.z - a.z);
            const T c = L > 0 ? (b.x - a.x) / L : T(1);
            const T s = L > 0 ? (b.z - a.z) / L : T(0);
            std::array<double, 12>& out = beamForces[static_cast<std::size_t>(via[i])];
            out = {};
            // Along local 1: c·T; along local 3 (= −Q): s·T.
            out[0] = static_cast<double>(c * tI);
            out[2] = static_cast<double>(s * tI);
            out[6] = static_cast<double>(c * tJ);
            out[8] = static_cast<double>(s * tJ);
            residual[link.nodeI - 1][0] += tI;
            residual[link.nodeJ - 1][0] += tJ;
        }
    }
}

// The results at the displacements u: the displacements themselves, the
// beams' end forces, the links' forces and the forces of the boundary
// elements.
template <typename T>
void FillResults(const DeckT<T>& deck, const PlaneModel<T>& m, const std::vector<Vec3T<T>>& u, PlaneResults& results)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    for (int n = 0; n < nodeCount; ++n) {
        std::array<double, 6>& out = results.displacements[n];
        out = {static_cast<double>(u[n][0]), 0.0, static_cast<double>(u[n][1]), 0.0, -static_cast<double>(u[n][2]),
               0.0};
        for (const double v : out) CheckedFinite(v, "変位が範囲を超えました");
    }

    // Beam end forces, and the forces the beams take from their nodes.
    std::vector<Vec3T<T>> residual(static_cast<std::size_t>(nodeCount));
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (m.isLink[e]) continue;
        const BeamWork<T> w = PrepareBeam(deck, deck.beams[e], static_cast<int>(e) + 1);
        Vector6T<T> plane{};
        for (int i = 0; i < 3; ++i) {
            plane[i] = u[w.nodeI][i];
            plane[3 + i] = u[w.nodeJ][i];
        }
        const Vector6T<T> d = ToLocal(plane, w.c, w.s);
        Vector6T<T> f = w.fixedEnd;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) f[i] += w.k[i][j] * d[j];
        std::array<double, 12>& out = results.beamForces[e];
        for (int i = 0; i < 12; ++i) out[i] = static_cast<double>(w.outOfPlane[i]);
        for (int end = 0; end < 2; ++end) {
            out[6 * end] = static_cast<double>(f[3 * end]);
            out[6 * end + 2] = static_cast<double>(-f[3 * end + 1]);
            out[6 * end + 4] = static_cast<double>(f[3 * end + 2]);
        }
        const Vector6T<T> g = ToPlane(f, w.c, w.s);
        for (int i = 0; i < 3; ++i) {
            residual[w.nodeI][i] += g[i];
            residual[w.nodeJ][i] += g[3 + i];
        }
    }

    // What the links carry: within each class, the X force that each node
    // would need from a support (what its beams take less its loads and
    // springs) is handed along the links to the node that holds the class
    // (or, for a free class, it sums to nothing). A link's end forces are
    // that X force turned into its own axes, so that a reader that turns
    // them back by the link's direction gets the X force and nothing along Z.
    if (!m.classRoot.empty()) {
        std::vector<T> need(static_cast<std::size_t>(nodeCount), T(0));
        for (int n = 0; n < nodeCount; ++n) {
            if (m.classOf[n] < 0) continue;
            const NodeSpringsT<T>& springK = m.SpringsAt(n);
            need[n] = residual[n][0] - LoadAt(deck, n)[0] - springK.F[0];
            for (int j = 0; j < 3; ++j) need[n] += springK.K[0][j] * u[n][j];
        }
        LinkForces(deck, m, need, results.beamForces, residual);
    }

    // Support reactions: what the beams take less the loads and springs,
    // shared among the node's rigid supports.
    // A node without rigid supports has none to share.
    std::vector<std::array<T, 7>> boundary(deck.boundaries.size());
    for (int n = 0; n < nodeCount; ++n) {
        if (m.supportOf[n] < 0) continue;
        const NodeSupportT<T>& b = m.supports[m.supportOf[n]];
        const NodeSpringsT<T>& springK = m.SpringsAt(n);
        const Vec3T<T> load = LoadAt(deck, n);
        Vec3T<T> R{};
        for (int i = 0; i < 3; ++i) {
            R[i] = residual[n][i] - load[i] - springK.F[i];
            for (int j = 0; j < 3; ++j) R[i] += springK.K[i][j] * u[n][j];
        }
        BasisChoice choice;
        const std::vector<T> lambda = SplitReaction(b, BuildRows(b.rigid, n + 1, choice, true).rows, R);
        for (std::size_t j = 0; j < b.rigid.size(); ++j) {
            const ConstraintT<T>& c = b.rigid[j];
            if (c.owner < 0) continue;
            boundary[c.owner][c.rotation ? 4 : 0] += lambda[j];
        }
    }
    for (std::size_t k = 0; k < deck.boundaries.size(); ++k) {
        const BoundaryT<T>& b = deck.boundaries[k];
        const T size = std::sqrt(b.dir[0] * b.dir[0] + b.dir[1] * b.dir[1] + b.dir[2] * b.dir[2]);
        const std::array<T, 3> n{b.dir[0] / size, b.dir[1] / size, b.dir[2] / size};
        std::array<T, 7>& out = boundary[k];
        const Vec3T<T>& un = u[b.node - 1];
        const T along = Dot(TranslationRow(n), un);
        const T about = Dot(RotationRow(n), un);
        if (b.stiffness != 0) {
            if (b.dispCode == 1) out[0] = b.stiffness * (b.disp - along);
            if (b.rotCode == 1) out[4] = b.stiffness * (b.rot - about);
        }
        out[1] = out[0] * n[0];
        out[2] = out[0] * n[1];
        out[3] = out[0] * n[2];
        out[5] = along;
        out[6] = about;
        for (int i = 0; i < 7; ++i) results.boundaryForces[k][i] = static_cast<double>(out[i]);
    }
}

// The relative size of a change of the displacements and where it is
// largest: over the structure's own nodes, the translations against the
// largest translation of u and the rotations against the largest rotation.
// A kind whose values are all within what the result files give as 0
// (1e-13, in m and rad) is measured against that.
struct Measured {
    Exact relative = 0;
    int node = 0;       // deck node, from 1
    int direction = 1;  // 1 X, 2 Z, 3 the rotation
};

constexpr Exact ZeroLevel = 1e-13L;

Measured MeasureOf(const std::vector<Vec3T<Exact>>& change, const std::vector<Vec3T<Exact>>& u, int ownNodes)
{
    const int nodes = ownNodes > 0 && ownNodes <= static_cast<int>(u.size()) ? ownNodes : static_cast<int>(u.size());
    Exact largest[2] = {ZeroLevel, ZeroLevel};
    for (int n = 0; n < nodes; ++n) {
        largest[0] = std::max({largest[0], std::fabs(u[n][0]), std::fabs(u[n][1])});
        largest[1] = std::max(largest[1], std::fabs(u[n][2]));
    }
    Measured worst;
    for (int n = 0; n < nodes; ++n) {
        for (int i = 0; i < 3; ++i) {
            const Exact relative = std::fabs(change[n][i]) / largest[i == 2 ? 1 : 0];
            if (relative > worst.relative || !std::isfinite(relative)) {
                worst = {relative, n + 1, i + 1};
                if (!std::isfinite(relative)) return worst;
            }
        }
    }
    return worst;
}

const char* DirectionName(int direction) { return direction == 2 ? "Z" : direction == 3 ? "RY" : "X"; }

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
// Corrections no larger than this are of the values' own last digits.
constexpr Exact ValueLevel = 1e-12L;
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
// What the values themselves carry (the model's values in double, the
// displacements as the result files keep them): no stated error is less.
constexpr Exact ValuesCarry = 1e-14L;
// A solution whose correction is this part of it or more is no start for
// further corrections.
constexpr Exact Unfounded = 0.5L;

// The long double factors of the exact model; none where the arithmetic
// fails in them too.
std::optional<SystemT<Exact>> ExtendedFactors(const ExactDeck& exact, const PlaneModel<Exact>& m, const Numbering& num)
{
    std::optional<SystemT<Exact>> system = Assemble(exact, m, num);
    try {
        system->K.Factorise();
    } catch (const LostPivotError&) {
        return std::nullopt;
    }
    return system;
}

Exact Norm(const std::vector<Exact>& v)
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
    constexpr Exact Reach = 1e-12L;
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

// The refinement's solution q of the exact model, its node displacements
// and the factors its corrections are solved with.
class Refinement {
public:
    Refinement(const ExactDeck& exact, const PlaneModel<Exact>& model, const ExactColumns& columns,
               const ExactResidual& residual, const SkylineMatrix& factors, const std::vector<double>& solved)
        : q{std::vector<Exact>(solved.begin(), solved.end()), std::vector<Exact>(solved.size(), Exact(0))},
          at(TwinDisplacements(model, columns, q)),
          before(Rounded(at)),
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
        const Twofold alone{v, std::vector<Exact>(v.size(), Exact(0))};
        std::vector<Exact> f = m_residual.Form(TwinDisplacements(m_model, m_columns, alone, false), nullptr, false);
        for (Exact& x : f) x = -x;
        return f;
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
        return MeasureOf(moved, now, m_exact.ownNodes);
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

}  // namespace
}  // namespace plane


UnstableNode::UnstableNode(int deckNode, std::string direction)
    : KorvelError("不安定構造です（入力デッキの節点 " + plane::Text(deckNode) + " の " + direction + " 方向に剛性がありません）"),
      m_deckNode(deckNode),
      m_direction(std::move(direction))
{
}

LostStiffnessNode::LostStiffnessNode(int deckNode, std::string direction)
    : KorvelError("剛性が丸め誤差に埋もれています（入力デッキの節点 " + plane::Text(deckNode) + " の " + direction + " 方向）"),
      m_deckNode(deckNode),
      m_direction(std::move(direction))
{
}
namespace plane {
namespace {

// What the load cases of one deck share, set up once from the deck as read
// (its first case in place): the model of the structure and the choices made
// on the way, the numbering of the unknowns, the stiffness and its factors,
// and the exact model with its residual. The exact values' loads, and the
// fixed-end forces of the residual's pieces, are those of the case in hand
// (SetCase). Where the double factors lose a pivot to rounding, the long
// double ones of the exact values may hold it: each case's solution then
// starts from them.
class PlaneStructure {
public:
    explicit PlaneStructure(const Deck& deck)
        : exact(ExactValuesOf(deck)),
          model(BuildModel(deck, decisions, true, &exact)),
          num(NumberUnknowns(deck, model)),
          system(Assemble(deck, model, num)),
          lost(FactoriseOrLose(system.K, model, num)),
          exactModel(BuildModel(exact, decisions, false)),
          columns(exactModel, num),
          residual(exact, exactModel, num, columns)
    {
    }
    PlaneStructure(const PlaneStructure&) = delete;
    PlaneStructure& operator=(const PlaneStructure&) = delete;

    // The deck now holds another of its cases (whose exact fields are
    // `fields`): its loads across a line that alone holds a node are
    // refused, and the exact values and the pieces take its loads.
    void SetCase(const Deck& deck, const std::vector<ExactField>& fields)
    {
        for (std::size_t n = 0; n < decisions.acrossBeam.size(); ++n) {
            if (decisions.acrossBeam[n] >= 0) RefuseLoadAcross(deck, model, static_cast<int>(n), decisions.acrossBeam[n]);
        }
        ExactCaseValuesOf(deck, fields, exact);
        residual.SetFixedEnds();
    }

    // The long double factors of the exact values, made the first time a
    // case asks for them and kept for the cases after it (the stiffness is
    // theirs too); none where the arithmetic fails in them.
    const SystemT<Exact>* Extended()
    {
        if (!m_extended) m_extended = ExtendedFactors(exact, exactModel, num);
        return *m_extended ? &**m_extended : nullptr;
    }

    ExactDeck exact;
    Decisions decisions;
    const PlaneModel<double> model;
    const Numbering num;
    System system;
    const std::optional<LostStiffnessNode> lost;
    const PlaneModel<Exact> exactModel;
    const ExactColumns columns;
    ExactResidual residual;

private:
    static std::optional<LostStiffnessNode> FactoriseOrLose(SkylineMatrix& K, const PlaneModel<double>& m,
                                                           const Numbering& num)
    {
        try {
            Factorise(K, m, num);
        } catch (const LostStiffnessNode& e) {
            return e;
        }
        return std::nullopt;
    }

    std::optional<std::optional<SystemT<Exact>>> m_extended;
};

// The solution of the case the deck holds, measured and refined.
PlaneResults SolveCase(const Deck& deck, PlaneStructure& structure)
{
    // The results are made last, in the room the refinement's tables leave.
    PlaneResults results;
    const auto fill = [&](const auto& values, const auto& model, const auto& u) {
        results.displacements.resize(deck.nodes.size());
        results.beamForces.resize(deck.beams.size());
        results.boundaryForces.resize(deck.boundaries.size());
        FillResults(values, model, u, results);
    };

    const ExactDeck& exact = structure.exact;
    const PlaneModel<double>& model = structure.model;
    const Numbering& num = structure.num;
    System& system = structure.system;
    const std::optional<LostStiffnessNode>& lost = structure.lost;
    const std::vector<double> solved = lost ? std::vector<double>(static_cast<std::size_t>(num.unknowns), 0.0)
                                            : Solve(system.K, AssembleLoads(deck, model, num), model, num);
    std::vector<Vec3> u = Displacements(model, num, solved);

    // The accuracy, measured: the residual of the exact model at the
    // solution, in long double, and the correction it asks for, solved with
    // the factors at hand. Where that shows nothing worth a mention the
    // solution stays as it is; else the corrections are added while they
    // shrink (with the long double factors of the exact values, where the
    // double ones stop short of what the residual can resolve).
    const PlaneModel<Exact>& exactModel = structure.exactModel;
    const ExactColumns& columns = structure.columns;
    const ExactResidual& residual = structure.residual;
    Refinement refinement(exact, exactModel, columns, residual, system.K, solved);
    const auto correction = [&] { return refinement.Correction(); };
    const auto measured = [&](const std::vector<Exact>& step) { return refinement.Measure(step); };
    std::vector<Exact> added;  // the correction added last (the step given up for it)
    const auto add = [&](std::vector<Exact>& step) {
        refinement.Add(step);
        added.swap(step);
    };
    const SystemT<Exact>*& extended = refinement.extended;
    bool triedExtended = false;
    if (lost) {
        extended = structure.Extended();
        if (!extended) throw *lost;
        triedExtended = true;
    }
    const auto state = [&](Exact error, const Measured& where) {
        results.accuracy = {static_cast<double>(std::max(error, ValuesCarry)), where.node, where.direction};
    };

    // The first correction is measured against the solution as the deck's
    // values give it (a support's direction may differ in its last digits).
    std::vector<Exact> step = correction();
    Measured last;
    {
        const std::vector<Vec3T<Exact>> moved = Moved(columns, step);
        std::vector<Vec3T<Exact>> now = refinement.before, change(now.size());
        for (std::size_t n = 0; n < now.size(); ++n) {
            for (int i = 0; i < 3; ++i) {
                now[n][i] += moved[n][i];
                change[n][i] = now[n][i] - u[n][i];
            }
        }
        last = MeasureOf(change, now, exact.ownNodes);
    }
    constexpr Exact None = std::numeric_limits<Exact>::infinity();
    Measured previous{None};
    if (last.relative <= KeepBelow) {
        // Sound factors make the next corrections much smaller; only then
        // does the first bound the error of the solution as it is, however
        // small it is (factors far off the structure's make a small first
        // correction of a larger error). Factors that miss a soft motion
        // make corrections that shrink for what they do hold and then stand
        // still: two must shrink, unless the second is already what rounding
        // of the solve leaves. Two corrections within what rounding of the
        // values themselves leaves are that noise, whatever their sizes.
        const Measured first = last;
        bool sound = false;
        Exact rate = 0, bound = 0;
        for (int more = 0; more < 2 && !sound; ++more) {
            add(step);
            step = correction();
            previous = last;
            last = measured(step);
            if (!(last.relative <= Shrink * previous.relative)) {
                sound = more == 0 && std::max(first.relative, last.relative) <= ValueRounding;
                bound = 4 * std::max(first.relative, last.relative);
                break;
            }
            rate = std::max(rate, last.relative / previous.relative);
            sound = more == 1 || last.relative <= RoundingLevel;
            bound = 2 * first.relative / (1 - rate);
        }
        if (sound) {
            // What is left is the first correction and those to come, which
            // shrink at least as the slower of the next two did.
            fill(deck, model, u);
            state(bound, first);
            return results;
        }
        // Not sound: the refinement goes on from the corrected values.
    }

    // Refinement. `step` is the correction at q, not yet added, `last` its
    // measure and `previous` that of the one before it (added).
    Exact statedError = 0;
    Measured stated = last;
    Exact converging = 0;  // the slowest rate seen while the corrections shrank
    // New factors, or a Krylov space, start their corrections afresh.
    const auto afresh = [&] {
        step = correction();
        last = measured(step);
        previous.relative = None;
        converging = 0;
    };
    for (int steps = 1;; ++steps) {
        const Exact rate = last.relative / previous.relative;
        const bool shrinks = std::isfinite(last.relative) && rate <= Shrink;
        if (shrinks && last.relative > Finished && steps < MostSteps) {
            add(step);
            previous = last;
            converging = std::max(converging, rate);
            step = correction();
            last = measured(step);
            continue;
        }
        if (shrinks && last.relative > Finished && !triedExtended) {
            // Still shrinking when the steps ran out, too slowly: the long
            // double factors go on from here.
            add(step);
            triedExtended = true;
            extended = structure.Extended();
            previous = last;
            step = correction();
            last = measured(step);
            if (extended) {
                previous.relative = None;
                converging = 0;
                steps = 0;
            }
            continue;
        }
        if (shrinks && last.relative > Finished && !refinement.krylov) {
            // Still shrinking when the steps ran out, too slowly, with the
            // long double factors tried: the corrections go on through a
            // Krylov space.
            add(step);
            refinement.krylov = true;
            afresh();
            steps = 0;
            continue;
        }
        if (shrinks) {
            // Finished, or still shrinking when the steps ran out: what is
            // left is at most the corrections to come.
            add(step);
            if (!triedExtended && !residual.WithinFloor(refinement.at)) {
                // The corrections, measured at the structure's own nodes,
                // may finish while a node the deck adds is still off (the
                // mid-point of a member of small I, held across by nothing
                // but that member's bending, which the double factors do not
                // hold): its residual shows it, and the long double factors
                // take it on.
                triedExtended = true;
                extended = structure.Extended();
                if (extended) {
                    afresh();
                    steps = 0;
                    continue;
                }
            }
            stated = last;
            statedError = 2 * last.relative / (1 - rate);
            break;
        }
        // No longer shrinking. Where the residual is what rounding alone
        // leaves of it, or the corrections are of the values' own last
        // digits, they are that noise, carried on at the rate they shrank
        // before; else the factors do not reach what remains: the long double
        // ones are tried, and past them what remains is the sum of the
        // corrections to come (without bound when they do not shrink).
        // Corrections that stand still, each the size and direction of the
        // one before, are not noise: factors that miss a motion take the
        // same small part of it every time.
        const auto standsStill = [&] {
            if (!(rate >= SameSize && rate <= 1 / SameSize) || added.size() != step.size()) return false;
            Exact dot = 0, a = 0, b = 0;
            for (std::size_t k = 0; k < step.size(); ++k) {
                dot += step[k] * added[k];
                a += added[k] * added[k];
                b += step[k] * step[k];
            }
            return dot >= SameDirection * std::sqrt(a * b);
        };
        bool atNoise = previous.relative <= ValueLevel && !standsStill();
        if (!atNoise && std::isfinite(last.relative)) atNoise = residual.WithinFloor(refinement.at);
        if (!triedExtended) {
            // Even noise, as the double factors see it, may hide an error
            // along a motion that they miss: they take a small part of it
            // each time, below the noise of their corrections. The long
            // double factors of the exact values look once.
            triedExtended = true;
            extended = structure.Extended();
            if (extended) {
                afresh();
                if (!(last.relative < Unfounded)) {
                    // The solution is no start at all: the long double
                    // factors start it afresh.
                    refinement.Restart();
                    afresh();
                }
                steps = 0;
                continue;
            }
        }
        if (!atNoise && !refinement.krylov) {
            // The factors at hand do not reach what remains: their
            // corrections go on through a Krylov space.
            refinement.krylov = true;
            afresh();
            steps = 0;
            continue;
        }
        if (atNoise) {
            stated = last.relative > previous.relative ? last : previous;
            statedError = 4 * std::max(last.relative, previous.relative) / (1 - converging);
        } else if (std::isfinite(last.relative) && rate < 1) {
            stated = last;
            statedError = 2 * last.relative / (1 - rate);
        } else {
            stated = last;
            statedError = None;
        }
        break;
    }

    if (refinement.krylov) {
        // Corrections that converge do not show how far the residual's own
        // rounding moves a structure this soft (nor that a motion nothing
        // resists is only held by it): the displacements it makes are
        // measured.
        const Measured reach = refinement.NoiseReach();
        if (!(2 * reach.relative <= statedError)) {
            stated = reach;
            statedError = 2 * reach.relative;
        }
    }
    // Started from the long double factors where the double ones lost a
    // pivot, a solution stands only where it is of use; else that lost pivot
    // is what is reported.
    if (lost && !(statedError <= LostPivotUseful)) throw *lost;
    const std::vector<Vec3T<Exact>>& refined = refinement.before;
    for (const Vec3T<Exact>& v : refined) {
        for (const Exact x : v) {
            if (!std::isfinite(static_cast<double>(x))) throw LostStiffnessNode(stated.node, DirectionName(stated.direction));
        }
    }
    fill(exact, exactModel, refined);
    state(statedError, stated);
    return results;
}

}  // namespace
}  // namespace plane


void SolvePlaneCases(Deck& deck, const std::function<void(int loadCase, const PlaneResults& results)>& take)
{
    plane::PlaneStructure structure(deck);
    take(1, plane::SolveCase(deck, structure));
    for (int c = 2; c <= deck.Cases(); ++c) {
        SwapDeckCase(deck, c);
        try {
            structure.SetCase(deck, CaseExactFields(deck, c));
            take(c, plane::SolveCase(deck, structure));
        } catch (...) {
            SwapDeckCase(deck, c);
            throw;
        }
        SwapDeckCase(deck, c);
    }
}

PlaneResults SolvePlane(const Deck& deck)
{
    plane::PlaneStructure structure(deck);
    return plane::SolveCase(deck, structure);
}

}  // namespace korvel::solver
