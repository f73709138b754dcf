// The moment diagram against hand-worked page coordinates: the parabola and
// its chords, the straight diagram, the labels and the member frame.
#include "drawing/result_frame.h"
#include "drawing/value_labels.h"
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
    DrawMomentData(host, s, OpenModelDrawing(flags), Results, 5, 1);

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
    EXPECT_EQ(texts[0].text, "2.0") << "M(C) as the listing gives it";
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
    DrawMomentData(host, s, OpenModelDrawing(flags), Results, 5, 1);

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
    EXPECT_EQ(texts[2].text, "1.0");
    ExpectPoint(AnchorOf(s, texts[2], 1).x, AnchorOf(s, texts[2], 1).y, {300, 320}, "centre label");
}

// Node 1 above node 2 on one vertical line: the member is drawn from node 2
// (0, −2) up to node 1 (0, 2), the end values change places and the centre
// still shows Mc. Mi = 1, Mj = 0, Mc = −0.5 lies on the chord; s = 2.84.
TEST_F(MomentDiagram, VerticalMemberIsDrawnUpwardsFromItsLowerNode)
{
    Nodes(host, {{1, 0, 2}, {2, 0, -2}});
    StressRows({1});
    Stress(1, 1) = core::StressRec{0, 1, -0.5, 0, 0, 0, 0};
    RecordingSurface s;
    DrawMomentData(host, s, OpenModelDrawing(flags), Results, 5, 1);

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
    EXPECT_EQ(texts[1].text, "-0.5");
    ExpectPoint(AnchorOf(s, texts[1], 1).x, AnchorOf(s, texts[1], 1).y, {120, 300}, "centre label");
}

TEST_F(MomentDiagram, MemberDrawnFromNodeJShowsMcAtTheCentreAsListed)
{
    Nodes(host, {{1, 4, 0}, {2, 0, 0}});
    StressRows({1});
    Stress(1, 1).Mc = 2;
    RecordingSurface s;
    DrawMomentData(host, s, OpenModelDrawing(flags), Results, 5, 1);
    ASSERT_EQ(s.Of(Kind::Line).size(), 22u);
    // Drawn from node 2 (0, 0): c = −Mc = −2 lays the centre off upwards.
    ExpectPoint(s.Of(Kind::Line)[10].x2, s.Of(Kind::Line)[10].y2, {300, 16}, "centre ordinate");
    ASSERT_EQ(Texts(s), std::vector<std::string>{"2.0"}) << "the label is the listing's M(C)";
}

TEST_F(MomentDiagram, MemberOfLengthZeroIsSkippedSilently)
{
    Nodes(host, {{1, 0, 0}, {2, 4, 0}, {3, 0, 0}});
    Elements({{1, 1, 3}, {2, 1, 2}});
    StressRows({1, 2});
    Stress(1, 1).Mc = 2;
    Stress(2, 1).Mc = 1;
    RecordingSurface s;
    DrawMomentData(host, s, OpenModelDrawing(flags), Results, 5, 1);
    EXPECT_EQ(s.Of(Kind::Line).size(), 22u) << "only member 2";
    EXPECT_EQ(Texts(s), std::vector<std::string>{"1.0"});
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(MomentDiagram, ValuesOffSwitchesTheLabelsOffButNotTheDiagram)
{
    DisplayInMemory.Result[10] = "ﾓｰﾒﾝﾄ量,ＭＳ ゴシック(8pt),&HFF0000,OFF";
    StressRows({1});
    Stress(1, 1).Mc = 2;
    RecordingSurface s;
    DrawMomentData(host, s, OpenModelDrawing(flags), Results, 5, 1);
    EXPECT_EQ(s.Of(Kind::Line).size(), 22u);
    EXPECT_TRUE(s.Of(Kind::Text).empty());
    EXPECT_EQ(DisplayInMemory.Result[10], "ﾓｰﾒﾝﾄ量,ＭＳ ゴシック(8pt),&HFF0000,OFF") << "the display line is read, not consumed";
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
        DrawMomentData(host, s, OpenModelDrawing(flags), Results, 5, 1);
        EXPECT_EQ(Texts(s), labels) << value;
    }
    EXPECT_FALSE(LabelShowsValue("-0.00"));
    EXPECT_TRUE(LabelShowsValue("-0.01"));
}

// The box of a recorded label lying along or across the page (0 or 90
// degrees): left, top, right, bottom in twips.
struct Box {
    double left, top, right, bottom;
};
Box BoxOf(const RecordingSurface& s, const Op& text)
{
    const double w = s.TextWidth(text.text), h = s.TextHeight(text.text);
    if (text.value == 90) return {text.x1, text.y1 - w, text.x1 + h, text.y1};  // it runs up, its height right
    return {text.x1, text.y1, text.x1 + w, text.y1 + h};
}
// How far apart two boxes stand (0 when they touch or overlap).
double Apart(const Box& a, const Box& b)
{
    const double dx = std::max(a.left - b.right, b.left - a.right);
    const double dy = std::max(a.top - b.bottom, b.top - a.bottom);
    return std::max({dx, dy, 0.0});
}

