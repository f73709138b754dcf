// Reading the print selection file.
#include "output/print_selection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

using namespace korvel::output;
namespace fs = std::filesystem;

namespace {

struct SelectionFile {
    SelectionFile() {
        folder = fs::temp_directory_path() / ("korvel_selection_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        path = (folder / PrintSelectionFileName).string();
    }
    ~SelectionFile() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string Write(const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path folder;
    std::string path;
};

std::string Lines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) out += std::string(l) + "\r\n";
    return out;
}

// Every marked (load case, kind) pair.
std::set<std::pair<int, int>> Marked(const PrintSelection& s) {
    std::set<std::pair<int, int>> out;
    for (int lc = 0; lc < static_cast<int>(s.DiagramSelection.size()); ++lc)
        for (int k = 0; k <= 6; ++k)
            if (s.Selected(lc, k)) out.insert({lc, k});
    return out;
}

}  // namespace

TEST(PrintSelection, BatchExampleMarksExactlyItsPairs)
{
    SelectionFile f;
    const auto s = ReadPrintSelection(
        f.Write(Lines({"-1", "1", "5", "1", "1", "1", "2", "2", "-1", "3", "0", "2", "4", "-1", "5", "2", "1", "2",
                       "3"})),
        3);
    EXPECT_TRUE(s.batch);
    EXPECT_EQ(s.PageBreakByKind, 1);
    EXPECT_EQ(s.FigureLayout, 5);
    EXPECT_EQ(s.DiagramKind, 5);
    const std::set<std::pair<int, int>> expected{{1, 1}, {2, 1}, {2, 3}, {1, 5}, {2, 5}, {3, 5}};
    EXPECT_EQ(Marked(s), expected);
}

TEST(PrintSelection, TrueWordSelectsTheBatchForm)
{
    SelectionFile f;
    const auto s = ReadPrintSelection(f.Write("#TRUE#,0,2,1,0,1,2,-1,3,-1,4,-1,5,-1\r\n"), 2);
    EXPECT_TRUE(s.batch);
    EXPECT_EQ(s.FigureLayout, 2);
    EXPECT_EQ(Marked(s), (std::set<std::pair<int, int>>{{1, 1}}));
}

TEST(PrintSelection, SingleFormRunsToTheEndOfTheFile)
{
    SelectionFile f;
    const auto s = ReadPrintSelection(f.Write(Lines({"5", "1", "3"})), 3);
    EXPECT_FALSE(s.batch);
    EXPECT_EQ(s.DiagramKind, 5);
    EXPECT_EQ(Marked(s), (std::set<std::pair<int, int>>{{1, 5}, {3, 5}}));
}

TEST(PrintSelection, MissingFileSelectsTheModelDiagramOfCaseOne)
{
    SelectionFile f;
    const auto s = ReadPrintSelection(f.path, 2);
    EXPECT_FALSE(s.found);
    EXPECT_EQ(s.DiagramKind, 0);
    EXPECT_EQ(Marked(s), (std::set<std::pair<int, int>>{{1, 0}}));
    EXPECT_TRUE(Marked(ReadPrintSelection(f.path, 0)).empty());
}

TEST(PrintSelection, DamagedFilesKeepWhatWasReadBeforeTheDamage)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::set<std::pair<int, int>> marked;
    } cases[] = {
        {"truncated batch", Lines({"-1", "0", "0", "1", "2", "1", "2"}), {{1, 1}, {2, 1}}},
        {"non-numeric case", Lines({"5", "1", "x", "3"}), {{1, 5}}},
        {"case out of range", Lines({"4", "1", "9", "-2", "2"}), {{1, 4}, {2, 4}}},
        {"kind out of range", Lines({"9", "1", "2"}), {}},
        {"huge count", Lines({"-1", "0", "0", "1", "30000", "1"}), {{1, 1}}},
        {"too large a number", Lines({"5", "1", "99999", "2"}), {{1, 5}}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SelectionFile f;
        EXPECT_EQ(Marked(ReadPrintSelection(f.Write(c.bytes), 3)), c.marked) << c.name;
    }
}
