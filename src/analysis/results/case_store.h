// The per-load-case result store of the static analysis: displacements,
// member forces and reactions of every load case, gathered case by case from
// the built-in and the external solver and written out as one result set.
#pragma once

#include <cstddef>
#include <span>
#include <unordered_map>
#include <vector>

namespace korvel::analysis {

// One node of one load case, as FT021 holds it: the node's position in the
// node table (not its number) and U, V (m) and Theta (rad).
struct CaseDispRec {
    int Node = 0;
    double U = 0.0, V = 0.0, Theta = 0.0;
};

// One element of one load case in the order of FT031: the element's position
// in the element table and its seven member forces (t, t·m).
struct CaseForceRec {
    int Elem = 0;
    double Ni = 0.0, Qi = 0.0, Mi = 0.0, Nj = 0.0, Qj = 0.0, Mj = 0.0, Mc = 0.0;
};

// One reaction record as FT022 holds it: the node's number (0 in a slot whose
// node gave no reaction in that case) and Fx, Fy (t) and M (t·m).
struct CaseReactionRec {
    int Node = 0;
    double Fx = 0.0, Fy = 0.0, M = 0.0;
};

// A table of records by load case 1..Cases() and item 1..Items(), zero-filled.
// An index outside the table raises KorvelError.
template <typename Rec>
class CaseTable {
public:
    void Dimension(int cases, int items);
    int Cases() const { return m_cases; }
    int Items() const { return m_items; }
    Rec& operator()(int loadCase, int item) { return m_records[Index(loadCase, item)]; }
    const Rec& operator()(int loadCase, int item) const { return m_records[Index(loadCase, item)]; }
    // The records of one load case, items 1..Items() in order.
    std::span<Rec> Case(int loadCase) { return {&m_records[Index(loadCase, 1)], static_cast<std::size_t>(m_items)}; }
    std::span<const Rec> Case(int loadCase) const
    {
        return {&m_records[Index(loadCase, 1)], static_cast<std::size_t>(m_items)};
    }

private:
    std::size_t Index(int loadCase, int item) const;
    int m_cases = 0;
    int m_items = 0;
    std::vector<Rec> m_records;
};

// The same for reaction slots: a table of records by load case 1..Cases()
// and slot 1..Items(), zero-filled, held slot by slot, so that a table sized
// for a slot per node of the model takes memory only for the slots that are
// written (a model has far fewer support nodes than nodes). Writing a record
// makes room for its slot; a record of a slot without room reads as zero.
// An index outside the table raises KorvelError.
template <typename Rec>
class CaseSlotTable {
public:
    void Dimension(int cases, int items);
    int Cases() const { return m_cases; }
    int Items() const { return m_items; }
    Rec& operator()(int loadCase, int item);
    const Rec& operator()(int loadCase, int item) const;

private:
    std::size_t Index(int loadCase, int item) const;
    int m_cases = 0;
    int m_items = 0;
    std::vector<Rec> m_records;  // slot by slot, each slot's cases in order
};

// The store one analysis run owns and hands to the routines that fill and
// write it. Reaction slots are shared by all load cases: slot p stands for
// node CaseReactionNodes[p] (p = 1..CaseReactionCount) in every case. Slots
// are added only through AddReactionSlot; CaseReactionNodes may be reordered
// in place (WriteMergedResults sorts it).
struct CaseStore {
    CaseTable<CaseDispRec> CaseDisplacements;  // load case x node position
    CaseTable<CaseForceRec> CaseForces;        // load case x element position
    CaseSlotTable<CaseReactionRec> CaseReactions;  // load case x reaction slot
    std::vector<int> CaseReactionNodes;        // entries 1..node count, entry 0 unused
    int CaseReactionCount = 0;

    // Sizes every table for the model's counts, all zero, with no slot in
    // use. A table is dimensioned only when both of its counts are at least 1;
    // the reactions only when the model has a support node.
    void Dimension(int loadCaseCount, int nodeCount, int elementCount, bool hasSupportNode);

    // The slot of a node number among CaseReactionNodes[1..CaseReactionCount];
    // 0 when it has none.
    int ReactionSlot(int node) const;
    // The slot of a node number, a new one appended when it has none yet.
    int AddReactionSlot(int node);

private:
    // The slot of a node number by the index; 0 when it has none, -1 when the
    // index no longer matches CaseReactionNodes (slots reordered or changed
    // behind it).
    int IndexedSlot(int node) const;
    // The first slot holding a node number, by a search of every slot.
    int SearchedSlot(int node) const;
    void RebuildIndex();

    // Node number to its first slot, over slots 1..m_indexedCount, so that
    // thousands of support nodes are found without a search of every slot.
    std::unordered_map<int, int> m_slotOfNode;
    int m_indexedCount = 0;
};

}  // namespace korvel::analysis
