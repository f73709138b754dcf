// Number texts without the C locale: every digit string is made from
// std::to_chars / std::from_chars, so a decimal-comma locale changes nothing.
#include "platform/numtext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/error.h"
#include "platform/value_line.h"

namespace korvel::numtext {

namespace {

const char* const kOverflow = "オーバーフローしました";

// A non-negative finite value as decimal digits: value = d1.d2d3... x 10^exp.
// Zero is digits "0", exp 0.
struct Decimal {
    std::string digits;
    int exp = 0;
    bool IsZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

void RequireFinite(double v)
{
    if (!std::isfinite(v)) throw KorvelError(kOverflow);
}

// |v| rounded to `significant` digits (the exact binary value rounded to
// nearest, as printf does).
Decimal SignificantDigits(double v, int significant)
{
    Decimal d;
    v = std::fabs(v);
    if (v == 0.0) {
        d.digits = "0";
        return d;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits.push_back(text[i]);
    std::string_view expText = text.substr(e + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), d.exp);
    return d;
}

void StripTrailingZeros(std::string& digits)
{
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Keeps the first `keep` digits, rounding half away from zero on the decimal
// digits that are dropped. keep may be 0 or negative (everything dropped).
Decimal RoundDigits(Decimal d, int keep)
{
    if (d.IsZero()) return d;
    const int len = static_cast<int>(d.digits.size());
    if (keep >= len) return d;
    if (keep < 0) return Decimal{"0", 0};
    if (keep == 0) {
        if (d.digits[0] >= '5') return Decimal{"1", d.exp + 1};
        return Decimal{"0", 0};
    }
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            d.digits.pop_back();
            ++d.exp;
        }
    }
    return d;
}

// Plain decimal notation of a Decimal whose digits carry no trailing zeros.
std::string PlainDecimal(const Decimal& d, bool keepLeadingZero)
{
    std::string s;
    if (d.exp >= 0) {
        std::size_t intLen = static_cast<std::size_t>(d.exp) + 1;
        std::string digits = d.digits;
        if (digits.size() < intLen) digits.append(intLen - digits.size(), '0');
        s = digits.substr(0, intLen);
        if (digits.size() > intLen) s += "." + digits.substr(intLen);
    } else {
        s = keepLeadingZero ? "0." : ".";
        s.append(static_cast<std::size_t>(-d.exp - 1), '0');
        s += d.digits;
    }
    return s;
}

// 5^k for k = 0 .. 32 (5^32 < 2^75).
constexpr auto kPowersOfFive = [] {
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
bool ExactFifteenDigits(double v, std::uint64_t& m, int& exp)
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
    const unsigned __int128 product = static_cast<unsigned __int128>(f) * kPowersOfFive[static_cast<std::size_t>(k)];
    const int shift = q + k;
    std::uint64_t whole = 0;
    int rest = -1;          // the part after the point: below (-1), at (0) or above (1) a half
    bool fraction = false;  // and whether there is one
    if (shift >= 0) {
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
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The 15 digits of m (in [10^14, 10^15)) into digits[0..15): four groups of
// four digits (the first of three), each as two pairs.
void FifteenDigitsOf(std::uint64_t m, char* digits)
{
    const auto pair = [&](std::uint32_t twoDigits, int at) { std::memcpy(digits + at, kPairs + 2 * twoDigits, 2); };
    const std::uint32_t high = static_cast<std::uint32_t>(m / 100000000);  // 7 digits
    const std::uint32_t low = static_cast<std::uint32_t>(m % 100000000);   // 8 digits
    const std::uint32_t g1 = high / 10000, g2 = high % 10000, g3 = low / 10000, g4 = low % 10000;
    digits[0] = static_cast<char>('0' + g1 / 100);
    pair(g1 % 100, 1);
    pair(g2 / 100, 3);
    pair(g2 % 100, 5);
    pair(g3 / 100, 7);
    pair(g3 % 100, 9);
    pair(g4 / 100, 11);
    pair(g4 % 100, 13);
}

int SignificantDigitsExact(double v, int significant, char* digits);

// |v| · 10^k in extended precision: one rounding for |k| ≤ 27, whose powers
// of ten are exact in a 64-bit significand (5^27 < 2^64), two for k up to 54.
// False for any other k.
bool ScaledByPowerOfTen(double v, int k, long double& scaled)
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
bool FastFifteenDigits(double v, char* digits, int& exp)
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
int SignificantDigitsTo(double v, int significant, char* digits, std::uint64_t* fifteen = nullptr)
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

int SignificantDigitsExact(double v, int significant, char* digits)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, significant - 1);
    const char* p = buf;
    int n = 0;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p != '.') digits[n++] = *p;
    }
    ++p;  // 'e'
    const bool negative = *p == '-';
    ++p;
    int exp = 0;
    for (; p < res.ptr; ++p) exp = exp * 10 + (*p - '0');
    return negative ? -exp : exp;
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
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double FifteenDigitsValue(const char* digits, int exp, bool negative, std::uint64_t m = 0)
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

// The digits of "%.<precision>G" (precision at most 17), optionally without
// the "0" before the point, written from `out`; returns the end. At most
// kNumberTextCapacity characters. With `readBack` (precision 15 only) also
// the value the digits read back as.
char* GeneralDigitsTo(char* out, double v, int precision, bool keepLeadingZero, double* readBack = nullptr)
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
    // The digits, then zeros: room for the copies of 16 below.
    char digits[32];
    std::memset(digits, '0', sizeof digits);
    std::uint64_t fifteen = 0;
    const int exp = SignificantDigitsTo(v, precision, digits, &fifteen);
    if (readBack != nullptr) *readBack = FifteenDigitsValue(digits, exp, v < 0, fifteen);
    int n = precision;
    while (n > 1 && digits[n - 1] == '0') --n;
    if (v < 0) *out++ = '-';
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

std::string GeneralDigits(double v, int precision, bool keepLeadingZero)
{
    char buf[kNumberTextCapacity];
    return std::string(buf, GeneralDigitsTo(buf, v, precision, keepLeadingZero));
}

char* PlainFormAt(char* out, double v, int precision, double* readBack = nullptr)
{
    // A blank before a non-negative number (minus zero is written as zero).
    if (!(v < 0.0)) *out++ = ' ';
    char* end = GeneralDigitsTo(out, v, precision, false, readBack);
    *end++ = ' ';
    return end;
}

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

// --- Masks ----------------------------------------------------------------

// One character of a mask: a digit place ('0' or '#'), the decimal point,
// a thousands separator, or a literal.
struct MaskItem {
    enum Kind { Zero, Hash, Point, Literal } kind;
    char literal = 0;
};

struct ParsedMask {
    std::vector<MaskItem> integer;   // before the point
    std::vector<MaskItem> fraction;  // after the point (the point itself first when present)
    bool hasPoint = false;
    bool grouping = false;  // a "," between integer digit places
    bool percent = false;
    bool hasExponent = false;
    char expLetter = 'E';
    bool expAlwaysSign = false;
    int expMinDigits = 0;
    std::string expTrailing;  // literals after the exponent digits
};

ParsedMask ParseMask(std::string_view mask)
{
    ParsedMask p;
    std::vector<MaskItem>* part = &p.integer;
    std::vector<std::size_t> commas;  // positions in integer of candidate separators
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (c == '\\' && i + 1 < mask.size()) {
            part->push_back({MaskItem::Literal, mask[++i]});
        } else if (c == '"') {
            std::size_t close = mask.find('"', i + 1);
            if (close == std::string_view::npos) close = mask.size();
            for (std::size_t j = i + 1; j < close; ++j) part->push_back({MaskItem::Literal, mask[j]});
            i = close;
        } else if (c == '0') {
            part->push_back({MaskItem::Zero});
        } else if (c == '#') {
            part->push_back({MaskItem::Hash});
        } else if (c == '.' && !p.hasPoint) {
            p.hasPoint = true;
            part = &p.fraction;
        } else if (c == ',' && !p.hasPoint) {
            commas.push_back(p.integer.size());
            part->push_back({MaskItem::Literal, ','});
        } else if ((c == 'E' || c == 'e') && i + 1 < mask.size() && (mask[i + 1] == '+' || mask[i + 1] == '-')) {
            p.hasExponent = true;
            p.expLetter = c;
            p.expAlwaysSign = mask[i + 1] == '+';
            std::size_t j = i + 2;
            while (j < mask.size() && (mask[j] == '0' || mask[j] == '#')) {
                if (mask[j] == '0') ++p.expMinDigits;
                ++j;
            }
            p.expTrailing = std::string(mask.substr(j));
            break;
        } else {
            if (c == '%') p.percent = true;
            part->push_back({MaskItem::Literal, c});
        }
    }
    // A "," with digit places on both sides groups the integer digits by three.
    for (std::size_t at : commas) {
        bool before = false, after = false;
        for (std::size_t k = 0; k < at; ++k) before |= p.integer[k].kind != MaskItem::Literal;
        for (std::size_t k = at + 1; k < p.integer.size(); ++k) after |= p.integer[k].kind != MaskItem::Literal;
        if (before && after) {
            p.grouping = true;
            p.integer[at].kind = MaskItem::Point;  // marks it for removal below
        }
    }
    std::vector<MaskItem> kept;
    for (const MaskItem& item : p.integer)
        if (item.kind != MaskItem::Point) kept.push_back(item);
    p.integer = std::move(kept);
    return p;
}

