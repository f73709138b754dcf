// The files beside the deck: the companion of exact values read back as it
// was written (and nothing of a damaged one), the measured accuracy's line,
// and the reading of exact values into a deck field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solver/deck_companion.h"
#include "solver/deck_reader.h"

namespace korvel::solver {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace deck_companion_test {
namespace {

std::vector<std::string_view> Views(const std::vector<std::string>& lines) { return {lines.begin(), lines.end()}; }

TEST(DeckCompanion, ExactValuesReadBackAsTheyWereWritten)
{
    ExactValues exact;
    exact.fingerprint = 0x0123456789abcdefull;
    exact.lines = 126;
    exact.ownNodes = 14;
    exact.values = {{3, 0.1L}, {7, -6.3000000000000007105L}, {95, 1.0L / 3}};
    const std::vector<std::string> lines = ExactValuesLines(exact);
    const std::optional<ExactValues> back = ParseExactValues(Views(lines));
    ASSERT_TRUE(back);
    EXPECT_EQ(exact.fingerprint, back->fingerprint);
    EXPECT_EQ(exact.lines, back->lines);
    EXPECT_EQ(exact.ownNodes, back->ownNodes);
    EXPECT_EQ(exact.values, back->values);

    // A companion cut short, with a damaged value, or out of order is none.
    for (const auto& damage : {std::pair<std::size_t, std::string>{lines.size() - 1, ""},
                               {4, "7 -6.3x"},
                               {5, "5 0.3"},
                               {1, "DECK zz 126"},
                               {0, "KORVEL EXACT VALUES 2"}}) {
        std::vector<std::string> damaged = lines;
        damaged[damage.first] = damage.second;
        EXPECT_FALSE(ParseExactValues(Views(damaged))) << damage.second;
    }
}

// The companion's file in one piece holds its lines, each ended by CR LF:
// values of every kind (a double, a long double's two parts, negative, tiny).
TEST(DeckCompanion, TheTextInOnePieceIsTheLinesEndedByCrLf)
{
    ExactValues exact;
    exact.fingerprint = 0xfedcba9876543210ull;
    exact.lines = 83739;
    exact.ownNodes = 1000;
    exact.values = {{0, 0.1L}, {12, -6.3000000000000007105L}, {4096, 1.0L / 3}, {123456789, -1e-300L / 7}};
    std::string joined;
    for (const std::string& line : ExactValuesLines(exact)) joined += line + "\r\n";
    EXPECT_EQ(joined, ExactValuesText(exact));
    EXPECT_EQ("KORVEL EXACT VALUES 1\r\nDECK fedcba9876543210 83739\r\nNODES 1000\r\n0 0.1 ",
              ExactValuesText(exact).substr(0, 70));
    EXPECT_TRUE(ExactValuesText(exact).ends_with("\r\nEND\r\n"));
}

TEST(DeckCompanion, TheMeasuredAccuracyReadsBack)
{
    for (const MeasuredAccuracy& a :
         {MeasuredAccuracy{1.2751639713431855e-08, 13, 2}, MeasuredAccuracy{0.0, 1, 1}, MeasuredAccuracy{INFINITY, 7, 3}}) {
        const std::string line = AccuracyLine(a);
        const std::optional<MeasuredAccuracy> back = ParseAccuracyLine(line);
        ASSERT_TRUE(back) << line;
        EXPECT_EQ(a.error, back->error);
        EXPECT_EQ(a.deckNode, back->deckNode);
        EXPECT_EQ(a.direction, back->direction);
    }
    EXPECT_EQ("ACCURACY inf 7 RY", AccuracyLine({INFINITY, 7, 3}));
    for (const char* damaged : {"", "ACCURACY 1e-9 1", "ACCURACY -1 1 X", "ACCURACY nan 1 X", "ACCURACY 1 1 Y"}) {
        EXPECT_FALSE(ParseAccuracyLine(damaged)) << damaged;
    }
}

std::string Pad(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// A deck of one horizontal member on a fixed node and an inclined roller at
// angle 0 (direction (6.123E-17, 0, 1), as the deck writes it), whose
// section's fields are written in the fixed and the exponent forms.
std::vector<std::string> RollerDeck()
{
    const std::string node = "    0    1    0    1    0    1";
    return {
        Pad("", 85) + "%Ver.4",
        Pad("    2    2    1    0    0    0    0    0    0", 85) + "%力（質量)単位系=2長さ単位系=0",
        Pad("    1" + node + "         0                   0", 80),
        Pad("    2" + node + "         4                   0", 80),
        Pad("    2    1    1    0    1", 80),
        Pad("    1  20000000        .5", 80),
        Pad("    1.012345678.012345678         01.23457E-7.000123456.000123456", 80),
        "",
        "",
        "",
        Pad("    1    1    2         1    1    0               000000000000", 80),
        "         0        -1         ",
        Pad("    7    4", 80),
        "         1",
        Pad("    1                        1    1              0         0         0", 80),
        Pad("        -1         0         0", 80),
        Pad("    1                        1    1              0         0         0", 80),
        Pad("         0         0        -1", 80),
        Pad("    1                        1    1              0         0         0", 80),
        Pad("         0        -1         0", 80),
        Pad("    2                        1    1              0         0         0", 80),
        Pad(" 6.123E-17         0         1", 80),
        Pad("    2    1         1                 -3", 80),
        "",
        "         1",
    };
}

// Each exact value is taken where it rounds to its field's text (half a unit
// of the last place its writer rounded to: a fixed form to all the decimals
// its columns left, an exponent form to its mantissa's digits), a direction
// cosine also within the rounding of a double unit vector.
TEST(DeckCompanion, EachExactValueIsTakenWhereItRoundsToItsText)
{
    const std::vector<std::string> lines = RollerDeck();
    DeckFingerprint fingerprint;
    for (const std::string& line : lines) fingerprint.Line(line);
    // Fields: node coordinates 0..3, material 4, 5, section set 6..11, the
    // boundary elements' values and directions 12..35, the load 36, 37.
    const struct {
        std::size_t field;
        long double value;
        bool taken;
    } cases[] = {
        {6, 0.0123456784L, true},     // ".012345678": 9 decimals
        {7, 0.012345675L, false},     // more than half a unit off
        {9, 1.234567e-7L, true},      // "1.23457E-7": 5 decimals of the mantissa
        {10, 0.0001234561L, true},    // ".000123456"
        {11, 0.00012347L, false},
        {4, 20000000.04L, true},      // "20000000": one decimal left
        {33, -2.5e-20L, true},        // the cosine of 90° in long double
        {34, 1e-15L, false},          // not a cosine
        {36, 1.0000000004L, true},
    };
    ExactValues companion;
    companion.fingerprint = fingerprint.Value();
    companion.lines = fingerprint.Lines();
    companion.ownNodes = 2;
    for (const auto& c : cases) companion.values.emplace_back(c.field, c.value);
    std::sort(companion.values.begin(), companion.values.end());
    const Deck deck = ReadDeck(Views(lines), &companion);
    EXPECT_EQ(2, deck.ownNodes);
    const ExactDeck exact = ExactValuesOf(deck);
    const long double read[] = {exact.sections[0].ax, exact.sections[0].a2, exact.sections[0].j, exact.sections[0].i2,
                                exact.sections[0].i3, exact.materials[0].E, exact.boundaries[3].dir[0],
                                exact.boundaries[3].dir[1], exact.loads[1][0]};
    const double text[] = {deck.sections[0].ax, deck.sections[0].a2, deck.sections[0].j, deck.sections[0].i2,
                           deck.sections[0].i3, deck.materials[0].E, deck.boundaries[3].dir[0],
                           deck.boundaries[3].dir[1], deck.loads[1][0]};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].field);
        EXPECT_EQ(cases[k].taken ? cases[k].value : static_cast<long double>(text[k]), read[k]);
    }

    // The companion of another deck counts for nothing.
    companion.fingerprint ^= 1;
    EXPECT_TRUE(ReadDeck(Views(lines), &companion).exact.empty());
}

}  // namespace
}  // namespace deck_companion_test
}  // namespace korvel::solver
