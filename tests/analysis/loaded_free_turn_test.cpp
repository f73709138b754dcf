// A load on a turn that nothing holds is refused on every path that the
// static analysis takes, with the instability message naming the node and θ:
// a node whose members are all pinned at it, a node that no member reaches,
// a pin support under a column pinned at its foot and a rotational spring
// of 0, on frames with and without same-displacement groups, in core and
// paged, in either unit system, in one load case of several, and with the
// external solver's load cases. The same frames with the turn held solve.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/solver_tables.h"
#include "core/paths.h"
#include "driver_test_support.h"
#include "platform/numtext.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace loaded_free_turn_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

std::string Num(double v) { return numtext::ShortForm(v); }

// What loads the turn of the frame's special node (kMechanismNode, or the
// node the kind names).
enum class TurnKind {
    PinnedTip,    // an overhang beam pinned at its tip, the tip's only member
    PinnedJoint,  // a joint where the columns and beams are all pinned
    NoElement,    // a node held in Y (and in X, or by its floor's group) that no member reaches
    PinnedFoot,   // a pin support under a column pinned at its foot
    ZeroSpring,   // a rotational spring of 0 under a column pinned at its foot
};
constexpr TurnKind kKinds[] = {TurnKind::PinnedTip, TurnKind::PinnedJoint, TurnKind::NoElement, TurnKind::PinnedFoot,
                               TurnKind::ZeroSpring};

const char* KindName(TurnKind k)
{
    switch (k) {
    case TurnKind::PinnedTip: return "overhang pinned at its tip";
    case TurnKind::PinnedJoint: return "joint with every member pinned";
    case TurnKind::NoElement: return "node without element";
    case TurnKind::PinnedFoot: return "pin support under a column pinned at its foot";
    case TurnKind::ZeroSpring: return "rotational spring of 0";
    }
    return "";
}

// How the floors' nodes are grouped.
enum class Groups {
    None,              // analysis type 1
    NoneOfTypeTwo,     // analysis type 2 without groups
    EveryFloor,        // one group per floor
    EveryFloorAndTip,  // and node 999 in its floor's group
    TopFloorOnly,
    EveryOtherFloor,
    FirstTwoNodes,     // the first two nodes of each floor
    SingleNode,        // the first node of each floor alone
    LastFloorsPaired,  // the nodes of the two top floors in one group
};

// The layouts of groups on a frame of type 2.
constexpr Groups kGroupLayouts[] = {Groups::EveryFloor,      Groups::EveryFloorAndTip, Groups::TopFloorOnly,
                                    Groups::EveryOtherFloor, Groups::FirstTwoNodes,    Groups::SingleNode,
                                    Groups::LastFloorsPaired};

const char* GroupsName(Groups g)
{
    switch (g) {
    case Groups::None: return "type 1";
    case Groups::NoneOfTypeTwo: return "type 2 without groups";
    case Groups::EveryFloor: return "a group per floor";
    case Groups::EveryFloorAndTip: return "a group per floor with the node";
    case Groups::TopFloorOnly: return "the top floor grouped";
    case Groups::EveryOtherFloor: return "every other floor grouped";
    case Groups::FirstTwoNodes: return "two nodes of each floor grouped";
    case Groups::SingleNode: return "one node of each floor alone";
    case Groups::LastFloorsPaired: return "the two top floors one group";
    }
    return "";
}

// Where the external solver comes in.
enum class Outside {
    None,
    ForcedDisplacement,  // a foot settles in the last case
    ForcedEveryCase,     // a foot settles in every case
    InclinedRoller,      // a foot on an inclined roller, its turn held
    RollerFoot,          // the free foot itself on an inclined roller
};

struct Frame {
    int bays = 2;
    int storeys = 9;
    Groups groups = Groups::EveryFloor;
    bool si = false;
    int cases = 1;
    int loadedCase = 1;  // the case whose moment loads the turn
    TurnKind kind = TurnKind::PinnedTip;
    bool held = false;  // the twin: the same frame with the turn held
    int floor = 9;      // the floor of the overhang, the joint or node 999 (1..storeys)
    int column = 0;     // the column line of the joint or the foot (0..bays)
    Outside outside = Outside::None;
    double moment = 1.0;       // t·m on the turn
    bool columnMajor = false;  // nodes numbered column line by column line
    // Where not empty: the frame's node numbers floor by floor (in place of
    // NodeAt's), and the node cards written in a shuffled order of this seed.
    std::vector<int> numbers;
    unsigned shuffle = 0;
};

