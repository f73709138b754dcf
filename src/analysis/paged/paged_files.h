// Buffered streaming access to the paged solver's plain-line files (FT008,
// FT009, FT011, FT013, SAKUIN): a writer that gathers lines into large blocks
// and a reader that takes values one by one from large blocks, so that no
// stage opens, closes or flushes a file per record or per value.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::analysis {

// Writes CP932 lines (each followed by CR LF) to a file created anew. Lines
// are gathered in memory and written in blocks. Every failure (the file
// cannot be created, a write fails, a number is NaN or infinite) raises
// KorvelError naming the file.
class PagedTextWriter {
public:
    explicit PagedTextWriter(std::string_view name);
    ~PagedTextWriter();
    PagedTextWriter(const PagedTextWriter&) = delete;
    PagedTextWriter& operator=(const PagedTextWriter&) = delete;

    // One line as it is (UTF-8 in memory).
    void Line(std::string_view text);
    // One value on a line of its own, in the plain form (" 5 ", "-.5 ").
    void Value(double v);
    // Writes what is gathered and closes the file; errors raise KorvelError.
    void Close();

private:
    void Flush();
    std::string m_name;
    std::FILE* m_file = nullptr;
    std::string m_buffer;
};

// Reads a plain-line file value by value; blanks, commas, tabs and line ends
// separate values. The file is read in blocks as the values are taken. A
// missing file, a value that is not a number and reading past the last value
// raise KorvelError naming the file.
class PagedNumberReader {
public:
    explicit PagedNumberReader(std::string_view name);
    ~PagedNumberReader();
    PagedNumberReader(const PagedNumberReader&) = delete;
    PagedNumberReader& operator=(const PagedNumberReader&) = delete;

    double Number();
    // A value that must be a whole number within 32 bits.
    int Integer();
    // True when only separators are left.
    bool AtEnd();

private:
    bool NextToken(std::string_view& token);
    bool Refill();
    std::string m_name;
    std::FILE* m_file = nullptr;
    std::vector<char> m_block;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    std::size_t m_line = 0;  // line ends passed, for the messages
};

}  // namespace korvel::analysis
