// Showing the browser window for the core's requests.
#include "ui/project/project_browser.h"

#include <stdexcept>

#include "core/paths.h"
#include "platform/ui_port.h"
#include "ui/project/GetDName.h"
#include "ui/project/SelectProject.h"
#include "ui/project/frmFName.h"

namespace korvel::ui {

namespace {

// Hands back the function it was given, so that callers can check and call in one expression. An
// unset one is reported by name instead of ending in std::bad_function_call.
template <typename Function>
Function& Require(Function& function, const char* what)
{
    if (!function) throw std::logic_error(std::string("project browser: no ") + what + " is set");
    return function;
}

}  // namespace

bool QtProjectBrowser::SelectProject(core::ProjectBrowserMode mode)
{
    return SelectProjectMode(project::BrowseModeOf(mode));
}

bool QtProjectBrowser::SelectProjectMode(std::int16_t mode, std::string* convertedModelPath)
{
    QWidget* owner = Require(Owner, "owner window")();
    ::SelectProject browser(mode, *this, owner);
    browser.exec();
    // Copied whether or not OK was pressed, so callers must check the return value before they use
    // the path.
    if (convertedModelPath != nullptr) *convertedModelPath = browser.Session().ConvertedModelPath;
    return browser.OkPressed();
}

bool QtProjectBrowser::SelectFirstVersionModel(std::string& ver1ModelPath, std::string& proposedTarget)
{
    QWidget* owner = Require(Owner, "owner window")();
    ::SelectProject browser(project::ModeFirstVersion, *this, owner);
    browser.exec();
    // Without OK both output strings stay as the caller passed them.
    if (!browser.OkPressed()) return false;
    ver1ModelPath = browser.Session().Ver1ModelPath;
    proposedTarget = browser.Session().ProposedTarget;
    return true;
}

bool QtProjectBrowser::GetDName(const std::string& caption)
{
    // The owner is optional here: without one the picker opens with no parent, where the browser
    // window would throw.
    QWidget* owner = Owner ? Owner() : nullptr;
    ui::GetDName picker(owner);
    picker.GetDirName_FormCaption(caption);
    picker.exec();
    // The answer is taken from core::PickedFolder and not from the result of exec().
    return !core::PickedFolder.empty();
}

void QtProjectBrowser::frmFName(const std::string& operation, const std::string& source)
{
    QWidget* owner = Owner ? Owner() : nullptr;
    ui::frmFName dialog(owner);
    // Must come before exec(), which blocks until the dialog is closed.
    dialog.GetFiName_FiCaption(operation, source);
    dialog.exec();
}

void QtProjectBrowser::SetMainCaption(const std::string& caption) { Require(MainCaption, "main caption")(caption); }
void QtProjectBrowser::CloseOtherWindows() { Require(CloseWindows, "window closer")(); }
void QtProjectBrowser::ShowInputWindows() { Require(InputWindows, "input windows")(); }

}  // namespace korvel::ui
