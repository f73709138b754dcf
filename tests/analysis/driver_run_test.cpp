// The static analysis from the model file to the listing beside it: the
// result files in the work folder and the result folder, the listing and its
// viewer, a second analysis, the clearing of old results, and what remains
// after an analysis that is refused or fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/driver.h"
#include "analysis/driver_external.h"
#include "analysis/shared/analysis_run.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "core/settings.h"
#include "driver_test_support.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace driver_run_test {

namespace {

namespace fs = std::filesystem;
using namespace korvel;
using analysis::testing::AnalysisEnvironment;
using korvel::testsupport::ReadBytes;
using analysis::testing::FakeWindows;
using analysis::testing::FileValues;
using analysis::testing::kListingFixtures;

// The simply supported beam of the frame listing: span 4 m, pin at x = 0,
// roller at x = 4, EI = 2100 t·m², EA = 210000 t; 2 t down at x = 1 in case
// 1, 1 t pushing left at x = 4 in case 2.
std::vector<std::string> SimpleBeam(const std::string& nodalLoads = "1,2,0,-2,0")
{
    return {"@TITL", "単純梁 A", "@SUBT", "荷重 ２ケース", "@CONT", "1,2,1,0", "@UNIT", "0,0,0,0", "@NODE",
            "1,0,0,1,1,0", "2,1,0,0,0,0", "3,4,0,0,1,0", "@ELEM", "1,1,2,0,0,1,0", "2,2,3,0,0,1,0", "@SECT",
            "1,0,100,10000,0,0,1,2100,0", "@PLOD", nodalLoads, "2,3,-1,0,0"};
}

// Replaces the lines of a section (from its header to the next header).
std::vector<std::string> WithSection(std::vector<std::string> lines, const std::string& header,
                                     const std::vector<std::string>& data)
{
    auto begin = std::find(lines.begin(), lines.end(), header);
    if (begin == lines.end()) {
        lines.push_back(header);
        lines.insert(lines.end(), data.begin(), data.end());
        return lines;
    }
    auto end = std::find_if(begin + 1, lines.end(), [](const std::string& l) { return l.starts_with("@"); });
    begin = lines.erase(begin + 1, end);
    lines.insert(begin, data.begin(), data.end());
    return lines;
}

// Files the design commands leave in the result folder: listings and ratios
// that an analysis deletes (the RC ratios and the timber listing included),
// and condition, member and other files it keeps.
const std::vector<std::string> kDeletedDesignFiles{"SIG_S", "DSNS", "DSNRC", "SIG_RC", "DSNW"};
const std::vector<std::string> kKeptDesignFiles{"KUMI", "DSNCOND", "MEMBER.S"};

class DriverRun : public ::testing::Test {
public:
    analysis::AnalysisRun run;

protected:
    void SetUp() override { ui.Queue(ui::Answer::Ok, 20); }

    bool InAn(const std::string& name) const { return fs::exists(env.An() / name); }
    bool InResults(const std::string& name) const { return fs::exists(env.ResultFolder() / name); }

    void PutDesignFiles() const
    {
        fs::create_directories(env.ResultFolder());
        for (const auto* list : {&kDeletedDesignFiles, &kKeptDesignFiles})
            for (const std::string& name : *list) textfile::WriteLines(env.ResultFolder() / name, {name});
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const ui::Message& m : ui.messages) texts.push_back(m.title + "|" + m.text);
        return texts;
    }

    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort ui;
};

void ExpectNear(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, 1e-12 + 1e-9 * std::fabs(expected)) << what;
}

