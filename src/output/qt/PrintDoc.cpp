// The page document on Qt.
#include "output/qt/PrintDoc.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/fileops.h"
#include "drawing/qt/qt_draw_surface.h"
#include "platform/error.h"
#include "platform/textfile.h"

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
    return PrintOn(printer, printer.resolution(), from, to, progress, [&printer] { printer.abort(); });
}

bool PrintDoc::PrintOn(QPagedPaintDevice& device, double dpi, int from, int to, const PageProgress& progress,
                       const std::function<void()>& abort) const {
    from = std::max(from, 1);
    to = std::min(to, PageCount());
    if (from > to) return false;
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (int n = from; n <= to; ++n) {
        if (progress && !progress(n - from + 1, to - from + 1)) {
            if (abort) abort();
            painter.end();
            return false;
        }
        if (n > from && !device.newPage()) {
            painter.end();
            return false;
        }
        PaintPage(painter, n, dpi, dpi);
    }
    return painter.end();
}

namespace {

// The PDF writer's output: each block Qt's writer hands over goes into the
// file through the program's checked stream. Qt's writer does not look at
// what its device answers, so the device keeps the first failure, and the
// stream's own checks (all bytes written, the size of what was written, the
// sync) decide at the end whether the file takes the old one's place.
class CheckedPdfOutput : public QIODevice {
public:
    explicit CheckedPdfOutput(textfile::FileStream& out) : m_out(out) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool Failed() const { return m_failed; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (m_failed || size < 0) return -1;
        try {
            m_out.Bytes(std::string_view(data, static_cast<std::size_t>(size)));
        } catch (const KorvelError&) {
            m_failed = true;
            return -1;
        }
        return size;
    }

private:
    textfile::FileStream& m_out;
    bool m_failed = false;
};

// The resolution of a PDF file's pages, that of a high-resolution printer.
constexpr int PdfDpi = 1200;

}  // namespace

bool PrintDoc::WritePdf(const QString& file, int from, int to, const PageProgress& progress) const {
    const QFileInfo target(file);
    const std::filesystem::path path = target.absoluteFilePath().toStdString();
    try {
        // The pages go to a new file beside the file, which takes its place
        // only once every byte Qt's writer made is in it and on the disk.
        textfile::FileStream out(path, textfile::FileStream::Mode::ReplaceSynced);
        CheckedPdfOutput device(out);
        bool printed = false;
        {
            QPdfWriter writer(&device);
            writer.setResolution(PdfDpi);
            writer.setPageSize(PaperPageSize());
            writer.setPageOrientation(PaperOrientation());
            writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
            writer.setTitle(QString::fromStdString(JobName));
            writer.setCreator(QString());  // as a PDF printer leaves it
            printed = PrintOn(writer, writer.resolution(), from, to, progress);
        }
        if (!printed || device.Failed()) return false;
        device.close();
        out.Finish();
    } catch (const KorvelError&) {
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
