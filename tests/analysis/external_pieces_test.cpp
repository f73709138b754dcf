// Deck element pieces: the mid-point cut, the rigid-zone cuts in every
// position, the fixed-end sets that move to the flexible pieces, and the
// links of same-displacement groups.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/external/deck_tables.h"
#include "analysis/external/solver_input.h"
#include "analysis/shared/analysis_run.h"
#include "solver_test_support.h"

namespace korvel::analysis {
namespace {

using testing::ModelBuilder;
using testing::WorkFolderGuard;

// One deck piece copied out by value, so that it outlives the deck it was read from. Only X is
// kept, which is enough because the members read through it are horizontal.
struct Piece {
    double xI, xJ;
    bool rigid;
    // Number of the piece's set of fixed-end forces; 0 means that it carries none.
    int fixedEndSet;
    // What kind of point each end is: the tests expect 2 at the mid-point cut and 1 at the face of
    // a rigid zone.
    int kindI, kindJ;
};

// The pieces of the member at position 1, from end I to end J.
std::vector<Piece> Chain(const DeckTables& deck)
{
    std::vector<Piece> chain;
    for (int p = 1; p != 0; p = deck.DeckElements[p].NextPiece) {
        const DeckElementRec& e = deck.DeckElements[p];
        // The last material in the deck is the rigid one, so a piece is recognised as rigid by its
        // material number alone.
        chain.push_back({deck.DeckNodes[e.NodeI].X, deck.DeckNodes[e.NodeJ].X, e.Material == deck.DeckMaterialCount,
                         e.FixedEndSet, e.EndKindI, e.EndKindJ});
        if (e.NextPiece != 0) {
            // The backward link is checked on each step, so every test that walks a chain also
            // tests that both directions agree.
            EXPECT_EQ(p, deck.DeckElements[e.NextPiece].PrevPiece);
        }
    }
    return chain;
}

// A horizontal member of 10 m between two fixed nodes, with a uniform load
// so that it has fixed-end sets, and the rigid-zone ratios given.
std::vector<Piece> PiecesOf(analysis::AnalysisRun& run, double lambdaI, double lambdaJ, int* newNodes = nullptr)
{
    WorkFolderGuard work;
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 10, 0, 1, 1, 1).Section(1, 0.01, 0.001, 0, 2e7);
    b.Rigid(7, lambdaI, lambdaJ).Element(1, 1, 2, 1, 0, 0, 7).MemberLoad(1, 1, -1, 0);
    core::AnalysisModelRec m = b.Model();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns a vector.
    EXPECT_EQ("", run.AnalysisErrorText) << run.AnalysisErrorDetail;
    // The model's own two nodes are taken off, which leaves the nodes made by the cuts.
    if (newNodes != nullptr) *newNodes = deck.DeckNodeCount - 2;
    return Chain(deck);
}

TEST(ExternalPieces, MemberWithoutRigidZoneIsTwoPiecesJoinedAtItsMidPoint)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    ModelBuilder b(1, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 6, 0, 1, 1, 1).Section(1, 0.01, 0.001, 0, 2e7).Element(1, 1, 2, 1, 1, 0);
    b.MemberLoad(1, 1, -1, 0);
    core::AnalysisModelRec m = b.Model();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    const std::vector<Piece> chain = Chain(deck);
    ASSERT_EQ(2u, chain.size());
    EXPECT_EQ(3.0, chain[0].xJ);
    EXPECT_EQ(2, chain[0].kindJ);
    EXPECT_EQ(2, chain[1].kindI);
    // Each half has a set of its own, since the load is spread over both.
    EXPECT_EQ(1, chain[0].fixedEndSet);
    EXPECT_EQ(2, chain[1].fixedEndSet);
    // The pin stays at the member's own end, the cut is rigid.
    EXPECT_EQ(1, deck.DeckElements[1].EndCodeI);
    EXPECT_EQ(0, deck.DeckElements[1].EndCodeJ);
    EXPECT_EQ(0, deck.DeckElements[2].EndCodeI);
}

TEST(ExternalPieces, RigidZonesAtBothEndsMakeFourPiecesWithTheLoadsOnTheFlexibleOnes)
{
    analysis::AnalysisRun run;
    int newNodes = 0;
    // The faces lie at 2 m and 10 − 1 = 9 m and the mid-point at 5 m, so the pieces run 0–2, 2–5,
    // 5–9 and 9–10.
    const std::vector<Piece> chain = PiecesOf(run, 0.2, 0.1, &newNodes);
    ASSERT_EQ(4u, chain.size());
    EXPECT_EQ(3, newNodes);  // the mid-point and the two faces
    EXPECT_DOUBLE_EQ(2.0, chain[0].xJ);
    EXPECT_DOUBLE_EQ(5.0, chain[1].xJ);
    EXPECT_DOUBLE_EQ(9.0, chain[2].xJ);
    EXPECT_TRUE(chain[0].rigid);
    EXPECT_FALSE(chain[1].rigid);
    EXPECT_FALSE(chain[2].rigid);
    EXPECT_TRUE(chain[3].rigid);
    // The sets stay with the two halves' flexible parts, still numbered 1 and 2, although these
    // are now the second and third pieces.
    EXPECT_EQ(0, chain[0].fixedEndSet);
    EXPECT_EQ(1, chain[1].fixedEndSet);
    EXPECT_EQ(2, chain[2].fixedEndSet);
    EXPECT_EQ(0, chain[3].fixedEndSet);
    EXPECT_EQ(1, chain[0].kindJ);
    EXPECT_EQ(1, chain[1].kindI);
    EXPECT_EQ(1, chain[3].kindI);
}

