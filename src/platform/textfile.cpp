// Code page 932 through glibc iconv, Shift-JIS widths, and reading and
// writing whole CP932 text files (the atomic rewrite included).
#include "platform/textfile.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "platform/error.h"

namespace korvel::textfile {

namespace {

std::atomic<int> g_failNextWrites{0};
std::atomic<int> g_failNextSyncs{0};
std::atomic<int> g_shortenNextWrites{0};

// One conversion descriptor per thread and direction, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw KorvelError(std::string("文字コード変換を開けません: ") + from + " -> " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input. On failure returns false and sets badOffset to
    // the input offset where conversion stopped.
    bool Convert(std::string_view in, std::string& out, std::size_t& badOffset)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.clear();
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t r = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
                badOffset = in.size() - inLeft;
                return false;
            }
        }
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        return true;
    }

private:
    iconv_t m_cd;
};

Converter& ToCp932()
{
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

Converter& FromCp932()
{
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

// Decodes one UTF-8 character at text[i]; returns its length (0 when the
// bytes there are not valid UTF-8) and its code point.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > text.size()) return 0;
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    return len;
}

std::string Hex(unsigned long value, int width)
{
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value, 16);
    std::string s(buf, res.ptr);
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

std::string Decimal(std::size_t value)
{
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// The description of the character at `offset` that could not be converted.
std::string DescribeBadCharacter(std::string_view utf8, std::size_t offset)
{
    char32_t cp = 0;
    std::size_t len = offset < utf8.size() ? DecodeUtf8(utf8, offset, cp) : 0;
    if (len == 0) return "UTF-8 として正しくないバイトがあります（位置 " + Decimal(offset) + "）";
    return "Shift-JIS にない文字です: 「" + std::string(utf8.substr(offset, len)) + "」（U+" +
           Hex(static_cast<unsigned long>(cp), 4) + "）";
}

std::string PathText(const std::filesystem::path& file) { return file.string(); }

// The length of the run of ASCII bytes (below 0x80) at text[from].
std::size_t AsciiRun(std::string_view text, std::size_t from)
{
    std::size_t i = from;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    for (; text.size() - i >= 8; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & kHigh) != 0) break;
    }
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0x80) == 0) ++i;
    return i - from;
}

}  // namespace

bool IsAscii(std::string_view text) { return AsciiRun(text, 0) == text.size(); }

namespace {

// The length of the run of bytes of 0x80 and above at text[from]: whole
// characters of valid UTF-8, as no byte of a multi-byte character is ASCII.
std::size_t OtherRun(std::string_view text, std::size_t from)
{
    std::size_t i = from;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0x80) != 0) ++i;
    return i - from;
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// The short non-ASCII runs converted so far on this thread, each way: the
// few words that recur line after line ("引張", "圧縮", units, headings) go
// through the converter once. Bounded; runs that fail are never kept.
class RunCache {
public:
    const std::string* Find(std::string_view run) const
    {
        const auto found = m_runs.find(run);
        return found == m_runs.end() ? nullptr : &found->second;
    }
    void Keep(std::string_view run, const std::string& bytes)
    {
        if (run.size() <= kLongestRun && m_runs.size() < kMostRuns) m_runs.emplace(run, bytes);
    }

private:
    static constexpr std::size_t kLongestRun = 48;
    static constexpr std::size_t kMostRuns = 512;
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> m_runs;
};

// UTF-8 runs and their CP932 bytes.
RunCache& ConvertedRuns()
{
    thread_local RunCache cache;
    return cache;
}

// CP932 runs and their UTF-8 text.
RunCache& DecodedRuns()
{
    thread_local RunCache cache;
    return cache;
}

// Appends the CP932 form of a UTF-8 text to `bytes`, which holds CP932 only.
// ASCII runs are the same bytes in both and are copied; only the runs of
// other characters are converted. CP932 keeps no state from one character to
// the next, so the bytes are those of the whole text converted at once. A
// character CP932 cannot hold raises KorvelError naming it, with `bytes` as
// it was.
void AppendCp932(std::string& bytes, std::string_view utf8)
{
    const std::size_t kept = bytes.size();
    RunCache& cache = ConvertedRuns();
    std::string converted;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t ascii = AsciiRun(utf8, i);
        bytes.append(utf8.substr(i, ascii));
        i += ascii;
        if (i == utf8.size()) break;
        const std::string_view run = utf8.substr(i, OtherRun(utf8, i));
        if (const std::string* known = cache.Find(run)) {
            bytes += *known;
        } else {
            std::size_t bad = 0;
            if (!ToCp932().Convert(run, converted, bad)) {
                bytes.resize(kept);
                throw KorvelError(DescribeBadCharacter(utf8, i + bad));
            }
            cache.Keep(run, converted);
            bytes += converted;
        }
        i += run.size();
    }
}

