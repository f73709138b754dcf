// The solver driver end to end: small model files read by the model reader
// and solved by RunSolver, checked against closed-form answers, against
// equilibrium of reactions and loads, and for bad input reaching the user as an
// error text under "解析失敗".
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "core/model.h"
#include "core/paths.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace runsolver_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

constexpr double EI = 2100.0;   // t·m²: E 2100 t/cm², I 10000 cm⁴
constexpr double EA = 2.1e5;    // t: A 100 cm²
constexpr double GAs = 40500.0; // t: G 810 t/cm², As 50 cm²

// The result files of one solved fixture, by load case, node position and element position.
class Solved {
public:
    Solved(const WorkFolderGuard& folder, const core::AnalysisModelRec& m)
    {
        nodes = m.NodeCount;
        elements = m.ElementCount;
        cases = m.LoadCaseCount;
        for (int p = 1; p <= m.NodeCount; ++p) {
            position[m.Nodes[p].Node] = p;
            xy[p] = {m.Nodes[p].X, m.Nodes[p].Y};
        }
        d = FileValues(folder.File("FT021"));
        f = FileValues(folder.File("FT031"));
        const std::vector<double> r = FileValues(folder.File("FT022"));
        const std::vector<double> index = FileValues(folder.File("FT022A"));
        EXPECT_EQ(d.size(), static_cast<std::size_t>(3 * nodes * cases));
        EXPECT_EQ(f.size(), static_cast<std::size_t>(7 * elements * cases));
        const int reactionNodes = static_cast<int>(index.at(1));
        EXPECT_EQ(r.size(), static_cast<std::size_t>(4 * reactionNodes * cases));
        for (std::size_t k = 0; k + 3 < r.size(); k += 4) {
            const int lc = 1 + static_cast<int>(k / (4 * reactionNodes));
            reactions[{lc, static_cast<int>(r[k])}] = {r[k + 1], r[k + 2], r[k + 3]};
        }
    }
    // Displacement of node number `node`, direction 1..3 (m, rad).
    double D(int lc, int node, int dir) const
    {
        return d.at((lc - 1) * 3 * nodes + 3 * (position.at(node) - 1) + dir - 1);
    }
    // Reaction of node number `node`, direction 1..3 (t, t·m); 0 for a node without a record.
    double R(int lc, int node, int dir) const
    {
        const auto it = reactions.find({lc, node});
        return it == reactions.end() ? 0.0 : it->second[dir - 1];
    }
    // Member force k (1 N(I) .. 7 M(C)) of the element at position e.
    double F(int lc, int e, int k) const { return f.at((lc - 1) * 7 * elements + 7 * (e - 1) + k - 1); }

    // Reactions summed: frames ΣFx, ΣFy, ΣM about the origin; grids ΣFz, ΣMx, ΣMy about the origin.
    std::array<double, 3> ReactionTotals(int lc, bool grid) const
    {
        std::array<double, 3> t{0, 0, 0};
        for (const auto& [key, v] : reactions) {
            if (key.first != lc) continue;
            const auto [x, y] = xy.at(position.at(key.second));
            t[0] += v[0];
            if (!grid) {
                t[1] += v[1];
                t[2] += v[2] + x * v[1] - y * v[0];
            } else {
                t[1] += v[1] + y * v[0];
                t[2] += v[2] - x * v[0];
            }
        }
        return t;
    }

    int nodes = 0, elements = 0, cases = 0;

private:
    std::map<int, int> position;
    std::map<int, std::pair<double, double>> xy;
    std::vector<double> d, f;
    std::map<std::pair<int, int>, std::array<double, 3>> reactions;
};

