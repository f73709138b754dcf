// The design wizards' states, their run over the host, the design print kind
// and the design drawing window.
#include "ui/main/design_wizard.h"

#include "core/view_data.h"
#include "drawing/drawing_state.h"
#include "ui/main/main_windows.h"

namespace korvel::ui {

WizardWord WizardWordOf(const std::string& tag)
{
    if (tag == "ON") return WizardWord::On;
    if (tag == "BACK") return WizardWord::Back;
    if (tag == "END") return WizardWord::End;
    return WizardWord::Other;
}

WizardStep NextWizardStep(DesignFamily family, WizardStep step, WizardWord word)
{
    if (step == WizardStep::Finished || word == WizardWord::End) return WizardStep::Finished;
    if (family == DesignFamily::Timber) {
        switch (step) {
        case WizardStep::Step1: return word == WizardWord::On ? WizardStep::List : WizardStep::Step1;
        case WizardStep::List: return word == WizardWord::Back ? WizardStep::Step1 : WizardStep::List;
        // The timber wizard has no second dialog: leave rather than guess.
        default: return WizardStep::Finished;
        }
    }
    switch (step) {
    case WizardStep::Step1: return word == WizardWord::On ? WizardStep::Step2 : WizardStep::Step1;
    case WizardStep::Step2:
        if (word == WizardWord::On) return WizardStep::List;
        if (word == WizardWord::Back) return WizardStep::Step1;
        return WizardStep::Step2;
    // The list never answers "ON": every word but "END" returns to step 2.
    case WizardStep::List: return WizardStep::Step2;
    default: return WizardStep::Finished;
    }
}

namespace {

// The end of every wizard. After a failure each step still runs: the menus
// must come back whatever went wrong.
void EndWizard(DesignFamily family, DesignWizardHost& host, const std::string& viewOpener, bool afterFailure)
{
    const auto step = [afterFailure](auto&& action) {
        if (!afterFailure) return action();
        try {
            action();
        } catch (...) {
        }
    };
    step([&] { host.ClearTag(); });
    if (family == DesignFamily::Steel) step([&] { host.ClearSectionTables(); });
    step([&] { host.EnableInputPanel(); });
    step([&] { host.SetWizardRunning(false); });
    step([&] { host.SetViewOpener(viewOpener); });
}

}  // namespace

void RunDesignWizard(DesignFamily family, DesignWizardHost& host)
{
    if (!host.MemberForcesExist()) {
        host.ShowMessage(RecalculateFirstText);
        return;
    }
    // Unloading a form drops its edits: every input form closes first, and a
    // form that refuses keeps the wizard from starting.
    if (!host.CloseInputForms()) return;
    // What a form saved as it closed may have made the forces another model's.
    if (!host.MemberForcesExist()) {
        host.ShowMessage(RecalculateFirstText);
        return;
    }
    const std::string viewOpener = host.ViewOpener();
    try {
        host.UnloadOtherWindows();
        if (family == DesignFamily::Steel) host.LoadSectionTables();
        host.SetWizardRunning(true);
        WizardStep step = WizardStep::Step1;
        while (step != WizardStep::Finished) {
            std::string tag;
            if (step == WizardStep::List && family != DesignFamily::Timber) {
                host.ClearTag();
                host.OpenDrawingWindow(family);
                host.OpenList(family);
                tag = host.WaitForListAnswer();
                host.CloseDrawingWindow();
            } else {
                host.ProcessPendingEvents();
                host.ClearTag();
                tag = host.ShowStep(family, step);
            }
            step = NextWizardStep(family, step, WizardWordOf(tag));
        }
    } catch (...) {
        EndWizard(family, host, viewOpener, true);
        throw;
    }
    EndWizard(family, host, viewOpener, false);
}

std::string DesignPrintKind(const std::string& caption)
{
    if (caption.find("Ｓ") != std::string::npos) return "3";
    if (caption.find("ＲＣ") != std::string::npos) return "4";
    return {};
}

bool ShowDesignModelWindow(DrawingWindows& windows, const std::function<void(const std::string& opener)>& focusOpener)
{
    const std::string opener = drawing::ViewOpener;
    std::string caption;
    if (opener == SteelListName) caption = SteelDesignModelCaption;
    else if (opener == RcListName) caption = RcDesignModelCaption;
    else return false;
    for (const std::string& open : windows.ModelWindowCaptions()) {
        if (open.find(caption) != std::string::npos) return false;
    }
    core::DrawFlags = -1;
    ModelWindowRequest request;
    request.Caption = caption;
    request.Opener = opener;
    windows.OpenModelWindow(request);
    if (focusOpener) focusOpener(opener);
    return true;
}

}  // namespace korvel::ui