int CountPlaces(const std::vector<MaskItem>& items)
{
    int n = 0;
    for (const MaskItem& item : items) n += item.kind == MaskItem::Zero || item.kind == MaskItem::Hash;
    return n;
}

std::string Group(const std::string& digits)
{
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[static_cast<std::size_t>(i)]);
    }
    return out;
}

// Lays integer digits and fraction digits into the mask's places. Returns the
// text and whether any digit place got a digit; the sign goes before the first
// digit (or before the point when no integer digit is shown).
std::string Lay(const ParsedMask& p, std::string intDigits, const std::string& fracDigits, bool negative)
{
    // Integer part: digits fill places from the right; the leftmost place
    // takes the digits that have no place of their own.
    const int places = CountPlaces(p.integer);
    std::vector<std::string> slot(p.integer.size());
    {
        int di = static_cast<int>(intDigits.size()) - 1;
        int leftmost = -1;
        for (int k = static_cast<int>(p.integer.size()) - 1; k >= 0; --k) {
            const MaskItem& item = p.integer[static_cast<std::size_t>(k)];
            if (item.kind == MaskItem::Literal) continue;
            leftmost = k;
            if (di >= 0) {
                slot[static_cast<std::size_t>(k)] = std::string(1, intDigits[static_cast<std::size_t>(di--)]);
            } else if (item.kind == MaskItem::Zero) {
                slot[static_cast<std::size_t>(k)] = "0";
            }
        }
        std::string extra = di >= 0 ? intDigits.substr(0, static_cast<std::size_t>(di) + 1) : "";
        if (leftmost >= 0) slot[static_cast<std::size_t>(leftmost)] = extra + slot[static_cast<std::size_t>(leftmost)];
        else intDigits = extra;  // no integer places: the digits stand before the point
        if (places > 0) intDigits.clear();
    }
    if (p.grouping) {
        std::string all;
        for (std::size_t k = 0; k < p.integer.size(); ++k)
            if (p.integer[k].kind != MaskItem::Literal) all += slot[k];
        std::string grouped = Group(all);
        // Put the grouped digits into the leftmost place, empty the others.
        bool first = true;
        for (std::size_t k = 0; k < p.integer.size(); ++k) {
            if (p.integer[k].kind == MaskItem::Literal) continue;
            slot[k] = first ? grouped : "";
            first = false;
        }
    }

    // Fraction: "#" places keep a digit only up to the last significant one
    // or the last "0" place.
    int shown = 0;
    {
        int k = 0;
        for (const MaskItem& item : p.fraction) {
            if (item.kind == MaskItem::Literal) continue;
            if (item.kind == MaskItem::Zero || fracDigits[static_cast<std::size_t>(k)] != '0') shown = k + 1;
            ++k;
        }
    }

    std::string out;
    bool signPlaced = !negative;
    auto placeSign = [&] {
        if (!signPlaced) {
            out.push_back('-');
            signPlaced = true;
        }
    };
    if (!intDigits.empty()) {
        placeSign();
        out += intDigits;
    }
    for (std::size_t k = 0; k < p.integer.size(); ++k) {
        const MaskItem& item = p.integer[k];
        if (item.kind == MaskItem::Literal) {
            out.push_back(item.literal);
        } else if (!slot[k].empty()) {
            placeSign();
            out += slot[k];
        }
    }
    if (p.hasPoint) {
        placeSign();
        out.push_back('.');
    }
    int k = 0;
    for (const MaskItem& item : p.fraction) {
        if (item.kind == MaskItem::Literal) {
            out.push_back(item.literal);
            continue;
        }
        if (k < shown) {
            placeSign();
            out.push_back(fracDigits[static_cast<std::size_t>(k)]);
        }
        ++k;
    }
    if (!signPlaced) out.insert(out.begin(), '-');
    return out;
}

