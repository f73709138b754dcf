// The loads along a member in one load case (member, CMQ and temperature
// loads) as the six fixed-end forces of the member fixed at both ends over its
// whole length, for the external solver's deck.
#pragma once

#include <unordered_map>
#include <vector>

#include "analysis/external/deck_tables.h"
#include "analysis/shared/element_loads.h"
#include "core/model.h"

namespace korvel::analysis {

// The sum of the fixed-end forces of every member-load, CMQ and temperature
// card of the load case that names the element, in member axes and in the
// member-force convention of the built-in solver (so the deck and the
// built-in load vectors agree). End releases are not applied: the deck's
// element releases carry them. End moments are formed only when the section
// set of the element's section has a moment of inertia that is not 0.
// Returns 1 when at least one card names the element, else 0 with zeros in
// `forces` (Mc is not used). The moments of inertia are those of the
// deck's section sets, which must be built. A card that cannot be evaluated
// raises KorvelError.
int ElementDeckLoads(int elementNumber, int loadCase, const core::AnalysisModelRec& model, const DeckTables& deck,
                     EndForces& forces);

// The member-load, CMQ and temperature cards of one load case by the element
// number they name, each list in card order, the first element row of every
// element number and the model's node index: the deck writer looks the cards
// and the end coordinates of every element up here instead of going through
// all cards and nodes for each element.
struct DeckLoadCards {
    explicit DeckLoadCards(const core::AnalysisModelRec& model) : nodes(model) {}
    int loadCase = 0;
    std::unordered_map<int, std::vector<int>> member, cmq, temperature;
    FirstPositions firstElementRow;
    ModelNodeIndex nodes;
};
DeckLoadCards IndexDeckLoadCards(const core::AnalysisModelRec& model, int loadCase);

// ElementDeckLoads with the cards of its load case looked up in `cards`.
int ElementDeckLoads(int elementNumber, const core::AnalysisModelRec& model, const DeckTables& deck,
                     EndForces& forces, const DeckLoadCards& cards);

}  // namespace korvel::analysis
