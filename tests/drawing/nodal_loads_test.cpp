// The nodal loads of the load-check diagram: force arrows, moment symbols and
// their values on a plane frame, the dot and the three values on a plane
// grid, against hand-worked positions. Node 3 (2, 0) stands at (300, 300) on a
// 3000 × 2000 twip surface: arrows 100 long, moment radius 45, band 9 wide,
// values 100 beyond the arrow's tip, text height 160 (8 pt).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/store_env.h"
#include "drawing/nodal_loads.h"
#include "drawing/primitives.h"
#include "load_test_support.h"

namespace korvel::drawing {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace nodal_loads_test {
namespace {

using namespace testsupport;

constexpr Colour kRed = 0x0000FF;  // the nodal-load line's default colour

struct NodalLoads : LoadCheckFixture {
    void SetUp() override
    {
        LoadCheckFixture::SetUp();
        SetViewNodes(host, {{1, 0, 0}, {2, 4, 0}, {3, 2, 0}});
    }
    void SetLoads(std::initializer_list<core::NodalLoadRec> loads)
    {
        core::OpenModelView.NodalLoads.assign(1, core::NodalLoadRec{});
        for (const auto& l : loads) core::OpenModelView.NodalLoads.push_back(l);
        core::OpenModelView.NodalLoadCount = static_cast<int>(loads.size());
    }
    static core::NodalLoadRec Load(int node, double P1, double P2, double P3, int loadCase = 1)
    {
        return core::NodalLoadRec{loadCase, node, P1, P2, P3};
    }
    void PlaneGrid() { core::testsupport::WriteBytes(env.Wk() / "CONT", "3,1,1,0\r\n"); }
    RecordingSurface Draw(int loadCase = 1)
    {
        RecordingSurface s(3000, 2000);
        DrawNodalForceData(host, s, OpenModelDrawing(flags), 1, loadCase);
        return s;
    }
    // A text expected with its anchor point, angle and anchor: the start
    // point the surface receives (width 10 per byte, height 160).
    static void ExpectText(const RecordingSurface::Op& op, const std::string& text, double x, double y, double angle,
                           int anchor, Colour colour)
    {
        double sx = 0, sy = 0;
        AnchorStart(x, y, 10.0 * static_cast<double>(text.size()), 160, angle, anchor, sx, sy);
        EXPECT_EQ(op.text, text);
        EXPECT_NEAR(op.x1, sx, 1e-9) << text;
        EXPECT_NEAR(op.y1, sy, 1e-9) << text;
        EXPECT_NEAR(op.value, angle, 1e-9) << text;
        EXPECT_EQ(op.colour, colour) << text;
    }
    core::testsupport::StoreEnvironment env;
};

TEST_F(NodalLoads, WithoutTheDrawBitNothingIsDrawn)
{
    SetLoads({Load(3, 3, -4, 1)});
    flags = 4;
    const RecordingSurface s = Draw();
    EXPECT_TRUE(s.ops.empty());
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(NodalLoads, InclinedForceIsAnArrowAtTheNodeWithItsResultant)
{
    SetLoads({Load(3, 3, -4, 0)});
    const RecordingSurface s = Draw();
    // θ = 306.87°: on the device the arrow runs (0.6, 0.8); its tip stands one
    // text height (160) back from the node, at (204, 172).
    ExpectSegments(Lines(s), {{204, 172, 192, 131},
                              {192, 131, 186, 135.5},
                              {186, 135.5, 150, 87.5},
                              {150, 87.5, 138, 96.5},
                              {138, 96.5, 174, 144.5},
                              {174, 144.5, 168, 149},
                              {168, 149, 204, 172}},
                   1e-9);
    for (const auto& l : s.Of(Kind::Line)) EXPECT_EQ(l.colour, kRed);
    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    const double theta = std::atan2(-4.0, 3.0) * 180 / (4 * std::atan(1.0)) + 360;
    EXPECT_NEAR(theta, 306.869897645844, 1e-9);
    ExpectText(texts[0], "5.0", 144, 92, theta + 90, 7, kRed);
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(NodalLoads, DownwardForceHasItsValueAboveTheTail)
{
    SetLoads({Load(3, 0, -2.5, 0)});
    const RecordingSurface s = Draw();
    const std::vector<Seg> lines = Lines(s);
    ASSERT_EQ(lines.size(), 7u);
    // Tip 160 above the node, tail 100 above the tip.
    EXPECT_NEAR(lines[0][0], 300, 1e-9);
    EXPECT_NEAR(lines[0][1], 140, 1e-9);
    EXPECT_NEAR(lines[3][1], 40, 1e-9);
    EXPECT_NEAR(lines[3][0], 300 + 7.5, 1e-9);
    EXPECT_NEAR(lines[3][2], 300 - 7.5, 1e-9);
    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    ExpectText(texts[0], "-2.5", 300, 40, 360, 7, kRed);
}

TEST_F(NodalLoads, ForceAlongOneAxisShowsItsOwnValue)
{
    SetLoads({Load(3, 3, 0, 0)});
    const RecordingSurface s = Draw();
    ASSERT_EQ(s.Of(Kind::Text).size(), 1u);
    ExpectText(s.Of(Kind::Text)[0], "3", 40, 300, 90, 7, kRed);
    EXPECT_EQ(Lines(s)[0], (Seg{140, 300, 100, 285}));
}

TEST_F(NodalLoads, NegativeMomentIsClockwiseWithTheHeadAtThreeOClock)
{
    SetLoads({Load(3, 0, 0, -1.26)});
    const RecordingSurface s = Draw();
    const auto arcs = s.Of(Kind::Arc);
    ASSERT_EQ(arcs.size(), 2u);
    const double pi = 4 * std::atan(1.0);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(arcs[i].x1, 300);
        EXPECT_EQ(arcs[i].y1, 300);
        EXPECT_EQ(arcs[i].x2, 0);                  // from 3 o'clock
        EXPECT_NEAR(arcs[i].y2, 1.5 * pi, 1e-12);  // to 6 o'clock
        EXPECT_EQ(arcs[i].colour, kRed);
    }
    EXPECT_NEAR(arcs[0].value, 49.5, 1e-9);
    EXPECT_NEAR(arcs[1].value, 40.5, 1e-9);
    ExpectSegments(Lines(s), {{300, 349.5, 300, 340.5},
                              {340.5, 300, 331.5, 300},
                              {331.5, 300, 345, 336},
                              {345, 336, 358.5, 300},
                              {358.5, 300, 349.5, 300}});
    ASSERT_EQ(s.Of(Kind::Text).size(), 1u);
    ExpectText(s.Of(Kind::Text)[0], "-1.3", 300, 255, 0, 7, kRed);
}

TEST_F(NodalLoads, PositiveMomentIsCounterClockwiseWithTheHeadAtSixOClock)
{
    SetLoads({Load(3, 0, 0, 2)});
    const RecordingSurface s = Draw();
    ExpectSegments(Lines(s), {{340.5, 300, 349.5, 300},
                              {300, 340.5, 300, 331.5},
                              {300, 331.5, 336, 345},
                              {336, 345, 300, 358.5},
                              {300, 358.5, 300, 349.5}});
    ASSERT_EQ(s.Of(Kind::Text).size(), 1u);
    ExpectText(s.Of(Kind::Text)[0], "2.0", 300, 255, 0, 7, kRed);
}

TEST_F(NodalLoads, MomentWithAForceIsCentredOnTheArrowTip)
{
    SetLoads({Load(3, 3, 0, 1)});
    const RecordingSurface s = Draw();
    const auto arcs = s.Of(Kind::Arc);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_NEAR(arcs[0].x1, 140, 1e-9);
    EXPECT_NEAR(arcs[0].y1, 300, 1e-9);
    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    ExpectText(texts[1], "1.0", 140, 255, 0, 7, kRed);
}

// A downward force and a moment at one node: the moment's value would stand
// on the force's, above the symbol; it stands below the symbol instead, and
// the two values keep clear of each other.
TEST_F(NodalLoads, AMomentsValueGivesWayToTheForcesValueAtItsNode)
{
    SetLoads({Load(3, 0, -2.5, 2)});
    const RecordingSurface s = Draw();
    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "-2.5");
    // The arrow's tip stands a text height (160) above the node (300, 300):
    // the symbol's centre; its radius is 0.015 of the surface's width (45).
    ExpectText(texts[1], "2.0", 300, 140 + 1.4 * 45, 0, 1, kRed);
    const double forceBottom = texts[0].y1 + 160, momentTop = texts[1].y1;
    const double forceLeft = texts[0].x1, forceRight = texts[0].x1 + 40;
    const bool apart = momentTop >= forceBottom || texts[1].x1 + 30 <= forceLeft || texts[1].x1 >= forceRight;
    EXPECT_TRUE(apart);
}

TEST_F(NodalLoads, PlaneGridLoadIsADotWithThreeLabelledValues)
{
    PlaneGrid();
    SetLoads({Load(3, 1.5, -2, 0.25)});
    const RecordingSurface s = Draw();
    const auto discs = s.Of(Kind::Disc);
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_EQ(discs[0].x1, 300);
    EXPECT_EQ(discs[0].y1, 300);
    EXPECT_EQ(discs[0].value, 85);  // 1.5 mm
    EXPECT_EQ(discs[0].colour, kRed);
    EXPECT_EQ(discs[0].colour2, 0);
    EXPECT_TRUE(Lines(s).empty());
    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 3u);
    ExpectText(texts[0], "Fz=1.5", 413, 272, 0, 6, kRed);
    ExpectText(texts[1], "Mx=-2", 413, 328, 0, 0, kRed);
    ExpectText(texts[2], "My=0.25", 272, 413, 90, 8, kRed);
}

TEST_F(NodalLoads, PlaneGridShowsOnlyTheComponentsThatAreSet)
{
    PlaneGrid();
    SetLoads({Load(3, 0, 0, 0.5), Load(1, 0, 0, 0)});
    const RecordingSurface s = Draw();
    EXPECT_EQ(s.Of(Kind::Disc).size(), 1u);
    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    ExpectText(texts[0], "My=0.5", 272, 413, 90, 8, kRed);
}

TEST_F(NodalLoads, ValueSwitchOffLeavesTheSymbolsAlone)
{
    DisplayInMemory.Model[7] = "節点荷重,ＭＳ ゴシック(8pt),,OFF";
    SetLoads({Load(3, 3, -4, 2)});
    const RecordingSurface s = Draw();
    EXPECT_EQ(Lines(s).size(), 7u + 5);
    EXPECT_EQ(s.Of(Kind::Arc).size(), 2u);
    EXPECT_TRUE(s.Of(Kind::Text).empty());
}

TEST_F(NodalLoads, ValueFontWithItsOwnColourWritesTheValuesInIt)
{
    DisplayInMemory.Model[7] = "節点荷重,ＭＳ ゴシック(8pt),&HFF0000,ON";
    SetLoads({Load(3, 0, -2.5, 2)});
    const RecordingSurface s = Draw();
    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].colour, 0xFF0000);
    EXPECT_EQ(texts[1].colour, 0xFF0000);
    // The symbols keep the nodal-load line's colour.
    for (const auto& l : s.Of(Kind::Line)) EXPECT_EQ(l.colour, kRed);
    for (const auto& a : s.Of(Kind::Arc)) EXPECT_EQ(a.colour, kRed);
}

