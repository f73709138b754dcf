// The band of the paged forward elimination with same-displacement groups: two
// equations per node slot (V, θ) held as a band, and beside it the group
// equations held whole (their couplings to the band and the group matrix),
// into which every reduced node equation is condensed. Or, with the X of the
// single-node groups in the band: three equations per node slot (X, V, θ),
// the X of a node whose shared variable no other node carries being an
// ordinary band unknown, and only the variables shared by several nodes held
// whole. Storage and elimination only; the files are the stage's business.
#pragma once

#include <vector>

#include "analysis/paged/band_matrix.h"
#include "analysis/paged/band_slots.h"
#include "analysis/paged/paged_band.h"
#include "analysis/paged/paged_records.h"
#include "analysis/shared/case_matrix.h"
#include "analysis/shared/dense_elimination.h"

namespace korvel::analysis {

class GroupBand {
public:
    // `slots` node slots (S = W / 2); `anchors` by group number 1..NG (not 0:
    // the group is held in X and its equation is never solved); `cases`
    // right-hand sides per equation.
    GroupBand(int slots, std::vector<int> anchors, int cases, bool stable = false);
    // Three equations per slot: `equationOf` gives, by shared number t of
    // the records (0..T), the group equation (1..NG) that holds its X, or 0
    // when t's X is the X band equation of its one node (for t = 0, a node
    // fixed in X outside every group, nothing holds it: its X terms and loads
    // are dropped). A band X equation takes the node's CodeU; the X equation
    // of a node whose X is elsewhere is fixed (code 1) and stays empty.
    GroupBand(int slots, std::vector<int> anchors, int cases, std::vector<int> equationOf, bool stable = false);

    int Slots() const { return m_slots; }
    // Band equations per node slot: 2 (V, θ), or 3 (X, V, θ) with the X of the
    // single-node groups in the band.
    int PerNode() const { return m_perNode; }
    int Width() const { return m_perNode * m_slots; }
    int Groups() const { return m_groups; }
    // The slot (1..S) holding a node position, 0 when none.
    int FindSlot(int position) const { return m_slotNodes.FindSlot(position); }
    // The first empty slot, 0 when the band is full.
    int FirstEmptySlot() const { return m_slotNodes.FirstEmptySlot(); }

    // Adds a record: each end goes to the slot that holds its position, else
    // to the first empty slot; the V and θ equations of the ends take the
    // record's restraint codes. The U rows and columns go to the ends' groups
    // (dropped for group 0). A band without room, or a group number outside
    // 0..NG, raises KorvelError.
    void Assemble(const PagedRecord& record);

    // Puts a node that no record reached into the first empty slot, its V and
    // θ equations taking `codeV` and `codeR` (and with three equations per
    // slot its X `codeU` when its shared number `group` is held in the band,
    // else 1); returns the slot. A band without room raises KorvelError.
    int Place(int position, int codeV, int codeR, int codeU = 1, int group = 0);

    // Reduces band equation c: code 1 is left as it is (Fixed); a zero pivot
    // (below `tolerance` in magnitude, or a RoundingPivot against c's
    // rounding bound; in the band of a structure found stable only a turn
    // `leftOut`, any other pivot that is exactly 0 or not a number, or that
    // gives its column such values, being Lost) is a FloatingRotation when
    // `rotation` and nothing
    // loads the equation (BandMatrix::Loaded, and its couplings to groups that
    // are not held within `tolerance` + RelativeRounding × the larger
    // assembled diagonal of the two; then all set to 0), else Unstable;
    // otherwise column c with its group couplings and right-hand sides is
    // divided by the pivot, c is eliminated from every other occupied band
    // equation that is not fixed, has a diagonal and couples to c, and
    // condensed into every group equation that couples to c.
    // (A left-out turn of a stable structure is Unstable when `loaded`:
    // LoadedTurns.)
    PivotOutcome Reduce(int c, bool rotation, double tolerance, bool leftOut = false, bool loaded = false);

