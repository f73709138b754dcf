/*
 * Builds and refreshes the rows of the RC member list from the analysed model, the FT031 forces
 * and the kept member file. Model values enter a row mainly through FillDefaultRow, which either
 * writes the stored row itself or makes a scratch row from which FollowRow copies the columns not
 * marked as typed. RcMembers is indexed by element position from 1, with entry 0 unused, and it
 * must be sized before a single row is built or followed. SetElementConditionRC reads the forces
 * first, then matches records to elements, then lets the rows follow the model. The functions
 * returning lists only compare rows with the model, while TakeModelSection and TakeModelValues
 * clear typed marks so that later passes update those values.
 */
#include "design/rc/rc_member_list.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "core/model_lookups.h"
#include "core/model_units.h"
#include "core/model.h"
#include "core/result_arrays.h"
#include "design/rc/rc_conditions.h"
#include "design/rc/rc_member_file.h"
#include "design/rc/rc_member_rows.h"
#include "platform/error.h"
#include "platform/math_constants.h"
#include "platform/numtext.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace korvel::design::rc {

namespace {

namespace fs = std::filesystem;

// A negative count is taken as none, so arrays sized count + 1 still have their unused entry 0.
int ElementCount(const core::AnalysisModelRec& model) { return model.ElementCount < 0 ? 0 : model.ElementCount; }
int LoadCount(const RcCondRec& cond) { return cond.NLoad < 0 ? 0 : cond.NLoad; }

// Seven rows per load case, with lc and k counted from 1: lc 2, k 3 gives 7·1 + 3 − 1 = 9.
std::size_t ForceRow(int lc, int k) { return static_cast<std::size_t>(7 * (lc - 1) + k - 1); }

// Entry 0 and slot 0 stay unused, so load case and force number index directly. The assignment
// also drops any forces the row held before.
void SizeForces(const RcCondRec& cond, RcMemberRec& r) {
    r.Forces.assign(static_cast<std::size_t>(LoadCount(cond)) + 1, std::array<double, 8>{});
}

// SizeForces must have run on r under the same NLoad: the bounds tests below cover the table only,
// not r.Forces. A cell the table lacks leaves the row's 0.
void CopyForces(const RcCondRec& cond, const ResultForceTable& resultForces, int e, RcMemberRec& r) {
    const auto col = static_cast<std::size_t>(e);
    for (int lc = 1; lc <= LoadCount(cond); ++lc)
        for (int k = 1; k <= 7; ++k)
            if (ForceRow(lc, k) < resultForces.Rows() && col < resultForces.Cols())
                r.Forces[static_cast<std::size_t>(lc)][static_cast<std::size_t>(k)] =
                    resultForces.At(ForceRow(lc, k), col);
}

// Gives 1 for a column, 0 for a girder and −1 when an end node is not in the model.
std::int16_t MemberKind(const core::AnalysisModelRec& model, const core::ElementRec& el) {
    // A plane grid lies in the floor's plane: every member is a girder.
    if (model.AnalysisType == 3) return 0;
    const int ni = core::NodePositionIn(model, el.NodeI);
    const int nj = core::NodePositionIn(model, el.NodeJ);
    if (ni == 0 || nj == 0) return -1;
    const core::NodeRec& a = model.Nodes[static_cast<std::size_t>(ni)];
    const core::NodeRec& b = model.Nodes[static_cast<std::size_t>(nj)];
    // Equal X is settled here because the slope below would divide by zero.
    if (b.X == a.X) return 1;
    // The arctangent of the slope lies between −90 and 90 degrees, so swapping the ends does not
    // change the kind. A run of 3 with a rise of 4 gives 53.1 degrees, a column; a run of 4 with a
    // rise of 3 gives 36.9, a girder.
    const double angle = std::atan((b.Y - a.Y) / (b.X - a.X)) * 180.0 / Pi;  // degrees
    return (angle < -45.0 || angle > 45.0) ? 1 : 0;
}

// The B×D section card of the element of row e, when it has one.
const core::SectionRec* BxDCardOfRow(const core::AnalysisModelRec& model, int e) {
    // An element without a card gets null here and from OtherMaterialCardOfRow alike, so it is
    // neither compared with a B×D section nor treated as another material.
    const core::SectionRec* card = core::SectionCardOfElement(model, e);
    return card != nullptr && card->Type == 1 ? card : nullptr;
}

// The section card of the element of row e, when it is not B×D (direct
// input, steel, timber).
const core::SectionRec* OtherMaterialCardOfRow(const core::AnalysisModelRec& model, int e) {
    const core::SectionRec* card = core::SectionCardOfElement(model, e);
    return card != nullptr && card->Type != 1 ? card : nullptr;
}

// The default row of element e into r.
void FillDefaultRow(RcMemberRec& r, const RcCondRec& cond, const core::AnalysisModelRec& model,
                    const ResultForceTable& resultForces, int e) {
    const core::ElementRec& el = model.Elements.at(static_cast<std::size_t>(e));
    SizeForces(cond, r);
    r.ElemNo = el.Elem;
    r.ISS = MemberKind(model, el);
    // A member whose section is of another material is designed only when
    // the user says so.
    r.Skip = OtherMaterialCardOfRow(model, e) != nullptr ? 1 : 0;
    const int s = core::SectionPositionIn(model, el.Section);
    if (s != 0) {
        const core::SectionRec& sec = model.Sections.at(static_cast<std::size_t>(s));
        // A card of another type gives 0 by 0, which HoldsSection takes as no section. P1 to P4
        // are a width and depth only for type 1.
        r.BB = sec.Type == 1 ? sec.P1 : 0.0;
        r.DD = sec.Type == 1 ? sec.P2 : 0.0;
    }
    // Blank stands unless JFACE is 0 and the element's rigid type is found in the model; only then
    // do the lines below set lengths. A 6 m element with LambdaI 0.1 gets XA 0.6.
    r.XA = BlankCaseValue;
    r.XB = BlankCaseValue;
    if (cond.JFACE == 0 && el.RigidType != 0) {
        const int z = core::RigidZonePositionIn(model, el.RigidType);
        if (z != 0) {
            const core::RigidZoneRec& zone = model.RigidZones.at(static_cast<std::size_t>(z));
            r.XA = el.Length * zone.LambdaI;
            r.XB = el.Length * zone.LambdaJ;
        }
    }
    r.ZL = el.Length;
    r.AxialCorrection = BlankCaseValue;
    // In IMECHA, EAX, YIELD1 and YIELD2 index 1 is the compression case and 2 the tension case;
    // CopyColumn and the grid texts rely on this.
    r.IMECHA[1] = cond.MechanismState;
    r.IMECHA[2] = cond.MechanismState;
    // −1 means no bar count was entered and shows as an empty cell, whereas 0 would show as a
    // number.
    r.LLA = -1;
    for (int i = 1; i <= 2; ++i) r.EAX[i] = r.YIELD1[i] = r.YIELD2[i] = BlankCaseValue;
    CopyForces(cond, resultForces, e, r);
    if (r.ISS == 0 && cond.IGIR != 1) r.SlabBars = cond.SLAB;
    // Nothing of a default row was typed.
    r.Typed = TypedMarks{};
    // Known marks keep FollowRow from guessing by comparison, so each column of this row goes on
    // following the model until one is marked.
    r.Typed.Known = true;
}

// The row must already exist: BuildOne never resizes RcMembers, and at() throws for a position
// beyond it.
void BuildOne(RcDesign& design, const core::AnalysisModelRec& model, const ResultForceTable& resultForces, int e) {
    FillDefaultRow(design.RcMembers.at(static_cast<std::size_t>(e)), design.RcCond, model, resultForces, e);
}

// A scratch row, so that FollowRow can compare and copy without disturbing what the stored row
// holds.
RcMemberRec DefaultRow(const RcCondRec& cond, const core::AnalysisModelRec& model, const ResultForceTable& resultForces,
                       int e) {
    RcMemberRec d;
    FillDefaultRow(d, cond, model, resultForces, e);
    return d;
}

// Copies the value of list column c (the ratio column has none).
void CopyColumn(RcMemberRec& to, const RcMemberRec& from, int c) {
    // Only list columns are copied. Element number, length and forces have no case here, so
    // callers set them separately; a new column needs a case or it will never follow the model.
    switch (c) {
    case RcColSkip: to.Skip = from.Skip; break;
    case RcColKind: to.ISS = from.ISS; break;
    case RcColWidth: to.BB = from.BB; break;
    case RcColDepth: to.DD = from.DD; break;
    case RcColFaceI: to.XA = from.XA; break;
    case RcColFaceJ: to.XB = from.XB; break;
    case RcColSlabBars: to.SlabBars = from.SlabBars; break;
    case RcColAxialCorrection: to.AxialCorrection = from.AxialCorrection; break;
    case RcColMechCompression: to.IMECHA[1] = from.IMECHA[1]; break;
    case RcColMechTension: to.IMECHA[2] = from.IMECHA[2]; break;
    case RcColMainBars: to.LLA = from.LLA; break;
    case RcColEaxCompression: to.EAX[1] = from.EAX[1]; break;
    case RcColEaxTension: to.EAX[2] = from.EAX[2]; break;
    case RcColYield1Compression: to.YIELD1[1] = from.YIELD1[1]; break;
    case RcColYield1Tension: to.YIELD1[2] = from.YIELD1[2]; break;
    case RcColYield2Compression: to.YIELD2[1] = from.YIELD2[1]; break;
    case RcColYield2Tension: to.YIELD2[2] = from.YIELD2[2]; break;
    default: break;
    }
}

// A face length as the list takes it back: an empty cell is none.
double FaceValue(double v) { return v == BlankCaseValue ? 0.0 : v; }

// The tolerance is relative to b, the reference value, but never below 1e-9: for b = 60 it is
// 6e-8, for b = 0.3 it is 1e-9. The floor lets a value compare with 0 without having to match
// exactly.
bool SameDimension(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

// The marks of a row of an older member file: a value the list shows
// otherwise than the model's row shows it was typed (a face length of 0 and
// none are one, and a face length is the model's to the digits the member
// file keeps: 6 m × 0.05 is 0.30000000000000004 m, written ".3"); what a face
// length was typed against is not known.
TypedMarks MarksByComparison(const RcMemberRec& row, const RcMemberRec& modelRow) {
    TypedMarks marks;
    marks.Known = true;
    // Layout 2 is asked for whatever the design's ICOL is, because the loop runs to the last
    // column of the long layout; layout 1 returns only ten texts. The ratio passed is a dummy, as
    // its column is skipped.
    const std::vector<std::string> shown = RcMemberRowTexts(row, 0, 2);
    const std::vector<std::string> expected = RcMemberRowTexts(modelRow, 0, 2);
    for (int c = RcColSkip; c <= RcColYield2Tension; ++c) {
        if (c == RcColRatio) continue;
        const auto i = static_cast<std::size_t>(c);
        const bool same = c == RcColFaceI   ? SameDimension(FaceValue(row.XA), FaceValue(modelRow.XA))
                          : c == RcColFaceJ ? SameDimension(FaceValue(row.XB), FaceValue(modelRow.XB))
                                            : shown[i] == expected[i];
        if (same) continue;
        marks.Set(c);
        // Only face lengths have a slot. Setting its bit records that the rigid zone they were
        // typed against is unknown.
        const int slot = RcBasisSlot(c);
        if (slot >= 0) marks.BasisUnknown = static_cast<std::uint8_t>(marks.BasisUnknown | (1U << slot));
    }
    return marks;
}

// Row e's values not typed become those the model gives its default row;
// its length is the model's.
void FollowRow(RcDesign& design, const core::AnalysisModelRec& model, const ResultForceTable& resultForces, int e) {
    RcMemberRec& r = design.RcMembers.at(static_cast<std::size_t>(e));
    const RcMemberRec d = DefaultRow(design.RcCond, model, resultForces, e);
    // Marks must be settled before the loop below, which overwrites every unmarked column; without
    // this, values typed into a file that has no marks would be lost.
    if (!r.Typed.Known) r.Typed = MarksByComparison(r, d);
    // If only the width was typed, say 50 against a card of 60 by 80, the row keeps 50 and takes
    // the depth 80.
    for (int c = RcColSkip; c <= RcColYield2Tension; ++c)
        if (c != RcColRatio && !r.Typed.Has(c)) CopyColumn(r, d, c);
    // The length is not a list column and cannot be typed, so it is taken without asking the
    // marks.
    r.ZL = d.ZL;
}

std::string BxDText(double B, double D) { return numtext::ShortForm(B) + "x" + numtext::ShortForm(D) + "(cm)"; }

// Whether the row holds a width and a depth.
bool HoldsSection(const RcMemberRec& r) { return r.BB > 0 && r.DD > 0; }

std::string AnalysedText(const core::SectionRec& card) {
    return AnalysedSectionText(card.Type, card.P1, card.P2, card.P3, card.P4, zentil::TrimBlanks(card.TimberSectionName));
}

// Removal errors are swallowed: a file that cannot be deleted stays, and the caller still goes on
// to default rows.
void DeleteMemberFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);  // a link is removed itself, never its target
}

}  // namespace

