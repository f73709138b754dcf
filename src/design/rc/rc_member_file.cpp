/*
 * Reads and writes the member rows as a flat list of values, one per line, with no field names, so
 * position alone tells what a value is. ReadRecord and the value list in RcMemberFileLines must
 * therefore keep the same order and number of fields. Reading goes from OpenLines through the
 * version and count to the records, and lower-level errors are turned into numbered ones on the
 * way. Writing builds all lines before it touches the disk, then replaces the file and last writes
 * the typed marks.
 */
#include "design/rc/rc_member_file.h"

#include <optional>
#include <stdexcept>

#include "core/fileops.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace korvel::design::rc {

namespace {

using textfile::FieldReader;

constexpr int kFileError = 75;

FieldReader OpenLines(const std::filesystem::path& path) {
    std::error_code ec;
    // The error code overload keeps a path that cannot be queried from throwing a filesystem
    // error; it counts as missing and raises 53.
    if (!std::filesystem::is_regular_file(path, ec)) throw KorvelError("ファイルが見つかりません。: DSN.RC3", 53);
    try {
        return FieldReader(textfile::ReadLines(path));
    } catch (const KorvelError& e) {
        // Errors that already carry a number pass unchanged; only those with number 0 become 53.
        if (e.Number() != 0) throw;
        throw KorvelError(e.what(), 53);
    }
}

// One value as a number: an empty field is 0, a field that is not one
// complete number raises 13, the end of the file 62.
double ReadReal(FieldReader& in) {
    if (in.AtEnd()) throw KorvelError("ファイルの終わりを越えて読み込もうとしました。: DSN.RC3", 62);
    const std::string field = in.Text();
    if (field.empty()) return 0.0;
    // Tested before Val, which takes just the leading number and would read "12abc" as 12.
    if (!numtext::IsCompleteNumber(field)) throw KorvelError("型が一致しません。: DSN.RC3", 13);
    try {
        return numtext::Val(field);
    } catch (const KorvelError&) {
        throw KorvelError("オーバーフローしました。: DSN.RC3", 6);
    }
}

// The value is read as a double and then rounded, so "40000" is a valid number yet raises 6
// because it does not fit 16 bits.
std::int16_t ReadInt16(FieldReader& in) {
    const std::optional<std::int16_t> v = numtext::TryRoundInt16(ReadReal(in));
    if (!v) throw KorvelError("オーバーフローしました。: DSN.RC3", 6);
    return *v;
}

std::int32_t ReadInt32(FieldReader& in) {
    const std::optional<std::int32_t> v = numtext::TryRoundInt32(ReadReal(in));
    if (!v) throw KorvelError("オーバーフローしました。: DSN.RC3", 6);
    return *v;
}

// The order of these 18 reads is the file format. A field added, dropped or moved here must change
// in RcMemberFileLines too, and files already written would no longer match under the same version
// text.
void ReadRecord(FieldReader& in, RcMemberRec& r) {
    r.ElemNo = ReadInt32(in);
    r.ISS = ReadInt16(in);
    r.Skip = ReadInt16(in);
    r.BB = ReadReal(in);
    r.DD = ReadReal(in);
    r.XA = ReadReal(in);
    r.XB = ReadReal(in);
    r.SlabBars = ReadReal(in);
    r.AxialCorrection = ReadReal(in);
    r.IMECHA[1] = ReadInt16(in);
    r.IMECHA[2] = ReadInt16(in);
    r.LLA = ReadInt16(in);
    r.EAX[1] = ReadReal(in);
    r.EAX[2] = ReadReal(in);
    r.YIELD1[1] = ReadReal(in);
    r.YIELD1[2] = ReadReal(in);
    r.YIELD2[1] = ReadReal(in);
    r.YIELD2[2] = ReadReal(in);
}

// A record the file did not reach: nothing given.
RcMemberRec EmptyRecord() {
    RcMemberRec r;
    r.ElemNo = 0;
    return r;
}

}  // namespace

