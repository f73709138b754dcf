// Random models of the external solver's cases against exact solves in
// quadruple precision: braced frames (truss diagonals, struts of small I)
// standing on a settled base or an inclined roller, brackets on struts. Each
// result is accurate to 1e-6 without a word, or warns with at least its true
// error, or is refused for its accuracy only where a long double solve of the
// same equations cannot reach 1e-2. KORVEL_EXTERNAL_MODELS sets how many rounds
// run (a few by default), KORVEL_EXTERNAL_SEED the seed, KORVEL_EXTERNAL_LIST=1
// lists every model's outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/driver.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/structure_check.h"
#include "core/interfaces.h"
#include "core/paths.h"
#include "driver_test_support.h"
#include "exact_model_runs.h"
#include "groups_test_support.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"
#include "support/exact_model.h"

namespace korvel::analysis {
namespace {

using testing::AnalysisEnvironment;
using testsupport::ExactModel;
using testing::FakeWindows;
using testing::FileValues;
using testsupport::Quad;

class Random {
public:
    explicit Random(unsigned seed) : m_random(seed) {}
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_random); }
    int Between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_random); }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }
    // A text of about `base` times 10 to a power within ±spread, to 4 digits.
    std::string Around(double base, double spread)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", base * std::pow(10.0, Uniform(-spread, spread)));
        return text;
    }
    std::string Tidy(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", v);
        return text;
    }
    // A coordinate: to the millimetre, or (as a program that computes its
    // geometry writes it) to eleven digits.
    std::string Coordinate(double v, bool manyDigits)
    {
        char text[32];
        std::snprintf(text, sizeof text, manyDigits ? "%.11g" : "%.3f", v);
        return text;
    }

private:
    std::mt19937 m_random;
};

