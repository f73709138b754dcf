// What the table editors' plain parts keep: the lines of a table file that
// the sheet does not show go back into every save as they were, where they
// stood; a typed cell is taken only as the loader would take it; an empty
// number cell is named before a save.
#include "core/sections/table_editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "platform/textfile.h"
#include "sections_test_support.h"

using namespace korvel::core;
using korvel::testsupport::ReadBytes;
using korvel::core::sectiontest::CrLfLines;
using korvel::core::sectiontest::Joined;
using korvel::core::sectiontest::SettingsFolderGuard;
using korvel::core::sectiontest::Shipped;
using korvel::core::sectiontest::WriteBytes;
namespace fs = std::filesystem;
namespace textfile = korvel::textfile;

namespace {

using Grid = std::vector<std::vector<std::string>>;

// True when `part` is `whole` with some lines left out (order kept).
bool InOrderWithin(const std::vector<std::string>& part, const std::vector<std::string>& whole)
{
    std::size_t at = 0;
    for (const std::string& line : part) {
        while (at < whole.size() && whole[at] != line) ++at;
        if (at == whole.size()) return false;
        ++at;
    }
    return true;
}

class KeptLines : public ::testing::Test {
protected:
    SettingsFolderGuard folder;
};

struct Damage {
    const char* what;
    const char* table;    // the description's key
    const char* shipped;  // the file under programdata
    std::vector<std::string> (*damage)(std::vector<std::string> lines);
    std::size_t unread;  // lines the sheet does not show
    bool endNotice;
};

std::string FirstCellCleared(const std::string& line) { return line.substr(line.find(',')); }

const std::vector<Damage>& Damages()
{
    static const std::vector<Damage> damages = {
        {"a cleared first cell", "H", "鋼材TABLE/H.CSV",
         [](std::vector<std::string> l) {
             l.at(12) = FirstCellCleared(l.at(12));
             return l;
         },
         29, true},
        {"a record split over two lines", "H", "鋼材TABLE/H.CSV",
         [](std::vector<std::string> l) {
             const std::string whole = l.at(12);
             const std::size_t at = whole.find(',', whole.find(',') + 1);
             l.at(12) = whole.substr(0, at);
             l.insert(l.begin() + 13, whole.substr(at));
             return l;
         },
         2, false},
        {"a decimal comma and a byte that is no Shift-JIS", "PIPE", "鋼材TABLE/PIPE.CSV",
         [](std::vector<std::string> l) {
             l.at(6) += ",5";
             l.at(9) = "\xff" + l.at(9);
             return l;
         },
         2, false},
        {"a zero row with rows after it and a note", "YAMA", "鋼材TABLE/YAMA.CSV",
         [](std::vector<std::string> l) {
             l.insert(l.begin() + 5, "（注）以下は旧規格");
             l.insert(l.begin() + 20, "0,0,0");
             return l;
         },
         1 + 1 + 37, true},
        {"a timber section without its name", "断面", "木材TABLE/断面.CSV",
         [](std::vector<std::string> l) {
             l.at(8) = FirstCellCleared(l.at(8));
             return l;
         },
         1, false},
        {"a timber grade without its name", "材種", "木材TABLE/材種.CSV",
         [](std::vector<std::string> l) {
             l.at(4) = "  " + FirstCellCleared(l.at(4));
             return l;
         },
         1, false},
    };
    return damages;
}

const TableDescription& Describe(const std::string& key)
{
    if (const TableDescription* t = SteelTableDescription(key)) return *t;
    return *TimberTableDescription(key);
}

// Opened and saved untouched, a damaged table is the same file, byte for byte.
TEST_F(KeptLines, AnUntouchedDamagedTableSavesByteForByte)
{
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.what);
        const std::string bytes = Joined(d.damage(CrLfLines(Shipped(d.shipped))));
        const fs::path file = folder.Root() / d.shipped;
        WriteBytes(file, bytes);
        const TableDescription& table = Describe(d.table);
        const TableContents c = ReadTableContents(table, ReadTableFile(file));
        EXPECT_EQ(c.Kept.Between.size() + c.Kept.Tail.size(), d.unread);
        EXPECT_EQ(!c.EndNotice.empty(), d.endNotice) << c.EndNotice;
        EXPECT_EQ(c.Unreadable.empty(), d.endNotice && d.unread == c.Kept.Tail.size());
        SaveSectionTable(table, file, c.HeaderLines, c.Rows, c.Kept);
        EXPECT_EQ(ReadBytes(file), bytes);
    }
}

