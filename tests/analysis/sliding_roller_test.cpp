// A member pinned at both ends that stands on an inclined roller across its
// own axis holds nothing along the roller's slide: the roller's node slides
// freely, and the frame is a mechanism whatever the roller's angle is written
// as (0°, 180°, 360°, −180°, a tiny angle, or 90°, 270°, −90° under a
// horizontal strut). Every such frame is refused, loaded along the slide or
// not, with the instability message naming the roller's node and the
// direction it slides in; in core and paged, with and without groups, the
// roller's turn free or held. The same frame with the member rigid at both
// ends solves, and agrees with the exact solve; so do frames on rollers at
// other angles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/solver_tables.h"
#include "core/paths.h"
#include "driver_test_support.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"
#include "support/exact_model.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace korvel::analysis::sliding_roller_test {
namespace {

using testing::AnalysisEnvironment;
using testing::FakeWindows;
using testing::FileValues;
using testsupport::ExactModel;

// A roller angle as written on the node card, and the direction the roller
// slides along: 1 X, 2 Y.
struct Angle {
    const char* text;
    int slide;
};

// The angles at which a roller slides exactly along an axis.
constexpr Angle kQuarterTurns[] = {{"0", 1},   {"180", 1}, {"-180", 1}, {"360", 1}, {"1e-300", 1},
                                   {"90", 2},  {"270", 2}, {"-90", 2},  {"720", 1}, {"-270", 2}};

// A frame of `bays` bays of 6 m and `storeys` storeys of 3.5 m on fixed feet
// but one, which stands on the roller; the column above that foot is pinned
// at both ends (rigid in the twin). A roller that slides in Y has the frame
// turned a quarter turn counterclockwise: its columns are struts from a wall.
struct Frame {
    int bays = 1;
    int storeys = 1;
    int rollerColumn = 1;  // the column line of the roller's foot, 0..bays
    Angle angle = {"0", 1};
    bool turnFree = false;          // the roller coded 4,4,0 (else 4,4,1)
    bool loadedAlongSlide = false;  // a force on the roller's node along its slide
    bool grouped = false;           // a same-displacement group on every floor
    bool held = false;              // the twin: the member on the roller rigid at both ends
    int cases = 1;
    std::vector<int> numbers;  // node numbers by level and column line, where not the plain ones
    double stiffness = 1.0;    // the beams' second moment against the columns'
};

int NodeNumber(const Frame& f, int level, int column)
{
    const int k = level * (f.bays + 1) + column;
    return f.numbers.empty() ? k + 1 : f.numbers.at(static_cast<std::size_t>(k));
}

int RollerNode(const Frame& f) { return NodeNumber(f, 0, f.rollerColumn); }

int NodeCount(const Frame& f) { return (f.bays + 1) * (f.storeys + 1); }

ExactModel ModelOf(const Frame& f)
{
    ExactModel m;
    m.cases = f.cases;
    const bool turned = f.angle.slide == 2;
    for (int level = 0; level <= f.storeys; ++level) {
        for (int c = 0; c <= f.bays; ++c) {
            const double x = 6.0 * c, y = 3.5 * level;
            ExactModel::Node n{NodeNumber(f, level, c), turned ? 0.0 - y : x, turned ? x : y};
            if (level == 0 && c == f.rollerColumn) {
                n.u = n.v = 4;
                n.r = f.turnFree ? 0 : 1;
                n.angle = f.angle.text;
            } else if (level == 0) {
                n.u = n.v = n.r = 1;
            }
            m.nodes.push_back(n);
        }
    }
    m.sections = {{"134", "72100", "2100"}, {"190", std::to_string(114000 * f.stiffness), "2100"}};
    int e = 0;
    for (int level = 1; level <= f.storeys; ++level) {
        for (int c = 0; c <= f.bays; ++c) {
            const bool pendulum = level == 1 && c == f.rollerColumn && !f.held;
            m.members.push_back({++e, NodeNumber(f, level - 1, c), NodeNumber(f, level, c), pendulum ? 1 : 0,
                                 pendulum ? 1 : 0, 1});
        }
        for (int c = 0; c < f.bays; ++c) {
            m.members.push_back({++e, NodeNumber(f, level, c), NodeNumber(f, level, c + 1), 0, 0, 2});
        }
    }
    if (f.grouped) {
        for (int level = 1; level <= f.storeys; ++level) {
            std::vector<int> group;
            for (int c = 0; c <= f.bays; ++c) group.push_back(NodeNumber(f, level, c));
            m.groups.push_back(group);
        }
    }
    // Floor loads down the columns and sideways at the first column line
    // (turned with the frame), and along the roller's slide on its node.
    for (int lc = 1; lc <= f.cases; ++lc) {
        for (int level = 1; level <= f.storeys; ++level) {
            for (int c = 0; c <= f.bays; ++c) {
                const double across = c == 0 ? 0.5 + 0.25 * lc : 0.0, down = -(4.0 + lc);
                m.loads.push_back({lc, NodeNumber(f, level, c), turned ? -down : across, turned ? across : down, 0});
            }
        }
        if (f.loadedAlongSlide) {
            const double p = 2.0 + lc;
            m.loads.push_back({lc, RollerNode(f), turned ? 0.0 : p, turned ? p : 0.0, 0});
        }
    }
    return m;
}

std::string Describe(const Frame& f)
{
    return std::string("roller at ") + f.angle.text + "° under node " + std::to_string(RollerNode(f)) + " (" +
           (f.turnFree ? "4,4,0" : "4,4,1") + "), " + std::to_string(f.bays) + " bays x " + std::to_string(f.storeys) +
           " storeys (" + std::to_string(NodeCount(f)) + " nodes)" + (f.grouped ? ", a group on every floor" : "") +
           (f.loadedAlongSlide ? ", loaded along the slide" : "") + (f.held ? ", the member rigid (twin)" : "") +
           ", " + std::to_string(f.cases) + " case(s)" + (f.numbers.empty() ? "" : ", numbers shuffled");
}

// The end of the instability message naming the node and its direction.
std::string FreeDirectionOf(int node, int direction)
{
    return "\r\nNODE =" + std::to_string(node) + (direction == 1 ? "     X" : "     Y") + " 方向  剛性　ありません";
}

class SlidingRoller : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedProgram = core::ProgramFolder;
        core::ProgramFolder = std::string(KORVEL_PROGRAM_DIR) + "/";
    }
    void TearDown() override { core::ProgramFolder = m_savedProgram; }

    struct Outcome {
        int result = 0;
        std::vector<std::string> messages;
        bool results = false;  // FT021 in the result folder
        bool shown = false;    // the listing shown
        double error = 0.0;    // of a solved frame, against the exact solve
    };

    // RunStaticAnalysis of the frame, as the static-analysis command runs it.
    Outcome Analyse(const Frame& f) { return Analyse(ModelOf(f)); }
    Outcome Analyse(const ExactModel& model)
    {
        ui.messages.clear();
        ui.Queue(ui::Answer::Ok, 4);
        FakeWindows windows;
        AnalysisRun run;
        env.UseModelLines(model.Lines());
        Outcome o;
        o.result = RunStaticAnalysis(run, analysis::testing::IgnoreModelRead);
        for (const ui::Message& m : ui.messages) o.messages.push_back(m.text);
        o.results = std::filesystem::exists(env.ResultFolder() / "FT021");
        o.shown = windows.viewer.shown != 0;
        if (o.result != 0 && o.results) o.error = model.TrueError(FileValues(env.ResultFolder() / "FT021"));
        return o;
    }

    // Whether the outcome is a refusal with the instability message alone,
    // naming the roller's node and the direction it slides in, and no result.
    static bool RefusedNamingTheRoller(const Frame& f, const Outcome& o)
    {
        if (o.result != 0 || o.results || o.shown || o.messages.size() != 1u) return false;
        const std::string& text = o.messages[0];
        const std::string end = FreeDirectionOf(RollerNode(f), f.angle.slide);
        return text.rfind("不安定構造     PIVOT ( ", 0) == 0 && text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    // Whether the frame was refused naming the roller's node and its slide.
    bool ExpectRefused(const Frame& f) { return ExpectRefused(f, Analyse(f)); }
    bool ExpectRefused(const Frame& f, const Outcome& o)
    {
        SCOPED_TRACE(Describe(f));
        const bool named = RefusedNamingTheRoller(f, o);
        EXPECT_TRUE(named) << "result " << o.result << (o.results ? ", results written" : "") << ", "
                           << o.messages.size() << " message(s)" << (o.messages.empty() ? "" : ": " + o.messages[0]);
        return named;
    }

    // Whether the frame solved without a word, its displacements within
    // `tolerance` of the exact solve's.
    bool ExpectSolved(const Frame& f, double tolerance = 1e-9)
    {
        SCOPED_TRACE(Describe(f));
        const Outcome o = Analyse(f);
        EXPECT_EQ(o.result, -1);
        for (const std::string& m : o.messages) ADD_FAILURE() << m;
        EXPECT_TRUE(o.results);
        EXPECT_LE(o.error, tolerance);
        return o.result == -1 && o.messages.empty() && o.results && o.error <= tolerance;
    }

    AnalysisEnvironment env;
    ui::ScriptedUiPort ui;

private:
    std::string m_savedProgram;
};

