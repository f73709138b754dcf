// The structural stability check: unit stiffnesses, a profile elimination in
// long double in a narrow node order, and the strain energy of doubtful
// motions from the members' deformations.
#include "analysis/shared/structure_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/shared/member_stiffness.h"
#include "analysis/shared/node_renumbering.h"
#include "analysis/shared/roller_direction.h"
#include "analysis/shared/section_quantities.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/stiffness_records.h"
#include "platform/profile_matrix.h"

namespace korvel::analysis {

namespace {

// A pivot below this fraction of its assembled diagonal is settled by the
// strain energy of its motion. Stable structures of a few thousand members
// in a line keep pivots of 1e-12 of their diagonal and above.
constexpr long double DoubtfulPivot = 1e-8L;
// A motion whose strain energy is at most this fraction of its equation's
// assembled diagonal strains nothing: what is left is the rounding of the
// elimination that produced it.
constexpr long double NoStrain = 1e-15L;
// The motion of a doubtful pivot is refined at most this many times, and no
// more once a refinement takes less than this off its energy.
constexpr int MaxRefinements = 8;
constexpr long double RefinementGain = 0.5L;
// The direction (cos φ, sin φ) in which an inclined roller at `degrees`
// holds its node, φ = degrees + 90°, across the roller's slide. A slide with
// no more than ParallelSine of an axis lies across it, as a member axis
// does: the roller slides exactly along the other axis, so that what it
// leaves free is free whatever rounding its angle brings.
std::pair<long double, long double> RollerSupportDirection(double degrees)
{
    auto [s, c] = SinCosOfDegrees(degrees);
    if (std::fabs(s) <= ParallelSine) {
        s = 0;
        c = c < 0 ? -1 : 1;
    } else if (std::fabs(c) <= ParallelSine) {
        c = 0;
        s = s < 0 ? -1 : 1;
    }
    return {-s, c};
}

// A member that carries axial force or bending, with its unit stiffness
// quantities (E = 1, A = L, I = L³/12, no shear deformation) and its
// direction in long double.
struct CheckedMember {
    ElementEnds ends;
    MemberQuantities q;
    long double c = 0, s = 0, L = 0;
    bool bends = false;
};

std::vector<CheckedMember> UnitMembers(const core::AnalysisModelRec& model, const SolverTables& tables)
{
    const bool grid = IsGrid(model);
    ElementQuantitiesBySection quantities(model, tables);
    std::vector<CheckedMember> members;
    members.reserve(static_cast<std::size_t>(std::max(model.ElementCount, 0)));
    for (int row = 1; row <= model.ElementCount; ++row) {
        CheckedMember m;
        m.ends = EndsOf(model, tables, row);
        m.q = quantities.Of(row, m.ends);
        MemberQuantities& q = m.q;
        if (q.E == 0.0) continue;  // a member of no material carries nothing
        const bool axial = !grid && q.A != 0.0;
        m.bends = q.I != 0.0;
        if (!axial && !m.bends) continue;
        q.E = 1.0;
        q.G = 0.0;
        q.A = axial ? q.L : 0.0;
        q.I = m.bends ? q.L * q.L * q.L / 12.0 : 0.0;
        const core::NodeRec& nI = model.Nodes[m.ends.posI];
        const core::NodeRec& nJ = model.Nodes[m.ends.posJ];
        const long double dx = static_cast<long double>(nJ.X) - nI.X;
        const long double dy = static_cast<long double>(nJ.Y) - nI.Y;
        m.L = std::sqrt(dx * dx + dy * dy);
        if (m.L == 0) continue;
        m.c = dx / m.L;
        m.s = dy / m.L;
        members.push_back(m);
    }
    return members;
}

// True when the members alone are enough to hold every node: each node is
// fixed in all three directions or joined, through members rigidly
// connected at both ends that carry axial force and bending, to a node that
// is. Such a member strains under every motion of its ends but a rigid one,
// so what they join moves as one body, which the fixed node holds. All the
// rest that the check adds (the other members, springs, inclined rollers,
// group ties, free turns) can only stiffen that: their stiffnesses are never
// negative. That is settled without rounding; it is taken only where every
// member's rigid zones leave it at least a tenth of its length, so that its
// stiffness is well made, and the joining members' lengths give ordinary
// numbers for their unit stiffness terms (1, L/2, L²/3). Frames only: a
// grid's members carry no torsion.
bool HeldByRigidMembers(const core::AnalysisModelRec& model, const std::vector<CheckedMember>& members)
{
    const auto ordinaryLength = [](double L) { return L >= 1e-100 && L <= 1e100; };
    if (IsGrid(model)) return false;
    const int N = model.NodeCount;
    std::vector<int> parent(static_cast<std::size_t>(N) + 1);
    for (int p = 0; p <= N; ++p) parent[static_cast<std::size_t>(p)] = p;
    const auto root = [&](int p) {
        while (parent[static_cast<std::size_t>(p)] != p) {
            int& up = parent[static_cast<std::size_t>(p)];
            up = parent[static_cast<std::size_t>(up)];
            p = up;
        }
        return p;
    };
    for (const CheckedMember& m : members) {
        const MemberQuantities& q = m.q;
        if (!(q.lambdaI >= 0.0 && q.lambdaJ >= 0.0 && q.lambdaI + q.lambdaJ <= 0.9)) return false;
        const bool rigid = q.endCondI == 0 && q.endCondJ == 0 && q.A != 0.0 && m.bends && ordinaryLength(q.L) &&
                           ordinaryLength(static_cast<double>(m.L)) && std::isfinite(m.c) && std::isfinite(m.s);
        if (!rigid) continue;
        const int a = root(m.ends.posI), b = root(m.ends.posJ);
        parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
    }
    // Whether each body holds a node fixed in all three directions.
    std::vector<bool> held(static_cast<std::size_t>(N) + 1, false);
    for (int p = 1; p <= N; ++p) {
        const core::NodeRec& n = model.Nodes[p];
        if (n.CodeU == 1 && n.CodeV == 1 && n.CodeR == 1) held[static_cast<std::size_t>(root(p))] = true;
    }
    for (int p = 1; p <= N; ++p) {
        if (!held[static_cast<std::size_t>(root(p))]) return false;
    }
    return true;
}

// The free turns: what the members leave free at a node and no spring or
// fixity holds.
std::vector<FreeTurn> TurnsOf(const core::AnalysisModelRec& model, const SolverTables& tables,
                              const std::vector<CheckedMember>& members)
{
    const bool grid = IsGrid(model);
    const std::size_t slots = static_cast<std::size_t>(model.NodeCount) + 1;
    // Per node: the direction of the first member end there that carries
    // bending, and whether every later one lies parallel to it.
    struct Bending {
        bool any = false;
        bool parallel = true;
        long double ax = 0, ay = 0;
    };
    std::vector<Bending> bending(slots);
    const auto bend = [&](int p, long double c, long double s) {
        Bending& b = bending[static_cast<std::size_t>(p)];
        if (!b.any) {
            b.any = true;
            b.ax = c;
            b.ay = s;
        } else if (!(std::fabs(b.ax * s - b.ay * c) <= ParallelSine)) {
            b.parallel = false;
        }
    };
    for (const CheckedMember& m : members) {
        if (!m.bends) continue;
        if (m.q.endCondI != 1) bend(m.ends.posI, m.c, m.s);
        if (m.q.endCondJ != 1) bend(m.ends.posJ, m.c, m.s);
    }
    // Per node: the rotations that a spring holds (θx and θy on grids, θ on frames in the second).
    std::vector<std::array<bool, 2>> sprung(slots, {false, false});
    for (int k = 1; k <= model.SpringCount; ++k) {
        const std::size_t p = static_cast<std::size_t>(tables.nodePosition.Find(model.Springs[k].Node));
        const std::array<double, 3> constants = SpringConstants(model, model.Springs[k]);
        if (grid && constants[1] != 0.0) sprung[p][0] = true;
        if (constants[2] != 0.0) sprung[p][1] = true;
    }

    std::vector<FreeTurn> turns(slots);
    for (std::size_t p = 1; p < slots; ++p) {
        const core::NodeRec& n = model.Nodes[p];
        const Bending& dirs = bending[p];
        FreeTurn& turn = turns[p];
        if (!grid) {
            if (!dirs.any && n.CodeR != 1 && !sprung[p][1]) turn.kind = FreeTurn::Kind::Rotation;
            continue;
        }
        const bool heldX = n.CodeV == 1 || sprung[p][0];
        const bool heldY = n.CodeR == 1 || sprung[p][1];
        if (heldX && heldY) continue;
        long double ax = 0, ay = 0;
        if (!dirs.any) {
            if (!heldX && !heldY) {
                turn.kind = FreeTurn::Kind::GridBoth;
                continue;
            }
            ax = heldX ? 0 : 1;
            ay = heldX ? 1 : 0;
        } else {
            ax = dirs.ax;
            ay = dirs.ay;
            if (!dirs.parallel) continue;
            // The turn about the members' axis is free only where the held
            // rotation lies across that axis; else the members, the spring
            // and the support decide.
            if (heldX) {
                if (std::fabs(ax) > ParallelSine) continue;
                ax = 0;
                ay = 1;
            } else if (heldY) {
                if (std::fabs(ay) > ParallelSine) continue;
                ax = 1;
                ay = 0;
            }
        }
        turn.kind = FreeTurn::Kind::GridAxis;
        turn.ax = static_cast<double>(ax);
        turn.ay = static_cast<double>(ay);
    }
    return turns;
}

// The node order of the elimination (user positions by solve position; empty:
// the user's order): the paged path's own where it reorders, and the
// narrower reverse Cuthill-McKee order also where the user's band is beyond
// what the paged path takes, so that its refusal does not wait on the check.
// `pagedOrder` becomes the paged path's order.
std::vector<int> EliminationOrder(const core::AnalysisModelRec& model, std::optional<std::vector<int>>& pagedOrder)
{
    if (model.NodeCount <= MaxInCoreNodes) return {};
    NodeOrders orders = NarrowNodeOrders(model);
    pagedOrder = std::move(orders.paged);
    return std::move(orders.narrow);
}

// A member's unit stiffness: local, and in global axes in long double.
struct UnitStiffness {
    Matrix6 k;
    long double g[6][6] = {};
    // The terms of g that are not 0 (r, c), the only ones that change the
    // equations they are added to.
    std::array<std::pair<std::uint8_t, std::uint8_t>, 36> terms;
    int termCount = 0;
};

// A member with unit stiffness terms: its equations (−1 for a fixed one),
// its direction in long double and its stiffness (which members alike in
// length, direction, end conditions and rigid zones share).
struct UnitMember {
    int eq[6] = {};
    long double c = 0, s = 0, L = 0;
    bool grid = false;
    const UnitStiffness* stiffness = nullptr;
};

// What a unit stiffness depends on besides the model's kind (E = 1, G = 0
// and A and I from the length for every member): the element's length,
// rigid zones and end conditions (the bits of the numbers), which terms it
// carries, and its direction (finite, with the signs of its zeros).
struct StiffnessKey {
    std::array<std::uint64_t, 3> lengths;  // L, λI, λJ
    bool axial = false, bends = false;
    int endCondI = 0, endCondJ = 0;
    bool cNegative = false, sNegative = false;
    long double c = 0, s = 0;
    bool operator<(const StiffnessKey& o) const
    {
        return std::tie(lengths, axial, bends, endCondI, endCondJ, cNegative, sNegative, c, s) <
               std::tie(o.lengths, o.axial, o.bends, o.endCondI, o.endCondJ, o.cNegative, o.sNegative, o.c, o.s);
    }
};

// The member's stiffness turned into global axes in long double: at each end
// the local unknowns are P times the global ones (frames u, v, θ from U, V, θ;
// grids w, φ from W, θx, θy), and each pair of ends' block becomes Pᵀ·k·P.
void TurnToGlobal(UnitStiffness& m, long double c, long double s, bool isGrid)
{
    const long double frame[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    const long double grid[3][3] = {{1, 0, 0}, {0, -s, c}, {0, 0, 0}};
    const long double(&P)[3][3] = isGrid ? grid : frame;
    const int local = isGrid ? 2 : 3;
    if (!isGrid) {
        // Frames: P multiplied out, the terms of its zeros left out (they add nothing).
        for (int a = 0; a < 2; ++a) {
            for (int b = 0; b < 2; ++b) {
                long double kp[3][3];
                for (int r = 0; r < 3; ++r) {
                    const double* k = &m.k.v[3 * a + r][3 * b];
                    kp[r][0] = k[0] * c + k[1] * -s;
                    kp[r][1] = k[0] * s + k[1] * c;
                    kp[r][2] = k[2];
                }
                for (int col = 0; col < 3; ++col) {
                    m.g[3 * a][3 * b + col] = c * kp[0][col] + -s * kp[1][col];
                    m.g[3 * a + 1][3 * b + col] = s * kp[0][col] + c * kp[1][col];
                    m.g[3 * a + 2][3 * b + col] = kp[2][col];
                }
            }
        }
        return;
    }
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            // k·P of the block, then Pᵀ·(k·P).
            long double kp[3][3] = {};
            for (int r = 0; r < local; ++r) {
                for (int col = 0; col < 3; ++col) {
                    for (int t = 0; t < local; ++t) kp[r][col] += m.k.v[a * local + r][b * local + t] * P[t][col];
                }
            }
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col) {
                    long double sum = 0;
                    for (int r = 0; r < local; ++r) sum += P[r][row] * kp[r][col];
                    m.g[3 * a + row][3 * b + col] = sum;
                }
            }
        }
    }
}

