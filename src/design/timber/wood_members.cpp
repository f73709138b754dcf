/*
 * Builds the member records of the timber design from the analysed model and keeps them in step
 * with it. InitWoodMembers makes defaults for every element, MatchWoodMembers carries kept members
 * over to a changed model by element number, and RefreshWoodMemberForces renews the force tables.
 * All three read the element forces before they change the design record and combine them by its
 * region and factors, which have to be set beforehand. The typed marks decide which values follow
 * the model. The later functions list members that differ from the model and take its values on
 * request.
 */
#include "design/timber/wood_members.h"

#include <cmath>
#include <map>

#include "core/model_lookups.h"
#include "core/model_units.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/result_arrays.h"
#include "core/sections/shape_formulas.h"
#include "core/sections/timber_tables.h"
#include "platform/math_constants.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::design::timber {

namespace {

using Combined = std::array<std::array<double, 14>, 8>;  // X[c][r], 1-based

// Sums factor times force for all 13 rows, whatever the region; the caller picks the rows it
// needs. With factors 1.0 and 0.7 on load cases 1 and 2 and axial forces 10 and 20, the row gets
// 10 + 14 = 24. A factor too large to read is not caught here, so its error ends the whole build
// or refresh.
Combined CombineForces(const WoodDesignRec& d, const WoodForceArray& f, int e)
{
    Combined x{};
    for (int r = 1; r <= WoodCoefRows; ++r) {
        for (int lc = 1; lc <= f.LoadCases() && lc <= WoodCoefCases; ++lc) {
            double factor = numtext::Val(d.Coef(r, lc));
            if (factor == 0.0) continue;
            for (int c = 1; c <= 7; ++c) x[c][r] += factor * f(c, lc, e);
        }
    }
    return x;
}

}  // namespace

// A negative count becomes 0, which gives an empty array. The size of m_values is computed from
// the two clamped members, so the class has to declare them before it.
WoodForceArray::WoodForceArray(int loadCases, int elements)
    : m_loadCases(loadCases < 0 ? 0 : loadCases), m_elements(elements < 0 ? 0 : elements),
      m_values(static_cast<std::size_t>(7) * m_loadCases * m_elements, 0.0)
{
}

double& WoodForceArray::operator()(int c, int lc, int e)
{
    if (c < 1 || c > 7 || lc < 1 || lc > m_loadCases || e < 1 || e > m_elements)
        throw KorvelError("インデックスが有効範囲にありません。", 9);
    // Component fastest, then load case, then element: with 3 load cases, (2, 3, 2) lands at 1 + 7
    // * (2 + 3 * 1) = 36.
    return m_values[static_cast<std::size_t>((c - 1) + 7 * ((lc - 1) + static_cast<std::size_t>(m_loadCases) * (e - 1)))];
}

double WoodForceArray::operator()(int c, int lc, int e) const
{
    return const_cast<WoodForceArray&>(*this)(c, lc, e);
}

void ReadWoodMemberForces(WoodForceArray& forces, const core::AnalysisModelRec& model)
{
    if (forces.LoadCases() > model.LoadCaseCount || forces.Elements() > model.ElementCount)
        throw std::logic_error("force array larger than the model");
    core::ResultRows<core::StressRec> stress;
    if (!core::ReadStressRows(model, core::AnalysisWorkFolder + "FT031", stress))
        throw KorvelError("ファイルが見つからないか、データが不足しています: FT031", 62);
    // Filled apart and moved over at the end, so a missing row, which makes at() throw, leaves the
    // caller's array as it was.
    WoodForceArray read(forces.LoadCases(), forces.Elements());
    for (int e = 1; e <= forces.Elements(); ++e)
        for (int lc = 1; lc <= forces.LoadCases(); ++lc) {
            const core::StressRec& s = stress.Rows.at(static_cast<std::size_t>(e)).at(static_cast<std::size_t>(lc));
            read(1, lc, e) = s.Ni;
            read(2, lc, e) = s.Qi;
            read(3, lc, e) = s.Mi;
            read(4, lc, e) = s.Nj;
            read(5, lc, e) = s.Qj;
            read(6, lc, e) = s.Mj;
            read(7, lc, e) = s.Mc;
        }
    forces = std::move(read);
}

