// Section tables read line by line: every data line is one row, whatever its
// line ends; a line with one item too many or too few, or with a byte that is
// not Shift-JIS, is named and costs only itself; something that is not a file
// in a table's place is named without waiting on it. Each case is checked
// against an independent reading of the same bytes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <charconv>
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
namespace table_lines_test {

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

// Line `number` (from 1) of the bytes replaced.
std::string WithLine(const std::string& bytes, std::size_t number, const std::string& line)
{
    std::vector<std::string> lines = CrLfLines(bytes);
    lines.at(number - 1) = line;
    return Joined(lines);
}

// An independent reading of a table's bytes: lines end at CR LF, LF or CR;
// from line 4 a line of exactly `items` comma-separated fields, each empty
// (0) or a number that from_chars reads to its end, is a row; a first field
// of 0 ends the table; every other line is no row.
std::vector<std::vector<double>> IndependentRows(const std::string& bytes, int items, bool zeroEnds = true)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    std::vector<std::vector<double>> rows;
    for (std::size_t n = 3; n < lines.size(); ++n) {
        std::vector<double> row;
        std::size_t start = 0;
        bool fits = true;
        for (;;) {
            const std::size_t comma = lines[n].find(',', start);
            const std::string field = lines[n].substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            double v = 0;
            if (!field.empty()) {
                const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
                fits = fits && ec == std::errc() && end == field.data() + field.size();
            }
            row.push_back(v);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (!fits || static_cast<int>(row.size()) != items) continue;
        if (zeroEnds && row[0] == 0) break;
        rows.push_back(row);
    }
    return rows;
}

// The H table in memory is exactly the independent reading of the bytes.
void ExpectHTableIs(const std::vector<std::vector<double>>& rows)
{
    ASSERT_EQ(HShapeCount, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const SteelShapeRec& h = HShapeTable[i + 1];
        const std::vector<double>& r = rows[i];
        EXPECT_EQ(h.Name, "H-" + NormalisedItem(std::to_string(r[0])) + "x" + NormalisedItem(std::to_string(r[1])) +
                              "x" + NormalisedItem(std::to_string(r[2])) + "x" + NormalisedItem(std::to_string(r[3])));
        const double loaded[7] = {h.A, h.Ix, h.Iy, h.ix, h.iy, h.Zx, h.Zy};
        for (int c = 0; c < 7; ++c) EXPECT_EQ(loaded[c], r[static_cast<std::size_t>(5 + c)]) << "column " << 6 + c;
    }
}

class TableLines : public ::testing::Test {
protected:
    void SetUp() override { folder.WriteShippedTables(); }
    // Loads with at most one notice expected; returns the problems.
    std::vector<std::string> Load(bool notice)
    {
        SettingsFolderGuard::Reset();
        port.messages.clear();
        if (notice) port.Queue(ui::Answer::Ok);
        std::vector<std::string> problems = LoadSectionTables();
        EXPECT_EQ(port.messages.size(), notice ? 1u : 0u);
        return problems;
    }

