// The digits of a double by the slow ways: through std::to_chars, as a
// string of digits to round and lay out.
#include "platform/numtext_digits.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace korvel::numtext::detail {

// Digits are made and reworked here as text. SignificantDigits has std::to_chars round the exact
// binary value and splits the result into a digit string and an exponent, which RoundDigits can
// shorten in decimal and PlainDecimal lays out without an exponent. SignificantDigitsExact takes
// the same route into a caller's buffer, for values the header's faster ways give up on. The sign
// is dropped throughout, except in GeneralDigits, which wraps the header's writer.
void RaiseOverflow() { throw KorvelError(kOverflow); }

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
    // std::from_chars takes a minus but no plus: "+05" would be refused and leave exp at 0.
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), d.exp);
    return d;
}

void StripTrailingZeros(std::string& digits)
{
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

Decimal RoundDigits(Decimal d, int keep)
{
    if (d.IsZero()) return d;
    const int len = static_cast<int>(d.digits.size());
    if (keep >= len) return d;
    if (keep < 0) return Decimal{"0", 0};
    if (keep == 0) {
        // The result is one unit of the place before the first digit: 7.2 ("72", exp 0) becomes
        // "1" with exp 1, which is 10.
        if (d.digits[0] >= '5') return Decimal{"1", d.exp + 1};
        return Decimal{"0", 0};
    }
    // Read before the resize cuts this digit off; it alone decides, since 5 or more is at least a
    // half whatever follows.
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
            // All kept digits were nines: 9.96 kept to 2 goes "99", "00", "10" with exp 1, still
            // two digits long.
            d.digits.insert(d.digits.begin(), '1');
            d.digits.pop_back();
            ++d.exp;
        }
    }
    return d;
}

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
        // 0.0045 is "45" with exp -3, so two zeros go between the point and the digits.
        s.append(static_cast<std::size_t>(-d.exp - 1), '0');
        s += d.digits;
    }
    return s;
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
    // to_chars always writes the exponent's sign, so exactly one character is skipped before its
    // digits.
    ++p;  // 'e'
    const bool negative = *p == '-';
    ++p;
    int exp = 0;
    for (; p < res.ptr; ++p) exp = exp * 10 + (*p - '0');
    return negative ? -exp : exp;
}

std::string GeneralDigits(double v, int precision, bool keepLeadingZero)
{
    char buf[kNumberTextCapacity];
    return std::string(buf, GeneralDigitsTo(buf, v, precision, keepLeadingZero));
}

}  // namespace korvel::numtext::detail
