// Spring reactions.
#include "analysis/shared/spring_reactions.h"

#include <array>
#include <vector>

#include "analysis/shared/stiffness_records.h"
#include "platform/error.h"

namespace korvel::analysis {

// Overwrites the reactions in sprung directions of R with the force of the springs. Each card is
// first resolved to a node position and solver-unit constants, so an unknown node number throws
// before R is touched. One pass then clears every sprung entry and a second subtracts k × D card
// by card.
void PutSpringReactions(const core::AnalysisModelRec& model, const NumberMap& nodePosition, SpringDirections which,
                        const CaseMatrix& D, CaseMatrix& R)
{
    struct Card {
        int position;
        std::array<double, 3> k;  // t/m and t·m/rad per direction
    };
    std::vector<Card> cards;
    for (int s = 1; s <= model.SpringCount; ++s) {
        const core::SpringRec& spring = model.Springs[s];
        const int p = nodePosition.Find(spring.Node);
        if (p == 0) {
            throw KorvelError("支点ばねデータ： 指定の節点番号(" + NumberText(spring.Node) + ")が存在しません");
        }
        cards.push_back({p, SpringConstants(model, spring)});
    }
    const auto sprung = [&](int p, int d) {
        const core::NodeRec& n = model.Nodes[static_cast<std::size_t>(p)];
        const int code = d == 0 ? n.CodeU : d == 1 ? n.CodeV : n.CodeR;
        // A code of 3 counts as sprung under CodeAboveOne but not under CodeTwo; 0 and 1 count
        // under neither.
        return which == SpringDirections::CodeAboveOne ? code > 1 : code == 2;
    };
    const int cases = R.Cases();
    // What the elements left in a spring direction gives way to the force of all its cards.
    for (const Card& card : cards) {
        for (int d = 0; d < 3; ++d) {
            if (!sprung(card.position, d)) continue;
            for (int lc = 1; lc <= cases; ++lc) R(lc, 3 * card.position - 2 + d) = 0.0;
        }
    }
    // Clearing inside this loop would lose earlier cards of the same node: constants 100 and 50
    // with D = 0.01 must leave −1.5, not −0.5.
    for (const Card& card : cards) {
        for (int d = 0; d < 3; ++d) {
            if (!sprung(card.position, d)) continue;
            const int e = 3 * card.position - 2 + d;
            for (int lc = 1; lc <= cases; ++lc) R(lc, e) = CheckedFinite(R(lc, e) - card.k[d] * D(lc, e));
        }
    }
}

}  // namespace korvel::analysis
