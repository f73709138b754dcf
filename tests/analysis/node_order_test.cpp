// The paged path solves in a node order of its own choosing: a frame whose
// node table is scrambled gives the results of the same frame numbered row by
// row (to 1e-12 of the largest value), listed in the user's node order, on
// the path run in memory, on the stages with their files and with
// same-displacement groups; an unstable structure gets the message of the
// stages in the user's order, naming the user's node; the band limit still
// judges the user's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "analysis/groups/group_stages.h"
#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/member_forces.h"
#include "analysis/shared/node_renumbering.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/solver_test_support.h"
#include "core/model.h"
#include "platform/ui_port.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace node_order_test {

using namespace korvel;
using namespace korvel::analysis;
using korvel::analysis::testing::FileValues;
using korvel::analysis::testing::ModelBuilder;
using korvel::analysis::testing::WorkFolderGuard;

namespace {

constexpr double Es = 2.1e7;  // t/m²
constexpr double Gs = 8.1e6;

// A frame `bays` wide and `storeys` high, numbered row by row from the fixed
// bases (node 1 at the left base), columns and beams of two sections, a
// spring at the top right, horizontal and vertical nodal loads in two cases.
// With `groups`, analysis type 2 and every floor in one group.
core::AnalysisModelRec Frame(int bays, int storeys, bool groups)
{
    ModelBuilder b(groups ? 2 : 1, 2);
    const int per = bays + 1;
    const auto node = [per](int level, int c) { return level * per + c + 1; };
    for (int level = 0; level <= storeys; ++level) {
        for (int c = 0; c < per; ++c) {
            const int fixed = level == 0 ? 1 : 0;
            const int spring = level == storeys && c == bays ? 2 : 0;  // the spring's node
            b.Node(node(level, c), 6.0 * c, 3.5 * level, fixed, fixed + spring, fixed);
        }
    }
    b.Section(1, 0.02, 4.0e-4, 0.008, Es, Gs).Section(2, 0.012, 2.6e-4, 0.006, Es, Gs);
    int e = 0;
    for (int level = 1; level <= storeys; ++level) {
        for (int c = 0; c < per; ++c) b.Element(++e, node(level - 1, c), node(level, c), 1);
        for (int c = 0; c < bays; ++c) b.Element(++e, node(level, c), node(level, c + 1), 2, c == 0 ? 1 : 0, 0);
    }
    for (int level = 1; level <= storeys; ++level) {
        b.NodalLoad(1, node(level, 0), 1.5 * level, 0.0, 0.0);
        for (int c = 0; c < per; ++c) b.NodalLoad(2, node(level, c), 0.0, -4.0 - c, 0.3 * c);
    }
    b.Spring(node(storeys, bays), 0.0, 50.0, 0.0);
    if (groups) {
        for (int level = 1; level <= storeys; ++level) {
            std::vector<int> floor;
            for (int c = 0; c < per; ++c) floor.push_back(node(level, c));
            b.Group(level, floor);
        }
    }
    return b.Model();
}

// The node table taken with a stride: positions 1, 1 + stride, 1 + 2·stride,
// ..., then 2, 2 + stride, ...: neighbours land far apart everywhere.
core::AnalysisModelRec Scrambled(core::AnalysisModelRec m, int stride)
{
    std::vector<core::NodeRec> nodes{core::NodeRec{}};
    for (int r = 1; r <= stride; ++r) {
        for (int p = r; p <= m.NodeCount; p += stride) nodes.push_back(m.Nodes[p]);
    }
    std::copy(nodes.begin() + 1, nodes.end(), m.Nodes.begin() + 1);
    return m;
}

// The results by load case and node number (displacements and reactions) or
// element row (member forces), read from the files.
struct Results {
    std::map<std::pair<int, int>, std::vector<double>> displacement;  // (case, node)
    std::map<std::pair<int, int>, std::vector<double>> reaction;      // (case, node)
    std::vector<int> reactionNodes;                                   // FT022 in file order
    std::vector<double> forces;                                       // FT031
};

Results Read(const WorkFolderGuard& folder, const core::AnalysisModelRec& m)
{
    Results r;
    const std::vector<double> d = FileValues(folder.File("FT021"));
    EXPECT_EQ(d.size(), static_cast<std::size_t>(3 * m.NodeCount * m.LoadCaseCount));
    if (d.size() != static_cast<std::size_t>(3 * m.NodeCount * m.LoadCaseCount)) return r;
    std::size_t at = 0;
    for (int lc = 1; lc <= m.LoadCaseCount; ++lc) {
        for (int p = 1; p <= m.NodeCount; ++p, at += 3) {
            r.displacement[{lc, m.Nodes[p].Node}] = {d[at], d[at + 1], d[at + 2]};
        }
    }
    const std::vector<double> reactions = FileValues(folder.File("FT022"));
    const std::size_t perCase = reactions.size() / 4 / static_cast<std::size_t>(m.LoadCaseCount);
    EXPECT_EQ(reactions.size(), 4 * perCase * static_cast<std::size_t>(m.LoadCaseCount));
    for (std::size_t k = 0; k + 3 < reactions.size(); k += 4) {
        const int lc = 1 + static_cast<int>(k / 4 / perCase);
        const int n = static_cast<int>(reactions[k]);
        if (lc == 1) r.reactionNodes.push_back(n);
        r.reaction[{lc, n}] = {reactions[k + 1], reactions[k + 2], reactions[k + 3]};
    }
    r.forces = FileValues(folder.File("FT031"));
    return r;
}

double Largest(const std::map<std::pair<int, int>, std::vector<double>>& values)
{
    double m = 0.0;
    for (const auto& [key, v] : values) {
        for (const double x : v) m = std::max(m, std::fabs(x));
    }
    return m;
}

void ExpectSame(const std::map<std::pair<int, int>, std::vector<double>>& a,
                const std::map<std::pair<int, int>, std::vector<double>>& b, const char* what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    const double allowed = 1e-12 * Largest(a);
    EXPECT_GT(Largest(a), 0.0) << what;
    for (const auto& [key, v] : a) {
        const auto other = b.find(key);
        ASSERT_NE(other, b.end()) << what << " case " << key.first << " node " << key.second;
        for (std::size_t d = 0; d < v.size(); ++d) {
            EXPECT_NEAR(v[d], other->second[d], allowed)
                << what << " case " << key.first << " node " << key.second << " direction " << d + 1;
        }
    }
}

void ExpectSameResults(const Results& well, const Results& badly)
{
    ExpectSame(well.displacement, badly.displacement, "FT021");
    ExpectSame(well.reaction, badly.reaction, "FT022");
    ASSERT_EQ(well.forces.size(), badly.forces.size());
    double largest = 0.0;
    for (const double f : well.forces) largest = std::max(largest, std::fabs(f));
    for (std::size_t k = 0; k < well.forces.size(); ++k) {
        EXPECT_NEAR(well.forces[k], badly.forces[k], 1e-12 * largest) << "FT031 value " << k;
    }
}

// The node numbers of the reaction nodes in the order of the model's node table.
std::vector<int> SupportsInTableOrder(const core::AnalysisModelRec& m)
{
    std::vector<int> nodes;
    for (int p = 1; p <= m.NodeCount; ++p) {
        if (m.Nodes[p].CodeU != 0 || m.Nodes[p].CodeV != 0 || m.Nodes[p].CodeR != 0) nodes.push_back(m.Nodes[p].Node);
    }
    return nodes;
}

Results SolveByRunSolver(const core::AnalysisModelRec& m)
{
    AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    run.SetModel(m);
    EXPECT_TRUE(RunSolver(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    EXPECT_TRUE(port.messages.empty());
    // The run's model keeps the user's node table.
    for (int p = 1; p <= m.NodeCount; ++p) EXPECT_EQ(run.Model().Nodes[p].Node, m.Nodes[p].Node);
    return Read(folder, m);
}

// The four file stages of the plain paged path in the solve order, the
// results put back into the user's order from the files.
Results SolveByFileStages(const core::AnalysisModelRec& m)
{
    AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    run.SetModel(m);
    run.PivotTolerance = 1e-20;
    {
        const SolveOrder order(run.SharedModel(), PagedSolveOrder(m));
        AnalysisRun ordered = run;
        ordered.SetModel(order.Ordered());
        PagedFactors factors;
        for (const std::function<void(AnalysisRun&)>& stage : std::initializer_list<std::function<void(AnalysisRun&)>>{
                 DMATRIX, [&](AnalysisRun& r) { DFORWARA(r, factors); }, [&](AnalysisRun& r) { DBACK_A(r, factors); },
                 DREAC_C}) {
            stage(ordered);
            EXPECT_EQ(ordered.AnalysisErrorText, "") << ordered.AnalysisErrorDetail;
        }
        order.PutResultsInUserOrder(ordered);
        ordered.SetModel(run.SharedModel());
        run = std::move(ordered);
    }
    DSTRESS1And2(run);
    EXPECT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    EXPECT_TRUE(port.messages.empty());
    return Read(folder, m);
}

}  // namespace

TEST(NodeOrder, ReordersOnlyWhereTheBandNarrows)
{
    const core::AnalysisModelRec well = Frame(4, 8, false);
    EXPECT_TRUE(PagedSolveOrder(well).empty());  // row by row is as narrow as it gets
    const core::AnalysisModelRec badly = Scrambled(well, 7);
    const std::vector<int> order = PagedSolveOrder(badly);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(badly.NodeCount));
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int p = 1; p <= badly.NodeCount; ++p) EXPECT_EQ(sorted[static_cast<std::size_t>(p - 1)], p);
    EXPECT_GT(BandNodes(badly), 20);
    EXPECT_LE(BandNodes(badly, order), 2 * BandNodes(well));
}

