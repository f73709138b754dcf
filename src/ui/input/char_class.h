// Character classes of grid columns: which typed characters a column takes
// ("0" digits, "-" the minus sign, "." the decimal point, "e" the letters E
// and e, "a" any other character), and whether a cell's text is a complete
// number of its column's class.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::ui {

// Whether a typed character (its code) passes the class.
bool CharAllowed(int keyAscii, std::string_view charClass);

// Whether the text, blanks removed, is empty or one whole number written with
// the characters of the class: an optional minus ("-"), digits with at most
// one point ("."), an optional exponent ("e": E or e, an optional sign,
// digits). A class with "a" takes any text.
bool IsNumberOfClass(std::string_view text, std::string_view charClass);

// The problem of a data cell that the model reader could not take: a "," or
// "%" anywhere (the reader splits fields at "," and cuts lines at "%"), or a
// text that is not a number of the column's class or that is too large for a
// double ("1E999"). Without "！！！". Never raises: a row check built on it
// reads the numbers of the cells that passed with numtext::Val safely.
std::optional<std::string> CellTextProblem(std::string_view text, std::string_view charClass);

// The text of a row's cell without ASCII blanks; empty past the row's end.
std::string CellOf(const std::vector<std::string>& cells, int col);

// The leading number of a cell text, 0 when there is none; a number too large
// for a double reads as +-infinity so that every range test refuses it.
double CellNumber(const std::string& text);

inline constexpr const char* SeparatorInCellMessage = "「,」と「%」は入力できません";
inline constexpr const char* NotANumberMessage = "数値を正しく入力してください";

}  // namespace korvel::ui
