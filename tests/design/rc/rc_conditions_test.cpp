// The RC design conditions: defaults, the two files DSN.RC1 and DSN.RC2 as
// the dialogs write them, and the readers' checks on hand-typed files.
#include "design/rc/rc_conditions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/model.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"
#include "rc_test_support.h"

using namespace korvel;
using namespace korvel::design::rc;
using rctest::TestRc;
namespace fs = std::filesystem;

namespace {

// Checks the default setters, the writers and the readers of DSN.RC1 (load cases and their
// factors) and DSN.RC2 (the common conditions). The fixture points the analysis work folder at a
// folder of its own, gives the model 4 load cases and empties the shared TestRc record. A test
// then puts files there by hand or through the writers, runs a reader, and looks at three things:
// the record, which files are still on disk, and the messages caught by the scripted port.
// TearDown restores the shared state, which the code under test reads through globals.
class RcConditionFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name in the path keeps the tests of this fixture out of each other's files.
        m_folder = fs::temp_directory_path() /
                   ("korvel_rc_cond_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left files here, and several tests depend on a file
        // being absent.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // The old values must be taken before the lines below overwrite them.
        m_savedFolder = core::AnalysisWorkFolder;
        m_savedCases = core::CurrentModel.LoadCaseCount;
        core::AnalysisWorkFolder = m_folder.string() + "/";
        core::CurrentModel.LoadCaseCount = 4;
        TestRc.RcCond = RcCondRec{};
    }
    // GoogleTest calls this after a failed assertion too, so the globals are restored whatever the
    // test did.
    void TearDown() override {
        core::AnalysisWorkFolder = m_savedFolder;
        core::CurrentModel.LoadCaseCount = m_savedCases;
        TestRc.RcCond = RcCondRec{};
        fs::remove_all(m_folder);
    }
    fs::path File(const char* name) const { return m_folder / name; }
    void Put(const char* name, const std::string& bytes) const {
        // Binary mode keeps the typed "\r\n" as it is. The unnamed stream closes at the end of the
        // statement, so the bytes are on disk before a reader opens the file.
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    std::string Get(const char* name) const { return korvel::testsupport::ReadBytes(File(name)); }
    fs::path m_folder;
    std::string m_savedFolder;
    int m_savedCases = 0;
};

// A DSN.RC2 of 30 lines in its layout, hand-typed; slab grade 2 and size 3
// (line 24 before 25) and FCCA 240.
const std::string kConditions =
    "00002\r\n 1 \r\n 1.5 \r\n 1.5 \r\n 3 \r\n 4 \r\n 3 \r\n 5 \r\n 4 \r\n 5 \r\n 2 \r\n 2 \r\n"
    " 240 \r\n 0 \r\n 10 \r\n 5 \r\n 7 \r\n .6 \r\n 3 \r\n 2 \r\n 1.5 \r\n 1.2 \r\n 1.3 \r\n"
    " 2 \r\n 3 \r\n 12 \r\n 4 \r\n 2 \r\n 3 \r\n 1 \r\n";

// In order: version, NLoad, IKAA, IKBB, BETA1, BETA2. This is also the writer's exact form: a
// blank in the sign's place, a blank after the number, and no zero before the decimal point.
const std::string kCases = "00002\r\n 4 \r\n 1 \r\n 2 \r\n 1.2 \r\n .8 \r\n";

// Cuts after the given number of line ends. For "00002\r\n 4 \r\n" and 1, the line end is found at
// 5, the position moves to 7, and "00002\r\n" comes back. The text must hold at least that many
// line ends.
std::string FirstLines(const std::string& text, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) pos = text.find("\r\n", pos) + 2;
    return text.substr(0, pos);
}

}  // namespace