int WoodModelElementIndex(const core::AnalysisModelRec& m, int number)
{
    // Position 0 is skipped, which leaves 0 free to mean not found. With a repeated number the
    // first position wins.
    for (int i = 1; i <= m.ElementCount && i < static_cast<int>(m.Elements.size()); ++i)
        if (m.Elements[static_cast<std::size_t>(i)].Elem == number) return i;
    return 0;
}

double ToNewtons(const core::ModelUnits& model, double value) { return value * model.UnitFactor * 1000.0; }

bool ApplyTimberSectionProperties(WoodMemberRec& member)
{
    // Properties the user edited win over the table. A section the table lacks also returns false,
    // and the member then keeps whatever properties it had.
    if (member.PropsEdited != 0) return false;
    std::int16_t row = core::FindTimberSection(member.Section);
    if (row <= 0 || static_cast<std::size_t>(row) >= core::TimberSections.size()) return false;
    const core::TimberSectionRec& s = core::TimberSections[static_cast<std::size_t>(row)];
    member.A = s.Area;
    member.Ix = s.Ix;
    member.Iy = s.Iy;
    member.ix = s.ix;
    member.iy = s.iy;
    member.Zx = s.Zx;
    member.Zy = s.Zy;
    // Kind has to be settled before this call, because a knee brace takes one radius for both
    // axes.
    if (member.Kind == KneeBrace) member.ix = member.iy = s.BraceRadius;
    return true;
}

double WoodMemberAngle(double dx, double dy)
{
    double a = LineAngle(1.0, 0.0, dx, dy) * 180.0 / Pi;
    a = numtext::Val(FormatNumberText(a, "#####0.0"));
    while (a >= 180.0) a -= 180.0;
    while (a <= -180.0) a += 180.0;
    a = std::fabs(a);
    if (a > 90.0) a = 180.0 - a;
    return a;
}

// Since the angles come in tenths, 0.1 to 44.9 is an upper chord, 45.0 to 88.9 a web and 89.0 up a
// column. A knee brace is never derived from the angle.
std::int16_t WoodKindForAngle(double a)
{
    if (a == 0.0) return LowerChord;
    if (a < 45.0) return UpperChord;
    if (a < 89.0) return Web;
    return Column;
}

std::string WoodBucklingLengthText(double lengthM)
{
    // Adding 0.5 before cutting rounds to the whole millimetre: 1.8206 m gives 1821.1 and so
    // "1821", 1.8204 m gives "1820".
    return numtext::PlainDigits(std::trunc(lengthM * 1000.0 + 0.5));
}

