// Node slots of the paged bands.
#include "analysis/paged/band_slots.h"

#include "platform/error.h"

namespace korvel::analysis {

BandSlots::BandSlots(int slots, int perNode)
    : m_slots(slots), m_perNode(perNode), m_nodes(static_cast<std::size_t>(slots) + 1, 0)
{
}

int BandSlots::FindSlot(int position) const
{
    for (int k = 1; k <= m_slots; ++k) {
        if (m_nodes[static_cast<std::size_t>(k)] == position) return k;
    }
    return 0;
}

int BandSlots::SlotFor(int position)
{
    int k = FindSlot(position);
    if (k != 0) return k;
    k = FirstEmptySlot();
    if (k == 0) throw KorvelError("バンド幅を超える要素があります（ファイル FT009 が正しくありません）");
    m_nodes[static_cast<std::size_t>(k)] = position;
    m_activeStale = true;
    return k;
}

void BandSlots::Empty(int k)
{
    m_nodes[static_cast<std::size_t>(k)] = 0;
    m_activeStale = true;
}

void BandSlots::FillRowHead(std::vector<double>& row, int position, int direction, int code) const
{
    for (int k = 1; k <= m_slots; ++k) row[static_cast<std::size_t>(k - 1)] = m_nodes[static_cast<std::size_t>(k)];
    row[static_cast<std::size_t>(m_slots)] = position;
    row[static_cast<std::size_t>(m_slots + 1)] = direction;
    row[static_cast<std::size_t>(m_slots + 2)] = code;
}

const std::vector<int>& BandSlots::Active()
{
    if (m_activeStale) {
        m_active.clear();
        for (int k = 1; k <= m_slots; ++k) {
            if (m_nodes[static_cast<std::size_t>(k)] == 0) continue;
            for (int d = 1; d <= m_perNode; ++d) m_active.push_back(m_perNode * (k - 1) + d);
        }
        m_activeStale = false;
    }
    return m_active;
}

}  // namespace korvel::analysis
