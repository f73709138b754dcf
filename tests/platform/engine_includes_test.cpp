// The engines (everything under src/ but ui/, app/ and the Qt sub-folders)
// include no window code: no ui/ header, no Qt header and none of the Qt
// sub-folders' headers; and each engine folder includes only its own headers
// and those of the engine layers below it; inside the analysis, each stage
// includes only the stages before it. Every library has all of src/ on
// its include path, so only this scan keeps an include from running the
// wrong way (a link error catches only a use that needs the library's code).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders under src/ whose files may use windows.
bool IsWindowFolder(const std::string& relative)
{
    static const char* const prefixes[] = {"ui/", "app/", "platform/qt/", "core/forms/", "drawing/qt/", "output/qt/"};
    for (const char* p : prefixes)
        if (relative.rfind(p, 0) == 0) return true;
    return false;
}

// The include of a line that names window code, or an empty text.
std::string WindowInclude(const std::string& line)
{
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::smatch m;
    if (!std::regex_search(line, m, include)) return {};
    const std::string name = m[2].str();
    if (m[1].str() == "<") return name.rfind("Q", 0) == 0 ? name : std::string();
    if (IsWindowFolder(name)) return name;
    return {};
}

TEST(EngineIncludes, TheScanKnowsWindowIncludes)
{
    EXPECT_EQ(WindowInclude("#include \"ui/input/InpNODE.h\""), "ui/input/InpNODE.h");
    EXPECT_EQ(WindowInclude("#include <QWidget>"), "QWidget");
    EXPECT_EQ(WindowInclude("  #  include \"platform/qt/flex_grid.h\""), "platform/qt/flex_grid.h");
    EXPECT_EQ(WindowInclude("#include \"platform/textfile.h\""), "");
    EXPECT_EQ(WindowInclude("#include <vector>"), "");
    EXPECT_EQ(WindowInclude("// #include the ui/ header"), "");
}

// The source files of the engines (every .h and .cpp under src/ outside the
// window folders), relative to src/.
std::vector<std::string> EngineFiles()
{
    const fs::path src = fs::path(KORVEL_SOURCE_DIR) / "src";
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string relative = entry.path().lexically_relative(src).generic_string();
        if (!IsWindowFolder(relative)) files.push_back(relative);
    }
    return files;
}

// "file:line: finding" for each line of the file that `finding` names
// something on.
std::string ScanLines(const std::string& relative, const std::function<std::string(const std::string&)>& finding)
{
    std::ifstream in(fs::path(KORVEL_SOURCE_DIR) / "src" / relative);
    std::string report;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        const std::string found = finding(line);
        if (!found.empty()) report += relative + ":" + std::to_string(n) + ": " + found + "\n";
    }
    return report;
}

TEST(EngineIncludes, NoEngineFileIncludesWindowCode)
{
    const std::vector<std::string> files = EngineFiles();
    std::string report;
    for (const std::string& relative : files) report += ScanLines(relative, WindowInclude);
    EXPECT_GT(files.size(), 100u);
    EXPECT_TRUE(report.empty()) << report;
}

// The engine layers, each with the layers its files may include (besides
// their own). A folder not named here belongs to the layer of the folder
// above it (core/sections to core, analysis/paged to analysis).
struct EngineLayer {
    const char* folder;
    std::vector<std::string> below;
};

const std::vector<EngineLayer>& EngineLayers()
{
    static const std::vector<EngineLayer> layers{
        {"platform/", {}},
        {"solver/", {"platform/"}},
        {"core/", {"platform/"}},
        {"analysis/", {"solver/", "core/", "platform/"}},
        {"project/", {"analysis/", "core/", "platform/"}},
        {"results/", {"analysis/", "core/", "platform/"}},
        {"design/common/", {"platform/"}},
        {"design/timber/", {"design/common/", "core/", "platform/"}},
        {"design/rc/", {"design/common/", "analysis/", "core/", "platform/"}},
        {"design/steel/", {"design/common/", "analysis/", "core/", "platform/"}},
        {"drawing/", {"core/", "platform/"}},
        {"output/dxf/", {"platform/"}},
        {"output/figure/", {"output/", "output/dxf/", "drawing/", "core/", "platform/"}},
        {"output/", {"core/", "platform/"}},
    };
    return layers;
}

// The engine layer of a path under src/ (the longest folder that starts it),
// or nullptr for a window folder and a path outside every layer.
const EngineLayer* LayerOf(const std::string& relative)
{
    if (IsWindowFolder(relative)) return nullptr;
    const EngineLayer* found = nullptr;
    for (const EngineLayer& layer : EngineLayers()) {
        const std::string folder = layer.folder;
        if (relative.rfind(folder, 0) == 0 && (found == nullptr || folder.size() > std::string(found->folder).size()))
            found = &layer;
    }
    return found;
}

// The quoted include of a line, or an empty text.
std::string QuotedInclude(const std::string& line)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::smatch m;
    return std::regex_search(line, m, include) ? m[1].str() : std::string();
}

// Why the file may not include the header, or an empty text.
std::string LayerBreach(const std::string& file, const std::string& header)
{
    const EngineLayer* from = LayerOf(file);
    const EngineLayer* to = LayerOf(header);
    if (from == nullptr || to == nullptr || from == to) return {};
    for (const std::string& allowed : from->below)
        if (allowed == to->folder) return {};
    return std::string(from->folder) + " may not include " + to->folder;
}

