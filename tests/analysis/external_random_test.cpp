// Random ill-conditioned frames on the external solver's path against the
// multiple-precision exact solve, drawn afresh on every run: each result is
// accurate to 1e-6 without a word, or warns, or is refused for its accuracy
// only where a long double solve of its equations cannot reach 1e-2; and the
// error it states is never less than its true one. The families:
// - own sections: one to three bays and storeys on fixed bases and one
//   inclined roller at −40° to 40°, every member of its own section (E 2.1e3
//   to 2.1e15 t/cm², I 1e-8 to 1e6 cm⁴, A 1 to 1e4 cm²);
// - roller at 0°: the same frames on a roller at 0° or 180°, E 2.1e2 to
//   2.1e16, I 1e-12 to 1e6 (two digits each); their built-in twin has the
//   roller written as 0,1,r;
// - zero settlement: the same sections on fixed bases, one of them settled by
//   nothing in the load case; the twin leaves the settlement out;
// - soft node: ordinary E and A, the members at one node of I 1e-12 to 1e-4
//   cm⁴, on a roller at 0° or settled by nothing.
// The state of the generator is printed; KORVEL_RANDOM_STATE=<state> draws
// the same frames again, KORVEL_RANDOM_MODELS how many (a multiple of four:
// the families take turns), KORVEL_RANDOM_LIST=1 lists each frame's stated
// and true error, KORVEL_RANDOM_FRAME=<k> analyses frame k alone (of as many
// as it takes to draw it). KORVEL_RANDOM_FIGURES=1 measures instead of testing: each
// frame's built-in twin is solved too, and the outcomes are counted by family.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "analysis/shared/analysis_run.h"
#include "core/paths.h"
#include "driver_test_support.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"
#include "support/exact_model.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace korvel::analysis::external_random_test {
namespace {

using testing::AnalysisEnvironment;
using testing::FakeWindows;
using testing::FileValues;
using testsupport::ExactModel;
using testsupport::Quad;

// xorshift64: the same frames from the same state on every machine.
class Draws {
public:
    explicit Draws(std::uint64_t state) : m_state(state == 0 ? 1 : state) {}
    std::uint64_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    int Pick(int from, int to) { return from + static_cast<int>(Next() % static_cast<std::uint64_t>(to - from + 1)); }
    bool Chance(int percent) { return Pick(0, 99) < percent; }
    std::string Tenths(int from, int to) { return std::to_string(Pick(from, to) / 10.0); }
    // A value of two significant digits times 10 to a power from `from` to `to`.
    std::string TwoDigits(int from, int to)
    {
        return std::to_string(Pick(10, 99) / 10.0) + "e" + std::to_string(Pick(from, to));
    }

private:
    std::uint64_t m_state;
};

enum class Family { OwnSections, RollerAtZero, ZeroSettlement, SoftNode };
constexpr Family Families[] = {Family::OwnSections, Family::RollerAtZero, Family::ZeroSettlement, Family::SoftNode};

const char* NameOf(Family family)
{
    switch (family) {
    case Family::OwnSections: return "own sections";
    case Family::RollerAtZero: return "roller at 0°";
    case Family::ZeroSettlement: return "zero settlement";
    case Family::SoftNode: return "soft node";
    }
    return "";
}

// A frame of the family and its built-in twin (none for an inclined roller).
struct Draw {
    ExactModel frame;
    std::optional<ExactModel> twin;
};

Draw DrawFrame(Draws& d, Family family)
{
    ExactModel f;
    const int bays = d.Pick(1, 3), storeys = d.Pick(1, 3);
    const auto number = [&](int level, int column) { return level * (bays + 1) + column + 1; };
    const bool settled = family == Family::ZeroSettlement || (family == Family::SoftNode && d.Chance(50));
    const int roller = family == Family::OwnSections ? bays : d.Pick(0, bays);
    for (int level = 0; level <= storeys; ++level) {
        for (int c = 0; c <= bays; ++c) {
            const std::string x = std::to_string(5 * c + d.Pick(0, 9) / 10.0), y = std::to_string(3.5 * level);
            if (level > 0) {
                f.nodes.push_back({number(level, c), x, y, 0, 0, 0});
            } else if (c == roller && !settled) {
                const int turn = d.Pick(0, 1);
                const std::string angle =
                    family == Family::OwnSections ? std::to_string(d.Pick(-40, 40)) : (d.Chance(50) ? "0" : "180");
                f.nodes.push_back({number(level, c), x, y, 4, 4, turn, angle});
            } else {
                f.nodes.push_back({number(level, c), x, y, 1, 1, 1});
            }
        }
    }
    const int soft = number(d.Pick(1, storeys), d.Pick(0, bays));
    const auto member = [&](int i, int j) {
        const int k = static_cast<int>(f.members.size()) + 1;
        f.members.push_back({k, i, j, 0, 0, k});
        switch (family) {
        case Family::OwnSections:
            f.sections.push_back({"1e" + std::to_string(d.Pick(0, 4)), "1e" + std::to_string(d.Pick(-8, 6)),
                                  "2.1e" + std::to_string(d.Pick(3, 15))});
            break;
        case Family::SoftNode:
            f.sections.push_back({d.TwoDigits(1, 2), i == soft || j == soft ? d.TwoDigits(-12, -4) : d.TwoDigits(3, 5),
                                  "2100"});
            break;
        default:
            f.sections.push_back({d.TwoDigits(0, 4), d.TwoDigits(-12, 6), "2.1e" + std::to_string(d.Pick(2, 16))});
            break;
        }
    };
    for (int level = 1; level <= storeys; ++level) {
        for (int c = 0; c <= bays; ++c) member(number(level - 1, c), number(level, c));
        for (int c = 0; c < bays; ++c) member(number(level, c), number(level, c + 1));
    }
    for (int k = 0; k < 3; ++k) {
        f.loads.push_back({1, number(d.Pick(1, storeys), d.Pick(0, bays)), d.Tenths(-20, 20), d.Tenths(-20, 20),
                           d.Tenths(-10, 10)});
    }
    Draw draw{f, f};
    if (settled) {
        draw.frame.forced.push_back({1, number(0, d.Pick(0, bays)), "0", "0", "0"});
    } else if (family == Family::OwnSections) {
        draw.twin.reset();
    } else {
        ExactModel::Node& n = draw.twin->nodes[static_cast<std::size_t>(draw.twin->Index(number(0, roller)))];
        n.u = 0;
        n.v = 1;
        n.angle = "0";
    }
    return draw;
}

// The wider families (FiguresOfTheWiderFamilies), drawn apart from those
// above: one to four bays and storeys, one to three load cases of loads at
// up to five nodes, some member ends pinned (never both ends of a member at a
// node that no other member holds), every member of its own section (E 2.1e2
// to 2.1e16 t/cm², I 1e-12 to 1e6 cm⁴, A 1 to 1e4 cm², two digits each), or
// ordinary members with one node on members of I 1e-12 to 1e-4 cm⁴; on a
// roller at 0°, 180° or −40° to 40°, or with a base settled by nothing.
Draw DrawWideFrame(Draws& d, bool own)
{
    ExactModel f;
    const int bays = d.Pick(1, 4), storeys = d.Pick(1, 4);
    f.cases = d.Pick(1, 3);
    const auto number = [&](int level, int column) { return level * (bays + 1) + column + 1; };
    const bool settled = d.Chance(30);
    const int roller = d.Pick(0, bays);
    const int angleKind = d.Pick(0, 2);
    for (int level = 0; level <= storeys; ++level) {
        for (int c = 0; c <= bays; ++c) {
            const std::string x = std::to_string(5 * c + d.Pick(0, 9) / 10.0), y = std::to_string(3.5 * level);
            if (level > 0) {
                f.nodes.push_back({number(level, c), x, y, 0, 0, 0});
            } else if (c == roller && !settled) {
                const std::string angle =
                    angleKind == 0 ? "0" : angleKind == 1 ? "180" : std::to_string(d.Pick(-40, 40));
                f.nodes.push_back({number(level, c), x, y, 4, 4, d.Pick(0, 1), angle});
            } else {
                f.nodes.push_back({number(level, c), x, y, 1, 1, 1});
            }
        }
    }
    const int soft = number(d.Pick(1, storeys), d.Pick(0, bays));
    const auto member = [&](int i, int j, bool column) {
        const int k = static_cast<int>(f.members.size()) + 1;
        // A beam's end may be pinned; a column's never (the frame keeps its turns held).
        const int pinI = !column && d.Chance(8) ? 1 : 0, pinJ = !column && pinI == 0 && d.Chance(8) ? 1 : 0;
        f.members.push_back({k, i, j, pinI, pinJ, k});
        if (own) {
            f.sections.push_back({d.TwoDigits(0, 4), d.TwoDigits(-12, 6), "2.1e" + std::to_string(d.Pick(2, 16))});
        } else {
            f.sections.push_back({d.TwoDigits(1, 2), i == soft || j == soft ? d.TwoDigits(-12, -4) : d.TwoDigits(3, 5),
                                  "2100"});
        }
    };
    for (int level = 1; level <= storeys; ++level) {
        for (int c = 0; c <= bays; ++c) member(number(level - 1, c), number(level, c), true);
        for (int c = 0; c < bays; ++c) member(number(level, c), number(level, c + 1), false);
    }
    for (int lc = 1; lc <= f.cases; ++lc) {
        const int loads = d.Pick(1, 5);
        for (int k = 0; k < loads; ++k) {
            f.loads.push_back({lc, number(d.Pick(1, storeys), d.Pick(0, bays)), d.Tenths(-20, 20), d.Tenths(-20, 20),
                               d.Tenths(-10, 10)});
        }
    }
    Draw draw{f, f};
    if (settled) {
        draw.frame.forced.push_back({1, number(0, d.Pick(0, bays)), "0", "0", "0"});
    } else if (angleKind == 2) {
        draw.twin.reset();
    } else {
        ExactModel::Node& n = draw.twin->nodes[static_cast<std::size_t>(draw.twin->Index(number(0, roller)))];
        n.u = 0;
        n.v = 1;
        n.angle = "0";
    }
    return draw;
}

// Frame k of the wider drawing from `state` (the two kinds taking turns, as
// FiguresOfTheWiderFamilies draws them).
Draw DrawnWideFrame(std::uint64_t state, int k)
{
    Draws d(state);
    for (int j = 0; j < k; ++j) DrawWideFrame(d, j % 2 == 0);
    return DrawWideFrame(d, k % 2 == 0);
}

// Frame k of the drawing from `state`.
Draw DrawnFrame(std::uint64_t state, int k)
{
    Draws d(state);
    for (int j = 0; j < k; ++j) DrawFrame(d, Families[j % 4]);
    return DrawFrame(d, Families[k % 4]);
}

// The one frame to analyse (KORVEL_RANDOM_FRAME), or -1 for all; at least
// `models` grows to draw it.
int OnlyFrame(int& models)
{
    const char* e = std::getenv("KORVEL_RANDOM_FRAME");
    if (e == nullptr) return -1;
    const int k = std::atoi(e);
    models = std::max(models, k + 1);
    return k;
}

// The frame's model lines, one a line.
std::string ModelText(const ExactModel& f)
{
    std::string text;
    for (const std::string& line : f.Lines()) text += line + "\n";
    return text;
}

// A fresh state for every run, unless KORVEL_RANDOM_STATE gives one.
std::uint64_t StateOfThisRun()
{
    if (const char* e = std::getenv("KORVEL_RANDOM_STATE")) return std::strtoull(e, nullptr, 10);
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// Exact displacements of one load case (three per node) with those that the
// external solver's results give as 0 set to 0: every value of 1e-13 or less
// of a kind (translations, rotations) that moves by no more than that
// anywhere, or that is within a millionth of the largest of its kind.
std::vector<Quad> AsTheExternalResultsKeepThem(std::vector<Quad> exact)
{
    Quad largest[2] = {0, 0};
    for (std::size_t k = 0; k < exact.size(); ++k) {
        largest[k % 3 == 2 ? 1 : 0] = std::max(largest[k % 3 == 2 ? 1 : 0], testsupport::QuadAbs(exact[k]));
    }
    for (std::size_t k = 0; k < exact.size(); ++k) {
        const Quad kindLargest = largest[k % 3 == 2 ? 1 : 0];
        const Quad a = testsupport::QuadAbs(exact[k]);
        if (a <= Quad(1e-13) && (kindLargest <= Quad(1e-13) || a <= Quad(1e-6) * kindLargest)) exact[k] = 0;
    }
    return exact;
}

class ExternalRandomFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedProgram = core::ProgramFolder;
        core::ProgramFolder = KORVEL_PROGRAM_DIR;
    }
    void TearDown() override { core::ProgramFolder = m_savedProgram; }

