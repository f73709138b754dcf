// Moving the focus to the next control in tab order on offscreen forms.
#include "platform/qt/focus.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using korvel::FocusNextControl;

namespace {

// A form with five boxes in tab order and a label between them.
class FocusForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        for (int i = 0; i < 5; ++i) {
            boxes[i] = new QLineEdit(&form);
            boxes[i]->setObjectName(QStringLiteral("Text%1").arg(i));
            layout->addWidget(boxes[i]);
            if (i == 2) {
                layout->addWidget(new QLabel(QStringLiteral("ラベル"), &form));
            }
        }
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QWidget* Focused() const { return form.focusWidget(); }

    QWidget form;
    QLineEdit* boxes[5] = {};
};

}  // namespace

TEST_F(FocusForm, MovesToTheNextControlInTabOrder)
{
    boxes[1]->setFocus();
    FocusNextControl(form);
    EXPECT_EQ(Focused(), boxes[2]);
    FocusNextControl(form);  // the label takes no focus
    EXPECT_EQ(Focused(), boxes[3]);
}

TEST_F(FocusForm, TheLastControlWrapsToTheFirst)
{
    boxes[4]->setFocus();
    FocusNextControl(form);
    EXPECT_EQ(Focused(), boxes[0]);
}

TEST_F(FocusForm, SkipsDisabledHiddenAndNonTabStopControls)
{
    boxes[1]->setEnabled(false);
    boxes[2]->hide();
    boxes[3]->setFocusPolicy(Qt::ClickFocus);
    boxes[0]->setFocus();
    FocusNextControl(form);
    EXPECT_EQ(Focused(), boxes[4]);
    FocusNextControl(form);
    EXPECT_EQ(Focused(), boxes[0]);
}

TEST_F(FocusForm, WrapsOntoItselfWhenItIsTheOnlyEligibleControl)
{
    for (int i = 1; i < 5; ++i) {
        boxes[i]->setEnabled(false);
    }
    boxes[0]->setFocus();
    FocusNextControl(form);
    EXPECT_EQ(Focused(), boxes[0]);
}

TEST_F(FocusForm, WithNoEligibleControlTheFocusStays)
{
    boxes[2]->setFocus();
    boxes[2]->setFocusPolicy(Qt::ClickFocus);
    for (int i : {0, 1, 3, 4}) {
        boxes[i]->setVisible(false);
    }
    FocusNextControl(form);
    EXPECT_EQ(Focused(), boxes[2]);
}

TEST_F(FocusForm, FollowsTheTabOrderNotTheCreationOrder)
{
    QWidget::setTabOrder(boxes[4], boxes[1]);
    QWidget::setTabOrder(boxes[1], boxes[0]);  // 2, 3, 4, 1, 0
    boxes[4]->setFocus();
    FocusNextControl(form);
    EXPECT_EQ(Focused(), boxes[1]);
    FocusNextControl(form);
    EXPECT_EQ(Focused(), boxes[0]);
    FocusNextControl(form);
    EXPECT_EQ(Focused(), boxes[2]);
}

TEST_F(FocusForm, TheActiveWindowIsTheFormWithoutAnArgument)
{
    boxes[3]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), boxes[3]);
    FocusNextControl();
    EXPECT_EQ(QApplication::focusWidget(), boxes[4]);
    FocusNextControl();
    EXPECT_EQ(QApplication::focusWidget(), boxes[0]);
}

TEST_F(FocusForm, ReachesCompositeControlsAndButtons)
{
    auto* spin = new QSpinBox(&form);
    auto* button = new QPushButton(QStringLiteral("ＯＫ"), &form);
    form.layout()->addWidget(spin);
    form.layout()->addWidget(button);
    spin->show();
    button->show();
    boxes[4]->setFocus();
    FocusNextControl(form);
    EXPECT_TRUE(spin == Focused() || spin->isAncestorOf(Focused()));
    FocusNextControl(form);
    EXPECT_EQ(Focused(), button);
    FocusNextControl(form);
    EXPECT_EQ(Focused(), boxes[0]);
}

TEST(FocusMdi, StaysInsideTheActiveSubWindow)
{
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    QLineEdit* edits[2][2] = {};
    QMdiSubWindow* subs[2] = {};
    for (int f = 0; f < 2; ++f) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        for (int i = 0; i < 2; ++i) {
            edits[f][i] = new QLineEdit(page);
            layout->addWidget(edits[f][i]);
        }
        subs[f] = area->addSubWindow(page);
        subs[f]->show();
    }
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    area->setActiveSubWindow(subs[0]);
    edits[0][1]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edits[0][1]);
    FocusNextControl();
    EXPECT_EQ(QApplication::focusWidget(), edits[0][0]);
}

TEST(FocusNone, NoFocusedControlDoesNothing)
{
    QWidget form;
    QLineEdit a(&form), b(&form);
    FocusNextControl(form);  // never shown, nothing focused
    EXPECT_EQ(form.focusWidget(), nullptr);
    FocusNextControl();
}

// A transient window that closes (a dialog over a dialog, a preview) gives
// the keyboard back to the window the command came from, with the control
// that had the focus, even when the window in between has closed too.
TEST(FocusReturn, TheWindowACommandCameFromHasTheKeysAgainWhenItsWindowsClose)
{
    QMainWindow main;
    auto* box = new QLineEdit(&main);
    main.setCentralWidget(box);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    box->setFocus();
    {
        const korvel::FocusReturn back(&main);
        QWidget selection;
        selection.setAttribute(Qt::WA_ShowModal);
        selection.show();
        selection.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&selection));
        {
            const korvel::FocusReturn toSelection(&selection);
            QWidget preview;
            preview.show();
            preview.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &selection; }));
        selection.close();
        // Nothing has the keyboard now.
        main.clearFocus();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }));
    EXPECT_EQ(QApplication::focusWidget(), box);
}
