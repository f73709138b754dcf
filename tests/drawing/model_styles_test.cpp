// The model diagram's second phase: title, caption, fitted fonts on a page,
// the style table of each view and the element-number radius.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/model.h"
#include "core/paths.h"
#include "core/printer.h"
#include "core/view_data.h"
#include "drawing/model_diagram.h"
#include "drawing/primitives.h"
#include "drawing/recording_surface.h"
#include "platform/ui_port.h"

namespace korvel::drawing {
namespace {

using Kind = RecordingSurface::Kind;

struct ModelStylesTest : ::testing::Test {
    void SetUp() override
    {
        DisplayInMemory.Model = {};
        DisplayInMemory.Result = {};
        DisplayInMemory.Design = {};
        DisplayInMemory.Model[1] = "節点番号,ＭＳ ゴシック(8pt),&H000000,OFF";
        DisplayInMemory.Model[3] = "節点,1dot,,&H000000,ON";
        DisplayInMemory.Result[1] = "節点番号,ＭＳ ゴシック(8pt),&H000000,OFF";
        DisplayInMemory.Result[3] = "節点,1dot,,&H000000,ON";
        DisplayInMemory.Model[2] = "要素番号,ＭＳ ゴシック(8pt),,ON,0";
        DisplayInMemory.Model[4] = "要素,1dot,実線,&H0000FF,ON";
        DisplayInMemory.Model[8] = "断面番号,ＭＳ ゴシック(8pt),,ON,1";
        DisplayInMemory.Result[2] = "要素番号,ＭＳ ゴシック(8pt),,OFF,0";
        DisplayInMemory.Result[4] = "要素,2dot,鎖線,&H808080,ON";
        DisplayInMemory.Result[11] = "断面番号,ＭＳ 明朝(9pt)1,,ON,0";
        ViewOpener = "Model";
        model.Title = "門型 フレーム";
        model.OutputUnits = 1;
        core::ModelFile = "FRAME1";
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) {
            core::ViewNodeRec r;
            r.Node = static_cast<int>(core::OpenModelView.Nodes.size());
            r.XY = {0, x, y};
            core::OpenModelView.Nodes.push_back(r);
        }
        core::OpenModelView.NodeCount = 4;
        // Four elements without end nodes: counted for the number radius, never drawn.
        core::OpenModelView.Elements.assign(5, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 4;
        host = ViewFormVars{"Model"};
    }
    void TearDown() override
    {
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 0;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        ViewOpener.clear();
        core::ModelFile.clear();
    }
    ViewFormVars host;
    // The model drawn: its title and units.
    core::ModelUnits model;
    ui::ScriptedUiPort port;
};

TEST_F(ModelStylesTest, CaptionsNameTheDiagramLoadCaseAndUnit)
{
    struct Case {
        int type, lc, units;
        const char* text;
    } cases[] = {
        {5, 12, 1, "ﾓｰﾒﾝﾄ図　荷重ｹｰｽ=１２(単位:kN･m)"}, {5, 3, 0, "ﾓｰﾒﾝﾄ図　荷重ｹｰｽ=３(単位:t･m)"},
        {3, 1, 1, "軸力図　荷重ｹｰｽ=１(単位:kN)"},        {4, 10, 0, "せん断力図　荷重ｹｰｽ=１０(単位:t)"},
        {2, 1, 1, "変位図　荷重ｹｰｽ=１"},                 {1, 2, 0, "荷重ﾁｪｯｸ図　荷重ｹｰｽ=２"},
        {0, 1, 1, ""},
    };
    for (const Case& c : cases) {
        model.OutputUnits = static_cast<std::int16_t>(c.units);
        EXPECT_EQ(DiagramCaption(model, c.type, c.lc), c.text);
    }
    EXPECT_EQ(ModelTitleText(model), "タイトル：門型フレーム   (FRAME1)");
}

TEST_F(ModelStylesTest, ScreenShowsTheTitleAboveAndTheCaptionBelowTheModel)
{
    RecordingSurface s(4000, 2000);
    int type = 5;
    DrawModelData(host, s, OpenModelDrawing(12), model, type, 12, 0, 0);
    ASSERT_TRUE(port.messages.empty());
    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    // Title at 10 points (200 high): y = 1.5 / 0.0065 − 300, centred on 2000, lower edge on y.
    const std::string title = "タイトル：門型フレーム   (FRAME1)";
    EXPECT_EQ(texts[0].text, title);
    EXPECT_NEAR(texts[0].x1, 2000 - 10.0 * 33 / 2, 1e-9);
    EXPECT_NEAR(texts[0].y1, 1.5 / 0.0065 - 300 - 200, 1e-9);
    // Caption at 8 points (160 high): y = 11.5 / 0.0065 + 480, lower edge on y.
    EXPECT_EQ(texts[1].text, "ﾓｰﾒﾝﾄ図　荷重ｹｰｽ=１２(単位:kN･m)");
    EXPECT_NEAR(texts[1].y1, 11.5 / 0.0065 + 480 - 160, 1e-9);
    EXPECT_EQ(s.FontSize(), 8);
}

// A window narrower than the title: the title is set smaller, down to 6
// points, and one that still does not fit starts at the left edge, so that
// only its end is cut. (The recording surface measures 10 twips a byte at
// any size: this title stays 330 wide.)
TEST_F(ModelStylesTest, ANarrowWindowShrinksTheTitleAndKeepsItsBeginning)
{
    const std::string title = "タイトル：門型フレーム   (FRAME1)";
    struct Case {
        double width, left, smallest;
    } cases[] = {{250, 0, 6}, {4000, 2000 - 165, 8}};  // 8: the node numbers' font
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        RecordingSurface s(c.width, 2000);
        int type = 0;
        host.DiagramType = 0;
        DrawModelData(host, s, OpenModelDrawing(12), model, type, 1, 0, 0);
        ASSERT_TRUE(port.messages.empty());
        const auto texts = s.Of(Kind::Text);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].text, title);
        EXPECT_NEAR(texts[0].x1, c.left, 1e-9);
        double smallest = 100;
        for (const auto& op : s.Of(Kind::FontSize)) smallest = std::min(smallest, op.value);
        EXPECT_EQ(smallest, c.smallest) << "the title shrinks only in the narrow window";
    }
}

