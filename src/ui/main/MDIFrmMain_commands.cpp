// The main window's menu commands: the caption dispatch of the item arrays,
// the model file and project commands, the data check, the input model and
// explanation windows, the analysis, the diagrams, and the small commands
// that open other windows.
#include "ui/main/MDIFrmMain.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>

#include "analysis/analysed_model.h"
#include "analysis/driver_windows.h"
#include "analysis/input/reader.h"
#include "core/fileops.h"
#include "core/forms/form_placement.h"
#include "core/forms/remark_window.h"
#include "core/input_data_list.h"
#include "core/keywords.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/sections/steel_tables.h"
#include "core/result_set.h"
#include "core/view_data.h"
#include "drawing/drawing_state.h"
#include "output/print_selection.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/guarded.h"
#include "platform/strconv.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "platform/utility.h"
#include "platform/zentil.h"
#include "project/project_copy.h"
#include "ui/input/input_model_view.h"
#include "ui/main/command_hooks.h"
#include "ui/main/command_words.h"
#include "ui/main/design_wizard.h"
#include "ui/main/frmInputMenu.h"
#include "ui/main/frmVersionInfo.h"
#include "ui/main/main_windows.h"
#include "ui/main/menu_tree.h"

using namespace korvel;

namespace {

// The caption of an item, as the menu tree holds it.
std::string CaptionOf(const std::string& name, int index)
{
    const ui::MenuItemDef* item = ui::FindMenuItem(ui::MenuKey(name, index));
    return item ? item->caption : std::string();
}

constexpr const char* NoControlDataText = "データ未入力です！！！";
constexpr const char* WriteFailedText = "モデルファイルを保存できませんでした。";
constexpr const char* NotAProjectText = "プロジェクトフォルダを指定してください";
constexpr const char* ProjectNotDeletedText = "プロジェクトフォルダを削除できませんでした";
constexpr const char* NoErrorsText = "エラーはありませんでした。";
constexpr const char* ErrorCheckTitle = "エラーチェック";
constexpr const char* NewDataCaption = "ＫＯＲＶＥＬ　Ｆｏｒ　Ｗｉｎｄｏｗｓ    << NewData >>";
constexpr const char* AnalyseOverQuestion = "入力中のモデルで上書きして解析してよろしいですか？";

// True when the open model's file lies in the project folder `folder` (no
// trailing "/").
bool OpenModelIsIn(const std::string& folder)
{
    if (core::ModelFile.empty() || core::ProjectFolder.empty()) return false;
    std::error_code error;
    const bool same = std::filesystem::equivalent(core::FsPath(folder), core::FsPath(core::DataRoot + core::ProjectFolder), error);
    return same && !error;
}

// The model's files of the input work folder (its keyword files and the
// last batch print choice), as bytes by name: what a cancelled open puts back
// when the browser's reading of another model replaced them. Print and
// listing files that come and go with their windows are not the model's.
namespace fs = std::filesystem;
using WorkFiles = std::map<std::string, std::string>;

WorkFiles ReadWorkFiles()
{
    WorkFiles files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(core::FsPath(core::WorkFolder), error)) {
        const std::string name = entry.path().filename().string();
        if (!core::IsDataKeyword(name) && name != output::BatchSelectionFileName) continue;
        if (!entry.is_regular_file(error)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

void PutWorkFiles(const WorkFiles& files)
{
    core::ClearWorkFolder();
    for (const auto& [name, bytes] : files) textfile::WriteBytesAtomic(core::FsPath(core::WorkFolder + name), bytes);
}

// The input model window's title line names the model's title and file:
// after the model was named, saved or analysed it is drawn again with the
// title of the title form, keeping the view as it is.
void RedrawModelTitle()
{
    if (!ui::DrawingWindowsRegistered() || !ui::InputModelViewRegistered()) return;
    // The input model window and the load-check windows of the load cases
    // carry the title line with the model's name.
    bool open = false;
    std::vector<std::string> loadCaseWindows;
    for (const std::string& caption : ui::TheDrawingWindows().ModelWindowCaptions()) {
        open = open || caption.find("入力データモデル図") != std::string::npos;
        if (caption.starts_with("架構図 荷重ケース")) loadCaseWindows.push_back(caption);
    }
    if (!open && loadCaseWindows.empty()) return;
    const std::vector<core::KeywordRecord> records = core::KeywordRecords;
    const std::int32_t count = core::KeywordRecordCount;
    try {
        core::LoadSaveKeywordFile(0, "TITL");
        if (core::KeywordRecordCount >= 1) core::CurrentModel.Title = core::FieldText(core::KeywordRecords[1].Fields[1]);
    } catch (const KorvelError&) {
        // An unreadable title file leaves the title as it was.
    }
    core::KeywordRecords = records;
    core::KeywordRecordCount = count;
    for (const std::string& caption : loadCaseWindows) ui::TheDrawingWindows().DrawModel(caption, 8);
    if (open) ui::TheInputModelView().DrawModel(8, 0);
    core::DrawFlags = 0;
}

std::string DeleteOpenProjectQuestion()
{
    return "開いているモデル " + core::ProjectFolder + core::ModelFile +
           " のプロジェクトです。\nプロジェクトフォルダを削除してよろしいですか？";
}

// One of the sixteen keyword input forms ("InpNODE" ... "InpALFA", any case).
bool IsKeywordFormName(const std::string& name)
{
    const std::string upper = StrConvText(name, 1);
    return upper.starts_with("INP") && core::IsDataKeyword(upper.substr(3));
}

// A form whose name begins with "Inp" (any case).
bool IsInpFormName(const std::string& name) { return StrConvText(name.substr(0, 3), 1) == "INP"; }

// ModelFile without blanks is not empty.
bool ModelNamePresent() { return !zentil::NoSpc(core::ModelFile).empty(); }

void StorePrintKind(const char* kind) { core::SaveSettingIni("KOR", "PrnText", "PrintFlag", kind); }

// Asks the browser to name the unnamed model; true when it left a name.
bool NameTheModel()
{
    core::ModelFile.clear();
    if (!core::TheProjectBrowser().SelectProject(core::ProjectBrowserMode::NameAndSave)) core::ModelFile.clear();
    return !core::ModelFile.empty();
}

}  // namespace

void MDIFrmMain::Dispatch(const std::string& name, int index)
{
    if (name == "mnuFileItem") return mnuFileItem_Click(index);
    if (name == "mnuProjectItem") return mnuProjectItem_Click(index);
    if (name == "mnuEditItem") return mnuEditItem_Click(index);
    if (name == "mnuDataItem") return mnuDataItem_Click(index);
    if (name == "mnuLoad") return mnuLoad_Click(index);
    if (name == "mnuTestNodeCheck") return mnuTestNodeCheck_Click();
    if (name == "mnuModel") return mnuModel_Click();
    if (name == "mnuRemark") return mnuRemark_Click();
    if (name == "mnuAnalysisStatic") return mnuAnalysisStatic_Click(index);
    if (name == "mnuDesignS") return mnuDesignS_Click();
    if (name == "mnuDesignRC") return mnuDesignRC_Click();
    if (name == "mnuDesignPrnItem") return mnuDesignPrnItem_Click(index);
    if (name == "mnuDesignModel") return mnuDesignModel_Click();
    if (name == "mnuDesignWood") return mnuDesignWood_Click();
    if (name == "mnuViewModel") return mnuViewModel_Click();
    if (name == "mnuViewDiagramDisplacement") return mnuViewDiagram_Click(2);
    if (name == "mnuViewDiagramNormal") return mnuViewDiagram_Click(3);
    if (name == "mnuViewDiagramShear") return mnuViewDiagram_Click(4);
    if (name == "mnuViewDiagramMoment") return mnuViewDiagram_Click(5);
    if (name == "mnuViewPrnAll") return mnuViewPrnAll_Click();
    if (name == "minViewOption") return minViewOption_Click(index);
    if (name == "mnuWindowItem") return mnuWindowItem_Click(index);
    if (name == "mnuHelpItem") return mnuHelpItem_Click(index);
    SectionTable_Click(name);
}

// --- File menu ---------------------------------------------------------------------

void MDIFrmMain::mnuFileItem_Click(int Index)
{
    korvel::Guarded(this, [&] {
        switch (ui::FileCommandOf(CaptionOf("mnuFileItem", Index))) {
        case ui::FileCommand::New: return NewModelCommand();
        case ui::FileCommand::Open: return OpenModelCommand();
        case ui::FileCommand::SaveAs: return SaveModelAsCommand();
        case ui::FileCommand::DeleteModel: return DeleteModelCommand();
        case ui::FileCommand::ProjectCopy: return;  // only opens its sub-menu
        case ui::FileCommand::DeleteProject: return DeleteProjectCommand();
        case ui::FileCommand::Save: return SaveModelCommand();
        case ui::FileCommand::PrinterSettings: return PrinterSettingsCommand();
        case ui::FileCommand::PrintInput: return PrintInputCommand();
        case ui::FileCommand::Exit: return ExitCommand();
        case ui::FileCommand::ConvertVer1: return ConvertCommand();
        case ui::FileCommand::None: return;
        }
    });
}

void MDIFrmMain::mnuProjectItem_Click(int Index)
{
    korvel::Guarded(this, [&] {
        switch (ui::ProjectCommandOf(CaptionOf("mnuProjectItem", Index))) {
        case ui::ProjectCommand::Backup: return BackupProjectCommand();
        case ui::ProjectCommand::Restore: return RestoreProjectCommand();
        case ui::ProjectCommand::None: return;
        }
    });
}

void MDIFrmMain::NewModelCommand()
{
    if (!CloseMemberLists()) return;
    if (core::CloseInputForms() != -1) return;
    core::InputSaved = 0;
    core::InputFormOffsetX = 1700;
    core::InputFormOffsetY = -250;
    setWindowTitle(QString::fromUtf8(NewDataCaption));
    UnloadOtherWindows();
    core::ProjectFolder.clear();
    core::ModelFile.clear();
    core::NewModel();
    ShowInputMenu();
    core::OpenModelView.NodeCount = 0;
    core::OpenModelView.ElementCount = 0;
    InputModelShow();
    core::OpenModelView.NodalLoadCount = 0;
    core::OpenModelView.NodalLoads.assign(1, core::NodalLoadRec{});
    core::OpenModelView.ElementLoadCount = 0;
    core::OpenModelView.ElementLoads.assign(1, core::MemberLoadRec{});
    core::SetActiveInputForm(nullptr);
    ui::Hooks().ShowRemarkWindow();
}

void MDIFrmMain::ExitCommand()
{
    // A form that refused to close, a naming that was abandoned, a write that
    // failed and Cancel all keep the program open with the input in place.
    if (!CloseMemberLists()) return;
    if (core::CloseInputForms() != -1) return;
    UnloadOtherWindows();
    AllowClose = true;
    close();
}

void MDIFrmMain::ConvertCommand()
{
    if (!CloseMemberLists()) return;
    if (core::CloseInputForms() != -1) return;
    ui::Hooks().ConvertVer1Data();
}

void MDIFrmMain::ReopenModelWindows()
{
    core::InputFormOffsetX = 1700;
    core::InputFormOffsetY = -250;
    ShowModelWindows();
}

void MDIFrmMain::ShowModelWindows()
{
    ShowInputMenu();
    InputModelShow();
    core::SetActiveInputForm(nullptr);
    ui::Hooks().ShowRemarkWindow();
}

bool MDIFrmMain::CloseMemberLists()
{
    // A design member list keeps its typed rows with the model they belong
    // to, so it closes first, while that model's results are still in the
    // work folder; one that refuses its rows stays open and stops the command.
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        const QWidget* widget = sub->widget();
        if (widget == nullptr) continue;
        const QString name = widget->objectName();
        if (name != QLatin1String(ui::SteelListName) && name != QLatin1String(ui::RcListName)) continue;
        if (!sub->close()) return false;
    }
    return true;
}

void MDIFrmMain::OpenModelCommand()
{
    if (!CloseMemberLists()) return;
    // The open model stays in the work folders, unsaved edits included, until
    // the browser has really opened another one.
    if (core::CloseInputForms(false) != -1) return;
    const WorkFiles kept = ReadWorkFiles();
    if (!core::TheProjectBrowser().SelectProject(core::ProjectBrowserMode::OpenModel)) {
        RestoreAfterCancelledOpen(kept);
        return;
    }
    if (!ModelNamePresent()) return;
    core::InputSaved = 0;
    core::InputFormOffsetX = 1700;
    core::InputFormOffsetY = -250;
    UnloadOtherWindows();
    ShowInputMenu();
    core::RefreshInputMenu();
    InputModelShow();
    core::SetActiveInputForm(nullptr);
    ui::Hooks().ShowRemarkWindow();
}

void MDIFrmMain::RestoreAfterCancelledOpen(const std::map<std::string, std::string>& kept)
{
    // Cancelled, the browser has put the names back; the model, its edits,
    // its windows and its menus are as they were. Only when the browser read
    // another model that it could not open are the work files put back and
    // the results read again from the model's result folder.
    if (ReadWorkFiles() == kept) return;
    PutWorkFiles(kept);
    if (core::ModelFile.empty()) {
        core::ClearAnalysisWorkFolder();
        return;
    }
    core::RestoreAnalysisResults();
}

void MDIFrmMain::SaveModelCommand()
{
    if (CloseOpenInputForms(true) != nullptr) return;  // the form has said why
    if (!core::FileExists(core::WorkFolder + "CONT")) {
        ui::MsgBox(NoControlDataText, ui::Buttons::Ok, windowTitle().toStdString());
        return;
    }
    if (core::ModelFile.empty() && !NameTheModel()) return;
    if (!core::MayWriteOverModelFile(core::SaveOverQuestion)) return;
    if (!WriteModelOrReport()) return;
    core::InputSaved = 0;
    RedrawModelTitle();
}

void MDIFrmMain::SaveModelAsCommand()
{
    // A form that refuses to close keeps its data out of the model: stop as save does.
    if (CloseOpenInputForms(true) != nullptr) return;
    // A cancelled browser has put the old names back and saved nothing.
    if (!core::TheProjectBrowser().SelectProject(core::ProjectBrowserMode::SaveAs)) return;
    if (!ModelNamePresent()) return;
    core::InputSaved = 0;
    ShowModelWindows();
    RedrawModelTitle();
}

void MDIFrmMain::DeleteModelCommand()
{
    core::TheProjectBrowser().SelectProject(core::ProjectBrowserMode::DeleteModel);
}

void MDIFrmMain::PrinterSettingsCommand() { ui::ThePrintWindows().ShowPrinterSettings(); }

void MDIFrmMain::PrintInputCommand()
{
    if (core::InputForm* refused = CloseOpenInputForms(false)) {
        FocusForm(refused->Name());
        return;
    }
    core::BuildInputDataList();
    StorePrintKind("1");
    ui::ThePrintWindows().ShowPrintPreview();
}

core::InputForm* MDIFrmMain::CloseOpenInputForms(bool keywordFormsOnly)
{
    for (core::InputForm* form : core::OpenInputForms()) {
        if (!core::IsInputFormOpen(form)) continue;  // closed by an earlier form
        const std::string name = form->Name();
        if (!(keywordFormsOnly ? IsKeywordFormName(name) : IsInpFormName(name))) continue;
        if (!form->CloseForm()) return form;
    }
    return nullptr;
}

bool MDIFrmMain::WriteModelOrReport(const std::string& path)
{
    try {
        std::string target = path;
        core::WriteModelFile(false, target);
    } catch (const KorvelError& error) {
        // The same text as the save inside CloseInputForms; the old file stays as it was.
        zentil::ErrorMessage(core::ProductTitle, std::string(WriteFailedText) + "\n" + error.what());
        return false;
    }
    return true;
}

void MDIFrmMain::FocusForm(const std::string& formName)
{
    const QString name = QString::fromStdString(formName);
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        if (sub->widget() == nullptr || sub->widget()->objectName() != name) continue;
        sub->show();
        mdiArea->setActiveSubWindow(sub);
        sub->raise();
        sub->widget()->setFocus();
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != name || !window->isVisible()) continue;
        window->raise();
        window->activateWindow();
        window->setFocus();
        return;
    }
}

