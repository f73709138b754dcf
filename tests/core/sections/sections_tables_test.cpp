// Steel section tables on disk and in memory: the loader, the merge of update
// files with its backup and failure handling, and the shape lookups.
#include "core/sections/steel_shapes.h"
#include "core/sections/steel_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "sections_test_support.h"
#include "support/file_bytes.h"

using namespace korvel::core;
using korvel::core::sectiontest::SettingsFolderGuard;
namespace fs = std::filesystem;
namespace ui = korvel::ui;
namespace textfile = korvel::textfile;

namespace {

// The columns run height, width, web, flange, radius, then A, Ix, Iy, ix, iy, Zx and Zy. The
// trailing zeros of 200.0 and 5.50 matter: a merge writes this row back as 200 and 5.5, so a
// rewritten row can be told from an untouched one.
const char* kH200 = "200.0,100,5.50,8,8,26.67,1810,134,8.23,2.24,181,26.7";
// Already in the form a merge writes, so it reads the same before and after one.
const char* kH400 = "400,200,8,13,13,83.37,23460,1736,16.77,4.563,1173,173.6";

using korvel::testsupport::ReadBytes;

// The loaded tables, their counts and the loaded flag are globals that outlive a test, and several
// tests rely on starting with them empty. The fixture object is built anew for each test, so the
// folder and the scripted port do not carry over.
class SectionTables : public ::testing::Test {
protected:
    SettingsFolderGuard folder;
    // A test queues one answer before a call that is expected to show a notice, and queues none
    // where silence is expected. The texts shown collect in port.messages.
    ui::ScriptedUiPort port;
};

TEST_F(SectionTables, RecordOfTheWorkedExampleLoadsUnderItsShapeName)
{
    // Every family gets a file first, because a missing table is itself reported as a problem and
    // would spoil the check for an empty problem list. The test then overwrites just the tables it
    // cares about.
    folder.WriteEmptyTables();
    folder.WriteSteel("H.CSV", {kH200});
    EXPECT_TRUE(LoadSectionTables().empty());
    ASSERT_EQ(HShapeCount, 1);
    // Shapes are stored from index 1. Slot 0 exists even in an empty table, which is why a cleared
    // table has size 1 and not 0.
    const SteelShapeRec& h = HShapeTable[1];
    EXPECT_EQ(h.Name, "H-200x100x5.5x8");
    EXPECT_EQ(h.R1, 8);
    // An H row carries a single radius, in its fifth column, so the second one stays 0.
    EXPECT_EQ(h.R2, 0);
    EXPECT_DOUBLE_EQ(h.A, 26.67);
    EXPECT_DOUBLE_EQ(h.Ix, 1810);
    EXPECT_DOUBLE_EQ(h.Iy, 134);
    EXPECT_DOUBLE_EQ(h.ix, 8.23);
    EXPECT_DOUBLE_EQ(h.iy, 2.24);
    EXPECT_DOUBLE_EQ(h.Zx, 181);
    EXPECT_DOUBLE_EQ(h.Zy, 26.7);
    // The flag is -1 once a load has run and 0 after a clear. It does not count tables or rows.
    EXPECT_EQ(SectionTablesLoaded, -1);
}

TEST_F(SectionTables, EachFamilyFillsItsFieldsFromItsColumns)
{
    folder.WriteEmptyTables();
    folder.WriteSteel("BOX.CSV", {"100,100,3.2,12.13,187.3,187.3,3.93,3.93,37.46,37.46"});
    folder.WriteSteel("PIPE.CSV", {"89.1,3.2,8.636,79.76,3.039,17.9"});
    folder.WriteSteel("MIZO.CSV", {"150,75,6.5,10,10,5,23.71,861.1,116.9,6.026,2.221,114.8,22.38,2.276"});
    folder.WriteSteel("YAMA.CSV",
                      {"100,75,7,10,5,11.87,118,56.93,3.153,2.19,17,10.04,3.059,1.832,144.2,30.76,3.485,1.61,0.548"});
    LoadSectionTables();
    ASSERT_EQ(BoxShapeCount, 1);
    // A box row has one thickness for all its walls, hence three numbers in the name where H has
    // four.
    EXPECT_EQ(BoxShapeTable[1].Name, "BOX-100x100x3.2");
    EXPECT_DOUBLE_EQ(BoxShapeTable[1].A, 12.13);
    EXPECT_DOUBLE_EQ(BoxShapeTable[1].Zy, 37.46);

    ASSERT_EQ(PipeShapeCount, 1);
    // A pipe row has just six items: diameter, thickness, A and one value each for I, i and Z. The
    // loader copies each of these three into both the x and the y field.
    const SteelShapeRec& p = PipeShapeTable[1];
    EXPECT_EQ(p.Name, "PIPE-89.1x3.2");
    EXPECT_DOUBLE_EQ(p.A, 8.636);
    EXPECT_DOUBLE_EQ(p.Ix, 79.76);
    EXPECT_DOUBLE_EQ(p.Iy, 79.76);
    EXPECT_DOUBLE_EQ(p.ix, 3.039);
    EXPECT_DOUBLE_EQ(p.iy, 3.039);
    EXPECT_DOUBLE_EQ(p.Zx, 17.9);
    EXPECT_DOUBLE_EQ(p.Zy, 17.9);

    ASSERT_EQ(ChannelShapeCount, 1);
    const SteelShapeRec& c = ChannelShapeTable[1];
    EXPECT_EQ(c.Name, "MIZO-150x75x6.5x10");
    EXPECT_EQ(c.R1, 10);
    EXPECT_EQ(c.R2, 5);
    EXPECT_DOUBLE_EQ(c.A, 23.71);
    EXPECT_DOUBLE_EQ(c.Zy, 22.38);
    // The fourteenth and last item of a channel row is Cy. There is no column for Cx, which stays
    // 0.
    EXPECT_DOUBLE_EQ(c.Cx, 0);
    EXPECT_DOUBLE_EQ(c.Cy, 2.276);

    ASSERT_EQ(AngleShapeCount, 1);
    const SteelShapeRec& a = AngleShapeTable[1];
    // The fourth number in an angle's name is its first radius, not a second thickness: legs 100
    // and 75, thickness 7, R1 10. Lookups of angles pass the radius in that place too.
    EXPECT_EQ(a.Name, "YAMA-100x75x7x10");
    EXPECT_EQ(a.R1, 10);
    EXPECT_EQ(a.R2, 5);
    EXPECT_DOUBLE_EQ(a.A, 11.87);
    EXPECT_DOUBLE_EQ(a.Zy, 10.04);
    EXPECT_DOUBLE_EQ(a.Cx, 3.059);
    EXPECT_DOUBLE_EQ(a.Cy, 1.832);
    EXPECT_DOUBLE_EQ(a.Iu, 144.2);
    EXPECT_DOUBLE_EQ(a.Iv, 30.76);
    EXPECT_DOUBLE_EQ(a.iu, 3.485);
    EXPECT_DOUBLE_EQ(a.iv, 1.61);
}

TEST_F(SectionTables, EachLineIsOneRecordAndAQuotedItemMayHoldBlanks)
{
    folder.WriteEmptyTables();
    // a record split over two lines: both lines are named, as one record, and left out
    folder.WriteSteel("PIPE.CSV", {"89.1,3.2,8.636", "79.76,3.039,17.9", " \"114.3\", 4.5 ,15.52,234.3,3.885, 41 "});
    port.Queue(ui::Answer::Ok);
    const std::vector<std::string> problems = LoadSectionTables();
    ASSERT_EQ(PipeShapeCount, 1);
    EXPECT_EQ(PipeShapeTable[1].Name, "PIPE-114.3x4.5");
    EXPECT_DOUBLE_EQ(PipeShapeTable[1].A, 15.52);
    EXPECT_DOUBLE_EQ(PipeShapeTable[1].Zx, 41);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "鋼材TABLE/PIPE.CSV の 4 行目と 5 行目は、1 行分の値が 2 行に分かれているため読めません。"
                           "この 2 行は読み込みません。");
}

