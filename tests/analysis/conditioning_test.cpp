// Sound models with extreme stiffness ratios: each solution path keeps the
// rounding bound of its pivots, and the worst ratio of bound to pivot judges
// the displacements. Past about 1e-6 the results are kept with a warning (a
// message once and a block in the listing); past about 1e-2, or at a zero
// pivot of a structure that is stable, the analysis is refused for its
// accuracy, never as unstable. Warned results are compared with an exact
// solve in quadruple precision written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/shared/accuracy.h"
#include "analysis/driver.h"
#include "analysis/shared/engine_state.h"
#include "analysis/results/listing.h"
#include "analysis/input/reader.h"
#include "analysis/run_solver.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/fileops.h"
#include "driver_test_support.h"
#include "frame_model_lines.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

using Quad = __float128;

Quad QuadSqrt(Quad v)
{
    if (v <= 0) return 0;
    Quad x = std::sqrt(static_cast<long double>(v));
    for (int i = 0; i < 4; ++i) x = (x + v / x) / 2;
    return x;
}

Quad QuadAbs(Quad v) { return v < 0 ? -v : v; }

// A plane frame of rigidly joined members without shear deformation, in
// engineering units (m, t; A in cm², I in cm⁴, E in t/cm²), as model lines and
// as an exact stiffness solve.
struct Frame {
    struct Node {
        int number;
        double x, y;
        int u, v, r;  // 1 fixed
    };
    struct Member {
        int number, i, j, section;
    };
    struct Section {
        double A, I, E;
    };
    struct Load {
        int node;
        double px, py, m;
    };
    std::vector<Node> nodes;
    std::vector<Member> members;
    std::vector<Section> sections;  // section k at k − 1
    std::vector<Load> loads;
    std::vector<std::string> extraNodes, extraMembers;  // model lines added apart (the paged path)
    std::string group;  // the nodes of one same-displacement group ("2,3"); none when empty

    std::vector<std::string> Lines() const
    {
        const auto n = [](double v) { return numtext::PlainForm(v); };
        std::vector<std::string> lines{"@CONT", group.empty() ? "1,1,0,0" : "2,1,1,0", "@UNIT", "0,0,0,0", "@NODE"};
        for (const Node& p : nodes) {
            lines.push_back(std::to_string(p.number) + "," + n(p.x) + "," + n(p.y) + "," + std::to_string(p.u) + "," +
                            std::to_string(p.v) + "," + std::to_string(p.r));
        }
        lines.insert(lines.end(), extraNodes.begin(), extraNodes.end());
        lines.push_back("@ELEM");
        for (const Member& m : members) {
            lines.push_back(std::to_string(m.number) + "," + std::to_string(m.i) + "," + std::to_string(m.j) + ",0,0," +
                            std::to_string(m.section));
        }
        lines.insert(lines.end(), extraMembers.begin(), extraMembers.end());
        lines.push_back("@SECT");
        for (std::size_t k = 0; k < sections.size(); ++k) {
            lines.push_back(std::to_string(k + 1) + ",0," + n(sections[k].A) + "," + n(sections[k].I) + ",0,0,1," +
                            n(sections[k].E) + ",0");
        }
        if (!group.empty()) {
            lines.push_back("@DISP");
            lines.push_back("1," + group);
        }
        lines.push_back("@PLOD");
        for (const Load& l : loads) {
            lines.push_back("1," + std::to_string(l.node) + "," + n(l.px) + "," + n(l.py) + "," + n(l.m));
        }
        return lines;
    }