    struct Outcome {
        int result = 0;
        std::string messages;
        double stated = 0.0;
        double error = 0.0;  // against the exact solve, where solved
        std::vector<double> computed;  // the displacements of load case 1, where solved
        std::vector<Quad> exact;       // the exact ones as compared
    };

    // The analysis of the frame, its displacements of load case 1 against the
    // exact ones. The external solver's results are read with a value of
    // magnitude 1e-13 or less as 0 where it is rounding (every value of its
    // kind that small, or it within a millionth of the largest of its kind);
    // so are the exact ones here, unless `builtIn` (the built-in solver's
    // results keep such values).
    Outcome Analyse(const ExactModel& f, std::vector<Quad> exact, bool builtIn = false)
    {
        ui.messages.clear();
        ui.Queue(ui::Answer::Ok, 2);
        AnalysisRun run;
        env.UseModelLines(f.Lines());
        Outcome out;
        out.result = RunStaticAnalysis(run, analysis::testing::IgnoreModelRead);
        for (const ui::Message& m : ui.messages) out.messages += m.text + "\n";
        out.stated = run.AnalysisAccuracy.worst;
        if (out.result == 0) return out;
        if (!builtIn) exact = AsTheExternalResultsKeepThem(std::move(exact));
        const std::vector<double> all = FileValues(env.ResultFolder() / "FT021");
        out.computed.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(3 * f.nodes.size()));
        out.error = f.RelativeError(exact, out.computed);
        out.exact = std::move(exact);
        return out;
    }

    // The worst relative error of the results (FT021) over every load case:
    // of the cases that the external solver solved (every case of a frame on
    // a roller, a settled case) against the exact displacements as its
    // results keep them, of the others, and of a built-in twin (`builtIn`),
    // against them as they are.
    double ErrorOfEveryCase(const ExactModel& f, const std::vector<std::vector<Quad>>& exact, bool builtIn = false)
    {
        std::vector<std::vector<Quad>> kept;
        for (std::size_t lc = 0; lc < exact.size(); ++lc) {
            const bool settled = std::any_of(f.forced.begin(), f.forced.end(), [&](const ExactModel::Forced& s) {
                return s.loadCase == static_cast<int>(lc) + 1;
            });
            kept.push_back(!builtIn && (f.HasRollers() || settled) ? AsTheExternalResultsKeepThem(exact[lc]) : exact[lc]);
        }
        return f.TrueError(FileValues(env.ResultFolder() / "FT021"), kept);
    }

    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort ui;

