// An input form and real drawing windows together in the stand-in main
// window of the input form tests: the drawing windows on recording surfaces,
// registered as the input model view, the mouse-input registry empty.
#pragma once

#include "../input/input_form_fixture.h"

#include <memory>

#include "drawing/drawing_state.h"
#include "drawing/recording_surface.h"
#include "ui/drawing_window/Model.h"
#include "ui/drawing_window/model_data.h"
#include "ui/drawing_window/model_windows.h"

namespace drawing_test {

inline void RecordingSurfaces(std::unique_ptr<korvel::drawing::DrawSurface>& surface, double w, double h)
{
    if (!surface) surface = std::make_unique<korvel::drawing::RecordingSurface>(w, h, "ModelWall");
    else static_cast<korvel::drawing::RecordingSurface&>(*surface).SetSize(w, h);
}

class FormAndDrawingWindowTest : public input_test::InputFormTest {
protected:
    void SetUp() override
    {
        InputFormTest::SetUp();
        korvel::ui::drawing_window::ModelData::ResetMouseInputRegistry();
        windows = std::make_unique<korvel::ui::drawing_window::ModelWindows>();
        windows->MainWindow = [this] { return static_cast<QWidget*>(&host.main); };
        windows->Surfaces = RecordingSurfaces;
        korvel::ui::RegisterInputModelView(windows.get());
    }
    void TearDown() override
    {
        namespace core = korvel::core;
        korvel::ui::RegisterInputModelView(&view);
        InputFormTest::TearDown();
        windows.reset();
        korvel::ui::drawing_window::ModelData::ResetMouseInputRegistry();
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 0;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        core::DrawFlags = 0;
    }

    std::unique_ptr<korvel::ui::drawing_window::ModelWindows> windows;
};

}  // namespace drawing_test
