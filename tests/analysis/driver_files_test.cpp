// The analysis and its folders: a model name that would lead out of its
// project, links in the place of the result folder or the work folders, a
// failure after the solver, and a work folder whose path CP932 cannot hold.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "analysis/external/solver_run.h"
#include "analysis/shared/analysis_run.h"
#include "core/paths.h"
#include "driver_test_support.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace driver_files_test {

namespace {

namespace fs = std::filesystem;
using namespace korvel;
using analysis::testing::AnalysisEnvironment;
using korvel::testsupport::ReadBytes;
using analysis::testing::FakeWindows;

// A pinned and rollered beam with one nodal load: it analyses.
std::vector<std::string> SimpleBeam()
{
    return {"@TITL", "単純梁", "@CONT", "1,1,1,0", "@UNIT", "0,0,0,0", "@NODE", "1,0,0,1,1,0", "2,2,0,0,0,0",
            "3,4,0,0,1,0", "@ELEM", "1,1,2,0,0,1,0", "2,2,3,0,0,1,0", "@SECT", "1,0,100,10000,0,0,1,2100,0",
            "@PLOD", "1,2,0,-2,0"};
}

// A folder outside the program's folders with files whose bytes must stay.
struct Victim {
    explicit Victim(const fs::path& folder) : folder(folder)
    {
        fs::create_directories(folder);
        for (const char* name : {"FT021", "FT031", "DSNS", "FT100", "NODE"}) {
            textfile::WriteLines(folder / name, {std::string("keep ") + name});
        }
    }
    void ExpectUntouched() const
    {
        for (const char* name : {"FT021", "FT031", "DSNS", "FT100", "NODE"}) {
            EXPECT_EQ(ReadBytes(folder / name), textfile::Utf8ToCp932(std::string("keep ") + name) + "\r\n") << name;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 5) << folder;
    }
    fs::path folder;
};

class DriverFiles : public ::testing::Test {
public:
    analysis::AnalysisRun run;

protected:
    void SetUp() override { port.Queue(ui::Answer::Ok, 10); }

    std::string Messages() const
    {
        std::string all;
        for (const auto& m : port.messages) all += m.text + "\n";
        return all;
    }

    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort port;
};

TEST_F(DriverFiles, FullWidthDotsAndSlashInTheModelNameAreRefusedBeforeAnythingBesideTheProjectIsTouched)
{
    // "．．／victim.inp" is one file name, but its half-width base name is "../victim".
    env.UseModelLines(SimpleBeam(), "試験.kor", "．．／victim.inp");
    textfile::WriteLines(env.Data() / "victim.out", {"keep"});
    const Victim results(env.Data() / "victim.ANA");

    EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);

    EXPECT_EQ(ReadBytes(env.Data() / "victim.out"), "keep\r\n");
    results.ExpectUntouched();
    EXPECT_NE(Messages().find("．．／victim.inp"), std::string::npos) << Messages();
    EXPECT_EQ(windows.viewer.shown, 0);
}

TEST_F(DriverFiles, LinkInThePlaceOfAProgramFolderIsRefusedAndItsTargetKept)
{
    struct Case {
        const char* what;
        fs::path (*place)(const AnalysisEnvironment&);
    };
    const std::vector<Case> cases{
        {"result folder", [](const AnalysisEnvironment& e) { return e.Data() / "試験.kor" / "モデル.ANA"; }},
        {"analysis work folder", [](const AnalysisEnvironment& e) { return e.An(); }},
        {"work folder", [](const AnalysisEnvironment& e) { return e.Wk(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.UseModelLines(SimpleBeam());
        const fs::path place = c.place(env);
        fs::remove_all(place);
        const Victim victim(env.root / "outside" / c.what);
        fs::create_directory_symlink(victim.folder, place);
        port.messages.clear();

        EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);

        EXPECT_TRUE(fs::is_symlink(place));
        victim.ExpectUntouched();
        EXPECT_NE(Messages().find("シンボリックリンク"), std::string::npos) << Messages();
        fs::remove(place);
        fs::create_directory(place);
    }
    EXPECT_EQ(windows.viewer.shown, 0);
}

TEST_F(DriverFiles, DataCheckNeverWritesThroughALinkInThePlaceOfTheErrorFile)
{
    const fs::path model = env.UseModelLines({"@NODE", "1,0,0,1,1,0", "@ELEM", "1,1,9,0,0,1,0"});
    const fs::path target = env.root / "precious.txt";
    textfile::WriteLines(target, {"mine"});
    fs::create_symlink(target, env.Wk() / "InputErr.txt");

    const analysis::AnalysisInputResult input = analysis::ReadAnalysisInput(model.string(), true);

    EXPECT_EQ(textfile::ReadLines(target), std::vector<std::string>{"mine"});
    EXPECT_TRUE(fs::is_symlink(env.Wk() / "InputErr.txt"));
    bool reported = false;
    for (const auto& p : input.Problems) reported = reported || p.Kind == analysis::InputProblemKind::ErrorFile;
    EXPECT_TRUE(reported);
}

// A FIFO in the place of a result file, in the analysis work folder or in the
// model's result folder, ends the analysis with a message naming it instead of
// holding it for ever; nothing is reported as a result.
TEST_F(DriverFiles, AFifoInThePlaceOfAResultFileGivesAMessageNotAHang)
{
    struct Case {
        const char* what;
        fs::path (*place)(const AnalysisEnvironment&);
    };
    const std::vector<Case> cases{
        {"FT021 of the work folder", [](const AnalysisEnvironment& e) { return e.An() / "FT021"; }},
        {"FT031 of the work folder", [](const AnalysisEnvironment& e) { return e.An() / "FT031"; }},
        {"FT021 of the result folder", [](const AnalysisEnvironment& e) { return e.ResultFolder() / "FT021"; }},
        {"FT031 of the result folder", [](const AnalysisEnvironment& e) { return e.ResultFolder() / "FT031"; }},
    };
    ::alarm(60);  // a step that waits for ever ends the test program instead of the run
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.UseModelLines(SimpleBeam());
        const fs::path place = c.place(env);
        fs::create_directories(place.parent_path());
        fs::remove(place);
        ASSERT_EQ(::mkfifo(place.c_str(), 0644), 0);
        port.messages.clear();

        EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);

        EXPECT_NE(Messages().find(place.filename().string()), std::string::npos) << Messages();
        EXPECT_FALSE(fs::exists(env.Listing()));
        // The failed analysis took its results away, the FIFO among them: the
        // next one runs.
        fs::remove(place);
        port.messages.clear();
        EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1) << Messages();
    }
    ::alarm(0);
    EXPECT_EQ(windows.viewer.shown, static_cast<int>(cases.size()));
}

