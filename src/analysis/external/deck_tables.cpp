// Deck tables and their lookups.
#include "analysis/external/deck_tables.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "analysis/shared/frame_factors.h"

namespace korvel::analysis {

namespace {

std::string Upper(const std::string& text)
{
    std::string u = text;
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return u;
}

}  // namespace

int DeckNodeLookup::Find(const std::vector<DeckNodeRec>& nodes, int nodeCount, int node) const
{
    if (m_indexed > nodeCount) {
        m_index.clear();
        m_indexed = 0;
    }
    while (m_indexed < nodeCount) {
        ++m_indexed;
        m_index.try_emplace(nodes[m_indexed].Node, nodes[m_indexed].Seq);
    }
    const auto found = m_index.find(node);
    return found == m_index.end() ? 0 : found->second;
}

double ElementFrameFactor(int position, const core::AnalysisModelRec& model, int& factorIndex)
{
    factorIndex = 0;
    if (model.FrameFactorCount <= 0) return 1.0;
    return ElementFrameFactor(position, ModelNodeIndex(model), factorIndex);
}

double ElementFrameFactor(int position, const ModelNodeIndex& nodes, int& factorIndex)
{
    factorIndex = 0;
    const core::AnalysisModelRec& model = nodes.Model();
    if (model.FrameFactorCount <= 0) return 1.0;
    double xI = 0.0, yI = 0.0, xJ = 0.0, yJ = 0.0;
    nodes.ElementEnds(model.Elements[position], xI, yI, xJ, yJ);
    const double alpha = FrameFactor(model, {xI, xJ});
    // The card that gives the factor: the first whose factor it is. A factor
    // of 1 keeps the unscaled block, whose values are the same.
    if (alpha != 1.0) {
        for (int k = 1; k <= model.FrameFactorCount; ++k) {
            if (model.FrameFactors[k].Alpha == alpha) {
                factorIndex = k;
                break;
            }
        }
    }
    return alpha;
}

double NodeFrameFactor(int node, const core::AnalysisModelRec& model, const DeckTables& deck)
{
    if (model.FrameFactorCount <= 0) return 1.0;
    // Deck node numbers are their positions in the table.
    const int deckNode = DeckNodeNumber(deck, node);
    return FrameFactor(model, {deckNode == 0 ? 0.0 : deck.DeckNodes[deckNode].X});
}

int DeckNodeNumber(const DeckTables& deck, int node)
{
    return deck.NodeLookup.Find(deck.DeckNodes, deck.DeckNodeCount, node);
}

int NodePositionOfDeckNode(const DeckTables& deck, int deckNode)
{
    if (deckNode < 1 || deckNode > deck.DeckNodeCount) return 0;
    // Deck nodes 1..NodeCount are the model's, in order.
    if (deck.DeckNodes[deckNode].Node != 0) return deckNode;
    const std::vector<DeckElementRec>& pieces = deck.DeckElements;
    for (int e = 1; e <= deck.DeckElementCount; ++e) {
        const DeckElementRec& piece = pieces[e];
        if (piece.Elem == 0 || (piece.NodeI != deckNode && piece.NodeJ != deckNode)) continue;
        int first = e;
        for (int guard = 0; pieces[first].PrevPiece != 0 && guard <= deck.DeckElementCount; ++guard) {
            first = pieces[first].PrevPiece;
        }
        const int nodeI = pieces[first].NodeI;
        return nodeI >= 1 && nodeI <= deck.DeckNodeCount && deck.DeckNodes[nodeI].Node != 0 ? nodeI : 0;
    }
    return 0;
}

void GetNodeXY(const core::AnalysisModelRec& model, int node, double& x, double& y)
{
    x = 0.0;
    y = 0.0;
    for (int i = 1; i <= model.NodeCount; ++i) {
        if (model.Nodes[i].Node == node) {
            x = model.Nodes[i].X;
            y = model.Nodes[i].Y;
            return;
        }
    }
}

ModelNodeIndex::ModelNodeIndex(const core::AnalysisModelRec& model) : m_model(model)
{
    m_position.reserve(static_cast<std::size_t>(std::max(model.NodeCount, 0)));
    for (int i = 1; i <= model.NodeCount; ++i) m_position.try_emplace(model.Nodes[i].Node, i);
}

void ModelNodeIndex::NodeXY(int node, double& x, double& y) const
{
    const auto found = m_position.find(node);
    x = found == m_position.end() ? 0.0 : m_model.Nodes[found->second].X;
    y = found == m_position.end() ? 0.0 : m_model.Nodes[found->second].Y;
}

void ModelNodeIndex::ElementEnds(const core::ElementRec& element, double& xI, double& yI, double& xJ,
                                 double& yJ) const
{
    NodeXY(element.NodeI, xI, yI);
    NodeXY(element.NodeJ, xJ, yJ);
}

double NodeSpringConstant(const core::AnalysisModelRec& model, int node, const std::string& direction)
{
    const std::string d = Upper(direction);
    double sum = 0.0;
    for (int k = 1; k <= model.SpringCount; ++k) {
        const core::SpringRec& s = model.Springs[k];
        if (s.Node != node) continue;
        if (d == "X") sum += s.K1;
        else if (d == "Y") sum += s.K2;
        else if (d == "R") sum += s.K3;
    }
    return sum;
}

double NodeForcedDisplacement(const core::AnalysisModelRec& model, int node, int loadCase,
                              const std::string& direction)
{
    const std::string d = Upper(direction);
    for (int k = 1; k <= model.ForcedDispCount; ++k) {
        const core::ForcedDispRec& f = model.ForcedDisps[k];
        if (f.Node != node || f.LoadCase != loadCase) continue;
        if (d == "X") return f.Sx;
        if (d == "Y") return f.Sy;
        if (d == "R") return f.Sr;
        return 0.0;
    }
    return 0.0;
}

}  // namespace korvel::analysis
