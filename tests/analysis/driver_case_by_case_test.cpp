// The load-case-by-load-case path of the static analysis against a fake
// external solver that gives known results: which load cases go to it, the
// merge with the built-in solver's cases, the order of the reaction slots,
// the records of nodes without a reaction in a case, and the state left.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "analysis/driver_external.h"
#include "analysis/external/solver_results.h"
#include "analysis/input/reader.h"
#include "analysis/results/merge.h"
#include "analysis/shared/analysis_run.h"
#include "core/model.h"
#include "driver_test_support.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace korvel;
using analysis::testing::AnalysisEnvironment;
using analysis::testing::FakeWindows;
using analysis::testing::FileValues;

// An external solver that records its calls (the load cases of a deck
// joined by commas) and gives, for load case lc:
// U = 0.01·lc, V = −0.005·position, θ = 0.001 at every node; N(I) = 1.5,
// Q(I) = −0.25, M(I) = 3, N(J) = −1.5, Q(J) = 0.25, M(J) = 4 and M(C) = 99 in
// every element; and at every node restrained or forced in lc the reaction
// (0.5·n, −0.25·n, 0) for node number n. It disturbs the model it is given,
// as the deck writer may, and marks the deck's tables it writes with the load
// case, so that the calls after it tell on which case's deck they work.
class FakeExternalSolver {
public:
    FakeExternalSolver() : m_registration(analysis::RegisterExternalSolver, &m_calls) {}

    // The run in two halves ("start", "finish"), as the program's own solver
    // offers it, so that the driver starts the first external case early.
    void SplitRun()
    {
        m_calls.StartExternalSolver = [this](analysis::AnalysisRun& run, const std::string&) {
            log.push_back("start");
            Fail(run, "start");
            return run.AnalysisErrorText.empty() ? 1 : 0;
        };
        m_calls.FinishExternalSolver = [this](analysis::AnalysisRun& run, int solverRun,
                                              const analysis::DeckTables& deck) {
            log.push_back("finish " + N(solverRun));
            decks.push_back("finish on the deck of " + N(deck.DeckNodeCount));
            Fail(run, "finish");
        };
    }

    std::vector<std::string> log;
    // The run, the finish and the read, each with the load case of the deck it was given.
    std::vector<std::string> decks;
    std::vector<double> ft031AtRewrite;
    // The call ("write", "run", "start", "finish", "read", "rewrite") that fails, by setting the
    // error text or, with throwing, by raising KorvelError; and a node number
    // that is not in the model, given to the reaction of a node that is only
    // forced (0: none).
    std::string failAt;
    bool throwing = false;
    int strayReactionNode = 0;

private:
    static std::string N(double v) { return numtext::ShortForm(v); }
    static std::string N(const std::vector<int>& cases)
    {
        std::string text;
        for (const int lc : cases) text += (text.empty() ? "" : ",") + N(lc);
        return text;
    }

    void Fail(analysis::AnalysisRun& run, const std::string& call)
    {
        if (call != failAt) return;
        if (throwing) throw KorvelError("結果ファイルが壊れています");
        run.AnalysisErrorText = "エラー発生（IN " + call + "）";
        run.AnalysisErrorDetail = "外部ソルバーの失敗";
    }

