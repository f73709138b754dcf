// The Qt surface draws rotated Japanese text inside the box that its own
// measures and the anchor rule give, on the offscreen platform.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>

#include <cmath>

#include "drawing/primitives.h"
#include "drawing/qt/qt_draw_surface.h"

namespace korvel::drawing {
namespace {

constexpr double kPi = 3.14159265358979323846;

bool Dark(QRgb p) { return qGray(p) < 128; }

// Each dark pixel is turned back into the text's own axes, where the box is upright and can be
// checked with plain limits, for three angles and three anchors.
TEST(QtDrawSurface, RotatedTextInkLiesInItsAnchoredBox)
{
    const std::string text = "節点番号１２";
    QtDrawSurface sheet(9000, 9000, 96);  // every case on one picture, for a look
    sheet.SetFontSize(12);
    for (double angle : {0.0, 45.0, 90.0}) {
        for (int anchor : {0, 4, 8}) {
            QtDrawSurface s(5000, 5000, 96);
            s.SetFontSize(12);
            const double x = 2500, y = 2500;
            DrawText(s, x, y, text, angle, anchor, 0);
            const double w = s.TextWidth(text), h = s.TextHeight(text);
            ASSERT_GT(w, 0);
            ASSERT_GT(h, 0);
            double sx = 0, sy = 0;
            // Gives the corner the text starts from, in twips; all ink is measured from this
            // point, not from the anchor.
            AnchorStart(x, y, w, h, angle, anchor, sx, sy);
            // 96 pixels and 1440 twips to the inch make one pixel 15 twips.
            const double px = 96.0 / 1440.0;
            const double c = std::cos(angle * kPi / 180), sn = std::sin(angle * kPi / 180);
            const double wp = w * px, hp = h * px;
            s.Finish();
            const QImage& done = s.Image();
            double umin = 1e9, umax = -1e9;
            int ink = 0, outside = 0;
            for (int j = 0; j < done.height(); ++j) {
                for (int i = 0; i < done.width(); ++i) {
                    if (!Dark(done.pixel(i, j))) continue;
                    ++ink;
                    // Half a pixel is added to measure from the pixel's centre.
                    const double dx = i + 0.5 - sx * px, dy = j + 0.5 - sy * px;
                    // Rotation is anticlockwise while y grows downwards. At 90 degrees c is 0 and
                    // sn is 1, so u = -dy and v = dx: the text runs up the page.
                    const double u = dx * c - dy * sn;  // along the text
                    const double v = dx * sn + dy * c;  // down the text
                    // Two pixels of slack on each side allow for rounding and smoothed glyph
                    // edges.
                    if (u < -2 || u > wp + 2 || v < -2 || v > hp + 2) ++outside;
                    umin = std::min(umin, u), umax = std::max(umax, u);
                }
            }
            // Without this a blank picture would pass, since no ink also means none outside.
            EXPECT_GT(ink, 20) << angle << " " << anchor;
            EXPECT_EQ(outside, 0) << angle << " " << anchor;
            // The ink has to spread over at least half the measured width, so glyphs piled on one
            // spot fail.
            EXPECT_GE(umax - umin, wp / 2) << angle << " " << anchor;

            // Anchors 0, 4, 8 give columns at 1500, 4500 and 7500 twips, and the angles give rows
            // likewise, so nine cases fill the 9000 twip sheet.
            const double cx = 1500 + 3000 * (anchor / 4), cy = 1500 + 3000 * (angle / 45);
            // Anchor 0 is drawn black, 4 red and 8 blue, as red sits in the low byte.
            DrawText(sheet, cx, cy, text, angle, anchor, 0x0000FF * (anchor == 4) + 0xFF0000 * (anchor == 8));
            sheet.Disc(cx, cy, 30, 0x00AA00, 0x00AA00);
        }
    }
    sheet.Finish();
    const QString out = QDir::temp().filePath(QStringLiteral("korvel_rotated_text.png"));
    sheet.Image().save(out);
}

TEST(QtDrawSurface, EachTextIsMeasuredInTheFontInForceWhenAsked)
{
    // A surface that has measured in other fonts before gives what a fresh
    // surface in the font now in force gives.
    struct Font {
        std::string name;
        double size;
        bool bold, italic;
    };
    // Neighbouring entries differ in size, weight, slant or face, and the last repeats the first,
    // so the used surface returns to a font it has measured before.
    const Font fonts[] = {{"ＭＳ ゴシック", 9, false, false}, {"ＭＳ ゴシック", 18, false, false},
                          {"ＭＳ ゴシック", 9, true, false},  {"ＭＳ ゴシック", 9, false, true},
                          {"ＭＳ 明朝", 9, false, false},     {"ＭＳ ゴシック", 9, false, false}};
    // All four properties are set each time, so nothing carries over from the font before.
    const auto set = [](QtDrawSurface& s, const Font& f) {
        s.SetFontName(f.name);
        s.SetFontSize(f.size);
        s.SetFontBold(f.bold);
        s.SetFontItalic(f.italic);
    };
    QtDrawSurface used(5000, 5000, 96);
    for (const Font& f : fonts) {
        // "12" comes twice, so it is also measured again in an unchanged font after other texts.
        for (const std::string text : {"12", "W", "節点番号１２", "12"}) {
            QtDrawSurface fresh(5000, 5000, 96);
            set(fresh, f);
            set(used, f);
            EXPECT_EQ(used.TextWidth(text), fresh.TextWidth(text)) << f.name << " " << f.size << " " << text;
            EXPECT_EQ(used.TextHeight(text), fresh.TextHeight(text)) << f.name << " " << f.size << " " << text;
        }
    }
    QtDrawSurface small(5000, 5000, 96), large(5000, 5000, 96);
    set(small, fonts[0]);
    set(large, fonts[1]);
    // Twice the size should give about twice the width. This shows that the font takes effect,
    // which the equalities above would not if both surfaces ignored it.
    EXPECT_GT(large.TextWidth("12"), 1.5 * small.TextWidth("12"));
}

TEST(QtDrawSurface, ColoursAreWindowsRgbAndFacesAreInstalledOnes)
{
    EXPECT_EQ(QtDrawSurface::ColourOf(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(QtDrawSurface::ColourOf(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(QtDrawSurface::FaceOf("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    EXPECT_EQ(QtDrawSurface::FaceOf("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QtDrawSurface s(1440, 720, 96);
    // 1440 twips to the inch over 96 pixels is 15, so the 1440 by 720 surface is 96 by 48 pixels.
    EXPECT_DOUBLE_EQ(s.TwipsPerPixelX(), 15);
    EXPECT_EQ(s.Image().width(), 96);
    EXPECT_EQ(s.Image().height(), 48);
    s.Line(0, 360, 1440, 360, 0x0000FF);
    s.Finish();
    EXPECT_EQ(QColor(s.Image().pixel(48, 24)).red(), 255);
}

}  // namespace
}  // namespace korvel::drawing

namespace korvel::drawing {
namespace {

TEST(QtDrawSurface, OnAPaintersRectangleDrawingStaysInsideIt)
{
    QImage img(200, 100, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780);  // 96 dpi
    img.setDotsPerMeterY(3780);
    img.fill(Qt::white);
    {
        // The inner block ends the surface first and then the painter, before the image's pixels
        // are read.
        QPainter p(&img);
        QtDrawSurface s(p, QRect(100, 20, 80, 60));
        EXPECT_NEAR(s.Width(), 80 * 15, 1e-6);
        EXPECT_NEAR(s.Height(), 60 * 15, 1e-6);
        // At 15 twips a pixel this runs from 200 pixels left of the rectangle's edge to 400 right
        // of it, which would cross the whole image if not clipped. Its height is 20 + 450 / 15 =
        // row 50.
        s.Line(-3000, 450, 6000, 450, 0);  // runs far past both sides
        s.Finish();
        // Once finished, the surface refuses further drawing.
        EXPECT_THROW(s.Line(0, 0, 10, 10, 0), DrawError);
    }
    for (int j = 0; j < img.height(); ++j)
        for (int i = 0; i < img.width(); ++i)
            if (qGray(img.pixel(i, j)) < 128) {
                EXPECT_GE(i, 100);
                EXPECT_LT(i, 180);
                EXPECT_GE(j, 20);
                EXPECT_LT(j, 80);
            }
    // The middle of the rectangle must be dark; the loop alone would also pass on a blank image.
    EXPECT_LT(qGray(img.pixel(140, 50)), 128);
}

}  // namespace
}  // namespace korvel::drawing

namespace korvel::drawing {
namespace {

// Paper size is given apart from the image, so the page reports 11906 by 16838 although its
// drawable width is only 2880 twips.
TEST(QtDrawSurface, APageReportsItsPaperSizeAndDrawsPenWidthsInTwips)
{
    QImage page(600, 300, QImage::Format_RGB32);  // 2 × 1 inches at 300 dpi
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    {
        QtDrawSurface s(&page, 11906, 16838, "Printer1");
        s.SetOnPage(true);
        EXPECT_NEAR(s.Width(), 2880, 5);
        EXPECT_EQ(s.PageWidth(), 11906);
        EXPECT_EQ(s.PageHeight(), 16838);
        EXPECT_NEAR(s.TwipsPerPixelX(), 4.8, 0.01);
        // At 300 dpi a pixel is 4.8 twips, so a width of 3 becomes 14.4.
        SetPenStyle(s, 0, 3);  // three pixels' worth of twips
        EXPECT_NEAR(s.PenWidth(), 14.4, 0.05);
        s.Line(0, 720, 2880, 720, 0);  // 150 px down, 3 px thick
        s.Finish();
    }
    int dark = 0;
    // Walks down one column across row 150, where the line lies; three dark rows are expected, and
    // one more or less is allowed for edge smoothing.
    for (int j = 140; j < 160; ++j) dark += qGray(page.pixel(300, j)) < 128;
    EXPECT_GE(dark, 2);
    EXPECT_LE(dark, 4);
}

}  // namespace
}  // namespace korvel::drawing
