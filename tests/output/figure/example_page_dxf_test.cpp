// The page DXF drawings of the shipped example frame, built end to end (the
// page document surface, the title line and the model painter) and read by a
// real DXF reader: ezdxf must load them, audit them clean and read back every
// entity the writer wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "analysis/input/reader.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "drawing/model_diagram.h"
#include "output/figure/figure_pages.h"
#include "output/figure/page_document_surface.h"
#include "output/figure/title_line.h"
#include "output/page_document.h"
#include "platform/textfile.h"
#include "platform/zentil.h"
#include "platform/ui_port.h"
#include "support/dxf_audit.h"
#include "figure_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace example_page_dxf_test {

using namespace korvel;
namespace fs = std::filesystem;

namespace {

const fs::path ExampleFrame =
    fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor" / "２スパン３層ラーメン.inp";

struct Folder {
    Folder()
    {
        path = fs::temp_directory_path() / ("korvel_example_dxf_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// How many entities of each kind the file holds, counted on its group lines.
int GroupCount(const fs::path& dxf, const std::string& kind)
{
    const auto lines = textfile::ReadLines(dxf);
    int n = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == "  0" && lines[i + 1] == kind) ++n;
    return n;
}

class ExamplePageDxf : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto read = analysis::ReadAnalysisInput(ExampleFrame.string(), false);
        ASSERT_TRUE(read.Read);
        core::MakeCurrentModel(read.AsRead);
        core::ModelFile = "２スパン３層ラーメン.inp";
        output::testing::FillViewArraysFromCurrentModel();
        drawing::ViewOpener = "MDIFrmMain";
    }
    void TearDown() override
    {
        output::testing::ResetDrawingState();
        core::CurrentModel = core::AnalysisModelRec{};
        core::ModelFile.clear();
    }

    // The figure pages of a selection, as the print preview builds them with
    // the model painter, and the DXF drawing of their first page, made as
    // "ＤＸＦファイル出力" makes it: it lands in the folder.
    int Build(int layout, const std::vector<std::pair<int, int>>& kindAndCase, const fs::path& folder)
    {
        const output::PrintSelection selection =
            output::testing::SelectionOf(core::CurrentModel.LoadCaseCount, layout, kindAndCase);
        output::FigurePainters painters;
        painters.DrawTitleData = [](drawing::DrawSurface& s) { output::DrawTitleData(s, core::ModelUnitsOf(core::CurrentModel)); };
        painters.DrawModelData = [this](drawing::DrawSurface& s, std::int16_t flags, int kind, int loadCase,
                                        int pageLayout, int slot) {
            int type = kind;
            drawing::DrawModelData(view, s, drawing::OpenModelDrawing(flags), core::ModelUnitsOf(core::CurrentModel),
                                   type, loadCase, pageLayout, slot);
        };
        std::vector<std::string> reports;
        int pages = 0;
        for (const int dxfPage : {0, 1}) {
            output::PageDocument doc;
            doc.StartDoc();
            output::PageDocumentSurface surface(doc);
            const auto result = output::BuildFigurePageSet(selection, core::CurrentModel.LoadCaseCount, painters,
                                                           {surface, [&doc] { doc.NewPage(); }, {}, dxfPage}, folder,
                                                           [&](const std::string& m) { reports.push_back(m); });
            doc.EndDoc();
            if (dxfPage == 0) pages = result.pages;
        }
        EXPECT_TRUE(reports.empty());
        return pages;
    }

    void ExpectCleanAndComplete(const fs::path& dxf)
    {
        ASSERT_TRUE(fs::exists(dxf));
        const auto audit = testsupport::RunDxfAudit({dxf});
        EXPECT_EQ(audit.status, 0) << dxf << "\n" << audit.findings;
        int lines = 0, texts = 0;
        bool title = false;
        for (const auto& e : audit.entities) {
            ASSERT_GE(e.size(), 3u);
            if (e[0] == "LINE") ++lines;
            if (e[0] == "TEXT") {
                ++texts;
                if (e.back().rfind("タイトル：", 0) == 0) title = true;
            }
            EXPECT_NE(e[2], "256") << "an entity lost its colour";
        }
        EXPECT_EQ(lines, GroupCount(dxf, "LINE"));
        EXPECT_EQ(texts, GroupCount(dxf, "TEXT"));
        EXPECT_GT(lines, 15);
        EXPECT_TRUE(title);
    }