// Reads a fixture model file and runs the solver on it.
bool SolveFixture(analysis::AnalysisRun& run, const std::string& name, std::vector<InputProblem>* problems = nullptr)
{
    const std::string path = std::string(KORVEL_FIXTURES_DIR) + "/solver/" + name;
    const AnalysisInputResult read = ReadAnalysisInput(path, false);
    EXPECT_TRUE(read.Read) << name;
    if (problems != nullptr) *problems = read.Problems;
    run.SetModel(read.Model);
    return RunSolver(run);
}

void ExpectRelative(double actual, double expected, double tolerance, const std::string& what)
{
    EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::fabs(expected))) << what;
}

}  // namespace

// --- Closed-form answers ----------------------------------------------------

TEST(RunSolver, CantileverTipAndUniformLoadWithAndWithoutShearDeformation)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    std::vector<InputProblem> problems;
    ASSERT_TRUE(SolveFixture(run, "cantilevers.inp", &problems)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    EXPECT_TRUE(problems.empty());
    const Solved s(folder, run.Model());
    const double L = 4.0, P = 2.0, w = 1.5;
    // Load case 1: tip load 2 t downwards.
    ExpectRelative(s.D(1, 2, 2), -P * L * L * L / (3 * EI), 1e-9, "tip deflection");
    ExpectRelative(s.D(1, 2, 3), -P * L * L / (2 * EI), 1e-9, "tip rotation");
    ExpectRelative(s.D(1, 4, 2), -P * L * L * L / (3 * EI) - P * L / GAs, 1e-9, "tip deflection with shear");
    ExpectRelative(s.D(1, 4, 3), -P * L * L / (2 * EI), 1e-9, "tip rotation with shear");
    for (const int node : {1, 3}) {
        ExpectRelative(s.R(1, node, 2), P, 1e-9, "support force");
        ExpectRelative(s.R(1, node, 3), P * L, 1e-9, "support moment");
    }
    // Load case 2: uniform load 1.5 t/m downwards, member axes and global vertical.
    ExpectRelative(s.D(2, 2, 2), -w * std::pow(L, 4) / (8 * EI), 1e-9, "uniform: tip deflection");
    ExpectRelative(s.D(2, 2, 3), -w * std::pow(L, 3) / (6 * EI), 1e-9, "uniform: tip rotation");
    ExpectRelative(s.D(2, 4, 2), -w * std::pow(L, 4) / (8 * EI) - w * L * L / (2 * GAs), 1e-9,
                   "uniform: tip deflection with shear");
    for (const int e : {1, 2}) {
        ExpectRelative(s.F(2, e, 2), w * L, 1e-9, "Q(I)");
        ExpectRelative(s.F(2, e, 3), w * L * L / 2, 1e-9, "M(I)");
        ExpectRelative(s.F(2, e, 5), 0.0, 1e-9, "Q(J)");
        ExpectRelative(s.F(2, e, 6), 0.0, 1e-9, "M(J)");
        ExpectRelative(s.F(2, e, 7), -w * L * L / 8, 1e-9, "M(C): hogging at mid-length");
    }
    EXPECT_TRUE(port.messages.empty());
}

