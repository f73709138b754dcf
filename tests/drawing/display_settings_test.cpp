// The display settings files: golden files of the defaults typed by hand,
// the older forms and their conversion, round trips and failed writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/paths.h"
#include "core/view_data.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "drawing/model_diagram.h"
#include "drawing/primitives.h"
#include "drawing/recording_surface.h"
#include "platform/error.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"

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

// A quoted display line of a golden file made different from it: a larger
// font, a wider pen and its own colour.
std::string Edited(const std::string& quoted)
{
    // Works on a copy, so the golden line stays as typed and can still serve as the expected
    // default.
    std::string line = quoted;
    // The 1 after the closing bracket is a font style. "節点番号,ＭＳ ゴシック(8pt),&H000000,ON" becomes
    // "節点番号,ＭＳ ゴシック(10.5pt)1,&H123456,ON".
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"(8pt)", "(10.5pt)1"}, {"1dot", "3dot"},
                                   {"&H000000", "&H123456"}}) {
        // A pattern that is absent leaves the line alone, so a text line gets no pen width, a line
        // coloured &H0000FF keeps its colour and an empty line stays empty. Just the first match
        // is replaced.
        if (const auto at = line.find(from); at != std::string::npos) line.replace(at, from.size(), to);
    }
    return line;
}

// The ten display lines of an older result file, each edited.
std::vector<std::string> OlderResultLines()
{
    std::vector<std::string> lines;
    // Indexes 0 to 9 stop before the section number line at index 10, which the older form does
    // not have.
    for (int i = 0; i < 10; ++i) lines.push_back(Edited(kResultGolden[static_cast<std::size_t>(i)]));
    return lines;
}

using korvel::testsupport::ReadBytes;

// Gives the exact bytes expected on disk: each line converted from the UTF-8 of this source to
// code page 932 and ended by CR LF, the last one too. An empty list gives no bytes at all, which
// the tests use for an empty file.
std::string Cp932File(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) out += textfile::Utf8ToCp932(l) + "\r\n";
    return out;
}