constexpr int kMechanismNode = 999;

// Node numbers floor by floor, or column line by column line.
int NodeAt(const Frame& f, int level, int column)
{
    if (!f.numbers.empty()) return f.numbers.at(static_cast<std::size_t>(level * (f.bays + 1) + column));
    return f.columnMajor ? 100 * column + level + 1 : 100 * level + column + 1;
}

// The node whose turn the kind frees.
int TurnNode(const Frame& f)
{
    switch (f.kind) {
    case TurnKind::PinnedTip:
    case TurnKind::NoElement: return kMechanismNode;
    case TurnKind::PinnedJoint: return NodeAt(f, f.floor, f.column);
    case TurnKind::PinnedFoot:
    case TurnKind::ZeroSpring: return NodeAt(f, 0, f.column);
    }
    return 0;
}

// The model file of a steel frame: bays of 6 m, storeys of 3.5 m, columns
// and beams with the area and second moment of a 400 box and a 588 H, fixed
// feet; floor loads down and sideways in every case, and the moment on the
// turn in the loaded case.
std::vector<std::string> Lines(const Frame& f)
{
    const bool typeOne = f.groups == Groups::None;
    const double force = f.si ? 9.80665 : 1.0;  // kN or t per t
    const int turnNode = TurnNode(f);
    std::vector<std::string> nodes, elements, springs, groups, loads, forced;
    const auto node = [&](int n, double x, double y, const std::string& codes, const std::string& angle = "") {
        nodes.push_back(std::to_string(n) + "," + Num(x) + "," + Num(y) + "," + codes + angle);
    };
    int e = 0;
    const auto element = [&](int i, int j, int pinI, int pinJ, int section) {
        elements.push_back(std::to_string(++e) + "," + std::to_string(i) + "," + std::to_string(j) + "," +
                           std::to_string(pinI) + "," + std::to_string(pinJ) + "," + std::to_string(section));
    };
    const bool freeFoot = f.kind == TurnKind::PinnedFoot || f.kind == TurnKind::ZeroSpring;
    for (int level = 0; level <= f.storeys; ++level) {
        for (int c = 0; c <= f.bays; ++c) {
            const int n = NodeAt(f, level, c);
            std::string codes = level == 0 ? "1,1,1" : "0,0,0";
            std::string angle;
            if (level == 0 && freeFoot && c == f.column) {
                codes = f.kind == TurnKind::ZeroSpring ? "1,1,2" : "1,1,0";
                if (f.outside == Outside::RollerFoot) {
                    codes = f.kind == TurnKind::ZeroSpring ? "4,4,2" : "4,4,0";
                    angle = ",30";
                }
            }
            if (level == 0 && f.outside == Outside::InclinedRoller && c == (f.column == f.bays ? 0 : f.bays)) {
                codes = "4,4,1";
                angle = ",30";
            }
            node(n, 6.0 * c, 3.5 * level, codes, angle);
        }
    }
    if (f.kind == TurnKind::PinnedTip) node(kMechanismNode, 6.0 * f.bays + 1.5, 3.5 * f.floor, "0,0,0");
    if (f.kind == TurnKind::NoElement) {
        // In its floor's group the node takes its X from the floor.
        const std::string x = f.groups == Groups::EveryFloorAndTip ? "0" : "1";
        node(kMechanismNode, 6.0 * f.bays + 3.0, 3.5 * f.floor, x + (f.held ? ",1,1" : ",1,0"));
    }
    if (f.shuffle != 0) {
        std::mt19937 order(f.shuffle);
        std::shuffle(nodes.begin(), nodes.end(), order);
    }
    const bool pinnedJoint = f.kind == TurnKind::PinnedJoint;
    const auto pinAt = [&](int n) { return pinnedJoint && n == turnNode ? 1 : 0; };
    for (int level = 1; level <= f.storeys; ++level) {
        for (int c = 0; c <= f.bays; ++c) {
            const int i = NodeAt(f, level - 1, c), j = NodeAt(f, level, c);
            int pinI = pinAt(i), pinJ = pinAt(j);
            if (level == 1 && freeFoot && c == f.column) pinI = f.held && f.kind == TurnKind::PinnedFoot ? 0 : 1;
            element(i, j, pinI, pinJ, 1);
        }
        for (int c = 0; c < f.bays; ++c) {
            const int i = NodeAt(f, level, c), j = NodeAt(f, level, c + 1);
            // The twin keeps one member rigid at the joint.
            int pinI = pinAt(i), pinJ = pinAt(j);
            if (f.held && pinnedJoint && i == turnNode) pinI = 0;
            if (f.held && pinnedJoint && j == turnNode) pinJ = 0;
            element(i, j, pinI, pinJ, 2);
        }
    }
    if (f.kind == TurnKind::PinnedTip) element(NodeAt(f, f.floor, f.bays), kMechanismNode, 0, f.held ? 0 : 1, 2);
    if (f.kind == TurnKind::ZeroSpring) {
        springs.push_back(std::to_string(turnNode) + ",0,0," + Num(f.held ? 1e4 * force : 0.0));
    }

    // Groups of the floors.
    const auto floorGroup = [&](int level, int from, int to) {
        std::string g = std::to_string(groups.size() + 1);
        for (int c = from; c <= to; ++c) g += "," + std::to_string(NodeAt(f, level, c));
        return g;
    };
    for (int level = 1; level <= f.storeys; ++level) {
        switch (f.groups) {
        case Groups::None:
        case Groups::NoneOfTypeTwo: break;
        case Groups::EveryFloor: groups.push_back(floorGroup(level, 0, f.bays)); break;
        case Groups::EveryFloorAndTip:
            groups.push_back(floorGroup(level, 0, f.bays));
            if (level == f.floor && turnNode == kMechanismNode) groups.back() += "," + std::to_string(kMechanismNode);
            break;
        case Groups::TopFloorOnly:
            if (level == f.storeys) groups.push_back(floorGroup(level, 0, f.bays));
            break;
        case Groups::EveryOtherFloor:
            if (level % 2 == 1) groups.push_back(floorGroup(level, 0, f.bays));
            break;
        case Groups::FirstTwoNodes: groups.push_back(floorGroup(level, 0, 1)); break;
        case Groups::SingleNode: groups.push_back(floorGroup(level, 0, 0)); break;
        case Groups::LastFloorsPaired:
            if (level == f.storeys) {
                std::string g = floorGroup(level, 0, f.bays);
                for (int c = 0; c <= f.bays; ++c) g += "," + std::to_string(NodeAt(f, level - 1, c));
                groups.push_back(g);
            }
            break;
        }
    }

    for (int lc = 1; lc <= f.cases; ++lc) {
        for (int level = 1; level <= f.storeys; ++level) {
            for (int c = 0; c <= f.bays; ++c) {
                const double px = c == 0 ? (0.5 + 0.1 * lc) * force : 0.0;
                loads.push_back(std::to_string(lc) + "," + std::to_string(NodeAt(f, level, c)) + "," + Num(px) + "," +
                                Num(-(4.0 + lc) * force) + ",0");
            }
        }
        if (lc == f.loadedCase) {
            loads.push_back(std::to_string(lc) + "," + std::to_string(turnNode) + ",0,0," + Num(f.moment * force));
        }
    }
    // A foot away from the turn settles.
    const int settling = NodeAt(f, 0, f.column == 0 ? f.bays : 0);
    if (f.outside == Outside::ForcedDisplacement) {
        forced.push_back(std::to_string(settling) + "," + std::to_string(f.cases) + ",0,-0.5,0");
    }
    if (f.outside == Outside::ForcedEveryCase) {
        for (int lc = 1; lc <= f.cases; ++lc) {
            forced.push_back(std::to_string(settling) + "," + std::to_string(lc) + ",0,-0.5,0");
        }
    }

    const int type = typeOne ? 1 : 2;
    const bool withRollers = f.outside == Outside::InclinedRoller || f.outside == Outside::RollerFoot;
    const std::string rollers = withRollers ? "1" : "0";
    std::vector<std::string> lines = {"@CONT", std::to_string(type) + "," + std::to_string(f.cases) + ",0," + rollers,
                                      "@UNIT", f.si ? "1,1,9.80665,0" : "0,0,9.80665,0", "@NODE"};
    lines.insert(lines.end(), nodes.begin(), nodes.end());
    lines.push_back("@ELEM");
    lines.insert(lines.end(), elements.begin(), elements.end());
    lines.push_back("@SECT");
    if (f.si) {
        lines.push_back("1,0,280,66000,0,0,1,205000,79000");
        lines.push_back("2,0,190,114000,0,0,1,205000,79000");
    } else {
        lines.push_back("1,0,280,66000,0,0,1,2100,810");
        lines.push_back("2,0,190,114000,0,0,1,2100,810");
    }
    if (!springs.empty()) {
        lines.push_back("@SPRG");
        lines.insert(lines.end(), springs.begin(), springs.end());
    }
    if (!groups.empty()) {
        lines.push_back("@DISP");
        lines.insert(lines.end(), groups.begin(), groups.end());
    }
    lines.push_back("@PLOD");
    lines.insert(lines.end(), loads.begin(), loads.end());
    if (!forced.empty()) {
        lines.push_back("@SPEC");
        lines.insert(lines.end(), forced.begin(), forced.end());
    }
    return lines;
}