    SettingsFolderGuard folder;
    ui::ScriptedUiPort port;
    const std::string shippedH = Shipped("鋼材TABLE/H.CSV");
};

const char* kLine21 = "588,300,12,20,13,187.2,114400,9009,24.71,6.937,3889,600.6";

TEST_F(TableLines, TheShippedLineTwentyOneIsTheRowTheFixturesDamage)
{
    ASSERT_EQ(CrLfLines(shippedH).at(20), kLine21);
    EXPECT_TRUE(Load(false).empty());
    ExpectHTableIs(IndependentRows(shippedH, 12));
    EXPECT_EQ(HShapeCount, 38);
}

// "187,2": a decimal comma gives the line a thirteenth item. The line is
// named and left out; no value moves into another row, and a model naming
// the shape is refused, never given a shifted row or its formula values.
TEST_F(TableLines, ADecimalCommaLeavesOutItsLineOnly)
{
    const std::string damaged = WithLine(shippedH, 21, "588,300,12,20,13,187,2,114400,9009,24.71,6.937,3889,600.6");
    WriteBytes(folder.Steel("H.CSV"), damaged);
    const std::vector<std::string> problems = Load(true);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("鋼材TABLE/H.CSV の 21 行目は値が 13 個あり、12 個ではないため読めません"), std::string::npos)
        << problems[0];
    const auto rows = IndependentRows(damaged, 12);
    ASSERT_EQ(rows.size(), 37u);
    ExpectHTableIs(rows);
    // the rows either side of it
    EXPECT_EQ(HShapeTable[17].Name, "H-488x300x11x18");
    EXPECT_EQ(HShapeTable[17].Ix, 68860);
    EXPECT_EQ(HShapeTable[18].Name, "H-100x50x5x7");
    EXPECT_EQ(HShapeTable[18].A, 11.85);
    EXPECT_EQ(HShapeTable[18].Zy, 5.914);

    // a model naming the shape gets neither a shifted row nor, in silence,
    // the values of its dimensions: the card is refused, naming the line
    ShapeProps p;
    std::int16_t r1 = 0, r2 = 0;
    EXPECT_FALSE(FindSteelShape("H", 588, 300, 12, 20, p, 1.0, r1, r2));
    SectionProperties s;
    EXPECT_EQ(CalcSectionProperties(2, "", 0.588, 0.3, 0.012, 0.02, s),
              "H-588x300x12x20 は 鋼材TABLE/H.CSV の 21 行目にありますが、その行が読めないため断面表に読み込まれていません。"
              "断面表を直してください");
    EXPECT_EQ(s.A, 0.0);
    EXPECT_EQ(s.Ix, 0.0);

    // a merge writes the line back as it was, where it stood
    folder.WriteSteel("H-2.CSV", {"700,300,13,24,18,231.5,197000,10800,29.2,6.83,5640,721"});
    EXPECT_TRUE(MergeSectionTableUpdates().empty());
    EXPECT_EQ(ReadBytes(folder.Steel("H.CSV")), damaged + "700,300,13,24,18,231.5,197000,10800,29.2,6.83,5640,721\r\n");
    EXPECT_EQ(ReadBytes(folder.Steel("H.BAK")), damaged);
    EXPECT_FALSE(fs::exists(folder.Steel("H-2.CSV")));

    // mended, it loads clean and the shape is there
    WriteBytes(folder.Steel("H.CSV"), WithLine(ReadBytes(folder.Steel("H.CSV")), 21, kLine21));
    EXPECT_TRUE(Load(false).empty());
    EXPECT_EQ(HShapeCount, 39);
    ExpectHTableIs(IndependentRows(ReadBytes(folder.Steel("H.CSV")), 12));
    EXPECT_EQ(HShapeTable[18].Name, "H-588x300x12x20");
    EXPECT_EQ(HShapeTable[18].Ix, 114400);
    EXPECT_EQ(CalcSectionProperties(2, "", 0.588, 0.3, 0.012, 0.02, s), "");
    EXPECT_NEAR(s.A, 187.2e-4, 1e-12);
}

