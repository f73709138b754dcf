// Zero pivots that rounding leaves a little off zero, through RunSolver on the
// in-core and paged paths, plain and with same-displacement groups: a
// mechanism is reported unstable, never solved; a grid rotation that nothing
// resists (the turn about a torsion-free member) is given no free turn, so the
// rotations are the bending-only closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/dense_elimination.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace pivot_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

constexpr double EI = 2100.0;  // t·m²: E 2100 t/cm², I 10000 cm⁴ (section 1 of every model here)

// A model file's lines, section by section.
struct ModelText {
    std::string control;  // "type,cases,groups,0"
    std::vector<std::string> nodes, elements, groups, loads;

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines = {"@CONT", control, "@UNIT", "0,0,0,0", "@NODE"};
        lines.insert(lines.end(), nodes.begin(), nodes.end());
        lines.push_back("@ELEM");
        lines.insert(lines.end(), elements.begin(), elements.end());
        lines.push_back("@SECT");
        lines.push_back("1,0,100,10000,0,0,1,2100,0");
        if (!groups.empty()) {
            lines.push_back("@DISP");
            lines.insert(lines.end(), groups.begin(), groups.end());
        }
        lines.push_back("@PLOD");
        lines.insert(lines.end(), loads.begin(), loads.end());
        return lines;
    }
};

std::string Text(double v) { return numtext::ShortForm(v); }

// The frame made one for the paged path without touching what is under test:
// an unloaded column of 28 nodes (numbers 101..128, after every other node),
// fixed at node 101, standing apart at X = 20.
ModelText WithCantilever(ModelText m)
{
    for (int k = 0; k < 28; ++k) {
        m.nodes.push_back(std::to_string(101 + k) + ",20," + Text(0.5 * k) + (k == 0 ? ",1,1,1" : ",0,0,0"));
        if (k > 0) {
            m.elements.push_back(std::to_string(100 + k) + "," + std::to_string(100 + k) + "," +
                                 std::to_string(101 + k) + ",0,0,1");
        }
    }
    return m;
}

// Writes the model into the work folder, reads it and runs the solver.
bool Solve(analysis::AnalysisRun& run, const WorkFolderGuard& folder, const ModelText& model)
{
    const std::filesystem::path file = folder.File("model.inp");
    textfile::WriteLines(file, model.Lines());
    const AnalysisInputResult read = ReadAnalysisInput(file.string(), false);
    EXPECT_TRUE(read.Read);
    for (const InputProblem& p : read.Problems) ADD_FAILURE() << p.Message;
    run.SetModel(read.Model);
    return RunSolver(run);
}

bool Paged(const analysis::AnalysisRun& run) { return run.Model().NodeCount > MaxInCoreNodes; }

// The displacements of FT021 (load case 1) by node number.
class Displacements {
public:
    Displacements(const WorkFolderGuard& folder, const core::AnalysisModelRec& model)
        : m_model(model), m_d(FileValues(folder.File("FT021")))
    {
        EXPECT_EQ(m_d.size(), static_cast<std::size_t>(3 * m_model.NodeCount));
    }
    // Direction 1..3 of node number `node`.
    double At(int node, int dir) const
    {
        for (int p = 1; p <= m_model.NodeCount; ++p) {
            if (m_model.Nodes[p].Node == node) return m_d.at(3 * (p - 1) + dir - 1);
        }
        ADD_FAILURE() << "no node " << node;
        return 0.0;
    }

private:
    core::AnalysisModelRec m_model;
    std::vector<double> m_d;
};

}  // namespace

// --- The rule ---------------------------------------------------------------

TEST(ZeroPivot, PivotWithinTheRoundingOfItsEliminationCountsAsZero)
{
    // [1, 1; 1, 1 + δ]: after the first equation the pivot of the second is δ.
    // Its rounding bound is ρ = ε·(1 + δ) + 1²·ε ≈ 2ε (ε = 2⁻⁵²), so a pivot
    // up to 16·2ε = 2⁻⁴⁷ is rounding; one of 2⁻⁴⁰ (a stiffness ratio of 10¹²)
    // is the structure's own, and with f = (0, δ) the solution is (−1, 1), exactly.
    for (const double delta : {std::ldexp(1.0, -36), std::ldexp(1.0, -40), std::ldexp(1.0, -44), std::ldexp(1.0, -48),
                               std::ldexp(1.0, -52)}) {
        SCOPED_TRACE(delta);
        DenseMatrix a(2);
        a(1, 1) = 1.0;
        a(1, 2) = 1.0;
        a(2, 1) = 1.0;
        a(2, 2) = 1.0 + delta;
        CaseMatrix f(1, 2);
        f(1, 2) = delta;
        EquationSetup setup;
        setup.codes = {0, 0, 0};
        setup.rotation = {false, false, false};
        if (delta > std::ldexp(1.0, -46)) {
            const CaseMatrix d = EliminateAndSolve(a, f, setup);
            EXPECT_EQ(d(1, 1), -1.0);
            EXPECT_EQ(d(1, 2), 1.0);
        } else {
            try {
                EliminateAndSolve(a, f, setup);
                ADD_FAILURE() << "solved";
            } catch (const UnstableEquation& e) {
                EXPECT_EQ(e.Equation(), 2);
            }
        }
    }
}

