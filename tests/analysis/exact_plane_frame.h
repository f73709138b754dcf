// A plane frame for the tests of the solutions' accuracy: written as model
// lines, and solved exactly in quadruple precision (__float128) from the same
// numbers: members without shear deformation, pinned or rigid ends, fixed,
// free and sprung directions, inclined rollers, forced displacements and
// nodal loads.
// The numbers are given as decimal texts so that the model file and the exact
// solve read the same values; units are the model file's (m, cm², cm⁴,
// t/cm², t, t·m; forced displacements in cm and rad).
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "quad_math.h"

namespace korvel::analysis::testing {

// π, from Machin's formula: 16·atan(1/5) − 4·atan(1/239).
template <typename Real = Quad>
Real QuadPi()
{
    const auto atanInverse = [](int n) {
        const Real x = Real(1) / n, x2 = x * x;
        Real term = x, sum = 0;
        for (int k = 0; k < 200 && term != 0; ++k) {
            sum += (k % 2 == 0 ? term : -term) / (2 * k + 1);
            term *= x2;
        }
        return sum;
    };
    return 16 * atanInverse(5) - 4 * atanInverse(239);
}

// cos and sin by their series, after reducing the angle to [−π, π].
template <typename Real = Quad>
std::pair<Real, Real> QuadCosSin(Real a)
{
    const Real pi = QuadPi<Real>();
    while (a > pi) a -= 2 * pi;
    while (a < -pi) a += 2 * pi;
    Real c = 0, s = 0, term = 1;
    for (int k = 0; k < 80; ++k) {
        // term = a^k / k!
        if (k % 4 == 0) c += term;
        if (k % 4 == 1) s += term;
        if (k % 4 == 2) c -= term;
        if (k % 4 == 3) s -= term;
        term = term * a / (k + 1);
    }
    return {c, s};
}

// The double a decimal text reads as.
inline double Number(const std::string& text)
{
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

struct ExactPlaneFrame {
    struct Node {
        int number;
        std::string x, y;
        int u = 0, v = 0, r = 0;  // 0 free, 1 fixed, 2 sprung; u = v = 4 an inclined roller
        std::string angle = "0";  // the roller's angle in degrees
    };
    struct Member {
        int number, i, j, section;
        int pinI = 0, pinJ = 0;
    };
    struct Section {
        std::string A, I, E;
    };
    struct Load {
        int loadCase, node;
        std::string px, py, m;
    };
    struct Forced {
        int loadCase, node;
        std::string sx, sy, sr;
    };
    struct Spring {
        int node;
        std::string kx, ky, kr;  // t/cm, t/cm, t·cm/rad
    };
    std::vector<Node> nodes;
    std::vector<Member> members;
    std::vector<Section> sections;
    std::vector<Load> loads;
    std::vector<Forced> forced;
    std::vector<Spring> springs;
    int loadCases = 1;

    bool HasRollers() const
    {
        for (const Node& n : nodes)
            if (n.u == 4 && n.v == 4) return true;
        return false;
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines{"@CONT", "1," + std::to_string(loadCases) + ",1," + (HasRollers() ? "1" : "0"),
                                       "@UNIT", "0,0,0,0", "@NODE"};
        for (const Node& n : nodes) {
            lines.push_back(std::to_string(n.number) + "," + n.x + "," + n.y + "," + std::to_string(n.u) + "," +
                            std::to_string(n.v) + "," + std::to_string(n.r) + "," + n.angle);
        }
        lines.push_back("@ELEM");
        for (const Member& m : members) {
            lines.push_back(std::to_string(m.number) + "," + std::to_string(m.i) + "," + std::to_string(m.j) + "," +
                            std::to_string(m.pinI) + "," + std::to_string(m.pinJ) + "," + std::to_string(m.section));
        }
        lines.push_back("@SECT");
        for (std::size_t k = 0; k < sections.size(); ++k) {
            lines.push_back(std::to_string(k + 1) + ",0," + sections[k].A + "," + sections[k].I + ",0,0,1," +
                            sections[k].E + ",0");
        }
        lines.push_back("@PLOD");
        for (const Load& l : loads) {
            lines.push_back(std::to_string(l.loadCase) + "," + std::to_string(l.node) + "," + l.px + "," + l.py + "," +
                            l.m);
        }
        if (!springs.empty()) {
            lines.push_back("@SPRG");
            for (const Spring& k : springs) lines.push_back(std::to_string(k.node) + "," + k.kx + "," + k.ky + "," + k.kr);
        }
        if (!forced.empty()) {
            lines.push_back("@SPEC");
            for (const Forced& f : forced) {
                lines.push_back(std::to_string(f.node) + "," + std::to_string(f.loadCase) + "," + f.sx + "," + f.sy +
                                "," + f.sr);
            }
        }
        return lines;
    }

    int Index(int number) const
    {
        for (std::size_t k = 0; k < nodes.size(); ++k)
            if (nodes[k].number == number) return static_cast<int>(k);
        return -1;
    }

    // The displacements (m, rad) of load case lc: U, V, θ of every node in order.
    std::vector<Quad> Exact(int lc) const { return SolvedIn<Quad>(lc); }
    // The same equations solved in long double: what an extended-precision
    // elimination makes of them.
    std::vector<long double> Extended(int lc) const { return SolvedIn<long double>(lc); }

    template <typename Real>
    std::vector<Real> SolvedIn(int lc) const
    {
        const int n = 3 * static_cast<int>(nodes.size());
        std::vector<Real> K(static_cast<std::size_t>(n) * n, 0), f(static_cast<std::size_t>(n), 0);
        const auto at = [&](int r, int c) -> Real& { return K[static_cast<std::size_t>(r) * n + c]; };
        for (const Member& m : members) {
            const Node& a = nodes[static_cast<std::size_t>(Index(m.i))];
            const Node& b = nodes[static_cast<std::size_t>(Index(m.j))];
            const Section& s = sections[static_cast<std::size_t>(m.section - 1)];
            const Real dx = Real(Number(b.x)) - Real(Number(a.x)), dy = Real(Number(b.y)) - Real(Number(a.y));
            const Real L = QuadSqrt(dx * dx + dy * dy);
            const Real c = dx / L, sn = dy / L;
            const Real E = Real(Number(s.E)) * 10000, A = Real(Number(s.A)) / 10000, I = Real(Number(s.I)) / 100000000;
            const Real ea = E * A / L, b12 = 12 * E * I / (L * L * L), b6 = 6 * E * I / (L * L), b4 = 4 * E * I / L,
                       b2 = 2 * E * I / L;
            Real k[6][6] = {{ea, 0, 0, -ea, 0, 0},       {0, b12, b6, 0, -b12, b6},  {0, b6, b4, 0, -b6, b2},
                            {-ea, 0, 0, ea, 0, 0},       {0, -b12, -b6, 0, b12, -b6}, {0, b6, b2, 0, -b6, b4}};
            // A pinned end: its rotation condensed out.
            for (const int released : {m.pinI == 1 ? 2 : -1, m.pinJ == 1 ? 5 : -1}) {
                if (released < 0 || k[released][released] == 0) continue;
                const Real p = k[released][released];
                for (int r = 0; r < 6; ++r) {
                    if (r == released) continue;
                    const Real factor = k[r][released] / p;
                    for (int q = 0; q < 6; ++q) k[r][q] -= factor * k[released][q];
                }
                for (int q = 0; q < 6; ++q) k[released][q] = k[q][released] = 0;
            }
            Real T[6][6] = {};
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
                    Real sum = 0;
                    for (int x = 0; x < 6; ++x)
                        for (int y = 0; y < 6; ++y) sum += T[x][r] * k[x][y] * T[y][q];
                    at(base[r / 3] + r % 3, base[q / 3] + q % 3) += sum;
                }
            }
        }
        for (const Spring& k : springs) {
            const Node& node = nodes[static_cast<std::size_t>(Index(k.node))];
            const int b = 3 * Index(k.node);
            if (node.u == 2) at(b, b) += Real(Number(k.kx)) * 100;
            if (node.v == 2) at(b + 1, b + 1) += Real(Number(k.ky)) * 100;
            if (node.r == 2) at(b + 2, b + 2) += Real(Number(k.kr)) / 100;
        }
        for (const Load& l : loads) {
            if (l.loadCase != lc) continue;
            const int b = 3 * Index(l.node);
            f[static_cast<std::size_t>(b)] += Number(l.px);
            f[static_cast<std::size_t>(b + 1)] += Number(l.py);
            f[static_cast<std::size_t>(b + 2)] += Number(l.m);
        }

        // Each node's directions: X, Y, θ, or for an inclined roller the
        // support's direction (cos φ, sin φ), φ = angle + 90°, the roller's
        // surface across it, and θ. R holds them as columns; K and f are
        // turned into them.
        std::vector<Real> R(static_cast<std::size_t>(n) * n, 0);
        const auto rot = [&](int r, int c) -> Real& { return R[static_cast<std::size_t>(r) * n + c]; };
        std::vector<bool> held(static_cast<std::size_t>(n), false);
        std::vector<Real> value(static_cast<std::size_t>(n), 0);
        for (std::size_t p = 0; p < nodes.size(); ++p) {
            const Node& node = nodes[p];
            const int b = 3 * static_cast<int>(p);
            const Forced* forcedHere = nullptr;
            for (const Forced& fd : forced)
                if (fd.loadCase == lc && fd.node == node.number) forcedHere = &fd;
            const Real sx = forcedHere ? Real(Number(forcedHere->sx)) / 100 : 0;
            const Real sy = forcedHere ? Real(Number(forcedHere->sy)) / 100 : 0;
            const Real sr = forcedHere ? Real(Number(forcedHere->sr)) : 0;
            rot(b + 2, b + 2) = 1;
            if (node.u == 4 && node.v == 4) {
                const auto [c, s] = QuadCosSin<Real>(Real(Number(node.angle)) * QuadPi<Real>() / 180 + QuadPi<Real>() / 2);
                rot(b, b) = c;
                rot(b + 1, b) = s;
                rot(b, b + 1) = -s;
                rot(b + 1, b + 1) = c;
                held[static_cast<std::size_t>(b)] = true;
                value[static_cast<std::size_t>(b)] = sx;
            } else {
                rot(b, b) = 1;
                rot(b + 1, b + 1) = 1;
                held[static_cast<std::size_t>(b)] = node.u == 1 || sx != 0;
                value[static_cast<std::size_t>(b)] = sx;
                held[static_cast<std::size_t>(b + 1)] = node.v == 1 || sy != 0;
                value[static_cast<std::size_t>(b + 1)] = sy;
            }
            held[static_cast<std::size_t>(b + 2)] = node.r == 1 || sr != 0;
            value[static_cast<std::size_t>(b + 2)] = sr;
        }
        // K' = Rᵀ K R and f' = Rᵀ f (R is block diagonal: 3 × 3 per node).
        std::vector<Real> Kr(static_cast<std::size_t>(n) * n, 0), fr(static_cast<std::size_t>(n), 0);
        const auto kr = [&](int r, int c) -> Real& { return Kr[static_cast<std::size_t>(r) * n + c]; };
        for (int r = 0; r < n; ++r) {
            const int br = 3 * (r / 3);
            for (int c = 0; c < n; ++c) {
                const int bc = 3 * (c / 3);
                Real sum = 0;
                for (int x = br; x < br + 3; ++x)
                    for (int y = bc; y < bc + 3; ++y) sum += rot(x, r) * at(x, y) * rot(y, c);
                kr(r, c) = sum;
            }
            for (int x = br; x < br + 3; ++x) fr[static_cast<std::size_t>(r)] += rot(x, r) * f[static_cast<std::size_t>(x)];
        }
        // Prescribed directions to the right-hand side.
        for (int r = 0; r < n; ++r) {
            if (held[static_cast<std::size_t>(r)]) continue;
            for (int c = 0; c < n; ++c)
                if (held[static_cast<std::size_t>(c)]) fr[static_cast<std::size_t>(r)] -= kr(r, c) * value[static_cast<std::size_t>(c)];
        }
        std::vector<int> freeAt;
        for (int r = 0; r < n; ++r)
            if (!held[static_cast<std::size_t>(r)]) freeAt.push_back(r);
        const int m = static_cast<int>(freeAt.size());
        std::vector<Real> A(static_cast<std::size_t>(m) * m), rhs(static_cast<std::size_t>(m));
        for (int r = 0; r < m; ++r) {
            for (int c = 0; c < m; ++c) A[static_cast<std::size_t>(r) * m + c] = kr(freeAt[r], freeAt[c]);
            rhs[static_cast<std::size_t>(r)] = fr[static_cast<std::size_t>(freeAt[r])];
        }
        // Gaussian elimination with partial pivoting.
        for (int i = 0; i < m; ++i) {
            int best = i;
            for (int r = i + 1; r < m; ++r)
                if (QuadAbs(A[static_cast<std::size_t>(r) * m + i]) > QuadAbs(A[static_cast<std::size_t>(best) * m + i])) best = r;
            for (int c = 0; c < m; ++c) std::swap(A[static_cast<std::size_t>(i) * m + c], A[static_cast<std::size_t>(best) * m + c]);
            std::swap(rhs[static_cast<std::size_t>(i)], rhs[static_cast<std::size_t>(best)]);
            for (int r = i + 1; r < m; ++r) {
                const Real factor = A[static_cast<std::size_t>(r) * m + i] / A[static_cast<std::size_t>(i) * m + i];
                if (factor == 0) continue;
                for (int c = i; c < m; ++c) A[static_cast<std::size_t>(r) * m + c] -= factor * A[static_cast<std::size_t>(i) * m + c];
                rhs[static_cast<std::size_t>(r)] -= factor * rhs[static_cast<std::size_t>(i)];
            }
        }
        std::vector<Real> local = value;
        for (int i = m - 1; i >= 0; --i) {
            Real sum = rhs[static_cast<std::size_t>(i)];
            for (int c = i + 1; c < m; ++c) sum -= A[static_cast<std::size_t>(i) * m + c] * local[static_cast<std::size_t>(freeAt[c])];
            local[static_cast<std::size_t>(freeAt[i])] = sum / A[static_cast<std::size_t>(i) * m + i];
        }
        std::vector<Real> d(static_cast<std::size_t>(n), 0);
        for (int r = 0; r < n; ++r) {
            const int b = 3 * (r / 3);
            for (int c = b; c < b + 3; ++c) d[static_cast<std::size_t>(r)] += rot(r, c) * local[static_cast<std::size_t>(c)];
        }
        return d;
    }
};

// The relative error of computed displacements (U, V, θ per node, m and rad)
// as the program states it: the worst over the translations and the
// rotations, each against the largest exact value of its kind.
template <typename Computed>
double RelativeError(const std::vector<Quad>& exact, const std::vector<Computed>& computed)
{
    Quad largest[2] = {0, 0}, worst[2] = {0, 0};
    for (std::size_t k = 0; k < exact.size(); ++k) {
        const int kind = k % 3 == 2 ? 1 : 0;
        largest[kind] = std::max(largest[kind], QuadAbs(exact[k]));
        worst[kind] = std::max(worst[kind], QuadAbs(Quad(computed.at(k)) - exact[k]));
    }
    double error = 0;
    for (int kind = 0; kind < 2; ++kind) {
        if (worst[kind] == 0) continue;
        error = std::max(error, largest[kind] == 0 ? INFINITY : static_cast<double>(worst[kind] / largest[kind]));
    }
    return error;
}

}  // namespace korvel::analysis::testing
