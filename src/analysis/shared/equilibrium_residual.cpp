// The residual of equilibrium from the members' deformations.
#include "analysis/shared/equilibrium_residual.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "analysis/shared/frame_factors.h"
#include "analysis/shared/load_vectors.h"
#include "analysis/shared/member_stiffness.h"
#include "analysis/shared/section_quantities.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/stiffness_records.h"
#include "platform/error.h"
#include "platform/stiffness_range.h"

namespace korvel::analysis {

namespace {

// What rounding may leave of a force term of the residual, relative to it: a
// few long double operations (each 2⁻⁶⁴) on the deformation and the
// stiffness, and the summing, with room to spare.
constexpr long double kRoundingOfTerms = 64 * 5.421010862427522170e-20L;

// θ − ψ: a Double less a double-double, to long double.
long double Less(double theta, const DoubleDouble& psi)
{
    // TwoSum keeps the rounding error of the subtraction in d.lo. When θ and ψ nearly cancel, the
    // small difference that makes the end moment therefore keeps its digits.
    const DoubleDouble d = TwoSum(theta, -psi.hi);
    return static_cast<long double>(d.hi) + (static_cast<long double>(d.lo) - static_cast<long double>(psi.lo));
}

// True when a and b are the same bits (a zero's sign included).
bool SameBits(const DoubleDouble& a, const DoubleDouble& b)
{
    return std::bit_cast<std::uint64_t>(a.hi) == std::bit_cast<std::uint64_t>(b.hi) &&
           std::bit_cast<std::uint64_t>(a.lo) == std::bit_cast<std::uint64_t>(b.lo);
}

// True when the deformation stiffness of members a and b is made of the same
// values (bits of the numbers): all their quantities but the direction.
bool SameStiffness(const MemberQuantities& a, const MemberQuantities& b)
{
    const auto same = [](double x, double y) {
        return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
    };
    // The constructor reuses the last stiffness whenever this holds. A quantity that
    // DeformationStiffness comes to depend on must be compared here too, or unlike members would
    // share one stiffness.
    return a.grid == b.grid && same(a.L, b.L) && same(a.E, b.E) && same(a.G, b.G) && same(a.A, b.A) &&
           same(a.As, b.As) && same(a.kappa, b.kappa) && same(a.I, b.I) && same(a.lambdaI, b.lambdaI) &&
           same(a.lambdaJ, b.lambdaJ) && a.endCondI == b.endCondI && a.endCondJ == b.endCondJ;
}

// to = from, n values widened to long double: four at a time.
void Widen(const double* from, long double* to, int n)
{
    int e = 0;
    for (; e + 4 <= n; e += 4) {
        to[e] = from[e];
        to[e + 1] = from[e + 1];
        to[e + 2] = from[e + 2];
        to[e + 3] = from[e + 3];
    }
    // Takes the values left over from the groups of four: with n = 9 this is only the last one.
    for (; e < n; ++e) to[e] = from[e];
}

// to = from, n values rounded to Double, each stored straight from the
// floating-point stack: four at a time by the compiler's unrolling (which
// comes after its pairing of stores, so that they are not paired through
// memory).
void Narrow(const long double* from, double* to, int n)
{
#pragma GCC unroll 4
    for (int e = 0; e < n; ++e) to[e] = static_cast<double>(from[e]);
}

}  // namespace

// Prepares what does not change from one displacement vector to the next: each member's stiffness,
// direction, 1/L and frame factor, the spring constants and the loads. Given loads are kept by
// pointer, so they must outlive this object, and they are used as they stand, which means they
// must already contain the frame factors.
EquilibriumResidual::EquilibriumResidual(const core::AnalysisModelRec& model, const CaseMatrix* loads,
                                         const SolverTables* checked)
{
    std::optional<SolverTables> built;
    const SolverTables& tables = CheckedTables(model, checked, built);
    const int N = model.NodeCount;
    const bool grid = IsGrid(model);
    m_members.reserve(static_cast<std::size_t>(std::max(model.ElementCount, 0)));
    ElementQuantitiesBySection quantities(model, tables);
    DoubleDouble lastL, lastInvL;
    // The stiffness once for each run of alike members (a column in pieces,
    // a floor's beams): all that it is made of, bit for bit.
    std::optional<MemberQuantities> lastQ;
    MemberDeformationStiffness lastK;
    for (int row = 1; row <= model.ElementCount; ++row) {
        const ElementEnds ends = EndsOf(model, tables, row);
        const MemberQuantities q = quantities.Of(row, ends);
        if (!lastQ || !SameStiffness(q, *lastQ)) {
            lastK = DeformationStiffness(q);
            lastQ = q;
        }
        const MemberDeformationStiffness k = lastK;
        // A member without stiffness adds no force and is left out, so m_members can be shorter
        // than the element table and its index is not the element row. Such a member also never
        // reaches the length check below.
        if (k.axial == 0 && k.ii == 0 && k.ij == 0 && k.jj == 0) continue;
        Member m;
        // Offsets here count from 0, unlike the equations of CaseMatrix: position 4 gives base 9,
        // and the node's values are at 9, 10 and 11.
        m.baseI = 3 * ends.posI - 3;
        m.baseJ = 3 * ends.posJ - 3;
        m.grid = grid;
        m.alpha = FrameFactor(model, {ends.xI, ends.xJ});
        m.axial = k.axial;
        m.ii = k.ii;
        m.ij = k.ij;
        m.jj = k.jj;
        m.bends = m.ii != 0 || m.ij != 0 || m.jj != 0;
        // The direction and length are formed again from the coordinates in double-double, because
        // the Double values in ends would bring their own rounding into the residual.
        const DoubleDouble dx = TwoSum(ends.xJ, -ends.xI);
        const DoubleDouble dy = TwoSum(ends.yJ, -ends.yI);
        DoubleDouble L;
        if (dx.hi == 0.0 && dy.hi == 0.0) {
            throw KorvelError("要素番号 " + NumberText(model.Elements[row].Elem) + "： 部材長＝０です");
        } else if (dy.hi == 0.0) {
            // A member parallel to an axis gets a cosine or sine of exactly 1 or -1, with no
            // square root or division. TakeForces then only picks a displacement and its sign
            // instead of multiplying.
            m.aligned = 1;
            L = dx.hi > 0.0 ? dx : -dx;
            m.c = {dx.hi > 0.0 ? 1.0 : -1.0, 0.0};
        } else if (dx.hi == 0.0) {
            m.aligned = 2;
            L = dy.hi > 0.0 ? dy : -dy;
            m.s = {dy.hi > 0.0 ? 1.0 : -1.0, 0.0};
        } else {
            // For example, dx = 3 and dy = 4 give L = 5, c = 0.6 and s = 0.8.
            L = Sqrt(dx * dx + dy * dy);
            m.c = dx / L;
            m.s = dy / L;
        }
        if (m.aligned != 0) m.forward = (m.aligned == 1 ? m.c.hi : m.s.hi) > 0.0;
        // 1/L once for each run of members of one length (bit for bit).
        if (!SameBits(L, lastL)) {
            lastL = L;
            lastInvL = DoubleDouble{1.0, 0.0} / L;
        }
        m.invL = lastInvL;
        // Split once here, since TakeForces hands these halves to Times again for every vector it
        // works on.
        m.cHalves = Split(m.c.hi);
        m.sHalves = Split(m.s.hi);
        m.invLHalves = Split(m.invL.hi);
        m.cl = m.c.Long();
        m.sl = m.s.Long();
        m.invLl = m.invL.Long();
        m_members.push_back(m);
    }
    for (int k = 1; k <= model.SpringCount; ++k) {
        const int p = tables.nodePosition.Find(model.Springs[k].Node);
        const std::array<double, 3> constants = SpringConstants(model, model.Springs[k]);
        const long double alpha = FrameFactor(model, {model.Nodes[p].X});
        Spring s;
        s.base = 3 * p - 3;
        // The frame factor is already in the spring constant, so TakeForces does not apply it
        // again as it does for members.
        for (int d = 0; d < 3; ++d) s.k[d] = alpha * static_cast<long double>(constants[static_cast<std::size_t>(d)]);
        m_springs.push_back(s);
    }
    if (loads != nullptr) {
        m_givenLoads = loads;
    } else {
        m_builtLoads = BuildLoadVectors(model, tables);
        for (int p = 1; p <= N; ++p) {
            const double alpha = FrameFactor(model, {model.Nodes[p].X});
            for (int lc = 1; lc <= m_builtLoads.Cases(); ++lc) {
                // The member and spring forces carry the frame factor, so the loads must carry it
                // too, or the two sides of the equilibrium would not be comparable.
                for (int eq = 3 * p - 2; eq <= 3 * p; ++eq) m_builtLoads(lc, eq) *= alpha;
            }
        }
    }
    // The member and spring offsets reach up to 3 * N - 1 and index the work arrays unchecked, so
    // the loads must have exactly three equations per node.
    if (Loads().Equations() != 3 * N) throw KorvelError("荷重の数が節点の数と合いません");
}

// Sets r to the loads less the forces that the displacements D call up in members and springs, one
// case after another. When floor is given, it receives for each equation the size of what rounding
// may leave in r. r keeps its storage if the dimensions already fit.
void EquilibriumResidual::Form(const CaseMatrix& D, CaseMatrix& r, CaseMatrix* floor) const
{
    const int n = Loads().Equations();
    const int cases = Loads().Cases();
    if (D.Cases() != cases || D.Equations() != n) throw KorvelError("変位の数が方程式の数と合いません");
    // Every value is written below.
    if (r.Cases() != cases || r.Equations() != n) r = CaseMatrix(cases, n, CaseMatrix::Unset{});
    if (floor != nullptr) *floor = CaseMatrix(cases, n, CaseMatrix::Unset{});
    // Shared by all cases so that the work vectors are allocated once.
    Sums sums;
    for (int lc = 1; lc <= cases; ++lc) {
        // Each case's equations lie together: with n = 12, case 3 starts at 24. The cast comes
        // before the product so that it is not formed in int.
        const std::size_t at = static_cast<std::size_t>(lc - 1) * n;
        if (floor != nullptr) {
            FormCase<true>(&D.Data()[at], lc, &r.Data()[at], &floor->Data()[at], sums);
        } else {
            FormCase<false>(&D.Data()[at], lc, &r.Data()[at], nullptr, sums);
        }
    }
}

// Row k of D and r belongs to load case cases[k-1]: with cases {5, 2}, the first row is set
// against the loads of case 5 and the second against those of case 2. A number out of range raises
// an error only when its row is reached, so earlier rows of r are already overwritten by then.
void EquilibriumResidual::FormCases(const CaseMatrix& D, const std::vector<int>& cases, CaseMatrix& r) const
{
    const int n = Loads().Equations();
    if (D.Cases() != static_cast<int>(cases.size()) || D.Equations() != n) {
        throw KorvelError("変位の数が方程式の数と合いません");
    }
    if (r.Cases() != D.Cases() || r.Equations() != n) r = CaseMatrix(D.Cases(), n, CaseMatrix::Unset{});
    Sums sums;
    for (int k = 1; k <= D.Cases(); ++k) {
        const int lc = cases[static_cast<std::size_t>(k - 1)];
        if (lc < 1 || lc > Loads().Cases()) throw KorvelError("荷重ケースの番号が正しくありません");
        const std::size_t at = static_cast<std::size_t>(k - 1) * n;
        FormCase<false>(&D.Data()[at], lc, &r.Data()[at], nullptr, sums);
    }
}

// The constant is 64 · 2⁻⁶⁴ = 2⁻⁵⁸, so this is 2⁻⁵² / 2⁻⁵⁸ = 64. A floor from Form times this
// share is 2⁻⁵² of the summed force terms.
double EquilibriumResidual::ValueRoundingShare() { return static_cast<double>(0x1p-52L / kRoundingOfTerms); }

double EquilibriumResidual::StiffnessRatio() const
{
    korvel::StiffnessRange spread;
    // Only the members kept by the constructor count; springs and frame factors do not enter the
    // ratio.
    for (const Member& m : m_members) spread.TakeMember(m.axial, m.ii, m.ij, m.jj, m.invLl);
    return static_cast<double>(spread.Ratio());
}

// Starts the sum from the loads in long double, lets TakeForces subtract every force, and rounds
// to Double once at the end. Rounding any earlier would lose the small remainder that is wanted.
template <bool WithLow>
void EquilibriumResidual::FormCase(const double* d, int lc, double* out, double* low, Sums& sums) const
{
    const int n = Loads().Equations();
    std::vector<long double>& sum = sums.sum;
    std::vector<long double>& size = sums.size;
    sum.resize(static_cast<std::size_t>(n));
    // size must start from 0 because TakeForces adds to it, while sum needs no clearing as Widen
    // overwrites it.
    if (WithLow) size.assign(static_cast<std::size_t>(n), 0.0L);
    long double* const at = sum.data();
    {
        const double* f = &Loads().Data()[static_cast<std::size_t>(lc - 1) * n];
        Widen(f, at, n);
        TakeForces<WithLow>(d, at, WithLow ? size.data() : nullptr);
        Narrow(at, out, n);
        if (WithLow) {
            // Only the force terms count here, not the load: terms adding up to 1000 give about
            // 3.5e-15.
            for (int e = 0; e < n; ++e) low[e] = static_cast<double>(kRoundingOfTerms * size[static_cast<std::size_t>(e)]);
        }
    }
}

// Subtracts from at the forces that the displacements d call up. Each member's displacement
// differences are formed first and only then multiplied by its stiffness, so a large common
// movement of both ends cancels before it can bring in rounding. size is touched only when WithLow
// is true and may otherwise be null.
template <bool WithLow>
void EquilibriumResidual::TakeForces(const double* d, long double* at, long double* size) const
{
    // Subtracts the force f (times the frame factor) from equation e.
    const auto take = [&](int e, long double f) {
        at[e] -= f;
        // Magnitudes are added, so forces that cancel still count: 1e6 and -1e6 leave nothing in
        // the sum but 2e6 here.
        if (WithLow) size[e] += std::fabs(f);
    };
    {
        for (const Member& m : m_members) {
            const int bI = m.baseI;
            const int bJ = m.baseJ;
            if (!m.grid) {
                const DoubleDouble dU = TwoSum(d[bJ], -d[bI]);
                const DoubleDouble dV = TwoSum(d[bJ + 1], -d[bI + 1]);
                DoubleDouble along, across;  // the elongation and the transverse displacement of J from I
                if (m.aligned == 1) {
                    along = m.forward ? dU : -dU;
                    across = m.forward ? dV : -dV;
                } else if (m.aligned == 2) {
                    // For a member pointing up, c = 0 and s = 1, so the general formulas below
                    // reduce to along = dV and across = -dU.
                    along = m.forward ? dV : -dV;
                    across = m.forward ? -dU : dU;
                } else {
                    const Halves hU = Split(dU.hi);
                    const Halves hV = Split(dV.hi);
                    along = Times(m.c, m.cHalves, dU, hU) + Times(m.s, m.sHalves, dV, hV);
                    across = Times(m.c, m.cHalves, dV, hV) - Times(m.s, m.sHalves, dU, hU);
                }
                const long double N = m.axial * along.Long();
                long double MI = 0, MJ = 0, V = 0;
                // A member with axial stiffness only skips the rotations, and its moments and
                // shear stay 0.
                if (m.bends) {
                    // ψ is the rotation of the chord, and only end rotations measured from it bend
                    // the member. With across = 0.02 and L = 4, ψ is 0.005, and end rotations of
                    // 0.005 give no moment.
                    const DoubleDouble psi = Times(across, Split(across.hi), m.invL, m.invLHalves);
                    const long double aI = Less(d[bI + 2], psi);
                    const long double aJ = Less(d[bJ + 2], psi);
                    MI = m.ii * aI + m.ij * aJ;
                    MJ = m.ij * aI + m.jj * aJ;
                    V = (MI + MJ) * m.invLl;
                }
                const long double fx = m.alpha * (m.cl * N + m.sl * V);
                const long double fy = m.alpha * (m.sl * N - m.cl * V);
                take(bI, -fx);
                take(bI + 1, -fy);
                take(bI + 2, m.alpha * MI);
                take(bJ, fx);
                take(bJ + 1, fy);
                take(bJ + 2, m.alpha * MJ);
            } else {
                // On grids φ has the opposite sign to the slope of W, so ψ is added rather than
                // subtracted: a rise of 0.02 over L = 4 gives ψ = 0.005, and a rigid tilt has φ =
                // -0.005 at both ends, which leaves 0.
                const DoubleDouble dW = TwoSum(d[bJ], -d[bI]);
                const DoubleDouble psi = Times(dW, Split(dW.hi), m.invL, m.invLHalves);
                // The bending rotation φ = −s·θx + c·θy at each end.
                const auto phi = [&](int b) -> DoubleDouble {
                    if (m.aligned == 1) return {m.c.hi > 0.0 ? d[b + 2] : -d[b + 2], 0.0};
                    if (m.aligned == 2) return {m.s.hi > 0.0 ? -d[b + 1] : d[b + 1], 0.0};
                    return Times(m.c, m.cHalves, d[b + 2], Split(d[b + 2])) -
                           Times(m.s, m.sHalves, d[b + 1], Split(d[b + 1]));
                };
                const long double aI = (phi(bI) + psi).Long();
                const long double aJ = (phi(bJ) + psi).Long();
                const long double MI = m.ii * aI + m.ij * aJ;
                const long double MJ = m.ij * aI + m.jj * aJ;
                const long double S = m.alpha * (MI + MJ) * m.invLl;
                take(bI, -S);
                // The moments go back to θx and θy with the same factors -s and c that made φ from
                // them; changing one without the other would make the stiffness unsymmetric.
                take(bI + 1, -m.sl * m.alpha * MI);
                take(bI + 2, m.cl * m.alpha * MI);
                take(bJ, S);
                take(bJ + 1, -m.sl * m.alpha * MJ);
                take(bJ + 2, m.cl * m.alpha * MJ);
            }
        }
        for (const Spring& s : m_springs) {
            for (int k = 0; k < 3; ++k) {
                if (s.k[k] != 0) take(s.base + k, s.k[k] * d[s.base + k]);
            }
        }
    }
}

// Gives the stiffness times the sum of the parts, without the loads. Each part goes through
// TakeForces separately, so a small correction is not rounded away by adding it to a large vector
// first. out must have room for every equation.
void EquilibriumResidual::Product(std::span<const double* const> parts, long double* out) const
{
    const int n = Loads().Equations();
    std::fill(out, out + n, 0.0L);
    for (const double* d : parts) TakeForces<false>(d, out, nullptr);
    // TakeForces subtracts, so starting from 0 leaves the product with its sign turned.
    for (int e = 0; e < n; ++e) out[e] = -out[e];
}

}  // namespace korvel::analysis
