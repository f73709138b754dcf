// Reading the reduced rows of STIFF back.
#include "analysis/paged/stiff_rows.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

#include "analysis/shared/solver_tables.h"
#include "platform/error.h"
#include "platform/wide_registers.h"

namespace korvel::analysis {

std::vector<SakuinEntry> ReadSakuinRows(int rows)
{
    std::vector<SakuinEntry> index = ReadSakuin();
    if (static_cast<int>(index.size()) != rows) {
        throw KorvelError("ファイル SAKUIN の行数(" + NumberText(static_cast<long long>(index.size())) +
                          ")が方程式の数(" + NumberText(rows) + ")と合いません");
    }
    return index;
}

void ReadStiffRow(StiffReader& stiff, const std::vector<SakuinEntry>& index, int rowNumber, int valueCount,
                  std::vector<double>& row)
{
    const SakuinEntry& entry = index[static_cast<std::size_t>(rowNumber - 1)];
    if (entry.valueCount != valueCount) {
        throw KorvelError("ファイル SAKUIN の " + NumberText(rowNumber) + " 番目の値の数が正しくありません");
    }
    stiff.ReadRow(entry, row);
}

void RowIntegerFault(int rowNumber)
{
    throw KorvelError("ファイル STIFF の " + NumberText(rowNumber) + " 番目の行が正しくありません");
}

StiffRowHead ReadRowHead(const double* row, int slots, int perNode, int nodeCount, int rowNumber)
{
    StiffRowHead head;
    head.position = RowInteger(row[static_cast<std::size_t>(slots)], rowNumber);
    head.direction = RowInteger(row[static_cast<std::size_t>(slots + 1)], rowNumber);
    head.code = RowInteger(row[static_cast<std::size_t>(slots + 2)], rowNumber);
    if (head.position < 1 || head.position > nodeCount || head.direction < 1 || head.direction > perNode) {
        RowIntegerFault(rowNumber);
    }
    return head;
}

namespace {

// The loops over the W load cases of a chunk are unrolled so that the
// chunk's values stay in registers, which the compiler fills two (four) at a
// time.

// x = rhs less each term's coupling times its equation's values (X from the
// chunk's first load case), term after term; x − x is added to finite (NaN
// for a value that is not finite).
template <int W>
[[gnu::always_inline]] inline void SolveChunk(double* x, const double* rhs, const double* X, std::size_t cases,
                                              std::span<const BandTerm> terms, double* finite)
{
    double a[W];
#pragma GCC unroll 8
    for (int k = 0; k < W; ++k) a[k] = rhs[k];
    for (const BandTerm& term : terms) {
        const double c = term.coupling;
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

// Each term's equation (b from the chunk's first load case) less its coupling
// times v.
template <int W>
[[gnu::always_inline]] inline void SpreadChunk(double* b, std::size_t cases, const double* v,
                                               std::span<const BandTerm> terms)
{
    double a[W];
#pragma GCC unroll 8
    for (int k = 0; k < W; ++k) a[k] = v[k];
    for (const BandTerm& term : terms) {
        const double c = term.coupling;
        double* to = b + static_cast<std::size_t>(term.index) * cases;
        // All read before any is written: the compiler then takes them together.
        double t[W];
#pragma GCC unroll 8
        for (int k = 0; k < W; ++k) t[k] = to[k] - c * a[k];
#pragma GCC unroll 8
        for (int k = 0; k < W; ++k) to[k] = t[k];
    }
}

// b /= value; b − b is added to finite.
template <int W>
[[gnu::always_inline]] inline void DivideChunk(double* b, double value, double* finite)
{
    double q[W];
#pragma GCC unroll 8
    for (int k = 0; k < W; ++k) q[k] = b[k] / value;
#pragma GCC unroll 8
    for (int k = 0; k < W; ++k) {
        b[k] = q[k];
        finite[k] += q[k] - q[k];
    }
}

// Calls chunk(lc, finite) over the load cases 0..cases − 1 eight, four, then
// one at a time, finite an array of as many sums (ChunkWidth) that start at
// 0; true when they are all 0 at the end (a NaN in any makes their sum NaN,
// in whatever order they are added).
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
constexpr int ChunkWidth = static_cast<int>(std::extent_v<std::remove_reference_t<Sums>>);

[[gnu::always_inline]] inline bool SubtractTermsBody(double* xe, const double* rhs, const double* X, int cases,
                                                     std::span<const BandTerm> terms)
{
    const auto n = static_cast<std::size_t>(cases);
    return ByChunks(cases, [&](int lc, auto& sums) {
        SolveChunk<ChunkWidth<decltype(sums)>>(xe + lc, rhs + lc, X + lc, n, terms, sums);
    });
}

[[gnu::always_inline]] inline bool DivideBody(double* b, double value, int cases)
{
    return ByChunks(cases, [&](int lc, auto& sums) { DivideChunk<ChunkWidth<decltype(sums)>>(b + lc, value, sums); });
}

[[gnu::always_inline]] inline void SpreadTermsBody(double* b, const double* v, int cases,
                                                   std::span<const BandTerm> terms)
{
    const auto n = static_cast<std::size_t>(cases);
    ByChunks(cases, [&](int lc, auto& sums) { SpreadChunk<ChunkWidth<decltype(sums)>>(b + lc, n, v + lc, terms); });
}

#if defined(__GNUC__) && defined(__x86_64__)
// The same, built for processors with 256-bit registers (AVX: no fused
// multiply-add, so each product is rounded before it is subtracted, as
// elsewhere), used where the processor has them.
[[gnu::target("avx")]] bool SubtractTermsWide(double* xe, const double* rhs, const double* X, int cases,
                                               std::span<const BandTerm> terms)
{
    return SubtractTermsBody(xe, rhs, X, cases, terms);
}

[[gnu::target("avx")]] bool DivideWide(double* b, double value, int cases) { return DivideBody(b, value, cases); }

[[gnu::target("avx")]] void SpreadTermsWide(double* b, const double* v, int cases, std::span<const BandTerm> terms)
{
    SpreadTermsBody(b, v, cases, terms);
}
#endif

bool g_wide = ProcessorHasAvx();

bool Wide() { return g_wide; }

}  // namespace

void UseWideRegisters(bool use) { g_wide = use && ProcessorHasAvx(); }

// One load case (the check of the load case whose correction was largest)
// takes the plain loops.

bool SubtractTerms(double* xe, const double* rhs, const double* X, int cases, std::span<const BandTerm> terms)
{
    if (cases == 1) {
        double a = *rhs;
        for (const BandTerm& term : terms) a -= term.coupling * X[term.index];
        *xe = a;
        return std::isfinite(a);
    }
#if defined(__GNUC__) && defined(__x86_64__)
    if (Wide()) return SubtractTermsWide(xe, rhs, X, cases, terms);
#endif
    return SubtractTermsBody(xe, rhs, X, cases, terms);
}

bool Divide(double* b, double value, int cases)
{
    if (cases == 1) {
        *b /= value;
        return std::isfinite(*b);
    }
#if defined(__GNUC__) && defined(__x86_64__)
    if (Wide()) return DivideWide(b, value, cases);
#endif
    return DivideBody(b, value, cases);
}

void SpreadTerms(double* b, const double* v, int cases, std::span<const BandTerm> terms)
{
    if (cases == 1) {
        for (const BandTerm& term : terms) b[term.index] -= term.coupling * *v;
        return;
    }
#if defined(__GNUC__) && defined(__x86_64__)
    if (Wide()) {
        SpreadTermsWide(b, v, cases, terms);
        return;
    }
#endif
    SpreadTermsBody(b, v, cases, terms);
}

}  // namespace korvel::analysis
