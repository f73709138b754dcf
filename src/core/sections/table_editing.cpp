// The section table descriptions, layouts, reading, saving, listing and the
// clipboard splitter of the table editors.
#include "core/sections/table_editing.h"

#include <cmath>
#include <system_error>

#include "core/paths.h"
#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "core/settings.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/strconv.h"
#include "platform/textfile.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace fs = std::filesystem;

namespace korvel::core {

namespace {

// Describes the steel and timber section tables by column, and uses those descriptions to lay out
// an editor, read a table file into cell texts, judge edited cells, save rows and list them. A
// TableDescription found by key goes into nearly every step, and TextColumns == 0 is what marks a
// steel table throughout. Reading returns the header lines, the rows and the lines that are not
// rows; a save needs all three again to rebuild the file. Saving checks the rows, builds all the
// bytes in memory and only then touches the disk. Clipboard splitting stands apart and needs no
// description.
constexpr const char* Mm = "(mm)";
constexpr const char* Cm = "(cm)";
constexpr const char* Cm2 = "(cm2)";
constexpr const char* Cm3 = "(cm3)";
constexpr const char* Cm4 = "(cm4)";
// Only the printed width of these samples counts, not their digits: a longer sample gives a wider
// column.
constexpr const char* S5 = "12345";
constexpr const char* S6 = "123456";
constexpr const char* S7 = "1234567";

const std::vector<TableDescription>& SteelTables()
{
    // Columns stand in the order of the cells in a file line, because cells are matched by
    // position alone. The closing numbers are TextColumns (0) and the sort columns counted from 1,
    // so a column put in before the area also moves the first of them: for H the area is the 6th
    // column, hence {6, 1, 2}.
    static const std::vector<TableDescription> tables = {
        {"H", "Ｈ形鋼 断面性能テーブル", "鋼材TABLE/H.CSV",
         {{"Ｈ", Mm, S5, 0}, {"Ｂ", Mm, S5, 0}, {"tw", Mm, S5, 1}, {"tf", Mm, S5, 1}, {"r", Mm, S5, 1},
          {"断面積", Cm2, S6, 3}, {"Ｉx", Cm4, S7, 1}, {"Ｉy", Cm4, S7, 1}, {"ｉx", Cm, S7, 2},
          {"ｉy", Cm, S7, 2}, {"Ｚx", Cm3, S7, 2}, {"Ｚy", Cm3, S7, 2}},
         0, {6, 1, 2}},
        {"BOX", "□形鋼管 断面性能テーブル", "鋼材TABLE/BOX.CSV",
         {{"Ａ", Mm, S5, 0}, {"Ｂ", Mm, S5, 0}, {"t", Mm, S5, 1}, {"断面積", Cm2, S6, 3}, {"Ｉx", Cm4, S7, 2},
          {"Ｉy", Cm4, S7, 2}, {"ｉx", Cm, S7, 2}, {"ｉy", Cm, S7, 2}, {"Ｚx", Cm3, S7, 2}, {"Ｚy", Cm3, S7, 2}},
         0, {4, 1, 2}},
        {"PIPE", "○形鋼管 断面性能テーブル", "鋼材TABLE/PIPE.CSV",
         {{"Ｄ", Mm, S5, 1}, {"t", Mm, S5, 1}, {"断面積", Cm2, S6, 3}, {"Ｉx", Cm4, S7, 2}, {"ｉx", Cm, S7, 2},
          {"Ｚx", Cm3, S7, 2}},
         0, {3, 1, 2}},
        {"MIZO", "溝形鋼 断面性能テーブル", "鋼材TABLE/MIZO.CSV",
         {{"Ｈ", Mm, S5, 0}, {"Ｂ", Mm, S5, 0}, {"t1", Mm, S5, 1}, {"t2", Mm, S5, 1}, {"r1", Mm, S5, 1},
          {"r2", Mm, S5, 1}, {"断面積", Cm2, S6, 3}, {"Ｉx", Cm4, S7, 1}, {"Ｉy", Cm4, S7, 1}, {"ｉx", Cm, S7, 2},
          {"ｉy", Cm, S7, 2}, {"Ｚx", Cm3, S7, 2}, {"Ｚy", Cm3, S7, 2}, {"Ｃy", Cm, S7, 2}},
         0, {7, 1, 2}},
        {"YAMA", "山形鋼 断面性能テーブル", "鋼材TABLE/YAMA.CSV",
         {{"Ａ", Mm, S5, 0}, {"Ｂ", Mm, S5, 0}, {"t", Mm, S5, 1}, {"r1", Mm, S5, 1}, {"r2", Mm, S5, 1},
          {"断面積", Cm2, S6, 3}, {"Ｉx", Cm4, S7, 2}, {"Ｉy", Cm4, S7, 2}, {"ｉx", Cm, S7, 2}, {"ｉy", Cm, S7, 2},
          {"Ｚx", Cm3, S7, 2}, {"Ｚy", Cm3, S7, 2}, {"Ｃx", Cm, S7, 2}, {"Ｃy", Cm, S7, 2},
          {"最大Ｉu", Cm4, S7, 2}, {"最小Ｉv", Cm4, S7, 2}, {"最大ｉu", Cm, S7, 2}, {"最小ｉv", Cm, S7, 2},
          {"tanα", " ", S7, 3}},
         0, {6, 1, 2}},
    };
    return tables;
}

const std::vector<TableDescription>& TimberTables()
{
    // These pointers may be kept in the static table below because string literals live as long as
    // the program.
    constexpr const char* N = "(N/mm2)";
    constexpr const char* S8 = "12345678";
    // An empty caption marks a column that stands under the group caption to its left.
    // TimberTableLayout and MillimetreFactor address the 14 columns of the section table by
    // number, so a column added or moved here must be followed there.
    static const std::vector<TableDescription> tables = {
        {"材種", "材種テーブル", TimberGradeFile,
         {{"樹種", "名称", "12345678901234567890", 0}, {"表示用", "略称", "12345678901234567890", 0},
          {"圧縮:Fc", N, S8, 1}, {"引張:Ft", N, S8, 1}, {"曲げ:Fb", N, S8, 1}, {"剪断:Fs", N, S8, 1},
          {"弾性係数", N, "1234567890", 0}},
         2, {}, true},
        {"断面", "断面テーブル", TimberSectionFile,
         {{"断面", "名称", "123456789012345", 0}, {"表示用", "略称", "123456789012345", 0},
          {"断面調整係数", "圧縮", S8, 2}, {"", "引張", S8, 2}, {"", "曲げ", S8, 2}, {"厚さ", Mm, S8, 0},
          {"幅", Mm, S8, 0}, {"断面二次ﾓｰﾒﾝﾄ(10^6 mm4)", "Ix", S8, 2}, {"", "Iy", S8, 2},
          {"断面二次半径(mm)", "ix", S8, 1}, {"", "iy", S8, 1}, {"", "方杖用i", S8, 1},
          {"断面係数(10^3 mm3)", "Zx", S8, 1}, {"", "Zy", S8, 1}},
         2, {}, false},
    };
    return tables;
}

const TableDescription* Find(const std::vector<TableDescription>& tables, std::string_view key)
{
    // The loop must go by reference: the address returned is that of the element in the static
    // vector, and a copy's address would dangle.
    for (const auto& t : tables)
        if (key == t.Key) return &t;
    return nullptr;
}

// Rounds halves away from zero, where a bare cast would cut the fraction off: 577.5 becomes 578,
// not 577.
int Whole(double twips) { return static_cast<int>(std::lround(twips)); }

// Reads record[0] unchecked, so a record must have at least one item. UnsavableRows applies the
// same "0" test to the first cell; the two must stay in step, or a saved row could end the table
// at the next reading.
bool SteelRowEnds(const std::vector<std::string>& record) { return NormalisedItem(record[0]) == "0"; }

// Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx): "Ｈ" is three
// bytes but counts 1.
std::size_t Characters(std::string_view text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The count is signed because callers subtract a text's length from a field width. A negative
// result gives no blanks; cast to size_t it would become a huge length.
std::string Blanks(long count) { return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : std::string(); }

// `from` must not be empty, since an empty text is found at every position and the loop would not
// end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Going on behind the inserted text keeps a replacement that contains `from` from being
        // replaced again.
        at += to.size();
    }
    return text;
}

// The parts of a text split the clipboard way: while the rest is not blank,
// the part before the first separator (trimmed) and the rest after it, trimmed.
std::vector<std::string> SplitParts(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::string rest = zentil::TrimBlanks(text);
    // A separator at the very end leaves an empty rest and so adds no part, while two in a row add
    // an empty one: "a,,b," split at "," gives "a", "", "b".
    while (!rest.empty()) {
        const std::size_t at = rest.find(separator);
        if (at == std::string::npos) {
            parts.push_back(rest);
            break;
        }
        parts.push_back(zentil::TrimBlanks(std::string_view(rest).substr(0, at)));
        rest = zentil::TrimBlanks(std::string_view(rest).substr(at + 1));
    }
    return parts;
}

}  // namespace

