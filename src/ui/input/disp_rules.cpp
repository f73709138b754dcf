// The same-displacement groups: split, join and the row check.
#include "ui/input/disp_rules.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"
#include "ui/input/char_class.h"

namespace korvel::ui {

ColumnRule DispColumnRule(int col)
{
    (void)col;
    return {"0", 5};
}

std::optional<RowProblem> ValidateDispRow(const std::vector<std::string>& cells)
{
    const std::string node = cells.size() > 1 ? zentil::NoSpc(cells[1]) : std::string();
    if (node.empty()) return RowProblem{1, DispNodeMissingMessage};
    const double value = CellNumber(node);
    if (!(value >= 1.0 && value <= 99999.0)) return RowProblem{1, DispNodeRangeMessage};
    if (auto problem = CellTextProblem(node, DispColumnRule(1).charClass)) return RowProblem{1, *problem};
    return std::nullopt;
}

DispSplit SplitGroupCards(const std::vector<core::KeywordRecord>& cards, std::int32_t count)
{
    std::vector<std::vector<core::KeywordField>> nodes(DispMaxGroups + 1);
    DispSplit split;
    const std::int32_t last = std::min<std::int32_t>(count, static_cast<std::int32_t>(cards.size()) - 1);
    for (std::int32_t i = 1; i <= last; ++i) {
        const core::KeywordRecord& card = cards[static_cast<std::size_t>(i)];
        const int group = TabOfCard(card);
        if (group < 1 || group > DispMaxGroups) continue;
        split.GroupCount = std::max(split.GroupCount, group);
        const int fields = std::min<int>(card.Count, static_cast<int>(card.Fields.size()) - 1);
        for (int k = 2; k <= fields; ++k) nodes[static_cast<std::size_t>(group)].push_back(card.Fields[static_cast<std::size_t>(k)]);
    }
    split.Rows.assign(1, core::KeywordRecord{});
    for (int group = 1; group <= DispMaxGroups; ++group) {
        for (const core::KeywordField& node : nodes[static_cast<std::size_t>(group)]) {
            core::KeywordRecord row;
            row.Key = core::KeywordKey("DISP");
            row.Count = 2;
            row.Fields = {std::monostate{}, numtext::ShortForm(group), node};
            split.Rows.push_back(std::move(row));
        }
    }
    return split;
}

std::vector<core::KeywordRecord> JoinGroupTabs(const TabStore& store, int groupCount)
{
    std::vector<core::KeywordRecord> cards;
    for (int group = 1; group <= groupCount; ++group) {
        const std::int32_t rows = store.TabRowCount(group);
        core::KeywordRecord card;
        card.Key = core::KeywordKey("DISP");
        card.Fields.reserve(static_cast<std::size_t>(rows) + 2);
        card.Fields = {std::monostate{}, numtext::ShortForm(group)};
        for (std::int32_t r = 1; r <= rows; ++r) {
            const core::KeywordRecord& row = store.TabRecord(r, group);
            card.Fields.push_back(row.Count >= 2 && row.Fields.size() > 2 ? row.Fields[2] : core::KeywordField{});
        }
        card.Count = static_cast<std::int16_t>(std::min<std::size_t>(card.Fields.size() - 1, INT16_MAX));
        cards.push_back(std::move(card));
    }
    return cards;
}

int GroupCountOfText(const std::string& text)
{
    const double value = CellNumber(zentil::NoSpc(text));
    if (!(value > 0.0)) return 1;
    if (value > DispMaxGroups) return DispMaxGroups;
    return std::clamp<int>(numtext::TryRoundInt32(value).value_or(1), 1, DispMaxGroups);
}

}  // namespace korvel::ui
