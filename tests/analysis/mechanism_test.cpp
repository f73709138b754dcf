// Mechanisms at every member angle fail on every solution path (in-core,
// in-core with groups, paged, paged with groups), through RunSolver and
// through RunStaticAnalysis; well-posed models with stiffness ratios of 10¹²
// and members of very different lengths still solve, to their closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "analysis/input/reader.h"
#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "driver_test_support.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace mechanism_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

std::string Num(double v) { return numtext::ShortForm(v); }

// A model file's lines, section by section (engineering units: m, t, t/cm², cm², cm⁴).
struct ModelText {
    std::string control = "1,1,0,0";  // type, cases, groups, 0
    std::vector<std::string> nodes, elements, sections{"1,0,100,10000,0,0,1,2100,0"}, groups, loads;

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines = {"@CONT", control, "@UNIT", "0,0,0,0", "@NODE"};
        lines.insert(lines.end(), nodes.begin(), nodes.end());
        lines.push_back("@ELEM");
        lines.insert(lines.end(), elements.begin(), elements.end());
        lines.push_back("@SECT");
        lines.insert(lines.end(), sections.begin(), sections.end());
        if (!groups.empty()) {
            lines.push_back("@DISP");
            lines.insert(lines.end(), groups.begin(), groups.end());
        }
        lines.push_back("@PLOD");
        lines.insert(lines.end(), loads.begin(), loads.end());
        return lines;
    }
    void Node(int n, double x, double y, const char* codes) { nodes.push_back(std::to_string(n) + "," + Num(x) + "," + Num(y) + "," + codes); }
    void Element(int e, int i, int j, int pinI, int pinJ, int section = 1)
    {
        elements.push_back(std::to_string(e) + "," + std::to_string(i) + "," + std::to_string(j) + "," +
                           std::to_string(pinI) + "," + std::to_string(pinJ) + "," + std::to_string(section));
    }
    void Load(int node, double p1, double p2, double p3)
    {
        loads.push_back("1," + std::to_string(node) + "," + Num(p1) + "," + Num(p2) + "," + Num(p3));
    }
};

// The four paths: in-core or paged (an unloaded cantilever column of 28 nodes
// added apart, numbers 101..128), plain or with same-displacement groups
// (analysis type 2 with a group of `groupNodes`).
struct Path {
    bool paged;
    bool grouped;
    const char* name;
};
constexpr Path kFramePaths[] = {
    {false, false, "in-core"}, {false, true, "in-core with groups"}, {true, false, "paged"}, {true, true, "paged with groups"}};
constexpr Path kGridPaths[] = {{false, false, "in-core"}, {true, false, "paged"}};

ModelText OnPath(ModelText m, const Path& path, const std::string& groupNodes)
{
    if (path.grouped) {
        m.control = "2,1,1,0";
        m.groups = {"1," + groupNodes};
    }
    if (path.paged) {
        for (int k = 0; k < 28; ++k) {
            m.Node(101 + k, 50.0, 0.5 * k, k == 0 ? "1,1,1" : "0,0,0");
            if (k > 0) m.Element(100 + k, 100 + k, 101 + k, 0, 0);
        }
    }
    return m;
}

constexpr double kAngles[] = {0.0, 15.0, 30.0, 45.0, 60.0, 90.0, 135.0};

// The members' section: stocky (A 100 cm², I 10000 cm⁴) and slender (I 1 cm⁴,
// and A 500 cm² with I 0.01 cm⁴), whose axial stiffness leaves a remainder of
// rounding in the pivot across an inclined member up to 10⁸ times the stocky
// one's. (The pinned bar at 15° with I 1 cm⁴ once passed as solved.)
const char* const kMechanismSections[] = {"1,0,100,10000,0,0,1,2100,0", "1,0,100,1,0,0,1,2100,0",
                                          "1,0,500,0.01,0,0,1,2100,0"};

ModelText WithSection(ModelText m, const char* section)
{
    m.sections = {section};
    return m;
}