TEST_F(NodalLoads, WithoutControlCardsTheLoadsAreFrameLoads)
{
    core::CurrentModel.AnalysisType = 3;
    SetLoads({Load(3, 1.5, 0, 0)});
    const RecordingSurface s = Draw();
    EXPECT_EQ(Lines(s).size(), 7u);
    EXPECT_TRUE(s.Of(Kind::Disc).empty());
}

TEST_F(NodalLoads, NodesOutsideTheRangeOrWindowAndValuesOutsideTheWindowAreLeftOut)
{
    SetViewNodes(host, {{1, 0, 0}, {2, 4, 0}, {3, 2, 0}, {4, 6, 0}});
    host.NodeInDisplayRange[2] = false;
    // Node 2 out of range, node 4 out of the window, node 1's value beyond
    // the window's left edge, node 99 not in the view.
    SetLoads({Load(2, 3, 0, 0), Load(4, 3, 0, 0), Load(1, 3, 0, 0), Load(99, 3, 0, 0), Load(3, 3, 0, 0, 2)});
    const RecordingSurface s = Draw();
    const std::vector<Seg> lines = Lines(s);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], (Seg{-60, 300, -100, 285}));
    EXPECT_TRUE(s.Of(Kind::Text).empty());
    EXPECT_TRUE(port.messages.empty());
    // The pass ends with the pen solid, width 1.
    EXPECT_EQ(s.ops.back().kind, Kind::PenWidth);
    EXPECT_EQ(s.ops.back().value, 1);
}

