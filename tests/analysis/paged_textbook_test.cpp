// The paged path against a dense assembler written here from textbook element
// matrices (Timoshenko beam, rigid end arms, static condensation of pinned
// ends, the grid beam without torsion): frames and grids of 30 to a few
// hundred nodes give the same displacements (FT021) and reactions (FT022).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/solver_test_support.h"
#include "core/model.h"
#include "platform/ui_port.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace paged_textbook_test {

using namespace korvel;
using namespace korvel::analysis;
using korvel::analysis::testing::FileValues;
using korvel::analysis::testing::ModelBuilder;
using korvel::analysis::testing::WorkFolderGuard;

namespace {

using Mat = std::vector<std::vector<double>>;

Mat Zero(int n) { return Mat(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0)); }

// Tᵀ·k·T for a square T.
Mat Congruent(const Mat& k, const Mat& T)
{
    const std::size_t n = T.size();
    Mat kt = Zero(static_cast<int>(n)), out = Zero(static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t m = 0; m < n; ++m) kt[i][j] += k[i][m] * T[m][j];
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t m = 0; m < n; ++m) out[i][j] += T[m][i] * kt[m][j];
    return out;
}

// Static condensation of degree of freedom p (its row and column become 0),
// with the load vector carried along.
void Condense(Mat& k, std::vector<double>& f, std::size_t p)
{
    const double kpp = k[p][p];
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (i == p) continue;
        const double kip = k[i][p];
        for (std::size_t j = 0; j < k.size(); ++j) {
            if (j != p) k[i][j] -= kip * k[p][j] / kpp;
        }
        f[i] -= kip * f[p] / kpp;
    }
    for (std::size_t i = 0; i < k.size(); ++i) k[i][p] = k[p][i] = 0.0;
    f[p] = 0.0;
}

// Section values as a textbook takes them from the section card (solver units).
struct Props {
    double A = 0, I = 0, As = 0, kappa = 1, E = 0, G = 0;
};
Props PropsOf(const core::SectionRec& s)
{
    Props p;
    p.E = s.E;
    p.G = s.G;
    if (s.Type == 0) {
        p.A = s.P1;
        p.I = s.P2;
        p.As = s.P4;
    } else {  // type 1: rectangle B × D, shape factor P3, shear area P4, stiffness factor Phi
        p.A = s.P1 * s.P2;
        p.I = s.P1 * s.P2 * s.P2 * s.P2 / 12.0 * s.Phi;
        p.kappa = s.P3;
        p.As = s.P4;
    }
    return p;
}

// Frame factor: the first range holding every given X within 0.01 m.
double Alpha(const core::AnalysisModelRec& m, std::vector<double> xs)
{
    for (int r = 1; r <= m.FrameFactorCount; ++r) {
        const double lo = std::min(m.FrameFactors[r].X1, m.FrameFactors[r].X2) - 0.01;
        const double hi = std::max(m.FrameFactors[r].X1, m.FrameFactors[r].X2) + 0.01;
        if (std::all_of(xs.begin(), xs.end(), [&](double x) { return lo <= x && x <= hi; })) {
            return m.FrameFactors[r].Alpha;
        }
    }
    return 1.0;
}

// The dense structure: K·u = F over 3 unknowns per node position.
struct Dense {
    Mat K;
    std::vector<std::vector<double>> F;  // per load case
};