    analysis::ExternalSolverCalls m_calls{
        [this](analysis::AnalysisRun& run, core::AnalysisModelRec& model, const std::vector<int>& cases,
               analysis::DeckTables& deck) {
            const bool builtInDone = fs::exists(fs::path(core::AnalysisWorkFolder) / "FT021");
            log.push_back("write " + N(cases) + (builtInDone ? "" : " before the built-in run"));
            model.Nodes[1].CodeU = 0;
            deck = analysis::DeckTables{};
            deck.DeckNodeCount = cases.front();
            deck.DeckCases = cases;
            Fail(run, "write");
        },
        [this](analysis::AnalysisRun& run, const std::string& folder, const analysis::DeckTables& deck) {
            log.push_back(folder.ends_with("/") ? "run" : "run without /");
            decks.push_back("run on the deck of " + N(deck.DeckNodeCount));
            Fail(run, "run");
        },
        [this](analysis::AnalysisRun& run, core::AnalysisModelRec& model, const analysis::DeckTables& deck,
               analysis::SolverResultTables&, analysis::CaseStore& store, int nodes, int, int supports, int elements,
               const std::vector<int>& cases) {
            log.push_back("read " + N(cases) + " supports " + N(supports));
            decks.push_back("read " + N(cases) + " on the deck of " + N(deck.DeckNodeCount));
            for (const int lc : cases) {
                for (int j = 1; j <= nodes; ++j) store.CaseDisplacements(lc, j) = {j, 0.01 * lc, -0.005 * j, 0.001};
                for (int e = 1; e <= elements; ++e) store.CaseForces(lc, e) = {e, 1.5, -0.25, 3, -1.5, 0.25, 4, 99};
                for (int p = 1; p <= model.NodeCount; ++p) {
                    const core::NodeRec& n = model.Nodes[p];
                    if (n.CodeU == 0 && n.CodeV == 0 && n.CodeR == 0 && !analysis::IsForcedDispNode(n.Node, model, lc))
                        continue;
                    // The stray node takes the place of a node that is only forced.
                    const bool onlyForced = n.CodeU == 0 && n.CodeV == 0 && n.CodeR == 0;
                    const int node = onlyForced && strayReactionNode != 0 ? strayReactionNode : n.Node;
                    store.CaseReactions(lc, store.AddReactionSlot(node)) = {node, 0.5 * node, -0.25 * node, 0};
                }
            }
            Fail(run, "read");
        },
        [this](analysis::AnalysisRun& run, const core::AnalysisModelRec&) {
            log.push_back("rewrite");
            ft031AtRewrite = FileValues(fs::path(core::AnalysisWorkFolder) / "FT031");
            Fail(run, "rewrite");
        },
        {},  // the run in one piece unless SplitRun
        {},
    };
    core::ScopedRegistration<const analysis::ExternalSolverCalls> m_registration;
};

// The simply supported beam of the listings (pin at node 1, roller at node
// 3) over three load cases: 2 t down at node 2 in case 1, node 2 settled by
// 0.5 cm in case 2 (it has no restraint code), 1 t pushing left at node 3 in
// case 3.
std::vector<std::string> BeamWithSettlement(const std::string& node3 = "3,4,0,0,1,0", const std::string& control = "1,3,1,0",
                                            bool settlement = true)
{
    std::vector<std::string> lines{"@TITL", "沈下", "@CONT", control, "@UNIT", "0,0,0,0", "@NODE", "1,0,0,1,1,0",
                                   "2,1,0,0,0,0", node3, "@ELEM", "1,1,2,0,0,1,0", "2,2,3,0,0,1,0", "@SECT",
                                   "1,0,100,10000,0,0,1,2100,0", "@PLOD", "1,2,0,-2,0", "3,3,-1,0,0"};
    if (settlement) {
        lines.push_back("@SPEC");
        lines.push_back("2,2,0,-0.5,0");
    }
    return lines;
}

class CaseByCase : public ::testing::Test {
public:
    analysis::AnalysisRun run;

protected:
    void SetUp() override { ui.Queue(ui::Answer::Ok, 10); }
    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort ui;
    FakeExternalSolver external;
};

void ExpectValues(const std::vector<double>& actual, std::size_t from, const std::vector<double>& expected,
                  const char* what, double relative = 1e-9)
{
    ASSERT_GE(actual.size(), from + expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[from + i], expected[i], 1e-12 + relative * std::fabs(expected[i])) << what << " value " << i;
    }
}

