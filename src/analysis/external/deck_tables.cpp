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

// Model node number to deck node for the first `indexedNodes` deck nodes (the
// first of equal numbers wins, as in a scan); extended as nodes are appended
// and emptied with the tables.
std::unordered_map<int, int> nodeIndex;
int indexedNodes = 0;

void ForgetNodeIndex()
{
    nodeIndex.clear();
    indexedNodes = 0;
}

}  // namespace

void ClearDeckTables()
{
    ForgetNodeIndex();
    DeckNodes.assign(1, DeckNodeRec{});
    DeckNodeCount = 0;
    DeckMaterials.assign(1, DeckMaterialRec{});
    DeckMaterialCount = 0;
    DeckSections.assign(1, DeckSectionRec{});
    DeckSectionCount = 0;
    DeckElements.assign(1, DeckElementRec{});
    DeckElementCount = 0;
    DeckFixedEndForces.assign(1, DeckFixedEndRec{});
    DeckFixedEndCount = 0;
    DeckBoundaryElements.assign(1, DeckBoundaryRec{});
    DeckBoundaryCount = 0;
    DeckNodalLoads.assign(1, DeckNodalLoadRec{});
    DeckNodalLoadCount = 0;
    DeckFreedGroupNodes.clear();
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

double NodeFrameFactor(int node, const core::AnalysisModelRec& model)
{
    if (model.FrameFactorCount <= 0) return 1.0;
    // Deck node numbers are their positions in the table.
    const int deckNode = DeckNodeNumber(node);
    return FrameFactor(model, {deckNode == 0 ? 0.0 : DeckNodes[deckNode].X});
}

int DeckNodeNumber(int node)
{
    if (indexedNodes > DeckNodeCount) ForgetNodeIndex();
    while (indexedNodes < DeckNodeCount) {
        ++indexedNodes;
        nodeIndex.try_emplace(DeckNodes[indexedNodes].Node, DeckNodes[indexedNodes].Seq);
    }
    const auto found = nodeIndex.find(node);
    return found == nodeIndex.end() ? 0 : found->second;
}

int NodePositionOfDeckNode(int deckNode)
{
    if (deckNode < 1 || deckNode > DeckNodeCount) return 0;
    if (DeckNodes[deckNode].Node != 0) return deckNode;  // deck nodes 1..NodeCount are the model's, in order
    for (int e = 1; e <= DeckElementCount; ++e) {
        const DeckElementRec& piece = DeckElements[e];
        if (piece.Elem == 0 || (piece.NodeI != deckNode && piece.NodeJ != deckNode)) continue;
        int first = e;
        for (int guard = 0; DeckElements[first].PrevPiece != 0 && guard <= DeckElementCount; ++guard) {
            first = DeckElements[first].PrevPiece;
        }
        const int nodeI = DeckElements[first].NodeI;
        return nodeI >= 1 && nodeI <= DeckNodeCount && DeckNodes[nodeI].Node != 0 ? nodeI : 0;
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
