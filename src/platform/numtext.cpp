// Number texts without the C locale: every digit string is made from
// std::to_chars / std::from_chars, so a decimal-comma locale changes nothing.
// Here the writers of the plain, short and normalised forms; the digits
// they write are made in numtext_digits.h, numbers are read in
// numtext_read.cpp and laid out by masks in numtext_mask.cpp.
#include "platform/numtext.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/error.h"
#include "platform/numtext_digits.h"
#include "platform/value_line.h"

namespace korvel::numtext {

using namespace detail;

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

}  // namespace korvel::numtext