// --- Project menu ------------------------------------------------------------------

void MDIFrmMain::BackupProjectCommand()
{
    core::ProjectBrowser& browser = core::TheProjectBrowser();
    core::PickedFolder = core::DataRoot;
    browser.GetDName("コピー元のフォルダ");
    const std::string source = core::PickedFolder;
    if (source.empty()) return;
    core::PickedFolder.clear();
    browser.GetDName("コピー先の指定");
    if (core::PickedFolder.empty()) return;
    browser.frmFName("バックアップ", source);
}

void MDIFrmMain::RestoreProjectCommand()
{
    core::ProjectBrowser& browser = core::TheProjectBrowser();
    core::PickedFolder.clear();
    browser.GetDName("コピー元のフォルダ");
    const std::string source = core::PickedFolder;
    if (source.empty()) return;
    core::PickedFolder = core::DataRoot;  // a restore always goes into the data root
    if (core::PickedFolder.empty()) return;
    browser.frmFName("リストア", source);
}

void MDIFrmMain::DeleteProjectCommand()
{
    core::PickedFolder = core::DataRoot;
    core::TheProjectBrowser().GetDName("プロジェクトフォルダ");
    if (core::PickedFolder.empty()) return;
    std::string folder = core::PickedFolder;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    // Only a real ".kor" directory that holds neither the data root nor the
    // settings folder: a link, a file or a protected folder is not a project.
    if (folder.size() < 4 || StrConvText(folder.substr(folder.size() - 4), 1) != ".KOR" ||
        !project::IsDeletableProjectFolder(core::FsPath(folder), core::FsPath(core::DataRoot),
                                           core::FsPath(core::SettingsFolder))) {
        ui::MsgBox(NotAProjectText, ui::Buttons::Ok, "");
        return;
    }
    // The open model's own project goes only when the user says so; the model
    // then stays open without a name, so that the next save asks for one.
    const bool openProject = OpenModelIsIn(folder);
    if (openProject && ui::MsgBox(DeleteOpenProjectQuestion(), ui::Buttons::YesNo, "", ui::Icon::Question, 2) !=
                           ui::Answer::Yes) {
        return;
    }
    // Links are removed, never followed; the data root and the settings
    // folder are never deleted.
    try {
        DeleteFolderTree(core::FsPath(folder), DeletableFolder::Project, true,
                         ProtectedFolders{core::FsPath(core::DataRoot), core::FsPath(core::SettingsFolder)});
    } catch (const KorvelError& error) {
        zentil::ErrorMessage(core::ProductTitle, std::string(ProjectNotDeletedText) + "\n" + error.what());
        return;
    }
    if (openProject) {
        core::ProjectFolder.clear();
        core::ModelFile.clear();
        setWindowTitle(QString::fromUtf8(NewDataCaption));
        ForgetAnalysis();
        // The title line no longer names the deleted file.
        RedrawModelTitle();
    }
}