TEST_F(CaseByCase, ForcedCaseGoesToTheExternalSolverAndTheOthersComeFromTheBuiltInRun)
{
    env.UseModelLines(BeamWithSettlement());

    ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1) << (ui.messages.empty() ? "" : ui.messages.back().text);

    EXPECT_EQ(external.log, (std::vector<std::string>{"write 2", "run", "read 2 supports 3", "rewrite"}));
    EXPECT_EQ(run.Model().Nodes[1].CodeU, 1);  // the deck writer changed a copy of its own

    const std::vector<double> d = FileValues(env.ResultFolder() / "FT021");
    ASSERT_EQ(d.size(), 27u);
    const double EA = 210000.0;
    ExpectValues(d, 0, {0, 0, -42.0 / 50400, 0, -18.0 / 25200, -24.0 / 50400, 0, 0, 30.0 / 50400}, "case 1");
    ExpectValues(d, 9, {0.02, -0.005, 0.001, 0.02, -0.010, 0.001, 0.02, -0.015, 0.001}, "case 2 (external)");
    ExpectValues(d, 18, {0, 0, 0, -1 / EA, 0, 0, -4 / EA, 0, 0}, "case 3");

    // Node 2 gives a reaction only in case 2; its slot sits between nodes 1
    // and 3 and names it in every case.
    EXPECT_EQ(textfile::ReadLines(env.ResultFolder() / "FT022A"),
              (std::vector<std::string>{" 3 ", " 3 ", " 1 ", " 2 ", " 3 "}));
    const std::vector<double> r = FileValues(env.ResultFolder() / "FT022");
    ASSERT_EQ(r.size(), 36u);
    ExpectValues(r, 0, {1, 0, 1.5, 0, 2, 0, 0, 0, 3, 0, 0.5, 0}, "reactions, case 1");
    ExpectValues(r, 12, {1, 0.5, -0.25, 0, 2, 1, -0.5, 0, 3, 1.5, -0.75, 0}, "reactions, case 2");
    ExpectValues(r, 24, {1, 1, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, "reactions, case 3");

    // Member forces: the external case with its centre moment rebuilt from
    // the end moments, −(M(I) − M(J))/2 = 0.5, before the rewrite saw them.
    const std::vector<double> f = FileValues(env.ResultFolder() / "FT031");
    ASSERT_EQ(f.size(), 42u);
    ExpectValues(f, 0, {0, 1.5, 0, 0, -1.5, 1.5, 0.75}, "element 1, case 1");
    ExpectValues(f, 14, {1.5, -0.25, 3, -1.5, 0.25, 4, 0.5}, "element 1, case 2");
    ExpectValues(f, 28, {1, 0, 0, -1, 0, 0, 0}, "element 1, case 3");
    EXPECT_EQ(external.ft031AtRewrite.size(), 42u);
    ExpectValues(external.ft031AtRewrite, 14, {1.5, -0.25, 3, -1.5, 0.25, 4, 0.5}, "FT031 when rewritten");

    // The listing lists the settled node with every component in every case.
    const std::vector<std::string> listing = textfile::ReadLines(env.Listing());
    for (const char* line : {"     2      1       0.000       0.000       0.000",
                             "            2       1.000      -0.500       0.000",
                             "    Σ      2       3.000      -1.500       0.000"}) {
        EXPECT_NE(std::find(listing.begin(), listing.end(), line), listing.end()) << line;
    }
    EXPECT_EQ(windows.viewer.shown, 1);
}

// With every case external, no built-in solution is made (it would be
// thrown away): none is there before any case is written, nor after. The
// cases share their supports, and so one deck and one run.
TEST_F(CaseByCase, InclinedRollersInPlaySendEveryCaseToTheExternalSolver)
{
    env.UseModelLines(BeamWithSettlement("3,4,0,4,4,1", "1,3,1,1", false));
    ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1) << (ui.messages.empty() ? "" : ui.messages.back().text);
    EXPECT_EQ(external.log, (std::vector<std::string>{"write 1,2,3 before the built-in run", "run",
                                                      "read 1,2,3 supports 2", "rewrite"}));
    for (const char* scratch : {"FT008", "FT009"}) EXPECT_FALSE(fs::exists(env.An() / scratch)) << scratch;
    EXPECT_EQ(textfile::ReadLines(env.ResultFolder() / "FT022A"),
              (std::vector<std::string>{" 3 ", " 2 ", " 1 ", " 3 "}));
}

TEST_F(CaseByCase, ABeamHeldOnlyByItsInclinedRollerIsSolvedCaseByCase)
{
    // Free at node 3 but for the roller at 30°: a built-in run before the
    // external cases would refuse it as if rounding had buried its stiffness.
    env.UseModelLines(BeamWithSettlement("3,4,0,4,4,0,30", "1,3,1,1", false));
    ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1) << (ui.messages.empty() ? "" : ui.messages.back().text);
    for (const ui::Message& message : ui.messages) {
        EXPECT_EQ(message.text.find("精度"), std::string::npos) << message.text;
        EXPECT_EQ(message.text.find("不安定"), std::string::npos) << message.text;
    }
    EXPECT_EQ(external.log, (std::vector<std::string>{"write 1,2,3 before the built-in run", "run",
                                                      "read 1,2,3 supports 2", "rewrite"}));
    EXPECT_EQ(run.Model().Nodes[3].CodeU, 4);
    EXPECT_EQ(run.Model().Nodes[3].CodeV, 4);
}

