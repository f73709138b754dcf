// Benchmark of the figure pages of large frames, as the print preview builds
// them: each frame (bays × storeys [× pieces per column], 20 load cases) is
// written as a model file, analysed, opened as ﾓﾃﾞﾙを開く opens it, and then
// each page is built through the preview's own figure builder on the Qt page
// document: the load check, the displacements, the axial and shear forces and
// the moments of load case 1 (one diagram a page), the moments of load cases
// 1 and 2 on one page, and every diagram of every load case (100, two a
// page). For each build: the median wall and CPU time of at least three
// builds (KORVEL_BENCH_RUNS raises the count), the texts of its first page
// and how many of them overlap another text (measured with the page's own
// font metrics), and the time to paint that page as the preview shows it;
// then the work folder's size after the builds. The time the results take to
// read, which every build spends first, is given on its own.
//
// Run: `cmake --build build --target figure_bench`, then
// `build/figure_bench [BAYSxSTOREYS[xPIECES] ...]` (default 9x263 and
// 1x100x24). It works in a temporary folder that it removes.
// KORVEL_BENCH_PNG_DIR names a folder for a picture of each first page;
// KORVEL_BENCH_PAGE=NAME ("moment 1+2" ...) builds only that page.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QTransform>

#include "analysis/analysed_model.h"
#include "analysis/driver.h"
#include "analysis/driver_windows.h"
#include "analysis/input/reader.h"
#include "core/interfaces.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/printer.h"
#include "core/result_set.h"
#include "core/settings.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "frame_model_lines.h"
#include "output/print_selection.h"
#include "output/qt/PrintDoc.h"
#include "output/qt/frmPrnText.h"
#include "platform/process_memory.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "project/model_summary.h"