void MDIFrmMain::ForgetAnalysis()
{
    // The analysis went with the project: nothing may be listed, drawn or
    // designed from it any more, as for a model never analysed.
    ChangeMenus([](ui::MenuState& s) { ui::ApplyAnalysisGone(s); });
    std::string failure;
    try {
        core::ClearAnalysisWorkFolder();
    } catch (const KorvelError& error) {
        failure = error.what();
    }
    m_resultsShown = false;
    if (!failure.empty()) zentil::ErrorMessage(core::ProductTitle, failure);
}

// --- Edit, data and load menus ---------------------------------------------------------

void MDIFrmMain::mnuEditItem_Click(int Index)
{
    const ui::EditCommand command = ui::EditCommandOf(CaptionOf("mnuEditItem", Index));
    if (command == ui::EditCommand::None) return;
    core::InputForm* form = core::ActiveInputForm();
    if (form == nullptr) return;
    core::InputEditCommands* edit = form->EditCommands();
    if (edit == nullptr) return;  // a single-record form has no edit commands
    switch (command) {
    case ui::EditCommand::Cut: return edit->mnuCut_Click();
    case ui::EditCommand::Copy: return edit->mnuCopy_Click();
    case ui::EditCommand::Paste: return edit->mnuPaste_Click();
    case ui::EditCommand::AddLine: return edit->mnuAddLine_Click();
    case ui::EditCommand::DelLine: return edit->mnuDelLine_Click();
    case ui::EditCommand::Add: return edit->mnuAdd_Click();
    case ui::EditCommand::Inp: return edit->mnuInp_Click();
    case ui::EditCommand::None: return;
    }
}

