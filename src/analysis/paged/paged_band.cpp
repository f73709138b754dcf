// Assembly into the node band and reduction of one equation at a time.
#include "analysis/paged/paged_band.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "analysis/shared/dense_elimination.h"
#include "platform/error.h"

namespace korvel::analysis {

// Keeps the equations of the nodes under elimination in slots of three and turns them one at a
// time into row records. Assemble adds a record's stiffness and loads at the slots of its two
// ends; Place gives a slot to a node without records. For each equation Reduce comes first, then
// FillRow, which copies what Reduce left in the column, then ClearEquation; EmptySlot follows once
// the node is done. Slots and band equations count from 1, the raw column arrays from 0.
NodeBand::NodeBand(int slots, int cases, bool stable)
    : m_slots(slots), m_stable(stable), m_cases(cases), m_slotNodes(slots, 3), m_band(3 * slots, cases)
{
}

void NodeBand::Assemble(const PagedRecord& record)
{
    // Offset of the end's equations: slot 3 gives 6, so its directions are equations 7 to 9.
    const int a = 3 * (m_slotNodes.SlotFor(record.posI) - 1);
    const int b = 3 * (m_slotNodes.SlotFor(record.posJ) - 1);
    for (int d = 0; d < 3; ++d) {
        m_band.SetCode(a + d + 1, record.codes[d]);
        m_band.SetCode(b + d + 1, record.codes[d + 3]);
    }
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            m_band.Add(a + i, a + j, record.K(i, j));
            m_band.Add(b + i, a + j, record.K(i + 3, j));
            m_band.Add(a + i, b + j, record.K(i, j + 3));
            m_band.Add(b + i, b + j, record.K(i + 3, j + 3));
        }
    }
    // Loads lie direction by direction with the cases together: with 2 cases, d = 4 reads from
    // index 6 and adds to equation b + 1.
    for (int d = 1; d <= 6; ++d) {
        m_band.AddLoads(d <= 3 ? a + d : b + d - 3, &record.loads[static_cast<std::size_t>(d - 1) * m_cases]);
    }
}

int NodeBand::Place(int position, const int codes[3])
{
    const int k = m_slotNodes.SlotFor(position);
    for (int d = 0; d < 3; ++d) m_band.SetCode(3 * (k - 1) + d + 1, codes[d]);
    return k;
}

PivotOutcome NodeBand::Reduce(int c, bool rotation, PairRole pair, bool last, double tolerance, bool leftOut,
                              bool loaded)
{
    const std::vector<int>& active = m_slotNodes.Active();
    // Read before the reset below, so that a First counts only for the very next call; after a
    // fixed or floating First the Second finds 0 and has no partner.
    const int first = pair == PairRole::Second ? m_firstRotation : 0;
    m_firstRotation = 0;
    m_last = {};
    if (Code(c) == 1) return PivotOutcome::Fixed;

    if (m_stable ? leftOut : m_band.ZeroPivot(c, tolerance)) {
        // In a stable structure `loaded` alone decides; otherwise a translation is unstable at
        // once, a rotation only when something loads it.
        if (m_stable ? loaded : !rotation || m_band.Loaded(c, active, tolerance)) {
            return m_last.outcome = PivotOutcome::Unstable;
        }
        // Nothing loads the rotation. The couplings to fixed equations stay in
        // the row (their unknowns are 0).
        m_band.DropCouplings(c, active, false);
        const bool paired = first != 0 && first == c - 1;
        const double factor = paired ? FreeTurnFactor(m_firstColumn[static_cast<std::size_t>(c - 1)]) : 0.0;
        if (factor != 0.0) {
            double* colC = m_band.Column(c);
            for (const int l : active) {
                if (l != c && l != first) colC[l - 1] = factor * m_firstColumn[static_cast<std::size_t>(l - 1)];
            }
            colC[c - 1] = 1.0;
            double* rhsC = m_band.Rhs(c);
            for (int lc = 0; lc < m_cases; ++lc) rhsC[lc] = factor * m_firstRhs[static_cast<std::size_t>(lc)];
        }
        m_last = {PivotOutcome::FloatingRotation, factor};
        return PivotOutcome::FloatingRotation;
    }

    const double v = m_band.A(c, c);
    if (m_stable && (v == 0.0 || !std::isfinite(v))) return m_last.outcome = PivotOutcome::Lost;
    if (!m_band.DivideColumn(c, active, v) || !m_band.DivideRhs(c, v)) {
        if (m_stable) return m_last.outcome = PivotOutcome::Lost;
        CheckedFinite(std::numeric_limits<double>::infinity());
    }
    // The division has overwritten the diagonal, so the pivot is kept here for reducing further
    // right-hand sides.
    m_last = {PivotOutcome::Reduced, v};
    if (pair == PairRole::First) {
        const double* colC = m_band.Column(c);
        // Copied because the node steps clear equation c before its Second is reduced.
        m_firstColumn.assign(colC, colC + Width());
        m_firstRhs.assign(m_band.Rhs(c), m_band.Rhs(c) + m_cases);
        m_firstRotation = c;
    }
    if (last) return PivotOutcome::Reduced;
    m_band.Eliminate(c, active, [](int, double) {});
    return PivotOutcome::Reduced;
}

void NodeBand::FillRow(int c, int position, int direction, std::vector<double>& row) const
{
    const int W = Width();
    row.assign(static_cast<std::size_t>(m_slots + 3 + W + m_cases), 0.0);
    m_slotNodes.FillRowHead(row, position, direction, Code(c));
    // With 4 slots and 2 cases a row has 21 values: head 0 to 6, column 7 to 18, right-hand sides
    // 19 and 20.
    std::memcpy(&row[static_cast<std::size_t>(m_slots + 3)], m_band.Column(c), sizeof(double) * W);
    std::memcpy(&row[static_cast<std::size_t>(m_slots + 3 + W)], m_band.Rhs(c), sizeof(double) * m_cases);
}

void NodeBand::ClearEquation(int c) { m_band.Clear(c); }

void NodeBand::EmptySlot(int k) { m_slotNodes.Empty(k); }

}  // namespace korvel::analysis