// A unit stiffness along a ∙ x over one or two equations: a spring, an
// inclined roller, a group tie or an exempt free turn.
struct UnitTie {
    int eq[2] = {-1, -1};
    long double a[2] = {0, 0};
};

// The symmetric equations held column by column from each column's first
// coupled row down to the diagonal.
using Profile = ProfileMatrix<long double>;

// The equations are numbered as the user's node table gives them,
// 3·(position − 1) + direction − 1; the elimination takes them in its own
// node order.
class StructureCheck {
public:
    explicit StructureCheck(const core::AnalysisModelRec& model) : m_model(model), m_n(3 * model.NodeCount) {}

    // After Run: true when no node's turn is free.
    bool TurnsHeld() const { return m_turnsHeld; }

    // `pagedOrder` becomes the paged path's node order where it is found on the way.
    std::optional<MechanismAt> Run(std::optional<std::vector<int>>& pagedOrder)
    {
        const SolverTables tables = BuildSolverTables(m_model);
        CheckElementsAndSprings(m_model, tables);
        m_order = EliminationOrder(m_model, pagedOrder);
        const std::vector<CheckedMember> members = UnitMembers(m_model, tables);
        if (HeldByRigidMembers(m_model, members)) {
            // Every node is fixed or has a member end rigidly connected
            // that bends: no turn is free.
            m_turnsHeld = true;
            return std::nullopt;
        }
        Collect(tables, members);
        int first = Eliminate(m_n - 1);
        if (first < 0) return std::nullopt;
        if (!m_order.empty()) {
            // In the user's order the first equation that cannot be carried
            // closes the first leading block of equations that holds a
            // mechanism: the smallest last equation whose block, the later
            // ones held, is found a mechanism in the narrow order. The motion
            // just found lies within the equations eliminated up to it, whose
            // last in the user's order bounds the search.
            first = m_blockEnd;
            int stable = -1;
            while (first - stable > 1) {
                const int middle = stable + (first - stable) / 2;
                if (Eliminate(middle) >= 0) {
                    first = middle;
                } else {
                    stable = middle;
                }
            }
        }
        return MechanismAt{first / 3 + 1, first % 3 + 1, first + 1};
    }

private:
    bool Fixed(int p, int d) const
    {
        const core::NodeRec& n = m_model.Nodes[p];
        return (d == 1 ? n.CodeU : d == 2 ? n.CodeV : n.CodeR) == 1;
    }
    int Equation(int p, int d) const { return Fixed(p, d) ? -1 : 3 * (p - 1) + d - 1; }
    int UserPosition(int solvePosition) const
    {
        return m_order.empty() ? solvePosition : m_order[static_cast<std::size_t>(solvePosition - 1)];
    }

