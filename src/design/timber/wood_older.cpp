/*
 * Turns the bytes of the two older timber design layouts into the current record, one layout at a
 * time. First-layout data passes through its decoder and ConvertWoodDesignW1 into the second
 * layout, then takes the same last step as data stored in that layout. The decoders depend on the
 * reader's position, so fields must be read in file order. ConvertWoodDesignVer2 also needs the
 * analysed model and its FT031 results, because it recomputes forces instead of merely copying
 * them. Both converters fill a local record and hand it over at the end, so an exception on the
 * way leaves the caller's record untouched.
 */
#include "design/timber/wood_older.h"

#include <cmath>

#include "core/model.h"
#include "design/timber/wood_fields.h"
#include "design/timber/wood_members.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

namespace korvel::design::timber {

namespace {

constexpr std::size_t W1MemberMinBytes = 404;
// Against the first layout: 4 bytes of codes give way to 60 bytes of names, and the third force
// table of 12 doubles (96 bytes) is absent, so 404 - 4 + 60 - 96 = 364.
constexpr std::size_t Ver2MemberMinBytes = 364;

// Fills the values in storage order, so the six axial forces come first and the six moments after
// them; (c, j) = (3, 2) is the ninth number read.
WoodForces6 ReadForces6(BinaryReader& r)
{
    WoodForces6 f;
    for (double& v : f.Values) v = r.F64();
    return f;
}

bool AllFinite(const WoodForces6& f)
{
    for (double v : f.Values)
        if (!std::isfinite(v)) return false;
    return true;
}

WoodMemberW1Rec ReadW1Member(BinaryReader& r)
{
    WoodMemberW1Rec m;
    fields::ReadHead(r, m);
    // The codes lie between the head and the middle fields, where the second layout has its two
    // names.
    m.GradeCode = r.I16();
    m.SectionCode = r.I16();
    fields::ReadMiddle(r, m);
    m.Case1Forces = ReadForces6(r);
    m.Case2Forces = ReadForces6(r);
    m.Case3Forces = ReadForces6(r);
    m.Passed = r.I16();
    // Infinities and NaN are refused here, before they can reach a conversion.
    if (!fields::PropsFinite(m) || !AllFinite(m.Case1Forces) || !AllFinite(m.Case2Forces) || !AllFinite(m.Case3Forces))
        throw DamagedRecord("a value that is no number");
    return m;
}

WoodMemberVer2Rec ReadVer2Member(BinaryReader& r)
{
    WoodMemberVer2Rec m;
    fields::ReadHead(r, m);
    m.Grade = r.FixedText(30);
    m.Section = r.FixedText(30);
    fields::ReadMiddle(r, m);
    m.Case1Forces = ReadForces6(r);
    m.Case2Forces = ReadForces6(r);
    m.Passed = r.I16();
    if (!fields::PropsFinite(m) || !AllFinite(m.Case1Forces) || !AllFinite(m.Case2Forces))
        throw DamagedRecord("a value that is no number");
    return m;
}

}  // namespace

WoodDesignW1Rec DecodeWoodDesignW1(std::string_view bytes)
{
    BinaryReader r(bytes);
    WoodDesignW1Rec rec;
    rec.Region = r.I16();
    // The plain loop fits the file because CoefTexts is stored with the row index fastest, as
    // Coef(r, lc) addresses it.
    for (std::string& t : rec.CoefTexts) t = r.FixedText(8);
    rec.StdGradeCode = r.I16();
    rec.StdSectionCode = r.I16();
    fields::ReadCountsAndLists(r, rec, W1MemberMinBytes, ReadW1Member);
    return rec;
}

WoodDesignVer2Rec DecodeWoodDesignVer2(std::string_view bytes)
{
    BinaryReader r(bytes);
    WoodDesignVer2Rec rec;
    fields::ReadTop(r, rec);
    fields::ReadCountsAndLists(r, rec, Ver2MemberMinBytes, ReadVer2Member);
    return rec;
}

std::string WoodW1GradeName(std::int16_t code)
{
    static const char* const names[] = {"D．Fir-L 1級", "D．Fir-L 2級", "S･P･F 1級", "S･P･F 2級", "HemFir 1級", "HemFir 2級"};
    return code >= 0 && code < 6 ? names[code] : "";
}

std::string WoodW1SectionName(std::int16_t code)
{
    // The code counts through the five sizes for one ply prefix before moving to the next: code 7
    // gives plies[1] and sizes[2], "2-208".
    static const char* const sizes[] = {"204", "206", "208", "210", "212"};
    static const char* const plies[] = {"", "2-", "3-"};
    return code >= 0 && code < 15 ? std::string(plies[code / 5]) + sizes[code % 5] : "";
}

void ConvertWoodDesignW1(const WoodDesignW1Rec& oldRec, WoodDesignVer2Rec& newRec)
{
    WoodDesignVer2Rec rec;
    rec.Version = "Ver2";
    rec.Region = oldRec.Region;
    // Rows 1-4 stay, 5-8 move to 6-9, 9-10 to 11-12; 5, 10 and 13 are new.
    static const int target[WoodW1CoefRows + 1] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 11, 12};
    for (int lc = 1; lc <= WoodCoefCases; ++lc)
        for (int r = 1; r <= WoodW1CoefRows; ++r) rec.Coef(target[r], lc) = oldRec.Coef(r, lc);
    rec.StdGrade = WoodW1GradeName(oldRec.StdGradeCode);
    rec.StdSection = WoodW1SectionName(oldRec.StdSectionCode);
    rec.WoodMembersPending = oldRec.WoodMembersPending;
    rec.MemberCount = oldRec.MemberCount;
    const auto n = static_cast<std::size_t>(oldRec.MemberCount);
    // Lists start at index 0 with n + 1 slots so that members keep their numbers 1..n; slot 0
    // stays at its default.
    rec.Run = {0, std::vector<std::int16_t>(n + 1, 0)};
    rec.Result = {0, std::vector<std::int16_t>(n + 1, 0)};
    rec.Members = {0, std::vector<WoodMemberVer2Rec>(n + 1)};
    for (int i = 1; i <= oldRec.MemberCount; ++i) {
        rec.Run(i) = oldRec.Run(i);
        rec.Result(i) = oldRec.Result(i);
        const WoodMemberW1Rec& o = oldRec.Members(i);
        WoodMemberVer2Rec& m = rec.Members(i);
        fields::CopyShared(o, m);
        m.Grade = WoodW1GradeName(o.GradeCode);
        m.Section = WoodW1SectionName(o.SectionCode);
        m.Case1Forces = o.Case1Forces;
        m.Case2Forces = o.Case2Forces;
    }
    newRec = std::move(rec);
}