TEST_F(DriverRun, AnalysedModelLeavesResultFilesAndShowsTheListingBesideIt)
{
    env.UseModelFixture("frame_a.inp");

    EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);

    for (const char* name : {"FT021", "FT022", "FT022A", "FT031", "FT100"}) EXPECT_TRUE(InAn(name)) << name;
    for (const char* name : {"FT031", "FT021", "FT022", "FT022A"}) {
        ASSERT_TRUE(InResults(name)) << name;
        EXPECT_EQ(ReadBytes(env.ResultFolder() / name), ReadBytes(env.An() / name)) << name;
    }
    // Beside the model, under its name as it is spelled.
    EXPECT_EQ(env.ResultFolder().parent_path().filename(), "モデル.ANA");
    EXPECT_EQ(ReadBytes(env.Listing()), ReadBytes(env.An() / "FT100"));
    EXPECT_EQ(env.Listing().filename(), "モデル.out");
    EXPECT_EQ(env.Listing().parent_path(), env.Data() / "試験.kor");
    EXPECT_EQ(windows.viewer.shown, 1);
    EXPECT_EQ(windows.viewer.printFlag, "2");
    EXPECT_EQ(windows.viewer.listingShown, ReadBytes(env.Listing()));
    EXPECT_TRUE(ui.messages.empty()) << MessageTexts().front();

    // The closed-form answers of the beam (see the listing tests).
    const std::vector<double> d = FileValues(env.An() / "FT021");
    ASSERT_EQ(d.size(), 18u);
    ExpectNear(d[2], -42.0 / 50400, "θ1, case 1");
    ExpectNear(d[4], -18.0 / 25200, "v2, case 1");
    ExpectNear(d[5], -24.0 / 50400, "θ2, case 1");
    ExpectNear(d[8], 30.0 / 50400, "θ3, case 1");
    ExpectNear(d[12], -1.0 / 210000, "u2, case 2");
    ExpectNear(d[15], -4.0 / 210000, "u3, case 2");

    // The listing is the one written by hand for these answers.
    EXPECT_EQ(ReadBytes(env.Listing()), ReadBytes(kListingFixtures / "frame_t.out"));

    // The run holds the converted model as read.
    EXPECT_EQ(run.Model().NodeCount, 3);
    EXPECT_DOUBLE_EQ(run.Model().Sections[1].E, 2100.0 * 10000.0);  // t/cm² to t/m²
}

TEST_F(DriverRun, SecondAnalysisAfterAChangeReplacesTheResults)
{
    env.UseModelLines(SimpleBeam());
    ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
    const std::string firstListing = ReadBytes(env.Listing());

    env.UseModelLines(SimpleBeam("1,2,0,-4,0"));  // twice the load
    ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);

    const std::vector<double> d = FileValues(env.ResultFolder() / "FT021");
    ASSERT_EQ(d.size(), 18u);
    ExpectNear(d[4], -36.0 / 25200, "v2, case 1");
    EXPECT_NE(ReadBytes(env.Listing()), firstListing);
    EXPECT_EQ(ReadBytes(env.Listing()), ReadBytes(env.An() / "FT100"));
    const std::vector<std::string> listing = textfile::ReadLines(env.Listing());
    EXPECT_NE(std::find(listing.begin(), listing.end(), "     2      1       0.000      -0.143   -9.52381E-04"),
              listing.end());
    EXPECT_EQ(windows.viewer.shown, 2);
}

TEST_F(DriverRun, ReanalysisDeletesDesignListingsAndKeepsDesignInputs)
{
    env.UseModelFixture("frame_a.inp");
    PutDesignFiles();

    ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);

    for (const std::string& name : kDeletedDesignFiles) {
        EXPECT_FALSE(InResults(name)) << name;
        EXPECT_FALSE(InAn(name)) << name;
    }
    for (const std::string& name : kKeptDesignFiles) {
        EXPECT_TRUE(InResults(name)) << name;
        EXPECT_TRUE(InAn(name)) << name;  // restored into the work folder
    }
    EXPECT_EQ(windows.menu.disabled, (std::vector<int>{1, 2}));
}

TEST_F(DriverRun, ClearingResultsByMode)
{
    env.UseModel("試験.kor", "モデル.inp");
    textfile::WriteLines(env.An() / "FT008", {"1"});
    textfile::WriteLines(env.An() / "DSNS", {"1"});

    analysis::ClearAnalysisResults(7);  // no such mode
    EXPECT_TRUE(InAn("FT008"));
    EXPECT_FALSE(fs::exists(env.ResultFolder()));

    analysis::ClearAnalysisResults(1);  // creates the result folder; nothing to delete
    EXPECT_TRUE(fs::is_directory(env.ResultFolder()));
    EXPECT_TRUE(windows.menu.disabled.empty());
    EXPECT_TRUE(InAn("DSNS"));

    PutDesignFiles();
    for (const char* name : {"FT021", "FT031", "FT022", "FT022A"}) textfile::WriteLines(env.ResultFolder() / name, {"0"});
    textfile::WriteLines(env.An() / "SIG_RC", {"1"});
    textfile::WriteLines(env.An() / "DSNW", {"1"});
    analysis::ClearAnalysisResults(1);
    for (const char* name : {"FT021", "FT031", "SIG_S", "DSNS", "DSNRC", "SIG_RC", "DSNW"})
        EXPECT_FALSE(InResults(name)) << name;
    EXPECT_FALSE(InAn("SIG_RC"));
    EXPECT_FALSE(InAn("DSNW"));
    EXPECT_TRUE(InAn("DSNS")) << "the work folder keeps the other files until mode 0";
    for (const char* name : {"FT022", "FT022A", "KUMI", "DSNCOND", "MEMBER.S"}) EXPECT_TRUE(InResults(name)) << name;
    EXPECT_EQ(windows.menu.disabled, (std::vector<int>{1, 2}));

    analysis::ClearAnalysisResults();  // mode 0 empties the work folder
    EXPECT_TRUE(fs::is_empty(env.An()));
}