namespace {

// Whether the card of element position i in `model` is of another material
// than timber (direct input, B×D, steel).
bool OtherMaterialCardAt(const core::AnalysisModelRec& model, int i)
{
    const core::SectionRec* card = core::SectionCardOfElement(model, i);
    // An element without a card does not count as another material, so its member is set to run.
    return card != nullptr && design::MaterialOfSectionType(card->Type) != design::SectionMaterial::Timber;
}

std::string AnalysedText(const core::SectionRec& card)
{
    return design::AnalysedSectionText(card.Type, card.P1, card.P2, card.P3, card.P4,
                                       zentil::TrimBlanks(card.TimberSectionName));
}

// The default member of element position i of `model` with its Run.
WoodMemberRec DefaultWoodMember(const WoodDesignRec& d, const core::AnalysisModelRec& model,
                                const WoodForceArray& forces, int i, std::int16_t& run)
{
    const core::ElementRec& el = model.Elements.at(static_cast<std::size_t>(i));
    // A member whose section is of another material is checked only when
    // the user says so.
    run = OtherMaterialCardAt(model, i) ? std::int16_t{0} : WoodTrue;
    WoodMemberRec m;

    std::string section, grade;
    int si = core::SectionPositionIn(model, el.Section);
    if (si > 0) {
        section = zentil::TrimBlanks(model.Sections.at(static_cast<std::size_t>(si)).TimberSectionName);
        grade = zentil::TrimBlanks(model.Sections.at(static_cast<std::size_t>(si)).SpeciesName);
    }
    core::ShapeProps unused;
    if (!section.empty() && !core::LookupTimberSection(section, unused)) section.clear();
    if (!grade.empty() && core::FindTimberGrade(grade) == 0) grade.clear();
    m.Grade = grade.empty() ? d.StdGrade : grade;
    m.Section = section.empty() ? d.StdSection : section;

    m.ElemNo = el.Elem;
    m.NodeI = el.NodeI;
    m.NodeJ = el.NodeJ;
    int ni = core::NodePositionIn(model, el.NodeI);
    int nj = core::NodePositionIn(model, el.NodeJ);
    double dx = 0.0, dy = 0.0;
    if (ni > 0 && nj > 0) {
        dx = model.Nodes.at(static_cast<std::size_t>(nj)).X - model.Nodes.at(static_cast<std::size_t>(ni)).X;
        dy = model.Nodes.at(static_cast<std::size_t>(nj)).Y - model.Nodes.at(static_cast<std::size_t>(ni)).Y;
    }
    // The kind comes before the axes, the restraint and the section properties, which all depend
    // on it.
    m.Kind = WoodKindForAngle(WoodMemberAngle(dx, dy));

    m.Case1Elem = m.Case2Elem = m.ElemNo;
    m.Case1End = 0;
    m.Case2End = 1;

    Combined x = CombineForces(d, forces, i);
    int compression = 0, tension = 0;
    for (int k = 1; k <= WoodCombinationCount(d.Region); ++k) {
        int r = WoodCombinationRow(d.Region, k);
        m.Case1Forces(k, 1) = x[1][r];
        m.Case1Forces(k, 2) = x[3][r];
        m.Case2Forces(k, 1) = x[4][r];
        m.Case2Forces(k, 2) = x[6][r];
        // Half the difference of the end values is the axial force at the centre: -10 at i and 12
        // at j give 11. The same difference votes below for compression when negative and for
        // tension when positive; 0 gives no vote.
        m.Case3Forces(k, 1) = (x[4][r] - x[1][r]) / 2.0;
        m.Case3Forces(k, 2) = x[7][r];
        double diff = x[4][r] - x[1][r];
        if (diff < 0) ++compression;
        if (diff > 0) ++tension;
    }
    // A tie counts as tension, so a member without any axial force gets 1.
    m.Tension = compression <= tension ? 1 : 0;

    // 0 is the strong axis and 1 the weak one. Chords take the strong axis for both, columns the
    // weak one for axial force only, webs the weak one for both.
    if (m.Kind == LowerChord || m.Kind == UpperChord) {
        m.AxisN = 0;
        m.AxisM = 0;
    } else if (m.Kind == Column) {
        m.AxisN = 1;
        m.AxisM = 0;
    } else {
        m.AxisN = 1;
        m.AxisM = 1;
    }
    if (m.Kind == UpperChord || m.Kind == Column) {
        m.Restraint = 1;
        m.RestraintText = zentil::TrimBlanks(core::WeakAxisRestraintNames[1]);
    }
    if (m.PropsEdited == 0) ApplyTimberSectionProperties(m);
    m.BucklingLength = WoodBucklingLengthText(el.Length);
    m.Fsys = "1.25";
    // Nothing of a default member was typed.
    m.Typed.Known = true;
    return m;
}

// Member i (Run and Result with it) as a fresh default for element position
// i of `model`.
void BuildWoodMember(WoodDesignRec& d, const core::AnalysisModelRec& model, const WoodForceArray& forces, int i)
{
    // Run, Result and Members must already reach i. The -1 is neither OK nor NG, so the list shows
    // no judgement.
    std::int16_t run = 0;
    d.Members(i) = DefaultWoodMember(d, model, forces, i, run);
    d.Run(i) = run;
    d.Result(i) = -1;
}

// Copies the value of column c of the member (Run apart).
void CopyWoodColumn(WoodMemberRec& to, const WoodMemberRec& from, int c)
{
    switch (c) {
    case WoodColKind: to.Kind = from.Kind; break;
    case WoodColTension: to.Tension = from.Tension; break;
    case WoodColGrade: to.Grade = from.Grade; break;
    case WoodColSection: to.Section = from.Section; break;
    case WoodColAxisN: to.AxisN = from.AxisN; break;
    case WoodColAxisM: to.AxisM = from.AxisM; break;
    case WoodColBuckling: to.BucklingLength = from.BucklingLength; break;
    case WoodColFsys: to.Fsys = from.Fsys; break;
    case WoodColRestraint:
        // The number and its text move together, as SameWoodValue compares the number alone.
        to.Restraint = from.Restraint;
        to.RestraintText = from.RestraintText;
        break;
    default: break;
    }
}

// Run is absent because it lives in a list of the design record, not in the member. A column added
// here needs its case in CopyWoodColumn and SameWoodValue too, or their defaults skip it silently.
constexpr int WoodTypedColumns[] = {WoodColKind,  WoodColTension, WoodColGrade,    WoodColSection, WoodColAxisN,
                                    WoodColAxisM, WoodColBuckling, WoodColFsys, WoodColRestraint};

// Whether column c of two members holds one value (names and texts without
// their blanks).
bool SameWoodValue(const WoodMemberRec& a, const WoodMemberRec& b, int c)
{
    // NoSpc lets a padded field from the file equal the plain default, as "1.25    " and "1.25"
    // do, so padding alone never marks a value as typed.
    switch (c) {
    case WoodColKind: return a.Kind == b.Kind;
    case WoodColTension: return a.Tension == b.Tension;
    case WoodColGrade: return zentil::NoSpc(a.Grade) == zentil::NoSpc(b.Grade);
    case WoodColSection: return zentil::NoSpc(a.Section) == zentil::NoSpc(b.Section);
    case WoodColAxisN: return a.AxisN == b.AxisN;
    case WoodColAxisM: return a.AxisM == b.AxisM;
    case WoodColBuckling: return zentil::NoSpc(a.BucklingLength) == zentil::NoSpc(b.BucklingLength);
    case WoodColFsys: return zentil::NoSpc(a.Fsys) == zentil::NoSpc(b.Fsys);
    case WoodColRestraint: return a.Restraint == b.Restraint;
    default: return true;
    }
}

// Member i of `d` (with its Run) settled on the model: a member whose marks
// are not known (a design file without them) is marked first, a value other
// than the default member's counting as typed (what a buckling length was
// typed against not known), but for the compression or tension sense, which
// such a file holds as the forces of its own analysis gave it: it follows the
// forces of this one. Then every value not typed becomes the default
// member's, the section properties the table's unless typed, the end nodes
// the element's.
void FollowWoodMember(WoodDesignRec& d, const core::AnalysisModelRec& model, const WoodForceArray& forces, int i)
{
    WoodMemberRec& m = d.Members(i);
    std::int16_t run = 0;
    const WoodMemberRec def = DefaultWoodMember(d, model, forces, i, run);
    if (!m.Typed.Known) {
        design::TypedMarks marks;
        marks.Known = true;
        if (d.Run.Has(i) && (d.Run(i) != 0) != (run != 0)) marks.Set(WoodColRun);
        for (const int c : WoodTypedColumns) {
            if (c == WoodColTension || SameWoodValue(m, def, c)) continue;
            marks.Set(c);
            if (c == WoodColBuckling)
                marks.BasisUnknown = static_cast<std::uint8_t>(marks.BasisUnknown | (1U << design::kBasisLengthX));
        }
        m.Typed = marks;
    }
    // By now the member's marks are known, whether they were stored or just derived, so one test
    // serves both cases. The force tables are not touched; RefreshWoodMemberForces renews those.
    for (const int c : WoodTypedColumns)
        if (!m.Typed.Has(c)) CopyWoodColumn(m, def, c);
    if (!m.Typed.Has(WoodColRun) && d.Run.Has(i)) d.Run(i) = run;
    m.NodeI = def.NodeI;
    m.NodeJ = def.NodeJ;
    if (m.PropsEdited == 0) ApplyTimberSectionProperties(m);
}

int CheckedElementCount(const core::AnalysisModelRec& model)
{
    const int count = model.ElementCount;
    // MemberCount is a 16-bit number: 32767 elements pass, while 32768 would wrap to a negative
    // count in the callers' cast.
    if (count < 0 || count > INT16_MAX) throw KorvelError("部材数が範囲を超えました", 6);
    return count;
}

}  // namespace

