// The model summary texts, the thumbnail's display settings and drawing data,
// and that looking at models leaves the open model's records alone.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "browser_test_support.h"
#include "core/paths.h"
#include "project/model_summary.h"

using namespace korvel;
using namespace korvel::project;
using namespace korvel::project::testsupport;

namespace {

// The tests do not work on this source tree folder directly: Copy brings a model into the
// environment's data folder first, because a test then changes the file's modification time or
// deletes it.
const fs::path ExampleProject = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor";

// Sets a file's modification time to noon of a local date.
void SetLocalDate(const fs::path& file, int year, int month, int day)
{
    std::tm local{};
    // The tm fields count years from 1900 and months from 0, so 2024, 3, 9 is stored as 124, 2, 9.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    // Noon leaves hours on both sides, so a daylight saving shift of an hour cannot move the date
    // shown in the summary.
    local.tm_hour = 12;
    // With -1 mktime works out itself whether daylight saving applies; the 0 left by the braces
    // would claim standard time.
    local.tm_isdst = -1;
    const auto sys = std::chrono::system_clock::from_time_t(std::mktime(&local));
    // The file clock may count from another epoch than the system clock, so the time point has to
    // be converted before it is stored.
    fs::last_write_time(file, std::chrono::file_clock::from_sys(sys));
}

class ModelSummaryTest : public ::testing::Test {
protected:
    // copy_file without options throws when the target exists, so each name can be used once
    // within a test.
    fs::path Copy(const fs::path& source, const std::string& name)
    {
        const fs::path target = env.Data() / name;
        fs::copy_file(source, target);
        return target;
    }
    core::testsupport::StoreEnvironment env;
    // Declared after env, so it is built when the environment is already in place and destroyed
    // before the environment goes.
    OpenModelState openModel;
};

TEST_F(ModelSummaryTest, PlaneFrameSummary)
{
    const fs::path file = Copy(ExampleProject / "２スパン３層ラーメン.inp", "frame.inp");
    SetLocalDate(file, 2024, 3, 9);
    const auto summary = ReadModelSummary(file.string(), "frame.inp");
    ASSERT_TRUE(summary);
    // The text opens with an empty line, then come the name given as second argument, the
    // zero-padded date of the file, the analysis kind and whether same-displacement groups exist.
    EXPECT_EQ(summary->Info, "\r\nframe.inp\r\n2024/03/09\r\n平面解析\r\n同一変形なし");
    EXPECT_EQ(summary->Detail,
              "節点     : 12\r\n"
              "要素     : 15\r\n"
              "断面     : 4\r\n"
              "荷重ｹｰｽ  : 2\r\n"
              "剛域指定 : \r\n"
              "節点ばね : \r\n"
              "同一変形 : \r\n"
              "フレーム倍率 : \r\n");
    EXPECT_EQ(summary->Thumbnail.NodeCount, 12);
    // The arrays are used from index 1, so twelve nodes need thirteen slots.
    EXPECT_EQ(summary->Thumbnail.Nodes.size(), 13u);
    EXPECT_EQ(summary->Thumbnail.Nodes[1].Code, "111");  // node 1: 0,0 fixed in all three
    EXPECT_EQ(summary->Thumbnail.Nodes[12].Code, "000");
    // XY counts from 1 as well: slot 1 holds 12.0 and slot 2 holds 11.0.
    EXPECT_EQ(summary->Thumbnail.Nodes[12].XY[1], 12.0);
    EXPECT_EQ(summary->Thumbnail.Nodes[12].XY[2], 11.0);
    EXPECT_EQ(summary->Thumbnail.ElementCount, 15);
    // The whole array is compared, so the 2 in slot 0 is pinned together with the node numbers 11
    // and 12.
    EXPECT_EQ(summary->Thumbnail.Elements[15].NodeList, (std::array<int, 3>{2, 11, 12}));
    EXPECT_EQ(summary->Thumbnail.Elements[15].Section, 4);
    // These are numbers of loads, not of load cases: the detail text above shows 2 cases for the
    // same model.
    EXPECT_EQ(summary->Thumbnail.NodalLoadCount, 3);
    EXPECT_EQ(summary->Thumbnail.ElementLoadCount, 6);
}

TEST_F(ModelSummaryTest, FrameWithGroupsSummary)
{
    const fs::path file = Copy(fs::path(KORVEL_FIXTURES_DIR) / "groups" / "two_storey.inp", "groups.inp");
    SetLocalDate(file, 2023, 12, 31);
    const auto summary = ReadModelSummary(file.string(), "groups.inp");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->Info, "\r\ngroups.inp\r\n2023/12/31\r\n平面解析\r\n同一変形あり");
    EXPECT_NE(summary->Detail.find("同一変形 : 2\r\n"), std::string::npos) << summary->Detail;
    // Cutting at the load line compares just the three counts before it. If that label were
    // absent, find would give npos, substr the whole text, and the comparison would fail.
    EXPECT_EQ(summary->Detail.substr(0, summary->Detail.find("荷重")),
              "節点     : 6\r\n要素     : 6\r\n断面     : 2\r\n");
}

