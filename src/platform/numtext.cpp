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
    out = FifteenDigitsTextTo(out, false, m, exp, false);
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
