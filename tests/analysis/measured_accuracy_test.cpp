// The accuracy of every built-in solution path, measured after the solve and
// refined, against exact solves in quadruple precision (support/exact_model.h): the
// models that lost their digits without a word, or were refused, and a
// seeded generator of ill-conditioned models. KORVEL_ACCURACY_MODELS sets how
// many rounds of the generator run (12 by default, seven models each),
// KORVEL_ACCURACY_SEED its seed; KORVEL_ACCURACY_LIST=1 lists the warned and
// refused models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/driver.h"
#include "analysis/input/reader.h"
#include "analysis/run_solver.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/structure_check.h"
#include "core/fileops.h"
#include "core/model.h"
#include "core/paths.h"
#include "driver_test_support.h"
#include "exact_model_runs.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"
#include "support/exact_model.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace measured_accuracy_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;
using namespace korvel::testsupport;

namespace {

// The bracket: a 1-bay 2-storey frame with an unloaded bracket (a stiff
// column on a pinned base, node 200, with an arm) tied to the frame at node 3
// by a strut of small I, rigid at the bracket's base and pinned at the frame.
ExactModel Bracket(double strutI)
{
    ExactModel m;
    m.nodes = {{1, 0, 0, 1, 1, 1},   {2, 6, 0, 2, 2, 2},   {3, 0, 3.5, 0, 0, 0}, {4, 6, 3.5, 0, 0, 0},
               {5, 0, 7, 0, 0, 0},   {6, 6, 7, 0, 0, 0},   {200, -3, 0, 1, 1, 0}, {201, -3, 3.5, 0, 0, 0},
               {202, -5, 3.5, 0, 0, 0}};
    m.members = {{1, 1, 3, 0, 0, 1},     {2, 2, 4, 0, 0, 1},     {3, 3, 4, 0, 0, 2}, {4, 3, 5, 0, 0, 1},
                 {5, 4, 6, 0, 0, 1},     {6, 5, 6, 0, 0, 2},     {7, 200, 201, 0, 0, 3}, {8, 201, 202, 0, 0, 3},
                 {9, 200, 3, 0, 1, 4}};
    m.sections = {{256, 54600, 2100}, {134, 72100, 2100}, {1000, 1000000, 2100}, {100, strutI, 2100}};
    m.loads = {{1, 3, -0.49, -12, 0}, {1, 3, 0, -12.6, 0}, {1, 6, -0.48, -12, 0}, {1, 5, 0, -12.6, 0}};
    m.springs = {{2, 500, 2000, 5000000}};
    return m;
}

// The model with an unloaded cantilever column of 28 nodes added apart
// (numbers 1001..1028 at X = `x`), which sends it down the paged path.
ExactModel OnPagedPath(ExactModel m, double x = 50.0)
{
    const int section = static_cast<int>(m.sections.size()) + 1;
    m.sections.push_back({100, 10000, 2100});
    for (int k = 0; k < 28; ++k) {
        ExactModel::Node node{1001 + k, x, 0.5 * k};
        if (k == 0) node.u = node.v = node.r = 1;
        m.nodes.push_back(node);
        if (k > 0) m.members.push_back({1000 + k, 1000 + k, 1001 + k, 0, 0, section});
    }
    return m;
}

// The stiff arm: a column, an arm of E 3.7e12 times the others' and a leg on a roller.
ExactModel StiffArm()
{
    ExactModel m;
    m.nodes = {{1, 0, 0, 1, 1, 1}, {2, 0, 2.29221295115882, 0, 0, 0}, {3, 1.1646790901752893, -0.12867057166806628, 0, 0, 0},
               {4, 3.164679090175289, 0, 0, 1, 0}};
    m.members = {{1, 1, 2, 0, 0, 1}, {2, 2, 3, 0, 0, 2}, {3, 3, 4, 0, 0, 1}};
    m.sections = {{100, 10000, 2100}, {100, 10000, 7818931459821007}};
    m.loads = {{1, 2, 1, 0, 0}, {1, 3, 0, -1, 0}};
    return m;
}

// A cantilever of `pieces` pieces of 0.5 m at 30° from a fixed end, of A
// 100 cm² and I `I` cm⁴, with 1 t across its tip.
ExactModel SlenderChain(int pieces, double I)
{
    ExactModel m;
    m.sections = {{100, I, 2100}};
    for (int k = 0; k <= pieces; ++k) {
        ExactModel::Node n{k + 1, 0.5 * k * std::cos(0.5235987755982988), 0.5 * k * 0.5};
        if (k == 0) n.u = n.v = n.r = 1;
        m.nodes.push_back(n);
        if (k > 0) m.members.push_back({k, k, k + 1});
    }
    m.loads = {{1, pieces + 1, -0.5, 0.8660254037844386, 0}};
    return m;
}

// A frame of 1 bay (6 m) and `levels` levels of 3 m of one section (A 100
// cm², I 10,000 cm⁴), fixed bases, 1 t at the top; numbered level by level
// (left, right), or column line by column line (the left column from the
// base up, then the right one).
ExactModel TallFrame(int levels, bool byColumnLines)
{
    ExactModel m;
    m.sections = {{100, 10000, 2100}};
    const auto number = [&](int level, int column) {
        return byColumnLines ? column * (levels + 1) + level + 1 : 2 * level + column + 1;
    };
    std::vector<ExactModel::Node> nodes;
    for (int level = 0; level <= levels; ++level) {
        for (int column = 0; column < 2; ++column) {
            ExactModel::Node n{number(level, column), 6.0 * column, 3.0 * level};
            if (level == 0) n.u = n.v = n.r = 1;
            nodes.push_back(n);
        }
    }
    std::sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    m.nodes = nodes;
    int e = 0;
    for (int level = 1; level <= levels; ++level) {
        for (int column = 0; column < 2; ++column) m.members.push_back({++e, number(level - 1, column), number(level, column)});
        m.members.push_back({++e, number(level, 0), number(level, 1)});
    }
    m.loads = {{1, number(levels, 0), 1, 0, 0}};
    return m;
}

// The exact displacements of `other` given in the node order of `model`
// (the same structure numbered otherwise: nodes matched by their place).
std::vector<std::vector<Quad>> InOrderOf(const ExactModel& model, const ExactModel& other)
{
    const std::vector<std::vector<Quad>> exact = other.Exact();
    std::vector<std::vector<Quad>> out(exact.size(), std::vector<Quad>(3 * model.nodes.size()));
    const auto placeOf = [&](const ExactModel::Node& n) {
        for (std::size_t q = 0; q < other.nodes.size(); ++q) {
            if (other.nodes[q].x == n.x && other.nodes[q].y == n.y) return static_cast<int>(q);
        }
        return -1;
    };
    for (std::size_t lc = 0; lc < exact.size(); ++lc) {
        for (std::size_t p = 0; p < model.nodes.size(); ++p) {
            const int q = placeOf(model.nodes[p]);
            for (int d = 0; d < 3; ++d) out[lc][3 * p + d] = exact[lc][static_cast<std::size_t>(3 * q + d)];
        }
    }
    return out;
}

// A frame of `bays` × `storeys` with every floor in one same-displacement
// group, columns of I `columnI` cm⁴ under beams of A 1000 cm²: the storeys'
// stiffness is a small remainder of the beams' when their axial terms cancel
// in the group.
ExactModel WeakStoreys(int bays, int storeys, double columnI)
{
    ExactModel m;
    m.sections = {{100, columnI, 2100}, {1000, 100000, 2100}};
    const int per = bays + 1;
    const auto number = [&](int level, int column) { return level * per + column + 1; };
    for (int level = 0; level <= storeys; ++level) {
        for (int column = 0; column <= bays; ++column) {
            ExactModel::Node n{number(level, column), 6.0 * column, 3.5 * level};
            if (level == 0) n.u = n.v = n.r = 1;
            m.nodes.push_back(n);
        }
    }
    int e = 0;
    for (int level = 1; level <= storeys; ++level) {
        std::vector<int> floor;
        for (int column = 0; column <= bays; ++column) {
            m.members.push_back({++e, number(level - 1, column), number(level, column)});
            floor.push_back(number(level, column));
        }
        for (int column = 0; column < bays; ++column) {
            m.members.push_back({++e, number(level, column), number(level, column + 1), 0, 0, 2});
        }
        m.groups.push_back(floor);
        m.loads.push_back({1, number(level, 0), 0.5 * level, -2.0, 0});
    }
    return m;
}

}  // namespace

