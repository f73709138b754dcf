// The model diagram's first phase: display range, extents, the fit to a
// screen picture or a page cell, and the oblique view, against hand-worked
// values.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/model.h"
#include "core/view_data.h"
#include "drawing/model_diagram.h"
#include "drawing/primitives.h"
#include "drawing/recording_surface.h"
#include "platform/ui_port.h"

namespace korvel::drawing {
namespace {

using Kind = RecordingSurface::Kind;

void SetNodes(std::initializer_list<std::array<double, 3>> nodes)  // number, X, Y
{
    core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
    for (const auto& n : nodes) {
        core::ViewNodeRec r;
        r.Node = static_cast<int>(n[0]);
        r.XY = {0, n[1], n[2]};
        core::OpenModelView.Nodes.push_back(r);
    }
    core::OpenModelView.NodeCount = static_cast<int>(nodes.size());
}

// The default lines of the model and result views, typed by hand.
void DefaultDisplayLines()
{
    DisplayInMemory.Model = {};
    DisplayInMemory.Result = {};
    DisplayInMemory.Design = {};
    DisplayInMemory.Model[1] = "節点番号,ＭＳ ゴシック(8pt),&H000000,ON";
    DisplayInMemory.Model[3] = "節点,1dot,,&H000000,ON";
    DisplayInMemory.Result[1] = "節点番号,ＭＳ ゴシック(8pt),&H000000,OFF";
    DisplayInMemory.Result[3] = "節点,1dot,,&H000000,ON";
    DisplayInMemory.Model[2] = "要素番号,ＭＳ ゴシック(8pt),,ON,0";
    DisplayInMemory.Model[4] = "要素,1dot,実線,&H0000FF,ON";
    DisplayInMemory.Model[8] = "断面番号,ＭＳ ゴシック(8pt),,ON,1";
    DisplayInMemory.Result[2] = "要素番号,ＭＳ ゴシック(8pt),,OFF,0";
    DisplayInMemory.Result[4] = "要素,2dot,鎖線,&H808080,ON";
    DisplayInMemory.Result[11] = "断面番号,ＭＳ 明朝(9pt)1,,ON,0";
}

struct ModelDiagram : ::testing::Test {
    void SetUp() override
    {
        DefaultDisplayLines();
        ViewOpener = "Model";
        core::OpenModelView.ElementCount = 0;
        DisplayInMemory.RangeMin = {-kSingleMax, -kSingleMax};
        DisplayInMemory.RangeMax = {kSingleMax, kSingleMax};
        core::CurrentModel.AnalysisType = 1;
        host = ViewFormVars{"Model"};
    }
    void TearDown() override
    {
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 0;
    }
    void Draw(RecordingSurface& s, int type = 1, int layout = 0, int position = 0)
    {
        DrawModelData(host, s, OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel), type, 0, layout, position);
    }
    // A plane grid of four nodes, 10 m by 6 m, drawn for a displacement
    // page: in the oblique view.
    void DrawObliqueGrid(RecordingSurface& s)
    {
        SetNodes({{1, 0, 0}, {2, 10, 0}, {3, 10, 6}, {4, 0, 6}});
        core::CurrentModel.AnalysisType = 3;
        flags = 12;
        Draw(s, 2);
    }
    // What the pass does (1 reload, 4 fit, 8 draw).
    std::int16_t flags = 0;
    ViewFormVars host;
    ui::ScriptedUiPort port;
};

TEST_F(ModelDiagram, NoFlagsOrNoNodesTouchNothing)
{
    SetNodes({{1, 0, 0}, {2, 10, 10}});
    flags = 0;
    RecordingSurface s;
    host.Vvkei = 42;
    Draw(s);
    EXPECT_TRUE(s.ops.empty());
    EXPECT_EQ(host.Vvkei, 42);

    SetNodes({});
    flags = -1;
    Draw(s);
    EXPECT_TRUE(s.ops.empty());
    EXPECT_EQ(host.Vvkei, 42);
}

TEST_F(ModelDiagram, FitAloneClearsFitsAndDrawsNothing)
{
    SetNodes({{1, 0, 0}, {2, 10, 0}, {3, 10, 10}, {4, 0, 10}});
    flags = 4;
    RecordingSurface s(4000, 2000);
    Draw(s);
    ASSERT_FALSE(s.ops.empty());
    EXPECT_EQ(s.ops.front().kind, Kind::Clear);
    EXPECT_EQ(s.DrawCalls(), 0);
    // Span 13 × 13: 13 / 4000 < 13 / 2000, so the height sets the scale.
    EXPECT_NEAR(host.Vvkei, 0.0065, 1e-12);
    EXPECT_NEAR(host.Vxmax - host.Vxmin, 26, 1e-9);
    EXPECT_NEAR(host.Vymax - host.Vymin, 13, 1e-9);
    EXPECT_NEAR(host.Vxmin, -8, 1e-9);
    EXPECT_NEAR(host.Vymax, 11.5, 1e-9);
    EXPECT_EQ(host.tVxmin, 0);
    EXPECT_EQ(host.tVymax, 10);
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ModelDiagram, WithoutTheFitBitTheWindowStays)
{
    SetNodes({{1, 0, 0}, {2, 10, 10}});
    flags = 8;
    host.Vxmin = 1, host.Vxmax = 2, host.Vymin = 3, host.Vymax = 4, host.Vvkei = 5;
    RecordingSurface s;
    Draw(s);
    EXPECT_EQ(host.Vxmin, 1);
    EXPECT_EQ(host.Vvkei, 5);
    EXPECT_EQ(host.tVxmax, 10);  // the extents are recomputed every pass
}

TEST_F(ModelDiagram, SlenderModelGetsAThirdOfTheLongSpan)
{
    SetNodes({{1, 0, 0}, {2, 10, 0.5}});
    flags = 12;
    RecordingSurface s(4000, 2000);
    Draw(s);
    // SpanX 13, SpanY 0.65 ≤ 1.3, so SpanY = 13 / 3; 13/4000 > (13/3)/2000.
    EXPECT_NEAR(host.Vvkei, 13.0 / 4000, 1e-12);
    EXPECT_NEAR(host.Vymax - host.Vymin, 13.0 / 4000 * 2000, 1e-9);
}

TEST_F(ModelDiagram, NodesOnOneVerticalLineGetTheFixedNarrowExtent)
{
    SetNodes({{1, 5, 0}, {2, 5, 10}});
    flags = 12;
    RecordingSurface s(4000, 2000);
    Draw(s);
    EXPECT_EQ(host.tVxmin, -0.1);
    EXPECT_EQ(host.tVxmax, 0.1);
    // SpanX 0.26, SpanY 13: SpanX = 13 / 3; the scale is 13 / 2000.
    EXPECT_NEAR(host.Vvkei, 13.0 / 2000, 1e-12);
    EXPECT_NEAR((host.Vxmin + host.Vxmax) / 2, 0, 1e-12);
}

TEST_F(ModelDiagram, DisplayRangeBoundsAreInclusive)
{
    SetNodes({{1, 0, 0}, {2, 10, 0}, {3, 10.001, 0}, {7, -0.5, 3}});
    DisplayInMemory.RangeMin[0] = 0;
    DisplayInMemory.RangeMax[0] = 10;
    flags = 12;
    RecordingSurface s;
    Draw(s);
    EXPECT_TRUE(InDisplayRange(host, 1));
    EXPECT_TRUE(InDisplayRange(host, 2));
    EXPECT_FALSE(InDisplayRange(host, 3));
    EXPECT_FALSE(InDisplayRange(host, 7));
    EXPECT_FALSE(InDisplayRange(host, 4));  // not a node
    EXPECT_EQ(host.tVxmax, 10);
}

// What a diagram computes as it draws is its view's own: another view drawn
// afterwards (a thumbnail, another window, a page) in another display range
// and in plan leaves the marks, the oblique view and the styles of the first
// as they were.
TEST_F(ModelDiagram, AnotherViewDrawnAfterwardsLeavesTheFirstViewsStateAsItWas)
{
    RecordingSurface s;
    DrawObliqueGrid(s);
    const ViewFormVars first = host;
    ASSERT_TRUE(InDisplayRange(host, 3));
    ASSERT_EQ(host.ProjectedNodes.size(), 5u);

    DisplayInMemory.RangeMax[0] = 5;
    core::CurrentModel.AnalysisType = 1;
    ViewFormVars other{"SelectProject"};
    RecordingSurface t;
    int type = 1;
    flags = 12;
    DrawModelData(other, t, OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
    EXPECT_FALSE(InDisplayRange(other, 3));
    EXPECT_TRUE(other.ProjectedNodes.empty());

    EXPECT_EQ(host.NodeInDisplayRange, first.NodeInDisplayRange);
    EXPECT_TRUE(InDisplayRange(host, 3));
    EXPECT_EQ(host.ViewMatrix, first.ViewMatrix);
    ASSERT_EQ(host.ProjectedNodes.size(), first.ProjectedNodes.size());
    for (std::size_t i = 0; i < host.ProjectedNodes.size(); ++i)
        EXPECT_EQ(host.ProjectedNodes[i].XY, first.ProjectedNodes[i].XY);
    EXPECT_EQ(host.Styles.NumberRadius, first.Styles.NumberRadius);
}

TEST_F(ModelDiagram, ObliqueViewAxesOfAPlaneGrid)
{
    RecordingSurface s;
    DrawObliqueGrid(s);
    const double expected[4][4] = {{}, {0, 0.8660, 0.1710, -0.4698}, {0, -0.5000, 0.2962, -0.8138},
                                   {0, 0, 0.9397, 0.3420}};
    for (int p = 1; p <= 3; ++p)
        for (int q = 1; q <= 3; ++q) EXPECT_NEAR(host.ViewMatrix[p][q], expected[p][q], 5e-5) << p << "," << q;
    // The view origin (5, 3, 0) maps to the view origin.
    double x = 0, y = 0, z = 0;
    TransformPoint(5, 3, 0, host.ViewMatrix, x, y, z);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    // Node 2 (10, 0): d = (5, −3, 0); right 5·0.866 + 1.5 = 5.830, up 5·0.1710 − 3·0.2962.
    EXPECT_NEAR(host.ProjectedNodes.at(2).XY[1], 5 * std::sqrt(3.0) / 2 + 1.5, 1e-9);
    EXPECT_NEAR(host.ProjectedNodes.at(2).XY[2], 5 * host.ViewMatrix[1][2] - 3 * host.ViewMatrix[2][2], 1e-12);
    // Extents of the projected nodes widened by a tenth on both sides.
    double lo = 1e300, hi = -1e300;
    for (int i = 1; i <= 4; ++i) lo = std::min(lo, host.ProjectedNodes[i].XY[1]), hi = std::max(hi, host.ProjectedNodes[i].XY[1]);
    EXPECT_NEAR(host.tVxmin, lo - (hi - lo) / 10, 1e-9);
    EXPECT_NEAR(host.tVxmax, hi + (hi - lo) / 10, 1e-9);
}

TEST_F(ModelDiagram, InvertViewMatrixUndoesTransformPoint)
{
    ViewMatrixT m{}, inv{};
    BuildViewMatrix(1, 2, 0.5, -0.3, 0.4, 2, 3, -4, 1.5, m);
    InvertViewMatrix(m, inv);
    const double pts[][3] = {{0, 0, 0}, {10, -3, 2}, {-7.5, 4, 0.25}};
    for (const auto& pt : pts) {
        double vx, vy, vz, wx, wy, wz;
        TransformPoint(pt[0], pt[1], pt[2], m, vx, vy, vz);
        TransformPoint(vx, vy, vz, inv, wx, wy, wz);
        EXPECT_NEAR(wx, pt[0], 1e-12);
        EXPECT_NEAR(wy, pt[1], 1e-12);
        EXPECT_NEAR(wz, pt[2], 1e-12);
    }
    try {
        BuildViewMatrix(0, 0, 0, 0, 0, 1, 0, 0, 0, m);
        FAIL();
    } catch (const DrawError& e) {
        EXPECT_EQ(e.Number(), 11);
    }
}

TEST_F(ModelDiagram, PageCellsOfEveryLayout)
{
    struct Case {
        int layout, position;
        double w, h, ox, oy;
    } cases[] = {
        {5, 3, 4866, 6866, 6000, 8000},   {3, 2, 3244, 13732, 7622, 1134}, {1, 2, 4866, 13732, 1134, 1134},
        {0, 0, 9732, 13732, 1134, 1134},  {1, 1, 4866, 13732, 6000, 1134}, {2, 1, 9732, 6866, 1134, 8000},
        {4, 2, 9732, 13732.0 / 3, 1134, 1134 + 2 * 13732.0 / 3},
    };
    RecordingSurface page(12000, 16000, "Printer1");
    for (const Case& c : cases) {
        const PageCell cell = PageCellOf(page, c.layout, c.position);
        EXPECT_NEAR(cell.width, c.w, 1e-9) << c.layout << "/" << c.position;
        EXPECT_NEAR(cell.height, c.h, 1e-9) << c.layout << "/" << c.position;
        EXPECT_NEAR(cell.originX, c.ox, 1e-9) << c.layout << "/" << c.position;
        EXPECT_NEAR(cell.originY, c.oy, 1e-9) << c.layout << "/" << c.position;
    }
    RecordingSurface picture(12000, 16000, "Picture1");
    EXPECT_EQ(PageCellOf(picture, 0, 0).width, 12000);  // no margins on a picture
}

TEST_F(ModelDiagram, PageFitUsesTheCellAndSetsTheOrigin)
{
    SetNodes({{1, 0, 0}, {2, 10, 0}, {3, 10, 10}, {4, 0, 10}});
    flags = 12;
    RecordingSurface page(12000, 16000, "Printer1");
    page.SetOnPage(true);
    Draw(page, 1, 5, 3);
    EXPECT_EQ(page.Of(Kind::Clear).size(), 0u);  // a page is never cleared
    EXPECT_EQ(page.PageOriginX(), 6000);
    EXPECT_EQ(page.PageOriginY(), 8000);
    EXPECT_NEAR(host.Vvkei, 13.0 / 4866, 1e-12);  // 13/4866 > 13/6866
    EXPECT_NEAR(host.Vymax - host.Vymin, 13.0 / 4866 * 6866, 1e-9);
}

TEST_F(ModelDiagram, ZeroSizePictureOrBadLayoutEndsInTheTrap)
{
    SetNodes({{1, 0, 0}, {2, 10, 10}});
    flags = 12;
    port.Queue(ui::Answer::Ok, 2);
    RecordingSurface s(0, 0);
    Draw(s);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text,
              "エラーが発生しました\r\nモジュール名： ModelData\r\n関数名： DrawModelData\r\nエラー番号： １１");
    EXPECT_EQ(port.messages[0].title, "エラー表示");
    EXPECT_FALSE(std::isnan(host.Vvkei));

    RecordingSurface page(12000, 16000, "Printer1");
    page.SetOnPage(true);
    Draw(page, 1, 7, 0);
    ASSERT_EQ(port.messages.size(), 2u);
    EXPECT_NE(port.messages[1].text.find("エラー番号： １１"), std::string::npos);
}

TEST_F(ModelDiagram, TypeZeroTakesTheTypeOfTheViewFormItDrawsOn)
{
    SetNodes({{1, 0, 0}, {2, 10, 10}});
    flags = 12;
    host.DiagramType = 5;
    RecordingSurface s;
    int type = 0;
    DrawModelData(host, s, OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
    EXPECT_EQ(type, 5);

    // Each view its own: a drawing on another view in between changes nothing.
    ViewFormVars elsewhere{"frmPrnText"};
    elsewhere.DiagramType = 3;
    host.DiagramType = 2;
    type = 0;
    DrawModelData(host, s, OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
    EXPECT_EQ(type, 2);
    type = 0;
    DrawModelData(elsewhere, s, OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
    EXPECT_EQ(type, 3);
    type = 0;
    DrawModelData(host, s, OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
    EXPECT_EQ(type, 2);
    EXPECT_TRUE(port.messages.empty());
}

TEST(DrawErrorTrap, FontWithoutParenthesisAndBadColourShowTheirNumbers)
{
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 2);
    RecordingSurface s;
    for (std::string spec : {"節点番号,ＭＳ ゴシック8pt,&H0,ON", "節点番号,ＭＳ ゴシック(8pt),abc,ON"}) {
        try {
            ApplyFontSpec(s, spec, 0);
        } catch (const DrawError& e) {
            ReportDrawError("ModelData", "DrawModelData", e.Number());
        }
    }
    ASSERT_EQ(port.messages.size(), 2u);
    EXPECT_NE(port.messages[0].text.find("エラー番号： ５"), std::string::npos);
    EXPECT_NE(port.messages[1].text.find("エラー番号： １３"), std::string::npos);
}

}  // namespace
}  // namespace korvel::drawing

namespace korvel::drawing {
namespace {

// The node phase on a 6000 × 9000 picture (support size 83) with the window
// 0..10 m at 0.01 m per twip: device (100 x, 1000 − 100 y).
struct NodePhase : ModelDiagram {
    void SetUp() override
    {
        ModelDiagram::SetUp();
        DisplayInMemory.Model[1] = "節点番号,ＭＳ ゴシック(8pt)3,&H0000FF,ON";
        DisplayInMemory.Model[3] = "節点,3dot,,&H00FF00,ON";
        SetNodes({{1, 0, 0}, {40000, 10, 10}, {3, 10.001, 5}, {4, 5, -0.001}});
        core::OpenModelView.Nodes[1].Code = "110";
        flags = 8;
        host.Vxmin = 0, host.Vxmax = 10, host.Vymin = 0, host.Vymax = 10, host.Vvkei = 0.01;
    }
    // The operations from the first node's pen on.
    std::vector<RecordingSurface::Op> NodeOps(const RecordingSurface& s) const
    {
        std::size_t i = 0;
        while (i < s.ops.size() && !(s.ops[i].kind == Kind::PenWidth && s.ops[i].value == 3)) ++i;
        return {s.ops.begin() + static_cast<std::ptrdiff_t>(i), s.ops.end()};
    }
};

TEST_F(NodePhase, MarksSupportsAndNumbersInNodeOrderInsideTheWindow)
{
    RecordingSurface s(6000, 9000);
    int type = 1;
    DrawModelData(host, s, OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
    ASSERT_TRUE(port.messages.empty());
    std::vector<std::string> seen;
    for (const auto& op : NodeOps(s)) {
        if (op.kind == Kind::Line && op.x1 == op.x2 && op.y1 == op.y2)
            seen.push_back("dot " + std::to_string(int(op.x1)) + "," + std::to_string(int(op.y1)));
        else if (op.kind == Kind::Line) seen.push_back("line");
        else if (op.kind == Kind::Text) seen.push_back("text " + op.text);
        else if (op.kind == Kind::PenWidth) seen.push_back("width " + std::to_string(int(op.value)));
    }
    // Node 1 with its pin, node 40000 on the inclusive corner; 3 and 4 lie
    // outside the window.
    const std::vector<std::string> want{"width 3", "dot 0,1000", "width 3", "width 1", "line", "line", "line",
                                        "width 3", "text 1",     "width 3", "dot 1000,0", "text 40000", "width 1"};
    EXPECT_EQ(seen, want);
    const auto texts = s.Of(Kind::Text);
    ASSERT_GE(texts.size(), 2u);
    const auto& one = texts[texts.size() - 2];
    EXPECT_EQ(one.text, "1");
    EXPECT_NEAR(one.x1, -5, 1e-9);         // centred: 1 byte × 10 twips
    EXPECT_NEAR(one.y1, 1000 - 160, 1e-9);  // bottom edge on the node (8 pt × 20)
    EXPECT_EQ(one.colour, 0xFF);  // &H0000FF: red
    EXPECT_EQ(s.FontName(), "ＭＳ ゴシック");
    EXPECT_TRUE(s.FontBold());
    EXPECT_TRUE(s.FontItalic());
    // The pin triangle in the node colour, its apex on the node.
    bool apex = false;
    for (const auto& op : s.Of(Kind::Line))
        if (op.x1 == 0 && op.y1 == 1000 && op.x2 == -41.5 && op.y2 == 1083) apex = op.colour == 0x00FF00;
    EXPECT_TRUE(apex);
}

TEST_F(NodePhase, SwitchesOffLeaveMarksSupportsOrNumbersOut)
{
    DisplayInMemory.Model[3] = "節点,3dot,,&H00FF00,OFF";
    RecordingSurface s(6000, 9000);
    int type = 1;
    DrawModelData(host, s, OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
    int lines = 0, numbers = 0;
    for (const auto& op : NodeOps(s)) {
        lines += op.kind == Kind::Line;
        numbers += op.kind == Kind::Text;
    }
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(numbers, 2);

    DisplayInMemory.Model[3] = "節点,3dot,,&H00FF00,ON";
    DisplayInMemory.Model[1] = "節点番号,ＭＳ ゴシック(8pt)3,&H0000FF,on";
    RecordingSurface t(6000, 9000);
    DrawModelData(host, t, OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
    lines = numbers = 0;
    for (const auto& op : NodeOps(t)) {
        lines += op.kind == Kind::Line;
        numbers += op.kind == Kind::Text;
    }
    EXPECT_EQ(lines, 5);  // two dots and the three sides of the pin
    EXPECT_EQ(numbers, 0);
}

TEST_F(NodePhase, ResultDiagramsUseTheResultLines)
{
    DisplayInMemory.Result[3] = "節点,2dot,,&H00FFFF,ON";
    RecordingSurface s(6000, 9000);
    int type = 3;
    DrawModelData(host, s, OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel), type, 1, 0, 0);
    int dots = 0;
    for (const auto& op : s.Of(Kind::Line))
        if (op.x1 == op.x2 && op.y1 == op.y2) dots += op.colour == 0x00FFFF;
    EXPECT_EQ(dots, 2);
    for (const auto& op : s.Of(Kind::Text)) EXPECT_NE(op.text, "40000");  // numbers off in the result lines
}

}  // namespace
}  // namespace korvel::drawing

namespace korvel::drawing {
namespace {

void SetElements(std::initializer_list<std::array<int, 4>> elements)  // number, section, I, J
{
    core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
    for (const auto& e : elements) {
        core::ViewElementRec r;
        r.Elem = e[0];
        r.Section = e[1];
        r.NodeList = {2, e[2], e[3]};
        core::OpenModelView.Elements.push_back(r);
    }
    core::OpenModelView.ElementCount = static_cast<int>(elements.size());
}

// The element phase with the window 0..10 m at 0.01 m per twip: device
// (100 x, 1000 − 100 y).
struct ElementPhase : ModelDiagram {
    void SetUp() override
    {
        ModelDiagram::SetUp();
        DisplayInMemory.Design[1] = "節点番号,ＭＳ ゴシック(8pt),&H000000,OFF";
        DisplayInMemory.Design[2] = "要素番号,ＭＳ ゴシック(8pt),,ON,0";
        DisplayInMemory.Design[3] = "節点,1dot,,&H000000,OFF";
        DisplayInMemory.Design[5] = "1.0,,1dot,実線,&H0000FF,ON";
        DisplayInMemory.Design[6] = "0.9,1.0,1dot,実線,&H00FFFF,ON";
        DisplayInMemory.Design[7] = "0.5,0.9,1dot,実線,&H00FF00,ON";
        DisplayInMemory.Design[8] = "0.3,0.5,1dot,実線,&HFF0000,ON";
        DisplayInMemory.Design[9] = "0.0,0.3,1dot,実線,&H000000,ON";
        DisplayInMemory.Design[10] = "0.0,,1dot,実線,&H000000,ON";
        DisplayInMemory.Design[11] = "断面番号,ＭＳ ゴシック(8pt),,ON,0";
        DisplayInMemory.Model[1] = "節点番号,ＭＳ ゴシック(8pt),&H000000,OFF";
        DisplayInMemory.Model[3] = "節点,1dot,,&H000000,OFF";
        flags = 8;
        host.Vxmin = 0, host.Vxmax = 10, host.Vymin = 0, host.Vymax = 10, host.Vvkei = 0.01;
    }
    void TearDown() override
    {
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        ModelDiagram::TearDown();
    }
    RecordingSurface s{6000, 9000};
    void DrawIt(int type = 1)
    {
        DrawModelData(host, s, OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
    }
    // The element lines (not the dots) and the texts.
    std::vector<RecordingSurface::Op> Lines() const
    {
        std::vector<RecordingSurface::Op> out;
        for (const auto& op : s.Of(Kind::Line))
            if (op.x1 != op.x2 || op.y1 != op.y2) out.push_back(op);
        return out;
    }
    std::vector<RecordingSurface::Op> Texts() const
    {
        std::vector<RecordingSurface::Op> out;
        for (const auto& op : s.Of(Kind::Text))
            if (!op.text.empty() && op.text[0] >= '0' && op.text[0] <= '9') out.push_back(op);
        return out;
    }
};

TEST_F(ElementPhase, SteelViewDrawsThreePiecesInTheirBandsAndNumbersInTheWorst)
{
    ViewOpener = "DesListS";
    SetNodes({{1, 0, 0}, {2, 8, 0}});
    struct Case {
        std::array<double, 3> ratios;
        std::array<Colour, 3> pieces;
        Colour numbers;
    };
    const Case cases[] = {
        {{1.2, 0.95, 0}, {0xFF, 0xFFFF, 0}, 0xFF},
        {{1.0, 0.9, 0.3}, {0xFF, 0xFFFF, 0xFF0000}, 0xFF},
        {{-0.95, 0.6, 0.1}, {0xFFFF, 0xFF00, 0}, 0xFFFF},
        {{0, 0, 0}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SetElements({{3, 9, 1, 2}});
        core::OpenModelView.Elements[1].SteelRatio = {0, c.ratios[0], c.ratios[1], c.ratios[2]};
        s.ops.clear();
        DrawIt();
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 3u) << c.ratios[0];
        const double xs[4] = {0, 200, 600, 800};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lines[k].x1, xs[k], 1e-9);
            EXPECT_NEAR(lines[k].x2, xs[k + 1], 1e-9);
            EXPECT_EQ(lines[k].colour, c.pieces[k]) << c.ratios[0] << " piece " << k;
        }
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].colour, c.numbers);
        EXPECT_EQ(texts[1].colour, c.numbers);
    }
}

// The model's element style is red as the design's highest band is: the RC
// design view draws in the design display set, a member that is not
// satisfied in the highest band, the others in the band of no ratio.
TEST_F(ElementPhase, RcViewDrawsAMemberThatIsNotSatisfiedInTheHighestBandAndTheOthersInTheBandOfNoRatio)
{
    ViewOpener = "DesListRC";
    DisplayInMemory.Model[2] = "要素番号,ＭＳ ゴシック(8pt),,ON,0";
    DisplayInMemory.Model[4] = "要素,1dot,実線,&H0000FF,ON";
    DisplayInMemory.Design[10] = "0.0,,1dot,実線,&H808080,ON";
    SetNodes({{1, 0, 0}, {2, 8, 0}, {3, 0, 5}, {4, 8, 5}});
    SetElements({{1, 9, 1, 2}, {2, 9, 3, 4}, {3, 9, 1, 3}});
    core::OpenModelView.Elements[1].RcRatio = 0.35;  // satisfied
    core::OpenModelView.Elements[2].RcRatio = -0.2;  // its design states a failure
    core::OpenModelView.Elements[3].RcRatio = 0;     // not designed
    DrawIt();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].colour, Colour{0x808080});
    EXPECT_EQ(lines[1].colour, Colour{0x0000FF});
    EXPECT_EQ(lines[2].colour, Colour{0x808080});
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[2].colour, Colour{0x0000FF});  // the element number of the failed member
    EXPECT_EQ(texts[0].colour, Colour{0x808080});
}

