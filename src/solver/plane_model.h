// The plane model of a deck, the stiffness and its factors: the supports
// and the bases of their free directions, the beams, the numbering of the
// unknowns, the assembled equations and their solution, each in the
// arithmetic of the deck's values (double, or long double for the exact
// ones). Internal to the solver program's plane solution.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/node_order.h"
#include "platform/numtext.h"
#include "solver/beam_element.h"
#include "solver/deck_reader.h"
#include "solver/plane_solution.h"
#include "solver/skyline.h"

namespace korvel::solver::plane {

using Exact = long double;

template <typename T>
using Vec3T = std::array<T, 3>;  // X, Z, θ of one node
template <typename T>
using Mat3T = std::array<Vec3T<T>, 3>;
using Vec3 = Vec3T<double>;

inline std::string Text(long long n) { return numtext::ShortForm(static_cast<double>(n)); }

template <typename T>
T Dot(const Vec3T<T>& a, const Vec3T<T>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
template <typename T>
T Norm(const Vec3T<T>& a)
{
    return std::sqrt(Dot(a, a));
}

// A rigid constraint p·u = value on one node; owner is the boundary element
// (from 0), -1 for the node card's own restraint, -2 for the X of a node
// tied to its class of linked nodes, -3 for a direction in which nothing
// stiffens the node.
template <typename T>
struct ConstraintT {
    Vec3T<T> p{};
    T value = 0;
    int owner = -1;
    bool rotation = false;
};

// A few directions of one node (at most three in its X, Z, θ).
template <typename T>
struct DirectionsT {
    std::array<Vec3T<T>, 3> v{};
    std::size_t count = 0;
    std::size_t size() const { return count; }
    const Vec3T<T>& operator[](std::size_t k) const { return v[k]; }
    void push_back(const Vec3T<T>& d)
    {
        if (count == v.size()) throw std::logic_error("plane solution: more than three directions at a node");
        v[count++] = d;
    }
    const Vec3T<T>* begin() const { return v.data(); }
    const Vec3T<T>* end() const { return v.data() + count; }
};

// A node with rigid supports (or tied by links), and what they leave free:
// u = u0 + N·q. A node without one has u0 = 0 and N = I.
template <typename T>
struct NodeSupportT {
    std::vector<ConstraintT<T>> rigid;
    Vec3T<T> u0{};
    DirectionsT<T> free;  // orthonormal columns of N
};

// Springs on a node.
template <typename T>
struct NodeSpringsT {
    Mat3T<T> K{};
    Vec3T<T> F{};  // spring forces at zero displacement (k·d·p)
};

// The choices that the basis of a node's supports makes on the way (which
// constraints are independent of those before them, which axes complete
// the free directions). They are made once, on the deck's values, and the
// exact model follows them, so that both number the same unknowns.
struct BasisChoice {
    std::vector<bool> independent;
    std::array<bool, 3> axis{};
};

// The orthonormal basis of the constrained directions of a node's rigid
// supports and the prescribed displacement along each.
template <typename T>
struct RowBasisT {
    DirectionsT<T> rows;
    std::array<T, 3> values{};
};

// `choice` holds the choices to follow when `decide` is false; else they are
// made here (contradicting prescribed displacements raise KorvelError).
template <typename T>
RowBasisT<T> BuildRows(const std::vector<ConstraintT<T>>& rigid, int deckNode, BasisChoice& choice, bool decide)
{
    RowBasisT<T> b;
    if (decide) choice.independent.assign(rigid.size(), false);
    for (std::size_t j = 0; j < rigid.size(); ++j) {
        const ConstraintT<T>& c = rigid[j];
        const T size = Norm(c.p);
        Vec3T<T> v = c.p;
        T value = c.value;
        for (std::size_t k = 0; k < b.rows.size(); ++k) {
            const T dot = Dot(c.p, b.rows[k]);
            for (int i = 0; i < 3; ++i) v[i] -= dot * b.rows[k][i];
            value -= dot * b.values[k];
        }
        const T rest = Norm(v);
        if (decide) {
            if (rest <= T(1e-9) * size) {
                if (std::fabs(value) > T(1e-9) * (std::fabs(c.value) + T(1e-12))) {
                    throw KorvelError("節点 " + Text(deckNode) + " の支点の強制変位が互いに矛盾しています");
                }
                continue;
            }
            choice.independent[j] = true;
        } else if (j >= choice.independent.size() || !choice.independent[j]) {
            continue;
        }
        for (int i = 0; i < 3; ++i) v[i] /= rest;
        b.rows.push_back(v);
        b.values[b.rows.size() - 1] = value / rest;
    }
    return b;
}

template <typename T>
void BuildBasis(NodeSupportT<T>& b, int deckNode, BasisChoice& choice, bool decide)
{
    const RowBasisT<T> rows = BuildRows(b.rigid, deckNode, choice, decide);
    for (std::size_t k = 0; k < rows.rows.size(); ++k) {
        for (int i = 0; i < 3; ++i) b.u0[i] += rows.values[k] * rows.rows[k][i];
    }
    DirectionsT<T> all = rows.rows;
    for (int axis = 0; axis < 3 && all.size() < 3; ++axis) {
        Vec3T<T> v{};
        v[axis] = 1;
        for (const Vec3T<T>& q : all) {
            const T dot = Dot(v, q);
            for (int i = 0; i < 3; ++i) v[i] -= dot * q[i];
        }
        const T size = Norm(v);
        if (decide) {
            choice.axis[axis] = size > T(1e-6);
        }
        if (!choice.axis[axis]) continue;
        for (int i = 0; i < 3; ++i) v[i] /= size;
        all.push_back(v);
        b.free.push_back(v);
    }
}

inline std::string DirectionOf(const Vec3& v)
{
    int k = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::fabs(v[i]) > std::fabs(v[k])) k = i;
    }
    return k == 0 ? "X" : (k == 1 ? "Z" : "RY");
}