namespace {

// --- Random ill-conditioned models ------------------------------------------

class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_random); }
    int Between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_random); }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }
    // A value of about `base` times 10 to a power within ±spread, to 4 digits.
    double Around(double base, double spread)
    {
        const double v = base * std::pow(10.0, Uniform(-spread, spread));
        return std::stod(numtext::ShortForm(std::stod(FourDigits(v))));
    }

    // A frame of `bays` × `storeys` with members of stiffness ratios up to
    // 10^`spread` both ways, some members pinned at an end, some bases pinned
    // or on springs, random loads.
    ExactModel Frame(int bays, int storeys, double spread, bool grouped)
    {
        ExactModel m;
        m.cases = Between(1, 3);
        const int perLevel = bays + 1;
        const auto number = [&](int level, int col) { return level * perLevel + col + 1; };
        for (int level = 0; level <= storeys; ++level) {
            for (int col = 0; col <= bays; ++col) {
                ExactModel::Node n{number(level, col), 6.0 * col + (level > 0 ? Uniform(-0.3, 0.3) : 0.0),
                                   3.5 * level};
                n.x = Tidy(n.x);
                if (level == 0) {
                    const int kind = Between(0, 3);
                    n.u = n.v = 1;
                    n.r = kind == 1 ? 0 : 1;
                    if (kind == 3) {
                        n.u = n.v = n.r = 2;
                        m.springs.push_back({n.number, Around(500, 1), Around(2000, 1), Around(5e6, 2)});
                    }
                }
                m.nodes.push_back(n);
            }
        }
        int e = 0;
        const auto member = [&](int i, int j) {
            const int section = static_cast<int>(m.sections.size()) + 1;
            m.sections.push_back({Around(100, spread / 4), Around(1e4, spread / 2), Around(2100, spread / 4)});
            ExactModel::Member mem{++e, i, j};
            mem.section = section;
            if (Chance(0.1)) (Chance(0.5) ? mem.pinI : mem.pinJ) = 1;
            m.members.push_back(mem);
        };
        for (int level = 0; level < storeys; ++level) {
            for (int col = 0; col <= bays; ++col) member(number(level, col), number(level + 1, col));
            for (int col = 0; col < bays; ++col) member(number(level + 1, col), number(level + 1, col + 1));
        }
        if (grouped) {
            for (int level = 1; level <= storeys; ++level) {
                if (Chance(0.3)) continue;
                std::vector<int> group;
                for (int col = 0; col <= bays; ++col) group.push_back(number(level, col));
                m.groups.push_back(group);
            }
        }
        Loads(m);
        return m;
    }

    // A chain of `pieces` members of small I from a fixed end, bending about
    // at random, its far end free or on a roller.
    ExactModel Chain(int pieces, double spread)
    {
        ExactModel m;
        m.cases = Between(1, 2);
        double x = 0.0, y = 0.0, angle = Uniform(0.0, 3.1);
        m.nodes.push_back({1, 0.0, 0.0, 1, 1, 1});
        const int section = 1;
        m.sections.push_back({Around(50, spread / 4), Around(1e-3, spread / 2), Around(2100, 1)});
        for (int k = 1; k <= pieces; ++k) {
            angle += Uniform(-0.4, 0.4);
            const double L = Uniform(0.2, 1.5);
            x = Tidy(x + L * std::cos(angle));
            y = Tidy(y + L * std::sin(angle));
            ExactModel::Node n{k + 1, x, y};
            if (k == pieces && Chance(0.5)) n.v = 1;
            m.nodes.push_back(n);
            int s = section;
            if (Chance(0.2)) {
                m.sections.push_back({Around(50, spread / 4), Around(1e-3, spread / 2), Around(2100, spread / 4)});
                s = static_cast<int>(m.sections.size());
            }
            m.members.push_back({k, k, k + 1, 0, 0, s});
        }
        Loads(m);
        return m;
    }

    // A near-mechanism: a stiff bracket on a pin tied to a portal by a strut
    // whose bending, of I down to 10^−`spread`, is all that turns it.
    ExactModel Bracketed(double spread)
    {
        ExactModel m;
        m.cases = Between(1, 2);
        const double h = Tidy(Uniform(3.0, 4.0)), w = Tidy(Uniform(5.0, 7.0)), off = Tidy(Uniform(-4.0, -2.0));
        m.nodes = {{1, 0, 0, 1, 1, 1}, {2, w, 0, 1, 1, 1}, {3, 0, h, 0, 0, 0}, {4, w, h, 0, 0, 0},
                   {200, off, 0, 1, 1, 0}, {201, off, h, 0, 0, 0}, {202, Tidy(off - 2), h, 0, 0, 0}};
        m.sections = {{Around(200, 0.5), Around(5e4, 0.5), 2100},
                      {Around(1000, 0.5), Around(1e6, 1), 2100 * std::pow(10.0, Between(0, 4))},
                      {100, std::pow(10.0, -Uniform(2.0, spread)), 2100}};
        m.members = {{1, 1, 3, 0, 0, 1},     {2, 2, 4, 0, 0, 1},     {3, 3, 4, 0, 0, 1},
                     {7, 200, 201, 0, 0, 2}, {8, 201, 202, 0, 0, 2}, {9, 200, 3, 0, 1, 3}};
        Loads(m);
        return m;
    }

    // A plane grid of beams along X and Y (some lines missing, some skew),
    // supported in Z at its corners and some edge nodes, its beams' stiffness
    // apart by up to 10^`spread`.
    ExactModel Grid(int nx, int ny, double spread)
    {
        ExactModel m;
        m.type = 3;
        m.cases = Between(1, 2);
        const double skew = Chance(0.5) ? Uniform(-0.5, 0.5) : 0.0;
        const auto number = [&](int i, int j) { return j * (nx + 1) + i + 1; };
        for (int j = 0; j <= ny; ++j) {
            for (int i = 0; i <= nx; ++i) {
                ExactModel::Node n{number(i, j), Tidy(4.0 * i + skew * j), Tidy(3.0 * j)};
                const bool corner = (i == 0 || i == nx) && (j == 0 || j == ny);
                if (corner || ((i == 0 || i == nx || j == 0 || j == ny) && Chance(0.3))) n.u = 1;
                m.nodes.push_back(n);
            }
        }
        int e = 0;
        const auto member = [&](int a, int b) {
            m.sections.push_back({100, Around(1e4, spread / 2), Around(2100, spread / 4)});
            ExactModel::Member mem{++e, a, b};
            mem.section = static_cast<int>(m.sections.size());
            if (Chance(0.05)) mem.pinJ = 1;
            m.members.push_back(mem);
        };
        for (int j = 0; j <= ny; ++j) {
            for (int i = 0; i < nx; ++i) member(number(i, j), number(i + 1, j));
        }
        for (int i = 0; i <= nx; ++i) {
            if (i != 0 && i != nx && Chance(0.3)) continue;  // a line of beams along Y left out
            for (int j = 0; j < ny; ++j) member(number(i, j), number(i, j + 1));
        }
        Loads(m);
        return m;
    }

    // A value of two significant digits times 10 to a power from `from` to `to`.
    double TwoDigits(int from, int to) { return Between(10, 99) / 10.0 * std::pow(10.0, Between(from, to)); }

    // A frame of `bays` × `storeys` of ordinary members (each of its own
    // section: A 10 to 990 cm², I 1e3 to 9.9e5 cm⁴), the members at one node
    // (or a few members anywhere) of I 1e-12 to 9.9e-4 cm⁴, some beam ends
    // pinned; its bases fixed, one perhaps on a roller along X; its floors,
    // most of them, each a same-displacement group.
    ExactModel SoftNodeFrame(int bays, int storeys)
    {
        ExactModel m;
        m.cases = Between(1, 3);
        const auto number = [&](int level, int col) { return level * (bays + 1) + col + 1; };
        const int roller = Chance(0.5) ? Between(0, bays) : -1;
        for (int level = 0; level <= storeys; ++level) {
            for (int col = 0; col <= bays; ++col) {
                ExactModel::Node n{number(level, col), 5.0 * col + Between(0, 9) / 10.0, 3.5 * level};
                if (level == 0) {
                    n.u = col == roller ? 0 : 1;
                    n.v = 1;
                    n.r = col == roller ? Between(0, 1) : 1;
                }
                m.nodes.push_back(n);
            }
        }
        const int soft = number(Between(1, storeys), Between(0, bays));
        const bool scattered = Chance(0.3);
        const auto member = [&](int i, int j, bool column) {
            const int k = static_cast<int>(m.members.size()) + 1;
            const int pinI = !column && Chance(0.08) ? 1 : 0, pinJ = !column && pinI == 0 && Chance(0.08) ? 1 : 0;
            m.members.push_back({k, i, j, pinI, pinJ, k});
            const bool small = scattered ? Chance(0.15) : (i == soft || j == soft);
            m.sections.push_back({TwoDigits(1, 2), small ? TwoDigits(-12, -4) : TwoDigits(3, 5), 2100});
        };
        for (int level = 1; level <= storeys; ++level) {
            for (int col = 0; col <= bays; ++col) member(number(level - 1, col), number(level, col), true);
            for (int col = 0; col < bays; ++col) member(number(level, col), number(level, col + 1), false);
        }
        for (int level = 1; level <= storeys; ++level) {
            if (Chance(0.3)) continue;
            std::vector<int> group;
            for (int col = 0; col <= bays; ++col) group.push_back(number(level, col));
            m.groups.push_back(group);
        }
        if (m.groups.empty()) m.groups.push_back({number(storeys, 0), number(storeys, bays)});
        for (int lc = 1; lc <= m.cases; ++lc) {
            for (int k = Between(1, 5); k > 0; --k) {
                m.loads.push_back({lc, number(Between(1, storeys), Between(0, bays)), Between(-20, 20) / 10.0,
                                   Between(-20, 20) / 10.0, Between(-10, 10) / 10.0});
            }
        }
        return m;
    }

