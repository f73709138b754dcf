// Rotated print text on a page with fixed metrics, point rotation and paper sizes.
#include "output/PublicLib.h"
#include "output/page_document.h"
#include "platform/utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace korvel::output;
using korvel::MmToTwips;

namespace {

// A page whose texts have a given width and height in twips at 10 pt,
// proportional to the point size.
class FixedTarget : public PageDocument {
public:
    double widthAt10 = 1000;
    double heightAt10 = 200;
    // When set, it replaces the proportional width and receives the page's current FontSize, so a
    // test can make the width constant or tie it to another size.
    std::function<double(double pt)> widthOf;
    double TextWidth(const std::string&) const override {
        return widthOf ? widthOf(FontSize) : widthAt10 * FontSize / 10.0;
    }
    double TextHeight(const std::string&) const override { return heightAt10 * FontSize / 10.0; }
    // Returns a copy of the newest item on the newest page. Something must have been printed
    // first, since back() on an empty list is undefined.
    PageItem Last() const { return Pages().back().items.back(); }
};

}  // namespace

// Codes 0 to 2 put the anchor on the text's bottom edge, 3 to 5 on its middle and 6 to 8 on its
// top, each row running left, centre, right. Codes 9 and -1 come out like 6.
TEST(PrintRotatedText, AnchorsAtAngleZeroShiftByHalfWidthsAndHeights)
{
    struct Case {
        int code;
        double dx, dy;  // in units of the text's width and height
    } cases[] = {
        {0, 0, -1}, {1, -0.5, -1}, {2, -1, -1}, {3, 0, -0.5}, {4, -0.5, -0.5},
        {5, -1, -0.5}, {6, 0, 0}, {7, -0.5, 0}, {8, -1, 0}, {9, 0, 0}, {-1, 0, 0},
    };
    for (const Case& c : cases) {
        FixedTarget t;
        PrintRotatedText(t, 100, 50, 0, "ABC", c.code, 3.1);
        // Measured after the print because both values depend on FontSize, which the call has set.
        // At 8.8 pt the text is 880 by 176 twips, so code 4 moves it 440 left and 88 up.
        const double tw = t.TextWidth("ABC"), th = t.TextHeight("ABC");
        const PageItem i = t.Last();
        EXPECT_DOUBLE_EQ(i.x, MmToTwips(100) + c.dx * tw) << c.code;
        EXPECT_DOUBLE_EQ(i.y, MmToTwips(50) + c.dy * th) << c.code;
        // 3.1 mm is 3.1 / 25.4 * 72 = 8.787 pt, which is held to a tenth of a point.
        EXPECT_DOUBLE_EQ(i.size, 8.8);
        EXPECT_EQ(i.angle, 0);
    }
}

TEST(PrintRotatedText, TopCentreOfATwentyMillimetreTextStartsTenMillimetresLeft)
{
    FixedTarget t;
    t.widthOf = [](double) { return 20 * 56.7; };
    PrintRotatedText(t, 100, 40, 0, "x", 7, 3.1);
    EXPECT_DOUBLE_EQ(t.Last().x, MmToTwips(100) - 10 * 56.7);
    EXPECT_DOUBLE_EQ(t.Last().y, MmToTwips(40));
}

// Angles are given in tenths of a degree. Code 5 anchors the middle of the right end, so the
// upward-running text starts its full width (880) below the anchor and half its height (88) to the
// left.
TEST(PrintRotatedText, AtNinetyDegreesTheBoxStandsOnItsSide)
{
    FixedTarget t;
    PrintRotatedText(t, 100, 50, 0, "ABC", 5, 3.1, 900);
    const double tw = t.TextWidth("ABC"), th = t.TextHeight("ABC");
    EXPECT_DOUBLE_EQ(t.Last().x, MmToTwips(100) - th / 2);
    EXPECT_DOUBLE_EQ(t.Last().y, MmToTwips(50) + tw);
    EXPECT_EQ(t.Last().angle, 900);
}

TEST(PrintRotatedText, MinusNinetyIsWrittenAtTwoSeventyByTheGeneralRule)
{
    FixedTarget t;
    PrintRotatedText(t, 100, 50, 0, "ABC", 6, 3.1, -900);
    const double th = t.TextHeight("ABC");
    EXPECT_EQ(t.Last().angle, 2700);
    // The bottom left corner lies one height below the anchor. Turning the top about it by 270°
    // adds a height in x and leaves y alone. The cosine of 270° is not exactly zero in floating
    // point, hence the tolerance.
    EXPECT_NEAR(t.Last().x, MmToTwips(100) + th, 1e-9);
    EXPECT_NEAR(t.Last().y, MmToTwips(50) + th, 1e-9);
}

TEST(PrintRotatedText, AnglesAreNormalisedAndTheCurrentAngleServesWhenNoneIsGiven)
{
    FixedTarget t;
    PrintRotatedText(t, 10, 10, 0, "A", 6, 2, -3600);
    EXPECT_EQ(t.Last().angle, 0);
    PrintRotatedText(t, 10, 10, 0, "A", 6, 2, 3700);
    EXPECT_EQ(t.Last().angle, 100);
    // No angle is passed, so the 100 left by the call before is used again; these calls depend on
    // their order and on sharing one page.
    PrintRotatedText(t, 10, 10, 0, "A", 6, 2);
    EXPECT_EQ(t.Last().angle, 100);
    // With the trailing 1 the item still gets its 450, but the page's TextAngle is 0 afterwards.
    PrintRotatedText(t, 10, 10, 0, "A", 6, 2, 450, 1);
    EXPECT_EQ(t.Last().angle, 450);
    EXPECT_EQ(t.TextAngle, 0);
    EXPECT_DOUBLE_EQ(t.Last().size, 5.7);
}

