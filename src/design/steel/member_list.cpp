#include "design/steel/member_list.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "core/model_lookups.h"
#include "core/model_units.h"
#include "core/model.h"
#include "core/result_arrays.h"
#include "core/sections/shape_formulas.h"
#include "core/sections/steel_shapes.h"
#include "core/sections/table_reads.h"
#include "design/steel/member_check.h"
#include "design/steel/member_file.h"
#include "design/steel/member_rows.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/ui_port.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::steel {

namespace {

namespace fs = std::filesystem;

int ElementCount(const core::AnalysisModelRec& model) { return model.ElementCount < 0 ? 0 : model.ElementCount; }

// Forces component ← FT031 value (N(I) 1, Q(I) 2, M(I) 3, N(J) 4, Q(J) 5,
// M(J) 6, M(C) 7).
struct ComponentSource {
    std::size_t component;
    int value;
};
constexpr ComponentSource ForceSources[7] = {{1, 3}, {2, 7}, {3, 6}, {4, 4}, {5, 2}, {6, 5}, {10, 1}};

void CopyForces(const Table2<double>& resultForces, int nLoad, int e, SteelMemberRec& r) {
    for (int lc = 1; lc <= nLoad; ++lc)
        for (const ComponentSource& s : ForceSources)
            r.Forces.At(static_cast<std::size_t>(lc), s.component) =
                resultForces.At(ResultForceRow(lc, s.value), static_cast<std::size_t>(e));
}

// Section type code of the section input → NN, the steel table searched and
// whether the second radius is the row's r.
struct SectionKind {
    std::int16_t NN;
    const char* table;  // nullptr: none
    bool secondRadius;
};

SectionKind KindOfSection(int type) {
    switch (type) {
    case 2: return {1, "H", false};
    case 3: return {3, nullptr, false};
    case 4: return {2, nullptr, false};
    case 5: return {4, "H", false};
    case 6: return {5, nullptr, false};
    case 9: return {6, "MIZO", false};
    case 10: return {7, "MIZO", false};
    case 11: return {8, "YAMA", true};
    case 12: return {9, "YAMA", false};
    default: return {0, nullptr, false};  // direct input, B×D, timber: not steel
    }
}

// The section's type and dimensions at position 1 of a row (NA, NB, XC, XD).
struct RowSection {
    std::int16_t NN = 0;
    double Dims[4] = {};
};

RowSection SectionOfCard(const core::SectionRec& sec) {
    RowSection rs;
    rs.NN = KindOfSection(sec.Type).NN;
    if (rs.NN == 0) return rs;
    if (rs.NN == 2) {
        rs.Dims[2] = sec.P1;
        rs.Dims[3] = sec.P2;
    } else {
        rs.Dims[0] = sec.P1;
        rs.Dims[1] = sec.P2;
        rs.Dims[2] = sec.P3;
        rs.Dims[3] = sec.P4;
    }
    return rs;
}

// The row's section from the section card: its type, position 1 with the
// radius its steel table gives, and positions 2 and 3 as copies of position
// 1 where the row distinguishes its ends and centre (0 otherwise).
void SetSection(SteelMemberRec& r, const core::SectionRec& sec) {
    const SectionKind kind = KindOfSection(sec.Type);
    const RowSection rs = SectionOfCard(sec);
    r.NN = kind.NN;
    r.NA[1] = rs.Dims[0];
    r.NB[1] = rs.Dims[1];
    r.XC[1] = rs.Dims[2];
    r.XD[1] = rs.Dims[3];
    r.RR[1] = 0;
    if (kind.table != nullptr) {
        core::ShapeProps props;
        std::int16_t r1 = 0, r2 = 0;
        if (core::FindSteelShape(kind.table, sec.P1, sec.P2, sec.P3, sec.P4, props, 1, r1, r2))
            r.RR[1] = kind.secondRadius ? r2 : r1;
    }
    for (int p = 2; p <= 3; ++p) {
        const bool same = r.CHUU != 1;
        r.NA[p] = same ? r.NA[1] : 0;
        r.NB[p] = same ? r.NB[1] : 0;
        r.XC[p] = same ? r.XC[1] : 0;
        r.XD[p] = same ? r.XD[1] : 0;
        r.RR[p] = same ? r.RR[1] : 0;
    }
}

// The section card of the element of row e, when it is a steel shape.
const core::SectionRec* SteelCardOfRow(const core::AnalysisModelRec& model, int e) {
    const core::SectionRec* card = core::SectionCardOfElement(model, e);
    return card != nullptr && KindOfSection(card->Type).NN != 0 ? card : nullptr;
}

// The section card of the element of row e, when it is of another material
// than steel (direct input, B×D, timber).
const core::SectionRec* OtherMaterialCardOfRow(const core::AnalysisModelRec& model, int e) {
    const core::SectionRec* card = core::SectionCardOfElement(model, e);
    return card != nullptr && KindOfSection(card->Type).NN == 0 ? card : nullptr;
}

// The section the member check takes at position p: the row's own, or
// position 1 where position p holds no dimension.
RowSection CheckedSection(const SteelMemberRec& r, int p) {
    const auto i = static_cast<std::size_t>(p);
    const bool empty = r.NA[i] == 0 && r.NB[i] == 0 && r.XC[i] == 0 && r.XD[i] == 0;
    const std::size_t from = empty ? 1 : i;
    RowSection rs;
    rs.NN = r.NN;
    rs.Dims[0] = r.NA[from];
    rs.Dims[1] = r.NB[from];
    rs.Dims[2] = r.XC[from];
    rs.Dims[3] = r.XD[from];
    return rs;
}

bool SameDimension(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

bool SameSection(const RowSection& a, const RowSection& b) {
    // A pipe is its diameter and thickness alone.
    const int first = b.NN == 2 ? 2 : 0;
    if (a.NN != b.NN) return false;
    for (int k = first; k < 4; ++k)
        if (!SameDimension(a.Dims[k], b.Dims[k])) return false;
    return true;
}

std::string SectionText(const RowSection& rs) {
    std::string text = MemberToGridText(ColType, rs.NN) + "-";
    const int first = rs.NN == 2 ? 2 : 0;
    for (int k = first; k < 4; ++k) text += (k > first ? "x" : "") + numtext::ShortForm(rs.Dims[k]);
    return text;
}

// Whether the row holds a section at position 1 (a dimension not 0 nor blank).
bool HoldsSection(const SteelMemberRec& r) {
    const auto none = [](double v) { return v == 0 || v == BlankCaseValue; };
    return !(none(r.NA[1]) && none(r.NB[1]) && none(r.XC[1]) && none(r.XD[1]));
}

std::string AnalysedText(const core::SectionRec& card) {
    return design::AnalysedSectionText(card.Type, card.P1, card.P2, card.P3, card.P4,
                                       zentil::TrimBlanks(card.TimberSectionName));
}

// The default row of element e into r (fields the steps do not set keep
// their values).
void FillDefaultRow(SteelMemberRec& r, const SteelCondRec& SteelCond, const core::AnalysisModelRec& model,
                    const Table2<double>& resultForces, int e) {
    const core::ElementRec& el = Item(model.Elements, static_cast<std::size_t>(e));
    SizeCasesZero(r, SteelCond.NLoad);
    r.ElemNo = el.Elem;

    const int pi1 = LookupNodeIndex(model, el.NodeI);
    const int pj1 = LookupNodeIndex(model, el.NodeJ);
    double xi = 0, yi = 0, xj = 0, yj = 0;
    if (pi1 != 0 && pj1 != 0) {
        xi = model.Nodes[static_cast<std::size_t>(pi1)].X;
        yi = model.Nodes[static_cast<std::size_t>(pi1)].Y;
        xj = model.Nodes[static_cast<std::size_t>(pj1)].X;
        yj = model.Nodes[static_cast<std::size_t>(pj1)].Y;
    }
    if (model.AnalysisType == 3) {
        // A plane grid lies in the floor's plane: its members along Y are
        // beams as much as those along X.
        r.ISS = 0;
    } else if (pi1 == 0 || pj1 == 0) {
        r.ISS = 1;
    } else if (xj == xi) {
        r.ISS = 1;
    } else {
        const double angle = std::atan((yj - yi) / (xj - xi)) * 180.0 / Pi;  // degrees
        r.ISS = (angle < -45.0 || angle > 45.0) ? 1 : 0;
    }
    // A member whose section is of another material is designed only when
    // the user says so.
    r.Skip = OtherMaterialCardOfRow(model, e) != nullptr ? 1 : 0;
    r.IsMy = 0;
    r.IsN = 0;
    r.XA = 0;
    r.XB = 0;
    // Face lengths matter only when face stresses are taken.
    if (SteelCond.JFace != 0 && el.RigidType != 0) {
        const int z = core::RigidZonePositionIn(model, el.RigidType);
        if (z > 0) {
            const core::RigidZoneRec& zone = Item(model.RigidZones, static_cast<std::size_t>(z));
            r.XA = el.Length * zone.LambdaI;
            r.XB = el.Length * zone.LambdaJ;
        }
    }
    r.KWELD = 1;
    if (r.ISS == 1) {
        r.CHUU = 1;
    } else {
        const double L = std::sqrt((xj - xi) * (xj - xi) + (yj - yi) * (yj - yi));  // m
        r.CHUU = (SteelCond.GAS1 + SteelCond.GAS2 >= L) ? std::int16_t{1} : SteelCond.CHUU;
    }

    const int s = core::SectionPositionIn(model, el.Section);
    if (s != 0) SetSection(r, Item(model.Sections, static_cast<std::size_t>(s)));
    r.GAS1 = SteelCond.GAS1;
    r.GAS2 = SteelCond.GAS2;
    r.FCH = SteelCond.FCH;
    r.SCARAP = SteelCond.SCARAP;
    r.XL = r.YL = r.ZL = el.Length;
    r.KOB = 0;
    r.ISYM = 0;
    for (int i = 1; i <= 6; ++i) r.XLB[i] = 0;
    r.CCC = 0;
    r.LB = 0;
    CopyForces(resultForces, SteelCond.NLoad, e, r);
    for (int lc = 1; lc <= SteelCond.NLoad; ++lc) {
        const auto c = static_cast<std::size_t>(lc);
        r.Forces.At(c, 7) = BlankCaseValue;
        r.Forces.At(c, 9) = BlankCaseValue;
        Item(r.AxialCorr, c) = BlankCaseValue;
    }
    // Nothing of a default row was typed.
    r.Typed = design::TypedMarks{};
    r.Typed.Known = true;
}

void BuildOne(SteelDesign& steel, const core::AnalysisModelRec& model, const Table2<double>& resultForces, int e) {
    FillDefaultRow(Item(steel.SteelMembers, static_cast<std::size_t>(e)), steel.SteelCond, model, resultForces, e);
}

// The default row of element e as a row of its own.
SteelMemberRec DefaultRow(const SteelCondRec& cond, const core::AnalysisModelRec& model,
                          const Table2<double>& resultForces, int e) {
    SteelMemberRec d;
    FillDefaultRow(d, cond, model, resultForces, e);
    return d;
}

// The column of a section dimension: position p (1..3), dimension k (0 H,
// 1 B, 2 D/tw/t, 3 tf, 4 r).
int DimensionColumn(int p, int k) { return ColFirstDim + 5 * (p - 1) + k; }

// The kind of a row's section type NN, as KindOfSection gives it the type of
// the section card it comes from.
SectionKind KindOfRowType(std::int16_t nn) {
    constexpr int kLastSectionType = 13;
    for (int type = 1; nn != 0 && type <= kLastSectionType; ++type)
        if (KindOfSection(type).NN == nn) return KindOfSection(type);
    return {0, nullptr, false};
}

// The fillet radius the steel table gives the row's section at position p:
// that of its shape (the second radius of an angle about its strong axis,
// the first of every other shape with a table), 0 for a shape without a
// table or not in its table.
double TableRadius(const SteelMemberRec& r, int p) {
    const SectionKind kind = KindOfRowType(r.NN);
    if (kind.table == nullptr) return 0;
    const auto i = static_cast<std::size_t>(p);
    if (r.NA[i] == 0 && r.NB[i] == 0 && r.XC[i] == 0 && r.XD[i] == 0) return 0;
    core::ShapeProps props;
    std::int16_t r1 = 0, r2 = 0;
    if (!core::FindSteelShape(kind.table, r.NA[i], r.NB[i], r.XC[i], r.XD[i], props, 1, r1, r2)) return 0;
    return kind.secondRadius ? r2 : r1;
}

// Copies the value of list column c (the ratio column has none).
void CopyColumn(SteelMemberRec& to, const SteelMemberRec& from, int c) {
    if (c >= ColFirstDim && c < ColScallop) {
        const auto p = static_cast<std::size_t>((c - ColFirstDim) / 5 + 1);
        switch ((c - ColFirstDim) % 5) {
        case 0: to.NA[p] = from.NA[p]; break;
        case 1: to.NB[p] = from.NB[p]; break;
        case 2: to.XC[p] = from.XC[p]; break;
        case 3: to.XD[p] = from.XD[p]; break;
        default: to.RR[p] = from.RR[p]; break;
        }
        return;
    }
    if (c >= ColFirstBraceGap && c < ColDirectC) {
        const auto i = static_cast<std::size_t>(c - ColFirstBraceGap + 1);
        to.XLB[i] = from.XLB[i];
        return;
    }
    switch (c) {
    case ColSkip: to.Skip = from.Skip; break;
    case ColKind: to.ISS = from.ISS; break;
    case ColF: to.FCH = from.FCH; break;
    case ColChuu: to.CHUU = from.CHUU; break;
    case ColType: to.NN = from.NN; break;
    case ColScallop: to.SCARAP = from.SCARAP; break;
    case ColWeld: to.KWELD = from.KWELD; break;
    case ColJointLeft: to.GAS1 = from.GAS1; break;
    case ColJointLeft + 1: to.GAS2 = from.GAS2; break;
    case ColJointLeft + 2: to.XA = from.XA; break;
    case ColJointLeft + 3: to.XB = from.XB; break;
    case ColJointLeft + 4: to.XL = from.XL; break;
    case ColJointLeft + 5: to.YL = from.YL; break;
    case ColBraceCount: to.KOB = from.KOB; break;
    case ColBraceSpacing: to.ISYM = from.ISYM; break;
    case ColDirectC: to.CCC = from.CCC; break;
    case ColDirectLb: to.LB = from.LB; break;
    case ColMomentState: to.MomentState = from.MomentState; break;
    case ColMomentCurvature: to.MomentCurvature = from.MomentCurvature; break;
    default: break;
    }
}

bool IsRadiusColumn(int c) { return c >= ColFirstDim && c < ColScallop && (c - ColFirstDim) % 5 == 4; }

// The texts of a row as the list shows them, without its ratio.
MemberRowTexts RowTexts(SteelMemberRec r) { return MemberRowToTexts(r, -1, -1, -1); }

// The marks of a row of an older member file: a value the list shows
// otherwise than the model's row shows it was typed (a radius otherwise than
// the table gives the row's section); what a length or face length was
// typed against is not known.
design::TypedMarks MarksByComparison(const SteelMemberRec& row, const SteelMemberRec& modelRow) {
    design::TypedMarks marks;
    marks.Known = true;
    const MemberRowTexts shown = RowTexts(row);
    const MemberRowTexts expected = RowTexts(modelRow);
    for (int c = 1; c < MemberColumnCount; ++c) {
        if (c == ColRatio) continue;
        const std::string value = IsRadiusColumn(c) ? ValueToGridText(TableRadius(row, (c - ColFirstDim) / 5 + 1))
                                                    : expected[static_cast<std::size_t>(c)];
        if (shown[static_cast<std::size_t>(c)] == value) continue;
        marks.Set(c);
        const int slot = SteelBasisSlot(c);
        if (slot >= 0) marks.BasisUnknown = static_cast<std::uint8_t>(marks.BasisUnknown | (1U << slot));
    }
    return marks;
}

// Row e's values not typed become those the model gives its default row,
// its radii not typed those the table gives its sections; its length is the
// model's.
void FollowRow(SteelDesign& steel, const core::AnalysisModelRec& model, const Table2<double>& resultForces, int e) {
    SteelMemberRec& r = Item(steel.SteelMembers, static_cast<std::size_t>(e));
    const SteelMemberRec d = DefaultRow(steel.SteelCond, model, resultForces, e);
    if (!r.Typed.Known) r.Typed = MarksByComparison(r, d);
    for (int c = 1; c < MemberColumnCount; ++c)
        if (c != ColRatio && !IsRadiusColumn(c) && !r.Typed.Has(c)) CopyColumn(r, d, c);
    for (int p = 1; p <= 3; ++p)
        if (!r.Typed.Has(DimensionColumn(p, 4))) r.RR[static_cast<std::size_t>(p)] = TableRadius(r, p);
    r.ZL = d.ZL;
}

void DeleteMemberFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);  // a link is removed itself, never its target
}

}  // namespace

