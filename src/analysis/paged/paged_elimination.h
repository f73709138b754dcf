// The arithmetic of the paged solver path apart from its files. The stages
// DFORWARA, DBACK_A and DREAC_C run it on what they read from FT009, STIFF and
// FT021; the grouped stages and the path run in memory (grouped_solution.h)
// build on it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/paged/paged_band.h"
#include "analysis/paged/paged_records.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"
#include "analysis/shared/dense_elimination.h"
#include "core/model.h"

namespace korvel::analysis {

// Hands out the next element or spring record, in the order of FT009.
using RecordSource = std::function<void(PagedRecord&)>;

// The turns that the forward elimination of a structure found stable leaves
// out (LeftOutTurnsOf, or `leftOut` where the caller has them), and those of
// them that loads act on (LoadedTurns); none where the structure was not
// found stable.
class TurnsLeftOut {
public:
    TurnsLeftOut(const AnalysisRun& run, const core::AnalysisModelRec& model,
                 const std::vector<bool>* leftOut = nullptr);
    // Whether the turn of equation e = 3p − 3 + d is left out, and whether
    // it is left out and loaded.
    bool Out(std::size_t e) const { return m_stable && m_out[e]; }
    bool Loaded(std::size_t e) const { return Out(e) && m_loaded[e]; }

private:
    bool m_stable;
    std::vector<bool> m_out;
    std::vector<bool> m_loaded;
};

// The node steps of a forward elimination in `band` (a NodeBand, or a
// GroupBand), its node equations `perNode` to a slot: at node step p the
// counts[p] records that `next` hands out (FT011) are assembled, a node that
// no element and no spring reaches is put in a slot (`place(p)`, its slot:
// it has no stiffness at all, and its fixed directions are all that can hold
// it), and each of its equations c = perNode·(k − 1) + d is reduced
// (`reduce(p, c, d)`: the instability text of an equation the structure
// cannot carry, which ends the steps); how it was reduced goes to
// `reductions` when given, and its row to `put`. Then the node leaves the
// band.
template <typename Band, typename Place, typename Reduce>
std::optional<std::string> EliminateNodeSteps(Band& band, int nodeCount, int perNode, const std::vector<int>& counts,
                                              const RecordSource& next, const Place& place, const Reduce& reduce,
                                              const std::function<void(const std::vector<double>&)>& put,
                                              std::vector<RowReduction>* reductions)
{
    PagedRecord record;
    std::vector<double> row;
    for (int p = 1; p <= nodeCount; ++p) {
        for (int r = 0; r < counts[static_cast<std::size_t>(p)]; ++r) {
            next(record);
            band.Assemble(record);
        }
        int k = band.FindSlot(p);
        if (k == 0) k = place(p);
        for (int d = 1; d <= perNode; ++d) {
            const int c = perNode * (k - 1) + d;
            if (std::optional<std::string> unstable = reduce(p, c, d)) return unstable;
            if (reductions != nullptr) reductions->push_back(band.LastReduction());
            band.FillRow(c, p, d, row);
            band.ClearEquation(c);
            put(row);
        }
        band.EmptySlot(k);
    }
    return std::nullopt;
}

// The forward elimination of DFORWARA in a band of `slots` node slots:
// counts[p] records (FT011) are assembled at node step p, then the node's
// equations are reduced and each reduced row (slot list, position,
// direction, code, column, right-hand sides) goes to `put`, and how it was
// reduced to `reductions` when given. While StructureFoundStable, only the
// turns LeftOutTurns gives (`leftOutTurns`, when the caller has them) count
// as zero pivots. Returns the instability text of the first equation the
// structure cannot carry, or the refusal of a pivot that rounding has wiped
// out (the rows before it have been put).
std::optional<std::string> EliminateForward(const AnalysisRun& run, const core::AnalysisModelRec& model, int slots,
                                            int cases, const std::vector<int>& counts, const RecordSource& next,
                                            const std::function<void(const std::vector<double>&)>& put,
                                            std::vector<RowReduction>* reductions = nullptr,
                                            const std::vector<bool>* leftOutTurns = nullptr);

// The back substitution of DBACK_A over the 3·nodeCount rows, which
// `rowOf(i, row)` gives from the last to the first. Returns the unknowns,
// equation e of load case lc at (e − 1)·cases + (lc − 1). A value that is not
// finite raises KorvelError.
DoubleValues SubstituteBack(int nodeCount, int slots, int cases,
                            const std::function<void(int, std::vector<double>&)>& rowOf);

// The right-hand sides b (equation e of the rows at (e − 1)·cases + lc − 1,
// row i being equation i = perNode·(p − 1) + d) reduced again along the rows
// of a forward elimination, which `rowOf(i, row)` gives in their order, as
// `reductions` tell how each was reduced; with groupCount group couplings in
// each row, the group right-hand sides `groups` (by load case and group) are
// condensed alike. The multiplier of an equation r in the reduction of row c
// is taken as the row's own coefficient of r times its pivot (the band is
// symmetric but for rounding).
void ReduceAgain(int nodeCount, int slots, int perNode, int groupCount, int cases,
                 const std::vector<RowReduction>& reductions,
                 const std::function<void(int, std::vector<double>&)>& rowOf, DoubleValues& b, CaseMatrix* groups);

// Row i as `rowOf` gives it with its right-hand sides (the `cases` values
// after its first `before` values) replaced by b's of equation i.
std::function<void(int, std::vector<double>&)> WithRightHandSides(
    const std::function<void(int, std::vector<double>&)>& rowOf, int before, int cases, const DoubleValues& b);

// What the paged stages' forward elimination (DFORWARA, DFORWARB) leaves for
// their back substitution (DBACK_A, DBACK_B), to solve the residual of its
// solution once more: how each row was reduced and, with groups, the group
// equations as reduced.
struct PagedFactors {
    std::vector<RowReduction> rows;
    DenseMatrix groups;
    DenseReductions groupReductions;
};

// The reactions of DREAC_C before the springs: a restrained direction of a
// record adds the record's end force there (from the displacements U) minus
// the load entries the record carried; a restrained node that no record
// reaches takes minus its load entries, which `loadValues` gives when it is
// needed (FT008 after its count: load case by load case, node by node, three
// directions).
CaseMatrix RecordReactions(const core::AnalysisModelRec& model, int cases, const CaseMatrix& U,
                           const std::vector<int>& counts, const RecordSource& next,
                           const std::function<std::vector<double>()>& loadValues);

}  // namespace korvel::analysis
