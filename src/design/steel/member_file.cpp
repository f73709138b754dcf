/*
 * Converts the steel member rows to and from the plain lines of DSN.S3. Reading opens the file as
 * a FieldReader, takes the format and count lines, sizes the per-case arrays of the entries and
 * then fills them block after block; integers pass through the same parser as the real values.
 * Writing builds the whole list of lines in memory, replaces the file in one step and then writes
 * the typed marks. A value is known only by its place in the sequence, so ReadBlock and
 * MemberFileLines must keep the same order.
 */
#include "design/steel/member_file.h"

#include <optional>

#include "core/fileops.h"
#include "core/paths.h"
#include "design/common/listing_file.h"
#include "design/steel/steel_grades.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace korvel::steel {

namespace {

using textfile::FieldReader;

// The file's lines as a field reader; a file that cannot be read raises
// KorvelError 75 (53 when it is not there).
FieldReader OpenLines(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined also ends as 53,
    // like a missing file.
    if (!std::filesystem::is_regular_file(path, ec))
        throw KorvelError("ファイルが見つかりません。: DSN.S3", 53);
    try {
        return FieldReader(textfile::ReadLines(path));
    } catch (const KorvelError& e) {
        // An error that already carries a number passes through unchanged; number 0 becomes the
        // file error number.
        if (e.Number() != 0) throw;
        throw KorvelError(e.what(), design::FileErrorNumber);
    }
}

// One value of a line read as Input # reads it into a number: an empty field
// is 0, a field that is not one complete number raises 13, the end of the
// file 62.
double ReadReal(FieldReader& in) {
    if (in.AtEnd()) throw KorvelError("ファイルの終わりを越えて読み込もうとしました。: DSN.S3", 62);
    const std::string field = in.Text();
    if (field.empty()) return 0.0;
    if (!numtext::IsCompleteNumber(field)) throw KorvelError("型が一致しません。: DSN.S3", 13);
    try {
        return numtext::Val(field);
    } catch (const KorvelError&) {
        throw KorvelError("オーバーフローしました。: DSN.S3", 6);
    }
}

// Integers are parsed as reals and then rounded: a field "2.0" reads as 2, while 70000 lies beyond
// 16 bits and raises 6.
std::int16_t ReadInt16(FieldReader& in) {
    const std::optional<std::int16_t> v = numtext::TryRoundInt16(ReadReal(in));
    if (!v) throw KorvelError("オーバーフローしました。: DSN.S3", 6);
    return *v;
}

std::int32_t ReadInt32(FieldReader& in) {
    const std::optional<std::int32_t> v = numtext::TryRoundInt32(ReadReal(in));
    if (!v) throw KorvelError("オーバーフローしました。: DSN.S3", 6);
    return *v;
}

void ReadBlock(FieldReader& in, SteelMemberRec& r, bool hasChuu, bool hasMoments, int nLoad, std::int16_t outputUnits) {
    r.ElemNo = ReadInt32(in);
    r.ISS = ReadInt16(in);
    r.Skip = ReadInt16(in);
    r.IsMy = ReadInt16(in);
    r.IsN = ReadInt16(in);
    r.XA = ReadReal(in);
    r.XB = ReadReal(in);
    r.KWELD = ReadInt16(in);
    r.NN = ReadInt16(in);
    r.GAS1 = ReadReal(in);
    r.GAS2 = ReadReal(in);
    r.FCH = CorrectedF(ReadReal(in), outputUnits != 0);
    // Format "00002" has no CHUU value; reading one there would shift every later value of the
    // file by one field.
    if (hasChuu) r.CHUU = ReadInt16(in);
    for (int p = 1; p <= 3; ++p) {
        r.NA[p] = ReadReal(in);
        r.NB[p] = ReadReal(in);
        r.XC[p] = ReadReal(in);
        r.XD[p] = ReadReal(in);
        r.RR[p] = ReadReal(in);
    }
    r.SCARAP = ReadReal(in);
    r.XL = ReadReal(in);
    r.YL = ReadReal(in);
    r.KOB = ReadInt16(in);
    r.ISYM = ReadInt16(in);
    for (int i = 1; i <= 6; ++i) r.XLB[i] = ReadReal(in);
    r.CCC = ReadReal(in);
    r.LB = ReadReal(in);
    // The block states its own number of load cases. With 5 in the file and nLoad 3, all fifteen
    // values are still read and dropped, because the next block starts right after them; only an
    // equal count is stored, which also keeps the indexes inside the arrays SizeCasesZero made.
    const int m = ReadInt16(in);
    const bool keep = m == nLoad;
    for (int lc = 1; lc <= m; ++lc) {
        const double axial = ReadReal(in);
        const double my7 = ReadReal(in);
        const double my9 = ReadReal(in);
        if (!keep) continue;
        Item(r.AxialCorr, static_cast<std::size_t>(lc)) = axial;
        r.Forces.At(static_cast<std::size_t>(lc), 7) = my7;
        r.Forces.At(static_cast<std::size_t>(lc), 9) = my9;
    }
    if (hasMoments) {
        r.MomentState = ReadInt16(in);
        r.MomentCurvature = ReadInt16(in);
    }
}

void ReadMemberList(const std::filesystem::path& path, int& count, std::vector<SteelMemberRec>& records, int nLoad,
                    std::int16_t outputUnits, bool v4) {
    FieldReader in = OpenLines(path);
    if (in.NoLinesLeft()) throw KorvelError("ファイルの終わりを越えて読み込もうとしました。: DSN.S3", 62);
    const std::string format = in.Line();
    // A file of the older formats that ends after its format line keeps the caller's count and so
    // gives that many empty entries.
    if (v4 || !in.AtEnd()) count = ReadInt16(in);
    const bool hasChuu = v4 || numtext::Val(format) >= 3;
    std::vector<SteelMemberRec> read(static_cast<std::size_t>(count < 0 ? 0 : count) + 1);
    // Sizing comes before any block is read, so entries beyond the end of the file have usable
    // arrays too.
    for (std::size_t i = 1; i < read.size(); ++i) SizeCasesZero(read[i], nLoad);
    for (std::size_t i = 1; i < read.size(); ++i) {
        // The end of the file is accepted only between blocks; inside one, ReadReal raises 62.
        if (in.AtEnd()) continue;
        ReadBlock(in, read[i], hasChuu, v4, nLoad, outputUnits);
    }
    // The caller's rows are replaced only once every block has been read; count was already set
    // above.
    records = std::move(read);
}

textfile::PlainLine Num(double v) {
    textfile::PlainLine line;
    line.Num(v);
    return line;
}

}  // namespace