std::size_t ResultForceRow(int loadCase, int value) {
    return static_cast<std::size_t>(7 * (loadCase - 1) + value - 1);
}

void ReadResultForces(const SteelCondRec& cond, int elementCount, Table2<double>& resultForces) {
    const int n = elementCount < 0 ? 0 : elementCount;
    const int nLoad = cond.NLoad < 0 ? 0 : cond.NLoad;
    resultForces.Resize(static_cast<std::size_t>(7 * nLoad) + 1, static_cast<std::size_t>(n) + 1, 0.0);
    const std::vector<double> values =
        core::ReadStressFileValues(static_cast<std::size_t>(nLoad) * static_cast<std::size_t>(n) * 7);
    std::size_t i = 0;
    for (int lc = 1; lc <= nLoad; ++lc)
        for (int e = 1; e <= n; ++e)
            for (int k = 1; k <= 7; ++k) resultForces.At(ResultForceRow(lc, k), static_cast<std::size_t>(e)) = values[i++];
}

void LoadMemberList(SteelDesign& steel, const core::AnalysisModelRec& model, Table2<double>& resultForces) {
    steel.Model = core::ModelUnitsOf(model);
    const int n = ElementCount(model);
    const fs::path path = MemberFilePath();
    bool readingMemberFile = false;
    try {
        // The radii the rows take from the tables are the tables' as their
        // files hold them now.
        core::RefreshLoadedTables();
        ReadResultForces(steel.SteelCond, n, resultForces);
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            BuildDefaultMembers(steel, model, resultForces);
            return;
        }
        readingMemberFile = true;
        const int format = MemberFileFormat(ReadMemberFileFormatLine(path));
        if (format == 0) {
            DeleteMemberFile(path);
            BuildDefaultMembers(steel, model, resultForces);
            return;
        }
        int count = n;
        std::vector<SteelMemberRec> stored;
        if (format == 4)
            ReadMemberListV4(path, count, stored, steel.SteelCond.NLoad, steel.Model);
        else
            ReadMemberListV3(path, count, stored, steel.SteelCond.NLoad, steel.Model);
        readingMemberFile = false;
        const std::optional<std::map<std::int32_t, design::TypedMarks>> marks = design::ReadTypedMarks(path);

        std::vector<SteelMemberRec>& SteelMembers = steel.SteelMembers;
        SteelMembers.assign(static_cast<std::size_t>(n) + 1, SteelMemberRec{});
        for (int e = 1; e <= n; ++e) SizeCasesZero(SteelMembers[static_cast<std::size_t>(e)], steel.SteelCond.NLoad);
        const int last = std::min<int>(count, static_cast<int>(stored.size()) - 1);
        for (int e = 1; e <= n; ++e) {
            const core::ElementRec& el = Item(model.Elements, static_cast<std::size_t>(e));
            int found = 0;
            for (int i = 1; i <= last && found == 0; ++i)
                if (stored[static_cast<std::size_t>(i)].ElemNo == el.Elem) found = i;
            if (found == 0) {
                BuildDefaultMembers(steel, model, resultForces, e);
                continue;
            }
            SteelMemberRec& r = SteelMembers[static_cast<std::size_t>(e)];
            r = stored[static_cast<std::size_t>(found)];
            r.Typed = design::TypedMarks{};
            if (marks) {
                const auto m = marks->find(el.Elem);
                if (m != marks->end()) r.Typed = m->second;
            }
            // What the user did not type is the model's as analysed.
            FollowRow(steel, model, resultForces, e);
            CopyForces(resultForces, steel.SteelCond.NLoad, e, r);
        }
    } catch (const KorvelError& error) {
        if (readingMemberFile && error.Number() == 62) {
            DeleteMemberFile(path);
        } else {
            const int number = error.Number() != 0 ? error.Number() : 5;
            ui::MsgBox(MemberListErrorMessage(number, error.what()), ui::Buttons::Ok, "エラー");
        }
        BuildDefaultMembers(steel, model, resultForces);
    }
}

