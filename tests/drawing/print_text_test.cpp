// Printing lines from a print position on the recording surface.
#include <gtest/gtest.h>

#include "drawing/print_text.h"
#include "drawing/recording_surface.h"

namespace korvel::drawing {
namespace {

TEST(PrintLines, EachLineOneTextHeightLowerFromTheLeftEdge)
{
    RecordingSurface s;
    s.SetFontSize(10);  // 200 twips a line
    double x = 300, y = 100;
    PrintLines(s, x, y, "節点\r\n\r\nAB", 255);
    const auto texts = s.Of(RecordingSurface::Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "節点");
    EXPECT_EQ(texts[0].x1, 300);
    EXPECT_EQ(texts[0].y1, 100);
    EXPECT_EQ(texts[1].text, "AB");
    EXPECT_EQ(texts[1].x1, 0);
    EXPECT_EQ(texts[1].y1, 500);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 700);
}

}  // namespace
}  // namespace korvel::drawing
