// Fixed-column deck cards.
#include "analysis/external/deck_card.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace korvel::analysis {

namespace {

constexpr int kRealWidth = 10;

// A number text in a small buffer.
struct Chars {
    char text[64];
    int size = 0;
    std::string_view view() const { return {text, static_cast<std::size_t>(size)}; }
};

Chars ToChars(double value, std::chars_format form, int precision)
{
    Chars out;
    const auto [end, ec] = std::to_chars(out.text, out.text + sizeof out.text, value, form, precision);
    if (ec != std::errc()) throw KorvelError("入力デッキの数値を書けません");
    out.size = static_cast<int>(end - out.text);
    return out;
}

// Digits from the first non-zero one to the end of a number text (its
// significant digits as written, trailing zeros included).
int SignificantDigits(std::string_view text)
{
    int count = 0;
    bool started = false;
    for (const char c : text) {
        if (c == 'E' || c == 'e') break;
        if (c < '0' || c > '9') continue;
        if (c != '0') started = true;
        if (started) ++count;
    }
    return count;
}

// The length of an integer's text.
int TextLength(int n)
{
    char digits[16];
    return static_cast<int>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
}

// The digits of the integer part of |value| (0 below 1), counted up to 11:
// more never fit the columns.
int IntegerDigits(double magnitude)
{
    int digits = 0;
    double power = 1.0;
    while (digits < kRealWidth + 1 && magnitude >= power) {
        ++digits;
        power *= 10.0;  // exact up to 1e22
    }
    return digits;
}

// The fixed form with the most decimals that fit, and its significant digits
// (0 when not even the integer part fits). The text grows with every decimal
// (rounding can add at most the integer digit a decimal takes away), so the
// search starts at the most decimals that the sign, the integer digits and
// the point leave room for.
std::pair<std::string, int> FixedForm(double value)
{
    const int sign = value < 0 ? 1 : 0;
    const int integerDigits = IntegerDigits(std::fabs(value));
    if (integerDigits > kRealWidth) return {"", 0};
    const int most = kRealWidth - sign - integerDigits - 1;
    for (int decimals = std::clamp(most, 0, kRealWidth); decimals >= 0; --decimals) {
        Chars c = ToChars(value, std::chars_format::fixed, decimals);
        std::string_view t = c.view();
        std::string text;
        if (t.starts_with("0.")) {
            text.assign(t.substr(1));
        } else if (t.starts_with("-0.")) {
            text.assign("-");
            text.append(t.substr(2));
        } else {
            text.assign(t);
        }
        if (text.size() > static_cast<std::size_t>(kRealWidth)) continue;
        const int digits = SignificantDigits(text);
        if (digits == 0) return {"", 0};  // rounded away: the exponent form keeps it
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') text.pop_back();
        }
        return {text, digits};
    }
    return {"", 0};
}

// The exponent form of a scientific text from std::to_chars: "1.49000E-7",
// and its exponent.
std::string ExponentText(std::string_view t, int& exponent)
{
    const std::size_t e = t.find('e');
    exponent = 0;
    const char* first = t.data() + e + 1;
    if (*first == '+') ++first;
    std::from_chars(first, t.data() + t.size(), exponent);
    std::string text(t.substr(0, e));
    text += 'E';
    text += numtext::ShortForm(static_cast<double>(exponent));
    return text;
}

// The exponent form with the longest mantissa that fits: "1.49000E-7". The
// exponent of a shorter mantissa is the same or one more (rounded up), so
// its text is at least as short as the shortest of the exponents one either
// side of the longest mantissa's; the search goes on from the most decimals
// that leave room for that.
std::pair<std::string, int> ExponentForm(double value)
{
    int exponent = 0;
    const Chars longest = ToChars(value, std::chars_format::scientific, kRealWidth);
    std::string text = ExponentText(longest.view(), exponent);
    if (text.size() <= static_cast<std::size_t>(kRealWidth)) return {text, kRealWidth + 1};
    const int shortestExponent =
        std::min({TextLength(exponent - 1), TextLength(exponent), TextLength(exponent + 1)});
    const int sign = value < 0 ? 1 : 0;
    const int most = kRealWidth - sign - 3 - shortestExponent;  // digit, point, "E"
    for (int decimals = std::clamp(most, 0, kRealWidth - 1); decimals >= 0; --decimals) {
        text = ExponentText(ToChars(value, std::chars_format::scientific, decimals).view(), exponent);
        if (text.size() <= static_cast<std::size_t>(kRealWidth)) return {text, decimals + 1};
    }
    return {"", 0};
}

}  // namespace

