// The page document on Qt: text measured in twips on a 1440-dpi reference
// with the installed face of each font name, and the recorded pages replayed
// on any paint device scaled by its resolution (the preview, a printer or a
// PDF file through QPdfWriter, an image for the clipboard and tests).
#pragma once

#include "output/page_document.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace korvel::output {

// The installed face of a font name: "ＭＳ 明朝" IPAMincho, "ＭＳ ゴシック"
// IPAGothic, "ＭＳ Ｐゴシック" IPAPGothic; other names as they are.
QString InstalledFace(const std::string& face);
// The font of a text of that face and point size on the 1440-dpi reference
// (one point is 20 pixels there).
QFont ReferenceFont(const std::string& face, double points);

class PrintDoc : public PageDocument {
public:
    // Measured once per face, size and text: a page of a large frame
    // measures thousands of labels, most of them more than once.
    double TextWidth(const std::string& text) const override;
    double TextHeight(const std::string& text) const override;

    QPageSize PaperPageSize() const;
    QPageLayout::Orientation PaperOrientation() const;

    // Paints page `number` (1..PageCount) with the painter's origin at the
    // paper's top left corner, on a device of dpiX × dpiY dots per inch: in
    // the items' colours when ColorMode is 2, else black.
    void PaintPage(QPainter& painter, int number, double dpiX, double dpiY) const;
    // The page on a white image of the given resolution.
    QImage PageImage(int number, double dpi) const;

    // Sets a printer up for the document: paper, orientation, duplex, colour,
    // full page without margins, the job name and (for a real printer) the
    // device.
    void SetupPrinter(QPrinter& printer) const;
    // Told before each page of a print is painted: its place in the run and
    // the run's page count; false stops the print.
    using PageProgress = std::function<bool(int page, int count)>;
    // Prints pages from..to (clamped to the document) on a printer that has
    // been set up; false when nothing could be printed or the progress
    // stopped the print (the job is then aborted).
    bool Print(QPrinter& printer, int from, int to, const PageProgress& progress = {}) const;
    // Writes pages from..to as a PDF file: into a new file beside it, which
    // takes the file's place once every page is in it and checked (every
    // byte the PDF writer made written, the file's size their count, the
    // bytes on the disk). A write that fails in any of these, or that the
    // progress stops, leaves the file as it was and nothing beside it.
    bool WritePdf(const QString& file, int from, int to, const PageProgress& progress = {}) const;

private:
    // Prints pages from..to on a paged device of `dpi` dots per inch; a stop
    // of the progress runs `abort` (a printer's job is aborted).
    bool PrintOn(QPagedPaintDevice& device, double dpi, int from, int to, const PageProgress& progress,
                 const std::function<void()>& abort = {}) const;
    // The metrics of the face and size measured last, and the widths of the
    // texts measured in them.
    struct Measures {
        std::string face;
        double size = -1;
        std::optional<QFontMetricsF> metrics;
        std::unordered_map<std::string, double> widths;
    };
    Measures& MeasuresNow() const;
    mutable std::vector<Measures> m_measures;
};

}  // namespace korvel::output
