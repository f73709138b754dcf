// The shipped example models analysed and their result diagrams drawn on a
// page image through the Qt surface, as the figure pages draw them: the
// frame's four diagrams of a load case on one page, the grid's displaced
// shape in the oblique view.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "analysis/input/reader.h"
#include "analysis/run_solver.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/printer.h"
#include "core/result_arrays.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "drawing/model_diagram.h"
#include "drawing/primitives.h"
#include "drawing/qt/qt_draw_surface.h"
#include "drawing/result_painters.h"
#include "platform/ui_port.h"

namespace fs = std::filesystem;

namespace korvel::drawing {
namespace {

// A4 landscape in twips.
constexpr double kPageWidth = 16838, kPageHeight = 11906;

// Each test gets its own folder tree and display settings through the program's globals. A test
// calls Analyse first, which solves a shipped model and fills the model, view and result data, and
// then DrawCell for each diagram, which reads them.
class ExampleResultPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / "korvel_result_pictures";
        // Clears what an interrupted run may have left, so old work files cannot mix with new
        // results.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "AN");
        fs::create_directories(m_root / "WK");
        // The tables are copied because the settings folder is pointed at this temporary root
        // below.
        for (const char* tables : {"鋼材TABLE", "木材TABLE"})
            fs::copy(fs::path(KORVEL_SOURCE_DIR) / "programdata" / tables, m_root / tables,
                     fs::copy_options::recursive);
        // TearDown puts these back by index, so the order here and there must match.
        m_saved = {core::SettingsFolder, core::AnalysisWorkFolder, core::WorkFolder};
        // The folder globals are plain strings that end in a slash; path joining drops it, so it
        // is added by hand.
        core::SettingsFolder = m_root.string() + "/";
        core::AnalysisWorkFolder = (m_root / "AN").string() + "/";
        core::WorkFolder = (m_root / "WK").string() + "/";
        SetModelDisplayDefaults();
        SetResultDisplayDefaults();
        // Set after the defaults, which would otherwise overwrite it. The widest possible limits
        // keep every part of the model in range.
        DisplayInMemory.RangeMin = {-kSingleMax, -kSingleMax};
        DisplayInMemory.RangeMax = {kSingleMax, kSingleMax};
        DisplayInMemory.RangeMode = "1";
        ViewOpener = "frmPrnText";
        m_savedColourMode = core::PrintColorMode;
        core::PrintColorMode = 2;  // colour printing
    }
    void TearDown() override
    {
        core::PrintColorMode = m_savedColourMode;
        core::SettingsFolder = m_saved[0];
        core::AnalysisWorkFolder = m_saved[1];
        core::WorkFolder = m_saved[2];
        core::DrawFlags = 0;
        // Leaves one filler record at index 0 and a zero count, so that no later test draws this
        // model.
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 0;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        fs::remove_all(m_root);
    }

    // Reads and solves the shipped model of the analysis type, loads its
    // results for drawing and fills the view arrays from it.
    void Analyse(int analysisType)
    {
        const fs::path project = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor";
        // The folder is walked in no fixed order, and the first model of the wanted type is used.
        for (const auto& entry : fs::directory_iterator(project)) {
            if (entry.path().extension() != ".inp") continue;
            const auto input = analysis::ReadAnalysisInput(entry.path().string(), false, core::WorkFolder);
            // A failed assertion leaves only this method, not the test, so callers must check
            // HasFatalFailure afterwards. Each model looked at has to be readable, but only the
            // chosen one has to be usable.
            ASSERT_TRUE(input.Read);
            // The type is tested on the current model, so this comes first; a model that is passed
            // over is replaced by the next.
            core::MakeCurrentModel(input.AsRead);
            if (core::CurrentModel.AnalysisType != analysisType) continue;
            core::ModelFile = entry.path().filename().string();
            ASSERT_TRUE(input.Usable);
            analysis::AnalysisRun run(input.Model);
            ASSERT_TRUE(analysis::RunSolver(run));
            // Reads from the work folder, so it has to follow the solver run.
            m_results = core::LoadResultDrawingData(core::CurrentModel, core::AnalysisWorkFolder);
            ASSERT_TRUE(m_results.DisplacementsRead);
            ASSERT_TRUE(m_results.StressesRead);
            const core::AnalysisModelRec& m = core::CurrentModel;
            core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
            // Model and view arrays both count from 1, with index 0 as filler.
            for (int i = 1; i <= m.NodeCount; ++i) {
                core::ViewNodeRec n;
                n.Node = m.Nodes[i].Node;
                n.XY = {0, m.Nodes[i].X, m.Nodes[i].Y};
                // The three support codes are joined into one string: 1, 1 and 0 give "110".
                n.Code = std::to_string(m.Nodes[i].CodeU) + std::to_string(m.Nodes[i].CodeV) +
                         std::to_string(m.Nodes[i].CodeR);
                core::OpenModelView.Nodes.push_back(n);
            }
            core::OpenModelView.NodeCount = m.NodeCount;
            core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
            for (int e = 1; e <= m.ElementCount; ++e) {
                core::ViewElementRec r;
                r.Elem = m.Elements[e].Elem;
                r.Section = m.Elements[e].Section;
                r.NodeList = {2, m.Elements[e].NodeI, m.Elements[e].NodeJ};
                core::OpenModelView.Elements.push_back(r);
            }
            core::OpenModelView.ElementCount = m.ElementCount;
            return;
        }
        // Reached only when the loop ends without a match, as a match returns above.
        FAIL() << "no shipped model of analysis type " << analysisType;
    }

