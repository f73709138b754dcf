// Grid rows and keyword cards.
#include "ui/input/grid_cards.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <variant>

#include "core/fileops.h"
#include "core/result_set.h"
#include "core/view_data.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

namespace korvel::ui {

namespace {

// The field texts already given their meant form in one comparison: a grid
// repeats the same few numbers many times over.
using MeantMemo = std::unordered_map<std::string, std::string>;

// A field as it is meant: without blanks, a number in its short form.
const std::string& MeantText(const std::string& field, MeantMemo& memo)
{
    const auto known = memo.find(field);
    if (known != memo.end()) return known->second;
    std::string text = zentil::NoSpc(field);
    // A number too large for a double ("1e999") is compared as the text it is.
    if (!text.empty() && numtext::IsCompleteNumber(text)) {
        try {
            text = numtext::ShortForm(numtext::Val(text));
        } catch (const KorvelError&) {
        }
    }
    return memo.emplace(field, std::move(text)).first->second;
}

// A card as the fields it means: each number in its short form, trailing
// empty or zero fields dropped (a reader takes a missing field as 0).
std::vector<std::string> MeantFields(const core::KeywordRecord& card, MeantMemo& memo)
{
    std::vector<std::string> fields;
    const int last = std::min<int>(card.Count, static_cast<int>(card.Fields.size()) - 1);
    for (int k = 1; k <= last; ++k)
        fields.push_back(MeantText(core::FieldText(card.Fields[static_cast<std::size_t>(k)]), memo));
    while (!fields.empty() && (fields.back().empty() || fields.back() == "0")) fields.pop_back();
    return fields;
}

using MeantCardList = std::vector<std::vector<std::string>>;

MeantCardList MeantCards(const std::string& keyword, const core::KeywordRecord* first, std::size_t count,
                         MeantMemo& memo)
{
    MeantCardList cards;
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::string> fields = MeantFields(first[i], memo);
        if (fields.empty()) continue;
        cards.push_back(std::move(fields));
    }
    // Groups without a single node are no groups at all.
    if (keyword == "DISP" &&
        std::all_of(cards.begin(), cards.end(), [](const std::vector<std::string>& c) { return c.size() == 1; }))
        cards.clear();
    return cards;
}

// What a keyword's work file means, kept while the file stays as it was:
// a form that holds edits asks after every value taken.
struct FileMeaning {
    std::optional<core::ContentDigest> bytes;
    MeantCardList cards;
};

std::map<std::string, FileMeaning>& FileMeanings()
{
    static std::map<std::string, FileMeaning> meanings;
    return meanings;
}

// The work file's cards as a form reads them, as they are meant; the keyword
// card table and the drawing flags are left as they were. Raises for a file
// that cannot be read.
const MeantCardList& WorkFileMeaning(const std::string& keyword, MeantMemo& memo)
{
    const std::optional<core::ContentDigest> bytes = core::FileDigest(core::WorkFile(keyword));
    std::map<std::string, FileMeaning>& meanings = FileMeanings();
    const auto known = meanings.find(keyword);
    if (known != meanings.end() && bytes && known->second.bytes == bytes) return known->second.cards;
    const std::vector<core::KeywordRecord> records = core::KeywordRecords;
    const std::int32_t count = core::KeywordRecordCount;
    const std::int16_t flags = core::DrawFlags;
    MeantCardList cards;
    try {
        core::LoadSaveKeywordFile(0, keyword);
        const std::size_t stored = static_cast<std::size_t>(std::max(core::KeywordRecordCount, 0));
        if (core::KeywordRecords.size() <= stored) throw KorvelError("カード表の件数が表の大きさを超えています");
        cards = MeantCards(keyword, core::KeywordRecords.data() + 1, stored, memo);
    } catch (...) {
        core::KeywordRecords = records;
        core::KeywordRecordCount = count;
        core::DrawFlags = flags;
        meanings.erase(keyword);
        throw;
    }
    core::KeywordRecords = records;
    core::KeywordRecordCount = count;
    core::DrawFlags = flags;
    // A missing file is looked for again next time.
    if (!bytes) {
        meanings.erase(keyword);
        static MeantCardList none;
        none = std::move(cards);
        return none;
    }
    FileMeaning& meaning = meanings[keyword];
    meaning = {bytes, std::move(cards)};
    return meaning.cards;
}

}  // namespace

bool WorkFileHoldsCards(const std::string& keyword, const std::vector<core::KeywordRecord>& cards)
{
    MeantMemo memo;
    try {
        return WorkFileMeaning(keyword, memo) == MeantCards(keyword, cards.data(), cards.size(), memo);
    } catch (const std::exception&) {
        return false;  // an unreadable file is written anew
    }
}

