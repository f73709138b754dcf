// Reading and writing the solver files of the analysis work folder.
#include "analysis/shared/scratch_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <cfloat>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "analysis/shared/analysis_run.h"
#include "analysis/shared/frame_factors.h"
#include "core/paths.h"
#include "core/text_digest.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/value_line.h"

namespace korvel::analysis {

std::filesystem::path WorkFile(std::string_view name)
{
    return std::filesystem::path(core::AnalysisWorkFolder + std::string(name));
}

namespace {

std::string NameOf(const std::filesystem::path& file) { return file.filename().string(); }

[[noreturn]] void RefuseSpecialFile(const std::filesystem::path& file)
{
    throw KorvelError("ファイル " + NameOf(file) + " は通常のファイルではないため、読み書きしません: " +
                      file.string());
}

}  // namespace

void RequireOrdinaryFile(const std::filesystem::path& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return;
        throw KorvelError("ファイル " + NameOf(file) + " を調べられません: " + std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) RefuseSpecialFile(file);
}

std::FILE* OpenOrdinaryFile(const std::filesystem::path& file, const char* mode)
{
    const bool write = mode[0] == 'w';
    // Without O_NONBLOCK, opening a FIFO waits until something opens its other end.
    const int flags = (write ? O_WRONLY | O_CREAT : O_RDONLY) | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    const int fd = ::open(file.c_str(), flags, 0644);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT && !write) throw KorvelError("ファイル " + NameOf(file) + " がありません");
        // A link, a FIFO nobody reads, a folder.
        if (error == ELOOP || error == ENXIO || error == EISDIR) RefuseSpecialFile(file);
        throw KorvelError("ファイル " + NameOf(file) + (write ? " を作成できません: " : " を開けません: ") +
                          std::strerror(error));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        RefuseSpecialFile(file);
    }
    // An ordinary file reads and writes the same either way; emptied only now
    // that it is known to be one.
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1 || (write && ::ftruncate(fd, 0) != 0)) {
        const int error = errno;
        ::close(fd);
        throw KorvelError("ファイル " + NameOf(file) + " を開けません: " + std::strerror(error));
    }
    std::FILE* stream = ::fdopen(fd, mode);
    if (stream == nullptr) {
        const int error = errno;
        ::close(fd);
        throw KorvelError("ファイル " + NameOf(file) + " を開けません: " + std::strerror(error));
    }
    return stream;
}

std::string ReadOrdinaryFile(const std::filesystem::path& file)
{
    std::FILE* in = OpenOrdinaryFile(file, "rb");
    std::string bytes;
    struct stat st {};
    if (::fstat(::fileno(in), &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char block[1 << 16];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) bytes.append(block, got);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) throw KorvelError("ファイル " + NameOf(file) + " を読めません");
    return bytes;
}

void ReplaceOrdinaryFile(const std::filesystem::path& file, std::string_view bytes)
{
    RequireOrdinaryFile(file);
    textfile::WriteBytesAtomicUnsynced(file, bytes);
}

void ReplaceOrdinaryFile(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    RequireOrdinaryFile(file);
    textfile::WriteLinesAtomicUnsynced(file, lines);
}

ScratchReader::ScratchReader(std::string_view name) : m_name(name)
{
    m_text = ReadOrdinaryFile(WorkFile(name));
}

double ScratchReader::Number()
{
    const std::string& t = m_text;
    const std::size_t size = t.size();
    // A CR ends a line only right before its LF (or at the end of the file).
    auto lineEndCr = [&](std::size_t i) { return t[i] == '\r' && (i + 1 == size || t[i + 1] == '\n'); };
    while (m_pos < size) {
        const char c = t[m_pos];
        if (c == ' ' || c == ',' || c == '\t' || lineEndCr(m_pos)) {
            ++m_pos;
            continue;
        }
        if (c == '\n') {
            ++m_line;
            ++m_pos;
            continue;
        }
        const std::size_t start = m_pos;
        while (m_pos < size && t[m_pos] != ' ' && t[m_pos] != ',' && t[m_pos] != '\t' && t[m_pos] != '\n' &&
               !lineEndCr(m_pos)) {
            ++m_pos;
        }
        const std::string_view token(t.data() + start, m_pos - start);
        if (!numtext::IsCompleteNumber(token)) {
            throw KorvelError("ファイル " + m_name + " の " + numtext::ShortForm(static_cast<double>(m_line + 1)) +
                              " 行目に数値でない値があります");
        }
        return CheckedFinite(numtext::Val(token));
    }
    throw KorvelError("ファイル " + m_name + " のデータが不足しています");
}

