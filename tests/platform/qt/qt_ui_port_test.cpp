// The Qt user-interface port: the boxes it builds, the answers, the
// hourglass and the event pump, on the offscreen platform.
#include "platform/qt/qt_ui_port.h"

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace korvel::ui;

namespace {

// Runs `act` on the next modal message box that opens.
void OnNextBox(std::function<void(QMessageBox&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr && ++*tries < 300) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (box != nullptr) {
            act(*box);
            if (box->isVisible()) {
                box->done(0);  // never leave a test waiting on a box
            }
        }
    });
    timer->start();
}

// Installs a port for the lifetime of the object.
struct PortGuard {
    explicit PortGuard(UiPort* port) { Install(port); }
    ~PortGuard() { Install(nullptr); }
};

}  // namespace

TEST(QtUiPort, BoxHasTitleTextIconButtonsAndDefault)
{
    struct Case {
        Buttons buttons;
        int defaultButton;
        QMessageBox::StandardButtons all;
        QMessageBox::StandardButton focus, escape;
    };
    const Case cases[] = {
        {Buttons::Ok, 1, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok},
        {Buttons::OkCancel, 1, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel},
        {Buttons::OkCancel, 2, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::Cancel},
        {Buttons::YesNo, 1, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No},
        {Buttons::YesNo, 2, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No},
        {Buttons::YesNoCancel, 3, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel,
         QMessageBox::Cancel},
        {Buttons::YesNo, 3, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No},  // no 3rd
    };
    for (const Case& c : cases) {
        Message m;
        m.text = "データが変更されています\r\n保存しますか";
        m.title = "鋼材テーブル編集";
        m.buttons = c.buttons;
        m.icon = Icon::Question;
        m.defaultButton = c.defaultButton;
        const auto box = QtUiPort::MakeBox(m);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("鋼材テーブル編集"));
        EXPECT_EQ(box->text(), QStringLiteral("データが変更されています\n保存しますか"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->standardButtons(), c.all);
        EXPECT_EQ(box->defaultButton(), box->button(c.focus));
        EXPECT_EQ(box->escapeButton(), box->button(c.escape));
    }
}

TEST(QtUiPort, AMessageWithoutATitleTakesTheDefaultTitle)
{
    Message m;
    m.text = "保存しますか";
    EXPECT_EQ(QtUiPort::MakeBox(m, nullptr, QStringLiteral("ＫＯＲＶＥＬ"))->windowTitle(), QStringLiteral("ＫＯＲＶＥＬ"));
    m.title = "解析失敗";
    EXPECT_EQ(QtUiPort::MakeBox(m, nullptr, QStringLiteral("ＫＯＲＶＥＬ"))->windowTitle(), QStringLiteral("解析失敗"));
    QtUiPort port;
    EXPECT_TRUE(port.DefaultTitle().isEmpty());
    port.SetDefaultTitle(QStringLiteral("ＫＯＲＶＥＬ"));
    EXPECT_EQ(port.DefaultTitle(), QStringLiteral("ＫＯＲＶＥＬ"));
}

TEST(QtUiPort, BoxIcons)
{
    const std::pair<Icon, QMessageBox::Icon> cases[] = {
        {Icon::None, QMessageBox::NoIcon},
        {Icon::Information, QMessageBox::Information},
        {Icon::Warning, QMessageBox::Warning},
        {Icon::Critical, QMessageBox::Critical},
        {Icon::Question, QMessageBox::Question},
    };
    for (const auto& [icon, expected] : cases) {
        Message m;
        m.icon = icon;
        EXPECT_EQ(QtUiPort::MakeBox(m)->icon(), expected);
    }
}

TEST(QtUiPort, AnswersKeepTheButtonAndTreatAClosedBoxAsItsEscape)
{
    EXPECT_EQ(QtUiPort::AnswerOf(QMessageBox::Yes, Buttons::YesNo), Answer::Yes);
    EXPECT_EQ(QtUiPort::AnswerOf(QMessageBox::No, Buttons::YesNoCancel), Answer::No);
    EXPECT_EQ(QtUiPort::AnswerOf(QMessageBox::Cancel, Buttons::OkCancel), Answer::Cancel);
    EXPECT_EQ(QtUiPort::AnswerOf(QMessageBox::Ok, Buttons::Ok), Answer::Ok);
    EXPECT_EQ(QtUiPort::AnswerOf(QMessageBox::NoButton, Buttons::Ok), Answer::Ok);
    EXPECT_EQ(QtUiPort::AnswerOf(QMessageBox::NoButton, Buttons::YesNo), Answer::No);
    EXPECT_EQ(QtUiPort::AnswerOf(QMessageBox::NoButton, Buttons::OkCancel), Answer::Cancel);
    EXPECT_EQ(QtUiPort::AnswerOf(QMessageBox::NoButton, Buttons::YesNoCancel), Answer::Cancel);
}

TEST(QtUiPort, ShowReturnsTheButtonTheUserPresses)
{
    QtUiPort port;
    PortGuard guard(&port);
    QString title, text;
    OnNextBox([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MsgBox("削除しますか", Buttons::YesNoCancel, "確認", Icon::Question), Answer::No);
    EXPECT_EQ(title, QStringLiteral("確認"));
    EXPECT_EQ(text, QStringLiteral("削除しますか"));

    OnNextBox([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(MsgBox("続けますか", Buttons::YesNo), Answer::No);

    OnNextBox([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(MsgBox("続けますか", Buttons::YesNoCancel), Answer::Cancel);

    OnNextBox([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    EXPECT_EQ(MsgBox("続けますか", Buttons::YesNo, "", Icon::Question, 2), Answer::No);  // the default
}

TEST(QtUiPort, HourglassNestsAndGivesWayToABox)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        QtUiPort port;
        PortGuard guard(&port);
        {
            BusyCursor outer;
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            {
                BusyCursor inner;
                EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            }
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

            Qt::CursorShape whileAsking = Qt::WaitCursor;
            OnNextBox([&](QMessageBox& box) {
                whileAsking = QApplication::overrideCursor()->shape();
                box.button(QMessageBox::Ok)->click();
            });
            EXPECT_EQ(MsgBox("計算中です"), Answer::Ok);
            EXPECT_EQ(whileAsking, Qt::ArrowCursor);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        port.SetBusy(false);  // one too many: ignored
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        port.SetBusy(true);   // left on: the port's end restores it
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtUiPort, ProcessEventsRunsPendingEventsAndBeepIsHarmless)
{
    QtUiPort port;
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    port.ProcessEvents();
    EXPECT_TRUE(ran);
    port.Beep();
}