std::string DeckRealText(double value)
{
    CheckedFinite(value, "入力デッキの数値が範囲を超えました");
    std::string text = "0";
    if (value != 0.0) {
        const auto [fixed, fixedDigits] = FixedForm(value);
        // The exponent form has at most 7 digits ("1.23456E7"), one fewer
        // with a sign: the fixed form wins a tie.
        const int mostExponentDigits = value < 0 ? 6 : 7;
        if (fixedDigits >= mostExponentDigits) {
            text = fixed;
        } else {
            const auto [exponent, exponentDigits] = ExponentForm(value);
            text = fixedDigits >= exponentDigits ? fixed : exponent;
        }
    }
    return std::string(static_cast<std::size_t>(kRealWidth) - text.size(), ' ') + text;
}

double WrittenValue(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0.0;
    const std::string_view field = text.substr(first);
    if (const std::optional<double> plain = numtext::PlainDecimalValue(field)) return *plain;
    return numtext::Val(field);
}

const DeckReal& DeckRealTexts::Of(double value)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    if (const auto made = m_made.find(bits); made != m_made.end()) return made->second;
    DeckReal real;
    real.text = DeckRealText(value);
    real.written = WrittenValue(real.text);
    return m_made.emplace(bits, std::move(real)).first->second;
}

void ExactFields::Field(double written, long double exact)
{
    const std::size_t field = m_count++;
    if (static_cast<long double>(written) != exact) m_values.emplace_back(field, exact);
}

DeckCard::DeckCard(int width) : m_text(static_cast<std::size_t>(width), ' ') {}

DeckCard& DeckCard::Blank(int width)
{
    m_text.assign(static_cast<std::size_t>(width), ' ');
    m_ascii = true;
    return *this;
}

DeckCard& DeckCard::Int(int firstColumn, long long value)
{
    // The usual field, a number of at most 5 digits, is written in place.
    if (value >= 0 && value <= 99999 && firstColumn >= 1) {
        const std::size_t start = static_cast<std::size_t>(firstColumn - 1);
        if (m_text.size() < start + IntWidth) m_text.resize(start + IntWidth, ' ');
        char* const field = m_text.data() + start;
        std::memcpy(field, "     ", IntWidth);
        char* p = field + IntWidth;
        auto rest = static_cast<unsigned>(value);
        do {
            *--p = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        return *this;
    }
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    const std::size_t size = static_cast<std::size_t>(end - digits);
    if (ec != std::errc() || size > static_cast<std::size_t>(IntWidth)) {
        throw KorvelError("入力デッキの整数欄（" + numtext::ShortForm(firstColumn) + " 桁目から 5 桁）に " +
                          numtext::ShortForm(static_cast<double>(value)) + " が入りません");
    }
    char field[IntWidth];
    std::fill(field, field + IntWidth - size, ' ');
    std::copy(digits, end, field + IntWidth - size);
    return Place(firstColumn, std::string_view(field, IntWidth));
}

DeckCard& DeckCard::Real(int firstColumn, double value)
{
    return Place(firstColumn, DeckRealText(value));
}

DeckCard& DeckCard::Real(int firstColumn, const DeckReal& real, long double exact, ExactFields* fields)
{
    if (fields != nullptr) fields->Field(real.written, exact);
    return Place(firstColumn, real.text);
}

DeckCard& DeckCard::Text(int firstColumn, std::string_view text)
{
    if (m_ascii) m_ascii = textfile::IsAscii(text);
    return Place(firstColumn, text);
}

DeckCard& DeckCard::Place(int firstColumn, std::string_view text)
{
    const std::size_t start = static_cast<std::size_t>(firstColumn - 1);
    if (m_text.size() < start + text.size()) m_text.resize(start + text.size(), ' ');
    std::copy(text.begin(), text.end(), m_text.begin() + static_cast<std::ptrdiff_t>(start));
    return *this;
}

}  // namespace korvel::analysis