// The in-plane part of a boundary element: the translation along its
// direction and the rotation about it, in X, Z, θ (θ = -RY).
template <typename T>
Vec3T<T> TranslationRow(const std::array<T, 3>& n)
{
    return {n[0], n[2], T(0)};
}
template <typename T>
Vec3T<T> RotationRow(const std::array<T, 3>& n)
{
    return {T(0), T(0), -n[1]};
}

// Solves Σ λ_j p_j = R for the least λ (R within the constrained directions).
template <typename T>
std::vector<T> SplitReaction(const NodeSupportT<T>& b, const DirectionsT<T>& rowBasis, const Vec3T<T>& R)
{
    const std::size_t m = b.rigid.size();
    const std::size_t r = rowBasis.size();
    std::vector<T> lambda(m, T(0));
    if (r == 0) return lambda;
    // (Qᵀ PᵀP Q) z = Qᵀ R, then λ = P Q z.
    std::array<std::array<T, 4>, 3> A{};
    for (std::size_t a = 0; a < r; ++a) {
        for (std::size_t c = 0; c < r; ++c) {
            T sum = 0;
            for (const ConstraintT<T>& k : b.rigid) sum += Dot(k.p, rowBasis[a]) * Dot(k.p, rowBasis[c]);
            A[a][c] = sum;
        }
        A[a][r] = Dot(rowBasis[a], R);
    }
    for (std::size_t col = 0; col < r; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < r; ++row) {
            if (std::fabs(A[row][col]) > std::fabs(A[pivot][col])) pivot = row;
        }
        std::swap(A[col], A[pivot]);
        for (std::size_t row = 0; row < r; ++row) {
            if (row == col) continue;
            const T f = A[row][col] / A[col][col];
            for (std::size_t c = col; c <= r; ++c) A[row][c] -= f * A[col][c];
        }
    }
    Vec3T<T> y{};
    for (std::size_t a = 0; a < r; ++a) {
        const T z = A[a][r] / A[a][a];
        for (int i = 0; i < 3; ++i) y[i] += z * rowBasis[a][i];
    }
    for (std::size_t j = 0; j < m; ++j) lambda[j] = Dot(b.rigid[j].p, y);
    return lambda;
}

// One beam in its local axes. It is worked out again where it is needed (the
// same arithmetic gives the same bits) rather than kept for every beam.
template <typename T>
struct BeamWork {
    int nodeI = 0, nodeJ = 0;  // from 0
    T c = 0, s = 0;
    Matrix6T<T> k{};               // local, condensed
    Vector6T<T> fixedEnd{};        // local, condensed
    std::array<T, 12> outOfPlane{};  // fixed-end components 2, 4, 6 at both ends
};

[[noreturn]] void BeamFailure(int number, const char* what)
{
    throw KorvelError("要素 " + Text(number) + "：" + what);
}

// A beam's length and direction cosines in the plane, refused where the
// plane cannot hold it.
template <typename T>
struct BeamLine {
    T L = 0, c = 0, s = 0;
};
template <typename T>
BeamLine<T> LineOfBeam(const DeckT<T>& deck, const Beam& beam, int number)
{
    const DeckNodeT<T>& a = deck.nodes[beam.nodeI - 1];
    const DeckNodeT<T>& b = deck.nodes[beam.nodeJ - 1];
    if (a.y != b.y) BeamFailure(number, "X-Z 面の外にあります");
    const T L = std::hypot(b.x - a.x, b.z - a.z);
    if (L == 0) BeamFailure(number, "長さが０です");
    return {L, (b.x - a.x) / L, (b.z - a.z) / L};
}

template <typename T>
BeamWork<T> PrepareBeam(const DeckT<T>& deck, const Beam& beam, int number)
{
    const auto [L, c, s] = LineOfBeam(deck, beam, number);

    const MaterialT<T>& m = deck.materials[beam.material - 1];
    const SectionSetT<T>& sec = deck.sections[beam.section - 1];
    BeamPropertiesT<T> p;
    p.E = m.E;
    p.G = m.E / (T(2) * (1 + m.nu));
    p.A = sec.ax;
    p.As = sec.a3;
    p.I = sec.i2;
    p.L = L;
    BeamWork<T> w{beam.nodeI - 1, beam.nodeJ - 1, c, s, LocalStiffness(p)};

    std::array<bool, 6> released{};
    for (int end = 0; end < 2; ++end) {
        const int o = 6 * end;
        if (beam.released[o + 1] || beam.released[o + 3] || beam.released[o + 5]) {
            BeamFailure(number, "面外の材端解放は扱えません");
        }
        released[3 * end] = beam.released[o];
        released[3 * end + 1] = beam.released[o + 2];
        released[3 * end + 2] = beam.released[o + 4];
    }
    if (beam.fixedEndSet != 0) {
        const FixedEndSetT<T>& f = deck.fixedEndSets[beam.fixedEndSet - 1];
        for (int end = 0; end < 2; ++end) {
            const int o = 6 * end;
            // Local 3 is −v, so the force along 3 is −Q; the moment about 2 is θ's.
            w.fixedEnd[3 * end] = f.f[o];
            w.fixedEnd[3 * end + 1] = -f.f[o + 2];
            w.fixedEnd[3 * end + 2] = f.f[o + 4];
            w.outOfPlane[o + 1] = f.f[o + 1];
            w.outOfPlane[o + 3] = f.f[o + 3];
            w.outOfPlane[o + 5] = f.f[o + 5];
        }
    }
    CondenseReleases(w.k, w.fixedEnd, released);
    return w;
}