std::filesystem::path RcMemberFilePath() {
    return core::FsPath(zentil::TrimBlanks(core::AnalysisWorkFolder + "DSN.RC3"));
}

RcMemberFileContents ReadRcMemberFile(const std::filesystem::path& path, int defaultCount) {
    FieldReader in = OpenLines(path);
    RcMemberFileContents out;
    if (in.AtEnd()) return out;  // no version: not a member file
    out.version = in.Text();
    // Another version is no error: the count stays 0 and records has not even entry 0, so the
    // caller must look at version before it indexes records.
    if (out.version != kRcMemberFileVersion) return out;
    out.count = defaultCount;
    if (!in.AtEnd()) out.count = ReadInt32(in);
    // A negative count reads no records, but out.count keeps the number as found.
    const std::size_t n = out.count < 0 ? 0 : static_cast<std::size_t>(out.count);
    out.records.assign(1, EmptyRecord());
    for (std::size_t i = 1; i <= n; ++i) {
        if (in.AtEnd()) {
            // The file ended on a record boundary: the rest stay empty. Their
            // entries are not kept, so a huge count costs nothing.
            break;
        }
        RcMemberRec r = EmptyRecord();
        ReadRecord(in, r);
        out.records.push_back(r);
    }
    // records may be shorter than count + 1: a count of 5 with two records in the file gives 3
    // entries, so its size has to bound any index.
    return out;
}

std::vector<std::string> RcMemberFileLines(const std::vector<RcMemberRec>& members, int elementCount) {
    std::vector<std::string> lines;
    const auto add = [&lines](double v) {
        textfile::PlainLine line;
        line.Num(v);
        lines.push_back(line.str());
    };
    const int n = elementCount < 0 ? 0 : elementCount;
    lines.push_back(kRcMemberFileVersion);
    add(n);
    // The result has 2 + 18n lines, 56 for three elements. at() throws when there are fewer member
    // rows than elements, which WriteRcMemberFile reports as error 9.
    for (int e = 1; e <= n; ++e) {
        const RcMemberRec& r = members.at(static_cast<std::size_t>(e));
        for (double v : {double(r.ElemNo), double(r.ISS), double(r.Skip), r.BB, r.DD, r.XA, r.XB, r.SlabBars,
                         r.AxialCorrection, double(r.IMECHA[1]), double(r.IMECHA[2]), double(r.LLA), r.EAX[1],
                         r.EAX[2], r.YIELD1[1], r.YIELD1[2], r.YIELD2[1], r.YIELD2[2]})
            add(v);
    }
    return lines;
}

void WriteRcMemberFile(const std::vector<RcMemberRec>& members, int elementCount) {
    std::vector<std::string> lines;
    // Done before the file is opened, so missing member rows leave the old file in place.
    try {
        lines = RcMemberFileLines(members, elementCount);
    } catch (const std::out_of_range&) {
        throw KorvelError("インデックスが有効範囲にありません。: DSN.RC3", 9);
    }
    try {
        textfile::WriteLinesAtomic(RcMemberFilePath(), lines);
    } catch (const KorvelError& e) {
        if (e.Number() != 0) throw;
        throw KorvelError(e.what(), kFileError);
    } catch (const std::filesystem::filesystem_error& e) {
        throw KorvelError(std::string(e.what()), kFileError);
    }
    // The marks of the values typed into the rows, beside the file; a row
    // whose marks are not known is left out (it is read as a row of an older
    // member file).
    std::vector<std::pair<std::int32_t, TypedMarks>> marks;
    // Marks are stored under the element number, not the row position. The size test bounds the
    // index here, as this loop does not use at().
    for (int e = 1; e <= elementCount && static_cast<std::size_t>(e) < members.size(); ++e)
        if (members[static_cast<std::size_t>(e)].Typed.Known)
            marks.emplace_back(members[static_cast<std::size_t>(e)].ElemNo, members[static_cast<std::size_t>(e)].Typed);
    // Comes last, so the marks are not replaced when writing the member file has failed.
    WriteTypedMarks(RcMemberFilePath(), marks);
}

}  // namespace korvel::design::rc
