// Fixed-column deck cards.
#include "analysis/external/deck_card.h"

#include <charconv>
#include <cmath>

#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::analysis {

namespace {

constexpr std::size_t kRealWidth = 10;

std::string ToChars(double value, std::chars_format form, int precision)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, form, precision);
    if (ec != std::errc()) throw KorvelError("入力デッキの数値を書けません");
    return std::string(buffer, end);
}

// Digits from the first non-zero one to the end of a number text (its
// significant digits as written, trailing zeros included).
int SignificantDigits(const std::string& text)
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

// The fixed form with the most decimals that fit, and its significant digits
// (0 when not even the integer part fits).
std::pair<std::string, int> FixedForm(double value)
{
    for (int decimals = static_cast<int>(kRealWidth); decimals >= 0; --decimals) {
        std::string t = ToChars(value, std::chars_format::fixed, decimals);
        if (t.rfind("0.", 0) == 0) t.erase(0, 1);
        if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
        if (t.size() > kRealWidth) continue;
        const int digits = SignificantDigits(t);
        if (digits == 0) return {"", 0};  // rounded away: the exponent form keeps it
        if (t.find('.') != std::string::npos) {
            t.erase(t.find_last_not_of('0') + 1);
            if (t.back() == '.') t.pop_back();
        }
        return {t, digits};
    }
    return {"", 0};
}

// The exponent form with the longest mantissa that fits: "1.49000E-7".
std::pair<std::string, int> ExponentForm(double value)
{
    for (int decimals = static_cast<int>(kRealWidth); decimals >= 0; --decimals) {
        const std::string t = ToChars(value, std::chars_format::scientific, decimals);
        const std::size_t e = t.find('e');
        int exponent = 0;
        const char* first = t.c_str() + e + 1;
        if (*first == '+') ++first;
        std::from_chars(first, t.c_str() + t.size(), exponent);
        const std::string text = t.substr(0, e) + "E" + numtext::ShortForm(static_cast<double>(exponent));
        if (text.size() <= kRealWidth) return {text, decimals + 1};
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
        const auto [exponent, exponentDigits] = ExponentForm(value);
        text = fixedDigits >= exponentDigits ? fixed : exponent;
    }
    return std::string(kRealWidth - text.size(), ' ') + text;
}

DeckCard::DeckCard(int width) : m_text(static_cast<std::size_t>(width), ' ') {}

DeckCard& DeckCard::Int(int firstColumn, long long value)
{
    const std::string digits = numtext::ShortForm(static_cast<double>(value));
    if (static_cast<int>(digits.size()) > IntWidth) {
        throw KorvelError("入力デッキの整数欄（" + numtext::ShortForm(firstColumn) + " 桁目から 5 桁）に " + digits +
                          " が入りません");
    }
    return Text(firstColumn, std::string(static_cast<std::size_t>(IntWidth) - digits.size(), ' ') + digits);
}

DeckCard& DeckCard::Real(int firstColumn, double value)
{
    return Text(firstColumn, DeckRealText(value));
}

DeckCard& DeckCard::Text(int firstColumn, std::string_view text)
{
    const std::size_t start = static_cast<std::size_t>(firstColumn - 1);
    if (m_text.size() < start + text.size()) m_text.resize(start + text.size(), ' ');
    m_text.replace(start, text.size(), text);
    return *this;
}

}  // namespace korvel::analysis
