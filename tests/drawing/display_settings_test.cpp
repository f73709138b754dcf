// The display settings files: golden files of the defaults typed by hand,
// the older forms and their conversion, round trips and failed writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/paths.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "platform/error.h"
#include "platform/textfile.h"

namespace korvel::drawing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kModelGolden{
    "\"節点番号,ＭＳ ゴシック(8pt),&H000000,ON\"",
    "\"要素番号,ＭＳ ゴシック(8pt),,ON,0\"",
    "\"節点,1dot,,&H000000,ON\"",
    "\"要素,1dot,実線,&H0000FF,ON\"",
    "-3.402823E+38",
    "3.402823E+38",
    "-3.402823E+38",
    "3.402823E+38",
    "\"1\"",
    "\"節点荷重,1dot,実線,&H0000FF,ON\"",
    "\"要素荷重,1dot,実線,&H0000FF,ON\"",
    "\"節点荷重,ＭＳ ゴシック(8pt),,ON\"",
    "\"断面番号,ＭＳ ゴシック(8pt),,ON,1\"",
};

const std::vector<std::string> kDesignGolden{
    "\"Ver3\"",
    "\"節点番号,ＭＳ ゴシック(8pt),&H000000,ON\"",
    "\"要素番号,ＭＳ ゴシック(8pt),,ON,0\"",
    "\"節点,1dot,,&H000000,ON\"",
    "",
    "\"1.0,,1dot,実線,&H0000FF,ON\"",
    "\"0.9,1.0,1dot,実線,&H00FFFF,ON\"",
    "\"0.5,0.9,1dot,実線,&H00FF00,ON\"",
    "\"0.3,0.5,1dot,実線,&HFF0000,ON\"",
    "\"0.0,0.3,1dot,実線,&H000000,ON\"",
    "\"0.0,,1dot,実線,&H000000,ON\"",
    "\"断面番号,ＭＳ ゴシック(8pt),,OFF,0\"",
};

const std::vector<std::string> kResultGolden{
    "\"節点番号,ＭＳ ゴシック(8pt),&H000000,OFF\"",
    "\"要素番号,ＭＳ ゴシック(8pt),,OFF,0\"",
    "\"節点,1dot,,&H000000,ON\"",
    "\"要素,1dot,実線,&H000000,ON\"",
    "\"変位,1dot,実線,&H00FF00,ON\"",
    "\"軸力,ＭＳ ゴシック(8pt),&H00FF00,ON\"",
    "\"せん断力,1dot,実線,&HFF0000,ON\"",
    "\"せん断力量,ＭＳ ゴシック(8pt),&HFF0000,ON\"",
    "\"ﾓｰﾒﾝﾄ,1dot,実線,&H00FF00,ON\"",
    "\"ﾓｰﾒﾝﾄ量,ＭＳ ゴシック(8pt),&HFF0000,ON\"",
    "\"断面番号,ＭＳ ゴシック(8pt),,OFF,0\"",
    "5",
    "5",
    "5",
    "1",
    "1",
    "1",
    "5",
    "16711680,255",
    "#TRUE#",
};

std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Cp932File(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) out += textfile::Utf8ToCp932(l) + "\r\n";
    return out;
}

struct DisplaySettings : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("korvel_display_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        core::SettingsFolder = dir.string() + "/";
    }
    void TearDown() override
    {
        textfile::testing::FailNextWrites(0);
        fs::remove_all(dir);
    }
    void Put(const std::string& name, const std::vector<std::string>& lines)
    {
        std::ofstream(dir / name, std::ios::binary) << Cp932File(lines);
    }
};

TEST_F(DisplaySettings, DefaultsWriteTheGoldenFiles)
{
    SetModelDisplayDefaults();
    DisplayRangeMin = {-kSingleMax, -kSingleMax};
    DisplayRangeMax = {kSingleMax, kSingleMax};
    DisplayRangeMode = "1";
    SetDesignDisplayDefaults();
    SetResultDisplayDefaults();
    WriteModelDisplaySettings();
    WriteDesignDisplaySettings();
    WriteResultDisplaySettings();
    EXPECT_EQ(Bytes(dir / "MODELEST.PRM"), Cp932File(kModelGolden));
    EXPECT_EQ(Bytes(dir / "DESGNEST.PRM"), Cp932File(kDesignGolden));
    EXPECT_EQ(Bytes(dir / "LOADEST1.PRM"), Cp932File(kResultGolden));
}

