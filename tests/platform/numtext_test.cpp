// Number texts: plain, short and normalised forms, the leading-number reader,
// half-even rounding to integers, masks and message patterns.
#include "platform/numtext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <optional>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace nt = korvel::numtext;

namespace {

struct DoubleCase {
    double value;
    const char* text;
};

TEST(NumText, PlainFormHasBlankBeforeNonNegativeAndAfterEveryNumber)
{
    // The rows sit at the borders between the two notations. 0.0001 is still written as a decimal
    // and 0.00001 takes an exponent; 1e14 has fifteen digits and is written out, 1e15 is not.
    // Rounding comes before that choice: 999999999999999.9 rounds at fifteen digits to 1E+15,
    // while 999999999999999 keeps its digits. Minus zero loses its sign and so gets the leading
    // blank.
    const DoubleCase cases[] = {
        {0.5, " .5 "},
        {-0.5, "-.5 "},
        {0.00001, " 1E-05 "},
        {1e15, " 1E+15 "},
        {0.1 + 0.2, " .3 "},
        {0.0, " 0 "},
        {-0.0, " 0 "},
        {5.0, " 5 "},
        {-2.0, "-2 "},
        {123.456, " 123.456 "},
        {0.0001, " .0001 "},
        {-0.00012, "-.00012 "},
        {1e14, " 100000000000000 "},
        {999999999999999.0, " 999999999999999 "},
        {1.0 / 3.0, " .333333333333333 "},
        {2.0 / 3.0, " .666666666666667 "},
        {-1234567.125, "-1234567.125 "},
        {1.5e-300, " 1.5E-300 "},
        {-2.5e100, "-2.5E+100 "},
        {9.99999999999999e14, " 999999999999999 "},
        {9.999999999999999e14, " 1E+15 "},
    };
    for (const auto& c : cases) EXPECT_EQ(nt::PlainForm(c.value), c.text) << c.value;
}

TEST(NumText, PlainDigitsAreThoseOfTheCFifteenDigitGeneralForm)
{
    // An independent oracle: C's "%.15G" in the "C" locale, with the "0"
    // before the point dropped.
    std::setlocale(LC_ALL, "C");
    // The fixed seed repeats the same draws on each run, so a failing value can be met again.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-20, 20);
    for (int i = 0; i < 20000; ++i) {
        // Magnitudes run from far below 0.0001 to about 1e21, so both the decimal and the exponent
        // notation come up on either side of zero.
        double v = mantissa(random) * std::pow(10.0, exponent(random));
        if (i % 7 == 0) v = std::round(v * 1000.0) / 1000.0;  // short decimals, halves included
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15G", v);
        std::string expected = buf;
        // Calling rfind with position 0 is a test for a prefix. "0.5" becomes ".5" and "-0.5"
        // becomes "-.5", while a lone "0" has no point and stays whole.
        if (expected.rfind("0.", 0) == 0) expected.erase(0, 1);
        if (expected.rfind("-0.", 0) == 0) expected.erase(1, 1);
        // A small negative draw rounded to three decimals above becomes minus zero, which C writes
        // as "-0" and PlainDigits as "0".
        if (expected == "-0") expected = "0";
        ASSERT_EQ(nt::PlainDigits(v), expected) << buf;
    }
}

// Whole numbers, which tables hold by the thousand (row numbers, counts):
// every digit up to fifteen of them, the exponent form beyond, against C's
// "%.15G"; each reads back as itself.
TEST(NumText, WholeNumbersAreWrittenWithEveryDigitUpToFifteen)
{
    std::setlocale(LC_ALL, "C");
    std::mt19937_64 random(20261216);
    // The list crosses the fifteen-digit limit on purpose. 1e15 + 2 needs sixteen digits and is
    // written 1E+15, so from there on a text may stand for a neighbouring number and not for the
    // value itself.
    std::vector<double> values = {1, 2, 10, 99, 100, 12345, 1e9, 1e14, 999999999999999.0, 1e15, 1e15 + 2,
                                  9007199254740992.0, 1e16, 123456789012345678.0, 1e300};
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 17);
        // The upper 53 bits of a draw, scaled by 2^-53, give a fraction from 0 up to but not
        // including 1. Times 10^digits and floored, it is a whole number below 10^digits; with
        // digits at 3 that is 0 to 999.
        values.push_back(std::floor(std::ldexp(static_cast<double>(random() >> 11), -53) * std::pow(10.0, digits)));
    }
    for (const double magnitude : values) {
        if (magnitude == 0) continue;  // minus zero is written as zero (above)
        for (const double v : {magnitude, -magnitude}) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.15G", v);
            // From magnitude 1 upwards there is no "0" before a point to drop, so the plain digits
            // and the short form must both equal C's text without the edits the previous test
            // makes.
            ASSERT_EQ(nt::PlainDigits(v), buf);
            ASSERT_EQ(nt::ShortForm(v), buf);
            ASSERT_EQ(nt::PlainForm(v), (v < 0 ? "" : " ") + std::string(buf) + " ");
            char text[nt::kNumberTextCapacity];
            double readBack = 0;
            // PlainFormTo returns the end of what it wrote, and the string is built from that
            // range, so the buffer needs no terminating zero. The same call also hands back the
            // value its text reads as.
            ASSERT_EQ(std::string(text, nt::PlainFormTo(text, v, readBack)), nt::PlainForm(v));
            // The value handed back belongs to the rounded text, not to v: 123456789012345678 is
            // written 1.23456789012346E+17 and must come back as 123456789012346000.
            ASSERT_EQ(readBack, nt::Val(buf)) << buf;
            if (magnitude < 1e15) {
                // Below 1e15 a whole number has at most fifteen digits, so nothing is rounded away
                // and the exact value must return.
                ASSERT_EQ(readBack, v) << buf;
            }
        }
    }
}