void InitWoodMembers(WoodDesignRec& d, const core::AnalysisModelRec& model)
{
    const int count = CheckedElementCount(model);
    WoodForceArray forces(model.LoadCaseCount, count);
    // Read before the design changes, so a missing force file raises its error with the old
    // members still in place.
    ReadWoodMemberForces(forces, model);

    d.Model = core::ModelUnitsOf(model);

    d.MemberCount = static_cast<std::int16_t>(count);
    d.Run = {1, std::vector<std::int16_t>(static_cast<std::size_t>(count), WoodTrue)};
    d.Result = {1, std::vector<std::int16_t>(static_cast<std::size_t>(count), -1)};
    d.Members = {1, std::vector<WoodMemberRec>(static_cast<std::size_t>(count))};
    for (int i = 1; i <= count; ++i) BuildWoodMember(d, model, forces, i);
}

void MatchWoodMembers(WoodDesignRec& d, const core::AnalysisModelRec& model)
{
    const int count = CheckedElementCount(model);
    WoodForceArray forces(model.LoadCaseCount, count);
    ReadWoodMemberForces(forces, model);

    // The kept member of each element number (the first one that has it).
    std::map<std::int32_t, std::int32_t> kept;
    for (std::int32_t j = d.Members.Lower; j <= d.Members.Upper(); ++j)
        if (j >= 1 && j <= d.MemberCount) kept.emplace(d.Members(j).ElemNo, j);

    // Built in a copy: member i may come from any old position j, so writing into d could
    // overwrite records still to be read, and an error halfway leaves d as it was. With elements
    // 10, 11, 12 becoming 10, 12, 13, new member 2 takes old member 3 and new member 3 is a
    // default.
    WoodDesignRec matched = d;
    matched.Model = core::ModelUnitsOf(model);
    matched.MemberCount = static_cast<std::int16_t>(count);
    matched.Run = {1, std::vector<std::int16_t>(static_cast<std::size_t>(count), WoodTrue)};
    matched.Result = {1, std::vector<std::int16_t>(static_cast<std::size_t>(count), -1)};
    matched.Members = {1, std::vector<WoodMemberRec>(static_cast<std::size_t>(count))};
    for (int i = 1; i <= count; ++i) {
        const core::ElementRec& el = model.Elements.at(static_cast<std::size_t>(i));
        const auto found = kept.find(el.Elem);
        if (found == kept.end() || el.Elem == 0) {
            BuildWoodMember(matched, model, forces, i);
            continue;
        }
        const std::int32_t j = found->second;
        matched.Members(i) = d.Members(j);
        matched.Run(i) = d.Run.Has(j) ? d.Run(j) : WoodTrue;
        matched.Result(i) = d.Result.Has(j) ? d.Result(j) : std::int16_t{-1};
        // What the user did not set is the model's as analysed.
        FollowWoodMember(matched, model, forces, i);
    }
    d = std::move(matched);
}

