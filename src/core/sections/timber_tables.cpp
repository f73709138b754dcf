// Reading the timber grade and section files, the fixed tables of the timber
// design, and the timber finders.
#include "core/sections/timber_tables.h"
#include "core/sections/table_reads.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "core/sections/steel_tables.h"
#include "core/sections/table_editing.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace fs = std::filesystem;

namespace korvel::core {

namespace {

// Lines of a table file, or a problem when it is missing or unreadable.
bool ReadTable(const std::string& settingsFolder, const char* relative, textfile::RecordLines& lines,
               std::vector<std::string>& problems)
{
    const fs::path file = fs::path(settingsFolder) / relative;
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined is reported like a
    // missing file.
    if (!fs::exists(file, ec)) {
        problems.push_back(std::string(relative) + " がありません。木材の表は空になります。");
        return false;
    }
    try {
        // An exception from the reader becomes one problem text here, so LoadTimberTables still
        // goes on to its other file.
        lines = ReadTableFile(file);
    } catch (const std::exception& e) {
        problems.push_back(std::string(relative) + " を読み込めません（" + e.what() + "）。木材の表は空になります。");
        return false;
    }
    if (lines.Lines.size() < 3) {
        problems.push_back(std::string(relative) + " に見出しの 3 行がありません。木材の表は空になります。");
        return false;
    }
    return true;
}

std::string Trimmed(const std::string& text) { return zentil::TrimBlanks(text); }

// A number item of LoadTimberTables (the reader passes only positive numbers).
double NumberItem(const std::string& item) { return numtext::Val(item); }

// Thickness·Width in 10³ mm², truncated to two decimals after the tolerance.
double AreaThousands(double thickness, double width, double tolerance)
{
    // The tolerance is added in hundredths before the floor, so a product that lands a hair under
    // a whole hundredth is not cut down by one. 105 × 105 gives 11025 / 1000 * 100 = 1102.5,
    // floored to 1102, so 11.02 and not 11.025.
    return std::floor(thickness * width / 1000 * 100 + tolerance) / 100;
}

// The values of a section record in millimetre units, as LoadSectionTables
// keeps them; false when one does not fit a double.
bool MillimetreValues(const std::vector<std::string>& r, TimberSectionRec& s)
{
    bool fits = true;
    // Takes the 1-based item number of the file's column. A KorvelError clears `fits` and yields
    // 0, so the remaining items are still read and the caller learns of the failure through the
    // result.
    auto v = [&r, &fits](int item) {
        double value = 0.0;
        try {
            value = numtext::Val(NormalisedItem(r[static_cast<std::size_t>(item - 1)]));
        } catch (const KorvelError&) {
            fits = false;
        }
        return value;
    };
    s.Name = Trimmed(r[0]);
    s.ShortName = Trimmed(r[1]);
    s.SizeFactorC = v(3);
    s.SizeFactorT = v(4);
    s.SizeFactorB = v(5);
    s.SizeFactor4 = 1.0;
    s.Thickness = v(6);
    s.Width = v(7);
    // Goes through the same truncation as the design table before returning to mm²: 105 × 105 is
    // kept as 11020, not 11025.
    s.Area = AreaThousands(s.Width, s.Thickness, 0.001) * 1000;
    s.Ix = v(8) * 1e6;
    s.Iy = v(9) * 1e6;
    s.ix = v(10);
    s.iy = v(11);
    s.BraceRadius = v(12);
    s.Zx = v(13) * 1e3;
    s.Zy = v(14) * 1e3;
    // Each item may fit a double and still overflow once scaled: 1e305 in the Ix column becomes
    // infinite when multiplied by 1e6. The five values computed by a product or a scale are
    // therefore tested after it.
    for (double x : {s.Area, s.Ix, s.Iy, s.Zx, s.Zy}) fits = fits && std::isfinite(x);
    return fits;
}

// A file's name followed by a text.
std::string Named(const char* file, const char* text)
{
    std::string named = file;
    named += text;
    return named;
}

std::string TooLarge(std::size_t line)
{
    std::string text = TimberSectionFile;
    text += " の ";
    text += numtext::ShortForm(static_cast<double>(line));
    text += " 行目の値が大きすぎて読めません。この行は読み込みません。";
    return text;
}

// Linear search that returns the first match, so of two rows with the same blank-free name the
// later one is not reached. `name` is rewritten even when the result is 0.
template <typename Rec>
std::int16_t FindByBlankFreeName(std::string& name, const std::vector<Rec>& table, std::int16_t count)
{
    name = zentil::NoSpc(name);
    // Starts at 1 because entry 0 is a blank placeholder that an empty name would match. The index
    // is an int because a 16-bit one could not pass a count of 32767 to end the loop.
    for (int i = 1; i <= count && i < static_cast<int>(table.size()); ++i) {
        if (zentil::NoSpc(table[i].Name) == name) return static_cast<std::int16_t>(i);
    }
    return 0;
}

// The rules of a timber file of `items` items: the description's names of
// its columns, every number positive.
TableRowRules TimberRules(const char* kind, int items)
{
    TableRowRules rules;
    rules.textColumns = 2;
    rules.emptyNumbers = false;
    if (const TableDescription* table = TimberTableDescription(kind)) {
        for (const TableColumn& c : table->Columns) {
            const std::string heading = c.Heading;
            // A heading that is empty or starts with a parenthesis does not name its column, so
            // the caption stands in for it in problem texts.
            rules.columnNames.push_back(heading.empty() || heading.front() == '(' ? c.Caption : heading);
        }
    }
    // The lambda outlives this function inside the returned rules, so it captures its own copy of
    // the names and not a reference to the local `rules`.
    const std::vector<std::string> names = rules.columnNames;
    rules.values = [names, items](const std::vector<std::string>& record) -> std::optional<TableProblem> {
        // Columns count from 1 and the first two are texts, so checking starts at 3. The first
        // value that is not above zero is reported and ends the check; zero itself is refused.
        for (int c = 3; c <= items && c <= static_cast<int>(record.size()); ++c) {
            const auto at = static_cast<std::size_t>(c - 1);
            if (numtext::Val(NormalisedItem(record[at])) > 0) continue;
            TableProblem p;
            p.Column = c;
            p.What = TableProblem::Kind::Value;
            p.Detail = "（" + (at < names.size() ? names[at] + " = " : std::string()) + Trimmed(record[at]) +
                       "）は正の値でない";
            return p;
        }
        return std::nullopt;
    };
    return rules;
}

// Remembers the section a line the load did not take may hold: by its name,
// and by its thickness and width for a model whose name the table does not
// hold (a line short of a record may have lost a cell before them, one with
// more may hold an empty cell before the name or run into the next record).
void KeepLostSection(const std::vector<std::string>& items, std::size_t line)
{
    // Begins with the particle that follows a name, so the same text serves both maps: `name` puts
    // the section's name before it now, while LostTimberSection adds the model's name later for a
    // size entry.
    const std::string where = std::string(" は ") + TimberSectionFile + " の " +
                              numtext::ShortForm(static_cast<double>(line)) + " 行目";
    const std::string why = "その行が読めないため断面表に読み込まれていません";
    const auto name = [&](std::size_t at) {
        const std::string text = at < items.size() ? Trimmed(items[at]) : std::string();
        // emplace keeps the entry already there, so when several damaged lines carry one name, the
        // first one recorded is the one named.
        if (!text.empty()) LostTimberSections.emplace(text, text + where + "にありますが、" + why);
    };
    // `at` is the 0-based position of the thickness, with the width right after it. Nothing is
    // kept unless both cells exist and are positive numbers, since a shifted guess may land on
    // other cells.
    const auto size = [&](std::size_t at) {
        if (at + 1 >= items.size()) return;
        const std::string thickness = Trimmed(items[at]), width = Trimmed(items[at + 1]);
        for (const std::string& d : {thickness, width})
            if (d.empty() || !IsTableNumber(d) || numtext::Val(NormalisedItem(d)) <= 0) return;
        LostTimberSizes.emplace(NormalisedItem(thickness) + "x" + NormalisedItem(width),
                                where + "の断面かもしれませんが、" + why);
    };
    constexpr std::size_t n = 14;
    name(0);
    // Thickness and width are items 6 and 7 of an intact record, so positions 5 and 6. A line with
    // a cell lost before them has them at 4 and 5.
    size(5);
    if (items.size() < n) size(4);
    if (items.size() > n) {
        // An extra empty cell in front pushes everything one place right: the name to 1 and the
        // thickness to 6.
        name(1);
        size(6);
        // the next record, its name run into the last value of this one
        size(n - 1 + 5);
        // Here the next record starts cleanly after the 14 items of this one: its name is at 14
        // and its thickness at 14 + 5 = 19. In the run-together case above it starts at 13, which
        // puts the thickness at 18.
        name(n);
        size(n + 5);
    }
}

// The sections of every line the load left out, and of the record a split
// line belongs to.
void KeepLostSections(const textfile::RecordLines& lines, const TableRecords& read)
{
    // Problem lines count from 1, and a line number outside the file gives no items. An
    // undecodable line is split from its raw bytes, so cells that can still be read are not lost.
    const auto items = [&lines](std::size_t line) -> std::vector<std::string> {
        if (line == 0 || line > lines.Lines.size()) return {};
        return TableLineItems(lines.IsUndecodable(line) ? lines.Bytes[line - 1] : lines.Lines[line - 1]);
    };
    for (const TableProblem& p : read.Problems) {
        KeepLostSection(items(p.Line), p.Line);
        if (p.What == TableProblem::Kind::SplitRecord) KeepLostSection(SplitRecordItems(lines, p.Line, p.SecondLine, 14), p.Line);
        if (p.What == TableProblem::Kind::MaybeSplit) {
            // The two lines of a possible split may be given in either order, but the halves must
            // be joined in file order.
            const std::size_t first = std::min(p.Line, p.SecondLine), second = std::max(p.Line, p.SecondLine);
            KeepLostSection(SplitRecordItems(lines, first, second, 14), p.Line);
        }
    }
}

}  // namespace

// The number is the count of items in a record, two names included; it must agree with the count
// given to ReadTableRecordsWithLines and with the highest index the loaders read.
TableRowRules TimberGradeRules() { return TimberRules("材種", 7); }
TableRowRules TimberSectionRules() { return TimberRules("断面", 14); }

std::vector<std::string> LoadTimberTables() { return LoadTimberTables(SettingsFolder); }

// The two files are read independently: a problem with the grade file leaves the grades empty but
// the sections still load, and the other way round.
std::vector<std::string> LoadTimberTables(const std::string& settingsFolder)
{
    std::vector<std::string> problems;
    // Must be built before either file is opened: it takes the digests that Finish compares with
    // those after the load, which is how a file changed in between is noticed.
    const TableLoadWatch watch(settingsFolder, TimberTableFileNames());
    // Both tables are reset to their blank entry 0 before reading, so a file that cannot be read
    // leaves an empty table and not the rows of an earlier load.
    TimberGrades.assign(1, TimberGradeRec{});
    TimberGradeCount = 0;
    TimberSections.assign(1, TimberSectionRec{});
    TimberSectionCount = 0;

    textfile::RecordLines lines;
    if (ReadTable(settingsFolder, TimberGradeFile, lines, problems)) {
        const TableRecords read = ReadTableRecordsWithLines(lines, 7, TimberGradeRules());
        for (std::string& text : TableProblemTexts(TimberGradeFile, read.Problems)) problems.push_back(std::move(text));
        for (const auto& r : read.Records) {
            // The count is a 16-bit integer and cannot go past 32767, so the remaining rows are
            // dropped with a notice.
            if (TimberGradeCount == INT16_MAX) {
                problems.push_back(Named(TimberGradeFile, " の樹種が多すぎます（32767 まで読み込みました）。"));
                break;
            }
            TimberGradeRec g;
            g.Name = Trimmed(r[0]);
            g.ShortName = Trimmed(r[1]);
            // The file's order is compression, tension, bending, shear, modulus, which differs
            // from the order of the fields in TimberGradeRec.
            g.Fc = NumberItem(r[2]);
            g.Ft = NumberItem(r[3]);
            g.Fb = NumberItem(r[4]);
            g.Fs = NumberItem(r[5]);
            g.E = NumberItem(r[6]);
            TimberGrades.push_back(std::move(g));
            ++TimberGradeCount;
        }
    }
    lines = {};
    if (ReadTable(settingsFolder, TimberSectionFile, lines, problems)) {
        const TableRecords read = ReadTableRecordsWithLines(lines, 14, TimberSectionRules());
        for (std::string& text : TableProblemTexts(TimberSectionFile, read.Problems)) problems.push_back(std::move(text));
        for (std::size_t row = 0; row < read.Records.size(); ++row) {
            const std::vector<std::string>& r = read.Records[row];
            // Tests the row with the millimetre conversion although this table keeps file units,
            // so a row that overflows there is left out here too. A skipped row takes no index.
            if (!TimberSectionRowFits(r)) {
                problems.push_back(TooLarge(read.Lines[row]));
                continue;
            }
            if (TimberSectionCount == INT16_MAX) {
                problems.push_back(Named(TimberSectionFile, " の断面が多すぎます（32767 まで読み込みました）。"));
                break;
            }
            TimberSectionRec s;
            s.Name = Trimmed(r[0]);
            s.ShortName = Trimmed(r[1]);
            s.SizeFactorC = NumberItem(r[2]);
            s.SizeFactorT = NumberItem(r[3]);
            s.SizeFactorB = NumberItem(r[4]);
            s.SizeFactor4 = 1.0;
            s.Thickness = NumberItem(r[5]);
            s.Width = NumberItem(r[6]);
            s.Area = AreaThousands(s.Thickness, s.Width, 0.00001);
            s.Ix = NumberItem(r[7]);
            s.Iy = NumberItem(r[8]);
            s.ix = NumberItem(r[9]);
            s.iy = NumberItem(r[10]);
            s.BraceRadius = NumberItem(r[11]);
            s.Zx = NumberItem(r[12]);
            s.Zy = NumberItem(r[13]);
            TimberSections.push_back(std::move(s));
            ++TimberSectionCount;
        }
    }
    FillWoodFixedTables();
    // Taken after both files have been read; a digest that differs from the one before the load is
    // replaced by one no file matches.
    TimberTablesFrom = watch.Finish();
    // Set even when a file was missing, so RefreshTimberTables still compares the files and can
    // load them after a change.
    TimberTablesLoaded = true;
    ShowSectionTableProblems(problems);
    return problems;
}

void LoadTimberSectionTable(const std::string& settingsFolder, std::vector<std::string>& problems)
{
    // The table and both maps of lost sections are emptied before the first return, so a missing
    // file leaves no rows and no explanations from an earlier load.
    TimberSectionTableCount = 0;
    TimberSectionTable.assign(1, TimberSectionRec{});
    LostTimberSections.clear();
    LostTimberSizes.clear();
    textfile::RecordLines lines;
    if (!ReadTable(settingsFolder, TimberSectionFile, lines, problems)) return;
    const TableRecords read = ReadTableRecordsWithLines(lines, 14, TimberSectionRules());
    for (std::string& text : TableProblemTexts(TimberSectionFile, read.Problems)) problems.push_back(std::move(text));
    KeepLostSections(lines, read);
    for (std::size_t row = 0; row < read.Records.size(); ++row) {
        TimberSectionRec s;
        if (!MillimetreValues(read.Records[row], s)) {
            problems.push_back(TooLarge(read.Lines[row]));
            // This record passed the rules and is not among read.Problems, so KeepLostSections did
            // not see it and it has to be remembered here.
            KeepLostSection(read.Records[row], read.Lines[row]);
            continue;
        }
        TimberSectionTable.push_back(std::move(s));
        ++TimberSectionTableCount;
    }
}

bool TimberSectionRowFits(const std::vector<std::string>& record)
{
    // MillimetreValues indexes all 14 items without checking, so a shorter record must be turned
    // away first.
    if (record.size() < 14) return false;
    TimberSectionRec s;
    return MillimetreValues(record, s);
}

std::string LostTimberSection(const std::string& name)
{
    // only a load knows what it lost
    if (SectionTablesLoaded == 0 || LostTimberSections.empty()) return {};
    // A name may stand on a damaged line and also on a good one; when the table holds it, it is
    // not lost. `props` is needed for the call alone.
    ShapeProps props;
    if (LookupTimberSection(name, props)) return {};
    const auto at = LostTimberSections.find(Trimmed(name));
    return at == LostTimberSections.end() ? std::string() : at->second;
}

std::string LostTimberSection(const std::string& name, double thickness, double width)
{
    if (std::string lost = LostTimberSection(name); !lost.empty()) return lost;
    if (SectionTablesLoaded == 0 || LostTimberSizes.empty() || Trimmed(name).empty()) return {};
    ShapeProps props;
    // The call by name returns an empty text also when the table holds the section, so that case
    // has to be ruled out before the size is tried.
    if (LookupTimberSection(name, props)) return {};
    if (!std::isfinite(thickness) || !std::isfinite(width)) return {};
    const std::string t = numtext::NormalisedText(thickness), w = numtext::NormalisedText(width);
    // Tries both orders, because the model may call thickness what the file calls width: 45 and
    // 105 look for "45x105", then "105x45".
    for (const std::string& size : {t + "x" + w, w + "x" + t}) {
        if (const auto at = LostTimberSizes.find(size); at != LostTimberSizes.end()) return Trimmed(name) + at->second;
    }
    return {};
}

std::int16_t FindTimberGrade(std::string& name)
{
    return FindByBlankFreeName(name, TimberGrades, TimberGradeCount);
}

std::int16_t FindTimberSection(std::string& name)
{
    return FindByBlankFreeName(name, TimberSections, TimberSectionCount);
}

// Blanks inside a name count here, unlike in FindTimberSection, which drops them. Of rows with
// equal names the first is used.
bool LookupTimberSection(const std::string& name, ShapeProps& props)
{
    if (SectionTablesLoaded == 0) LoadSectionTables();
    const std::string key = Trimmed(name);
    if (key.empty()) return false;
    for (int i = 1; i <= TimberSectionTableCount && i < static_cast<int>(TimberSectionTable.size()); ++i) {
        const TimberSectionRec& s = TimberSectionTable[i];
        if (Trimmed(s.Name) != key) continue;
        // From millimetres to metres by the power of the unit: 1e6 for areas, 1e12 for moments of
        // inertia, 1000 for radii, 1e9 for moduli. An area of 11020 mm² becomes 0.01102 m².
        props.A = s.Area / 1e6;
        props.Ix = s.Ix / 1e12;
        props.Iy = s.Iy / 1e12;
        props.ix = s.ix / 1000;
        props.iy = s.iy / 1000;
        props.Zx = s.Zx / 1e9;
        props.Zy = s.Zy / 1e9;
        return true;
    }
    return false;
}

void FillWoodFixedTables()
{
    // Entries 1 to 5 and 6 to 13 are two runs that share labels: "G" is both 1 and 6, "G+S" both 2
    // and 8. A combination is therefore identified by its index, not by its text.
    WoodCombinationNames = {"",
                            "G          ", "G+S        ", "G+W        ", "G-W        ", "G+K        ",
                            "G          ", "G+0.7S     ", "G+S        ", "G+0.35S+W  ", "G+0.35S-W  ",
                            "G+0.35S+K  ", "G+W        ", "G-W        "};
    BucklingFactorTable.fill(0.0);
    // Falls in a straight line from 1.00 at 30 to 0.29 at 101, where the next formula takes over
    // with 0.29 at 102.
    for (int lambda = 30; lambda <= 101; ++lambda) BucklingFactorTable[lambda] = (130 - lambda) / 100.0;
    for (int lambda = 102; lambda <= 150; ++lambda) {
        // 3000/λ² to two decimals, a half rounded up, in whole hundredths
        const long square = static_cast<long>(lambda) * lambda;
        // Integer division of 300000/λ² + 1/2, with both sides doubled to avoid the fraction. For
        // 102, λ² is 10404 and 610404 / 20808 gives 29, so 0.29; for 150, 622500 / 45000 gives 13,
        // so 0.13.
        BucklingFactorTable[lambda] = ((600000 + square) / (2 * square)) / 100.0;
    }
    WeakAxisRestraintNames = {"表示無し", "弱軸は面材の釘にて拘束", "弱軸は母屋材にて拘束", "弱軸はツナギ材にて拘束"};
}

}  // namespace korvel::core