private:
    static std::string FourDigits(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", v);
        return text;
    }
    static double Tidy(double v) { return std::round(v * 1000.0) / 1000.0; }

    // Random loads at a few nodes of every load case; moments only where the
    // node cannot turn freely (a frame node where a member bends; a grid node
    // where members of two directions bend).
    void Loads(ExactModel& m)
    {
        std::vector<std::vector<double>> bending(m.nodes.size());
        for (const ExactModel::Member& e : m.members) {
            const ExactModel::Node& a = m.nodes[static_cast<std::size_t>(m.Index(e.i))];
            const ExactModel::Node& b = m.nodes[static_cast<std::size_t>(m.Index(e.j))];
            const double direction = std::atan2(b.y - a.y, b.x - a.x);
            if (e.pinI == 0) bending[static_cast<std::size_t>(m.Index(e.i))].push_back(direction);
            if (e.pinJ == 0) bending[static_cast<std::size_t>(m.Index(e.j))].push_back(direction);
        }
        const auto turns = [&](std::size_t k) {
            const std::vector<double>& d = bending[k];
            if (!m.Grid()) return !d.empty();
            for (const double a : d) {
                if (std::fabs(std::sin(a - d.front())) > 0.1) return true;
            }
            return false;
        };
        for (int lc = 1; lc <= m.cases; ++lc) {
            for (std::size_t k = 0; k < m.nodes.size(); ++k) {
                if (!Chance(0.4)) continue;
                const bool moments = turns(k) && (m.Grid() || Chance(0.3));
                m.loads.push_back({lc, m.nodes[k].number, Tidy(Uniform(-5, 5)),
                                   moments || !m.Grid() ? Tidy(Uniform(-5, 5)) : 0.0,
                                   moments ? Tidy(Uniform(-3, 3)) : 0.0});
            }
        }
        if (m.loads.empty()) m.loads.push_back({1, m.nodes.back().number, 1.0, 0.0, 0.0});
    }

    std::mt19937 m_random;
};

