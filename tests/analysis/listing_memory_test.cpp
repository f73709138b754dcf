// The listing takes the displacements and member forces from memory when the
// result files hold the text this process wrote: it is byte for byte the
// listing that reading those files back gives, on every solver path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "analysis/results/listing.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/scratch_files.h"
#include "core/model.h"
#include "core/paths.h"
#include "driver_test_support.h"
#include "frame_model_lines.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"

namespace {

namespace fs = std::filesystem;
using namespace korvel;
using analysis::testing::AnalysisEnvironment;
using korvel::testsupport::ReadBytes;
using analysis::testing::FakeWindows;

// Runs the static analysis on one model per solver path and compares the listing it produces with
// one rebuilt from the result files. The listing stages DSYSOUT1 and DSYSOUT2 run in that order on
// the AnalysisRun that the analysis filled, and its two flags tell whether displacements and
// member forces came from memory. The first test makes the process forget the written text, so
// both stages must read the files. The second alters one file at a time, so only the stage
// concerned may fall back to reading.
struct SolverPath {
    const char* name;
    std::vector<std::string> model;
};

std::vector<std::string> Fixture(const char* name)
{
    return textfile::ReadLines(analysis::testing::kListingFixtures / name);
}

// A frame of 39 nodes (beyond the in-core limit), with two floors in
// same-displacement groups when asked.
std::vector<std::string> PagedFrame(bool groups)
{
    std::vector<std::string> lines = korvel::testing::FrameModelLines({2, 12, 1, 3, false});
    if (groups) {
        // Analysis code 2: the frame with same-displacement groups.
        const auto control = std::find(lines.begin(), lines.end(), "@CONT") + 1;
        *control = "2" + control->substr(1);
        // Each card gives the group number first and then its nodes, so group 1 joins nodes 37, 38
        // and 39.
        lines.insert(lines.end(), {"@DISP", "1,37,38,39", "2,19,20,21"});
    }
    return lines;
}

std::vector<SolverPath> Paths()
{
    return {
        {"in-core frame with input list", Fixture("frame_a.inp")},
        {"in-core frame in newtons", Fixture("frame_a_n.inp")},
        {"in-core plane grid", Fixture("grid_c.inp")},
        {"in-core groups", Fixture("groups_b.inp")},
        {"paged", PagedFrame(false)},
        {"paged groups", PagedFrame(true)},
        {"external case with merge", korvel::testing::FrameModelLines({1, 2, 3, 3, true})},
    };
}

// The analysis with the external solver program of the build.
class ListingFromMemory : public ::testing::Test {
public:
    // One run serves every pass of a test's loop, so its flags and error text carry over until the
    // next analysis or listing stage sets them.
    analysis::AnalysisRun run;

protected:
    // The old folder is saved before the body overwrites the global, and the destructor puts it
    // back so that later tests in the process don't inherit this one.
    ListingFromMemory() : m_program(core::ProgramFolder) { core::ProgramFolder = std::string(KORVEL_PROGRAM_DIR) + "/"; }
    ~ListingFromMemory() override { core::ProgramFolder = m_program; }

private:
    std::string m_program;
};

TEST_F(ListingFromMemory, ListingFromMemoryIsTheListingOfTheFilesReadBackOnEveryPath)
{
    for (const SolverPath& path : Paths()) {
        SCOPED_TRACE(path.name);
        AnalysisEnvironment env;
        FakeWindows windows;
        ui::ScriptedUiPort ui;
        env.UseModelLines(path.model);
        // A result of -1 means success. Failure ends the whole test, remaining paths included,
        // since the files compared below would not exist.
        ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
        for (const ui::Message& m : ui.messages) ADD_FAILURE() << m.title << ": " << m.text;
        EXPECT_TRUE(run.ListedDisplacementsFromMemory);
        EXPECT_TRUE(run.ListedMemberForcesFromMemory);
        const std::string listing = ReadBytes(env.An() / "FT100");
        EXPECT_EQ(ReadBytes(env.Listing()), listing);
        std::vector<std::string> results;
        // Kept in the order of the names; the loop after the second analysis indexes them by the
        // same order.
        for (const char* name : {"FT021", "FT022", "FT022A", "FT031"}) results.push_back(ReadBytes(env.An() / name));

        // Nothing remembered: both stages read the result files.
        analysis::ForgetWrittenValueFiles();
        analysis::DSYSOUT1(run);
        analysis::DSYSOUT2(run);
        EXPECT_EQ(run.AnalysisErrorText, "");
        // Without these two checks, equal listings could merely mean that memory was used twice.
        EXPECT_FALSE(run.ListedDisplacementsFromMemory);
        EXPECT_FALSE(run.ListedMemberForcesFromMemory);
        EXPECT_EQ(ReadBytes(env.An() / "FT100"), listing);

        // A second analysis of the unchanged model leaves the same files.
        ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
        EXPECT_EQ(ReadBytes(env.Listing()), listing);
        std::size_t k = 0;
        for (const char* name : {"FT021", "FT022", "FT022A", "FT031"}) {
            EXPECT_EQ(ReadBytes(env.An() / name), results[k]) << name;
            EXPECT_EQ(ReadBytes(env.ResultFolder() / name), results[k]) << name;
            ++k;
        }
    }
}

// The written text is deliberately not forgotten here: the stages must notice by themselves that a
// file no longer matches it.
TEST_F(ListingFromMemory, ResultFileThatDiffersFromTheWrittenTextIsReadBack)
{
    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort ui;
    env.UseModelLines(Fixture("frame_a.inp"));
    ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
    const std::string listing = ReadBytes(env.An() / "FT100");

    // The same length, one value changed: the listing shows the file's value.
    for (const char* name : {"FT021", "FT031"}) {
        SCOPED_TRACE(name);
        const fs::path file = env.ResultFolder() / name;
        const std::string kept = ReadBytes(file);
        std::vector<std::string> lines = textfile::ReadLines(file);
        ASSERT_FALSE(lines.empty());
        std::string& changed = lines.front();
        // Only the first character changes, so the length stays: "0.5" becomes "7.5". A leading 7
        // becomes 8 instead, as 7 for 7 would change nothing.
        changed = changed.front() == '7' ? "8" + changed.substr(1) : "7" + changed.substr(1);
        textfile::WriteLines(file, lines);
        // Equal sizes ensure that the difference can be found only by content, not by file length.
        ASSERT_EQ(ReadBytes(file).size(), kept.size());

        analysis::DSYSOUT1(run);
        analysis::DSYSOUT2(run);
        EXPECT_EQ(run.AnalysisErrorText, "");
        // With FT021 altered, displacements must come from the file and member forces still from
        // memory; with FT031 it is the reverse.
        EXPECT_EQ(run.ListedDisplacementsFromMemory, std::string(name) != "FT021");
        EXPECT_EQ(run.ListedMemberForcesFromMemory, std::string(name) != "FT031");
        EXPECT_NE(ReadBytes(env.An() / "FT100"), listing);

        // Binary mode restores the exact bytes, and the temporary stream closes at the end of this
        // statement, before the stages read the file. The FT031 pass also relies on FT021 matching
        // again.
        std::ofstream(file, std::ios::binary) << kept;
        analysis::DSYSOUT1(run);
        analysis::DSYSOUT2(run);
        EXPECT_EQ(ReadBytes(env.An() / "FT100"), listing);
    }
}

}  // namespace