TEST(NodeOrder, BadlyNumberedFrameGivesTheWellNumberedResultsInItsOwnOrder)
{
    struct Case {
        const char* name;
        bool groups;
        Results (*solve)(const core::AnalysisModelRec&);
    };
    const Case cases[] = {
        {"paged in memory", false, SolveByRunSolver},
        {"paged stages with their files, in the solve order", false, SolveByFileStages},
        {"paged with same-displacement groups", true, SolveByRunSolver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const core::AnalysisModelRec well = Frame(4, 9, c.groups);
        ASSERT_GT(well.NodeCount, MaxInCoreNodes);
        for (const int stride : {3, 11}) {
            SCOPED_TRACE("stride " + std::to_string(stride));
            const core::AnalysisModelRec badly = Scrambled(well, stride);
            ASSERT_FALSE(PagedSolveOrder(badly).empty());
            const Results a = c.solve(well);
            const Results b = c.solve(badly);
            ExpectSameResults(a, b);
            EXPECT_EQ(b.reactionNodes, SupportsInTableOrder(badly));
        }
    }
}

TEST(NodeOrder, InCoreFrameGivesTheSameResultsInAnyOrder)
{
    const core::AnalysisModelRec well = Frame(3, 6, false);
    ASSERT_LE(well.NodeCount, MaxInCoreNodes);
    ExpectSameResults(SolveByRunSolver(well), SolveByRunSolver(Scrambled(well, 5)));
}

TEST(NodeOrder, InstabilityMessageNamesTheUsersNode)
{
    analysis::AnalysisRun run;
    // Node 900 hangs from the frame's top left node by a member pinned at
    // both ends: nothing holds it vertically.
    for (const bool groups : {false, true}) {
        SCOPED_TRACE(groups ? "groups" : "plain");
        core::AnalysisModelRec m = Frame(4, 9, groups);
        const int top = 9 * 5 + 1;
        core::NodeRec& hanging = core::GrowByOne(m.Nodes, m.NodeCount);
        hanging = m.Nodes[top];
        hanging.Node = 900;
        hanging.X = -4.0;
        core::ElementRec& link = core::GrowByOne(m.Elements, m.ElementCount);
        link = m.Elements[m.ElementCount - 1];
        link.Elem = 900;
        link.NodeI = 900;
        link.NodeJ = m.Nodes[top].Node;
        link.Section = 2;
        link.EndCondI = 1;
        link.EndCondJ = 1;
        link.Length = 4.0;
        const core::AnalysisModelRec badly = Scrambled(m, 7);
        ASSERT_FALSE(PagedSolveOrder(badly).empty());

        // The message of the stages run in the user's order.
        std::string stagesText;
        {
            WorkFolderGuard folder;
            ui::ScriptedUiPort port;
            port.Queue(ui::Answer::Ok, 1);
            run.SetModel(badly);
            run.PivotTolerance = 1e-20;
            PagedFactors factors;
            DMATRIX(run);
            groups ? DFORWARB(run, factors) : DFORWARA(run, factors);
            ASSERT_EQ(port.messages.size(), 1u);
            stagesText = port.messages[0].text;
        }
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok, 2);
        run.SetModel(badly);
        EXPECT_FALSE(RunSolver(run));
        ASSERT_EQ(port.messages.size(), 1u) << "the refusal alone";
        EXPECT_NE(port.messages.front().text.find("NODE =900     Y 方向"), std::string::npos) << port.messages.front().text;
        EXPECT_EQ(port.messages.front().text, stagesText);
        for (int p = 1; p <= badly.NodeCount; ++p) EXPECT_EQ(run.Model().Nodes[p].Node, badly.Nodes[p].Node);
    }
}

