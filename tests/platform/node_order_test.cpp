// The node order: reverse Cuthill-McKee with its ties broken by node number.
#include "platform/node_order.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

using korvel::ReverseCuthillMcKee;

TEST(NodeOrder, NodesAreNumberedBreadthFirstFromTheLeastConnectedAndReversed)
{
    struct Case {
        const char* what;
        int nodes;
        std::vector<std::pair<int, int>> edges;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"a chain numbered out of turn", 5, {{0, 3}, {3, 1}, {1, 4}, {4, 2}}, {2, 4, 1, 3, 0}},
        // Node 0's new neighbours 2 and 3 follow by degree (3 before 2); an
        // unconnected node starts first, as it has the least degree.
        {"a branch and a loose node", 6, {{0, 1}, {0, 2}, {0, 3}, {2, 4}}, {4, 2, 3, 0, 1, 5}},
        // Repeated members and a loop change no degree.
        {"repeats", 3, {{0, 1}, {1, 0}, {1, 2}, {2, 2}, {0, 1}}, {2, 1, 0}},
        // Twenty new neighbours at once, in pairs of equal degree: equal
        // degrees keep the order of their node numbers.
        {"a hub",
         22,
         {{0, 1},  {0, 2},  {0, 3},  {0, 4},  {0, 5},  {0, 6},  {0, 7},  {0, 8},  {0, 9},  {0, 10}, {0, 11},
          {0, 12}, {0, 13}, {0, 14}, {0, 15}, {0, 16}, {0, 17}, {0, 18}, {0, 19}, {0, 20}, {2, 21}, {12, 21}},
         {21, 12, 2, 20, 19, 18, 17, 16, 15, 14, 13, 11, 10, 9, 8, 7, 6, 5, 4, 3, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReverseCuthillMcKee(c.nodes, c.edges), c.order) << c.what;
}