// Bending of a Timoshenko beam of flexible length l between rigid arms a (at I)
// and b (at J), over (v_I, θ_I, v_J, θ_J) at the nodes; pinned ends condensed
// out together with the fixed-end loads f (same order).
Mat Bending(const Props& p, double L, double lambdaI, double lambdaJ, int condI, int condJ, std::vector<double>& f)
{
    const double a = lambdaI * L, b = lambdaJ * L, l = L - a - b;
    const double EI = p.E * p.I;
    const double Phi = (p.G > 0 && p.As > 0) ? 12.0 * EI * p.kappa / (p.G * p.As * l * l) : 0.0;
    const double c = EI / (l * l * l * (1 + Phi));
    const Mat kf = {{12 * c, 6 * l * c, -12 * c, 6 * l * c},
                    {6 * l * c, (4 + Phi) * l * l * c, -6 * l * c, (2 - Phi) * l * l * c},
                    {-12 * c, -6 * l * c, 12 * c, -6 * l * c},
                    {6 * l * c, (2 - Phi) * l * l * c, -6 * l * c, (4 + Phi) * l * l * c}};
    const Mat H = {{1, a, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -b}, {0, 0, 0, 1}};
    Mat k = Congruent(kf, H);
    if (condI == 1) Condense(k, f, 1);
    if (condJ == 1) Condense(k, f, 3);
    return k;
}

