// Frames that nothing turns or sways: a frame whose columns carry equal loads
// straight down, storey by storey. Their rotations and sways are 0 but for
// rounding, and the columns shorten by N·h/(E·A) storey by storey; every
// path that the static analysis takes solves them without a word, the
// external solver's too (a foot settling by 0, or on a roller at 0°).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "analysis/shared/analysis_run.h"
#include "core/paths.h"
#include "driver_test_support.h"
#include "platform/numtext.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace axial_only_frames_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

constexpr int kTop = 1;  // node numbers: 100·level + column line + 1

// Where the external solver comes in.
enum class Outside {
    None,
    Settling,  // a foot given a forced displacement of 0
    Roller,    // a foot on a roller at 0° (free in X)
    RollerTwin,  // the built-in solver's twin of that roller: the foot coded 0,1,1
};

struct Frame {
    const char* name = "";
    int type = 1;  // 1 plain, 2 with a group on every floor
    int bays = 1;
    int storeys = 1;
    Outside outside = Outside::None;
    int foot = 0;  // the column line of the settling or rolling foot
    // Empty: bays of 6 m, storeys of 3.5 m, columns of A 280 cm² and E 2100
    // t/cm², 5 t on every node of every floor. Else by bay, by storey (from
    // the lowest) and by floor.
    std::vector<double> widths, heights, columnA, columnE, loads;
    double beamA = 190.0, beamI = 114000.0, beamE = 2100.0;
    double columnI = 66000.0;

    double Width(int bay) const { return widths.empty() ? 6.0 : widths[static_cast<std::size_t>(bay)]; }
    double Height(int storey) const { return heights.empty() ? 3.5 : heights[static_cast<std::size_t>(storey - 1)]; }
    double A(int storey) const { return columnA.empty() ? 280.0 : columnA[static_cast<std::size_t>(storey - 1)]; }
    double E(int storey) const { return columnE.empty() ? 2100.0 : columnE[static_cast<std::size_t>(storey - 1)]; }
    double P(int floor) const { return loads.empty() ? 5.0 : loads[static_cast<std::size_t>(floor - 1)]; }
};

std::string Num(double v) { return numtext::ShortForm(v); }

int NodeAt(int level, int column) { return 100 * level + column + kTop; }

std::vector<std::string> Lines(const Frame& f)
{
    const bool roller = f.outside == Outside::Roller;
    std::vector<std::string> lines = {"@CONT", std::to_string(f.type) + ",1,0," + (roller ? "1" : "0"), "@UNIT",
                                      "0,0,9.80665,0", "@NODE"};
    double y = 0.0;
    for (int level = 0; level <= f.storeys; ++level) {
        if (level > 0) y += f.Height(level);
        double x = 0.0;
        for (int c = 0; c <= f.bays; ++c) {
            if (c > 0) x += f.Width(c - 1);
            std::string codes = level == 0 ? "1,1,1" : "0,0,0";
            if (level == 0 && c == f.foot && roller) codes = "4,4,1,0";
            if (level == 0 && c == f.foot && f.outside == Outside::RollerTwin) codes = "0,1,1";
            lines.push_back(std::to_string(NodeAt(level, c)) + "," + Num(x) + "," + Num(y) + "," + codes);
        }
    }
    lines.push_back("@ELEM");
    int e = 0;
    for (int level = 1; level <= f.storeys; ++level) {
        for (int c = 0; c <= f.bays; ++c) {
            lines.push_back(std::to_string(++e) + "," + std::to_string(NodeAt(level - 1, c)) + "," +
                            std::to_string(NodeAt(level, c)) + ",0,0," + std::to_string(level + 1));
        }
        for (int c = 0; c < f.bays; ++c) {
            lines.push_back(std::to_string(++e) + "," + std::to_string(NodeAt(level, c)) + "," +
                            std::to_string(NodeAt(level, c + 1)) + ",0,0,1");
        }
    }
    lines.push_back("@SECT");
    lines.push_back("1,0," + Num(f.beamA) + "," + Num(f.beamI) + ",0,0,1," + Num(f.beamE) + ",810");
    for (int level = 1; level <= f.storeys; ++level) {
        lines.push_back(std::to_string(level + 1) + ",0," + Num(f.A(level)) + "," + Num(f.columnI) + ",0,0,1," +
                        Num(f.E(level)) + ",810");
    }
    if (f.type == 2) {
        lines.push_back("@DISP");
        for (int level = 1; level <= f.storeys; ++level) {
            std::string g = std::to_string(level);
            for (int c = 0; c <= f.bays; ++c) g += "," + std::to_string(NodeAt(level, c));
            lines.push_back(g);
        }
    }
    lines.push_back("@PLOD");
    for (int level = 1; level <= f.storeys; ++level) {
        for (int c = 0; c <= f.bays; ++c) {
            lines.push_back("1," + std::to_string(NodeAt(level, c)) + ",0," + Num(-f.P(level)) + ",0");
        }
    }
    if (f.outside == Outside::Settling) {
        lines.push_back("@SPEC");
        lines.push_back(std::to_string(NodeAt(0, f.foot)) + ",1,0,0,0");
    }
    return lines;
}

