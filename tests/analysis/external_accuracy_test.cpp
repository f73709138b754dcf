// The external solver's cases against exact solves in quadruple precision:
// the solver program gets the model's exact values beside its deck, measures
// its own error and refines, and the analysis judges that error (never the
// built-in run's). A model whose structure stands only thanks to its inclined
// rollers is solved (the built-in run, which holds no inclined roller, is not
// asked to); models whose pivots a rounding test used to call zero are solved
// to the accuracy they state; a deck's digits cost nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "analysis/driver.h"
#include "analysis/driver_external.h"
#include "analysis/external/solver_input.h"
#include "analysis/external/solver_results.h"
#include "analysis/external/solver_run.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "core/interfaces.h"
#include "core/paths.h"
#include "driver_test_support.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "solver/deck_reader.h"
#include "solver/plane_solution.h"
#include "solver_test_support.h"
#include "support/exact_model.h"

namespace korvel::analysis {
namespace {

namespace fs = std::filesystem;
using testing::AnalysisEnvironment;
using testsupport::ExactModel;
using testing::FakeWindows;
using testing::FileValues;
using testsupport::Quad;

// Analyses a frame with the program's own external solver.
class ExternalAccuracy : public ::testing::Test {
public:
    analysis::AnalysisRun run;

protected:
    void SetUp() override
    {
        ui.Queue(ui::Answer::Ok, 10);
        m_savedProgram = core::ProgramFolder;
        core::ProgramFolder = KORVEL_PROGRAM_DIR;
    }
    void TearDown() override { core::ProgramFolder = m_savedProgram; }

    // The analysis of the frame: -1 or 0, as RunStaticAnalysis gives it.
    int Analyse(const ExactModel& frame)
    {
        env.UseModelLines(frame.Lines());
        return analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead);
    }
    // The displacements of load case lc in the result folder.
    std::vector<double> Displacements(const ExactModel& frame, int lc) const
    {
        const std::vector<double> all = FileValues(env.ResultFolder() / "FT021");
        const std::size_t per = 3 * frame.nodes.size();
        return {all.begin() + static_cast<std::ptrdiff_t>(per * (lc - 1)),
                all.begin() + static_cast<std::ptrdiff_t>(per * lc)};
    }
    std::string Messages() const
    {
        std::string text;
        for (const ui::Message& m : ui.messages) text += m.title + ": " + m.text + "\n";
        return text;
    }

    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort ui;

private:
    std::string m_savedProgram;
};

ExactModel::Section Steel(const std::string& A = "100", const std::string& I = "10000")
{
    return {A, I, "2100"};
}

// A frame whose member k (from 1) joins the nodes ends[k − 1] and has section k.
ExactModel OwnSectionFrame(std::vector<ExactModel::Node> nodes, const std::vector<std::pair<int, int>>& ends,
                           std::vector<ExactModel::Section> sections, std::vector<ExactModel::Load> loads,
                           std::vector<ExactModel::Forced> forced = {})
{
    ExactModel f;
    f.nodes = std::move(nodes);
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const int m = static_cast<int>(k) + 1;
        f.members.push_back({m, ends[k].first, ends[k].second, 0, 0, m});
    }
    f.sections = std::move(sections);
    f.loads = std::move(loads);
    f.forced = std::move(forced);
    return f;
}

// The same frame with its roller at node `node` written as the support it is
// at 0° or 180° (free in X, held in Y, its turn as the roller's), which the
// built-in solver takes.
ExactModel RollerAsASupport(ExactModel f, int node)
{
    ExactModel::Node& n = f.nodes[static_cast<std::size_t>(f.Index(node))];
    n.u = 0;
    n.v = 1;
    n.angle = "0";
    return f;
}

// The same frame with no forced displacement: its load case goes to the
// built-in solver.
ExactModel WithoutForcedDisplacements(ExactModel f)
{
    f.forced.clear();
    return f;
}

// A frame on a pin whose only other support is an inclined roller: without
// the roller (which the built-in solver does not hold) it turns about the pin.
ExactModel PinAndInclinedRoller(const std::string& angle)
{
    ExactModel f;
    f.nodes = {{1, "0", "0", 1, 1, 0}, {2, "0", "3", 0, 0, 0}, {3, "5", "3", 4, 4, 0, angle}};
    f.members = {{1, 1, 2, 0, 0, 1}, {2, 2, 3, 0, 0, 1}};
    f.sections = {Steel()};
    f.loads = {{1, 2, "1", "0", "0"}, {1, 3, "0", "-2", "0.5"}};
    return f;
}

// A single member pinned at I and held at J by an inclined roller, loaded
// across at a node between.
ExactModel MemberHeldByAnInclinedRoller()
{
    ExactModel f;
    f.nodes = {{1, "0", "0", 1, 1, 0}, {2, "2.5", "1", 0, 0, 0}, {3, "5", "2", 4, 4, 0, "30"}};
    f.members = {{1, 1, 2, 0, 0, 1}, {2, 2, 3, 0, 0, 1}};
    f.sections = {Steel("50", "2000")};
    f.loads = {{1, 2, "0.3", "-1", "0"}};
    return f;
}

// A portal far from the origin (kilometre coordinates) standing on a fixed
// base and an inclined roller, its beam stiff against its columns.
ExactModel KilometreFrameOnAnInclinedRoller()
{
    ExactModel f;
    f.nodes = {{1, "35123.456", "2150.789", 1, 1, 1},
               {2, "35123.456", "2154.289", 0, 0, 0},
               {3, "35129.556", "2154.289", 0, 0, 0},
               {4, "35129.556", "2150.789", 4, 4, 0, "17"}};
    f.members = {{1, 1, 2, 0, 0, 1}, {2, 2, 3, 0, 0, 2}, {3, 3, 4, 0, 0, 1}};
    f.sections = {Steel("256", "54600"), Steel("134", "72100000")};
    f.loads = {{1, 2, "2", "-5", "0"}, {1, 3, "0", "-5", "1.5"}};
    return f;
}

// A frame of sections, loads and an angle whose digits the deck's ten
// columns do not hold, settled at its base in load case 1 (which sends that
// case to the external solver) and loaded in both cases.
ExactModel FrameOfManyDigits()
{
    ExactModel f;
    f.cases = 2;
    f.nodes = {{1, "0", "0", 1, 1, 1},
               {2, "0", "3.7123456789", 0, 0, 0},
               {3, "6.2987654321", "3.7123456789", 0, 0, 0},
               {4, "6.2987654321", "0", 1, 1, 1}};
    f.members = {{1, 1, 2, 0, 0, 1}, {2, 2, 3, 0, 0, 2}, {3, 3, 4, 0, 0, 1}};
    f.sections = {{"123.456789", "12345.678901", "2057.1234567"}, {"87.6543219", "23456.789012", "2057.1234567"}};
    f.loads = {{1, 2, "1.23456789", "-2.34567891", "0"},
               {1, 3, "0", "-3.45678912", "0.98765432"},
               {2, 2, "-0.7654321", "0", "0"}};
    f.forced = {{1, 4, "0", "-0.123456789", "0"}};
    return f;
}