// The local fixed-end forces of a beam as PrepareBeam makes them (for a
// beam without releases taken from its set directly: the condensation leaves
// them as they are; none without a set).
template <typename T>
Vector6T<T> LocalFixedEnd(const DeckT<T>& deck, const Beam& beam, int number)
{
    Vector6T<T> fixedEnd{};
    if (beam.fixedEndSet == 0) return fixedEnd;
    bool released = false;
    for (const bool r : beam.released) released = released || r;
    if (released) return PrepareBeam(deck, beam, number).fixedEnd;
    const FixedEndSetT<T>& f = deck.fixedEndSets[beam.fixedEndSet - 1];
    for (int end = 0; end < 2; ++end) {
        const int o = 6 * end;
        fixedEnd[3 * end] = f.f[o];
        fixedEnd[3 * end + 1] = -f.f[o + 2];
        fixedEnd[3 * end + 2] = f.f[o + 4];
    }
    return fixedEnd;
}

// A same-displacement link: a deck element of the rigid material and the
// rigid section (the last material and section of the deck) whose in-plane
// bending is released at both ends and nothing else. It ties the X
// displacements of its two nodes exactly and has no stiffness of its own.
template <typename T>
bool IsLink(const DeckT<T>& deck, const Beam& beam)
{
    const std::array<bool, 12>& r = beam.released;
    return !deck.materials.empty() && !deck.sections.empty() &&
           beam.material == static_cast<int>(deck.materials.size()) &&
           beam.section == static_cast<int>(deck.sections.size()) && r[4] && r[10] && !r[0] && !r[2] && !r[6] &&
           !r[8];
}

inline int Root(std::vector<int>& parent, int n)
{
    while (parent[n] != n) {
        parent[n] = parent[parent[n]];
        n = parent[n];
    }
    return n;
}

// One unknown of a node: its direction in X, Z, θ and its number.
template <typename T>
struct Column {
    Vec3T<T> v;
    int unknown;
};

// Every unknown a node's displacement is made of: its free directions and
// the X of its class of linked nodes.
template <typename T>
struct Columns {
    std::array<Column<T>, 4> c;
    std::size_t count = 0;
    std::size_t size() const { return count; }
    const Column<T>& operator[](std::size_t k) const { return c[k]; }
    void push_back(const Column<T>& column) { c[count++] = column; }
    const Column<T>* begin() const { return c.data(); }
    const Column<T>* end() const { return c.data() + count; }
};

// The model of the structure that both the solution (double) and the
// measurement of its accuracy (long double) work on: what holds each node
// (-1 for nothing), the classes of nodes tied in X by links, and the nodal
// loads.
template <typename T>
struct PlaneModel {
    std::vector<NodeSupportT<T>> supports;
    std::vector<int> supportOf;
    std::vector<NodeSpringsT<T>> springs;
    std::vector<int> springsOf;
    NodeSupportT<T> noSupport;
    NodeSpringsT<T> noSprings;
    std::vector<bool> isLink;
    std::vector<int> classOf;      // -1: not tied
    std::vector<int> classRoot;    // a node of each class
    std::vector<bool> classHeld;   // its X is prescribed
    std::vector<T> classValue;     // the prescribed X
    std::vector<int> classAnchor;  // the node whose support holds it, -1 for none

    const NodeSupportT<T>& SupportAt(int n) const { return supportOf[n] < 0 ? noSupport : supports[supportOf[n]]; }
    const NodeSpringsT<T>& SpringsAt(int n) const { return springsOf[n] < 0 ? noSprings : springs[springsOf[n]]; }
};

// The choices made on the deck's values and followed by the exact model.
struct Decisions {
    std::vector<BasisChoice> basis;  // per node with supports, in the order of PlaneModel::supports
    // Per node: a beam along whose line alone the node is stiffened (its
    // beams there carry axial force only, all on one line), -1 for none.
    // The node's motion across that line is held: nothing resists it, and a
    // load across it is what the structure cannot carry.
    std::vector<int> acrossBeam;
};

// Whether a beam (not a link) carries axial force, and bending, at all.
template <typename T>
bool CarriesAxialForce(const DeckT<T>& deck, const Beam& beam)
{
    return deck.materials[beam.material - 1].E != 0 && deck.sections[beam.section - 1].ax != 0 &&
           !beam.released[0] && !beam.released[6];
}
template <typename T>
bool Bends(const DeckT<T>& deck, const Beam& beam)
{
    return deck.materials[beam.material - 1].E != 0 && deck.sections[beam.section - 1].i2 != 0 &&
           !(beam.released[4] && beam.released[10]);
}

