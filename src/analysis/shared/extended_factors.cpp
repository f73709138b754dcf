// The long double factors of a model's equations for its corrections.
#include "analysis/shared/extended_factors.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/double_double.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/frame_factors.h"
#include "analysis/shared/left_out_turns.h"
#include "analysis/shared/member_stiffness.h"
#include "analysis/shared/node_renumbering.h"
#include "analysis/shared/section_quantities.h"
#include "analysis/shared/solution_refinement.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/stiffness_records.h"
#include "platform/error.h"

namespace korvel::analysis {

namespace {

// A term of the equations: row, column (unknowns), value.
struct Term {
    int row;
    int col;
    long double value;
};

// The direction cosines and the reciprocal length of a member from its end
// coordinates, worked out in double-double.
struct Direction {
    long double c = 0, s = 0, invL = 0;
};

// Taking the coordinate differences with TwoSum keeps the digits that a plain subtraction of two
// close coordinates would round away; only the finished quotients go down to long double. Ends at
// (0, 0) and (3, 4) give L = 5, c = 0.6, s = 0.8 and invL = 0.2. The ends must not coincide, since
// L divides all three.
Direction DirectionOf(const ElementEnds& ends)
{
    const DoubleDouble dx = TwoSum(ends.xJ, -ends.xI);
    const DoubleDouble dy = TwoSum(ends.yJ, -ends.yI);
    const DoubleDouble L = Sqrt(dx * dx + dy * dy);
    Direction d;
    d.c = (dx / L).Long();
    d.s = (dy / L).Long();
    d.invL = (DoubleDouble{1.0, 0.0} / L).Long();
    return d;
}

}  // namespace

std::vector<int> UnknownsOf(const core::AnalysisModelRec& model, std::vector<int> order)
{
    const SolverTables tables = BuildSolverTables(model);
    const int N = model.NodeCount;
    std::vector<int> unknownOf(static_cast<std::size_t>(3 * std::max(N, 0)) + 1, -1);
    // An order of any other length than N, the empty one included, gives way to 1..N. One of
    // length N is used as it is, so it has to name each position once.
    if (static_cast<int>(order.size()) != N) {
        order.resize(static_cast<std::size_t>(std::max(N, 0)));
        for (int p = 1; p <= N; ++p) order[static_cast<std::size_t>(p - 1)] = p;
    }
    // With groups, a node's X is numbered through shared.numbers alone and CodeU is not looked at
    // here: number 0 leaves the X without an unknown.
    const bool withGroups = model.AnalysisType == 2 && model.SameDispCount > 0;
    SharedUNumbering shared;
    std::vector<int> held;
    // A group's X is numbered at its last node in that order: every column
    // between its nodes would otherwise reach back to it.
    std::vector<int> lastNode;
    if (withGroups) {
        shared = NumberSharedU(model, tables);
        held = HeldGroupAnchors(model, shared.numbers, shared.count);
        lastNode.assign(static_cast<std::size_t>(shared.count) + 1, 0);
        for (const int p : order) {
            const int t = shared.numbers[static_cast<std::size_t>(p)];
            // Later nodes overwrite earlier ones, so what stays is the group's last node in
            // `order`, not the one with the highest position.
            if (t != 0) lastNode[static_cast<std::size_t>(t)] = p;
        }
    }
    std::vector<int> groupUnknown(static_cast<std::size_t>(shared.count) + 1, -1);
    int count = 0;
    for (const int p : order) {
        const core::NodeRec& node = model.Nodes[p];
        if (withGroups) {
            const int t = shared.numbers[static_cast<std::size_t>(p)];
            if (t != 0 && held[static_cast<std::size_t>(t)] == 0 && lastNode[static_cast<std::size_t>(t)] == p) {
                groupUnknown[static_cast<std::size_t>(t)] = count++;
            }
        } else if (node.CodeU != 1) {
            unknownOf[static_cast<std::size_t>(3 * p - 2)] = count++;
        }
        if (node.CodeV != 1) unknownOf[static_cast<std::size_t>(3 * p - 1)] = count++;
        if (node.CodeR != 1) unknownOf[static_cast<std::size_t>(3 * p)] = count++;
    }
    // A group's number exists only once its last node has been passed, so its nodes get it in a
    // second pass. With nodes 1 and 2 in one group and their other directions free, node 1 takes 0
    // and 1, node 2 takes 2 for the X, then 3 and 4; equations 1 and 4 both end at 2. A held group
    // still has −1 here and passes that on.
    for (int p = 1; p <= N && withGroups; ++p) {
        const int t = shared.numbers[static_cast<std::size_t>(p)];
        if (t != 0) unknownOf[static_cast<std::size_t>(3 * p - 2)] = groupUnknown[static_cast<std::size_t>(t)];
    }
    return unknownOf;
}

ExtendedFactors::ExtendedFactors(const core::AnalysisModelRec& model)
{
    // In the node table's order where its profile is small; where it is
    // large (a wide band) or the reduction fails in it, in the order of the
    // narrowest band, and in the node table's order up to MaxEntries as the
    // last resort.
    const bool built = Build(model, {}, PreferNarrowAbove);
    // Build's result tells only whether the profile fitted; whether the reduction went through is
    // in m_usable, which each Build clears first.
    if (m_usable) return;
    std::vector<int> narrow = NarrowNodeOrders(model).narrow;
    if (!narrow.empty() && Build(model, std::move(narrow), MaxEntries) && m_usable) return;
    // If the first attempt was built, its reduction failed, and the same order under a higher
    // limit would only fail again. The repeat is for a profile that PreferNarrowAbove turned away.
    if (!built) Build(model, {}, MaxEntries);
}

// Collects every stiffness term in a list first, because the profile's shape must be known before
// its storage is made; the list then gives the shape, is added in, and Factor reduces the result.
// True comes back even when Factor stops at a bad pivot.
bool ExtendedFactors::Build(const core::AnalysisModelRec& model, std::vector<int> order, std::size_t most)
{
    const SolverTables tables = BuildSolverTables(model);
    CheckElementsAndSprings(model, tables);
    const int N = model.NodeCount;
    const bool grid = IsGrid(model);
    m_usable = false;
    m_factors = {};

    // The unknowns, node by node.
    m_unknownOf = UnknownsOf(model, std::move(order));
    m_unknowns = 0;
    for (const int u : m_unknownOf) m_unknowns = std::max(m_unknowns, u + 1);
    const auto unknown = [&](int p, int d) { return m_unknownOf[static_cast<std::size_t>(3 * p - 3 + d)]; };

    // The terms: members, springs, ties on the free turns.
    std::vector<Term> terms;
    // Dropping a term without an unknown on either side is what takes fixed and held directions
    // out of the equations. Zeros are dropped too, as they would widen the profile for nothing.
    const auto add = [&](int r, int c, long double v) {
        if (r >= 0 && c >= 0 && v != 0) terms.push_back({r, c, v});
    };
    for (int row = 1; row <= model.ElementCount; ++row) {
        const ElementEnds ends = EndsOf(model, tables, row);
        const MemberDeformationStiffness k = DeformationStiffness(ElementQuantities(model, tables, row));
        if (k.axial == 0 && k.ii == 0 && k.ij == 0 && k.jj == 0) continue;
        const Direction d = DirectionOf(ends);
        const long double alpha = FrameFactor(model, {ends.xI, ends.xJ});
        // The deformations against the six end displacements, and their stiffness.
        long double G[3][6] = {};
        long double S[3][3] = {};
        int rows = 3;
        if (!grid) {
            const long double sl = d.s * d.invL, cl = d.c * d.invL;
            const long double e[6] = {-d.c, -d.s, 0, d.c, d.s, 0};
            const long double aI[6] = {-sl, cl, 1, sl, -cl, 0};
            const long double aJ[6] = {-sl, cl, 0, sl, -cl, 1};
            std::copy(e, e + 6, G[0]);
            std::copy(aI, aI + 6, G[1]);
            std::copy(aJ, aJ + 6, G[2]);
            S[0][0] = k.axial;
            S[1][1] = k.ii;
            S[1][2] = S[2][1] = k.ij;
            S[2][2] = k.jj;
        } else {
            rows = 2;
            // The unknowns here are Z, θx and θy. Only the rotation across the member enters,
            // −s·θx + c·θy, so a turn about the member's own axis gets no stiffness, and k.axial
            // has no row.
            const long double aI[6] = {-d.invL, -d.s, d.c, d.invL, 0, 0};
            const long double aJ[6] = {-d.invL, 0, 0, d.invL, -d.s, d.c};
            std::copy(aI, aI + 6, G[0]);
            std::copy(aJ, aJ + 6, G[1]);
            S[0][0] = k.ii;
            S[0][1] = S[1][0] = k.ij;
            S[1][1] = k.jj;
        }
        int dof[6];
        for (int dd = 1; dd <= 3; ++dd) {
            dof[dd - 1] = unknown(ends.posI, dd);
            dof[dd + 2] = unknown(ends.posJ, dd);
        }
        for (int a = 0; a < 6; ++a) {
            for (int b = 0; b < 6; ++b) {
                long double v = 0;
                for (int x = 0; x < rows; ++x) {
                    if (G[x][a] == 0) continue;
                    for (int y = 0; y < rows; ++y) v += G[x][a] * S[x][y] * G[y][b];
                }
                // All 36 pairs are needed, not just one triangle: where both ends share one X
                // unknown, the two mixed terms both land on its diagonal. For a member along X
                // that makes k − k − k + k = 0, as its ends cannot part.
                add(dof[a], dof[b], alpha * v);
            }
        }
    }
    for (int k = 1; k <= model.SpringCount; ++k) {
        const int p = tables.nodePosition.Find(model.Springs[k].Node);
        const std::array<double, 3> constants = SpringConstants(model, model.Springs[k]);
        const long double alpha = FrameFactor(model, {model.Nodes[p].X});
        for (int dd = 1; dd <= 3; ++dd) {
            add(unknown(p, dd), unknown(p, dd), alpha * constants[static_cast<std::size_t>(dd - 1)]);
        }
    }
    // A free turn gets a tie of the size of its node's rotational terms.
    const std::vector<FreeTurn> turns = FreeTurns(model);
    const std::vector<bool> leftOut = LeftOutTurns(model);
    // Unknowns left at 0 pour their terms into rotational[0], which is not read afterwards. On a
    // frame that is all of them, so a frame's ties have the size 1.
    std::vector<int> rotationOf(static_cast<std::size_t>(m_unknowns), 0);  // by unknown: its node, for a grid's rotations
    for (int p = 1; p <= N && grid; ++p) {
        for (const int d : {2, 3}) {
            if (unknown(p, d) >= 0) rotationOf[static_cast<std::size_t>(unknown(p, d))] = p;
        }
    }
    std::vector<long double> rotational(static_cast<std::size_t>(N) + 1, 0);
    for (const Term& t : terms) {
        if (t.row == t.col) rotational[static_cast<std::size_t>(rotationOf[static_cast<std::size_t>(t.row)])] += std::fabs(t.value);
    }
    for (int p = 1; p <= N; ++p) {
        const bool outX = leftOut[static_cast<std::size_t>(3 * p - 1)];
        const bool outY = leftOut[static_cast<std::size_t>(3 * p)];
        if (!outX && !outY) continue;
        // A node without any rotational stiffness falls back to 1, as a tie of 0 would leave a
        // zero pivot.
        const long double size = rotational[static_cast<std::size_t>(p)] > 0 ? rotational[static_cast<std::size_t>(p)] : 1;
        const FreeTurn& turn = turns[static_cast<std::size_t>(p)];
        if (grid && turn.kind == FreeTurn::Kind::GridAxis) {
            const int u[2] = {unknown(p, 2), unknown(p, 3)};
            const long double z[2] = {turn.ax, turn.ay};
            for (int a = 0; a < 2; ++a) {
                // The tie resists the turn about the axis and nothing else. With the axis (0.6,
                // 0.8) and size 100 it adds 36, 48, 48 and 64; the turn across the axis, (−0.8,
                // 0.6), meets −28.8 + 28.8 = 0, so the bending the members do carry is unchanged.
                for (int b = 0; b < 2; ++b) add(u[a], u[b], size * z[a] * z[b]);
            }
        } else {
            if (outX) add(unknown(p, 2), unknown(p, 2), size);
            if (outY) add(unknown(p, 3), unknown(p, 3), size);
        }
    }

    // The profile.
    std::vector<int> first(static_cast<std::size_t>(m_unknowns));
    // Starting each column at its own diagonal keeps the diagonal in the profile even where no
    // term reaches the column.
    for (int j = 0; j < m_unknowns; ++j) first[static_cast<std::size_t>(j)] = j;
    for (const Term& t : terms) {
        const int lo = std::min(t.row, t.col), hi = std::max(t.row, t.col);
        int& f = first[static_cast<std::size_t>(hi)];
        f = std::min(f, lo);
    }
    // Tested before the matrix is made, so that a profile too large is never allocated; the last
    // column start is the total number of entries.
    if (ProfileColumnStarts(first).back() > most) return false;
    m_factors = ProfileMatrix<long double>(std::move(first));
    for (const Term& t : terms) {
        // Both triangles are in the list, so the lower one is passed over. Diagonal terms all
        // count, which the shared X of a group relies on.
        if (t.row > t.col) continue;  // the upper triangle, column by column
        m_factors.At(t.row, t.col) += t.value;
    }
    Factor();
    return true;
}

// Columns must be reduced from left to right, since each one uses those before it. m_usable is set
// only after the last column, so an early return leaves the factors marked unusable.
void ExtendedFactors::Factor()
{
    for (int j = 0; j < m_unknowns; ++j) {
        const long double pivot = m_factors.ReduceColumn(j, [](int, long double) {});
        // Written as a negation so that a NaN pivot is refused as well.
        if (!(pivot > 0) || !std::isfinite(pivot)) return;
        m_factors.Diagonal(j) = pivot;
    }
    m_usable = true;
}

// Solves LDLᵀ·x = residual per load case: forward, divide by the pivots, backward. It needs
// factors that are Usable. For the matrix [4 2; 2 3] the factors are 0.5 above the pivots 4 and 2;
// a residual of (8, 6) becomes (8, 2), then (2, 1), then (1.5, 1).
void ExtendedFactors::Solve(const CaseMatrix& residual, CaseMatrix& correction) const
{
    const int n = residual.Equations();
    correction = CaseMatrix(residual.Cases(), n);
    std::vector<long double> x(static_cast<std::size_t>(m_unknowns));
    for (int lc = 1; lc <= residual.Cases(); ++lc) {
        std::fill(x.begin(), x.end(), 0.0L);
        for (int e = 1; e <= n; ++e) {
            const int u = m_unknownOf[static_cast<std::size_t>(e)];
            // Added, not assigned: the nodes of a group share one unknown, and its equation is the
            // sum of theirs.
            if (u >= 0) x[static_cast<std::size_t>(u)] += residual(lc, e);
        }
        for (int j = 0; j < m_unknowns; ++j) {
            const int fj = m_factors.First(j);
            const long double* colJ = m_factors.Column(j);
            long double sum = x[static_cast<std::size_t>(j)];
            for (int i = fj; i < j; ++i) sum -= colJ[i - fj] * x[static_cast<std::size_t>(i)];
            x[static_cast<std::size_t>(j)] = sum;
        }
        for (int j = 0; j < m_unknowns; ++j) x[static_cast<std::size_t>(j)] /= m_factors.Diagonal(j);
        // Goes from the last column down, so that x[j] has already lost the parts of all later
        // unknowns when it is used.
        for (int j = m_unknowns - 1; j >= 0; --j) {
            const int fj = m_factors.First(j);
            const long double* colJ = m_factors.Column(j);
            const long double xj = x[static_cast<std::size_t>(j)];
            for (int i = fj; i < j; ++i) x[static_cast<std::size_t>(i)] -= colJ[i - fj] * xj;
        }
        for (int e = 1; e <= n; ++e) {
            const int u = m_unknownOf[static_cast<std::size_t>(e)];
            // The check comes after the cast, because a value that a long double holds may be too
            // large for a double.
            if (u >= 0) correction(lc, e) = CheckedFinite(static_cast<double>(x[static_cast<std::size_t>(u)]));
        }
    }
}

std::optional<CaseMatrix> SolveAfreshWithExtendedFactors(AnalysisRun& run, const core::AnalysisModelRec& model, int cases,
                                                         const std::vector<bool>& free,
                                                         const std::vector<bool>& loadedTurns, const CaseMatrix* loads)
{
    if (!run.StructureFoundStable) return std::nullopt;
    if (std::find(loadedTurns.begin(), loadedTurns.end(), true) != loadedTurns.end()) return std::nullopt;
    const ExtendedFactors extended(model);
    if (!extended.Usable()) return std::nullopt;
    // RefineAndTake writes its own error into the run, so the earlier accuracy is kept here to be
    // put back on refusal.
    const SolutionAccuracy before = run.AnalysisAccuracy;
    // Starting from zero displacements makes the first residual the loads themselves, so the first
    // correction is the whole solution and later ones refine it.
    CaseMatrix D(cases, 3 * model.NodeCount);
    RefineAndTake(
        run, model, free, D, [&](const CaseMatrix& r, CaseMatrix& correction) { extended.Solve(r, correction); },
        loads);
    // The negated comparison also refuses an estimate that is NaN.
    if (!(run.AnalysisAccuracy.Estimate() <= AccuracyRefuseAbove)) {
        run.AnalysisAccuracy = before;
        return std::nullopt;
    }
    return D;
}

}  // namespace korvel::analysis
