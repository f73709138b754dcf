// Tests of the number-to-position lookups over the view arrays and a model's tables.
#include <gtest/gtest.h>

#include <vector>

#include "core/lookups.h"
#include "core/model.h"
#include "core/view_data.h"

using namespace korvel::core;

namespace {

// The lookups read the global view and model, so each test saves them, starts from empty ones and
// puts them back. Tests that run later then see the state they would have seen without it.
class LookupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_nodes = OpenModelView.Nodes;
        m_elements = OpenModelView.Elements;
        m_model = CurrentModel;
        m_nodeCount = OpenModelView.NodeCount;
        // One entry means no nodes: position 0 is a filler, and 0 is also the answer for "not
        // found".
        OpenModelView.Nodes.assign(1, ViewNodeRec{});
        OpenModelView.Elements.assign(1, ViewElementRec{});
        CurrentModel = AnalysisModelRec{};
    }
    void TearDown() override
    {
        OpenModelView.Nodes = m_nodes;
        OpenModelView.Elements = m_elements;
        CurrentModel = m_model;
        OpenModelView.NodeCount = m_nodeCount;
        // An index built over the test's arrays must not answer for the restored ones, so it is
        // dropped once they are back.
        InvalidateLookupIndexes();
    }

    // Fills from position 1, so the first number given is the one a lookup finds at 1.
    static void SetNodes(const std::vector<int>& numbers)
    {
        OpenModelView.Nodes.assign(numbers.size() + 1, ViewNodeRec{});
        for (std::size_t i = 0; i < numbers.size(); ++i) OpenModelView.Nodes[i + 1].Node = numbers[i];
        OpenModelView.NodeCount = static_cast<int>(numbers.size());
    }

    // Setting the count to 0 before growing makes the new sections overwrite positions from 1 on.
    // The array itself is not cleared.
    static void SetSections(const std::vector<int>& numbers)
    {
        CurrentModel.SectionCount = 0;
        for (const int n : numbers) GrowByOne(CurrentModel.Sections, CurrentModel.SectionCount).Section = n;
    }

private:
    std::vector<ViewNodeRec> m_nodes;
    std::vector<ViewElementRec> m_elements;
    AnalysisModelRec m_model;
    int m_nodeCount = 0;
};

}  // namespace

// The number 20 stands at positions 2 and 4, and the lower one must win. An unknown number gives
// 0.
TEST_F(LookupsTest, GivesThePositionOfTheFirstEntryWithTheNumber)
{
    SetNodes({10, 20, 30, 20});
    EXPECT_EQ(FindNodeIndex(OpenModelView, 10), 1);
    EXPECT_EQ(FindNodeIndex(OpenModelView, 20), 2);
    EXPECT_EQ(FindNodeIndex(OpenModelView, 30), 3);
    EXPECT_EQ(FindNodeIndex(OpenModelView, 40), 0);

    OpenModelView.Elements.assign(4, ViewElementRec{});
    OpenModelView.Elements[1].Elem = 5;
    OpenModelView.Elements[2].Elem = 6;
    OpenModelView.Elements[3].Elem = 5;
    EXPECT_EQ(FindElementIndex(OpenModelView, 5), 1);
    EXPECT_EQ(FindElementIndex(OpenModelView, 6), 2);
    EXPECT_EQ(FindElementIndex(OpenModelView, 0), 0);  // entry 0 is never examined
}

TEST_F(LookupsTest, TwoSectionsWithTheSameNumberGiveTheLowerPosition)
{
    SetSections({3, 8, 3});
    EXPECT_EQ(FindSectionIndex(CurrentModel, 3), 1);
    EXPECT_EQ(FindSectionIndex(CurrentModel, 8), 2);
}

// Type 9 is in the array at position 2, but the count is 1, so it must not be found. Lowering a
// count is enough to remove entries from the search.
TEST_F(LookupsTest, ModelLookupsSearchOnlyUpToTheirCount)
{
    SetSections({4, 5});
    CurrentModel.RigidZones.resize(4);
    CurrentModel.RigidZones[1].RigidType = 2;
    CurrentModel.RigidZones[2].RigidType = 9;
    CurrentModel.RigidZoneCount = 1;
    EXPECT_EQ(FindRigidZoneIndex(CurrentModel, 2), 1);
    EXPECT_EQ(FindRigidZoneIndex(CurrentModel, 9), 0);  // past the count
    CurrentModel.SectionCount = 0;
    EXPECT_EQ(FindSectionIndex(CurrentModel, 4), 0);  // old entries stay in the array
}

