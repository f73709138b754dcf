#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/paths.h"
#include "design/steel/steel_condition_file.h"
#include "platform/error.h"
#include "platform/textfile.h"
#include "support/file_bytes.h"

using namespace korvel;
using namespace korvel::steel;
namespace fs = std::filesystem;

namespace {

// The folder is named after the running test, so tests of this fixture do not meet in one folder.
// SetUp clears it first because an aborted run may have left a DSN.S2 behind.
class SteelConditionFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / (std::string("korvel_dsns2_") + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_oldWork = core::AnalysisWorkFolder;
        core::AnalysisWorkFolder = m_dir.string() + "/";
    }
    void TearDown() override {
        core::AnalysisWorkFolder = m_oldWork;
        fs::remove_all(m_dir);
    }
    fs::path File() const { return m_dir / "DSN.S2"; }
    // Binary mode keeps CR LF and lone LF as given. Opening truncates, so a second Put replaces
    // the file, and the stream closes on return, before a load reads it.
    void Put(const std::string& bytes) const {
        std::ofstream out(File(), std::ios::binary);
        out << bytes;
    }
    std::string Bytes() const { return korvel::testsupport::ReadBytes(File()); }
    fs::path m_dir;
    std::string m_oldWork;
};

// Every default, typed by hand.
const std::string kDefaultFile =
    "00002\r\n 0 \r\n 0 \r\n 0 \r\n 35 \r\n 0 \r\n 0 \r\n 1.25 \r\n 1.25 \r\n 2.4 \r\n 2005 \r\nFalse\r\n";

// Gives the fields stored in the file values that differ from their defaults (7 against 0, 35,
// 1.25, 2.4 and 2005; -1 against 0), so a field that a load leaves untouched shows up in the
// comparison.
SteelCondRec Scribbled() {
    SteelCondRec c;
    c.IWELD = 7;
    c.IHABA = 7;
    c.JFace = 7;
    c.SCARAP = 7;
    c.KWEB = 7;
    c.CHUU = 7;
    c.GAS1 = 7;
    c.GAS2 = 7;
    c.FCH = 7;
    c.StdYear = 7;
    c.AllCasePrint = -1;
    return c;
}

void ExpectDefaults(const SteelCondRec& c) {
    EXPECT_EQ(c.IWELD, 0);
    EXPECT_EQ(c.IHABA, 0);
    EXPECT_EQ(c.JFace, 0);
    EXPECT_EQ(c.KWEB, 0);
    EXPECT_EQ(c.CHUU, 0);
    EXPECT_EQ(c.SCARAP, 35);
    EXPECT_EQ(c.GAS1, 1.25);
    EXPECT_EQ(c.GAS2, 1.25);
    EXPECT_EQ(c.FCH, 2.4);
    EXPECT_EQ(c.StdYear, 2005);
    EXPECT_EQ(c.AllCasePrint, 0);
}

// The code and the truth word stand bare, while each number has a blank on both sides.
TEST_F(SteelConditionFile, DefaultsAreWrittenByteForByte) {
    SteelCondRec c;
    SetDefaultSteelConditions(c);
    WriteSteelConditions(c);
    EXPECT_EQ(Bytes(), kDefaultFile);
}

// GAS1 0.5 is written as .5 without the leading zero, and AllCasePrint -1 as True; loading turns
// them back into 0.5 and -1.
TEST_F(SteelConditionFile, WritingAndLoadingLeaveTheCombinationFieldsAlone) {
    SteelCondRec c;
    c.SizeFor(3, 2);
    c.Factor.At(1, 2) = 0.5;
    c.FaceFlag[3] = 1;
    SetDefaultSteelConditions(c);
    c.GAS1 = 0.5;
    c.AllCasePrint = -1;
    WriteSteelConditions(c);
    EXPECT_EQ(Bytes(),
              "00002\r\n 0 \r\n 0 \r\n 0 \r\n 35 \r\n 0 \r\n 0 \r\n .5 \r\n 1.25 \r\n 2.4 \r\n 2005 \r\nTrue\r\n");
    // The combinations are set by hand before loading because the file does not carry them. Their
    // survival shows that the load fills the record in place without resizing or clearing them.
    SteelCondRec back = Scribbled();
    back.SizeFor(3, 2);
    back.Factor.At(1, 2) = 0.5;
    back.FaceFlag[3] = 1;
    EXPECT_EQ(LoadSteelConditions(back).source, SteelConditionSource::File);
    EXPECT_EQ(back.GAS1, 0.5);
    EXPECT_EQ(back.AllCasePrint, -1);
    EXPECT_EQ(back.NLoad, 3);
    EXPECT_EQ(back.NEND, 2);
    EXPECT_EQ(back.Factor.At(1, 2), 0.5);
    EXPECT_EQ(back.FaceFlag[3], 1);
}

