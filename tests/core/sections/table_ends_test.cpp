// Tables that end early or lose a line never do it in silence: a steel table
// ended by a cleared first cell names the line and the rows after it, a record
// split over two lines is named as one record and does not end the table, a
// timber row without its name is skipped and named by both readings, a model
// naming a section that was not loaded is refused, and a merge writes back
// every line it did not take.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/sections/section_props.h"
#include "core/sections/steel_shapes.h"
#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "sections_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace table_ends_test {

using namespace korvel::core;
using korvel::testsupport::ReadBytes;
using korvel::core::sectiontest::CrLfLines;
using korvel::core::sectiontest::Joined;
using korvel::core::sectiontest::SettingsFolderGuard;
using korvel::core::sectiontest::Shipped;
using korvel::core::sectiontest::WriteBytes;
namespace fs = std::filesystem;
namespace ui = korvel::ui;
namespace textfile = korvel::textfile;

namespace {

std::string All(const std::vector<std::string>& texts)
{
    std::string all;
    for (const auto& t : texts) all += t + "\n";
    return all;
}

class TableEnds : public ::testing::Test {
protected:
    void SetUp() override { folder.WriteShippedTables(); }
    std::vector<std::string> Load(bool notice)
    {
        SettingsFolderGuard::Reset();
        port.messages.clear();
        if (notice) port.Queue(ui::Answer::Ok);
        std::vector<std::string> problems = LoadSectionTables();
        EXPECT_EQ(port.messages.size(), notice ? 1u : 0u);
        return problems;
    }
    // The shipped H.CSV with line `number` (from 1) replaced by `line`.
    std::string HWith(std::size_t number, const std::string& line) const
    {
        std::vector<std::string> lines = CrLfLines(shippedH);
        lines.at(number - 1) = line;
        return Joined(lines);
    }
    // The shipped H.CSV with line `number` split in two before byte `at`.
    std::string HSplit(std::size_t number, std::size_t at) const
    {
        std::vector<std::string> lines = CrLfLines(shippedH);
        const std::string whole = lines.at(number - 1);
        lines.at(number - 1) = whole.substr(0, at);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(number), whole.substr(at));
        return Joined(lines);
    }

    SettingsFolderGuard folder;
    ui::ScriptedUiPort port;
    const std::string shippedH = Shipped("鋼材TABLE/H.CSV");
};

// Line 13 of the shipped H table with its first cell cleared: the table ends
// there as the format says, and the notice says where and what it cost.
TEST_F(TableEnds, AClearedFirstCellEndsTheTableAndTheNoticeNamesTheLineAndTheRowsAfterIt)
{
    const std::vector<std::string> lines = CrLfLines(shippedH);
    ASSERT_EQ(lines.size(), 41u);
    const std::string cleared = lines[12].substr(lines[12].find(','));
    WriteBytes(folder.Steel("H.CSV"), HWith(13, cleared));

    const std::vector<std::string> problems = Load(true);

    EXPECT_EQ(HShapeCount, 9);
    ASSERT_EQ(problems.size(), 1u) << All(problems);
    EXPECT_EQ(problems[0], "鋼材TABLE/H.CSV は 13 行目（1 番目の値が 0 か空の行）で表が終わっています。"
                           "その後の 28 行は読み込みません。");
    EXPECT_NE(port.messages.at(0).text.find(problems[0]), std::string::npos);
    // a shipped table, loaded whole, says nothing
    WriteBytes(folder.Steel("H.CSV"), shippedH);
    EXPECT_TRUE(Load(false).empty());
    EXPECT_EQ(HShapeCount, 38);
}

TEST_F(TableEnds, AnEndWithNothingAfterItSaysNothingAndAZeroRowEndsLikeAnEmptyOne)
{
    WriteBytes(folder.Steel("H.CSV"), shippedH + "0\r\n\r\n,,\r\n");
    EXPECT_TRUE(Load(false).empty());
    EXPECT_EQ(HShapeCount, 38);
    WriteBytes(folder.Steel("H.CSV"), HWith(40, "0,0,0,0,0,0,0,0,0,0,0,0"));
    const std::vector<std::string> problems = Load(true);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("40 行目"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("その後の 1 行は"), std::string::npos) << problems[0];
    EXPECT_EQ(HShapeCount, 36);
}

