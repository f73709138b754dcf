// Deck element pieces.
#include "analysis/external/deck_pieces.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "analysis/external/deck_tables.h"
#include "platform/error.h"

namespace korvel::analysis {

namespace {

double PieceLength(const DeckTables& deck, int piece)
{
    const DeckNodeRec& a = deck.DeckNodes[deck.DeckElements[piece].NodeI];
    const DeckNodeRec& b = deck.DeckNodes[deck.DeckElements[piece].NodeJ];
    return std::hypot(b.X - a.X, b.Y - a.Y);
}

int LastPiece(const DeckTables& deck, int first)
{
    int p = first;
    while (deck.DeckElements[p].NextPiece != 0) p = deck.DeckElements[p].NextPiece;
    return p;
}

void MakeRigid(DeckTables& deck, int from, int to)
{
    for (int p = from; p != 0; p = deck.DeckElements[p].NextPiece) {
        deck.DeckElements[p].Material = deck.DeckMaterialCount;
        deck.DeckElements[p].SectionSet = deck.DeckSectionCount;
        if (p == to) break;
    }
}

// A node the deck adds at (x, y), which is (exactX, exactY) in long double.
int AppendNode(DeckTables& deck, double x, double y, long double exactX, long double exactY)
{
    DeckNodeRec& n = AppendDeckEntry(deck.DeckNodes, deck.DeckNodeCount);
    n.Seq = deck.DeckNodeCount;
    n.Node = 0;
    n.X = x;
    n.Y = y;
    n.ExactX = exactX;
    n.ExactY = exactY;
    return deck.DeckNodeCount;
}

int AppendCopy(DeckTables& deck, int piece)
{
    const DeckElementRec copy = deck.DeckElements[piece];
    DeckElementRec& e = AppendDeckEntry(deck.DeckElements, deck.DeckElementCount);
    e = copy;
    e.Seq = deck.DeckElementCount;
    return deck.DeckElementCount;
}

// Step A: the mid-point cut of every member.
void CutMidPoints(const core::AnalysisModelRec& model, const ModelNodeIndex& nodes, DeckTables& deck)
{
    for (int i = 1; i <= model.ElementCount; ++i) {
        const int e = AppendCopy(deck, i);
        deck.DeckElements[i].NextPiece = e;
        deck.DeckElements[e].PrevPiece = i;

        double xI = 0.0, yI = 0.0, xJ = 0.0, yJ = 0.0;
        nodes.NodeXY(model.Elements[i].NodeI, xI, yI);
        nodes.NodeXY(model.Elements[i].NodeJ, xJ, yJ);
        const int n = AppendNode(deck, (xI + xJ) / 2, (yI + yJ) / 2, (static_cast<long double>(xI) + xJ) / 2,
                                 (static_cast<long double>(yI) + yJ) / 2);

        DeckElementRec& first = deck.DeckElements[i];
        first.NodeJ = n;
        first.EndCodeJ = 0;
        first.EndKindJ = 2;
        DeckElementRec& second = deck.DeckElements[e];
        second.NodeI = n;
        second.EndCodeI = 0;
        second.EndKindI = 2;
        second.FixedEndSet = first.FixedEndSet != 0 ? first.FixedEndSet + 1 : 0;
    }
}

// One side of a member's rigid zones: the cut at distance d from end I,
// which is the fraction `ratio` of the way from end I at (x1, y1) to end J
// at (x2, y2).
void CutRigidSide(int side, int first, double d, double tol, double x1, double y1, double ux, double uy,
                  long double ratio, double x2, double y2, DeckTables& deck)
{
    if (side == 1 && d < tol) return;
    const int last = LastPiece(deck, first);
    double s = 0.0;
    int p = first;
    while (true) {
        s += PieceLength(deck, p);
        if (std::fabs(d - s) < tol) {
            // The cut is at p's J node.
            if (side == 1) {
                MakeRigid(deck, first, p);
            } else if (p != last) {
                MakeRigid(deck, deck.DeckElements[p].NextPiece, last);
            }
            return;
        }
        if (s > d) break;
        p = deck.DeckElements[p].NextPiece;
        if (p == 0) return;
    }

    // The cut lies inside p.
    const long double exactX = x1 + ratio * (static_cast<long double>(x2) - x1);
    const long double exactY = y1 + ratio * (static_cast<long double>(y2) - y1);
    const int n = AppendNode(deck, x1 + d * ux, y1 + d * uy, exactX, exactY);
    const int e = AppendCopy(deck, p);
    if (p == first) {
        const int formerNext = deck.DeckElements[p].NextPiece;
        DeckElementRec& before = deck.DeckElements[p];
        DeckElementRec& after = deck.DeckElements[e];
        after.NodeI = n;
        after.EndCodeI = 0;
        after.EndKindI = 1;
        after.PrevPiece = p;
        after.NextPiece = formerNext;
        before.NodeJ = n;
        before.EndCodeJ = 0;
        before.EndKindJ = 1;
        before.FixedEndSet = 0;
        before.NextPiece = e;
        if (formerNext != 0) deck.DeckElements[formerNext].PrevPiece = e;
        if (side == 1) {
            MakeRigid(deck, first, first);
        } else {
            MakeRigid(deck, e, LastPiece(deck, first));
        }
    } else {
        const int formerPrev = deck.DeckElements[p].PrevPiece;
        DeckElementRec& before = deck.DeckElements[e];
        DeckElementRec& after = deck.DeckElements[p];
        before.NodeJ = n;
        before.EndCodeJ = 0;
        before.EndKindJ = 1;
        before.PrevPiece = formerPrev;
        before.NextPiece = p;
        after.NodeI = n;
        after.EndCodeI = 0;
        after.EndKindI = 1;
        after.FixedEndSet = 0;
        after.PrevPiece = e;
        if (formerPrev != 0) deck.DeckElements[formerPrev].NextPiece = e;
        if (side == 1) {
            MakeRigid(deck, first, e);
        } else {
            MakeRigid(deck, p, LastPiece(deck, first));
        }
    }
}

// Step C: links between consecutive nodes of every same-displacement group.
void LinkGroups(core::AnalysisModelRec& model, DeckTables& deck)
{
    auto firstNode = [&](int number) -> core::NodeRec* {
        for (int p = 1; p <= model.NodeCount; ++p) {
            if (model.Nodes[p].Node == number) return &model.Nodes[p];
        }
        return nullptr;
    };

    // The node that holds each group: its first node fixed in X in the order
    // of the node table, as on the built-in path, decided on the codes as
    // read before any is freed.
    std::set<int> holding;
    for (int g = 1; g <= model.SameDispCount; ++g) {
        const core::SameDispGroupRec& group = model.SameDispGroups[g];
        const int count = std::min(group.NodeCount, core::MaxGroupNodes);
        const std::set<int> members(group.Nodes.begin() + 1, group.Nodes.begin() + 1 + std::max(count, 0));
        for (int p = 1; p <= model.NodeCount; ++p) {
            if (model.Nodes[p].CodeU == 1 && members.count(model.Nodes[p].Node) != 0) {
                holding.insert(model.Nodes[p].Node);
                break;
            }
        }
    }

    for (int g = 1; g <= model.SameDispCount; ++g) {
        const core::SameDispGroupRec& group = model.SameDispGroups[g];
        const int count = std::min(group.NodeCount, core::MaxGroupNodes);
        for (int k = 1; k < count; ++k) {
            const int a = group.Nodes[k];
            const int b = group.Nodes[k + 1];
            for (const int number : {a, b}) {
                core::NodeRec* node = firstNode(number);
                if (node != nullptr && node->CodeU == 1 && holding.count(number) == 0) {
                    node->CodeU = 0;
                    deck.DeckFreedGroupNodes.push_back(number);
                }
            }
            const int deckA = DeckNodeNumber(deck, a);
            const int deckB = DeckNodeNumber(deck, b);
            if (deckA == 0 || deckB == 0) continue;
            DeckElementRec& link = AppendDeckEntry(deck.DeckElements, deck.DeckElementCount);
            link.Seq = deck.DeckElementCount;
            link.Elem = 0;
            link.NodeI = deckA;
            link.NodeJ = deckB;
            link.EndCodeI = 9;
            link.EndCodeJ = 9;
            link.Material = deck.DeckMaterialCount;
            link.SectionSet = deck.DeckSectionCount;
        }
    }
}

}  // namespace

int GetRigidZoneRatios(int position, const core::AnalysisModelRec& model, double& lambdaI, double& lambdaJ)
{
    const int type = model.Elements[position].RigidType;
    for (int r = 1; r <= model.RigidZoneCount; ++r) {
        if (model.RigidZones[r].RigidType == type) {
            lambdaI = model.RigidZones[r].LambdaI;
            lambdaJ = model.RigidZones[r].LambdaJ;
            return 1;
        }
    }
    return 0;
}

namespace {

// The rigid zones of the member at a position whose ends lie at (x1, y1)
// and (x2, y2).
void InsertRigidZones(int position, double x1, double y1, double x2, double y2, double lambdaI, double lambdaJ,
                      DeckTables& deck)
{
    const double L = std::hypot(x2 - x1, y2 - y1);
    const double ux = CheckedDivide(x2 - x1, L, "剛域のある部材の長さが０です");
    const double uy = CheckedDivide(y2 - y1, L, "剛域のある部材の長さが０です");
    const double tol = L / 1000;
    CutRigidSide(1, position, lambdaI * L, tol, x1, y1, ux, uy, lambdaI, x2, y2, deck);
    CutRigidSide(2, position, (1 - lambdaJ) * L, tol, x1, y1, ux, uy, 1 - static_cast<long double>(lambdaJ), x2, y2,
                 deck);
}

}  // namespace

void InsertRigidZoneElements(int position, const core::AnalysisModelRec& model, double lambdaI, double lambdaJ,
                             DeckTables& deck)
{
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    GetNodeXY(model, model.Elements[position].NodeI, x1, y1);
    GetNodeXY(model, model.Elements[position].NodeJ, x2, y2);
    InsertRigidZones(position, x1, y1, x2, y2, lambdaI, lambdaJ, deck);
}

void CutMemberPieces(core::AnalysisModelRec& model, DeckTables& deck)
{
    const ModelNodeIndex nodes(model);
    CutMidPoints(model, nodes, deck);
    for (int i = 1; i <= model.ElementCount; ++i) {
        if (model.Elements[i].RigidType == 0) continue;
        double lambdaI = 0.0, lambdaJ = 0.0;
        if (GetRigidZoneRatios(i, model, lambdaI, lambdaJ) == 1) {
            double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
            nodes.NodeXY(model.Elements[i].NodeI, x1, y1);
            nodes.NodeXY(model.Elements[i].NodeJ, x2, y2);
            InsertRigidZones(i, x1, y1, x2, y2, lambdaI, lambdaJ, deck);
        }
    }
    if (model.AnalysisType == 2) LinkGroups(model, deck);
}

}  // namespace korvel::analysis