TEST(EngineIncludes, TheLayerOrderAllowsDownwardIncludesOnly)
{
    struct Case {
        const char* file;
        const char* header;
        bool allowed;
    };
    const Case cases[] = {
        {"design/steel/member_rows.cpp", "analysis/results/output_units.h", true},
        {"design/steel/member_rows.cpp", "design/common/listing_file.h", true},
        {"design/steel/member_rows.cpp", "design/rc/rc_ratio.h", false},
        {"analysis/paged/band.cpp", "design/steel/steel_ratio.h", false},
        {"analysis/paged/band.cpp", "analysis/shared/analysis_run.h", true},
        {"core/model.cpp", "core/sections/section_table.h", true},
        {"core/model.cpp", "analysis/driver.h", false},
        {"platform/numtext.cpp", "core/model.h", false},
        {"output/figure/figure_pages.cpp", "output/page_doc.h", true},
        {"output/page_doc.cpp", "output/figure/figure_pages.h", false},
        {"output/dxf/DXFWrite.cpp", "drawing/primitives.h", false},
        {"drawing/primitives.cpp", "analysis/driver.h", false},
        {"ui/main/MDIFrmMain.cpp", "design/steel/steel_ratio.h", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerBreach(c.file, c.header).empty(), c.allowed) << c.file << " -> " << c.header;
}

TEST(EngineIncludes, EveryEngineFileIncludesOnlyItsOwnLayerAndTheLayersBelow)
{
    const std::vector<std::string> files = EngineFiles();
    std::string report;
    for (const std::string& relative : files) {
        if (LayerOf(relative) == nullptr) {
            report += relative + ": in no engine layer (name its folder in EngineLayers)\n";
            continue;
        }
        report += ScanLines(relative, [&](const std::string& line) {
            const std::string header = QuotedInclude(line);
            const std::string breach = header.empty() ? std::string() : LayerBreach(relative, header);
            return breach.empty() ? breach : header + " (" + breach + ")";
        });
    }
    EXPECT_GT(files.size(), 100u);
    EXPECT_TRUE(report.empty()) << report;
}

// The stages of the analysis, bottom up: a file of a stage includes of the
// analysis only its own stage's headers and those of the stages before it;
// the driver files at the root of analysis/ come last.
const std::vector<std::string>& AnalysisStages()
{
    static const std::vector<std::string> stages{
        "analysis/shared/", "analysis/input/",    "analysis/incore/",   "analysis/paged/",
        "analysis/groups/", "analysis/results/",  "analysis/external/", "analysis/",
    };
    return stages;
}

// The place of a path under src/ in AnalysisStages (its longest folder that
// starts it), or -1 outside the analysis.
int StageOf(const std::string& relative)
{
    const std::vector<std::string>& stages = AnalysisStages();
    int found = -1;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (relative.rfind(stages[i], 0) == 0 &&
            (found < 0 || stages[i].size() > stages[static_cast<std::size_t>(found)].size()))
            found = static_cast<int>(i);
    }
    return found;
}

// Why the analysis file may not include the analysis header, or an empty text.
std::string StageBreach(const std::string& file, const std::string& header)
{
    const int from = StageOf(file);
    const int to = StageOf(header);
    if (from < 0 || to < 0 || to <= from) return {};
    const std::vector<std::string>& stages = AnalysisStages();
    return stages[static_cast<std::size_t>(from)] + " may not include " + stages[static_cast<std::size_t>(to)];
}

TEST(EngineIncludes, TheStageOrderOfTheAnalysisAllowsEarlierStagesOnly)
{
    struct Case {
        const char* file;
        const char* header;
        bool allowed;
    };
    const Case cases[] = {
        {"analysis/paged/paged_setup.cpp", "analysis/shared/solver_tables.h", true},
        {"analysis/groups/group_band.h", "analysis/paged/paged_band.h", true},
        {"analysis/paged/paged_band.cpp", "analysis/groups/group_band.h", false},
        {"analysis/shared/left_out_turns.h", "analysis/input/reader.h", false},
        {"analysis/input/reader.cpp", "analysis/shared/accuracy.h", true},
        {"analysis/results/merge.cpp", "analysis/external/solver_results.h", false},
        {"analysis/external/solver_results.cpp", "analysis/results/case_store.h", true},
        {"analysis/run_solver.cpp", "analysis/groups/group_stages.h", true},
        {"analysis/results/listing.cpp", "analysis/driver.h", false},
        {"design/steel/member_rows.cpp", "analysis/driver.h", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageBreach(c.file, c.header).empty(), c.allowed) << c.file << " -> " << c.header;
}

TEST(EngineIncludes, EveryAnalysisFileIncludesOnlyItsOwnStageAndTheStagesBefore)
{
    std::string report;
    int scanned = 0;
    for (const std::string& relative : EngineFiles()) {
        if (StageOf(relative) < 0) continue;
        ++scanned;
        report += ScanLines(relative, [&](const std::string& line) {
            const std::string header = QuotedInclude(line);
            const std::string breach = header.empty() ? std::string() : StageBreach(relative, header);
            return breach.empty() ? breach : header + " (" + breach + ")";
        });
    }
    EXPECT_GT(scanned, 50);
    EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
