// The main window: construction of the menu bar from the menu tree, start-up,
// the refused close, the clean-up at the end, and the menu states.
#include "ui/main/MDIFrmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/fileops.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/printer.h"
#include "core/result_arrays.h"
#include "core/result_set.h"
#include "core/sections/steel_tables.h"
#include "core/view_data.h"
#include "drawing/drawing_state.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/qt/guarded.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "core/forms/remark_window.h"
#include "ui/input/frmREMARK.h"
#include "ui/input/input_forms.h"
#include "ui/input/input_model_view.h"
#include "ui/input/work_area.h"
#include "ui/main/command_hooks.h"
#include "ui/main/frmIcon.h"
#include "ui/main/frmInputMenu.h"
#include "ui/main/menu_tree.h"
#include "ui/main/set_folder.h"

using namespace korvel;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The program's files (path files, solver decks, settings) hold folder paths
// in CP932: a folder whose path has a character CP932 cannot hold would make
// every later write of such a file fail. Empty when the path fits; otherwise
// the start-up message for the folder of that kind.
std::string UnusableFolderMessage(const std::string& kind, const std::string& path)
{
    std::string bad;
    // On failure the check leaves the offending text in bad, and the message quotes it so that the
    // user can find it in the path.
    if (textfile::FitsCp932(path, &bad)) return {};
    return kind + "のパスに使用できない文字「" + bad + "」が含まれているため、起動できません。\n" + path +
           "\n\nパスが Shift-JIS（CP932）で表せる文字だけのフォルダを使ってください。" +
           "（例：環境変数 XDG_DOCUMENTS_DIR にそのようなフォルダを指定して、起動し直してください）";
}

}  // namespace

MDIFrmMain::MDIFrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIFrmMain"));
    setWindowTitle(QStringLiteral("KORVEL for Windows"));
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // A window the user maximised stays the only one: closing it, or opening
    // another form over it, maximises no other window (the narrow input-item
    // panel and the single-record forms have a size of their own).
    mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    setCentralWidget(mdiArea);
    // The menus must exist before the registrations below, since the calls that arrive through
    // them end in ChangeMenus and work on these actions.
    BuildMenus();
    SyncMenus();

    // HelpViewer and MDIForm_Unload reach the desktop and the event loop only through these two
    // callables. ManualOpener answers false when the desktop could not open the file.
    ManualOpener = [](const std::string& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
    };
    EndProgram = [] { QCoreApplication::exit(0); };

    m_panelRegistration = std::make_unique<core::ScopedRegistration<core::InputMenuPanel>>(
        core::RegisterInputMenuPanel, this);
    // The host, the hook and the print menu registered before are kept, and the destructor puts
    // them back.
    m_previousHost = ui::RegisterInputFormHost(this);
    m_previousShowRemarkWindow = std::exchange(ui::Hooks().ShowRemarkWindow, [this] { ShowRemarkWindow(); });
    m_previousDesignPrintMenu = analysis::RegisterDesignPrintMenu(this);
    m_modelWatch = std::make_unique<core::ModelDataWatch>([this] { ModelDataChanged(); });
}

MDIFrmMain::~MDIFrmMain()
{
    // The panel's unload changes this window's menus: let it go first.
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) delete sub;
    // Calling an empty std::function throws, so a function that does nothing takes the place of a
    // missing earlier hook.
    ui::Hooks().ShowRemarkWindow = m_previousShowRemarkWindow ? m_previousShowRemarkWindow : [] {};
    ui::RegisterInputFormHost(m_previousHost);
    analysis::RegisterDesignPrintMenu(m_previousDesignPrintMenu);
}

// --- Menus -------------------------------------------------------------------