// How a result came out.
struct Tally {
    int accurate = 0, warned = 0, refused = 0, mechanisms = 0;
    double worstAccurate = 0.0;
};

// Solves the model and checks what it says against the exact solve: solved
// without a word, within 1e-6; warned, within what the warning states;
// refused, for its accuracy (never as unstable: the structure is stable).
void Check(const ExactModel& model, Tally& tally, const std::string& name)
{
    SCOPED_TRACE(name);
    {
        WorkFolderGuard folder;
        const std::filesystem::path file = folder.File("model.inp");
        textfile::WriteLines(file, model.Lines());
        if (FindMechanism(ReadAnalysisInput(file.string(), false).Model)) {
            ++tally.mechanisms;
            return;
        }
    }
    const Outcome out = Solve(model);
    if (!out.solved) {
        ++tally.refused;
        if (std::getenv("KORVEL_ACCURACY_LIST")) std::printf("refused: %s: %s\n", name.c_str(), out.messages[0].text.c_str());
        ASSERT_EQ(out.messages.size(), 1u) << "the refusal alone";
        EXPECT_EQ(out.messages[0].text.rfind("精度不足     ", 0), 0u) << out.messages[0].text;
        return;
    }
    if (out.messages.empty()) {
        ++tally.accurate;
        tally.worstAccurate = std::max(tally.worstAccurate, out.error);
        EXPECT_LE(out.error, AccuracyWarnAbove) << "stated " << out.stated;
        return;
    }
    ++tally.warned;
    if (std::getenv("KORVEL_ACCURACY_LIST")) std::printf("warned: %s: stated %g true %g\n", name.c_str(), out.stated, out.error);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].text.rfind("精度低下     ", 0), 0u) << out.messages[0].text;
    EXPECT_LE(out.error, out.stated);
}