// An external solver that fails at its run.
class FailingExternalSolver {
public:
    FailingExternalSolver() : m_registration(analysis::RegisterExternalSolver, &m_calls) {}

private:
    analysis::ExternalSolverCalls m_calls{
        [](analysis::AnalysisRun&, core::AnalysisModelRec&, const std::vector<int>&, analysis::DeckTables&) {},
        [](analysis::AnalysisRun& run, const std::string&, const analysis::DeckTables&) {
            run.AnalysisErrorText = "エラー発生（IN RunExternalSolver）";
            run.AnalysisErrorDetail = "解析プログラムが異常終了しました";
        },
        [](analysis::AnalysisRun&, core::AnalysisModelRec&, const analysis::DeckTables&, analysis::SolverResultTables&,
           analysis::CaseStore&, int, int, int, int, const std::vector<int>&) {},
        [](analysis::AnalysisRun&, const core::AnalysisModelRec&) {},
        {},  // the run in one piece
        {},
    };
    core::ScopedRegistration<const analysis::ExternalSolverCalls> m_registration;
};

struct FailureCase {
    const char* name;
    std::vector<std::string> model;
    const char* title;        // of the message that tells the user
    const char* textStart;    // its first words
    bool refused = false;     // refused before anything was solved
};

std::vector<FailureCase> FailureCases()
{
    const std::string refused = analysis::RefusedModelText;
    return {
        {"no support", WithSection(SimpleBeam(), "@NODE", {"1,0,0,0,0,0", "2,1,0,0,0,0", "3,4,0,0,0,0"}),
         "ＫＯＲＶＥＬ For Windows", "支持点がありません", true},
        {"unstable", WithSection(SimpleBeam(), "@NODE", {"1,0,0,0,1,0", "2,1,0,0,0,0", "3,4,0,0,1,0"}),
         "ＫＯＲＶＥＬ For Windows", "不安定構造"},
        {"external failure", WithSection(SimpleBeam(), "@SPEC", {"2,2,0,-0.5,0"}), "解析失敗",
         "解析プログラムが異常終了しました"},
        {"refused model", WithSection(SimpleBeam(), "@ELEM", {"1,1,2,0,0,1,0", "2,2,9,0,0,1,0"}),
         "ＫＯＲＶＥＬ For Windows", analysis::RefusedModelText, true},
        {"grid with forced displacement",
         WithSection(WithSection(SimpleBeam(), "@CONT", {"3,2,1,0"}), "@SPEC", {"2,1,0.5,0,0"}),
         "ＫＯＲＶＥＬ For Windows", analysis::RefusedModelText, true},
    };
}

// A run that failed leaves no result of the model; a model refused before
// anything was solved leaves the results of before as they were, which are
// not its own: nothing vouches for them as the refused model's, and they are
// the first model's still (an undo offers them again).
TEST_F(DriverRun, SucceedThenFailLeavesNoResultOfTheModelButKeepsDesignInputs)
{
    for (const FailureCase& c : FailureCases()) {
        SCOPED_TRACE(c.name);
        const FailingExternalSolver external;
        env.UseModelLines(SimpleBeam());
        PutDesignFiles();
        ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
        const std::optional<core::ContentDigest> first = core::FileDigest(core::CurrentModelPath());
        ASSERT_TRUE(first);
        PutDesignFiles();
        ui.messages.clear();
        const int shownBefore = windows.viewer.shown;

        env.UseModelLines(c.model);
        EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);

        for (const char* name : analysis::AnalysisResultFiles) {
            EXPECT_EQ(InAn(name), c.refused) << name;
            EXPECT_EQ(InResults(name), c.refused && std::string_view(name) != "FT100") << name;
        }
        EXPECT_EQ(fs::exists(env.Listing()), c.refused);
        const std::string results = core::ResultFolderPath(), listing = core::ListingPath();
        EXPECT_FALSE(core::ResultSetVouchedFor(results, listing, *core::FileDigest(core::CurrentModelPath())));
        EXPECT_EQ(core::ResultSetVouchedFor(results, listing, *first), c.refused);
        for (const char* name : {"KUMI", "DSNCOND", "MEMBER.S"}) EXPECT_TRUE(InResults(name)) << name;
        if (!c.refused) {
            // A run that started took the RC ratios and the timber listing away.
            EXPECT_FALSE(InResults("SIG_RC"));
            EXPECT_FALSE(InResults("DSNW"));
        }
        EXPECT_EQ(windows.viewer.shown, shownBefore);
        ASSERT_FALSE(ui.messages.empty());
        const ui::Message& last = ui.messages.back();
        EXPECT_EQ(last.title, c.title);
        EXPECT_TRUE(last.text.starts_with(c.textStart)) << last.text;
    }
}

