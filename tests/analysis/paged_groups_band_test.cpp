// A grouped frame above the in-core size, with floors in one group, a group
// of two nodes, a group of one listed node, a group held in X, nodes free in
// X outside every group (each its own shared variable) and a node fixed in X
// outside every group: RunSolver and the grouped stages give the
// displacements of an independent dense solve, written here in long double;
// and a node outside every group that nothing holds in X stops the analysis
// with the storey message of its shared number.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/groups/grouped_solution.h"
#include "analysis/groups_test_support.h"
#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/solver_test_support.h"
#include "core/model.h"
#include "platform/ui_port.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace paged_groups_band_test {

using namespace korvel;
using namespace korvel::analysis;
using korvel::analysis::testing::FileValues;
using korvel::analysis::testing::ModelBuilder;
using korvel::analysis::testing::SolveGroupedPaged;
using korvel::analysis::testing::WorkFolderGuard;

namespace {

constexpr int kBays = 3;
constexpr int kStoreys = 10;
constexpr int kCases = 3;
constexpr double kE = 2.1e7;

int NodeAt(int level, int col) { return 100 * level + col + 1; }

struct SectionValues {
    double A, I;
};
constexpr SectionValues kColumn{0.0256, 0.000546};
constexpr SectionValues kBeam{0.0134, 0.000721};

// 4 columns × 11 levels = 44 nodes; fixed bases; rigid joints throughout (no
// shear deformation, no rigid zones), so that the element stiffness is the
// textbook one. Groups: the floors of levels 2, 4 and 6 (level 4 held in X
// through its last node), the first two nodes of level 8, the third node of
// level 9 alone, and the last node of level 7 alone, held in X. The first
// node of level 5 is fixed in X outside every group; every other node above
// the base is free in X outside every group.
// A horizontal spring at the last node of level 10. Without `floors`, only
// the two groups of one node, so that no shared variable has several nodes.
core::AnalysisModelRec Frame(bool floors = true)
{
    ModelBuilder b(2, kCases);
    b.Section(1, kColumn.A, kColumn.I, 0.0, kE).Section(2, kBeam.A, kBeam.I, 0.0, kE);
    for (int level = 0; level <= kStoreys; ++level) {
        for (int col = 0; col <= kBays; ++col) {
            const int base = level == 0 ? 1 : 0;
            const int heldX = (level == 4 && col == kBays) || (level == 5 && col == 0) || (level == 7 && col == kBays);
            b.Node(NodeAt(level, col), 6.0 * col, 3.5 * level, base | heldX, base, base);
        }
    }
    int e = 0;
    for (int level = 1; level <= kStoreys; ++level) {
        for (int col = 0; col <= kBays; ++col) b.Element(++e, NodeAt(level - 1, col), NodeAt(level, col), 1);
        for (int col = 0; col < kBays; ++col) b.Element(++e, NodeAt(level, col), NodeAt(level, col + 1), 2);
    }
    const auto floor = [](int level) {
        std::vector<int> nodes;
        for (int col = 0; col <= kBays; ++col) nodes.push_back(NodeAt(level, col));
        return nodes;
    };
    if (floors) {
        b.Group(1, floor(2)).Group(2, floor(4)).Group(3, floor(6));
        b.Group(4, {NodeAt(8, 0), NodeAt(8, 1)}).Group(5, {NodeAt(9, 2)}).Group(6, {NodeAt(7, kBays)});
    } else {
        b.Group(1, {NodeAt(9, 2)}).Group(2, {NodeAt(7, kBays)});
    }
    b.Spring(NodeAt(kStoreys, kBays), 3.0, 0.0, 0.0);
    for (int level = 1; level <= kStoreys; ++level) {
        b.NodalLoad(1, NodeAt(level, 0), 0.5 * level, 0.0, 0.0);
        b.NodalLoad(1, NodeAt(level, 2), 0.0, -3.0, 0.2 * level);
        b.NodalLoad(2, NodeAt(level, level % (kBays + 1)), -0.7, -1.0 - 0.1 * level, 0.0);
        b.NodalLoad(3, NodeAt(level, kBays), 0.0, 0.0, -1.5);
    }
    return b.Model();
}

// A dense solve in long double of the frame's equations with every node's X
// replaced by its shared variable: a DISP group's, else the node's own when
// it is free in X, else none; a shared variable of a node fixed in X is 0.
struct DenseSolution {
    // By load case, 3 per node in node-table order.
    std::vector<long double> displacements;
    // The element and spring forces on every degree of freedom less its
    // nodal loads, alike.
    std::vector<long double> residuals;
};

DenseSolution DenseSolve(const core::AnalysisModelRec& m)
{
    const int N = m.NodeCount;
    std::vector<int> group(static_cast<std::size_t>(N) + 1, 0);
    const auto position = [&](int node) {
        for (int p = 1; p <= N; ++p) {
            if (m.Nodes[p].Node == node) return p;
        }
        return 0;
    };
    for (int g = 1; g <= m.SameDispCount; ++g) {
        for (int k = 1; k <= m.SameDispGroups[g].NodeCount; ++k) group[position(m.SameDispGroups[g].Nodes[k])] = g;
    }
    // The unknown of each degree of freedom 3p − 3 + d (d 0..2), −1 for none.
    std::vector<int> unknown(static_cast<std::size_t>(3 * N), -1);
    int n = 0;
    std::vector<int> groupUnknown(static_cast<std::size_t>(m.SameDispCount) + 1, -2);
    for (int p = 1; p <= N; ++p) {
        const int g = group[static_cast<std::size_t>(p)];
        if (g != 0 && m.Nodes[p].CodeU == 1) groupUnknown[static_cast<std::size_t>(g)] = -1;
    }
    for (int p = 1; p <= N; ++p) {
        const core::NodeRec& node = m.Nodes[p];
        const int g = group[static_cast<std::size_t>(p)];
        int& x = unknown[static_cast<std::size_t>(3 * p - 3)];
        if (g != 0) {
            if (groupUnknown[static_cast<std::size_t>(g)] == -2) groupUnknown[static_cast<std::size_t>(g)] = n++;
            x = groupUnknown[static_cast<std::size_t>(g)];
        } else if (node.CodeU != 1) {
            x = n++;
        }
        if (node.CodeV != 1) unknown[static_cast<std::size_t>(3 * p - 2)] = n++;
        if (node.CodeR != 1) unknown[static_cast<std::size_t>(3 * p - 1)] = n++;
    }
    std::vector<long double> K(static_cast<std::size_t>(n) * n, 0.0L);
    std::vector<long double> F(static_cast<std::size_t>(n) * kCases, 0.0L);
    // The whole matrix and load vectors over the 3N degrees of freedom.
    std::vector<long double> wholeK(static_cast<std::size_t>(9 * N * N), 0.0L);
    std::vector<long double> wholeF(static_cast<std::size_t>(3 * N) * kCases, 0.0L);
    const auto add = [&](int dofA, int dofB, long double v) {
        wholeK[static_cast<std::size_t>(dofA) * 3 * N + dofB] += v;
        const int a = unknown[static_cast<std::size_t>(dofA)];
        const int b = unknown[static_cast<std::size_t>(dofB)];
        if (a >= 0 && b >= 0) K[static_cast<std::size_t>(a) * n + b] += v;
    };
    for (int k = 1; k <= m.ElementCount; ++k) {
        const core::ElementRec& el = m.Elements[k];
        const int pi = position(el.NodeI);
        const int pj = position(el.NodeJ);
        const SectionValues s = el.Section == 1 ? kColumn : kBeam;
        const long double dx = static_cast<long double>(m.Nodes[pj].X) - m.Nodes[pi].X;
        const long double dy = static_cast<long double>(m.Nodes[pj].Y) - m.Nodes[pi].Y;
        const long double L = std::sqrt(dx * dx + dy * dy);
        const long double c = dx / L, sn = dy / L;
        const long double ea = kE * static_cast<long double>(s.A) / L;
        const long double ei = kE * static_cast<long double>(s.I);
        // Local stiffness (u, v, θ at I, then at J).
        long double k6[6][6] = {};
        k6[0][0] = k6[3][3] = ea;
        k6[0][3] = k6[3][0] = -ea;
        const long double a = 12 * ei / (L * L * L), b = 6 * ei / (L * L), d4 = 4 * ei / L, d2 = 2 * ei / L;
        const long double bend[4][4] = {{a, b, -a, b}, {b, d4, -b, d2}, {-a, -b, a, -b}, {b, d2, -b, d4}};
        const int map[4] = {1, 2, 4, 5};
        for (int r = 0; r < 4; ++r) {
            for (int q = 0; q < 4; ++q) k6[map[r]][map[q]] = bend[r][q];
        }
        long double T[6][6] = {};
        for (int end = 0; end < 2; ++end) {
            T[3 * end][3 * end] = c;
            T[3 * end][3 * end + 1] = sn;
            T[3 * end + 1][3 * end] = -sn;
            T[3 * end + 1][3 * end + 1] = c;
            T[3 * end + 2][3 * end + 2] = 1;
        }
        const int dof[6] = {3 * pi - 3, 3 * pi - 2, 3 * pi - 1, 3 * pj - 3, 3 * pj - 2, 3 * pj - 1};
        for (int r = 0; r < 6; ++r) {
            for (int q = 0; q < 6; ++q) {
                long double v = 0;
                for (int x = 0; x < 6; ++x) {
                    for (int y = 0; y < 6; ++y) v += T[x][r] * k6[x][y] * T[y][q];
                }
                add(dof[r], dof[q], v);
            }
        }
    }
    for (int k = 1; k <= m.SpringCount; ++k) {
        const int p = position(m.Springs[k].Node);
        add(3 * p - 3, 3 * p - 3, 100.0L * m.Springs[k].K1);
        add(3 * p - 2, 3 * p - 2, 100.0L * m.Springs[k].K2);
        add(3 * p - 1, 3 * p - 1, 0.01L * m.Springs[k].K3);
    }
    for (int k = 1; k <= m.NodalLoadCount; ++k) {
        const core::NodalLoadRec& load = m.NodalLoads[k];
        const int p = position(load.Node);
        const double P[3] = {load.P1, load.P2, load.P3};
        for (int d = 0; d < 3; ++d) {
            wholeF[static_cast<std::size_t>(3 * p - 3 + d) * kCases + load.LoadCase - 1] += P[d];
            const int u = unknown[static_cast<std::size_t>(3 * p - 3 + d)];
            if (u >= 0) F[static_cast<std::size_t>(u) * kCases + load.LoadCase - 1] += P[d];
        }
    }
    // Gaussian elimination with partial pivoting.
    for (int col = 0; col < n; ++col) {
        int best = col;
        for (int r = col + 1; r < n; ++r) {
            if (std::fabs(K[static_cast<std::size_t>(r) * n + col]) > std::fabs(K[static_cast<std::size_t>(best) * n + col])) {
                best = r;
            }
        }
        for (int q = 0; q < n; ++q) std::swap(K[static_cast<std::size_t>(col) * n + q], K[static_cast<std::size_t>(best) * n + q]);
        for (int lc = 0; lc < kCases; ++lc) std::swap(F[static_cast<std::size_t>(col) * kCases + lc], F[static_cast<std::size_t>(best) * kCases + lc]);
        for (int r = col + 1; r < n; ++r) {
            const long double f = K[static_cast<std::size_t>(r) * n + col] / K[static_cast<std::size_t>(col) * n + col];
            if (f == 0) continue;
            for (int q = col; q < n; ++q) K[static_cast<std::size_t>(r) * n + q] -= f * K[static_cast<std::size_t>(col) * n + q];
            for (int lc = 0; lc < kCases; ++lc) F[static_cast<std::size_t>(r) * kCases + lc] -= f * F[static_cast<std::size_t>(col) * kCases + lc];
        }
    }
    std::vector<long double> u(static_cast<std::size_t>(n) * kCases, 0.0L);
    for (int r = n - 1; r >= 0; --r) {
        for (int lc = 0; lc < kCases; ++lc) {
            long double v = F[static_cast<std::size_t>(r) * kCases + lc];
            for (int q = r + 1; q < n; ++q) v -= K[static_cast<std::size_t>(r) * n + q] * u[static_cast<std::size_t>(q) * kCases + lc];
            u[static_cast<std::size_t>(r) * kCases + lc] = v / K[static_cast<std::size_t>(r) * n + r];
        }
    }
    std::vector<long double> D(static_cast<std::size_t>(3 * N) * kCases, 0.0L);
    for (int lc = 0; lc < kCases; ++lc) {
        for (int e = 0; e < 3 * N; ++e) {
            const int x = unknown[static_cast<std::size_t>(e)];
            if (x >= 0) D[static_cast<std::size_t>(lc) * 3 * N + e] = u[static_cast<std::size_t>(x) * kCases + lc];
        }
    }
    std::vector<long double> R(D.size(), 0.0L);
    for (int lc = 0; lc < kCases; ++lc) {
        for (int e = 0; e < 3 * N; ++e) {
            long double v = -wholeF[static_cast<std::size_t>(e) * kCases + lc];
            for (int j = 0; j < 3 * N; ++j) {
                v += wholeK[static_cast<std::size_t>(e) * 3 * N + j] * D[static_cast<std::size_t>(lc) * 3 * N + j];
            }
            R[static_cast<std::size_t>(lc) * 3 * N + e] = v;
        }
    }
    return {D, R};
}

// FT021 against the dense solve: every value within 1e-10 of the largest
// translation and of the largest rotation of its load case.
void ExpectDenseDisplacements(const std::vector<double>& file, const std::vector<long double>& dense, const char* path)
{
    ASSERT_EQ(file.size(), dense.size()) << path;
    const std::size_t perCase = dense.size() / kCases;
    for (int lc = 0; lc < kCases; ++lc) {
        long double scale[2] = {0, 0};
        for (std::size_t e = 0; e < perCase; ++e) {
            const int kind = e % 3 == 2 ? 1 : 0;
            scale[kind] = std::max(scale[kind], std::fabs(dense[lc * perCase + e]));
        }
        ASSERT_GT(scale[0], 0.0L);
        ASSERT_GT(scale[1], 0.0L);
        for (std::size_t e = 0; e < perCase; ++e) {
            const long double want = dense[lc * perCase + e];
            const long double got = file[lc * perCase + e];
            EXPECT_LE(std::fabs(got - want), 1e-10L * scale[e % 3 == 2 ? 1 : 0])
                << path << ": load case " << lc + 1 << ", node position " << e / 3 + 1 << ", direction " << e % 3 + 1
                << ": " << static_cast<double>(got) << " against " << static_cast<double>(want);
        }
    }
}

}  // namespace