namespace {

using namespace korvel;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLoadCases = 20;

struct FrameSize {
    int bays = 9, storeys = 263, pieces = 1;
};

double CpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int Runs()
{
    const char* text = std::getenv("KORVEL_BENCH_RUNS");
    return std::max(3, text != nullptr ? std::atoi(text) : 3);
}

// The analysis has no windows to talk to.
struct NoViewer : analysis::ResultTextViewer {
    void ShowResultText() override {}
};
struct NoMenu : analysis::DesignPrintMenu {
    void DisableDesignPrintItem(int) override {}
};

// Writes, analyses and opens the frame; false when the analysis failed.
bool OpenAnalysedFrame(const FrameSize& size, const fs::path& root)
{
    fs::create_directories(root / "WK");
    fs::create_directories(root / "AN");
    fs::create_directories(root / "DATA" / "bench.kor");
    core::SetFolderVariables(root.string());
    core::DataRoot = core::DefaultDataRoot;
    core::ProjectFolder = "bench.kor/";
    core::ModelFile = "frame.inp";
    core::ProgramFolder = std::string(KORVEL_PROGRAM_DIR) + "/";
    testing::FrameModel frame{size.bays, size.storeys, size.pieces, kLoadCases, false};
    // The frame's lines read in and written out again by the program's own
    // writer: the model file as the program writes it.
    textfile::WriteLines(core::CurrentModelPath(), testing::FrameModelLines(frame));
    if (!core::ReadModelFile()) return false;
    core::WriteModelFile();
    NoViewer viewer;
    NoMenu menu;
    core::ScopedRegistration<analysis::ResultTextViewer> v(analysis::RegisterResultTextViewer, &viewer);
    core::ScopedRegistration<analysis::DesignPrintMenu> d(analysis::RegisterDesignPrintMenu, &menu);
    // The model read is made the program's model below, as opening it does.
    if (analysis::RunStaticAnalysis([](const core::AnalysisModelRec&) {}) != -1) return false;
    // As ﾓﾃﾞﾙを開く leaves it: the model in the work folder, its results
    // in the analysis work folder, its drawing records filled.
    if (!core::ReadModelFile()) return false;
    core::RestoreAnalysisResults();
    if (!core::ResultsAreCurrent()) return false;
    const analysis::AnalysisInputResult read = analysis::ReadAnalysisInput(core::CurrentModelPath(), false);
    if (!read.Read) return false;
    core::MakeCurrentModel(read.AsRead);
    const project::ThumbnailData data = project::ThumbnailOf(core::CurrentModel);
    core::OpenModelView.Nodes = data.Nodes, core::OpenModelView.NodeCount = data.NodeCount;
    core::OpenModelView.Elements = data.Elements, core::OpenModelView.ElementCount = data.ElementCount;
    core::OpenModelView.NodalLoads = data.NodalLoads, core::OpenModelView.NodalLoadCount = data.NodalLoadCount;
    core::OpenModelView.ElementLoads = data.ElementLoads, core::OpenModelView.ElementLoadCount = data.ElementLoadCount;
    drawing::SetModelDisplayDefaults();
    drawing::SetResultDisplayDefaults();
    drawing::DisplayInMemory.RangeMin = {-drawing::kSingleMax, -drawing::kSingleMax};
    drawing::DisplayInMemory.RangeMax = {drawing::kSingleMax, drawing::kSingleMax};
    drawing::DisplayInMemory.RangeMode = "1";
    return true;
}

// A text's four corners on the page.
QPolygonF TextOutline(const output::PageItem& item)
{
    const QFontMetricsF m(output::ReferenceFont(item.face, item.size));
    QTransform t;
    t.translate(item.x, item.y);
    t.rotate(-item.angle / 10.0);
    return t.map(QPolygonF(QRectF(0, 0, m.horizontalAdvance(QString::fromStdString(item.text)), m.height())));
}

// How many texts of the page overlap another text.
int OverlappingTexts(const output::Page& page, int& texts)
{
    std::vector<QPolygonF> boxes;
    std::vector<QRectF> bounds;
    for (const output::PageItem& item : page.items) {
        if (item.kind != output::PageItem::Kind::Text) continue;
        boxes.push_back(TextOutline(item));
        bounds.push_back(boxes.back().boundingRect());
    }
    texts = static_cast<int>(boxes.size());
    std::vector<std::size_t> order(boxes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bounds[a].left() < bounds[b].left(); });
    std::vector<bool> over(boxes.size(), false);
    for (std::size_t p = 0; p < order.size(); ++p) {
        const std::size_t i = order[p];
        for (std::size_t q = p + 1; q < order.size() && bounds[order[q]].left() < bounds[i].right(); ++q) {
            const std::size_t j = order[q];
            if (!bounds[i].intersects(bounds[j])) continue;
            if (boxes[i].intersected(boxes[j]).boundingRect().isEmpty()) continue;
            over[i] = over[j] = true;
        }
    }
    return static_cast<int>(std::count(over.begin(), over.end(), true));
}

std::uintmax_t FolderBytes(const fs::path& folder)
{
    std::uintmax_t bytes = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec)) bytes += e.file_size(ec);
    return bytes;
}

struct PageCase {
    const char* name;
    int layout;
    std::vector<std::pair<int, int>> kindAndCase;
};