const TableDescription* SteelTableDescription(std::string_view key) { return Find(SteelTables(), key); }
const TableDescription* TimberTableDescription(std::string_view kind) { return Find(TimberTables(), kind); }

// Places the labels from left to right, each starting where the one before ends plus one pixel,
// then derives the window width from the last label and the buttons and grid from the window
// width.
TableLayout SteelTableLayout(const TableDescription& table, const TextMeasurer& measure, int pixelTwips)
{
    const int n = table.ColumnCount();
    TableLayout l;
    l.Label1Left = 300;
    l.LabelTop = 180 + 375 + 240;
    l.LabelHeight = 255;
    // Index 0 is the column left of the table's own columns, so label c belongs to Columns[c - 1].
    // The loop reads entry c - 1 to place entry c, which is why entry 0 must be set first.
    l.LabelLeft.assign(n + 1, 240);
    l.LabelWidth.assign(n + 1, 675);
    l.CaptionFontSize.assign(n + 1, 0);
    for (int c = 1; c <= n; ++c) {
        const int measured = Whole(measure(table.Columns[c - 1].WidthSample));
        // With pixelTwips 15 and a first sample 500 wide, label 1 starts at 240 + 675 + 15 = 930
        // and is 600 wide, so label 2 starts at 930 + 600 + 15 = 1545.
        l.LabelLeft[c] = l.LabelLeft[c - 1] + l.LabelWidth[c - 1] + pixelTwips;
        l.LabelWidth[c] = Whole(1.2 * measured);
    }
    l.ColumnWidth = l.LabelWidth;
    l.WindowWidth = l.LabelLeft[n] + l.LabelWidth[n] + 528;
    l.ButtonTop = 10320;
    // The three buttons are placed from the right edge with gaps of 120: in a window 10000 wide
    // Cancel is at 8545, OK at 7210 and Print at 5875.
    l.CmdCancelLeft = l.WindowWidth - TableButtonWidth - 240;
    l.CmdOKLeft = l.WindowWidth - TableButtonWidth - TableButtonWidth - 120 - 240;
    l.CmdPrintLeft = l.WindowWidth - 3 * TableButtonWidth - 240 - 240;
    l.GridTop = l.LabelTop + l.LabelHeight;
    l.GridLeft = l.LabelLeft[0];
    l.GridWidth = l.WindowWidth - 480;
    l.GridHeight = 9135;
    l.ClientHeight = 10830;
    return l;
}

