// Saves a picture of the box a recorded message is shown in, as the program
// shows it, into TMPDIR (or /tmp): for a look at what the user reads.
#pragma once

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/qt/qt_ui_port.h"
#include "platform/ui_port.h"

namespace korvel::test {

inline void SaveMessageBoxPicture(const ui::Message& message, const std::string& name)
{
    const std::unique_ptr<QMessageBox> box = ui::QtUiPort::MakeBox(message);
    box->show();
    QApplication::processEvents();
    const char* dir = std::getenv("TMPDIR");
    box->grab().save(QString::fromStdString(std::string(dir ? dir : "/tmp") + "/" + name));
}

}  // namespace korvel::test
