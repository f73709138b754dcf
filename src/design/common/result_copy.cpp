/*
 * Turns lists of file names into fileset::Change entries and hands them to ReplaceInFolder, which
 * has the set replaced in one step and reports success as a bool. The two CopyIntoFolder functions
 * fail silently; CopyDesignResults also tells the user.
 */
#include "design/common/result_copy.h"

#include <filesystem>
#include <vector>

#include "platform/error.h"
#include "platform/file_set.h"
#include "platform/ui_port.h"

namespace korvel::design {

namespace fs = std::filesystem;

namespace {

// Replaces the files of the folder as one set; false when it was not.
bool ReplaceInFolder(const std::string& folder, const std::vector<fileset::Change>& changes)
{
    // Stops before an empty path, which names no folder, reaches the file set.
    if (folder.empty()) return false;
    try {
        fileset::ReplaceTogether(fs::path(folder), changes);
    } catch (const KorvelError&) {
        return false;
    }
    return true;
}

}  // namespace

bool CopyIntoFolder(const std::string& source, const std::string& folder, const std::string& name)
{
    return ReplaceInFolder(folder, {{name, source}});
}

bool CopyIntoFolderTogether(const std::vector<std::string>& sources, const std::string& folder)
{
    std::vector<fileset::Change> changes;
    for (const std::string& source : sources) changes.push_back({fs::path(source).filename().string(), source});
    return ReplaceInFolder(folder, changes);
}

bool CopyDesignResults(const std::string& work, const std::string& folder, const std::vector<std::string>& names,
                       const std::string& title, const std::vector<std::string>& removed)
{
    std::vector<fileset::Change> changes;
    // Work folder and name are joined as plain text, so `work` must end with its separator.
    for (const std::string& name : names) changes.push_back({name, work + name});
    // An empty source marks a file that is to go from the folder rather than be replaced.
    for (const std::string& name : removed) changes.push_back({name, {}});
    if (ReplaceInFolder(folder, changes)) return true;
    std::string text = "断面算定結果を結果フォルダにコピーできませんでした\n" + folder;
    for (const auto& name : names) text += "\n" + name;
    ui::MsgBox(text, ui::Buttons::Ok, title, ui::Icon::Critical);
    return false;
}

}  // namespace korvel::design