// Works like the steel layout but without the pixel between labels. pixelTwips is a double here
// because one and a half pixels are taken off some columns.
TableLayout TimberTableLayout(const TableDescription& table, const TextMeasurer& measure, double pixelTwips)
{
    const int n = table.ColumnCount();
    TableLayout l;
    l.Label1Left = 240;
    l.LabelTop = 180 + 375 + 240;
    l.LabelHeight = 435;
    l.LabelLeft.assign(n + 1, 240);
    l.LabelWidth.assign(n + 1, 675);
    l.CaptionFontSize.assign(n + 1, 0);
    for (int j = 1; j <= n; ++j) {
        const int measured = Whole(measure(table.Columns[j - 1].WidthSample));
        l.LabelLeft[j] = l.LabelLeft[j - 1] + l.LabelWidth[j - 1];
        l.LabelWidth[j] = Whole(1.2 * measured);
    }
    l.WindowWidth = l.LabelLeft[n] + l.LabelWidth[n] + 528;
    l.ButtonTop = 7200;
    l.CmdCancelLeft = l.WindowWidth - TableButtonWidth - 240;
    l.CmdOKLeft = l.WindowWidth - TableButtonWidth - TableButtonWidth - 120 - 240;
    l.CmdPrintLeft = l.WindowWidth - 3 * TableButtonWidth - 240 - 240;
    l.GridTop = l.LabelTop + l.LabelHeight;
    l.GridLeft = l.LabelLeft[0];
    l.GridWidth = l.WindowWidth - 480;
    l.GridHeight = 5865;
    l.ClientHeight = 7785;
    // The column widths must be taken before the group captions are spread below, or column 3
    // would get the width of its whole group.
    l.ColumnWidth.assign(n + 1, 675);
    for (int j = 1; j <= n; ++j) {
        // Besides the name columns, the section table's wider deduction falls on the first column
        // of each group (3, 6, 8, 10, 13). With a label of 600 and a pixel of 15 the column is
        // 577.5, rounded to 578, against 585 for the others.
        const bool oneAndHalf = table.Grade || j == 1 || j == 2 || j == 3 || j == 6 || j == 8 || j == 10 || j == 13;
        l.ColumnWidth[j] = Whole(l.LabelWidth[j] - (oneAndHalf ? 1.5 : 1.0) * pixelTwips);
    }
    // The spread uses fixed column numbers, so it is limited to a section table with exactly 14
    // columns.
    if (!table.Grade && n == 14) {
        const auto spread = [&l](int first, int last) {
            // Stretches the first label to the right edge of the last: labels at 3000, 3600 and
            // 4200, each 600 wide, give 4200 + 600 - 3000 = 1800. The other labels of the group
            // keep their place and width.
            l.LabelWidth[first] = l.LabelLeft[last] + l.LabelWidth[last] - l.LabelLeft[first];
        };
        spread(3, 5);
        spread(8, 9);
        spread(10, 12);
        spread(13, 14);
        l.CaptionFontSize[8] = l.CaptionFontSize[10] = l.CaptionFontSize[13] = 8;
    }
    return l;
}

