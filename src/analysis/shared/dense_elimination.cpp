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

CaseMatrix EliminateAndSolve(DenseMatrix& a, CaseMatrix& f, const EquationSetup& setup)
{
    const int n = a.Size();
    const int cases = f.Cases();
    std::vector<bool> passedOver(static_cast<std::size_t>(n) + 1, false);
    const Scales scales = ScalesOf(a, f);
    std::vector<double> rounding(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) rounding[i] = InitialRounding(scales.diagonal[i]);
    // The rounding of each pivot from its own diagonal and the diagonals of the
    // equations eliminated straight into it: what judges the accuracy.
    std::vector<double> direct(rounding);

    const auto isZero = [&](int i) {
        return std::fabs(a(i, i)) < setup.pivotLimit || RoundingPivot(a(i, i), rounding[i]);
    };
    // A zero pivot at i: unstable unless i is a rotation that nothing loads.
    // Such a rotation is passed over (value 0, its couplings never used); a
    // second rotation whose first was reduced takes, as its row, FreeTurnFactor
    // times the first rotation's reduced row beyond it, and is solved with the
    // others in the back substitution.
    const auto zeroPivot = [&](int i) {
        if (!setup.rotation[i] || !Unloaded(a, f, setup, scales, i)) throw UnstableEquation(i);
        const bool paired = !setup.secondRotation.empty() && setup.secondRotation[i] && setup.codes[i - 1] != 1 &&
                            !passedOver[i - 1];
        const double factor = paired ? FreeTurnFactor(a(i - 1, i)) : 0.0;
        if (factor == 0.0) {
            passedOver[i] = true;
            return;
        }
        a(i, i) = 1.0;
        for (int k = i + 1; k <= n; ++k) a(i, k) = factor * a(i - 1, k);
        for (int lc = 1; lc <= cases; ++lc) f(lc, i) = factor * f(lc, i - 1);
    };

    for (int i = 1; i <= n - 1; ++i) {
        if (setup.codes[i] == 1) continue;
        if (isZero(i)) {
            zeroPivot(i);
            continue;
        }
        const double p = a(i, i);
        if (setup.accuracy) setup.accuracy->Note(direct[i], p, i);
        for (int k = i; k <= n; ++k) a(i, k) = CheckedFinite(a(i, k) / p);
        for (int lc = 1; lc <= cases; ++lc) f(lc, i) = CheckedFinite(f(lc, i) / p);
        for (int j = i + 1; j <= n; ++j) {
            const double m = a(j, i);
            if (a(j, j) == 0.0 || setup.codes[j] == 1 || m == 0.0) continue;
            rounding[j] += a(i, j) * a(i, j) * rounding[i];
            direct[j] += a(i, j) * a(i, j) * InitialRounding(scales.diagonal[i]);
            for (int k = i; k <= n; ++k) a(j, k) = Flush(a(j, k) - m * a(i, k), setup.flushTolerance);
            for (int lc = 1; lc <= cases; ++lc) {
                f(lc, j) = Flush(CheckedFinite(f(lc, j) - m * f(lc, i)), setup.flushTolerance);
            }
        }
    }

    CaseMatrix d(cases, n);
    if (n >= 1 && setup.codes[n] != 1) {
        if (isZero(n)) {
            zeroPivot(n);
        } else if (setup.accuracy) {
            setup.accuracy->Note(direct[n], a(n, n), n);
        }
        if (!passedOver[n]) {
            for (int lc = 1; lc <= cases; ++lc) d(lc, n) = CheckedFinite(f(lc, n) / a(n, n));
        }
    }
    for (int j = n - 1; j >= 1; --j) {
        if (setup.codes[j] == 1 || passedOver[j] || a(j, j) == 0.0) continue;
        for (int lc = 1; lc <= cases; ++lc) {
            double sum = f(lc, j);
            for (int k = j + 1; k <= n; ++k) sum -= a(j, k) * d(lc, k);
            d(lc, j) = CheckedFinite(sum);
        }
    }
    return d;
}

}  // namespace korvel::analysis