// Gives each test its own settings folder and a known state in memory. The settings are globals
// shared by the whole test program, so SetUp has to put them back before every test; nothing else
// undoes what an earlier test left there.
struct DisplaySettings : ::testing::Test {
    fs::path dir;
    ui::ScriptedUiPort port;
    void SetUp() override
    {
        // The test's name is part of the folder name, so two tests of this fixture never share
        // files.
        dir = fs::temp_directory_path() /
              ("korvel_display_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was broken off may have left files here, and a leftover LOADEST1.PRM or
        // MODELEST.PRM would change what a read finds.
        fs::remove_all(dir);
        fs::create_directories(dir);
        core::SettingsFolder = dir.string() + "/";
        // The display lines in memory as the program holds them before any
        // file is read: the views a test draws read all three families.
        SetModelDisplayDefaults();
        SetDesignDisplayDefaults();
        SetResultDisplayDefaults();
        // The range and its mode are set by hand next to the display lines, so that a range read
        // by an earlier test cannot leak into this one.
        DisplayInMemory.RangeMin = {-kSingleMax, -kSingleMax};
        DisplayInMemory.RangeMax = {kSingleMax, kSingleMax};
        DisplayInMemory.RangeMode = "1";
    }
    void TearDown() override
    {
        // Cancels a failure still waiting when a test stopped early; otherwise it would strike the
        // first write of the next test.
        textfile::testing::FailNextWrites(0);
        fs::remove_all(dir);
    }
    void Put(const std::string& name, const std::vector<std::string>& lines)
    {
        // Binary mode keeps the CR LF pairs as they are on every platform. The stream is a
        // temporary, so the file is flushed and closed at the end of this statement, before a test
        // reads it.
        std::ofstream(dir / name, std::ios::binary) << Cp932File(lines);
    }
};

// Compares whole files byte by byte, so the encoding, the quotes, the line ends, the order of the
// lines and the number format are all fixed by the golden lists.
TEST_F(DisplaySettings, DefaultsWriteTheGoldenFiles)
{
    SetModelDisplayDefaults();
    DisplayInMemory.RangeMin = {-kSingleMax, -kSingleMax};
    DisplayInMemory.RangeMax = {kSingleMax, kSingleMax};
    DisplayInMemory.RangeMode = "1";
    SetDesignDisplayDefaults();
    SetResultDisplayDefaults();
    WriteModelDisplaySettings();
    WriteDesignDisplaySettings();
    WriteResultDisplaySettings();
    EXPECT_EQ(ReadBytes(dir / "MODELEST.PRM"), Cp932File(kModelGolden));
    EXPECT_EQ(ReadBytes(dir / "DESGNEST.PRM"), Cp932File(kDesignGolden));
    EXPECT_EQ(ReadBytes(dir / "LOADEST1.PRM"), Cp932File(kResultGolden));
}

TEST_F(DisplaySettings, MissingFilesGiveTheDefaults)
{
    // Values that are no defaults are planted first; without them the checks would pass even if
    // reading a missing file did nothing.
    DisplayInMemory.Model[1] = "x";
    DisplayInMemory.RangeMode = "2";
    ReadModelDisplaySettings();
    EXPECT_EQ(DisplayInMemory.Model[8], "断面番号,ＭＳ ゴシック(8pt),,ON,1");
    EXPECT_EQ(DisplayInMemory.Model[1], "節点番号,ＭＳ ゴシック(8pt),&H000000,ON");
    EXPECT_EQ(DisplayInMemory.RangeMode, "1");
    ReadDesignDisplaySettings();
    EXPECT_EQ(DisplayInMemory.Design[4], "");
    EXPECT_EQ(DisplayInMemory.Design[11], "断面番号,ＭＳ ゴシック(8pt),,OFF,0");
    ReadResultDisplaySettings();
    EXPECT_EQ(DisplayInMemory.Result[9], "ﾓｰﾒﾝﾄ,1dot,実線,&H00FF00,ON");
    EXPECT_EQ(TensionColor, 0xFF0000);
    EXPECT_EQ(CompressionColor, 0xFF);
    // Reading alone does not create the file; the defaults stay in memory until something writes
    // them.
    EXPECT_FALSE(fs::exists(dir / "LOADEST1.PRM"));
}

TEST_F(DisplaySettings, RoundTripsKeepEveryLineAndTheUnlimitedRange)
{
    Put("MODELEST.PRM", kModelGolden);
    ReadModelDisplaySettings();
    // The comparison is exact: the seven printed digits of -3.402823E+38 must come back as
    // kSingleMax itself with its sign, since that value stands for no limit.
    EXPECT_EQ(DisplayInMemory.RangeMin[0], -kSingleMax);
    EXPECT_EQ(DisplayInMemory.RangeMax[1], kSingleMax);
    // One display line, one limit and the mode are changed while the rest stays, so the second
    // read shows both that changes survive and that the untouched maximum is still unlimited. -2.5
    // has an exact binary form, which allows the plain comparison below.
    DisplayInMemory.Model[4] = "要素,2dot,点線,&HFF,OFF";
    DisplayInMemory.RangeMin[0] = -2.5;
    DisplayInMemory.RangeMode = "0";
    WriteModelDisplaySettings();
    ReadModelDisplaySettings();
    EXPECT_EQ(DisplayInMemory.Model[4], "要素,2dot,点線,&HFF,OFF");
    EXPECT_EQ(DisplayInMemory.RangeMin[0], -2.5);
    EXPECT_EQ(DisplayInMemory.RangeMax[0], kSingleMax);
    EXPECT_EQ(DisplayInMemory.RangeMode, "0");

    // For the design and result files the round trip starts from the file: read, write, and the
    // bytes must be the same as before.
    Put("DESGNEST.PRM", kDesignGolden);
    ReadDesignDisplaySettings();
    WriteDesignDisplaySettings();
    EXPECT_EQ(ReadBytes(dir / "DESGNEST.PRM"), Cp932File(kDesignGolden));

    Put("LOADEST1.PRM", kResultGolden);
    ReadResultDisplaySettings();
    WriteResultDisplaySettings();
    EXPECT_EQ(ReadBytes(dir / "LOADEST1.PRM"), Cp932File(kResultGolden));
}

TEST_F(DisplaySettings, ModelFileEdgeCases)
{
    // Twelve lines: display line 8 keeps its default.
    auto twelve = kModelGolden;
    twelve.pop_back();
    twelve[10] = "\"要素荷重,3dot,実線,&H0000FF,ON\"";
    Put("MODELEST.PRM", twelve);
    ReadModelDisplaySettings();
    EXPECT_EQ(DisplayInMemory.Model[6], "要素荷重,3dot,実線,&H0000FF,ON");
    EXPECT_EQ(DisplayInMemory.Model[8], "断面番号,ＭＳ ゴシック(8pt),,ON,1");

    // An older line 8 without its label gains it.
    auto older = kModelGolden;
    // The text begins with a comma because the label field is empty. The reader puts the label in
    // front, and the other fields stay as they were.
    older[12] = "\",ＭＳ ゴシック(8pt),,ON,1\"";
    Put("MODELEST.PRM", older);
    ReadModelDisplaySettings();
    EXPECT_EQ(DisplayInMemory.Model[8], "断面番号,ＭＳ ゴシック(8pt),,ON,1");

    // A range value that is not a number: every model default again.
    auto bad = kModelGolden;
    // This line is sound and differs from the default, so finding the default afterwards shows
    // that the bad range discards the lines read before it as well.
    bad[0] = "\"節点番号,ＭＳ 明朝(9pt),&H000000,OFF\"";
    // The leading 12 must not be taken as the value: a number counts only if the whole text is
    // one.
    bad[5] = "12abc";
    Put("MODELEST.PRM", bad);
    // The answer to the notice has to be waiting in the scripted port before the read that shows
    // it.
    port.Queue(ui::Answer::Ok);
    ReadModelDisplaySettings();
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(DisplayInMemory.Model[1], "節点番号,ＭＳ ゴシック(8pt),&H000000,ON");
    EXPECT_EQ(DisplayInMemory.RangeMax[0], kSingleMax);

    // A file ending inside the range: the defaults too.
    Put("MODELEST.PRM", {kModelGolden.begin(), kModelGolden.begin() + 6});
    DisplayInMemory.RangeMin[0] = 7;
    ReadModelDisplaySettings();
    EXPECT_EQ(DisplayInMemory.RangeMin[0], -kSingleMax);
}

TEST_F(DisplaySettings, DesignFileVersions)
{
    // The oldest version is not converted: its file is deleted and the design defaults apply.
    Put("DESGNEST.PRM", {"\"Ver1\"", "\"x\""});
    ReadDesignDisplaySettings();
    EXPECT_FALSE(fs::exists(dir / "DESGNEST.PRM"));
    EXPECT_EQ(DisplayInMemory.Design[1], "節点番号,ＭＳ ゴシック(8pt),&H000000,ON");

    // Ver2: ten display lines, line 11 keeps its default.
    std::vector<std::string> ver2{"\"Ver2\""};
    // Index 4 is the empty line and passes through Edited unchanged. Index 10 becomes
    // "0.0,,3dot,実線,&H123456,ON", the text expected below.
    for (int i = 1; i <= 10; ++i) ver2.push_back(Edited(kDesignGolden[static_cast<std::size_t>(i)]));
    Put("DESGNEST.PRM", ver2);
    ReadDesignDisplaySettings();
    EXPECT_EQ(DisplayInMemory.Design[10], "0.0,,3dot,実線,&H123456,ON");
    EXPECT_EQ(DisplayInMemory.Design[11], "断面番号,ＭＳ ゴシック(8pt),,OFF,0");

    // A file that ends early: the lines read so far, defaults after.
    Put("DESGNEST.PRM", {"\"Ver3\"", Edited(kDesignGolden[1]), Edited(kDesignGolden[2])});
    ReadDesignDisplaySettings();
    EXPECT_EQ(DisplayInMemory.Design[2], "要素番号,ＭＳ ゴシック(10.5pt)1,,ON,0");
    EXPECT_EQ(DisplayInMemory.Design[3], "節点,1dot,,&H000000,ON");
}

// The older file has ten display lines and six numbers, the new one twenty lines. The conversion
// writes the new file and then no older file is left, so there is nothing to convert at the next
// read.
TEST_F(DisplaySettings, OlderResultFileIsConvertedOnceAndDeleted)
{
    std::vector<std::string> old = OlderResultLines();
    for (const char* v : {"7.5", "6", "4", "2", "3", "0"}) old.push_back(v);
    ASSERT_EQ(old.size(), 16u);
    Put("LOADEST.PRM", old);
    ReadResultDisplaySettings();
    EXPECT_FALSE(fs::exists(dir / "LOADEST.PRM"));
    const auto lines = textfile::ReadLines(dir / "LOADEST1.PRM");
    ASSERT_EQ(lines.size(), 20u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(lines[i], old[i]);
    // The new section number line has no counterpart in the older file and comes from the
    // defaults.
    EXPECT_EQ(lines[10], kResultGolden[10]);
    for (int i = 11; i < 17; ++i) EXPECT_EQ(lines[i], old[i - 1]);
    // The axial diagram size, the colours and the scale flag are also new and take their defaults.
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
    // Keeps indexes 0 to 14. The 3 at index 14 is still read, while the 9 at index 15 and the 12
    // at index 17 are cut off, so ShearDecimals stays 1 and AxialDiagramMaxMm stays 5.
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
    port.Queue(ui::Answer::Ok);
    ReadResultDisplaySettings();
    EXPECT_EQ(port.messages.size(), 1u);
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

// The one notice a damaged file gives: the opening shared with the other
// settings files, the file and the first line that could not be read.
std::string Notice(const fs::path& file, int line)
{
    // The line number counts from 1, so callers that hold an index from 0 add 1 before they come
    // here. The whole text is compared, including the line break before the file name.
    return "設定ファイルに読めない行があります。その設定は既定値になります。\n" + file.string() + " の " +
           std::to_string(line) + " 行目";
}

// After any read a save succeeds and writes every line of its file, and the
// file it wrote reads back without a notice.
template <typename Read, typename Write>
void SaveReadsBack(ui::ScriptedUiPort& port, const fs::path& file, std::size_t lines, Read read, Write write)
{
    // Writes what the preceding read left in memory, so a reader that kept an unusable value would
    // show up here or at the read below.
    ASSERT_NO_THROW(write());
    EXPECT_EQ(textfile::ReadLines(file).size(), lines);
    // The notice of the damaged read is still in the list and would be mistaken for one from the
    // read that follows.
    port.messages.clear();
    // This read also refills the settings in memory from the saved file, so a check made after
    // this helper sees values that have been through a save.
    read();
    EXPECT_TRUE(port.messages.empty());
}

// One damaged or unusual line put into an otherwise golden file. The earlier tests give text
// exactly as it stands in the file, quotes included; the later ones give the bare display line and
// pass it through Quote.
struct DamagedLine {
    // Shown by SCOPED_TRACE, so a failure names the case it came from.
    const char* what;
    std::size_t index;  // the file line, from 0
    std::string text;
};

// The model file is all or nothing: one unreadable line, wherever it stands, returns every display
// line and the range to the defaults.
TEST_F(DisplaySettings, ADamagedModelFileGivesTheModelDefaultsAndOneNotice)
{
    // The range is held in single precision, whose largest value is about 3.4e38. So 1e39 is
    // refused although a double could hold it, and NaN and inf are refused although a number
    // parser may accept them.
    const std::vector<DamagedLine> cases{
        {"a text range", 4, "abc"},
        {"1e999", 4, "1e999"},
        {"NaN", 5, "NaN"},
        {"inf", 6, "inf"},
        {"beyond a single", 7, "1e39"},
        {"far beyond a single", 4, "-1e300"},
        {"an unbalanced quote", 0, "\"節点番号,0,0,0"},
        {"a quote inside a text", 9, "\"節点荷重,1dot,\"実線\",&H0000FF,ON\""},
        {"a text before the lines", 0, "（注）"},
    };
    for (const DamagedLine& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = kModelGolden;
        // A sound line with another font and other flags; it must be lost together with the
        // damaged one.
        lines[1] = "\"要素番号,ＭＳ 明朝(9pt),,OFF,1\"";
        // Set last, so the damage wins if a case should choose a line edited above.
        lines[c.index] = c.text;
        Put("MODELEST.PRM", lines);
        port.messages.clear();
        port.Queue(ui::Answer::Ok);
        ASSERT_NO_THROW(ReadModelDisplaySettings());
        // An ASSERT, since the next line reads messages[0] and needs the entry to exist.
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, Notice(dir / "MODELEST.PRM", static_cast<int>(c.index) + 1));
        EXPECT_EQ(DisplayInMemory.Model[2], "要素番号,ＭＳ ゴシック(8pt),,ON,0");
        EXPECT_EQ(DisplayInMemory.RangeMin[0], -kSingleMax);
        EXPECT_EQ(DisplayInMemory.RangeMax[1], kSingleMax);
        SaveReadsBack(port, dir / "MODELEST.PRM", 13, ReadModelDisplaySettings, WriteModelDisplaySettings);
    }

    // -5 is a range like any other; an empty file is no damage
    auto lines = kModelGolden;
    lines[4] = "-5";
    Put("MODELEST.PRM", lines);
    port.messages.clear();
    ReadModelDisplaySettings();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(DisplayInMemory.RangeMin[0], -5);
    SaveReadsBack(port, dir / "MODELEST.PRM", 13, ReadModelDisplaySettings, WriteModelDisplaySettings);
    // Checked again because SaveReadsBack has written and reread the file: the negative limit
    // survives a save.
    EXPECT_EQ(DisplayInMemory.RangeMin[0], -5);
    // A file of no bytes counts as having no settings, so the defaults apply and nobody is
    // notified.
    Put("MODELEST.PRM", {});
    ReadModelDisplaySettings();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(DisplayInMemory.RangeMin[0], -kSingleMax);
    SaveReadsBack(port, dir / "MODELEST.PRM", 13, ReadModelDisplaySettings, WriteModelDisplaySettings);
}

// Unlike the model file, the result file is repaired item by item: only the damaged item goes back
// to its default and its neighbours keep what the file says.
TEST_F(DisplaySettings, ADamagedResultItemKeepsItsDefaultAndGivesOneNotice)
{
    struct Case {
        DamagedLine line;
        // The values expected after the read: the displacement and shear diagram sizes, then
        // AxialDecimals and Result[1].
        float disp, shear;
        int decimals;
        std::string line1;
    };
    const std::string kept1 = "節点番号,ＭＳ 明朝(9pt),&H000000,ON";
    const std::string default1 = "節点番号,ＭＳ ゴシック(8pt),&H000000,OFF";
    // The files hold 7, 6 and 2 where the defaults are 5, 5 and 1, so each result tells a kept
    // value from a reset one. With -5 at index 12 the shear size falls back to 5, while 7 and 2
    // stay.
    const std::vector<Case> cases{
        {{"1e999", 11, "1e999"}, 5, 6, 2, kept1},
        {{"NaN", 12, "NaN"}, 7, 5, 2, kept1},
        {{"inf", 11, "inf"}, 5, 6, 2, kept1},
        {{"beyond a single", 11, "1e39"}, 5, 6, 2, kept1},
        {{"a negative size", 12, "-5"}, 7, 5, 2, kept1},
        {{"a size of 0", 11, "0"}, 5, 6, 2, kept1},
        {{"a size beyond a page", 12, "5000"}, 7, 5, 2, kept1},
        {{"30000 decimals", 14, "30000"}, 7, 6, 1, kept1},
        {{"negative decimals", 14, "-5"}, 7, 6, 1, kept1},
        {{"a text value", 14, "abc"}, 7, 6, 1, kept1},
        {{"an unbalanced quote", 0, "\"節点番号,0,0,0"}, 7, 6, 2, default1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.what);
        auto lines = kResultGolden;
        // Differs from the default in font and flag, so that keeping it can be told from resetting
        // it.
        lines[0] = "\"" + kept1 + "\"";
        lines[11] = "7";
        lines[12] = "6";
        lines[14] = "2";
        lines[c.line.index] = c.line.text;
        Put("LOADEST1.PRM", lines);
        port.messages.clear();
        port.Queue(ui::Answer::Ok);
        ASSERT_NO_THROW(ReadResultDisplaySettings());
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, Notice(dir / "LOADEST1.PRM", static_cast<int>(c.line.index) + 1));
        EXPECT_EQ(DispDiagramMaxMm, c.disp);
        EXPECT_EQ(ShearDiagramMaxMm, c.shear);
        EXPECT_EQ(AxialDecimals, c.decimals);
        EXPECT_EQ(DisplayInMemory.Result[1], c.line1);
        SaveReadsBack(port, dir / "LOADEST1.PRM", 20, ReadResultDisplaySettings, WriteResultDisplaySettings);
    }
    Put("LOADEST1.PRM", {});
    port.messages.clear();
    ReadResultDisplaySettings();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(DispDiagramMaxMm, 5);
    SaveReadsBack(port, dir / "LOADEST1.PRM", 20, ReadResultDisplaySettings, WriteResultDisplaySettings);
}

// The design file lies between the other two: lines before the damage are kept, and everything
// from the damaged line on is the default.
TEST_F(DisplaySettings, ADamagedDesignLineStopsTheReadingWithOneNotice)
{
    auto lines = kDesignGolden;
    lines[1] = "\"節点番号,ＭＳ 明朝(9pt),&H000000,ON\"";
    lines[3] = "\"節点,1dot,,&H000000,ON";
    // A sound line with a wider pen, but behind the damage; the check on Design[5] expects the
    // default 1dot.
    lines[5] = "\"1.0,,2dot,実線,&H0000FF,ON\"";
    Put("DESGNEST.PRM", lines);
    port.Queue(ui::Answer::Ok);
    ReadDesignDisplaySettings();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, Notice(dir / "DESGNEST.PRM", 4));
    EXPECT_EQ(DisplayInMemory.Design[1], "節点番号,ＭＳ 明朝(9pt),&H000000,ON");
    EXPECT_EQ(DisplayInMemory.Design[3], "節点,1dot,,&H000000,ON");
    EXPECT_EQ(DisplayInMemory.Design[5], "1.0,,1dot,実線,&H0000FF,ON");
    SaveReadsBack(port, dir / "DESGNEST.PRM", 12, ReadDesignDisplaySettings, WriteDesignDisplaySettings);
    // The kept font is still there after the save and second read, so the partly read settings
    // were written as a complete file.
    EXPECT_EQ(DisplayInMemory.Design[1], "節点番号,ＭＳ 明朝(9pt),&H000000,ON");

