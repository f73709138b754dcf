// Keyword work files and cards: the line parser, the writer, the card table's
// growth, storing a cleaned card and the keyword of a form.
#include "core/keywords.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/view_data.h"
#include "platform/error.h"
#include "store_env.h"

using namespace korvel::core;
using namespace korvel::core::testsupport;
namespace fs = std::filesystem;

namespace {

// A cell as the tests spell it: "<empty>" for an empty cell, "#n" for a number.
std::string Show(const KeywordField& field)
{
    if (std::holds_alternative<std::monostate>(field)) return "<empty>";
    // The "#" keeps a stored double apart from text with the same digits, so a test that expects
    // "1" fails when the cell holds the number 1.
    if (const auto* number = std::get_if<double>(&field)) return "#" + FieldText(*number);
    return std::get<std::string>(field);
}

// Walks positions 1 to Count and skips slot 0, so Fields must hold at least Count + 1 entries.
std::vector<std::string> Cells(const KeywordRecord& card)
{
    std::vector<std::string> cells;
    for (int i = 1; i <= card.Count; ++i) cells.push_back(Show(card.Fields[i]));
    return cells;
}

// Builds a card the way the table holds it: fields start at position 1 and slot 0 is an empty
// filler. Two fields therefore give Count 2 and a Fields size of 3.
KeywordRecord Card(const std::vector<KeywordField>& fields, const std::string& keyword = "NODE")
{
    KeywordRecord card;
    card.Key = KeywordKey(keyword);
    card.Count = static_cast<std::int16_t>(fields.size());
    card.Fields.push_back(std::monostate{});
    card.Fields.insert(card.Fields.end(), fields.begin(), fields.end());
    return card;
}

const std::string Ten(10, ' ');

}  // namespace

