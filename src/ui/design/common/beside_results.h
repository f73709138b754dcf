// Design data stored in the analysis work folder go beside the model's
// results as well. An analysis empties the work folder and fills it again
// from the model's result folder, so that a condition, a combination or a
// member row stored only in the work folder would be lost at the next
// analysis (or the next opening of the model), whichever way the wizard was
// left.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/fileops.h"
#include "core/paths.h"
#include "design/common/result_copy.h"
#include "platform/error.h"
#include "platform/ui_port.h"

namespace korvel::ui {

// The model's result folder, when the model has a name and its results are
// there; empty otherwise.
inline std::string DesignDataResultsFolder()
{
    if (core::ModelFile.empty()) return {};
    std::string folder;
    try {
        folder = core::ResultFolderPath();
    } catch (const KorvelError&) {
        return {};
    }
    return core::FileExists(folder + "FT031") ? folder : std::string();
}

// Copies design data files of the work folder beside the model's results, as
// one set (when the model has a name and its results are there; a file
// missing from the work folder is passed over), saying so when the copy
// fails: then none of them replaced its copy there.
inline void KeepBesideResults(const std::vector<std::filesystem::path>& files, const std::string& title)
{
    std::vector<std::string> kept;
    for (const std::filesystem::path& file : files)
        if (core::FileExists(file.string())) kept.push_back(file.string());
    if (kept.empty()) return;
    const std::string folder = DesignDataResultsFolder();
    if (folder.empty()) return;
    if (design::CopyIntoFolderTogether(kept, folder)) return;
    std::string text = "断面算定データを結果フォルダにコピーできませんでした";
    for (const std::string& file : kept) text += "\n" + folder + std::filesystem::path(file).filename().string();
    MsgBox(text, Buttons::Ok, title, Icon::Critical);
}

// The same for one file.
inline void KeepBesideResults(const std::filesystem::path& file, const std::string& title)
{
    KeepBesideResults(std::vector<std::filesystem::path>{file}, title);
}

}  // namespace korvel::ui