// A frame of `bays` × `storeys` on fixed bases with diagonals in some
// panels: truss bars (pinned both ends, I 0) or struts of small I pinned at
// their top. Its last base is settled (a forced displacement, 0 or not) or on
// an inclined roller.
ExactModel BracedFrame(Random& r, bool struts)
{
    ExactModel f;
    const int bays = r.Between(1, 3), storeys = r.Between(1, 3);
    const double width = r.Uniform(4.0, 9.0), height = r.Uniform(3.0, 5.0);
    const auto number = [&](int level, int c) { return level * (bays + 1) + c + 1; };
    const bool roller = r.Chance(0.5);
    const bool manyDigits = r.Chance(0.5);
    for (int level = 0; level <= storeys; ++level) {
        for (int c = 0; c <= bays; ++c) {
            const std::string x = r.Coordinate(width * c, manyDigits), y = r.Coordinate(height * level, manyDigits);
            if (level > 0) {
                f.nodes.push_back({number(level, c), x, y, 0, 0, 0});
            } else if (c == bays && roller) {
                f.nodes.push_back({number(level, c), x, y, 4, 4, r.Between(0, 1), std::to_string(r.Between(-45, 45))});
            } else {
                f.nodes.push_back({number(level, c), x, y, 1, 1, 1});
            }
        }
    }
    int members = 0;
    const auto member = [&](int i, int j, ExactModel::Section s, int pinI = 0, int pinJ = 0) {
        ++members;
        f.sections.push_back(std::move(s));
        f.members.push_back({members, i, j, pinI, pinJ, members});
    };
    for (int level = 1; level <= storeys; ++level) {
        for (int c = 0; c <= bays; ++c) {
            member(number(level - 1, c), number(level, c), {r.Around(200, 0.5), r.Around(5e4, 1), "2100"});
        }
        for (int c = 0; c < bays; ++c) {
            member(number(level, c), number(level, c + 1), {r.Around(150, 0.5), r.Around(8e4, 1), "2100"});
        }
    }
    bool braced = false;
    for (int level = 1; level <= storeys; ++level) {
        for (int c = 0; c < bays; ++c) {
            if (braced && !r.Chance(0.4)) continue;
            braced = true;
            const bool rising = r.Chance(0.5);
            const int low = number(level - 1, rising ? c : c + 1), high = number(level, rising ? c + 1 : c);
            if (struts) {
                member(low, high, {r.Around(40, 0.5), "1e" + std::to_string(r.Between(-10, -2)), "2100"}, 0, 1);
            } else {
                member(low, high, {r.Around(40, 0.5), "0", "2100"}, 1, 1);
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        f.loads.push_back({1, number(r.Between(1, storeys), r.Between(0, bays)), r.Tidy(r.Uniform(-5, 5)),
                           r.Tidy(r.Uniform(-5, 5)), r.Tidy(r.Uniform(-1, 1))});
    }
    if (!roller) {
        const bool zero = r.Chance(0.5);
        f.forced.push_back({1, number(0, bays), zero ? "0" : r.Tidy(r.Uniform(-1, 1)), zero ? "0" : r.Tidy(r.Uniform(-1, 1)),
                            "0"});
    }
    return f;
}

// The bracket of a two-storey frame tied to it by a strut of small I, its
// base settled.
ExactModel Bracket(Random& r)
{
    ExactModel f;
    f.nodes = {{1, "0", "0", 1, 1, 1},    {2, "6", "0", 2, 2, 2},      {3, "0", "3.5", 0, 0, 0},
               {4, "6", "3.5", 0, 0, 0},  {5, "0", "7", 0, 0, 0},      {6, "6", "7", 0, 0, 0},
               {200, "-3", "0", 1, 1, 0}, {201, "-3", "3.5", 0, 0, 0}, {202, "-5", "3.5", 0, 0, 0}};
    f.members = {{1, 1, 3, 0, 0, 1},     {2, 2, 4, 0, 0, 1},     {3, 3, 4, 0, 0, 2},
                 {4, 3, 5, 0, 0, 1},     {5, 4, 6, 0, 0, 1},     {6, 5, 6, 0, 0, 2},
                 {7, 200, 201, 0, 0, 3}, {8, 201, 202, 0, 0, 3}, {9, 200, 3, 0, 1, 4}};
    f.sections = {{r.Around(256, 0.3), r.Around(54600, 0.5), "2100"},
                  {r.Around(134, 0.3), r.Around(72100, 0.5), "2100"},
                  {"1000", "1000000", "2100"},
                  {"100", r.Around(1e-6, 4), "2100"}};
    f.loads = {{1, 3, r.Tidy(r.Uniform(-1, 1)), "-12", "0"}, {1, 6, r.Tidy(r.Uniform(-1, 1)), "-12", "0"},
               {1, 5, "0", "-12.6", "0"}};
    f.springs = {{2, "500", "2000", "5000000"}};
    f.forced = {{1, 1, "0", r.Tidy(r.Uniform(-0.5, 0.5)), "0"}};
    return f;
}

// Three nodes and two members, one of them of small I, the first node settled.
ExactModel TwoMembers(Random& r)
{
    ExactModel f;
    const int far = r.Between(0, 2);
    f.nodes = {{1, "0", "0", 1, 1, 1},
               {2, r.Tidy(r.Uniform(2, 6)), r.Tidy(r.Uniform(2, 5)), 0, 0, 0},
               {3, r.Tidy(r.Uniform(7, 12)), r.Tidy(r.Uniform(-1, 1)), 1, 1, far == 0 ? 1 : 0}};
    f.members = {{1, 1, 2, 0, 0, 1}, {2, 2, 3, 0, 0, 2}};
    f.sections = {{r.Around(100, 0.5), r.Around(1e4, 1), "2100"}, {r.Around(50, 0.5), r.Around(1e-7, 2), "2100"}};
    if (r.Chance(0.5)) std::swap(f.sections[0], f.sections[1]);
    f.loads = {{1, 2, r.Tidy(r.Uniform(-2, 2)), r.Tidy(r.Uniform(-2, 2)), r.Tidy(r.Uniform(-0.5, 0.5))}};
    f.forced = {{1, 1, r.Tidy(r.Uniform(-0.5, 0.5)), "0", "0"}};
    return f;
}

struct Tally {
    int silent = 0, warned = 0, refused = 0;
    int refusedNeedlessly = 0;  // a long double solve reaches 1e-2
    int warnedOverTen = 0;      // stating more than ten times the true error
    double worstSilent = 0.0;
    double lowestOver = INFINITY, highestOver = 0.0;  // stated / true of the warned
};

class ExternalSweep : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedProgram = core::ProgramFolder;
        core::ProgramFolder = KORVEL_PROGRAM_DIR;
    }
    void TearDown() override { core::ProgramFolder = m_savedProgram; }

    void Check(const ExactModel& f, Tally& tally, const std::string& name)
    {
        SCOPED_TRACE(name);
        ui.messages.clear();
        ui.Queue(ui::Answer::Ok, 2);
        AnalysisRun run;
        env.UseModelLines(f.Lines());
        const int result = RunStaticAnalysis(run, analysis::testing::IgnoreModelRead);
        std::string text;
        for (const ui::Message& m : ui.messages) text += m.text + " | ";
        for (const ui::Message& m : ui.messages) EXPECT_EQ(std::string::npos, m.text.find("不安定構造")) << text;
        const bool list = std::getenv("KORVEL_EXTERNAL_LIST") != nullptr;
        if (result == 0) {
            ++tally.refused;
            ASSERT_FALSE(ui.messages.empty());
            EXPECT_EQ(0u, ui.messages[0].text.rfind("精度不足", 0)) << text;
            const double extended = f.RelativeError(f.Exact()[0], f.Extended()[0]);
            if (extended < 1e-2) ++tally.refusedNeedlessly;
            if (list) std::printf("refused: %s (long double %.1e): %s\n", name.c_str(), extended, text.c_str());
            return;
        }
        std::vector<Quad> exact = f.Exact()[0];
        for (Quad& v : exact) {
            if (testsupport::QuadAbs(v) <= Quad(1e-13)) v = 0;
        }
        const std::vector<double> all = FileValues(env.ResultFolder() / "FT021");
        const std::vector<double> d(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(3 * f.nodes.size()));
        const double error = f.RelativeError(exact, d);
        const double stated = run.AnalysisAccuracy.worst;
        if (ui.messages.empty()) {
            ++tally.silent;
            tally.worstSilent = std::max(tally.worstSilent, error);
            EXPECT_LE(error, 1e-6) << "stated " << stated;
        } else {
            ++tally.warned;
            EXPECT_EQ(0u, ui.messages[0].text.rfind("精度低下", 0)) << text;
            const double over = stated / std::max(error, 1e-300);
            tally.lowestOver = std::min(tally.lowestOver, over);
            tally.highestOver = std::max(tally.highestOver, over);
            if (over > 10) ++tally.warnedOverTen;
        }
        EXPECT_LE(error, std::fmax(stated, 1e-14));
        if (list && error > std::fmax(stated, 1e-14)) {
            for (const std::string& line : f.Lines()) std::printf("    %s\n", line.c_str());
        }
        if (list) std::printf("%s: %s stated %.2e true %.2e\n", ui.messages.empty() ? "silent" : "warned", name.c_str(), stated, error);
    }

    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort ui;

private:
    std::string m_savedProgram;
};