TEST_F(ElementPhase, NumbersMoveTowardsTheUpperEndOrLeftAndSectionNumbersSitOnTheMidpoint)
{
    // Vertical I above J, horizontal, rising to the right; then the last
    // one reversed, on its own (the two would share their places).
    SetNodes({{1, 2, 8}, {2, 2, 2}, {3, 6, 2}, {4, 6 + 3, 2 + 4}});
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "as entered");
        if (reversed) SetElements({{1, 11, 1, 2}, {2, 12, 2, 3}, {4, 13, 4, 3}});
        else SetElements({{1, 11, 1, 2}, {2, 12, 2, 3}, {3, 13, 3, 4}});
        s.ops.clear();
        DrawIt();
        const double R = host.Styles.NumberRadius;
        ASSERT_GT(R, 0);
        const double sh = 2.5 * R;
        // Midpoints: (200, 500), (400, 800), (750, 600); 3-4-5 slope to the
        // upper right.
        struct Want {
            double ex, ey, mx, my;
        };
        const Want want[] = {{200, 500 - sh, 200, 500},
                             {400 - sh, 800, 400, 800},
                             {750 + 0.6 * sh, 600 - 0.8 * sh, 750, 600}};
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 6u);
        for (int i = 0; i < 3; ++i) {
            // DrawText centres: the start is half the text's size up and left.
            const auto& en = texts[2 * i];
            const auto& sn = texts[2 * i + 1];
            EXPECT_EQ(en.text, std::to_string(i == 2 && reversed ? 4 : i + 1));
            EXPECT_NEAR(en.x1 + 5, want[i].ex, 1e-9) << i;
            EXPECT_NEAR(en.y1 + 80, want[i].ey, 1e-9) << i;
            EXPECT_EQ(sn.text, std::to_string(11 + i));
            EXPECT_NEAR(sn.x1 + 10, want[i].mx, 1e-9) << i;
            EXPECT_NEAR(sn.y1 + 80, want[i].my, 1e-9) << i;
        }
    }

    // Section numbers off: the element number on the midpoint.
    DisplayInMemory.Model[8] = "断面番号,ＭＳ ゴシック(8pt),,OFF,1";
    s.ops.clear();
    DrawIt();
    const auto only = Texts();
    ASSERT_EQ(only.size(), 3u);
    EXPECT_NEAR(only[0].y1 + 80, 500, 1e-9);
}

