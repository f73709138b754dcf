// The rotations that the solution paths leave out: the turns that the
// structure leaves free at its nodes (FreeTurns of the structure check), on a
// plane frame the rotation of a node whose member ends are all pinned, on a
// plane grid the turn about the axis of the parallel members bending at a
// node, or both rotations where none bends. A load on one of them is a load on
// a mechanism.
#pragma once

#include <vector>

#include "analysis/shared/analysis_run.h"
#include "analysis/shared/structure_check.h"
#include "core/model.h"

namespace korvel::analysis {

// The rotational equations that a solution path leaves out, by equation
// 3p − 3 + d (entry 0 unused), one for each free turn of FreeTurns: the
// frame node's θ; on a grid node both θx and θy where none bends, else for a
// turn about the axis (ax, ay) θx when the axis is X itself (ay = 0), and θy
// otherwise, which the paths reduce after θx so that the pair keeps no part
// along the axis.
// `checked`: the model's tables where the caller has them checked
// (CheckedTables).
std::vector<bool> LeftOutTurns(const core::AnalysisModelRec& model, const SolverTables* checked = nullptr);

// LeftOutTurns of the model that `run` solves: none where the structure
// check found every turn held (AnalysisRun::StructureTurnsHeld).
std::vector<bool> LeftOutTurnsOf(const AnalysisRun& run, const core::AnalysisModelRec& model,
                                 const SolverTables* checked = nullptr);

// The turns of `leftOut` (LeftOutTurns) that the model's loads act on, in any
// load case: a moment on a frame node's free rotation, on a grid node's free
// rotation, or along the axis a grid node turns about (beyond the rounding of
// the load terms, a billionth of them). Such a load has nothing to carry it.
std::vector<bool> LoadedTurns(const core::AnalysisModelRec& model, const std::vector<bool>& leftOut);

}  // namespace korvel::analysis
