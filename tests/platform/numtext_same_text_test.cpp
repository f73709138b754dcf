// The number texts written into caller buffers are byte for byte the texts
// the program wrote before (numtext_reference.h keeps that code): the plain,
// short and single-precision forms, FormatMask and FormatNumberText for every
// mask the program uses, over half a million random values and the edge values
// where a text changes (zeros, subnormals, 1e15 ± 1, the neighbours of every
// rounding boundary of every mask); and the values the plain forms read back
// as, taken without the text, bit for bit those of the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "numtext_reference.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/numtext_digits.h"
#include "platform/utility.h"
#include "platform/value_line.h"

namespace {

using namespace korvel;

// Each sweep takes every special value, mask, count of decimals, length of
// number and offset from a half; its random draws are a sample. The plain
// build takes a third of the draws of each case (at least one) and half a
// million random values; the sanitizer builds a tenth of the draws and every
// seventh power of ten. Either reaches every line and branch of the number
// texts that the sweep with every draw reaches.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr int kRandomShare = kSanitized ? 10 : 4;
constexpr int kPowerStep = kSanitized ? 7 : 1;

// The random draws of a sweep's case: a share of them, at least one.
constexpr int Draws(int all) { return std::max(1, kSanitized ? all / 10 : all / 3); }
namespace ref = korvel::numtext_reference;

// Every mask the program formats numbers with, the shortened masks of
// FormatFixedOrExp, and masks ending in their point or with a "0" decimal
// place after a "#" one.
std::vector<std::string> MasksInUse()
{
    std::vector<std::string> masks{
        "           0", "     0",       "    ###0.00",   "    0.00000E+00", "   ###0",     "   #0",
        "   0",         "  ####0",      "  ###0",        "  ##0.000",       "  #0",        "  0.00",
        " ######0",     " ######0.0",   " ######0.000",  " #####0.000",     " ####0.0",    " ####0.00",
        " ###0",        " ###0.0",      " ###0.00",      " ###0.000",       " ##0.000",    "##",
        " ########0.000",
        "####",         "######.######", "######0",      "######0.0#####",  "######0.000", "#####0",
        "#####0.0",     "#####0.00",    "#####0.000",    "####0 ",          "####0.0",     "###0",
        "##0",          "##0.0",        "##0.00",        "##0.000",         "##0.0000000", "#0.0",
        "#0.00",        "0.0",          "0.00",          "0.000",           "0.00E+00",    "00",
        "000",          "0.000E+00",    "0.00e+00",      "#,##0.00",        "0%",          "\\(0.0\\)",
        ".000",         "#.##",         "",              "# #0.0 0#",       "###.",        " #0.#0",
    };
    std::string fixed = "#########0.000000000000";
    while (fixed.size() > 1) {
        masks.push_back(fixed);
        fixed.pop_back();
    }
    return masks;
}

// The outcome of a text routine: the text, or the error it raised.
template <typename F>
std::string Outcome(F f)
{
    try {
        return f();
    } catch (const KorvelError& e) {
        return std::string("error: ") + e.what();
    }
}

// The masks with the names their failures are reported under, made once.
struct MaskInUse {
    std::string mask;
    std::string formatMask;
    std::string formatNumberText;
    std::string appendNumberText;
    std::string formatMaskPlacesTo;
    std::string appendWithNumberMask;
    std::string appendSeparated;
    NumberMask numberMask{mask};
};

std::vector<MaskInUse> NamedMasks()
{
    std::vector<MaskInUse> named;
    for (const std::string& mask : MasksInUse())
        named.push_back({mask, "FormatMask \"" + mask + "\"", "FormatNumberText \"" + mask + "\"",
                         "AppendNumberText \"" + mask + "\"", "FormatMaskPlacesTo \"" + mask + "\"",
                         "AppendNumberText with NumberMask \"" + mask + "\"",
                         "AppendSeparatedNumberText \"" + mask + "\""});
    return named;
}

// A mask of digit places and at most one point between blanks.
bool IsPlacesMask(std::string_view mask)
{
    const auto first = mask.find_first_not_of(' ');
    if (first == std::string_view::npos) return true;
    const std::string_view inner = mask.substr(first, mask.find_last_not_of(' ') - first + 1);
    return inner.find_first_not_of("#0.") == std::string_view::npos && std::count(inner.begin(), inner.end(), '.') <= 1;
}

// What FormatMaskPlacesTo gives for a mask: the text of FormatMask without
// the blanks at its ends for a places mask and a text below 10^300 (at most
// 300 digits before the point), nothing ("none") for a finite value
// otherwise.
std::string PlacesOf(std::string_view mask, double v)
{
    if (std::isfinite(v) && !IsPlacesMask(mask)) return "none";
    const std::string formatted = ref::FormatMask(v, mask);
    const std::size_t digits = std::count_if(formatted.begin(), formatted.begin() + std::min(formatted.find('.'), formatted.size()),
                                             [](char c) { return c >= '0' && c <= '9'; });
    if (digits > 300) return "none";
    const auto first = formatted.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return formatted.substr(first, formatted.find_last_not_of(' ') - first + 1);
}

struct Checker {
    std::vector<MaskInUse> masks = NamedMasks();
    int failures = 0;

