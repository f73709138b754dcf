// The small interfaces through which the model store reaches the windows:
// the open input forms and the active one, the project browser, the
// input-item panel and the printers. The GUI registers its implementations at
// start-up; tests register fakes. A call with nothing registered is a
// programming error and raises std::logic_error.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvel::core {

// --- Input forms ---------------------------------------------------------

// The edit commands of the main window's Edit menu, offered by the grid
// input forms and the member lists.
class InputEditCommands {
public:
    virtual ~InputEditCommands() = default;
    virtual void mnuCut_Click() = 0;
    virtual void mnuCopy_Click() = 0;
    virtual void mnuPaste_Click() = 0;
    virtual void mnuAddLine_Click() = 0;
    virtual void mnuDelLine_Click() = 0;
    virtual void mnuAdd_Click() = 0;
    virtual void mnuInp_Click() = 0;
};

// What an input form (InpNODE, InpTITL ...), a member list or the steel
// load-combination form offers the core and the main window.
class InputForm {
public:
    virtual ~InputForm() = default;
    // The form's name ("InpNODE"); KeywordOfForm gives its keyword.
    virtual std::string Name() const = 0;
    // Commits the cell being edited and, when the data changed, validates
    // them, writes the keyword's work file and sets InputSaved. True when the
    // form has closed, false when it stays open (its data failed validation).
    virtual bool CloseForm() = 0;
    // True while the form shows values taken from the user (a cell written,
    // a row pasted, a choice clicked) that its keyword's work file does not
    // hold: the model as it is now is then not the model of the work files.
    // Values set back to what the file holds count as none.
    virtual bool HoldsUnsavedValues() = 0;
    // The form's tag, the message slot of the add/assign dialog.
    virtual std::string Tag() const = 0;
    virtual void SetTag(const std::string& tag) = 0;
    // The edit commands, or nullptr for a form that has none (the
    // single-record forms InpCONT, InpUNIT, InpTITL, InpSUBT).
    virtual InputEditCommands* EditCommands() = 0;
};

// The open forms, in the order they were opened. A form registers when it
// loads and unregisters when it unloads (InputFormRegistration does both).
void RegisterInputForm(InputForm* form);
void UnregisterInputForm(InputForm* form);
std::vector<InputForm*> OpenInputForms();
bool IsInputFormOpen(const InputForm* form);

// The input form activated last, or nullptr when the main window is the
// active one. It never dangles: unregistering the active form makes the main
// window active again.
InputForm* ActiveInputForm();
// Makes a registered form the active one (std::logic_error for a form that
// is not open); nullptr makes the main window active.
void SetActiveInputForm(InputForm* form);

// Registers a form for the lifetime of the object.
class InputFormRegistration {
public:
    explicit InputFormRegistration(InputForm* form);
    ~InputFormRegistration();
    InputFormRegistration(const InputFormRegistration&) = delete;
    InputFormRegistration& operator=(const InputFormRegistration&) = delete;

private:
    InputForm* m_form;
};

// --- Project browser -------------------------------------------------------

// What the project and model browser SelectProject is opened to do.
enum class ProjectBrowserMode {
    OpenModel,     // pick a model and open it
    NameAndSave,   // name the unnamed model and save it
    SaveAs,        // save the model under a new name
    DeleteModel,   // delete a model
    FirstVersionModel,  // pick a first-version model to convert
};

// The project and model browser SelectProject with the two dialogs of the
// project commands, the folder picker GetDName and the name dialog frmFName.
class ProjectBrowser {
public:
    virtual ~ProjectBrowser() = default;
    // Shows the browser modally; true when the user left it with OK. In
    // NameAndSave mode it leaves the chosen model file name in ModelFile (and
    // the project in ProjectFolder), or empties ModelFile when the user
    // cancelled; in OpenModel mode it opens the chosen model or clears
    // ProjectFolder and ModelFile; SaveAs writes the model under the new
    // name; DeleteModel lets the user pick and delete a model;
    // FirstVersionModel lets the user pick a first-version model (the
    // browser remembers its place in Ver1DataPath.Ini and gives DataRoot
    // back as it was).
    virtual bool SelectProject(ProjectBrowserMode mode) = 0;
    // The folder picker, shown modally with that caption ("プロジェクトフォルダ",
    // "コピー元のフォルダ", "コピー先の指定" choose its checks). It starts at
    // PickedFolder (empty: its own start); OK leaves the chosen folder in
    // PickedFolder and gives true, Cancel empties PickedFolder and gives false.
    virtual bool GetDName(const std::string& caption) = 0;
    // The name dialog of a backup or restore ("バックアップ", "リストア"),
    // shown modally: asks for the project name and copies every file of
    // source into PickedFolder & name & ".kor".
    virtual void frmFName(const std::string& operation, const std::string& source) = 0;
};

// Each Register function returns the implementation registered before it;
// registering nullptr withdraws the current one.
ProjectBrowser* RegisterProjectBrowser(ProjectBrowser* browser);
ProjectBrowser& TheProjectBrowser();

// --- Input-item panel ------------------------------------------------------

// The input-item panel frmInputMenu: thirteen buttons, indexes 0 to 12
// (9 forced displacements, 11 frame factors). The implementation creates the
// panel when it does not exist yet.
class InputMenuPanel {
public:
    virtual ~InputMenuPanel() = default;
    virtual void SetMenuEnabled(int index, bool enabled) = 0;
};

InputMenuPanel* RegisterInputMenuPanel(InputMenuPanel* panel);
InputMenuPanel& TheInputMenuPanel();

// --- Printers ----------------------------------------------------------------

// The current (default) printer's device name, paper-size code and
// orientation (1 portrait, 2 landscape).
struct CurrentPrinterInfo {
    std::string DeviceName;
    int PaperSize = 9;
    int Orientation = 1;
};

class PrinterList {
public:
    virtual ~PrinterList() = default;
    // Device names of the installed printers (empty when none is installed).
    virtual std::vector<std::string> InstalledPrinters() const = 0;
    // The current printer, or nothing when no printer is installed.
    virtual std::optional<CurrentPrinterInfo> CurrentPrinter() const = 0;
};

PrinterList* RegisterPrinterList(PrinterList* printers);
PrinterList& ThePrinterList();

// Whether anything is registered.
bool ProjectBrowserRegistered();
bool InputMenuPanelRegistered();
bool PrinterListRegistered();

// Registers an implementation for the lifetime of the object and then
// restores the one registered before:
//   ScopedRegistration<PrinterList> guard(RegisterPrinterList, &fake);
template <typename Interface>
class ScopedRegistration {
public:
    using RegisterFn = Interface* (*)(Interface*);
    ScopedRegistration(RegisterFn registerFn, Interface* implementation)
        : m_register(registerFn), m_previous(registerFn(implementation)) {}
    ~ScopedRegistration() { m_register(m_previous); }
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;

private:
    RegisterFn m_register;
    Interface* m_previous;
};

}  // namespace korvel::core
