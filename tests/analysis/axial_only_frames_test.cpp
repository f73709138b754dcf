// Frames that nothing turns or sways: a symmetric frame whose columns carry
// equal loads straight down. Their rotations and sways are 0 but for
// rounding, and the columns shorten by N·h/(E·A) storey by storey; every
// path that the static analysis takes solves them without a word.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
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

constexpr double kP = 5.0;        // t down on each column top, floor by floor
constexpr double kH = 3.5;        // m, storey height
constexpr double kE = 2100.0;     // t/cm²
constexpr double kA = 280.0;      // cm², columns
constexpr int kTop = 1;           // node numbers: 100·level + column line + 1

struct Frame {
    const char* name;
    int type;        // 1 plain, 2 with a group on every floor
    int bays;        // of 6 m
    int storeys;
    bool settling;   // a foot given a forced displacement of 0: the external solver's path
};

std::string Num(double v) { return numtext::ShortForm(v); }

int NodeAt(int level, int column) { return 100 * level + column + kTop; }

std::vector<std::string> Lines(const Frame& f)
{
    std::vector<std::string> lines = {"@CONT", std::to_string(f.type) + ",1,0,0", "@UNIT", "0,0,9.80665,0", "@NODE"};
    for (int level = 0; level <= f.storeys; ++level) {
        for (int c = 0; c <= f.bays; ++c) {
            lines.push_back(std::to_string(NodeAt(level, c)) + "," + Num(6.0 * c) + "," + Num(kH * level) + "," +
                            (level == 0 ? "1,1,1" : "0,0,0"));
        }
    }
    lines.push_back("@ELEM");
    int e = 0;
    for (int level = 1; level <= f.storeys; ++level) {
        for (int c = 0; c <= f.bays; ++c) {
            lines.push_back(std::to_string(++e) + "," + std::to_string(NodeAt(level - 1, c)) + "," +
                            std::to_string(NodeAt(level, c)) + ",0,0,1");
        }
        for (int c = 0; c < f.bays; ++c) {
            lines.push_back(std::to_string(++e) + "," + std::to_string(NodeAt(level, c)) + "," +
                            std::to_string(NodeAt(level, c + 1)) + ",0,0,2");
        }
    }
    lines.push_back("@SECT");
    lines.push_back("1,0," + Num(kA) + ",66000,0,0,1," + Num(kE) + ",810");
    lines.push_back("2,0,190,114000,0,0,1," + Num(kE) + ",810");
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
        for (int c = 0; c <= f.bays; ++c) lines.push_back("1," + std::to_string(NodeAt(level, c)) + ",0," + Num(-kP) + ",0");
    }
    if (f.settling) {
        lines.push_back("@SPEC");
        lines.push_back(std::to_string(NodeAt(0, 0)) + ",1,0,0,0");
    }
    return lines;
}

// The drop of a column top at `level`, in m: each storey i below it carries
// the loads of the floors from i up, P·(storeys − i + 1), over E·A/h (E·A in t).
double Drop(const Frame& f, int level)
{
    double drop = 0.0;
    for (int i = 1; i <= level; ++i) drop += kP * (f.storeys - i + 1) * kH / (kE * kA);
    return drop;
}

}  // namespace

TEST(AxialOnlyFrames, AreSolvedWithoutAWordOnEveryPath)
{
    const Frame frames[] = {
        {"portal, in core", 1, 1, 1, false},
        {"three bays, in core", 1, 3, 1, false},
        {"fifteen storeys, paged", 1, 1, 15, false},
        {"two bays of ten storeys, paged", 1, 2, 10, false},
        {"grouped, in core", 2, 1, 3, false},
        {"grouped, paged", 2, 1, 15, false},
        {"grouped, two bays, paged", 2, 2, 10, false},
        {"a foot settling by 0, external solver", 1, 1, 3, true},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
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
        for (int p = 1; p <= m.NodeCount; ++p) {
            const int level = m.Nodes[p].Node / 100;
            const auto at = static_cast<std::size_t>(3 * p - 3);
            const double drop = Drop(f, level);
            EXPECT_NEAR(d[at], 0.0, 1e-12) << "U of node " << m.Nodes[p].Node;
            EXPECT_NEAR(d[at + 1], -drop, 1e-12 + 1e-9 * drop) << "V of node " << m.Nodes[p].Node;
            EXPECT_NEAR(d[at + 2], 0.0, 1e-14) << "θ of node " << m.Nodes[p].Node;
        }
    }
}

}  // namespace axial_only_frames_test
