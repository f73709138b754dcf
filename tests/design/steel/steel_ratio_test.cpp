/*
 * Checks the steel ratio file SIG_S, which holds three numbers per element, one for each position
 * along it. LoadSaveSteelRatio reads it with mode 0 and writes it with mode 1, working on the
 * shared TestSteel state; LoadSteelRatiosForDrawing gives the drawing a version with gaps filled
 * and values rounded as printed. A ratio of -1 means there is none. Saving needs a load first,
 * which sizes the array and fills it with -1. Checked access to the design records and the
 * withholding of outdated ratios are covered too.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/model.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "design/steel/steel_ratio.h"
#include "design/steel/member_rows.h"
#include "design/steel/steel_records.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "steel_test_support.h"

using namespace korvel::steel;
namespace core = korvel::core;

namespace {

// TestSteel and the work folder are global, so TearDown puts back both, along with the write
// failure counter; otherwise one test's rows or ratios would reach the next.
class SteelRatioFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedWork = core::AnalysisWorkFolder;
        core::AnalysisWorkFolder = m_dir.Slash();
        // Three elements give a ratio array of 4 by 4, because row and column 0 are not used.
        steeltest::TestSteel.Model.ElementCount = 3;
    }
    void TearDown() override {
        core::AnalysisWorkFolder = m_savedWork;
        steeltest::TestSteel.Model = core::ModelUnits{};
        steeltest::TestSteel.SteelMembers.assign(1, SteelMemberRec{});
        steeltest::TestSteel.SteelRatio.Resize(0, 0);
        korvel::textfile::testing::FailNextWrites(0);
    }
    std::filesystem::path File() const { return m_dir.path / "SIG_S"; }
    // Loads, then lists the ratios in file order: the position runs fastest, so values 1 to 3
    // belong to element 1 and 4 to 6 to element 2.
    std::vector<double> Loaded() {
        LoadSaveSteelRatio(steeltest::TestSteel, 0);
        std::vector<double> v;
        EXPECT_EQ(steeltest::TestSteel.SteelRatio.Rows(), 4u);
        EXPECT_EQ(steeltest::TestSteel.SteelRatio.Cols(), 4u);
        for (int i = 1; i <= 3; ++i)
            for (int p = 1; p <= 3; ++p) v.push_back(steeltest::TestSteel.SteelRatio.At(p, i));
        return v;
    }
    steeltest::TempFolder m_dir;
    std::string m_savedWork;
};

// A failed read leaves -1 in its place, but the rest of that element is still read; loading stops
// at the next element. With inf as fourth value, element 2 becomes -1, 5, 6 and the 7, 8, 9 after
// it are ignored.
TEST_F(SteelRatioFile, LoadingFillsElementsUntilTheFirstFailedRead) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::vector<double> expected;
    };
    const double n = -1;
    const std::vector<Case> cases{
        {"no file", std::nullopt, {n, n, n, n, n, n, n, n, n}},
        {"four numbers", " .5 \r\n 1 \r\n 2 \r\n 3 \r\n", {.5, 1, 2, 3, n, n, n, n, n}},
        {"surplus ignored", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"LF only", "1\n2\n3\n", {1, 2, 3, n, n, n, n, n, n}},
        {"bad field mid-element", "0.5, abc, 0.7\r\n0.9\r\n0.9\r\n0.9\r\n", {.5, n, .7, n, n, n, n, n, n}},
        {"inf is a failed read", "1\r\n2\r\n3\r\ninf\r\n5\r\n6\r\n7\r\n8\r\n9\r\n", {1, 2, 3, n, 5, 6, n, n, n}},
        {"nan is a failed read", "nan\r\n", {n, n, n, n, n, n, n, n, n}},
        {"empty file", "", {n, n, n, n, n, n, n, n, n}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(File());
        // No value means no file, while an empty string still writes an empty one.
        if (c.file) steeltest::WriteBytes(File(), *c.file);
        EXPECT_EQ(Loaded(), c.expected) << c.name;
    }
}

TEST_F(SteelRatioFile, SavingWritesThreePlainNumbersPerMemberRow) {
    // With no file present this load only prepares the array: sized for three elements and set to
    // -1.
    LoadSaveSteelRatio(steeltest::TestSteel, 0);
    // Index 0 is unused, so four entries are three member rows and nine lines in the file.
    steeltest::TestSteel.SteelMembers.assign(4, SteelMemberRec{});
    steeltest::TestSteel.SteelRatio.At(1, 1) = 0.953;
    steeltest::TestSteel.SteelRatio.At(2, 1) = 1.25;
    // Position 3 of element 2 is line (2 - 1) * 3 + 3 = 6 of the file.
    steeltest::TestSteel.SteelRatio.At(3, 2) = 0.5;
    LoadSaveSteelRatio(steeltest::TestSteel, 1);
    EXPECT_EQ(steeltest::ReadBytes(File()),
              " .953 \r\n 1.25 \r\n-1 \r\n-1 \r\n-1 \r\n .5 \r\n-1 \r\n-1 \r\n-1 \r\n");
    EXPECT_EQ(Loaded(), (std::vector<double>{.953, 1.25, -1, -1, -1, .5, -1, -1, -1}));
}

TEST_F(SteelRatioFile, RowsBeyondTheRatioArrayAreWrittenAsMinusOne) {
    LoadSaveSteelRatio(steeltest::TestSteel, 0);
    steeltest::TestSteel.SteelMembers.assign(6, SteelMemberRec{});  // five rows, three elements
    steeltest::TestSteel.SteelRatio.At(1, 3) = 2;
    LoadSaveSteelRatio(steeltest::TestSteel, 1);
    std::string expected = "-1 \r\n-1 \r\n-1 \r\n-1 \r\n-1 \r\n-1 \r\n 2 \r\n-1 \r\n-1 \r\n";
    for (int i = 0; i < 6; ++i) expected += "-1 \r\n";
    EXPECT_EQ(steeltest::ReadBytes(File()), expected);
}

TEST_F(SteelRatioFile, FailedSaveKeepsTheOldFileAndRaisesFileError) {
    steeltest::WriteBytes(File(), "old\r\n");
    // The old content is not a number, so this load gives -1 throughout and leaves the file as it
    // was.
    LoadSaveSteelRatio(steeltest::TestSteel, 0);
    steeltest::TestSteel.SteelMembers.assign(4, SteelMemberRec{});
    korvel::textfile::testing::FailNextWrites(1);
    try {
        LoadSaveSteelRatio(steeltest::TestSteel, 1);
        FAIL() << "no exception";
    } catch (const korvel::KorvelError& e) {
        EXPECT_EQ(e.Number(), 75);
    }
    EXPECT_EQ(steeltest::ReadBytes(File()), "old\r\n");
}

// Filling runs from left to right and starts at 0. In element 1 the .8 therefore moves on to the
// right end but not back to the left; in element 2 both -2 and -1 count as no ratio.
TEST_F(SteelRatioFile, DrawingRatiosFillEachPositionWithoutARatioFromTheOneBefore) {
    // Element 1: centre only; element 2: left end failed (-2), right end
    // alone; element 3 not designed.
    steeltest::WriteBytes(File(), "-1\r\n.8\r\n-1\r\n-2\r\n-1\r\n1.5\r\n-1\r\n-1\r\n-1\r\n");
    const auto& ratio = LoadSteelRatiosForDrawing(3);
    const std::vector<std::vector<double>> expected{{0, .8, .8}, {0, 0, 1.5}, {0, 0, 0}};
    ASSERT_EQ(ratio.Cols(), 4u);
    for (std::size_t i = 1; i <= 3; ++i)
        for (std::size_t p = 1; p <= 3; ++p) {
            EXPECT_DOUBLE_EQ(ratio.At(p, i), expected[i - 1][p - 1]) << i << "," << p;
        }
    // Read only: the file keeps its bytes and a second reading gives the same.
    EXPECT_EQ(steeltest::ReadBytes(File()), "-1\r\n.8\r\n-1\r\n-2\r\n-1\r\n1.5\r\n-1\r\n-1\r\n-1\r\n");
    EXPECT_DOUBLE_EQ(LoadSteelRatiosForDrawing(3).At(3, 1), .8);
}

// The design drawing's bands judge the ratio the listing prints (three
// decimals): σ/f 0.99953 prints 1.000 (≧ 1.0 → NG) and is drawn as 1.0, the
// list showing 1.01; 0.99949 prints 0.999 (OK) and stays below 1.0; a band
// bound of 0.9 takes 0.89996 (printed 0.900) as the listing shows it.
TEST_F(SteelRatioFile, DrawingRatiosAreTheRatiosTheListingPrints) {
    struct Case {
        const char* line;
        double drawn;
        const char* listed;  // the list's 判定値
    } const cases[] = {
        {" .99953 ", 1.0, "1.01"}, {" .99949 ", 0.999, "1.00"}, {" .89996 ", 0.9, "0.90"},
        {" 1.0015 ", 1.002, "1.01"}, {" .4 ", 0.4, "0.40"},
    };
    std::string bytes;
    // Each case becomes one element with the same ratio at its three positions, so neither the gap
    // filling nor the choice of position affects the result.
    for (const Case& c : cases) bytes += std::string(c.line) + "\r\n" + c.line + "\r\n" + c.line + "\r\n";
    steeltest::WriteBytes(File(), bytes);
    // The argument gives the element count: five here, although the fixture set the test model to
    // three.
    const auto& ratio = LoadSteelRatiosForDrawing(5);
    for (std::size_t i = 1; i <= 5; ++i) {
        const Case& c = cases[i - 1];
        SCOPED_TRACE(c.line);
        for (std::size_t p = 1; p <= 3; ++p) EXPECT_DOUBLE_EQ(ratio.At(p, i), c.drawn);
        const double read = korvel::numtext::Val(c.line);
        EXPECT_EQ(RatioText(read, read, read), c.listed);
        // NG in the listing exactly where the drawing reaches 1.0.
        EXPECT_EQ(korvel::numtext::Val(korvel::numtext::FormatMask(read, "##0.000")) >= 1.0, ratio.At(1, i) >= 1.0);
    }
}

// The first index of Factor is the combination and the second the load case. With two cases and
// one combination, At(1, 2) exists and the swapped At(2, 1) raises error 9.
TEST(SteelRecords, CheckedAccessRaisesSubscriptError) {
    SteelCondRec c;
    c.SizeFor(2, 1);
    EXPECT_EQ(c.Factor.At(1, 2), 0.0);
    try {
        (void)c.Factor.At(2, 1);
        FAIL() << "no exception";
    } catch (const korvel::KorvelError& e) {
        EXPECT_EQ(e.Number(), 9);
    }
    EXPECT_THROW((void)Item(c.FaceFlag, 3), korvel::KorvelError);
    SteelMemberRec m;
    // Sizing a member for two cases marks the axial correction and force columns 7 and 9 as blank,
    // while column 10 starts at a real 0.
    m.SizeFor(2);
    EXPECT_EQ(m.AxialCorr.at(2), BlankCaseValue);
    EXPECT_EQ(m.Forces.At(2, 7), BlankCaseValue);
    EXPECT_EQ(m.Forces.At(2, 9), BlankCaseValue);
    EXPECT_EQ(m.Forces.At(2, 10), 0.0);
}


// The ratios of a run whose listing was made with table rows the files no
// longer hold are no ratios, for the list and the design drawing alike; the
// table as it was, they are the run's again.
TEST_F(SteelRatioFile, RatiosOfAListingMadeWithOtherTableRowsAreWithheld) {
    const std::string settings = core::SettingsFolder;
    // The table is looked up under the settings folder, so that too has to point into the
    // temporary folder.
    core::SettingsFolder = m_dir.Slash();
    std::filesystem::create_directories(m_dir.path / "鋼材TABLE");
    steeltest::WriteBytes(m_dir.path / "鋼材TABLE" / "H.CSV", "rows\r\n");
    steeltest::WriteBytes(m_dir.path / "DSNS", "listing\r\n");
    // Must come after the table and the listing are written, because it ties the listing to the
    // digest of the table as it is now.
    core::SealListingTables((m_dir.path / "DSNS").string(), core::TableDigests({"鋼材TABLE/H.CSV"}));
    steeltest::WriteBytes(File(), "1\r\n2\r\n3\r\n");
    const double n = -1;
    EXPECT_EQ(Loaded(), (std::vector<double>{1, 2, 3, n, n, n, n, n, n}));
    steeltest::WriteBytes(m_dir.path / "鋼材TABLE" / "H.CSV", "other rows\r\n");
    // SIG_S itself has not changed; the other table content alone turns the ratios into -1, which
    // the drawing shows as 0.
    EXPECT_EQ(Loaded(), std::vector<double>(9, n));
    EXPECT_EQ(LoadSteelRatiosForDrawing(3).At(1, 1), 0.0);
    // The same bytes written anew bring the ratios back, so content decides and not the time of
    // writing.
    steeltest::WriteBytes(m_dir.path / "鋼材TABLE" / "H.CSV", "rows\r\n");
    EXPECT_EQ(Loaded(), (std::vector<double>{1, 2, 3, n, n, n, n, n, n}));
    // Restored here because the fixture's TearDown does not cover the settings folder.
    core::SettingsFolder = settings;
}

}  // namespace
