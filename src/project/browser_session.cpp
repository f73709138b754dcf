// The browser's modes and commands: open, save, save as, delete and the
// conversion target, CANCEL, and the name panel's checks.
#include "project/browser_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "analysis/input/reader.h"
#include "core/fileops.h"
#include "core/keywords.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "core/view_data.h"
#include "platform/error.h"
#include "platform/file_set.h"
#include "platform/strconv.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "platform/utility.h"
#include "platform/zentil.h"
#include "project/model_summary.h"
#include "project/shared_state_guard.h"

namespace korvel::project {

namespace fs = std::filesystem;

std::int16_t BrowseModeOf(core::ProjectBrowserMode mode)
{
    switch (mode) {
    case core::ProjectBrowserMode::OpenModel: return ModeOpen;
    case core::ProjectBrowserMode::NameAndSave: return ModeSave;
    case core::ProjectBrowserMode::SaveAs: return ModeSaveAs;
    case core::ProjectBrowserMode::DeleteModel: return ModeDelete;
    case core::ProjectBrowserMode::FirstVersionModel: return ModeFirstVersion;
    }
    return ModeOpen;
}

std::string ModeCaption(std::int16_t mode)
{
    switch (mode) {
    case ModeSave: return "〔モデルの保存〕";
    case ModeSaveAs: return "〔名前を付けて保存〕";
    case ModeDelete: return "〔モデルの削除〕";
    case ModeConversionTarget: return "〔変換後〕";
    case ModeFirstVersion: return "〔Ｖｅｒ１．０〕";
    default: return std::string("〔") + DesignCaption + "〕";
    }
}

std::string MainWindowCaption(const std::string& projectFolder, const std::string& modelFile)
{
    std::string caption = std::string(MainWindowTitle) + "    ";
    if (modelFile.empty()) return caption + "<< NewData >>";
    return caption + "<< " + projectFolder + modelFile + " >>";
}

std::string OverwriteQuestion(const std::string& projectFolder, const std::string& modelFile)
{
    return "既存モデル '" + projectFolder + modelFile + "' に上書きしてよろしいですか？";
}

std::string DeleteQuestion(const std::string& projectFolder, const std::string& modelFile)
{
    return "モデル" + projectFolder + modelFile + "を削除してよろしいですか？";
}

std::string NewFolderQuestion(const std::string& projectName)
{
    return "フォルダ" + projectName + ".kor" + " を新規作成してよいですか";
}

bool IsUsableName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    // A name beginning with "." would be hidden in the trees.
    if (name.front() == '.') return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    // The name must come back from the path files as it is spelled.
    return textfile::HeldByCp932(name);
}

namespace {

bool NamesComplete()
{
    return !core::DataRoot.empty() && !core::ProjectFolder.empty() && !core::ModelFile.empty();
}

void ReportFailure(const std::string& title, const std::exception& error)
{
    zentil::ErrorMessage(title, error.what());
}

void DeleteResultFolder(const std::string& folder, const std::string& listing)
{
    if (!core::FolderExists(folder)) return;
    // What a write cut short left in it goes too (a set of design files is
    // finished first), so that no hidden file keeps the folder.
    fileset::FinishReplacement(core::FsPath(folder), std::chrono::seconds(0));
    core::RemoveResultSetTemporaryFiles(folder, listing);
    DeleteFolderTree(core::FsPath(folder), DeletableFolder::Result, true,
                     {core::FsPath(core::DataRoot), core::FsPath(core::SettingsFolder)});
}

// The model file at the current names, then every listing and result folder
// that is, or could be taken as, its own.
void DeleteModelFiles()
{
    core::RemoveFileIfExists(core::CurrentModelPath());
    DeleteOwnResults(core::DataRoot + core::ProjectFolder, core::ModelFile);
}

// The shared drawing arrays from the model just opened.
void FillViewArrays(const core::AnalysisModelRec& model)
{
    const ThumbnailData data = ThumbnailOf(model);
    core::OpenModelView.Nodes = data.Nodes;
    core::OpenModelView.NodeCount = data.NodeCount;
    core::OpenModelView.Elements = data.Elements;
    core::OpenModelView.ElementCount = data.ElementCount;
    core::OpenModelView.NodalLoads = data.NodalLoads;
    core::OpenModelView.NodalLoadCount = data.NodalLoadCount;
    core::OpenModelView.ElementLoads = data.ElementLoads;
    core::OpenModelView.ElementLoadCount = data.ElementLoadCount;
}

}  // namespace

