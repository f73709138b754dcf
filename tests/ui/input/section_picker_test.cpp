// The section-definition dialog's rules without a window: the incoming row
// and its key, the picker rows of hand-typed tables, the species list, the
// starting boxes and the fields OK returns; and every shipped steel shape,
// picked and returned, found again by the steel table lookup.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/sections/steel_shapes.h"
#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "platform/utility.h"
#include "ui/input/section_picker.h"

using namespace korvel::ui;
namespace core = korvel::core;

namespace {

std::vector<std::string> FixtureLines(const std::string& relative)
{
    // The lines come back with their headings, which the picker functions expect to skip
    // themselves.
    return korvel::textfile::ReadLines(std::filesystem::path(KORVEL_FIXTURES_DIR) / "section_tables" / relative);
}

const SteelPicker& Picker(const std::string& kind)
{
    for (const SteelPicker& p : SteelPickers) {
        if (kind == p.kind) return p;
    }
    // An unknown kind ends the test with an exception, since there is no entry a reference could
    // be returned to.
    throw std::logic_error(kind);
}

}  // namespace

TEST(SectionPicker, IncomingRowFieldsTypeAndKey)
{
    // Fields are numbered from 1 like the grid columns. The dimensions are rewritten in short
    // form, so that 300.0 and 6.50 match the table's key whatever way they were typed, while the
    // blank φ stays blank for now.
    SectionFieldTexts f = IncomingSectionFields("1,2,300.0,150,6.50,9.0,,2100,810,,,");
    EXPECT_EQ(f[1], "1");
    EXPECT_EQ(f[3], "300");
    EXPECT_EQ(f[5], "6.5");
    EXPECT_EQ(f[6], "9");
    EXPECT_EQ(f[7], "");
    EXPECT_EQ(IncomingSectionType(f), 2);
    EXPECT_EQ(IncomingRowKey(f, 2), "H-300x150x6.5x9");

    // A box is listed with its larger side first, so a row typed as 150 x 300 has its fields
    // exchanged along with the key. Without that the table row 300x150 would not be found. The key
    // names the thickness once although the row carries it twice.
    f = IncomingSectionFields("2,3,150,300,9,9,,,,,,");
    EXPECT_EQ(IncomingRowKey(f, 3), "BOX-300x150x9");
    EXPECT_EQ(f[3], "300");
    EXPECT_EQ(f[4], "150");

    f = IncomingSectionFields(",,,,,,,,,,,");
    // Blank dimensions become "0", unlike the blank φ above, and a row without a type gives no
    // key.
    for (int k = 3; k <= 6; ++k) EXPECT_EQ(f[static_cast<std::size_t>(k)], "0");
    EXPECT_EQ(IncomingSectionType(f), 0);
    EXPECT_EQ(IncomingRowKey(f, 0), "");

    // The type is rounded with halves going to the even number: 8.5 gives 8 but 9.5 gives 10. What
    // falls outside 0 to 12, overflows or is no number becomes type 0.
    const struct {
        const char* type;
        int expected;
    } types[] = {{"7", 7}, {"8.5", 8}, {"9.5", 10}, {"12.4", 12}, {"13", 0}, {"-1", 0}, {"1E999", 0}, {"x", 0}};
    for (const auto& t : types) {
        f = IncomingSectionFields(std::string("1,") + t.type + ",105,105,1,,,,,,,");
        EXPECT_EQ(IncomingSectionType(f), t.expected) << t.type;
    }
    f = IncomingSectionFields("1,7,105,105,1,,,,,105角,スギ,");
    EXPECT_EQ(IncomingRowKey(f, 7), "木-105x105");
    EXPECT_EQ(f[10], "105角");
    EXPECT_EQ(f[11], "スギ");
    f = IncomingSectionFields("1,11,65,65,6,8.5,,,,,,");
    // The key follows the type passed in, not the 11 in the row; 12 gives the YAMA prefix.
    EXPECT_EQ(IncomingRowKey(f, 12), "YAMA-65x65x6x8.5");
}

