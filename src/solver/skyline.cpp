// Skyline LDLᵀ.
#include "solver/skyline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace korvel::solver {

SkylineMatrix::SkylineMatrix(const std::vector<int>& firstRow) : m_firstRow(firstRow)
{
    m_start.resize(m_firstRow.size() + 1);
    std::size_t offset = 0;
    for (std::size_t j = 0; j < m_firstRow.size(); ++j) {
        if (m_firstRow[j] < 0 || m_firstRow[j] > static_cast<int>(j)) {
            throw std::logic_error("skyline: first row out of range");
        }
        m_start[j] = offset;
        offset += j - static_cast<std::size_t>(m_firstRow[j]) + 1;
    }
    m_start[m_firstRow.size()] = offset;
    m_values.assign(offset, 0.0);
}

void SkylineMatrix::Add(int i, int j, double value)
{
    if (i > j) std::swap(i, j);
    if (i < m_firstRow[j]) throw std::logic_error("skyline: entry outside the profile");
    m_values[Slot(i, j)] += value;
}

double SkylineMatrix::Get(int i, int j) const
{
    if (i > j) std::swap(i, j);
    if (i < m_firstRow[j]) return 0.0;
    return m_values[Slot(i, j)];
}

void SkylineMatrix::Factorise()
{
    const int n = Size();
    m_zeroPivot.assign(static_cast<std::size_t>(n), 0);
    std::vector<double> diagonal(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) diagonal[j] = std::fabs(m_values[Slot(j, j)]);
    m_worstRatio = 0.0;
    m_worstUnknown = -1;

    for (int j = 0; j < n; ++j) {
        const int hj = m_firstRow[j];
        double* const colJ = m_values.data() + m_start[j];  // colJ[k - hj]: entry (k, j)
        // g_ij = a_ij − Σ l_ki g_kj, in place, the sum taken in increasing k.
        // Rows i and i + 1 are summed side by side (two chains of additions
        // in flight instead of one); each sum still adds its terms in the
        // same order, the term k = i of row i + 1 last, once g_ij is known.
        int i = hj;
        for (; i + 1 < j; i += 2) {
            const double* const colA = m_values.data() + m_start[i];
            const double* const colB = m_values.data() + m_start[i + 1];
            const int fromA = std::max(m_firstRow[i], hj);
            const int fromB = std::max(m_firstRow[i + 1], hj);
            const int both = std::min(std::max(fromA, fromB), i);
            double sumA = 0.0, sumB = 0.0;
            for (int k = fromA; k < both; ++k) sumA += colA[k - m_firstRow[i]] * colJ[k - hj];
            for (int k = fromB; k < both; ++k) sumB += colB[k - m_firstRow[i + 1]] * colJ[k - hj];
            for (int k = std::max(fromA, fromB); k < i; ++k) {
                sumA += colA[k - m_firstRow[i]] * colJ[k - hj];
                sumB += colB[k - m_firstRow[i + 1]] * colJ[k - hj];
            }
            colJ[i - hj] -= sumA;
            if (fromB <= i) sumB += colB[i - m_firstRow[i + 1]] * colJ[i - hj];
            colJ[i + 1 - hj] -= sumB;
        }
        if (i < j) {
            const double* const colA = m_values.data() + m_start[i];
            double sum = 0.0;
            for (int k = std::max(m_firstRow[i], hj); k < i; ++k) sum += colA[k - m_firstRow[i]] * colJ[k - hj];
            colJ[i - hj] -= sum;
        }
        // l_ij = g_ij / d_i and d_j = a_jj − Σ l_ij g_ij. The pivot d_i is
        // the last entry of column i.
        double dj = colJ[j - hj];
        double eliminated = diagonal[j];
        bool coupled = false;
        for (int i = hj; i < j; ++i) {
            const double g = colJ[i - hj];
            if (m_zeroPivot[i]) {
                // An unknown left out couples to nothing.
                if (g != 0.0) throw LostPivotError(i);
                continue;
            }
            const double l = g / m_values[m_start[i + 1] - 1];
            dj -= l * g;
            colJ[i - hj] = l;
            eliminated += l * l * diagonal[i];
            coupled |= g != 0.0;
        }
        colJ[j - hj] = dj;
        if (!std::isfinite(dj)) throw LostPivotError(j);
        if (dj == 0.0) {
            if (coupled) throw LostPivotError(j);
            m_zeroPivot[j] = 1;
        } else if (eliminated > m_worstRatio * std::fabs(dj)) {
            m_worstRatio = eliminated / std::fabs(dj);
            m_worstUnknown = j;
        }
    }
    m_factorised = true;
}

std::vector<double> SkylineMatrix::Solve(const std::vector<double>& rhs, bool correction) const
{
    if (!m_factorised) throw std::logic_error("skyline: solve before factorise");
    const int n = Size();

    std::vector<double> x(rhs);
    for (int j = 0; j < n; ++j) {
        double sum = 0.0;
        for (int i = m_firstRow[j]; i < j; ++i) sum += m_values[Slot(i, j)] * x[i];
        x[j] -= sum;
    }
    for (int j = 0; j < n; ++j) {
        if (m_zeroPivot[j]) {
            if (x[j] != 0.0 && !correction) throw UnstableError(j);
            x[j] = 0.0;
        } else {
            x[j] /= m_values[Slot(j, j)];
        }
    }
    for (int j = n - 1; j >= 0; --j) {
        const double xj = x[j];
        if (xj == 0.0) continue;
        for (int i = m_firstRow[j]; i < j; ++i) x[i] -= m_values[Slot(i, j)] * xj;
    }
    return x;
}

}  // namespace korvel::solver