// Sizes and clears the table before reading, so whatever the file fails to supply stays 0 and the
// table can be indexed even when the result is false.
bool ReadRcResultForces(const RcCondRec& cond, int elementCount, ResultForceTable& resultForces) {
    const int n = elementCount < 0 ? 0 : elementCount;
    const int nLoad = LoadCount(cond);
    resultForces.Resize(static_cast<std::size_t>(7 * nLoad) + 1, static_cast<std::size_t>(n) + 1, 0.0);
    // Seven values per element and load case: 3 load cases of 10 elements need 210.
    const std::size_t total = static_cast<std::size_t>(nLoad) * static_cast<std::size_t>(n) * 7;
    std::vector<double> values;
    bool whole = true;
    try {
        values = core::ReadStressFileValues(total);
    } catch (const KorvelError&) {
        whole = false;
        // The reader gives all or nothing: find the longest readable run of
        // leading values (reading k values succeeds exactly while k stays
        // before the fault).
        std::size_t good = 0, bad = total;
        // Bisection: `bad` values are known to fail, `good` values to be readable, with 0 taken as
        // readable untested. With 210 values and a fault in the 100th, 105 fails, 52 succeeds, and
        // the search closes on good 99, bad 100. Each step reads the file again.
        while (bad - good > 1) {
            const std::size_t mid = good + (bad - good) / 2;
            try {
                // A throwing read never reaches the assignment, so `values` and `good` change
                // together and `values` keeps the longest run read so far.
                values = core::ReadStressFileValues(mid);
                good = mid;
            } catch (const KorvelError&) {
                bad = mid;
            }
        }
        if (values.size() != good) values = good == 0 ? std::vector<double>{} : core::ReadStressFileValues(good);
    }
    std::size_t i = 0;
    // The values run by load case, then element, then force number, while the table has elements
    // as columns. With 10 elements, load case 2, element 3, force 1 is values[70 + 14] =
    // values[84] and goes to row 7, column 3.
    for (int lc = 1; lc <= nLoad; ++lc)
        for (int e = 1; e <= n; ++e)
            for (int k = 1; k <= 7; ++k, ++i)
                if (i < values.size()) resultForces.At(ForceRow(lc, k), static_cast<std::size_t>(e)) = values[i];
    return whole;
}