// The unit direction of a beam in the plane and the one across it.
template <typename T>
std::pair<T, T> LineOf(const DeckT<T>& deck, const Beam& beam)
{
    const DeckNodeT<T>& a = deck.nodes[beam.nodeI - 1];
    const DeckNodeT<T>& b = deck.nodes[beam.nodeJ - 1];
    const T L = std::hypot(b.x - a.x, b.z - a.z);
    if (L == 0) return {T(0), T(0)};
    return {(b.x - a.x) / L, (b.z - a.z) / L};
}

// The nodal load in X, Z, θ.
template <typename T>
Vec3T<T> LoadAt(const DeckT<T>& deck, int n)
{
    const std::array<T, 6>& load = deck.loads[n];
    return {load[0], load[2], -load[4]};
}

// A node held across the line of the beam `line` (its beams carry axial
// force only, all on that line) that its load case loads across it: its
// nodal load and the fixed-end forces of its beams. Nothing resists that
// load.
template <typename T>
void RefuseLoadAcross(const DeckT<T>& deck, const PlaneModel<T>& m, int n, int line)
{
    const auto [c, s] = LineOf(deck, deck.beams[line]);
    const Vec3T<T> across{-s, c, T(0)};
    T force = Dot(across, LoadAt(deck, n));
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        const Beam& beam = deck.beams[e];
        if (m.isLink[e] || (beam.nodeI - 1 != n && beam.nodeJ - 1 != n)) continue;
        const BeamWork<T> w = PrepareBeam(deck, beam, static_cast<int>(e) + 1);
        const Vector6T<T> g = ToPlane(w.fixedEnd, w.c, w.s);
        const int o = beam.nodeI - 1 == n ? 0 : 3;
        force -= across[0] * g[o] + across[1] * g[o + 1];
    }
    if (force != 0) throw UnstableNode(n + 1, DirectionOf({double(across[0]), double(across[1]), 0.0}));
}

// The support of node n, made empty the first time it is asked for. Few
// nodes have supports or springs, so they are kept apart from the others.
template <typename T>
NodeSupportT<T>& SupportOf(PlaneModel<T>& m, int n)
{
    if (m.supportOf[n] < 0) {
        m.supportOf[n] = static_cast<int>(m.supports.size());
        m.supports.emplace_back();
    }
    return m.supports[m.supportOf[n]];
}

// The rigid supports the nodes' restraints give.
template <typename T>
void AddNodeRestraints(const DeckT<T>& deck, PlaneModel<T>& m)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    for (int n = 0; n < nodeCount; ++n) {
        const DeckNodeT<T>& node = deck.nodes[n];
        if (node.restraint[1] != 1 || node.restraint[3] != 1 || node.restraint[5] != 1) {
            throw KorvelError("節点 " + Text(n + 1) +
                              "：この解析は X-Z 面内だけを扱います（Y、RX、RZ を拘束してください）");
        }
        if (node.restraint[0] == 1) SupportOf(m, n).rigid.push_back({{1, 0, 0}, T(0), -1, false});
        if (node.restraint[2] == 1) SupportOf(m, n).rigid.push_back({{0, 1, 0}, T(0), -1, false});
        if (node.restraint[4] == 1) SupportOf(m, n).rigid.push_back({{0, 0, 1}, T(0), -1, true});
    }
}

// The boundary elements: rigid ones as supports, the others as springs.
template <typename T>
void AddBoundaries(const DeckT<T>& deck, PlaneModel<T>& m)
{
    for (std::size_t k = 0; k < deck.boundaries.size(); ++k) {
        const BoundaryT<T>& b = deck.boundaries[k];
        const T size = std::sqrt(b.dir[0] * b.dir[0] + b.dir[1] * b.dir[1] + b.dir[2] * b.dir[2]);
        const std::array<T, 3> n{b.dir[0] / size, b.dir[1] / size, b.dir[2] / size};
        const int at = b.node - 1;
        for (int part = 0; part < 2; ++part) {
            const bool rotation = part == 1;
            if ((rotation ? b.rotCode : b.dispCode) != 1) continue;
            const Vec3T<T> p = rotation ? RotationRow(n) : TranslationRow(n);
            const T value = rotation ? b.rot : b.disp;
            if (Norm(p) <= T(1e-12)) {
                if (b.stiffness == 0 && value != 0) {
                    throw KorvelError("境界要素 " + Text(static_cast<long long>(k) + 1) +
                                      "：X-Z 面の外の強制変位は扱えません");
                }
                continue;
            }
            if (b.stiffness == 0) {
                SupportOf(m, at).rigid.push_back({p, value, static_cast<int>(k), rotation});
            } else {
                if (m.springsOf[at] < 0) {
                    m.springsOf[at] = static_cast<int>(m.springs.size());
                    m.springs.emplace_back();
                }
                NodeSpringsT<T>& node = m.springs[m.springsOf[at]];
                for (int i = 0; i < 3; ++i) {
                    for (int j = 0; j < 3; ++j) node.K[i][j] += b.stiffness * p[i] * p[j];
                    node.F[i] += b.stiffness * value * p[i];
                }
            }
        }
    }
}

