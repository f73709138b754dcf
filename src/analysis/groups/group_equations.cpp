// Held shared variables, the group equations and the in-core grouped system.
#include "analysis/groups/group_equations.h"

#include <algorithm>
#include <cmath>

#include "analysis/shared/analysis_run.h"
#include "analysis/shared/solver_tables.h"
#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::analysis {

namespace {

// Sets a nonzero v of magnitude up to `tolerance` to exactly 0, so that later m == 0.0 tests skip
// it. With 1e-20, 3e-21 becomes 0 and 2e-20 stays. A tolerance of 0 changes nothing, and a NaN
// passes through because its comparison is false.
double Flush(double v, double tolerance) { return (v != 0.0 && std::fabs(v) <= tolerance) ? 0.0 : v; }

}  // namespace

// Each open row is divided by its pivot and subtracted from the rows below, then u is found from S
// back to 1. Example without held variables: G = [4 2; 2 3], B = (8, 7). Row 1 becomes (1, 0.5)
// with 2; row 2 with multiplier 2 becomes 3 − 2·0.5 = 2 with 7 − 2·2 = 3; so u2 = 1.5 and u1 = 2 −
// 0.5·1.5 = 1.25.
CaseMatrix SolveGroupEquations(DenseMatrix& G, CaseMatrix& B, const std::vector<int>& anchors,
                               const std::vector<double>& rounding, double pivotTolerance, bool stable,
                               DenseReductions* reductions)
{
    const int S = G.Size();
    const int cases = B.Cases();
    const auto held = [&](int t) { return anchors.at(static_cast<std::size_t>(t)) != 0; };
    // A tolerance of 0 turns Flush into the identity, so a stable structure keeps even its tiniest
    // terms.
    const double flush = stable ? 0.0 : pivotTolerance;
    // Fixed is the starting state, so held variables need no entry of their own: the loop passes
    // over them and they stay Fixed.
    std::vector<Reduction> how(static_cast<std::size_t>(S) + 1, Reduction::Fixed);
    std::vector<double> value(static_cast<std::size_t>(S) + 1, 0.0);
    // A value that overflows in a stable structure is blamed on pivot t, the one being eliminated,
    // which lets the caller switch to another solution instead of failing the stage.
    const auto finite = [&](double v, int t) {
        if (stable && !std::isfinite(v)) throw LostPivot(t);
        return CheckedFinite(v);
    };
    for (int t = 1; t <= S; ++t) {
        if (held(t)) continue;
        const double v = G(t, t);
        if (stable) {
            if (v == 0.0 || !std::isfinite(v)) throw LostPivot(t);
        } else if (!(std::fabs(v) > GroupPivotLimit) || RoundingPivot(v, rounding.at(static_cast<std::size_t>(t)))) {
            throw UnstableEquation(t);
        }
        how[static_cast<std::size_t>(t)] = Reduction::Reduced;
        // The next loop turns the diagonal into 1, so the pivot has to be kept here for dividing
        // later right-hand sides.
        value[static_cast<std::size_t>(t)] = v;
        for (int c = t; c <= S; ++c) G(t, c) = finite(G(t, c) / v, t);
        for (int lc = 1; lc <= cases; ++lc) B(lc, t) = finite(B(lc, t) / v, t);
        for (int u = t + 1; u <= S; ++u) {
            const double m = G(u, t);
            if (held(u) || m == 0.0) {
                // A zero multiplier records that row u took no part in this step, so solving again
                // leaves its right-hand side alone as well.
                G(u, t) = 0.0;
                continue;
            }
            // Starting at t + 1 leaves G(u, t) untouched; it remains as the multiplier for later
            // right-hand sides.
            for (int c = t + 1; c <= S; ++c) G(u, c) = Flush(finite(G(u, c) - m * G(t, c), t), flush);
            for (int lc = 1; lc <= cases; ++lc) B(lc, u) = Flush(finite(B(lc, u) - m * B(lc, t), t), flush);
        }
    }
    CaseMatrix u(cases, S);
    // Going downwards means every u(lc, c) with c > t is final when row t needs it. No division
    // follows, since the reduced diagonal is 1, and held variables add nothing because their u is
    // 0.
    for (int t = S; t >= 1; --t) {
        if (held(t)) continue;
        for (int lc = 1; lc <= cases; ++lc) {
            double x = B(lc, t);
            for (int c = t + 1; c <= S; ++c) x -= G(t, c) * u(lc, c);
            u(lc, t) = CheckedFinite(x);
        }
    }
    // Handed over only after a complete solution; when a pivot raises an exception the caller's
    // object is left as it was.
    if (reductions != nullptr) {
        reductions->how = std::move(how);
        reductions->value = std::move(value);
    }
    return u;
}

