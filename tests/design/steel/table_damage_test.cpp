// The shipped section tables damaged every way a line can be damaged: split
// in two at every byte, each cell cleared, blanked, set to 0, made negative,
// removed or preceded by an empty cell, and each line run into the next. For
// every variant: no row of another line is changed or added, every damaged
// line is named, and a shape whose line is not read is refused where it is
// used (the analysis' section properties and input check, the steel member
// check), never computed from its dimensions instead. Opt-in (thousands of
// loads): KORVEL_TABLE_DAMAGE=1 runs every variant, =N every N-th, and the
// figures are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/sections/section_props.h"
#include "core/sections/sections_test_support.h"
#include "core/sections/steel_shapes.h"
#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "design/steel/run_sections.h"
#include "platform/numtext.h"
#include "platform/ui_port.h"

namespace {

namespace core = korvel::core;
namespace ui = korvel::ui;
using core::sectiontest::CrLfLines;
using core::sectiontest::Joined;
using core::sectiontest::SettingsFolderGuard;
using core::sectiontest::Shipped;
using core::sectiontest::WriteBytes;

// A port that answers every notice of one load.
struct AnyNotice : ui::ScriptedUiPort {
    // Called before the loads of each variant. It drops unused answers and old messages, then
    // queues ten answers, since one damaged file can raise several notices.
    void Expect()
    {
        answers.clear();
        messages.clear();
        Queue(ui::Answer::Ok, 10);
    }
};

// One way of damaging line `line` (from 1) of a file's lines.
struct Damage {
    std::string what;
    std::vector<std::size_t> named;  // the damaged file's lines one of which must be named
    std::set<std::size_t> touched;   // the original lines damaged
    int column = 0;                  // the cell damaged (from 1), 0 for the whole line
    std::string kind;                // "split", "join", or what becomes of the cell
    std::size_t at = 0;              // split: the byte before which the line ends
};

// Splits at each comma without regard to quotes. Empty cells are kept, also at the end: "a,,b"
// gives three cells, "a," two, and an empty line one. Line() therefore restores the text exactly,
// and a variant differs in the one cell it means to damage.
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        cells.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return cells;
        start = comma + 1;
    }
}

std::string Line(const std::vector<std::string>& cells)
{
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
    return line;
}

// Lists the variants in a fixed order, so every N-th picks the same ones each time. A line of 10
// bytes with 3 cells gives 11 splits, 18 cell damages and, unless it is the last line, one join:
// 30 in all.
std::vector<Damage> Damages(const std::vector<std::string>& lines)
{
    std::vector<Damage> all;
    for (std::size_t l = 4; l <= lines.size(); ++l) {
        const std::string& text = lines[l - 1];
        // Both ends are included: byte 0 puts an empty line before the row and the last one puts
        // it after. Either half may be the line a notice names, hence two numbers in named.
        for (std::size_t k = 0; k <= text.size(); ++k)
            all.push_back({"split at byte " + std::to_string(k), {l, l + 1}, {l}, 0, "split", k});
        const std::size_t cells = Cells(text).size();
        for (std::size_t c = 1; c <= cells; ++c) {
            for (const char* kind : {"cleared", "blank", "zero", "negative", "removed", "inserted"})
                all.push_back({std::string(kind) + " cell " + std::to_string(c), {l}, {l}, static_cast<int>(c), kind});
        }
        // The joined text sits on line l, so that number has to be named, while the rows of both
        // lines count as damaged.
        if (l < lines.size()) all.push_back({"run into the next line", {l}, {l, l + 1}, 0, "join"});
    }
    return all;
}