TEST(PagedGroupsBand, GroupedFrameEqualsAnIndependentDenseSolve)
{
    analysis::AnalysisRun run;
    const core::AnalysisModelRec model = Frame();
    ASSERT_GT(model.NodeCount, MaxInCoreNodes);
    const DenseSolution dense = DenseSolve(model);
    // The held groups' X reactions at their nodes fixed in X: the sum of the
    // X residuals over the group's nodes (level 4, held through its last
    // node, and the last node of level 7 alone).
    const auto heldReaction = [&](int lc, int level, bool wholeFloor) {
        long double sum = 0.0L;
        for (int p = 1; p <= model.NodeCount; ++p) {
            if (model.Nodes[p].Node / 100 != level) continue;
            if (wholeFloor || model.Nodes[p].Node == NodeAt(level, kBays)) {
                sum += dense.residuals[static_cast<std::size_t>((lc - 1) * 3 * model.NodeCount + 3 * p - 3)];
            }
        }
        return sum;
    };
    const struct {
        const char* name;
        bool (*solve)(AnalysisRun&);
        bool reactions;  // the held groups' reactions complete
    } paths[] = {
        {"in memory", SolvePagedInMemory, false},  // as RunSolver takes it
        {"RunSolver", RunSolver, true},
        {"stages", SolveGroupedPaged, true},
    };
    for (const auto& path : paths) {
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        run.SetModel(model);
        ForgetWrittenValueFiles();
        ASSERT_TRUE(path.solve(run)) << path.name << ": " << run.AnalysisErrorText;
        EXPECT_TRUE(port.messages.empty()) << path.name;
        ExpectDenseDisplacements(FileValues(folder.File("FT021")), dense.displacements, path.name);
        if (!path.reactions) continue;
        const korvel::analysis::testing::GroupResults results(folder, run.Model());
        for (int lc = 1; lc <= kCases; ++lc) {
            const long double floor4 = heldReaction(lc, 4, true);
            const long double single7 = heldReaction(lc, 7, false);
            const long double scale = std::max({std::fabs(floor4), std::fabs(single7), 1.0L});
            EXPECT_NEAR(results.R(lc, NodeAt(4, kBays), 1), static_cast<double>(floor4), 1e-10 * scale) << path.name << " " << lc;
            EXPECT_NEAR(results.R(lc, NodeAt(7, kBays), 1), static_cast<double>(single7), 1e-10 * scale) << path.name << " " << lc;
        }
    }
}

