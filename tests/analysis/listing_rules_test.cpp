// Rules of the analysis listing beyond the hand-written listings: which
// reaction records are listed and summed, record node 0, fields too narrow
// for their value, node numbers above 5000, and failures of the two stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/results/listing.h"
#include "analysis/shared/analysis_run.h"
#include "driver_test_support.h"
#include "platform/textfile.h"
#include "solver_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace korvel;
using analysis::testing::AnalysisEnvironment;
using analysis::testing::ModelBuilder;
using analysis::testing::WriteFile;

class ListingRules : public ::testing::Test {
public:
    analysis::AnalysisRun run;

protected:
    void SetUp() override
    {
        env.UseModel("規則.kor", "規則.inp");
        fs::create_directories(env.ResultFolder());
    }

    // Gives the run the builder's model, to solve and as read.
    void Install(ModelBuilder& b)
    {
        b.Install(run);
        run.SetModelAsRead(b.Model());
    }

    // A two-case frame of nodes 1 (fixed), 2 (free), 3 (free, forced in
    // case 2), 4 (roller in V) and one element, with zero displacements and
    // forces.
    void InstallFourNodeFrame(int node1 = 1, int inputListFlag = -1)
    {
        ModelBuilder b(1, 2);
        b.Node(node1, 0, 0, 1, 1, 1).Node(2, 1, 0).Node(3, 2, 0).Node(4, 3, 0, 0, 1, 0).Element(1, node1, 2, 1);
        core::GrowByOne(b.Model().ForcedDisps, b.Model().ForcedDispCount) = {2, 3, 0.5, 0, 0};
        if (inputListFlag >= 0) b.Model().InputListFlag = static_cast<std::int16_t>(inputListFlag);
        Install(b);
        WriteFile(env.ResultFolder() / "FT021", std::vector<std::string>(24, "0"));
        WriteFile(env.ResultFolder() / "FT031", std::vector<std::string>(14, "0"));
    }

    std::vector<std::string> Listing() const { return textfile::ReadLines(env.An() / "FT100"); }

    // The lines of the reaction block, from its heading to the line before
    // the next block.
    std::vector<std::string> ReactionBlock() const
    {
        const std::vector<std::string> lines = Listing();
        const auto begin = std::find(lines.begin(), lines.end(), "◆NODAL REACTION LOAD");
        const auto end = std::find(begin, lines.end(), "◆BEAM ELEMENT STRESSES");
        return {begin, end};
    }

    AnalysisEnvironment env;
};

TEST_F(ListingRules, ReactionsListRestrainedAndForcedNodesAndSumEveryStoredValue)
{
    InstallFourNodeFrame();
    WriteFile(env.An() / "FT022A", {"2", "4", "1", "2", "3", "4"});
    WriteFile(env.ResultFolder() / "FT022", {"1 1 2 3", "2 100 100 100", "3 .5 -.5 .125", "4 .25 1.5 .75",
                                             "1 -1 -2 -3", "2 100 100 100", "3 0 0 0", "0 0 2 0"});
    analysis::DSYSOUT1(run);
    analysis::DSYSOUT2(run);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;

    // Node 2 has neither a restraint nor a forced displacement: no rows and
    // nothing summed. Node 3 is forced in case 2: every component in every
    // case. Node 4's free directions show 0 but their values are summed; its
    // case-2 record names node 0, which stands for FT022A's fourth node.
    const std::vector<std::string> expected{
        "◆NODAL REACTION LOAD",
        "  NODE   LOAD         F-X         F-Y        M-Z",
        "    NO   CASE         (T)         (T)       (T*M)",
        "     1      1       1.000       2.000       3.000",
        "            2      -1.000      -2.000      -3.000",
        "",
        "     3      1       0.500      -0.500       0.125",
        "            2       0.000       0.000       0.000",
        "",
        "     4      1           0       1.500           0",
        "            2           0       2.000           0",
        "",
        " ------------------------------------------------",
        "    Σ      1       1.750       3.000       3.875",
        "    Σ      2      -1.000       0.000      -3.000",
        "",
        "",
        "",
    };
    EXPECT_EQ(ReactionBlock(), expected);
}