TEST_F(DisplaySettings, MissingFilesGiveTheDefaults)
{
    ModelDisplayLines[1] = "x";
    DisplayRangeMode = "2";
    ReadModelDisplaySettings();
    EXPECT_EQ(ModelDisplayLines[8], "断面番号,ＭＳ ゴシック(8pt),,ON,1");
    EXPECT_EQ(ModelDisplayLines[1], "節点番号,ＭＳ ゴシック(8pt),&H000000,ON");
    EXPECT_EQ(DisplayRangeMode, "1");
    ReadDesignDisplaySettings();
    EXPECT_EQ(DesignDisplayLines[4], "");
    EXPECT_EQ(DesignDisplayLines[11], "断面番号,ＭＳ ゴシック(8pt),,OFF,0");
    ReadResultDisplaySettings();
    EXPECT_EQ(ResultDisplayLines[9], "ﾓｰﾒﾝﾄ,1dot,実線,&H00FF00,ON");
    EXPECT_EQ(TensionColor, 0xFF0000);
    EXPECT_EQ(CompressionColor, 0xFF);
    EXPECT_FALSE(fs::exists(dir / "LOADEST1.PRM"));
}

TEST_F(DisplaySettings, RoundTripsKeepEveryLineAndTheUnlimitedRange)
{
    Put("MODELEST.PRM", kModelGolden);
    ReadModelDisplaySettings();
    EXPECT_EQ(DisplayRangeMin[0], -kSingleMax);
    EXPECT_EQ(DisplayRangeMax[1], kSingleMax);
    ModelDisplayLines[4] = "要素,2dot,点線,&HFF,OFF";
    DisplayRangeMin[0] = -2.5;
    DisplayRangeMode = "0";
    WriteModelDisplaySettings();
    ReadModelDisplaySettings();
    EXPECT_EQ(ModelDisplayLines[4], "要素,2dot,点線,&HFF,OFF");
    EXPECT_EQ(DisplayRangeMin[0], -2.5);
    EXPECT_EQ(DisplayRangeMax[0], kSingleMax);
    EXPECT_EQ(DisplayRangeMode, "0");

    Put("DESGNEST.PRM", kDesignGolden);
    ReadDesignDisplaySettings();
    WriteDesignDisplaySettings();
    EXPECT_EQ(Bytes(dir / "DESGNEST.PRM"), Cp932File(kDesignGolden));

    Put("LOADEST1.PRM", kResultGolden);
    ReadResultDisplaySettings();
    WriteResultDisplaySettings();
    EXPECT_EQ(Bytes(dir / "LOADEST1.PRM"), Cp932File(kResultGolden));
}

TEST_F(DisplaySettings, ModelFileEdgeCases)
{
    // Twelve lines: display line 8 keeps its default.
    auto twelve = kModelGolden;
    twelve.pop_back();
    twelve[10] = "\"要素荷重,3dot,実線,&H0000FF,ON\"";
    Put("MODELEST.PRM", twelve);
    ReadModelDisplaySettings();
    EXPECT_EQ(ModelDisplayLines[6], "要素荷重,3dot,実線,&H0000FF,ON");
    EXPECT_EQ(ModelDisplayLines[8], "断面番号,ＭＳ ゴシック(8pt),,ON,1");

    // An older line 8 without its label gains it.
    auto older = kModelGolden;
    older[12] = "\",ＭＳ ゴシック(8pt),,ON,1\"";
    Put("MODELEST.PRM", older);
    ReadModelDisplaySettings();
    EXPECT_EQ(ModelDisplayLines[8], "断面番号,ＭＳ ゴシック(8pt),,ON,1");

    // A range value that is not a number: every model default again.
    auto bad = kModelGolden;
    bad[0] = "\"節点番号,ＭＳ 明朝(9pt),&H000000,OFF\"";
    bad[5] = "12abc";
    Put("MODELEST.PRM", bad);
    ReadModelDisplaySettings();
    EXPECT_EQ(ModelDisplayLines[1], "節点番号,ＭＳ ゴシック(8pt),&H000000,ON");
    EXPECT_EQ(DisplayRangeMax[0], kSingleMax);

    // A file ending inside the range: the defaults too.
    Put("MODELEST.PRM", {kModelGolden.begin(), kModelGolden.begin() + 6});
    DisplayRangeMin[0] = 7;
    ReadModelDisplaySettings();
    EXPECT_EQ(DisplayRangeMin[0], -kSingleMax);
}

