// Loading, clearing and merging the steel section tables.
#include "core/sections/steel_tables.h"
#include "core/sections/table_reads.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <utility>
#include <system_error>

#include "core/fileops.h"
#include "core/paths.h"
#include "core/sections/shape_formulas.h"
#include "core/sections/table_editing.h"
#include "core/sections/timber_tables.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace fs = std::filesystem;

namespace korvel::core {

namespace {

bool g_failNext[3] = {false, false, false};

// Runs one file step of the merge, or fails it when a test asked for that.
void Step(testing::MergeStep step, const char* what, const fs::path& file)
{
    bool& fail = g_failNext[static_cast<int>(step)];
    if (fail) {
        fail = false;
        throw fs::filesystem_error(what, file, std::make_error_code(std::errc::permission_denied));
    }
}

fs::path TableFolder(const std::string& settingsFolder)
{
    return fs::path(settingsFolder) / "鋼材TABLE";
}

std::vector<SteelShapeRec>& TableOf(int family)
{
    switch (family) {
    case 0: return HShapeTable;
    case 1: return BoxShapeTable;
    case 2: return PipeShapeTable;
    case 3: return ChannelShapeTable;
    default: return AngleShapeTable;
    }
}

int& CountOf(int family)
{
    switch (family) {
    case 0: return HShapeCount;
    case 1: return BoxShapeCount;
    case 2: return PipeShapeCount;
    case 3: return ChannelShapeCount;
    default: return AngleShapeCount;
    }
}

bool FirstItemIsZero(const std::vector<std::string>& record)
{
    return NormalisedItem(record[0]) == "0";
}

// The radius columns: r of an H shape, r1 and r2 of a channel or an angle.
bool IsRadiusColumn(const SteelFamily& family, int column)
{
    const std::string code = family.Code;
    if (code == "H") return column == 5;
    if (code == "MIZO") return column == 5 || column == 6;
    if (code == "YAMA") return column == 4 || column == 5;
    return false;
}

// The shape formula's properties (mm units) of the dimensions of a record's
// shape name; `problem` says why they make no section.
ShapeProps FormulaOfRecord(const SteelFamily& f, const std::vector<std::string>& record, std::string* problem = nullptr)
{
    const auto dim = [&record](int column) {
        return numtext::Val(NormalisedItem(record[static_cast<std::size_t>(column - 1)]));
    };
    const std::string code = f.Code;
    if (code == "BOX") return CalcShapeProperties(code, dim(1), dim(2), dim(3), dim(3), problem);
    if (code == "PIPE") return CalcShapeProperties(code, dim(1), dim(2), 0, 0, problem);
    return CalcShapeProperties(code, dim(1), dim(2), dim(3), dim(4), problem);
}

std::vector<std::string> Normalised(const std::vector<std::string>& record)
{
    std::vector<std::string> texts;
    texts.reserve(record.size());
    for (const auto& item : record) texts.push_back(NormalisedItem(item));
    return texts;
}

std::int16_t Radius(const std::string& text)
{
    return numtext::TryRoundInt16(numtext::Val(text)).value_or(0);
}

// Fills a row from a record's normalised texts, by the family's columns.
SteelShapeRec MakeRow(int family, const std::vector<std::string>& t)
{
    auto v = [&t](int column) { return numtext::Val(t[column - 1]); };
    SteelShapeRec row;
    row.Name = SteelShapeName(SteelFamilies[family], t);
    auto seven = [&](int first) {
        row.A = v(first);
        row.Ix = v(first + 1);
        row.Iy = v(first + 2);
        row.ix = v(first + 3);
        row.iy = v(first + 4);
        row.Zx = v(first + 5);
        row.Zy = v(first + 6);
    };
    switch (family) {
    case 0:  // H
        row.R1 = Radius(t[4]);
        seven(6);
        break;
    case 1:  // BOX
        seven(4);
        break;
    case 2:  // PIPE: one moment, radius and modulus for both axes
        row.A = v(3);
        row.Ix = row.Iy = v(4);
        row.ix = row.iy = v(5);
        row.Zx = row.Zy = v(6);
        break;
    case 3:  // MIZO
        row.R1 = Radius(t[4]);
        row.R2 = Radius(t[5]);
        seven(7);
        row.Cy = v(14);
        break;
    default:  // YAMA; tanα (column 19) is not kept
        row.R1 = Radius(t[3]);
        row.R2 = Radius(t[4]);
        seven(6);
        row.Cx = v(13);
        row.Cy = v(14);
        row.Iu = v(15);
        row.Iv = v(16);
        row.iu = v(17);
        row.iv = v(18);
        break;
    }
    return row;
}

std::string Where(const fs::path& file)
{
    return std::string(SteelTableFolder) + file.filename().string();
}

// The names of the shapes a damaged line may hold, from its items: "*" for
// a dimension it no longer tells (an empty or cleared cell, a cell that is no
// positive number), at most one of them in a name. A line short of a record
// may have lost a cell of the name (each place of it is tried), a line with
// more may hold one too many or the start of the next record (a line end
// lost).
std::vector<std::string> ShapesOfItems(const SteelFamily& f, const std::vector<std::string>& items)
{
    const auto k = static_cast<std::size_t>(f.NameDimensions);
    const auto n = static_cast<std::size_t>(f.Items);
    std::vector<std::string> names;
    const auto add = [&](const std::vector<std::string>& cells) {
        std::vector<std::string> dims;
        int unknown = 0;
        for (std::size_t i = 0; i < k; ++i) {
            const std::string cell = i < cells.size() ? zentil::TrimBlanks(cells[i]) : std::string();
            if (!cell.empty() && IsTableNumber(cell) && numtext::Val(NormalisedItem(cell)) > 0) {
                dims.push_back(NormalisedItem(cell));
            } else {
                dims.emplace_back("*");
                ++unknown;
            }
        }
        if (unknown > 1) return;
        const std::string name = SteelShapeName(f, dims);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    add(items);
    if (items.size() < n) {
        for (std::size_t at = 0; at < k; ++at) {
            std::vector<std::string> cells = items;
            cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(std::min(at, cells.size())), std::string());
            add(cells);
        }
    }
    if (items.size() > n) {
        for (std::size_t at = 0; at <= k && at < items.size(); ++at) {
            std::vector<std::string> cells = items;
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at));
            add(cells);
        }
        // the next record, its first item run into the last one of this
        std::vector<std::string> next(items.begin() + static_cast<std::ptrdiff_t>(n - 1), items.end());
        next.front().clear();
        add(next);
        add(std::vector<std::string>(items.begin() + static_cast<std::ptrdiff_t>(n), items.end()));
    }
    return names;
}

