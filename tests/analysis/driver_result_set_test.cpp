// An analysis leaves its results as one set of one exact model: sealed last,
// withheld by any change of the model, and whole or absent after a failure or
// a process killed at any moment of its writes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "core/fileops.h"
#include "core/keywords.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "driver_test_support.h"
#include "platform/error.h"
#include "platform/file_set.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"

namespace {

namespace fs = std::filesystem;
using namespace korvel;
using analysis::testing::AnalysisEnvironment;
using korvel::testsupport::ReadBytes;
using korvel::testsupport::WriteBytes;
using analysis::testing::FakeWindows;

// A portal frame under a distributed load on its beam; `load` in t/m.
std::vector<std::string> Portal(const std::string& load)
{
    return {"@TITL", "門形ラーメン", "@CONT", "1,1,1,0", "@UNIT", "0,0,0,0",
            "@NODE", "1,0,0,1,1,1", "2,6,0,1,1,1", "3,0,4,0,0,0", "4,6,4,0,0,0",
            "@ELEM", "1,1,3,0,0,1,0", "2,2,4,0,0,1,0", "3,3,4,0,0,1,0",
            "@SECT", "1,0,100,10000,0,0,1,2100,0",
            "@ELOD", "1,3," + load + ",0,0,1,1"};
}

// Every file a user is shown as the results of a model, by name.
using ResultBytes = std::map<std::string, std::string>;

struct StepHookGuard {
    ~StepHookGuard() { core::testing::SetFileStepHook({}); }
};

class DriverResultSet : public ::testing::Test {
protected:
    void SetUp() override { port.Queue(ui::Answer::Ok, 1000); }

    // Makes the model of `load` the current one as the program holds it: the
    // work files split from it, and the model file written from them.
    void UseModel(const std::string& load)
    {
        env.UseModelLines(Portal(load));
        ASSERT_TRUE(core::ReadModelFile(core::ProjectFolder, core::ModelFile));
        core::WriteModelFile(false);
    }

    // The model of `load` in the work files only (the model file as it is).
    void HoldModel(const std::string& load)
    {
        const fs::path scratch = env.root / "scratch.inp";
        textfile::WriteLines(scratch, Portal(load));
        core::KeywordRecords.assign(1, core::KeywordRecord{});
        const std::vector<core::ModelSection> sections = core::SplitModelLines(textfile::ReadLines(scratch));
        core::ClearWorkFolder();
        for (const core::ModelSection& section : sections)
            textfile::WriteLines(fs::path(core::WorkFolder) / section.Keyword, section.Lines);
    }

    ResultBytes Results() const
    {
        ResultBytes bytes;
        for (const char* name : core::ResultSetFiles) {
            if (fs::exists(env.ResultFolder() / name)) bytes[name] = ReadBytes(env.ResultFolder() / name);
        }
        bytes["listing"] = ReadBytes(env.Listing());
        return bytes;
    }