// The file's lines with the damage done.
std::vector<std::string> Damaged(std::vector<std::string> lines, const Damage& d)
{
    // The set is ordered, so for a join this is the upper of the two lines.
    const std::size_t l = *d.touched.begin();
    const std::string text = lines[l - 1];
    if (d.kind == "split") {
        lines[l - 1] = text.substr(0, d.at);
        // Index l is the place right after the line being cut, as lines count from 1 and the
        // vector from 0. All later lines move down by one.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(l), text.substr(d.at));
        return lines;
    }
    if (d.kind == "join") {
        // No comma is put between: a line ending in 5 and one starting with 6 meet in a single
        // cell 56.
        lines[l - 1] = text + lines[l];
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(l));
        return lines;
    }
    std::vector<std::string> cells = Cells(text);
    const auto c = static_cast<std::size_t>(d.column - 1);
    if (d.kind == "cleared") cells[c].clear();
    if (d.kind == "blank") cells[c] = "  ";
    if (d.kind == "zero") cells[c] = "0";
    // Only a minus sign is put in front: an empty cell becomes "-", and a cell that was already
    // negative gets two signs.
    if (d.kind == "negative") cells[c] = "-" + cells[c];
    // Removing a cell moves the later ones a column to the left, inserting one moves them to the
    // right, so values end up under the wrong headings.
    if (d.kind == "removed") cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(c));
    if (d.kind == "inserted") cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(c), "");
    lines[l - 1] = Line(cells);
    return lines;
}

// True if some notice gives both the file and one of the line numbers; naming one of them is
// enough.
bool Names(const std::vector<std::string>& problems, const std::string& file, const std::vector<std::size_t>& lines)
{
    for (const std::string& p : problems) {
        if (p.find(file) == std::string::npos) continue;
        for (std::size_t l : lines)
            if (p.find(" " + std::to_string(l) + " 行目") != std::string::npos) return true;
    }
    return false;
}

// Compares for exact equality, which is right here because both records are read from the same
// text. A field added to the record has to be added here as well, or a wrong value in it goes
// unnoticed.
bool Same(const core::SteelShapeRec& a, const core::SteelShapeRec& b)
{
    return a.Name == b.Name && a.R1 == b.R1 && a.R2 == b.R2 && a.A == b.A && a.Ix == b.Ix && a.Iy == b.Iy &&
           a.ix == b.ix && a.iy == b.iy && a.Zx == b.Zx && a.Zy == b.Zy && a.Cx == b.Cx && a.Cy == b.Cy &&
           a.Iu == b.Iu && a.Iv == b.Iv && a.iu == b.iu && a.iv == b.iv;
}

bool Same(const core::TimberSectionRec& a, const core::TimberSectionRec& b)
{
    return a.Name == b.Name && a.ShortName == b.ShortName && a.SizeFactorC == b.SizeFactorC &&
           a.SizeFactorT == b.SizeFactorT && a.SizeFactorB == b.SizeFactorB && a.Thickness == b.Thickness &&
           a.Width == b.Width && a.Area == b.Area && a.Ix == b.Ix && a.Iy == b.Iy && a.ix == b.ix && a.iy == b.iy &&
           a.Zx == b.Zx && a.Zy == b.Zy && a.BraceRadius == b.BraceRadius;
}

// Like the two above, chosen by record type; a grade holds two names and five strengths and
// moduli.
bool Same(const core::TimberGradeRec& a, const core::TimberGradeRec& b)
{
    return a.Name == b.Name && a.ShortName == b.ShortName && a.Fb == b.Fb && a.Fc == b.Fc && a.Ft == b.Ft &&
           a.Fs == b.Fs && a.E == b.E;
}

// What the variants came to.
struct Figures {
    long variants = 0;
    long ownShapeLost = 0;     // the damaged line's shape not read, and refused
    long neighboursLost = 0;   // variants where another line's shape was not read (refused, named)
    long afterAnEnd = 0;       // ... because the damage ended the table there
    long renamed = 0;          // a name cell changed to another name: a different table, not damage
    long legalEdits = 0;       // a radius set to 0: a sharp corner, read as written
    std::map<std::string, long> neighboursBy;  // neighbours lost, not after an end, by the kind of damage
    std::vector<std::string> faults;
};

void Fault(Figures& f, const std::string& file, const Damage& d, const std::string& what)
{
    // Keeps the first 40 faults and then a single "...", so one broken rule does not flood the
    // output. The fault count printed for a table thus ends at 41.
    if (f.faults.size() < 40) f.faults.push_back(file + " line " + std::to_string(*d.touched.begin()) + " " + d.what + ": " + what);
    else if (f.faults.size() == 40) f.faults.push_back("...");
}

struct SteelKind {
    int type;  // section type of the analysis
    int nn;    // section type of the member check
};

