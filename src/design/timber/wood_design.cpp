/*
 * Encodes the timber design record to the bytes of DSN.WD and decodes it again, and finds the
 * newest usable data in the analysis work folder. Loading tries DSN.W1 first, then DSN.WD in its
 * current or older layout, then falls back to defaults; older records pass through the Ver2 form
 * on their way to the current one. Each converted older record is also kept in WoodDesignW1Data or
 * WoodDesignVer2Data. Typed marks are not part of the encoded bytes: saving writes them beside
 * DSN.WD, and loading joins them to the members by element number.
 */
#include "design/timber/wood_design.h"
#include "design/timber/wood_fields.h"
#include "design/timber/wood_older.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/fileops.h"
#include "core/model.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/textfile.h"

namespace korvel::design::timber {

namespace {

// Size of a member record with an empty RestraintText, the one part of variable length. The other
// fields without the forces take 170 bytes, which leaves 386 for the three force sets and the
// text's count. A change to WriteMember's layout has to change this number too.
constexpr std::size_t MemberRecordMinBytes = 556;

void WriteForces(BinaryWriter& w, const WoodForces& f)
{
    for (double v : f.Values) w.F64(v);
}

WoodForces ReadForces(BinaryReader& r)
{
    WoodForces f;
    for (double& v : f.Values) v = r.F64();
    return f;
}

// The order and widths here are the file format, so ReadMember has to take the fields in the same
// sequence. Typed is left out on purpose of the layout; SaveWoodDesign stores it separately.
void WriteMember(BinaryWriter& w, const WoodMemberRec& m)
{
    w.I32(m.ElemNo);
    w.I32(m.NodeI);
    w.I32(m.NodeJ);
    w.I32(m.Case1Elem);
    w.I16(m.Case1End);
    w.I32(m.Case2Elem);
    w.I16(m.Case2End);
    w.FixedText(m.Grade, 30);
    w.FixedText(m.Section, 30);
    w.I16(m.Kind);
    w.I16(m.PropsEdited);
    // Ix and ix, Iy and iy are different fields that differ only in case; swapping them would
    // still read back without an error.
    for (double v : {m.A, m.Ix, m.Iy, m.ix, m.iy, m.Zx, m.Zy}) w.F64(v);
    w.I16(m.Tension);
    w.I16(m.AxisN);
    w.I16(m.AxisM);
    w.I16(m.Restraint);
    w.CountedText(m.RestraintText);
    w.FixedText(m.BucklingLength, 8);
    w.FixedText(m.Fsys, 8);
    WriteForces(w, m.Case1Forces);
    WriteForces(w, m.Case2Forces);
    WriteForces(w, m.Case3Forces);
    w.I16(m.Passed);
}

// Grade and Section are read here between the two shared readers, so ReadHead has to end after
// Case2End and ReadMiddle has to run from Kind to Fsys to match WriteMember.
WoodMemberRec ReadMember(BinaryReader& r)
{
    WoodMemberRec m;
    fields::ReadHead(r, m);
    m.Grade = r.FixedText(30);
    m.Section = r.FixedText(30);
    fields::ReadMiddle(r, m);
    m.Case1Forces = ReadForces(r);
    m.Case2Forces = ReadForces(r);
    m.Case3Forces = ReadForces(r);
    m.Passed = r.I16();
    // A value that is no number cannot come from the program: the file is damaged.
    bool finite = fields::PropsFinite(m);
    for (const WoodForces* f : {&m.Case1Forces, &m.Case2Forces, &m.Case3Forces})
        for (double v : f->Values) finite = finite && std::isfinite(v);
    // Infinities are refused as well as NaN. LoadWoodDesign turns this exception into the Damaged
    // status before its design is assigned.
    if (!finite) throw DamagedRecord("a value that is no number");
    return m;
}

// Binary mode keeps line-end translation from altering the record's bytes. A file that cannot be
// opened or read raises KorvelError, unlike damaged content, which LoadWoodDesign reports as a
// status.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(core::FsPath(path), std::ios::binary);
    if (!in) throw KorvelError("ファイルを開けません: " + path, 53);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw KorvelError("ファイルを読めません: " + path, 57);
    return bytes;
}

std::string AnalysisFile(const char* name)
{
    if (core::AnalysisWorkFolder.empty()) throw std::logic_error("AnalysisWorkFolder is not set");
    return core::WithTrailingSlash(core::AnalysisWorkFolder) + name;
}

}  // namespace

// Each list is preceded by its own item count and lower bound, taken from the list itself;
// MemberCount is written as stored and is not compared with them.
std::string EncodeWoodDesign(const WoodDesignRec& rec)
{
    BinaryWriter w;
    w.FixedText(rec.Version, 8);
    w.I16(rec.Region);
    for (const std::string& t : rec.CoefTexts) w.FixedText(t, 8);
    w.FixedText(rec.StdGrade, 30);
    w.FixedText(rec.StdSection, 30);
    w.I16(rec.WoodMembersPending);
    w.I16(rec.MemberCount);
    w.ListHeader(static_cast<std::int32_t>(rec.Run.Items.size()), rec.Run.Lower);
    for (std::int16_t v : rec.Run.Items) w.I16(v);
    w.ListHeader(static_cast<std::int32_t>(rec.Result.Items.size()), rec.Result.Lower);
    for (std::int16_t v : rec.Result.Items) w.I16(v);
    w.ListHeader(static_cast<std::int32_t>(rec.Members.Items.size()), rec.Members.Lower);
    for (const WoodMemberRec& m : rec.Members.Items) WriteMember(w, m);
    return w.Bytes();
}

