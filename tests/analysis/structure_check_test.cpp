// Mechanisms are refused from the structure, whatever the section values and
// whatever is loaded, on every solution path; long slender members in a line,
// trusses of pinned members and grid members that turn freely about their
// own axis are not mechanisms.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/node_renumbering.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/structure_check.h"
#include "core/model.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace structure_check_test {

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
bool SolveFile(analysis::AnalysisRun& run, const WorkFolderGuard& folder, const std::vector<std::string>& lines)
{
    const std::filesystem::path file = folder.File("model.inp");
    textfile::WriteLines(file, lines);
    const AnalysisInputResult read = ReadAnalysisInput(file.string(), false);
    EXPECT_TRUE(read.Read);
    for (const InputProblem& p : read.Problems) ADD_FAILURE() << p.Message;
    run.SetModel(read.Model);
    return RunSolver(run);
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
    analysis::AnalysisRun run;
    for (const bool paged : {false, true}) {
        SCOPED_TRACE(paged ? "paged" : "in-core");
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok, 2);
        EXPECT_FALSE(SolveFile(run, folder, PinnedTriangle(paged)));
        EXPECT_EQ(run.Model().NodeCount > MaxInCoreNodes, paged);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_TRUE(IsInstability(port.messages[0].text)) << port.messages[0].text;
        // The last equation of the turning triangle: the rotation of node 7.
        EXPECT_NE(port.messages[0].text.find("NODE =7     θ 方向"), std::string::npos) << port.messages[0].text;
        EXPECT_FALSE(folder.Has("FT031"));
    }
}

TEST(MechanismFromStructure, UnloadedBarSwingingAboutAPinIsRefusedAtEveryAngle)
{
    analysis::AnalysisRun run;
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
        b.Install(run);
        EXPECT_FALSE(RunSolver(run));
        ASSERT_EQ(port.messages.size(), 1u);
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
    analysis::AnalysisRun run;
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
            b.Install(run);
            ASSERT_TRUE(FindMechanism(run.Model()).has_value());
            EXPECT_FALSE(RunSolver(run));
            EXPECT_EQ(run.Model().NodeCount > MaxInCoreNodes, path.paged);
            ASSERT_EQ(port.messages.size(), 1u);
            EXPECT_TRUE(IsInstability(port.messages[0].text) || port.messages[0].text.find("\r\n第 ") != std::string::npos)
                << port.messages[0].text;
            EXPECT_FALSE(folder.Has("FT031"));
            refused += port.messages.size() == 1 ? 1 : 0;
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

TEST(MechanismFromStructure, RigidFramesStandOnAClampedNodeAndTurnOnAPin)
{
    // Random frames of rigidly connected members (a random tree and a few
    // members more, some in near straight lines, some with rigid zones, at
    // any scale and place), every node reached from node 1. Clamped at node
    // 1 they stand. On a pin there they turn about it; so does a bar hung by
    // a pin from any node of the clamped frame.
    std::mt19937 rng{515};
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int trial = 0; trial < 120; ++trial) {
        const int nodes = pick(2, trial % 10 == 0 ? 400 : 40);
        const double scale = std::pow(10.0, uniform(-3, 3)), offset = uniform(-1e4, 1e4);
        std::vector<std::array<double, 2>> at{{offset, offset}};
        std::vector<std::array<int, 2>> members;
        for (int k = 1; k < nodes; ++k) {
            const int from = pick(0, k - 1);
            // One in four goes on nearly in line with the member before it.
            const double turn = pick(0, 3) == 0 ? uniform(-1e-7, 1e-7) : uniform(0, 2 * std::numbers::pi);
            const double l = scale * std::pow(10.0, uniform(-1, 1));
            at.push_back({at[static_cast<std::size_t>(from)][0] + l * std::cos(turn),
                          at[static_cast<std::size_t>(from)][1] + l * std::sin(turn)});
            members.push_back({from, k});
        }
        for (int extra = pick(0, nodes / 4); extra > 0; --extra) {
            const int a = pick(0, nodes - 1), b = pick(0, nodes - 1);
            if (a != b) members.push_back({a, b});
        }
        for (const int variant : {0, 1, 2}) {  // clamped, on a pin, clamped with a hung bar
            SCOPED_TRACE("trial " + std::to_string(trial) + ", variant " + std::to_string(variant));
            ModelBuilder b;
            b.Section(1, uniform(1e-4, 1e-1), uniform(1e-9, 1e-2), 0, 2.1e7);
            b.Rigid(1, uniform(0, 0.3), uniform(0, 0.3));
            for (int k = 0; k < nodes; ++k) {
                const int held = k == 0 ? 1 : 0;
                b.Node(k + 1, at[static_cast<std::size_t>(k)][0], at[static_cast<std::size_t>(k)][1], held, held,
                       variant == 1 ? 0 : held);
            }
            for (std::size_t e = 0; e < members.size(); ++e) {
                b.Element(static_cast<int>(e) + 1, members[e][0] + 1, members[e][1] + 1, 1, 0, 0, pick(0, 1));
            }
            if (variant == 2) {
                const int from = pick(1, nodes);
                const core::NodeRec& n = b.Model().Nodes[from];
                b.Node(nodes + 1, n.X + scale, n.Y + 0.5 * scale);
                b.Element(static_cast<int>(members.size()) + 1, from, nodes + 1, 1, 1, 0);
            }
            const std::optional<MechanismAt> found = FindMechanism(b.Model());
            ASSERT_EQ(found.has_value(), variant != 0);
            if (variant == 2) {
                EXPECT_EQ(found->position, nodes + 1);
            }
        }
    }
}