    // The program's view after a start: the work folder emptied and filled
    // again from the result folder, as opening the model does.
    bool ShownAfterRestart()
    {
        core::ClearAnalysisWorkFolder();
        core::RestoreAnalysisResults();
        return core::ResultsAreCurrent();
    }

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

TEST_F(DriverResultSet, AnAnalysisSealsItsResultsAsThoseOfTheModelItRead)
{
    UseModel("-2");
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
    EXPECT_TRUE(fs::exists(env.ResultFolder() / core::ResultStampFileName));
    EXPECT_TRUE(core::ResultsAreCurrent());
    // The listing shown was already vouched for.
    EXPECT_EQ(windows.viewer.listingShown, ReadBytes(env.Listing()));

    HoldModel("-4");
    EXPECT_FALSE(core::ResultsAreCurrent());
    HoldModel("-2");
    EXPECT_TRUE(core::ResultsAreCurrent());
}

TEST_F(DriverResultSet, ModelsWhoseNamesDifferOnlyInWidthKeepTheirOwnResultsAndDesignFiles)
{
    const std::vector<std::pair<std::string, std::string>> pairs = {{"RC門型.inp", "ＲＣ門型.inp"},
                                                                     {"モデル１.inp", "モデル1.inp"}};
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(first + " / " + second);
        const auto open = [&](const std::string& name, const std::string& load) {
            env.UseModelLines(Portal(load), "試験.kor", name);
            ASSERT_TRUE(core::ReadModelFile(core::ProjectFolder, core::ModelFile));
            core::WriteModelFile(false);
            core::RestoreAnalysisResults();
        };
        open(first, "-2");
        ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
        // The first model's typed design conditions lie with its results.
        textfile::WriteLines(env.ResultFolder() / "DSN.RC1", {"00003", " 1 "});
        const ResultBytes firstResults = Results();

        open(second, "-4");
        EXPECT_FALSE(fs::exists(fs::path(core::AnalysisWorkFolder) / "DSN.RC1"));
        EXPECT_FALSE(core::ResultsAreCurrent());
        ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
        EXPECT_TRUE(core::ResultsAreCurrent());
        EXPECT_NE(Results(), firstResults);

        // The first model as it was left: its results and conditions.
        env.UseModel("試験.kor", first);
        ASSERT_TRUE(core::ReadModelFile(core::ProjectFolder, core::ModelFile));
        core::RestoreAnalysisResults();
        EXPECT_EQ(Results(), firstResults);
        EXPECT_TRUE(core::ResultsAreCurrent());
        EXPECT_TRUE(fs::exists(fs::path(core::AnalysisWorkFolder) / "DSN.RC1"));
    }
}

TEST_F(DriverResultSet, ARefusedAnalysisLeavesTheSetOfBeforeWithheldAndAnUndoOffersItAgain)
{
    const std::vector<std::pair<const char*, std::vector<std::string>>> refused = {
        {"no supports", {"@TITL", "x", "@CONT", "1,1,1,0", "@UNIT", "0,0,0,0", "@NODE", "1,0,0,0,0,0",
                         "2,2,0,0,0,0", "@ELEM", "1,1,2,0,0,1,0", "@SECT", "1,0,100,10000,0,0,1,2100,0"}},
        {"an element on a node that is not there",
         {"@TITL", "x", "@CONT", "1,1,1,0", "@UNIT", "0,0,0,0", "@NODE", "1,0,0,1,1,1", "2,2,0,0,0,0", "@ELEM",
          "1,1,9,0,0,1,0", "@SECT", "1,0,100,10000,0,0,1,2100,0"}},
    };
    UseModel("-2");
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
    const ResultBytes before = Results();
    for (const auto& [what, lines] : refused) {
        SCOPED_TRACE(what);
        env.UseModelLines(lines);
        ASSERT_TRUE(core::ReadModelFile(core::ProjectFolder, core::ModelFile));
        EXPECT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), 0);
        // Left as it was, and not the refused model's.
        EXPECT_TRUE(fs::exists(env.ResultFolder() / core::ResultStampFileName));
        EXPECT_EQ(Results(), before);
        EXPECT_FALSE(core::ResultsAreCurrent());
        EXPECT_FALSE(ShownAfterRestart());
        // The edit undone: the results are the model's again.
        HoldModel("-2");
        EXPECT_TRUE(core::ResultsAreCurrent());
        EXPECT_TRUE(ShownAfterRestart());
    }
}

TEST_F(DriverResultSet, AFailedAnalysisLeavesNoSetVouchedFor)
{
    UseModel("-2");
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
    // Two rollers: a mechanism, which the solution stage refuses.
    env.UseModelLines({"@TITL", "x", "@CONT", "1,1,1,0", "@UNIT", "0,0,0,0", "@NODE", "1,0,0,0,1,0", "2,6,0,0,1,0",
                       "@ELEM", "1,1,2,0,0,1,0", "@SECT", "1,0,100,10000,0,0,1,2100,0", "@ELOD", "1,1,-2,0,0,1,1"});
    ASSERT_TRUE(core::ReadModelFile(core::ProjectFolder, core::ModelFile));
    EXPECT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), 0);
    EXPECT_FALSE(fs::exists(env.ResultFolder() / core::ResultStampFileName));
    EXPECT_FALSE(core::ResultsAreCurrent());
    HoldModel("-2");
    EXPECT_FALSE(core::ResultsAreCurrent());
}

