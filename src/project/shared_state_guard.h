// Guards that keep the browser's looking from changing the open model: they
// take a copy of shared state when made and put it back when they go.
#pragma once

#include <cstdint>
#include <vector>

#include "core/keywords.h"

namespace korvel::project {

// The shared keyword card table.
class KeywordCardsGuard {
public:
    KeywordCardsGuard();
    ~KeywordCardsGuard();
    KeywordCardsGuard(const KeywordCardsGuard&) = delete;
    KeywordCardsGuard& operator=(const KeywordCardsGuard&) = delete;

private:
    std::vector<core::KeywordRecord> m_records;
    std::int32_t m_count = 0;
};

}  // namespace korvel::project
