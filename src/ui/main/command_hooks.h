// The commands and windows of the main window that other parts of the
// program provide: the program assigns each at start-up (tests assign
// recording ones). Until then a command does nothing, the preview's display
// options answer as their Cancel, and the analysis commands run the
// analysis driver.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "analysis/driver.h"

namespace korvel::ui {

struct MainWindowHooks {
    // First-version data conversion (its dialog); CloseInputForms has given -1.
    std::function<void()> ConvertVer1Data;
    // The input-explanation window frmREMARK, shown modeless; the remark
    // command finds the loaded window by that name to unload it.
    std::function<void()> ShowRemarkWindow;
    // Design commands: steel, RC, timber wizards, design print items, design model view.
    std::function<void()> DesignSteel;
    std::function<void()> DesignRc;
    std::function<void()> DesignTimber;
    std::function<void(int index)> DesignPrint;
    std::function<void()> DesignModel;
    // Display options: 1 DispOption, 2 DispOptionAna; whether the user confirmed.
    std::function<bool(int index)> DisplayOptions;
    // The print preview's "表示属性設定" for the diagram kind it prints;
    // whether the user confirmed.
    std::function<bool(int diagramKind)> PreviewDisplayOptions;
    // Section table editors: the steel kind ("H", "BOX", "PIPE", "MIZO",
    // "YAMA") and the timber kind ("材種", "断面").
    std::function<void(const std::string& kind)> SteelTableEditor;
    std::function<void(const std::string& kind)> TimberTableEditor;
    // ClearAnalysisResults of the analysis driver (tests replace it).
    std::function<void(int mode)> ClearAnalysisResults;
    // RunStaticAnalysis of the analysis driver, handing the model read to
    // the handler it is given (tests replace it).
    std::function<std::int16_t(const analysis::ModelReadHandler& modelRead)> RunStaticAnalysis;
};

// The hooks in force; ResetMainWindowHooks puts every default back.
MainWindowHooks& Hooks();
void ResetMainWindowHooks();

}  // namespace korvel::ui