int NodeCount(const Frame& f)
{
    return (f.storeys + 1) * (f.bays + 1) + (f.kind == TurnKind::PinnedTip || f.kind == TurnKind::NoElement ? 1 : 0);
}

std::string Describe(const Frame& f)
{
    return std::string(KindName(f.kind)) + (f.held ? " (held)" : "") + ", " + GroupsName(f.groups) + ", " +
           std::to_string(f.bays) + " bays x " + std::to_string(f.storeys) + " storeys (" + std::to_string(NodeCount(f)) +
           " nodes), floor " + std::to_string(f.floor) + ", column " + std::to_string(f.column) + ", case " +
           std::to_string(f.loadedCase) + " of " + std::to_string(f.cases) + (f.si ? ", SI" : "") +
           (f.columnMajor ? ", numbered by column lines" : "") + (f.numbers.empty() ? "" : ", numbers shuffled") +
           ", moment " + Num(f.moment) +
           (f.outside == Outside::ForcedDisplacement ? ", a foot settling in the last case"
            : f.outside == Outside::ForcedEveryCase  ? ", a foot settling in every case"
            : f.outside == Outside::InclinedRoller   ? ", a foot on an inclined roller"
            : f.outside == Outside::RollerFoot       ? ", the free foot on an inclined roller"
                                                     : "");
}