// Nodes tied in X by links: one class per set of linked nodes, whose X
// displacement is one unknown (or a prescribed value, when one of its
// nodes is supported in X). A node of a class keeps its own Z and θ.
template <typename T>
void ClassifyLinkedNodes(const DeckT<T>& deck, PlaneModel<T>& m)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    m.isLink.assign(deck.beams.size(), false);
    std::vector<int> parent(static_cast<std::size_t>(nodeCount));
    for (int n = 0; n < nodeCount; ++n) parent[n] = n;
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (!IsLink(deck, deck.beams[e])) continue;
        m.isLink[e] = true;
        const int a = Root(parent, deck.beams[e].nodeI - 1);
        const int b = Root(parent, deck.beams[e].nodeJ - 1);
        if (a != b) parent[b] = a;
    }
    m.classOf.assign(static_cast<std::size_t>(nodeCount), -1);
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (!m.isLink[e]) continue;
        for (const int end : {deck.beams[e].nodeI - 1, deck.beams[e].nodeJ - 1}) {
            const int root = Root(parent, end);
            if (m.classOf[root] < 0) {
                m.classOf[root] = static_cast<int>(m.classRoot.size());
                m.classRoot.push_back(root);
                m.classHeld.push_back(false);
                m.classValue.push_back(T(0));
                m.classAnchor.push_back(-1);
            }
            m.classOf[end] = m.classOf[root];
        }
    }
}

// The supports of the nodes of each class: a support in X holds the whole
// class (the first one, with its reaction; the others must agree with it),
// and the X of the other nodes is the class's.
template <typename T>
void HoldClassesInX(const DeckT<T>& deck, PlaneModel<T>& m)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    for (int n = 0; n < nodeCount; ++n) {
        const int k = m.classOf[n];
        if (k < 0) continue;
        NodeSupportT<T>& node = SupportOf(m, n);
        std::vector<ConstraintT<T>> kept;
        for (const ConstraintT<T>& c : node.rigid) {
            if (c.p[0] == 0) {
                kept.push_back(c);
                continue;
            }
            if (c.rotation || c.p[1] != 0 || c.p[2] != 0) {
                throw KorvelError("節点 " + Text(n + 1) + "：同一変形の節点の傾斜した支点は扱えません");
            }
            const T value = c.value / c.p[0];
            if (m.classHeld[k] &&
                std::fabs(value - m.classValue[k]) > T(1e-12) * (std::fabs(value) + std::fabs(m.classValue[k]))) {
                throw KorvelError("節点 " + Text(n + 1) + "：同一変形の節点の X 方向の強制変位が互いに矛盾しています");
            }
            if (!m.classHeld[k]) {
                m.classHeld[k] = true;
                m.classValue[k] = value;
                m.classAnchor[k] = n;
            }
            if (m.classAnchor[k] == n) kept.push_back(c);  // the support that holds the class, with its reaction
        }
        // X belongs to the class: the node's own unknowns span Z and θ.
        if (m.classAnchor[k] != n) kept.push_back({{1, 0, 0}, m.classHeld[k] ? m.classValue[k] : T(0), -2, false});
        node.rigid = std::move(kept);
    }
}

// The nodes that only beams of axial force on one line stiffen, each with
// that line (into decisions.acrossBeam). (A node on a line of such beams
// that is parallel to an axis has an empty column across it already.)
// Whether they lie on one line is asked of the exact values: the node the
// deck adds at a truss bar's mid-point lies on the bar, though the deck's
// digits may put it a little beside it.
template <typename T>
void DecideAcrossBeams(const DeckT<T>& deck, const ExactDeck& exact, const PlaneModel<T>& m, Decisions& decisions)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    decisions.acrossBeam.assign(static_cast<std::size_t>(nodeCount), -1);
    std::vector<std::vector<int>> beamsAt(static_cast<std::size_t>(nodeCount));
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (m.isLink[e]) continue;
        beamsAt[deck.beams[e].nodeI - 1].push_back(static_cast<int>(e));
        beamsAt[deck.beams[e].nodeJ - 1].push_back(static_cast<int>(e));
    }
    for (int n = 0; n < nodeCount; ++n) {
        if (m.supportOf[n] >= 0 || m.springsOf[n] >= 0 || beamsAt[n].empty()) continue;
        int line = -1;
        bool oneLine = true;
        for (const int e : beamsAt[n]) {
            const Beam& beam = deck.beams[e];
            if (Bends(exact, beam)) {
                oneLine = false;
                break;
            }
            if (!CarriesAxialForce(exact, beam)) continue;
            if (line < 0) {
                line = e;
                continue;
            }
            const auto [c0, s0] = LineOf(exact, deck.beams[line]);
            const auto [c, s] = LineOf(exact, beam);
            if (std::fabs(c0 * s - s0 * c) > 1e-9L) oneLine = false;
        }
        if (!oneLine || line < 0) continue;
        const auto [c, s] = LineOf(deck, deck.beams[line]);
        if (c == 0 || s == 0) continue;
        decisions.acrossBeam[n] = line;
    }
}