TEST(ExternalPieces, CutAtTheMidPointMakesTheWholeHalfRigid)
{
    analysis::AnalysisRun run;
    int newNodes = 0;
    // The face falls at 5 m, exactly on the mid-point, so both share one node. A second node there
    // would leave a piece of no length between them.
    const std::vector<Piece> chain = PiecesOf(run, 0.5, 0.0, &newNodes);
    ASSERT_EQ(2u, chain.size());
    EXPECT_EQ(1, newNodes);
    EXPECT_TRUE(chain[0].rigid);
    EXPECT_FALSE(chain[1].rigid);
}

TEST(ExternalPieces, ZeroRatioGivesNoRigidPiece)
{
    analysis::AnalysisRun run;
    int newNodes = 0;
    const std::vector<Piece> chain = PiecesOf(run, 0.0, 0.3, &newNodes);
    ASSERT_EQ(3u, chain.size());
    EXPECT_EQ(2, newNodes);
    EXPECT_FALSE(chain[0].rigid);
    EXPECT_DOUBLE_EQ(7.0, chain[1].xJ);
    EXPECT_TRUE(chain[2].rigid);
}

TEST(ExternalPieces, CutBeyondTheMidPointMakesTheFirstPieceAndThePieceToTheCutRigid)
{
    analysis::AnalysisRun run;
    // The face at 6 m lies past the mid-point, which is still cut: the pieces are 0–5 and 5–6,
    // both rigid, and 6–10, flexible.
    const std::vector<Piece> chain = PiecesOf(run, 0.6, 0.0);
    ASSERT_EQ(3u, chain.size());
    EXPECT_DOUBLE_EQ(5.0, chain[0].xJ);
    EXPECT_DOUBLE_EQ(6.0, chain[1].xJ);
    EXPECT_TRUE(chain[0].rigid);
    EXPECT_TRUE(chain[1].rigid);
    EXPECT_FALSE(chain[2].rigid);
}

TEST(ExternalPieces, GroupOfThreeNodesGetsTwoPinnedLinks)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    ModelBuilder b(2, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3, 1, 0, 0).Node(3, 4, 3, 1, 0, 0).Node(4, 8, 3).Node(5, 4, 0, 1, 1, 1);
    // Node 4 is on no member; only the group ties it to the frame.
    b.Section(1, 0.01, 0.001, 0, 2e7).Element(1, 1, 2, 1).Element(2, 5, 3, 1);
    b.Group(1, {2, 3, 4});
    core::AnalysisModelRec m = b.Model();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    ASSERT_EQ("", run.AnalysisErrorText);
    // Two members of two halves each make four pieces, and the links follow them as elements 5 and
    // 6.
    ASSERT_EQ(6, deck.DeckElementCount);
    for (int e = 5; e <= 6; ++e) {
        // A link stands for no member of the model, hence the 0. It has the rigid material, so
        // that it keeps the distance between its nodes, and the same end code at both ends.
        EXPECT_EQ(0, deck.DeckElements[e].Elem);
        EXPECT_EQ(9, deck.DeckElements[e].EndCodeI);
        EXPECT_EQ(9, deck.DeckElements[e].EndCodeJ);
        EXPECT_EQ(deck.DeckMaterialCount, deck.DeckElements[e].Material);
    }
    // The links run from each node to the next in the group, 2–3 and 3–4, so n nodes need n − 1
    // links.
    EXPECT_EQ(2, deck.DeckElements[5].NodeI);
    EXPECT_EQ(3, deck.DeckElements[5].NodeJ);
    EXPECT_EQ(3, deck.DeckElements[6].NodeI);
    EXPECT_EQ(4, deck.DeckElements[6].NodeJ);
    // Node 2, the group's first node fixed in X, holds it; node 3 is freed.
    EXPECT_EQ(1, m.Nodes[2].CodeU);
    // WriteSolverInput changes the support codes in the model passed to it, so m has to be read
    // after the call. Node 3 was entered as fixed in X.
    EXPECT_EQ(0, m.Nodes[3].CodeU);
}

TEST(ExternalPieces, GroupIsHeldAtItsFirstFixedNodeInTheNodeTable)
{
    analysis::AnalysisRun run;
    WorkFolderGuard work;
    ModelBuilder b(2, 1);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3, 1, 0, 0).Node(3, 4, 3, 1, 0, 0).Node(4, 4, 0, 1, 1, 1);
    b.Section(1, 0.01, 0.001, 0, 2e7).Element(1, 1, 2, 1).Element(2, 4, 3, 1);
    // Node 3 is listed first on purpose: the node that keeps its support is chosen by the order of
    // the node table, not by the order in the group.
    b.Group(1, {3, 2});
    core::AnalysisModelRec m = b.Model();
    DeckTables deck;
    WriteSolverInput(run, m, 1, deck);
    ASSERT_EQ("", run.AnalysisErrorText);
    EXPECT_EQ(1, m.Nodes[2].CodeU);
    EXPECT_EQ(0, m.Nodes[3].CodeU);
    // The freed node is also recorded in the deck, as the model's code no longer shows that it was
    // fixed.
    EXPECT_EQ(std::vector<int>{3}, deck.DeckFreedGroupNodes);
}

}  // namespace
}  // namespace korvel::analysis