// Two members on one line (entered twice) have no room for both sets of
// numbers: the second set is left out rather than written over the first.
TEST_F(ElementPhase, NumbersThatFindNoClearPlaceAreLeftOut)
{
    SetNodes({{1, 2, 2}, {2, 5, 2}});
    SetElements({{1, 11, 1, 2}, {2, 12, 2, 1}});
    DrawIt();
    std::vector<std::string> drawn;
    for (const auto& t : Texts()) drawn.push_back(t.text);
    EXPECT_EQ(drawn, (std::vector<std::string>{"1", "11"}));
}

// The numbers come after every element line: in a dense frame no later line
// runs through a number.
TEST_F(ElementPhase, NumbersAreDrawnOverEveryElementLine)
{
    SetNodes({{1, 0, 0}, {2, 8, 0}, {3, 8, 8}});
    SetElements({{1, 11, 1, 2}, {2, 12, 2, 3}, {3, 13, 1, 3}});
    DrawIt();
    std::size_t lastLine = 0, firstNumber = s.ops.size();
    for (std::size_t i = 0; i < s.ops.size(); ++i) {
        const auto& op = s.ops[i];
        if (op.kind == Kind::Line && (op.x1 != op.x2 || op.y1 != op.y2) && firstNumber == s.ops.size()) lastLine = i;
        if (op.kind == Kind::Text && !op.text.empty() && op.text[0] >= '0' && op.text[0] <= '9')
            firstNumber = std::min(firstNumber, i);
    }
    EXPECT_EQ(Texts().size(), 6u);
    EXPECT_GT(firstNumber, lastLine);
}

