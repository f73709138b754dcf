// Text listing pages on a recording page document with fixed metrics.
#include "output/text_pages.h"
#include "platform/textfile.h"
#include "platform/utility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace korvel::output;
using korvel::MmToTwips;
namespace fs = std::filesystem;

namespace {

// Gives a test its own listing file on disk. The folder name depends only on the process id, so
// two live instances would share it and the first one destroyed would delete the other's file;
// keep one at a time, as the tests do.
struct ListingFile {
    ListingFile() {
        folder = fs::temp_directory_path() / ("korvel_text_pages_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        path = folder / "listing.txt";
    }
    ~ListingFile() {
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Each call writes to the same path, so listings returned earlier point at the new lines too.
    // Build the pages before writing again.
    TextListing Write(const std::vector<std::string>& lines, const std::string& heading = "") {
        korvel::textfile::WriteLines(path, lines);
        return {heading, path.string()};
    }
    fs::path folder, path;
};

// Yields L1, L2 and so on. The prefix lets TextsStarting pick these lines out from headings, which
// begin with "<<", and from "Page-" numbers.
std::vector<std::string> Numbered(int count, const std::string& prefix = "L") {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// The listing texts of a page (not headings or page numbers).
std::vector<PageItem> TextsStarting(const Page& page, const std::string& prefix) {
    std::vector<PageItem> out;
    for (const PageItem& t : page.Texts())
        if (t.text.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
}

// Orientation is 1 for portrait and 2 for landscape. Fields not set here keep their defaults, and
// the tests count on those printing page numbers from 1.
TextPageSettings Settings(int paper, int orientation, int reduction = 1) {
    TextPageSettings s;
    s.paperName = paper;
    s.orientation = orientation;
    s.reduction = reduction;
    return s;
}

}  // namespace

TEST(TextPages, FullSizeSlotsPerPaperAndOrientation)
{
    struct Case {
        // slots is how many lines one column holds and lastMm is the y of the last one. Lines
        // start at 20 mm and step 3.7 mm, so 70 slots end at 20 + 69 * 3.7 = 275.3.
        int paper, orientation, slots;
        double lastMm;
    } cases[] = {{9, 1, 70, 275.3}, {9, 2, 46, 186.5}, {8, 1, 103, 397.4}, {12, 1, 88, 341.9}};
    for (const Case& c : cases) {
        ListingFile f;
        PageDocument doc;
        // One line more than fits, so the second page must hold exactly that line.
        BuildTextPages(doc, 7, f.Write(Numbered(c.slots + 1)), Settings(c.paper, c.orientation));
        ASSERT_EQ(doc.PageCount(), 2) << c.paper;
        const auto lines = TextsStarting(doc.PageAt(1), "L");
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.slots)) << c.paper;
        EXPECT_EQ(lines.front().y, MmToTwips(20));
        EXPECT_EQ(lines.front().x, MmToTwips(25));
        EXPECT_EQ(lines.back().y, MmToTwips(c.lastMm)) << c.paper;
        EXPECT_DOUBLE_EQ(lines.back().size, 8.8);
        EXPECT_EQ(lines.back().face, "ＭＳ 明朝");
        EXPECT_EQ(TextsStarting(doc.PageAt(2), "L").size(), 1u);
    }
}

TEST(TextPages, HalfSizeLandscapeHoldsTwoColumnsPerSheet)
{
    struct Case {
        int paper, slots;
    } cases[] = {{9, 71}, {8, 108}};
    for (const Case& c : cases) {
        ListingFile f;
        PageDocument doc;
        // Exactly two columns of lines, which must fill one sheet without opening a second.
        BuildTextPages(doc, 7, f.Write(Numbered(2 * c.slots)), Settings(c.paper, 2, 2));
        ASSERT_EQ(doc.PageCount(), 1) << c.paper;
        const auto lines = TextsStarting(doc.PageAt(1), "L");
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * c.slots));
        double W = 0, H = 0;
        PageDocument::PaperMm(c.paper, W, H);
        // PaperMm gives the upright size, so the sides are swapped for landscape.
        std::swap(W, H);
        EXPECT_EQ(lines[c.slots - 1].x, MmToTwips(25));
        // The right column starts 10 mm past the middle of the sheet: 297 / 2 + 10 = 158.5 mm on
        // paper 9.
        EXPECT_EQ(lines[c.slots].x, MmToTwips(W / 2 + 10));
        EXPECT_EQ(lines[c.slots].y, MmToTwips(20));
        EXPECT_DOUBLE_EQ(lines[0].size, 5.7);
    }
}

