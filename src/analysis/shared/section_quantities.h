// What the solver stages take of a section: the section property routine's
// area, shear area, shear coefficient and second moment, and the effective
// second moment with the stiffness factor.
#pragma once

#include <optional>
#include <vector>

#include "analysis/shared/member_stiffness.h"
#include "analysis/shared/solver_tables.h"
#include "core/model.h"

namespace korvel::analysis {

struct SectionQuantities {
    int Type = 0;
    double P2 = 0.0;
    double E = 0.0;      // t/m²
    double G = 0.0;      // t/m²
    double A = 0.0;      // m²
    double As = 0.0;     // shear area, m²
    double kappa = 1.0;  // shear coefficient κ
    double I = 0.0;      // second moment about the axis of bending, m⁴
    double Ieff = 0.0;   // I x Phi for section types 1 and up, I for type 0
};

// Hands the section's P1..P4 (as SectionP1..SectionP4) to the section
// property routine with the scale 1000. Its failures reach the caller.
SectionQuantities SectionOf(const core::SectionRec& section);

// The member quantities of the element at `row` (its section, rigid-zone type,
// end conditions and end geometry); the element's references must have passed
// CheckElementsAndSprings.
MemberQuantities ElementQuantities(const core::AnalysisModelRec& model, const SolverTables& tables, int row);
// ElementQuantities of a model's elements taken one after another, from
// each element's EndsOf, each section's values found once, when the first of
// its elements asks.
class ElementQuantitiesBySection {
public:
    ElementQuantitiesBySection(const core::AnalysisModelRec& model, const SolverTables& tables)
        : m_model(model), m_tables(tables), m_sections(model.Sections.size())
    {
    }
    MemberQuantities Of(int row, const ElementEnds& ends);

private:
    const core::AnalysisModelRec& m_model;
    const SolverTables& m_tables;
    std::vector<std::optional<SectionQuantities>> m_sections;
};

}  // namespace korvel::analysis