std::string EncodeLines(const std::vector<std::string>& lines)
{
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : lines) {
        AppendCp932(bytes, line);
        bytes += "\r\n";
    }
    return bytes;
}

// The bytes of a whole file.
std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw KorvelError("ファイルを開けません: " + PathText(file));
    std::string bytes;
    // An ordinary file is read in one piece; anything else byte by byte.
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(file, error) && !error;
    std::streamoff size = -1;
    if (regular) {
        in.seekg(0, std::ios::end);
        size = in.tellg();
        in.seekg(0, std::ios::beg);
    }
    if (size > 0 && in) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        // A file that grew while it was read: the rest as well.
        if (in) bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.eof()) in.clear(in.rdstate() & ~(std::ios::eofbit | std::ios::failbit));
    } else {
        in.clear();
        in.seekg(0, std::ios::beg);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) throw KorvelError("ファイルを読めません: " + PathText(file));
    return bytes;
}

// Converts the bytes of a file (split at the line ends) to UTF-8 lines.
std::vector<std::string> SplitLines(const std::filesystem::path& file, const std::string& bytes)
{
    // LF and CR never occur inside a two-byte Shift-JIS character, so the
    // bytes can be split before they are converted.
    const bool ascii = IsAscii(bytes);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        std::size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        const std::string_view line = std::string_view(bytes).substr(start, stop - start);
        if (ascii) {
            lines.emplace_back(line);
        } else {
            try {
                lines.push_back(Cp932ToUtf8(line));
            } catch (const KorvelError& e) {
                throw KorvelError(PathText(file) + " の " + Decimal(lines.size() + 1) + " 行目: " + e.what());
            }
        }
        start = next;
    }
    return lines;
}

// Takes one pending injected failure of that kind, when there is one.
bool TakeInjected(std::atomic<int>& pending)
{
    for (int left = pending.load(); left > 0;) {
        if (pending.compare_exchange_weak(left, left - 1)) return true;
    }
    return false;
}