TEST_F(ModelStylesTest, TypeZeroPageShowsNeitherTitleNorCaption)
{
    RecordingSurface page(12000, 16000, "Printer1");
    page.SetOnPage(true);
    int type = 0;
    host.DiagramType = 0;
    DrawModelData(host, page, OpenModelDrawing(12), model, type, 1, 0, 0);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_TRUE(page.Of(Kind::Text).empty());
}

TEST_F(ModelStylesTest, PageFontsShrinkInHalfPointsAndStopAtFiveAndAHalf)
{
    RecordingSurface page(3000, 3000, "Printer1");  // a 732-twip cell: nothing fits
    page.SetOnPage(true);
    int type = 5;
    DrawModelData(host, page, OpenModelDrawing(12), model, type, 12, 0, 0);
    ASSERT_TRUE(port.messages.empty());
    std::vector<double> sizes;
    for (const auto& op : page.Of(Kind::FontSize)) sizes.push_back(op.value);
    ASSERT_GE(sizes.size(), 2u);
    // The title from 10 down to 5.5, then the caption from 8 down to 5.5.
    EXPECT_EQ(sizes.front(), 10);
    const auto titleEnd = std::find(sizes.begin(), sizes.end(), 5.5);
    ASSERT_NE(titleEnd, sizes.end());
    EXPECT_EQ(titleEnd - sizes.begin(), 9);  // 10, 9.5, ..., 6, 5.5
    ASSERT_NE(titleEnd + 1, sizes.end());
    EXPECT_EQ(*(titleEnd + 1), 8);
    // After the caption's 5.5 only the number fonts (8 points) of the
    // element and node phases follow.
    const auto captionEnd = std::find(sizes.rbegin(), sizes.rend(), 5.5);
    ASSERT_NE(captionEnd, sizes.rend());
    ASSERT_NE(captionEnd, sizes.rbegin());
    for (auto it = sizes.rbegin(); it != captionEnd; ++it) EXPECT_EQ(*it, 8);
    const auto texts = page.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 1u);  // the caption only
    EXPECT_EQ(texts[0].text, "ﾓｰﾒﾝﾄ図　荷重ｹｰｽ=１２(単位:kN･m)");
    EXPECT_NEAR(texts[0].x1, 1134 + 366 - page.TextWidth(texts[0].text) / 2, 1e-9);
}