    void Expect(std::string_view what, double v, const std::string& want, const std::string& got)
    {
        if (want == got) return;
        if (++failures <= 20) {
            char bits[40];
            std::snprintf(bits, sizeof bits, "%.17g", v);
            ADD_FAILURE() << what << " of " << bits << ": expected \"" << want << "\", got \"" << got << "\"";
        }
    }

    void Forms(double v)
    {
        Expect("PlainForm", v, Outcome([&] { return ref::PlainForm(v); }), Outcome([&] { return numtext::PlainForm(v); }));
        Expect("PlainDigits", v, Outcome([&] { return ref::PlainDigits(v); }),
               Outcome([&] { return numtext::PlainDigits(v); }));
        Expect("ShortForm", v, Outcome([&] { return ref::ShortForm(v); }), Outcome([&] { return numtext::ShortForm(v); }));
        Expect("AppendPlainForm", v, Outcome([&] { return ref::PlainForm(v); }), Outcome([&] {
                   std::string s = "x";
                   numtext::AppendPlainForm(s, v);
                   return s.substr(1);
               }));
        Expect("PlainFormTo", v, Outcome([&] { return ref::PlainDigits(v) + "|" + ref::ShortForm(v); }), Outcome([&] {
                   char a[numtext::kNumberTextCapacity];
                   char b[numtext::kNumberTextCapacity];
                   return std::string(a, numtext::PlainDigitsTo(a, v)) + "|" + std::string(b, numtext::ShortFormTo(b, v));
               }));
        // The value a plain form reads back as, bit for bit, without reading the text.
        const auto bits = [](double x) {
            char b[24];
            std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
            return std::string(b);
        };
        const std::string readBack = Outcome([&] { return bits(numtext::Val(ref::PlainForm(v))); });
        Expect("PlainFormValue", v, readBack, Outcome([&] { return bits(numtext::PlainFormValue(v)); }));
        // Where Val raises, PlainFormTo gives the text and an infinite value.
        const std::string textBack = Outcome([&] {
            const std::string text = ref::PlainForm(v);
            return text + "|" + Outcome([&] { return bits(numtext::Val(text)); });
        });
        Expect("PlainFormTo with its value", v, textBack, Outcome([&] {
                   char a[numtext::kNumberTextCapacity];
                   double back = 1.0;
                   const char* end = numtext::PlainFormTo(a, v, back);
                   return std::string(a, static_cast<std::size_t>(end - a)) + "|" + (std::isinf(back) ? "error: オーバーフローしました" : bits(back));
               }));
        // The line of a file of plain numbers: the same text and value, then CR LF.
        Expect("ValueLineTo", v, textBack.starts_with("error: ") ? textBack : textBack + "\r\n", Outcome([&] {
                   char a[numtext::kValueLineCapacity];
                   double back = 1.0;
                   const char* end = numtext::ValueLineTo(a, v, back);
                   const std::string line(a, static_cast<std::size_t>(end - a));
                   if (!line.ends_with("\r\n")) return line;
                   return line.substr(0, line.size() - 2) + "|" +
                          (std::isinf(back) ? "error: オーバーフローしました" : bits(back)) + "\r\n";
               }));
        const float f = static_cast<float>(v);
        if (std::isfinite(f)) {
            Expect("PlainFormSingle", v, Outcome([&] { return ref::PlainFormSingle(f); }),
                   Outcome([&] { return numtext::PlainFormSingle(f); }));
            Expect("ShortFormSingle", v, Outcome([&] { return ref::ShortFormSingle(f); }),
                   Outcome([&] { return numtext::ShortFormSingle(f); }));
        }
    }