struct Direction {
    double c, s;
};
Direction Along(double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return {std::cos(a), std::sin(a)};
}

// A free node 1 at the origin on a member to node 2 at 6 m along the angle,
// fixed in U, V, θ; the member is pinned at node 2: it turns about the pin.
// Loaded across the member at node 1.
ModelText PinnedBar(double degrees)
{
    const Direction d = Along(degrees);
    ModelText m;
    m.Node(1, 0.0, 0.0, "0,0,0");
    m.Node(2, 6.0 * d.c, 6.0 * d.s, "1,1,1");
    m.Element(1, 1, 2, 0, 1);
    m.Load(1, -d.s, d.c, 0.0);
    return m;
}

// Two bars pinned at both ends in a line from node 1 (fixed) over node 2 to
// node 3 (fixed): node 2 moves across the line. Loaded across at node 2.
ModelText ChainOfTwoPinnedBars(double degrees)
{
    const Direction d = Along(degrees);
    ModelText m;
    m.Node(1, 0.0, 0.0, "1,1,1");
    m.Node(2, 4.0 * d.c, 4.0 * d.s, "0,0,0");
    m.Node(3, 8.0 * d.c, 8.0 * d.s, "1,1,1");
    m.Element(1, 1, 2, 1, 1);
    m.Element(2, 2, 3, 1, 1);
    m.Load(2, -d.s, d.c, 0.0);
    return m;
}

// A portal of two legs and two rafters with hinges at both supports (nodes 1
// and 5) and at the crown (node 3), the three in a line: node 1 at the origin,
// node 3 at 6 m and node 5 at 12 m along the angle, the knees (nodes 2 and 4)
// 4 m off the line. The crown moves across the line. Loaded across at node 3.
ModelText PortalWithThreeHingesInALine(double degrees)
{
    const Direction d = Along(degrees);
    const auto at = [&](double along, double across) {
        return std::pair{along * d.c - across * d.s, along * d.s + across * d.c};
    };
    ModelText m;
    const double pts[5][2] = {{0, 0}, {0, 4}, {6, 0}, {12, 4}, {12, 0}};
    const char* codes[5] = {"1,1,0", "0,0,0", "0,0,0", "0,0,0", "1,1,0"};
    for (int k = 0; k < 5; ++k) {
        const auto [x, y] = at(pts[k][0], pts[k][1]);
        m.Node(k + 1, x, y, codes[k]);
    }
    m.Element(1, 1, 2, 1, 0);
    m.Element(2, 2, 3, 0, 1);
    m.Element(3, 3, 4, 1, 0);
    m.Element(4, 4, 5, 0, 1);
    m.Load(3, -d.s, d.c, 0.0);
    return m;
}

// Plane grid: beam 1 from node 1 along the angle to node 2 (5 m), beam 2 from
// node 2 at right angles to node 3 (4 m), both rigidly joined at node 2; nodes
// 1 and 3 are held in W only. A grid member has no torsional stiffness, so
// each beam may turn rigidly about its supported end while the other twists:
// node 2 falls freely. Loaded in W at node 2.
ModelText GridBeamWithoutTorsionalSupport(double degrees)
{
    const Direction d = Along(degrees);
    ModelText m;
    m.control = "3,1,0,0";
    m.Node(1, 0.0, 0.0, "1,0,0");
    m.Node(2, 5.0 * d.c, 5.0 * d.s, "0,0,0");
    m.Node(3, 5.0 * d.c - 4.0 * d.s, 5.0 * d.s + 4.0 * d.c, "1,0,0");
    m.Element(1, 1, 2, 0, 0);
    m.Element(2, 2, 3, 0, 0);
    m.Load(2, -1.0, 0.0, 0.0);
    return m;
}

struct Mechanism {
    const char* name;
    ModelText (*make)(double);
    bool grid;
    const char* groupNodes;  // the group on the grouped paths: nodes fixed in X, so the mechanism stays
};
constexpr Mechanism kMechanisms[] = {
    {"pinned bar", PinnedBar, false, "2"},
    {"chain of two pinned bars", ChainOfTwoPinnedBars, false, "1,3"},
    {"portal with three hinges in a line", PortalWithThreeHingesInALine, false, "1,5"},
    {"grid beam without torsional support", GridBeamWithoutTorsionalSupport, true, ""},
};

