// The axial-force diagram against hand-worked page coordinates: the band
// corners, the two hatchings and their colours, and the end labels.
//
// The convention: the stored end forces Ni, Nj act on the member's ends, so
// a member in tension has Ni < 0 < Nj. It is in tension when
// F·Nj − F·Ni ≥ 0: its band is hatched straight across (n + 1 lines) in
// TensionColor; otherwise diagonally (n lines) in CompressionColor. Each
// label is the member's axial force at that end, tension positive: −F·Ni at
// end I, +F·Nj at end J, so both ends read the same without a member load.
#include "result_painter_fixture.h"

namespace korvel::drawing::testing {
namespace {

using AxialDiagram = ResultPainterTest;

// Ni −3, Nj 3 (tension): the band is s·3 = 2.84 m wide at both ends (half
// 142 twips); side 1 is 400 twips = 7.05 mm long, n = Int(7.05 / 2) = 3,
// d = 4/3 m; four lines across, the first and last on the band's ends.
TEST_F(AxialDiagram, TensionGivesTheOutlineAndFourLinesStraightAcrossReadPositive)
{
    StressRows({1});
    Stress(1, 1).Ni = -3;
    Stress(1, 1).Nj = 3;
    RecordingSurface s;
    DrawNormalData(host, s, OpenModelDrawing(flags), Results, 3, 1);

    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 8u);
    ExpectLine(lines[0], {100, 442}, {500, 442}, "C to D");
    ExpectLine(lines[1], {100, 158}, {500, 158}, "A to B");
    ExpectLine(lines[2], {100, 158}, {100, 442}, "A to C");
    ExpectLine(lines[3], {500, 158}, {500, 442}, "B to D");
    const double step = 400.0 / 3;
    for (int i = 0; i <= 3; ++i) ExpectLine(lines[4 + i], {100 + i * step, 158}, {100 + i * step, 442}, "across");
    for (const Op& l : lines) EXPECT_EQ(l.colour, 0xFF0000) << "TensionColor";

    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "3.0") << "−Ni at end I";
    ExpectPoint(AnchorOf(s, texts[0], 6).x, AnchorOf(s, texts[0], 6).y, {128, 280}, "start label");
    EXPECT_EQ(texts[1].text, "3.0") << "+Nj at end J";
    ExpectPoint(AnchorOf(s, texts[1], 2).x, AnchorOf(s, texts[1], 2).y, {472, 320}, "end label");
    EXPECT_EQ(texts[0].colour, 0x00FF00);
    EXPECT_TRUE(port.messages.empty());
}

// Ni 3, Nj −3 (compression): the outline and three diagonals, each leaning
// one step towards the end, read negative at both ends.
TEST_F(AxialDiagram, CompressionGivesTheOutlineAndThreeDiagonalsReadNegative)
{
    StressRows({1});
    Stress(1, 1).Ni = 3;
    Stress(1, 1).Nj = -3;
    RecordingSurface s;
    DrawNormalData(host, s, OpenModelDrawing(flags), Results, 3, 1);

    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 7u);
    ExpectLine(lines[0], {100, 442}, {500, 442}, "C to D");
    ExpectLine(lines[1], {100, 158}, {500, 158}, "A to B");
    const double step = 400.0 / 3;
    for (int i = 0; i < 3; ++i)
        ExpectLine(lines[4 + i], {100 + i * step, 158}, {100 + (i + 1) * step, 442}, "diagonal");
    for (const Op& l : lines) EXPECT_EQ(l.colour, 0xFF) << "CompressionColor";
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"-3.0", "-3.0"}));
}

// Each label belongs to its end whichever way the member is drawn: a member
// from node I at (4, 0) to node J at (0, 0) is drawn from J. With a member
// load the two ends differ: tension 1 at I rising to 3 at J.
TEST_F(AxialDiagram, EachEndReadsItsOwnForceWhicheverWayTheMemberIsDrawn)
{
    struct Case {
        const char* name;
        double iX, jX;
        double Ni, Nj;
        std::vector<std::string> labels;  // start, end as drawn
    };
    const Case cases[] = {
        {"drawn from I, tension", 0, 4, -1, 3, {"1.0", "3.0"}},
        {"drawn from J, tension", 4, 0, -1, 3, {"3.0", "1.0"}},
        {"drawn from I, compression", 0, 4, 2, -1, {"-2.0", "-1.0"}},
        {"drawn from J, compression", 4, 0, 2, -1, {"-1.0", "-2.0"}},
    };
    for (const Case& c : cases) {
        Nodes(host, {{1, c.iX, 0}, {2, c.jX, 0}});
        StressRows({1});
        Stress(1, 1).Ni = c.Ni;
        Stress(1, 1).Nj = c.Nj;
        RecordingSurface s;
        DrawNormalData(host, s, OpenModelDrawing(flags), Results, 3, 1);
        EXPECT_EQ(Texts(s), c.labels) << c.name;
        const bool tension = c.Nj - c.Ni >= 0;
        EXPECT_EQ(s.Of(Kind::Line).size(), tension ? 8u : 7u) << c.name;
    }
}