TEST(SectionPicker, SteelRowsFromAHandTypedTable)
{
    // A quoted item, an equal line later and a record starting with 0 after
    // four rows.
    const PickerTable h = ReadSteelPicker(Picker("H"), FixtureLines("鋼材TABLE/H.CSV"), "H-300x150x6.5x9");
    // Rows are stored from index 0 while the selection counts from 1, like the number in the first
    // cell. The 300x150 shape is at index 1 and yet row 4 is selected: when equal shapes are
    // listed, the last match wins.
    ASSERT_EQ(h.rows.size(), 4U);
    EXPECT_EQ(h.rows[0][0], "1");
    EXPECT_EQ(h.rows[1][1], "  H- 300x 150x  6.5x  9.0");
    EXPECT_EQ(h.rows[1][2], "    46.780");
    EXPECT_EQ(h.rows[1][3], "  7210.00");
    EXPECT_EQ(h.rows[1][4], "   508.00");
    EXPECT_EQ(h.rows[2][1], "  H- 250x 125x  6.0x  9.0");
    EXPECT_EQ(h.rows[0][1], "  H- 200x 100x  5.5x  8.0");
    EXPECT_EQ(h.selected, 4);
    EXPECT_EQ(h.headings[1], "鋼材断面サイズ");

    // A key that the table lacks falls back to row 1, so the selection still points at a listed
    // row.
    EXPECT_EQ(ReadSteelPicker(Picker("H"), FixtureLines("鋼材TABLE/H.CSV"), "H-1x1x1x1").selected, 1);

    const PickerTable box = ReadSteelPicker(Picker("BOX"), FixtureLines("鋼材TABLE/BOX.CSV"), "BOX-300x150x9");
    ASSERT_EQ(box.rows.size(), 2U);
    EXPECT_EQ(box.selected, 2);
    EXPECT_EQ(box.rows[1][1], "  BOX- 300x 150x  9.0");

    const PickerTable pipe = ReadSteelPicker(Picker("PIPE"), FixtureLines("鋼材TABLE/PIPE.CSV"), "PIPE-89.1x3.2");
    EXPECT_EQ(pipe.rows[0][1], "  PIPE- 89.1x  3.2");
    EXPECT_EQ(pipe.rows[0][2], "     8.636");
}

TEST(SectionPicker, AMissingOrShortTableListsOneEmptySelectedRow)
{
    // The inputs are no file, headings cut short, headings alone, and a first record starting with
    // 0, which ends a steel table. Each must still leave one row to select, with five empty cells
    // for steel and six for timber.
    for (const std::vector<std::string>& lines :
         {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}, std::vector<std::string>{"a", "b", "c"},
          std::vector<std::string>{"a", "b", "c", "0,1,2"}}) {
        const PickerTable t = ReadSteelPicker(Picker("YAMA"), lines, "YAMA-1x1x1x1");
        ASSERT_EQ(t.rows.size(), 1U);
        EXPECT_EQ(t.rows[0], std::vector<std::string>(5));
        EXPECT_EQ(t.selected, 1);
        if (lines.size() > 3) continue;  // "0" is a name in the timber tables
        EXPECT_EQ(ReadTimberPicker(lines, "", "").rows, std::vector<std::vector<std::string>>{std::vector<std::string>(6)});
        EXPECT_EQ(ReadSpeciesList(lines, "スギ").names, std::vector<std::string>{""});
    }
}