int ModelCount()
{
    const char* text = std::getenv("KORVEL_ACCURACY_MODELS");
    return text != nullptr ? std::max(1, std::atoi(text)) : 12;
}

// The models of round k of a drawing, named, in the order they are drawn.
std::vector<std::pair<std::string, ExactModel>> DrawRound(Generator& gen, int k)
{
    const double spread = gen.Uniform(6.0, 14.0);
    const std::string at = std::to_string(k) + ", spread 1e" + std::to_string(spread);
    std::vector<std::pair<std::string, ExactModel>> round;
    round.emplace_back("frame " + at, gen.Frame(gen.Between(1, 3), gen.Between(1, 6), spread, false));
    round.emplace_back("grouped frame " + at, gen.Frame(gen.Between(1, 3), gen.Between(2, 6), spread, true));
    round.emplace_back("paged frame " + at, gen.Frame(gen.Between(2, 3), gen.Between(9, 12), spread, gen.Chance(0.5)));
    round.emplace_back("chain " + at, gen.Chain(gen.Between(20, 60), spread));
    round.emplace_back("bracket " + at, gen.Bracketed(spread));
    round.emplace_back("grid " + at, gen.Grid(gen.Between(2, 4), gen.Between(2, 4), spread));
    round.emplace_back("paged grid " + at, gen.Grid(gen.Between(5, 7), gen.Between(4, 5), spread));
    return round;
}

}  // namespace

TEST(MeasuredAccuracy, RandomIllConditionedModelsAreAccurateOrSayHowFarOff)
{
    const char* seed = std::getenv("KORVEL_ACCURACY_SEED");
    Generator gen(seed != nullptr ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 20240611u);
    Tally tally;
    const int count = ModelCount();
    for (int k = 0; k < count; ++k) {
        for (const auto& [name, model] : DrawRound(gen, k)) Check(model, tally, name);
    }
    std::printf("accurate %d (worst %.1e), warned %d, refused %d, mechanisms skipped %d\n", tally.accurate,
                tally.worstAccurate, tally.warned, tally.refused, tally.mechanisms);
}

// Grouped frames whose soft motions the factors hold right: each node's X in
// a group carries its share of the group's force, and the rounding of those
// shares to Doubles, far above what forming the residual leaves, was taken
// for a motion the factors miss, and the frames refused (28 of 150 grouped
// frames of a drawing, every one solved to 1e-9 without that check).
TEST(MeasuredAccuracy, GroupedFramesAreNotRefusedForTheRoundingOfTheirGroupsForces)
{
    Generator gen(461997735u);
    for (int k = 0; k <= 28; ++k) {
        for (const auto& [name, model] : DrawRound(gen, k)) {
            if (name.rfind("grouped frame ", 0) != 0 || (k != 10 && k != 21 && k != 28)) continue;
            SCOPED_TRACE(name);
            const Outcome out = Solve(model);
            ASSERT_TRUE(out.solved) << (out.messages.empty() ? "" : out.messages[0].text);
            EXPECT_TRUE(out.messages.empty()) << out.messages[0].text;
            EXPECT_LT(out.error, 1e-9);
            EXPECT_GE(out.stated, out.error);
        }
    }
}

// A plane grid of stiffnesses 1e13.9 apart with a node that turns freely
// about the axis of its two parallel bending members (a third, pinned there):
// its turn had 4.7e-3 rad along that axis (3.4e-6 of the largest turn),
// which nothing resists and no residual or correction shows, and was given
// without a word with 1e-13 stated. Such a turn keeps no part along its axis.
TEST(MeasuredAccuracy, AGridNodeTurningFreelyAboutItsMembersAxisKeepsNoPartAlongIt)
{
    Generator gen(7002u);
    for (int k = 0; k <= 119; ++k) {
        for (const auto& [name, model] : DrawRound(gen, k)) {
            if (k != 119 || name.rfind("grid ", 0) != 0) continue;
            SCOPED_TRACE(name);
            const Outcome out = Solve(model);
            ASSERT_TRUE(out.solved) << out.messages[0].text;
            EXPECT_TRUE(out.messages.empty()) << out.messages[0].text;
            EXPECT_LE(out.error, std::fmax(out.stated, 1e-14));
            EXPECT_LT(out.error, 1e-12);
        }
    }
}

TEST(MeasuredAccuracy, TheBracketTurnsAsItsStrutMakesItOnEveryPath)
{
    // The bracket's turn, −6.0e-5 rad whatever the strut's I, came out as 0
    // (the bracket skipped as unloaded) or 10 % off, without a word.
    const ExactModel deck = Bracket(1e-8);
    ExactModel grouped = deck;
    grouped.groups = {{3, 4}, {5, 6}};
    const struct {
        const char* name;
        ExactModel model;
    } paths[] = {{"in-core", deck},
                 {"paged", OnPagedPath(deck)},
                 {"in-core with groups", grouped},
                 {"paged with groups", OnPagedPath(grouped)}};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        const Outcome out = Solve(path.model);
        ASSERT_TRUE(out.solved) << (out.messages.empty() ? "" : out.messages[0].text);
        EXPECT_TRUE(out.messages.empty()) << out.messages[0].text;
        EXPECT_LT(out.error, 1e-9);
        EXPECT_GE(out.stated, out.error);
        // −6.0e-5 rad; a little less with the floors tied in groups.
        const std::size_t at = 3 * static_cast<std::size_t>(path.model.Index(200)) + 2;
        const double turn = out.displacements.at(at);
        EXPECT_NEAR(turn, static_cast<double>(path.model.Exact()[0][at]), 1e-14);
        EXPECT_NEAR(turn, -6.0e-5, 0.05e-5);
    }
    for (const double I : {1e-4, 1e-6, 1e-10}) {
        for (const bool paged : {false, true}) {
            SCOPED_TRACE(std::string(paged ? "paged" : "in-core") + ", strut I " + std::to_string(I));
            const Outcome out = Solve(paged ? OnPagedPath(Bracket(I)) : Bracket(I));
            ASSERT_TRUE(out.solved);
            EXPECT_TRUE(out.messages.empty());
            EXPECT_LT(out.error, 1e-9);
        }
    }
}