// A node coded as an inclined roller while the control data have the
// rollers switched off would be solved with its support left out: the model
// is refused before any solver runs.
TEST_F(CaseByCase, InclinedRollersSwitchedOffAreRefusedBeforeAnySolver)
{
    for (const char* control : {"1,3,1,0", "1,3,1,2", "1,3,1"}) {
        SCOPED_TRACE(control);
        ui.messages.clear();
        env.UseModelLines(BeamWithSettlement("3,4,0,4,4,1", control, false));
        EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);
        EXPECT_TRUE(external.log.empty());
        EXPECT_EQ(windows.viewer.shown, 0);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.rfind(analysis::RefusedModelText, 0), 0u);
        EXPECT_NE(ui.messages[0].text.find("節点番号＝3（第 4 項目）　　行番号＝10　　3,4,0,4,4,1"), std::string::npos)
            << ui.messages[0].text;
        EXPECT_FALSE(std::filesystem::exists(env.ResultFolder() / "FT021"));
    }
}

// With the rollers in play, a node coded 4 in U or V alone, or beside a
// rotational spring, is no roller: it would be solved as free where it is
// coded 4. It is refused, naming the first field that keeps it from being one.
TEST_F(CaseByCase, NodesCodedFourThatAreNoRollerAreRefusedBeforeAnySolver)
{
    const struct {
        const char* node;
        const char* where;
    } cases[] = {{"3,4,0,4,0,0", "（第 5 項目）"}, {"3,4,0,0,4,0", "（第 4 項目）"}, {"3,4,0,4,1,0", "（第 5 項目）"},
                 {"3,4,0,4,4,2", "（第 6 項目）"}, {"3,4,0,1,1,4", "（第 4 項目）"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        ui.messages.clear();
        external.log.clear();
        env.UseModelLines(BeamWithSettlement(c.node, "1,3,1,1", false));
        EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);
        EXPECT_TRUE(external.log.empty());
        EXPECT_EQ(windows.viewer.shown, 0);
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string& text = ui.messages[0].text;
        EXPECT_EQ(text.rfind(analysis::RefusedModelText, 0), 0u);
        EXPECT_NE(text.find("傾斜ローラ支持（４）はＵとＶの両方に指定し、θは０か１としてください　　節点番号＝3" +
                            std::string(c.where) + "　　行番号＝10　　" + c.node),
                  std::string::npos)
            << text;
        EXPECT_FALSE(std::filesystem::exists(env.ResultFolder() / "FT021"));
    }
}

TEST_F(CaseByCase, FailedBuiltInRunSendsNothingToTheExternalSolver)
{
    // Free horizontally everywhere: unstable under the horizontal load.
    std::vector<std::string> lines = BeamWithSettlement("3,4,0,4,4,1", "1,3,1,1", false);
    lines[7] = "1,0,0,0,1,0";
    env.UseModelLines(lines);
    EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);
    EXPECT_TRUE(external.log.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages.back().text.find("不安定構造"), std::string::npos) << ui.messages.back().text;
    EXPECT_EQ(windows.viewer.shown, 0);
}