TEST(SectionPicker, ARecordCutShortIsNotListed)
{
    // Three headings come before the records, and a steel H record needs twelve fields. The middle
    // record has four and is skipped without ending the list, so the 150 shape after it still
    // appears.
    const std::vector<std::string> lines{"h1", "h2", "h3", "100,100,6,8,8,21.59,377.9,133.6,4.184,2.488,75.59,26.72",
                                         "125,125,6.5,9", "150,150,7,10,8,39.65,1623,563,6.397,3.768,216.3,75.07"};
    const PickerTable h = ReadSteelPicker(Picker("H"), lines, "H-125x125x6.5x9");
    ASSERT_EQ(h.rows.size(), 2U);
    EXPECT_EQ(h.rows[1][1], "  H- 150x 150x  7.0x 10.0");
    EXPECT_EQ(h.rows[1][2], "    39.650");
    // The key names the skipped shape, so nothing matches and the first row is selected.
    EXPECT_EQ(h.selected, 1);
    // The table lookup reads the same rows, so a picked shape is always found.
    EXPECT_EQ(core::ReadTableRecords(lines, 12).size(), h.rows.size());
}

TEST(SectionPicker, TimberRowsAndSelection)
{
    const std::vector<std::string> lines = FixtureLines("木材TABLE/断面.CSV");
    // The record with an empty name is passed over; the row after it is listed.
    PickerTable t = ReadTimberPicker(lines, "", "木-105x105");
    ASSERT_EQ(t.rows.size(), 4U);
    EXPECT_EQ(t.rows[3][1], "150角");
    EXPECT_EQ(t.rows[3][0], "4");
    EXPECT_EQ(t.rows[0][1], "105角");
    EXPECT_EQ(t.rows[0][2], "105x105");
    // The area is the table's own figure, not the product of the sides: 105 x 105 would give
    // 11.025.
    EXPECT_EQ(t.rows[0][3], "    11.020");
    EXPECT_EQ(t.rows[0][4], "    10.13");
    EXPECT_EQ(t.rows[1][3], "    14.400");
    EXPECT_EQ(t.selected, 1);
    EXPECT_EQ(ReadTimberPicker(lines, "", "木-120x120").selected, 2);
    // By name the earlier of two rows wins (a row after the nameless one too);
    // a name the table lacks selects row 1.
    EXPECT_EQ(ReadTimberPicker(lines, " 105角 ", "木-120x120").selected, 1);
    EXPECT_EQ(ReadTimberPicker(lines, "150角", "木-120x120").selected, 4);
    // Once a name is given the key is not used as a second try: 木-120x120 alone would select row
    // 2, but the unknown name gives row 1.
    EXPECT_EQ(ReadTimberPicker(lines, "180角", "木-120x120").selected, 1);
    EXPECT_EQ(t.headings[3], "断面積(10^3mm2)");
}

TEST(SectionPicker, SpeciesListWithWholeNumberModuli)
{
    // The list starts with a blank entry for no species, so its selection counts from 0, unlike
    // the section pickers. A blank or unknown name selects that entry. Item data holds the moduli
    // as whole numbers in step with the names.
    const SpeciesList s = ReadSpeciesList(FixtureLines("木材TABLE/材種.CSV"), "ヒノキ 無等級");
    ASSERT_EQ(s.names.size(), 4U);
    EXPECT_EQ(s.names[0], "");
    EXPECT_EQ(s.names[1], "スギ 無等級");
    EXPECT_EQ(s.itemData, (std::vector<std::int32_t>{0, 7000, 9000, 10002}));
    EXPECT_EQ(s.selected, 2);
    EXPECT_EQ(ReadSpeciesList(FixtureLines("木材TABLE/材種.CSV"), "").selected, 0);
    EXPECT_EQ(ReadSpeciesList(FixtureLines("木材TABLE/材種.CSV"), "ベイマツ").selected, 0);
}

