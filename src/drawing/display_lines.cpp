// Display-line fields, font specs, colour texts and field numbers.
#include "drawing/display_lines.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "drawing/drawing_state.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::drawing {

namespace {

// Takes comma-separated display lines apart, turns their fields into list positions, colours, font
// choices and numbers, and turns such values back into text. Lenient readers (SwatchColour,
// FieldNumberOrZero, SelectFontSpec, the list lookups) replace what they cannot read with a
// default, while strict ones (ColourFieldValue, CompleteNumberValue, IsFontSpecField) report it;
// IsReadableDisplayLine is built on the strict ones. The functions share no state. Only a
// LineFields object changes as it is read, so its fields have to be taken from left to right.
template <std::size_t N>
int IndexIn(const std::array<const char*, N>& entries, const std::string& text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text == entries[i]) return static_cast<int>(i);
    }
    return 0;
}

template <std::size_t N>
std::string EntryAt(const std::array<const char*, N>& entries, int position)
{
    // The test is made on the signed position before the cast, so -1 becomes 0 instead of a huge
    // index.
    if (position < 0 || position >= static_cast<int>(N)) position = 0;
    return entries[static_cast<std::size_t>(position)];
}

// Gives -1 for a digit too large for the radix as well, so '8' ends an octal number just as 'x'
// does.
int DigitValue(char c, int radix)
{
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d >= 0 && d < radix ? d : -1;
}

[[noreturn]] void Overflow() { throw KorvelError("オーバーフローしました", 6); }

// The value of "&H" and one to eight hexadecimal digits (blanks around them
// allowed); nothing for anything else.
std::optional<std::uint32_t> HexColour(const std::string& text)
{
    const std::string t = zentil::TrimBlanks(text);
    // The length is tested before t[0] and t[1] are read. Ten characters leave eight digits, which
    // fill 32 bits exactly, so the sum below cannot overflow.
    if (t.size() < 3 || t.size() > 10 || t[0] != '&' || (t[1] != 'H' && t[1] != 'h')) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 2; i < t.size(); ++i) {
        const int d = DigitValue(t[i], 16);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
}

// The comma-separated fields of a display line as they stand (blanks kept).
std::vector<std::string> RawFields(const std::string& line)
{
    // A line with n commas gives n + 1 fields: "a,b," yields "a", "b" and an empty text, and an
    // empty line yields one empty field.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

bool IsPenWidthField(const std::string& field)
{
    const std::string t = zentil::TrimBlanks(field);
    // FindListIndex would not do here: it answers 0 both for "1dot" and for a text that is in no
    // list.
    for (const char* entry : kPenWidthEntries) {
        if (t == entry) return true;
    }
    return false;
}

// A colour field; `emptyAllowed`: a field that holds nothing at all (or is
// missing at the end of the line) stands for no colour.
bool IsColourField(const std::vector<std::string>& fields, std::size_t i, bool emptyAllowed)
{
    if (i >= fields.size() || fields[i].empty()) return emptyAllowed;
    return ColourFieldValue(fields[i]).has_value();
}

// A whole number from `low` to `high` in a complete number text.
bool IsWholeIn(const std::string& text, double low, double high)
{
    const auto v = CompleteNumberValue(text);
    // An empty text has no value and fails, so callers that allow an empty field test for that
    // first.
    return v && *v == std::floor(*v) && *v >= low && *v <= high;
}

}  // namespace

// A result of 0 does not prove a match: "6dot" and "1dot" both give 0. Blanks count in the
// comparison, so the text must be trimmed beforehand, as LineFields does.
int FindListIndex(const std::string& text, int kind)
{
    switch (kind) {
    case kPenWidthList: return IndexIn(kPenWidthEntries, text);
    case kLineTypeList: return IndexIn(kLineTypeEntries, text);
    case kOnOffList: return IndexIn(kOnOffEntries, text);
    default: return 0;
    }
}

std::string ListEntry(int kind, int position)
{
    switch (kind) {
    case kPenWidthList: return EntryAt(kPenWidthEntries, position);
    case kLineTypeList: return EntryAt(kLineTypeEntries, position);
    case kOnOffList: return EntryAt(kOnOffEntries, position);
    default: return {};
    }
}

std::string LineFields::Next()
{
    const std::size_t comma = m_rest.find(',');
    std::string field;
    if (comma == std::string::npos) {
        field = m_rest;
        m_rest.clear();
    } else {
        field = m_rest.substr(0, comma);
        // The comma goes too, so "a,,b" gives "a", an empty text and "b" in three calls.
        m_rest.erase(0, comma + 1);
    }
    return zentil::TrimBlanks(field);
}