// The program folder pointed at the build's programs while the object lives.
class ScopedProgramFolder {
public:
    ScopedProgramFolder() : m_saved(core::ProgramFolder) { core::ProgramFolder = std::string(KORVEL_PROGRAM_DIR) + "/"; }
    ~ScopedProgramFolder() { core::ProgramFolder = m_saved; }
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

private:
    std::string m_saved;
};

// The end of the instability message that names node `node` and θ.
std::string ThetaOf(int node) { return "\r\nNODE =" + std::to_string(node) + "     θ 方向  剛性　ありません"; }

struct Outcome {
    std::int16_t result = 0;
    std::vector<std::string> messages;
    bool results = false;  // FT021 in the result folder
    bool shown = false;    // the listing shown
    // Where asked for, the displacements of load case 1 by node number.
    std::map<int, std::array<double, 3>> displacements;
    double D(int node, int direction) const { return displacements.at(node)[static_cast<std::size_t>(direction - 1)]; }
};

// RunStaticAnalysis of the frame's model file, as the static-analysis
// command runs it.
Outcome Analyse(const Frame& f, bool readDisplacements = false)
{
    analysis::AnalysisRun run;
    AnalysisEnvironment env;
    // The external solver of the load cases that need it is the build's.
    const ScopedProgramFolder programs;
    FakeWindows windows;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 10);
    env.UseModelLines(Lines(f));
    Outcome o;
    o.result = RunStaticAnalysis(run, analysis::testing::IgnoreModelRead);
    for (const auto& m : port.messages) o.messages.push_back(m.text);
    o.results = std::filesystem::exists(env.ResultFolder() / "FT021");
    o.shown = windows.viewer.shown != 0;
    if (readDisplacements && o.results) {
        const std::vector<double> d = FileValues(env.ResultFolder() / "FT021");
        const core::AnalysisModelRec& m = run.Model();
        for (int p = 1; p <= m.NodeCount && static_cast<std::size_t>(3 * p) <= d.size(); ++p) {
            const auto at = static_cast<std::size_t>(3 * p - 3);
            o.displacements[m.Nodes[p].Node] = {d[at], d[at + 1], d[at + 2]};
        }
    }
    return o;
}

