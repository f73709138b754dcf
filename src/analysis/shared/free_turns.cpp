// The free turns of a structure's nodes, from its members' end conditions
// and directions, and the rotations the solution paths leave out for them.
#include "analysis/shared/free_turns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "analysis/shared/load_vectors.h"
#include "analysis/shared/section_quantities.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/stiffness_records.h"

namespace korvel::analysis {

// Sorts the nodes by the directions of the members bending at them, turns that into the rotational
// equations to leave out, and finds which of those carry a load. FreeTurns looks at members only;
// LeftOutTurns builds on it and drops the turns that a support or spring holds. LoadedTurns takes
// that result and works out the free turns again, so both must come from the same model with its
// nodes in the same order. No state is kept between the calls: each builds its own tables.
std::vector<FreeTurn> FreeTurns(const core::AnalysisModelRec& model)
{
    const int N = std::max(model.NodeCount, 0);
    std::vector<FreeTurn> turns(static_cast<std::size_t>(N) + 1);
    const SolverTables tables = BuildSolverTables(model);
    CheckElementsAndSprings(model, tables);
    const bool grid = IsGrid(model);
    // Per node: the directions of the member ends there that carry bending.
    std::vector<std::vector<std::pair<long double, long double>>> bending(static_cast<std::size_t>(N) + 1);
    for (int row = 1; row <= model.ElementCount; ++row) {
        const ElementEnds ends = EndsOf(model, tables, row);
        const MemberQuantities q = ElementQuantities(model, tables, row);
        if (q.E == 0.0 || q.I == 0.0) continue;
        const core::NodeRec& nI = model.Nodes[ends.posI];
        const core::NodeRec& nJ = model.Nodes[ends.posJ];
        const long double dx = static_cast<long double>(nJ.X) - nI.X;
        const long double dy = static_cast<long double>(nJ.Y) - nI.Y;
        const long double L = std::sqrt(dx * dx + dy * dy);
        if (L == 0) continue;
        if (q.endCondI != 1) bending[static_cast<std::size_t>(ends.posI)].push_back({dx / L, dy / L});
        if (q.endCondJ != 1) bending[static_cast<std::size_t>(ends.posJ)].push_back({dx / L, dy / L});
    }
    for (int p = 1; p <= N; ++p) {
        const auto& dirs = bending[static_cast<std::size_t>(p)];
        FreeTurn& turn = turns[static_cast<std::size_t>(p)];
        if (!grid) {
            if (dirs.empty()) turn.kind = FreeTurn::Kind::Rotation;
            continue;
        }
        if (dirs.empty()) {
            turn.kind = FreeTurn::Kind::GridBoth;
            continue;
        }
        const auto [c0, s0] = dirs.front();
        const bool parallel = std::all_of(dirs.begin(), dirs.end(), [&](const auto& d) {
            // The cross product of two unit vectors is the sine of the angle between them: (1, 0)
            // with (−1, 0) gives 0 and counts as parallel, with (0.6, 0.8) it gives 0.8. A single
            // bending end always passes; where the test fails the node keeps Kind::None.
            return std::fabs(c0 * d.second - s0 * d.first) <= 1e-9L;
        });
        if (parallel) {
            turn.kind = FreeTurn::Kind::GridAxis;
            turn.ax = static_cast<double>(c0);
            turn.ay = static_cast<double>(s0);
        }
    }
    return turns;
}

std::vector<bool> LeftOutTurns(const core::AnalysisModelRec& model)
{
    const int N = std::max(model.NodeCount, 0);
    std::vector<bool> out(static_cast<std::size_t>(3 * N) + 1, false);
    const std::vector<FreeTurn> turns = FreeTurns(model);
    const SolverTables tables = BuildSolverTables(model);
    // The rotational spring constants of every node, by direction 2 and 3.
    std::vector<std::array<double, 2>> springs(static_cast<std::size_t>(N) + 1, {0.0, 0.0});
    for (int k = 1; k <= model.SpringCount; ++k) {
        const int p = tables.nodePosition.Find(model.Springs[k].Node);
        if (p < 1 || p > N) continue;
        const std::array<double, 3> constants = SpringConstants(model, model.Springs[k]);
        // Summed, as several springs may stand on one node.
        springs[static_cast<std::size_t>(p)][0] += constants[1];
        springs[static_cast<std::size_t>(p)][1] += constants[2];
    }
    // Returns the vector<bool> proxy, so assigning to at(p, d) writes into `out`.
    const auto at = [&](int p, int d) { return out[static_cast<std::size_t>(3 * p - 3 + d)]; };
    for (int p = 1; p <= N; ++p) {
        const core::NodeRec& node = model.Nodes[p];
        const FreeTurn& turn = turns[static_cast<std::size_t>(p)];
        // Held in the direction: fixed, or on a spring.
        const bool heldX = node.CodeV == 1 || springs[static_cast<std::size_t>(p)][0] != 0.0;
        const bool heldY = node.CodeR == 1 || springs[static_cast<std::size_t>(p)][1] != 0.0;
        switch (turn.kind) {
        case FreeTurn::Kind::None:
            break;
        case FreeTurn::Kind::Rotation:
            if (!heldY) at(p, 3) = true;
            break;
        case FreeTurn::Kind::GridBoth:
            if (!heldX) at(p, 2) = true;
            if (!heldY) at(p, 3) = true;
            break;
        case FreeTurn::Kind::GridAxis:
            // The turn about the axis is free only where nothing holds it.
            if ((heldX && turn.ax != 0.0) || (heldY && turn.ay != 0.0)) break;
            // One equation of the pair is left out, not both, since the members still carry the
            // turn across the axis. At node 4 the axis (1, 0) leaves out equation 11, the axis
            // (0.6, 0.8) equation 12.
            if (turn.ay == 0.0) {
                at(p, 2) = true;
            } else {
                at(p, 3) = true;
            }
            break;
        }
    }
    return out;
}

std::vector<bool> LoadedTurns(const core::AnalysisModelRec& model, const std::vector<bool>& leftOut)
{
    std::vector<bool> loaded(leftOut.size(), false);
    // With nothing left out there is no need to build the load vectors.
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
                // Only the part of the moment along the axis is uncarried. For the axis (0.6,
                // 0.8), moments (−8, 6) give 0 and pass, while (3, 4) give 5 and mark the equation
                // left out. The strict comparison keeps a node without moments unmarked.
                const double along = turn.ax * fx + turn.ay * fy;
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