void SetDefaultElementConditionRC(RcDesign& design, const core::AnalysisModelRec& model,
                                  const ResultForceTable& resultForces) {
    design.Model = core::ModelUnitsOf(model);
    const int n = ElementCount(model);
    // Every earlier row goes, typed values and marks included.
    design.RcMembers.assign(static_cast<std::size_t>(n) + 1, RcMemberRec{});
    for (int e = 1; e <= n; ++e) {
        RcMemberRec& r = design.RcMembers[static_cast<std::size_t>(e)];
        // FillDefaultRow sets B and D only when the section is found, and the slab bars only for a
        // girder with IGIR other than 1; in other cases these zeros remain.
        r.BB = r.DD = r.SlabBars = 0;
        BuildOne(design, model, resultForces, e);
    }
}

// RcMembers must already reach `no`. The row's typed marks are reset along with its values.
void SetDefaultElementConditionRC(RcDesign& design, const core::AnalysisModelRec& model,
                                  const ResultForceTable& resultForces, int no) {
    BuildOne(design, model, resultForces, no);
}

std::vector<OtherSectionMember> MembersWithOtherSections(const RcDesign& design, const core::AnalysisModelRec& model) {
    std::vector<OtherSectionMember> others;
    // The model and the list may differ in length, so only positions both have are visited. An
    // empty RcMembers gives −1 and the loop does not run.
    const int rows = std::min<int>(ElementCount(model), static_cast<int>(design.RcMembers.size()) - 1);
    for (int e = 1; e <= rows; ++e) {
        const RcMemberRec& r = design.RcMembers[static_cast<std::size_t>(e)];
        const core::SectionRec* card = BxDCardOfRow(model, e);
        if (r.Skip != 0 || card == nullptr) continue;
        if (SameDimension(r.BB, card->P1) && SameDimension(r.DD, card->P2)) continue;
        others.push_back({e, r.ElemNo, BxDText(r.BB, r.DD), BxDText(card->P1, card->P2)});
    }
    return others;
}

