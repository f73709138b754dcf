// The back substitution and the second reduction of the paged path over rows
// held in place, for the stages' rows read back and the rows the path run in
// memory keeps (the arithmetic of a row over its load cases: stiff_rows.h).
// A sweep reads each row's head and band terms from a source of
// rows: RowsInPlace reads a row as the sweep reaches it; BandRowTerms reads the
// rows kept in memory once, for all the sweeps that follow (the correction
// solves repeat both sweeps over the same rows).
//
// The unknowns and right-hand sides are held by equation, the load cases of
// equation e at (e − 1)·cases.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

#include "analysis/paged/paged_band.h"
#include "analysis/paged/stiff_rows.h"
#include "analysis/shared/case_matrix.h"
#include "platform/error.h"

namespace korvel::analysis {

// The rows that rowAt(i) gives in place (a pointer to its values), read as a
// sweep reaches them: Head(i) reads row i, Terms its band terms, Row() its
// values (for the group couplings).
template <class RowAt>
class RowsInPlace {
public:
    RowsInPlace(int nodeCount, int slots, int perNode, const RowAt& rowAt)
        : m_nodeCount(nodeCount), m_slots(slots), m_perNode(perNode), m_rowAt(rowAt)
    {
    }
    StiffRowHead Head(int i)
    {
        m_row = m_rowAt(i);
        return ReadRowHead(m_row, m_slots, m_perNode, m_nodeCount, i);
    }
    std::span<const BandTerm> Terms(int i, const StiffRowHead& head)
    {
        m_terms.clear();
        ForEachBandTerm(m_row, m_slots, m_perNode, head, m_nodeCount, i,
                        [&](const BandTerm& term) { m_terms.push_back(term); });
        return m_terms;
    }
    const double* Row() const { return m_row; }

private:
    int m_nodeCount;
    int m_slots;
    int m_perNode;
    const RowAt& m_rowAt;
    const double* m_row = nullptr;
    std::vector<BandTerm> m_terms;
};

// The heads and band terms (couplings copied) of rows without group
// couplings, read once: the rows themselves are not needed after.
class BandRowTerms {
public:
    template <class RowAt>
    BandRowTerms(int nodeCount, int slots, int perNode, const RowAt& rowAt)
    {
        const int rows = perNode * nodeCount;
        m_heads.reserve(static_cast<std::size_t>(rows));
        m_first.reserve(static_cast<std::size_t>(rows) + 1);
        // At most perNode terms a slot: room only, which holds no memory
        // until the terms fill it, and no copies as they grow.
        m_terms.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(perNode * slots));
        for (int i = 1; i <= rows; ++i) {
            const double* row = rowAt(i);
            const StiffRowHead head = ReadRowHead(row, slots, perNode, nodeCount, i);
            m_heads.push_back(head);
            m_first.push_back(m_terms.size());
            ForEachBandTerm(row, slots, perNode, head, nodeCount, i,
                            [&](const BandTerm& term) { m_terms.push_back(term); });
        }
        m_first.push_back(m_terms.size());
    }
    StiffRowHead Head(int i)
    {
        m_at = static_cast<std::size_t>(i - 1);
        return m_heads[m_at];
    }
    std::span<const BandTerm> Terms(int, const StiffRowHead&) const
    {
        return {m_terms.data() + m_first[m_at], m_first[m_at + 1] - m_first[m_at]};
    }

private:
    std::vector<StiffRowHead> m_heads;
    std::vector<std::size_t> m_first;  // of each row's terms, and the end
    std::vector<BandTerm> m_terms;
    std::size_t m_at = 0;  // the row last read, less 1
};

