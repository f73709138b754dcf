// Taking and putting back the shared state the browser must not change.
#include "project/shared_state_guard.h"

#include <utility>


namespace korvel::project {

ViewArraysGuard::ViewArraysGuard()
    : m_nodes(core::ViewNodes),
      m_nodeCount(core::ViewNodeCount),
      m_elements(core::ViewElements),
      m_elementCount(core::ViewElementCount),
      m_nodalLoads(core::ViewNodalLoads),
      m_nodalLoadCount(core::ViewNodalLoadCount),
      m_elementLoads(core::ViewElementLoads),
      m_elementLoadCount(core::ViewElementLoadCount),
      m_drawFlags(core::DrawFlags)
{
}

ViewArraysGuard::~ViewArraysGuard()
{
    core::ViewNodes = std::move(m_nodes);
    core::ViewNodeCount = m_nodeCount;
    core::ViewElements = std::move(m_elements);
    core::ViewElementCount = m_elementCount;
    core::ViewNodalLoads = std::move(m_nodalLoads);
    core::ViewNodalLoadCount = m_nodalLoadCount;
    core::ViewElementLoads = std::move(m_elementLoads);
    core::ViewElementLoadCount = m_elementLoadCount;
    core::DrawFlags = m_drawFlags;
}

KeywordCardsGuard::KeywordCardsGuard() : m_records(core::KeywordRecords), m_count(core::KeywordRecordCount) {}

KeywordCardsGuard::~KeywordCardsGuard()
{
    core::KeywordRecords = std::move(m_records);
    core::KeywordRecordCount = m_count;
}

}  // namespace korvel::project