private:
    std::string m_savedProgram;
};

bool Silent(const std::string& messages) { return messages.empty(); }
bool Warned(const std::string& messages) { return messages.rfind("精度低下", 0) == 0; }

TEST_F(ExternalRandomFrames, AreAccurateOrSayHowFarTheyAreOff)
{
    if (std::getenv("KORVEL_RANDOM_FIGURES") != nullptr) GTEST_SKIP() << "measuring";
    const std::uint64_t state = StateOfThisRun();
    std::printf("  KORVEL_RANDOM_STATE=%llu\n", static_cast<unsigned long long>(state));
    RecordProperty("KORVEL_RANDOM_STATE", std::to_string(state));
    int models = 48;
    if (const char* e = std::getenv("KORVEL_RANDOM_MODELS")) models = std::atoi(e);
    const bool list = std::getenv("KORVEL_RANDOM_LIST") != nullptr;
    const int only = OnlyFrame(models);
    Draws d(state);
    int silent = 0, warned = 0, refused = 0;
    for (int k = 0; k < models; ++k) {
        const Family family = Families[k % 4];
        const Draw draw = DrawFrame(d, family);
        if (only >= 0 && k != only) continue;
        const ExactModel& f = draw.frame;
        SCOPED_TRACE("KORVEL_RANDOM_STATE=" + std::to_string(state) + " frame " + std::to_string(k) + " (" +
                     NameOf(family) + ")");
        const Outcome out = Analyse(f, f.Precise()[0]);
        EXPECT_EQ(std::string::npos, out.messages.find("不安定構造")) << out.messages;
        if (list || only >= 0) {
            std::printf("  frame %d (%s): %s, stated %.3g true %.3g\n%s", k, NameOf(family),
                        out.result == 0 ? "refused" : Silent(out.messages) ? "silent" : "warned", out.stated, out.error,
                        only >= 0 ? (out.messages + ModelText(f)).c_str() : "");
        }
        if (only >= 0) std::printf("  a long double elimination: %.3g off\n", f.ExtendedError());
        for (std::size_t e = 0; only >= 0 && e < out.computed.size(); ++e) {
            std::printf("  node %d %s: %.17g exact %.17g\n", f.nodes[e / 3].number, e % 3 == 0 ? "x" : e % 3 == 1 ? "y" : "r",
                        out.computed[e], static_cast<double>(out.exact[e]));
        }
        if (out.result == 0) {
            ++refused;
            EXPECT_EQ(0u, out.messages.rfind("精度不足", 0)) << out.messages;
            EXPECT_GT(f.ExtendedError(), 1e-2) << out.messages;
            continue;
        }
        if (Silent(out.messages)) {
            ++silent;
            EXPECT_LE(out.error, 1e-6) << "stated " << out.stated;
        } else {
            ++warned;
            EXPECT_TRUE(Warned(out.messages)) << out.messages;
        }
        EXPECT_LE(out.error, std::fmax(out.stated, 1e-14)) << out.messages;
    }
    if (only < 0) EXPECT_GT(silent, models / 2);
    std::printf("  random frames: %d accurate, %d warned, %d refused for their accuracy\n", silent, warned, refused);
}