TEST(RunSolver, FixedFixedAndProppedBeams)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    ASSERT_TRUE(SolveFixture(run, "fixed_beams.inp")) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const Solved s(folder, run.Model());
    const double L = 6.0, w = 2.0;
    // Fixed at both ends, two elements: centre deflection wL⁴/384EI, end moments wL²/12.
    ExpectRelative(s.D(1, 2, 2), -w * std::pow(L, 4) / (384 * EI), 1e-9, "fixed-fixed: centre deflection");
    EXPECT_NEAR(s.D(1, 2, 3), 0.0, 1e-12);
    ExpectRelative(s.R(1, 1, 2), w * L / 2, 1e-9, "fixed-fixed: support force");
    ExpectRelative(s.R(1, 1, 3), w * L * L / 12, 1e-9, "fixed-fixed: support moment");
    ExpectRelative(s.R(1, 3, 3), -w * L * L / 12, 1e-9, "fixed-fixed: support moment at the far end");
    ExpectRelative(s.F(1, 1, 7), -w * L * L / 12 + w * L / 2 * 1.5 - w * 1.5 * 1.5 / 2, 1e-9,
                   "fixed-fixed: moment at the quarter point");
    // Fixed at node 4, pinned support at node 5: 5wL/8, 3wL/8, wL²/8, end rotation wL³/48EI.
    ExpectRelative(s.R(1, 4, 2), 5 * w * L / 8, 1e-9, "propped: fixed end force");
    ExpectRelative(s.R(1, 4, 3), w * L * L / 8, 1e-9, "propped: fixed end moment");
    ExpectRelative(s.R(1, 5, 2), 3 * w * L / 8, 1e-9, "propped: pinned end force");
    EXPECT_NEAR(s.R(1, 5, 3), 0.0, 1e-9);
    ExpectRelative(s.D(1, 5, 3), w * L * L * L / (48 * EI), 1e-9, "propped: end rotation (counter-clockwise)");
    ExpectRelative(s.F(1, 3, 7), 3 * w * L / 8 * L / 2 - w * L * L / 8, 1e-9, "propped: centre moment");
    // The same beam pinned in its element end (load 1 t/m times K = 2) on a fixed node.
    ExpectRelative(s.R(1, 6, 2), 5 * w * L / 8, 1e-9, "pinned member end: fixed end force");
    ExpectRelative(s.R(1, 6, 3), w * L * L / 8, 1e-9, "pinned member end: fixed end moment");
    ExpectRelative(s.R(1, 7, 2), 3 * w * L / 8, 1e-9, "pinned member end: pinned end force");
    EXPECT_NEAR(s.R(1, 7, 3), 0.0, 1e-9);
    EXPECT_NEAR(s.F(1, 4, 6), 0.0, 1e-12);
}

TEST(RunSolver, PortalFrameUnderSwayAndGravity)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    ASSERT_TRUE(SolveFixture(run, "portal.inp")) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const Solved s(folder, run.Model());
    // Fixed bases, equal I, members practically rigid axially; k = (I/L)/(I/h).
    const double h = 4.0, L = 6.0, H = 10.0, w = 3.0, k = h / L;
    const double tolerance = 1e-6;  // axial shortening is left out of the closed form
    ExpectRelative(s.D(1, 2, 1), H * h * h * h * (2 + 3 * k) / (12 * EI * (1 + 6 * k)), tolerance, "sway");
    ExpectRelative(s.D(1, 3, 1), s.D(1, 2, 1), tolerance, "sway of the other corner");
    ExpectRelative(s.R(1, 1, 1), -H / 2, tolerance, "base shear");
    ExpectRelative(s.R(1, 4, 1), -H / 2, tolerance, "base shear, right");
    const double baseMoment = H * h * (1 + 3 * k) / (2 * (1 + 6 * k));
    ExpectRelative(s.R(1, 1, 3), baseMoment, tolerance, "base moment");
    ExpectRelative(s.R(1, 4, 3), baseMoment, tolerance, "base moment, right");
    const double V = 3 * H * h * k / (L * (1 + 6 * k));
    ExpectRelative(s.R(1, 1, 2), -V, tolerance, "uplift at the windward base");
    ExpectRelative(s.R(1, 4, 2), V, tolerance, "down force at the leeward base");
    ExpectRelative(std::fabs(s.F(1, 1, 6)), 3 * H * h * k / (2 * (1 + 6 * k)), tolerance, "corner moment");
    // Gravity on the beam: M_B = wL²/(6(2 + k)), M_A = M_B/2, H = 3·M_A/h.
    const double MB = w * L * L / (6 * (2 + k));
    ExpectRelative(s.R(2, 1, 2), w * L / 2, tolerance, "gravity: base force");
    ExpectRelative(std::fabs(s.R(2, 1, 3)), MB / 2, tolerance, "gravity: base moment");
    ExpectRelative(s.R(2, 1, 1), 3 * MB / 2 / h, tolerance, "gravity: base thrust inwards");
    ExpectRelative(s.R(2, 4, 1), -3 * MB / 2 / h, tolerance, "gravity: base thrust inwards, right");
    ExpectRelative(s.F(2, 2, 3), MB, tolerance, "gravity: beam end moment");
    ExpectRelative(s.F(2, 2, 7), w * L * L / 8 - MB, tolerance, "gravity: beam centre moment");
    EXPECT_NEAR(s.D(2, 2, 1), -s.D(2, 3, 1), 1e-12);
}

