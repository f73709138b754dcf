// The load cases that share one stiffness go to the external solver in one
// deck and one run: the deck holds every case's loads, the solver factorises
// once, and each case comes out as it does when it is solved alone, byte for
// byte in every result file and the listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "analysis/driver_external.h"
#include "analysis/external/solver_input.h"
#include "analysis/external/solver_results.h"
#include "analysis/external/solver_run.h"
#include "analysis/input/reader.h"
#include "core/paths.h"
#include "driver_test_support.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace external_cases_test {

namespace {

namespace fs = std::filesystem;
using namespace korvel;
using analysis::testing::AnalysisEnvironment;
using analysis::testing::FakeWindows;
using korvel::testsupport::ReadBytes;

// The program's own external solver, each load case on a deck of its own:
// the external path as it was before cases shared a deck.
class CaseByCaseSolver {
public:
    CaseByCaseSolver() : m_registration(analysis::RegisterExternalSolver, &m_calls) {}
    int decks = 0;

private:
    // The model as the driver gave it for the group, kept for each case's deck.
    core::AnalysisModelRec m_model;
    analysis::ExternalSolverCalls m_calls{
        [this](analysis::AnalysisRun&, core::AnalysisModelRec& model, const std::vector<int>&,
               analysis::DeckTables&) { m_model = model; },
        [](analysis::AnalysisRun&, const std::string&, const analysis::DeckTables&) {},
        [this](analysis::AnalysisRun& run, core::AnalysisModelRec& model, const analysis::DeckTables&,
               analysis::SolverResultTables& results, analysis::CaseStore& store, int nodeCount, int loadCaseCount,
               int supportCount, int elementCount, const std::vector<int>& cases) {
            for (const int lc : cases) {
                model = m_model;
                analysis::DeckTables deck;
                analysis::WriteSolverInput(run, model, lc, deck);
                if (run.Failed()) return;
                ++decks;
                std::string folder = core::ProgramFolder + "/";
                analysis::RunExternalSolver(run, folder, deck);
                if (run.Failed()) return;
                analysis::ReadExternalSolverResults(run, model, deck, results, store, nodeCount, loadCaseCount,
                                                    supportCount, elementCount, lc);
                if (run.Failed()) return;
            }
        },
        [](analysis::AnalysisRun& run, const core::AnalysisModelRec& model) { analysis::RewriteStressFile(run, model); },
        {},
        {},
    };
    core::ScopedRegistration<const analysis::ExternalSolverCalls> m_registration;
};

// Every file of the result folder and the listing, by name.
std::vector<std::pair<std::string, std::string>> ResultBytes(const AnalysisEnvironment& env)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : {"FT021", "FT022", "FT022A", "FT031"}) files.emplace_back(name, ReadBytes(env.ResultFolder() / name));
    files.emplace_back("listing", ReadBytes(env.Listing()));
    return files;
}

// The analysis of `lines`: the result files and the listing, and the
// number of decks the external solver was run on.
struct Outcome {
    std::vector<std::pair<std::string, std::string>> files;
    int decks = 0;
    // The load cases of the last deck (its control card) and the lines of
    // the accuracy the solver measured on it.
    int deckCases = 0;
    std::size_t accuracyLines = 0;
};

// The program folder that holds the solver program, for the test's lifetime.
class SolverProgramFolder {
public:
    SolverProgramFolder() : m_saved(core::ProgramFolder) { core::ProgramFolder = KORVEL_PROGRAM_DIR; }
    ~SolverProgramFolder() { core::ProgramFolder = m_saved; }
    SolverProgramFolder(const SolverProgramFolder&) = delete;
    SolverProgramFolder& operator=(const SolverProgramFolder&) = delete;

private:
    std::string m_saved;
};

