// Member loads of every type through RunSolver on one-member beams, checked
// against fixed-end forces and propped-cantilever forces integrated here from
// the load's own distribution (handbook influence functions and statics), on
// horizontal, inclined and reversed members, in member axes and with global
// vertical (MG 1) and horizontal (MG 2) loads, on both solver paths.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "core/model.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace cmq_review_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

constexpr double A = 0.01;     // m²
constexpr double I = 1.0e-4;   // m⁴
constexpr double E = 2.1e7;    // t/m²: EI = 2100 t·m², no shear deformation

// One load card: type, value P, Ly, and what the load is on the loaded length.
struct LoadCase {
    int type;
    double P;
    double Ly;
    const char* what;
};

// Every load type of the table; types 11 to 13 have terms that are no load
// (see PartOnlyTerms), so they are checked apart.
const std::vector<LoadCase>& LoadTable()
{
    static const std::vector<LoadCase> table = {
        {0, -1.5, 0.0, "uniform"},
        {1, -2.0, 1.5, "point load at a < l/2"},
        {1, -2.0, 4.5, "point load at a > l/2"},
        {2, -2.0, 1.2, "two point loads at a from each end"},
        {1, -2.0, 0.0, "one central point load"},
        {2, -2.0, 0.0, "two point loads at the third points"},
        {3, -1.0, 0.0, "three equal point loads"},
        {4, -1.0, 0.7, "four equal point loads (Ly ignored)"},
        {9, -0.5, 0.0, "nine equal point loads"},
        {10, -1.0, 2.0, "trapezoid rising over a/2 to P·a/2"},
        {14, -1.5, 2.0, "uniform over a central length a"},
        {15, -1.5, 1.5, "uniform over a at each end"},
        {16, -1.0, 0.8, "triangle rising to P·a at the far end"},
        {17, -1.0, 0.8, "triangle falling from P·a"},
        {18, -1.0, 0.8, "symmetric triangle, P·a at mid-span"},
    };
    return table;
}

// The load on the loaded length l (coordinate x from the table's first end):
// point forces and linear pieces of intensity, in the load's direction.
struct Point { double x, F; };
struct Piece { double x0, x1, q0, q1; };
struct Distribution {
    std::vector<Point> points;
    std::vector<Piece> pieces;
};

Distribution Describe(const LoadCase& c, double l)
{
    Distribution d;
    const double P = c.P, a = c.Ly;
    auto equalPoints = [&](int n, double F) {
        for (int k = 1; k <= n; ++k) d.points.push_back({l * k / (n + 1), F});
    };
    switch (c.type) {
    case 0: d.pieces.push_back({0, l, P, P}); break;
    case 1:
        if (a != 0.0) d.points.push_back({a, P}); else equalPoints(1, P);
        break;
    case 2:
        if (a != 0.0) { d.points.push_back({a, P}); d.points.push_back({l - a, P}); } else equalPoints(2, P);
        break;
    case 10: {
        const double w = P * a / 2.0;
        d.pieces.push_back({0, a / 2, 0, w});
        d.pieces.push_back({a / 2, l - a / 2, w, w});
        d.pieces.push_back({l - a / 2, l, w, 0});
        break;
    }
    case 11: equalPoints(1, P * a * l / 4); break;
    case 12: equalPoints(2, P * a * l / 6); break;
    case 13: equalPoints(3, P * a * l / 8); break;
    case 14: d.pieces.push_back({(l - a) / 2, (l + a) / 2, P, P}); break;
    case 15: d.pieces.push_back({0, a, P, P}); d.pieces.push_back({l - a, l, P, P}); break;
    case 16: d.pieces.push_back({0, l, 0, P * a}); break;
    case 17: d.pieces.push_back({0, l, P * a, 0}); break;
    case 18:
        d.pieces.push_back({0, l / 2, 0, P * a});
        d.pieces.push_back({l / 2, l, P * a, 0});
        break;
    default: equalPoints(c.type, P); break;
    }
    return d;
}

// The same load in member axes: ξ from node I, transverse and axial parts per
// unit member length (pieces) or as forces (points).
struct MemberPoint { double xi, t, n; };
struct MemberPiece { double xi0, xi1, t0, t1, n0, n1; };
struct MemberLoading {
    double L = 0.0;
    std::vector<MemberPoint> points;
    std::vector<MemberPiece> pieces;
};

struct Geometry { double XI, YI, XJ, YJ; };

