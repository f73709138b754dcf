// Same-displacement groups stage by stage on both solver paths (the in-core
// DSOLVE_2B and DREAC_B, the paged DFORWARB, DBACK_B and the held-group
// reactions after DREAC_C), run on the same small models: closed-form
// displacements, held groups, the instability texts, spring cards, failures
// and the scratch files each stage leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/groups/group_stages.h"
#include "analysis/incore/incore_stages.h"
#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/shared/analysis_run.h"
#include "core/paths.h"
#include "groups_test_support.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace groups_stages_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

// EI comes to 2.1e7 × 1e-4 = 2100 t·m² and EA to 2.1e5 t. The closed forms below are computed from
// these constants, so they follow a change made here.
constexpr double E = 2.1e7;   // t/m²
constexpr double A = 0.01;    // m²
constexpr double I = 1.0e-4;  // m⁴
constexpr double EI = E * I;  // t·m²

// One row per solver path. `solve` runs the path's whole stage list on the installed model and
// returns false at the first stage that leaves AnalysisErrorText filled, so a test body written
// once can run on both paths.
struct GroupPath {
    const char* name;
    bool (*solve)(AnalysisRun&);
    const char* solutionStage;  // the stage that eliminates and reports instability
};
const GroupPath kPaths[] = {
    {"in-core", SolveGroupedInCore, "DSOLVE_2B"},
    {"paged", SolveGroupedPaged, "DFORWARB"},
};

// The tolerance is relative only for expected values above 1 in size; below that it is absolute.
// With 1e-9, a displacement of 0.00857 m is checked to 1e-9 m, about seven digits, and a moment of
// 6 to 6e-9.
void ExpectClose(double actual, double expected, double relative, const std::string& what)
{
    EXPECT_NEAR(actual, expected, relative * std::max(1.0, std::fabs(expected))) << what;
}

}  // namespace

// --- Displacements ----------------------------------------------------------

TEST(GroupedPaths, LinkedNodeMovesWithTheTopOfACantilever)
{
    analysis::AnalysisRun run;
    // A cantilever column 1-2 and a pinned link 2-3 to a node held only in Y;
    // nodes 2 and 3 form one group, node 1 is fixed in X (no shared variable).
    const double h = 3.0, P = 2.0;
    for (const GroupPath& path : kPaths) {
        WorkFolderGuard folder;
        // Type 2 is the analysis type that uses same-displacement groups. Under types 1 and 3
        // DSOLVE_1 fills FT013 with zeros even when groups are installed, so no node gets a shared
        // variable.
        ModelBuilder b(2);
        // The last three arguments are the support codes in X, Y and rotation: 0 free, 1 fixed, 2
        // on a spring. Node 3 needs its Y code because the horizontal pinned link gives it no
        // vertical stiffness, and without the code the solve would stop as unstable.
        b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, h).Node(3, 4, h, 0, 1, 0);
        b.Element(1, 1, 2, 1).Element(2, 2, 3, 1, 1, 1).Section(1, A, I, 0.0, E);
        b.Group(5, {2, 3}).NodalLoad(1, 3, P, 0, 0).Install(run);
        ASSERT_TRUE(path.solve(run)) << path.name << ": " << run.AnalysisErrorDetail << run.AnalysisErrorText;
        // The constructor reads the result files at once and expects 3 × nodes × cases
        // displacements, so it must come after a successful solve and while the work folder still
        // exists.
        const GroupResults r(folder, run.Model());
        EXPECT_EQ(r.D(1, 1, 1), 0.0) << path.name;
        // P·h³/(3EI) = 2·27/6300 ≈ 0.00857 m, the column under the full load. The load stands on
        // node 3, but nodes 2 and 3 have one X, so the link does not stretch and the load reaches
        // the column through the shared variable.
        ExpectClose(r.D(1, 2, 1), P * h * h * h / (3 * EI), 1e-9, path.name);
        // Exact equality holds because both nodes take their X from the same solved variable, not
        // from two results that happen to be close.
        EXPECT_EQ(r.D(1, 3, 1), r.D(1, 2, 1)) << path.name;
        // Rotations are positive anticlockwise, so a push towards +X turns the top by −P·h²/(2EI)
        // = −18/4200 ≈ −0.00429 rad.
        ExpectClose(r.D(1, 2, 3), -P * h * h / (2 * EI), 1e-9, path.name);
        EXPECT_NEAR(r.D(1, 2, 2), 0.0, 1e-15) << path.name;
        EXPECT_EQ(r.D(1, 3, 3), 0.0) << path.name;  // the pinned end's rotation: nothing loads it
        ExpectClose(r.R(1, 1, 1), -P, 1e-9, path.name);
        // The load at height 3 has a moment of −6 about the base, so the base answers with +6.
        ExpectClose(r.R(1, 1, 3), P * h, 1e-9, path.name);
        EXPECT_NEAR(r.R(1, 3, 2), 0.0, 1e-9) << path.name;
    }
}

