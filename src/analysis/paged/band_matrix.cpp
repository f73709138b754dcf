// The shared steps of the paged band reductions.
#include "analysis/paged/band_matrix.h"

#include <algorithm>
#include <cmath>

#include "analysis/shared/dense_elimination.h"

namespace korvel::analysis {

BandMatrix::BandMatrix(int width, int cases)
    : m_width(width),
      m_cases(cases),
      m_a(static_cast<std::size_t>(width) * static_cast<std::size_t>(width), 0.0),
      m_b(static_cast<std::size_t>(width) * static_cast<std::size_t>(cases), 0.0),
      m_codes(static_cast<std::size_t>(width), 0),
      m_diagonal(static_cast<std::size_t>(width), 0.0),
      m_carried(static_cast<std::size_t>(width), 0.0),
      m_loadScale(static_cast<std::size_t>(cases), 0.0)
{
}

void BandMatrix::AddLoads(int c, const double* loads)
{
    double* rhs = Rhs(c);
    for (int lc = 0; lc < m_cases; ++lc) rhs[lc] += loads[lc];
    NoteLoads(loads);
}

void BandMatrix::NoteLoads(const double* loads)
{
    for (int lc = 0; lc < m_cases; ++lc) {
        double& scale = m_loadScale[static_cast<std::size_t>(lc)];
        scale = std::max(scale, std::fabs(loads[lc]));
    }
}

double BandMatrix::Rounding(int c) const
{
    return InitialRounding(Diagonal(c)) + m_carried[static_cast<std::size_t>(c - 1)];
}

bool BandMatrix::ZeroPivot(int c, double limit) const
{
    const double v = A(c, c);
    return std::fabs(v) < limit || RoundingPivot(v, Rounding(c));
}

bool BandMatrix::Loaded(int c, const std::vector<int>& active, double limit) const
{
    const double* rhsC = Rhs(c);
    for (int lc = 0; lc < m_cases; ++lc) {
        if (std::fabs(rhsC[lc]) > limit + RelativeRounding * m_loadScale[static_cast<std::size_t>(lc)]) return true;
    }
    const double* colC = Column(c);
    const double diagonalC = std::fabs(Diagonal(c));
    for (const int l : active) {
        if (l == c || Code(l) == 1) continue;
        // An element's coupling never exceeds the larger diagonal of the two equations it links.
        const double bound = limit + RelativeRounding * std::max(diagonalC, std::fabs(Diagonal(l)));
        if (std::fabs(colC[l - 1]) > bound || std::fabs(m_a[Index(c, l)]) > bound) return true;
    }
    return false;
}

void BandMatrix::DropCouplings(int c, const std::vector<int>& active, bool fixedToo)
{
    double* colC = Column(c);
    for (const int l : active) {
        if (l == c || (!fixedToo && Code(l) == 1)) continue;
        colC[l - 1] = 0.0;
        m_a[Index(c, l)] = 0.0;
    }
    std::fill_n(Rhs(c), m_cases, 0.0);
}

bool BandMatrix::DivideColumn(int c, const std::vector<int>& active, double v)
{
    double* colC = Column(c);
    bool finite = true;
    for (const int l : active) {
        const double q = colC[l - 1] / v;
        finite = finite && std::isfinite(q);
        colC[l - 1] = q;
    }
    return finite;
}

bool BandMatrix::DivideRhs(int c, double v)
{
    double* rhsC = Rhs(c);
    bool finite = true;
    for (int lc = 0; lc < m_cases; ++lc) {
        const double q = rhsC[lc] / v;
        finite = finite && std::isfinite(q);
        rhsC[lc] = q;
    }
    return finite;
}

void BandMatrix::Clear(int c)
{
    std::fill_n(Column(c), m_width, 0.0);
    for (int col = 1; col <= m_width; ++col) m_a[Index(c, col)] = 0.0;
    std::fill_n(Rhs(c), m_cases, 0.0);
    m_diagonal[static_cast<std::size_t>(c - 1)] = 0.0;
    m_carried[static_cast<std::size_t>(c - 1)] = 0.0;
}

}  // namespace korvel::analysis
