// The paged and the in-core path solve the same structure alike: each
// structure of the table is solved at 29 nodes (in-core) and again at 30 nodes
// (paged), made by cutting one unloaded prismatic member without rigid zones
// in two. Displacements, reactions and member end forces of everything but the
// cut member agree to 1e-9 relative.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/solver_test_support.h"
#include "core/model.h"
#include "platform/ui_port.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace paged_paths_test {

using namespace korvel;
using namespace korvel::analysis;
using korvel::analysis::testing::FileValues;
using korvel::analysis::testing::ModelBuilder;
using korvel::analysis::testing::WorkFolderGuard;

namespace {

struct Results {
    bool paged = false;
    std::vector<double> displacements;  // FT021
    std::vector<double> reactions;      // FT022
    std::vector<double> forces;         // FT031
};

Results Solve(analysis::AnalysisRun& run, const core::AnalysisModelRec& model)
{
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    run.SetModel(model);
    Results r;
    EXPECT_TRUE(RunSolver(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    EXPECT_TRUE(port.messages.empty());
    // The paged path deletes its scratch files; the in-core path leaves FT009.
    r.paged = !folder.Has("FT009");
    r.displacements = FileValues(folder.File("FT021"));
    r.reactions = FileValues(folder.File("FT022"));
    r.forces = FileValues(folder.File("FT031"));
    return r;
}

// The model with element `elem` cut at its middle by a new free node `node`
// (appended to the node table) and a new element `newElem` (appended to the
// element table) from there to the old end J, which takes over end J's
// condition.
core::AnalysisModelRec Cut(core::AnalysisModelRec m, int elem, int node, int newElem)
{
    int row = 0;
    for (int e = 1; e <= m.ElementCount; ++e) {
        if (m.Elements[e].Elem == elem) row = e;
    }
    EXPECT_NE(row, 0);
    for (int k = 1; k <= m.MemberLoadCount; ++k) EXPECT_NE(m.MemberLoads[k].Elem, elem) << "the cut member is loaded";
    for (int k = 1; k <= m.CmqLoadCount; ++k) EXPECT_NE(m.CmqLoads[k].Elem, elem) << "the cut member is loaded";
    for (int k = 1; k <= m.TempLoadCount; ++k) EXPECT_NE(m.TempLoads[k].Elem, elem) << "the cut member is loaded";
    EXPECT_EQ(m.Elements[row].RigidType, 0);

    const core::ElementRec old = m.Elements[row];
    const core::NodeRec* a = nullptr;
    const core::NodeRec* b = nullptr;
    for (int p = 1; p <= m.NodeCount; ++p) {
        if (m.Nodes[p].Node == old.NodeI) a = &m.Nodes[p];
        if (m.Nodes[p].Node == old.NodeJ) b = &m.Nodes[p];
    }
    const double x = 0.5 * (a->X + b->X);
    const double y = 0.5 * (a->Y + b->Y);
    core::NodeRec& mid = core::GrowByOne(m.Nodes, m.NodeCount);
    mid.Node = node;
    mid.X = x;
    mid.Y = y;
    m.Elements[row].NodeJ = node;
    m.Elements[row].EndCondJ = 0;
    m.Elements[row].Length = 0.5 * old.Length;
    core::ElementRec& second = core::GrowByOne(m.Elements, m.ElementCount);
    second = old;
    second.Elem = newElem;
    second.NodeI = node;
    second.EndCondI = 0;
    second.Length = 0.5 * old.Length;
    return m;
}

// |a − b| within 1e-9 of the larger magnitude; a value below 1e-3 of the
// largest of its kind in the load case is held to 1e-9 of that 1e-3 (an
// exact zero on one path is rounding noise on the other).
void ExpectAgree(const std::vector<double>& a, const std::vector<double>& b, double scale, const std::string& what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const double allowed = 1e-9 * std::max({std::fabs(a[k]), std::fabs(b[k]), 1e-3 * scale});
        EXPECT_LE(std::fabs(a[k] - b[k]), allowed) << what << " value " << k << ": " << a[k] << " vs " << b[k];
    }
}

// The largest magnitude; with `record` 4 (FT022) every fourth value, a node
// number, is left out.
double Largest(const std::vector<double>& v, std::size_t record = 0)
{
    double m = 0.0;
    for (std::size_t k = 0; k < v.size(); ++k) {
        if (record == 0 || k % record != 0) m = std::max(m, std::fabs(v[k]));
    }
    return m;
}

// A structure of 29 nodes and the member to cut.
struct Structure {
    const char* name;
    std::function<ModelBuilder()> build;
    int cutElem;
};

constexpr double Es = 2.1e7;  // steel, t/m²
constexpr double Gs = 8.1e6;
constexpr double Ec = 2.1e6;  // concrete
constexpr double Gc = 9.0e5;

// Columns 4 wide, 7 levels (28 nodes) and a cantilever tip: member loads of
// several kinds and directions, pinned beam ends, rigid zones, a type 1
// section with its stiffness factor, frame factors, a pinned support.
ModelBuilder FrameWithMemberLoads()
{
    ModelBuilder b(1, 3);
    const double heights[7] = {0.0, 4.0, 7.5, 11.0, 14.5, 18.0, 21.5};
    auto node = [](int level, int col) { return 10 * level + col + 1; };
    for (int level = 0; level < 7; ++level) {
        for (int c = 0; c < 4; ++c) {
            const int fixed = level == 0 ? 1 : 0;
            b.Node(node(level, c), 6.0 * c, heights[level], fixed, fixed, level == 0 && c < 3 ? 1 : 0);
        }
    }
    b.Node(70, 22.0, 21.5);
    b.Section(1, 0.03, 6e-4, 0.015, Es, Gs);
    b.Section(3, 0.012, 4e-4, 0.0, Es);
    core::SectionRec& rect = core::GrowByOne(b.Model().Sections, b.Model().SectionCount);
    rect = {2, 1, 0.4, 0.8, 1.2, 0.27, 1.3, Ec, Gc, "", ""};
    b.Rigid(1, 0.1, 0.05).Rigid(2, 0.08, 0.0);
    for (int level = 1; level < 7; ++level) {
        for (int c = 0; c < 4; ++c) b.Element(100 + 10 * level + c, node(level - 1, c), node(level, c), 1);
        for (int c = 0; c < 3; ++c) {
            const int e = 200 + 10 * level + c;
            if (level == 3 && c == 1) {
                b.Element(e, node(level, c), node(level, c + 1), 3, 1, 0);
            } else if (level == 5 && c == 2) {
                b.Element(e, node(level, c), node(level, c + 1), 3, 0, 1);
            } else {
                b.Element(e, node(level, c), node(level, c + 1), 2, 0, 0, (level + c) % 3);
            }
        }
    }
    b.Element(300, node(6, 3), 70, 3);
    b.FrameFactor(-1.0, 7.0, 1.5).FrameFactor(19.0, 11.0, 2.0);
    for (int level = 1; level < 7; ++level) {
        for (int c = 0; c < 3; ++c) b.MemberLoad(1, 200 + 10 * level + c, -3.0, 0, 0.0, 1);
        b.NodalLoad(2, node(level, 0), 1.0 * level, 0.0, 0.0);
        b.MemberLoad(3, 100 + 10 * level, 0.5, 0, 0.0, 2);
    }
    b.NodalLoad(1, 70, 0.0, -2.0, 0.0);
    b.MemberLoad(2, 300, -4.0, 1, 1.5);
    b.MemberLoad(2, 221, -6.0, 2, 1.5);
    b.MemberLoad(3, 232, 2.0, 0, 0.0, 0, 1.5);
    b.NodalLoad(3, 64, 0.0, 0.0, 1.5);
    return b;
}

// Three columns, nine levels and two roof rafters: CMQ loads in member and
// global axes (one on a pinned beam, one on an inclined rafter), temperature
// loads with and without the axial part, two spring cards on one node and a
// node on springs in two directions only.
ModelBuilder FrameWithCmqTemperatureAndSprings()
{
    ModelBuilder b(1, 3);
    auto node = [](int level, int col) { return 10 * level + col + 1; };
    for (int level = 0; level < 9; ++level) {
        for (int c = 0; c < 3; ++c) b.Node(node(level, c), 5.0 * c, 3.2 * level);
    }
    b.Node(91, 2.5, 27.1).Node(92, 7.5, 27.1);
    core::AnalysisModelRec& m = b.Model();
    m.Nodes[1].CodeU = m.Nodes[1].CodeV = m.Nodes[1].CodeR = 2;
    m.Nodes[2].CodeU = m.Nodes[2].CodeV = m.Nodes[2].CodeR = 1;
    m.Nodes[3].CodeU = 2;
    m.Nodes[3].CodeV = 1;
    m.Nodes[3].CodeR = 2;
    b.Spring(1, 300.0, 500.0, 8e6).Spring(1, 200.0, 100.0, 2e6).Spring(3, 400.0, 0.0, 1e7);
    b.Section(1, 0.02, 4e-4, 0.01, Es, Gs).Section(2, 0.015, 5e-4, 0.0, Es);
    for (int level = 1; level < 9; ++level) {
        for (int c = 0; c < 3; ++c) b.Element(100 + 10 * level + c, node(level - 1, c), node(level, c), 1);
        for (int c = 0; c < 2; ++c) {
            const bool pinned = level == 4 && c == 0;
            b.Element(200 + 10 * level + c, node(level, c), node(level, c + 1), 2, pinned ? 1 : 0, 0);
        }
    }
    b.Element(301, node(8, 0), 91, 2).Element(302, 91, node(8, 1), 2).Element(303, node(8, 1), 92, 2);
    b.Element(304, 92, node(8, 2), 2);
    for (int level = 1; level < 9; ++level) {
        b.Cmq(1, 200 + 10 * level, 2.5, 3.75, -2.5, -3.0, -3.0);
        b.Temp(2, 100 + 10 * level + 1, 15.0, 35.0, 5.0, 1.2e-5, 20.0, level % 2);
    }
    b.Cmq(1, 240, 1.0, 2.0, -1.5, -2.0, -1.0);
    b.Cmq(1, 302, 0.8, 1.2, -0.8, -1.5, -1.5, 1);
    b.Cmq(3, 303, 0.8, 1.2, -0.5, -1.5, -1.0, 0);
    b.Temp(2, 240, 20.0, 40.0, 10.0, 1.0e-5, 15.0, 0);
    b.Temp(2, 301, 10.0, 30.0, 30.0, 1.0e-5, 10.0, 0);
    b.NodalLoad(3, node(8, 0), 2.0, 0.0, 0.0).NodalLoad(3, 91, 0.0, -3.0, 0.5);
    b.MemberLoad(3, 221, -2.0, 0, 0.0, 1);
    return b;
}

// A grid of beams on a 5 × 6 mesh without one corner: member loads, CMQ and
// temperature loads, a member pinned at one end, supports in W only and fixed.
ModelBuilder GridWithElementLoads()
{
    ModelBuilder b(3, 3);
    auto node = [](int i, int j) { return 10 * j + i + 1; };
    auto exists = [](int i, int j) { return !(i == 4 && j == 5); };
    for (int j = 0; j < 6; ++j) {
        for (int i = 0; i < 5; ++i) {
            if (!exists(i, j)) continue;
            const bool edge = i == 0 || j == 0 || i == 4 || (j == 5);
            const bool corner = (i == 0 && j == 0) || (i == 4 && j == 0);
            b.Node(node(i, j), 4.0 * i, 5.0 * j, edge ? 1 : 0, corner ? 1 : 0, corner ? 1 : 0);
        }
    }
    b.Section(1, 0.02, 8e-4, 0.01, Es, Gs).Section(2, 0.016, 6e-4, 0.0, Es);
    for (int j = 0; j < 6; ++j) {
        for (int i = 0; i < 5; ++i) {
            if (!exists(i, j)) continue;
            if (i + 1 < 5 && exists(i + 1, j)) b.Element(100 + node(i, j), node(i, j), node(i + 1, j), 1);
            if (j + 1 < 6 && exists(i, j + 1)) {
                const bool pinned = i == 2 && j == 2;
                b.Element(200 + node(i, j), node(i, j), node(i, j + 1), 2, pinned ? 1 : 0, 0);
            }
        }
    }
    for (int j = 1; j < 5; ++j) {
        for (int i = 0; i < 4; ++i) b.MemberLoad(1, 100 + node(i, j), -1.5, 0, 0.0, 0);
    }
    b.MemberLoad(1, 200 + node(1, 2), -4.0, 1, 2.0, 0);
    b.NodalLoad(1, node(2, 3), -5.0, 0.0, 0.0);
    b.Cmq(2, 200 + node(1, 1), 1.2, 2.0, -1.2, -2.0, -2.0);
    b.Cmq(2, 200 + node(3, 3), 0.9, 1.0, -0.4, -1.0, -0.5);
    b.Cmq(2, 100 + node(1, 4), -0.7, 0.5, 0.7, 1.0, 1.0);
    b.Temp(3, 100 + node(1, 2), 20.0, 30.0, 0.0, 1.2e-5, 15.0);
    b.Temp(3, 200 + node(3, 1), 15.0, 10.0, 40.0, 1.0e-5, 20.0);
    b.Temp(3, 200 + node(2, 2), 15.0, 35.0, 5.0, 1.0e-5, 20.0);
    b.NodalLoad(3, node(1, 1), 0.0, 0.4, -0.3);
    return b;
}

// A grid on the same mesh on springs (two cards on one node), with a CMQ load
// on a member pinned at I and one pinned at J, rigid zones carrying member
// loads, and frame factors.
ModelBuilder GridWithSpringsPinsRigidZonesAndFactors()
{
    ModelBuilder b = GridWithElementLoads();
    core::AnalysisModelRec& m = b.Model();
    m.CmqLoadCount = 0;
    m.TempLoadCount = 0;
    m.MemberLoadCount = 0;
    m.NodalLoadCount = 0;
    for (int p = 1; p <= m.NodeCount; ++p) {
        core::NodeRec& n = m.Nodes[p];
        if (n.Node == 1 || n.Node == 5) n.CodeU = n.CodeV = n.CodeR = 2;
        if (n.Node == 23) n.CodeU = 2;
    }
    b.Spring(1, 80.0, 4e5, 6e5).Spring(1, 20.0, 1e5, 0.0).Spring(5, 100.0, 5e5, 5e5).Spring(23, 50.0, 0.0, 0.0);
    b.Rigid(1, 0.1, 0.1).Rigid(2, 0.0, 0.15);
    for (int e = 1; e <= m.ElementCount; ++e) {
        core::ElementRec& el = m.Elements[e];
        if (el.Elem == 112 || el.Elem == 213) el.RigidType = 1;
        if (el.Elem == 132) el.RigidType = 2;
        if (el.Elem == 222) {
            el.EndCondI = 0;
            el.EndCondJ = 1;
        }
        if (el.Elem == 243) el.EndCondI = 1;
    }
    b.FrameFactor(-1.0, 8.5, 1.2).FrameFactor(11.5, 17.0, 0.8);
    b.Cmq(1, 222, 1.0, 1.5, -1.0, -1.5, -1.5);
    b.Cmq(1, 243, 0.6, 1.0, -0.9, -1.2, -0.8);
    b.Cmq(1, 223, 0.5, 0.7, -0.5, -1.0, -1.0);
    b.MemberLoad(2, 112, -2.0, 0, 0.0, 0);
    b.MemberLoad(2, 213, -1.0, 1, 2.0, 0);
    b.MemberLoad(2, 132, -1.5, 0, 0.0, 0);
    b.NodalLoad(2, 33, -3.0, 0.2, 0.0);
    b.Temp(3, 222, 20.0, 30.0, 0.0, 1.2e-5, 15.0);
    b.Temp(3, 112, 20.0, 10.0, 30.0, 1.2e-5, 15.0);
    b.NodalLoad(3, 23, -1.0, 0.0, 0.0);
    return b;
}

}  // namespace

TEST(PagedPaths, TwentyNineNodesInCoreAndThirtyNodesPagedGiveTheSameResults)
{
    analysis::AnalysisRun run;
    const Structure table[] = {
        {"frame: member loads, pins, rigid zones, frame factors", FrameWithMemberLoads, 131},
        {"frame: CMQ and temperature loads, springs with two cards on one node",
         FrameWithCmqTemperatureAndSprings, 152},
        {"grid: member, CMQ and temperature loads", GridWithElementLoads, 200 + 33},
        {"grid: CMQ on pinned members, springs with two cards, rigid zones, frame factors",
         GridWithSpringsPinsRigidZonesAndFactors, 200 + 12},
    };
    for (const Structure& s : table) {
        SCOPED_TRACE(s.name);
        const core::AnalysisModelRec small = s.build().Model();
        ASSERT_EQ(small.NodeCount, 29);
        const core::AnalysisModelRec large = Cut(small, s.cutElem, 999, 998);
        ASSERT_EQ(large.NodeCount, 30);

        const Results inCore = Solve(run, small);
        const Results paged = Solve(run, large);
        EXPECT_FALSE(inCore.paged);
        EXPECT_TRUE(paged.paged);
        const int cases = small.LoadCaseCount;

        // Displacements of the 29 old nodes (the new node is the last position).
        ASSERT_EQ(inCore.displacements.size(), static_cast<std::size_t>(cases * 87));
        ASSERT_EQ(paged.displacements.size(), static_cast<std::size_t>(cases * 90));
        for (int lc = 0; lc < cases; ++lc) {
            const std::vector<double> a(inCore.displacements.begin() + lc * 87,
                                        inCore.displacements.begin() + (lc + 1) * 87);
            const std::vector<double> b(paged.displacements.begin() + lc * 90,
                                        paged.displacements.begin() + lc * 90 + 87);
            ExpectAgree(a, b, Largest(a), "FT021 case " + std::to_string(lc + 1));
        }
        ASSERT_EQ(inCore.reactions.size(), paged.reactions.size());
        const std::size_t perCase = inCore.reactions.size() / static_cast<std::size_t>(cases);
        for (int lc = 0; lc < cases; ++lc) {
            const std::vector<double> a(inCore.reactions.begin() + lc * perCase,
                                        inCore.reactions.begin() + (lc + 1) * perCase);
            const std::vector<double> b(paged.reactions.begin() + lc * perCase,
                                        paged.reactions.begin() + (lc + 1) * perCase);
            ExpectAgree(a, b, Largest(a, 4), "FT022 case " + std::to_string(lc + 1));
        }

        // Member end forces of every element but the cut one (its row) and the new one (the last row).
        int cutRow = 0;
        for (int e = 1; e <= small.ElementCount; ++e) {
            if (small.Elements[e].Elem == s.cutElem) cutRow = e;
        }
        const int ne = small.ElementCount;
        ASSERT_EQ(inCore.forces.size(), static_cast<std::size_t>(cases * 7 * ne));
        ASSERT_EQ(paged.forces.size(), static_cast<std::size_t>(cases * 7 * (ne + 1)));
        for (int lc = 0; lc < cases; ++lc) {
            std::vector<double> a, b;
            for (int e = 1; e <= ne; ++e) {
                if (e == cutRow) continue;
                for (int k = 0; k < 7; ++k) {
                    a.push_back(inCore.forces[static_cast<std::size_t>(lc * 7 * ne + 7 * (e - 1) + k)]);
                    b.push_back(paged.forces[static_cast<std::size_t>(lc * 7 * (ne + 1) + 7 * (e - 1) + k)]);
                }
            }
            ExpectAgree(a, b, Largest(a), "FT031 case " + std::to_string(lc + 1));
        }
    }
}

}  // namespace paged_paths_test