std::string FormatFixed(double v, const ParsedMask& p)
{
    const int nd = CountPlaces(p.fraction);
    Decimal fifteen = SignificantDigits(v, 15);
    Decimal d = RoundDigits(fifteen, fifteen.exp + 1 + nd);
    std::string intDigits, fracDigits;
    if (!d.IsZero()) {
        if (d.exp >= 0) {
            std::size_t intLen = static_cast<std::size_t>(d.exp) + 1;
            std::string digits = d.digits;
            if (digits.size() < intLen) digits.append(intLen - digits.size(), '0');
            intDigits = digits.substr(0, intLen);
            fracDigits = digits.substr(intLen);
        } else {
            fracDigits = std::string(static_cast<std::size_t>(-d.exp - 1), '0') + d.digits;
        }
    }
    fracDigits.resize(static_cast<std::size_t>(nd), '0');
    bool negative = v < 0 && !d.IsZero();
    return Lay(p, intDigits, fracDigits, negative);
}

std::string FormatExponent(double v, const ParsedMask& p)
{
    const int intPlaces = std::max(1, CountPlaces(p.integer));
    const int nd = CountPlaces(p.fraction);
    Decimal d = RoundDigits(SignificantDigits(v, 15), intPlaces + nd);
    int exponent = 0;
    std::string digits(static_cast<std::size_t>(intPlaces + nd), '0');
    if (!d.IsZero()) {
        exponent = d.exp - (intPlaces - 1);
        for (std::size_t i = 0; i < d.digits.size() && i < digits.size(); ++i) digits[i] = d.digits[i];
    }
    std::string intDigits = digits.substr(0, static_cast<std::size_t>(intPlaces));
    std::size_t firstNonZero = intDigits.find_first_not_of('0');
    intDigits = firstNonZero == std::string::npos ? "" : intDigits.substr(firstNonZero);
    std::string text = Lay(p, intDigits, digits.substr(static_cast<std::size_t>(intPlaces)), v < 0 && !d.IsZero());
    text.push_back(p.expLetter);
    if (exponent < 0) text.push_back('-');
    else if (p.expAlwaysSign) text.push_back('+');
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, std::abs(exponent));
    std::string expDigits(buf, res.ptr);
    if (static_cast<int>(expDigits.size()) < p.expMinDigits)
        expDigits.insert(0, static_cast<std::size_t>(p.expMinDigits) - expDigits.size(), '0');
    return text + expDigits + p.expTrailing;
}

