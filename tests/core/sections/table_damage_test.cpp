// The shipped section tables with one line damaged as a file gets damaged: a
// record split by a line end at the places that used to lose or change rows,
// a cleared, zero or empty cell, a value that must be positive, a character
// cut in two. Each case: the damaged line is named, every other row reads as
// shipped (no row of another line changed, none added), and the shape of the
// damaged line is refused where a model names it, never computed from its
// dimensions. (tests/design/steel/table_damage_test.cpp runs every variant.)
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/sections/section_props.h"
#include "core/sections/steel_shapes.h"
#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "platform/ui_port.h"
#include "sections_test_support.h"

using namespace korvel::core;
using korvel::core::sectiontest::CrLfLines;
using korvel::core::sectiontest::Joined;
using korvel::core::sectiontest::SettingsFolderGuard;
using korvel::core::sectiontest::Shipped;
using korvel::core::sectiontest::WriteBytes;
namespace ui = korvel::ui;

namespace {

using Lines = std::vector<std::string>;

// Line `number` (from 1) split before byte `at`.
std::function<void(Lines&)> Split(std::size_t number, std::size_t at)
{
    return [=](Lines& lines) {
        const std::string whole = lines.at(number - 1);
        lines.at(number - 1) = whole.substr(0, at);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(number), whole.substr(at));
    };
}

// Line `number` split before the first occurrence of `text` after `from`.
std::function<void(Lines&)> SplitBefore(std::size_t number, const std::string& text, std::size_t from = 0)
{
    return [=](Lines& lines) { Split(number, lines.at(number - 1).find(text, from))(lines); };
}

// Cell `column` (from 1) of line `number` replaced.
std::function<void(Lines&)> Cell(std::size_t number, int column, const std::string& value)
{
    return [=](Lines& lines) {
        std::vector<std::string> cells = TableLineItems(lines.at(number - 1));
        cells.at(static_cast<std::size_t>(column - 1)) = value;
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
        lines.at(number - 1) = line;
    };
}

struct Case {
    const char* what;
    const char* file;  // under the settings folder
    std::function<void(Lines&)> damage;
    std::vector<std::string> notice;  // the problems of the load
    std::vector<std::string> lost;    // the shipped rows that are not read
    std::vector<std::string> refusal; // for each of them, a part of the refusal of a model naming it
};

class TableDamage : public ::testing::Test {
protected:
    void SetUp() override { folder.WriteShippedTables(); }
    std::vector<std::string> Load()
    {
        SettingsFolderGuard::Reset();
        port.answers.clear();
        port.Queue(ui::Answer::Ok, 2);
        std::vector<std::string> problems = LoadSectionTables();
        const std::vector<std::string> design = LoadTimberTables();
        for (const std::string& p : design) {
            if (std::find(problems.begin(), problems.end(), p) == problems.end()) problems.push_back(p);
        }
        return problems;
    }

    SettingsFolderGuard folder;
    ui::ScriptedUiPort port;
};

// Every steel row and timber section of a load, by name.
std::map<std::string, SteelShapeRec> SteelRows()
{
    std::map<std::string, SteelShapeRec> rows;
    for (const auto* table : {&HShapeTable, &BoxShapeTable, &PipeShapeTable, &ChannelShapeTable, &AngleShapeTable})
        for (std::size_t i = 1; i < table->size(); ++i) rows.emplace((*table)[i].Name, (*table)[i]);
    return rows;
}

std::vector<std::string> TimberNames()
{
    std::vector<std::string> names;
    for (int i = 1; i <= TimberSectionTableCount; ++i) names.push_back(TimberSectionTable[static_cast<std::size_t>(i)].Name);
    for (int i = 1; i <= TimberGradeCount; ++i) names.push_back("grade " + TimberGrades[static_cast<std::size_t>(i)].Name);
    return names;
}

// Why a model naming the shape or timber section is refused (empty when it is taken).
std::string Refusal(const std::string& name)
{
    SectionProperties s;
    if (name.rfind("grade ", 0) == 0) {
        std::string grade = name.substr(6);
        return FindTimberGrade(grade) == 0 ? "no grade " + name.substr(6) : std::string();
    }
    const std::size_t dash = name.find('-');
    const std::string code = dash == std::string::npos ? "" : name.substr(0, dash);
    const std::int16_t type = code == "H" ? 2 : code == "BOX" ? 3 : code == "PIPE" ? 4 : code == "MIZO" ? 9 : code == "YAMA" ? 11 : 7;
    if (type == 7) {
        // a timber section, with its shipped thickness and width
        const std::map<std::string, std::pair<double, double>> sizes = {
            {"204", {38, 89}}, {"2-204", {76, 89}}, {"2-206", {76, 140}}};
        const auto [t, w] = sizes.at(name);
        std::string found = name;
        if (FindTimberSection(found) != 0) return {};
        return CalcSectionProperties(7, name, t / 1000, w / 1000, 0, 0, s);
    }
    std::vector<double> d;
    std::string dims = name.substr(dash + 1);
    for (char& c : dims)
        if (c == 'x') c = ',';
    for (const std::string& item : TableLineItems(dims)) d.push_back(std::stod(item));
    d.resize(4, 0.0);
    if (type == 3) d[3] = d[2];
    const std::string typed = SectionDimensionProblem(type, "", d[0], d[1], d[2], d[3]);
    const std::string solved = CalcSectionProperties(type, "", d[0] / 1000, d[1] / 1000, d[2] / 1000, d[3] / 1000, s);
    EXPECT_EQ(typed, solved) << name;
    EXPECT_EQ(s.A, 0.0) << name;
    return solved;
}

