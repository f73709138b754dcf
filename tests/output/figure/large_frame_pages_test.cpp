// The result pages of a large frame (2,640 nodes, 3,431 members: 11 bays
// and 219 levels) as the print preview builds them: no value label is drawn
// over another or so close that two numbers read as one, on any page; the
// labels still cover the frame; and a build reports its progress and stops
// when asked to.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/model.h"
#include "core/result_arrays.h"
#include "core/paths.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "drawing/model_diagram.h"
#include "drawing/value_labels.h"
#include "drawing/result_painters.h"
#include "output/figure/figure_pages.h"
#include "output/figure/page_document_surface.h"
#include "output/figure/title_line.h"
#include "output/page_document.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "figure_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace large_frame_pages_test {

namespace {

using namespace korvel;
namespace fs = std::filesystem;

constexpr int kBays = 11, kLevels = 220, kCases = 20;

struct Folder {
    Folder()
    {
        path = fs::temp_directory_path() / ("korvel_large_pages_" + std::to_string(::getpid()));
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

// A label's box on the page (its texts lie along or across the page).
struct Box {
    double left, top, right, bottom;
    bool upright;  // turned a quarter: it runs up the page
    std::string text;
};

Box BoxOf(const output::PageItem& item)
{
    const double w = static_cast<double>(textfile::Utf8ToCp932(item.text).size()) * item.size * 10;
    const double h = item.size * 20;
    if (item.angle == 900) return {item.x, item.y - w, item.x + h, item.y, true, item.text};
    return {item.x, item.y, item.x + w, item.y + h, false, item.text};
}

// Pairs of labels closer than they may stand (overlapping ones included):
// two that run the same way keep `gap` along their text or `margin` across
// it; two that run different ways keep `margin`. Found by a sweep over the
// boxes sorted by their left side.
int PairsTooClose(std::vector<Box> boxes, double gap, double margin, std::string* first)
{
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    int count = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size() && boxes[j].left < boxes[i].right + gap; ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            const double dx = std::max(a.left - b.right, b.left - a.right);
            const double dy = std::max(a.top - b.bottom, b.top - a.bottom);
            bool apart = std::max(dx, dy) >= margin - 1e-6;
            if (a.upright == b.upright) {
                const double along = a.upright ? dy : dx, across = a.upright ? dx : dy;
                apart = along >= gap - 1e-6 || across >= margin - 1e-6;
            }
            if (!apart && count++ == 0 && first != nullptr)
                *first = "\"" + a.text + "\" at (" + std::to_string(a.left) + ", " + std::to_string(a.top) + ", " +
                         std::to_string(a.right) + ", " + std::to_string(a.bottom) + ") and \"" + b.text + "\" at (" +
                         std::to_string(b.left) + ", " + std::to_string(b.top) + ", " + std::to_string(b.right) +
                         ", " + std::to_string(b.bottom) + ")";
        }
    }
    return count;
}

class LargeFramePages : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::CurrentModel = core::AnalysisModelRec{};
        core::CurrentModel.AnalysisType = 1;
        core::CurrentModel.LoadCaseCount = kCases;
        core::CurrentModel.Title = "平面ラーメン 11×73";
        core::ModelFile = "large.inp";
        results.Model = core::ModelUnitsOf(core::CurrentModel);
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        results.Nodes.assign(1, core::NodeRec{});
        std::vector<int> nodeNumbers{0};
        const int perLevel = kBays + 1;
        for (int level = 0; level < kLevels; ++level)
            for (int c = 0; c < perLevel; ++c) {
                core::ViewNodeRec n;
                n.Node = level * perLevel + c + 1;
                n.XY = {0, 6.0 * c, 3.5 * level / 3};
                n.Code = level == 0 ? "111" : "000";
                core::OpenModelView.Nodes.push_back(n);
                core::NodeRec analysed;
                analysed.Node = n.Node;
                analysed.X = n.XY[1];
                analysed.Y = n.XY[2];
                results.Nodes.push_back(analysed);
                nodeNumbers.push_back(n.Node);
            }
        core::OpenModelView.NodeCount = kLevels * perLevel;
        results.NodeRows.Assign(nodeNumbers);
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        auto add = [](int i, int j, int section) {
            core::ViewElementRec e;
            e.Elem = static_cast<int>(core::OpenModelView.Elements.size());
            e.Section = section;
            e.NodeList = {2, i, j};
            core::OpenModelView.Elements.push_back(e);
        };
        for (int level = 1; level < kLevels; ++level) {
            for (int c = 0; c < perLevel; ++c) add((level - 1) * perLevel + c + 1, level * perLevel + c + 1, 1);
            if (level % 3 != 0) continue;
            for (int c = 0; c < kBays; ++c) add(level * perLevel + c + 1, level * perLevel + c + 2, 2);
        }
        core::OpenModelView.ElementCount = static_cast<int>(core::OpenModelView.Elements.size()) - 1;
        core::CurrentModel.NodeCount = core::OpenModelView.NodeCount;
        core::CurrentModel.ElementCount = core::OpenModelView.ElementCount;

