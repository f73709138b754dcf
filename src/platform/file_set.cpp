// Replacing the files of a set as one, through a record put in place last.
#include "platform/file_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/error.h"

namespace korvel::fileset {

namespace fs = std::filesystem;

namespace {

// The record of a replacement under way.
constexpr const char* RecordName = ".FILESET";
constexpr std::string_view RecordHeading = "KORVEL FILE SET 1";
constexpr std::string_view PutKey = "PUT ";
constexpr std::string_view RemoveKey = "REMOVE ";
constexpr std::string_view RecordEnd = "END";
// A new file's temporary name: "." & its name & "~" & six letters or digits.
constexpr std::size_t SuffixLength = 6;

testing::StepHook& Hook()
{
    static testing::StepHook hook;
    return hook;
}

void Step(const std::string& what, const fs::path& path)
{
    if (Hook()) Hook()(what, path.string());
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error)
{
    throw KorvelError(what + ": " + path + " (" + std::strerror(error) + ")");
}

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.front() == '.') return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || u < 0x20 || u == 0x7F;
    });
}

// The name a temporary name stands for; none when it is no temporary name.
std::optional<std::string> NameOfTemporary(std::string_view temp)
{
    if (temp.size() < 1 + 1 + 1 + SuffixLength || temp.front() != '.') return std::nullopt;
    const std::string_view suffix = temp.substr(temp.size() - SuffixLength);
    const bool alnum = std::all_of(suffix.begin(), suffix.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    if (!alnum || temp[temp.size() - SuffixLength - 1] != '~') return std::nullopt;
    const std::string_view name = temp.substr(1, temp.size() - SuffixLength - 2);
    if (!IsPlainFileName(name)) return std::nullopt;
    return std::string(name);
}

// Writes all bytes, going on after an interrupted or short write; the errno
// of a failure, else 0.
int WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail("フォルダを書き込めません", folder.string(), errno);
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0) Fail("フォルダを書き込めません", folder.string(), error);
}

// True for a real folder (not a symbolic link to one).
bool IsRealFolder(const fs::path& folder)
{
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// What a record says: the new files by their temporary names, then the
// names of the files that go.
struct Record {
    std::vector<std::string> Puts;
    std::vector<std::string> Removes;
};

std::string RecordBytes(const Record& record)
{
    std::string bytes(RecordHeading);
    bytes += '\n';
    for (const std::string& temp : record.Puts) bytes += std::string(PutKey) + temp + "\n";
    for (const std::string& name : record.Removes) bytes += std::string(RemoveKey) + name + "\n";
    bytes += std::string(RecordEnd) + "\n";
    return bytes;
}

// The record in the folder; none when there is none. A record that does not
// read as one whole is none either (it was never put in place: only a whole
// one is renamed there), and goes.
std::optional<Record> ReadRecord(const fs::path& file)
{
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("ファイルを読めません", file.string(), errno);
    }
    std::string bytes;
    if (S_ISREG(info.st_mode)) {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) Fail("ファイルを読めません", file.string(), EIO);
    }
    std::vector<std::string_view> lines;
    for (std::size_t from = 0; from < bytes.size();) {
        const std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos) break;  // a last line without its end: not whole
        lines.push_back(std::string_view(bytes).substr(from, end - from));
        from = end + 1;
    }
    Record record;
    bool whole = lines.size() >= 2 && lines.front() == RecordHeading && lines.back() == RecordEnd &&
                 !bytes.empty() && bytes.back() == '\n';
    for (std::size_t i = 1; whole && i + 1 < lines.size(); ++i) {
        if (lines[i].starts_with(PutKey) && NameOfTemporary(lines[i].substr(PutKey.size()))) {
            record.Puts.emplace_back(lines[i].substr(PutKey.size()));
        } else if (lines[i].starts_with(RemoveKey) && IsPlainFileName(lines[i].substr(RemoveKey.size()))) {
            record.Removes.emplace_back(lines[i].substr(RemoveKey.size()));
        } else {
            whole = false;
        }
    }
    if (whole) return record;
    ::unlink(file.c_str());
    return std::nullopt;
}

// Renames every new file over its old one and removes the files that go;
// a step already made (a temporary file gone, a file already removed) is
// passed over. Then the record goes.
void CarryOut(const fs::path& folder, const Record& record)
{
    for (const std::string& temp : record.Puts) {
        const fs::path to = folder / *NameOfTemporary(temp);
        Step("set-rename", to);
        if (::rename((folder / temp).c_str(), to.c_str()) != 0 && errno != ENOENT)
            Fail("ファイルの名前を変えられません", (folder / temp).string() + " -> " + to.string(), errno);
    }
    for (const std::string& name : record.Removes) {
        const fs::path file = folder / name;
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) continue;
        Step("set-remove", file);
        if (::unlink(file.c_str()) != 0 && errno != ENOENT) Fail("ファイルを削除できません", file.string(), errno);
    }
    SyncFolder(folder);
    Step("set-done", folder / RecordName);
    if (::unlink((folder / RecordName).c_str()) != 0 && errno != ENOENT)
        Fail("ファイルを削除できません", (folder / RecordName).string(), errno);
    SyncFolder(folder);
}

