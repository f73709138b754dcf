// The reaction slots of the per-load-case store: a node keeps the slot it was
// first given in every load case, also with thousands of support nodes and
// after the slots have been reordered in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "analysis/results/case_store.h"
#include "platform/error.h"

namespace {

using korvel::analysis::CaseStore;

// `count` (below 99991) distinct node numbers in 1..99991, in a scrambled order.
std::vector<int> ScrambledNodeNumbers(int count)
{
    std::vector<int> numbers;
    for (int k = 0; k < count; ++k) numbers.push_back(static_cast<int>((7919LL * k) % 99991) + 1);
    return numbers;
}

TEST(CaseStoreReactionSlots, ThousandsOfSupportNodesKeepTheSlotsOfTheirFirstAppearance)
{
    constexpr int kNodes = 5000;
    constexpr int kCases = 20;
    const std::vector<int> firstCase = ScrambledNodeNumbers(kNodes);
    CaseStore store;
    store.Dimension(kCases, kNodes, 1, true);

    // Case 1 meets the nodes in the scrambled order; every later case meets
    // them rotated and reversed, so that none meets them in slot order again.
    for (int k = 0; k < kNodes; ++k) ASSERT_EQ(store.AddReactionSlot(firstCase[k]), k + 1);
    for (int lc = 2; lc <= kCases; ++lc) {
        std::vector<int> order = firstCase;
        std::rotate(order.begin(), order.begin() + (lc * 613) % kNodes, order.end());
        if (lc % 2 == 0) std::reverse(order.begin(), order.end());
        for (const int node : order) {
            const int slot = store.AddReactionSlot(node);
            store.CaseReactions(lc, slot) = {node, 0.0, 0.0, 0.0};
        }
    }

    ASSERT_EQ(store.CaseReactionCount, kNodes);
    for (int k = 0; k < kNodes; ++k) {
        EXPECT_EQ(store.CaseReactionNodes[k + 1], firstCase[k]) << k;
        EXPECT_EQ(store.ReactionSlot(firstCase[k]), k + 1) << k;
        EXPECT_EQ(store.CaseReactions(kCases, k + 1).Node, firstCase[k]) << k;
    }
    EXPECT_EQ(store.ReactionSlot(99992), 0);
    EXPECT_EQ(store.ReactionSlot(0), 0);

    // Every slot is taken: a new node is refused and the slots stay as they were.
    EXPECT_THROW(store.AddReactionSlot(99992), korvel::KorvelError);
    EXPECT_EQ(store.CaseReactionCount, kNodes);
    EXPECT_EQ(store.ReactionSlot(99992), 0);
}

TEST(CaseStoreReactionSlots, SlotsReorderedInPlaceAreFoundWhereTheyNowStand)
{
    constexpr int kNodes = 300;
    const std::vector<int> numbers = ScrambledNodeNumbers(kNodes);
    CaseStore store;
    store.Dimension(1, kNodes + 1, 1, true);
    for (const int node : numbers) store.AddReactionSlot(node);

    // As the merged result files do: the slots in increasing node number.
    std::sort(store.CaseReactionNodes.begin() + 1, store.CaseReactionNodes.begin() + 1 + kNodes);
    std::vector<int> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < kNodes; ++k) {
        EXPECT_EQ(store.ReactionSlot(sorted[k]), k + 1) << k;
        EXPECT_EQ(store.AddReactionSlot(sorted[k]), k + 1) << k;
    }
    EXPECT_EQ(store.AddReactionSlot(99992), kNodes + 1);
    EXPECT_EQ(store.ReactionSlot(99992), kNodes + 1);
    EXPECT_EQ(store.CaseReactionNodes[kNodes + 1], 99992);
}

TEST(CaseStoreReactionSlots, DimensionEmptiesTheSlots)
{
    CaseStore store;
    store.Dimension(1, 3, 1, true);
    store.AddReactionSlot(7);
    store.AddReactionSlot(3);
    store.Dimension(1, 3, 1, true);
    EXPECT_EQ(store.CaseReactionCount, 0);
    EXPECT_EQ(store.ReactionSlot(7), 0);
    EXPECT_EQ(store.AddReactionSlot(3), 1);
    EXPECT_EQ(store.AddReactionSlot(7), 2);
}

// The reaction table holds the slots that were written: a record of any other
// slot reads as zero, every record of a written slot keeps its value when
// later slots are written, and an index outside the dimensions is refused as
// before, written slots or not.
TEST(CaseStoreReactionTable, RecordsOfUnwrittenSlotsReadAsZeroAndWrittenOnesStay)
{
    constexpr int kCases = 3;
    constexpr int kSlots = 400;
    CaseStore store;
    store.Dimension(kCases, kSlots, 1, true);
    const CaseStore& view = store;
    EXPECT_EQ(view.CaseReactions(2, 250).Node, 0);
    for (int slot = 5; slot <= kSlots; slot += 5) {
        store.CaseReactions(slot % kCases + 1, slot) = {slot, 0.5 * slot, -0.25 * slot, 1.0 / slot};
    }
    for (int slot = 1; slot <= kSlots; ++slot) {
        for (int lc = 1; lc <= kCases; ++lc) {
            const auto& r = view.CaseReactions(lc, slot);
            const bool written = slot % 5 == 0 && lc == slot % kCases + 1;
            EXPECT_EQ(r.Node, written ? slot : 0) << lc << " " << slot;
            EXPECT_EQ(r.Fx, written ? 0.5 * slot : 0.0) << lc << " " << slot;
            EXPECT_EQ(r.M, written ? 1.0 / slot : 0.0) << lc << " " << slot;
        }
    }
    EXPECT_THROW(store.CaseReactions(kCases + 1, 5), korvel::KorvelError);
    EXPECT_THROW(store.CaseReactions(1, kSlots + 1), korvel::KorvelError);
    EXPECT_THROW(view.CaseReactions(0, 1), korvel::KorvelError);
    EXPECT_THROW(view.CaseReactions(1, 0), korvel::KorvelError);

    // A new dimension empties the table.
    store.Dimension(kCases, kSlots, 1, true);
    EXPECT_EQ(view.CaseReactions(1, 5).Node, 0);
    store.Dimension(kCases, kSlots, 1, false);
    EXPECT_EQ(store.CaseReactions.Cases(), 0);
    EXPECT_THROW(store.CaseReactions(1, 1), korvel::KorvelError);
}

}  // namespace
