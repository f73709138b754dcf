/*
 * Words the question before a project deletion, and names, checks, clears and fills the folder of
 * a project copy. InspectCopyTarget sorts the target into a state and CopyTargetRefusal turns that
 * state into a message. For a target that exists, ClearProjectCopy belongs before
 * CopyProjectFiles, since it would remove the copied files again. Both pass over hidden names and
 * enter a sub-folder only when its name marks it as a result folder. A failed removal or copy ends
 * the work with CopyFailure, and what was done before it is not undone.
 */
#include "project/project_copy.h"

#include <vector>

#include "core/fileops.h"
#include "core/paths.h"
#include "platform/file_set.h"
#include "platform/utility.h"

namespace korvel::project {

namespace fs = std::filesystem;

namespace {

bool IsHiddenName(const fs::path& entry) { return entry.filename().string().starts_with('.'); }

// The ending is compared without regard to case, so "M1.ANA" passes. A name of just ".ana" has
// nothing before the ending and does not.
bool IsResultFolderName(const std::string& name)
{
    return name.size() > 4 && detail::LowerAscii(name.substr(name.size() - 4)) == ".ana";
}

// Stops at one character, so the root "/" is not reduced to an empty text.
std::string WithoutSlash(std::string text)
{
    while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
    return text;
}

// The entries of a folder, in the order of the listing; none when it cannot
// be read.
std::vector<fs::directory_entry> Entries(const fs::path& folder)
{
    // The listing is gathered before the caller acts on it, so removing or adding files cannot
    // disturb a running iteration.
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        entries.push_back(*it);
    }
    return entries;
}

void CopyPlainFiles(const fs::path& from, const fs::path& to)
{
    for (const fs::directory_entry& entry : Entries(from)) {
        if (IsHiddenName(entry.path())) continue;
        std::error_code ec;
        const fs::file_status status = entry.symlink_status(ec);
        if (ec || !fs::is_regular_file(status)) continue;  // links and special files stay behind
        const fs::path target = to / entry.path().filename();
        // A link at the target is replaced as a link: the copy never writes
        // through it.
        const fs::file_status targetStatus = fs::symlink_status(target, ec);
        // The status was taken before the removal and describes the link itself, so a link to a
        // folder is replaced here and does not count as a folder in the next test.
        if (fs::is_symlink(targetStatus)) fs::remove(target, ec);
        if (fs::is_directory(targetStatus)) {
            throw CopyFailure(target.string(), "同名のフォルダがあります");
        }
        // Each file is replaced whole: a copy cut short leaves the old file.
        try {
            core::CopyReplacing(entry.path().string(), target.string());
        } catch (const KorvelError& error) {
            throw CopyFailure(entry.path().string(), error.what());
        }
    }
}

}  // namespace

// The slash added to the start makes the comparison end at a folder border: with start "/data",
// "/data/A.kor/" gives "A.kor", while "/data2/A.kor" keeps its full path. The start folder itself
// also keeps its full path, since nothing would be left of it.
std::string DeletionQuestionName(const std::string& chosenPath, const std::string& startFolder)
{
    const std::string chosen = WithoutSlash(chosenPath);
    std::string start = startFolder;
    if (!start.empty() && start.back() != '/') start += '/';
    if (!start.empty() && chosen.size() > start.size() && chosen.compare(0, start.size(), start) == 0) {
        return chosen.substr(start.size());
    }
    return chosen;
}

std::string DeletionQuestion(const std::string& chosenPath, const std::string& startFolder)
{
    return "プロジェクト " + DeletionQuestionName(chosenPath, startFolder) + " を削除してもいいですか？";
}

// Walks the parts from left to right, a later match replacing an earlier one: "/data/A.kor/" gives
// the parts "data", "A.kor" and an empty one that ends the walk, so the name is "A". A part that
// matches has at least four characters, so the cut cannot run below zero.
std::string SourceProjectName(const std::string& sourceFolder)
{
    std::string name;
    std::size_t start = sourceFolder.starts_with('/') ? 1 : 0;  // the root is no empty part
    while (start <= sourceFolder.size()) {
        const std::size_t end = sourceFolder.find('/', start);
        const std::string part = sourceFolder.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty()) break;
        if (part.find(".kor") != std::string::npos) name = part.substr(0, part.size() - 4);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return name;
}

std::string CopyNameRefusal(const std::string& name)
{
    if (!core::IsPlainPathName(name)) return core::PathNameRefusal(name);
    if (std::string refusal = core::UnheldNameRefusal(name); !refusal.empty()) return refusal;
    for (const char c : name) {
        if (std::string_view(":*?\"<>|").find(c) != std::string_view::npos) {
            return "この名前はフォルダ名に使えません: 「" + name + "」\n（「:」「*」「?」「\"」「<」「>」「|」は使えません）";
        }
    }
    return {};
}