// The analysis and the member check number the shapes differently: H is 2 in one and 1 in the
// other, while BOX is 3 in both. The last return serves YAMA, the one code left over.
SteelKind KindOf(const std::string& code)
{
    if (code == "H") return {2, 1};
    if (code == "BOX") return {3, 3};
    if (code == "PIPE") return {4, 2};
    if (code == "MIZO") return {9, 6};
    return {11, 8};
}

// Returns copies, so the rows of the undamaged table survive later loads. The order of the two
// arrays has to match that of SteelFamilies, whose index the caller passes.
std::vector<core::SteelShapeRec> SteelRows(int family)
{
    const std::vector<core::SteelShapeRec>* tables[5] = {&core::HShapeTable, &core::BoxShapeTable, &core::PipeShapeTable,
                                                         &core::ChannelShapeTable, &core::AngleShapeTable};
    const int counts[5] = {core::HShapeCount, core::BoxShapeCount, core::PipeShapeCount, core::ChannelShapeCount,
                           core::AngleShapeCount};
    // Skips the blank record at index 0 and takes as many rows as the count says.
    return std::vector<core::SteelShapeRec>(tables[family]->begin() + 1, tables[family]->begin() + 1 + counts[family]);
}

// The dimensions of a shape name, in mm.
std::vector<double> Dimensions(const std::string& name)
{
    // Takes what follows the first hyphen; without one, npos + 1 is 0 and the whole name is used.
    // A name ending in -588x300x12x20 gives 588, 300, 12, 20, and one ending in -216.3x8.2 gives
    // 216.3, 8.2, 0, 0.
    std::string dims = name.substr(name.find('-') + 1);
    for (char& c : dims)
        if (c == 'x') c = ',';
    std::vector<double> d;
    for (const std::string& part : Cells(dims)) d.push_back(korvel::numtext::Val(part));
    // Callers index four values whatever the shape, so short names are filled up with zeros.
    d.resize(4, 0.0);
    return d;
}

// Whether a model naming the shape is refused by the analysis and the member check.
std::string Refusal(const std::string& code, const std::string& name)
{
    // Asks three places in turn and returns the first that accepts the shape, or an empty text if
    // all of them refuse it. The dimensions come from the name, as if a model had been typed in by
    // hand.
    const SteelKind k = KindOf(code);
    std::vector<double> d = Dimensions(name);
    // A box passes its third dimension again as the fourth, and a pipe has just two, so the rest
    // is set to 0.
    if (code == "BOX") d[3] = d[2];
    if (code == "PIPE") d[2] = d[3] = 0;
    // The input check takes the dimensions as they stand in the name, the analysis below takes
    // them divided by 1000.
    const std::string typed = core::SectionDimensionProblem(static_cast<std::int16_t>(k.type), "", d[0], d[1], d[2], d[3]);
    if (typed.empty()) return "the input check takes it";
    core::SectionProperties s;
    // A value no refusal leaves behind: the analysis must return a problem and also set the area
    // to 0, so a record it did not touch counts as a failure too.
    s.A = 99;
    if (core::CalcSectionProperties(static_cast<std::int16_t>(k.type), "", d[0] / 1000, d[1] / 1000, d[2] / 1000,
                                    d[3] / 1000, s)
            .empty() ||
        s.A != 0)
        return "the analysis computes it";
    // The member check expects a pipe's two dimensions in its third and fourth arguments, with 0
    // before them.
    const std::string design = code == "PIPE" ? korvel::steel::LostTableShape(k.nn, 0, 0, d[0], d[1])
                                              : korvel::steel::LostTableShape(k.nn, d[0], d[1], d[2], d[3]);
    if (design.empty()) return "the member check designs it";
    return {};
}

