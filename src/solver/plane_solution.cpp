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
#include "solver/skyline.h"

namespace korvel::solver {

namespace {

using Exact = long double;

template <typename T>
using Vec3T = std::array<T, 3>;  // X, Z, θ of one node
template <typename T>
using Mat3T = std::array<Vec3T<T>, 3>;
using Vec3 = Vec3T<double>;

std::string Text(long long n) { return numtext::ShortForm(static_cast<double>(n)); }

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

std::string DirectionOf(const Vec3& v)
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

int Root(std::vector<int>& parent, int n)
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

// Builds the model of the deck. With `decide`, the choices are made (on the
// deck's values, and whether beams lie on one line on `geometry`, the deck's
// exact values) into `decisions`, and a load of the deck's case on a node
// across the only line that holds it is refused; else they are followed.
template <typename T>
PlaneModel<T> BuildModel(const DeckT<T>& deck, Decisions& decisions, bool decide, const ExactDeck* geometry = nullptr)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    PlaneModel<T> m;
    // Few nodes have supports or springs, so they are kept apart from the others.
    m.supportOf.assign(static_cast<std::size_t>(nodeCount), -1);
    m.springsOf.assign(static_cast<std::size_t>(nodeCount), -1);
    const auto support = [&](int n) -> NodeSupportT<T>& {
        if (m.supportOf[n] < 0) {
            m.supportOf[n] = static_cast<int>(m.supports.size());
            m.supports.emplace_back();
        }
        return m.supports[m.supportOf[n]];
    };
    const auto rigid = [&](int n, const ConstraintT<T>& c) { support(n).rigid.push_back(c); };
    {
        BasisChoice all;
        BuildBasis(m.noSupport, 0, all, true);
    }