namespace row_solve_detail {

// to[e·cases + lc] = from[lc·n + e] for e < n, lc < cases (from by load case,
// to by equation) or, with byEquation false, the other way round: a block of
// equations at a time (whose values by equation stay in the nearest cache
// while every load case's run of them is read or written), two load cases of
// two equations at a time within it.
inline void Transpose(const double* __restrict from, double* __restrict to, std::size_t cases, std::size_t n,
                      bool byEquation)
{
    constexpr std::size_t kBlock = 64;
    for (std::size_t e0 = 0; e0 < n; e0 += kBlock) {
        const std::size_t e1 = std::min(n, e0 + kBlock);
        std::size_t lc = 0;
        if (byEquation) {
            for (; lc + 2 <= cases; lc += 2) {
                const double* d0 = from + lc * n;
                const double* d1 = d0 + n;
                double* x = to + lc;
                std::size_t e = e0;
                for (; e + 2 <= e1; e += 2) {
                    x[e * cases] = d0[e];
                    x[e * cases + 1] = d1[e];
                    x[(e + 1) * cases] = d0[e + 1];
                    x[(e + 1) * cases + 1] = d1[e + 1];
                }
                for (; e < e1; ++e) {
                    x[e * cases] = d0[e];
                    x[e * cases + 1] = d1[e];
                }
            }
            for (; lc < cases; ++lc) {
                for (std::size_t e = e0; e < e1; ++e) to[e * cases + lc] = from[lc * n + e];
            }
        } else {
            for (; lc + 2 <= cases; lc += 2) {
                double* d0 = to + lc * n;
                double* d1 = d0 + n;
                const double* x = from + lc;
                std::size_t e = e0;
                for (; e + 2 <= e1; e += 2) {
                    d0[e] = x[e * cases];
                    d0[e + 1] = x[(e + 1) * cases];
                    d1[e] = x[e * cases + 1];
                    d1[e + 1] = x[(e + 1) * cases + 1];
                }
                for (; e < e1; ++e) {
                    d0[e] = x[e * cases];
                    d1[e] = x[e * cases + 1];
                }
            }
            for (; lc < cases; ++lc) {
                for (std::size_t e = e0; e < e1; ++e) to[lc * n + e] = from[e * cases + lc];
            }
        }
    }
}

}  // namespace row_solve_detail

// The values of m by equation: load case lc of equation e at
// (e − 1)·cases + lc − 1.
inline DoubleValues ByEquation(const CaseMatrix& m)
{
    DoubleValues X(m.Size());  // unset: the transpose writes every value
    row_solve_detail::Transpose(m.Data(), X.data(), static_cast<std::size_t>(m.Cases()),
                                static_cast<std::size_t>(m.Equations()), true);
    return X;
}

// The values X by equation (as ByEquation gives them) by load case.
inline CaseMatrix ByLoadCase(const DoubleValues& X, int cases, int equations)
{
    CaseMatrix m(cases, equations, CaseMatrix::Unset{});  // the transpose writes every value
    row_solve_detail::Transpose(X.data(), m.Data(), static_cast<std::size_t>(cases),
                                static_cast<std::size_t>(equations), false);
    return m;
}

// xe = rhs less the row's band terms times the unknowns X solved so far, for
// each load case; a value that is not finite raises KorvelError.
inline void SolveFromTerms(double* xe, const double* rhs, const DoubleValues& X, int cases,
                           std::span<const BandTerm> terms)
{
    if (!SubtractTerms(xe, rhs, X.data(), cases, terms)) {
        for (int lc = 0; lc < cases; ++lc) CheckedFinite(xe[lc]);
    }
}

// SubstituteBack over a source of rows (RowsInPlace, BandRowTerms), the
// right-hand sides of row i at rhsAt(i), called after rows.Head(i).
template <class Rows, class RhsAt>
DoubleValues SubstituteBandBack(int nodeCount, int cases, Rows& rows, const RhsAt& rhsAt)
{
    const int NEQ = 3 * nodeCount;
    // Unset: row i solves equation i (its head says so), fixed ones 0.
    DoubleValues X(static_cast<std::size_t>(NEQ) * cases);
    for (int i = NEQ; i >= 1; --i) {
        const StiffRowHead head = rows.Head(i);
        const int e = 3 * head.position - 3 + head.direction;
        if (e != i) RowIntegerFault(i);
        double* xe = &X[static_cast<std::size_t>(e - 1) * cases];
        if (head.code == 1) {
            std::fill(xe, xe + cases, 0.0);
            continue;
        }
        const double* rhs = rhsAt(i);
        if (i == NEQ) {
            for (int lc = 0; lc < cases; ++lc) xe[lc] = rhs[lc];
            continue;
        }
        SolveFromTerms(xe, rhs, X, cases, rows.Terms(i, head));
    }
    return X;
}