TableContents ReadTableContents(const TableDescription& table, const textfile::RecordLines& file)
{
    // The header loop below reads three entries without a further check, so a shorter file has to
    // be refused here.
    if (file.Lines.size() < 3) throw KorvelError("見出しの 3 行がありません");
    TableContents contents;
    // Taken from Bytes, not from the decoded Lines, so that a save can write the header back
    // unchanged.
    for (std::size_t i = 0; i < 3; ++i) contents.HeaderLines[i] = file.Bytes[i];
    const int n = table.ColumnCount();
    // Only a steel table gets an end test; a timber table passes nullptr and so has no row that
    // ends it.
    const TableRecords read = ReadTableRecordsWithLines(file, n, table.TextColumns == 0 ? SteelRowEnds : nullptr,
                                                        table.TextColumns);
    contents.Unreadable = TableProblemTexts(table.File, read.Problems);
    contents.EndNotice = TableEndText(table.File, read);
    // Whatever the reader left out is kept here. Unless it is handed to the save as `kept`, those
    // lines vanish from the file.
    contents.Kept = LinesNotLoaded(file, read);
    for (const auto& record : read.Records) {
        std::vector<std::string> row;
        row.reserve(record.size());
        for (const std::string& item : record) row.push_back(zentil::TrimBlanks(item));
        contents.Rows.push_back(std::move(row));
    }
    return contents;
}

TableContents ReadTableContents(const TableDescription& table, const std::vector<std::string>& lines)
{
    return ReadTableContents(table, textfile::RecordLinesOf(lines));
}

std::string CellTextForFile(const TableDescription& table, int column, const std::string& text)
{
    // Cells are joined by "," in the file, so a comma left in one would shift every cell after it.
    // "A,B" becomes "A、B" in a text column, and "1,200" becomes "1200" in a number column.
    if (table.IsTextColumn(column)) return ReplaceAll(text, ",", "、");
    return ReplaceAll(text, ",", "");
}

