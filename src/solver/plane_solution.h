// The linear static solution of a deck in its X-Z plane: three unknowns per
// node (X, Z and the rotation), beams with released ends and fixed-end
// forces, rigid and sprung boundary elements in any in-plane direction with
// prescribed displacements, and the nodal loads.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "solver/deck_companion.h"
#include "solver/deck_reader.h"

namespace korvel::solver {

struct PlaneResults {
    // Per deck node: UX, UY, UZ, RX, RY, RZ (the out-of-plane ones 0).
    std::vector<std::array<double, 6>> displacements;
    // Per beam: the end forces on the member in local axes, components 1..6
    // at end I, then 1..6 at end J (see deck_reader.h for the axes).
    std::vector<std::array<double, 12>> beamForces;
    // Per boundary element: the force of the element on its node along its
    // direction, that force's deck X, Y, Z components, the moment about the
    // direction, and the node's translation along and rotation about it.
    std::vector<std::array<double, 7>> boundaryForces;
    // The relative error of the displacements as the refinement measured it.
    MeasuredAccuracy accuracy;
};

// A load on a motion that nothing resists (a turn at a hinge, a node of
// members without bending loaded across them): a deck node (from 1) and the
// direction ("X", "Z" or "RY").
class UnstableNode : public KorvelError {
public:
    UnstableNode(int deckNode, std::string direction);
    int DeckNode() const { return m_deckNode; }
    const std::string& Direction() const { return m_direction; }

private:
    int m_deckNode;
    std::string m_direction;
};

// A stiffness that rounding has left nothing of: a pivot of exactly 0 at an
// unknown that other unknowns couple to, or one that is not a finite number;
// the deck node (from 1) and direction of that unknown.
class LostStiffnessNode : public KorvelError {
public:
    LostStiffnessNode(int deckNode, std::string direction);
    int DeckNode() const { return m_deckNode; }
    const std::string& Direction() const { return m_direction; }

private:
    int m_deckNode;
    std::string m_direction;
};

// Solves the deck and measures the solution: the residual of the exact model
// (the deck's exact values, see ExactValuesOf) in long double, corrections
// solved with the factors at hand while they shrink (the factors of the
// exact values where the deck's own are not good enough), the error that
// remains as the last corrections show it (infinite when they do not
// converge). A first correction of at most 1e-8 leaves the solution as the
// deck's values give it. Whether the structure is a mechanism is not decided
// here: a pivot is refused only where the arithmetic fails (LostStiffnessNode).
// A deck outside what the plane solution covers (a node free out of the
// plane, an out-of-plane end release, a beam of length 0, contradicting
// supports) raises KorvelError; a load on a free motion UnstableNode.
PlaneResults SolvePlane(const Deck& deck);

// Solves every load case of a deck of several (its first in place, the
// others in `moreCases`) as SolvePlane solves each alone, with the same
// arithmetic: the structure is set up, and its stiffness factorised, once.
// Each case's results go to `take` as soon as they are made, in case order;
// a failure in any case raises as SolvePlane raises. The deck's cases are
// put in place on the way and stand as read afterwards.
void SolvePlaneCases(Deck& deck, const std::function<void(int loadCase, const PlaneResults& results)>& take);

}  // namespace korvel::solver