// A mask of digit places and one point only (blanks at either end passed
// over when skipBlanks), read for PlacesMaskTo.
PlacesMask ReadPlaces(std::string_view mask, bool skipBlanks)
{
    PlacesMask m;
    if (skipBlanks) {
        // Blanks at either end only: a blank between digits would split the text.
        while (!mask.empty() && mask.front() == ' ') mask.remove_prefix(1);
        while (!mask.empty() && mask.back() == ' ') mask.remove_suffix(1);
    }
    int zeros = 0;
    for (const char c : mask) {
        if (c == '0' || c == '#') {
            if (m.point) {
                if (m.fracPlaces == PlacesMask::kMostPlaces) return PlacesMask{};
                ++m.fracPlaces;
                if (c == '0') m.fracAlwaysShown = m.fracPlaces;
            } else {
                if (m.intPlaces == PlacesMask::kMostPlaces) return PlacesMask{};
                if (c == '0') ++zeros;
                m.intZerosBefore[static_cast<std::size_t>(++m.intPlaces)] = static_cast<std::uint8_t>(zeros);
            }
        } else if (c == '.' && !m.point) {
            m.point = true;
        } else {
            return PlacesMask{};
        }
    }
    m.valid = true;
    return m;
}

// 10^k for k = 0 .. 15.
constexpr std::uint64_t kPowersOfTen[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000};

// Writes the digits of n before `end`, two at a time; returns their start.
// (A 32-bit n takes the shorter arithmetic.)
template <typename Unsigned>
char* DigitsBefore(char* end, Unsigned n)
{
    while (n >= 100) {
        const Unsigned q = n / 100;
        end -= 2;
        std::memcpy(end, kPairs + 2 * (n - q * 100), 2);
        n = q;
    }
    if (n >= 10) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * n, 2);
    } else {
        *--end = static_cast<char>('0' + n);
    }
    return end;
}