TEST(SectionPicker, BoxesArePaddedToTenCharactersNeverCut)
{
    // The width is counted in characters, not bytes: 木材 gets eight blanks in front. A longer text
    // is returned whole, because cutting it would change the number.
    EXPECT_EQ(RightAligned10("1.0"), "       1.0");
    EXPECT_EQ(RightAligned10("205000.123"), "205000.123");
    EXPECT_EQ(RightAligned10("205000.1234"), "205000.1234");
    EXPECT_EQ(RightAligned10("木材"), "        木材");
    EXPECT_EQ(SpeciesEText(7000, 1, 9.80665), "7000");
    // Units 0 divide the modulus by ten times the gravity factor: 7000 / 98.0665 = 71.38...
    EXPECT_EQ(SpeciesEText(7000, 0, 9.80665), "71.380134908455");
    EXPECT_EQ(SpeciesEText(10002, 0, 9.80665), "101.992015622052");

    SectionFieldTexts empty = IncomingSectionFields(",,,,,,,,,,,");
    // StartBoxTexts also writes to the fields it is given: the blank φ becomes "1.0" in field 7 as
    // well as in its box. Check the fields after the call, not before. The type decides which
    // dimension boxes are filled, text2 for type 0 and text3 for type 1.
    DialogBoxTexts b = StartBoxTexts(empty, 0);
    EXPECT_EQ(b.text1[0], "");
    EXPECT_EQ(b.text1[1], "       1.0");
    EXPECT_EQ(empty[7], "1.0");
    EXPECT_EQ(b.text1[2], "");
    EXPECT_EQ(b.text1[3], "");
    EXPECT_EQ(b.text2[0], "         0");
    EXPECT_EQ(b.text2[2], "         0");
    EXPECT_EQ(b.text3[0], "");

    // A φ of -1 is replaced by 1.0 just like a blank one, a zero in field 9 leaves its box empty,
    // and 60.0 is shown as 60.
    SectionFieldTexts f = IncomingSectionFields("123456789012,1,30,60.0,1.2,1500,-1,2100,0,,,");
    b = StartBoxTexts(f, 1);
    EXPECT_EQ(b.text1[0], "123456789012");
    EXPECT_EQ(b.text1[1], "       1.0");
    EXPECT_EQ(b.text1[2], "      2100");
    EXPECT_EQ(b.text1[3], "");
    EXPECT_EQ(b.text3[1], "        60");
    EXPECT_EQ(b.text3[3], "      1500");
    EXPECT_EQ(b.text2[0], "");
}

TEST(SectionPicker, OkReturnsTheFieldsOfTheChosenType)
{
    // The boxes hold values for several types at once, so the cases show that the chosen type
    // alone decides which are returned. The padding of the boxes is trimmed on the way out.
    DialogEntries e;
    e.boxes.text1 = {"         1", "       1.0", "      2100", "       810"};
    e.boxes.text2 = {"   50", "  2000", "  25"};
    e.boxes.text3 = {"30", "60", "1.2", "1500"};
    e.pickedName = "  BOX- 300x 150x  9.0";
    e.sizeText = "105x105";
    e.species = "スギ 無等級";
    // Type 0 puts its third box in field 6 and leaves 5 empty. Type 6 repeats the single BOX
    // thickness in both fields. Steel dimensions are taken from the picked name, while timber
    // types 7 and 8 take them from the size text, put 1 in field 5 and add both names.
    const struct {
        int type;
        const char* picked;
        const char* text;
    } cases[] = {
        {0, "", "1,0,50,2000,,25,1.0,2100,810,,,"},
        {1, "", "1,1,30,60,1.2,1500,1.0,2100,810,,,"},
        {2, "  H- 300x 150x  6.5x  9.0", "1,2,300,150,6.5,9.0,1.0,2100,810,,,"},
        {6, "  BOX- 300x 150x  9.0", "1,6,300,150,9.0,9.0,1.0,2100,810,,,"},
        {4, "  PIPE- 89.1x  3.2", "1,4,89.1,3.2,,,1.0,2100,810,,,"},
        {7, "105角", "1,7,105,105,1,,1.0,2100,810,105角,スギ 無等級,"},
        {8, " 105角 ", "1,8,105,105,1,,1.0,2100,810,105角,スギ 無等級,"},
        {12, "  YAMA-  65x  65x  6.0x  8.5", "1,12,65,65,6.0,8.5,1.0,2100,810,,,"},
        // A blank row of an empty table: the missing values are empty.
        {11, "", "1,11,,,,,1.0,2100,810,,,"},
        {9, "  MIZO- 100x  50", "1,9,100,50,,,1.0,2100,810,,,"},
    };
    for (const auto& c : cases) {
        e.type = c.type;
        e.pickedName = c.picked;
        EXPECT_EQ(SectionFieldsText(OkSectionFields(e)), c.text) << c.type;
    }
    // The second argument is how many dimensions to take from the text.
    EXPECT_EQ(ShapeDimensions("105x105", 2), (std::vector<std::string>{"105", "105"}));
}

