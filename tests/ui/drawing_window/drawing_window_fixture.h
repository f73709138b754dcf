// Drawing windows opened through the main window's and the forms' ways, on
// recording surfaces, inside a main window stand-in with an MDI area.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/forms/form_placement.h"
#include "core/interfaces.h"
#include "core/store_env.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "drawing/recording_surface.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "ui/drawing_window/Model.h"
#include "ui/drawing_window/model_windows.h"
#include "ui/main/main_windows.h"
#include "ui/input/work_area.h"

namespace korvel::ui::drawing_window {

using drawing::RecordingSurface;

// Serves as the surface callback of a window, both for creating and for resizing. The first call
// finds an empty pointer and creates the surface; later calls keep the same object and change only
// its size. The cast is valid only if this function also made the surface, so a window must use it
// from the start.
inline void RecordingSurfaces(std::unique_ptr<drawing::DrawSurface>& surface, double w, double h)
{
    if (!surface) surface = std::make_unique<RecordingSurface>(w, h, "ModelWall");
    else static_cast<RecordingSurface&>(*surface).SetSize(w, h);
}

// Replaces the dialogs and the preview of the toolbar commands while it
// lives; each records its calls and answers `ok`.
struct FakeModelDialogs {
    // Copies the shared dialog table before overwriting its entries. Fakes whose lives overlap
    // must end in the reverse order of their creation, or a restore would bring back entries that
    // point to a fake already gone.
    FakeModelDialogs() : saved(Dialogs())
    {
        auto record = [this](const char* name) {
            return [this, name](QWidget*) {
                shown.push_back(name);
                if (onShow) onShow(name);
                // Read after the hook has run, so onShow may still change the answer of the dialog
                // it is called for.
                return ok;
            };
        };
        Dialogs().DispOption = record("DispOption");
        Dialogs().DispOptionAna = record("DispOptionAna");
        Dialogs().DispOptionDesgn = record("DispOptionDesgn");
        Dialogs().SetLimit1 = record("SetLimit1");
        // The preview takes no parent and gives no answer, so it is recorded here by hand and `ok`
        // has no effect on it.
        Dialogs().PrintPreview = [this] {
            shown.push_back("frmPrnText");
            if (onShow) onShow("frmPrnText");
        };
    }
    ~FakeModelDialogs() { Dialogs() = saved; }
    // The installed entries hold the address of this object, so a copy would not receive their
    // calls and would restore the table a second time.
    FakeModelDialogs(const FakeModelDialogs&) = delete;
    FakeModelDialogs& operator=(const FakeModelDialogs&) = delete;