TEST(NumText, SinglePrecisionUsesSevenDigits)
{
    // Holds both expected texts for one float, so that the plain and the short form are checked on
    // the same value.
    struct Case {
        float value;
        const char* plain;
        const char* shortForm;
    };
    // Seven digits decide both the rounding and the notation. 1234567 fits and is written out; 1e7
    // has eight digits and takes an exponent; 16777216 also has eight and is rounded to
    // 1.677722E+07. Written with fifteen digits, 0.1f would show the error of its binary value,
    // but seven give .1.
    const Case cases[] = {
        {0.1f, " .1 ", "0.1"},
        {1.0f / 3.0f, " .3333333 ", "0.3333333"},
        {-0.25f, "-.25 ", "-0.25"},
        {1e7f, " 1E+07 ", "1E+07"},
        {1234567.0f, " 1234567 ", "1234567"},
        {16777216.0f, " 1.677722E+07 ", "1.677722E+07"},
        {0.00001f, " 1E-05 ", "1E-05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nt::PlainFormSingle(c.value), c.plain) << c.value;
        EXPECT_EQ(nt::ShortFormSingle(c.value), c.shortForm) << c.value;
    }
}

TEST(NumText, ShortFormKeepsTheLeadingZeroAndHasNoBlanks)
{
    // Notation changes at the same values as in the plain form, 0.00001 and 1e15; what differs is
    // the "0" before the point and the missing blanks.
    const DoubleCase cases[] = {
        {0.5, "0.5"},       {-0.5, "-0.5"},  {0.00001, "1E-05"}, {1e15, "1E+15"},
        {0.1 + 0.2, "0.3"}, {12.0, "12"},    {-0.0, "0"},        {0.0001, "0.0001"},
        {-3.25, "-3.25"},   {100.0, "100"},
    };
    for (const auto& c : cases) EXPECT_EQ(nt::ShortForm(c.value), c.text) << c.value;
}

TEST(NumText, NormalisedTextIsPlainDecimalWithoutTrailingZeros)
{
    // This form never goes over to an exponent in these rows: 0.00001 and 1e15 are written out.
    // Fifteen significant digits still hold, so 123456789012345678 is rounded to 123456789012346
    // and filled up with zeros to its full length.
    const DoubleCase cases[] = {
        {0.0045 * 1000.0, "4.5"},
        {100.0, "100"},
        {4.50, "4.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {-0.25, "-0.25"},
        {0.00001, "0.00001"},
        {1e15, "1000000000000000"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345678.0, "123456789012346000"},
        {6.5 / 1000.0 * 1000.0, "6.5"},
        {0.1 + 0.2, "0.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(nt::NormalisedText(c.value), c.text) << c.value;
}

// A value that is not finite has no number text, so each writer must raise KorvelError and not
// return something like "nan" that would end up in a file.
TEST(NumText, WritersRefuseNanAndInfinity)
{
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double v : bad) {
        EXPECT_THROW(nt::PlainForm(v), korvel::KorvelError);
        EXPECT_THROW(nt::ShortForm(v), korvel::KorvelError);
        EXPECT_THROW(nt::NormalisedText(v), korvel::KorvelError);
        EXPECT_THROW(nt::FormatMask(v, "0.00"), korvel::KorvelError);
    }
}

TEST(NumText, ValReadsTheLongestLeadingNumber)
{
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that cannot continue the number, and with no digit
    // before that the result is 0. In "1e" and "1e+" the exponent has no digits, so only the 1
    // counts; in "1,5" the comma ends it; the full-width "１２" holds no digits for this reader.
    // "1e-999" is too small for a double and gives 0 without an error.
    const Case cases[] = {
        {"1e", 1.0},          {"-", 0.0},          {".", 0.0},          {"1-2", 1.0},
        {"1.5e3", 1500.0},    {"abc", 0.0},        {"inf", 0.0},        {"nan", 0.0},
        {"-inf", 0.0},        {"0x10", 0.0},       {"", 0.0},           {"   12.5kg", 12.5},
        {"\t7", 7.0},         {"+3", 3.0},         {"-.5", -0.5},       {".5", 0.5},
        {"5.", 5.0},          {"1E+2", 100.0},     {"1e-2", 0.01},      {"1e+", 1.0},
        {"1..2", 1.0},        {"1,5", 1.0},        {"１２", 0.0},       {"1e-999", 0.0},
        {"-0", 0.0},          {"2.5E-3x", 0.0025}, {"--1", 0.0},        {"  -12 ", -12.0},
        {"3 4", 3.0},         {"0.1", 0.1},        {"123456789012345678", 123456789012345678.0},
    };
    // This comparison takes minus zero and zero as equal, so the "-0" row does not fix the sign of
    // the result.
    for (const auto& c : cases) EXPECT_EQ(nt::Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumText, ValReportsANumberTooLargeForADouble)
{
    EXPECT_THROW(nt::Val("1E999"), korvel::KorvelError);
    EXPECT_THROW(nt::Val("-123456789e400"), korvel::KorvelError);
    // Only overflow is an error. A number too small for a double quietly becomes 0.
    EXPECT_EQ(nt::Val("0.000001e-400"), 0.0);
}

TEST(NumText, CompleteNumberIsOneNumberBetweenBlanks)
{
    struct Case {
        const char* text;
        bool complete;
    };
    // This is stricter than Val: "1e" and "1-2" give Val a 1, and "" gives it a 0, yet none of
    // them is complete. A caller can thus tell a written zero from a text without a number.
    const Case cases[] = {
        {" 12 ", true}, {"1.5e3", true}, {"-.5", true}, {"1e", false}, {"", false},   {"  ", false},
        {"-", false},   {"1 2", false},  {"1-2", false}, {"abc", false}, {"inf", false}, {"5.", true},
    };
    for (const auto& c : cases) EXPECT_EQ(nt::IsCompleteNumber(c.text), c.complete) << '"' << c.text << '"';
}

TEST(NumText, RoundingToIntegersTakesHalvesToTheEvenNeighbour)
{
    struct Case {
        double value;
        int rounded;
    };
    // A tie goes to the even side whatever the sign: 2.5 gives 2, 3.5 gives 4, -6.5 gives -6 and
    // -7.5 gives -8. The results all fit sixteen bits, so one table serves both widths; -32768.5
    // is the lowest tie that still fits, since it rounds to the even -32768.
    const Case cases[] = {
        {2.5, 2},   {3.5, 4},    {-2.5, -2},    {-3.5, -4},     {0.5, 0},        {1.5, 2},
        {-0.5, 0},  {2.4999, 2}, {2.5001, 3},   {-1.2, -1},     {32767.4, 32767}, {-32768.5, -32768},
        {0.0, 0},   {7.0, 7},    {-6.5, -6},    {-7.5, -8},
    };
    for (const auto& c : cases) {
        auto r16 = nt::TryRoundInt16(c.value);
        // An empty result must end the test here, because the next line dereferences the optional.
        ASSERT_TRUE(r16.has_value()) << c.value;
        EXPECT_EQ(*r16, c.rounded) << c.value;
        EXPECT_EQ(nt::RoundInt32(c.value), c.rounded) << c.value;
    }
}

TEST(NumText, RoundingReportsOverflow)
{
    // The range applies to the rounded number. 32767.5 ties to the even 32768 and is out, and
    // -32768.51 rounds to -32769 and is out, though -32768.5 is accepted in the test above.
    const double overflow16[] = {32768.0, 32767.5, -32768.51, -32769.0, 1e300,
                                 std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (double v : overflow16) {
        EXPECT_FALSE(nt::TryRoundInt16(v).has_value()) << v;
        EXPECT_THROW(nt::RoundInt16(v), korvel::KorvelError) << v;
    }
    EXPECT_EQ(nt::RoundInt16(-32768.0), -32768);
    EXPECT_EQ(nt::RoundInt32(32768.0), 32768);
    EXPECT_EQ(nt::RoundInt32(2147483646.5), 2147483646);
    // The expected value is written as a subtraction because 2147483648 does not fit a 32-bit int,
    // so negating that literal would give a wider type.
    EXPECT_EQ(nt::RoundInt32(-2147483648.5), -2147483647 - 1);
    const double overflow32[] = {2147483647.5, 2147483648.0, -2147483649.0, -2147483648.51};
    for (double v : overflow32) {
        EXPECT_FALSE(nt::TryRoundInt32(v).has_value()) << v;
        EXPECT_THROW(nt::RoundInt32(v), korvel::KorvelError) << v;
    }
}

// One row for the mask tests: the mask as FormatMask receives it after C++ escapes are resolved,
// the number, and the full text including blanks.
struct MaskCase {
    const char* mask;
    double value;
    const char* text;
};

TEST(NumText, MaskPlacesDigitsRoundingHalvesAwayFromZero)
{
    // Rounding works on the fifteen-digit decimal text: 2.675 is stored slightly below 2.675, but
    // its fifteen digits read 2.67500000000000, so two places give 2.68. A sign goes after the
    // mask's blanks and directly before the digits, and vanishes if all digits round to zero, as
    // with -0.0004 in three places. A carry comes before grouping, so 999.999 becomes 1,000.00.
    const MaskCase cases[] = {
        // The decimal text of 15 significant digits decides, not the binary value.
        {"0.00", 2.675, "2.68"},
        {"0.00", 1.005, "1.01"},
        {"0.00", 0.005, "0.01"},
        {"0.00", -0.005, "-0.01"},
        {"0.00", 0.0049999, "0.00"},
        {"0.0", 0.05, "0.1"},
        {"0", 0.5, "1"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"##0.0", 1.25, "1.3"},
        {"##0.0", 6.5, "6.5"},
        {"##0.0", -1.26, "-1.3"},
        // "#" places give nothing, "0" places give 0; blanks stay.
        {"##0.000", 1.5, "1.500"},
        {"  ##0.000", 1.5, "  1.500"},
        {"  ##0.000", -0.0004, "  0.000"},
        {"####0 ", 3.0, "3 "},
        {"###0", 0.0, "0"},
        {"#", 0.0, ""},
        {"00", 5.0, "05"},
        {"00", 0.0, "00"},
        {"000", 12.0, "012"},
        {"#0.0#", 1.5, "1.5"},
        {"#0.0#", 1.25, "1.25"},
        {"#0.0#", 1.255, "1.26"},
        {"###0.0##", 2.0, "2.0"},
        {"######.######", 0.5, ".5"},
        {"######.######", 3.0, "3."},
        {"######.######", 1.1234567, "1.123457"},
        {"#.##", -0.5, "-.5"},
        // Digits without a place of their own go to the leftmost place.
        {"###0", 123456.0, "123456"},
        {"###0.00", -12345.678, "-12345.68"},
        {"#0.000", 1e20, "100000000000000000000.000"},
        {"0.000", 1e-20, "0.000"},
        {"#########0.000000000000", 1.5, "1.500000000000"},
        {"#########0.000000000000", 123456.7891234, "123456.789123400000"},
        {"#########0.000000000000", -123456789.25, "-123456789.250000000000"},
        {"  #0", -7.0, "  -7"},
        // Thousands and per cent.
        {"#,##0", 1234567.0, "1,234,567"},
        {"#,##0.00", 999.999, "1,000.00"},
        {"0%", 0.25, "25%"},
        // Literal text.
        {"\\(0\\)", 3.0, "(3)"},
        {"0\"m\"", 3.0, "3m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nt::FormatMask(c.value, c.mask), c.text) << "mask \"" << c.mask << "\" value " << c.value;
}

TEST(NumText, ExponentMaskWritesMantissaAndSignedExponent)
{
    // The places before the point set how many digits the mantissa has there, so 12345 in
    // "00.0E+00" is 12.3E+03. If rounding fills the mantissa up, the exponent moves: 9.9995 would
    // be 10.000 and becomes 1.000E+01. "E+" writes the sign of the exponent in both directions,
    // "E-" only a minus, and an exponent of 100 takes a third digit.
    const MaskCase cases[] = {
        {"0.000E+00", 0.0000000015, "1.500E-09"},
        {"0.000E+00", -0.0000000025, "-2.500E-09"},
        {"0.000E+00", 1234567890.0, "1.235E+09"},
        {"0.000E+00", 0.00000001, "1.000E-08"},
        {"0.000E+00", 0.0, "0.000E+00"},
        {"0.000E+00", 9.9995, "1.000E+01"},
        {"0.000E+00", 1.0, "1.000E+00"},
        {"    0.00000E+00", 0.001234565, "    1.23457E-03"},
        {"    0.00000E+00", -0.0, "    0.00000E+00"},
        {"0.00000E+00", 1e100, "1.00000E+100"},
        {"0.0E-00", 12345.0, "1.2E04"},
        {"0.0E-00", 0.00012345, "1.2E-04"},
        {"00.0E+00", 12345.0, "12.3E+03"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nt::FormatMask(c.value, c.mask), c.text) << "mask \"" << c.mask << "\" value " << c.value;
}

TEST(NumText, MessagePatternPutsDigitsIntoTheHashRun)
{
    struct Case {
        const char* pattern;
        long long number;
        const char* text;
    };
    // The whole number replaces the run of "#" without padding, so "####" holds 4 as well as
    // 123456. A "0" is a digit place too, which is why "0#" turns 7 into 07 and a literal zero has
    // to be written as \0; the backslash itself is dropped.
    const Case cases[] = {
        {"( #### ) = \\0  ", 4, "( 4 ) = 0  "},
        {"( #### ) = \\0  ", 123456, "( 123456 ) = 0  "},
        {"####     X 方向  剛性　ありません", 12, "12     X 方向  剛性　ありません"},
        {"#### 層  X 方向  剛性　ありません", 3, "3 層  X 方向  剛性　ありません"},
        {"#", 0, "0"},
        {"##", -5, "-5"},
        {"no digits", 3, "no digits"},
        {"\\#=#", 7, "#=7"},
        {"0#", 7, "07"},
    };
    for (const auto& c : cases) EXPECT_EQ(nt::FormatPattern(c.pattern, c.number), c.text) << c.pattern;
}

}  // namespace

namespace {

// The same bits, minus zero told from zero.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A plain decimal text is read directly to the value Val gives it, and
// every other text is left to Val: fixed cases at the edges, then random
// plain decimals and random strings of number characters.
TEST(NumText, PlainDecimalTextsReadDirectlyAsValReadsThem)
{
    const char* plain[] = {"0",        "-0",         "+0",   "  5",       "5.",  ".5",   "-.5",  "+.25", "\t7\t",
                           "21000000.296296", "999999999999999", "-.000000000000001", "000000000000001", "0.1",
                           "-123456789.012345", "1.00000000000000", "4503599627370495", "  -2  "};
    for (const char* field : plain) {
        SCOPED_TRACE(field);
        const std::optional<double> v = nt::PlainDecimalValue(field);
        if (std::string_view(field) == "4503599627370495") {  // sixteen digits: left to numtext
            EXPECT_FALSE(v.has_value());
            continue;
        }
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(nt::IsCompleteNumber(field));
        // Bits are compared, not values, since == would let a wrong sign of zero pass for fields
        // such as "-0".
        EXPECT_TRUE(SameBits(*v, nt::Val(field))) << *v;
    }
    // Two kinds of text are refused: those that are no complete number, such as "1.2.3", and those
    // like "1e5" that are one but carry an exponent. For the second kind the caller has to fall
    // back on Val.
    for (const char* field : {"", " ", ".", "-", "+.", "1.2.3", "1e5", "1E-03", "1 2", "--1", "0x10", "1,5"}) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(nt::PlainDecimalValue(field).has_value());
    }

    std::mt19937_64 random(55);
    // Gives 0 to n - 1, so n must be positive; pick(3) blanks are none, one or two.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int k = 0; k < 200000; ++k) {
        std::string field(static_cast<std::size_t>(pick(3)), ' ');
        if (pick(3) == 0) field += pick(2) == 0 ? '-' : '+';
        const int digits = 1 + pick(15);
        // With three digits the draw is 0 to 4: 0 puts the point in front, 3 puts it at the end
        // after the loop, and 4 leaves it out.
        const int point = pick(digits + 2);  // past the digits: no point
        for (int d = 0; d < digits; ++d) {
            if (d == point) field += '.';
            field += static_cast<char>('0' + pick(10));
        }
        if (point == digits) field += '.';
        field.append(static_cast<std::size_t>(pick(3)), ' ');
        const std::optional<double> v = nt::PlainDecimalValue(field);
        // At most fifteen digits are generated, so a refusal is a failure here, unlike in the loop
        // over random characters below.
        ASSERT_TRUE(v.has_value()) << field;
        ASSERT_TRUE(SameBits(*v, nt::Val(field))) << field;
    }
    const std::string alphabet = "0123456789 .+-eE\t";
    for (int k = 0; k < 200000; ++k) {
        std::string field;
        for (int n = 1 + pick(12); n > 0; --n) field += alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))];
        const std::optional<double> v = nt::PlainDecimalValue(field);
        // Most strings drawn from this alphabet need not be plain decimals, so an empty result
        // proves nothing wrong; only what was accepted is checked.
        if (!v) continue;
        ASSERT_TRUE(nt::IsCompleteNumber(field)) << field;
        ASSERT_TRUE(SameBits(*v, nt::Val(field))) << field;
    }
}

// A plain decimal at the start of a text is read up to the first character
// that is neither a digit nor its first point, and gives the value Val gives
// the text read; one with more digits than are read directly is not read.
TEST(NumText, PlainDecimalIsReadUpToWhereItCannotGoOn)
{
    struct Case {
        const char* text;
        int read;  // characters read; -1 none (no digit)
    };
    // The limit of fifteen counts from the first digit that is not zero: 21 characters ending in
    // 12 are read, but "123456789012345.0" has sixteen with its last zero and is refused. The row
    // that reads 25 characters has a sign, "0." and 22 decimals, the longest fraction allowed.
    // Leading blanks are not skipped, so " 5" gives nothing.
    const Case cases[] = {
        {"1.5 2", 3},       {"-.25,", 4},         {"7\r\n", 1},       {"12", 2},
        {"1.2.3", 3},       {"1e5", 1},           {" 5", -1},          {"-", -1},
        {".", -1},          {"+.x", -1},          {"", -1},            {"1234567890123456", -1},
        {"0.00000000000000000000001", -1},        {"000000000000000000012", 21},
        {"123456789012345.0", -1},                {"-0.0000000000000000000001e", 25},
        {"-0", 2},          {"5.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string_view text(c.text);
        // The starting value is a marker: when nothing is read, the output must still hold 123.
        double value = 123.0;
        const char* stop = nt::ReadPlainDecimal(text.data(), text.data() + text.size(), value);
        if (c.read < 0) {
            EXPECT_EQ(stop, nullptr);
            EXPECT_EQ(value, 123.0);
            continue;
        }
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop - text.data(), c.read);
        EXPECT_TRUE(SameBits(value, nt::Val(text.substr(0, static_cast<std::size_t>(c.read)))));
    }
    std::mt19937_64 random(91);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Zeros ahead of the significant digits are not counted; more than 22
    // digits after the point are not read.
    for (int k = 0; k < 200000; ++k) {
        std::string field = pick(2) == 0 ? "-" : "";
        const int zeros = pick(24);
        // The point falls before one of the zeros or after the last, never among the later digits.
        // Three zeros with the point at 1 give "0.00", and the digits 57 after them make "0.0057".
        const int point = pick(zeros + 1);
        for (int d = 0; d < zeros; ++d) field += d == point ? ".0" : "0";
        if (point == zeros) field += '.';
        const int digits = 1 + pick(15);
        field += static_cast<char>('1' + pick(9));
        for (int d = 1; d < digits; ++d) field += static_cast<char>('0' + pick(10));
        double value = 0.0;
        const char* stop = nt::ReadPlainDecimal(field.data(), field.data() + field.size(), value);
        const std::size_t decimals = field.size() - field.find('.') - 1;
        // Up to 23 zeros and 15 digits can follow the point, so both sides of the limit occur, and
        // past it the reader must give up altogether and not return a shortened number.
        if (decimals > 22) {
            ASSERT_EQ(nullptr, stop) << field;
            continue;
        }
        ASSERT_EQ(field.data() + field.size(), stop) << field;
        ASSERT_TRUE(SameBits(value, nt::Val(field))) << field;
    }
    // Numbers of every length and shape inside longer texts, where digits
    // are read eight at a time.
    const std::string after[] = {" 123456789", ",5", "\r\n 0 0 0", "-1", "e5 1", ".5 77777777", "x"};
    for (int k = 0; k < 200000; ++k) {
        std::string number = pick(3) == 0 ? "-" : "";
        const int zeros = pick(4) == 0 ? pick(12) : 0;
        const int digits = 1 + pick(15);
        // Here the point may also fall between significant digits, or be left out when the draw is
        // one past the total count.
        const int point = pick(zeros + digits + 2);
        for (int d = 0; d < zeros + digits; ++d) {
            if (d == point) number += '.';
            number += d < zeros ? '0' : static_cast<char>('0' + pick(10));
        }
        if (point == zeros + digits) number += '.';
        const std::string& rest = after[pick(7)];
        if (rest.front() == '.' && number.find('.') == std::string::npos) continue;  // read on as its fraction
        const std::string text = number + rest;
        double value = 0.0;
        const char* stop = nt::ReadPlainDecimal(text.data(), text.data() + text.size(), value);
        const std::size_t decimals = number.find('.') == std::string::npos ? 0 : number.size() - number.find('.') - 1;
        // Eleven zeros and fifteen digits can make up to 26 decimals; the refusal of these is
        // checked in the loop before this one.
        if (decimals > 22) continue;
        ASSERT_EQ(text.data() + number.size(), stop) << text;
        ASSERT_TRUE(SameBits(value, nt::Val(number))) << text;
    }
    // Any text: what is read is a complete number that Val reads alike.
    const std::string alphabet = "0000123456789 .+-eE\t,";
    for (int k = 0; k < 200000; ++k) {
        std::string text;
        for (int n = 1 + pick(30); n > 0; --n) text += alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))];
        double value = 0.0;
        const char* stop = nt::ReadPlainDecimal(text.data(), text.data() + text.size(), value);
        if (stop == nullptr) continue;
        // Only the characters up to the stop are handed to the checks, because the rest of the
        // text may be anything.
        const std::string_view read(text.data(), static_cast<std::size_t>(stop - text.data()));
        ASSERT_TRUE(nt::IsCompleteNumber(read)) << text;
        ASSERT_TRUE(SameBits(value, nt::Val(read))) << text;
    }
}

}  // namespace