namespace {

// A radius column of a steel table ("r", "r1", "r2"): kept in 16 bits.
bool IsRadiusColumn(const TableDescription& table, int column)
{
    // The range check protects the index below. Timber tables are excluded, so their captions are
    // not examined.
    if (table.TextColumns != 0 || column < 1 || column > table.ColumnCount()) return false;
    // Testing one byte is enough: in the steel tables only r, r1 and r2 begin with an ASCII "r".
    return table.Columns[static_cast<std::size_t>(column - 1)].Caption[0] == 'r';
}

// The factor by which the timber section table keeps a column in millimetre
// units (1 for the others).
double MillimetreFactor(const TableDescription& table, int column)
{
    // The key is wrapped in a string_view to compare its text; two char pointers would compare
    // addresses.
    if (std::string_view(table.Key) != "断面") return 1.0;
    if (column == 8 || column == 9) return 1e6;
    if (column == 13 || column == 14) return 1e3;
    return 1.0;
}

}  // namespace

// The tests build on each other: the emptiness, comma and number tests come before the conversion,
// and the range and sign tests use the converted value.
std::string TypedCellProblem(const TableDescription& table, int column, std::string_view text, std::string_view old)
{
    if (table.IsTextColumn(column)) return {};
    if (zentil::TrimBlanks(text).empty()) {
        // An empty cell may stay empty, so a gap the file already had does not block the user;
        // only emptying a filled cell is refused.
        if (zentil::TrimBlanks(old).empty()) return {};
        return "空にはできません（0 のときは 0 と入力してください）";
    }
    // Must be tested on the typed text, because CellTextForFile drops commas on saving and would
    // turn "1,5" into 15.
    if (text.find(',') != std::string_view::npos) return "「,」を含むため数値として読めません";
    if (std::string why = TableNumberProblem(text); !why.empty()) return why;
    const double value = numtext::Val(NormalisedItem(text));
    if (IsRadiusColumn(table, column) && !numtext::TryRoundInt16(value)) {
        return "半径として大きすぎます（-32768 から 32767 までの値を入力してください）";
    }
    // A number can be finite as typed yet overflow in millimetre units: 1e303 in column 8 times
    // 1e6 exceeds the range of a double.
    if (!std::isfinite(value * MillimetreFactor(table, column))) return "大きすぎるため数値として読めません";
    // A steel shape's dimensions and properties are lengths, areas and
    // moments: only its radii may be 0.
    if (table.TextColumns == 0) {
        if (IsRadiusColumn(table, column) && value < 0) return "負の値です（半径は 0 以上の値です）";
        // Written as !(value > 0) so that 0, negative values and a NaN are all refused.
        if (!IsRadiusColumn(table, column) && !(value > 0)) return "正の値ではありません（0 より大きい値を入力してください）";
    } else if (!(value > 0)) {
        // A timber grade's strengths and a timber section's sizes and
        // properties: the loader takes a row only with every number positive.
        return "正の値ではありません（0 より大きい値を入力してください）";
    }
    return {};
}

namespace {

// The cells of a row as they go into the file.
std::vector<std::string> FileCells(const TableDescription& table, const std::vector<std::string>& row)
{
    std::vector<std::string> cells;
    // A row shorter than the table is filled up with empty cells and extra cells are dropped, so
    // the callers can index every column without checking.
    for (int c = 1; c <= table.ColumnCount(); ++c)
        cells.push_back(CellTextForFile(table, c, c - 1 < static_cast<int>(row.size()) ? row[c - 1] : std::string()));
    return cells;
}

// A row without any cells counts as blank too.
bool BlankRow(const std::vector<std::string>& cells)
{
    for (const auto& cell : cells)
        if (!zentil::TrimBlanks(cell).empty()) return false;
    return true;
}

}  // namespace