TEST(MeasuredAccuracy, TheStiffArmComesOutExact)
{
    // An E ratio of 3.7e12: warned of 7.9e-3 while 27 % off.
    for (const bool paged : {false, true}) {
        SCOPED_TRACE(paged ? "paged" : "in-core");
        const ExactModel model = paged ? OnPagedPath(StiffArm()) : StiffArm();
        const Outcome out = Solve(model);
        ASSERT_TRUE(out.solved);
        EXPECT_TRUE(out.messages.empty()) << out.messages[0].text;
        EXPECT_LT(out.error, 1e-9);
        EXPECT_GE(out.stated, out.error);
    }
}

TEST(MeasuredAccuracy, AHundredLevelFrameSolvesNumberedEitherWay)
{
    // Numbered column line by column line, it was refused for its accuracy.
    const ExactModel byLevels = TallFrame(100, false);
    const ExactModel byColumns = TallFrame(100, true);
    for (const ExactModel* model : {&byLevels, &byColumns}) {
        SCOPED_TRACE(model == &byLevels ? "by levels" : "by column lines");
        const Outcome out = Solve(*model);
        ASSERT_TRUE(out.solved) << (out.messages.empty() ? "" : out.messages[0].text);
        EXPECT_TRUE(out.messages.empty()) << out.messages[0].text;
        const double error = model->TrueError(out.displacements, InOrderOf(*model, byLevels));
        EXPECT_LT(error, 1e-9);
    }
}

TEST(MeasuredAccuracy, SlenderChainsComeOutExact)
{
    for (const int pieces : {40, 60}) {
        for (const double I : {1.0, 1e-2, 1e-4}) {
            SCOPED_TRACE(std::to_string(pieces) + " pieces of I " + std::to_string(I) + " cm4");
            const Outcome out = Solve(SlenderChain(pieces, I));
            ASSERT_TRUE(out.solved) << (out.messages.empty() ? "" : out.messages[0].text);
            EXPECT_TRUE(out.messages.empty()) << out.messages[0].text;
            EXPECT_LT(out.error, 1e-9);
        }
    }
}

TEST(MeasuredAccuracy, GroupedFramesWithWeakStoreysComeOutExact)
{
    // In core (2 × 5) and paged (3 × 12), columns far more slender than the beams.
    for (const auto& [bays, storeys] : {std::pair{2, 5}, std::pair{3, 12}}) {
        for (const double I : {100.0, 1.0, 1e-2}) {
            SCOPED_TRACE(std::to_string(bays) + " x " + std::to_string(storeys) + ", columns of I " + std::to_string(I));
            const Outcome out = Solve(WeakStoreys(bays, storeys, I));
            ASSERT_TRUE(out.solved) << (out.messages.empty() ? "" : out.messages[0].text);
            EXPECT_TRUE(out.messages.empty()) << out.messages[0].text;
            EXPECT_LT(out.error, 1e-9);
        }
    }
}

namespace {

// A frame of SoftNodeFrame, of 2 to 29 nodes.
ExactModel DrawSoftNodeFrame(Generator& gen)
{
    const int bays = gen.Between(1, 4);
    return gen.SoftNodeFrame(bays, gen.Between(1, std::min(4, 29 / (bays + 1) - 1)));
}

// How the frames of a family came out against the exact solve.
struct FamilyTally {
    int frames = 0, mechanisms = 0, silent = 0, silentWrong = 0, understated = 0, warned = 0, refused = 0;
    int refusedReachable = 0;  // a long double elimination reaches 1e-6
    int refusedUnbounded = 0;  // refused with no bound stated
    double worstSilent = 0.0, lowestOver = 1e300, highestOver = 0.0;

    void Print(const char* name) const
    {
        std::printf("  %-8s %5d frames (%d mechanisms skipped): %5d silent (worst %.1e; %d more than 1e-6 off), "
                    "%d stating less than their error, %d warned (stated/true %.2g to %.2g), %d refused (%d with no "
                    "bound; %d that long double reaches to 1e-6)\n",
                    name, frames, mechanisms, silent, worstSilent, silentWrong, understated, warned,
                    warned ? lowestOver : 0.0, highestOver, refused, refusedUnbounded, refusedReachable);
    }
};

}  // namespace

