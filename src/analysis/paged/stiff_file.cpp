// Writing and reading STIFF records and the SAKUIN index.
#include "analysis/paged/stiff_file.h"

#include <sys/types.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

#include "analysis/paged/paged_files.h"
#include "analysis/shared/scratch_files.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/plain_line.h"

namespace korvel::analysis {

namespace {

constexpr std::size_t kRecordsPerBlock = 4096;

void PutDouble(unsigned char* out, double v)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    for (int b = 0; b < 8; ++b) out[b] = static_cast<unsigned char>(bits >> (8 * b));
}

double GetDouble(const unsigned char* in)
{
    std::uint64_t bits = 0;
    for (int b = 7; b >= 0; --b) bits = (bits << 8) | in[b];
    return std::bit_cast<double>(bits);
}

std::string Text(long long n) { return numtext::ShortForm(static_cast<double>(n)); }

}  // namespace

StiffWriter::StiffWriter()
{
    m_file = OpenOrdinaryFile(WorkFile("STIFF"), "wb");
    m_buffer.reserve(kRecordsPerBlock * StiffRecordBytes);
}

StiffWriter::~StiffWriter()
{
    if (m_file != nullptr) std::fclose(m_file);
}

void StiffWriter::PutPage()
{
    if (m_records >= MaxStiffRecord) {
        throw KorvelError("ファイル STIFF のレコード番号が上限(" + Text(MaxStiffRecord) + ")を超えました");
    }
    const std::size_t at = m_buffer.size();
    m_buffer.resize(at + StiffRecordBytes);
    for (int k = 0; k < StiffPageValues; ++k) PutDouble(m_buffer.data() + at + 8 * k, StiffPage[k]);
    ++m_records;
    if (m_buffer.size() >= kRecordsPerBlock * StiffRecordBytes) Flush();
}

void StiffWriter::Flush()
{
    if (m_file == nullptr) throw KorvelError("ファイル STIFF は閉じられています");
    if (!m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size()) {
        throw KorvelError(std::string("ファイル STIFF に書き込めません: ") + std::strerror(errno));
    }
    m_buffer.clear();
}

SakuinEntry StiffWriter::WriteRow(const double* values, int count)
{
    if (m_records + 1 > MaxStiffRecord) {
        throw KorvelError("ファイル STIFF のレコード番号が上限(" + Text(MaxStiffRecord) + ")を超えました");
    }
    SakuinEntry entry;
    entry.firstRecord = static_cast<std::int32_t>(m_records + 1);
    entry.valueCount = count;
    StiffPage.fill(0.0);
    int held = 0;
    for (int i = 0; i < count; ++i) {
        StiffPage[held++] = values[i];
        if (held == StiffPageValues) {
            PutPage();
            StiffPage.fill(0.0);
            held = 0;
        }
    }
    if (held > 0) PutPage();
    return entry;
}

void StiffWriter::Close()
{
    Flush();
    std::FILE* file = m_file;
    m_file = nullptr;
    if (std::fclose(file) != 0) throw KorvelError(std::string("ファイル STIFF に書き込めません: ") + std::strerror(errno));
}

StiffReader::StiffReader()
{
    m_file = OpenOrdinaryFile(WorkFile("STIFF"), "rb");
}

StiffReader::~StiffReader()
{
    if (m_file != nullptr) std::fclose(m_file);
}

void StiffReader::ReadRow(const SakuinEntry& entry, std::vector<double>& values)
{
    if (entry.firstRecord < 1 || entry.valueCount < 0) {
        throw KorvelError("ファイル SAKUIN のレコード番号が正しくありません");
    }
    const std::int64_t records = (static_cast<std::int64_t>(entry.valueCount) + StiffPageValues - 1) / StiffPageValues;
    const std::size_t bytes = static_cast<std::size_t>(records) * StiffRecordBytes;
    m_bytes.resize(bytes);
    const std::int64_t offset = (static_cast<std::int64_t>(entry.firstRecord) - 1) * StiffRecordBytes;
    if (::fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0 ||
        std::fread(m_bytes.data(), 1, bytes, m_file) != bytes) {
        throw KorvelError("ファイル STIFF のレコード " + Text(entry.firstRecord) + " を読めません");
    }
    values.resize(static_cast<std::size_t>(entry.valueCount));
    // Record by record through the page buffer, 32 values each.
    int taken = 0;
    for (std::int64_t r = 0; r < records; ++r) {
        for (int k = 0; k < StiffPageValues; ++k) {
            StiffPage[k] = GetDouble(m_bytes.data() + r * StiffRecordBytes + 8 * k);
        }
        for (int k = 0; k < StiffPageValues && taken < entry.valueCount; ++k) values[taken++] = StiffPage[k];
    }
}

void StiffReader::Close()
{
    std::FILE* file = m_file;
    m_file = nullptr;
    if (file != nullptr) std::fclose(file);
}

void WriteSakuin(const std::vector<SakuinEntry>& entries)
{
    textfile::PlainLine line;
    line.Num(static_cast<double>(entries.size()));
    for (const SakuinEntry& e : entries) line.Num(e.firstRecord).Num(e.valueCount);
    PagedTextWriter out("SAKUIN");
    out.Line(line.str());
    out.Close();
}

std::vector<SakuinEntry> ReadSakuin()
{
    PagedNumberReader in("SAKUIN");
    const int count = in.Integer();
    if (count < 0) throw KorvelError("ファイル SAKUIN の行数が正しくありません");
    std::vector<SakuinEntry> entries(static_cast<std::size_t>(count));
    for (SakuinEntry& e : entries) {
        e.firstRecord = in.Integer();
        e.valueCount = in.Integer();
    }
    return entries;
}

}  // namespace korvel::analysis
