// Timber member records built from the analysed model: FT031 forces combined
// by the load-case factors, kinds from the member angle, section properties
// from the timber section table.
#pragma once

#include <string>
#include <vector>

#include "core/model.h"
#include "design/common/model_sections.h"
#include "design/timber/wood_design.h"

namespace korvel::design::timber {

// Forces(c, lc, e): component c = 1..7 in FT031 order (N(I), Q(I), M(I),
// N(J), Q(J), M(J), M(C)), load case lc = 1..LoadCaseCount, element position
// e = 1..ElementCount; t and t·m.
class WoodForceArray {
public:
    WoodForceArray(int loadCases, int elements);
    double& operator()(int c, int lc, int e);
    double operator()(int c, int lc, int e) const;
    int LoadCases() const { return m_loadCases; }
    int Elements() const { return m_elements; }

private:
    int m_loadCases;
    int m_elements;
    std::vector<double> m_values;
};

// Fills the array from FT031 of the analysis work folder, the results of the
// analysed model `model` (the array no larger than its load cases and
// elements). A missing file or one with fewer than 7 × load cases × elements
// numbers raises KorvelError naming FT031; the array is only filled once
// every value was read.
void ReadWoodMemberForces(WoodForceArray& forces, const core::AnalysisModelRec& model);

// The position of the element numbered `number` in `model`, or 0.
int WoodModelElementIndex(const core::AnalysisModelRec& model, int number);

// A force in t (a moment in t·m) in N (N·m), by the unit factor of the
// analysed model.
double ToNewtons(const core::ModelUnits& model, double value);

// Copies the section properties of the member's timber section (A, I, i, Z
// in the section table's units; a knee brace gets the brace radius for both
// radii). False when the properties were typed (PropsEdited) or the section
// is not in the table.
bool ApplyTimberSectionProperties(WoodMemberRec& member);

// The member angle in degrees folded into 0..90 and its kind.
double WoodMemberAngle(double dx, double dy);
std::int16_t WoodKindForAngle(double degrees);

// The buckling length text in whole mm of an element length in m.
std::string WoodBucklingLengthText(double lengthM);

// Rebuilds every member record of the design from the analysed model
// `model` and FT031, its forces combined by its load-case factors; the
// design takes the model's units and counts (Model). FT031 is read before
// any member changes. A member whose element's section is not timber is not
// run (Run 0).
void InitWoodMembers(WoodDesignRec& design, const core::AnalysisModelRec& model);

// Settles kept members (not fresh defaults) on the analysed model `model`:
// the member of each element is the kept member with its element number,
// with every value the user set and its Run and Result; every value the user
// did not set becomes its default member's (kind, compression or tension,
// grade and section, axes, restraint, buckling length, Fsys, Run), its
// section properties the table's unless typed, its end nodes the model's. A
// member whose marks are not
// known (a design file without them) is marked first: a value other than its
// default member's counts as set by the user. An element without a kept
// member gets its default member (as InitWoodMembers builds it); members of
// elements gone are dropped. The design takes the model's units and counts.
// FT031 is read before any member changes.
void MatchWoodMembers(WoodDesignRec& design, const core::AnalysisModelRec& model);

// Every member not judged (Result -1): the judgements belong to a listing
// that is gone.
void ForgetWoodResults(WoodDesignRec& design);

// The members to be run whose section is not the timber section that the
// card of their element names in the analysed model `model`, each with both
// names.
// A member whose card names no section of the table is not compared: it
// takes the standard section by design.
std::vector<design::OtherSectionMember> MembersWithOtherSections(const WoodDesignRec& design,
                                                                 const core::AnalysisModelRec& model);

// The members not run (Run 0) whose element's card in the analysed model
// `model` is no timber section, each with that section.
std::vector<design::OtherMaterialMember> MembersOfOtherMaterial(const WoodDesignRec& design,
                                                                const core::AnalysisModelRec& model);

// The members to be run whose element's card in `model` is no timber
// section, each with its grade and section and the card's: the run asks
// before it checks them as listed.
std::vector<design::OtherSectionMember> MembersRunOnOtherMaterial(const WoodDesignRec& design,
                                                                  const core::AnalysisModelRec& model);

// The lines the timber listing ends with for such members: why they were
// not checked and, for each, its section in the model. None for no member.
std::vector<std::string> WoodOtherMaterialBlock(const std::vector<design::OtherMaterialMember>& members);

// Gives member i the timber section of its element's card with the table's
// section properties (typed properties are given up), which then follows the
// model as a value not set; every other value of the member stays.
void TakeModelSection(WoodDesignRec& design, const core::AnalysisModelRec& model, int i);

// The length of the element numbered `elemNo` in `model` (m), 0 when there
// is none.
double WoodMemberLength(const core::AnalysisModelRec& model, int elemNo);

// Column `column` (WoodTypedColumn) of the member holds a value the user
// set, against the model `model` as it is now.
void MarkWoodTyped(WoodMemberRec& member, const core::AnalysisModelRec& model, int column);

// The members to be run under whose typed buckling length the model's length
// changed since it was typed (or where that is not known), each with that
// value (Listed), what changed (Analysed) and design::kModelChangedReason.
std::vector<design::OtherSectionMember> MembersWithChangedModel(const WoodDesignRec& design,
                                                                const core::AnalysisModelRec& model);

// Member i takes the model's length as its buckling length in place of a
// typed one under which the length changed; it follows the model from now on.
void TakeModelValues(WoodDesignRec& design, const core::AnalysisModelRec& model, int i);

// Recomputes the three force tables of every member of the design from
// FT031 of the analysed model `model`, leaving every other field as it is;
// the design takes the model's units and counts (Model).
void RefreshWoodMemberForces(WoodDesignRec& design, const core::AnalysisModelRec& model);

}  // namespace korvel::design::timber
