// The number texts as the program wrote them before they were written into
// caller buffers: the reference that the faster routines must match byte for
// byte. Kept unchanged on purpose; do not "improve" it. (FormatNumberText of a
// text too wide for its mask rounds to fewer decimals, worked out here on the
// parsed mask.)
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::numtext_reference {

using korvel::KorvelError;
namespace numtext = korvel::numtext;

inline const char* const kOverflow = "オーバーフローしました";

// A non-negative finite value as decimal digits: value = d1.d2d3... x 10^exp.
// Zero is digits "0", exp 0.
struct Decimal {
    std::string digits;
    int exp = 0;
    bool IsZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

inline void RequireFinite(double v)
{
    if (!std::isfinite(v)) throw KorvelError(kOverflow);
}

// |v| rounded to `significant` digits (the exact binary value rounded to
// nearest, as printf does).
inline Decimal SignificantDigits(double v, int significant)
{
    Decimal d;
    v = std::fabs(v);
    if (v == 0.0) {
        d.digits = "0";
        return d;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits.push_back(text[i]);
    std::string_view expText = text.substr(e + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), d.exp);
    return d;
}

inline void StripTrailingZeros(std::string& digits)
{
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Keeps the first `keep` digits, rounding half away from zero on the decimal
// digits that are dropped. keep may be 0 or negative (everything dropped).
inline Decimal RoundDigits(Decimal d, int keep)
{
    if (d.IsZero()) return d;
    const int len = static_cast<int>(d.digits.size());
    if (keep >= len) return d;
    if (keep < 0) return Decimal{"0", 0};
    if (keep == 0) {
        if (d.digits[0] >= '5') return Decimal{"1", d.exp + 1};
        return Decimal{"0", 0};
    }
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            d.digits.pop_back();
            ++d.exp;
        }
    }
    return d;
}

inline std::string ExponentText(int exp)
{
    std::string s = exp < 0 ? "-" : "+";
    int a = std::abs(exp);
    if (a < 10) s.push_back('0');
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, a);
    s.append(buf, res.ptr);
    return s;
}

// Plain decimal notation of a Decimal whose digits carry no trailing zeros.
inline std::string PlainDecimal(const Decimal& d, bool keepLeadingZero)
{
    std::string s;
    if (d.exp >= 0) {
        std::size_t intLen = static_cast<std::size_t>(d.exp) + 1;
        std::string digits = d.digits;
        if (digits.size() < intLen) digits.append(intLen - digits.size(), '0');
        s = digits.substr(0, intLen);
        if (digits.size() > intLen) s += "." + digits.substr(intLen);
    } else {
        s = keepLeadingZero ? "0." : ".";
        s.append(static_cast<std::size_t>(-d.exp - 1), '0');
        s += d.digits;
    }
    return s;
}

// The digits of "%.<precision>G", optionally without the "0" before the point.
inline std::string GeneralDigits(double v, int precision, bool keepLeadingZero)
{
    RequireFinite(v);
    if (v == 0.0) return "0";
    Decimal d = SignificantDigits(v, precision);
    StripTrailingZeros(d.digits);
    std::string s = v < 0 ? "-" : "";
    if (d.exp < -4 || d.exp >= precision) {
        s.push_back(d.digits[0]);
        if (d.digits.size() > 1) s += "." + d.digits.substr(1);
        s += "E" + ExponentText(d.exp);
    } else {
        s += PlainDecimal(d, keepLeadingZero);
    }
    return s;
}

inline std::string WithBlanks(const std::string& digits)
{
    return (digits[0] == '-' ? "" : " ") + digits + " ";
}

// --- Masks ----------------------------------------------------------------

// One character of a mask: a digit place ('0' or '#'), the decimal point,
// a thousands separator, or a literal.
struct MaskItem {
    enum Kind { Zero, Hash, Point, Literal } kind;
    char literal = 0;
};

struct ParsedMask {
    std::vector<MaskItem> integer;   // before the point
    std::vector<MaskItem> fraction;  // after the point (the point itself first when present)
    bool hasPoint = false;
    bool grouping = false;  // a "," between integer digit places
    bool percent = false;
    bool hasExponent = false;
    char expLetter = 'E';
    bool expAlwaysSign = false;
    int expMinDigits = 0;
    std::string expTrailing;  // literals after the exponent digits
};

