// The project and model browser without its window: the modes, what OK and
// CANCEL do in each of them (open, save, save as, delete, conversion target),
// the name panel's checks and the proposed names. The window (src/ui/project)
// owns the trees and calls these; tests drive them headless.
#pragma once

#include <cstdint>
#include <string>

#include "core/interfaces.h"

namespace korvel::project {

// BrowseMode values.
inline constexpr std::int16_t ModeOpen = 0;
inline constexpr std::int16_t ModeSave = 1;
inline constexpr std::int16_t ModeSaveAs = 4;
inline constexpr std::int16_t ModeDelete = -1;
inline constexpr std::int16_t ModeConversionTarget = 2;
inline constexpr std::int16_t ModeFirstVersion = 5;

std::int16_t BrowseModeOf(core::ProjectBrowserMode mode);

// The browser's caption in a mode ("〔モデルの保存〕" ...).
std::string ModeCaption(std::int16_t mode);

// The design caption of the browser window.
inline constexpr const char* DesignCaption = "既存モデルを開く";

// The main window's caption: the product title, four blanks and
// "<< project model >>", or "<< NewData >>" when the model has no name.
inline constexpr const char* MainWindowTitle = "ＫＯＲＶＥＬ　Ｆｏｒ　Ｗｉｎｄｏｗｓ";
std::string MainWindowCaption(const std::string& projectFolder, const std::string& modelFile);

// Texts of the browser.
inline constexpr const char* OpenWarningTitle = "データを開く";
inline constexpr const char* OpenWarningText =
    "データを開くことが出来ませんでした\r\nデータのパス名が正しく設定されているか確認してください";
inline constexpr const char* ProjectNameEmptyText = "プロジェクト名は省略できません！！！";
inline constexpr const char* ModelNameEmptyText = "モデル名は省略できません！！！";
inline constexpr const char* ProjectNameBadText = "プロジェクト名に使用できない文字が含まれています！！！";
inline constexpr const char* ModelNameBadText = "モデル名に使用できない文字が含まれています！！！";
inline constexpr const char* NoDataRootText = "データパスを選択してください";
std::string OverwriteQuestion(const std::string& projectFolder, const std::string& modelFile);
std::string DeleteQuestion(const std::string& projectFolder, const std::string& modelFile);
std::string NewFolderQuestion(const std::string& projectName);

// What the main window does for the browser. The window that shows the
// browser provides it; there is no default.
class BrowserHost {
public:
    virtual ~BrowserHost() = default;
    virtual void SetMainCaption(const std::string& caption) = 0;
    // Closes every window except the main window (the input forms save
    // their data to the work files as they close).
    virtual void CloseOtherWindows() = 0;
    // Shows the input-item panel and the model drawing (model only).
    virtual void ShowInputWindows() = 0;
};

// Which name box the user should correct after a refused name.
enum class NameFocus { None, Project, Model };

// One run of the browser, from its load to its unload. The shared path
// variables DataRoot, ProjectFolder and ModelFile follow the user's
// browsing while it runs; the entry values name the model open in the
// program.
class BrowserSession {
public:
    // The browser's load: the entry values and the mode.
    BrowserSession(std::int16_t mode, BrowserHost& host);

    std::int16_t BrowseMode = ModeOpen;
    std::string EntryModelFile;
    std::string EntryProjectFolder;
    std::string EntryDataRoot;
    // Conversion-target mode: the chosen model file's path after OK.
    std::string ConvertedModelPath;
    // First-version mode: the model whose summary is shown (its folder and
    // name, the conversion's source), empty when none; after OK the model
    // file proposed as the conversion's target (empty when that file exists).
    std::string Ver1ModelPath;
    std::string ProposedTarget;
    // First-version mode: what the model tree's selection is (0 none, 1 a
    // model folder inside a project folder, 2 a model in a data folder).
    std::int16_t BeforeType = 0;

    std::string Caption() const { return ModeCaption(BrowseMode); }

    // The mode's action. True when it was carried out and the browser
    // closes; false when it stays open (nothing to do, the answer No, a
    // failure the user has been told about).
    bool OK_Click();
    // Puts the names back as the mode wants them after CANCEL or the close box.
    void CANCEL_Click();
    // The browser's unload: in first-version mode DataRoot is the entry data
    // root again. Runs once; later calls do nothing.
    void Unload();

    // The name panel's "ＯＫ": checks the two names (blanks at both ends
    // removed, the cleaned texts are put back), creates the project folder
    // when the user agrees, and then runs OK_Click with the new names. The
    // path variables change only when the action was carried out. `focus`
    // tells which box to correct after a refusal.
    bool CreateNames(std::string& projectName, std::string& modelName, NameFocus& focus);

    // The proposed names of the name panel in save, save-as and
    // conversion-target modes (project box, model box).
    std::pair<std::string, std::string> ProposedNames() const;

    // Whether the entry model (the one open in the program) has a name.
    bool EntryNamed() const { return !EntryModelFile.empty(); }

private:
    bool OpenModel();
    bool SaveModel();
    bool DeleteModel();
    bool ConversionTarget();
    bool FirstVersion();
    bool AskOverwrite();
    void CarryResultsOver();
    BrowserHost& m_host;
    bool m_unloaded = false;
};

// Deletes every listing and result folder in the project folder `projectPath`
// that is, or could be taken as, the model file `modelFile`'s own
// (core::OwnResultBaseNames), but `keepFolder` and `keepListing` (another
// model's, which stay whatever they map to): a model deleted or overwritten
// takes its results and design data with it, and the next model of that name
// takes none of them over. A failure raises KorvelError.
void DeleteOwnResults(const std::string& projectPath, const std::string& modelFile, const std::string& keepFolder = {},
                      const std::string& keepListing = {});

// The first-version model's name in a ModelFile value: the name without
// ".inp" (the first-version mode keeps the model name there with ".inp").
std::string Ver1ModelName(const std::string& modelFile);

// A name that cannot be a file or folder name here: "/", "\", ":", "*",
// "?", '"', "<", ">", "|", a control character, "." or "..", or a character
// that the code page of the files cannot hold or gives back as another
// ("〜" read back as "～": the name would not be found again).
bool IsUsableName(const std::string& name);

}  // namespace korvel::project
