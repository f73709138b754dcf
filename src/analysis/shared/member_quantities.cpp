// The member quantities of one element, from SolveModel.
#include "analysis/shared/section_quantities.h"

namespace korvel::analysis {

MemberQuantities ElementQuantities(const core::AnalysisModelRec& model, const SolverTables& tables, int row)
{
    const core::ElementRec& e = model.Elements[row];
    const ElementEnds ends = EndsOf(model, tables, row);
    return ElementQuantities(model, tables, row, ends, SectionOf(model.Sections[tables.sectionRow.Find(e.Section)]));
}

MemberQuantities ElementQuantities(const core::AnalysisModelRec& model, const SolverTables& tables, int row,
                                   const ElementEnds& ends, const SectionQuantities& section)
{
    const core::ElementRec& e = model.Elements[row];
    MemberQuantities q;
    q.grid = IsGrid(model);
    q.L = ends.L;
    q.c = ends.c;
    q.s = ends.s;
    q.E = section.E;
    q.G = section.G;
    q.A = section.A;
    q.As = section.As;
    q.kappa = section.kappa;
    q.I = section.Ieff;
    if (e.RigidType != 0) {
        const int rigid = tables.rigidZoneRow.Find(e.RigidType);
        if (rigid != 0) {
            q.lambdaI = model.RigidZones[rigid].LambdaI;
            q.lambdaJ = model.RigidZones[rigid].LambdaJ;
        }
    }
    q.endCondI = e.EndCondI;
    q.endCondJ = e.EndCondJ;
    return q;
}

}  // namespace korvel::analysis
