// The order in which the nodes' unknowns are numbered: reverse Cuthill-McKee
// over the members, so that the band and the profile of the stiffness stay
// narrow whatever the user's own numbering. Used by the solver program for
// its deck (whose added mid-point and rigid-zone nodes come last) and by the
// built-in solver.
#pragma once

#include <utility>
#include <vector>

namespace korvel {

// The nodes 0 .. nodeCount - 1 in numbering order; edges are pairs of nodes
// (each within 0 .. nodeCount - 1; repeats and loops are harmless).
std::vector<int> ReverseCuthillMcKee(int nodeCount, const std::vector<std::pair<int, int>>& edges);

}  // namespace korvel