namespace {

// --- Mechanisms -------------------------------------------------------------

struct MechanismCase {
    const char* name;
    ModelText model;
    bool paged;
    const char* stage;    // the stage that reports it
    const char* message;  // the instability message, exactly
};

// Node 2 between two collinear bars pinned at both ends (node 1 fixed, node 3
// fixed) is a mechanism across the bars; a load of 1 t in X.
ModelText CollinearBars(const char* x2, const char* y2, const char* x3, const char* y3, bool grouped)
{
    ModelText m;
    m.control = grouped ? "2,1,1,0" : "1,1,0,0";
    m.nodes = {"1,0,0,1,1,1", std::string("2,") + x2 + "," + y2 + ",0,0,1",
               std::string("3,") + x3 + "," + y3 + ",1,1,1"};
    m.elements = {"1,1,2,1,1,1", "2,2,3,1,1,1"};
    if (grouped) m.groups = {"1,2"};
    m.loads = {"1,2,1,0,0"};
    return m;
}

// A beam rigidly joined at both ends, on a pin at node 1 (θ free) and free at
// node 2: it turns about the pin. A load of 1 t down at node 2.
ModelText BeamOnAPin(const char* length, bool grouped)
{
    ModelText m;
    m.control = grouped ? "2,1,1,0" : "1,1,0,0";
    m.nodes = {"1,0,0,1,1,0", std::string("2,") + length + ",0,0,0,0"};
    m.elements = {"1,1,2,0,0,1"};
    if (grouped) m.groups = {"1,2"};
    m.loads = {"1,2,0,-1,0"};
    return m;
}

std::vector<MechanismCase> MechanismCases()
{
    const char* const acrossBars = "不安定構造     PIVOT ( 5 ) = 0  \r\nNODE =2     Y 方向  剛性　ありません";
    const char* const turnOnPin = "不安定構造     PIVOT ( 6 ) = 0  \r\nNODE =2     θ 方向  剛性　ありません";
    // Grouped: equation 2p (V, θ per node) in-core, band equation 2k (slot 2) paged.
    const char* const turnOnPinGrouped =
        "不安定構造     PIVOT ( 4 ) = 0  \r\nNODE =2     θ 方向  剛性　ありません";
    const char* const storey = "不安定構造     PIVOT ( 1 ) = 0  \r\n第 1 層  X 方向  剛性　ありません";
    std::vector<MechanismCase> cases;
    // Rounding leaves the pivot across the bars near 1e-11 at (3.3, 4.4), exactly 0 at (3, 4).
    for (const bool paged : {false, true}) {
        const auto model = [&](ModelText m) { return paged ? WithCantilever(m) : m; };
        const char* plain = paged ? "エラー発生（IN DFORWARA）" : "エラー発生（IN DSOLVE_2A）";
        const char* grouped = paged ? "エラー発生（IN DFORWARB）" : "エラー発生（IN DSOLVE_2B）";
        cases.push_back(
            {"bars at (3.3, 4.4)", model(CollinearBars("3.3", "4.4", "6.6", "8.8", false)), paged, plain, acrossBars});
        cases.push_back({"bars at (3, 4)", model(CollinearBars("3", "4", "6", "8", false)), paged, plain, acrossBars});
        // The group equations find the mechanism with a grouped node 2 (its X is a shared variable).
        cases.push_back({"grouped bars at (3.3, 4.4)", model(CollinearBars("3.3", "4.4", "6.6", "8.8", true)), paged,
                         grouped, storey});
        for (const char* length : {"3.3", "2.9", "6.1"}) {
            cases.push_back({"beam on a pin", model(BeamOnAPin(length, false)), paged, plain, turnOnPin});
            cases.push_back(
                {"grouped beam on a pin", model(BeamOnAPin(length, true)), paged, grouped, turnOnPinGrouped});
        }
    }
    return cases;
}

}  // namespace

TEST(ZeroPivot, MechanismsThatRoundingLeavesSlightlyStiffAreReportedUnstableOnEveryPath)
{
    analysis::AnalysisRun run;
    for (const MechanismCase& c : MechanismCases()) {
        SCOPED_TRACE(std::string(c.name) + (c.paged ? ", paged" : ", in-core") + ", control " + c.model.control +
                     ", node 2 " + c.model.nodes[1]);
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok, 2);
        EXPECT_FALSE(Solve(run, folder, c.model));
        EXPECT_EQ(Paged(run), c.paged);
        EXPECT_EQ(run.AnalysisErrorText, c.stage);
        EXPECT_EQ(run.AnalysisErrorDetail, "");
        ASSERT_EQ(port.messages.size(), 1u) << "the refusal alone";
        EXPECT_EQ(port.messages[0].text, c.message);
        EXPECT_FALSE(folder.Has("FT031"));
    }
}

// --- A grid rotation that nothing resists ----------------------------------

