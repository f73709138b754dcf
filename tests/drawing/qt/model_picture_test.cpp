// A portal frame drawn through the Qt surface with the default display
// lines: red members, black supports and numbers on the picture.
#include <gtest/gtest.h>

#include <QDir>

#include "core/model.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "drawing/model_diagram.h"
#include "drawing/qt/qt_draw_surface.h"
#include "platform/ui_port.h"

namespace korvel::drawing {
namespace {

// The global view arrays are filled by hand with four nodes and three elements, drawn in one call,
// and the picture is judged by counting red and black pixels.
TEST(ModelPicture, PortalFrameShowsRedMembersAndBlackSupports)
{
    ui::ScriptedUiPort port;
    ViewOpener = "Model";
    SetModelDisplayDefaults();
    DisplayInMemory.RangeMin = {-kSingleMax, -kSingleMax};
    DisplayInMemory.RangeMax = {kSingleMax, kSingleMax};
    DisplayInMemory.RangeMode = "1";
    core::CurrentModel.AnalysisType = 1;
    // Row 0 is a filler, so that row and node number agree: node 3 is at (6, 4).
    const double xy[5][2] = {{0, 0}, {0, 0}, {0, 4}, {6, 4}, {6, 0}};
    const char* codes[5] = {"", "111", "000", "000", "110"};
    // Index 0 holds an empty record; node i, pushed next, then lands at index i.
    core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
    for (int i = 1; i <= 4; ++i) {
        core::ViewNodeRec n;
        n.Node = i;
        n.XY = {0, xy[i][0], xy[i][1]};
        n.Code = codes[i];
        core::OpenModelView.Nodes.push_back(n);
    }
    core::OpenModelView.NodeCount = 4;
    core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
    for (int i = 1; i <= 3; ++i) {
        core::ViewElementRec e;
        e.Elem = i;
        e.Section = i == 2 ? 2 : 1;
        // The two end nodes follow the leading 2. Element 2 joins nodes 2 and 3, the beam from (0,
        // 4) to (6, 4); elements 1 and 3 are the columns.
        e.NodeList = {2, i, i + 1};
        core::OpenModelView.Elements.push_back(e);
    }
    core::OpenModelView.ElementCount = 3;
    ViewFormVars host{"Model"};
    QtDrawSurface s(9000, 6000, 96);
    int type = 1;
    DrawModelData(host, s, OpenModelDrawing(12), core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
    EXPECT_TRUE(port.messages.empty());
    s.Finish();
    const QImage& img = s.Image();
    img.save(QDir::temp().filePath("korvel_portal_frame.png"));
    int red = 0, black = 0;
    for (int j = 0; j < img.height(); ++j)
        for (int i = 0; i < img.width(); ++i) {
            const QColor c = img.pixelColor(i, j);
            // Each comparison adds 0 or 1. The margins let slightly blended edge pixels count too.
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            black += c.red() < 60 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(black, 50);
    // The view arrays are global, so they go back to the lone filler record with zero counts, or a
    // later test would find this frame.
    core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
    core::OpenModelView.NodeCount = 0;
    core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
    core::OpenModelView.ElementCount = 0;
    core::DrawFlags = 0;
}

}  // namespace
}  // namespace korvel::drawing
