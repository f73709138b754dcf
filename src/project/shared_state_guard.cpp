// Taking and putting back the shared state the browser must not change.
#include "project/shared_state_guard.h"

#include <utility>


namespace korvel::project {

KeywordCardsGuard::KeywordCardsGuard() : m_records(core::KeywordRecords), m_count(core::KeywordRecordCount) {}

KeywordCardsGuard::~KeywordCardsGuard()
{
    core::KeywordRecords = std::move(m_records);
    core::KeywordRecordCount = m_count;
}

}  // namespace korvel::project
