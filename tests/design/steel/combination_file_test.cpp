// The steel load-combination file DSN.S1: written byte for byte, read back,
// and the reader's answers to hand-typed files.
#include "design/steel/combination_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/model.h"
#include "core/paths.h"
#include "design/steel/steel_records.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"
#include "steel_test_support.h"

using namespace korvel;
using namespace korvel::steel;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty work folder and a model of two load cases. The writer and reader get no
// path from the caller: they find the file through the global work folder, so SetUp redirects that
// and TearDown puts it back.
class SteelCombinationFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name in the folder name keeps the tests of one run apart.
        m_folder = fs::temp_directory_path() /
                   ("korvel_dsn_s1_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run may have left the folder behind, and an old DSN.S1 would spoil the tests
        // that expect no file.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_savedFolder = core::AnalysisWorkFolder;
        m_savedCases = core::CurrentModel.LoadCaseCount;
        core::AnalysisWorkFolder = m_folder.string() + "/";
        core::CurrentModel.LoadCaseCount = 2;
        // The record is shared by all tests, so it is reset both here and in TearDown.
        steeltest::TestSteel.SteelCond = SteelCondRec{};
    }
    void TearDown() override {
        core::AnalysisWorkFolder = m_savedFolder;
        core::CurrentModel.LoadCaseCount = m_savedCases;
        steeltest::TestSteel.SteelCond = SteelCondRec{};
        fs::remove_all(m_folder);
    }
    fs::path File() const { return m_folder / "DSN.S1"; }
    // Binary mode keeps CR LF as typed. The temporary stream closes at the end of the statement,
    // so the bytes are on disk before the reader opens the file.
    void Put(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }
    std::string Get() const { return korvel::testsupport::ReadBytes(File()); }
    // Something that is not the defaults, so that a reset shows.
    static void Scribble() {
        // 7 and 5 match none of the load-case counts used in these tests, so a record left at its
        // old size is noticed.
        steeltest::TestSteel.SteelCond.SizeFor(7, 5);
        steeltest::TestSteel.SteelCond.Factor.At(1, 1) = 9;
        steeltest::TestSteel.SteelCond.FaceFlag[1] = 1;
    }
    // The defaults: one combination, with every face flag and factor 0. Arrays have one element
    // more than there are load cases, because cases and combinations count from 1; the unused
    // index 0 must be zero as well.
    static void ExpectDefaults(int nLoad) {
        EXPECT_EQ(steeltest::TestSteel.SteelCond.NLoad, nLoad);
        EXPECT_EQ(steeltest::TestSteel.SteelCond.NEND, 1);
        // The sizes are asserted before the loops index the arrays. A failed ASSERT leaves this
        // helper only, and the calling test goes on.
        ASSERT_EQ(steeltest::TestSteel.SteelCond.FaceFlag.size(), static_cast<std::size_t>(nLoad) + 1);
        for (auto f : steeltest::TestSteel.SteelCond.FaceFlag) EXPECT_EQ(f, 0);
        ASSERT_EQ(steeltest::TestSteel.SteelCond.Factor.Rows(), 2u);
        ASSERT_EQ(steeltest::TestSteel.SteelCond.Factor.Cols(), static_cast<std::size_t>(nLoad) + 1);
        for (std::size_t j = 0; j < 2; ++j)
            for (std::size_t i = 0; i <= static_cast<std::size_t>(nLoad); ++i) EXPECT_EQ(steeltest::TestSteel.SteelCond.Factor.At(j, i), 0.0);
    }
    fs::path m_folder;
    std::string m_savedFolder;
    int m_savedCases = 0;
};

// Two cases, two combinations: 1.0 x case 1 + 1.0 x case 2 and
// 1.0 x case 1 - 0.5 x case 2; face stresses of case 1 only. The factors
// run case by case.
const std::string kExample = "00002\r\n 2 \r\n 2 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 1 \r\n-.5 \r\n";

}  // namespace