void BuildDefaultMembers(SteelDesign& steel, const core::AnalysisModelRec& model, const Table2<double>& resultForces) {
    steel.Model = core::ModelUnitsOf(model);
    const int n = ElementCount(model);
    steel.SteelMembers.assign(static_cast<std::size_t>(n) + 1, SteelMemberRec{});
    for (int e = 1; e <= n; ++e) BuildOne(steel, model, resultForces, e);
}

void BuildDefaultMembers(SteelDesign& steel, const core::AnalysisModelRec& model, const Table2<double>& resultForces,
                         int e) {
    BuildOne(steel, model, resultForces, e);
}

std::vector<design::OtherSectionMember> MembersWithOtherSections(const SteelDesign& steel,
                                                                 const core::AnalysisModelRec& model) {
    std::vector<design::OtherSectionMember> others;
    const int rows = std::min<int>(ElementCount(model), static_cast<int>(steel.SteelMembers.size()) - 1);
    for (int e = 1; e <= rows; ++e) {
        const SteelMemberRec& r = steel.SteelMembers[static_cast<std::size_t>(e)];
        const core::SectionRec* card = SteelCardOfRow(model, e);
        if (r.Skip != 0 || card == nullptr) continue;
        const RowSection analysed = SectionOfCard(*card);
        std::vector<std::string> listed;
        bool holdsAnalysed = false;
        for (int p = 1; p <= SectionPositionCount(r.CHUU, r.ISS); ++p) {
            const RowSection checked = CheckedSection(r, p);
            holdsAnalysed = holdsAnalysed || SameSection(checked, analysed);
            const std::string text = SectionText(checked);
            if (std::find(listed.begin(), listed.end(), text) == listed.end()) listed.push_back(text);
        }
        if (holdsAnalysed) continue;
        std::string joined;
        for (const std::string& text : listed) joined += (joined.empty() ? "" : " / ") + text;
        others.push_back({e, r.ElemNo, joined, SectionText(analysed)});
    }
    return others;
}

