// The axial-force diagram against hand-worked page coordinates: the band
// corners, the two hatchings and their colours, and the end labels.
#include "result_painter_fixture.h"

namespace korvel::drawing::testing {
namespace {

using AxialDiagram = ResultPainterTest;

// Ni −3, Nj 3: the band is s·3 = 2.84 m wide at both ends (half 142 twips);
// side 1 is 400 twips = 7.05 mm long, n = Int(7.05 / 2) = 3, d = 4/3 m.
TEST_F(AxialDiagram, RisingForceGivesTheOutlineAndThreeDiagonals)
{
    StressRows({1});
    Stress(1, 1).Ni = -3;
    Stress(1, 1).Nj = 3;
    RecordingSurface s;
    DrawNormalData(host, s, 3, 1);

    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 7u);
    ExpectLine(lines[0], {100, 442}, {500, 442}, "C to D");
    ExpectLine(lines[1], {100, 158}, {500, 158}, "A to B");
    ExpectLine(lines[2], {100, 158}, {100, 442}, "A to C");
    ExpectLine(lines[3], {500, 158}, {500, 442}, "B to D");
    const double step = 400.0 / 3;
    for (int i = 0; i < 3; ++i)
        ExpectLine(lines[4 + i], {100 + i * step, 158}, {100 + (i + 1) * step, 442}, "diagonal");
    for (const Op& l : lines) EXPECT_EQ(l.colour, 0xFF0000) << "TensionColor";

    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "-3.0");
    ExpectPoint(AnchorOf(s, texts[0], 6).x, AnchorOf(s, texts[0], 6).y, {128, 280}, "start label");
    EXPECT_EQ(texts[1].text, "3.0");
    ExpectPoint(AnchorOf(s, texts[1], 2).x, AnchorOf(s, texts[1], 2).y, {472, 320}, "end label");
    EXPECT_EQ(texts[0].colour, 0x00FF00);
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(AxialDiagram, FallingForceGivesFourLinesStraightAcross)
{
    StressRows({1});
    Stress(1, 1).Ni = 3;
    Stress(1, 1).Nj = -3;
    RecordingSurface s;
    DrawNormalData(host, s, 3, 1);

    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 8u);
    const double step = 400.0 / 3;
    for (int i = 0; i <= 3; ++i) ExpectLine(lines[4 + i], {100 + i * step, 158}, {100 + i * step, 442}, "across");
    for (const Op& l : lines) EXPECT_EQ(l.colour, 0xFF) << "CompressionColor";
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"3.0", "-3.0"}));
}

TEST_F(AxialDiagram, MonochromePageDrawsBothBandsBlack)
{
    core::PrintColorMode = 1;
    OutputDevice = -1;
    StressRows({1});
    for (const double sign : {1.0, -1.0}) {
        Stress(1, 1).Ni = -3 * sign;
        Stress(1, 1).Nj = 3 * sign;
        RecordingSurface s;
        DrawNormalData(host, s, 3, 1);
        ASSERT_FALSE(s.Of(Kind::Line).empty());
        for (const Op& l : s.Of(Kind::Line)) EXPECT_EQ(l.colour, 0);
        for (const Op& t : s.Of(Kind::Text)) EXPECT_EQ(t.colour, 0);
    }
    core::PrintColorMode = 2;
    RecordingSurface colour;
    DrawNormalData(host, colour, 3, 1);
    EXPECT_EQ(colour.Of(Kind::Line)[0].colour, 0xFF);
}

// Ni −1, Nj −3: half widths 47.33 and 142 twips (s = 2.84 / 3); the lines
// across join points at equal fractions of the two long sides.
TEST_F(AxialDiagram, DifferentEndForcesGiveATrapezoid)
{
    StressRows({1});
    Stress(1, 1).Ni = -1;
    Stress(1, 1).Nj = -3;
    RecordingSurface s;
    DrawNormalData(host, s, 3, 1);
    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 8u) << "N(J) − N(I) = −2: straight across";
    const double h = 100 * 2.84 / 3 / 2;  // start half width in twips
    ExpectLine(lines[1], {100, 300 - h}, {500, 158}, "A to B");
    ExpectLine(lines[0], {100, 300 + h}, {500, 442}, "C to D");
    const double rise = (142 - h) / 3;
    ExpectLine(lines[5], {100 + 400.0 / 3, 300 - h - rise}, {100 + 400.0 / 3, 300 + h + rise}, "first inner line");
}

TEST_F(AxialDiagram, ZeroForcesGiveABandOfWidthZeroWithoutLabels)
{
    StressRows({1});
    RecordingSurface s;
    DrawNormalData(host, s, 3, 1);
    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 7u);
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
    Nodes({{1, 0, 0}, {2, 0.05, 0}});
    StressRows({1});
    Stress(1, 1).Ni = 1;
    Stress(1, 1).Nj = 2;
    RecordingSurface tension;
    DrawNormalData(host, tension, 3, 1);
    EXPECT_EQ(tension.Of(Kind::Line).size(), 5u) << "outline and one diagonal";
    Stress(1, 1).Nj = 0;
    RecordingSurface across;
    DrawNormalData(host, across, 3, 1);
    EXPECT_EQ(across.Of(Kind::Line).size(), 6u) << "outline and its two end lines";
}

TEST_F(AxialDiagram, NearlyVerticalMemberHasItsLabelsAtNinetyDegrees)
{
    Nodes({{1, 0, -2}, {2, 0.000005, 2}});
    StressRows({1});
    Stress(1, 1).Ni = -3;
    Stress(1, 1).Nj = -3;
    RecordingSurface s;
    DrawNormalData(host, s, 3, 1);
    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].value, 90);
    EXPECT_EQ(texts[1].value, 90);
}

}  // namespace
}  // namespace korvel::drawing::testing