// The places text of a value whose digits are those of the integer `units`
// of its last decimal place (0 for a value that shows as zero), with the sign
// when `negative` and the text shows a digit other than 0, written backwards
// so that it ends just before `end`; returns its start. The mask has at most
// 15 fraction places, and the text takes at most kPlacesTextRoom characters
// (1 + 40 + 20 + 1 + 15). A 32-bit `units` takes the shorter arithmetic.
template <typename Unsigned>
char* PlacesOfUnitsBefore(char* end, Unsigned units, bool negative, const PlacesMask& m)
{
    const int nd = m.fracPlaces;
    char* p = end;
    Unsigned whole = units;
    if (m.fracAlwaysShown == nd) {
        // Every fraction place shown (the usual mask): the last nd digits of
        // the units, two at a time.
        int k = nd;
        for (; k >= 2; k -= 2) {
            const Unsigned q = whole / 100;
            p -= 2;
            std::memcpy(p, kPairs + 2 * (whole - q * 100), 2);
            whole = q;
        }
        if (k == 1) {
            const Unsigned q = whole / 10;
            *--p = static_cast<char>('0' + (whole - q * 10));
            whole = q;
        }
    } else {
        whole = static_cast<Unsigned>(units / kPowersOfTen[nd]);
        std::uint64_t fraction = units % kPowersOfTen[nd];
        // "#" places after the last "0" place keep a digit up to the last one
        // other than 0.
        int shown = m.fracAlwaysShown;
        if (fraction != 0) {
            int trailingZeros = 0;
            for (std::uint64_t f = fraction; f % 10 == 0; f /= 10) ++trailingZeros;
            shown = std::max(shown, nd - trailingZeros);
        }
        if (shown > 0) {
            char* const point = end - shown;
            fraction /= kPowersOfTen[nd - shown];
            p = DigitsBefore(end, fraction);
            while (p > point) *--p = '0';  // the zeros after the point
        }
    }
    if (m.point) *--p = '.';
    const char* const digitsEnd = p;
    if (whole != 0) p = DigitsBefore(p, whole);
    // Integer places without a digit: "0" for a "0" place, nothing for "#".
    if (const auto intLen = static_cast<int>(digitsEnd - p); intLen < m.intPlaces) {
        for (int zeros = m.intZerosBefore[static_cast<std::size_t>(m.intPlaces - intLen)]; zeros > 0; --zeros) *--p = '0';
    }
    if (negative && units != 0) *--p = '-';
    return p;
}

// PlacesOfUnitsBefore for any units.
char* UnitsTextBefore(char* end, std::uint64_t units, bool negative, const PlacesMask& m)
{
    if (units <= std::numeric_limits<std::uint32_t>::max()) {
        return PlacesOfUnitsBefore(end, static_cast<std::uint32_t>(units), negative, m);
    }
    return PlacesOfUnitsBefore(end, units, negative, m);
}

// The same written from `out` on, copied out whole in one copy of
// kPlacesTextRoom characters; returns the end.
char* PlacesOfUnits(char* out, std::uint64_t units, bool negative, const PlacesMask& m)
{
    char text[2 * kPlacesTextRoom];
    char* const end = text + kPlacesTextRoom;
    const char* const p = UnitsTextBefore(end, units, negative, m);
    std::memcpy(out, p, kPlacesTextRoom);
    return out + (end - p);
}

// |v| in units of the last decimal place of a mask of at most 15 of them:
// below 10^12 it lies within 0.0006 of |v|'s 15-digit text in those units
// (half a unit of the 15th digit, at most 0.0005, and one rounding of the
// product, at most 1.2e-4), so that, unless it lies within 0.001 of a half,
// its nearest integer is that text rounded to the mask's decimals. True with
// that integer in `units`; false for any other value (NaN and infinity
// included).
bool UsualUnits(double v, int decimals, std::uint64_t& units)
{
    static constexpr double kScales[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimals > 15) return false;
    const double scaled = std::fabs(v) * kScales[decimals];
    if (!(scaled < 1e12)) return false;
    // The whole units and the part after them, both exact.
    const auto below = static_cast<std::uint64_t>(scaled);
    const double rest = scaled - static_cast<double>(below);
    if (std::fabs(rest - 0.5) <= 0.001) return false;
    units = below + (rest > 0.5 ? 1 : 0);
    return true;
}