void MDIFrmMain::mnuDataItem_Click(int Index)
{
    const std::string caption = CaptionOf("mnuDataItem", Index);
    if (caption.find("荷重") != std::string::npos) return;  // only opens its sub-menu
    if (m_inputMenu == nullptr) return;
    for (std::size_t i = 0; i < m_inputMenu->Menu.size(); ++i) {
        if (m_inputMenu->Menu[i]->text().toStdString() == caption) {
            m_inputMenu->Menu_Click(static_cast<int>(i));
            return;
        }
    }
}

void MDIFrmMain::mnuLoad_Click(int Index)
{
    static const char* const forms[] = {"", "InpPLOD", "InpELOD", "InpCLOD", "InpTLOD"};
    if (Index >= 1 && Index <= 4) ShowInputForm(forms[Index]);
}

void MDIFrmMain::mnuTestNodeCheck_Click()
{
    korvel::Guarded(this, [&] { DataCheckCommand(); });
}

void MDIFrmMain::mnuModel_Click()
{
    korvel::Guarded(this, [&] { InputModelShow(); });
}

void MDIFrmMain::mnuRemark_Click()
{
    korvel::Guarded(this, [&] { RemarkCommand(); });
}

void MDIFrmMain::InputModelShow() { ui::TheInputModelView().ShowInputModelWindow(); }

