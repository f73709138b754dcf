// The drawing window opened through the main window's and the forms' ways:
// what it records on its surface, where it is placed, its own view kind.
#include "drawing_window_fixture.h"

#include <filesystem>

#include "core/fileops.h"
#include "platform/error.h"


#include "drawing/load_painters.h"
#include "drawing/model_diagram.h"
#include "drawing/nodal_loads.h"

namespace korvel::ui::drawing_window {
namespace {

using Kind = RecordingSurface::Kind;

bool SameOp(const RecordingSurface::Op& a, const RecordingSurface::Op& b)
{
    return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.text == b.text &&
           a.colour == b.colour;
}

class ModelWindowTest : public DrawingWindowTest {
protected:
    void Loads()
    {
        core::OpenModelView.NodalLoads.assign(3, core::NodalLoadRec{});
        core::OpenModelView.NodalLoads[1].LoadCase = 2, core::OpenModelView.NodalLoads[1].Node = 3, core::OpenModelView.NodalLoads[1].P1 = 10;
        core::OpenModelView.NodalLoads[2].LoadCase = 1, core::OpenModelView.NodalLoads[2].Node = 4, core::OpenModelView.NodalLoads[2].P2 = -5;
        core::OpenModelView.NodalLoadCount = 2;
        core::OpenModelView.ElementLoads.assign(3, core::MemberLoadRec{});
        core::OpenModelView.ElementLoads[1].LoadCase = 2, core::OpenModelView.ElementLoads[1].Elem = 3;
        core::OpenModelView.ElementLoads[1].LoadType = 1, core::OpenModelView.ElementLoads[1].P = 20, core::OpenModelView.ElementLoads[1].K = 1;
        core::OpenModelView.ElementLoads[2].LoadCase = 1, core::OpenModelView.ElementLoads[2].Elem = 3;
        core::OpenModelView.ElementLoads[2].LoadType = 2, core::OpenModelView.ElementLoads[2].P = 30, core::OpenModelView.ElementLoads[2].K = 1;
        core::OpenModelView.ElementLoadCount = 2;
    }

