// The moment diagram against hand-worked page coordinates: the parabola and
// its chords, the straight diagram, the labels and the member frame.
#include "drawing/result_frame.h"
#include "result_painter_fixture.h"

namespace korvel::drawing::testing {
namespace {

using MomentDiagram = ResultPainterTest;

TEST(LastCommaField, GivesWhatFollowsTheLastComma)
{
    EXPECT_EQ(LastCommaField("ﾓｰﾒﾝﾄ量,ＭＳ ゴシック(8pt),&HFF0000,ON"), "ON");
    EXPECT_EQ(LastCommaField("ON"), "ON");
    EXPECT_EQ(LastCommaField(""), "");
    EXPECT_EQ(LastCommaField("a,b,"), "");
    EXPECT_EQ(LastCommaField("a,b,on"), "on");
}

// Mi = Mj = 0, Mc = 2: the largest ordinate 2 is drawn 5 mm (284 twips) long,
// s = 284 × 0.01 / 2 = 1.42 m per t·m; f(t) = 0.71 t² − 2.84 t, f(2) = −2.84.
TEST_F(MomentDiagram, CentreMomentGivesTwentyChordsClosedToTheMemberEnds)
{
    StressRows({1});
    Stress(1, 1).Mc = 2;
    RecordingSurface s;
    DrawMomentData(host, s, 5, 1);

    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 22u);
    ExpectLine(lines[0], {100, 300}, {100, 300}, "start closing line");
    // Chord k runs from Q(L(k−1)/20) to Q(Lk/20); the tenth ends at the centre.
    ExpectPoint(lines[10].x2, lines[10].y2, {300, 584}, "tenth chord end");
    // Q(0.2) = (0.2, 0.71·0.04 − 2.84·0.2 = −0.5396).
    ExpectPoint(lines[1].x2, lines[1].y2, {120, 353.96}, "first chord end");
    ExpectLine(lines[21], {500, 300}, {500, 300}, "end closing line");
    for (const Op& l : lines) EXPECT_EQ(l.colour, 0x00FF00);

    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 1u) << "zero end values have no label";
    EXPECT_EQ(texts[0].text, "-2.0");
    EXPECT_EQ(texts[0].value, 0);
    EXPECT_EQ(texts[0].colour, 0xFF0000);
    const Point at = AnchorOf(s, texts[0], 1);
    ExpectPoint(at.x, at.y, {300, 320}, "centre label hangs 0.35 mm below the midpoint");
    EXPECT_TRUE(port.messages.empty());
}

// Mi = 1, Mj = 3, Mc = 1 = (Mj − Mi)/2: the centre lies on the chord of the
// end ordinates, s = 2.84 / 3; Q(0) = (0, 0.9467), Q(4) = (4, −2.84).
TEST_F(MomentDiagram, CentreOnTheChordGivesThreeSegmentsAndThreeLabels)
{
    StressRows({1});
    Stress(1, 1) = core::StressRec{0, 1, 1, 3, 0, 0, 0};  // Ni Mi Mc Mj Nj Qi Qj
    RecordingSurface s;
    DrawMomentData(host, s, 5, 1);

    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 3u);
    const double up = 100 * 2.84 / 3;
    ExpectLine(lines[0], {100, 300}, {100, 300 - up}, "start");
    ExpectLine(lines[1], {100, 300 - up}, {500, 584}, "straight diagram");
    ExpectLine(lines[2], {500, 584}, {500, 300}, "end");

    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "1.0");
    ExpectPoint(AnchorOf(s, texts[0], 6).x, AnchorOf(s, texts[0], 6).y, {128, 280}, "start label");
    EXPECT_EQ(texts[1].text, "3.0");
    ExpectPoint(AnchorOf(s, texts[1], 8).x, AnchorOf(s, texts[1], 8).y, {472, 280}, "end label");
    EXPECT_EQ(texts[2].text, "-1.0");
    ExpectPoint(AnchorOf(s, texts[2], 1).x, AnchorOf(s, texts[2], 1).y, {300, 320}, "centre label");
}