// "…,3889,": a blank last cell of a full line is a cell: it reads 0 in its own
// row and nothing moves.
// A full line whose last cell is blank (the record split after its last
// comma, the rest of it lost) is no row: it is named with its column, a model
// naming its shape is refused, every other row loads as it stands, and a
// merge writes the line back as it was.
TEST_F(TableLines, ABlankLastCellIsNamedAndItsShapeIsNotReadAsZero)
{
    const std::string blank = WithLine(shippedH, 21, "588,300,12,20,13,187.2,114400,9009,24.71,6.937,3889,");
    WriteBytes(folder.Steel("H.CSV"), blank);
    const std::vector<std::string> problems = Load(true);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "鋼材TABLE/H.CSV の 21 行目の 12 番目の値（Ｚy）が空のため読めません。この行は読み込みません。");
    std::vector<std::vector<double>> rows = IndependentRows(shippedH, 12);
    rows.erase(rows.begin() + 17);  // line 21
    ExpectHTableIs(rows);
    EXPECT_NE(SectionDimensionProblem(2, "", 588, 300, 12, 20).find("H.CSV の 21 行目にありますが"), std::string::npos);

    // a merge right after keeps every row and the damaged line where they were
    folder.WriteSteel("H-2.CSV", {"700,300,13,24,18,231.5,197000,10800,29.2,6.83,5640,721"});
    EXPECT_TRUE(MergeSectionTableUpdates().empty());
    const std::string merged = ReadBytes(folder.Steel("H.CSV"));
    EXPECT_EQ(CrLfLines(merged).at(20), "588,300,12,20,13,187.2,114400,9009,24.71,6.937,3889,");
    ASSERT_EQ(Load(true).size(), 1u);
    const auto after = IndependentRows(merged, 12);
    ASSERT_EQ(after.size(), 39u);
    rows.push_back(after.back());
    ExpectHTableIs(rows);
}

TEST_F(TableLines, ALineWithMoreOrFewerItemsThanARecordIsNamedAndLeftOut)
{
    const std::string r1 = "89.1,3.2,8.636,79.76,3.039,17.9", r3 = "114.3,4.5,15.52,234.3,3.885,41";
    struct Case {
        const char* what;
        std::string line;
        int items;  // 0: the line loads; -1: an empty value
    };
    const std::vector<Case> cases{
        {"one item short", "101.6,4,12.26,146.3,3.454", 5},
        {"one item long", "101.6,4,12.26,146.3,3.454,28.8,1", 7},
        {"a comma after a full line", "101.6,4,12.26,146.3,3.454,28.8,", 7},
        {"a comma and blanks after a full line", "101.6,4,12.26,146.3,3.454,28.8,  ", 7},
        {"two records on one line", "101.6,4,12.26,146.3,3.454,28.8," + r3, 12},
        {"a decimal comma in quotes", "101.6,4,\"12,26\",146.3,3.454,28.8", 0},
        {"a blank last cell", "101.6,4,12.26,146.3,3.454,", -1},
        {"blanks around the items", " 101.6 , 4,12.26 ,146.3,3.454, 28.8 ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.WriteSteel("PIPE.CSV", {r1, c.line, r3});
        const bool quoted = c.line.find('"') != std::string::npos;
        const std::vector<std::string> problems = Load(c.items != 0 || quoted);
        if (c.items < 0) {
            // an empty value reads as no value: the row is named, not read as 0
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0], "鋼材TABLE/PIPE.CSV の 5 行目の 6 番目の値（Ｚx）が空のため読めません。"
                                   "この行は読み込みません。");
            EXPECT_EQ(PipeShapeCount, 2);
            continue;
        }
        if (quoted) {
            // the quoted item holds a comma: no complete number, its row is left out
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find("PIPE.CSV の 5 行目の 3 番目の値は数値として読めません"), std::string::npos)
                << problems[0];
            EXPECT_EQ(PipeShapeCount, 2);
            continue;
        }
        if (c.items != 0) {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find("PIPE.CSV の 5 行目は値が " + std::to_string(c.items) + " 個あり、6 個ではない"),
                      std::string::npos)
                << problems[0];
            ASSERT_EQ(PipeShapeCount, 2);
            EXPECT_EQ(PipeShapeTable[2].Name, "PIPE-114.3x4.5");
            EXPECT_EQ(PipeShapeTable[2].Zx, 41);
            continue;
        }
        EXPECT_TRUE(problems.empty());
        ASSERT_EQ(PipeShapeCount, 3);
        EXPECT_EQ(PipeShapeTable[2].Name, "PIPE-101.6x4");
        EXPECT_EQ(PipeShapeTable[2].A, 12.26);
        EXPECT_EQ(PipeShapeTable[2].Zx, 28.8);
        EXPECT_EQ(PipeShapeTable[3].Zx, 41);
    }
}