MemberLoading ToMember(const Geometry& g, int MG, const LoadCase& c)
{
    MemberLoading m;
    const double dx = g.XJ - g.XI, dy = g.YJ - g.YI;
    m.L = std::hypot(dx, dy);
    const double cs = dx / m.L, sn = dy / m.L;
    double l = m.L;
    // Position along the loaded length → ξ; force direction in member axes;
    // load per unit of x → load per unit of ξ.
    auto xi = [&](double x) {
        if (MG == 1) return (std::min(g.XI, g.XJ) + x - g.XI) / cs;
        if (MG == 2) return (std::min(g.YI, g.YJ) + x - g.YI) / sn;
        return x;
    };
    double t = 1.0, n = 0.0, per = 1.0;
    if (MG == 1) { l = std::fabs(dx); t = cs; n = sn; per = std::fabs(cs); }
    if (MG == 2) { l = std::fabs(dy); t = -sn; n = cs; per = std::fabs(sn); }
    const Distribution d = Describe(c, l);
    for (const Point& p : d.points) m.points.push_back({xi(p.x), t * p.F, n * p.F});
    for (const Piece& p : d.pieces) {
        double a0 = xi(p.x0), a1 = xi(p.x1), q0 = p.q0 * per, q1 = p.q1 * per;
        if (a0 > a1) { std::swap(a0, a1); std::swap(q0, q1); }
        m.pieces.push_back({a0, a1, t * q0, t * q1, n * q0, n * q1});
    }
    return m;
}

// ∫ over the member of (transverse or axial load)·f(ξ), exact for the cubic
// influence functions on linear pieces (3-point Gauss), restricted to ξ < upTo.
template <typename F>
double Integral(const MemberLoading& m, bool transverse, F f, double upTo = 1e300)
{
    static const double gx[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)};
    static const double gw[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    double sum = 0.0;
    for (const MemberPoint& p : m.points) {
        if (p.xi < upTo) sum += (transverse ? p.t : p.n) * f(p.xi);
    }
    for (const MemberPiece& p : m.pieces) {
        const double b = std::min(p.xi1, upTo);
        if (b <= p.xi0) continue;
        const double q0 = transverse ? p.t0 : p.n0, q1 = transverse ? p.t1 : p.n1;
        const double h = (b - p.xi0) / 2, mid = (b + p.xi0) / 2;
        for (int k = 0; k < 3; ++k) {
            const double x = mid + h * gx[k];
            const double q = q0 + (q1 - q0) * (x - p.xi0) / (p.xi1 - p.xi0);
            sum += gw[k] * h * q * f(x);
        }
    }
    return sum;
}

enum class Ends { Fixed, PinnedAtJ, PinnedAtI };

// End forces on the member (N, Q along the member axes, M counter-clockwise)
// and the moment at mid-length (bottom fibre in tension positive), from
// handbook influence functions and statics; both ends held along the member.
std::array<double, 7> Expected(const MemberLoading& m, Ends ends)
{
    const double L = m.L;
    const double total = Integral(m, true, [](double) { return 1.0; });
    const double firstMoment = Integral(m, true, [](double x) { return x; });
    double Qi = 0, Qj = 0, Mi = 0, Mj = 0;
    switch (ends) {
    case Ends::Fixed:
        Mi = -Integral(m, true, [&](double x) { return x * (L - x) * (L - x) / (L * L); });
        Mj = Integral(m, true, [&](double x) { return x * x * (L - x) / (L * L); });
        Qi = -Integral(m, true, [&](double x) { return (L - x) * (L - x) * (L + 2 * x) / (L * L * L); });
        Qj = -Integral(m, true, [&](double x) { return x * x * (3 * L - 2 * x) / (L * L * L); });
        break;
    case Ends::PinnedAtJ:
        // The prop cancels the cantilever's tip deflection: R = 3EI·δ/L³.
        Qj = -Integral(m, true, [&](double x) { return x * x * (3 * L - x) / (2 * L * L * L); });
        Qi = -total - Qj;
        Mi = -Qj * L - firstMoment;
        break;
    case Ends::PinnedAtI:
        Qi = -Integral(m, true, [&](double x) { return (L - x) * (L - x) * (2 * L + x) / (2 * L * L * L); });
        Qj = -total - Qi;
        Mj = -Qj * L - firstMoment;
        break;
    }
    const double Ni = -Integral(m, false, [&](double x) { return (L - x) / L; });
    const double Nj = -Integral(m, false, [&](double x) { return x / L; });
    const double Mc = -Mi + Qi * L / 2 + Integral(m, true, [&](double x) { return L / 2 - x; }, L / 2);
    return {Ni, Qi, Mi, Nj, Qj, Mj, Mc};
}