// A slender chain of `pieces` members (A 10 cm², I `I` cm⁴, 25 cm long,
// rising 10 cm each) from a fixed end to an inclined roller, loaded at two
// of its nodes: stable, but its bending pivots lie far below the rounding of
// its axial terms.
ExactModel SlenderChain(int pieces, const std::string& I)
{
    ExactModel f;
    for (int k = 0; k <= pieces; ++k) {
        const std::string x = std::to_string(0.25 * k), y = std::to_string(0.1 * k + 0.01 * (k % 3));
        if (k == 0) {
            f.nodes.push_back({k + 1, x, y, 1, 1, 1});
        } else if (k == pieces) {
            f.nodes.push_back({k + 1, x, y, 4, 4, 0, "5"});
        } else {
            f.nodes.push_back({k + 1, x, y, 0, 0, 0});
        }
        if (k > 0) f.members.push_back({k, k, k + 1, 0, 0, 1});
    }
    f.sections = {{"10", I, "2100"}};
    f.loads = {{1, 20, "0", "-0.1", "0"}, {1, 30, "0.05", "0", "0"}};
    return f;
}

// A frame of three storeys of 3.5 m and one bay, fixed at node 1 and on an
// inclined roller at node 2 (its turn held where `rollerTurn` is 1), its nodes
// at `x`, every member of its own section.
ExactModel ThreeStoreyFrame(const std::array<const char*, 8>& x, const char* angle, int rollerTurn,
                            std::vector<ExactModel::Section> sections, std::vector<ExactModel::Load> loads)
{
    ExactModel f;
    f.nodes = {{1, x[0], "0", 1, 1, 1},   {2, x[1], "0", 4, 4, rollerTurn, angle}, {3, x[2], "3.5", 0, 0, 0},
               {4, x[3], "3.5", 0, 0, 0}, {5, x[4], "7", 0, 0, 0},                {6, x[5], "7", 0, 0, 0},
               {7, x[6], "10.5", 0, 0, 0}, {8, x[7], "10.5", 0, 0, 0}};
    f.members = {{1, 1, 3, 0, 0, 1}, {2, 2, 4, 0, 0, 2}, {3, 3, 4, 0, 0, 3}, {4, 3, 5, 0, 0, 4}, {5, 4, 6, 0, 0, 5},
                 {6, 5, 6, 0, 0, 6}, {7, 5, 7, 0, 0, 7}, {8, 6, 8, 0, 0, 8}, {9, 7, 8, 0, 0, 9}};
    f.sections = std::move(sections);
    f.loads = std::move(loads);
    return f;
}

// The bracket of a two-storey frame tied to it by a strut of second moment
// `I` cm⁴ (the only thing that turns the bracket), the frame on a spring
// support, its base node settled by nothing in load case 1 (which sends the
// case to the external solver).
ExactModel BracketOnAStrut(const std::string& I)
{
    ExactModel f;
    f.nodes = {{1, "0", "0", 1, 1, 1},       {2, "6", "0", 2, 2, 2},        {3, "0", "3.5", 0, 0, 0},
               {4, "6", "3.5", 0, 0, 0},     {5, "0", "7", 0, 0, 0},        {6, "6", "7", 0, 0, 0},
               {200, "-3", "0", 1, 1, 0},    {201, "-3", "3.5", 0, 0, 0},   {202, "-5", "3.5", 0, 0, 0}};
    f.members = {{1, 1, 3, 0, 0, 1},     {2, 2, 4, 0, 0, 1},     {3, 3, 4, 0, 0, 2},
                 {4, 3, 5, 0, 0, 1},     {5, 4, 6, 0, 0, 1},     {6, 5, 6, 0, 0, 2},
                 {7, 200, 201, 0, 0, 3}, {8, 201, 202, 0, 0, 3}, {9, 200, 3, 0, 1, 4}};
    f.sections = {Steel("256", "54600"), Steel("134", "72100"), Steel("1000", "1000000"), Steel("100", I)};
    f.loads = {{1, 3, "-0.49", "-12", "0"}, {1, 3, "0", "-12.6", "0"}, {1, 6, "-0.48", "-12", "0"},
               {1, 5, "0", "-12.6", "0"}};
    f.springs = {{2, "500", "2000", "5000000"}};
    f.forced = {{1, 1, "0", "0", "0"}};
    return f;
}

// A portal (columns A 200 cm² I 50,000 cm⁴, beam A 150 I 80,000, 8.89 m ×
// 4.74 m, fixed bases) braced by one diagonal: a truss bar (I 0, pinned at
// both ends) or a strut of small I pinned at its top. Its right base is
// settled by a forced displacement, or stands on a roller inclined at 30°.
ExactModel BracedPortal(bool roller, bool strut, const std::string& settlement = "0")
{
    ExactModel f;
    f.nodes = {{1, "0", "0", 1, 1, 1},
               {2, "8.89", "0", roller ? 4 : 1, roller ? 4 : 1, roller ? 0 : 1, roller ? "30" : "0"},
               {3, "0", "4.74", 0, 0, 0},
               {4, "8.89", "4.74", 0, 0, 0}};
    f.members = {{1, 1, 3, 0, 0, 1}, {2, 2, 4, 0, 0, 1}, {3, 3, 4, 0, 0, 2}, {4, 1, 4, strut ? 0 : 1, 1, 3}};
    f.sections = {Steel("200", "50000"), Steel("150", "80000"), Steel("39", strut ? "1e-6" : "0")};
    f.loads = {{1, 3, "3.2", "-5", "0"}, {1, 4, "0", "-5", "0.4"}};
    if (!roller) f.forced = {{1, 2, "0", settlement, "0"}};
    return f;
}

// Three nodes and two members, one of I 5.6e-8 cm⁴, the first node settled.
ExactModel TwoMembersOneOfTinyI()
{
    ExactModel f;
    f.nodes = {{1, "0", "0", 1, 1, 1}, {2, "4", "3", 0, 0, 0}, {3, "9", "0.5", 1, 1, 1}};
    f.members = {{1, 1, 2, 0, 0, 1}, {2, 2, 3, 0, 0, 2}};
    f.sections = {Steel("100", "10000"), Steel("50", "5.6e-8")};
    f.loads = {{1, 2, "1.2", "-0.8", "0.1"}};
    f.forced = {{1, 1, "0.15", "0", "0"}};
    return f;
}

