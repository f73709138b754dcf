// The external solver's deck tables (nodes, materials, section sets, elements
// with their piece chains, fixed-end sets, boundary elements, nodal loads) of
// the load cases of one deck, and the lookups the deck writer, the piece
// cutter, the solver run and the result reader share.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/model.h"

namespace korvel::analysis {

struct DeckNodeRec {
    int Seq = 0;       // deck node number (its position)
    int Node = 0;      // model node number, 0 for a node the deck adds
    double X = 0.0;    // m, model axes
    double Y = 0.0;
    // The same, exactly as the model places the node (a mid-point or a
    // rigid-zone cut in long double), for the deck's companion of exact values.
    long double ExactX = 0;
    long double ExactY = 0;
};

struct DeckMaterialRec {
    int No = 0;
    int Section = 0;   // 0 for the rigid material
    double E = 0.0;    // t/m²
    double Nu = 0.0;   // Poisson's ratio
};

struct DeckSectionRec {
    int No = 0;
    int Section = 0;   // 0 for the rigid section
    double A = 0.0;    // m²
    double As = 0.0;   // shear area, m²
    double I = 0.0;    // m⁴, about the frame's bending axis
};

// End codes: 0 rigid, 1 pin, 9 link end. End kinds: 0 member end, 1 rigid-zone
// cut, 2 member mid-point.
struct DeckElementRec {
    int Seq = 0;
    int Elem = 0;      // model element number, 0 for a same-displacement link
    int NodeI = 0;     // deck nodes
    int EndCodeI = 0;
    int EndKindI = 0;
    int NodeJ = 0;
    int EndCodeJ = 0;
    int EndKindJ = 0;
    int Material = 0;
    int SectionSet = 0;
    int FixedEndSet = 0;  // 0 for none
    int NextPiece = 0;    // the next piece of the same member towards J, 0 at the J end
    int PrevPiece = 0;    // the previous piece, 0 at the I end
};

// Fixed-end forces in the member's axes as the deck carries them (t, t·m).
struct DeckFixedEndRec {
    int No = 0;
    double NI = 0.0, QI = 0.0, MI = 0.0;
    double NJ = 0.0, QJ = 0.0, MJ = 0.0;
};

struct DeckBoundaryRec {
    int DeckNode = 0;
    int Node = 0;          // model node number
    int DispCode = 1;
    int RotCode = 1;
    // Doubles, so that a settlement or a direction cosine reaches its deck
    // field with all the digits the field holds.
    double Disp = 0.0;     // prescribed displacement, m
    double Rot = 0.0;      // prescribed rotation, rad
    double Stiffness = 0.0;  // spring constant (t/m, t·m/rad); 0 for a fixed or forced direction
    double DirX = 0.0, DirY = 0.0, DirZ = 0.0;  // direction in deck axes
    // The direction in long double (an inclined roller's from its angle), for
    // the deck's companion of exact values.
    long double ExactDirX = 0, ExactDirY = 0, ExactDirZ = 0;
};

struct DeckNodalLoadRec {
    int Case = 1;          // the load case of the deck (from 1) the load belongs to
    int DeckNode = 0;
    int Node = 0;          // model node number
    double FX = 0.0, FZ = 0.0, MY = 0.0;  // t and t·m in deck axes
    // The same in long double, the cards of one node summed without
    // rounding (the deck's values are this sum rounded once), for the deck's
    // companion of exact values.
    long double ExactFX = 0, ExactFZ = 0, ExactMY = 0;
};

// Positions by number, the first position given for a number kept (as a
// scan in table order finds it): the numbers 0 .. MaxItemNumber that models
// carry in a table by number, any other in a hash map.
class FirstPositions {
public:
    // Room in the table for the numbers up to `largest` at once.
    void Reserve(int largest);
    void Add(int number, int position);
    // The position first given for the number; 0 when none.
    int Find(int number) const
    {
        if (number >= 0 && static_cast<std::size_t>(number) < m_table.size()) {
            return m_table[static_cast<std::size_t>(number)] == None ? 0 : m_table[static_cast<std::size_t>(number)];
        }
        return FindOther(number);
    }
    void Clear();

private:
    static constexpr int None = -1;
    int FindOther(int number) const;
    std::vector<int> m_table;  // None where no position was given
    std::unordered_map<int, int> m_other;
};

// The deck node of each model node number, found through an index that grows
// as nodes are appended to the table it is asked about (the first of equal
// numbers wins, as in a scan); a table that shrank is indexed anew. The index
// grows on look-ups through a const table, so one table is looked up from one
// thread at a time.
class DeckNodeLookup {
public:
    int Find(const std::vector<DeckNodeRec>& nodes, int nodeCount, int node) const;

private:
    mutable FirstPositions m_index;
    mutable int m_indexed = 0;
};

// The deck of one or more load cases as tables: entries 0 unused, 1..count
// in use. The deck writer fills them, the solver run names the deck's nodes in
// its messages through them, and the result reader maps the solver's results
// back to the model through them.
//
// A deck of several load cases (cases whose structure, supports and forced
// displacements are the same, so that one stiffness and its factors serve
// them all) holds the fixed-end sets in one block per case: the elements
// number the sets of the first block (1 .. DeckFixedEndCount / cases), and
// set s of deck case k is set s + (k − 1) × that count; every member that
// carries loads in any of the cases has its sets in every block (zero where
// it carries none). Each nodal load names its deck case.
struct DeckTables {
    std::vector<DeckNodeRec> DeckNodes{1};
    int DeckNodeCount = 0;
    std::vector<DeckMaterialRec> DeckMaterials{1};
    int DeckMaterialCount = 0;
    std::vector<DeckSectionRec> DeckSections{1};
    int DeckSectionCount = 0;
    std::vector<DeckElementRec> DeckElements{1};
    int DeckElementCount = 0;
    std::vector<DeckFixedEndRec> DeckFixedEndForces{1};
    int DeckFixedEndCount = 0;
    std::vector<DeckBoundaryRec> DeckBoundaryElements{1};
    int DeckBoundaryCount = 0;
    std::vector<DeckNodalLoadRec> DeckNodalLoads{1};
    int DeckNodalLoadCount = 0;
    // The model's load case of each deck case, in deck order (deck case k at k − 1).
    std::vector<int> DeckCases;