    void AddTie(int eq0, long double a0, int eq1, long double a1)
    {
        UnitTie t;
        t.eq[0] = eq0;
        t.a[0] = a0;
        t.eq[1] = eq1;
        t.a[1] = a1;
        if (t.eq[0] < 0 && t.eq[1] < 0) return;
        m_ties.push_back(t);
    }

    // The unit stiffness of a member: that of an alike member found before, else its own.
    const UnitStiffness* StiffnessOf(const CheckedMember& member, std::map<StiffnessKey, const UnitStiffness*>& alike)
    {
        const MemberQuantities& q = member.q;
        const bool finite = std::isfinite(member.c) && std::isfinite(member.s);
        StiffnessKey key;
        key.lengths = {std::bit_cast<std::uint64_t>(q.L), std::bit_cast<std::uint64_t>(q.lambdaI),
                       std::bit_cast<std::uint64_t>(q.lambdaJ)};
        key.axial = q.A != 0.0;
        key.bends = q.I != 0.0;
        key.endCondI = q.endCondI;
        key.endCondJ = q.endCondJ;
        key.cNegative = std::signbit(member.c);
        key.sNegative = std::signbit(member.s);
        key.c = member.c;
        key.s = member.s;
        if (finite) {
            const auto found = alike.find(key);
            if (found != alike.end()) return found->second;
        }
        UnitStiffness& stiffness = m_stiffness.emplace_back();
        stiffness.k = MemberStiffness(q);
        TurnToGlobal(stiffness, member.c, member.s, q.grid);
        for (std::uint8_t c = 0; c < 6; ++c) {
            for (std::uint8_t r = 0; r < 6; ++r) {
                if (stiffness.g[r][c] != 0) stiffness.terms[static_cast<std::size_t>(stiffness.termCount++)] = {r, c};
            }
        }
        if (finite) alike.emplace(key, &stiffness);
        return &stiffness;
    }