TEST(MechanismFromStructure, LongSlenderChainsOnAPinAreMechanisms)
{
    // The same chains, frames and grids, held at their first node against
    // moving but not against turning: each turns about it as a whole,
    // however long (rounding leaves the last pivot of 5000 pieces about 1e-8
    // of its diagonal, which a structure that stands never has); clamped there
    // they stand.
    for (const int type : {1, 3}) {
        for (const int n : {100, 1000, 5000}) {
            for (const double degrees : {0.0, 33.0, 90.0}) {
                for (const bool clamped : {false, true}) {
                    SCOPED_TRACE(std::string(type == 3 ? "grid, " : "frame, ") + std::to_string(n) + " pieces at " +
                                 std::to_string(degrees) + "°" + (clamped ? ", clamped" : ", on a pin"));
                    const double c = std::cos(degrees * std::numbers::pi / 180), s = std::sin(degrees * std::numbers::pi / 180);
                    ModelBuilder b(type);
                    b.Section(1, 1e-3, 1e-12, 0, 2.1e7);
                    for (int k = 0; k <= n; ++k) {
                        const int held = k == 0 ? 1 : 0;
                        const int turn = k == 0 && clamped ? 1 : 0;
                        if (type == 3) {
                            b.Node(k + 1, 0.7 * k * c, 0.7 * k * s, held, turn, turn);
                        } else {
                            b.Node(k + 1, 0.7 * k * c, 0.7 * k * s, held, held, turn);
                        }
                        if (k > 0) b.Element(k, k, k + 1, 1);
                    }
                    const std::optional<MechanismAt> found = FindMechanism(b.Model());
                    ASSERT_EQ(found.has_value(), !clamped);
                    if (clamped) continue;
                    // The last equation of the turn: the far end's turn across the chain.
                    EXPECT_EQ(found->position, n + 1);
                    EXPECT_EQ(found->direction, type == 3 && degrees == 90.0 ? 2 : 3);
                }
            }
        }
    }
}

