// Where the input forms open again: where they opened first, or where the
// user left them, however often they are opened and closed.
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

#include "core/settings.h"
#include "main_window_fixture.h"
#include "ui/main/MDIFrmMain.h"

using namespace korvel;
using namespace korvel::test;

namespace {

class FormReopening : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(StartWindow());
        Window().resize(1280, 900);
        Window().show();
        Window().mnuFileItem_Click(1);  // new model
        Settle();
    }

    QMdiSubWindow* Sub(const std::string& name)
    {
        for (QMdiSubWindow* sub : Window().mdiArea->subWindowList())
            if (sub->widget() != nullptr && sub->widget()->objectName().toStdString() == name) return sub;
        return nullptr;
    }

    // Opens the form as its menu item does; its sub-window, or none.
    QMdiSubWindow* Open(const std::string& name)
    {
        if (name == "InpSUBT") Window().mnuDataItem_Click(1);
        else if (name == "InpTITL") Window().mnuDataItem_Click(0);
        else Window().ShowInputForm(name);
        Settle();
        Settle();
        return Sub(name);
    }

    // Closes the form with its 閉じる button.
    void CloseByButton(QMdiSubWindow* sub)
    {
        sub->widget()->findChild<QPushButton*>("CANCEL")->click();
        Settle();
        Settle();
    }
};

const char* const Forms[] = {"InpELOD", "InpSUBT", "InpNODE", "InpTITL", "InpSECT"};

}  // namespace

TEST_F(FormReopening, EachFormOpensFiveTimesWhereItOpenedFirst)
{
    for (const char* name : Forms) {
        SCOPED_TRACE(name);
        QMdiSubWindow* sub = Open(name);
        ASSERT_NE(sub, nullptr);
        const QPoint first = sub->pos();
        CloseByButton(sub);
        for (int i = 2; i <= 5; ++i) {
            sub = Open(name);
            ASSERT_NE(sub, nullptr);
            EXPECT_EQ(sub->pos(), first) << "opening " << i;
            // The close box keeps the place as 閉じる does.
            if (i % 2 == 0) CloseByButton(sub);
            else {
                sub->close();
                Settle();
                Settle();
            }
            EXPECT_EQ(Sub(name), nullptr);
        }
    }
}

TEST_F(FormReopening, AFormOpensWhereTheUserLeftIt)
{
    for (const char* name : Forms) {
        SCOPED_TRACE(name);
        QMdiSubWindow* sub = Open(name);
        ASSERT_NE(sub, nullptr);
        const QSize area = Window().mdiArea->viewport()->size();
        const QPoint left(std::clamp(area.width() - sub->width() - 23, 0, 37), 11);
        sub->move(left);
        CloseByButton(sub);
        for (int i = 0; i < 3; ++i) {
            sub = Open(name);
            ASSERT_NE(sub, nullptr);
            EXPECT_EQ(sub->pos(), left);
            CloseByButton(sub);
        }
    }
}

TEST_F(FormReopening, ReopeningAFormLeavesTheNextNewFormAtItsCascadePlace)
{
    QMdiSubWindow* loads = Open("InpELOD");
    ASSERT_NE(loads, nullptr);
    const QPoint first = loads->pos();
    CloseByButton(loads);
    for (int i = 0; i < 4; ++i) CloseByButton(Open("InpELOD"));
    // One cascade step (100 and 250 twips) beyond the form opened before it.
    QMdiSubWindow* nodes = Open("InpNODE");
    ASSERT_NE(nodes, nullptr);
    EXPECT_NEAR(nodes->x() - first.x(), 100 / 15, 1);
    EXPECT_NEAR(nodes->y() - first.y(), 250 / 15, 1);
}

TEST_F(FormReopening, AFormLeftNearTheEdgeOfALargerWindowReopensInsideTheSmallerOne)
{
    for (const char* name : {"InpELOD", "InpSUBT"}) {
        SCOPED_TRACE(name);
        QMdiSubWindow* sub = Open(name);
        ASSERT_NE(sub, nullptr);
        const QSize area = Window().mdiArea->viewport()->size();
        sub->move(area.width() - sub->width(), area.height() - sub->height());
        CloseByButton(sub);
        Window().resize(1000, 700);
        Settle();
        sub = Open(name);
        ASSERT_NE(sub, nullptr);
        const QSize smaller = Window().mdiArea->viewport()->size();
        EXPECT_GE(sub->x(), 0);
        EXPECT_GE(sub->y(), 0);
        EXPECT_LE(sub->x() + sub->width(), smaller.width());
        EXPECT_LE(sub->y() + sub->height(), smaller.height());
        CloseByButton(sub);
        Window().resize(1280, 900);
        Settle();
    }
}