std::vector<OtherMaterialMember> MembersOfOtherMaterial(const RcDesign& design, const core::AnalysisModelRec& model) {
    std::vector<OtherMaterialMember> others;
    const int rows = std::min<int>(ElementCount(model), static_cast<int>(design.RcMembers.size()) - 1);
    for (int e = 1; e <= rows; ++e) {
        const core::SectionRec* card = OtherMaterialCardOfRow(model, e);
        if (card == nullptr) continue;
        const RcMemberRec& r = design.RcMembers[static_cast<std::size_t>(e)];
        // Exact opposite of the test in MembersRunOnOtherMaterial, so a row with such a card lands
        // in one of the two lists and never in both. Skip 0 with B 40 and D 0 belongs here. Change
        // both tests together.
        if (r.Skip == 0 && HoldsSection(r)) continue;
        others.push_back({e, r.ElemNo, AnalysedText(*card)});
    }
    return others;
}

std::vector<OtherSectionMember> MembersRunOnOtherMaterial(const RcDesign& design, const core::AnalysisModelRec& model) {
    std::vector<OtherSectionMember> others;
    const int rows = std::min<int>(ElementCount(model), static_cast<int>(design.RcMembers.size()) - 1);
    for (int e = 1; e <= rows; ++e) {
        const core::SectionRec* card = OtherMaterialCardOfRow(model, e);
        if (card == nullptr) continue;
        const RcMemberRec& r = design.RcMembers[static_cast<std::size_t>(e)];
        // Keeps the rows that MembersOfOtherMaterial passes over; see the test there.
        if (r.Skip != 0 || !HoldsSection(r)) continue;
        others.push_back({e, r.ElemNo, BxDText(r.BB, r.DD), AnalysedText(*card)});
    }
    return others;
}