TEST(NodeOrder, BandLimitJudgesTheUsersOrder)
{
    analysis::AnalysisRun run;
    // A chain of 1100 nodes whose second node stands last in the node table:
    // its first member spans the whole table, far beyond the band limit,
    // although the chain itself needs a band of two nodes.
    constexpr int count = 1100;
    ModelBuilder b(1, 1);
    b.Node(1, 0.0, 0.0, 1, 1, 1);
    for (int n = 3; n <= count; ++n) b.Node(n, 1.0 * (n - 1), 0.0);
    b.Node(2, 1.0, 0.0);
    b.Section(1, 0.02, 4.0e-4, 0.008, Es, Gs);
    for (int n = 1; n < count; ++n) b.Element(n, n, n + 1, 1);
    b.NodalLoad(1, count, 0.0, -1.0, 0.0);
    const core::AnalysisModelRec m = b.Model();
    ASSERT_GT(BandNodes(m), MaxPagedBandNodes);
    EXPECT_TRUE(PagedSolveOrder(m).empty());

    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 1);
    run.SetModel(m);
    EXPECT_FALSE(RunSolver(run));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "解析失敗");
    EXPECT_NE(port.messages[0].text.find("節点データを並べ替えてください"), std::string::npos) << port.messages[0].text;
}