TEST_F(FormReopening, AFormClosedMaximisedReopensWhereItStoodBefore)
{
    QMdiSubWindow* sub = Open("InpELOD");
    ASSERT_NE(sub, nullptr);
    const QPoint first = sub->pos();
    CloseByButton(sub);
    sub = Open("InpELOD");
    ASSERT_NE(sub, nullptr);
    sub->showMaximized();
    Settle();
    CloseByButton(sub);
    sub = Open("InpELOD");
    ASSERT_NE(sub, nullptr);
    // The work area may show it maximised, as it shows every window after one
    // was maximised; made normal, it stands where it stood.
    sub->showNormal();
    Settle();
    EXPECT_EQ(sub->pos(), first);
}

// A form maximised and closed leaves the other windows as they were: the
// input-item panel keeps its narrow place, and the single-record forms opened
// next open in their own size, with their title bar and 閉じる in sight.
TEST_F(FormReopening, ClosingAMaximisedFormMaximisesNoOtherWindow)
{
    QMdiSubWindow* panel = Sub("frmInputMenu");
    ASSERT_NE(panel, nullptr);
    const QRect panelPlace = panel->geometry();
    for (const char* maximised : {"InpNODE", "InpELOD"}) {
        SCOPED_TRACE(maximised);
        QMdiSubWindow* sub = Open(maximised);
        ASSERT_NE(sub, nullptr);
        sub->showMaximized();
        Settle();
        CloseByButton(sub);
        EXPECT_FALSE(panel->isMaximized());
        EXPECT_EQ(panel->geometry(), panelPlace);
        for (const char* name : {"InpCONT", "InpSUBT"}) {
            SCOPED_TRACE(name);
            QMdiSubWindow* form = Open(name);
            ASSERT_NE(form, nullptr);
            EXPECT_FALSE(form->isMaximized());
            QWidget* client = form->widget();
            // A frame with its title bar around the form's own client area.
            EXPECT_GT(form->height() - client->height(), 15);
            auto* close = client->findChild<QPushButton*>("CANCEL");
            ASSERT_NE(close, nullptr);
            const QRect closeAt(close->mapTo(Window().mdiArea->viewport(), QPoint(0, 0)), close->size());
            EXPECT_TRUE(close->isVisible());
            EXPECT_TRUE(Window().mdiArea->viewport()->rect().contains(closeAt));
            // Maximised by the user and made normal again, it has its size back.
            const QRect place = form->geometry();
            form->showMaximized();
            Settle();
            form->showNormal();
            Settle();
            EXPECT_EQ(form->geometry(), place);
            if (const char* dir = std::getenv("KORVEL_SHOTS"))
                Window().grab().save(QDir(dir).filePath(QStringLiteral("after_maximised_%1_%2.png").arg(maximised, name)));
            CloseByButton(form);
        }
    }
}

// A placement stored larger than the screen opens the form fitted to the
// work area, its 閉じる in sight.
TEST_F(FormReopening, AFormStoredLargerThanTheScreenOpensFittedToTheWorkArea)
{
    for (const char* name : {"InpNODE", "InpELOD"}) {
        SCOPED_TRACE(name);
        core::SaveSettingIni("Main", "MDIFrmMain", name, "0,600,300,60000,45000");
        QMdiSubWindow* sub = Open(name);
        ASSERT_NE(sub, nullptr);
        const QRect area = Window().mdiArea->viewport()->rect();
        EXPECT_TRUE(area.contains(sub->geometry())) << sub->geometry().width() << "x" << sub->geometry().height();
        auto* close = sub->widget()->findChild<QPushButton*>("CANCEL");
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->isVisible());
        EXPECT_TRUE(area.contains(QRect(close->mapTo(Window().mdiArea->viewport(), QPoint(0, 0)), close->size())));
        if (const char* dir = std::getenv("KORVEL_SHOTS"))
            Window().grab().save(QDir(dir).filePath(QStringLiteral("stored_large_%1.png").arg(name)));
        CloseByButton(sub);
    }
}