// Checks the cells as they would be written, after CellTextForFile, and notes at most one problem
// per row. That is why the closing count can speak of rows.
std::string UnsavableRows(const TableDescription& table, const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::string> problems;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string> cells = FileCells(table, rows[r]);
        if (BlankRow(cells)) continue;
        // Blank rows are skipped but still counted, so the number matches the row's position in
        // `rows`.
        const std::string where = numtext::ShortForm(static_cast<double>(r + 1)) + " 行目";
        const std::string first = zentil::TrimBlanks(cells[0]);
        // readers end a steel table at an empty first cell or a first value
        // 0, so such a row would hide every later one; a timber row without
        // its name is left out
        if (first.empty() || (table.TextColumns == 0 && IsTableNumber(first) && NormalisedItem(first) == "0")) {
            problems.push_back(where + "の 1 列目が" + (first.empty() ? "空" : "0") + "です");
            continue;
        }
        bool numbers = true;
        // Starts behind the text columns: at column 1 for steel, at column 3 for timber.
        for (int c = table.TextColumns + 1; c <= table.ColumnCount(); ++c) {
            if (IsTableNumber(cells[c - 1])) continue;
            problems.push_back(where + "の " + numtext::ShortForm(static_cast<double>(c)) + " 列目が数値ではありません");
            numbers = false;
            break;
        }
        // The fit is tested only when every number cell has passed, so a row already reported is
        // not reported twice.
        if (numbers && std::string_view(table.Key) == "断面" && !TimberSectionRowFits(cells)) {
            problems.push_back(where + "の値が大きすぎます");
        }
    }
    if (problems.empty()) return {};
    std::string text = "次の行は読み直すと表から抜けるため、保存しませんでした。値を直すか、行削除で消してください。";
    for (std::size_t i = 0; i < problems.size() && i < 10; ++i) text += "\n" + problems[i];
    // With 13 problems the text names ten and adds that there are 3 more rows.
    if (problems.size() > 10) text += "\nほかに " + numtext::ShortForm(static_cast<double>(problems.size() - 10)) + " 行";
    return text;
}

std::string EmptyNumberCells(const TableDescription& table, const std::vector<std::vector<std::string>>& rows,
                             const std::function<bool(std::size_t row, int column)>& readEmpty)
{
    std::vector<std::string> cells;
    std::size_t count = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (BlankRow(rows[r])) continue;
        for (int c = table.TextColumns + 1; c <= table.ColumnCount(); ++c) {
            const std::size_t i = static_cast<std::size_t>(c - 1);
            // A cell missing from a short row counts as empty, like one that holds only blanks.
            if (i < rows[r].size() && !zentil::TrimBlanks(rows[r][i]).empty()) continue;
            // The std::function may itself be empty, and calling it then would throw, so it is
            // tested first. It gets row and column counted from 1.
            if (readEmpty && readEmpty(r + 1, c)) continue;
            // Counting goes on past the tenth cell so that the last line can give the number left
            // over.
            if (++count > 10) continue;
            const TableColumn& column = table.Columns[i];
            cells.push_back(numtext::ShortForm(static_cast<double>(r + 1)) + " 行目の " +
                            numtext::ShortForm(static_cast<double>(c)) + " 列目（" +
                            (*column.Caption ? column.Caption : column.Heading) + "）");
        }
    }
    if (cells.empty()) return {};
    std::string text = "次のセルが空のため、保存しませんでした。値を入力してください（0 のときは 0 と入力してください）。";
    for (const std::string& cell : cells) text += "\n" + cell;
    if (count > 10) text += "\nほかに " + numtext::ShortForm(static_cast<double>(count - 10)) + " セル";
    return text;
}

std::string TableFileBytes(const TableDescription& table, const std::array<std::string, 3>& headerLines,
                           const std::vector<std::vector<std::string>>& rows, const UnloadedLines& kept)
{
    // The check comes before any line is built, so one bad row stops the whole save.
    if (const std::string why = UnsavableRows(table, rows); !why.empty()) throw KorvelError(why);
    std::vector<std::string> lines;
    for (const auto& row : rows) {
        const std::vector<std::string> cells = FileCells(table, row);
        // Blank rows are left out of the file, so rows below one move up at the next reading.
        if (BlankRow(cells)) continue;
        std::string line;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0) line += ",";
            line += cells[c];
        }
        lines.push_back(std::move(line));
    }
    return TableBytes(headerLines, lines, kept);
}

void SaveTableBytes(const fs::path& file, const std::string& bytes)
{
    fs::path temp = file;
    // += appends to the file name itself, giving H.CSV_$$$ in the same folder; /= would make a
    // path below the file.
    temp += "_$$$";
    fs::path backup = file;
    backup += "_bak";
    // Passed to fs::remove so that a failed clean-up does not throw and hide the error that caused
    // it.
    std::error_code ec;
    try {
        textfile::WriteBytesAtomic(temp, bytes);
        ReplaceTableFile(file, temp, backup);
    } catch (const KorvelError&) {
        fs::remove(temp, ec);
        throw;
    } catch (const std::exception& e) {
        fs::remove(temp, ec);
        // Other exceptions are turned into a KorvelError with the same text, so callers have one
        // type to handle for a failed write.
        throw KorvelError(e.what());
    }
}