bool SolvedThroughRunSolver(analysis::AnalysisRun& run, const WorkFolderGuard& folder, const ModelText& model)
{
    const std::filesystem::path file = folder.File("model.inp");
    textfile::WriteLines(file, model.Lines());
    const AnalysisInputResult read = ReadAnalysisInput(file.string(), false);
    EXPECT_TRUE(read.Read);
    for (const InputProblem& p : read.Problems) ADD_FAILURE() << p.Message;
    run.SetModel(read.Model);
    return RunSolver(run);
}

bool IsInstabilityMessage(const std::string& text)
{
    return text.rfind("不安定構造     PIVOT ( ", 0) == 0 &&
           (text.find("\r\nNODE =") != std::string::npos || text.find("\r\n第 ") != std::string::npos) &&
           text.find("剛性　ありません") != std::string::npos;
}

}  // namespace

TEST(Mechanisms, EveryAngleFailsOnEveryPathThroughRunSolver)
{
    analysis::AnalysisRun run;
    for (const Mechanism& mech : kMechanisms) {
        for (const Path& path : mech.grid ? std::vector<Path>(std::begin(kGridPaths), std::end(kGridPaths))
                                          : std::vector<Path>(std::begin(kFramePaths), std::end(kFramePaths))) {
            for (const double angle : kAngles) {
              for (const char* section : kMechanismSections) {
                SCOPED_TRACE(std::string(mech.name) + ", " + path.name + ", " + Num(angle) + "°, section " + section);
                WorkFolderGuard folder;
                ui::ScriptedUiPort port;
                port.Queue(ui::Answer::Ok, 2);
                EXPECT_FALSE(SolvedThroughRunSolver(
                    run, folder, OnPath(WithSection(mech.make(angle), section), path, mech.groupNodes)));
                EXPECT_EQ(run.Model().NodeCount > MaxInCoreNodes, path.paged);
                ASSERT_EQ(port.messages.size(), 1u) << "the refusal alone";
                EXPECT_TRUE(IsInstabilityMessage(port.messages[0].text)) << port.messages[0].text;
                EXPECT_FALSE(folder.Has("FT031"));
              }
            }
        }
    }
}

TEST(Mechanisms, EveryAngleFailsOnEveryPathThroughTheAnalysisDriver)
{
    analysis::AnalysisRun run;
    for (const Mechanism& mech : kMechanisms) {
        for (const Path& path : mech.grid ? std::vector<Path>(std::begin(kGridPaths), std::end(kGridPaths))
                                          : std::vector<Path>(std::begin(kFramePaths), std::end(kFramePaths))) {
            for (const double angle : kAngles) {
              for (const char* section : kMechanismSections) {
                SCOPED_TRACE(std::string(mech.name) + ", " + path.name + ", " + Num(angle) + "°, section " + section);
                AnalysisEnvironment env;
                FakeWindows windows;
                ui::ScriptedUiPort port;
                port.Queue(ui::Answer::Ok, 10);
                env.UseModelLines(OnPath(WithSection(mech.make(angle), section), path, mech.groupNodes).Lines());
                EXPECT_EQ(RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);
                EXPECT_EQ(windows.viewer.shown, 0);
                ASSERT_GE(port.messages.size(), 1u);
                EXPECT_TRUE(IsInstabilityMessage(port.messages[0].text)) << port.messages[0].text;
                EXPECT_FALSE(std::filesystem::exists(env.ResultFolder() / "FT021"));
              }
            }
        }
    }
}

// --- Well-posed models at the extremes --------------------------------------