std::vector<design::OtherMaterialMember> MembersOfOtherMaterial(const SteelDesign& steel,
                                                                const core::AnalysisModelRec& model) {
    std::vector<design::OtherMaterialMember> others;
    const int rows = std::min<int>(ElementCount(model), static_cast<int>(steel.SteelMembers.size()) - 1);
    for (int e = 1; e <= rows; ++e) {
        const core::SectionRec* card = OtherMaterialCardOfRow(model, e);
        if (card == nullptr) continue;
        const SteelMemberRec& r = steel.SteelMembers[static_cast<std::size_t>(e)];
        if (r.Skip == 0 && HoldsSection(r)) continue;
        others.push_back({e, r.ElemNo, AnalysedText(*card)});
    }
    return others;
}

std::vector<design::OtherSectionMember> MembersRunOnOtherMaterial(const SteelDesign& steel,
                                                                  const core::AnalysisModelRec& model) {
    std::vector<design::OtherSectionMember> others;
    const int rows = std::min<int>(ElementCount(model), static_cast<int>(steel.SteelMembers.size()) - 1);
    for (int e = 1; e <= rows; ++e) {
        const core::SectionRec* card = OtherMaterialCardOfRow(model, e);
        if (card == nullptr) continue;
        const SteelMemberRec& r = steel.SteelMembers[static_cast<std::size_t>(e)];
        if (r.Skip != 0 || !HoldsSection(r)) continue;
        others.push_back({e, r.ElemNo, SectionText(CheckedSection(r, 1)), AnalysedText(*card)});
    }
    return others;
}