TEST_F(SteelCombinationFile, WritesTheExampleByteForByteAndReadsItBack)
{
    steeltest::TestSteel.SteelCond.SizeFor(2, 2);
    steeltest::TestSteel.SteelCond.FaceFlag[1] = 1;
    steeltest::TestSteel.SteelCond.Factor.At(1, 1) = 1.0;
    steeltest::TestSteel.SteelCond.Factor.At(1, 2) = 1.0;
    steeltest::TestSteel.SteelCond.Factor.At(2, 1) = 1.0;
    // Factor is indexed by combination, then load case: this is combination 2, case 2, the last
    // number of the file, written as -.5 without a leading zero.
    steeltest::TestSteel.SteelCond.Factor.At(2, 2) = -0.5;
    WriteSteelCombinations(steeltest::TestSteel.SteelCond);
    EXPECT_EQ(Get(), kExample);

    Scribble();
    // The port is never passed on: while it exists it receives the reader's messages, so it has to
    // be created before the load.
    ui::ScriptedUiPort port;
    LoadSteelCombinations(steeltest::TestSteel.SteelCond, core::CurrentModel.LoadCaseCount);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(steeltest::TestSteel.SteelCond.NLoad, 2);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.NEND, 2);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.FaceFlag[1], 1);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.FaceFlag[2], 0);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.Factor.At(1, 1), 1.0);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.Factor.At(2, 1), 1.0);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.Factor.At(1, 2), 1.0);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.Factor.At(2, 2), -0.5);
    // Reading an accepted file leaves its bytes alone.
    EXPECT_EQ(Get(), kExample);
}

TEST_F(SteelCombinationFile, KeepsOtherConditionsWhenReading)
{
    Put(kExample);
    // IWELD and SCARAP are not part of DSN.S1, so loading must change the combination fields of
    // the record only.
    steeltest::TestSteel.SteelCond.IWELD = 2;
    steeltest::TestSteel.SteelCond.SCARAP = 0.7;
    LoadSteelCombinations(steeltest::TestSteel.SteelCond, core::CurrentModel.LoadCaseCount);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.IWELD, 2);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.SCARAP, 0.7);
}

TEST_F(SteelCombinationFile, ReadsShortNumberForms)
{
    // Four different factors show the order in the file: .5 and -.25 are case 1 of combinations 1
    // and 2, 1E-05 and 1.5 are case 2 of the same combinations.
    Put("00002\r\n 2 \r\n 2 \r\n 0 \r\n 1 \r\n .5 \r\n-.25 \r\n 1E-05 \r\n 1.5 \r\n");
    LoadSteelCombinations(steeltest::TestSteel.SteelCond, core::CurrentModel.LoadCaseCount);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.FaceFlag[2], 1);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.Factor.At(1, 1), 0.5);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.Factor.At(2, 1), -0.25);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.Factor.At(1, 2), 0.00001);
    EXPECT_EQ(steeltest::TestSteel.SteelCond.Factor.At(2, 2), 1.5);
}

