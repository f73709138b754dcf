// Mechanisms are refused from the structure, whatever the section values and
// whatever is loaded, on every solution path; long slender members in a line,
// trusses of pinned members and grid members that turn freely about their
// own axis are not mechanisms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "analysis/input/structure_check.h"
#include "analysis/run_solver.h"
#include "analysis/shared/engine_state.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

bool IsInstability(const std::string& text)
{
    return text.rfind("不安定構造     PIVOT ( ", 0) == 0 && text.find("\r\nNODE =") != std::string::npos &&
           text.find("剛性　ありません") != std::string::npos;
}

// Runs a model file through the reader and RunSolver; the messages shown go to `port`.
bool SolveFile(const WorkFolderGuard& folder, const std::vector<std::string>& lines)
{
    const std::filesystem::path file = folder.File("model.inp");
    textfile::WriteLines(file, lines);
    const AnalysisInputResult read = ReadAnalysisInput(file.string(), false);
    EXPECT_TRUE(read.Read);
    for (const InputProblem& p : read.Problems) ADD_FAILURE() << p.Message;
    return RunSolver();
}

// The triangle that turns about the pin of its two members at node 3.
std::vector<std::string> PinnedTriangle(bool paged)
{
    std::vector<std::string> lines{"@CONT", "1,1,0,0", "@UNIT", "0,0,0,0", "@NODE", "3,1,14,1,1,1", "4,5,16,0,0,0",
                                   "7,2,19,0,0,0"};
    // 30 more nodes, every one fixed, on the paged path.
    for (int k = 0; paged && k < 30; ++k) lines.push_back(std::to_string(100 + k) + ",40," + std::to_string(k) + ",1,1,1");
    lines.insert(lines.end(), {"@ELEM", "3,3,4,1,0,1", "6,3,7,1,0,1", "10,4,7,1,0,1", "@SECT",
                               "1,0,4.873991377446357,5212.4577513455088,0,0,1,2276.0996459334579,0", "@PLOD",
                               "1,7,0.36061284706411534,0.29465687764015863,0"});
    return lines;
}

}  // namespace

TEST(MechanismFromStructure, TriangleTurningAboutItsSupportPinIsRefusedOnBothPaths)
{
    for (const bool paged : {false, true}) {
        SCOPED_TRACE(paged ? "paged" : "in-core");
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok, 2);
        EXPECT_FALSE(SolveFile(folder, PinnedTriangle(paged)));
        EXPECT_EQ(core::SolveModel.NodeCount > MaxInCoreNodes, paged);
        ASSERT_EQ(port.messages.size(), 2u);
        EXPECT_TRUE(IsInstability(port.messages[0].text)) << port.messages[0].text;
        // The last equation of the turning triangle: the rotation of node 7.
        EXPECT_NE(port.messages[0].text.find("NODE =7     θ 方向"), std::string::npos) << port.messages[0].text;
        EXPECT_EQ(port.messages[1].title, "解析失敗");
        EXPECT_FALSE(folder.Has("FT031"));
    }
}

TEST(MechanismFromStructure, UnloadedBarSwingingAboutAPinIsRefusedAtEveryAngle)
{
    for (const double degrees : {-77.47, 0.0, 23.0, 90.0, 181.0}) {
        SCOPED_TRACE(degrees);
        const double a = degrees * std::numbers::pi / 180;
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok, 2);
        // Node 1 on a bar pinned at node 2; node 2 held by a rigid member from
        // node 3 (fixed); the only load at node 2.
        ModelBuilder b;
        b.Node(1, 9.2 * std::cos(a), 9.2 * std::sin(a)).Node(2, 0, 0).Node(3, -10, 2, 1, 1, 1);
        b.Section(1, 0.01, 1e-4, 0, 2.1e7).Element(1, 1, 2, 1, 0, 1).Element(2, 2, 3, 1);
        b.NodalLoad(1, 2, 1.0, -2.0, 0.0);
        b.Install();
        EXPECT_FALSE(RunSolver());
        ASSERT_EQ(port.messages.size(), 2u);
        EXPECT_TRUE(IsInstability(port.messages[0].text)) << port.messages[0].text;
        EXPECT_NE(port.messages[0].text.find("NODE =1     "), std::string::npos) << port.messages[0].text;
    }
}