// Braced portals and small-I members on the external solver's path (a forced
// displacement or an inclined roller) are solved as the built-in path solves
// their twins: to 1e-8 or better, without a word, never refused. (A
// member split at its mid-point by the deck is held across its line there
// whatever the deck's digits make of the point.)
TEST_F(ExternalAccuracy, BracedPortalsAndSmallIMembersAreSolvedWithoutAWord)
{
    const struct {
        const char* name;
        ExactModel frame;
    } cases[] = {{"truss brace, zero settlement", BracedPortal(false, false)},
                 {"truss brace, settlement", BracedPortal(false, false, "-1.25")},
                 {"truss brace, roller at 30°", BracedPortal(true, false)},
                 {"strut of 1e-6 cm⁴, zero settlement", BracedPortal(false, true)},
                 {"strut of 1e-6 cm⁴, roller at 30°", BracedPortal(true, true)},
                 {"two members, one of 5.6e-8 cm⁴", TwoMembersOneOfTinyI()}};
    for (const auto& [name, frame] : cases) {
        SCOPED_TRACE(name);
        ui.messages.clear();
        ASSERT_EQ(-1, Analyse(frame)) << Messages();
        EXPECT_TRUE(ui.messages.empty()) << Messages();
        // Within what the first correction may leave as it is.
        const double error = frame.RelativeError(frame.Exact()[0], Displacements(frame, 1));
        EXPECT_LT(error, 1e-8);
        EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
    }
}

TEST_F(ExternalAccuracy, StructuresThatStandOnTheirInclinedRollersAreSolvedExactly)
{
    const struct {
        const char* name;
        ExactModel frame;
    } cases[] = {{"pin and roller at 20°", PinAndInclinedRoller("20")},
                 {"pin and roller at −35°", PinAndInclinedRoller("-35")},
                 {"member held by a roller", MemberHeldByAnInclinedRoller()},
                 {"kilometre frame", KilometreFrameOnAnInclinedRoller()}};
    for (const auto& [name, frame] : cases) {
        SCOPED_TRACE(name);
        ui.messages.clear();
        ASSERT_EQ(-1, Analyse(frame)) << Messages();
        EXPECT_TRUE(ui.messages.empty()) << Messages();  // no refusal of a member the built-in run would see free
        // Solved to within what the first correction may leave as it is.
        const double error = frame.RelativeError(frame.Exact()[0], Displacements(frame, 1));
        EXPECT_LT(error, 1e-8);
        // What the solver stated is never less than what it missed by.
        EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
    }
}

// Stable models whose pivots the solver's former rule called zero (and
// refused as unstable) are solved, to within the error they state; a warning
// is the only word they may carry.
TEST_F(ExternalAccuracy, StableModelsOfTinyPivotsAreSolvedToTheAccuracyTheyState)
{
    const struct {
        const char* name;
        ExactModel frame;
    } cases[] = {{"120 pieces of 1e-6 cm⁴", SlenderChain(120, "1e-6")},
                 {"40 pieces of 1e-8 cm⁴", SlenderChain(40, "1e-8")},
                 {"40 pieces of 1e-4 cm⁴", SlenderChain(40, "1e-4")},
                 {"40 pieces of 1e-9 cm⁴", SlenderChain(40, "1e-9")},
                 {"40 pieces of 1e-12 cm⁴", SlenderChain(40, "1e-12")},
                 {"bracket on a strut of 1e-4 cm⁴", BracketOnAStrut("1e-4")},
                 {"bracket on a strut of 1e-8 cm⁴", BracketOnAStrut("1e-8")}};
    for (const auto& [name, frame] : cases) {
        SCOPED_TRACE(name);
        ui.messages.clear();
        ASSERT_EQ(-1, Analyse(frame)) << Messages();
        for (const ui::Message& m : ui.messages) EXPECT_EQ(0u, m.text.rfind("精度低下", 0)) << m.text;
        const double error = frame.RelativeError(frame.Exact()[0], Displacements(frame, 1));
        EXPECT_LT(error, 1e-7);
        EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
    }
}

// Chains of 40 pieces of I 1e-14 and 1e-15 cm⁴ on an inclined roller, which
// a long double elimination of their equations gets wholly wrong and whose
// double factors lose a pivot to rounding: the long double factors start the
// solution, and the corrections, through a Krylov space, take it to its last
// digits.
TEST_F(ExternalAccuracy, ChainsPastWhatALongDoubleEliminationSolvesAreSolvedToTheirLastDigits)
{
    for (const char* I : {"1e-14", "1e-15"}) {
        SCOPED_TRACE(I);
        const ExactModel chain = SlenderChain(40, I);
        const std::vector<Quad> exact = chain.Precise()[0];
        ASSERT_GT(chain.RelativeError(exact, chain.Extended()[0]), 1e-2);
        ui.messages.clear();
        ASSERT_EQ(-1, Analyse(chain)) << Messages();
        EXPECT_TRUE(ui.messages.empty()) << Messages();
        const double error = chain.RelativeError(exact, Displacements(chain, 1));
        EXPECT_LT(error, 1e-13);
        EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
    }
}

// Past what even a long double elimination of its equations can solve to
// 1e-2, a stable model that the refinement does not solve either is refused
// for its accuracy, naming a node and direction, as the built-in solution
// refuses it: never as unstable. A three-storey frame on an inclined roller
// whose E·I span 1e-8 to 1e23 (t/cm², cm⁴).
TEST_F(ExternalAccuracy, ModelsPastWhatExtendedPrecisionCanSolveAreRefusedForTheirAccuracy)
{
    const ExactModel frame = ThreeStoreyFrame(
        {"0.3", "5.1", "0.1", "5.9", "0.8", "5.4", "0.1", "5.5"}, "-28", 1,
        {{"1e2", "1e-3", "2.1e3"}, {"1e3", "1e-8", "2.1e9"}, {"1e2", "1e-5", "2.1e13"}, {"1e4", "1e-1", "2.1e17"},
         {"1", "1e5", "2.1e17"}, {"1e1", "1e-4", "2.1e9"}, {"1", "1e2", "2.1e14"}, {"1e3", "1e3", "2.1e11"},
         {"1", "1e4", "2.1e12"}},
        {{1, 4, "-0.3", "-1.5", "0.4"}, {1, 7, "-0.5", "0.2", "0.9"}, {1, 7, "0.3", "0", "0.2"}});
    ASSERT_GT(frame.RelativeError(frame.Precise()[0], frame.Extended()[0]), 1e-2);
    ASSERT_EQ(0, Analyse(frame));
    // The refusal alone, no box naming the stage after it.
    ASSERT_EQ(1u, ui.messages.size()) << Messages();
    EXPECT_EQ(0u, ui.messages[0].text.rfind("精度不足     部材の剛性の差が大きすぎるため", 0)) << Messages();
    EXPECT_NE(std::string::npos, ui.messages[0].text.find("\r\nNODE =")) << Messages();
    EXPECT_EQ("エラー発生（IN RunExternalSolver）", run.AnalysisErrorText);
    EXPECT_FALSE(fs::exists(env.ResultFolder() / "FT021"));
}