// Remembers the shapes of the lines the load did not take, with where they
// stand, so that a model naming one is not analysed with other values.
void KeepLostShapes(const SteelFamily& f, const std::string& where, const textfile::RecordLines& lines,
                    const TableRecords& read)
{
    const auto number = [](std::size_t n) { return numtext::ShortForm(static_cast<double>(n)); };
    // the text of a line as items can be read from it (a line that is not
    // CP932 as its bytes: its numbers are ASCII)
    const auto text = [&lines](std::size_t line) -> std::string {
        if (line == 0 || line > lines.Lines.size()) return {};
        if (lines.IsUndecodable(line)) return line <= lines.Bytes.size() ? lines.Bytes[line - 1] : std::string();
        return lines.Lines[line - 1];
    };
    const auto keep = [&](const std::vector<std::string>& items, std::size_t line, const std::string& why) {
        for (const std::string& name : ShapesOfItems(f, items)) {
            if (name.find('*') == std::string::npos) {
                LostSteelShapes.emplace(name, name + " は " + where + " の " + number(line) + " 行目にありますが、" +
                                                  why + "ため断面表に読み込まれていません");
            } else {
                LostSteelShapes.emplace(name, " は " + where + " の " + number(line) +
                                                  " 行目の断面かもしれませんが、" + why +
                                                  "ため断面表に読み込まれていません");
            }
        }
    };
    const auto joined = [&](std::size_t first, std::size_t second) {
        return SplitRecordItems(lines, first, second, f.Items);
    };
    const std::string unreadable = "その行が読めない";
    for (const TableProblem& p : read.Problems) {
        keep(TableLineItems(text(p.Line)), p.Line, unreadable);
        if (p.What == TableProblem::Kind::SplitRecord) {
            keep(joined(p.Line, p.SecondLine), p.Line, unreadable);
            keep(TableLineItems(text(p.SecondLine)), p.Line, unreadable);
        } else if (p.What == TableProblem::Kind::MaybeSplit) {
            keep(p.SecondLine < p.Line ? joined(p.SecondLine, p.Line) : joined(p.Line, p.SecondLine), p.Line,
                 unreadable);
        }
    }
    if (read.EndMarker) {
        if (read.EndHoldsValues) keep(TableLineItems(text(read.EndLine)), read.EndLine, "その行で表が終わっている");
        const std::string why = number(read.EndLine) + " 行目で表が終わっている";
        for (std::size_t line = read.EndLine + 1; line <= lines.Lines.size(); ++line)
            keep(TableLineItems(text(line)), line, why);
    }
}

void LoadFamily(int family, const fs::path& folder, std::vector<std::string>& problems)
{
    const SteelFamily& f = SteelFamilies[family];
    auto& table = TableOf(family);
    int& count = CountOf(family);
    count = 0;
    table.assign(1, SteelShapeRec{});
    const fs::path file = folder / SteelTableFile(f);
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        problems.push_back(Where(file) + " がありません。" + f.Caption + "の表は空になります。");
        return;
    }
    textfile::RecordLines lines;
    try {
        lines = ReadTableFile(file);
    } catch (const std::exception& e) {
        problems.push_back(Where(file) + " を読み込めません（" + e.what() + "）。" + f.Caption +
                           "の表は空になります。");
        return;
    }
    if (lines.Lines.size() < 3) {
        problems.push_back(Where(file) + " に見出しの 3 行がありません。" + f.Caption + "の表は空になります。");
        return;
    }
    const TableRecords read = ReadTableRecordsWithLines(lines, f.Items, SteelTableRules(f));
    for (std::string& text : TableProblemTexts(Where(file), read.Problems)) problems.push_back(std::move(text));
    if (std::string end = TableEndText(Where(file), read); !end.empty()) problems.push_back(std::move(end));
    KeepLostShapes(f, Where(file), lines, read);
    for (std::size_t r = 0; r < read.Records.size(); ++r) {
        SteelShapeRec row;
        try {
            row = MakeRow(family, Normalised(read.Records[r]));
        } catch (const KorvelError& e) {
            problems.push_back(Where(file) + " の " + numtext::ShortForm(static_cast<double>(read.Lines[r])) +
                               " 行目の値を読めません（" + e.what() + "）。この行は読み込みません。");
            continue;
        }
        table.push_back(std::move(row));
        ++count;
    }
}