// Solves one member under every load of `loads` (one load case each) and
// returns FT031 by load case.
struct Setup {
    Geometry g;
    int MG;
    Ends ends;
    bool pinByNode;  // the pinned end as a pin support (else as a member end condition)
    bool paged;      // 30 extra fixed nodes move the model to the paged path
    bool grid = false;  // plane grid: Q along W, M the bending moment as the frame's end moment
};

// Statics of the whole beam: the support reactions (FT022: node and three
// values per support node and load case) balance the applied load, forces and
// moment about the origin (grids: W, θx, θy).
// `extra` adds a transverse load at mid-length to card k (the slab types' own
// terms).
void ExpectReactionsBalanceTheLoads(const Setup& s, const std::vector<LoadCase>& loads,
                                    const std::vector<double>& extra, const std::vector<double>& r,
                                    int reactionNodes)
{
    ASSERT_EQ(r.size(), 4 * reactionNodes * loads.size());
    const double L = std::hypot(s.g.XJ - s.g.XI, s.g.YJ - s.g.YI);
    const double c = (s.g.XJ - s.g.XI) / L, sn = (s.g.YJ - s.g.YI) / L;
    auto position = [&](int node) -> std::array<double, 2> {
        if (node == 1) return {s.g.XI, s.g.YI};
        if (node == 2) return {s.g.XJ, s.g.YJ};
        return {50.0 + (node - 100), 50.0};
    };
    for (std::size_t k = 0; k < loads.size(); ++k) {
        const MemberLoading m = ToMember(s.g, s.MG, loads[k]);
        const double more = k < extra.size() ? extra[k] : 0.0;
        const double t = Integral(m, true, [](double) { return 1.0; }) + more;
        const double tx = Integral(m, true, [](double x) { return x; }) + more * L / 2;
        const double n = Integral(m, false, [](double) { return 1.0; });
        const double nx = Integral(m, false, [](double x) { return x; });
        // Load resultants in global axes and their moments about the origin.
        std::array<double, 3> sum{};
        if (!s.grid) {
            sum[0] = c * n - sn * t;
            sum[1] = sn * n + c * t;
            // Σ (X·Fy − Y·Fx) with X = XI + c·ξ, Y = YI + s·ξ.
            sum[2] = s.g.XI * sum[1] - s.g.YI * sum[0] + (c * (sn * nx + c * tx) - sn * (c * nx - sn * tx));
        } else {
            sum[0] = t;
            sum[1] = s.g.YI * t + sn * tx;
            sum[2] = -(s.g.XI * t + c * tx);
        }
        for (int q = 0; q < reactionNodes; ++q) {
            const std::size_t at = 4 * (k * reactionNodes + q);
            const auto [x, y] = position(static_cast<int>(r[at]));
            const double r1 = r[at + 1], r2 = r[at + 2], r3 = r[at + 3];
            sum[0] += r1;
            sum[1] += s.grid ? r2 + y * r1 : r2;
            sum[2] += s.grid ? r3 - x * r1 : r3 + x * r2 - y * r1;
        }
        for (int v = 0; v < 3; ++v) {
            EXPECT_NEAR(sum[v], 0.0, 1e-8) << "type " << loads[k].type << ", balance " << v;
        }
    }
}