    // The model, then the nodal loads, then the member loads of a case,
    // drawn by the painters on their own for the same view.
    static std::vector<std::vector<RecordingSurface::Op>> Reference(const Model& m, int loadCase, double w, double h)
    {
        std::vector<std::vector<RecordingSurface::Op>> parts;
        drawing::ViewFormVars host = m.View;
        const std::string opener = drawing::ViewOpener;
        drawing::ViewOpener = m.OpenerName;
        RecordingSurface s(w, h, "ModelWall");
        int type = m.DiagramType;
        drawing::DrawModelData(host, s, drawing::OpenModelDrawing(8), core::ModelUnitsOf(core::CurrentModel), type, loadCase, 0, 0);
        parts.push_back(s.ops);
        s.ops.clear();
        drawing::DrawNodalForceData(host, s, drawing::OpenModelDrawing(8), 1, loadCase);
        parts.push_back(s.ops);
        s.ops.clear();
        drawing::DrawElementForceData(host, s, drawing::OpenModelDrawing(8), 1, loadCase);
        parts.push_back(s.ops);
        core::DrawFlags = 0;
        drawing::ViewOpener = opener;
        return parts;
    }
};

TEST_F(ModelWindowTest, ALoadCaseWindowDrawsTheModelThenTheNodalThenTheMemberLoadsOfItsCase)
{
    Loads();
    Model& m = LoadCaseWindow(2);
    EXPECT_EQ(m.DiagramType, 1);
    EXPECT_EQ(m.LoadCase, 2);
    EXPECT_EQ(m.OpenerName, "MDIFrmMain");
    EXPECT_EQ(core::DrawFlags, 0);
    ASSERT_EQ(core::OpenModelView.ElementCount, 3);
    EXPECT_TRUE(port.messages.empty());

    // The last pass after the open: the fit's clear, then the three parts.
    const auto& ops = Rec(m).ops;
    std::size_t start = 0;
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (ops[i].kind == Kind::Clear) start = i;
    const std::vector<RecordingSurface::Op> drawn(ops.begin() + static_cast<long>(start), ops.end());
    const auto parts = Reference(m, 2, Rec(m).Width(), Rec(m).Height());
    ASSERT_GT(parts[1].size(), 2u);
    ASSERT_GT(parts[2].size(), 2u);
    std::vector<RecordingSurface::Op> expected;
    for (const auto& p : parts) expected.insert(expected.end(), p.begin(), p.end());
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(SameOp(drawn[i], expected[i])) << i;
    // Case 1's loads are not there: they draw otherwise.
    const auto other = Reference(m, 1, Rec(m).Width(), Rec(m).Height());
    EXPECT_FALSE(other[1].size() == parts[1].size() && SameOp(other[1].back(), parts[1].back()) &&
                 SameOp(other[1][other[1].size() / 2], parts[1][parts[1].size() / 2]));
}

TEST_F(ModelWindowTest, AModelViewDrawsNoLoadsAndAnActivationWithoutARequestDrawsNothing)
{
    Loads();
    Model& m = InputWindow();
    EXPECT_EQ(m.DiagramType, 0);
    EXPECT_EQ(Segments(m), 3);
    const auto parts = Reference(m, 0, Rec(m).Width(), Rec(m).Height());
    const auto& ops = Rec(m).ops;
    std::size_t start = 0;
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (ops[i].kind == Kind::Clear) start = i;
    EXPECT_EQ(ops.size() - start, parts[0].size());

    const std::size_t before = ops.size();
    core::DrawFlags = 0;
    m.Form_Activate();
    EXPECT_EQ(Rec(m).ops.size(), before);
}

TEST_F(ModelWindowTest, WhileTheMainWindowIsEndingAnActivationDoesNothing)
{
    Model& m = InputWindow();
    windows->MainWindowEnding = [] { return true; };
    core::DrawFlags = 8;
    const std::size_t before = Rec(m).ops.size();
    m.Form_Activate();
    EXPECT_EQ(Rec(m).ops.size(), before);
    EXPECT_EQ(core::DrawFlags, 8);
    windows->MainWindowEnding = nullptr;
    m.Form_Activate();
    EXPECT_GT(Rec(m).ops.size(), before);
    EXPECT_EQ(core::DrawFlags, 0);
}

TEST_F(ModelWindowTest, CascadePlacementResetsEachOffsetOnItsOwn)
{
    const int innerW = area->viewport()->width() * 15, innerH = area->viewport()->height() * 15;
    ModelWindowRequest request;
    request.Caption = "架構図 荷重ケース＝１";
    request.DiagramType = 1;
    request.LoadCase = 1;
    request.Opener = "MDIFrmMain";

    // Only X reaches the inner width.
    core::InputFormOffsetX = innerW - 640 * 15;
    core::InputFormOffsetY = 500;
    windows->OpenModelWindow(request);
    Model* m = windows->LastOpened();
    QWidget& frame = core::FormFrame(*m);
    EXPECT_EQ(core::InputFormOffsetX, 0);
    EXPECT_EQ(core::InputFormOffsetY, 750);
    EXPECT_EQ(frame.pos(), QPoint(0, 50));

    // Only Y reaches the inner height.
    core::InputFormOffsetX = 1000;
    core::InputFormOffsetY = innerH - frame.height() * 15 - 100;
    request.Caption = "架構図 荷重ケース＝２";
    windows->OpenModelWindow(request);
    EXPECT_EQ(core::InputFormOffsetX, 1100);
    EXPECT_EQ(core::InputFormOffsetY, 0);
    EXPECT_EQ(core::FormFrame(*windows->LastOpened()).pos(), QPoint(1100 / 15, 0));
}

TEST_F(ModelWindowTest, AWindowOfACaptionOpensAgainWhereItWasLeft)
{
    ModelWindowRequest request;
    request.Caption = "架構図 荷重ケース＝１";
    request.DiagramType = 1;
    request.LoadCase = 1;
    request.Opener = "MDIFrmMain";
    windows->OpenModelWindow(request);
    QWidget* frame = &core::FormFrame(*windows->LastOpened());
    const QPoint first = frame->pos();
    const int offsetX = core::InputFormOffsetX, offsetY = core::InputFormOffsetY;
    for (int i = 2; i <= 5; ++i) {
        frame->close();
        QApplication::processEvents();
        windows->OpenModelWindow(request);
        frame = &core::FormFrame(*windows->LastOpened());
        EXPECT_EQ(frame->pos(), first) << "opening " << i;
    }
    // Reopening took no cascade place.
    EXPECT_EQ(core::InputFormOffsetX, offsetX);
    EXPECT_EQ(core::InputFormOffsetY, offsetY);

    // Moved by the user, it opens there; another caption takes the next
    // cascade place.
    frame->move(200, 120);
    frame->close();
    QApplication::processEvents();
    windows->OpenModelWindow(request);
    EXPECT_EQ(core::FormFrame(*windows->LastOpened()).pos(), QPoint(200, 120));
    request.Caption = "架構図 荷重ケース＝２";
    request.LoadCase = 2;
    windows->OpenModelWindow(request);
    EXPECT_EQ(core::FormFrame(*windows->LastOpened()).pos(), QPoint((offsetX + 100) / 15, (offsetY + 250) / 15));
}

TEST_F(ModelWindowTest, AResultDiagramIsLaidOutInTheLowerRightPart)
{
    ModelWindowRequest request;
    request.Caption = "ﾓｰﾒﾝﾄ図";
    request.DiagramType = 3;
    request.Opener = "MDIFrmMain";
    windows->OpenModelWindow(request);
    const QSize inner = area->viewport()->size();
    const QRect g = core::FormFrame(*windows->LastOpened()).geometry();
    const int left = static_cast<int>(0.6 * inner.width()), top = static_cast<int>(0.5 * inner.height());
    EXPECT_EQ(g, QRect(left, top, inner.width() - left, inner.height() - top));
}

TEST_F(ModelWindowTest, AResizeKeepsTheTopLeftPointAndTheScale)
{
    Model& m = InputWindow();
    const drawing::ViewFormVars before = m.View;
    ASSERT_GT(before.Vvkei, 0);
    core::FormFrame(m).resize(core::FormFrame(m).size() + QSize(200, 100));
    EXPECT_DOUBLE_EQ(m.View.Vxmin, before.Vxmin);
    EXPECT_DOUBLE_EQ(m.View.Vymax, before.Vymax);
    EXPECT_DOUBLE_EQ(m.View.Vvkei, before.Vvkei);
    EXPECT_NEAR(m.View.Vxmax - m.View.Vxmin, m.Wall->width() * 15 * before.Vvkei, 1e-9);
    EXPECT_NEAR(m.View.Vymax - m.View.Vymin, m.Wall->height() * 15 * before.Vvkei, 1e-9);
    EXPECT_GT(m.View.Vxmax, before.Vxmax);
}

TEST_F(ModelWindowTest, AfterAFailedReloadNoWindowTakesAPressUntilARedrawCompletes)
{
    Model& input = InputWindow();
    Model& loads = LoadCaseWindow(1);
    std::filesystem::remove(env.Wk() / "NODE");
    core::DrawFlags = -1;
    input.DrawModel();
    EXPECT_EQ(core::DrawFlags, -1);
    for (Model* m : {&input, &loads}) {
        Click(*m, "縮小");
        const double vvkei = m->View.Vvkei;
        QTest::mouseClick(m->Wall, Qt::LeftButton, {}, QPoint(40, 40));
        EXPECT_EQ(m->View.Vvkei, vvkei);
    }
    Work("NODE", {"1,0,0,0,0,0", "2,6,0,0,0,0", "3,0,4,0,0,0", "4,6,4,0,0,0"});
    core::DrawFlags = -1;
    loads.DrawModel();
    EXPECT_EQ(core::DrawFlags, 0);
    const double vvkei = input.View.Vvkei;
    QTest::mouseClick(input.Wall, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_NEAR(input.View.Vvkei, 1.5 * vvkei, 1e-12);
}

// A redraw is told what to do: it draws as its flags ask, whatever the
// other windows left pending, and a completed pass leaves nothing pending.
TEST_F(ModelWindowTest, ARedrawDoesWhatItsFlagsAskAndLeavesNothingPending)
{
    Model& input = InputWindow();
    ASSERT_EQ(Segments(input), 3);
    EXPECT_EQ(core::DrawFlags, 0);

    // Draw only (8): the elements held are drawn, nothing is read again.
    core::OpenModelView.Elements[1].Elem = 77;
    Rec(input).ops.clear();
    EXPECT_TRUE(input.Redraw(8));
    EXPECT_EQ(Segments(input), 3);
    EXPECT_EQ(core::OpenModelView.Elements[1].Elem, 77);
    EXPECT_EQ(core::DrawFlags, 0);

    // Nothing asked (0): no pass at all, even with a request left pending by
    // another window; the pending request is dropped by the completed call.
    core::DrawFlags = -1;
    Rec(input).ops.clear();
    EXPECT_TRUE(input.Redraw(0));
    EXPECT_TRUE(Rec(input).ops.empty());
    EXPECT_EQ(core::OpenModelView.Elements[1].Elem, 77);
    EXPECT_EQ(core::DrawFlags, 0);

    // Reload and draw (9): the work files are read again.
    EXPECT_TRUE(input.Redraw(9));
    EXPECT_NE(core::OpenModelView.Elements[1].Elem, 77);
    EXPECT_EQ(Segments(input), 3);
    EXPECT_EQ(core::DrawFlags, 0);

    // A reload that fails leaves its request pending and says so, until a
    // pass completes.
    const std::filesystem::path node = env.Wk() / "NODE", kept = env.Wk() / "NODE.kept";
    std::filesystem::rename(node, kept);
    EXPECT_FALSE(input.Redraw(9));
    EXPECT_EQ(core::DrawFlags, 9);
    std::filesystem::rename(kept, node);
    EXPECT_TRUE(input.Redraw(9));
    EXPECT_EQ(core::DrawFlags, 0);
}

// A window that shows its mode after its caption ("　〔節点情報〕") is still
// the window of that caption when it is to be redrawn.
TEST_F(ModelWindowTest, AWindowShowingItsModeIsRedrawnByItsCaption)
{
    InputWindow();  // the model's nodes and elements read
    ModelWindowRequest design;
    design.Caption = "Ｓ断面算定用モデル図";
    design.Opener = "DesListS";
    windows->OpenModelWindow(design);
    Model& steel = *windows->LastOpened();
    steel.SetCaption(design.Caption + "　〔節点情報〕");
    EXPECT_EQ(OpenModelWindowCaption(*windows, design.Caption), design.Caption + "　〔節点情報〕");
    EXPECT_EQ(OpenModelWindowCaption(*windows, "ＲＣ断面算定用モデル図"), "");
    Rec(steel).ops.clear();
    windows->DrawModel(design.Caption, -1);
    EXPECT_EQ(Segments(steel), 9);
}

TEST_F(ModelWindowTest, EachWindowKeepsItsOwnViewKind)
{
    Model& input = InputWindow();
    ModelWindowRequest design;
    design.Caption = "Ｓ断面算定用モデル図";
    design.Opener = "DesListS";
    windows->OpenModelWindow(design);
    windows->DrawModel(design.Caption, -1);
    Model& steel = *windows->LastOpened();
    Model& loads = LoadCaseWindow(2);
    EXPECT_EQ(Segments(steel), 9);

    for (const char* opener : {"DesListS", "MDIFrmMain"}) {
        drawing::ViewOpener = opener;
        // The node form's redraw (its nodes kept): the elements are read again.
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        Rec(input).ops.clear();
        EXPECT_TRUE(windows->DrawModel(-1, 1)) << opener;
        EXPECT_EQ(core::OpenModelView.ElementCount, 3) << opener;
        EXPECT_EQ(Segments(input), 3) << opener;

        // The design window's redraw still draws three band pieces an element.
        Rec(steel).ops.clear();
        Click(steel, "再描画");
        EXPECT_EQ(Segments(steel), 9) << opener;

        // A family redraw from the input window keeps the load caption.
        Rec(loads).ops.clear();
        FakeModelDialogs dialogs;
        Click(input, "表示範囲設定");
        EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"SetLimit1"}));
        EXPECT_TRUE(HasText(loads, "荷重ﾁｪｯｸ図")) << opener;
        EXPECT_EQ(drawing::ViewOpener, opener);
    }
    EXPECT_TRUE(port.messages.empty());
}

