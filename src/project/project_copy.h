// The file work of the project commands: which folder a deletion may remove,
// the name of a project copy, and the copy of a project folder (its plain
// files and its models' ".ANA" result folders) with the clearing of a copy it
// replaces.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/error.h"

namespace korvel::project {

namespace detail {

inline std::string LowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

inline std::filesystem::path WithoutTrailingSlash(const std::filesystem::path& path)
{
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// True when `inner` is `outer` or lies below it (both absolute and normal).
inline bool IsSameOrBelow(const std::filesystem::path& inner, const std::filesystem::path& outer)
{
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // the empty part after a final "/"
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace detail

// True when the folder is one the project deletion may remove: a real
// directory (not a symbolic link) whose name ends ".kor" in any case, that is
// neither the data root nor the settings folder nor a folder that holds
// either. A missing folder, a file or a link gives false. Header-only so that
// the main window's command can use it.
inline bool IsDeletableProjectFolder(const std::filesystem::path& folderArgument,
                                     const std::filesystem::path& dataRoot,
                                     const std::filesystem::path& settingsFolder)
{
    namespace fs = std::filesystem;
    const fs::path folder = detail::WithoutTrailingSlash(folderArgument);
    const std::string name = folder.filename().string();
    if (name.size() < 5 || detail::LowerAscii(name.substr(name.size() - 4)) != ".kor") return false;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (ec || fs::is_symlink(status) || !fs::is_directory(status)) return false;
    const fs::path real = fs::canonical(folder, ec);
    if (ec) return false;
    for (const fs::path& kept : {dataRoot, settingsFolder}) {
        if (kept.empty()) return false;
        std::error_code keptError;
        const fs::path keptReal = fs::weakly_canonical(fs::absolute(kept), keptError);
        if (keptError || detail::IsSameOrBelow(keptReal, real)) return false;
    }
    return true;
}

// The name the deletion question gives the chosen folder: its path relative
// to the starting folder (the data root) when it lies below it, otherwise its
// full path; without the final "/".
std::string DeletionQuestionName(const std::string& chosenPath, const std::string& startFolder);

// The question before a project deletion.
std::string DeletionQuestion(const std::string& chosenPath, const std::string& startFolder);

// The project name the name dialog proposes for a source folder: the last
// part of the path containing ".kor" (case-sensitive) without its last four
// characters, up to the first empty part; empty when no part qualifies.
std::string SourceProjectName(const std::string& sourceFolder);

// The message for a project copy name that cannot name a folder (a separator,
// "." or "..", a control or reserved character); empty when the name serves.
// Blanks are part of the name as typed.
std::string CopyNameRefusal(const std::string& name);

// What the copy would meet at its target folder.
enum class CopyTarget {
    Missing,       // the folder is created
    Existing,      // a real directory: replaced after the user's consent
    SameAsSource,  // the source folder itself
    NotAFolder,    // a file, a link or another entry of that name
    Protected,     // the data root, the settings folder or a folder holding either
};
CopyTarget InspectCopyTarget(const std::filesystem::path& source, const std::filesystem::path& target,
                             const std::filesystem::path& dataRoot, const std::filesystem::path& settingsFolder);
// The message for a refused target (empty for Missing and Existing).
std::string CopyTargetRefusal(CopyTarget state, const std::string& target);

// A file of the copy that failed.
class CopyFailure : public KorvelError {
public:
    CopyFailure(const std::string& file, const std::string& reason);
    const std::string& File() const { return m_file; }

private:
    std::string m_file;
};

// Removes what a project copy brings from an existing target: its plain
// files (links as links) and its ".ANA" result folders; hidden entries and the
// other sub-folders stay. A file that cannot be removed raises CopyFailure.
void ClearProjectCopy(const std::filesystem::path& target, const std::filesystem::path& dataRoot,
                      const std::filesystem::path& settingsFolder);

// Copies the plain files that lie directly in source and its ".ANA" result
// folders with their plain files into target, which must exist; files of the
// same name are replaced. Hidden entries, links and other sub-folders are not
// copied. The first file that fails raises CopyFailure.
void CopyProjectFiles(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace korvel::project
