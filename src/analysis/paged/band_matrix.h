// The band equations of the paged forward eliminations: the W × W band held
// column by column, the right-hand sides of every load case and the restraint
// code of each equation (1..W), with the steps of the reduction that the node
// band and the grouped band share. Beside the reduced values it keeps what the
// pivot rules judge rounding against: each equation's assembled diagonal and
// the largest load term of each load case.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "analysis/shared/dense_elimination.h"

namespace korvel::analysis {

class BandMatrix {
public:
    BandMatrix(int width, int cases);

    int Width() const { return m_width; }
    double A(int row, int col) const { return m_a[Index(row, col)]; }
    double& A(int row, int col) { return m_a[Index(row, col)]; }
    // Column c whole: A(l, c) at l − 1.
    double* Column(int c) { return &m_a[Index(1, c)]; }
    const double* Column(int c) const { return &m_a[Index(1, c)]; }
    // The right-hand sides of equation c, one per load case.
    double* Rhs(int c) { return &m_b[static_cast<std::size_t>(c - 1) * m_cases]; }
    const double* Rhs(int c) const { return &m_b[static_cast<std::size_t>(c - 1) * m_cases]; }
    double B(int c, int loadCase) const { return Rhs(c)[loadCase - 1]; }
    int Code(int c) const { return m_codes[static_cast<std::size_t>(c - 1)]; }
    void SetCode(int c, int code) { m_codes[static_cast<std::size_t>(c - 1)] = code; }

    // Assembly: adds an element or spring term to A(row, col), and to the
    // assembled diagonal when row = col.
    void Add(int row, int col, double v)
    {
        m_a[Index(row, col)] += v;
        if (row == col) m_diagonal[static_cast<std::size_t>(row - 1)] += v;
    }
    // Assembly: adds one load term per load case to the right-hand sides of c.
    void AddLoads(int c, const double* loads);
    // Notes load terms that go elsewhere (the group equations) in the load
    // cases' scales: `loads` one per load case.
    void NoteLoads(const double* loads);
    // The sum of the terms added to A(c, c) since c was last cleared; the
    // elimination does not change it.
    double Diagonal(int c) const { return m_diagonal[static_cast<std::size_t>(c - 1)]; }

    // The rounding bound ρ of c (see RoundingPivot): InitialRounding of its
    // assembled diagonal plus what the eliminations into c have carried over.
    double Rounding(int c) const;
    // Carries ρ of an eliminated equation into c with the multiplier m.
    void CarryRounding(int c, double m, double rounding) { m_carried[static_cast<std::size_t>(c - 1)] += m * m * rounding; }
    // True when the pivot of c counts as zero: below `limit` in magnitude, or
    // a RoundingPivot against c's rounding bound.
    bool ZeroPivot(int c, double limit) const;
    // True when the equation c is loaded beyond rounding: a right-hand side
    // above `limit` + RelativeRounding × its load case's scale, or a coupling in
    // either direction between c and another of the `active` equations that is
    // not fixed (code 1) above `limit` + RelativeRounding × the larger
    // assembled diagonal of the two.
    bool Loaded(int c, const std::vector<int>& active, double limit) const;
    // Sets the couplings between c and the other `active` equations to 0, those
    // to fixed equations too when `fixedToo`, and the right-hand sides of c.
    void DropCouplings(int c, const std::vector<int>& active, bool fixedToo);
    // Divides column c over the `active` rows by the pivot v; false (the
    // values left as they came) when a value is not finite.
    bool DivideColumn(int c, const std::vector<int>& active, double v);
    // Divides the right-hand sides of c by the pivot v, checked alike.
    bool DivideRhs(int c, double v);
    // Eliminates c from every other `active` equation r that is not fixed, has
    // a diagonal and couples to c (m = A(c, r) ≠ 0): column r minus m × column
    // c over the active rows, then also(r, m), then the right-hand sides of r
    // minus m × those of c. Column c must have been divided by its pivot.
    template <typename Also>
    void Eliminate(int c, const std::vector<int>& active, Also also)
    {
        const double* colC = Column(c);
        const double* rhsC = Rhs(c);
        const double roundingC = Rounding(c);
        for (const int r : active) {
            if (r == c || Code(r) == 1) continue;
            double* colR = Column(r);
            if (colR[r - 1] == 0.0) continue;
            const double m = colR[c - 1];  // A(c, r)
            if (m == 0.0) continue;
            CarryRounding(r, colC[r - 1], roundingC);
            for (const int l : active) colR[l - 1] -= m * colC[l - 1];
            also(r, m);
            double* rhsR = Rhs(r);
            for (int lc = 0; lc < m_cases; ++lc) rhsR[lc] -= m * rhsC[lc];
        }
    }
    // Sets column c, row c, the right-hand sides of c, its assembled diagonal
    // and its rounding bound to 0.
    void Clear(int c);

private:
    std::size_t Index(int row, int col) const
    {
        return static_cast<std::size_t>(col - 1) * m_width + static_cast<std::size_t>(row - 1);
    }

    int m_width;
    int m_cases;
    std::vector<double> m_a;    // W × W, column by column: A(l, c) at (c − 1)·W + (l − 1)
    std::vector<double> m_b;    // W × cases, equation by equation
    std::vector<int> m_codes;   // W
    std::vector<double> m_diagonal;   // W: assembled diagonals
    std::vector<double> m_carried;    // W: rounding carried in by the eliminations
    std::vector<double> m_loadScale;  // cases: the largest load term so far
};

}  // namespace korvel::analysis