// A roller at 0° that the frame moves by 1.29e-13 m along its free
// direction, against translations of up to 4.3e-4 m: the external solver
// gives 9.5e-14, which is set to 0 as rounding. What was stated was the
// larger of what setting it to 0 moves and the solver's own error, 2.2e-10,
// while the result was 3.0e-10 off; the two together are stated now.
TEST_F(ExternalRandomFrames, ADisplacementSetToZeroStatesItsOwnErrorToo)
{
    const Draw draw = DrawnFrame(6854374075295160243ull, 361);
    const Outcome out = Analyse(draw.frame, draw.frame.Precise()[0]);
    ASSERT_NE(0, out.result) << out.messages;
    EXPECT_TRUE(Silent(out.messages)) << out.messages;
    EXPECT_GT(out.error, 1e-10);
    EXPECT_LE(out.error, out.stated);
    EXPECT_LE(out.stated, 1e-9);
}

// Two frames of one drawing whose top storey is a four-bar linkage of stiff
// beams on columns of almost no bending stiffness (on a roller at 0°): their
// solutions take Krylov corrections, after which the factors' corrections no
// longer show what is left; they were stated at 1e-14 while 3e-13 and 7e-13
// off. What they state now holds their error, and they stay silent.
TEST_F(ExternalRandomFrames, AfterKrylovCorrectionsStateNoLessThanTheirError)
{
    Draws d(1035246417149668023ull);
    for (int k = 0; k <= 417; ++k) {
        const Draw draw = DrawFrame(d, Families[k % 4]);
        if (k != 9 && k != 417) continue;
        SCOPED_TRACE("frame " + std::to_string(k));
        const Outcome out = Analyse(draw.frame, draw.frame.Precise()[0]);
        ASSERT_NE(0, out.result) << out.messages;
        EXPECT_TRUE(Silent(out.messages)) << out.messages;
        EXPECT_LE(out.error, out.stated);
        EXPECT_LE(out.stated, 1e-8);
    }
}

