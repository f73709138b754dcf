// Gaussian elimination of the in-core path with the program's pivot rules.
#include "analysis/shared/dense_elimination.h"

#include <algorithm>
#include <cmath>

#include "platform/numtext.h"

namespace korvel::analysis {

UnstableEquation::UnstableEquation(int equation)
    : KorvelError("不安定構造 PIVOT " + numtext::ShortForm(static_cast<double>(equation))), m_equation(equation)
{
}

LostPivot::LostPivot(int equation)
    : KorvelError("精度不足 PIVOT " + numtext::ShortForm(static_cast<double>(equation))), m_equation(equation)
{
}

namespace {

double Flush(double v, double tolerance) { return (v != 0.0 && std::fabs(v) <= tolerance) ? 0.0 : v; }

// The original magnitudes against which rounding is judged.
struct Scales {
    std::vector<double> row;       // per equation: its largest matrix entry
    std::vector<double> diagonal;  // per equation: its diagonal
    std::vector<double> load;      // per load case: its largest right-hand side
};

Scales ScalesOf(const DenseMatrix& a, const CaseMatrix& f)
{
    const int n = a.Size();
    Scales s;
    s.row.assign(static_cast<std::size_t>(n) + 1, 0.0);
    s.diagonal.assign(static_cast<std::size_t>(n) + 1, 0.0);
    s.load.assign(static_cast<std::size_t>(f.Cases()) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        for (int k = 1; k <= n; ++k) s.row[i] = std::max(s.row[i], std::fabs(a(i, k)));
        s.diagonal[i] = a(i, i);
    }
    for (int lc = 1; lc <= f.Cases(); ++lc)
        for (int i = 1; i <= n; ++i) s.load[lc] = std::max(s.load[lc], std::fabs(f(lc, i)));
    return s;
}

// True when nothing loads equation i any more: its right-hand sides and its
// couplings to the equations after it (fixed ones aside) are zero but for
// rounding.
bool Unloaded(const DenseMatrix& a, const CaseMatrix& f, const EquationSetup& setup, const Scales& scales, int i)
{
    const int n = a.Size();
    for (int lc = 1; lc <= f.Cases(); ++lc) {
        if (std::fabs(f(lc, i)) > setup.pivotLimit + setup.relativeZero * scales.load[lc]) return false;
    }
    for (int k = i + 1; k <= n; ++k) {
        if (setup.codes[k] == 1) continue;
        const double limit = setup.pivotLimit + setup.relativeZero * std::max(scales.row[i], scales.row[k]);
        if (std::fabs(a(i, k)) > limit || std::fabs(a(k, i)) > limit) return false;
    }
    return true;
}

}  // namespace

double InitialRounding(double assembledDiagonal) { return RoundingUnit * std::fabs(assembledDiagonal); }

bool RoundingPivot(double pivot, double rounding) { return std::fabs(pivot) <= RoundingPivotFactor * rounding; }

double FreeTurnFactor(double coupling) { return CheckedFinite(coupling / (1.0 + coupling * coupling)); }

CaseMatrix EliminateAndSolve(DenseMatrix& a, CaseMatrix& f, const EquationSetup& setup, DenseReductions* reductions)
{
    const int n = a.Size();
    const int cases = f.Cases();
    const bool stable = setup.stable;
    std::vector<Reduction> how(static_cast<std::size_t>(n) + 1, Reduction::Fixed);
    std::vector<double> value(static_cast<std::size_t>(n) + 1, 0.0);
    const Scales scales = ScalesOf(a, f);
    std::vector<double> rounding(static_cast<std::size_t>(n) + 1, 0.0);
    if (!stable) {
        for (int i = 1; i <= n; ++i) rounding[i] = InitialRounding(scales.diagonal[i]);
    }
    const auto leftOut = [&](int i) {
        return stable && static_cast<std::size_t>(i) < setup.leftOut.size() && setup.leftOut[static_cast<std::size_t>(i)];
    };
    const double flush = stable ? 0.0 : setup.flushTolerance;

    // A zero pivot: by the rules of a structure not found stable, or a turn
    // the stable structure leaves free.
    const auto isZero = [&](int i) {
        if (stable) return leftOut(i);
        return std::fabs(a(i, i)) < setup.pivotLimit || RoundingPivot(a(i, i), rounding[i]);
    };
    // A zero pivot at i: unstable unless i is a rotation that nothing loads.
    // Such a rotation is passed over (value 0, its couplings never used); a
    // second rotation whose first was reduced takes, as its row, FreeTurnFactor
    // times the first rotation's reduced row beyond it, and is solved with the
    // others in the back substitution.
    const auto zeroPivot = [&](int i) {
        if (stable) {
            // A free turn of the structure: loaded or not by the model's own loads.
            if (static_cast<std::size_t>(i) < setup.loadedTurns.size() && setup.loadedTurns[static_cast<std::size_t>(i)]) {
                throw UnstableEquation(i);
            }
        } else if (!setup.rotation[i] || !Unloaded(a, f, setup, scales, i)) {
            throw UnstableEquation(i);
        }
        const bool paired = !setup.secondRotation.empty() && setup.secondRotation[i] && setup.codes[i - 1] != 1 &&
                            how[i - 1] == Reduction::Reduced;
        const double factor = paired ? FreeTurnFactor(a(i - 1, i)) : 0.0;
        if (factor == 0.0) {
            how[i] = Reduction::Skipped;
            return;
        }
        how[i] = Reduction::Paired;
        value[i] = factor;
        a(i, i) = 1.0;
        for (int k = i + 1; k <= n; ++k) a(i, k) = factor * a(i - 1, k);
        for (int lc = 1; lc <= cases; ++lc) f(lc, i) = factor * f(lc, i - 1);
    };
    // The pivot of i, which a structure found stable may not have lost.
    const auto pivotOf = [&](int i) {
        const double p = a(i, i);
        if (stable && (p == 0.0 || !std::isfinite(p))) throw LostPivot(i);
        return p;
    };
    const auto finite = [&](double v, int i) {
        if (stable && !std::isfinite(v)) throw LostPivot(i);
        return CheckedFinite(v);
    };

    for (int i = 1; i <= n - 1; ++i) {
        if (setup.codes[i] == 1) continue;
        if (isZero(i)) {
            zeroPivot(i);
            continue;
        }
        const double p = pivotOf(i);
        how[i] = Reduction::Reduced;
        value[i] = p;
        for (int k = i; k <= n; ++k) a(i, k) = finite(a(i, k) / p, i);
        for (int lc = 1; lc <= cases; ++lc) f(lc, i) = finite(f(lc, i) / p, i);
        for (int j = i + 1; j <= n; ++j) {
            // Below the diagonal stays the multiplier the equation was reduced with.
            const double m = a(j, i);
            if (a(j, j) == 0.0 || setup.codes[j] == 1 || m == 0.0) {
                a(j, i) = 0.0;
                continue;
            }
            if (!stable) rounding[j] += a(i, j) * a(i, j) * rounding[i];
            for (int k = i + 1; k <= n; ++k) a(j, k) = Flush(a(j, k) - m * a(i, k), flush);
            for (int lc = 1; lc <= cases; ++lc) {
                f(lc, j) = Flush(finite(f(lc, j) - m * f(lc, i), i), flush);
            }
        }
    }

    CaseMatrix d(cases, n);
    if (n >= 1 && setup.codes[n] != 1) {
        if (isZero(n)) {
            zeroPivot(n);
        } else {
            how[n] = Reduction::Reduced;
            value[n] = pivotOf(n);
        }
        if (how[n] != Reduction::Skipped) {
            for (int lc = 1; lc <= cases; ++lc) d(lc, n) = finite(f(lc, n) / a(n, n), n);
        }
    }
    for (int j = n - 1; j >= 1; --j) {
        if (setup.codes[j] == 1 || how[j] == Reduction::Skipped || a(j, j) == 0.0) continue;
        for (int lc = 1; lc <= cases; ++lc) {
            double sum = f(lc, j);
            for (int k = j + 1; k <= n; ++k) sum -= a(j, k) * d(lc, k);
            d(lc, j) = finite(sum, j);
        }
    }
    if (reductions != nullptr) {
        reductions->how = std::move(how);
        reductions->value = std::move(value);
    }
    return d;
}

CaseMatrix SolveAgain(const DenseMatrix& a, const DenseReductions& reductions, CaseMatrix f)
{
    const int n = a.Size();
    const int cases = f.Cases();
    const auto how = [&](int i) { return reductions.how[static_cast<std::size_t>(i)]; };
    for (int i = 1; i <= n; ++i) {
        if (how(i) == Reduction::Paired) {
            const double factor = reductions.value[static_cast<std::size_t>(i)];
            for (int lc = 1; lc <= cases; ++lc) f(lc, i) = factor * f(lc, i - 1);
            continue;
        }
        if (how(i) != Reduction::Reduced) continue;
        const double p = reductions.value[static_cast<std::size_t>(i)];
        for (int lc = 1; lc <= cases; ++lc) f(lc, i) = CheckedFinite(f(lc, i) / p);
        for (int j = i + 1; j <= n; ++j) {
            const double m = a(j, i);
            if (m == 0.0) continue;
            for (int lc = 1; lc <= cases; ++lc) f(lc, j) -= m * f(lc, i);
        }
    }
    CaseMatrix d(cases, n);
    for (int j = n; j >= 1; --j) {
        if (how(j) == Reduction::Fixed || how(j) == Reduction::Skipped) continue;
        for (int lc = 1; lc <= cases; ++lc) {
            double sum = f(lc, j);
            for (int k = j + 1; k <= n; ++k) sum -= a(j, k) * d(lc, k);
            d(lc, j) = CheckedFinite(sum);
        }
    }
    return d;
}

}  // namespace korvel::analysis
