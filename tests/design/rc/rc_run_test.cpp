// The RC design run in temporary folders: the listing from scratch with its
// conditions block, the member rows in order, SIG_RC, the five copies in the
// result folder and the run's messages; and the ratio file's reader and writer.
#include "design/rc/rc_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/model.h"
#include "core/paths.h"
#include "design/rc/rc_conditions.h"
#include "design/rc/rc_conditions_block.h"
#include "design/rc/rc_members.h"
#include "design/rc/rc_ratio.h"
#include "platform/error.h"
#include "platform/ui_port.h"
#include "rc_test_support.h"

using namespace korvel::design::rc;
namespace core = korvel::core;
namespace ui = korvel::ui;
namespace fs = std::filesystem;
using rctest::ReadBytes;
using rctest::WriteBytes;

namespace {

const char* const kCopied[] = {"DSN.RC2", "DSN.RC1", "DSN.RC3", "DSNRC", "SIG_RC"};

// Three elements 10, 20, 30 with girder rows: 10 passes its checks, 20 is too
// shallow for its covers, 30 has a negative face length.
class RcRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = {core::AnalysisWorkFolder, core::DataRoot, core::ProjectFolder, core::ModelFile};
        m_savedCount = core::CurrentModel.ElementCount;
        fs::create_directories(Work());
        fs::create_directories(Results());
        core::AnalysisWorkFolder = (m_dir.path / "AN").string() + "/";
        core::DataRoot = m_dir.Slash();
        core::ProjectFolder = "P.kor/";
        core::ModelFile = "m.inp";
        core::CurrentModel.ElementCount = 3;
        core::CurrentModel.OutputUnits = 0;
        SetDefaultCommonConditionRC();
        RcCond.RunMark = 0;
        RcCond.NLoad = 1;
        RcCond.NEND = 1;
        RcCond.IKAA = 1;
        RcCond.BETA1 = 1;
        RcCond.BETA2 = 1;
        RcCond.SLABY = 3;
        RcCond.JFACE = 0;  // face lengths are checked
        RcMembers.assign(4, RcMemberRec{});
        for (int i = 1; i <= 3; ++i) {
            RcMemberRec& r = RcMembers[i];
            r.ElemNo = 10 * i;
            r.ISS = 0;
            r.BB = 40;
            r.DD = 70;
            r.ZL = 6;
            r.Forces.resize(2);
        }
        RcMembers[2].DD = 12;
        RcMembers[3].XA = -0.1;
        for (const char* name : {"DSN.RC1", "DSN.RC2", "DSN.RC3"})
            WriteBytes(Work() / name, std::string("data of ") + name + "\r\n");
    }
    void TearDown() override {
        core::AnalysisWorkFolder = m_saved[0];
        core::DataRoot = m_saved[1];
        core::ProjectFolder = m_saved[2];
        core::ModelFile = m_saved[3];
        core::CurrentModel.ElementCount = m_savedCount;
        RcMembers.clear();
        RcRatio.clear();
        RcCond = RcCondRec{};
    }
    fs::path Work() const { return m_dir.path / "AN"; }
    fs::path Results() const { return m_dir.path / "P.kor" / "m.ANA"; }
    std::string Listing() const { return (Work() / "DSNRC").string(); }
    std::string ConditionsBytes() const { return rctest::Cp932Lines(RcConditionLines(RcCond)); }
    std::string Blocks20And30() const {
        return rctest::ErrorBlock("20", "梁せいまたはかぶり厚が不正です.", "DD = 12  2*ZHARII = 12") +
               rctest::ErrorBlock("30", "Ｉ端フェース長が負です.", "XA = -0.1");
    }

    rctest::TempFolder m_dir;
    std::vector<std::string> m_saved;
    int m_savedCount = 0;
    ui::ScriptedUiPort port;
};

}  // namespace