void TakeModelSection(SteelDesign& steel, const core::AnalysisModelRec& model, int e) {
    const core::SectionRec* card = SteelCardOfRow(model, e);
    if (card == nullptr || e < 1 || static_cast<std::size_t>(e) >= steel.SteelMembers.size()) return;
    SteelMemberRec& r = steel.SteelMembers[static_cast<std::size_t>(e)];
    SetSection(r, *card);
    // The section is the model's again: it follows the model from now on.
    r.Typed.Clear(ColType);
    for (int p = 1; p <= 3; ++p)
        for (int k = 0; k < 5; ++k) r.Typed.Clear(DimensionColumn(p, k));
}

std::vector<int> ForgetTableRadiiMarked(SteelDesign& steel, int e, const std::vector<std::string>& buffer) {
    std::vector<int> forgotten;
    if (e < 1 || static_cast<std::size_t>(e) >= steel.SteelMembers.size()) return forgotten;
    SteelMemberRec& r = steel.SteelMembers[static_cast<std::size_t>(e)];
    SteelMemberRec handed = r;
    MemberBufferToRow(buffer, handed);
    for (int p = 1; p <= 3; ++p) {
        const int c = DimensionColumn(p, 4);
        if (!r.Typed.Has(c) || handed.RR[static_cast<std::size_t>(p)] != TableRadius(handed, p)) continue;
        r.Typed.Clear(c);
        forgotten.push_back(c);
    }
    return forgotten;
}

