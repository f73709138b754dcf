// The loads along a member in one load case (member, CMQ and temperature
// loads) as the six fixed-end forces of the member fixed at both ends over its
// whole length, for the external solver's deck.
#pragma once

#include <algorithm>
#include <utility>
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

// Rows of a card table by the element number they name: rows added in
// increasing order, looked up once all are in (Seal) in that order.
class CardRowsByElement {
public:
    using Entry = std::pair<int, int>;  // element number, card row
    void Add(int element, int row) { m_entries.emplace_back(element, row); }
    void Seal() { std::sort(m_entries.begin(), m_entries.end()); }
    // The rows that name the element, in card order.
    std::pair<std::vector<Entry>::const_iterator, std::vector<Entry>::const_iterator> Of(int element) const
    {
        const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), Entry{element, 0});
        auto last = first;
        while (last != m_entries.end() && last->first == element) ++last;
        return {first, last};
    }

private:
    std::vector<Entry> m_entries;
};

// The member-load, CMQ and temperature cards of one load case by the element
// number they name, each list in card order, the first element row of every
// element number and the model's node index: the deck writer looks the cards
// and the end coordinates of every element up here instead of going through
// all cards and nodes for each element.
struct DeckLoadCards {
    explicit DeckLoadCards(const core::AnalysisModelRec& model) : nodes(model) {}
    int loadCase = 0;
    CardRowsByElement member, cmq, temperature;
    FirstPositions firstElementRow;
    ModelNodeIndex nodes;
};
DeckLoadCards IndexDeckLoadCards(const core::AnalysisModelRec& model, int loadCase);

// ElementDeckLoads with the cards of its load case looked up in `cards`.
int ElementDeckLoads(int elementNumber, const core::AnalysisModelRec& model, const DeckTables& deck,
                     EndForces& forces, const DeckLoadCards& cards);

}  // namespace korvel::analysis