TEST(SectionPicker, EveryShippedSteelShapeIsFoundAgainAfterOk)
{
    const std::string saved = core::SettingsFolder;
    core::SettingsFolder = std::string(KORVEL_SOURCE_DIR) + "/programdata/";
    // Drops tables that another test may have loaded from its own folder; the lookup below must
    // read the same files as the picker.
    core::ClearSectionTables();
    const struct {
        const char* kind;
        int type;
    } families[] = {{"H", 2}, {"BOX", 3}, {"PIPE", 4}, {"MIZO", 9}, {"YAMA", 11}};
    for (const auto& family : families) {
        const SteelPicker& picker = Picker(family.kind);
        const PickerTable table = ReadSteelPicker(
            picker, korvel::textfile::ReadLines(std::filesystem::path(core::SettingsFolder) / picker.file), "");
        // A missing file would list one empty row, so more than one is required to show that real
        // data was read.
        ASSERT_GT(table.rows.size(), 1U) << family.kind;
        for (const auto& row : table.rows) {
            DialogEntries e;
            e.type = family.type;
            e.pickedName = row[1];
            // Sends the displayed name through the same step as the OK button. If the name rounded
            // a dimension too far, the lookup below would miss the shape.
            const SectionFieldTexts f = OkSectionFields(e);
            korvel::core::ShapeProps props;
            std::int16_t r1 = 0;
            std::int16_t r2 = 0;
            using korvel::numtext::Val;
            ASSERT_TRUE(core::FindSteelShape(family.kind, Val(f[3]), Val(f[4]), Val(f[5]), Val(f[6]), props, 1.0, r1,
                                             r2))
                << row[1];
            // Comparing the area shows that the lookup found the very row that was picked, not
            // just one with similar dimensions.
            EXPECT_EQ(korvel::FormatNumberText(props.A, "#####0.000"), row[2]) << row[1];
        }
    }
    core::ClearSectionTables();
    core::SettingsFolder = saved;
}

namespace {

std::vector<std::string> PickerNames(const PickerTable& table)
{
    std::vector<std::string> names;
    for (const auto& row : table.rows) names.push_back(row[1]);
    return names;
}

template <typename Rec>
std::vector<std::string> TableNames(const std::vector<Rec>& table, int count)
{
    std::vector<std::string> names;
    // The loaded tables count from 1: element 0 is a filler, and the record at index count is the
    // last.
    for (int i = 1; i <= count; ++i) names.push_back(table[static_cast<std::size_t>(i)].Name);
    return names;
}

}  // namespace

