// Grouped models through RunSolver and the stages of both paths: the storey of
// fixed-base columns against its closed form on each path, a two-storey frame
// read from a model file against the same frame with very stiff floor beams,
// and the in-core and paged paths on the same grouped structures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "groups_test_support.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace groups_runsolver_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

constexpr double E = 2.1e7;   // t/m²
constexpr double A = 0.01;    // m²
constexpr double I = 1.0e-4;  // m⁴
constexpr double EI = E * I;  // t·m²

double LargestMagnitude(const std::vector<double>& values)
{
    double m = 0.0;
    for (const double v : values) m = std::max(m, std::fabs(v));
    return m;
}

// Every value of `actual` within `relative` of the largest magnitude of `expected`.
void ExpectSameValues(const std::vector<double>& actual, const std::vector<double>& expected, double relative,
                      const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    const double scale = std::max(LargestMagnitude(expected), 1e-30);
    for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_NEAR(actual[k], expected[k], relative * scale) << what << " value " << k;
    }
}

int NodePosition(const core::AnalysisModelRec& m, int node)
{
    for (int p = 1; p <= m.NodeCount; ++p) {
        if (m.Nodes[p].Node == node) return p;
    }
    return 0;
}

}  // namespace

// --- The storey of fixed-base columns ---------------------------------------

TEST(GroupedRunSolver, StoreyOfFixedBaseColumnsSwaysByPh3Over12nEI)
{
    analysis::AnalysisRun run;
    // n columns of height h, bases fixed, tops one group with rotations fixed,
    // no shear deformation; P at the top of column 1. Every column takes P/n.
    const double h = 3.2, P = 12.0;
    struct Case { int n; bool paged; } cases[] = {{14, false}, {15, true}};
    for (const Case& c : cases) {
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        ModelBuilder b(2);
        std::vector<int> tops;
        for (int k = 1; k <= c.n; ++k) {
            b.Node(2 * k - 1, 4.0 * (k - 1), 0, 1, 1, 1).Node(2 * k, 4.0 * (k - 1), h, 0, 0, 1);
            b.Element(k, 2 * k - 1, 2 * k, 1);
            tops.push_back(2 * k);
        }
        b.Section(1, A, I, 0.0, E).Group(1, tops).NodalLoad(1, 2, P, 0, 0).Install(run);
        ASSERT_EQ(run.Model().NodeCount, 2 * c.n);
        ASSERT_TRUE(RunSolver(run)) << c.n << ": " << run.AnalysisErrorDetail << run.AnalysisErrorText;
        EXPECT_TRUE(port.messages.empty());
        // The paged path's reaction stage deletes FT009; the in-core path leaves it.
        EXPECT_EQ(folder.Has("FT009"), !c.paged) << c.n;

        const GroupResults r(folder, run.Model());
        const double delta = P * h * h * h / (c.n * 12 * EI);
        for (int k = 1; k <= c.n; ++k) {
            EXPECT_NEAR(r.D(1, 2 * k, 1), delta, 1e-9 * delta) << c.n << " top " << k;
            EXPECT_NEAR(r.D(1, 2 * k, 2), 0.0, 1e-15);
            EXPECT_EQ(r.D(1, 2 * k, 3), 0.0);
            EXPECT_NEAR(r.R(1, 2 * k - 1, 1), -P / c.n, 1e-9) << c.n << " base shear " << k;
            EXPECT_NEAR(r.R(1, 2 * k - 1, 2), 0.0, 1e-9);
            EXPECT_NEAR(r.R(1, 2 * k - 1, 3), P * h / (2 * c.n), 1e-9) << c.n << " base moment " << k;
            EXPECT_NEAR(r.R(1, 2 * k, 3), P * h / (2 * c.n), 1e-9) << c.n << " top moment " << k;
            EXPECT_NEAR(std::fabs(r.F(1, k, 2)), P / c.n, 1e-9) << c.n << " column shear " << k;
        }
        const auto totals = r.Totals(1);
        EXPECT_NEAR(totals[0], -P, 1e-9);
        EXPECT_NEAR(totals[1], 0.0, 1e-9);
        EXPECT_NEAR(totals[2], P * h, 1e-9);
    }
}

// --- A two-storey frame with one group per floor ------------------------------

