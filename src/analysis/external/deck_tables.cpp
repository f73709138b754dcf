// Deck tables and their lookups.
#include "analysis/external/deck_tables.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "analysis/shared/frame_factors.h"
#include "analysis/shared/solver_tables.h"

namespace korvel::analysis {

namespace {

// Looks up records of the model and the deck by number, and takes coordinates, frame factors,
// spring constants and forced displacements from them. Both node indexes rest on FirstPositions:
// ModelNodeIndex fills its own on construction, while DeckNodeLookup extends its own on each
// look-up. Records are counted from 1, so position 0 can mean that nothing was found.
// ModelNodeIndex refers to the model instead of copying it, so the model must outlive it.
std::string Upper(const std::string& text)
{
    std::string u = text;
    // The lambda takes an unsigned char because toupper is undefined for negative values other
    // than EOF.
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return u;
}

}  // namespace

void FirstPositions::Reserve(int largest)
{
    // A negative largest gives size 0 and so changes nothing; the upper clamp bounds the
    // allocation however large a node number is.
    const auto size = static_cast<std::size_t>(std::clamp(largest, -1, MaxItemNumber) + 1);
    if (size > m_table.size()) m_table.resize(size, None);
}

void FirstPositions::Add(int number, int position)
{
    if (number >= 0 && number <= MaxItemNumber) {
        const auto at = static_cast<std::size_t>(number);
        constexpr std::size_t most = MaxItemNumber + 1;
        // Doubling keeps rising numbers from resizing on every call: with 10 entries, number 12
        // grows the table to max(13, 20) = 20, capped at MaxItemNumber + 1.
        if (at >= m_table.size()) m_table.resize(std::min(std::max(at + 1, 2 * m_table.size()), most), None);
        if (m_table[at] == None) m_table[at] = position;
    } else {
        // try_emplace leaves an existing entry alone, so the first position wins here as in the
        // table.
        m_other.try_emplace(number, position);
    }
}

// Also reached for numbers within the table's range but beyond its present size; Add never puts
// those in the map, so they give 0.
int FirstPositions::FindOther(int number) const
{
    const auto found = m_other.find(number);
    return found == m_other.end() ? 0 : found->second;
}

void FirstPositions::Clear()
{
    m_table.clear();
    m_other.clear();
}

int DeckNodeLookup::Find(const std::vector<DeckNodeRec>& nodes, int nodeCount, int node) const
{
    // Only a smaller count starts the index anew, so the Node and Seq of entries already indexed
    // must not change while the count stays or grows.
    if (m_indexed > nodeCount) {
        m_index.Clear();
        m_indexed = 0;
    }
    while (m_indexed < nodeCount) {
        ++m_indexed;
        m_index.Add(nodes[m_indexed].Node, nodes[m_indexed].Seq);
    }
    return m_index.Find(node);
}

double ElementFrameFactor(int position, const core::AnalysisModelRec& model, int& factorIndex)
{
    factorIndex = 0;
    // Returns before the index is built, which would read every node for nothing.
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
        // Cards sharing an Alpha resolve to the lowest k. BuildElements uses k to pick the
        // material block: with 5 sections, section position 3 and card 2 give material 3 + 2 × 5 =
        // 13.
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
    // A node missing from the deck is evaluated at X = 0.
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
        // Links carry Elem 0 and belong to no member, so they cannot name one.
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
    // Sizing the table once for the largest number spares Add repeated growth.
    m_position.Reserve(LargestNodeNumber(model));
    for (int i = 1; i <= model.NodeCount; ++i) m_position.Add(model.Nodes[i].Node, i);
}

void ModelNodeIndex::NodeXY(int node, double& x, double& y) const
{
    const int found = m_position.Find(node);
    x = found == 0 ? 0.0 : m_model.Nodes[found].X;
    y = found == 0 ? 0.0 : m_model.Nodes[found].Y;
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
        // Several cards on one node add up, unlike forced displacements, where the first card
        // decides; an unknown direction adds nothing.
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
        // The first matching card ends the search even when its value is 0, so later cards for the
        // same node and load case have no effect.
        if (d == "X") return f.Sx;
        if (d == "Y") return f.Sy;
        if (d == "R") return f.Sr;
        return 0.0;
    }
    return 0.0;
}

}  // namespace korvel::analysis
