// The page document on Qt: measuring, page images and PDF output.
#include "output/qt/PrintDoc.h"
#include "output/text_pages.h"
#include "platform/textfile.h"
#include "platform/utility.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace PrintDoc_test {

using namespace korvel::output;
namespace fs = std::filesystem;

namespace {

struct Folder {
    Folder() {
        path = fs::temp_directory_path() / ("korvel_printdoc_" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The number of pages of a PDF file as its page objects tell.
int PdfPageCount(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(f.readAll());
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// A listing of `count` lines on A4 portrait.
void Build(PrintDoc& doc, const Folder& folder, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("節点 " + std::to_string(i) + "  12.345  -6.789");
    const fs::path file = folder.path / "listing.out";
    korvel::textfile::WriteLines(file, lines);
    BuildTextPages(doc, 2, TextListing{"<<解析結果ファイル>>", file.string()}, TextPageSettings{});
}

// The share of dark pixels in a rectangle of an image.
double Ink(const QImage& image, QRect r) {
    r = r.intersected(image.rect());
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    return r.isEmpty() ? 0 : double(dark) / (r.width() * r.height());
}

}  // namespace

TEST(PrintDoc, MeasuresTextOnTheReferenceInProportionToItsSize)
{
    PrintDoc doc;
    doc.FontSize = 10;
    const double w10 = doc.TextWidth("ABCDEFGH");
    const double h10 = doc.TextHeight("ABCDEFGH");
    doc.FontSize = 20;
    EXPECT_NEAR(doc.TextWidth("ABCDEFGH"), 2 * w10, w10 * 0.02);
    // A 10-point line is about 10 points (200 twips) high.
    EXPECT_GT(h10, 180);
    EXPECT_LT(h10, 280);
    // A full-width character is about one em wide.
    doc.FontSize = 10;
    EXPECT_NEAR(doc.TextWidth("漢"), 200, 20);
}

TEST(PrintDoc, WritesEveryPageOrOnePageAsPdf)
{
    Folder folder;
    PrintDoc doc;
    Build(doc, folder, 150);
    ASSERT_EQ(doc.PageCount(), 3);
    const QString all = QString::fromStdString((folder.path / "all.pdf").string());
    ASSERT_TRUE(doc.WritePdf(all, 1, doc.PageCount()));
    EXPECT_EQ(PdfPageCount(all), 3);
    const QString one = QString::fromStdString((folder.path / "one.pdf").string());
    ASSERT_TRUE(doc.WritePdf(one, 2, 2));
    EXPECT_EQ(PdfPageCount(one), 1);
    EXPECT_FALSE(doc.WritePdf(QString::fromStdString((folder.path / "none.pdf").string()), 4, 5));
}

TEST(PrintDoc, PageImageHasThePaperShapeAndInkWhereTheFirstLineStands)
{
    Folder folder;
    PrintDoc doc;
    Build(doc, folder, 10);
    const QImage image = doc.PageImage(1, 96);
    EXPECT_NEAR(double(image.width()) / image.height(), 210.0 / 297.0, 0.005);
    const double pxPerMm = 96 / 25.4;
    // Line 1 sits in slot 2: 27.4 mm down, from 25 mm.
    const QRect line1(int(25 * pxPerMm), int(27.4 * pxPerMm), int(40 * pxPerMm), int(3.1 * pxPerMm));
    EXPECT_GT(Ink(image, line1), 0.02);
    // Nothing right of the text block.
    EXPECT_EQ(Ink(image, QRect(int(185 * pxPerMm), 0, int(20 * pxPerMm), image.height())), 0);
    image.save(QString::fromStdString((fs::temp_directory_path() / "korvel_printdoc_page1.png").string()));
}

TEST(PrintDoc, ProblemPaperCodesAndLandscapeGiveTheRightPageSize)
{
    PrintDoc doc;
    doc.PaperSize = 12;
    EXPECT_EQ(doc.PaperPageSize().id(), QPageSize::JisB4);
    doc.PaperSize = 77;
    EXPECT_EQ(doc.PaperPageSize().id(), QPageSize::A4);
    doc.Orientation = 1;
    doc.StartDoc();
    const QImage image = doc.PageImage(1, 72);
    EXPECT_GT(image.width(), image.height());
}

TEST(PrintDoc, TextAtNinetyDegreesRunsUpThePageFromItsTopLeftCorner)
{
    PrintDoc doc;
    doc.StartDoc();
    PrintRotatedText(doc, 100, 150, 0, "ABCDEFGHIJ", 6, 5, 900);
    const PageItem text = doc.PageAt(1).Texts().at(0);
    EXPECT_EQ(text.angle, 900);
    EXPECT_DOUBLE_EQ(text.size, korvel::MmToPoints(5));
    const double lengthMm = korvel::TwipsToMm(doc.TextWidth("ABCDEFGHIJ"));
    ASSERT_GT(lengthMm, 20);
    const QImage image = doc.PageImage(1, 100);
    const double px = 100 / 25.4;
    // Along the turned base line: above the point, right of it.
    EXPECT_GT(Ink(image, QRect(int(100 * px), int((150 - lengthMm) * px), int(5 * px), int(lengthMm * px))), 0.02);
    // Where the text would stand unturned there is nothing.
    EXPECT_EQ(Ink(image, QRect(int(106 * px), int(150 * px), int(lengthMm * px), int(6 * px))), 0);
    EXPECT_EQ(Ink(image, QRect(0, int(151 * px), image.width(), image.height())), 0);
}

// A colour print paints each line and text in its colour (red in the low
// byte of the value); a grayscale print keeps them all black.
TEST(PrintDoc, ColourPrintsPaintTheItemsColoursAndGrayscaleStaysBlack)
{
    for (const int mode : {2, 1}) {
        PrintDoc doc;
        doc.ColorMode = mode;
        doc.StartDoc();
        doc.Line(1440, 1440, 5760, 1440, 10, 0x0000FF);   // red
        doc.Line(1440, 2880, 5760, 2880, 10, 0xFF0000);   // blue
        doc.FontSize = 40;
        doc.ForeColour = 0x00C000;                        // green
        doc.CurrentX = 1440;
        doc.CurrentY = 4320;
        doc.Text("■■■");
        doc.EndDoc();
        const QImage image = doc.PageImage(1, 96);
        const QColor red = image.pixelColor(192, 96), blue = image.pixelColor(192, 192);
        // The pixels of the text's line: green ones, and dark ones.
        int green = 0, dark = 0;
        for (int y = 288; y < 345; ++y)
            for (int x = 96; x < 280; ++x) {
                const QColor c = image.pixelColor(x, y);
                green += c.green() > 120 && c.red() < 80 && c.blue() < 80;
                dark += c.lightness() < 60;
            }
        if (mode == 2) {
            EXPECT_GT(red.red(), 200) << "red";
            EXPECT_LT(red.blue(), 60);
            EXPECT_GT(blue.blue(), 200) << "blue";
            EXPECT_LT(blue.red(), 60);
            EXPECT_GT(green, 200) << "green text";
            EXPECT_EQ(dark, 0);
        } else {
            for (const QColor& c : {red, blue}) EXPECT_LT(c.lightness(), 60) << "black";
            EXPECT_EQ(green, 0);
            EXPECT_GT(dark, 200) << "black text";
        }
    }
}

}  // namespace PrintDoc_test
