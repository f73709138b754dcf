// The turns that a structure leaves free at its nodes, which no solution path
// reduces: on a plane frame the rotation of a node whose member ends are all
// pinned (or carry no bending); on a plane grid, whose members carry no
// torsion, the turn about the axis of the parallel members bending at a node,
// or both rotations where none bends. The structure check exempts the same
// turns; a load on one of them is a load on a mechanism.
#pragma once

#include <vector>

#include "core/model.h"

namespace korvel::analysis {

// The turns that the structure leaves free at each node, which no solution path reduces.
struct FreeTurn {
    enum class Kind { None, Rotation, GridAxis, GridBoth };
    Kind kind = Kind::None;  // Rotation: a frame node whose member ends are all pinned;
                             // GridAxis: a grid node turning about the axis (ax, ay) of its
                             // parallel bending members; GridBoth: a grid node where none bends
    double ax = 0.0, ay = 0.0;  // unit axis for GridAxis
};
// By node position 1..NodeCount (entry 0 unused).
std::vector<FreeTurn> FreeTurns(const core::AnalysisModelRec& model);

// The rotational equations that a solution path leaves out, by equation
// 3p − 3 + d (entry 0 unused): the free turns of FreeTurns where nothing else
// holds them. A rotation fixed (code 1) is not left out (the path holds it
// anyway); a rotational spring across a free turn holds it. On a grid node
// turning about the axis (ax, ay): θx when the axis is X itself (ay = 0),
// else θy, which the paths reduce after θx so that the pair keeps no part
// along the axis; nothing when a spring or a fixed rotation holds the axis.
std::vector<bool> LeftOutTurns(const core::AnalysisModelRec& model);

// The turns of `leftOut` (LeftOutTurns) that the model's loads act on, in any
// load case: a moment on a frame node's free rotation, on a grid node's free
// rotation, or along the axis a grid node turns about (beyond the rounding of
// the load terms, a billionth of them). Such a load has nothing to carry it.
std::vector<bool> LoadedTurns(const core::AnalysisModelRec& model, const std::vector<bool>& leftOut);

}  // namespace korvel::analysis