    // an empty file holds no version: it is deleted without a notice
    Put("DESGNEST.PRM", {});
    port.messages.clear();
    ReadDesignDisplaySettings();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_FALSE(fs::exists(dir / "DESGNEST.PRM"));
}

// Damage does not stop the conversion: the damaged item takes its default, the others are carried
// over, and the older file is deleted all the same.
TEST_F(DisplaySettings, TheOlderResultFileIsConvertedWhateverItsDamagedItems)
{
    const std::vector<DamagedLine> cases{
        {"1e999", 10, "1e999"}, {"1e39", 11, "1e39"},  {"NaN", 12, "NaN"},
        {"-5", 10, "-5"},       {"decimals", 13, "30000"}, {"a quote", 2, "\"節点,1dot"},
    };
    for (const DamagedLine& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> old = OlderResultLines();
        for (const char* v : {"7.5", "6", "4", "2", "3", "0"}) old.push_back(v);
        old[c.index] = c.text;
        Put("LOADEST.PRM", old);
        // The case before this one left a new file behind; removing it makes each case start with
        // the older file alone.
        fs::remove(dir / "LOADEST1.PRM");
        port.messages.clear();
        port.Queue(ui::Answer::Ok);
        ASSERT_NO_THROW(ReadResultDisplaySettings());
        ASSERT_EQ(port.messages.size(), 1u);
        // The notice names the older file and the line number in it, not the place the item gets
        // in the new file.
        EXPECT_EQ(port.messages[0].text, Notice(dir / "LOADEST.PRM", static_cast<int>(c.index) + 1));
        EXPECT_FALSE(fs::exists(dir / "LOADEST.PRM"));
        const auto lines = textfile::ReadLines(dir / "LOADEST1.PRM");
        ASSERT_EQ(lines.size(), 20u);
        for (int i = 0; i < 16; ++i) {
            const int at = i < 10 ? i : i + 1;  // the new file has line 11 between
            if (static_cast<std::size_t>(i) == c.index) { EXPECT_EQ(lines[at], kResultGolden[at]); }
            else EXPECT_EQ(lines[at], old[i]);
        }
        SaveReadsBack(port, dir / "LOADEST1.PRM", 20, ReadResultDisplaySettings, WriteResultDisplaySettings);
    }
}

