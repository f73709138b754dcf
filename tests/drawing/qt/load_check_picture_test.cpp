// The shipped example frame's load-check diagrams on a printed page through
// the Qt surface: load case 1 (uniform loads on the beams) in the left cell,
// load case 2 (horizontal nodal loads) in the right cell. The page image is
// kept in the temporary folder for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cstdlib>
#include <filesystem>

#include "core/modelfile.h"
#include "core/printer.h"
#include "core/store_env.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "drawing/load_painters.h"
#include "drawing/model_diagram.h"
#include "drawing/nodal_loads.h"
#include "drawing/primitives.h"
#include "drawing/qt/qt_draw_surface.h"
#include "platform/ui_port.h"
#include "project/model_summary.h"

namespace korvel::drawing {
namespace {

namespace fs = std::filesystem;

struct Tally {
    int red = 0, black = 0;
};

Tally Count(const QImage& img, int x0, int x1)
{
    Tally t;
    for (int j = 0; j < img.height(); ++j)
        for (int i = x0; i < x1; ++i) {
            const QColor c = img.pixelColor(i, j);
            t.red += c.red() > 200 && c.green() < 90 && c.blue() < 90;
            t.black += c.red() < 70 && c.green() < 70 && c.blue() < 70;
        }
    return t;
}

const fs::path kExampleProject = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor";

// Opens a shipped example model: its work files (CONT among them), the
// current model and the view records.
void OpenExample(core::testsupport::StoreEnvironment& env, const std::string& name)
{
    const fs::path model = env.UseModel("例題－１.kor", name);
    fs::copy_file(kExampleProject / name, model);
    ASSERT_TRUE(core::ReadModelFile());
    const auto summary = project::ReadModelSummary(model.string(), name);
    ASSERT_TRUE(summary);
    core::CurrentModel = summary->Model;
    const project::ThumbnailData& data = summary->Thumbnail;
    core::OpenModelView.Nodes = data.Nodes, core::OpenModelView.NodeCount = data.NodeCount;
    core::OpenModelView.Elements = data.Elements, core::OpenModelView.ElementCount = data.ElementCount;
    core::OpenModelView.NodalLoads = data.NodalLoads, core::OpenModelView.NodalLoadCount = data.NodalLoadCount;
    core::OpenModelView.ElementLoads = data.ElementLoads, core::OpenModelView.ElementLoadCount = data.ElementLoadCount;
}

void CloseExample()
{
    core::OpenModelView = core::ViewRecords{};
    core::DrawFlags = 0;
}

TEST(LoadCheckPicture, ExampleFrameShowsBeamLoadsAndNodalForcesOnAPage)
{
    core::testsupport::StoreEnvironment env;
    ui::ScriptedUiPort port;
    ASSERT_NO_FATAL_FAILURE(OpenExample(env, "２スパン３層ラーメン.inp"));

    SetModelDisplayDefaults();
    DisplayInMemory.RangeMin = {-kSingleMax, -kSingleMax};
    DisplayInMemory.RangeMax = {kSingleMax, kSingleMax};
    DisplayInMemory.RangeMode = "1";
    ViewOpener = "frmPrnText";
    const auto colourMode = core::PrintColorMode;
    core::PrintColorMode = 2;  // colour

    // A4 landscape at 150 dpi, two diagrams side by side; drawn once with
    // and once without the loads.
    auto render = [&](bool withLoads) {
        QImage page(1754, 1240, QImage::Format_RGB32);
        page.setDotsPerMeterX(5906);
        page.setDotsPerMeterY(5906);
        page.fill(Qt::white);
        QtDrawSurface s(&page, 16838, 11906, "Printer1");
        s.SetOnPage(true);
        s.SetScratchLayer("KAJYU");
        for (int position = 0; position <= 1; ++position) {
            const int loadCase = position + 1;
            ViewFormVars host{"frmPrnText"};
            int type = 1;
            DrawModelData(host, s, OpenModelDrawing(12), core::ModelUnitsOf(core::CurrentModel), type, loadCase, 1, position);
            if (withLoads) {
                DrawNodalForceData(host, s, OpenModelDrawing(12), 1, loadCase);
                DrawElementForceData(host, s, OpenModelDrawing(12), 1, loadCase);
            }
        }
        s.Finish();
        return page;
    };
    const QImage frame = render(false);
    const QImage loaded = render(true);
    core::PrintColorMode = colourMode;
    EXPECT_TRUE(port.messages.empty());
    loaded.save(QDir::temp().filePath("korvel_load_check_page.png"));

    // Left, case 1: black bands over the beams and their red highlights, no
    // arrows. Right, case 2: red arrows and values at the left column, no bands.
    const int half = loaded.width() / 2;
    const Tally leftFrame = Count(frame, 0, half), leftLoaded = Count(loaded, 0, half);
    const Tally rightFrame = Count(frame, half, loaded.width()), rightLoaded = Count(loaded, half, loaded.width());
    EXPECT_GT(leftLoaded.black - leftFrame.black, 2000);
    EXPECT_GT(leftLoaded.red - leftFrame.red, 500);
    EXPECT_GT(rightLoaded.red - rightFrame.red, 200);
    EXPECT_LT(std::abs(rightLoaded.black - rightFrame.black), 50);
    // The arrows all stand left of the frame's left column.
    const Tally arrows = Count(loaded, half, half + 180), noArrows = Count(frame, half, half + 180);
    EXPECT_EQ(arrows.red - noArrows.red, rightLoaded.red - rightFrame.red);

    CloseExample();
}

TEST(LoadCheckPicture, ExampleGridShowsItsNodalLoadAsADotWithItsValueOnTheScreen)
{
    core::testsupport::StoreEnvironment env;
    ui::ScriptedUiPort port;
    ASSERT_NO_FATAL_FAILURE(OpenExample(env, "床格子梁.inp"));
    SetModelDisplayDefaults();
    DisplayInMemory.RangeMin = {-kSingleMax, -kSingleMax};
    DisplayInMemory.RangeMax = {kSingleMax, kSingleMax};
    DisplayInMemory.RangeMode = "1";
    ViewOpener = "Model";
    ViewFormVars host{"Model"};
    auto render = [&](bool withLoads) {
        QtDrawSurface s(9000, 6000, 96);
        int type = 1;
        DrawModelData(host, s, OpenModelDrawing(12), core::ModelUnitsOf(core::CurrentModel), type, 1, 0, 0);
        if (withLoads) {
            DrawNodalForceData(host, s, OpenModelDrawing(12), 1, 1);
            DrawElementForceData(host, s, OpenModelDrawing(12), 1, 1);
        }
        s.Finish();
        return s.Image();
    };
    const QImage frame = render(false);
    const QImage loaded = render(true);
    EXPECT_TRUE(port.messages.empty());
    loaded.save(QDir::temp().filePath("korvel_load_check_grid.png"));
    const Tally before = Count(frame, 0, frame.width()), after = Count(loaded, 0, loaded.width());
    EXPECT_GT(after.red - before.red, 100);      // the dot, "Fz=-8" and the highlights
    EXPECT_GT(after.black - before.black, 300);  // the bands
    CloseExample();
}

}  // namespace
}  // namespace korvel::drawing