// Why an update file cannot be merged (and deleted) without losing a line; empty when it can.
std::string UnmergeableRow(const fs::path& file, const TableRecords& read)
{
    if (!read.Problems.empty()) {
        const std::string line = numtext::ShortForm(static_cast<double>(read.Problems.front().Line));
        return Where(file) + " の " + line + " 行目は断面の行として読めません";
    }
    if (!read.EndMarker) return {};
    const std::string line = numtext::ShortForm(static_cast<double>(read.EndLine));
    if (read.EndHoldsValues) return Where(file) + " の " + line + " 行目は 1 番目の値が 0 か空で、ほかの値が読み込まれません";
    if (!read.MoreAfterEnd) return {};
    return Where(file) + " の " + line + " 行目で表が終わっていますが、その後にも行があります";
}

// Merges one family's update file; returns false with a problem when a step failed.
void MergeFamily(const SteelFamily& f, const fs::path& folder, std::vector<std::string>& problems)
{
    const fs::path table = folder / SteelTableFile(f);
    const fs::path update = folder / SteelUpdateFile(f);
    const fs::path temp = folder / SteelTempFile(f);
    const fs::path backup = folder / SteelBackupFile(f);
    std::error_code ec;
    if (!fs::exists(update, ec)) return;

    try {
        if (!fs::exists(table, ec)) {
            problems.push_back(Where(table) + " がないため、" + Where(update) + " を反映できません。");
            return;
        }
        const textfile::RecordLines lines = ReadTableFile(table);
        if (lines.Lines.size() < 3) {
            problems.push_back(Where(table) + " に見出しの 3 行がないため、" + Where(update) +
                               " を反映できません。");
            return;
        }
        const TableRowRules rules = SteelTableRules(f);
        const TableRecords tableRead = ReadTableRecordsWithLines(lines, f.Items, rules);
        const TableRecords updateRead = ReadTableRecordsWithLines(ReadTableFile(update), f.Items, rules);
        // the update file is deleted after the merge: a line of it the merge
        // would not take stops the merge
        if (const std::string why = UnmergeableRow(update, updateRead); !why.empty()) {
            problems.push_back(why + "。" + Where(update) + " を反映しませんでした（表、更新ファイル、" +
                               "バックアップはそのままです）。行を直してから、もう一度起動してください。");
            return;
        }
        // each name stands for the first row that has it
        std::vector<std::vector<std::string>> rows;
        std::unordered_map<std::string, std::size_t> first;
        for (const auto& record : tableRead.Records) {
            rows.push_back(Normalised(record));
            first.emplace(SteelShapeName(f, rows.back()), rows.size() - 1);
        }
        for (const auto& record : updateRead.Records) {
            std::vector<std::string> texts = Normalised(record);
            const auto [at, added] = first.emplace(SteelShapeName(f, texts), rows.size());
            if (added) {
                rows.push_back(std::move(texts));
            } else {
                rows[at->second] = std::move(texts);
            }
        }

        std::vector<std::string> out;
        out.reserve(rows.size());
        for (const auto& row : rows) {
            std::string line;
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (c > 0) line += ",";
                line += row[c];
            }
            out.push_back(std::move(line));
        }
        // the header lines, and the lines of the table the merge does not
        // take, go over as the table holds them, byte for byte
        textfile::WriteBytesAtomic(temp, TableBytes({lines.Bytes[0], lines.Bytes[1], lines.Bytes[2]}, out,
                                                    LinesNotLoaded(lines, tableRead)));
        ReplaceTableFile(table, temp, backup);
        Step(testing::MergeStep::RemoveUpdate, "remove", update);
        fs::remove(update);
    } catch (const std::exception& e) {
        fs::remove(temp, ec);
        problems.push_back(Where(update) + " を " + Where(table) + " に反映できませんでした（" + e.what() +
                           "）。表と更新ファイルはそのまま残っています。");
    }
}

std::vector<std::string> MergeQuietly(const std::string& settingsFolder)
{
    std::vector<std::string> problems;
    const fs::path folder = TableFolder(settingsFolder);
    for (const auto& f : SteelFamilies) MergeFamily(f, folder, problems);
    return problems;
}

}  // namespace

std::string SteelTableFile(const SteelFamily& family) { return std::string(family.Code) + ".CSV"; }
std::string SteelUpdateFile(const SteelFamily& family) { return std::string(family.Code) + "-2.CSV"; }
std::string SteelTempFile(const SteelFamily& family) { return std::string(family.Code) + ".$$$"; }
std::string SteelBackupFile(const SteelFamily& family) { return std::string(family.Code) + ".BAK"; }

std::string SteelShapeName(const SteelFamily& family, const std::vector<std::string>& items)
{
    std::string name = std::string(family.Code) + "-";
    for (int i = 0; i < family.NameDimensions && i < static_cast<int>(items.size()); ++i) {
        if (i > 0) name += "x";
        name += items[i];
    }
    return name;
}