namespace {

// Plane grid: a cantilever from node 1 along (0.6, 0.8) with node 2 at 5 m
// (2 t down) and node 5 at 5.5 m (1 t down); a second cantilever from node 3
// along the same direction to node 4 at 5 m (2 t down). Grid members have no
// torsional stiffness, so each free node may turn freely about its member.
// `pieces`: member 1-2 in pieces of 0.2 m (nodes 201..224) and member 2-5 in
// two (node 225), for the paged path.
ModelText InclinedGridCantilevers(bool pieces)
{
    ModelText m;
    m.control = "3,1,0,0";
    m.nodes = {"1,0,0,1,1,1", "2,3,4,0,0,0", "3,0,10,1,1,1", "4,3,14,0,0,0", "5,3.3,4.4,0,0,0"};
    if (!pieces) {
        m.elements = {"1,1,2,0,0,1", "2,3,4,0,0,1", "3,2,5,0,0,1"};
    } else {
        m.elements = {"2,3,4,0,0,1"};
        int previous = 1;
        for (int k = 1; k <= 24; ++k) {
            m.nodes.push_back(std::to_string(200 + k) + "," + Text(0.12 * k) + "," + Text(0.16 * k) + ",0,0,0");
            m.elements.push_back(std::to_string(10 + k) + "," + std::to_string(previous) + "," +
                                 std::to_string(200 + k) + ",0,0,1");
            previous = 200 + k;
        }
        m.elements.push_back("35," + std::to_string(previous) + ",2,0,0,1");
        m.nodes.push_back("225,3.15,4.2,0,0,0");
        m.elements.push_back("36,2,225,0,0,1");
        m.elements.push_back("37,225,5,0,0,1");
    }
    m.loads = {"1,2,-2,0,0", "1,4,-2,0,0", "1,5,-1,0,0"};
    return m;
}

// The cantilever of node 1 at distance x along it: W (m, up positive) and
// the bending rotation θ (rad) about the axis (−0.8, 0.6), from loads 2 t at
// 5 m and 1 t at 5.5 m (superposed tip-load cantilevers).
struct BeamPoint {
    double w;
    double theta;
};
BeamPoint AlongCantilever(double x)
{
    BeamPoint r{0.0, 0.0};
    for (const auto& [P, a] : {std::pair{2.0, 5.0}, std::pair{1.0, 5.5}}) {
        if (x <= a) {
            r.w -= P * x * x * (3 * a - x) / (6 * EI);
            r.theta += P * x * (2 * a - x) / (2 * EI);
        } else {
            r.w -= P * a * a * (3 * x - a) / (6 * EI);
            r.theta += P * a * a / (2 * EI);
        }
    }
    return r;
}

// Checks W, θx, θy of a node of a cantilever along (0.6, 0.8) against the
// closed form `expected`: the rotation is θ·(−0.8, 0.6), nothing about the
// member axis.
void ExpectBendingOnly(const Displacements& d, int node, const BeamPoint& expected)
{
    SCOPED_TRACE("node " + std::to_string(node));
    const double w = d.At(node, 1), tx = d.At(node, 2), ty = d.At(node, 3);
    EXPECT_NEAR(w, expected.w, 1e-9 * std::fabs(expected.w));
    EXPECT_NEAR(tx, -0.8 * expected.theta, 1e-9 * expected.theta);
    EXPECT_NEAR(ty, 0.6 * expected.theta, 1e-9 * expected.theta);
    EXPECT_LT(std::fabs(0.6 * tx + 0.8 * ty), 1e-12) << "turn about the member";
}

}  // namespace

TEST(ZeroPivot, InclinedGridCantileversTurnOnlyInBendingOnBothPaths)
{
    analysis::AnalysisRun run;
    std::vector<double> inCore, paged;
    for (const bool pieces : {false, true}) {
        SCOPED_TRACE(pieces ? "paged, in pieces" : "in-core");
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        ASSERT_TRUE(Solve(run, folder, InclinedGridCantilevers(pieces)))
            << run.AnalysisErrorDetail << run.AnalysisErrorText;
        EXPECT_EQ(Paged(run), pieces);
        EXPECT_TRUE(port.messages.empty());
        const Displacements d(folder, run.Model());
        ExpectBendingOnly(d, 2, AlongCantilever(5.0));
        ExpectBendingOnly(d, 5, AlongCantilever(5.5));
        // The other cantilever: 2 t at its tip, 5 m.
        ExpectBendingOnly(d, 4, {-2.0 * 125.0 / (3 * EI), 2.0 * 25.0 / (2 * EI)});
        if (pieces) {
            for (int k = 1; k <= 24; ++k) ExpectBendingOnly(d, 200 + k, AlongCantilever(0.2 * k));
            ExpectBendingOnly(d, 225, AlongCantilever(5.25));
        }
        std::vector<double>& values = pieces ? paged : inCore;
        for (const int node : {2, 4, 5}) {
            for (int dir = 1; dir <= 3; ++dir) values.push_back(d.At(node, dir));
        }
    }
    ASSERT_EQ(inCore.size(), paged.size());
    for (std::size_t k = 0; k < inCore.size(); ++k) EXPECT_NEAR(paged[k], inCore[k], 1e-9 * std::fabs(inCore[k])) << k;
}

}  // namespace pivot_test
