/*
 * Keeps the marks of typed values in a file beside the member file and ties the two together by a
 * stamp of the member file's bytes. WriteTypedMarks computes the stamp from the file on disk, and
 * ReadTypedMarks computes it again and gives nothing when it differs. BasisChanged and
 * ModelChangeText then compare the stored model quantities with the present ones and put the
 * difference into words.
 */
#include "design/common/typed_values.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "design/common/listing_file.h"
#include "platform/error.h"
#include "platform/field_reader.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace korvel::design {

namespace {

namespace fs = std::filesystem;

constexpr const char* kMarksFormat = "00001";
constexpr const char* kMarksSuffix = ".TYPED";

// FNV-1a over the bytes: the stamp need only tell one member file from
// another, not stand against a forger.
std::uint64_t MarksDigest(std::string_view bytes)
{
    // The 64-bit FNV offset basis; the products below wrap modulo 2^64, which unsigned arithmetic
    // defines.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        // Without the cast a byte from 0x80 up could be sign-extended and flip the upper bits of
        // the digest as well.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

// An unreadable file gives nullopt, an empty one an empty string, so FileStamp can still stamp a
// file of length 0.
std::optional<std::string> MarksFileBytes(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The tolerance is 1e-9 up to a size of 1 and grows with `b` above it: against 6 a difference of
// 6e-9 still counts as the same.
bool SameBasis(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

// Both buckling slots depend on the one member length, so they share the default name.
const char* BasisSlotName(int slot)
{
    switch (slot) {
    case kBasisFaceI: return "剛域（左）";
    case kBasisFaceJ: return "剛域（右）";
    default: return "部材長";
    }
}

}  // namespace

bool TypedMarks::BasisChanged(int slot, double now) const
{
    if (slot < 0 || slot >= kBasisSlots) return false;
    // Tested before the comparison because an unknown slot's Basis need not hold a real quantity.
    if ((BasisUnknown >> slot) & 1U) return true;
    return !SameBasis(Basis[static_cast<std::size_t>(slot)], now);
}

fs::path TypedMarksPath(const fs::path& memberFile)
{
    fs::path path = memberFile;
    // Appends to the whole name; replacing the extension would turn "DSN.S3" into "DSN.TYPED" and
    // lose the part that tells member files apart.
    path += kMarksSuffix;
    return path;
}

std::string FileStamp(const fs::path& file)
{
    const std::optional<std::string> bytes = MarksFileBytes(file);
    if (!bytes) return {};
    const std::uint64_t digest = MarksDigest(*bytes);
    // The digest is split into 32-bit halves because a double holds whole numbers exactly only up
    // to 2^53.
    return numtext::PlainDigits(static_cast<double>(bytes->size())) + "-" +
           numtext::PlainDigits(static_cast<double>(digest >> 32)) + "-" +
           numtext::PlainDigits(static_cast<double>(digest & 0xffffffffULL));
}

void WriteTypedMarks(const fs::path& memberFile, const std::vector<std::pair<std::int32_t, TypedMarks>>& rows)
{
    // The member file must already be in its final state here: a later change to its bytes makes
    // ReadTypedMarks discard these marks. Three heading lines are followed by seven per row, so
    // two rows give 17 lines.
    std::vector<std::string> lines{kMarksFormat, FileStamp(memberFile), numtext::PlainDigits(static_cast<double>(rows.size()))};
    for (const auto& [element, marks] : rows) {
        lines.push_back(numtext::PlainDigits(element));
        // Every column bit lies below 2^53: the number is exact.
        lines.push_back(numtext::PlainDigits(static_cast<double>(marks.Columns)));
        lines.push_back(numtext::PlainDigits(marks.BasisUnknown));
        for (const double b : marks.Basis) lines.push_back(numtext::ShortForm(b));
    }
    try {
        textfile::WriteLinesAtomic(TypedMarksPath(memberFile), lines);
    } catch (const KorvelError& e) {
        if (e.Number() != 0) throw;
        throw KorvelError(e.what(), FileErrorNumber);
    } catch (const fs::filesystem_error& e) {
        throw KorvelError(std::string(e.what()), FileErrorNumber);
    }
}

std::optional<std::map<std::int32_t, TypedMarks>> ReadTypedMarks(const fs::path& memberFile)
{
    const fs::path path = TypedMarksPath(memberFile);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    try {
        textfile::FieldReader in(textfile::ReadLines(path));
        if (in.NoLinesLeft() || in.Line() != kMarksFormat) return std::nullopt;
        if (in.NoLinesLeft()) return std::nullopt;
        const std::string stamp = in.Line();
        // An unreadable member file has an empty stamp too, so two empty stamps must not count as
        // a match.
        if (stamp.empty() || stamp != FileStamp(memberFile)) return std::nullopt;
        const double count = in.Number();
        // The negated comparison also refuses NaN, and the upper limit keeps the cast to int in
        // range.
        if (!(count >= 0) || count > 1e6) return std::nullopt;
        std::map<std::int32_t, TypedMarks> rows;
        for (int i = 0; i < static_cast<int>(count); ++i) {
            const double element = in.Number();
            if (!(element >= 1 && element <= 2147483647.0) || element != std::floor(element)) return std::nullopt;
            TypedMarks marks;
            marks.Known = true;
            const double columns = in.Number();
            // The limit is 2^53; from there on a double can no longer tell neighbouring whole
            // numbers apart, and column bits could be lost.
            if (!(columns >= 0 && columns < 9007199254740992.0) || columns != std::floor(columns)) return std::nullopt;
            marks.Columns = static_cast<std::uint64_t>(columns);
            const double unknown = in.Number();
            // Four slots give the values 0 to 15; 5, for example, marks slots 0 and 2 as unknown.
            if (!(unknown >= 0 && unknown < 16)) return std::nullopt;
            marks.BasisUnknown = static_cast<std::uint8_t>(unknown);
            for (double& b : marks.Basis) b = in.Number();
            // If an element number occurs twice, the later row wins.
            rows[static_cast<std::int32_t>(element)] = marks;
        }
        return rows;
    } catch (const std::exception&) {
        // A damaged marks file tells nothing: the rows are read as those of
        // an older member file.
        return std::nullopt;
    }
}

std::string LengthText(double metres)
{
    return metres == 0 ? std::string("なし") : numtext::ShortForm(metres) + "(m)";
}

std::string ModelChangeText(const TypedMarks& marks, const MemberGeometry& geometry, const std::vector<int>& slots)
{
    std::string text;
    for (const int slot : slots) {
        text += text.empty() ? "" : "、";
        text += BasisSlotName(slot);
        text += " ";
        // With an unknown basis there is no old value to show, so the text gives just the present
        // one: "部材長 6(m)" instead of "部材長 3(m) → 6(m)".
        if (((marks.BasisUnknown >> slot) & 1U) == 0)
            text += LengthText(marks.Basis[static_cast<std::size_t>(slot)]) + " → ";
        text += LengthText(geometry.Of(slot));
    }
    return text;
}

}  // namespace korvel::design
