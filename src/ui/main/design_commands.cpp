// The design wizards on the main window, the design print items and the
// design drawing window.
#include "ui/main/design_commands.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/fileops.h"
#include "core/forms/remark_window.h"
#include "core/interfaces.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "core/sections/steel_tables.h"
#include "core/settings.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "platform/ui_port.h"
#include "ui/main/MDIFrmMain.h"
#include "ui/main/frmInputMenu.h"
#include "ui/main/main_windows.h"
#include "ui/main/menu_state.h"
#include "ui/main/menu_tree.h"

namespace korvel::ui {

namespace {

constexpr const char* WizardItems[] = {"mnuDesignS", "mnuDesignRC", "mnuDesignWood"};

// The steel design drawing draws with the design display set, which only the
// project browser and the design display options read: a model begun with
// "new" would have none, and the drawing would fail on its empty lines.
void EnsureDesignDisplaySet()
{
    const auto& lines = drawing::DisplayInMemory.Design;
    if (std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return line.empty(); }))
        drawing::ReadDesignDisplaySettings();
}

// The loaded explanation window.
QWidget* RemarkWidget() { return dynamic_cast<QWidget*>(core::LoadedRemarkWindow()); }

bool IsInputModelWindow(QMdiSubWindow& sub)
{
    return sub.widget() != nullptr && sub.widget()->objectName() == QStringLiteral("Model") &&
           sub.windowTitle().contains(QStringLiteral("入力データモデル図"));
}

const DesignForms::Dialog& RequireDialog(const DesignForms::Dialog& dialog, const char* name)
{
    if (!dialog) throw std::logic_error(std::string("no design dialog ") + name + " is registered");
    return dialog;
}

}  // namespace

// The answer slot: the main window's Tag, with the news of a word for the wait.
class MainDesignWizardHost::TagSlot : public forms::OpenerTag {
public:
    explicit TagSlot(MainDesignWizardHost& host) : m_host(host) {}
    void SetTag(const std::string& tag) override
    {
        m_host.m_main.Tag = tag;
        if (!tag.empty() && m_host.m_wait != nullptr) m_host.m_wait->quit();
    }

private:
    MainDesignWizardHost& m_host;
};

MainDesignWizardHost::MainDesignWizardHost(MDIFrmMain& main, DesignForms forms)
    : m_main(main), m_forms(std::move(forms)), m_tagSlot(std::make_unique<TagSlot>(*this))
{
}

MainDesignWizardHost::~MainDesignWizardHost()
{
    if (m_wait != nullptr) m_wait->quit();
}

forms::OpenerTag& MainDesignWizardHost::Opener() { return *m_tagSlot; }

bool MainDesignWizardHost::MemberForcesExist()
{
    // Only the member forces of the model as it is now are designed with.
    return core::ResultsAreCurrent() && core::FileExists(core::AnalysisWorkFolder + "FT031");
}

void MainDesignWizardHost::ShowMessage(const std::string& text) { MsgBox(text, Buttons::Ok); }

bool MainDesignWizardHost::CloseInputForms()
{
    for (core::InputForm* form : core::OpenInputForms()) {
        if (!core::IsInputFormOpen(form)) continue;  // closed by an earlier form
        if (!form->CloseForm()) {
            m_main.FocusForm(form->Name());
            return false;
        }
    }
    return true;
}

std::string MainDesignWizardHost::ViewOpener() const { return drawing::ViewOpener; }

void MainDesignWizardHost::SetViewOpener(const std::string& name) { drawing::ViewOpener = name; }