design::MemberGeometry GeometryOfRow(const core::AnalysisModelRec& model, int e) {
    design::MemberGeometry g;
    if (e < 1 || e > ElementCount(model) || static_cast<std::size_t>(e) >= model.Elements.size()) return g;
    const core::ElementRec& el = model.Elements[static_cast<std::size_t>(e)];
    g.Length = el.Length;
    if (el.RigidType != 0) {
        const int z = core::RigidZonePositionIn(model, el.RigidType);
        if (z > 0) {
            const core::RigidZoneRec& zone = Item(model.RigidZones, static_cast<std::size_t>(z));
            g.FaceI = el.Length * zone.LambdaI;
            g.FaceJ = el.Length * zone.LambdaJ;
        }
    }
    return g;
}

int SteelBasisSlot(int column) {
    switch (column) {
    case ColJointLeft + 2: return design::kBasisFaceI;
    case ColJointLeft + 3: return design::kBasisFaceJ;
    case ColJointLeft + 4: return design::kBasisLengthX;
    case ColJointLeft + 5: return design::kBasisLengthY;
    default: return -1;
    }
}

void MarkTypedValue(SteelDesign& steel, const core::AnalysisModelRec& model, int e, int column) {
    if (e < 1 || static_cast<std::size_t>(e) >= steel.SteelMembers.size()) return;
    if (column <= 0 || column == ColRatio || column >= MemberColumnCount) return;
    const int slot = SteelBasisSlot(column);
    steel.SteelMembers[static_cast<std::size_t>(e)].Typed.SetTyped(column, slot,
                                                                    slot < 0 ? 0.0 : GeometryOfRow(model, e).Of(slot));
}

