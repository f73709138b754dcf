// Through the analysis driver: a load case that goes to the external solver
// (it only adds a zero settlement card) gives the same results as the same
// loads solved by the built-in solver, for a same-displacement group whose
// nodes stand at different heights, free or held.
#include <gtest/gtest.h>

#include <algorithm>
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

std::vector<std::string> TwoStoreys(const char* codeU6)
{
    return {"@CONT", "2,2,1,0", "@UNIT", "0,0,0,0", "@NODE", "1,0,0,1,1,1", "2,6,0,1,1,1", "3,0,3.5,0,0,0",
            "4,6,3.5,0,0,0", "5,0,7,0,0,0", std::string("6,6,7,") + codeU6 + ",0,0", "@ELEM", "1,1,3,0,0,1",
            "2,3,5,0,0,1", "3,2,4,0,0,1", "4,4,6,0,0,1", "5,3,4,0,0,2", "6,5,6,0,0,2", "@SECT",
            "1,0,256,5460,0,128,1,2100,810", "2,0,134,7210,0,60,1,2100,810", "@DISP", "1,3,6", "@PLOD",
            "1,3,1.7,0,0", "1,5,2.3,-1.1,0.4", "2,3,1.7,0,0", "2,5,2.3,-1.1,0.4", "@SPEC", "1,2,0,0,0"};
}

// The values of a result file split into its two load cases.
void ExpectCasesAgree(const std::vector<double>& values, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_FALSE(values.empty());
    ASSERT_EQ(values.size() % 2, 0u);
    const std::size_t half = values.size() / 2;
    double scale = 0.0;
    for (std::size_t k = 0; k < half; ++k) scale = std::max(scale, std::fabs(values[k]));
    for (std::size_t k = 0; k < half; ++k) EXPECT_NEAR(values[half + k], values[k], 1e-9 * scale) << k;
}

}  // namespace

TEST(ExternalDriverGroups, CaseThroughTheExternalSolverAgreesWithTheBuiltInOneForAGroupAcrossHeights)
{
    analysis::AnalysisRun run;
    for (const char* codeU6 : {"0", "1"}) {
        SCOPED_TRACE(std::string("node 6 CodeU ") + codeU6);
        AnalysisEnvironment env;
        FakeWindows windows;
        ui::ScriptedUiPort port;
        const std::string program = core::ProgramFolder;
        core::ProgramFolder = std::string(KORVEL_PROGRAM_DIR) + "/";
        struct Restore {
            std::string folder;
            ~Restore() { core::ProgramFolder = folder; }
        } restore{program};
        env.UseModelLines(TwoStoreys(codeU6));
        ASSERT_EQ(RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
        const std::vector<double> d = FileValues(env.ResultFolder() / "FT021");
        ExpectCasesAgree(d, "displacements");
        ExpectCasesAgree(FileValues(env.ResultFolder() / "FT022"), "reactions");
        ExpectCasesAgree(FileValues(env.ResultFolder() / "FT031"), "member forces");
        // Nodes 3 and 6 move together.
        ASSERT_EQ(d.size(), 36u);
        EXPECT_EQ(d[6], d[15]);
        if (codeU6[0] == '1') { EXPECT_EQ(d[6], 0.0); }
        EXPECT_NE(d[12], 0.0);
    }
}
