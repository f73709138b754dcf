// Through the analysis driver: a structure that moves by only about 5e-13 m
// (a stiff cantilever under a small load) goes to the external solver in its
// first load case (a zero settlement card) and to the built-in solver in its
// second, with the same load. Neither case is refused or warned about, and
// both give the closed-form deflection and rotation at every node.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "core/paths.h"
#include "driver_test_support.h"
#include "solver_test_support.h"

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

// A cantilever of four members of 1 m, fixed at node 1, E 2100 t/cm², I
// 10000 cm⁴ (EI 2100 t·m²), under 5e-11 t down at its tip in both cases.
std::vector<std::string> StiffCantilever()
{
    return {"@CONT", "1,2,0,0", "@UNIT", "0,0,0,0", "@NODE", "1,0,0,1,1,1", "2,1,0,0,0,0", "3,2,0,0,0,0",
            "4,3,0,0,0,0", "5,4,0,0,0,0", "@ELEM", "1,1,2,0,0,1", "2,2,3,0,0,1", "3,3,4,0,0,1", "4,4,5,0,0,1",
            "@SECT", "1,0,100,10000,0,0,1,2100,0", "@PLOD", "1,5,0,-5e-11,0", "2,5,0,-5e-11,0", "@SPEC", "1,1,0,0,0"};
}

}  // namespace

TEST(ExternalSmallMotion, AStructureThatMovesByLittleMoreThanTheCutOffIsSolvedOnBothPaths)
{
    analysis::AnalysisRun run;
    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort port;
    const std::string program = core::ProgramFolder;
    core::ProgramFolder = std::string(KORVEL_PROGRAM_DIR) + "/";
    struct Restore {
        std::string folder;
        ~Restore() { core::ProgramFolder = folder; }
    } restore{program};
    env.UseModelLines(StiffCantilever());
    ASSERT_EQ(RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
    for (const ui::Message& m : port.messages) ADD_FAILURE() << m.text;

    // Deflection P·x²(3L − x)/6EI and rotation P·x(2L − x)/2EI, downwards
    // and clockwise; the tip moves by 5.08e-13 m.
    const double P = 5e-11, L = 4.0, EI = 2100.0;
    const std::vector<double> d = FileValues(env.ResultFolder() / "FT021");
    ASSERT_EQ(d.size(), 30u);
    for (int lc = 1; lc <= 2; ++lc) {
        for (int node = 2; node <= 5; ++node) {
            SCOPED_TRACE("case " + std::to_string(lc) + " node " + std::to_string(node));
            const double x = node - 1.0;
            const double v = -P * x * x * (3 * L - x) / (6 * EI), theta = -P * x * (2 * L - x) / (2 * EI);
            const std::size_t at = static_cast<std::size_t>(15 * (lc - 1) + 3 * (node - 1));
            EXPECT_EQ(d[at], 0.0) << "no sideways motion";
            EXPECT_NEAR(d[at + 1], v, 1e-6 * std::fabs(v)) << "deflection";
            EXPECT_NEAR(d[at + 2], theta, 1e-6 * std::fabs(theta)) << "rotation";
        }
    }
}