    // One diagram in its cell of the page, as the figure pages draw it.
    void DrawCell(QtDrawSurface& page, int kind, int loadCase, int layout, int position, const char* layer)
    {
        page.SetOnPage(true);
        page.SetScratchLayer("MODEL");
        // A separate variable is handed to the model drawing, so kind reaches the switch and the
        // painters unchanged.
        int type = kind;
        // The model goes first: it is given the layout and position, while the result painters
        // below receive neither.
        DrawModelData(m_host, page, OpenModelDrawing(12), core::ModelUnitsOf(core::CurrentModel), type, loadCase, layout, position);
        page.SetScratchLayer(layer);
        switch (kind) {
        case 2: DrawDisplacementData(m_host, page, OpenModelDrawing(12), m_results, kind, loadCase); break;
        case 3: DrawNormalData(m_host, page, OpenModelDrawing(12), m_results, kind, loadCase); break;
        case 4: DrawNormalShearData(m_host, page, OpenModelDrawing(12), m_results, kind, loadCase); break;
        case 5: DrawMomentData(m_host, page, OpenModelDrawing(12), m_results, kind, loadCase); break;
        // Other kinds leave the bare model in the cell.
        default: break;
        }
    }

    ViewFormVars m_host{"frmPrnText"};
    core::ResultDrawingData m_results;
    ui::ScriptedUiPort m_port;

private:
    fs::path m_root;
    std::array<std::string, 3> m_saved;
    int m_savedColourMode = 1;
};

// Pixels of one colour (Windows RGB) inside a quarter of the page image.
int CountInQuarter(const QImage& img, int quarter, QColor colour)
{
    const int w = img.width() / 2, h = img.height() / 2;
    // Quarters run left to right, then down: 0 and 1 on top, 2 and 3 below. Quarter 2 gives x0 = 0
    // and y0 = h.
    const int x0 = quarter % 2 * w, y0 = quarter / 2 * h;
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const QColor c = img.pixelColor(x, y);
            // Each channel may be off by up to 59, so for pure green (40, 210, 40) counts and (80,
            // 255, 80) does not.
            n += std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
                 std::abs(c.blue() - colour.blue()) < 60;
        }
    return n;
}

TEST_F(ExampleResultPictures, FrameFourDiagramsOfEachLoadCaseOnOnePage)
{
    Analyse(1);
    // Without results there is nothing to draw, and the failure is already recorded.
    if (HasFatalFailure()) return;
    for (int lc = 1; lc <= core::CurrentModel.LoadCaseCount; ++lc) {
        // A fresh page for each case keeps the counts apart. At 120 dpi it is about 1403 by 992
        // pixels.
        QtDrawSurface page(kPageWidth, kPageHeight, 120, "Printer1");
        // Positions 0 to 3 of this layout fall in the quarters of the same number, which the
        // counts below depend on.
        DrawCell(page, 5, lc, 5, 0, "MOMENT");
        DrawCell(page, 3, lc, 5, 1, "FORCE");
        DrawCell(page, 4, lc, 5, 2, "SHEAR");
        DrawCell(page, 2, lc, 5, 3, "DISP");
        page.Finish();
        // The first message is shown on failure; the condition avoids indexing an empty list.
        EXPECT_TRUE(m_port.messages.empty()) << (m_port.messages.empty() ? "" : m_port.messages[0].text);
        const QImage& img = page.Image();
        img.save(QDir::temp().filePath(QString("korvel_example_frame_results_case%1.png").arg(lc)));
        // Moment line green, moment values blue; axial bands red and blue;
        // shear blue; displaced shape green.
        EXPECT_GT(CountInQuarter(img, 0, QColor(0, 255, 0)), 200) << "moment diagram, case " << lc;
        // The bands of a case may all have one colour, so red and blue are added together.
        EXPECT_GT(CountInQuarter(img, 1, QColor(0, 0, 255)) + CountInQuarter(img, 1, QColor(255, 0, 0)), 200)
            << "axial bands, case " << lc;
        EXPECT_GT(CountInQuarter(img, 2, QColor(0, 0, 255)), 200) << "shear diagram, case " << lc;
        EXPECT_GT(CountInQuarter(img, 3, QColor(0, 255, 0)), 200) << "displaced shape, case " << lc;
    }
}

TEST_F(ExampleResultPictures, GridDisplacementInTheObliqueView)
{
    Analyse(3);
    if (HasFatalFailure()) return;
    QtDrawSurface page(kPageWidth, kPageHeight, 120, "Printer1");
    // This layout puts two cells side by side, displacement on the left and moments on the right.
    DrawCell(page, 2, 1, 1, 0, "DISP");
    DrawCell(page, 5, 1, 1, 1, "MOMENT");
    page.Finish();
    EXPECT_TRUE(m_port.messages.empty());
    const QImage& img = page.Image();
    img.save(QDir::temp().filePath("korvel_example_grid_displacement.png"));
    // The left cell covers quarters 0 and 2, so both are added. The right half is left out, as
    // moment lines are green too and would hide a missing displaced shape.
    EXPECT_GT(CountInQuarter(img, 0, QColor(0, 255, 0)) + CountInQuarter(img, 2, QColor(0, 255, 0)), 200)
        << "displaced grid on the left half";
}

}  // namespace
}  // namespace korvel::drawing