// A fresh state for every run, unless KORVEL_RANDOM_STATE gives one.
std::uint64_t StateOfThisRun()
{
    if (const char* e = std::getenv("KORVEL_RANDOM_STATE")) return std::strtoull(e, nullptr, 10);
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

// The portal whose right column stands on a roller at 0° and is pinned at
// both ends, its nodes numbered 1 and 2 up the left column, 3 and 4 down the
// right one: node 4 slides in X. The message is the one the same portal on
// plain codes 0,1,1 gets from the built-in solver. With the column rigid,
// the portal solves as the exact solve does.
TEST_F(SlidingRoller, APortalOnASlidingPendulumColumnIsRefusedNamingTheRollersNodeAndX)
{
    for (const bool turnFree : {false, true}) {
        for (const bool loaded : {false, true}) {
            Frame f;
            f.turnFree = turnFree;
            f.loadedAlongSlide = loaded;
            f.numbers = {1, 4, 2, 3};
            ExactModel portal = ModelOf(f);
            std::sort(portal.nodes.begin(), portal.nodes.end(),
                      [](const ExactModel::Node& a, const ExactModel::Node& b) { return a.number < b.number; });
            SCOPED_TRACE(Describe(f));
            const Outcome o = Analyse(portal);
            EXPECT_EQ(o.result, 0);
            ASSERT_EQ(o.messages.size(), 1u);
            EXPECT_EQ(o.messages[0], "不安定構造     PIVOT ( 10 ) = 0  \r\nNODE =4     X 方向  剛性　ありません");
            EXPECT_FALSE(o.results);
            EXPECT_FALSE(o.shown);
            f.held = true;
            ExpectSolved(f);
        }
    }
}

// Every angle that lays the slide along an axis, loaded along the slide and
// not, the roller's turn free and held, in core and paged, with and without
// groups: refused naming the roller's node and its slide; the twin with the
// member rigid (of one variant a path and angle) solves as the exact solve does.
TEST_F(SlidingRoller, EveryQuarterTurnIsRefusedOnEveryPathAndItsRigidTwinSolves)
{
    struct Path {
        int bays, storeys;
        bool grouped;
    };
    const Path paths[] = {{1, 1, false}, {2, 3, true}, {2, 9, false}, {2, 9, true}};
    for (std::size_t a = 0; a < std::size(kQuarterTurns); ++a) {
        const Angle& angle = kQuarterTurns[a];
        for (std::size_t p = 0; p < std::size(paths); ++p) {
            const Path& path = paths[p];
            // The twin of one variant a path and angle, each variant in turn.
            const int twin = static_cast<int>((a + p) % 4);
            for (int variant = 0; variant < 4; ++variant) {
                Frame f;
                f.bays = path.bays;
                f.storeys = path.storeys;
                f.grouped = path.grouped;
                f.rollerColumn = path.bays;
                f.angle = angle;
                f.turnFree = variant % 2 == 1;
                f.loadedAlongSlide = variant >= 2;
                f.cases = path.storeys == 9 ? 2 : 1;
                ASSERT_EQ(NodeCount(f) > MaxInCoreNodes, path.storeys == 9);
                ExpectRefused(f);
                if (variant == twin) {
                    f.held = true;
                    ExpectSolved(f);
                }
            }
        }
    }
}

// A roller within rounding of an axis (no more of the other axis than a
// member that lies across it) slides along that axis: under a column pinned
// at both ends it is refused naming its node and the axis. Rollers off the
// axes hold what they hold: a frame on a roller at 30°, −45°, 135° or 12.5°
// solves as the exact solve does, under that column or a rigid one; a strut
// pinned at both ends whose axis is a roller's support direction (a roller
// at −45°, 135° or 315° at the end of a strut at 45°) leaves the node
// sliding along the roller, and is refused naming it.
TEST_F(SlidingRoller, ARollerWithinRoundingOfAnAxisSlidesAlongItAndOneOffTheAxesHoldsWhatItHolds)
{
    const Angle nearAxes[] = {{"1e-12", 1}, {"-180.0000000001", 1}, {"89.99999999999", 2}, {"-270.00000000001", 2},
                              {"3600.0000000001", 1}};
    for (const Angle& angle : nearAxes) {
        for (const bool held : {false, true}) {
            Frame f;
            f.bays = 2;
            f.storeys = 2;
            f.angle = angle;
            f.loadedAlongSlide = true;
            f.held = held;
            if (held) {
                ExpectSolved(f);
            } else {
                ExpectRefused(f);
            }
        }
    }
    for (const char* angle : {"30", "-45", "135", "12.5"}) {
        for (const bool held : {false, true}) {
            Frame f;
            f.bays = 2;
            f.storeys = 2;
            f.angle = {angle, 1};
            f.loadedAlongSlide = true;
            f.held = held;
            ExpectSolved(f);
        }
    }
    // A strut from (0, 0) to (3, 3), whose end node 2 stands on the roller.
    for (const char* angle : {"-45", "135", "315"}) {
        for (const bool held : {false, true}) {
            ExactModel m;
            m.nodes = {{1, 0, 0, 1, 1, 1}, {2, 3, 3, 4, 4, 1, angle}, {3, 0, 3, 1, 1, 1}};
            m.sections = {{"134", "72100", "2100"}};
            m.members = {{1, 1, 2, 1, held ? 0 : 1, 1}};
            if (held) m.members.push_back({2, 3, 2, 0, 0, 1});  // a beam that holds node 2
            m.loads = {{1, 2, 1.0, -2.0, 0}};
            SCOPED_TRACE(std::string("strut on a roller at ") + angle + (held ? ", held by a beam" : ""));
            const Outcome o = Analyse(m);
            if (held) {
                EXPECT_EQ(o.result, -1);
                for (const std::string& message : o.messages) ADD_FAILURE() << message;
                EXPECT_LE(o.error, 1e-9);
                continue;
            }
            EXPECT_EQ(o.result, 0);
            EXPECT_FALSE(o.results);
            ASSERT_EQ(o.messages.size(), 1u);
            EXPECT_EQ(o.messages[0].rfind("不安定構造     PIVOT ( ", 0), 0u) << o.messages[0];
            EXPECT_NE(o.messages[0].find("\r\nNODE =2 "), std::string::npos) << o.messages[0];
        }
    }
}

// Ordinary frames of random size, numbering, groups, load cases and beam
// stiffness, with one column pinned at both ends on a roller at a quarter
// turn: each is refused naming the roller's node and its slide, and its twin
// with the column rigid solves as the exact solve does. A fresh state every
// run (KORVEL_RANDOM_STATE replays one, KORVEL_RANDOM_MODELS sets how many).
TEST_F(SlidingRoller, RandomFramesOnASlidingPendulumColumnAreRefusedAndTheirTwinsSolve)
{
    const std::uint64_t state = StateOfThisRun();
    SCOPED_TRACE("KORVEL_RANDOM_STATE=" + std::to_string(state));
    RecordProperty("random_state", std::to_string(state));
    std::mt19937_64 random(state);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int models = 24;
    if (const char* e = std::getenv("KORVEL_RANDOM_MODELS")) models = std::max(1, std::atoi(e));
    // How the frames came out: refused naming the roller, solved (with or
    // without a word), refused in other words.
    int refused = 0, passed = 0, otherwise = 0, solved = 0;
    for (int model = 0; model < models; ++model) {
        Frame f;
        f.bays = uniform(1, 3);
        f.storeys = uniform(1, 3);
        if (uniform(0, 3) == 0) f.storeys = (MaxInCoreNodes + 1 + f.bays) / (f.bays + 1) - 1 + uniform(0, 2);  // paged
        f.rollerColumn = uniform(0, f.bays);
        f.angle = kQuarterTurns[uniform(0, static_cast<int>(std::size(kQuarterTurns)) - 1)];
        f.turnFree = uniform(0, 1) == 1;
        f.loadedAlongSlide = uniform(0, 1) == 1;
        f.grouped = uniform(0, 2) == 0;
        f.cases = uniform(1, 3);
        f.stiffness = std::pow(10.0, uniform(-2, 2));
        if (uniform(0, 1) == 1) {
            f.numbers.resize(static_cast<std::size_t>(NodeCount(f)));
            std::iota(f.numbers.begin(), f.numbers.end(), 1);
            std::shuffle(f.numbers.begin(), f.numbers.end(), random);
        }
        SCOPED_TRACE("model " + std::to_string(model));
        const Outcome o = Analyse(f);
        if (ExpectRefused(f, o)) {
            ++refused;
        } else if (o.result != 0) {
            ++passed;
        } else {
            ++otherwise;
        }
        f.held = true;
        if (ExpectSolved(f, 1e-8)) ++solved;
    }
    std::printf("KORVEL_RANDOM_STATE=%llu: %d frames on a sliding pendulum column: %d refused naming the roller, "
                "%d solved, %d refused otherwise; %d rigid twins solved\n",
                static_cast<unsigned long long>(state), models, refused, passed, otherwise, solved);
}

}  // namespace korvel::analysis::sliding_roller_test
