// What the solver stages take of a section: the section property routine's
// area, shear area, shear coefficient and second moment, and the effective
// second moment with the stiffness factor.
#pragma once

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
// The same from the element's EndsOf and its section's SectionOf.
MemberQuantities ElementQuantities(const core::AnalysisModelRec& model, const SolverTables& tables, int row,
                                   const ElementEnds& ends, const SectionQuantities& section);

}  // namespace korvel::analysis
