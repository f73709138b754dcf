// Reading the fixed-column deck: the fields of every card, and clear errors
// for decks that cannot be read.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "deck_builder.h"
#include "platform/numtext.h"
#include "solver/deck_reader.h"

namespace korvel::solver {
namespace {

using testing::Card;

// The tests below put their faults in by position, counted from zero: 1 holds the counts, 2 and 3
// the nodes, 4 the beam group's header, 5 the material, 12 the beam, 13 the axes card and 16 the
// first boundary element. A card added or moved here shifts those positions and makes the tests
// damage a different card.
std::vector<std::string> SmallDeck()
{
    return {
        Card({{86, "%Ver.4"}}, 85),
        Card({{1, "    2"}, {6, "    2"}, {11, "    1"}, {16, "    0    0    0    0    0    0"}}, 85),
        Card({{1, "    1"}, {6, "    0    1    0    1    0    1"}, {36, "       1.5"}, {56, "        -2"}}),
        Card({{1, "    2"}, {6, "    0    1    0    1    0    1"}, {36, "         4"}, {56, " 1.250E-03"}}),
        Card({{1, "    2"}, {6, "    1"}, {11, "    1"}, {16, "    1"}, {21, "    1"}}),
        Card({{1, "    1"}, {6, "  20000000"}, {16, "      0.25"}}),
        Card({{1, "    1"}, {6, "      0.01"}, {16, "      0.01"}, {26, "     0.005"}, {36, "     0.001"},
              {46, "     0.001"}, {56, "     0.001"}}),
        "",
        "",
        "",
        Card({{1, "    1"}, {6, "       1.5"}, {26, "        -3"}, {46, "      2.25"}}),
        Card({{6, "         0"}, {26, "        -3"}, {46, "     -2.25"}}),
        Card({{1, "    1"}, {6, "    1"}, {11, "    2"}, {21, "    1"}, {26, "    1"}, {31, "    1"},
              {51, "000010"}, {57, "000000"}}),
        "         0        -1         ",
        Card({{1, "    7"}, {6, "    2"}}),
        "         1",
        Card({{1, "    1"}, {26, "    1"}, {31, "    1"}, {41, "     -0.01"}, {51, "         0"}, {61, "         0"}}),
        Card({{1, "        -1"}, {11, "         0"}, {21, "         0"}}),
        Card({{1, "    2"}, {26, "    1"}, {31, "    1"}, {41, "         0"}, {51, "     0.002"}, {61, "       500"}}),
        Card({{1, "         0"}, {11, "        -1"}, {21, "         0"}}),
        Card({{1, "    2"}, {6, "    1"}, {11, "         5"}, {31, "        -7"}, {51, "       0.5"}}),
        Card({{1, "    2"}, {6, "    1"}, {11, "         1"}}),
        "",
        "         1",
    };
}

// The cards leave unused columns blank, so the values stand apart and a field read from its
// neighbour's columns shows as a wrong number.
TEST(DeckReader, ReadsEveryCardOfASmallDeck)
{
    const Deck d = ReadDeck(SmallDeck());
    ASSERT_EQ(2u, d.nodes.size());
    EXPECT_EQ(1.5, d.nodes[0].x);
    EXPECT_EQ(-2.0, d.nodes[0].z);
    EXPECT_EQ(0.00125, d.nodes[1].z);
    EXPECT_EQ((std::array<int, 6>{0, 1, 0, 1, 0, 1}), d.nodes[1].restraint);
    ASSERT_EQ(1u, d.materials.size());
    EXPECT_EQ(2e7, d.materials[0].E);
    EXPECT_EQ(0.25, d.materials[0].nu);
    ASSERT_EQ(1u, d.sections.size());
    EXPECT_EQ(0.01, d.sections[0].ax);
    EXPECT_EQ(0.005, d.sections[0].a3);
    EXPECT_EQ(0.001, d.sections[0].i2);
    ASSERT_EQ(1u, d.fixedEndSets.size());
    EXPECT_EQ(1.5, d.fixedEndSets[0].f[0]);
    EXPECT_EQ(-3.0, d.fixedEndSets[0].f[2]);
    EXPECT_EQ(2.25, d.fixedEndSets[0].f[4]);
    // The fixed-end set spans two cards of six ten-column fields starting at column 6. The second
    // card continues at f[6], so its column 46, the fifth field, is f[10].
    EXPECT_EQ(-2.25, d.fixedEndSets[0].f[10]);
    ASSERT_EQ(1u, d.beams.size());
    EXPECT_EQ(1, d.beams[0].nodeI);
    EXPECT_EQ(2, d.beams[0].nodeJ);
    EXPECT_EQ(1, d.beams[0].fixedEndSet);
    EXPECT_TRUE(d.beams[0].released[4]);
    EXPECT_FALSE(d.beams[0].released[10]);
    ASSERT_EQ(2u, d.boundaries.size());
    EXPECT_EQ(-0.01, d.boundaries[0].disp);
    EXPECT_EQ(-1.0, d.boundaries[0].dir[0]);
    EXPECT_EQ(0.002, d.boundaries[1].rot);
    EXPECT_EQ(500.0, d.boundaries[1].stiffness);
    // Two load cards on node 2 add up.
    EXPECT_EQ(6.0, d.loads[1][0]);
    EXPECT_EQ(-7.0, d.loads[1][2]);
    EXPECT_EQ(0.5, d.loads[1][4]);
    // Node 1 has no load card, yet it has its own entry, which stays zero.
    EXPECT_EQ(0.0, d.loads[0][0]);
}

TEST(DeckReader, NamesTheLineOfAFieldThatIsNotANumber)
{
    std::vector<std::string> lines = SmallDeck();
    // The replacement is ten characters long, like the field in columns 6-15 it overwrites. A
    // shorter or longer text would shift the Poisson's ratio behind it and could raise the error
    // for another field.
    lines[5].replace(5, 10, "  2.0E+7x ");
    try {
        ReadDeck(lines);
        FAIL() << "no error";
    } catch (const DeckError& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("6 行目")) << e.what();
        // The field is quoted whole, its blanks included.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("「  2.0E+7x 」")) << e.what();
    }
}

// Every field reads as its text reads (numtext::Val, character by
// character), wherever its text stands within its columns, whatever stands
// right beside it, and where the card ends inside it: random node cards.
TEST(DeckReader, ReadsEveryFieldAsItsTextReadsWhereverTheTextStands)
{
    // The fixed seed gives the same cards on each run, so a trial number printed with a failure is
    // enough to reproduce it.
    std::mt19937_64 random(2026);
    // Yields 0 to n - 1, and n must be at least 1.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // A number of at most `width` characters: an integer, a plain decimal or
    // an exponent form, with a sign at times.
    const auto number = [&](int width) {
        std::string text;
        if (pick(4) == 0) text += pick(2) == 0 ? '-' : '+';
        const int digits = 1 + pick(6);
        // With three digits the draw is 0 to 5: 0, 1 and 2 put the point before that digit, as in
        // ".123" or "12.3", while 3, 4 and 5 leave an integer.
        const int point = pick(digits + 3);  // past the digits: none
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + pick(10));
        }
        // A sign, six digits and a point make at most eight characters, which fits the ten
        // columns. The exponent adds four more, so it is appended where the text has six or fewer;
        // otherwise the placing below would be given a negative range.
        if (pick(8) == 0 && static_cast<int>(text.size()) + 4 <= width) text += pick(2) == 0 ? "E-3" : "e+02";
        return text;
    };
    // The text placed anywhere in the field, blanks (and at times a tab)
    // around it.
    const auto field = [&](int width, const std::string& text) {
        std::string f(static_cast<std::size_t>(width), ' ');
        // An eight-character text in ten columns can start at 0, 1 or 2; one that fills the field
        // leaves 0 as its sole place.
        const int at = pick(width - static_cast<int>(text.size()) + 1);
        f.replace(static_cast<std::size_t>(at), text.size(), text);
        // The tab takes the place of a blank just left of the text, so the field keeps its width.
        // A text at the field's start has no such blank.
        if (pick(10) == 0 && at > 0) f[static_cast<std::size_t>(at - 1)] = '\t';
        return f;
    };
    for (int trial = 0; trial < 3000; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<std::string> lines = SmallDeck();
        std::string card = field(5, "1");
        for (int k = 0; k < 6; ++k) card += field(5, pick(2) == 0 ? "0" : "1");
        std::string coordinates[3];
        for (std::string& c : coordinates) {
            c = pick(5) == 0 ? std::string(10, ' ') : field(10, number(10));
            card += c;
        }
        // Something right after the last field, or the card ending inside it.
        if (pick(3) == 0) {
            // The x lands in column 66, directly after Z's last column 65, so a reader that ran
            // past its field would pick it up.
            card += "x" + std::string(static_cast<std::size_t>(pick(70)), ' ') + "%";
        } else if (pick(2) == 0) {
            // Nine characters at most come off the 65, so at least one column of Z remains and the
            // six restraint codes stay whole.
            const std::string cut = card.substr(0, card.size() - static_cast<std::size_t>(pick(10)));
            const std::string rest = cut.substr(55);
            // A cut can split a number in the middle of its exponent. Such a cut is dropped and
            // the card stays whole, since this test is about fields that can be read.
            if (rest.find_first_not_of(' ') == std::string::npos || numtext::IsCompleteNumber(rest)) {
                card = cut;
                // The expected value must follow the shortened text: a field ending in "12345"
                // that loses two characters is compared as "123".
                coordinates[2] = rest;
            }
        }
        lines[2] = card;
        const Deck d = ReadDeck(lines);
        const double read[3] = {d.nodes[0].x, d.nodes[0].y, d.nodes[0].z};
        for (int c = 0; c < 3; ++c) {
            const double expected = numtext::Val(coordinates[c]);
            // Comparing bytes tells -0.0 from 0.0, which == would treat as equal; the generator
            // can produce a text such as "-0".
            ASSERT_EQ(0, std::memcmp(&read[c], &expected, sizeof expected)) << "「" << coordinates[c] << "」";
        }
        for (int k = 0; k < 6; ++k) {
            ASSERT_EQ(static_cast<int>(numtext::Val(card.substr(5 + 5 * static_cast<std::size_t>(k), 5))),
                      d.nodes[0].restraint[static_cast<std::size_t>(k)]);
        }
    }
}