inline ParsedMask ParseMask(std::string_view mask)
{
    ParsedMask p;
    std::vector<MaskItem>* part = &p.integer;
    std::vector<std::size_t> commas;  // positions in integer of candidate separators
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (c == '\\' && i + 1 < mask.size()) {
            part->push_back({MaskItem::Literal, mask[++i]});
        } else if (c == '"') {
            std::size_t close = mask.find('"', i + 1);
            if (close == std::string_view::npos) close = mask.size();
            for (std::size_t j = i + 1; j < close; ++j) part->push_back({MaskItem::Literal, mask[j]});
            i = close;
        } else if (c == '0') {
            part->push_back({MaskItem::Zero});
        } else if (c == '#') {
            part->push_back({MaskItem::Hash});
        } else if (c == '.' && !p.hasPoint) {
            p.hasPoint = true;
            part = &p.fraction;
        } else if (c == ',' && !p.hasPoint) {
            commas.push_back(p.integer.size());
            part->push_back({MaskItem::Literal, ','});
        } else if ((c == 'E' || c == 'e') && i + 1 < mask.size() && (mask[i + 1] == '+' || mask[i + 1] == '-')) {
            p.hasExponent = true;
            p.expLetter = c;
            p.expAlwaysSign = mask[i + 1] == '+';
            std::size_t j = i + 2;
            while (j < mask.size() && (mask[j] == '0' || mask[j] == '#')) {
                if (mask[j] == '0') ++p.expMinDigits;
                ++j;
            }
            p.expTrailing = std::string(mask.substr(j));
            break;
        } else {
            if (c == '%') p.percent = true;
            part->push_back({MaskItem::Literal, c});
        }
    }
    // A "," with digit places on both sides groups the integer digits by three.
    for (std::size_t at : commas) {
        bool before = false, after = false;
        for (std::size_t k = 0; k < at; ++k) before |= p.integer[k].kind != MaskItem::Literal;
        for (std::size_t k = at + 1; k < p.integer.size(); ++k) after |= p.integer[k].kind != MaskItem::Literal;
        if (before && after) {
            p.grouping = true;
            p.integer[at].kind = MaskItem::Point;  // marks it for removal below
        }
    }
    std::vector<MaskItem> kept;
    for (const MaskItem& item : p.integer)
        if (item.kind != MaskItem::Point) kept.push_back(item);
    p.integer = std::move(kept);
    return p;
}

inline int CountPlaces(const std::vector<MaskItem>& items)
{
    int n = 0;
    for (const MaskItem& item : items) n += item.kind == MaskItem::Zero || item.kind == MaskItem::Hash;
    return n;
}

inline std::string Group(const std::string& digits)
{
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[static_cast<std::size_t>(i)]);
    }
    return out;
}