Dense Assemble(const core::AnalysisModelRec& m)
{
    const bool grid = m.AnalysisType == 3;
    const int n = 3 * m.NodeCount;
    std::map<int, int> pos;
    for (int p = 1; p <= m.NodeCount; ++p) pos[m.Nodes[p].Node] = p;
    Dense d;
    d.K = Zero(n);
    d.F.assign(static_cast<std::size_t>(m.LoadCaseCount), std::vector<double>(static_cast<std::size_t>(n), 0.0));

    for (int e = 1; e <= m.ElementCount; ++e) {
        const core::ElementRec& el = m.Elements[e];
        const int pi = pos.at(el.NodeI), pj = pos.at(el.NodeJ);
        const core::NodeRec& ni = m.Nodes[pi];
        const core::NodeRec& nj = m.Nodes[pj];
        const double L = std::hypot(nj.X - ni.X, nj.Y - ni.Y);
        const double c = (nj.X - ni.X) / L, s = (nj.Y - ni.Y) / L;
        Props props;
        for (int k = 1; k <= m.SectionCount; ++k) {
            if (m.Sections[k].Section == el.Section) props = PropsOf(m.Sections[k]);
        }
        double li = 0, lj = 0;
        for (int k = 1; k <= m.RigidZoneCount; ++k) {
            if (el.RigidType != 0 && m.RigidZones[k].RigidType == el.RigidType) {
                li = m.RigidZones[k].LambdaI;
                lj = m.RigidZones[k].LambdaJ;
            }
        }
        // Uniform member loads (type 0, member axes) of every load case, as fixed-end forces.
        std::vector<std::vector<double>> fb(static_cast<std::size_t>(m.LoadCaseCount), std::vector<double>(4, 0.0));
        for (int k = 1; k <= m.MemberLoadCount; ++k) {
            const core::MemberLoadRec& ml = m.MemberLoads[k];
            if (ml.Elem != el.Elem) continue;
            const double w = ml.P * ml.K;
            std::vector<double>& f = fb[static_cast<std::size_t>(ml.LoadCase - 1)];
            f[0] += w * L / 2;
            f[1] += w * L * L / 12;
            f[2] += w * L / 2;
            f[3] -= w * L * L / 12;
        }
        std::vector<std::vector<double>> fc = fb;
        Mat kb;
        if (el.EndCondI == 1 && el.EndCondJ == 1) {
            // A bar: no bending; the end moments of the loads go into a couple of end forces.
            kb = Zero(4);
            for (std::size_t lc = 0; lc < fb.size(); ++lc) {
                const double M = fb[lc][1] + fb[lc][3];
                fc[lc] = {fb[lc][0] - M / L, 0.0, fb[lc][2] + M / L, 0.0};
            }
        } else {
            std::vector<double> dummy(4, 0.0);
            kb = Bending(props, L, li, lj, el.EndCondI, el.EndCondJ, dummy);
            for (std::size_t lc = 0; lc < fb.size(); ++lc) {
                Bending(props, L, li, lj, el.EndCondI, el.EndCondJ, fc[lc]);
            }
        }
        const double alpha = Alpha(m, {ni.X, nj.X});
        // Local 6 × 6 and the turn into global axes.
        Mat k6 = Zero(6), T = Zero(6);
        std::vector<std::vector<double>> f6(fc.size(), std::vector<double>(6, 0.0));
        if (!grid) {
            const int map[4] = {1, 2, 4, 5};  // v_I θ_I v_J θ_J among u_I v_I θ_I u_J v_J θ_J
            const double ea = props.E * props.A / L;
            k6[0][0] = k6[3][3] = ea;
            k6[0][3] = k6[3][0] = -ea;
            for (int r = 0; r < 4; ++r)
                for (int q = 0; q < 4; ++q) k6[map[r]][map[q]] = kb[r][q];
            for (std::size_t lc = 0; lc < fc.size(); ++lc)
                for (int r = 0; r < 4; ++r) f6[lc][map[r]] = fc[lc][r];
            for (int end = 0; end < 2; ++end) {
                const int o = 3 * end;
                T[o][o] = c;
                T[o][o + 1] = s;
                T[o + 1][o] = -s;
                T[o + 1][o + 1] = c;
                T[o + 2][o + 2] = 1;
            }
        } else {
            // Grid: w and the rotation ψ about the member's y axis (dw/dx = −ψ);
            // the beam's (v, θ) are (w, −ψ). ψ = −s·θx + c·θy; no torsion.
            const int map[4] = {0, 1, 3, 4};
            const double sign[4] = {1, -1, 1, -1};
            for (int r = 0; r < 4; ++r)
                for (int q = 0; q < 4; ++q) k6[map[r]][map[q]] = sign[r] * sign[q] * kb[r][q];
            for (std::size_t lc = 0; lc < fc.size(); ++lc)
                for (int r = 0; r < 4; ++r) f6[lc][map[r]] = sign[r] * fc[lc][r];
            for (int end = 0; end < 2; ++end) {
                const int o = 3 * end;
                T[o][o] = 1;
                T[o + 1][o + 1] = -s;
                T[o + 1][o + 2] = c;
            }
        }
        const Mat K = Congruent(k6, T);
        const int dof[6] = {3 * pi - 3, 3 * pi - 2, 3 * pi - 1, 3 * pj - 3, 3 * pj - 2, 3 * pj - 1};
        for (int r = 0; r < 6; ++r)
            for (int q = 0; q < 6; ++q) d.K[dof[r]][dof[q]] += alpha * K[r][q];
        for (std::size_t lc = 0; lc < fc.size(); ++lc) {
            for (int r = 0; r < 6; ++r) {
                double g = 0;
                for (int q = 0; q < 6; ++q) g += T[q][r] * f6[lc][q];
                d.F[lc][dof[r]] += g;
            }
        }
    }
    for (int k = 1; k <= m.SpringCount; ++k) {
        const int p = pos.at(m.Springs[k].Node);
        const double alpha = Alpha(m, {m.Nodes[p].X});
        d.K[3 * p - 3][3 * p - 3] += alpha * 100.0 * m.Springs[k].K1;
        d.K[3 * p - 2][3 * p - 2] += alpha * (grid ? 0.01 : 100.0) * m.Springs[k].K2;
        d.K[3 * p - 1][3 * p - 1] += alpha * 0.01 * m.Springs[k].K3;
    }
    for (int k = 1; k <= m.NodalLoadCount; ++k) {
        const core::NodalLoadRec& nl = m.NodalLoads[k];
        const int p = pos.at(nl.Node);
        d.F[static_cast<std::size_t>(nl.LoadCase - 1)][3 * p - 3] += nl.P1;
        d.F[static_cast<std::size_t>(nl.LoadCase - 1)][3 * p - 2] += nl.P2;
        d.F[static_cast<std::size_t>(nl.LoadCase - 1)][3 * p - 1] += nl.P3;
    }
    for (int p = 1; p <= m.NodeCount; ++p) {
        const double alpha = Alpha(m, {m.Nodes[p].X});
        for (auto& f : d.F)
            for (int k = 3 * p - 3; k < 3 * p; ++k) f[static_cast<std::size_t>(k)] *= alpha;
    }
    return d;
}

