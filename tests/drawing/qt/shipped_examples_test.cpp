// The shipped example frame and grid, and a steel design view of the frame,
// drawn through the Qt surface with the default display settings; and a
// 5000-element model redrawn without a stall. The pictures are saved in the
// temporary folder for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/model.h"
#include "core/paths.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "drawing/model_diagram.h"
#include "drawing/qt/qt_draw_surface.h"
#include "platform/ui_port.h"
#include "project/model_summary.h"

namespace korvel::drawing {
namespace {

namespace fs = std::filesystem;

const fs::path ExampleProject = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor";

// Pixels of a picture by the nearest of the drawing colours (black, the
// primaries and their mixes, white), so that anti-aliased edges count too.
std::map<QRgb, int> ColourCounts(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            auto level = [](int v) { return v >= 128 ? 255 : 0; };
            ++counts[static_cast<QRgb>((level(c.red()) << 16) | (level(c.green()) << 8) | level(c.blue()))];
        }
    return counts;
}

int CountOf(const std::map<QRgb, int>& counts, int r, int g, int b)
{
    const auto it = counts.find(static_cast<QRgb>((r << 16) | (g << 8) | b));
    return it == counts.end() ? 0 : it->second;
}

class ShippedExamples : public ::testing::Test {
protected:
    void SetUp() override
    {
        ViewOpener = "Model";
        SetModelDisplayDefaults();
        SetDesignDisplayDefaults();
        SetResultDisplayDefaults();
        DisplayInMemory.RangeMin = {-kSingleMax, -kSingleMax};
        DisplayInMemory.RangeMax = {kSingleMax, kSingleMax};
        DisplayInMemory.RangeMode = "1";
    }
    void TearDown() override
    {
        ViewOpener.clear();
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 0;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        core::DrawFlags = 0;
        core::CurrentModel = core::AnalysisModelRec{};
        core::ModelFile.clear();
    }

    // Reads a shipped model into CurrentModel and the view arrays.
    void Load(const std::string& name)
    {
        const auto summary = project::ReadModelSummary((ExampleProject / name).string(), name);
        ASSERT_TRUE(summary.has_value()) << name;
        core::CurrentModel = summary->Model;
        core::ModelFile = name;
        core::OpenModelView.Nodes = summary->Thumbnail.Nodes;
        core::OpenModelView.NodeCount = summary->Thumbnail.NodeCount;
        core::OpenModelView.Elements = summary->Thumbnail.Elements;
        core::OpenModelView.ElementCount = summary->Thumbnail.ElementCount;
    }

