// The section table's columns, row check, card and the texts it exchanges with
// the section-definition dialog, and the timber-name check: plain functions
// that the section form calls and the tests call without it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/keywords.h"
#include "ui/input/node_rules.h"

namespace korvel::ui {

inline constexpr int SectCols = 12;
// One fixed row and 999 data rows.
inline constexpr int SectGridRows = 1000;

// The header format string by the input unit system (0 engineering, else SI).
std::string SectFormatString(std::int16_t inputUnits);

// The character class and typed-length limit of a section column: "0" and 5
// characters for the section number, "0" and 2 for the type, "-0.e" and 10
// for every other column (the names included: the edit line filters them so).
ColumnRule SectColumnRule(int col);

// Whether a key typed on the grid opens the editor: columns 1 to 9. The names
// (10, 11) come from the dialog, a paste or the work file.
inline bool SectColumnTakesTyping(int col) { return col >= 1 && col <= 9; }

// The number of a cell (its leading number, blanks removed, 0 when none); a
// number too large for a double reads as the largest double of its sign.
double SectCellValue(const std::string& text);

struct SectRowCheck {
    std::optional<RowProblem> problem;  // the first failure, or none
    bool phiSetToOne = false;           // φ (column 7) is to read "1.0"
};

// The row check of one section row (cells 0..11), columns in order, the first
// failure only: a blank section number, a number outside 1..99999, a type
// other than 0..12; a blank or zero φ of types 1 to 10 becomes "1.0" (when the
// check gets that far; a φ that is no number, such as "0abc", is reported). Every column then passes the cell rule of its class
// (columns 10 and 11: only "," and "%" are refused).
SectRowCheck CheckSectRow(const std::vector<std::string>& cells);

// The weak-axis question of a type 6 row whose P1 is below its P2 (three
// lines joined by "\n"), or none.
std::optional<std::string> WeakAxisQuestion(int row, const std::vector<std::string>& cells);

// The SECT card of a row that passed the check: fields 1..11 from columns
// 1..11 without blanks, a blank number cell (1..9) as "0", a blank name as an
// empty field.
core::KeywordRecord SectRowToCard(const std::vector<std::string>& cells);

// The row text handed to the dialog: columns 1..11 as they stand, each
// followed by ",".
std::string SectionRowText(const std::vector<std::string>& cells);

// The dialog's answer split back into columns 1..11 (entries 0..10): eleven
// times the text before the next ",", the rest going on; when no "," is left,
// the rest and then empty texts.
std::vector<std::string> SplitSectionAnswer(const std::string& text);

// A species' E (N/mm²) as the section form holds it: unchanged in SI units,
// divided by 10 times the unit factor (kN per t) in engineering units (t/cm²).
double SpeciesEInInputUnits(double e, std::int16_t inputUnits, double unitFactor);

struct TimberNameCheck {
    bool clearSection = false;  // column 10 no longer matches its table row
    bool clearSpecies = false;  // column 11 no longer matches its species' E
};

// The check when the grid leaves column `col` (3, 4 or 8) of a row: reads the
// timber tables when they are not loaded; a section name the table holds is
// to be cleared when P1 differs from its thickness or P2 from its width
// (columns 3, 4); a species the table holds is to be cleared when E differs
// from its E in the input units (column 8; engineering units compare to 1e-9
// relative, SI exactly). A name the tables do not hold stays.
TimberNameCheck CheckTimberNames(int col, const std::vector<std::string>& cells, std::int16_t inputUnits,
                                 double unitFactor);

inline constexpr const char* SectNumberMissingMessage = "断面番号は省略できません";
inline constexpr const char* SectNumberRangeMessage = "断面番号が入力範囲外です";
inline constexpr const char* SectTypeMessage = "鋼材のﾀｲﾌﾟ番号は、０～１２のみ入力可能です";

}  // namespace korvel::ui
