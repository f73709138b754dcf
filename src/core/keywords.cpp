// Keyword work files: reading a work file into the card table, writing it
// back, storing one cleaned card.
#include "core/keywords.h"

#include <algorithm>
#include <stdexcept>

#include "core/fileops.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "core/view_data.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace korvel::core {

namespace {

constexpr std::size_t TableStep = 100;
// Count is 16-bit, so AddField refuses a further field at this limit rather than let the count
// overflow.
constexpr std::int16_t MaxFields = INT16_MAX;
const std::string TenBlanks(10, ' ');

bool HasNonBlank(const std::string& text) { return text.find_first_not_of(' ') != std::string::npos; }

void CheckKeywordName(const std::string& keyword)
{
    // all_of is true for an empty text, so emptiness is tested apart.
    const bool plain = !keyword.empty() && std::all_of(keyword.begin(), keyword.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    if (!plain) throw std::logic_error("LoadSaveKeywordFile: not a keyword: \"" + keyword + "\"");
}

// ".5" -> "0.5", "-.5" -> "-0.5" when the text's leading number is not zero.
std::string WithLeadingZero(std::string text)
{
    // A text whose number is zero stays as it is, so ".0" is not changed.
    if (numtext::Val(text) == 0.0) return text;
    if (text.starts_with('.')) text.insert(0, "0");
    // substr(1) drops the minus and keeps the point: "-.5" becomes "-0" + ".5".
    if (text.starts_with("-.")) text = "-0" + text.substr(1);
    return text;
}

void AddField(KeywordRecord& card, KeywordField field)
{
    if (card.Count == MaxFields) {
        throw KorvelError("作業ファイルの行に項目が多すぎます (" + numtext::ShortForm(MaxFields) + " 個まで)");
    }
    ++card.Count;
    // Entry 0 is unused, so field n needs n + 1 entries. The spare ones are cut off at the end of
    // ParseKeywordLine.
    if (static_cast<int>(card.Fields.size()) < card.Count + 1) card.Fields.resize(card.Count + 10);
    card.Fields[card.Count] = std::move(field);
}

}  // namespace

std::string KeywordKey(const std::string& keyword)
{
    std::string key = keyword.substr(0, std::min<std::size_t>(keyword.size(), 5));
    key.resize(5, ' ');
    return key;
}

bool IsDataKeyword(const std::string& keyword)
{
    return std::any_of(std::begin(DataKeywords), std::end(DataKeywords),
                       [&](const char* k) { return keyword == k; });
}

bool ParseKeywordLine(const std::string& line, const std::string& keyword, KeywordRecord& card)
{
    // The caller passes the same card for line after line, and it may have been moved from;
    // nothing of the line before may remain.
    card = KeywordRecord{};
    card.Key = KeywordKey(keyword);
    card.Fields.assign(101, std::monostate{});
    std::size_t p = 0;
    for (;;) {
        const std::size_t comma = line.find(',', p);
        // Tested before the comma is used: after a '%' the rest of the line is one field, commas
        // included. "A,%b,c" gives "A" and "b,c".
        if (p < line.size() && line[p] == '%') {
            AddField(card, line.substr(p + 1));
            break;
        }
        std::string text = line.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
        const std::size_t run = text.find(TenBlanks);
        if (run == 0) break;  // the card ends; this field does not count
        // Ten blanks further inside cut only this field; the fields after the next comma are still
        // read.
        if (run != std::string::npos) text.resize(run);
        if (HasNonBlank(text)) {
            AddField(card, WithLeadingZero(std::move(text)));
        } else {
            AddField(card, std::monostate{});
        }
        // A comma at the line's end leads to one more pass, so "1," gives two fields, the second
        // empty. An empty line likewise gives a card with one empty field.
        if (comma == std::string::npos) break;
        p = comma + 1;
    }
    card.Fields.resize(card.Count + 1);
    return card.Count > 0;
}

std::string FieldText(const KeywordField& field)
{
    if (const auto* text = std::get_if<std::string>(&field)) return *text;
    if (const auto* number = std::get_if<double>(&field)) return numtext::ShortForm(*number);
    return {};
}

std::string CleanFieldText(const KeywordRecord& card, int field, const std::string& text)
{
    const std::string bare = zentil::NoSpc(text);
    // A name put back as it was read (a timber species "D．Fir-L 1級") keeps
    // the blanks inside it: it is written back as it was read.
    const bool asRead = field >= 0 && static_cast<std::size_t>(field) < card.AsRead.size() &&
                        card.AsRead[static_cast<std::size_t>(field)];
    // Numbers lose their inner blanks even when held as read: "1 000" becomes "1000".
    if (!asRead || bare.empty() || numtext::IsCompleteNumber(bare)) return bare;
    return zentil::TrimBlanks(text);
}

// Empty cells between filled ones keep their commas and those at the end lose them: fields 1,
// empty, 2, empty give "1,,2". A card with only empty cells gives an empty line, which still reads
// back as a card.
std::string KeywordLine(const KeywordRecord& card)
{
    std::string line;
    // Count may be larger than the fields present, so the smaller of the two limits the loop.
    const int last = std::min<int>(card.Count, static_cast<int>(card.Fields.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        if (i > 1) line += ',';
        line += CleanFieldText(card, i, FieldText(card.Fields[i]));
    }
    while (line.ends_with(',')) line.pop_back();
    return line;
}

void LoadSaveKeywordFile(int mode, const std::string& keyword)
{
    CheckKeywordName(keyword);
    const std::string path = WorkFile(keyword);

    if (mode != 0) {
        // The old file goes only when there is nothing to write; otherwise the
        // new one replaces it in one rename, so a failed write keeps it.
        if (KeywordRecordCount < 1) {
            RemoveFileIfExists(path);
            ModelDataChanged();
            return;
        }
        // Entry 0 takes one place, so the highest usable index is the size less one.
        if (KeywordRecordCount > static_cast<std::int32_t>(KeywordRecords.size()) - 1) {
            throw KorvelError("カード表の件数が表の大きさを超えています");
        }
        std::vector<std::string> lines;
        lines.reserve(static_cast<std::size_t>(KeywordRecordCount));
        for (std::int32_t i = 1; i <= KeywordRecordCount; ++i) lines.push_back(KeywordLine(KeywordRecords[i]));
        textfile::WriteLinesAtomic(FsPath(path), lines);
        ModelDataChanged();
        return;
    }

    // Emptied before the file is looked for, so a missing file leaves no cards of the keyword read
    // before.
    KeywordRecordCount = 0;
    KeywordRecords.assign(1, KeywordRecord{});
    if (!FileExists(path)) return;
    const std::vector<std::string> lines = textfile::ReadLines(FsPath(path));
    KeywordRecord card;
    for (const std::string& line : lines) {
        // A dropped line takes no number, so the cards stay numbered without gaps.
        if (!ParseKeywordLine(line, keyword, card)) continue;
        ++KeywordRecordCount;
        if (static_cast<std::size_t>(KeywordRecordCount) >= KeywordRecords.size()) {
            KeywordRecords.resize(KeywordRecords.size() + TableStep);
        }
        KeywordRecords[KeywordRecordCount] = std::move(card);
    }
    // Cuts the spare entries of the last growth step, leaving 0..KeywordRecordCount.
    KeywordRecords.resize(static_cast<std::size_t>(KeywordRecordCount) + 1);
}

void StoreKeywordRecord(std::int32_t index, const KeywordRecord& record, std::int16_t keepField)
{
    if (index < 0) throw KorvelError("カード表の番号が負です: " + numtext::ShortForm(index));
    // Work on a copy: the caller's record stays unchanged, and a record that is itself a table
    // entry survives the resize below.
    KeywordRecord copy = record;
    bool hasData = false;
    const int last = std::min<int>(copy.Count, static_cast<int>(copy.Fields.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        KeywordField& field = copy.Fields[i];
        if (auto* text = std::get_if<std::string>(&field)) {
            const bool wasBlank = zentil::NoSpc(*text).empty();
            // A blank text in keepField counts as data, so a card with nothing else is still
            // stored, with that cell empty. The default 0 matches no field, as the loop starts at
            // 1.
            if (i == keepField && wasBlank) hasData = true;
            std::string cleaned = CleanFieldText(copy, i, *text);
            if (cleaned.empty()) {
                field = std::monostate{};
            } else {
                *text = std::move(cleaned);
                hasData = true;
            }
        } else if (std::holds_alternative<double>(field)) {
            hasData = true;
        }
    }
    // Without data the table and DrawFlags stay untouched, and an earlier card at this index
    // remains.
    if (!hasData) return;
    // Index 250 in a table of 101 entries takes two steps, to 201 and then 301.
    while (static_cast<std::size_t>(index) >= KeywordRecords.size()) {
        KeywordRecords.resize(KeywordRecords.size() + TableStep);
    }
    KeywordRecords[static_cast<std::size_t>(index)] = std::move(copy);
    DrawFlags = static_cast<std::int16_t>(DrawFlags | 9);
}

std::string KeywordOfForm(const std::string& formName)
{
    // Skip three characters (a UTF-8 character is one lead byte and its
    // continuation bytes).
    std::size_t pos = 0;
    for (int skipped = 0; skipped < 3; ++skipped) {
        // Fewer than three characters end here; exactly three leave pos at the end, and substr
        // gives "".
        if (pos >= formName.size()) return {};
        ++pos;
        while (pos < formName.size() && (static_cast<unsigned char>(formName[pos]) & 0xC0) == 0x80) ++pos;
    }
    std::string keyword = formName.substr(pos);
    for (char& c : keyword) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return keyword;
}

}  // namespace korvel::core