    void Collect(const SolverTables& tables, const std::vector<CheckedMember>& members)
    {
        const core::AnalysisModelRec& model = m_model;
        const bool grid = IsGrid(model);
        const int N = model.NodeCount;
        m_members.reserve(members.size());
        std::map<StiffnessKey, const UnitStiffness*> alike;
        for (const CheckedMember& checked : members) {
            UnitMember m;
            m.grid = grid;
            m.c = checked.c;
            m.s = checked.s;
            m.L = checked.L;
            m.stiffness = StiffnessOf(checked, alike);
            for (int d = 1; d <= 3; ++d) {
                m.eq[d - 1] = Equation(checked.ends.posI, d);
                m.eq[d + 2] = Equation(checked.ends.posJ, d);
            }
            m_members.push_back(m);
        }

        for (int k = 1; k <= model.SpringCount; ++k) {
            const int p = tables.nodePosition.Find(model.Springs[k].Node);
            const std::array<double, 3> constants = SpringConstants(model, model.Springs[k]);
            for (int d = 1; d <= 3; ++d) {
                if (constants[static_cast<std::size_t>(d - 1)] != 0.0) AddTie(Equation(p, d), 1, -1, 0);
            }
        }

        const std::vector<FreeTurn> turns = TurnsOf(model, tables, members);
        m_turnsHeld = std::all_of(turns.begin(), turns.end(),
                                  [](const FreeTurn& turn) { return turn.kind == FreeTurn::Kind::None; });
        for (int p = 1; p <= N; ++p) {
            const core::NodeRec& n = model.Nodes[p];
            if (!grid && model.InclinedRollerFlag == 1 && n.CodeU == 4 && n.CodeV == 4) {
                const auto [c, s] = RollerSupportDirection(n.RollerAngle);
                AddTie(Equation(p, 1), c, Equation(p, 2), s);
            }
            const FreeTurn& turn = turns[static_cast<std::size_t>(p)];
            switch (turn.kind) {
            case FreeTurn::Kind::None:
                break;
            case FreeTurn::Kind::Rotation:
                AddTie(Equation(p, 3), 1, -1, 0);
                break;
            case FreeTurn::Kind::GridBoth:
                AddTie(Equation(p, 2), 1, -1, 0);
                AddTie(Equation(p, 3), 1, -1, 0);
                break;
            case FreeTurn::Kind::GridAxis:
                AddTie(Equation(p, 2), turn.ax, Equation(p, 3), turn.ay);
                break;
            }
        }

        if (model.AnalysisType == 2 && model.SameDispCount > 0) {
            // Each group's nodes tied in a chain in the elimination's order.
            std::vector<int> solvePosition(static_cast<std::size_t>(N) + 1);
            for (int q = 1; q <= N; ++q) solvePosition[static_cast<std::size_t>(UserPosition(q))] = q;
            for (int g = 1; g <= model.SameDispCount; ++g) {
                const core::SameDispGroupRec& group = model.SameDispGroups[g];
                const int count = std::min(group.NodeCount, core::MaxGroupNodes);
                std::vector<int> positions;
                for (int i = 1; i <= count; ++i) {
                    const int p = tables.nodePosition.Find(group.Nodes[static_cast<std::size_t>(i)]);
                    if (p != 0) positions.push_back(solvePosition[static_cast<std::size_t>(p)]);
                }
                std::sort(positions.begin(), positions.end());
                positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
                for (std::size_t i = 1; i < positions.size(); ++i) {
                    AddTie(Equation(UserPosition(positions[i - 1]), 1), 1, Equation(UserPosition(positions[i]), 1), -1);
                }
            }
        }
    }