void SizeCasesZero(SteelMemberRec& r, int nLoad) {
    const std::size_t rows = static_cast<std::size_t>(nLoad < 0 ? 0 : nLoad) + 1;
    r.AxialCorr.assign(rows, 0.0);
    r.Forces.Resize(rows, 11, 0.0);
}

std::filesystem::path MemberFilePath() {
    return core::FsPath(zentil::TrimBlanks(core::AnalysisWorkFolder + "DSN.S3"));
}

int MemberFileFormat(std::string_view firstLine) {
    if (firstLine == "00002") return 2;
    if (firstLine == "00003") return 3;
    if (firstLine == "00004") return 4;
    try {
        // Only format 2 has this looser match: "2" gives 2, but a bare "3" gives 0. Text that Val
        // refuses also falls through to 0.
        if (numtext::Val(firstLine) == 2.0) return 2;
    } catch (const KorvelError&) {
    }
    return 0;
}

std::string ReadMemberFileFormatLine(const std::filesystem::path& path) {
    FieldReader in = OpenLines(path);
    if (in.NoLinesLeft()) throw KorvelError("ファイルの終わりを越えて読み込もうとしました。: DSN.S3", 62);
    return in.Line();
}

void ReadMemberListV3(const std::filesystem::path& path, int& count, std::vector<SteelMemberRec>& records,
                      int nLoad, const core::ModelUnits& model) {
    ReadMemberList(path, count, records, nLoad, model.OutputUnits, false);
}

