// Number-to-position lookups over view records and a model's tables, through an
// index built once per fill of an array instead of a search per call.
#include "core/lookups.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/model.h"
#include "core/view_data.h"

namespace korvel::core {

namespace {

// First position of every number among entries 1..upper of one array. The
// index belongs to one storage block and length; a changed block or length
// rebuilds it, and every answer is checked against the array.
template <typename Rec>
class NumberIndex {
public:
    int Find(const std::vector<Rec>& array, int count, int Rec::*key, int number)
    {
        const int upper = std::min(count, static_cast<int>(array.size()) - 1);
        if (upper < 1) return 0;
        if (!m_built || m_data != array.data() || m_upper != upper) Rebuild(array, upper, key);
        const auto it = m_first.find(number);
        if (it != m_first.end() && array[it->second].*key == number) return it->second;
        // The index does not know the number, or the entry changed since it
        // was built: a plain pass decides, and a changed array is re-indexed.
        for (int i = 1; i <= upper; ++i) {
            if (array[i].*key == number) {
                Rebuild(array, upper, key);
                return i;
            }
        }
        return 0;
    }

    void Invalidate() { m_built = false; }

private:
    void Rebuild(const std::vector<Rec>& array, int upper, int Rec::*key)
    {
        m_first.clear();
        m_first.reserve(static_cast<std::size_t>(upper));
        for (int i = 1; i <= upper; ++i) m_first.emplace(array[i].*key, i);  // keeps the first
        m_data = array.data();
        m_upper = upper;
        m_built = true;
    }

    std::unordered_map<int, int> m_first;
    const Rec* m_data = nullptr;
    int m_upper = 0;
    bool m_built = false;
};

NumberIndex<ViewNodeRec> NodeIndex;
NumberIndex<ViewElementRec> ElementIndex;
NumberIndex<RigidZoneRec> RigidZoneIndex;
NumberIndex<SectionRec> SectionIndex;

}  // namespace

int FindNodeIndex(const ViewRecords& records, int number)
{
    const auto& nodes = records.Nodes;
    return NodeIndex.Find(nodes, static_cast<int>(nodes.size()) - 1, &ViewNodeRec::Node, number);
}

int FindElementIndex(const ViewRecords& records, int number)
{
    const auto& elements = records.Elements;
    return ElementIndex.Find(elements, static_cast<int>(elements.size()) - 1, &ViewElementRec::Elem, number);
}

int FindRigidZoneIndex(const AnalysisModelRec& model, int number)
{
    return RigidZoneIndex.Find(model.RigidZones, model.RigidZoneCount, &RigidZoneRec::RigidType, number);
}

int FindSectionIndex(const AnalysisModelRec& model, int number)
{
    return SectionIndex.Find(model.Sections, model.SectionCount, &SectionRec::Section, number);
}

void InvalidateLookupIndexes()
{
    NodeIndex.Invalidate();
    ElementIndex.Invalidate();
    RigidZoneIndex.Invalidate();
    SectionIndex.Invalidate();
}

}  // namespace korvel::core