TEST(RcConditionDefaults, LoadCaseDefaultsFollowTheModel)
{
    core::CurrentModel.LoadCaseCount = 3;
    TestRc.RcCond = RcCondRec{};
    // These values differ from the load-case defaults, so the checks show which fields are reset
    // (IKAA, BETA1) and which one stays (NEND).
    TestRc.RcCond.NEND = 3;
    TestRc.RcCond.IKAA = 2;
    TestRc.RcCond.BETA1 = 5;
    SetDefaultLoadCaseRC(TestRc.RcCond, core::CurrentModel.LoadCaseCount);
    EXPECT_EQ(TestRc.RcCond.NLoad, 3);
    EXPECT_EQ(TestRc.RcCond.IKAA, 0);
    EXPECT_EQ(TestRc.RcCond.IKBB, 0);
    EXPECT_EQ(TestRc.RcCond.BETA1, 1.0);
    EXPECT_EQ(TestRc.RcCond.BETA2, 1.0);
    EXPECT_EQ(TestRc.RcCond.NEND, 3);
    TestRc.RcCond = RcCondRec{};
}

// The setter is run on a record that already holds values, to fix the border between what it
// resets and what it keeps. BETA1 and BETA2 are reset although DSN.RC1 holds them as well, so that
// file's factors have to be read after these defaults are set.
TEST(RcConditionDefaults, CommonDefaultsLeaveRunStateCasesAndSlabStrengthAlone)
{
    TestRc.RcCond = RcCondRec{};
    TestRc.RcCond.RunMark = 1;
    TestRc.RcCond.NLoad = 4;
    TestRc.RcCond.NEND = 3;
    TestRc.RcCond.IKAA = 1;
    TestRc.RcCond.IKBB = 2;
    TestRc.RcCond.SLABY = 3.5;
    TestRc.RcCond.SLAB = 7.1;
    TestRc.RcCond.BETA1 = 1.2;
    core::CurrentModel.OutputUnits = 1;  // SI: still the kg/cm2 value
    SetDefaultCommonConditionRC(TestRc.RcCond);
    // The model is shared and this test has no fixture, so the unit is set back by hand.
    core::CurrentModel.OutputUnits = 0;
    const RcCondRec& c = TestRc.RcCond;
    EXPECT_EQ(c.RunMark, 1);
    EXPECT_EQ(c.NLoad, 4);
    EXPECT_EQ(c.NEND, 3);
    EXPECT_EQ(c.IKAA, 1);
    EXPECT_EQ(c.IKBB, 2);
    EXPECT_EQ(c.SLABY, 3.5);
    EXPECT_EQ(c.SLAB, 7.1);
    EXPECT_EQ(c.BETA1, 1.0);
    EXPECT_EQ(c.BETA2, 1.0);
    EXPECT_EQ(c.I11, 2);
    EXPECT_EQ(c.I22, 3);
    EXPECT_EQ(c.I3, 1);
    EXPECT_EQ(c.I4, 1);
    EXPECT_EQ(c.I55, 2);
    EXPECT_EQ(c.I66, 3);
    EXPECT_EQ(c.I7, 1);
    EXPECT_EQ(c.I8, 1);
    EXPECT_EQ(c.FCCA, 210.0);
    EXPECT_EQ(c.JFACE, 1);
    EXPECT_EQ(c.NN, 15.0);
    EXPECT_EQ(c.ZHASHII, 6.0);
    EXPECT_EQ(c.ZHARII, 6.0);
    EXPECT_EQ(c.GAMMI, 0.5);
    EXPECT_EQ(c.ICOL, 1);
    EXPECT_EQ(c.IGIR, 1);
    EXPECT_EQ(c.GALFA, 2.0);
    EXPECT_EQ(c.GNALFA, 1.0);
    EXPECT_EQ(c.GCWARI, 1.1);
    EXPECT_EQ(c.SlabBarGrade, 1);
    EXPECT_EQ(c.SlabBarSize, 1);
    EXPECT_EQ(c.SlabBarCount, 10);
    EXPECT_EQ(c.MechanismState, 1);
    EXPECT_EQ(c.ICWARI, 1);
    EXPECT_EQ(c.CWARI, 2);
    EXPECT_EQ(c.MultiLayerFlag, 0);
    TestRc.RcCond = RcCondRec{};
}