TEST(RunSolver, TwoSpanBeamOnTwoSpringCardsAtItsMiddleSupport)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    ASSERT_TRUE(SolveFixture(run, "two_span_springs.inp")) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const Solved s(folder, run.Model());
    const double span = 10.0, w = 2.0, k = 100.0 * (3.0 + 2.0);  // t/m: two cards of 3 and 2 t/cm
    const double freeDeflection = 5 * w * std::pow(span, 4) / (384 * EI);
    const double flexibility = std::pow(span, 3) / (48 * EI);
    const double R = freeDeflection / (flexibility + 1 / k);
    ExpectRelative(s.R(1, 2, 2), R, 1e-9, "spring force");
    ExpectRelative(s.D(1, 2, 2), -R / k, 1e-9, "spring compression");
    ExpectRelative(s.R(1, 1, 2), (w * span - R) / 2, 1e-9, "end support");
    ExpectRelative(s.R(1, 3, 2), (w * span - R) / 2, 1e-9, "end support, right");
}

TEST(RunSolver, HeatedBarsAndTemperatureGradients)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    ASSERT_TRUE(SolveFixture(run, "heated_bars.inp")) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const Solved s(folder, run.Model());
    const double alpha = 1e-5, dT = 20.0, h = 0.3, kappa = alpha * 40.0 / h;
    // A bar fixed at both ends and heated by 20 °C: compression EAαΔT, N(I) positive.
    ExpectRelative(s.F(1, 1, 1), EA * alpha * dT, 1e-9, "N(I) of the heated fixed bar");
    ExpectRelative(s.F(1, 1, 4), -EA * alpha * dT, 1e-9, "N(J) of the heated fixed bar");
    ExpectRelative(s.R(1, 1, 1), EA * alpha * dT, 1e-9, "reaction equals N(I)");
    ExpectRelative(s.R(1, 2, 1), -EA * alpha * dT, 1e-9, "reaction equals N(J)");
    // Free to expand at one end: no force, elongation αΔT·L.
    ExpectRelative(s.D(1, 4, 1), alpha * dT * 5.0, 1e-9, "free expansion");
    EXPECT_NEAR(s.F(1, 2, 1), 0.0, 1e-9);
    EXPECT_NEAR(s.R(1, 3, 1), 0.0, 1e-9);
    // A gradient across the depth: fixed at both ends M = EIαΔT/h, free cantilever bends stress-free.
    ExpectRelative(s.F(2, 3, 3), -EI * kappa, 1e-9, "M(I) under the gradient");
    ExpectRelative(s.F(2, 3, 6), EI * kappa, 1e-9, "M(J) under the gradient");
    ExpectRelative(s.R(2, 5, 3), -EI * kappa, 1e-9, "reaction moment equals M(I)");
    ExpectRelative(s.D(2, 8, 2), -kappa * 16.0 / 2, 1e-9, "free cantilever: tip deflection κL²/2");
    ExpectRelative(s.D(2, 8, 3), -kappa * 4.0, 1e-9, "free cantilever: tip rotation κL");
    for (int k = 1; k <= 7; ++k) EXPECT_NEAR(s.F(2, 4, k), 0.0, 1e-9) << "free cantilever force " << k;
}

