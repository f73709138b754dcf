// The real fields of the external solver's deck: rounded, not cut, to the most
// significant digits that 10 columns hold, in the fixed or the exponent form,
// and read back by the solver's reader to within half a unit of the last digit.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/external/deck_card.h"
#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::analysis {
namespace {

// Integer fields are right-justified in their 5 columns; one that does not
// fit is refused naming the column and the value.
TEST(DeckCards, IntegersAreRightJustifiedInFiveColumns)
{
    const struct {
        long long value;
        const char* field;
    } cases[] = {{0, "    0"}, {7, "    7"}, {10, "   10"}, {9994, " 9994"}, {99999, "99999"}, {-1, "   -1"}, {-9999, "-9999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        DeckCard card(12);
        card.Int(3, c.value);
        EXPECT_EQ(std::string("  ") + c.field + "     ", card.str());
        // A field past the card's end lengthens it.
        EXPECT_EQ(std::string(10, ' ') + c.field, DeckCard(12).Int(11, c.value).str());
    }
    for (const long long value : {100000LL, -10000LL}) {
        try {
            DeckCard().Int(6, value);
            ADD_FAILURE() << value;
        } catch (const KorvelError& e) {
            EXPECT_EQ("入力デッキの整数欄（6 桁目から 5 桁）に " + numtext::ShortForm(static_cast<double>(value)) +
                          " が入りません",
                      std::string(e.what()));
        }
    }
}

// A card made blank again for the next line is the card a new one gives,
// and tells whether it holds anything but ASCII.
TEST(DeckCards, ACardMadeBlankAgainServesTheNextLine)
{
    DeckCard card(85);
    card.Text(86, "%力（質量)単位系").Int(1, 12345);
    EXPECT_FALSE(card.Ascii());
    card.Blank().Int(1, 3).Text(6, "    0").Real(36, 1.5).Int(76, 42);
    EXPECT_TRUE(card.Ascii());
    EXPECT_EQ(DeckCard().Int(1, 3).Text(6, "    0").Real(36, 1.5).Int(76, 42).str(), card.str());
    EXPECT_EQ(80u, card.str().size());
    card.Blank(85).Text(86, "%Ver.4");
    EXPECT_TRUE(card.Ascii());
    EXPECT_EQ(std::string(85, ' ') + "%Ver.4", card.str());
}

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
        {1e50, "1.00000E50"},        // far too long for the fixed form: no failure
        {-1e300, "-1.000E300"},
    };
    for (const auto& c : cases) EXPECT_EQ(DeckRealText(c.value), c.text) << c.value;
}

// The deck's real text as first written: every number of decimals tried from
// the most down, in both forms. The program's routine starts nearer the
// answer; it must give the same text for every value.
namespace reference {

std::string ToChars(double value, std::chars_format form, int precision)
{
    char buffer[400];  // room for every digit of the largest value
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, form, precision);
    return std::string(buffer, end);
}

int SignificantDigits(const std::string& text)
{
    int count = 0;
    bool started = false;
    for (const char c : text) {
        if (c == 'E' || c == 'e') break;
        if (c < '0' || c > '9') continue;
        if (c != '0') started = true;
        if (started) ++count;
    }
    return count;
}

std::pair<std::string, int> FixedForm(double value)
{
    for (int decimals = 10; decimals >= 0; --decimals) {
        std::string t = ToChars(value, std::chars_format::fixed, decimals);
        if (t.rfind("0.", 0) == 0) t.erase(0, 1);
        if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
        if (t.size() > 10) continue;
        const int digits = SignificantDigits(t);
        if (digits == 0) return {"", 0};
        if (t.find('.') != std::string::npos) {
            t.erase(t.find_last_not_of('0') + 1);
            if (t.back() == '.') t.pop_back();
        }
        return {t, digits};
    }
    return {"", 0};
}

std::pair<std::string, int> ExponentForm(double value)
{
    for (int decimals = 10; decimals >= 0; --decimals) {
        const std::string t = ToChars(value, std::chars_format::scientific, decimals);
        const std::size_t e = t.find('e');
        int exponent = 0;
        const char* first = t.c_str() + e + 1;
        if (*first == '+') ++first;
        std::from_chars(first, t.c_str() + t.size(), exponent);
        const std::string text = t.substr(0, e) + "E" + numtext::ShortForm(static_cast<double>(exponent));
        if (text.size() <= 10) return {text, decimals + 1};
    }
    return {"", 0};
}

std::string DeckRealText(double value)
{
    std::string text = "0";
    if (value != 0.0) {
        const auto [fixed, fixedDigits] = FixedForm(value);
        const auto [exponent, exponentDigits] = ExponentForm(value);
        text = fixedDigits >= exponentDigits ? fixed : exponent;
    }
    return std::string(10 - text.size(), ' ') + text;
}

}  // namespace reference

TEST(DeckNumbers, TextsAreThoseOfTheSearchOverEveryNumberOfDecimals)
{
    std::vector<double> values;
    // Every power of ten and the values one and two steps either side, and
    // the halves of every digit place that rounding meets (…95, …5, 9.5…).
    for (int e = -320; e <= 308; ++e) {
        for (const double base : {1.0, 9.5, 9.95, 9.9999995, 9.99999995, 5.0, 4.99999995, 1.00000005}) {
            double v = base * std::pow(10.0, e);
            if (!std::isfinite(v)) continue;
            double up = v, down = v;
            values.push_back(v);
            for (int step = 0; step < 2; ++step) {
                up = std::nextafter(up, std::numeric_limits<double>::infinity());
                down = std::nextafter(down, 0.0);
                values.push_back(up);
                values.push_back(down);
            }
        }
    }
    for (const double v : {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(), 9999999999.4, 9999999999.5, 999999999.95,
                           99999.999995, 0.0000999999995, 0.000999999995}) {
        values.push_back(v);
    }
    std::mt19937_64 random(55);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-14, 14);
    for (int k = 0; k < 100000; ++k) values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    for (int k = 0; k < 20000; ++k) {
        const std::uint64_t bits = random();
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    for (const double magnitude : values) {
        for (const double v : {magnitude, -magnitude}) {
            ASSERT_EQ(DeckRealText(v), reference::DeckRealText(v)) << std::hexfloat << v;
        }
    }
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

// A deck writes the same values many times over; each text is made once,
// with the value the solver reads back from it, and a value that is not
// finite is refused every time it comes.
TEST(DeckNumbers, TextsOfRepeatedValuesAreThoseOfTheirFirstWriting)
{
    DeckRealTexts texts;
    const double values[] = {1.0 / 3.0, -0.005, 7e12, 0.0, -0.0, 1.49e-7, 1.0 / 3.0, -0.005, 7e12, 1.49e-7};
    for (const double v : values) {
        const DeckReal& real = texts.Of(v);
        EXPECT_EQ(real.text, DeckRealText(v)) << v;
        EXPECT_EQ(real.written, WrittenValue(DeckRealText(v))) << v;
        EXPECT_EQ(&real, &texts.Of(v)) << v;
    }
    const DeckReal& third = texts.Of(1.0 / 3.0);
    for (int k = 0; k < 1000; ++k) texts.Of(k * 0.125);  // references stay valid as the texts grow
    EXPECT_EQ(third.text, ".333333333");
    for (int k = 0; k < 2; ++k) {
        EXPECT_THROW(texts.Of(std::numeric_limits<double>::infinity()), KorvelError);
        EXPECT_THROW(texts.Of(std::numeric_limits<double>::quiet_NaN()), KorvelError);
    }
}

}  // namespace
}  // namespace korvel::analysis