TEST(GroupedPaths, GroupOfOneNodeIsTheNodeItself)
{
    analysis::AnalysisRun run;
    // A cantilever column whose top alone is a group, under X, Y and a moment.
    const double h = 3.0, Px = 2.0, Py = -5.0, M = 0.5;
    for (const GroupPath& path : kPaths) {
        WorkFolderGuard folder;
        ModelBuilder b(2);
        b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, h).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E);
        b.Group(1, {2}).NodalLoad(1, 2, Px, Py, M).Install(run);
        ASSERT_TRUE(path.solve(run)) << path.name << ": " << run.AnalysisErrorDetail << run.AnalysisErrorText;
        const GroupResults r(folder, run.Model());
        // In numbers, 54/6300 − 4.5/4200 = 0.0075 m: the anticlockwise moment takes the top back
        // against the push.
        ExpectClose(r.D(1, 2, 1), Px * h * h * h / (3 * EI) - M * h * h / (2 * EI), 1e-9, path.name);
        ExpectClose(r.D(1, 2, 2), Py * h / (E * A), 1e-9, path.name);
        ExpectClose(r.D(1, 2, 3), -Px * h * h / (2 * EI) + M * h / EI, 1e-9, path.name);
        ExpectClose(r.R(1, 1, 1), -Px, 1e-9, path.name);
        ExpectClose(r.R(1, 1, 2), -Py, 1e-9, path.name);
        ExpectClose(r.R(1, 1, 3), Px * h - M, 1e-9, path.name);
        // R() returns 0 both for a zero reaction and for a node without a record; HasReaction is
        // what shows that the free node has no record in FT022.
        EXPECT_FALSE(r.HasReaction(1, 2)) << path.name;
    }
}

// One fixed node holds the whole group, whatever its place in the group's list. Node 3 stands
// first here, so taking the fixity from the last listed node would let the floor sway.
TEST(GroupedPaths, GroupHeldByAFixedNodeThatIsNotItsLastNode)
{
    analysis::AnalysisRun run;
    // Portal 1-3-4-2; the floor group lists node 3 (fixed in X) before node 4
    // (free), and a third node 5 (free) hangs under the beam's middle on a strut.
    for (const GroupPath& path : kPaths) {
        WorkFolderGuard folder;
        ModelBuilder b(2, 2);
        b.Node(1, 0, 0, 1, 1, 1).Node(2, 6, 0, 1, 1, 1).Node(3, 0, 4, 1, 0, 0).Node(4, 6, 4).Node(5, 3, 4);
        b.Node(6, 3, 0, 1, 1, 0);
        b.Element(1, 1, 3, 1).Element(2, 2, 4, 1).Element(3, 3, 5, 1).Element(4, 5, 4, 1).Element(5, 6, 5, 1, 1, 1);
        b.Section(1, A, I, 0.0, E).Group(1, {3, 4, 5});
        b.NodalLoad(1, 4, 5, 0, 0).NodalLoad(1, 3, 1, 0, 0).NodalLoad(1, 5, 2, -3, 0);
        b.NodalLoad(2, 4, -4, -2, 1).NodalLoad(2, 5, 1.5, 0, 0).Install(run);
        ASSERT_TRUE(path.solve(run)) << path.name << ": " << run.AnalysisErrorDetail << run.AnalysisErrorText;
        const GroupResults r(folder, run.Model());
        for (int lc = 1; lc <= 2; ++lc) {
            for (const int node : {3, 4, 5}) EXPECT_EQ(r.D(lc, node, 1), 0.0) << path.name << " node " << node;
            // Global equilibrium in ΣX, ΣY and ΣM about the origin. For case 1 the loads total 8,
            // −3 and −41, the moment being −20 from node 4, −4 from node 3 and −17 from node 5;
            // the reactions must be the negatives.
            const auto loads = NodalLoadTotals(run.Model(), lc);
            const auto reactions = r.Totals(lc);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(reactions[k], -loads[k], 1e-9) << path.name << " case " << lc << " total " << k;
            }
        }
        // The group's X reaction stands at node 3; nodes 4 and 5 have no restraint.
        EXPECT_FALSE(r.HasReaction(1, 4));
        EXPECT_FALSE(r.HasReaction(1, 5));
        // The floor does not move, yet its nodes still rotate and put shear into the columns. The
        // held node therefore balances the X loads 5 + 1 + 2 = 8 only together with the supports
        // 1, 2 and 6.
        EXPECT_NEAR(r.R(1, 3, 1) + r.R(1, 1, 1) + r.R(1, 2, 1) + r.R(1, 6, 1), -8.0, 1e-9) << path.name;
        EXPECT_NE(r.R(1, 3, 1), 0.0) << path.name;
    }
}

