// The arithmetic of the paged solver path apart from its files. The stages
// DFORWARA, DBACK_A and DREAC_C run it on what they read from FT009, STIFF and
// FT021; SolvePagedInMemory runs the whole path, with or without
// same-displacement groups, with its records and rows in memory, at the
// precision the files would give them back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/groups/group_band.h"
#include "analysis/paged/paged_band.h"
#include "analysis/paged/paged_records.h"
#include "analysis/shared/dense_elimination.h"
#include "analysis/shared/case_matrix.h"
#include "core/model.h"

namespace korvel::analysis {

// Hands out the next element or spring record, in the order of FT009.
using RecordSource = std::function<void(PagedRecord&)>;

// The forward elimination of DFORWARA in a band of `slots` node slots:
// counts[p] records (FT011) are assembled at node step p, then the node's
// equations are reduced and each reduced row (slot list, position,
// direction, code, column, right-hand sides) goes to `put`, and how it was
// reduced to `reductions` when given. While StructureFoundStable, only the
// turns LeftOutTurns gives (`leftOutTurns`, when the caller has them) count
// as zero pivots. Returns the instability text of the first equation the
// structure cannot carry, or the refusal of a pivot that rounding has wiped
// out (the rows before it have been put).
std::optional<std::string> EliminateForward(const core::AnalysisModelRec& model, int slots, int cases,
                                            const std::vector<int>& counts, const RecordSource& next,
                                            const std::function<void(const std::vector<double>&)>& put,
                                            std::vector<RowReduction>* reductions = nullptr,
                                            const std::vector<bool>* leftOutTurns = nullptr);

// The back substitution of DBACK_A over the 3·nodeCount rows, which
// `rowOf(i, row)` gives from the last to the first. Returns the unknowns,
// equation e of load case lc at (e − 1)·cases + (lc − 1). A value that is not
// finite raises KorvelError.
std::vector<double> SubstituteBack(int nodeCount, int slots, int cases,
                                   const std::function<void(int, std::vector<double>&)>& rowOf);

// The forward elimination of DFORWARB in `band` (its slots, the held groups
// and the load cases set): counts[p] records (FT011) are assembled at node
// step p, then the node's band equations (V and θ, or X, V and θ with the X of
// the single-node groups in the band) are reduced and each reduced row (slot
// list, position, direction, code, column, group couplings, right-hand sides)
// goes to `put`, and how it was reduced to `reductions` when given.
// `numbers` holds the shared number of every node position (entry 0
// unused). Returns the instability text of the first node equation the
// structure cannot carry, or the refusal of a pivot that rounding has wiped
// out (the rows before it have been put); else the band holds the condensed
// group equations. A band made for a stable structure leaves out only the
// turns LeftOutTurns gives.
std::optional<std::string> EliminateGroupedForward(const core::AnalysisModelRec& model, GroupBand& band,
                                                   const std::vector<int>& counts, const std::vector<int>& numbers,
                                                   const RecordSource& next,
                                                   const std::function<void(const std::vector<double>&)>& put,
                                                   std::vector<RowReduction>* reductions = nullptr);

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
                 const std::function<void(int, std::vector<double>&)>& rowOf, std::vector<double>& b,
                 CaseMatrix* groups);

// Row i as `rowOf` gives it with its right-hand sides (the `cases` values
// after its first `before` values) replaced by b's of equation i.
std::function<void(int, std::vector<double>&)> WithRightHandSides(
    const std::function<void(int, std::vector<double>&)>& rowOf, int before, int cases, const std::vector<double>& b);

// What the paged stages' forward elimination leaves for their back
// substitution, to solve the residual of its solution once more: how each
// row was reduced and, with groups, the group equations as reduced.
struct PagedFactors {
    std::vector<RowReduction> rows;
    DenseMatrix groups;
    DenseReductions groupReductions;
};
inline PagedFactors LastPagedFactors;

// The back substitution of DBACK_B over the perNode·nodeCount rows (perNode
// 2: V, θ; 3: X, V, θ), which `rowOf(i, row)` gives from the last to the
// first, with the group displacements u (by load case and group
// 1..groupCount) and the group equation of every node position (`numbers`,
// entry 0 unused; 0: none). Returns the displacements by load case and
// equation 3p − 3 + d; a node's X is its group's, else with three equations
// per node its band X (0 when fixed), else 0. A value that is not finite
// raises KorvelError.
CaseMatrix SubstituteGroupedBack(int nodeCount, int slots, int groupCount, const std::vector<int>& numbers,
                                 const CaseMatrix& u, const std::function<void(int, std::vector<double>&)>& rowOf,
                                 int perNode = 2);

// The reactions of DREAC_C before the springs: a restrained direction of a
// record adds the record's end force there (from the displacements U) minus
// the load entries the record carried; a restrained node that no record
// reaches takes minus its load entries, which `loadValues` gives when it is
// needed (FT008 after its count: load case by load case, node by node, three
// directions).
CaseMatrix RecordReactions(const core::AnalysisModelRec& model, int cases, const CaseMatrix& U,
                           const std::vector<int>& counts, const RecordSource& next,
                           const std::function<std::vector<double>()>& loadValues);

// The paged path (DMATRIX, then DFORWARA and DBACK_A, or with
// same-displacement groups DFORWARB and DBACK_B, then DREAC_C) with FT009,
// STIFF and the other scratch files kept in memory: leaves FT021, FT022 and
// FT022A and the solver work counts exactly as the four stages do, and none
// of their scratch files. Returns false, having shown nothing, when it cannot
// finish (an unstable structure, any error, rows too large for memory): the
// stages themselves are to run then, and they give the failure its message.
bool SolvePagedInMemory();

}  // namespace korvel::analysis