TEST(GroupedRunSolver, FloorGroupsOfATwoStoreyFrameActAsStiffFloorBeams)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    const std::string path = std::string(KORVEL_FIXTURES_DIR) + "/groups/two_storey.inp";
    const AnalysisInputResult read = ReadAnalysisInput(path, false);
    ASSERT_TRUE(read.Read);
    EXPECT_TRUE(read.Problems.empty());
    ASSERT_EQ(read.Model.SameDispCount, 2);
    run.SetModel(read.Model);
    ASSERT_TRUE(RunSolver(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const core::AnalysisModelRec grouped = run.Model();
    const GroupResults g(folder, run.Model());

    for (int lc = 1; lc <= 2; ++lc) {
        // The nodes of a floor move together.
        EXPECT_EQ(g.D(lc, 3, 1), g.D(lc, 4, 1));
        EXPECT_EQ(g.D(lc, 5, 1), g.D(lc, 6, 1));
        EXPECT_NE(g.D(lc, 5, 1), 0.0);
        // The reactions balance the loads: nodal loads and the beams' uniform loads.
        const auto loads = NodalLoadTotals(grouped, lc);
        const double beamLoad = lc == 2 ? -2.0 * 6.0 - 1.5 * 6.0 : 0.0;  // t, downwards
        const double beamMoment = lc == 2 ? 3.0 * beamLoad : 0.0;         // both beams centred at x = 3
        const auto reactions = g.Totals(lc);
        EXPECT_NEAR(reactions[0], -loads[0], 1e-9) << lc;
        EXPECT_NEAR(reactions[1], -(loads[1] + beamLoad), 1e-9) << lc;
        EXPECT_NEAR(reactions[2], -(loads[2] + beamMoment), 1e-8) << lc;
    }

    // The same frame without groups, with floor beams 10000 times as stiff
    // axially: the floors' elongation relative to the sway, and the relative
    // change of the forces, are then of the order of the storey stiffness over
    // the beam's axial stiffness (about 4e-6); the loads are about 10 t.
    core::AnalysisModelRec stiffBeams = grouped;
    stiffBeams.AnalysisType = 1;
    stiffBeams.SameDispCount = 0;
    stiffBeams.Sections[2].P1 *= 1e4;
    run.SetModel(stiffBeams);
    const double storey = 2 * 12 * EI / (3.5 * 3.5 * 3.5);
    const double beamAxial = E * stiffBeams.Sections[2].P1 / 6.0;
    const double tolerance = storey / beamAxial;
    ASSERT_LT(tolerance, 1e-5);
    ASSERT_TRUE(RunSolver(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const GroupResults s(folder, run.Model());
    ExpectSameValues(g.d, s.d, tolerance, "displacements");
    for (int lc = 1; lc <= 2; ++lc) {
        for (const int node : {1, 2}) {
            for (int dir = 1; dir <= 3; ++dir) {
                EXPECT_NEAR(g.R(lc, node, dir), s.R(lc, node, dir), 10.0 * tolerance) << lc << " node " << node;
            }
        }
        // Column forces agree; the beams' axial forces differ by design (a
        // group carries no force through the beam, a stiff beam does).
        for (int e = 1; e <= 6; ++e) {
            for (int k = 1; k <= 7; ++k) {
                if (e >= 5 && (k == 1 || k == 4)) continue;
                EXPECT_NEAR(g.F(lc, e, k), s.F(lc, e, k), 10.0 * tolerance) << lc << " element " << e << " " << k;
            }
        }
    }
}

// --- Both paths on the same structure ---------------------------------------

TEST(GroupedPaths, InCoreAndPagedPathsAgreeOnTheSameStructure)
{
    analysis::AnalysisRun run;
    // A two-bay, two-storey frame: floor 1 one group, floor 2 a group held by
    // its first node, a node in no group free in X, a node in no group fixed in
    // X on two spring cards, a pinned beam end, member loads, a frame factor.
    ModelBuilder rich(2, 2);
    rich.Node(1, 0, 0, 1, 1, 1).Node(2, 5, 0, 1, 1, 1).Node(3, 10, 0, 1, 1, 1);
    rich.Node(4, 0, 3.5).Node(5, 5, 3.5).Node(6, 10, 3.5);
    rich.Node(7, 0, 7, 1, 0, 0).Node(8, 5, 7).Node(9, 10, 7).Node(10, 13, 3.5, 1, 2, 0);
    rich.Element(1, 1, 4, 1).Element(2, 2, 5, 1).Element(3, 3, 6, 1);
    rich.Element(4, 4, 7, 1).Element(5, 5, 8, 1).Element(6, 6, 9, 1);
    rich.Element(7, 4, 5, 2).Element(8, 5, 6, 2).Element(9, 7, 8, 2).Element(10, 8, 9, 2, 1, 0);
    rich.Element(11, 6, 10, 2, 0, 1);
    rich.Section(1, A, I, 0.0, E).Section(2, 0.008, 2e-4, 0.0, E);
    rich.Spring(10, 0, 10, 0).Spring(10, 0, 5, 0).FrameFactor(4.5, 10.5, 1.5);
    rich.Group(1, {4, 5, 6}).Group(2, {7, 8});
    rich.NodalLoad(1, 4, 4, 0, 0).NodalLoad(1, 7, 6, 0, 0).NodalLoad(1, 9, 2, 0, 0).NodalLoad(1, 10, 1, -2, 0);
    rich.NodalLoad(2, 5, -1, -10, 0.5).NodalLoad(2, 9, 0, -4, 0);
    rich.MemberLoad(2, 7, -2.0, 0).MemberLoad(2, 9, -1.0, 0).MemberLoad(1, 11, -3.0, 1, 1.0);

    ModelBuilder storey(2);
    for (int k = 1; k <= 6; ++k) {
        storey.Node(2 * k - 1, 4.0 * (k - 1), 0, 1, 1, 1).Node(2 * k, 4.0 * (k - 1), 3.0);
        storey.Element(k, 2 * k - 1, 2 * k, 1);
        if (k > 1) storey.Element(6 + k, 2 * k - 2, 2 * k, 2, 0, k == 4 ? 1 : 0);
    }
    storey.Section(1, A, I, 0.0, E).Section(2, 0.008, 2e-4, 0.0, E).Group(1, {2, 4, 6, 8, 10, 12});
    storey.NodalLoad(1, 2, 5, -1, 0).NodalLoad(1, 12, 3, -2, 0.25);

    struct Case { const char* what; core::AnalysisModelRec model; } cases[] = {
        {"two-bay frame", rich.Model()},
        {"storey of six columns with beams", storey.Model()},
    };
    for (const Case& c : cases) {
        std::vector<double> inCore[3], paged[3];
        for (const bool usePaged : {false, true}) {
            WorkFolderGuard folder;
            ui::ScriptedUiPort port;
            run.SetModel(c.model);
            ASSERT_TRUE(usePaged ? SolveGroupedPaged(run) : SolveGroupedInCore(run))
                << c.what << ": " << run.AnalysisErrorDetail << run.AnalysisErrorText;
            std::vector<double>* out = usePaged ? paged : inCore;
            out[0] = FileValues(folder.File("FT021"));
            out[1] = FileValues(folder.File("FT022"));
            out[2] = FileValues(folder.File("FT031"));
            // The X reactions balance the X loads, each scaled by its node's frame factor.
            const GroupResults r(folder, run.Model());
            for (int lc = 1; lc <= c.model.LoadCaseCount; ++lc) {
                double px = 0.0;
                for (int k = 1; k <= c.model.NodalLoadCount; ++k) {
                    const core::NodalLoadRec& load = c.model.NodalLoads[k];
                    if (load.LoadCase != lc) continue;
                    const double x = c.model.Nodes[NodePosition(c.model, load.Node)].X;
                    px += (c.model.FrameFactorCount > 0 && x >= 4.49 && x <= 10.51 ? 1.5 : 1.0) * load.P1;
                }
                EXPECT_NEAR(r.Totals(lc)[0], -px, 1e-8) << c.what << (usePaged ? " paged" : " in-core") << " case " << lc;
            }
        }
        ExpectSameValues(paged[0], inCore[0], 1e-9, std::string(c.what) + " FT021");
        ExpectSameValues(paged[1], inCore[1], 1e-9, std::string(c.what) + " FT022");
        ExpectSameValues(paged[2], inCore[2], 1e-9, std::string(c.what) + " FT031");
    }
}

}  // namespace groups_runsolver_test