// Removes the temporary files of new sets in the folder (ordinary files
// only) last written at least `age` ago.
void RemoveTemporaries(const fs::path& folder, std::chrono::seconds age)
{
    std::error_code error;
    std::vector<fs::path> found;
    const std::time_t now = std::time(nullptr);
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!NameOfTemporary(it->path().filename().string())) continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (now - info.st_mtime >= static_cast<std::time_t>(age.count())) found.push_back(it->path());
    }
    for (const fs::path& file : found) ::unlink(file.c_str());
}

// Copies the source into a new temporary file of the folder for `name`; its
// temporary name. The bytes reach the disk before it returns.
std::string WriteTemporary(const fs::path& folder, const Change& change)
{
    const std::string what = change.Source + " -> " + (folder / change.Name).string();
    const int in = ::open(change.Source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) Fail("ファイルを複写できません", what, errno);
    struct stat info {};
    int error = ::fstat(in, &info) == 0 ? (S_ISREG(info.st_mode) ? 0 : EINVAL) : errno;
    if (error != 0) {
        ::close(in);
        Fail("ファイルを複写できません", what, error);
    }
    std::string temp = (folder / ("." + change.Name + "~XXXXXX")).string();
    const int out = ::mkstemp(temp.data());
    if (out < 0) {
        error = errno;
        ::close(in);
        Fail("ファイルを複写できません", what, error);
    }
    error = ::fchmod(out, info.st_mode & 07777) == 0 ? 0 : errno;
    std::vector<char> block(std::size_t{1} << 18);
    while (error == 0) {
        const ssize_t got = ::read(in, block.data(), block.size());
        if (got < 0) {
            if (errno != EINTR) error = errno;
            continue;
        }
        if (got == 0) break;
        error = WriteAll(out, block.data(), static_cast<std::size_t>(got));
    }
    if (error == 0 && ::fsync(out) != 0) error = errno;
    ::close(in);
    if (::close(out) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        Fail("ファイルを複写できません", what, error);
    }
    return fs::path(temp).filename().string();
}

// Puts the record in place: written whole under a temporary name, then
// renamed to its own name, which is the moment the new set stands.
void PutRecord(const fs::path& folder, const std::string& bytes)
{
    const fs::path file = folder / RecordName;
    std::string temp = (folder / (std::string(RecordName) + "~XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) Fail("ファイルに書き込めません", file.string(), errno);
    int error = WriteAll(fd, bytes.data(), bytes.size());
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) {
        try {
            Step("set-record", file);
        } catch (...) {
            ::unlink(temp.c_str());
            throw;
        }
        if (::rename(temp.c_str(), file.c_str()) != 0) error = errno;
    }
    if (error != 0) {
        ::unlink(temp.c_str());
        Fail("ファイルに書き込めません", file.string(), error);
    }
}

}  // namespace

bool IsReplacementName(std::string_view name) { return !name.empty() && name.front() == '.'; }

bool FinishReplacement(const fs::path& folder, std::chrono::seconds orphanAge)
{
    if (!IsRealFolder(folder)) return false;
    const std::optional<Record> record = ReadRecord(folder / RecordName);
    if (record) CarryOut(folder, *record);
    RemoveTemporaries(folder, orphanAge);
    return record.has_value();
}

void ReplaceTogether(const fs::path& folder, const std::vector<Change>& changes)
{
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) Fail("フォルダがありません", folder.string(), errno);
    if (!S_ISDIR(info.st_mode)) Fail("フォルダではありません", folder.string(), S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR);
    for (const Change& change : changes) {
        if (!IsPlainFileName(change.Name)) throw KorvelError("ファイル名として使えません: " + change.Name);
        struct stat old {};
        const fs::path file = folder / change.Name;
        if (::lstat(file.c_str(), &old) == 0 && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode))
            Fail("ファイルを置き換えられません", file.string(), S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    }
    FinishReplacement(folder);

    Record record;
    try {
        for (const Change& change : changes) {
            if (change.Source.empty()) {
                record.Removes.push_back(change.Name);
                continue;
            }
            Step("set-copy", folder / change.Name);
            record.Puts.push_back(WriteTemporary(folder, change));
        }
        // The new files' names reach the disk before the record that names them.
        SyncFolder(folder);
        PutRecord(folder, RecordBytes(record));
    } catch (...) {
        for (const std::string& temp : record.Puts) ::unlink((folder / temp).c_str());
        throw;
    }
    SyncFolder(folder);
    // The new set stands: what remains is carried out here or, when this is
    // cut short, by the next reader of the folder.
    CarryOut(folder, record);
}

namespace testing {
void SetStepHook(StepHook hook) { Hook() = std::move(hook); }
}  // namespace testing

}  // namespace korvel::fileset