TEST_F(TableDamage, ADamagedLineCostsOnlyItsOwnShapeWhichIsNamedAndRefusedWhereUsed)
{
    const std::string h = "鋼材TABLE/H.CSV";
    const std::string split21 = h + " の 21 行目と 22 行目は、1 行分の値が 2 行に分かれているため読めません。この 2 行は読み込みません。";
    const std::string at21 = "H-588x300x12x20 は 鋼材TABLE/H.CSV の 21 行目にありますが、その行が読めないため";
    const std::string at4 = "H-100x100x6x8 は 鋼材TABLE/H.CSV の 4 行目にありますが、その行が読めないため";
    const std::vector<Case> cases{
        {"split just before its first comma", "鋼材TABLE/H.CSV", SplitBefore(21, ","), {split21}, {"H-588x300x12x20"}, {at21}},
        {"split inside its first cell", "鋼材TABLE/H.CSV", Split(21, 2), {split21}, {"H-588x300x12x20"}, {at21}},
        {"split inside the name's cells", "鋼材TABLE/H.CSV", SplitBefore(21, "0,12"), {split21}, {"H-588x300x12x20"}, {at21}},
        {"split after its last comma", "鋼材TABLE/H.CSV", SplitBefore(4, "26.72"),
         {h + " の 4 行目と 5 行目は、1 行分の値が 2 行に分かれているため読めません。この 2 行は読み込みません。"},
         {"H-100x100x6x8"}, {at4}},
        {"split inside its last cell", "鋼材TABLE/H.CSV", SplitBefore(21, ".6", 50), {split21}, {"H-588x300x12x20"}, {at21}},
        // "2" could also start the next row ("2125,125,6.5,9,..."), but not with an area of 30 cm²
        {"split inside its last cell where the rest could start the next row", "鋼材TABLE/H.CSV", Split(4, 54),
         {h + " の 4 行目と 5 行目は、1 行分の値が 2 行に分かれているため読めません。この 2 行は読み込みません。"},
         {"H-100x100x6x8"}, {at4}},
        // ".7" could as well start the name of the next section: neither is taken
        {"a timber row split inside its last cell", "木材TABLE/断面.CSV", Split(9, 66),
         {"木材TABLE/断面.CSV の 9 行目と 10 行目は、1 行分の値が 2 行に分かれているため読めません。この 2 行は読み込みません。",
          "木材TABLE/断面.CSV の 11 行目は、10 行目がこの行の始まりかもしれないため読めません。この行は読み込みません。"},
         {"2-204", "2-206"},
         {"2-204 は 木材TABLE/断面.CSV の 9 行目にありますが", "2-206 は 木材TABLE/断面.CSV の 11 行目にありますが"}},
        {"its first cell cleared", "鋼材TABLE/H.CSV", Cell(21, 1, ""),
         {h + " は 21 行目（1 番目の値が 0 か空の行）で表が終わっています。"
              "その後の 20 行は読み込みません。"},
         {"H-588x300x12x20"},
         {"H-588x300x12x20 は 鋼材TABLE/H.CSV の 21 行目の断面かもしれませんが、その行で表が終わっているため"}},
        {"its first cell 0", "鋼材TABLE/H.CSV", Cell(21, 1, "0"),
         {h + " は 21 行目（1 番目の値が 0 か空の行）で表が終わっています。"
              "その後の 20 行は読み込みません。"},
         {"H-588x300x12x20"},
         {"H-588x300x12x20 は 鋼材TABLE/H.CSV の 21 行目の断面かもしれませんが、その行で表が終わっているため"}},
        {"the last row's first cell cleared", "鋼材TABLE/H.CSV", Cell(41, 1, ""),
         {h + " は 41 行目（1 番目の値が 0 か空の行）で表が終わっています。この行のほかの値は読み込みません。"},
         {"H-600x200x11x17"},
         {"H-600x200x11x17 は 鋼材TABLE/H.CSV の 41 行目の断面かもしれませんが、その行で表が終わっているため"}},
        {"an empty value", "鋼材TABLE/H.CSV", Cell(4, 12, ""),
         {h + " の 4 行目の 12 番目の値（Ｚy）が空のため読めません。この行は読み込みません。"}, {"H-100x100x6x8"}, {at4}},
        {"a radius of gyration that is not positive", "鋼材TABLE/H.CSV", Cell(4, 10, "-5"),
         {h + " の 4 行目の 10 番目の値（ｉy = -5）は正の値でないため読めません。この行は読み込みません。"},
         {"H-100x100x6x8"}, {at4}},
        // the 0 may be the row's last digit: it costs that row, and the table goes on
        {"a lone last digit 0 on the next line", "鋼材TABLE/BOX.CSV", Split(64, 45),
         {"鋼材TABLE/BOX.CSV の 64 行目は、65 行目がこの行の続きかもしれないため読めません。この行は読み込みません。"},
         {"BOX-200x150x9"},
         {"BOX-200x150x9 は 鋼材TABLE/BOX.CSV の 64 行目にありますが、その行が読めないため"}},
        {"an angle split inside its last number", "鋼材TABLE/YAMA.CSV", SplitBefore(5, "000"),
         {"鋼材TABLE/YAMA.CSV の 5 行目は、6 行目がこの行の続きかもしれないため読めません。この行は読み込みません。"},
         {"YAMA-30x30x3x4"},
         {"YAMA-30x30x3x4 は 鋼材TABLE/YAMA.CSV の 5 行目にありますが、その行が読めないため"}},
        {"a timber name split", "木材TABLE/断面.CSV", Split(9, 3),
         {"木材TABLE/断面.CSV の 9 行目と 10 行目は、1 行分の値が 2 行に分かれているため読めません。この 2 行は読み込みません。"},
         {"2-204"}, {"2-204 は 木材TABLE/断面.CSV の 9 行目にありますが"}},
        {"a timber name cleared", "木材TABLE/断面.CSV", Cell(4, 1, ""),
         {"木材TABLE/断面.CSV の 4 行目は名称が空のため読めません。この行は読み込みません。"},
         {"204"}, {"204 は 木材TABLE/断面.CSV の 4 行目の断面かもしれませんが"}},
        {"a grade split between the two bytes of a character", "木材TABLE/材種.CSV", Split(4, 2),
         {"木材TABLE/材種.CSV の 4 行目と 5 行目は、1 行分の値が 2 行に分かれているため読めません。この 2 行は読み込みません。"},
         {"grade D．Fir-L 1級"}, {"no grade D．Fir-L 1級"}},
    };

    ASSERT_TRUE(Load().empty());
    const std::map<std::string, SteelShapeRec> shipped = SteelRows();
    const std::vector<std::string> shippedTimber = TimberNames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // the file's lines are CP932 bytes: a split may fall inside a character
        std::vector<std::string> lines = CrLfLines(Shipped(c.file));
        c.damage(lines);
        WriteBytes(folder.Root() / c.file, Joined(lines));

        EXPECT_EQ(Load(), c.notice);
        bool ended = false;
        for (const std::string& n : c.notice) ended = ended || n.find("で表が終わっています") != std::string::npos;
        const std::string file = c.file;
        const std::string family = file.substr(file.find('/') + 1, file.find('.') - file.find('/') - 1) + "-";
        // every other row as shipped, none added
        const std::map<std::string, SteelShapeRec> rows = SteelRows();
        for (const auto& [name, row] : shipped) {
            const bool lost = std::find(c.lost.begin(), c.lost.end(), name) != c.lost.end();
            const auto at = rows.find(name);
            if (lost) {
                EXPECT_EQ(at, rows.end()) << name;
                continue;
            }
            if (at == rows.end() && ended && name.rfind(family, 0) == 0) continue;  // after the end: TableEnds

            ASSERT_NE(at, rows.end()) << name;
            EXPECT_EQ(at->second.A, row.A) << name;
            EXPECT_EQ(at->second.Ix, row.Ix) << name;
            EXPECT_EQ(at->second.iy, row.iy) << name;
            EXPECT_EQ(at->second.Zy, row.Zy) << name;
            EXPECT_EQ(at->second.R1, row.R1) << name;
        }
        for (const auto& [name, row] : rows) EXPECT_EQ(shipped.count(name), 1u) << "a row no line holds: " << name;
        std::vector<std::string> timber = shippedTimber;
        for (const std::string& name : c.lost) timber.erase(std::remove(timber.begin(), timber.end(), name), timber.end());
        EXPECT_EQ(TimberNames(), timber);
        // the damaged line's shape is refused where a model names it
        for (std::size_t i = 0; i < c.lost.size(); ++i) {
            const std::string why = Refusal(c.lost[i]);
            EXPECT_NE(why.find(c.refusal[i]), std::string::npos) << c.lost[i] << ": " << why;
        }
        WriteBytes(folder.Root() / c.file, Shipped(c.file));
    }
}

}  // namespace