namespace {

// Random mechanisms: a rigid triangle or a rigid chain pinned to one point,
// or a bar hanging from a pin at the tip of a cantilever, at random angles
// with random sections and loads (or none), placed on a solution path.
struct Generator {
    std::mt19937 rng{20261215};
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    double LogUniform(double lo, double hi) { return std::exp(Uniform(std::log(lo), std::log(hi))); }
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    void Sections(ModelBuilder& b)
    {
        for (int s = 1; s <= 3; ++s) b.Section(s, LogUniform(1e-6, 1.0), LogUniform(1e-14, 1e-2), 0, LogUniform(1e3, 1e10));
    }
    int Section() { return Pick(1, 3); }

    // Node numbers 1.. of the mechanism; returns the number of nodes used.
    int Mechanism(ModelBuilder& b, int kind)
    {
        const double x0 = Uniform(-20, 20), y0 = Uniform(-20, 20);
        const bool loaded = Pick(0, 1) == 1;
        if (kind == 0) {  // triangle: both members pinned at the support
            const double a1 = Uniform(0, 2 * std::numbers::pi), a2 = a1 + Uniform(0.2, 2.9);
            const double l1 = LogUniform(0.5, 30), l2 = LogUniform(0.5, 30);
            b.Node(1, x0, y0, 1, 1, Pick(0, 1));
            b.Node(2, x0 + l1 * std::cos(a1), y0 + l1 * std::sin(a1));
            b.Node(3, x0 + l2 * std::cos(a2), y0 + l2 * std::sin(a2));
            b.Element(1, 1, 2, Section(), 1, 0).Element(2, 1, 3, Section(), 1, 0).Element(3, 2, 3, Section(), Pick(0, 1), Pick(0, 1));
            if (loaded) b.NodalLoad(1, Pick(2, 3), Uniform(-5, 5), Uniform(-5, 5), Uniform(-5, 5));
            return 3;
        }
        if (kind == 1) {  // chain: rigid joints, pinned at the support node
            const int count = Pick(2, 6);
            b.Node(1, x0, y0, 1, 1, 0);
            double x = x0, y = y0;
            for (int k = 2; k <= count + 1; ++k) {
                const double a = Uniform(0, 2 * std::numbers::pi), l = LogUniform(0.3, 20);
                x += l * std::cos(a);
                y += l * std::sin(a);
                b.Node(k, x, y);
                b.Element(k - 1, k - 1, k, Section());
            }
            if (loaded) b.NodalLoad(1, Pick(2, count + 1), Uniform(-5, 5), Uniform(-5, 5), Uniform(-5, 5));
            return count + 1;
        }
        // dangling bar: cantilever 1–2 from node 1 (fixed), bar 2–3 pinned at node 2
        const double a = Uniform(0, 2 * std::numbers::pi), c = Uniform(0, 2 * std::numbers::pi);
        const double l = LogUniform(0.5, 20), h = LogUniform(0.5, 20);
        b.Node(1, x0, y0, 1, 1, 1);
        b.Node(2, x0 + h * std::cos(c), y0 + h * std::sin(c));
        b.Node(3, x0 + h * std::cos(c) + l * std::cos(a), y0 + h * std::sin(c) + l * std::sin(a));
        b.Element(1, 1, 2, Section()).Element(2, 2, 3, Section(), 1, Pick(0, 1));
        if (loaded) b.NodalLoad(1, 2, Uniform(-5, 5), Uniform(-5, 5), Uniform(-5, 5));
        return 3;
    }
};

// A stable cantilever column of `count` nodes (numbers 201..), apart from the
// mechanism, with a group of two of its nodes on the grouped paths.
void Column(ModelBuilder& b, int count, bool grouped)
{
    for (int k = 0; k < count; ++k) {
        b.Node(201 + k, 100.0, 0.5 * k, k == 0 ? 1 : 0, k == 0 ? 1 : 0, k == 0 ? 1 : 0);
        if (k > 0) b.Element(200 + k, 200 + k, 201 + k, 1);
    }
    if (grouped) b.Group(1, {202, 203});
}

}  // namespace