// Whether the analysis of the frame was refused with the instability
// message naming the turn's node and θ, and left no result.
bool ExpectRefused(const Frame& f)
{
    SCOPED_TRACE(Describe(f));
    const Outcome o = Analyse(f);
    EXPECT_EQ(o.result, 0);
    EXPECT_FALSE(o.results);
    EXPECT_FALSE(o.shown);
    if (o.messages.empty()) {
        ADD_FAILURE() << "no message";
        return false;
    }
    const std::string& text = o.messages[0];
    const std::string end = ThetaOf(TurnNode(f));
    const bool named = text.rfind("不安定構造     PIVOT ( ", 0) == 0 && text.size() >= end.size() &&
                       text.compare(text.size() - end.size(), end.size(), end) == 0;
    EXPECT_TRUE(named) << text;
    return o.result == 0 && !o.results && named;
}

// Whether the analysis of the frame succeeded without a word.
bool ExpectSolved(const Frame& f)
{
    SCOPED_TRACE(Describe(f));
    const Outcome o = Analyse(f);
    EXPECT_EQ(o.result, -1);
    for (const auto& m : o.messages) ADD_FAILURE() << m;
    EXPECT_TRUE(o.results);
    return o.result == -1 && o.messages.empty() && o.results;
}

// A fresh state for every run, unless KORVEL_RANDOM_STATE gives one.
std::uint64_t StateOfThisRun()
{
    if (const char* e = std::getenv("KORVEL_RANDOM_STATE")) return std::strtoull(e, nullptr, 10);
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

// The frame of two bays and nine storeys with a group on every floor, whose
// overhang beam is pinned at its tip node 999, that node's only member,
// with 1 t·m on node 999: the paged grouped path refuses it as the paths in
// core, without groups and of type 1 do; with the tip rigid, the tip turns
// by M·L/EI against the beam's root.
TEST(LoadedFreeTurn, OverhangPinnedAtItsTipUnderAMomentIsRefusedOnEveryPath)
{
    Frame issue;  // 2 bays × 9 storeys, a group per floor, the overhang on floor 9
    {
        SCOPED_TRACE(Describe(issue));
        ASSERT_GT(NodeCount(issue), MaxInCoreNodes);
        const Outcome o = Analyse(issue);
        EXPECT_EQ(o.result, 0);
        ASSERT_EQ(o.messages.size(), 1u);  // the refusal alone
        EXPECT_EQ(o.messages[0], "不安定構造     PIVOT ( 2 ) = 0  " + ThetaOf(999));
        EXPECT_FALSE(o.results);
        EXPECT_FALSE(o.shown);
    }
    struct Path {
        Groups groups;
        int storeys;
    };
    for (const Path path : {Path{Groups::EveryFloor, 4}, Path{Groups::NoneOfTypeTwo, 9}, Path{Groups::None, 9},
                            Path{Groups::None, 4}}) {
        Frame f = issue;
        f.groups = path.groups;
        f.storeys = f.floor = path.storeys;
        ExpectRefused(f);
    }

    // Held: rigid at the tip, the overhang of 1.5 m is a cantilever under M at its end.
    Frame held = issue;
    held.held = true;
    const Outcome o = Analyse(held, true);
    ASSERT_EQ(o.result, -1);
    const double EI = 2100.0e4 * 114000e-8;  // t·m²
    const double M = 1.0, L = 1.5;           // t·m, m
    const double rootTurn = o.D(NodeAt(held, 9, 2), 3);
    EXPECT_NEAR(o.D(999, 3) - rootTurn, M * L / EI, 1e-9 * M * L / EI);
    EXPECT_NEAR(o.D(999, 2) - o.D(NodeAt(held, 9, 2), 2) - rootTurn * L, M * L * L / (2 * EI), 1e-9 * M * L * L / EI);
    // Unloaded, the pinned tip is solved as before.
    Frame unloaded = issue;
    unloaded.moment = 0.0;
    ExpectSolved(unloaded);
}

TEST(LoadedFreeTurn, EveryKindIsRefusedOnTheGroupedPagedPathUnderEveryGroupLayout)
{
    for (const TurnKind kind : kKinds) {
        for (const Groups g : kGroupLayouts) {
            Frame f;
            f.kind = kind;
            f.groups = g;
            f.column = 1;
            if (kind == TurnKind::PinnedJoint) f.floor = 5;
            ASSERT_GT(NodeCount(f), MaxInCoreNodes);
            ExpectRefused(f);
            f.held = true;
            ExpectSolved(f);
        }
    }
}

TEST(LoadedFreeTurn, EveryKindIsRefusedOnEveryBuiltInPathInEitherUnitSystemAndInOneCaseOfSeveral)
{
    struct Path {
        Groups groups;
        int storeys;  // 4: in core, 9: paged
    };
    const Path paths[] = {{Groups::None, 4}, {Groups::EveryFloor, 4}, {Groups::None, 9}, {Groups::NoneOfTypeTwo, 9},
                          {Groups::EveryFloor, 9}, {Groups::SingleNode, 9}};
    for (const TurnKind kind : kKinds) {
        for (const Path& path : paths) {
            for (int variant = 0; variant < 3; ++variant) {
                Frame f;
                f.kind = kind;
                f.groups = path.groups;
                f.storeys = f.floor = path.storeys;
                if (kind == TurnKind::PinnedJoint) f.floor = path.storeys - 1;
                f.column = kind == TurnKind::PinnedJoint ? 1 : 2;
                f.si = variant == 1;
                if (variant == 2) {
                    f.cases = 3;
                    f.loadedCase = 2;
                }
                ASSERT_EQ(NodeCount(f) > MaxInCoreNodes, path.storeys == 9);
                ExpectRefused(f);
            }
        }
    }
}

// Where load cases go to the external solver, the built-in run (or, where it
// takes them all, the structure check before it) refuses the load with the
// built-in message before any case is solved.
TEST(LoadedFreeTurn, EveryKindIsRefusedWithTheBuiltInMessageWhereTheExternalSolverTakesCases)
{
    for (const TurnKind kind : kKinds) {
        for (const Groups g : {Groups::EveryFloor, Groups::None}) {
            for (const Outside outside : {Outside::ForcedDisplacement, Outside::ForcedEveryCase, Outside::InclinedRoller,
                                          Outside::RollerFoot}) {
                const bool foot = kind == TurnKind::PinnedFoot || kind == TurnKind::ZeroSpring;
                if (outside == Outside::RollerFoot && !foot) continue;
                // A roller beside a rotational spring (4,4,2) is no roller: the
                // input check refuses it before any solver.
                if (outside == Outside::RollerFoot && kind == TurnKind::ZeroSpring) continue;
                Frame f;
                f.kind = kind;
                f.groups = g;
                f.storeys = f.floor = g == Groups::None ? 4 : 9;
                if (kind == TurnKind::PinnedJoint) f.floor -= 1;
                f.column = 1;
                f.cases = 2;
                f.loadedCase = 2;  // the case of the forced displacement
                f.outside = outside;
                ExpectRefused(f);
                if (g == Groups::EveryFloor) {
                    f.held = true;
                    ExpectSolved(f);
                }
            }
        }
    }
}

// Grouped paged frames of random size, numbering, group layout, units, load
// cases and moment, each with one loaded free turn of a random kind at a
// random place: each is refused naming its node and θ, and its twin with the
// turn held is solved. A fresh state every run (KORVEL_RANDOM_STATE replays one).
TEST(LoadedFreeTurn, RandomGroupedPagedFramesWithALoadedFreeTurnAreRefusedAndTheirTwinsSolve)
{
    const std::uint64_t state = StateOfThisRun();
    SCOPED_TRACE("KORVEL_RANDOM_STATE=" + std::to_string(state));
    RecordProperty("random_state", std::to_string(state));
    std::mt19937_64 random(state);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    constexpr int kModels = 30;
    int refused[std::size(kKinds)] = {}, solved[std::size(kKinds)] = {}, drawn[std::size(kKinds)] = {};
    for (int model = 0; model < kModels; ++model) {
        Frame f;
        const auto k = static_cast<std::size_t>(uniform(0, static_cast<int>(std::size(kKinds)) - 1));
        f.kind = kKinds[k];
        f.groups = kGroupLayouts[uniform(0, static_cast<int>(std::size(kGroupLayouts)) - 1)];
        f.bays = uniform(1, 4);
        const int fewest = (MaxInCoreNodes + 1 + f.bays) / (f.bays + 1) - 1;  // storeys for more than 29 nodes
        f.storeys = uniform(fewest, fewest + 5);
        switch (uniform(0, 2)) {
        case 0: break;
        case 1: f.columnMajor = true; break;
        default:
            // Numbers 1.. in a shuffled order, the cards too.
            f.numbers.resize(static_cast<std::size_t>((f.storeys + 1) * (f.bays + 1)));
            std::iota(f.numbers.begin(), f.numbers.end(), 1);
            std::shuffle(f.numbers.begin(), f.numbers.end(), random);
            f.shuffle = static_cast<unsigned>(uniform(1, 1 << 30));
            break;
        }
        f.si = uniform(0, 1) == 1;
        f.cases = uniform(1, 3);
        f.loadedCase = uniform(1, f.cases);
        f.floor = uniform(1, f.storeys);
        f.column = uniform(0, f.bays);
        f.moment = (uniform(0, 1) == 1 ? -1.0 : 1.0) * std::pow(10.0, uniform(-3, 3));
        ++drawn[k];
        SCOPED_TRACE("model " + std::to_string(model));
        if (ExpectRefused(f)) ++refused[k];
        f.held = true;
        if (ExpectSolved(f)) ++solved[k];
    }
    std::printf("KORVEL_RANDOM_STATE=%llu\n", static_cast<unsigned long long>(state));
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
        std::printf("%s: %d drawn, %d refused, %d twins solved\n", KindName(kKinds[k]), drawn[k], refused[k], solved[k]);
    }
}


