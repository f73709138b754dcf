// The node order of the paged solver path.
#include "analysis/shared/node_renumbering.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>
#include <utility>

#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solver_tables.h"
#include "platform/node_order.h"

namespace korvel::analysis {

namespace {

// The element ends as node positions of the user's table, in element order;
// nothing when a node number repeats or lies outside the number range, or an
// element names a node that is not in the table.
std::optional<std::vector<std::pair<int, int>>> ElementEndPositions(const core::AnalysisModelRec& model)
{
    try {
        NumberMap positions("節点番号");
        positions.MakeRoomFor(LargestNodeNumber(model));
        for (int p = 1; p <= model.NodeCount; ++p) positions.Assign(model.Nodes[p].Node, p);
        // Looking up again after all are assigned finds repeats: a number in two rows maps to one
        // position, so the other row fails here.
        for (int p = 1; p <= model.NodeCount; ++p) {
            if (positions.Find(model.Nodes[p].Node) != p) return std::nullopt;
        }
        std::vector<std::pair<int, int>> ends;
        ends.reserve(static_cast<std::size_t>(model.ElementCount));
        for (int e = 1; e <= model.ElementCount; ++e) {
            const int pI = positions.Find(model.Elements[e].NodeI);
            const int pJ = positions.Find(model.Elements[e].NodeJ);
            if (pI == 0 || pJ == 0) return std::nullopt;
            ends.emplace_back(pI, pJ);
        }
        return ends;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The largest distance of an element's ends in solve order, plus 1; 0 without elements. `order`
// must hold each user position once, since it is inverted here: {3, 1, 2} gives position 3 slot 1,
// 1 slot 2 and 2 slot 3, so an element joining 1 and 3 goes from a band of 3 to 2.
int BandOf(const std::vector<std::pair<int, int>>& ends, const std::vector<int>& order)
{
    std::vector<int> solvePosition;
    if (!order.empty()) {
        solvePosition.assign(order.size() + 1, 0);
        for (std::size_t q = 0; q < order.size(); ++q) solvePosition[static_cast<std::size_t>(order[q])] = static_cast<int>(q) + 1;
    }
    const auto at = [&](int p) { return solvePosition.empty() ? p : solvePosition[static_cast<std::size_t>(p)]; };
    int band = 0;
    for (const auto& [pI, pJ] : ends) band = std::max(band, std::abs(at(pI) - at(pJ)) + 1);
    return band;
}

// The orders of NarrowNodeOrders; `narrow` found only where the paged path
// takes the user's band or `beyondPagedBand` asks for it.
NodeOrders OrdersOf(const core::AnalysisModelRec& model, bool beyondPagedBand)
{
    const int NN = model.NodeCount;
    const auto ends = ElementEndPositions(model);
    if (!ends) return {};
    NodeOrders orders;
    orders.userBand = BandOf(*ends, {});
    const bool paged = orders.userBand <= MaxPagedBandNodes;
    // userBand is already set, so callers get it even where no reordering is tried.
    if (NN <= 1 || (!paged && !beyondPagedBand)) return orders;

    std::vector<std::pair<int, int>> edges;
    edges.reserve(ends->size());
    // ReverseCuthillMcKee counts nodes from 0, the table from 1; the loop after the call shifts
    // its result back.
    for (const auto& [pI, pJ] : *ends) edges.emplace_back(pI - 1, pJ - 1);
    std::vector<int> order = ReverseCuthillMcKee(NN, edges);
    for (int& p : order) ++p;
    // An equal band keeps the user's order too, as reordering would gain nothing.
    if (BandOf(*ends, order) >= orders.userBand) return orders;
    // Copied before the move below empties `order`.
    if (paged) orders.paged = order;
    orders.narrow = std::move(order);
    return orders;
}

}  // namespace

// Also 0 when the element ends cannot be resolved, so 0 does not prove that the model has no
// elements.
int BandNodes(const core::AnalysisModelRec& model, const std::vector<int>& order)
{
    const auto ends = ElementEndPositions(model);
    return ends ? BandOf(*ends, order) : 0;
}

std::vector<int> PagedSolveOrder(const core::AnalysisModelRec& model)
{
    if (model.NodeCount <= 1) return {};
    return OrdersOf(model, false).paged;
}

NodeOrders NarrowNodeOrders(const core::AnalysisModelRec& model) { return OrdersOf(model, true); }

// m_ordered starts as the user's model and stays so when the order is empty or its size differs
// from NodeCount. It is set from m_user, as `user` has been moved from by then; this relies on
// m_user being declared first.
SolveOrder::SolveOrder(std::shared_ptr<const core::AnalysisModelRec> user, std::vector<int> order)
    : m_user(std::move(user)), m_ordered(m_user), m_order(std::move(order))
{
    if (!m_user || m_order.empty() || static_cast<int>(m_order.size()) != m_user->NodeCount) return;
    auto ordered = std::make_shared<core::AnalysisModelRec>(*m_user);
    for (std::size_t q = 0; q < m_order.size(); ++q) {
        // Only node rows move. Elements name their nodes by number, not by row, so they stay valid
        // unchanged.
        ordered->Nodes[q + 1] = m_user->Nodes[static_cast<std::size_t>(m_order[q])];
    }
    m_ordered = std::move(ordered);
    m_reordered = true;
}

int SolveOrder::UserPosition(int position) const
{
    if (!m_reordered || position < 1 || position > static_cast<int>(m_order.size())) return position;
    return m_order[static_cast<std::size_t>(position - 1)];
}

// Both files are read whole before either is rewritten, as the results go back under the same
// names. Reactions are read with m_ordered and written with m_user, because the rows of FT022
// follow the supported nodes of the model given.
void SolveOrder::PutResultsInUserOrder(const AnalysisRun& run) const
{
    if (!m_reordered) return;
    const int cases = run.FtLoadCaseCount;
    const int NEQ = 3 * m_ordered->NodeCount;
    const CaseMatrix solvedD = ReadDisplacementFile(cases, NEQ);
    const CaseMatrix solvedR = ReadReactionFile(*m_ordered, cases);
    CaseMatrix D(cases, NEQ);
    CaseMatrix R(cases, NEQ);
    for (std::size_t q = 0; q < m_order.size(); ++q) {
        const int from = 3 * static_cast<int>(q);
        // With m_order[0] = 3, `from` is 0 and `to` is 6: equations 1 to 3 of the solution become
        // 7 to 9 of the user's.
        const int to = 3 * (m_order[q] - 1);
        for (int lc = 1; lc <= cases; ++lc) {
            for (int d = 1; d <= 3; ++d) {
                D(lc, to + d) = solvedD(lc, from + d);
                R(lc, to + d) = solvedR(lc, from + d);
            }
        }
    }
    WriteDisplacementFile(D);
    WriteReactionFiles(*m_user, R);
}

}  // namespace korvel::analysis