// Two nodes of one group are fixed in X, so equilibrium alone cannot split the reaction between
// them; one node gets all of it. Listing node 4 first in the group tells list order apart from
// node-table order.
TEST(GroupedPaths, GroupWithTwoNodesFixedInXReportsItsReactionAtTheFirst)
{
    analysis::AnalysisRun run;
    for (const GroupPath& path : kPaths) {
        WorkFolderGuard folder;
        ModelBuilder b(2);
        b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3).Node(3, 4, 3, 1, 0, 0).Node(4, 8, 3, 1, 1, 0);
        b.Element(1, 1, 2, 1).Element(2, 2, 3, 1).Element(3, 3, 4, 1).Section(1, A, I, 0.0, E);
        b.Group(1, {4, 2, 3}).NodalLoad(1, 2, 6, -1, 0).NodalLoad(1, 3, 2, -1, 0).Install(run);
        ASSERT_TRUE(path.solve(run)) << path.name << ": " << run.AnalysisErrorDetail << run.AnalysisErrorText;
        const GroupResults r(folder, run.Model());
        // Node-table order decides: node 3 comes before node 4.
        EXPECT_EQ(r.R(1, 4, 1), 0.0) << path.name;
        EXPECT_NE(r.R(1, 3, 1), 0.0) << path.name;
        EXPECT_NEAR(r.R(1, 3, 1) + r.R(1, 1, 1), -8.0, 1e-9) << path.name;
        for (const int node : {2, 3, 4}) EXPECT_EQ(r.D(1, node, 1), 0.0);
    }
}

TEST(GroupedPaths, SpringCardsOfAGroupNodeAddInStiffnessAndReaction)
{
    analysis::AnalysisRun run;
    // A column 1-2 and a link to node 3 whose X spring has two cards (5 and
    // 3 t/cm: 800 t/m); nodes 2 and 3 are one group.
    const double h = 3.0, P = 10.0;
    // The column gives 3·2100/27 ≈ 233.3 t/m. With the spring's 800 t/m the top moves 10/1033.3 ≈
    // 0.00968 m, and the spring takes about 7.74 t of the load and the column 2.26 t.
    const double kColumn = 3 * EI / (h * h * h);
    const double kSpring = 800.0;
    for (const GroupPath& path : kPaths) {
        WorkFolderGuard folder;
        ModelBuilder b(2);
        b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, h).Node(3, 4, h, 2, 1, 0);
        b.Element(1, 1, 2, 1).Element(2, 2, 3, 1, 1, 1).Section(1, A, I, 0.0, E);
        // A translational card is in t/cm and counts 100 times in t/m, and cards on one node add:
        // (5 + 3)·100 = 800. The load is on node 2 and the spring on node 3, so the spring works
        // through the shared X.
        b.Spring(3, 5, 0, 0).Spring(3, 3, 0, 0).Group(1, {2, 3}).NodalLoad(1, 2, P, 0, 0).Install(run);
        ASSERT_TRUE(path.solve(run)) << path.name << ": " << run.AnalysisErrorDetail << run.AnalysisErrorText;
        const GroupResults r(folder, run.Model());
        const double u = P / (kColumn + kSpring);
        ExpectClose(r.D(1, 2, 1), u, 1e-9, path.name);
        ExpectClose(r.R(1, 3, 1), -kSpring * u, 1e-9, path.name);
        ExpectClose(r.R(1, 1, 1), -kColumn * u, 1e-9, path.name);
    }
}