// G must be the matrix as SolveGroupEquations left it, not the original stiffness: its upper part
// holds the divided rows and its lower part the multipliers.
CaseMatrix SolveGroupEquationsAgain(const DenseMatrix& G, const DenseReductions& reductions, CaseMatrix B)
{
    return SolveAgain(G, reductions, std::move(B));
}

// Node equations come first in K and shared ones last, so eliminating the node equations leaves
// the condensed shared stiffness in the lower right S × S block. With 3 nodes and 2 groups, N2 is
// 6, the system has 8 equations and shared variable 2 is equation 8.
CaseMatrix SolveGroupedSystem(DenseMatrix& K, CaseMatrix& F, const GroupedSystem& system, GroupedReductions* reductions)
{
    const int N2 = 2 * system.nodes;
    const int S = system.groups;
    const int cases = F.Cases();
    const bool stable = system.stable;
    const double tol = system.pivotTolerance;
    const double flush = stable ? 0.0 : tol;
    // Only code 1 removes an equation; a V or θ with another code remains an unknown.
    const auto fixed = [&](int p) { return system.codes.at(static_cast<std::size_t>(p)) == 1; };
    const auto held = [&](int t) { return system.anchors.at(static_cast<std::size_t>(t)) != 0; };
    // The size test lets an empty list stand for no left-out turns.
    const auto leftOut = [&](int p) {
        return stable && static_cast<std::size_t>(p) < system.leftOut.size() && system.leftOut[static_cast<std::size_t>(p)];
    };
    const auto finite = [&](double v, int p) {
        if (stable && !std::isfinite(v)) throw LostPivot(p);
        return CheckedFinite(v);
    };

    // What rounding is judged against: the diagonals before any elimination
    // and each load case's largest right-hand side.
    const int n = N2 + S;
    // Taken now because elimination overwrites K, and a reduced diagonal becomes 1, which says
    // nothing about the equation's original size.
    std::vector<double> diagonal(static_cast<std::size_t>(n) + 1, 0.0);
    for (int p = 1; p <= n; ++p) diagonal[static_cast<std::size_t>(p)] = std::fabs(K(p, p));
    // Kept per load case, so a light case is not measured against a heavy one: largest values of
    // 1000 and 1 give bounds a thousand times apart, apart from the tolerance.
    std::vector<double> loadScale(static_cast<std::size_t>(cases) + 1, 0.0);
    for (int lc = 1; lc <= cases; ++lc) {
        double& scale = loadScale[static_cast<std::size_t>(lc)];
        for (int p = 1; p <= n; ++p) scale = std::max(scale, std::fabs(F(lc, p)));
    }
    const auto diagonalOf = [&](int p) { return diagonal[static_cast<std::size_t>(p)]; };
    // Starts from each original diagonal and grows during elimination, as rounding in a pivot row
    // is carried into the rows it reduces.
    std::vector<double> rounding(static_cast<std::size_t>(n) + 1, 0.0);
    for (int p = 1; p <= n; ++p) rounding[static_cast<std::size_t>(p)] = InitialRounding(diagonalOf(p));

    // True when nothing loads equation p: its right-hand sides and its
    // couplings to the equations still open are zero but for rounding.
    const auto unloaded = [&](int p) {
        for (int lc = 1; lc <= cases; ++lc) {
            if (std::fabs(F(lc, p)) > tol + RelativeRounding * loadScale[static_cast<std::size_t>(lc)]) return false;
        }
        // Both halves of K are examined, since equation p must neither act on c nor be acted on by
        // it.
        const auto coupled = [&](int c) {
            const double bound = tol + RelativeRounding * std::max(diagonalOf(p), diagonalOf(c));
            return std::fabs(K(p, c)) > bound || std::fabs(K(c, p)) > bound;
        };
        // Columns before p are not looked at: those equations are finished, and their entries in
        // row p are multipliers rather than couplings.
        for (int c = p + 1; c <= N2; ++c) {
            if (!fixed(c) && coupled(c)) return false;
        }
        for (int t = 1; t <= S; ++t) {
            if (!held(t) && coupled(N2 + t)) return false;
        }
        return true;
    };
    // For a stable structure the list decides alone, whatever the diagonal holds; otherwise a
    // pivot counts as zero by size or when it cannot be told from rounding.
    const auto zero = [&](int p) {
        if (stable) return leftOut(p);
        return std::fabs(K(p, p)) < tol || RoundingPivot(K(p, p), rounding[static_cast<std::size_t>(p)]);
    };

    // Phase 1: the V and θ equations, condensed onto the shared variables.
    std::vector<Reduction> how(static_cast<std::size_t>(N2) + 1, Reduction::Fixed);
    std::vector<double> value(static_cast<std::size_t>(N2) + 1, 0.0);
    for (int p = 1; p <= N2; ++p) {
        if (fixed(p)) continue;
        if (zero(p)) {
            if (stable) {
                // A left-out turn has no stiffness to carry a load, so a load on it ends the
                // solution instead of being dropped.
                if (static_cast<std::size_t>(p) < system.loadedTurns.size() && system.loadedTurns[static_cast<std::size_t>(p)]) {
                    throw UnstableEquation(p);
                }
            } else if (p % 2 == 1 || !unloaded(p)) {
                // Odd equations are V and are refused even when unloaded; an even one, θ, gets
                // here only if something loads it. Equation 5 is V of the third node, 6 its θ.
                throw UnstableEquation(p);
            }
            how[static_cast<std::size_t>(p)] = Reduction::Skipped;
            continue;
        }
        // Copied first, because the division below starts with the diagonal itself.
        const double pivot = K(p, p);
        if (stable && (pivot == 0.0 || !std::isfinite(pivot))) throw LostPivot(p);
        how[static_cast<std::size_t>(p)] = Reduction::Reduced;
        value[static_cast<std::size_t>(p)] = pivot;
        const double roundingP = rounding[static_cast<std::size_t>(p)];
        for (int c = p; c <= N2; ++c) K(p, c) = finite(K(p, c) / pivot, p);
        for (int t = 1; t <= S; ++t) K(p, N2 + t) = finite(K(p, N2 + t) / pivot, p);
        for (int lc = 1; lc <= cases; ++lc) F(lc, p) = finite(F(lc, p) / pivot, p);
        // Below the diagonal stays the multiplier each equation was reduced with.
        for (int q = p + 1; q <= N2; ++q) {
            const double m = K(q, p);
            // A row whose diagonal is exactly 0 is left unreduced, so it meets the pivot test with
            // that 0 at its own turn. Clearing K(q, p) makes a repeated solution skip the same
            // subtraction.
            if (K(q, q) == 0.0 || fixed(q) || m == 0.0) {
                K(q, p) = 0.0;
                continue;
            }
            // K(p, q) is already divided by the pivot here. A ratio of 0.5 with a bound of 4e-16
            // in row p adds 0.25 · 4e-16 = 1e-16 to row q.
            rounding[static_cast<std::size_t>(q)] += K(p, q) * K(p, q) * roundingP;
            for (int c = p + 1; c <= N2; ++c) K(q, c) = Flush(finite(K(q, c) - m * K(p, c), p), flush);
            for (int t = 1; t <= S; ++t) K(q, N2 + t) = Flush(finite(K(q, N2 + t) - m * K(p, N2 + t), p), flush);
            for (int lc = 1; lc <= cases; ++lc) F(lc, q) = Flush(finite(F(lc, q) - m * F(lc, p), p), flush);
        }
        for (int t = 1; t <= S; ++t) {
            const int row = N2 + t;
            const double m = K(row, p);
            if (held(t) || m == 0.0) {
                K(row, p) = 0.0;
                continue;
            }
            rounding[static_cast<std::size_t>(row)] += K(p, row) * K(p, row) * roundingP;
            // The node columns of a shared row must be updated too, since later node pivots read
            // their multipliers from them. Nothing is flushed in these rows during this phase.
            for (int c = p + 1; c <= N2; ++c) K(row, c) = finite(K(row, c) - m * K(p, c), p);
            for (int v = 1; v <= S; ++v) K(row, N2 + v) = finite(K(row, N2 + v) - m * K(p, N2 + v), p);
            for (int lc = 1; lc <= cases; ++lc) F(lc, row) = finite(F(lc, row) - m * F(lc, p), p);
        }
    }

    // Phase 2: the condensed shared equations.
    DenseMatrix G(S);
    CaseMatrix B(cases, S);
    std::vector<double> groupRounding(static_cast<std::size_t>(S) + 1, 0.0);
    for (int t = 1; t <= S; ++t) {
        groupRounding[static_cast<std::size_t>(t)] = rounding[static_cast<std::size_t>(N2 + t)];
        for (int v = 1; v <= S; ++v) G(t, v) = K(N2 + t, N2 + v);
        for (int lc = 1; lc <= cases; ++lc) B(lc, t) = F(lc, N2 + t);
    }
    CaseMatrix u;
    DenseReductions groupReductions;
    // The group solver counts from 1, so its equation numbers are moved behind the node equations:
    // t = 2 with 3 nodes is raised again as 8.
    try {
        u = SolveGroupEquations(G, B, system.anchors, groupRounding, tol, stable, &groupReductions);
    } catch (const UnstableEquation& e) {
        throw UnstableEquation(N2 + e.Equation());
    } catch (const LostPivot& e) {
        throw LostPivot(N2 + e.Equation());
    }

    // Back substitution of the V and θ equations.
    CaseMatrix X(cases, N2 + S);
    // Shared displacements go in first because every node row may refer to them.
    for (int t = 1; t <= S; ++t) {
        for (int lc = 1; lc <= cases; ++lc) X(lc, N2 + t) = u(lc, t);
    }
    for (int p = N2; p >= 1; --p) {
        // Fixed and passed-over equations keep the 0 that X starts with, so their columns add
        // nothing to the rows above.
        if (how[static_cast<std::size_t>(p)] != Reduction::Reduced || K(p, p) == 0.0) continue;
        for (int lc = 1; lc <= cases; ++lc) {
            double x = F(lc, p);
            for (int c = p + 1; c <= N2; ++c) x -= K(p, c) * X(lc, c);
            for (int t = 1; t <= S; ++t) x -= K(p, N2 + t) * X(lc, N2 + t);
            X(lc, p) = finite(x, p);
        }
    }
    if (reductions != nullptr) {
        reductions->nodes.how = std::move(how);
        reductions->nodes.value = std::move(value);
        reductions->G = std::move(G);
        reductions->groups = std::move(groupReductions);
    }
    return X;
}