// Built-in twins whose solutions turn a member of almost no bending stiffness
// by far more than anything moves (up to 2e8 rad against translations of
// 3e-4 m): their translations were measured against the rotations, and stated
// at 1e-14 and 4.3e-10 while 1.2e-11 and 4e-9 off. Each kind is measured
// against its own values now.
TEST_F(ExternalRandomFrames, BuiltInTwinsOfHugeRotationsStateNoLessThanTheirError)
{
    const struct {
        std::uint64_t state;
        int frame;
    } twins[] = {{5550001, 14}, {5550003, 134}};
    for (const auto& t : twins) {
        Draws d(t.state);
        for (int k = 0; k <= t.frame; ++k) {
            const Draw draw = DrawFrame(d, Families[k % 4]);
            if (k != t.frame) continue;
            SCOPED_TRACE("KORVEL_RANDOM_STATE=" + std::to_string(t.state) + " frame " + std::to_string(k));
            ASSERT_TRUE(draw.twin.has_value());
            const Outcome out = Analyse(*draw.twin, draw.frame.Precise()[0], true);
            ASSERT_NE(0, out.result) << out.messages;
            EXPECT_TRUE(Silent(out.messages)) << out.messages;
            EXPECT_LE(out.error, out.stated);
            EXPECT_LE(out.stated, 1e-7);
        }
    }
}

// A built-in twin whose corrections shrank and then slowed down, each step's
// rate nearer 1, with no long double factors to go on: the last rate taken
// for the rest stated 1e-2 (a warning) while the result was 6.7 off. It is
// refused for its accuracy.
TEST_F(ExternalRandomFrames, BuiltInTwinWhoseCorrectionsSlowDownIsRefused)
{
    Draws d(1273204686010169926ull);
    for (int k = 0; k <= 37; ++k) {
        const Draw draw = DrawFrame(d, Families[k % 4]);
        if (k != 37) continue;
        ASSERT_TRUE(draw.twin.has_value());
        const Outcome out = Analyse(*draw.twin, draw.frame.Precise()[0], true);
        EXPECT_EQ(0, out.result) << "stated " << out.stated << " true " << out.error;
        EXPECT_EQ(0u, out.messages.rfind("精度不足", 0)) << out.messages;
        EXPECT_GT(draw.twin->ExtendedError(), 1e-2);
    }
}

// A built-in twin with a node on members of I 1.3e-7 and 2.5e-8 cm⁴ whose
// three moments (−0.2, 0.9 and −0.7 t·m) sum to 0 in Doubles, and to the
// rounding of their values in the exact solve: that difference turns the node
// 3.8e-5 of its turn, which no correction shows (the residual is of the sum
// as the program has it). It was stated at 1e-13 and given without a word;
// what the rounding of the values may make of it is stated now, and warned.
TEST_F(ExternalRandomFrames, BuiltInTwinTurnedByItsLoadsRoundingIsWarned)
{
    const Draw draw = DrawnFrame(3235513997100235407ull, 19);
    ASSERT_TRUE(draw.twin.has_value());
    const Outcome out = Analyse(*draw.twin, draw.frame.Precise()[0], true);
    ASSERT_NE(0, out.result) << out.messages;
    EXPECT_TRUE(Warned(out.messages)) << "stated " << out.stated << " true " << out.error;
    EXPECT_GT(out.error, 1e-6);
    EXPECT_LE(out.error, out.stated) << out.messages;
    EXPECT_LE(out.stated, 1e-2);
}