WoodDesignRec DecodeWoodDesign(std::string_view bytes)
{
    BinaryReader r(bytes);
    WoodDesignRec rec;
    fields::ReadTop(r, rec);
    fields::ReadCountsAndLists(r, rec, MemberRecordMinBytes, ReadMember);
    return rec;
}

// Accepts the version text in any letter case and with blanks around it, so "Ver3" padded to 8
// bytes matches. For an all-blank text b is the end and e the beginning, and the b < e test keeps
// that reversed range from being made into a string.
bool IsCurrentWoodLayout(std::string_view firstBytes)
{
    std::string v(firstBytes.substr(0, 8));
    for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto notBlank = [](char c) { return c != ' '; };
    auto b = std::find_if(v.begin(), v.end(), notBlank);
    auto e = std::find_if(v.rbegin(), v.rend(), notBlank).base();
    return b < e && std::string(b, e) == "VER3";
}

WoodDesignRec DefaultWoodDesign(int elementCount)
{
    // MemberCount is a 16-bit field, so a larger count would not survive the cast below.
    if (elementCount < 0 || elementCount > INT16_MAX) throw KorvelError("部材数が範囲を超えました", 6);
    WoodDesignRec rec;
    rec.Region = 0;
    rec.MemberCount = static_cast<std::int16_t>(elementCount);
    // Lists start at 1, so item 0 belongs to element 1. With no elements all three lists are
    // empty.
    rec.Run.Lower = rec.Result.Lower = rec.Members.Lower = 1;
    rec.Run.Items.assign(static_cast<std::size_t>(elementCount), WoodTrue);
    rec.Result.Items.assign(static_cast<std::size_t>(elementCount), 0);
    rec.Members.Items.assign(static_cast<std::size_t>(elementCount), WoodMemberRec{});
    rec.WoodMembersPending = WoodTrue;
    return rec;
}

WoodLoadOutcome LoadWoodDesign(WoodDesignRec& design, const core::AnalysisModelRec& model)
{
    const std::string w1 = AnalysisFile(WoodDesignW1FileName);
    const std::string wd = AnalysisFile(WoodDesignFileName);
    bool converted = false;
    // DSN.W1 takes precedence: its conversion is saved over an existing DSN.WD, which is then read
    // back below.
    if (core::FileExists(w1)) {
        WoodDesignW1Rec first;
        try {
            first = DecodeWoodDesignW1(ReadWholeFile(w1));
        } catch (const DamagedRecord&) {
            return {WoodLoadStatus::Damaged, w1};
        }
        WoodDesignVer2Rec second;
        ConvertWoodDesignW1(first, second);
        WoodDesignRec current;
        ConvertWoodDesignVer2(second, current, model);
        SaveWoodDesign(current);
        design = std::move(current);
        WoodDesignW1Data = std::move(first);
        WoodDesignVer2Data = std::move(second);
        // Removed only after the save has succeeded; if SaveWoodDesign throws, DSN.W1 is still
        // there for the next load and design is unchanged.
        core::RemoveFileIfExists(w1);
        converted = true;
    }
    if (core::FileExists(wd)) {
        std::string bytes = ReadWholeFile(wd);
        if (bytes.size() < 8) return {WoodLoadStatus::Damaged, wd};
        if (!IsCurrentWoodLayout(std::string_view(bytes).substr(0, 8))) {
            WoodDesignVer2Rec second;
            try {
                second = DecodeWoodDesignVer2(bytes);
            } catch (const DamagedRecord&) {
                return {WoodLoadStatus::Damaged, wd};
            }
            WoodDesignRec current;
            ConvertWoodDesignVer2(second, current, model);
            // This conversion stays in memory: DSN.WD keeps its older layout until the design is
            // next saved.
            design = std::move(current);
            WoodDesignVer2Data = std::move(second);
            return {WoodLoadStatus::Converted, {}};
        }
        try {
            design = DecodeWoodDesign(bytes);
        } catch (const DamagedRecord&) {
            return {WoodLoadStatus::Damaged, wd};
        }
        if (const auto marks = design::ReadTypedMarks(core::FsPath(wd))) {
            for (WoodMemberRec& m : design.Members.Items) {
                const auto found = marks->find(m.ElemNo);
                // Members without an entry keep the Typed value they were decoded with.
                if (found != marks->end()) m.Typed = found->second;
            }
        }
        return {converted ? WoodLoadStatus::Converted : WoodLoadStatus::Loaded, {}};
    }
    design = DefaultWoodDesign(model.ElementCount);
    return {WoodLoadStatus::Defaults, {}};
}

void SaveWoodDesign(WoodDesignRec& design)
{
    // Stamped before encoding because IsCurrentWoodLayout picks the decoder from this text at the
    // next load; this is why design is not const.
    design.Version = "Ver3";
    std::string bytes = EncodeWoodDesign(design);
    const std::filesystem::path file = core::FsPath(AnalysisFile(WoodDesignFileName));
    textfile::WriteBytesAtomic(file, bytes);
    std::vector<std::pair<std::int32_t, design::TypedMarks>> marks;
    for (const WoodMemberRec& m : design.Members.Items)
        if (m.Typed.Known) marks.emplace_back(m.ElemNo, m.Typed);
    // Written after DSN.WD and from the same path, so LoadWoodDesign finds them; members whose
    // Typed is not Known are left out.
    design::WriteTypedMarks(file, marks);
}

std::string WoodTypedMarksFile()
{
    return design::TypedMarksPath(core::FsPath(AnalysisFile(WoodDesignFileName))).string();
}

}  // namespace korvel::design::timber