void BenchPages(const FrameSize& size)
{
    const std::vector<PageCase> cases = {
        {"load check", 0, {{1, 1}}},     {"displacement", 0, {{2, 1}}}, {"axial", 0, {{3, 1}}},
        {"shear", 0, {{4, 1}}},          {"moment", 0, {{5, 1}}},      {"moment 1+2", 2, {{5, 1}, {5, 2}}},
        {"all 100", 2, {}},
    };
    const char* pngDir = std::getenv("KORVEL_BENCH_PNG_DIR");
    {
        // What every build reads first: whether the results are the
        // model's, and the results themselves.
        std::vector<double> wall, cpu;
        for (int run = 0; run < Runs(); ++run) {
            const auto start = Clock::now();
            const double cpu0 = CpuSeconds();
            const core::ResultDrawingData results =
                core::LoadCurrentResultDrawingData(analysis::AnalysedModel().value_or(core::CurrentModel));
            wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            cpu.push_back(CpuSeconds() - cpu0);
        }
        std::printf("  %-13s %7.3f s wall %7.3f s CPU\n", "results read", Median(wall), Median(cpu));
    }
    // The model the preview draws, read as it opens.
    const core::AnalysisModelRec shown = analysis::AnalysedModel().value_or(core::CurrentModel);
    const char* only = std::getenv("KORVEL_BENCH_PAGE");
    for (const PageCase& c : cases) {
        if (only != nullptr && std::string(only) != c.name) continue;
        output::BatchPrintChoice choice;
        choice.PageLayout = c.layout;
        // No pairs named: every kind of every load case.
        for (auto& boxes : choice.Boxes) boxes.assign(kLoadCases, c.kindAndCase.empty());
        for (const auto& [kind, lc] : c.kindAndCase) choice.Boxes[static_cast<std::size_t>(kind - 1)][static_cast<std::size_t>(lc - 1)] = true;
        std::vector<double> wall, cpu, paint;
        int texts = 0, over = 0;
        for (int run = 0; run < Runs(); ++run) {
            output::WriteBatchSelection(core::WorkFolder, choice);
            core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "-100");
            output::frmPrnText window;
            window.ProgressAfterMs = 1 << 30;
            const auto start = Clock::now();
            const double cpu0 = CpuSeconds();
            window.BuildFigurePages = [&window, &shown](output::PrintDoc& doc, const output::PrintSelection& selection) {
                const core::ResultDrawingData results = core::LoadCurrentResultDrawingData(shown);
                window.BuildDefaultFigurePages(doc, selection, results);
            };
            window.BuildPages();
            wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            cpu.push_back(CpuSeconds() - cpu0);
            {
                // The preview shows the page whole: on a screen of 1280 × 900
                // about 60 dots per inch.
                const auto from = Clock::now();
                const QImage image = window.Printer1().PageImage(1, 60);
                paint.push_back(std::chrono::duration<double>(Clock::now() - from).count());
            }
            if (run == 0) {
                over = OverlappingTexts(window.Printer1().PageAt(1), texts);
                if (pngDir != nullptr)
                    window.PageImage(1).save(QString::fromStdString(
                        (fs::path(pngDir) / (std::to_string(size.bays) + "x" + std::to_string(size.storeys) + "x" +
                                             std::to_string(size.pieces) + " " + c.name + ".png"))
                            .string()));
            }
            window.done(0);
        }
        std::printf("  %-13s %7.3f s wall %7.3f s CPU   %6d texts, %6d overlap another; shown in %.3f s\n", c.name,
                    Median(wall), Median(cpu), texts, over, Median(paint));
        std::fflush(stdout);
    }
    std::printf("  work folder after the pages: %.1f MB\n", static_cast<double>(FolderBytes(core::WorkFolder)) / 1e6);
}

}  // namespace

int main(int argc, char** argv)
{
    process::KeepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScriptedUiPort port;
    std::vector<FrameSize> sizes;
    for (int i = 1; i < argc; ++i) {
        FrameSize f;
        if (std::sscanf(argv[i], "%dx%dx%d", &f.bays, &f.storeys, &f.pieces) < 2 || f.bays < 1 || f.storeys < 1 ||
            f.pieces < 1) {
            std::fprintf(stderr, "usage: figure_bench [BAYSxSTOREYS[xPIECES] ...]\n");
            return 2;
        }
        sizes.push_back(f);
    }
    if (sizes.empty()) sizes = {{9, 263, 1}, {1, 100, 24}};
    const fs::path root = fs::temp_directory_path() / ("korvel_figure_bench_" + std::to_string(::getpid()));
    int status = 0;
    for (const FrameSize& size : sizes) {
        std::error_code ec;
        fs::remove_all(root, ec);
        if (!OpenAnalysedFrame(size, root)) {
            std::printf("%dx%dx%d: the analysis failed\n", size.bays, size.storeys, size.pieces);
            for (const ui::Message& m : port.messages) std::printf("  \"%s\": %s\n", m.title.c_str(), m.text.c_str());
            status = 1;
            continue;
        }
        std::printf("%dx%dx%d: %d nodes, %d elements\n", size.bays, size.storeys, size.pieces,
                    core::OpenModelView.NodeCount, core::OpenModelView.ElementCount);
        BenchPages(size);
        for (const ui::Message& m : port.messages) std::printf("  message \"%s\": %s\n", m.title.c_str(), m.text.c_str());
        port.messages.clear();
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return status;
}