// Built-in twins in which a very stiff inclined member (E up to 2.1e16, 0.1 m
// out of plumb over 3.5 m) turns as a whole: the double factors hold that
// turn stiff through the rounding of its E·A/L, and so do the long double
// ones, so that no correction through them shows the error. One was given at
// 1e-13 without a word while 0.976 off, the other warned at 3.4e-3 while
// wholly off; so were two more (a stiff column on a roller at 0° given at
// 1.3e-12 while 5e-3 off, and one warned at 1.8e-3 while wholly off). Solved
// through a Krylov space of the model's own stiffness, the turn shows: none
// is given without a word, and what is given states no less than its error
// (the other, refused for it, is now solved by those steps:
// BuiltInTwinWhoseKrylovStepsSolveItIsSolvedByThem). So too a column of E·A 8.6e17 t on a roller at 0°, held at its head by a
// beam of I 2.2e-8 cm⁴, whose turn the factors hold about 1e10 times too
// stiff and only a residual at the rounding level drives (given at 4.8e-11
// while 2.1e-6 off: the steps ended at that level before they found it; one
// like it, whose turn shows only in the second step past that level, at
// 3.4e-11 while 1.4e-6 off), and
// a frame of stiffnesses 1.9e27 apart whose factors see less than nothing of
// its residual (warned at 7.6e-3 while 95 % off).
TEST_F(ExternalRandomFrames, BuiltInTwinsTurningAStiffMemberAsAWholeAreNotSilent)
{
    const struct {
        std::uint64_t state;
        int frame;
    } twins[] = {{17724071416439808115ull, 5}, {5150001, 365}, {1234567, 453},
                 {13467040109469648765ull, 13}, {17397677850622612676ull, 369}, {10612596195061401009ull, 333}};
    for (const auto& t : twins) {
        SCOPED_TRACE("KORVEL_RANDOM_STATE=" + std::to_string(t.state) + " frame " + std::to_string(t.frame));
        const Draw draw = DrawnFrame(t.state, t.frame);
        ASSERT_TRUE(draw.twin.has_value());
        const Outcome out = Analyse(*draw.twin, draw.frame.Precise()[0], true);
        EXPECT_FALSE(Silent(out.messages)) << "stated " << out.stated << " true " << out.error;
        if (out.result == 0) {
            EXPECT_EQ(0u, out.messages.rfind("精度不足", 0)) << out.messages;
        } else {
            EXPECT_TRUE(Warned(out.messages)) << out.messages;
            EXPECT_LE(out.error, out.stated) << out.messages;
        }
    }
}

// A built-in twin whose stiff member turns as a whole, which the Krylov steps
// of the check find and solve but the long double factors do not: it was
// refused. The solution corrected through those steps, and checked again,
// is given as the external path gives it.
TEST_F(ExternalRandomFrames, BuiltInTwinWhoseKrylovStepsSolveItIsSolvedByThem)
{
    const Draw draw = DrawnFrame(4455667788990ull, 114);
    ASSERT_TRUE(draw.twin.has_value());
    const Outcome out = Analyse(*draw.twin, draw.frame.Precise()[0], true);
    ASSERT_NE(0, out.result) << out.messages;
    EXPECT_LE(out.error, out.stated) << out.messages;
    EXPECT_LE(out.error, 1e-12) << out.messages;
    EXPECT_GT(draw.twin->ExtendedError(), 1e-2);
}

// Wider frames with a beam end pinned on a member whose bending stiffness is
// far below its axial one (I 5.6e-10 cm⁴ beside an area of 370 cm²: 4EI/L
// below 1e-14 of E·A/L), on the external solver's path. The pinned end was
// left out of the member's stiffness without being condensed: its other end
// kept the bending stiffness of a member fixed at both ends, and the results
// were off by up to 3.1e-2 without a word (1e-13 to 2.4e-8 stated), while
// their built-in twins were right to 1e-15. They are solved now.
TEST_F(ExternalRandomFrames, PinnedEndsOfMembersOfLittleBendingBesideTheirAreaAreSolved)
{
    const struct {
        std::uint64_t state;
        int frame;
    } frames[] = {{112002, 44}, {112002, 89}, {112002, 159}, {10872905126392252471ull, 221},
                  {18113497686532518952ull, 28}, {4256193174161466930ull, 336}};
    for (const auto& t : frames) {
        SCOPED_TRACE("KORVEL_RANDOM_STATE=" + std::to_string(t.state) + " wider frame " + std::to_string(t.frame));
        const Draw draw = DrawnWideFrame(t.state, t.frame);
        const std::vector<std::vector<Quad>> exact = draw.frame.Precise();
        const Outcome out = Analyse(draw.frame, exact[0]);
        ASSERT_NE(0, out.result) << out.messages;
        EXPECT_TRUE(Silent(out.messages)) << out.messages;
        const double error = ErrorOfEveryCase(draw.frame, exact);
        EXPECT_LE(error, 1e-12) << "stated " << out.stated;
        EXPECT_LE(error, std::fmax(out.stated, 1e-14));
    }
}

// A column of E·A 8.6e17 t on a roller at 0°, held at its head by a beam of
// I 2.2e-8 cm⁴: the external solver's factors hold the column's turn about
// 1e10 times too stiff, and only a residual at the rounding level drives it.
// Its result was given without a word at 2.7e-7 while 3.4e-6 off; solved
// through a Krylov space of the model's own stiffness, the turn shows, and
// the error stated holds the true one.
TEST_F(ExternalRandomFrames, AStiffColumnTurnedAsAWholeIsNotSilent)
{
    const Draw draw = DrawnFrame(13467040109469648765ull, 13);
    const Outcome out = Analyse(draw.frame, draw.frame.Precise()[0]);
    EXPECT_FALSE(Silent(out.messages)) << "stated " << out.stated << " true " << out.error;
    if (out.result == 0) {
        EXPECT_EQ(0u, out.messages.rfind("精度不足", 0)) << out.messages;
    } else {
        EXPECT_TRUE(Warned(out.messages)) << out.messages;
        EXPECT_GT(out.error, 1e-6);
        EXPECT_LE(out.error, out.stated) << out.messages;
        EXPECT_LE(out.stated, 1e-4) << out.messages;
    }
}