Outcome Analyse(const std::vector<std::string>& lines, bool caseByCase)
{
    const SolverProgramFolder program;
    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort port;
    env.UseModelLines(lines);
    std::optional<CaseByCaseSolver> alone;
    if (caseByCase) alone.emplace();
    analysis::AnalysisRun run;
    const int result = analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead);
    EXPECT_EQ(result, -1) << (port.messages.empty() ? "" : port.messages.back().text);
    EXPECT_TRUE(port.messages.empty()) << port.messages.front().text;
    Outcome outcome;
    if (result == -1) outcome.files = ResultBytes(env);
    outcome.decks = alone ? alone->decks : 0;
    const std::vector<std::string> deck = textfile::ReadLines(fs::path(core::AnalysisWorkFolder) / "FT999.INP");
    if (deck.size() > 1) outcome.deckCases = std::stoi(deck[1].substr(10, 5));
    outcome.accuracyLines = textfile::ReadLines(fs::path(core::AnalysisWorkFolder) / "FT999.ACC").size();
    return outcome;
}

// A two-bay, two-storey frame on an inclined roller at 30° (and a spring in
// X), with a pinned brace, a beam with rigid zones, a frame factor, and four
// load cases of different kinds: nodal loads; member loads on some beams;
// CMQ and temperature loads; all of them at once.
std::vector<std::string> RollerFrame()
{
    return {"@TITL", "傾斜ローラーの骨組", "@CONT", "1,4,1,1", "@UNIT", "0,0,0,0", "@NODE",
            "1,0,0,1,1,1", "2,6,0,4,4,1,30", "3,12,0,2,1,1", "4,0,3.5,0,0,0", "5,6,3.5,0,0,0", "6,12,3.5,0,0,0",
            "7,0,7,0,0,0", "8,6,7,0,0,0", "9,12,7,0,0,0", "@ELEM",
            "1,1,4,0,0,1", "2,2,5,0,0,1", "3,3,6,0,0,1", "4,4,7,0,0,1", "5,5,8,0,0,1", "6,6,9,0,0,1",
            "7,4,5,0,0,2,1", "8,5,6,0,0,2", "9,7,8,0,0,2", "10,8,9,0,0,2", "11,1,5,1,1,3",
            "@SECT", "1,0,256,54600,0,128,1,2100,810", "2,0,134,72100,0,60,1,2100,810", "3,0,30,100,0,0,1,2100,0",
            "@PLOD", "1,4,2.5,0,0", "1,7,1.25,-3,0", "4,5,-1,-2,0.5", "4,9,0.3,0,0",
            "@ELOD", "2,7,-2.1,0,0,1,1", "2,9,-1.7,0,0,1,1", "2,10,-5,1,2,1,0", "4,8,-3.2,0,0,1,1",
            "@CLOD", "3,8,1.5,2,-1.5,3,3,0",
            "@TLOD", "3,10,10,20,5,0.00001,0,0", "4,9,10,15,15,0.00001,0,0",
            "@RIGD", "1,0.05,0.04",
            "@SPRG", "3,500,0,0",
            "@ALFA", "5,13,1.2"};
}

// A simple frame settled in three load cases, two by the same amount (one
// deck for them) and one by another (a deck of its own).
std::vector<std::string> SettledFrame()
{
    return {"@TITL", "沈下", "@CONT", "1,3,1,0", "@UNIT", "0,0,0,0", "@NODE",
            "1,0,0,1,1,1", "2,6,0,1,1,1", "3,0,3.5,0,0,0", "4,6,3.5,0,0,0", "@ELEM",
            "1,1,3,0,0,1", "2,2,4,0,0,1", "3,3,4,0,0,2", "@SECT", "1,0,256,54600,0,128,1,2100,810",
            "2,0,134,72100,0,60,1,2100,810", "@PLOD", "1,3,1,0,0", "2,4,0,-2,0", "3,3,-0.5,0,0",
            "@ELOD", "2,3,-2,0,0,1,1", "3,3,-1,0,0,1,1",
            "@SPEC", "2,1,0,-0.5,0", "2,2,0,-1,0", "2,3,0,-0.5,0"};
}

}  // namespace