// Does nothing when the element has no B×D card or the list has no row e. The run mark and kind
// are left as they are.
void TakeModelSection(RcDesign& design, const core::AnalysisModelRec& model, int e) {
    const core::SectionRec* card = BxDCardOfRow(model, e);
    if (card == nullptr || static_cast<std::size_t>(e) >= design.RcMembers.size()) return;
    RcMemberRec& r = design.RcMembers[static_cast<std::size_t>(e)];
    r.BB = card->P1;
    r.DD = card->P2;
    // The section is the model's again: it follows the model from now on.
    r.Typed.Clear(RcColWidth);
    // With either mark left set, FollowRow would hold that dimension at today's value when the
    // card changes later.
    r.Typed.Clear(RcColDepth);
}

// A position outside the model gives the default geometry. JFACE plays no part here, unlike in
// FillDefaultRow: the zone lengths are those of the model even when default face lengths are left
// blank.
MemberGeometry GeometryOfRow(const core::AnalysisModelRec& model, int e) {
    MemberGeometry g;
    if (e < 1 || e > ElementCount(model) || static_cast<std::size_t>(e) >= model.Elements.size()) return g;
    const core::ElementRec& el = model.Elements[static_cast<std::size_t>(e)];
    g.Length = el.Length;
    if (el.RigidType != 0) {
        const int z = core::RigidZonePositionIn(model, el.RigidType);
        if (z != 0) {
            const core::RigidZoneRec& zone = model.RigidZones.at(static_cast<std::size_t>(z));
            g.FaceI = el.Length * zone.LambdaI;
            g.FaceJ = el.Length * zone.LambdaJ;
        }
    }
    return g;
}

