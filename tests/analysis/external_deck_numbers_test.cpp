// The real fields of the external solver's deck: rounded, not cut, to the most
// significant digits that 10 columns hold, in the fixed or the exponent form,
// and read back by the solver's reader to within half a unit of the last digit.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "analysis/external/deck_card.h"
#include "platform/numtext.h"

namespace korvel::analysis {
namespace {

TEST(DeckNumbers, ValuesAreRoundedToTheDigitsTenColumnsHold)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.49e-7, "1.49000E-7"},     // I = 14.9 cm⁴ in m⁴ (it was cut to "0.00000014")
        {-0.005, "     -.005"},      // a settlement of −0.5 cm
        {-0.2588190451025, "-.25881905"},  // sin 15°, rounded (it was cut)
        {0.25881904510252, ".258819045"},
        {2e7, "  20000000"},
        {7e12, "7.00000E12"},
        {-7e12, "-7.0000E12"},
        {6.123233995736766e-17, "6.1232E-17"},
        {123456789.4, " 123456789"},
        {-123456789.6, "-123456790"},
        {1234567890123.0, "1.23457E12"},
        {0.5, "        .5"},
        {3.0, "         3"},
        {-2.0, "        -2"},
        {0.0, "         0"},
        {-0.0, "         0"},
        {1.0 / 3.0, ".333333333"},
        {-1.0 / 3.0, "-.33333333"},
        {2.0 / 3.0 * 1e-3, ".000666667"},  // six digits either way: the fixed form
        {9.9999999999, "        10"},
    };
    for (const auto& c : cases) EXPECT_EQ(DeckRealText(c.value), c.text) << c.value;
}

TEST(DeckNumbers, EveryValueKeepsAtLeastSixSignificantDigits)
{
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-9, 9);
    for (int k = 0; k < 20000; ++k) {
        const double magnitude = mantissa(random) * std::pow(10.0, exponent(random));
        for (const double v : {magnitude, -magnitude}) {
            const std::string text = DeckRealText(v);
            ASSERT_EQ(text.size(), 10u) << v;
            ASSERT_TRUE(numtext::IsCompleteNumber(text)) << text;
            const double back = numtext::Val(text);
            // From 1e-9 to 1e10: half a unit of the sixth digit; of the fifth
            // for a negative value below 1e-3.
            const double digits = (v < 0 && magnitude < 1e-3) ? 5 : 6;
            EXPECT_LE(std::fabs(back - v), 0.5 * std::pow(10.0, 1 - digits) * magnitude * (1 + 1e-12)) << v << " " << text;
        }
    }
}

}  // namespace
}  // namespace korvel::analysis
