// The program icon and logo, read from the program folder's "images/"
// folder; every window takes its icon from here.
#pragma once

#include <QIcon>
#include <QPixmap>

class frmIcon {
public:
    static QIcon Icon();
    static QPixmap Logo();
};