std::string LineFields::Rest()
{
    std::string rest = zentil::TrimBlanks(m_rest);
    m_rest.clear();
    return rest;
}

std::string ColorText(Colour colour)
{
    auto v = static_cast<std::uint32_t>(colour);
    std::string digits;
    // The test stands at the end so that 0 still produces one digit. 255 gives F, then another F
    // in front of it.
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[v % 16]);
        v /= 16;
    } while (v != 0);
    return "&H" + digits;
}

// Has no upper limit, unlike ColourFieldValue: "&H1000000" is converted here and refused there.
Colour SwatchColour(const std::string& text) { return static_cast<Colour>(HexColour(text).value_or(0)); }

std::optional<Colour> ColourFieldValue(const std::string& field)
{
    const auto v = HexColour(field);
    // The limit is tested on the unsigned value before the conversion to Colour, so "&HFFFFFFFF"
    // is refused as too large.
    if (!v || *v > static_cast<std::uint32_t>(kLargestColour)) return std::nullopt;
    return static_cast<Colour>(*v);
}

bool FlagChecked(const std::string& text) { return FieldNumberOrZero(text) != 0; }

double FieldNumber(std::string_view text)
{
    const std::string t = zentil::NoSpc(text);
    if (t.size() >= 2 && t[0] == '&') {
        const char kind = t[1];
        const int radix = (kind == 'H' || kind == 'h') ? 16 : (kind == 'O' || kind == 'o') ? 8 : 0;
        if (radix != 0) {
            double v = 0;
            for (std::size_t i = 2; i < t.size(); ++i) {
                const int d = DigitValue(t[i], radix);
                // The first character that is no digit ends the number: "&O178" gives 1 * 8 + 7 =
                // 15, and "&H" alone gives 0.
                if (d < 0) break;
                v = v * radix + d;
                // Tested after each digit; one step multiplies by 16 at most, so v is still finite
                // when the error is raised.
                if (v > 1e300) Overflow();
            }
            return v;
        }
    }
    return numtext::Val(t);
}

double FieldNumberOrZero(std::string_view text)
{
    try {
        return FieldNumber(text);
    } catch (const KorvelError&) {
        return 0;
    }
}

FontChoice SelectFontSpec(const std::string& spec)
{
    FontChoice font;
    // The last ")" is found first, then the last "(" before it, so brackets in the face survive:
    // "A(B)(9pt)1" gives face "A(B)", size 9 and bold.
    const std::size_t close = spec.rfind(')');
    const std::size_t open = close == std::string::npos ? std::string::npos : spec.rfind('(', close);
    if (close == std::string::npos || open == std::string::npos) {
        font.face = zentil::TrimBlanks(spec);
        return font;
    }
    const double style = FieldNumberOrZero(spec.substr(close + 1));
    // The "pt" needs no removal because the number ends before it. 10.5 becomes 10 and 11.5
    // becomes 12.
    const auto size = numtext::TryRoundInt32(FieldNumberOrZero(spec.substr(open + 1, close - open - 1)));
    font.face = spec.substr(0, open);
    // A size text without a number reads as 0, which lies below the smallest size and so ends at 8
    // too.
    font.size = size && *size >= kSmallestFontPoints && *size <= kLargestFontPoints ? *size : 8;
    font.bold = style == 1 || style == 3;
    font.italic = style == 2 || style == 3;
    return font;
}

std::string FontSpecText(const FontChoice& font)
{
    const int style = (font.bold ? 1 : 0) + (font.italic ? 2 : 0);
    // A comma or a double quote in a face name would split the display line
    // or its quoted line in the file.
    std::string face = font.face;
    // Working byte by byte suits UTF-8, where no byte of a multi-byte character equals a comma or
    // a quote.
    for (char& c : face) {
        if (c == ',' || c == '"') c = ' ';
    }
    return face + "(" + numtext::ShortFormSingle(static_cast<float>(font.size)) + "pt)" + numtext::ShortForm(style);
}

bool IsFontSpecField(const std::string& field)
{
    const std::string t = zentil::TrimBlanks(field);
    const std::size_t close = t.rfind(')');
    if (close == std::string::npos) return false;
    const std::string style = zentil::TrimBlanks(t.substr(close + 1));
    if (!style.empty() && !IsWholeIn(style, 0, 3)) return false;
    const std::size_t open = t.rfind('(', close);
    if (open == std::string::npos) return false;
    std::string size = zentil::TrimBlanks(t.substr(open + 1, close - open - 1));
    // This also guarantees two characters to cut off below, so size.size() - 2 cannot wrap.
    if (!size.ends_with("pt")) return false;
    const auto points = CompleteNumberValue(size.substr(0, size.size() - 2));
    return points && *points >= kSmallestFontPoints && *points <= kLargestFontPoints;
}

