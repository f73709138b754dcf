// Numbers laid out by masks of digit places ("#", "0"), as the runtime's
// Format$ lays them out, with the usual masks of a listing's columns read
// once and written without strings; and the "#" patterns of messages.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/numtext_digits.h"

namespace korvel::numtext {

using namespace detail;

namespace {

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

ParsedMask ParseMask(std::string_view mask)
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

int CountPlaces(const std::vector<MaskItem>& items)
{
    int n = 0;
    for (const MaskItem& item : items) n += item.kind == MaskItem::Zero || item.kind == MaskItem::Hash;
    return n;
}

std::string Group(const std::string& digits)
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
std::string Lay(const ParsedMask& p, std::string intDigits, const std::string& fracDigits, bool negative)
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

std::string FormatFixed(double v, const ParsedMask& p)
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

std::string FormatExponent(double v, const ParsedMask& p)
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

// A mask of digit places and one point only (blanks at either end passed
// over when skipBlanks), read for PlacesMaskTo.
PlacesMask ReadPlaces(std::string_view mask, bool skipBlanks)
{
    PlacesMask m;
    if (skipBlanks) {
        // Blanks at either end only: a blank between digits would split the text.
        while (!mask.empty() && mask.front() == ' ') mask.remove_prefix(1);
        while (!mask.empty() && mask.back() == ' ') mask.remove_suffix(1);
    }
    int zeros = 0;
    for (const char c : mask) {
        if (c == '0' || c == '#') {
            if (m.point) {
                if (m.fracPlaces == PlacesMask::kMostPlaces) return PlacesMask{};
                ++m.fracPlaces;
                if (c == '0') m.fracAlwaysShown = m.fracPlaces;
            } else {
                if (m.intPlaces == PlacesMask::kMostPlaces) return PlacesMask{};
                if (c == '0') ++zeros;
                m.intZerosBefore[static_cast<std::size_t>(++m.intPlaces)] = static_cast<std::uint8_t>(zeros);
            }
        } else if (c == '.' && !m.point) {
            m.point = true;
        } else {
            return PlacesMask{};
        }
    }
    m.valid = true;
    return m;
}

// 10^k for k = 0 .. 15.
constexpr std::uint64_t kPowersOfTen[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000};

// Writes the digits of n before `end`, two at a time; returns their start.
// (A 32-bit n takes the shorter arithmetic.)
template <typename Unsigned>
char* DigitsBefore(char* end, Unsigned n)
{
    while (n >= 100) {
        const Unsigned q = n / 100;
        end -= 2;
        std::memcpy(end, kPairs + 2 * (n - q * 100), 2);
        n = q;
    }
    if (n >= 10) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * n, 2);
    } else {
        *--end = static_cast<char>('0' + n);
    }
    return end;
}

// The places text of a value whose digits are those of the integer `units`
// of its last decimal place (0 for a value that shows as zero), with the sign
// when `negative` and the text shows a digit other than 0, written backwards
// so that it ends just before `end`; returns its start. The mask has at most
// 15 fraction places, and the text takes at most kPlacesTextRoom characters
// (1 + 40 + 20 + 1 + 15). A 32-bit `units` takes the shorter arithmetic.
template <typename Unsigned>
char* PlacesOfUnitsBefore(char* end, Unsigned units, bool negative, const PlacesMask& m)
{
    const int nd = m.fracPlaces;
    char* p = end;
    Unsigned whole = units;
    if (m.fracAlwaysShown == nd) {
        // Every fraction place shown (the usual mask): the last nd digits of
        // the units, two at a time.
        int k = nd;
        for (; k >= 2; k -= 2) {
            const Unsigned q = whole / 100;
            p -= 2;
            std::memcpy(p, kPairs + 2 * (whole - q * 100), 2);
            whole = q;
        }
        if (k == 1) {
            const Unsigned q = whole / 10;
            *--p = static_cast<char>('0' + (whole - q * 10));
            whole = q;
        }
    } else {
        whole = static_cast<Unsigned>(units / kPowersOfTen[nd]);
        std::uint64_t fraction = units % kPowersOfTen[nd];
        // "#" places after the last "0" place keep a digit up to the last one
        // other than 0.
        int shown = m.fracAlwaysShown;
        if (fraction != 0) {
            int trailingZeros = 0;
            for (std::uint64_t f = fraction; f % 10 == 0; f /= 10) ++trailingZeros;
            shown = std::max(shown, nd - trailingZeros);
        }
        if (shown > 0) {
            char* const point = end - shown;
            fraction /= kPowersOfTen[nd - shown];
            p = DigitsBefore(end, fraction);
            while (p > point) *--p = '0';  // the zeros after the point
        }
    }
    if (m.point) *--p = '.';
    const char* const digitsEnd = p;
    if (whole != 0) p = DigitsBefore(p, whole);
    // Integer places without a digit: "0" for a "0" place, nothing for "#".
    if (const auto intLen = static_cast<int>(digitsEnd - p); intLen < m.intPlaces) {
        for (int zeros = m.intZerosBefore[static_cast<std::size_t>(m.intPlaces - intLen)]; zeros > 0; --zeros) *--p = '0';
    }
    if (negative && units != 0) *--p = '-';
    return p;
}