// The fixed-point layout of FormatMask for a mask of digit places and one
// point only, written to `out`, which has room for kMaskPlacesCapacity
// characters; returns the end of the text, or nullptr for any other mask and
// for a value of 10^300 or more (left to the general layout). The sign goes
// in front when v is negative and the text shows a digit other than 0: a
// value that shows as zero gets none.
char* PlacesMaskTo(char* out, double v, const PlacesMask& m)
{
    if (!m.valid) return nullptr;
    const int nd = m.fracPlaces;

    // The usual value, worked out in binary; any other from its 15 digits.
    if (std::uint64_t units = 0; UsualUnits(v, nd, units)) return PlacesOfUnits(out, units, v < 0, m);
    const double a = std::fabs(v);

    // 15 significant digits, then rounded half away from zero to nd decimals.
    char digits[16];
    int len = 0;
    int exp = 0;
    if (a == 0.0) {
        // No digits: the value shows as zero.
    } else if (a < 1e15 && a == std::floor(a)) {
        // A whole number below 10^15: its digits are its 15-digit text, and
        // rounding to decimals keeps them.
        len = static_cast<int>(std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(a)).ptr - digits);
        exp = len - 1;
    } else {
        exp = SignificantDigitsTo(v, 15, digits);
        const int keep = exp + 1 + nd;
        if (keep >= 15) {
            len = 15;
        } else if (keep < 0) {
            len = 0;
        } else if (keep == 0) {
            if (digits[0] >= '5') {
                digits[0] = '1';
                len = 1;
                ++exp;
            }
        } else {
            len = keep;
            if (digits[keep] >= '5') {
                int i = keep - 1;
                while (i >= 0 && digits[i] == '9') digits[i--] = '0';
                if (i >= 0) {
                    ++digits[i];
                } else {
                    digits[0] = '1';  // all nines: 1 followed by zeros, one place up
                    ++exp;
                }
            }
        }
    }
    // Without digits the value shows as zero; with them the first is not 0.
    const bool zero = len == 0;
    if (!zero && exp >= 300) return nullptr;  // leave the extremes to the general layout
    char* p = out;
    if (v < 0 && !zero) *p++ = '-';
    int intLen = 0;
    if (!zero && exp >= 0) intLen = exp + 1;
    // Integer places without a digit: "0" for a "0" place, nothing for "#".
    if (intLen < m.intPlaces) {
        const int zeros = m.intZerosBefore[static_cast<std::size_t>(m.intPlaces - intLen)];
        std::memset(p, '0', static_cast<std::size_t>(zeros));
        p += zeros;
    }
    for (int i = 0; i < intLen; ++i) *p++ = i < len ? digits[i] : '0';
    if (m.point) *p++ = '.';
    // Fraction digit k: after the integer digits, or after -exp-1 zeros.
    auto fraction = [&](int k) -> char {
        if (zero) return '0';
        const int at = exp >= 0 ? intLen + k : k - (-exp - 1);
        return at >= 0 && at < len ? digits[at] : '0';
    };
    int shown = m.fracAlwaysShown;
    for (int k = shown; k < nd; ++k) {
        if (fraction(k) != '0') shown = k + 1;
    }
    for (int k = 0; k < shown; ++k) *p++ = fraction(k);
    return p;
}

bool AppendPlainMask(std::string& text, double v, std::string_view mask, bool skipBlanks)
{
    char buf[kMaskPlacesCapacity];
    const char* end = PlacesMaskTo(buf, v, ReadPlaces(mask, skipBlanks));
    if (end == nullptr) return false;
    text.append(buf, static_cast<std::size_t>(end - buf));
    return true;
}

// A mask "0." & zeros & "E+" or "E-" & zeros between blanks.
ExponentMask ReadExponent(std::string_view mask)
{
    std::size_t i = 0;
    while (i < mask.size() && mask[i] == ' ') ++i;
    if (mask.substr(i, 2) != "0.") return {};
    i += 2;
    int nd = 0;
    while (i < mask.size() && mask[i] == '0') {
        ++nd;
        ++i;
    }
    if (nd > 13 || i + 1 >= mask.size() || mask[i] != 'E' || (mask[i + 1] != '+' && mask[i + 1] != '-')) return {};
    const bool alwaysSign = mask[i + 1] == '+';
    i += 2;
    int expDigits = 0;
    while (i < mask.size() && mask[i] == '0') {
        ++expDigits;
        ++i;
    }
    while (i < mask.size() && mask[i] == ' ') ++i;
    if (i != mask.size() || expDigits > 3) return {};
    return ExponentMask{true, nd, alwaysSign, expDigits};
}

// FormatMask for a mask "0." & zeros & "E+" or "E-" & zeros between blanks,
// without the blanks, written to `out`; nullptr for any other mask.
char* ExponentMaskTo(char* out, double v, const ExponentMask& m)
{
    const int nd = m.decimals;
    if (!m.valid || nd < 0 || nd > 13) return nullptr;
    // 1 + nd significant digits, rounded half away from zero on the
    // 15-digit text.
    char digits[16];
    int exp = 0;
    const bool zero = v == 0.0;
    if (!zero) {
        exp = SignificantDigitsTo(v, 15, digits);
        const int keep = 1 + nd;
        if (digits[keep] >= '5') {
            int k = keep - 1;
            while (k >= 0 && digits[k] == '9') digits[k--] = '0';
            if (k >= 0) {
                ++digits[k];
            } else {
                digits[0] = '1';
                ++exp;
            }
        }
    } else {
        for (int k = 0; k <= nd; ++k) digits[k] = '0';
    }
    char* p = out;
    if (v < 0 && !zero) *p++ = '-';
    *p++ = digits[0];
    *p++ = '.';
    std::memcpy(p, digits + 1, static_cast<std::size_t>(nd));
    p += nd;
    *p++ = 'E';
    if (exp < 0) {
        *p++ = '-';
    } else if (m.alwaysSign) {
        *p++ = '+';
    }
    char buf[8];
    const int a = exp < 0 ? -exp : exp;
    char* end = std::to_chars(buf, buf + sizeof buf, a).ptr;
    for (int k = static_cast<int>(end - buf); k < m.exponentDigits; ++k) *p++ = '0';
    std::memcpy(p, buf, static_cast<std::size_t>(end - buf));
    return p + (end - buf);
}

