// The page document as the figure pages' drawing surface.
#include "output/figure/page_document_surface.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvel;

// Font name and size are surface state, stamped on each text as it is drawn, so they are set
// before Text. The angle goes in as 90 degrees and is kept in tenths, 900; a pen width of 30 is
// kept as 2.
TEST(PageDocumentSurface, TextsAndLinesBecomePageRecordsWithFontAngleAndWidth)
{
    output::PageDocument doc;
    doc.StartDoc();
    output::PageDocumentSurface s(doc);
    s.SetFontName("ＭＳ ゴシック");
    s.SetFontSize(10);
    s.Text(1134, 567, "タイトル：A", 90, 0);
    s.SetPenWidth(30);
    s.Line(0, 0, 100, 50, 255);
    doc.EndDoc();
    const auto& items = doc.PageAt(1).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, output::PageItem::Kind::Text);
    EXPECT_EQ(items[0].text, "タイトル：A");
    EXPECT_EQ(items[0].face, "ＭＳ ゴシック");
    EXPECT_EQ(items[0].size, 10);
    EXPECT_EQ(items[0].angle, 900);
    EXPECT_EQ(items[0].x, 1134);
    EXPECT_EQ(items[0].y, 567);
    EXPECT_EQ(items[1].kind, output::PageItem::Kind::Line);
    EXPECT_EQ(items[1].x2, 100);
    EXPECT_EQ(items[1].y2, 50);
    EXPECT_EQ(items[1].width, 2);
    // Em-based metrics of the page at the surface's size: 5 full-width + 1 half-width.
    EXPECT_EQ(s.TextWidth("タイトル：A"), 5.5 * 200);
    // A size of 10 measures 200, twenty units a point, the same em that the width above is counted
    // in.
    EXPECT_EQ(s.TextHeight("A"), 200);
}

// A colour page keeps what the painters gave each line and text; the page
// then shows it (black unless the print is in colour).
TEST(PageDocumentSurface, LinesAndTextsKeepTheirColours)
{
    // StartDoc already opens page 1: the tests draw and then read PageAt(1) without calling
    // NewPage.
    output::PageDocument doc;
    doc.StartDoc();
    output::PageDocumentSurface s(doc);
    s.Line(0, 0, 100, 0, 0xFF0000);
    s.Text(10, 10, "12.5", 0, 0x00FF00);
    // A box has no record kind of its own here; it comes out as four lines. The seven items are
    // the line, the text, the box at indexes 2 to 5 and the last text at index 6.
    s.Box(0, 0, 50, 50, 0xFF);
    s.Text(20, 20, "3.0", 0, 0);
    const auto& items = doc.PageAt(1).items;
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].colour, 0xFF0000);
    EXPECT_EQ(items[1].colour, 0x00FF00);
    for (int i = 2; i < 6; ++i) EXPECT_EQ(items[static_cast<std::size_t>(i)].colour, 0xFF);
    EXPECT_EQ(items[6].colour, 0) << "a later text does not inherit a colour";
}

// The circle is stored as 48 straight lines, 7.5 degrees each if evenly spread. Both ends of each
// line must lie 300 from the centre, so the chords run just inside the true circle.
TEST(PageDocumentSurface, CircleBecomesAClosedChainOnItsRadius)
{
    output::PageDocument doc;
    doc.StartDoc();
    output::PageDocumentSurface s(doc);
    s.Circle(1000, 2000, 300, 0, std::nullopt, std::nullopt);
    const auto& items = doc.PageAt(1).items;
    ASSERT_EQ(items.size(), 48u);
    for (const auto& l : items) {
        EXPECT_NEAR(std::hypot(l.x - 1000, l.y - 2000), 300, 1e-9);
        EXPECT_NEAR(std::hypot(l.x2 - 1000, l.y2 - 2000), 300, 1e-9);
    }
    // The chain closes when the end of the last line meets the start of the first; the tolerance
    // allows for rounding in the computed points.
    EXPECT_NEAR(items.front().x, items.back().x2, 1e-9);
    EXPECT_NEAR(items.front().y, items.back().y2, 1e-9);
}