int Rounds()
{
    const char* text = std::getenv("KORVEL_EXTERNAL_MODELS");
    return text != nullptr ? std::max(1, std::atoi(text)) : 3;
}

void Print(const char* family, const Tally& t)
{
    std::printf("  %s: %d silent (worst %.1e), %d warned (stated/true %.2g..%.2g, %d over 10), %d refused (%d that a "
                "long double solve reaches to 1e-2)\n",
                family, t.silent, t.worstSilent, t.warned, t.lowestOver, t.highestOver, t.warnedOverTen, t.refused,
                t.refusedNeedlessly);
}

TEST_F(ExternalSweep, RandomBracedFramesAreAccurateOrSayHowFarTheyAreOff)
{
    const char* seed = std::getenv("KORVEL_EXTERNAL_SEED");
    Random r(seed != nullptr ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 9101u);
    Tally braced, struts, brackets, pairs;
    for (int k = 0; k < Rounds(); ++k) {
        const std::string at = " " + std::to_string(k);
        Check(BracedFrame(r, false), braced, "braced frame" + at);
        Check(BracedFrame(r, true), struts, "strut frame" + at);
        Check(Bracket(r), brackets, "bracket" + at);
        Check(TwoMembers(r), pairs, "two members" + at);
    }
    Print("braced frames", braced);
    Print("strut frames", struts);
    Print("brackets", brackets);
    Print("two members", pairs);
}