    drawing::ViewFormVars view{"frmPrnText"};
    ui::ScriptedUiPort port;
};

TEST_F(ExamplePageDxf, AFullPageModelDiagramReadsCleanInEzdxf)
{
    const std::string unavailable = testsupport::DxfAuditUnavailable();
    if (!unavailable.empty()) GTEST_SKIP() << "ezdxf check skipped: " << unavailable;
    Folder f;
    EXPECT_EQ(Build(0, {{0, 1}}, f.path), 1);
    EXPECT_TRUE(port.messages.empty());
    ExpectCleanAndComplete(f.path / "1.dxf");
}

TEST_F(ExamplePageDxf, FourDiagramsOnAPageReadCleanInEzdxf)
{
    const std::string unavailable = testsupport::DxfAuditUnavailable();
    if (!unavailable.empty()) GTEST_SKIP() << "ezdxf check skipped: " << unavailable;
    Folder f;
    // The model, the load check of both cases and the moment diagram of case
    // 1 (its model lines and caption) in the four quarters of one page.
    EXPECT_EQ(Build(5, {{0, 1}, {1, 1}, {1, 2}, {5, 1}}, f.path), 1);
    EXPECT_TRUE(port.messages.empty());
    ExpectCleanAndComplete(f.path / "1.dxf");
    EXPECT_FALSE(fs::exists(f.path / "2.dxf"));
}

// The page DXF read as any reader reads it, the code page taken from the
// header: the title line decodes to the model's title and file name, and
// every fixed support of the frame is there as a closed square of four
// segments.
TEST_F(ExamplePageDxf, TheTitleDecodesAndTheSupportsAreThere)
{
    const std::string unavailable = testsupport::DxfAuditUnavailable();
    if (!unavailable.empty()) GTEST_SKIP() << "ezdxf check skipped: " << unavailable;
    Folder f;
    EXPECT_EQ(Build(0, {{0, 1}}, f.path), 1);
    const auto audit = testsupport::RunDxfAudit({f.path / "1.dxf"});
    ASSERT_EQ(audit.status, 0) << audit.findings;

    ASSERT_FALSE(core::CurrentModel.Title.empty());
    bool title = false;
    struct Seg {
        double x1, y1, x2, y2;
    };
    std::vector<Seg> segments;
    for (const auto& e : audit.entities) {
        if (e[0] == "TEXT" && e.back() == output::TitleLineText(core::ModelUnitsOf(core::CurrentModel))) title = true;
        if (e[0] == "LINE" && e[1] == "MODEL" && e.size() >= 7) {
            Seg s{std::stod(e[3]), std::stod(e[4]), std::stod(e[5]), std::stod(e[6])};
            if (s.x1 > s.x2 || s.y1 > s.y2) s = {s.x2, s.y2, s.x1, s.y1};
            segments.push_back(s);
        }
    }
    EXPECT_TRUE(title) << output::TitleLineText(core::ModelUnitsOf(core::CurrentModel));
    EXPECT_NE(output::TitleLineText(core::ModelUnitsOf(core::CurrentModel)).find(zentil::NoSpc(core::CurrentModel.Title)), std::string::npos);

    auto has = [&](double x1, double y1, double x2, double y2) {
        for (const Seg& s : segments)
            if (std::fabs(s.x1 - x1) < 1e-6 && std::fabs(s.y1 - y1) < 1e-6 && std::fabs(s.x2 - x2) < 1e-6 &&
                std::fabs(s.y2 - y2) < 1e-6)
                return true;
        return false;
    };
    // A square seen from its top edge: the bottom edge and both sides.
    int squares = 0;
    for (const Seg& top : segments) {
        const double d = top.x2 - top.x1;
        if (top.y1 != top.y2 || d <= 0) continue;
        if (has(top.x1, top.y1 - d, top.x2, top.y1 - d) && has(top.x1, top.y1 - d, top.x1, top.y1) &&
            has(top.x2, top.y1 - d, top.x2, top.y1))
            ++squares;
    }
    int fixed = 0;
    for (int i = 1; i <= core::CurrentModel.NodeCount; ++i) {
        const core::NodeRec& n = core::CurrentModel.Nodes[static_cast<std::size_t>(i)];
        if (n.CodeU == 1 && n.CodeV == 1 && n.CodeR == 1) ++fixed;
    }
    ASSERT_GT(fixed, 0);
    EXPECT_EQ(squares, fixed);
}

}  // namespace

}  // namespace example_page_dxf_test