void ReadMemberListV4(const std::filesystem::path& path, int& count, std::vector<SteelMemberRec>& records,
                      int nLoad, const core::ModelUnits& model) {
    ReadMemberList(path, count, records, nLoad, model.OutputUnits, true);
}

std::vector<std::string> MemberFileLines(const SteelDesign& steel) {
    std::vector<std::string> lines;
    const auto add = [&lines](double v) { lines.push_back(Num(v).str()); };
    lines.push_back("00004");
    add(steel.Model.ElementCount);
    const int nLoad = steel.SteelCond.NLoad;
    // One block takes 44 lines plus three for each load case, so 53 lines with three cases: 13
    // leading values, 15 section values, 5 more, 6 spacings, CCC, LB, the case count, the cases
    // and the two moment values.
    for (int e = 1; e <= SteelMemberCount(steel.SteelMembers); ++e) {
        const SteelMemberRec& r = steel.SteelMembers[static_cast<std::size_t>(e)];
        for (double v : {double(r.ElemNo), double(r.ISS), double(r.Skip), double(r.IsMy), double(r.IsN), r.XA, r.XB,
                         double(r.KWELD), double(r.NN), r.GAS1, r.GAS2, r.FCH, double(r.CHUU)})
            add(v);
        for (int p = 1; p <= 3; ++p)
            for (double v : {r.NA[p], r.NB[p], r.XC[p], r.XD[p], r.RR[p]}) add(v);
        for (double v : {r.SCARAP, r.XL, r.YL, double(r.KOB), double(r.ISYM)}) add(v);
        for (int i = 1; i <= 6; ++i) add(r.XLB[i]);
        add(r.CCC);
        add(r.LB);
        add(nLoad);
        for (int lc = 1; lc <= nLoad; ++lc) {
            const auto c = static_cast<std::size_t>(lc);
            add(Item(r.AxialCorr, c));
            add(r.Forces.At(c, 7));
            add(r.Forces.At(c, 9));
        }
        add(r.MomentState);
        add(r.MomentCurvature);
    }
    return lines;
}

void WriteMemberList(const SteelDesign& steel) {
    // The lines are built before the file is touched, so a row with too small arrays raises its
    // error while the old file still stands.
    const std::vector<std::string> lines = MemberFileLines(steel);
    try {
        textfile::WriteLinesAtomic(MemberFilePath(), lines);
    } catch (const KorvelError& e) {
        if (e.Number() != 0) throw;
        throw KorvelError(e.what(), design::FileErrorNumber);
    } catch (const std::filesystem::filesystem_error& e) {
        throw KorvelError(std::string(e.what()), design::FileErrorNumber);
    }
    // The marks are written last, after the member file has been replaced.
    design::WriteTypedMarks(MemberFilePath(), TypedMarksOf(steel));
}

std::vector<std::pair<std::int32_t, design::TypedMarks>> TypedMarksOf(const SteelDesign& steel) {
    // A row whose marks are not known is left out: it is read as a row of an
    // older member file.
    std::vector<std::pair<std::int32_t, design::TypedMarks>> rows;
    for (int e = 1; e <= SteelMemberCount(steel.SteelMembers); ++e) {
        const SteelMemberRec& r = steel.SteelMembers[static_cast<std::size_t>(e)];
        // Marks are keyed by element number, not by row index, so leaving out a row does not shift
        // the others.
        if (r.Typed.Known) rows.emplace_back(r.ElemNo, r.Typed);
    }
    return rows;
}

}  // namespace korvel::steel