TEST(GroupedPaths, NodeOutsideEveryGroupKeepsItsOwnHorizontalDisplacement)
{
    analysis::AnalysisRun run;
    // Two free-standing cantilevers: tops 2 and 4 are one group, top 6 is in
    // no group and moves by itself.
    const double h = 3.0, P = 6.0, Q = 1.5;
    for (const GroupPath& path : kPaths) {
        WorkFolderGuard folder;
        ModelBuilder b(2, 2);
        b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, h).Node(3, 4, 0, 1, 1, 1).Node(4, 4, h).Node(5, 8, 0, 1, 1, 1).Node(6, 8, h);
        b.Element(1, 1, 2, 1).Element(2, 3, 4, 1).Element(3, 5, 6, 1).Section(1, A, I, 0.0, E).Group(1, {2, 4});
        b.NodalLoad(1, 2, P, 0, 0).NodalLoad(1, 6, Q, 0, 0).NodalLoad(2, 4, Q, 0, 0).Install(run);
        ASSERT_TRUE(path.solve(run)) << path.name << ": " << run.AnalysisErrorDetail << run.AnalysisErrorText;
        const GroupResults r(folder, run.Model());
        // One column gives 233.3 t/m. In case 1 the pair moves 6/466.7 ≈ 0.01286 m and node 6
        // alone 1.5/233.3 ≈ 0.00643 m.
        const double k = 3 * EI / (h * h * h);
        // Load case 1 first, then case 2: 3N values each.
        ExpectClose(r.D(1, 2, 1), P / (2 * k), 1e-9, path.name);
        EXPECT_EQ(r.D(1, 4, 1), r.D(1, 2, 1));
        ExpectClose(r.D(1, 6, 1), Q / k, 1e-9, path.name);
        ExpectClose(r.D(2, 4, 1), Q / (2 * k), 1e-9, path.name);
        EXPECT_EQ(r.D(2, 6, 1), 0.0);
        // Only node 2 is loaded, yet the column under node 4 takes half of the 6 t because both
        // tops move together.
        ExpectClose(r.R(1, 3, 1), -P / 2, 1e-9, path.name);
    }
}

// --- Instability ------------------------------------------------------------