namespace {

constexpr double E = 2100.0 * 1e4;  // t/m²

// A cantilever column of height 4 m (A 100 cm², I 10000 cm⁴, fixed at node 1)
// carries at its top (node 2) a horizontal arm of 3 m whose I is `ratio`
// times the column's; 2 t down at the arm's tip (node 3). With no shear
// deformation: the column top turns by M·h/EI (M = P·a), so the tip falls by
// θ·a + P·a³/(3·EI_arm) + P·h/EA.
ModelText StiffArmOnAColumn(double ratio)
{
    ModelText m;
    m.Node(1, 0.0, 0.0, "1,1,1");
    m.Node(2, 0.0, 4.0, "0,0,0");
    m.Node(3, 3.0, 4.0, "0,0,0");
    m.sections.push_back("2,0,100," + Num(1e4 * ratio) + ",0,0,1,2100,0");
    m.Element(1, 1, 2, 0, 0);
    m.Element(2, 2, 3, 0, 0, 2);
    m.Load(3, 0.0, -2.0, 0.0);
    return m;
}
// The answer is refined against the model's own values after the solve,
// whatever the stiffness ratio.
constexpr double kArmTolerance = 1e-9;
double StiffArmTipDeflection(double ratio)
{
    const double P = 2.0, h = 4.0, a = 3.0, EI = E * 1e-4, EA = E * 0.01;
    return -(P * a * a * h / EI + P * a * a * a / (3.0 * EI * ratio) + P * h / EA);
}

// A cantilever along X from node 1 (fixed) of a piece `shortPiece` m long to
// node 2, then one of 100 m to node 3; 1 t down at node 3: the tip falls by
// P·L³/3EI with L = 100 + shortPiece.
ModelText ShortAndLongPieces(double shortPiece)
{
    ModelText m;
    m.Node(1, 0.0, 0.0, "1,1,1");
    m.Node(2, shortPiece, 0.0, "0,0,0");
    m.Node(3, shortPiece + 100.0, 0.0, "0,0,0");
    m.Element(1, 1, 2, 0, 0);
    m.Element(2, 2, 3, 0, 0);
    m.Load(3, 0.0, -1.0, 0.0);
    return m;
}

double Displacement(const core::AnalysisModelRec& model, const std::vector<double>& ft021, int node, int dir)
{
    for (int p = 1; p <= model.NodeCount; ++p) {
        if (model.Nodes[p].Node == node) return ft021.at(static_cast<std::size_t>(3 * (p - 1) + dir - 1));
    }
    ADD_FAILURE() << "no node " << node;
    return 0.0;
}

}  // namespace

TEST(WellPosedExtremes, StiffnessRatiosUpToOneTrillionSolveToTheClosedFormOnEveryPath)
{
    analysis::AnalysisRun run;
    for (const Path& path : kFramePaths) {
        for (const double ratio : {1e-12, 1e-6, 1.0, 1e6, 1e12}) {
            SCOPED_TRACE(std::string(path.name) + ", ratio " + Num(ratio));
            WorkFolderGuard folder;
            ui::ScriptedUiPort port;
            // The group holds the two ends of the arm, which its axial stiffness ties anyway.
            ASSERT_TRUE(SolvedThroughRunSolver(run, folder, OnPath(StiffArmOnAColumn(ratio), path, "2,3")))
                << run.AnalysisErrorText << run.AnalysisErrorDetail;
            const std::vector<double> d = FileValues(folder.File("FT021"));
            const double expected = StiffArmTipDeflection(ratio);
            EXPECT_NEAR(Displacement(run.Model(), d, 3, 2), expected, kArmTolerance * std::fabs(expected));
            // Refined to the closed form, without a word.
            EXPECT_TRUE(port.messages.empty()) << port.messages[0].text;
        }
    }
}

