// Building and seeding the settings-folder tree at start-up.
#include "ui/main/set_folder.h"

#include <string>
#include <system_error>

#include "core/fileops.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/strconv.h"
#include "platform/ui_port.h"

namespace korvel::ui {

namespace {

namespace fs = std::filesystem;

const char* const kExampleProject = "例題－１.kor";
const char* const kSteelFolder = "鋼材TABLE";
const char* const kTimberFolder = "木材TABLE";
const char* const kSteelTables[] = {"H.CSV", "BOX.CSV", "PIPE.CSV", "MIZO.CSV", "YAMA.CSV"};
const char* const kTimberTables[] = {"材種.CSV", "断面.CSV"};

bool IsRealFolder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(p, ec));
}

void CreateFolder(const std::string& folder)
{
    if (core::FolderExists(folder)) return;
    std::error_code ec;
    fs::create_directories(core::FsPath(folder), ec);
    if (ec) core::ThrowFileError("フォルダを作成できません", folder, ec);
}

// A table file is present when the folder holds a file whose name equals it
// in upper case ("pipe.csv" counts as "PIPE.CSV").
bool TablePresent(const fs::path& folder, const std::string& name)
{
    const std::string wanted = StrConvText(name, kStrConvUpper);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        if (!it->is_regular_file(statusError)) continue;
        if (StrConvText(it->path().filename().string(), kStrConvUpper) == wanted) return true;
    }
    return false;
}

// Announces each missing table file and copies it from the program folder;
// a copy that fails leaves the table missing (its readers report it), never
// a part of it.
template <std::size_t N>
void RestoreMissingTables(const fs::path& folder, const fs::path& seed, const char* const (&names)[N],
                          const char* notice)
{
    for (const char* name : names) {
        if (TablePresent(folder, name)) continue;
        MsgBox(std::string(name) + notice, Buttons::Ok);
        try {
            core::CopyReplacing((seed / name).string(), (folder / name).string());
        } catch (const KorvelError&) {
        }
    }
}

// Seeds a table folder when it does not exist yet.
void SeedTableFolder(const std::string& folder, const fs::path& seed)
{
    if (core::FolderExists(folder)) return;
    CreateFolder(folder);
    if (!IsRealFolder(seed)) return;  // the per-file step announces the tables
    std::string source = seed.string();
    std::string target = folder;
    core::CopyFolderTree(source, target);
}

}  // namespace

void CopyMissingFiles(const fs::path& source, const fs::path& target)
{
    if (!IsRealFolder(source)) return;
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) core::ThrowFileError("フォルダを作成できません", target.string(), ec);
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        if (statusError) continue;
        const fs::path to = target / it->path().filename();
        if (fs::is_directory(status)) {
            CopyMissingFiles(it->path(), to);
        } else if (fs::is_regular_file(status)) {
            std::error_code existsError;
            if (fs::exists(fs::symlink_status(to, existsError))) continue;  // never replace
            // Whole or not at all: a copy cut short by a full disk leaves no
            // part of the file that the next start would take as the file.
            core::CopyReplacing(it->path().string(), to.string());
        }
    }
    if (ec) core::ThrowFileError("フォルダを読めません", source.string(), ec);
}

void SeedSettingsFolder(const fs::path& programFolder)
{
    core::SetFolderVariables(core::SettingsFolder);
    const std::string& s = core::SettingsFolder;
    const std::string steelFolder = s + kSteelFolder + "/";
    const std::string timberFolder = s + kTimberFolder + "/";

    CreateFolder(s);
    CreateFolder(core::WorkFolder);
    CreateFolder(core::AnalysisWorkFolder);

    const fs::path dataSeed = programFolder / "DATA";
    if (!core::FolderExists(core::DefaultDataRoot)) {
        CreateFolder(core::DefaultDataRoot);
        CopyMissingFiles(dataSeed, core::FsPath(core::DefaultDataRoot));
    }
    if (!core::FolderExists(core::DefaultDataRoot + kExampleProject)) {
        CopyMissingFiles(dataSeed, core::FsPath(core::DefaultDataRoot));
    }

    SeedTableFolder(steelFolder, programFolder / kSteelFolder);
    SeedTableFolder(timberFolder, programFolder / kTimberFolder);

    RestoreMissingTables(core::FsPath(steelFolder), programFolder / kSteelFolder, kSteelTables,
                         "が鋼材テーブルにありませんので、複写します");
    RestoreMissingTables(core::FsPath(timberFolder), programFolder / kTimberFolder, kTimberTables,
                         "が木材テーブルにありませんので、複写します");
}

}  // namespace korvel::ui