// The external solver started on its first case before the built-in run and
// waited for in that case's turn: the same results, the model of the
// built-in run untouched by what the deck writer did to its own copy.
TEST_F(CaseByCase, FirstExternalCaseStartsBeforeTheBuiltInRunAndIsWaitedForInItsTurn)
{
    external.SplitRun();
    env.UseModelLines(BeamWithSettlement());

    ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1) << (ui.messages.empty() ? "" : ui.messages.back().text);

    EXPECT_EQ(external.log, (std::vector<std::string>{"write 2 before the built-in run", "start", "finish 1",
                                                      "read 2 supports 3", "rewrite"}));
    EXPECT_EQ(run.Model().Nodes[1].CodeU, 1);
    const std::vector<double> d = FileValues(env.ResultFolder() / "FT021");
    ASSERT_EQ(d.size(), 27u);
    ExpectValues(d, 0, {0, 0, -42.0 / 50400, 0, -18.0 / 25200, -24.0 / 50400, 0, 0, 30.0 / 50400}, "case 1");
    ExpectValues(d, 9, {0.02, -0.005, 0.001, 0.02, -0.010, 0.001, 0.02, -0.015, 0.001}, "case 2 (external)");
    const std::vector<double> f = FileValues(env.ResultFolder() / "FT031");
    ASSERT_EQ(f.size(), 42u);
    ExpectValues(f, 14, {1.5, -0.25, 3, -1.5, 0.25, 4, 0.5}, "element 1, case 2");
}

// Load cases with the same forced displacements (the same supports, one
// stiffness) share a deck and a run, written and read at the turn of the
// first of them; a case whose settlement differs has its own.
std::vector<std::string> BeamSettledInThreeCases()
{
    std::vector<std::string> lines = BeamWithSettlement("3,4,0,0,1,0", "1,3,1,0", false);
    lines.insert(lines.end(), {"@SPEC", "2,1,0,-0.5,0", "2,2,0,-1,0", "2,3,0,-0.5,0"});
    return lines;
}

TEST_F(CaseByCase, CasesWithTheSameForcedDisplacementsShareOneDeck)
{
    env.UseModelLines(BeamSettledInThreeCases());
    ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1) << (ui.messages.empty() ? "" : ui.messages.back().text);
    // Every case is settled: no built-in run comes before any of the decks.
    EXPECT_EQ(external.log, (std::vector<std::string>{"write 1,3 before the built-in run", "run", "read 1,3 supports 3",
                                                      "write 2 before the built-in run", "run", "read 2 supports 3",
                                                      "rewrite"}));
    const std::vector<double> d = FileValues(env.ResultFolder() / "FT021");
    ASSERT_EQ(d.size(), 27u);
    for (int lc = 1; lc <= 3; ++lc) {
        ExpectValues(d, static_cast<std::size_t>(9 * (lc - 1)), {0.01 * lc, -0.005, 0.001}, "node 1");
    }
}

TEST_F(CaseByCase, OnlyTheFirstGroupOfExternalCasesStartsEarly)
{
    external.SplitRun();
    env.UseModelLines(BeamSettledInThreeCases());
    ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1) << (ui.messages.empty() ? "" : ui.messages.back().text);
    EXPECT_EQ(external.log, (std::vector<std::string>{"write 1,3 before the built-in run", "start", "finish 1",
                                                      "read 1,3 supports 3", "write 2 before the built-in run", "run",
                                                      "read 2 supports 3", "rewrite"}));
}

// The deck written early is kept for its group's turn; every later group is
// run and read on its own deck.
TEST_F(CaseByCase, EachGroupOfExternalCasesIsRunAndReadOnTheDeckWrittenForIt)
{
    external.SplitRun();
    env.UseModelLines(BeamSettledInThreeCases());
    ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1) << (ui.messages.empty() ? "" : ui.messages.back().text);
    EXPECT_EQ(external.decks, (std::vector<std::string>{"finish on the deck of 1", "read 1,3 on the deck of 1",
                                                        "run on the deck of 2", "read 2 on the deck of 2"}));
}

// A failed built-in run reads nothing of the early run, but waits for its
// end; the failure shown is the built-in run's, whatever the early run did.
TEST_F(CaseByCase, FailedBuiltInRunWaitsForTheEarlyRunAndShowsItsOwnFailure)
{
    external.SplitRun();
    std::vector<std::string> lines = BeamWithSettlement("3,4,0,4,4,1", "1,3,1,1", false);
    lines[7] = "1,0,0,0,1,0";  // free horizontally everywhere: unstable
    for (const char* failAt : {"", "write", "start", "finish"}) {
        SCOPED_TRACE(failAt);
        external.log.clear();
        external.failAt = failAt;
        ui.messages.clear();
        env.UseModelLines(lines);
        EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);
        const std::vector<std::string> expected =
            std::string(failAt) == "write" ? std::vector<std::string>{"write 1,2,3 before the built-in run"}
            : std::string(failAt) == "start"
                ? std::vector<std::string>{"write 1,2,3 before the built-in run", "start"}
                : std::vector<std::string>{"write 1,2,3 before the built-in run", "start", "finish 1"};
        EXPECT_EQ(external.log, expected);
        // The built-in run's refusal, alone.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages.back().text.find("不安定構造"), std::string::npos) << ui.messages.back().text;
        EXPECT_EQ(run.AnalysisErrorText, "エラー発生（IN DSOLVE_2A）");
        for (const auto& m : ui.messages) EXPECT_EQ(m.text.find("外部ソルバー"), std::string::npos) << m.text;
        EXPECT_EQ(run.Model().Nodes[1].CodeU, 0);  // the model as read
    }
    EXPECT_EQ(windows.viewer.shown, 0);
}