// PlacesOfUnitsBefore for any units.
char* UnitsTextBefore(char* end, std::uint64_t units, bool negative, const PlacesMask& m)
{
    if (units <= std::numeric_limits<std::uint32_t>::max()) {
        return PlacesOfUnitsBefore(end, static_cast<std::uint32_t>(units), negative, m);
    }
    return PlacesOfUnitsBefore(end, units, negative, m);
}

// The same written from `out` on, copied out whole in one copy of
// kPlacesTextRoom characters; returns the end.
char* PlacesOfUnits(char* out, std::uint64_t units, bool negative, const PlacesMask& m)
{
    char text[2 * kPlacesTextRoom];
    char* const end = text + kPlacesTextRoom;
    const char* const p = UnitsTextBefore(end, units, negative, m);
    std::memcpy(out, p, kPlacesTextRoom);
    return out + (end - p);
}

// |v| in units of the last decimal place of a mask of at most 15 of them:
// below 10^12 it lies within 0.0006 of |v|'s 15-digit text in those units
// (half a unit of the 15th digit, at most 0.0005, and one rounding of the
// product, at most 1.2e-4), so that, unless it lies within 0.001 of a half,
// its nearest integer is that text rounded to the mask's decimals. True with
// that integer in `units`; false for any other value (NaN and infinity
// included).
bool UsualUnits(double v, int decimals, std::uint64_t& units)
{
    static constexpr double kScales[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimals > 15) return false;
    const double scaled = std::fabs(v) * kScales[decimals];
    if (!(scaled < 1e12)) return false;
    // The whole units and the part after them, both exact.
    const auto below = static_cast<std::uint64_t>(scaled);
    const double rest = scaled - static_cast<double>(below);
    if (std::fabs(rest - 0.5) <= 0.001) return false;
    units = below + (rest > 0.5 ? 1 : 0);
    return true;
}