void MDIFrmMain::DataCheckCommand()
{
    if (CloseOpenInputForms(false) != nullptr) return;
    // A scratch copy: the user's model file is not touched, and neither a
    // name nor the control data are needed.
    const std::string scratch = core::WorkFolder + "TmpFile.inp";
    if (!WriteModelOrReport(scratch)) return;
    // A timber section named from the table is checked against the table,
    // as the analysis does.
    core::LoadSectionTables();
    analysis::AnalysisInputResult read;
    try {
        read = analysis::ReadAnalysisInput(scratch, true);
    } catch (...) {
        core::ClearSectionTables();
        throw;
    }
    core::ClearSectionTables();
    // The model goes on as the check read it back.
    if (read.Read) core::MakeCurrentModel(read.AsRead);
    const std::string errorFile = core::WorkFolder + "InputErr.txt";
    std::error_code error;
    const auto size = std::filesystem::file_size(core::FsPath(errorFile), error);
    const bool errorsFound = !error && size > 0;
    if (!errorsFound) {
        ui::MsgBox(NoErrorsText, ui::Buttons::Ok, ErrorCheckTitle, ui::Icon::Information);
        return;
    }
    StorePrintKind("-1");
    analysis::TheResultTextViewer().ShowResultText();
}

void MDIFrmMain::RemarkCommand()
{
    // The window keeps the flag itself while it is loaded: the command opens
    // it when it is not loaded and unloads it when it is.
    const bool open = core::LoadedRemarkWindow() == nullptr;
    ChangeMenus([open](ui::MenuState& s) { ui::ApplyRemarkWindow(s, open); });
    if (open) {
        ui::Hooks().ShowRemarkWindow();
        core::RefreshRemarkWindow();
    } else {
        UnloadRemarkWindow();
    }
}