    // The slot of an equation in the elimination, −1 when it is held.
    int Slot(int eq) const { return eq < 0 ? -1 : m_slot[static_cast<std::size_t>(eq)]; }

    // Numbers the free equations up to `last` (the later ones held) in the
    // elimination's node order.
    void NumberSlots(int last)
    {
        m_slot.assign(static_cast<std::size_t>(m_n), -1);
        m_userEquation.clear();
        for (int q = 1; q <= m_model.NodeCount; ++q) {
            const int p = UserPosition(q);
            for (int d = 1; d <= 3; ++d) {
                const int eq = Equation(p, d);
                if (eq < 0 || eq > last) continue;
                m_slot[static_cast<std::size_t>(eq)] = static_cast<int>(m_userEquation.size());
                m_userEquation.push_back(eq);
            }
        }
    }

    // The first equation that the structure cannot carry with the equations
    // after `last` held, in the elimination's order; −1 when none. Sets
    // m_blockEnd to the last, in the user's order, of the equations
    // eliminated up to it.
    int Eliminate(int last)
    {
        NumberSlots(last);
        const int count = static_cast<int>(m_userEquation.size());
        std::vector<int> first;
        first.reserve(static_cast<std::size_t>(count));
        for (int j = 0; j < count; ++j) first.push_back(j);
        // A member couples each of its free slots with all the others: the
        // column of each reaches up to the first of them.
        const auto reach = [&](const int* slots, int n) {
            int lowest = count;
            for (int r = 0; r < n; ++r) {
                if (slots[r] >= 0) lowest = std::min(lowest, slots[r]);
            }
            for (int r = 0; r < n; ++r) {
                if (slots[r] < 0) continue;
                int& f = first[static_cast<std::size_t>(slots[r])];
                f = std::min(f, lowest);
            }
        };
        for (const UnitMember& m : m_members) {
            int slots[6];
            for (int r = 0; r < 6; ++r) slots[r] = Slot(m.eq[r]);
            reach(slots, 6);
        }
        for (const UnitTie& t : m_ties) {
            const int slots[2] = {Slot(t.eq[0]), Slot(t.eq[1])};
            reach(slots, 2);
        }

        Profile k(std::move(first));
        Assemble(k, count);
        const int j = Reduce(k, count);
        if (j < 0) return -1;
        m_blockEnd = *std::max_element(m_userEquation.begin(), m_userEquation.begin() + j + 1);
        return m_userEquation[static_cast<std::size_t>(j)];
    }

