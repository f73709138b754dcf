// Numbers read from texts: the leading-number reader, the plain decimals of
// long texts worked out directly, and integer rounding.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/numtext_digits.h"

namespace korvel::numtext {

using namespace detail;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest leading decimal number of text (no blanks skipped);
// 0 when there is none.
std::size_t NumberLength(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissaDigits = 0;
    while (i < n && IsDigit(text[i])) { ++i; ++mantissaDigits; }
    if (i < n && text[i] == '.') {
        std::size_t j = i + 1;
        std::size_t fraction = 0;
        while (j < n && IsDigit(text[j])) { ++j; ++fraction; }
        if (mantissaDigits + fraction > 0) {
            i = j;
            mantissaDigits += fraction;
        }
    }
    if (mantissaDigits == 0) return 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < n && IsDigit(text[j])) { ++j; ++expDigits; }
        if (expDigits > 0) i = j;
    }
    return i;
}

std::string_view SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    return text.substr(i);
}

// The value of a text that NumberLength accepted whole.
double ParseNumber(std::string_view number)
{
    bool negative = false;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    double v = 0.0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the decimal exponent of the first
        // significant digit.
        std::size_t e = number.find_first_of("Ee");
        std::string_view mantissa = number.substr(0, e);
        long long exp10 = 0;
        if (e != std::string_view::npos) {
            std::string_view expText = number.substr(e + 1);
            bool expNegative = !expText.empty() && expText.front() == '-';
            if (!expText.empty() && (expText.front() == '+' || expText.front() == '-')) expText.remove_prefix(1);
            long long a = 0;
            for (char c : expText) {
                if (a < 100000) a = a * 10 + (c - '0');
            }
            exp10 = expNegative ? -a : a;
        }
        std::size_t point = mantissa.find('.');
        std::size_t intDigits = point == std::string_view::npos ? mantissa.size() : point;
        std::size_t firstSignificant = mantissa.find_first_of("123456789");
        long long position = firstSignificant < intDigits
                                 ? static_cast<long long>(intDigits - firstSignificant) - 1
                                 : -static_cast<long long>(firstSignificant - intDigits);
        if (position + exp10 > 0) throw KorvelError(kOverflow);
        v = 0.0;
    }
    return negative ? -v : v;
}

template <typename Int>
std::optional<Int> TryRoundHalfEven(double v)
{
    if (!std::isfinite(v)) return std::nullopt;
    double lower = std::floor(v);
    double fraction = v - lower;
    double r = lower;
    if (fraction > 0.5) {
        r = lower + 1.0;
    } else if (fraction == 0.5) {
        r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    }
    if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
        r > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}

}  // namespace

double Val(std::string_view text)
{
    text = SkipBlanks(text);
    std::size_t n = NumberLength(text);
    if (n == 0) return 0.0;
    return ParseNumber(text.substr(0, n));
}

bool IsCompleteNumber(std::string_view text)
{
    text = SkipBlanks(text);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return !text.empty() && NumberLength(text) == text.size();
}

namespace {

// Reads the digits from p on into m (modulo 2^64) and returns their end.
// Where eight bytes remain they are taken as one little-endian word (the
// first byte lowest): the digits that begin it are counted by the lowest
// byte outside '0' .. '9', which sets its top bit in one of the two terms
// below and is reached by no carry or borrow from the digits beneath it;
// their values, moved up to the word's top bytes, are joined in integers,
// pairs, then fours, then eight.
[[gnu::always_inline]] inline const char* AccumulateDigits(const char* p, const char* last, std::uint64_t& m)
{
    if constexpr (std::endian::native == std::endian::little) {
        static constexpr std::uint64_t Scale[] = {1,      10,      100,      1000,     10000,
                                                  100000, 1000000, 10000000, 100000000};
        while (last - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t other =
                ((word + 0x4646464646464646ULL) | (word - 0x3030303030303030ULL)) & 0x8080808080808080ULL;
            const int count = other == 0 ? 8 : std::countr_zero(other) / 8;
            if (count == 0) return p;
            if (count == 1) {  // the usual single digit, as a 0 for a value
                m = m * 10 + ((word & 0xFF) - '0');
                return p + 1;
            }
            std::uint64_t values = (word - 0x3030303030303030ULL) << (64 - 8 * count);
            values = values * 10 + (values >> 8);
            constexpr std::uint64_t pairs = 0x000000FF000000FFULL;
            values = ((values & pairs) * (100 + (1000000ULL << 32)) + ((values >> 16) & pairs) * (1 + (10000ULL << 32))) >> 32;
            m = m * Scale[count] + (values & 0xFFFFFFFFULL);
            p += count;
            if (count < 8) return p;
        }
    }
    for (; p < last && static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0' <= 9; ++p) {
        m = m * 10 + static_cast<unsigned>(*p - '0');
    }
    return p;
}

}  // namespace