TEST_F(DriverResultSet, AFailureAtEveryStepOfTheWritesLeavesNoResultAndARerunSealsTheSet)
{
    StepHookGuard guard;
    UseModel("-2");
    std::vector<std::string> steps;
    core::testing::SetFileStepHook([&](const std::string& what, const std::string& path) {
        steps.push_back(what + " " + fs::path(path).filename().string());
    });
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
    const ResultBytes complete = Results();
    // The copies into the result folder, the listing and the stamp at least.
    ASSERT_GE(steps.size(), 7u);
    EXPECT_EQ(steps.back(), std::string("stamp ") + core::ResultStampFileName);

    for (std::size_t failAt = 1; failAt <= steps.size(); ++failAt) {
        SCOPED_TRACE(steps[failAt - 1]);
        std::size_t step = 0;
        core::testing::SetFileStepHook([&](const std::string&, const std::string& path) {
            if (++step == failAt) throw KorvelError("書き込みに失敗しました（試験）: " + path);
        });
        port.messages.clear();
        EXPECT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), 0);
        core::testing::SetFileStepHook({});
        EXPECT_NE(Messages().find("試験"), std::string::npos) << Messages();
        EXPECT_FALSE(core::ResultsAreCurrent());
        EXPECT_FALSE(ShownAfterRestart());
    }
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
    EXPECT_TRUE(core::ResultsAreCurrent());
    EXPECT_EQ(Results(), complete);
}

// Runs `work` in a child process and kills it (SIGKILL) at the step hook's
// `killAt`-th step, or after `delay` when killAt is 0.
void RunAndKill(const std::function<void()>& work, int killAt, std::chrono::microseconds delay)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int step = 0;
        if (killAt > 0) {
            core::testing::SetFileStepHook([&](const std::string&, const std::string&) {
                if (++step == killAt) ::raise(SIGKILL);
            });
        }
        work();
        ::_exit(0);
    }
    if (killAt == 0) {
        ::usleep(static_cast<useconds_t>(delay.count()));
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

TEST_F(DriverResultSet, AKillAtEveryStepShowsTheWholeSetOfTheModelOrNoneNeverAMix)
{
    StepHookGuard guard;
    // The two analyses whose sets a kill could mix.
    UseModel("-2");
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
    const ResultBytes first = Results();
    int steps = 0;
    core::testing::SetFileStepHook([&](const std::string&, const std::string&) { ++steps; });
    HoldModel("-4");
    core::WriteModelFile(false);
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
    core::testing::SetFileStepHook({});
    const ResultBytes second = Results();
    ASSERT_NE(first.at("FT031"), second.at("FT031"));

    for (int killAt = 1; killAt <= steps + 1; ++killAt) {
        SCOPED_TRACE(killAt);
        HoldModel("-2");
        core::WriteModelFile(false);
        ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
        HoldModel("-4");
        core::WriteModelFile(false);
        RunAndKill([] { analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead); }, killAt > steps ? -1 : killAt, {});

        const bool secondShown = ShownAfterRestart();
        if (secondShown) {
            EXPECT_EQ(Results(), second);
        }
        EXPECT_EQ(secondShown, killAt > steps);
        HoldModel("-2");
        if (ShownAfterRestart()) {
            EXPECT_EQ(Results(), first);
        }
    }
}

// The temporaries of the result set's files in the result folder and beside
// the model (".FT031.XXXXXX", ".RESULT.STAMP.XXXXXX", ".<model>.out.XXXXXX").
std::vector<std::string> SetTemporaries(const fs::path& results, const fs::path& listing)
{
    std::vector<std::string> names;
    for (const fs::path& folder : {results, listing.parent_path()}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (!textfile::IsAtomicTemporaryName(name)) continue;
            const std::string of = name.substr(1, name.size() - 8);
            const bool own = of == core::ResultStampFileName || of == listing.filename().string() ||
                             std::find(core::ResultSetFiles.begin(), core::ResultSetFiles.end(), of) !=
                                 core::ResultSetFiles.end();
            if (own) names.push_back(name);
        }
    }
    return names;
}

