// Plane frames, frames with same-displacement groups and plane grids written
// as model-file lines, together with their exact solution: the stiffness
// equations assembled and solved in quadruple precision from the same values
// the model file gives (nodal loads, members of direct section values without
// shear deformation, pinned ends, springs, fixed directions, groups), with
// the geometry taken exactly from the coordinates. The turns a structure
// leaves free (a frame node whose members are all pinned there; a grid node
// whose bending members are parallel, or where none bends) are held by a tie
// that, nothing loading them, changes nothing else. Written here apart from
// the engine, as an independent answer.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/numtext.h"
#include "quad_math.h"

namespace korvel::analysis::testing {

// The value a model file gives back for v written in the plain form.
inline double Written(double v) { return numtext::Val(numtext::PlainForm(v)); }

struct ExactModel {
    int type = 1;  // 1 plane frame (2 when it has groups), 3 plane grid
    int cases = 1;
    struct Node {
        int number;
        double x, y;
        int u = 0, v = 0, r = 0;  // restraint codes: 1 fixed, 2 on a spring
    };
    struct Member {
        int number, i, j;
        int pinI = 0, pinJ = 0;
        int section = 1;
    };
    struct Section {
        double A, I, E;  // cm², cm⁴, t/cm²
    };
    struct Spring {
        int node;
        double k1, k2, k3;  // t/cm; t/cm on frames, t·cm/rad on grids; t·cm/rad
    };
    struct Load {
        int loadCase;
        int node;
        double p1, p2, p3;  // t, t·m
    };
    std::vector<Node> nodes;
    std::vector<Member> members;
    std::vector<Section> sections;  // section k at k − 1
    std::vector<Spring> springs;
    std::vector<Load> loads;
    std::vector<std::vector<int>> groups;  // node numbers of each same-displacement group

    bool Grid() const { return type == 3; }