// Writes all bytes to fd; false (errno set) on failure, an injected failure
// included.
bool WriteAll(int fd, std::string_view bytes)
{
    const bool inject = TakeInjected(g_failNextWrites);
    if (inject) bytes = bytes.substr(0, bytes.size() / 2);
    // A shortened write puts down half and says it put down all.
    if (TakeInjected(g_shortenNextWrites)) bytes = bytes.substr(0, bytes.size() / 2);
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (inject) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

// Makes what was written to fd reach the disk; false (errno set) on failure,
// an injected failure included.
bool SyncToDisk(int fd)
{
    if (TakeInjected(g_failNextSyncs)) {
        errno = EIO;
        return false;
    }
    return ::fsync(fd) == 0;
}

[[noreturn]] void WriteFailed(const std::filesystem::path& file, int error)
{
    throw KorvelError("ファイルに書き込めません: " + PathText(file) + "（" + std::strerror(error) + "）");
}

[[noreturn]] void RefuseLink(const std::filesystem::path& file)
{
    throw KorvelError("シンボリックリンクには書き込みません: " + PathText(file) +
                      "（リンクとその先はそのままです）");
}

bool IsLink(const std::filesystem::path& file)
{
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The whole file from bytes, through the one checked writer.
void WriteWhole(const std::filesystem::path& file, std::string_view bytes, FileStream::Mode mode)
{
    FileStream out(file, mode);
    out.Bytes(bytes);
    out.Finish();
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    AppendCp932(out, utf8);
    return out;
}

std::string Cp932ToUtf8(std::string_view bytes)
{
    if (IsAscii(bytes)) return std::string(bytes);
    // ASCII runs are copied; only the runs of other characters are converted.
    // A run ends at an ASCII byte that is not the second byte of a two-byte
    // character, so that it holds whole characters, and CP932 keeps no state
    // from one character to the next: the text is that of the whole converted
    // at once, and a failure is found at the same place.
    const auto isLead = [](unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    RunCache& cache = DecodedRuns();
    std::string converted;
    std::size_t bad = 0;
    bool failed = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t ascii = AsciiRun(bytes, i);
        out.append(bytes.substr(i, ascii));
        i += ascii;
        if (i == bytes.size()) break;
        const std::size_t start = i;
        while (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0x80) != 0) {
            i += isLead(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        }
        i = std::min(i, bytes.size());
        const std::string_view run = bytes.substr(start, i - start);
        if (const std::string* known = cache.Find(run)) {
            out += *known;
            continue;
        }
        if (!FromCp932().Convert(run, converted, bad)) {
            bad += start;
            failed = true;
            break;
        }
        cache.Keep(run, converted);
        out += converted;
    }
    if (failed) {
        std::string shown = Hex(static_cast<unsigned char>(bytes[bad]), 2);
        if (bad + 1 < bytes.size()) shown += " " + Hex(static_cast<unsigned char>(bytes[bad + 1]), 2);
        throw KorvelError("Shift-JIS として読めないバイトがあります（位置 " + Decimal(bad) + ": " + shown + "）");
    }
    return out;
}

bool FitsCp932(std::string_view utf8, std::string* firstBad)
{
    if (IsAscii(utf8)) return true;
    std::string out;
    std::size_t bad = 0;
    if (ToCp932().Convert(utf8, out, bad)) return true;
    if (firstBad != nullptr) {
        char32_t cp = 0;
        std::size_t len = bad < utf8.size() ? DecodeUtf8(utf8, bad, cp) : 0;
        *firstBad = std::string(utf8.substr(bad, len == 0 ? 1 : len));
    }
    return false;
}

bool HeldByCp932(std::string_view utf8, std::string* firstBad)
{
    if (IsAscii(utf8)) return true;
    if (!FitsCp932(utf8, firstBad)) return false;
    std::string bytes;
    std::string back;
    std::size_t bad = 0;
    if (ToCp932().Convert(utf8, bytes, bad) && FromCp932().Convert(bytes, back, bad) && back == utf8) return true;
    // Character by character, for the first one that comes back otherwise.
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = std::max<std::size_t>(DecodeUtf8(utf8, i, cp), 1);
        const std::string_view one = utf8.substr(i, len);
        if (!ToCp932().Convert(one, bytes, bad) || !FromCp932().Convert(bytes, back, bad) || back != one) {
            if (firstBad != nullptr) *firstBad = std::string(one);
            return false;
        }
        i += len;
    }
    if (firstBad != nullptr) firstBad->clear();
    return false;
}

namespace {

int CharWidth(std::string_view utf8, std::size_t i, std::size_t& len)
{
    char32_t cp = 0;
    len = DecodeUtf8(utf8, i, cp);
    if (len == 0) {
        len = 1;  // a stray byte counts as one
        return 1;
    }
    if (cp < 0x80) return 1;
    if (cp >= 0xFF61 && cp <= 0xFF9F) return 1;  // half-width katakana
    return 2;
}

}  // namespace

int SjisWidth(std::string_view utf8)
{
    if (IsAscii(utf8)) return static_cast<int>(utf8.size());
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = 0;
        width += CharWidth(utf8, i, len);
        i += len;
    }
    return width;
}

std::string SjisLeft(std::string_view utf8, int bytes)
{
    int width = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t len = 0;
        int w = CharWidth(utf8, i, len);
        if (width + w > bytes) break;
        width += w;
        i += len;
    }
    return std::string(utf8.substr(0, i));
}

std::vector<std::string> ReadLines(const std::filesystem::path& file)
{
    return SplitLines(file, ReadBytes(file));
}

std::string ReadText(const std::filesystem::path& file)
{
    std::string bytes = ReadBytes(file);
    if (IsAscii(bytes)) return bytes;
    // Line by line (ends included): an ASCII line is copied, only the others
    // go through the converter. CR and LF never occur inside a two-byte
    // character and CP932 keeps no state from one character to the next, so
    // the text is the same as that of the whole file converted at once.
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    std::string converted;
    const std::string_view all(bytes);
    std::size_t bad = 0;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? all.size() : end + 1;
        const std::string_view line = all.substr(start, next - start);
        if (IsAscii(line)) {
            text.append(line);
        } else if (FromCp932().Convert(line, converted, bad)) {
            text.append(converted);
        } else {
            SplitLines(file, bytes);  // raises the error naming the line
            throw KorvelError("Shift-JIS として読めないバイトがあります: " + PathText(file));
        }
        start = next;
    }
    return text;
}

