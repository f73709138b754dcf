// Horizontal reactions of held groups, and their completion of the paged
// reaction files.
#include "analysis/groups/group_reactions.h"

#include <exception>

#include "analysis/groups/group_equations.h"
#include "analysis/groups/group_stages.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/frame_factors.h"
#include "analysis/shared/load_vectors.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/stiffness_records.h"
#include "platform/error.h"

namespace korvel::analysis {

// Adds up the X reaction of each shared horizontal variable that a fixed node holds, then stores
// it in the reaction matrix. FindHeldGroups pairs the shared numbering with its anchors, and
// HeldNumber turns a node position into the index of a total, 0 meaning the node is skipped.
// PlaceHeldGroupReactions works only on matrices in memory; HeldGroupReactions wraps it between
// reading and rewriting the stage files.
int HeldGroups::HeldNumber(int p) const
{
    const int t = shared.numbers.at(static_cast<std::size_t>(p));
    return (t != 0 && anchors.at(static_cast<std::size_t>(t)) != 0) ? t : 0;
}

bool HeldGroups::Any() const
{
    // Starts at 1 because 0 marks a node without a shared variable.
    for (std::size_t t = 1; t < anchors.size(); ++t) {
        if (anchors[t] != 0) return true;
    }
    return false;
}

// The anchors are indexed by the numbers in shared, so both must come from the same numbering.
HeldGroups FindHeldGroups(const core::AnalysisModelRec& model, const SolverTables& tables)
{
    HeldGroups held;
    held.shared = NumberSharedU(model, tables);
    held.anchors = HeldGroupAnchors(model, held.shared.numbers, held.shared.count);
    return held;
}

void PlaceHeldGroupReactions(const core::AnalysisModelRec& model, const SolverTables& tables, const HeldGroups& held,
                             const CaseMatrix& D, CaseMatrix& R)
{
    if (!held.Any()) return;
    const int cases = D.Cases();
    if (cases != model.LoadCaseCount || R.Cases() != cases) {
        throw KorvelError("荷重ケース数が解析データ(" + NumberText(model.LoadCaseCount) + ")と合いません");
    }
    CaseMatrix totals(cases, held.shared.count);

    // End forces in X of the element ends at nodes of held groups. A spring at
    // such a node adds nothing: its node does not move in X.
    for (int row = 1; row <= model.ElementCount; ++row) {
        const int posI = tables.nodePosition.Find(model.Elements[row].NodeI);
        const int posJ = tables.nodePosition.Find(model.Elements[row].NodeJ);
        // Skips the element before its stiffness record is built, as neither end would add to a
        // total.
        if (held.HeldNumber(posI) == 0 && held.HeldNumber(posJ) == 0) continue;
        const StiffnessRecord rec = ElementStiffnessRecord(model, tables, row);
        for (int end = 0; end < 2; ++end) {
            const int t = held.HeldNumber(end == 0 ? rec.posI : rec.posJ);
            if (t == 0) continue;
            // Row of the end's X force in the 6×6 matrix: 1 for end I, 4 for end J.
            const int r = 1 + 3 * end;
            for (int lc = 1; lc <= cases; ++lc) {
                double force = 0.0;
                for (int j = 1; j <= 3; ++j) {
                    force += rec.K(r, j) * D(lc, 3 * rec.posI - 3 + j) + rec.K(r, j + 3) * D(lc, 3 * rec.posJ - 3 + j);
                }
                // When both ends belong to one held group, both of their forces go into the same
                // total.
                totals(lc, t) += rec.alpha * force;
            }
        }
    }

    const CaseMatrix loads = BuildLoadVectors(model, tables);
    for (int p = 1; p <= model.NodeCount; ++p) {
        const int t = held.HeldNumber(p);
        if (t == 0) continue;
        // The loads from BuildLoadVectors are not yet scaled, while the end forces already carry
        // α.
        const double alpha = FrameFactor(model, {model.Nodes[p].X});
        for (int lc = 1; lc <= cases; ++lc) totals(lc, t) -= alpha * loads(lc, 3 * p - 2);
    }
    for (int p = 1; p <= model.NodeCount; ++p) {
        const int t = held.HeldNumber(p);
        if (t == 0) continue;
        // With nodes 2, 5 and 7 in a group anchored at 5, equation 13 gets the total and equations
        // 4 and 19 get 0.
        const bool anchor = held.anchors[static_cast<std::size_t>(t)] == p;
        for (int lc = 1; lc <= cases; ++lc) R(lc, 3 * p - 2) = anchor ? CheckedFinite(totals(lc, t)) : 0.0;
    }
}

void HeldGroupReactions(AnalysisRun& run)
{
    try {
        const core::AnalysisModelRec& model = run.Model();
        const SolverTables tables = BuildSolverTables(model);
        // Must come first, since the later steps follow the model's references.
        CheckElementsAndSprings(model, tables);
        const HeldGroups held = FindHeldGroups(model, tables);
        if (!held.Any()) return;
        const int cases = run.FtLoadCaseCount;
        const CaseMatrix D = ReadDisplacementFile(cases, 3 * model.NodeCount);
        CaseMatrix R = ReadReactionFile(model, cases);
        // Changes only R in memory, so an exception here leaves the reaction files as they were.
        PlaceHeldGroupReactions(model, tables, held, D, R);
        WriteReactionFiles(model, R);
    } catch (const std::exception& e) {
        run.SetStageError("DREAC_C", e.what());
    }
}

}  // namespace korvel::analysis
