// The browser's thumbnail drawn by the model painter: what the drawing sees
// while it runs, what it draws, what it leaves of the open model's drawing
// (also after a failure) and how its messages reach the user.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/lookups.h"
#include "core/view_data.h"
#include "drawing/drawing_state.h"
#include "drawing/model_diagram.h"
#include "drawing/recording_surface.h"
#include "platform/ui_port.h"
#include "project/model_summary.h"
#include "ui/project/thumbnail_painter.h"

using namespace korvel;
using Kind = drawing::RecordingSurface::Kind;

namespace {

// Records what the shared drawing state holds when the pass clears the
// picture, and can fail on the first line.
class SpySurface : public drawing::RecordingSurface {
public:
    using RecordingSurface::RecordingSurface;
    void Clear() override
    {
        RecordingSurface::Clear();
        opener = drawing::ViewOpener;
        flags = core::DrawFlags;
        device = OnPage() ? -1 : 0;
        nodeCount = core::OpenModelView.NodeCount;
        elementCount = core::OpenModelView.ElementCount;
        firstElement = core::OpenModelView.Elements.size() > 1 ? core::OpenModelView.Elements[1].Elem : -1;
        line4 = drawing::DisplayInMemory.Model[4];
        rangeMode = drawing::DisplayInMemory.RangeMode;
    }
    void Line(double x1, double y1, double x2, double y2, drawing::Colour colour) override
    {
        if (failOnLine) throw 42;  // not a project error: it passes the drawing's own trap
        RecordingSurface::Line(x1, y1, x2, y2, colour);
    }
    bool failOnLine = false;
    std::string opener, line4, rangeMode;
    int flags = 0, device = 99, nodeCount = 0, elementCount = 0, firstElement = 0;
};

// A portal frame numbered 10, 20, 30, 40 with elements 101..103.
project::ThumbnailData Portal()
{
    project::ThumbnailData d;
    const double xy[4][2] = {{0, 0}, {0, 4}, {6, 4}, {6, 0}};
    const char* codes[4] = {"111", "000", "000", "110"};
    for (int i = 0; i < 4; ++i) {
        core::ViewNodeRec n;
        n.Node = 10 * (i + 1);
        n.XY = {0, xy[i][0], xy[i][1]};
        n.Code = codes[i];
        d.Nodes.push_back(n);
    }
    d.NodeCount = 4;
    for (int i = 0; i < 3; ++i) {
        core::ViewElementRec e;
        e.Elem = 101 + i;
        e.Section = 1;
        e.NodeList = {2, 10 * (i + 1), 10 * (i + 2)};
        d.Elements.push_back(e);
    }
    d.ElementCount = 3;
    return d;
}

// The open model's drawing state, which the thumbnail must leave alone.
class ThumbnailPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.Nodes.resize(3);
        core::OpenModelView.Nodes[1].Node = 7;
        core::OpenModelView.Nodes[2].Node = 20;  // the open model has a node 20 too, at entry 2
        core::OpenModelView.NodeCount = 2;
        core::OpenModelView.Elements.assign(2, core::ViewElementRec{});
        core::OpenModelView.Elements[1].Elem = 5;
        core::OpenModelView.ElementCount = 1;
        core::DrawFlags = 1;
        drawing::ViewOpener = "DesListS";
        drawing::DisplayInMemory.Model[4] = "要素,2dot,実線,&H0000FF,ON";
        drawing::DisplayInMemory.RangeMode = "0";
        drawing::DisplayInMemory.RangeMin = {1, 2};
        drawing::DisplayInMemory.RangeMax = {3, 4};
        openView.NodeInDisplayRange.assign(drawing::kMaxNodeNumber + 1, false);
        openView.NodeInDisplayRange[7] = true;
        openView.Styles.ElemNumberCircled = 1;
    }
    void TearDown() override
    {
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 0;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        core::DrawFlags = 0;
        drawing::ViewOpener.clear();
        drawing::DisplayInMemory.Model = {};
        drawing::DisplayInMemory.RangeMode = "1";
        drawing::DisplayInMemory.RangeMin = {-drawing::kSingleMax, -drawing::kSingleMax};
        drawing::DisplayInMemory.RangeMax = {drawing::kSingleMax, drawing::kSingleMax};
        openView.Styles.ElemNumberCircled = 0;
    }
    void ExpectOpenModelStateBack()
    {
        EXPECT_EQ(core::OpenModelView.NodeCount, 2);
        ASSERT_EQ(core::OpenModelView.Nodes.size(), 3u);
        EXPECT_EQ(core::OpenModelView.Nodes[1].Node, 7);
        EXPECT_EQ(core::FindNodeIndex(core::OpenModelView, 20), 2);
        EXPECT_EQ(core::OpenModelView.ElementCount, 1);
        ASSERT_EQ(core::OpenModelView.Elements.size(), 2u);
        EXPECT_EQ(core::OpenModelView.Elements[1].Elem, 5);
        EXPECT_EQ(core::DrawFlags, 1);
        EXPECT_EQ(drawing::ViewOpener, "DesListS");
        EXPECT_EQ(drawing::DisplayInMemory.Model[4], "要素,2dot,実線,&H0000FF,ON");
        EXPECT_EQ(drawing::DisplayInMemory.RangeMode, "0");
        EXPECT_EQ(drawing::DisplayInMemory.RangeMin[1], 2);
        EXPECT_EQ(drawing::DisplayInMemory.RangeMax[0], 3);
        EXPECT_TRUE(openView.NodeInDisplayRange[7]);
        EXPECT_FALSE(openView.NodeInDisplayRange[10]);
        EXPECT_EQ(openView.Styles.ElemNumberCircled, 1);
    }

    drawing::ViewFormVars openView{"Model"};
    ui::ScriptedUiPort port;
};