// A failure of the early deck writer or start is shown in the turn of its
// case, as if the calls had been made then.
TEST_F(CaseByCase, FailureOfAnEarlyCallFailsTheAnalysisInItsTurn)
{
    external.SplitRun();
    const struct {
        const char* failAt;
        bool throwing;
        const char* text;
    } cases[] = {
        {"write", false, "外部ソルバーの失敗"},
        {"write", true, "結果ファイルが壊れています"},
        {"start", false, "外部ソルバーの失敗"},
        {"finish", false, "外部ソルバーの失敗"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.failAt) + (c.throwing ? " throwing" : ""));
        external.failAt = c.failAt;
        external.throwing = c.throwing;
        ui.messages.clear();
        env.UseModelLines(BeamWithSettlement());
        EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages.back().title, "解析失敗");
        EXPECT_EQ(ui.messages.back().text, c.text);
        if (!c.throwing) EXPECT_EQ(run.AnalysisErrorText, std::string("エラー発生（IN ") + c.failAt + "）");
        for (const char* name : analysis::AnalysisResultFiles) EXPECT_FALSE(fs::exists(env.ResultFolder() / name)) << name;
        EXPECT_EQ(run.Model().Nodes[1].CodeU, 1);
    }
}

TEST_F(CaseByCase, FailureOfAnyExternalCallOrOfTheListingFailsTheAnalysis)
{
    const struct {
        const char* failAt;
        bool throwing;
        int strayNode;
        const char* text;
    } cases[] = {
        {"write", false, 0, "外部ソルバーの失敗"},
        {"run", false, 0, "外部ソルバーの失敗"},
        {"read", false, 0, "外部ソルバーの失敗"},
        {"rewrite", false, 0, "外部ソルバーの失敗"},
        {"read", true, 0, "結果ファイルが壊れています"},
        {"", false, 77, "反力の節点番号 77 がモデルにありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.failAt) + (c.throwing ? " throwing" : "") + " " + numtext::ShortForm(c.strayNode));
        external.failAt = "";
        external.strayReactionNode = 0;
        env.UseModelLines(BeamWithSettlement());
        ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
        ui.messages.clear();

        external.failAt = c.failAt;
        external.throwing = c.throwing;
        external.strayReactionNode = c.strayNode;
        EXPECT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);

        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().title, "解析失敗");
        EXPECT_EQ(ui.messages.back().text, c.text);
        if (!c.throwing)
            EXPECT_EQ(run.AnalysisErrorText,
                      std::string("エラー発生（IN ") + (*c.failAt != '\0' ? c.failAt : "DSYSOUT1") + "）");
        for (const char* name : analysis::AnalysisResultFiles) {
            EXPECT_FALSE(fs::exists(env.An() / name)) << name;
            EXPECT_FALSE(fs::exists(env.ResultFolder() / name)) << name;
        }
        EXPECT_FALSE(fs::exists(env.Listing()));
        EXPECT_EQ(run.Model().Nodes[1].CodeU, 1);
    }
    EXPECT_EQ(windows.viewer.shown, 6);
}

