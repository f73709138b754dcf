// The steel section tables: the five shape families read from the table
// folder "鋼材TABLE/", their in-memory tables, and the merge of update files.
#pragma once

#include <array>
#include <map>
#include <cstdint>
#include <functional>
#include <optional>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/sections/table_reads.h"
#include "platform/textfile.h"

namespace korvel::core {

// One table row. Properties in cm units (cm², cm⁴, cm, cm³).
struct SteelShapeRec {
    std::string Name;      // "H-200x100x5.5x8", "BOX-100x100x3.2", ...
    std::int16_t R1 = 0;   // r (H) or r1 (channel, angle), mm, rounded half to even
    std::int16_t R2 = 0;   // r2 (channel, angle), mm
    double A = 0.0;
    double Ix = 0.0;
    double Iy = 0.0;
    double ix = 0.0;
    double iy = 0.0;
    double Zx = 0.0;
    double Zy = 0.0;
    double Cx = 0.0;
    double Cy = 0.0;
    double Iu = 0.0;
    double Iv = 0.0;
    double iu = 0.0;
    double iv = 0.0;
};

// One shape family and its files, relative to the settings folder.
struct SteelFamily {
    const char* Code;          // "H", "BOX", "PIPE", "MIZO", "YAMA"
    const char* Caption;       // the family's name in the pickers
    int Items;                 // items per record
    int NameDimensions;        // dimension columns in the shape name
};

// The families in processing order: H, BOX, PIPE, MIZO, YAMA.
inline constexpr SteelFamily SteelFamilies[5] = {
    {"H", "Ｈ形鋼", 12, 4},
    {"BOX", "角形鋼管", 10, 3},
    {"PIPE", "丸形鋼管", 6, 2},
    {"MIZO", "溝形鋼", 14, 4},
    {"YAMA", "山形鋼", 19, 4},
};

inline constexpr const char* SteelTableFolder = "鋼材TABLE/";

// File names of a family inside "鋼材TABLE/": the table "H.CSV", the update
// file "H-2.CSV", the temporary file "H.$$$" and the backup "H.BAK".
std::string SteelTableFile(const SteelFamily& family);
std::string SteelUpdateFile(const SteelFamily& family);
std::string SteelTempFile(const SteelFamily& family);
std::string SteelBackupFile(const SteelFamily& family);

// The shape name of a record from its first items (normalised number texts):
// code, "-", and the family's name dimensions joined by "x".
std::string SteelShapeName(const SteelFamily& family, const std::vector<std::string>& items);

// The bytes a table file may have: far above every table the program works
// with (the merge's row store of 3000 rows, the editor's sheet of 500 rows, a
// 16-bit count of timber records, at about a hundred bytes a row), so that no
// file in a table's place is read without end.
inline constexpr std::uintmax_t TableFileLimit = std::uintmax_t{4} << 20;

// Reads a table file (ReadRecordLines with TableFileLimit).
textfile::RecordLines ReadTableFile(const std::filesystem::path& file);

// A line or a row of a table file that is not read.
struct TableProblem {
    enum class Kind {
        NoLeadingNumber,  // a line of a table of numbers that does not start with a number
        Undecodable,      // bytes that are not CP932
        ItemCount,        // more or fewer items than a record has
        Quote,            // text after the closing quote of an item
        NotANumber,       // a number item that is no complete finite number
        SplitRecord,      // one record split over the lines Line and SecondLine
        BlankName,        // a record of a table of texts whose name is empty
        EmptyNumber,      // a number item that is empty where the table takes none
        Value,            // a value no row of the table can hold (Detail says which and why)
        NoShape,          // dimensions that make no section (Detail: the shape's name)
        MaybeSplit,       // a line whose record may start on (or run on to) the line SecondLine
    };
    std::size_t Line = 0;      // the file line (counted from 1)
    int Column = 0;            // the item at fault (from 1); 0 for the whole line
    Kind What = Kind::NoLeadingNumber;
    int Items = 0;             // ItemCount: how many items the line has
    int Expected = 0;          // ItemCount: how many a record has
    std::size_t SecondLine = 0;  // SplitRecord: the line of the record's second part; MaybeSplit: the other line
    std::string Detail;        // EmptyNumber: the column's name; Value: "（ｉy = -5）は正の値でない"; NoShape: the name
};

// What makes a line of a table file one of its records, beside its count of
// items. `ends`: a record for which it is true ends the table (in a table of
// numbers it sees only records whose first item is empty or a number, and it
// may see fewer or more items than a record has). The first `textColumns`
// items are texts (the timber tables' names), the others numbers. An empty
// number item reads 0 when `emptyNumbers` is true; otherwise it costs its
// line, named with `columnNames` (from column 1) where they are given.
// `values`, when given, says why a whole record holds values no row of the
// table can have (the problem's What, Column and Detail), or gives nullopt.
// `plausible`, when given, says whether a record's values agree with its
// dimensions; it only chooses between two ways a line may have been split
// (ReadTableRecords), never refuses a row.
struct TableRowRules {
    bool (*ends)(const std::vector<std::string>& record) = nullptr;
    int textColumns = 0;
    bool emptyNumbers = true;
    std::vector<std::string> columnNames;
    std::function<std::optional<TableProblem>(const std::vector<std::string>& record)> values;
    std::function<bool(const std::vector<std::string>& record)> plausible;
};

// The records of a table file: lines 1 to 3 are free text (a line there that
// is not CP932 costs nothing); from the fourth line on every line is one
// record of exactly `items` items, separated by commas (an item in double
// quotes, blanks before it skipped, may hold commas; other items are trimmed
// of blanks; a comma at the line end is followed by one more, empty item).
// Lines that hold nothing but blanks and commas are passed over. Reading
// stops before the first record that ends the table (TableRowRules). A line
// is named and left out, never read into another row, when it cannot be
// decoded, when (in a table of numbers) it does not start with a number, when
// (in a table of texts) its name is empty, when it has more or fewer items
// than a record, when a quoted item has text after its closing quote, when a
// number item is not what IsTableNumber takes or is empty where the rules
// take no empty item, or when the rules' `values` refuse the record.
// A record split over two lines by a line end (its items joined at the line
// end, or one item cut in two by it) leaves two lines of which at least one
// is no record of its own. Where a line that is no record and the line
// before or after it joined make one whole record (one that neither ends the
// table nor is refused), the two are named together as a split record, the
// second part never ends the table, and a part that would read as a record of
// its own (a first part whose last item was cut short, a second part that
// starts with the cut end of the first item) is not taken. Where both
// neighbours of such a line read as records of their own and either could
// have been split, the way whose records are all plausible (TableRowRules) is
// taken where the other way's are not; otherwise neither neighbour is taken:
// the line is named with the one before it as a split record, and the one
// after it as a line that may hold the start of that record (MaybeSplit). A
// lone 0 that ends the table before more lines, and makes one record with the
// row before it, costs that row too (MaybeSplit). A file of fewer than three
// lines has no records.
std::vector<std::vector<std::string>> ReadTableRecords(
    const std::vector<std::string>& lines, int items,
    bool (*ends)(const std::vector<std::string>& record) = nullptr, int textColumns = 0);

// The records of a table file with the file line (counted from 1) of each,
// and how the reading ended.
struct TableRecords {
    std::vector<std::vector<std::string>> Records;
    std::vector<std::size_t> Lines;
    std::vector<TableProblem> Problems;  // lines left out, in file order
    bool EndMarker = false;       // a record for which `ends` was true stopped the reading
    std::size_t EndLine = 0;      // the line of that record
    bool EndHoldsValues = false;  // that record holds a value other than 0 beside its first item
    bool MoreAfterEnd = false;    // a line that holds something follows that record
    std::size_t LinesAfterEnd = 0;  // how many such lines follow it
};
TableRecords ReadTableRecordsWithLines(const textfile::RecordLines& file, int items,
                                       bool (*ends)(const std::vector<std::string>& record) = nullptr,
                                       int textColumns = 0);
TableRecords ReadTableRecordsWithLines(const std::vector<std::string>& lines, int items,
                                       bool (*ends)(const std::vector<std::string>& record) = nullptr,
                                       int textColumns = 0);
TableRecords ReadTableRecordsWithLines(const textfile::RecordLines& file, int items, const TableRowRules& rules);
TableRecords ReadTableRecordsWithLines(const std::vector<std::string>& lines, int items, const TableRowRules& rules);

// The rules of a steel table as the program reads it for the analysis, the
// design, the merge and the section pickers: a record whose first item is 0
// or empty ends the table; no number item may be empty; every value the
// program keeps must be positive (SteelColumnMustBePositive), a radius (r,
// r1, r2) may be 0 but not negative and must fit 16 bits; and the dimensions
// of the shape's name must make a section (those the shape formulas take).
// Each refusal names the column. A record is plausible when its area is
// within 15 % of the area the shape formula gives its dimensions (the
// shipped rows are within 5 %).
TableRowRules SteelTableRules(const SteelFamily& family);

// Whether a column (from 1) of a steel table must hold a positive value:
// every column but the radii r, r1 and r2 (which may be 0, never negative)
// and an angle's tanα, which is read and not kept.
bool SteelColumnMustBePositive(const SteelFamily& family, int column);

// The items of one line of a table file, split as ReadTableRecords splits
// them.
std::vector<std::string> TableLineItems(std::string_view line);

// The items of the record that lines `first` and `second` (from 1) of a table
// file make when a line end cut it in two (ReadTableRecords names them a split
// record): the line end in place of a comma, or inside an item or beside a
// comma, also between the two bytes of a character. Empty when neither gives
// `items` items.
std::vector<std::string> SplitRecordItems(const textfile::RecordLines& file, std::size_t first, std::size_t second,
                                          int items);

// True when an item of a number column reads: empty (0) or one complete
// finite number that the loader keeps as it is meant: not one so small that
// it reads 0 ("1e-400"), nor one whose normalised text (15 significant
// digits) is beyond the largest double ("1.7976931348623157e308").
bool IsTableNumber(std::string_view item);
// Why an item of a number column is not a table number (a message part such
// as "数値として読めません"); empty when IsTableNumber.
std::string TableNumberProblem(std::string_view item);

// The problems of a table file (`file` as it is to be named) as texts, one a
// line or row, at most `shown` of them and then one text for the rest.
std::vector<std::string> TableProblemTexts(const std::string& file, const std::vector<TableProblem>& problems,
                                           std::size_t shown = 10);

// The notice of a table that ends at a record whose first item is 0 (or
// empty) while lines that hold something follow it, or while that record
// holds values of its own (a row whose first value was cleared): the file,
// the line where it ended and how many lines after it are not loaded. Empty
// for a bare end with nothing after it.
std::string TableEndText(const std::string& file, const TableRecords& read);

// The lines of a table file from its fourth line on that are not among its
// records (damaged lines, lines that hold nothing, the line that ends the
// table and every line after it), as the file holds them (CP932 bytes), so
// that a rewrite of the table keeps them.
struct UnloadedLines {
    // A line before the end and how many records stand before it.
    struct Line {
        std::size_t RecordsBefore = 0;
        std::string Bytes;
    };
    std::vector<Line> Between;
    // The line that ended the table and every line after it.
    std::vector<std::string> Tail;
    bool empty() const { return Between.empty() && Tail.empty(); }
};
UnloadedLines LinesNotLoaded(const textfile::RecordLines& file, const TableRecords& read);

// The bytes of a table file: the three header lines as bytes (CP932, as
// read), then the lines given in UTF-8 with the lines `kept` at their places
// (each line of Between after as many of the given lines as had records
// before it, or after the last one; the Tail after them all), each line
// ended by CR LF. Raises KorvelError for a character CP932 cannot hold.
std::string TableBytes(const std::array<std::string, 3>& headerBytes, const std::vector<std::string>& lines,
                       const UnloadedLines& kept = {});

// The file steps that put a newly written table in place: the old table (when
// there is one) is copied to a temporary name beside the backup, the new file
// is renamed over the table, and the copy is renamed to the backup. A failing
// step raises (std::filesystem::filesystem_error); before the table is
// replaced that leaves table and backup as they were and removes the copy.
// Something in the table's place that is not an ordinary file (a folder, a
// FIFO, a device) is refused the same way and left as it is. The new file is
// left to the caller.
void ReplaceTableFile(const std::filesystem::path& table, const std::filesystem::path& written,
                      const std::filesystem::path& backup);

// The normalised number text of an item (its leading decimal number; 0 when
// it has none or is out of range).
std::string NormalisedItem(std::string_view item);

// --- Module state ---------------------------------------------------------

// Entries 1 to the count in file order; entry 0 is unused.
inline std::vector<SteelShapeRec> HShapeTable{1};
inline std::vector<SteelShapeRec> BoxShapeTable{1};
inline std::vector<SteelShapeRec> PipeShapeTable{1};
inline std::vector<SteelShapeRec> ChannelShapeTable{1};
inline std::vector<SteelShapeRec> AngleShapeTable{1};
inline int HShapeCount = 0;
inline int BoxShapeCount = 0;
inline int PipeShapeCount = 0;
inline int ChannelShapeCount = 0;
inline int AngleShapeCount = 0;
// -1 after a complete load, 0 after ClearSectionTables and at program start.
inline std::int16_t SectionTablesLoaded = 0;
// What the load that filled these tables and TimberSectionTable read: the
// settings folder and every file of SectionTableFileNames with its bytes
// then (UseSectionTables hands it to a run with the rows). Set by
// LoadSectionTables with the rows, emptied by ClearSectionTables.
inline TablesRead SectionTablesFrom;

// The shapes the last load saw in a table file but could not take (a line
// after the end of the table, a damaged line, a record split over two lines,
// the line that ended the table with values of its own), by shape name, with
// the text that says where each stands and why it is not loaded. Where a
// damaged line no longer tells one dimension of its shape, the key holds "*"
// in its place ("H-*x300x12x20") and the text starts after the shape's name
// (" は ... の断面かもしれませんが、..."), for LostSteelShape to put the
// name before it. Filled by LoadSectionTables, emptied by ClearSectionTables.
inline std::map<std::string, std::string> LostSteelShapes;

// --- Interfaces -----------------------------------------------------------

// Returns at once when the tables are loaded. Otherwise merges pending update
// files, loads the five shape tables and the timber section table from
// SettingsFolder and sets SectionTablesLoaded. A missing or unreadable table
// (a folder, a FIFO or a device in its place, a file beyond TableFileLimit)
// loads empty; every such problem (and every failed merge) is shown in one
// notice for the whole load, and returned. Each line is one row: a line that
// ReadTableRecords leaves out is named (file and line), and the other rows
// and tables load. A table that ends at a record whose first item is 0 or
// empty while lines follow it is named too (TableEndText), and the shapes of
// the lines it did not take are kept in LostSteelShapes.
std::vector<std::string> LoadSectionTables();
std::vector<std::string> LoadSectionTables(const std::string& settingsFolder);

// Empties the five shape tables and TimberSectionTable and sets
// SectionTablesLoaded to 0 (the counts keep their values until the next load).
void ClearSectionTables();

// Folds every family's update file into its table file on disk: rows of the
// update file replace the table's rows of the same shape name where they
// stand, new names are appended. The merged table goes to the temporary file;
// then the table is copied to its backup, the temporary file is renamed over
// the table and only then the update file is deleted. A step that fails keeps
// the table, the backup and the update file as they were; the problems are
// shown in one notice and returned. The in-memory tables are not touched.
// The merge never drops a line: the lines of the table that the reader does
// not take (damaged lines, the row that ends the table and whatever follows
// it) are written back as they were, at their places (new rows go before the
// end); when the update file holds a line or a row that the reader passes
// over, or anything after the row that ends it, the family is not merged and
// the problem names the file and line (table, update file and backup stay as
// they were).
std::vector<std::string> MergeSectionTableUpdates();
std::vector<std::string> MergeSectionTableUpdates(const std::string& settingsFolder);

// Shows problems as one warning (nothing when the list is empty).
void ShowSectionTableProblems(const std::vector<std::string>& problems);

namespace testing {
// The file steps of the merge after the temporary file is written (whose
// failure textfile::testing::FailNextWrites injects).
enum class MergeStep { CopyBackup, ReplaceTable, RemoveUpdate };
// Makes the next merge step of that kind fail as a refused file operation would.
void FailNextMergeStep(MergeStep step);
}  // namespace testing

}  // namespace korvel::core
