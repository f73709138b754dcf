// One card (line) of the external solver's deck: fields put at fixed columns
// on a blank line, integers 5 columns wide and reals 10 columns wide.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace korvel::analysis {

// A real in 10 columns, right-justified: the value rounded to as many
// significant digits as the columns allow, in the fixed form ("-.005",
// "-.25881904", "21000000"; no leading 0 before the point, no trailing zeros)
// or the exponent form ("1.49000E-7", "-2.5000E12"), whichever keeps more
// digits (the fixed form on a tie). A value of magnitude from 1e-9 to 1e10
// keeps at least 6 significant digits (a negative one below 1e-3: 5), a
// positive fraction 9. Zero is "0". A value that is not finite raises KorvelError.
std::string DeckRealText(double value);

class DeckCard {
public:
    // A card of `width` blanks (80 for the deck's ordinary cards).
    explicit DeckCard(int width = 80);

    // The integer right-justified in columns first .. first + 4. A number
    // that needs more than 5 columns raises KorvelError.
    DeckCard& Int(int firstColumn, long long value);
    // The real as DeckRealText writes it, in columns first .. first + 9.
    DeckCard& Real(int firstColumn, double value);
    // The text from column `first` on, over what stands there; the card
    // grows when the text runs past its end.
    DeckCard& Text(int firstColumn, std::string_view text);

    const std::string& str() const { return m_text; }
    // The text moved out of the card, which is left empty.
    std::string Take() { return std::move(m_text); }

    static constexpr int IntWidth = 5;
    static constexpr int RealWidth = 10;

private:
    std::string m_text;
};

}  // namespace korvel::analysis