TEST_F(ElementPhase, MissingNodesZeroLengthAndTheDisplayRange)
{
    SetNodes({{1, 0, 0}, {2, 5, 0}, {3, 1, 1}, {4, 1, 1}, {5, 11, 5}});
    // 5: node 9 missing; 7: zero length; 8: after the warning; 6: end outside the window's range.
    SetElements({{5, 1, 1, 9}, {7, 1, 3, 4}, {8, 1, 1, 2}});
    port.Queue(ui::Answer::Ok, 1);
    DrawIt();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "要素データエラー");
    EXPECT_EQ(port.messages[0].text, "要素の長さ＝０です。修正してください\r\n要素番号＝7\r\n節点番号＝3～4");
    EXPECT_EQ(Lines().size(), 1u);  // element 8 (the zero-length one is a point)
    EXPECT_EQ(Texts().size(), 2u);  // numbers of element 8 only

    // Mode "1": an end out of the display range hides the element; else both must be out.
    DisplayInMemory.RangeMax[0] = 4;
    SetElements({{8, 1, 1, 2}});
    port.messages.clear();
    s.ops.clear();
    DisplayInMemory.RangeMode = "1";
    DrawIt();
    EXPECT_EQ(Lines().size(), 0u);
    s.ops.clear();
    DisplayInMemory.RangeMode = "0";
    DrawIt();
    EXPECT_EQ(Lines().size(), 1u);
    DisplayInMemory.RangeMode = "1";
}