// A frame of 3 bays and 9 storeys (40 nodes: the paged path) with one
// same-displacement group, its members' E and I far apart.
ExactModel GroupedPaged(Random& r)
{
    ExactModel m;
    m.cases = r.Between(1, 3);
    const int bays = r.Between(1, 4);
    const int storeys = (40 + bays) / (bays + 1) - 1;
    const bool byColumns = r.Chance(0.5);
    const auto number = [&](int level, int col) {
        return byColumns ? col * (storeys + 1) + level + 1 : level * (bays + 1) + col + 1;
    };
    const auto tidy = [](double v) { return std::round(v * 1000) / 1000; };
    for (int level = 0; level <= storeys; ++level) {
        for (int col = 0; col <= bays; ++col) {
            ExactModel::Node n{number(level, col), tidy(6.0 * col + (level > 0 ? r.Uniform(-0.3, 0.3) : 0.0)), 3.5 * level};
            if (level == 0) {
                const int kind = r.Between(0, 3);
                n.u = n.v = 1;
                n.r = kind == 1 ? 0 : 1;
                if (kind == 3) {
                    n.u = n.v = n.r = 2;
                    m.springs.push_back({n.number, std::stod(r.Around(500, 1)), std::stod(r.Around(2000, 1)),
                                         std::stod(r.Around(5e6, 2))});
                }
            }
            m.nodes.push_back(n);
        }
    }
    int e = 0;
    const auto member = [&](int i, int j) {
        m.sections.push_back({std::stod(r.Around(100, 1.5)), std::stod(r.Around(1, 5.3)), std::stod(r.Around(1200, 0.75))});
        ExactModel::Member mem{++e, i, j};
        mem.section = static_cast<int>(m.sections.size());
        if (r.Chance(0.2)) (r.Chance(0.5) ? mem.pinI : mem.pinJ) = 1;
        m.members.push_back(mem);
    };
    for (int level = 0; level < storeys; ++level) {
        for (int col = 0; col <= bays; ++col) member(number(level, col), number(level + 1, col));
        for (int col = 0; col < bays; ++col) member(number(level + 1, col), number(level + 1, col + 1));
    }
    const int level = r.Between(1, storeys);
    std::vector<int> group;
    const bool scattered = r.Chance(0.3);
    for (int col = 0; col <= bays; ++col) {
        if (col < 2 || r.Chance(0.7)) group.push_back(number(scattered ? r.Between(1, storeys) : level, col));
    }
    m.groups.push_back(group);
    // Moments only where a member bends at the node (else the load is on a pin).
    std::vector<bool> turns(m.nodes.size() + 1, false);
    for (const ExactModel::Member& mem : m.members) {
        if (mem.pinI == 0) turns[static_cast<std::size_t>(mem.i)] = true;
        if (mem.pinJ == 0) turns[static_cast<std::size_t>(mem.j)] = true;
    }
    for (int lc = 1; lc <= m.cases; ++lc) {
        for (const ExactModel::Node& n : m.nodes) {
            if (n.u == 1 || n.u == 2 || !r.Chance(0.3)) continue;
            const bool moment = turns[static_cast<std::size_t>(n.number)] && r.Chance(0.3);
            m.loads.push_back({lc, n.number, tidy(r.Uniform(-5, 5)), tidy(r.Uniform(-5, 5)), moment ? tidy(r.Uniform(-2, 2)) : 0.0});
        }
    }
    if (m.loads.empty()) m.loads.push_back({1, m.nodes.back().number, 1.0, 0.0, 0.0});
    return m;
}

