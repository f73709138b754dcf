// Small file-system helpers of the model store: paths from UTF-8 texts,
// trailing "/", existence tests, copying a file and file-system errors as KorvelError.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace korvel::core {

// The path of a UTF-8 text (Linux paths are bytes; the text is used as is).
std::filesystem::path FsPath(const std::string& text);

// Adds "/" when the text does not end with one (an empty text stays empty).
void AddTrailingSlash(std::string& folder);
std::string WithTrailingSlash(std::string folder);

// True for a regular file (a symbolic link to one counts).
bool FileExists(const std::string& path);
// True for a directory (a symbolic link to one counts); false on any error.
bool FolderExists(const std::string& path);

// Removes a file when it exists (a symbolic link itself, never its target).
void RemoveFileIfExists(const std::string& path);
// Removes a file (or a symbolic link) of that name, quietly: a folder of
// that name, a missing file and a failure to remove are all left alone.
void RemoveFileOnly(const std::string& path);

// Copies one file over the target, replacing a file (or a symbolic link,
// never written through) of the same name; anything else in the target's
// place (a folder, a FIFO) fails the copy. The copy is made in a temporary
// file beside the target and renamed over it, so that the target is at every
// moment the old file or the whole new one, never a part of it; with `sync`
// the new bytes reach the disk before the rename. A failure raises
// KorvelError naming the files and leaves the target as it was.
void CopyReplacing(const std::string& source, const std::string& target, bool sync = true);

// Makes what happened to the entries of a folder (files renamed into it or
// removed from it) reach the disk. A failure raises KorvelError.
void SyncFolder(const std::string& folder);

// SettingsFolder & name, WorkFolder & name. A folder variable that has not
// been set up is a programming error (std::logic_error): the file would land
// in the current folder.
std::string SettingsFile(const std::string& name);
std::string WorkFile(const std::string& name);

// Raises KorvelError when one of the program's own folders (a trailing "/"
// allowed) is a symbolic link: nothing is written into or deleted from it,
// and the link and its target are left as they are. A missing folder passes.
void RefuseLinkedFolder(const std::string& folder);
// True when the path itself (a trailing "/" allowed) is a symbolic link.
bool IsSymbolicLink(const std::string& path);

// Raises KorvelError "<what>: <path> (<reason>)".
[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path, const std::error_code& error);

// Deletes every file (and symbolic link) directly inside one of the
// program's own work folders; sub-folders stay. The folder must end with
// "/WK/" or "/AN/" (std::logic_error otherwise: nothing else is emptied
// this way) and must not itself be a symbolic link (KorvelError).
void DeleteWorkFolderFiles(const std::string& folder);

namespace testing {
// Called before each step that writes, renames or removes a file of a result
// set (the copies of CopyReplacing before their rename, the stamp of a result
// set): `what` names the step, `path` the file it changes. Tests install one
// to make a step fail or to end the process at that step; empty by default.
using FileStepHook = std::function<void(const std::string& what, const std::string& path)>;
void SetFileStepHook(FileStepHook hook);
}  // namespace testing

// Runs the step hook of the tests, when one is installed.
void FileStep(const std::string& what, const std::string& path);

}  // namespace korvel::core