// Node 1 above node 2 on one vertical line: the member is drawn from node 2
// (0, −2) up to node 1 (0, 2), the end values change places and the centre
// still shows −Mc. Mi = 1, Mj = 0, Mc = −0.5 lies on the chord; s = 2.84.
TEST_F(MomentDiagram, VerticalMemberIsDrawnUpwardsFromItsLowerNode)
{
    Nodes({{1, 0, 2}, {2, 0, -2}});
    StressRows({1});
    Stress(1, 1) = core::StressRec{0, 1, -0.5, 0, 0, 0, 0};
    RecordingSurface s;
    DrawMomentData(host, s, 5, 1);

    const auto lines = s.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 3u);
    ExpectLine(lines[0], {100, 500}, {100, 500}, "start at the lower node");
    // f(L) = −b·s = −2.84 along the left-hand normal (−1, 0): 284 twips right.
    ExpectLine(lines[1], {100, 500}, {384, 100}, "diagram");
    ExpectLine(lines[2], {384, 100}, {100, 100}, "end at the upper node");

    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "1.0");  // node I's Mi, now the end value
    EXPECT_EQ(texts[0].value, 90);
    // Side offset (0, 20) turned by 90° is (−20, 0); along offset (0, 28).
    ExpectPoint(AnchorOf(s, texts[0], 8).x, AnchorOf(s, texts[0], 8).y, {80, 128}, "end label");
    EXPECT_EQ(texts[1].text, "0.5");
    ExpectPoint(AnchorOf(s, texts[1], 1).x, AnchorOf(s, texts[1], 1).y, {120, 300}, "centre label");
}

TEST_F(MomentDiagram, MemberDrawnFromNodeJShowsMinusMcAtTheCentre)
{
    Nodes({{1, 4, 0}, {2, 0, 0}});
    StressRows({1});
    Stress(1, 1).Mc = 2;
    RecordingSurface s;
    DrawMomentData(host, s, 5, 1);
    ASSERT_EQ(s.Of(Kind::Line).size(), 22u);
    // Drawn from node 2 (0, 0): c = −Mc = −2 lays the centre off upwards.
    ExpectPoint(s.Of(Kind::Line)[10].x2, s.Of(Kind::Line)[10].y2, {300, 16}, "centre ordinate");
    ASSERT_EQ(Texts(s), std::vector<std::string>{"-2.0"});
}

TEST_F(MomentDiagram, MemberOfLengthZeroIsSkippedSilently)
{
    Nodes({{1, 0, 0}, {2, 4, 0}, {3, 0, 0}});
    Elements({{1, 1, 3}, {2, 1, 2}});
    StressRows({1, 2});
    Stress(1, 1).Mc = 2;
    Stress(2, 1).Mc = 1;
    RecordingSurface s;
    DrawMomentData(host, s, 5, 1);
    EXPECT_EQ(s.Of(Kind::Line).size(), 22u) << "only member 2";
    EXPECT_EQ(Texts(s), std::vector<std::string>{"-1.0"});
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(MomentDiagram, ValuesOffSwitchesTheLabelsOffButNotTheDiagram)
{
    ResultDisplayLines[10] = "ﾓｰﾒﾝﾄ量,ＭＳ ゴシック(8pt),&HFF0000,OFF";
    StressRows({1});
    Stress(1, 1).Mc = 2;
    RecordingSurface s;
    DrawMomentData(host, s, 5, 1);
    EXPECT_EQ(s.Of(Kind::Line).size(), 22u);
    EXPECT_TRUE(s.Of(Kind::Text).empty());
    EXPECT_EQ(ResultDisplayLines[10], "ﾓｰﾒﾝﾄ量,ＭＳ ゴシック(8pt),&HFF0000,OFF") << "the display line is read, not consumed";
}

}  // namespace
}  // namespace korvel::drawing::testing

