// The handler boundary: failures become messages titled by the window, never exceptions.
#include "platform/qt/guarded.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <stdexcept>

#include "platform/error.h"
#include "platform/ui_port.h"

namespace korvel {
namespace {

TEST(Guarded, HandlerFailuresAreShownUnderTheWindowCaptionAndSwallowed)
{
    QWidget window;
    window.setWindowTitle(QString::fromUtf8("節点データ"));
    QWidget child(&window);
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 3);

    EXPECT_FALSE(Guarded(&child, [] { throw KorvelError("オーバーフローしました"); }));
    EXPECT_FALSE(Guarded(&window, [] { throw std::out_of_range("index"); }));
    EXPECT_FALSE(Guarded(&window, [] { throw 42; }));

    ASSERT_EQ(port.messages.size(), 3u);
    EXPECT_EQ(port.messages[0].text, "オーバーフローしました");
    EXPECT_EQ(port.messages[0].title, "節点データ");
    EXPECT_EQ(port.messages[1].text, "index");
    EXPECT_EQ(port.messages[2].title, "節点データ");
}

TEST(Guarded, AHandlerThatFinishesShowsNothing)
{
    ui::ScriptedUiPort port;
    int runs = 0;
    EXPECT_TRUE(Guarded(nullptr, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(port.messages.empty());
}

}  // namespace
}  // namespace korvel