    // Supports, springs and loads of every node.
    for (int n = 0; n < nodeCount; ++n) {
        const DeckNodeT<T>& node = deck.nodes[n];
        if (node.restraint[1] != 1 || node.restraint[3] != 1 || node.restraint[5] != 1) {
            throw KorvelError("節点 " + Text(n + 1) +
                              "：この解析は X-Z 面内だけを扱います（Y、RX、RZ を拘束してください）");
        }
        if (node.restraint[0] == 1) rigid(n, {{1, 0, 0}, T(0), -1, false});
        if (node.restraint[2] == 1) rigid(n, {{0, 1, 0}, T(0), -1, false});
        if (node.restraint[4] == 1) rigid(n, {{0, 0, 1}, T(0), -1, true});
    }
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
                rigid(at, {p, value, static_cast<int>(k), rotation});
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
    // Nodes tied in X by links: one class per set of linked nodes, whose X
    // displacement is one unknown (or a prescribed value, when one of its
    // nodes is supported in X). A node of a class keeps its own Z and θ.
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
    for (int n = 0; n < nodeCount; ++n) {
        const int k = m.classOf[n];
        if (k < 0) continue;
        NodeSupportT<T>& node = support(n);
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

    // Nodes that only beams of axial force on one line stiffen: their motion
    // across the line is held. (A node on a line of such beams that is
    // parallel to an axis has an empty column across it already.) Whether
    // they lie on one line is asked of the exact values: the node the deck
    // adds at a truss bar's mid-point lies on the bar, though the deck's
    // digits may put it a little beside it.
    if (decide) {
        const ExactDeck& exact = *geometry;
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
    for (int n = 0; n < nodeCount; ++n) {
        const int line = decisions.acrossBeam[n];
        if (line < 0) continue;
        const auto [c, s] = LineOf(deck, deck.beams[line]);
        const Vec3T<T> across{-s, c, T(0)};
        if (decide) RefuseLoadAcross(deck, m, n, line);
        rigid(n, {across, T(0), -3, false});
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

Numbering NumberUnknowns(const Deck& deck, const PlaneModel<double>& m)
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
std::pair<int, std::string> UnknownAt(const PlaneModel<double>& m, const Numbering& num, int unknown)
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

template <typename T>
SystemT<T> Assemble(const DeckT<T>& deck, const PlaneModel<T>& m, const Numbering& num)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    const int unknowns = num.unknowns;
    // Every node's unknowns, found once, and the axis each is.
    struct NodeColumns {
        Columns<T> cols;
        std::array<int, 4> axis{};
        bool axes = true;  // every one is an axis
    };
    std::vector<NodeColumns> columns(static_cast<std::size_t>(nodeCount));
    for (int n = 0; n < nodeCount; ++n) {
        NodeColumns& node = columns[n];
        node.cols = ColumnsOf(m, num, n);
        for (std::size_t k = 0; k < node.cols.size(); ++k) {
            node.axis[k] = AxisOf(node.cols[k].v);
            node.axes = node.axes && node.axis[k] >= 0;
        }
    }
    std::vector<int> firstRow(static_cast<std::size_t>(unknowns));
    for (int u = 0; u < unknowns; ++u) firstRow[u] = u;
    // The unknowns of one node or of a beam's two nodes reach each other.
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

    SystemT<T> sys{typename MatrixOf<T>::type(firstRow)};
    auto& K = sys.K;

    // Node terms: springs.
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

    // Beam terms. Each beam is worked out (and a beam the plane cannot hold
    // refused, in the deck's order) where its terms are assembled, and again
    // for its end forces.
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (m.isLink[e]) continue;
        const BeamWork<T> w = PrepareBeam(deck, deck.beams[e], static_cast<int>(e) + 1);
        const Matrix6T<T> Ke = StiffnessToPlane(w.k, w.c, w.s);  // in the plane
        const int ends[2] = {w.nodeI, w.nodeJ};
        bool finite = true;  // every term of Ke
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) finite &= std::isfinite(Ke[i][j]);
        const NodeColumns* const cols[2] = {&columns[ends[0]], &columns[ends[1]]};
        for (int ea = 0; ea < 2; ++ea) {
            for (std::size_t a = 0; a < cols[ea]->cols.size(); ++a) {
                const Column<T>& ca = cols[ea]->cols[a];
                const int row = ca.unknown;
                for (int eb = 0; eb < 2; ++eb) {
                    for (std::size_t c = 0; c < cols[eb]->cols.size(); ++c) {
                        const Column<T>& cb = cols[eb]->cols[c];
                        const int col = cb.unknown;
                        if (col < row) continue;
                        T sum = 0;
                        const int axisA = cols[ea]->axis[a], axisB = cols[eb]->axis[c];
                        if (finite && axisA >= 0 && axisB >= 0) {
                            // Of the nine products of two axes with finite
                            // terms all but one are ±0, which leave the sum
                            // (never −0) as it is.
                            sum += Ke[3 * ea + axisA][3 * eb + axisB];
                        } else {
                            for (int i = 0; i < 3; ++i)
                                for (int j = 0; j < 3; ++j) sum += ca.v[i] * Ke[3 * ea + i][3 * eb + j] * cb.v[j];
                        }
                        K.Add(row, col, sum);
                    }
                }
            }
        }
    }
    return sys;
}

// The load vector of the case the deck holds, node terms first, then the
// beams' in deck order: each node's load, springs and what its prescribed
// part u0 costs; each beam's fixed-end forces and what the prescribed motion
// of its ends costs. A beam without fixed-end forces whose ends the supports
// do not move adds zeros alone, and is left out.
std::vector<double> AssembleLoads(const Deck& deck, const PlaneModel<double>& m, const Numbering& num)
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
void Factorise(SkylineMatrix& K, const PlaneModel<double>& m, const Numbering& num)
{
    try {
        K.Factorise();
    } catch (const LostPivotError& e) {
        const auto [node, direction] = UnknownAt(m, num, e.Unknown());
        throw LostStiffnessNode(node, direction);
    }
}

std::vector<double> Solve(const SkylineMatrix& K, const std::vector<double>& F, const PlaneModel<double>& m,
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

// A solution of the exact model held as the unevaluated sum hi + lo of two
// long doubles per unknown: a stiff part that moves as a rigid body keeps
// its motion to far more digits than a long double holds, so that what the
// last digits of its displacements would make it carry does not hide the
// soft part's equilibrium.
struct Twofold {
    std::vector<Exact> hi, lo;
};

// q + step.
Twofold Plus(const Twofold& q, const std::vector<Exact>& step)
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

DoubleDouble TwinOf(Exact x)
{
    const double hi = static_cast<double>(x);
    return {hi, static_cast<double>(x - hi)};
}

// The node displacements u = u0 + N q, in double-double.
using NodeTwins = std::vector<std::array<DoubleDouble, 3>>;

// a + b; a sum with 0 is the other term as it is (no arithmetic spent).
DoubleDouble Sum(const DoubleDouble& a, const DoubleDouble& b)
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
NodeTwins TwinDisplacements(const PlaneModel<Exact>& m, const ExactColumns& columns, const Twofold& q,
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
std::vector<Vec3T<Exact>> Moved(const ExactColumns& columns, const std::vector<Exact>& step)
{
    const std::size_t nodeCount = columns.of.size();
    std::vector<Vec3T<Exact>> u(nodeCount);
    for (std::size_t n = 0; n < nodeCount; ++n) {
        for (const Column<Exact>& c : columns.of[n]) {
            for (int i = 0; i < 3; ++i) u[n][i] += c.v[i] * step[c.unknown];
        }
    }
    return u;
}

Vec3T<Exact> Rounded(const std::array<DoubleDouble, 3>& u) { return {u[0].Long(), u[1].Long(), u[2].Long()}; }

std::vector<Vec3T<Exact>> Rounded(const NodeTwins& u)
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
            if (Released(beam) && beam.fixedEndSet != 0) {
                p.condensed = static_cast<int>(m_condensed.size());
                m_condensed.push_back(w.fixedEnd);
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

    // The fixed-end forces of the pieces with releases made those of the
    // load case the deck holds now (the others take theirs from its sets).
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
            for (int i = 0; i < 3; ++i) {
                force[n][i] = load[i] + (loaded ? springK.F[i] : Exact(0));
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
            for (const Column<Exact>& c : m_columns.of[static_cast<std::size_t>(n)]) {
                r[c.unknown] += Dot(c.v, force[n]);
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
        int condensed = -1;  // with releases and a fixed-end set: its local fixed-end forces in m_condensed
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
        return LocalFixedEnd(m_deck, m_deck.beams[static_cast<std::size_t>(p.beam)], p.beam + 1);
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

// The refinement's rules, those of the built-in solutions. A first
// correction this small is what rounding of the solve leaves: the factors
// are trusted without a look at the next one.
constexpr Exact RoundingLevel = 1e-13L;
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
    // q moves on by the step.
    void Add(const std::vector<Exact>& step)
    {
        q = Plus(q, step);
        at = TwinDisplacements(m_model, m_columns, q);
        before = Rounded(at);
    }

    Twofold q;
    NodeTwins at;                      // the node displacements of q
    std::vector<Vec3T<Exact>> before;  // the same, rounded
    std::optional<SystemT<Exact>> extended;
    bool krylov = false;  // the corrections are solved by KrylovCorrection

private:
    std::vector<Exact> Solve(const std::vector<Exact>& r) const
    {
        if (!krylov) return FactorSolve(r);
        std::vector<Exact> step = KrylovCorrection(
            r, [this](const std::vector<Exact>& v) { return Stiffness(v); },
            [this](const std::vector<Exact>& x) { return FactorSolve(x); });
        AlongTheSolution(r, step);
        return step;
    }
    // Factors that do not hold a structure's soft motion leave the Krylov
    // space short of it wherever the residual also holds the large forces of
    // its stiff members, and the corrections then stop at a solution that is
    // off along that motion. In a structure that nearly turns, the solution
    // itself is that motion: what the step leaves of the residual is
    // projected onto it (the stiff members' forces, moved as a whole, do
    // not reach it) in the structure's energy, in which the error can only
    // lessen.
    void AlongTheSolution(const std::vector<Exact>& r, std::vector<Exact>& step) const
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
        if (!(energy > 0) || !std::isfinite(a)) return;
        for (std::size_t k = 0; k < step.size(); ++k) step[k] += a * motion[k];
    }

    const ExactDeck& m_exact;
    const PlaneModel<Exact>& m_model;
    const ExactColumns& m_columns;
    const ExactResidual& m_residual;
    const SkylineMatrix& m_factors;
};

}  // namespace

UnstableNode::UnstableNode(int deckNode, std::string direction)
    : KorvelError("不安定構造です（入力デッキの節点 " + Text(deckNode) + " の " + direction + " 方向に剛性がありません）"),
      m_deckNode(deckNode),
      m_direction(std::move(direction))
{
}

LostStiffnessNode::LostStiffnessNode(int deckNode, std::string direction)
    : KorvelError("剛性が丸め誤差に埋もれています（入力デッキの節点 " + Text(deckNode) + " の " + direction + " 方向）"),
      m_deckNode(deckNode),
      m_direction(std::move(direction))
{
}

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
    std::optional<SystemT<Exact>>& extended = refinement.extended;
    bool triedExtended = false;
    if (lost) {
        extended = ExtendedFactors(exact, exactModel, num);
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
        // does the first bound the error of the solution as it is. Factors
        // that miss a soft motion make corrections that shrink for what they
        // do hold and then stand still: two must shrink, unless the first of
        // them is already what rounding of the solve leaves.
        const Measured first = last;
        bool sound = last.relative <= RoundingLevel;
        Exact rate = 0;
        for (int more = 0; more < 2 && !sound; ++more) {
            add(step);
            step = correction();
            previous = last;
            last = measured(step);
            if (!(last.relative <= Shrink * previous.relative)) break;
            rate = std::max(rate, last.relative / previous.relative);
            sound = more == 1 || last.relative <= RoundingLevel;
        }
        if (sound) {
            // What is left is the first correction and those to come, which
            // shrink at least as the slower of the next two did.
            fill(deck, model, u);
            state(2 * first.relative / (1 - rate), first);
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
            extended = ExtendedFactors(exact, exactModel, num);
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
        if (!atNoise && std::isfinite(last.relative)) {
            std::vector<Exact> floor;
            const std::vector<Exact> r = residual.Form(refinement.at, &floor);
            atNoise = true;
            for (std::size_t k = 0; k < r.size() && atNoise; ++k) atNoise = std::fabs(r[k]) <= floor[k];
        }
        if (!atNoise && !triedExtended) {
            triedExtended = true;
            extended = ExtendedFactors(exact, exactModel, num);
            if (extended) {
                afresh();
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

void SolvePlaneCases(Deck& deck, const std::function<void(int loadCase, const PlaneResults& results)>& take)
{
    PlaneStructure structure(deck);
    take(1, SolveCase(deck, structure));
    for (int c = 2; c <= deck.Cases(); ++c) {
        SwapDeckCase(deck, c);
        try {
            structure.SetCase(deck, CaseExactFields(deck, c));
            take(c, SolveCase(deck, structure));
        } catch (...) {
            SwapDeckCase(deck, c);
            throw;
        }
        SwapDeckCase(deck, c);
    }
}

PlaneResults SolvePlane(const Deck& deck)
{
    PlaneStructure structure(deck);
    return SolveCase(deck, structure);
}

}  // namespace korvel::solver