// Edited (a row deleted, one added, the order changed), the table still
// holds every line the sheet did not show, in their order, and the lines
// after the end stay after every row.
TEST_F(KeptLines, AnEditedDamagedTableKeepsEveryLineItDidNotShow)
{
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.what);
        const std::vector<std::string> lines = d.damage(CrLfLines(Shipped(d.shipped)));
        const fs::path file = folder.Root() / d.shipped;
        WriteBytes(file, Joined(lines));
        const TableDescription& table = Describe(d.table);
        const textfile::RecordLines read = ReadTableFile(file);
        const TableContents c = ReadTableContents(table, read);
        Grid rows = c.Rows;
        rows.erase(rows.begin() + 1);
        std::reverse(rows.begin(), rows.end());
        std::vector<std::string> added(static_cast<std::size_t>(table.ColumnCount()), "7");
        added[0] = "901";
        rows.push_back(added);
        SaveSectionTable(table, file, c.HeaderLines, rows, c.Kept);

        const std::vector<std::string> saved = CrLfLines(ReadBytes(file));
        std::vector<std::string> unread;
        for (const auto& k : c.Kept.Between) unread.push_back(k.Bytes);
        for (const auto& k : c.Kept.Tail) unread.push_back(k);
        EXPECT_TRUE(InOrderWithin(unread, saved));
        // the tail closes the file
        ASSERT_GE(saved.size(), c.Kept.Tail.size());
        EXPECT_EQ(std::vector<std::string>(saved.end() - static_cast<std::ptrdiff_t>(c.Kept.Tail.size()), saved.end()),
                  c.Kept.Tail);
        // read again, the rows are the rows saved
        const TableContents again = ReadTableContents(table, ReadTableFile(file));
        EXPECT_EQ(again.Rows.size(), rows.size());
        EXPECT_EQ(again.Kept.Between.size() + again.Kept.Tail.size(), d.unread);
    }
}

TEST(TypedCells, ACellTakesWhatTheLoaderTakesAsTheColumnsValue)
{
    const TableDescription& h = *SteelTableDescription("H");
    const TableDescription& yama = *SteelTableDescription("YAMA");
    const TableDescription& section = *TimberTableDescription("断面");
    const std::string max = "1.7976931348623157e308";
    struct Case {
        const TableDescription* table;
        int column;
        std::string text;
        std::string old;
        std::string why;  // empty: taken
    };
    const std::vector<Case> cases = {
        {&h, 8, "", "133.6", "空にはできません（0 のときは 0 と入力してください）"},
        {&h, 8, "  ", "133.6", "空にはできません（0 のときは 0 と入力してください）"},
        {&h, 8, "", "", ""},  // a new cell left empty
        {&h, 8, "0.5", "133.6", ""},
        {&h, 8, "1e-400", "133.6", "小さすぎて 0 と読まれるため使えません"},
        {&h, 8, max, "133.6", "大きすぎるため数値として読めません"},
        {&h, 8, "1e308", "133.6", ""},
        {&h, 5, "32767", "8", ""},
        {&h, 5, "40000", "8", "半径として大きすぎます（-32768 から 32767 までの値を入力してください）"},
        {&yama, 5, "1e6", "4", "半径として大きすぎます（-32768 から 32767 までの値を入力してください）"},
        {&yama, 6, "1e6", "4", ""},  // the area is no radius
        {&section, 8, "1e303", "2.23", "大きすぎるため数値として読めません"},  // kept × 10⁶
        {&section, 13, "1e306", "50.2", "大きすぎるため数値として読めません"}, // kept × 10³
        {&section, 10, "1e306", "25.7", ""},
        {&section, 1, "", "204", ""},  // a text column takes any text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypedCellProblem(*c.table, c.column, c.text, c.old), c.why)
            << c.table->Key << " " << c.column << " " << c.text;
    }
}

