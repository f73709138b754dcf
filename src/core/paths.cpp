// Folders and path files: the folder variables, copying a folder tree,
// emptying the work folders, restoring saved results, DataPath.Ini and
// Ver1DataPath.Ini, and the model's base name.
#include "core/paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "core/fileops.h"
#include "platform/error.h"
#include "platform/field_reader.h"
#include "platform/file_set.h"
#include "platform/folders.h"
#include "platform/strconv.h"
#include "platform/textfile.h"

namespace korvel::core {

namespace fs = std::filesystem;

namespace {

// The first value of a path-file line: to the first "," or the line end,
// blanks at both ends dropped (a quoted value runs to its closing quote).
std::string PathFileValue(const std::string& line)
{
    textfile::FieldReader reader = textfile::FieldReader::FromLine(line);
    if (reader.AtEnd()) return {};
    return reader.Text();
}

// The lines of a path file; nothing when it is missing or cannot be read as
// text (a damaged path file is treated as a missing one).
std::vector<std::string> ReadPathFile(const std::string& path)
{
    if (!FileExists(path)) return {};
    try {
        return textfile::ReadLines(FsPath(path));
    } catch (const KorvelError&) {
        return {};
    }
}

bool IsPlainForm(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool IsPlainName(const std::string& name) { return IsPlainPathName(name); }

// The project folder's name without its trailing "/".
std::string FolderName(const std::string& folder)
{
    return folder.ends_with('/') ? folder.substr(0, folder.size() - 1) : folder;
}

// Raises KorvelError unless the current project folder and model file are
// plain names (either may be empty).
void RequirePlainCurrentNames()
{
    if (!ProjectFolder.empty() && !IsPlainPathName(FolderName(ProjectFolder))) {
        throw KorvelError(PathNameRefusal(ProjectFolder));
    }
    if (!ModelFile.empty() && !IsPlainPathName(ModelFile)) throw KorvelError(PathNameRefusal(ModelFile));
}

// A project folder read from a file: one folder name followed by "/" (a
// trailing "\" written on Windows counts as "/"). Anything that would lead
// out of the data root gives nothing.
std::optional<std::string> CheckedProjectFolder(std::string value)
{
    if (value.empty()) return value;
    if (value.back() == '\\') value.back() = '/';
    if (value.back() != '/') value += '/';
    if (!IsPlainName(value.substr(0, value.size() - 1))) return std::nullopt;
    return value;
}

// The lines of a path file (the data root, the project folder, the model
// file): a name the file would give back as another (a character whose CP932
// form reads back otherwise, "〜" as "～") is not written, nor the names
// after it, so that the next start never takes another folder or model for
// it; it starts without them.
std::vector<std::string> HeldPathLines(std::vector<std::string> lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (textfile::HeldByCp932(lines[i])) continue;
        for (std::size_t k = i; k < lines.size(); ++k) lines[k].clear();
        break;
    }
    return lines;
}

std::optional<std::string> CheckedModelFile(const std::string& value)
{
    if (value.empty() || IsPlainName(value)) return value;
    return std::nullopt;
}

// The names of the sub-folders (wantFolders) or of the ordinary files of a
// folder, sorted; hidden entries (".name") and symbolic links are left out.
std::vector<std::string> FolderEntries(const std::string& folder, bool wantFolders)
{
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(FsPath(folder), error);
    if (error) ThrowFileError("フォルダを読めません", folder, error);
    for (; it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        const fs::file_status status = it->symlink_status(error);
        if (error) break;
        const bool wanted = wantFolders ? fs::is_directory(status) : fs::is_regular_file(status);
        if (wanted && !name.starts_with('.')) names.push_back(name);
    }
    if (error) ThrowFileError("フォルダを読めません", folder, error);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string GetDocumentsFolder() { return folders::DocumentsFolder().string(); }

void SetFolderVariables(const std::string& settingsFolder)
{
    SettingsFolder = WithTrailingSlash(settingsFolder);
    DefaultDataRoot = SettingsFolder + "DATA/";
    WorkFolder = SettingsFolder + "WK/";
    AnalysisWorkFolder = SettingsFolder + "AN/";
}

void CopyFolderTree(std::string& source, std::string& target)
{
    AddTrailingSlash(source);
    AddTrailingSlash(target);

    // The source, each folder followed by its sub-folders (depth first).
    std::vector<std::string> folders{source};
    for (std::size_t i = 0; i < folders.size(); ++i) {
        std::vector<std::string> subs = FolderEntries(folders[i], true);
        for (std::string& sub : subs) sub = folders[i] + sub + "/";
        folders.insert(folders.begin() + static_cast<std::ptrdiff_t>(i) + 1, subs.begin(), subs.end());
    }

    for (const std::string& folder : folders) {
        const std::string relative = folder.substr(source.size());  // "" or "a/b/"
        const std::string targetFolder = target + relative;
        if (!relative.empty() && !FolderExists(targetFolder)) {
            std::error_code error;
            fs::create_directory(FsPath(targetFolder), error);
            if (error) ThrowFileError("フォルダを作成できません", targetFolder, error);
        }
        for (const std::string& name : FolderEntries(folder, false)) {
            CopyReplacing(folder + name, targetFolder + name);
        }
    }
}

void ClearWorkFolder() { DeleteWorkFolderFiles(WorkFolder); }

void ClearAnalysisWorkFolder() { DeleteWorkFolderFiles(AnalysisWorkFolder); }

namespace {

// The base name earlier versions gave a model file: the name in half-width
// characters up to its first ".inp".
std::string EarlierBaseName(const std::string& name)
{
    const std::string converted = StrConvText(name, kStrConvNarrow);
    const std::size_t at = converted.find(".inp");
    if (at == std::string::npos) return name;
    return converted.substr(0, at);
}

bool Absent(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// The base name earlier versions gave the model file `modelFile` of the
// project folder `project`, where it is not its own base name and no other
// model file of the project would have had that folder or listing, by either
// naming; none otherwise (a project folder that cannot be read included).
// Earlier versions kept their folders where letter case makes no difference:
// a model whose base name differs from that one in case alone shared it.
std::optional<std::string> UnclaimedEarlierBaseName(const std::string& project, const std::string& modelFile)
{
    if (!modelFile.ends_with(".inp") || !IsPlainPathName(modelFile)) return std::nullopt;
    const std::string earlier = EarlierBaseName(modelFile);
    if (earlier.empty() || earlier == ModelBaseName(modelFile) || !IsPlainForm(earlier)) return std::nullopt;
    const auto folded = [](const std::string& name) { return StrConvText(name, kStrConvLower); };
    const std::string claimed = folded(earlier);
    std::error_code error;
    for (fs::directory_iterator it(FsPath(project), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name == modelFile || !name.ends_with(".inp")) continue;
        if (folded(EarlierBaseName(name)) == claimed || folded(ModelBaseName(name)) == claimed) return std::nullopt;
    }
    if (error) return std::nullopt;
    return earlier;
}

// A model whose result folder earlier versions named otherwise ("モデル.inp"
// had "ﾓﾃﾞﾙ.ANA") takes that folder and its listing as its own while it has
// none of its own and no other model file of the project would have had that
// folder or has that name: the results and design conditions of a model
// analysed before stay its own, and a folder two models shared goes to
// neither. Nothing is done where a step cannot be made.
void AdoptEarlierResultFolder()
{
    if (ModelFile.empty() || ProjectFolder.empty() || !IsPlainPathName(FolderName(ProjectFolder))) return;
    const std::string project = DataRoot + ProjectFolder;
    const std::optional<std::string> earlier = UnclaimedEarlierBaseName(project, ModelFile);
    if (!earlier) return;
    const std::string own = ModelBaseName();
    const std::string from = project + *earlier + ".ANA";
    const std::string to = project + own + ".ANA";
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
    if (!Absent(to) || !Absent(project + own + ".out")) return;
    std::error_code error;
    fs::rename(FsPath(from), FsPath(to), error);
    if (error) return;
    const std::string listing = project + *earlier + ".out";
    if (::lstat(listing.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        fs::rename(FsPath(listing), FsPath(project + own + ".out"), error);
    try {
        SyncFolder(project);
    } catch (const KorvelError&) {
        // the renames stand; only their reaching the disk is not waited for
    }
}

}  // namespace

void RestoreAnalysisResults()
{
    ClearAnalysisWorkFolder();
    AdoptEarlierResultFolder();
    const std::string results = ResultFolderPath();
    RefuseLinkedFolder(results);
    if (!FolderExists(results)) return;
    // A set of design files whose replacement was cut short is finished
    // first: the work folder takes the whole old set or the whole new one.
    fileset::FinishReplacement(FsPath(results));
    // The work folder is emptied at every start: its copies need not reach the disk.
    for (const std::string& name : FolderEntries(results, false)) {
        CopyReplacing(results + name, AnalysisWorkFolder + name, false);
    }
}

void LoadSaveDataPath(int mode)
{
    if (mode != 0 && mode != 1) return;
    const std::string file = SettingsFile(DataPathFileName);
    if (mode == 1) {
        // The default data root need not be written (an empty first line
        // reads back as it), so that a settings folder whose path CP932 cannot
        // hold, or would give back as another ("〜" as "～"), does not keep
        // every model from being remembered.
        const std::string root = DataRoot == DefaultDataRoot && !textfile::HeldByCp932(DataRoot) ? "" : DataRoot;
        textfile::WriteLinesAtomic(FsPath(file), HeldPathLines({root, ProjectFolder, ModelFile}));
        return;
    }

    DataRoot = DefaultDataRoot;
    const std::vector<std::string> lines = ReadPathFile(file);
    if (!lines.empty()) {
        std::string root = PathFileValue(lines[0]);
        AddTrailingSlash(root);
        // Only an absolute folder can be the data root.
        if (root.starts_with('/') && FolderExists(root)) DataRoot = root;
    }
    if (lines.size() >= 2) {
        const std::optional<std::string> project = CheckedProjectFolder(PathFileValue(lines[1]));
        const std::optional<std::string> model =
            CheckedModelFile(lines.size() >= 3 ? PathFileValue(lines[2]) : std::string());
        if (project && model) {
            ProjectFolder = *project;
            ModelFile = *model;
        } else {
            ProjectFolder.clear();
            ModelFile.clear();
        }
    }
}

void LoadSaveVer1DataPath(bool write, std::string& root, std::string& project, std::string& model)
{
    const std::string file = SettingsFile(Ver1DataPathFileName);
    if (write) {
        textfile::WriteLinesAtomic(FsPath(file), HeldPathLines({root, project, model}));
        return;
    }
    root.clear();
    project.clear();
    model.clear();
    const std::vector<std::string> lines = ReadPathFile(file);
    if (lines.size() >= 1) root = PathFileValue(lines[0]);
    if (lines.size() >= 2) project = PathFileValue(lines[1]);
    if (lines.size() >= 3) model = PathFileValue(lines[2]);
    // A name that would lead out of its folder is dropped, as a bad value of
    // DataPath.Ini is.
    if (!CheckedProjectFolder(project)) project.clear();
    if (!CheckedModelFile(model)) model.clear();
}

std::vector<std::string> OwnResultBaseNames(const std::string& projectPath, const std::string& modelFile)
{
    std::vector<std::string> names{ModelBaseName(modelFile)};
    if (const auto earlier = UnclaimedEarlierBaseName(WithTrailingSlash(projectPath), modelFile)) names.push_back(*earlier);
    return names;
}

std::string ModelBaseName(const std::optional<std::string>& fileName)
{
    // The name is taken as it is spelled, and only its last ".inp" goes: two
    // model files of one project never share a result folder or a listing,
    // as "ＲＣ門型.inp" and "RC門型.inp", or "a.inp.inp" and "a.inp", would
    // if the name were folded to half-width or cut at its first ".inp".
    const std::string& name = fileName ? *fileName : ModelFile;
    constexpr std::string_view ending = ".inp";
    if (name.size() <= ending.size() || !name.ends_with(ending)) return name;
    return name.substr(0, name.size() - ending.size());
}

bool IsPlainPathName(const std::string& name)
{
    return IsPlainForm(name) && IsPlainForm(StrConvText(name, kStrConvNarrow));
}

std::string PathNameRefusal(const std::string& name)
{
    return "この名前はファイル名やフォルダ名に使えません: 「" + name +
           "」\n（「/」「\\」、制御文字、全角の「／」「＼」、「.」「..」だけの名前は使えません）";
}

bool PathFitsCp932(const std::string& path) { return textfile::FitsCp932(path); }

std::string UnheldNameRefusal(const std::string& name)
{
    std::string bad;
    if (textfile::HeldByCp932(name, &bad)) return {};
    std::string why = "「" + bad + "」はファイルに記録できないため使えません";
    if (textfile::FitsCp932(bad)) {
        why = "「" + bad + "」はファイルに記録すると「" + textfile::Cp932ToUtf8(textfile::Utf8ToCp932(bad)) +
              "」に変わるため使えません";
    }
    return "この名前はファイル名やフォルダ名に使えません: 「" + name + "」\n（" + why + "）";
}

// A temporary file untouched this long belongs to no rewrite under way.
constexpr long kStaleSeconds = 10 * 60;

int RemoveStaleTemporaryFiles()
{
    int removed = 0;
    for (const std::string* folder : {&SettingsFolder, &WorkFolder, &AnalysisWorkFolder}) {
        if (folder->empty()) continue;
        removed += textfile::RemoveStaleTemporaryFiles(FsPath(*folder), kStaleSeconds);
    }
    return removed;
}

int RemoveStaleModelTemporaryFiles(const std::string& projectFolderPath)
{
    if (projectFolderPath.empty()) return 0;
    return textfile::RemoveStaleTemporaryFiles(FsPath(projectFolderPath), kStaleSeconds, ".inp") +
           textfile::RemoveStaleTemporaryFiles(FsPath(projectFolderPath), kStaleSeconds, ".out");
}

int RemoveStaleResultTemporaryFiles(const std::string& resultFolder)
{
    if (resultFolder.empty()) return 0;
    return textfile::RemoveStaleTemporaryFiles(FsPath(resultFolder), kStaleSeconds);
}

std::string CurrentModelPath()
{
    RequirePlainCurrentNames();
    return DataRoot + ProjectFolder + ModelFile;
}

std::string ResultFolderPath()
{
    RequirePlainCurrentNames();
    return DataRoot + ProjectFolder + ModelBaseName() + ".ANA/";
}

std::string ListingPath()
{
    RequirePlainCurrentNames();
    return DataRoot + ProjectFolder + ModelBaseName() + ".out";
}

}  // namespace korvel::core