void DamageSteel(int family, long every, Figures& f)
{
    const core::SteelFamily& fam = core::SteelFamilies[family];
    const std::string file = std::string("鋼材TABLE/") + core::SteelTableFile(fam);
    SettingsFolderGuard folder;
    folder.WriteShippedTables();
    AnyNotice port;
    SettingsFolderGuard::Reset();
    port.Expect();
    // The undamaged files have to load without a notice, or the comparisons below would have no
    // sound base. A failed ASSERT ends this function, and the tables after it still run.
    ASSERT_TRUE(core::LoadSectionTables().empty());
    const std::vector<core::SteelShapeRec> original = SteelRows(family);
    std::map<std::string, std::size_t> position;  // name -> index in original
    // emplace keeps the first row of a name, so a repeated name makes the map smaller than the
    // vector, which the next check catches.
    for (std::size_t i = 0; i < original.size(); ++i) position.emplace(original[i].Name, i);
    ASSERT_EQ(position.size(), original.size()) << file << ": two rows of one name";
    const std::vector<std::string> lines = CrLfLines(Shipped(file));
    // Three head lines and one row to a line: this is what makes row index = line number - 4 valid
    // below.
    ASSERT_EQ(original.size() + 3, lines.size()) << file;

    long n = 0;
    for (const Damage& d : Damages(lines)) {
        // The counter moves on for skipped variants too: with every = 100, variants 0, 100, 200
        // and so on are run.
        if (n++ % every != 0) continue;
        ++f.variants;
        // Each variant starts from the shipped lines and overwrites the file of the one before, so
        // damage does not pile up.
        WriteBytes(folder.Steel(core::SteelTableFile(fam)), Joined(Damaged(lines, d)));
        SettingsFolderGuard::Reset();
        port.Expect();
        const std::vector<std::string> problems = core::LoadSectionTables();
        const std::vector<core::SteelShapeRec> loaded = SteelRows(family);
        const std::size_t own = *d.touched.begin() - 4;
        // a radius set to 0 is a sharp corner: the row reads as written (an
        // angle's r1 also names it)
        const bool tangent = std::string(fam.Code) == "YAMA" && d.column == 19;  // read and not kept
        // A 0 is damage in a column that must be positive; elsewhere it is a legal value, and the
        // row is expected back with that value changed.
        const bool radiusZero = d.kind == "zero" && !core::SteelColumnMustBePositive(fam, d.column) && !tangent;
        core::SteelShapeRec edited = original[own];
        if (radiusZero) {
            const std::string code = fam.Code;
            // Channels have their second radius in column 6 and angles in column 5; any other
            // column that gets here holds the first radius.
            const bool second = (code == "MIZO" && d.column == 6) || (code == "YAMA" && d.column == 5);
            (second ? edited.R2 : edited.R1) = 0;
            // An angle's name ends in its first radius, so a name ending in x6x8.5 is expected to
            // end in x6x0.
            if (code == "YAMA" && d.column == 4) edited.Name = edited.Name.substr(0, edited.Name.rfind('x') + 1) + "0";
        }
        // every row read is an original row, in its order, with its values
        std::set<std::size_t> read;
        std::size_t last = 0;
        bool changed = false;
        for (const core::SteelShapeRec& row : loaded) {
            std::size_t index = 0;
            // Tried before the map, because an angle's new name is not in it. For the other
            // families the edited name is the original one.
            if (radiusZero && row.Name == edited.Name) {
                index = own;
            } else if (const auto at = position.find(row.Name); at != position.end()) {
                index = at->second;
            } else {
                Fault(f, file, d, "a row " + row.Name + " that no line holds");
                // A stray row counts as a change, so the damaged line has to be named for it as
                // well.
                changed = true;
                continue;
            }
            const core::SteelShapeRec& expected = radiusZero && index == own ? edited : original[index];
            if (!Same(row, expected)) Fault(f, file, d, "row " + row.Name + " has other values");
            // Indexes must rise strictly, which catches rows out of order and a row read twice.
            // The first row is let through, since last has no meaning yet: index 0 would fail
            // against its starting value 0.
            if (!read.empty() && index <= last) Fault(f, file, d, "row " + row.Name + " out of its place");
            last = index;
            read.insert(index);
        }
        // every row not read is refused where it is used, and named
        bool ownLost = false, othersLost = false;
        for (std::size_t i = 0; i < original.size(); ++i) {
            if (read.count(i) || (radiusZero && i == own)) continue;
            changed = true;
            // A lost row is tolerable as long as nobody computes with it; this is where that is
            // tested, for the damaged row and its neighbours alike.
            if (const std::string why = Refusal(fam.Code, original[i].Name); !why.empty())
                Fault(f, file, d, original[i].Name + " is not read, and " + why);
            // Back from index to line number. A join touches two lines, so losing both rows still
            // counts as the variant's own loss.
            if (d.touched.count(i + 4)) {
                ownLost = true;
            } else {
                othersLost = true;
            }
        }
        // Notices and losses have to agree both ways: a change without a notice that names the
        // line is a fault, and so is a notice when all rows came through.
        if (changed && !radiusZero && !Names(problems, file, d.named)) Fault(f, file, d, "nothing names the line");
        if (!changed && !problems.empty()) Fault(f, file, d, "a notice for a table read whole: " + problems.front());
        if (radiusZero) ++f.legalEdits;
        if (ownLost) ++f.ownShapeLost;
        if (othersLost) {
            ++f.neighboursLost;
            bool ended = false;
            // The notice that the table ends early is recognised by its wording; a change to that
            // text moves these cases into the counts by kind.
            for (const std::string& p : problems) ended = ended || p.find("で表が終わっています") != std::string::npos;
            if (ended) {
                ++f.afterAnEnd;
            } else {
                ++f.neighboursBy[d.kind];
                // Prints the variants that cost a neighbour its row without ending the table, to
                // find the lines behind the totals.
                if (std::getenv("KORVEL_TABLE_DAMAGE_SHOW") != nullptr)
                    std::cout << file << " line " << *d.touched.begin() << " " << d.what << " costs another row\n";
            }
        }
    }
}