std::string NormalisedItem(std::string_view item)
{
    try {
        return numtext::NormalisedText(numtext::Val(item));
    } catch (const KorvelError&) {
        return "0";
    }
}

void ReplaceTableFile(const fs::path& table, const fs::path& written, const fs::path& backup)
{
    std::error_code ec;
    // the old table is copied beside the backup first and takes the backup's
    // name only once the new table is in place, so a failure leaves both as they were
    fs::path backupTemp = backup;
    backupTemp += ".$$$";
    const fs::file_status status = fs::status(table, ec);
    const bool hadTable = fs::exists(status);
    if (hadTable && !fs::is_regular_file(status)) {
        throw fs::filesystem_error("not a regular file", table, std::make_error_code(std::errc::invalid_argument));
    }
    try {
        if (hadTable) {
            Step(testing::MergeStep::CopyBackup, "copy", backupTemp);
            fs::remove(backupTemp, ec);  // a copy left behind, or whatever took its name, is never written into
            // checked and on the disk before anything is renamed
            CopyReplacing(table.string(), backupTemp.string());
        }
        Step(testing::MergeStep::ReplaceTable, "rename", table);
        fs::rename(written, table);
        if (hadTable) fs::rename(backupTemp, backup);
    } catch (...) {
        fs::remove(backupTemp, ec);
        throw;
    }
}

std::vector<std::vector<std::string>> ReadTableRecords(const std::vector<std::string>& lines, int items,
                                                       bool (*ends)(const std::vector<std::string>&), int textColumns)
{
    return ReadTableRecordsWithLines(lines, items, ends, textColumns).Records;
}

bool IsTableNumber(std::string_view item) { return TableNumberProblem(item).empty(); }

std::string TableNumberProblem(std::string_view item)
{
    const std::string text = zentil::TrimBlanks(item);
    if (text.empty()) return {};
    if (!numtext::IsCompleteNumber(text)) return "数値として読めません";
    double value = 0.0;
    try {
        value = numtext::Val(text);
    } catch (const KorvelError&) {
        return "数値として読めません";  // beyond the largest double
    }
    if (value == 0.0) {
        // 0 from a mantissa with a digit other than 0: below the smallest double
        const std::string mantissa = text.substr(0, std::min(text.find_first_of("eE"), text.size()));
        if (mantissa.find_first_of("123456789") != std::string::npos) return "小さすぎて 0 と読まれるため使えません";
        return {};
    }
    // the loader keeps the value with 15 significant digits, which may round
    // it beyond the largest double
    try {
        numtext::Val(numtext::NormalisedText(value));
    } catch (const KorvelError&) {
        return "大きすぎるため数値として読めません";
    }
    return {};
}

textfile::RecordLines ReadTableFile(const fs::path& file) { return textfile::ReadRecordLines(file, TableFileLimit); }

bool SteelColumnMustBePositive(const SteelFamily& family, int column)
{
    // an angle's tanα (column 19) is read and not kept
    const bool kept = !(std::string_view(family.Code) == "YAMA" && column == 19);
    return kept && !IsRadiusColumn(family, column);
}

TableRowRules SteelTableRules(const SteelFamily& family)
{
    TableRowRules rules;
    rules.ends = FirstItemIsZero;
    rules.emptyNumbers = false;
    if (const TableDescription* table = SteelTableDescription(family.Code)) {
        for (const TableColumn& column : table->Columns) rules.columnNames.emplace_back(column.Caption);
    }
    const SteelFamily* f = &family;
    const std::vector<std::string> names = rules.columnNames;
    rules.values = [f, names](const std::vector<std::string>& record) -> std::optional<TableProblem> {
        const auto refused = [&](int column, const std::string& why) {
            TableProblem p;
            p.Column = column;
            p.What = TableProblem::Kind::Value;
            const auto at = static_cast<std::size_t>(column - 1);
            const std::string name = at < names.size() ? names[at] + " = " : std::string();
            p.Detail = "（" + name + zentil::TrimBlanks(record[at]) + "）" + why;
            return p;
        };
        // (the items are table numbers: their sign is that of the value kept)
        for (int column = 1; column <= f->Items && column <= static_cast<int>(record.size()); ++column) {
            const std::string& item = record[static_cast<std::size_t>(column - 1)];
            if (SteelColumnMustBePositive(*f, column)) {
                if (!(numtext::Val(item) > 0)) return refused(column, "は正の値でない");
            } else if (!IsRadiusColumn(*f, column)) {
                continue;
            } else if (const double value = numtext::Val(NormalisedItem(item)); value < 0) {
                return refused(column, "は負の値の");
            } else if (!numtext::TryRoundInt16(value)) {
                return refused(column, "は大きすぎる");
            }
        }
        // the shape formulas take the dimensions of every shape a model can name
        std::string problem;
        FormulaOfRecord(*f, record, &problem);
        if (problem.empty()) return std::nullopt;
        TableProblem p;
        p.What = TableProblem::Kind::NoShape;
        std::vector<std::string> name(record.begin(), record.begin() + f->NameDimensions);
        for (std::string& item : name) item = NormalisedItem(item);
        p.Detail = SteelShapeName(*f, name);
        return p;
    };
    rules.plausible = [f](const std::vector<std::string>& record) {
        if (static_cast<int>(record.size()) != f->Items) return false;
        const ShapeProps formula = FormulaOfRecord(*f, record);
        const std::string code = f->Code;
        const int area = code == "BOX" ? 4 : code == "PIPE" ? 3 : code == "MIZO" ? 7 : 6;  // cm²
        const double table = numtext::Val(NormalisedItem(record[static_cast<std::size_t>(area - 1)])) * 100;
        return formula.A > 0 && std::fabs(table - formula.A) <= 0.15 * formula.A;
    };
    return rules;
}

