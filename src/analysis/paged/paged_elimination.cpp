// The paged path's elimination, back substitution and reactions.
#include "analysis/paged/paged_elimination.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "analysis/paged/paged_band.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/paged/row_solve.h"
#include "analysis/paged/stiff_rows.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/dense_elimination.h"
#include "analysis/shared/frame_factors.h"
#include "analysis/shared/instability.h"
#include "analysis/shared/left_out_turns.h"
#include "analysis/shared/load_vectors.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solution_refinement.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/spring_reactions.h"
#include "analysis/shared/stiffness_records.h"
#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::analysis {

// Turns stiffness records into reduced rows, the rows into unknowns, and the unknowns into support
// reactions, with all input and output passing through callbacks. EliminateForward gives the node
// steps their placing and reducing functions; SubstituteBack then reads the finished rows.
// RecordReactions goes through the records a second time, so its source must start again at the
// first one. For another right-hand side, ReduceAgain reduces b in place along the stored rows and
// WithRightHandSides lays b over them for a new back substitution. The lists of turns stay empty
// unless the structure was found stable, which is why their queries test that flag before
// indexing.
TurnsLeftOut::TurnsLeftOut(const AnalysisRun& run, const core::AnalysisModelRec& model,
                           const std::vector<bool>* leftOut)
    : m_stable(run.StructureFoundStable)
{
    if (!m_stable) return;
    m_out = leftOut != nullptr ? *leftOut : LeftOutTurnsOf(run, model);
    m_loaded = LoadedTurns(model, m_out);
}

// An empty result means that every equation was dealt with. `counts` is indexed by node position
// from 1, so it needs NodeCount + 1 entries.
std::optional<std::string> EliminateForward(const AnalysisRun& run, const core::AnalysisModelRec& model, int slots,
                                            int cases, const std::vector<int>& counts, const RecordSource& next,
                                            const std::function<void(const std::vector<double>&)>& put,
                                            std::vector<RowReduction>* reductions,
                                            const std::vector<bool>* leftOutTurns)
{
    const int NN = model.NodeCount;
    const TurnsLeftOut turns(run, model, leftOutTurns);
    NodeBand band(slots, cases, run.StructureFoundStable);
    const bool grid = IsGrid(model);
    const auto place = [&](int p) {
        const core::NodeRec& node = model.Nodes[static_cast<std::size_t>(p)];
        const int codes[3] = {node.CodeU, node.CodeV, node.CodeR};
        return band.Place(p, codes);
    };
    // p is the node position, c the equation's place in the band and d the direction 1 to 3; a
    // returned text stops the node steps before the row of this equation is put.
    const auto reduce = [&](int p, int c, int d) -> std::optional<std::string> {
        // Direction 3 is a rotation in either kind of model, direction 2 only in a grid, where the
        // two form the pair that Reduce treats together.
        const bool rotation = d == 3 || (grid && d == 2);
        PairRole pair = PairRole::None;
        if (grid && d == 2) pair = PairRole::First;
        if (grid && d == 3) pair = PairRole::Second;
        // After the last direction of the last node no equation remains to eliminate from.
        const bool last = p == NN && d == 3;
        // Equation number in the whole structure, unlike c, which depends on the slot: p = 4, d =
        // 2 gives 11.
        const auto e = static_cast<std::size_t>(3 * p - 3 + d);
        const PivotOutcome outcome =
            band.Reduce(c, rotation, pair, last, run.PivotTolerance, turns.Out(e), turns.Loaded(e));
        if (outcome == PivotOutcome::Unstable) return InstabilityText(model, c, p, d);
        if (outcome == PivotOutcome::Lost) return LostPivotText(model, p, d);
        return std::nullopt;
    };
    return EliminateNodeSteps(band, NN, 3, counts, next, place, reduce, put, reductions);
}

DoubleValues SubstituteBack(int nodeCount, int slots, int cases,
                            const std::function<void(int, std::vector<double>&)>& rowOf)
{
    // Right-hand sides follow the slot list, three head values and the column, as FillRow lays
    // them out: 4 slots give index 19.
    const std::size_t rhs = static_cast<std::size_t>(slots + 3 + 3 * slots);
    std::vector<double> row;
    // Both callbacks share one buffer. The second ignores its argument and points into the row
    // loaded last, so a row has to be fetched before its right-hand sides, and its pointers hold
    // only until the next fetch.
    return SubstituteRowsBack(
        nodeCount, slots, cases,
        [&](int i) {
            rowOf(i, row);
            return row.data();
        },
        [&](int) { return &row[rhs]; });
}