TEST(PrintRotatedText, GeneralAngleFindsTheBaseCornerThenTurnsTheTopAboutIt)
{
    // At 30°: the bottom left corner b lies k widths back along the turned base
    // line and v heights straight down; the text's top left corner is one
    // height up from b, turned with the text.
    struct Case {
        int code;
        double k, v;
    } cases[] = {{0, 0, 0}, {2, 1, 0}, {3, 0, 0.5}, {7, 0.5, 1}, {8, 1, 1}};
    const double a = std::numbers::pi / 6;
    for (const Case& c : cases) {
        FixedTarget t;
        PrintRotatedText(t, 100, 100, 0, "ABC", c.code, 3.1, 300);
        const double tw = t.TextWidth("ABC"), th = t.TextHeight("ABC");
        const double bx = MmToTwips(100) - c.k * tw * std::cos(a);
        // Page Y grows downwards, so stepping back along a rising base line adds to Y. For code 2,
        // with a width of 880, b is 762.1 left of the anchor and 440 below it.
        const double by = MmToTwips(100) + c.k * tw * std::sin(a) + c.v * th;
        EXPECT_NEAR(t.Last().x, bx - th * std::sin(a), 1e-6) << c.code;
        EXPECT_NEAR(t.Last().y, by - th * std::cos(a), 1e-6) << c.code;
    }
}

TEST(PrintRotatedText, WidthFitShrinksInTenthMillimetreStepsAndTheNextCallStartsAgain)
{
    FixedTarget t;
    // 60 mm at 3.1 mm (8.8 pt), proportional to the point size.
    t.widthOf = [](double pt) { return 60 * 56.7 * pt / 8.8; };
    // The limit is 50 mm. At 2.6 mm (7.4 pt) the text is still 50.5 mm wide; at 2.5 mm (7.1 pt) it
    // is 48.4 mm and fits.
    PrintRotatedText(t, 10, 10, 50, "long", 6, 3.1);
    EXPECT_DOUBLE_EQ(t.Last().size, 7.1);
    PrintRotatedText(t, 10, 10, 0, "long", 6, 3.1);
    EXPECT_DOUBLE_EQ(t.Last().size, 8.8);
    // A negative width, like zero, sets no limit.
    PrintRotatedText(t, 10, 10, -5, "long", 6, 3.1);
    EXPECT_DOUBLE_EQ(t.Last().size, 8.8);
}

TEST(PrintRotatedText, WidthFitStopsAtHalfAMillimetre)
{
    FixedTarget t;
    // The width ignores the size, so only the lower bound can end the shrinking.
    t.widthOf = [](double) { return 1e6; };
    PrintRotatedText(t, 10, 10, 50, "never fits", 6, 3.1);
    EXPECT_DOUBLE_EQ(t.Last().size, korvel::MmToPoints(0.5));
}

TEST(RotatePoint, AQuarterTurnTakesAPointUpThePage)
{
    double x = 110, y = 50;
    RotatePoint(100, 50, x, y, std::numbers::pi / 2);
    EXPECT_NEAR(x, 100, 1e-12);
    EXPECT_NEAR(y, 40, 1e-12);
    // RotatePoint overwrites x and y, so the start point is set again before the half turn.
    x = 110;
    y = 50;
    RotatePoint(100, 50, x, y, std::numbers::pi);
    EXPECT_NEAR(x, 90, 1e-12);
    EXPECT_NEAR(y, 50, 1e-12);
}

TEST(PaperSizeMm, KnowsTheASeriesAndTheJapaneseBSeries)
{
    struct Case {
        const char* name;
        double w, h;
    } cases[] = {
        {"A0", 841, 1189}, {"A1", 594, 841}, {"A2", 420, 594}, {"A3", 297, 420}, {"A4", 210, 297},
        {"A5", 148, 210},  {"A6", 105, 148}, {"A7", 74, 105},  {"A8", 52, 74},   {"A9", 37, 52},
        {"A10", 26, 37},   {"B0", 1030, 1456}, {"B1", 728, 1030}, {"B2", 515, 728}, {"B3", 364, 515},
        {"B4", 257, 364},  {"B5", 182, 257}, {"B6", 128, 182}, {"B7", 91, 128},  {"B8", 64, 91},
        {"B9", 45, 64},    {"B10", 32, 45},
    };
    for (const Case& c : cases) {
        double w = 0, h = 0;
        EXPECT_TRUE(PaperSizeMm(c.name, w, h)) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
    // Names match by exact case, and an unknown name must leave both outputs as they were.
    for (const char* other : {"a4", "A11", "B", "", "Letter"}) {
        double w = 1, h = 2;
        EXPECT_FALSE(PaperSizeMm(other, w, h)) << other;
        EXPECT_EQ(w, 1);
        EXPECT_EQ(h, 2);
    }
}

// Sizes are whole twips at 1440 to the inch: 210 mm gives 11905.5, held as 11906, where a factor
// of 56.7 would give 11907. Orientation 1 swaps the sides, and code 1 yields the same page as code
// 9.
TEST(PageDocument, PageSizesInTwipsFollowPaperAndOrientation)
{
    struct Case {
        int code, orientation;
        double w, h;
    } cases[] = {
        {9, 0, 11906, 16838}, {9, 1, 16838, 11906}, {8, 0, 16838, 23811},
        {12, 0, 14570, 20636}, {256, 0, 33676, 47679}, {1, 0, 11906, 16838},
    };
    for (const Case& c : cases) {
        PageDocument d;
        d.PaperSize = c.code;
        d.Orientation = c.orientation;
        EXPECT_EQ(d.PageWidth(), c.w) << c.code;
        EXPECT_EQ(d.PageHeight(), c.h) << c.code;
    }
}
