// The plane solution of a deck.
#include "solver/plane_solution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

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

template <typename T>
BeamWork<T> PrepareBeam(const DeckT<T>& deck, const Beam& beam, int number)
{
    const DeckNodeT<T>& a = deck.nodes[beam.nodeI - 1];
    const DeckNodeT<T>& b = deck.nodes[beam.nodeJ - 1];
    if (a.y != b.y) BeamFailure(number, "X-Z 面の外にあります");
    const T L = std::hypot(b.x - a.x, b.z - a.z);
    if (L == 0) BeamFailure(number, "長さが０です");
    const T c = (b.x - a.x) / L;
    const T s = (b.z - a.z) / L;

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

// Builds the model of the deck. With `decide`, the choices are made (on the
// deck's values) into `decisions`; else they are followed.
template <typename T>
PlaneModel<T> BuildModel(const DeckT<T>& deck, Decisions& decisions, bool decide)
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
    // parallel to an axis has an empty column across it already.)
    if (decide) {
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
                if (Bends(deck, beam)) {
                    oneLine = false;
                    break;
                }
                if (!CarriesAxialForce(deck, beam)) continue;
                if (line < 0) {
                    line = e;
                    continue;
                }
                const auto [c0, s0] = LineOf(deck, deck.beams[line]);
                const auto [c, s] = LineOf(deck, beam);
                if (std::fabs(c0 * s - s0 * c) > T(1e-9)) oneLine = false;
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
        if (decide) {
            // What loads the node across the line: its nodal load and the
            // fixed-end forces of its beams.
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

// The stiffness matrix and the load vector of the unknowns.
struct System {
    SkylineMatrix K;
    std::vector<double> F;
};

// The axis a direction is (0 X, 1 Z, 2 θ), -1 when it is not one of them.
int AxisOf(const Vec3& v)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (v[axis] == 1.0 && v[(axis + 1) % 3] == 0.0 && v[(axis + 2) % 3] == 0.0) return axis;
    }
    return -1;
}

System Assemble(const Deck& deck, const PlaneModel<double>& m, const Numbering& num)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    const int unknowns = num.unknowns;
    // Every node's unknowns, found once, and the axis each is.
    struct NodeColumns {
        Columns<double> cols;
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
        const Columns<double> sets[2] = {columns[a].cols, b >= 0 ? columns[b].cols : Columns<double>{}};
        int low = unknowns;
        for (const Columns<double>& set : sets)
            for (const Column<double>& c : set) low = std::min(low, c.unknown);
        for (const Columns<double>& set : sets)
            for (const Column<double>& c : set) firstRow[c.unknown] = std::min(firstRow[c.unknown], low);
    };
    for (int n = 0; n < nodeCount; ++n) couple(n, -1);
    for (const auto& [a, b] : num.edges) couple(a, b);

    System sys{SkylineMatrix(firstRow), std::vector<double>(static_cast<std::size_t>(unknowns), 0.0)};
    SkylineMatrix& K = sys.K;
    std::vector<double>& F = sys.F;

    // Node terms: springs, loads and what the prescribed part u0 costs.
    for (int n = 0; n < nodeCount; ++n) {
        const NodeSupportT<double>& b = m.SupportAt(n);
        const NodeSpringsT<double>& springK = m.SpringsAt(n);
        const Vec3 load = LoadAt(deck, n);
        Vec3 force{};
        for (int i = 0; i < 3; ++i) {
            force[i] = load[i] + springK.F[i];
            for (int j = 0; j < 3; ++j) force[i] -= springK.K[i][j] * b.u0[j];
        }
        const Columns<double>& cols = columns[n].cols;
        // Without springs, each stiffness term of unknowns along axes is a
        // sum of products with 0 (±0 each): +0, which is left out.
        const bool stiffens = m.springsOf[n] >= 0 || !columns[n].axes;
        for (std::size_t a = 0; a < cols.size(); ++a) {
            F[cols[a].unknown] += Dot(cols[a].v, force);
            if (!stiffens) continue;
            for (std::size_t c = a; c < cols.size(); ++c) {
                double sum = 0.0;
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) sum += cols[a].v[i] * springK.K[i][j] * cols[c].v[j];
                if (sum == 0.0) continue;
                if (cols[a].unknown == cols[c].unknown && a != c) sum *= 2.0;
                K.Add(std::min(cols[a].unknown, cols[c].unknown), std::max(cols[a].unknown, cols[c].unknown), sum);
            }
        }
    }

    // Beam terms. Each beam is worked out (and a beam the plane cannot hold
    // refused, in the deck's order) where its terms are assembled, and again
    // for its end forces.
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (m.isLink[e]) continue;
        const BeamWork<double> w = PrepareBeam(deck, deck.beams[e], static_cast<int>(e) + 1);
        const Matrix6 Ke = StiffnessToPlane(w.k, w.c, w.s);  // in the plane
        const int ends[2] = {w.nodeI, w.nodeJ};
        const Vector6 equivalent = ToPlane(w.fixedEnd, w.c, w.s);
        Vector6 u0{};
        for (int end = 0; end < 2; ++end)
            for (int i = 0; i < 3; ++i) u0[3 * end + i] = m.SupportAt(ends[end]).u0[i];
        Vector6 force{};
        bool finite = true;  // every term of Ke
        for (int i = 0; i < 6; ++i) {
            force[i] = -equivalent[i];
            for (int j = 0; j < 6; ++j) {
                force[i] -= Ke[i][j] * u0[j];
                finite &= std::isfinite(Ke[i][j]);
            }
        }
        const NodeColumns* const cols[2] = {&columns[ends[0]], &columns[ends[1]]};
        for (int ea = 0; ea < 2; ++ea) {
            for (std::size_t a = 0; a < cols[ea]->cols.size(); ++a) {
                const Column<double>& ca = cols[ea]->cols[a];
                const int row = ca.unknown;
                double f = 0.0;
                for (int i = 0; i < 3; ++i) f += ca.v[i] * force[3 * ea + i];
                F[row] += f;
                for (int eb = 0; eb < 2; ++eb) {
                    for (std::size_t c = 0; c < cols[eb]->cols.size(); ++c) {
                        const Column<double>& cb = cols[eb]->cols[c];
                        const int col = cb.unknown;
                        if (col < row) continue;
                        double sum = 0.0;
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

// The residual of the equilibrium of every unknown at the displacements u,
// from the exact model's own values: the loads and springs of each node and
// k·(T·d) of each beam in its own axes, less its fixed-end forces.
std::vector<Exact> Residual(const ExactDeck& deck, const PlaneModel<Exact>& m, const Numbering& num,
                            const std::vector<Vec3T<Exact>>& u)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    std::vector<Vec3T<Exact>> force(static_cast<std::size_t>(nodeCount));
    for (int n = 0; n < nodeCount; ++n) {
        const NodeSpringsT<Exact>& springK = m.SpringsAt(n);
        const Vec3T<Exact> load = LoadAt(deck, n);
        for (int i = 0; i < 3; ++i) {
            force[n][i] = load[i] + springK.F[i];
            for (int j = 0; j < 3; ++j) force[n][i] -= springK.K[i][j] * u[n][j];
        }
    }
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (m.isLink[e]) continue;
        const BeamWork<Exact> w = PrepareBeam(deck, deck.beams[e], static_cast<int>(e) + 1);
        Vector6T<Exact> plane{};
        for (int i = 0; i < 3; ++i) {
            plane[i] = u[w.nodeI][i];
            plane[3 + i] = u[w.nodeJ][i];
        }
        const Vector6T<Exact> d = ToLocal(plane, w.c, w.s);
        Vector6T<Exact> f = w.fixedEnd;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) f[i] += w.k[i][j] * d[j];
        const Vector6T<Exact> g = ToPlane(f, w.c, w.s);
        for (int i = 0; i < 3; ++i) {
            force[w.nodeI][i] -= g[i];
            force[w.nodeJ][i] -= g[3 + i];
        }
    }
    std::vector<Exact> r(static_cast<std::size_t>(num.unknowns), Exact(0));
    for (int n = 0; n < nodeCount; ++n) {
        for (const Column<Exact>& c : ColumnsOf(m, num, n)) r[c.unknown] += Dot(c.v, force[n]);
    }
    return r;
}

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

// The deck with the exact model's values rounded to double.
Deck RoundedToDouble(const ExactDeck& exact, const Deck& deck)
{
    Deck d;
    d.nodes.reserve(deck.nodes.size());
    for (const DeckNodeT<Exact>& n : exact.nodes) {
        d.nodes.push_back({n.restraint, static_cast<double>(n.x), static_cast<double>(n.y), static_cast<double>(n.z)});
    }
    for (const MaterialT<Exact>& m : exact.materials) {
        d.materials.push_back({static_cast<double>(m.E), static_cast<double>(m.nu)});
    }
    for (const SectionSetT<Exact>& s : exact.sections) {
        d.sections.push_back({static_cast<double>(s.ax), static_cast<double>(s.a2), static_cast<double>(s.a3),
                              static_cast<double>(s.j), static_cast<double>(s.i2), static_cast<double>(s.i3)});
    }
    for (const FixedEndSetT<Exact>& f : exact.fixedEndSets) {
        FixedEndSet& g = d.fixedEndSets.emplace_back();
        for (std::size_t c = 0; c < 12; ++c) g.f[c] = static_cast<double>(f.f[c]);
    }
    d.beams = deck.beams;
    for (const BoundaryT<Exact>& b : exact.boundaries) {
        d.boundaries.push_back({b.node, b.dispCode, b.rotCode, static_cast<double>(b.disp), static_cast<double>(b.rot),
                                static_cast<double>(b.stiffness),
                                {static_cast<double>(b.dir[0]), static_cast<double>(b.dir[1]),
                                 static_cast<double>(b.dir[2])}});
    }
    d.loads.reserve(exact.loads.size());
    for (const auto& l : exact.loads) {
        d.loads.push_back({static_cast<double>(l[0]), static_cast<double>(l[1]), static_cast<double>(l[2]),
                           static_cast<double>(l[3]), static_cast<double>(l[4]), static_cast<double>(l[5])});
    }
    d.ownNodes = deck.ownNodes;
    return d;
}

// The refinement's rules. The first correction of a solution that shows
// nothing above this (far below anything the listings print, and a hundredth
// of what earns a warning) leaves the solution as it is: the result files
// keep every byte the deck's own values give.
constexpr Exact KeepBelow = 1e-8L;
// A correction must be at most this part of the one before to go on.
constexpr Exact Shrink = 0.5L;
// Corrections that stop shrinking at or below this have reached what the
// residual can resolve: the solution is good to about that.
constexpr Exact SettledBelow = 1e-6L;
// Corrections per set of factors.
constexpr int MostSteps = 10;
// Below this the solution is as good as its double values can hold.
constexpr Exact Finished = 0x1p-53L;
// The exact model is exact only to the rounding of long double (its member
// terms turned into the plane and summed lose what a double loses, 2^11
// times less): no correction shows that. It is estimated from the pivots as
// this many times the unit rounding times their worst ratio (against exact
// solves the error lay between a tenth of that ratio and twenty-five times it).
constexpr Exact PivotMargin = 30;
constexpr Exact ExactRounding = 0x1p-64L;
// How many times that estimate the rounding of a residual may show in a
// correction.
constexpr Exact NoiseMargin = 1000;
constexpr Exact NoFurther = 1e-12L;

// The stated error: the measured one, or what the exact model's own rounding
// may leave where that is more, at the unknown of the worst pivot.
void AtLeastTheRounding(const SkylineMatrix& K, const PlaneModel<double>& m, const Numbering& num, Exact& error,
                        Measured& at)
{
    const Exact rounding = PivotMargin * ExactRounding * K.WorstPivotRatio();
    if (!(rounding > error) || K.WorstPivotUnknown() < 0) return;
    error = rounding;
    const auto [node, direction] = UnknownAt(m, num, K.WorstPivotUnknown());
    at.node = node;
    at.direction = direction == "Z" ? 2 : direction == "RY" ? 3 : 1;
}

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

PlaneResults SolvePlane(const Deck& deck)
{
    const int nodeCount = static_cast<int>(deck.nodes.size());
    // The results first: they outlive all that is worked out on the way,
    // whose memory is then left in one piece.
    PlaneResults results;
    results.displacements.resize(static_cast<std::size_t>(nodeCount));
    results.beamForces.resize(deck.beams.size());
    results.boundaryForces.resize(deck.boundaries.size());

    Decisions decisions;
    const PlaneModel<double> model = BuildModel(deck, decisions, true);
    const Numbering num = NumberUnknowns(deck, model);
    System system = Assemble(deck, model, num);
    Factorise(system.K, model, num);
    const std::vector<double> solved = Solve(system.K, system.F, model, num);
    std::vector<Vec3> u = Displacements(model, num, solved);

    // The accuracy, measured: the residual of the exact model at the
    // solution, in long double, and the correction it asks for, solved with
    // the factors at hand. Where that shows nothing worth a mention the
    // solution stays as it is; else the corrections are added while they
    // shrink (with the factors of the exact values, when the deck's digits
    // have cost more than its own factors can make up for).
    const ExactDeck exact = ExactValuesOf(deck);
    const PlaneModel<Exact> exactModel = BuildModel(exact, decisions, false);
    std::vector<Exact> q(solved.begin(), solved.end());
    const SkylineMatrix* factors = &system.K;
    const auto correction = [&] {
        const std::vector<Exact> r = Residual(exact, exactModel, num, Displacements(exactModel, num, q));
        const std::vector<double> step = factors->Solve(std::vector<double>(r.begin(), r.end()), true);
        return std::vector<Exact>(step.begin(), step.end());
    };
    const auto added = [&](const std::vector<Exact>& step) {
        std::vector<Exact> sum = q;
        for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += step[k];
        return sum;
    };

    std::vector<Exact> step = correction();
    const std::vector<Vec3T<Exact>> corrected = Displacements(exactModel, num, added(step));
    std::vector<Vec3T<Exact>> change(corrected.size());
    for (std::size_t n = 0; n < corrected.size(); ++n)
        for (int i = 0; i < 3; ++i) change[n][i] = corrected[n][i] - u[n][i];
    Measured last = MeasureOf(change, corrected, exact.ownNodes);
    Measured stated = last;
    Exact statedError = 2 * last.relative;
    if (last.relative <= KeepBelow) {
        AtLeastTheRounding(system.K, model, num, statedError, stated);
        FillResults(deck, model, u, results);
        results.accuracy = {static_cast<double>(statedError), stated.node, stated.direction};
        return results;
    }

    std::optional<System> exactSystem;
    Measured previous = last;
    q = added(step);
    for (int steps = 1;; ++steps) {
        step = correction();
        std::vector<Vec3T<Exact>> moved(static_cast<std::size_t>(nodeCount));
        const std::vector<Vec3T<Exact>> now = Displacements(exactModel, num, added(step));
        const std::vector<Vec3T<Exact>> before = Displacements(exactModel, num, q);
        for (int n = 0; n < nodeCount; ++n)
            for (int i = 0; i < 3; ++i) moved[n][i] = now[n][i] - before[n][i];
        last = MeasureOf(moved, now, exact.ownNodes);
        const bool shrinks = std::isfinite(last.relative) && last.relative <= Shrink * previous.relative;
        // Corrections that stop shrinking within what the residual itself
        // rounds (or below a millionth of a warning's worth) are no reason
        // to change the factors.
        const Exact noise = std::max(NoiseMargin * ExactRounding * factors->WorstPivotRatio(), NoFurther);
        const bool atNoise = !shrinks && previous.relative <= noise;
        if (!shrinks || steps > MostSteps) {
            if (!atNoise && !exactSystem && !deck.exact.empty()) {
                // The factors of the exact values, rounded to double.
                const Deck rounded = RoundedToDouble(exact, deck);
                Decisions followed = decisions;
                const PlaneModel<double> roundedModel = BuildModel(rounded, followed, false);
                exactSystem = Assemble(rounded, roundedModel, num);
                Factorise(exactSystem->K, model, num);
                factors = &exactSystem->K;
                previous.relative = std::numeric_limits<Exact>::infinity();
                steps = 0;
                continue;
            }
            if (shrinks) {
                // Still shrinking when the steps ran out: the correction at
                // hand shows what is left.
                stated = last;
                statedError = 2 * last.relative;
            } else if (previous.relative <= SettledBelow) {
                stated = last.relative > previous.relative ? last : previous;
                statedError = 4 * std::max(last.relative, previous.relative);
            } else {
                stated = last;
                statedError = std::numeric_limits<Exact>::infinity();
            }
            break;
        }
        q = added(step);
        previous = last;
        if (last.relative <= Finished) {
            stated = last;
            statedError = 2 * last.relative;
            break;
        }
    }

    AtLeastTheRounding(*factors, model, num, statedError, stated);
    const std::vector<Vec3T<Exact>> refined = Displacements(exactModel, num, q);
    for (const Vec3T<Exact>& v : refined) {
        for (const Exact x : v) {
            if (!std::isfinite(static_cast<double>(x))) throw LostStiffnessNode(stated.node, DirectionName(stated.direction));
        }
    }
    FillResults(exact, exactModel, refined, results);
    results.accuracy = {static_cast<double>(statedError), stated.node, stated.direction};
    return results;
}

}  // namespace korvel::solver
