// Sound models with extreme stiffness ratios: each solution path measures
// its displacements against the model's own values after the solve and
// refines them, so that they come out as an exact solve in quadruple
// precision gives them; a model past what the factors can refine is refused
// for its accuracy, never as unstable. The exact solves are those of
// support/exact_model.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "analysis/run_solver.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/solution_refinement.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "exact_model_runs.h"
#include "frame_model_lines.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"
#include "support/exact_model.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace conditioning_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;
using namespace korvel::testsupport;

namespace {

// A column, a stiff arm at 30° and a leg on a roller; the
// arm's E is `ratio` times the others'.
ExactModel ArmDeck(double ratio)
{
    ExactModel f;
    f.nodes = {{1, 0, 0, 1, 1, 1}, {2, 0, 3, 0, 0, 0}, {3, 3.4641016151377544, 5, 0, 0, 0}, {4, 5, 0, 0, 1, 0}};
    f.members = {{1, 1, 2}, {2, 2, 3, 0, 0, 2}, {3, 3, 4}};
    f.sections = {{100, 10000, 2100}, {100, 10000, 2100 * ratio}};
    f.loads = {{1, 2, 1, 0, 0}, {1, 3, 0, -1, 0}};
    return f;
}

// The same deck whose arm is a section of second moment `I` cm⁴ beside
// columns of 21,232 cm⁴.
ExactModel SlenderArmDeck(double I)
{
    ExactModel f = ArmDeck(1.0);
    f.sections = {{100, 21232, 2100}, {100, I, 2100}};
    return f;
}

// A cantilever column of 4 m with a horizontal arm of 3 m whose I is `ratio`
// times the column's, loaded down at the arm's tip.
ExactModel StiffArmOnAColumn(double ratio)
{
    ExactModel f;
    f.nodes = {{1, 0, 0, 1, 1, 1}, {2, 0, 4}, {3, 3, 4}};
    f.members = {{1, 1, 2}, {2, 2, 3, 0, 0, 2}};
    f.sections = {{100, 10000, 2100}, {100, 10000 * ratio, 2100}};
    f.loads = {{1, 3, 0, -2, 0}};
    return f;
}

// A single inclined cantilever (4 m by 3 m) of A 112 cm² and the given I,
// loaded across its axis at the tip.
ExactModel InclinedCantilever(double I)
{
    ExactModel f;
    f.nodes = {{1, 0, 0, 1, 1, 1}, {2, 4, 3}};
    f.members = {{1, 1, 2}};
    f.sections = {{112, I, 2100}};
    f.loads = {{1, 2, -0.6, 0.8, 0}};
    return f;
}

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

struct Path {
    bool paged;
    bool grouped;
    const char* name;
};
constexpr Path kPaths[] = {{false, false, "in-core"}, {true, false, "paged"}};
constexpr Path kAllPaths[] = {
    {false, false, "in-core"}, {true, false, "paged"}, {false, true, "in-core with groups"}, {true, true, "paged with groups"}};

// The model on the path: paged with an unloaded cantilever column of 28
// nodes added apart (numbers 101..128); grouped with nodes 2 and 3 in one
// group (the ends of the arm, which its axial stiffness ties anyway), or
// node 2 alone where there is no node 3.
ExactModel OnPath(ExactModel f, const Path& path)
{
    if (path.paged) {
        const int section = static_cast<int>(f.sections.size()) + 1;
        f.sections.push_back({100, 10000, 2100});
        for (int k = 0; k < 28; ++k) {
            ExactModel::Node n{101 + k, 50, 0.5 * k};
            if (k == 0) n.u = n.v = n.r = 1;
            f.nodes.push_back(n);
            if (k > 0) f.members.push_back({100 + k, 100 + k, 101 + k, 0, 0, section});
        }
    }
    if (path.grouped) f.groups = {f.Index(3) >= 0 ? std::vector<int>{2, 3} : std::vector<int>{2}};
    return f;
}

}  // namespace