// Lays integer digits and fraction digits into the mask's places. Returns the
// text and whether any digit place got a digit; the sign goes before the first
// digit (or before the point when no integer digit is shown).
inline std::string Lay(const ParsedMask& p, std::string intDigits, const std::string& fracDigits, bool negative)
{
    // Integer part: digits fill places from the right; the leftmost place
    // takes the digits that have no place of their own.
    const int places = CountPlaces(p.integer);
    std::vector<std::string> slot(p.integer.size());
    {
        int di = static_cast<int>(intDigits.size()) - 1;
        int leftmost = -1;
        for (int k = static_cast<int>(p.integer.size()) - 1; k >= 0; --k) {
            const MaskItem& item = p.integer[static_cast<std::size_t>(k)];
            if (item.kind == MaskItem::Literal) continue;
            leftmost = k;
            if (di >= 0) {
                slot[static_cast<std::size_t>(k)] = std::string(1, intDigits[static_cast<std::size_t>(di--)]);
            } else if (item.kind == MaskItem::Zero) {
                slot[static_cast<std::size_t>(k)] = "0";
            }
        }
        std::string extra = di >= 0 ? intDigits.substr(0, static_cast<std::size_t>(di) + 1) : "";
        if (leftmost >= 0) slot[static_cast<std::size_t>(leftmost)] = extra + slot[static_cast<std::size_t>(leftmost)];
        else intDigits = extra;  // no integer places: the digits stand before the point
        if (places > 0) intDigits.clear();
    }
    if (p.grouping) {
        std::string all;
        for (std::size_t k = 0; k < p.integer.size(); ++k)
            if (p.integer[k].kind != MaskItem::Literal) all += slot[k];
        std::string grouped = Group(all);
        // Put the grouped digits into the leftmost place, empty the others.
        bool first = true;
        for (std::size_t k = 0; k < p.integer.size(); ++k) {
            if (p.integer[k].kind == MaskItem::Literal) continue;
            slot[k] = first ? grouped : "";
            first = false;
        }
    }

    // Fraction: "#" places keep a digit only up to the last significant one
    // or the last "0" place.
    int shown = 0;
    {
        int k = 0;
        for (const MaskItem& item : p.fraction) {
            if (item.kind == MaskItem::Literal) continue;
            if (item.kind == MaskItem::Zero || fracDigits[static_cast<std::size_t>(k)] != '0') shown = k + 1;
            ++k;
        }
    }

    std::string out;
    bool signPlaced = !negative;
    auto placeSign = [&] {
        if (!signPlaced) {
            out.push_back('-');
            signPlaced = true;
        }
    };
    if (!intDigits.empty()) {
        placeSign();
        out += intDigits;
    }
    for (std::size_t k = 0; k < p.integer.size(); ++k) {
        const MaskItem& item = p.integer[k];
        if (item.kind == MaskItem::Literal) {
            out.push_back(item.literal);
        } else if (!slot[k].empty()) {
            placeSign();
            out += slot[k];
        }
    }
    if (p.hasPoint) {
        placeSign();
        out.push_back('.');
    }
    int k = 0;
    for (const MaskItem& item : p.fraction) {
        if (item.kind == MaskItem::Literal) {
            out.push_back(item.literal);
            continue;
        }
        if (k < shown) {
            placeSign();
            out.push_back(fracDigits[static_cast<std::size_t>(k)]);
        }
        ++k;
    }
    if (!signPlaced) out.insert(out.begin(), '-');
    return out;
}

inline std::string FormatFixed(double v, const ParsedMask& p)
{
    const int nd = CountPlaces(p.fraction);
    Decimal fifteen = SignificantDigits(v, 15);
    Decimal d = RoundDigits(fifteen, fifteen.exp + 1 + nd);
    std::string intDigits, fracDigits;
    if (!d.IsZero()) {
        if (d.exp >= 0) {
            std::size_t intLen = static_cast<std::size_t>(d.exp) + 1;
            std::string digits = d.digits;
            if (digits.size() < intLen) digits.append(intLen - digits.size(), '0');
            intDigits = digits.substr(0, intLen);
            fracDigits = digits.substr(intLen);
        } else {
            fracDigits = std::string(static_cast<std::size_t>(-d.exp - 1), '0') + d.digits;
        }
    }
    fracDigits.resize(static_cast<std::size_t>(nd), '0');
    bool negative = v < 0 && !d.IsZero();
    return Lay(p, intDigits, fracDigits, negative);
}

inline std::string FormatExponent(double v, const ParsedMask& p)
{
    const int intPlaces = std::max(1, CountPlaces(p.integer));
    const int nd = CountPlaces(p.fraction);
    Decimal d = RoundDigits(SignificantDigits(v, 15), intPlaces + nd);
    int exponent = 0;
    std::string digits(static_cast<std::size_t>(intPlaces + nd), '0');
    if (!d.IsZero()) {
        exponent = d.exp - (intPlaces - 1);
        for (std::size_t i = 0; i < d.digits.size() && i < digits.size(); ++i) digits[i] = d.digits[i];
    }
    std::string intDigits = digits.substr(0, static_cast<std::size_t>(intPlaces));
    std::size_t firstNonZero = intDigits.find_first_not_of('0');
    intDigits = firstNonZero == std::string::npos ? "" : intDigits.substr(firstNonZero);
    std::string text = Lay(p, intDigits, digits.substr(static_cast<std::size_t>(intPlaces)), v < 0 && !d.IsZero());
    text.push_back(p.expLetter);
    if (exponent < 0) text.push_back('-');
    else if (p.expAlwaysSign) text.push_back('+');
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, std::abs(exponent));
    std::string expDigits(buf, res.ptr);
    if (static_cast<int>(expDigits.size()) < p.expMinDigits)
        expDigits.insert(0, static_cast<std::size_t>(p.expMinDigits) - expDigits.size(), '0');
    return text + expDigits + p.expTrailing;
}