void MDIFrmMain::BuildMenus()
{
    // Submenus nest to any depth, so the function calls itself. It is a std::function because a
    // lambda held in an auto variable cannot name itself.
    std::function<void(QMenu*, const std::vector<ui::MenuItemDef>&)> addItems =
        [&](QMenu* menu, const std::vector<ui::MenuItemDef>& items) {
            for (const ui::MenuItemDef& item : items) {
                QAction* action = nullptr;
                if (!item.children.empty()) {
                    QMenu* sub = menu->addMenu(Q(item.caption));
                    sub->setObjectName(Q(ui::MenuKey(item.name, item.index)));
                    action = sub->menuAction();
                    addItems(sub, item.children);
                } else if (item.IsSeparator()) {
                    action = menu->addSeparator();
                } else {
                    action = menu->addAction(Q(item.caption));
                    if (!item.shortcut.empty()) action->setShortcut(QKeySequence(Q(item.shortcut)));
                    action->setCheckable(item.checkable);
                    // Name and index are copied because the command runs long after this loop,
                    // when the reference to the item may no longer be valid.
                    const std::string name = item.name;
                    const int index = item.index;
                    // Every menu command runs inside the window's boundary.
                    connect(action, &QAction::triggered, this,
                            [this, name, index] { Guarded(this, [&] { Dispatch(name, index); }); });
                }
                // Submenus and separators are recorded as well as commands, so SyncMenus can show,
                // hide or disable them by key. A key that occurs twice would keep only the later
                // action.
                action->setObjectName(Q(ui::MenuKey(item.name, item.index)));
                m_actions[ui::MenuKey(item.name, item.index)] = action;
            }
        };

    for (const ui::TopMenuDef& top : ui::MenuTree()) {
        QMenu* menu = menuBar()->addMenu(Q(top.caption));
        menu->setObjectName(Q(top.name));
        m_topMenus[top.name] = menu;
        addItems(menu, top.items);
    }

    // at() throws when the tree lacks one of these menus, so a renamed top menu shows up at
    // construction. ActionOf, used below, gives a null pointer instead.
    mnuFile = m_topMenus.at("mnuFile");
    mnuEdit = m_topMenus.at("mnuEdit");
    mnuData = m_topMenus.at("mnuData");
    mnuAnalysis = m_topMenus.at("mnuAnalysis");
    mnuDesign = m_topMenus.at("mnuDesign");
    mnuView = m_topMenus.at("mnuView");
    mnuKozaiTable = m_topMenus.at("mnuKozaiTable");
    mnuMokuzaiTable = m_topMenus.at("mnuMokuzaiTable");
    mnuWindow = m_topMenus.at("mnuWindow");
    mnuHelp = m_topMenus.at("mnuHelp");

    // The position in the vector is the item's index in the tree. An index the tree does not have
    // leaves a null pointer in its place, so the others do not shift.
    auto array = [&](const std::string& name, int size) {
        std::vector<QAction*> actions(static_cast<std::size_t>(size), nullptr);
        for (int i = 0; i < size; ++i) actions[i] = ActionOf(ui::MenuKey(name, i));
        return actions;
    };
    mnuFileItem = array("mnuFileItem", 18);
    mnuProjectItem = array("mnuProjectItem", 3);
    mnuEditItem = array("mnuEditItem", 10);
    mnuDataItem = array("mnuDataItem", 15);
    mnuLoad = array("mnuLoad", 5);
    mnuAnalysisStatic = array("mnuAnalysisStatic", 5);
    mnuDesignPrnItem = array("mnuDesignPrnItem", 3);
    minViewOption = array("minViewOption", 3);
    mnuWindowItem = array("mnuWindowItem", 4);
    mnuHelpItem = array("mnuHelpItem", 3);

    // Items 8 and 9 are dereferenced here, so both must be in the tree, and they must have
    // children: menu() is null for a plain command. PopupLoadMenu relies on the second one.
    mnuProjectMenu = mnuFileItem[8]->menu();
    mnuLoadMenu = mnuDataItem[9]->menu();
    mnuTestNodeCheck = ActionOf("mnuTestNodeCheck");
    mnuModel = ActionOf("mnuModel");
    mnuRemark = ActionOf("mnuRemark");
    mnuDesignS = ActionOf("mnuDesignS");
    mnuDesignRC = ActionOf("mnuDesignRC");
    mnuDesignPrn = ActionOf("mnuDesignPrn");
    mnuDesignPrnMenu = mnuDesignPrn->menu();
    mnuDesignModel = ActionOf("mnuDesignModel");
    mnuDesignWood = ActionOf("mnuDesignWood");
    mnuViewModel = ActionOf("mnuViewModel");
    mnuViewDiagram = ActionOf("mnuViewDiagram");
    mnuViewDiagramMenu = mnuViewDiagram->menu();
    mnuViewDiagramDisplacement = ActionOf("mnuViewDiagramDisplacement");
    mnuViewDiagramNormal = ActionOf("mnuViewDiagramNormal");
    mnuViewDiagramShear = ActionOf("mnuViewDiagramShear");
    mnuViewDiagramMoment = ActionOf("mnuViewDiagramMoment");
    mnuViewPrnAll = ActionOf("mnuViewPrnAll");
    mnuViewOption = ActionOf("mnuViewOption");
    mnuViewOptionMenu = mnuViewOption->menu();
    H_Table = ActionOf("H_Table");
    BOX_Table = ActionOf("BOX_Table");
    PIPE_Table = ActionOf("PIPE_Table");
    MIZO_TABLE = ActionOf("MIZO_TABLE");
    YAMA_TABLE = ActionOf("YAMA_TABLE");
    Kijyun_Table = ActionOf("Kijyun_Table");
    Danmen_Table = ActionOf("Danmen_Table");
}