// ReduceAgain over a source of rows (RowsInPlace; BandRowTerms, whose rows
// have no group couplings).
template <class Rows>
void ReduceBandAgain(int nodeCount, int slots, int perNode, int groupCount, int cases,
                     const std::vector<RowReduction>& reductions, Rows& rows, DoubleValues& b,
                     CaseMatrix* groups)
{
    const int rowCount = perNode * nodeCount;
    const int W = perNode * slots;
    if (static_cast<int>(reductions.size()) != rowCount) throw KorvelError("消去の記録が行の数と合いません");
    if constexpr (!requires { rows.Row(); }) {
        if (groupCount > 0 && groups != nullptr) throw std::invalid_argument("ReduceBandAgain: rows without groups");
    }
    const auto at = [&](int e) { return &b[static_cast<std::size_t>(e - 1) * cases]; };
    for (int i = 1; i <= rowCount; ++i) {
        const RowReduction& how = reductions[static_cast<std::size_t>(i - 1)];
        double* bi = at(i);
        if (how.outcome == PivotOutcome::FloatingRotation) {
            // Passed over: 0; the second of a pair: its factor times the first.
            for (int lc = 0; lc < cases; ++lc) bi[lc] = how.value == 0.0 ? 0.0 : how.value * at(i - 1)[lc];
            continue;
        }
        if (how.outcome != PivotOutcome::Reduced) continue;
        // The row's right-hand sides as they stand go to the equations after
        // it (and to the groups), then are divided by its pivot: row i is
        // equation i, which its terms do not reach.
        const StiffRowHead head = rows.Head(i);
        if (perNode * (head.position - 1) + head.direction != i) RowIntegerFault(i);
        SpreadTerms(b.data(), bi, cases, rows.Terms(i, head));
        if constexpr (requires { rows.Row(); }) {
            const double* row = rows.Row();
            for (int g = 1; g <= groupCount && groups != nullptr; ++g) {
                const double coupling = row[static_cast<std::size_t>(slots + 3 + W + g - 1)];
                if (coupling == 0.0) continue;
                for (int lc = 1; lc <= cases; ++lc) (*groups)(lc, g) -= coupling * bi[lc - 1];
            }
        }
        if (!Divide(bi, how.value, cases)) {
            for (int lc = 0; lc < cases; ++lc) CheckedFinite(bi[lc]);
        }
    }
}

// SubstituteBack over rows that rowAt(i) gives in place (a pointer to its
// values), the right-hand sides of row i at rhsAt(i), called after rowAt(i).
template <class RowAt, class RhsAt>
DoubleValues SubstituteRowsBack(int nodeCount, int slots, int cases, const RowAt& rowAt, const RhsAt& rhsAt)
{
    RowsInPlace<RowAt> rows(nodeCount, slots, 3, rowAt);
    return SubstituteBandBack(nodeCount, cases, rows, rhsAt);
}

// ReduceAgain over rows that rowAt(i) gives in place.
template <class RowAt>
void ReduceRowsAgain(int nodeCount, int slots, int perNode, int groupCount, int cases,
                     const std::vector<RowReduction>& reductions, const RowAt& rowAt, DoubleValues& b,
                     CaseMatrix* groups)
{
    RowsInPlace<RowAt> rows(nodeCount, slots, perNode, rowAt);
    ReduceBandAgain(nodeCount, slots, perNode, groupCount, cases, reductions, rows, b, groups);
}

}  // namespace korvel::analysis