TEST_F(ThumbnailPainterTest, DrawsTheBrowsersModelAsTheBrowserAndPutsTheOpenModelBack)
{
    SpySurface s(3000, 2500);
    ui::SelectProjectView view;
    const auto messages = ui::DrawThumbnail(s, view, Portal(), project::SetThumbnailDisplay());
    EXPECT_TRUE(messages.empty());

    // While it drew, the open model's records, display settings, opener
    // and pass stayed as they were: the thumbnail's drawing is
    // handed to the painter, nothing of it is put in their place.
    EXPECT_EQ(s.opener, "DesListS");
    EXPECT_EQ(s.flags, 1);
    EXPECT_EQ(s.nodeCount, 2);
    EXPECT_EQ(s.elementCount, 1);
    EXPECT_EQ(s.firstElement, 5);
    EXPECT_EQ(s.line4, "要素,2dot,実線,&H0000FF,ON");
    EXPECT_EQ(s.rangeMode, "0");

    // Three green member lines, no node dots or supports, no numbers: the
    // only text is the title.
    std::vector<drawing::RecordingSurface::Op> members;
    for (const auto& op : s.Of(Kind::Line)) {
        EXPECT_FALSE(op.x1 == op.x2 && op.y1 == op.y2) << "a node dot";
        members.push_back(op);
    }
    ASSERT_EQ(members.size(), 3u);
    for (const auto& m : members) EXPECT_EQ(m.colour, 0x00FF00);
    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text.rfind("タイトル：", 0), 0u);
    EXPECT_TRUE(s.Of(Kind::Circle).empty());
    EXPECT_TRUE(s.Of(Kind::Box).empty());

    // The fit is the browser's: a 6 × 4 frame, 1.3 times its width over
    // 3000 twips (the width governs: 7.8 / 3000 > 5.2 / 2500).
    EXPECT_NEAR(view.Vvkei, 7.8 / 3000, 1e-12);
    EXPECT_NEAR(view.Vxmin, 3 - 3.9, 1e-12);
    EXPECT_NEAR(view.Vxmax, 3 + 3.9, 1e-12);
    EXPECT_NEAR(view.tVxmax, 6, 1e-12);
    EXPECT_NEAR(view.tVymax, 4, 1e-12);
    // Column 1 runs from node 10 at the bottom to node 20 at the top.
    EXPECT_NEAR(members[0].x1, (0 - view.Vxmin) / view.Vvkei, 1e-6);
    EXPECT_NEAR(members[0].y1, (view.Vymax - 0) / view.Vvkei, 1e-6);
    EXPECT_NEAR(members[0].y2, (view.Vymax - 4) / view.Vvkei, 1e-6);

    ExpectOpenModelStateBack();
}

TEST_F(ThumbnailPainterTest, AFailureInsideTheDrawingStillPutsTheOpenModelBack)
{
    SpySurface s(3000, 2000);
    s.failOnLine = true;
    ui::SelectProjectView view;
    EXPECT_THROW(ui::DrawThumbnail(s, view, Portal(), project::SetThumbnailDisplay()), int);
    ExpectOpenModelStateBack();
    // The scripted port is back in place for the messages of the program.
    EXPECT_EQ(&ui::Port(), &port);
}