    // The members' and ties' terms on and above the diagonal, each term
    // added in the order of the members, then the ties; the assembled
    // diagonal kept aside.
    void Assemble(Profile& k, int count)
    {
        for (const UnitMember& m : m_members) {
            int slots[6];
            for (int r = 0; r < 6; ++r) slots[r] = Slot(m.eq[r]);
            const UnitStiffness& stiffness = *m.stiffness;
            for (int t = 0; t < stiffness.termCount; ++t) {
                const auto [r, c] = stiffness.terms[static_cast<std::size_t>(t)];
                const int i = slots[r], j = slots[c];
                if (i >= 0 && i <= j) k.Rows(j)[i] += stiffness.g[r][c];
            }
        }
        for (const UnitTie& t : m_ties) {
            for (int r = 0; r < 2; ++r) {
                for (int c = 0; c < 2; ++c) {
                    const int i = Slot(t.eq[r]), j = Slot(t.eq[c]);
                    if (i >= 0 && j >= 0 && i <= j) k.At(i, j) += t.a[r] * t.a[c];
                }
            }
        }
        m_diagonal.clear();
        m_diagonal.reserve(static_cast<std::size_t>(count));
        for (int j = 0; j < count; ++j) m_diagonal.push_back(k.At(j, j));
    }

    // Crout's reduction column by column: the column above the diagonal
    // becomes the unit upper factor, the diagonal the pivot. The slot of the
    // first pivot that stands for a motion straining nothing, or −1.
    int Reduce(Profile& k, int count)
    {
        for (int j = 0; j < count; ++j) {
            long double pivot = k.ReduceColumn(j, [](int, long double) {});
            const long double d = m_diagonal[static_cast<std::size_t>(j)];
            if (d <= 0.0) return j;
            if (!(pivot >= DoubtfulPivot * d)) {
                const long double energy = MotionEnergy(k, j, NoStrain * d);
                if (energy <= NoStrain * d) return j;
                pivot = energy;
            }
            k.Diagonal(j) = pivot;
        }
        return -1;
    }