namespace {

bool IsItemBlank(char c) { return c == ' ' || c == '\t'; }

// The items of one line: split at the commas outside double quotes. An item
// that starts (after blanks) with a quote is the text up to the closing
// quote (the rest of the line when there is none); `quoteFault` is the first
// item (from 1) with anything but blanks between its closing quote and the
// next comma. Other items are trimmed of blanks.
std::vector<std::string> LineItems(std::string_view line, int& quoteFault)
{
    std::vector<std::string> items;
    quoteFault = 0;
    std::size_t pos = 0;
    for (;;) {
        while (pos < line.size() && IsItemBlank(line[pos])) ++pos;
        if (pos < line.size() && line[pos] == '"') {
            const std::size_t close = line.find('"', pos + 1);
            if (close == std::string_view::npos) {
                items.emplace_back(line.substr(pos + 1));
                return items;
            }
            items.emplace_back(line.substr(pos + 1, close - pos - 1));
            pos = close + 1;
            const std::size_t comma = line.find(',', pos);
            const std::string_view rest = line.substr(pos, comma == std::string_view::npos ? line.size() - pos : comma - pos);
            if (!zentil::TrimBlanks(rest).empty() && quoteFault == 0) quoteFault = static_cast<int>(items.size());
            if (comma == std::string_view::npos) return items;
            pos = comma + 1;
            continue;
        }
        const std::size_t comma = line.find(',', pos);
        const std::string_view item = line.substr(pos, comma == std::string_view::npos ? line.size() - pos : comma - pos);
        items.push_back(zentil::TrimBlanks(item));
        if (comma == std::string_view::npos) return items;
        pos = comma + 1;
    }
}

bool HoldsNothing(const std::vector<std::string>& items)
{
    for (const std::string& item : items)
        if (!zentil::TrimBlanks(item).empty()) return false;
    return true;
}

// One line of a table file, as it reads on its own.
struct TableLine {
    enum class Role { Record, End, Problem };
    std::size_t Number = 0;  // the file line
    bool Blank = false;
    bool Undecodable = false;
    std::vector<std::string> Items;
    Role Alone = Role::Problem;
    TableProblem Problem;  // Alone == Problem
    bool BareEnd = false;  // Alone == End, and it holds nothing but the end
};

// A record that ends the table and holds a value other than 0 beside its
// first item: a row whose first value was cleared, not a mere end.
bool EndHoldsValues(const std::vector<std::string>& record)
{
    for (std::size_t i = 1; i < record.size(); ++i) {
        if (!zentil::TrimBlanks(record[i]).empty() && NormalisedItem(record[i]) != "0") return true;
    }
    return false;
}

// What a record (the items of one line, or of two joined) is under the rules.
TableLine::Role Classify(const std::vector<std::string>& record, int quoteFault, int items, const TableRowRules& rules,
                         std::size_t line, TableProblem& problem)
{
    const int count = static_cast<int>(record.size());
    const int text = rules.textColumns;
    const bool firstReads = text > 0 || IsTableNumber(record[0]);
    if (rules.ends && firstReads && rules.ends(record)) return TableLine::Role::End;
    const auto refuse = [&](TableProblem::Kind what, int column) {
        problem = TableProblem{};
        problem.Line = line;
        problem.Column = column;
        problem.What = what;
        return TableLine::Role::Problem;
    };
    // a note among the rows
    if (text == 0 && !numtext::IsCompleteNumber(record[0]) && !record[0].empty())
        return refuse(TableProblem::Kind::NoLeadingNumber, 0);
    // a row without its name would be found by nobody
    if (text > 0 && zentil::TrimBlanks(record[0]).empty()) return refuse(TableProblem::Kind::BlankName, 1);
    if (quoteFault != 0) return refuse(TableProblem::Kind::Quote, quoteFault);
    if (count != items) {
        refuse(TableProblem::Kind::ItemCount, 0);
        problem.Items = count;
        problem.Expected = items;
        return TableLine::Role::Problem;
    }
    for (int c = text; c < items; ++c)
        if (!IsTableNumber(record[static_cast<std::size_t>(c)])) return refuse(TableProblem::Kind::NotANumber, c + 1);
    if (!rules.emptyNumbers) {
        for (int c = text; c < items; ++c) {
            const auto at = static_cast<std::size_t>(c);
            if (!zentil::TrimBlanks(record[at]).empty()) continue;
            refuse(TableProblem::Kind::EmptyNumber, c + 1);
            if (at < rules.columnNames.size()) problem.Detail = rules.columnNames[at];
            return TableLine::Role::Problem;
        }
    }
    if (rules.values) {
        if (std::optional<TableProblem> refused = rules.values(record)) {
            problem = std::move(*refused);
            problem.Line = line;
            return TableLine::Role::Problem;
        }
    }
    return TableLine::Role::Record;
}

// The items of the record that lines `first` and `second` (from 1) make when
// the line end between them cut one record in two: the line end in place of
// a comma (the items side by side), or inside an item or beside a comma (the
// two texts joined). Where a part is not CP932 (a line end put between the
// two bytes of a character) the bytes are joined and then read. Empty when
// neither gives `items` items, or the bytes joined are not CP932 either.
std::vector<std::string> JoinedItems(const std::vector<std::string>& lines, const textfile::RecordLines* file,
                                     std::size_t first, std::size_t second, int items, int& quoteFault)
{
    const bool bytes = file != nullptr && (file->IsUndecodable(first) || file->IsUndecodable(second));
    const std::string& a = bytes ? file->Bytes[first - 1] : lines[first - 1];
    const std::string& b = bytes ? file->Bytes[second - 1] : lines[second - 1];
    const auto countA = static_cast<int>(LineItems(a, quoteFault).size());
    const auto countB = static_cast<int>(LineItems(b, quoteFault).size());
    std::string joined;
    if (countA + countB == items) {
        joined = a + "," + b;
    } else if (countA + countB - 1 == items) {
        joined = a + b;
    } else {
        return {};
    }
    if (bytes) {
        try {
            joined = textfile::Cp932ToUtf8(joined);
        } catch (const KorvelError&) {
            return {};
        }
    }
    return LineItems(joined, quoteFault);
}

// Whether two lines joined make one record that the table takes.
bool JoinIsRecord(const TableLine& a, const TableLine& b, const std::vector<std::string>& lines,
                  const textfile::RecordLines* file, int items, const TableRowRules& rules)
{
    int quoteFault = 0;
    const std::vector<std::string> joined = JoinedItems(lines, file, a.Number, b.Number, items, quoteFault);
    if (joined.empty()) return false;
    TableProblem unused;
    return Classify(joined, quoteFault, items, rules, a.Number, unused) == TableLine::Role::Record;
}

TableRecords ReadRecords(const std::vector<std::string>& lines, const textfile::RecordLines* file, int items,
                         const TableRowRules& rules)
{
    TableRecords result;
    if (lines.size() < 3 || items <= 0) return result;
    const auto undecodable = [file](std::size_t line) { return file != nullptr && file->IsUndecodable(line); };

    // Each line on its own; everything up to the three header lines is free text.
    std::vector<TableLine> read;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        TableLine l;
        l.Number = i + 1;
        if (undecodable(l.Number)) {
            // its commas and numbers are ASCII: it may be a part of a split record
            int quoteFault = 0;
            l.Undecodable = true;
            l.Items = LineItems(file->Bytes[i], quoteFault);
            l.Problem.Line = l.Number;
            l.Problem.What = TableProblem::Kind::Undecodable;
            read.push_back(std::move(l));
            continue;
        }
        int quoteFault = 0;
        l.Items = LineItems(lines[i], quoteFault);
        l.Blank = HoldsNothing(l.Items);
        if (!l.Blank) {
            l.Alone = Classify(l.Items, quoteFault, items, rules, l.Number, l.Problem);
            l.BareEnd = l.Alone == TableLine::Role::End && !EndHoldsValues(l.Items);
        }
        read.push_back(std::move(l));
    }

