// The main window's hooks and their defaults.
#include "ui/main/command_hooks.h"

#include "analysis/driver.h"

namespace korvel::ui {

namespace {

MainWindowHooks Defaults()
{
    MainWindowHooks h;
    auto nothing = [] {};
    auto nothingIndex = [](int) {};
    auto nothingKind = [](const std::string&) {};
    h.ConvertVer1Data = nothing;
    h.ShowRemarkWindow = nothing;
    h.DesignSteel = nothing;
    h.DesignRc = nothing;
    h.DesignTimber = nothing;
    h.DesignPrint = nothingIndex;
    h.DesignModel = nothing;
    h.DisplayOptions = [](int) { return false; };
    h.PreviewDisplayOptions = [](int) { return false; };
    h.SteelTableEditor = nothingKind;
    h.TimberTableEditor = nothingKind;
    h.ClearAnalysisResults = [](int mode) { analysis::ClearAnalysisResults(static_cast<std::int16_t>(mode)); };
    h.RunStaticAnalysis = [](const analysis::ModelReadHandler& modelRead) {
        return analysis::RunStaticAnalysis(modelRead);
    };
    return h;
}

MainWindowHooks& Storage()
{
    static MainWindowHooks hooks = Defaults();
    return hooks;
}

}  // namespace

MainWindowHooks& Hooks() { return Storage(); }

void ResetMainWindowHooks() { Storage() = Defaults(); }

}  // namespace korvel::ui
