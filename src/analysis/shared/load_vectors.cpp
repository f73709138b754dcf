// Load vectors from the four load tables, in the order nodal, member, CMQ,
// temperature loads.
#include "analysis/shared/load_vectors.h"

#include "analysis/shared/element_loads.h"

namespace korvel::analysis {

CaseMatrix BuildLoadVectors(const core::AnalysisModelRec& model, const SolverTables& tables)
{
    CaseMatrix F(model.LoadCaseCount, 3 * model.NodeCount);

    for (int k = 1; k <= model.NodalLoadCount; ++k) {
        const core::NodalLoadRec& load = model.NodalLoads[k];
        const int p = tables.nodePosition.Find(load.Node);
        if (!LoadCaseInRange(model, load.LoadCase) || p == 0) continue;
        F(load.LoadCase, 3 * p - 2) += load.P1;
        F(load.LoadCase, 3 * p - 1) += load.P2;
        F(load.LoadCase, 3 * p) += load.P3;
    }
    ForEachElementLoad(model, tables,
                       [&](ElementLoadKind, int loadCase, int, const LoadedElement& e, const EndForces& f) {
                           SubtractEndForces(F, loadCase, e, f);
                       });
    return F;
}

}  // namespace korvel::analysis
