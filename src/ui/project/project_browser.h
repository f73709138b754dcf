// The project browser the program registers at start-up: it shows the
// browser window modally for each request and carries the main window's part
// (its caption, closing the other windows, the input windows) to the main
// window through functions that the start-up sets.
#pragma once

#include <functional>
#include <string>

#include "core/interfaces.h"
#include "project/browser_session.h"

class QWidget;

namespace korvel::ui {

class QtProjectBrowser : public core::ProjectBrowser, public project::BrowserHost {
public:
    bool SelectProject(core::ProjectBrowserMode mode) override;

    // Any mode by its BrowseMode value; in conversion-target mode the chosen
    // model file's path is put into `convertedModelPath`.
    bool SelectProjectMode(std::int16_t mode, std::string* convertedModelPath = nullptr);
    // First-version mode: after OK the chosen model's folder and name (the
    // conversion's source) and the proposed model file to write (empty when
    // that file exists already).
    bool SelectFirstVersionModel(std::string& ver1ModelPath, std::string& proposedTarget);
    // The folder picker and the backup/restore name dialog, shown modally.
    bool GetDName(const std::string& caption) override;
    void frmFName(const std::string& operation, const std::string& source) override;

    // The main window's part. Each must be set before the browser is used
    // (a missing one is a programming error: std::logic_error).
    std::function<QWidget*()> Owner;
    std::function<void(const std::string& caption)> MainCaption;
    std::function<void()> CloseWindows;
    std::function<void()> InputWindows;

    void SetMainCaption(const std::string& caption) override;
    void CloseOtherWindows() override;
    void ShowInputWindows() override;
};

}  // namespace korvel::ui
