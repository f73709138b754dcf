// The residual of the exact model at a solution, in double-double: the
// solution as two long doubles per unknown, the node displacements it makes,
// and the forces of the model's pieces at them against the loads, with what
// rounding may leave of each. Internal to the solver program's plane
// solution.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/double_double.h"
#include "platform/krylov_solve.h"
#include "platform/stiffness_range.h"
#include "solver/plane_model.h"

namespace korvel::solver::plane {

// A solution of the exact model held as the unevaluated sum hi + lo of two
// long doubles per unknown: a stiff part that moves as a rigid body keeps
// its motion to far more digits than a long double holds, so that what the
// last digits of its displacements would make it carry does not hide the
// soft part's equilibrium.
using Twofold = TwofoldValues;

// q + step.
inline Twofold Plus(const Twofold& q, const std::vector<Exact>& step)
{
    Twofold sum{q.hi, q.lo};
    for (std::size_t k = 0; k < sum.hi.size(); ++k) {
        const Exact s = sum.hi[k] + step[k];
        const Exact back = s - sum.hi[k];
        sum.lo[k] += (sum.hi[k] - (s - back)) + (step[k] - back);
        sum.hi[k] = s;
    }
    return sum;
}

inline bool Finite(const Vec3T<Exact>& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

inline DoubleDouble TwinOf(Exact x)
{
    const double hi = static_cast<double>(x);
    return {hi, static_cast<double>(x - hi)};
}

// The node displacements u = u0 + N q, in double-double.
using NodeTwins = std::vector<std::array<DoubleDouble, 3>>;

// a + b; a sum with 0 is the other term as it is (no arithmetic spent).
inline DoubleDouble Sum(const DoubleDouble& a, const DoubleDouble& b)
{
    if (b.hi == 0 && b.lo == 0) return a;
    if (a.hi == 0 && a.lo == 0) return b;
    return a + b;
}

// A node's unknowns in the exact model as ColumnsOf makes them, read from
// the model where they are asked for rather than kept: its free directions
// (the model's own) and the X of its class of linked nodes.
class ExactNodeColumns {
public:
    ExactNodeColumns(const DirectionsT<Exact>& free, int first, int classUnknown)
        : m_free(&free), m_first(first), m_class(classUnknown)
    {
    }
    std::size_t size() const { return m_free->size() + (m_class >= 0 ? 1 : 0); }
    Column<Exact> operator[](std::size_t k) const
    {
        if (k < m_free->size()) return {(*m_free)[k], m_first + static_cast<int>(k)};
        return {{1, 0, 0}, m_class};
    }

    class Iterator {
    public:
        Iterator(const ExactNodeColumns& columns, std::size_t k) : m_columns(&columns), m_k(k) {}
        Column<Exact> operator*() const { return (*m_columns)[m_k]; }
        Iterator& operator++()
        {
            ++m_k;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_k != other.m_k; }

    private:
        const ExactNodeColumns* m_columns;
        std::size_t m_k;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

private:
    const DirectionsT<Exact>* m_free;
    int m_first;
    int m_class;  // -1: none
};

// Every node's unknowns in the exact model, found once, and the axis each is
// (-1 where it is none).
struct ExactColumns {
    // The unknowns of node n: of[n].
    class ByNode {
    public:
        ByNode(const PlaneModel<Exact>& m, const Numbering& num)
        {
            const std::size_t nodeCount = num.firstUnknown.size();
            m_nodes.reserve(nodeCount);
            for (std::size_t n = 0; n < nodeCount; ++n) {
                const int node = static_cast<int>(n);
                const int k = m.classOf[n];
                m_nodes.emplace_back(m.SupportAt(node).free, num.firstUnknown[n], k >= 0 ? num.classUnknown[k] : -1);
            }
        }
        std::size_t size() const { return m_nodes.size(); }
        const ExactNodeColumns& operator[](std::size_t n) const { return m_nodes[n]; }

    private:
        std::vector<ExactNodeColumns> m_nodes;
    };

    ByNode of;
    std::vector<std::array<int, 4>> axis;

    ExactColumns(const PlaneModel<Exact>& m, const Numbering& num) : of(m, num), axis(num.firstUnknown.size())
    {
        for (std::size_t n = 0; n < of.size(); ++n) {
            for (std::size_t k = 0; k < of[n].size(); ++k) axis[n][k] = AxisOf(of[n][k].v);
        }
    }
};

// With `prescribed` false, the prescribed part u0 is left out (N q alone).
inline NodeTwins TwinDisplacements(const PlaneModel<Exact>& m, const ExactColumns& columns, const Twofold& q,
                                   bool prescribed = true)
{
    const std::size_t nodeCount = columns.of.size();
    NodeTwins u(nodeCount);
    for (std::size_t n = 0; n < nodeCount; ++n) {
        const Vec3T<Exact>& u0 = m.SupportAt(static_cast<int>(n)).u0;
        if (prescribed)
            for (int i = 0; i < 3; ++i) u[n][i] = TwinOf(u0[i]);
        for (std::size_t k = 0; k < columns.of[n].size(); ++k) {
            const Column<Exact>& c = columns.of[n][k];
            const int axis = columns.axis[n][k];
            if (axis >= 0) {
                u[n][axis] = Sum(Sum(u[n][axis], TwinOf(q.hi[c.unknown])), TwinOf(q.lo[c.unknown]));
                continue;
            }
            // Along an inclined direction the products are kept whole: rounded,
            // they would move the node off its roller by 2⁻⁶⁴ of its
            // displacement, a settlement that the stiff members there turn
            // into forces no correction can take away.
            for (int i = 0; i < 3; ++i) {
                if (c.v[i] == 0) continue;
                const Exact whole = c.v[i] * q.hi[c.unknown];
                const Exact rest = std::fmal(c.v[i], q.hi[c.unknown], -whole) + c.v[i] * q.lo[c.unknown];
                u[n][i] = Sum(Sum(u[n][i], TwinOf(whole)), TwinOf(rest));
            }
        }
    }
    return u;
}

// The node displacements of a step alone (N step).
inline std::vector<Vec3T<Exact>> Moved(const ExactColumns& columns, const std::vector<Exact>& step)
{
    const std::size_t nodeCount = columns.of.size();
    std::vector<Vec3T<Exact>> u(nodeCount);
    for (std::size_t n = 0; n < nodeCount; ++n) {
        const ExactNodeColumns& of = columns.of[n];
        for (std::size_t k = 0; k < of.size(); ++k) {
            const Column<Exact> c = of[k];
            const Exact s = step[c.unknown];
            // Along an axis the product with the 1 is the step itself and
            // those with the 0s are ±0, which leave a sum (never −0, as it
            // starts from +0) as it is: only the axis takes the step, while
            // the step is finite.
            const int axis = columns.axis[n][k];
            if (axis >= 0 && std::isfinite(s)) {
                u[n][axis] += s;
                continue;
            }
            for (int i = 0; i < 3; ++i) u[n][i] += c.v[i] * s;
        }
    }
    return u;
}

Vec3T<Exact> Rounded(const std::array<DoubleDouble, 3>& u) { return {u[0].Long(), u[1].Long(), u[2].Long()}; }

inline std::vector<Vec3T<Exact>> Rounded(const NodeTwins& u)
{
    std::vector<Vec3T<Exact>> v(u.size());
    for (std::size_t n = 0; n < u.size(); ++n)
        for (int i = 0; i < 3; ++i) v[n][i] = u[n][i].Long();
    return v;
}

// The residual of the equilibrium of every unknown at displacements u, from
// the exact model's own values: the loads and springs of each node and the
// end forces of each beam, less its fixed-end forces. A beam's end forces
// come from its deformations (the elongation and the end rotations less the
// chord rotation), worked out from the displacements of its ends in
// double-double with its direction from its ends' coordinates, times its
// stiffness against them (the terms of its local stiffness that act on the
// end rotations, and EA/L): a rigid motion of a beam, however stiff, gives it
// no force, and what a stiff beam's terms round away in its turns does not
// swamp the soft ones around it. (A beam with a released shear component,
// which no deformation describes, takes k·d in long double.)
//
// Where two pieces of one straight member meet and nothing else does (the
// node the deck adds at a member's mid-point: the piece ending there and the
// one starting there have the same direction, to the bit), their end forces
// are summed in the member's own axes before they are turned into the plane,
// so that the member's axial force, which passes through, leaves no rounding
// across it: across a member of small I nothing else holds such a node.
class ExactResidual {
public:
    ExactResidual(const ExactDeck& deck, const PlaneModel<Exact>& m, const Numbering& num, const ExactColumns& columns)
        : m_deck(deck), m_model(m), m_num(num), m_columns(columns)
    {
        const std::size_t nodeCount = deck.nodes.size();
        std::vector<int> ending(nodeCount, -1), starting(nodeCount, -1), count(nodeCount, 0);
        m_pieces.reserve(deck.beams.size());
        for (std::size_t e = 0; e < deck.beams.size(); ++e) {
            if (m.isLink[e]) continue;
            const Beam& beam = deck.beams[e];
            const BeamWork<Exact> w = PrepareBeam(deck, beam, static_cast<int>(e) + 1);
            Piece p;
            p.beam = static_cast<int>(e);
            p.nodeI = w.nodeI;
            p.nodeJ = w.nodeJ;
            p.cl = w.c;
            p.sl = w.s;
            if (beam.fixedEndSet != 0) {
                p.condensed = static_cast<int>(m_condensed.size());
                m_condensed.push_back(Released(beam) ? w.fixedEnd : LocalFixedEnd(deck, beam, p.beam + 1));
            }
            const bool shearReleased = beam.released[2] || beam.released[8];
            if (shearReleased) {
                p.whole = static_cast<int>(m_whole.size());
                m_whole.push_back(w.k);
            } else {
                const DeckNodeT<Exact>& a = deck.nodes[beam.nodeI - 1];
                const DeckNodeT<Exact>& b = deck.nodes[beam.nodeJ - 1];
                const DoubleDouble dx = TwinOf(b.x) - TwinOf(a.x);
                const DoubleDouble dz = TwinOf(b.z) - TwinOf(a.z);
                const DoubleDouble L = Sqrt(dx * dx + dz * dz);
                p.c = dx / L;
                p.s = dz / L;
                p.invL = DoubleDouble{1.0, 0.0} / L;
                p.invLl = p.invL.Long();
                p.axial = w.k[3][3];
                p.ii = w.k[2][2];
                p.ij = w.k[2][5];
                p.jj = w.k[5][5];
            }
            m_pieces.push_back(p);
            ++count[p.nodeI];
            ++count[p.nodeJ];
            starting[p.nodeI] = static_cast<int>(m_pieces.size()) - 1;
            ending[p.nodeJ] = static_cast<int>(m_pieces.size()) - 1;
        }
        m_lineOf.assign(nodeCount, -1);
        for (std::size_t n = 0; n < nodeCount; ++n) {
            if (count[n] != 2 || ending[n] < 0 || starting[n] < 0) continue;
            const Piece& first = m_pieces[ending[n]];
            const Piece& second = m_pieces[starting[n]];
            if (first.cl != second.cl || first.sl != second.sl) continue;
            m_lineOf[n] = static_cast<int>(m_lines.size());
            m_lines.emplace_back(first.cl, first.sl);
        }
    }

    // The fixed-end forces of the pieces made those of the load case the
    // deck holds now.
    void SetFixedEnds()
    {
        for (const Piece& p : m_pieces) {
            if (p.condensed < 0) continue;
            const Beam& beam = m_deck.beams[static_cast<std::size_t>(p.beam)];
            m_condensed[static_cast<std::size_t>(p.condensed)] = LocalFixedEnd(m_deck, beam, p.beam + 1);
        }
    }

    // r for every unknown; with `floor`, also what rounding may have left
    // in it (the sizes of the terms it sums, each the result of a few long
    // double roundings): a residual within it is as small as it can be
    // worked out. Without `loaded`, the loads, the springs' forces at zero
    // displacement and the fixed-end forces are left out: what is left is
    // −K·u, the stiffness alone.
    std::vector<Exact> Form(const NodeTwins& twins, std::vector<Exact>* floor = nullptr, bool loaded = true) const
    {
        const int nodeCount = static_cast<int>(m_deck.nodes.size());
        std::vector<Vec3T<Exact>> force(static_cast<std::size_t>(nodeCount)), size;
        if (floor != nullptr) size.resize(static_cast<std::size_t>(nodeCount));
        for (int n = 0; n < nodeCount; ++n) {
            const NodeSpringsT<Exact>& springK = m_model.SpringsAt(n);
            const Vec3T<Exact> load = loaded ? LoadAt(m_deck, n) : Vec3T<Exact>{};
            const Vec3T<Exact> u = Rounded(twins[static_cast<std::size_t>(n)]);
            // Without springs each product is ±0, which changes neither a
            // sum that is not 0 nor the +0 that load + F gives for 0: they are
            // left out while u is finite.
            const bool sprung = m_model.springsOf[static_cast<std::size_t>(n)] >= 0 || !Finite(u);
            for (int i = 0; i < 3; ++i) {
                force[n][i] = load[i] + (loaded ? springK.F[i] : Exact(0));
                if (!sprung) {
                    if (floor != nullptr) size[n][i] = std::fabs(load[i]) + std::fabs(springK.F[i]);
                    continue;
                }
                for (int j = 0; j < 3; ++j) force[n][i] -= springK.K[i][j] * u[j];
                if (floor == nullptr) continue;
                size[n][i] = std::fabs(load[i]) + std::fabs(springK.F[i]);
                for (int j = 0; j < 3; ++j) size[n][i] += std::fabs(springK.K[i][j] * u[j]);
            }
        }
        // Per line node: its pieces' end forces in their axes (and their sizes).
        std::vector<Vec3T<Exact>> local(m_lines.size()), localSize(floor != nullptr ? m_lines.size() : 0);
        for (const Piece& p : m_pieces) {
            Vector6T<Exact> f, fSize;
            EndForces(p, twins, f, floor != nullptr ? &fSize : nullptr, loaded);
            for (int end = 0; end < 2; ++end) {
                const int n = end == 0 ? p.nodeI : p.nodeJ;
                const int line = m_lineOf[n];
                const Exact* fe = &f[3 * end];
                if (line >= 0) {
                    for (int i = 0; i < 3; ++i) local[line][i] += fe[i];
                    if (floor != nullptr)
                        for (int i = 0; i < 3; ++i) localSize[line][i] += fSize[3 * end + i];
                    continue;
                }
                force[n][0] -= p.cl * fe[0] - p.sl * fe[1];
                force[n][1] -= p.sl * fe[0] + p.cl * fe[1];
                force[n][2] -= fe[2];
                if (floor != nullptr) AddTurned(fSize.data() + 3 * end, p.cl, p.sl, size[n]);
            }
        }
        for (int n = 0; n < nodeCount; ++n) {
            const int line = m_lineOf[n];
            if (line < 0) continue;
            const auto [c, s] = m_lines[line];
            const Vec3T<Exact>& f = local[line];
            force[n][0] -= c * f[0] - s * f[1];
            force[n][1] -= s * f[0] + c * f[1];
            force[n][2] -= f[2];
            if (floor != nullptr) AddTurned(localSize[line].data(), c, s, size[n]);
        }
        std::vector<Exact> r(static_cast<std::size_t>(m_num.unknowns), Exact(0));
        if (floor != nullptr) floor->assign(r.size(), Exact(0));
        for (int n = 0; n < nodeCount; ++n) {
            const ExactNodeColumns& columns = m_columns.of[static_cast<std::size_t>(n)];
            const bool finite = Finite(force[n]);
            for (std::size_t k = 0; k < columns.size(); ++k) {
                const Column<Exact> c = columns[k];
                // Along an axis the products with the direction's zeros are
                // ±0 and the one with its 1 is the force itself: the dot
                // product is that force or ±0, and r (never −0) takes either
                // as it takes the force.
                const int axis = m_columns.axis[static_cast<std::size_t>(n)][k];
                r[c.unknown] += axis >= 0 && finite ? force[n][axis] : Dot(c.v, force[n]);
                if (floor == nullptr) continue;
                for (int i = 0; i < 3; ++i) (*floor)[c.unknown] += std::fabs(c.v[i]) * size[n][i];
            }
        }
        if (floor != nullptr) {
            // Each term passes through at most this many roundings.
            constexpr Exact Roundings = 16;
            for (Exact& x : *floor) x *= Roundings * 0x1p-64L;
        }
        return r;
    }

    // The largest over the smallest stiffness of the pieces, of each kind
    // (the translation terms, axial and in bending, and the turning terms),
    // the larger of the two; 1 where there is none. (A piece with a released
    // shear component counts by its axial term.)
    Exact StiffnessRatio() const
    {
        StiffnessRange spread;
        for (const Piece& p : m_pieces) {
            if (p.whole >= 0) {
                spread.Take(StiffnessRange::Translation, m_whole[static_cast<std::size_t>(p.whole)][0][0]);
            } else {
                spread.TakeMember(p.axial, p.ii, p.ij, p.jj, p.invLl);
            }
        }
        return spread.Ratio();
    }

    // Whether the residual at displacements u is within what rounding may
    // leave of it at every unknown.
    bool WithinFloor(const NodeTwins& twins) const
    {
        std::vector<Exact> floor;
        const std::vector<Exact> r = Form(twins, &floor);
        for (std::size_t k = 0; k < r.size(); ++k) {
            if (!(std::fabs(r[k]) <= floor[k])) return false;
        }
        return true;
    }

    // What the residual may be off by for rounding in the deformations'
    // own arithmetic, per unknown. The node displacements' double-double
    // values are shared by every piece at the node: what their rounding
    // changes is the displacements themselves, by about 2⁻¹⁰⁴ of them, and
    // not the equilibrium. A piece's differences, products with its
    // direction and 1/L and its chord rotation round at about 2⁻¹⁰⁴ of what
    // they work on: of the differences of its ends' displacements, not of
    // the displacements, which in a structure that nearly turns as a whole
    // are many times larger. (A piece with a released shear component
    // works from the ends' displacements themselves.)
    std::vector<Exact> DeformationRoundingFloor(const NodeTwins& twins) const
    {
        // Each term passes through at most this many roundings.
        constexpr Exact Roundings = 8;
        std::vector<Vec3T<Exact>> size(twins.size());
        for (const Piece& p : m_pieces) {
            Vector6T<Exact> f{};
            if (p.whole >= 0) {
                f = WholeRounding(p, twins);
            } else {
                const Differences d = DifferencesOf(p, twins);
                const Exact N = std::fabs(p.axial) * d.along;
                const Exact MI = (std::fabs(p.ii) + std::fabs(p.ij)) * d.turned;
                const Exact MJ = (std::fabs(p.ij) + std::fabs(p.jj)) * d.turned;
                const Exact V = (MI + MJ) * std::fabs(p.invLl);
                f = {N, V, MI, N, V, MJ};
            }
            AddTurned(f.data(), p.cl, p.sl, size[p.nodeI]);
            AddTurned(f.data() + 3, p.cl, p.sl, size[p.nodeJ]);
        }
        std::vector<Exact> floor(static_cast<std::size_t>(m_num.unknowns), Exact(0));
        for (std::size_t n = 0; n < size.size(); ++n) {
            for (const Column<Exact>& c : m_columns.of[n])
                for (int i = 0; i < 3; ++i) floor[c.unknown] += Roundings * std::fabs(c.v[i]) * size[n][i];
        }
        return floor;
    }

    // The same roundings as loads, per unknown, at their worst, for what
    // they are: errors in a piece's axial force and end moments (its
    // differences, products with its direction and 1/L and chord rotation at
    // 2⁻¹⁰⁴ of what they work on; its elongation, end rotations and their
    // products with its stiffness at 2⁻⁶⁴ of themselves), which the piece
    // passes to its ends as forces in equilibrium: a piece far stiffer than
    // the rest takes its own up itself, and they move the structure only as
    // far as its members deform. Each is given the sign of the piece's
    // deformation (`aligned`: it then pushes the structure the way it moves)
    // or all one sign. A piece with a released shear component keeps its
    // sizes per unknown, with the sign of q where `aligned`.
    std::vector<Exact> DeformationRoundingLoads(const NodeTwins& twins, const std::vector<Exact>& q, bool aligned) const
    {
        constexpr Exact Kept = 0x1p-64L;
        // Each term passes through at most this many roundings.
        constexpr Exact Roundings = 8;
        std::vector<Vec3T<Exact>> size(twins.size()), force(twins.size());
        const auto sign = [aligned](Exact x, Exact size) { return aligned && x < 0 ? -size : size; };
        for (const Piece& p : m_pieces) {
            if (p.whole >= 0) {
                const Vector6T<Exact> f = WholeRounding(p, twins);
                AddTurned(f.data(), p.cl, p.sl, size[p.nodeI]);
                AddTurned(f.data() + 3, p.cl, p.sl, size[p.nodeJ]);
                continue;
            }
            const Differences d = DifferencesOf(p, twins);
            const Exact elongation = d.dx * p.cl + d.dz * p.sl;
            const Exact chord = (d.dz * p.cl - d.dx * p.sl) * p.invLl;
            const Exact eI = twins[p.nodeI][2].Long() - chord, eJ = twins[p.nodeJ][2].Long() - chord;
            const Exact N = Roundings * (std::fabs(p.axial) * d.along + 2 * Kept * std::fabs(p.axial * elongation));
            const Exact MI = Roundings * ((std::fabs(p.ii) + std::fabs(p.ij)) * d.turned +
                                          2 * Kept * (std::fabs(p.ii * eI) + std::fabs(p.ij * eJ)));
            const Exact MJ = Roundings * ((std::fabs(p.ij) + std::fabs(p.jj)) * d.turned +
                                          2 * Kept * (std::fabs(p.ij * eI) + std::fabs(p.jj * eJ)));
            const Exact n = sign(elongation, N), mI = sign(eI, MI), mJ = sign(eJ, MJ);
            const Exact v = (mI + mJ) * p.invLl;
            const Exact local[6] = {-n, v, mI, n, -v, mJ};
            for (int end = 0; end < 2; ++end) {
                const Exact* fe = local + 3 * end;
                Vec3T<Exact>& to = force[end == 0 ? p.nodeI : p.nodeJ];
                to[0] += p.cl * fe[0] - p.sl * fe[1];
                to[1] += p.sl * fe[0] + p.cl * fe[1];
                to[2] += fe[2];
            }
        }
        std::vector<Exact> loads(static_cast<std::size_t>(m_num.unknowns), Exact(0));
        std::vector<Exact> sizes(loads.size(), Exact(0));
        for (std::size_t n = 0; n < size.size(); ++n) {
            for (const Column<Exact>& c : m_columns.of[n]) {
                loads[c.unknown] += Dot(c.v, force[n]);
                for (int i = 0; i < 3; ++i) sizes[c.unknown] += Roundings * std::fabs(c.v[i]) * size[n][i];
            }
        }
        for (std::size_t k = 0; k < loads.size(); ++k) loads[k] += sign(q[k], sizes[k]);
        return loads;
    }

private:
    struct Piece {
        int beam = 0;  // in the deck, from 0
        int nodeI = 0, nodeJ = 0;
        int whole = -1;      // with a released shear component: its k in m_whole
        int condensed = -1;  // with a fixed-end set: its local (condensed) fixed-end forces in m_condensed
        Exact cl = 0, sl = 0;              // the direction, as the beam's terms have it
        DoubleDouble c, s, invL;           // the direction and 1/L, from the ends' coordinates
        Exact invLl = 0;
        Exact axial = 0, ii = 0, ij = 0, jj = 0;  // against the elongation and the end rotations
    };

    static bool Released(const Beam& beam)
    {
        for (const bool r : beam.released)
            if (r) return true;
        return false;
    }

    // A piece's local (condensed) fixed-end forces in the load case in hand.
    Vector6T<Exact> FixedEndOf(const Piece& p) const
    {
        if (p.condensed >= 0) return m_condensed[static_cast<std::size_t>(p.condensed)];
        return {};  // no fixed-end set
    }

    // The local end forces on the piece (and, with fSize, the sizes of the
    // terms each sums).
    void EndForces(const Piece& p, const NodeTwins& twins, Vector6T<Exact>& f, Vector6T<Exact>* fSize,
                   bool loaded) const
    {
        const Vector6T<Exact> fixedEnd = loaded ? FixedEndOf(p) : Vector6T<Exact>{};
        const std::array<DoubleDouble, 3>& ta = twins[p.nodeI];
        const std::array<DoubleDouble, 3>& tb = twins[p.nodeJ];
        if (p.whole >= 0) {
            const Vec3T<Exact> a = Rounded(ta), b = Rounded(tb);
            const Matrix6T<Exact>& k = m_whole[p.whole];
            const Vector6T<Exact> d = ToLocal(Vector6T<Exact>{a[0], a[1], a[2], b[0], b[1], b[2]}, p.cl, p.sl);
            f = fixedEnd;
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j) f[i] += k[i][j] * d[j];
            if (fSize != nullptr) {
                for (int i = 0; i < 6; ++i) {
                    (*fSize)[i] = std::fabs(fixedEnd[i]);
                    for (int j = 0; j < 6; ++j) (*fSize)[i] += std::fabs(k[i][j] * d[j]);
                }
            }
            return;
        }
        const DoubleDouble dx = tb[0] - ta[0];
        const DoubleDouble dz = tb[1] - ta[1];
        const Halves cHalves = Split(p.c.hi), sHalves = Split(p.s.hi), invLHalves = Split(p.invL.hi);
        const DoubleDouble elongation = Times(dx, Split(dx.hi), p.c, cHalves) + Times(dz, Split(dz.hi), p.s, sHalves);
        const DoubleDouble across = Times(dz, Split(dz.hi), p.c, cHalves) - Times(dx, Split(dx.hi), p.s, sHalves);
        const DoubleDouble chord = Times(across, Split(across.hi), p.invL, invLHalves);
        const Exact eI = (ta[2] - chord).Long();
        const Exact eJ = (tb[2] - chord).Long();
        const Exact N = p.axial * elongation.Long();
        const Exact MI = p.ii * eI + p.ij * eJ;
        const Exact MJ = p.ij * eI + p.jj * eJ;
        const Exact V = (MI + MJ) * p.invLl;
        f = {fixedEnd[0] - N, fixedEnd[1] + V, fixedEnd[2] + MI,
             fixedEnd[3] + N, fixedEnd[4] - V, fixedEnd[5] + MJ};
        if (fSize != nullptr) {
            const Exact sizeI = std::fabs(p.ii * eI) + std::fabs(p.ij * eJ);
            const Exact sizeJ = std::fabs(p.ij * eI) + std::fabs(p.jj * eJ);
            const Exact sizeV = (sizeI + sizeJ) * std::fabs(p.invLl);
            *fSize = {std::fabs(fixedEnd[0]) + std::fabs(N), std::fabs(fixedEnd[1]) + sizeV,
                      std::fabs(fixedEnd[2]) + sizeI, std::fabs(fixedEnd[3]) + std::fabs(N),
                      std::fabs(fixedEnd[4]) + sizeV, std::fabs(fixedEnd[5]) + sizeJ};
        }
    }

    // What rounding leaves in a piece's elongation (`along`) and chord
    // rotation (`turned`): 2⁻¹⁰⁴ of what they are worked from, the
    // differences dx, dz of its ends' displacements.
    struct Differences {
        Exact dx = 0, dz = 0, along = 0, turned = 0;
    };
    Differences DifferencesOf(const Piece& p, const NodeTwins& twins) const
    {
        constexpr Exact Held = 0x1p-104L;
        const std::array<DoubleDouble, 3>& ta = twins[p.nodeI];
        const std::array<DoubleDouble, 3>& tb = twins[p.nodeJ];
        Differences d;
        d.dx = (tb[0] - ta[0]).Long();
        d.dz = (tb[1] - ta[1]).Long();
        const Exact dx = std::fabs(d.dx), dz = std::fabs(d.dz);
        const Exact c = std::fabs(p.cl), s = std::fabs(p.sl), invL = std::fabs(p.invLl);
        d.along = Held * (dx * c + dz * s);
        // The chord rotation rounds in its product with 1/L and in the
        // difference across the piece that it is worked from.
        d.turned = 2 * Held * (dz * c + dx * s) * invL;
        return d;
    }
    // The sizes of what rounding of its ends' displacements leaves in the end
    // forces of a piece with a released shear component, which works from
    // the displacements themselves.
    Vector6T<Exact> WholeRounding(const Piece& p, const NodeTwins& twins) const
    {
        constexpr Exact Held = 0x1p-104L;
        const Vec3T<Exact> a = Rounded(twins[p.nodeI]), b = Rounded(twins[p.nodeJ]);
        const Exact moved = Held * (std::fabs(a[0]) + std::fabs(a[1]) + std::fabs(b[0]) + std::fabs(b[1]));
        const Exact held[6] = {moved, moved, Held * std::fabs(a[2]), moved, moved, Held * std::fabs(b[2])};
        const Matrix6T<Exact>& k = m_whole[p.whole];
        Vector6T<Exact> f{};
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) f[i] += std::fabs(k[i][j]) * held[j];
        return f;
    }
    // Sizes of local forces turned into the plane, added to a node's.
    static void AddTurned(const Exact* f, Exact c, Exact s, Vec3T<Exact>& size)
    {
        c = std::fabs(c);
        s = std::fabs(s);
        size[0] += c * f[0] + s * f[1];
        size[1] += s * f[0] + c * f[1];
        size[2] += f[2];
    }

    const ExactDeck& m_deck;
    const PlaneModel<Exact>& m_model;
    const Numbering& m_num;
    const ExactColumns& m_columns;
    std::vector<Piece> m_pieces;
    std::vector<Matrix6T<Exact>> m_whole;
    std::vector<Vector6T<Exact>> m_condensed;
    std::vector<int> m_lineOf;                    // per node: its line, -1 for none
    std::vector<std::pair<Exact, Exact>> m_lines;  // per line: the pieces' c and s
};

}  // namespace korvel::solver::plane