void MDIFrmMain::UnloadRemarkWindow()
{
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        if (sub->widget() != nullptr && sub->widget()->objectName() == QStringLiteral("frmREMARK")) {
            sub->close();
            return;
        }
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("frmREMARK") && window->isVisible()) {
            window->close();
            return;
        }
    }
}

// --- Analysis, design and diagram menus ---------------------------------------------------

void MDIFrmMain::mnuAnalysisStatic_Click(int Index)
{
    korvel::Guarded(this, [&] {
        const std::string caption = CaptionOf("mnuAnalysisStatic", Index);
        const auto has = [&](const char* word) { return caption.find(word) != std::string::npos; };
        if (has("静解析")) {
            // The tables live only for the command, whatever it did.
            core::LoadSectionTables();
            try {
                RunAnalysisCommand();
            } catch (...) {
                core::ClearSectionTables();
                throw;
            }
            core::ClearSectionTables();
        } else if (has("確認")) {
            if (!RequireCurrentResults()) return;
            StorePrintKind("2");
            analysis::TheResultTextViewer().ShowResultText();
        } else if (has("印刷")) {
            if (!RequireCurrentResults()) return;
            StorePrintKind("2");
            ui::ThePrintWindows().ShowPrintPreview();
        } else if (has("出力")) {
            if (!RequireCurrentResults()) return;
            ui::ThePrintWindows().ShowCsvExport();
        }
    });
}