// A record split over two lines, at each place a line end can cut it: the
// two lines are named as one record, and every later row loads.
TEST_F(TableEnds, ARecordSplitOverTwoLinesIsNamedAsOneAndEveryLaterRowLoads)
{
    const std::string line = CrLfLines(shippedH).at(12);
    Load(false);
    std::vector<std::string> shipped{""};
    for (int i = 1; i <= HShapeCount; ++i) shipped.push_back(HShapeTable[i].Name);
    struct Case {
        const char* what;
        std::size_t at;
    };
    const std::size_t comma = line.find(',', line.find(',') + 1);  // after B
    for (const Case& c : {Case{"just before a comma", comma}, Case{"just after a comma", comma + 1},
                          Case{"inside a number", comma + 2}, Case{"before the last item", line.rfind(',')}}) {
        SCOPED_TRACE(c.what);
        WriteBytes(folder.Steel("H.CSV"), HSplit(13, c.at));
        const std::vector<std::string> problems = Load(true);
        EXPECT_EQ(HShapeCount, 37);
        ASSERT_EQ(problems.size(), 1u) << All(problems);
        EXPECT_EQ(problems[0], "鋼材TABLE/H.CSV の 13 行目と 14 行目は、1 行分の値が 2 行に分かれているため読めません。"
                               "この 2 行は読み込みません。");
        // every other shipped row, in its place
        for (int i = 1; i <= HShapeCount; ++i)
            EXPECT_EQ(HShapeTable[i].Name, shipped[static_cast<std::size_t>(i < 10 ? i : i + 1)]) << i;
    }
}

// Two short lines that do not add up to a record are two damaged lines, and
// a short line followed by the end is no split record.
TEST_F(TableEnds, ShortLinesThatDoNotMakeARecordAreNamedEachAndAnEndAfterOneStillEnds)
{
    const std::vector<std::string> lines = {"h1", "h2", "h3", "100,1,2,3,4,5", "101.6,4", "5,6", "120,1,2,3,4,5",
                                            "130,1", "0,0,0,0,0,0", "140,1,2,3,4,5"};
    const TableRecords read = ReadTableRecordsWithLines(lines, 6, [](const std::vector<std::string>& r) {
        return NormalisedItem(r[0]) == "0";
    });
    ASSERT_EQ(read.Records.size(), 2u);
    ASSERT_EQ(read.Problems.size(), 3u);
    EXPECT_EQ(read.Problems[0].What, TableProblem::Kind::ItemCount);
    EXPECT_EQ(read.Problems[1].What, TableProblem::Kind::ItemCount);
    EXPECT_EQ(read.Problems[2].Line, 8u);
    EXPECT_TRUE(read.EndMarker);
    EXPECT_EQ(read.EndLine, 9u);
    EXPECT_EQ(read.LinesAfterEnd, 1u);
    // one record split over lines 5 and 6 (two items and four)
    const std::vector<std::string> split = {"h1", "h2", "h3", "101.6,4", ",12.26,146.3,3.454,28.8", "100,1,2,3,4,5"};
    const TableRecords two = ReadTableRecordsWithLines(split, 6, [](const std::vector<std::string>& r) {
        return NormalisedItem(r[0]) == "0";
    });
    ASSERT_EQ(two.Problems.size(), 1u);
    EXPECT_EQ(two.Problems[0].What, TableProblem::Kind::SplitRecord);
    EXPECT_EQ(two.Problems[0].Line, 4u);
    EXPECT_EQ(two.Problems[0].SecondLine, 5u);
    EXPECT_FALSE(two.EndMarker);
    EXPECT_EQ(two.Records.size(), 1u);
}

