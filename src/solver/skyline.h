// A symmetric matrix in skyline (profile) storage and its LDLᵀ factorisation,
// with the solver's rule for zero pivots: an unknown without stiffness is
// set to 0 when nothing couples to it and nothing loads it; otherwise the
// structure is unstable.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/error.h"

namespace korvel::solver {

// An unstable structure: the unknown (from 0) whose pivot vanished while it
// is coupled to others or loaded.
class UnstableError : public KorvelError {
public:
    explicit UnstableError(int unknown) : KorvelError("不安定構造です"), m_unknown(unknown) {}
    int Unknown() const { return m_unknown; }

private:
    int m_unknown;
};

class SkylineMatrix {
public:
    // firstRow[j]: the first row stored in column j (0 <= firstRow[j] <= j).
    explicit SkylineMatrix(const std::vector<int>& firstRow);

    int Size() const { return static_cast<int>(m_firstRow.size()); }
    // Adds to entry (i, j) of the upper triangle (i <= j, within the profile).
    void Add(int i, int j, double value);
    double Get(int i, int j) const;

    // Factorises in place as L·D·Lᵀ. A pivot within the rounding that its
    // elimination can have left in it counts as zero: the unknown is left
    // out when nothing couples to it, else UnstableError; so is a pivot
    // significantly below zero.
    void Factorise();
    // Solves for one right-hand side after Factorise. An unknown left out
    // gets 0 when its reduced load is negligible, else UnstableError.
    std::vector<double> Solve(const std::vector<double>& rhs) const;

private:
    std::size_t Slot(int i, int j) const { return m_start[j] + static_cast<std::size_t>(i - m_firstRow[j]); }
    std::vector<int> m_firstRow;
    std::vector<std::size_t> m_start;  // offset of column j's first stored row
    std::vector<double> m_values;
    std::vector<double> m_diagonal;    // original diagonal, kept for the zero tests
    std::vector<bool> m_zeroPivot;
    bool m_factorised = false;
};

}  // namespace korvel::solver