TEST_F(RcRun, ListingHoldsConditionsThenEachFailedMemberInRowOrder) {
    RcRatio.assign(4, 9.0);
    ASSERT_TRUE(RunRcDesign());
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(RcCond.RunMark, 1);
    EXPECT_EQ(ReadBytes(Listing()), ConditionsBytes() + Blocks20And30());
    EXPECT_EQ(RcRatio, (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(ReadBytes(Work() / "SIG_RC"), " 0 \r\n 0 \r\n 0 \r\n");
}

TEST_F(RcRun, AllRowsSkippedGiveTheConditionsBlockAloneAndZeros) {
    for (int i = 1; i <= 3; ++i) RcMembers[i].Skip = static_cast<std::int16_t>(i == 2 ? -1 : i);
    ASSERT_TRUE(RunRcDesign());
    EXPECT_EQ(ReadBytes(Listing()), ConditionsBytes());
    EXPECT_EQ(ReadBytes(Work() / "SIG_RC"), " 0 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(ReadBytes(Results() / "SIG_RC"), " 0 \r\n 0 \r\n 0 \r\n");
}

TEST_F(RcRun, SecondRunStartsAfreshAndStaleRatiosGo) {
    WriteBytes(Work() / "SIG_RC", " 5 \r\n 6 \r\n 7 \r\n");
    WriteBytes(Listing(), "old listing\r\n");
    ASSERT_TRUE(RunRcDesign());
    RcMembers[2].Skip = 1;
    ASSERT_TRUE(RunRcDesign());
    EXPECT_EQ(ReadBytes(Listing()),
              ConditionsBytes() + rctest::ErrorBlock("30", "Ｉ端フェース長が負です.", "XA = -0.1"));
    EXPECT_EQ(ReadBytes(Work() / "SIG_RC"), " 0 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(RcRatio, (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(RcRun, FiveCopiesAreByteIdenticalAndReplaceOldOnes) {
    WriteBytes(Work() / "OTHER", "other\r\n");
    for (const char* name : kCopied) WriteBytes(Results() / name, "stale");
    ASSERT_TRUE(RunRcDesign());
    for (const char* name : kCopied) {
        ASSERT_TRUE(fs::exists(Work() / name)) << name;
        EXPECT_EQ(ReadBytes(Results() / name), ReadBytes(Work() / name)) << name;
    }
    EXPECT_FALSE(fs::exists(Results() / "OTHER"));
    for (const auto& entry : fs::directory_iterator(Results()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left: " << entry.path();
}

TEST_F(RcRun, ListingThatIsAFolderIsReportedAndNothingIsCopied) {
    fs::create_directories(Work() / "DSNRC");
    WriteBytes(Work() / "SIG_RC", " 5 \r\n");
    RcRatio.assign(4, 9.0);
    port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(RunRcDesign());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "断面算定結果を書き込めませんでした\n" + Listing());
    EXPECT_EQ(port.messages[0].title, "断面算定");
    EXPECT_TRUE(fs::is_directory(Work() / "DSNRC"));
    EXPECT_FALSE(fs::exists(Work() / "SIG_RC"));
    EXPECT_EQ(RcRatio, (std::vector<double>{0, 0, 0, 0}));
    for (const char* name : kCopied) EXPECT_FALSE(fs::exists(Results() / name)) << name;
}

TEST_F(RcRun, RatioFileThatCannotBeWrittenRemovesTheListing) {
    fs::create_directories(Work() / "SIG_RC");
    port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(RunRcDesign());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "断面算定結果を書き込めませんでした\n" + Listing());
    EXPECT_FALSE(fs::exists(Listing()));
    for (const char* name : kCopied) EXPECT_FALSE(fs::exists(Results() / name)) << name;
}

TEST_F(RcRun, MissingConditionFileIsNamedAndTheOthersAreCopied) {
    fs::remove(Work() / "DSN.RC1");
    port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(RunRcDesign());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text,
              "断面算定結果を結果フォルダにコピーできませんでした\n" + core::ResultFolderPath() + "\nDSN.RC1");
    EXPECT_EQ(port.messages[0].title, "断面算定");
    EXPECT_FALSE(fs::exists(Results() / "DSN.RC1"));
    for (const char* name : {"DSN.RC2", "DSN.RC3", "DSNRC", "SIG_RC"})
        EXPECT_EQ(ReadBytes(Results() / name), ReadBytes(Work() / name)) << name;
}

TEST_F(RcRun, MissingResultFolderNamesAllFiveInOrderAndIsNotCreated) {
    fs::remove_all(Results());
    port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(RunRcDesign());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "断面算定結果を結果フォルダにコピーできませんでした\n" +
                                         core::ResultFolderPath() + "\nDSN.RC2\nDSN.RC1\nDSN.RC3\nDSNRC\nSIG_RC");
    EXPECT_FALSE(fs::exists(Results()));
    EXPECT_EQ(ReadBytes(Listing()), ConditionsBytes() + Blocks20And30());
}

// The ratio file on its own.
class RcRatioFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = core::AnalysisWorkFolder;
        m_savedCount = core::CurrentModel.ElementCount;
        core::AnalysisWorkFolder = m_dir.Slash();
    }
    void TearDown() override {
        core::AnalysisWorkFolder = m_saved;
        core::CurrentModel.ElementCount = m_savedCount;
        RcMembers.clear();
        RcRatio.clear();
    }
    fs::path File() const { return m_dir.path / "SIG_RC"; }
    rctest::TempFolder m_dir;
    std::string m_saved;
    int m_savedCount = 0;
};

