// Guards that keep the browser's looking from changing the open model: they
// take a copy of shared state when made and put it back when they go.
#pragma once

#include <cstdint>
#include <vector>

#include "core/keywords.h"
#include "core/view_data.h"

namespace korvel::project {

// The drawing arrays and DrawFlags, which a model painter may change.
class ViewArraysGuard {
public:
    ViewArraysGuard();
    ~ViewArraysGuard();
    ViewArraysGuard(const ViewArraysGuard&) = delete;
    ViewArraysGuard& operator=(const ViewArraysGuard&) = delete;

private:
    std::vector<core::ViewNodeRec> m_nodes;
    int m_nodeCount = 0;
    std::vector<core::ViewElementRec> m_elements;
    int m_elementCount = 0;
    std::vector<core::NodalLoadRec> m_nodalLoads;
    int m_nodalLoadCount = 0;
    std::vector<core::MemberLoadRec> m_elementLoads;
    int m_elementLoadCount = 0;
    std::int16_t m_drawFlags = 0;
};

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
