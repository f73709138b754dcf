// A symmetric matrix held column by column from each column's first coupled
// row down to the diagonal (a profile, or skyline), and Crout's reduction of
// it to L·D·Lᵀ in place, in the precision of its values (the checks and
// corrections that must outlast a double's rounding take long double).
// Header-only, so that the engines that factorise this way share one
// reduction while each keeps its own rule for the pivots, and the hot loop
// stays inlined in each.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace korvel {

// The offset of each column's first held row in a profile of these first
// rows (firstRow[j]: the first row held in column j), and last the number of
// entries it holds. A first row outside 0 .. j raises std::logic_error.
inline std::vector<std::size_t> ProfileColumnStarts(const std::vector<int>& firstRow)
{
    std::vector<std::size_t> start(firstRow.size() + 1);
    std::size_t offset = 0;
    for (std::size_t j = 0; j < firstRow.size(); ++j) {
        if (firstRow[j] < 0 || firstRow[j] > static_cast<int>(j)) {
            throw std::logic_error("skyline: first row out of range");
        }
        start[j] = offset;
        offset += j - static_cast<std::size_t>(firstRow[j]) + 1;
    }
    start[firstRow.size()] = offset;
    return start;
}

// The sum of a[r]·b[r] for r < n, added in that order (four to a step).
template <typename Real>
Real ProfileDot(const Real* a, const Real* b, int n)
{
    Real sum = 0.0;
    int r = 0;
    for (; r + 4 <= n; r += 4) {
        sum += a[r] * b[r];
        sum += a[r + 1] * b[r + 1];
        sum += a[r + 2] * b[r + 2];
        sum += a[r + 3] * b[r + 3];
    }
    for (; r < n; ++r) sum += a[r] * b[r];
    return sum;
}

template <typename Real>
class ProfileMatrix {
public:
    ProfileMatrix() = default;
    // firstRow[j]: the first row held in column j; a first row out of
    // range raises std::logic_error. Every entry starts at 0.
    explicit ProfileMatrix(std::vector<int> firstRow)
        : m_first(std::move(firstRow)), m_start(ProfileColumnStarts(m_first)), m_values(m_start.back(), Real(0))
    {
    }

    int Size() const { return static_cast<int>(m_first.size()); }
    int First(int j) const { return m_first[static_cast<std::size_t>(j)]; }
    // Column j from its first row: row i at [i − First(j)].
    Real* Column(int j) { return m_values.data() + m_start[static_cast<std::size_t>(j)]; }
    const Real* Column(int j) const { return m_values.data() + m_start[static_cast<std::size_t>(j)]; }
    // Column j indexed by row: rows First(j) ≤ i ≤ j.
    Real* Rows(int j) { return Column(j) - First(j); }
    const Real* Rows(int j) const { return Column(j) - First(j); }
    // Row i ≤ j of column j, i ≥ First(j).
    Real& At(int i, int j) { return Rows(j)[i]; }
    Real At(int i, int j) const { return Rows(j)[i]; }
    // The diagonal of column j (after ReduceColumn, the pivot stored there).
    Real& Diagonal(int j) { return m_values[m_start[static_cast<std::size_t>(j) + 1] - 1]; }
    Real Diagonal(int j) const { return m_values[m_start[static_cast<std::size_t>(j) + 1] - 1]; }

    // Crout's step for column j, the columns before it reduced and their
    // pivots on their diagonals: the column above the diagonal becomes
    // g_ij = a_ij − Σ_k l_ki·g_kj (k from the later of the two columns'
    // first rows), then the unit upper factor l_ij = g_ij / d_i wherever
    // g_ij ≠ 0, each told to `divided(i, l_ij)` (which may raise). Returns
    // the pivot d_j = a_jj − Σ_i l_ij·g_ij, which the caller judges and
    // stores on the diagonal.
    template <typename Divided>
    Real ReduceColumn(int j, Divided&& divided)
    {
        const int fj = First(j);
        Real* const colJ = Rows(j);
        for (int i = fj + 1; i < j; ++i) {
            const int from = std::max(First(i), fj);
            colJ[i] -= ProfileDot(Rows(i) + from, colJ + from, i - from);
        }
        Real pivot = colJ[j];
        for (int i = fj; i < j; ++i) {
            const Real g = colJ[i];
            if (g == 0) continue;
            const Real l = g / Rows(i)[i];
            colJ[i] = l;
            pivot -= g * l;
            divided(i, l);
        }
        return pivot;
    }

private:
    std::vector<int> m_first;
    std::vector<std::size_t> m_start;  // by column: where it starts; one past the end last
    std::vector<Real> m_values;
};

}  // namespace korvel
