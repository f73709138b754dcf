// The reduced rows that the paged forward eliminations write to STIFF, as the
// back substitutions read them back: the index checked against the number of
// equations, the head of a row and its band terms. A row holds the slot list
// (S node positions, 0 for an empty slot), its node position, direction and
// restraint code, its column of the band (perNode values per slot), then
// whatever the path adds (group couplings, right-hand sides).
#pragma once

#include <span>
#include <vector>

#include "analysis/paged/stiff_file.h"

namespace korvel::analysis {

// SAKUIN of a system of `rows` equations; another row count raises KorvelError.
std::vector<SakuinEntry> ReadSakuinRows(int rows);

// Reads row `rowNumber` (1..) of STIFF by its index entry, which must give
// `valueCount` values; anything else raises KorvelError.
void ReadStiffRow(StiffReader& stiff, const std::vector<SakuinEntry>& index, int rowNumber, int valueCount,
                  std::vector<double>& row);

// The fault of a row of STIFF that holds no whole number where one belongs:
// raises KorvelError naming the row.
[[noreturn]] void RowIntegerFault(int rowNumber);

// A whole number stored as a Double in a row of STIFF; anything else raises
// KorvelError naming the row.
inline int RowInteger(double v, int rowNumber)
{
    if (v >= -2147483648.0 && v <= 2147483647.0) {
        const int n = static_cast<int>(v);
        if (static_cast<double>(n) == v) return n;
    }
    RowIntegerFault(rowNumber);
}

struct StiffRowHead {
    int position = 0;   // node position p, 1..nodeCount
    int direction = 0;  // d, 1..perNode
    int code = 0;       // restraint code of the equation
};

// The head of a row of a band of `slots` node slots; a position outside
// 1..nodeCount or a direction outside 1..perNode raises KorvelError.
StiffRowHead ReadRowHead(const double* row, int slots, int perNode, int nodeCount, int rowNumber);

// A band term of a row: its coupling with equation e = perNode·(q − 1) + t,
// whose values by load case are at index·cases (index = e − 1).
struct BandTerm {
    double coupling = 0.0;
    int index = 0;
};

// Calls take(term) for each band term of a row whose coupling is not 0, in
// the order of the row: for every slot node q not eliminated before the row's
// node (q ≥ p), each of q's equations after the row's own. A slot node above
// nodeCount raises KorvelError.
template <class Take>
void ForEachBandTerm(const double* row, int slots, int perNode, const StiffRowHead& head, int nodeCount,
                     int rowNumber, const Take& take)
{
    const int p = head.position;
    for (int k = 1; k <= slots; ++k) {
        const int q = RowInteger(row[static_cast<std::size_t>(k - 1)], rowNumber);
        if (q < p) continue;  // an empty slot (0) or a node already eliminated
        if (q > nodeCount) RowIntegerFault(rowNumber);
        for (int t = (q == p ? head.direction + 1 : 1); t <= perNode; ++t) {
            const double coupling = row[static_cast<std::size_t>(slots + 3 + perNode * (k - 1) + t - 1)];
            if (coupling != 0.0) take(BandTerm{coupling, perNode * (q - 1) + t - 1});
        }
    }
}

// The arithmetic of a row over its load cases, each value's as one at a time
// gives it (a few load cases at a time in the registers, the widest the
// processor has: the same operations on each value in the same order). The
// values by equation hold the load cases of equation e at (e − 1)·cases.

// Whether that arithmetic takes the processor's 256-bit registers where it has
// them (the default) or its 128-bit ones: the same results either way (for
// the tests that show it).
void UseWideRegisters(bool use);

// xe = rhs less each term's coupling times its equation's values in X, term
// after term, for each of `cases` load cases; false when a value of xe is not
// finite.
bool SubtractTerms(double* xe, const double* rhs, const double* X, int cases, std::span<const BandTerm> terms);

// b /= value for each load case; false when a value of b is not finite.
bool Divide(double* b, double value, int cases);

// Each term's equation in b (by equation) less its coupling times v, for each
// load case.
void SpreadTerms(double* b, const double* v, int cases, std::span<const BandTerm> terms);

}  // namespace korvel::analysis