void FollowModel(SteelDesign& steel, const core::AnalysisModelRec& model, const Table2<double>& resultForces) {
    core::RefreshLoadedTables();
    const int rows = std::min<int>(ElementCount(model), static_cast<int>(steel.SteelMembers.size()) - 1);
    for (int e = 1; e <= rows; ++e) FollowRow(steel, model, resultForces, e);
}

namespace {

// The typed length and face-length columns of row e whose model quantity
// changed since they were typed.
std::vector<int> ColumnsChangedUnder(const SteelMemberRec& r, const design::MemberGeometry& g) {
    std::vector<int> columns;
    for (int c = ColJointLeft + 2; c <= ColJointLeft + 5; ++c)
        if (r.Typed.Has(c) && r.Typed.BasisChanged(SteelBasisSlot(c), g.Of(SteelBasisSlot(c)))) columns.push_back(c);
    return columns;
}

const char* TypedColumnName(int c) {
    switch (c) {
    case ColJointLeft + 2: return "ﾌｪｰｽ長左";
    case ColJointLeft + 3: return "ﾌｪｰｽ長右";
    case ColJointLeft + 4: return "XL";
    default: return "YL";
    }
}

double ColumnValue(const SteelMemberRec& r, int c) {
    switch (c) {
    case ColJointLeft + 2: return r.XA;
    case ColJointLeft + 3: return r.XB;
    case ColJointLeft + 4: return r.XL;
    default: return r.YL;
    }
}

}  // namespace