TEST(TextPages, AnalysisListingOnA4PortraitWithHeadingAndNumbers)
{
    ListingFile f;
    PageDocument doc;
    BuildTextPages(doc, 2, f.Write(Numbered(100), "<<解析結果ファイル>>"), Settings(9, 1));
    ASSERT_EQ(doc.PageCount(), 2);
    for (int page = 1; page <= 2; ++page) {
        const auto texts = doc.PageAt(page).Texts();
        EXPECT_EQ(texts.front().text, "<<解析結果ファイル>>");
        EXPECT_EQ(texts.front().x, MmToTwips(25));
        EXPECT_EQ(texts.front().y, MmToTwips(20));
        const auto lines = TextsStarting(doc.PageAt(page), "L");
        // The heading and the gap below it use two of the 70 slots, leaving 68 lines on page 1 and
        // 32 of the 100 on page 2.
        ASSERT_EQ(lines.size(), page == 1 ? 68u : 32u);
        EXPECT_EQ(lines.front().y, MmToTwips(20 + 2 * 3.7));
    }
    const auto number1 = TextsStarting(doc.PageAt(1), "Page-");
    ASSERT_EQ(number1.size(), 1u);
    EXPECT_EQ(number1[0].text, "Page-1");
    // The number's height depends on how the column ended: 289 mm under the full first page, 284
    // mm under the partly filled second one.
    EXPECT_EQ(number1[0].y, MmToTwips(289));
    // The number is centred on (25 + 180) / 2 = 102.5 mm, so its left edge lies half the text
    // width before that.
    EXPECT_DOUBLE_EQ(number1[0].x, MmToTwips((25 + 180) / 2.0) - doc.TextWidth("Page-1") / 2);
    const auto number2 = TextsStarting(doc.PageAt(2), "Page-");
    ASSERT_EQ(number2.size(), 1u);
    EXPECT_EQ(number2[0].text, "Page-2");
    EXPECT_EQ(number2[0].y, MmToTwips(284));
}

TEST(TextPages, HalfSizeNumbersEachColumnAndHeadsOnlyTheLeftOne)
{
    ListingFile f;
    PageDocument doc;
    BuildTextPages(doc, 1, f.Write(Numbered(71 + 71 + 5), "<<入力ファイル>>"), Settings(9, 2, 2));
    ASSERT_EQ(doc.PageCount(), 2);
    const auto texts = doc.PageAt(1).Texts();
    int headings = 0;
    for (const auto& t : texts) headings += t.text == "<<入力ファイル>>";
    EXPECT_EQ(headings, 1);
    const auto lines = TextsStarting(doc.PageAt(1), "L");
    // Both columns lose two of their 71 slots, 2 * 69 = 138, although only the left one prints the
    // heading. The other 9 of the 147 lines go to page 2.
    ASSERT_EQ(lines.size(), 138u);
    // Index 69 is the first line of the right column. It starts two steps of 2.4 mm down, level
    // with the left column's first line.
    EXPECT_EQ(lines[69].x, MmToTwips(297.0 / 2 + 10));
    EXPECT_EQ(lines[69].y, MmToTwips(20 + 2 * 2.4));
    const auto numbers = TextsStarting(doc.PageAt(1), "Page-");
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0].text, "Page-1");
    EXPECT_EQ(numbers[1].text, "Page-2");
    // Columns are numbered, not sheets, so this sheet carries 1 and 2 and the next begins with 3.
    // A full column has its number at 202 mm, the partly filled one on page 2 at 197 mm.
    EXPECT_EQ(numbers[0].y, MmToTwips(210 - 18 + 10));
    EXPECT_EQ(TextsStarting(doc.PageAt(2), "Page-")[0].text, "Page-3");
    EXPECT_EQ(TextsStarting(doc.PageAt(2), "Page-")[0].y, MmToTwips(210 - 18 + 5));
}