// A "%" opens a comment only at the start of a field, and the comment then takes the rest of the
// line, commas included: "1,2,%note" ends in the cell "note", while "1,2%x" keeps "2%x" as text.
// The comment text becomes the last cell without its "%".
TEST(KeywordLine, ParsesEveryFieldForm)
{
    struct Case {
        std::string line;
        bool kept;
        std::vector<std::string> cells;
    };
    // A run of ten blanks acts as an end mark. At the start of the line it drops the whole line,
    // at the start of a later field it ends the card there, and inside a field it cuts only that
    // field, so "abc" stays and the 5 after it is still read. A leading zero is added to ".5" but
    // not to ".0", ".", or " .5", where a blank comes first.
    const std::vector<Case> cases = {
        {"", true, {"<empty>"}},
        {Ten + "1,2", false, {}},
        {"1,2,", true, {"1", "2", "<empty>"}},
        {"1,,3", true, {"1", "<empty>", "3"}},
        {"1,2,%note", true, {"1", "2", "note"}},
        {"1,2,%", true, {"1", "2", ""}},
        {"%all, of it", true, {"all, of it"}},
        {"1,2%x", true, {"1", "2%x"}},
        {"1,abc" + Ten + "def,5", true, {"1", "abc", "5"}},
        {"1," + Ten + "x,5", true, {"1"}},
        {"1,   ,3", true, {"1", "<empty>", "3"}},
        {".5", true, {"0.5"}},
        {"-.25", true, {"-0.25"}},
        {"-.5e2", true, {"-0.5e2"}},
        {".5x", true, {"0.5x"}},
        {".0", true, {".0"}},
        {".", true, {"."}},
        {" 7", true, {" 7"}},
        {" .5", true, {" .5"}},
        {"新規,タイトル 空白", true, {"新規", "タイトル 空白"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        KeywordRecord card;
        EXPECT_EQ(ParseKeywordLine(c.line, "NODE", card), c.kept);
        EXPECT_EQ(Cells(card), c.cells);
        // This holds for a dropped line too: Count is 0 and only the filler slot remains.
        EXPECT_EQ(card.Fields.size(), static_cast<std::size_t>(card.Count) + 1);
        EXPECT_EQ(card.Key, "NODE ");
    }
}

// Blanks are taken out even inside a text, so "a b" becomes "ab", but a full-width blank stays.
// Empty cells at the end leave no commas, while one in the middle must keep its comma or the later
// fields would move: 1, empty, 3 gives "1,,3".
TEST(KeywordLine, WritesFieldsWithoutBlanksOrTrailingCommas)
{
    struct Case {
        KeywordRecord card;
        std::string line;
    };
    const std::vector<Case> cases = {
        {Card({std::string("1"), std::string("2"), std::monostate{}, std::monostate{}}), "1,2"},
        {Card({std::string("1"), std::monostate{}, std::string("3")}), "1,,3"},
        {Card({std::string(" 7"), std::string("a b")}), "7,ab"},
        {Card({1.0, 1.0, 9.80665, 0.0}), "1,1,9.80665,0"},
        {Card({0.5, -0.5}), "0.5,-0.5"},
        {Card({std::monostate{}, std::string("  ")}), ""},
        {Card({std::string("全角　空白")}), "全角　空白"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(KeywordLine(c.card), c.line);
    }
}

// A card a form puts back as it was read (AsRead): its names keep the blanks
// inside them (a species "D．Fir-L 1級"), its numbers and the names it did not
// read lose them as ever.
TEST(KeywordLine, ANameAsReadKeepsItsBlanks)
{
    KeywordRecord card = Card({std::string(" 7"), std::string("D．Fir-L 1級 "), std::string("a b"), std::string("1 0")});
    // The flags are indexed like Fields, so the first one belongs to the filler slot. Fields 1, 2
    // and 4 are marked as read, yet " 7" and "1 0" still lose their blanks because they are
    // numbers. Only the name in field 2 keeps its inner blank, and even there the outer ones go.
    card.AsRead = {false, true, true, false, true};
    EXPECT_EQ(KeywordLine(card), "7,D．Fir-L 1級,ab,10");
    EXPECT_EQ(CleanFieldText(card, 2, " D．Fir-L 1級 "), "D．Fir-L 1級");
    EXPECT_EQ(CleanFieldText(card, 3, "a b"), "ab");
    EXPECT_EQ(CleanFieldText(card, 4, "1 0"), "10");
}

TEST(KeywordFile, ReadsCardsAndCutsTheTableToTheCount)
{
    StoreEnvironment env;
    // Four lines give three cards: the line opening with ten blanks is dropped, but the empty last
    // line counts as a card with one empty cell. The second card ends in a bare LF to show that
    // both line ends are accepted.
    WriteBytes(env.Wk() / "NODE", Cp932("1,0,0,1,1,1\r\n" + Ten + "dropped\r\n2,.5,-.5,0,0,0,30\n\r\n"));
    LoadSaveKeywordFile(0, "NODE");
    ASSERT_EQ(KeywordRecordCount, 3);
    // After loading, the table is cut to the count plus the unused slot 0.
    EXPECT_EQ(KeywordRecords.size(), 4u);
    EXPECT_EQ(Cells(KeywordRecords[1]), (std::vector<std::string>{"1", "0", "0", "1", "1", "1"}));
    EXPECT_EQ(Cells(KeywordRecords[2]), (std::vector<std::string>{"2", "0.5", "-0.5", "0", "0", "0", "30"}));
    EXPECT_EQ(Cells(KeywordRecords[3]), std::vector<std::string>{"<empty>"});
    EXPECT_EQ(KeywordRecords[0].Count, 0);
}

// With 250 cards the table has to grow more than once while reading, and it must still end at
// exactly 251 entries, with no spare ones from the growth.
TEST(KeywordFile, ManyCardsGrowTheTable)
{
    StoreEnvironment env;
    std::string bytes;
    for (int i = 1; i <= 250; ++i) bytes += std::to_string(i) + ",0,0\r\n";
    WriteBytes(env.Wk() / "NODE", bytes);
    LoadSaveKeywordFile(0, "NODE");
    EXPECT_EQ(KeywordRecordCount, 250);
    EXPECT_EQ(KeywordRecords.size(), 251u);
    EXPECT_EQ(Show(KeywordRecords[250].Fields[1]), "250");
    // Saves straight from the table the load has just filled, so equal bytes show that no card was
    // lost or reordered.
    LoadSaveKeywordFile(1, "NODE");
    EXPECT_EQ(ReadBytes(env.Wk() / "NODE"), bytes);
}

TEST(KeywordFile, MissingFileHasNoCards)
{
    StoreEnvironment env;
    // Leftovers of an earlier load: without a reset, the missing file would seem to hold nine
    // cards.
    KeywordRecords.resize(10);
    KeywordRecordCount = 9;
    LoadSaveKeywordFile(0, "ELOD");
    EXPECT_EQ(KeywordRecordCount, 0);
    EXPECT_EQ(KeywordRecords.size(), 1u);
}

// No cards means no file, not an empty file, because an empty work file would still give its
// section when the model file is joined. Loading afterwards must not bring the file back.
TEST(KeywordFile, WritingNoCardsDeletesTheFile)
{
    StoreEnvironment env;
    WriteBytes(env.Wk() / "SPRG", "1,2,3,4\r\n");
    KeywordRecordCount = 0;
    LoadSaveKeywordFile(1, "SPRG");
    EXPECT_FALSE(fs::exists(env.Wk() / "SPRG"));
    LoadSaveKeywordFile(0, "SPRG");
    EXPECT_EQ(KeywordRecordCount, 0);
    EXPECT_FALSE(fs::exists(env.Wk() / "SPRG"));
}

// The third field comes back as ".5", not "0.5": it was read as " .5 ", and the zero is added only
// when the point comes first. The writer then removes the blanks. The comment becomes the seventh
// field without its "%", so the commas before it stay, while the two commas at the end of the
// second line go.
TEST(KeywordFile, HandTypedLinesWriteBackCanonical)
{
    StoreEnvironment env;
    WriteBytes(env.Wk() / "SECT", Cp932("1, 3, .5 ,2,,,%comment\r\n2,1,1,1,1,1,1,2100,810,,\r\n"));
    LoadSaveKeywordFile(0, "SECT");
    LoadSaveKeywordFile(1, "SECT");
    EXPECT_EQ(ReadBytes(env.Wk() / "SECT"), Cp932("1,3,.5,2,,,comment\r\n2,1,1,1,1,1,1,2100,810\r\n"));
}

// The keyword is used as a file name, so it is checked before either direction touches the disk.
// An empty keyword or "." would name the folder itself.
TEST(KeywordFile, AKeywordNeverNamesAPathOutsideTheWorkFolder)
{
    StoreEnvironment env;
    KeywordRecords = {KeywordRecord{}, Card({std::string("1")})};
    KeywordRecordCount = 1;
    for (const std::string bad : {"../X", "", "A/B", ".", "..", "NO DE"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(LoadSaveKeywordFile(1, bad), std::logic_error);
        EXPECT_THROW(LoadSaveKeywordFile(0, bad), std::logic_error);
    }
    EXPECT_TRUE(Listing(env.Wk()).empty());
    EXPECT_FALSE(fs::exists(env.settings / "X"));
}

TEST(KeywordFile, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    StoreEnvironment env;
    KeywordRecords = {KeywordRecord{}, Card({std::string("1")})};
    KeywordRecordCount = 1;
    LoadSaveKeywordFile(1, "NODE");
    const std::vector<std::string> before = korvel::textfile::ReadLines(env.Wk() / "NODE");
    // The new card differs from the saved one, so a write that got through would show up in the
    // file.
    KeywordRecords = {KeywordRecord{}, Card({std::string("2")})};
    korvel::textfile::testing::FailNextWrites(1);
    EXPECT_THROW(LoadSaveKeywordFile(1, "NODE"), korvel::KorvelError);
    EXPECT_EQ(korvel::textfile::ReadLines(env.Wk() / "NODE"), before);
}

// These bytes are not valid CP932. Loading has to stop, since a card with replaced characters
// would be written back over the user's text at the next save.
TEST(KeywordFile, AForeignEncodingIsAnError)
{
    StoreEnvironment env;
    WriteBytes(env.Wk() / "TITL", std::string("\x80\xA0\r\n"));
    EXPECT_THROW(LoadSaveKeywordFile(0, "TITL"), korvel::KorvelError);
}

// Storing cleans the fields as the writer does and ORs 9 into the flags, so the 4 already there
// survives and the result is 13. The record count stays at 0, although a save goes by that count.
TEST(StoreKeywordRecord, StoresACleanedCardAndMarksTheDrawing)
{
    StoreEnvironment env;
    DrawFlags = 4;
    StoreKeywordRecord(1, Card({std::string(" 1 "), std::string("  "), std::monostate{}, std::string("a b")}));
    EXPECT_EQ(Cells(KeywordRecords[1]), (std::vector<std::string>{"1", "<empty>", "<empty>", "ab"}));
    EXPECT_EQ(DrawFlags, 4 | 9);
    EXPECT_EQ(KeywordRecordCount, 0);
}

TEST(StoreKeywordRecord, ANameAsReadIsStoredWithItsBlanks)
{
    StoreEnvironment env;
    KeywordRecord card = Card({std::string(" 1 "), std::string("ヒノキ 無等級"), std::string("a b")});
    // Three flags cover the filler and fields 1 and 2. Field 3 has no flag and counts as not read,
    // so it loses its blank.
    card.AsRead = {false, true, true};
    StoreKeywordRecord(1, card);
    EXPECT_EQ(Cells(KeywordRecords[1]), (std::vector<std::string>{"1", "ヒノキ 無等級", "ab"}));
}

// Blank text counts as no data, so the old card at that position is not overwritten and the
// drawing is not marked as changed.
TEST(StoreKeywordRecord, ACardWithoutDataIsNotStored)
{
    StoreEnvironment env;
    KeywordRecords = {KeywordRecord{}, Card({std::string("old")})};
    DrawFlags = 0;
    StoreKeywordRecord(1, Card({std::monostate{}, std::string("   "), std::string("")}));
    EXPECT_EQ(Cells(KeywordRecords[1]), std::vector<std::string>{"old"});
    EXPECT_EQ(DrawFlags, 0);
    EXPECT_EQ(KeywordRecords.size(), 2u);
}

// keepField names one field that counts as data as soon as it holds text, even blank or empty
// text. An empty cell there does not count, nor does a position beyond the card's Count. A number
// counts as data anywhere, even 0.
TEST(StoreKeywordRecord, KeepFieldStoresACardWhoseFieldWasBlank)
{
    struct Case {
        const char* name;
        KeywordRecord card;
        std::int16_t keepField;
        bool stored;
    };
    const std::vector<Case> cases = {
        {"blank text at keepField", Card({std::monostate{}, std::string("  ")}), 2, true},
        {"empty text at keepField", Card({std::monostate{}, std::string("")}), 2, true},
        {"empty cell at keepField", Card({std::monostate{}, std::monostate{}}), 2, false},
        {"keepField beyond the count", Card({std::string(" ")}), 3, false},
        {"no keepField", Card({std::string(" ")}), 0, false},
        {"a number", Card({0.0}), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size check works only on a table that starts without cards, hence a new environment
        // for each case.
        StoreEnvironment env;
        StoreKeywordRecord(1, c.card, c.keepField);
        EXPECT_EQ(KeywordRecords.size() > 1, c.stored);
        EXPECT_EQ(DrawFlags != 0, c.stored);
    }
}

// The size is a multiple of 100 plus slot 0: position 1 gives 101 and position 250 gives 301. A
// negative position is an error.
TEST(StoreKeywordRecord, TheTableGrowsByHundreds)
{
    StoreEnvironment env;
    StoreKeywordRecord(1, Card({std::string("1")}));
    EXPECT_EQ(KeywordRecords.size(), 101u);
    StoreKeywordRecord(250, Card({std::string("250")}));
    EXPECT_EQ(KeywordRecords.size(), 301u);
    EXPECT_EQ(Show(KeywordRecords[250].Fields[1]), "250");
    EXPECT_THROW(StoreKeywordRecord(-1, Card({std::string("1")})), korvel::KorvelError);
}

// The first three characters are dropped whatever they are, so "DesListS" gives "LISTS". A name of
// three characters or fewer gives an empty keyword.
TEST(KeywordOfForm, IsTheNameFromItsFourthCharacterInUpperCase)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"InpNODE", "NODE"}, {"InpSPRG", "SPRG"}, {"inpalfa", "ALFA"}, {"Inp", ""}, {"In", ""}, {"", ""},
        {"DesListS", "LISTS"},
    };
    for (const auto& [name, keyword] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(KeywordOfForm(name), keyword);
    }
}

// Keys have a fixed width, so a four-letter keyword is compared with its trailing blank, as in
// "NODE ", and a longer one loses its end.
TEST(KeywordKey, PadsOrCutsToFiveCharacters)
{
    EXPECT_EQ(KeywordKey("NODE"), "NODE ");
    EXPECT_EQ(KeywordKey("LONGER"), "LONGE");
    EXPECT_EQ(KeywordKey(""), "     ");
}