    // The strain energy of the motion of slot j: its unknown 1, every later
    // one 0, the earlier ones such that only j carries a force. Of every
    // motion with those unknowns this one strains the structure least, by
    // the pivot; any other, such as one that rounding has spoilt, strains it
    // more. The motion is back-substituted through the reduced columns, then
    // refined with the forces that its members' deformations leave on the
    // earlier unknowns while its energy falls, and down to `none`.
    long double MotionEnergy(const Profile& k, int j, long double none)
    {
        const std::size_t size = static_cast<std::size_t>(j) + 1;
        m_motion.assign(size, 0.0L);
        m_motion[static_cast<std::size_t>(j)] = 1.0L;
        BackSubstitute(k, j, m_motion);
        long double energy = Strain(j);
        for (int step = 0; step < MaxRefinements && energy > none; ++step) {
            // The correction: the earlier unknowns' forces taken back through
            // the reduced columns and pivots, both ways.
            std::vector<long double>& f = m_forces;
            for (int c = 0; c < j; ++c) {
                const int fc = k.First(c);
                const long double* col = k.Column(c);
                long double sum = f[static_cast<std::size_t>(c)];
                for (int i = fc; i < c; ++i) sum -= col[i - fc] * f[static_cast<std::size_t>(i)];
                f[static_cast<std::size_t>(c)] = sum;
            }
            for (int c = 0; c < j; ++c) f[static_cast<std::size_t>(c)] /= k.At(c, c);
            f[static_cast<std::size_t>(j)] = 0;
            BackSubstitute(k, j - 1, f);
            m_previous = m_motion;
            for (std::size_t i = 0; i < size; ++i) m_motion[i] -= f[i];
            const long double refined = Strain(j);
            if (!(refined < energy)) {
                m_motion.swap(m_previous);
                break;
            }
            const bool settled = !(refined < RefinementGain * energy);
            energy = refined;
            if (settled) break;
        }
        return energy;
    }

    // x of slots 0..j − 1 less the reduced columns up to j times x.
    static void BackSubstitute(const Profile& k, int j, std::vector<long double>& x)
    {
        for (int c = j; c >= 1; --c) {
            const long double xc = x[static_cast<std::size_t>(c)];
            if (xc == 0) continue;
            const int fc = k.First(c);
            const long double* col = k.Column(c);
            for (int i = fc; i < c; ++i) x[static_cast<std::size_t>(i)] -= col[i - fc] * xc;
        }
    }

