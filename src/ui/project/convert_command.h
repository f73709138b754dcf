// The main window's first-version conversion command: every other window
// closes, then the conversion dialog is shown modally. Header-only, so that
// the project browser's library does not depend on the main window's.
#pragma once

#include "ui/main/MDIFrmMain.h"
#include "ui/main/command_hooks.h"
#include "ui/project/ToKOR2.h"
#include "ui/project/project_browser.h"

namespace korvel::ui {

inline void InstallConvertCommand(MDIFrmMain& main, QtProjectBrowser& browser)
{
    Hooks().ConvertVer1Data = [&main, &browser] {
        main.UnloadOtherWindows();
        ToKOR2 dialog(browser, &main);
        dialog.exec();
    };
}

}  // namespace korvel::ui