int Code(const core::NodeRec& n, int d) { return d == 0 ? n.CodeU : d == 1 ? n.CodeV : n.CodeR; }

// Displacements (per load case) with the fixed unknowns at 0, by Gaussian
// elimination over the free unknowns; an unknown without any stiffness (a
// rotation where every member is pinned) is 0.
std::vector<std::vector<double>> SolveDense(const core::AnalysisModelRec& m, const Dense& d)
{
    const int n = 3 * m.NodeCount;
    std::vector<int> free;
    for (int p = 1; p <= m.NodeCount; ++p)
        for (int k = 0; k < 3; ++k)
            if (Code(m.Nodes[p], k) != 1 && d.K[3 * p - 3 + k][3 * p - 3 + k] != 0.0) free.push_back(3 * p - 3 + k);
    const std::size_t nf = free.size();
    Mat a = Zero(static_cast<int>(nf));
    std::vector<std::vector<double>> b(d.F.size(), std::vector<double>(nf));
    for (std::size_t i = 0; i < nf; ++i) {
        for (std::size_t j = 0; j < nf; ++j) a[i][j] = d.K[free[i]][free[j]];
        for (std::size_t lc = 0; lc < d.F.size(); ++lc) b[lc][i] = d.F[lc][free[i]];
    }
    for (std::size_t i = 0; i < nf; ++i) {
        for (std::size_t r = i + 1; r < nf; ++r) {
            const double f = a[r][i] / a[i][i];
            if (f == 0.0) continue;
            for (std::size_t c = i; c < nf; ++c) a[r][c] -= f * a[i][c];
            for (auto& v : b) v[r] -= f * v[i];
        }
    }
    std::vector<std::vector<double>> u(d.F.size(), std::vector<double>(static_cast<std::size_t>(n), 0.0));
    for (std::size_t lc = 0; lc < d.F.size(); ++lc) {
        std::vector<double> x(nf);
        for (std::size_t i = nf; i-- > 0;) {
            double sum = b[lc][i];
            for (std::size_t c = i + 1; c < nf; ++c) sum -= a[i][c] * x[c];
            x[i] = sum / a[i][i];
        }
        for (std::size_t i = 0; i < nf; ++i) u[lc][static_cast<std::size_t>(free[i])] = x[i];
    }
    return u;
}

// Reactions of every reaction node in node-table order, per load case: a
// restrained direction takes K·u − F there, a spring direction the force of
// all its spring cards −k·u, a free direction 0. Values in FT022's order.
std::vector<double> Reactions(const core::AnalysisModelRec& m, const Dense& d, const std::vector<std::vector<double>>& u)
{
    const bool grid = m.AnalysisType == 3;
    std::vector<double> out;
    for (std::size_t lc = 0; lc < u.size(); ++lc) {
        for (int p = 1; p <= m.NodeCount; ++p) {
            const core::NodeRec& nd = m.Nodes[p];
            if (nd.CodeU == 0 && nd.CodeV == 0 && nd.CodeR == 0) continue;
            out.push_back(nd.Node);
            for (int k = 0; k < 3; ++k) {
                const std::size_t e = static_cast<std::size_t>(3 * p - 3 + k);
                double r = 0;
                if (Code(nd, k) == 2) {
                    for (int sp = 1; sp <= m.SpringCount; ++sp) {
                        if (m.Springs[sp].Node != nd.Node) continue;
                        const double kk = k == 0 ? 100 * m.Springs[sp].K1
                                          : k == 1 ? (grid ? 0.01 : 100.0) * m.Springs[sp].K2
                                                   : 0.01 * m.Springs[sp].K3;
                        r -= kk * u[lc][e];
                    }
                } else if (Code(nd, k) != 0) {
                    r = -d.F[lc][e];
                    for (std::size_t q = 0; q < d.K.size(); ++q) r += d.K[e][q] * u[lc][q];
                }
                out.push_back(r);
            }
        }
    }
    return out;
}

