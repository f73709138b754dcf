// Installed printers and the default printer through QPrinterInfo.
#include "ui/main/QtPrinterList.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The paper-size code of the settings file (9 A4, 8 A3, 12 JIS B4, 13 JIS B5, 1
// Letter, 5 Legal); A4 for any other size.
int PaperCode(const QPageSize& size)
{
    switch (size.id()) {
    case QPageSize::A3: return 8;
    case QPageSize::JisB4: return 12;
    case QPageSize::JisB5: return 13;
    case QPageSize::Letter: return 1;
    case QPageSize::Legal: return 5;
    default: return 9;
    }
}

}  // namespace

std::vector<std::string> QtPrinterList::InstalledPrinters() const
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
    return names;
}

std::optional<korvel::core::CurrentPrinterInfo> QtPrinterList::CurrentPrinter() const
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) return std::nullopt;
    korvel::core::CurrentPrinterInfo info;
    info.DeviceName = printer.printerName().toStdString();
    info.PaperSize = PaperCode(printer.defaultPageSize());
    info.Orientation = 1;
    return info;
}

bool QtPrinterList::AcceptsColorMode(const std::string& printer, int mode)
{
    if (printer.empty()) return true;
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer));
    if (info.isNull()) return true;
    const QList<QPrinter::ColorMode> modes = info.supportedColorModes();
    if (modes.isEmpty()) return true;
    return modes.contains(mode == 2 ? QPrinter::Color : QPrinter::GrayScale);
}
