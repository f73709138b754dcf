// Which values of a design list's member rows the user typed, kept beside the
// member file: a value the user typed outlives every analysis, a value the
// program filled in follows the model and the tables. The marks of a row go
// by the list column that shows each value (bit c for column c), with the
// model's length and rigid zones as they were when a value that depends on
// them was typed, so that a run can say where the model changed under it.
//
// The member files keep the layouts older versions read; the marks live in a
// file of their own beside each member file ("DSN.S3.TYPED" beside "DSN.S3"),
// stamped with the bytes of the member file they were written with. A member
// file that another program (or a write cut short) left without its marks is
// read as an older one: a value that is not the one the model gives is
// taken as typed.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::design {

// What a typed value depends on in the model: the member's length (for a
// buckling length about either axis) and its rigid zones (for a face length
// at either end).
enum BasisSlot : int { kBasisLengthX = 0, kBasisLengthY = 1, kBasisFaceI = 2, kBasisFaceJ = 3, kBasisSlots = 4 };

// The model's member as the rows see it: its length and the lengths of its
// rigid zones (0 where it has none), in m.
struct MemberGeometry {
    double Length = 0;
    double FaceI = 0;
    double FaceJ = 0;
    double Of(int slot) const { return slot == kBasisFaceI ? FaceI : slot == kBasisFaceJ ? FaceJ : Length; }
};

struct TypedMarks {
    // False for a row the marks file told nothing of (an older member file):
    // its marks are still to be found by comparing it with the model's row.
    bool Known = false;
    // Bit c: the value in list column c was typed.
    std::uint64_t Columns = 0;
    // Per slot, the model's quantity when the value depending on it was
    // typed; bit s of BasisUnknown: not known (an older member file).
    std::array<double, kBasisSlots> Basis{};
    std::uint8_t BasisUnknown = 0;

    bool Has(int column) const { return column >= 0 && column < 64 && ((Columns >> column) & 1U) != 0; }
    void Set(int column)
    {
        if (column >= 0 && column < 64) Columns |= std::uint64_t{1} << column;
    }
    void Clear(int column)
    {
        if (column >= 0 && column < 64) Columns &= ~(std::uint64_t{1} << column);
    }
    // Column c typed now against the model's quantity `now` of its slot
    // (slot < 0: a value that depends on no length).
    void SetTyped(int column, int slot, double now)
    {
        Set(column);
        if (slot < 0 || slot >= kBasisSlots) return;
        Basis[static_cast<std::size_t>(slot)] = now;
        BasisUnknown = static_cast<std::uint8_t>(BasisUnknown & ~(1U << slot));
    }
    // Whether the model's quantity of `slot` is no longer what the value was
    // typed against (an unknown one counts as changed).
    bool BasisChanged(int slot, double now) const;
    bool operator==(const TypedMarks&) const = default;
};

// The marks of every row by element number, and the stamp of the member file
// they were written with.
struct TypedMarksFile {
    std::string Stamp;
    std::map<std::int32_t, TypedMarks> Rows;
};

// The name of the marks file beside a member file ("DSN.S3" → "DSN.S3.TYPED").
std::filesystem::path TypedMarksPath(const std::filesystem::path& memberFile);

// The stamp of a file's bytes (their length and a 64-bit digest); empty when
// the file cannot be read.
std::string FileStamp(const std::filesystem::path& file);

// Writes the marks of `rows` (element number, marks) beside `memberFile`,
// stamped with its bytes as they are now, through a temporary file renamed
// over the old one. A failed write raises KorvelError 75.
void WriteTypedMarks(const std::filesystem::path& memberFile,
                     const std::vector<std::pair<std::int32_t, TypedMarks>>& rows);

// The marks beside `memberFile` when they were written with the member file
// as it is now; none when there are none, they are damaged, or the member
// file changed since. Every row read is Known.
std::optional<std::map<std::int32_t, TypedMarks>> ReadTypedMarks(const std::filesystem::path& memberFile);

// A length in a question or a listing: its short form and "(m)", "なし" for
// none (0).
std::string LengthText(double metres);

// The text naming what changed under a member's typed values: "部材長 3(m) →
// 6(m)", "剛域（左） 0.3(m) → なし" and so on, one per slot in `slots`, joined by "、".
// `geometry` is the model's member now, `marks` holds what the values were
// typed against.
std::string ModelChangeText(const TypedMarks& marks, const MemberGeometry& geometry, const std::vector<int>& slots);

}  // namespace korvel::design