TEST_F(AxialDiagram, MonochromePageDrawsBothBandsBlack)
{
    core::PrintColorMode = 1;
    StressRows({1});
    for (const double sign : {1.0, -1.0}) {
        Stress(1, 1).Ni = -3 * sign;
        Stress(1, 1).Nj = 3 * sign;
        RecordingSurface s;
        s.SetOnPage(true);
        DrawNormalData(host, s, OpenModelDrawing(flags), Results, 3, 1);
        ASSERT_FALSE(s.Of(Kind::Line).empty());
        for (const Op& l : s.Of(Kind::Line)) EXPECT_EQ(l.colour, 0);
        for (const Op& t : s.Of(Kind::Text)) EXPECT_EQ(t.colour, 0);
    }
    core::PrintColorMode = 2;
    RecordingSurface colour;
    DrawNormalData(host, colour, OpenModelDrawing(flags), Results, 3, 1);
    EXPECT_EQ(colour.Of(Kind::Line)[0].colour, 0xFF);
}

// Ni −1, Nj 3 (tension rising along the member): half widths 47.33 and 142
// twips (s = 2.84 / 3); the lines across join points at equal fractions of
// the two long sides.
TEST_F(AxialDiagram, DifferentEndForcesGiveATrapezoid)
{
    StressRows({1});
    Stress(1, 1).Ni = -1;
    Stress(1, 1).Nj = 3;
    RecordingSurface s;
    DrawNormalData(host, s, OpenModelDrawing(flags), Results, 3, 1);
    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 8u) << "N(J) − N(I) = 4: straight across";
    const double h = 100 * 2.84 / 3 / 2;  // start half width in twips
    ExpectLine(lines[1], {100, 300 - h}, {500, 158}, "A to B");
    ExpectLine(lines[0], {100, 300 + h}, {500, 442}, "C to D");
    const double rise = (142 - h) / 3;
    ExpectLine(lines[5], {100 + 400.0 / 3, 300 - h - rise}, {100 + 400.0 / 3, 300 + h + rise}, "first inner line");
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"1.0", "3.0"}));
}

// N(J) − N(I) = 0 counts as tension.
TEST_F(AxialDiagram, ZeroForcesGiveABandOfWidthZeroWithoutLabels)
{
    StressRows({1});
    RecordingSurface s;
    DrawNormalData(host, s, OpenModelDrawing(flags), Results, 3, 1);
    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 8u);
    for (const Op& l : lines) {
        EXPECT_DOUBLE_EQ(l.y1, 300);
        EXPECT_DOUBLE_EQ(l.y2, 300);
        EXPECT_EQ(l.colour, 0xFF0000);
    }
    EXPECT_TRUE(s.Of(Kind::Text).empty());
}

// A band shorter than 2 mm on the page still gets one step.
TEST_F(AxialDiagram, ShortBandGetsOneStep)
{
    Nodes(host, {{1, 0, 0}, {2, 0.05, 0}});
    StressRows({1});
    Stress(1, 1).Ni = 1;
    Stress(1, 1).Nj = 2;
    RecordingSurface across;
    DrawNormalData(host, across, OpenModelDrawing(flags), Results, 3, 1);
    EXPECT_EQ(across.Of(Kind::Line).size(), 6u) << "tension: outline and its two end lines";
    Stress(1, 1).Nj = 0;
    RecordingSurface diagonal;
    DrawNormalData(host, diagonal, OpenModelDrawing(flags), Results, 3, 1);
    EXPECT_EQ(diagonal.Of(Kind::Line).size(), 5u) << "compression: outline and one diagonal";
}

TEST_F(AxialDiagram, NearlyVerticalMemberHasItsLabelsAtNinetyDegrees)
{
    Nodes(host, {{1, 0, -2}, {2, 0.000005, 2}});
    StressRows({1});
    Stress(1, 1).Ni = -3;
    Stress(1, 1).Nj = -3;
    RecordingSurface s;
    DrawNormalData(host, s, OpenModelDrawing(flags), Results, 3, 1);
    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].value, 90);
    EXPECT_EQ(texts[1].value, 90);
}

}  // namespace
}  // namespace korvel::drawing::testing
