// One card (line) of the external solver's deck: fields put at fixed columns
// on a blank line, integers 5 columns wide and reals 10 columns wide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvel::analysis {

// A real in 10 columns, right-justified: the value rounded to as many
// significant digits as the columns allow, in the fixed form ("-.005",
// "-.25881904", "21000000"; no leading 0 before the point, no trailing zeros)
// or the exponent form ("1.49000E-7", "-2.5000E12"), whichever keeps more
// digits (the fixed form on a tie). A value of magnitude from 1e-9 to 1e10
// keeps at least 6 significant digits (a negative one below 1e-3: 5), a
// positive fraction 9. Zero is "0". A value that is not finite raises KorvelError.
std::string DeckRealText(double value);

// A real as the external solver reads it back from its deck field's text.
double WrittenValue(std::string_view text);

// A real's deck text (DeckRealText) and the value the solver reads back
// from it (WrittenValue).
struct DeckReal {
    std::string text;
    double written = 0.0;
};

// The deck texts of reals, each made once: a deck writes the same values
// (coordinates, section values, directions, loads) over and over. A value
// that is not finite raises KorvelError, as DeckRealText does.
class DeckRealTexts {
public:
    const DeckReal& Of(double value);

private:
    std::unordered_map<std::uint64_t, DeckReal> m_made;  // by the value's bits
};

// The real fields of a deck, counted in the order they are written, and
// those whose text reads back as another value than the one meant: what the
// deck's companion of exact values holds (solver/deck_companion.h).
class ExactFields {
public:
    // A field whose text reads back as `written`, for the value `exact`.
    void Field(double written, long double exact);
    const std::vector<std::pair<std::size_t, long double>>& Values() const { return m_values; }

private:
    std::size_t m_count = 0;
    std::vector<std::pair<std::size_t, long double>> m_values;
};

class DeckCard {
public:
    // A card of `width` blanks (80 for the deck's ordinary cards).
    explicit DeckCard(int width = 80);
    // The card made `width` blanks again, for the next line: one card
    // serves a whole deck without a new text for each line.
    DeckCard& Blank(int width = 80);

    // The integer right-justified in columns first .. first + 4. A number
    // that needs more than 5 columns raises KorvelError.
    DeckCard& Int(int firstColumn, long long value);
    // The real as DeckRealText writes it, in columns first .. first + 9.
    DeckCard& Real(int firstColumn, double value);
    // A real's text in columns first .. first + 9, counted in `fields` (when
    // given) as the field of `exact`.
    DeckCard& Real(int firstColumn, const DeckReal& real, long double exact, ExactFields* fields);
    // The text from column `first` on, over what stands there; the card
    // grows when the text runs past its end.
    DeckCard& Text(int firstColumn, std::string_view text);

    const std::string& str() const { return m_text; }
    // True when the card holds ASCII only, which is the same bytes in the
    // deck's code page.
    bool Ascii() const { return m_ascii; }
    // The text moved out of the card, which is left empty.
    std::string Take() { return std::move(m_text); }

    static constexpr int IntWidth = 5;
    static constexpr int RealWidth = 10;

private:
    // Text without the look at its characters: digits and number texts.
    DeckCard& Place(int firstColumn, std::string_view text);

    std::string m_text;
    bool m_ascii = true;
};

}  // namespace korvel::analysis