TEST_F(ElementPhase, CirclesAndBoxesAroundNumbersWithTheirPens)
{
    DisplayInMemory.Model[2] = "要素番号,ＭＳ ゴシック(8pt),,ON,1";
    SetNodes({{1, 0, 0}, {2, 8, 0}});
    SetElements({{1, 2, 1, 2}});
    DrawIt();
    const double R = host.Styles.NumberRadius;
    const auto circles = s.Of(Kind::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0].x1, 400 - 2.5 * R, 1e-9);
    EXPECT_NEAR(circles[0].value, R, 1e-9);
    const auto boxes = s.Of(Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].x1, 400 - 0.8 * R, 1e-9);
    EXPECT_NEAR(boxes[0].y2, 1000 + 0.8 * R, 1e-9);
}

TEST_F(ElementPhase, LargeNodeNumbersDrawAndTheThumbnailShowsLinesOnly)
{
    SetNodes({{1, 0, 0}, {40000, 8, 0}});
    SetElements({{1, 2, 1, 40000}});
    DrawIt();
    ASSERT_TRUE(port.messages.empty());
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].x2, 800);
    EXPECT_EQ(Texts().size(), 2u);

    ViewOpener = "SelectProject";
    s.ops.clear();
    DrawIt();
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Texts().empty());
    ViewOpener = "Model";
}