bool AppendExponentMask(std::string& text, double v, std::string_view mask)
{
    char buf[kNumberTextCapacity];
    const char* end = ExponentMaskTo(buf, v, ReadExponent(mask));
    if (end == nullptr) return false;
    text.append(buf, static_cast<std::size_t>(end - buf));
    return true;
}

}  // namespace

PlacesMask ReadPlacesMask(std::string_view mask) { return ReadPlaces(mask, true); }

ExponentMask ReadExponentMask(std::string_view mask) { return ReadExponent(mask); }

char* UsualPlacesTextBefore(char* end, double v, const PlacesMask& mask)
{
    std::uint64_t units = 0;
    if (!mask.valid || !UsualUnits(v, mask.fracPlaces, units)) return nullptr;
    return UnitsTextBefore(end, units, v < 0, mask);
}

char* FormatMaskPlacesTo(char* first, double v, const PlacesMask& mask)
{
    RequireFinite(v);
    return PlacesMaskTo(first, v, mask);
}

char* FormatMaskExponentTo(char* first, double v, const ExponentMask& mask)
{
    RequireFinite(v);
    return ExponentMaskTo(first, v, mask);
}

bool AppendFormatMaskExponent(std::string& text, double v, std::string_view mask)
{
    RequireFinite(v);
    return AppendExponentMask(text, v, mask);
}

bool AppendFormatMaskPlaces(std::string& text, double v, std::string_view mask)
{
    RequireFinite(v);
    return AppendPlainMask(text, v, mask, true);
}

char* FormatMaskPlacesTo(char* first, double v, std::string_view mask)
{
    RequireFinite(v);
    return PlacesMaskTo(first, v, ReadPlaces(mask, true));
}

std::string PlainDigits(double v) { return GeneralDigits(v, 15, false); }

std::string PlainDigitsSingle(float v)
{
    return GeneralDigits(static_cast<double>(v), 7, false);
}

std::string PlainForm(double v)
{
    char buf[kNumberTextCapacity];
    return std::string(buf, PlainFormAt(buf, v, 15));
}

std::string PlainFormSingle(float v)
{
    char buf[kNumberTextCapacity];
    return std::string(buf, PlainFormAt(buf, static_cast<double>(v), 7));
}

char* PlainFormTo(char* first, double v) { return PlainFormAt(first, v, 15); }

char* PlainDigitsTo(char* first, double v) { return GeneralDigitsTo(first, v, 15, false); }

char* ShortFormTo(char* first, double v) { return GeneralDigitsTo(first, v, 15, true); }

void AppendPlainForm(std::string& out, double v)
{
    RequireFinite(v);
    const std::size_t size = out.size();
    out.resize(size + kNumberTextCapacity);
    char* const first = out.data() + size;
    out.resize(size + static_cast<std::size_t>(PlainFormAt(first, v, 15) - first));
}

char* PlainFormTo(char* first, double v, double& readBack) { return PlainFormAt(first, v, 15, &readBack); }

double PlainFormValue(double v)
{
    RequireFinite(v);
    if (v == 0.0) return 0.0;
    // The common case without the text: the 15 digits as an integer and a
    // power of ten that one multiplication or division applies exactly.
    if (std::uint64_t m = 0; std::fabs(v) >= std::numeric_limits<double>::min()) {
        if (int exp = 0; ExactFifteenDigits(v, m, exp) && exp >= 14 - 22) return FifteenDigitsValue(nullptr, exp, v < 0, m);
    }
    char buf[kNumberTextCapacity];
    double value = 0.0;
    GeneralDigitsTo(buf, v, 15, false, &value);
    if (std::isinf(value)) throw KorvelError(kOverflow);
    return value;
}

