// Test support for same-displacement groups: the stage sequences of the two
// grouped solver paths, and the result files read back by load case and node
// number without going through the engine's own readers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "analysis/groups/group_stages.h"
#include "analysis/incore/incore_stages.h"
#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/member_forces.h"
#include "core/model.h"
#include "solver_test_support.h"

namespace korvel::analysis::testing {

// Runs stages in order while AnalysisErrorText stays empty; true when all ran.
inline bool RunStageList(AnalysisRun& run, const std::vector<std::function<void(AnalysisRun&)>>& stages)
{
    for (const auto& stage : stages) {
        stage(run);
        if (!run.AnalysisErrorText.empty()) return false;
    }
    return true;
}

// The grouped stages of each path on the run's model, whatever its
// size, with the member forces after them.
inline bool SolveGroupedInCore(AnalysisRun& run)
{
    run.PivotTolerance = 1e-20;
    return RunStageList(run, {DSOLVE_1, DSOLVE_2B, DREAC_B, DSTRESS1, DSTRESS2});
}
inline bool SolveGroupedPaged(AnalysisRun& run)
{
    run.PivotTolerance = 1e-20;
    PagedFactors factors;
    return RunStageList(
        run, {DMATRIX, [&](AnalysisRun& r) { DFORWARB(r, factors); }, [&](AnalysisRun& r) { DBACK_B(r, factors); },
              DREAC_C, HeldGroupReactions, DSTRESS1, DSTRESS2});
}

// FT021, FT022/FT022A and FT031 of the model `m` solved, by load case and node number.
class GroupResults {
public:
    GroupResults(const WorkFolderGuard& folder, const core::AnalysisModelRec& m)
    {
        nodes = m.NodeCount;
        elements = m.ElementCount;
        cases = m.LoadCaseCount;
        for (int p = 1; p <= m.NodeCount; ++p) {
            position[m.Nodes[p].Node] = p;
            xy[m.Nodes[p].Node] = {m.Nodes[p].X, m.Nodes[p].Y};
        }
        d = FileValues(folder.File("FT021"));
        EXPECT_EQ(d.size(), static_cast<std::size_t>(3 * nodes * cases));
        if (folder.Has("FT031")) f = FileValues(folder.File("FT031"));
        const std::vector<double> index = FileValues(folder.File("FT022A"));
        const std::vector<double> r = FileValues(folder.File("FT022"));
        EXPECT_EQ(index.at(0), cases);
        const int reactionNodes = static_cast<int>(index.at(1));
        EXPECT_EQ(r.size(), static_cast<std::size_t>(4 * reactionNodes * cases));
        for (std::size_t k = 0; k + 3 < r.size(); k += 4) {
            const int lc = 1 + static_cast<int>(k / (4 * static_cast<std::size_t>(reactionNodes)));
            reactions[{lc, static_cast<int>(r[k])}] = {r[k + 1], r[k + 2], r[k + 3]};
            reactionNodeList.push_back(static_cast<int>(r[k]));
        }
    }
    // Displacement of node number `node`, direction 1..3 (m, rad).
    double D(int lc, int node, int dir) const
    {
        return d.at(static_cast<std::size_t>((lc - 1) * 3 * nodes + 3 * (position.at(node) - 1) + dir - 1));
    }
    // Reaction of node number `node`, direction 1..3; 0 for a node without a record.
    double R(int lc, int node, int dir) const
    {
        const auto it = reactions.find({lc, node});
        return it == reactions.end() ? 0.0 : it->second[dir - 1];
    }
    bool HasReaction(int lc, int node) const { return reactions.count({lc, node}) != 0; }
    // Member force k (1 N(I) .. 7 M(C)) of the element at position e.
    double F(int lc, int e, int k) const
    {
        return f.at(static_cast<std::size_t>((lc - 1) * 7 * elements + 7 * (e - 1) + k - 1));
    }
    // ΣFx, ΣFy and ΣM about the origin of the reactions of load case lc.
    std::array<double, 3> Totals(int lc) const
    {
        std::array<double, 3> t{0, 0, 0};
        for (const auto& [key, v] : reactions) {
            if (key.first != lc) continue;
            const auto [x, y] = xy.at(key.second);
            t[0] += v[0];
            t[1] += v[1];
            t[2] += v[2] + x * v[1] - y * v[0];
        }
        return t;
    }

    int nodes = 0, elements = 0, cases = 0;
    std::vector<double> d, f;
    std::vector<int> reactionNodeList;

private:
    std::map<int, int> position;
    std::map<int, std::pair<double, double>> xy;
    std::map<std::pair<int, int>, std::array<double, 3>> reactions;
};

// ΣPx, ΣPy and ΣM about the origin of the nodal loads of load case lc.
inline std::array<double, 3> NodalLoadTotals(const core::AnalysisModelRec& m, int lc)
{
    std::array<double, 3> t{0, 0, 0};
    for (int k = 1; k <= m.NodalLoadCount; ++k) {
        const core::NodalLoadRec& load = m.NodalLoads[k];
        if (load.LoadCase != lc) continue;
        for (int p = 1; p <= m.NodeCount; ++p) {
            if (m.Nodes[p].Node != load.Node) continue;
            t[0] += load.P1;
            t[1] += load.P2;
            t[2] += load.P3 + m.Nodes[p].X * load.P2 - m.Nodes[p].Y * load.P1;
        }
    }
    return t;
}

}  // namespace korvel::analysis::testing
