// Character classes of grid columns.
#include "ui/input/char_class.h"

#include <cmath>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

namespace korvel::ui {

namespace {

// Judges typed characters and cell texts against a column's class string, in which each letter
// switches on one kind of character. CharAllowed decides on single keys. CellTextProblem judges a
// finished text in three steps: separators, then the form through IsNumberOfClass, then the size
// through numtext::Val. CellOf and CellNumber fetch a cell's text and value for range checks
// without raising, so a row check may test a range before it has checked the form.
bool Has(std::string_view charClass, char letter)
{
    return charClass.find(letter) != std::string_view::npos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool CharAllowed(int keyAscii, std::string_view charClass)
{
    if (keyAscii >= '0' && keyAscii <= '9') return Has(charClass, '0');
    if (keyAscii == '-') return Has(charClass, '-');
    if (keyAscii == '.') return Has(charClass, '.');
    if (keyAscii == 'E' || keyAscii == 'e') return Has(charClass, 'e');
    // Whatever is not a digit, minus, point or E needs "a", so a purely numeric column refuses
    // blanks and commas too.
    return Has(charClass, 'a');
}

bool IsNumberOfClass(std::string_view text, std::string_view charClass)
{
    const std::string s = zentil::NoSpc(text);
    if (s.empty() || Has(charClass, 'a')) return true;
    std::size_t i = 0;
    if (s[i] == '-') {
        if (!Has(charClass, '-')) return false;
        ++i;
    }
    // Digits before and after the point are counted together, so "5." and ".5" pass while "." and
    // "-" fail. "-1.5E+3" in class "-0.e" counts two digits, then one exponent digit, and ends at
    // the last character.
    int digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        if (!Has(charClass, '.')) return false;
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0 || !Has(charClass, '0')) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        if (!Has(charClass, 'e')) return false;
        ++i;
        // The sign of an exponent: a minus when the class has one; a plus as
        // the program writes large numbers ("1E+15").
        if (i < s.size() && (s[i] == '+' || (s[i] == '-' && Has(charClass, '-')))) ++i;
        int exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    // Anything left over, as in "12x" or "1.2.3", makes the text no number.
    return i == s.size();
}

std::optional<std::string> CellTextProblem(std::string_view text, std::string_view charClass)
{
    // Comes first because it holds for text columns too, which IsNumberOfClass passes unread.
    if (text.find(',') != std::string_view::npos || text.find('%') != std::string_view::npos)
        return std::string(SeparatorInCellMessage);
    if (!IsNumberOfClass(text, charClass)) return std::string(NotANumberMessage);
    // A number of the right form can still be too large for a double
    // ("1E999"): it is no number the program can hold.
    if (!Has(charClass, 'a')) {
        try {
            (void)numtext::Val(zentil::NoSpc(text));
        } catch (const KorvelError&) {
            return std::string(NotANumberMessage);
        }
    }
    return std::nullopt;
}

std::string CellOf(const std::vector<std::string>& cells, int col)
{
    // The bounds test covers a negative column as well as a row that is too short.
    return col >= 0 && col < static_cast<int>(cells.size()) ? zentil::NoSpc(cells[static_cast<std::size_t>(col)])
                                                             : std::string();
}

double CellNumber(const std::string& text)
{
    try {
        return numtext::Val(text);
    } catch (const KorvelError&) {
        // "1E999" gives +infinity and "-1E999" gives -infinity, so a test such as value < 1 or
        // value > 99999 catches both.
        return text.find('-') == 0 ? -HUGE_VAL : HUGE_VAL;
    }
}

}  // namespace korvel::ui