    // Records split over two lines. A line that is no record (nor a bare
    // end) is joined with the line before or after it where the two make one
    // record; where it would make one with each and both read as records of
    // their own, it is taken with the one before, and the one after is not
    // taken either.
    enum class Part { None, First, Second, Maybe };
    std::vector<Part> part(read.size(), Part::None);
    std::vector<std::size_t> partner(read.size(), 0);
    const auto joinable = [&](std::size_t i) { return !read[i].Blank && !read[i].BareEnd && part[i] == Part::None; };
    const auto fine = [&](std::size_t i) { return read[i].Alone == TableLine::Role::Record || read[i].BareEnd; };
    const auto pair = [&](std::size_t first) {
        part[first] = Part::First;
        part[first + 1] = Part::Second;
        partner[first] = read[first + 1].Number;
    };
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (!joinable(i) || fine(i)) continue;
        const bool before = i > 0 && joinable(i - 1) && JoinIsRecord(read[i - 1], read[i], lines, file, items, rules);
        const bool after =
            i + 1 < read.size() && joinable(i + 1) && JoinIsRecord(read[i], read[i + 1], lines, file, items, rules);
        if (before && after) {
            if (!fine(i - 1)) {
                pair(i - 1);
            } else if (!fine(i + 1)) {
                pair(i);
            } else {
                // the way whose records all agree with their dimensions, where the other's do not
                const auto plausible = [&](std::size_t first, std::size_t second, std::size_t alone) {
                    int quoteFault = 0;
                    return rules.plausible(JoinedItems(lines, file, read[first].Number, read[second].Number, items,
                                                       quoteFault)) &&
                           rules.plausible(read[alone].Items);
                };
                const bool tail = rules.plausible && plausible(i - 1, i, i + 1);
                const bool head = rules.plausible && plausible(i, i + 1, i - 1);
                if (head && !tail) {
                    pair(i);
                } else {
                    pair(i - 1);
                    if (!tail || head) {
                        part[i + 1] = Part::Maybe;
                        partner[i + 1] = read[i].Number;
                    }
                }
            }
        } else if (before) {
            pair(i - 1);
        } else if (after) {
            pair(i);
        }
    }

    for (std::size_t i = 0; i < read.size(); ++i) {
        TableLine& l = read[i];
        if (l.Blank || part[i] == Part::Second) continue;
        if (part[i] == Part::First || part[i] == Part::Maybe) {
            TableProblem p;
            p.Line = l.Number;
            p.What = part[i] == Part::First ? TableProblem::Kind::SplitRecord : TableProblem::Kind::MaybeSplit;
            p.SecondLine = partner[i];
            result.Problems.push_back(std::move(p));
            continue;
        }
        if (l.Alone == TableLine::Role::End) {
            // A lone 0 before more lines may be the last digits of the row
            // before it, cut off by a line end ("1." and "000"): that row is
            // not taken, and neither is the 0, but the table goes on after
            // them, so that the cut costs one row and not the rest.
            if (l.Items.size() == 1 && i > 0 && !result.Lines.empty() && result.Lines.back() == l.Number - 1 &&
                !result.Records.empty()) {
                bool more = false;
                for (std::size_t k = i + 1; k < read.size() && !more; ++k) more = read[k].Undecodable || !read[k].Blank;
                TableLine loose = l;
                loose.BareEnd = false;
                if (more && JoinIsRecord(read[i - 1], loose, lines, file, items, rules)) {
                    result.Records.pop_back();
                    result.Lines.pop_back();
                    TableProblem p;
                    p.Line = l.Number - 1;
                    p.What = TableProblem::Kind::MaybeSplit;
                    p.SecondLine = l.Number;
                    result.Problems.push_back(std::move(p));
                    continue;
                }
            }
            result.EndMarker = true;
            result.EndLine = l.Number;
            result.EndHoldsValues = !l.BareEnd;
            for (std::size_t k = i + 1; k < read.size(); ++k)
                if (read[k].Undecodable || !read[k].Blank) ++result.LinesAfterEnd;
            result.MoreAfterEnd = result.LinesAfterEnd > 0;
            break;
        }
        if (l.Alone == TableLine::Role::Problem) {
            result.Problems.push_back(std::move(l.Problem));
            continue;
        }
        result.Records.push_back(std::move(l.Items));
        result.Lines.push_back(l.Number);
    }
    return result;
}