// Builds the model of the deck. With `decide`, the choices are made (on the
// deck's values, and whether beams lie on one line on `geometry`, the deck's
// exact values) into `decisions`, and a load of the deck's case on a node
// across the only line that holds it is refused; else they are followed.
template <typename T>
PlaneModel<T> BuildModel(const DeckT<T>& deck, Decisions& decisions, bool decide, const ExactDeck* geometry = nullptr)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    PlaneModel<T> m;
    m.supportOf.assign(static_cast<std::size_t>(nodeCount), -1);
    m.springsOf.assign(static_cast<std::size_t>(nodeCount), -1);
    {
        BasisChoice all;
        BuildBasis(m.noSupport, 0, all, true);
    }
    AddNodeRestraints(deck, m);
    AddBoundaries(deck, m);
    ClassifyLinkedNodes(deck, m);
    HoldClassesInX(deck, m);

    // Nodes that only beams of axial force on one line stiffen: their motion
    // across the line is held.
    if (decide) DecideAcrossBeams(deck, *geometry, m, decisions);
    for (int n = 0; n < nodeCount; ++n) {
        const int line = decisions.acrossBeam[n];
        if (line < 0) continue;
        const auto [c, s] = LineOf(deck, deck.beams[line]);
        const Vec3T<T> across{-s, c, T(0)};
        if (decide) RefuseLoadAcross(deck, m, n, line);
        SupportOf(m, n).rigid.push_back({across, T(0), -3, false});
    }

    if (decide) decisions.basis.resize(m.supports.size());
    for (int n = 0; n < nodeCount; ++n) {
        if (m.supportOf[n] >= 0) BuildBasis(m.supports[m.supportOf[n]], n + 1, decisions.basis[m.supportOf[n]], decide);
    }
    for (int n = 0; n < nodeCount; ++n) {
        if (m.classOf[n] >= 0 && m.classHeld[m.classOf[n]]) m.supports[m.supportOf[n]].u0[0] = m.classValue[m.classOf[n]];
    }
    return m;
}

// The unknowns: numbered node by node in the reverse Cuthill-McKee order,
// then the X of each class of linked nodes that no support holds.
struct Numbering {
    std::vector<int> firstUnknown;  // per node
    std::vector<int> classUnknown;  // per class, -1 when held
    int nodeUnknowns = 0;
    int unknowns = 0;
    std::vector<std::pair<int, int>> edges;  // the nodes of the beams but the links
};

inline Numbering NumberUnknowns(const Deck& deck, const PlaneModel<double>& m)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    Numbering num;
    num.firstUnknown.assign(static_cast<std::size_t>(nodeCount), 0);
    num.edges.reserve(deck.beams.size());
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (!m.isLink[e]) num.edges.emplace_back(deck.beams[e].nodeI - 1, deck.beams[e].nodeJ - 1);
    }
    int unknowns = 0;
    for (const int n : ReverseCuthillMcKee(nodeCount, num.edges)) {
        num.firstUnknown[n] = unknowns;
        unknowns += static_cast<int>(m.SupportAt(n).free.size());
    }
    num.nodeUnknowns = unknowns;
    num.classUnknown.assign(m.classRoot.size(), -1);
    for (std::size_t k = 0; k < m.classRoot.size(); ++k) {
        if (!m.classHeld[k]) num.classUnknown[k] = unknowns++;
    }
    num.unknowns = unknowns;
    return num;
}

// Every unknown a node's displacement is made of.
template <typename T>
Columns<T> ColumnsOf(const PlaneModel<T>& m, const Numbering& num, int n)
{
    Columns<T> cols;
    const DirectionsT<T>& free = m.SupportAt(n).free;
    for (std::size_t k = 0; k < free.size(); ++k) cols.push_back({free[k], num.firstUnknown[n] + static_cast<int>(k)});
    if (m.classOf[n] >= 0 && num.classUnknown[m.classOf[n]] >= 0) {
        cols.push_back({{1, 0, 0}, num.classUnknown[m.classOf[n]]});
    }
    return cols;
}

// ColumnsOf's unknowns one by one, without a copy: fn(direction, unknown).
template <typename T, typename Fn>
void ForEachColumn(const PlaneModel<T>& m, const Numbering& num, int n, Fn&& fn)
{
    const DirectionsT<T>& free = m.SupportAt(n).free;
    for (std::size_t k = 0; k < free.size(); ++k) fn(free[k], num.firstUnknown[n] + static_cast<int>(k));
    if (m.classOf[n] >= 0 && num.classUnknown[m.classOf[n]] >= 0) {
        static const Vec3T<T> x{1, 0, 0};
        fn(x, num.classUnknown[m.classOf[n]]);
    }
}

// The deck node and direction of an unknown.
inline std::pair<int, std::string> UnknownAt(const PlaneModel<double>& m, const Numbering& num, int unknown)
{
    if (unknown >= num.nodeUnknowns) {
        for (std::size_t k = 0; k < m.classRoot.size(); ++k) {
            if (num.classUnknown[k] == unknown) return {m.classRoot[k] + 1, "X"};
        }
    }
    for (std::size_t n = 0; n < num.firstUnknown.size(); ++n) {
        const DirectionsT<double>& free = m.SupportAt(static_cast<int>(n)).free;
        const int k = unknown - num.firstUnknown[n];
        if (k >= 0 && k < static_cast<int>(free.size())) return {static_cast<int>(n) + 1, DirectionOf(free[k])};
    }
    return {0, "X"};
}

// The stiffness matrix of the unknowns: in double for the solution, in long
// double (of the exact values) for the corrections that the double factors
// cannot make.
template <typename T>
struct MatrixOf {
    using type = SkylineMatrix;
};
template <>
struct MatrixOf<long double> {
    using type = ExtendedSkyline;
};
template <typename T>
struct SystemT {
    typename MatrixOf<T>::type K;
};
using System = SystemT<double>;

// The axis a direction is (0 X, 1 Z, 2 θ), -1 when it is not one of them.
template <typename T>
int AxisOf(const Vec3T<T>& v)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (v[axis] == 1 && v[(axis + 1) % 3] == 0 && v[(axis + 2) % 3] == 0) return axis;
    }
    return -1;
}

