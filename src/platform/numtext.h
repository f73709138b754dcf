// Number texts, locale-free: the plain form, the short form, the normalised
// text, the leading-number reader, integer rounding and the "#"/"0" masks.
// Every number the program writes into a file, a cell or a message comes
// from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::numtext {

// Every writer here raises KorvelError ("オーバーフローしました") for NaN or
// infinity, so that neither reaches a file or a listing. Minus zero is
// written as zero.

// Digits of a number as "%.15G" writes them, with a leading "0" before the
// point dropped: 0.5 -> ".5", -0.5 -> "-.5", 1e-5 -> "1E-05", 1e15 -> "1E+15".
std::string PlainDigits(double v);
// The same for single-precision values ("%.7G").
std::string PlainDigitsSingle(float v);

// The plain form of a printed number: PlainDigits with one blank before a
// non-negative number and one blank after every number (" .5 ", "-.5 ").
std::string PlainForm(double v);
std::string PlainFormSingle(float v);

// The same texts written into a caller's buffer of at least
// kNumberTextCapacity characters; each returns the end of what it wrote
// (nothing is written for NaN or infinity, which raise KorvelError).
inline constexpr std::size_t kNumberTextCapacity = 32;
char* PlainDigitsTo(char* first, double v);
char* PlainFormTo(char* first, double v);
char* ShortFormTo(char* first, double v);
// Appends PlainForm(v) to a text.
void AppendPlainForm(std::string& out, double v);
// PlainFormTo that also gives the value the text reads back as,
// Val(PlainForm(v)) bit for bit (0 for minus zero), or infinity where Val
// would raise (a value that rounds beyond the largest Double).
char* PlainFormTo(char* first, double v, double& readBack);
// Val(PlainForm(v)) without the text: v at the precision of a file of plain
// numbers. Raises KorvelError as Val does ("オーバーフローしました" for NaN,
// infinity and a value that rounds beyond the largest Double).
double PlainFormValue(double v);

// The short form: PlainDigits with the leading "0" kept and no blanks
// (0.5 -> "0.5", -0.5 -> "-0.5", 1e-5 -> "1E-05").
std::string ShortForm(double v);
std::string ShortFormSingle(float v);

// The normalised text: at most 15 significant digits, plain decimal notation,
// no blanks, no trailing zeros or point (0.0045 * 1000 -> "4.5").
std::string NormalisedText(double v);

// The longest leading decimal number of a text after blanks (sign, digits,
// one point, an exponent E/e with digits); 0 when there is none.
// "1e" -> 1, "-" -> 0, "1-2" -> 1, "1.5e3" -> 1500, "inf" -> 0. Blanks are
// the ASCII blank and the tab. A number too large for a double ("1E999")
// raises KorvelError ("オーバーフローしました"); one too small reads as 0.
double Val(std::string_view text);

// True when the whole text (blanks at both ends allowed) is one number that
// Val reads completely.
bool IsCompleteNumber(std::string_view text);

// The value of a text holding a plain decimal number (blanks, an optional
// sign, at most 15 digits with at most one point among them, blanks): the
// value Val gives it, bit for bit, worked out directly. Nothing for any other
// text (an exponent, more digits, anything else), which Val may still read.
std::optional<double> PlainDecimalValue(std::string_view text);

// The plain decimal number that [first, last) begins with, for a long text
// of many numbers: an optional sign and digits with at most one point among
// them, up to the first character that is neither; at most 15 significant
// digits (zeros before the first other digit not counted) and at most 22
// digits after the point. Returns the end of what it read, with its value in
// `value` (Val's value of that text, bit for bit, worked out directly);
// nullptr (value untouched) when it read no digit or more digits than that.
// The caller tells from the character at the end whether the number ends
// there: a text that goes on with a point or an exponent is not a plain
// decimal, and is left to Val.
const char* ReadPlainDecimal(const char* first, const char* last, double& value);

// Rounding to the nearest integer, a half to the even neighbour (2.5 -> 2,
// 3.5 -> 4). Empty when the result does not fit.
std::optional<std::int16_t> TryRoundInt16(double v);
std::optional<std::int32_t> TryRoundInt32(double v);
// The same, raising KorvelError ("オーバーフローしました") when it does not fit.
std::int16_t RoundInt16(double v);
std::int32_t RoundInt32(double v);