// A grouped frame of two storeys on columns of I 5e-4 and 1.1e-5 cm⁴ under
// beams of up to 4.9e5 cm⁴, of E 173 to 3562 t/cm²: its third load case's
// residual is at the rounding level from the start, where a Krylov step that
// goes 23 times as far as the factors would, and the residual lost in
// rounding after it, were taken for a soft motion missed.
ExactModel SoftColumnsUnderStiffBeams()
{
    ExactModel m;
    m.cases = 3;
    const char* xs[5] = {"0", "4.841", "9.682", "14.523", "19.364"};
    const char* ys[3] = {"0", "3.521", "7.042"};
    for (int level = 0; level < 3; ++level) {
        for (int col = 0; col < 5; ++col) {
            ExactModel::Node n{5 * level + col + 1, xs[col], ys[level]};
            if (level == 0) n.u = n.v = n.r = 1;
            m.nodes.push_back(n);
        }
    }
    m.members = {{1, 1, 6, 0, 0, 3},    {2, 2, 7, 0, 0, 3},    {3, 3, 8, 0, 0, 4},    {4, 4, 9, 0, 0, 3},
                 {5, 5, 10, 0, 0, 4},   {6, 6, 7, 0, 0, 1},    {7, 7, 8, 0, 0, 1},    {8, 8, 9, 0, 0, 2},
                 {9, 9, 10, 0, 0, 2},   {10, 6, 11, 0, 0, 4},  {11, 7, 12, 0, 0, 3},  {12, 8, 13, 0, 0, 4},
                 {13, 9, 14, 0, 0, 4},  {14, 10, 15, 0, 0, 4}, {15, 11, 12, 0, 0, 1}, {16, 12, 13, 0, 0, 2},
                 {17, 13, 14, 0, 0, 2}, {18, 14, 15, 1, 0, 1}};
    m.sections = {{"147.2", "487500", "172.4"}, {"121.9", "59450", "3562"}, {"36.91", ".0005", "865.5"},
                  {"2.555", "1.1E-05", "728.2"}};
    m.groups = {{6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}};
    m.loads = {{1, 3, "2.656", "1.119", "-.285"}, {1, 6, "4.754", ".391", "0"},    {1, 7, "4.875", "-1.708", "0"},
               {1, 9, "-2.341", "2.814", "0"},    {1, 10, ".541", ".365", "0"},    {1, 11, "-.717", "3.096", "2.713"},
               {1, 14, "3.149", "4.573", "0"},    {2, 6, "3.019", "-3.249", "0"},  {2, 9, "-2.707", "2.957", "0"},
               {2, 10, "4.998", "-.613", "-1.744"}, {2, 15, "-2.919", "4.856", "0"}, {3, 1, "4.749", "-3.488", "0"},
               {3, 11, "-3.452", "4.593", "0"},   {3, 12, "-1.812", "2.933", "0"}, {3, 14, "-.453", "4.504", "1.002"},
               {3, 15, "3.3", "-2.449", "0"}};
    return m;
}

// Grouped frames with a node on members of I 1e-12 to 1e-4 cm⁴, each refused
// on one path while the other, or a solve through the Krylov steps of the
// check, gives it to its last digits: in core, a storey's pivot lost in
// rounding (the paged path starts again from the long double factors; so
// does the in-core path now), and the Krylov steps' residual lost far below
// their end after a step that showed the factors holding a motion twice too
// stiff; on the paged path (the frame with the cantilever of OnPagedPath),
// corrections through the long double factors that slow down without end,
// where the Krylov steps solve the frame (a long double elimination is
// wholly off). Each is given without a word, within what it states.
TEST(MeasuredAccuracy, GroupedFramesOnMembersOfTinyIAreSolvedOnBothPaths)
{
    const struct {
        unsigned state;
        int frame;
        bool paged;
    } frames[] = {{31, 1414, false}, {32, 2982, false}, {31, 2103, false}, {32, 2274, true}};
    std::vector<std::pair<std::string, ExactModel>> models{{"soft columns under stiff beams", SoftColumnsUnderStiffBeams()}};
    for (const auto& f : frames) {
        Generator gen(f.state);
        for (int k = 0; k < f.frame; ++k) DrawSoftNodeFrame(gen);
        const ExactModel model = DrawSoftNodeFrame(gen);
        models.emplace_back("state " + std::to_string(f.state) + " frame " + std::to_string(f.frame) +
                                (f.paged ? " paged" : " in core"),
                            f.paged ? OnPagedPath(model) : model);
    }
    for (const auto& [name, model] : models) {
        SCOPED_TRACE(name);
        const Outcome out = Solve(model);
        if (!out.solved) {
            ADD_FAILURE() << "refused: " << (out.messages.empty() ? "" : out.messages[0].text);
            continue;
        }
        EXPECT_TRUE(out.messages.empty()) << out.messages[0].text;
        const double error = model.TrueError(out.displacements, model.Precise());
        EXPECT_LE(error, out.stated);
        EXPECT_LE(out.stated, 1e-9);
    }
}

// Nodes on members of I 1e-11 to 1e-8 cm⁴ with moments given in several
// cards: where no addition of their sum rounds (−1 and 1 t·m; −0.7, 0.9 and
// −0.2 t·m, 5.6e-17 in Doubles as exactly), the rounding of their sum was
// still charged at 2⁻⁵² of every term, which the node's soft turn magnified
// to 7.9e-2 and 1.77 of the largest turn; the frames were refused while
// right to 1e-14. Where the sum does round (−0.9, 0.3 and 0.6 t·m: −1.1e-16
// in Doubles, −5.6e-17 exactly), the node's turn is off by it and the frame
// is warned of it (it was refused at 5.6e-2).
TEST(MeasuredAccuracy, MomentsSummedWithoutRoundingAtASoftNodeCostNoAccuracy)
{
    const struct {
        unsigned state;
        int frame;
        bool warned;
    } frames[] = {{31, 1281, false}, {32, 1277, false}, {32, 187, true}};
    for (const auto& f : frames) {
        Generator gen(f.state);
        for (int k = 0; k < f.frame; ++k) DrawSoftNodeFrame(gen);
        const ExactModel model = DrawSoftNodeFrame(gen);
        SCOPED_TRACE("state " + std::to_string(f.state) + " frame " + std::to_string(f.frame));
        const Outcome out = Solve(model);
        if (!out.solved) {
            ADD_FAILURE() << "refused: " << (out.messages.empty() ? "" : out.messages[0].text);
            continue;
        }
        const double error = model.TrueError(out.displacements, model.Precise());
        EXPECT_LE(error, out.stated);
        if (f.warned) {
            ASSERT_EQ(out.messages.size(), 1u);
            EXPECT_EQ(out.messages[0].text.rfind("精度低下     ", 0), 0u) << out.messages[0].text;
            EXPECT_GT(error, 1e-3);
        } else {
            EXPECT_TRUE(out.messages.empty()) << out.messages[0].text;
            EXPECT_LE(out.stated, 1e-12);
        }
    }
}