void ForgetWoodResults(WoodDesignRec& d)
{
    for (std::int32_t i = d.Result.Lower; i <= d.Result.Upper(); ++i) d.Result(i) = -1;
}

namespace {

// The timber section the card of element number `elemNo` names, when the
// section table holds it; empty otherwise.
std::string ModelTimberSection(const core::AnalysisModelRec& model, int elemNo)
{
    // Any gap on the way from element to card to table gives an empty text, which the callers read
    // as nothing to compare or take.
    const int e = WoodModelElementIndex(model, elemNo);
    if (e <= 0) return {};
    const int si = core::SectionPositionIn(model, model.Elements.at(static_cast<std::size_t>(e)).Section);
    if (si <= 0) return {};
    std::string section = zentil::TrimBlanks(model.Sections.at(static_cast<std::size_t>(si)).TimberSectionName);
    core::ShapeProps unused;
    if (section.empty() || !core::LookupTimberSection(section, unused)) return {};
    return section;
}

}  // namespace

std::vector<design::OtherSectionMember> MembersWithOtherSections(const WoodDesignRec& d,
                                                                 const core::AnalysisModelRec& model)
{
    std::vector<design::OtherSectionMember> others;
    for (int i = 1; i <= d.MemberCount; ++i) {
        if (!d.Members.Has(i) || !d.Run.Has(i) || d.Run(i) == 0) continue;
        const WoodMemberRec& m = d.Members(i);
        const std::string analysed = ModelTimberSection(model, m.ElemNo);
        // Members whose card names no timber section of the table drop out here; names differing
        // only in blanks count as equal.
        if (analysed.empty() || zentil::NoSpc(analysed) == zentil::NoSpc(m.Section)) continue;
        others.push_back({i, m.ElemNo, zentil::NoSpc(m.Section), zentil::NoSpc(analysed)});
    }
    return others;
}

