// The grid forms at their opening size: every column of the grid shows
// without a horizontal scroll.
#include <QScrollBar>

#include "load_form_fixture.h"
#include "ui/input/InpELEM.h"
#include "ui/input/InpELOD.h"
#include "ui/input/InpPLOD.h"
#include "ui/input/InpRIGD.h"
#include "ui/input/InpSECT.h"

using namespace input_test;

namespace {

class OpeningSize : public LoadFormTest {
protected:
    template <typename Form>
    void ExpectEveryColumnShown(const char* name)
    {
        SCOPED_TRACE(name);
        host.main.resize(1600, 1000);
        QApplication::processEvents();
        Form* form = Open<Form>();
        ASSERT_NE(form, nullptr);
        FlexGrid& grid = Grid(form);
        int columns = 0;
        for (int c = 0; c < grid.Cols(); ++c) columns += grid.ColWidth(c);
        EXPECT_GE(grid.viewport()->width(), columns);
        EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
        // The whole form lies inside the work area.
        QWidget* frame = form->parentWidget();
        ASSERT_NE(frame, nullptr);
        EXPECT_LE(frame->width(), host.area->viewport()->width());
        for (QMdiSubWindow* sub : host.area->subWindowList()) delete sub;
        Settle();
    }
    // A stand-in of the input model window at that place of the work area.
    QMdiSubWindow* AddInputModelWindow(const QRect& place)
    {
        auto* model = new QWidget;
        model->setObjectName(QStringLiteral("Model"));
        model->setWindowTitle(QStringLiteral("入力データモデル図"));
        QMdiSubWindow* sub = host.area->addSubWindow(model);
        sub->setGeometry(place);
        sub->show();
        return sub;
    }
};

TEST_F(OpeningSize, TheNamedFormsShowAllTheirColumns)
{
    ExpectEveryColumnShown<InpELEM>("InpELEM");
    ExpectEveryColumnShown<InpELOD>("InpELOD");
    ExpectEveryColumnShown<InpPLOD>("InpPLOD");
    ExpectEveryColumnShown<InpRIGD>("InpRIGD");
    ExpectEveryColumnShown<InpSECT>("InpSECT");
}

TEST_F(OpeningSize, AGridFormOpensBesideTheInputModelWindow)
{
    host.main.resize(1600, 1000);
    QApplication::processEvents();
    QMdiSubWindow* modelSub = AddInputModelWindow(QRect(120, 0, 640, 480));
    auto* form = Open<InpELEM>();
    ASSERT_NE(form, nullptr);
    const QRect placed = form->parentWidget()->geometry();
    EXPECT_FALSE(placed.intersects(modelSub->geometry())) << placed.x() << "," << placed.y();
    EXPECT_LE(placed.right(), host.area->viewport()->width());
}

}  // namespace

namespace {

// A work area too narrow for the form beside the model window: the form
// opens below it, lower than usual, and the drawing stays uncovered.
TEST_F(OpeningSize, WithoutRoomBesideTheModelWindowTheFormOpensBelowIt)
{
    host.main.resize(1000, 800);
    QApplication::processEvents();
    QMdiSubWindow* modelSub = AddInputModelWindow(QRect(120, 0, 640, 480));
    auto* form = Open<InpELEM>();
    ASSERT_NE(form, nullptr);
    const QRect placed = form->parentWidget()->geometry();
    const QSize area = host.area->viewport()->size();
    EXPECT_FALSE(placed.intersects(modelSub->geometry())) << placed.x() << "," << placed.y();
    EXPECT_EQ(placed.top(), modelSub->geometry().bottom() + 1);
    EXPECT_LE(placed.bottom(), area.height() - 1);
    EXPECT_GE(placed.height(), area.height() / 3);
    // The grid still shows whole rows and every column.
    FlexGrid& grid = Grid(form);
    EXPECT_GT(grid.viewport()->height(), 5 * grid.RowHeight(1));
}

}  // namespace