// Repeats on F the divisions and subtractions of the first elimination, in the same order, without
// changing K. K and `reductions` must come from the same SolveGroupedSystem call.
CaseMatrix SolveGroupedSystemAgain(const DenseMatrix& K, const GroupedReductions& reductions,
                                   const GroupedSystem& system, CaseMatrix F)
{
    const int N2 = 2 * system.nodes;
    const int S = system.groups;
    const int cases = F.Cases();
    const auto how = [&](int p) { return reductions.nodes.how[static_cast<std::size_t>(p)]; };
    for (int p = 1; p <= N2; ++p) {
        if (how(p) != Reduction::Reduced) continue;
        const double pivot = reductions.nodes.value[static_cast<std::size_t>(p)];
        for (int lc = 1; lc <= cases; ++lc) F(lc, p) = CheckedFinite(F(lc, p) / pivot);
        // Node and shared rows need no separate loops or code tests: fixed and held rows had their
        // multipliers set to 0 in the first elimination.
        for (int q = p + 1; q <= N2 + S; ++q) {
            const double m = K(q, p);
            if (m == 0.0) continue;
            for (int lc = 1; lc <= cases; ++lc) F(lc, q) -= m * F(lc, p);
        }
    }
    CaseMatrix B(cases, S);
    for (int t = 1; t <= S; ++t) {
        for (int lc = 1; lc <= cases; ++lc) B(lc, t) = F(lc, N2 + t);
    }
    const CaseMatrix u = SolveGroupEquationsAgain(reductions.G, reductions.groups, std::move(B));
    CaseMatrix X(cases, N2 + S);
    for (int t = 1; t <= S; ++t) {
        for (int lc = 1; lc <= cases; ++lc) X(lc, N2 + t) = u(lc, t);
    }
    for (int p = N2; p >= 1; --p) {
        if (how(p) != Reduction::Reduced) continue;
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
    // The backslash before the 0 makes it a literal digit in the pattern instead of a placeholder.
    // `group` counts from 1, so callers first take the 2N node equations off.
    return "不安定構造     PIVOT " + numtext::FormatPattern("( #### ) = \\0  ", group) + "\r\n" + "第 " +
           numtext::FormatPattern("#### 層  X 方向  剛性　ありません", group);
}

}  // namespace korvel::analysis