void SaveSectionTable(const TableDescription& table, const fs::path& file, const std::array<std::string, 3>& headerLines,
                      const std::vector<std::vector<std::string>>& rows, const UnloadedLines& kept)
{
    // The bytes are complete before SaveTableBytes starts, so a refused row raises its error
    // before any file is touched.
    SaveTableBytes(file, TableFileBytes(table, headerLines, rows, kept));
}

void SaveTimberTable(const TableDescription& table, const fs::path& file, const std::array<std::string, 3>& headerLines,
                     const std::vector<std::vector<std::string>>& rows, const UnloadedLines& kept)
{
    SaveTableBytes(file, TableFileBytes(table, headerLines, rows, kept));
    // Reached only after a successful save; when the save throws, the flag keeps its value.
    TimberTablesLoaded = false;
}

std::size_t ListedRowCount(const std::vector<std::vector<std::string>>& rows)
{
    // The row count is tested before the row, and the row before its first cell, so neither an
    // empty list nor a row without cells is read out of bounds.
    std::size_t n = 0;
    while (n < rows.size() && !rows[n].empty() && !zentil::TrimBlanks(rows[n][0]).empty()) ++n;
    return n;
}

std::vector<std::string> TableListingLines(const std::string& title, const std::vector<std::string>& captions,
                                           const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::string> lines{"", title, ""};
    std::string head = "   No";
    for (const auto& caption : captions) {
        const std::string h = StrConvText(zentil::TrimBlanks(caption), 4);
        // A full-width character takes two places: a caption of three characters gets 10 - 6 = 4
        // blanks, one of a single character gets 8.
        head += Blanks(10 - 2 * static_cast<long>(Characters(h))) + h;
    }
    lines.push_back(std::move(head));
    const std::size_t listed = ListedRowCount(rows);
    for (std::size_t i = 0; i < listed; ++i) {
        std::string line = FormatNumberText(static_cast<double>(i + 1), "####0");
        // The captions set the number of columns: extra cells are not listed, and a missing one
        // leaves ten blanks so the later ones stay aligned.
        for (std::size_t c = 0; c < captions.size(); ++c) {
            const std::string v = c < rows[i].size() ? zentil::TrimBlanks(rows[i][c]) : std::string();
            line += Blanks(10 - static_cast<long>(Characters(v))) + v;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void WriteTableListing(const std::string& title, const std::vector<std::string>& captions,
                       const std::vector<std::vector<std::string>>& rows)
{
    // The listing is written before the flag is stored, so an exception from the writing leaves
    // the print setting as it was.
    textfile::WriteLines(fs::path(WorkFolder) / "TmpFile", TableListingLines(title, captions, rows));
    SaveSettingIni("KOR", "PrnText", "PrintFlag", "7");
}

// CR LF has to be replaced before the single CR; the other way round each CR LF would become two
// line ends and put an empty line between all rows.
CellBlock SplitClipboardText(std::string_view text)
{
    // lines end at CR LF, LF or CR alike
    const std::string unified = ReplaceAll(ReplaceAll(std::string(text), "\r\n", "\n"), "\r", "\n");
    const std::vector<std::string> lines = SplitParts(unified, '\n');
    CellBlock block;
    if (lines.empty()) return block;
    const int columns = static_cast<int>(SplitParts(lines[0], '\t').size());
    // An empty first line gives no column count, so the whole block stays empty even when later
    // lines hold text.
    if (columns == 0) return block;
    block.Columns = columns;
    block.Rows = static_cast<int>(lines.size());
    // All cells are created empty at full size first, so short lines need no filling: with TAB
    // between cells, "1 TAB 2" followed by "3" gives the rows "1", "2" and "3", "".
    block.Cells.assign(lines.size(), std::vector<std::string>(columns));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> cells = SplitParts(lines[i], '\t');
        for (std::size_t j = 0; j < cells.size() && static_cast<int>(j) < columns; ++j) block.Cells[i][j] = cells[j];
    }
    return block;
}

}  // namespace korvel::core