std::vector<std::array<double, 7>> Solve(analysis::AnalysisRun& run, const Setup& s, const std::vector<LoadCase>& loads,
                                         const std::vector<double>& extra = {})
{
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    ModelBuilder b(s.grid ? 3 : 1, static_cast<int>(loads.size()));
    const bool pinI = s.ends == Ends::PinnedAtI, pinJ = s.ends == Ends::PinnedAtJ;
    // A grid member along X bends with θy; θx (its torsion) stays held.
    b.Node(1, s.g.XI, s.g.YI, 1, 1, (pinI && s.pinByNode) ? 0 : 1);
    b.Node(2, s.g.XJ, s.g.YJ, 1, 1, (pinJ && s.pinByNode) ? 0 : 1);
    if (s.paged) {
        for (int k = 0; k < 30; ++k) b.Node(100 + k, 50.0 + k, 50.0, 1, 1, 1);
    }
    b.Element(1, 1, 2, 1, (pinI && !s.pinByNode) ? 1 : 0, (pinJ && !s.pinByNode) ? 1 : 0);
    b.Section(1, A, I, 0.0, E);
    for (std::size_t k = 0; k < loads.size(); ++k) {
        b.MemberLoad(static_cast<int>(k) + 1, 1, loads[k].P, loads[k].type, loads[k].Ly, s.MG);
    }
    b.Install(run);
    std::vector<std::array<double, 7>> out;
    if (!RunSolver(run)) {
        ADD_FAILURE() << run.AnalysisErrorDetail << " " << run.AnalysisErrorText;
        return out;
    }
    EXPECT_TRUE(port.messages.empty());
    // The paged path's reaction stage deletes FT009; the in-core path leaves it.
    EXPECT_EQ(folder.Has("FT009"), !s.paged);
    const std::vector<double> f = FileValues(folder.File("FT031"));
    EXPECT_EQ(f.size(), 7 * loads.size());
    ExpectReactionsBalanceTheLoads(s, loads, extra, FileValues(folder.File("FT022")),
                                   static_cast<int>(FileValues(folder.File("FT022A")).at(1)));
    for (std::size_t k = 0; k < loads.size() && 7 * k + 6 < f.size(); ++k) {
        out.push_back({f[7 * k], f[7 * k + 1], f[7 * k + 2], f[7 * k + 3], f[7 * k + 4], f[7 * k + 5], f[7 * k + 6]});
    }
    return out;
}

// Types 16 and 17 keep the decimal constants 0.0333333 and 0.033333 for 1/30:
// the end moments may differ from the handbook by 4e-7·P·a·l² at most.
double Tolerance(const LoadCase& c, double l)
{
    if (c.type == 16 || c.type == 17) return 1e-6 * std::fabs(c.P * c.Ly) * l * l;
    return 1e-8;
}

void ExpectTable(const Setup& s, const std::string& name)
{
    analysis::AnalysisRun run;
    const std::vector<LoadCase>& loads = LoadTable();
    const std::vector<std::array<double, 7>> got = Solve(run, s, loads);
    ASSERT_EQ(got.size(), loads.size()) << name;
    static const char* value[7] = {"N(I)", "Q(I)", "M(I)", "N(J)", "Q(J)", "M(J)", "M(C)"};
    for (std::size_t k = 0; k < loads.size(); ++k) {
        const MemberLoading m = ToMember(s.g, s.MG, loads[k]);
        const std::array<double, 7> want = Expected(m, s.ends);
        const double tol = Tolerance(loads[k], m.L);
        for (int v = 0; v < 7; ++v) {
            EXPECT_NEAR(got[k][v], want[v], tol * std::max(1.0, std::fabs(want[v])))
                << name << ", type " << loads[k].type << " (" << loads[k].what << "): " << value[v];
        }
    }
}

const Geometry Horizontal{0, 0, 6, 0};
const Geometry Inclined{1, 2, 5.8, 5.6};        // c = 0.8, s = 0.6, L = 6
const Geometry InclinedReversed{5.8, 5.6, 1, 2};  // node J lower left of node I
const Geometry UpLeft{4, 0, 0.4, 4.8};            // c = −0.6, s = 0.8

}  // namespace

TEST(MemberLoadsThroughRunSolver, FixedFixedBeamsGiveTheHandbookFixedEndForcesAndCentreMoment)
{
    for (const bool paged : {false, true}) {
        ExpectTable({Horizontal, 0, Ends::Fixed, false, paged}, paged ? "horizontal, paged" : "horizontal");
        ExpectTable({Inclined, 0, Ends::Fixed, false, paged}, "inclined, member axes");
        ExpectTable({InclinedReversed, 0, Ends::Fixed, false, paged}, "inclined reversed, member axes");
    }
}

TEST(MemberLoadsThroughRunSolver, ProppedCantileversByPinSupportAndByPinnedMemberEndAgree)
{
    for (const bool paged : {false, true}) {
        ExpectTable({Horizontal, 0, Ends::PinnedAtJ, true, paged}, "horizontal, pin support at J");
        ExpectTable({Horizontal, 0, Ends::PinnedAtJ, false, paged}, "horizontal, member pinned at J");
        ExpectTable({Horizontal, 0, Ends::PinnedAtI, true, paged}, "horizontal, pin support at I");
        ExpectTable({Horizontal, 0, Ends::PinnedAtI, false, paged}, "horizontal, member pinned at I");
        ExpectTable({Inclined, 0, Ends::PinnedAtJ, false, paged}, "inclined, member pinned at J");
    }
}