TEST_F(TableLines, EveryKindOfLineEndReadsTheSameRows)
{
    const std::vector<std::string> lines = CrLfLines(shippedH);
    std::string mixed;
    for (std::size_t i = 0; i < lines.size(); ++i) mixed += lines[i] + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"LF", Joined(lines, "\n")},
        {"CR", Joined(lines, "\r")},
        {"mixed", mixed},
        {"no end after the last line", Joined(lines, "\r").substr(0, Joined(lines, "\r").size() - 1)},
    };
    const auto shippedRows = IndependentRows(shippedH, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(folder.Steel("H.CSV"), c.bytes);
        EXPECT_TRUE(Load(false).empty());
        EXPECT_EQ(IndependentRows(c.bytes, 12), shippedRows);
        ExpectHTableIs(shippedRows);
    }
    // the timber sections with CR alone
    WriteBytes(folder.Timber("断面.CSV"), Joined(CrLfLines(Shipped("木材TABLE/断面.CSV")), "\r"));
    EXPECT_TRUE(Load(false).empty());
    EXPECT_EQ(TimberSectionTableCount, 15);
    EXPECT_TRUE(LoadTimberTables().empty());
    EXPECT_EQ(TimberSectionCount, 15);
}

TEST_F(TableLines, AByteThatIsNotShiftJisCostsAtMostItsLine)
{
    const std::vector<std::string> lines = CrLfLines(shippedH);
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t named;  // the line named; 0: none
    };
    const std::vector<Case> cases{
        {"in the title line", WithLine(shippedH, 1, lines[0] + "\x82"), 0},
        {"in the column line", WithLine(shippedH, 2, "\xff" + lines[1]), 0},
        {"in a cell", WithLine(shippedH, 10, "250,250,9,14,13,91.43,10750,3648,10.84,6.317,859.9,\x82\x31"), 10},
        {"stray after the last line", shippedH + "\x82", 42},
        {"a lone 0xFF line between rows", WithLine(shippedH, 10, "\xff"), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(folder.Steel("H.CSV"), c.bytes);
        const std::vector<std::string> problems = Load(c.named != 0);
        const auto rows = IndependentRows(c.bytes, 12);
        ExpectHTableIs(rows);
        if (c.named == 0) {
            EXPECT_TRUE(problems.empty());
            EXPECT_EQ(HShapeCount, 38);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("H.CSV の " + std::to_string(c.named) + " 行目には Shift-JIS として読めない文字"),
                  std::string::npos)
            << problems[0];
        EXPECT_EQ(HShapeCount, c.named == 42 ? 38 : 37);
    }

    // a merge keeps a title line that is not Shift-JIS byte for byte
    const std::string title = WithLine(shippedH, 1, lines[0] + "\x82");
    WriteBytes(folder.Steel("H.CSV"), title);
    folder.WriteSteel("H-2.CSV", {"700,300,13,24,18,231.5,197000,10800,29.2,6.83,5640,721"});
    EXPECT_TRUE(MergeSectionTableUpdates().empty());
    const std::string merged = ReadBytes(folder.Steel("H.CSV"));
    EXPECT_EQ(merged.substr(0, lines[0].size() + 3), lines[0] + "\x82\r\n");
    EXPECT_EQ(ReadBytes(folder.Steel("H.BAK")), title);
}