void ConvertWoodDesignVer2(const WoodDesignVer2Rec& oldRec, WoodDesignRec& newRec, const core::AnalysisModelRec& model)
{
    WoodDesignRec rec;
    rec.Version = "Ver3";
    rec.Region = oldRec.Region;
    rec.CoefTexts = oldRec.CoefTexts;
    rec.StdGrade = zentil::TrimBlanks(oldRec.StdGrade);
    rec.StdSection = oldRec.StdSection;
    rec.WoodMembersPending = oldRec.WoodMembersPending;
    rec.MemberCount = oldRec.MemberCount;
    const auto n = static_cast<std::size_t>(oldRec.MemberCount);
    rec.Run = {0, std::vector<std::int16_t>(n + 1, 0)};
    rec.Result = {0, std::vector<std::int16_t>(n + 1, 0)};
    rec.Members = {0, std::vector<WoodMemberRec>(n + 1)};
    for (int i = 1; i <= oldRec.MemberCount; ++i) {
        rec.Run(i) = oldRec.Run(i);
        rec.Result(i) = oldRec.Result(i);
        const WoodMemberVer2Rec& o = oldRec.Members(i);
        WoodMemberRec& m = rec.Members(i);
        fields::CopyShared(o, m);
        m.Grade = o.Grade;
        m.Section = o.Section;
        // The old six rows are copied first because they remain the member's forces when the
        // recomputation below does not reach it.
        for (int c = 1; c <= 6; ++c)
            for (int j = 1; j <= 2; ++j) {
                m.Case1Forces(c, j) = o.Case1Forces(c, j);
                m.Case2Forces(c, j) = o.Case2Forces(c, j);
            }
    }

    // With another region value FT031 is not read, and the copied forces and tension flag stand.
    if (rec.Region == 0 || rec.Region == 1) {
        WoodForceArray forces(model.LoadCaseCount, model.ElementCount);
        ReadWoodMemberForces(forces, model);
        const int combinations = rec.Region == 1 ? 8 : 5;
        // Load cases beyond the factor table's columns have no factor and add nothing to a
        // combination.
        const int cases = std::min(forces.LoadCases(), WoodCoefCases);
        for (int i = 1; i <= rec.MemberCount; ++i) {
            WoodMemberRec& m = rec.Members(i);
            // Forces are addressed by position in the model, not by element number, so the number
            // is looked up first.
            const int e = WoodModelElementIndex(model, m.ElemNo);
            // A member whose element is gone keeps the forces it had.
            if (e <= 0 || e > forces.Elements()) continue;
            int below = 0, above = 0;
            for (int c = 1; c <= combinations; ++c) {
                // Region 1 takes its eight combinations from factor rows 6 to 13, region 0 its
                // five from rows 1 to 5; combination 3 of region 1 uses row 8.
                const int r = rec.Region == 1 ? c + 5 : c;
                double comb[8] = {};
                for (int lc = 1; lc <= cases; ++lc) {
                    const double f = numtext::Val(rec.Coef(r, lc));
                    // Sums factor times force per FT031 component; the shears, 2 and 5, are left
                    // out as no table takes them. Slot 0 of comb is unused.
                    for (int k : {1, 3, 4, 6, 7}) comb[k] += f * forces(k, lc, e);
                }
                m.Case1Forces(c, 1) = comb[1];
                m.Case1Forces(c, 2) = comb[3];
                m.Case2Forces(c, 1) = comb[4];
                m.Case2Forces(c, 2) = comb[6];
                m.Case3Forces(c, 1) = (comb[4] - comb[1]) / 2;
                m.Case3Forces(c, 2) = comb[7];
                const double diff = comb[4] - comb[1];
                if (diff < 0) ++below;
                if (diff > 0) ++above;
            }
            // The combinations vote by the sign of N(J) - N(I), and a zero difference counts for
            // neither side. Three below against two above gives 0; a tie gives 1.
            m.Tension = below > above ? 0 : 1;
        }
    }
    newRec = std::move(rec);
}

}  // namespace korvel::design::timber