void DeleteOwnResults(const std::string& projectPath, const std::string& modelFile, const std::string& keepFolder,
                      const std::string& keepListing)
{
    const std::string project = core::WithTrailingSlash(projectPath);
    const std::vector<std::string> bases = core::OwnResultBaseNames(project, modelFile);
    for (std::size_t i = 0; i < bases.size(); ++i) {
        const std::string folder = project + bases[i] + ".ANA/";
        const std::string listing = project + bases[i] + ".out";
        if (i > 0) {
            // A folder of the earlier naming is taken over only as a real
            // folder, with its listing only as a file: a link (and what it
            // leads to) stays, and so does the listing beside it.
            struct stat info {};
            if (::lstat((project + bases[i] + ".ANA").c_str(), &info) == 0 && S_ISLNK(info.st_mode)) continue;
            if (listing != keepListing && ::lstat(listing.c_str(), &info) == 0 && S_ISREG(info.st_mode))
                core::RemoveFileIfExists(listing);
        } else if (listing != keepListing) {
            core::RemoveFileIfExists(listing);
        }
        if (folder != core::WithTrailingSlash(keepFolder)) DeleteResultFolder(folder, listing);
    }
}

BrowserSession::BrowserSession(std::int16_t mode, BrowserHost& host) : m_host(host)
{
    EntryModelFile = core::ModelFile;
    EntryProjectFolder = core::ProjectFolder;
    EntryDataRoot = core::DataRoot;
    BrowseMode = mode;
    if (mode == ModeFirstVersion) {
        // The first-version models have a place of their own; a missing
        // file starts with empty names.
        EntryModelFile = "*";
        core::LoadSaveVer1DataPath(false, core::DataRoot, core::ProjectFolder, core::ModelFile);
        // Only an absolute folder can be the root; without one the browser
        // starts at the data root rather than at "/".
        if (!core::DataRoot.starts_with('/')) core::DataRoot = EntryDataRoot;
        core::AddTrailingSlash(core::DataRoot);
    }
}

void BrowserSession::Unload()
{
    if (m_unloaded) return;
    m_unloaded = true;
    if (BrowseMode == ModeFirstVersion) core::DataRoot = EntryDataRoot;
}

std::string Ver1ModelName(const std::string& modelFile)
{
    return modelFile.ends_with(".inp") ? modelFile.substr(0, modelFile.size() - 4) : modelFile;
}

bool BrowserSession::OK_Click()
{
    switch (BrowseMode) {
    case ModeOpen: return OpenModel();
    case ModeSave:
    case ModeSaveAs: return SaveModel();
    case ModeDelete: return DeleteModel();
    case ModeConversionTarget: return ConversionTarget();
    case ModeFirstVersion: return FirstVersion();
    default: return false;
    }
}

void BrowserSession::CANCEL_Click()
{
    // Cancelling open, save as or delete leaves the open model as it was.
    if (BrowseMode == ModeOpen || BrowseMode == ModeSaveAs || BrowseMode == ModeDelete) {
        core::DataRoot = EntryDataRoot;
        core::ProjectFolder = EntryProjectFolder;
        core::ModelFile = EntryModelFile;
        return;
    }
    core::ProjectFolder.clear();
    core::ModelFile.clear();
    m_host.SetMainCaption(MainWindowCaption({}, {}));
}

bool BrowserSession::OpenModel()
{
    if (!NamesComplete()) return false;
    const std::string path = core::CurrentModelPath();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // A model that is simply not there stops quietly; a path that cannot
        // be followed at all (a folder on the way missing as a folder, a name
        // too long, no permission) is reported.
        if (errno != ENOENT) zentil::WarningMessage(OpenWarningTitle, OpenWarningText);
        return false;
    }
    if (!S_ISREG(info.st_mode)) return false;

    try {
        if (!core::ReadModelFile()) return false;
        core::RestoreAnalysisResults();
    } catch (const std::exception& error) {
        ReportFailure(Caption(), error);
        return false;
    }
    const analysis::AnalysisInputResult read = analysis::ReadAnalysisInput(path, false);
    if (read.Read) core::MakeCurrentModel(read.AsRead);
    FillViewArrays(core::CurrentModel);
    core::DrawFlags = -1;
    m_host.SetMainCaption(MainWindowCaption(core::ProjectFolder, core::ModelFile));
    return true;
}

bool BrowserSession::AskOverwrite()
{
    if (!NamesComplete() || !core::FileExists(core::CurrentModelPath())) return true;
    const ui::Answer answer = ui::MsgBox(OverwriteQuestion(core::ProjectFolder, core::ModelFile), ui::Buttons::YesNo,
                                         Caption(), ui::Icon::Question, 1);
    return answer == ui::Answer::Yes;
}