TEST(RunSolver, GridCantileversAlongXAndY)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    ASSERT_TRUE(SolveFixture(run, "grid_cantilevers.inp")) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const Solved s(folder, run.Model());
    const double L = 4.0, w = 1.5, P = 2.0;
    // Uniform load: W = wL⁴/8EI down; along X the tip turns about +Y, along Y about −X.
    ExpectRelative(s.D(1, 2, 1), -w * std::pow(L, 4) / (8 * EI), 1e-9, "along X: tip deflection");
    ExpectRelative(s.D(1, 2, 3), w * std::pow(L, 3) / (6 * EI), 1e-9, "along X: θy");
    EXPECT_NEAR(s.D(1, 2, 2), 0.0, 1e-15);
    ExpectRelative(s.D(1, 4, 1), -w * std::pow(L, 4) / (8 * EI), 1e-9, "along Y: tip deflection");
    ExpectRelative(s.D(1, 4, 2), -w * std::pow(L, 3) / (6 * EI), 1e-9, "along Y: θx");
    ExpectRelative(s.R(1, 1, 1), w * L, 1e-9, "support force");
    ExpectRelative(s.R(1, 1, 3), -w * L * L / 2, 1e-9, "support moment about Y");
    ExpectRelative(s.R(1, 3, 2), w * L * L / 2, 1e-9, "support moment about X");
    ExpectRelative(s.F(1, 1, 3), w * L * L / 2, 1e-9, "M(I)");
    ExpectRelative(s.F(1, 1, 7), -w * L * L / 8, 1e-9, "M(C)");
    // Tip load.
    ExpectRelative(s.D(2, 2, 1), -P * L * L * L / (3 * EI), 1e-9, "tip load: deflection");
    ExpectRelative(s.D(2, 4, 1), -P * L * L * L / (3 * EI), 1e-9, "tip load along Y: deflection");
    // A gradient bends the free cantilevers without forces.
    const double kappa = 1e-5 * 40.0 / 0.3;
    ExpectRelative(s.D(3, 2, 1), -kappa * L * L / 2, 1e-9, "gradient: tip deflection");
    for (int e = 1; e <= 2; ++e)
        for (int k = 1; k <= 7; ++k) EXPECT_NEAR(s.F(3, e, k), 0.0, 1e-9) << "gradient force " << k;
}

TEST(RunSolver, GridCantileversAtAnAngleHaveAnUnloadedTorsionalRotation)
{
    analysis::AnalysisRun run;
    // A free end of a grid member turns about the member axis without stiffness
    // (no torsion), but nothing loads that rotation: no instability, and the
    // deflection, the bending rotation and the forces are the cantilever's.
    const double w = 1.5, E = 2.1e7, Iz = 1e-4;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{3, 3}, {3, 4}, {1, 2}, {-3, 7}, {5, -1}}) {
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        ModelBuilder b(3);
        b.Node(1, 0, 0, 1, 1, 1).Node(2, x, y).Element(1, 1, 2, 1).Section(1, 0.01, Iz, 0, E);
        b.MemberLoad(1, 1, -w, 0).Install(run);
        ASSERT_TRUE(RunSolver(run)) << x << "," << y << ": " << run.AnalysisErrorText;
        const double L = std::hypot(x, y), c = x / L, s = y / L;
        const std::vector<double> d = FileValues(folder.File("FT021"));
        ExpectRelative(d[3], -w * std::pow(L, 4) / (8 * E * Iz), 1e-9, "tip deflection");
        ExpectRelative(-s * d[4] + c * d[5], w * std::pow(L, 3) / (6 * E * Iz), 1e-9, "bending rotation");
        const std::vector<double> f = FileValues(folder.File("FT031"));
        ExpectRelative(f[2], w * L * L / 2, 1e-9, "M(I)");
        EXPECT_NEAR(f[5], 0.0, 1e-9);
    }
}

