// The digits of a double, as the number texts write them: the fast paths
// that make the 15 significant digits as an integer (exactly in 128 bits,
// or in extended precision away from a half), the general "%.<n>G" digits,
// and the value such digits read back as. Shared by the number writers, the
// readers and the masks of numtext, and inline for them: the writers of the
// solver's work files and the listings spend their time here.
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::numtext::detail {

inline constexpr const char* kOverflow = "オーバーフローしました";

// A non-negative finite value as decimal digits: value = d1.d2d3... x 10^exp.
// Zero is digits "0", exp 0.
struct Decimal {
    std::string digits;
    int exp = 0;
    bool IsZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

// Raises KorvelError(kOverflow): kept out of line, so that the writers'
// check of every number stays a compare and a branch.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseOverflow();

inline void RequireFinite(double v)
{
    if (!std::isfinite(v)) [[unlikely]]
        RaiseOverflow();
}

// |v| rounded to `significant` digits (the exact binary value rounded to
// nearest, as printf does).
Decimal SignificantDigits(double v, int significant);
void StripTrailingZeros(std::string& digits);
// Keeps the first `keep` digits, rounding half away from zero on the decimal
// digits that are dropped. keep may be 0 or negative (everything dropped).
Decimal RoundDigits(Decimal d, int keep);
// Plain decimal notation of a Decimal whose digits carry no trailing zeros.
std::string PlainDecimal(const Decimal& d, bool keepLeadingZero);

// 5^k for k = 0 .. 32 (5^32 < 2^75).
inline constexpr auto kPowersOfFive = [] {
    std::array<unsigned __int128, 33> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 5;
    return p;
}();

// The 15 significant digits of |v| (v normal, about 10^-18 ≤ |v| < 10^15) as
// an integer in [10^14, 10^15), rounded to nearest from the exact binary
// value: |v| = f·2^q with a 53-bit f, and |v|·10^k = f·5^k·2^(q + k) is
// worked out exactly in 128 bits (f·5^32 < 2^128). False outside that range
// and on an exact half, which the other ways decide.
[[gnu::always_inline]] inline bool ExactFifteenDigits(double v, std::uint64_t& m, int& exp)
{
    constexpr std::uint64_t kLow = 100000000000000ULL;  // 10^14
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t f = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int q = biased - 1075;
    // |v| in [2^(e2 − 1), 2^e2): floor(log10 |v|) is low or low + 1 (low may
    // itself be one off, and then the range checks below give up), so that
    // |v|·10^(14 − low) has 15 or 16 digits before the point.
    const int e2 = biased - 1022;
    const int low = ((e2 - 1) * 78913) >> 18;
    const int k = 14 - low;
    if (k < 0 || k >= static_cast<int>(kPowersOfFive.size())) return false;
    // 5^k below 2^64 (k ≤ 27, the usual values from 10^-13 on) takes one
    // multiplication of 64 by 64 bits.
    const unsigned __int128 product =
        k <= 27 ? static_cast<unsigned __int128>(f) * static_cast<std::uint64_t>(kPowersOfFive[static_cast<std::size_t>(k)])
                : static_cast<unsigned __int128>(f) * kPowersOfFive[static_cast<std::size_t>(k)];
    const int shift = q + k;
    std::uint64_t whole = 0;
    int rest = -1;          // the part after the point: below (-1), at (0) or above (1) a half
    bool fraction = false;  // and whether there is one
    if (shift < 0 && shift > -64) {
        // The usual number: the integer part is the product's two words
        // moved s places down, the part after the point the low word's last
        // s bits, moved up to its top (a half is then 2^63).
        const int s = -shift;
        const auto top = static_cast<std::uint64_t>(product >> 64);
        const auto bottom = static_cast<std::uint64_t>(product);
        if ((top >> (s - 1)) != 0) return false;  // an integer part of 2^63 or more
        whole = (top << (64 - s)) | (bottom >> s);
        const std::uint64_t part = bottom << (64 - s);
        constexpr std::uint64_t half = std::uint64_t{1} << 63;
        fraction = part != 0;
        rest = part < half ? -1 : (part == half ? 0 : 1);
    } else if (shift >= 0) {
        if (shift > 10 || product >= (static_cast<unsigned __int128>(1) << (63 - shift))) return false;
        whole = static_cast<std::uint64_t>(product << shift);
    } else {
        const int s = -shift;
        if (s >= 120) return false;
        const unsigned __int128 integer = product >> s;
        if (integer >= (static_cast<unsigned __int128>(1) << 63)) return false;
        whole = static_cast<std::uint64_t>(integer);
        const unsigned __int128 part = product - (integer << s);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (s - 1);
        fraction = part != 0;
        rest = part < half ? -1 : (part == half ? 0 : 1);
    }
    if (whole >= 10 * kLow) {
        // Sixteen digits: the last one and the part after the point decide.
        if (whole >= 100 * kLow) return false;
        const int last = static_cast<int>(whole % 10);
        whole /= 10;
        exp = low + 1;
        rest = last < 5 ? -1 : (last > 5 || fraction ? 1 : 0);
    } else {
        if (whole < kLow) return false;
        exp = low;
    }
    if (rest == 0) return false;
    m = whole + (rest > 0 ? 1 : 0);
    if (m == 10 * kLow) {
        m = kLow;
        ++exp;
    }
    return true;
}

// The two digits of every number below 100.
inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The eight digits of n (below 10^8, leading zeros included) as eight
// characters in one word, the first digit in its lowest byte: n is split
// into two halves of four digits in the word's two 32-bit lanes, each of
// them into two pairs in 16-bit lanes, each pair into two digits in bytes,
// by multiplications that never carry from one lane into the next
// (x·10486 >> 20 is x / 100 for x < 10^4, x·103 >> 10 is x / 10 for x < 100).
[[gnu::always_inline]] inline std::uint64_t EightDigits(std::uint32_t n)
{
    const std::uint64_t halves = (n / 10000) | (static_cast<std::uint64_t>(n % 10000) << 32);
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;
    const std::uint64_t pairs = hundreds | ((halves - hundreds * 100) << 16);
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;
    return (tens | ((pairs - tens * 10) << 8)) + 0x3030303030303030ULL;
}

// The 15 digits of m (in [10^14, 10^15)) after a "0", as sixteen characters
// in two words (the first character in the lowest byte of `high`).
struct SixteenDigits {
    std::uint64_t high;
    std::uint64_t low;
};
[[gnu::always_inline]] inline SixteenDigits DigitWordsOf(std::uint64_t m)
{
    return {EightDigits(static_cast<std::uint32_t>(m / 100000000)),
            EightDigits(static_cast<std::uint32_t>(m % 100000000))};
}

// The digits of such words up to the last that is not 0 (the first digit,
// after the "0", is not): 1 .. 15.
[[gnu::always_inline]] inline int SignificantCount(const SixteenDigits& w)
{
    constexpr std::uint64_t zeros = 0x3030303030303030ULL;
    if (const std::uint64_t low = w.low - zeros; low != 0) return 15 - std::countl_zero(low) / 8;
    return 7 - std::countl_zero(w.high - zeros) / 8;
}

// The 15 digits of m (in [10^14, 10^15)) into digits[0..15).
inline void FifteenDigitsOf(std::uint64_t m, char* digits)
{
    if constexpr (std::endian::native == std::endian::little) {
        const SixteenDigits w = DigitWordsOf(m);
        std::memcpy(digits, reinterpret_cast<const char*>(&w.high) + 1, 7);
        std::memcpy(digits + 7, &w.low, 8);
    } else {
        for (int i = 14; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + m % 10);
            m /= 10;
        }
    }
}

// The first `significant` digits of |v| by the exact binary value, as
// std::to_chars rounds them; returns the decimal exponent of the first.
int SignificantDigitsExact(double v, int significant, char* digits);

// |v| · 10^k in extended precision: one rounding for |k| ≤ 27, whose powers
// of ten are exact in a 64-bit significand (5^27 < 2^64), two for k up to 54.
// False for any other k.
inline bool ScaledByPowerOfTen(double v, int k, long double& scaled)
{
    static constexpr long double kPow10[] = {
        1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
        1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
    const long double a = std::fabs(static_cast<long double>(v));
    if (k >= 0 && k <= 27) {
        scaled = a * kPow10[k];
    } else if (k < 0 && k >= -27) {
        scaled = a / kPow10[-k];
    } else if (k > 27 && k <= 54) {
        scaled = a * kPow10[27] * kPow10[k - 27];
    } else {
        return false;
    }
    return true;
}

// The 15 significant digits of |v| (v normal) from |v|·10^(14 − exp) in
// extended precision: with at most two roundings of 2^-64 each, the scaled
// value (below 10^15) is off by less than 2·10^-4, so that its nearest integer
// is that of the exact value unless the fraction lies near a half, where
// this gives up (false) for the exact way.
inline bool FastFifteenDigits(double v, char* digits, int& exp)
{
    // |v| in [2^(e2 − 1), 2^e2), from the exponent bits of a normal number.
    const int e2 = static_cast<int>((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7ff) - 1022;
    // floor(log10 |v|) is this or one more; (e2 − 1)·78913/2^18 may be one off
    // of floor((e2 − 1)·log10 2), and then the checks below give up.
    const int low = ((e2 - 1) * 78913) >> 18;
    long double scaled = 0.0L;
    exp = low + 1;
    if (!ScaledByPowerOfTen(v, 14 - exp, scaled)) return false;
    if (scaled < 1e14L) {
        exp = low;
        if (!ScaledByPowerOfTen(v, 14 - exp, scaled)) return false;
    }
    if (!(scaled >= 9.9e13L && scaled < 1e15L)) return false;
    // The nearest integer (the rounding mode is never changed), and how far
    // the scaled value lies from it.
    const long long nearest = std::llrint(scaled);
    const long double fraction = scaled - static_cast<long double>(nearest);
    if (fraction > 0.499L || fraction < -0.499L) return false;
    std::uint64_t m = static_cast<std::uint64_t>(nearest);
    if (m >= 1000000000000000ULL) {
        m /= 10;
        ++exp;
    }
    if (m < 100000000000000ULL) return false;
    FifteenDigitsOf(m, digits);
    return true;
}

// The first `significant` decimal digits of |v| (v finite, not 0), rounded to
// nearest from the exact binary value as printf does, into digits[0..
// significant); returns the decimal exponent of the first digit. Where the
// 15 digits were made as an integer, that integer goes to `fifteen` (when
// given; else it is left as it is).
inline int SignificantDigitsTo(double v, int significant, char* digits, std::uint64_t* fifteen = nullptr)
{
    if (significant == 15 && std::fabs(v) >= std::numeric_limits<double>::min()) {
        std::uint64_t m = 0;
        if (int exactExp = 0; ExactFifteenDigits(v, m, exactExp)) {
            FifteenDigitsOf(m, digits);
            if (fifteen != nullptr) *fifteen = m;
            return exactExp;
        }
        if (int fastExp = 0; FastFifteenDigits(v, digits, fastExp)) return fastExp;
        // For a normal number, the shortest text that reads back as v lies within half a unit in
        // the last place of v, under 0.12 of a step of the 15th digit: with
        // at most 15 digits it is the rounded text itself, and with 16 or 17
        // digits beyond 15 that are clearly below or above a half it rounds
        // the same way as v. Only the texts close to a half need the exact way.
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
        const char* p = buf;
        char all[20];
        int n = 0;
        for (; p < res.ptr && *p != 'e'; ++p) {
            if (*p != '.') all[n++] = *p;
        }
        ++p;  // 'e'
        const bool negative = *p == '-';
        ++p;
        int exp = 0;
        for (; p < res.ptr; ++p) exp = exp * 10 + (*p - '0');
        if (negative) exp = -exp;
        bool up = false;
        if (n > 15) {
            // v lies within half a unit in its last place of the shortest text:
            // at most 0.5·2^-52·|v|, which is under (d1 + 1)·1.12 hundredths
            // of a step of the 15th digit. Digits 16 and 17 further from a half
            // than that round as v does.
            const int rest = (all[15] - '0') * 10 + (n > 16 ? all[16] - '0' : 0);
            const int distance = rest > 50 ? rest - 50 : 50 - rest;
            if (distance * 100 <= (all[0] - '0' + 1) * 112) return SignificantDigitsExact(v, significant, digits);
            up = rest > 50;
        }
        for (int i = 0; i < 15; ++i) digits[i] = i < n ? all[i] : '0';
        if (up) {
            int i = 14;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = '1';
                ++exp;
            }
        }
        return exp;
    }
    return SignificantDigitsExact(v, significant, digits);
}

// The value that 15 significant digits d1 d2 ... d15 × 10^(exp − 14) read
// back as (std::from_chars, correctly rounded): infinity where Val raises
// overflow, zero where it reads an underflow as zero. The digits make an
// integer below 2^53; where the power of ten is exact as well
// (|exp − 14| ≤ 22), one multiplication or division rounds the exact value
// once, which is the correctly rounded value. Elsewhere the text is read.
// `m` is the digits' integer where it is known already, else 0 (with m
// given and |exp − 14| ≤ 22 the digits are not looked at).
// The powers of ten that a Double holds exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline double FifteenDigitsValue(const char* digits, int exp, bool negative, std::uint64_t m = 0)
{
    const auto& kPow10 = kExactPowersOfTen;
    if (m == 0) {
        for (int i = 0; i < 15; ++i) m = m * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    }
    const int k = exp - 14;
    double r = 0.0;
    if (k >= 0 && k <= 22) {
        r = static_cast<double>(m) * kPow10[k];
    } else if (k < 0 && k >= -22) {
        r = static_cast<double>(m) / kPow10[-k];
    } else {
        char text[40];
        std::memcpy(text, digits, 15);
        text[15] = 'E';
        const char* end = std::to_chars(text + 16, text + sizeof text, k).ptr;
        const auto res = std::from_chars(text, end, r, std::chars_format::general);
        // Out of range: an overflow when the first digit stands before the point
        // (as ParseNumber decides), else an underflow, read as zero.
        if (res.ec == std::errc::result_out_of_range) r = exp > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -r : r;
}

// The text of the first `n` of `digits` (the first not 0; zeros after them,
// as far as the copies of 16 below read) for a number whose first digit has
// the decimal exponent `exp`, in the form of "%.<precision>G", written from
// `out`; returns the end.
[[gnu::always_inline]] inline char* LayDigitsTo(char* out, const char* digits, int n, int exp, int precision,
                                                bool keepLeadingZero)
{
    // Copies of 16 characters, of which those up to the text's end count: out
    // stands at most one character after the start of the caller's
    // kNumberTextCapacity characters, and no copy reaches beyond them (the
    // longest: 1 + 14 digits + "." + 16).
    if (exp < -4 || exp >= precision) {
        *out++ = digits[0];
        if (n > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, 16);
            out += n - 1;
        }
        *out++ = 'E';
        *out++ = exp < 0 ? '-' : '+';
        const int a = exp < 0 ? -exp : exp;  // at most 324
        if (a >= 100) *out++ = static_cast<char>('0' + a / 100);
        *out++ = static_cast<char>('0' + a / 10 % 10);
        *out++ = static_cast<char>('0' + a % 10);
        return out;
    }
    if (exp >= 0) {
        const int intLen = exp + 1;
        std::memcpy(out, digits, 16);
        out += intLen;
        if (n > intLen) {
            *out++ = '.';
            std::memcpy(out, digits + intLen, 16);
            out += n - intLen;
        }
    } else {
        if (keepLeadingZero) *out++ = '0';
        *out++ = '.';
        std::memcpy(out, "000", 3);
        out += -exp - 1;
        std::memcpy(out, digits, 16);
        out += n;
    }
    return out;
}

// The text GeneralDigitsTo writes for 15 significant digits m·10^(exp − 14)
// (m in [10^14, 10^15), exp from −18 to 15, as ExactFifteenDigits gives
// them), the sign included, written from `out`; returns the end.
[[gnu::always_inline]] inline char* FifteenDigitsTextTo(char* out, bool negative, std::uint64_t m, int exp,
                                                        bool keepLeadingZero)
{
    // "0", the 15 digits and 16 zeros: the copies of 16 below take the
    // digits and then zeros.
    char buf[32];
    const SixteenDigits w = DigitWordsOf(m);
    std::memcpy(buf, &w.high, 8);
    std::memcpy(buf + 8, &w.low, 8);
    std::memcpy(buf + 16, "0000000000000000", 16);
    if (negative) *out++ = '-';
    return LayDigitsTo(out, buf + 1, SignificantCount(w), exp, 15, keepLeadingZero);
}

// The digits of "%.<precision>G" (precision at most 17), optionally without
// the "0" before the point, written from `out`; returns the end. At most
// kNumberTextCapacity characters. With `readBack` (precision 15 only) also
// the value the digits read back as.
inline char* GeneralDigitsTo(char* out, double v, int precision, bool keepLeadingZero, double* readBack = nullptr)
{
    RequireFinite(v);
    if (v == 0.0) {
        if (readBack != nullptr) *readBack = 0.0;
        *out++ = '0';
        return out;
    }
    // A whole number of at most 15 digits shows every digit, with neither a
    // point nor an exponent, and reads back as itself.
    if (precision == 15 && std::fabs(v) < 1e15) {
        const double magnitude = std::fabs(v);
        const auto whole = static_cast<std::uint64_t>(magnitude);
        if (static_cast<double>(whole) == magnitude) {
            if (readBack != nullptr) *readBack = v;
            if (v < 0) *out++ = '-';
            return std::to_chars(out, out + 15, whole).ptr;
        }
    }
    // The usual number: its 15 digits made exactly as an integer.
    if (std::endian::native == std::endian::little && precision == 15 &&
        std::fabs(v) >= std::numeric_limits<double>::min()) {
        std::uint64_t m = 0;
        if (int exp = 0; ExactFifteenDigits(v, m, exp)) {
            if (readBack != nullptr) {
                if (exp - 14 >= -22) {
                    *readBack = FifteenDigitsValue(nullptr, exp, v < 0, m);
                } else {
                    char digits[16];
                    FifteenDigitsOf(m, digits);
                    *readBack = FifteenDigitsValue(digits, exp, v < 0, m);
                }
            }
            return FifteenDigitsTextTo(out, v < 0, m, exp, keepLeadingZero);
        }
    }
    // The digits, then zeros: room for the copies of 16 below.
    char digits[32];
    std::memset(digits, '0', sizeof digits);
    std::uint64_t fifteen = 0;
    const int exp = SignificantDigitsTo(v, precision, digits, &fifteen);
    if (readBack != nullptr) *readBack = FifteenDigitsValue(digits, exp, v < 0, fifteen);
    int n = precision;
    while (n > 1 && digits[n - 1] == '0') --n;
    if (v < 0) *out++ = '-';
    return LayDigitsTo(out, digits, n, exp, precision, keepLeadingZero);
}

// GeneralDigitsTo as a string.
std::string GeneralDigits(double v, int precision, bool keepLeadingZero);

inline char* PlainFormAt(char* out, double v, int precision, double* readBack = nullptr)
{
    // A blank before a non-negative number (minus zero is written as zero).
    if (!(v < 0.0)) *out++ = ' ';
    char* end = GeneralDigitsTo(out, v, precision, false, readBack);
    *end++ = ' ';
    return end;
}

}  // namespace korvel::numtext::detail