// What a node's load, its springs and what its prescribed part u0 costs
// give its equations.
template <typename T>
Vec3T<T> NodeForce(const DeckT<T>& deck, const PlaneModel<T>& m, int n)
{
    const NodeSupportT<T>& b = m.SupportAt(n);
    const NodeSpringsT<T>& springK = m.SpringsAt(n);
    const Vec3T<T> load = LoadAt(deck, n);
    Vec3T<T> force{};
    for (int i = 0; i < 3; ++i) {
        force[i] = load[i] + springK.F[i];
        for (int j = 0; j < 3; ++j) force[i] -= springK.K[i][j] * b.u0[j];
    }
    return force;
}

// A node's unknowns, found once for the assembly, and the axis each is.
template <typename T>
struct AssemblyColumns {
    Columns<T> cols;
    std::array<int, 4> axis{};
    bool axes = true;  // every one is an axis
};

// Every node's unknowns and their axes.
template <typename T>
std::vector<AssemblyColumns<T>> AssemblyColumnsOf(const PlaneModel<T>& m, const Numbering& num, int nodeCount)
{
    std::vector<AssemblyColumns<T>> columns(static_cast<std::size_t>(nodeCount));
    for (int n = 0; n < nodeCount; ++n) {
        AssemblyColumns<T>& node = columns[n];
        node.cols = ColumnsOf(m, num, n);
        for (std::size_t k = 0; k < node.cols.size(); ++k) {
            node.axis[k] = AxisOf(node.cols[k].v);
            node.axes = node.axes && node.axis[k] >= 0;
        }
    }
    return columns;
}

// The first row of every column of the stiffness matrix: the unknowns of one
// node or of a beam's two nodes reach each other.
template <typename T>
std::vector<int> FirstRows(const std::vector<AssemblyColumns<T>>& columns, const Numbering& num)
{
    const int unknowns = num.unknowns;
    const int nodeCount = static_cast<int>(columns.size());
    std::vector<int> firstRow(static_cast<std::size_t>(unknowns));
    for (int u = 0; u < unknowns; ++u) firstRow[u] = u;
    const auto couple = [&](int a, int b) {
        const Columns<T> sets[2] = {columns[a].cols, b >= 0 ? columns[b].cols : Columns<T>{}};
        int low = unknowns;
        for (const Columns<T>& set : sets)
            for (const Column<T>& c : set) low = std::min(low, c.unknown);
        for (const Columns<T>& set : sets)
            for (const Column<T>& c : set) firstRow[c.unknown] = std::min(firstRow[c.unknown], low);
    };
    for (int n = 0; n < nodeCount; ++n) couple(n, -1);
    for (const auto& [a, b] : num.edges) couple(a, b);
    return firstRow;
}

// Node terms: springs.
template <typename T, typename Matrix>
void AddSpringTerms(const PlaneModel<T>& m, const std::vector<AssemblyColumns<T>>& columns, Matrix& K)
{
    const int nodeCount = static_cast<int>(columns.size());
    for (int n = 0; n < nodeCount; ++n) {
        const NodeSpringsT<T>& springK = m.SpringsAt(n);
        const Columns<T>& cols = columns[n].cols;
        // Without springs, each stiffness term of unknowns along axes is a
        // sum of products with 0 (±0 each): +0, which is left out.
        const bool stiffens = m.springsOf[n] >= 0 || !columns[n].axes;
        if (!stiffens) continue;
        for (std::size_t a = 0; a < cols.size(); ++a) {
            for (std::size_t c = a; c < cols.size(); ++c) {
                T sum = 0;
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) sum += cols[a].v[i] * springK.K[i][j] * cols[c].v[j];
                if (sum == 0) continue;
                if (cols[a].unknown == cols[c].unknown && a != c) sum *= 2;
                K.Add(std::min(cols[a].unknown, cols[c].unknown), std::max(cols[a].unknown, cols[c].unknown), sum);
            }
        }
    }
}

// The term of a beam's stiffness in the plane, Ke, between the unknown `a`
// of its end ea and the unknown `c` of its end eb.
template <typename T>
T BeamTerm(const Matrix6T<T>& Ke, bool finite, const AssemblyColumns<T>& endA, std::size_t a, int ea,
           const AssemblyColumns<T>& endB, std::size_t c, int eb)
{
    T sum = 0;
    const int axisA = endA.axis[a], axisB = endB.axis[c];
    if (finite && axisA >= 0 && axisB >= 0) {
        // Of the nine products of two axes with finite terms all but one are
        // ±0, which leave the sum (never −0) as it is.
        sum += Ke[3 * ea + axisA][3 * eb + axisB];
    } else {
        const Column<T>& ca = endA.cols[a];
        const Column<T>& cb = endB.cols[c];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) sum += ca.v[i] * Ke[3 * ea + i][3 * eb + j] * cb.v[j];
    }
    return sum;
}

// A beam's terms: Ke between the unknowns of its ends, on and above the
// diagonal.
template <typename T, typename Matrix>
void AddBeamTerms(const BeamWork<T>& w, const std::vector<AssemblyColumns<T>>& columns, Matrix& K)
{
    const Matrix6T<T> Ke = StiffnessToPlane(w.k, w.c, w.s);  // in the plane
    bool finite = true;  // every term of Ke
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) finite &= std::isfinite(Ke[i][j]);
    const AssemblyColumns<T>* const cols[2] = {&columns[w.nodeI], &columns[w.nodeJ]};
    for (int ea = 0; ea < 2; ++ea) {
        for (std::size_t a = 0; a < cols[ea]->cols.size(); ++a) {
            const int row = cols[ea]->cols[a].unknown;
            for (int eb = 0; eb < 2; ++eb) {
                for (std::size_t c = 0; c < cols[eb]->cols.size(); ++c) {
                    const int col = cols[eb]->cols[c].unknown;
                    if (col < row) continue;
                    K.Add(row, col, BeamTerm(Ke, finite, *cols[ea], a, ea, *cols[eb], c, eb));
                }
            }
        }
    }
}