    void Masks(double v)
    {
        for (const MaskInUse& m : masks) {
            const std::string& mask = m.mask;
            Expect(m.formatMask, v, Outcome([&] { return ref::FormatMask(v, mask); }),
                   Outcome([&] { return numtext::FormatMask(v, mask); }));
            const std::string numberText = Outcome([&] { return ref::FormatNumberText(v, mask); });
            Expect(m.formatNumberText, v, numberText, Outcome([&] { return FormatNumberText(v, mask); }));
            const bool raises = numberText.starts_with("error: ");
            Expect(m.appendNumberText, v, raises ? numberText : "row" + numberText, Outcome([&] {
                       std::string row = "row";
                       AppendNumberText(row, v, mask);
                       return row;
                   }));
            Expect(m.appendWithNumberMask, v, raises ? numberText : "row" + numberText, Outcome([&] {
                       std::string row = "row";
                       AppendNumberText(row, v, m.numberMask);
                       return row;
                   }));
            // The separated form: a blank before a text that does not start with one.
            const std::string separated =
                raises || numberText.empty() || numberText.front() == ' ' ? numberText : " " + numberText;
            Expect(m.appendSeparated, v, raises ? separated : "row" + separated, Outcome([&] {
                       std::string row = "row";
                       AppendSeparatedNumberText(row, v, m.numberMask);
                       return row;
                   }));
            // The places text in a buffer: the mask's text without the blanks
            // at its ends, for every mask of digit places and one point.
            Expect(m.formatMaskPlacesTo, v, Outcome([&] { return PlacesOf(mask, v); }),
                   Outcome([&] {
                       char buf[numtext::kMaskPlacesCapacity];
                       const char* end = numtext::FormatMaskPlacesTo(buf, v, mask);
                       return end == nullptr ? std::string("none") : std::string(buf, static_cast<std::size_t>(end - buf));
                   }));
        }
    }