// A FIFO, a link to /dev/zero, a folder, a file beyond the bound: each is
// named at once and the other tables load.
TEST_F(TableLines, WhatIsNotAnOrdinaryFileInATablesPlaceIsNamedWithoutWaiting)
{
    fs::remove(folder.Steel("H.CSV"));
    ASSERT_EQ(::mkfifo(folder.Steel("H.CSV").c_str(), 0644), 0);
    fs::remove(folder.Steel("BOX.CSV"));
    fs::create_symlink("/dev/zero", folder.Steel("BOX.CSV"));
    fs::remove(folder.Steel("PIPE.CSV"));
    fs::create_directory(folder.Steel("PIPE.CSV"));
    fs::remove(folder.Timber("断面.CSV"));
    fs::create_directory(folder.Timber("断面.CSV"));
    // a table far beyond the bound: a long file of valid rows
    {
        std::ofstream big(folder.Steel("MIZO.CSV"), std::ios::binary);
        big << Shipped("鋼材TABLE/MIZO.CSV");
        const std::string row = "100,50,5,7.5,8,4,11.92,188,26,3.97,1.48,37.6,7.52,1.54\r\n";
        for (std::uintmax_t written = 0; written <= TableFileLimit; written += row.size()) big << row;
    }
    const std::vector<std::string> problems = Load(true);
    ASSERT_EQ(problems.size(), 5u);
    EXPECT_NE(problems[0].find("H.CSV を読み込めません（通常のファイルではない"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("BOX.CSV を読み込めません（通常のファイルではない"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("PIPE.CSV を読み込めません（通常のファイルではない"), std::string::npos) << problems[2];
    EXPECT_NE(problems[3].find("MIZO.CSV を読み込めません（ファイルが大きすぎる"), std::string::npos) << problems[3];
    EXPECT_NE(problems[4].find("断面.CSV を読み込めません（通常のファイルではない"), std::string::npos) << problems[4];
    EXPECT_EQ(HShapeCount + BoxShapeCount + PipeShapeCount + ChannelShapeCount + TimberSectionTableCount, 0);
    EXPECT_EQ(AngleShapeCount, 53);  // the table after them loads
    EXPECT_EQ(SectionTablesLoaded, -1);

    // the timber design's loader and a merge with a FIFO for its update file
    port.Queue(ui::Answer::Ok);
    EXPECT_EQ(LoadTimberTables().size(), 1u);
    EXPECT_EQ(TimberGradeCount, 6);
    ASSERT_EQ(::mkfifo(folder.Steel("YAMA-2.CSV").c_str(), 0644), 0);
    port.Queue(ui::Answer::Ok);
    const std::vector<std::string> merge = MergeSectionTableUpdates();
    ASSERT_EQ(merge.size(), 1u);
    EXPECT_NE(merge[0].find("YAMA-2.CSV を 鋼材TABLE/YAMA.CSV に反映できませんでした"), std::string::npos) << merge[0];
    EXPECT_EQ(ReadBytes(folder.Steel("YAMA.CSV")), Shipped("鋼材TABLE/YAMA.CSV"));
}

// The merge writes only through names it makes: a FIFO under its temporary
// names is replaced, never opened.
TEST_F(TableLines, AMergeNeverOpensAFifoUnderItsTemporaryNames)
{
    ASSERT_EQ(::mkfifo(folder.Steel("YAMA.$$$").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(folder.Steel("YAMA.BAK.$$$").c_str(), 0644), 0);
    folder.WriteSteel("YAMA-2.CSV", {"65,65,6,8.5,4,7.527,29.4,29.4,1.98,1.98,6.26,6.26,1.81,1.81,46.6,12.2,2.49,1.27,1"});
    EXPECT_TRUE(MergeSectionTableUpdates().empty());
    EXPECT_EQ(ReadBytes(folder.Steel("YAMA.BAK")), Shipped("鋼材TABLE/YAMA.CSV"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Steel("YAMA.$$$"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Steel("YAMA.BAK.$$$"))));
    EXPECT_TRUE(Load(false).empty());
    EXPECT_EQ(AngleShapeCount, 53);  // the update row replaced its own row
}

// 20,000 rows more than the shipped table: every one loads (the reading is
// linear), well inside the bound.
TEST_F(TableLines, ALongTableLoadsEveryRow)
{
    std::string bytes = shippedH;
    for (int i = 0; i < 20000; ++i) bytes += std::to_string(1000 + i) + ",300,12,20,13,187.2,114400,9009,24.71,6.937,3889,600.6\r\n";
    ASSERT_LT(bytes.size(), TableFileLimit);
    WriteBytes(folder.Steel("H.CSV"), bytes);
    EXPECT_TRUE(Load(false).empty());
    EXPECT_EQ(HShapeCount, 38 + 20000);
    EXPECT_EQ(HShapeTable[38 + 20000].Name, "H-20999x300x12x20");
}

// 断面.CSV, line 10 with its last cell blank ("…,248.3,"): a cell that reads
// 0, nothing moves; one item short, the line is named and the design finds
// no such section (its check then says so) rather than a shifted row.
TEST_F(TableLines, TheTimberSectionsReadOneRowPerLine)
{
    const std::string shipped = Shipped("木材TABLE/断面.CSV");
    const std::vector<std::string> lines = CrLfLines(shipped);
    const std::string line10 = "2-206,2-2x6,0.96,0.84,0.84,76,140,17.38,5.12,40.4,21.9,11.0,248.3";
    ASSERT_EQ(lines.at(9), line10 + ",134.8");

    // the last value lost after its comma: no Zy of 0, the row is named
    WriteBytes(folder.Timber("断面.CSV"), WithLine(shipped, 10, line10 + ","));
    const std::vector<std::string> blank = Load(true);
    ASSERT_EQ(blank.size(), 1u);
    EXPECT_EQ(blank[0], "木材TABLE/断面.CSV の 10 行目の 14 番目の値（Zy）が空のため読めません。この行は読み込みません。");
    ASSERT_EQ(TimberSectionTableCount, 14);
    EXPECT_EQ(TimberSectionTable[6].Name, "2-204");
    EXPECT_DOUBLE_EQ(TimberSectionTable[6].Zy, 85.7e3);
    EXPECT_EQ(TimberSectionTable[7].Name, "2-208");
    EXPECT_DOUBLE_EQ(TimberSectionTable[7].Ix, 39.45e6);
    EXPECT_EQ(TimberSectionTable[14].Name, "3-212");
    EXPECT_DOUBLE_EQ(TimberSectionTable[14].Area, 32600);  // 114 x 286 = 32604 mm², truncated to 32.60 x 10³
    EXPECT_DOUBLE_EQ(TimberSectionTable[14].Ix, 222.24e6);
    EXPECT_DOUBLE_EQ(TimberSectionTable[14].Zy, 619.5e3);
    SectionProperties refused;
    EXPECT_NE(CalcSectionProperties(7, "2-206", 0.076, 0.14, 0, 0, refused).find("断面.CSV の 10 行目にありますが"),
              std::string::npos);
    port.Queue(ui::Answer::Ok);
    EXPECT_EQ(LoadTimberTables(), blank);
    EXPECT_EQ(TimberSectionCount, 14);

    WriteBytes(folder.Timber("断面.CSV"), WithLine(shipped, 10, line10));
    const std::vector<std::string> problems = Load(true);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("木材TABLE/断面.CSV の 10 行目は値が 13 個あり、14 個ではない"), std::string::npos) << problems[0];
    ASSERT_EQ(TimberSectionTableCount, 14);
    EXPECT_EQ(TimberSectionTable[7].Name, "2-208");
    EXPECT_EQ(TimberSectionTable[14].Name, "3-212");
    EXPECT_DOUBLE_EQ(TimberSectionTable[14].Area, 32600);
    ShapeProps p;
    EXPECT_FALSE(LookupTimberSection("2-206", p));
    port.Queue(ui::Answer::Ok);
    EXPECT_EQ(LoadTimberTables().size(), 1u);
    std::string name = "2-206";
    EXPECT_EQ(FindTimberSection(name), 0);
    name = "2-212";
    EXPECT_EQ(FindTimberSection(name), 9);
}

}  // namespace

}  // namespace table_lines_test
