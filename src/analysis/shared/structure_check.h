// Whether a model is a mechanism, decided from its structure alone: the
// geometry, the member end conditions and rigid zones, which members carry
// axial force or bending at all, the supports, the springs, the inclined
// rollers switched on and the same-displacement groups. Section values and
// loads play no part: every member is given unit axial and bending terms
// (E = 1, A = L, I = L³/12) and every spring unit stiffness, and those
// equations are eliminated node by node. A frame whose every node is fixed
// or joined to a fixed node by members rigidly connected at both ends (with
// axial force and bending) is stable without them: those members let what
// they join move only as one body, which the fixed node holds, and all else
// only stiffens it.
//
// A pivot that falls far below its equation's assembled diagonal is settled
// by the physical question: the motion that it stands for (the equation's
// unknown 1, the later ones 0, the earlier ones back-substituted) has its
// strain energy recomputed in long double from the members' deformations,
// springs and group ties; a motion that strains nothing is a mechanism.
//
// Exempt are only the free turns that the structure allows (FreeTurns): on a
// frame, the rotation of a node whose member ends are all pinned; on a grid,
// whose members carry no torsion, the turn about the axis of the member (or
// the parallel members) bending at a node, both rotations when none bends
// there. A turn that a spring or a fixity holds is not free: where the held
// rotation has a part along the members' axis, the node's turns are left to
// the members, the springs and the supports, and a mechanism they allow is
// found as any other.
//
// The elimination runs in the order that narrows the profile (the paged
// path's own order where it reorders), so that a badly numbered structure
// costs no more than a well numbered one; a mechanism is then reported as
// the node order of the user's table finds it.
#pragma once

#include <optional>
#include <vector>

#include "analysis/shared/solver_tables.h"
#include "core/model.h"

namespace korvel::analysis {

// Two member directions whose cross product is at most this are parallel; a
// member axis (or an inclined roller's slide) with no more than this of a
// global axis lies across it.
inline constexpr long double ParallelSine = 1e-9L;

// The first equation (in the user's node order) that the structure cannot carry.
struct MechanismAt {
    int position = 0;   // node position 1..NodeCount
    int direction = 0;  // 1, 2 or 3: X, Y, θ on frames; Z, θx, θy on grids
    int equation = 0;   // 3·(position − 1) + direction
};

// The turns that the structure leaves free at each node, which no solution path reduces.
struct FreeTurn {
    enum class Kind { None, Rotation, GridAxis, GridBoth };
    Kind kind = Kind::None;  // Rotation: a frame node whose member ends are all pinned;
                             // GridAxis: a grid node turning about the axis (ax, ay) of its
                             // parallel bending members, or turning about X (1, 0) or Y
                             // (0, 1) alone where none bends and the other turn is held;
                             // GridBoth: a grid node where none bends
    double ax = 0.0, ay = 0.0;  // unit axis for GridAxis: the free turn is ax·θx + ay·θy
};

// By node position 1..NodeCount (entry 0 unused); every turn held (Kind::None)
// when the model's elements or springs cannot be read. `checked`: the
// model's tables where the caller has them checked (CheckedTables).
std::vector<FreeTurn> FreeTurns(const core::AnalysisModelRec& model, const SolverTables* checked = nullptr);

// Checks the model's structure: `mechanism` becomes its mechanism, or nothing
// when it is stable. False (and nothing) when the check cannot be made: a
// model whose elements or springs cannot be read (a node, section or length
// fault), which the solver stages report themselves.
bool CheckStructure(const core::AnalysisModelRec& model, std::optional<MechanismAt>& mechanism);
// The same, and `pagedOrder` becomes the paged path's node order
// (PagedSolveOrder) where the check found it on its way (a model of more than
// MaxInCoreNodes nodes whose elements can be read), else nothing; and
// `turnsHeld`, where given, true when the check found no free turn
// (FreeTurns all Kind::None).
bool CheckStructure(const core::AnalysisModelRec& model, std::optional<MechanismAt>& mechanism,
                    std::optional<std::vector<int>>* pagedOrder, bool* turnsHeld = nullptr);

// The mechanism of the model, or nothing when its structure is stable or
// cannot be checked.
std::optional<MechanismAt> FindMechanism(const core::AnalysisModelRec& model);

}  // namespace korvel::analysis