    QImage Draw(const std::string& png)
    {
        QtDrawSurface s(12000, 9000, 96);
        int type = 0;
        DrawModelData(host, s, OpenModelDrawing(12), core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
        s.Finish();
        s.Image().save(QDir::temp().filePath(QString::fromStdString(png)));
        return s.Image();
    }

    ViewFormVars host{"Model"};
    ui::ScriptedUiPort port;
};

TEST_F(ShippedExamples, TheExampleFrameShowsRedMembersAndBlackSupports)
{
    Load("２スパン３層ラーメン.inp");
    ASSERT_GT(core::OpenModelView.ElementCount, 10);
    const QImage image = Draw("korvel_example_frame.png");
    EXPECT_TRUE(port.messages.empty());
    const auto counts = ColourCounts(image);
    // Default model lines: members red (&HFF), element and section numbers
    // in the element colour, node marks, supports and node numbers black.
    EXPECT_GT(CountOf(counts, 255, 0, 0), 1500);
    EXPECT_GT(CountOf(counts, 0, 0, 0), 300);
    EXPECT_EQ(CountOf(counts, 0, 255, 0), 0);
}

TEST_F(ShippedExamples, TheExampleGridDrawsItsMembersAndSupports)
{
    Load("床格子梁.inp");
    ASSERT_EQ(core::CurrentModel.AnalysisType, 3);
    const QImage image = Draw("korvel_example_grid.png");
    EXPECT_TRUE(port.messages.empty());
    const auto counts = ColourCounts(image);
    EXPECT_GT(CountOf(counts, 255, 0, 0), 1500);
    EXPECT_GT(CountOf(counts, 0, 0, 0), 300);
}

TEST_F(ShippedExamples, ASteelDesignViewColoursEachMemberByItsRatioBands)
{
    Load("２スパン３層ラーメン.inp");
    ViewOpener = "DesListS";
    // Made-up ratios that walk through every band: over 1, 0.9..1, 0.5..0.9,
    // 0.3..0.5, below 0.3 and never designed.
    const double ratios[6][3] = {{1.2, 0.95, 0.4}, {0.95, 0.6, 0.1}, {0.6, 0.35, 0.0},
                                 {0.35, 0.1, 1.0}, {0.1, 0.0, 0.92}, {0.0, 0.0, 0.0}};
    for (int i = 1; i <= core::OpenModelView.ElementCount; ++i) {
        auto& e = core::OpenModelView.Elements[static_cast<std::size_t>(i)];
        for (int k = 1; k <= 3; ++k) e.SteelRatio[static_cast<std::size_t>(k)] = ratios[(i - 1) % 6][k - 1];
    }
    const QImage image = Draw("korvel_example_steel_design.png");
    EXPECT_TRUE(port.messages.empty());
    const auto counts = ColourCounts(image);
    // Default design bands: red from 1.0, yellow 0.9 to 1.0, green 0.5 to
    // 0.9, blue 0.3 to 0.5, black below 0.3 and never designed.
    EXPECT_GT(CountOf(counts, 255, 0, 0), 200);
    EXPECT_GT(CountOf(counts, 255, 255, 0), 200);
    EXPECT_GT(CountOf(counts, 0, 255, 0), 200);
    EXPECT_GT(CountOf(counts, 0, 0, 255), 200);
    EXPECT_GT(CountOf(counts, 0, 0, 0), 200);
}

// A 71 × 71 net of nodes with 5000 members between neighbours, every
// number, support and node mark on: one redraw (fit and draw) of the
// drawing window's picture.
TEST_F(ShippedExamples, FiveThousandElementsRedrawWithoutAStall)
{
    constexpr int side = 71;
    core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            core::ViewNodeRec n;
            n.Node = 1 + i + side * j;
            n.XY = {0, 1.0 * i, 1.0 * j};
            n.Code = j == 0 ? "111" : "000";
            core::OpenModelView.Nodes.push_back(n);
        }
    core::OpenModelView.NodeCount = side * side;
    core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
    for (int j = 0; j < side && static_cast<int>(core::OpenModelView.Elements.size()) <= 5000; ++j)
        for (int i = 0; i < side && static_cast<int>(core::OpenModelView.Elements.size()) <= 5000; ++i) {
            const int n = 1 + i + side * j;
            for (int next : {n + 1, n + side}) {
                if ((next == n + 1 && i + 1 >= side) || (next == n + side && j + 1 >= side)) continue;
                if (static_cast<int>(core::OpenModelView.Elements.size()) > 5000) break;
                core::ViewElementRec e;
                e.Elem = static_cast<int>(core::OpenModelView.Elements.size());
                e.Section = 1 + e.Elem % 7;
                e.NodeList = {2, n, next};
                core::OpenModelView.Elements.push_back(e);
            }
        }
    core::OpenModelView.ElementCount = static_cast<int>(core::OpenModelView.Elements.size()) - 1;
    ASSERT_EQ(core::OpenModelView.ElementCount, 5000);
    core::CurrentModel.AnalysisType = 1;

    QtDrawSurface s(18000, 13500, 96);
    int type = 0;
    const auto start = std::chrono::steady_clock::now();
    DrawModelData(host, s, OpenModelDrawing(12), core::ModelUnitsOf(core::CurrentModel), type, 0, 0, 0);
    s.Finish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.Image().save(QDir::temp().filePath("korvel_5000_elements.png"));
    EXPECT_TRUE(port.messages.empty());
    // Every member was drawn: red pixels across the whole net.
    EXPECT_GT(CountOf(ColourCounts(s.Image()), 255, 0, 0), 20000);
    // A whole redraw of 5000 members, 5041 nodes and 15041 numbers; a search
    // per member end over the nodes, or a font set-up per number, would
    // show here on a loaded machine long before the user sees a stall.
    EXPECT_LT(seconds, 2.0) << "redraw took " << seconds << " s";
}

}  // namespace
}  // namespace korvel::drawing