QAction* MDIFrmMain::ActionOf(const std::string& key) const
{
    const auto it = m_actions.find(key);
    return it == m_actions.end() ? nullptr : it->second;
}

QMenu* MDIFrmMain::TopMenuOf(const std::string& name) const
{
    const auto it = m_topMenus.find(name);
    return it == m_topMenus.end() ? nullptr : it->second;
}

// Changes of menu state go through here, because a change to m_menuState shows on the screen only
// after SyncMenus has copied it to the actions. The callback should touch only the state it is
// given.
void MDIFrmMain::ChangeMenus(const std::function<void(ui::MenuState&)>& change)
{
    change(m_menuState);
    SyncMenus();
}

void MDIFrmMain::SyncMenus()
{
    for (const auto& [key, state] : m_menuState.All()) {
        QAction* action = nullptr;
        // A key is looked up among the top menus first and then among the items. A state whose key
        // has neither is passed over.
        if (QMenu* top = TopMenuOf(key)) {
            action = top->menuAction();
        } else {
            action = ActionOf(key);
        }
        if (action == nullptr) continue;
        action->setVisible(state.visible);
        action->setEnabled(state.enabled);
        // setChecked raises toggled but not triggered, and the commands hang on triggered, so
        // copying the state never starts a command.
        if (action->isCheckable()) action->setChecked(state.checked);
    }
}

// --- Start-up --------------------------------------------------------------------

bool MDIFrmMain::MDIForm_Load()
{
    // False means that start-up cannot go on and that the user has already been told why, so the
    // caller needs no message of its own.
    setWindowIcon(frmIcon::Icon());
    // closeEvent refuses to close the window for as long as this stays false.
    AllowClose = false;
    // Fill the screen also where no window manager honours the maximized state.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    try {
        const std::string documents = core::GetDocumentsFolder();
        // Told once here, before any folder is made, instead of through
        // every later failure.
        if (const std::string message = UnusableFolderMessage("ドキュメントフォルダ", documents); !message.empty()) {
            ui::MsgBox(message, ui::Buttons::Ok, core::ProductTitle, ui::Icon::Critical);
            return false;
        }
        // The outer folder comes first and the inner one last, so SettingsFolder is left at the
        // inner one, which ends in a slash.
        for (const std::string& folder : {documents + "/Brindlewerk", documents + "/Brindlewerk/KORVEL_V6/"}) {
            core::SettingsFolder = folder;
            if (!core::FolderExists(folder)) {
                std::error_code ec;
                std::filesystem::create_directories(core::FsPath(folder), ec);
                if (ec) core::ThrowFileError("フォルダを作成できません", folder, ec);
            }
        }
        // Called only after SettingsFolder has been set and created, so the seeding finds the
        // folder in place.
        SetFolder();
        core::InputSaved = 0;
        core::LoadSaveDataPath(0);
        // The data folder is checked after LoadSaveDataPath and before the work folder is cleared,
        // so an unusable path stops the start before any clean-up.
        if (const std::string message = UnusableFolderMessage("データフォルダ", core::DataRoot); !message.empty()) {
            ui::MsgBox(message, ui::Buttons::Ok, core::ProductTitle, ui::Icon::Critical);
            return false;
        }
        core::ClearWorkFolder();
        core::RemoveStaleTemporaryFiles();
        // Must come before NewModel, while ModelFile still names the model of the last run.
        RemoveLastModelTemporaries();
        ui::Hooks().ClearAnalysisResults(0);
        core::DrawFlags = -1;
        core::LoadSavePrinterInf(0);
        ChangeMenus(ui::ApplyStartup);
        core::MergeSectionTableUpdates();
        core::NewModel();
        core::DeleteAllPrnSet();
    } catch (const std::exception& error) {
        // An exception from any step of the preparation ends here, so one message covers them all
        // and its second line gives the cause.
        ui::MsgBox("設定フォルダを準備できないため、起動できません。\n" + std::string(error.what()), ui::Buttons::Ok,
                   core::ProductTitle, ui::Icon::Critical);
        return false;
    }
    return true;
}