TEST_F(RcRatioFile, EntriesFollowRowIndicesInThePlainForm) {
    RcMembers.assign(6, RcMemberRec{});
    for (int i = 1; i <= 5; ++i) RcMembers[i].ElemNo = 10 * i;
    RcRatio = {0, 87.5, -2.5, 0.2, 123456789.25};  // one entry short of the rows
    LoadSaveRcRatio(1);
    EXPECT_EQ(ReadBytes(File()), " 87.5 \r\n-2.5 \r\n .2 \r\n 123456789.25 \r\n 0 \r\n");
}

TEST_F(RcRatioFile, LoadingReadsUpToTheFirstBadLine) {
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no file
        std::vector<double> want;
    };
    const Case cases[] = {
        {"three lines for five elements", " 1 \r\n 2.5 \r\n 3 \r\n", {0, 1, 2.5, 3, 0, 0}},
        {"text on line 2", " 1 \r\nabc\r\n 3 \r\n 4 \r\n 5 \r\n", {0, 1, 0, 0, 0, 0}},
        {"a number with text after it", " 1 \r\n 2x \r\n 3 \r\n", {0, 1, 0, 0, 0, 0}},
        {"no file", nullptr, {0, 0, 0, 0, 0, 0}},
        {"more lines than elements", "1\n2\n3\n4\n5\n6\n7\n", {0, 1, 2, 3, 4, 5}},
        {"an empty file", "", {0, 0, 0, 0, 0, 0}},
    };
    core::CurrentModel.ElementCount = 5;
    for (const auto& c : cases) {
        fs::remove(File());
        if (c.bytes) WriteBytes(File(), c.bytes);
        RcRatio.assign(9, 7.0);
        LoadSaveRcRatio(0);
        EXPECT_EQ(RcRatio, c.want) << c.name;
    }
}

TEST_F(RcRatioFile, FailedWriteKeepsTheOldFileAndRaisesTheFileError) {
    RcMembers.assign(2, RcMemberRec{});
    RcRatio = {0, 1};
    WriteBytes(File(), " 3 \r\n");
    korvel::textfile::testing::FailNextWrites(1);
    try {
        LoadSaveRcRatio(1);
        ADD_FAILURE() << "no error";
    } catch (const korvel::KorvelError& e) {
        EXPECT_EQ(e.Number(), 75);
    }
    korvel::textfile::testing::FailNextWrites(0);
    EXPECT_EQ(ReadBytes(File()), " 3 \r\n");
}