    void Both(double v)
    {
        Forms(v);
        Masks(v);
    }
};

// A value and its neighbours one and two steps away on either side.
std::vector<double> Around(double v)
{
    std::vector<double> out{v};
    double up = v, down = v;
    for (int i = 0; i < 2; ++i) {
        up = std::nextafter(up, std::numeric_limits<double>::infinity());
        down = std::nextafter(down, -std::numeric_limits<double>::infinity());
        out.push_back(up);
        out.push_back(down);
    }
    return out;
}

TEST(NumberTextsSameAsBefore, EdgeValues)
{
    Checker c;
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values{0.0,
                               -0.0,
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::min() / 3,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::lowest(),
                               1e15 - 1,
                               1e15,
                               1e15 + 1,
                               1e16,
                               999999999999999.5,
                               99999999999999.95,
                               0.5,
                               0.05,
                               2.675,
                               1.005,
                               0.0001,
                               0.00001,
                               123456.7891,
                               9.9999999999999995,
                               0.4995,    // the empty mask writes nothing
                               1.67e308,  // its negative, cut to fit "0.00e+00", rounds past the largest double
                               std::numeric_limits<double>::quiet_NaN(),
                               inf,
                               -inf,
                               1e299,
                               9.99999999999999e299,
                               1e300};
    for (int e = -324; e <= 308; e += kPowerStep) values.push_back(std::pow(10.0, e));
    for (const double v : std::vector<double>(values)) {
        for (const double w : Around(v)) {
            c.Both(w);
            c.Both(-w);
        }
    }
    EXPECT_EQ(c.failures, 0);
}

// For every mask with d decimals: the halves (k + 0.5)·10^-d and their
// neighbours, for integer parts of every length; and for the 15-digit text,
// values whose 16th significant digit is a 5.
TEST(NumberTextsSameAsBefore, RoundingBoundariesOfEveryMask)
{
    Checker c;
    std::mt19937_64 random(55);
    for (int decimals = 0; decimals <= 13; ++decimals) {
        const double step = std::pow(10.0, -decimals);
        for (int digits = 0; digits <= 15; ++digits) {
            for (int trial = 0; trial < Draws(6); ++trial) {
                const double k = std::floor(std::uniform_real_distribution<double>(0, std::pow(10.0, digits))(random));
                for (const double w : Around((k + 0.5) * step)) {
                    c.Both(w);
                    c.Both(-w);
                }
                for (const double w : Around((k + 1.0) * step - step * 1e-9)) c.Both(w);
            }
        }
    }
    for (int e = -20; e <= 20; ++e) {
        for (int trial = 0; trial < Draws(20); ++trial) {
            const std::uint64_t m = 100000000000000ULL + random() % 900000000000000ULL;
            const double v = (static_cast<double>(m) + 0.5) * std::pow(10.0, e - 14);
            for (const double w : Around(v)) c.Both(w);
        }
    }
    EXPECT_EQ(c.failures, 0);
}

// The 15-digit texts worked out in integers (about 1e-18 up to 1e15): the
// exact halves of every decimal exponent that has them (t·2^-(15 − e), t
// odd, whose 16 significant digits end in a 5), the neighbours of every
// power of ten and of 2^k there, and a seeded sweep of random bit patterns
// over that range.
TEST(NumberTextsSameAsBefore, FifteenDigitsWorkedOutInIntegers)
{
    Checker c;
    std::mt19937_64 random(67);
    for (int e = -7; e <= 14; ++e) {
        const double five = std::pow(5.0, 14 - e);
        // t·5^(14 − e) between 2e14 and 2e15: 16 digits, the last a 5.
        const std::uint64_t first = static_cast<std::uint64_t>(std::ceil(2e14 / five)) | 1;
        const std::uint64_t last = static_cast<std::uint64_t>(std::floor(2e15 / five) - 1) | 1;
        std::vector<std::uint64_t> odd{first, last};
        for (int trial = 0; trial < 12 && last > first; ++trial) odd.push_back((first + random() % (last - first)) | 1);
        for (const std::uint64_t t : odd) {
            const double v = std::ldexp(static_cast<double>(t), -(15 - e));
            for (const double w : Around(v)) {
                c.Forms(w);
                c.Forms(-w);
            }
        }
    }
    for (int e = -20; e <= 16; ++e) {
        for (const double w : Around(std::pow(10.0, e))) c.Forms(w);
    }
    for (int k = -70; k <= 55; ++k) {
        for (const double w : Around(std::ldexp(1.0, k))) c.Forms(w);
    }
    std::uniform_int_distribution<int> biased(1023 - 63, 1023 + 52);  // about 1e-19 to 1e16
    for (int i = 0; i < 200'000 / kRandomShare; ++i) {
        const std::uint64_t bits = (random() & ((std::uint64_t{1} << 52) - 1)) |
                                   (static_cast<std::uint64_t>(biased(random)) << 52) | (random() & (std::uint64_t{1} << 63));
        c.Forms(std::bit_cast<double>(bits));
    }
    EXPECT_EQ(c.failures, 0);
}

// The 15 digits are made eight at a time in a word: every digit in every
// place, every count of zeros at the end, at every decimal exponent the
// integer way takes (about 1e-18 up to 1e15, past both ends) and so either
// side of where its power of five fits in one word; and the eight digits of
// a word against their printed text.
TEST(NumberTextsSameAsBefore, EveryDigitInEveryPlace)
{
    Checker c;
    std::mt19937_64 random(4242);
    constexpr std::uint64_t kLow = 100000000000000ULL;  // 10^14
    std::vector<std::uint64_t> patterns;
    std::uint64_t unit = kLow;
    for (int place = 0; place < 15; ++place, unit /= 10) {
        for (std::uint64_t d = 0; d <= 9; ++d) {
            if (place == 0 && d == 0) continue;
            patterns.push_back(place == 0 ? d * unit : kLow + d * unit);
            patterns.push_back(10 * kLow - 1 - (9 - d) * unit);
        }
        // A random number ending in `place` zeros.
        const std::uint64_t m = kLow + random() % (9 * kLow);
        patterns.push_back(std::max(kLow, m - m % (unit * 10)));
    }
    for (int e = -19; e <= 16; ++e) {
        for (const std::uint64_t m : patterns) {
            // The double nearest to m·10^(e − 14).
            char text[40];
            const int size = std::snprintf(text, sizeof text, "%lluE%d", static_cast<unsigned long long>(m), e - 14);
            double v = 0.0;
            std::from_chars(text, text + size, v);
            for (const double w : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)}) {
                c.Forms(w);
                c.Forms(-w);
            }
        }
    }
    const std::uint32_t step = kSanitized ? 99991 : 9973;
    if constexpr (std::endian::native == std::endian::little) {
        for (std::uint32_t n = 0; n < 100000000; n += n < 100000 ? 1 : step) {
            const std::uint64_t word = numtext::detail::EightDigits(n);
            char got[9] = {};
            std::memcpy(got, &word, 8);
            char want[9];
            std::snprintf(want, sizeof want, "%08u", n);
            if (std::strcmp(got, want) != 0 && ++c.failures <= 20) ADD_FAILURE() << "EightDigits of " << n << ": " << got;
        }
    }
    EXPECT_EQ(c.failures, 0);
}