// The drop of a column top at `level`, in m: each storey i below it carries
// the loads of the floors from i up over E·A/h (E·A in t).
double Drop(const Frame& f, int level)
{
    double drop = 0.0;
    for (int i = 1; i <= level; ++i) {
        double carried = 0.0;
        for (int floor = i; floor <= f.storeys; ++floor) carried += f.P(floor);
        drop += carried * f.Height(i) / (f.E(i) * f.A(i));
    }
    return drop;
}

// Analyses the frame and checks that it is solved without a word, its
// columns shortened storey by storey and nothing turned or swayed: U and θ
// within 1e-9 of the largest drop (θ over the tallest storey), V within 1e-9
// of itself.
void ExpectSolvedWithoutAWord(const Frame& f)
{
    analysis::AnalysisRun run;
    AnalysisEnvironment env;
    const std::string programs = core::ProgramFolder;
    core::ProgramFolder = std::string(KORVEL_PROGRAM_DIR) + "/";
    FakeWindows windows;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 10);
    env.UseModelLines(Lines(f));
    const std::int16_t result = RunStaticAnalysis(run, analysis::testing::IgnoreModelRead);
    core::ProgramFolder = programs;
    EXPECT_EQ(result, -1);
    for (const auto& m : port.messages) ADD_FAILURE() << m.text;
    const std::filesystem::path ft021 = env.ResultFolder() / "FT021";
    ASSERT_TRUE(std::filesystem::exists(ft021));
    // FT021: U, V (m) and θ (rad) of every node in the model's order.
    const std::vector<double> d = FileValues(ft021);
    const core::AnalysisModelRec& m = run.Model();
    ASSERT_GE(d.size(), static_cast<std::size_t>(3 * m.NodeCount));
    const double largest = Drop(f, f.storeys);
    double tallest = 0.0;
    for (int storey = 1; storey <= f.storeys; ++storey) tallest = std::max(tallest, f.Height(storey));
    for (int p = 1; p <= m.NodeCount; ++p) {
        const int level = m.Nodes[p].Node / 100;
        const auto at = static_cast<std::size_t>(3 * p - 3);
        const double drop = Drop(f, level);
        EXPECT_NEAR(d[at], 0.0, 1e-12 + 1e-9 * largest) << "U of node " << m.Nodes[p].Node;
        EXPECT_NEAR(d[at + 1], -drop, 1e-12 + 1e-9 * drop) << "V of node " << m.Nodes[p].Node;
        EXPECT_NEAR(d[at + 2], 0.0, 1e-14 + 1e-9 * largest / tallest) << "θ of node " << m.Nodes[p].Node;
    }
}

