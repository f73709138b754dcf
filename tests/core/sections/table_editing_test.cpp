// The section table editors' plain parts: the clipboard splitter, the table
// descriptions and layouts, reading a table file, saving with a backup, and
// the printed listing.
#include "core/sections/table_editing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "core/settings.h"
#include "platform/error.h"
#include "platform/textfile.h"
#include "sections_test_support.h"
#include "support/file_bytes.h"

using namespace korvel::core;
using korvel::core::sectiontest::SettingsFolderGuard;
namespace fs = std::filesystem;
namespace textfile = korvel::textfile;

namespace {

using Grid = std::vector<std::vector<std::string>>;

using korvel::testsupport::ReadBytes;

// --- SplitClipboardText ---------------------------------------------------

struct SplitCase {
    // Handed to SCOPED_TRACE, so that a failed check in the loop names the case it belongs to.
    const char* what;
    std::string text;
    // The width of the whole block is that of the first line: "1\t2" followed by "3\t4\t5" stays 2
    // wide and loses the 5, while "1\t2\t3" followed by "4" gives the second row two empty cells.
    int columns;
    int rows;
    Grid cells;
};

// The cases pin down two rules that are easy to mix up. A TAB at the end of a line closes the last
// cell and opens no new one, so "a\tb\t" is 2 wide, but two TABs in a row hold an empty cell
// between them. An empty line between others stays a row, whereas an empty first line leaves a
// block of 0 by 0, whatever follows it.
TEST(SplitClipboardText, SplitsLinesAndCellsByTheClipboardRules)
{
    const std::vector<SplitCase> cases = {
        {"two lines with a final CR LF", "1\t2\r\n3\t4\r\n", 2, 2, {{"1", "2"}, {"3", "4"}}},
        {"no final line end", "1\t2\r\n3\t4", 2, 2, {{"1", "2"}, {"3", "4"}}},
        {"LF line ends", "1\t2\n3\t4\n", 2, 2, {{"1", "2"}, {"3", "4"}}},
        {"CR line ends", "1\t2\r3\t4\r", 2, 2, {{"1", "2"}, {"3", "4"}}},
        {"a trailing TAB adds no cell", "a\tb\t", 2, 1, {{"a", "b"}}},
        {"two TABs give an empty cell", "a\t\tb", 3, 1, {{"a", "", "b"}}},
        {"a leading CR LF pastes nothing", "\r\n1\t2", 0, 0, {}},
        {"an empty text", "", 0, 0, {}},
        {"blanks only", "   \r\n  ", 0, 0, {}},
        {"a later longer line loses its surplus", "1\t2\r\n3\t4\t5", 2, 2, {{"1", "2"}, {"3", "4"}}},
        {"a later shorter line leaves cells empty", "1\t2\t3\r\n4", 3, 2, {{"1", "2", "3"}, {"4", "", ""}}},
        {"an empty line between is kept", "1\r\n\r\n2", 1, 3, {{"1"}, {""}, {"2"}}},
        {"cells and lines are trimmed of blanks", "  a \t b  \r\n c ", 2, 2, {{"a", "b"}, {"c", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CellBlock block = SplitClipboardText(c.text);
        EXPECT_EQ(block.Columns, c.columns);
        EXPECT_EQ(block.Rows, c.rows);
        EXPECT_EQ(block.Cells, c.cells);
    }
}

// --- Descriptions ---------------------------------------------------------

std::string Joined(const TableDescription& t, const char* TableColumn::*field)
{
    std::string s;
    // The bar is written after the last column too, so empty texts can be counted: "断面調整係数|||" is
    // one caption followed by two empty ones. The pointer to member lets the same loop read
    // Caption or Heading.
    for (const auto& c : t.Columns) s += std::string(c.*field) + "|";
    return s;
}

// Puts one digit per column, so the place in the string is the column. This holds as long as no
// column has ten or more decimals. PIPE gives "113222": one decimal for Ｄ and t, three for the
// area, two for the rest.
std::string Decimals(const TableDescription& t)
{
    std::string s;
    for (const auto& c : t.Columns) s += std::to_string(c.Decimals);
    return s;
}

TEST(TableDescriptions, TheFiveSteelTablesHaveTheirTitlesSymbolsUnitsAndDecimals)
{
    struct Expected {
        const char* key;
        const char* title;
        const char* file;
        const char* symbols;
        const char* units;
        const char* decimals;
        // Column numbers counted from 1, the first being the main key.
        std::array<int, 3> sort;
    };
    const std::vector<Expected> cases = {
        {"H", "Ｈ形鋼 断面性能テーブル", "鋼材TABLE/H.CSV", "Ｈ|Ｂ|tw|tf|r|断面積|Ｉx|Ｉy|ｉx|ｉy|Ｚx|Ｚy|",
         "(mm)|(mm)|(mm)|(mm)|(mm)|(cm2)|(cm4)|(cm4)|(cm)|(cm)|(cm3)|(cm3)|", "001113112222", {6, 1, 2}},
        {"BOX", "□形鋼管 断面性能テーブル", "鋼材TABLE/BOX.CSV", "Ａ|Ｂ|t|断面積|Ｉx|Ｉy|ｉx|ｉy|Ｚx|Ｚy|",
         "(mm)|(mm)|(mm)|(cm2)|(cm4)|(cm4)|(cm)|(cm)|(cm3)|(cm3)|", "0013222222", {4, 1, 2}},
        {"PIPE", "○形鋼管 断面性能テーブル", "鋼材TABLE/PIPE.CSV", "Ｄ|t|断面積|Ｉx|ｉx|Ｚx|",
         "(mm)|(mm)|(cm2)|(cm4)|(cm)|(cm3)|", "113222", {3, 1, 2}},
        {"MIZO", "溝形鋼 断面性能テーブル", "鋼材TABLE/MIZO.CSV",
         "Ｈ|Ｂ|t1|t2|r1|r2|断面積|Ｉx|Ｉy|ｉx|ｉy|Ｚx|Ｚy|Ｃy|",
         "(mm)|(mm)|(mm)|(mm)|(mm)|(mm)|(cm2)|(cm4)|(cm4)|(cm)|(cm)|(cm3)|(cm3)|(cm)|", "00111131122222", {7, 1, 2}},
        {"YAMA", "山形鋼 断面性能テーブル", "鋼材TABLE/YAMA.CSV",
         "Ａ|Ｂ|t|r1|r2|断面積|Ｉx|Ｉy|ｉx|ｉy|Ｚx|Ｚy|Ｃx|Ｃy|最大Ｉu|最小Ｉv|最大ｉu|最小ｉv|tanα|",
         "(mm)|(mm)|(mm)|(mm)|(mm)|(cm2)|(cm4)|(cm4)|(cm)|(cm)|(cm3)|(cm3)|(cm)|(cm)|(cm4)|(cm4)|(cm)|(cm)| |",
         "0011132222222222223", {6, 1, 2}},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.key);
        const TableDescription* t = SteelTableDescription(e.key);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->Title, e.title);
        EXPECT_STREQ(t->File, e.file);
        EXPECT_EQ(Joined(*t, &TableColumn::Caption), e.symbols);
        EXPECT_EQ(Joined(*t, &TableColumn::Heading), e.units);
        EXPECT_EQ(Decimals(*t), e.decimals);
        EXPECT_EQ(t->SortKeyColumns, e.sort);
        // The main sort key of each steel table is its area column. The keys count from 1 and
        // Columns from 0, hence the minus 1: for PIPE, key 3 is Columns[2].
        EXPECT_STREQ(t->Columns[e.sort[0] - 1].Caption, "断面積");
        for (const auto& c : t->Columns) {
            const std::string sample = c.WidthSample;
            // The sample text sets the width of a column in the layout: five characters for a size
            // in mm, six for the area, seven for any other value. The layout tests below rest on
            // these lengths.
            EXPECT_EQ(sample, std::string(c.Heading) == "(mm)" ? "12345"
                              : std::string(c.Caption) == "断面積" ? "123456"
                                                                  : "1234567");
        }
    }
    // The key must match exactly. A lower-case letter or a longer text starting with a valid key
    // finds no table, and the answer is a null pointer rather than an exception.
    EXPECT_EQ(SteelTableDescription("h"), nullptr);
    EXPECT_EQ(SteelTableDescription("H-"), nullptr);
}

TEST(TableDescriptions, TheTwoTimberTablesHaveTheirHeadersAndDecimals)
{
    const TableDescription* grade = TimberTableDescription("材種");
    ASSERT_NE(grade, nullptr);
    EXPECT_STREQ(grade->File, "木材TABLE/材種.CSV");
    EXPECT_STREQ(grade->Title, "材種テーブル");
    EXPECT_EQ(Joined(*grade, &TableColumn::Caption), "樹種|表示用|圧縮:Fc|引張:Ft|曲げ:Fb|剪断:Fs|弾性係数|");
    EXPECT_EQ(Joined(*grade, &TableColumn::Heading), "名称|略称|(N/mm2)|(N/mm2)|(N/mm2)|(N/mm2)|(N/mm2)|");
    // The first two columns are names, so their decimals mean nothing and are cut off before the
    // comparison. The five digits left belong to columns 3 to 7.
    EXPECT_EQ(Decimals(*grade).substr(2), "11110");
    const TableDescription* section = TimberTableDescription("断面");
    ASSERT_NE(section, nullptr);
    EXPECT_STREQ(section->File, "木材TABLE/断面.CSV");
    EXPECT_STREQ(section->Title, "断面テーブル");
    EXPECT_EQ(section->ColumnCount(), 14);
    // An empty caption belongs to the group opened by the caption before it: 断面調整係数 stands over
    // columns 3 to 5, and each of the three columns has its own heading (圧縮, 引張, 曲げ). The layout
    // test for this table checks the matching label widths.
    EXPECT_EQ(Joined(*section, &TableColumn::Caption),
              "断面|表示用|断面調整係数|||厚さ|幅|断面二次ﾓｰﾒﾝﾄ(10^6 mm4)||断面二次半径(mm)|||断面係数(10^3 mm3)||");
    EXPECT_EQ(Joined(*section, &TableColumn::Heading), "名称|略称|圧縮|引張|曲げ|(mm)|(mm)|Ix|Iy|ix|iy|方杖用i|Zx|Zy|");
    EXPECT_EQ(Decimals(*section).substr(2), "222002211111");
    EXPECT_EQ(TimberTableDescription("H"), nullptr);
}

// --- Layouts --------------------------------------------------------------

// Every character 120 twips wide: "12345" measures 600.
double FixedMeasure(std::string_view text) { return 120.0 * static_cast<double>(text.size()); }

TEST(TableLayouts, SteelLabelsAreAPixelApartAndTheButtonsFollowTheWindowEdge)
{
    const TableDescription& h = *SteelTableDescription("H");
    // The last argument is the size of a pixel in twips. Index 0 of the label arrays is the row
    // number label, so the table's columns start at index 1.
    const TableLayout l = SteelTableLayout(h, FixedMeasure, 15);
    EXPECT_EQ(l.LabelTop, 795);
    EXPECT_EQ(l.LabelLeft[0], 240);
    EXPECT_EQ(l.LabelWidth[0], 675);
    // A label is 1.2 times as wide as its sample: 600 gives 720, 720 gives 864, and the 840 of
    // "1234567" gives 1008.
    EXPECT_EQ(l.LabelWidth[1], 720);  // "12345" of 600 twips
    EXPECT_EQ(l.LabelWidth[6], 864);  // "123456" of 720
    EXPECT_EQ(l.LabelWidth[7], 1008);
    EXPECT_EQ(l.LabelLeft[1], 240 + 675 + 15);
    EXPECT_EQ(l.LabelLeft[2], l.LabelLeft[1] + 720 + 15);
    const int lastRight = l.LabelLeft[12] + l.LabelWidth[12];
    // The sum follows the twelve columns of H: five in mm, the area, and six others. There are
    // twelve gaps of one pixel because the row number label is the thirteenth label. Altogether
    // 11607 twips, which makes the window 12135 wide.
    EXPECT_EQ(lastRight, 240 + 675 + 5 * 720 + 864 + 6 * 1008 + 12 * 15);
    EXPECT_EQ(l.WindowWidth, lastRight + 528);
    // The buttons are placed from the right edge of the window leftwards, Cancel, OK, Print, with
    // 240 twips to the edge and 120 between them. A wider table therefore moves all three.
    EXPECT_EQ(l.WindowWidth - (l.CmdCancelLeft + TableButtonWidth), 240);
    EXPECT_EQ(l.CmdCancelLeft - (l.CmdOKLeft + TableButtonWidth), 120);
    EXPECT_EQ(l.CmdOKLeft - (l.CmdPrintLeft + TableButtonWidth), 120);
    EXPECT_EQ(l.GridTop, 795 + 255);
    EXPECT_EQ(l.GridLeft, 240);
    EXPECT_EQ(l.GridWidth, l.WindowWidth - 480);
    EXPECT_EQ(l.ColumnWidth, l.LabelWidth);

    const TableLayout pipe = SteelTableLayout(*SteelTableDescription("PIPE"), FixedMeasure, 15);
    const TableLayout yama = SteelTableLayout(*SteelTableDescription("YAMA"), FixedMeasure, 15);
    // With these measures PIPE, with 6 columns, gives a window of 6861 twips and YAMA, with 19,
    // one of 19296. The width has to follow the columns and cannot be a fixed one.
    EXPECT_LT(pipe.WindowWidth + 10000, yama.WindowWidth);
}

TEST(TableLayouts, TimberColumnsAreNarrowerThanTheirLabelsAndGroupCaptionsSpread)
{
    const TableDescription& grade = *TimberTableDescription("材種");
    const TableLayout g = TimberTableLayout(grade, FixedMeasure, 15);
    // Seven columns and the row number label at index 0.
    ASSERT_EQ(g.LabelWidth.size(), 8u);
    EXPECT_EQ(g.LabelWidth[1], 2880);  // 20 characters
    EXPECT_EQ(g.LabelWidth[3], 1152);
    EXPECT_EQ(g.LabelWidth[7], 1440);
    // Unlike the steel labels, these touch: the first column starts at 915, with no pixel added
    // after the row number label. The gap is taken from the grid columns instead, which are
    // narrower than their labels.
    EXPECT_EQ(g.LabelLeft[1], 240 + 675);
    EXPECT_EQ(g.LabelLeft[2], g.LabelLeft[1] + 2880);
    for (int j = 1; j <= 7; ++j) EXPECT_EQ(g.ColumnWidth[j], g.LabelWidth[j] - 22) << j;  // 1.5 px of 15 twips, rounded
    EXPECT_EQ(g.WindowWidth, g.LabelLeft[7] + g.LabelWidth[7] + 528);
    EXPECT_EQ(g.WindowWidth - (g.CmdCancelLeft + TableButtonWidth), 240);
    EXPECT_EQ(g.ButtonTop, 7200);
    EXPECT_EQ(g.GridTop, 795 + 435);
    EXPECT_EQ(g.GridWidth, g.WindowWidth - 480);

    // A pixel of 10 twips instead of 15, so that a width worked out in pixels can be told from one
    // fixed in twips.
    const TableLayout s = TimberTableLayout(*TimberTableDescription("断面"), FixedMeasure, 10);
    ASSERT_EQ(s.LabelWidth.size(), 15u);
    const int w = 1152;  // "12345678"
    // The label that carries a group caption covers the whole group, here columns 3 to 5, while
    // the label of the next column keeps its single width. Labels of the same group thus overlap
    // in the arrays, and the widths must not be summed to find the window's width.
    EXPECT_EQ(s.LabelWidth[3], 3 * w);
    EXPECT_EQ(s.LabelWidth[8], 2 * w);
    EXPECT_EQ(s.LabelWidth[10], 3 * w);
    EXPECT_EQ(s.LabelWidth[13], 2 * w);
    EXPECT_EQ(s.LabelWidth[4], w);
    EXPECT_EQ(s.CaptionFontSize[8], 8);
    EXPECT_EQ(s.CaptionFontSize[10], 8);
    EXPECT_EQ(s.CaptionFontSize[13], 8);
    EXPECT_EQ(s.CaptionFontSize[3], 0);
    // The grid column under a group caption is still one column wide, not the width of its label.
    // The columns listed here lose 1.5 pixels (15 twips) and those of the next loop one pixel (10
    // twips).
    for (int j : {3, 6, 8, 10, 13}) EXPECT_EQ(s.ColumnWidth[j], w - 15) << j;
    for (int j : {4, 5, 7, 9, 11, 12, 14}) EXPECT_EQ(s.ColumnWidth[j], w - 10) << j;
    EXPECT_EQ(s.ColumnWidth[1], 2160 - 15);  // "123456789012345"
    // Measured from the last column's own label, since the widths of the group labels would count
    // some columns twice.
    EXPECT_EQ(s.WindowWidth, s.LabelLeft[14] + w + 528);
}

// --- Reading --------------------------------------------------------------

TEST(TableReading, CellsKeepTheTextsTheyWereReadWithAndAZeroEndsTheTable)
{
    const TableDescription& pipe = *SteelTableDescription("PIPE");
    std::vector<std::string> lines = {"Ｄ,t, 見出し", "(mm),(mm)", "third line, verbatim  ",
                                      "89.1,3.20,8.636,79.76,3.039,17.9", "101.6,,12.26", "", "145.4,,28.6",
                                      " 95 ,\"3.5\",10,,1.00,17.90"};
    for (int i = 3; i <= 9; ++i) lines.push_back(std::to_string(100 + i) + ",1,2,3,4,5");
    // A first cell of 0 ends the table, so the record for 200 after it must not turn up among the
    // rows. The nine rows are 89.1, 95 and 103 to 109.
    lines.push_back("0,1,2,3,4,5");
    lines.push_back("200,1,2,3,4,5");
    const TableContents c = ReadTableContents(pipe, lines);
    // Header lines come back as the bytes of the file's encoding, not as UTF-8, so that a save can
    // write them out unchanged. The cells of the rows are UTF-8.
    EXPECT_EQ(c.HeaderLines[0], textfile::Utf8ToCp932("Ｄ,t, 見出し"));
    EXPECT_EQ(c.HeaderLines[2], "third line, verbatim  ");
    ASSERT_EQ(c.Rows.size(), 9u);  // the row starting with 0 ends the table
    EXPECT_EQ(c.Rows[0], (std::vector<std::string>{"89.1", "3.20", "8.636", "79.76", "3.039", "17.9"}));
    // blanks and quotes around a value go, the value's digits stay; an empty value stays empty
    EXPECT_EQ(c.Rows[1], (std::vector<std::string>{"95", "3.5", "10", "", "1.00", "17.90"}));
    EXPECT_EQ(c.Rows[8][0], "109");
    // a record split over two lines: each line is named, neither is a row
    ASSERT_EQ(c.Unreadable.size(), 2u);
    EXPECT_NE(c.Unreadable[0].find("PIPE.CSV の 5 行目は値が 3 個あり"), std::string::npos) << c.Unreadable[0];
    EXPECT_NE(c.Unreadable[1].find("PIPE.CSV の 7 行目は値が 3 個あり"), std::string::npos) << c.Unreadable[1];
}

TEST(TableReading, AFirstRowOfZeroLoadsNothingAndAShortLastRecordIsNamed)
{
    const TableDescription& pipe = *SteelTableDescription("PIPE");
    // The end mark is honoured even as the very first record: the complete record for 100 behind
    // it is not loaded.
    EXPECT_TRUE(ReadTableContents(pipe, {"a", "b", "c", "0,1,2,3,4,5", "100,1,2,3,4,5"}).Rows.empty());
    const TableContents c = ReadTableContents(pipe, {"a", "b", "c", "100,1,2,3,4,5", "200,7"});
    ASSERT_EQ(c.Rows.size(), 1u);
    ASSERT_EQ(c.Unreadable.size(), 1u);
    EXPECT_NE(c.Unreadable[0].find("PIPE.CSV の 5 行目は値が 2 個あり、6 個ではない"), std::string::npos);
    // A table needs its three header lines. With fewer the read throws, whereas a header without a
    // single record is a valid table with no rows, as the "an empty file" case below shows.
    EXPECT_THROW(ReadTableContents(pipe, {"a", "b"}), korvel::KorvelError);
}

// Damaged table files: a line that does not start with a number and a row
// with a value that is no number are named and are not among the rows.
TEST(TableReading, DamagedLinesAreNamedAndNotAmongTheRows)
{
    const TableDescription& pipe = *SteelTableDescription("PIPE");
    const TableDescription& grade = *TimberTableDescription("材種");
    const std::string r1 = "89.1,3.2,8.636,79.76,3.039,17.9", r2 = "101.6,4,12.26,146.3,3.454,28.8";
    struct Case {
        const char* what;
        const TableDescription* table;
        std::vector<std::string> records;
        std::size_t rows;
        const char* named;  // empty: nothing named
    };
    const std::vector<Case> cases{
        {"a text line before the rows", &pipe, {"（注）以下は参考値", r1, r2}, 2, "鋼材TABLE/PIPE.CSV の 4 行目"},
        {"a text line inside the rows", &pipe, {r1, "（注）", r2}, 2, "鋼材TABLE/PIPE.CSV の 5 行目"},
        {"a text line after the rows", &pipe, {r1, r2, "（注）"}, 2, "鋼材TABLE/PIPE.CSV の 6 行目"},
        {"1e999", &pipe, {r1, "101.6,4,1e999,146.3,3.454,28.8"}, 1, "PIPE.CSV の 5 行目の 3 番目"},
        {"NaN", &pipe, {r1, "101.6,4,NaN,146.3,3.454,28.8"}, 1, "PIPE.CSV の 5 行目の 3 番目"},
        {"inf", &pipe, {"inf,4,1,1,1,1", r1}, 1, "PIPE.CSV の 4 行目は数値で始まっていない"},
        {"an unbalanced quote", &pipe, {r1, "\"101.6,4,1,1,1,1", r2}, 2, "PIPE.CSV の 5 行目"},
        {"1e39", &pipe, {r1, "101.6,4,1e39,1,1,1"}, 2, ""},
        {"-5", &pipe, {r1, "101.6,4,-5,1,1,1"}, 2, ""},
        {"an empty file", &pipe, {}, 0, ""},
        {"a timber value that is no number", &grade, {"杉,すぎ,8,1.5,x,1,7000", "桧,ひのき,9,1,1,1,9000"}, 1,
         "木材TABLE/材種.CSV の 4 行目の 5 番目"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = {"h1", "h2", "h3"};
        lines.insert(lines.end(), c.records.begin(), c.records.end());
        const TableContents contents = ReadTableContents(*c.table, lines);
        EXPECT_EQ(contents.Rows.size(), c.rows);
        // Looks at the first character of the text, so an empty string means that nothing may be
        // named.
        if (*c.named) {
            ASSERT_EQ(contents.Unreadable.size(), 1u);
            EXPECT_NE(contents.Unreadable[0].find(c.named), std::string::npos) << contents.Unreadable[0];
        } else {
            EXPECT_TRUE(contents.Unreadable.empty());
        }
    }
}

// A record without its name is no row, as for every reader of the file: it
// is named and kept for the save.
TEST(TableReading, TimberNamesAreTrimmedAndAnEmptyNameIsNamedAndKept)
{
    const TableDescription& grade = *TimberTableDescription("材種");
    const TableContents c = ReadTableContents(
        grade, {"h1", "h2", "h3", " 杉 , すぎ ,8,1.50,, ,7000", ",,1,2,3,4,5", "\"a,b\",c,1,2,3,4,5"});
    // The quotes keep "a,b" together as one cell, so the third record has seven values and is a
    // row. Only the record without a name is left out.
    ASSERT_EQ(c.Rows.size(), 2u);
    // A number cell holding only a blank is read as empty, the same as one with nothing between
    // its commas. The digits stay as written: 1.50 does not become 1.5.
    EXPECT_EQ(c.Rows[0], (std::vector<std::string>{"杉", "すぎ", "8", "1.50", "", "", "7000"}));
    EXPECT_EQ(c.Rows[1][0], "a,b");
    EXPECT_EQ(c.Unreadable, std::vector<std::string>{"木材TABLE/材種.CSV の 5 行目は名称が空のため読めません。この行は読み込みません。"});
    ASSERT_EQ(c.Kept.Between.size(), 1u);
    // The kept line remembers how many rows stood before it, here one, which tells the save where
    // to put it back. Its text is held as raw bytes, not as cells, so nothing in it is
    // reformatted.
    EXPECT_EQ(c.Kept.Between[0].RecordsBefore, 1u);
    EXPECT_EQ(c.Kept.Between[0].Bytes, ",,1,2,3,4,5");
}

// --- Saving ---------------------------------------------------------------

class TableSaving : public ::testing::Test {
protected:
    SettingsFolderGuard folder;
    // A test may end before its injected failure is used up. Setting the count to 0 here keeps
    // that failure from hitting the writes of the next test.
    ~TableSaving() override { textfile::testing::FailNextWrites(0); }
};

TEST_F(TableSaving, TheSavedFileHoldsTheHeadersAndEveryRowThatHoldsAnythingAndTheOldFileIsTheBackup)
{
    const TableDescription& pipe = *SteelTableDescription("PIPE");
    const fs::path file = folder.Steel("PIPE.CSV");
    folder.WriteSteel("PIPE.CSV", {"old,row"});
    const std::string old = ReadBytes(file);
    // A backup already in place must give way to the new one, so this text may not survive the
    // save.
    textfile::WriteLines(fs::path(file.string() + "_bak"), {"an older backup"});
    // The second row holds only blanks and the fourth has no cells at all: both are left out of
    // the file. The third and last rows have empty cells but hold something, so they are written
    // with all their commas.
    const Grid rows = {{"89.1", "3.2", "8.636", "79.76", "3.039", "17.90"},
                       {"", "", " ", "", "", ""},
                       {"101.6", "", "", "", "", "1.00"},
                       {},
                       {"-5", "1e39", "", "", "", ""}};
    SaveSectionTable(pipe, file, {textfile::Utf8ToCp932("Ｄ, t"), "(mm)", ""}, rows);
    // Each row has five commas for its six columns, also where the last cells are empty. With
    // fewer, the reader would count too few values and name the line instead of loading it.
    const std::string golden = textfile::Utf8ToCp932("Ｄ, t\r\n(mm)\r\n\r\n"
                                                     "89.1,3.2,8.636,79.76,3.039,17.90\r\n"
                                                     "101.6,,,,,1.00\r\n"
                                                     "-5,1e39,,,,\r\n");
    EXPECT_EQ(ReadBytes(file), golden);
    EXPECT_EQ(ReadBytes(file.string() + "_bak"), old);
    EXPECT_FALSE(fs::exists(file.string() + "_$$$"));

    // a second save: the backup holds what the first one wrote
    SaveSectionTable(pipe, file, {"a", "b", "c"}, {{"1", "2", "3", "4", "5", "6"}});
    // One generation is kept: the backup is the file as it stood just before the latest save, and
    // the "old,row" file is gone by now.
    EXPECT_EQ(ReadBytes(file.string() + "_bak"), golden);
}

// A row that a reader would not take back is never dropped: the save refuses
// and names it, and the file stays as it was.
TEST_F(TableSaving, ARowThatWouldNotReadBackStopsTheSaveAndIsNamed)
{
    const TableDescription& pipe = *SteelTableDescription("PIPE");
    const TableDescription& section = *TimberTableDescription("断面");
    const Grid good = {{"89.1", "3.2", "8.636", "79.76", "3.039", "17.90"}};
    struct Case {
        const char* what;
        const TableDescription* table;
        std::vector<std::string> row;
        const char* named;
    };
    const std::vector<Case> cases{
        {"an empty first cell", &pipe, {"", "1.0", "", "", "", ""}, "2 行目の 1 列目が空"},
        {"a first value 0", &pipe, {"0.0", "1.0", "2.000", "", "", ""}, "2 行目の 1 列目が0"},
        {"a text in a number cell", &pipe, {"101.6", "abc", "", "", "", ""}, "2 行目の 2 列目が数値ではありません"},
        {"1e999", &pipe, {"101.6", "4", "1e999", "", "", ""}, "2 行目の 3 列目が数値ではありません"},
        {"a timber row without a name", &section, {"", "x", "1", "", "", "", "", "", "", "", "", "", "", ""},
         "2 行目の 1 列目が空"},
        {"a timber value that is no number", &section,
         {"204", "2x4", "1", "1", "NaN", "", "", "", "", "", "", "", "", ""}, "2 行目の 5 列目が数値ではありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder.Steel("PIPE.CSV");
        folder.WriteSteel("PIPE.CSV", {"1,2,3,4,5,6"});
        const std::string before = ReadBytes(file);
        // The sound row must have the column count of the table under test, six for PIPE and
        // fourteen for 断面, so that the added row is the only one to be refused.
        Grid rows = c.table == &pipe ? good : Grid{{"206", "2x6", "1", "1", "1", "38", "140", "1", "1", "1", "1", "1", "1", "1"}};
        rows.push_back(c.row);
        // A sound row on either side shows that the number in the message is the row's place in
        // the grid, counted from 1, and not the line in the file.
        rows.push_back(rows[0]);
        const std::string why = UnsavableRows(*c.table, rows);
        EXPECT_NE(why.find(c.named), std::string::npos) << why;
        try {
            SaveSectionTable(*c.table, file, {"a", "b", "c"}, rows);
            // ADD_FAILURE does not throw, so the checks on the file below run even if the save
            // went through.
            ADD_FAILURE() << "saved";
        } catch (const korvel::KorvelError& e) {
            // The save reports the very text UnsavableRows gives, so an editor that asks
            // beforehand and one that only catches the exception show the same message.
            EXPECT_EQ(std::string(e.what()), why);
        }
        EXPECT_EQ(ReadBytes(file), before);
        EXPECT_FALSE(fs::exists(file.string() + "_$$$"));
    }
}

// Every shipped table read and saved with no cell changed is the same file,
// byte for byte; the backup too.
TEST_F(TableSaving, AnUntouchedTableSavesByteForByte)
{
    struct Case {
        const TableDescription* table;
        const char* folder;
        const char* file;
    };
    std::vector<Case> cases;
    for (const char* key : {"H", "BOX", "PIPE", "MIZO", "YAMA"}) {
        const TableDescription* t = SteelTableDescription(key);
        // Moves the pointer past the folder part of the path. The length is in bytes: the two
        // kanji take three each in UTF-8 and "TABLE/" six, so 12 bytes are skipped and "H.CSV"
        // remains. The result points into the description's own text and lives as long as that
        // does.
        cases.push_back({t, "鋼材TABLE", t->File + std::string("鋼材TABLE/").size()});
    }
    cases.push_back({TimberTableDescription("材種"), "木材TABLE", "材種.CSV"});
    cases.push_back({TimberTableDescription("断面"), "木材TABLE", "断面.CSV"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = folder.Root() / c.folder / c.file;
        // Works on a copy in the test's own folder, because the save below replaces the file it is
        // given.
        fs::copy_file(fs::path(KORVEL_SOURCE_DIR) / "programdata" / c.folder / c.file, file,
                      fs::copy_options::overwrite_existing);
        const std::string shipped = ReadBytes(file);
        const TableContents contents = ReadTableContents(*c.table, ReadTableFile(file));
        // The save below is given no kept lines, so an unreadable line would be missing from the
        // result. A shipped table must therefore have none.
        ASSERT_TRUE(contents.Unreadable.empty());
        // Guards against an empty result: a table read as having hardly any rows would say little
        // about the round trip.
        ASSERT_GT(contents.Rows.size(), 5u);
        SaveSectionTable(*c.table, file, contents.HeaderLines, contents.Rows);
        EXPECT_EQ(ReadBytes(file), shipped);
        EXPECT_EQ(ReadBytes(file.string() + "_bak"), shipped);
    }
}

// A save writes only ordinary files: a FIFO or a folder in the table's place
// is refused and left as it is; one under the temporary name is replaced,
// never opened.
TEST_F(TableSaving, ASaveNeverOpensWhatIsNotAnOrdinaryFile)
{
    const TableDescription& pipe = *SteelTableDescription("PIPE");
    const fs::path file = folder.Steel("PIPE.CSV");
    const Grid rows = {{"89.1", "3.2", "8.636", "79.76", "3.039", "17.9"}};
    // Opening a FIFO blocks until something opens the other end. If the save opened it, this test
    // would hang rather than fail.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_THROW(SaveSectionTable(pipe, file, {"a", "b", "c"}, rows), korvel::KorvelError);
    // symlink_status looks at the entry itself without opening or following it.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file)));
    EXPECT_FALSE(fs::exists(file.string() + "_$$$"));
    EXPECT_FALSE(fs::exists(file.string() + "_bak"));
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_THROW(SaveSectionTable(pipe, file, {"a", "b", "c"}, rows), korvel::KorvelError);
    EXPECT_TRUE(fs::is_directory(file));
    fs::remove(file);

    folder.WriteSteel("PIPE.CSV", {"1,2,3,4,5,6"});
    const std::string old = ReadBytes(file);
    // The temporary name is treated differently from the table's own: what lies there is a
    // leftover to be removed, so the save goes through and puts an ordinary file in its place.
    ASSERT_EQ(::mkfifo((file.string() + "_$$$").c_str(), 0644), 0);
    SaveSectionTable(pipe, file, {"a", "b", "c"}, rows);
    EXPECT_EQ(ReadBytes(file), "a\r\nb\r\nc\r\n89.1,3.2,8.636,79.76,3.039,17.9\r\n");
    EXPECT_EQ(ReadBytes(file.string() + "_bak"), old);
    EXPECT_FALSE(fs::exists(fs::symlink_status(file.string() + "_$$$")));
}

TEST(TypedCells, ANumberColumnTakesOnlyAnEmptyTextOrOneCompleteFiniteNumber)
{
    const TableDescription& h = *SteelTableDescription("H");
    const TableDescription& grade = *TimberTableDescription("材種");
    // With no old value given, an empty cell is accepted. Clearing a cell that held a number is
    // refused, which the four-argument calls check.
    for (const char* good : {"", " ", "4.184", "1e39", " 12.30 ", "1E+15"})
        EXPECT_EQ(TypedCellProblem(h, 9, good), "") << good;
    // Several of these would pass a bare strtod: it reads "0x10", "inf" and "NaN", and stops
    // without complaint after the 4.18 of "4.18x". The whole text has to be one decimal number.
    // "-5" is a number but not a possible value for this column.
    for (const char* bad : {"1e999", "abc", "1,5", "11,700", "NaN", "inf", "4.18x", "0x10", "1 2", "-5"})
        EXPECT_NE(TypedCellProblem(h, 9, bad), "") << bad;
    EXPECT_EQ(TypedCellProblem(grade, 1, "杉,1級"), "");  // a text column takes any text
    EXPECT_NE(TypedCellProblem(grade, 3, "abc"), "");
    // Timber numbers are all positive: a row with 0 or less would be lost at the next load.
    const TableDescription& section = *TimberTableDescription("断面");
    for (const char* bad : {"0", "-5", "-0.001"}) {
        EXPECT_NE(TypedCellProblem(grade, 3, bad), "") << bad;
        // Columns count from 1 here, so ColumnCount() is the last column and not one past it.
        EXPECT_NE(TypedCellProblem(section, section.ColumnCount(), bad), "") << bad;
    }
    EXPECT_EQ(TypedCellProblem(grade, 3, "22.2"), "");
    EXPECT_EQ(TypedCellProblem(section, 3, "38"), "");
    // A comma gets a message of its own that shows the character, rather than the general one for
    // a text that is no number.
    EXPECT_NE(TypedCellProblem(h, 1, "1,5").find("「,」"), std::string::npos);
}

TEST_F(TableSaving, WithoutAnOldFileTheNewFileTakesTheNameAndNoBackupIsMade)
{
    const fs::path file = folder.Steel("BOX.CSV");
    // No rows at all is a valid save: the file then holds just its three header lines.
    SaveSectionTable(*SteelTableDescription("BOX"), file, {"1", "2", "3"}, {});
    EXPECT_EQ(ReadBytes(file), "1\r\n2\r\n3\r\n");
    EXPECT_FALSE(fs::exists(file.string() + "_bak"));
}

TEST_F(TableSaving, AFailedSaveLeavesTableAndBackupAsTheyWere)
{
    const TableDescription& pipe = *SteelTableDescription("PIPE");
    const fs::path file = folder.Steel("PIPE.CSV");
    const fs::path backup = file.string() + "_bak";
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the cases capture nothing.
        void (*inject)();
    };
    const std::vector<Case> cases = {
        {"writing", [] { textfile::testing::FailNextWrites(1); }},
        {"copying the backup", [] { korvel::core::testing::FailNextMergeStep(korvel::core::testing::MergeStep::CopyBackup); }},
        {"renaming over the table", [] { korvel::core::testing::FailNextMergeStep(korvel::core::testing::MergeStep::ReplaceTable); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.WriteSteel("PIPE.CSV", {"1,2,3,4,5,6"});
        textfile::WriteLines(backup, {"the backup"});
        const std::string table = ReadBytes(file);
        const std::string kept = ReadBytes(backup);
        // Armed after the set-up writes above, so that the failure falls on the save and not on
        // them.
        c.inject();
        EXPECT_THROW(SaveSectionTable(pipe, file, {"a", "b", "c"}, {{"9", "9", "9", "9", "9", "9"}}),
                     korvel::KorvelError);
        EXPECT_EQ(ReadBytes(file), table);
        // This holds for the last case too, where the failure comes at the replacing of the table.
        // A backup already renewed by then would have lost the older text.
        EXPECT_EQ(ReadBytes(backup), kept);
        EXPECT_FALSE(fs::exists(file.string() + "_$$$"));
        // The backup has a temporary file of its own, with the ending ".$$$" where the table's is
        // "_$$$". Neither may be left behind.
        EXPECT_FALSE(fs::exists(backup.string() + ".$$$"));
    }
}

TEST_F(TableSaving, TimberCellsConvertCommasAndASaveMakesTheDesignReloadItsTables)
{
    const TableDescription& grade = *TimberTableDescription("材種");
    const TableDescription& section = *TimberTableDescription("断面");
    // A comma would split the cell when the file is read, so a text column gets the Japanese comma
    // in its place. In a number column it can only group digits and is dropped: "11,700" becomes
    // 11700. Blanks and trailing zeros are left as typed.
    EXPECT_EQ(CellTextForFile(grade, 1, "a,b"), "a、b");
    EXPECT_EQ(CellTextForFile(grade, 2, " x, "), " x、 ");
    EXPECT_EQ(CellTextForFile(grade, 7, "11,700"), "11700");
    EXPECT_EQ(CellTextForFile(section, 1, "2,4"), "2、4");
    EXPECT_EQ(CellTextForFile(section, 6, "1,038"), "1038");
    EXPECT_EQ(CellTextForFile(section, 3, "1.00"), "1.00");
    EXPECT_EQ(CellTextForFile(*SteelTableDescription("H"), 1, "1,000"), "1000");

    // Set by hand so that the check after the save can see it cleared. The flag is global, and
    // cleared it makes the next user of the tables read the new file.
    TimberTablesLoaded = true;
    const fs::path file = folder.Timber("材種.CSV");
    // The second row holds only blanks and is not written. The 0.0 in the sixth column is saved as
    // it is, although the same value would be refused if typed into a number column.
    SaveTimberTable(grade, file, {"h1", "h2", "h3"},
                    {{"杉,1級", "すぎ", "8.0", "1.00", "", "0.0", "7,000"}, {"", " ", "", "", "", "", ""}});
    EXPECT_FALSE(TimberTablesLoaded);
    EXPECT_EQ(textfile::ReadLines(file),
              (std::vector<std::string>{"h1", "h2", "h3", "杉、1級,すぎ,8.0,1.00,,0.0,7000"}));
}

// --- Listing --------------------------------------------------------------

TEST(TableListing, AnHTableListsItsHeadingAndRowsInTenPlaces)
{
    const TableDescription& h = *SteelTableDescription("H");
    std::vector<std::string> captions;
    for (const auto& c : h.Columns) captions.push_back(c.Caption);
    // The last row has a value in its second cell but none in its first, and so does not appear in
    // the listing.
    const Grid rows = {{"100", "100", "6.0", "8.0", "8.0", "21.590", "377.9", "133.6", "4.18", "2.49", "75.59", "26.72"},
                       {"125", "125", "6.5", "9.0", "8.0", "30.000", "839.5", "293.4", "5.29", "3.13", "134.30", "46.94"},
                       {" ", "1"}};
    const std::vector<std::string> lines = TableListingLines(h.Title, captions, rows);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Ｈ形鋼 断面性能テーブル");
    EXPECT_EQ(lines[2], "");
    // The number takes 5 places and each column 10, a full-width character counting as two.
    // Half-width letters in captions are widened, so "tw" becomes "ｔｗ": six blanks and two
    // characters of two places fill the field.
    EXPECT_EQ(lines[3], "   No        Ｈ        Ｂ      ｔｗ      ｔｆ        ｒ    断面積      Ｉｘ      Ｉｙ"
                        "      ｉｘ      ｉｙ      Ｚｘ      Ｚｙ");
    EXPECT_EQ(lines[4], "    1       100       100       6.0       8.0       8.0    21.590     377.9     133.6"
                        "      4.18      2.49     75.59     26.72");
    EXPECT_EQ(lines[5].substr(0, 15), "    2       125");
    // This works as a byte count because the row is plain ASCII: 5 + 10 × 12 = 125.
    EXPECT_EQ(lines[5].size(), 5u + 10u * 12u);
}

TEST(TableListing, TheGradeHeadingAndFieldsTooNarrowForTheirText)
{
    const TableDescription& grade = *TimberTableDescription("材種");
    std::vector<std::string> captions;
    for (const auto& c : grade.Columns) captions.push_back(c.Caption);
    const std::vector<std::string> lines =
        TableListingLines(grade.Title, captions, {{"D．Fir-L 1級 乾燥材", "x", "22.2", "", "", "", "11700"}});
    // "圧縮：Ｆｃ" is five full-width characters and fills its 10 places exactly, so these captions
    // stand without blanks between them.
    EXPECT_EQ(lines[3], "   No      樹種    表示用圧縮：Ｆｃ引張：Ｆｔ曲げ：Ｆｂ剪断：Ｆｓ  弾性係数");
    // A text wider than its field is printed whole, not cut, and pushes the rest of the line to
    // the right: the name takes 19 places, then "x" gets its own full field of 10. Finding the
    // text at position 0 makes this a test of how the line begins.
    EXPECT_EQ(lines[4].rfind("    1D．Fir-L 1級 乾燥材         x", 0), 0u);  // no blanks before the wide name

    const TableDescription& section = *TimberTableDescription("断面");
    captions.clear();
    for (const auto& c : section.Columns) captions.push_back(c.Caption);
    const std::vector<std::string> s = TableListingLines(section.Title, captions, {});
    ASSERT_EQ(s.size(), 4u);
    // The third caption needs 12 places and overflows its field. The empty caption after it still
    // takes its 10 blanks.
    EXPECT_EQ(s[3].rfind("   No      断面    表示用断面調整係数          ", 0), 0u);
}

TEST(TableListing, TheListingGoesToTheWorkFolderWithPrintKindSeven)
{
    SettingsFolderGuard folder;
    // WorkFolder is global, so it is put back at the end. The checks are EXPECT and not ASSERT
    // because a failed ASSERT would return before that line.
    const std::string savedWork = WorkFolder;
    WorkFolder = folder.Root().string() + "/WK/";
    fs::create_directories(WorkFolder);
    // An empty first cell ends the listing and does not just skip its row: the 3 after it is
    // missing from the expected file.
    WriteTableListing("題", {"Ｈ"}, {{"1"}, {""}, {"3"}});
    EXPECT_EQ(ReadBytes(fs::path(WorkFolder) / "TmpFile"),
              textfile::Utf8ToCp932("\r\n題\r\n\r\n   No        Ｈ\r\n    1         1\r\n"));
    EXPECT_EQ(GetSettingIni("KOR", "PrnText", "PrintFlag", ""), "7");
    WorkFolder = savedWork;
}

}  // namespace
