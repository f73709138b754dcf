// The run of the external solver: the control file, the fixed program path,
// the working folder, and every way a run can fail without leaving stale
// results behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/external/deck_tables.h"
#include "analysis/external/solver_input.h"
#include "analysis/external/solver_run.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "core/paths.h"
#include "external_folders.h"
#include "platform/textfile.h"
#include "solver_test_support.h"

namespace korvel::analysis {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace external_run_test {
namespace {

namespace fs = std::filesystem;
using testing::ExternalFolders;
using testing::ModelBuilder;

core::AnalysisModelRec Cantilever()
{
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 4, 0).Section(1, 0.01, 0.001, 0, 2e7).Element(1, 1, 2, 1).NodalLoad(1, 2, 0, -1, 0);
    return b.Model();
}

// A stand-in program in a folder of its own: a shell script named anaKorvel.
std::string FakeProgram(const ExternalFolders& f, const std::string& body)
{
    const fs::path folder = f.root / "fake";
    fs::create_directories(folder);
    const fs::path program = folder / "anaKorvel";
    std::ofstream(program) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(program, fs::perms::owner_all);
    return folder.string();
}

TEST(ExternalRun, RunsAnaKorvelInTheAnalysisWorkFolderWithItsControlFile)
{
    analysis::AnalysisRun run;
    ExternalFolders f;
    core::AnalysisModelRec m = Cantilever();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    std::string folder = "  " + std::string(KORVEL_PROGRAM_DIR) + "  ";
    RunExternalSolver(run, folder, deck);
    ASSERT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    EXPECT_EQ(std::string(KORVEL_PROGRAM_DIR) + "/", folder);
    EXPECT_EQ((std::vector<std::string>{"FT999.INP", "FT999.OUT", "FT999.ERR", core::WorkFolder}),
              textfile::ReadLines(f.An("ANAKOR.CTL")));
    for (const char* name : {"FOR030", "FOR031", "FOR032"}) EXPECT_TRUE(fs::exists(f.Wk(name))) << name;
    EXPECT_TRUE(fs::exists(f.An("FT999.OUT")));
    EXPECT_FALSE(fs::exists(f.An("FT999.ERR")));
}

TEST(ExternalRun, OldOutputsAreDeletedSoAProgramThatWritesNothingFails)
{
    analysis::AnalysisRun run;
    ExternalFolders f;
    for (const char* name : {"FOR030", "FOR031", "FOR032"}) textfile::WriteLines(f.Wk(name), {"stale"});
    textfile::WriteLines(f.An("FT999.OUT"), {"stale"});
    textfile::WriteLines(f.An("FT999.ACC"), {"ACCURACY 0 1 X"});
    std::string folder = FakeProgram(f, "exit 0");
    RunExternalSolver(run, folder, DeckTables{});
    EXPECT_EQ("エラー発生（IN RunExternalSolver）", run.AnalysisErrorText);
    EXPECT_NE(std::string::npos, run.AnalysisErrorDetail.find("FOR030")) << run.AnalysisErrorDetail;
    for (const char* name : {"FOR030", "FOR031", "FOR032"}) EXPECT_FALSE(fs::exists(f.Wk(name)));
    EXPECT_FALSE(fs::exists(f.An("FT999.OUT")));
    EXPECT_FALSE(fs::exists(f.An("FT999.ACC")));

    // The tables without the measured accuracy are no result either.
    folder = FakeProgram(f, "for t in FOR030 FOR031 FOR032; do echo 0 > \"$(tail -n 1 ANAKOR.CTL | tr -d '\\r')$t\"; done");
    RunExternalSolver(run, folder, DeckTables{});
    EXPECT_EQ("エラー発生（IN RunExternalSolver）", run.AnalysisErrorText);
    EXPECT_NE(std::string::npos, run.AnalysisErrorDetail.find("FT999.ACC")) << run.AnalysisErrorDetail;
}

TEST(ExternalRun, WorkingFolderIsTheAnalysisWorkFolder)
{
    analysis::AnalysisRun run;
    ExternalFolders f;
    std::string folder = FakeProgram(f, "pwd > where.txt; exit 3");
    RunExternalSolver(run, folder, DeckTables{});
    EXPECT_EQ("エラー発生（IN RunExternalSolver）", run.AnalysisErrorText);
    EXPECT_NE(std::string::npos, run.AnalysisErrorDetail.find("3")) << run.AnalysisErrorDetail;
    ASSERT_TRUE(fs::exists(f.An("where.txt")));
    EXPECT_EQ(fs::canonical(f.root / "AN").string(), textfile::ReadLines(f.An("where.txt")).at(0));
}

TEST(ExternalRun, MissingProgramIsReported)
{
    analysis::AnalysisRun run;
    ExternalFolders f;
    std::string folder = (f.root / "nowhere").string();
    RunExternalSolver(run, folder, DeckTables{});
    EXPECT_EQ("エラー発生（IN RunExternalSolver）", run.AnalysisErrorText);
    EXPECT_NE(std::string::npos, run.AnalysisErrorDetail.find("起動できません")) << run.AnalysisErrorDetail;
}

TEST(ExternalRun, ErrorFileFailsTheRunWithItsMessage)
{
    analysis::AnalysisRun run;
    ExternalFolders f;
    std::string folder = FakeProgram(f, "echo 'deck unreadable' > FT999.ERR; exit 0");
    RunExternalSolver(run, folder, DeckTables{});
    EXPECT_EQ("エラー発生（IN RunExternalSolver）", run.AnalysisErrorText);
    EXPECT_NE(std::string::npos, run.AnalysisErrorDetail.find("deck unreadable")) << run.AnalysisErrorDetail;
}

TEST(ExternalRun, UnstableStructureIsNamedByTheModelsNodeNumber)
{
    analysis::AnalysisRun run;
    ExternalFolders f;
    ModelBuilder b(1, 1);
    // A beam pinned at both ends of node 20's member: node 20 can turn freely under a moment.
    b.Node(10, 0, 0, 1, 1, 1).Node(20, 4, 0, 1, 1, 0).Section(1, 0.01, 0.001, 0, 2e7).Element(1, 10, 20, 1, 0, 1);
    b.NodalLoad(1, 20, 0, 0, 1.0);
    core::AnalysisModelRec m = b.Model();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    std::string folder = KORVEL_PROGRAM_DIR;
    RunExternalSolver(run, folder, deck);
    EXPECT_EQ("エラー発生（IN RunExternalSolver）", run.AnalysisErrorText);
    EXPECT_NE(std::string::npos, run.AnalysisErrorDetail.find("不安定構造     NODE =20     θ 方向  剛性　ありません"))
        << run.AnalysisErrorDetail;
    EXPECT_FALSE(fs::exists(f.Wk("FOR030")));
}

// A stiffness that the solver's rounding lost refuses the case for its
// accuracy at the model's node (a node the deck added on a member: that
// member's node I), in the terms of the accuracy refusal, never as unstable.
TEST(ExternalRun, StiffnessLostInTheSolverIsTakenAsItsAccuracy)
{
    analysis::AnalysisRun run;
    ExternalFolders f;
    run.SetModel(Cantilever());
    core::AnalysisModelRec m = run.Model();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    ASSERT_EQ(3, deck.DeckNodeCount);  // the mid-point of member 1
    std::string folder = FakeProgram(f, "printf 'lost\\r\\nILLCONDITIONED 3 Z\\r\\n' > FT999.ERR; exit 1");
    RunExternalSolver(run, folder, deck);
    EXPECT_EQ("エラー発生（IN RunExternalSolver）", run.AnalysisErrorText);
    EXPECT_EQ(0u, run.AnalysisErrorDetail.rfind("精度不足", 0)) << run.AnalysisErrorDetail;
    EXPECT_NE(std::string::npos, run.AnalysisErrorDetail.find("NODE =1     Y 方向  剛性が丸め誤差に埋もれています"))
        << run.AnalysisErrorDetail;
    EXPECT_TRUE(std::isinf(run.AnalysisAccuracy.worst));
    EXPECT_EQ(1, run.AnalysisAccuracy.position);
    EXPECT_EQ(2, run.AnalysisAccuracy.direction);
}

}  // namespace
}  // namespace external_run_test
}  // namespace korvel::analysis
