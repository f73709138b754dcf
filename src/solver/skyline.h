// A symmetric matrix in skyline (profile) storage and its LDLᵀ factorisation.
// Whether the structure can carry its loads is not decided here (the program
// that writes the deck has checked it): every pivot is divided by, whatever
// its size, and only where the arithmetic itself fails does the
// factorisation stop. An unknown whose column is exactly empty (a free turn
// at a hinge, a node of members without bending) is left out, and is 0
// unless something loads it.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/profile_matrix.h"

namespace korvel::solver {

// A load on an unknown whose column is empty: the unknown (from 0).
class UnstableError : public KorvelError {
public:
    explicit UnstableError(int unknown) : KorvelError("不安定構造です"), m_unknown(unknown) {}
    int Unknown() const { return m_unknown; }

private:
    int m_unknown;
};

// A pivot that came out exactly 0 while its unknown is coupled to others, or
// one that is not a finite number: rounding has left nothing of that
// unknown's stiffness. The unknown (from 0).
class LostPivotError : public KorvelError {
public:
    explicit LostPivotError(int unknown) : KorvelError("剛性が丸め誤差に埋もれています"), m_unknown(unknown) {}
    int Unknown() const { return m_unknown; }

private:
    int m_unknown;
};

// Whether Factorise and Solve take the processor's 256-bit registers where
// it has them (the default) or its 128-bit ones: the same results either way
// (for the tests that show it).
void UseWideRegisters(bool use);

class SkylineMatrix {
public:
    // firstRow[j]: the first row stored in column j (0 <= firstRow[j] <= j).
    explicit SkylineMatrix(const std::vector<int>& firstRow);

    int Size() const { return static_cast<int>(m_firstRow.size()); }
    // Adds to entry (i, j) of the upper triangle (i <= j, within the profile).
    void Add(int i, int j, double value)
    {
        if (i > j) std::swap(i, j);
        if (i < m_firstRow[j]) throw std::logic_error("skyline: entry outside the profile");
        m_values[Slot(i, j)] += value;
    }
    double Get(int i, int j) const;

    // Factorises in place as L·D·Lᵀ. An unknown whose pivot is exactly 0 with
    // nothing eliminated into it is left out; it must stay uncoupled from the
    // later unknowns too. Else a pivot of exactly 0, or one that is not
    // finite, raises LostPivotError.
    void Factorise();
    // Solves for one right-hand side after Factorise. An unknown left out
    // gets 0; a load on it raises UnstableError unless `correction` (the
    // right-hand side is a residual, whose part on such an unknown is only
    // rounding).
    std::vector<double> Solve(const std::vector<double>& rhs, bool correction = false) const;
    // Solves `count` right-hand sides side by side, x[k] the values of
    // right-hand side k (Size() of them), which take its solution: each
    // comes out as Solve gives it alone, to the bit, the factors read once
    // for a few of them.
    void SolveSeveral(double* const* x, int count, bool correction = false) const;

    // How far the factorisation turned the matrix's own scale into small
    // pivots: the worst over the pivots p_j of (|a_jj| + Σ_i l_ij²·|a_ii|)/|p_j|
    // (the diagonals that were eliminated into the pivot against what is
    // left of them), and its unknown (-1 when there is none). Times the unit
    // rounding of a computation of the matrix's terms, it estimates the
    // relative error that rounding leaves in the solution.
    double WorstPivotRatio() const { return m_worstRatio; }
    int WorstPivotUnknown() const { return m_worstUnknown; }

private:
    struct Sweeps;  // the arithmetic of Factorise and Solve

    std::size_t Slot(int i, int j) const { return m_start[j] + static_cast<std::size_t>(i - m_firstRow[j]); }
    std::vector<int> m_firstRow;
    std::vector<std::size_t> m_start;  // offset of column j's first stored row
    std::vector<double> m_values;
    std::vector<char> m_zeroPivot;  // per unknown: left out
    double m_worstRatio = 0.0;
    int m_worstUnknown = -1;
    bool m_factorised = false;
};

// The same profile in long double, for the corrections of a solution whose
// double factors cannot refine it: factorised and solved plainly, column by
// column, with the double one's rules for pivots (an exactly empty column is
// left out; a pivot of exactly 0 where others couple, or one that is not
// finite, raises LostPivotError).
class ExtendedSkyline {
public:
    explicit ExtendedSkyline(const std::vector<int>& firstRow);

    int Size() const { return m_profile.Size(); }
    void Add(int i, int j, long double value)
    {
        if (i > j) std::swap(i, j);
        if (i < m_profile.First(j)) throw std::logic_error("skyline: entry outside the profile");
        m_profile.At(i, j) += value;
    }

    void Factorise();
    // The correction for a residual: an unknown left out gets 0.
    std::vector<long double> Solve(const std::vector<long double>& rhs) const;
    // The same for `count` residuals side by side, as SkylineMatrix::SolveSeveral.
    void SolveSeveral(long double* const* x, int count) const;
    // As SkylineMatrix::WorstPivotRatio.
    long double WorstPivotRatio() const { return m_worstRatio; }

private:
    ProfileMatrix<long double> m_profile;
    std::vector<char> m_zeroPivot;
    long double m_worstRatio = 0;
    bool m_factorised = false;
};

}  // namespace korvel::solver
