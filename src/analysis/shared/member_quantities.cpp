// The member quantities of one element, from the model solved.
#include "analysis/shared/section_quantities.h"

namespace korvel::analysis {

namespace {

// The member quantities of the element at `row` from its end geometry and its section's values.
MemberQuantities QuantitiesOf(const core::AnalysisModelRec& model, const SolverTables& tables, int row,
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
        // A rigid type whose number has no row gives 0 here, and lambdaI and lambdaJ then keep
        // their default 0, as for an element without rigid zones.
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

}  // namespace

// Works out the end geometry and the section's values anew on every call, where
// ElementQuantitiesBySection::Of takes the ends from its caller and keeps the section's values.
MemberQuantities ElementQuantities(const core::AnalysisModelRec& model, const SolverTables& tables, int row)
{
    const core::ElementRec& e = model.Elements[row];
    const ElementEnds ends = EndsOf(model, tables, row);
    return QuantitiesOf(model, tables, row, ends, SectionOf(model.Sections[tables.sectionRow.Find(e.Section)]));
}

// `ends` must belong to the element at `row`; it goes into L, c and s without a check.
MemberQuantities ElementQuantitiesBySection::Of(int row, const ElementEnds& ends)
{
    const auto sectionRow = static_cast<std::size_t>(m_tables.sectionRow.Find(m_model.Elements[row].Section));
    // Filled by the first element that uses the section row and reused by later ones, so a section
    // changed after that is not seen.
    std::optional<SectionQuantities>& section = m_sections.at(sectionRow);
    if (!section) section = SectionOf(m_model.Sections[sectionRow]);
    return QuantitiesOf(m_model, m_tables, row, ends, *section);
}

}  // namespace korvel::analysis