TEST_F(DisplaySettings, FailedWriteLeavesTheOldFileAndRaises)
{
    Put("MODELEST.PRM", kModelGolden);
    Put("DESGNEST.PRM", kDesignGolden);
    Put("LOADEST1.PRM", kResultGolden);
    // Memory now differs from all three files, so a write that got through in part would change
    // the bytes compared at the end.
    DisplayInMemory.Model[1] = DisplayInMemory.Design[1] = DisplayInMemory.Result[1] = "changed";
    for (auto write : {&WriteModelDisplaySettings, &WriteDesignDisplaySettings, &WriteResultDisplaySettings}) {
        // Armed anew for each writer, because one failure is used up by one write.
        textfile::testing::FailNextWrites(1);
        EXPECT_THROW(write(), KorvelError);
    }
    textfile::testing::FailNextWrites(0);
    EXPECT_EQ(ReadBytes(dir / "MODELEST.PRM"), Cp932File(kModelGolden));
    EXPECT_EQ(ReadBytes(dir / "DESGNEST.PRM"), Cp932File(kDesignGolden));
    EXPECT_EQ(ReadBytes(dir / "LOADEST1.PRM"), Cp932File(kResultGolden));
}

// A portal frame on the view (a pinned and a fixed support, section numbers,
// design ratios in every band) that the model, result and steel design views
// draw from the display lines in memory.
struct ViewedFrame {
    // Fills the global model view. Records are counted from 1, so both lists begin with an empty
    // record at index 0.
    ViewedFrame()
    {
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        for (auto [x, y, code] : {std::tuple{0.0, 0.0, "110"}, {0.0, 4.0, "000"}, {6.0, 4.0, "000"},
                                  {6.0, 0.0, "111"}}) {
            core::ViewNodeRec n;
            // The size before the new record is added is its number: with only the empty record
            // present, the first node becomes 1.
            n.Node = static_cast<int>(core::OpenModelView.Nodes.size());
            n.XY = {0, x, y};
            n.Code = code;
            core::OpenModelView.Nodes.push_back(n);
        }
        core::OpenModelView.NodeCount = 4;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        for (int e = 1; e <= 3; ++e) {
            core::ViewElementRec r;
            r.Elem = e;
            r.Section = 10 + e;
            // The two node numbers follow the leading 2, so element 2 joins nodes 2 and 3 and the
            // three elements form a chain from node 1 to node 4.
            r.NodeList = {2, e, e + 1};
            r.SteelRatio = {0, 1.2 / e, 0.4, 0.95 - 0.3 * e};
            core::OpenModelView.Elements.push_back(r);
        }
        core::OpenModelView.ElementCount = 3;
    }
    // Leaves the shared view empty for the next test. It also clears ViewOpener, which ExpectDrawn
    // sets after building the frame.
    ~ViewedFrame()
    {
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 0;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        ViewOpener.clear();
    }
};