    int Index(int number) const
    {
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            if (nodes[k].number == number) return static_cast<int>(k);
        }
        return -1;
    }

    // The displacements (m, rad) of the nodes, three per node in order.
    std::vector<Quad> ExactDisplacements() const
    {
        const int n = 3 * static_cast<int>(nodes.size());
        std::vector<Quad> K(static_cast<std::size_t>(n) * n, 0), f(static_cast<std::size_t>(n), 0);
        const auto at = [&](int r, int c) -> Quad& { return K[static_cast<std::size_t>(r) * n + c]; };
        for (const Member& m : members) {
            const Node& a = nodes[static_cast<std::size_t>(Index(m.i))];
            const Node& b = nodes[static_cast<std::size_t>(Index(m.j))];
            const Section& s = sections[static_cast<std::size_t>(m.section - 1)];
            const Quad dx = Quad(b.x) - Quad(a.x), dy = Quad(b.y) - Quad(a.y);
            const Quad L = QuadSqrt(dx * dx + dy * dy);
            const Quad c = dx / L, sn = dy / L;
            const Quad E = Quad(s.E) * 10000, A = Quad(s.A) / 10000, I = Quad(s.I) / 100000000;
            const Quad ea = E * A / L, b12 = 12 * E * I / (L * L * L), b6 = 6 * E * I / (L * L), b4 = 4 * E * I / L,
                       b2 = 2 * E * I / L;
            const Quad k[6][6] = {{ea, 0, 0, -ea, 0, 0},      {0, b12, b6, 0, -b12, b6},  {0, b6, b4, 0, -b6, b2},
                                  {-ea, 0, 0, ea, 0, 0},      {0, -b12, -b6, 0, b12, -b6}, {0, b6, b2, 0, -b6, b4}};
            // T: local (u, v, θ) = (c·U + s·V, −s·U + c·V, θ).
            Quad T[6][6] = {};
            for (int e = 0; e < 2; ++e) {
                T[3 * e][3 * e] = c;
                T[3 * e][3 * e + 1] = sn;
                T[3 * e + 1][3 * e] = -sn;
                T[3 * e + 1][3 * e + 1] = c;
                T[3 * e + 2][3 * e + 2] = 1;
            }
            const int base[2] = {3 * Index(m.i), 3 * Index(m.j)};
            for (int r = 0; r < 6; ++r) {
                for (int q = 0; q < 6; ++q) {
                    Quad sum = 0;
                    for (int x = 0; x < 6; ++x) {
                        for (int y = 0; y < 6; ++y) sum += T[x][r] * k[x][y] * T[y][q];
                    }
                    at(base[r / 3] + r % 3, base[q / 3] + q % 3) += sum;
                }
            }
        }
        for (const Load& l : loads) {
            const int b = 3 * Index(l.node);
            f[static_cast<std::size_t>(b)] += l.px;
            f[static_cast<std::size_t>(b + 1)] += l.py;
            f[static_cast<std::size_t>(b + 2)] += l.m;
        }
        std::vector<bool> fixed(static_cast<std::size_t>(n), false);
        for (std::size_t p = 0; p < nodes.size(); ++p) {
            fixed[3 * p] = nodes[p].u == 1;
            fixed[3 * p + 1] = nodes[p].v == 1;
            fixed[3 * p + 2] = nodes[p].r == 1;
        }
        // A group ties the X of its nodes: their rows and columns are summed
        // into the first one's, and the others follow it.
        std::vector<int> follows(static_cast<std::size_t>(n), -1);
        if (!group.empty()) {
            std::vector<int> tied;
            for (std::size_t at0 = 0; at0 < group.size();) {
                const std::size_t comma = group.find(',', at0);
                tied.push_back(Index(std::stoi(group.substr(at0, comma - at0))));
                at0 = comma == std::string::npos ? group.size() : comma + 1;
            }
            const int lead = 3 * tied[0];
            for (std::size_t k = 1; k < tied.size(); ++k) {
                const int other = 3 * tied[k];
                for (int c = 0; c < n; ++c) at(lead, c) += at(other, c);
                for (int r = 0; r < n; ++r) at(r, lead) += at(r, other);
                f[static_cast<std::size_t>(lead)] += f[static_cast<std::size_t>(other)];
                follows[static_cast<std::size_t>(other)] = lead;
                fixed[static_cast<std::size_t>(other)] = true;
            }
        }
        for (int i = 0; i < n; ++i) {
            if (!fixed[static_cast<std::size_t>(i)]) continue;
            for (int k = 0; k < n; ++k) at(i, k) = at(k, i) = 0;
            at(i, i) = 1;
            f[static_cast<std::size_t>(i)] = 0;
        }
        // Gaussian elimination with partial pivoting.
        for (int i = 0; i < n; ++i) {
            int best = i;
            for (int r = i + 1; r < n; ++r) {
                if (QuadAbs(at(r, i)) > QuadAbs(at(best, i))) best = r;
            }
            for (int k = 0; k < n; ++k) std::swap(at(i, k), at(best, k));
            std::swap(f[static_cast<std::size_t>(i)], f[static_cast<std::size_t>(best)]);
            for (int r = i + 1; r < n; ++r) {
                const Quad m = at(r, i) / at(i, i);
                if (m == 0) continue;
                for (int k = i; k < n; ++k) at(r, k) -= m * at(i, k);
                f[static_cast<std::size_t>(r)] -= m * f[static_cast<std::size_t>(i)];
            }
        }
        std::vector<Quad> d(static_cast<std::size_t>(n), 0);
        for (int i = n - 1; i >= 0; --i) {
            Quad sum = f[static_cast<std::size_t>(i)];
            for (int k = i + 1; k < n; ++k) sum -= at(i, k) * d[static_cast<std::size_t>(k)];
            d[static_cast<std::size_t>(i)] = sum / at(i, i);
        }
        for (int i = 0; i < n; ++i) {
            if (follows[static_cast<std::size_t>(i)] >= 0) d[static_cast<std::size_t>(i)] = d[static_cast<std::size_t>(follows[static_cast<std::size_t>(i)])];
        }
        return d;
    }

    // Adds an unloaded cantilever column of 28 nodes apart (numbers 101..128):
    // the model then takes the paged path.
    void OnPagedPath()
    {
        for (int k = 0; k < 28; ++k) {
            extraNodes.push_back(std::to_string(101 + k) + ",50," + numtext::PlainForm(0.5 * k) +
                                 (k == 0 ? ",1,1,1" : ",0,0,0"));
            if (k > 0) extraMembers.push_back(std::to_string(100 + k) + "," + std::to_string(100 + k) + "," +
                                              std::to_string(101 + k) + ",0,0,1");
        }
    }
};