TEST_F(SteelConditionFile, ReadsValuesSeparatedByLinesBlanksOrCommas) {
    // The first line holds three values, "1,0 1" giving IWELD 1, IHABA 0 and JFace 1, and ends in
    // LF alone; "2,3" gives GAS1 and GAS2. Values are therefore taken in order, not one per line.
    Put("00002\r\n1,0 1\n40.5\r\n1\r\n1\r\n2,3\r\n 235 \r\n 2004 \r\nTrue\r\n");
    SteelCondRec c = Scribbled();
    EXPECT_EQ(LoadSteelConditions(c).source, SteelConditionSource::File);
    EXPECT_EQ(c.IWELD, 1);
    EXPECT_EQ(c.IHABA, 0);
    EXPECT_EQ(c.JFace, 1);
    EXPECT_EQ(c.SCARAP, 40.5);
    EXPECT_EQ(c.KWEB, 1);
    EXPECT_EQ(c.CHUU, 1);
    EXPECT_EQ(c.GAS1, 2);
    EXPECT_EQ(c.GAS2, 3);
    EXPECT_EQ(c.FCH, 235);
    EXPECT_EQ(c.StdYear, 2004);
    EXPECT_EQ(c.AllCasePrint, -1);
}

struct LoadCase {
    const char* name;
    const char* bytes;  // nullptr: no file
    SteelConditionSource source;
    bool fileKept;
    int errorNumber;
    const char* description;
};

// A file that is too short or has another code is deleted without an error number; one that fails
// in reading keeps its bytes and reports the number and text. Either way the record holds nothing
// but defaults, even in the truth word case, where ten good values come before the bad one. 40000
// overflows because a signed 16-bit value ends at 32767.
TEST_F(SteelConditionFile, DamagedFilesGiveTheDefaults) {
    const LoadCase cases[] = {
        {"no file", nullptr, SteelConditionSource::NoFile, false, 0, ""},
        {"empty file", "", SteelConditionSource::DeletedShort, false, 0, ""},
        {"another code", "00001\r\n 0 \r\n 0 \r\n 0 \r\n 35 \r\n 0 \r\n 0 \r\n 1.25 \r\n 1.25 \r\n 2.4 \r\n",
         SteelConditionSource::DeletedFormat, false, 0, ""},
        {"six lines", "00002\r\n 1 \r\n 1 \r\n 1 \r\n 35 \r\n 1 \r\n", SteelConditionSource::DeletedShort, false, 0,
         ""},
        {"letters on line 2", "00002\r\nabc\r\n 0 \r\n 0 \r\n 35 \r\n 0 \r\n 0 \r\n 1.25 \r\n 1.25 \r\n 2.4 \r\n",
         SteelConditionSource::ReadFailure, true, 13, "型が一致しません。"},
        {"number then letter", "00002\r\n1x\r\n 0 \r\n 0 \r\n 35 \r\n 0 \r\n 0 \r\n 1.25 \r\n 1.25 \r\n 2.4 \r\n",
         SteelConditionSource::ReadFailure, true, 13, "型が一致しません。"},
        {"too large for 16 bits", "00002\r\n 40000 \r\n 0 \r\n 0 \r\n 35 \r\n 0 \r\n 0 \r\n 1.25 \r\n 1.25 \r\n 2.4 \r\n",
         SteelConditionSource::ReadFailure, true, 6, "オーバーフローしました。"},
        {"too large for a double", "00002\r\n 0 \r\n 0 \r\n 0 \r\n 1E999 \r\n 0 \r\n 0 \r\n 1.25 \r\n 1.25 \r\n 2.4 \r\n",
         SteelConditionSource::ReadFailure, true, 6, "オーバーフローしました。"},
        {"not a truth word",
         "00002\r\n 1 \r\n 1 \r\n 1 \r\n 35 \r\n 1 \r\n 1 \r\n 1.25 \r\n 1.25 \r\n 2.4 \r\n 2005 \r\nMaybe\r\n",
         SteelConditionSource::ReadFailure, true, 13, "型が一致しません。"},
        {"not Shift-JIS", "00002\r\n\x82\r\n", SteelConditionSource::ReadFailure, true, 75,
         "パス/ファイル アクセス エラーです。"},
    };
    for (const LoadCase& k : cases) {
        SCOPED_TRACE(k.name);
        fs::remove_all(File());
        // A null pointer leaves no file, whereas the empty string creates one of zero bytes; the
        // two give different sources.
        if (k.bytes) Put(k.bytes);
        SteelCondRec c = Scribbled();
        const SteelConditionLoad load = LoadSteelConditions(c);
        EXPECT_EQ(load.source, k.source);
        EXPECT_EQ(load.errorNumber, k.errorNumber);
        EXPECT_EQ(load.description, k.description);
        ExpectDefaults(c);
        EXPECT_EQ(fs::exists(File()), k.fileKept);
        if (k.fileKept) {
            EXPECT_EQ(Bytes(), k.bytes);
        }
    }
}