TEST(MemberLoadsThroughRunSolver, GlobalVerticalLoadsOnInclinedMembersFollowStatics)
{
    for (const bool paged : {false, true}) {
        ExpectTable({Inclined, 1, Ends::Fixed, false, paged}, "MG 1, inclined");
        ExpectTable({InclinedReversed, 1, Ends::Fixed, false, paged}, "MG 1, J left of I");
        ExpectTable({UpLeft, 1, Ends::Fixed, false, paged}, "MG 1, rising to the left");
        ExpectTable({Inclined, 1, Ends::PinnedAtJ, true, paged}, "MG 1, pin support at J");
        ExpectTable({InclinedReversed, 1, Ends::PinnedAtJ, false, paged}, "MG 1, J left of I, pinned at J");
        ExpectTable({Inclined, 1, Ends::PinnedAtI, false, paged}, "MG 1, pinned at I");
    }
}

TEST(MemberLoadsThroughRunSolver, GlobalHorizontalLoadsOnColumnsAndInclinedMembersFollowStatics)
{
    const Geometry column{0, 0, 0, 6};
    const Geometry columnDown{0, 6, 0, 0};
    for (const bool paged : {false, true}) {
        ExpectTable({column, 2, Ends::Fixed, false, paged}, "MG 2, column");
        ExpectTable({columnDown, 2, Ends::Fixed, false, paged}, "MG 2, column from the top");
        ExpectTable({Inclined, 2, Ends::Fixed, false, paged}, "MG 2, inclined");
        ExpectTable({InclinedReversed, 2, Ends::PinnedAtJ, false, paged}, "MG 2, J below I, pinned at J");
        ExpectTable({UpLeft, 2, Ends::PinnedAtI, true, paged}, "MG 2, rising to the left, pin support at I");
    }
}

TEST(MemberLoadsThroughRunSolver, GridMembersCarryTheSameEndForcesAcrossTheGridPlane)
{
    for (const bool paged : {false, true}) {
        ExpectTable({Horizontal, 0, Ends::Fixed, false, paged, true}, "grid, along X");
        ExpectTable({Inclined, 0, Ends::Fixed, false, paged, true}, "grid, inclined");
        ExpectTable({InclinedReversed, 0, Ends::PinnedAtI, false, paged, true}, "grid, inclined, pinned at I");
        ExpectTable({Horizontal, 0, Ends::PinnedAtJ, true, paged, true}, "grid, along X, θy free at J");
        ExpectTable({UpLeft, 0, Ends::PinnedAtJ, false, paged, true}, "grid, rising to the left, pinned at J");
    }
}

TEST(MemberLoadsThroughRunSolver, SlabTypesAddTheirOwnTermsToThePointLoadsOfTheirLengthTerm)
{
    analysis::AnalysisRun run;
    // Types 11, 12 and 13: the terms in a are one, two and three point loads of
    // P·a·l/4, P·a·l/6 and P·a·l/8; the program adds terms without a that are
    // no load of their own: to Ci (Cj = −Ci), to the simple-beam shears and, for
    // type 12 only, to Mo.
    struct Own { double C, Q, Mo; };
    const double l = 6.0;
    const std::vector<LoadCase> loads = {
        {11, -1.0, 2.0, "one point load"}, {12, -1.0, 2.0, "two point loads"}, {13, -1.0, 2.0, "three point loads"}};
    const Own own[3] = {
        {-5 * l * l * l / 1536, -l * l / 32, 0.0},
        {-5 * l * l * l / 5184, -l * l / 72, -l * l * l / 648},
        {-5 * l * l * l / 12288, -l * l / 128, 0.0},
    };
    // As a load, the own shear terms are a transverse force at mid-length.
    std::vector<double> extra;
    for (std::size_t k = 0; k < loads.size(); ++k) extra.push_back(-2.0 * loads[k].P * own[k].Q);
    const std::vector<std::array<double, 7>> got = Solve(run, {Horizontal, 0, Ends::Fixed, false, false}, loads, extra);
    ASSERT_EQ(got.size(), loads.size());
    for (std::size_t k = 0; k < loads.size(); ++k) {
        const double P = loads[k].P;
        std::array<double, 7> want = Expected(ToMember(Horizontal, 0, loads[k]), Ends::Fixed);
        const double C = P * own[k].C;
        want[1] += P * own[k].Q;
        want[2] += C;
        want[4] += P * own[k].Q;
        want[5] -= C;
        want[6] += P * own[k].Mo - C;
        for (int v = 0; v < 7; ++v) {
            EXPECT_NEAR(got[k][v], want[v], 1e-8 * std::max(1.0, std::fabs(want[v])))
                << "type " << loads[k].type << " value " << v;
        }
    }
}