void ReduceAgain(int nodeCount, int slots, int perNode, int groupCount, int cases,
                 const std::vector<RowReduction>& reductions,
                 const std::function<void(int, std::vector<double>&)>& rowOf, DoubleValues& b, CaseMatrix* groups)
{
    std::vector<double> row;
    ReduceRowsAgain(
        nodeCount, slots, perNode, groupCount, cases, reductions,
        [&](int i) {
            rowOf(i, row);
            return row.data();
        },
        b, groups);
}

// The returned function holds `rowOf` and `b` by reference: both must outlive it, and later
// changes to b show in the rows it gives.
std::function<void(int, std::vector<double>&)> WithRightHandSides(
    const std::function<void(int, std::vector<double>&)>& rowOf, int before, int cases, const DoubleValues& b)
{
    return [&rowOf, before, cases, &b](int i, std::vector<double>& row) {
        rowOf(i, row);
        // More right-hand sides than the rows were stored with take room past their end.
        if (row.size() < static_cast<std::size_t>(before + cases)) row.resize(static_cast<std::size_t>(before + cases));
        // Equations count from 1: with 2 cases, row 3 takes b[4] and b[5].
        std::copy_n(&b[static_cast<std::size_t>(i - 1) * cases], cases, &row[static_cast<std::size_t>(before)]);
    };
}

CaseMatrix RecordReactions(const core::AnalysisModelRec& model, int cases, const CaseMatrix& U,
                           const std::vector<int>& counts, const RecordSource& next,
                           const std::function<std::vector<double>()>& loadValues)
{
    const int NN = model.NodeCount;
    const int NEQ = 3 * NN;
    CaseMatrix R(cases, NEQ);
    std::vector<bool> touched(static_cast<std::size_t>(NN) + 1, false);
    PagedRecord rec;
    for (int p = 1; p <= NN; ++p) {
        for (int r = 0; r < counts[static_cast<std::size_t>(p)]; ++r) {
            next(rec);
            touched[static_cast<std::size_t>(rec.posI)] = true;
            touched[static_cast<std::size_t>(rec.posJ)] = true;
            const int baseI = 3 * rec.posI - 3;
            const int baseJ = 3 * rec.posJ - 3;
            for (int d = 1; d <= 6; ++d) {
                const int code = rec.codes[d - 1];
                // Codes 0 and 2 get no reaction; the same test is used for nodes without records
                // below.
                if (code == 0 || code == 2) continue;
                // An end at position 5 has base 12, so d = 6 of the J end is equation 15.
                const int e = d <= 3 ? baseI + d : baseJ + d - 3;
                for (int lc = 1; lc <= cases; ++lc) {
                    double sum = -rec.loads[static_cast<std::size_t>((d - 1) * cases + lc - 1)];
                    for (int j = 1; j <= 3; ++j) {
                        // Reads column d of K in place of row d, which gives the end force because
                        // an element stiffness is symmetric.
                        sum += rec.K(j, d) * U(lc, baseI + j) + rec.K(j + 3, d) * U(lc, baseJ + j);
                    }
                    // Added, since several records can meet at one support.
                    R(lc, e) += sum;
                }
            }
        }
    }

    // A restrained node that no record reaches: its load entries are in FT008 only.
    const auto restrained = [&](int p, int d) {
        const core::NodeRec& n = model.Nodes[static_cast<std::size_t>(p)];
        const int code = d == 0 ? n.CodeU : d == 1 ? n.CodeV : n.CodeR;
        return code != 0 && code != 2;
    };
    // Looked for first so that `loadValues` is called only when such a support exists.
    bool untouchedSupport = false;
    for (int p = 1; p <= NN; ++p) {
        if (touched[static_cast<std::size_t>(p)]) continue;
        for (int d = 0; d < 3; ++d) untouchedSupport = untouchedSupport || restrained(p, d);
    }
    if (untouchedSupport) {
        const std::vector<double> loads = loadValues();
        std::size_t at = 0;
        for (int lc = 1; lc <= cases; ++lc) {
            for (int p = 1; p <= NN; ++p) {
                for (int d = 0; d < 3; ++d) {
                    // The index moves on for every entry, used or not, to stay in step with the
                    // order of case, node and direction: with 4 nodes, case 2 starts at 12.
                    const double f = loads[at++];
                    // Here d counts from 0, so node 2 has equations 4 to 6. Without stiffness
                    // there is no end force, and the reaction is minus the load alone.
                    if (!touched[static_cast<std::size_t>(p)] && restrained(p, d)) R(lc, 3 * p - 2 + d) -= f;
                }
            }
        }
    }
    return R;
}
}  // namespace korvel::analysis