// Both models hold sections 4 and 5 in opposite order. The calls alternate between them, so an
// index kept from one model and used for the other would give the wrong position.
TEST_F(LookupsTest, ModelLookupsSearchTheModelTheyAreHanded)
{
    SetSections({4, 5});
    AnalysisModelRec other;
    other.Sections.resize(3);
    other.Sections[1].Section = 5;
    other.Sections[2].Section = 4;
    other.SectionCount = 2;
    other.RigidZones.resize(2);
    other.RigidZones[1].RigidType = 7;
    other.RigidZoneCount = 1;
    EXPECT_EQ(FindSectionIndex(other, 4), 2);
    EXPECT_EQ(FindSectionIndex(CurrentModel, 4), 1);
    EXPECT_EQ(FindSectionIndex(other, 5), 1);
    EXPECT_EQ(FindRigidZoneIndex(other, 7), 1);
    EXPECT_EQ(FindRigidZoneIndex(CurrentModel, 7), 0);
}

// Unlike the model lookups, the view lookups go by the length of the array: node 3 is found
// although NodeCount says 1.
TEST_F(LookupsTest, ViewLookupsSearchPastTheViewCount)
{
    SetNodes({1, 2, 3});
    OpenModelView.NodeCount = 1;
    EXPECT_EQ(FindNodeIndex(OpenModelView, 3), 3);
}

// The result 0 means "not found" even when the number asked for is 0, so the filler at position 0
// must not count as a match.
TEST_F(LookupsTest, RigidZoneZeroIsFoundOnlyWhenATypeIsNumberedZero)
{
    CurrentModel.RigidZones.resize(3);
    CurrentModel.RigidZones[1].RigidType = 1;
    CurrentModel.RigidZones[2].RigidType = 2;
    CurrentModel.RigidZoneCount = 2;
    EXPECT_EQ(FindRigidZoneIndex(CurrentModel, 0), 0);
    CurrentModel.RigidZones[2].RigidType = 0;
    EXPECT_EQ(FindRigidZoneIndex(CurrentModel, 0), 2);
}

// Here even the filler entry is gone, so a lookup must not count on an entry 0 being there.
TEST_F(LookupsTest, EmptyArraysGiveZero)
{
    OpenModelView.Nodes.clear();
    OpenModelView.Elements.clear();
    EXPECT_EQ(FindNodeIndex(OpenModelView, 1), 0);
    EXPECT_EQ(FindElementIndex(OpenModelView, 1), 0);
    EXPECT_EQ(FindSectionIndex(CurrentModel, 1), 0);
    EXPECT_EQ(FindRigidZoneIndex(CurrentModel, 1), 0);
}

// The first two lookups, a hit and a miss, leave an index behind. After the refill neither may be
// reused: 3 has moved to position 4, 9 now exists at position 1, and 1 is gone.
TEST_F(LookupsTest, AnswersFollowAnArrayChangedInPlace)
{
    SetNodes({1, 2, 3, 4});
    ASSERT_EQ(FindNodeIndex(OpenModelView, 3), 3);
    ASSERT_EQ(FindNodeIndex(OpenModelView, 9), 0);
    // Refilled with the same length (the index of the old fill is stale).
    OpenModelView.Nodes[3].Node = 7;
    OpenModelView.Nodes[4].Node = 3;
    OpenModelView.Nodes[1].Node = 9;
    EXPECT_EQ(FindNodeIndex(OpenModelView, 3), 4);
    EXPECT_EQ(FindNodeIndex(OpenModelView, 7), 3);
    EXPECT_EQ(FindNodeIndex(OpenModelView, 9), 1);
    EXPECT_EQ(FindNodeIndex(OpenModelView, 1), 0);
    // Renumbering that makes an earlier entry a duplicate: invalidation keeps "first".
    OpenModelView.Nodes[2].Node = 3;
    // Node 3 now stands at 2 and 4. Position 4 still holds a 3, so checking the remembered answer
    // against the array would not reveal the change. Code that renumbers in place has to call
    // this.
    InvalidateLookupIndexes();
    EXPECT_EQ(FindNodeIndex(OpenModelView, 3), 2);
}

// Section 2 moves from position 2 to 1 when the table is refilled, and is gone once the whole
// model is replaced, all without an explicit invalidation.
TEST_F(LookupsTest, AnswersFollowAGrownOrReplacedArray)
{
    SetSections({1, 2});
    ASSERT_EQ(FindSectionIndex(CurrentModel, 2), 2);
    SetSections({2, 1, 5});
    EXPECT_EQ(FindSectionIndex(CurrentModel, 2), 1);
    EXPECT_EQ(FindSectionIndex(CurrentModel, 5), 3);
    CurrentModel = AnalysisModelRec{};
    EXPECT_EQ(FindSectionIndex(CurrentModel, 2), 0);
}

TEST_F(LookupsTest, LargeModelLookupsAgreeWithAPlainSearch)
{
    std::vector<int> numbers;
    // Since 99991 is prime and i stays below it, no number repeats, so each has exactly one right
    // position, i + 1. They are scattered, not ascending: i = 13 gives 102947 % 99991 + 1 = 2957.
    for (int i = 0; i < 5000; ++i) numbers.push_back((i * 7919) % 99991 + 1);
    SetNodes(numbers);
    for (int i = 0; i < 5000; i += 37) {
        EXPECT_EQ(FindNodeIndex(OpenModelView, numbers[i]), i + 1);
    }
}