TEST_F(ModelSummaryTest, PlaneGridSummary)
{
    const fs::path file = Copy(ExampleProject / "床格子梁.inp", "grid.inp");
    SetLocalDate(file, 2025, 1, 2);
    const auto summary = ReadModelSummary(file.string(), "grid.inp");
    ASSERT_TRUE(summary);
    // The grid has no same-displacement text: "同一変形" stands alone.
    EXPECT_EQ(summary->Info, "\r\ngrid.inp\r\n2025/01/02\r\n平面格子解析\r\n同一変形");
    // The line break in front ties the label to the start of a line, and the one behind it shows
    // that the value is blank.
    EXPECT_NE(summary->Detail.find("\r\n同一変形 : \r\n"), std::string::npos) << summary->Detail;
    EXPECT_EQ(summary->Detail.substr(0, summary->Detail.find("断面")), "節点     : 9\r\n要素     : 12\r\n");
}

TEST(ModelSummaryTexts, CountsAboveTheMaskAndUnknownAnalysisKind)
{
    core::AnalysisModelRec model;
    model.NodeCount = 12345;
    model.LoadCaseCount = 100;
    // Twenty is a count of UTF-8 bytes: 6 for the two characters, 5 blanks, 2 for the colon and
    // its blank, 5 digits and 2 for the line end. A count cut to fewer digits would not match.
    EXPECT_EQ(SummaryDetailText(model).substr(0, 20), "節点     : 12345\r\n");
    EXPECT_NE(SummaryDetailText(model).find("荷重ｹｰｽ  : 100\r\n"), std::string::npos);
    // Kind 7 has no name, so its line stays empty, and the last line is the bare label that the
    // grid gets too.
    EXPECT_EQ(SummaryInfoText("x.inp", "2020/01/01", 7), "\r\nx.inp\r\n2020/01/01\r\n\r\n同一変形");
}

TEST(ThumbnailDisplaySettings, EightLinesAndTheWholeRange)
{
    const ThumbnailDisplay display = SetThumbnailDisplay();
    // Eight lines fill the slots 1 to 8; slot 0 is extra.
    ASSERT_EQ(display.ModelDisplayLines.size(), 9u);
    EXPECT_EQ(display.ModelDisplayLines[1], "節点番号,ＭＳ ゴシック(8pt),&H000000,OFF");
    EXPECT_EQ(display.ModelDisplayLines[2], "要素番号,ＭＳ ゴシック(8pt),,OFF");
    EXPECT_EQ(display.ModelDisplayLines[3], "節点,1dot,,&H000000,OFF");
    EXPECT_EQ(display.ModelDisplayLines[4], "要素,1dot,実線,&H00FF00,ON");
    EXPECT_EQ(display.ModelDisplayLines[5], "節点荷重,1dot,実線,&H0000FF,ON");
    EXPECT_EQ(display.ModelDisplayLines[6], "要素荷重,1dot,実線,&H0000FF,ON");
    EXPECT_EQ(display.ModelDisplayLines[7], "節点荷重,ＭＳ ゴシック(8pt),,ON");
    EXPECT_EQ(display.ModelDisplayLines[8], "断面番号,ＭＳ ゴシック(8pt),,ON,1");
    // EXPECT_EQ compares exactly. The literal lies just below the largest float, about
    // 3.40282347E+38, so FLT_MAX itself would not match.
    EXPECT_EQ(display.DisplayRangeMin[0], -3.402823E+38);
    EXPECT_EQ(display.DisplayRangeMin[1], -3.402823E+38);
    EXPECT_EQ(display.DisplayRangeMax[0], 3.402823E+38);
    EXPECT_EQ(display.DisplayRangeMax[1], 3.402823E+38);
    EXPECT_EQ(display.DisplayRangeMode, "1");
}

TEST_F(ModelSummaryTest, MissingModelGivesNoSummary)
{
    // A missing file gives an empty result, not an exception.
    EXPECT_FALSE(ReadModelSummary((env.Data() / "none.inp").string(), "none.inp"));
}

TEST_F(ModelSummaryTest, LookingAtModelsChangesNothingOfTheOpenModel)
{
    // This has to come before the first summary is read, since ExpectUnchanged compares the shared
    // records with what was captured here.
    const SharedSnapshot before;
    const fs::path good = Copy(ExampleProject / "２スパン３層ラーメン.inp", "good.inp");
    const fs::path damaged = env.Data() / "damaged.inp";
    // The node has a coordinate that is no number and bytes that cannot occur in UTF-8, and the
    // element names a node 9 that the file does not define.
    WriteBytes(damaged, "@NODE\r\n1,abc,\xff\xff\r\n@ELEM\r\n1,1,9,0,0,1\r\n");
    const fs::path deleted = Copy(ExampleProject / "床格子梁.inp", "deleted.inp");
    EXPECT_TRUE(ReadModelSummary(good.string(), "good.inp"));
    // The result is ignored: a damaged file may or may not give a summary, but an exception would
    // fail the test.
    ReadModelSummary(damaged.string(), "damaged.inp");
    fs::remove(deleted);
    EXPECT_FALSE(ReadModelSummary(deleted.string(), "deleted.inp"));
    before.ExpectUnchanged();
    EXPECT_EQ(core::CurrentModel.Title, "編集中のモデル");
}

}  // namespace