// The fixed-point layout of FormatMask for a mask of digit places and one
// point only, written to `out`, which has room for kMaskPlacesCapacity
// characters; returns the end of the text, or nullptr for any other mask and
// for a value of 10^300 or more (left to the general layout). The sign goes
// in front when v is negative and the text shows a digit other than 0: a
// value that shows as zero gets none.
char* PlacesMaskTo(char* out, double v, const PlacesMask& m)
{
    if (!m.valid) return nullptr;
    const int nd = m.fracPlaces;

    // The usual value, worked out in binary; any other from its 15 digits.
    if (std::uint64_t units = 0; UsualUnits(v, nd, units)) return PlacesOfUnits(out, units, v < 0, m);
    const double a = std::fabs(v);

    // 15 significant digits, then rounded half away from zero to nd decimals.
    char digits[16];
    int len = 0;
    int exp = 0;
    if (a == 0.0) {
        // No digits: the value shows as zero.
    } else if (a < 1e15 && a == std::floor(a)) {
        // A whole number below 10^15: its digits are its 15-digit text, and
        // rounding to decimals keeps them.
        len = static_cast<int>(std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(a)).ptr - digits);
        exp = len - 1;
    } else {
        exp = SignificantDigitsTo(v, 15, digits);
        const int keep = exp + 1 + nd;
        if (keep >= 15) {
            len = 15;
        } else if (keep < 0) {
            len = 0;
        } else if (keep == 0) {
            if (digits[0] >= '5') {
                digits[0] = '1';
                len = 1;
                ++exp;
            }
        } else {
            len = keep;
            if (digits[keep] >= '5') {
                int i = keep - 1;
                while (i >= 0 && digits[i] == '9') digits[i--] = '0';
                if (i >= 0) {
                    ++digits[i];
                } else {
                    digits[0] = '1';  // all nines: 1 followed by zeros, one place up
                    ++exp;
                }
            }
        }
    }
    // Without digits the value shows as zero; with them the first is not 0.
    const bool zero = len == 0;
    if (!zero && exp >= 300) return nullptr;  // leave the extremes to the general layout
    char* p = out;
    if (v < 0 && !zero) *p++ = '-';
    int intLen = 0;
    if (!zero && exp >= 0) intLen = exp + 1;
    // Integer places without a digit: "0" for a "0" place, nothing for "#".
    if (intLen < m.intPlaces) {
        const int zeros = m.intZerosBefore[static_cast<std::size_t>(m.intPlaces - intLen)];
        std::memset(p, '0', static_cast<std::size_t>(zeros));
        p += zeros;
    }
    for (int i = 0; i < intLen; ++i) *p++ = i < len ? digits[i] : '0';
    if (m.point) *p++ = '.';
    // Fraction digit k: after the integer digits, or after -exp-1 zeros.
    auto fraction = [&](int k) -> char {
        if (zero) return '0';
        const int at = exp >= 0 ? intLen + k : k - (-exp - 1);
        return at >= 0 && at < len ? digits[at] : '0';
    };
    int shown = m.fracAlwaysShown;
    for (int k = shown; k < nd; ++k) {
        if (fraction(k) != '0') shown = k + 1;
    }
    for (int k = 0; k < shown; ++k) *p++ = fraction(k);
    return p;
}

bool AppendPlainMask(std::string& text, double v, std::string_view mask, bool skipBlanks)
{
    char buf[kMaskPlacesCapacity];
    const char* end = PlacesMaskTo(buf, v, ReadPlaces(mask, skipBlanks));
    if (end == nullptr) return false;
    text.append(buf, static_cast<std::size_t>(end - buf));
    return true;
}

// A mask "0." & zeros & "E+" or "E-" & zeros between blanks.
ExponentMask ReadExponent(std::string_view mask)
{
    std::size_t i = 0;
    while (i < mask.size() && mask[i] == ' ') ++i;
    if (mask.substr(i, 2) != "0.") return {};
    i += 2;
    int nd = 0;
    while (i < mask.size() && mask[i] == '0') {
        ++nd;
        ++i;
    }
    if (nd > 13 || i + 1 >= mask.size() || mask[i] != 'E' || (mask[i + 1] != '+' && mask[i + 1] != '-')) return {};
    const bool alwaysSign = mask[i + 1] == '+';
    i += 2;
    int expDigits = 0;
    while (i < mask.size() && mask[i] == '0') {
        ++expDigits;
        ++i;
    }
    while (i < mask.size() && mask[i] == ' ') ++i;
    if (i != mask.size() || expDigits > 3) return {};
    return ExponentMask{true, nd, alwaysSign, expDigits};
}

// FormatMask for a mask "0." & zeros & "E+" or "E-" & zeros between blanks,
// without the blanks, written to `out`; nullptr for any other mask.
char* ExponentMaskTo(char* out, double v, const ExponentMask& m)
{
    const int nd = m.decimals;
    if (!m.valid || nd < 0 || nd > 13) return nullptr;
    // 1 + nd significant digits, rounded half away from zero on the
    // 15-digit text.
    char digits[16];
    int exp = 0;
    const bool zero = v == 0.0;
    if (!zero) {
        exp = SignificantDigitsTo(v, 15, digits);
        const int keep = 1 + nd;
        if (digits[keep] >= '5') {
            int k = keep - 1;
            while (k >= 0 && digits[k] == '9') digits[k--] = '0';
            if (k >= 0) {
                ++digits[k];
            } else {
                digits[0] = '1';
                ++exp;
            }
        }
    } else {
        for (int k = 0; k <= nd; ++k) digits[k] = '0';
    }
    char* p = out;
    if (v < 0 && !zero) *p++ = '-';
    *p++ = digits[0];
    *p++ = '.';
    std::memcpy(p, digits + 1, static_cast<std::size_t>(nd));
    p += nd;
    *p++ = 'E';
    if (exp < 0) {
        *p++ = '-';
    } else if (m.alwaysSign) {
        *p++ = '+';
    }
    char buf[8];
    const int a = exp < 0 ? -exp : exp;
    char* end = std::to_chars(buf, buf + sizeof buf, a).ptr;
    for (int k = static_cast<int>(end - buf); k < m.exponentDigits; ++k) *p++ = '0';
    std::memcpy(p, buf, static_cast<std::size_t>(end - buf));
    return p + (end - buf);
}