// The deck: a column, a stiff arm at 30° and a leg on a roller; the
// arm's E is `ratio` times the others'.
Frame ArmDeck(double ratio)
{
    Frame f;
    f.nodes = {{1, 0, 0, 1, 1, 1}, {2, 0, 3, 0, 0, 0}, {3, 3.4641016151377544, 5, 0, 0, 0}, {4, 5, 0, 0, 1, 0}};
    f.members = {{1, 1, 2, 1}, {2, 2, 3, 2}, {3, 3, 4, 1}};
    f.sections = {{100, 10000, 2100}, {100, 10000, 2100 * ratio}};
    f.loads = {{2, 1, 0, 0}, {3, 0, -1, 0}};
    return f;
}

// The same deck whose arm is a section of second moment `I` cm⁴ beside
// columns of 21,232 cm⁴.
Frame SlenderArmDeck(double I)
{
    Frame f = ArmDeck(1.0);
    f.sections = {{100, 21232, 2100}, {100, I, 2100}};
    return f;
}

// A cantilever column of 4 m with a horizontal arm of 3 m whose I is `ratio`
// times the column's, loaded down at the arm's tip.
Frame StiffArmOnAColumn(double ratio)
{
    Frame f;
    f.nodes = {{1, 0, 0, 1, 1, 1}, {2, 0, 4, 0, 0, 0}, {3, 3, 4, 0, 0, 0}};
    f.members = {{1, 1, 2, 1}, {2, 2, 3, 2}};
    f.sections = {{100, 10000, 2100}, {100, 10000 * ratio, 2100}};
    f.loads = {{3, 0, -2, 0}};
    return f;
}

// A single inclined cantilever (4 m by 3 m) of A 112 cm² and the given I,
// loaded across its axis at the tip.
Frame InclinedCantilever(double I)
{
    Frame f;
    f.nodes = {{1, 0, 0, 1, 1, 1}, {2, 4, 3, 0, 0, 0}};
    f.members = {{1, 1, 2, 1}};
    f.sections = {{112, I, 2100}};
    f.loads = {{2, -0.6, 0.8, 0}};
    return f;
}

struct Outcome {
    bool solved = false;
    std::vector<ui::Message> messages;
    std::vector<double> displacements;  // FT021 of the solved run
    double estimate = 0.0;
};

Outcome Solve(const Frame& frame)
{
    WorkFolderGuard folder;
    const std::filesystem::path file = folder.File("model.inp");
    textfile::WriteLines(file, frame.Lines());
    const AnalysisInputResult read = ReadAnalysisInput(file.string(), false);
    EXPECT_TRUE(read.Read);
    for (const InputProblem& p : read.Problems) ADD_FAILURE() << p.Message;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 4);
    Outcome out;
    out.solved = RunSolver();
    out.messages = port.messages;
    out.estimate = AnalysisAccuracy.worst;
    if (out.solved) out.displacements = FileValues(folder.File("FT021"));
    return out;
}

// The largest error of the frame's own nodes' translations against the exact
// solve, relative to the largest exact translation.
double RelativeError(const Frame& frame, const Outcome& out)
{
    const std::vector<Quad> exact = frame.ExactDisplacements();
    Quad largest = 0, worst = 0;
    for (std::size_t p = 0; p < frame.nodes.size(); ++p) {
        for (int d = 0; d < 2; ++d) largest = std::max(largest, QuadAbs(exact[3 * p + d]));
    }
    for (std::size_t p = 0; p < frame.nodes.size(); ++p) {
        for (int d = 0; d < 2; ++d) {
            const std::size_t e = 3 * p + d;
            worst = std::max(worst, QuadAbs(Quad(out.displacements.at(e)) - exact[e]));
        }
    }
    return static_cast<double>(worst / largest);
}

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

}  // namespace