TableRowRules PlainRules(bool (*ends)(const std::vector<std::string>&), int textColumns)
{
    TableRowRules rules;
    rules.ends = ends;
    rules.textColumns = textColumns;
    return rules;
}

}  // namespace

std::vector<std::string> TableLineItems(std::string_view line)
{
    int quoteFault = 0;
    return LineItems(line, quoteFault);
}

std::vector<std::string> SplitRecordItems(const textfile::RecordLines& file, std::size_t first, std::size_t second,
                                          int items)
{
    if (first == 0 || second == 0 || first > file.Lines.size() || second > file.Lines.size()) return {};
    int quoteFault = 0;
    return JoinedItems(file.Lines, &file, first, second, items, quoteFault);
}

TableRecords ReadTableRecordsWithLines(const textfile::RecordLines& file, int items,
                                       bool (*ends)(const std::vector<std::string>&), int textColumns)
{
    return ReadRecords(file.Lines, &file, items, PlainRules(ends, textColumns));
}

TableRecords ReadTableRecordsWithLines(const std::vector<std::string>& lines, int items,
                                       bool (*ends)(const std::vector<std::string>&), int textColumns)
{
    return ReadRecords(lines, nullptr, items, PlainRules(ends, textColumns));
}

TableRecords ReadTableRecordsWithLines(const textfile::RecordLines& file, int items, const TableRowRules& rules)
{
    return ReadRecords(file.Lines, &file, items, rules);
}

TableRecords ReadTableRecordsWithLines(const std::vector<std::string>& lines, int items, const TableRowRules& rules)
{
    return ReadRecords(lines, nullptr, items, rules);
}

std::vector<std::string> TableProblemTexts(const std::string& file, const std::vector<TableProblem>& problems,
                                           std::size_t shown)
{
    const auto number = [](std::size_t n) { return numtext::ShortForm(static_cast<double>(n)); };
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < problems.size() && i < shown; ++i) {
        const TableProblem& p = problems[i];
        const std::string where = file + " の " + number(p.Line) + " 行目";
        const std::string item = number(static_cast<std::size_t>(p.Column)) + " 番目の値";
        std::string why;
        switch (p.What) {
        case TableProblem::Kind::NoLeadingNumber: why = "は数値で始まっていないため読めません"; break;
        case TableProblem::Kind::Undecodable: why = "には Shift-JIS として読めない文字があるため読めません"; break;
        case TableProblem::Kind::ItemCount:
            why = "は値が " + number(static_cast<std::size_t>(p.Items)) + " 個あり、" +
                  number(static_cast<std::size_t>(p.Expected)) + " 個ではないため読めません";
            break;
        case TableProblem::Kind::Quote: why = "の " + item + "は引用符（\"）の後に文字があるため読めません"; break;
        case TableProblem::Kind::NotANumber: why = "の " + item + "は数値として読めません"; break;
        case TableProblem::Kind::SplitRecord:
            why = "と " + number(p.SecondLine) + " 行目は、1 行分の値が 2 行に分かれているため読めません";
            break;
        case TableProblem::Kind::BlankName: why = "は名称が空のため読めません"; break;
        case TableProblem::Kind::EmptyNumber:
            why = "の " + item + (p.Detail.empty() ? "" : "（" + p.Detail + "）") + "が空のため読めません";
            break;
        case TableProblem::Kind::Value: why = "の " + item + p.Detail + "ため読めません"; break;
        case TableProblem::Kind::NoShape: why = "の寸法（" + p.Detail + "）では断面が成り立たないため読めません"; break;
        case TableProblem::Kind::MaybeSplit:
            why = "は、" + number(p.SecondLine) + (p.SecondLine < p.Line ? " 行目がこの行の始まり" : " 行目がこの行の続き") +
                  "かもしれないため読めません";
            break;
        }
        const bool two = p.What == TableProblem::Kind::SplitRecord;
        texts.push_back(where + why + (two ? "。この 2 行は読み込みません。" : "。この行は読み込みません。"));
    }
    if (problems.size() > shown) texts.push_back(file + " では、ほかに " + number(problems.size() - shown) + " 行を読み込みません。");
    return texts;
}