TEST_F(NodalLoads, CaseWithoutNodalLoadsSetsAndResetsThePenOnly)
{
    SetLoads({Load(3, 3, 0, 0, 2)});
    const RecordingSurface s = Draw(1);
    EXPECT_EQ(s.DrawCalls(), 0);
    ASSERT_FALSE(s.ops.empty());
    EXPECT_EQ(s.ops.back().kind, Kind::PenWidth);
    EXPECT_EQ(s.ops.back().value, 1);
    EXPECT_EQ(s.PenColour(), kRed);  // from the nodal-load line
}

TEST_F(NodalLoads, LoadsFindTheirNodesByNumber)
{
    SetViewNodes(host, {{30, 4, 2}, {10, 0, 0}, {20, 2, 0}});
    SetLoads({Load(20, 0, 0, 2)});
    const RecordingSurface s = Draw();
    const auto arcs = s.Of(Kind::Arc);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[0].x1, 300);
    EXPECT_EQ(arcs[0].y1, 300);
}

TEST_F(NodalLoads, MonochromePageDrawsInBlack)
{
    core::PrintColorMode = 1;
    SetLoads({Load(3, 0, 0, 2)});
    RecordingSurface page(3000, 2000, "Printer1");
    page.SetOnPage(true);
    DrawNodalForceData(host, page, OpenModelDrawing(flags), 1, 1);
    for (const auto& l : page.Of(Kind::Line)) EXPECT_EQ(l.colour, 0);
    ASSERT_EQ(page.Of(Kind::Text).size(), 1u);
    EXPECT_EQ(page.Of(Kind::Text)[0].colour, 0);
}