TEST(DriverRefusal, PlaneGridWithForcedDisplacementsOrInclinedRollerCodesIsRefused)
{
    AnalysisEnvironment env;
    const struct {
        const char* name;
        std::vector<std::string> extra;
        std::string node2;
        std::size_t problems;
    } cases[] = {
        {"clean grid", {}, "2,3,0,0,0,0", 0},
        {"forced displacement", {"@SPEC", "2,1,0.5,0,0"}, "2,3,0,0,0,0", 1},
        {"roller code", {}, "2,3,0,4,4,0", 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines{"@CONT", "3,1,0,1",      "@UNIT", "0,0,0,0",       "@NODE", "1,0,0,1,1,1",
                                       c.node2, "@ELEM", "1,1,2,0,0,1,0", "@SECT", "1,0,100,10000,0,0,1,2100,0"};
        lines.insert(lines.end(), c.extra.begin(), c.extra.end());
        const fs::path model = env.UseModelLines(lines);
        const auto input = analysis::ReadAnalysisInput(model.string(), false);
        EXPECT_EQ(analysis::RefusalProblems(input).size(), c.problems) << c.name;
    }
}

}  // namespace

namespace {

// The same beam through the program's own external solver (anaKorvel built
// beside the tests). Case 2 settles node 2 by δ = 0.5 cm: the support there
// must pull with P = 3 EI L δ / (a² b²) = 3·2100·4·0.005/9 = 14 t, the end
// supports push with P b / L = 10.5 t and P a / L = 3.5 t, and the beam turns
// by θ1 = −P b (L² − b²)/(6 EI L) = −294/50400 and θ3 = P a (L² − a²)/(6 EI L)
// = 210/50400. The other cases come from the built-in run.
class CaseByCaseProgramSolver : public ::testing::Test {
public:
    analysis::AnalysisRun run;

protected:
    void SetUp() override
    {
        ui.Queue(ui::Answer::Ok, 5);
        m_savedProgram = core::ProgramFolder;
        core::ProgramFolder = KORVEL_PROGRAM_DIR;
    }
    void TearDown() override { core::ProgramFolder = m_savedProgram; }
    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort ui;

private:
    std::string m_savedProgram;
};

TEST_F(CaseByCaseProgramSolver, SettledSupportThroughTheExternalSolverProgram)
{
    env.UseModelLines(BeamWithSettlement());

    const std::int16_t result = analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead);
    ASSERT_EQ(result, -1) << (ui.messages.empty() ? "" : ui.messages.back().text);

    const std::vector<double> d = FileValues(env.ResultFolder() / "FT021");
    ASSERT_EQ(d.size(), 27u);
    ExpectValues(d, 0, {0, 0, -42.0 / 50400, 0, -18.0 / 25200, -24.0 / 50400, 0, 0, 30.0 / 50400}, "case 1");
    // The program holds a settlement by a stiff boundary element, to a few
    // parts in a hundred thousand.
    constexpr double kSettled = 1e-4;
    ExpectValues(d, 9, {0, 0, -294.0 / 50400, 0, -0.005, -168.0 / 50400, 0, 0, 210.0 / 50400}, "case 2", kSettled);
    const std::vector<double> r = FileValues(env.ResultFolder() / "FT022");
    ASSERT_EQ(r.size(), 36u);
    ExpectValues(r, 12, {1, 0, 10.5, 0, 2, 0, -14, 0, 3, 0, 3.5, 0}, "reactions, case 2", kSettled);
    const std::vector<double> f = FileValues(env.ResultFolder() / "FT031");
    ASSERT_EQ(f.size(), 42u);
    ExpectValues(f, 14, {0, 10.5, 0, 0, -10.5, 10.5, 5.25}, "element 1, case 2", kSettled);
    ExpectValues(f, 21, {0, -3.5, -10.5, 0, 3.5, 0, 5.25}, "element 2, case 2", kSettled);
    EXPECT_EQ(windows.viewer.shown, 1);
}

// The program's own solver started early on a model whose built-in run
// fails: the analysis fails with the built-in run's message and leaves no
// solver process behind.
TEST_F(CaseByCaseProgramSolver, FailedBuiltInRunLeavesNoSolverRunning)
{
    std::vector<std::string> lines = BeamWithSettlement();
    lines[7] = "1,0,0,0,1,0";  // free horizontally everywhere: unstable under the push of case 3
    env.UseModelLines(lines);

    const std::int16_t result = analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages.back().text.find("不安定構造"), std::string::npos) << ui.messages.back().text;
    for (const auto& m : ui.messages) EXPECT_EQ(m.text.find("外部ソルバー"), std::string::npos) << m.text;
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