TEST_F(DriverResultSet, WhatAKilledAnalysisLeftGoesWithTheNextAnalysis)
{
    StepHookGuard guard;
    UseModel("-2");
    int steps = 0;
    core::testing::SetFileStepHook([&](const std::string&, const std::string&) { ++steps; });
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
    core::testing::SetFileStepHook({});
    int left = 0;
    for (int killAt = 1; killAt <= steps; ++killAt) {
        SCOPED_TRACE(killAt);
        HoldModel(killAt % 2 == 0 ? "-2" : "-4");
        core::WriteModelFile(false);
        RunAndKill([] { analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead); }, killAt, {});
        left += static_cast<int>(SetTemporaries(env.ResultFolder(), env.Listing()).size());
        ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
        EXPECT_TRUE(SetTemporaries(env.ResultFolder(), env.Listing()).empty());
        EXPECT_TRUE(core::ResultsAreCurrent());
    }
    // The kills did leave some: the copies are killed before their rename.
    EXPECT_GT(left, 0);
    RecordProperty("temporaries left by the kills", left);
}

// A design run's listing, its stamp and its ratios, fed by the old results,
// go together when the next analysis starts: an analysis killed at each step
// of their removal leaves all three or none, and the design data typed for
// the model stay.
TEST_F(DriverResultSet, AnAnalysisKilledWhileTheDesignFilesGoLeavesAllOfThemOrNone)
{
    UseModel("-2");
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
    const fs::path results = env.ResultFolder();
    const std::vector<std::string> fed = {"SIG_S", "DSNS", "DSNS.TABLES"};
    const auto design = [&] {
        for (const std::string& name : fed) WriteBytes(results / name, name + " of the run\r\n");
        WriteBytes(results / "DSN.S1", "typed combinations\r\n");
    };
    int steps = 0;
    design();
    fileset::testing::SetStepHook([&](const std::string&, const std::string&) { ++steps; });
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
    fileset::testing::SetStepHook({});
    ASSERT_GE(steps, 4);
    int whole = 0, none = 0;
    for (int killAt = 1; killAt <= steps; ++killAt) {
        SCOPED_TRACE(killAt);
        ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
        design();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int step = 0;
            fileset::testing::SetStepHook([&](const std::string&, const std::string&) {
                if (++step == killAt) ::raise(SIGKILL);
            });
            analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        core::RestoreAnalysisResults();
        int present = 0;
        for (const std::string& name : fed) present += fs::exists(env.An() / name) ? 1 : 0;
        EXPECT_TRUE(present == 0 || present == 3) << present << " of the three";
        (present == 0 ? none : whole) += 1;
        EXPECT_EQ(ReadBytes(env.An() / "DSN.S1"), "typed combinations\r\n");
    }
    EXPECT_GT(whole, 0);
    EXPECT_GT(none, 0);
}

TEST_F(DriverResultSet, AnAnalysisKilledAtRandomMomentsNeverLeavesAMixedSet)
{
    UseModel("-2");
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
    const ResultBytes first = Results();
    const auto start = std::chrono::steady_clock::now();
    HoldModel("-4");
    core::WriteModelFile(false);
    ASSERT_EQ(analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead), -1) << Messages();
    const auto oneRun = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const ResultBytes second = Results();

    // The child analyses the two models in turn, without end, until killed.
    const auto analyseInTurn = [this] {
        for (int i = 0;; ++i) {
            HoldModel(i % 2 == 0 ? "-2" : "-4");
            core::WriteModelFile(false);
            analysis::RunStaticAnalysis(analysis::testing::IgnoreModelRead);
        }
    };
    std::mt19937 random(20261216);
    int shown = 0;
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, 3 * oneRun.count())(random));
        RunAndKill(analyseInTurn, 0, delay);
        for (const auto& [load, expected] : {std::pair{"-2", &first}, std::pair{"-4", &second}}) {
            HoldModel(load);
            if (ShownAfterRestart()) {
                ++shown;
                EXPECT_EQ(Results(), *expected) << "model " << load;
            }
        }
    }
    // Most kills come in the middle of a run; some rounds find a whole set.
    RecordProperty("rounds with a set shown", shown);
}

}  // namespace
