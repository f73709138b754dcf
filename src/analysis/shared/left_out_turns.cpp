// The rotations the solution paths leave out for the free turns of a
// structure's nodes, and the loads that act on them.
#include "analysis/shared/left_out_turns.h"

#include <algorithm>
#include <cmath>

#include "analysis/shared/load_vectors.h"
#include "analysis/shared/solver_tables.h"

namespace korvel::analysis {

// Turns the free turns that FreeTurns finds into flags by equation number, and picks out the
// flagged turns that a load acts on. LeftOutTurns does the mapping, and LeftOutTurnsOf replaces it
// with all-false flags when the run has its turns held. LoadedTurns takes such flags and tests
// them against the load vectors of all load cases. The flag vectors share one layout of 3N + 1
// entries, in which node p has its rotations at 3p − 1 and 3p.
std::vector<bool> LeftOutTurns(const core::AnalysisModelRec& model, const SolverTables* checked)
{
    const int N = std::max(model.NodeCount, 0);
    std::vector<bool> out(static_cast<std::size_t>(3 * N) + 1, false);
    const std::vector<FreeTurn> turns = FreeTurns(model, checked);
    for (int p = 1; p <= N && static_cast<std::size_t>(p) < turns.size(); ++p) {
        const FreeTurn& turn = turns[static_cast<std::size_t>(p)];
        const std::size_t x = static_cast<std::size_t>(3 * p - 1), y = static_cast<std::size_t>(3 * p);
        switch (turn.kind) {
        case FreeTurn::Kind::None:
            break;
        case FreeTurn::Kind::Rotation:
            out[y] = true;
            break;
        case FreeTurn::Kind::GridBoth:
            out[x] = true;
            out[y] = true;
            break;
        case FreeTurn::Kind::GridAxis:
            // One free turn must flag one equation of the pair. The axis (1, 0) has ay = 0 and
            // flags 3p − 1; the axis (0.6, 0.8) flags 3p.
            out[turn.ay == 0.0 ? x : y] = true;
            break;
        }
    }
    return out;
}

std::vector<bool> LeftOutTurnsOf(const AnalysisRun& run, const core::AnalysisModelRec& model,
                                 const SolverTables* checked)
{
    if (run.StructureTurnsHeld) {
        return std::vector<bool>(static_cast<std::size_t>(3 * std::max(model.NodeCount, 0)) + 1, false);
    }
    return LeftOutTurns(model, checked);
}

std::vector<bool> LoadedTurns(const core::AnalysisModelRec& model, const std::vector<bool>& leftOut)
{
    std::vector<bool> loaded(leftOut.size(), false);
    if (std::find(leftOut.begin(), leftOut.end(), true) == leftOut.end()) return loaded;
    const SolverTables tables = BuildSolverTables(model);
    const CaseMatrix loads = BuildLoadVectors(model, tables);
    const std::vector<FreeTurn> turns = FreeTurns(model);
    const auto out = [&](int e) { return static_cast<std::size_t>(e) < leftOut.size() && leftOut[static_cast<std::size_t>(e)]; };
    for (int p = 1; p <= model.NodeCount; ++p) {
        const int x = 3 * p - 1, y = 3 * p;
        if (!out(x) && !out(y)) continue;
        const FreeTurn& turn = turns[static_cast<std::size_t>(p)];
        for (int lc = 1; lc <= loads.Cases(); ++lc) {
            const double fx = loads(lc, x), fy = loads(lc, y);
            if (turn.kind == FreeTurn::Kind::GridAxis) {
                const double along = turn.ax * fx + turn.ay * fy;
                // Only the moment along the axis counts. For the axis (0.6, 0.8), fx = 4 and fy =
                // −3 give 2.4 − 2.4, so nothing is flagged; the relative limit absorbs what
                // rounding leaves of such a difference, and the strict comparison keeps a node
                // without moments unflagged.
                if (std::fabs(along) > 1e-9 * (std::fabs(fx) + std::fabs(fy))) loaded[static_cast<std::size_t>(out(x) ? x : y)] = true;
                continue;
            }
            if (out(x) && fx != 0.0) loaded[static_cast<std::size_t>(x)] = true;
            if (out(y) && fy != 0.0) loaded[static_cast<std::size_t>(y)] = true;
        }
    }
    return loaded;
}

}  // namespace korvel::analysis