TEST(TextPages, BlankLinesAreDroppedOnlyAtopAHeadlessColumn)
{
    ListingFile f;
    {
        PageDocument doc;
        BuildTextPages(doc, 7, f.Write({"", "", "L1", "", "L2"}), Settings(9, 1));
        const auto texts = doc.PageAt(1).Texts();
        ASSERT_EQ(texts.size(), 4u);  // L1, the blank, L2, the number
        EXPECT_EQ(texts[0].text, "L1");
        EXPECT_EQ(texts[0].y, MmToTwips(20));
        EXPECT_EQ(texts[1].text, "");
        // The blank between the lines keeps its slot, so L2 sits in the third one, at 27.4 mm.
        EXPECT_EQ(texts[2].y, MmToTwips(20 + 2 * 3.7));
    }
    {
        PageDocument doc;
        BuildTextPages(doc, 1, f.Write({"", "L1"}, "<<入力ファイル>>"), Settings(9, 1));
        const auto lines = TextsStarting(doc.PageAt(1), "L");
        ASSERT_EQ(lines.size(), 1u);
        // Under a heading the leading blank is kept: heading, gap and blank take three slots, and
        // L1 lands at 20 + 3 * 3.7 = 31.1 mm.
        EXPECT_EQ(lines[0].y, MmToTwips(20 + 3 * 3.7));
    }
}

TEST(TextPages, TimberRuleLineOpensTheNextColumnUnlessItIsAlreadyOnTop)
{
    ListingFile f;
    PageDocument doc;
    // With kind 6 a line starting with ■ moves to a new column. ■A is already at the top, so it
    // must not leave an empty page before it.
    BuildTextPages(doc, 6, f.Write({"■A", "L1", "■B", "L2"}), Settings(9, 1));
    ASSERT_EQ(doc.PageCount(), 2);
    const auto p1 = doc.PageAt(1).Texts();
    ASSERT_EQ(p1.size(), 3u);
    EXPECT_EQ(p1[0].text, "■A");
    EXPECT_EQ(p1[0].y, MmToTwips(20));
    EXPECT_EQ(p1[2].text, "Page-1");
    // A column cut short by a rule line gets its number at 289 mm, the same height as a full one,
    // though it holds only two lines.
    EXPECT_EQ(p1[2].y, MmToTwips(289));
    const auto p2 = doc.PageAt(2).Texts();
    ASSERT_EQ(p2.size(), 3u);
    EXPECT_EQ(p2[0].text, "■B");
    EXPECT_EQ(p2[0].y, MmToTwips(20));
    EXPECT_EQ(p2[2].text, "Page-2");
    // Other kinds write the rule line where it falls.
    PageDocument other;
    BuildTextPages(other, 3, f.Write({"■A", "L1", "■B", "L2"}), Settings(9, 1));
    EXPECT_EQ(other.PageCount(), 1);
}

TEST(TextPages, AnExactlyFilledColumnStartsNoFurtherPage)
{
    ListingFile f;
    PageDocument doc;
    // 140 is two full columns of 70. The second counts as full, so its number sits at 289 mm and
    // no empty third page follows.
    BuildTextPages(doc, 7, f.Write(Numbered(140)), Settings(9, 1));
    EXPECT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(TextsStarting(doc.PageAt(2), "Page-").size(), 1u);
    EXPECT_EQ(TextsStarting(doc.PageAt(2), "Page-")[0].y, MmToTwips(289));
}