TEST(GroupedPaths, InstabilityTextsAreExactOnBothPaths)
{
    // Each case keeps one text per path because the PIVOT number can differ. The in-core path
    // counts the Y and θ rows by the node's place p in the table as 2p − 1 and 2p, so Y of the
    // third node is 5 and θ of the second is 4. Shared X variables are counted by themselves from
    // 1.
    struct Case {
        const char* what;
        void (*build)(ModelBuilder&);
        const char* inCore;
        const char* paged;
    } cases[] = {
        {"node without vertical stiffness",
         [](ModelBuilder& b) {
             b.Node(5, 0, 0, 1, 1, 1).Node(7, 4, 0, 1, 1, 1).Node(12, 8, 0);
             b.Element(1, 5, 7, 1).Element(2, 7, 12, 1, 1, 1).Group(1, {12}).NodalLoad(1, 12, 1, 0, 0);
         },
         "不安定構造     PIVOT ( 5 ) = 0  \r\nNODE =12     Y 方向  剛性　ありません",
         "不安定構造     PIVOT ( 1 ) = 0  \r\nNODE =12     Y 方向  剛性　ありません"},
        {"node that no element reaches",
         [](ModelBuilder& b) {
             // Node 3 lacks stiffness in X as well as in Y. The expected text names Y, so the Y
             // rows have to be tested before the shared X variables.
             b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3).Node(3, 4, 3);
             b.Element(1, 1, 2, 1).Group(1, {2}).NodalLoad(1, 2, 1, 0, 0);
         },
         "不安定構造     PIVOT ( 5 ) = 0  \r\nNODE =3     Y 方向  剛性　ありません",
         "不安定構造     PIVOT ( 1 ) = 0  \r\nNODE =3     Y 方向  剛性　ありません"},
        {"storey without horizontal stiffness",
         [](ModelBuilder& b) {
             // The third column is pinned at both ends, so group 3 has nothing against sway. No
             // load acts on it either: an unloaded translation still stops the stage, unlike an
             // unloaded rotation.
             b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3).Node(3, 4, 0, 1, 1, 1).Node(4, 4, 3).Node(5, 8, 0, 1, 1, 1);
             b.Node(6, 8, 3).Element(1, 1, 2, 1).Element(2, 3, 4, 1).Element(3, 5, 6, 1, 1, 1);
             b.Group(1, {2}).Group(2, {4}).Group(3, {6}).NodalLoad(1, 2, 1, 0, 0);
         },
         "不安定構造     PIVOT ( 3 ) = 0  \r\n第 3 層  X 方向  剛性　ありません",
         "不安定構造     PIVOT ( 3 ) = 0  \r\n第 3 層  X 方向  剛性　ありません"},
        {"moment on a node where every member end is pinned",
         [](ModelBuilder& b) {
             // The column holds node 2 in X and Y, but both members are pinned at that node, so
             // nothing can take the moment.
             b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3).Node(3, 4, 0, 1, 1, 1);
             b.Element(1, 1, 2, 1, 0, 1).Element(2, 3, 2, 1, 1, 1).Group(1, {2}).NodalLoad(1, 2, 0, 0, 1);
         },
         "不安定構造     PIVOT ( 4 ) = 0  \r\nNODE =2     θ 方向  剛性　ありません",
         "不安定構造     PIVOT ( 4 ) = 0  \r\nNODE =2     θ 方向  剛性　ありません"},
        {"group whose nodes do not exist",
         [](ModelBuilder& b) {
             // Groups 1 to 3 name nodes that are not in the model but still take up shared
             // variables. Variable 1 has an empty row and is the one reported.
             b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3).Element(1, 1, 2, 1);
             b.Group(1, {97}).Group(2, {98}).Group(3, {99}).Group(4, {2}).NodalLoad(1, 2, 1, 0, 0);
         },
         "不安定構造     PIVOT ( 1 ) = 0  \r\n第 1 層  X 方向  剛性　ありません",
         "不安定構造     PIVOT ( 1 ) = 0  \r\n第 1 層  X 方向  剛性　ありません"},
    };
    for (const Case& c : cases) {
        for (const GroupPath& path : kPaths) {
            WorkFolderGuard folder;
            analysis::AnalysisRun run;
            ui::ScriptedUiPort port;
            // The instability is shown as a message box. One queued Ok answers the one box
            // expected, and the port's `messages` keeps what was shown.
            port.Queue(ui::Answer::Ok);
            ModelBuilder b(2);
            // The section goes in before the case's own build function because the members added
            // there all refer to section 1.
            b.Section(1, A, I, 0.0, E);
            c.build(b);
            b.Install(run);
            // A displacement file of an earlier run must not survive the failure.
            textfile::WriteLines(folder.File("FT021"), {" 1 "});
            EXPECT_FALSE(path.solve(run)) << c.what << " " << path.name;
            EXPECT_EQ(run.AnalysisErrorText, std::string("エラー発生（IN ") + path.solutionStage + "）") << c.what;
            EXPECT_EQ(run.AnalysisErrorDetail, "") << c.what;
            ASSERT_EQ(port.messages.size(), 1u) << c.what << " " << path.name;
            EXPECT_EQ(port.messages[0].text, path.solve == SolveGroupedInCore ? c.inCore : c.paged)
                << c.what << " " << path.name;
            EXPECT_EQ(port.messages[0].title, core::ProductTitle);
            EXPECT_EQ(port.messages[0].buttons, ui::Buttons::Ok);
            // On the paged path FT021 also carries the group displacements from DFORWARB to
            // DBACK_B, so its absence is checked on the in-core path only.
            if (path.solve == SolveGroupedInCore) {
                EXPECT_FALSE(folder.Has("FT021")) << c.what;
            }
        }
    }
}

