// Block-buffered writing and reading of the paged solver's plain-line files.
#include "analysis/paged/paged_files.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "analysis/shared/scratch_files.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace korvel::analysis {

namespace {

// Writes and reads text files of separated values through memory blocks that start at 1 MiB. The
// writer gathers encoded lines and writes them out once a block is full; Close must be called to
// write the rest, as the destructor only closes the file. The reader keeps its unread bytes
// between m_pos and m_end, and NextToken and AtEnd call Refill when these run out. Number and
// Integer turn the tokens into checked values.
constexpr std::size_t kBlockBytes = 1 << 20;

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; }

std::string LineText(std::size_t line) { return numtext::ShortForm(static_cast<double>(line)); }

}  // namespace

PagedTextWriter::PagedTextWriter(std::string_view name) : m_name(name)
{
    m_file = OpenOrdinaryFile(WorkFile(name), "wb");
    // A flush comes after the append, so the buffer can pass the block size by one line; the extra
    // room avoids a reallocation for ordinary lines.
    m_buffer.reserve(kBlockBytes + 4096);
}

PagedTextWriter::~PagedTextWriter()
{
    if (m_file != nullptr) std::fclose(m_file);
}

void PagedTextWriter::Line(std::string_view text)
{
    if (IsAscii(text)) {
        m_buffer.append(text);
    } else {
        m_buffer += textfile::Utf8ToCp932(text);
    }
    m_buffer += "\r\n";
    if (m_buffer.size() >= kBlockBytes) Flush();
}

void PagedTextWriter::Value(double v) { Line(numtext::PlainForm(CheckedFinite(v))); }

void PagedTextWriter::Flush()
{
    if (m_file == nullptr) throw KorvelError("ファイル " + m_name + " は閉じられています");
    if (!m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size()) {
        throw KorvelError("ファイル " + m_name + " に書き込めません: " + std::strerror(errno));
    }
    m_buffer.clear();
}

void PagedTextWriter::Close()
{
    Flush();
    std::FILE* file = m_file;
    // Cleared before fclose, since the stream may not be used again even when closing fails;
    // otherwise the destructor would close it twice.
    m_file = nullptr;
    if (std::fclose(file) != 0) {
        throw KorvelError("ファイル " + m_name + " に書き込めません: " + std::strerror(errno));
    }
}

PagedNumberReader::PagedNumberReader(std::string_view name) : m_name(name)
{
    m_file = OpenOrdinaryFile(WorkFile(name), "rb");
    m_block.resize(kBlockBytes);
}

PagedNumberReader::~PagedNumberReader()
{
    if (m_file != nullptr) std::fclose(m_file);
}

// Returns true only when bytes were added. It moves or reallocates the block, so a token taken
// earlier is no longer valid afterwards.
bool PagedNumberReader::Refill()
{
    if (m_eof) return false;
    // Keep the unread tail (a token cut by the block end) at the front.
    const std::size_t kept = m_end - m_pos;
    std::memmove(m_block.data(), m_block.data() + m_pos, kept);
    // One token fills the whole block. Without more room fread would be asked for 0 bytes, and its
    // 0 would pass for the end of the file.
    if (kept == m_block.size()) m_block.resize(2 * m_block.size());
    m_pos = 0;
    m_end = kept;
    const std::size_t got = std::fread(m_block.data() + m_end, 1, m_block.size() - m_end, m_file);
    if (got == 0) {
        // fread gives 0 both at the end and on an error.
        if (std::ferror(m_file)) throw KorvelError("ファイル " + m_name + " を読めません");
        m_eof = true;
        return false;
    }
    m_end += got;
    return true;
}

bool PagedNumberReader::NextToken(std::string_view& token)
{
    for (;;) {
        while (m_pos < m_end && IsSeparator(m_block[m_pos])) {
            if (m_block[m_pos] == '\n') ++m_line;
            ++m_pos;
        }
        if (m_pos == m_end) {
            if (!Refill()) return false;
            continue;
        }
        std::size_t stop = m_pos;
        while (stop < m_end && !IsSeparator(m_block[stop])) ++stop;
        if (stop == m_end && !m_eof) {
            // The token may go on in the next block.
            Refill();
            // Refill has moved the token to the front, so it is scanned again from m_pos. At the
            // end of the file m_eof is now set, and the next pass accepts a last token without a
            // line end.
            continue;
        }
        token = std::string_view(m_block.data() + m_pos, stop - m_pos);
        m_pos = stop;
        return true;
    }
}

double PagedNumberReader::Number()
{
    std::string_view token;
    if (!NextToken(token)) throw KorvelError("ファイル " + m_name + " のデータが不足しています");
    if (!numtext::IsCompleteNumber(token)) {
        throw KorvelError("ファイル " + m_name + " の " + LineText(m_line + 1) + " 行目に数値でない値があります");
    }
    return CheckedFinite(numtext::Val(token));
}

int PagedNumberReader::Integer()
{
    const double v = Number();
    // The range is tested before the cast, because converting a double outside the range of int is
    // undefined.
    if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) {
        throw KorvelError("ファイル " + m_name + " の " + LineText(m_line + 1) + " 行目に整数でない値があります");
    }
    return static_cast<int>(v);
}

// Passes over separators but takes no value, so the next Number still gets the one found here.
bool PagedNumberReader::AtEnd()
{
    for (;;) {
        while (m_pos < m_end && IsSeparator(m_block[m_pos])) {
            if (m_block[m_pos] == '\n') ++m_line;
            ++m_pos;
        }
        if (m_pos < m_end) return false;
        if (!Refill()) return true;
    }
}

}  // namespace korvel::analysis
