/*
 * Lists the rows of a steel table for picking and carries a section name between the dialog's
 * boxes and that list. A request starts as normalised slots, gets its type prefix in
 * SectionRequest, and is compared with each row's match name in SectionPickRows. The name from
 * PickedSectionName goes back through SplitSectionAnswer into the slots, and WriteSectionBoxes
 * places these by section type. The type word is resolved to one index that selects from both
 * PickTables and core::SteelFamilies, so the two must stay in the same order.
 */
#include "design/steel/section_pick.h"

#include <filesystem>
#include <utility>

#include "core/sections/steel_tables.h"
#include "platform/numtext.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::steel {

namespace {

// How the picker reads one table: the masks of the name fields, the added
// fields of the returned name and the fields of area, Ix and Iy (1-based).
struct PickTable {
    const char* Code;
    std::vector<const char*> Masks;
    std::vector<int> Added;
    // Added and Numbers count from 1, so each use subtracts 1 before indexing the record.
    std::array<int, 3> Numbers;
};

const std::array<PickTable, 5>& PickTables()
{
    // The pipe entry names field 4 twice, so its Ix and Iy are shown from the same column. BOX
    // must stay at index 1, which SectionPickRows tests for.
    static const std::array<PickTable, 5> tables = {{
        {"H", {"###0", "###0", "##0.0", "##0.0"}, {5}, {6, 7, 8}},
        {"BOX", {"###0", "###0", "##0.0"}, {}, {4, 5, 6}},
        {"PIPE", {"##0.0", "##0.0"}, {}, {3, 4, 4}},
        {"MIZO", {"###0", "###0", "##0.0", "##0.0"}, {5, 6}, {7, 8, 9}},
        {"YAMA", {"###0", "###0", "##0.0", "##0.0"}, {5}, {6, 7, 8}},
    }};
    return tables;
}

// The index of the caller's type word (before the first "-") in the tables; -1 for none.
int TypeIndex(std::string_view selected)
{
    // The word must equal a code exactly: "H-300x150" gives "H" and index 0, while a bare "H"
    // without a dash gives -1.
    const std::size_t dash = selected.find('-');
    if (dash == std::string_view::npos) return -1;
    const std::string_view word = selected.substr(0, dash);
    for (int i = 0; i < 5; ++i)
        if (word == PickTables()[i].Code) return i;
    return -1;
}

double Value(const std::string& normalised)
{
    // A field that cannot be read counts as 0, so one bad entry does not stop the whole list.
    try {
        return numtext::Val(normalised);
    } catch (...) {
        return 0.0;
    }
}

std::string Formatted(double value, const char* mask) { return zentil::TrimBlanksAndTabs(FormatNumberText(value, mask)); }

}  // namespace

SectionPickList SectionPickRows(std::string_view selected, const std::vector<std::string>& lines)
{
    SectionPickList list;
    const int type = TypeIndex(selected);
    if (type < 0) return list;
    const PickTable& table = PickTables()[type];
    const core::SteelFamily& family = core::SteelFamilies[type];
    // Set before the line count is checked, so a known type keeps its caption even when its table
    // gives no rows.
    list.Caption = family.Caption;
    if (lines.size() < 3) return list;

    const auto records = core::ReadTableRecordsWithLines(lines, family.Items, core::SteelTableRules(family)).Records;
    for (const auto& record : records) {
        std::vector<std::string> texts;
        texts.reserve(record.size());
        for (const std::string& item : record) texts.push_back(core::NormalisedItem(item));
        // Pads a short record with "0" and cuts a long one, so the fixed field numbers of
        // PickTables can index it. family.Items must therefore reach the highest number used
        // there.
        texts.resize(static_cast<std::size_t>(family.Items), "0");

        SectionPickRow row;
        // Built before the sides are swapped, so the user sees them in file order. A box row 150,
        // 200, 6 is shown as "BOX-150x200x6.0" but matched as "BOX-200x150x6".
        row.Shown = std::string(table.Code) + "-";
        for (std::size_t i = 0; i < table.Masks.size(); ++i) {
            if (i > 0) row.Shown += "x";
            row.Shown += Formatted(Value(texts[i]), table.Masks[i]);
        }
        // a box section is matched and returned with its larger side first
        if (type == 1 && Value(texts[1]) > Value(texts[0])) std::swap(texts[0], texts[1]);
        row.Match = std::string(table.Code) + "-";
        for (std::size_t i = 0; i < table.Masks.size(); ++i) {
            if (i > 0) row.Match += "x";
            row.Match += texts[i];
        }
        row.Returned = row.Match;
        // The added fields follow the match name: an H row 300, 150, 6.5, 9 with 13 in field 5
        // returns "H-300x150x6.5x9x13".
        for (int field : table.Added) row.Returned += "x" + texts[static_cast<std::size_t>(field - 1)];
        row.Area = Formatted(Value(texts[static_cast<std::size_t>(table.Numbers[0] - 1)]), "#####0.0");
        row.Ix = Formatted(Value(texts[static_cast<std::size_t>(table.Numbers[1] - 1)]), "#####0.0");
        row.Iy = Formatted(Value(texts[static_cast<std::size_t>(table.Numbers[2] - 1)]), "#####0.0");
        list.Rows.push_back(std::move(row));
        // The size after the push is the row's 1-based number. If several rows share the match
        // name, the last one wins.
        if (list.Rows.back().Match == selected) list.InitialRow = static_cast<int>(list.Rows.size());
    }
    return list;
}