// The timber section file has two readers, the analysis (LoadSectionTables) and the design
// (LoadTimberTables). Each variant is loaded by both; each result is held against that reader's
// own undamaged rows, and the two must have read the same set of sections.
void DamageTimberSections(long every, Figures& f)
{
    const std::string file = core::TimberSectionFile;
    SettingsFolderGuard folder;
    // The empty tables come first and the two timber files replace theirs, so notices from other
    // tables do not mix in.
    folder.WriteEmptyTables();
    WriteBytes(folder.Timber("断面.CSV"), Shipped(file));
    WriteBytes(folder.Timber("材種.CSV"), Shipped("木材TABLE/材種.CSV"));
    AnyNotice port;
    SettingsFolderGuard::Reset();
    port.Expect();
    ASSERT_TRUE(core::LoadSectionTables().empty());
    ASSERT_TRUE(core::LoadTimberTables().empty());
    const std::vector<core::TimberSectionRec> original(core::TimberSectionTable.begin() + 1, core::TimberSectionTable.end());
    const std::vector<core::TimberSectionRec> originalDesign(core::TimberSections.begin() + 1, core::TimberSections.end());
    std::map<std::string, std::size_t> position;
    for (std::size_t i = 0; i < original.size(); ++i) position.emplace(original[i].Name, i);
    const std::vector<std::string> lines = CrLfLines(Shipped(file));
    ASSERT_EQ(original.size() + 3, lines.size());

    long n = 0;
    for (const Damage& d : Damages(lines)) {
        if (n++ % every != 0) continue;
        ++f.variants;
        WriteBytes(folder.Timber("断面.CSV"), Joined(Damaged(lines, d)));
        SettingsFolderGuard::Reset();
        // The ten answers have to do for both loads that follow.
        port.Expect();
        const std::vector<std::string> problems = core::LoadSectionTables();
        const std::vector<std::string> designProblems = core::LoadTimberTables();
        const std::size_t own = *d.touched.begin() - 4;
        // a name changed to another text is another name, not damage
        const bool rename = d.column == 2 || (d.column == 1 && (d.kind == "zero" || d.kind == "negative"));
        if (rename) ++f.renamed;
        std::set<std::size_t> read;
        bool changed = false;
        for (int loader = 0; loader < 2; ++loader) {
            const auto& table = loader == 0 ? core::TimberSectionTable : core::TimberSections;
            const int count = loader == 0 ? core::TimberSectionTableCount : core::TimberSectionCount;
            const auto& base = loader == 0 ? original : originalDesign;
            std::size_t last = 0;
            bool first = true;
            std::set<std::size_t> seen;
            for (int r = 1; r <= count; ++r) {
                // A copy, because its names may be set back below before the comparison.
                core::TimberSectionRec row = table[static_cast<std::size_t>(r)];
                const auto at = position.find(row.Name);
                std::size_t index = 0;
                if (at != position.end()) {
                    index = at->second;
                } else if (rename && d.column == 1) {
                    // The unknown name must be the damaged row's new one. Its old name is put back
                    // so that the remaining values are still compared.
                    index = own;
                    row.Name = base[own].Name;
                } else {
                    Fault(f, file, d, "a section " + row.Name + " that no line holds");
                    changed = true;
                    continue;
                }
                // The short name is what a rename may change, so it is left out of the comparison
                // for this row.
                if (rename && index == own) row.ShortName = base[own].ShortName;
                if (!Same(row, base[index])) Fault(f, file, d, "section " + row.Name + " has other values");
                if (!first && index <= last) Fault(f, file, d, "section " + row.Name + " out of its place");
                first = false;
                last = index;
                seen.insert(index);
            }
            if (loader == 0) {
                // The analysis' rows serve as the reference; the design's are compared with them
                // on the second pass.
                read = seen;
            } else if (seen != read) {
                Fault(f, file, d, "the design reads other sections than the analysis");
            }
        }
        bool ownLost = false, othersLost = false;
        for (std::size_t i = 0; i < original.size(); ++i) {
            if (read.count(i)) continue;
            changed = true;
            const core::TimberSectionRec& s = original[i];
            core::SectionProperties p;
            // The true thickness and width are handed over on purpose: the analysis has all it
            // needs to compute the section and must still refuse it, because the name is not in
            // the table.
            if (core::CalcSectionProperties(7, s.Name, s.Thickness / 1000, s.Width / 1000, 0, 0, p).empty())
                Fault(f, file, d, s.Name + " is not read, and the analysis computes it");
            std::string name = s.Name;
            // 0 means not found, as rows count from 1.
            if (core::FindTimberSection(name) != 0) Fault(f, file, d, s.Name + " is not read, and the design finds it");
            (d.touched.count(i + 4) ? ownLost : othersLost) = true;
        }
        // Both readers give their own notices, so each has to name the line. After a rename a row
        // missing under its old name is expected and needs none.
        if (changed && !rename) {
            if (!Names(problems, file, d.named)) Fault(f, file, d, "the analysis' reading names nothing");
            if (!Names(designProblems, file, d.named)) Fault(f, file, d, "the design's reading names nothing");
        }
        if (!changed && !rename && !problems.empty()) Fault(f, file, d, "a notice for a table read whole");
        if (ownLost) ++f.ownShapeLost;
        if (othersLost) {
            ++f.neighboursLost;
            // Timber losses are not split by an early end of the table, so this counts all kinds
            // and the table-ended figure stays 0.
            ++f.neighboursBy[d.kind];
        }
    }
}