// The stiffness matrix of the model's unknowns: the springs' terms, then the
// beams' in deck order. Each beam is worked out (and a beam the plane cannot
// hold refused, in the deck's order) where its terms are assembled, and
// again for its end forces.
template <typename T>
SystemT<T> Assemble(const DeckT<T>& deck, const PlaneModel<T>& m, const Numbering& num)
{
    const std::vector<AssemblyColumns<T>> columns =
        AssemblyColumnsOf(m, num, static_cast<int>(deck.nodes.size()));
    SystemT<T> sys{typename MatrixOf<T>::type(FirstRows(columns, num))};
    AddSpringTerms(m, columns, sys.K);
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (m.isLink[e]) continue;
        AddBeamTerms(PrepareBeam(deck, deck.beams[e], static_cast<int>(e) + 1), columns, sys.K);
    }
    return sys;
}

// The load vector of the case the deck holds, node terms first, then the
// beams' in deck order: each node's load, springs and what its prescribed
// part u0 costs; each beam's fixed-end forces and what the prescribed motion
// of its ends costs. A beam without fixed-end forces whose ends the supports
// do not move adds zeros alone, and is left out.
inline std::vector<double> AssembleLoads(const Deck& deck, const PlaneModel<double>& m, const Numbering& num)
{
    using T = double;
    const int nodeCount = static_cast<int>(deck.nodes.size());
    std::vector<T> F(static_cast<std::size_t>(num.unknowns), T(0));
    for (int n = 0; n < nodeCount; ++n) {
        const Vec3T<T> force = NodeForce(deck, m, n);
        ForEachColumn(m, num, n, [&](const Vec3T<T>& v, int unknown) { F[unknown] += Dot(v, force); });
    }
    const auto moved = [&](int n) {
        const Vec3T<T>& u0 = m.SupportAt(n).u0;
        return u0[0] != 0 || u0[1] != 0 || u0[2] != 0;
    };
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        const Beam& beam = deck.beams[e];
        const int ends[2] = {beam.nodeI - 1, beam.nodeJ - 1};
        const bool endsMoved = moved(ends[0]) || moved(ends[1]);
        if (m.isLink[e] || (beam.fixedEndSet == 0 && !endsMoved)) continue;
        const int number = static_cast<int>(e) + 1;
        const BeamLine<T> line = LineOfBeam(deck, beam, number);
        const Vector6T<T> equivalent = ToPlane(LocalFixedEnd(deck, beam, number), line.c, line.s);
        Vector6T<T> force{};
        for (int i = 0; i < 6; ++i) force[i] = -equivalent[i];
        // What the ends' prescribed motion costs (with unmoved ends only ±0,
        // which changes no sum).
        if (endsMoved) {
            const BeamWork<T> w = PrepareBeam(deck, beam, number);
            const Matrix6T<T> Ke = StiffnessToPlane(w.k, w.c, w.s);
            Vector6T<T> u0{};
            for (int end = 0; end < 2; ++end)
                for (int i = 0; i < 3; ++i) u0[3 * end + i] = m.SupportAt(ends[end]).u0[i];
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j) force[i] -= Ke[i][j] * u0[j];
        }
        for (int end = 0; end < 2; ++end) {
            ForEachColumn(m, num, ends[end], [&](const Vec3T<T>& v, int unknown) {
                T f = 0;
                for (int i = 0; i < 3; ++i) f += v[i] * force[3 * end + i];
                F[unknown] += f;
            });
        }
    }
    return F;
}

// Factorises, raising the failures at the deck node and direction.
inline void Factorise(SkylineMatrix& K, const PlaneModel<double>& m, const Numbering& num)
{
    try {
        K.Factorise();
    } catch (const LostPivotError& e) {
        const auto [node, direction] = UnknownAt(m, num, e.Unknown());
        throw LostStiffnessNode(node, direction);
    }
}

inline std::vector<double> Solve(const SkylineMatrix& K, const std::vector<double>& F, const PlaneModel<double>& m,
                                 const Numbering& num)
{
    try {
        return K.Solve(F);
    } catch (const UnstableError& e) {
        const auto [node, direction] = UnknownAt(m, num, e.Unknown());
        throw UnstableNode(node, direction);
    }
}

// The node displacements u = u0 + N q.
template <typename T, typename Q>
std::vector<Vec3T<T>> Displacements(const PlaneModel<T>& m, const Numbering& num, const std::vector<Q>& q)
{
    const std::size_t nodeCount = num.firstUnknown.size();
    std::vector<Vec3T<T>> u(nodeCount);
    for (std::size_t n = 0; n < nodeCount; ++n) {
        u[n] = m.SupportAt(static_cast<int>(n)).u0;
        for (const Column<T>& c : ColumnsOf(m, num, static_cast<int>(n))) {
            for (int i = 0; i < 3; ++i) u[n][i] += c.v[i] * T(q[c.unknown]);
        }
    }
    return u;
}
}  // namespace korvel::solver::plane
