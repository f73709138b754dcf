// Stand-ins for the commands of subsystems that are not built yet.
#include "ui/main/command_hooks.h"

#include "analysis/driver.h"
#include "core/paths.h"
#include "platform/ui_port.h"

namespace korvel::ui {

namespace {

MainWindowHooks StandIns()
{
    MainWindowHooks h;
    auto none = [] { NotYetAvailable(); };
    auto noneIndex = [](int) { NotYetAvailable(); };
    auto noneKind = [](const std::string&) { NotYetAvailable(); };
    h.ConvertVer1Data = none;
    h.ShowRemarkWindow = [] {};
    h.DesignSteel = none;
    h.DesignRc = none;
    h.DesignTimber = none;
    h.DesignPrint = noneIndex;
    h.DesignModel = none;
    h.DisplayOptions = noneIndex;
    h.PreviewDisplayOptions = [](int) {
        NotYetAvailable();
        return false;
    };
    h.SteelTableEditor = noneKind;
    h.TimberTableEditor = noneKind;
    h.CreateInputForm = [](const std::string&) -> QWidget* { return nullptr; };
    h.ClearAnalysisResults = [](int mode) { analysis::ClearAnalysisResults(static_cast<std::int16_t>(mode)); };
    h.RunStaticAnalysis = [] { return analysis::RunStaticAnalysis(); };
    return h;
}

MainWindowHooks& Storage()
{
    static MainWindowHooks hooks = StandIns();
    return hooks;
}

}  // namespace

void NotYetAvailable() { MsgBox(NotYetAvailableText, Buttons::Ok, core::ProductTitle); }

MainWindowHooks& Hooks() { return Storage(); }

void ResetMainWindowHooks() { Storage() = StandIns(); }

}  // namespace korvel::ui
