// The conditions step as plain data: the grid shape and captions of each
// region, the store back into the record (rows of the other region and
// unshown load cases untouched, texts cut and padded), the name lookup that
// ignores blanks, and the loading questions of damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/model.h"
#include "core/paths.h"
#include "design/timber/wood_conditions.h"
#include "platform/ui_port.h"

namespace korvel::design::timber {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace wood_conditions_test {
namespace {

namespace fs = std::filesystem;

// The timber design the functions under test are handed.
WoodDesignRec TestWood;

TEST(WoodConditionsView, RegionsGiveTheirRowsCaptionsAndCoefRows)
{
    WoodDesignRec rec = DefaultWoodDesign(0);
    // Each cell encodes its own place as row * 100 + load case, with blanks around it, so the
    // expected "102" shows both which cell was read and that the view trims it.
    for (int r = 1; r <= WoodCoefRows; ++r)
        for (int lc = 1; lc <= WoodCoefCases; ++lc) rec.Coef(r, lc) = " " + std::to_string(r * 100 + lc) + "  ";
    // The row count includes the caption row: region 0 shows 5 combinations, region 1 shows 8.
    // Region 1 begins at record row 6, so its first shown row under load case 2 reads 6 * 100 + 2
    // = 602.
    const struct {
        int region;
        int rows;
        const char* firstCaption;
        const char* lastCaption;
        const char* row1Case2;
    } cases[] = {
        {0, 6, "G", "G + K", "102"},
        {1, 9, "G", "G - W", "602"},
    };
    for (const auto& c : cases) {
        rec.Region = static_cast<std::int16_t>(c.region);
        const WoodConditionsView view = FillWoodConditions(rec, 3);
        EXPECT_TRUE(view.ShapeKnown);
        EXPECT_EQ(view.Rows, c.rows);
        // Three load cases plus the caption column in front.
        EXPECT_EQ(view.Cols, 4);
        EXPECT_EQ(view.Cells[1][0], c.firstCaption);
        EXPECT_EQ(view.Cells[static_cast<std::size_t>(c.rows - 1)][0], c.lastCaption);
        EXPECT_EQ(view.Cells[1][2], c.row1Case2);
        EXPECT_EQ(view.Cells[0][0], "");
        EXPECT_EQ(view.Cells[0][3], "荷重ｹｰｽ3");
    }
    EXPECT_EQ(WoodLoadCaseCaption(12), "荷重ｹｰｽ12");
    EXPECT_EQ(WoodCombinationCaptions(1)[3], "G + 0.35S + W");
    // Only the region changes here; a value with no grid of its own is reported through
    // ShapeKnown.
    rec.Region = 2;
    EXPECT_FALSE(FillWoodConditions(rec, 3).ShapeKnown);
}

TEST(WoodConditionsStore, ShownCellsAreCutAndPaddedTheRestKept)
{
    WoodDesignRec rec = DefaultWoodDesign(0);
    // These texts are shorter than 8 bytes and unpadded, so a cell that the store rewrote by
    // mistake would come back with trailing blanks and fail the comparison.
    for (int r = 1; r <= WoodCoefRows; ++r)
        for (int lc = 1; lc <= WoodCoefCases; ++lc) rec.Coef(r, lc) = "k" + std::to_string(r) + "_" + std::to_string(lc);
    rec.Region = 1;
    WoodConditionsView view = FillWoodConditions(rec, 3);
    // In region 1, view row r belongs to record row r + 5: view row 1 is stored in row 6, row 2 in
    // row 7 and row 8 in row 13. The three texts cover padding, cutting to 8 bytes and an emptied
    // cell, which becomes 8 blanks.
    view.Cells[1][1] = "-1.5";
    view.Cells[2][3] = "123456789";
    view.Cells[8][2] = "";
    StoreWoodConditions(rec, view.Cells, "D．Fir-L 1級", "");
    EXPECT_EQ(rec.Coef(6, 1), "-1.5    ");
    EXPECT_EQ(rec.Coef(7, 3), "12345678");
    EXPECT_EQ(rec.Coef(13, 2), "        ");
    EXPECT_EQ(rec.Coef(6, 4), "k6_4");   // load case 4 not shown
    EXPECT_EQ(rec.Coef(1, 1), "k1_1");   // the ordinary region's rows
    EXPECT_EQ(rec.StdGrade, "D．Fir-L 1級" + std::string(18, ' '));  // 12 Shift-JIS bytes
    EXPECT_EQ(rec.StdSection, std::string(30, ' '));

    // The names are stored even when the region has no known grid, so the grade changes while the
    // coefficient keeps its earlier text.
    rec.Region = 5;
    StoreWoodConditions(rec, view.Cells, "A", "B");
    EXPECT_EQ(rec.Coef(6, 1), "-1.5    ");
    EXPECT_EQ(rec.StdGrade.substr(0, 2), "A ");
}

TEST(WoodConditionsNames, EntriesAreFoundWithoutBlanks)
{
    const std::vector<std::string> entries = {"SPF 1級", "D．Fir-L 1級", "ヒノキ"};
    // The result is a zero-based index, and blanks are ignored inside the name as well as at its
    // end.
    EXPECT_EQ(FindWoodNameEntry(entries, "D．Fir-L1級"), 1);
    EXPECT_EQ(FindWoodNameEntry(entries, "D．Fir-L 1級   "), 1);
    EXPECT_EQ(FindWoodNameEntry(entries, "SPF2級"), -1);
    // A name of blanks only must give -1 and not count as a match.
    EXPECT_EQ(FindWoodNameEntry(entries, "     "), -1);
    // Each of these characters takes 2 bytes in Shift-JIS. Three fill 6 of the 7 bytes and a
    // fourth would be split, so the last byte becomes a blank.
    EXPECT_EQ(WoodFixedText("ヒノキ材料名前長い長い長い長い", 7), "ヒノキ ");
}

// Runs each loading test in a scratch folder of its own and puts the global work folder, model and
// design back afterwards, since the other tests of the program share them.
class WoodStepLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folder;
        // leftovers under the same name are removed first.
        m_dir = fs::temp_directory_path() / ("wood_step_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_savedFolder = core::AnalysisWorkFolder;
        m_savedModel = core::CurrentModel;
        core::AnalysisWorkFolder = m_dir.string() + "/";
        // The default design takes its member count from here, which is why the tests expect a
        // MemberCount of 4 after a load that falls back to defaults.
        core::CurrentModel.ElementCount = 4;
        TestWood = {};
    }
    void TearDown() override
    {
        core::AnalysisWorkFolder = m_savedFolder;
        core::CurrentModel = m_savedModel;
        TestWood = {};
        fs::remove_all(m_dir);
    }
    void Write(const char* name, const std::string& bytes)
    {
        // Binary mode keeps the bytes exactly as given, and the stream closes on return, so the
        // file is complete before the load reads it.
        std::ofstream out(m_dir / name, std::ios::binary);
        out << bytes;
    }
    fs::path m_dir;
    std::string m_savedFolder;
    core::AnalysisModelRec m_savedModel;
    // Answers are queued before the call that asks. The fixture is built anew for each test, so
    // the message counts start from zero.
    ui::ScriptedUiPort port;
};

TEST_F(WoodStepLoading, ADamagedDesignFileAsksAndOkGivesTheDefaults)
{
    Write("DSN.WD", "Ver3    xx");
    port.Queue(ui::Answer::Ok);
    ASSERT_TRUE(LoadWoodDesignForStep(TestWood, core::CurrentModel));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "DSN.WDを読み込めないため、このファイルを使わずに続けます");
    EXPECT_EQ(port.messages[0].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(port.messages[0].icon, ui::Icon::None);
    EXPECT_EQ(TestWood.MemberCount, 4);
    EXPECT_TRUE(fs::exists(m_dir / "DSN.WD"));  // replaced only at the next save
}

TEST_F(WoodStepLoading, CancelLeavesEverythingAndADamagedW1IsDeletedOnOk)
{
    Write("DSN.W1", "junk");
    port.Queue(ui::Answer::Cancel);
    EXPECT_FALSE(LoadWoodDesignForStep(TestWood, core::CurrentModel));
    EXPECT_TRUE(fs::exists(m_dir / "DSN.W1"));
    // Still the cleared value from SetUp, so a cancelled load has not put the defaults in.
    EXPECT_EQ(TestWood.MemberCount, 0);

    // The file is still there after Cancel, so the second load asks again and needs its own
    // answer. On Ok a damaged DSN.W1 is deleted, whereas a damaged DSN.WD stays on disk.
    port.Queue(ui::Answer::Ok);
    ASSERT_TRUE(LoadWoodDesignForStep(TestWood, core::CurrentModel));
    EXPECT_FALSE(fs::exists(m_dir / "DSN.W1"));
    EXPECT_EQ(port.messages.back().text, "DSN.W1を読み込めないため、このファイルを使わずに続けます");
    EXPECT_EQ(TestWood.MemberCount, 4);
}

TEST_F(WoodStepLoading, AFailedSaveNamesTheFile)
{
    TestWood = DefaultWoodDesign(1);
    // A non-empty directory under the file's name makes the save fail without relying on access
    // rights, which an administrator account could bypass.
    fs::create_directories(m_dir / "DSN.WD" / "blocked");
    port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(SaveWoodDesignForStep(TestWood, "title"));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "ファイルを保存できませんでした\n" + m_dir.string() + "/DSN.WD");
    EXPECT_EQ(port.messages[0].title, "title");
}

}  // namespace
}  // namespace wood_conditions_test
}  // namespace korvel::design::timber

namespace korvel::design::timber {
namespace wood_conditions_test {
namespace {

// A factor is usable only when the run reads it as the user typed it.
TEST(WoodFactorText, UsableOnlyWhenReadAsTyped)
{
    // Empty and blank texts count as usable, and blanks are allowed around a number but not within
    // it. Eight characters is the limit, matching the width of a stored coefficient. Texts such as
    // "nan", "inf" and the overflowing "1e999" are refused although C number parsing would accept
    // them.
    const struct {
        const char* text;
        bool usable;
    } cases[] = {
        {"", true},         {"   ", true},      {"1", true},        {"-0.35", true},    {" 1.5 ", true},
        {"1E-2", true},     {"12345678", true}, {"-", false},       {".", false},       {"nan", false},
        {"inf", false},     {"1e999", false},   {"-1e999", false},  {"１．０", false},   {"1.5x", false},
        {"123456789", false}, {"1\t2", false},  {"1 2", false},
    };
    // The brackets make blank or empty texts visible in a failure message.
    for (const auto& c : cases) EXPECT_EQ(WoodFactorTextUsable(c.text), c.usable) << "[" << c.text << "]";
}

}  // namespace
}  // namespace wood_conditions_test
}  // namespace korvel::design::timber
