// Editing the section tables: the fixed description of each editable table
// (steel H, BOX, PIPE, MIZO, YAMA; timber grades and sections), the editor
// window's layout as a function of a text measurer, reading a table file into
// rows of cell texts, writing rows back through a temporary file with a
// backup, the printed listing, and the splitter for pasted clipboard text.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sections/steel_tables.h"
#include "platform/textfile.h"

namespace korvel::core {

struct TableColumn {
    const char* Caption;      // above the sheet (steel: the symbol; timber: header line 1)
    const char* Heading;      // the sheet's column heading (the unit; timber: header line 2)
    const char* WidthSample;  // printed width sets the column width
    int Decimals;             // decimal places of a number column
};

struct TableDescription {
    const char* Key;          // "H" ... "YAMA", "材種", "断面"
    const char* Title;        // shown above the sheet
    const char* File;         // under the settings folder
    std::vector<TableColumn> Columns;
    int TextColumns = 0;      // the first columns that hold texts (timber: 2)
    std::array<int, 3> SortKeyColumns{};  // steel: the area column, 1, 2
    bool Grade = false;       // the timber grade table (its commas are converted)

    int ColumnCount() const { return static_cast<int>(Columns.size()); }
    bool IsTextColumn(int column) const { return column >= 1 && column <= TextColumns; }
};

// The descriptions by key; nullptr for any other key (compared exactly).
const TableDescription* SteelTableDescription(std::string_view key);
const TableDescription* TimberTableDescription(std::string_view kind);

// --- Layout (twips) -------------------------------------------------------

// The printed width of a text in the window's font, in twips.
using TextMeasurer = std::function<double(std::string_view text)>;

struct TableLayout {
    int Label1Left = 0;
    int LabelTop = 0;                 // of every element of Label2
    int LabelHeight = 0;
    std::vector<int> LabelLeft;       // Label2(0 .. ColumnCount)
    std::vector<int> LabelWidth;      // as placed (timber group captions widened)
    std::vector<int> ColumnWidth;     // the sheet's columns 0 .. ColumnCount
    std::vector<int> CaptionFontSize; // 0 keeps the label's font; timber group captions 8
    int WindowWidth = 0;
    int CmdPrintLeft = 0;
    int CmdOKLeft = 0;
    int CmdCancelLeft = 0;
    int ButtonTop = 0;
    int GridTop = 0;
    int GridLeft = 0;
    int GridWidth = 0;
    int GridHeight = 0;
    int ClientHeight = 0;
};

inline constexpr int TableButtonWidth = 1215;

// The steel editor's layout: labels one screen pixel apart, each 1.2 times its
// sample's width; the window 528 wider than the last label's right edge.
TableLayout SteelTableLayout(const TableDescription& table, const TextMeasurer& measure, int pixelTwips);
// The timber editor's layout: labels side by side, the sheet's columns one and
// a half or one screen pixel narrower than their labels, group captions spread.
TableLayout TimberTableLayout(const TableDescription& table, const TextMeasurer& measure, double pixelTwips);

// --- Reading and writing --------------------------------------------------

struct TableContents {
    // The first three lines as the file holds them (CP932 bytes, without the
    // line ends), written back byte for byte.
    std::array<std::string, 3> HeaderLines;
    // One row per record, ColumnCount texts each: every cell the text the file
    // holds for it, trimmed of blanks and taken out of its quotes ("6.50"
    // stays "6.50", an empty cell stays empty), so that a cell nobody changes
    // is written back as it was read.
    std::vector<std::vector<std::string>> Rows;
    // The lines of the file that are not among Rows (ReadTableRecords leaves
    // them out), named.
    std::vector<std::string> Unreadable;
    // Where a steel table ends early (TableEndText), empty when nothing
    // follows its end.
    std::string EndNotice;
    // Every line of the file that is not among Rows, as it was, for the save
    // to write back.
    UnloadedLines Kept;
};

// The records of a table file. A steel table ends before the first row whose
// first value is 0 (or empty); a timber record with an empty name is left out
// and named like a damaged line. Raises KorvelError when there are fewer than
// three lines.
TableContents ReadTableContents(const TableDescription& table, const textfile::RecordLines& file);
// The same for lines already in UTF-8.
TableContents ReadTableContents(const TableDescription& table, const std::vector<std::string>& lines);

// The text of one cell as it goes into the file (column from 1): in the timber
// tables a "," becomes "、" in a text column and is dropped in a number column;
// in the steel tables a "," is dropped.
std::string CellTextForFile(const TableDescription& table, int column, const std::string& text);

// Why a text the user puts into a cell (column from 1) is refused: in a
// number column anything that the loader would not take as the column's
// value: a text that is no table number (IsTableNumber: "1e999", "abc",
// "1e-400", "1.7976931348623157e308"), "1,5" (whose comma may be a decimal
// comma or a thousands separator), a steel radius that does not fit 16 bits,
// a timber moment or modulus beyond the range of its millimetre value; in a
// steel table a value not above 0 (a radius: below 0); and an empty text in
// place of a value (`old`, the cell's text before). Empty when the cell takes
// it. Text columns take every text.
std::string TypedCellProblem(const TableDescription& table, int column, std::string_view text,
                             std::string_view old = {});

// Why some of the rows cannot be saved, naming them: a row that holds
// anything but that a reader would not take back (its first cell empty, in a
// steel table the number 0; a number cell that is no number; a timber section
// whose values do not fit). Empty when every row can be saved.
std::string UnsavableRows(const TableDescription& table, const std::vector<std::vector<std::string>>& rows);

// The empty number cells of the rows that hold anything, named (row and
// column from 1), except those for which `readEmpty` is true (cells the file
// held empty and nobody has touched: they are written back as they were).
// Empty when there is none.
std::string EmptyNumberCells(const TableDescription& table, const std::vector<std::vector<std::string>>& rows,
                             const std::function<bool(std::size_t row, int column)>& readEmpty = {});

// The bytes of the table file: the header lines as they were read, then one
// line per row that holds anything, the cells through CellTextForFile, joined
// by ",", with the lines `kept` (the lines of the file that were not read as
// rows) where they stood, every line ended by CR LF. Rows that cannot be
// saved raise KorvelError (the text of UnsavableRows), so that a save never
// drops a row.
std::string TableFileBytes(const TableDescription& table, const std::array<std::string, 3>& headerLines,
                           const std::vector<std::vector<std::string>>& rows, const UnloadedLines& kept = {});

// Writes the bytes to `file` & "_$$$" (whatever stands under that name is
// replaced, never written through), keeps the old file as `file` & "_bak"
// (none when there was no old file) and renames the new one over the file.
// Raises KorvelError when any step fails or the file is not an ordinary
// file; the table and the backup are then as they were and no temporary file
// is left.
void SaveTableBytes(const std::filesystem::path& file, const std::string& bytes);

// SaveTableBytes of TableFileBytes.
void SaveSectionTable(const TableDescription& table, const std::filesystem::path& file,
                      const std::array<std::string, 3>& headerLines, const std::vector<std::vector<std::string>>& rows,
                      const UnloadedLines& kept = {});
// The same for a timber table; afterwards the timber design reloads its tables
// (TimberTablesLoaded false).
void SaveTimberTable(const TableDescription& table, const std::filesystem::path& file,
                     const std::array<std::string, 3>& headerLines, const std::vector<std::vector<std::string>>& rows,
                     const UnloadedLines& kept = {});

// --- Listing --------------------------------------------------------------

// The listing lines: empty, the title, empty, the heading ("   No" and each
// caption in full-width characters right-aligned in ten places, a character
// taking two), then one line per row (the number in five places, each cell
// trimmed and right-aligned in ten characters). A text too wide gets no blanks.
std::vector<std::string> TableListingLines(const std::string& title, const std::vector<std::string>& captions,
                                           const std::vector<std::vector<std::string>>& rows);
// The rows a listing shows: those before the first row whose first cell,
// trimmed, is empty.
std::size_t ListedRowCount(const std::vector<std::vector<std::string>>& rows);
// Writes the listing to WorkFolder & "TmpFile" and stores the print kind 7
// under KOR/PrnText/PrintFlag.
void WriteTableListing(const std::string& title, const std::vector<std::string>& captions,
                       const std::vector<std::vector<std::string>>& rows);

// --- Clipboard text -------------------------------------------------------

// A block of pasted cells: Cells[r][c], r < Rows, c < Columns.
struct CellBlock {
    int Columns = 0;
    int Rows = 0;
    std::vector<std::vector<std::string>> Cells;
};

// Splits clipboard text into lines (at CR LF, LF or CR; each trimmed of
// blanks; a line end at the very end adds no line, empty lines between are
// kept) and each line into cells at TAB (each trimmed; two TABs give an empty
// cell, a TAB at the end none). The first line sets the column count; cells
// beyond it are dropped, shorter lines leave theirs empty. No line, or a first
// line without cells, gives an empty block (0 columns, 0 rows).
CellBlock SplitClipboardText(std::string_view text);

}  // namespace korvel::core