// Frames whose check through a Krylov space of the model's own stiffness
// stops short of its end: on the external path one bay of three storeys on
// a roller at 0° (members of E 2.1e3 to 2.1e15 t/cm² and I 1.9e-12 to 980
// cm⁴), whose steps through the long double factors lose the residual in
// rounding far above their end after a step that showed the factors holding
// a motion stiffer than K does, and through the double ones lose it too; on
// the built-in path the twin of a four-storey frame whose members'
// stiffnesses are more than 1e19 apart, whose factors see less than nothing
// of its residual. What the steps reach bounds nothing: each path states the
// error as unbounded and refuses. (The external solver stated twice what its
// steps had reached, 7.3e-7.)
TEST_F(ExternalRandomFrames, WhereTheChecksStepsStopShortBothSolversRefuse)
{
    const Draw external = DrawnFrame(7710002ull, 201);
    const Draw wide = DrawnWideFrame(31415926001ull, 504);
    ASSERT_TRUE(wide.twin.has_value());
    const struct {
        const char* path;
        const ExactModel& frame;
        const ExactModel& exact;
        bool builtIn;
    } frames[] = {{"the external solver", external.frame, external.frame, false},
                  {"the built-in solver", *wide.twin, wide.frame, true}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.path);
        const Outcome out = Analyse(f.frame, f.exact.Precise()[0], f.builtIn);
        EXPECT_EQ(0, out.result);
        EXPECT_EQ(0u, out.messages.rfind("精度不足", 0)) << out.messages;
        EXPECT_NE(std::string::npos, out.messages.find("剛性が丸め誤差に埋もれています")) << out.messages;
        EXPECT_TRUE(std::isinf(out.stated)) << out.stated;
    }
}

// Settled frames whose other load cases the built-in run solves: the run
// recorded the error of its external cases alone (1e-13, and 7.4e-12 where
// the built-in cases had been warned of at 5.1e-5), while the built-in cases
// were 2.6e-11 and 2.5e-5 off. The run records the worse of the two now.
TEST_F(ExternalRandomFrames, ARunOfBothSolversRecordsTheWorseOfTheirErrors)
{
    const struct {
        std::uint64_t state;
        int frame;
    } frames[] = {{10872905126392252471ull, 372}, {4256193174161466930ull, 4}};
    for (const auto& t : frames) {
        SCOPED_TRACE("KORVEL_RANDOM_STATE=" + std::to_string(t.state) + " wider frame " + std::to_string(t.frame));
        const Draw draw = DrawnWideFrame(t.state, t.frame);
        ASSERT_FALSE(draw.frame.forced.empty());
        ASSERT_GT(draw.frame.cases, 1);
        const std::vector<std::vector<Quad>> exact = draw.frame.Precise();
        const Outcome out = Analyse(draw.frame, exact[0]);
        ASSERT_NE(0, out.result) << out.messages;
        const double error = ErrorOfEveryCase(draw.frame, exact);
        EXPECT_GT(error, 1e-11);
        EXPECT_LE(error, out.stated) << out.messages;
        EXPECT_LE(out.stated, 1e-4) << out.messages;
    }
}

// The outcomes of one family, on the external path and for its built-in twins.
struct Tally {
    int frames = 0;
    int silent = 0;
    int silentWrong = 0;  // silent, and more than 1e-6 off
    int understated = 0;  // solved, and its true error past what it states (1e-14 at least)
    int warned = 0;
    double lowestOver = std::numeric_limits<double>::infinity(), highestOver = 0.0;  // stated / true of the warned
    int refused = 0;
    int refusedReachable = 0;  // a long double solve reaches 1e-2
    int refusedTwinExact = 0;  // the built-in twin solved to 1e-12 or better
    double worstSilent = 0.0;

    void Take(const char* kind, int frame, double stated, double error, const std::string& messages, int result,
              double extended, double twinError, bool list)
    {
        ++frames;
        const char* what = "";
        if (result == 0) {
            ++refused;
            what = "refused";
            if (extended < 1e-2) ++refusedReachable;
            if (twinError <= 1e-12) ++refusedTwinExact;
        } else if (messages.empty()) {
            ++silent;
            what = "silent";
            worstSilent = std::max(worstSilent, error);
            if (error > 1e-6) ++silentWrong;
        } else {
            ++warned;
            what = "warned";
            lowestOver = std::min(lowestOver, stated / error);
            highestOver = std::max(highestOver, stated / error);
        }
        if (result != 0 && error > std::fmax(stated, 1e-14)) ++understated;
        if (list) std::printf("  %s %d: %s stated %.3g true %.3g\n", kind, frame, what, stated, error);
    }

    void Print(const char* name) const
    {
        std::printf("  %-24s %5d frames: %5d silent (worst %.1e; %d more than 1e-6 off), %d stating less than their "
                    "error, %d warned (stated/true %.2g to %.2g), %d refused (%d that long double reaches to 1e-2, "
                    "%d whose twin is exact)\n",
                    name, frames, silent, worstSilent, silentWrong, understated, warned, warned ? lowestOver : 0.0,
                    highestOver, refused, refusedReachable, refusedTwinExact);
    }
};