TEST(Conditioning, PivotAccuracyKeepsTheWorstRatioAndItsEquation)
{
    PivotAccuracy a;
    a.Note(1e-16, 2.0, 1);
    a.Note(1e-12, -1e-3, 2);  // a negative pivot counts by its magnitude
    a.Note(1e-14, 1.0, 3);
    EXPECT_DOUBLE_EQ(a.worst, 1e-9);
    EXPECT_EQ(a.equation, 2);
    EXPECT_EQ(DigitsLost(2.220446049250313e-16), 0);
    EXPECT_EQ(DigitsLost(1e-6), 10);
    EXPECT_EQ(DigitsLost(1.0), 16);
}

namespace {

struct Path {
    bool paged;
    bool grouped;
    const char* name;
};
constexpr Path kPaths[] = {{false, false, "in-core"}, {true, false, "paged"}};
constexpr Path kAllPaths[] = {
    {false, false, "in-core"}, {true, false, "paged"}, {false, true, "in-core with groups"}, {true, true, "paged with groups"}};

Frame OnPath(Frame f, const Path& path)
{
    if (path.paged) f.OnPagedPath();
    // Nodes 2 and 3 of the decks: the ends of the arm, which its axial stiffness ties anyway.
    if (path.grouped) f.group = "2,3";
    return f;
}

}  // namespace

TEST(Conditioning, StiffAndSlenderModelsAreKeptWithAWarningAndTheirErrorWithinTheEstimate)
{
    struct Case {
        const char* name;
        Frame frame;
    } cases[] = {
        {"arm of E ratio 1e10 at 30°", ArmDeck(1e10)},
        {"arm of E ratio 1e8 at 30°", ArmDeck(1e8)},
        {"arm of I 1e-6 cm4 beside columns of 21,232 cm4", SlenderArmDeck(1e-6)},
        {"inclined cantilever of A 112 cm2, I 2.1e-6 cm4", InclinedCantilever(2.1e-6)},
        {"inclined cantilever of A 112 cm2, I 1e-4 cm4", InclinedCantilever(1e-4)},
    };
    for (const Case& c : cases) {
        for (const Path& path : kPaths) {
            SCOPED_TRACE(std::string(c.name) + ", " + path.name);
            const Outcome out = Solve(OnPath(c.frame, path));
            ASSERT_TRUE(out.solved) << (out.messages.empty() ? "" : out.messages[0].text);
            ASSERT_EQ(out.messages.size(), 1u);
            const std::string& text = out.messages[0].text;
            EXPECT_TRUE(StartsWith(text, "精度低下     ")) << text;
            EXPECT_EQ(text.find("不安定構造"), std::string::npos) << text;
            EXPECT_NE(text.find("\r\nNODE ="), std::string::npos) << text;
            EXPECT_NE(text.find("桁が失われています"), std::string::npos) << text;
            EXPECT_NE(text.find("剛性最大の部材 ="), std::string::npos) << text;
            EXPECT_EQ(out.messages[0].icon, ui::Icon::Warning);
            // The error against the exact solve lies within what the warning allows for.
            const double error = RelativeError(c.frame, out);
            EXPECT_GT(AccuracyWarnMargin * out.estimate, AccuracyWarnAbove);
            EXPECT_LT(error, AccuracyWarnMargin * out.estimate) << "estimate " << out.estimate;
        }
    }
}

TEST(Conditioning, ModelsBeyondUseAreRefusedForTheirAccuracyNeverAsUnstable)
{
    struct Case {
        const char* name;
        Frame frame;
    } cases[] = {
        {"arm of E ratio 1e12 at 30°", ArmDeck(1e12)},
        {"arm of E ratio 1e14 at 30°", ArmDeck(1e14)},
        {"arm of I 1.1e-8 cm4 beside columns of 21,232 cm4", SlenderArmDeck(1.1e-8)},
    };
    for (const Case& c : cases) {
        for (const Path& path : kPaths) {
            SCOPED_TRACE(std::string(c.name) + ", " + path.name);
            const Outcome out = Solve(OnPath(c.frame, path));
            EXPECT_FALSE(out.solved);
            ASSERT_EQ(out.messages.size(), 2u);
            const std::string& text = out.messages[0].text;
            EXPECT_TRUE(StartsWith(text, "精度不足     ")) << text;
            EXPECT_EQ(text.find("不安定構造"), std::string::npos) << text;
            EXPECT_NE(text.find("\r\nNODE ="), std::string::npos) << text;
            EXPECT_EQ(out.messages[1].title, "解析失敗");
        }
    }
}