std::vector<design::OtherMaterialMember> MembersOfOtherMaterial(const WoodDesignRec& d,
                                                                const core::AnalysisModelRec& model)
{
    std::vector<design::OtherMaterialMember> others;
    for (int i = 1; i <= d.MemberCount; ++i) {
        // Lists the members left out of the run; MembersRunOnOtherMaterial uses the opposite test
        // on Run, so a member appears in at most one of the two lists.
        if (!d.Members.Has(i) || !d.Run.Has(i) || d.Run(i) != 0) continue;
        const int e = WoodModelElementIndex(model, d.Members(i).ElemNo);
        if (e <= 0 || !OtherMaterialCardAt(model, e)) continue;
        // The card pointer cannot be null here, since OtherMaterialCardAt is false without a card.
        others.push_back({i, d.Members(i).ElemNo, AnalysedText(*core::SectionCardOfElement(model, e))});
    }
    return others;
}

std::vector<design::OtherSectionMember> MembersRunOnOtherMaterial(const WoodDesignRec& d,
                                                                  const core::AnalysisModelRec& model)
{
    std::vector<design::OtherSectionMember> others;
    for (int i = 1; i <= d.MemberCount; ++i) {
        if (!d.Members.Has(i) || !d.Run.Has(i) || d.Run(i) == 0) continue;
        const WoodMemberRec& m = d.Members(i);
        const int e = WoodModelElementIndex(model, m.ElemNo);
        if (e <= 0 || !OtherMaterialCardAt(model, e)) continue;
        others.push_back({i, m.ElemNo, zentil::NoSpc(m.Grade) + " " + zentil::NoSpc(m.Section),
                          AnalysedText(*core::SectionCardOfElement(model, e))});
    }
    return others;
}

std::vector<std::string> WoodOtherMaterialBlock(const std::vector<design::OtherMaterialMember>& members)
{
    if (members.empty()) return {};
    std::vector<std::string> lines{"■ 算定していない部材", "",
                                   "※ 次の部材は、解析モデルの断面が木材でないため、断面算定をおこないません"};
    for (const design::OtherMaterialMember& m : members)
        lines.push_back("　　部材NO" + numtext::PlainDigits(m.ElemNo) + "　解析モデルの断面 " + m.Analysed);
    lines.emplace_back();
    return lines;
}

void TakeModelSection(WoodDesignRec& d, const core::AnalysisModelRec& model, int i)
{
    if (!d.Members.Has(i)) return;
    WoodMemberRec& m = d.Members(i);
    const std::string analysed = ModelTimberSection(model, m.ElemNo);
    if (analysed.empty()) return;
    m.Section = zentil::NoSpc(analysed);
    // Has to be cleared first: with it set, ApplyTimberSectionProperties returns at once and the
    // old section's properties would stay beside the new name.
    m.PropsEdited = 0;
    ApplyTimberSectionProperties(m);
    // The section is the model's again: it follows the model from now on.
    m.Typed.Clear(WoodColSection);
}

double WoodMemberLength(const core::AnalysisModelRec& model, int elemNo)
{
    const int e = WoodModelElementIndex(model, elemNo);
    return e > 0 ? model.Elements.at(static_cast<std::size_t>(e)).Length : 0.0;
}

void MarkWoodTyped(WoodMemberRec& member, const core::AnalysisModelRec& model, int column)
{
    member.Typed.Known = true;
    // A typed buckling length is stored with the element length it was typed for, so the length of
    // a later analysis can be compared with it; the other columns pass -1 and 0.0, having no such
    // basis.
    member.Typed.SetTyped(column, column == WoodColBuckling ? design::kBasisLengthX : -1,
                          column == WoodColBuckling ? WoodMemberLength(model, member.ElemNo) : 0.0);
}