TEST_F(SectionTables, ARecordCutShortByTheEndIsNamedAndLeftOut)
{
    folder.WriteEmptyTables();
    folder.WriteSteel("PIPE.CSV", {"89.1,3.2,8.636,79.76,3.039,17.9", "101.6,4,12.26"});
    port.Queue(ui::Answer::Ok);
    const std::vector<std::string> problems = LoadSectionTables();
    ASSERT_EQ(PipeShapeCount, 1);
    EXPECT_EQ(PipeShapeTable[1].Name, "PIPE-89.1x3.2");
    EXPECT_DOUBLE_EQ(PipeShapeTable[1].Zx, 17.9);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("PIPE.CSV の 5 行目"), std::string::npos) << problems[0];
    ShapeProps p;
    std::int16_t r1 = 0, r2 = 0;
    // The dimensions 101.6 and 4 could be read from the short row, yet no part of it may be found
    // by a lookup.
    EXPECT_FALSE(FindSteelShape("PIPE", 101.6, 4, 0, 0, p, 1.0, r1, r2));
}

TEST_F(SectionTables, AZeroOrEmptyFirstItemEndsTheTable)
{
    folder.WriteEmptyTables();
    folder.WriteSteel("PIPE.CSV", {"89.1,3.2,8.636,79.76,3.039,17.9", "0,0,0,0,0,0", "101.6,4,12.26,146.3,3.454,28.8"});
    folder.WriteSteel("BOX.CSV", {",100,3.2,1,1,1,1,1,1,1", "100,100,3.2,12.13,187.3,187.3,3.93,3.93,37.46,37.46"});
    // Two tables end early here, but a load gathers its problems into one notice, so one answer is
    // enough.
    port.Queue(ui::Answer::Ok);
    // The problems come in the loader's order of families, BOX before PIPE, and not in the order
    // the files were written. The comparison below covers the whole list, so that order is part of
    // what is tested.
    const std::vector<std::string> problems = LoadSectionTables();
    // The 101.6 row after the zero row is well formed and is still not loaded.
    EXPECT_EQ(PipeShapeCount, 1);
    EXPECT_EQ(BoxShapeCount, 0);
    // never in silence: the rows after the end are counted
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "鋼材TABLE/BOX.CSV は 4 行目（1 番目の値が 0 か空の行）で表が終わっています。"
                            "その後の 1 行は読み込みません。",
                            "鋼材TABLE/PIPE.CSV は 5 行目（1 番目の値が 0 か空の行）で表が終わっています。その後の 1 行は読み込みません。"}));
}

TEST_F(SectionTables, AnglesThatDifferOnlyInR1AreDifferentShapes)
{
    folder.WriteEmptyTables();
    folder.WriteSteel("YAMA.CSV", {"65,65,6,8.5,4,7.526,29.38,29.38,1.976,1.976,6.263,6.263,1.81,1.81,46.59,12.16,2.488,1.271,1",
                                   "65,65,6,8,4,7.5,29,29,1.9,1.9,6.2,6.2,1.8,1.8,46,12,2.4,1.2,1"});
    LoadSectionTables();
    ASSERT_EQ(AngleShapeCount, 2);
    // The name keeps the radius as it was read, 8.5, while the R1 field is a rounded whole number.
    // Both rows end up with R1 = 8, so the name is what tells them apart.
    EXPECT_EQ(AngleShapeTable[1].Name, "YAMA-65x65x6x8.5");
    EXPECT_EQ(AngleShapeTable[1].R1, 8);  // 8.5 to the even neighbour
    EXPECT_EQ(AngleShapeTable[2].Name, "YAMA-65x65x6x8");
}

TEST_F(SectionTables, TwoRowsOfOneNameBothLoadAndTheFirstIsFound)
{
    folder.WriteEmptyTables();
    folder.WriteSteel("H.CSV", {kH200, "200,100,5.5,8,8,99,1,1,1,1,1,1"});
    LoadSectionTables();
    EXPECT_EQ(HShapeCount, 2);
    ShapeProps p;
    std::int16_t r1 = 0, r2 = 0;
    // The names match because 200.0 and 200, and 5.50 and 5.5, are the same numbers. The search
    // returns the first match, A 26.67, and the later row with A 99 stays in the table without
    // being reached.
    ASSERT_TRUE(FindSteelShape("H", 200, 100, 5.5, 8, p, 1.0, r1, r2));
    EXPECT_DOUBLE_EQ(p.A, 26.67);
}

// The loader keeps a radius in 16 bits: one beyond them is named with its row
// and column, never kept as 0 in silence.
TEST_F(SectionTables, ARadiusOutsideSixteenBitsIsNamedAndItsRowNotLoaded)
{
    folder.WriteEmptyTables();
    folder.WriteSteel("H.CSV", {"200,100,5.5,8,40000,26.67,1810,134,8.23,2.24,181,26.7", kH400});
    port.Queue(ui::Answer::Ok);
    const std::vector<std::string> problems = LoadSectionTables();
    // A signed 16-bit value ends at 32767, so 40000 does not fit. The rejected row leaves no gap:
    // the good row after it takes index 1.
    ASSERT_EQ(HShapeCount, 1);
    EXPECT_EQ(HShapeTable[1].Name, "H-400x200x8x13");
    EXPECT_EQ(problems, std::vector<std::string>{"鋼材TABLE/H.CSV の 4 行目の 5 番目の値（r = 40000）は大きすぎるため読めません。"
                                                 "この行は読み込みません。"});
}

