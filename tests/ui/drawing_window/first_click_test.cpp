// A click on a drawing window that is not the active one, as quick as a
// user's: its release is already waiting while the press is handled. The
// press activates the window and acts, and the release ends what the press
// began; the window answers every later press.
#include "form_and_drawing_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QToolBar>
#include <QtTest/qtestspontaneevent.h>

#include <cmath>

#include "drawing/display_settings.h"
#include "support/user_click.h"
#include "ui/drawing_window/InpShowDefine.h"
#include "ui/input/InpELEM.h"

namespace {

namespace drawing = korvel::drawing;
namespace dw = korvel::ui::drawing_window;

// The program's port handles pending window messages when asked, as the
// window system's does; the scripted port alone only counts the requests.
class PumpingPort : public korvel::ui::ScriptedUiPort {
public:
    void ProcessEvents() override
    {
        ScriptedUiPort::ProcessEvents();
        QCoreApplication::processEvents();
    }
};

class FirstClick : public drawing_test::FormAndDrawingWindowTest {
protected:
    void SetUp() override
    {
        FormAndDrawingWindowTest::SetUp();
        drawing::ViewOpener.clear();
        drawing::DisplayInMemory.RangeMin = {-drawing::kSingleMax, -drawing::kSingleMax};
        drawing::DisplayInMemory.RangeMax = {drawing::kSingleMax, drawing::kSingleMax};
        drawing::DisplayInMemory.RangeMode = "1";
        // A portal frame: columns 1-3 and 2-4, beam 3-4.
        input_test::WriteBytes(WorkFile("NODE"), "1,0,0,1,1,1\r\n2,6,0,1,1,1\r\n3,0,4,0,0,0\r\n4,6,4,0,0,0\r\n");
        input_test::WriteBytes(WorkFile("ELEM"), "1,1,3,0,0,1\r\n2,2,4,0,0,1\r\n3,3,4,0,0,1\r\n");
    }
    void TearDown() override
    {
        FormAndDrawingWindowTest::TearDown();
        drawing::ViewOpener.clear();
    }

    // The input model window, then the element form over it: the drawing
    // window is no longer the active one.
    dw::Model& InactiveModelWindow()
    {
        windows->ShowInputModelWindow();
        dw::Model* m = windows->WindowWithCaption(dw::InputModelCaption);
        EXPECT_NE(m, nullptr);
        form = Open<InpELEM>();
        EXPECT_NE(host.area->activeSubWindow(), m->parentWidget());
        return *m;
    }
    bool Active(dw::Model& m) const { return host.area->activeSubWindow() == m.parentWidget(); }

    static QPoint PixelOf(dw::Model& m, double x, double y)
    {
        const double tpp = m.TwipsPerPixel();
        return QPoint(static_cast<int>(std::lround((x - m.View.Vxmin) / m.View.Vvkei / tpp)),
                      static_cast<int>(std::lround((m.View.Vymax - y) / m.View.Vvkei / tpp)));
    }

    // The press as the window system hands it over (spontaneous: it gives
    // the focus and so activates the window), with its release already
    // queued behind it; then whatever is pending runs.
    static void QuickClick(QWidget* widget, QPoint at)
    {
        QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at),
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&press);
        QApplication::instance()->notify(widget, &press);
        QApplication::processEvents();
    }
    static void Drag(dw::Model& m, QPoint from, QPoint to)
    {
        QTest::mousePress(m.Wall, Qt::LeftButton, {}, from);
        QTest::mouseMove(m.Wall, (from + to) / 2);
        QTest::mouseMove(m.Wall, to);
        QTest::mouseRelease(m.Wall, Qt::LeftButton, {}, to);
    }
    static void ClickButton(dw::Model& m, const char* word)
    {
        QTest::mouseClick(m.Toolbar->widgetForAction(m.ButtonOf(word)), Qt::LeftButton);
    }
    // The widget a press at this point of the drawing area reaches.
    static QWidget* UnderPointer(dw::Model& m, QPoint at) { return korvel::test::WidgetUnderPointer(m.Wall, at); }

    InpELEM* form = nullptr;
    PumpingPort pumping;  // installed over the fixture's port
};