void MainDesignWizardHost::UnloadOtherWindows()
{
    frmInputMenu* panel = m_main.InputMenu();
    if (panel != nullptr) panel->setEnabled(false);
    m_inputModelWindow = {};
    m_remarkWindow = {};
    for (QMdiSubWindow* sub : m_main.mdiArea->subWindowList()) {
        if (panel != nullptr && sub->widget() == panel) continue;
        if (sub->isVisible() && sub->widget() != nullptr) {
            if (IsInputModelWindow(*sub)) m_inputModelWindow = {true, sub->geometry()};
            if (sub->widget() == RemarkWidget()) m_remarkWindow = {true, sub->geometry()};
        }
        QCoreApplication::processEvents();
        sub->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void MainDesignWizardHost::LoadSectionTables() { core::LoadSectionTables(); }

void MainDesignWizardHost::ClearSectionTables() { core::ClearSectionTables(); }

void MainDesignWizardHost::SetWizardRunning(bool running)
{
    if (running) {
        for (int i = 0; i < 3; ++i) m_itemEnabled[i] = m_main.Menus().Enabled(WizardItems[i]);
        m_savedItems = true;
    }
    const bool restore = !running && m_savedItems;
    m_main.ChangeMenus([&](MenuState& s) {
        ApplyDesignDialogsRunning(s, running);
        // A second wizard would close the first one's list and leave it waiting.
        for (int i = 0; i < 3; ++i) {
            if (running) s.SetEnabled(WizardItems[i], false);
            else if (restore) s.SetEnabled(WizardItems[i], m_itemEnabled[i]);
        }
    });
    if (!running) m_savedItems = false;
    m_running = running;
}

void MainDesignWizardHost::ProcessPendingEvents() { QCoreApplication::processEvents(); }

void MainDesignWizardHost::ClearTag() { m_main.Tag.clear(); }

std::string MainDesignWizardHost::ShowStep(DesignFamily family, WizardStep step)
{
    const bool first = step == WizardStep::Step1;
    switch (family) {
    case DesignFamily::Steel:
        if (first) RequireDialog(m_forms.SteelConditions, "DesCndnS")(Opener(), &m_main);
        else RequireDialog(m_forms.SteelLoadCombinations, "DesLdCS")(Opener(), &m_main);
        break;
    case DesignFamily::Rc:
        if (first) RequireDialog(m_forms.RcLoadCases, "DesLdCRC")(Opener(), &m_main);
        else RequireDialog(m_forms.RcConditions, "DesCndnRC")(Opener(), &m_main);
        break;
    case DesignFamily::Timber:
        if (first) RequireDialog(m_forms.TimberConditions, "DesCndnWood")(Opener(), &m_main);
        else RequireDialog(m_forms.TimberList, "DesListWood")(Opener(), &m_main);
        break;
    }
    return m_main.Tag;
}

void MainDesignWizardHost::OpenDesignWindow(const std::function<void()>& open)
{
    const QList<QMdiSubWindow*> before = m_main.mdiArea->subWindowList();
    open();
    for (QMdiSubWindow* sub : m_main.mdiArea->subWindowList()) {
        if (!before.contains(sub)) {
            m_drawingWindow = sub;
            return;
        }
    }
}

void MainDesignWizardHost::OpenDrawingWindow(DesignFamily family)
{
    const bool steel = family == DesignFamily::Steel;
    ModelWindowRequest request;
    request.Caption = steel ? SteelDesignModelCaption : RcDesignModelCaption;
    request.Opener = steel ? SteelListName : RcListName;
    EnsureDesignDisplaySet();
    core::DrawFlags = -1;
    OpenDesignWindow([&] { TheDrawingWindows().OpenModelWindow(request); });
}

void MainDesignWizardHost::OpenList(DesignFamily family)
{
    const DesignForms::ListWindow& list = family == DesignFamily::Steel ? m_forms.SteelList : m_forms.RcList;
    if (!list) throw std::logic_error("no design member list is registered");
    m_list = list(Opener(), &m_main);
}

std::string MainDesignWizardHost::WaitForListAnswer()
{
    // Not a busy poll: the answer slot ends the wait, and so does the list's
    // going (an empty tag then counts as any other word).
    if (m_main.Tag.empty() && m_list) {
        QEventLoop loop;
        const QMetaObject::Connection gone = QObject::connect(m_list, &QObject::destroyed, &loop, &QEventLoop::quit);
        m_wait = &loop;
        loop.exec();
        m_wait = nullptr;
        QObject::disconnect(gone);
    }
    m_list = nullptr;
    return m_main.Tag;
}

void MainDesignWizardHost::CloseDrawingWindow()
{
    // The user may have closed it already: the reference is then empty.
    if (m_drawingWindow) m_drawingWindow->close();
    m_drawingWindow = nullptr;
}

void MainDesignWizardHost::EnableInputPanel()
{
    m_main.ShowInputMenu();
    if (frmInputMenu* panel = m_main.InputMenu()) panel->setEnabled(true);
    ReopenClosedViews();
}

void MainDesignWizardHost::ReopenClosedViews()
{
    const ClosedView model = std::exchange(m_inputModelWindow, {});
    const ClosedView remark = std::exchange(m_remarkWindow, {});
    const auto placeOf = [this](const std::function<bool(QMdiSubWindow&)>& is, const QRect& place) {
        for (QMdiSubWindow* sub : m_main.mdiArea->subWindowList())
            if (is(*sub)) sub->setGeometry(place);
    };
    if (model.open) {
        m_main.InputModelShow();
        placeOf([](QMdiSubWindow& sub) { return IsInputModelWindow(sub); }, model.place);
    }
    if (remark.open) {
        Hooks().ShowRemarkWindow();
        placeOf([](QMdiSubWindow& sub) { return sub.widget() != nullptr && sub.widget() == RemarkWidget(); },
                remark.place);
    }
}

void MainDesignWizardHost::ShowDesignModel()
{
    EnsureDesignDisplaySet();
    OpenDesignWindow([&] {
        ShowDesignModelWindow(TheDrawingWindows(), [this](const std::string& opener) { m_main.FocusForm(opener); });
    });
}

// --- The hooks --------------------------------------------------------------------

DesignCommands::DesignCommands(MDIFrmMain& main, DesignForms forms) : m_host(main, std::move(forms))
{
    MainWindowHooks& hooks = Hooks();
    m_previous = hooks;
    const auto wizard = [this](DesignFamily family) {
        return [this, family] {
            if (m_host.Running()) return;
            RunDesignWizard(family, m_host);
        };
    };
    hooks.DesignSteel = wizard(DesignFamily::Steel);
    hooks.DesignRc = wizard(DesignFamily::Rc);
    hooks.DesignTimber = wizard(DesignFamily::Timber);
    hooks.DesignPrint = [](int index) {
        const MenuItemDef* item = FindMenuItem(MenuKey("mnuDesignPrnItem", index));
        const std::string kind = DesignPrintKind(item != nullptr ? item->caption : std::string());
        if (kind.empty()) return;
        // A design listing is printed only with the results it was made from.
        if (!core::ResultsAreCurrent()) {
            MsgBox(RecalculateFirstText, Buttons::Ok);
            return;
        }
        core::SaveSettingIni("KOR", "PrnText", "PrintFlag", kind);
        ThePrintWindows().ShowPrintPreview();
    };
    hooks.DesignModel = [this] { m_host.ShowDesignModel(); };
}

DesignCommands::~DesignCommands()
{
    MainWindowHooks& hooks = Hooks();
    hooks.DesignSteel = m_previous.DesignSteel;
    hooks.DesignRc = m_previous.DesignRc;
    hooks.DesignTimber = m_previous.DesignTimber;
    hooks.DesignPrint = m_previous.DesignPrint;
    hooks.DesignModel = m_previous.DesignModel;
}

}  // namespace korvel::ui
