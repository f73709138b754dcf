// File-system helpers of the model store.
#include "core/fileops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "core/paths.h"
#include "platform/error.h"
#include "platform/textfile.h"

namespace korvel::core {

namespace fs = std::filesystem;

fs::path FsPath(const std::string& text) { return fs::path(text); }

void AddTrailingSlash(std::string& folder)
{
    if (!folder.empty() && folder.back() != '/') folder += '/';
}

std::string WithTrailingSlash(std::string folder)
{
    AddTrailingSlash(folder);
    return folder;
}

bool FileExists(const std::string& path)
{
    if (path.empty()) return false;
    std::error_code error;
    return fs::is_regular_file(FsPath(path), error);
}

bool FolderExists(const std::string& path)
{
    if (path.empty()) return false;
    std::error_code error;
    return fs::is_directory(FsPath(path), error);
}

void RemoveFileIfExists(const std::string& path)
{
    std::error_code error;
    fs::remove(FsPath(path), error);
    if (error) ThrowFileError("ファイルを削除できません", path, error);
}

void RemoveFileOnly(const std::string& path)
{
    std::error_code error;
    const auto status = fs::symlink_status(FsPath(path), error);
    if (error || !(fs::is_regular_file(status) || fs::is_symlink(status))) return;
    fs::remove(FsPath(path), error);
}

namespace {

testing::FileStepHook& StepHook()
{
    static testing::FileStepHook hook;
    return hook;
}

}  // namespace

void CopyReplacing(const std::string& source, const std::string& target, bool sync)
{
    const std::string files = source + " -> " + target;
    const auto fail = [&](int error) {
        ThrowFileError("ファイルを複写できません", files, std::error_code(error, std::generic_category()));
    };

    // Only a file or a link is replaced: a folder, a FIFO or a device in the
    // target's place stays as it is and the copy fails.
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
        fail(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    }
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) fail(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{in};
    // Only an ordinary file is copied (a folder, a FIFO or a device is not).
    struct stat info {};
    if (::fstat(in, &info) != 0) fail(errno);
    if (!S_ISREG(info.st_mode)) fail(EINVAL);
    bool stepping = false;  // the tests' step hook, whose failure goes on as it is
    try {
        // The copy goes through the one checked writer: beside the target,
        // checked, then renamed over it (a link in the target's place is
        // replaced, never written through).
        textfile::FileStream out(FsPath(target),
                                 sync ? textfile::FileStream::Mode::ReplaceSynced : textfile::FileStream::Mode::Replace,
                                 textfile::FileStream::Link::Replace);
        out.SetPermissions(info.st_mode & 07777);
        constexpr std::size_t kBlock = std::size_t{1} << 18;
        for (;;) {
            char* room = out.Room(kBlock);
            const ssize_t got = ::read(in, room, kBlock);
            if (got < 0) {
                out.Commit(0);
                if (errno == EINTR) continue;
                fail(errno);
            }
            out.Commit(static_cast<std::size_t>(got));
            if (got == 0) break;
        }
        out.Finish([&] {
            stepping = true;
            FileStep("copy", target);
            stepping = false;
        });
    } catch (const KorvelError& error) {
        if (stepping || std::string_view(error.what()).starts_with("ファイルを複写できません")) throw;
        throw KorvelError("ファイルを複写できません: " + files + " (" + error.what() + ")");
    }
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) ThrowFileError("フォルダを書き込めません", folder, std::error_code(errno, std::generic_category()));
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0) ThrowFileError("フォルダを書き込めません", folder, std::error_code(error, std::generic_category()));
}

namespace testing {
void SetFileStepHook(FileStepHook hook) { StepHook() = std::move(hook); }
}  // namespace testing

void FileStep(const std::string& what, const std::string& path)
{
    if (StepHook()) StepHook()(what, path);
}

namespace {
const std::string& RequireFolder(const std::string& folder, const char* name)
{
    if (folder.empty() || folder.back() != '/') {
        throw std::logic_error(std::string(name) + " is not set up: \"" + folder + "\"");
    }
    return folder;
}
}  // namespace

std::string SettingsFile(const std::string& name) { return RequireFolder(SettingsFolder, "SettingsFolder") + name; }

std::string WorkFile(const std::string& name) { return RequireFolder(WorkFolder, "WorkFolder") + name; }

bool IsSymbolicLink(const std::string& path)
{
    std::string text = path;
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    if (text.empty()) return false;
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(FsPath(text), error));
}

void RefuseLinkedFolder(const std::string& folder)
{
    if (IsSymbolicLink(folder)) {
        throw KorvelError("プログラムのフォルダがシンボリックリンクになっているため、使えません: " + folder +
                          "\nリンクを削除してから、やり直してください。");
    }
}

void ThrowFileError(const std::string& what, const std::string& path, const std::error_code& error)
{
    throw KorvelError(what + ": " + path + " (" + error.message() + ")");
}

void DeleteWorkFolderFiles(const std::string& folder)
{
    const bool isWorkFolder = folder.size() > 4 && (folder.ends_with("/WK/") || folder.ends_with("/AN/"));
    if (!isWorkFolder) {
        throw std::logic_error("DeleteWorkFolderFiles: not a work folder: " + folder);
    }
    const fs::path dir = FsPath(folder.substr(0, folder.size() - 1));
    std::error_code error;
    const fs::file_status status = fs::symlink_status(dir, error);
    if (error || !fs::exists(status)) return;  // a missing folder has no files
    if (fs::is_symlink(status)) {
        throw KorvelError("作業フォルダがシンボリックリンクです: " + folder);
    }
    if (!fs::is_directory(status)) return;
    std::vector<fs::path> files;
    fs::directory_iterator it(dir, error);
    if (error) ThrowFileError("フォルダを読めません", folder, error);
    for (; it != fs::directory_iterator(); it.increment(error)) {
        const fs::file_status entry = it->symlink_status(error);
        if (error) break;
        if (fs::is_regular_file(entry) || fs::is_symlink(entry)) files.push_back(it->path());
    }
    if (error) ThrowFileError("フォルダを読めません", folder, error);
    for (const fs::path& file : files) {
        fs::remove(file, error);
        if (error) ThrowFileError("ファイルを削除できません", file.string(), error);
    }
}

}  // namespace korvel::core