    ModelDialogs saved;
    std::vector<std::string> shown;
    std::function<void(const std::string&)> onShow;
    // Dialogs count as cancelled unless a test says otherwise.
    bool ok = false;
};

// Builds a fresh main window, MDI area and ModelWindows for each test and registers the latter
// under both interfaces. Much of what the windows read is global, so SetUp sets it to known values
// and TearDown clears what drawing leaves behind.
class DrawingWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<QWidget>();
        main->resize(1200, 900);
        area = new QMdiArea(main.get());
        area->setGeometry(0, 0, 1200, 900);
        main->show();
        windows = std::make_unique<ModelWindows>();
        windows->MainWindow = [this] { return main.get(); };
        windows->Surfaces = RecordingSurfaces;
        drawingReg = std::make_unique<core::ScopedRegistration<DrawingWindows>>(RegisterDrawingWindows, windows.get());
        viewReg = std::make_unique<core::ScopedRegistration<InputModelView>>(RegisterInputModelView, windows.get());
        core::InputFormOffsetX = 0;
        core::InputFormOffsetY = 0;
        korvel::ui::ForgetWorkAreaPlaces();  // every form opens as in a new run
        drawing::ViewOpener.clear();
        // The widest possible range, so no node is left out of the drawing because of it.
        drawing::DisplayInMemory.RangeMin = {-drawing::kSingleMax, -drawing::kSingleMax};
        drawing::DisplayInMemory.RangeMax = {drawing::kSingleMax, drawing::kSingleMax};
        drawing::DisplayInMemory.RangeMode = "1";
        drawing::SetDesignDisplayDefaults();
        // A portal frame with a beam over two columns and free nodes: one
        // line per element in a model view.
        Work("NODE", {"1,0,0,0,0,0", "2,6,0,0,0,0", "3,0,4,0,0,0", "4,6,4,0,0,0"});
        // The second and third values are the end nodes: "3,3,4,0,0,2" is the beam from node 3 at
        // (0,4) to node 4 at (6,4).
        Work("ELEM", {"1,1,3,0,0,1", "2,2,4,0,0,1", "3,3,4,0,0,2"});
        // Records count from 1 and entry 0 is a placeholder, so an empty list has one entry and a
        // count of 0.
        core::OpenModelView.NodalLoads.assign(1, core::NodalLoadRec{});
        core::OpenModelView.NodalLoadCount = 0;
        core::OpenModelView.ElementLoads.assign(1, core::MemberLoadRec{});
        core::OpenModelView.ElementLoadCount = 0;
    }

    void TearDown() override
    {
        // The registrations go first, so that nobody can reach `windows` through them. The main
        // window follows while ModelWindows still exists, because the drawing windows inside it
        // may be in use until then.
        drawingReg.reset();
        viewReg.reset();
        main.reset();
        windows.reset();
        drawing::ViewOpener.clear();
        core::OpenModelView = core::ViewRecords{};
        core::DrawFlags = 0;
    }

    void Work(const std::string& name, const std::vector<std::string>& lines)
    {
        textfile::WriteLines(env.Wk() / name, lines);
    }

    // Valid only while the windows draw on recording surfaces. A test that sets another surface
    // callback must not use this or the helpers built on it.
    static RecordingSurface& Rec(Model& m) { return static_cast<RecordingSurface&>(m.Surface()); }
    static int Lines(Model& m) { return static_cast<int>(Rec(m).Of(RecordingSurface::Kind::Line).size()); }
    // The drawn lines of non-zero length (node marks are dots).
    static int Segments(Model& m)
    {
        int n = 0;
        // Adds 1 or 0 for each line: (5,5) to (5,9) counts, (5,5) to (5,5) does not.
        for (const auto& op : Rec(m).Of(RecordingSurface::Kind::Line)) n += op.x1 != op.x2 || op.y1 != op.y2;
        return n;
    }
    static bool HasText(Model& m, const std::string& part)
    {
        for (const auto& op : Rec(m).Of(RecordingSurface::Kind::Text))
            if (op.text.find(part) != std::string::npos) return true;
        return false;
    }

    Model& InputWindow()
    {
        windows->ShowInputModelWindow();
        return *windows->WindowWithCaption(InputModelCaption);
    }
    Model& LoadCaseWindow(int loadCase)
    {
        ShowLoadCaseModelIn(*windows, loadCase);
        return *windows->WindowWithCaption(LoadCaseCaption(loadCase));
    }

    // Clicks a toolbar button as the user does.
    static void Click(Model& m, const std::string& word)
    {
        // Sends a real mouse click through the button's widget, unlike ButtonClick, which is given
        // the word directly. A failed ASSERT leaves only this helper, and the test goes on.
        QWidget* button = m.Toolbar->widgetForAction(m.ButtonOf(word));
        ASSERT_NE(button, nullptr) << word;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    core::testsupport::StoreEnvironment env;
    ScriptedUiPort port;
    std::unique_ptr<QWidget> main;
    // Owned by `main` as its Qt parent, so it is gone once TearDown resets `main`.
    QMdiArea* area = nullptr;
    std::unique_ptr<ModelWindows> windows;
    std::unique_ptr<core::ScopedRegistration<DrawingWindows>> drawingReg;
    std::unique_ptr<core::ScopedRegistration<InputModelView>> viewReg;
};

}  // namespace korvel::ui::drawing_window