namespace korvel::drawing::testing {
namespace {

using ValueLabels = ResultPainterTest;

// A value whose text in the mask has no digit 1 to 9 is a zero: round-off
// left in the results (1e-16) and a small true value both draw no label.
TEST_F(ValueLabels, ALabelThatReadsAsZeroIsNotDrawn)
{
    const std::pair<double, std::vector<std::string>> cases[] = {
        {1e-16, {}}, {-1e-16, {}}, {0.04, {}}, {-0.04, {}}, {0.06, {"0.1"}}, {-0.06, {"-0.1"}}, {12.34, {"12.3"}},
    };
    for (const auto& [value, labels] : cases) {
        StressRows({1});
        Stress(1, 1).Mi = value;
        RecordingSurface s;
        DrawMomentData(host, s, 5, 1);
        EXPECT_EQ(Texts(s), labels) << value;
    }
    EXPECT_FALSE(LabelShowsValue("-0.00"));
    EXPECT_TRUE(LabelShowsValue("-0.01"));
}

// A beam end's label over a column end's label at their joint: the column's
// label, drawn later, moves up its column by one label height and clears
// it; every other label stays where it is drawn alone.
TEST_F(ValueLabels, AnOverlappingLabelMovesAlongItsMemberUntilItClears)
{
    host.Vxmin = -1, host.Vxmax = 11, host.Vymin = -1, host.Vymax = 11, host.Vvkei = 0.01;
    Nodes({{1, 0, 0}, {2, 6, 0}, {3, 6, 6}});
    auto draw = [&](std::initializer_list<std::array<int, 3>> elements) {
        Elements(elements);
        StressRows({1, 2});
        Stress(1, 1).Mi = 10;
        Stress(1, 1).Mj = -55;
        Stress(2, 1).Mi = 33.1;
        Stress(2, 1).Mj = 20;
        RecordingSurface s;
        DrawMomentData(host, s, 5, 1);
        return s;
    };
    const auto beam = draw({{1, 1, 2}}).Of(Kind::Text);
    const auto column = draw({{2, 2, 3}}).Of(Kind::Text);
    const RecordingSurface metrics = draw({{1, 1, 2}, {2, 2, 3}});
    const auto both = metrics.Of(Kind::Text);
    ASSERT_EQ(beam.size(), 2u);
    ASSERT_EQ(column.size(), 2u);
    ASSERT_EQ(both.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(both[i].text, beam[i].text);
        EXPECT_EQ(both[i].x1, beam[i].x1);
        EXPECT_EQ(both[i].y1, beam[i].y1);
    }
    EXPECT_EQ(both[1].text, "-55.0");
    EXPECT_EQ(both[2].text, "33.1");
    const double h = metrics.TextHeight("33.1");
    ASSERT_GT(h, 0);
    EXPECT_EQ(both[2].x1, column[0].x1);
    EXPECT_NEAR(both[2].y1, column[0].y1 - h, 1e-9) << "one label height up the column";
    EXPECT_EQ(both[3].x1, column[1].x1);
    EXPECT_EQ(both[3].y1, column[1].y1);
    // The moved label (90 degrees: it runs up from its start, its height to
    // the right) is clear of the beam's label.
    const Op& b = both[1];
    const double bLeft = b.x1, bRight = b.x1 + metrics.TextWidth(b.text), bTop = b.y1, bBottom = b.y1 + h;
    const Op& c = both[2];
    const double cLeft = c.x1, cRight = c.x1 + h, cBottom = c.y1, cTop = c.y1 - metrics.TextWidth(c.text);
    const bool apart = cRight <= bLeft || cLeft >= bRight || cBottom <= bTop || cTop >= bBottom;
    EXPECT_TRUE(apart);
}

}  // namespace
}  // namespace korvel::drawing::testing