inline std::string PlainDigits(double v) { return GeneralDigits(v, 15, false); }
inline std::string PlainDigitsSingle(float v) { return GeneralDigits(static_cast<double>(v), 7, false); }
inline std::string PlainForm(double v) { return WithBlanks(PlainDigits(v)); }
inline std::string PlainFormSingle(float v) { return WithBlanks(PlainDigitsSingle(v)); }
inline std::string ShortForm(double v) { return GeneralDigits(v, 15, true); }
inline std::string ShortFormSingle(float v) { return GeneralDigits(static_cast<double>(v), 7, true); }

// Each mask parsed once: the comparisons format many values with few masks.
inline const ParsedMask& ParsedMaskOf(std::string_view mask)
{
    static std::map<std::string, ParsedMask, std::less<>> parsed;
    auto at = parsed.find(mask);
    if (at == parsed.end()) at = parsed.emplace(std::string(mask), ParseMask(mask)).first;
    return at->second;
}

inline std::string FormatMask(double v, std::string_view mask)
{
    RequireFinite(v);
    const ParsedMask& p = ParsedMaskOf(mask);
    if (p.percent) v *= 100.0;
    RequireFinite(v);
    return p.hasExponent ? FormatExponent(v, p) : FormatFixed(v, p);
}

inline std::size_t CharCount(std::string_view s)
{
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

inline std::string RightAlign(const std::string& text, std::size_t width)
{
    const std::size_t n = CharCount(text);
    return n >= width ? text : std::string(width - n, ' ') + text;
}

inline std::string NoSpc(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        if (c != ' ') result.push_back(c);
    }
    return result;
}

inline std::string TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// The steps of FormatNumberText before the width, on the magnitude as a mask
// formatted it: the sign (none when the value shows as zero), blanks removed
// unless the text has an exponent.
inline std::string SignedMaskText(double value, const std::string& magnitude)
{
    std::string sign = value < 0 ? "-" : "";
    std::string t = TrimBlanks(magnitude);
    if (numtext::Val(t) == 0) {
        sign.clear();
    }
    t = sign + t;
    if (t.find('E') != std::string::npos) {
        return t;
    }
    if (const auto at = t.find("- "); at != std::string::npos) {
        t.replace(at, 2, " -");
    }
    return NoSpc(t);
}

// FormatMask by the parsed mask with only its first `keep` decimal places,
// and no point when keep is 0.
inline std::string FormatMaskDecimals(double v, std::string_view mask, std::size_t keep)
{
    ParsedMask p = ParsedMaskOf(mask);
    std::vector<MaskItem> fraction;
    std::size_t places = 0;
    for (const MaskItem& item : p.fraction) {
        const bool place = item.kind == MaskItem::Zero || item.kind == MaskItem::Hash;
        if (!place || places++ < keep) fraction.push_back(item);
    }
    p.fraction = std::move(fraction);
    if (keep == 0) p.hasPoint = false;
    if (p.percent) v *= 100.0;
    return p.hasExponent ? FormatExponent(v, p) : FormatFixed(v, p);
}

// A text too wide for the mask shows the value rounded to fewer decimals,
// one place fewer at a time until it fits or none is left.
inline std::string FormatNumberText(double value, std::string_view mask)
{
    std::string t = SignedMaskText(value, FormatMask(std::fabs(value), mask));
    const std::size_t width = CharCount(mask);
    if (t.find('E') != std::string::npos) {
        return RightAlign(t, width);
    }
    if (CharCount(t) > width) {
        const auto point = t.find('.');
        if (point == std::string::npos) {
            return t;
        }
        std::size_t keep = 0;
        while (point + 1 + keep < t.size() && t[point + 1 + keep] >= '0' && t[point + 1 + keep] <= '9') ++keep;
        do {
            keep = keep == 0 ? 0 : keep - 1;
            t = SignedMaskText(value, FormatMaskDecimals(std::fabs(value), mask, keep));
        } while (keep > 0 && CharCount(t) > width);
    }
    return RightAlign(t, width);
}

}  // namespace korvel::numtext_reference