std::optional<double> CompleteNumberValue(std::string_view text)
{
    // The form is checked first because Val reads a leading number and would take "12abc" as 12.
    if (!numtext::IsCompleteNumber(text)) return std::nullopt;
    try {
        return numtext::Val(text);
    } catch (const KorvelError&) {
        return std::nullopt;  // beyond the largest double
    }
}

bool IsReadableDisplayLine(const std::string& line, LineShape shape)
{
    const std::vector<std::string> f = RawFields(line);
    // A missing field reads as empty, so a short line fails at a required font, pen width or
    // number.
    auto field = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    switch (shape) {
    case LineShape::Font: return IsFontSpecField(field(1)) && IsColourField(f, 2, true);
    case LineShape::FlaggedFont: {
        if (!IsFontSpecField(field(1)) || !IsColourField(f, 2, true)) return false;
        // The flag is everything after the ON/OFF field.
        std::string flag;
        // The dialogs read the flag with LineFields::Rest, so the fields are joined again with
        // their commas: a line ending in "ON,1,2" is tested with the flag "1,2".
        for (std::size_t i = 4; i < f.size(); ++i) flag += (i > 4 ? "," : "") + f[i];
        flag = zentil::TrimBlanks(flag);
        return flag.empty() || IsWholeIn(flag, 0, 1);
    }
    case LineShape::Node: return IsPenWidthField(field(1)) && IsColourField(f, 3, true);
    case LineShape::Style: return IsPenWidthField(field(1)) && IsColourField(f, 3, false);
    case LineShape::Band: {
        const auto lower = CompleteNumberValue(field(0));
        if (!lower || !IsBandLimit(*lower)) return false;
        // Trimmed because StoreDesignDisplayLines writes a single blank as the upper limit of the
        // first and last bands.
        const std::string upperText = zentil::TrimBlanks(field(1));
        if (!upperText.empty()) {
            const auto upper = CompleteNumberValue(upperText);
            if (!upper || !IsBandLimit(*upper)) return false;
        }
        return IsPenWidthField(field(2)) && IsColourField(f, 4, false);
    }
    case LineShape::Free: return true;
    }
    return false;
}

bool IsBandLimit(double value)
{
    // Beyond 999.99 the field's text loses decimals (1000.0, 12345).
    const std::string shown = FormatNumberText(value, "  0.00");
    // With the point at index 3, three characters remain for the whole part. The sign is tested
    // separately because a minus could fit among them.
    return value >= 0 && shown.size() == 6 && shown[3] == '.';
}

bool IsNoLimit(double bound)
{
    const double magnitude = std::fabs(bound);
    // NaN compares false with everything, so it needs its own test. The number is the largest
    // finite float; testing it first keeps the cast below within float's range.
    if (std::isnan(bound) || magnitude >= 3.4028234663852886e38) return true;
    return static_cast<float>(magnitude) >= static_cast<float>(kSingleMax);
}

// The counterpart of RangeBoundOf, which reads the empty text back as no limit.
std::string RangeBoundText(double bound) { return IsNoLimit(bound) ? std::string() : numtext::ShortForm(bound); }

std::string FormatRangeValue(double value)
{
    std::string t = FormatNumberText(value, "######.######");
    t = numtext::PlainDigits(numtext::Val(t));
    // Puts back a zero missing before the point: ".25" becomes "0.25", and "-.5" becomes "-0"
    // followed by ".5".
    if (t.rfind(".", 0) == 0) t = "0" + t;
    else if (t.rfind("-.", 0) == 0) t = "-0" + t.substr(1);
    // The size test keeps the padding count from wrapping. 1234.5678 takes nine characters and
    // therefore gets the exponent form.
    if (t.size() <= 8) return std::string(8 - t.size(), ' ') + t;
    return numtext::FormatMask(value, "0.00e+00");
}

bool IsBlankField(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

double RangeBoundOf(std::string_view text, bool isMaximum)
{
    const double noLimit = isMaximum ? kSingleMax : -kSingleMax;
    // Tested before the number is read, since a blank text would read as 0, which is a real bound.
    if (IsBlankField(text)) return noLimit;
    // FieldNumber raises KorvelError beyond the range of a double instead of storing a bound of 0.
    // "1e39" fits a double and becomes no limit below.
    const double v = FieldNumber(text);
    return IsNoLimit(v) ? noLimit : v;
}

}  // namespace korvel::drawing
