// The band of node slots of the paged forward elimination: the stiffness
// records of FT009 are assembled into it node step by node step, and the
// equations of a node are reduced from it and handed out as row records.
// Storage and elimination only; the files are the stage's business.
#pragma once

#include <vector>

#include "analysis/paged/band_matrix.h"
#include "analysis/paged/band_slots.h"
#include "analysis/paged/paged_records.h"

namespace korvel::analysis {

// What happened to one equation.
enum class PivotOutcome {
    Reduced,        // divided by its pivot and eliminated from the band
    Fixed,          // restraint code 1: kept as it was, never eliminated
    FloatingRotation,  // a zero rotational pivot with nothing loading it: never eliminated, its values
                       // 0 (or, for a Second, what leaves its node no free turn)
    Unstable,       // a zero pivot that the structure cannot carry
    Lost,           // a pivot of a structure found stable that is exactly 0 or not a number (or that
                    // makes its column so): rounding has wiped out the stiffness there
};

// How a reduced row was made, for solving another right-hand side with the
// rows: its outcome, and the pivot it was divided by (Reduced) or the factor
// of its pair (FloatingRotation; 0 for a rotation passed over).
struct RowReduction {
    PivotOutcome outcome = PivotOutcome::Fixed;
    double value = 0.0;
};

// The part a band equation plays in its node's rotation pair (θx and θy of a
// plane-grid node).
enum class PairRole {
    None,    // a translation, or the one rotation of a frame node
    First,   // θx
    Second,  // θy, reduced right after the θx of its node
};

class NodeBand {
public:
    // `slots` node slots (S = W / 3), `cases` right-hand sides per equation.
    // `stable`: the structure was found stable (see Reduce).
    NodeBand(int slots, int cases, bool stable = false);

    int Slots() const { return m_slots; }
    int Width() const { return 3 * m_slots; }
    // The slot (1..S) holding a node position, 0 when none.
    int FindSlot(int position) const { return m_slotNodes.FindSlot(position); }
    // The first empty slot, 0 when the band is full.
    int FirstEmptySlot() const { return m_slotNodes.FirstEmptySlot(); }

    // Adds a record: each end goes to the slot that holds its position, else
    // to the first empty slot; the band equations of the ends take the
    // record's restraint codes. A band without room raises KorvelError.
    void Assemble(const PagedRecord& record);

    // Puts a node that no record reached into the first empty slot, its band
    // equations taking the node's own restraint codes; returns the slot. A
    // band without room raises KorvelError.
    int Place(int position, const int codes[3]);

    // Reduces band equation c (1..W) by the program's rules: code 1 is left
    // as it is; a zero pivot (below `tolerance` in magnitude, or a
    // RoundingPivot against c's rounding bound; in a band of a stable
    // structure only a turn `leftOut`) is a floating rotation
    // when `rotation` and nothing loads it (BandMatrix::Loaded), else unstable;
    // in a stable structure's band a pivot that is exactly 0 or not a number,
    // or that gives its column values that are not, is Lost;
    // otherwise column c and its right-hand sides are divided by the pivot
    // and, unless `last`, c is eliminated from every other occupied equation
    // that is not fixed, has a diagonal and couples to c.
    // A floating rotation's couplings to equations not fixed and its
    // right-hand sides are set to 0 (its value 0), except for a Second whose
    // First was reduced just before: its column becomes FreeTurnFactor times
    // the First's reduced column beyond the pair (diagonal 1), so that the back
    // substitution gives the node's rotation no part along its free direction.
    // In a stable structure's band a turn `leftOut` that loads act on
    // (`loaded`, LoadedTurns) is Unstable, whatever its values.
    PivotOutcome Reduce(int c, bool rotation, PairRole pair, bool last, double tolerance, bool leftOut = false,
                        bool loaded = false);

    // How the last equation Reduce dealt with was reduced.
    RowReduction LastReduction() const { return m_last; }

    // The row record of band equation c of the node at `position`, direction
    // `direction`: slot list, position, direction, restraint code, column c
    // (W values), right-hand sides (cases values). Size S + 3 + W + cases.
    void FillRow(int c, int position, int direction, std::vector<double>& row) const;

    // Sets column c, row c and the right-hand sides of c to 0.
    void ClearEquation(int c);
    // The node of slot k leaves the band.
    void EmptySlot(int k);

    double A(int row, int col) const { return m_band.A(row, col); }
    double B(int c, int loadCase) const { return m_band.B(c, loadCase); }
    int Code(int c) const { return m_band.Code(c); }

private:
    int m_slots;
    bool m_stable;
    RowReduction m_last;
    int m_cases;
    BandSlots m_slotNodes;
    BandMatrix m_band;  // W = 3·S equations
    // The last First reduced: its equation (0 after anything else), reduced
    // column (W values) and right-hand sides.
    int m_firstRotation = 0;
    std::vector<double> m_firstColumn;
    std::vector<double> m_firstRhs;
};

}  // namespace korvel::analysis
