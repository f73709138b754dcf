/*
 * Turns numbers, texts and list headers into the byte layout of the design files and back. The
 * writer only appends to its buffer, while the reader moves one position forward through a view of
 * bytes it does not own, so those bytes must outlive it. Nothing in the layout tags a field's type
 * or width, so reads must follow the order and widths of the writes.
 */
#include "design/timber/binary_record.h"

#include <bit>
#include <climits>

#include <cstring>

#include "platform/error.h"
#include "platform/textfile.h"

namespace korvel::design::timber {

namespace {
template <class T>
void PutLittle(std::string& out, T v)
{
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    // The build targets little-endian machines only; the bytes go out as held.
    out.append(reinterpret_cast<const char*>(b), sizeof(T));
}

template <class T>
T GetLittle(std::string_view s)
{
    T v;
    std::memcpy(&v, s.data(), sizeof(T));
    return v;
}

// Turns a failed conversion into DamagedRecord, so a bad text reaches the caller as the same
// exception as a short record.
std::string DecodeText(std::string_view bytes)
{
    try {
        return textfile::Cp932ToUtf8(bytes);
    } catch (const KorvelError&) {
        throw DamagedRecord("text is not CP932");
    }
}
}  // namespace

static_assert(std::endian::native == std::endian::little, "little-endian host expected");

bool IsCp932LeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

void BinaryWriter::I16(std::int16_t v) { PutLittle(m_bytes, v); }
void BinaryWriter::I32(std::int32_t v) { PutLittle(m_bytes, v); }
void BinaryWriter::F64(double v) { PutLittle(m_bytes, v); }

void BinaryWriter::FixedText(const std::string& utf8, int width)
{
    std::string bytes = textfile::Utf8ToCp932(textfile::SjisLeft(utf8, width));
    // The padding below subtracts this size from the width as unsigned numbers; a longer text
    // would wrap around to a huge count.
    if (static_cast<int>(bytes.size()) > width) bytes.resize(static_cast<std::size_t>(width));
    bytes.append(static_cast<std::size_t>(width) - bytes.size(), ' ');
    m_bytes += bytes;
}

void BinaryWriter::CountedText(const std::string& utf8)
{
    std::string bytes = textfile::Utf8ToCp932(utf8);
    // 32767 is the largest count the signed 16-bit prefix holds; a longer text would get a wrong
    // count.
    if (bytes.size() > 32767) throw KorvelError("文字列が長すぎます", 6);
    I16(static_cast<std::int16_t>(bytes.size()));
    m_bytes += bytes;
}

void BinaryWriter::ListHeader(std::int32_t count, std::int32_t lower)
{
    I16(1);
    I32(count);
    I32(lower);
}

std::string_view BinaryReader::Take(std::size_t n)
{
    // Checked before the position moves, so a failed read consumes nothing; a negative width, cast
    // to unsigned, is huge and fails here too.
    if (n > Remaining()) throw DamagedRecord("record ends early");
    std::string_view s = m_bytes.substr(m_pos, n);
    m_pos += n;
    return s;
}

std::int16_t BinaryReader::I16() { return GetLittle<std::int16_t>(Take(2)); }
std::int32_t BinaryReader::I32() { return GetLittle<std::int32_t>(Take(4)); }
double BinaryReader::F64() { return GetLittle<double>(Take(8)); }

std::string BinaryReader::FixedText(int width)
{
    std::string_view raw = Take(static_cast<std::size_t>(width));
    // Find whether the last byte is a lead byte left without its trail byte.
    std::size_t end = raw.size();
    std::size_t i = 0;
    // The walk starts at the front because a trail byte can itself lie in the lead range. With
    // bytes 83 41 83 (hex), the first two form a pair and the last is a lone lead, so end becomes
    // 2.
    while (i < raw.size()) {
        unsigned char b = static_cast<unsigned char>(raw[i]);
        if (IsCp932LeadByte(b)) {
            if (i + 1 >= raw.size()) {
                end = i;
                break;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    std::string_view kept = raw.substr(0, end);
    while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
    return DecodeText(kept);
}

std::string BinaryReader::CountedText()
{
    std::int16_t n = I16();
    if (n < 0) throw DamagedRecord("negative text length");
    return DecodeText(Take(static_cast<std::size_t>(n)));
}

BinaryReader::ListHead BinaryReader::ListHeader(std::size_t minElementBytes)
{
    std::int16_t dims = I16();
    if (dims != 1) throw DamagedRecord("list is not one-dimensional");
    // Braces evaluate left to right, so the count is read before the lower bound, as ListHeader
    // writes them.
    ListHead h{I32(), I32()};
    if (h.Count < 0) throw DamagedRecord("negative list count");
    // Dividing avoids an overflowing product: with 10 bytes left and 4 per element, a count of 2
    // passes and 3 fails.
    if (minElementBytes > 0 && static_cast<std::size_t>(h.Count) > Remaining() / minElementBytes)
        throw DamagedRecord("list longer than the file");
    // Summed in 64 bits, since BoundList::Upper works in 32: lower bound 2147483647 passes with
    // one element and fails with two.
    if (static_cast<long long>(h.Lower) + h.Count - 1 > INT32_MAX) throw DamagedRecord("list bounds overflow");
    return h;
}

}  // namespace korvel::design::timber
