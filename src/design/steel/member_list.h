// The member rows of the steel member list before the grid shows them: the
// member forces of every load case from FT031 (ResultForces), the rows kept
// in the member file matched to the model's elements by element number, and
// the default row of an element. The list window keeps ResultForces and the
// design and passes them in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model.h"
#include "design/common/model_sections.h"
#include "design/common/typed_values.h"
#include "design/steel/steel_records.h"

namespace korvel::steel {

// Value k (1..7, FT031 order N(I), Q(I), M(I), N(J), Q(J), M(J), M(C)) of load
// case lc for the e-th element: row 7·(lc − 1) + k − 1, column e.
std::size_t ResultForceRow(int loadCase, int value);

// Sizes resultForces to (0..7·cond.NLoad, 0..elementCount), all 0, and
// fills it from the first NLoad load cases of FT031. Raises
// KorvelError 53 (no FT031), 62 (FT031 ends early) or 13 (a value that is
// not a number); the table then stays all 0.
void ReadResultForces(const SteelCondRec& cond, int elementCount, Table2<double>& resultForces);

// Fills the design's SteelMembers for the analysed model `model` (its SteelCond read): the forces from FT031, then the
// rows of the member file whose ElemNo matches an element (the first such
// row, with the marks of the values typed into it; every value not typed
// follows the model, the conditions and the tables as FollowModel says, its
// length and forces the model's), default rows for the others. A
// member file with an unknown format line or cut short inside a block is
// deleted, without a message. Any other failure (FT031 missing or short, a
// line that is not a number) shows "エラー" with the error number once and
// leaves default rows; the member file stays.
// The design takes the analysed model's units and counts (Model) here.
void LoadMemberList(SteelDesign& steel, const core::AnalysisModelRec& model, Table2<double>& resultForces);

// Default rows of the design from its SteelCond and the elements of `model`
// (a member whose section is no steel shape is not designed, Skip 1):
// without e, the design takes the model's units and counts (Model),
// SteelMembers is re-sized for every element and every row built; with e,
// only entry e is built (the caller has sized SteelMembers).
void BuildDefaultMembers(SteelDesign& steel, const core::AnalysisModelRec& model, const Table2<double>& resultForces);
void BuildDefaultMembers(SteelDesign& steel, const core::AnalysisModelRec& model, const Table2<double>& resultForces,
                         int e);

// The rows to be designed (Skip 0) that hold the steel section of their
// element's card in the analysed model `model` at none of the positions the
// member check designs (one without an end and centre distinction, else two
// for a column and three for a beam; an empty position counts as position
// 1), each with its sections and the model's. A row whose element has no steel
// section card is not compared. A beam whose ends differ from its centre on
// purpose holds the model's section at one of its positions and is not named.
std::vector<design::OtherSectionMember> MembersWithOtherSections(const SteelDesign& steel,
                                                                 const core::AnalysisModelRec& model);

// The rows whose element's card in the analysed model `model` is no steel
// shape (direct input, B×D, timber) and that the run cannot design as
// steel: skipped (as a default row of such an element is), or to be
// designed without a section of their own (position 1 all 0). The run
// leaves them out and its listing names them.
std::vector<design::OtherMaterialMember> MembersOfOtherMaterial(const SteelDesign& steel,
                                                                const core::AnalysisModelRec& model);

// The rows to be designed that hold a steel section of their own while
// their element's card in `model` is no steel shape, each with the row's
// section (position 1) and the card's: the run asks before it designs them
// as listed.
std::vector<design::OtherSectionMember> MembersRunOnOtherMaterial(const SteelDesign& steel,
                                                                  const core::AnalysisModelRec& model);

// The radius columns of row e, as a condition dialog hands the row back
// (`buffer`, MemberBufferToRow), that hold the fillet radius the steel table
// gives the row's section there: a radius the dialog took from the table with
// a shape is no typed value, and loses its mark, so that it follows the table
// as the model's values do. The columns whose marks went.
std::vector<int> ForgetTableRadiiMarked(SteelDesign& steel, int e, const std::vector<std::string>& buffer);

// Gives row e the steel section of its element's card as a default row gets
// it (type, position 1 with the table's radius, positions 2 and 3 by the
// row's end and centre distinction), which then follows the model as a
// value not typed; every other value of the row stays.
void TakeModelSection(SteelDesign& steel, const core::AnalysisModelRec& model, int e);

// The member of row e in the analysed model `model`: its length and the
// lengths of its rigid zones.
design::MemberGeometry GeometryOfRow(const core::AnalysisModelRec& model, int e);

// What the value of a list column depends on in the model: the length for
// XL and YL, the rigid zone at its end for a face length; -1 for the others.
int SteelBasisSlot(int column);

// Column `column` of row e holds a value the user typed, against the model
// `model` as it is now.
void MarkTypedValue(SteelDesign& steel, const core::AnalysisModelRec& model, int e, int column);

// Every value the user did not type becomes the one a default row of the
// analysed model `model` has under the design's conditions: the kind, the
// run mark, the section, the face lengths, XL, YL and every other; a fillet
// radius not typed is the one the steel table gives the row's section at its
// position (0 for a shape not in its table; the tables as their files hold
// them now). Typed values stay. A row whose marks are not known (a member
// file without its marks) is marked first: a value the list would show
// otherwise than the default row shows it (a radius otherwise than the table
// gives) counts as typed, and what a length or face length was typed against
// as not known.
void FollowModel(SteelDesign& steel, const core::AnalysisModelRec& model, const Table2<double>& resultForces);

// The rows to be designed under whose typed XL, YL or face lengths the
// model's length or rigid zones changed since they were typed (or where that
// is not known), each with those values (Listed), what changed (Analysed)
// and design::kModelChangedReason.
std::vector<design::OtherSectionMember> MembersWithChangedModel(const SteelDesign& steel,
                                                                const core::AnalysisModelRec& model);

// Row e takes the model's values in place of its typed values under which
// the model changed; they follow the model from now on.
void TakeModelValues(SteelDesign& steel, const core::AnalysisModelRec& model, const Table2<double>& resultForces,
                     int e);

// The position (1..NodeCount) of the first node of `model` numbered `node`,
// 0 when there is none.
int LookupNodeIndex(const core::AnalysisModelRec& model, int node);

// "エラー番号 " & the number with its leading blank & "KORVEL でエラーが発生
// しました。 " & CR & the description.
std::string MemberListErrorMessage(int number, const std::string& description);

}  // namespace korvel::steel