TEST(MechanismFromStructure, LongChainSolvesThroughRunSolverToTheClosedForm)
{
    analysis::AnalysisRun run;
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
    b.Install(run);
    ASSERT_TRUE(RunSolver(run)) << (port.messages.empty() ? "" : port.messages[0].text);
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

TEST(MechanismFromStructure, TheCheckSaysWhetherItFoundAnyTurnFree)
{
    const auto held = [](const core::AnalysisModelRec& model) {
        std::optional<MechanismAt> mechanism;
        bool turnsHeld = false;
        EXPECT_TRUE(CheckStructure(model, mechanism, nullptr, &turnsHeld));
        EXPECT_FALSE(mechanism.has_value());
        return turnsHeld;
    };
    // A portal frame on clamped bases (held by its rigid members) and on pins.
    for (const int baseTurn : {1, 0}) {
        ModelBuilder b;
        b.Section(1, 1e-3, 1e-5, 0, 2.1e7);
        b.Node(1, 0, 0, 1, 1, baseTurn).Node(2, 4, 0, 1, 1, baseTurn).Node(3, 0, 3).Node(4, 4, 3);
        b.Element(1, 1, 3, 1).Element(2, 2, 4, 1).Element(3, 3, 4, 1);
        EXPECT_TRUE(held(b.Model())) << baseTurn;
    }
    // A truss: every node turns freely; held by a rotational spring at each, none does.
    for (const bool springs : {false, true}) {
        ModelBuilder b;
        b.Section(1, 1e-3, 1e-5, 0, 2.1e7);
        b.Node(1, 0, 0, 1, 1, 0).Node(2, 4, 0, 0, 1, 0).Node(3, 2, 3);
        b.Element(1, 1, 2, 1, 1, 1).Element(2, 2, 3, 1, 1, 1).Element(3, 1, 3, 1, 1, 1);
        if (springs) b.Spring(1, 0, 0, 50).Spring(2, 0, 0, 50).Spring(3, 0, 0, 50);
        EXPECT_EQ(held(b.Model()), springs);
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

namespace {

// A plane grid beam of 5 m from node 1 along the angle to node 2, held in W
// at node 1 and pinned there (`clamped`: rigidly joined to node 1, which is
// held in W, θx and θy), node 2 with the restraint codes given for θx and θy
// (2: a spring of 1000 t·cm/rad), 30 unconnected fixed nodes more on the paged
// path, and 1 t in W at node 2.
ModelBuilder GridBeam(double degrees, bool clamped, int codeX, int codeY, bool paged)
{
    const double a = degrees * std::numbers::pi / 180;
    ModelBuilder b(3);
    b.Section(1, 1e-2, 1e-4, 0, 2.1e7);
    b.Node(1, 0, 0, 1, clamped ? 1 : 0, clamped ? 1 : 0).Node(2, 5 * std::cos(a), 5 * std::sin(a), 0, codeX, codeY);
    for (int k = 0; paged && k < 30; ++k) b.Node(100 + k, 40, k, 1, 1, 1);
    b.Element(1, 1, 2, 1, clamped ? 0 : 1, 0);
    if (codeX == 2 || codeY == 2) b.Spring(2, 0, codeX == 2 ? 1000 : 0, codeY == 2 ? 1000 : 0);
    b.NodalLoad(1, 2, -1, 0, 0);
    return b;
}

}  // namespace

TEST(MechanismFromStructure, GridBeamSwingingAboutAPinIsAMechanismWhateverHoldsOneTurnOfItsEnd)
{
    analysis::AnalysisRun run;
    // The beam swings about its pin: its end turns about the beam's axis,
    // which nothing resists on a grid, and across it. A spring or support
    // on θx (θy) holds the turn across the beam only where the beam runs along
    // Y (X); at every other angle the end turns about both axes at once and
    // the beam swings, the held turn standing still.
    struct Hold {
        const char* name;
        int codeX, codeY;
        double stableAt;     // the one angle at which the held turn is the beam's bending
        const char* turning; // the turn that the user's order finds free
        int equation;
    };
    const Hold holds[] = {
        {"θx fixed", 1, 0, 90.0, "θy", 6},
        {"θx on a spring", 2, 0, 90.0, "θy", 6},
        {"θy fixed", 0, 1, 0.0, "θx", 5},
        {"θy on a spring", 0, 2, 0.0, "θx", 5},
    };
    for (const Hold& hold : holds) {
        for (const bool paged : {false, true}) {
            for (const double angle : {0.0, 15.0, 30.0, 45.0, 60.0, 90.0, 135.0, 200.0}) {
                SCOPED_TRACE(std::string(hold.name) + (paged ? ", paged, " : ", in-core, ") + std::to_string(angle) + "°");
                const bool stable = angle == hold.stableAt;
                ModelBuilder b = GridBeam(angle, false, hold.codeX, hold.codeY, paged);
                const std::optional<MechanismAt> found = FindMechanism(b.Model());
                ASSERT_EQ(found.has_value(), !stable);

                WorkFolderGuard folder;
                ui::ScriptedUiPort port;
                port.Queue(ui::Answer::Ok, 2);
                b.Install(run);
                if (stable) {
                    EXPECT_TRUE(RunSolver(run)) << (port.messages.empty() ? "" : port.messages[0].text);
                    EXPECT_TRUE(port.messages.empty());
                    continue;
                }
                EXPECT_EQ(found->position, 2);
                EXPECT_EQ(found->equation, hold.equation);
                EXPECT_FALSE(RunSolver(run));
                ASSERT_EQ(port.messages.size(), 1u);
                EXPECT_EQ(port.messages[0].text, "不安定構造     PIVOT ( " + std::to_string(hold.equation) + " ) = 0  \r\nNODE =2     " +
                                                     hold.turning + " 方向  剛性　ありません");
            }
        }
    }
}

TEST(MechanismFromStructure, ClampedGridBeamWithOneTurnOfItsEndHeldSolvesToTheClosedForm)
{
    analysis::AnalysisRun run;
    // The same beam clamped at node 1: stable at every angle. Its end bends
    // freely unless the held turn is the bending one (θx along Y, θy along
    // X), where the end is guided: W = P·L³/3EI, or P·L³/12EI guided.
    const double P = 1.0, L = 5.0, EI = 2.1e7 * 1e-4;
    for (const int holdX : {1, 0}) {
        for (const int code : {1, 2}) {
            for (const bool paged : {false, true}) {
                for (const double angle : {0.0, 30.0, 45.0, 90.0, 135.0}) {
                    SCOPED_TRACE(std::string(holdX ? "θx" : "θy") + (code == 1 ? " fixed, " : " on a spring, ") +
                                 (paged ? "paged, " : "in-core, ") + std::to_string(angle) + "°");
                    ModelBuilder b = GridBeam(angle, true, holdX ? code : 0, holdX ? 0 : code, paged);
                    EXPECT_FALSE(FindMechanism(b.Model()).has_value());
                    WorkFolderGuard folder;
                    ui::ScriptedUiPort port;
                    port.Queue(ui::Answer::Ok, 1);
                    b.Install(run);
                    ASSERT_TRUE(RunSolver(run)) << (port.messages.empty() ? "" : port.messages[0].text);
                    EXPECT_TRUE(port.messages.empty());
                    const std::vector<double> d = FileValues(folder.File("FT021"));
                    ASSERT_GE(d.size(), 6u);
                    const bool guarded = angle == (holdX ? 90.0 : 0.0);
                    // A spring of 10 t·m/rad against the beam's 4EI/L = 336 t·m/rad: the guided end turns a little.
                    double expected = -P * L * L * L / (3 * EI);
                    if (guarded && code == 1) expected = -P * L * L * L / (12 * EI);
                    if (guarded && code == 2) {
                        // A cantilever whose end turn is held by a spring k: W = P·L³/3EI − (P·L²/2EI)²/(L/EI + 1/k).
                        const double k = 10.0, theta = P * L * L / (2 * EI);
                        expected = -(P * L * L * L / (3 * EI) - theta * theta / (L / EI + 1 / k));
                    }
                    EXPECT_NEAR(d[3], expected, 1e-9 * std::fabs(expected));
                }
            }
        }
    }
}

TEST(FreeTurnsOfTheStructure, TheTurnsThatNothingHoldsAreFree)
{
    using Kind = FreeTurn::Kind;
    const auto axisOf = [](const FreeTurn& t) { return std::pair{t.ax, t.ay}; };
    // Frames: a truss node turns freely unless a spring or a support holds it.
    {
        ModelBuilder b;
        b.Section(1, 1e-3, 1e-5, 0, 2.1e7);
        b.Node(1, 0, 0, 1, 1, 0).Node(2, 4, 0, 0, 1, 2).Node(3, 2, 3).Node(4, 2, -3, 1, 1, 1).Node(5, 6, 3);
        b.Element(1, 1, 2, 1, 1, 1).Element(2, 2, 3, 1, 1, 1).Element(3, 1, 3, 1, 1, 1).Element(4, 1, 4, 1, 1, 1);
        b.Element(5, 3, 5, 1, 1, 0).Element(6, 2, 5, 1, 1, 1);
        b.Spring(2, 0, 0, 50);
        const std::vector<FreeTurn> turns = FreeTurns(b.Model());
        ASSERT_EQ(turns.size(), 6u);
        EXPECT_EQ(turns[1].kind, Kind::Rotation);
        EXPECT_EQ(turns[2].kind, Kind::None);  // the spring holds it
        EXPECT_EQ(turns[3].kind, Kind::Rotation);
        EXPECT_EQ(turns[4].kind, Kind::None);  // fixed
        EXPECT_EQ(turns[5].kind, Kind::None);  // member 5 is rigidly joined there
    }
    // Grids: where no member bends both turns are free, else the turn about
    // the axis of parallel bending members, unless a spring or support holds a
    // turn with a part along that axis.
    {
        const double c30 = std::cos(std::numbers::pi / 6), s30 = std::sin(std::numbers::pi / 6);
        ModelBuilder b(3);
        b.Section(1, 1e-3, 1e-5, 0, 2.1e7);
        b.Node(1, 0, 0, 1, 1, 1);
        b.Node(2, 4 * c30, 4 * s30);             // tip of a beam at 30°
        b.Node(3, 8 * c30, 8 * s30, 0, 1, 0);     // its continuation, θx fixed
        b.Node(4, 10, 0, 1, 1, 1);
        b.Node(5, 10, 5, 0, 1, 0);                // a beam along Y, θx fixed
        b.Node(6, 15, 0, 0, 0, 2);                // a beam along X, θy on a spring
        b.Node(7, 20, 0, 1, 1, 1);
        b.Node(8, 20, 4);                         // pinned ends only
        b.Node(9, 24, 4, 0, 1, 0);                // pinned ends only, θx fixed
        b.Node(10, 20, 8, 0, 2, 2);               // pinned ends only, both on springs
        b.Node(11, 24, 8);                        // two beams at right angles
        b.Node(12, 28, 8, 1, 1, 1);
        b.Node(13, 8 * c30 + 4 * c30, 8 * s30 + 4 * s30, 0, 2, 0);  // end of the 30° line, θx on a spring
        b.Element(1, 1, 2, 1).Element(2, 2, 3, 1).Element(3, 4, 5, 1).Element(4, 4, 6, 1);
        b.Element(5, 7, 8, 1, 0, 1).Element(6, 8, 9, 1, 1, 1).Element(7, 8, 10, 1, 1, 1);
        b.Element(8, 10, 11, 1, 1, 0).Element(9, 11, 12, 1, 0, 0).Element(10, 9, 11, 1, 1, 0);
        b.Element(11, 3, 13, 1);
        b.Spring(6, 0, 0, 20).Spring(10, 0, 30, 40).Spring(13, 0, 30, 0);
        const std::vector<FreeTurn> turns = FreeTurns(b.Model());
        ASSERT_EQ(turns.size(), 14u);
        EXPECT_EQ(turns[1].kind, Kind::None);  // fixed
        EXPECT_EQ(turns[2].kind, Kind::GridAxis);
        EXPECT_NEAR(std::fabs(turns[2].ax * c30 + turns[2].ay * s30), 1.0, 1e-15);
        EXPECT_EQ(turns[3].kind, Kind::None);  // θx holds part of the turn about the 30° axis
        EXPECT_EQ(turns[5].kind, Kind::GridAxis);
        EXPECT_EQ(axisOf(turns[5]), std::pair(0.0, 1.0));
        EXPECT_EQ(turns[6].kind, Kind::GridAxis);
        EXPECT_EQ(axisOf(turns[6]), std::pair(1.0, 0.0));
        EXPECT_EQ(turns[8].kind, Kind::GridBoth);
        EXPECT_EQ(turns[9].kind, Kind::GridAxis);
        EXPECT_EQ(axisOf(turns[9]), std::pair(0.0, 1.0));
        EXPECT_EQ(turns[10].kind, Kind::None);
        EXPECT_EQ(turns[11].kind, Kind::None);
        EXPECT_EQ(turns[13].kind, Kind::None);  // the spring on θx holds part of the turn about the axis
    }
    // A model whose elements cannot be read: no turn is free.
    {
        ModelBuilder b;
        b.Section(1, 1e-3, 1e-5, 0, 2.1e7);
        b.Node(1, 0, 0, 1, 1, 0).Node(2, 4, 0);
        b.Element(1, 1, 3, 1, 1, 1);
        const std::vector<FreeTurn> turns = FreeTurns(b.Model());
        ASSERT_EQ(turns.size(), 3u);
        for (const FreeTurn& t : turns) EXPECT_EQ(t.kind, Kind::None);
    }
}

namespace {

// The mechanism as the user's node table meets it: the first equation whose
// leading block of equations (every later one fixed) is a mechanism.
std::optional<MechanismAt> FirstInUsersOrder(const core::AnalysisModelRec& model)
{
    for (int p = 1; p <= model.NodeCount; ++p) {
        for (int d = 1; d <= 3; ++d) {
            const core::NodeRec& n = model.Nodes[p];
            if ((d == 1 ? n.CodeU : d == 2 ? n.CodeV : n.CodeR) == 1) continue;
            core::AnalysisModelRec held = model;
            for (int q = p; q <= model.NodeCount; ++q) {
                core::NodeRec& h = held.Nodes[q];
                if (q > p || d < 2) h.CodeV = 1;
                if (q > p || d < 3) h.CodeR = 1;
                if (q > p) h.CodeU = 1;
            }
            if (FindMechanism(held)) return MechanismAt{p, d, 3 * (p - 1) + d};
        }
    }
    return std::nullopt;
}

// The nodes, elements and loads of `from` added to `to` with their numbers
// raised by `shift`.
void AddShifted(core::AnalysisModelRec& to, const core::AnalysisModelRec& from, int shift)
{
    for (int p = 1; p <= from.NodeCount; ++p) {
        core::NodeRec& n = core::GrowByOne(to.Nodes, to.NodeCount);
        n = from.Nodes[p];
        n.Node += shift;
    }
    for (int e = 1; e <= from.ElementCount; ++e) {
        core::ElementRec& r = core::GrowByOne(to.Elements, to.ElementCount);
        r = from.Elements[e];
        r.Elem += shift;
        r.NodeI += shift;
        r.NodeJ += shift;
    }
}

}  // namespace

TEST(MechanismFromStructure, BadlyNumberedStructureIsCheckedInANarrowOrderAndNamedInTheUsersOrder)
{
    // A frame of one bay and 20 levels numbered column line by column line,
    // with two random mechanisms placed anywhere in its node table: the check
    // runs in the paged path's narrower order and names the first equation
    // that the user's order meets.
    Generator gen;
    std::mt19937 shuffle{747};
    int reordered = 0;
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        ModelBuilder b(trial % 4 == 3 ? 2 : 1);
        gen.Sections(b);
        for (int c = 0; c < 2; ++c) {
            for (int level = 0; level <= 20; ++level) {
                const int fixed = level == 0 ? 1 : 0;
                b.Node(201 + 21 * c + level, 6.0 * c + 60, 3.0 * level, fixed, fixed, fixed);
                if (level > 0) b.Element(200 + 21 * c + level, 200 + 21 * c + level, 201 + 21 * c + level, 1);
            }
        }
        for (int level = 1; level <= 20; ++level) b.Element(300 + level, 201 + level, 222 + level, 2);
        if (trial % 4 == 3) b.Group(1, {211, 232});
        for (const int shift : {0, 20}) {
            ModelBuilder part;
            gen.Mechanism(part, gen.Pick(0, 2));
            AddShifted(b.Model(), part.Model(), shift);
        }
        core::AnalysisModelRec& m = b.Model();
        std::shuffle(m.Nodes.begin() + 1, m.Nodes.begin() + m.NodeCount + 1, shuffle);
        reordered += PagedSolveOrder(m).empty() ? 0 : 1;

        const std::optional<MechanismAt> expected = FirstInUsersOrder(m);
        ASSERT_TRUE(expected.has_value());
        const std::optional<MechanismAt> found = FindMechanism(m);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->position, expected->position);
        if (found->position != expected->position) {
            for (int p = 1; p <= m.NodeCount; ++p) std::printf("%d:%d(%g,%g %d%d%d) ", p, m.Nodes[p].Node, m.Nodes[p].X, m.Nodes[p].Y, m.Nodes[p].CodeU, m.Nodes[p].CodeV, m.Nodes[p].CodeR);
            std::printf("\n");
            for (int e = 1; e <= m.ElementCount; ++e) if (m.Elements[e].Elem < 100) std::printf("E%d %d-%d %d%d s%d\n", m.Elements[e].Elem, m.Elements[e].NodeI, m.Elements[e].NodeJ, m.Elements[e].EndCondI, m.Elements[e].EndCondJ, m.Elements[e].Section);
        }
        EXPECT_EQ(found->direction, expected->direction);
        EXPECT_EQ(found->equation, expected->equation);
    }
    EXPECT_GE(reordered, 30);
}

TEST(MechanismFromStructure, FrameNumberedColumnLineByColumnLineIsCheckedInTheNarrowOrder)
{
    // One bay of 998 levels, 1998 nodes numbered up each column in turn (the
    // widest band the paged path takes), and of 1200 levels, whose band the
    // paged path refuses: both are checked in the narrow order.
    for (const int levels : {998, 1200}) {
        SCOPED_TRACE(levels);
        ModelBuilder b;
        b.Section(1, 1e-2, 1e-4, 0, 2.1e7);
        for (int c = 0; c < 2; ++c) {
            for (int level = 0; level <= levels; ++level) {
                const int fixed = level == 0 ? 1 : 0;
                b.Node(1 + (levels + 1) * c + level, 6.0 * c, 3.0 * level, fixed, fixed, fixed);
                if (level > 0) b.Element(1 + (levels + 1) * c + level, (levels + 1) * c + level, 1 + (levels + 1) * c + level, 1);
            }
        }
        for (int level = 1; level <= levels; ++level) b.Element(5000 + level, 1 + level, 2 + levels + level, 1);
        EXPECT_EQ(BandNodes(b.Model()), levels + 2);
        EXPECT_EQ(PagedSolveOrder(b.Model()).empty(), levels + 2 > MaxPagedBandNodes);
        EXPECT_FALSE(FindMechanism(b.Model()).has_value());
        // A beam pinned at both ends on the top level: the frame still stands;
        // every beam so: the frame sways.
        core::AnalysisModelRec& m = b.Model();
        m.Elements[m.ElementCount].EndCondI = m.Elements[m.ElementCount].EndCondJ = 1;
        EXPECT_FALSE(FindMechanism(m).has_value());
        for (int e = 2 * levels + 1; e <= m.ElementCount; ++e) m.Elements[e].EndCondI = m.Elements[e].EndCondJ = 1;
        for (int p = 1; p <= m.NodeCount; ++p) m.Nodes[p].CodeR = 0;
        const std::optional<MechanismAt> sway = FindMechanism(m);
        ASSERT_TRUE(sway.has_value());
        // Pinned bases, pinned beams: both columns turn about their bases
        // together, which the user's order meets at the last node's turn.
        EXPECT_EQ(sway->position, m.NodeCount);
        EXPECT_EQ(sway->direction, 3);
    }
}

namespace {

// A family's model in unit coordinates, placed by Place: turned by `degrees`,
// scaled by `scale` and moved by `offset` in X and Y.
struct Placement {
    double degrees, scale, offset;
    std::pair<double, double> operator()(double x, double y) const
    {
        const double a = degrees * std::numbers::pi / 180;
        return {offset + scale * (x * std::cos(a) - y * std::sin(a)), offset + scale * (x * std::sin(a) + y * std::cos(a))};
    }
};

struct Family {
    const char* name;
    bool turns;  // whether the family may be turned (groups and springs act along global axes)
    // The model; `held` adds what makes it stand.
    ModelBuilder (*make)(const Placement& at, bool held);
};

ModelBuilder& PlacedNode(ModelBuilder& b, const Placement& at, int n, double x, double y, int cu = 0, int cv = 0, int cr = 0)
{
    const auto [X, Y] = at(x, y);
    return b.Node(n, X, Y, cu, cv, cr);
}

// The members' section and node 1 on a pin at the origin.
ModelBuilder FromAPin(const Placement& at, int analysisType = 1)
{
    ModelBuilder b(analysisType);
    b.Section(1, 1e-2, 1e-4, 0, 2.1e7);
    PlacedNode(b, at, 1, 0, 0, 1, 1, 0);
    return b;
}

// Legs pinned at their supports, a hinge at the crown between them: on the
// line of the supports it gives way; 1 off it, it stands.
ModelBuilder ThreeHingedArch(const Placement& at, bool held)
{
    ModelBuilder b = FromAPin(at);
    PlacedNode(b, at, 2, 0, 4);
    PlacedNode(b, at, 3, 6, held ? 1 : 0);
    PlacedNode(b, at, 4, 12, 4);
    PlacedNode(b, at, 5, 12, 0, 1, 1, 0);
    b.Element(1, 1, 2, 1, 1, 0).Element(2, 2, 3, 1, 0, 1).Element(3, 3, 4, 1, 1, 0).Element(4, 4, 5, 1, 0, 1);
    return b;
}

// Three pinned bars between two pinned supports; a diagonal holds it.
ModelBuilder FourBarLinkage(const Placement& at, bool held)
{
    ModelBuilder b = FromAPin(at);
    PlacedNode(b, at, 2, 0, 3);
    PlacedNode(b, at, 3, 5, 3);
    PlacedNode(b, at, 4, 5, 0, 1, 1, 0);
    b.Element(1, 1, 2, 1, 1, 1).Element(2, 2, 3, 1, 1, 1).Element(3, 3, 4, 1, 1, 1);
    if (held) b.Element(4, 1, 3, 1, 1, 1);
    return b;
}

// Two panels of pinned bars on a pin and a roller-like bar, the second panel
// without a diagonal unless held.
ModelBuilder PanelsOfPinnedBars(const Placement& at, bool held)
{
    ModelBuilder b = FromAPin(at);
    PlacedNode(b, at, 2, 4, 0);
    PlacedNode(b, at, 3, 8, 0);
    PlacedNode(b, at, 4, 0, 3);
    PlacedNode(b, at, 5, 4, 3);
    PlacedNode(b, at, 6, 8, 3);
    PlacedNode(b, at, 7, 8, -3, 1, 1, 0);
    int e = 0;
    for (const auto& [i, j] : {std::pair{1, 2}, {2, 3}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}, {1, 5}, {3, 7}}) {
        b.Element(++e, i, j, 1, 1, 1);
    }
    if (held) b.Element(++e, 2, 6, 1, 1, 1);
    return b;
}

// A beam on a pin carried at its other end by springs whose constants are 0
// unless held.
ModelBuilder BeamOnZeroSprings(const Placement& at, bool held)
{
    ModelBuilder b = FromAPin(at);
    PlacedNode(b, at, 2, 5, 0, 2, 2, 0);
    b.Element(1, 1, 2, 1);
    b.Spring(2, held ? 100 : 0, held ? 100 : 0, 0);
    return b;
}

// A beam on a pin and an inclined roller at its other end that rolls across
// the beam, the way that end swings, unless held: then along it.
ModelBuilder BeamOnAnInclinedRoller(const Placement& at, bool held)
{
    ModelBuilder b = FromAPin(at);
    PlacedNode(b, at, 2, 5, 0, 4, 4, 0);
    b.Model().InclinedRollerFlag = 1;
    // The roller rolls along its angle and holds across it.
    b.Model().Nodes[2].RollerAngle = at.degrees + (held ? 0.0 : 90.0);
    b.Element(1, 1, 2, 1);
    return b;
}

// Two columns pinned at their bases whose tops and the end of a bracket a
// group ties; the group held in X at one of its nodes, the frame stands.
ModelBuilder ColumnsTiedByAGroup(const Placement& at, bool held)
{
    ModelBuilder b = FromAPin(at, 2);
    PlacedNode(b, at, 2, 0, 3);
    PlacedNode(b, at, 3, 6, 0, 1, 1, 0);
    PlacedNode(b, at, 4, 6, 3, held ? 1 : 0, 0, 0);
    PlacedNode(b, at, 5, 12, 3);
    b.Element(1, 1, 2, 1).Element(2, 3, 4, 1).Element(3, 4, 5, 1, 0, 1);
    b.Group(1, {2, 4, 5});
    return b;
}

}  // namespace

