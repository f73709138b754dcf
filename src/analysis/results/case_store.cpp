// The per-load-case result store.
#include "analysis/results/case_store.h"

#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::analysis {

template <typename Rec>
void CaseTable<Rec>::Dimension(int cases, int items)
{
    if (cases < 1 || items < 1) {
        m_cases = 0;
        m_items = 0;
        std::vector<Rec>().swap(m_records);  // the memory goes back too
        return;
    }
    m_cases = cases;
    m_items = items;
    m_records.assign(static_cast<std::size_t>(cases) * static_cast<std::size_t>(items), Rec{});
}

namespace {

void RequireInTable(int cases, int items, int loadCase, int item)
{
    if (loadCase < 1 || loadCase > cases || item < 1 || item > items) {
        throw KorvelError("結果の配列の範囲外です（荷重ケース " + numtext::ShortForm(loadCase) + "、" +
                          numtext::ShortForm(item) + " 番目）");
    }
}

}  // namespace

template <typename Rec>
std::size_t CaseTable<Rec>::Index(int loadCase, int item) const
{
    RequireInTable(m_cases, m_items, loadCase, item);
    return static_cast<std::size_t>(loadCase - 1) * static_cast<std::size_t>(m_items) +
           static_cast<std::size_t>(item - 1);
}

template class CaseTable<CaseDispRec>;
template class CaseTable<CaseForceRec>;

template <typename Rec>
void CaseSlotTable<Rec>::Dimension(int cases, int items)
{
    m_records.clear();
    m_records.shrink_to_fit();
    const bool empty = cases < 1 || items < 1;
    m_cases = empty ? 0 : cases;
    m_items = empty ? 0 : items;
}

template <typename Rec>
std::size_t CaseSlotTable<Rec>::Index(int loadCase, int item) const
{
    RequireInTable(m_cases, m_items, loadCase, item);
    return static_cast<std::size_t>(item - 1) * static_cast<std::size_t>(m_cases) +
           static_cast<std::size_t>(loadCase - 1);
}

template <typename Rec>
Rec& CaseSlotTable<Rec>::operator()(int loadCase, int item)
{
    const std::size_t k = Index(loadCase, item);
    // Room for every case of the slot, new records zero.
    if (k >= m_records.size()) m_records.resize(static_cast<std::size_t>(item) * static_cast<std::size_t>(m_cases));
    return m_records[k];
}

template <typename Rec>
const Rec& CaseSlotTable<Rec>::operator()(int loadCase, int item) const
{
    static const Rec zero{};
    const std::size_t k = Index(loadCase, item);
    return k < m_records.size() ? m_records[k] : zero;
}

template class CaseSlotTable<CaseReactionRec>;

void CaseStore::Dimension(int loadCaseCount, int nodeCount, int elementCount, bool hasSupportNode)
{
    CaseDisplacements.Dimension(loadCaseCount, nodeCount);
    CaseForces.Dimension(loadCaseCount, elementCount);
    CaseReactions.Dimension(hasSupportNode ? loadCaseCount : 0, nodeCount);
    CaseReactionNodes.assign(static_cast<std::size_t>(nodeCount > 0 ? nodeCount : 0) + 1, 0);
    CaseReactionCount = 0;
    m_slotOfNode.clear();
    m_slotOfNode.reserve(CaseReactionNodes.size());
    m_indexedCount = 0;
}

int CaseStore::IndexedSlot(int node) const
{
    if (m_indexedCount != CaseReactionCount) return -1;
    const auto it = m_slotOfNode.find(node);
    if (it == m_slotOfNode.end()) return 0;
    const int p = it->second;
    if (p < static_cast<int>(CaseReactionNodes.size()) && CaseReactionNodes[static_cast<std::size_t>(p)] == node) {
        return p;
    }
    return -1;
}

int CaseStore::SearchedSlot(int node) const
{
    for (int p = 1; p <= CaseReactionCount; ++p) {
        if (CaseReactionNodes[p] == node) return p;
    }
    return 0;
}

void CaseStore::RebuildIndex()
{
    m_slotOfNode.clear();
    for (int p = 1; p <= CaseReactionCount; ++p) m_slotOfNode.emplace(CaseReactionNodes[p], p);
    m_indexedCount = CaseReactionCount;
}

int CaseStore::ReactionSlot(int node) const
{
    const int p = IndexedSlot(node);
    return p >= 0 ? p : SearchedSlot(node);
}

int CaseStore::AddReactionSlot(int node)
{
    int found = IndexedSlot(node);
    if (found < 0) {
        RebuildIndex();
        found = IndexedSlot(node);
        if (found < 0) found = SearchedSlot(node);
    }
    if (found != 0) return found;
    if (CaseReactionCount + 1 >= static_cast<int>(CaseReactionNodes.size())) {
        throw KorvelError("反力節点の数が節点数を超えました（節点番号 " + numtext::ShortForm(node) + "）");
    }
    ++CaseReactionCount;
    CaseReactionNodes[CaseReactionCount] = node;
    m_slotOfNode.emplace(node, CaseReactionCount);
    m_indexedCount = CaseReactionCount;
    return CaseReactionCount;
}

}  // namespace korvel::analysis