TEST(WellPosedExtremes, VeryShortAndVeryLongMembersInOneModelSolveOnEveryPath)
{
    analysis::AnalysisRun run;
    for (const Path& path : kFramePaths) {
        for (const double shortPiece : {1.0, 0.01, 0.001}) {
            SCOPED_TRACE(std::string(path.name) + ", short piece " + Num(shortPiece));
            WorkFolderGuard folder;
            ui::ScriptedUiPort port;
            ASSERT_TRUE(SolvedThroughRunSolver(run, folder, OnPath(ShortAndLongPieces(shortPiece), path, "2,3")))
                << run.AnalysisErrorText << run.AnalysisErrorDetail;
            const std::vector<double> d = FileValues(folder.File("FT021"));
            const double L = 100.0 + shortPiece;
            const double expected = -L * L * L / (3.0 * E * 1e-4);
            EXPECT_NEAR(Displacement(run.Model(), d, 3, 2), expected, 1e-9 * std::fabs(expected));
        }
    }
}

TEST(WellPosedExtremes, StiffArmSolvesThroughTheAnalysisDriverOnEveryPath)
{
    analysis::AnalysisRun run;
    for (const Path& path : kFramePaths) {
        SCOPED_TRACE(path.name);
        AnalysisEnvironment env;
        FakeWindows windows;
        ui::ScriptedUiPort port;  // any message box fails the test
        env.UseModelLines(OnPath(StiffArmOnAColumn(1e12), path, "2,3").Lines());
        ASSERT_EQ(RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
        const std::vector<double> d = FileValues(env.ResultFolder() / "FT021");
        const double expected = StiffArmTipDeflection(1e12);
        EXPECT_NEAR(Displacement(run.Model(), d, 3, 2), expected, kArmTolerance * std::fabs(expected));
    }
}

namespace {

// A cantilever of 3 m from node 1 with 1 t down at node 2, and node 3 fixed
// in U, V, θ that no member reaches (in a group with node 2 on the grouped
// paths, which it then holds in X).
ModelText CantileverBesideAnUnreachedNode()
{
    ModelText m;
    m.Node(1, 0.0, 0.0, "1,1,1");
    m.Node(2, 3.0, 0.0, "0,0,0");
    m.Node(3, 8.0, 0.0, "1,1,1");
    m.Element(1, 1, 2, 0, 0);
    m.Load(2, 0.0, -1.0, 0.0);
    return m;
}

}  // namespace

TEST(UnreachedNodes, FullyRestrainedNodeThatNoMemberReachesIsAcceptedOnEveryPathThroughTheAnalysisDriver)
{
    analysis::AnalysisRun run;
    for (const Path& path : kFramePaths) {
        SCOPED_TRACE(path.name);
        AnalysisEnvironment env;
        FakeWindows windows;
        ui::ScriptedUiPort port;
        env.UseModelLines(OnPath(CantileverBesideAnUnreachedNode(), path, "2,3").Lines());
        ASSERT_EQ(RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
        const std::vector<double> d = FileValues(env.ResultFolder() / "FT021");
        const double expected = -27.0 / (3.0 * E * 1e-4);
        EXPECT_NEAR(Displacement(run.Model(), d, 2, 2), expected, 1e-9 * std::fabs(expected));
        for (int dir = 1; dir <= 3; ++dir) EXPECT_EQ(Displacement(run.Model(), d, 3, dir), 0.0);
    }
}

TEST(UnreachedNodes, FullyRestrainedNodeThatNoMemberReachesIsAcceptedOnEveryPath)
{
    analysis::AnalysisRun run;
    for (const Path& path : kFramePaths) {
        SCOPED_TRACE(path.name);
        const ModelText m = CantileverBesideAnUnreachedNode();
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        ASSERT_TRUE(SolvedThroughRunSolver(run, folder, OnPath(m, path, "2,3")))
            << run.AnalysisErrorText << run.AnalysisErrorDetail;
        EXPECT_TRUE(port.messages.empty());
        const std::vector<double> d = FileValues(folder.File("FT021"));
        const double expected = -27.0 / (3.0 * E * 1e-4);
        EXPECT_NEAR(Displacement(run.Model(), d, 2, 2), expected, 1e-9 * std::fabs(expected));
        for (int dir = 1; dir <= 3; ++dir) EXPECT_EQ(Displacement(run.Model(), d, 3, dir), 0.0);
    }
}

}  // namespace mechanism_test
