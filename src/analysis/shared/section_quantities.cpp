// The section values that the solver stages take from the section property routine.
#include "analysis/shared/section_quantities.h"

#include "core/sections/section_props.h"
#include "platform/error.h"
#include "platform/zentil.h"

namespace korvel::analysis {

// Gathers one section's material values and computed properties into a single struct for the
// solver stages, or throws a KorvelError naming the section.
SectionQuantities SectionOf(const core::SectionRec& section)
{
    double SectionP1 = section.P1;
    double SectionP2 = section.P2;
    double SectionP3 = section.P3;
    double SectionP4 = section.P4;
    core::SectionProperties props;
    const std::string problem = core::CalcSectionProperties(
        section.Type, zentil::TrimBlanks(section.TimberSectionName), SectionP1, SectionP2, SectionP3, SectionP4, props,
        1000.0);
    // An empty text means success; props is read only past this check.
    if (!problem.empty()) {
        throw KorvelError("断面番号 " + NumberText(section.Section) + "： " + problem);
    }
    SectionQuantities q;
    q.Type = section.Type;
    q.P2 = section.P2;
    q.E = section.E;
    q.G = section.G;
    q.A = props.A;
    q.As = props.As;
    q.kappa = props.Kappa;
    q.I = props.I;
    // With Type 1, I 0.002 and Phi 1.5, Ieff is 0.003 while q.I stays 0.002.
    q.Ieff = section.Type >= 1 ? props.I * section.Phi : props.I;
    return q;
}

}  // namespace korvel::analysis