TEST(DeckReader, RefusesDecksItCannotRead)
{
    // The line here is an index into the deck, counted from zero, not the line number a message
    // would give.
    struct Case {
        const char* what;
        int line;
        std::string text;
    };
    const std::vector<Case> cases{
        {"node out of order", 3, Card({{1, "    3"}, {6, "    0    1    0    1    0    1"}})},
        {"two load cases", 1, Card({{1, "    2"}, {6, "    2"}, {11, "    2"}}, 85)},
        {"unknown element group", 4, Card({{1, "    5"}, {6, "    1"}})},
        {"beam node outside the deck", 12, Card({{1, "    1"}, {6, "    1"}, {11, "    9"}, {21, "    1"}, {26, "    1"}})},
        {"release code", 12,
         Card({{1, "    1"}, {6, "    1"}, {11, "    2"}, {21, "    1"}, {26, "    1"}, {51, "000020"}})},
        {"negative spring", 16, Card({{1, "    1"}, {26, "    1"}, {31, "    1"}, {61, "        -5"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh deck for each case keeps the replaced card the one difference from a deck that
        // reads.
        std::vector<std::string> lines = SmallDeck();
        lines[c.line] = c.text;
        EXPECT_THROW(ReadDeck(lines), DeckError);
    }
    std::vector<std::string> truncated = SmallDeck();
    // Fourteen lines end with the axes card, while the counts card still announces two element
    // groups, so the boundary group is absent.
    truncated.resize(14);
    EXPECT_THROW(ReadDeck(truncated), DeckError);
}

// A restraint code and the beam's axes card are read as numbers whatever
// their texts, as long as they hold the values allowed.
TEST(DeckReader, ReadsCodesAndTheAxesCardInAnyTextOfTheirValues)
{
    // The texts are five characters each, so the codes after them keep their columns. A blank
    // counts as 0, and 0.5 is refused rather than cut down to 0.
    const struct {
        const char* code;
        int value;  // -1: refused
    } codes[] = {{"    1", 1}, {"0    ", 0}, {"  1.0", 1}, {"   +1", 1}, {"   -0", 0}, {"  1e0", 1}, {"\t   1", 1},
                 {"     ", 0}, {"    2", -1}, {"   -1", -1}, {"  0.5", -1}, {"   1x", -1}};
    for (const auto& c : codes) {
        SCOPED_TRACE(c.code);
        std::vector<std::string> lines = SmallDeck();
        lines[3].replace(10, 5, c.code);  // node 2, the Y code in columns 11-15
        if (c.value < 0) {
            EXPECT_THROW(ReadDeck(lines), DeckError);
        } else {
            EXPECT_EQ(c.value, ReadDeck(lines).nodes[1].restraint[1]);
        }
    }
    // The two ten-column fields must read 0 and -1. A blank first field passes because a blank is
    // 0; a blank second field is refused for the same reason.
    const struct {
        const char* card;
        bool read;
    } axes[] = {{"         0        -1", true},  {"       0.0       -1.", true}, {"        +0 -1.000000", true},
                {"0         -1        ", true},  {"                  -1", true}, {"         1        -1", false},
                {"         0         0", false}, {"         0          ", false}, {"         0       -1x", false}};
    for (const auto& a : axes) {
        SCOPED_TRACE(a.card);
        std::vector<std::string> lines = SmallDeck();
        lines[13] = a.card;
        if (a.read) {
            EXPECT_EQ(1u, ReadDeck(lines).beams.size());
        } else {
            EXPECT_THROW(ReadDeck(lines), DeckError);
        }
    }
}

TEST(DeckReader, ReadsRealFieldsInTheFixedAndTheExponentFormsAlike)
{
    const struct {
        const char* field;
        double value;
    } cases[] = {{"1.49000E-7", 1.49e-7}, {"     -.005", -0.005}, {"-.25881905", -0.25881905}, {"7.00000E12", 7e12},
                 {"-7.0000E12", -7e12},   {" 1.250E-03", 0.00125}, {"  20000000", 2e7},          {"       0.5", 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::vector<std::string> lines = SmallDeck();
        // A text that fills its ten columns touches the restraint code in column 35: "1.49000E-7"
        // follows a 1 and the card shows "11.49000E-7". The column positions alone separate the
        // two.
        lines[2].replace(35, 10, c.field);  // node 1, X in columns 36-45
        EXPECT_EQ(ReadDeck(lines).nodes[0].x, c.value);
    }
}

// The peak resident memory of this process so far, MiB.
double PeakMiB()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // The kernel gives this figure in kB. The conversion skips the blanks after the
        // six-character label and stops at the unit, so 65536 kB gives 64.
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    // Where the line cannot be found, both readings are 0 and the test below rests on the messages
    // alone.
    return 0.0;
}

TEST(DeckReader, RefusesCountsBeyondFiveColumnsOrBeyondItsCardsBeforeSettingAnythingAside)
{
    // "  1e9" once made the reader set aside a billion nodes (48 GB).
    struct Case {
        const char* what;
        int line;
        std::string text;
        const char* message;
    };
    // "1.0E5" fits in five columns though its value has six digits, so the limit applies to the
    // value. A count of 99999 is within the limit and is refused because the deck has far fewer
    // lines.
    const std::vector<Case> cases{
        {"node count 1e9", 1, Card({{1, "  1e9"}, {6, "    2"}, {11, "    1"}}, 85), "節点数（1000000000）が上限 99999 を超えています"},
        {"node count 1e5", 1, Card({{1, "1.0E5"}, {6, "    2"}, {11, "    1"}}, 85), "節点数（100000）が上限 99999 を超えています"},
        {"more nodes than cards", 1, Card({{1, "99999"}, {6, "    2"}, {11, "    1"}}, 85),
         "節点数 99999 に対して節点の行が足りません"},
        {"element groups 1e9", 1, Card({{1, "    2"}, {6, "  1e9"}, {11, "    1"}}, 85), "要素グループ数（1000000000）が上限"},
        {"beams 1e9", 4, Card({{1, "    2"}, {6, "  1e9"}, {11, "    1"}, {16, "    1"}, {21, "    1"}}), "要素数（1000000000）が上限"},
    };
    // The peak does not fall when memory is released, so a large block taken and freed during a
    // refusal would still show in the difference at the end.
    const double before = PeakMiB();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = SmallDeck();
        lines[c.line] = c.text;
        try {
            ReadDeck(lines);
            // Unlike FAIL, this does not leave the test, so the remaining cases and the memory
            // check still run.
            ADD_FAILURE() << "read";
        } catch (const DeckError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_LT(PeakMiB() - before, 64.0);
}

}  // namespace
}  // namespace korvel::solver