int ScratchReader::Integer()
{
    const double v = Number();
    if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) {
        throw KorvelError("ファイル " + m_name + " に整数でない値があります");
    }
    return static_cast<int>(v);
}

void DeleteWorkFile(std::string_view name)
{
    std::error_code ec;
    if (!std::filesystem::remove(WorkFile(name), ec)) {
        throw KorvelError("ファイル " + std::string(name) + " を削除できません");
    }
}

int TakeLoadCaseCount(AnalysisRun& run, int firstValue)
{
    run.FtLoadCaseCount = firstValue;
    if (firstValue < 0) throw KorvelError("ファイル FT008 の荷重ケース数が正しくありません");
    return firstValue;
}

std::string ValueLine(double v)
{
    return numtext::PlainForm(CheckedFinite(v));
}

void AppendValueLine(std::string& text, double v)
{
    numtext::AppendPlainForm(text, CheckedFinite(v));
    text += "\r\n";
}

namespace {

using Digest = core::ContentDigest;
using core::DigestOf;
using core::TextDigest;

// The bytes of each line of a file (its CR LF included; a line holds at
// most numtext::kValueLineCapacity of them).
using LineLengths = std::vector<std::uint8_t, UnsetAllocator<std::uint8_t>>;
static_assert(numtext::kValueLineCapacity <= 255);

// What the process knows of the one-value-per-line file it wrote last under
// a name: the value each line reads back as and its length and, once the
// text went to the file, the text's digest. The storage is kept from one run
// to the next.
struct RememberedFile {
    DoubleValues values;  // at least `count`
    LineLengths lengths;  // at least `count`
    std::size_t count = 0;
    bool valid = false;     // the values belong to the text described below
    bool readable = false;  // every line reads back (none beyond the largest Double)
    bool written = false;   // the text went to the file and `digest` is its digest
    Digest digest;

    double* Room(std::size_t n)
    {
        if (values.size() < n) {
            values = DoubleValues();
            values.resize(n);  // unset: the lines' values are written over it
        }
        LengthRoom(n);
        return values.data();
    }
    std::uint8_t* LengthRoom(std::size_t n)
    {
        if (lengths.size() < n) {
            lengths = LineLengths();
            lengths.resize(n);  // unset: each line's length is written over it
        }
        return lengths.data();
    }
};

RememberedFile* Remembered(std::string_view name)
{
    static RememberedFile displacements;
    static RememberedFile memberForces;
    if (name == "FT021") return &displacements;
    if (name == "FT031") return &memberForces;
    return nullptr;
}

// A value read back from a line of 15 significant digits gives that line
// again when written: true of zero and of every normal Double, whose 15-digit
// decimal texts survive the way to a Double and back.
bool WritesItsOwnLine(double readBack)
{
    return readBack == 0.0 || (std::isfinite(readBack) && std::fabs(readBack) >= std::numeric_limits<double>::min());
}

// The line of one value: its plain form and CR LF.
constexpr std::size_t kLineCapacity = numtext::kValueLineCapacity;

// The lines of values[begin, end) (all finite) from `out`, with their
// read-back values and (where `lengths` is given) their lengths; returns the
// end. `allReadable` is cleared by a value whose line would not read back.
char* PlainLines(const double* values, double* readBack, std::uint8_t* lengths, std::size_t begin, std::size_t end,
                 char* out, bool& allReadable)
{
    for (std::size_t i = begin; i < end; ++i) {
        char* const next = numtext::ValueLineTo(out, values[i], readBack[i]);
        if (lengths != nullptr) lengths[i] = static_cast<std::uint8_t>(next - out);
        out = next;
        if (std::isinf(readBack[i])) allReadable = false;
    }
    return out;
}

// The first value that is not finite raises KorvelError (before a file is touched).
void RequireFinite(const double* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) CheckedFinite(values[i]);
    }
}