TEST_F(ElementPhase, PageCirclesUseAPenOfTwo)
{
    DisplayInMemory.Model[2] = "要素番号,ＭＳ ゴシック(8pt),,ON,1";
    SetNodes({{1, 0, 0}, {2, 8, 0}});
    SetElements({{1, 2, 1, 2}});
    s.SetOnPage(true);
    DrawIt();
    double width = 0;
    int circles = 0;
    for (const auto& op : s.ops) {
        if (op.kind == Kind::PenWidth) width = op.value;
        if (op.kind == Kind::Circle) {
            ++circles;
            EXPECT_EQ(width, 2 * s.TwipsPerPixelX());
        }
    }
    EXPECT_EQ(circles, 1);
}

// A picture with text measures as a page has them: a one-byte character
// half an em wide, one em high.
class EmSurface : public RecordingSurface {
public:
    using RecordingSurface::RecordingSurface;
    double TextWidth(const std::string& text) const override
    {
        double bytes = 0;
        for (const unsigned char c : text) bytes += c < 0x80 ? 1 : (c >= 0xE0 ? 2.0 / 3 : 0);
        return bytes * FontSize() * 10;
    }
};

// A frame of two bays and two storeys in a model window, its node numbers in
// 16 points: fitted (全), the picture makes room for the roof's numbers
// (7 to 9) below the title line instead of leaving them out. Every node
// number is drawn, none on the title, and the title lies inside the picture.
// With the numbers in 8 points the fit is the usual one.
TEST_F(ModelDiagram, TallNodeNumbersGetRoomBelowTheTitleLine)
{
    SetNodes({{1, 0, 0}, {2, 6, 0}, {3, 12, 0}, {4, 0, 3.5}, {5, 6, 3.5}, {6, 12, 3.5}, {7, 0, 7}, {8, 6, 7},
              {9, 12, 7}});
    flags = 12;
    host.DiagramType = 0;
    for (const int points : {8, 16}) {
        SCOPED_TRACE(std::to_string(points) + " points");
        DisplayInMemory.Model[1] = "節点番号,ＭＳ ゴシック(" + std::to_string(points) + "pt),&H000000,ON";
        RecordingSurface s(6000, 2400);
        Draw(s, 0);
        EXPECT_TRUE(port.messages.empty());
        std::vector<RecordingSurface::Op> numbers;
        std::optional<RecordingSurface::Op> title;
        for (const auto& op : s.Of(Kind::Text)) {
            if (op.text.rfind("タイトル", 0) == 0) title = op;
            else numbers.push_back(op);
        }
        ASSERT_TRUE(title.has_value());
        ASSERT_EQ(numbers.size(), 9u) << "every node number is drawn";
        // A fifth of the taller text's height apart.
        const double titleBottom = title->y1 + 200;
        for (const auto& n : numbers)
            EXPECT_GE(n.y1, titleBottom + points * 20 / 5.0 - 1e-9) << n.text << " keeps clear of the title";
        // The usual fit (the spans of 1.3 times the extents) where the
        // numbers fit below the title's usual place.
        const double usual = std::max(12 * 1.3 / 6000, 7 * 1.3 / 2400);
        if (points == 8) {
            EXPECT_NEAR(host.Vvkei, usual, 1e-12);
        } else {
            EXPECT_GE(title->y1, 0) << "the title lies inside the picture";
            EXPECT_GT(host.Vvkei, usual) << "drawn smaller to make room";
        }
    }
}

