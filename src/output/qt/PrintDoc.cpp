// The page document on Qt.
#include "output/qt/PrintDoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/fileops.h"
#include "drawing/qt/qt_draw_surface.h"
#include "platform/error.h"

namespace korvel::output {

QString InstalledFace(const std::string& face) {
    if (face == "ＭＳ 明朝" || face == "ＭＳ Ｐ明朝") return QStringLiteral("IPAMincho");
    if (face == "ＭＳ ゴシック") return QStringLiteral("IPAGothic");
    if (face == "ＭＳ Ｐゴシック") return QStringLiteral("IPAPGothic");
    return QString::fromStdString(face);
}

QFont ReferenceFont(const std::string& face, double points) {
    QFont font(InstalledFace(face));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 20.0))));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

PrintDoc::Measures& PrintDoc::MeasuresNow() const {
    for (Measures& m : m_measures)
        if (m.size == FontSize && m.face == FontName) return m;
    // A page uses a few faces and sizes.
    constexpr std::size_t kMostFonts = 16;
    if (m_measures.size() >= kMostFonts) m_measures.clear();
    Measures& m = m_measures.emplace_back();
    m.face = FontName;
    m.size = FontSize;
    m.metrics.emplace(ReferenceFont(FontName, FontSize));
    return m;
}

double PrintDoc::TextWidth(const std::string& text) const {
    Measures& m = MeasuresNow();
    if (const auto it = m.widths.find(text); it != m.widths.end()) return it->second;
    constexpr std::size_t kMostTexts = 1 << 16;
    if (m.widths.size() >= kMostTexts) m.widths.clear();
    const double width = m.metrics->horizontalAdvance(QString::fromStdString(text));
    m.widths.emplace(text, width);
    return width;
}

double PrintDoc::TextHeight(const std::string&) const {
    return MeasuresNow().metrics->height();
}

QPageSize PrintDoc::PaperPageSize() const {
    switch (PaperSize) {
    case 8: return QPageSize(QPageSize::A3);
    case 12: return QPageSize(QPageSize::JisB4);
    case 256: return QPageSize(QPageSize::A1);
    default: return QPageSize(QPageSize::A4);
    }
}

QPageLayout::Orientation PrintDoc::PaperOrientation() const {
    return Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void PrintDoc::PaintPage(QPainter& painter, int number, double dpiX, double dpiY) const {
    if (number < 1 || number > PageCount()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(dpiX / 1440.0, dpiY / 1440.0);
    // A colour print shows each item in its colour; any other is black.
    const auto colourOf = [this](const PageItem& item) {
        return ColorMode == 2 ? drawing::QtDrawSurface::ColourOf(item.colour) : QColor(Qt::black);
    };
    // A page of thousands of labels has a few fonts: each is made once.
    const std::string* face = nullptr;
    double size = -1;
    QFont font;
    double ascent = 0;
    for (const PageItem& item : PageAt(number).items) {
        if (item.kind == PageItem::Kind::Line) {
            QPen pen(colourOf(item));
            pen.setWidthF(std::max(1, item.width) * TwipsPerPixelX);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(item.x, item.y), QPointF(item.x2, item.y2));
            continue;
        }
        if (face == nullptr || *face != item.face || size != item.size) {
            face = &item.face;
            size = item.size;
            font = ReferenceFont(item.face, item.size);
            ascent = QFontMetricsF(font).ascent();
        }
        painter.setFont(font);
        painter.setPen(colourOf(item));
        painter.save();
        painter.translate(item.x, item.y);
        if (item.angle != 0) painter.rotate(-item.angle / 10.0);
        painter.drawText(QPointF(0, ascent), QString::fromStdString(item.text));
        painter.restore();
    }
    painter.restore();
}

QImage PrintDoc::PageImage(int number, double dpi) const {
    const int w = std::max(1, static_cast<int>(std::lround(PageWidth() * dpi / 1440.0)));
    const int h = std::max(1, static_cast<int>(std::lround(PageHeight() * dpi / 1440.0)));
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, number, dpi, dpi);
    return image;
}

void PrintDoc::SetupPrinter(QPrinter& printer) const {
    if (printer.outputFormat() == QPrinter::NativeFormat && !Device.empty())
        printer.setPrinterName(QString::fromStdString(Device));
    printer.setFullPage(true);
    printer.setPageSize(PaperPageSize());
    printer.setPageOrientation(PaperOrientation());
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    switch (DuplexMode) {
    case Duplex::None: printer.setDuplex(QPrinter::DuplexNone); break;
    case Duplex::LongSide: printer.setDuplex(QPrinter::DuplexLongSide); break;
    case Duplex::ShortSide: printer.setDuplex(QPrinter::DuplexShortSide); break;
    }
    printer.setColorMode(ColorMode == 2 ? QPrinter::Color : QPrinter::GrayScale);
    printer.setDocName(QString::fromStdString(JobName));
}

bool PrintDoc::Print(QPrinter& printer, int from, int to, const PageProgress& progress) const {
    from = std::max(from, 1);
    to = std::min(to, PageCount());
    if (from > to) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const double dpi = printer.resolution();
    for (int n = from; n <= to; ++n) {
        if (progress && !progress(n - from + 1, to - from + 1)) {
            printer.abort();
            painter.end();
            return false;
        }
        if (n > from && !printer.newPage()) {
            painter.end();
            return false;
        }
        PaintPage(painter, n, dpi, dpi);
    }
    return painter.end();
}

namespace {

// Whether the bytes of a file written and closed have reached the disk.
bool SyncedToDisk(const QString& file) {
    const int fd = ::open(file.toStdString().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

bool PrintDoc::WritePdf(const QString& file, int from, int to, const PageProgress& progress) const {
    // A name of its own beside the file, given up again at once: the printer
    // makes the file as it makes any.
    const QFileInfo target(file);
    QString part;
    {
        QTemporaryFile name(target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() +
                                                          QStringLiteral(".XXXXXX")));
        if (!name.open()) return false;
        part = name.fileName();
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(part);
    SetupPrinter(printer);
    // The pages reach the disk before they take the file's place, so that
    // not even a crash of the machine leaves a short file in it.
    const bool printed = Print(printer, from, to, progress) && SyncedToDisk(part);
    std::error_code error;
    if (printed) std::filesystem::rename(part.toStdString(), target.absoluteFilePath().toStdString(), error);
    if (!printed || error) {
        QFile::remove(part);
        return false;
    }
    try {
        core::SyncFolder(target.absolutePath().toStdString());
    } catch (const KorvelError&) {
        // the file stands; only its new name reaching the disk is not waited for
    }
    return true;
}

}  // namespace korvel::output
