// A bounds-checked little-endian reader and writer of the design files'
// primitives: 16/32-bit integers, doubles, fixed-width CP932 texts, counted
// texts and list headers (dimensions, count, lower bound).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::design::timber {

// Raised by BinaryReader when the bytes do not hold what is asked for.
class DamagedRecord : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A list as the design files store it: its own lower bound, indexed from it.
template <class T>
struct BoundList {
    std::int32_t Lower = 1;
    std::vector<T> Items;

    std::int32_t Upper() const { return Lower + static_cast<std::int32_t>(Items.size()) - 1; }
    bool Has(long long i) const { return i >= Lower && i <= Upper(); }
    T& operator()(long long i) { return Items.at(static_cast<std::size_t>(i - Lower)); }
    const T& operator()(long long i) const { return Items.at(static_cast<std::size_t>(i - Lower)); }
    bool operator==(const BoundList&) const = default;
};

class BinaryWriter {
public:
    void I16(std::int16_t v);
    void I32(std::int32_t v);
    void F64(double v);
    // The UTF-8 text in CP932, cut at the last whole character that fits in
    // `width` bytes and padded with blanks.
    void FixedText(const std::string& utf8, int width);
    // A 16-bit byte count followed by the CP932 bytes.
    void CountedText(const std::string& utf8);
    // One dimension, the element count and the lower bound.
    void ListHeader(std::int32_t count, std::int32_t lower);
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : m_bytes(bytes) {}
    std::int16_t I16();
    std::int32_t I32();
    double F64();
    // `width` bytes as UTF-8, trailing blanks removed; a lead byte cut off at
    // the end of the field is dropped.
    std::string FixedText(int width);
    std::string CountedText();
    // Reads a list header; the count must be >= 0 and its elements of at
    // least `minElementBytes` each must fit in what is left.
    struct ListHead {
        std::int32_t Count;
        std::int32_t Lower;
    };
    ListHead ListHeader(std::size_t minElementBytes);
    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }

private:
    std::string_view Take(std::size_t n);
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

// True when b is a CP932 lead byte of a double-byte character.
bool IsCp932LeadByte(unsigned char b);

}  // namespace korvel::design::timber