TEST(RunSolver, GridMemberPinnedAtOneEndUnderCmqTemperatureAndMemberLoad)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    ASSERT_TRUE(SolveFixture(run, "grid_propped.inp")) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const Solved s(folder, run.Model());
    const double L = 4.0, w = 1.5;
    // CMQ (case 1) and member load (case 3) of 1.5 t/m downwards: 5wL/8 and wL²/8 at the fixed end, 3wL/8 at the pin.
    for (const int lc : {1, 3}) {
        ExpectRelative(s.R(lc, 1, 1), 5 * w * L / 8, 1e-9, "fixed end force");
        ExpectRelative(s.R(lc, 1, 3), -w * L * L / 8, 1e-9, "fixed end moment about Y");
        ExpectRelative(s.R(lc, 2, 1), 3 * w * L / 8, 1e-9, "pinned end force");
        ExpectRelative(s.F(lc, 1, 2), 5 * w * L / 8, 1e-9, "Q(I)");
        ExpectRelative(s.F(lc, 1, 3), w * L * L / 8, 1e-9, "M(I)");
        ExpectRelative(s.F(lc, 1, 5), 3 * w * L / 8, 1e-9, "Q(J)");
        EXPECT_NEAR(s.F(lc, 1, 6), 0.0, 1e-12);
        ExpectRelative(s.F(lc, 1, 7), 3 * w * L / 8 * L / 2 - w * L * L / 8, 1e-9, "M(C)");
    }
    // Gradient (case 2): the fixed end holds 1.5·EIκ; reactions equal the member end forces.
    const double M = 1.5 * EI * 1e-5 * 40.0 / 0.3;
    ExpectRelative(s.F(2, 1, 3), -M, 1e-9, "M(I) under the gradient");
    ExpectRelative(s.F(2, 1, 2), -M / L, 1e-9, "Q(I) under the gradient");
    ExpectRelative(s.R(2, 1, 1), s.F(2, 1, 2), 1e-9, "fixed end force equals Q(I)");
    ExpectRelative(s.R(2, 2, 1), s.F(2, 1, 5), 1e-9, "pinned end force equals Q(J)");
    ExpectRelative(s.R(2, 1, 3), -s.F(2, 1, 3), 1e-9, "fixed end moment equals M(I)");
}

TEST(RunSolver, TrussOfPinnedMembers)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    ASSERT_TRUE(SolveFixture(run, "truss.inp")) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const Solved s(folder, run.Model());
    // 3 t on the apex of a 4 m by 1.5 m triangle: diagonals 2.5 t in compression, tie 2 t in tension.
    ExpectRelative(s.F(1, 1, 1), -2.0, 1e-9, "tie N(I)");
    ExpectRelative(s.F(1, 1, 4), 2.0, 1e-9, "tie N(J)");
    ExpectRelative(s.F(1, 2, 1), 2.5, 1e-9, "diagonal N(I)");
    ExpectRelative(s.F(1, 3, 1), 2.5, 1e-9, "other diagonal N(I)");
    for (int e = 1; e <= 3; ++e)
        for (const int k : {2, 3, 5, 6, 7}) EXPECT_NEAR(s.F(1, e, k), 0.0, 1e-9);
    ExpectRelative(s.R(1, 1, 2), 1.5, 1e-9, "support");
    ExpectRelative(s.R(1, 2, 2), 1.5, 1e-9, "roller");
    // Virtual work: Σ N·n·L/EA = (2·2.5·(2.5/3)·2.5 + 2·(2/3)·4)/EA.
    ExpectRelative(s.D(1, 3, 2), -(2 * 2.5 * (2.5 / 3) * 2.5 + 2 * (2.0 / 3) * 4) / EA, 1e-9, "apex deflection");
    for (const int node : {1, 2, 3}) EXPECT_EQ(s.D(1, node, 3), 0.0);
}