void MDIFrmMain::RemoveLastModelTemporaries()
{
    // What an analysis of the last model that the end of the program cut
    // short left of its result set; a name that makes no path has none.
    if (core::ModelFile.empty()) return;
    // A failure is passed over on purpose: files left behind do not keep the program from
    // starting.
    try {
        core::RemoveResultSetTemporaryFiles(core::ResultFolderPath(), core::ListingPath());
    } catch (const std::exception&) {
    }
}

void MDIFrmMain::SetFolder()
{
    core::ProgramFolder = core::WithTrailingSlash(folders::ProgramFolder().string());
    ui::SeedSettingsFolder(folders::ProgramFolder());
}

// --- Shut-down --------------------------------------------------------------------

void MDIFrmMain::closeEvent(QCloseEvent* event)
{
    // Once the window is unloaded, further close events are refused too, so MDIForm_Unload and
    // EndProgram do not run twice. The message appears only while the File menu is disabled;
    // otherwise the refusal is silent.
    if (!AllowClose || m_unloaded) {
        event->ignore();
        // While a design runs the exit command is out of reach as well: the
        // close box and Alt+F4 say how the program is ended then.
        if (!m_unloaded && !m_menuState.Enabled("mnuFile"))
            Guarded(this, [&] { ui::MsgBox(DesignRunningCloseText, ui::Buttons::Ok, core::ProductTitle, ui::Icon::Information); });
        return;
    }
    event->accept();
    Guarded(this, [&] { MDIForm_Unload(); });
}

void MDIFrmMain::MDIForm_Unload()
{
    // Set first, so ModelDataChanged does nothing while the clean-up below removes results and
    // work files.
    m_unloaded = true;
    // Each step runs even when one before it failed: the program ends all the same.
    try {
        core::DeleteAllPrnSet();
    } catch (const std::exception&) {
    }
    try {
        core::ClearWorkFolder();
    } catch (const std::exception&) {
    }
    try {
        ui::Hooks().ClearAnalysisResults(0);
    } catch (const std::exception&) {
    }
    // Stands outside the try blocks, so it is reached whichever of the three steps threw a
    // standard exception.
    EndProgram();
}

void MDIFrmMain::UnloadOtherWindows()
{
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        QCoreApplication::processEvents();
        // A window may refuse: a single-record form saves its changed card here and stays open
        // when a check or the write fails. Windows can therefore be left when the loop ends.
        sub->close();
    }
}

// --- Public procedures --------------------------------------------------------------

static std::string ManualViewerMissingText(const std::string& manualPath)
{
    return "PDF ビューアがインストールされていないため、ヘルプを表示できません！！！\r\n"
           "操作マニュアルは次のファイルです。PDF ビューアを入れるか、このファイルを直接開いてください。\r\n" +
           manualPath;
}