        // Forces of every size and sign, different in every member and case.
        std::vector<int> numbers(static_cast<std::size_t>(core::OpenModelView.ElementCount) + 1);
        results.Stresses.Rows.assign(numbers.size(), std::vector<core::StressRec>(kCases + 1));
        for (int e = 1; e <= core::OpenModelView.ElementCount; ++e) {
            numbers[static_cast<std::size_t>(e)] = e;
            for (int lc = 1; lc <= kCases; ++lc) {
                const double k = e * 0.37 + lc * 1.1;
                results.Stresses.Rows[static_cast<std::size_t>(e)][static_cast<std::size_t>(lc)] = {
                    -120 * std::sin(k), 80 * std::sin(1.3 * k), 30 * std::cos(0.7 * k), -75 * std::cos(k),
                    118 * std::sin(k),  40 * std::cos(2.1 * k), -38 * std::sin(0.9 * k)};
            }
        }
        results.Stresses.Numbers.Assign(numbers);

        drawing::SetModelDisplayDefaults();
        drawing::SetResultDisplayDefaults();
        drawing::DisplayInMemory.RangeMin = {-drawing::kSingleMax, -drawing::kSingleMax};
        drawing::DisplayInMemory.RangeMax = {drawing::kSingleMax, drawing::kSingleMax};
        drawing::DisplayInMemory.RangeMode = "1";
        drawing::ViewOpener = "frmPrnText";
    }
    void TearDown() override
    {
        output::testing::ResetDrawingState();
        core::CurrentModel = core::AnalysisModelRec{};
        core::ModelFile.clear();
    }

    static output::PrintSelection Selection(std::initializer_list<std::pair<int, int>> kindAndCase)
    {
        return output::testing::SelectionOf(kCases, 0, kindAndCase);
    }

    drawing::ViewFormVars host{"frmPrnText"};
    core::ResultDrawingData results;
    ui::ScriptedUiPort port;
    Folder folder;
};

TEST_F(LargeFramePages, NoValueLabelStandsOnOrAgainstAnother)
{
    ASSERT_EQ(core::OpenModelView.NodeCount, 2640);
    output::PageDocument doc;
    doc.StartDoc();
    output::PageDocumentSurface surface(doc);
    const auto start = std::chrono::steady_clock::now();
    const auto result = output::BuildFigurePageSet(Selection({{3, 1}, {4, 1}, {5, 1}, {5, 2}}), kCases, output::testing::PaintersFor(host, results),
                                                   {surface, [&doc] { doc.NewPage(); }}, folder.path,
                                                   [](const std::string&) {});
    doc.EndDoc();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "four pages of 2,640 nodes: " << seconds << " s\n";
    EXPECT_EQ(result.pages, 4);
    EXPECT_FALSE(result.cancelled);
    EXPECT_TRUE(port.messages.empty());
    for (int page = 1; page <= doc.PageCount(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        std::vector<Box> labels;
        double gap = 0, margin = 0;
        for (const output::PageItem& item : doc.PageAt(page).Texts()) {
            if (item.size != 8 || item.text.find_first_not_of("-.0123456789") != std::string::npos) continue;
            labels.push_back(BoxOf(item));
            gap = drawing::LabelGap(item.size * 20);
            margin = drawing::LabelMargin(item.size * 20);
        }
        // Thousands of members share the page: many labels stand, not all.
        EXPECT_GT(labels.size(), 200u);
        EXPECT_LT(labels.size(), 3u * 3431u);
        std::string pair;
        EXPECT_EQ(PairsTooClose(labels, gap, margin, &pair), 0) << "first: " << pair;
        // Nor does a label cover the title or the caption.
        std::vector<Box> all = labels;
        for (const output::PageItem& item : doc.PageAt(page).Texts())
            if (item.size != 8 || item.text.find_first_not_of("-.0123456789") != std::string::npos)
                all.push_back(BoxOf(item));
        EXPECT_EQ(PairsTooClose(all, 0, 0, &pair), 0) << "first: " << pair;
    }
}

// The build names the diagram being drawn as it begins, now and then while
// it is drawn (a diagram of thousands of members is not drawn without a
// word) and as it ends; told to stop in the middle of a diagram, it stops
// there, begins no further page and makes no DXF drawing.
TEST_F(LargeFramePages, ABuildReportsEachDiagramAndStopsWhenTold)
{
    output::PageDocument doc;
    doc.StartDoc();
    output::PageDocumentSurface surface(doc);
    std::vector<std::pair<int, int>> heard;
    int callsInSecond = 0;
    const auto result = output::BuildFigurePageSet(
        Selection({{5, 1}, {5, 2}, {5, 3}, {5, 4}}), kCases, output::testing::PaintersFor(host, results),
        {surface, [&doc] { doc.NewPage(); },
         [&](int diagram, int count) {
             heard.emplace_back(diagram, count);
             EXPECT_EQ(core::DrawFlags, 0) << "other windows draw with their own flags meanwhile";
             // The user stops the build in the middle of the second diagram.
             return diagram < 2 || ++callsInSecond < 5;
         }},
        folder.path, [](const std::string&) {});
    doc.EndDoc();
    EXPECT_TRUE(result.cancelled);
    const auto first = std::count(heard.begin(), heard.end(), std::pair<int, int>{1, 4});
    EXPECT_GT(first, 10) << "the first diagram reports while it is drawn";
    EXPECT_EQ(heard.back(), (std::pair<int, int>{2, 4}));
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](const auto& h) { return h.first > 2; }), 0);
    EXPECT_EQ(doc.PageCount(), 2) << "no page begun after the stop";
    EXPECT_TRUE(fs::is_empty(folder.path)) << "no DXF drawing";
    EXPECT_FALSE(surface.OnPage());
    EXPECT_FALSE(drawing::ScratchEcho);
    EXPECT_TRUE(port.messages.empty());
}

}  // namespace

}  // namespace large_frame_pages_test