TEST(RunSolver, RigidZonesAtTheFixedAndTheFreeEnd)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    ASSERT_TRUE(SolveFixture(run, "rigid_zones.inp")) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const Solved s(folder, run.Model());
    const double P = 2.0, L = 4.0, l = 3.0;  // flexible length between the rigid zones
    ExpectRelative(s.D(1, 2, 2), -P * l * l * l / (3 * EI), 1e-9, "rigid root: tip deflection");
    ExpectRelative(s.D(1, 4, 2), -P * l * l * l / (3 * EI) - P * l / GAs, 1e-9, "rigid root with shear");
    // Rigid tip: deflection and rotation at the end of the flexible part, carried by the rigid arm.
    const double theta = P * (L * l - l * l / 2) / EI;
    const double delta = P * (L * l * l / 2 - l * l * l / 6) / EI + theta * (L - l);
    ExpectRelative(s.D(1, 6, 2), -delta, 1e-9, "rigid tip: deflection");
    ExpectRelative(s.D(1, 6, 3), -theta, 1e-9, "rigid tip: rotation");
    for (const int e : {1, 2, 3}) {
        ExpectRelative(s.F(1, e, 3), P * L, 1e-9, "M(I) at the node point");
        ExpectRelative(s.F(1, e, 2), P, 1e-9, "Q(I)");
    }
}

TEST(RunSolver, FrameFactorScalesStiffnessAndLoadsOfItsRange)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    ASSERT_TRUE(SolveFixture(run, "frame_factor.inp")) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const Solved s(folder, run.Model());
    const double P = 2.0, L = 4.0;
    // Inside the range (factor 2) stiffness and load are both doubled: the same
    // deflection and member forces, twice the reactions.
    for (const int node : {2, 4}) ExpectRelative(s.D(1, node, 2), -P * L * L * L / (3 * EI), 1e-9, "deflection");
    ExpectRelative(s.R(1, 1, 2), 2 * P, 1e-9, "scaled reaction");
    ExpectRelative(s.R(1, 1, 3), 2 * P * L, 1e-9, "scaled reaction moment");
    ExpectRelative(s.R(1, 3, 2), P, 1e-9, "reaction outside the range");
    for (const int e : {1, 2}) ExpectRelative(s.F(1, e, 3), P * L, 1e-9, "member end moment of one frame");
}

// --- Equilibrium of every solved model -----------------------------------------

TEST(RunSolver, ReactionsBalanceTheAppliedLoadsOnEveryModel)
{
    analysis::AnalysisRun run;
    // Applied totals per load case, by hand: frames ΣFx, ΣFy, ΣM about the
    // origin; grids ΣFz, ΣMx, ΣMy about the origin (loads inside a frame-factor
    // range counted with their factor).
    struct Case { const char* file; bool grid; std::vector<std::array<double, 3>> applied; } cases[] = {
        {"cantilevers.inp", false, {{0, -4, -36}, {0, -12, -84}}},
        {"fixed_beams.inp", false, {{0, -36, -108}}},
        {"portal.inp", false, {{10, 0, -40}, {0, -18, -54}}},
        {"two_span_springs.inp", false, {{0, -20, -100}}},
        {"heated_bars.inp", false, {{0, 0, 0}, {0, 0, 0}}},
        {"grid_cantilevers.inp", true, {{-12, -12, 72}, {-4, -8, 28}, {0, 0, 0}}},
        {"grid_propped.inp", true, {{-6, 0, 12}, {0, 0, 0}, {-6, 0, 12}}},
        {"truss.inp", false, {{0, -3, -6}}},
        {"rigid_zones.inp", false, {{0, -6, -24}}},
        {"frame_factor.inp", false, {{0, -6, -44}}},
    };
    for (const Case& c : cases) {
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        ASSERT_TRUE(SolveFixture(run, c.file)) << c.file << ": " << run.AnalysisErrorDetail << run.AnalysisErrorText;
        const Solved s(folder, run.Model());
        ASSERT_EQ(s.cases, static_cast<int>(c.applied.size())) << c.file;
        for (int lc = 1; lc <= s.cases; ++lc) {
            const auto r = s.ReactionTotals(lc, c.grid);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(r[k] + c.applied[lc - 1][k], 0.0, 1e-8 * std::max(1.0, std::fabs(c.applied[lc - 1][k])))
                    << c.file << " case " << lc << " total " << k + 1;
            }
        }
    }
}