// Within 1e-8 of the larger magnitude, or of 1e-3 of the largest value (of a
// value that is rounding noise next to it). With `record` 4 (FT022), every
// fourth value is a node number: equal, and outside the scale.
void ExpectClose(const std::vector<double>& got, const std::vector<double>& want, const std::string& what,
                 std::size_t record = 0)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    const auto isNumber = [&](std::size_t k) { return record != 0 && k % record == 0; };
    double scale = 0;
    for (std::size_t k = 0; k < want.size(); ++k) {
        if (!isNumber(k)) scale = std::max(scale, std::fabs(want[k]));
    }
    for (std::size_t k = 0; k < got.size(); ++k) {
        if (isNumber(k)) {
            EXPECT_EQ(got[k], want[k]) << what << " value " << k;
            continue;
        }
        const double allowed = 1e-8 * std::max({std::fabs(got[k]), std::fabs(want[k]), 1e-3 * scale});
        EXPECT_LE(std::fabs(got[k] - want[k]), allowed) << what << " value " << k << ": " << got[k] << " vs " << want[k];
    }
}

constexpr double Es = 2.1e7, Gs = 8.1e6;

// Node numbers that do not follow the node table: position p gets 4001 − 3p.
int Number(int position) { return 4001 - 3 * position; }

// A frame of `bays` × `storeys` with shear deformation, pinned beams, rigid
// zones, a type 1 section, braces pinned at both ends, springs (two cards on
// one node) and frame factors; nodal loads and uniform member loads.
ModelBuilder Frame(int bays, int storeys)
{
    ModelBuilder b(1, 2);
    const int cols = bays + 1;
    auto node = [&](int level, int c) { return Number(level * cols + c + 1); };
    for (int level = 0; level <= storeys; ++level) {
        for (int c = 0; c < cols; ++c) {
            const int code = level > 0 ? 0 : (c % 3 == 1 ? 2 : 1);
            b.Node(node(level, c), 5.0 * c + (c > 1 ? 1.5 : 0.0), 3.3 * level + (level > 0 ? 0.7 : 0.0), code, code,
                   code);
        }
    }
    b.Section(1, 0.025, 5e-4, 0.012, Es, Gs).Section(2, 0.015, 6e-4, 0.0, Es).Section(4, 0.004, 0.0, 0.0, Es);
    core::SectionRec& rect = core::GrowByOne(b.Model().Sections, b.Model().SectionCount);
    rect = {3, 1, 0.35, 0.7, 1.2, 0.2, 1.4, 2.1e6, 9e5, "", ""};
    b.Rigid(1, 0.12, 0.08);
    int number = 0;
    for (int level = 1; level <= storeys; ++level) {
        for (int c = 0; c < cols; ++c) b.Element(++number, node(level - 1, c), node(level, c), 1);
        for (int c = 0; c < bays; ++c) {
            const int kind = (level + c) % 4;
            if (kind == 0) {
                b.Element(++number, node(level, c), node(level, c + 1), 2, 1, 0);  // pinned at I, no shear
            } else if (kind == 1) {
                b.Element(++number, node(level, c), node(level, c + 1), 3, 0, 0, 1);  // rigid zones
            } else if (kind == 2) {
                b.Element(++number, node(level, c), node(level, c + 1), 3);
            } else {
                b.Element(++number, node(level, c), node(level, c + 1), 2, 0, 1);  // pinned at J
            }
            if (kind != 1) b.MemberLoad(1, number, -2.0 - 0.1 * c, 0);
        }
        if (level % 3 == 0) b.Element(++number, node(level - 1, 0), node(level, 1), 4, 1, 1);  // brace
        b.NodalLoad(2, node(level, 0), 0.8 * level, 0.0, 0.0);
        b.NodalLoad(1, node(level, bays), 0.0, -1.0, 0.3);
    }
    b.Spring(node(0, 1), 400, 800, 5e6).Spring(node(0, 1), 100, 200, 1e6);
    for (int c = 4; c < cols; c += 3) b.Spring(node(0, c), 600, 900, 8e6);
    b.FrameFactor(-1.0, 6.0, 1.25);
    return b;
}