// A number formatted with a mask as the runtime's Format$ does: "0" a digit
// or 0, "#" a digit only where the number has one (so "##0.000" of 1.5 gives
// "1.500", not padded: "#" places give no blank), at most one "." (kept even
// when no decimal follows: "#.##" of 3 gives "3."), an optional exponent
// part ("0.000E+00": "E+" always writes the exponent's sign, "E-" only a
// minus; at least as many exponent digits as "0"s), "," between digit places
// for thousands, "%" for per cent, "\x" and "..." for literals; every other
// character (blanks included) stands for itself. Digits that have no place
// of their own go to the leftmost place. Rounds half away from zero on the
// value's 15-significant-digit decimal text (2.675 with "0.00" -> "2.68").
// The sign goes in front of the first digit (or of the point), and a value
// that shows as zero gets none ("0.000" of -0.0004 gives "0.000").
std::string FormatMask(double v, std::string_view mask);

// FormatMask for a mask of only digit places ("0", "#") and at most one
// point between blanks, with the blanks left out of the text: appends it and returns
// true. Any other mask appends nothing and returns false.
bool AppendFormatMaskPlaces(std::string& text, double v, std::string_view mask);

// AppendFormatMaskPlaces written to a caller's buffer of at least
// kMaskPlacesCapacity characters: returns the end of the text, or nullptr
// (nothing written) for any other mask and for a value whose text reaches
// 10^300 (more than 300 digits before the point), which FormatMask lays out. The sign is written only before a text that
// shows a digit other than 0.
inline constexpr std::size_t kMaskPlacesCapacity = 400;
char* FormatMaskPlacesTo(char* first, double v, std::string_view mask);

// A mask of digit places and at most one point between blanks, read once
// for the many numbers of a column: FormatMaskPlacesTo with it writes what it
// writes with the mask's text. `valid` is false for any other mask (and for
// one of more than 40 places on a side), with which it writes nothing.
struct PlacesMask {
    static constexpr int kMostPlaces = 40;
    bool valid = false;
    bool point = false;
    int intPlaces = 0;
    int fracPlaces = 0;
    // The "0" places among the first k integer places, k = 0 .. intPlaces:
    // the zeros written before a number with intPlaces − k integer digits.
    std::array<std::uint8_t, kMostPlaces + 1> intZerosBefore{};
    // The fraction places up to the last "0" place: always shown.
    int fracAlwaysShown = 0;
};
PlacesMask ReadPlacesMask(std::string_view mask);
char* FormatMaskPlacesTo(char* first, double v, const PlacesMask& mask);
// The same text for the usual value (below 10^12 units of the mask's last
// place and not within a thousandth of a unit of a half, which it rounds in
// binary), written backwards so that it ends just before `end`, with room for
// kPlacesTextRoom characters before it: returns the text's start. nullptr
// (nothing written) for any other value and for a mask that is not valid;
// FormatMaskPlacesTo takes those.
inline constexpr std::size_t kPlacesTextRoom = 80;
char* UsualPlacesTextBefore(char* end, double v, const PlacesMask& mask);

// FormatMask for a mask of "0." and zeros, "E+" or "E-" and zeros, with
// blanks around it left out of the text: appends it and returns true. Any
// other mask appends nothing and returns false.
bool AppendFormatMaskExponent(std::string& text, double v, std::string_view mask);

// A mask of that exponent form read once: FormatMaskExponentTo writes the
// text AppendFormatMaskExponent appends (at most kNumberTextCapacity
// characters) and returns its end; nullptr (nothing written) when `valid`
// is false.
struct ExponentMask {
    bool valid = false;
    int decimals = 0;
    bool alwaysSign = false;  // "E+"
    int exponentDigits = 0;
};
ExponentMask ReadExponentMask(std::string_view mask);
char* FormatMaskExponentTo(char* first, double v, const ExponentMask& mask);

// A message pattern: a run of "#" stands for the number's digits, as many as
// it has (0 gives "0"; a minus in front when negative), "\0" for the digit 0
// (any "\x" for x), every other character for itself:
// "( #### ) = \0  " of 4 gives "( 4 ) = 0  ".
std::string FormatPattern(std::string_view pattern, long long number);

}  // namespace korvel::numtext