// A figures run: its state (printed), how many frames it draws
// (KORVEL_RANDOM_MODELS, 400 unless given), whether each is listed, and the
// one frame to analyse (−1 for all).
struct FiguresRun {
    std::uint64_t state = 0;
    int models = 400;
    bool list = false;
    int only = -1;
};

FiguresRun StartFigures()
{
    FiguresRun run;
    run.state = StateOfThisRun();
    std::printf("  KORVEL_RANDOM_STATE=%llu\n", static_cast<unsigned long long>(run.state));
    if (const char* e = std::getenv("KORVEL_RANDOM_MODELS")) run.models = std::atoi(e);
    run.list = std::getenv("KORVEL_RANDOM_LIST") != nullptr;
    run.only = OnlyFrame(run.models);
    return run;
}

// The figures of the families on both paths (KORVEL_RANDOM_FIGURES=1): not
// run in CI.
TEST_F(ExternalRandomFrames, FiguresOfTheFamiliesOnBothPaths)
{
    if (std::getenv("KORVEL_RANDOM_FIGURES") == nullptr) GTEST_SKIP() << "KORVEL_RANDOM_FIGURES=1 measures";
    const FiguresRun figures = StartFigures();
    const int models = figures.models, only = figures.only;
    const bool list = figures.list;
    Draws d(figures.state);
    Tally external[4], twins[4];
    for (int k = 0; k < models; ++k) {
        const int family = k % 4;
        const Draw draw = DrawFrame(d, Families[family]);
        if (only >= 0 && k != only) continue;
        const std::vector<Quad> exact = draw.frame.Precise()[0];
        const Outcome out = Analyse(draw.frame, exact);
        double twinError = std::numeric_limits<double>::infinity();
        if (draw.twin) {
            const Outcome twin = Analyse(*draw.twin, exact, true);
            if (twin.result != 0) twinError = twin.error;
            twins[family].Take("twin", k, twin.stated, twin.error, twin.messages, twin.result,
                               twin.result == 0 ? draw.twin->ExtendedError() : 0.0,
                               std::numeric_limits<double>::infinity(), list);
        }
        external[family].Take(NameOf(Families[family]), k, out.stated, out.error, out.messages, out.result,
                              out.result == 0 ? draw.frame.ExtendedError() : 0.0, twinError, list);
    }
    for (int family = 0; family < 4; ++family) {
        external[family].Print(NameOf(Families[family]));
        if (twins[family].frames > 0) twins[family].Print((std::string(NameOf(Families[family])) + ", twins").c_str());
    }
}

// The figures of the wider families (DrawWideFrame) on both paths
// (KORVEL_RANDOM_FIGURES=1; KORVEL_RANDOM_MODELS frames, the two kinds taking
// turns): not run in CI. Every load case is compared.
TEST_F(ExternalRandomFrames, FiguresOfTheWiderFamilies)
{
    if (std::getenv("KORVEL_RANDOM_FIGURES") == nullptr) GTEST_SKIP() << "KORVEL_RANDOM_FIGURES=1 measures";
    const FiguresRun figures = StartFigures();
    const int models = figures.models, only = figures.only;
    const bool list = figures.list;
    Draws d(figures.state);
    Tally external[2], twins[2];
    const char* names[2] = {"wide own sections", "wide soft node"};
    for (int k = 0; k < models; ++k) {
        const int kind = k % 2;
        const Draw draw = DrawWideFrame(d, kind == 0);
        if (only >= 0 && k != only) continue;
        const std::vector<std::vector<Quad>> exact = draw.frame.Precise();
        Outcome out = Analyse(draw.frame, exact[0]);
        if (out.result != 0) out.error = std::max(out.error, ErrorOfEveryCase(draw.frame, exact));
        double twinError = std::numeric_limits<double>::infinity();
        if (draw.twin) {
            Outcome twin = Analyse(*draw.twin, exact[0], true);
            if (twin.result != 0) twin.error = std::max(twin.error, ErrorOfEveryCase(*draw.twin, exact, true));
            if (twin.result != 0) twinError = twin.error;
            twins[kind].Take("twin", k, twin.stated, twin.error, twin.messages, twin.result,
                             twin.result == 0 ? draw.twin->ExtendedError() : 0.0,
                             std::numeric_limits<double>::infinity(), list);
        }
        external[kind].Take(names[kind], k, out.stated, out.error, out.messages, out.result,
                            out.result == 0 ? draw.frame.ExtendedError() : 0.0, twinError, list);
        if (only >= 0) std::printf("%s%s", out.messages.c_str(), ModelText(draw.frame).c_str());
    }
    for (int kind = 0; kind < 2; ++kind) {
        external[kind].Print(names[kind]);
        if (twins[kind].frames > 0) twins[kind].Print((std::string(names[kind]) + ", twins").c_str());
    }
}

}  // namespace
}  // namespace korvel::analysis::external_random_test
