// The plane solution of a deck.
#include "solver/plane_solution.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/node_order.h"
#include "platform/numtext.h"
#include "solver/beam_element.h"
#include "solver/skyline.h"

namespace korvel::solver {

namespace {

using Vec3 = std::array<double, 3>;  // X, Z, θ of one node
using Mat3 = std::array<Vec3, 3>;

std::string Text(long long n) { return numtext::ShortForm(static_cast<double>(n)); }

double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const Vec3& a) { return std::sqrt(Dot(a, a)); }

// A rigid constraint p·u = value on one node; owner is the boundary element
// (from 0) or -1 for the node card's own restraint.
struct Constraint {
    Vec3 p{};
    double value = 0.0;
    int owner = -1;
    bool rotation = false;
};

// A few directions of one node (at most three in its X, Z, θ).
struct Directions {
    std::array<Vec3, 3> v{};
    std::size_t count = 0;
    std::size_t size() const { return count; }
    const Vec3& operator[](std::size_t k) const { return v[k]; }
    void push_back(const Vec3& d)
    {
        if (count == v.size()) throw std::logic_error("plane solution: more than three directions at a node");
        v[count++] = d;
    }
    const Vec3* begin() const { return v.data(); }
    const Vec3* end() const { return v.data() + count; }
};

// A node with rigid supports (or tied by links), and what they leave free:
// u = u0 + N·q. A node without one has u0 = 0 and N = I.
struct NodeSupport {
    std::vector<Constraint> rigid;
    Vec3 u0{};
    Directions free;  // orthonormal columns of N
};

// Springs on a node.
struct NodeSprings {
    Mat3 K{};
    Vec3 F{};  // spring forces at zero displacement (k·d·p)
};

// The orthonormal basis of the constrained directions of a node's rigid
// supports and the prescribed displacement along each.
struct RowBasis {
    Directions rows;
    std::array<double, 3> values{};
};

RowBasis BuildRows(const std::vector<Constraint>& rigid, int deckNode)
{
    RowBasis b;
    for (const Constraint& c : rigid) {
        const double size = Norm(c.p);
        Vec3 v = c.p;
        double value = c.value;
        for (std::size_t k = 0; k < b.rows.size(); ++k) {
            const double dot = Dot(c.p, b.rows[k]);
            for (int i = 0; i < 3; ++i) v[i] -= dot * b.rows[k][i];
            value -= dot * b.values[k];
        }
        const double rest = Norm(v);
        if (rest <= 1e-9 * size) {
            if (std::fabs(value) > 1e-9 * (std::fabs(c.value) + 1e-12)) {
                throw KorvelError("節点 " + Text(deckNode) + " の支点の強制変位が互いに矛盾しています");
            }
            continue;
        }
        for (int i = 0; i < 3; ++i) v[i] /= rest;
        b.rows.push_back(v);
        b.values[b.rows.size() - 1] = value / rest;
    }
    return b;
}

void BuildBasis(NodeSupport& b, int deckNode)
{
    const RowBasis rows = BuildRows(b.rigid, deckNode);
    for (std::size_t k = 0; k < rows.rows.size(); ++k) {
        for (int i = 0; i < 3; ++i) b.u0[i] += rows.values[k] * rows.rows[k][i];
    }
    Directions all = rows.rows;
    for (int axis = 0; axis < 3 && all.size() < 3; ++axis) {
        Vec3 v{};
        v[axis] = 1.0;
        for (const Vec3& q : all) {
            const double dot = Dot(v, q);
            for (int i = 0; i < 3; ++i) v[i] -= dot * q[i];
        }
        const double size = Norm(v);
        if (size <= 1e-6) continue;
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
Vec3 TranslationRow(const std::array<double, 3>& n) { return {n[0], n[2], 0.0}; }
Vec3 RotationRow(const std::array<double, 3>& n) { return {0.0, 0.0, -n[1]}; }

// Solves Σ λ_j p_j = R for the least λ (R within the constrained directions).
std::vector<double> SplitReaction(const NodeSupport& b, const Directions& rowBasis, const Vec3& R)
{
    const std::size_t m = b.rigid.size();
    const std::size_t r = rowBasis.size();
    std::vector<double> lambda(m, 0.0);
    if (r == 0) return lambda;
    // (Qᵀ PᵀP Q) z = Qᵀ R, then λ = P Q z.
    std::array<std::array<double, 4>, 3> A{};
    for (std::size_t a = 0; a < r; ++a) {
        for (std::size_t c = 0; c < r; ++c) {
            double sum = 0.0;
            for (const Constraint& k : b.rigid) sum += Dot(k.p, rowBasis[a]) * Dot(k.p, rowBasis[c]);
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
            const double f = A[row][col] / A[col][col];
            for (std::size_t c = col; c <= r; ++c) A[row][c] -= f * A[col][c];
        }
    }
    Vec3 y{};
    for (std::size_t a = 0; a < r; ++a) {
        const double z = A[a][r] / A[a][a];
        for (int i = 0; i < 3; ++i) y[i] += z * rowBasis[a][i];
    }
    for (std::size_t j = 0; j < m; ++j) lambda[j] = Dot(b.rigid[j].p, y);
    return lambda;
}

// One beam in its local axes. It is worked out again where it is needed (the
// same arithmetic gives the same bits) rather than kept for every beam.
struct BeamWork {
    int nodeI = 0, nodeJ = 0;  // from 0
    double c = 0.0, s = 0.0;
    Matrix6 k{};               // local, condensed
    Vector6 fixedEnd{};        // local, condensed
    std::array<double, 12> outOfPlane{};  // fixed-end components 2, 4, 6 at both ends
};

[[noreturn]] void BeamFailure(int number, const char* what)
{
    throw KorvelError("要素 " + Text(number) + "：" + what);
}

BeamWork PrepareBeam(const Deck& deck, const Beam& beam, int number)
{
    const DeckNode& a = deck.nodes[beam.nodeI - 1];
    const DeckNode& b = deck.nodes[beam.nodeJ - 1];
    if (a.y != b.y) BeamFailure(number, "X-Z 面の外にあります");
    BeamWork w;
    w.nodeI = beam.nodeI - 1;
    w.nodeJ = beam.nodeJ - 1;
    const double L = std::hypot(b.x - a.x, b.z - a.z);
    if (L == 0.0) BeamFailure(number, "長さが０です");
    w.c = (b.x - a.x) / L;
    w.s = (b.z - a.z) / L;

    const Material& m = deck.materials[beam.material - 1];
    const SectionSet& sec = deck.sections[beam.section - 1];
    BeamProperties p;
    p.E = m.E;
    p.G = m.E / (2.0 * (1.0 + m.nu));
    p.A = sec.ax;
    p.As = sec.a3;
    p.I = sec.i2;
    p.L = L;
    w.k = LocalStiffness(p);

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
        const FixedEndSet& f = deck.fixedEndSets[beam.fixedEndSet - 1];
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
bool IsLink(const Deck& deck, const Beam& beam)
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
struct Column {
    Vec3 v;
    int unknown;
};

// Every unknown a node's displacement is made of: its free directions and
// the X of its class of linked nodes.
struct Columns {
    std::array<Column, 4> c;
    std::size_t count = 0;
    std::size_t size() const { return count; }
    const Column& operator[](std::size_t k) const { return c[k]; }
    void push_back(const Column& column) { c[count++] = column; }
    const Column* begin() const { return c.data(); }
    const Column* end() const { return c.data() + count; }
};

// The forces of the links of every class, written as their end forces, and
// added to what their nodes give away (residual). `need`: per node, the X
// force it takes from outside besides the links. Each class is walked from
// the node that holds it (else from any of its nodes) over its links; a
// link carries what the nodes beyond it need, and a link that closes a loop
// carries nothing.
void LinkForces(const Deck& deck, const std::vector<bool>& isLink, const std::vector<int>& classRoot,
                const std::vector<int>& classAnchor, const std::vector<double>& need,
                std::vector<std::array<double, 12>>& beamForces, std::vector<Vec3>& residual)
{
    const std::size_t nodeCount = need.size();
    std::vector<std::vector<int>> linksAt(nodeCount);
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (!isLink[e]) continue;
        linksAt[deck.beams[e].nodeI - 1].push_back(static_cast<int>(e));
        linksAt[deck.beams[e].nodeJ - 1].push_back(static_cast<int>(e));
    }
    std::vector<bool> seen(nodeCount, false);
    for (std::size_t k = 0; k < classRoot.size(); ++k) {
        const int root = classAnchor[k] >= 0 ? classAnchor[k] : classRoot[k];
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
        std::vector<double> beyond(nodeCount, 0.0);
        for (std::size_t i = order.size(); i-- > 1;) {
            const int n = order[i];
            const double carried = need[n] + beyond[n];
            const Beam& link = deck.beams[via[i]];
            const int from = link.nodeI - 1 == n ? link.nodeJ - 1 : link.nodeI - 1;
            beyond[from] += carried;
            // What node n and the node it was reached from give the link.
            const double atN = -carried, atFrom = carried;
            const double tI = link.nodeI - 1 == n ? atN : atFrom;
            const double tJ = link.nodeI - 1 == n ? atFrom : atN;
            const DeckNode& a = deck.nodes[link.nodeI - 1];
            const DeckNode& b = deck.nodes[link.nodeJ - 1];
            const double L = std::hypot(b.x - a.x, b.z - a.z);
            const double c = L > 0.0 ? (b.x - a.x) / L : 1.0;
            const double s = L > 0.0 ? (b.z - a.z) / L : 0.0;
            std::array<double, 12>& out = beamForces[static_cast<std::size_t>(via[i])];
            out = {};
            // Along local 1: c·T; along local 3 (= −Q): s·T.
            out[0] = c * tI;
            out[2] = s * tI;
            out[6] = c * tJ;
            out[8] = s * tJ;
            residual[link.nodeI - 1][0] += tI;
            residual[link.nodeJ - 1][0] += tJ;
        }
    }
}

}  // namespace

UnstableNode::UnstableNode(int deckNode, std::string direction)
    : KorvelError("不安定構造です（入力デッキの節点 " + Text(deckNode) + " の " + direction + " 方向に剛性がありません）"),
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
    // Per node: its support and springs (-1 for none) and its first unknown.
    // Few nodes have either, so they are kept apart from the others.
    std::vector<NodeSupport> supports;
    std::vector<int> supportOf(static_cast<std::size_t>(nodeCount), -1);
    std::vector<NodeSprings> springs;
    std::vector<int> springsOf(static_cast<std::size_t>(nodeCount), -1);
    std::vector<int> firstUnknown(static_cast<std::size_t>(nodeCount), 0);
    const auto support = [&](int n) -> NodeSupport& {
        if (supportOf[n] < 0) {
            supportOf[n] = static_cast<int>(supports.size());
            supports.emplace_back();
        }
        return supports[supportOf[n]];
    };
    const auto rigid = [&](int n, const Constraint& c) { support(n).rigid.push_back(c); };
    static const NodeSprings noSprings{};
    const auto springsAt = [&](int n) -> const NodeSprings& {
        return springsOf[n] < 0 ? noSprings : springs[springsOf[n]];
    };
    static const NodeSupport noSupport = [] {
        NodeSupport b;
        BuildBasis(b, 0);
        return b;
    }();
    const auto supportAt = [&](int n) -> const NodeSupport& {
        return supportOf[n] < 0 ? noSupport : supports[supportOf[n]];
    };
    // The nodal load in X, Z, θ.
    const auto loadAt = [&](int n) -> Vec3 {
        const std::array<double, 6>& load = deck.loads[n];
        return {load[0], load[2], -load[4]};
    };

    // Supports, springs and loads of every node.
    for (int n = 0; n < nodeCount; ++n) {
        const DeckNode& node = deck.nodes[n];
        if (node.restraint[1] != 1 || node.restraint[3] != 1 || node.restraint[5] != 1) {
            throw KorvelError("節点 " + Text(n + 1) +
                              "：この解析は X-Z 面内だけを扱います（Y、RX、RZ を拘束してください）");
        }
        if (node.restraint[0] == 1) rigid(n, {{1, 0, 0}, 0.0, -1, false});
        if (node.restraint[2] == 1) rigid(n, {{0, 1, 0}, 0.0, -1, false});
        if (node.restraint[4] == 1) rigid(n, {{0, 0, 1}, 0.0, -1, true});
    }
    for (std::size_t k = 0; k < deck.boundaries.size(); ++k) {
        const Boundary& b = deck.boundaries[k];
        const double size = std::sqrt(b.dir[0] * b.dir[0] + b.dir[1] * b.dir[1] + b.dir[2] * b.dir[2]);
        const std::array<double, 3> n{b.dir[0] / size, b.dir[1] / size, b.dir[2] / size};
        const int at = b.node - 1;
        for (int part = 0; part < 2; ++part) {
            const bool rotation = part == 1;
            if ((rotation ? b.rotCode : b.dispCode) != 1) continue;
            const Vec3 p = rotation ? RotationRow(n) : TranslationRow(n);
            const double value = rotation ? b.rot : b.disp;
            if (Norm(p) <= 1e-12) {
                if (b.stiffness == 0.0 && value != 0.0) {
                    throw KorvelError("境界要素 " + Text(static_cast<long long>(k) + 1) +
                                      "：X-Z 面の外の強制変位は扱えません");
                }
                continue;
            }
            if (b.stiffness == 0.0) {
                rigid(at, {p, value, static_cast<int>(k), rotation});
            } else {
                if (springsOf[at] < 0) {
                    springsOf[at] = static_cast<int>(springs.size());
                    springs.emplace_back();
                }
                NodeSprings& node = springs[springsOf[at]];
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
    std::vector<bool> isLink(deck.beams.size(), false);
    std::vector<int> parent(static_cast<std::size_t>(nodeCount));
    for (int n = 0; n < nodeCount; ++n) parent[n] = n;
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (!IsLink(deck, deck.beams[e])) continue;
        isLink[e] = true;
        const int a = Root(parent, deck.beams[e].nodeI - 1);
        const int b = Root(parent, deck.beams[e].nodeJ - 1);
        if (a != b) parent[b] = a;
    }
    std::vector<int> classOf(static_cast<std::size_t>(nodeCount), -1);  // -1: not tied
    std::vector<int> classRoot;          // a node of each class
    std::vector<bool> classHeld;         // its X is prescribed
    std::vector<double> classValue;      // the prescribed X
    std::vector<int> classAnchor;        // the node whose support holds it, -1 for none
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (!isLink[e]) continue;
        for (const int end : {deck.beams[e].nodeI - 1, deck.beams[e].nodeJ - 1}) {
            const int root = Root(parent, end);
            if (classOf[root] < 0) {
                classOf[root] = static_cast<int>(classRoot.size());
                classRoot.push_back(root);
                classHeld.push_back(false);
                classValue.push_back(0.0);
                classAnchor.push_back(-1);
            }
            classOf[end] = classOf[root];
        }
    }
    for (int n = 0; n < nodeCount; ++n) {
        const int k = classOf[n];
        if (k < 0) continue;
        NodeSupport& node = support(n);
        std::vector<Constraint> kept;
        for (const Constraint& c : node.rigid) {
            if (c.p[0] == 0.0) {
                kept.push_back(c);
                continue;
            }
            if (c.rotation || c.p[1] != 0.0 || c.p[2] != 0.0) {
                throw KorvelError("節点 " + Text(n + 1) + "：同一変形の節点の傾斜した支点は扱えません");
            }
            const double value = c.value / c.p[0];
            if (classHeld[k] && std::fabs(value - classValue[k]) > 1e-12 * (std::fabs(value) + std::fabs(classValue[k]))) {
                throw KorvelError("節点 " + Text(n + 1) + "：同一変形の節点の X 方向の強制変位が互いに矛盾しています");
            }
            if (!classHeld[k]) {
                classHeld[k] = true;
                classValue[k] = value;
                classAnchor[k] = n;
            }
            if (classAnchor[k] == n) kept.push_back(c);  // the support that holds the class, with its reaction
        }
        // X belongs to the class: the node's own unknowns span Z and θ.
        if (classAnchor[k] != n) kept.push_back({{1, 0, 0}, classHeld[k] ? classValue[k] : 0.0, -2, false});
        node.rigid = std::move(kept);
    }
    for (int n = 0; n < nodeCount; ++n) {
        if (supportOf[n] >= 0) BuildBasis(supports[supportOf[n]], n + 1);
    }
    for (int n = 0; n < nodeCount; ++n) {
        if (classOf[n] >= 0 && classHeld[classOf[n]]) supports[supportOf[n]].u0[0] = classValue[classOf[n]];
    }

    // The beams but the links join their nodes. Each is worked out (and a beam
    // the plane cannot hold refused, in the deck's order) where its terms are
    // assembled, and again for its end forces.
    std::vector<std::pair<int, int>> edges;
    edges.reserve(deck.beams.size());
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (!isLink[e]) edges.emplace_back(deck.beams[e].nodeI - 1, deck.beams[e].nodeJ - 1);
    }

    // Unknowns numbered node by node in the reverse Cuthill-McKee order.
    int unknowns = 0;
    for (const int n : ReverseCuthillMcKee(nodeCount, edges)) {
        firstUnknown[n] = unknowns;
        unknowns += static_cast<int>(supportAt(n).free.size());
    }
    const int nodeUnknowns = unknowns;
    std::vector<int> classUnknown(classRoot.size(), -1);
    for (std::size_t k = 0; k < classRoot.size(); ++k) {
        if (!classHeld[k]) classUnknown[k] = unknowns++;
    }
    // Every unknown a node's displacement is made of.
    const auto columns = [&](int n) {
        Columns cols;
        const Directions& free = supportAt(n).free;
        for (std::size_t k = 0; k < free.size(); ++k) cols.push_back({free[k], firstUnknown[n] + static_cast<int>(k)});
        if (classOf[n] >= 0 && classUnknown[classOf[n]] >= 0) cols.push_back({{1, 0, 0}, classUnknown[classOf[n]]});
        return cols;
    };
    std::vector<int> firstRow(static_cast<std::size_t>(unknowns));
    for (int u = 0; u < unknowns; ++u) firstRow[u] = u;
    // The unknowns of one node or of a beam's two nodes reach each other.
    const auto couple = [&](int a, int b) {
        const Columns sets[2] = {columns(a), b >= 0 ? columns(b) : Columns{}};
        int low = unknowns;
        for (const Columns& set : sets)
            for (const Column& c : set) low = std::min(low, c.unknown);
        for (const Columns& set : sets)
            for (const Column& c : set) firstRow[c.unknown] = std::min(firstRow[c.unknown], low);
    };
    for (int n = 0; n < nodeCount; ++n) couple(n, -1);
    for (const auto& [a, b] : edges) couple(a, b);

    SkylineMatrix K(firstRow);
    std::vector<double> F(static_cast<std::size_t>(unknowns), 0.0);

    // Node terms: springs, loads and what the prescribed part u0 costs.
    for (int n = 0; n < nodeCount; ++n) {
        const NodeSupport& b = supportAt(n);
        const NodeSprings& springK = springsAt(n);
        const Vec3 load = loadAt(n);
        Vec3 force{};
        for (int i = 0; i < 3; ++i) {
            force[i] = load[i] + springK.F[i];
            for (int j = 0; j < 3; ++j) force[i] -= springK.K[i][j] * b.u0[j];
        }
        const Columns cols = columns(n);
        for (std::size_t a = 0; a < cols.size(); ++a) {
            F[cols[a].unknown] += Dot(cols[a].v, force);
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

    // Beam terms.
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (isLink[e]) continue;
        const BeamWork w = PrepareBeam(deck, deck.beams[e], static_cast<int>(e) + 1);
        const Matrix6 Ke = StiffnessToPlane(w.k, w.c, w.s);  // in the plane
        const int ends[2] = {w.nodeI, w.nodeJ};
        const Vector6 equivalent = ToPlane(w.fixedEnd, w.c, w.s);
        Vector6 u0{};
        for (int end = 0; end < 2; ++end)
            for (int i = 0; i < 3; ++i) u0[3 * end + i] = supportAt(ends[end]).u0[i];
        Vector6 force{};
        for (int i = 0; i < 6; ++i) {
            force[i] = -equivalent[i];
            for (int j = 0; j < 6; ++j) force[i] -= Ke[i][j] * u0[j];
        }
        const Columns cols[2] = {columns(ends[0]), columns(ends[1])};
        for (int ea = 0; ea < 2; ++ea) {
            for (const Column& ca : cols[ea]) {
                const int row = ca.unknown;
                double f = 0.0;
                for (int i = 0; i < 3; ++i) f += ca.v[i] * force[3 * ea + i];
                F[row] += f;
                for (int eb = 0; eb < 2; ++eb) {
                    for (const Column& cb : cols[eb]) {
                        const int col = cb.unknown;
                        if (col < row) continue;
                        double sum = 0.0;
                        for (int i = 0; i < 3; ++i)
                            for (int j = 0; j < 3; ++j) sum += ca.v[i] * Ke[3 * ea + i][3 * eb + j] * cb.v[j];
                        K.Add(row, col, sum);
                    }
                }
            }
        }
    }

    std::vector<double> q;
    try {
        K.Factorise();
        q = K.Solve(F);
    } catch (const UnstableError& e) {
        if (e.Unknown() >= nodeUnknowns) {
            for (std::size_t k = 0; k < classRoot.size(); ++k) {
                if (classUnknown[k] == e.Unknown()) throw UnstableNode(classRoot[k] + 1, "X");
            }
        }
        for (int n = 0; n < nodeCount; ++n) {
            const Directions& free = supportAt(n).free;
            const int k = e.Unknown() - firstUnknown[n];
            if (k >= 0 && k < static_cast<int>(free.size())) throw UnstableNode(n + 1, DirectionOf(free[k]));
        }
        throw;
    }

    // Node displacements u = u0 + N q.
    std::vector<Vec3> u(static_cast<std::size_t>(nodeCount));
    for (int n = 0; n < nodeCount; ++n) {
        u[n] = supportAt(n).u0;
        for (const Column& c : columns(n)) {
            for (int i = 0; i < 3; ++i) u[n][i] += c.v[i] * q[c.unknown];
        }
        for (double& v : u[n]) CheckedFinite(v, "変位が範囲を超えました");
        results.displacements[n] = {u[n][0], 0.0, u[n][1], 0.0, -u[n][2], 0.0};
    }

    // Beam end forces, and the forces the beams take from their nodes.
    std::vector<Vec3> residual(static_cast<std::size_t>(nodeCount));
    for (std::size_t e = 0; e < deck.beams.size(); ++e) {
        if (isLink[e]) continue;
        const BeamWork w = PrepareBeam(deck, deck.beams[e], static_cast<int>(e) + 1);
        Vector6 plane{};
        for (int i = 0; i < 3; ++i) {
            plane[i] = u[w.nodeI][i];
            plane[3 + i] = u[w.nodeJ][i];
        }
        const Vector6 d = ToLocal(plane, w.c, w.s);
        Vector6 f = w.fixedEnd;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) f[i] += w.k[i][j] * d[j];
        std::array<double, 12>& out = results.beamForces[e];
        out = w.outOfPlane;
        for (int end = 0; end < 2; ++end) {
            out[6 * end] = f[3 * end];
            out[6 * end + 2] = -f[3 * end + 1];
            out[6 * end + 4] = f[3 * end + 2];
        }
        const Vector6 g = ToPlane(f, w.c, w.s);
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
    if (!classRoot.empty()) {
        std::vector<double> need(static_cast<std::size_t>(nodeCount), 0.0);
        for (int n = 0; n < nodeCount; ++n) {
            if (classOf[n] < 0) continue;
            const NodeSprings& springK = springsAt(n);
            need[n] = residual[n][0] - loadAt(n)[0] - springK.F[0];
            for (int j = 0; j < 3; ++j) need[n] += springK.K[0][j] * u[n][j];
        }
        LinkForces(deck, isLink, classRoot, classAnchor, need, results.beamForces, residual);
    }

    // Support reactions: what the beams take less the loads and springs,
    // shared among the node's rigid supports.
    // A node without rigid supports has none to share.
    for (int n = 0; n < nodeCount; ++n) {
        if (supportOf[n] < 0) continue;
        const NodeSupport& b = supports[supportOf[n]];
        const NodeSprings& springK = springsAt(n);
        const Vec3 load = loadAt(n);
        Vec3 R{};
        for (int i = 0; i < 3; ++i) {
            R[i] = residual[n][i] - load[i] - springK.F[i];
            for (int j = 0; j < 3; ++j) R[i] += springK.K[i][j] * u[n][j];
        }
        const std::vector<double> lambda = SplitReaction(b, BuildRows(b.rigid, n + 1).rows, R);
        for (std::size_t j = 0; j < b.rigid.size(); ++j) {
            const Constraint& c = b.rigid[j];
            if (c.owner < 0) continue;
            std::array<double, 7>& out = results.boundaryForces[c.owner];
            out[c.rotation ? 4 : 0] += lambda[j];
        }
    }
    for (std::size_t k = 0; k < deck.boundaries.size(); ++k) {
        const Boundary& b = deck.boundaries[k];
        const double size = std::sqrt(b.dir[0] * b.dir[0] + b.dir[1] * b.dir[1] + b.dir[2] * b.dir[2]);
        const std::array<double, 3> n{b.dir[0] / size, b.dir[1] / size, b.dir[2] / size};
        std::array<double, 7>& out = results.boundaryForces[k];
        const Vec3& un = u[b.node - 1];
        const double along = Dot(TranslationRow(n), un);
        const double about = Dot(RotationRow(n), un);
        if (b.stiffness != 0.0) {
            if (b.dispCode == 1) out[0] = b.stiffness * (b.disp - along);
            if (b.rotCode == 1) out[4] = b.stiffness * (b.rot - about);
        }
        out[1] = out[0] * n[0];
        out[2] = out[0] * n[1];
        out[3] = out[0] * n[2];
        out[5] = along;
        out[6] = about;
    }
    return results;
}

}  // namespace korvel::solver