// A two-span beam numbered 1, 2, 3 with elements 1 and 2, 5 m a span.
project::ThumbnailData Beam()
{
    project::ThumbnailData d;
    for (int i = 0; i < 3; ++i) {
        core::ViewNodeRec n;
        n.Node = i + 1;
        n.XY = {0, 5.0 * i, 0};
        n.Code = i == 0 ? "111" : "010";
        d.Nodes.push_back(n);
    }
    d.NodeCount = 3;
    for (int i = 0; i < 2; ++i) {
        core::ViewElementRec e;
        e.Elem = i + 1;
        e.Section = 1;
        e.NodeList = {2, i + 1, i + 2};
        d.Elements.push_back(e);
    }
    d.ElementCount = 2;
    return d;
}

// The member lines of a recorded drawing.
std::vector<drawing::RecordingSurface::Op> MemberLines(const drawing::RecordingSurface& s)
{
    std::vector<drawing::RecordingSurface::Op> lines;
    for (const auto& op : s.Of(Kind::Line))
        if (!(op.x1 == op.x2 && op.y1 == op.y2)) lines.push_back(op);
    return lines;
}

bool SameOps(const std::vector<drawing::RecordingSurface::Op>& a, const std::vector<drawing::RecordingSurface::Op>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.kind == y.kind && x.x1 == y.x1 && x.y1 == y.y1 && x.x2 == y.x2 && x.y2 == y.y2 &&
               x.value == y.value && x.text == y.text && x.colour == y.colour && x.colour2 == y.colour2;
    });
}

// The open model's own drawing in the drawing window's way, fitted and drawn
// from its records and the settings in memory.
std::vector<drawing::RecordingSurface::Op> OpenModelPicture(drawing::ViewFormVars& view)
{
    drawing::RecordingSurface s(4000, 3000, "ModelWall");
    drawing::ModelDrawingData model = drawing::OpenModelDrawing(12);
    model.Opener = "frmInputMenu";
    int type = 0;
    drawing::DrawModelData(view, s, model, core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
    return s.ops;
}

TEST_F(ThumbnailPainterTest, AThumbnailOfAnotherModelLeavesTheOpenModelsRecordsAndDrawingAsTheyWere)
{
    // The open model: the beam, in the program's default model lines.
    const project::ThumbnailData beam = Beam();
    core::OpenModelView.Nodes = beam.Nodes;
    core::OpenModelView.NodeCount = beam.NodeCount;
    core::OpenModelView.Elements = beam.Elements;
    core::OpenModelView.ElementCount = beam.ElementCount;
    const project::ThumbnailDisplay display = project::SetThumbnailDisplay();
    for (std::size_t i = 0; i < drawing::DisplayInMemory.Model.size() && i < display.ModelDisplayLines.size(); ++i)
        drawing::DisplayInMemory.Model[i] = display.ModelDisplayLines[i];
    drawing::DisplayInMemory.RangeMode = "1";
    drawing::DisplayInMemory.RangeMin = {-drawing::kSingleMax, -drawing::kSingleMax};
    drawing::DisplayInMemory.RangeMax = {drawing::kSingleMax, drawing::kSingleMax};
    drawing::ViewFormVars before{"Model"};
    const auto picture = OpenModelPicture(before);

    // The portal's thumbnail: its own three members, none of the beam's.
    drawing::RecordingSurface thumb(3000, 2500);
    ui::SelectProjectView view;
    EXPECT_TRUE(ui::DrawThumbnail(thumb, view, Portal(), display).empty());
    EXPECT_EQ(MemberLines(thumb).size(), 3u);

    // The open model's records are the beam's, looked up where they were,
    // and it draws as before, line for line.
    ASSERT_EQ(core::OpenModelView.NodeCount, 3);
    ASSERT_EQ(core::OpenModelView.ElementCount, 2);
    EXPECT_EQ(core::OpenModelView.Nodes[3].Node, 3);
    EXPECT_EQ(core::FindNodeIndex(core::OpenModelView, 2), 2);
    EXPECT_EQ(core::FindElementIndex(core::OpenModelView, 2), 2);
    drawing::ViewFormVars after{"Model"};
    const auto again = OpenModelPicture(after);
    EXPECT_TRUE(SameOps(picture, again));
    EXPECT_EQ(before.Vvkei, after.Vvkei);
    EXPECT_EQ(before.Vxmin, after.Vxmin);
    std::size_t beamLines = 0;
    for (const auto& op : picture)
        if (op.kind == Kind::Line && !(op.x1 == op.x2 && op.y1 == op.y2)) ++beamLines;
    EXPECT_GE(beamLines, 2u);
}

TEST_F(ThumbnailPainterTest, TwoThumbnailsOfDifferentModelsInARowDrawEachItsOwn)
{
    const project::ThumbnailDisplay display = project::SetThumbnailDisplay();
    auto draw = [&](const project::ThumbnailData& d, ui::SelectProjectView& view) {
        drawing::RecordingSurface s(3000, 2500);
        EXPECT_TRUE(ui::DrawThumbnail(s, view, d, display).empty());
        return s;
    };
    ui::SelectProjectView portalView, beamView, portalAgainView;
    const drawing::RecordingSurface portal = draw(Portal(), portalView);
    const drawing::RecordingSurface beam = draw(Beam(), beamView);
    const drawing::RecordingSurface portalAgain = draw(Portal(), portalAgainView);

    // The portal: three members fitted to its 6 × 4 box; the beam: two
    // members on one level line across its 10 m.
    ASSERT_EQ(MemberLines(portal).size(), 3u);
    const auto beamLines = MemberLines(beam);
    ASSERT_EQ(beamLines.size(), 2u);
    for (const auto& l : beamLines) EXPECT_EQ(l.y1, l.y2);
    EXPECT_NEAR(beamView.tVxmax - beamView.tVxmin, 10, 1e-12);
    EXPECT_NEAR(portalView.tVxmax - portalView.tVxmin, 6, 1e-12);
    EXPECT_NEAR(beamLines[1].x2 - beamLines[0].x1, 10 / beamView.Vvkei, 1e-6);
    // The portal drawn again after the beam draws as it did the first time.
    EXPECT_TRUE(SameOps(portal.ops, portalAgain.ops));
    EXPECT_EQ(portalView.Vvkei, portalAgainView.Vvkei);
    ExpectOpenModelStateBack();
}

TEST_F(ThumbnailPainterTest, MessagesComeAfterThePaintOncePerModel)
{
    project::ThumbnailData d = Portal();
    d.Elements[2].NodeList = {2, 20, 20};  // element 102 has no length
    const project::ThumbnailDisplay display = project::SetThumbnailDisplay();
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    ui::SelectProjectView view;
    auto paint = [&] {
        QPainter painter(&image);
        ui::ModelThumbnailPainter(painter, QRect(50, 20, 200, 160), view, d, display);
    };

    paint();
    EXPECT_TRUE(port.messages.empty()) << "no message box inside a paint";
    ExpectOpenModelStateBack();
    QApplication::processEvents();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "要素データエラー");
    EXPECT_EQ(port.messages[0].text, "要素の長さ＝０です。修正してください\r\n要素番号＝102\r\n節点番号＝20～20");

    // A repaint of the same model does not ask again.
    paint();
    QApplication::processEvents();
    EXPECT_EQ(port.messages.size(), 1u);

    // Another model in between, then this one again: asked again.
    const project::ThumbnailData clean = Portal();
    {
        QPainter painter(&image);
        ui::ModelThumbnailPainter(painter, QRect(50, 20, 200, 160), view, clean, display);
    }
    paint();
    QApplication::processEvents();
    EXPECT_EQ(port.messages.size(), 2u);

    // The picture: black inside the target with green members, untouched
    // outside it; nothing but green and black inside.
    int green = 0, other = 0;
    for (int y = 20; y < 180; ++y)
        for (int x = 50; x < 250; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() != 0 || c.blue() != 0) ++other;
            else if (c.green() > 100) ++green;
        }
    EXPECT_GT(green, 200);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(260, 190), QColor(Qt::white));
}

}  // namespace