    // The strain energy of m_motion (slots 0..j), from the members'
    // deformations, the springs and ties; m_forces becomes the forces that
    // hold it, at slots 0..j.
    long double Strain(int j)
    {
        m_forces.assign(static_cast<std::size_t>(j) + 1, 0.0L);
        const auto x = [&](int eq) {
            const int slot = Slot(eq);
            return slot < 0 || slot > j ? 0.0L : m_motion[static_cast<std::size_t>(slot)];
        };
        const auto push = [&](int eq, long double force) {
            const int slot = Slot(eq);
            if (slot >= 0 && slot <= j) m_forces[static_cast<std::size_t>(slot)] += force;
        };

        long double energy = 0;
        for (const UnitMember& m : m_members) {
            // Member-axis displacements less the member's rigid motion.
            long double dl[6] = {};
            int size = 6;
            if (!m.grid) {
                const long double uI = m.c * x(m.eq[0]) + m.s * x(m.eq[1]);
                const long double vI = -m.s * x(m.eq[0]) + m.c * x(m.eq[1]);
                const long double uJ = m.c * x(m.eq[3]) + m.s * x(m.eq[4]);
                const long double vJ = -m.s * x(m.eq[3]) + m.c * x(m.eq[4]);
                const long double chord = (vJ - vI) / m.L;
                dl[2] = x(m.eq[2]) - chord;
                dl[3] = uJ - uI;
                dl[5] = x(m.eq[5]) - chord;
            } else {
                size = 4;
                const long double chord = (x(m.eq[3]) - x(m.eq[0])) / m.L;
                dl[1] = -m.s * x(m.eq[1]) + m.c * x(m.eq[2]) + chord;
                dl[3] = -m.s * x(m.eq[4]) + m.c * x(m.eq[5]) + chord;
            }
            long double fl[6] = {};
            bool strained = false;
            for (int r = 0; r < size; ++r) {
                if (dl[r] == 0) continue;
                strained = true;
                for (int c = 0; c < size; ++c) fl[c] += m.stiffness->k(c + 1, r + 1) * dl[r];
            }
            if (!strained) continue;
            for (int r = 0; r < size; ++r) energy += dl[r] * fl[r];
            // The member-end forces in global axes.
            if (!m.grid) {
                for (int end = 0; end < 2; ++end) {
                    const int o = 3 * end;
                    push(m.eq[o], m.c * fl[o] - m.s * fl[o + 1]);
                    push(m.eq[o + 1], m.s * fl[o] + m.c * fl[o + 1]);
                    push(m.eq[o + 2], fl[o + 2]);
                }
            } else {
                for (int end = 0; end < 2; ++end) {
                    const int o = 3 * end, l = 2 * end;
                    push(m.eq[o], fl[l]);
                    push(m.eq[o + 1], -m.s * fl[l + 1]);
                    push(m.eq[o + 2], m.c * fl[l + 1]);
                }
            }
        }
        for (const UnitTie& t : m_ties) {
            const long double stretch = t.a[0] * x(t.eq[0]) + t.a[1] * x(t.eq[1]);
            energy += stretch * stretch;
            push(t.eq[0], t.a[0] * stretch);
            push(t.eq[1], t.a[1] * stretch);
        }
        return energy;
    }

    const core::AnalysisModelRec& m_model;
    int m_n;
    std::vector<int> m_order;  // user position of solve position q at q − 1; empty: the user's order
    bool m_turnsHeld = false;  // no free turn: Run found every node's turn held
    std::vector<UnitMember> m_members;
    std::deque<UnitStiffness> m_stiffness;  // the members' stiffnesses, shared by alike members
    std::vector<UnitTie> m_ties;
    std::vector<int> m_slot;          // by equation
    std::vector<int> m_userEquation;  // by slot
    std::vector<long double> m_diagonal;  // by slot
    std::vector<long double> m_motion;    // by slot, of the doubtful pivot's motion
    std::vector<long double> m_previous;  // the motion before its last refinement
    std::vector<long double> m_forces;    // by slot, that hold the motion
    int m_blockEnd = -1;
};

}  // namespace

std::vector<FreeTurn> FreeTurns(const core::AnalysisModelRec& model, const SolverTables* checked)
{
    std::vector<FreeTurn> turns(static_cast<std::size_t>(std::max(model.NodeCount, 0)) + 1);
    if (model.NodeCount < 1) return turns;
    try {
        std::optional<SolverTables> built;
        const SolverTables& tables = CheckedTables(model, checked, built);
        return TurnsOf(model, tables, UnitMembers(model, tables));
    } catch (const std::exception&) {
        return turns;
    }
}

bool CheckStructure(const core::AnalysisModelRec& model, std::optional<MechanismAt>& mechanism)
{
    return CheckStructure(model, mechanism, nullptr);
}

bool CheckStructure(const core::AnalysisModelRec& model, std::optional<MechanismAt>& mechanism,
                    std::optional<std::vector<int>>* pagedOrder, bool* turnsHeld)
{
    mechanism.reset();
    std::optional<std::vector<int>> order;
    bool checked = false;
    bool held = false;
    if (model.NodeCount >= 1) {
        try {
            StructureCheck check(model);
            mechanism = check.Run(order);
            held = check.TurnsHeld();
            checked = true;
        } catch (const std::exception&) {
        }
    }
    if (pagedOrder != nullptr) *pagedOrder = std::move(order);
    if (turnsHeld != nullptr) *turnsHeld = checked && held;
    return checked;
}

std::optional<MechanismAt> FindMechanism(const core::AnalysisModelRec& model)
{
    std::optional<MechanismAt> mechanism;
    CheckStructure(model, mechanism);
    return mechanism;
}

}  // namespace korvel::analysis
