// The modal show of a window that is not a dialog, and the stand-in member
// list's answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <string>

#include "core/forms/opener_tag.h"
#include "drawing/drawing_state.h"
#include "ui/design_wizard/design_forms.h"

using namespace korvel;

namespace {

// A window that closes itself as soon as it is shown.
class ClosesOnShow : public QWidget {
protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        close();
    }
};

TEST(ShowWindowModally, ReturnsWhenTheWindowClosesOrIsHiddenAndDeletesIt)
{
    for (const std::string how : {"close", "hide", "closes on show"}) {
        QWidget* window = how == "closes on show" ? new ClosesOnShow : new QWidget;
        QPointer<QWidget> guard(window);
        bool modalWhileShown = false;
        QTimer::singleShot(0, [&] {
            if (!guard) return;
            modalWhileShown = guard->isModal();
            if (how == "hide") {
                guard->hide();
            } else {
                guard->close();
            }
        });
        ui::ShowWindowModally(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull()) << how;
        if (how != "closes on show") {
            EXPECT_TRUE(modalWhileShown) << how;
        }
        QCoreApplication::processEvents();
    }
}

TEST(DesignListStandIn, ItsButtonsAndCloseBoxAnswerBackAndEnd)
{
    for (const auto& [how, word] : {std::pair{"戻る", "BACK"}, std::pair{"終了", "END"}, std::pair{"close box", "END"}}) {
        std::string tag;
        forms::TextOpenerTag opener(tag);
        drawing::ViewOpener = "frmInputMenu";
        QPointer<QWidget> list = ui::DesignListStandIn::Open(opener, "DesListRC", "ＲＣ断面算定　部材リスト", nullptr);
        ASSERT_FALSE(list.isNull());
        EXPECT_EQ(list->objectName(), "DesListRC");
        EXPECT_EQ(drawing::ViewOpener, "DesListRC") << "the drawing windows draw for the list";
        auto* standIn = static_cast<ui::DesignListStandIn*>(list.data());
        if (std::string(how) == "戻る") standIn->cmdCancel->click();
        else if (std::string(how) == "終了") standIn->cmdEnd->click();
        else list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(tag, word) << how;
        EXPECT_TRUE(list.isNull()) << how << ": deleted on close";
    }
}

}  // namespace
