// The drawing's pulse: a long diagram asks it now and then, stops when it
// says so, and goes on as it was whatever another window drew meanwhile.
#include <gtest/gtest.h>

#include "core/model.h"
#include "core/view_data.h"
#include "drawing/draw_pulse.h"
#include "drawing/model_diagram.h"
#include "drawing/primitives.h"
#include "drawing/recording_surface.h"
#include "platform/ui_port.h"

namespace korvel::drawing {
namespace {

using Kind = RecordingSurface::Kind;

// A frame of `columns` columns and `levels` levels (3 m by 3 m), numbers on.
struct PulseFixture : ::testing::Test {
    void SetUp() override
    {
        DisplayInMemory.Model = {};
        DisplayInMemory.Model[1] = "節点番号,ＭＳ ゴシック(8pt),&H000000,ON";
        DisplayInMemory.Model[2] = "要素番号,ＭＳ ゴシック(8pt),,ON,0";
        DisplayInMemory.Model[3] = "節点,1dot,,&H000000,ON";
        DisplayInMemory.Model[4] = "要素,1dot,実線,&H0000FF,ON";
        DisplayInMemory.Model[8] = "断面番号,ＭＳ ゴシック(8pt),,ON,1";
        DisplayInMemory.RangeMin = {-kSingleMax, -kSingleMax};
        DisplayInMemory.RangeMax = {kSingleMax, kSingleMax};
        DisplayInMemory.RangeMode = "1";
        core::CurrentModel.AnalysisType = 1;
        ViewOpener = "frmPrnText";
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        const int columns = 6, levels = 40;
        for (int level = 0; level < levels; ++level)
            for (int c = 0; c < columns; ++c) {
                core::ViewNodeRec n;
                n.Node = level * columns + c + 1;
                n.XY = {0, 3.0 * c, 3.0 * level};
                n.Code = level == 0 ? "111" : "000";
                core::OpenModelView.Nodes.push_back(n);
            }
        core::OpenModelView.NodeCount = columns * levels;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        auto add = [](int i, int j) {
            core::ViewElementRec e;
            e.Elem = static_cast<int>(core::OpenModelView.Elements.size());
            e.Section = 1;
            e.NodeList = {2, i, j};
            core::OpenModelView.Elements.push_back(e);
        };
        for (int level = 1; level < levels; ++level) {
            for (int c = 0; c < columns; ++c) add((level - 1) * columns + c + 1, level * columns + c + 1);
            for (int c = 0; c + 1 < columns; ++c) add(level * columns + c + 1, level * columns + c + 2);
        }
        core::OpenModelView.ElementCount = static_cast<int>(core::OpenModelView.Elements.size()) - 1;
    }
    void TearDown() override
    {
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 0;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        core::DrawFlags = 0;
    }
    // The load-check diagram of the frame in the bottom right quarter of a
    // page, as the page build draws it.
    std::vector<RecordingSurface::Op> DrawPage()
    {
        RecordingSurface page(12000, 16000, "Printer1");
        ViewFormVars host{"frmPrnText"};
        page.SetOnPage(true);
        int type = 1;
        DrawModelData(host, page, OpenModelDrawing(12), core::ModelUnitsOf(core::CurrentModel), type, 1, 5, 3);
        return page.ops;
    }
    ui::ScriptedUiPort port;
};

bool SameOps(const std::vector<RecordingSurface::Op>& a, const std::vector<RecordingSurface::Op>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& p = a[i];
        const auto& q = b[i];
        if (p.kind != q.kind || p.x1 != q.x1 || p.y1 != q.y1 || p.x2 != q.x2 || p.y2 != q.y2 || p.value != q.value ||
            p.text != q.text || p.colour != q.colour)
            return false;
    }
    return true;
}

TEST_F(PulseFixture, WithoutAPulseTheDrawingAlwaysGoesOn)
{
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(DrawingGoesOn());
}

// Another window that draws while the pulse lets it (a screen model window,
// fitted anew) changes nothing of the page diagram: it comes out as it does
// without the pulse, and the pulse was asked many times.
TEST_F(PulseFixture, AnotherWindowDrawingMeanwhileLeavesThePageAsItWouldBe)
{
    const std::vector<RecordingSurface::Op> alone = DrawPage();
    ASSERT_TRUE(port.messages.empty());
    ASSERT_GT(alone.size(), 1000u);

    int asked = 0;
    ViewFormVars screenHost{"Model"};
    const ScopedDrawPulse pulse([&] {
        ++asked;
        RecordingSurface screen(3000, 2000);
        core::DrawFlags = -1;
        ViewOpener = "MDIFrmMain";
        int type = 0;
        screenHost.DiagramType = 0;
        DrawModelData(screenHost, screen, OpenModelDrawing(-1), core::ModelUnitsOf(core::CurrentModel), type, 0, 0,
                      0);
        return true;
    });
    const std::vector<RecordingSurface::Op> interrupted = DrawPage();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_GT(asked, 10);
    EXPECT_TRUE(SameOps(alone, interrupted));
}

// A pulse that says stop ends the diagram where it is: fewer operations, no
// error, and every later call says stop until the pulse is gone.
TEST_F(PulseFixture, APulseThatSaysStopEndsTheDiagramWhereItIs)
{
    const std::size_t whole = DrawPage().size();
    int asked = 0;
    {
        const ScopedDrawPulse pulse([&] { return ++asked < 3; });
        const std::size_t stopped = DrawPage().size();
        EXPECT_EQ(asked, 3);
        EXPECT_LT(stopped, whole / 2);
        EXPECT_FALSE(DrawingGoesOn());
        EXPECT_TRUE(port.messages.empty());
    }
    EXPECT_TRUE(DrawingGoesOn());
    EXPECT_EQ(DrawPage().size(), whole);
}

}  // namespace
}  // namespace korvel::drawing
