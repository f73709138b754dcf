#include "design/steel/member_list.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/model_lookups.h"
#include "core/model_units.h"
#include "core/model.h"
#include "core/result_arrays.h"
#include "core/sections/shape_formulas.h"
#include "core/sections/steel_shapes.h"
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

void BuildOne(SteelDesign& steel, const core::AnalysisModelRec& model, const Table2<double>& resultForces, int e) {
    const SteelCondRec& SteelCond = steel.SteelCond;
    const core::ElementRec& el = Item(model.Elements, static_cast<std::size_t>(e));
    SteelMemberRec& r = Item(steel.SteelMembers, static_cast<std::size_t>(e));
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
            r.ZL = el.Length;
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
    SetSection(steel.SteelMembers[static_cast<std::size_t>(e)], *card);
}

int LookupNodeIndex(const core::AnalysisModelRec& model, int node) { return core::NodePositionIn(model, node); }

std::string MemberListErrorMessage(int number, const std::string& description) {
    std::string digits = numtext::PlainForm(number);  // " 13 "
    digits.pop_back();
    return "エラー番号 " + digits + "KORVEL でエラーが発生しました。 \r" + description;
}

}  // namespace korvel::steel