bool BrowserSession::SaveModel()
{
    if (!NamesComplete()) return false;
    if (!AskOverwrite()) return false;
    try {
        core::WriteModelFile(false);
        CarryResultsOver();
    } catch (const std::exception& error) {
        ReportFailure(Caption(), error);
        return false;
    }
    m_host.SetMainCaption(MainWindowCaption(core::ProjectFolder, core::ModelFile));
    return true;
}

// The entry model's listing and results go with it to its new name, but
// only while they are the results of the model just saved: results withheld
// after an edit stay with the entry model, and the new one is a model never
// analysed. Whatever the entry model (an unnamed one has no results), the
// results and design data of the model overwritten go with it, and so does
// every folder the new model could take over as its own.
void BrowserSession::CarryResultsOver()
{
    const std::string entryModel = EntryDataRoot + EntryProjectFolder + EntryModelFile;
    if (EntryNamed() && core::CurrentModelPath() == entryModel) return;

    std::string entryResults;
    std::string entryListing;
    bool vouched = false;
    if (EntryNamed()) {
        const std::string entryBase = EntryDataRoot + EntryProjectFolder + core::ModelBaseName(EntryModelFile);
        entryResults = entryBase + ".ANA/";
        entryListing = entryBase + ".out";
        fileset::FinishReplacement(core::FsPath(entryResults));
        vouched = core::ResultSetVouchedFor(entryResults, entryListing, core::CurrentModelDigest());
    }
    const std::string targetResults = core::ResultFolderPath();
    const std::string targetListing = core::ListingPath();
    if (targetResults == entryResults) return;

    DeleteOwnResults(core::DataRoot + core::ProjectFolder, core::ModelFile, entryResults, entryListing);
    if (!vouched) return;
    std::error_code error;
    fs::create_directory(core::FsPath(targetResults), error);
    if (error) core::ThrowFileError("フォルダを作成できません", targetResults, error);
    core::CopyResultSet(entryResults, entryListing, targetResults, targetListing);
}

bool BrowserSession::DeleteModel()
{
    if (!NamesComplete()) return false;
    const ui::Answer answer =
        ui::MsgBox(DeleteQuestion(core::ProjectFolder, core::ModelFile), ui::Buttons::YesNo, {}, ui::Icon::Question, 2);
    if (answer != ui::Answer::Yes) return false;

    const bool openModel = core::DataRoot == EntryDataRoot && core::ProjectFolder == EntryProjectFolder &&
                           core::ModelFile == EntryModelFile;
    if (!openModel) {
        try {
            DeleteModelFiles();
        } catch (const std::exception& error) {
            ReportFailure(Caption(), error);
            return false;
        }
        core::DataRoot = EntryDataRoot;
        core::ProjectFolder = EntryProjectFolder;
        core::ModelFile = EntryModelFile;
        return true;
    }
    // The input windows open again only when the model is gone: the panel
    // takes the menus from the files it finds.
    m_host.CloseOtherWindows();
    bool deleted = true;
    try {
        DeleteModelFiles();
        core::ClearWorkFolder();
        // The results of the deleted model are no one's any more.
        core::ClearAnalysisWorkFolder();
    } catch (const std::exception& error) {
        ReportFailure(Caption(), error);
        deleted = false;
    }
    if (deleted) {
        core::ProjectFolder.clear();
        core::ModelFile.clear();
    }
    m_host.ShowInputWindows();
    if (deleted) m_host.SetMainCaption(MainWindowCaption({}, {}));
    return deleted;
}

bool BrowserSession::ConversionTarget()
{
    // A path without a model name would be no model file at all.
    if (!NamesComplete()) return false;
    if (!AskOverwrite()) return false;
    ConvertedModelPath = core::CurrentModelPath();
    return true;
}

bool BrowserSession::FirstVersion()
{
    // OK with no first-version model in view has nothing to pass on.
    if (Ver1ModelPath.empty() || core::ProjectFolder.empty() || core::ModelFile.empty()) return false;
    std::string name = Ver1ModelName(core::ModelFile);
    try {
        core::LoadSaveVer1DataPath(true, core::DataRoot, core::ProjectFolder, name);
    } catch (const std::exception& error) {
        // Remembering the place is a convenience: the choice still holds.
        ReportFailure(Caption(), error);
    }
    const std::string proposal = EntryDataRoot + core::ProjectFolder + core::ModelFile;
    ProposedTarget = core::FileExists(proposal) ? std::string() : proposal;
    return true;
}