TEST(ExternalCases, CasesThatShareTheirStiffnessComeOutOfOneDeckAsEachAlone)
{
    const struct {
        const char* what;
        std::vector<std::string> lines;
        int decksAlone;
        int lastDeckCases;  // together: the cases of the last deck written
    } models[] = {{"inclined roller, four cases of every kind of load", RollerFrame(), 4, 4},
                  {"settlements, two cases alike", SettledFrame(), 3, 1}};
    for (const auto& model : models) {
        SCOPED_TRACE(model.what);
        const Outcome together = Analyse(model.lines, false);
        const Outcome alone = Analyse(model.lines, true);
        EXPECT_EQ(alone.decks, model.decksAlone);
        EXPECT_EQ(together.deckCases, model.lastDeckCases);
        EXPECT_EQ(together.accuracyLines, static_cast<std::size_t>(model.lastDeckCases));
        EXPECT_EQ(alone.deckCases, 1);
        ASSERT_EQ(together.files.size(), alone.files.size());
        for (std::size_t k = 0; k < together.files.size(); ++k) {
            EXPECT_FALSE(together.files[k].second.empty()) << together.files[k].first;
            EXPECT_TRUE(together.files[k].second == alone.files[k].second) << together.files[k].first;
        }
    }
}

// The deck of two load cases: the members loaded in either case have their
// pair of fixed-end sets in the block of each (zeros where the case does not
// load them), the elements name those of the first block, every nodal load
// names its case, and the control card counts the cases.
TEST(ExternalCases, ADeckOfTwoCasesHoldsEachCasesLoadsInItsBlock)
{
    analysis::testing::AnalysisEnvironment env;
    const fs::path model = env.UseModelLines(
        {"@CONT", "1,2,1,1", "@UNIT", "0,0,0,0", "@NODE", "1,0,0,1,1,1", "2,6,0,4,4,1,30", "3,0,3,0,0,0",
         "4,6,3,0,0,0", "@ELEM", "1,1,3,0,0,1", "2,2,4,0,0,1", "3,3,4,0,0,1", "@SECT", "1,0,100,10000,0,0,1,2100,0",
         "@PLOD", "1,3,1,0,0", "2,4,0,-2,0", "2,3,0.5,0,0", "@ELOD", "2,3,-2,0,0,1,1", "1,1,-1,0,0,1,2"});
    const analysis::AnalysisInputResult input = analysis::ReadAnalysisInput(model.string(), false);
    ASSERT_TRUE(input.Usable);
    core::AnalysisModelRec m = input.Model;
    analysis::AnalysisRun run;
    analysis::DeckTables deck;
    analysis::WriteSolverInput(run, m, std::vector<int>{1, 2}, deck);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    EXPECT_EQ(deck.DeckCaseCount(), 2);
    // Elements 1 (case 1) and 3 (case 2) are loaded: two pairs per block.
    ASSERT_EQ(deck.DeckFixedEndCount, 8);
    EXPECT_EQ(deck.FixedEndSetsPerCase(), 4);
    EXPECT_EQ(deck.DeckElements[1].FixedEndSet, 1);
    EXPECT_EQ(deck.DeckElements[2].FixedEndSet, 0);
    EXPECT_EQ(deck.DeckElements[3].FixedEndSet, 3);
    // Element 3 in case 1 (sets 3, 4) and element 1 in case 2 (sets 5, 6)
    // carry nothing; the others do.
    for (int set = 1; set <= 8; ++set) {
        const analysis::DeckFixedEndRec& f = deck.DeckFixedEndForces[set];
        const bool zero = f.NI == 0 && f.QI == 0 && f.MI == 0 && f.NJ == 0 && f.QJ == 0 && f.MJ == 0;
        EXPECT_EQ(zero, set >= 3 && set <= 6) << set;
    }
    std::vector<std::pair<int, int>> loads;  // case, model node
    for (int l = 1; l <= deck.DeckNodalLoadCount; ++l) loads.emplace_back(deck.DeckNodalLoads[l].Case, deck.DeckNodalLoads[l].Node);
    EXPECT_EQ(loads, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {2, 4}}));
    const std::vector<std::string> lines = analysis::SolverInputLines(deck);
    EXPECT_EQ(lines[1].substr(10, 5), "    2");
}

}  // namespace external_cases_test