// Callers must test for −1 before using the result as a slot, since it serves as a bit position
// and as an index into the geometry.
int RcBasisSlot(int column) {
    return column == RcColFaceI ? kBasisFaceI : column == RcColFaceJ ? kBasisFaceJ : -1;
}

void MarkTypedValue(RcDesign& design, const core::AnalysisModelRec& model, int e, int column) {
    if (e < 1 || static_cast<std::size_t>(e) >= design.RcMembers.size()) return;
    // The element number in column 0 and the computed ratio are not typed values and take no mark.
    if (column <= 0 || column == RcColRatio || column > RcColYield2Tension) return;
    const int slot = RcBasisSlot(column);
    // The zone length at this moment is stored with the mark, so the call belongs with the model
    // the user typed against. A face typed while the zone was 0.3 counts as changed once the zone
    // becomes 0.5.
    design.RcMembers[static_cast<std::size_t>(e)].Typed.SetTyped(column, slot,
                                                                  slot < 0 ? 0.0 : GeometryOfRow(model, e).Of(slot));
}

// Member forces are not refreshed and no rows are added: FollowRow touches only the list columns
// and the length.
void FollowModel(RcDesign& design, const core::AnalysisModelRec& model, const ResultForceTable& resultForces) {
    const int rows = std::min<int>(ElementCount(model), static_cast<int>(design.RcMembers.size()) - 1);
    for (int e = 1; e <= rows; ++e) FollowRow(design, model, resultForces, e);
}

namespace {

// Untyped faces are left out because FollowRow already updates them; only a typed one can disagree
// with a zone that moved.
std::vector<int> FacesChangedUnder(const RcMemberRec& r, const MemberGeometry& g) {
    std::vector<int> columns;
    for (const int c : {int(RcColFaceI), int(RcColFaceJ)})
        if (r.Typed.Has(c) && r.Typed.BasisChanged(RcBasisSlot(c), g.Of(RcBasisSlot(c)))) columns.push_back(c);
    return columns;
}

}  // namespace

std::vector<OtherSectionMember> MembersWithChangedModel(const RcDesign& design, const core::AnalysisModelRec& model) {
    std::vector<OtherSectionMember> changed;
    const int rows = std::min<int>(ElementCount(model), static_cast<int>(design.RcMembers.size()) - 1);
    for (int e = 1; e <= rows; ++e) {
        const RcMemberRec& r = design.RcMembers[static_cast<std::size_t>(e)];
        // A skipped row is not designed, so its stale face lengths need no question.
        if (r.Skip != 0) continue;
        const MemberGeometry g = GeometryOfRow(model, e);
        const std::vector<int> columns = FacesChangedUnder(r, g);
        if (columns.empty()) continue;
        std::string typed;
        std::vector<int> slots;
        for (const int c : columns) {
            // Both faces share one entry per row: the prefix comes before the first only, and the
            // second follows after "、".
            typed += (typed.empty() ? "入力値 " : "、") + std::string(c == RcColFaceI ? "Ｉﾌｪｰｽ長" : "Ｊﾌｪｰｽ長") + "=" +
                     BlankCellText(c == RcColFaceI ? r.XA : r.XB);
            slots.push_back(RcBasisSlot(c));
        }
        changed.push_back({e, r.ElemNo, typed, ModelChangeText(r.Typed, g, slots), kModelChangedReason});
    }
    return changed;
}