TEST(Conditioning, TheWorstMeasuredErrorIsKeptWithItsNode)
{
    SolutionAccuracy a;
    a.Take(1e-16, 1, 1);
    a.Take(1e-9, 2, 3);
    a.Take(1e-12, 3, 2);
    EXPECT_DOUBLE_EQ(a.worst, 1e-9);
    EXPECT_EQ(a.position, 2);
    EXPECT_EQ(a.direction, 3);
    a.Take(std::nan(""), 4, 1);  // a refinement that did not converge
    EXPECT_TRUE(std::isinf(a.worst));
    EXPECT_EQ(a.position, 4);
    EXPECT_EQ(DigitsLost(2.220446049250313e-16), 0);
    EXPECT_EQ(DigitsLost(1e-6), 10);
    EXPECT_EQ(DigitsLost(1.0), 16);
}

TEST(Conditioning, StiffAndSlenderModelsAreRefinedToTheExactSolveOnEveryPath)
{
    // Models that lose their digits to rounding in double (the pivot-based
    // estimate warned of them, or refused them) come out as the exact solve.
    struct Case {
        const char* name;
        ExactModel frame;
    } cases[] = {
        {"arm of E ratio 1e8 at 30°", ArmDeck(1e8)},
        {"arm of E ratio 1e10 at 30°", ArmDeck(1e10)},
        {"arm of E ratio 1e12 at 30°", ArmDeck(1e12)},
        {"arm of E ratio 1e14 at 30°", ArmDeck(1e14)},
        {"arm of I 1e-6 cm4 beside columns of 21,232 cm4", SlenderArmDeck(1e-6)},
        {"arm of I 1.1e-8 cm4 beside columns of 21,232 cm4", SlenderArmDeck(1.1e-8)},
        {"arm of I 1e-12 cm4 beside columns of 21,232 cm4", SlenderArmDeck(1e-12)},
        {"inclined cantilever of A 112 cm2, I 2.1e-6 cm4", InclinedCantilever(2.1e-6)},
        {"inclined cantilever of A 112 cm2, I 1e-4 cm4", InclinedCantilever(1e-4)},
        {"stiff arm on a column, I ratio 1e12", StiffArmOnAColumn(1e12)},
    };
    for (const Case& c : cases) {
        for (const Path& path : kAllPaths) {
            SCOPED_TRACE(std::string(c.name) + ", " + path.name);
            const ExactModel model = OnPath(c.frame, path);
            const Outcome out = Solve(model);
            ASSERT_TRUE(out.solved) << (out.messages.empty() ? "" : out.messages[0].text);
            EXPECT_TRUE(out.messages.empty()) << out.messages[0].text;
            EXPECT_LT(out.error, 1e-9);
            EXPECT_GE(out.stated, out.error);
        }
    }
}

TEST(Conditioning, PivotsThatRoundingWipesOutAreRefusedForTheirAccuracyNeverAsUnstable)
{
    for (const double ratio : {1e16, 1e20}) {
        for (const Path& path : kPaths) {
            SCOPED_TRACE("arm of E ratio " + std::to_string(ratio) + ", " + path.name);
            const Outcome out = Solve(OnPath(ArmDeck(ratio), path));
            EXPECT_FALSE(out.solved);
            ASSERT_EQ(out.messages.size(), 1u);
            const std::string& text = out.messages[0].text;
            EXPECT_TRUE(StartsWith(text, "精度不足     ")) << text;
            EXPECT_EQ(text.find("不安定構造"), std::string::npos) << text;
            EXPECT_NE(text.find("\r\nNODE ="), std::string::npos) << text;
        }
    }
}

TEST(Conditioning, TheRefusalNamesTheNodeDirectionAndMembers)
{
    // An arm of E ratio 1e16 leaves nothing of the leg's stiffness across the
    // arm at its top (node 3): its pivot in X is exactly 0.
    const Outcome out = Solve(ArmDeck(1e16));
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].text,
              "精度不足     部材の剛性の差が大きすぎるため、変位を正しく求められません\r\n"
              "NODE =3     X 方向  剛性が丸め誤差に埋もれています\r\n"
              "剛性最大の部材 =2   剛性最小の部材 =3");
}