// The documented sample rows: node 3 with U = 0.0012345 m, V = -0.00004 m,
// θ = -0.000567 rad in case 1 and zeros (a rotation of -0) in case 2; node 1
// pinned (free rotation) with F-X -2.5 t and F-Y 10.25 t; element 12 from
// node 3 to node 7, stretched (N(J) - N(I) = 6 > 0).
TEST_F(ListingRules, SampleRowsOfEachTableKeepTheirColumns)
{
    ModelBuilder b(1, 2);
    b.Node(1, 0, 0, 1, 1, 0).Node(3, 1, 0).Node(7, 2, 0).Element(12, 3, 7, 1);
    Install(b);
    WriteFile(env.ResultFolder() / "FT021", {"0", "0", "0", ".0012345", "-.00004", "-.000567", "0", "0", "0",  // case 1
                                             "0", "0", "0", "0", "0", "-0", "0", "0", "0"});
    WriteFile(env.An() / "FT022A", {"1", "1", "1"});
    WriteFile(env.ResultFolder() / "FT022", {"1 -2.5 10.25 .125", "1 0 0 0"});
    WriteFile(env.ResultFolder() / "FT031",
              {"-3", ".5", "-1.5", "3", "-.5", "2.25", ".75", "0", "0", "0", "0", "0", "0", "0"});
    analysis::DSYSOUT1(run);
    analysis::DSYSOUT2(run);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;

    const std::vector<std::string> lines = Listing();
    for (const char* row : {
             "     3      1       0.123      -0.004   -5.67000E-04",
             "            2       0.000       0.000    0.00000E+00",
             "     1      1      -2.500      10.250           0",
             "    12    3    7    1     -1.500      0.750      2.250      0.500     -0.500     -3.000      3.000  引張",
             "                    2      0.000      0.000      0.000      0.000      0.000      0.000      0.000",
         }) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << row;
    }
}

// The reactions and member forces are listed in the output unit of the model
// as read (here N by a unit factor of 10: 1 t is 10000 N), whatever the
// window layer's model says.
TEST_F(ListingRules, ForcesAreListedInTheOutputUnitOfTheModelAsRead)
{
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 0).Node(3, 1, 0).Node(7, 2, 0).Element(12, 3, 7, 1);
    b.Install(run);
    core::AnalysisModelRec asRead = b.Model();
    asRead.OutputUnits = 1;
    asRead.SmallForceUnit = 1;
    asRead.UnitFactor = 10;
    run.SetModelAsRead(asRead);
    const core::AnalysisModelRec window = core::CurrentModel;
    core::CurrentModel.OutputUnits = 0;
    core::CurrentModel.SmallForceUnit = 0;
    core::CurrentModel.UnitFactor = 9.80665;
    WriteFile(env.ResultFolder() / "FT021", std::vector<std::string>(9, "0"));
    WriteFile(env.An() / "FT022A", {"1", "1", "1"});
    WriteFile(env.ResultFolder() / "FT022", {"1 -2.5 10.25 .125"});
    WriteFile(env.ResultFolder() / "FT031", {"-3", ".5", "-1.5", "3", "-.5", "2.25", ".75"});
    analysis::DSYSOUT1(run);
    analysis::DSYSOUT2(run);
    core::CurrentModel = window;
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;

    const std::vector<std::string> lines = Listing();
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("    NO   CASE         (N)         (N)       (N*M)"));
    EXPECT_TRUE(has("    NO   -I   -J CASE      (N*M)      (N*M)      (N*M)        (N)        (N)        (N)        (N)"));
    // -2.5 t and 10.25 t; M(I) -1.5 t·m, M(C) 0.75, M(J) 2.25, Q 0.5 and
    // -0.5 t, N -3 and 3 t.
    const auto reactions = std::find(lines.begin(), lines.end(), "◆NODAL REACTION LOAD");
    const auto startingWith = [&lines, &reactions](const std::string& start) {
        return std::find_if(reactions, lines.end(), [&start](const std::string& l) { return l.starts_with(start); });
    };
    const auto row = startingWith("     1      1");
    ASSERT_NE(row, lines.end());
    EXPECT_NE(row->find("-25000.000  102500.000"), std::string::npos) << *row;
    const auto member = startingWith("    12");
    ASSERT_NE(member, lines.end());
    EXPECT_NE(member->find(" -15000.000   7500.000  22500.000   5000.000  -5000.000 -30000.000  30000.000"),
              std::string::npos)
        << *member;
}

// An input-list flag other than 1 lists no input data: one empty line stands
// for the block, so four separate the control block from the displacements.
// Without title and subtitle the title line keeps its brackets.
TEST_F(ListingRules, InputListFlagOtherThanOneLeavesOneEmptyLineAndEmptyTitleKeepsBrackets)
{
    InstallFourNodeFrame(1, 2);
    WriteFile(env.An() / "FT022A", {"2", "0"});
    WriteFile(env.ResultFolder() / "FT022", {});
    analysis::DSYSOUT1(run);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;

    const std::vector<std::string> lines = Listing();
    ASSERT_GE(lines.size(), 28u);
    EXPECT_EQ(lines[0], "◆TITLE");
    EXPECT_EQ(lines[1], "   ( )");
    EXPECT_EQ(lines[13], "  INPUT LIST                                 = 2");
    EXPECT_EQ(lines[22].rfind("  FACTOR OF UNITS                            = ", 0), 0u) << lines[22];
    for (std::size_t i = 23; i <= 26; ++i) EXPECT_EQ(lines[i], "") << i;
    EXPECT_EQ(lines[27], "◆NODE DISPLACEMENTS/ROTATIONS");
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "◆INPUT DATA LIST"), lines.end());
}

