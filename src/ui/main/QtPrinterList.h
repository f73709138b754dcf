// The printers of the machine as the model store asks for them, read from
// Qt's printer information (CUPS).
#pragma once

#include "core/interfaces.h"

class QtPrinterList : public korvel::core::PrinterList {
public:
    std::vector<std::string> InstalledPrinters() const override;
    std::optional<korvel::core::CurrentPrinterInfo> CurrentPrinter() const override;

    // Whether the printer prints in the colour mode (1 monochrome, 2 colour).
    // No printer (an empty name), a printer that is not installed and one that
    // reports no colour modes accept both.
    static bool AcceptsColorMode(const std::string& printer, int mode);
};