// The bracket of BracketOnAStrut as a random sweep draws it: its frame's
// sections, the strut's I, the horizontal loads at nodes 3 and 6 and the
// base's settlement.
struct BracketDraw {
    ExactModel::Section column, beam;
    std::string strutI, loadAt3, loadAt6, settlement;

    ExactModel Frame() const
    {
        ExactModel f = BracketOnAStrut(strutI);
        f.sections[0] = column;
        f.sections[1] = beam;
        f.loads = {{1, 3, loadAt3, "-12", "0"}, {1, 6, loadAt6, "-12", "0"}, {1, 5, "0", "-12.6", "0"}};
        f.forced = {{1, 1, "0", settlement, "0"}};
        return f;
    }
};

// Brackets on struts of I down to 1e-11 cm⁴, whose stiff arm only the
// strut's bending turns: the long double factors of their equations miss
// that turn by more than their corrections make up (some of them solved
// in long double are off by more than 1e-2). They are solved, as exactly as
// their stated error says, and not refused.
TEST_F(ExternalAccuracy, BracketsTurnedOnlyByAStrutOfTinyIAreSolved)
{
    const BracketDraw draws[] = {
        {{"197.6", "1.577e+05", "2100"}, {"78.59", "4.021e+04", "2100"}, "1.841e-09", "0.410", "0.390", "-0.213"},
        {{"199.9", "1.689e+05", "2100"}, {"136.5", "1.512e+05", "2100"}, "3.499e-10", "0.229", "-0.923", "-0.355"},
        {{"236.5", "1.863e+04", "2100"}, {"103.3", "2.729e+04", "2100"}, "2.119e-10", "-0.593", "-0.010", "-0.001"},
        {{"361.4", "2.676e+04", "2100"}, {"151.6", "2.129e+05", "2100"}, "9.557e-10", "0.130", "-0.101", "-0.004"},
        {{"231.3", "3.87e+04", "2100"}, {"202.3", "3.057e+04", "2100"}, "1.571e-10", "-0.495", "-0.127", "0.341"},
        {{"215.9", "3.027e+04", "2100"}, {"84.54", "6.133e+04", "2100"}, "1.815e-10", "0.889", "0.115", "0.328"},
        {{"179.6", "3.22e+04", "2100"}, {"110.6", "6.954e+04", "2100"}, "2.049e-10", "-0.142", "-0.136", "0.212"},
        {{"214.8", "6.964e+04", "2100"}, {"125.1", "3.369e+04", "2100"}, "4.002e-10", "0.926", "-0.544", "0.133"},
        {Steel("256", "54600"), Steel("134", "72100"), "1e-11", "-0.49", "-0.48", "0"}};
    for (const BracketDraw& draw : draws) {
        SCOPED_TRACE("strut of " + draw.strutI + " cm⁴");
        const ExactModel frame = draw.Frame();
        ui.messages.clear();
        ui.Queue(ui::Answer::Ok, 2);
        ASSERT_EQ(-1, Analyse(frame)) << Messages();
        EXPECT_TRUE(ui.messages.empty()) << Messages();
        const double error = frame.RelativeError(frame.Exact()[0], Displacements(frame, 1));
        EXPECT_LT(error, 1e-12);
        EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
    }
}

// A settlement given to 17 significant digits under a bracket on a strut of
// 1e-5 cm⁴: what the solver states is never less than the true error.
TEST_F(ExternalAccuracy, TheStatedErrorCoversASettlementOfSeventeenDigits)
{
    for (const char* settlement : {"-0.37260812530167844", "0.12345678901234567", "-0.49999999999999989",
                                   "0.27182818284590452"}) {
        SCOPED_TRACE(settlement);
        ExactModel frame = BracketOnAStrut("1e-5");
        frame.forced = {{1, 1, "0", settlement, "0"}};
        ui.messages.clear();
        ui.Queue(ui::Answer::Ok, 2);
        ASSERT_EQ(-1, Analyse(frame)) << Messages();
        const double error = frame.RelativeError(frame.Exact()[0], Displacements(frame, 1));
        const double stated = run.AnalysisAccuracy.worst;
        EXPECT_LE(error, std::fmax(stated, 1e-14));
        if (ui.messages.empty()) {
            EXPECT_LE(error, 1e-6);
        } else {
            EXPECT_EQ(0u, ui.messages[0].text.rfind("精度低下", 0)) << Messages();
            EXPECT_LE(stated, 10 * error);
        }
    }
}