std::string TableEndText(const std::string& file, const TableRecords& read)
{
    if (!read.EndMarker || (read.LinesAfterEnd == 0 && !read.EndHoldsValues)) return {};
    const auto number = [](std::size_t n) { return numtext::ShortForm(static_cast<double>(n)); };
    std::string text = file + " は " + number(read.EndLine) + " 行目（1 番目の値が 0 か空の行）で表が終わっています。";
    if (read.LinesAfterEnd > 0) return text + "その後の " + number(read.LinesAfterEnd) + " 行は読み込みません。";
    return text + "この行のほかの値は読み込みません。";
}

UnloadedLines LinesNotLoaded(const textfile::RecordLines& file, const TableRecords& read)
{
    UnloadedLines kept;
    const std::size_t count = std::min(file.Bytes.size(), file.Lines.size());
    const std::size_t end = read.EndMarker ? read.EndLine : count + 1;
    std::size_t r = 0;  // records before the line
    for (std::size_t line = 4; line <= count; ++line) {
        std::string bytes = file.Bytes[line - 1];
        if (line >= end) {
            kept.Tail.push_back(std::move(bytes));
            continue;
        }
        if (r < read.Lines.size() && read.Lines[r] == line) {
            ++r;
            continue;
        }
        kept.Between.push_back({r, std::move(bytes)});
    }
    return kept;
}

std::string TableBytes(const std::array<std::string, 3>& headerBytes, const std::vector<std::string>& lines,
                       const UnloadedLines& kept)
{
    std::string bytes;
    for (const std::string& header : headerBytes) bytes += header + "\r\n";
    std::size_t k = 0;
    const auto keptUpTo = [&](std::size_t written) {
        for (; k < kept.Between.size() && kept.Between[k].RecordsBefore <= written; ++k)
            bytes += kept.Between[k].Bytes + "\r\n";
    };
    keptUpTo(0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bytes += textfile::Utf8ToCp932(lines[i]) + "\r\n";
        keptUpTo(i + 1);
    }
    keptUpTo(static_cast<std::size_t>(-1));
    for (const std::string& line : kept.Tail) bytes += line + "\r\n";
    return bytes;
}

std::vector<std::string> LoadSectionTables() { return LoadSectionTables(SettingsFolder); }

std::vector<std::string> LoadSectionTables(const std::string& settingsFolder)
{
    if (SectionTablesLoaded == -1) return {};
    std::vector<std::string> problems = MergeQuietly(settingsFolder);
    const fs::path folder = TableFolder(settingsFolder);
    // What is read is what the rows are sealed with.
    const TableLoadWatch watch(settingsFolder, SectionTableFileNames());
    LostSteelShapes.clear();
    for (int family = 0; family < 5; ++family) LoadFamily(family, folder, problems);
    LoadTimberSectionTable(settingsFolder, problems);
    SectionTablesFrom = watch.Finish();
    SectionTablesLoaded = -1;
    ShowSectionTableProblems(problems);
    return problems;
}

void ClearSectionTables()
{
    for (int family = 0; family < 5; ++family) TableOf(family).assign(1, SteelShapeRec{});
    TimberSectionTable.assign(1, TimberSectionRec{});
    LostSteelShapes.clear();
    LostTimberSections.clear();
    LostTimberSizes.clear();
    SectionTablesFrom = {};
    SectionTablesLoaded = 0;
}

std::vector<std::string> MergeSectionTableUpdates() { return MergeSectionTableUpdates(SettingsFolder); }

std::vector<std::string> MergeSectionTableUpdates(const std::string& settingsFolder)
{
    std::vector<std::string> problems = MergeQuietly(settingsFolder);
    ShowSectionTableProblems(problems);
    return problems;
}

void ShowSectionTableProblems(const std::vector<std::string>& problems)
{
    if (problems.empty()) return;
    std::string text;
    for (const auto& p : problems) {
        if (!text.empty()) text += "\n";
        text += p;
    }
    zentil::WarningMessage("断面表", text);
}

namespace testing {
void FailNextMergeStep(MergeStep step) { g_failNext[static_cast<int>(step)] = true; }
}  // namespace testing

}  // namespace korvel::core
