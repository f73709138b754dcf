// The member rows of the RC member list before the grid shows them: the
// member forces of every load case from FT031 (ResultForces), the rows kept
// in DSN.RC3 matched to the model's elements by element number, and the
// default row of an element. The list window keeps ResultForces and π and
// passes them in.
#pragma once

#include <string>
#include <vector>

#include "core/model.h"
#include "design/common/design_tables.h"
#include "design/common/model_sections.h"
#include "design/common/typed_values.h"
#include "design/rc/rc_design.h"

namespace korvel::design::rc {

using ResultForceTable = korvel::design::Table2<double>;

// The message shown once when FT031 cannot be read whole.
inline constexpr const char* kFt031Message = "解析結果ファイル FT031 を読み込めませんでした";

// Sizes resultForces to (0..7·cond.NLoad, 0..elementCount), all 0, and
// fills it from FT031: value k (1..7, FT031 order) of load case lc
// for the element at position e goes to row 7·(lc − 1) + k − 1, column e.
// FT031 is read whole and checked first; when it is missing, short or holds
// a value that is not a number, the values before the fault are kept, the
// rest stay 0, and the result is false.
bool ReadRcResultForces(const RcCondRec& cond, int elementCount, ResultForceTable& resultForces);

// Default rows under the design's conditions for the elements of `model` (a
// member whose section is not B×D is not designed, Skip 1):
// without `no`, the design takes the model's units and counts (Model), its
// RcMembers is re-sized for every element and every row built; with `no` (1-based
// position), only entry `no` is built and every other entry stays as it is
// (RcMembers already sized).
void SetDefaultElementConditionRC(RcDesign& design, const core::AnalysisModelRec& model,
                                  const ResultForceTable& resultForces);
void SetDefaultElementConditionRC(RcDesign& design, const core::AnalysisModelRec& model,
                                  const ResultForceTable& resultForces, int no);

using korvel::design::OtherMaterialMember;
using korvel::design::OtherSectionMember;

// The rows to be designed (Skip 0) whose width and depth are not those of
// their element's B×D section card in the analysed model `model`, each with
// both sections. A row whose element has no B×D card is not compared.
std::vector<OtherSectionMember> MembersWithOtherSections(const RcDesign& design, const core::AnalysisModelRec& model);

// The rows whose element's card in the analysed model `model` is not B×D
// (direct input, steel, timber) and that the run cannot design: skipped (as
// a default row of such an element is), or to be designed without a width
// or depth of their own. The run leaves them out and its listing names them.
std::vector<OtherMaterialMember> MembersOfOtherMaterial(const RcDesign& design, const core::AnalysisModelRec& model);

// The rows to be designed that hold a width and depth of their own while
// their element's card in `model` is not B×D, each with the row's section and
// the card's: the run asks before it designs them as listed.
std::vector<OtherSectionMember> MembersRunOnOtherMaterial(const RcDesign& design, const core::AnalysisModelRec& model);

// Gives row e the width and depth of its element's B×D card, which then
// follow the model as values not typed; every other value of the row stays.
void TakeModelSection(RcDesign& design, const core::AnalysisModelRec& model, int e);

// The member of row e in the analysed model `model`: its length and the
// lengths of its rigid zones.
MemberGeometry GeometryOfRow(const core::AnalysisModelRec& model, int e);

// What the value of a list column depends on in the model: the rigid zone at
// its end for a face length; -1 for the others.
int RcBasisSlot(int column);

// Column `column` of row e holds a value the user typed, against the model
// `model` as it is now.
void MarkTypedValue(RcDesign& design, const core::AnalysisModelRec& model, int e, int column);

// Every value the user did not type becomes the one a default row of the
// analysed model `model` has under the design's conditions: the run mark,
// the kind, B and D, the face lengths, the slab bars and every other. Typed
// values stay. A row whose marks are not known (a member file without its
// marks) is marked first: a value the list would show otherwise than the
// default row shows it counts as typed (a face length of 0 is one of none),
// and what a face length was typed against as not known.
void FollowModel(RcDesign& design, const core::AnalysisModelRec& model, const ResultForceTable& resultForces);

// The rows to be designed under whose typed face lengths the model's rigid
// zones changed since they were typed (or where that is not known), each
// with those values (Listed), what changed (Analysed) and
// kModelChangedReason.
std::vector<OtherSectionMember> MembersWithChangedModel(const RcDesign& design, const core::AnalysisModelRec& model);

// Row e takes the model's face lengths in place of its typed ones under
// which the model changed; they follow the model from now on.
void TakeModelValues(RcDesign& design, const core::AnalysisModelRec& model, const ResultForceTable& resultForces,
                     int e);

// Rebuilds the design's RcMembers for the analysed model `model` when the
// list opens (the design takes its units and counts, Model): the forces
// from FT031, then the rows of DSN.RC3 whose ElemNo matches an element (the
// first such row, with the marks of the values typed into it; every value
// not typed follows the model as FollowModel says, its length and forces
// taken from the model and FT031),
// default rows for the others. A DSN.RC3 with another format line or cut
// short inside a record is deleted, without a message. Another failure of
// DSN.RC3 (a value that is not a number or beyond its field) shows "エラー"
// with the error number and leaves default rows; the file stays. When FT031
// cannot be read whole, kFt031Message is shown once, DSN.RC3 is still read
// and kept, and the result is false (the run must then refuse).
bool SetElementConditionRC(RcDesign& design, const core::AnalysisModelRec& model, ResultForceTable& resultForces);

}  // namespace korvel::design::rc
