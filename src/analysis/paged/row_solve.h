// The back substitution and the second reduction of the paged path over rows
// held in place, for the stages' rows read back and the rows the path run in
// memory keeps. A sweep reads each row's head and band terms from a source of
// rows: RowsInPlace reads a row as the sweep reaches it; BandRowTerms reads the
// rows kept in memory once, for all the sweeps that follow (the correction
// solves repeat both sweeps over the same rows).
//
// The unknowns and right-hand sides are held by equation, the load cases of
// equation e at (e − 1)·cases; the sweeps take the load cases a few at a
// time, each value's arithmetic in the same order as one at a time.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

#include "analysis/paged/paged_band.h"
#include "analysis/paged/stiff_rows.h"
#include "analysis/shared/case_matrix.h"
#include "platform/error.h"

namespace korvel::analysis {

// The rows that rowAt(i) gives in place (a pointer to its values), read as a
// sweep reaches them: Head(i) reads row i, Terms its band terms, Row() its
// values.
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

// The heads and band terms of rows kept in memory, read once; rowAt(i) must
// give row i at the same place for as long as this lives.
class BandRowTerms {
public:
    template <class RowAt>
    BandRowTerms(int nodeCount, int slots, int perNode, const RowAt& rowAt)
    {
        const int rows = perNode * nodeCount;
        m_rows.reserve(static_cast<std::size_t>(rows));
        m_heads.reserve(static_cast<std::size_t>(rows));
        m_first.reserve(static_cast<std::size_t>(rows) + 1);
        for (int i = 1; i <= rows; ++i) {
            const double* row = rowAt(i);
            const StiffRowHead head = ReadRowHead(row, slots, perNode, nodeCount, i);
            m_rows.push_back(row);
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
    const double* Row() const { return m_rows[m_at]; }

private:
    std::vector<const double*> m_rows;
    std::vector<StiffRowHead> m_heads;
    std::vector<std::size_t> m_first;  // of each row's terms, and the end
    std::vector<BandTerm> m_terms;
    std::size_t m_at = 0;  // the row last read, less 1
};

namespace row_solve_detail {

// The loops over the W load cases of a chunk are unrolled, so that the
// compiler keeps the chunk's values in registers and takes them two at a
// time; each value's arithmetic stays as one at a time gives it.

// x = rhs less each term's coupling times its equation's unknowns (X, by
// equation, from the chunk's first load case), term after term; x − x is
// added to finite (NaN for a value that is not finite).
template <int W>
inline void SolveChunk(double* x, const double* rhs, const double* X, std::size_t cases, const double* row,
                       std::span<const BandTerm> terms, double* finite)
{
    double a[W];
#pragma GCC unroll 8
    for (int k = 0; k < W; ++k) a[k] = rhs[k];
    for (const BandTerm& term : terms) {
        const double c = row[term.at];
        const double* from = X + static_cast<std::size_t>(term.index) * cases;
#pragma GCC unroll 8
        for (int k = 0; k < W; ++k) a[k] -= c * from[k];
    }
#pragma GCC unroll 8
    for (int k = 0; k < W; ++k) {
        x[k] = a[k];
        finite[k] += a[k] - a[k];
    }
}

// Each term's equation (b, by equation, from the chunk's first load case)
// less its coupling times v.
template <int W>
inline void SpreadChunk(double* b, std::size_t cases, const double* v, const double* row,
                        std::span<const BandTerm> terms)
{
    double a[W];
#pragma GCC unroll 8
    for (int k = 0; k < W; ++k) a[k] = v[k];
    for (const BandTerm& term : terms) {
        const double c = row[term.at];
        double* to = b + static_cast<std::size_t>(term.index) * cases;
#pragma GCC unroll 8
        for (int k = 0; k < W; ++k) to[k] -= c * a[k];
    }
}

// before = b, then b /= value; b − b is added to finite.
template <int W>
inline void DivideChunk(double* __restrict b, double* __restrict before, double value, double* finite)
{
#pragma GCC unroll 8
    for (int k = 0; k < W; ++k) {
        before[k] = b[k];
        b[k] /= value;
        finite[k] += b[k] - b[k];
    }
}

// Calls chunk(lc, finite) over the load cases 0..cases − 1 eight, four, then
// one at a time, finite an array of as many sums (see ChunkWidth) that
// start at 0; true when they are all 0 at the end. Always inlined: the sums
// and what chunk uses then stay in registers from one row to the next.
template <class Chunk>
[[gnu::always_inline]] inline bool ByChunks(int cases, const Chunk& chunk)
{
    double eights[8] = {}, fours[4] = {}, ones[1] = {};
    int lc = 0;
    for (; lc + 8 <= cases; lc += 8) chunk(lc, eights);
    if (lc + 4 <= cases) {
        chunk(lc, fours);
        lc += 4;
    }
    for (; lc < cases; ++lc) chunk(lc, ones);
    double sum = ones[0];
    for (const double f : eights) sum += f;
    for (const double f : fours) sum += f;
    return sum == 0.0;
}

// The number of load cases of a chunk by its array of sums.
template <class Sums>
inline constexpr int ChunkWidth = static_cast<int>(std::extent_v<std::remove_reference_t<Sums>>);

// to[e·cases + lc] = from[lc·n + e] for e < n, lc < cases (from by load case,
// to by equation) or, with byEquation false, the other way round: two load
// cases of two equations at a time.
inline void Transpose(const double* __restrict from, double* __restrict to, std::size_t cases, std::size_t n,
                      bool byEquation)
{
    std::size_t lc = 0;
    if (byEquation) {
        for (; lc + 2 <= cases; lc += 2) {
            const double* d0 = from + lc * n;
            const double* d1 = d0 + n;
            double* x = to + lc;
            std::size_t e = 0;
            for (; e + 2 <= n; e += 2) {
                x[e * cases] = d0[e];
                x[e * cases + 1] = d1[e];
                x[(e + 1) * cases] = d0[e + 1];
                x[(e + 1) * cases + 1] = d1[e + 1];
            }
            for (; e < n; ++e) {
                x[e * cases] = d0[e];
                x[e * cases + 1] = d1[e];
            }
        }
        for (; lc < cases; ++lc) {
            for (std::size_t e = 0; e < n; ++e) to[e * cases + lc] = from[lc * n + e];
        }
    } else {
        for (; lc + 2 <= cases; lc += 2) {
            double* d0 = to + lc * n;
            double* d1 = d0 + n;
            const double* x = from + lc;
            std::size_t e = 0;
            for (; e + 2 <= n; e += 2) {
                d0[e] = x[e * cases];
                d0[e + 1] = x[(e + 1) * cases];
                d1[e] = x[e * cases + 1];
                d1[e + 1] = x[(e + 1) * cases + 1];
            }
            for (; e < n; ++e) {
                d0[e] = x[e * cases];
                d1[e] = x[e * cases + 1];
            }
        }
        for (; lc < cases; ++lc) {
            for (std::size_t e = 0; e < n; ++e) to[lc * n + e] = from[e * cases + lc];
        }
    }
}

}  // namespace row_solve_detail

// The values of m by equation: load case lc of equation e at
// (e − 1)·cases + lc − 1.
inline std::vector<double> ByEquation(const CaseMatrix& m)
{
    std::vector<double> X(m.Size());
    row_solve_detail::Transpose(m.Data(), X.data(), static_cast<std::size_t>(m.Cases()),
                                static_cast<std::size_t>(m.Equations()), true);
    return X;
}

// The values X by equation (as ByEquation gives them) by load case.
inline CaseMatrix ByLoadCase(const std::vector<double>& X, int cases, int equations)
{
    CaseMatrix m(cases, equations);
    row_solve_detail::Transpose(X.data(), m.Data(), static_cast<std::size_t>(cases),
                                static_cast<std::size_t>(equations), false);
    return m;
}

// xe = rhs less the row's band terms times the unknowns X solved so far, for
// each load case; a value that is not finite raises KorvelError.
inline void SolveFromTerms(double* xe, const double* rhs, const std::vector<double>& X, int cases, const double* row,
                           std::span<const BandTerm> terms)
{
    using namespace row_solve_detail;
    const auto n = static_cast<std::size_t>(cases);
    const bool finite = ByChunks(cases, [&](int lc, auto& sums) {
        SolveChunk<ChunkWidth<decltype(sums)>>(xe + lc, rhs + lc, X.data() + lc, n, row, terms, sums);
    });
    if (!finite) {
        for (int lc = 0; lc < cases; ++lc) CheckedFinite(xe[lc]);
    }
}

// SubstituteBack over a source of rows (RowsInPlace, BandRowTerms), the
// right-hand sides of row i at rhsAt(i), called after rows.Head(i).
template <class Rows, class RhsAt>
std::vector<double> SubstituteBandBack(int nodeCount, int cases, Rows& rows, const RhsAt& rhsAt)
{
    const int NEQ = 3 * nodeCount;
    std::vector<double> X(static_cast<std::size_t>(NEQ) * cases, 0.0);
    for (int i = NEQ; i >= 1; --i) {
        const StiffRowHead head = rows.Head(i);
        if (head.code == 1) continue;
        const int e = 3 * head.position - 3 + head.direction;
        double* xe = &X[static_cast<std::size_t>(e - 1) * cases];
        const double* rhs = rhsAt(i);
        if (i == NEQ) {
            for (int lc = 0; lc < cases; ++lc) xe[lc] = rhs[lc];
            continue;
        }
        SolveFromTerms(xe, rhs, X, cases, rows.Row(), rows.Terms(i, head));
    }
    return X;
}

// ReduceAgain over a source of rows (RowsInPlace, BandRowTerms).
template <class Rows>
void ReduceBandAgain(int nodeCount, int slots, int perNode, int groupCount, int cases,
                     const std::vector<RowReduction>& reductions, Rows& rows, std::vector<double>& b,
                     CaseMatrix* groups)
{
    using namespace row_solve_detail;
    const int rowCount = perNode * nodeCount;
    const int W = perNode * slots;
    if (static_cast<int>(reductions.size()) != rowCount) throw KorvelError("消去の記録が行の数と合いません");
    const auto n = static_cast<std::size_t>(cases);
    std::vector<double> before(n);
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
        const StiffRowHead head = rows.Head(i);
        const bool finite = ByChunks(cases, [&](int lc, auto& sums) {
            DivideChunk<ChunkWidth<decltype(sums)>>(bi + lc, before.data() + lc, how.value, sums);
        });
        if (!finite) {
            for (int lc = 0; lc < cases; ++lc) CheckedFinite(bi[lc]);
        }
        const double* row = rows.Row();
        const std::span<const BandTerm> terms = rows.Terms(i, head);
        ByChunks(cases, [&](int lc, auto& sums) {
            SpreadChunk<ChunkWidth<decltype(sums)>>(b.data() + lc, n, before.data() + lc, row, terms);
        });
        for (int g = 1; g <= groupCount && groups != nullptr; ++g) {
            const double coupling = row[static_cast<std::size_t>(slots + 3 + W + g - 1)];
            if (coupling == 0.0) continue;
            for (int lc = 1; lc <= cases; ++lc) (*groups)(lc, g) -= coupling * before[static_cast<std::size_t>(lc - 1)];
        }
    }
}

// SubstituteBack over rows that rowAt(i) gives in place (a pointer to its
// values), the right-hand sides of row i at rhsAt(i), called after rowAt(i).
template <class RowAt, class RhsAt>
std::vector<double> SubstituteRowsBack(int nodeCount, int slots, int cases, const RowAt& rowAt, const RhsAt& rhsAt)
{
    RowsInPlace<RowAt> rows(nodeCount, slots, 3, rowAt);
    return SubstituteBandBack(nodeCount, cases, rows, rhsAt);
}

// ReduceAgain over rows that rowAt(i) gives in place.
template <class RowAt>
void ReduceRowsAgain(int nodeCount, int slots, int perNode, int groupCount, int cases,
                     const std::vector<RowReduction>& reductions, const RowAt& rowAt, std::vector<double>& b,
                     CaseMatrix* groups)
{
    RowsInPlace<RowAt> rows(nodeCount, slots, perNode, rowAt);
    ReduceBandAgain(nodeCount, slots, perNode, groupCount, cases, reductions, rows, b, groups);
}

}  // namespace korvel::analysis