void MDIFrmMain::RunAnalysisCommand()
{
    if (CloseOpenInputForms(false) != nullptr) return;  // the form has said why
    if (core::ModelFile.empty()) {
        if (!core::FileExists(core::WorkFolder + "CONT")) {
            ui::MsgBox(NoControlDataText, ui::Buttons::Ok, windowTitle().toStdString());
            return;
        }
        if (!NameTheModel()) return;
    }
    // What another program wrote into the file goes only when the user says so.
    if (!core::MayWriteOverModelFile(AnalyseOverQuestion)) return;
    // Never analyse the file of before: a write that failed ends the command.
    if (!WriteModelOrReport()) return;
    core::InputSaved = 0;

    ui::AnalysisEndFacts facts;
    // The model the analysis read is the program's model from then on,
    // refused or not: the menus and the design windows go on from it. A
    // success counts only with a whole result set of the model as it is.
    facts.success = ui::Hooks().RunStaticAnalysis(core::MakeCurrentModel) == -1 && core::ResultsAreCurrent();
    if (facts.success) {
        const std::string an = core::AnalysisWorkFolder;
        facts.dsns = core::FileExists(an + "DSNS");
        facts.dsnrc = core::FileExists(an + "DSNRC");
        std::error_code error;
        const auto size = std::filesystem::file_size(core::FsPath(an + "FT031"), error);
        facts.ft031NotEmpty = !error && size >= 1;
    }
    m_resultsShown = facts.success;
    ChangeMenus([&facts](ui::MenuState& s) { ui::ApplyAnalysisFinished(s, facts); });
    RedrawModelTitle();
}

bool MDIFrmMain::RequireCurrentResults()
{
    if (core::ResultsAreCurrent()) return true;
    // The menus may still offer what is gone (a file changed or removed
    // outside the program): they become those of a model never analysed.
    if (m_inputMenu != nullptr) WithholdResults();
    ui::MsgBox(core::ResultsNotCurrentText, ui::Buttons::Ok, windowTitle().toStdString());
    return false;
}

void MDIFrmMain::mnuDesignS_Click()
{
    korvel::Guarded(this, [&] { ui::Hooks().DesignSteel(); });
}

void MDIFrmMain::mnuDesignRC_Click()
{
    korvel::Guarded(this, [&] { ui::Hooks().DesignRc(); });
}

void MDIFrmMain::mnuDesignPrnItem_Click(int Index)
{
    korvel::Guarded(this, [&] { ui::Hooks().DesignPrint(Index); });
}

void MDIFrmMain::mnuDesignModel_Click()
{
    korvel::Guarded(this, [&] { ui::Hooks().DesignModel(); });
}

void MDIFrmMain::mnuDesignWood_Click()
{
    korvel::Guarded(this, [&] { ui::Hooks().DesignTimber(); });
}