TEST(GroupedPaths, PinnedRotationWithoutLoadIsPassedOverSilently)
{
    analysis::AnalysisRun run;
    // The top of a strut pinned at both ends has no rotational stiffness and
    // nothing loads its rotation: θ is 0 and no message is shown.
    for (const GroupPath& path : kPaths) {
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        ModelBuilder b(2);
        b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3).Node(3, 4, 0, 1, 1, 1).Node(4, 4, 3);
        b.Element(1, 1, 2, 1).Element(2, 3, 4, 1, 1, 1).Element(3, 2, 4, 1, 1, 1).Section(1, A, I, 0.0, E);
        b.Group(1, {2, 4}).NodalLoad(1, 4, 2, -1, 0).Install(run);
        ASSERT_TRUE(path.solve(run)) << path.name << ": " << run.AnalysisErrorDetail << run.AnalysisErrorText;
        EXPECT_TRUE(port.messages.empty());
        const GroupResults r(folder, run.Model());
        EXPECT_EQ(r.D(1, 4, 3), 0.0) << path.name;
        // 54/6300 ≈ 0.00857 m is the cantilever 1-2 alone. The vertical load on the strut adds
        // nothing to the sway, since the analysis is linear.
        ExpectClose(r.D(1, 2, 1), 2 * 27 / (3 * EI), 1e-9, path.name);  // the strut adds no sway stiffness
    }
}

// --- Files and failures -----------------------------------------------------

TEST(GroupedPaths, ScratchFilesOfEachStage)
{
    analysis::AnalysisRun run;
    ModelBuilder b(2, 2);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3).Node(3, 4, 0, 1, 1, 1).Node(4, 4, 3).Node(5, 8, 3);
    b.Element(1, 1, 2, 1).Element(2, 3, 4, 1).Element(3, 2, 4, 1).Element(4, 4, 5, 1).Section(1, A, I, 0.0, E);
    b.Group(1, {2, 4}).NodalLoad(1, 2, 3, 0, 0).NodalLoad(2, 5, 1, -1, 0);
    {
        WorkFolderGuard folder;
        b.Install(run);
        DSOLVE_1(run);
        DSOLVE_2B(run);
        ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
        // DSOLVE_2B removes FT013 once it has solved but leaves FT008 and FT009, and FT022 does
        // not exist until DREAC_B has run.
        EXPECT_FALSE(folder.Has("FT013"));
        EXPECT_TRUE(folder.Has("FT008"));
        EXPECT_TRUE(folder.Has("FT009"));
        EXPECT_FALSE(folder.Has("FT022"));
        EXPECT_EQ(FileLines(folder.File("FT021")).size(), 30u);  // 3N lines per load case
        EXPECT_EQ(run.FtLoadCaseCount, 2);
        DREAC_B(run);
        ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
        // FT022A: the case count, the reaction-node count and their numbers.
        EXPECT_EQ(FileValues(folder.File("FT022A")), (std::vector<double>{2, 2, 1, 3}));
        // One line for each reaction node in each case, 2 × 2 = 4, with the node number and its
        // three reactions on it.
        EXPECT_EQ(FileLines(folder.File("FT022")).size(), 4u);
    }
    {
        WorkFolderGuard folder;
        b.Install(run);
        run.PivotTolerance = 1e-20;
        DMATRIX(run);
        // The same object has to go to DFORWARB and then to DBACK_B, so it must live across both
        // calls.
        PagedFactors factors;
        DFORWARB(run, factors);
        ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
        // Group variables: group 1 and node 5 outside every group; 2 load cases.
        const std::vector<double> groupU = FileValues(folder.File("FT021"));
        // Two variables for two cases, with the cases outermost: values 0 and 1 are group 1 and
        // node 5 in case 1, values 2 and 3 the same in case 2.
        ASSERT_EQ(groupU.size(), 4u);
        // SAKUIN: 2N rows, each S + 3 + W + NG + NLC = 3 + 3 + 6 + 2 + 2 values (element 2-4 spans 3 nodes).
        const std::vector<double> sakuin = FileValues(folder.File("SAKUIN"));
        // 1 + 2 × 10 values: the row count 2N = 10, then a pair for each row whose second value is
        // the row length 16.
        ASSERT_EQ(sakuin.size(), 21u);
        EXPECT_EQ(sakuin[0], 10);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(sakuin[2 + 2 * i], 16) << i;
        DBACK_B(run, factors);
        ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
        for (const char* gone : {"STIFF", "SAKUIN", "FT013"}) EXPECT_FALSE(folder.Has(gone)) << gone;
        for (const char* kept : {"FT008", "FT009", "FT011"}) EXPECT_TRUE(folder.Has(kept)) << kept;
        // DBACK_B replaces the four group values in FT021 by 3N values per case. X of the node at
        // place p stands at 15·(case − 1) + 3·(p − 1), so node 5 in case 2 is at 15 + 12 = 27.
        const std::vector<double> d = FileValues(folder.File("FT021"));
        ASSERT_EQ(d.size(), 30u);
        EXPECT_EQ(d[3], groupU[0]);    // node 2, case 1: group 1
        EXPECT_EQ(d[9], groupU[0]);    // node 4, case 1
        EXPECT_EQ(d[12], groupU[1]);   // node 5, case 1: its own variable
        EXPECT_EQ(d[15 + 12], groupU[3]);
        EXPECT_EQ(d[0], 0.0);
    }
}