TEST(MechanismFromStructure, EveryRandomMechanismIsRefusedOnEveryPath)
{
    struct RandomPath {
        bool paged;
        bool grouped;
        const char* name;
    };
    const RandomPath paths[] = {
        {false, false, "in-core"}, {false, true, "in-core with groups"}, {true, false, "paged"}, {true, true, "paged with groups"}};
    Generator gen;
    int refused = 0;
    for (const RandomPath& path : paths) {
        for (int trial = 0; trial < 60; ++trial) {
            const int kind = trial % 3;
            SCOPED_TRACE(std::string(path.name) + ", trial " + std::to_string(trial) + ", kind " + std::to_string(kind));
            WorkFolderGuard folder;
            ui::ScriptedUiPort port;
            port.Queue(ui::Answer::Ok, 2);
            ModelBuilder b(path.grouped ? 2 : 1);
            gen.Sections(b);
            gen.Mechanism(b, kind);
            Column(b, path.paged ? 30 : 3, path.grouped);
            b.Install();
            ASSERT_TRUE(FindMechanism(core::SolveModel).has_value());
            EXPECT_FALSE(RunSolver());
            EXPECT_EQ(core::SolveModel.NodeCount > MaxInCoreNodes, path.paged);
            ASSERT_EQ(port.messages.size(), 2u);
            EXPECT_TRUE(IsInstability(port.messages[0].text) || port.messages[0].text.find("\r\n第 ") != std::string::npos)
                << port.messages[0].text;
            EXPECT_FALSE(folder.Has("FT031"));
            refused += port.messages.size() == 2 ? 1 : 0;
        }
    }
    EXPECT_EQ(refused, 240);
}

TEST(MechanismFromStructure, TheSameModelsWithTheirMechanismHeldSolve)
{
    // The chain held at its support against turning and the bar fixed at
    // both ends: no longer mechanisms, whatever their sections.
    Generator gen;
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        ModelBuilder b;
        gen.Sections(b);
        gen.Mechanism(b, trial % 2 == 0 ? 1 : 2);
        core::AnalysisModelRec& m = b.Model();
        m.Nodes[1].CodeR = 1;
        for (int e = 1; e <= m.ElementCount; ++e) m.Elements[e].EndCondI = m.Elements[e].EndCondJ = 0;
        EXPECT_FALSE(FindMechanism(m).has_value());
    }
}

TEST(MechanismFromStructure, LongSlenderChainsAreNotMechanisms)
{
    // Cantilevers of n equal pieces numbered from the fixed end, slender and
    // inclined: the pivots of their last equations fall like 1/n³.
    for (const int n : {100, 1000, 5000}) {
        for (const double degrees : {0.0, 33.0, 90.0}) {
            SCOPED_TRACE(std::to_string(n) + " pieces at " + std::to_string(degrees) + "°");
            const double c = std::cos(degrees * std::numbers::pi / 180), s = std::sin(degrees * std::numbers::pi / 180);
            ModelBuilder b;
            b.Section(1, 1e-3, 1e-12, 0, 2.1e7);
            for (int k = 0; k <= n; ++k) {
                b.Node(k + 1, 0.7 * k * c, 0.7 * k * s, k == 0 ? 1 : 0, k == 0 ? 1 : 0, k == 0 ? 1 : 0);
                if (k > 0) b.Element(k, k, k + 1, 1);
            }
            EXPECT_FALSE(FindMechanism(b.Model()).has_value());
        }
    }
}

TEST(MechanismFromStructure, LongChainSolvesThroughRunSolverToTheClosedForm)
{
    // A cantilever of 1000 pieces of 0.01 m with 1 t across its tip: the tip
    // moves by P·L³/3EI. The solution is refined to it and solved without a
    // word.
    const int n = 1000;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;  // any message box fails the test
    ModelBuilder b;
    const double E = 2.1e7, I = 1e-6;
    b.Section(1, 1e-2, I, 0, E);
    for (int k = 0; k <= n; ++k) {
        b.Node(k + 1, 0.01 * k, 0, k == 0 ? 1 : 0, k == 0 ? 1 : 0, k == 0 ? 1 : 0);
        if (k > 0) b.Element(k, k, k + 1, 1);
    }
    b.NodalLoad(1, n + 1, 0, -1, 0);
    b.Install();
    ASSERT_TRUE(RunSolver()) << (port.messages.empty() ? "" : port.messages[0].text);
    const std::vector<double> d = FileValues(folder.File("FT021"));
    ASSERT_GE(d.size(), static_cast<std::size_t>(3 * (n + 1)));
    const double L = 0.01 * n;
    EXPECT_NEAR(d[static_cast<std::size_t>(3 * n + 1)], -L * L * L / (3 * E * I), 1e-9 * L * L * L / (3 * E * I));
}