void TakeModelValues(RcDesign& design, const core::AnalysisModelRec& model, const ResultForceTable& resultForces,
                     int e) {
    if (e < 1 || e > ElementCount(model) || static_cast<std::size_t>(e) >= design.RcMembers.size()) return;
    RcMemberRec& r = design.RcMembers[static_cast<std::size_t>(e)];
    // Marks go first, because FollowRow replaces only unmarked columns. A typed face whose zone
    // did not change keeps its mark and its value.
    for (const int c : FacesChangedUnder(r, GeometryOfRow(model, e))) r.Typed.Clear(c);
    FollowRow(design, model, resultForces, e);
}

// The result speaks for FT031 alone: trouble with the member file leads to default rows but does
// not turn it false. Forces are read first because default and matched rows alike copy them from
// the table.
bool SetElementConditionRC(RcDesign& design, const core::AnalysisModelRec& model, ResultForceTable& resultForces) {
    design.Model = core::ModelUnitsOf(model);
    const RcCondRec& cond = design.RcCond;
    std::vector<RcMemberRec>& members = design.RcMembers;
    const int n = ElementCount(model);
    const fs::path path = RcMemberFilePath();
    const bool forcesWhole = ReadRcResultForces(cond, n, resultForces);
    if (!forcesWhole) ui::MsgBox(kFt031Message, ui::Buttons::Ok, "", ui::Icon::Critical);
    try {
        std::error_code ec;
        // A failed existence check also counts as no file, since the error code overload returns
        // false instead of throwing.
        if (!fs::exists(path, ec)) {
            SetDefaultElementConditionRC(design, model, resultForces);
            return forcesWhole;
        }
        const RcMemberFileContents file = ReadRcMemberFile(path, n);
        if (file.version != kRcMemberFileVersion) {
            DeleteMemberFile(path);
            SetDefaultElementConditionRC(design, model, resultForces);
            return forcesWhole;
        }
        // No marks at all leaves each row's marks unknown, and FollowRow then derives them by
        // comparison.
        const std::optional<std::map<std::int32_t, TypedMarks>> marks = ReadTypedMarks(path);
        members.assign(static_cast<std::size_t>(n) + 1, RcMemberRec{});
        for (int e = 1; e <= n; ++e) SizeForces(cond, members[static_cast<std::size_t>(e)]);
        for (int e = 1; e <= n; ++e) {
            const core::ElementRec& el = model.Elements.at(static_cast<std::size_t>(e));
            std::size_t found = 0;
            // Records start at 1, so 0 can mean not found. The first record with the element's
            // number wins and later duplicates are ignored. Matching by number rather than
            // position keeps a row with its element when the model's order changes.
            for (std::size_t i = 1; i < file.records.size() && found == 0; ++i)
                if (file.records[i].ElemNo == el.Elem) found = i;
            if (found == 0) {
                SetDefaultElementConditionRC(design, model, resultForces, e);
                continue;
            }
            RcMemberRec& r = members[static_cast<std::size_t>(e)];
            r = file.records[found];
            r.Typed = TypedMarks{};
            if (marks) {
                const auto m = marks->find(el.Elem);
                if (m != marks->end()) r.Typed = m->second;
            }
            // Assigning the record replaced the Forces sized earlier, and CopyForces below needs
            // an entry for every load case.
            SizeForces(cond, r);
            // What the user did not type is the model's as analysed.
            FollowRow(design, model, resultForces, e);
            // FollowRow leaves forces alone, so the row's own are brought in here from the table.
            CopyForces(cond, resultForces, e, r);
        }
    } catch (const KorvelError& error) {
        // 62 is the cut-short file, removed silently so that it is not met again at the next
        // opening; other errors keep the file and tell the user.
        if (error.Number() == 62) {
            DeleteMemberFile(path);
        } else {
            const int number = error.Number() != 0 ? error.Number() : 5;
            ui::MsgBox(ReadErrorMessage(number, error.what()), ui::Buttons::Ok, "エラー");
        }
        // The failure may come after some rows were matched, so the whole list is rebuilt rather
        // than left part file, part default.
        SetDefaultElementConditionRC(design, model, resultForces);
    }
    return forcesWhole;
}

}  // namespace korvel::design::rc
