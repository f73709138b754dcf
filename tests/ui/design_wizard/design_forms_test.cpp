// The modal show of a window that is not a dialog.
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
        // Closing inside the show event means the window is already gone before a caller that
        // shows it first can start waiting for the close.
        close();
    }
};

TEST(ShowWindowModally, ReturnsWhenTheWindowClosesOrIsHiddenAndDeletesIt)
{
    for (const std::string how : {"close", "hide", "closes on show"}) {
        QWidget* window = how == "closes on show" ? new ClosesOnShow : new QWidget;
        QPointer<QWidget> guard(window);
        bool modalWhileShown = false;
        // Queued before the blocking call below, so it fires from the event loop that runs while
        // the window is up.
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
        // A deleteLater still pending is carried out here, so the guard is null only if the window
        // was really deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull()) << how;
        if (how != "closes on show") {
            EXPECT_TRUE(modalWhileShown) << how;
        }
        // A timer that has not fired yet must run now, while the locals it captured by reference
        // still exist.
        QCoreApplication::processEvents();
    }
}

}  // namespace