TEST_F(NodalLoads, ErrorsEndThePassWithTheMessageAndKeepWhatWasDrawn)
{
    port.Queue(ui::Answer::Ok, 1);
    DisplayInMemory.Model[7] = "節点荷重,ＭＳ ゴシック,,ON";  // no size: a bad font
    SetLoads({Load(3, 3, 0, 0)});
    const RecordingSurface s = Draw();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "エラー表示");
    EXPECT_EQ(port.messages[0].text,
              "エラーが発生しました\r\nモジュール名： ModelData\r\n関数名： DrawNodalForceData\r\nエラー番号： ５");
    EXPECT_EQ(Lines(s).size(), 7u);
    EXPECT_EQ(s.ops.back().kind, Kind::Line);  // no closing pen reset
}

TEST(FontLineSwitch, TheFourthFieldSwitchesTheValues)
{
    EXPECT_TRUE(FontLineShowsValues("節点荷重,ＭＳ ゴシック(8pt),,ON"));
    EXPECT_TRUE(FontLineShowsValues("節点荷重,ＭＳ ゴシック(8pt),&H0000FF,ON"));
    EXPECT_FALSE(FontLineShowsValues("節点荷重,ＭＳ ゴシック(8pt),,OFF"));
    EXPECT_FALSE(FontLineShowsValues("節点荷重,ＭＳ ゴシック(8pt),,on"));
    EXPECT_FALSE(FontLineShowsValues("節点荷重,ＭＳ ゴシック(8pt)"));
    EXPECT_FALSE(FontLineShowsValues(""));
}

}  // namespace
}  // namespace nodal_loads_test
}  // namespace korvel::drawing
