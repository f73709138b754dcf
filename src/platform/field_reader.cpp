// The field reader of plain and quoted lines.
#include "platform/field_reader.h"

#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::textfile {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

FieldReader::FieldReader(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

FieldReader FieldReader::FromLine(std::string_view line)
{
    return FieldReader(std::vector<std::string>{std::string(line)});
}

void FieldReader::PastEnd() const
{
    throw KorvelError("ファイルの終わりを越えて読み込もうとしました");
}

// Moves to the first character of the next field; past the end m_line is
// the number of lines.
void FieldReader::SkipToField()
{
    while (m_line < m_lines.size()) {
        const std::string& line = m_lines[m_line];
        while (m_pos < line.size() && IsBlank(line[m_pos])) ++m_pos;
        if (m_pos < line.size()) return;
        ++m_line;
        m_pos = 0;
    }
}

bool FieldReader::AtEnd() const
{
    std::size_t pos = m_pos;
    for (std::size_t i = m_line; i < m_lines.size(); ++i, pos = 0) {
        const std::string& line = m_lines[i];
        for (; pos < line.size(); ++pos)
            if (!IsBlank(line[pos])) return false;
    }
    return true;
}

bool FieldReader::NoLinesLeft() const { return m_line >= m_lines.size(); }

// After a field: blanks and one comma are consumed; at the line end the
// reader moves to the next line.
void FieldReader::FinishField()
{
    const std::string& line = m_lines[m_line];
    while (m_pos < line.size() && IsBlank(line[m_pos])) ++m_pos;
    if (m_pos < line.size() && line[m_pos] == ',') ++m_pos;
    if (m_pos >= line.size()) {
        ++m_line;
        m_pos = 0;
    }
}

std::string FieldReader::QuotedText()
{
    const std::string& line = m_lines[m_line];
    std::size_t close = line.find('"', m_pos + 1);
    std::string text;
    if (close == std::string::npos) {
        text = line.substr(m_pos + 1);
        m_pos = line.size();
    } else {
        text = line.substr(m_pos + 1, close - m_pos - 1);
        m_pos = close + 1;
        // Anything between the closing quote and the next comma is not part
        // of the field.
        std::size_t comma = line.find(',', m_pos);
        m_pos = comma == std::string::npos ? line.size() : comma;
    }
    FinishField();
    return text;
}

// A number or truth-value field: up to a comma, a blank or the line end.
std::string FieldReader::Token()
{
    SkipToField();
    if (m_line >= m_lines.size()) PastEnd();
    const std::string& line = m_lines[m_line];
    if (line[m_pos] == '"') return QuotedText();
    std::size_t start = m_pos;
    while (m_pos < line.size() && line[m_pos] != ',' && !IsBlank(line[m_pos])) ++m_pos;
    std::string token = line.substr(start, m_pos - start);
    FinishField();
    return token;
}

double FieldReader::Number()
{
    std::string token = Token();
    if (token == "#TRUE#") return -1.0;
    if (token == "#FALSE#") return 0.0;
    return numtext::Val(token);
}

bool FieldReader::Bool()
{
    std::string token = Token();
    if (token == "#TRUE#") return true;
    if (token == "#FALSE#") return false;
    return numtext::Val(token) != 0.0;
}

std::string FieldReader::Text()
{
    SkipToField();
    if (m_line >= m_lines.size()) PastEnd();
    const std::string& line = m_lines[m_line];
    if (line[m_pos] == '"') return QuotedText();
    std::size_t comma = line.find(',', m_pos);
    std::size_t end = comma == std::string::npos ? line.size() : comma;
    std::size_t stop = end;
    while (stop > m_pos && IsBlank(line[stop - 1])) --stop;
    std::string text = line.substr(m_pos, stop - m_pos);
    m_pos = end;
    FinishField();
    return text;
}

// Fields leave the reader at the start of a line or inside one, never at a
// used-up line end, so the rest of the current line is what Line Input gives.
std::string FieldReader::Line()
{
    if (m_line >= m_lines.size()) PastEnd();
    std::string rest = m_lines[m_line].substr(m_pos);
    ++m_line;
    m_pos = 0;
    return rest;
}

}  // namespace korvel::textfile