// A viewer that fails as a window can.
class FailingViewer : public analysis::ResultTextViewer {
public:
    void ShowResultText() override { throw std::logic_error("viewer failed"); }
};

TEST_F(DriverFiles, AFailureAfterTheSolverEndsTheAnalysisWithZeroAndAMessage)
{
    struct Case {
        const char* what;
        void (*arrange)(const AnalysisEnvironment&);
        const char* shown;
    };
    const std::vector<Case> cases{
        {"the viewer raises", [](const AnalysisEnvironment&) {}, "viewer failed"},
        {"the print kind cannot be stored",
         [](const AnalysisEnvironment& e) { fs::create_directory(e.settings / "Setting.Ini"); }, "Setting.Ini"},
    };
    FailingViewer failing;
    core::ScopedRegistration<analysis::ResultTextViewer> viewer(analysis::RegisterResultTextViewer, &failing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.UseModelLines(SimpleBeam());
        c.arrange(env);
        port.messages.clear();

        std::int16_t result = 1;
        EXPECT_NO_THROW(result = analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead));
        EXPECT_EQ(result, 0);
        EXPECT_NE(Messages().find(c.shown), std::string::npos) << Messages();
        // A failed analysis leaves no result to be taken for this model's.
        EXPECT_FALSE(fs::exists(env.Listing()));
        EXPECT_FALSE(fs::exists(env.ResultFolder() / "FT021"));
        fs::remove_all(env.settings / "Setting.Ini");
    }
}

TEST_F(DriverFiles, ControlFileNamesTheWorkFolderRelativelyWhenCp932CannotHoldItsPath)
{
    const fs::path settings = env.root / "café";
    fs::create_directories(settings / "WK");
    fs::create_directories(settings / "AN");
    core::SetFolderVariables(settings.string());
    run.AnalysisErrorText.clear();
    run.AnalysisErrorDetail.clear();

    std::string programFolder = (env.root / "no-solver-here").string();
    analysis::RunExternalSolver(run, programFolder, analysis::DeckTables{});

    const std::vector<std::string> control = textfile::ReadLines(settings / "AN" / "ANAKOR.CTL");
    ASSERT_EQ(control.size(), 4u);
    EXPECT_EQ(control[3], "../WK/");
    EXPECT_EQ(fs::canonical(settings / "AN" / control[3]), fs::canonical(settings / "WK"));
    // What failed is the missing program, not the control file.
    EXPECT_NE(run.AnalysisErrorDetail.find("no-solver-here"), std::string::npos) << run.AnalysisErrorDetail;
    run.AnalysisErrorText.clear();
    run.AnalysisErrorDetail.clear();
}

TEST_F(DriverFiles, ExternalSolverRunsWhenCp932CannotHoldTheWorkFoldersPath)
{
    const fs::path settings = env.root / "café" / "KORVEL_V6";
    fs::create_directories(settings / "WK");
    fs::create_directories(settings / "AN");
    core::SetFolderVariables(settings.string());  // the data root stays where the model is
    std::vector<std::string> lines = SimpleBeam();
    lines.insert(lines.end(), {"@SPEC", "2,1,0,-0.5,0"});  // node 2 settles in case 1: the external solver's case
    env.UseModelLines(lines);
    const std::string savedProgram = core::ProgramFolder;
    core::ProgramFolder = KORVEL_PROGRAM_DIR;

    const std::int16_t result = analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead);

    core::ProgramFolder = savedProgram;
    EXPECT_EQ(result, -1) << Messages();
    EXPECT_EQ(windows.viewer.shown, 1);
    EXPECT_TRUE(fs::exists(env.ResultFolder() / "FT021"));
}

TEST_F(DriverFiles, ControlFileKeepsTheAbsoluteWorkFolderWhenCp932HoldsIt)
{
    std::string programFolder = (env.root / "no-solver-here").string();
    analysis::RunExternalSolver(run, programFolder, analysis::DeckTables{});
    const std::vector<std::string> control = textfile::ReadLines(env.An() / "ANAKOR.CTL");
    ASSERT_EQ(control.size(), 4u);
    EXPECT_EQ(control[3], core::WorkFolder);
    run.AnalysisErrorText.clear();
    run.AnalysisErrorDetail.clear();
}

}  // namespace

}  // namespace driver_files_test
