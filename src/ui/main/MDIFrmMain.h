// The program's main window: a multiple-document frame with the whole menu
// bar, the start-up and shut-down of the program, the settings folders, the
// file commands new and exit, and the small menu commands that dispatch.
#pragma once

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/driver_windows.h"
#include "core/interfaces.h"
#include "core/result_set.h"
#include "ui/input/input_form_host.h"
#include "ui/main/frmInputMenu.h"
#include "ui/main/menu_state.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

class MDIFrmMain : public QMainWindow,
                   public korvel::core::InputMenuPanel,
                   public korvel::ui::InputFormHost,
                   public korvel::analysis::DesignPrintMenu,
                   public korvel::ui::InputPanelOwner {
    Q_OBJECT

public:
    explicit MDIFrmMain(QWidget* parent = nullptr);
    ~MDIFrmMain() override;

    // --- Start-up and shut-down ---------------------------------------------

    // The start-up steps. False when the settings folders cannot be built or
    // seeded; the user has then been told why.
    bool MDIForm_Load();
    // Builds and seeds the settings-folder tree below SettingsFolder.
    void SetFolder();

    // The main window closes only after the exit command has set it.
    bool AllowClose = false;
    // What a close request says while a design runs (the file menu is off).
    static constexpr const char* DesignRunningCloseText =
        "断面算定の途中のため、プログラムを終了できません。\r\n"
        "部材リストの「終了」で断面算定を終えてから、\r\nﾌｧｲﾙメニューの「KORVEL for Windowsの終了」を選んでください。";
    // The message slot of the design wizards and the diagram selection.
    std::string Tag;

    // --- Public procedures ----------------------------------------------------

    void InputModelShow();
    void mnuViewModelLoadCaseClick(int Index);
    // Opens the operating manual; the result is always empty.
    std::string HelpViewer(bool TopPage);

    // --- Click handlers ------------------------------------------------------------

    void mnuFileItem_Click(int Index);
    void mnuProjectItem_Click(int Index);
    void mnuEditItem_Click(int Index);
    void mnuDataItem_Click(int Index);
    void mnuLoad_Click(int Index);
    void mnuTestNodeCheck_Click();
    void mnuModel_Click();
    void mnuRemark_Click();
    void mnuAnalysisStatic_Click(int Index);
    void mnuDesignS_Click();
    void mnuDesignRC_Click();
    void mnuDesignPrnItem_Click(int Index);
    void mnuDesignModel_Click();
    void mnuDesignWood_Click();
    void mnuViewModel_Click();
    void mnuViewDiagram_Click(int kind);  // 2 displacement, 3 axial, 4 shear, 5 moment
    void mnuViewPrnAll_Click();
    void minViewOption_Click(int Index);
    void SectionTable_Click(const std::string& control);  // H_Table ... Danmen_Table
    void mnuWindowItem_Click(int Index);
    void mnuHelpItem_Click(int Index);

    // --- Menu states ------------------------------------------------------------

    const korvel::ui::MenuState& Menus() const { return m_menuState; }
    // Applies a change to the menu states and shows the result.
    void ChangeMenus(const std::function<void(korvel::ui::MenuState&)>& change);

    // --- Child windows ------------------------------------------------------------

    // Shows the input form of that name (an open one is brought to the front).
    void ShowInputForm(const std::string& formName) override;
    // Shows the input-item panel, loading it when it is not loaded.
    void ShowInputMenu();
    // The windows of a model just opened, converted or left empty by a
    // deletion: the panel, the input model window in its first place, the
    // explanation window, as a new model shows them.
    void ReopenModelWindows();
    // The loaded input-item panel, or nullptr.
    frmInputMenu* InputMenu() const { return m_inputMenu; }

    // --- What the panel tells --------------------------------------------------
    void InputPanelLoaded(const korvel::ui::PanelLoadFacts& facts) override;
    void InputPanelUnloaded() override;
    void PopupLoadMenu(const QPoint& globalPos) override;

    // Closes every child window (pending events are processed before each).
    void UnloadOtherWindows();
    // Brings the window of a loaded form to the front with the focus.
    void FocusForm(const std::string& formName);
    // The load sub-menu of the data menu (the panel pops it up).
    QMenu* LoadMenu() const { return mnuLoadMenu; }

    // InputMenuPanel: enables a panel button (the panel is loaded when needed).
    void SetMenuEnabled(int index, bool enabled) override;

    // InputFormHost: what the grid input forms use of the main window.
    QWidget& MainWindow() override { return *this; }
    void SetEditMenuVisible(bool visible) override;
    void PopupEditMenu(const QPoint& globalPos) override;
    void ViewModelLoadCase(int loadCase) override;
    void ControlDataChosen() override;
    void RemarkWindowLoaded(bool loaded) override;
    void MemberListLoaded() override;
    void MemberListActivated() override;
    void MemberListUnloaded() override;
    void DesignListingWritten(int item) override;

    // Shows the input-explanation window (loading it at the right edge when
    // it is not loaded) and has it explain the active input form.
    void ShowRemarkWindow();

    // DesignPrintMenu: the analysis deleted a design listing (1 steel, 2 RC).
    void DisableDesignPrintItem(int index) override;

    // Opens the manual file with the desktop's program for it; false when
    // that failed. Tests replace it.
    std::function<bool(const std::string& path)> ManualOpener;
    // Ends the program after the clean-up of the unload. Tests replace it.
    std::function<void()> EndProgram;

    // --- Controls -------------------------------------------------------------------

    QMdiArea* mdiArea = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuData = nullptr;
    QMenu* mnuAnalysis = nullptr;
    QMenu* mnuDesign = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuKozaiTable = nullptr;
    QMenu* mnuMokuzaiTable = nullptr;
    QMenu* mnuWindow = nullptr;
    QMenu* mnuHelp = nullptr;
    // Sub-menus, named by the item that carries them.
    QMenu* mnuProjectMenu = nullptr;     // under mnuFileItem(8)
    QMenu* mnuLoadMenu = nullptr;        // under mnuDataItem(9)
    QMenu* mnuDesignPrnMenu = nullptr;   // under mnuDesignPrn
    QMenu* mnuViewDiagramMenu = nullptr;
    QMenu* mnuViewOptionMenu = nullptr;

    // Control arrays, indexed as the menu tree indexes them (missing indexes
    // hold nullptr).
    std::vector<QAction*> mnuFileItem;
    std::vector<QAction*> mnuProjectItem;
    std::vector<QAction*> mnuEditItem;
    std::vector<QAction*> mnuDataItem;
    std::vector<QAction*> mnuLoad;
    std::vector<QAction*> mnuAnalysisStatic;
    std::vector<QAction*> mnuDesignPrnItem;
    std::vector<QAction*> minViewOption;
    std::vector<QAction*> mnuWindowItem;
    std::vector<QAction*> mnuHelpItem;
    QAction* mnuTestNodeCheck = nullptr;
    QAction* mnuModel = nullptr;
    QAction* mnuRemark = nullptr;
    QAction* mnuDesignS = nullptr;
    QAction* mnuDesignRC = nullptr;
    QAction* mnuDesignPrn = nullptr;
    QAction* mnuDesignModel = nullptr;
    QAction* mnuDesignWood = nullptr;
    QAction* mnuViewModel = nullptr;
    QAction* mnuViewDiagram = nullptr;
    QAction* mnuViewDiagramDisplacement = nullptr;
    QAction* mnuViewDiagramNormal = nullptr;
    QAction* mnuViewDiagramShear = nullptr;
    QAction* mnuViewDiagramMoment = nullptr;
    QAction* mnuViewPrnAll = nullptr;
    QAction* mnuViewOption = nullptr;
    QAction* H_Table = nullptr;
    QAction* BOX_Table = nullptr;
    QAction* PIPE_Table = nullptr;
    QAction* MIZO_TABLE = nullptr;
    QAction* YAMA_TABLE = nullptr;
    QAction* Kijyun_Table = nullptr;
    QAction* Danmen_Table = nullptr;

    // Every action and top-level menu by its key (MenuKey).
    QAction* ActionOf(const std::string& key) const;
    QMenu* TopMenuOf(const std::string& name) const;

protected:
    // MDIForm_QueryUnload: refuses every close while AllowClose is false,
    // silently unless a design runs.
    void closeEvent(QCloseEvent* event) override;

private:
    // Deletes what a run cut short left of the last model's result set.
    void RemoveLastModelTemporaries();
    void BuildMenus();
    void Dispatch(const std::string& name, int index);
    void SyncMenus();
    void MDIForm_Unload();
    void NewModelCommand();
    void ExitCommand();
    void ConvertCommand();
    void TileChildren(bool vertically);

    // The model file, project, data check, remark, analysis and view commands
    // (MDIFrmMain_commands.cpp).
    void OpenModelCommand();
    void SaveModelCommand();
    void SaveModelAsCommand();
    void DeleteModelCommand();
    void PrinterSettingsCommand();
    void PrintInputCommand();
    void BackupProjectCommand();
    void RestoreProjectCommand();
    void DeleteProjectCommand();
    // The open model's analysis is gone (its project deleted): the menus of
    // a model never analysed, no result files, no results in memory.
    void ForgetAnalysis();
    // The model's data changed: results that are no longer those of the model
    // as it is are withheld (the menus of a model never analysed, no results
    // in memory), and withheld results that are the model's own again (the
    // change undone) come back.
    void ModelDataChanged();
    // The menus of a model never analysed and no results in memory.
    void WithholdResults();
    // False, after a message, when the results are not those of the model as it is.
    bool RequireCurrentResults();
    void DataCheckCommand();
    void RemarkCommand();
    void RunAnalysisCommand();
    void LoadCaseModelShow(int Index);
    void ShowDiagramSelection(const std::string& kind);
    // The panel, the input model window, the main window as the active input
    // form, the explanation window.
    void ShowModelWindows();
    // Closes the steel and RC member lists (each keeps its typed rows or
    // says why it stays); false when one stays open.
    bool CloseMemberLists();
    // After Cancel in the browser of the open command: the work files as
    // they were before it (`kept`, bytes by name).
    void RestoreAfterCancelledOpen(const std::map<std::string, std::string>& kept);
    // Calls CloseForm of every open input form that the filter accepts, in
    // the order they opened; the first that stays open, or nullptr.
    korvel::core::InputForm* CloseOpenInputForms(bool keywordFormsOnly);
    // Writes the model file (the current model, or `path`); a failure is
    // shown and gives false.
    bool WriteModelOrReport(const std::string& path = {});
    // Unloads the loaded explanation window frmREMARK.
    void UnloadRemarkWindow();

    korvel::ui::MenuState m_menuState;
    std::map<std::string, QAction*> m_actions;
    std::map<std::string, QMenu*> m_topMenus;
    frmInputMenu* m_inputMenu = nullptr;  // the loaded panel (its unload clears it)
    bool m_unloaded = false;
    // The menus offer the model's results (the panel found them, or an
    // analysis wrote them) and nothing has withheld them since.
    bool m_resultsShown = false;
    std::unique_ptr<korvel::core::ModelDataWatch> m_modelWatch;

    std::unique_ptr<korvel::core::ScopedRegistration<korvel::core::InputMenuPanel>> m_panelRegistration;
    korvel::ui::InputFormHost* m_previousHost = nullptr;
    std::function<void()> m_previousShowRemarkWindow;
    korvel::analysis::DesignPrintMenu* m_previousDesignPrintMenu = nullptr;
};
