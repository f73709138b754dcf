// The section table's columns, row check, card, dialog texts and timber-name check.
#include "ui/input/sect_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "core/sections/timber_tables.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"
#include "ui/input/char_class.h"

namespace korvel::ui {

namespace {

// Checks rows of the section table, given as string cells, and converts them into cards, dialog
// text and questions. A row goes through CheckSectRow first, because SectRowToCard copies the
// cells without checking them. SectionRowText and SplitSectionAnswer are the two directions of the
// comma-joined exchange with the dialog. Cells are read through a helper that gives an empty text
// past the end of a short row, so callers need not pad. The functions keep no state of their own;
// CheckTimberNames alone relies on the core timber tables and loads them if needed.
std::string Cell(const std::vector<std::string>& cells, int col)
{
    return col < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(col)] : std::string();
}

// Equal to one part in 10^9 (the engineering E is a quotient).
bool NearlyEqual(double a, double b)
{
    // The tolerance scales with the larger magnitude, and "<=" lets two zeros compare equal.
    return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

std::string SectFormatString(std::int16_t inputUnits)
{
    if (inputUnits == 0)
        return ">番号  |>断面番号|>タイプ番号|>Ｐ１      |>Ｐ２      |>Ｐ３      |>Ｐ４      |>Φ        |>Ｅ(t/cm2) "
               "|>Ｇ(t/cm2) |>木材断面名称 |>樹種名称　　";
    return ">番号  |>断面番号|>タイプ番号|>Ｐ１      |>Ｐ２      |>Ｐ３      |>Ｐ４      |>Φ        |>Ｅ(N/mm2) "
           "|>Ｇ(N/mm2) |>木材断面名称 |>樹種名称　　";
}

ColumnRule SectColumnRule(int col)
{
    switch (col) {
    case 1: return {"0", 5};
    case 2: return {"0", 2};
    default: return {"-0.e", 10};
    }
}

double SectCellValue(const std::string& text)
{
    const std::string t = zentil::NoSpc(text);
    try {
        return numtext::Val(t);
    } catch (const KorvelError&) {
        // Only the sign is taken from the text here. The result stays finite, so range tests still
        // work: 1e400 as a section number is above 99999 and gets the range message.
        const bool negative = !t.empty() && t.front() == '-';
        return negative ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
    }
}

SectRowCheck CheckSectRow(const std::vector<std::string>& cells)
{
    SectRowCheck check;
    double type = 0;
    for (int c = 0; c < SectCols; ++c) {
        std::string text = Cell(cells, c);
        const std::string t = zentil::NoSpc(text);
        const double v = SectCellValue(t);
        if (c == 0) continue;
        if (c == 1) {
            if (t.empty()) return {RowProblem{c, SectNumberMissingMessage}, false};
            if (v < 1 || v > 99999) return {RowProblem{c, SectNumberRangeMessage}, false};
        } else if (c == 2) {
            // A blank type reads as 0 and passes this test; 2.5 fails on the floor comparison.
            if (!(v >= 0 && v <= 12 && v == std::floor(v))) return {RowProblem{c, SectTypeMessage}, false};
            // Column 2 comes before column 7, so the type is known when φ is reached.
            type = v;
        } else if (c == 7 && type >= 1 && type <= 10 && v == 0 && IsNumberOfClass(t, "-0.e")) {
            // Only a blank or zero φ: a text that is no number is reported below.
            check.phiSetToOne = true;
            // Only the local copy changes, so that the cell rule below sees "1.0". The caller has
            // to write it into the grid when phiSetToOne is set.
            text = "1.0";
        }
        // The names take any text but the card separators.
        const std::string charClass = c >= 10 ? std::string("a") : SectColumnRule(c).charClass;
        if (auto problem = CellTextProblem(text, charClass)) {
            // A failure in a column after φ returns with phiSetToOne still set.
            check.problem = RowProblem{c, *problem};
            return check;
        }
    }
    return check;
}

std::optional<std::string> WeakAxisQuestion(int row, const std::vector<std::string>& cells)
{
    if (SectCellValue(Cell(cells, 2)) != 6) return std::nullopt;
    const double p1 = SectCellValue(Cell(cells, 3));
    const double p2 = SectCellValue(Cell(cells, 4));
    // Equal sides raise no question; 100 and 200 do, 200 and 100 do not.
    if (!(p1 < p2)) return std::nullopt;
    const double p3 = SectCellValue(Cell(cells, 5));
    return numtext::ShortForm(row) + "行目 □-" + numtext::ShortForm(p1) + "x" + numtext::ShortForm(p2) + "x" +
           numtext::ShortForm(p3) + "\n" + " は弱軸指定のため、X,Yの断面性能が入替わり、強軸になります" + "\n" +
           "良いですか？";
}

core::KeywordRecord SectRowToCard(const std::vector<std::string>& cells)
{
    core::KeywordRecord card;
    card.Key = core::KeywordKey("SECT");
    card.Count = SectCols - 1;
    // Fields has 12 entries so that a field's index equals its column. Entry 0 stays empty and is
    // not in Count, which is 11.
    card.Fields.assign(SectCols, std::monostate{});
    for (int k = 1; k < SectCols; ++k) {
        const std::string text = zentil::NoSpc(Cell(cells, k));
        if (!text.empty()) card.Fields[static_cast<std::size_t>(k)] = text;
        else if (k <= 9) card.Fields[static_cast<std::size_t>(k)] = std::string("0");
    }
    return card;
}

std::string SectionRowText(const std::vector<std::string>& cells)
{
    std::string text;
    for (int c = 1; c < SectCols; ++c) text += Cell(cells, c) + ",";
    return text;
}

std::vector<std::string> SplitSectionAnswer(const std::string& text)
{
    std::vector<std::string> columns;
    std::string rest = text;
    // Yields exactly eleven entries whatever the text holds: "a,b" gives "a", "b" and nine empty
    // texts, and anything after an eleventh comma is dropped.
    for (int k = 1; k < SectCols; ++k) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string::npos) {
            columns.push_back(rest);
            rest.clear();
        } else {
            columns.push_back(rest.substr(0, comma));
            rest = rest.substr(comma + 1);
        }
    }
    return columns;
}

