// The paged path end to end: model files of 31 nodes read by the model reader
// and solved by RunSolver, against the closed form of a beam fixed at both
// ends (as a plane frame and as a plane grid).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/solver_test_support.h"
#include "core/model.h"
#include "platform/ui_port.h"

using namespace korvel;
using namespace korvel::analysis;
using korvel::analysis::testing::FileValues;
using korvel::analysis::testing::WorkFolderGuard;

TEST(PagedModelFile, BeamFixedAtBothEndsInThirtyElementsMatchesTheClosedForm)
{
    analysis::AnalysisRun run;
    const double L = 12.0, EI = 2100.0, w = 2.0, P = 5.0;  // m, t·m² (2100 t/cm² × 10000 cm⁴), t/m, t
    for (const char* name : {"fixed_beam_frame.inp", "fixed_beam_grid.inp"}) {
        SCOPED_TRACE(name);
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        const AnalysisInputResult read = ReadAnalysisInput(std::string(KORVEL_FIXTURES_DIR) + "/paged/" + name, false);
        ASSERT_TRUE(read.Read);
        EXPECT_TRUE(read.Problems.empty());
        ASSERT_EQ(read.Model.NodeCount, 31);
        const bool grid = read.Model.AnalysisType == 3;
        run.SetModel(read.Model);
        ASSERT_TRUE(RunSolver(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
        EXPECT_TRUE(port.messages.empty());
        EXPECT_FALSE(folder.Has("FT009"));  // the paged path ran and cleared its scratch files

        // The translation across the beam: V of a frame, W of a grid; the
        // bending rotation: θ of a frame, θx of a grid along Y.
        const int across = grid ? 0 : 1;
        const std::vector<double> u = FileValues(folder.File("FT021"));
        ASSERT_EQ(u.size(), 2u * 93);
        const double udl = w * std::pow(L, 4) / (384 * EI);
        const double point = P * L * L * L / (192 * EI);
        EXPECT_NEAR(u[3 * 15 + across], -udl, 1e-9 * udl);
        EXPECT_NEAR(u[93 + 3 * 15 + across], -point, 1e-9 * point);
        EXPECT_NEAR(u[3 * 15 + 2 - grid], 0.0, 1e-12);
        // Along the uniform load: w·x²·(L − x)²/(24EI), at x = 2.4 m (position 7).
        const double x = 2.4, along = w * x * x * (L - x) * (L - x) / (24 * EI);
        EXPECT_NEAR(u[3 * 6 + across], -along, 1e-9 * along);

        // Reactions: node, then the force across and the end moment at each end.
        const std::vector<double> r = FileValues(folder.File("FT022"));
        ASSERT_EQ(r.size(), 2u * 8);
        EXPECT_EQ(FileValues(folder.File("FT022A")), (std::vector<double>{2, 2, 101, 131}));
        const double shares[2][2] = {{w * L / 2, w * L * L / 12}, {P / 2, P * L / 8}};
        for (int lc = 0; lc < 2; ++lc) {
            const std::size_t k = 8 * static_cast<std::size_t>(lc);
            for (const std::size_t end : {k, k + 4}) {
                EXPECT_NEAR(r[end + 1 + across], shares[lc][0], 1e-9 * shares[lc][0]) << lc;
            }
            EXPECT_NEAR(r[k + 3 - grid], shares[lc][1], 1e-9 * shares[lc][1]) << lc;
            EXPECT_NEAR(r[k + 7 - grid], -shares[lc][1], 1e-9 * shares[lc][1]) << lc;
        }

        // Member end forces: the first element carries the support moment into the beam.
        const std::vector<double> f = FileValues(folder.File("FT031"));
        ASSERT_EQ(f.size(), 2u * 7 * 30);
        EXPECT_NEAR(std::fabs(f[2]), w * L * L / 12, 1e-9 * w * L * L / 12);
        EXPECT_NEAR(std::fabs(f[7 * 30 + 2]), P * L / 8, 1e-9 * P * L / 8);
    }
}
