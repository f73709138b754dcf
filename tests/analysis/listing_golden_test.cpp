// The analysis listing FT100 against listings written by hand: a plane frame
// in t with the input list and in N without it, a frame with a
// same-displacement group in kg and a plane grid in kN. The result files are
// written here by hand from closed-form answers, so the listing writer is
// checked on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "analysis/results/listing.h"
#include "analysis/shared/analysis_run.h"
#include "core/model.h"
#include "driver_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace korvel;
using analysis::testing::AnalysisEnvironment;
using korvel::testsupport::ReadBytes;
using analysis::testing::kListingFixtures;
using analysis::testing::WriteFile;

// Hand-made result files: FT021, FT022 and FT031 in the result folder (where
// the driver copies them before the listing), FT022A in the work folder.
struct ResultFiles {
    std::vector<std::string> FT021, FT022, FT022A, FT031;
};

void WriteResults(const AnalysisEnvironment& env, const ResultFiles& r)
{
    fs::create_directories(env.ResultFolder());
    WriteFile(env.ResultFolder() / "FT021", r.FT021);
    WriteFile(env.ResultFolder() / "FT022", r.FT022);
    WriteFile(env.ResultFolder() / "FT031", r.FT031);
    WriteFile(env.An() / "FT022A", r.FT022A);
}

// Simply supported beam of span 4 m, pin at x = 0, roller at x = 4, EI =
// 2100 t·m², EA = 210000 t. Case 1: 2 t down at x = 1 (a = 1, b = 3):
// v(1) = -P a² b² / (3 EI L) = -18/25200 m, θ(0) = -P b (L² - b²) / (6 EI L)
// = -42/50400, θ(1) = -P b (L² - b² - 3a²) / (6 EI L) = -24/50400, θ(4) =
// P a (L² - a²) / (6 EI L) = 30/50400; reactions 1.5 and 0.5 t; M = 1.5 t·m
// under the load. Case 2: 1 t pushing left at x = 4: u(1) = -1/EA,
// u(4) = -4/EA, both members in compression (N(I) = 1, N(J) = -1).
ResultFiles SimpleBeamResults()
{
    return {
        {// case 1: U, V, θ of nodes 1, 2, 3
         "0", "0", "-.000833333333333333", "0", "-.000714285714285714", "-.000476190476190476", "0", "0",
         ".000595238095238095",
         // case 2
         "0", "0", "0", "-4.76190476190476E-06", "0", "0", "-1.9047619047619E-05", "0", "0"},
        {"1 0 1.5 0", "3 0 .5 0", "1 1 0 0", "3 0 0 0"},
        {"2", "2", "1", "3"},
        {// case 1: N(I), Q(I), M(I), N(J), Q(J), M(J), M(C) of elements 1, 2
         "0", "1.5", "0", "0", "-1.5", "1.5", ".75", "0", "-.5", "-1.5", "0", ".5", "0", ".75",
         // case 2
         "1", "0", "0", "-1", "0", "0", "0", "1", "0", "0", "-1", "0", "0", "0"},
    };
}

// Two cantilever columns 3 m high (EI = 2100 t·m²) tied by a
// same-displacement group at their tops; 2 t sideways at node 2 is shared
// 1 t each: u = P h³ / (3 EI) = 27/6300 m, θ = -P h² / (2 EI) = -9/4200,
// base moment 3 t·m. 0.5 t up at node 3 stretches column 2: v = 0.5·3/EA.
ResultFiles GroupedColumnsResults()
{
    return {
        {"0", "0", "0", ".00428571428571429", "0", "-.00214285714285714", ".00428571428571429",
         "7.14285714285714E-06", "-.00214285714285714", "0", "0", "0"},
        {"1 -1 0 3", "4 -1 -.5 3"},
        {"1", "2", "1", "4"},
        {"0", "1", "3", "0", "-1", "0", "-1.5", "-.5", "1", "3", ".5", "-1", "0", "-1.5"},
    };
}

// A grid cantilever 3 m long (EI = 2100 t·m²). Case 1: 1 t down at the tip:
// w = -P L³ / (3 EI) = -27/6300 m, θy = P L² / (2 EI) = 9/4200, fixed-end
// reactions Fz = 1, My = -3. Case 2: no load. Case 3: My = 0.5 t·m at the
// tip: θy = M L / EI = 1.5/2100, w = -M L² / (2 EI) = -4.5/4200.
ResultFiles GridCantileverResults()
{
    return {
        {"0", "0", "0", "-.00428571428571429", "0", ".00214285714285714",  // case 1
         "0", "0", "0", "0", "0", "0",                                     // case 2
         "0", "0", "0", "-.00107142857142857", "0", ".000714285714285714"},
        {"1 1 0 -3", "1 0 0 0", "1 0 0 -.5"},
        {"3", "1", "1"},
        {"0", "1", "3", "0", "-1", "0", "-1.5",  // case 1
         "0", "0", "0", "0", "0", "0", "0",      // case 2
         "0", "0", "-.5", "0", "0", ".5", ".5"},
    };
}

struct GoldenCase {
    const char* name;
    const char* model;
    ResultFiles (*results)();
    const char* golden;
};

class ListingGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ListingGolden, ListingMatchesTheHandWrittenListingByteForByte)
{
    analysis::AnalysisRun run;
    const GoldenCase& c = GetParam();
    AnalysisEnvironment env;
    const fs::path model = env.UseModelFixture(c.model);
    const auto input = analysis::ReadAnalysisInput(model.string(), false);
    ASSERT_TRUE(input.Read);
    ASSERT_TRUE(input.Problems.empty()) << input.Problems.front().Message;
    core::MakeCurrentModel(input.AsRead);  // the listing's units, as the analysis takes them
    WriteResults(env, c.results());

    run.SetModel(input.Model);
    run.SetModelAsRead(input.AsRead);
    analysis::DSYSOUT1(run);
    analysis::DSYSOUT2(run);

    EXPECT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    EXPECT_EQ(ReadBytes(env.An() / "FT100"), ReadBytes(kListingFixtures / c.golden));
}

INSTANTIATE_TEST_SUITE_P(
    Listings, ListingGolden,
    ::testing::Values(GoldenCase{"PlaneFrameInTonnesWithInputList", "frame_a.inp", SimpleBeamResults, "frame_t.out"},
                      GoldenCase{"PlaneFrameInNewtonsWithoutInputList", "frame_a_n.inp", SimpleBeamResults,
                                 "frame_n.out"},
                      GoldenCase{"FrameWithGroupInKilograms", "groups_b.inp", GroupedColumnsResults,
                                 "groups_kg.out"},
                      GoldenCase{"PlaneGridInKilonewtons", "grid_c.inp", GridCantileverResults, "grid_kn.out"}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