TEST_F(DriverRun, NoSupportChangesNothingElse)
{
    env.UseModelLines(WithSection(SimpleBeam(), "@NODE", {"1,0,0,0,0,0", "2,1,0,0,0,0", "3,4,0,0,0,0"}));
    textfile::WriteLines(env.An() / "KUMI", {"1"});
    EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "支持点がありません");
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
    EXPECT_TRUE(InAn("KUMI"));
    EXPECT_FALSE(fs::exists(env.ResultFolder()));
}

TEST_F(DriverRun, RefusalNamesTheProblemsOfTheCheck)
{
    env.UseModelLines(WithSection(SimpleBeam(), "@ELEM", {"1,1,2,0,0,1,0", "2,2,9,0,0,1,0"}));
    EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("データチェック"), std::string::npos);
    EXPECT_NE(ui.messages[0].text.find("指定の節点番号(9)が存在しません"), std::string::npos) << ui.messages[0].text;
    EXPECT_FALSE(fs::exists(env.ResultFolder()));
}

// The analysis hands the model it read, in its own units, to its caller as
// soon as it has read it, refused or not, and before the listing is shown;
// the window layer's model is the caller's to set.
TEST_F(DriverRun, TheModelReadGoesToTheCallerAndTheWindowLayersModelStaysAsItWas)
{
    const core::AnalysisModelRec saved = core::CurrentModel;
    core::CurrentModel.Title = "開いたモデル";
    struct Handed {
        std::string title;
        double unitFactor = 0;
        int shownBefore = -1;
    };
    std::vector<Handed> handed;
    const analysis::ModelReadHandler take = [&](const core::AnalysisModelRec& model) {
        handed.push_back({model.Title, model.UnitFactor, windows.viewer.shown});
    };
    env.UseModelLines(SimpleBeam());
    EXPECT_EQ(analysis::RunStaticAnalysis(run, take), -1);
    env.UseModelLines(WithSection(SimpleBeam(), "@ELEM", {"1,1,2,0,0,1,0", "2,2,9,0,0,1,0"}));
    EXPECT_EQ(analysis::RunStaticAnalysis(run, take), 0);
    EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);
    const std::string title = core::CurrentModel.Title;
    core::CurrentModel = saved;

    ASSERT_EQ(handed.size(), 2u);
    // As read: the UNIT line's factor 0 is the standard 9.80665.
    EXPECT_EQ(handed[0].title, "単純梁 A");
    EXPECT_EQ(handed[0].unitFactor, 9.80665);
    EXPECT_EQ(handed[0].shownBefore, 0) << "handed over before the listing is shown";
    EXPECT_EQ(handed[1].title, "単純梁 A");
    EXPECT_EQ(windows.viewer.shown, 1);
    EXPECT_EQ(title, "開いたモデル");
}

// A caller that hands no handler of the model read is a programming error,
// found before the model file is read or a file is touched.
TEST_F(DriverRun, AnAnalysisHandedNoHandlerOfTheModelReadIsRefusedBeforeItReadsAnything)
{
    env.UseModelLines(SimpleBeam());
    EXPECT_THROW(analysis::RunStaticAnalysis(run, analysis::ModelReadHandler{}), std::logic_error);
    EXPECT_FALSE(fs::exists(env.ResultFolder()));
    EXPECT_FALSE(fs::exists(env.Listing()));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(windows.viewer.shown, 0);
}

TEST_F(DriverRun, MissingModelFileIsRefused)
{
    env.UseModel("試験.kor", "ない.inp");
    EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.starts_with(analysis::RefusedModelText));
}

}  // namespace

}  // namespace driver_run_test