// The argument is ignored and the result is an empty string on every path; problems are told in a
// message box and not through the return value.
std::string MDIFrmMain::HelpViewer(bool /*TopPage*/)
{
    if (!core::FileExists(core::ManualPath)) {
        ui::MsgBox(core::ManualPath + " が見つかりません！！！", ui::Buttons::Ok, core::ProductTitle);
        return {};
    }
    if (!ManualOpener(core::ManualPath)) {
        // The desktop has no program for PDF files: say which kind of
        // program is missing and where the manual is, to open it by hand.
        ui::MsgBox(ManualViewerMissingText(core::ManualPath), ui::Buttons::Ok, core::ProductTitle);
    }
    return {};
}

// --- Child windows ---------------------------------------------------------------------

void MDIFrmMain::ShowInputMenu()
{
    // The panel exists at most once. InputPanelUnloaded clears the pointer, so the next call
    // builds a new panel, while a call in between only brings the present one to the front.
    if (m_inputMenu == nullptr) {
        auto* panel = new frmInputMenu(this);
        // A narrow panel of a fixed size: without a maximise button its
        // title bar has room for its whole caption.
        QMdiSubWindow* sub = mdiArea->addSubWindow(panel, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(panel->windowTitle());
        sub->setWindowIcon(frmIcon::Icon());
        m_inputMenu = panel;
        panel->PlaceAtTopLeft();
    }
    // addSubWindow made the sub-window the panel's parent, so it is found from the panel and needs
    // no pointer of its own.
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(m_inputMenu->parentWidget());
    if (sub) {
        sub->show();
        sub->raise();
    }
}

void MDIFrmMain::SetMenuEnabled(int index, bool enabled)
{
    if (m_inputMenu == nullptr) ShowInputMenu();
    // An index outside the panel's buttons is ignored. The panel is created above if need be, so
    // this call can bring it onto the screen.
    if (index >= 0 && index < static_cast<int>(m_inputMenu->Menu.size())) m_inputMenu->Menu[index]->setEnabled(enabled);
}

void MDIFrmMain::InputPanelLoaded(const ui::PanelLoadFacts& facts)
{
    // Recorded along with the menu change, because ModelDataChanged compares against this flag to
    // see whether anything has to change.
    m_resultsShown = facts.listingExists;
    ChangeMenus([&](ui::MenuState& s) { ui::ApplyPanelLoad(s, facts); });
}

void MDIFrmMain::InputPanelUnloaded()
{
    // The pointer is dropped before the menus change, so nothing reached from there can use a
    // panel that is going away.
    m_inputMenu = nullptr;
    m_resultsShown = false;
    ChangeMenus(ui::ApplyPanelUnload);
}

void MDIFrmMain::ModelDataChanged()
{
    if (m_unloaded) return;
    bool current = false;
    try {
        current = core::ResultsAreCurrent();
        // This runs for every value the user takes in a form. As long as the results are as
        // current as the menus already show, nothing is touched.
        if (current == m_resultsShown) return;
        // Without the panel no model is on show: its load decides the menus.
        if (current && m_inputMenu == nullptr) return;
        if (current) {
            const ui::PanelLoadFacts facts = ui::ReadPanelLoadFacts();
            // Current results still need their listing. If it is missing, the flag turns false
            // again and the code below withholds them, as it does for results that have become
            // stale.
            current = facts.listingExists;
            if (current) ChangeMenus([&](ui::MenuState& s) { ui::ApplyPanelLoad(s, facts); });
        }
    } catch (const std::exception&) {
        // Results that cannot be read are withheld like any others.
        current = false;
    }
    // The flag is set only after the menu change went through without an exception; an exception
    // leads to WithholdResults instead.
    if (current) m_resultsShown = true;
    else WithholdResults();
}

void MDIFrmMain::WithholdResults()
{
    ChangeMenus([](ui::MenuState& s) { ui::ApplyAnalysisGone(s); });
    m_resultsShown = false;
}

void MDIFrmMain::PopupLoadMenu(const QPoint& globalPos) { mnuLoadMenu->popup(globalPos); }

void MDIFrmMain::ShowInputForm(const std::string& formName)
{
    const QString name = Q(formName);
    // A form is recognised by its object name, so each name has at most one window, and asking
    // again brings the open one forward with the values typed so far.
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == name) {
            sub->show();
            mdiArea->setActiveSubWindow(sub);
            sub->raise();
            return;
        }
    }
    QWidget* form = ui::CreateGridInputForm(formName);
    // A name for which no form is created is ignored without a message.
    if (form == nullptr) return;
    // The search above depends on this name, so it is set whatever name the form gave itself.
    form->setObjectName(name);
    ui::ShowInWorkArea(form, mdiArea);
}

