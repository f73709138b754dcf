// The tab store of the tabbed grid forms without a window: splitting a work
// file's cards over the tabs, storing grid rows into a tab, joining the tabs
// for the file, a changed number of load cases, and the two change flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keywords.h"
#include "ui/input/load_case_tabs.h"

using namespace korvel::ui;
namespace core = korvel::core;

namespace {

// Cards as the work-file reader gives them (entry 0 empty).
std::vector<core::KeywordRecord> Cards(const std::vector<std::string>& lines)
{
    std::vector<core::KeywordRecord> cards(1);
    for (const std::string& line : lines) {
        core::KeywordRecord card;
        if (core::ParseKeywordLine(line, "PLOD", card)) cards.push_back(card);
    }
    return cards;
}

std::vector<std::string> Lines(const std::vector<core::KeywordRecord>& cards)
{
    std::vector<std::string> lines;
    for (const auto& card : cards) lines.push_back(core::KeywordLine(card));
    return lines;
}

std::vector<std::string> TabLines(const TabStore& store, int tab)
{
    std::vector<std::string> lines;
    for (int r = 1; r <= store.TabRowCount(tab); ++r) lines.push_back(core::KeywordLine(store.TabRecord(r, tab)));
    return lines;
}

// A grid of rows (cells 0..4, column 0 the row number) for GridToTab.
struct Grid {
    std::vector<std::vector<std::string>> rows{{}};
    std::vector<int> checked;
    int failAt = 0;

    std::vector<std::string> Cells(int r) const { return rows[static_cast<std::size_t>(r)]; }
    bool Check(int r)
    {
        checked.push_back(r);
        return r != failAt;
    }
    bool StoreInto(TabStore& store, int tab, bool commit = false)
    {
        const int last = static_cast<int>(rows.size()) - 1;
        auto cells = [this](int r) { return Cells(r); };
        auto check = [this](int r) { return Check(r); };
        return commit ? store.CommitTab(tab, "PLOD", last, cells, check)
                      : store.GridToTab(tab, "PLOD", last, cells, check);
    }
};

class TabStoreTest : public ::testing::Test {
protected:
    bool changed = true;
    bool tabChanged = true;
    TabStore store{changed, tabChanged};
};

}  // namespace

TEST_F(TabStoreTest, SplitsCardsByFieldOneKeepingFileOrderWithinATab)
{
    const auto cards = Cards({"1,10,1", "3,30,1", "3,31,1", "2,20,1"});
    EXPECT_EQ(store.SplitIntoTabs(cards, 4, 3), 0);
    EXPECT_EQ(store.TabCount(), 3);
    EXPECT_EQ(TabLines(store, 1), (std::vector<std::string>{"1,10,1"}));
    EXPECT_EQ(TabLines(store, 2), (std::vector<std::string>{"2,20,1"}));
    EXPECT_EQ(TabLines(store, 3), (std::vector<std::string>{"3,30,1", "3,31,1"}));
}

TEST_F(TabStoreTest, FieldOneRoundsHalfToEvenAndOtherValuesNameNoTab)
{
    const struct {
        const char* field1;
        int cases;
        int tab;  // 0: in no tab
    } table[] = {
        {"2.5", 4, 2}, {"3.5", 4, 4}, {"1.5", 4, 2}, {"", 20, 0},     {"0", 20, 0},     {"a", 20, 0},
        {"21", 20, 0}, {"40000", 20, 0}, {"-1", 20, 0}, {"1E999", 20, 0}, {"20", 20, 20}, {"7abc", 20, 7},
    };
    for (const auto& c : table) {
        core::KeywordRecord card;
        card.Key = core::KeywordKey("PLOD");
        card.Count = 2;
        card.Fields = {std::monostate{}, std::string(c.field1), std::string("5")};
        if (std::string(c.field1).empty()) card.Fields[1] = std::monostate{};
        std::vector<core::KeywordRecord> cards{core::KeywordRecord{}, card};
        EXPECT_EQ(store.SplitIntoTabs(cards, 1, c.cases), 0) << c.field1;
        int found = 0;
        for (int t = 1; t <= store.TabCount(); ++t) {
            if (store.TabRowCount(t) == 1) found = t;
        }
        EXPECT_EQ(found, c.tab) << c.field1;
        // A card of no tab is never written back while the count stays.
        if (c.tab == 0) {
            EXPECT_TRUE(store.Join(c.cases).empty()) << c.field1;
        }
    }
}

TEST_F(TabStoreTest, JoinIsAscendingWhateverTabWasStoredLast)
{
    store.SplitIntoTabs(Cards({"3,30,1", "1,10,1", "2,20,1", "3,31,1"}), 4, 3);
    Grid tab3;
    tab3.rows.push_back({" 1", "33", "", "-2", ""});
    ASSERT_TRUE(tab3.StoreInto(store, 3));
    Grid tab1;
    tab1.rows.push_back({" 1", "11", "1.5", "", ""});
    ASSERT_TRUE(tab1.StoreInto(store, 1));
    EXPECT_EQ(Lines(store.Join(3)), (std::vector<std::string>{"1,11,1.5,0,0", "2,20,1", "3,33,0,-2,0"}));
}

TEST_F(TabStoreTest, ATabNeverEnteredIsWrittenBackAsRead)
{
    store.SplitIntoTabs(Cards({"2.5, 7 ,1.5,,x", "1,10"}), 2, 2);
    Grid tab1;
    tab1.rows.push_back({" 1", "12", "", "", ""});
    ASSERT_TRUE(tab1.StoreInto(store, 1));
    // Tab 2 keeps its card as the file gave it, field 1 "2.5" included.
    EXPECT_EQ(Lines(store.Join(2)), (std::vector<std::string>{"1,12,0,0,0", "2.5,7,1.5,,x"}));
}