TEST_F(SectionTables, TablesAreReadOncePerLoadAndAgainAfterAClear)
{
    folder.WriteEmptyTables();
    folder.WriteSteel("H.CSV", {kH200});
    LoadSectionTables();
    folder.WriteSteel("H.CSV", {kH200, kH400});
    // The file now has two rows, but the flag still says loaded, so this call does not read the
    // disk and the count stays 1.
    LoadSectionTables();
    EXPECT_EQ(HShapeCount, 1);
    ClearSectionTables();
    EXPECT_EQ(SectionTablesLoaded, 0);
    // What remains is the placeholder in slot 0.
    EXPECT_EQ(HShapeTable.size(), 1u);
    ShapeProps p;
    std::int16_t r1 = 0, r2 = 0;
    EXPECT_TRUE(FindSteelShape("H", 400, 200, 8, 13, p, 1.0, r1, r2));  // the lookup loads again
    EXPECT_EQ(HShapeCount, 2);
}

TEST_F(SectionTables, AMissingTableLoadsEmptyWithOneNotice)
{
    folder.WriteEmptyTables();
    fs::remove(folder.Steel("BOX.CSV"));
    fs::remove(folder.Steel("MIZO.CSV"));
    folder.WriteSteel("H.CSV", {kH200});
    port.Queue(ui::Answer::Ok);
    const std::vector<std::string> problems = LoadSectionTables();
    // One problem for each missing file, but both go into a single message.
    EXPECT_EQ(problems.size(), 2u);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("BOX.CSV"), std::string::npos);
    EXPECT_NE(port.messages[0].text.find("MIZO.CSV"), std::string::npos);
    EXPECT_EQ(BoxShapeCount, 0);
    EXPECT_EQ(HShapeCount, 1);
    // A load with problems still counts as done. If the flag stayed 0, each later lookup would
    // load again and show the same notice again.
    EXPECT_EQ(SectionTablesLoaded, -1);
    // lookups in the empty table miss, and nothing is shown again
    ShapeProps p;
    std::int16_t r1 = 0, r2 = 0;
    EXPECT_FALSE(FindSteelShape("BOX", 100, 100, 3.2, 3.2, p, 1.0, r1, r2));
    EXPECT_EQ(port.messages.size(), 1u);
}

// --- Merge ------------------------------------------------------------------

TEST_F(SectionTables, MergeReplacesInPlaceAppendsNewAndKeepsTheOldFileAsBackup)
{
    folder.WriteEmptyTables();
    folder.WriteSteel("H.CSV", {kH200, kH400, "0,0,0,0,0,0,0,0,0,0,0,0"});
    const std::string before = ReadBytes(folder.Steel("H.CSV"));
    // An older backup is put in place first, to show that a successful merge replaces it.
    textfile::WriteLines(folder.Steel("H.BAK"), {"an older backup"});
    // The first row matches the 400 row by value, so it replaces it where it stands. The 600 row
    // comes twice: the first is added and the second then replaces it, leaving one row with A 132.
    // The closing 0 ends the update; no rows follow it, so nothing is lost and nothing is
    // reported.
    folder.WriteSteel("H-2.CSV", {"400.0,200,8,13,13,90,23500,1740,16.8,4.54,1170,174",
                                  "600,200,11,17,13,131.7,75560,2274,23.95,4.155,2519,227.4",
                                  "600,200,11,17,13,132,75600,2270,24,4.16,2520,227",
                                  "0"});

    EXPECT_TRUE(MergeSectionTableUpdates().empty());
    EXPECT_TRUE(port.messages.empty());
    EXPECT_FALSE(fs::exists(folder.Steel("H-2.CSV")));
    EXPECT_FALSE(fs::exists(folder.Steel("H.$$$")));
    // The backup is a byte copy of the table before the merge, so it still holds 200.0 and 5.50.
    EXPECT_EQ(ReadBytes(folder.Steel("H.BAK")), before);
    // The headings are kept, the 200 row comes back normalised, and the new 600 row goes in before
    // the row of zeros. Placed after it, the row would lie beyond the end of the table and would
    // not load.
    EXPECT_EQ(textfile::ReadLines(folder.Steel("H.CSV")),
              (std::vector<std::string>{"見出し 1", "見出し 2", "見出し 3",
                                        "200,100,5.5,8,8,26.67,1810,134,8.23,2.24,181,26.7",
                                        "400,200,8,13,13,90,23500,1740,16.8,4.54,1170,174",
                                        "600,200,11,17,13,132,75600,2270,24,4.16,2520,227",
                                        "0,0,0,0,0,0,0,0,0,0,0,0"}));
    // the in-memory tables are not touched
    EXPECT_EQ(HShapeCount, 0);
}