// An error past a warning's worth is the external solver's own, stated where
// it measured it, in the message and at the head of the listing; it is never
// less than the true error, nor more than ten times it: two bays on a roller
// at 0° under a column of E·A 8.6e17 t held at its head by a beam of I
// 2.2e-8 cm⁴, whose turn the external solver's factors hold about 1e10 times
// too stiff, and which only the check through a Krylov space of the model's
// own stiffness shows (3.4e-6 off). A member 10¹² times stiffer than its
// neighbours costs no warning where the solution is accurate.
TEST_F(ExternalAccuracy, TheWarningOfAnExternalResultIsItsOwn)
{
    const ExactModel frame = OwnSectionFrame(
        {{1, "0.7", "0", 4, 4, 0, "0"}, {2, "5.6", "0", 1, 1, 1}, {3, "10.6", "0", 1, 1, 1},
         {4, "0.2", "3.5", 0, 0, 0}, {5, "5.2", "3.5", 0, 0, 0}, {6, "10.8", "3.5", 0, 0, 0}},
        {{1, 4}, {2, 5}, {3, 6}, {4, 5}, {5, 6}},
        {{"4.1e3", "7.9e-8", "2.1e14"}, {"2.7e3", "4.2e3", "2.1e16"}, {"9.4e4", "3.8", "2.1e4"},
         {"3.4e4", "2.2e-8", "2.1e2"}, {"71", "2.6e-7", "2.1e16"}},
        {{1, 6, "-1.7", "1.5", "-0.8"}, {1, 5, "-0.9", "0.2", "0.7"}, {1, 5, "-0.5", "1.2", "-0.3"}});
    ASSERT_EQ(-1, Analyse(frame)) << Messages();
    ASSERT_EQ(1u, ui.messages.size()) << Messages();
    EXPECT_EQ(0u, ui.messages[0].text.rfind("精度低下", 0)) << Messages();
    EXPECT_NE(std::string::npos, ui.messages[0].text.find("誤差の目安")) << Messages();
    const double stated = run.AnalysisAccuracy.worst;
    EXPECT_GT(stated, 1e-6);
    EXPECT_LT(stated, 1e-2);
    const double error = frame.RelativeError(frame.Precise()[0], Displacements(frame, 1));
    EXPECT_LE(error, stated);
    EXPECT_LE(stated, 10 * error);
    const std::string listing = textfile::ReadText(env.Listing());
    EXPECT_NE(std::string::npos, listing.find("精度低下")) << listing.substr(0, 600);

    ui.messages.clear();
    ExactModel f;
    f.nodes = {{1, "0", "0", 1, 1, 1},
               {2, "0", "2.29221295115882", 0, 0, 0},
               {3, "1.1646790901752893", "-0.12867057166806628", 0, 0, 0},
               {4, "3.164679090175289", "0", 4, 4, 0, "10"}};
    f.members = {{1, 1, 2, 0, 0, 1}, {2, 2, 3, 0, 0, 2}, {3, 3, 4, 0, 0, 1}};
    f.sections = {Steel(), {"100", "10000", "7818931459821007"}};
    f.loads = {{1, 2, "1", "0", "0"}, {1, 3, "0", "-1", "0"}};
    ASSERT_EQ(-1, Analyse(f)) << Messages();
    EXPECT_TRUE(ui.messages.empty()) << Messages();
    const double stiff = f.RelativeError(f.Exact()[0], Displacements(f, 1));
    EXPECT_LT(stiff, 1e-12);
    EXPECT_LE(stiff, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
}

// Three storeys on columns of I 1e-10 and 1e-11 cm⁴ and an inclined roller, E
// from 2.1e4 to 2.1e17 t/cm², that nearly turn as a whole: only corrections
// through a Krylov space reach them, each completed by a share of the
// solution itself. That share, rounded to long double before it was added,
// moved the stiffest members' ends apart by its last digits, and the next
// corrections chased the forces it made: the frame was warned of as 1.3e-5
// off (true 3e-6). Added exactly, it is solved to its last digits.
TEST_F(ExternalAccuracy, FramesOnlyKrylovCorrectionsReachAreSolvedToTheirLastDigits)
{
    const ExactModel frame = ThreeStoreyFrame(
        {"0.6", "5.5", "0.1", "5.1", "0.2", "5.6", "0.3", "5.4"}, "-18", 0,
        {{"1e2", "1e-10", "2.1e7"}, {"1e2", "1e-11", "2.1e7"}, {"1e4", "1e-9", "2.1e14"}, {"1e3", "1e-9", "2.1e4"},
         {"1", "1e-5", "2.1e13"}, {"1e2", "1e-4", "2.1e13"}, {"1e1", "1", "2.1e14"}, {"1e2", "1e-2", "2.1e10"},
         {"1e2", "1e2", "2.1e17"}},
        {{1, 8, "0.2", "2", "-0.6"}, {1, 6, "1.6", "0.9", "-0.9"}, {1, 3, "-2", "-0.5", "0.1"}});
    ASSERT_EQ(-1, Analyse(frame)) << Messages();
    EXPECT_TRUE(ui.messages.empty()) << Messages();
    const double error = frame.RelativeError(frame.Precise()[0], Displacements(frame, 1));
    EXPECT_LT(error, 1e-13);
    EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
}

// A roller at 0° or 180° holds its node exactly in Y, as its built-in twin (the
// node written as 0,1,r) does: its direction is taken from its angle in whole
// quarter turns first. Worked out as cos(90°) in long double, it stood 2.5e-20
// off the vertical, and a column of I 6.1e-11 cm⁴ above it, which the deck's
// cos(90°) of 6.1e-17 made stiffer than its bending, left a portal 2.3e-5 off
// with 1e-14 stated.
TEST_F(ExternalAccuracy, ARollerAtZeroDegreesIsSolvedAsItsBuiltInTwin)
{
    for (const char* angle : {"0", "180", "-180", "360"}) {
        SCOPED_TRACE(angle);
        const ExactModel frame = OwnSectionFrame(
            {{1, "0.9", "0", 4, 4, 0, angle}, {2, "5.9", "0", 1, 1, 1}, {3, "0.9", "3.5", 0, 0, 0}, {4, "5", "3.5", 0, 0, 0}},
            {{1, 3}, {2, 4}, {3, 4}},
            {{"970", "6.1e-11", "2.1e4"}, {"73", "6.6e-6", "2.1e12"}, {"11000", "630000", "2.1e10"}},
            {{1, 3, "1.5", "0.3", "-0.9"}, {1, 4, "-1.9", "-1.4", "-0.9"}, {1, 4, "0.2", "1.6", "-0.8"}});
        const std::vector<Quad> exact = frame.Precise()[0];
        ui.messages.clear();
        ASSERT_EQ(-1, Analyse(frame)) << Messages();
        EXPECT_TRUE(ui.messages.empty()) << Messages();
        const std::vector<double> external = Displacements(frame, 1);
        const double error = frame.RelativeError(exact, external);
        EXPECT_LT(error, 1e-13);
        EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));

        const ExactModel twin = RollerAsASupport(frame, 1);
        ASSERT_EQ(-1, Analyse(twin)) << Messages();
        EXPECT_TRUE(ui.messages.empty()) << Messages();
        EXPECT_LT(twin.RelativeError(exact, Displacements(twin, 1)), 1e-13);
    }
}

// The load cards of one node are summed without rounding: three cards whose
// moments nearly cancel at a node that turns on two members of I 1.3e-5 and
// 8.3e-5 cm⁴ (their sum, rounded in double, is 1.1e-16 off) left a settled
// portal 1.4e-10 off with 1e-14 stated.
TEST_F(ExternalAccuracy, LoadCardsThatNearlyCancelAreSummedAsTheyAddUp)
{
    const ExactModel frame = OwnSectionFrame(
        {{1, "0", "0", 1, 1, 1}, {2, "5.6", "0", 1, 1, 1}, {3, "0", "3.5", 0, 0, 0}, {4, "5.6", "3.5", 0, 0, 0}},
        {{1, 3}, {2, 4}, {3, 4}}, {{"17", "2900", "2100"}, {"79", "1.3e-5", "2100"}, {"12", "8.3e-5", "2100"}},
        {{1, 4, "-1.8", "1.5", "-0.1"}, {1, 4, "-0.6", "1.9", "-0.5"}, {1, 4, "1.1", "-0.1", "0.6"}},
        {{1, 1, "0", "0", "0"}});
    ASSERT_EQ(-1, Analyse(frame)) << Messages();
    EXPECT_TRUE(ui.messages.empty()) << Messages();
    const double error = frame.RelativeError(frame.Precise()[0], Displacements(frame, 1));
    EXPECT_LT(error, 1e-13);
    EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
}

