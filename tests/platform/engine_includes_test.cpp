// The engines (everything under src/ but ui/, app/ and the Qt sub-folders)
// include no window code: no ui/ header, no Qt header and none of the Qt
// sub-folders' headers. The build's library links keep most of this; this
// scan keeps it for headers that need no link at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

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

TEST(EngineIncludes, NoEngineFileIncludesWindowCode)
{
    const fs::path src = fs::path(KORVEL_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    std::string report;
    int scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string relative = entry.path().lexically_relative(src).generic_string();
        if (IsWindowFolder(relative)) continue;
        ++scanned;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::string name = WindowInclude(line);
            if (!name.empty()) report += relative + ":" + std::to_string(n) + ": " + name + "\n";
        }
    }
    EXPECT_GT(scanned, 100);
    EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