// The picker offers exactly the sections that the analysis's section table and
// the timber design's table load from the same file, whatever is wrong with a
// line of it; and the species the design loads.
TEST(SectionPicker, TimberListsTheSectionsAndGradesBothLoadersTake)
{
    // The process number keeps test programs running at the same time out of each other's folder,
    // and the removal below clears what an earlier run with the same number left.
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("korvel_picker_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "木材TABLE");
    const std::string saved = core::SettingsFolder;
    core::SettingsFolder = root.string() + "/";
    ScriptedUiPort port;
    const auto write = [&root](const char* file, const std::vector<std::string>& records) {
        // The loaders expect three headings, so the records have to start on the fourth line.
        std::vector<std::string> lines{"h1", "h2", "h3"};
        lines.insert(lines.end(), records.begin(), records.end());
        korvel::textfile::WriteLines(root / "木材TABLE" / file, lines);
    };
    // These two good records stand around the one under test. That 150角 is still listed shows that
    // a bad line is skipped and does not end the reading.
    const std::string a = "105角,105x105,1,1,1,105,105,10.13,10.13,30.3,30.3,30.3,192.9,192.9";
    const std::string z = "150角,150x150,1,1,1,150,150,42.19,42.19,43.3,43.3,43.3,562.5,562.5";
    struct Case {
        const char* what;
        std::string middle;
        std::vector<std::string> listed;
    };
    // 1e308 is a readable double and the row is refused all the same, so being a number is not
    // enough. In the bad cases the three readers must drop the same row; a picker that listed it
    // would offer a section the calculation could not find.
    const std::vector<Case> cases{
        {"a blank name", ",無名,1,1,1,90,90,5.47,5.47,26,26,26,121.5,121.5", {"105角", "150角"}},
        {"a name of blanks", "   ,無名,1,1,1,90,90,5.47,5.47,26,26,26,121.5,121.5", {"105角", "150角"}},
        {"a value too large to keep", "90角,90x90,1,1,1,90,90,1e308,5.47,26,26,26,121.5,121.5", {"105角", "150角"}},
        {"a value that is no number", "90角,90x90,1,1,1,90,90,abc,5.47,26,26,26,121.5,121.5", {"105角", "150角"}},
        {"a short record", "90角,90x90,1,1,1,90", {"105角", "150角"}},
        {"a good row", "90角,90x90,1,1,1,90,90,5.47,5.47,26,26,26,121.5,121.5", {"105角", "90角", "150角"}},
    };
    for (const Case& c : cases) {
        // Adds the case's description to failures in the loop body, since the checks themselves do
        // not name it.
        SCOPED_TRACE(c.what);
        write("断面.CSV", {a, c.middle, z});
        write("材種.CSV", {"スギ 無等級,SUGI,17.7,13.5,22.2,1.8,7000", ",無名,1,1,1,1,1", "ヒノキ 無等級,HINO,20.7,16.2,26.7,2.1,9000"});
        // More answers than needed may be queued, because the leftovers are cleared at the end of
        // the round and cannot reach the next case.
        port.Queue(Answer::Ok, 4);
        const PickerTable picker = ReadTimberPicker(
            korvel::textfile::ReadLines(root / "木材TABLE" / "断面.CSV"), "", "");
        std::vector<std::string> problems;
        // The analysis table and the design tables are separate globals with separate loaders, so
        // both are run on the files just written.
        core::LoadTimberSectionTable(core::SettingsFolder, problems);
        core::LoadTimberTables(core::SettingsFolder);
        EXPECT_EQ(PickerNames(picker), c.listed);
        EXPECT_EQ(TableNames(core::TimberSectionTable, core::TimberSectionTableCount), c.listed);
        EXPECT_EQ(TableNames(core::TimberSections, core::TimberSectionCount), c.listed);
        const SpeciesList species =
            ReadSpeciesList(korvel::textfile::ReadLines(root / "木材TABLE" / "材種.CSV"), "ヒノキ 無等級");
        EXPECT_EQ(species.names, (std::vector<std::string>{"", "スギ 無等級", "ヒノキ 無等級"}));
        // Skips the list's blank first entry, which has no counterpart among the loaded grades.
        EXPECT_EQ(std::vector<std::string>(species.names.begin() + 1, species.names.end()),
                  TableNames(core::TimberGrades, core::TimberGradeCount));
        EXPECT_EQ(species.selected, 2);
        port.answers.clear();
    }
    // Returns the globals to their empty form, one filler element and a count of 0, and clears the
    // loaded flag so that a later test does not work with records from the temporary folder.
    core::TimberSectionTable.assign(1, core::TimberSectionRec{});
    core::TimberSectionTableCount = 0;
    core::TimberSections.assign(1, core::TimberSectionRec{});
    core::TimberSectionCount = 0;
    core::TimberGrades.assign(1, core::TimberGradeRec{});
    core::TimberGradeCount = 0;
    core::TimberTablesLoaded = false;
    core::LostTimberSections.clear();
    core::SettingsFolder = saved;
    std::filesystem::remove_all(root);
}
