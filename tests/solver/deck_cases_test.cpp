// Decks of several load cases: the cases' loads and fixed-end sets read
// apart, refusals of what does not fit, and each case solved with the
// structure's factors exactly as its own deck is solved alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "deck_builder.h"
#include "solver/deck_reader.h"
#include "solver/plane_solution.h"

namespace korvel::solver {
namespace {

using testing::Card;

// A cantilever of two nodes and one beam in `cases` load cases: fixed-end
// sets `sets` in all (one block per case, the beam naming set 1 of the
// first), and nodal loads on node 2, FX = 10 × the case, in the case each
// names.
std::vector<std::string> CantileverDeck(int cases, int sets, const std::vector<int>& loadCases)
{
    const auto five = [](int n) {
        std::string s = std::to_string(n);
        return std::string(5 - s.size(), ' ') + s;
    };
    std::vector<std::string> lines = {
        Card({{86, "%Ver.4"}}, 85),
        Card({{1, "    2"}, {6, "    2"}, {11, five(cases)}, {16, "    0    0    0    0    0    0"}}, 85),
        Card({{1, "    1"}, {6, "    1    1    1    1    1    1"}, {36, "         0"}, {56, "         0"}}),
        Card({{1, "    2"}, {6, "    0    1    0    1    0    1"}, {36, "         4"}, {56, "         0"}}),
        Card({{1, "    2"}, {6, "    1"}, {11, "    1"}, {16, five(sets)}, {21, "    1"}}),
        Card({{1, "    1"}, {6, "  20000000"}, {16, "      0.25"}}),
        Card({{1, "    1"}, {6, "      0.01"}, {16, "      0.01"}, {26, "         0"}, {36, "     0.001"},
              {46, "     0.001"}, {56, "     0.001"}}),
        "", "", ""};
    for (int s = 1; s <= sets; ++s) {
        lines.push_back(Card({{1, five(s)}, {6, "  " + std::to_string(s) + ".00000"}}));
        lines.push_back(Card({{26, "        -" + std::to_string(s)}}));
    }
    lines.push_back(Card({{1, "    1"}, {6, "    1"}, {11, "    2"}, {21, "    1"}, {26, "    1"}, {31, sets > 0 ? "    1" : "    0"},
                          {51, "000000"}, {57, "000000"}}));
    lines.push_back("         0        -1         ");
    lines.push_back(Card({{1, "    7"}, {6, "    0"}}));
    lines.push_back("         1");
    for (const int lc : loadCases) {
        lines.push_back(Card({{1, "    2"}, {6, five(lc)}, {11, "      " + std::to_string(10 * lc) + ".0"}}));
    }
    lines.push_back("");
    lines.push_back("         1");
    return lines;
}

TEST(DeckCases, EachCaseKeepsItsOwnLoadsAndFixedEndSets)
{
    const Deck deck = ReadDeck(CantileverDeck(3, 3, {1, 3, 3, 2}));
    ASSERT_EQ(deck.Cases(), 3);
    ASSERT_EQ(deck.fixedEndSets.size(), 1u);
    EXPECT_EQ(deck.fixedEndSets[0].f[0], 1.0);
    EXPECT_EQ(deck.loads[1][0], 10.0);
    ASSERT_EQ(deck.moreCases.size(), 2u);
    EXPECT_EQ(deck.moreCases[0].fixedEndSets[0].f[0], 2.0);
    EXPECT_EQ(deck.moreCases[0].fixedEndSets[0].f[8], -2.0);
    EXPECT_EQ(deck.moreCases[0].loads[1][0], 20.0);
    EXPECT_EQ(deck.moreCases[1].fixedEndSets[0].f[0], 3.0);
    EXPECT_EQ(deck.moreCases[1].loads[1][0], 60.0);  // two cards of case 3 add up
    EXPECT_EQ(deck.beams[0].fixedEndSet, 1);

    // A swap puts a case in the first's place, and a second puts it back.
    Deck swapped = deck;
    SwapDeckCase(swapped, 3);
    EXPECT_EQ(swapped.loads[1][0], 60.0);
    EXPECT_EQ(swapped.fixedEndSets[0].f[0], 3.0);
    SwapDeckCase(swapped, 3);
    EXPECT_EQ(swapped.loads[1][0], 10.0);
    EXPECT_EQ(swapped.moreCases[1].loads[1][0], 60.0);
}

TEST(DeckCases, RefusesSetsThatDoNotFillEveryCaseAndLoadsOfNoCase)
{
    const struct {
        const char* what;
        std::vector<std::string> deck;
        const char* words;
    } cases[] = {{"three sets for two cases", CantileverDeck(2, 3, {1, 2}), "荷重ケース数で割り切れません"},
                 {"a load of case 3 of two", CantileverDeck(2, 2, {1, 3}), "荷重ケース"},
                 {"no case", CantileverDeck(0, 0, {}), "荷重ケース数"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadDeck(c.deck);
            ADD_FAILURE() << "read";
        } catch (const DeckError& e) {
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

// A portal on an inclined roller with a pinned strut, each case's loads
// (nodal loads, fixed-end sets) set by `loads`.
testing::DeckBuilder Portal()
{
    testing::DeckBuilder b;
    b.Node(0, 0, true, true, true).Node(6, 0).Node(0, 3.5).Node(6, 3.5).Node(3, 3.5);
    b.Material(2.1e7, 0.3).Material(2.1e7, 0.5).Section(0.0256, 0.000546, 0.0128).Section(0.003, 1e-6);
    b.Beam(1, 3).Beam(2, 4).Beam(3, 5, 1, 1, 1).Beam(5, 4, 1, 1, 2).Beam(1, 4, 2, 2, 0, true, true);
    b.Boundary(2, 0.5, 0, 0.8660254037844386).Boundary(2, 0, -1, 0);
    return b;
}

Deck PortalCase(int lc)
{
    testing::DeckBuilder b = Portal();
    b.FixedEnd(0, 1.5 * lc, 0.9 * lc, 0, 1.5 * lc, -0.9 * lc).FixedEnd(0.1 * lc, 2.0, 1.1, 0, 2.0 - lc, -1.1);
    b.Load(3, 1.0 + lc, -2.0, 0.25 * lc).Load(5, 0, lc == 2 ? 0 : -3, 0);
    return b.Get();
}

void ExpectSame(const PlaneResults& a, const PlaneResults& b)
{
    ASSERT_EQ(a.displacements.size(), b.displacements.size());
    ASSERT_EQ(a.beamForces.size(), b.beamForces.size());
    ASSERT_EQ(a.boundaryForces.size(), b.boundaryForces.size());
    EXPECT_EQ(std::memcmp(a.displacements.data(), b.displacements.data(), a.displacements.size() * sizeof(a.displacements[0])), 0);
    EXPECT_EQ(std::memcmp(a.beamForces.data(), b.beamForces.data(), a.beamForces.size() * sizeof(a.beamForces[0])), 0);
    EXPECT_EQ(std::memcmp(a.boundaryForces.data(), b.boundaryForces.data(),
                          a.boundaryForces.size() * sizeof(a.boundaryForces[0])),
              0);
    EXPECT_EQ(a.accuracy.error, b.accuracy.error);
    EXPECT_EQ(a.accuracy.deckNode, b.accuracy.deckNode);
    EXPECT_EQ(a.accuracy.direction, b.accuracy.direction);
}

// However many cases, each is solved as its own deck alone, and taken in
// order.
TEST(DeckCases, EachCaseIsSolvedAsItsOwnDeckAlone)
{
    for (const int cases : {3, 7}) {
        SCOPED_TRACE(cases);
        Deck deck = PortalCase(1);
        for (int lc = 2; lc <= cases; ++lc) {
            const Deck alone = PortalCase(lc);
            deck.moreCases.push_back({alone.fixedEndSets, alone.loads, {}});
        }
        std::vector<PlaneResults> together;
        SolvePlaneCases(deck, [&](int lc, const PlaneResults& r) {
            EXPECT_EQ(lc, static_cast<int>(together.size()) + 1);
            together.push_back(r);
        });
        ASSERT_EQ(together.size(), static_cast<std::size_t>(cases));
        for (int lc = 1; lc <= cases; ++lc) {
            SCOPED_TRACE(lc);
            ExpectSame(together[lc - 1], SolvePlane(PortalCase(lc)));
        }
        // The deck stands as it was given.
        EXPECT_EQ(deck.loads[2][0], 2.0);
        EXPECT_EQ(deck.moreCases[1].loads[2][0], 4.0);
    }
}

// Two members pinned into a middle node: case `lc` loads it down by lc, or,
// in case `turned`, turns it, which nothing resists.
Deck HingeCase(int lc, int turned)
{
    testing::DeckBuilder d;
    d.Node(0, 0, true, true, true).Node(3, 0).Node(6, 0, true, true, true).Material(2.1e7).Section(0.01, 1e-4);
    d.Beam(1, 2, 1, 1, 0, false, true).Beam(2, 3, 1, 1, 0, true, false);
    if (lc == turned) {
        d.Load(2, 0, 0, 1.0);
    } else {
        d.Load(2, 0, -lc, 0);
    }
    return d.Get();
}

// A case whose loads nothing resists is refused in its turn: the cases
// before it are taken (each as its own deck alone), none after it, and the
// deck stands as it was given.
TEST(DeckCases, ACaseNothingResistsEndsTheCasesInItsTurn)
{
    for (const int turned : {2, 4, 6}) {
        SCOPED_TRACE(turned);
        Deck deck = HingeCase(1, turned);
        for (int lc = 2; lc <= 7; ++lc) {
            const Deck alone = HingeCase(lc, turned);
            deck.moreCases.push_back({alone.fixedEndSets, alone.loads, {}});
        }
        std::vector<PlaneResults> taken;
        try {
            SolvePlaneCases(deck, [&](int lc, const PlaneResults& r) {
                EXPECT_EQ(lc, static_cast<int>(taken.size()) + 1);
                taken.push_back(r);
            });
            ADD_FAILURE() << "no instability reported";
        } catch (const UnstableNode& e) {
            EXPECT_EQ(2, e.DeckNode());
            EXPECT_EQ("RY", e.Direction());
        }
        ASSERT_EQ(taken.size(), static_cast<std::size_t>(turned - 1));
        for (int lc = 1; lc < turned; ++lc) {
            SCOPED_TRACE(lc);
            ExpectSame(taken[lc - 1], SolvePlane(HingeCase(lc, turned)));
        }
        EXPECT_EQ(deck.loads[1][2], -1.0);
        EXPECT_EQ(deck.moreCases[0].loads[1][2], turned == 2 ? 0.0 : -2.0);
    }
}

}  // namespace
}  // namespace korvel::solver