std::vector<std::string_view> LineViews(std::string_view text)
{
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        if (end > start && text[end - 1] == '\r') --end;
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

FileLines::FileLines(const std::filesystem::path& file)
{
    // Mapped, the bytes are neither copied nor put in fresh memory (whose
    // first touch costs a fault on every page); what cannot be mapped is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* mapped = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                m_mapped.data = mapped;
                m_mapped.size = static_cast<std::size_t>(st.st_size);
            }
        }
        ::close(fd);
    }
    if (m_mapped.data == nullptr) m_bytes = ReadBytes(file);
    // Split as SplitLines splits (LF and CR never occur inside a two-byte
    // character), converting only the lines that are not ASCII.
    const std::string_view all =
        m_mapped.data != nullptr ? std::string_view(static_cast<const char*>(m_mapped.data), m_mapped.size)
                                 : std::string_view(m_bytes);
    // Room for every line at once: the line feeds are counted by memchr,
    // which steps over the bytes between them many at a time.
    std::size_t feeds = 0;
    for (const char* p = all.data(), *end = all.data() + all.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr; ++p) {
        ++feeds;
    }
    m_lines.reserve(feeds + 1);
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? all.size() : end + 1;
        if (end == std::string_view::npos) end = all.size();
        if (end > start && all[end - 1] == '\r') --end;
        const std::string_view line = all.substr(start, end - start);
        if (IsAscii(line)) {
            m_lines.push_back(line);
        } else {
            try {
                m_converted.push_back(Cp932ToUtf8(line));
            } catch (const KorvelError& e) {
                throw KorvelError(PathText(file) + " の " + Decimal(m_lines.size() + 1) + " 行目: " + e.what());
            }
            m_lines.push_back(m_converted.back());
        }
        start = next;
    }
}

bool RecordLines::IsUndecodable(std::size_t lineNumber) const
{
    return std::binary_search(Undecodable.begin(), Undecodable.end(), lineNumber);
}

