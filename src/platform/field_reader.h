// Reading the fields of plain and quoted lines in order, as the runtime's
// Input # and Line Input # do.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::textfile {

// Reads fields from lines in order, across line ends; empty lines between
// fields are skipped. A number field ends at a comma, a blank or the line
// end; an unquoted text field at a comma or the line end (blanks at both ends
// trimmed); a quoted text at its closing quote. Blanks and one comma after a
// field are consumed, so "1 , 2", "1,2" and "1 2" read alike, and ",," holds
// an empty field (0 or ""). Reading past the last field raises KorvelError.
class FieldReader {
public:
    FieldReader() = default;
    explicit FieldReader(std::vector<std::string> lines);
    static FieldReader FromLine(std::string_view line);

    // True when no field is left (only blanks and empty lines remain).
    bool AtEnd() const;
    // True when no line is left at all (for Line()).
    bool NoLinesLeft() const;
    // The number of the field (its leading number, Val); a quoted field is
    // read to its closing quote first; #TRUE# reads as -1, #FALSE# as 0.
    double Number();
    std::string Text();
    bool Bool();  // #TRUE#/#FALSE#, or a number not 0
    // The rest of the current line, or the next whole line when the current
    // one is used up (Line Input #).
    std::string Line();
    std::size_t LineIndex() const { return m_line; }

private:
    void SkipToField();
    void FinishField();
    std::string Token();
    std::string QuotedText();
    [[noreturn]] void PastEnd() const;
    std::vector<std::string> m_lines;
    std::size_t m_line = 0;
    std::size_t m_pos = 0;
};

}  // namespace korvel::textfile