namespace {

bool BucklingChangedUnder(const WoodMemberRec& m, double length)
{
    return m.Typed.Has(WoodColBuckling) && m.Typed.BasisChanged(design::kBasisLengthX, length);
}

}  // namespace

std::vector<design::OtherSectionMember> MembersWithChangedModel(const WoodDesignRec& d,
                                                                const core::AnalysisModelRec& model)
{
    std::vector<design::OtherSectionMember> changed;
    for (int i = 1; i <= d.MemberCount; ++i) {
        if (!d.Members.Has(i) || !d.Run.Has(i) || d.Run(i) == 0) continue;
        const WoodMemberRec& m = d.Members(i);
        // An element gone from the model would give length 0.0 and could pass for a changed one,
        // so it is left out first.
        if (WoodModelElementIndex(model, m.ElemNo) <= 0) continue;
        design::MemberGeometry g;
        g.Length = WoodMemberLength(model, m.ElemNo);
        if (!BucklingChangedUnder(m, g.Length)) continue;
        changed.push_back({i, m.ElemNo, "入力値 座屈長=" + zentil::TrimBlanks(m.BucklingLength) + "(mm)",
                           design::ModelChangeText(m.Typed, g, {design::kBasisLengthX}), design::kModelChangedReason});
    }
    return changed;
}

void TakeModelValues(WoodDesignRec& d, const core::AnalysisModelRec& model, int i)
{
    if (!d.Members.Has(i)) return;
    WoodMemberRec& m = d.Members(i);
    const double length = WoodMemberLength(model, m.ElemNo);
    // Tested before the mark is cleared, because the test needs the mark. A length that was not
    // typed, or whose element kept its length, stays.
    if (!BucklingChangedUnder(m, length)) return;
    m.Typed.Clear(WoodColBuckling);
    m.BucklingLength = WoodBucklingLengthText(length);
}

void RefreshWoodMemberForces(WoodDesignRec& d, const core::AnalysisModelRec& model)
{
    WoodForceArray forces(model.LoadCaseCount, model.ElementCount);
    ReadWoodMemberForces(forces, model);
    d.Model = core::ModelUnitsOf(model);
    for (int m = 1; m <= d.MemberCount; ++m) {
        if (!d.Members.Has(m)) continue;
        WoodMemberRec& rec = d.Members(m);
        // A member whose element is no longer in the model keeps its forces.
        int e1 = WoodModelElementIndex(model, rec.Case1Elem);
        if (e1 > 0 && e1 <= forces.Elements()) {
            // The two ends can come from different elements, so each is combined on its own.
            // Region 1 fills slots 1..8 from rows 6..13, the others slots 1..5 from rows 1..5.
            Combined x = CombineForces(d, forces, e1);
            for (int k = 1; k <= WoodCombinationCount(d.Region); ++k) {
                int r = WoodCombinationRow(d.Region, k);
                rec.Case1Forces(k, 1) = x[1][r];
                rec.Case1Forces(k, 2) = x[3][r];
                rec.Case3Forces(k, 2) = x[7][r];
            }
        }
        int e2 = WoodModelElementIndex(model, rec.Case2Elem);
        if (e2 > 0 && e2 <= forces.Elements()) {
            Combined x = CombineForces(d, forces, e2);
            for (int k = 1; k <= WoodCombinationCount(d.Region); ++k) {
                int r = WoodCombinationRow(d.Region, k);
                rec.Case2Forces(k, 1) = x[4][r];
                rec.Case2Forces(k, 2) = x[6][r];
                // Overwrites the centre moment set from Case1Elem above, so the second element
                // decides whenever it is found.
                rec.Case3Forces(k, 2) = x[7][r];
            }
        }
        // Needs both ends, so it follows both blocks and also covers a member of which only one
        // end was renewed: a kept -10 and a new 14 give 12.
        for (int k = 1; k <= 8; ++k) rec.Case3Forces(k, 1) = (rec.Case2Forces(k, 1) - rec.Case1Forces(k, 1)) / 2.0;
    }
}

}  // namespace korvel::design::timber