std::vector<design::OtherSectionMember> MembersWithChangedModel(const SteelDesign& steel,
                                                                const core::AnalysisModelRec& model) {
    std::vector<design::OtherSectionMember> changed;
    const int rows = std::min<int>(ElementCount(model), static_cast<int>(steel.SteelMembers.size()) - 1);
    for (int e = 1; e <= rows; ++e) {
        const SteelMemberRec& r = steel.SteelMembers[static_cast<std::size_t>(e)];
        if (r.Skip != 0) continue;
        const design::MemberGeometry g = GeometryOfRow(model, e);
        const std::vector<int> columns = ColumnsChangedUnder(r, g);
        if (columns.empty()) continue;
        std::string typed;
        std::vector<int> slots;
        for (const int c : columns) {
            typed += (typed.empty() ? "入力値 " : "、") + std::string(TypedColumnName(c)) + "=" +
                     ValueToGridText(ColumnValue(r, c));
            const int slot = SteelBasisSlot(c);
            // XL and YL typed against one length name it once.
            const bool sameLength = slot == design::kBasisLengthY &&
                                    std::find(slots.begin(), slots.end(), design::kBasisLengthX) != slots.end() &&
                                    r.Typed.Basis[design::kBasisLengthX] == r.Typed.Basis[design::kBasisLengthY] &&
                                    ((r.Typed.BasisUnknown >> design::kBasisLengthX) & 1U) ==
                                        ((r.Typed.BasisUnknown >> design::kBasisLengthY) & 1U);
            if (!sameLength) slots.push_back(slot);
        }
        changed.push_back(
            {e, r.ElemNo, typed, design::ModelChangeText(r.Typed, g, slots), design::kModelChangedReason});
    }
    return changed;
}

void TakeModelValues(SteelDesign& steel, const core::AnalysisModelRec& model, const Table2<double>& resultForces,
                     int e) {
    if (e < 1 || e > ElementCount(model) || static_cast<std::size_t>(e) >= steel.SteelMembers.size()) return;
    SteelMemberRec& r = steel.SteelMembers[static_cast<std::size_t>(e)];
    for (const int c : ColumnsChangedUnder(r, GeometryOfRow(model, e))) r.Typed.Clear(c);
    FollowRow(steel, model, resultForces, e);
}

int LookupNodeIndex(const core::AnalysisModelRec& model, int node) { return core::NodePositionIn(model, node); }

std::string MemberListErrorMessage(int number, const std::string& description) {
    std::string digits = numtext::PlainForm(number);  // " 13 "
    digits.pop_back();
    return "エラー番号 " + digits + "KORVEL でエラーが発生しました。 \r" + description;
}

}  // namespace korvel::steel