char* ValueLineTo(char* first, double v, double& readBack)
{
    char* out = first;
    std::uint64_t m = 0;
    int exp = 0;
    if (v == 0.0) {
        std::memcpy(out, " 0 \r\n", 5);
        readBack = 0.0;
        return out + 5;
    }
    // The common case: a normal number whose 15 digits are made exactly as an
    // integer, read back through one multiplication or division by an exact
    // power of ten. Anything else goes the general way.
    if (!(std::fabs(v) >= std::numeric_limits<double>::min() && std::isfinite(v) && ExactFifteenDigits(v, m, exp) &&
          exp >= 14 - 22 && exp <= 14 + 22)) {
        out = PlainFormTo(out, v, readBack);
        *out++ = '\r';
        *out++ = '\n';
        return out;
    }
    const int k = exp - 14;
    const double r = k >= 0 ? static_cast<double>(m) * kExactPowersOfTen[k]
                            : static_cast<double>(m) / kExactPowersOfTen[-k];
    readBack = v < 0 ? -r : r;
    *out++ = v < 0 ? '-' : ' ';
    // The digits go straight to their place; n counts them up to the last
    // that is not 0 (m ≥ 10^14: the first is not).
    const auto significant = [](const char* digits) {
        int n = 15;
        while (digits[n - 1] == '0') --n;
        return n;
    };
    if (exp < -4 || exp >= 15) {
        // d.ddd...E±xx: the first digit is moved before the point.
        FifteenDigitsOf(m, out + 1);
        const int n = significant(out + 1);
        out[0] = out[1];
        out[1] = '.';
        out += n > 1 ? n + 1 : 1;
        *out++ = 'E';
        *out++ = exp < 0 ? '-' : '+';
        const int a = exp < 0 ? -exp : exp;  // under 100 here
        *out++ = static_cast<char>('0' + a / 10);
        *out++ = static_cast<char>('0' + a % 10);
    } else if (exp >= 0) {
        // The digits after the first exp + 1 move one place on for the point
        // (16 characters through a buffer: the line has room for them).
        FifteenDigitsOf(m, out);
        const int n = significant(out);
        const int whole = exp + 1;
        char fraction[16];
        std::memcpy(fraction, out + whole, sizeof fraction);
        out[whole] = '.';
        std::memcpy(out + whole + 1, fraction, sizeof fraction);
        out += n > whole ? n + 1 : whole;
    } else {
        // ".", then -exp - 1 zeros before the digits.
        out[0] = '.';
        std::memcpy(out + 1, "000", 3);
        FifteenDigitsOf(m, out - exp);
        out += -exp + significant(out - exp);
    }
    std::memcpy(out, " \r\n", 3);
    return out + 3;
}

std::string ShortForm(double v) { return GeneralDigits(v, 15, true); }

std::string ShortFormSingle(float v) { return GeneralDigits(static_cast<double>(v), 7, true); }

std::string NormalisedText(double v)
{
    RequireFinite(v);
    if (v == 0.0) return "0";
    Decimal d = SignificantDigits(v, 15);
    StripTrailingZeros(d.digits);
    return (v < 0 ? "-" : "") + PlainDecimal(d, true);
}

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
    const double v = static_cast<double>(static_cast<std::int64_t>(m)) / kExactPowersOfTen[fraction];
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

std::string FormatMask(double v, std::string_view mask)
{
    RequireFinite(v);
    if (std::string text; AppendPlainMask(text, v, mask, false)) return text;
    ParsedMask p = ParseMask(mask);
    if (p.percent) v *= 100.0;
    RequireFinite(v);
    return p.hasExponent ? FormatExponent(v, p) : FormatFixed(v, p);
}

std::string FormatPattern(std::string_view pattern, long long number)
{
    // Pieces: literal text, or one "#" place.
    std::vector<std::string> pieces;
    std::vector<bool> isPlace;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            pieces.emplace_back(1, pattern[++i]);
            isPlace.push_back(false);
        } else if (c == '#') {
            pieces.emplace_back();
            isPlace.push_back(true);
        } else {
            pieces.emplace_back(1, c);
            isPlace.push_back(false);
        }
    }
    unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                              : static_cast<unsigned long long>(number);
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    std::string digits(buf, res.ptr);

    // Digits fill the places from the right; the leftmost place takes the rest.
    int di = static_cast<int>(digits.size()) - 1;
    int leftmost = -1;
    for (int k = static_cast<int>(pieces.size()) - 1; k >= 0; --k) {
        if (!isPlace[static_cast<std::size_t>(k)]) continue;
        leftmost = k;
        if (di >= 0) pieces[static_cast<std::size_t>(k)] = std::string(1, digits[static_cast<std::size_t>(di--)]);
    }
    if (leftmost < 0) {
        std::string out;
        for (const std::string& piece : pieces) out += piece;
        return out;
    }
    if (di >= 0) pieces[static_cast<std::size_t>(leftmost)].insert(0, digits.substr(0, static_cast<std::size_t>(di) + 1));
    if (number < 0) pieces[static_cast<std::size_t>(leftmost)].insert(0, "-");
    std::string out;
    for (const std::string& piece : pieces) out += piece;
    return out;
}

}  // namespace korvel::numtext