// Whole numbers, whose digits the masks take without working out 15
// significant digits: every length up to 10^15 and past it, with their
// neighbours, halves and negatives.
TEST(NumberTextsSameAsBefore, WholeNumbersInEveryMask)
{
    Checker c;
    std::mt19937_64 random(77);
    for (int digits = 1; digits <= 17; ++digits) {
        const double top = std::pow(10.0, digits);
        for (const double v : {top - 1, top, top + 1, top / 2, top - 0.5, top + 0.5}) {
            for (const double w : Around(v)) {
                c.Masks(w);
                c.Masks(-w);
            }
        }
        for (int trial = 0; trial < Draws(20); ++trial) {
            const double k = std::floor(std::uniform_real_distribution<double>(0, top)(random));
            c.Masks(k);
            c.Masks(-k);
        }
    }
    EXPECT_EQ(c.failures, 0);
}

// Values a little way from a half of the last decimal place of a mask (a
// thousandth of it, where the masks stop working in binary and take the
// 15-digit text) and near 10^12 such places, for every count of decimals.
TEST(NumberTextsSameAsBefore, NearHalvesOfTheLastPlace)
{
    Checker c;
    std::mt19937_64 random(1212);
    for (int decimals = 0; decimals <= 15; ++decimals) {
        const double step = std::pow(10.0, -decimals);
        for (int digits = 1; digits <= 13; ++digits) {
            for (int trial = 0; trial < Draws(3); ++trial) {
                const double k = std::floor(std::uniform_real_distribution<double>(0, std::pow(10.0, digits))(random));
                for (const double off : {0.0005, 0.0006, 0.0009, 0.00099, 0.001, 0.00101, 0.0011, 0.002, 0.49}) {
                    for (const double w : {(k + 0.5 + off) * step, (k + 0.5 - off) * step}) {
                        c.Masks(w);
                        c.Masks(-w);
                    }
                }
            }
        }
        for (const double w : Around(1e12 * step)) c.Masks(w);
        for (const double w : Around((1e12 - 0.5) * step)) c.Masks(w);
    }
    EXPECT_EQ(c.failures, 0);
}

// Random values for the forms (half a million; the sanitizer builds, 200,000)
// and every 200th of them for the masks, which the earlier code formats slowly.
TEST(NumberTextsSameAsBefore, RandomValues)
{
    Checker c;
    std::mt19937_64 random(20261214);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_real_distribution<double> unit(-10.0, 10.0);
    const int forms = 2'000'000 / kRandomShare;
    for (int i = 0; i < forms; ++i) {
        double v;
        switch (i % 4) {
        case 0: {  // any bit pattern
            const std::uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            break;
        }
        case 1: v = unit(random) * std::pow(10.0, exponent(random)); break;
        case 2: v = static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) / 1000.0; break;
        default: v = static_cast<double>(static_cast<std::int64_t>(random() % 20000001) - 10000000) * 0.005; break;
        }
        c.Forms(v);
        if (i % 200 == 0) c.Masks(v);
    }
    EXPECT_EQ(c.failures, 0);
}

}  // namespace