    // How the last equation Reduce dealt with was reduced.
    RowReduction LastReduction() const { return m_last; }

    // The row record of band equation c of the node at `position`, direction
    // `direction` (1 V, 2 θ; with three equations per slot 1 X, 2 V, 3 θ):
    // slot list, position, direction, restraint code, column c (W values),
    // its group couplings (NG values), right-hand sides (cases values).
    void FillRow(int c, int position, int direction, std::vector<double>& row) const;

    // Sets column c and row c of the band, c's group couplings in both
    // directions and its right-hand sides to 0.
    void ClearEquation(int c);
    // The node of slot k leaves the band.
    void EmptySlot(int k);

    // The group equations as condensed so far: row g is the equation of group
    // g; and their right-hand sides by load case and group.
    DenseMatrix GroupMatrix() const;
    CaseMatrix GroupLoads() const;
    // The assembled diagonal of every group equation (the element and spring
    // terms of G(g, g) summed, before any condensation), by group 1..NG (entry 0 unused).
    const std::vector<double>& GroupDiagonal() const { return m_groupDiagonal; }
    // The rounding bound ρ of every group equation as condensed so far (see
    // RoundingPivot), by group 1..NG (entry 0 unused).
    std::vector<double> GroupRounding() const;

    double A(int row, int col) const { return m_band.A(row, col); }
    double C(int group, int col) const { return m_c[CIndex(group, col)]; }
    double B(int c, int loadCase) const { return m_band.B(c, loadCase); }
    int Code(int c) const { return m_band.Code(c); }

private:
    // C(g, c): the coupling of group g in band equation c, column c whole.
    std::size_t CIndex(int group, int col) const
    {
        return static_cast<std::size_t>(col - 1) * m_groups + static_cast<std::size_t>(group - 1);
    }
    // D(l, g): the coupling of band unknown l in the equation of group g, column g whole.
    std::size_t DIndex(int row, int group) const
    {
        return static_cast<std::size_t>(group - 1) * Width() + static_cast<std::size_t>(row - 1);
    }
    // G(h, g): the coefficient of group h in the equation of group g.
    std::size_t GIndex(int h, int g) const
    {
        return static_cast<std::size_t>(g - 1) * m_groups + static_cast<std::size_t>(h - 1);
    }
    bool Held(int group) const { return m_anchors[static_cast<std::size_t>(group)] != 0; }
    // Assemble with three equations per slot.
    void AssembleWithBandX(const PagedRecord& record);
    // With three equations per slot: true when the X of shared number t is a band equation.
    bool XInBand(int t) const
    {
        return t > 0 && t < static_cast<int>(m_equationOf.size()) && m_equationOf[static_cast<std::size_t>(t)] == 0;
    }
    // Adds an element term to G(h, g), and to the assembled diagonal when h = g.
    void AddGroupTerm(int h, int g, double v);

    int m_slots;
    int m_perNode;
    bool m_stable;
    RowReduction m_last;
    int m_groups;
    int m_cases;
    std::vector<int> m_anchors;    // 0..NG
    std::vector<int> m_equationOf; // 0..T with three equations per slot, else empty
    BandSlots m_slotNodes;
    BandMatrix m_band;             // W = 2·S equations (V, θ of each slot), or 3·S (X, V, θ)
    std::vector<double> m_c;       // NG × W, column by column
    std::vector<double> m_d;       // W × NG, column by column
    std::vector<double> m_g;       // NG × NG, column by column
    std::vector<double> m_bg;      // NG × cases, group by group
    std::vector<int> m_coupled;    // scratch: groups with a non-zero coupling in the pivot column
    std::vector<double> m_groupDiagonal;  // 0..NG: assembled diagonals of the group equations
    std::vector<double> m_groupCarried;   // 0..NG: rounding carried in by the condensation
};

}  // namespace korvel::analysis