// A first correction, however small, bounds the error only where the next
// one shrinks: a one-storey frame of three bays on a roller at 4° whose first
// correction, 5.4e-14, was trusted alone and stated 1.1e-13 for a true 4.2e-13
// (the next, 4.4e-13, shows its factors far off the structure's).
TEST_F(ExternalAccuracy, AFirstCorrectionIsTrustedOnlyWhereTheNextShrinks)
{
    const ExactModel frame = OwnSectionFrame(
        {{1, "0.5", "0", 1, 1, 1}, {2, "5.5", "0", 1, 1, 1}, {3, "10.3", "0", 1, 1, 1}, {4, "15.5", "0", 4, 4, 0, "4"},
         {5, "0.3", "3.5", 0, 0, 0}, {6, "5.2", "3.5", 0, 0, 0}, {7, "10.7", "3.5", 0, 0, 0}, {8, "15.7", "3.5", 0, 0, 0}},
        {{1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 6}, {6, 7}, {7, 8}},
        {{"1e3", "1e1", "2.1e3"}, {"1e1", "1e1", "2.1e10"}, {"1e4", "1e4", "2.1e8"}, {"1e1", "1e-1", "2.1e15"},
         {"1", "1e2", "2.1e3"}, {"1e2", "1e-5", "2.1e14"}, {"1e2", "1", "2.1e12"}},
        {{1, 5, "-1.6", "-0.8", "0.8"}, {1, 8, "1.5", "0.9", "1"}, {1, 6, "-0.1", "0.2", "-0.4"}});
    ASSERT_EQ(-1, Analyse(frame)) << Messages();
    EXPECT_TRUE(ui.messages.empty()) << Messages();
    const double error = frame.RelativeError(frame.Precise()[0], Displacements(frame, 1));
    EXPECT_LT(error, 1e-13);
    EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
}

