// The tables in memory are known with the bytes their files had when they
// were read: tables whose files changed since are read again before work
// starts, and a listing made with other rows than the files hold is known.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/result_set.h"
#include "core/sections/steel_tables.h"
#include "core/sections/table_reads.h"
#include "core/sections/timber_tables.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "sections_test_support.h"

using namespace korvel::core;
using korvel::core::sectiontest::SettingsFolderGuard;
namespace ui = korvel::ui;
namespace textfile = korvel::textfile;

namespace {

class TableReads : public ::testing::Test {
protected:
    void SetUp() override { folder.WriteShippedTables(); }
    void TearDown() override { TimberTablesLoaded = false; }

    // Line `number` (from 1) of a table file with `from` replaced by `to`.
    void Edit(const std::string& file, std::size_t number, const std::string& from, const std::string& to)
    {
        const auto path = folder.Root() / file;
        std::vector<std::string> lines = textfile::ReadLines(path);
        const std::size_t at = lines.at(number - 1).find(from);
        ASSERT_NE(at, std::string::npos) << lines.at(number - 1);
        lines.at(number - 1).replace(at, from.size(), to);
        textfile::WriteLines(path, lines);
    }

    static const SteelShapeRec* H(const std::string& name)
    {
        for (std::size_t i = 1; i < HShapeTable.size(); ++i)
            if (HShapeTable[i].Name == name) return &HShapeTable[i];
        return nullptr;
    }

    SettingsFolderGuard folder;
    ui::ScriptedUiPort port;
};

TEST_F(TableReads, LoadedTablesWhoseFileChangedAreReadAgainAndOthersStayAsTheyAre)
{
    LoadSectionTables();
    ASSERT_NE(H("H-588x300x12x20"), nullptr);
    EXPECT_EQ(H("H-588x300x12x20")->Ix, 114400);
    EXPECT_TRUE(TablesUnchanged(SectionTablesFrom.Files));
    const TablesRead before = SectionTablesFrom;

    Edit("鋼材TABLE/H.CSV", 21, ",114400,", ",343200,");
    EXPECT_FALSE(TablesUnchanged(SectionTablesFrom.Files));
    // Loaded, the tables keep their rows until work starts.
    EXPECT_EQ(H("H-588x300x12x20")->Ix, 114400);
    RefreshLoadedTables();
    ASSERT_NE(H("H-588x300x12x20"), nullptr);
    EXPECT_EQ(H("H-588x300x12x20")->Ix, 343200);
    EXPECT_TRUE(TablesUnchanged(SectionTablesFrom.Files));
    // What the load before read stays what it read.
    EXPECT_FALSE(TablesUnchanged(before.Files));

    // Tables not loaded are not loaded by a refresh.
    ClearSectionTables();
    Edit("鋼材TABLE/H.CSV", 21, ",343200,", ",114400,");
    RefreshLoadedTables();
    EXPECT_EQ(SectionTablesLoaded, 0);
    // A run takes them loaded, with what their load read.
    const TablesRead used = UseSectionTables();
    EXPECT_EQ(SectionTablesLoaded, -1);
    EXPECT_EQ(H("H-588x300x12x20")->Ix, 114400);
    EXPECT_EQ(used.Files.size(), SectionTableFileNames().size());
    EXPECT_TRUE(TablesUnchanged(used.Files));
}

TEST_F(TableReads, AGradeEditReadsTheGradesAgain)
{
    LoadTimberTables();
    ASSERT_GE(TimberGradeCount, 1);
    EXPECT_EQ(TimberGrades[1].Name, "D．Fir-L 1級");
    EXPECT_EQ(TimberGrades[1].Fb, 24.6);
    Edit("木材TABLE/材種.CSV", 4, ",24.6,", ",12.3,");
    RefreshLoadedTables();
    EXPECT_EQ(TimberGrades[1].Fb, 12.3);
}

TEST_F(TableReads, AListingMadeWithOtherRowsThanTheFilesHoldIsNotCurrent)
{
    const std::string listing = (folder.Root() / "DSNW").string();
    textfile::WriteLines(listing, {"listing"});
    // A listing without its stamp (a run cut short, an earlier version's) is
    // vouched for by nothing; one sealed as having read no table is.
    EXPECT_FALSE(ListingTablesCurrent(listing));
    SealListingTables(listing, {});
    EXPECT_TRUE(ListingTablesCurrent(listing));
    // No listing: nothing to withhold.
    EXPECT_TRUE(ListingTablesCurrent((folder.Root() / "DSNS").string()));

    Edit("木材TABLE/材種.CSV", 4, ",24.6,", ",24.6,");  // the file as this test writes it
    LoadTimberTables();
    SealListingTables(listing, TablesReadHere(RefreshTimberTables()));
    EXPECT_TRUE(ListingTablesCurrent(listing));
    Edit("木材TABLE/材種.CSV", 4, ",24.6,", ",12.3,");
    EXPECT_FALSE(ListingTablesCurrent(listing));
    Edit("木材TABLE/材種.CSV", 4, ",12.3,", ",24.6,");
    EXPECT_TRUE(ListingTablesCurrent(listing));

    // A stamp that is not whole vouches for nothing.
    textfile::WriteLines(listing + ListingTablesSuffix, {"KORVEL RESULT SET 2"});
    EXPECT_FALSE(ListingTablesCurrent(listing));
}

}  // namespace