void MDIFrmMain::mnuViewModel_Click()
{
    korvel::Guarded(this, [&] { ShowDiagramSelection("1"); });
}

void MDIFrmMain::mnuViewDiagram_Click(int kind)
{
    korvel::Guarded(this, [&] { ShowDiagramSelection(numtext::ShortForm(static_cast<double>(kind))); });
}

void MDIFrmMain::mnuViewPrnAll_Click()
{
    korvel::Guarded(this, [&] { ShowDiagramSelection("-1"); });
}

void MDIFrmMain::ShowDiagramSelection(const std::string& kind)
{
    // Every diagram but the load check draws results.
    if (kind != "1" && !RequireCurrentResults()) return;
    // The load cases to choose from are those of the model analysed (the
    // pages drawn take theirs as the preview opens).
    const std::optional<core::AnalysisModelRec> analysed =
        kind != "1" ? analysis::AnalysedModel() : std::optional<core::AnalysisModelRec>();
    const int loadCaseCount = analysed ? analysed->LoadCaseCount : core::CurrentModel.LoadCaseCount;
    // The dialog reads the kind from the tag when it loads and empties it.
    Tag = kind;
    ui::TheDrawingWindows().ShowSelectLoadCase(Tag, loadCaseCount);
}

void MDIFrmMain::mnuViewModelLoadCaseClick(int Index)
{
    korvel::Guarded(this, [&] {
        // The drawing window reads the model and its loads from the keyword work files.
        drawing::ViewOpener = "MDIFrmMain";
        LoadCaseModelShow(Index);
    });
}

void MDIFrmMain::LoadCaseModelShow(int Index) { ui::ShowLoadCaseModelIn(ui::TheDrawingWindows(), Index); }

// --- Options, tables, windows, help ------------------------------------------------------------

void MDIFrmMain::minViewOption_Click(int Index)
{
    if (Index == 1) core::SaveSettingIni("属性設定", "入力", "DiagramType", "1");
    // Confirmed settings show at once in every drawing window.
    if (!ui::Hooks().DisplayOptions(Index == 1 ? 1 : 2) || !ui::DrawingWindowsRegistered()) return;
    ui::DrawingWindows& windows = ui::TheDrawingWindows();
    for (const std::string& caption : windows.ModelWindowCaptions())
        windows.DrawModel(caption, static_cast<std::int16_t>(core::DrawFlags | 8));
}

void MDIFrmMain::SectionTable_Click(const std::string& control)
{
    static const std::pair<const char*, const char*> steel[] = {
        {"H_Table", "H"}, {"BOX_Table", "BOX"}, {"PIPE_Table", "PIPE"}, {"MIZO_TABLE", "MIZO"}, {"YAMA_TABLE", "YAMA"}};
    bool edited = false;
    for (const auto& [name, kind] : steel) {
        if (control != name) continue;
        ui::Hooks().SteelTableEditor(kind);
        edited = true;
    }
    if (control == "Kijyun_Table" || control == "Danmen_Table") {
        ui::Hooks().TimberTableEditor(control == "Kijyun_Table" ? "材種" : "断面");
        edited = true;
    }
    // Results computed with a table saved since are withheld at once, in the
    // menus and in a design list that is open.
    if (edited) core::ModelDataChanged();
}

void MDIFrmMain::mnuWindowItem_Click(int Index)
{
    switch (ui::WindowArrangeOf(CaptionOf("mnuWindowItem", Index))) {
    case ui::WindowArrange::Cascade: return mdiArea->cascadeSubWindows();
    case ui::WindowArrange::TileVertically: return TileChildren(true);
    case ui::WindowArrange::TileHorizontally: return TileChildren(false);
    case ui::WindowArrange::None: return;
    }
}

void MDIFrmMain::mnuHelpItem_Click(int Index)
{
    // The tag is the design wizards' and diagrams' message slot: help leaves it alone.
    if (Index == 1) {
        HelpViewer(true);
    } else if (Index == 2) {
        frmVersionInfo version(this);
        version.exec();
    }
}