// The model view (diagram type 1), a result diagram (3) or the steel design
// view (opener "DesListS") drawn with the lines in memory: something is
// drawn and no error is reported; so are the display lines that the load and
// result painters apply on their own.
void ExpectDrawn(ui::ScriptedUiPort& port, int diagramType, const std::string& opener)
{
    // Has to stay alive until the drawing is done, because its destructor empties the view that
    // DrawModelData reads.
    const ViewedFrame frame;
    ViewFormVars host{"Model"};
    ViewOpener = opener;
    RecordingSurface surface(6000, 9000);
    port.messages.clear();
    int type = diagramType;
    DrawModelData(host, surface, OpenModelDrawing(12), core::ModelUnitsOf(core::CurrentModel), type, 1, 0, 0);
    // The list is tested again before messages[0] is streamed, so that the failure text can be
    // built without reading an empty list.
    EXPECT_TRUE(port.messages.empty()) << (port.messages.empty() ? "" : port.messages[0].text);
    EXPECT_GT(surface.DrawCalls(), 0);
    const std::array<std::string, 9>& model = DisplayInMemory.Model;
    const std::array<std::string, 12>& result = DisplayInMemory.Result;
    // These are the lines that carry a font; the loop after this one takes those that carry a pen.
    // The applying routines must accept each of them with whatever the last read left in memory.
    for (std::string line : {model[1], model[7], result[6], result[8], result[10]}) {
        EXPECT_NO_THROW(ApplyFontSpec(surface, line, 0)) << line;
    }
    for (std::string line : {model[5], model[6], result[5], result[7], result[9]}) {
        EXPECT_NO_THROW(ApplyLineSpec(surface, line, 0)) << line;
    }
}

