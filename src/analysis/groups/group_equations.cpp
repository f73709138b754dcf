// Held shared variables, the group equations and the in-core grouped system.
#include "analysis/groups/group_equations.h"

#include <algorithm>
#include <cmath>

#include "analysis/shared/engine_state.h"
#include "analysis/shared/solver_tables.h"
#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::analysis {

namespace {

double Flush(double v, double tolerance)
{
    v = CheckedFinite(v);
    return (v != 0.0 && std::fabs(v) <= tolerance) ? 0.0 : v;
}

}  // namespace

std::vector<int> HeldGroupAnchors(const core::AnalysisModelRec& model, const std::vector<int>& numbers, int count)
{
    if (count < 0) throw KorvelError("同一変形の変数の数(" + NumberText(count) + ")が正しくありません");
    std::vector<int> anchors(static_cast<std::size_t>(count) + 1, 0);
    for (int p = 1; p <= model.NodeCount; ++p) {
        const int t = numbers.at(static_cast<std::size_t>(p));
        if (t < 0 || t > count) {
            throw KorvelError("節点番号 " + NumberText(model.Nodes[p].Node) + " の同一変形番号(" + NumberText(t) +
                              ")が範囲外です");
        }
        if (t != 0 && model.Nodes[p].CodeU == 1 && anchors[static_cast<std::size_t>(t)] == 0) {
            anchors[static_cast<std::size_t>(t)] = p;
        }
    }
    return anchors;
}

CaseMatrix SolveGroupEquations(DenseMatrix& G, CaseMatrix& B, const std::vector<int>& anchors,
                               std::vector<double> rounding, PivotAccuracy* accuracy, std::vector<double> direct)
{
    if (direct.size() != rounding.size()) direct = rounding;
    const int S = G.Size();
    const int cases = B.Cases();
    const auto held = [&](int t) { return anchors.at(static_cast<std::size_t>(t)) != 0; };
    for (int t = 1; t <= S; ++t) {
        if (held(t)) continue;
        const double v = G(t, t);
        const double roundingT = rounding.at(static_cast<std::size_t>(t));
        if (!(std::fabs(v) > GroupPivotLimit) || RoundingPivot(v, roundingT)) throw UnstableEquation(t);
        if (accuracy) accuracy->Note(direct.at(static_cast<std::size_t>(t)), v, t);
        for (int c = t; c <= S; ++c) G(t, c) = CheckedFinite(G(t, c) / v);
        for (int lc = 1; lc <= cases; ++lc) B(lc, t) = CheckedFinite(B(lc, t) / v);
        for (int u = t + 1; u <= S; ++u) {
            const double m = G(u, t);
            if (held(u) || m == 0.0) continue;
            for (int c = t; c <= S; ++c) G(u, c) = Flush(G(u, c) - m * G(t, c), PivotTolerance);
            for (int lc = 1; lc <= cases; ++lc) B(lc, u) = Flush(B(lc, u) - m * B(lc, t), PivotTolerance);
        }
    }
    CaseMatrix u(cases, S);
    for (int t = S; t >= 1; --t) {
        if (held(t)) continue;
        for (int lc = 1; lc <= cases; ++lc) {
            double x = B(lc, t);
            for (int c = t + 1; c <= S; ++c) x -= G(t, c) * u(lc, c);
            u(lc, t) = CheckedFinite(x);
        }
    }
    return u;
}