// A grid of nx × ny nodes (4 m by 5 m) with W supports on the edge, springs
// (two cards on one node), pinned members without shear, rigid zones, frame
// factors; nodal loads and uniform member loads.
ModelBuilder Grid(int nx, int ny)
{
    ModelBuilder b(3, 2);
    auto node = [&](int i, int j) { return Number(j * nx + i + 1); };
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const bool edge = i == 0 || j == 0 || i == nx - 1 || j == ny - 1;
            const bool corner = (i == 0 || i == nx - 1) && (j == 0 || j == ny - 1);
            const int w = corner && j == 0 ? 2 : edge ? 1 : 0;
            b.Node(node(i, j), 4.0 * i, 5.0 * j, w, corner ? 2 : 0, corner ? 1 : 0);
        }
    }
    b.Section(1, 0.02, 8e-4, 0.01, Es, Gs).Section(2, 0.016, 6e-4, 0.0, Es);
    b.Rigid(1, 0.1, 0.05);
    int number = 0;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            if (i + 1 < nx) {
                const bool pinned = (i + j) % 5 == 0 && j > 0;
                b.Element(++number, node(i, j), node(i + 1, j), pinned ? 2 : 1, pinned ? 1 : 0, 0,
                          (i + j) % 7 == 3 ? 1 : 0);
                if ((i + j) % 7 != 3) b.MemberLoad(1, number, -1.5, 0);
            }
            if (j + 1 < ny) {
                const bool pinned = (i + j) % 6 == 2 && i > 0;
                b.Element(++number, node(i, j), node(i, j + 1), pinned ? 2 : 1, 0, pinned ? 1 : 0);
                if (j % 2 == 0) b.MemberLoad(2, number, 1.0, 0);
            }
            if ((i * j) % 5 == 1) b.NodalLoad(2, node(i, j), -2.0, 0.3, -0.2);
        }
    }
    b.Spring(node(0, 0), 100, 2e5, 0).Spring(node(0, 0), 50, 1e5, 0).Spring(node(nx - 1, 0), 120, 3e5, 0);
    b.FrameFactor(-1.0, 8.5, 1.5);
    return b;
}

}  // namespace

TEST(PagedTextbook, FramesAndGridsAgreeWithADenseTextbookAssembly)
{
    analysis::AnalysisRun run;
    struct Case {
        const char* name;
        std::function<ModelBuilder()> build;
    } cases[] = {
        {"frame 4 bays x 8 storeys (45 nodes)", [] { return Frame(4, 8); }},
        {"grid 10 x 12 (120 nodes)", [] { return Grid(10, 12); }},
        {"frame 9 bays x 25 storeys (260 nodes)", [] { return Frame(9, 25); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const core::AnalysisModelRec model = c.build().Model();
        ASSERT_GE(model.NodeCount, 30);
        const Dense dense = Assemble(model);
        const std::vector<std::vector<double>> u = SolveDense(model, dense);

        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        run.SetModel(model);
        ASSERT_TRUE(RunSolver(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
        EXPECT_FALSE(folder.Has("FT009"));  // the paged path cleared its scratch files

        std::vector<double> want;
        for (const auto& v : u) want.insert(want.end(), v.begin(), v.end());
        ExpectClose(FileValues(folder.File("FT021")), want, "FT021");
        ExpectClose(FileValues(folder.File("FT022")), Reactions(model, dense, u), "FT022", 4);
    }
}

}  // namespace paged_textbook_test