std::uint64_t StateOfThisRun()
{
    if (const char* e = std::getenv("KORVEL_RANDOM_STATE")) return std::strtoull(e, nullptr, 10);
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// A frame of the default sections and loads.
Frame Plain(const char* name, int type, int bays, int storeys, Outside outside = Outside::None, int foot = 0)
{
    Frame f;
    f.name = name;
    f.type = type;
    f.bays = bays;
    f.storeys = storeys;
    f.outside = outside;
    f.foot = foot;
    return f;
}

}  // namespace

TEST(AxialOnlyFrames, AreSolvedWithoutAWordOnEveryPath)
{
    const Frame frames[] = {
        Plain("portal, in core", 1, 1, 1),
        Plain("three bays, in core", 1, 3, 1),
        Plain("fifteen storeys, paged", 1, 1, 15),
        Plain("two bays of ten storeys, paged", 1, 2, 10),
        Plain("grouped, in core", 2, 1, 3),
        Plain("grouped, paged", 2, 1, 15),
        Plain("grouped, two bays, paged", 2, 2, 10),
        Plain("a foot settling by 0, external solver", 1, 1, 3, Outside::Settling),
        Plain("a foot on a roller at 0°, external solver", 1, 1, 3, Outside::Roller, 1),
        Plain("three bays of ten storeys, a foot settling by 0, external solver", 1, 3, 10, Outside::Settling, 2),
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        ExpectSolvedWithoutAWord(f);
    }
}

// Steel frames of one to four bays and storeys, each storey's columns of
// their own area and E and each floor's nodes under their own load, beams of
// any section, on the external solver's path: a foot settling by 0 or on a
// roller at 0°, in core or (with a group on every floor) grouped; and each
// one's built-in twin (the settling left out; the roller coded 0,1,1). Drawn
// afresh on every run (KORVEL_RANDOM_STATE=<state> draws the same again).
TEST(AxialOnlyFrames, DrawnAfreshAreSolvedWithoutAWordOnTheExternalPath)
{
    const std::uint64_t state = StateOfThisRun();
    SCOPED_TRACE("KORVEL_RANDOM_STATE=" + std::to_string(state));
    RecordProperty("random_state", std::to_string(state));
    std::mt19937_64 random(state);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Two significant digits between 10^lo and 10^hi.
    const auto value = [&](double lo, double hi) {
        const double v = std::pow(10.0, std::uniform_real_distribution<double>(lo, hi)(random));
        const double scale = std::pow(10.0, std::floor(std::log10(v)) - 1.0);
        return std::round(v / scale) * scale;
    };
    constexpr int kModels = 24;
    for (int model = 0; model < kModels; ++model) {
        Frame f;
        f.type = uniform(0, 3) == 0 ? 2 : 1;
        f.bays = uniform(1, 4);
        f.storeys = uniform(1, 4);
        f.outside = uniform(0, 1) == 0 ? Outside::Settling : Outside::Roller;
        f.foot = uniform(0, f.bays);
        for (int bay = 0; bay < f.bays; ++bay) f.widths.push_back(uniform(20, 120) * 0.1);
        for (int storey = 1; storey <= f.storeys; ++storey) {
            f.heights.push_back(uniform(25, 60) * 0.1);
            f.columnA.push_back(value(1.0, 3.0));
            f.columnE.push_back(uniform(0, 3) == 0 ? 210.0 : 2100.0);
            f.loads.push_back(value(-1.0, 2.0));
        }
        f.columnI = value(3.0, 6.0);
        f.beamA = value(1.0, 3.0);
        f.beamI = value(3.0, 6.0);
        const std::string name = "frame " + std::to_string(model) + ": " + std::to_string(f.bays) + " bays, " +
                                 std::to_string(f.storeys) + " storeys, type " + std::to_string(f.type) +
                                 (f.outside == Outside::Settling ? ", settling foot " : ", roller at 0° under foot ") +
                                 std::to_string(f.foot);
        SCOPED_TRACE(name);
        ExpectSolvedWithoutAWord(f);
        SCOPED_TRACE("its built-in twin");
        f.outside = f.outside == Outside::Roller ? Outside::RollerTwin : Outside::None;
        ExpectSolvedWithoutAWord(f);
    }
}

}  // namespace axial_only_frames_test
