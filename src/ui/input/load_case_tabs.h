// The tab store of the tabbed grid forms (one tab per load case or group):
// the cards of every tab kept between the keyword's work file and the grid,
// split from the file by field 1, stored back from the grid a tab at a time,
// and joined in ascending tab order for the file. Plain C++, no window.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/keywords.h"

namespace korvel::ui {

// The data rows of one tab (the grid's rows without the header).
inline constexpr int TabRowLimit = 9999;

// The tab a card belongs to: the leading number of field 1 rounded to the
// nearest integer (a half to the even one); 0 when field 1 holds no number or
// one that does not fit a 32-bit integer.
int TabOfCard(const core::KeywordRecord& card);

// The card of one grid row of tab `tab` (cells 0..Cols-1, column 0 the row
// number): Count = Cols, field 1 the tab number, field k (2..Cols) the text
// of column k-1 without blanks, "0" where that leaves nothing.
core::KeywordRecord TabRowToCard(const std::string& keyword, int tab, const std::vector<std::string>& cells);

// The cells a stored card fills in a grid of `cols` columns: (column,
// text without blanks) for each field k = 2..Count holding a value, column
// k-1 <= cols-1. Field 1 (the tab) is never shown.
std::vector<std::pair<int, std::string>> TabCardCells(const core::KeywordRecord& card, int cols);

class TabStore {
public:
    // The store keeps the form's two change flags: TabChanged (the grid holds
    // edits not yet stored into its tab) and Changed (some tab was stored
    // since the file was last read or written).
    TabStore(bool& changed, bool& tabChanged) : m_changed(changed), m_tabChanged(tabChanged) {}

    // Sizes the store to tabs 1..tabCount (a count below 1 counts as 1) and
    // distributes cards 1..count in file order by TabOfCard. A card of a tab
    // above tabCount is kept aside for that number; any other card is in no
    // tab. Returns the first tab that would hold more than rowLimit cards
    // (the store is then incomplete and must not be written), or 0.
    int SplitIntoTabs(const std::vector<core::KeywordRecord>& cards, std::int32_t count, int tabCount,
                      int rowLimit = TabRowLimit);

    int TabCount() const { return static_cast<int>(m_tabs.size()) - 1; }
    std::int32_t TabRowCount(int tab) const;
    // Card `row` (1..TabRowCount) of a tab.
    const core::KeywordRecord& TabRecord(std::int32_t row, int tab) const;

    // All cards of tabs 1..count (a count below 1 counts as 1) in ascending
    // tab order, each tab's rows in order. A number the store has gives its
    // tab's cards; a number above the store the cards kept aside for it.
    std::vector<core::KeywordRecord> Join(int count) const;

    // The card a grid row was filled from (none: a row typed or inserted).
    using FilledCardOf = std::function<const core::KeywordRecord*(int row)>;

    // Stores grid rows 1..lastRow as the cards of `tab`: the tab is emptied,
    // then each row is checked (validate) and appended; a row filled from a
    // card keeps that card's fields where its cells still show them
    // (KeepReadFields). At the first failing row it stops with false: the
    // rows before it are stored.
    bool GridToTab(int tab, const std::string& keyword, int lastRow,
                   const std::function<std::vector<std::string>(int row)>& rowCells,
                   const std::function<bool(int row)>& validate, const FilledCardOf& filledCard = {});
    // GridToTab and the flags: on success Changed is set and TabChanged
    // cleared; on failure both stay as they were.
    bool CommitTab(int tab, const std::string& keyword, int lastRow,
                   const std::function<std::vector<std::string>(int row)>& rowCells,
                   const std::function<bool(int row)>& validate, const FilledCardOf& filledCard = {});

    // The flag steps of the form's life.
    void Loaded() { m_changed = m_tabChanged = false; }
    void Edited() { m_tabChanged = true; }
    void Written() { m_changed = m_tabChanged = false; }
    bool Changed() const { return m_changed; }
    bool TabChanged() const { return m_tabChanged; }

private:
    bool& m_changed;
    bool& m_tabChanged;
    std::vector<std::vector<core::KeywordRecord>> m_tabs{1};  // [tab][row - 1]; tab 0 unused
    std::map<int, std::vector<core::KeywordRecord>> m_aside;  // tab number -> cards, numbers above the store
};

}  // namespace korvel::ui
