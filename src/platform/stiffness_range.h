// How far apart the stiffnesses of a structure's members are: of each of two
// kinds (the terms that resist translations, axial and in bending, and those
// that resist turns), the largest over the smallest, and the larger of the
// two. The solutions' checks for what rounding hides run only where it is
// large.
#pragma once

#include <algorithm>
#include <cmath>

namespace korvel {

class StiffnessRange {
public:
    static constexpr int Translation = 0, Turn = 1;

    // Takes a stiffness term of a kind (a term of 0, or not a number, is none).
    void Take(int kind, long double k)
    {
        k = std::fabs(k);
        if (!(k > 0)) return;
        if (m_low[kind] == 0 || k < m_low[kind]) m_low[kind] = k;
        m_high[kind] = std::max(m_high[kind], k);
    }

    // A member's terms against its elongation and its end rotations, with its
    // 1/L: its axial term, its bending across it, and its turns at both ends.
    void TakeMember(long double axial, long double ii, long double ij, long double jj, long double invL)
    {
        Take(Translation, axial);
        Take(Translation, (ii + 2 * ij + jj) * invL * invL);
        Take(Turn, ii);
        Take(Turn, jj);
    }

    // 1 where no kind has two terms apart.
    long double Ratio() const
    {
        long double spread = 1;
        for (int kind = 0; kind < 2; ++kind) {
            if (m_low[kind] > 0) spread = std::max(spread, m_high[kind] / m_low[kind]);
        }
        return spread;
    }

private:
    long double m_low[2] = {0, 0}, m_high[2] = {0, 0};
};

}  // namespace korvel
