// The commands and windows of the main window that later subsystems provide.
// Each hook starts with a stand-in: a command says that it is not available
// yet ("この機能はまだ使用できません"); the input-explanation window, which the
// model commands open on their way, is not opened. A later subsystem assigns
// its own function at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace korvel::ui {

inline constexpr const char* NotYetAvailableText = "この機能はまだ使用できません";

// Shows NotYetAvailableText (OK only, the product title).
void NotYetAvailable();

struct MainWindowHooks {
    // First-version data conversion (its dialog); CloseInputForms has given -1.
    std::function<void()> ConvertVer1Data;
    // The input-explanation window frmREMARK, shown modeless (no-op stand-in);
    // the remark command finds the loaded window by that name to unload it.
    std::function<void()> ShowRemarkWindow;
    // Design commands: steel, RC, timber wizards, design print items, design model view.
    std::function<void()> DesignSteel;
    std::function<void()> DesignRc;
    std::function<void()> DesignTimber;
    std::function<void(int index)> DesignPrint;
    std::function<void()> DesignModel;
    // Display options: 1 DispOption, 2 DispOptionAna.
    std::function<void(int index)> DisplayOptions;
    // The print preview's "表示属性設定" for the diagram kind it prints;
    // whether the user confirmed.
    std::function<bool(int diagramKind)> PreviewDisplayOptions;
    // Section table editors: the steel kind ("H", "BOX", "PIPE", "MIZO",
    // "YAMA") and the timber kind ("材種", "断面").
    std::function<void(const std::string& kind)> SteelTableEditor;
    std::function<void(const std::string& kind)> TimberTableEditor;
    // The input forms that are not built yet: a new form widget by its name
    // ("InpSECT"), or nullptr when it does not exist.
    std::function<QWidget*(const std::string& formName)> CreateInputForm;
    // ClearAnalysisResults of the analysis driver (tests replace it).
    std::function<void(int mode)> ClearAnalysisResults;
    // RunStaticAnalysis of the analysis driver (tests replace it).
    std::function<std::int16_t()> RunStaticAnalysis;
};

// The hooks in force; ResetMainWindowHooks puts every stand-in back.
MainWindowHooks& Hooks();
void ResetMainWindowHooks();

}  // namespace korvel::ui