TEST(TypedCells, ASteelShapeTakesOnlyPositiveValuesAndRadiiOfZero)
{
    const std::string positive = "正の値ではありません（0 より大きい値を入力してください）";
    const std::string radius = "負の値です（半径は 0 以上の値です）";
    struct Case {
        const char* table;
        int column;
        const char* text;
        std::string why;  // empty: taken
    };
    const std::vector<Case> cases = {
        {"H", 10, "-5", positive},   // iy
        {"H", 10, "0", positive},
        {"H", 10, "-0", positive},
        {"H", 10, "2.488", ""},
        {"H", 1, "0", positive},     // H
        {"H", 3, "-6", positive},    // tw
        {"H", 6, "-21.59", positive},  // the area
        {"H", 7, "0", positive},     // Ix
        {"H", 5, "0", ""},           // r: a shape without fillets
        {"H", 5, "-8", radius},
        {"BOX", 7, "-1.965", positive},  // ix
        {"PIPE", 5, "0", positive},      // i
        {"MIZO", 5, "0", ""},            // r1
        {"MIZO", 6, "-4", radius},       // r2
        {"MIZO", 14, "0", positive},     // Cy
        {"YAMA", 4, "-1", radius},       // r1
        {"YAMA", 18, "-0.4823", positive},  // iv
        {"YAMA", 19, "0", positive},     // tanα
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypedCellProblem(*SteelTableDescription(c.table), c.column, c.text, "1"), c.why)
            << c.table << " " << c.column << " " << c.text;
    }
}

TEST(EmptyCells, AnEmptyNumberCellOfARowThatHoldsAnythingIsNamedUnlessTheFileHeldItEmpty)
{
    const TableDescription& pipe = *SteelTableDescription("PIPE");
    const Grid rows = {{"89.1", "3.2", "8.636", "79.76", "3.039", "17.9"},
                       {"101.6", "4", "", "146.3", "", "28.8"},
                       {"", "", "", "", "", ""},
                       {"114.3", "4.5", "15.52", "234.3", "3.887", ""}};
    const std::string all = EmptyNumberCells(pipe, rows);
    EXPECT_NE(all.find("2 行目の 3 列目（断面積）"), std::string::npos) << all;
    EXPECT_NE(all.find("2 行目の 5 列目（ｉx）"), std::string::npos) << all;
    EXPECT_NE(all.find("4 行目の 6 列目（Ｚx）"), std::string::npos) << all;
    EXPECT_EQ(all.find("3 行目"), std::string::npos) << all;
    // cells read empty from the file and untouched go back as they were
    const auto readEmpty = [](std::size_t row, int column) { return row == 2 && column == 5; };
    const std::string some = EmptyNumberCells(pipe, rows, readEmpty);
    EXPECT_EQ(some.find("2 行目の 5 列目"), std::string::npos) << some;
    EXPECT_NE(some.find("2 行目の 3 列目"), std::string::npos) << some;
    EXPECT_EQ(EmptyNumberCells(pipe, {rows[0], rows[2]}), "");
    // a timber name column is a text column
    const TableDescription& grade = *TimberTableDescription("材種");
    EXPECT_EQ(EmptyNumberCells(grade, {{"杉", "", "1", "2", "3", "4", "5"}}), "");
}

TEST(UnsavableRows, ATimberSectionWhoseValuesDoNotFitIsNotSaved)
{
    const TableDescription& section = *TimberTableDescription("断面");
    Grid rows = {{"204", "2x4", "1", "1", "1", "38", "89", "2.23", "0.41", "25.7", "11", "11", "50.2", "21.4"}};
    EXPECT_EQ(UnsavableRows(section, rows), "");
    rows[0][5] = "1e200";
    rows[0][6] = "1e200";  // thickness × width is beyond a double
    EXPECT_NE(UnsavableRows(section, rows).find("1 行目の値が大きすぎます"), std::string::npos);
}

}  // namespace