CopyTarget InspectCopyTarget(const fs::path& source, const fs::path& target, const fs::path& dataRoot,
                             const fs::path& settingsFolder)
{
    std::error_code ec;
    // The status is that of the entry itself, so a link whose goal is gone counts as NotAFolder
    // and not as Missing.
    const fs::file_status status = fs::symlink_status(target, ec);
    if (ec || !fs::exists(status)) return CopyTarget::Missing;
    if (fs::is_symlink(status) || !fs::is_directory(status)) return CopyTarget::NotAFolder;
    // Compares the folders themselves, not their spelling, so the source is recognised through
    // another path too.
    if (fs::equivalent(source, target, ec) && !ec) return CopyTarget::SameAsSource;
    const fs::path real = fs::canonical(target, ec);
    if (ec) return CopyTarget::NotAFolder;
    for (const fs::path& kept : {dataRoot, settingsFolder}) {
        if (kept.empty()) continue;
        std::error_code keptError;
        const fs::path keptReal = fs::weakly_canonical(fs::absolute(kept), keptError);
        // The test asks whether the kept folder lies in the target, not the reverse: with the data
        // root "/data", a target "/data/A.kor" is allowed, but "/data" and "/" are protected. A
        // kept folder that cannot be resolved counts as protected.
        if (keptError || detail::IsSameOrBelow(keptReal, real)) return CopyTarget::Protected;
    }
    return CopyTarget::Existing;
}

std::string CopyTargetRefusal(CopyTarget state, const std::string& target)
{
    const std::string shown = WithoutSlash(target);
    switch (state) {
    case CopyTarget::SameAsSource:
        return "コピー元と同じフォルダ " + shown + " にはコピーできません";
    case CopyTarget::NotAFolder:
        return "同名のファイルが存在するため、" + shown + " にはコピーできません";
    case CopyTarget::Protected:
        return "データフォルダまたは設定フォルダ " + shown + " にはコピーできません";
    case CopyTarget::Missing:
    case CopyTarget::Existing:
        break;
    }
    return {};
}

CopyFailure::CopyFailure(const std::string& file, const std::string& reason)
    : KorvelError("ファイル " + file + " をコピーできませんでした\n" + reason), m_file(file)
{
}

void ClearProjectCopy(const fs::path& target, const fs::path& dataRoot, const fs::path& settingsFolder)
{
    for (const fs::directory_entry& entry : Entries(target)) {
        if (IsHiddenName(entry.path())) continue;
        std::error_code ec;
        const fs::file_status status = entry.symlink_status(ec);
        if (ec) continue;
        // A link to a folder has the status of a link, so it skips this branch and is removed
        // below without touching what it points to.
        if (fs::is_directory(status)) {
            if (!IsResultFolderName(entry.path().filename().string())) continue;
            try {
                DeleteFolderTree(entry.path(), DeletableFolder::Result, true,
                                 ProtectedFolders{dataRoot, settingsFolder});
            } catch (const KorvelError& error) {
                throw CopyFailure(entry.path().string(), error.what());
            }
            continue;
        }
        fs::remove(entry.path(), ec);  // plain files, and links as links
        if (ec) throw CopyFailure(entry.path().string(), ec.message());
    }
}

void CopyProjectFiles(const fs::path& source, const fs::path& target)
{
    CopyPlainFiles(source, target);
    for (const fs::directory_entry& entry : Entries(source)) {
        if (IsHiddenName(entry.path())) continue;
        std::error_code ec;
        const fs::file_status status = entry.symlink_status(ec);
        if (ec || !fs::is_directory(status) || !IsResultFolderName(entry.path().filename().string())) continue;
        const fs::path folder = target / entry.path().filename();
        const fs::file_status folderStatus = fs::symlink_status(folder, ec);
        // The result folder must be a real one: through a link the files would land outside the
        // target. An existing real folder is reused.
        if (fs::is_symlink(folderStatus) || (fs::exists(folderStatus) && !fs::is_directory(folderStatus))) {
            throw CopyFailure(folder.string(), "同名のファイルがあります");
        }
        // The status query may have left an error for a folder that is not there yet. For a folder
        // already present create_directory returns false without an error, so ec decides, not the
        // return value.
        ec.clear();
        fs::create_directory(folder, ec);
        if (ec) throw CopyFailure(folder.string(), ec.message());
        // A set of design files whose replacement was cut short, in either
        // folder, is finished first: the copy takes a whole set, and nothing
        // left in the target replaces a copied file later.
        for (const fs::path& each : {entry.path(), folder}) {
            try {
                fileset::FinishReplacement(each);
            } catch (const KorvelError& error) {
                throw CopyFailure(each.string(), error.what());
            }
        }
        CopyPlainFiles(entry.path(), folder);
    }
}

}  // namespace korvel::project
