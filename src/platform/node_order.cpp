// Reverse Cuthill-McKee ordering.
#include "platform/node_order.h"

#include <algorithm>

namespace korvel {

std::vector<int> ReverseCuthillMcKee(int nodeCount, const std::vector<std::pair<int, int>>& edges)
{
    // The neighbours of node n, ascending and each once, are
    // adjacent[first[n] .. first[n] + degree[n]).
    const std::size_t count = static_cast<std::size_t>(nodeCount);
    std::vector<std::size_t> first(count + 1, 0);
    for (const auto& [a, b] : edges) {
        ++first[static_cast<std::size_t>(a) + 1];
        ++first[static_cast<std::size_t>(b) + 1];
    }
    for (std::size_t n = 0; n < count; ++n) first[n + 1] += first[n];
    std::vector<int> adjacent(first[count]);
    {
        std::vector<std::size_t> fill(first.begin(), first.end() - 1);
        for (const auto& [a, b] : edges) {
            adjacent[fill[a]++] = b;
            adjacent[fill[b]++] = a;
        }
    }
    std::vector<std::size_t> degreeOf(count);
    for (std::size_t n = 0; n < count; ++n) {
        const auto begin = adjacent.begin() + static_cast<std::ptrdiff_t>(first[n]);
        const auto end = adjacent.begin() + static_cast<std::ptrdiff_t>(first[n + 1]);
        std::sort(begin, end);
        degreeOf[n] = static_cast<std::size_t>(std::unique(begin, end) - begin);
    }
    auto degree = [&](int n) { return degreeOf[n]; };
    // Nodes in a stable order of degree (equal degrees keep their order):
    // by insertion where there are few, as the neighbours of a node mostly are.
    auto sortByDegree = [&](std::vector<int>::iterator begin, std::vector<int>::iterator end) {
        if (end - begin > 16) {
            std::stable_sort(begin, end, [&](int a, int b) { return degree(a) < degree(b); });
            return;
        }
        for (auto i = begin; i != end; ++i) {
            const int n = *i;
            auto j = i;
            for (; j != begin && degree(*(j - 1)) > degree(n); --j) *j = *(j - 1);
            *j = n;
        }
    };

    // Each connected part starts at its unplaced node of least degree: the
    // nodes counted into their degrees, in node order within each.
    std::vector<int> byDegree(count);
    {
        std::size_t most = 0;
        for (std::size_t n = 0; n < count; ++n) most = std::max(most, degreeOf[n]);
        std::vector<std::size_t> start(most + 2, 0);
        for (std::size_t n = 0; n < count; ++n) ++start[degreeOf[n] + 1];
        for (std::size_t d = 0; d <= most; ++d) start[d + 1] += start[d];
        for (int n = 0; n < nodeCount; ++n) byDegree[start[degreeOf[static_cast<std::size_t>(n)]]++] = n;
    }

    // Breadth first; the order itself is the queue.
    std::vector<int> order;
    order.reserve(count);
    std::vector<bool> placed(count, false);
    std::size_t candidate = 0;
    while (order.size() < count) {
        while (placed[byDegree[candidate]]) ++candidate;
        const int start = byDegree[candidate];
        std::size_t head = order.size();
        order.push_back(start);
        placed[start] = true;
        for (; head < order.size(); ++head) {
            const int n = order[head];
            const std::size_t from = order.size();
            for (std::size_t k = first[n]; k < first[n] + degreeOf[n]; ++k) {
                const int m = adjacent[k];
                if (!placed[m]) {
                    placed[m] = true;
                    order.push_back(m);
                }
            }
            sortByDegree(order.begin() + static_cast<std::ptrdiff_t>(from), order.end());
        }
    }
    std::reverse(order.begin(), order.end());
    return order;
}

}  // namespace korvel