TEST(TextPages, StartPageAndNumbersOff)
{
    ListingFile f;
    auto s = Settings(9, 1);
    s.startPage = 5;
    PageDocument doc;
    // 75 lines give 70 on the first page and 5 on the second, enough to see the number advance
    // from the start page.
    BuildTextPages(doc, 7, f.Write(Numbered(75)), s);
    EXPECT_EQ(TextsStarting(doc.PageAt(1), "Page-")[0].text, "Page-5");
    EXPECT_EQ(TextsStarting(doc.PageAt(2), "Page-")[0].text, "Page-6");
    s.pageNumbers = false;
    PageDocument off;
    BuildTextPages(off, 7, f.Write(Numbered(75)), s);
    EXPECT_EQ(off.PageCount(), 2);
    EXPECT_TRUE(TextsStarting(off.PageAt(1), "Page-").empty());
    EXPECT_TRUE(TextsStarting(off.PageAt(2), "Page-").empty());
    s.pageNumbers = true;
    // The second page needs nine digits, which must come out whole.
    s.startPage = 99999999;
    PageDocument big;
    BuildTextPages(big, 7, f.Write(Numbered(75)), s);
    EXPECT_EQ(TextsStarting(big.PageAt(2), "Page-")[0].text, "Page-100000000");
}

TEST(TextPages, PortraitIgnoresAStoredHalfSize)
{
    ListingFile f;
    PageDocument doc;
    BuildTextPages(doc, 7, f.Write(Numbered(10)), Settings(9, 1, 2));
    const auto lines = TextsStarting(doc.PageAt(1), "L");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_DOUBLE_EQ(lines[0].size, 8.8);
    // The document counts orientation from 0, so setting 1 becomes 0 here and setting 2 becomes 1.
    EXPECT_EQ(doc.Orientation, 0);
}

TEST(TextPages, PageSetupFollowsTheSettings)
{
    ListingFile f;
    auto s = Settings(12, 2, 2);
    s.duplex = 2;
    s.colorMode = 2;
    s.printerName = "Office";
    PageDocument doc;
    BuildTextPages(doc, 7, f.Write({"L1"}), s);
    EXPECT_EQ(doc.PaperSize, 12);
    EXPECT_EQ(doc.Orientation, 1);
    // The same duplex setting of 2 maps to the short side in landscape and, further down, to the
    // long side in portrait.
    EXPECT_EQ(doc.DuplexMode, Duplex::ShortSide);
    EXPECT_EQ(doc.ColorMode, 2);
    EXPECT_EQ(doc.Device, "Office");
    EXPECT_EQ(doc.JobName, "KORVEL For Windows");
    // 20636 twips is 364 mm, the long side of paper 12, so the width already reflects landscape.
    EXPECT_EQ(doc.PageWidth(), 20636);
    s.orientation = 1;
    BuildTextPages(doc, 7, f.Write({"L1"}), s);
    EXPECT_EQ(doc.DuplexMode, Duplex::LongSide);
}

TEST(TextPages, MissingFileOrUnknownKindGivesOneEmptyPage)
{
    ListingFile f;
    PageDocument missing;
    BuildTextPages(missing, 7, TextListing{"", (f.folder / "nothing.txt").string()}, Settings(9, 1));
    EXPECT_EQ(missing.PageCount(), 1);
    // The page stays wholly empty, without even a page number.
    EXPECT_TRUE(missing.PageAt(1).items.empty());
    PageDocument unknown;
    BuildTextPages(unknown, 42, TextPageSettings{});
    EXPECT_EQ(unknown.PageCount(), 1);
    EXPECT_TRUE(unknown.PageAt(1).items.empty());
}

TEST(TextPages, UnknownPaperCodeIsTakenAsA4)
{
    ListingFile f;
    PageDocument doc;
    BuildTextPages(doc, 7, f.Write(Numbered(71)), Settings(3, 1));
    EXPECT_EQ(doc.PageCount(), 2);
    // 11906 twips is 210 mm, the A4 width. The 71 lines also spill to a second page, as they do
    // past the 70 slots of A4 portrait.
    EXPECT_EQ(doc.PageWidth(), 11906);
}