// A tall frame (12 columns of 219 pieces, beams every third level, 3,431
// members) in a model window: far more numbers than the picture can hold
// apart. Every number, with its circle or box, keeps off the title, which is
// drawn whole, and off every other number; the numbers that stand are spread
// over the whole height of the frame.
TEST_F(ModelDiagram, ATallFramesNumbersLeaveTheTitleLineAndOneAnotherClear)
{
    DisplayInMemory.Model[2] = "要素番号,ＭＳ ゴシック(8pt),,ON,1";
    core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
    for (int level = 0; level < 220; ++level)
        for (int c = 0; c < 12; ++c) {
            core::ViewNodeRec n;
            n.Node = level * 12 + c + 1;
            n.XY = {0, 6.0 * c, 3.5 * level / 3};
            core::OpenModelView.Nodes.push_back(n);
        }
    core::OpenModelView.NodeCount = 2640;
    core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
    auto add = [](int i, int j) {
        core::ViewElementRec e;
        e.Elem = static_cast<int>(core::OpenModelView.Elements.size());
        e.Section = 1;
        e.NodeList = {2, i, j};
        core::OpenModelView.Elements.push_back(e);
    };
    for (int level = 1; level < 220; ++level) {
        for (int c = 0; c < 12; ++c) add((level - 1) * 12 + c + 1, level * 12 + c + 1);
        if (level % 3 == 0)
            for (int c = 0; c < 11; ++c) add(level * 12 + c + 1, level * 12 + c + 2);
    }
    core::OpenModelView.ElementCount = static_cast<int>(core::OpenModelView.Elements.size()) - 1;
    flags = 12;
    EmSurface s(15000, 6000);
    int type = 0;
    host.DiagramType = 0;
    DrawModelData(host, s, OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
    EXPECT_TRUE(port.messages.empty());

    // The title's box and each number's (its text with the circle or box
    // drawn around it), in the font each was drawn in.
    using Rect = std::array<double, 4>;  // left, top, right, bottom
    double size = 9;
    std::optional<Rect> title;
    std::vector<Rect> numbers;
    for (const auto& op : s.ops) {
        if (op.kind == Kind::FontSize) size = op.value;
        if (op.kind == Kind::Text) {
            const double w = s.TextWidth(op.text) / s.FontSize() * size, h = size * 20;
            const Rect r{op.x1, op.y1, op.x1 + w, op.y1 + h};
            if (op.text.rfind("タイトル", 0) == 0) title = r;
            else numbers.push_back(r);
        }
        Rect frame{};
        if (op.kind == Kind::Circle) frame = {op.x1 - op.x2, op.y1 - op.x2, op.x1 + op.x2, op.y1 + op.x2};
        else if (op.kind == Kind::Box)
            frame = {std::min(op.x1, op.x2), std::min(op.y1, op.y2), std::max(op.x1, op.x2), std::max(op.y1, op.y2)};
        else continue;
        ASSERT_FALSE(numbers.empty());
        Rect& n = numbers.back();
        n = {std::min(n[0], frame[0]), std::min(n[1], frame[1]), std::max(n[2], frame[2]), std::max(n[3], frame[3])};
    }
    ASSERT_TRUE(title.has_value());
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    };
    int onTitle = 0, onAnother = 0;
    double top = 1e300, bottom = -1e300;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        onTitle += overlap(numbers[i], *title);
        for (std::size_t j = i + 1; j < numbers.size(); ++j) onAnother += overlap(numbers[i], numbers[j]);
        top = std::min(top, numbers[i][1]), bottom = std::max(bottom, numbers[i][3]);
    }
    EXPECT_EQ(onTitle, 0);
    EXPECT_EQ(onAnother, 0);
    EXPECT_GT(numbers.size(), 20u);
    const double frameTop = WorldToDeviceY(host, host.tVymax), frameBottom = WorldToDeviceY(host, host.tVymin);
    EXPECT_LT(top, frameTop + 0.1 * (frameBottom - frameTop));
    EXPECT_GT(bottom, frameBottom - 0.1 * (frameBottom - frameTop));
    core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
    core::OpenModelView.ElementCount = 0;
}

}  // namespace
}  // namespace korvel::drawing
