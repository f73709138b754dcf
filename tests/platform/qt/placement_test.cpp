// Centring forms on the screen and controls in windows, and a form's stored
// place in twips.
#include "platform/qt/placement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace korvel::zentil;

namespace {
QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
}  // namespace

TEST(Placement, CenterFormCentresTheWindowOnTheScreenAtItsSize)
{
    QWidget form;
    form.setGeometry(3, 4, 200, 100);
    CenterForm(form);
    EXPECT_EQ(form.size(), QSize(200, 100));
    EXPECT_EQ(form.frameGeometry().left(), Screen().left() + (Screen().width() - form.frameGeometry().width()) / 2);
    EXPECT_EQ(form.frameGeometry().top(), Screen().top() + (Screen().height() - form.frameGeometry().height()) / 2);

    form.show();
    form.move(0, 0);
    CenterForm(form);
    EXPECT_LE(std::abs(form.frameGeometry().center().x() - Screen().center().x()), 1);
    EXPECT_LE(std::abs(form.frameGeometry().center().y() - Screen().center().y()), 1);
}

TEST(Placement, ScreenCentringInOneDirectionKeepsTheOther)
{
    QWidget form;
    form.setGeometry(7, 9, 300, 120);
    SetLeftPositionCenterS(form);
    EXPECT_EQ(form.x(), Screen().left() + (Screen().width() - 300) / 2);
    EXPECT_EQ(form.y(), 9);
    form.move(7, 9);
    SetTopPositionCenterS(form);
    EXPECT_EQ(form.x(), 7);
    EXPECT_EQ(form.y(), Screen().top() + (Screen().height() - 120) / 2);
}

TEST(Placement, ControlCentredInTheWindowsInnerArea)
{
    struct Case { QMargins margins; QPoint expected; };
    const Case cases[] = {
        {{0, 0, 0, 0}, {150, 140}},          // (400 - 100) / 2, (300 - 20) / 2
        {{10, 20, 30, 40}, {140, 130}},      // inner area (10, 20) 360 x 240
    };
    for (const Case& c : cases) {
        QWidget window;
        window.setGeometry(50, 60, 400, 300);
        window.setContentsMargins(c.margins);
        QLabel label(&window);
        label.setGeometry(5, 6, 100, 20);
        SetLeftPositionCenterF(label, window);
        EXPECT_EQ(label.pos(), QPoint(c.expected.x(), 6));
        SetTopPositionCenterF(label, window);
        EXPECT_EQ(label.pos(), c.expected);
        EXPECT_EQ(label.size(), QSize(100, 20));
    }
}

TEST(Placement, ControlInANestedPanelIsCentredOnTheWindow)
{
    QWidget window;
    window.setGeometry(0, 0, 400, 300);
    QWidget panel(&window);
    panel.setGeometry(100, 50, 250, 200);
    QLabel label(&panel);
    label.setGeometry(0, 0, 60, 10);
    SetLeftPositionCenterF(label, window);
    SetTopPositionCenterF(label, window);
    EXPECT_EQ(label.pos(), QPoint(170 - 100, 145 - 50));  // at (170, 145) in the window
}

TEST(Placement, DialogCentredOnItsOwner)
{
    QWidget owner;
    owner.setGeometry(100, 50, 600, 400);
    owner.show();
    QDialog dialog(&owner);
    dialog.resize(200, 100);
    SetLeftPositionCenterF(dialog, owner);
    SetTopPositionCenterF(dialog, owner);
    const QPoint inner = owner.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(dialog.frameGeometry().topLeft(),
              inner + QPoint((600 - dialog.frameGeometry().width()) / 2, (400 - dialog.frameGeometry().height()) / 2));
}

TEST(Placement, LabelCentredVerticallyOnItsBox)
{
    QWidget form;
    form.resize(300, 200);
    QWidget box(&form);
    box.setGeometry(10, 50, 120, 40);
    QLabel label(&form);
    label.setGeometry(140, 0, 60, 20);
    SetTopPositionCenter(label, box);
    EXPECT_EQ(label.pos(), QPoint(140, 60));
    label.setGeometry(140, 99, 60, 15);
    SetTopPositionCenter(label, box);
    EXPECT_EQ(label.y(), 50 + (40 - 15) / 2);
}

TEST(Placement, WindowPlaceRoundTripsInTwips)
{
    QWidget form;
    const double dpi = form.logicalDpiX();
    ASSERT_GT(dpi, 0);
    // 1440 twips are one inch: dpi pixels.
    ASSERT_TRUE(SetWindowPlace(form, "1440,720,2880,1440"));
    EXPECT_EQ(form.pos(), QPoint(qRound(dpi), qRound(form.logicalDpiY() / 2.0)));
    EXPECT_EQ(form.size(), QSize(qRound(2 * dpi), form.logicalDpiY()));

    form.setGeometry(30, 40, 330, 220);
    const std::string text = WindowPlaceText(form);
    QWidget copy;
    ASSERT_TRUE(SetWindowPlace(copy, text)) << text;
    EXPECT_EQ(copy.pos(), form.pos());
    EXPECT_EQ(copy.size(), form.size());
}

TEST(Placement, ADamagedPlaceChangesNothing)
{
    for (const char* text : {"", "1,2,3", "a,2,3,4", "1,2,0,4", "1,2,3,-4", "1,,3,4", "1,2,3,4x", "1e99,2,3,4",
                             "1E999,2,3,4", "1,2,3,-1e999"}) {
        QWidget form;
        form.setGeometry(11, 12, 130, 140);
        EXPECT_FALSE(SetWindowPlace(form, text)) << text;
        EXPECT_EQ(form.geometry(), QRect(11, 12, 130, 140)) << text;
    }
}
