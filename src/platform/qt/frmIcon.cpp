// Loading the program icon and logo images once per run.
#include "platform/qt/frmIcon.h"

#include <QString>

#include "platform/folders.h"

namespace {

QString ImagePath(const char* name)
{
    return QString::fromStdString((korvel::folders::ProgramFolder() / "images" / name).string());
}

}  // namespace

QIcon frmIcon::Icon()
{
    QIcon icon;
    for (const char* name : {"korvel_icon_16.png", "korvel_icon_32.png", "korvel_icon_48.png", "korvel_icon_256.png"}) {
        icon.addFile(ImagePath(name));
    }
    return icon;
}

QPixmap frmIcon::Logo() { return QPixmap(ImagePath("korvel_logo.png")); }