bool BrowserSession::CreateNames(std::string& projectName, std::string& modelName, NameFocus& focus)
{
    focus = NameFocus::None;
    projectName = zentil::TrimBlanks(projectName);
    modelName = zentil::TrimBlanks(modelName);
    if (projectName.empty()) {
        zentil::ErrorMessage({}, ProjectNameEmptyText);
        focus = NameFocus::Project;
        return false;
    }
    if (modelName.empty()) {
        zentil::ErrorMessage({}, ModelNameEmptyText);
        focus = NameFocus::Model;
        return false;
    }
    if (!IsUsableName(projectName + ".kor")) {
        zentil::ErrorMessage({}, ProjectNameBadText);
        focus = NameFocus::Project;
        return false;
    }
    if (!IsUsableName(modelName + ".inp")) {
        zentil::ErrorMessage({}, ModelNameBadText);
        focus = NameFocus::Model;
        return false;
    }
    if (core::DataRoot.empty() || !core::FolderExists(core::DataRoot)) {
        zentil::ErrorMessage({}, NoDataRootText);
        focus = NameFocus::None;
        return false;
    }

    const std::string folder = core::DataRoot + projectName + ".kor";
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        const int answer = zentil::Question({}, NewFolderQuestion(projectName), 1);
        if (answer != static_cast<int>(ui::Answer::Ok)) {
            focus = NameFocus::Project;
            return false;
        }
        std::error_code error;
        fs::create_directory(core::FsPath(folder), error);
        if (error) {
            zentil::ErrorMessage({}, "フォルダを作成できません: " + folder + " (" + error.message() + ")");
            focus = NameFocus::Project;
            return false;
        }
    } else if (!S_ISDIR(info.st_mode)) {
        zentil::ErrorMessage({}, "プロジェクトフォルダではありません: " + folder);
        focus = NameFocus::Project;
        return false;
    }

    // Try the model name on the file system with a file of its own; a file
    // of that name that the user keeps is left alone.
    const std::string testFile = folder + "/" + modelName + ".tmp";
    const int fd = ::open(testFile.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(testFile.c_str());
    } else if (errno != EEXIST) {
        zentil::ErrorMessage({}, ModelNameBadText);
        focus = NameFocus::Model;
        return false;
    }
    if (ui::Installed()) ui::Port().ProcessEvents();

    const std::string oldProject = core::ProjectFolder;
    const std::string oldModel = core::ModelFile;
    core::ProjectFolder = projectName + ".kor/";
    core::ModelFile = modelName + ".inp";
    if (OK_Click()) return true;
    core::ProjectFolder = oldProject;
    core::ModelFile = oldModel;
    return false;
}

std::pair<std::string, std::string> BrowserSession::ProposedNames() const
{
    if (BrowseMode == ModeSave || BrowseMode == ModeSaveAs) {
        // The title and subtitle of the model, read from its work files
        // without disturbing the shared card table.
        KeywordCardsGuard guard;
        auto firstField = [](const char* keyword) {
            core::LoadSaveKeywordFile(0, keyword);
            if (core::KeywordRecordCount >= 1 && core::KeywordRecords.size() > 1 &&
                core::KeywordRecords[1].Count >= 1 && core::KeywordRecords[1].Fields.size() > 1) {
                return core::FieldText(core::KeywordRecords[1].Fields[1]);
            }
            return std::string();
        };
        std::string project = firstField("TITL");
        std::string model = firstField("SUBT");
        // Save as a model that has a project: the project it is in is the
        // likely place for its copy.
        if (BrowseMode == ModeSaveAs && !EntryProjectFolder.empty()) {
            std::string folder = EntryProjectFolder;
            if (folder.back() == '/') folder.pop_back();
            const std::string lower = StrConvText(folder, kStrConvLower);
            if (lower.size() > 4 && lower.ends_with(".kor")) folder.resize(folder.size() - 4);
            if (!zentil::TrimBlanks(folder).empty()) project = folder;
        }
        return {project, model};
    }
    if (BrowseMode == ModeConversionTarget) {
        auto before = [](const std::string& text, const std::string& mark) {
            const std::string lower = StrConvText(text, kStrConvLower);
            const std::size_t at = lower.find(mark);
            return zentil::TrimBlanks(at == std::string::npos ? lower : lower.substr(0, at));
        };
        return {before(EntryProjectFolder, ".kor/"), before(EntryModelFile, ".inp")};
    }
    return {};
}

}  // namespace korvel::project