TEST(Conditioning, OnEveryPathAResultIsAccurateOrCarriesAClearWord)
{
    // Solved without a word: within 1e-6 of the exact solve. Solved with the
    // warning: within what the warning allows for. Else refused for its
    // accuracy, never as unstable.
    const Frame frames[] = {ArmDeck(1e4),          ArmDeck(1e8),          ArmDeck(1e10),
                            ArmDeck(1e12),         SlenderArmDeck(1e-4),  SlenderArmDeck(1e-6),
                            SlenderArmDeck(1.1e-8), StiffArmOnAColumn(1e10), StiffArmOnAColumn(1e12)};
    for (std::size_t k = 0; k < std::size(frames); ++k) {
        for (const Path& path : kAllPaths) {
            SCOPED_TRACE("model " + std::to_string(k) + ", " + path.name);
            const Frame frame = OnPath(frames[k], path);
            const Outcome out = Solve(frame);
            if (!out.solved) {
                ASSERT_EQ(out.messages.size(), 2u);
                EXPECT_TRUE(StartsWith(out.messages[0].text, "精度不足     ")) << out.messages[0].text;
                continue;
            }
            const double error = RelativeError(frame, out);
            if (out.messages.empty()) {
                EXPECT_LT(error, AccuracyWarnAbove);
            } else {
                ASSERT_EQ(out.messages.size(), 1u);
                EXPECT_TRUE(StartsWith(out.messages[0].text, "精度低下     ")) << out.messages[0].text;
                EXPECT_LT(error, AccuracyWarnMargin * out.estimate) << "estimate " << out.estimate;
            }
        }
    }
}

TEST(Conditioning, TheRefusalNamesTheNodeDirectionAndMembers)
{
    // The arm of E ratio 1e12 leaves nothing of the leg (member 3) that holds
    // its end: the pivot of the roller (node 4) across the leg is rounding.
    const Outcome out = Solve(ArmDeck(1e12));
    ASSERT_EQ(out.messages.size(), 2u);
    EXPECT_EQ(out.messages[0].text,
              "精度不足     部材の剛性の差が大きすぎるため、変位を正しく求められません\r\n"
              "NODE =4     X 方向  剛性が丸め誤差に埋もれています\r\n"
              "剛性最大の部材 =3   剛性最小の部材 =3");
}

TEST(Conditioning, WellConditionedModelsDoNotWarnAndAgreeWithTheExactSolve)
{
    struct Case {
        const char* name;
        Frame frame;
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
            EXPECT_LT(AccuracyWarnMargin * out.estimate, AccuracyWarnAbove);
            EXPECT_LT(RelativeError(c.frame, out), std::max(1e-10, AccuracyWarnMargin * out.estimate));
        }
    }
}

TEST(Conditioning, TheBenchmarkFramesDoNotWarnOnAnyPath)
{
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
            ui::ScriptedUiPort port;  // any message box fails the test
            EXPECT_TRUE(RunSolver());
            EXPECT_LT(AccuracyWarnMargin * AnalysisAccuracy.worst, AccuracyWarnAbove) << AnalysisAccuracy.worst;
            EXPECT_TRUE(AccuracyWarningLines.empty());
        }
    }
}

TEST(Conditioning, TheListingCarriesTheWarningAfterTheTitleBlock)
{
    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 1);
    env.UseModelLines(InclinedCantilever(2.1e-6).Lines());
    ASSERT_EQ(RunStaticAnalysis(), -1);
    ASSERT_EQ(port.messages.size(), 1u);
    const std::vector<std::string> listing = FileLines(core::FsPath(core::ListingPath()));
    ASSERT_GE(listing.size(), 10u);
    EXPECT_EQ(listing[0], "◆TITLE");
    EXPECT_EQ(listing[5], "◆ACCURACY WARNING");
    EXPECT_TRUE(StartsWith(listing[6], "  精度低下     ")) << listing[6];
    EXPECT_TRUE(StartsWith(listing[7], "  NODE =2     ")) << listing[7];
    EXPECT_EQ(listing[8], "  剛性最大の部材 =1   剛性最小の部材 =1");
    EXPECT_EQ(listing[12], "◆CONTROL INFORMATION");
}