// A line of the update file that the merge would not take: the update file
// is deleted after a merge, so the merge stops and names the line.
TEST_F(SectionTables, MergeThatWouldDropARowStopsAndNamesTheFileAndLine)
{
    const char* kNote = "注記：次の行から新しい規格";
    const char* kH500 = "500,200,10,16,13,112.3,46810,2138,20.42,4.364,1872,213.8";
    struct Case {
        const char* what;
        std::vector<std::string> table, update;
        const char* named;  // file and line the message names
    };
    const std::vector<Case> cases{
        {"a note line in the update file", {kH200}, {kH400, kNote, kH500}, "H-2.CSV の 5 行目"},
        {"1e999 in the update file", {kH200}, {kH400, "500,200,10,16,13,1e999,46810,2138,20.42,4.364,1872,213.8"},
         "H-2.CSV の 5 行目"},
        {"rows after the end row of the update file", {kH200}, {kH400, "0,0,0,0,0,0,0,0,0,0,0,0", kH500},
         "H-2.CSV の 5 行目"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.WriteEmptyTables();
        folder.WriteSteel("H.CSV", c.table);
        folder.WriteSteel("H-2.CSV", c.update);
        textfile::WriteLines(folder.Steel("H.BAK"), {"an older backup"});
        // The bytes are taken after the files are set up and before the merge, so the checks below
        // also notice a table that was merely normalised.
        const std::string table = ReadBytes(folder.Steel("H.CSV"));
        const std::string update = ReadBytes(folder.Steel("H-2.CSV"));
        const std::string backup = ReadBytes(folder.Steel("H.BAK"));
        // The port lives for the whole test, so messages of an earlier case would otherwise be
        // counted in this one.
        port.messages.clear();
        port.Queue(ui::Answer::Ok);

        const std::vector<std::string> problems = MergeSectionTableUpdates();

        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
        EXPECT_EQ(port.messages.size(), 1u);
        // The merge is all or nothing: the valid 400 row of the update is not applied either.
        // Table, update file and older backup all keep their bytes.
        EXPECT_EQ(ReadBytes(folder.Steel("H.CSV")), table);
        EXPECT_EQ(ReadBytes(folder.Steel("H-2.CSV")), update);
        EXPECT_EQ(ReadBytes(folder.Steel("H.BAK")), backup);
        EXPECT_FALSE(fs::exists(folder.Steel("H.$$$")));
    }
}

// A line of the table that the merge does not take (a note, a value that is
// no number, the row that ends the table and the rows after it) is written
// back as it was, where it stood; the update goes in.
TEST_F(SectionTables, MergeWritesBackTheLinesOfTheTableItDoesNotTake)
{
    const char* kNote = "注記：次の行から新しい規格";
    const char* kH500 = "500,200,10,16,13,112.3,46810,2138,20.42,4.364,1872,213.8";
    const char* kH588 = "588,300,12,20,13,187.2,114400,9009,24.71,6.937,3889,600.6";
    const char* kNaN = "400,200,8,13,13,NaN,23460,1736,16.77,4.563,1173,173.6";
    const char* kEnd = "0,0,0,0,0,0,0,0,0,0,0,0";
    struct Case {
        const char* what;
        std::vector<std::string> table;
        std::vector<std::string> merged;  // the records after the merge
    };
    // Where the new 588 row lands depends on the end row. If the table has one, the row goes
    // directly before it, and the 500 row behind it stays behind it. If there is none, the row
    // goes after the last line, even when that is a note.
    const std::vector<Case> cases{
        {"a note line in the middle of the table", {kH200, kNote, kH400, kH500},
         {kH200, kNote, "400,200,8,13,13,83.37,23460,1736,16.77,4.563,1173,173.6", kH500, kH588}},
        {"rows after the end row of the table", {kH200, kEnd, kH500}, {kH200, kH588, kEnd, kH500}},
        {"a note line at the end of the table", {kH200, kH500, kNote}, {kH200, kH500, kNote, kH588}},
        {"a value that is no number in the table", {kH200, kNaN}, {kH200, kNaN, kH588}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.WriteEmptyTables();
        folder.WriteSteel("H.CSV", c.table);
        folder.WriteSteel("H-2.CSV", {kH588});
        const std::string table = ReadBytes(folder.Steel("H.CSV"));
        port.messages.clear();

        // Lines the merge cannot read are no problem when they are in the table, since they are
        // kept. The same lines in the update file would stop the merge.
        EXPECT_TRUE(MergeSectionTableUpdates().empty());

        EXPECT_TRUE(port.messages.empty());
        std::vector<std::string> expected = {"見出し 1", "見出し 2", "見出し 3"};
        // Of the lines used here only kH200 changes its text when written back. The NaN row is not
        // taken as a record, so it is copied and not normalised. The comparison is between a
        // std::string and a C string, so it compares text and not pointers.
        for (const std::string& line : c.merged)
            expected.push_back(line == kH200 ? "200,100,5.5,8,8,26.67,1810,134,8.23,2.24,181,26.7" : line);
        EXPECT_EQ(textfile::ReadLines(folder.Steel("H.CSV")), expected);
        // The backup left by the case before is replaced here by the current table, so each pass
        // checks its own copy.
        EXPECT_EQ(ReadBytes(folder.Steel("H.BAK")), table);
        EXPECT_FALSE(fs::exists(folder.Steel("H-2.CSV")));
        EXPECT_FALSE(fs::exists(folder.Steel("H.$$$")));
    }
}

TEST_F(SectionTables, AValueThatDoesNotFitADoubleNamesItsLineAndTheOtherRowsAndTablesLoad)
{
    folder.WriteEmptyTables();
    folder.WriteSteel("H.CSV", {kH200, "400,200,8,13,13,1.7976931348623157e308,23460,1736,16.77,4.563,1173,173.6",
                                "500,200,10,16,13,112.3,46810,2138,20.42,4.364,1872,213.8"});
    folder.WriteSteel("PIPE.CSV", {"89.1,3.2,8.636,79.76,3.039,17.9"});
    port.Queue(ui::Answer::Ok);

    // Declared before the macro, because ASSERT_NO_THROW puts its statement in a block of its own
    // and a variable declared there would not reach the checks below.
    std::vector<std::string> problems;
    ASSERT_NO_THROW(problems = LoadSectionTables());

    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("H.CSV の 5 行目"), std::string::npos) << problems[0];
    ASSERT_EQ(HShapeCount, 2);
    EXPECT_EQ(HShapeTable[1].Name, "H-200x100x5.5x8");
    // The 500 row is third in the file and second in memory, as rejected rows take no index.
    EXPECT_EQ(HShapeTable[2].Name, "H-500x200x10x16");
    EXPECT_EQ(PipeShapeCount, 1);
    EXPECT_EQ(SectionTablesLoaded, -1);
}

// One damaged line among three good H rows: what loads, what the one notice
// names, and what a merge of that table does.
TEST_F(SectionTables, ADamagedLineIsNamedAndEveryOtherRowLoads)
{
    const char* kH500 = "500,200,10,16,13,112.3,46810,2138,20.42,4.364,1872,213.8";
    const char* kNote = "（注）以下は参考値";
    // Builds the 400 row with one item exchanged. The column counts from 1, as the notices do, and
    // must lie in 1 to 12. An empty value works for any column but the first: the comma is added
    // only once the line has text, so an empty first item would lose its comma too and shift the
    // row.
    const auto h400With = [](int column, const std::string& value) {
        std::vector<std::string> items = {"400", "200", "8", "13", "13", "83.37", "23460", "1736", "16.77", "4.563",
                                          "1173", "173.6"};
        items[static_cast<std::size_t>(column - 1)] = value;
        std::string line;
        for (const auto& item : items) line += (line.empty() ? "" : ",") + item;
        return line;
    };
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::string> names;  // the shapes that load, in order
        // A text to search for inside the problem, not the whole of it.
        const char* named;               // what the notice names; empty: no notice
    };
    const std::vector<Case> cases{
        {"a text line before the rows", {kNote, kH200, h400With(1, "400"), kH500},
         {"H-200x100x5.5x8", "H-400x200x8x13", "H-500x200x10x16"}, "H.CSV の 4 行目は数値で始まっていない"},
        {"a text line inside the rows", {kH200, kNote, h400With(1, "400"), kH500},
         {"H-200x100x5.5x8", "H-400x200x8x13", "H-500x200x10x16"}, "H.CSV の 5 行目は数値で始まっていない"},
        {"a text line after the rows", {kH200, h400With(1, "400"), kH500, kNote},
         {"H-200x100x5.5x8", "H-400x200x8x13", "H-500x200x10x16"}, "H.CSV の 7 行目は数値で始まっていない"},
        {"a text line with commas", {kH200, "参考,1,2,3,4,5,6,7,8,9,10,11", kH500},
         {"H-200x100x5.5x8", "H-500x200x10x16"}, "H.CSV の 5 行目は数値で始まっていない"},
        {"1e999", {kH200, h400With(11, "1e999"), kH500}, {"H-200x100x5.5x8", "H-500x200x10x16"},
         "H.CSV の 5 行目の 11 番目の値"},
        {"NaN", {kH200, h400With(6, "NaN"), kH500}, {"H-200x100x5.5x8", "H-500x200x10x16"},
         "H.CSV の 5 行目の 6 番目の値"},
        {"inf", {kH200, h400With(7, "inf"), kH500}, {"H-200x100x5.5x8", "H-500x200x10x16"},
         "H.CSV の 5 行目の 7 番目の値"},
        {"a number with text after it", {kH200, h400With(12, "173.6abc"), kH500},
         {"H-200x100x5.5x8", "H-500x200x10x16"}, "H.CSV の 5 行目の 12 番目の値"},
        {"a first value beyond a double", {kH200, h400With(1, "1e999"), kH500},
         {"H-200x100x5.5x8", "H-500x200x10x16"}, "H.CSV の 5 行目の 1 番目の値"},
        {"an unbalanced quote", {kH200, "\"" + h400With(1, "400"), kH500}, {"H-200x100x5.5x8", "H-500x200x10x16"},
         "H.CSV の 5 行目は数値で始まっていない"},
        {"1e39 is a number", {kH200, h400With(6, "1e39"), kH500},
         {"H-200x100x5.5x8", "H-400x200x8x13", "H-500x200x10x16"}, ""},
        {"a negative area", {kH200, h400With(6, "-5"), kH500}, {"H-200x100x5.5x8", "H-500x200x10x16"},
         "H.CSV の 5 行目の 6 番目の値（断面積 = -5）は正の値でないため読めません"},
        {"a radius of gyration of 0", {kH200, h400With(10, "0"), kH500}, {"H-200x100x5.5x8", "H-500x200x10x16"},
         "H.CSV の 5 行目の 10 番目の値（ｉy = 0）は正の値でないため読めません"},
        {"a negative radius", {kH200, h400With(5, "-1"), kH500}, {"H-200x100x5.5x8", "H-500x200x10x16"},
         "H.CSV の 5 行目の 5 番目の値（r = -1）は負の値のため読めません"},
        {"a radius of 0 is a sharp corner", {kH200, h400With(5, "0"), kH500},
         {"H-200x100x5.5x8", "H-400x200x8x13", "H-500x200x10x16"}, ""},
        {"an empty value is no value", {kH200, h400With(6, ""), kH500}, {"H-200x100x5.5x8", "H-500x200x10x16"},
         "H.CSV の 5 行目の 6 番目の値（断面積）が空のため読めません"},
        {"dimensions that make no section", {kH200, h400With(1, "20"), kH500}, {"H-200x100x5.5x8", "H-500x200x10x16"},
         "H.CSV の 5 行目の寸法（H-20x200x8x13）では断面が成り立たないため読めません"},
        {"a first value 0 still ends the table", {kH200, h400With(1, "0"), kH500}, {"H-200x100x5.5x8"},
         "H.CSV は 5 行目（1 番目の値が 0 か空の行）で表が終わっています。"
         "その後の 1 行は読み込みません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tables stay loaded from the case before, and a load does nothing while they are
        // marked so. Without the reset, every case after the first would see the first one's rows.
        SettingsFolderGuard::Reset();
        folder.WriteEmptyTables();
        folder.WriteSteel("H.CSV", c.rows);
        port.messages.clear();
        // Tests the first character: an empty text means that no notice is due, so no answer is
        // queued for one.
        if (*c.named) port.Queue(ui::Answer::Ok);

        const std::vector<std::string> problems = LoadSectionTables();

        // An ASSERT and not an EXPECT, because the loop below indexes the table by these names and
        // must not run past its end.
        ASSERT_EQ(HShapeCount, static_cast<int>(c.names.size()));
        for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(HShapeTable[i + 1].Name, c.names[i]);
        if (*c.named) {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
            EXPECT_EQ(port.messages.size(), 1u);
        } else {
            EXPECT_TRUE(problems.empty());
            EXPECT_TRUE(port.messages.empty());
        }
    }
    // the values read where they are numbers
    SettingsFolderGuard::Reset();
    folder.WriteSteel("H.CSV", {h400With(6, "1e39"), h400With(7, "1e-300")});
    LoadSectionTables();
    ASSERT_EQ(HShapeCount, 2);
    // Compared exactly. Both values lie outside the range of a float, where 1e39 would turn into
    // infinity and 1e-300 into 0, so this holds only while they stay doubles all the way.
    EXPECT_EQ(HShapeTable[1].A, 1e39);
    EXPECT_EQ(HShapeTable[2].Ix, 1e-300);
}

TEST_F(SectionTables, AnEmptyOrHeadlessTableFileIsNamedAndLoadsEmpty)
{
    folder.WriteEmptyTables();
    // Written with WriteLines directly, since WriteSteel would add the three headings that are
    // meant to be absent.
    textfile::WriteLines(folder.Steel("BOX.CSV"), {});
    textfile::WriteLines(folder.Steel("PIPE.CSV"), {"見出し 1", "見出し 2"});
    port.Queue(ui::Answer::Ok);
    const std::vector<std::string> problems = LoadSectionTables();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("BOX.CSV に見出しの 3 行がありません"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("PIPE.CSV に見出しの 3 行がありません"), std::string::npos) << problems[1];
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(BoxShapeCount, 0);
    EXPECT_EQ(PipeShapeCount, 0);
}

TEST_F(SectionTables, ManyDamagedLinesMakeOneBoundedNotice)
{
    folder.WriteEmptyTables();
    std::vector<std::string> rows{kH200};
    for (int i = 0; i < 5000; ++i) rows.push_back("注記 " + std::to_string(i));
    rows.push_back(kH400);
    folder.WriteSteel("H.CSV", rows);
    port.Queue(ui::Answer::Ok);
    const std::vector<std::string> problems = LoadSectionTables();
    // The first ten damaged lines are named one by one and an eleventh entry sums up the rest,
    // 5000 − 10 = 4990. The good rows before and after the notes both load.
    ASSERT_EQ(problems.size(), 11u);
    EXPECT_NE(problems[0].find("H.CSV の 5 行目"), std::string::npos) << problems[0];
    EXPECT_NE(problems[10].find("ほかに 4990 行"), std::string::npos) << problems[10];
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(HShapeCount, 2);
}

TEST_F(SectionTables, MergeWritesEveryItemAsNormalisedNumberText)
{
    folder.WriteEmptyTables();
    folder.WriteSteel("PIPE.CSV", {"89.10,3.20,8.636,79.760,3.0390,17.9", "60.5,,8.636,79.760,3.0390,17.9"});
    folder.WriteSteel("PIPE-2.CSV", {"101.6,4.0,12.26,146.3,3.454,28.80"});
    MergeSectionTableUpdates();
    const auto lines = textfile::ReadLines(folder.Steel("PIPE.CSV"));
    // Three headings, the two lines that were there and the one row added.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "89.1,3.2,8.636,79.76,3.039,17.9");
    // a line with an empty value is no row: it stays as it was
    EXPECT_EQ(lines[4], "60.5,,8.636,79.760,3.0390,17.9");
    EXPECT_EQ(lines[5], "101.6,4,12.26,146.3,3.454,28.8");
}

TEST_F(SectionTables, MergeTouchesOnlyFamiliesWithAnUpdateFile)
{
    folder.WriteEmptyTables();
    folder.WriteSteel("H.CSV", {"200.0,100,5.50,8,8,26.67,1810,134,8.23,2.24,181,26.7"});
    folder.WriteSteel("PIPE.CSV", {"89.10,3.2,8.636,79.76,3.039,17.9"});
    const std::string hBefore = ReadBytes(folder.Steel("H.CSV"));
    // An update file that holds just its headings still sets off a merge: the table is rewritten
    // in normal form and backed up, and the update file is deleted. H has no update file, so it
    // keeps its 5.50 and gets no backup.
    folder.WriteSteel("PIPE-2.CSV", {});
    MergeSectionTableUpdates();
    EXPECT_EQ(ReadBytes(folder.Steel("H.CSV")), hBefore);
    EXPECT_FALSE(fs::exists(folder.Steel("H.BAK")));
    EXPECT_TRUE(fs::exists(folder.Steel("PIPE.BAK")));
    EXPECT_FALSE(fs::exists(folder.Steel("PIPE-2.CSV")));
    EXPECT_EQ(textfile::ReadLines(folder.Steel("PIPE.CSV")).back(), "89.1,3.2,8.636,79.76,3.039,17.9");
}

TEST_F(SectionTables, LoadMergesPendingUpdatesFirst)
{
    folder.WriteEmptyTables();
    folder.WriteSteel("H.CSV", {kH200});
    folder.WriteSteel("H-2.CSV", {kH400});
    // The update is merged into the file before the file is read, so the 400 row is in memory
    // after this one call.
    LoadSectionTables();
    EXPECT_EQ(HShapeCount, 2);
    EXPECT_EQ(HShapeTable[2].Name, "H-400x200x8x13");
    EXPECT_FALSE(fs::exists(folder.Steel("H-2.CSV")));
}

struct FailureCase {
    const char* what;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing.
    void (*inject)();
    // True if the older backup must still be there byte for byte after the failure; false would
    // expect a copy of the current table in its place.
    bool backupUntouched;
};

TEST_F(SectionTables, AFailedMergeStepKeepsTableBackupAndUpdateFile)
{
    const std::vector<FailureCase> cases = {
        {"writing the temporary file", [] { textfile::testing::FailNextWrites(1); }, true},
        {"copying the backup",
         [] { korvel::core::testing::FailNextMergeStep(korvel::core::testing::MergeStep::CopyBackup); }, true},
        {"replacing the table",
         [] { korvel::core::testing::FailNextMergeStep(korvel::core::testing::MergeStep::ReplaceTable); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.WriteEmptyTables();
        folder.WriteSteel("H.CSV", {kH200});
        textfile::WriteLines(folder.Steel("H.BAK"), {"an older backup"});
        folder.WriteSteel("H-2.CSV", {kH400});
        const std::string table = ReadBytes(folder.Steel("H.CSV"));
        const std::string backup = ReadBytes(folder.Steel("H.BAK"));
        const std::string update = ReadBytes(folder.Steel("H-2.CSV"));

        // Armed after the files are in place, because the set-up writes through textfile as well
        // and could use up the failure meant for the merge.
        c.inject();
        port.messages.clear();
        port.Queue(ui::Answer::Ok);
        const std::vector<std::string> problems = MergeSectionTableUpdates();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(ReadBytes(folder.Steel("H.CSV")), table);
        EXPECT_EQ(ReadBytes(folder.Steel("H.BAK")), c.backupUntouched ? backup : table);
        EXPECT_EQ(ReadBytes(folder.Steel("H-2.CSV")), update);
        // Neither the temporary table nor the temporary backup may be left behind by a failed
        // step.
        EXPECT_FALSE(fs::exists(folder.Steel("H.$$$")));
        EXPECT_FALSE(fs::exists(folder.Steel("H.BAK.$$$")));
    }
    // Disarms any write failure still pending, so that the merge below runs undisturbed on the
    // files of the last case.
    textfile::testing::FailNextWrites(0);

    // the next merge, with nothing failing, goes through
    EXPECT_TRUE(MergeSectionTableUpdates().empty());
    EXPECT_FALSE(fs::exists(folder.Steel("H-2.CSV")));
    EXPECT_EQ(textfile::ReadLines(folder.Steel("H.CSV")).size(), 5u);
}

TEST_F(SectionTables, AFailedRemovalOfTheUpdateFileIsReportedAndRepeatsHarmlessly)
{
    folder.WriteEmptyTables();
    folder.WriteSteel("H.CSV", {kH200});
    folder.WriteSteel("H-2.CSV", {kH400});
    // Removing the update file comes after the table has been replaced, so the merge has already
    // taken effect when this step fails.
    korvel::core::testing::FailNextMergeStep(korvel::core::testing::MergeStep::RemoveUpdate);
    port.Queue(ui::Answer::Ok);
    EXPECT_EQ(MergeSectionTableUpdates().size(), 1u);
    EXPECT_TRUE(fs::exists(folder.Steel("H-2.CSV")));
    EXPECT_TRUE(MergeSectionTableUpdates().empty());  // the same rows again: replaced where they stand
    // Three headings and two rows. Had the second merge appended the 400 row again, there would be
    // six lines.
    EXPECT_EQ(textfile::ReadLines(folder.Steel("H.CSV")).size(), 5u);
}

TEST_F(SectionTables, AnUpdateWithoutItsTableIsReportedAndKept)
{
    // No tables are written here, so H.CSV does not exist. The other families are missing too but
    // have no update file, and a merge does not report them: one problem, not five.
    folder.WriteSteel("H-2.CSV", {kH400});
    port.Queue(ui::Answer::Ok);
    EXPECT_EQ(MergeSectionTableUpdates().size(), 1u);
    EXPECT_TRUE(fs::exists(folder.Steel("H-2.CSV")));
    EXPECT_FALSE(fs::exists(folder.Steel("H.CSV")));
}

TEST_F(SectionTables, MergeHasNoRowLimit)
{
    folder.WriteEmptyTables();
    std::vector<std::string> rows;
    for (int d = 1; d <= 3100; ++d) rows.push_back(std::to_string(d) + ",1,1,1,1,1");
    folder.WriteSteel("PIPE.CSV", rows);
    folder.WriteSteel("PIPE-2.CSV", {"5000,1,1,1,1,1"});
    EXPECT_TRUE(MergeSectionTableUpdates().empty());
    // Three headings, the 3100 rows of the table and the one new row.
    EXPECT_EQ(textfile::ReadLines(folder.Steel("PIPE.CSV")).size(), 3u + 3101u);
}

// --- Lookups ----------------------------------------------------------------

class SteelLookups : public SectionTables {
protected:
    // Writes one good row per family and does not load. The first lookup of each test loads the
    // tables, and as all five files are in order no answer has to be queued.
    void SetUp() override
    {
        folder.WriteEmptyTables();
        folder.WriteSteel("H.CSV", {kH200});
        folder.WriteSteel("BOX.CSV", {"100,100,3.2,12.13,187.3,187.3,3.93,3.93,37.46,37.46"});
        folder.WriteSteel("PIPE.CSV", {"89.1,3.2,8.636,79.76,3.039,17.9"});
        folder.WriteSteel("MIZO.CSV", {"150,75,6.5,10,10,5,23.71,861.1,116.9,6.026,2.221,114.8,22.38,2.276"});
        folder.WriteSteel("YAMA.CSV",
                          {"100,75,7,10,5,11.87,118,56.93,3.153,2.19,17,10.04,3.059,1.832,144.2,30.76,3.485,1.61,0.548"});
    }
};

TEST_F(SteelLookups, MetreDimensionsWithScale1000FindTheShapeInMetreUnits)
{
    ShapeProps p;
    // A value the lookup has no column for. It must come back unchanged, which shows that a hit
    // fills in fields and does not replace the whole record.
    p.X8 = 7;
    std::int16_t r1 = 0, r2 = 42;
    ASSERT_TRUE(FindSteelShape("H", 0.2, 0.1, 0.0055, 0.008, p, 1000.0, r1, r2));
    EXPECT_DOUBLE_EQ(p.A, 26.67 / 1e4);
    EXPECT_DOUBLE_EQ(p.Ix, 1810 / 1e8);
    EXPECT_DOUBLE_EQ(p.Iy, 134 / 1e8);
    EXPECT_DOUBLE_EQ(p.ix, 8.23 / 100);
    EXPECT_DOUBLE_EQ(p.iy, 2.24 / 100);
    EXPECT_DOUBLE_EQ(p.Zx, 181 / 1e6);
    EXPECT_DOUBLE_EQ(p.Zy, 26.7 / 1e6);
    EXPECT_EQ(p.X8, 7);
    EXPECT_EQ(r1, 8);
    EXPECT_EQ(r2, 42);  // an H hit leaves R2
}

TEST_F(SteelLookups, ABoxOfTwoThicknessesIsNeverFound)
{
    ShapeProps p;
    std::int16_t r1 = 3, r2 = 4;
    // The table knows one thickness per box, so the last two dimensions must be equal. The first
    // of them, 3.2, matches the row and the call still misses. The radii keep their 3 and 4 on a
    // miss as well as on a hit.
    EXPECT_FALSE(FindSteelShape("BOX", 100, 100, 3.2, 4.5, p, 1.0, r1, r2));
    ASSERT_TRUE(FindSteelShape("BOX", 100, 100, 3.2, 3.2, p, 1.0, r1, r2));
    EXPECT_DOUBLE_EQ(p.A, 12.13);
    EXPECT_EQ(r1, 3);
    EXPECT_EQ(r2, 4);
}

TEST_F(SteelLookups, APipeIgnoresD3AndD4AndHasEqualMoments)
{
    ShapeProps p;
    std::int16_t r1 = 0, r2 = 0;
    ASSERT_TRUE(FindSteelShape("PIPE", 89.1, 3.2, 0, 0, p, 1.0, r1, r2));
    EXPECT_EQ(p.Ix, p.Iy);
    EXPECT_DOUBLE_EQ(p.Ix, 79.76);
    // An unknown family is a plain miss, and family names are case sensitive.
    EXPECT_FALSE(FindSteelShape("T", 89.1, 3.2, 0, 0, p, 1.0, r1, r2));
    EXPECT_FALSE(FindSteelShape("pipe", 89.1, 3.2, 0, 0, p, 1.0, r1, r2));
}

TEST_F(SteelLookups, ChannelAndAngleHitsSetBothRadii)
{
    ShapeProps p;
    std::int16_t r1 = 0, r2 = 0;
    ASSERT_TRUE(FindSteelShape("MIZO", 150, 75, 6.5, 10, p, 1.0, r1, r2));
    EXPECT_EQ(r1, 10);
    EXPECT_EQ(r2, 5);
    ASSERT_TRUE(FindSteelShape("YAMA", 100, 75, 7, 10, p, 1.0, r1, r2));
    EXPECT_DOUBLE_EQ(p.Ix, 118);
    EXPECT_EQ(r2, 5);
}

TEST_F(SteelLookups, CentroidLookupsReturnTheRowOrTheFallback)
{
    double cx = 0, cy = 0;
    EXPECT_TRUE(LookupAngleShape(100, 75, 7, 10, cx, cy, 1.0));
    EXPECT_DOUBLE_EQ(cx, 3.059);
    EXPECT_DOUBLE_EQ(cy, 1.832);
    EXPECT_TRUE(LookupAngleShape(0.1, 0.075, 0.007, 0.01, cx, cy, 1000.0));
    // The table gives centimetres, so in metres 3.059 becomes 0.03059.
    EXPECT_DOUBLE_EQ(cx, 0.03059);

    // 65 x 65 x 6 is not in this table: (6·65² + 59·6²) / (2·(6·65 + 59·6)) / 10
    EXPECT_FALSE(LookupAngleShape(65, 65, 6, 8.5, cx, cy, 1.0));
    // That is 27474 / 1488 = 18.46 mm, or 1.846 cm. The fallback treats the angle as two
    // rectangles with sharp corners, so the radius of 8.5 has no part in it. The call returns
    // false but still sets both results.
    EXPECT_NEAR(cx, 27474.0 / 1488.0 / 10, 1e-12);
    EXPECT_NEAR(cy, 27474.0 / 1488.0 / 10, 1e-12);
    // unequal legs: Cx along leg A from the outer face of leg B
    EXPECT_FALSE(LookupAngleShape(100, 75, 10, 10, cx, cy, 1.0));
    // Leg A is a rectangle of 100 × 10 and the rest of leg B one of 65 × 10: 106500 / 3300 = 32.27
    // mm, or 3.227 cm. For Cy the legs change roles, which gives 65250 / 3300 = 19.77 mm.
    EXPECT_NEAR(cx, (10 * 100.0 * 100 + 65 * 100.0) / (2 * (1000.0 + 650)) / 10, 1e-12);
    EXPECT_NEAR(cy, (10 * 75.0 * 75 + 90 * 100.0) / (2 * (750.0 + 900)) / 10, 1e-12);

    EXPECT_TRUE(LookupChannelShape(150, 75, 6.5, 10, cy, 1.0));
    EXPECT_DOUBLE_EQ(cy, 2.276);
    EXPECT_TRUE(LookupChannelShape(0.15, 0.075, 0.0065, 0.01, cy, 1000.0));
    EXPECT_DOUBLE_EQ(cy, 0.02276);
}

TEST_F(SteelLookups, ChannelFallbackIsTheLargerRootOfItsQuadratic)
{
    const double h = 200, b = 90, t1 = 8, t2 = 13.5;
    double cy = 0;
    EXPECT_FALSE(LookupChannelShape(h, b, t1, t2, cy, 1.0));
    // With these dimensions X = 1600 + 2430 − 432 = 3598 and Y = 1728 − 6400 − 109350 = −114022,
    // so the larger root is about 28.6 mm and cy about 2.86 cm.
    const double X = h * t1 + 2 * b * t2 - 4 * t1 * t2;
    const double Y = 2 * t1 * t1 * t2 - h * t1 * t1 / 2 - b * b * t2;
    const double c = cy * 10;  // mm
    EXPECT_NEAR(t2 * c * c + X * c + Y, 0.0, 1e-6);
    // The check above would accept either root. Being greater than the smaller one settles which
    // it is.
    EXPECT_GT(c, (-X - std::sqrt(X * X - 4 * t2 * Y)) / (2 * t2));

    // a discriminant that is not positive gives −X/(2·t2)
    const double h2 = 10, b2 = 2, w2 = 1, f2 = 1;  // X = 10 + 4 − 4 = 10, Y = 2 − 5 − 4 = −7: D = 128 > 0
    // The discriminant is 128, so the larger root applies here: (11.31 − 10) / 2 = 0.657 mm.
    EXPECT_FALSE(LookupChannelShape(h2, b2, w2, f2, cy, 1.0));
    EXPECT_NEAR(cy * 10, (std::sqrt(128.0) - 10) / 2, 1e-12);

    std::string problem;
    // Set to 5 so that the 0 expected below must have been written by the call.
    cy = 5;
    // The quadratic is solved by dividing by 2·t2, which a flange of 0 makes impossible. The
    // function then returns false with cy = 0 and explains itself in the optional problem text.
    EXPECT_FALSE(LookupChannelShape(150, 75, 6.5, 0, cy, 1.0, &problem));
    EXPECT_EQ(cy, 0);
    EXPECT_FALSE(problem.empty());
}

TEST_F(SteelLookups, ABuiltUpHShapeIsFoundAmongItsOwnRowsAndNeverInTheSharedTable)
{
    ShapeProps p;
    std::int16_t r1 = 0, r2 = 0;
    // This miss also loads the tables. The row count and size taken next are therefore those of a
    // loaded table, and a load later in the test cannot change them.
    ASSERT_FALSE(FindSteelShape("H", 400, 200, 8, 13, p, 1.0, r1, r2));
    const int sharedRows = HShapeCount;
    const std::size_t sharedSize = HShapeTable.size();
    ShapeProps added;
    added.A = 83.37;
    added.Ix = 23460;
    // The list of own rows starts at index 0, without the unused first slot of the shared tables,
    // and FindHShapeIn searches it from there. The radius 12.5 goes to the even neighbour, 12.
    const std::vector<SteelShapeRec> own{BuiltUpHShape(400, 200, 8, 13, 12.5, added, 1.0)};
    EXPECT_EQ(own[0].Name, "H-400x200x8x13");
    EXPECT_EQ(own[0].R1, 12);
    ASSERT_TRUE(FindHShapeIn(own, 400, 200, 8, 13, p, 1.0, r1));
    EXPECT_DOUBLE_EQ(p.A, 83.37);
    EXPECT_EQ(r1, 12);
    // In metre units, as the table's rows are given.
    ASSERT_TRUE(FindHShapeIn(own, 0.4, 0.2, 0.008, 0.013, p, 1000, r1));
    EXPECT_DOUBLE_EQ(p.A, 83.37 / 1e4);
    EXPECT_DOUBLE_EQ(p.Ix, 23460 / 1e8);
    // A web of 9 in place of 8 is enough to miss.
    EXPECT_FALSE(FindHShapeIn(own, 400, 200, 9, 13, p, 1.0, r1));
    // The shared table knows nothing of it.
    EXPECT_EQ(HShapeCount, sharedRows);
    EXPECT_EQ(HShapeTable.size(), sharedSize);
    EXPECT_FALSE(FindSteelShape("H", 400, 200, 8, 13, p, 1.0, r1, r2));
}

TEST_F(SteelLookups, TorsionConstantsOfHChannelAndAngle)
{
    // Set to -1 so that an untouched result can be told from one set to 0. Type 2 has no torsion
    // constants here and leaves both as they are.
    double Iw = -1, J = -1;
    CalcTorsionConstants(2, 400, 200, 8, 13, 1740, Iw, J);
    EXPECT_EQ(Iw, -1);
    EXPECT_EQ(J, -1);

    // H: h = (400 − 13)/10 = 38.7 cm
    CalcTorsionConstants(1, 400, 200, 8, 13, 1740, Iw, J);
    // h is the distance between the flange centres, and the 1740 passed in is Iy: 435 × 1497.69 =
    // 651495.15. J adds up width × thickness³ / 3 over the plates: (87.88 + 19.81) / 3 = 35.9.
    EXPECT_NEAR(Iw, 1740 * 38.7 * 38.7 / 4, 1e-6);
    EXPECT_NEAR(J, (2 * 20 * 1.3 * 1.3 * 1.3 + 38.7 * 0.8 * 0.8 * 0.8) / 3, 1e-9);

    // channel from the table: A 23.71, Ix 861.1, Iy 116.9, Cy 2.276
    CalcTorsionConstants(6, 150, 75, 6.5, 10, 0, Iw, J);
    // Iy is passed as 0 for the channel, because its section values come from the MIZO row. h is
    // 15 − 1 = 14 cm between the flange centres, and e is the distance from the centroid to the
    // middle of the web, 2.276 − 0.65 / 2 = 1.951 cm.
    const double h = 14.0, tw = 0.65, tf = 1.0, e = 2.276 - 0.325;
    EXPECT_NEAR(Iw, h * h / 4 * (116.9 + 23.71 * e * e * (1 - 23.71 * h * h / (4 * 861.1))), 1e-9);
    EXPECT_NEAR(J, (2 * (7.5 - tw / 2) * tf * tf * tf + h * tw * tw * tw) / 3, 1e-12);

    // angle: a' = 6.5 − 0.3 = 6.2 cm, t = 0.6 cm
    CalcTorsionConstants(8, 65, 65, 6, 8.5, 0, Iw, J);
    // This angle is not in the YAMA table of the fixture, so both constants come from the
    // dimensions alone: Iw is about 2.86 and J about 0.893.
    EXPECT_NEAR(Iw, 6.2 * 6.2 * 6.2 * 0.216 / 18, 1e-12);
    EXPECT_NEAR(J, 2.0 / 3.0 * 6.2 * 0.216, 1e-12);

    std::string problem;
    // No row has a flange of 0, and the fallback for the centroid fails on it as well. Unlike type
    // 2, this sets both constants to 0 and fills in the problem text.
    CalcTorsionConstants(6, 150, 75, 6.5, 0, 0, Iw, J, &problem);
    EXPECT_EQ(Iw, 0);
    EXPECT_EQ(J, 0);
    EXPECT_FALSE(problem.empty());
}

}  // namespace