TEST(MechanismFromStructure, FreeTurnsThatTheStructureAllowsAreNotMechanisms)
{
    // A truss of members pinned at both ends: every node turns freely.
    {
        ModelBuilder b;
        b.Section(1, 1e-3, 1e-5, 0, 2.1e7);
        b.Node(1, 0, 0, 1, 1, 0).Node(2, 4, 0, 0, 1, 0).Node(3, 2, 3);
        b.Element(1, 1, 2, 1, 1, 1).Element(2, 2, 3, 1, 1, 1).Element(3, 1, 3, 1, 1, 1);
        EXPECT_FALSE(FindMechanism(b.Model()).has_value());
    }
    // The same truss with one member rigidly joined at node 3: node 3 turns
    // with that member, which is held; still not a mechanism.
    {
        ModelBuilder b;
        b.Section(1, 1e-3, 1e-5, 0, 2.1e7);
        b.Node(1, 0, 0, 1, 1, 1).Node(2, 4, 0, 0, 1, 0).Node(3, 2, 3);
        b.Element(1, 1, 2, 1, 1, 1).Element(2, 2, 3, 1, 1, 1).Element(3, 1, 3, 1, 0, 0);
        EXPECT_FALSE(FindMechanism(b.Model()).has_value());
    }
    // A grid cantilever at 30° turns freely about its own axis at its tip;
    // two grid beams meeting at right angles at a node do not.
    {
        ModelBuilder b(3);
        b.Section(1, 1e-3, 1e-5, 0, 2.1e7);
        b.Node(1, 0, 0, 1, 1, 1).Node(2, 4 * std::cos(0.5236), 4 * std::sin(0.5236));
        b.Element(1, 1, 2, 1);
        EXPECT_FALSE(FindMechanism(b.Model()).has_value());
    }
    {
        // Node 2 joins two beams at right angles, each held in W only at its
        // far end: each beam turns about its support while the other twists,
        // so node 2 sinks freely (grid beams carry no torsion).
        ModelBuilder b(3);
        b.Section(1, 1e-3, 1e-5, 0, 2.1e7);
        b.Node(1, 0, 0, 1, 0, 0).Node(2, 3, 0).Node(3, 3, 4, 1, 0, 0);
        b.Element(1, 1, 2, 1).Element(2, 2, 3, 1);
        EXPECT_TRUE(FindMechanism(b.Model()).has_value());
    }
}

TEST(MechanismFromStructure, SpringsGroupsAndInclinedRollersCarryWhatTheyHold)
{
    // A beam pinned at node 1 and carried at node 2 by a vertical spring only:
    // stable; without the spring it turns about node 1.
    ModelBuilder b;
    b.Section(1, 1e-3, 1e-5, 0, 2.1e7);
    b.Node(1, 0, 0, 1, 1, 0).Node(2, 5, 0, 0, 2, 0);
    b.Element(1, 1, 2, 1);
    const std::optional<MechanismAt> free = FindMechanism(b.Model());
    ASSERT_TRUE(free.has_value());
    EXPECT_EQ(free->position, 2);
    b.Spring(2, 0, 100, 0);
    EXPECT_FALSE(FindMechanism(b.Model()).has_value());

    // Two pinned-base columns with no beam sway; a group holding their tops
    // together with the one column's top fixed in X does not.
    ModelBuilder g(2);
    g.Section(1, 1e-3, 1e-5, 0, 2.1e7);
    g.Node(1, 0, 0, 1, 1, 0).Node(2, 0, 3).Node(3, 6, 0, 1, 1, 1).Node(4, 6, 3);
    g.Element(1, 1, 2, 1).Element(2, 3, 4, 1);
    const std::optional<MechanismAt> sway = FindMechanism(g.Model());
    ASSERT_TRUE(sway.has_value());
    EXPECT_EQ(sway->position, 2);
    g.Group(1, {2, 4});
    EXPECT_FALSE(FindMechanism(g.Model()).has_value());

    // A beam pinned at node 1 on an inclined roller at node 2 (switched on):
    // stable unless the roller runs along the beam.
    for (const double angle : {0.0, 30.0, 180.0}) {
        ModelBuilder r;
        r.Section(1, 1e-3, 1e-5, 0, 2.1e7);
        r.Node(1, 0, 0, 1, 1, 0).Node(2, 5, 0, 4, 4, 0);
        r.Model().Nodes[2].RollerAngle = angle;
        r.Model().InclinedRollerFlag = 1;
        r.Element(1, 1, 2, 1);
        // A roller at 0° rolls along X and holds Y: stable; at 180° as well.
        EXPECT_FALSE(FindMechanism(r.Model()).has_value()) << angle;
    }
    ModelBuilder along;
    along.Section(1, 1e-3, 1e-5, 0, 2.1e7);
    along.Node(1, 0, 0, 1, 1, 0).Node(2, 0, 5, 4, 4, 0);
    along.Model().Nodes[2].RollerAngle = 0.0;  // holds Y: along the vertical member
    along.Model().InclinedRollerFlag = 1;
    along.Element(1, 1, 2, 1);
    EXPECT_TRUE(FindMechanism(along.Model()).has_value());
}