// A grouped frame in core whose node 3 hangs on a column 1e17 times stiffer
// along its axis than the one below it (its Y pivot lost in rounding), with
// an overhang pinned at its tip node 5 that carries 1 t·m there. The long
// double factors that take over from a lost pivot would pass over the tip's
// turn and solve it without a word: the pivot is refused, and no result is
// left; with the tip rigid the frame solves.
TEST(LoadedFreeTurn, IsRefusedInCoreWithGroupsWhereAPivotBeforeItIsLostInRounding)
{
    const auto lines = [](bool held) {
        return std::vector<std::string>{"@CONT", "2,1,0,0", "@UNIT", "0,0,9.80665,0", "@NODE", "1,0,0,1,1,1",
                                        "2,0,3,0,0,0", "3,0,6,0,0,0", "4,3,6,0,1,0", "5,4.5,6,0,0,0", "@ELEM",
                                        "1,1,2,0,0,1", "2,2,3,0,0,2", "3,3,4,0,0,1",
                                        std::string("4,4,5,0,") + (held ? "0" : "1") + ",3", "@SECT",
                                        "1,0,1e-5,1e-3,0,0,1,2100,810", "2,0,1e12,1e-3,0,0,1,2100,810",
                                        "3,0,134,72100,0,0,1,2100,810", "@DISP", "1,3,4,5", "@PLOD", "1,5,0,0,1",
                                        "1,3,0,-1,0"};
    };
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "tip rigid" : "tip pinned");
        analysis::AnalysisRun run;
        AnalysisEnvironment env;
        FakeWindows windows;
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok, 10);
        env.UseModelLines(lines(held));
        const std::int16_t result = RunStaticAnalysis(run, analysis::testing::IgnoreModelRead);
        std::vector<std::string> messages;
        for (const auto& m : port.messages) messages.push_back(m.text);
        const bool results = std::filesystem::exists(env.ResultFolder() / "FT021");
        if (held) {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(results);
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(results);
        // The pivot lost at node 3's Y, as the paged path names it.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("NODE =3     Y 方向  剛性が丸め誤差に埋もれています"), std::string::npos) << messages[0];
    }
}

}  // namespace loaded_free_turn_test
