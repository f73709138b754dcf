// The fields of a display line as the display-option dialogs show and write
// them: the pen-width, line-type and ON/OFF lists, colour texts, font texts,
// the numbers typed into the dialogs' fields and the display range's field
// text. Plain functions; the dialogs only show their results.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "drawing/draw_surface.h"
#include "drawing/drawing_state.h"

namespace korvel::drawing {

// The list kinds of FindListIndex.
inline constexpr int kPenWidthList = 1;
inline constexpr int kLineTypeList = 2;
inline constexpr int kOnOffList = 3;

inline constexpr std::array<const char*, 5> kPenWidthEntries{"1dot", "2dot", "3dot", "4dot", "5dot"};
inline constexpr std::array<const char*, 5> kLineTypeEntries{"実線", "鎖線", "点線", "一点鎖線", "二点鎖線"};
inline constexpr std::array<const char*, 2> kOnOffEntries{"ON", "OFF"};

// The position of the first list entry equal to the text (exact
// comparison); 0 when none is, or for another kind.
int FindListIndex(const std::string& text, int kind);
// The entry at a list position; the first entry for a position outside the
// list.
std::string ListEntry(int kind, int position);

// A working copy of a display line, taken apart from the left.
class LineFields {
public:
    explicit LineFields(std::string line) : m_rest(std::move(line)) {}
    // The next field without its surrounding blanks, removed together with
    // its comma; the empty text once the line is used up.
    std::string Next();
    // Everything left of the line, without surrounding blanks; the line is
    // then used up.
    std::string Rest();

private:
    std::string m_rest;
};

// "&H" and the colour in upper-case hexadecimal without leading zeros
// (&HFF red, &HFF0000 blue, &H0 black).
std::string ColorText(Colour colour);
// The colour of a colour text: the hexadecimal digits after "&H" as an
// unsigned number. Anything else (empty, other characters, more than eight
// digits) gives black.
Colour SwatchColour(const std::string& text);
// The largest colour a colour field holds: a Windows RGB colour (&HFFFFFF
// white).
inline constexpr Colour kLargestColour = 0xFFFFFF;
// The colour of a colour field of a display line: "&H" and one to eight
// hexadecimal digits (blanks around them allowed) of a colour up to
// kLargestColour; nothing for anything else.
std::optional<Colour> ColourFieldValue(const std::string& field);
// A check box from the flag text of a display line: the number at its start;
// 0 (or no number) clears the box, any other value checks it.
bool FlagChecked(const std::string& text);

// The number typed into a dialog field: every blank removed, then "&H" or
// "&O" and the hexadecimal or octal digits that follow, else the leading
// decimal number; 0 when there is none. A number beyond the range of a
// double raises KorvelError ("オーバーフローしました").
double FieldNumber(std::string_view text);
// The same, with 0 for a number out of range (for texts read from a file).
double FieldNumberOrZero(std::string_view text);

// The font sizes a font text holds, in points.
inline constexpr double kSmallestFontPoints = 1;
inline constexpr double kLargestFontPoints = 999;

// The font dialog's start from a font text "face(size pt)style": the style
// digit after the last ")" (1 bold, 2 italic, 3 both), the size after the
// last "(" rounded to a whole number (a half to even), the face before it.
// A text without "(" or ")" is taken whole as the face, at 8 points; a size
// outside kSmallestFontPoints to kLargestFontPoints starts at 8.
struct FontChoice {
    std::string face;
    double size = 8;
    bool bold = false;
    bool italic = false;
};
FontChoice SelectFontSpec(const std::string& spec);
// The text of a chosen font: face, "(", the size in single precision and
// shortest form, "pt)", the style digit (1 bold + 2 italic):
// bold 10.5-point "ＭＳ 明朝" gives "ＭＳ 明朝(10.5pt)1". A comma or double
// quote in the face becomes a blank.
std::string FontSpecText(const FontChoice& font);
// True for a font text the painters and the font dialog take as it is: a face,
// "(", a complete number of kSmallestFontPoints to kLargestFontPoints
// followed by "pt", ")" and nothing or a style of 0 to 3 (blanks around the
// numbers allowed).
bool IsFontSpecField(const std::string& field);

// The value of a number typed into a dialog field or read from a display
// line: the whole text (blanks around it allowed) one complete decimal number
// within the range of a double; nothing for anything else ("12abc", "1e999",
// "&H10", an empty text).
std::optional<double> CompleteNumberValue(std::string_view text);

// What a display line is made of, so that a reader can check every number
// of it.
enum class LineShape {
    Font,         // name, font, colour or empty, ON/OFF
    FlaggedFont,  // name, font, colour or empty, ON/OFF, flag 0 or 1 (or none)
    Node,         // name, pen width, line type, colour or empty, ON/OFF
    Style,        // name, pen width, line type, colour, ON/OFF
    Band,         // lower limit, upper limit or empty, pen width, line type, colour, ON/OFF
    Free,         // a line no view draws: anything
};
// True when every number of the line is a complete finite number its field
// holds: the pen width one of the list entries ("1dot" to "5dot"), the font a
// font text (IsFontSpecField), a colour a colour field (ColourFieldValue;
// empty only where the shape allows it: the field holds nothing at all), a
// flag 0 or 1 and the band limits IsBandLimit. Lines the painters draw
// without a failure and the dialogs show and write back as they are. Texts
// (names, line types, ON/OFF) are not looked at.
bool IsReadableDisplayLine(const std::string& line, LineShape shape);
// A ratio band's limit: 0 to 999.99, what two decimals in the six characters
// of its dialog field hold.
bool IsBandLimit(double value);

// The shapes of the display lines of each view, by line number (from 1).
inline constexpr std::array<LineShape, kModelDisplayLineCount + 1> kModelLineShapes{
    LineShape::Free,  LineShape::Font,  LineShape::FlaggedFont, LineShape::Node, LineShape::Style,
    LineShape::Style, LineShape::Style, LineShape::Font,        LineShape::FlaggedFont};
inline constexpr std::array<LineShape, kDesignDisplayLineCount + 1> kDesignLineShapes{
    LineShape::Free, LineShape::Font, LineShape::FlaggedFont, LineShape::Node, LineShape::Free,
    LineShape::Band, LineShape::Band, LineShape::Band,        LineShape::Band, LineShape::Band,
    LineShape::Band, LineShape::FlaggedFont};
inline constexpr std::array<LineShape, kResultDisplayLineCount + 1> kResultLineShapes{
    LineShape::Free,  LineShape::Font, LineShape::FlaggedFont, LineShape::Node, LineShape::Style,
    LineShape::Style, LineShape::Font, LineShape::Style,       LineShape::Font, LineShape::Style,
    LineShape::Font,  LineShape::FlaggedFont};

// The display range: a bound whose magnitude in single precision reaches
// 3.402823E+38 is no limit.
bool IsNoLimit(double bound);
// The text a bound's field opens with: empty for no limit, else the bound's
// shortest decimal text.
std::string RangeBoundText(double bound);
// A bound's field after it loses the focus: the value cut to six decimals,
// right-aligned in eight characters ("    0.25", "    -0.5", "       0"), or
// "0.00e+00" of the value when that text is longer (1.23e+05).
std::string FormatRangeValue(double value);
// Whether a field holds nothing but blanks.
bool IsBlankField(std::string_view text);
// The bound a field stores: the no-limit value of its side (negative for a
// minimum) when it is blank or its number is beyond single precision, else
// its number.
double RangeBoundOf(std::string_view text, bool isMaximum);

}  // namespace korvel::drawing
