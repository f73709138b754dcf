// The Design menu of the main window: the three wizards on the main window
// (the Qt host of the wizard state machine), the design print items and the
// design drawing window. The design forms link this library, so the program
// hands their constructors in as factories at start-up (DesignForms).
#pragma once

#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <string>

#include "core/forms/opener_tag.h"
#include "ui/main/command_hooks.h"
#include "ui/main/design_wizard.h"

class MDIFrmMain;
class QEventLoop;
class QWidget;

namespace korvel::ui {

// How the program opens each design window. Every window writes its answer
// into the opener it is given.
struct DesignForms {
    // A step dialog shown modally: it returns when the dialog has gone.
    using Dialog = std::function<void(forms::OpenerTag& opener, QWidget* parent)>;
    // A member list shown modeless in the main window's area and deleted on
    // close; it answers only "BACK" or "END". The window, or nullptr when
    // it did not open.
    using ListWindow = std::function<QWidget*(forms::OpenerTag& opener, QWidget* parent)>;

    Dialog SteelConditions;        // DesCndnS
    Dialog SteelLoadCombinations;  // DesLdCS
    ListWindow SteelList;          // DesListS
    Dialog RcLoadCases;            // DesLdCRC
    Dialog RcConditions;           // DesCndnRC
    ListWindow RcList;             // DesListRC
    Dialog TimberConditions;       // DesCndnWood
    Dialog TimberList;             // DesListWood (modal)
};

// The wizard host on the main window: its Tag is the answer slot, its menus
// and panel are those disabled and enabled again.
class MainDesignWizardHost : public DesignWizardHost {
public:
    MainDesignWizardHost(MDIFrmMain& main, DesignForms forms);
    ~MainDesignWizardHost() override;
    MainDesignWizardHost(const MainDesignWizardHost&) = delete;
    MainDesignWizardHost& operator=(const MainDesignWizardHost&) = delete;

    bool MemberForcesExist() override;
    void ShowMessage(const std::string& text) override;
    bool CloseInputForms() override;
    std::string ViewOpener() const override;
    void SetViewOpener(const std::string& name) override;
    void UnloadOtherWindows() override;
    void LoadSectionTables() override;
    void ClearSectionTables() override;
    void SetWizardRunning(bool running) override;
    void ProcessPendingEvents() override;
    void ClearTag() override;
    std::string ShowStep(DesignFamily family, WizardStep step) override;
    void OpenDrawingWindow(DesignFamily family) override;
    void OpenList(DesignFamily family) override;
    std::string WaitForListAnswer() override;
    void CloseDrawingWindow() override;
    void EnableInputPanel() override;

    // "モデル図表示": the design drawing window of the open member list.
    void ShowDesignModel();
    // Whether a wizard is running now.
    bool Running() const { return m_running; }
    // The answer slot the windows write into: it sets the main window's Tag
    // and ends the wait for the list when the tag is no longer empty.
    forms::OpenerTag& Opener();

private:
    class TagSlot;
    // Opens a drawing window through the registered drawing windows and
    // keeps a guarded reference to the window that appeared.
    void OpenDesignWindow(const std::function<void()>& open);

    MDIFrmMain& m_main;
    DesignForms m_forms;
    std::unique_ptr<TagSlot> m_tagSlot;
    // A window the start closed that only shows the model (the input model
    // window, the explanation window): the end opens it again in its place.
    struct ClosedView {
        bool open = false;
        QRect place;
    };
    // Opens the views the start closed again where they were.
    void ReopenClosedViews();

    QPointer<QWidget> m_list;
    QPointer<QWidget> m_drawingWindow;
    ClosedView m_inputModelWindow;
    ClosedView m_remarkWindow;
    QEventLoop* m_wait = nullptr;
    bool m_running = false;
    bool m_savedItems = false;
    bool m_itemEnabled[3] = {false, false, false};
};

// Fills the design hooks of the main window's Design menu for its lifetime
// and puts the earlier hooks back when it goes.
class DesignCommands {
public:
    DesignCommands(MDIFrmMain& main, DesignForms forms);
    ~DesignCommands();
    DesignCommands(const DesignCommands&) = delete;
    DesignCommands& operator=(const DesignCommands&) = delete;

    MainDesignWizardHost& Host() { return m_host; }

private:
    MainDesignWizardHost m_host;
    MainWindowHooks m_previous;
};

}  // namespace korvel::ui