RecordLines ReadRecordLines(const std::filesystem::path& file, std::uintmax_t maxBytes)
{
    // Opened without waiting (a FIFO would wait for a writer) and looked at
    // before anything is read: only an ordinary file has an end to read to.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        throw KorvelError("ファイルを開けません: " + PathText(file) + "（" + std::strerror(error) + "）");
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw KorvelError("通常のファイルではないため読み込みません: " + PathText(file));
    const auto tooLarge = [&] {
        throw KorvelError("ファイルが大きすぎるため読み込みません（" + Decimal(static_cast<std::size_t>(maxBytes)) +
                          " バイトまで）: " + PathText(file));
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) tooLarge();
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // a file that grows while it is read, up to the bound
            if (got > maxBytes) tooLarge();
            bytes.resize(std::min<std::uintmax_t>(bytes.size() * 2 + 4096, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            throw KorvelError("ファイルを読めません: " + PathText(file) + "（" + std::strerror(error) + "）");
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) tooLarge();
    bytes.resize(got);

    // CR and LF never occur inside a two-byte character, so the bytes are
    // split before they are converted, one line at a time.
    RecordLines read;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        const std::size_t stop = end == std::string::npos ? bytes.size() : end;
        std::string line = bytes.substr(start, stop - start);
        start = stop + 1;
        if (end != std::string::npos && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
        std::string text;
        try {
            text = Cp932ToUtf8(line);
        } catch (const KorvelError&) {
            read.Undecodable.push_back(read.Lines.size() + 1);
        }
        read.Lines.push_back(std::move(text));
        read.Bytes.push_back(std::move(line));
    }
    return read;
}

RecordLines RecordLinesOf(const std::vector<std::string>& utf8Lines)
{
    RecordLines read;
    read.Lines = utf8Lines;
    read.Bytes.reserve(utf8Lines.size());
    for (const std::string& line : utf8Lines) {
        try {
            read.Bytes.push_back(Utf8ToCp932(line));
        } catch (const KorvelError&) {
            read.Bytes.push_back(line);
        }
    }
    return read;
}

FileLines::Mapping::~Mapping()
{
    if (data != nullptr) ::munmap(data, size);
}

void WriteText(const std::filesystem::path& file, std::string_view utf8)
{
    if (IsAscii(utf8)) {
        WriteWhole(file, utf8, FileStream::Mode::Replace);
    } else {
        WriteWhole(file, Utf8ToCp932(utf8), FileStream::Mode::Replace);
    }
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    WriteWhole(file, EncodeLines(lines), FileStream::Mode::Replace);
}

void AppendLines(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    WriteWhole(file, EncodeLines(lines), FileStream::Mode::Append);
}

void WriteLinesAtomic(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    WriteWhole(file, EncodeLines(lines), FileStream::Mode::ReplaceSynced);
}

void WriteBytesAtomic(const std::filesystem::path& file, std::string_view bytes)
{
    WriteWhole(file, bytes, FileStream::Mode::ReplaceSynced);
}

void WriteLinesAtomicUnsynced(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    WriteWhole(file, EncodeLines(lines), FileStream::Mode::Replace);
}

void WriteBytesAtomicUnsynced(const std::filesystem::path& file, std::string_view bytes)
{
    WriteWhole(file, bytes, FileStream::Mode::Replace);
}

namespace {

// What a stream gathers before it writes.
constexpr std::size_t kStreamBlock = std::size_t{1} << 18;

}  // namespace

FileStream::FileStream(const std::filesystem::path& file, Mode mode, Link link) : m_file(file), m_mode(mode)
{
    if (Replacing()) {
        mode_t permissions = 0644;
        struct stat old {};
        if (::lstat(file.c_str(), &old) == 0) {
            // Renaming over a link would replace the link; unless asked to,
            // leave it and refuse.
            if (S_ISLNK(old.st_mode)) {
                if (link == Link::Refuse) RefuseLink(file);
            } else {
                permissions = old.st_mode & 07777;
            }
        }
        const std::filesystem::path folder = file.parent_path();
        const std::string name = "." + file.filename().string() + ".XXXXXX";
        m_temp = (folder.empty() ? std::filesystem::path(name) : folder / name).string();
        m_fd = ::mkstemp(m_temp.data());
        if (m_fd < 0) WriteFailed(file, errno);
        if (::fchmod(m_fd, permissions) != 0) Fail(errno);
    } else {
        const int flags = mode == Mode::Append ? O_CREAT | O_APPEND : O_CREAT | O_TRUNC;
        m_fd = ::open(file.c_str(), flags | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (m_fd < 0) {
            const int error = errno;
            if (error == ELOOP && IsLink(file)) RefuseLink(file);
            WriteFailed(file, error);
        }
        struct stat st {};
        if (mode == Mode::Append) {
            if (::fstat(m_fd, &st) != 0) Fail(errno);
            m_startSize = st.st_size;
        }
    }
    m_pending.reserve(kStreamBlock + kStreamBlock / 4);
}

FileStream::~FileStream()
{
    if (!m_finished) Abandon();
}

void FileStream::Abandon() noexcept
{
    if (m_fd < 0) return;
    if (m_mode == Mode::Append) {
        // Nothing of an unfinished stream stays behind the file's old end.
        [[maybe_unused]] const int cut = ::ftruncate(m_fd, m_startSize);
    }
    ::close(m_fd);
    m_fd = -1;
    if (Replacing()) ::unlink(m_temp.c_str());
}

void FileStream::SetPermissions(unsigned mode)
{
    if (m_fd < 0) WriteFailed(m_file, EBADF);
    if (Replacing() && ::fchmod(m_fd, static_cast<mode_t>(mode & 07777)) != 0) Fail(errno);
}

void FileStream::Fail(int error)
{
    Abandon();
    m_finished = true;
    WriteFailed(m_file, error);
}

void FileStream::Put(std::string_view bytes)
{
    if (!WriteAll(m_fd, bytes)) Fail(errno);
    m_produced += bytes.size();
}

void FileStream::Flush()
{
    if (m_pending.empty()) return;
    Put(m_pending);
    m_pending.clear();
}

void FileStream::Line(std::string_view utf8)
{
    if (m_fd < 0) WriteFailed(m_file, EBADF);
    AppendCp932(m_pending, utf8);
    m_pending += "\r\n";
    if (m_pending.size() >= kStreamBlock) Flush();
}

void FileStream::Bytes(std::string_view bytes)
{
    if (m_fd < 0) WriteFailed(m_file, EBADF);
    if (bytes.size() >= kStreamBlock) {
        // A long run goes out as it is, not copied through the buffer.
        Flush();
        Put(bytes);
        return;
    }
    m_pending.append(bytes);
    if (m_pending.size() >= kStreamBlock) Flush();
}

char* FileStream::Room(std::size_t size)
{
    if (m_fd < 0) WriteFailed(m_file, EBADF);
    m_roomStart = m_pending.size();
    m_pending.resize(m_roomStart + size);
    return m_pending.data() + m_roomStart;
}

void FileStream::Commit(std::size_t written)
{
    m_pending.resize(m_roomStart + written);
    if (m_pending.size() >= kStreamBlock) Flush();
}

void FileStream::Finish(const std::function<void()>& beforeRename)
{
    if (m_fd < 0) WriteFailed(m_file, EBADF);
    // An empty file is a write too (what a failure is injected into).
    if (m_produced == 0 && m_pending.empty()) Put({});
    Flush();
    // What the file holds is checked before it counts as written: the bytes
    // on the disk where the user keeps them, and the size the stream made.
    if (m_mode == Mode::ReplaceSynced && !SyncToDisk(m_fd)) Fail(errno);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) Fail(errno);
    const std::uint64_t expected = m_produced + static_cast<std::uint64_t>(m_startSize);
    if (static_cast<std::uint64_t>(st.st_size) != expected) {
        Abandon();
        m_finished = true;
        throw KorvelError("ファイルに書き込めません: " + PathText(m_file) + "（書き込まれた大きさ " +
                          Decimal(static_cast<std::size_t>(st.st_size)) + " バイトが、書き出した " +
                          Decimal(static_cast<std::size_t>(expected)) + " バイトと違います）");
    }
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0) {
        const int error = errno;
        // The file is put back as it was, as far as it still can be.
        if (m_mode == Mode::Append) [[maybe_unused]] const int cut = ::truncate(m_file.c_str(), m_startSize);
        if (Replacing()) ::unlink(m_temp.c_str());
        m_finished = true;
        WriteFailed(m_file, error);
    }
    if (Replacing()) {
        try {
            if (beforeRename) beforeRename();
        } catch (...) {
            ::unlink(m_temp.c_str());
            m_finished = true;
            throw;
        }
        if (::rename(m_temp.c_str(), m_file.c_str()) != 0) {
            const int error = errno;
            ::unlink(m_temp.c_str());
            m_finished = true;
            WriteFailed(m_file, error);
        }
    }
    m_finished = true;
}