bool AppendExponentMask(std::string& text, double v, std::string_view mask)
{
    char buf[kNumberTextCapacity];
    const char* end = ExponentMaskTo(buf, v, ReadExponent(mask));
    if (end == nullptr) return false;
    text.append(buf, static_cast<std::size_t>(end - buf));
    return true;
}


}  // namespace

PlacesMask ReadPlacesMask(std::string_view mask) { return ReadPlaces(mask, true); }

ExponentMask ReadExponentMask(std::string_view mask) { return ReadExponent(mask); }

char* UsualPlacesTextBefore(char* end, double v, const PlacesMask& mask)
{
    std::uint64_t units = 0;
    if (!mask.valid || !UsualUnits(v, mask.fracPlaces, units)) return nullptr;
    return UnitsTextBefore(end, units, v < 0, mask);
}

char* FormatMaskPlacesTo(char* first, double v, const PlacesMask& mask)
{
    RequireFinite(v);
    return PlacesMaskTo(first, v, mask);
}

char* FormatMaskExponentTo(char* first, double v, const ExponentMask& mask)
{
    RequireFinite(v);
    return ExponentMaskTo(first, v, mask);
}

bool AppendFormatMaskExponent(std::string& text, double v, std::string_view mask)
{
    RequireFinite(v);
    return AppendExponentMask(text, v, mask);
}

bool AppendFormatMaskPlaces(std::string& text, double v, std::string_view mask)
{
    RequireFinite(v);
    return AppendPlainMask(text, v, mask, true);
}

char* FormatMaskPlacesTo(char* first, double v, std::string_view mask)
{
    RequireFinite(v);
    return PlacesMaskTo(first, v, ReadPlaces(mask, true));
}

std::string FormatMask(double v, std::string_view mask)
{
    RequireFinite(v);
    if (std::string text; AppendPlainMask(text, v, mask, false)) return text;
    ParsedMask p = ParseMask(mask);
    if (p.percent) v *= 100.0;
    RequireFinite(v);
    return p.hasExponent ? FormatExponent(v, p) : FormatFixed(v, p);
}

std::string FormatPattern(std::string_view pattern, long long number)
{
    // Pieces: literal text, or one "#" place.
    std::vector<std::string> pieces;
    std::vector<bool> isPlace;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            pieces.emplace_back(1, pattern[++i]);
            isPlace.push_back(false);
        } else if (c == '#') {
            pieces.emplace_back();
            isPlace.push_back(true);
        } else {
            pieces.emplace_back(1, c);
            isPlace.push_back(false);
        }
    }
    unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                              : static_cast<unsigned long long>(number);
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    std::string digits(buf, res.ptr);

    // Digits fill the places from the right; the leftmost place takes the rest.
    int di = static_cast<int>(digits.size()) - 1;
    int leftmost = -1;
    for (int k = static_cast<int>(pieces.size()) - 1; k >= 0; --k) {
        if (!isPlace[static_cast<std::size_t>(k)]) continue;
        leftmost = k;
        if (di >= 0) pieces[static_cast<std::size_t>(k)] = std::string(1, digits[static_cast<std::size_t>(di--)]);
    }
    if (leftmost < 0) {
        std::string out;
        for (const std::string& piece : pieces) out += piece;
        return out;
    }
    if (di >= 0) pieces[static_cast<std::size_t>(leftmost)].insert(0, digits.substr(0, static_cast<std::size_t>(di) + 1));
    if (number < 0) pieces[static_cast<std::size_t>(leftmost)].insert(0, "-");
    std::string out;
    for (const std::string& piece : pieces) out += piece;
    return out;
}

}  // namespace korvel::numtext