// Frames that the double factors of their deck do not hold, each of whose
// external results was off by more than it stated (or refused) while its
// built-in twin was right:
// - corrections with the double factors that stood at 8.3e-16, within what
//   rounding may leave of the residual, stated 1e-14 for a true 3.1e-13 (the
//   long double factors' first correction shows it);
// - a double solution 2⁴¹ m off, from which the long double factors' corrections
//   did not converge, was refused (from nothing, they converge);
// - corrections measured at the structure's own nodes that finished while the
//   mid-point of a member of I 9.1e-12 cm⁴ was still off, 2e-14 for 1e-14
//   stated.
// Each is now solved as exactly as its twin.
TEST_F(ExternalAccuracy, FramesTheDoubleFactorsDoNotHoldAreSolvedAsTheirBuiltInTwins)
{
    const auto storeys = [](const std::vector<const char*>& x, int bays, int levels, int supported, int roller,
                            std::vector<ExactModel::Section> sections, std::vector<ExactModel::Load> loads) {
        std::vector<ExactModel::Node> nodes;
        std::vector<std::pair<int, int>> ends;
        const auto number = [bays](int level, int c) { return level * (bays + 1) + c + 1; };
        for (int level = 0; level <= levels; ++level) {
            for (int c = 0; c <= bays; ++c) {
                const std::string y = std::to_string(3.5 * level);
                const char* at = x[static_cast<std::size_t>(number(level, c) - 1)];
                if (level > 0) {
                    nodes.push_back({number(level, c), at, y, 0, 0, 0});
                } else if (c == roller) {
                    nodes.push_back({number(level, c), at, y, 0, 1, supported});
                } else {
                    nodes.push_back({number(level, c), at, y, 1, 1, 1});
                }
            }
        }
        for (int level = 1; level <= levels; ++level) {
            for (int c = 0; c <= bays; ++c) ends.emplace_back(number(level - 1, c), number(level, c));
            for (int c = 0; c < bays; ++c) ends.emplace_back(number(level, c), number(level, c + 1));
        }
        return OwnSectionFrame(std::move(nodes), ends, std::move(sections), std::move(loads), {{1, 1, "0", "0", "0"}});
    };
    struct Case {
        const char* name;
        ExactModel frame;
    };
    const Case cases[] = {
        {"corrections at their noise",
         storeys({"0.8", "5.3", "10.6", "0.2", "5.3", "10.3", "0.3", "5.8", "10.3", "0", "5", "10.7"}, 2, 3, 1, -1,
                 {{"260", "4.4e-12", "2.1e6"}, {"5.6e4", "3e-12", "2.1e4"}, {"650", "3.9e5", "2.1e5"},
                  {"5.8", "6.9", "2.1e12"}, {"3.2e4", "350", "2.1e6"}, {"2000", "7100", "2.1e8"},
                  {"190", "2e-10", "2.1e3"}, {"8.2e4", "4.7e-11", "2.1e12"}, {"8100", "2", "2.1e12"},
                  {"4.1e4", "9.2e-7", "2.1e6"}, {"2.1e4", "0.19", "2.1e12"}, {"6.2e4", "6e-12", "2.1e8"},
                  {"16", "0.018", "2.1e3"}, {"1.7", "8e-6", "2.1e15"}, {"1600", "8.2e5", "2.1e10"}},
                 {{1, 7, "-1.9", "1.8", "-0.8"}, {1, 9, "1.3", "-2", "-0.6"}, {1, 4, "-1", "-0.5", "-1"}})},
        {"a double solution of no use",
         storeys({"0.3", "5", "0.6", "5.1", "0.5", "5.9", "0.5", "5.6"}, 1, 3, 1, 1,
                 {{"93", "5.1e-5", "2.1e4"}, {"39", "7e6", "2.1e2"}, {"9700", "5.3e6", "2.1e16"},
                  {"3", "7.2e-10", "2.1e12"}, {"5", "120", "2.1e11"}, {"1500", "420", "2.1e2"},
                  {"14", "1.6", "2.1e5"}, {"97", "940", "2.1e2"}, {"1.8e4", "5900", "2.1e4"}},
                 {{1, 7, "1.5", "0.4", "-0.4"}, {1, 6, "1.6", "1.8", "0.6"}, {1, 6, "0.4", "-0.1", "0.9"}})},
        {"a mid-point still off",
         storeys({"0.1", "5.8", "10.9", "0.8", "5.7", "10.8", "0.6", "5.7", "10.7"}, 2, 2, 1, 1,
                 {{"9.4e4", "9.1e-12", "2.1e4"}, {"1100", "79", "2.1e10"}, {"5.1e4", "3.7e4", "2.1e10"},
                  {"880", "6500", "2.1e2"}, {"980", "3300", "2.1e6"}, {"21", "0.035", "2.1e6"},
                  {"390", "570", "2.1e16"}, {"3300", "7.9e-10", "2.1e14"}, {"6.2e4", "3e-6", "2.1e11"},
                  {"12", "2.9e-8", "2.1e16"}},
                 {{1, 6, "0.5", "1.7", "-0.6"}, {1, 7, "0.5", "1.2", "-0.9"}, {1, 6, "0", "0.5", "0.1"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Quad> exact = c.frame.Precise()[0];
        const ExactModel twin = WithoutForcedDisplacements(c.frame);
        ui.messages.clear();
        ASSERT_EQ(-1, Analyse(twin)) << Messages();
        const double twinError = twin.RelativeError(exact, Displacements(twin, 1));
        ASSERT_LT(twinError, 1e-14);
        ui.messages.clear();
        ASSERT_EQ(-1, Analyse(c.frame)) << Messages();
        EXPECT_TRUE(ui.messages.empty()) << Messages();
        const double error = c.frame.RelativeError(exact, Displacements(c.frame, 1));
        EXPECT_LT(error, 1e-14);
        EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
    }
}

// Three storeys on fixed bases, their members' E·I spanning 1e-6 to 1e21
// (t/cm², cm⁴), whose built-in solution is of no use (refused, 誤差の目安
// 2.0E+00), settled by nothing at node 2 in load case 1 (forced), with or
// without a second load case that carries no load.
ExactModel SettledFrameTheBuiltInSolverCannotSolve(int cases)
{
    ExactModel f = OwnSectionFrame(
        {{1, "0.8", "0", 1, 1, 1}, {2, "5.4", "0", 1, 1, 1}, {3, "0.4", "3.5", 0, 0, 0}, {4, "5.4", "3.5", 0, 0, 0},
         {5, "0.2", "7", 0, 0, 0}, {6, "5.1", "7", 0, 0, 0}, {7, "0", "10.5", 0, 0, 0}, {8, "5.1", "10.5", 0, 0, 0}},
        {{1, 3}, {2, 4}, {3, 4}, {3, 5}, {4, 6}, {5, 6}, {5, 7}, {6, 8}, {7, 8}},
        {{"920", "5.2e-9", "2.1e2"}, {"11", "8.3e-6", "2.1e9"}, {"47", "2.6e5", "2.1e10"}, {"8.2e4", "680", "2.1e16"},
         {"9.5", "3.5e6", "2.1e9"}, {"970", "0.63", "2.1e7"}, {"90", "6.7e-12", "2.1e11"}, {"2200", "1.2e-4", "2.1e4"},
         {"100", "0.089", "2.1e16"}},
        {{1, 8, "-0.7", "-1.7", "0.1"}, {1, 4, "2", "0.2", "0.2"}, {1, 8, "1.5", "1.6", "-0.7"}},
        {{1, 2, "0", "0", "0"}});
    f.cases = cases;
    return f;
}

// The built-in run before the external cases judges, warns of and refuses
// only the load cases it delivers. A frame whose only load case is settled
// went to the external solver only after the built-in run, which refused it
// ("精度不足 … 誤差の目安 2.0E+00" in DSOLVE_2A); with a second, unloaded, load
// case, the built-in run refused the model for the first case's solution,
// which the external solver replaces. Both are solved, case 1 as exactly as
// the external solver states; a built-in case the built-in solution cannot
// solve is still refused, by the built-in run.
TEST_F(ExternalAccuracy, TheBuiltInRunJudgesOnlyTheLoadCasesItDelivers)
{
    for (const int cases : {1, 2}) {
        SCOPED_TRACE(cases);
        const ExactModel frame = SettledFrameTheBuiltInSolverCannotSolve(cases);
        const ExactModel twin = WithoutForcedDisplacements(frame);
        ui.messages.clear();
        ui.Queue(ui::Answer::Ok, 2);
        ASSERT_EQ(0, Analyse(twin)) << Messages();
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(0u, ui.messages[0].text.rfind("精度不足", 0)) << Messages();
        ui.messages.clear();
        ASSERT_EQ(-1, Analyse(frame)) << Messages();
        EXPECT_TRUE(ui.messages.empty()) << Messages();
        const std::vector<std::vector<Quad>> exact = frame.Precise();
        const double error = frame.RelativeError(exact[0], Displacements(frame, 1));
        EXPECT_LT(error, 1e-13);
        EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
        if (cases == 2) {
            for (const double d : Displacements(frame, 2)) EXPECT_EQ(0.0, d);
        }
        EXPECT_EQ(std::string::npos, textfile::ReadText(env.Listing()).find("精度")) << "listing";
    }

    // The same loads in a second, built-in, load case: its own solution is refused.
    ExactModel frame = SettledFrameTheBuiltInSolverCannotSolve(2);
    for (const ExactModel::Load& l : std::vector<ExactModel::Load>(frame.loads)) {
        frame.loads.push_back({2, l.node, l.p1, l.p2, l.p3});
    }
    ui.messages.clear();
    ui.Queue(ui::Answer::Ok, 2);
    ASSERT_EQ(0, Analyse(frame)) << Messages();
    ASSERT_EQ(1u, ui.messages.size()) << Messages();
    EXPECT_EQ(0u, ui.messages[0].text.rfind("精度不足", 0)) << Messages();
    EXPECT_EQ("エラー発生（IN DSOLVE_2A）", run.AnalysisErrorText);
}

// Two-storey frames that stand on a fixed foot only through a column of I
// 1e-8 cm⁴ and on an inclined roller, their other members up to 10¹² times
// stiffer: they turn by some 10⁹ m as a whole about a point far away, and are
// solved to fifteen digits without a word. The first was warned of as 8.6e-4
// off: the bound on what rounding leaves in its members' forces took the
// rounding of the displacements themselves, a billion metres, where only the
// differences of each member's ends are worked with. Then it was 1.4e-12 off,
// all along its turn: the corrections, solved in a Krylov space that the
// factors leave short of that turn, did not see it. The second was warned of
// as 4.2e-3 off, and was 1.4e-10 off: worked out in long double, the roller
// node's displacement left its roller by 2⁻⁶⁴ of a billion metres, a
// settlement that the stiffest members turned into forces no correction could
// take away; and what rounding leaves in a member's forces was charged to the
// unknowns as if no member took it up, where a member far stiffer than the
// rest takes its own up itself. Quadruple precision is 7e-8 off on the first.
TEST_F(ExternalAccuracy, FramesThatTurnAsAWholeOnAnInclinedRollerAreSolvedWithoutAWord)
{
    struct Case {
        std::vector<testsupport::FileNumber> x;  // of nodes 1 to 6
        testsupport::FileNumber angle;
        std::vector<ExactModel::Section> sections;
        std::vector<ExactModel::Load> loads;
    };
    const Case cases[] = {
        {{"0.1", "5.6", "0", "5.8", "0.1", "5.1"},
         "12",
         {{"1", "1e-8", "2.1e3"}, {"1e3", "1e3", "2.1e11"}, {"1e3", "1e2", "2.1e12"},
          {"1e4", "1e3", "2.1e8"}, {"1", "1e-2", "2.1e10"}, {"1e4", "1e-8", "2.1e14"}},
         {{1, 6, "-0.7", "1.8", "0.4"}, {1, 4, "-0.3", "0.6", "0.4"}, {1, 4, "-0.7", "0.2", "-0.4"}}},
        {{"0.1", "5.7", "0", "5", "0.5", "5.9"},
         "30",
         {{"1e1", "1e-8", "2.1e3"}, {"1e4", "1e-6", "2.1e15"}, {"1e2", "1e-8", "2.1e9"},
          {"1e2", "1e-4", "2.1e11"}, {"1e2", "1e-6", "2.1e12"}, {"1e4", "1e-3", "2.1e10"}},
         {{1, 6, "1.1", "-1.6", "0.8"}, {1, 5, "-0.6", "-1.5", "-0.9"}, {1, 6, "1.3", "1.9", "-1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle.Text());
        ExactModel f;
        f.nodes = {{1, c.x[0], "0", 1, 1, 1},   {2, c.x[1], "0", 4, 4, 0, c.angle}, {3, c.x[2], "3.5", 0, 0, 0},
                   {4, c.x[3], "3.5", 0, 0, 0}, {5, c.x[4], "7", 0, 0, 0},         {6, c.x[5], "7", 0, 0, 0}};
        f.members = {{1, 1, 3, 0, 0, 1}, {2, 2, 4, 0, 0, 2}, {3, 3, 4, 0, 0, 3},
                     {4, 3, 5, 0, 0, 4}, {5, 4, 6, 0, 0, 5}, {6, 5, 6, 0, 0, 6}};
        f.sections = c.sections;
        f.loads = c.loads;
        ui.messages.clear();
        ASSERT_EQ(-1, Analyse(f)) << Messages();
        EXPECT_TRUE(ui.messages.empty()) << Messages();
        const std::vector<Quad> exact = f.Precise()[0];
        EXPECT_GT(testsupport::QuadAbs(exact[3]), Quad(1e9));
        const double error = f.RelativeError(exact, Displacements(f, 1));
        EXPECT_LT(error, 1e-13);
        EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
        EXPECT_LT(run.AnalysisAccuracy.worst, 1e-12);
    }
}

// A frame of three bays and two storeys whose members span E·I of 1e-8 to
// 1e16 (t/cm², cm⁴): the double factors miss one of its motions, and their
// corrections, after shrinking a hundredfold each, stand at 4e-14, each the
// size and direction of the one before. Read as rounding, they left the
// result 1.2e-10 off with 2.4e-13 recorded; they now send the refinement on,
// which reaches the result's last digits.
TEST_F(ExternalAccuracy, CorrectionsThatStandStillAreNotTakenForRounding)
{
    ExactModel f;
    const char* x[12] = {"0.1", "5.3", "10.7", "15.5", "0.8", "5.5", "10.1", "15.1", "0.4", "5.5", "10.3", "15.6"};
    for (int n = 0; n < 12; ++n) {
        const std::string y = n < 4 ? "0" : n < 8 ? "3.5" : "7";
        if (n < 3) {
            f.nodes.push_back({n + 1, x[n], y, 1, 1, 1});
        } else if (n == 3) {
            f.nodes.push_back({n + 1, x[n], y, 4, 4, 1, "-26"});
        } else {
            f.nodes.push_back({n + 1, x[n], y, 0, 0, 0});
        }
    }
    const int ends[14][2] = {{1, 5}, {2, 6}, {3, 7},  {4, 8},  {5, 6},   {6, 7},   {7, 8},
                             {5, 9}, {6, 10}, {7, 11}, {8, 12}, {9, 10}, {10, 11}, {11, 12}};
    for (int m = 0; m < 14; ++m) f.members.push_back({m + 1, ends[m][0], ends[m][1], 0, 0, m + 1});
    f.sections = {{"1", "1e-1", "2.1e9"},    {"1e1", "1e-6", "2.1e9"},  {"1e4", "1e-13", "2.1e13"},
                  {"1e4", "1e1", "2.1e12"},  {"1e4", "1e-9", "2.1e15"}, {"1e2", "1e-2", "2.1e10"},
                  {"1e3", "1e4", "2.1e7"},   {"1e1", "1e4", "2.1e7"},   {"1e2", "1e-12", "2.1e5"},
                  {"1e3", "1e1", "2.1e10"},  {"1e1", "1e-5", "2.1e6"},  {"1e4", "1e-8", "2.1e13"},
                  {"1e1", "1e-7", "2.1e8"},  {"1e2", "1e-7", "2.1e13"}};
    f.loads = {{1, 12, "-0.1", "-1.5", "-0.3"}, {1, 8, "-1.9", "0.7", "-0.2"}, {1, 12, "-1.2", "0.1", "0.9"}};
    ASSERT_EQ(-1, Analyse(f)) << Messages();
    EXPECT_TRUE(ui.messages.empty()) << Messages();
    const double error = f.RelativeError(f.Precise()[0], Displacements(f, 1));
    EXPECT_LT(error, 1e-13);
    EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
}

// With its exact values the solver refines away what the deck's digits cost;
// the deck itself, as its digits read, would be off by more than a warning's
// worth.
TEST_F(ExternalAccuracy, TheDecksDigitsCostNoAccuracy)
{
    const ExactModel frame = FrameOfManyDigits();
    ASSERT_EQ(-1, Analyse(frame)) << Messages();
    EXPECT_TRUE(ui.messages.empty()) << Messages();
    const double error = frame.RelativeError(frame.Exact()[0], Displacements(frame, 1));
    EXPECT_LT(error, 1e-10);
    EXPECT_LE(error, std::fmax(run.AnalysisAccuracy.worst, 1e-14));
    // Load case 2 comes from the built-in run.
    EXPECT_LT(frame.RelativeError(frame.Exact()[1], Displacements(frame, 2)), 1e-10);

    const textfile::FileLines deck(env.An() / SolverInputFileName);
    const solver::PlaneResults asRead = solver::SolvePlane(solver::ReadDeck(deck.Lines()));
    std::vector<double> d;
    for (std::size_t n = 0; n < frame.nodes.size(); ++n) {
        d.insert(d.end(), {asRead.displacements[n][0], asRead.displacements[n][2], -asRead.displacements[n][4]});
    }
    EXPECT_GT(frame.RelativeError(frame.Exact()[0], d), 1e-6);
}

}  // namespace
}  // namespace korvel::analysis