SectionPickList ReadSectionPickList(std::string_view selected, const std::string& settingsFolder)
{
    const int type = TypeIndex(selected);
    // Also keeps the index -1 from reaching core::SteelFamilies below.
    if (type < 0) return {};
    std::vector<std::string> lines;
    try {
        const std::filesystem::path file = std::filesystem::path(settingsFolder) / "鋼材TABLE" /
                                           core::SteelTableFile(core::SteelFamilies[type]);
        lines = core::ReadTableFile(file).Lines;
    } catch (...) {
        // The empty list still goes through SectionPickRows, so a failed read yields the caption
        // without rows.
        lines.clear();
    }
    return SectionPickRows(selected, lines);
}

std::string PickedSectionName(const SectionPickList& list, int row)
{
    if (row < 1 || row > static_cast<int>(list.Rows.size())) return {};
    return list.Rows[static_cast<std::size_t>(row - 1)].Returned;
}

std::string SectionTablePrefix(int position)
{
    // Position counts from 0, and each entry agrees with SteelTableKind(position + 1).
    static const std::array<const char*, 9> prefixes = {"H-",    "PIPE-", "BOX-",  "H-",   "BOX-",
                                                         "MIZO-", "MIZO-", "YAMA-", "YAMA-"};
    if (position < 0 || position >= static_cast<int>(prefixes.size())) return {};
    return prefixes[static_cast<std::size_t>(position)];
}

SectionSlots SectionSlotsFromBoxes(const std::array<std::string, 4>& boxes)
{
    SectionSlots slots;
    for (std::size_t k = 0; k < 4; ++k) slots[k] = core::NormalisedItem(boxes[k]);
    return slots;
}

SectionSlots SectionSlotsFromAllBoxes(const std::array<std::string, 5>& boxes)
{
    SectionSlots slots;
    for (std::size_t k = 0; k < 5; ++k) slots[k] = core::NormalisedItem(boxes[k]);
    return slots;
}

std::string SectionRequest(int position, const SectionSlots& slots)
{
    const std::string prefix = SectionTablePrefix(position);
    if (prefix.empty()) return {};
    // These are slot indexes from 0. A pipe keeps diameter and thickness in boxes 3 and 4, hence
    // {2, 3}, and a box section sends a single thickness.
    std::vector<int> sent = {0, 1, 2, 3};
    if (prefix == "PIPE-") sent = {2, 3};
    else if (prefix == "BOX-") sent = {0, 1, 2};
    std::string text = prefix;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (i > 0) text += "x";
        text += slots[static_cast<std::size_t>(sent[i])];
    }
    return text;
}

void SplitSectionAnswer(std::string& answer, SectionSlots& slots)
{
    if (const std::size_t dash = answer.find('-'); dash != std::string::npos) answer.erase(0, dash + 1);
    // The extra "x" closes the last piece, so the loop can cut it like the others:
    // "300x150x6.5x9x" gives four pieces and leaves slot 5 as it was. An empty answer counts as
    // one empty piece and blanks slot 1.
    answer += "x";
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const std::size_t x = answer.find('x');
        if (x == std::string::npos) break;
        slots[k] = zentil::TrimBlanksAndTabs(std::string_view(answer).substr(0, x));
        answer.erase(0, x + 1);
    }
}

void WriteSectionBoxes(int position, const SectionSlots& slots, std::array<std::string, 5>& boxes,
                       ChannelFifthBox fifth)
{
    switch (position) {
    case 0: case 3: case 7: case 8:
        boxes = slots;
        break;
    case 5: case 6:
        for (std::size_t k = 0; k < 4; ++k) boxes[k] = slots[k];
        if (fifth == ChannelFifthBox::Written) boxes[4] = slots[4];
        break;
    case 1:
        // The answer for a pipe fills slots 1 and 2 although the request was taken from slots 3
        // and 4, so the values are moved back to their boxes here.
        boxes[2] = slots[0];
        boxes[3] = slots[1];
        break;
    case 2: case 4:
        boxes[0] = slots[0];
        boxes[1] = slots[1];
        boxes[2] = slots[2];
        boxes[3] = slots[2];
        boxes[4].clear();
        break;
    default:
        break;
    }
}

}  // namespace korvel::steel
