// Keyword work files and the one shared card table: one card per line of a
// keyword's work file in the work folder (WK/NODE, WK/ELEM ...).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace korvel::core {

// A card field: empty (a blank cell), a text, or a number put in by code.
using KeywordField = std::variant<std::monostate, std::string, double>;

struct KeywordRecord {
    std::string Key = "     ";        // 5 characters, left-aligned, padded with blanks
    std::int16_t Count = 0;            // fields in use
    std::vector<KeywordField> Fields;  // 1..Count used; entry 0 unused
    // By field number: the field holds the text its card was read with, put
    // back because nobody changed it (a form's save); a name among them is
    // written back with its blanks.
    std::vector<bool> AsRead;
};

// The key text of a card: the keyword padded with blanks to 5 characters,
// or cut to 5.
std::string KeywordKey(const std::string& keyword);

// The card table: entries 1..KeywordRecordCount in use, entry 0 empty.
inline std::vector<KeywordRecord> KeywordRecords{1};
inline std::int32_t KeywordRecordCount = 0;

// The sixteen data keywords in model-file order.
inline constexpr const char* DataKeywords[16] = {"TITL", "SUBT", "CONT", "UNIT", "NODE", "ELEM", "SECT", "PLOD",
                                                 "ELOD", "CLOD", "TLOD", "RIGD", "DISP", "SPRG", "SPEC", "ALFA"};
bool IsDataKeyword(const std::string& keyword);

// Mode 0 reads WorkFolder & keyword into the card table (no file: no cards);
// any other mode writes the card table to it (no cards: the file is deleted).
// The keyword must be a plain name of letters and digits (std::logic_error
// otherwise), so that it never names a file outside the work folder.
void LoadSaveKeywordFile(int mode, const std::string& keyword);

// Cleans a copy of the record (CleanFieldText of its texts, texts left
// empty become empty cells) and stores it as entry `index` when it holds
// data; then marks the drawing for reload and rescale (DrawFlags |= 9).
// KeywordRecordCount is not changed.
void StoreKeywordRecord(std::int32_t index, const KeywordRecord& record, std::int16_t keepField = 0);

// The keyword an input form edits: its name from the fourth character on, in
// upper case (InpNODE gives NODE); "" for three characters or fewer.
std::string KeywordOfForm(const std::string& formName);

// One work-file line as a card (the reader's rules), and the line written
// for a card. Exposed for the tests and for the model-file tools.
// ParseKeywordLine returns false when the card is dropped (its first field
// starts with ten blanks).
bool ParseKeywordLine(const std::string& line, const std::string& keyword, KeywordRecord& card);
std::string KeywordLine(const KeywordRecord& card);

// Field `field` of the card as it is stored and written: its text without
// blanks, except a name (a text that is not a number) that the card holds as
// it was read (AsRead), which keeps the blanks inside it and loses only
// those at its ends.
std::string CleanFieldText(const KeywordRecord& card, int field, const std::string& text);

// The text of a field as it is written (an empty cell gives "").
std::string FieldText(const KeywordField& field);

}  // namespace korvel::core