double SpeciesEInInputUnits(double e, std::int16_t inputUnits, double unitFactor)
{
    // With a factor of 9.80665, 7000 N/mm² becomes 7000 / 98.0665, about 71.38 t/cm².
    return inputUnits == 0 ? e / (10 * unitFactor) : e;
}

TimberNameCheck CheckTimberNames(int col, const std::vector<std::string>& cells, std::int16_t inputUnits,
                                 double unitFactor)
{
    TimberNameCheck check;
    if (!core::TimberTablesLoaded) core::LoadTimberTables();
    std::string section = zentil::TrimBlanks(Cell(cells, 10));
    std::string species = zentil::TrimBlanks(Cell(cells, 11));
    if (section.empty() && species.empty()) return check;
    if ((col == 3 || col == 4) && !section.empty()) {
        const int k = core::FindTimberSection(section);
        // Index 0 is not taken as a match, and the upper bound guards the table access below.
        if (k > 0 && k < static_cast<int>(core::TimberSections.size())) {
            const core::TimberSectionRec& s = core::TimberSections[static_cast<std::size_t>(k)];
            if (SectCellValue(Cell(cells, 3)) != s.Thickness || SectCellValue(Cell(cells, 4)) != s.Width)
                check.clearSection = true;
        }
    }
    if (col == 8 && !species.empty()) {
        const int k = core::FindTimberGrade(species);
        if (k > 0 && k < static_cast<int>(core::TimberGrades.size())) {
            const double e = SpeciesEInInputUnits(core::TimberGrades[static_cast<std::size_t>(k)].E, inputUnits,
                                                  unitFactor);
            const double v = SectCellValue(Cell(cells, 8));
            // The tolerance absorbs only rounding of the quotient. A typed 71.38 against 71.380135
            // differs by far more than 1e-9 relative, so the species is cleared.
            if (inputUnits == 0 ? !NearlyEqual(v, e) : v != e) check.clearSpecies = true;
        }
    }
    return check;
}

}  // namespace korvel::ui