// Reads a damaged settings file: one notice, naming the file and its line
// `index` (from 0).
template <typename Read>
void ExpectOneNotice(ui::ScriptedUiPort& port, const fs::path& file, std::size_t index, Read read)
{
    port.messages.clear();
    port.Queue(ui::Answer::Ok);
    EXPECT_NO_THROW(read());
    // Ends only this helper when it fails; the calling test goes on with its own checks.
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, Notice(file, static_cast<int>(index) + 1));
}

// The quoted form of a display line in a settings file.
std::string Quote(const std::string& line) { return "\"" + line + "\""; }

// Display lines with a number that is not a complete finite number, or one
// beyond what its field holds.
const std::vector<DamagedLine> kDamagedModelLines{
    {"a pen width beyond a double", 3, "要素,1e999dot,実線,&H0000FF,ON"},
    {"a pen width outside the list", 3, "要素,7dot,実線,&H0000FF,ON"},
    {"a pen width of 0", 2, "節点,0dot,,&H000000,ON"},
    {"a pen width that is not whole", 9, "節点荷重,1.5dot,実線,&H0000FF,ON"},
    {"no pen width", 10, "要素荷重,,実線,&H0000FF,ON"},
    {"a font of 99999 points", 0, "節点番号,ＭＳ ゴシック(99999pt),&H000000,ON"},
    {"a font of 0 points", 11, "節点荷重,ＭＳ ゴシック(0pt),,ON"},
    {"a font size beyond a double", 1, "要素番号,ＭＳ ゴシック(1e999pt),,ON,0"},
    {"a font size that is no number", 0, "節点番号,ＭＳ ゴシック(8x),&H000000,ON"},
    {"a font without its size", 0, "節点番号,ＭＳ ゴシック,&H000000,ON"},
    {"a font style of 7", 0, "節点番号,ＭＳ ゴシック(8pt)7,&H000000,ON"},
    {"a font style beyond a double", 12, "断面番号,ＭＳ ゴシック(8pt)1e999,,ON,1"},
    {"an older line 8 with a bad size", 12, ",ＭＳ ゴシック(NaNpt),,ON,1"},
    {"a colour beyond RGB", 3, "要素,1dot,実線,&H1000000,ON"},
    {"a colour of nine digits", 9, "節点荷重,1dot,実線,&H0000000FF,ON"},
    {"a colour that is no hexadecimal number", 2, "節点,1dot,,&HXYZ,ON"},
    {"a decimal colour", 0, "節点番号,ＭＳ ゴシック(8pt),255,ON"},
    {"a blank colour of a text line", 11, "節点荷重,ＭＳ ゴシック(8pt), ,ON"},
    {"no colour on a line", 10, "要素荷重,1dot,実線,,ON"},
    {"a line one field short", 3, "要素,1dot,実線"},
    {"a flag of 2", 1, "要素番号,ＭＳ ゴシック(8pt),,ON,2"},
    {"a flag beyond a double", 12, "断面番号,ＭＳ ゴシック(8pt),,ON,1e999"},
    {"a flag that is no number", 1, "要素番号,ＭＳ ゴシック(8pt),,ON,x"},
};