TEST_F(RcConditionFiles, LoadCaseFileIsWrittenInItsSixLines)
{
    TestRc.RcCond.NLoad = 4;
    TestRc.RcCond.IKAA = 1;
    TestRc.RcCond.IKBB = 2;
    TestRc.RcCond.BETA1 = 1.2;
    TestRc.RcCond.BETA2 = 0.8;
    // The old file has eight lines and the new one six; writing over it without cutting it off
    // would leave a tail that the comparison catches.
    Put("DSN.RC1", "old file that is replaced whole\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
    WriteRcLoadCaseFile(TestRc.RcCond);
    EXPECT_EQ(Get("DSN.RC1"), kCases);
}

TEST_F(RcConditionFiles, ConditionFileIsWrittenInItsThirtyLinesGradeBeforeSize)
{
    SetDefaultCommonConditionRC(TestRc.RcCond);
    TestRc.RcCond.NEND = 3;
    TestRc.RcCond.SlabBarGrade = 2;
    TestRc.RcCond.SlabBarSize = 3;
    TestRc.RcCond.SLABY = 3.5;  // in no file
    TestRc.RcCond.SLAB = 5.97;
    WriteRcConditionFile(TestRc.RcCond);
    EXPECT_EQ(Get("DSN.RC2"),
              "00002\r\n 3 \r\n 1 \r\n 1 \r\n 2 \r\n 3 \r\n 1 \r\n 1 \r\n 2 \r\n 3 \r\n 1 \r\n 1 \r\n"
              " 210 \r\n 1 \r\n 15 \r\n 6 \r\n 6 \r\n .5 \r\n 1 \r\n 1 \r\n 2 \r\n 1 \r\n 1.1 \r\n"
              " 2 \r\n 3 \r\n 10 \r\n 1 \r\n 1 \r\n 2 \r\n 0 \r\n");
}

// Two ways to fail are tried: a write made to fail by the test hook, and a folder that does not
// exist. Both must reach the caller as KorvelError.
TEST_F(RcConditionFiles, WritersReportAFailedWriteAndKeepTheOldFile)
{
    Put("DSN.RC1", kCases);
    TestRc.RcCond.NLoad = 4;
    // Differs from the 1.2 in the file on disk, so a write that got through in part or in full
    // would show.
    TestRc.RcCond.BETA1 = 3;
    textfile::testing::FailNextWrites(1);
    EXPECT_THROW(WriteRcLoadCaseFile(TestRc.RcCond), KorvelError);
    // Clears the hook so that a count left over cannot fail a write in a later test.
    textfile::testing::FailNextWrites(0);
    EXPECT_EQ(Get("DSN.RC1"), kCases);

    fs::remove_all(m_folder);  // the folder is gone
    EXPECT_THROW(WriteRcConditionFile(TestRc.RcCond), KorvelError);
    fs::create_directories(m_folder);
}

// A file is taken only if its version is 00002, its case count equals the model's, IKAA and IKBB
// do not exceed that count, both factors are above zero and all six lines are there. Otherwise it
// is deleted without a message and the defaults are used.
TEST_F(RcConditionFiles, LoadCaseReaderAcceptsOrDiscardsTheFile)
{
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        int modelCases;
        // True when the file must still be there, byte for byte, after reading. It is false for a
        // rejected file and also where there was none.
        bool kept;
        int nload, ikaa, ikbb;
        double beta1, beta2;
    };
    const Case cases[] = {
        {"missing file gives the defaults", nullptr, 4, false, 4, 0, 0, 1.0, 1.0},
        {"valid file", "00002\r\n 4 \r\n 1 \r\n 2 \r\n 1.2 \r\n .8 \r\n", 4, true, 4, 1, 2, 1.2, 0.8},
        {"numbers without blanks read alike", "00002\r\n4\r\n1\r\n2\r\n1.2\r\n0.8\r\n", 4, true, 4, 1, 2, 1.2,
         0.8},
        {"old version 00001", "00001\r\n 4 \r\n 1 \r\n 2 \r\n 1.2 \r\n .8 \r\n", 4, false, 4, 0, 0, 1.0, 1.0},
        {"written for 3 cases, model has 4", "00002\r\n 3 \r\n 1 \r\n 2 \r\n 1.2 \r\n .8 \r\n", 4, false, 4, 0,
         0, 1.0, 1.0},
        {"IKAA 5 above 4 cases", "00002\r\n 4 \r\n 5 \r\n 2 \r\n 1.2 \r\n .8 \r\n", 4, false, 4, 0, 0, 1.0, 1.0},
        {"IKBB 5 above 4 cases", "00002\r\n 4 \r\n 1 \r\n 5 \r\n 1.2 \r\n .8 \r\n", 4, false, 4, 0, 0, 1.0, 1.0},
        {"IKAA -1 has no lower bound", "00002\r\n 4 \r\n-1 \r\n 2 \r\n 1.2 \r\n .8 \r\n", 4, true, 4, -1, 2, 1.2,
         0.8},
        {"BETA2 0", "00002\r\n 4 \r\n 1 \r\n 2 \r\n 1.2 \r\n 0 \r\n", 4, false, 4, 0, 0, 1.0, 1.0},
        {"BETA2 -1", "00002\r\n 4 \r\n 1 \r\n 2 \r\n 1.2 \r\n-1 \r\n", 4, false, 4, 0, 0, 1.0, 1.0},
        {"BETA1 0", "00002\r\n 4 \r\n 1 \r\n 2 \r\n 0 \r\n 1 \r\n", 4, false, 4, 0, 0, 1.0, 1.0},
        {"five lines only", "00002\r\n 4 \r\n 1 \r\n 2 \r\n 1.2 \r\n", 4, false, 4, 0, 0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(File("DSN.RC1"));
        if (c.file) Put("DSN.RC1", c.file);
        core::CurrentModel.LoadCaseCount = c.modelCases;
        TestRc.RcCond = RcCondRec{};
        // Nine is neither a default nor a value in any row, so a field the reader failed to set
        // shows up.
        TestRc.RcCond.NLoad = 9;
        TestRc.RcCond.IKAA = 9;
        TestRc.RcCond.IKBB = 9;
        TestRc.RcCond.BETA1 = 9;
        TestRc.RcCond.BETA2 = 9;
        // Made before the reader runs so that it catches whatever the reader would show.
        ui::ScriptedUiPort port;  // no message may come
        LoadRcLoadCases(TestRc.RcCond, core::CurrentModel.LoadCaseCount);
        EXPECT_TRUE(port.messages.empty());
        EXPECT_EQ(fs::exists(File("DSN.RC1")), c.kept);
        if (c.kept) {
            EXPECT_EQ(Get("DSN.RC1"), c.file);
        }
        EXPECT_EQ(TestRc.RcCond.NLoad, c.nload);
        EXPECT_EQ(TestRc.RcCond.IKAA, c.ikaa);
        EXPECT_EQ(TestRc.RcCond.IKBB, c.ikbb);
        EXPECT_EQ(TestRc.RcCond.BETA1, c.beta1);
        EXPECT_EQ(TestRc.RcCond.BETA2, c.beta2);
    }
}

// 40000 is above 32767, the largest signed 16-bit number, and counts as an overflow. An IKAA of 5
// is silently thrown away with its file; an overflow is reported once, the file stays as it was,
// and the defaults are used.
TEST_F(RcConditionFiles, LoadCaseReaderReportsAnOverflowAndKeepsTheFile)
{
    const std::string bad = "00002\r\n 4 \r\n 40000 \r\n 2 \r\n 1.2 \r\n .8 \r\n";
    Put("DSN.RC1", bad);
    ui::ScriptedUiPort port;
    // The message expects an answer, so one is queued before the reader is called.
    port.Queue(ui::Answer::Ok);
    LoadRcLoadCases(TestRc.RcCond, core::CurrentModel.LoadCaseCount);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text,
              "エラー番号  6KORVEL でエラーが発生しました。 \rオーバーフローしました。");
    EXPECT_EQ(port.messages[0].title, "エラー");
    EXPECT_EQ(port.messages[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(Get("DSN.RC1"), bad);
    EXPECT_EQ(TestRc.RcCond.IKAA, 0);
    EXPECT_EQ(TestRc.RcCond.BETA1, 1.0);
}

// DSN.RC2 is read first, and the load-case file after it puts its own factors over those from
// DSN.RC2: 1.5 and 1.5 become 1.2 and 0.8. A missing or rejected DSN.RC2 gives the common defaults
// but does not stop DSN.RC1 from being read.
TEST_F(RcConditionFiles, ConditionReaderTakesLines3To30AndThenTheLoadCaseFactors)
{
    struct Case {
        const char* name;
        std::string rc2;  // "" : no file
        const char* rc1;  // nullptr: no file
        bool rc2Kept;
        bool rc1Kept;
        bool commonDefaults;
        double beta1, beta2;
        int nload, ikaa, ikbb;
    };
    // In the last row DSN.RC1 ends after IKAA. NLoad 4 and IKAA 1 have already gone into the
    // record by then and stay, IKBB keeps its earlier 7, and the common conditions fall back to
    // defaults even though DSN.RC2 was good and is kept.
    const Case cases[] = {
        {"both files", kConditions, kCases.c_str(), true, true, false, 1.2, 0.8, 4, 1, 2},
        {"DSN.RC2 alone keeps its factors", kConditions, nullptr, true, false, false, 1.5, 1.5, 7, 7, 7},
        {"DSN.RC2 missing, DSN.RC1 present", "", kCases.c_str(), false, true, true, 1.2, 0.8, 4, 1, 2},
        {"DSN.RC2 00001: deleted, DSN.RC1 still read", "00001" + kConditions.substr(5), kCases.c_str(), false,
         true, true, 1.2, 0.8, 4, 1, 2},
        {"DSN.RC2 of 20 lines: deleted, DSN.RC1 still read", FirstLines(kConditions, 20), kCases.c_str(), false,
         true, true, 1.2, 0.8, 4, 1, 2},
        {"DSN.RC1 short: deleted, common defaults", kConditions, "00002\r\n 4 \r\n 1 \r\n", true, false, true,
         1.0, 1.0, 4, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(File("DSN.RC1"));
        fs::remove(File("DSN.RC2"));
        if (!c.rc2.empty()) Put("DSN.RC2", c.rc2);
        if (c.rc1) Put("DSN.RC1", c.rc1);
        TestRc.RcCond = RcCondRec{};
        TestRc.RcCond.NEND = 3;  // just set by the load-case dialog; line 2 holds 1
        // Sevens mark the fields that only DSN.RC1 can fill; they survive in the row without that
        // file.
        TestRc.RcCond.NLoad = 7;
        TestRc.RcCond.IKAA = 7;
        TestRc.RcCond.IKBB = 7;
        ui::ScriptedUiPort port;
        LoadRcConditions(TestRc.RcCond);
        EXPECT_TRUE(port.messages.empty());
        EXPECT_EQ(fs::exists(File("DSN.RC2")), c.rc2Kept);
        EXPECT_EQ(fs::exists(File("DSN.RC1")), c.rc1Kept);
        const RcCondRec& r = TestRc.RcCond;
        EXPECT_EQ(r.NEND, 3);
        EXPECT_EQ(r.BETA1, c.beta1);
        EXPECT_EQ(r.BETA2, c.beta2);
        EXPECT_EQ(r.NLoad, c.nload);
        EXPECT_EQ(r.IKAA, c.ikaa);
        EXPECT_EQ(r.IKBB, c.ikbb);
        // Four samples are enough here, as each differs from kConditions: 2 against 3, 210 against
        // 240, 1 against 3 and 0 against 1.
        if (c.commonDefaults) {
            EXPECT_EQ(r.I11, 2);
            EXPECT_EQ(r.FCCA, 210.0);
            EXPECT_EQ(r.SlabBarSize, 1);
            EXPECT_EQ(r.MultiLayerFlag, 0);
        } else {
            // Each value checked from here on differs from its common default, so a line that was
            // not read, or was read into the wrong field, is likely to show.
            EXPECT_EQ(r.I11, 3);
            EXPECT_EQ(r.I22, 4);
            EXPECT_EQ(r.I3, 3);
            EXPECT_EQ(r.I4, 5);
            EXPECT_EQ(r.I55, 4);
            EXPECT_EQ(r.I66, 5);
            EXPECT_EQ(r.I7, 2);
            EXPECT_EQ(r.I8, 2);
            EXPECT_EQ(r.FCCA, 240.0);
            EXPECT_EQ(r.JFACE, 0);
            EXPECT_EQ(r.NN, 10.0);
            EXPECT_EQ(r.ZHASHII, 5.0);
            EXPECT_EQ(r.ZHARII, 7.0);
            EXPECT_EQ(r.GAMMI, 0.6);
            EXPECT_EQ(r.ICOL, 3);
            EXPECT_EQ(r.IGIR, 2);
            EXPECT_EQ(r.GALFA, 1.5);
            EXPECT_EQ(r.GNALFA, 1.2);
            EXPECT_EQ(r.GCWARI, 1.3);
            EXPECT_EQ(r.SlabBarGrade, 2);
            EXPECT_EQ(r.SlabBarSize, 3);
            EXPECT_EQ(r.SlabBarCount, 12);
            EXPECT_EQ(r.MechanismState, 4);
            EXPECT_EQ(r.ICWARI, 2);
            EXPECT_EQ(r.CWARI, 3);
            EXPECT_EQ(r.MultiLayerFlag, 1);
        }
    }
}

// An overflow in DSN.RC2 is not handled like a wrong version: the file is kept and one message
// comes. The record still ends with the common defaults and then the factors of DSN.RC1.
TEST_F(RcConditionFiles, ConditionReaderReportsAnOverflowKeepsTheFileAndUsesTheDefaults)
{
    std::string bad = kConditions;
    bad.replace(bad.find(" 3 \r\n 4 \r\n"), 3, " 40000 ");  // line 5, I11
    Put("DSN.RC2", bad);
    Put("DSN.RC1", kCases);
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok);
    TestRc.RcCond.SLABY = 3.0;
    LoadRcConditions(TestRc.RcCond);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text,
              "エラー番号  6KORVEL でエラーが発生しました。 \rオーバーフローしました。");
    EXPECT_EQ(port.messages[0].title, "エラー");
    EXPECT_EQ(Get("DSN.RC2"), bad);
    EXPECT_EQ(TestRc.RcCond.I11, 2);
    EXPECT_EQ(TestRc.RcCond.FCCA, 210.0);
    // The factors would be 1.0 if the defaults were set after DSN.RC1 was read.
    EXPECT_EQ(TestRc.RcCond.BETA1, 1.2);  // DSN.RC1's factors still read
    EXPECT_EQ(TestRc.RcCond.BETA2, 0.8);
    EXPECT_EQ(TestRc.RcCond.SLABY, 3.0);
}

TEST_F(RcConditionFiles, WrittenFilesReadBackIntoTheSameConditions)
{
    SetDefaultCommonConditionRC(TestRc.RcCond);
    TestRc.RcCond.NLoad = 4;
    TestRc.RcCond.NEND = 3;
    TestRc.RcCond.IKAA = 1;
    TestRc.RcCond.IKBB = 2;
    TestRc.RcCond.BETA1 = 1.2;
    TestRc.RcCond.BETA2 = 0.8;
    TestRc.RcCond.FCCA = 22.5;
    TestRc.RcCond.CWARI = 2;
    // A copy, taken before the shared record is emptied, to compare with afterwards.
    const RcCondRec written = TestRc.RcCond;
    WriteRcLoadCaseFile(TestRc.RcCond);
    WriteRcConditionFile(TestRc.RcCond);
    TestRc.RcCond = RcCondRec{};
    // Has to be set again by hand, as LoadRcConditions does not take NEND from the file.
    TestRc.RcCond.NEND = 3;
    ui::ScriptedUiPort port;
    // Works only because NLoad was written as 4, the fixture's case count; with another number the
    // reader would delete the file and the factors would be lost.
    LoadRcLoadCases(TestRc.RcCond, core::CurrentModel.LoadCaseCount);
    LoadRcConditions(TestRc.RcCond);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(TestRc.RcCond.FCCA, written.FCCA);
    EXPECT_EQ(TestRc.RcCond.BETA1, 1.2);
    EXPECT_EQ(TestRc.RcCond.BETA2, 0.8);
    EXPECT_EQ(TestRc.RcCond.IKBB, 2);
    EXPECT_EQ(TestRc.RcCond.GCWARI, written.GCWARI);
    EXPECT_EQ(TestRc.RcCond.SlabBarCount, written.SlabBarCount);
}