// Code and nine numbers, ten lines, are enough to be accepted; the year and the print flag may be
// missing from the end.
TEST_F(SteelConditionFile, ShortFilesTakeTheYearAndPrintFlagDefaults) {
    Put("00002\r\n 1 \r\n 1 \r\n 1 \r\n 20 \r\n 1 \r\n 1 \r\n 1 \r\n 2 \r\n 3.3 \r\n");
    SteelCondRec c = Scribbled();
    EXPECT_EQ(LoadSteelConditions(c).source, SteelConditionSource::File);
    EXPECT_EQ(c.StdYear, 2005);
    EXPECT_EQ(c.AllCasePrint, 0);
    EXPECT_EQ(c.FCH, 3.3);
    Put("00002\r\n 1 \r\n 1 \r\n 1 \r\n 20 \r\n 1 \r\n 1 \r\n 1 \r\n 2 \r\n 3.3 \r\n 2004 \r\n");
    // Scribbled again, since the first load left AllCasePrint at 0 and would hide a second load
    // that failed to set it.
    c = Scribbled();
    EXPECT_EQ(LoadSteelConditions(c).source, SteelConditionSource::File);
    EXPECT_EQ(c.StdYear, 2004);
    EXPECT_EQ(c.AllCasePrint, 0);
}

TEST_F(SteelConditionFile, ReadFailureMessageNamesNumberSourceAndDescription) {
    SteelConditionLoad load{SteelConditionSource::ReadFailure, 13, "型が一致しません。"};
    EXPECT_EQ(SteelConditionReadMessage(load), "エラー番号  13KORVEL でエラーが発生しました。 \r型が一致しません。");
}

TEST_F(SteelConditionFile, FailedWriteKeepsTheOldFile) {
    Put(kDefaultFile);
    SteelCondRec c;
    SetDefaultSteelConditions(c);
    // Makes the new content differ from the old file, so a write that got through would be
    // noticed.
    c.IWELD = 1;
    textfile::testing::FailNextWrites(1);
    EXPECT_THROW(WriteSteelConditions(c), KorvelError);
    // Clears the failure counter, so a failure that was not used up cannot hit a later test.
    textfile::testing::FailNextWrites(0);
    EXPECT_EQ(Bytes(), kDefaultFile);
}

}  // namespace