// --- Bad input ------------------------------------------------------------------

TEST(RunSolver, BadInputReachesTheUserUnderAnalysisFailed)
{
    analysis::AnalysisRun run;
    // One message each: a refusal says why in its own words under the
    // program's title, any other failure under "解析失敗"; no stage is named.
    struct Case { const char* file; const char* message; std::string title; } cases[] = {
        {"mechanism.inp", "不安定構造     PIVOT ( 4 ) = 0  \r\nNODE =2     X 方向  剛性　ありません", core::ProductTitle},
        {"moment_on_pin.inp", "不安定構造     PIVOT ( 9 ) = 0  \r\nNODE =3     θ 方向  剛性　ありません",
         core::ProductTitle},
        {"zero_length.inp", "要素番号 2： 部材長＝０です", "解析失敗"},
        {"missing_section.inp", "要素番号 1： 指定の断面番号(9)が存在しません", "解析失敗"},
    };
    for (const Case& c : cases) {
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok, 2);
        EXPECT_FALSE(SolveFixture(run, c.file)) << c.file;
        ASSERT_EQ(port.messages.size(), 1u) << c.file;
        EXPECT_EQ(port.messages[0].text, c.message) << c.file;
        EXPECT_EQ(port.messages[0].title, c.title) << c.file;
        EXPECT_EQ(port.busyDepth, 0);
    }
}

TEST(RunSolver, ModelChecksAndModelsThisVersionCannotSolveYet)
{
    analysis::AnalysisRun run;
    struct Case { const char* what; int nodes; int elements; bool groups; const char* text; } cases[] = {
        {"one node", 1, 0, false, "節点データは、少なくとも２点以上入力してください"},
        {"no element", 2, 0, false, "要素データの入力がありません"},
    };
    for (const Case& c : cases) {
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok);
        ModelBuilder b(c.groups ? 2 : 1);
        for (int n = 1; n <= c.nodes; ++n) b.Node(n, n, 0, n == 1, n == 1, n == 1);
        for (int e = 1; e <= c.elements; ++e) b.Element(e, e, e + 1, 1);
        b.Section(1, 0.01, 1e-4, 0, 2.1e7);
        if (c.groups) b.Group(1, {2, 3});
        b.Install(run);
        EXPECT_FALSE(RunSolver(run)) << c.what;
        ASSERT_EQ(port.messages.size(), 1u) << c.what;
        EXPECT_EQ(port.messages[0].text, std::string(" ") + c.text) << c.what;
        EXPECT_EQ(port.messages[0].title, "解析失敗");
        EXPECT_FALSE(folder.Has("FT021")) << c.what;
    }
}

TEST(RunSolver, TwentyNineNodesTakeTheInCorePath)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    ModelBuilder b;
    for (int n = 1; n <= 29; ++n) b.Node(n, n - 1, 0, n == 1, n == 1, n == 1);
    for (int e = 1; e <= 28; ++e) b.Element(e, e, e + 1, 1);
    b.Section(1, 0.01, 1e-4, 0, 2.1e7).NodalLoad(1, 29, 0, -1, 0).Install(run);
    ASSERT_TRUE(RunSolver(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const std::vector<double> d = FileValues(folder.File("FT021"));
    const double L = 28.0;
    EXPECT_NEAR(d[3 * 28 + 1], -L * L * L / (3 * 2100.0), 1e-9 * L * L * L / 6300.0);
    EXPECT_TRUE(port.messages.empty());
}

}  // namespace runsolver_test