TEST(MechanismFromStructure, EveryFamilyIsDecidedAlikeAtAnyScaleAndPlace)
{
    const Family families[] = {
        {"three-hinged arch", true, ThreeHingedArch},     {"four-bar linkage", true, FourBarLinkage},
        {"panels of pinned bars", true, PanelsOfPinnedBars}, {"zero springs", true, BeamOnZeroSprings},
        {"inclined roller", true, BeamOnAnInclinedRoller}, {"group", false, ColumnsTiedByAGroup},
    };
    for (const Family& family : families) {
        for (const double degrees : {0.0, 17.0, 90.0, 135.0, 233.3}) {
            if (!family.turns && degrees != 0.0) continue;
            for (const double scale : {1e-3, 1.0, 1e3}) {
                for (const double offset : {0.0, -3.7e4}) {
                    const Placement at{degrees, scale, offset};
                    for (const bool held : {false, true}) {
                        SCOPED_TRACE(std::string(family.name) + " at " + std::to_string(degrees) + "°, scale " +
                                     std::to_string(scale) + ", offset " + std::to_string(offset) + (held ? ", held" : ""));
                        EXPECT_EQ(FindMechanism(family.make(at, held).Model()).has_value(), !held);
                    }
                }
            }
        }
    }
}

}  // namespace structure_check_test