void MDIFrmMain::SetEditMenuVisible(bool visible)
{
    ChangeMenus(visible ? ui::ApplyGridFormActivated : ui::ApplyGridFormUnloaded);
}

void MDIFrmMain::PopupEditMenu(const QPoint& globalPos) { mnuEdit->popup(globalPos); }

void MDIFrmMain::ViewModelLoadCase(int loadCase)
{
    // Set before the view opens, so this window is already recorded as its opener.
    drawing::ViewOpener = "MDIFrmMain";
    LoadCaseModelShow(loadCase);
}

void MDIFrmMain::ControlDataChosen()
{
    ChangeMenus(ui::ApplyControlDataChosen);
    // The menus change with or without the panel. In the panel, buttons are only switched on here
    // and never off, and those with other captions keep their state.
    if (m_inputMenu == nullptr) return;
    for (QPushButton* button : m_inputMenu->Menu) {
        if (button != nullptr && ui::IsTableItemCaption(button->text().toStdString())) button->setEnabled(true);
    }
}

void MDIFrmMain::RemarkWindowLoaded(bool loaded)
{
    ChangeMenus([loaded](ui::MenuState& s) { ui::ApplyRemarkWindow(s, loaded); });
}

void MDIFrmMain::MemberListLoaded() { ChangeMenus(ui::ApplyMemberListLoaded); }

void MDIFrmMain::MemberListActivated() { ChangeMenus(ui::ApplyMemberListActivated); }

void MDIFrmMain::MemberListUnloaded() { ChangeMenus(ui::ApplyMemberListUnloaded); }

void MDIFrmMain::DesignListingWritten(int item)
{
    ChangeMenus([item](ui::MenuState& s) { ui::ApplyDesignListingWritten(s, item); });
}

void MDIFrmMain::ShowRemarkWindow()
{
    // The cast gives null both when no window is loaded and when the loaded one is of another
    // class; in either case a new one is made.
    auto* window = dynamic_cast<frmREMARK*>(core::LoadedRemarkWindow());
    if (window == nullptr) {
        // Created without a parent, as addSubWindow makes the new sub-window its parent, and
        // closing that deletes both.
        window = new frmREMARK;
        QMdiSubWindow* sub = mdiArea->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(frmIcon::Icon());
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->show();
    else window->show();
    // Refreshed on every call, so a window that was already open also shows the text for the
    // present input form.
    core::RefreshRemarkWindow();
}

void MDIFrmMain::DisableDesignPrintItem(int index)
{
    ChangeMenus([index](ui::MenuState& s) { ui::ApplyDesignListingDeleted(s, index); });
}

void MDIFrmMain::TileChildren(bool vertically)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        // Hidden and minimised windows are left out, so they take up no share of the area.
        if (sub->isVisible() && !sub->isMinimized()) windows.append(sub);
    }
    if (windows.isEmpty()) return;
    const QRect area = mdiArea->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        // A maximised window is brought back to normal first, so that the geometry set below takes
        // effect.
        windows[i]->showNormal();
        if (vertically) {
            // Each edge is computed from the whole height, so rounding leaves no gap. A height of
            // 100 for three windows gives edges 0, 33, 66 and 100, and the last window takes the
            // extra pixel.
            const int top = area.height() * i / n;
            const int bottom = area.height() * (i + 1) / n;
            windows[i]->setGeometry(0, top, area.width(), bottom - top);
        } else {
            // The same division runs across the width: 1000 for three windows gives edges 0, 333,
            // 666 and 1000, each column as high as the area.
            const int left = area.width() * i / n;
            const int right = area.width() * (i + 1) / n;
            windows[i]->setGeometry(left, 0, right - left, area.height());
        }
    }
}