// A timber section without its name is skipped by the design's reading and
// by the analysis' reading alike, and both name it.
TEST_F(TableEnds, ATimberSectionWithABlankNameIsSkippedAndNamedByBothReadings)
{
    std::vector<std::string> lines = CrLfLines(Shipped("木材TABLE/断面.CSV"));
    const std::size_t shippedRows = lines.size() - 3;
    lines.at(8) = lines.at(8).substr(lines.at(8).find(','));  // line 9: the name cleared
    WriteBytes(folder.Timber("断面.CSV"), Joined(lines));
    const std::string named = "木材TABLE/断面.CSV の 9 行目は名称が空のため読めません。この行は読み込みません。";

    port.Queue(ui::Answer::Ok);
    const std::vector<std::string> design = LoadTimberTables();
    const std::vector<std::string> analysis = Load(true);

    EXPECT_EQ(static_cast<std::size_t>(TimberSectionCount), shippedRows - 1);
    EXPECT_EQ(static_cast<std::size_t>(TimberSectionTableCount), shippedRows - 1);
    for (int i = 1; i <= TimberSectionCount; ++i) EXPECT_EQ(TimberSections[i].Name, TimberSectionTable[i].Name);
    EXPECT_EQ(design, std::vector<std::string>{named});
    EXPECT_EQ(analysis, std::vector<std::string>{named});
    // the row after it is there in both
    const std::string after = TableLineItems(lines.at(9)).at(0);
    ShapeProps p;
    EXPECT_TRUE(LookupTimberSection(after, p));
    std::string name = after;
    EXPECT_GT(FindTimberSection(name), 0);
}

// A model naming a shape that the table file holds but the load did not take
// is refused, naming where the shape stands; it is never computed from its
// dimensions instead.
TEST_F(TableEnds, AModelNamingAShapeThatWasNotLoadedIsRefusedNamingWhereItStands)
{
    const std::vector<std::string> lines = CrLfLines(shippedH);
    const std::vector<std::string> h20 = TableLineItems(lines.at(19));  // a row after the end
    const std::vector<std::string> h7 = TableLineItems(lines.at(6));    // a row before it
    const double d[4] = {std::stod(h20[0]), std::stod(h20[1]), std::stod(h20[2]), std::stod(h20[3])};
    WriteBytes(folder.Steel("H.CSV"), HWith(13, lines[12].substr(lines[12].find(','))));
    Load(true);

    // the input check, with the dimensions as typed (mm)
    const std::string typed = SectionDimensionProblem(2, "", d[0], d[1], d[2], d[3]);
    EXPECT_NE(typed.find("鋼材TABLE/H.CSV の 20 行目にありますが、13 行目で表が終わっているため断面表に読み込まれていません"),
              std::string::npos)
        << typed;
    // the analysis, in metres
    SectionProperties s;
    s.A = 99;
    const std::string solved = CalcSectionProperties(2, "", d[0] / 1000, d[1] / 1000, d[2] / 1000, d[3] / 1000, s);
    EXPECT_EQ(solved, typed);
    EXPECT_EQ(s.A, 0.0);
    EXPECT_EQ(s.I, 0.0);
    // a shape that was loaded, and one that no line names, are as before
    EXPECT_EQ(SectionDimensionProblem(2, "", std::stod(h7[0]), std::stod(h7[1]), std::stod(h7[2]), std::stod(h7[3])), "");
    EXPECT_EQ(CalcSectionProperties(2, "", 0.25, 0.13, 0.006, 0.009, s), "");
    EXPECT_GT(s.A, 0.0);
    // after the table is mended the shape loads and the model is taken
    WriteBytes(folder.Steel("H.CSV"), shippedH);
    Load(false);
    EXPECT_EQ(SectionDimensionProblem(2, "", d[0], d[1], d[2], d[3]), "");
}

TEST_F(TableEnds, AModelNamingALineThatCouldNotBeReadIsRefusedToo)
{
    const std::vector<std::string> lines = CrLfLines(shippedH);
    std::string split = lines.at(20);
    const std::size_t cut = split.rfind(',');
    WriteBytes(folder.Steel("H.CSV"), HSplit(21, cut));
    Load(true);
    const std::vector<std::string> h21 = TableLineItems(lines.at(20));
    const std::string problem =
        SectionDimensionProblem(2, "", std::stod(h21[0]), std::stod(h21[1]), std::stod(h21[2]), std::stod(h21[3]));
    EXPECT_NE(problem.find("H.CSV の 21 行目にありますが、その行が読めないため"), std::string::npos) << problem;

    // a timber section on a damaged line
    std::vector<std::string> timber = CrLfLines(Shipped("木材TABLE/断面.CSV"));
    const std::string name = TableLineItems(timber.at(5)).at(0);
    timber.at(5) += ",1";
    WriteBytes(folder.Timber("断面.CSV"), Joined(timber));
    Load(true);
    SectionProperties s;
    const std::string wood = CalcSectionProperties(7, name, 0.1, 0.2, 0, 0, s);
    EXPECT_NE(wood.find(name + " は 木材TABLE/断面.CSV の 6 行目にありますが"), std::string::npos) << wood;
    EXPECT_EQ(wood, SectionDimensionProblem(7, name, 100, 200, 0, 0));
    // a name no line holds is the rectangle of its dimensions, as before
    EXPECT_EQ(CalcSectionProperties(7, "どこにもない", 0.1, 0.2, 0, 0, s), "");
    EXPECT_NEAR(s.A, 0.02, 1e-15);
}