// A damaged MODELEST.PRM (a range beyond the largest double) gives the model
// defaults and a notice, never a dead window; a window whose loading fails
// (here the conversion of the older result file cannot be written) leaves no
// entry in the window list and no hidden sub-window.
TEST_F(ModelWindowTest, ADamagedSettingsFileNeverLeavesAHalfBuiltWindow)
{
    const std::vector<std::string> model{
        "\"節点番号,ＭＳ ゴシック(8pt),&H000000,ON\"", "\"要素番号,ＭＳ ゴシック(8pt),,ON,0\"",
        "\"節点,1dot,,&H000000,ON\"", "\"要素,1dot,実線,&H0000FF,ON\"", "1e999", "3.402823E+38",
        "-3.402823E+38", "3.402823E+38", "\"1\"", "\"節点荷重,1dot,実線,&H0000FF,ON\"",
        "\"要素荷重,1dot,実線,&H0000FF,ON\"", "\"節点荷重,ＭＳ ゴシック(8pt),,ON\"",
        "\"断面番号,ＭＳ ゴシック(8pt),,ON,1\""};
    namespace fs = std::filesystem;
    textfile::WriteLines(fs::path(core::SettingsFile("MODELEST.PRM")), model);
    textfile::WriteLines(fs::path(core::SettingsFile("LOADEST.PRM")), {"\"節点番号,ＭＳ ゴシック(8pt),&H000000,OFF\""});

    textfile::testing::FailNextWrites(1);
    port.Queue(Answer::Ok);
    EXPECT_THROW(windows->ShowInputModelWindow(), KorvelError);
    textfile::testing::FailNextWrites(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(windows->Windows().empty());
    EXPECT_TRUE(area->subWindowList().isEmpty());

    port.Queue(Answer::Ok);
    windows->ShowInputModelWindow();
    windows->ShowInputModelWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(windows->Windows().size(), 1u);
    ASSERT_EQ(area->subWindowList().size(), 1);
    Model& m = *windows->Windows()[0];
    EXPECT_TRUE(area->subWindowList()[0]->isVisible());
    EXPECT_EQ(area->subWindowList()[0]->widget(), &m);
    EXPECT_GT(Segments(m), 0);
    EXPECT_EQ(drawing::DisplayInMemory.RangeMin[0], -drawing::kSingleMax);
    EXPECT_FALSE(fs::exists(core::SettingsFile("LOADEST.PRM")));
    ASSERT_EQ(port.messages.size(), 2u);
    for (const auto& message : port.messages)
        EXPECT_NE(message.text.find("MODELEST.PRM の 5 行目"), std::string::npos) << message.text;
}

TEST_F(ModelWindowTest, ClosingAWindowForgetsIt)
{
    Model& m = InputWindow();
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(core::FormFrame(m).parentWidget() ? &core::FormFrame(m) : nullptr);
    ASSERT_NE(sub, nullptr);
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(windows->ModelWindowCaptions().empty());
}

TEST_F(ModelWindowTest, AClosedWindowLeavesTheListAtOnceAndTheInputViewOpensAgain)
{
    Model& first = InputWindow();
    auto* sub = qobject_cast<QMdiSubWindow*>(&core::FormFrame(first));
    ASSERT_NE(sub, nullptr);
    sub->close();
    // Before the deferred delete: the closed window is neither listed nor
    // redrawn, and the input view opens a new one.
    EXPECT_TRUE(windows->ModelWindowCaptions().empty());
    Model& second = InputWindow();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(windows->Windows().size(), 1u);
    EXPECT_EQ(Segments(second), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows->Windows().size(), 1u);
    EXPECT_EQ(windows->WindowWithCaption(InputModelCaption), &second);
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ModelWindowTest, TheFirstDrawOfANewInputViewFitsWhateverFlagsTheFormsLeft)
{
    // Flags as a form's save leaves them: reread and draw, but no fit.
    for (const std::int16_t flags : {std::int16_t{9}, std::int16_t{8}, std::int16_t{1}}) {
        core::DrawFlags = flags;
        Model& m = InputWindow();
        EXPECT_EQ(Segments(m), 3) << flags;
        EXPECT_GT(m.View.Vvkei, 0) << flags;
        EXPECT_TRUE(port.messages.empty()) << flags << " " << (port.messages.empty() ? "" : port.messages[0].text);
        qobject_cast<QMdiSubWindow*>(&core::FormFrame(m))->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
}  // namespace korvel::ui::drawing_window

namespace korvel::ui::drawing_window {
namespace {

// σ/f 0.99953 is printed 1.000 ≧ 1.0 → NG in the listing: the design
// drawing draws that member in the band of the members at 1.0 and above, as
// one at 1.2, while a member at 0.999 (printed 0.999 ＜ 1.0 → OK) stands in
// the band below.
TEST_F(DrawingWindowTest, TheSteelDesignDrawingJudgesTheRatioTheListingPrints)
{
    InputWindow();
    core::CurrentModel.ElementCount = 3;
    core::CurrentModel.Elements.assign(4, core::ElementRec{});
    for (int e = 1; e <= 3; ++e) core::CurrentModel.Elements[static_cast<std::size_t>(e)].Elem = e;
    textfile::WriteLines(env.An() / "SIG_S", {" .99953 ", " .99953 ", " .99953 ", " .999 ", " .999 ", " .999 ", " 1.2 ",
                                              " 1.2 ", " 1.2 "});
    ModelWindowRequest design;
    design.Caption = "Ｓ断面算定用モデル図";
    design.Opener = "DesListS";
    windows->OpenModelWindow(design);
    Model& steel = *windows->LastOpened();
    Rec(steel).ops.clear();
    windows->DrawModel(design.Caption, -1);
    std::vector<drawing::Colour> colours;
    for (const auto& op : Rec(steel).Of(RecordingSurface::Kind::Line))
        if (op.x1 != op.x2 || op.y1 != op.y2) colours.push_back(op.colour);
    ASSERT_EQ(colours.size(), 9u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(colours[static_cast<std::size_t>(k)], colours[6]) << k;
        EXPECT_NE(colours[static_cast<std::size_t>(k)], colours[3]) << k;
    }
    core::CurrentModel = core::AnalysisModelRec{};
}

}  // namespace
}  // namespace korvel::ui::drawing_window
