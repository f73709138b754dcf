// The primitives on the recording surface: anchors, pens, specs, the page
// origin and the scratch records, against hand-worked positions and bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/printer.h"
#include "drawing/primitives.h"
#include "drawing/recording_surface.h"
#include "support/file_bytes.h"

namespace korvel::drawing {
namespace {

using korvel::testsupport::ReadBytes;

using Kind = RecordingSurface::Kind;

// Both the echo flag and the print colour mode are globals that outlive a test, so each test
// starts with the echo off and colour printing on. With mode 1 left over from elsewhere, the
// colours that specs give on a page would come back as black.
struct DrawingStateReset : ::testing::Test {
    void SetUp() override
    {
        ScratchEcho = false;
        core::PrintColorMode = 2;
    }
    void TearDown() override
    {
        // Runs after an assertion that ends a test early too, so an open scratch file doesn't leak
        // into the next test. It also runs when nothing is open, which the close has to tolerate.
        CloseDxfScratch();
        core::PrintColorMode = 1;
    }
};

using Primitives = DrawingStateReset;

// "ABCD" is 40 twips wide; at 10 points 200 high.
struct AnchorCase {
    double angle;
    int anchor;
    double x, y;  // expected start point for the anchor on (1000, 2000)
};

// Anchors 0 to 8 form a 3 × 3 grid: the remainder by 3 counts half widths back along the text, the
// quotient counts half heights across it. Anchor 4 at angle 0 gives 1000 − 20 and 2000 − 100. At
// 90 degrees the text runs up the device, where y grows downwards, so going back along it adds to
// y: 2000 + 20, and the height comes off x: 1000 − 100.
TEST_F(Primitives, AnchorPutsTheStartPointWhereTheRuleSaysOnBothKinds)
{
    const AnchorCase cases[] = {
        {0, 0, 1000, 2000},      {0, 4, 980, 1900},       {0, 8, 960, 1800},
        {90, 0, 1000, 2000},     {90, 4, 900, 2020},      {90, 8, 800, 2040},
        {90, 2, 1000, 2040},     // runs upwards and ends on (x, y)
    };
    // −1 stands for the page. No page origin is set, so both kinds must give the same positions.
    for (int device : {0, -1}) {
        for (const AnchorCase& c : cases) {
            RecordingSurface s;
            s.SetOnPage(device == -1);
            s.SetFontSize(10);
            DrawText(s, 1000, 2000, "ABCD", c.angle, c.anchor, 255);
            const auto texts = s.Of(Kind::Text);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_NEAR(texts[0].x1, c.x, 1e-9) << device << " " << c.angle << " " << c.anchor;
            EXPECT_NEAR(texts[0].y1, c.y, 1e-9) << device << " " << c.angle << " " << c.anchor;
            EXPECT_EQ(texts[0].value, c.angle);
            EXPECT_EQ(texts[0].colour, 255);
        }
    }
}

TEST_F(Primitives, NegativeWidthShiftsTheOtherWayAndTheRecordKeepsTheSign)
{
    // A directory of its own keeps this 1.tmp apart from the one the scratch record test writes.
    const auto dir = std::filesystem::temp_directory_path() / "korvel_drawing_negw";
    std::filesystem::create_directories(dir);
    OpenDxfScratch(dir / "1.tmp");
    RecordingSurface s;
    s.SetOnPage(true);
    s.SetScratchLayer("MODEL");
    s.SetFontSize(10);
    s.negativeWidth = true;
    DrawText(s, 1000, 2000, "AB", 0, 2, 0);
    // The file is closed before it is read back, so that the whole record is in it.
    CloseDxfScratch();
    const auto texts = s.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(texts[0].x1, 1020);  // 1000 + 20 instead of 1000 − 20
    const std::string bytes = ReadBytes(dir / "1.tmp");
    // After the text come height, width, angle and colour. A number carries a leading space or its
    // minus sign, and a trailing space.
    EXPECT_EQ(bytes, "TEXTR, MODEL_TXT,  1020 ,  2000 , AB,  200 , -20 ,  0 ,  0 \r\n");
}

// Anchor 9 lies past the grid. On the page its quotient of 3 shifts by one full height, 2000 −
// 200, not by one and a half, and its remainder of 0 leaves x alone.
TEST_F(Primitives, AnchorNineDrawsNothingOnTheScreenAndShiftsAFullHeightOnThePage)
{
    RecordingSurface screen;
    screen.SetFontSize(10);
    DrawText(screen, 1000, 2000, "AB", 0, 9, 0);
    DrawText(screen, 1000, 2000, "AB", 0, -1, 0);
    EXPECT_EQ(screen.DrawCalls(), 0);

    RecordingSurface page;
    page.SetOnPage(true);
    page.SetFontSize(10);
    DrawText(page, 1000, 2000, "AB", 0, 9, 0);
    const auto texts = page.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(texts[0].x1, 1000);
    EXPECT_DOUBLE_EQ(texts[0].y1, 1800);
}

// The screen keeps the requested width even for a broken pen. The page converts a solid width to
// twips, 2 × 15 = 30, and drops a broken one to 0.
TEST_F(Primitives, PenWidthsOnScreenAndPage)
{
    RecordingSurface screen;
    SetPenStyle(screen, 1, 3);
    EXPECT_EQ(screen.PenStyle(), 1);
    EXPECT_EQ(screen.PenWidth(), 3);

    RecordingSurface page;
    page.SetOnPage(true);
    page.twipsPerPixel = 15;
    SetPenStyle(page, 2, 3);
    EXPECT_EQ(page.PenWidth(), 0);  // broken: the thinnest pen
    SetPenStyle(page, 0, 2);
    EXPECT_EQ(page.PenWidth(), 30);
}

// The spec string is consumed field by field, so the caller finds only the switch left in it. A
// broken type forces width 1 whatever the dots say, while an unknown type counts as solid and
// keeps its 3 dots. A blank spec is left as it was and yields a solid black pen of width 1.
TEST_F(Primitives, LineSpecTakesWidthTypeColourAndLeavesTheSwitch)
{
    struct Case {
        const char* spec;
        int width, style;
        Colour colour;
        const char* rest;
    } cases[] = {
        {"要素,2dot,鎖線,&H0000FF,ON", 1, 1, 255, "ON"},
        {"要素,2dot,実線,&HFF0000,OFF", 2, 0, 0xFF0000, "OFF"},
        {"要素,3dot,一点鎖線,&H00FF00,ON", 1, 3, 0x00FF00, "ON"},
        {"要素,3dot,何か,&H000000,ON", 3, 0, 0, "ON"},
        {"   ", 1, 0, 0, "   "},
    };
    for (const Case& c : cases) {
        RecordingSurface s;
        std::string spec = c.spec;
        // The 77 passed in must not come back, even for the blank spec, which returns 0.
        const Colour got = ApplyLineSpec(s, spec, 77);
        EXPECT_EQ(got, c.colour) << c.spec;
        EXPECT_EQ(s.PenWidth(), c.width) << c.spec;
        EXPECT_EQ(s.PenStyle(), c.style) << c.spec;
        EXPECT_EQ(s.PenColour(), c.colour) << c.spec;
        EXPECT_EQ(s.FillColour(), c.colour) << c.spec;
        EXPECT_EQ(spec, c.rest) << c.spec;
    }
}

// The digit after the closing bracket is the style: 3 sets bold and italic, and no digit clears
// both, so nothing carries over from the font before.
TEST_F(Primitives, FontSpecTakesFaceSizeStyleAndColour)
{
    RecordingSurface s;
    std::string spec = "節点番号,ＭＳ ゴシック(8pt)3,&H0000FF,ON";
    EXPECT_EQ(ApplyFontSpec(s, spec, 0), 255);
    EXPECT_EQ(s.FontName(), "ＭＳ ゴシック");
    EXPECT_EQ(s.FontSize(), 8);
    EXPECT_TRUE(s.FontBold());
    EXPECT_TRUE(s.FontItalic());
    EXPECT_EQ(spec, "ON");

    std::string plain = "要素番号,ＭＳ 明朝(10pt),,ON";
    EXPECT_EQ(ApplyFontSpec(s, plain, 77), 77);  // an empty colour field keeps the colour
    EXPECT_EQ(s.FontName(), "ＭＳ 明朝");
    EXPECT_EQ(s.FontSize(), 10);
    EXPECT_FALSE(s.FontBold());
    EXPECT_FALSE(s.FontItalic());
    // With an empty colour field the comma before the switch stays, unlike the filled case above,
    // so a caller can't compare the rest with "ON" alone.
    EXPECT_EQ(plain, ",ON");
}

// A missing bracket gives 5, an unreadable colour 13 and a dot count beyond 16 bits 6. An empty
// colour is an error in a line spec, though a font spec accepts it.
TEST_F(Primitives, BadSpecsRaiseTheirErrorNumbers)
{
    RecordingSurface s;
    // The spec is taken by value because the apply functions change their argument. −1 means that
    // nothing was thrown.
    auto number = [&](std::string spec, bool font) {
        try {
            if (font) ApplyFontSpec(s, spec, 0);
            else ApplyLineSpec(s, spec, 0);
        } catch (const DrawError& e) {
            return e.Number();
        }
        return -1;
    };
    EXPECT_EQ(number("節点番号,ＭＳ ゴシック8pt),&H0,ON", true), 5);
    EXPECT_EQ(number("節点番号,ＭＳ ゴシック,&H0,ON", true), 5);
    EXPECT_EQ(number("節点番号,ＭＳ ゴシック(8pt),abc,ON", true), 13);
    EXPECT_EQ(number("要素,1dot,実線,abc,ON", false), 13);
    EXPECT_EQ(number("要素,1dot,実線,,ON", false), 13);
    EXPECT_EQ(number("要素,99999dot,実線,&H0,ON", false), 6);
}

TEST_F(Primitives, MonochromeBlackensSpecColoursOnlyAndOnlyOnPages)
{
    core::PrintColorMode = 1;
    RecordingSurface screen;
    std::string spec = "要素,1dot,実線,&H0000FF,ON";
    EXPECT_EQ(ApplyLineSpec(screen, spec, 0), 255);

    RecordingSurface page;
    page.SetOnPage(true);
    spec = "要素,1dot,実線,&H0000FF,ON";
    EXPECT_EQ(ApplyLineSpec(page, spec, 0), 0);
    spec = "節点番号,ＭＳ ゴシック(8pt),&H0000FF,ON";
    EXPECT_EQ(ApplyFontSpec(page, spec, 0), 0);
    // Blackening happens where a spec is read, not where a line is drawn: a colour passed directly
    // reaches the page unchanged.
    DrawLineSeg(page, 0, 0, 10, 10, 255);
    EXPECT_EQ(page.Of(Kind::Line).at(0).colour, 255);
}

TEST_F(Primitives, PageOriginShiftsPagesOnly)
{
    RecordingSurface screen;
    screen.SetPageOrigin(1000, 500);
    DrawLineSeg(screen, 1, 2, 3, 4, 0);
    DrawCircleArc(screen, 5, 6, 7, 0);
    const auto sl = screen.Of(Kind::Line).at(0);
    EXPECT_EQ(sl.x1, 1);
    EXPECT_EQ(sl.y2, 4);
    EXPECT_EQ(screen.Of(Kind::Circle).at(0).x1, 5);

    RecordingSurface page;
    page.SetOnPage(true);
    page.SetPageOrigin(1000, 500);
    DrawLineSeg(page, 1, 2, 3, 4, 0);
    DrawBox(page, 0, 0, 10, 20, 0);
    DrawFilledCircle(page, 5, 6, 7, 255, 0);
    const auto lines = page.Of(Kind::Line);
    ASSERT_EQ(lines.size(), 5u);  // the line and the box's four sides
    EXPECT_EQ(lines[0].x1, 1001);
    EXPECT_EQ(lines[0].y1, 502);
    // Index 0 is the single line, so index 2 is the box's second side, from (10, 0) to (10, 20)
    // before the shift.
    EXPECT_EQ(lines[2].x1, 1010);  // (x2, y1)–(x2, y2)
    EXPECT_EQ(lines[2].y2, 520);
    const auto disc = page.Of(Kind::Disc).at(0);
    EXPECT_EQ(disc.x1, 1005);
    EXPECT_EQ(disc.colour, 255);
}

TEST_F(Primitives, WorldToDeviceAndToInteger)
{
    ViewFormVars f;
    f.Vxmin = -8, f.Vymax = 11.5, f.Vvkei = 0.0065;
    // The scale divides: x is measured from the left edge, y downwards from the top edge, 11.5 −
    // 10 = 1.5.
    EXPECT_NEAR(WorldToDeviceX(f, 0), 8 / 0.0065, 1e-9);
    EXPECT_NEAR(WorldToDeviceY(f, 10), 1.5 / 0.0065, 1e-9);
    f.Vvkei = 0;
    // A zero scale raises an error instead of yielding an infinite position.
    EXPECT_THROW(WorldToDeviceX(f, 0), DrawError);
    // Halves round to the even neighbour, so 2.5 goes down and 3.5 goes up.
    EXPECT_EQ(ToInteger(2.5), 2);
    EXPECT_EQ(ToInteger(3.5), 4);
    EXPECT_EQ(ToInteger(-32768), -32768);
    try {
        ToInteger(32768);
        FAIL();
    } catch (const DrawError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
}

TEST_F(Primitives, ScratchRecordsAreTheBytesOfThePage)
{
    const auto dir = std::filesystem::temp_directory_path() / "korvel_drawing_scratch";
    std::filesystem::create_directories(dir);
    const auto file = dir / "1.tmp";
    OpenDxfScratch(file);
    EXPECT_TRUE(ScratchEcho);
    RecordingSurface s;
    s.SetOnPage(true);
    s.SetScratchLayer("MODEL");
    s.SetPageOrigin(1000, 0);
    s.SetFontSize(10);
    DrawLineSeg(s, 100, 200, 300.5, -4, 255);
    DrawText(s, 0, 0, ",", 0, 0, 0);
    DrawText(s, 0, 0, "節点", 90, 0, 255);
    DrawCircleArc(s, 10, 20, 5, 0, 0.0, 1.5);
    DrawBox(s, 0, 0, 10, 10, 0);
    DrawFilledCircle(s, 0, 0, 10, 0, 0);
    CloseDxfScratch();
    EXPECT_FALSE(ScratchEcho);
    // The records hold shifted positions, 100 + 1000 = 1100. Text is written in Shift_JIS, two
    // bytes a character here, hence the width of 40, and a comma in it is not escaped. The arc is
    // recorded as a circle without its angles, and the box and the disc leave no record.
    const std::string expected = std::string("LINE, MODEL,  1100 ,  200 ,  1300.5 , -4 ,  255 \r\n") +
                                 "TEXTR, MODEL_TXT,  1000 ,  0 , ,,  200 ,  10 ,  0 ,  0 \r\n" +
                                 "TEXTR, MODEL_TXT,  1000 ,  0 , \x90\xdf\x93\x5f,  200 ,  40 ,  90 ,  255 \r\n" +
                                 "CIRCLE, MODEL,  1010 ,  20 ,  5 ,  0 \r\n";
    EXPECT_EQ(ReadBytes(file), expected);

    // With the echo off nothing is written, even on the page.
    OpenDxfScratch(file);
    CloseDxfScratch();
    DrawLineSeg(s, 1, 2, 3, 4, 0);
    // Empty also because opening the file again discards the four records written before.
    EXPECT_EQ(ReadBytes(file), "");
}

}  // namespace
}  // namespace korvel::drawing