TEST_F(FirstClick, AQuickClickLeavesNoSnapshotAndThePanZoomAndDefinitionModesWork)
{
    dw::Model& m = InactiveModelWindow();
    ASSERT_TRUE(m.ButtonOf("移動")->isChecked());
    const QPoint centre(m.Wall->width() / 2, m.Wall->height() / 2);
    QuickClick(m.Wall, centre);
    EXPECT_TRUE(Active(m));
    // The release ended the pan the press began: the drawing is uncovered.
    EXPECT_FALSE(m.ModelMove->isVisible());
    EXPECT_EQ(UnderPointer(m, centre), m.Wall);

    // 移: a drag pans by the distance dragged.
    drawing::ViewFormVars start = m.View;
    Drag(m, centre, centre + QPoint(30, 20));
    EXPECT_FALSE(m.ModelMove->isVisible());
    EXPECT_NEAR(m.View.Vxmin, start.Vxmin - 30 * 15 * start.Vvkei, 1e-9);
    EXPECT_NEAR(m.View.Vymax, start.Vymax + 20 * 15 * start.Vvkei, 1e-9);

    // 拡: a dragged rectangle zooms in.
    ClickButton(m, "拡大");
    ASSERT_TRUE(m.ButtonOf("拡大")->isChecked());
    start = m.View;
    Drag(m, QPoint(40, 30), QPoint(160, 120));
    EXPECT_LT(m.View.Vvkei, start.Vvkei);

    // 全 fits the model again; 定 and a click on node 4 show that node.
    ClickButton(m, "全表示");
    ClickButton(m, "定義情報");
    ASSERT_TRUE(m.ButtonOf("定義情報")->isChecked());
    std::vector<std::string> values;
    QTimer::singleShot(0, [&values] {
        auto* popup = dynamic_cast<dw::InpShowDefine*>(QApplication::activeModalWidget());
        ASSERT_NE(popup, nullptr);
        for (QLabel* l : popup->LabelVal) values.push_back(l->text().toStdString());
        popup->BACK->click();
    });
    const QPoint node4 = PixelOf(m, 6, 4);
    QTest::mouseClick(m.Wall, Qt::LeftButton, {}, node4 + QPoint(1, 0));
    ASSERT_EQ(values.size(), 5U);
    EXPECT_EQ(values[0], "4");
    EXPECT_EQ(values[1], "6");
    EXPECT_EQ(values[2], "4");
    EXPECT_EQ(pumping.beeps, 0);
}

TEST_F(FirstClick, AQuickClickInEveryModeEndsWithTheDrawingUncovered)
{
    for (const char* mode : {"移動", "拡大", "縮小"}) {
        dw::Model& m = InactiveModelWindow();
        ClickButton(m, mode);
        // The element form active again, the drawing window not.
        host.area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        QApplication::processEvents();
        ASSERT_FALSE(Active(m)) << mode;
        const QPoint at(m.Wall->width() / 3, m.Wall->height() / 3);
        QuickClick(m.Wall, at);
        EXPECT_TRUE(Active(m)) << mode;
        EXPECT_FALSE(m.ModelMove->isVisible()) << mode;
        EXPECT_EQ(UnderPointer(m, at), m.Wall) << mode;
        EXPECT_NE(m.RubberBandState, 1) << mode;
        form->Unload();
        Settle();
        m.parentWidget()->close();
        Settle();
    }
}

TEST_F(FirstClick, TheFirstClickOnANodeFillsTheEndNodeCell)
{
    dw::Model& m = InactiveModelWindow();
    GoTo(form, 1, 2);
    ASSERT_TRUE(m.ButtonOf("マウス")->isChecked());
    ASSERT_FALSE(Active(m));
    QuickClick(m.Wall, PixelOf(m, 0, 4) + QPoint(1, 1));
    EXPECT_TRUE(Active(m));
    EXPECT_EQ(Grid(form).TextMatrix(1, 2), "3");
    // The cursor moved on to J: the next click fills it.
    QuickClick(m.Wall, PixelOf(m, 6, 4) + QPoint(-1, 1));
    EXPECT_EQ(Grid(form).TextMatrix(1, 3), "4");
    EXPECT_TRUE(pumping.messages.empty());
}

// Back from the drawing window, a click on the end-node cell that is still
// the current one keeps mouse input on, and the next first click on a node
// fills the cell.
TEST_F(FirstClick, AClickBackOnTheCurrentEndNodeCellKeepsMouseInputOn)
{
    dw::Model& m = InactiveModelWindow();
    GoTo(form, 2, 2);
    ASSERT_TRUE(m.ButtonOf("マウス")->isChecked());
    ClickButton(m, "再描画");  // the drawing window active
    ASSERT_TRUE(Active(m));
    const QPoint cell = Grid(form).visualRect(Grid(form).model()->index(2, 2)).center();
    korvel::test::ClickAsUser(Grid(form).viewport(), cell);
    QApplication::processEvents();
    ASSERT_EQ(host.area->activeSubWindow(), form->parentWidget());
    EXPECT_TRUE(m.ButtonOf("マウス")->isEnabled());
    EXPECT_TRUE(m.ButtonOf("マウス")->isChecked());
    ASSERT_EQ(Grid(form).TextMatrix(2, 2), "2");
    QuickClick(m.Wall, PixelOf(m, 6, 4) + QPoint(0, 1));
    EXPECT_EQ(Grid(form).TextMatrix(2, 2), "4");
    EXPECT_EQ(Grid(form).Col(), 3);
    EXPECT_TRUE(pumping.messages.empty());
}

TEST_F(FirstClick, TheFirstClickOnAToolbarButtonActs)
{
    dw::Model& m = InactiveModelWindow();
    ASSERT_FALSE(m.ButtonOf("拡大")->isChecked());
    QWidget* zoom = m.Toolbar->widgetForAction(m.ButtonOf("拡大"));
    QuickClick(zoom, zoom->rect().center());
    EXPECT_TRUE(Active(m));
    EXPECT_TRUE(m.ButtonOf("拡大")->isChecked());
    EXPECT_FALSE(m.ButtonOf("移動")->isChecked());
}

}  // namespace
