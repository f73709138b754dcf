// Loading, clearing and merging the steel section tables.
#include "core/sections/steel_tables.h"

#include <filesystem>
#include <unordered_map>
#include <utility>
#include <system_error>

#include "core/paths.h"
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

// The shape a line of a table file names, when its first items are the
// dimensions of one (empty otherwise).
std::string ShapeOfLine(const SteelFamily& f, const std::string& line)
{
    std::vector<std::string> items = TableLineItems(line);
    if (static_cast<int>(items.size()) < f.NameDimensions) return {};
    for (int i = 0; i < f.NameDimensions; ++i) {
        std::string& item = items[static_cast<std::size_t>(i)];
        if (zentil::TrimBlanks(item).empty() || !IsTableNumber(item)) return {};
        item = NormalisedItem(item);
    }
    return SteelShapeName(f, items);
}

// Remembers the shapes of the lines the load did not take, with where they
// stand, so that a model naming one is not analysed with other values.
void KeepLostShapes(const SteelFamily& f, const std::string& where, const textfile::RecordLines& lines,
                    const TableRecords& read)
{
    const auto number = [](std::size_t n) { return numtext::ShortForm(static_cast<double>(n)); };
    const auto keep = [&](std::size_t line, const std::string& why) {
        if (line == 0 || line > lines.Lines.size() || lines.IsUndecodable(line)) return;
        const std::string name = ShapeOfLine(f, lines.Lines[line - 1]);
        if (name.empty()) return;
        LostSteelShapes.emplace(name, name + " は " + where + " の " + number(line) + " 行目にありますが、" + why +
                                          "ため断面表に読み込まれていません");
    };
    for (const TableProblem& p : read.Problems) keep(p.Line, "その行が読めない");
    if (read.EndMarker && read.LinesAfterEnd > 0) {
        const std::string why = number(read.EndLine) + " 行目で表が終わっている";
        for (std::size_t line = read.EndLine + 1; line <= lines.Lines.size(); ++line) keep(line, why);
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
    const TableRecords read = ReadTableRecordsWithLines(lines, f.Items, FirstItemIsZero);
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
    if (!read.EndMarker || !read.MoreAfterEnd) return {};
    const std::string line = numtext::ShortForm(static_cast<double>(read.EndLine));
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
        const TableRecords tableRead = ReadTableRecordsWithLines(lines, f.Items, FirstItemIsZero);
        const TableRecords updateRead = ReadTableRecordsWithLines(ReadTableFile(update), f.Items, FirstItemIsZero);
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
            fs::copy_file(table, backupTemp, fs::copy_options::overwrite_existing);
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

TableRecords ReadRecords(const std::vector<std::string>& lines, const textfile::RecordLines* file, int items,
                         bool (*ends)(const std::vector<std::string>&), int textColumns)
{
    TableRecords result;
    if (lines.size() < 3 || items <= 0) return result;
    const auto undecodable = [file](std::size_t line) { return file != nullptr && file->IsUndecodable(line); };
    // The line before, when it was short of a record (its problem is the
    // last one): the first part of a record that a line end split.
    std::size_t shortLine = 0;
    int shortItems = 0;
    // Everything up to the three header lines is free text.
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::size_t line = i + 1;
        const bool afterShort = shortLine != 0 && shortLine + 1 == line;
        const int firstPart = shortItems;
        shortLine = 0;
        if (undecodable(line)) {
            result.Problems.push_back({line, 0, TableProblem::Kind::Undecodable});
            continue;
        }
        int quoteFault = 0;
        std::vector<std::string> record = LineItems(lines[i], quoteFault);
        if (HoldsNothing(record)) continue;
        const int count = static_cast<int>(record.size());
        // The second part of a split record: the items of the two lines make
        // one record, joined at the line end or with one item cut in two.
        if (afterShort && count < items && (firstPart + count == items || firstPart + count - 1 == items)) {
            TableProblem& first = result.Problems.back();
            first.What = TableProblem::Kind::SplitRecord;
            first.SecondLine = line;
            continue;
        }
        const bool firstReads = textColumns > 0 || IsTableNumber(record[0]);
        if (ends && firstReads && ends(record)) {
            result.EndMarker = true;
            result.EndLine = line;
            for (std::size_t k = i + 1; k < lines.size(); ++k) {
                int fault = 0;
                if (undecodable(k + 1) || !HoldsNothing(LineItems(lines[k], fault))) ++result.LinesAfterEnd;
            }
            result.MoreAfterEnd = result.LinesAfterEnd > 0;
            break;
        }
        if (textColumns == 0 && !numtext::IsCompleteNumber(record[0]) && !record[0].empty()) {
            // a note among the rows
            result.Problems.push_back({line, 0, TableProblem::Kind::NoLeadingNumber});
            continue;
        }
        // a row without its name would be found by nobody
        if (textColumns > 0 && zentil::TrimBlanks(record[0]).empty()) {
            result.Problems.push_back({line, 1, TableProblem::Kind::BlankName});
            continue;
        }
        if (quoteFault != 0) {
            result.Problems.push_back({line, quoteFault, TableProblem::Kind::Quote});
            continue;
        }
        if (count != items) {
            result.Problems.push_back({line, 0, TableProblem::Kind::ItemCount, count, items});
            if (count < items) {
                shortLine = line;
                shortItems = count;
            }
            continue;
        }
        int bad = 0;
        for (int c = textColumns; c < items && bad == 0; ++c)
            if (!IsTableNumber(record[static_cast<std::size_t>(c)])) bad = c + 1;
        if (bad != 0) {
            result.Problems.push_back({line, bad, TableProblem::Kind::NotANumber});
            continue;
        }
        result.Records.push_back(std::move(record));
        result.Lines.push_back(line);
    }
    return result;
}

}  // namespace

std::vector<std::string> TableLineItems(std::string_view line)
{
    int quoteFault = 0;
    return LineItems(line, quoteFault);
}

TableRecords ReadTableRecordsWithLines(const textfile::RecordLines& file, int items,
                                       bool (*ends)(const std::vector<std::string>&), int textColumns)
{
    return ReadRecords(file.Lines, &file, items, ends, textColumns);
}

TableRecords ReadTableRecordsWithLines(const std::vector<std::string>& lines, int items,
                                       bool (*ends)(const std::vector<std::string>&), int textColumns)
{
    return ReadRecords(lines, nullptr, items, ends, textColumns);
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
        }
        const bool two = p.What == TableProblem::Kind::SplitRecord;
        texts.push_back(where + why + (two ? "。この 2 行は読み込みません。" : "。この行は読み込みません。"));
    }
    if (problems.size() > shown) texts.push_back(file + " では、ほかに " + number(problems.size() - shown) + " 行を読み込みません。");
    return texts;
}

std::string TableEndText(const std::string& file, const TableRecords& read)
{
    if (!read.EndMarker || read.LinesAfterEnd == 0) return {};
    const auto number = [](std::size_t n) { return numtext::ShortForm(static_cast<double>(n)); };
    return file + " は " + number(read.EndLine) + " 行目（1 番目の値が 0 か空の行）で表が終わっています。その後の " +
           number(read.LinesAfterEnd) + " 行は読み込みません。";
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
    LostSteelShapes.clear();
    for (int family = 0; family < 5; ++family) LoadFamily(family, folder, problems);
    LoadTimberSectionTable(settingsFolder, problems);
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