TEST_F(ListingRules, NoReactionRecordsLeaveHeadingRuleAndZeroSums)
{
    InstallFourNodeFrame();
    WriteFile(env.An() / "FT022A", {"2", "0"});
    WriteFile(env.ResultFolder() / "FT022", {});
    analysis::DSYSOUT1(run);
    analysis::DSYSOUT2(run);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    const std::vector<std::string> expected{
        "◆NODAL REACTION LOAD",
        "  NODE   LOAD         F-X         F-Y        M-Z",
        "    NO   CASE         (T)         (T)       (T*M)",
        " ------------------------------------------------",
        "    Σ      1       0.000       0.000       0.000",
        "    Σ      2       0.000       0.000       0.000",
        "",
        "",
        "",
    };
    EXPECT_EQ(ReactionBlock(), expected);
}

TEST_F(ListingRules, WithoutLoadCasesTheReactionBlockHoldsHeadingAndRuleOnly)
{
    ModelBuilder b(1, 0);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 1, 0).Element(1, 1, 2, 1);
    Install(b);
    WriteFile(env.ResultFolder() / "FT021", {});
    WriteFile(env.ResultFolder() / "FT031", {});
    WriteFile(env.An() / "FT022A", {"0", "1", "1"});
    WriteFile(env.ResultFolder() / "FT022", {});
    analysis::DSYSOUT1(run);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    const std::vector<std::string> expected{
        "◆NODAL REACTION LOAD",
        "  NODE   LOAD         F-X         F-Y        M-Z",
        "    NO   CASE         (T)         (T)       (T*M)",
        " ------------------------------------------------",
        "",
        "",
        "",
    };
    EXPECT_EQ(ReactionBlock(), expected);
}

TEST_F(ListingRules, ValueTooWideForItsFieldIsRoundedToTheDecimalsThatFitAndStandsApartByOneBlank)
{
    InstallFourNodeFrame();
    WriteFile(env.An() / "FT022A", {"2", "1", "1"});
    WriteFile(env.ResultFolder() / "FT022", {"1 -123456789.5 -.0004 1234567890123.5", "1 0 0 0"});
    analysis::DSYSOUT1(run);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    const std::vector<std::string> block = ReactionBlock();
    ASSERT_GE(block.size(), 4u);
    EXPECT_EQ(block[3], "     1      1 -123456789.5       0.000 1234567890124");
}

TEST_F(ListingRules, NodeNumbersAboveFiveThousandAreListed)
{
    InstallFourNodeFrame(98765);
    WriteFile(env.An() / "FT022A", {"2", "1", "98765"});
    WriteFile(env.ResultFolder() / "FT022", {"98765 1 0 0", "98765 0 0 0"});
    analysis::DSYSOUT1(run);
    analysis::DSYSOUT2(run);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    const std::vector<std::string> lines = Listing();
    EXPECT_NE(std::find(lines.begin(), lines.end(), " 98765      1       0.000       0.000    0.00000E+00"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), " 98765      1       1.000       0.000       0.000"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "     198765    2    1      0.000      0.000      0.000      0.000      0.000      0.000      0.000"),
              lines.end());
}

struct StageFailure {
    const char* name;
    std::vector<std::string> ft022a;
    bool removeFt021;
    bool removeFt031;
    const char* stage;
};

TEST_F(ListingRules, StageFailureSetsItsErrorText)
{
    const StageFailure cases[] = {
        {"missing displacements", {"2", "1", "1"}, true, false, "エラー発生（IN DSYSOUT1）"},
        {"reaction node not in the model", {"2", "1", "77"}, false, false, "エラー発生（IN DSYSOUT1）"},
        {"more reaction nodes than nodes", {"2", "5", "1", "2", "3", "4", "4"}, false, false,
         "エラー発生（IN DSYSOUT1）"},
        {"missing member forces", {"2", "1", "1"}, false, true, "エラー発生（IN DSYSOUT2）"},
    };
    for (const StageFailure& c : cases) {
        InstallFourNodeFrame();
        fs::remove(env.An() / "FT100");
        WriteFile(env.An() / "FT022A", c.ft022a);
        WriteFile(env.ResultFolder() / "FT022", std::vector<std::string>(10, "0 0 0 0"));
        if (c.removeFt021) fs::remove(env.ResultFolder() / "FT021");
        if (c.removeFt031) fs::remove(env.ResultFolder() / "FT031");
        run.AnalysisErrorText.clear();
        run.AnalysisErrorDetail.clear();

        analysis::DSYSOUT1(run);
        if (run.AnalysisErrorText.empty()) analysis::DSYSOUT2(run);

        EXPECT_EQ(run.AnalysisErrorText, c.stage) << c.name;
        EXPECT_NE(run.AnalysisErrorDetail, "") << c.name;
        // The first stage writes nothing when it fails.
        if (std::string(c.stage).find("DSYSOUT1") != std::string::npos) {
            EXPECT_FALSE(fs::exists(env.An() / "FT100")) << c.name;
        }
    }
}

}  // namespace