// Values per piece of a file's text: the text goes out piece by piece and is
// never held whole.
constexpr std::size_t kPieceValues = std::size_t{1} << 12;

// Room for the lines of one piece, not cleared.
std::unique_ptr<char[]> PieceBuffer() { return std::make_unique_for_overwrite<char[]>(kPieceValues * kLineCapacity); }

// Writes the lines of the (finite) values to the stream, the value each
// reads back as into readBack and (where given) each line's length into
// lengths; returns the text's digest.
Digest StreamValueLines(textfile::FileStream& out, const double* values, std::size_t count, double* readBack,
                        std::uint8_t* lengths, bool& allReadable)
{
    TextDigest digest;
    allReadable = true;
    // The lines of a piece are made in a buffer of their own (the stream's
    // room would be cleared for them first).
    const std::unique_ptr<char[]> piece = PieceBuffer();
    for (std::size_t begin = 0; begin < count; begin += kPieceValues) {
        const std::size_t end = std::min(count, begin + kPieceValues);
        const char* const last = PlainLines(values, readBack, lengths, begin, end, piece.get(), allReadable);
        const std::string_view lines(piece.get(), static_cast<std::size_t>(last - piece.get()));
        digest.Add(lines);
        out.Bytes(lines);
    }
    return digest.Value();
}

// The file opened for reading when it is an ordinary file (OpenOrdinaryFile), else null.
std::FILE* OpenedOrNull(const std::filesystem::path& file)
{
    try {
        return OpenOrdinaryFile(file, "rb");
    } catch (const KorvelError&) {
        return nullptr;
    }
}

// True when `file` is a regular file (not a link) of `size` bytes.
bool RegularFileOfSize(const std::filesystem::path& file, std::uintmax_t size)
{
    std::error_code ec;
    return std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::regular && !ec &&
           std::filesystem::file_size(file, ec) == size && !ec;
}

// True when the file is an ordinary file (not a link), can be read and holds
// a text of that length and digest (ASCII: the text ReadText would give).
bool FileHolds(const std::filesystem::path& file, const Digest& text)
{
    if (!RegularFileOfSize(file, text.size)) return false;
    std::FILE* in = OpenedOrNull(file);
    if (in == nullptr) return false;
    static std::vector<char> block(std::size_t{1} << 18);
    TextDigest digest;
    for (;;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), in);
        if (got == 0) break;
        digest.Add(std::string_view(block.data(), got));
        if (digest.Value().size > text.size) break;
    }
    const bool same = !std::ferror(in) && digest.Value() == text;
    std::fclose(in);
    return same;
}

// True when the remembered text of the file went to a file and `file` holds it.
bool HoldsRemembered(const RememberedFile& remembered, const std::filesystem::path& file)
{
    return remembered.valid && remembered.written && FileHolds(file, remembered.digest);
}

// The bytes of a file read in order, in blocks; the bytes read go into a
// digest as they come.
class ByteSource {
public:
    explicit ByteSource(const std::filesystem::path& file) : m_in(OpenedOrNull(file)) {}
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;
    ~ByteSource()
    {
        if (m_in != nullptr) std::fclose(m_in);
    }

    bool Open() const { return m_in != nullptr; }

    // The next `bytes` bytes, copied to `to` (or passed over when `to` is
    // null); false when the file ends (or cannot be read) before them.
    bool Take(char* to, std::size_t bytes)
    {
        while (bytes > 0) {
            if (m_pos == m_end && !Refill()) return false;
            const std::size_t n = std::min(bytes, m_end - m_pos);
            if (to != nullptr) {
                std::memcpy(to, m_block.data() + m_pos, n);
                to += n;
            }
            m_pos += n;
            bytes -= n;
            m_last = m_block[m_pos - 1];
        }
        return true;
    }

