// What the main window registers for the windows of subsystems that do not
// exist yet: the project browser and its dialogs, the print windows, the
// drawing windows, the input model view and the result text viewer. Each
// stand-in says "この機能はまだ使用できません" where the user asked for the
// window and answers as its Cancel would; a window that a model command opens
// on its way (the input model window) is not opened. Only what nothing else
// has registered is replaced, and everything is put back on destruction.
#pragma once

#include <memory>

namespace korvel::ui {

class MainWindowStandIns {
public:
    MainWindowStandIns();
    ~MainWindowStandIns();
    MainWindowStandIns(const MainWindowStandIns&) = delete;
    MainWindowStandIns& operator=(const MainWindowStandIns&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace korvel::ui