CaseMatrix SolveGroupedSystem(DenseMatrix& K, CaseMatrix& F, const GroupedSystem& system)
{
    const int N2 = 2 * system.nodes;
    const int S = system.groups;
    const int cases = F.Cases();
    const double tol = system.pivotTolerance;
    const auto fixed = [&](int p) { return system.codes.at(static_cast<std::size_t>(p)) == 1; };
    const auto held = [&](int t) { return system.anchors.at(static_cast<std::size_t>(t)) != 0; };

    // What rounding is judged against: the diagonals before any elimination
    // and each load case's largest right-hand side.
    const int n = N2 + S;
    std::vector<double> diagonal(static_cast<std::size_t>(n) + 1, 0.0);
    for (int p = 1; p <= n; ++p) diagonal[static_cast<std::size_t>(p)] = std::fabs(K(p, p));
    std::vector<double> loadScale(static_cast<std::size_t>(cases) + 1, 0.0);
    for (int lc = 1; lc <= cases; ++lc) {
        double& scale = loadScale[static_cast<std::size_t>(lc)];
        for (int p = 1; p <= n; ++p) scale = std::max(scale, std::fabs(F(lc, p)));
    }
    const auto diagonalOf = [&](int p) { return diagonal[static_cast<std::size_t>(p)]; };
    std::vector<double> rounding(static_cast<std::size_t>(n) + 1, 0.0);
    for (int p = 1; p <= n; ++p) rounding[static_cast<std::size_t>(p)] = InitialRounding(diagonalOf(p));
    // The rounding of each pivot from the terms summed into its own diagonal
    // and those of the equations eliminated straight into it: what judges the
    // accuracy.
    const bool magnitudes = system.magnitudes.size() == static_cast<std::size_t>(n) + 1;
    const auto initialOf = [&](int p) {
        return InitialRounding(magnitudes ? system.magnitudes[static_cast<std::size_t>(p)] : diagonalOf(p));
    };
    std::vector<double> direct(static_cast<std::size_t>(n) + 1, 0.0);
    for (int p = 1; p <= n; ++p) direct[static_cast<std::size_t>(p)] = initialOf(p);

    // True when nothing loads equation p: its right-hand sides and its
    // couplings to the equations still open are zero but for rounding.
    const auto unloaded = [&](int p) {
        for (int lc = 1; lc <= cases; ++lc) {
            if (std::fabs(F(lc, p)) > tol + RelativeRounding * loadScale[static_cast<std::size_t>(lc)]) return false;
        }
        const auto coupled = [&](int c) {
            const double bound = tol + RelativeRounding * std::max(diagonalOf(p), diagonalOf(c));
            return std::fabs(K(p, c)) > bound || std::fabs(K(c, p)) > bound;
        };
        for (int c = p + 1; c <= N2; ++c) {
            if (!fixed(c) && coupled(c)) return false;
        }
        for (int t = 1; t <= S; ++t) {
            if (!held(t) && coupled(N2 + t)) return false;
        }
        return true;
    };

    // Phase 1: the V and θ equations, condensed onto the shared variables.
    std::vector<bool> passedOver(static_cast<std::size_t>(N2) + 1, false);
    for (int p = 1; p <= N2; ++p) {
        if (fixed(p)) continue;
        const double roundingP = rounding[static_cast<std::size_t>(p)];
        if (std::fabs(K(p, p)) < tol || RoundingPivot(K(p, p), roundingP)) {
            if (p % 2 == 1 || !unloaded(p)) throw UnstableEquation(p);
            passedOver[static_cast<std::size_t>(p)] = true;
            continue;
        }
        const double pivot = K(p, p);
        if (system.accuracy) system.accuracy->Note(direct[static_cast<std::size_t>(p)], pivot, p);
        for (int c = p; c <= N2; ++c) K(p, c) = CheckedFinite(K(p, c) / pivot);
        for (int t = 1; t <= S; ++t) K(p, N2 + t) = CheckedFinite(K(p, N2 + t) / pivot);
        for (int lc = 1; lc <= cases; ++lc) F(lc, p) = CheckedFinite(F(lc, p) / pivot);
        for (int q = p + 1; q <= N2; ++q) {
            const double m = K(q, p);
            if (K(q, q) == 0.0 || fixed(q) || m == 0.0) continue;
            rounding[static_cast<std::size_t>(q)] += K(p, q) * K(p, q) * roundingP;
            direct[static_cast<std::size_t>(q)] += K(p, q) * K(p, q) * initialOf(p);
            for (int c = p; c <= N2; ++c) K(q, c) = Flush(K(q, c) - m * K(p, c), tol);
            for (int t = 1; t <= S; ++t) K(q, N2 + t) = Flush(K(q, N2 + t) - m * K(p, N2 + t), tol);
            for (int lc = 1; lc <= cases; ++lc) F(lc, q) = Flush(F(lc, q) - m * F(lc, p), tol);
        }
        for (int t = 1; t <= S; ++t) {
            const int row = N2 + t;
            const double m = K(row, p);
            if (held(t) || m == 0.0) continue;
            rounding[static_cast<std::size_t>(row)] += K(p, row) * K(p, row) * roundingP;
            direct[static_cast<std::size_t>(row)] += K(p, row) * K(p, row) * initialOf(p);
            for (int c = p; c <= N2; ++c) K(row, c) = CheckedFinite(K(row, c) - m * K(p, c));
            for (int v = 1; v <= S; ++v) K(row, N2 + v) = CheckedFinite(K(row, N2 + v) - m * K(p, N2 + v));
            for (int lc = 1; lc <= cases; ++lc) F(lc, row) = CheckedFinite(F(lc, row) - m * F(lc, p));
        }
    }

    // Phase 2: the condensed shared equations.
    DenseMatrix G(S);
    CaseMatrix B(cases, S);
    std::vector<double> groupRounding(static_cast<std::size_t>(S) + 1, 0.0);
    std::vector<double> groupDirect(static_cast<std::size_t>(S) + 1, 0.0);
    for (int t = 1; t <= S; ++t) {
        groupRounding[static_cast<std::size_t>(t)] = rounding[static_cast<std::size_t>(N2 + t)];
        groupDirect[static_cast<std::size_t>(t)] = direct[static_cast<std::size_t>(N2 + t)];
        for (int v = 1; v <= S; ++v) G(t, v) = K(N2 + t, N2 + v);
        for (int lc = 1; lc <= cases; ++lc) B(lc, t) = F(lc, N2 + t);
    }
    CaseMatrix u;
    PivotAccuracy groupAccuracy;
    try {
        u = SolveGroupEquations(G, B, system.anchors, groupRounding, &groupAccuracy, groupDirect);
    } catch (const UnstableEquation& e) {
        throw UnstableEquation(N2 + e.Equation());
    }
    if (system.accuracy && groupAccuracy.worst > system.accuracy->worst) {
        system.accuracy->worst = groupAccuracy.worst;
        system.accuracy->equation = N2 + groupAccuracy.equation;
    }

    // Back substitution of the V and θ equations.
    CaseMatrix X(cases, N2 + S);
    for (int t = 1; t <= S; ++t) {
        for (int lc = 1; lc <= cases; ++lc) X(lc, N2 + t) = u(lc, t);
    }
    for (int p = N2; p >= 1; --p) {
        if (fixed(p) || passedOver[static_cast<std::size_t>(p)] || K(p, p) == 0.0) continue;
        for (int lc = 1; lc <= cases; ++lc) {
            double x = F(lc, p);
            for (int c = p + 1; c <= N2; ++c) x -= K(p, c) * X(lc, c);
            for (int t = 1; t <= S; ++t) x -= K(p, N2 + t) * X(lc, N2 + t);
            X(lc, p) = CheckedFinite(x);
        }
    }
    return X;
}

std::string StoreyInstabilityText(int group)
{
    return "不安定構造     PIVOT " + numtext::FormatPattern("( #### ) = \\0  ", group) + "\r\n" + "第 " +
           numtext::FormatPattern("#### 層  X 方向  剛性　ありません", group);
}

}  // namespace korvel::analysis
