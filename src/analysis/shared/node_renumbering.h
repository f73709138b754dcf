// The node order of the paged solver path. Its time and memory grow with the
// band, the furthest apart two ends of one element lie in the node table, so
// the path run in memory solves in the reverse Cuthill-McKee order of the
// nodes whenever that order has a narrower band than the user's, and gives
// every result back in the user's order: the displacement and reaction files
// list the nodes as the node table does. A structure that the path in memory
// cannot finish goes through the stages in the user's order, so that every
// message reads as the user's numbering gives it.
#pragma once

#include <memory>
#include <vector>

#include "analysis/shared/analysis_run.h"
#include "core/model.h"

namespace korvel::analysis {

// The most node slots the band of the paged path's forward elimination may
// hold: a model whose elements join nodes further apart in the node table
// cannot be solved on that path (its rows would fill memory and disk) and is
// refused.
constexpr int MaxPagedBandNodes = 1000;

// The node positions (1-based, of the user's node table) in the order the
// paged path is to solve them, or nothing when the user's order is kept: when
// the reordered band is not narrower, and whenever the user's order decides
// the outcome, i.e. a band wider than MaxPagedBandNodes (the refusal judges
// the user's order), node numbers that repeat or lie outside the number range
// and elements whose end nodes are not in the node table (the stages report
// those).
std::vector<int> PagedSolveOrder(const core::AnalysisModelRec& model);

// The node orders of one model, found in one pass over its elements: the
// reverse Cuthill-McKee order wherever its band is narrower than the user's
// (`narrow`, however wide the user's band; empty otherwise), PagedSolveOrder
// (`paged`) and the band of the user's order (`userBand`, BandNodes).
struct NodeOrders {
    std::vector<int> narrow;
    std::vector<int> paged;
    int userBand = 0;
};
NodeOrders NarrowNodeOrders(const core::AnalysisModelRec& model);

// The largest difference of node positions within an element, plus 1, of the
// model's elements whose both end nodes are in the node table: the band in
// node slots. `order` (as PagedSolveOrder gives it) renumbers the nodes
// first; empty, the node table's order counts.
int BandNodes(const core::AnalysisModelRec& model, const std::vector<int>& order = {});

// The user's model and its own copy with the nodes in a solve order (the
// user's model itself for an empty order, or one that does not fit it); the
// user's model is never changed.
class SolveOrder {
public:
    SolveOrder(std::shared_ptr<const core::AnalysisModelRec> user, std::vector<int> order);

    // The model to solve: the nodes in the solve order.
    const std::shared_ptr<const core::AnalysisModelRec>& Ordered() const { return m_ordered; }

    // Rewrites the displacement file FT021 and the reaction files FT022 and
    // FT022A, written for Ordered(), of the FtLoadCaseCount load cases in the
    // user's node order, every value as it was written.
    void PutResultsInUserOrder(const AnalysisRun& run) const;

    // The user's node position of solve position `position` (0, none, stays 0).
    int UserPosition(int position) const;

private:
    std::shared_ptr<const core::AnalysisModelRec> m_user;
    std::shared_ptr<const core::AnalysisModelRec> m_ordered;
    std::vector<int> m_order;  // user position of solve position q at q − 1
    bool m_reordered = false;
};

}  // namespace korvel::analysis