bool IsAtomicTemporaryName(std::string_view name)
{
    constexpr std::size_t kSuffix = 6;
    if (name.size() < 1 + 1 + 1 + kSuffix || name.front() != '.') return false;
    const std::string_view suffix = name.substr(name.size() - kSuffix);
    for (char c : suffix) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum) return false;
    }
    return name[name.size() - kSuffix - 1] == '.';
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& folder, long minimumAgeSeconds, std::string_view ending)
{
    namespace fs = std::filesystem;
    struct stat dir {};
    if (::lstat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) return 0;
    std::error_code error;
    std::vector<fs::path> stale;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& entry = it->path();
        const std::string name = entry.filename().string();
        if (!IsAtomicTemporaryName(name)) continue;
        if (!std::string_view(name).substr(0, name.size() - 7).ends_with(ending)) continue;
        std::error_code entryError;
        if (!fs::is_regular_file(it->symlink_status(entryError)) || entryError) continue;
        const auto written = fs::last_write_time(entry, entryError);
        if (entryError) continue;
        if (now - written < std::chrono::seconds(minimumAgeSeconds)) continue;
        stale.push_back(entry);
    }
    int removed = 0;
    for (const fs::path& file : stale) {
        if (::unlink(file.c_str()) == 0) ++removed;
    }
    return removed;
}

namespace testing {

void FailNextWrites(int count) { g_failNextWrites.store(count < 0 ? 0 : count); }

void FailNextSyncs(int count) { g_failNextSyncs.store(count < 0 ? 0 : count); }

void ShortenNextWrites(int count) { g_shortenNextWrites.store(count < 0 ? 0 : count); }

int PendingWriteFailures() { return g_failNextWrites.load(); }

}  // namespace testing

}  // namespace korvel::textfile