TEST(MemberLoadsThroughRunSolver, CmqCardOfAUniformLoadOnAProppedBeamMatchesTheUniformLoad)
{
    analysis::AnalysisRun run;
    // A CMQ card holding the fixed-end values of w = 1.5 t/m downwards on a
    // 6 m beam in the card's convention (end moments clockwise positive,
    // shears the simple-beam end forces with the opposite sign): C at I
    // −wl²/12, at J +wl²/12, Mo wl²/8, Q −wl/2 at both ends.
    const double w = 1.5, l = 6.0;
    for (const bool pinByNode : {true, false}) {
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        ModelBuilder b(1, 1);
        b.Node(1, 0, 0, 1, 1, 1).Node(2, l, 0, 1, 1, pinByNode ? 0 : 1);
        b.Element(1, 1, 2, 1, 0, pinByNode ? 0 : 1).Section(1, A, I, 0.0, E);
        b.Cmq(1, 1, -w * l * l / 12, w * l * l / 8, w * l * l / 12, -w * l / 2, -w * l / 2).Install(run);
        ASSERT_TRUE(RunSolver(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
        const std::vector<double> f = FileValues(folder.File("FT031"));
        ASSERT_EQ(f.size(), 7u);
        // Propped cantilever: fixed end wl²/8 and 5wl/8, prop 3wl/8, wl²/16 at mid-span.
        EXPECT_NEAR(f[1], 5 * w * l / 8, 1e-9);
        EXPECT_NEAR(f[2], w * l * l / 8, 1e-9);
        EXPECT_NEAR(f[4], 3 * w * l / 8, 1e-9);
        EXPECT_NEAR(f[5], 0.0, 1e-9);
        EXPECT_NEAR(f[6], w * l * l / 16, 1e-9);
    }
}

TEST(MemberLoadsThroughRunSolver, TemperatureGradientOnAProppedBeamGivesOneAndAHalfTimesTheFixedMoment)
{
    analysis::AnalysisRun run;
    // ΔT across the depth h on a beam fixed at I and propped at J: the fixed
    // end moment is 3EIαΔT/(2h), the prop force that moment over l.
    const double l = 5.0, alpha = 1.2e-5, T1 = 30.0, T2 = 10.0, Y1 = 15.0;  // h = 0.3 m
    const double h = 0.02 * Y1, fixedMoment = E * I * alpha * (T1 - T2) / h;
    for (const bool pinByNode : {true, false}) {
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        ModelBuilder b(1, 1);
        b.Node(1, 0, 0, 1, 1, 1).Node(2, l, 0, 1, 1, pinByNode ? 0 : 1);
        b.Element(1, 1, 2, 1, 0, pinByNode ? 0 : 1).Section(1, A, I, 0.0, E);
        b.Temp(1, 1, Y1, T1, T2, alpha, (T1 + T2) / 2, 0).Install(run);
        ASSERT_TRUE(RunSolver(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
        const std::vector<double> f = FileValues(folder.File("FT031"));
        ASSERT_EQ(f.size(), 7u);
        // The hot face (+y) lengthens: the member would bow with +y convex, so the
        // restraint bends it the other way, with the bottom fibre in tension.
        EXPECT_NEAR(f[0], 0.0, 1e-9);
        EXPECT_NEAR(f[2], -1.5 * fixedMoment, 1e-9 * fixedMoment);
        EXPECT_NEAR(f[5], 0.0, 1e-9);
        EXPECT_NEAR(f[1], -1.5 * fixedMoment / l, 1e-9 * fixedMoment);
        EXPECT_NEAR(f[4], 1.5 * fixedMoment / l, 1e-9 * fixedMoment);
        EXPECT_NEAR(f[6], 0.75 * fixedMoment, 1e-9 * fixedMoment);
    }
}

}  // namespace cmq_review_test