    // The last byte taken.
    char Last() const { return m_last; }

    // True when nothing follows what was taken and every byte could be read.
    bool AtCleanEnd() { return m_pos == m_end && !Refill() && std::ferror(m_in) == 0; }

    Digest Value() const { return m_digest.Value(); }

private:
    // Reads the next block; false when nothing more came.
    bool Refill()
    {
        m_pos = 0;
        m_end = std::fread(m_block.data(), 1, m_block.size(), m_in);
        m_digest.Add(std::string_view(m_block.data(), m_end));
        return m_end > 0;
    }

    std::FILE* m_in;
    std::vector<char> m_block = std::vector<char>(std::size_t{1} << 16);
    std::size_t m_pos = 0, m_end = 0;
    char m_last = '\0';
    TextDigest m_digest;
};

// Whether the remembered line of a value can stay: the value is the one the
// line reads back as, and the line gives it again (WritesItsOwnLine).
bool KeepsLine(double value, double line) { return value == line && WritesItsOwnLine(line); }

// The lines of values[0, count) that can stay (KeepsLine against `lines`),
// as bits (bit i of word i / 64), and how many they are.
std::size_t KeptLineBits(const double* values, const double* lines, std::size_t count, std::vector<std::uint64_t>& bits)
{
    bits.assign((count + 63) / 64, 0);
    std::size_t i = 0;
#if defined(__SSE2__)
    // Two values at a time: equal, and the line's magnitude 0 or a normal Double.
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128d zero = _mm_setzero_pd();
    const __m128d least = _mm_set1_pd(DBL_MIN);
    const __m128d most = _mm_set1_pd(DBL_MAX);
    for (; i + 2 <= count; i += 2) {
        const __m128d v = _mm_loadu_pd(values + i);
        const __m128d l = _mm_loadu_pd(lines + i);
        const __m128d a = _mm_and_pd(l, magnitude);
        const __m128d normal = _mm_and_pd(_mm_cmpge_pd(a, least), _mm_cmple_pd(a, most));
        const __m128d keeps = _mm_and_pd(_mm_cmpeq_pd(v, l), _mm_or_pd(_mm_cmpeq_pd(a, zero), normal));
        bits[i / 64] |= static_cast<std::uint64_t>(_mm_movemask_pd(keeps)) << (i % 64);
    }
#endif
    for (; i < count; ++i) {
        if (KeepsLine(values[i], lines[i])) bits[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    std::size_t kept = 0;
    for (const std::uint64_t word : bits) kept += static_cast<std::size_t>(std::popcount(word));
    return kept;
}

// The first line in [i, end) that cannot stay (end when all can).
std::size_t FirstChangedLine(const std::vector<std::uint64_t>& bits, std::size_t i, std::size_t end)
{
    while (i < end) {
        const std::uint64_t changed = ~bits[i / 64] >> (i % 64);
        if (changed != 0) return std::min(end, i + static_cast<std::size_t>(std::countr_zero(changed)));
        i = (i / 64 + 1) * 64;
    }
    return end;
}

// WriteValueLines over a file that holds the text remembered for it (`last`,
// of `count` values), when at least a quarter of the lines keep their value:
// those lines are copied from the file as they are (a value equal to the
// one its line reads back as gives that line again), the others made anew.
// The remembered line lengths say where each line lies. The file is replaced
// whole once its old text proved to be the remembered one; false when it was
// not (nothing written, `last` no longer valid).
bool SpliceValueLines(std::string_view name, const double* values, std::size_t count, RememberedFile& last)
{
    std::vector<std::uint64_t> keeps;
    if (KeptLineBits(values, last.values.data(), count, keeps) < count / 4) return false;
    const std::filesystem::path file = WorkFile(name);
    if (!RegularFileOfSize(file, last.digest.size)) return false;
    ByteSource old(file);
    if (!old.Open()) return false;
    last.valid = false;  // the values and lengths go over into the new text's as the lines are made
    double* const lines = last.values.data();
    std::uint8_t* const lengths = last.lengths.data();
    textfile::FileStream out(file, textfile::FileStream::Mode::Replace);
    TextDigest digest;
    bool allReadable = true;
    const std::unique_ptr<char[]> piece = PieceBuffer();
    for (std::size_t begin = 0; begin < count; begin += kPieceValues) {
        const std::size_t end = std::min(count, begin + kPieceValues);
        char* const first = piece.get();
        char* at = first;
        // Kept lines are copied a run at a time (the old text is proved to be
        // the remembered one at the end); each run and each line passed over
        // ends where a line of the old text ends.
        for (std::size_t i = begin; i < end;) {
            const std::size_t changed = FirstChangedLine(keeps, i, end);
            std::size_t run = 0;
            for (; i < changed; ++i) run += lengths[i];
            if (!old.Take(at, run) || (run > 0 && old.Last() != '\n')) return false;
            at += run;
            if (i == end) break;
            if (!old.Take(nullptr, lengths[i]) || old.Last() != '\n') return false;
            char* const next = numtext::ValueLineTo(at, values[i], lines[i]);
            lengths[i] = static_cast<std::uint8_t>(next - at);
            at = next;
            if (std::isinf(lines[i])) allReadable = false;
            ++i;
        }
        const std::string_view made(first, static_cast<std::size_t>(at - first));
        digest.Add(made);
        out.Bytes(made);
    }
    if (!old.AtCleanEnd() || !(old.Value() == last.digest)) return false;
    out.Finish();
    last.digest = digest.Value();
    last.readable = allReadable;
    last.count = count;
    last.written = true;
    last.valid = true;
    return true;
}

}  // namespace

namespace {

// WriteValueLines; with `storage` (holding the values, not needed
// afterwards) the read-back values go over the values in it, each after its
// line is made, and the storage becomes what is remembered of the file.
void WriteValueLinesFrom(std::string_view name, const double* values, std::size_t count, double* readBack,
                         DoubleValues* storage)
{
    RememberedFile* remembered = Remembered(name);
    if (remembered == nullptr) {
        RequireFinite(values, count);
        std::vector<double> local(readBack == nullptr ? count : 0);
        RequireOrdinaryFile(WorkFile(name));
        textfile::FileStream out(WorkFile(name), textfile::FileStream::Mode::Replace);
        bool readable = true;
        StreamValueLines(out, values, count, readBack != nullptr ? readBack : local.data(), nullptr, readable);
        out.Finish();
        return;
    }
    // A file that holds the lines these values would give is left as it is.
    RememberedFile& last = *remembered;
    if (last.valid && last.written && last.count == count) {
        std::size_t i = 0;
        while (i < count && values[i] == last.values[i] && WritesItsOwnLine(last.values[i])) ++i;
        if (i == count && FileHolds(WorkFile(name), last.digest)) {
            if (readBack != nullptr) std::copy_n(last.values.data(), count, readBack);
            return;
        }
    }
    RequireFinite(values, count);
    if (last.valid && last.written && last.count == count) {
        // Any trouble on that way (no temporary file, say) leaves the plain
        // way below, which replaces the file whole too: a failure there also
        // leaves the old file as it was.
        bool spliced = false;
        try {
            spliced = SpliceValueLines(name, values, count, last);
        } catch (const KorvelError&) {
            last.valid = false;
        }
        if (spliced) {
            if (readBack != nullptr) std::copy_n(last.values.data(), count, readBack);
            return;
        }
    }
    last.valid = false;
    double* const lines = storage != nullptr ? storage->data() : last.Room(count);
    RequireOrdinaryFile(WorkFile(name));
    textfile::FileStream out(WorkFile(name), textfile::FileStream::Mode::Replace);
    last.digest = StreamValueLines(out, values, count, lines, last.LengthRoom(count), last.readable);
    out.Finish();
    if (storage != nullptr) last.values = std::move(*storage);
    last.count = count;
    last.written = true;
    last.valid = true;
    if (readBack != nullptr) std::copy_n(lines, count, readBack);
}

}  // namespace

void WriteValueLines(std::string_view name, const double* values, std::size_t count, double* readBack)
{
    WriteValueLinesFrom(name, values, count, readBack, nullptr);
}

bool TakeRememberedValues(std::string_view name, double* values, std::size_t count)
{
    const double* remembered = RememberedValuesIn(name, WorkFile(name), count);
    if (remembered == nullptr) return false;
    std::copy_n(remembered, count, values);
    return true;
}

const double* RememberedValuesIn(std::string_view name, const std::filesystem::path& file, std::size_t count)
{
    const RememberedFile* remembered = Remembered(name);
    if (remembered == nullptr || !remembered->readable || remembered->count < count ||
        !HoldsRemembered(*remembered, file)) {
        return nullptr;
    }
    return remembered->values.data();
}

void KeepValueLinePrecision(std::string_view name, double* values, std::size_t count)
{
    RememberedFile* remembered = Remembered(name);
    if (remembered == nullptr) {
        for (std::size_t i = 0; i < count; ++i) values[i] = numtext::PlainFormValue(CheckedFinite(values[i]));
        return;
    }
    // A value that the file written last holds on its line already reads back
    // as itself; what is remembered of that file stays true (it is not touched).
    const double* onFile = nullptr;
    std::size_t known = 0;
    if (remembered->valid && remembered->written) {
        onFile = remembered->values.data();
        known = std::min(count, remembered->count);
    }
    std::vector<std::uint64_t> keeps;
    if (known > 0) KeptLineBits(values, onFile, known, keeps);
    for (std::size_t i = known > 0 ? FirstChangedLine(keeps, 0, known) : 0; i < count;) {
        values[i] = numtext::PlainFormValue(CheckedFinite(values[i]));
        ++i;
        if (i < known) i = FirstChangedLine(keeps, i, known);
    }
}

void ForgetWrittenValueFiles()
{
    for (const char* name : {"FT021", "FT031"}) Remembered(name)->valid = false;
}

namespace {

// Room for n value lines.
std::string ValueText(std::size_t n)
{
    std::string text;
    text.reserve(n * 26);
    return text;
}

}  // namespace

void WriteLoadFile(const core::AnalysisModelRec& model, const CaseMatrix& loads)
{
    std::vector<double> alpha(static_cast<std::size_t>(model.NodeCount) + 1, 1.0);
    for (int p = 1; p <= model.NodeCount; ++p) alpha[p] = FrameFactor(model, {model.Nodes[p].X});
    std::string text = ValueText(1 + static_cast<std::size_t>(loads.Cases()) * 3 * model.NodeCount);
    AppendValueLine(text, loads.Cases());
    for (int lc = 1; lc <= loads.Cases(); ++lc) {
        for (int p = 1; p <= model.NodeCount; ++p) {
            for (int d = 1; d <= 3; ++d) AppendValueLine(text, alpha[p] * loads(lc, 3 * p - 3 + d));
        }
    }
    ReplaceOrdinaryFile(WorkFile("FT008"), text);
}

void WriteDisplacementFile(const CaseMatrix& displacements)
{
    WriteValueLines("FT021", displacements.Data(), displacements.Size());
}

CaseMatrix ReadDisplacementFile(int cases, int equations)
{
    bool remembered = false;
    return ReadDisplacementFile(cases, equations, remembered);
}

void WriteDisplacementFileBack(const CaseMatrix& displacements, bool remembered)
{
    const RememberedFile& last = *Remembered("FT021");
    if (remembered && last.valid && last.written && last.count == displacements.Size()) {
        const double* values = displacements.Data();
        std::size_t i = 0;
        while (i < last.count && values[i] == last.values[i] && WritesItsOwnLine(values[i])) ++i;
        if (i == last.count) return;
    }
    WriteDisplacementFile(displacements);
}

CaseMatrix ReadDisplacementFile(int cases, int equations, bool& remembered)
{
    CaseMatrix d(cases, equations, CaseMatrix::Unset{});  // every value is taken or read
    remembered = TakeRememberedValues("FT021", d.Data(), d.Size());
    if (remembered) return d;
    ScratchReader in("FT021");
    for (int lc = 1; lc <= cases; ++lc) {
        for (int eq = 1; eq <= equations; ++eq) d(lc, eq) = in.Number();
    }
    return d;
}

std::vector<int> ReactionPositions(const core::AnalysisModelRec& model)
{
    std::vector<int> positions;
    for (int p = 1; p <= model.NodeCount; ++p) {
        const core::NodeRec& n = model.Nodes[p];
        if (n.CodeU != 0 || n.CodeV != 0 || n.CodeR != 0) positions.push_back(p);
    }
    return positions;
}

void WriteReactionFiles(const core::AnalysisModelRec& model, const CaseMatrix& reactions)
{
    const std::vector<int> positions = ReactionPositions(model);
    std::string text = ValueText(4 * positions.size() * static_cast<std::size_t>(std::max(reactions.Cases(), 0)));
    for (int lc = 1; lc <= reactions.Cases(); ++lc) {
        for (const int p : positions) {
            numtext::AppendPlainForm(text, model.Nodes[p].Node);
            for (int d = 1; d <= 3; ++d) numtext::AppendPlainForm(text, CheckedFinite(reactions(lc, 3 * p - 3 + d)));
            text += "\r\n";
        }
    }
    ReplaceOrdinaryFile(WorkFile("FT022"), text);

    std::vector<std::string> index;
    index.push_back(ValueLine(reactions.Cases()));
    index.push_back(ValueLine(static_cast<double>(positions.size())));
    for (const int p : positions) index.push_back(ValueLine(model.Nodes[p].Node));
    ReplaceOrdinaryFile(WorkFile("FT022A"), index);
}

CaseMatrix ReadReactionFile(const core::AnalysisModelRec& model, int cases)
{
    const std::vector<int> positions = ReactionPositions(model);
    ScratchReader in("FT022");
    CaseMatrix r(cases, 3 * model.NodeCount);
    for (int lc = 1; lc <= cases; ++lc) {
        for (const int p : positions) {
            in.Integer();  // the node number
            for (int d = 1; d <= 3; ++d) r(lc, 3 * p - 3 + d) = in.Number();
        }
    }
    return r;
}

void WriteMemberForceFile(const CaseMatrix& forces)
{
    WriteValueLines("FT031", forces.Data(), forces.Size());
}

void WriteMemberForceFile(CaseMatrix&& forces)
{
    DoubleValues values = forces.TakeValues();
    WriteValueLinesFrom("FT031", values.data(), values.size(), nullptr, &values);
}

bool IsLastMemberForceText(std::string_view text, long long values)
{
    const RememberedFile& written = *Remembered("FT031");
    return written.valid && written.written && static_cast<long long>(written.count) == values &&
           written.digest == DigestOf(text);
}

bool MemberForceFileHoldsLastText(long long values)
{
    const RememberedFile& written = *Remembered("FT031");
    return static_cast<long long>(written.count) == values && HoldsRemembered(written, WorkFile("FT031"));
}

CaseMatrix ReadMemberForceFile(int cases, int elements)
{
    CaseMatrix forces(cases, 7 * elements, CaseMatrix::Unset{});  // every value is taken or read
    if (TakeRememberedValues("FT031", forces.Data(), forces.Size())) return forces;
    ScratchReader in("FT031");
    for (int lc = 1; lc <= cases; ++lc) {
        for (int slot = 1; slot <= 7 * elements; ++slot) forces(lc, slot) = in.Number();
    }
    return forces;
}

void KeepFilePrecision(CaseMatrix& values)
{
    double* v = values.Data();
    for (std::size_t i = 0; i < values.Size(); ++i) v[i] = numtext::PlainFormValue(CheckedFinite(v[i]));
}

void KeepMemberForcePrecision(CaseMatrix& forces) { KeepValueLinePrecision("FT031", forces.Data(), forces.Size()); }

bool MemberForcesRemembered()
{
    const RememberedFile& written = *Remembered("FT031");
    return written.valid && written.written;
}

}  // namespace korvel::analysis
