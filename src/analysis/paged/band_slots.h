// The node slots of the paged bands: which node position each slot holds
// while the forward elimination passes over the nodes, and the band equations
// of the occupied slots. Shared by the node band and the grouped band.
#pragma once

#include <vector>

namespace korvel::analysis {

class BandSlots {
public:
    // `slots` slots (S) of `perNode` band equations each (3, or 2 with groups).
    BandSlots(int slots, int perNode);

    // The slot (1..S) holding a node position, 0 when none.
    int FindSlot(int position) const;
    // The first empty slot, 0 when the band is full.
    int FirstEmptySlot() const { return FindSlot(0); }
    // The slot holding a node position, else the first empty slot, which
    // takes it. A band without room raises KorvelError.
    int SlotFor(int position);
    // The node of slot k leaves the band.
    void Empty(int k);
    // The node position in slot k, 0 for an empty slot.
    int Node(int k) const { return m_nodes[static_cast<std::size_t>(k)]; }

    // Writes the head of a STIFF row: the slot list (S node positions), then
    // the row's position, direction and restraint code.
    void FillRowHead(std::vector<double>& row, int position, int direction, int code) const;

    // The band equations perNode·(k − 1) + d of the occupied slots k, in slot order.
    const std::vector<int>& Active();

private:
    int m_slots;
    int m_perNode;
    std::vector<int> m_nodes;   // 1..S; 0 = empty (entry 0 unused)
    std::vector<int> m_active;  // band equations of the occupied slots
    bool m_activeStale = true;
};

}  // namespace korvel::analysis