    // The number of load cases of the deck (1 for tables without cases).
    int DeckCaseCount() const { return DeckCases.empty() ? 1 : static_cast<int>(DeckCases.size()); }
    // The fixed-end sets of one deck case (the count the elements number).
    int FixedEndSetsPerCase() const { return DeckFixedEndCount / DeckCaseCount(); }
    // Lets go of the fixed-end sets once the deck is written: only its text
    // needs them, and the tables read after the run take their memory. The
    // counts stay (they describe the deck written); the sets are gone.
    void ForgetWrittenFixedEndSets() { std::vector<DeckFixedEndRec>(1).swap(DeckFixedEndForces); }

    // Model nodes of same-displacement groups whose fixed X restraint the
    // deck freed (the group is held at its first node fixed in X). They still
    // give a reaction, as on the built-in path.
    std::vector<int> DeckFreedGroupNodes;

    // The index behind DeckNodeNumber.
    DeckNodeLookup NodeLookup;
};

// Appends an entry to a table: the count rises by one, the new entry is
// returned zeroed.
template <typename Rec>
Rec& AppendDeckEntry(std::vector<Rec>& table, int& count)
{
    ++count;
    if (static_cast<int>(table.size()) < count + 1) table.resize(static_cast<std::size_t>(count) + 1);
    table[count] = Rec{};
    return table[count];
}

// --- Lookups (first match in table order) -------------------------------

// The coordinates of a model node number; 0 and 0 when none.
void GetNodeXY(const core::AnalysisModelRec& model, int node, double& x, double& y);
// GetNodeXY for many look-ups over a node table that does not change
// meanwhile: the first node of each number, found through an index.
class ModelNodeIndex {
public:
    explicit ModelNodeIndex(const core::AnalysisModelRec& model);
    const core::AnalysisModelRec& Model() const { return m_model; }
    void NodeXY(int node, double& x, double& y) const;
    // The coordinates of the end nodes of an element.
    void ElementEnds(const core::ElementRec& element, double& xI, double& yI, double& xJ, double& yJ) const;

private:
    const core::AnalysisModelRec& m_model;
    FirstPositions m_position;
};
// The frame factor of the member at a position and the frame-factor card that
// gives it (0 for none): the common frame-factor lookup over both end nodes.
// The first form is for one look-up; a loop over the members passes the node
// index of the model.
double ElementFrameFactor(int position, const core::AnalysisModelRec& model, int& factorIndex);
double ElementFrameFactor(int position, const ModelNodeIndex& nodes, int& factorIndex);
// The frame factor of a model node, from its deck coordinates.
double NodeFrameFactor(int node, const core::AnalysisModelRec& model, const DeckTables& deck);
// The deck node of a model node number; 0 when none.
int DeckNodeNumber(const DeckTables& deck, int node);
// The model node position (1..NodeCount) that stands for a deck node in the
// program's messages: a node of the model is at its own position; a node the
// deck added on a member is named by that member's node I; 0 for a number
// outside the deck.
int NodePositionOfDeckNode(const DeckTables& deck, int deckNode);
// The spring constant of a node in "X", "Y" or "R" (any letter case): the sum
// over the node's spring cards (t/cm, t·cm/rad); 0 without a card.
double NodeSpringConstant(const core::AnalysisModelRec& model, int node, const std::string& direction);
// The forced displacement of a node in a load case in "X", "Y" (cm) or "R"
// (rad): the first card of that node and load case; 0 without one.
double NodeForcedDisplacement(const core::AnalysisModelRec& model, int node, int loadCase,
                              const std::string& direction);

}  // namespace korvel::analysis
