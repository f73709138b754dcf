// Element and spring stiffness records.
#include "analysis/shared/stiffness_records.h"

#include <algorithm>
#include <cstdlib>

#include "analysis/shared/frame_factors.h"
#include "analysis/shared/section_quantities.h"
#include "platform/error.h"

namespace korvel::analysis {

// Turns elements and spring cards into stiffness records and sorts both by the node step they
// belong to. An element's stiffness is formed in member axes and then turned to global ones, while
// a spring's constants go straight onto the diagonal. Both find their nodes through the number
// maps, so the tables must be built from the same model.
StiffnessRecord ElementStiffnessRecord(const core::AnalysisModelRec& model, const SolverTables& tables, int row)
{
    try {
        const ElementEnds ends = EndsOf(model, tables, row);
        const MemberQuantities q = ElementQuantities(model, tables, row);
        StiffnessRecord r;
        r.posI = ends.posI;
        r.posJ = ends.posJ;
        r.K = ToGlobal(MemberStiffness(q), q);
        r.alpha = FrameFactor(model, {ends.xI, ends.xJ});
        return r;
    } catch (const KorvelError& e) {
        // The inner steps may not say which element failed, so its number is put in front of their
        // text.
        throw KorvelError("要素番号 " + NumberText(model.Elements[row].Elem) + "： " + e.what());
    }
}

std::array<double, 3> SpringConstants(const core::AnalysisModelRec& model, const core::SpringRec& spring)
{
    // K2 = 50 gives 5000 on a frame but 0.5 on a grid.
    return {100.0 * spring.K1, IsGrid(model) ? 0.01 * spring.K2 : 100.0 * spring.K2, 0.01 * spring.K3};
}

StiffnessRecord SpringStiffnessRecord(const core::AnalysisModelRec& model, const SolverTables& tables, int k)
{
    const core::SpringRec& spring = model.Springs[k];
    StiffnessRecord r;
    r.posI = tables.nodePosition.Find(spring.Node);
    r.posJ = r.posI;
    if (r.posI == 0) {
        throw KorvelError("支点ばねデータ： 指定の節点番号(" + NumberText(spring.Node) + ")が存在しません");
    }
    const std::array<double, 3> constants = SpringConstants(model, spring);
    r.K(1, 1) = constants[0];
    r.K(2, 2) = constants[1];
    r.K(3, 3) = constants[2];
    r.alpha = FrameFactor(model, {model.Nodes[r.posI].X});
    return r;
}

RecordSteps StepsOfRecords(const core::AnalysisModelRec& model, const SolverTables& tables)
{
    // The clamp keeps a negative count from becoming a huge unsigned size.
    const std::size_t slots = static_cast<std::size_t>(std::max(model.NodeCount, 0)) + 1;
    RecordSteps steps{std::vector<std::vector<int>>(slots), std::vector<std::vector<int>>(slots), 0};
    for (int e = 1; e <= model.ElementCount; ++e) {
        const int pI = tables.nodePosition.Find(model.Elements[e].NodeI);
        const int pJ = tables.nodePosition.Find(model.Elements[e].NodeJ);
        // Ends at positions 7 and 3 give a band of 5 and file the element under step 3. Without
        // elements the band stays 0.
        steps.bandNodes = std::max(steps.bandNodes, std::abs(pI - pJ) + 1);
        steps.elementsAt[static_cast<std::size_t>(std::min(pI, pJ))].push_back(e);
    }
    for (int k = 1; k <= model.SpringCount; ++k) {
        // An unknown node number is filed under the unused entry 0, as Find returns 0 for it.
        steps.springsAt[static_cast<std::size_t>(tables.nodePosition.Find(model.Springs[k].Node))].push_back(k);
    }
    return steps;
}

}  // namespace korvel::analysis