const char* ReadPlainDecimal(const char* first, const char* last, double& value)
{
    // m / 10^k with m < 10^15 < 2^53 and k <= 22: both exact as Doubles, so
    // the one division rounds the decimal value correctly, as Val does.
    constexpr std::ptrdiff_t MaxSignificant = 15;
    constexpr std::ptrdiff_t MaxFraction = 22;
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (p < last && (*p == '+' || *p == '-')) ++p;
    const char* const digitsStart = p;
    // Zeros before the first other digit add nothing to m, and the digits are
    // summed modulo 2^64: m is exact whenever the significant digits are 15
    // at most, however many zeros come first.
    std::uint64_t m = 0;
    p = AccumulateDigits(p, last, m);
    std::ptrdiff_t digits = p - digitsStart;
    std::ptrdiff_t fraction = 0;
    if (p < last && *p == '.') {
        const char* const fractionStart = ++p;
        p = AccumulateDigits(p, last, m);
        fraction = p - fractionStart;
        digits += fraction;
    }
    if (digits == 0 || fraction > MaxFraction) return nullptr;
    if (digits > MaxSignificant) {
        std::ptrdiff_t zeros = 0;
        for (const char* q = digitsStart; q < p && (*q == '0' || *q == '.'); ++q) zeros += *q == '0' ? 1 : 0;
        if (digits - zeros > MaxSignificant) return nullptr;
    }
    // A whole number is m itself (m / 1 is m), without the division.
    const double whole = static_cast<double>(static_cast<std::int64_t>(m));
    const double v = fraction == 0 ? whole : whole / kExactPowersOfTen[fraction];
    value = negative ? -v : v;
    return p;
}

std::optional<double> PlainDecimalValue(std::string_view text)
{
    // m / 10^k with m < 10^15 < 2^53 and k <= 15: both exact, so the one
    // division rounds the decimal value correctly, as Val does.
    static constexpr double PowerOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr std::size_t MaxDigits = 15;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end && blank(*p)) ++p;
    while (end != p && blank(end[-1])) --end;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // The digits, with at most one point among them, in one pass; m takes
    // every digit (it wraps beyond 19 of them, but a text of more than
    // MaxDigits is refused below whatever m holds).
    const char* const first = p;
    const char* point = nullptr;
    std::uint64_t m = 0;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned{'0'};
        if (digit < 10) {
            m = m * 10 + digit;
        } else if (*p == '.' && point == nullptr) {
            point = p;
        } else {
            return std::nullopt;
        }
    }
    const std::size_t digits = static_cast<std::size_t>(end - first) - (point != nullptr ? 1 : 0);
    if (digits == 0 || digits > MaxDigits) return std::nullopt;
    const std::size_t fraction = point != nullptr ? static_cast<std::size_t>(end - point - 1) : 0;
    const double v = static_cast<double>(m) / PowerOfTen[fraction];
    return negative ? -v : v;
}

std::optional<std::int16_t> TryRoundInt16(double v) { return TryRoundHalfEven<std::int16_t>(v); }

std::optional<std::int32_t> TryRoundInt32(double v) { return TryRoundHalfEven<std::int32_t>(v); }

std::int16_t RoundInt16(double v)
{
    auto r = TryRoundInt16(v);
    if (!r) throw KorvelError(kOverflow);
    return *r;
}

std::int32_t RoundInt32(double v)
{
    auto r = TryRoundInt32(v);
    if (!r) throw KorvelError(kOverflow);
    return *r;
}

}  // namespace korvel::numtext