namespace {

// The browser's paint of a 5000-member model through the connected model
// painter, guards included, stays well inside a frame's worth of waiting.
TEST_F(ThumbnailPainterTest, AFiveThousandMemberThumbnailPaintsWithoutAStall)
{
    constexpr int side = 72;  // 71 members a row, every end on a node
    project::ThumbnailData d;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            core::ViewNodeRec n;
            n.Node = 1 + i + side * j;
            n.XY = {0, 1.0 * i, 1.0 * j};
            n.Code = "000";
            d.Nodes.push_back(n);
        }
    d.NodeCount = side * side;
    for (int n = 1; d.ElementCount < 5000; ++n) {
        if (n % side == 0) continue;  // no member past the end of a row
        core::ViewElementRec e;
        e.Elem = ++d.ElementCount;
        e.NodeList = {2, n, n + 1};
        d.Elements.push_back(e);
    }
    ui::ThumbnailPainter previous = ui::RegisterThumbnailPainter(ui::ModelThumbnailPainter);
    QImage image(400, 300, QImage::Format_RGB32);
    ui::SelectProjectView view;
    const auto start = std::chrono::steady_clock::now();
    {
        QPainter painter(&image);
        ui::PaintThumbnail(painter, image.rect(), view, d, project::SetThumbnailDisplay());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ui::RegisterThumbnailPainter(previous);
    QApplication::processEvents();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_GT(view.Vvkei, 0);
    EXPECT_LT(seconds, 1.0) << "thumbnail took " << seconds << " s";
    ExpectOpenModelStateBack();
}

}  // namespace