core::KeywordRecord RowToCard(const std::string& keyword, const std::vector<std::string>& cells)
{
    core::KeywordRecord card;
    card.Key = core::KeywordKey(keyword);
    const int count = cells.empty() ? 0 : static_cast<int>(cells.size()) - 1;
    card.Count = static_cast<std::int16_t>(count);
    card.Fields.assign(static_cast<std::size_t>(count) + 1, std::monostate{});
    for (int k = 1; k <= count; ++k) {
        std::string text = zentil::NoSpc(cells[static_cast<std::size_t>(k)]);
        card.Fields[static_cast<std::size_t>(k)] = text.empty() ? std::string("0") : text;
    }
    return card;
}

std::vector<std::pair<int, std::string>> CardCells(const core::KeywordRecord& card, int cols)
{
    std::vector<std::pair<int, std::string>> cells;
    const int count = std::min<int>(card.Count, static_cast<int>(card.Fields.size()) - 1);
    for (int k = 1; k <= count && k <= cols - 1; ++k) {
        const core::KeywordField& field = card.Fields[static_cast<std::size_t>(k)];
        if (std::holds_alternative<std::monostate>(field)) continue;
        const std::string text = core::FieldText(field);
        if (text.empty()) continue;
        cells.emplace_back(k, zentil::NoSpc(text));
    }
    return cells;
}

core::KeywordRecord KeepFieldsAsRead(core::KeywordRecord card, const core::KeywordRecord& filled, int firstField,
                                     int lastShown, const std::function<bool(int field)>& unchanged)
{
    const int filledCount = std::min<int>(filled.Count, static_cast<int>(filled.Fields.size()) - 1);
    const auto readField = [&](int k) -> core::KeywordField {
        if (k < 1 || k > filledCount) return std::monostate{};
        return filled.Fields[static_cast<std::size_t>(k)];
    };
    const int cardCount = std::min<int>(card.Count, static_cast<int>(card.Fields.size()) - 1);
    const int count = std::max(cardCount, filledCount);
    card.Fields.resize(static_cast<std::size_t>(std::max(count, 0)) + 1, std::monostate{});
    card.AsRead.assign(static_cast<std::size_t>(std::max(count, 0)) + 1, false);
    for (int k = std::max(firstField, 1); k <= count; ++k) {
        if (!(k > lastShown || unchanged(k))) continue;
        card.Fields[static_cast<std::size_t>(k)] = readField(k);
        card.AsRead[static_cast<std::size_t>(k)] = true;
    }
    int last = count;
    while (last > 0 && std::holds_alternative<std::monostate>(card.Fields[static_cast<std::size_t>(last)])) --last;
    card.Count = static_cast<std::int16_t>(last);
    card.Fields.resize(static_cast<std::size_t>(last) + 1);
    return card;
}

core::KeywordRecord KeepReadFields(core::KeywordRecord card, const core::KeywordRecord& filled,
                                   const std::vector<std::string>& cells, int firstField)
{
    const int filledCount = std::min<int>(filled.Count, static_cast<int>(filled.Fields.size()) - 1);
    // What filling the row put into the cell of field k.
    const auto shownText = [&](int k) {
        if (k < 1 || k > filledCount) return std::string();
        const core::KeywordField& field = filled.Fields[static_cast<std::size_t>(k)];
        return std::holds_alternative<std::monostate>(field) ? std::string() : zentil::NoSpc(core::FieldText(field));
    };
    const int lastShown = firstField + static_cast<int>(cells.size()) - 2;  // the field of the last column
    return KeepFieldsAsRead(std::move(card), filled, firstField, lastShown, [&](int k) {
        return zentil::NoSpc(cells[static_cast<std::size_t>(k - firstField + 1)]) == shownText(k);
    });
}

int LastDataRow(int rows, const std::function<std::string(int row)>& column1Text)
{
    for (int r = rows - 1; r >= 1; --r) {
        if (!zentil::NoSpc(column1Text(r)).empty()) return r;
    }
    return 0;
}

bool RowIsBlank(const std::vector<std::string>& cells)
{
    for (std::size_t c = 1; c < cells.size(); ++c)
        if (!zentil::NoSpc(cells[c]).empty()) return false;
    return true;
}

std::string BlankRowAdvice(int row)
{
    return "\r\n" + numtext::ShortForm(row) +
           " 行目は空白です。データを入力するか、編集メニューの「行削除」でこの行を削除してください。";
}

std::string RowNumberText(int row)
{
    return " " + numtext::ShortForm(row);
}

double CellValue(std::string_view text)
{
    return numtext::Val(zentil::NoSpc(text));
}

std::string AddedText(std::string_view cell, std::string_view answer)
{
    return zentil::NoSpc(numtext::ShortForm(CellValue(cell) + CellValue(answer)));
}

}  // namespace korvel::ui
