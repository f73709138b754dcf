// File-system helpers of the model store.
#include "core/fileops.h"

#include <stdexcept>
#include <vector>

#include "core/paths.h"
#include "platform/error.h"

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

void CopyReplacing(const std::string& source, const std::string& target)
{
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(FsPath(target), error))) {
        fs::remove(FsPath(target), error);
        if (error) ThrowFileError("ファイルを削除できません", target, error);
    }
    fs::copy_file(FsPath(source), FsPath(target), fs::copy_options::overwrite_existing, error);
    if (error) ThrowFileError("ファイルを複写できません", source + " -> " + target, error);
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