// Numbers inside a display line are checked while the file is read, so a bad pen, font, colour or
// flag counts as damage like a broken quote and does not wait until the drawing uses it.
TEST_F(DisplaySettings, AModelLineWithABadNumberGivesTheModelDefaultsOneNoticeAndADrawing)
{
    for (const DamagedLine& c : kDamagedModelLines) {
        SCOPED_TRACE(c.what);
        auto lines = kModelGolden;
        lines[1] = "\"要素番号,ＭＳ 明朝(9pt),,OFF,1\"";
        // A valid limit other than the default. It must go back to kSingleMax although the damage
        // is in another line.
        lines[5] = "12";
        lines[c.index] = Quote(c.text);
        Put("MODELEST.PRM", lines);
        ExpectOneNotice(port, dir / "MODELEST.PRM", c.index, ReadModelDisplaySettings);
        EXPECT_EQ(DisplayInMemory.Model[2], "要素番号,ＭＳ ゴシック(8pt),,ON,0");
        EXPECT_EQ(DisplayInMemory.Model[4], "要素,1dot,実線,&H0000FF,ON");
        EXPECT_EQ(DisplayInMemory.RangeMax[0], kSingleMax);
        // The drawing must work straight after the damaged read, before anything has been saved or
        // read again.
        ExpectDrawn(port, 1, "Model");
        SaveReadsBack(port, dir / "MODELEST.PRM", 13, ReadModelDisplaySettings, WriteModelDisplaySettings);
    }
}

// The counterpart of the damaged cases: texts at the edge of what is allowed, such as 999pt, 5dot
// or &HFFFFFF. They are stored letter for letter, with blanks and the case of hexadecimal digits
// unchanged.
TEST_F(DisplaySettings, ModelLinesWhoseNumbersFitTheirFieldsAreReadAsTheyStand)
{
    const std::vector<DamagedLine> cases{
        {"a bold italic font of 10.5 points", 0, "節点番号,ＭＳ 明朝(10.5pt)3,&H0000ff,OFF"},
        {"the largest font", 11, "節点荷重,Arial(999pt),,ON"},
        {"blanks around the numbers", 1, "要素番号, ＭＳ ゴシック( 9 pt) 1 ,,ON, 1 "},
        {"the widest pen, the last line type, white", 3, "要素,5dot,二点鎖線,&HFFFFFF,OFF"},
        {"an unnamed line type", 9, "節点荷重,2dot,波線,&H0,ON"},
        {"a node line without a colour", 2, "節点,3dot,,,ON"},
        {"no flag", 12, "断面番号,ＭＳ ゴシック(8pt),,OFF"},
    };
    for (const DamagedLine& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = kModelGolden;
        lines[c.index] = Quote(c.text);
        Put("MODELEST.PRM", lines);
        port.messages.clear();
        ReadModelDisplaySettings();
        EXPECT_TRUE(port.messages.empty());
        // Turns the file index into the display line index by stepping over the range block: 3
        // gives 4, 9 gives 5 and 12 gives 8.
        const std::size_t line = c.index < 4 ? c.index + 1 : c.index - 4;
        EXPECT_EQ(DisplayInMemory.Model[line], c.text);
        ExpectDrawn(port, 1, "Model");
        SaveReadsBack(port, dir / "MODELEST.PRM", 13, ReadModelDisplaySettings, WriteModelDisplaySettings);
        // The same text again after a save, so writing does not tidy it either.
        EXPECT_EQ(DisplayInMemory.Model[line], c.text);
    }
}