// A frame of one bay and nineteen storeys (40 nodes: the paged path) with a
// same-displacement group at its top floor but one, its members' E·I spanning
// 1e-8 to 1e22 (t/cm², cm⁴): the paged band's elimination loses the pivot of
// node 21's turn to rounding, where the in-core grouped elimination of the
// same equations is solved to 4e-15 (a long double elimination is 28 % off).
// It was refused ("剛性が丸め誤差に埋もれています"); the long double factors
// now start its solution from nothing, and the refinement takes it to its
// last digits.
TEST(GroupedPaged, AFrameWhosePagedFactorsLoseAPivotIsSolvedAsTheInCorePathSolvesIt)
{
    const char* x[20][2] = {{"0", "6"},    {"-0.1", "6.1"}, {"-0.3", "5.9"}, {"-0.2", "6.2"}, {"0.2", "6"},
                            {"-0.1", "5.9"}, {"0.1", "6"},  {"0", "6"},      {"0.3", "6"},    {"0.1", "6.1"},
                            {"0.2", "5.9"}, {"0", "5.8"},   {"-0.1", "5.9"}, {"0.1", "6.2"},  {"0.2", "5.8"},
                            {"-0.3", "6.1"}, {"-0.3", "6"}, {"-0.2", "5.7"}, {"0.3", "5.9"},  {"0.2", "5.9"}};
    ExactModel m;
    for (int level = 0; level < 20; ++level) {
        for (int c = 0; c < 2; ++c) {
            ExactModel::Node n{2 * level + c + 1, x[level][c], std::to_string(3.5 * level)};
            if (level == 0) {
                n.u = n.v = 1;
                n.r = c == 0 ? 1 : 0;
            }
            m.nodes.push_back(n);
        }
    }
    for (int level = 0; level < 19; ++level) {
        for (const auto& [i, j] : {std::pair{2 * level + 1, 2 * level + 3}, std::pair{2 * level + 2, 2 * level + 4},
                                   std::pair{2 * level + 3, 2 * level + 4}}) {
            const int k = static_cast<int>(m.members.size()) + 1;
            m.members.push_back({k, i, j, 0, 0, k});
        }
    }
    m.sections = {
        {"940", "240", "2.1e10"}, {"48000", "0.00065", "2.1e8"}, {"310", "20", "2.1e11"},
        {"27000", "9e-05", "2.1e13"}, {"87", "2.9e-08", "2.1e9"}, {"3000", "2.3e+06", "2.1e7"},
        {"87", "680000", "2.1e11"}, {"72", "6.3e-07", "2.1e9"}, {"96", "7.1e-08", "2.1e9"},
        {"930", "7.5e+06", "2.1e9"}, {"3.2", "0.091", "2.1e9"}, {"9.2", "1.1e-09", "2.1e11"},
        {"6.5", "4.8e-08", "2.1e13"}, {"51", "0.00056", "2.1e14"}, {"5.9", "0.92", "2.1e11"},
        {"7300", "7.3e-09", "2.1e11"}, {"470", "9.3e+06", "2.1e10"}, {"570", "8e-07", "2.1e4"},
        {"3600", "6.7e-08", "2.1e14"}, {"46000", "0.0031", "2.1e9"}, {"6", "41", "2.1e5"}, {"310", "8e+06", "2.1e6"},
        {"7300", "0.0093", "2.1e12"}, {"6.1", "7.7e-10", "2.1e6"}, {"83000", "4.2e+06", "2.1e3"},
        {"1.4", "5e-08", "2.1e2"}, {"150", "0.37", "2.1e8"}, {"1500", "0.055", "2.1e5"}, {"5600", "0.0007", "2.1e3"},
        {"140", "0.081", "2.1e4"}, {"13000", "7e-07", "2.1e5"}, {"40", "3.9e+06", "2.1e11"},
        {"870", "3.8e-08", "2.1e12"}, {"2.5", "9.2e-09", "2.1e4"}, {"18000", "0.0012", "2.1e4"},
        {"3300", "0.0061", "2.1e4"}, {"88000", "93", "2.1e2"}, {"3", "0.00051", "2.1e14"},
        {"45000", "550000", "2.1e7"}, {"870", "0.0025", "2.1e5"}, {"8300", "19", "2.1e6"}, {"4.1", "7.1", "2.1e4"},
        {"9", "5.6e-08", "2.1e12"}, {"610", "0.00092", "2.1e8"}, {"3500", "5.9e-08", "2.1e6"},
        {"23", "1.4e-06", "2.1e11"}, {"430", "6.8e-08", "2.1e2"}, {"34000", "8.3", "2.1e4"},
        {"2", "4.6e-09", "2.1e2"}, {"36000", "5.9", "2.1e6"}, {"690", "6.1e-10", "2.1e5"},
        {"62000", "1.9e-10", "2.1e10"}, {"8800", "74", "2.1e14"}, {"7.7", "4.9e+06", "2.1e6"},
        {"46000", "7.6e-10", "2.1e10"}, {"1300", "9600", "2.1e9"}, {"6.4", "860", "2.1e3"}};
    m.groups = {{37, 38}};
    m.loads = {{1, 24, "-1.5", "0.8", "0"}, {1, 33, "0.3", "1.5", "-0.2"}, {1, 12, "-0.2", "-1.6", "0.7"},
               {1, 6, "-1.6", "-0.7", "0.5"}};
    const std::vector<std::vector<Quad>> exact = m.Precise();

    const testing::Outcome paged = testing::Solve(m);
    ASSERT_TRUE(paged.solved);
    EXPECT_TRUE(paged.messages.empty());
    EXPECT_LT(paged.error, 1e-12);
    EXPECT_LE(m.TrueError(paged.displacements, exact), std::fmax(paged.stated, 1e-14));

    testing::WorkFolderGuard folder;
    const std::filesystem::path file = folder.File("model.inp");
    textfile::WriteLines(file, m.Lines());
    AnalysisRun run(ReadAnalysisInput(file.string(), false).Model);
    std::optional<MechanismAt> mechanism;
    run.StructureFoundStable = CheckStructure(run.Model(), mechanism) && !mechanism;
    ASSERT_TRUE(run.StructureFoundStable);
    ui::ScriptedUiPort port;
    ASSERT_TRUE(testing::SolveGroupedInCore(run));
    EXPECT_LT(m.TrueError(FileValues(folder.File("FT021")), exact), 1e-12);
}