    std::vector<std::string> Lines() const
    {
        const auto n = [](double v) { return numtext::PlainForm(v); };
        const auto i = [](int v) { return std::to_string(v); };
        const int analysisType = Grid() ? 3 : groups.empty() ? 1 : 2;
        std::vector<std::string> lines{"@CONT", i(analysisType) + "," + i(cases) + "," + i(static_cast<int>(groups.size())) + ",0",
                                       "@UNIT", "0,0,0,0", "@NODE"};
        for (const Node& p : nodes) {
            lines.push_back(i(p.number) + "," + n(p.x) + "," + n(p.y) + "," + i(p.u) + "," + i(p.v) + "," + i(p.r));
        }
        lines.push_back("@ELEM");
        for (const Member& m : members) {
            lines.push_back(i(m.number) + "," + i(m.i) + "," + i(m.j) + "," + i(m.pinI) + "," + i(m.pinJ) + "," +
                            i(m.section));
        }
        lines.push_back("@SECT");
        for (std::size_t k = 0; k < sections.size(); ++k) {
            const Section& s = sections[k];
            lines.push_back(i(static_cast<int>(k) + 1) + ",0," + n(s.A) + "," + n(s.I) + ",0,0,1," + n(s.E) + ",0");
        }
        if (!springs.empty()) {
            lines.push_back("@SPRG");
            for (const Spring& s : springs) lines.push_back(i(s.node) + "," + n(s.k1) + "," + n(s.k2) + "," + n(s.k3));
        }
        if (!groups.empty()) {
            lines.push_back("@DISP");
            for (std::size_t g = 0; g < groups.size(); ++g) {
                std::string line = i(static_cast<int>(g) + 1);
                for (const int node : groups[g]) line += "," + i(node);
                lines.push_back(line);
            }
        }
        lines.push_back("@PLOD");
        for (const Load& l : loads) {
            lines.push_back(i(l.loadCase) + "," + i(l.node) + "," + n(l.p1) + "," + n(l.p2) + "," + n(l.p3));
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

    // The exact displacements (m, rad): by load case (from 0), three per node in table order.
    std::vector<std::vector<Quad>> Exact() const { return SolvedIn<Quad>(); }
    // The same equations solved in long double: what an extended-precision
    // elimination makes of them.
    std::vector<std::vector<long double>> Extended() const { return SolvedIn<long double>(); }

    template <typename Real>
    std::vector<std::vector<Real>> SolvedIn() const
    {
        const int N = static_cast<int>(nodes.size());
        const int n = 3 * N;
        std::vector<Real> K(static_cast<std::size_t>(n) * n, 0);
        const auto at = [&](int r, int c) -> Real& { return K[static_cast<std::size_t>(r) * n + c]; };
        // Per node: the directions of the member ends that bend there.
        std::vector<std::vector<std::pair<Real, Real>>> bending(static_cast<std::size_t>(N));
        for (const Member& m : members) {
            const Node& a = nodes[static_cast<std::size_t>(Index(m.i))];
            const Node& b = nodes[static_cast<std::size_t>(Index(m.j))];
            const Section& s = sections[static_cast<std::size_t>(m.section - 1)];
            const Real dx = Real(Written(b.x)) - Real(Written(a.x)), dy = Real(Written(b.y)) - Real(Written(a.y));
            const Real L = QuadSqrt(dx * dx + dy * dy);
            const Real c = dx / L, sn = dy / L;
            // The model's values as the reader converts them (m, t/m²).
            const Real E = Real(Written(s.E) * 10000.0), A = Real(Written(s.A) / 10000.0),
                       I = Real(Written(s.I) / 100000000.0);
            const Real EI = E * I;
            const bool bends = EI != 0 && !(m.pinI == 1 && m.pinJ == 1);
            if (bends && m.pinI != 1) bending[static_cast<std::size_t>(Index(m.i))].push_back({c, sn});
            if (bends && m.pinJ != 1) bending[static_cast<std::size_t>(Index(m.j))].push_back({c, sn});
            // Local stiffness over (axial u, transverse v, θ) at I and J for frames, (w, φ) at I and J for grids.
            Real k[6][6] = {};
            const int vI = Grid() ? 0 : 1, tI = Grid() ? 1 : 2, vJ = Grid() ? 2 : 4, tJ = Grid() ? 3 : 5;
            // The grid's bending rotation turns the other way relative to the transverse displacement.
            const Real sign = Grid() ? -1 : 1;
            if (!Grid()) {
                const Real ea = E * A / L;
                k[0][0] = k[3][3] = ea;
                k[0][3] = k[3][0] = -ea;
            }
            if (bends) {
                Real kvv, kvtI, kvtJ, ktIt, ktJt, ktItJ;
                if (m.pinI != 1 && m.pinJ != 1) {
                    kvv = 12 * EI / (L * L * L);
                    kvtI = kvtJ = 6 * EI / (L * L);
                    ktIt = ktJt = 4 * EI / L;
                    ktItJ = 2 * EI / L;
                } else if (m.pinI == 1) {
                    kvv = 3 * EI / (L * L * L);
                    kvtI = 0;
                    kvtJ = 3 * EI / (L * L);
                    ktIt = ktItJ = 0;
                    ktJt = 3 * EI / L;
                } else {
                    kvv = 3 * EI / (L * L * L);
                    kvtI = 3 * EI / (L * L);
                    kvtJ = 0;
                    ktJt = ktItJ = 0;
                    ktIt = 3 * EI / L;
                }
                const auto set = [&](int r, int q, Real v) { k[r][q] = k[q][r] = v; };
                set(vI, vI, kvv);
                set(vJ, vJ, kvv);
                set(vI, vJ, -kvv);
                set(vI, tI, sign * kvtI);
                set(vJ, tI, -sign * kvtI);
                set(vI, tJ, sign * kvtJ);
                set(vJ, tJ, -sign * kvtJ);
                set(tI, tI, ktIt);
                set(tJ, tJ, ktJt);
                set(tI, tJ, ktItJ);
            }
            // T: local = T·global over U, V, θ (frames) or W, θx, θy (grids) at I then J.
            Real T[6][6] = {};
            for (int e = 0; e < 2; ++e) {
                if (!Grid()) {
                    T[3 * e][3 * e] = c;
                    T[3 * e][3 * e + 1] = sn;
                    T[3 * e + 1][3 * e] = -sn;
                    T[3 * e + 1][3 * e + 1] = c;
                    T[3 * e + 2][3 * e + 2] = 1;
                } else {
                    T[2 * e][3 * e] = 1;
                    T[2 * e + 1][3 * e + 1] = -sn;
                    T[2 * e + 1][3 * e + 2] = c;
                }
            }
            const int base[2] = {3 * Index(m.i), 3 * Index(m.j)};
            for (int r = 0; r < 6; ++r) {
                for (int q = 0; q < 6; ++q) {
                    Real sum = 0;
                    for (int x = 0; x < 6; ++x) {
                        if (T[x][r] == 0) continue;
                        for (int y = 0; y < 6; ++y) sum += T[x][r] * k[x][y] * T[y][q];
                    }
                    at(base[r / 3] + r % 3, base[q / 3] + q % 3) += sum;
                }
            }
        }
        std::vector<bool> heldX(static_cast<std::size_t>(N), false), heldY(static_cast<std::size_t>(N), false);
        for (const Spring& s : springs) {
            const int b = 3 * Index(s.node);
            const Real k1 = Real(Written(s.k1)) * 100, k2 = Real(Written(s.k2)) * (Grid() ? Real(0.01) : Real(100)),
                       k3 = Real(Written(s.k3)) * Real(0.01);
            at(b, b) += k1;
            at(b + 1, b + 1) += k2;
            at(b + 2, b + 2) += k3;
            if (k2 != 0) heldX[static_cast<std::size_t>(b / 3)] = true;
            if (k3 != 0) heldY[static_cast<std::size_t>(b / 3)] = true;
        }
        std::vector<bool> fixed(static_cast<std::size_t>(n), false);
        for (int p = 0; p < N; ++p) {
            fixed[static_cast<std::size_t>(3 * p)] = nodes[static_cast<std::size_t>(p)].u == 1;
            fixed[static_cast<std::size_t>(3 * p + 1)] = nodes[static_cast<std::size_t>(p)].v == 1;
            fixed[static_cast<std::size_t>(3 * p + 2)] = nodes[static_cast<std::size_t>(p)].r == 1;
        }
        // Ties on the free turns.
        const auto tie = [&](int p, Real ax, Real ay) {
            const int b = 3 * p + 1;
            const Real z[2] = {ax, ay};
            for (int r = 0; r < 2; ++r) {
                for (int q = 0; q < 2; ++q) at(b + r, b + q) += z[r] * z[q];
            }
        };
        for (int p = 0; p < N; ++p) {
            const auto& dirs = bending[static_cast<std::size_t>(p)];
            const bool hx = heldX[static_cast<std::size_t>(p)] || fixed[static_cast<std::size_t>(3 * p + 1)];
            const bool hy = heldY[static_cast<std::size_t>(p)] || fixed[static_cast<std::size_t>(3 * p + 2)];
            if (!Grid()) {
                if (dirs.empty()) at(3 * p + 2, 3 * p + 2) += 1;
            } else if (dirs.empty()) {
                tie(p, 1, 0);
                tie(p, 0, 1);
            } else {
                const auto [c0, s0] = dirs.front();
                const bool parallel = std::all_of(dirs.begin(), dirs.end(), [&](const auto& d) {
                    return QuadAbs(c0 * d.second - s0 * d.first) <= Real(1e-9);
                });
                if (parallel && !(hx && c0 != 0) && !(hy && s0 != 0)) tie(p, c0, s0);
            }
        }
        std::vector<std::vector<Real>> f(static_cast<std::size_t>(cases), std::vector<Real>(static_cast<std::size_t>(n), 0));
        for (const Load& l : loads) {
            auto& fc = f[static_cast<std::size_t>(l.loadCase - 1)];
            const int b = 3 * Index(l.node);
            fc[static_cast<std::size_t>(b)] += Written(l.p1);
            fc[static_cast<std::size_t>(b + 1)] += Written(l.p2);
            fc[static_cast<std::size_t>(b + 2)] += Written(l.p3);
        }
        // A group ties the X of its nodes: their rows and columns are summed
        // into the first one's, and the others follow it; a group with a node
        // fixed in X is held.
        std::vector<int> follows(static_cast<std::size_t>(n), -1);
        for (const std::vector<int>& group : groups) {
            std::vector<int> tied;
            bool held = false;
            for (const int number : group) {
                tied.push_back(3 * Index(number));
                held = held || fixed[static_cast<std::size_t>(tied.back())];
            }
            const int lead = tied[0];
            for (std::size_t k = 1; k < tied.size(); ++k) {
                const int other = tied[k];
                for (int q = 0; q < n; ++q) at(lead, q) += at(other, q);
                for (int r = 0; r < n; ++r) at(r, lead) += at(r, other);
                for (auto& fc : f) fc[static_cast<std::size_t>(lead)] += fc[static_cast<std::size_t>(other)];
                follows[static_cast<std::size_t>(other)] = lead;
                fixed[static_cast<std::size_t>(other)] = true;
            }
            if (held) fixed[static_cast<std::size_t>(lead)] = true;
        }
        for (int r = 0; r < n; ++r) {
            if (!fixed[static_cast<std::size_t>(r)]) continue;
            for (int q = 0; q < n; ++q) at(r, q) = at(q, r) = 0;
            at(r, r) = 1;
            for (auto& fc : f) fc[static_cast<std::size_t>(r)] = 0;
        }
        // Gaussian elimination without pivoting (the tied and restrained
        // matrix is positive definite), within each row's reach: the last
        // column it couples to, beyond which the elimination fills nothing.
        std::vector<int> reach(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j) {
            int last = n - 1;
            while (last > j && at(j, last) == 0) --last;
            reach[static_cast<std::size_t>(j)] = last;
            for (int r = j + 1; r <= last; ++r) {
                const Real m = at(r, j) / at(j, j);
                if (m == 0) continue;
                for (int q = j + 1; q <= last; ++q) at(r, q) -= m * at(j, q);
                for (auto& fc : f) fc[static_cast<std::size_t>(r)] -= m * fc[static_cast<std::size_t>(j)];
            }
        }
        std::vector<std::vector<Real>> d(static_cast<std::size_t>(cases), std::vector<Real>(static_cast<std::size_t>(n), 0));
        for (int lc = 0; lc < cases; ++lc) {
            auto& dc = d[static_cast<std::size_t>(lc)];
            const auto& fc = f[static_cast<std::size_t>(lc)];
            for (int r = n - 1; r >= 0; --r) {
                Real sum = fc[static_cast<std::size_t>(r)];
                for (int q = r + 1; q <= reach[static_cast<std::size_t>(r)]; ++q) sum -= at(r, q) * dc[static_cast<std::size_t>(q)];
                dc[static_cast<std::size_t>(r)] = sum / at(r, r);
            }
            for (int r = 0; r < n; ++r) {
                if (follows[static_cast<std::size_t>(r)] >= 0) {
                    dc[static_cast<std::size_t>(r)] = dc[static_cast<std::size_t>(follows[static_cast<std::size_t>(r)])];
                }
            }
        }
        return d;
    }

    // The relative error of displacements (FT021: by load case, three per
    // node): for each load case and kind (translations; rotations), the
    // largest difference over the largest exact value of that kind; the
    // worst. A kind whose exact values are all 0 counts 0 when the computed
    // ones are 0 too, else as infinitely wrong.
    double TrueError(const std::vector<double>& ft021) const { return TrueError(ft021, Exact()); }

    // How far the long double solve (Extended) is from the exact one.
    double ExtendedError() const
    {
        std::vector<double> flat;
        for (const std::vector<long double>& lc : Extended())
            for (const long double v : lc) flat.push_back(static_cast<double>(v));
        return TrueError(flat);
    }

    // The same against exact displacements given (by load case, three per node).
    double TrueError(const std::vector<double>& ft021, const std::vector<std::vector<Quad>>& exact) const
    {
        const int n = 3 * static_cast<int>(nodes.size());
        double worst = 0.0;
        for (int lc = 0; lc < cases; ++lc) {
            Quad largest[2] = {0, 0}, off[2] = {0, 0};
            for (int e = 0; e < n; ++e) {
                const int d = e % 3;
                const int kind = Grid() ? (d == 0 ? 0 : 1) : (d == 2 ? 1 : 0);
                const Quad x = exact[static_cast<std::size_t>(lc)][static_cast<std::size_t>(e)];
                const Quad computed = ft021.at(static_cast<std::size_t>(lc * n + e));
                largest[kind] = std::max(largest[kind], QuadAbs(x));
                off[kind] = std::max(off[kind], QuadAbs(computed - x));
            }
            for (int kind = 0; kind < 2; ++kind) {
                if (off[kind] == 0) continue;
                worst = largest[kind] == 0 ? std::numeric_limits<double>::infinity()
                                           : std::max(worst, static_cast<double>(off[kind] / largest[kind]));
            }
        }
        return worst;
    }
};

}  // namespace korvel::analysis::testing
