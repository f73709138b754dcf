// The drawing area under the mouse: zoom into a dragged rectangle, zoom out
// around a point, pan, the definition mode's caption and pop-up panel.
#include "drawing_window_fixture.h"

#include <QLabel>
#include <QPushButton>

#include "output/figure/figure_pages.h"

namespace korvel::ui::drawing_window {
namespace {

class PanZoomTest : public DrawingWindowTest {
protected:
    // Opens the input window and checks that it has a scale, since a window without one ignores
    // every pan and zoom. It uses EXPECT because a fatal assertion cannot stand in a function that
    // returns a value.
    Model& Fitted()
    {
        Model& m = InputWindow();
        EXPECT_GT(m.View.Vvkei, 0);
        return m;
    }
    // Plays a whole left-button drag in widget pixels. The stop halfway gives the window a move
    // before the final position, as a real pointer would.
    static void Drag(Model& m, QPoint from, QPoint to)
    {
        QTest::mousePress(m.Wall, Qt::LeftButton, {}, from);
        QTest::mouseMove(m.Wall, (from + to) / 2);
        QTest::mouseMove(m.Wall, to);
        QTest::mouseRelease(m.Wall, Qt::LeftButton, {}, to);
    }
    // Compares the four limits and the scale. A tolerance of 0 asks for an untouched view, where
    // the default allows for rounding.
    static void ExpectSameView(const drawing::ViewFormVars& a, const drawing::ViewFormVars& b, double tol = 1e-9)
    {
        EXPECT_NEAR(a.Vxmin, b.Vxmin, tol);
        EXPECT_NEAR(a.Vxmax, b.Vxmax, tol);
        EXPECT_NEAR(a.Vymin, b.Vymin, tol);
        EXPECT_NEAR(a.Vymax, b.Vymax, tol);
        EXPECT_NEAR(a.Vvkei, b.Vvkei, tol);
    }
};

TEST_F(PanZoomTest, ZoomDragsBothWaysGiveTheSameView)
{
    Model& m = Fitted();
    Click(m, "拡大");
    const drawing::ViewFormVars start = m.View;
    Drag(m, QPoint(60, 40), QPoint(180, 130));
    const drawing::ViewFormVars forward = m.View;
    EXPECT_LT(forward.Vvkei, start.Vvkei);
    // Puts the first view back directly, so the second drag starts from the same scale and limits
    // as the first.
    m.View = start;
    Drag(m, QPoint(180, 130), QPoint(60, 40));
    ExpectSameView(m.View, forward);
    // The rectangle fits: the larger of its width and height ratios.
    const double w = m.Wall->width() * 15.0, h = m.Wall->height() * 15.0;
    // The drag covers 120 x 90 pixels at 15 twips each. Taking the larger ratio keeps the whole
    // rectangle visible when its shape differs from that of the drawing area.
    EXPECT_NEAR(forward.Vvkei, std::max(120 * 15 * start.Vvkei / w, 90 * 15 * start.Vvkei / h), 1e-12);
    // The middle of the drag is at 60 + 120 / 2 = 120 pixels across and 40 + 90 / 2 = 85 down. It
    // becomes the centre of the new view; the vertical part is subtracted from Vymax because model
    // Y runs upwards.
    EXPECT_NEAR((forward.Vxmin + forward.Vxmax) / 2, start.Vxmin + start.Vvkei * 120 * 15, 1e-9);
    EXPECT_NEAR((forward.Vymin + forward.Vymax) / 2, start.Vymax - start.Vvkei * 85 * 15, 1e-9);
    EXPECT_EQ(m.RubberBandState, 2);
}

TEST_F(PanZoomTest, AFlatDragFillsTheWidth)
{
    Model& m = Fitted();
    Click(m, "拡大");
    const drawing::ViewFormVars start = m.View;
    // With no height, the height ratio is 0 and the width alone sets the scale. The 200 pixels
    // then fill the area exactly, so the left limit falls on the pixel where the drag began.
    Drag(m, QPoint(50, 70), QPoint(250, 70));
    EXPECT_NEAR(m.View.Vxmax - m.View.Vxmin, 200 * 15 * start.Vvkei, 1e-9);
    EXPECT_NEAR(m.View.Vvkei, 200 * start.Vvkei / m.Wall->width(), 1e-12);
    EXPECT_NEAR(m.View.Vxmin, start.Vxmin + 50 * 15 * start.Vvkei, 1e-9);
}

TEST_F(PanZoomTest, ZoomingOutAtTheCentreKeepsItAndShowsHalfAsMuchAgain)
{
    Model& m = Fitted();
    // Gives the drawing area an even width, so that half of it is a whole pixel. With an odd width
    // the click would miss the true centre by half a pixel and the centre check would fail.
    m.Wall->parentWidget()->parentWidget()->resize(m.Toolbar->width() + 1 + 400, 300);
    ASSERT_EQ(m.Wall->width() % 2, 0);
    Click(m, "縮小");
    const drawing::ViewFormVars start = m.View;
    QTest::mouseClick(m.Wall, Qt::LeftButton, {}, QPoint(m.Wall->width() / 2, m.Wall->height() / 2));
    EXPECT_NEAR((m.View.Vxmin + m.View.Vxmax) / 2, (start.Vxmin + start.Vxmax) / 2, 1e-9);
    EXPECT_NEAR((m.View.Vymin + m.View.Vymax) / 2, (start.Vymin + start.Vymax) / 2, 1e-9);
    EXPECT_NEAR(m.View.Vxmax - m.View.Vxmin, 1.5 * (start.Vxmax - start.Vxmin), 1e-9);
    EXPECT_NEAR(m.View.Vymax - m.View.Vymin, 1.5 * (start.Vymax - start.Vymin), 1e-9);
}

TEST_F(PanZoomTest, APanMovesTheViewWithThePointer)
{
    Model& m = Fitted();
    EXPECT_TRUE(m.ButtonOf("移動")->isChecked());  // every window starts panning
    const drawing::ViewFormVars start = m.View;
    QTest::mousePress(m.Wall, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(m.ModelMove->isVisible());
    QTest::mouseMove(m.Wall, QPoint(120, 110));
    // The moving picture is shifted by the distance from the press, here 120 - 100 and 110 - 100,
    // and not placed at the pointer.
    EXPECT_EQ(m.ModelMove->pos(), m.Wall->pos() + QPoint(20, 10));
    QTest::mouseMove(m.Wall, QPoint(130, 120));
    QTest::mouseRelease(m.Wall, Qt::LeftButton, {}, QPoint(130, 120));
    EXPECT_FALSE(m.ModelMove->isVisible());
    // The whole way from press to release, 30 pixels right and 20 down, in twips. The model
    // follows the pointer, so the X limits fall and the Y limits rise.
    const double d = 30 * 15, e = 20 * 15;
    EXPECT_NEAR(m.View.Vxmin, start.Vxmin - d * start.Vvkei, 1e-9);
    EXPECT_NEAR(m.View.Vxmax, start.Vxmax - d * start.Vvkei, 1e-9);
    EXPECT_NEAR(m.View.Vymax, start.Vymax + e * start.Vvkei, 1e-9);
    EXPECT_NEAR(m.View.Vymin, start.Vymin + e * start.Vvkei, 1e-9);
    // Compared exactly: a pan shifts the limits and leaves the scale alone.
    EXPECT_EQ(m.View.Vvkei, start.Vvkei);
}

TEST_F(PanZoomTest, AZoomClickAtOnePointChangesAndDrawsNothing)
{
    Model& m = Fitted();
    Click(m, "拡大");
    const drawing::ViewFormVars start = m.View;
    const std::size_t ops = Rec(m).ops.size();
    // Press and release at one point span no rectangle, so there is no scale to derive from it;
    // the view must remain identical and no drawing operation may be added.
    QTest::mouseClick(m.Wall, Qt::LeftButton, {}, QPoint(90, 90));
    ExpectSameView(m.View, start, 0);
    EXPECT_EQ(Rec(m).ops.size(), ops);
}

TEST_F(PanZoomTest, RightPressesInPanAndZoomModesDoNothing)
{
    Model& m = Fitted();
    for (const char* mode : {"移動", "拡大", "縮小"}) {
        Click(m, mode);
        const drawing::ViewFormVars start = m.View;
        // Counted after the mode is chosen, so that the comparison covers the right-button drag
        // alone.
        const std::size_t ops = Rec(m).ops.size();
        QTest::mousePress(m.Wall, Qt::RightButton, {}, QPoint(90, 90));
        QTest::mouseMove(m.Wall, QPoint(140, 120));
        QTest::mouseRelease(m.Wall, Qt::RightButton, {}, QPoint(140, 120));
        ExpectSameView(m.View, start, 0);
        EXPECT_EQ(Rec(m).ops.size(), ops) << mode;
        EXPECT_FALSE(m.PopupBase->isVisible()) << mode;
        EXPECT_FALSE(m.ModelMove->isVisible()) << mode;
    }
}

// A redraw left pending (an input form saved since) is done by the press,
// which then acts: one press, one pan or zoom.
TEST_F(PanZoomTest, APressDoesAPendingRedrawFirstAndThenActs)
{
    Model& m = Fitted();
    Click(m, "移動");
    drawing::ViewFormVars start = m.View;
    // A value other than 0 stands for a redraw still to be done. The press must bring it back to 0
    // before the pan begins.
    core::DrawFlags = 8;
    // Emptied so that the segments counted after the drag come from the drawing done during it.
    Rec(m).ops.clear();
    Drag(m, QPoint(100, 100), QPoint(130, 120));
    EXPECT_EQ(core::DrawFlags, 0);
    EXPECT_GT(Segments(m), 0);
    EXPECT_NEAR(m.View.Vxmin, start.Vxmin - 30 * 15 * start.Vvkei, 1e-9);
    EXPECT_NEAR(m.View.Vymax, start.Vymax + 20 * 15 * start.Vvkei, 1e-9);

    Click(m, "縮小");
    start = m.View;
    // Set again, because the press of the pan has already cleared it. The zoom-out must still act
    // on this same click, widening the view 1.5 times.
    core::DrawFlags = 8;
    QTest::mouseClick(m.Wall, Qt::LeftButton, {}, QPoint(m.Wall->width() / 2, m.Wall->height() / 2));
    EXPECT_NEAR(m.View.Vxmax - m.View.Vxmin, 1.5 * (start.Vxmax - start.Vxmin), 1e-9);
    EXPECT_EQ(core::DrawFlags, 0);
}

// The preview builds its pages with its own flags; back in the window, a
// drag pans at once.
TEST_F(PanZoomTest, APanMovesTheViewAfterAPageSetWasBuilt)
{
    Model& m = Fitted();
    ASSERT_TRUE(m.ButtonOf("移動")->isChecked());
    output::PrintSelection selection;
    selection.found = true;
    selection.batch = true;
    selection.FigureLayout = 0;
    // Cases count from 1, so two entries are needed to hold case 1; entry 0 stays unused.
    selection.DiagramSelection.assign(2, {});
    selection.DiagramSelection[1][2] = 1;  // the displacement diagram of case 1
    RecordingSurface page;
    output::BuildFigurePageSet(selection, 1, output::FigurePainters{}, {page, [] {}}, env.Wk(),
                               [](const std::string&) {});
    // Building pages must leave no flag behind in this shared variable, as the window reads it at
    // the next press.
    EXPECT_EQ(core::DrawFlags, 0);
    // Taken after the pages are built, so the checks below measure the drag alone.
    const drawing::ViewFormVars start = m.View;
    Drag(m, QPoint(100, 100), QPoint(130, 120));
    EXPECT_NEAR(m.View.Vxmin, start.Vxmin - 30 * 15 * start.Vvkei, 1e-9);
    EXPECT_NEAR(m.View.Vymax, start.Vymax + 20 * 15 * start.Vvkei, 1e-9);
}

TEST_F(PanZoomTest, NoViewYetMeansNoPanOrZoom)
{
    Model& m = Fitted();
    // A scale of 0 means nothing has been fitted yet. Twips cannot be turned into model lengths
    // with it, so all three modes have to leave the view as it is.
    m.View.Vvkei = 0;
    const drawing::ViewFormVars start = m.View;
    for (const char* mode : {"移動", "拡大", "縮小"}) {
        Click(m, mode);
        Drag(m, QPoint(30, 30), QPoint(150, 120));
        ExpectSameView(m.View, start, 0);
    }
}

TEST_F(PanZoomTest, TheDefinitionModeShowsWhatItPicksInTheCaption)
{
    Model& m = Fitted();
    // Another mode is chosen first to show that the definition mode releases its button.
    Click(m, "拡大");
    Click(m, "定義情報");
    EXPECT_FALSE(m.ButtonOf("拡大")->isChecked());
    EXPECT_TRUE(m.ButtonOf("定義情報")->isChecked());
    EXPECT_EQ(m.Caption(), "入力データモデル図　〔節点情報〕");
    // Clicked again it stays pressed.
    Click(m, "定義情報");
    EXPECT_TRUE(m.ButtonOf("定義情報")->isChecked());

    // A press far from every node only beeps.
    QTest::mouseClick(m.Wall, Qt::LeftButton, {}, QPoint(m.Wall->width() / 2, m.Wall->height() / 2));
    EXPECT_EQ(port.beeps, 1);
    EXPECT_TRUE(port.messages.empty());

    // Five pixels from the lower right corner there is no room for the panel, so it has to be
    // moved back inside the drawing area.
    QTest::mouseClick(m.Wall, Qt::RightButton, {}, QPoint(m.Wall->width() - 5, m.Wall->height() - 5));
    ASSERT_TRUE(m.PopupBase->isVisible());
    EXPECT_LE(m.PopupBase->geometry().right(), m.Wall->width());
    EXPECT_LE(m.PopupBase->geometry().bottom(), m.Wall->height());
    // The second choice, index 1, switches the pick to elements. It sets the kind to 2, closes the
    // panel and changes the bracketed part of the caption.
    QTest::mouseClick(m.PopupCmnd[1], Qt::LeftButton);
    EXPECT_FALSE(m.PopupBase->isVisible());
    EXPECT_EQ(m.DefinitionPickKind, 2);
    EXPECT_EQ(m.Caption(), "入力データモデル図　〔要素情報〕");

    Click(m, "移動");
    EXPECT_FALSE(m.ButtonOf("定義情報")->isChecked());
    EXPECT_EQ(m.Caption(), "入力データモデル図");
}

TEST_F(PanZoomTest, TheRangeCommandRedrawsEveryOtherLoadCaseAndInputWindow)
{
    Model& input = Fitted();
    Model& one = LoadCaseWindow(1);
    Model& two = LoadCaseWindow(2);
    ModelWindowRequest design;
    design.Caption = "Ｓ断面算定用モデル図";
    // Gives the window an opener from the member lists. It is neither a load case nor an input
    // window, so the range command must pass it by.
    design.Opener = "DesListS";
    windows->OpenModelWindow(design);
    Model& steel = *windows->LastOpened();
    // Opening the windows may have drawn in them already; from here on the counts belong to the
    // command.
    for (Model* m : {&input, &one, &two, &steel}) Rec(*m).ops.clear();
    // Closed without OK: this window stays as it was, the others redraw.
    FakeModelDialogs dialogs;
    Click(input, "表示範囲設定");
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"SetLimit1"}));
    EXPECT_EQ(Rec(input).DrawCalls(), 0);
    EXPECT_GT(Rec(one).DrawCalls(), 0);
    EXPECT_GT(Rec(two).DrawCalls(), 0);
    EXPECT_EQ(Rec(steel).DrawCalls(), 0);

    // The fit and redraw commands.
    Rec(one).ops.clear();
    const drawing::ViewFormVars fitted = one.View;
    // Both limits move by the same amount, so the width shown is kept and the fit has only a shift
    // to undo.
    one.View.Vxmin += 3, one.View.Vxmax += 3;
    Click(one, "全表示");
    ExpectSameView(one.View, fitted);
    EXPECT_GT(Rec(one).DrawCalls(), 0);
    for (const char* word : {"表示属性設定", "印刷"}) Click(one, word);
    // The list of shown dialogs runs on from the first command, which is why the range dialog
    // still heads it.
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"SetLimit1", "DispOption", "frmPrnText"}));
    EXPECT_TRUE(port.messages.empty());
}

}  // namespace
}  // namespace korvel::ui::drawing_window