// Grouped paged frames whose double factors, off both ways by their
// rounding, hold one motion softer than the members do: the check for a soft
// motion they miss took the Krylov step that goes less far than the factors
// would have gone as a sign that they miss one, and refused three frames that
// a long double elimination solves to 4e-14, 8e-13 and 6e-13 (14 of 600 such
// frames). A step that goes further than the factors is that sign.
TEST(GroupedPagedSweep, FramesWhoseFactorsHoldAMotionSofterThanItIsAreSolved)
{
    Random r(780511438u);
    for (int k = 0; k <= 51; ++k) {
        const ExactModel m = GroupedPaged(r);
        if (k != 1 && k != 21 && k != 51) continue;
        SCOPED_TRACE(k);
        const testing::Outcome out = testing::Solve(m);
        ASSERT_TRUE(out.solved) << (out.messages.empty() ? "" : out.messages.front().text);
        EXPECT_TRUE(out.messages.empty());
        EXPECT_LE(out.error, std::fmax(out.stated, 1e-14));
        EXPECT_LE(out.error, 1e-9);
    }
}

TEST(GroupedPagedSweep, RandomGroupedPagedFramesAreAccurateOrSayHowFarTheyAreOff)
{
    const char* seed = std::getenv("KORVEL_EXTERNAL_SEED");
    Random r(seed != nullptr ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 9103u);
    const bool list = std::getenv("KORVEL_EXTERNAL_LIST") != nullptr;
    int silent = 0, warned = 0, refused = 0, needless = 0, mechanisms = 0;
    for (int k = 0; k < 4 * Rounds(); ++k) {
        const ExactModel m = GroupedPaged(r);
        SCOPED_TRACE(k);
        {
            testing::WorkFolderGuard folder;
            const std::filesystem::path file = folder.File("model.inp");
            textfile::WriteLines(file, m.Lines());
            if (FindMechanism(ReadAnalysisInput(file.string(), false).Model)) {
                ++mechanisms;
                continue;
            }
        }
        const testing::Outcome out = testing::Solve(m);
        if (!out.solved) {
            ++refused;
            const double extended = m.ExtendedError();
            if (extended < 1e-2) ++needless;
            if (list) {
                std::printf("refused %d (long double %.1e):", k, extended);
                for (const ui::Message& msg : out.messages) std::printf(" %s |", msg.text.c_str());
                std::printf("\n");
            }
            continue;
        }
        if (out.messages.empty()) {
            ++silent;
            EXPECT_LE(out.error, 1e-6);
        } else {
            ++warned;
        }
        EXPECT_LE(out.error, std::fmax(out.stated, 1e-14));
        if (list) std::printf("%s %d stated %.2e true %.2e\n", out.messages.empty() ? "silent" : "warned", k, out.stated, out.error);
    }
    std::printf("  grouped paged: %d silent, %d warned, %d refused (%d that a long double solve reaches to 1e-2), %d "
                "mechanisms\n",
                silent, warned, refused, needless, mechanisms);
}
}  // namespace
}  // namespace korvel::analysis
