// The back substitution and the second reduction of the paged path over rows
// held in place, for the stages' rows read back and the rows the path run in
// memory keeps.
#pragma once

#include <cmath>
#include <vector>

#include "analysis/paged/paged_band.h"
#include "analysis/paged/stiff_rows.h"
#include "analysis/shared/case_matrix.h"
#include "platform/error.h"

namespace korvel::analysis {

// SubstituteBack over rows that rowAt(i) gives in place (a pointer to its
// values), the right-hand sides of row i at rhsAt(i), called after rowAt(i).
template <class RowAt, class RhsAt>
std::vector<double> SubstituteRowsBack(int nodeCount, int slots, int cases, const RowAt& rowAt, const RhsAt& rhsAt)
{
    const int NEQ = 3 * nodeCount;
    std::vector<double> X(static_cast<std::size_t>(NEQ) * cases, 0.0);
    for (int i = NEQ; i >= 1; --i) {
        const double* row = rowAt(i);
        const StiffRowHead head = ReadRowHead(row, slots, 3, nodeCount, i);
        if (head.code == 1) continue;
        const int e = 3 * head.position - 3 + head.direction;
        double* xe = &X[static_cast<std::size_t>(e - 1) * cases];
        const double* rhs = rhsAt(i);
        for (int lc = 0; lc < cases; ++lc) xe[lc] = rhs[lc];
        if (i == NEQ) continue;
        SubtractBandTerms(row, slots, 3, head, nodeCount, i, X, cases, xe);
        for (int lc = 0; lc < cases; ++lc) {
            if (!std::isfinite(xe[lc])) CheckedFinite(xe[lc]);
        }
    }
    return X;
}

// ReduceAgain over rows that rowAt(i) gives in place.
template <class RowAt>
void ReduceRowsAgain(int nodeCount, int slots, int perNode, int groupCount, int cases,
                     const std::vector<RowReduction>& reductions, const RowAt& rowAt, std::vector<double>& b,
                     CaseMatrix* groups)
{
    const int rows = perNode * nodeCount;
    const int W = perNode * slots;
    if (static_cast<int>(reductions.size()) != rows) throw KorvelError("消去の記録が行の数と合いません");
    std::vector<double> before(static_cast<std::size_t>(cases));
    const auto at = [&](int e) { return &b[static_cast<std::size_t>(e - 1) * cases]; };
    for (int i = 1; i <= rows; ++i) {
        const RowReduction& how = reductions[static_cast<std::size_t>(i - 1)];
        double* bi = at(i);
        if (how.outcome == PivotOutcome::FloatingRotation) {
            // Passed over: 0; the second of a pair: its factor times the first.
            for (int lc = 0; lc < cases; ++lc) bi[lc] = how.value == 0.0 ? 0.0 : how.value * at(i - 1)[lc];
            continue;
        }
        if (how.outcome != PivotOutcome::Reduced) continue;
        const double* row = rowAt(i);
        const StiffRowHead head = ReadRowHead(row, slots, perNode, nodeCount, i);
        for (int lc = 0; lc < cases; ++lc) {
            before[static_cast<std::size_t>(lc)] = bi[lc];
            bi[lc] /= how.value;
            if (!std::isfinite(bi[lc])) CheckedFinite(bi[lc]);
        }
        const int p = head.position;
        for (int k = 1; k <= slots; ++k) {
            const int q = RowInteger(row[static_cast<std::size_t>(k - 1)], i);
            if (q < p) continue;  // an empty slot, or a node already eliminated
            for (int t = (q == p ? head.direction + 1 : 1); t <= perNode; ++t) {
                const double coupling = row[static_cast<std::size_t>(slots + 3 + perNode * (k - 1) + t - 1)];
                if (coupling == 0.0) continue;
                double* br = at(perNode * (q - 1) + t);
                SubtractMultiple(br, before.data(), coupling, cases);
            }
        }
        for (int g = 1; g <= groupCount && groups != nullptr; ++g) {
            const double coupling = row[static_cast<std::size_t>(slots + 3 + W + g - 1)];
            if (coupling == 0.0) continue;
            for (int lc = 1; lc <= cases; ++lc) (*groups)(lc, g) -= coupling * before[static_cast<std::size_t>(lc - 1)];
        }
    }
}


}  // namespace korvel::analysis