TEST_F(TabStoreTest, GridRowsBecomeCardsOfTheTabWithZeroForBlankCells)
{
    store.SplitIntoTabs(Cards({}), 0, 3);
    Grid grid;
    grid.rows.push_back({" 1", "12", "1.5", "", "-2"});
    ASSERT_TRUE(grid.StoreInto(store, 3));
    ASSERT_EQ(store.TabRowCount(3), 1);
    EXPECT_EQ(core::KeywordLine(store.TabRecord(1, 3)), "3,12,1.5,0,-2");
    EXPECT_EQ(store.TabRecord(1, 3).Count, 5);
    EXPECT_EQ(store.TabRecord(1, 3).Key, "PLOD ");
    // Shown again: field k in column k - 1, field 1 never.
    EXPECT_EQ(TabCardCells(store.TabRecord(1, 3), 5),
              (std::vector<std::pair<int, std::string>>{{1, "12"}, {2, "1.5"}, {3, "0"}, {4, "-2"}}));
}

TEST_F(TabStoreTest, AFailingRowStopsStoringWithTheRowsBeforeItStored)
{
    store.SplitIntoTabs(Cards({"1,1", "1,2", "1,3", "1,4"}), 4, 1);
    Grid grid;
    grid.rows.push_back({" 1", "5", "", "", ""});
    grid.rows.push_back({" 2", "", "", "", ""});
    grid.rows.push_back({" 3", "7", "", "", ""});
    grid.failAt = 2;
    EXPECT_FALSE(grid.StoreInto(store, 1));
    EXPECT_EQ(grid.checked, (std::vector<int>{1, 2}));
    EXPECT_EQ(TabLines(store, 1), (std::vector<std::string>{"1,5,0,0,0"}));
}

TEST_F(TabStoreTest, TheCountLoweredAndRaisedWhileOpenLosesNoCardOfAnExistingCase)
{
    // Opened with three cases; the file also holds a card of case 4.
    store.SplitIntoTabs(Cards({"1,10", "2,20", "3,30", "4,40", "9,90"}), 5, 3);
    EXPECT_EQ(store.TabCount(), 3);
    EXPECT_EQ(Lines(store.Join(2)), (std::vector<std::string>{"1,10", "2,20"}));
    EXPECT_EQ(Lines(store.Join(3)), (std::vector<std::string>{"1,10", "2,20", "3,30"}));
    EXPECT_EQ(Lines(store.Join(4)), (std::vector<std::string>{"1,10", "2,20", "3,30", "4,40"}));
    EXPECT_EQ(Lines(store.Join(5)), (std::vector<std::string>{"1,10", "2,20", "3,30", "4,40"}));
    // A count below 1 counts as one case.
    EXPECT_EQ(Lines(store.Join(0)), (std::vector<std::string>{"1,10"}));
}

TEST_F(TabStoreTest, ACountBelowOneGivesOneTab)
{
    store.SplitIntoTabs(Cards({"1,10", "2,20"}), 2, 0);
    EXPECT_EQ(store.TabCount(), 1);
    EXPECT_EQ(TabLines(store, 1), (std::vector<std::string>{"1,10"}));
}

TEST_F(TabStoreTest, MoreCardsOfOneTabThanGridRowsIsReported)
{
    std::vector<std::string> lines{"1,1"};
    for (int i = 0; i < 4; ++i) lines.push_back("2," + std::to_string(i));
    EXPECT_EQ(store.SplitIntoTabs(Cards(lines), 5, 3, 3), 2);
    EXPECT_EQ(store.SplitIntoTabs(Cards(lines), 5, 3, 4), 0);
    // A case above the store counts as well.
    EXPECT_EQ(store.SplitIntoTabs(Cards(lines), 5, 1, 3), 2);
}

TEST_F(TabStoreTest, TheFlagsFollowTheFormsLifeRowByRow)
{
    store.SplitIntoTabs(Cards({"1,10"}), 1, 2);
    Grid good;
    good.rows.push_back({" 1", "10", "", "", ""});
    Grid bad = good;
    bad.failAt = 1;

    // Form_Load: both cleared.
    store.Loaded();
    EXPECT_FALSE(store.TabChanged());
    EXPECT_FALSE(store.Changed());
    // An accepted edit: TabChanged only.
    store.Edited();
    EXPECT_TRUE(tabChanged);
    EXPECT_FALSE(changed);
    // CommitTab fails: both stay.
    EXPECT_FALSE(bad.StoreInto(store, 1, true));
    EXPECT_TRUE(tabChanged);
    EXPECT_FALSE(changed);
    // CommitTab succeeds: TabChanged cleared, Changed set.
    EXPECT_TRUE(good.StoreInto(store, 1, true));
    EXPECT_FALSE(tabChanged);
    EXPECT_TRUE(changed);
    // A tab switch with TabChanged false stores nothing and changes no flag
    // (the form only empties its grid); GridToTab alone touches no flag.
    EXPECT_TRUE(good.StoreInto(store, 2));
    EXPECT_FALSE(tabChanged);
    EXPECT_TRUE(changed);
    // CloseForm has written the file: Changed cleared.
    store.Written();
    EXPECT_FALSE(tabChanged);
    EXPECT_FALSE(changed);
}
