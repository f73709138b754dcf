// The arithmetic of the grouped paged path apart from its files, which the
// stages DFORWARB and DBACK_B run on what they read from FT009, STIFF and
// FT021; and SolvePagedInMemory, which runs the whole paged path, with or
// without same-displacement groups, with its records and rows in memory, at
// the precision the files would give them back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/groups/group_band.h"
#include "analysis/paged/paged_elimination.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"
#include "core/model.h"

namespace korvel::analysis {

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
std::optional<std::string> EliminateGroupedForward(const AnalysisRun& run, const core::AnalysisModelRec& model,
                                                   GroupBand& band, const std::vector<int>& counts,
                                                   const std::vector<int>& numbers, const RecordSource& next,
                                                   const std::function<void(const std::vector<double>&)>& put,
                                                   std::vector<RowReduction>* reductions = nullptr);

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

// The unknowns of a grouped solution by equation 3p − 3 + d (entry 0
// unused): those of FreeUnknowns but for each node's X, which is free where
// the node carries a shared number (`numbers`, by node position) whose group
// is not held in X (`held`, by shared number: HeldGroupAnchors).
std::vector<bool> GroupedFreeUnknowns(const core::AnalysisModelRec& model, const std::vector<bool>& leftOut,
                                      const std::vector<int>& numbers, const std::vector<int>& held);

// The paged path (DMATRIX, then DFORWARA and DBACK_A, or with
// same-displacement groups DFORWARB and DBACK_B, then DREAC_C) with FT009,
// STIFF and the other scratch files kept in memory: leaves FT021, FT022 and
// FT022A and the solver work counts exactly as the four stages do, and none
// of their scratch files. Returns false, having shown nothing, when it cannot
// finish (an unstable structure, any error, rows too large for memory): the
// stages themselves are to run then, and they give the failure its message.
bool SolvePagedInMemory(AnalysisRun& run);

}  // namespace korvel::analysis