TEST(Conditioning, OnEveryPathAResultIsAccurateOrCarriesAClearWord)
{
    // Solved without a word: within 1e-6 of the exact solve. Solved with the
    // warning: within what the warning states. Else refused for its
    // accuracy, never as unstable.
    const ExactModel frames[] = {ArmDeck(1e4),           ArmDeck(1e12),          ArmDeck(1e15),
                                 ArmDeck(1e16),          SlenderArmDeck(1e-4),   SlenderArmDeck(1e-14),
                                 SlenderArmDeck(1e-18),  StiffArmOnAColumn(1e14), StiffArmOnAColumn(1e16)};
    for (std::size_t k = 0; k < std::size(frames); ++k) {
        for (const Path& path : kAllPaths) {
            SCOPED_TRACE("model " + std::to_string(k) + ", " + path.name);
            const Outcome out = Solve(OnPath(frames[k], path));
            if (!out.solved) {
                ASSERT_EQ(out.messages.size(), 1u);
                EXPECT_TRUE(StartsWith(out.messages[0].text, "精度不足     ")) << out.messages[0].text;
                continue;
            }
            if (out.messages.empty()) {
                EXPECT_LT(out.error, AccuracyWarnAbove);
            } else {
                ASSERT_EQ(out.messages.size(), 1u);
                EXPECT_TRUE(StartsWith(out.messages[0].text, "精度低下     ")) << out.messages[0].text;
                EXPECT_LE(out.error, out.stated);
            }
        }
    }
}

TEST(Conditioning, WellConditionedModelsDoNotWarnAndAgreeWithTheExactSolve)
{
    struct Case {
        const char* name;
        ExactModel frame;
    } cases[] = {
        {"arm of one material at 30°", ArmDeck(1)},
        {"arm of E ratio 1e4 at 30°", ArmDeck(1e4)},
        {"stocky inclined cantilever", InclinedCantilever(10000)},
        {"slender inclined cantilever of I 1 cm4", InclinedCantilever(1)},
        {"stiff arm on a column, I ratio 1e6", StiffArmOnAColumn(1e6)},
    };
    for (const Case& c : cases) {
        for (const Path& path : kPaths) {
            SCOPED_TRACE(std::string(c.name) + ", " + path.name);
            const Outcome out = Solve(OnPath(c.frame, path));
            ASSERT_TRUE(out.solved);
            EXPECT_TRUE(out.messages.empty()) << out.messages[0].text;
            // A first correction below the printed digits is not added: what
            // it states bounds the error all the same.
            EXPECT_LE(out.stated, 2.0 * NoCorrectionAbove);
            EXPECT_LE(out.error, out.stated);
        }
    }
}

TEST(Conditioning, TheBenchmarkFramesDoNotWarnOnAnyPath)
{
    analysis::AnalysisRun run;
    // The regular frames of the benchmark, in core and paged, plain and with
    // floors in same-displacement groups.
    const korvel::testing::FrameModel frames[] = {{2, 3, 1, 3, false}, {9, 9, 1, 2, false}, {3, 12, 2, 2, false},
                                                   {1, 30, 4, 2, false}};
    for (const korvel::testing::FrameModel& f : frames) {
        for (const bool grouped : {false, true}) {
            SCOPED_TRACE(std::to_string(f.bays) + "x" + std::to_string(f.storeys) + "x" + std::to_string(f.pieces) +
                         (grouped ? " grouped" : ""));
            std::vector<std::string> lines = korvel::testing::FrameModelLines(f);
            if (grouped) {
                lines.push_back("@DISP");
                const int perLevel = f.bays + 1;
                for (int storey = 1; storey <= f.storeys; ++storey) {
                    std::string line = std::to_string(storey);
                    for (int c = 0; c < perLevel; ++c) line += "," + std::to_string(storey * f.pieces * perLevel + c + 1);
                    lines.push_back(line);
                }
                (std::find(lines.begin(), lines.end(), "@CONT") + 1)->front() = '2';  // analysis type 2
            }
            WorkFolderGuard folder;
            const std::filesystem::path file = folder.File("model.inp");
            textfile::WriteLines(file, lines);
            const AnalysisInputResult read = ReadAnalysisInput(file.string(), false);
            ASSERT_TRUE(read.Read);
            run.SetModel(read.Model);
            ui::ScriptedUiPort port;  // any message box fails the test
            EXPECT_TRUE(RunSolver(run));
            // Nothing above the printed digits: no correction was added.
            EXPECT_LE(run.AnalysisAccuracy.worst, 2.0 * NoCorrectionAbove) << run.AnalysisAccuracy.worst;
            EXPECT_TRUE(run.AccuracyWarningLines.empty());
        }
    }
}

}  // namespace conditioning_test
