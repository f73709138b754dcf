// The design wizards of the Design menu as a state machine: the steel, RC and
// timber member design each lead through two steps to a member list, and each
// step answers through the main window's tag ("ON" go on, "BACK" go back,
// "END" leave). The logic runs over a host that shows the windows; it holds
// no widget, so tests drive it with a recording host.
#pragma once

#include <functional>
#include <string>

#include "core/result_set.h"

namespace korvel::ui {

class DrawingWindows;

enum class DesignFamily { Steel, Rc, Timber };
enum class WizardWord { On, Back, End, Other };
// Steel and RC: Step1 (DesCndnS / DesLdCRC), Step2 (DesLdCS / DesCndnRC),
// List (the modeless member list with its drawing window). Timber: Step1
// (DesCndnWood) and List (DesListWood, modal); it has no Step2.
enum class WizardStep { Step1, Step2, List, Finished };

inline constexpr const char* RecalculateFirstText = core::DesignNotCurrentText;
inline constexpr const char* SteelDesignModelCaption = "Ｓ断面算定用モデル図";
inline constexpr const char* RcDesignModelCaption = "ＲＣ断面算定用モデル図";
inline constexpr const char* SteelListName = "DesListS";
inline constexpr const char* RcListName = "DesListRC";

// The word of a tag: exactly "ON", "BACK" or "END"; anything else (the empty
// text, other case, blanks) is Other.
WizardWord WizardWordOf(const std::string& tag);

// The step after `step` of `family` has answered `word`.
WizardStep NextWizardStep(DesignFamily family, WizardStep step, WizardWord word);

// What a wizard needs of the program's windows.
class DesignWizardHost {
public:
    virtual ~DesignWizardHost() = default;
    // AnalysisWorkFolder & "FT031" exists and is one of the results of the
    // model as it is now.
    virtual bool MemberForcesExist() = 0;
    // A message with the OK button only and the default title.
    virtual void ShowMessage(const std::string& text) = 0;
    // CloseForm of every open input form, in the order they opened; false
    // (the refusing form brought forward) when one stays open.
    virtual bool CloseInputForms() = 0;
    virtual std::string ViewOpener() const = 0;
    virtual void SetViewOpener(const std::string& name) = 0;
    // Disables the input-item panel and unloads every other child window.
    virtual void UnloadOtherWindows() = 0;
    virtual void LoadSectionTables() = 0;
    virtual void ClearSectionTables() = 0;
    // The file, model-view, view, data and analysis menus and the three
    // wizard items: disabled while a wizard runs, as they were after it.
    virtual void SetWizardRunning(bool running) = 0;
    virtual void ProcessPendingEvents() = 0;
    virtual void ClearTag() = 0;
    // Shows the dialog of a step modally (the timber list included); the tag
    // it left.
    virtual std::string ShowStep(DesignFamily family, WizardStep step) = 0;
    // Steel and RC: the drawing window of the design (DrawFlags -1), then
    // the modeless member list; then the wait for the list's answer (the tag,
    // empty when the list went without one); then the drawing window closes.
    virtual void OpenDrawingWindow(DesignFamily family) = 0;
    virtual void OpenList(DesignFamily family) = 0;
    virtual std::string WaitForListAnswer() = 0;
    virtual void CloseDrawingWindow() = 0;
    // Enables the input-item panel, opening it when it is not open.
    virtual void EnableInputPanel() = 0;
};

// One wizard from its start to its end. A start refused (no member forces of
// the model as it is, before or after the input forms closed; an input form
// that stays open) changes nothing; once started, the end runs on every
// path, an exception included.
void RunDesignWizard(DesignFamily family, DesignWizardHost& host);

// The print kind of a design print item's caption: "3" when it holds the
// full-width "Ｓ", else "4" when it holds "ＲＣ", else empty.
std::string DesignPrintKind(const std::string& caption);

// The design drawing window of the member list named by ViewOpener
// ("DesListS" or "DesListRC"): nothing when one with its caption is open;
// otherwise DrawFlags -1, a new window opened by that list, and the focus
// back to the list. Other openers have no design window: nothing happens.
// True when a window was opened.
bool ShowDesignModelWindow(DrawingWindows& windows, const std::function<void(const std::string& opener)>& focusOpener);

}  // namespace korvel::ui