// The figures of the frames of SoftNodeFrame (KORVEL_RANDOM_FIGURES=1;
// KORVEL_RANDOM_STATE, KORVEL_RANDOM_MODELS, KORVEL_RANDOM_LIST=1,
// KORVEL_RANDOM_FRAME=<k>), each solved in core and on the paged path (with
// the cantilever of OnPagedPath): not run in CI. Every load case is compared
// with the 384-bit exact solve.
TEST(MeasuredAccuracy, FiguresOfSoftNodeGroupedFrames)
{
    if (std::getenv("KORVEL_RANDOM_FIGURES") == nullptr) GTEST_SKIP() << "KORVEL_RANDOM_FIGURES=1 measures";
    unsigned state = std::random_device{}();
    if (const char* e = std::getenv("KORVEL_RANDOM_STATE")) state = static_cast<unsigned>(std::strtoul(e, nullptr, 10));
    std::printf("  KORVEL_RANDOM_STATE=%u\n", state);
    int models = 200;
    if (const char* e = std::getenv("KORVEL_RANDOM_MODELS")) models = std::atoi(e);
    const bool list = std::getenv("KORVEL_RANDOM_LIST") != nullptr;
    int only = -1;
    if (const char* e = std::getenv("KORVEL_RANDOM_FRAME")) {
        only = std::atoi(e);
        models = std::max(models, only + 1);
    }
    Generator gen(state);
    FamilyTally tally[2];
    const auto take = [&](FamilyTally& t, const ExactModel& model, int k, const char* path) {
        ++t.frames;
        const Outcome out = Solve(model);
        const char* what = "silent";
        const double extended = model.ExtendedError();
        double error = 0.0;
        if (!out.solved) {
            ++t.refused;
            what = "refused";
            if (extended <= 1e-6) ++t.refusedReachable;
            if (!out.messages.empty() && out.messages[0].text.find("剛性が丸め誤差に埋もれています") != std::string::npos) {
                ++t.refusedUnbounded;
            }
        } else {
            error = model.TrueError(out.displacements, model.Precise());
            if (error > std::fmax(out.stated, 1e-14)) ++t.understated;
            if (out.messages.empty()) {
                ++t.silent;
                t.worstSilent = std::max(t.worstSilent, error);
                if (error > 1e-6) ++t.silentWrong;
            } else {
                ++t.warned;
                what = "warned";
                t.lowestOver = std::min(t.lowestOver, out.stated / error);
                t.highestOver = std::max(t.highestOver, out.stated / error);
            }
        }
        if (list || only >= 0) {
            std::printf("  frame %d %s: %s stated %.3g true %.3g (long double %.3g)%s%s\n", k, path, what, out.stated,
                        error, extended, out.messages.empty() ? "" : ": ",
                        out.messages.empty() ? "" : out.messages[0].text.c_str());
        }
    };
    for (int k = 0; k < models; ++k) {
        const ExactModel model = DrawSoftNodeFrame(gen);
        if (only >= 0 && k != only) continue;
        {
            WorkFolderGuard folder;
            const std::filesystem::path file = folder.File("model.inp");
            textfile::WriteLines(file, model.Lines());
            if (FindMechanism(ReadAnalysisInput(file.string(), false).Model)) {
                ++tally[0].mechanisms;
                continue;
            }
        }
        take(tally[0], model, k, "in core");
        take(tally[1], OnPagedPath(model), k, "paged");
        if (only >= 0) {
            for (const std::string& line : model.Lines()) std::printf("%s\n", line.c_str());
        }
    }
    tally[0].Print("in core");
    tally[1].Print("paged");
}

TEST(MeasuredAccuracy, TheListingCarriesTheWarningAfterTheTitleBlock)
{
    analysis::AnalysisRun run;
    // A strut of I 1e-12 cm⁴: on the paged path the long double factors reach
    // the bracket's turn to a few millionths of it, which the warning states.
    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 1);
    env.UseModelLines(OnPagedPath(Bracket(1e-12)).Lines());
    ASSERT_EQ(RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text.rfind("精度低下     ", 0), 0u) << port.messages[0].text;
    const std::vector<std::string> listing = FileLines(core::FsPath(core::ListingPath()));
    ASSERT_GE(listing.size(), 13u);
    EXPECT_EQ(listing[0], "◆TITLE");
    EXPECT_EQ(listing[5], "◆ACCURACY WARNING");
    EXPECT_EQ(listing[6].rfind("  精度低下     ", 0), 0u) << listing[6];
    EXPECT_EQ(listing[7].rfind("  NODE =202     θ 方向  誤差の目安 ", 0), 0u) << listing[7];
    EXPECT_EQ(listing[8], "  剛性最大の部材 =8   剛性最小の部材 =8");
    EXPECT_EQ(listing[12], "◆CONTROL INFORMATION");
}

}  // namespace measured_accuracy_test