TEST_F(SteelCombinationFile, SilentReaderCases)
{
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        int modelCases;
        bool kept;
        int nEnd;  // -1: the defaults
    };
    // Files the reader handles without a message. A wrong version, another number of load cases or
    // too few values deletes the file and gives the defaults. With 2 cases and 2 combinations four
    // factors are needed, so three count as cut. 0 and 20 combinations are both accepted.
    const Case cases[] = {
        {"no file stays absent", nullptr, 2, false, -1},
        {"another version is deleted", "00001\r\n 2 \r\n 2 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 1 \r\n-.5 \r\n", 2, false, -1},
        {"3 cases in a model of 4 is deleted", "00002\r\n 3 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n 1 \r\n", 4,
         false, -1},
        {"cut after the face flags is deleted", "00002\r\n 2 \r\n 2 \r\n 1 \r\n 0 \r\n", 2, false, -1},
        {"cut inside the factors is deleted", "00002\r\n 2 \r\n 2 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 1 \r\n", 2, false, -1},
        {"an empty file is deleted", "", 2, false, -1},
        {"no combinations is accepted", "00002\r\n 2 \r\n 0 \r\n 1 \r\n 1 \r\n", 2, true, 0},
        {"twenty combinations are accepted",
         "00002\r\n 1 \r\n 20 \r\n 0 \r\n"
         " 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n"
         " 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n",
         1, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case left, so that the case without a file really starts with
        // none.
        fs::remove(File());
        if (c.file) Put(c.file);
        core::CurrentModel.LoadCaseCount = c.modelCases;
        Scribble();
        ui::ScriptedUiPort port;  // no message may come
        LoadSteelCombinations(steeltest::TestSteel.SteelCond, core::CurrentModel.LoadCaseCount);
        EXPECT_TRUE(port.messages.empty());
        EXPECT_EQ(fs::exists(File()), c.kept);
        if (c.kept) { EXPECT_EQ(Get(), c.file); }
        if (c.nEnd < 0) {
            // The defaults are sized by the model, not by the file: a file of 3 cases in a model
            // of 4 leaves 4.
            ExpectDefaults(c.modelCases);
        } else {
            EXPECT_EQ(steeltest::TestSteel.SteelCond.NEND, c.nEnd);
            EXPECT_EQ(steeltest::TestSteel.SteelCond.NLoad, c.modelCases);
        }
    }
}

TEST_F(SteelCombinationFile, ReportsReadErrorsAndKeepsTheFile)
{
    struct Case {
        const char* name;
        const char* file;
        const char* message;
    };
    // Here the values are present but unusable: error 13 for text that is no number, 9 for a
    // combination count outside the limits (21 or -1), 6 for 40000, which exceeds the 16-bit
    // maximum of 32767. Unlike the silent cases, the file stays.
    const Case cases[] = {
        {"letters in a face flag", "00002\r\n 2 \r\n 2 \r\n ab \r\n 0 \r\n 1 \r\n 1 \r\n 1 \r\n-.5 \r\n",
         "エラー番号  13KORVEL でエラーが発生しました。 \r型が一致しません。"},
        {"letters in a factor", "00002\r\n 2 \r\n 1 \r\n 1 \r\n 0 \r\n 1x \r\n 1 \r\n",
         "エラー番号  13KORVEL でエラーが発生しました。 \r型が一致しません。"},
        {"21 combinations", "00002\r\n 2 \r\n 21 \r\n 1 \r\n 0 \r\n",
         "エラー番号  9KORVEL でエラーが発生しました。 \rインデックスが有効範囲にありません。"},
        {"a negative count", "00002\r\n 2 \r\n-1 \r\n 1 \r\n 0 \r\n",
         "エラー番号  9KORVEL でエラーが発生しました。 \rインデックスが有効範囲にありません。"},
        {"a flag beyond 16 bits", "00002\r\n 2 \r\n 1 \r\n 40000 \r\n 0 \r\n 1 \r\n 1 \r\n",
         "エラー番号  6KORVEL でエラーが発生しました。 \rオーバーフローしました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.file);
        Scribble();
        ui::ScriptedUiPort port;
        // The answer to the message box is queued before the load, as the box appears during it.
        port.Queue(ui::Answer::Ok);
        LoadSteelCombinations(steeltest::TestSteel.SteelCond, core::CurrentModel.LoadCaseCount);
        // Asserted, because the lines below read messages[0].
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, c.message);
        EXPECT_EQ(port.messages[0].title, "エラー");
        EXPECT_EQ(port.messages[0].buttons, ui::Buttons::Ok);
        EXPECT_EQ(Get(), c.file);
        ExpectDefaults(2);
    }
}

TEST_F(SteelCombinationFile, DefaultsFollowTheModel)
{
    core::CurrentModel.LoadCaseCount = 3;
    Scribble();
    // Sets the record in memory only; no DSN.S1 may appear in the work folder.
    SetDefaultSteelCombinations(steeltest::TestSteel.SteelCond, core::CurrentModel.LoadCaseCount);
    ExpectDefaults(3);
    EXPECT_FALSE(fs::exists(File()));
}
