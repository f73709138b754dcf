// The drawing windows in the program's main window: the model commands and
// the load-case view open them in its work area.
#include <gtest/gtest.h>

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/paths.h"
#include "core/view_data.h"
#include "drawing/drawing_state.h"
#include "platform/textfile.h"
#include "ui/drawing_window/model_windows.h"
#include "ui/main/main_window_fixture.h"

namespace korvel::ui::drawing_window {
namespace {

class InMainWindow : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        drawingReg = std::make_unique<core::ScopedRegistration<DrawingWindows>>(RegisterDrawingWindows, &windows);
        viewReg = std::make_unique<core::ScopedRegistration<InputModelView>>(RegisterInputModelView, &windows);
        windows.MainWindowEnding = [this] { return Window().Tag == "END"; };
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        drawingReg.reset();
        viewReg.reset();
        drawing::ViewOpener.clear();
        core::ViewNodes.assign(1, core::ViewNodeRec{});
        core::ViewNodeCount = 0;
        core::ViewElements.assign(1, core::ViewElementRec{});
        core::ViewElementCount = 0;
        core::DrawFlags = 0;
    }
    std::vector<Model*> Open() const
    {
        std::vector<Model*> open;
        for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList())
            if (auto* m = qobject_cast<Model*>(sub->widget())) open.push_back(m);
        return open;
    }
    ModelWindows windows;
    std::unique_ptr<core::ScopedRegistration<DrawingWindows>> drawingReg;
    std::unique_ptr<core::ScopedRegistration<InputModelView>> viewReg;
};

TEST_F(InMainWindow, TheModelAndLoadCaseViewsOpenInTheWorkArea)
{
    ASSERT_TRUE(StartWindow());
    Window().resize(1100, 800);
    Window().show();
    textfile::WriteLines(core::WorkFolder + "NODE", {"1,0,0,1,1,1", "2,8,0,1,1,1", "3,0,5,0,0,0", "4,8,5,0,0,0"});
    textfile::WriteLines(core::WorkFolder + "ELEM", {"1,1,3,0,0,1", "2,2,4,0,0,1", "3,3,4,0,0,2"});

    Window().InputModelShow();
    Window().mnuViewModelLoadCaseClick(1);
    Window().InputModelShow();  // already open: nothing more
    const std::vector<Model*> open = Open();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0]->Caption(), "入力データモデル図");
    EXPECT_EQ(open[0]->OpenerName, "frmInputMenu");
    EXPECT_EQ(open[1]->Caption(), "架構図 荷重ケース＝１");
    EXPECT_EQ(open[1]->OpenerName, "MDIFrmMain");
    EXPECT_EQ(core::ViewNodeCount, 4);
    EXPECT_EQ(core::ViewElementCount, 3);
    EXPECT_EQ(core::DrawFlags, 0);
    for (Model* m : open) {
        EXPECT_FALSE(m->Picture().isNull());
        EXPECT_TRUE(m->ButtonOf("移動")->isChecked());
        EXPECT_FALSE(m->ButtonOf("マウス")->isEnabled());
    }
    EXPECT_TRUE(m_port.messages.empty());
    Window().grab().save(QDir::temp().filePath("korvel_main_with_drawing_windows.png"));

    // The load-case view of an open case redraws it.
    Window().mnuViewModelLoadCaseClick(1);
    EXPECT_EQ(Open().size(), 2u);
}

}  // namespace
}  // namespace korvel::ui::drawing_window