// The grade file is checked through the design's reader alone, so there is one table to compare
// and one list of notices. Each pass relies on LoadTimberTables reading the file again.
void DamageTimberGrades(long every, Figures& f)
{
    const std::string file = core::TimberGradeFile;
    SettingsFolderGuard folder;
    folder.WriteEmptyTables();
    WriteBytes(folder.Timber("材種.CSV"), Shipped(file));
    AnyNotice port;
    port.Expect();
    ASSERT_TRUE(core::LoadTimberTables().empty());
    const std::vector<core::TimberGradeRec> original(core::TimberGrades.begin() + 1, core::TimberGrades.end());
    std::map<std::string, std::size_t> position;
    for (std::size_t i = 0; i < original.size(); ++i) position.emplace(original[i].Name, i);
    const std::vector<std::string> lines = CrLfLines(Shipped(file));

    long n = 0;
    for (const Damage& d : Damages(lines)) {
        if (n++ % every != 0) continue;
        ++f.variants;
        WriteBytes(folder.Timber("材種.CSV"), Joined(Damaged(lines, d)));
        port.Expect();
        const std::vector<std::string> problems = core::LoadTimberTables();
        const std::size_t own = *d.touched.begin() - 4;
        const bool rename = d.column == 2 || (d.column == 1 && (d.kind == "zero" || d.kind == "negative"));
        if (rename) ++f.renamed;
        std::set<std::size_t> read;
        bool changed = false;
        for (int r = 1; r <= core::TimberGradeCount; ++r) {
            core::TimberGradeRec row = core::TimberGrades[static_cast<std::size_t>(r)];
            const auto at = position.find(row.Name);
            // Starts at the damaged row, which is right for a renamed first cell; a name found in
            // the map replaces it.
            std::size_t index = own;
            if (at != position.end()) {
                index = at->second;
            } else if (!(rename && d.column == 1)) {
                Fault(f, file, d, "a grade " + row.Name + " that no line holds");
                changed = true;
                continue;
            }
            // Changes nothing for a row found by name, and gives a renamed row its old name, so
            // that Same() judges the values.
            row.Name = original[index].Name;
            if (rename && index == own) row.ShortName = original[own].ShortName;
            if (!Same(row, original[index])) Fault(f, file, d, "grade " + row.Name + " has other values");
            read.insert(index);
        }
        bool ownLost = false, othersLost = false;
        for (std::size_t i = 0; i < original.size(); ++i) {
            if (read.count(i)) continue;
            changed = true;
            std::string name = original[i].Name;
            // A lost grade must not be found by its name; 0 is the answer for not found.
            if (core::FindTimberGrade(name) != 0) Fault(f, file, d, original[i].Name + " is not read, and found");
            (d.touched.count(i + 4) ? ownLost : othersLost) = true;
        }
        if (changed && !rename && !Names(problems, file, d.named)) Fault(f, file, d, "nothing names the line");
        if (!changed && !rename && !problems.empty()) Fault(f, file, d, "a notice for a table read whole");
        if (ownLost) ++f.ownShapeLost;
        if (othersLost) {
            ++f.neighboursLost;
            ++f.neighboursBy[d.kind];
        }
    }
}