TEST_F(DisplaySettings, ADesignLineWithABadNumberStopsTheReadingWithOneNoticeAndTheViewDraws)
{
    const std::vector<DamagedLine> cases{
        {"a band limit beyond a double", 6, "1e999,1.0,1dot,実線,&H00FFFF,ON"},
        {"an upper limit that is no number", 7, "0.5,abc,1dot,実線,&H00FF00,ON"},
        {"a negative band limit", 8, "-0.3,0.5,1dot,実線,&HFF0000,ON"},
        {"a band limit beyond its field", 5, "1000,,1dot,実線,&H0000FF,ON"},
        {"an upper limit of NaN", 9, "0.0,NaN,1dot,実線,&H000000,ON"},
        {"a band pen beyond a double", 10, "0.0,,1e999dot,実線,&H000000,ON"},
        {"a band without a colour", 6, "0.9,1.0,1dot,実線"},
        {"a section-number font of 99999 points", 11, "断面番号,ＭＳ ゴシック(99999pt),,OFF,0"},
        {"a node pen beyond a double", 3, "節点,1e999dot,,&H000000,ON"},
    };
    for (const DamagedLine& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = kDesignGolden;
        lines[1] = "\"節点番号,ＭＳ 明朝(9pt),&H000000,ON\"";
        lines[c.index] = Quote(c.text);
        Put("DESGNEST.PRM", lines);
        ExpectOneNotice(port, dir / "DESGNEST.PRM", c.index, ReadDesignDisplaySettings);
        // The lines before the damaged one as the file has them, the rest the defaults.
        EXPECT_EQ(DisplayInMemory.Design[1], "節点番号,ＭＳ 明朝(9pt),&H000000,ON");
        // Starts at the damaged line itself, which is not kept in part. Index 4 needs its own
        // expected text because Quote turns the empty line into two quotes, while the golden file
        // has a line without them.
        for (std::size_t i = c.index; i <= 11; ++i) {
            EXPECT_EQ(Quote(DisplayInMemory.Design[i]), i == 4 ? "\"\"" : kDesignGolden[i]) << i;
        }
        ExpectDrawn(port, 1, "DesListS");
        SaveReadsBack(port, dir / "DESGNEST.PRM", 12, ReadDesignDisplaySettings, WriteDesignDisplaySettings);
    }

    // The dialog's own forms of the limits read as they stand.
    auto lines = kDesignGolden;
    // Limits padded with blanks and an upper limit that is only a blank are valid. 999.99 is
    // accepted as a limit, while the 1000 among the cases above is refused.
    lines[5] = "\"  1.00, ,2dot,鎖線,&HFF,ON\"";
    lines[6] = "\"  0.85,  1.00,1dot,実線,&HFFFF,ON\"";
    lines[7] = "\"999.99,  0.85,1dot,実線,&HFF00,ON\"";
    Put("DESGNEST.PRM", lines);
    port.messages.clear();
    ReadDesignDisplaySettings();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(DisplayInMemory.Design[7], "999.99,  0.85,1dot,実線,&HFF00,ON");
    ExpectDrawn(port, 1, "DesListS");
}

TEST_F(DisplaySettings, AResultLineWithABadNumberKeepsItsDefaultWithOneNoticeAndTheDiagramsDraw)
{
    const std::vector<DamagedLine> cases{
        {"a displacement pen beyond a double", 4, "変位,1e999dot,実線,&H00FF00,ON"},
        {"an axial font of 99999 points", 5, "軸力,ＭＳ ゴシック(99999pt),&H00FF00,ON"},
        {"a moment colour beyond RGB", 8, "ﾓｰﾒﾝﾄ,1dot,実線,&HFFFFFFFF,ON"},
        {"a shear value font without its size", 7, "せん断力量,ＭＳ ゴシック,&HFF0000,ON"},
        {"an element line without a colour", 3, "要素,1dot,実線"},
    };
    for (const DamagedLine& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = kResultGolden;
        lines[0] = "\"節点番号,ＭＳ 明朝(9pt),&H000000,ON\"";
        lines[11] = "7";
        lines[c.index] = Quote(c.text);
        Put("LOADEST1.PRM", lines);
        ExpectOneNotice(port, dir / "LOADEST1.PRM", c.index, ReadResultDisplaySettings);
        // The result file has no version line in front, so file index 4 is Result[5].
        EXPECT_EQ(Quote(DisplayInMemory.Result[c.index + 1]), kResultGolden[c.index]);
        EXPECT_EQ(DisplayInMemory.Result[1], "節点番号,ＭＳ 明朝(9pt),&H000000,ON");
        EXPECT_EQ(DispDiagramMaxMm, 7);
        ExpectDrawn(port, 3, "Model");
        SaveReadsBack(port, dir / "LOADEST1.PRM", 20, ReadResultDisplaySettings, WriteResultDisplaySettings);
    }
}

TEST_F(DisplaySettings, TheColoursOfTheAxialBandsHoldAnRgbColour)
{
    // 16777216 is 0x1000000, one more than the largest RGB colour. In the last case the first
    // colour is valid, yet both return to their defaults.
    for (const char* colours : {"16777216,255", "&H1000000,255", "255.5,255", "-1,255", "255,1e999"}) {
        SCOPED_TRACE(colours);
        auto lines = kResultGolden;
        lines[18] = colours;
        Put("LOADEST1.PRM", lines);
        ExpectOneNotice(port, dir / "LOADEST1.PRM", 18, ReadResultDisplaySettings);
        EXPECT_EQ(TensionColor, 0xFF0000);
        EXPECT_EQ(CompressionColor, 0xFF);
    }
    auto lines = kResultGolden;
    // The two ends of the range: 16777215 is 0xFFFFFF, the largest colour accepted, and eight
    // hexadecimal zeros give 0.
    lines[18] = "16777215,&H00000000";
    Put("LOADEST1.PRM", lines);
    port.messages.clear();
    ReadResultDisplaySettings();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(TensionColor, 0xFFFFFF);
    EXPECT_EQ(CompressionColor, 0);
}

}  // namespace
}  // namespace korvel::drawing
