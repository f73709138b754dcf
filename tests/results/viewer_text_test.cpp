// The result viewer's listings: the file of each kind, reading with every
// line end, saving that never adds an empty line and never half-writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/paths.h"
#include "core/result_set.h"
#include "core/settings.h"
#include "core/store_env.h"
#include "platform/error.h"
#include "results/viewer_text.h"

namespace korvel::results {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace viewer_text_test {
namespace {

namespace fs = std::filesystem;
using core::testsupport::Cp932;
using core::testsupport::ReadBytes;
using core::testsupport::StoreEnvironment;
using core::testsupport::WriteBytes;

// Each test runs on its own instance of this fixture, so what one writes through `env` is set up
// anew for the next. SetUp must select the model first, because the viewer functions are given
// only a kind or a file path and find the model through that shared environment. Tests that save
// listings append ".ANA" to `model` to name the result folder.
class ViewerTextTest : public ::testing::Test {
protected:
    void SetUp() override { model = env.UseModel("P1", "Frame1.inp"); }
    StoreEnvironment env;
    fs::path model;
};

TEST_F(ViewerTextTest, EachKindShowsItsFileWithItsButtons)
{
    // Without this call kinds 2 to 6 answer with an empty file name, so their rows below would
    // fail.
    env.VouchForResults();
    const std::string base = core::DataRoot + "P1/Frame1";
    struct Case {
        int kind;
        std::string file;
        bool print;
        bool save;
    };
    // Print goes with kind 5 alone and Save with kinds 3, 4 and 6; no kind has both. The last
    // three rows are numbers outside the known kinds, which give an empty name and no buttons
    // instead of an error.
    const Case cases[] = {
        {-1, core::WorkFolder + "InputErr.txt", false, false},
        {1, core::WorkFolder + "TmpFile.inp", false, false},
        {2, base + ".out", false, false},
        {3, base + ".ANA/DSNS", false, true},
        {4, base + ".ANA/DSNRC", false, true},
        {5, core::AnalysisWorkFolder + "KUMI", true, false},
        {6, base + ".ANA/DSNW", false, true},
        {0, "", false, false},
        {7, "", false, false},
        {-2, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const ViewerListing listing = ViewerListingFor(c.kind);
        EXPECT_EQ(listing.File, c.file);
        EXPECT_EQ(listing.Print, c.print);
        EXPECT_EQ(listing.Save, c.save);
    }
}

TEST_F(ViewerTextTest, ResultKindsShowNothingButTheResultsOfTheModelAsItIs)
{
    // The listing of kind 2 is on disk before the first loop, so its empty name there comes from
    // the missing stamp and not from a missing file.
    WriteBytes(core::DataRoot + "P1/Frame1.out", "listing\r\n");
    for (int kind = 2; kind <= 6; ++kind) EXPECT_EQ(ViewerListingFor(kind).File, "") << "no stamp, kind " << kind;
    env.VouchForResults();
    for (int kind = 2; kind <= 6; ++kind) EXPECT_NE(ViewerListingFor(kind).File, "") << kind;
    // An edit of the model after the analysis.
    WriteBytes(env.Wk() / "TITL", "edited\r\n");
    // One changed work file is enough to withhold all five kinds, though the listing written above
    // is still there.
    for (int kind = 2; kind <= 6; ++kind) EXPECT_EQ(ViewerListingFor(kind).File, "") << "edited, kind " << kind;
    // The input-check messages and the model's copy need no results.
    EXPECT_NE(ViewerListingFor(-1).File, "");
    EXPECT_NE(ViewerListingFor(1).File, "");
}

TEST_F(ViewerTextTest, ATimberListingMadeWithGradesOtherThanTheFileHoldsIsWithheld)
{
    env.VouchForResults();
    const std::string grades = core::SettingsFolder + "木材TABLE/材種.CSV";
    fs::create_directories(fs::path(grades).parent_path());
    WriteBytes(grades, "grades\r\n");
    const std::string listing = core::DataRoot + "P1/Frame1.ANA/DSNW";
    WriteBytes(listing, "listing\r\n");
    // The seal ties the listing to the digest the grade table has at this moment, so the table
    // must be written before it. The table is named relative to the settings folder.
    core::SealListingTables(listing, {{"木材TABLE/材種.CSV", core::FileDigest(grades)}});
    EXPECT_EQ(ViewerListingFor(6).File, listing);
    // "graded" is as long as "grades", so only a comparison of the content can notice this change;
    // the file size stays the same.
    WriteBytes(grades, "graded\r\n");
    EXPECT_EQ(ViewerListingFor(6).File, "");
    // The analysis listing is not of the grades.
    EXPECT_NE(ViewerListingFor(2).File, "");
    // Putting the old bytes back makes the listing valid again although the table was written
    // later: the content decides, not the time of writing.
    WriteBytes(grades, "grades\r\n");
    EXPECT_EQ(ViewerListingFor(6).File, listing);
}

TEST_F(ViewerTextTest, TheKindIsTheStoredNumber)
{
    // Nothing has been stored yet, and the default of 0 is a kind that shows no file.
    EXPECT_EQ(StoredViewerKind(), 0);
    // Blanks around a number are ignored. Text that is no number, a value beyond the range of a
    // double (1E999) and one that fits an int but is far too large (99999999) all fall back to 0.
    const std::pair<const char*, int> cases[] = {{"5", 5}, {"-1", -1}, {" 3 ", 3}, {"abc", 0}, {"1E999", 0}, {"99999999", 0}};
    for (const auto& [text, kind] : cases) {
        core::SaveSettingIni("KOR", "PrnText", "PrintFlag", text);
        EXPECT_EQ(StoredViewerKind(), kind) << text;
    }
}

TEST_F(ViewerTextTest, EveryLineIsReadWithCrLfAfterIt)
{
    const fs::path file = env.root / "listing";
    struct Case {
        std::string bytes, crlf, lf;
    };
    // CR, LF and CRLF each end one line, and CRLF counts once. In "\r\r\n\n\rx" the ends are CR,
    // CRLF, LF and CR, giving four empty lines, and the unended "x" gets an end of its own. An
    // empty file has no lines, so nothing is added.
    const Case cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n", "a\nb\n"},
        {"a\nb", "a\r\nb\r\n", "a\nb\n"},
        {"a\rb\r", "a\r\nb\r\n", "a\nb\n"},
        {"\r\n\r\n", "\r\n\r\n", "\n\n"},
        {"", "", ""},
        {"\r\r\n\n\rx", "\r\n\r\n\r\n\r\nx\r\n", "\n\n\n\nx\n"},
        {"ab\r\ncd\re\nf", "ab\r\ncd\r\ne\r\nf\r\n", "ab\ncd\ne\nf\n"},
        {Cp932("荷重\r\n圧縮\r引張"), "荷重\r\n圧縮\r\n引張\r\n", "荷重\n圧縮\n引張\n"},
    };
    for (const Case& c : cases) {
        WriteBytes(file, c.bytes);
        EXPECT_EQ(LoadViewerText(file.string()), c.crlf) << c.crlf;
        // The text box's form: each line ended by LF alone.
        EXPECT_EQ(LoadViewerText(file.string(), "\n"), c.lf) << c.crlf;
    }
    WriteBytes(file, Cp932("荷重ケース\r\n"));
    EXPECT_EQ(LoadViewerText(file.string()), "荷重ケース\r\n");
    EXPECT_EQ(LoadViewerText((env.root / "missing").string()), "");
    WriteBytes(file, "\x81\r\n");  // a lead byte without its trail byte
    // The CR after 0x81 is no valid trail byte, so the text cannot be decoded. That throws,
    // whereas a missing file just reads as empty.
    EXPECT_THROW(LoadViewerText(file.string()), KorvelError);
}

TEST_F(ViewerTextTest, SavingUnchangedTextLeavesTheFileByteIdentical)
{
    fs::create_directories(model.string() + ".ANA");
    const fs::path file = model.string() + ".ANA/DSNS";
    // The leading and trailing blanks and the empty line in the middle must all survive the round
    // trip.
    const std::string bytes = Cp932("  検定結果\r\n\r\n 1 , .5 \r\n");
    WriteBytes(file, bytes);
    // The second round loads what the first one saved, so a line end added at each save would show
    // up.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(SaveViewerText(file.string(), LoadViewerText(file.string())));
        EXPECT_EQ(ReadBytes(file), bytes);
    }
}

TEST(ViewerSaveBytes, OneCrLfIsAddedOnlyWhenTheTextDoesNotEndWithOne)
{
    // Even empty text is saved as one line end.
    EXPECT_EQ(ViewerSaveBytes(""), "\r\n");
    EXPECT_EQ(ViewerSaveBytes("a"), "a\r\n");
    EXPECT_EQ(ViewerSaveBytes("a\n"), "a\r\n");
    EXPECT_EQ(ViewerSaveBytes("a\nb"), "a\r\nb\r\n");
    EXPECT_EQ(ViewerSaveBytes("a\r\nb\r\n"), "a\r\nb\r\n");
    // The second LF is an empty line of the text itself: it is kept, and no third end follows.
    EXPECT_EQ(ViewerSaveBytes("a\n\n"), "a\r\n\r\n");
    // Half-width kana take a single byte each in Shift-JIS.
    EXPECT_EQ(ViewerSaveBytes("ｱ･"), "\xB1\xA5\r\n");
}

TEST_F(ViewerTextTest, AFailedSaveLeavesTheOldFile)
{
    // No result folder: nothing is written.
    EXPECT_FALSE(SaveViewerText(model.string() + ".ANA/DSNW", "text"));
    // A save does not create the missing result folder; it reports failure and leaves the disk as
    // it was.
    EXPECT_FALSE(fs::exists(model.string() + ".ANA"));

    fs::create_directories(model.string() + ".ANA");
    const fs::path file = model.string() + ".ANA/DSNRC";
    WriteBytes(file, "old\r\n");
    // A character Shift-JIS cannot hold.
    EXPECT_FALSE(SaveViewerText(file.string(), "new \xF0\x9F\x98\x80"));
    // "new " could have been encoded, so the old bytes show that no part of the text reaches the
    // file when a later character fails.
    EXPECT_EQ(ReadBytes(file), "old\r\n");
    // The folder holds the old file alone, so a failed save leaves no temporary file beside it
    // either.
    EXPECT_EQ(core::testsupport::Listing(file.parent_path()), std::vector<std::string>{"DSNRC"});
}

}  // namespace
}  // namespace viewer_text_test
}  // namespace korvel::results