// A beam end's label over a column end's label at their joint: the column's
// label (33.1, placed after the larger 55.0) moves up its column in half
// heights until it stands clear of the beam's; every other label stays where
// it is drawn alone.
TEST_F(ValueLabels, AnOverlappingLabelMovesAlongItsMemberUntilItStandsClear)
{
    host.Vxmin = -1, host.Vxmax = 11, host.Vymin = -1, host.Vymax = 11, host.Vvkei = 0.01;
    Nodes(host, {{1, 0, 0}, {2, 6, 0}, {3, 6, 6}});
    auto draw = [&](std::initializer_list<std::array<int, 3>> elements) {
        Elements(elements);
        StressRows({1, 2});
        Stress(1, 1).Mi = 10;
        Stress(1, 1).Mj = -55;
        Stress(2, 1).Mi = 33.1;
        Stress(2, 1).Mj = 20;
        RecordingSurface s;
        DrawMomentData(host, s, OpenModelDrawing(flags), Results, 5, 1);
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
    EXPECT_EQ(both[2].x1, column[0].x1) << "it stays on its column";
    const double moved = column[0].y1 - both[2].y1;
    EXPECT_GT(moved, 0) << "up the column";
    EXPECT_NEAR(std::remainder(moved, h / 2), 0, 1e-9) << "in half heights";
    EXPECT_LE(moved, 300) << "within the lower half of the column (600 twips)";
    EXPECT_EQ(both[3].x1, column[1].x1);
    EXPECT_EQ(both[3].y1, column[1].y1);
    EXPECT_GE(Apart(BoxOf(metrics, both[2]), BoxOf(metrics, both[1])), LabelMargin(h) - 1e-9)
        << "a label across the other keeps the margin";
}

// Two beams in one line meet at node 2 with −46.7 and −46.3: drawn 0.5 mm
// either side of the joint they would read "-46.7-46.3". The second moves
// along its beam until the two stand at least LabelGap apart, on the same
// line, each its own number.
TEST_F(ValueLabels, LabelsOfOneJointStandApartSoThatEachReadsAsItsOwnNumber)
{
    host.Vxmin = -1, host.Vxmax = 13, host.Vymin = -3, host.Vymax = 3, host.Vvkei = 0.01;
    Nodes(host, {{1, 0, 0}, {2, 6, 0}, {3, 12, 0}});
    Elements({{1, 1, 2}, {2, 2, 3}});
    StressRows({1, 2});
    Stress(1, 1).Mj = -46.7;
    Stress(2, 1).Mi = -46.3;
    RecordingSurface s;
    DrawMomentData(host, s, OpenModelDrawing(flags), Results, 5, 1);
    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "-46.7");
    EXPECT_EQ(texts[1].text, "-46.3");
    const Box left = BoxOf(s, texts[0]), right = BoxOf(s, texts[1]);
    EXPECT_EQ(left.top, right.top) << "both beside the beams";
    EXPECT_LT(left.right, 700) << "left of the joint";
    EXPECT_GT(right.left, 700) << "right of the joint";
    EXPECT_GE(right.left - left.right, LabelGap(s.TextHeight("-46.3")) - 1e-9);
}

// A member 50 twips long on the page: the centre (3.0) and end (2.0) labels
// are placed first, the larger values; the start label (1.0) would stand
// end to end with the end label and finds no clear place within half the
// member, so it is left out rather than drawn against it (the value stays in
// the listing).
TEST_F(ValueLabels, ALabelWithNoClearPlaceIsLeftOutTheLargerValuesStand)
{
    Nodes(host, {{1, 0, 0}, {2, 0.5, 0}});
    StressRows({1});
    Stress(1, 1) = core::StressRec{0, 1, 3, 2, 0, 0, 0};  // Ni Mi Mc Mj Nj Qi Qj
    RecordingSurface s;
    DrawMomentData(host, s, OpenModelDrawing(flags), Results, 5, 1);
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"2.0", "3.0"}));
    EXPECT_EQ(s.Of(Kind::Line).size(), 22u) << "the diagram itself is whole";
    EXPECT_TRUE(port.messages.empty());
}

// A label states the listing's number: the value rounded to the listing's
// three decimals first, so that a value just under a half (34.44951, listed
// 34.450) reads 34.5 as the listed number does. Kilograms and newtons are
// listed a thousand times larger, and labels of three decimals or more show
// the value itself.
TEST_F(ValueLabels, ALabelRoundsTheListedNumber)
{
    struct Case {
        double value;
        int decimals;
        int smallUnit;
        std::string label;
    };
    const Case cases[] = {
        {34.44951, 1, 0, "34.5"}, {-34.44951, 1, 0, "-34.5"}, {34.4449, 1, 0, "34.4"},
        {0.04951, 1, 0, "0.1"},   {2.6749, 2, 0, "2.68"},    {34.44951, 1, 1, "34.4"},
        {34.44951, 3, 0, "34.450"}, {34.44951, 4, 0, "34.4495"}, {12.5, 0, 0, "13"},
    };
    for (const Case& c : cases) {
        Results.Model.SmallForceUnit = static_cast<std::int16_t>(c.smallUnit);
        MomentDecimals = c.decimals;
        StressRows({1});
        Stress(1, 1).Mi = c.value;
        RecordingSurface s;
        DrawMomentData(host, s, OpenModelDrawing(flags), Results, 5, 1);
        EXPECT_EQ(Texts(s), std::vector<std::string>{c.label}) << c.value << " to " << c.decimals;
    }
}

}  // namespace
}  // namespace korvel::drawing::testing
