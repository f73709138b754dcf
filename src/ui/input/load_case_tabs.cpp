// The tab store of the tabbed grid forms.
#include "ui/input/load_case_tabs.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"
#include "ui/input/grid_cards.h"

namespace korvel::ui {

// Moves cards between one flat, file-ordered list and a list per tab. SplitIntoTabs files the
// cards by the number TabOfCard reads in field 1, GridToTab and CommitTab rebuild one tab from
// grid rows through TabRowToCard, and Join strings the lists together again. The TabStore methods
// share m_tabs and m_aside. SplitIntoTabs has to run first: until then TabCount() is 0 and
// GridToTab throws for every tab number.
int TabOfCard(const core::KeywordRecord& card)
{
    if (card.Count < 1 || card.Fields.size() < 2) return 0;
    try {
        const double value = numtext::Val(zentil::NoSpc(core::FieldText(card.Fields[1])));
        return numtext::TryRoundInt32(value).value_or(0);
    } catch (const KorvelError&) {
        // A number too large for a double names no tab.
        return 0;
    }
}

core::KeywordRecord TabRowToCard(const std::string& keyword, int tab, const std::vector<std::string>& cells)
{
    core::KeywordRecord card;
    card.Key = core::KeywordKey(keyword);
    // An empty cell list still gives a card with Count 1, so the write to Fields[1] stays in
    // bounds.
    const int count = std::max<int>(static_cast<int>(cells.size()), 1);
    card.Count = static_cast<std::int16_t>(count);
    // One slot more than Count, because fields are addressed from 1 and slot 0 stays without a
    // value.
    card.Fields.assign(static_cast<std::size_t>(count) + 1, std::monostate{});
    card.Fields[1] = numtext::ShortForm(tab);
    for (int k = 2; k <= count; ++k) {
        // cells[0], the row number, never reaches the card. On tab 2 the cells "1", "12", " 3.5",
        // "" give Count 4 and the fields "2", "12", "3.5", "0".
        std::string text = zentil::NoSpc(cells[static_cast<std::size_t>(k - 1)]);
        card.Fields[static_cast<std::size_t>(k)] = text.empty() ? std::string("0") : text;
    }
    return card;
}

std::vector<std::pair<int, std::string>> TabCardCells(const core::KeywordRecord& card, int cols)
{
    std::vector<std::pair<int, std::string>> cells;
    // Count may be larger than the stored fields, so the smaller bound wins; with no fields at all
    // it is -1 and the loop does not run.
    const int count = std::min<int>(card.Count, static_cast<int>(card.Fields.size()) - 1);
    for (int k = 2; k <= count && k - 1 <= cols - 1; ++k) {
        const core::KeywordField& field = card.Fields[static_cast<std::size_t>(k)];
        if (std::holds_alternative<std::monostate>(field)) continue;
        const std::string text = core::FieldText(field);
        if (text.empty()) continue;
        // A text of blanks alone passes the empty test above and yields a pair with an empty text.
        cells.emplace_back(k - 1, zentil::NoSpc(text));
    }
    return cells;
}

int TabStore::SplitIntoTabs(const std::vector<core::KeywordRecord>& cards, std::int32_t count, int tabCount,
                            int rowLimit)
{
    tabCount = std::max(tabCount, 1);
    m_tabs.assign(static_cast<std::size_t>(tabCount) + 1, {});
    m_aside.clear();
    int overflow = 0;
    // Slot 0 of `cards` is not read, and an empty vector gives -1, so the loop is skipped.
    const std::int32_t last = std::min<std::int32_t>(count, static_cast<std::int32_t>(cards.size()) - 1);
    for (std::int32_t i = 1; i <= last; ++i) {
        const core::KeywordRecord& card = cards[static_cast<std::size_t>(i)];
        const int tab = TabOfCard(card);
        if (tab < 1) continue;
        // With tabCount 3 a card of tab 5 goes to m_aside[5]; Join(5) brings it back, Join(3)
        // leaves it out.
        std::vector<core::KeywordRecord>& rows =
            tab <= tabCount ? m_tabs[static_cast<std::size_t>(tab)] : m_aside[tab];
        // The limit also holds for the lists kept aside. Surplus cards are dropped while the loop
        // goes on, and the first tab to overflow in file order is the one reported.
        if (static_cast<int>(rows.size()) >= rowLimit) {
            if (overflow == 0) overflow = tab;
            continue;
        }
        rows.push_back(card);
    }
    return overflow;
}

std::int32_t TabStore::TabRowCount(int tab) const
{
    if (tab < 1 || tab > TabCount()) return 0;
    return static_cast<std::int32_t>(m_tabs[static_cast<std::size_t>(tab)].size());
}

const core::KeywordRecord& TabStore::TabRecord(std::int32_t row, int tab) const
{
    if (row < 1 || row > TabRowCount(tab)) throw std::out_of_range("tab store row out of range");
    return m_tabs[static_cast<std::size_t>(tab)][static_cast<std::size_t>(row) - 1];
}

std::vector<core::KeywordRecord> TabStore::Join(int count) const
{
    count = std::max(count, 1);
    std::vector<core::KeywordRecord> cards;
    for (int t = 1; t <= count; ++t) {
        if (t <= TabCount()) {
            const auto& rows = m_tabs[static_cast<std::size_t>(t)];
            cards.insert(cards.end(), rows.begin(), rows.end());
        } else if (auto it = m_aside.find(t); it != m_aside.end()) {
            cards.insert(cards.end(), it->second.begin(), it->second.end());
        }
    }
    return cards;
}

bool TabStore::GridToTab(int tab, const std::string& keyword, int lastRow,
                         const std::function<std::vector<std::string>(int row)>& rowCells,
                         const std::function<bool(int row)>& validate, const FilledCardOf& filledCard)
{
    if (tab < 1 || tab > TabCount()) throw std::out_of_range("tab store has no such tab");
    auto& rows = m_tabs[static_cast<std::size_t>(tab)];
    // The old cards are destroyed before a row is read, so a pointer from filledCard must not
    // point into this tab's list.
    rows.clear();
    for (int r = 1; r <= lastRow; ++r) {
        if (!validate(r)) return false;
        const std::vector<std::string> cells = rowCells(r);
        core::KeywordRecord card = TabRowToCard(keyword, tab, cells);
        const core::KeywordRecord* filled = filledCard ? filledCard(r) : nullptr;
        // Field 1 is the tab's, whatever the card it came from said.
        if (filled != nullptr) card = KeepReadFields(std::move(card), *filled, cells, 2);
        rows.push_back(std::move(card));
    }
    return true;
}

bool TabStore::CommitTab(int tab, const std::string& keyword, int lastRow,
                         const std::function<std::vector<std::string>(int row)>& rowCells,
                         const std::function<bool(int row)>& validate, const FilledCardOf& filledCard)
{
    // The flags change after full success alone, so a failed row leaves the grid still marked as
    // holding unstored edits.
    if (!GridToTab(tab, keyword, lastRow, rowCells, validate, filledCard)) return false;
    m_changed = true;
    m_tabChanged = false;
    return true;
}

}  // namespace korvel::ui