TEST(TableDamage, EveryDamagedLineCostsOnlyItsOwnShapeWhichIsRefusedWhereUsed)
{
    const char* env = std::getenv("KORVEL_TABLE_DAMAGE");
    if (env == nullptr) GTEST_SKIP() << "KORVEL_TABLE_DAMAGE=1 damages the shipped tables every way";
    // atol gives 0 for text that is no number, and max turns that, and negative values, into 1:
    // all variants are run.
    const long every = std::max(1L, std::atol(env));
    // KORVEL_TABLE_DAMAGE_ONLY=H,断面 damages only those tables (for runs side by side)
    const char* only = std::getenv("KORVEL_TABLE_DAMAGE_ONLY");
    const auto chosen = [only](const std::string& table) {
        // Commas around both the list and the name make whole names match: with "H,断面" the search
        // for ",H," succeeds and one for ",BOX," does not.
        return only == nullptr || ("," + std::string(only) + ",").find("," + table + ",") != std::string::npos;
    };
    std::map<std::string, Figures> figures;
    for (int family = 0; family < 5; ++family) {
        const std::string code = core::SteelFamilies[family].Code;
        // figures[code] creates the entry, so the summary lists the chosen tables and no others.
        if (chosen(code)) DamageSteel(family, every, figures[code]);
    }
    if (chosen("断面")) DamageTimberSections(every, figures["断面"]);
    if (chosen("材種")) DamageTimberGrades(every, figures["材種"]);
    long variants = 0, faults = 0;
    std::cout << "table    variants  own-shape-lost  neighbour-lost  (table-ended)  renamed  radius-0\n";
    for (const auto& [table, f] : figures) {
        std::cout << table << "  " << f.variants << "  " << f.ownShapeLost << "  " << f.neighboursLost << "  ("
                  << f.afterAnEnd << ")  " << f.renamed << "  " << f.legalEdits << "  faults " << f.faults.size() << "\n";
        for (const auto& [kind, count] : f.neighboursBy) std::cout << "    neighbour lost, " << kind << ": " << count << "\n";
        // ADD_FAILURE records a fault and goes on, so one run reports the faults of all tables.
        for (const std::string& fault : f.faults) ADD_FAILURE() << fault;
        variants += f.variants;
        faults += static_cast<long>(f.faults.size());
    }
    std::cout << variants << " variants, " << faults << " faults\n";
}

}  // namespace