TEST(NodeOrder, AccuracyWarningNamesTheUsersNode)
{
    analysis::AnalysisRun run;
    // A bracket on a pin at node 900 (a stiff column up to node 901 and an
    // arm to node 902) is tied to the frame's first floor by a strut whose
    // bending, some seventeen orders below the bracket's, is all that turns
    // it: what is left of the bracket's turn after refinement (long double
    // factors reach a few digits of it) is warned of at a node of the
    // bracket, by the user's number, whatever the order the path solves in.
    core::AnalysisModelRec m = Frame(4, 9, false);
    core::SectionRec& stiff = core::GrowByOne(m.Sections, m.SectionCount);
    stiff = m.Sections[1];
    stiff.Section = 3;
    stiff.P1 = 0.1;
    stiff.P2 = 0.01;
    core::SectionRec& strut = core::GrowByOne(m.Sections, m.SectionCount);
    strut = m.Sections[1];
    strut.Section = 4;
    strut.P2 = 1e-21;  // m⁴
    const int floor = 1 * 5 + 1;  // the left node of the first floor
    const double base = m.Nodes[1].X - 3.0;
    const double height = m.Nodes[floor].Y;
    const double at[3][2] = {{base, 0.0}, {base, height}, {base - 2.0, height}};
    for (int k = 0; k < 3; ++k) {
        core::NodeRec& n = core::GrowByOne(m.Nodes, m.NodeCount);
        n = core::NodeRec{};
        n.Node = 900 + k;
        n.X = at[k][0];
        n.Y = at[k][1];
        if (k == 0) n.CodeU = n.CodeV = 1;
    }
    const int ends[3][3] = {{900, 901, 3}, {901, 902, 3}, {900, m.Nodes[floor].Node, 4}};
    for (int k = 0; k < 3; ++k) {
        core::ElementRec& e = core::GrowByOne(m.Elements, m.ElementCount);
        e = m.Elements[1];
        e.Elem = 900 + k;
        e.NodeI = ends[k][0];
        e.NodeJ = ends[k][1];
        e.Section = ends[k][2];
        e.EndCondI = 0;
        e.EndCondJ = k == 2 ? 1 : 0;
        const core::NodeRec& a = m.Nodes[static_cast<std::size_t>(m.NodeCount - 2 + (e.NodeI - 900))];
        double xj = 0.0, yj = 0.0;
        for (int p = 1; p <= m.NodeCount; ++p) {
            if (m.Nodes[p].Node == e.NodeJ) {
                xj = m.Nodes[p].X;
                yj = m.Nodes[p].Y;
            }
        }
        e.Length = std::sqrt((xj - a.X) * (xj - a.X) + (yj - a.Y) * (yj - a.Y));
    }
    const core::AnalysisModelRec badly = Scrambled(m, 7);
    ASSERT_FALSE(PagedSolveOrder(badly).empty());

    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 2);
    run.SetModel(badly);
    EXPECT_TRUE(RunSolver(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    ASSERT_EQ(port.messages.size(), 1u);
    const std::string& text = port.messages[0].text;
    EXPECT_NE(text.find("精度低下"), std::string::npos) << text;
    EXPECT_NE(text.find("NODE =90"), std::string::npos) << text;
}

}  // namespace node_order_test