// The merge writes back every line of the table it did not take, where it
// stood, byte for byte: the rows ending the table and those after it stay
// after the end, damaged lines between the rows they stood between.
TEST_F(TableEnds, AMergeWritesBackEveryLineOfTheTableItDidNotTake)
{
    std::vector<std::string> lines = CrLfLines(shippedH);
    lines.at(9) = "588,300,12,20,13,187,2,114400,9009,24.71,6.937,3889,600.6";  // a decimal comma
    lines.at(14) = "\x82\xa0\xff,1";                                           // no Shift-JIS
    lines.insert(lines.begin() + 30, "");                                      // nothing on it
    lines.insert(lines.begin() + 33, ",1,2,3,4,5,6,7,8,9,10,11");              // the end
    const std::string table = Joined(lines);
    WriteBytes(folder.Steel("H.CSV"), table);
    const std::string replaced = CrLfLines(shippedH).at(4);  // row 2 of the table
    std::vector<std::string> r = TableLineItems(replaced);
    r[5] = "99.5";
    std::string update;
    for (std::size_t i = 0; i < r.size(); ++i) update += (i ? "," : "") + r[i];
    const std::string added = "1000,400,20,40,30,800,1500000,42700,43.3,7.3,30000,2130";
    folder.WriteSteel("H-2.CSV", {update, added});

    EXPECT_TRUE(MergeSectionTableUpdates().empty());
    EXPECT_FALSE(fs::exists(folder.Steel("H-2.CSV")));
    EXPECT_EQ(ReadBytes(folder.Steel("H.BAK")), table);

    std::vector<std::string> expected = lines;
    expected.at(4) = update;
    expected.insert(expected.begin() + 33, added);  // the new row before the end
    EXPECT_EQ(CrLfLines(ReadBytes(folder.Steel("H.CSV"))), expected);
}

TEST(TableNumbers, ANumberIsTakenOnlyWhenTheLoaderKeepsItAsWritten)
{
    struct Case {
        const char* text;
        bool taken;
    };
    const std::string max = "1.7976931348623157e308";
    for (const Case& c : {Case{"", true}, Case{"0", true}, Case{"0e-400", true}, Case{"0.000", true},
                          Case{"1e-300", true}, Case{"4.9e-324", true}, Case{"1e308", true}, Case{"-1.5", true},
                          Case{"1.79769313486231e308", true}, Case{"1e-400", false}, Case{"-2.5E-999", false},
                          Case{max.c_str(), false}, Case{"1e999", false}, Case{"abc", false}, Case{"1.5t", false}}) {
        EXPECT_EQ(IsTableNumber(c.text), c.taken) << c.text;
    }
    EXPECT_EQ(TableNumberProblem("1e-400"), "小さすぎて 0 と読まれるため使えません");
    EXPECT_EQ(TableNumberProblem(max), "大きすぎるため数値として読めません");
    EXPECT_EQ(TableNumberProblem("1e999"), "数値として読めません");
    // and the loader agrees: the row is named, not read as 0 or dropped in silence
    const std::vector<std::string> lines = {"h1", "h2", "h3", "89.1,3.2,1e-400,79.76,3.039,17.9",
                                            "101.6,4," + max + ",146.3,3.454,28.8", "114.3,4.5,15.52,234.3,3.887,41"};
    const TableRecords read = ReadTableRecordsWithLines(lines, 6);
    ASSERT_EQ(read.Records.size(), 1u);
    ASSERT_EQ(read.Problems.size(), 2u);
    EXPECT_EQ(read.Problems[0].Column, 3);
    EXPECT_EQ(read.Problems[1].Column, 3);
}

}  // namespace

}  // namespace table_ends_test