TEST_F(ModelStylesTest, StyleTablePerView)
{
    RecordingSurface s;
    ModelStyles m = ReadModelStyles(s, OpenModelDrawing(12), 0);
    EXPECT_EQ(m.StyleLineWidth[0], 1);
    EXPECT_EQ(m.StyleLineType[0], 0);
    EXPECT_EQ(m.StyleColor[0], 255);
    EXPECT_TRUE(m.ShowFlags[4]);
    EXPECT_TRUE(m.ShowFlags[2]);
    EXPECT_TRUE(m.ShowFlags[5]);
    EXPECT_EQ(m.ElemNumberFontName, "ＭＳ ゴシック");
    EXPECT_EQ(m.ElemNumberFontSize, 8);
    EXPECT_EQ(m.ElemNumberCircled, 0);
    EXPECT_EQ(m.SectNumberBoxed, 1);

    ModelStyles r = ReadModelStyles(s, OpenModelDrawing(12), 5);
    EXPECT_EQ(r.StyleLineWidth[0], 1);  // 2dot 鎖線 draws one dot wide
    EXPECT_EQ(r.StyleLineType[0], 1);
    EXPECT_EQ(r.StyleColor[0], 0x808080);
    EXPECT_FALSE(r.ShowFlags[2]);
    EXPECT_EQ(r.SectNumberFontName, "ＭＳ 明朝");
    EXPECT_EQ(r.SectNumberFontSize, 9);
    EXPECT_EQ(r.SectNumberFontStyle, 1);
    EXPECT_EQ(r.SectNumberBoxed, 0);

    ViewOpener = "SelectProject";
    ModelStyles b = ReadModelStyles(s, OpenModelDrawing(12), 0);
    EXPECT_FALSE(b.ShowFlags[2]);
    EXPECT_FALSE(b.ShowFlags[5]);
    EXPECT_TRUE(b.ShowFlags[4]);

    ViewOpener = "DesListS";
    DisplayInMemory.Design[2] = "要素番号,ＭＳ ゴシック(8pt),,ON,1";
    DisplayInMemory.Design[11] = "断面番号,ＭＳ ゴシック(8pt),,OFF,0";
    const char* bands[] = {"0,0.1,1dot,実線,&H000001,OFF", "0,0.2,1dot,実線,&H000002,OFF",
                           "0,0.3,1dot,実線,&H000003,OFF", "0,0.4,1dot,実線,&H000004,OFF",
                           "0,0.5,1dot,実線,&H000005,OFF", "0,0.6,1dot,実線,&H000006,OFF"};
    for (int k = 1; k <= 6; ++k) DisplayInMemory.Design[static_cast<std::size_t>(k + 4)] = bands[k - 1];
    ModelStyles d = ReadModelStyles(s, OpenModelDrawing(12), 0);
    EXPECT_EQ(d.BandUpper[1], 100000);
    EXPECT_DOUBLE_EQ(d.BandUpper[3], 0.3);
    EXPECT_EQ(d.BandUpper[6], 0);
    EXPECT_EQ(d.StyleColor[4], 4);
    EXPECT_EQ(d.StyleColor[0], 0);  // slot 0 not read in the steel view
    EXPECT_TRUE(d.ShowFlags[4]);    // lines always shown in a design view
    EXPECT_EQ(d.ElemNumberCircled, 1);
}

TEST_F(ModelStylesTest, MonochromePageBlackensTheStyleColours)
{
    core::PrintColorMode = 1;
    RecordingSurface page(12000, 16000, "Printer1");
    page.SetOnPage(true);
    EXPECT_EQ(ReadModelStyles(page, OpenModelDrawing(12), 0).StyleColor[0], 0);
}

TEST(NumberRadius, ByElementCount)
{
    // "W" 200 high and 10 wide.
    EXPECT_DOUBLE_EQ(NumberRadiusFor(9, 200, 10), 110);
    EXPECT_DOUBLE_EQ(NumberRadiusFor(10, 200, 10), 11);
    EXPECT_DOUBLE_EQ(NumberRadiusFor(100, 200, 10), 16.5);
    EXPECT_DOUBLE_EQ(NumberRadiusFor(1000, 200, 10), 22);
    EXPECT_DOUBLE_EQ(NumberRadiusFor(10000, 200, 10), 0);
}

}  // namespace
}  // namespace korvel::drawing