TEST(GroupedPaths, StageFailuresNameTheStage)
{
    ModelBuilder b(2);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E).Group(1, {2});
    b.NodalLoad(1, 2, 1, 0, 0);
    PagedFactors factors;
    // The paged stages need the factors as a second argument; the lambdas bring them to the
    // one-argument form of the table. Both capture the same object by reference, so backb sees
    // what forwarb left there.
    const std::function<void(AnalysisRun&)> forwarb = [&factors](AnalysisRun& r) { DFORWARB(r, factors); };
    const std::function<void(AnalysisRun&)> backb = [&factors](AnalysisRun& r) { DBACK_B(r, factors); };
    struct Case {
        const char* what;
        std::vector<std::function<void(AnalysisRun&)>> before;
        const char* removed;
        std::function<void(AnalysisRun&)> stage;
        const char* text;
        const char* detail;
    } cases[] = {
        {"DSOLVE_2B without FT009", {DSOLVE_1}, "FT009", DSOLVE_2B, "エラー発生（IN DSOLVE_2B）", "ファイル FT009 がありません"},
        {"DREAC_B without FT021", {DSOLVE_1}, "FT021", DREAC_B, "エラー発生（IN DREAC_B）", "ファイル FT021 がありません"},
        {"DFORWARB without FT013", {DMATRIX}, "FT013", forwarb, "エラー発生（IN DFORWARB）", "ファイル FT013 がありません"},
        {"DBACK_B without SAKUIN", {DMATRIX, forwarb}, "SAKUIN", backb, "エラー発生（IN DBACK_B）", "ファイル SAKUIN がありません"},
        {"DBACK_B without the group displacements", {DMATRIX, forwarb}, "FT021", backb, "エラー発生（IN DBACK_B）",
         "ファイル FT021 がありません"},
    };
    for (const Case& c : cases) {
        WorkFolderGuard folder;
        analysis::AnalysisRun run;
        b.Install(run);
        run.PivotTolerance = 1e-20;
        for (const auto& stage : c.before) stage(run);
        ASSERT_EQ(run.AnalysisErrorText, "") << c.what;
        // The error text was empty just before, so an error found below comes from the stage under
        // test. Removing a file that is not there does not throw, which matters for the DREAC_B
        // case, where only DSOLVE_1 has run.
        std::filesystem::remove(folder.File(c.removed));
        c.stage(run);
        EXPECT_EQ(run.AnalysisErrorText, c.text) << c.what;
        EXPECT_EQ(run.AnalysisErrorDetail, c.detail) << c.what;
    }
}

TEST(GroupedPaths, DamagedGroupNumbersFailTheStageCleanly)
{
    ModelBuilder b(2);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E).Group(1, {2});
    for (const bool paged : {false, true}) {
        WorkFolderGuard folder;
        analysis::AnalysisRun run;
        b.Install(run);
        run.PivotTolerance = 1e-20;
        paged ? DMATRIX(run) : DSOLVE_1(run);
        ASSERT_EQ(run.AnalysisErrorText, "");
        // Node 2 names shared variable 7 of 1.
        textfile::WriteLines(folder.File("FT013"), {" 0 ", " 7 ", " 1 "});
        // The file written above gives node 1 no variable, node 2 variable 7 and a total of 1.
        // Used unchecked, 7 would index past a one-variable system, so each path has to stop with
        // the out-of-range detail.
        PagedFactors factors;
        paged ? DFORWARB(run, factors) : DSOLVE_2B(run);
        EXPECT_EQ(run.AnalysisErrorText, paged ? "エラー発生（IN DFORWARB）" : "エラー発生（IN DSOLVE_2B）");
        EXPECT_NE(run.AnalysisErrorDetail.find("範囲外"), std::string::npos) << run.AnalysisErrorDetail;
    }
}

}  // namespace groups_stages_test