TEST(PagedGroupsBand, FrameWithSingleNodeGroupsOnlyEqualsAnIndependentDenseSolve)
{
    analysis::AnalysisRun run;
    const core::AnalysisModelRec model = Frame(false);
    const DenseSolution dense = DenseSolve(model);
    for (const bool inMemory : {true, false}) {
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        run.SetModel(model);
        ForgetWrittenValueFiles();
        ASSERT_TRUE(inMemory ? SolvePagedInMemory(run) : SolveGroupedPaged(run)) << run.AnalysisErrorText;
        EXPECT_TRUE(port.messages.empty());
        ExpectDenseDisplacements(FileValues(folder.File("FT021")), dense.displacements, inMemory ? "in memory" : "stages");
    }
}

TEST(PagedGroupsBand, UnheldSingleNodeXGivesTheStoreyMessageOfItsNumber)
{
    analysis::AnalysisRun run;
    // The second node of level 7, in no group and unloaded, keeps only its
    // columns, pinned at both ends: nothing holds it in X. The shared numbers
    // after the six groups go to the nodes free in X outside every group in
    // node order: levels 1 (4 nodes), 3 (4), 5 (3: its first node is fixed in
    // X), then the first node of level 7 (18th), so this node has number 19.
    core::AnalysisModelRec model = Frame();
    const int node = NodeAt(7, 1);
    for (int e = 1; e <= model.ElementCount; ++e) {
        core::ElementRec& r = model.Elements[e];
        if (r.NodeI == node || r.NodeJ == node) {
            r.EndCondI = 1;
            r.EndCondJ = 1;
        }
    }
    int kept = 0;
    for (int e = 1; e <= model.ElementCount; ++e) {
        const core::ElementRec& r = model.Elements[e];
        const bool beamAtNode = (r.NodeI == node || r.NodeJ == node) && r.Section == 2;
        if (!beamAtNode) model.Elements[++kept] = r;
    }
    model.ElementCount = kept;
    for (const bool inMemoryFirst : {true, false}) {
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok, 2);
        run.SetModel(model);
        ForgetWrittenValueFiles();
        if (inMemoryFirst) {
            EXPECT_FALSE(SolvePagedInMemory(run)) << "the path in memory leaves the message to the stages";
            EXPECT_TRUE(port.messages.empty());
            continue;
        }
        EXPECT_FALSE(RunSolver(run));
        ASSERT_FALSE(port.messages.empty());
        EXPECT_EQ(port.messages.front().text, "不安定構造     PIVOT ( 19 ) = 0  \r\n第 19 層  X 方向  剛性　ありません");
    }
}

}  // namespace paged_groups_band_test