TEST_F(DisplaySettings, DesignFileVersions)
{
    Put("DESGNEST.PRM", {"\"Ver1\"", "\"x\""});
    ReadDesignDisplaySettings();
    EXPECT_FALSE(fs::exists(dir / "DESGNEST.PRM"));
    EXPECT_EQ(DesignDisplayLines[1], "節点番号,ＭＳ ゴシック(8pt),&H000000,ON");

    // Ver2: ten display lines, line 11 keeps its default.
    std::vector<std::string> ver2{"\"Ver2\""};
    for (int i = 1; i <= 10; ++i) ver2.push_back("\"L" + std::to_string(i) + "\"");
    Put("DESGNEST.PRM", ver2);
    ReadDesignDisplaySettings();
    EXPECT_EQ(DesignDisplayLines[10], "L10");
    EXPECT_EQ(DesignDisplayLines[11], "断面番号,ＭＳ ゴシック(8pt),,OFF,0");

    // A file that ends early: the lines read so far, defaults after.
    Put("DESGNEST.PRM", {"\"Ver3\"", "\"A\"", "\"B\""});
    ReadDesignDisplaySettings();
    EXPECT_EQ(DesignDisplayLines[2], "B");
    EXPECT_EQ(DesignDisplayLines[3], "節点,1dot,,&H000000,ON");
}

TEST_F(DisplaySettings, OlderResultFileIsConvertedOnceAndDeleted)
{
    std::vector<std::string> old;
    for (int i = 1; i <= 10; ++i) old.push_back("\"R" + std::to_string(i) + "\"");
    for (const char* v : {"7.5", "6", "4", "2", "3", "0"}) old.push_back(v);
    ASSERT_EQ(old.size(), 16u);
    Put("LOADEST.PRM", old);
    ReadResultDisplaySettings();
    EXPECT_FALSE(fs::exists(dir / "LOADEST.PRM"));
    const auto lines = textfile::ReadLines(dir / "LOADEST1.PRM");
    ASSERT_EQ(lines.size(), 20u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(lines[i], old[i]);
    EXPECT_EQ(lines[10], kResultGolden[10]);
    for (int i = 11; i < 17; ++i) EXPECT_EQ(lines[i], old[i - 1]);
    for (int i = 17; i < 20; ++i) EXPECT_EQ(lines[i], kResultGolden[i]);
    EXPECT_EQ(DispDiagramMaxMm, 7.5f);
    EXPECT_EQ(MomentDecimals, 0);
}

TEST_F(DisplaySettings, ResultFileEndingAfterLineFifteenKeepsTheRestDefault)
{
    auto lines = kResultGolden;
    lines[11] = "8";
    lines[14] = "3";
    lines[15] = "9";
    lines[17] = "12";
    Put("LOADEST1.PRM", {lines.begin(), lines.begin() + 15});
    ReadResultDisplaySettings();
    EXPECT_EQ(DispDiagramMaxMm, 8);
    EXPECT_EQ(AxialDecimals, 3);
    EXPECT_EQ(ShearDecimals, 1);
    EXPECT_EQ(AxialDiagramMaxMm, 5);
    EXPECT_TRUE(ScaleOverAllLoadCases);

    // A bad colour resets the width, both colours and the flag, keeping the rest.
    lines[18] = "&H00FF,zz";
    lines[19] = "#FALSE#";
    Put("LOADEST1.PRM", lines);
    ReadResultDisplaySettings();
    EXPECT_EQ(ShearDecimals, 9);
    EXPECT_EQ(AxialDiagramMaxMm, 5);
    EXPECT_EQ(TensionColor, 0xFF0000);
    EXPECT_TRUE(ScaleOverAllLoadCases);

    // Colours in hexadecimal of any length or decimal.
    lines[18] = "&H0000000FF,65280";
    Put("LOADEST1.PRM", lines);
    ReadResultDisplaySettings();
    EXPECT_EQ(TensionColor, 0xFF);
    EXPECT_EQ(CompressionColor, 65280);
    EXPECT_FALSE(ScaleOverAllLoadCases);
    EXPECT_EQ(AxialDiagramMaxMm, 12);
}

TEST_F(DisplaySettings, FailedWriteLeavesTheOldFileAndRaises)
{
    Put("MODELEST.PRM", kModelGolden);
    Put("DESGNEST.PRM", kDesignGolden);
    Put("LOADEST1.PRM", kResultGolden);
    ModelDisplayLines[1] = DesignDisplayLines[1] = ResultDisplayLines[1] = "changed";
    for (auto write : {&WriteModelDisplaySettings, &WriteDesignDisplaySettings, &WriteResultDisplaySettings}) {
        textfile::testing::FailNextWrites(1);
        EXPECT_THROW(write(), KorvelError);
    }
    textfile::testing::FailNextWrites(0);
    EXPECT_EQ(Bytes(dir / "MODELEST.PRM"), Cp932File(kModelGolden));
    EXPECT_EQ(Bytes(dir / "DESGNEST.PRM"), Cp932File(kDesignGolden));
    EXPECT_EQ(Bytes(dir / "LOADEST1.PRM"), Cp932File(kResultGolden));
}

}  // namespace
}  // namespace korvel::drawing
