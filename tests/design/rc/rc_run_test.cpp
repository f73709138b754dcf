// The RC design run in temporary folders: the listing from scratch with its
// conditions block, the member rows in order, SIG_RC, the five copies in the
// result folder and the run's messages; and the ratio file's reader and writer.
#include "design/rc/rc_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/model.h"
#include "core/paths.h"
#include "design/common/listing_file.h"
#include "design/rc/rc_conditions.h"
#include "design/rc/rc_conditions_block.h"
#include "design/rc/rc_member_rows.h"
#include "design/rc/rc_members.h"
#include "design/rc/rc_ratio.h"
#include "design/rc/rc_result.h"
#include "design/rc/rc_result_print.h"
#include "platform/error.h"
#include "platform/ui_port.h"
#include "rc_test_support.h"

using namespace korvel::design::rc;
using rctest::TestRc;
namespace core = korvel::core;
namespace ui = korvel::ui;
namespace fs = std::filesystem;
using rctest::ReadBytes;
using rctest::WriteBytes;

namespace {

const char* const kCopied[] = {"DSN.RC2", "DSN.RC1", "DSN.RC3", "DSNRC", "SIG_RC"};

// Three elements 10, 20, 30 with girder rows: 10 passes its checks and is
// designed (no forces: the minimum shear reinforcement, ratio 0.2), 20 is too
// shallow for its covers, 30 has a negative face length. The result printer
// writes a marker line.
class RcRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = {core::AnalysisWorkFolder, core::DataRoot, core::ProjectFolder, core::ModelFile};
        fs::create_directories(Work());
        fs::create_directories(Results());
        core::AnalysisWorkFolder = (m_dir.path / "AN").string() + "/";
        core::DataRoot = m_dir.Slash();
        core::ProjectFolder = "P.kor/";
        core::ModelFile = "m.inp";
        TestRc.Model = rctest::AnalysedUnits(0);
        TestRc.Model.ElementCount = 3;
        SetDefaultCommonConditionRC(TestRc.RcCond);
        TestRc.RcCond.RunMark = 0;
        TestRc.RcCond.NLoad = 1;
        TestRc.RcCond.NEND = 1;
        TestRc.RcCond.IKAA = 1;
        TestRc.RcCond.BETA1 = 1;
        TestRc.RcCond.BETA2 = 1;
        TestRc.RcCond.SLABY = 3;
        TestRc.RcCond.JFACE = 0;  // face lengths are checked
        TestRc.RcMembers.assign(4, RcMemberRec{});
        for (int i = 1; i <= 3; ++i) {
            RcMemberRec& r = TestRc.RcMembers[i];
            r.ElemNo = 10 * i;
            r.ISS = 0;
            r.BB = 40;
            r.DD = 70;
            r.ZL = 6;
            r.Forces.resize(2);
        }
        TestRc.RcMembers[2].DD = 12;
        TestRc.RcMembers[3].XA = -0.1;
        for (const char* name : {"DSN.RC1", "DSN.RC2", "DSN.RC3"})
            WriteBytes(Work() / name, std::string("data of ") + name + "\r\n");
    }
    void TearDown() override {
        core::AnalysisWorkFolder = m_saved[0];
        core::DataRoot = m_saved[1];
        core::ProjectFolder = m_saved[2];
        core::ModelFile = m_saved[3];
        TestRc.RcMembers.clear();
        TestRc.RcRatio.clear();
        TestRc.RcCond = RcCondRec{};
        TestRc.Model = core::ModelUnits{};
    }
    fs::path Work() const { return m_dir.path / "AN"; }
    fs::path Results() const { return m_dir.path / "P.kor" / "m.ANA"; }
    std::string Listing() const { return (Work() / "DSNRC").string(); }
    std::string ConditionsBytes() const { return rctest::Cp932Lines(RcConditionLines(TestRc.Model, TestRc.RcCond)); }
    std::string Blocks20And30() const {
        return "result 10\r\n" + rctest::ErrorBlock("20", "梁せいまたはかぶり厚が不正です.", "DD = 12  2*ZHARII = 12") +
               rctest::ErrorBlock("30", "Ｉ端フェース長が負です.", "XA = -0.1");
    }

    rctest::TempFolder m_dir;
    std::vector<std::string> m_saved;
    ui::ScriptedUiPort port;
    // The run's printer: a marker line for each result block.
    RcResultPrinter print = [](const std::string& path, RcResultRec& rec) {
        korvel::design::AppendListing(path, {"result " + std::to_string(rec.ElementNumber)});
    };
};

}  // namespace

TEST_F(RcRun, ListingHoldsConditionsThenEachMemberInRowOrder) {
    TestRc.RcRatio.assign(4, 9.0);
    ASSERT_TRUE(RunRcDesign(TestRc, print));
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(TestRc.RcCond.RunMark, 1);
    EXPECT_EQ(ReadBytes(Listing()), ConditionsBytes() + Blocks20And30());
    // Members 20 and 30 failed their input checks: -2, shown as エラー.
    EXPECT_EQ(TestRc.RcRatio, (std::vector<double>{0, 0.2, -2, -2}));
    EXPECT_EQ(ReadBytes(Work() / "SIG_RC"), " .2 \r\n-2 \r\n-2 \r\n");
}

TEST_F(RcRun, NoResultPrinterIsAProgrammingErrorBeforeAnyFileIsTouched) {
    WriteBytes(Listing(), "old listing\r\n");
    EXPECT_THROW(RunRcDesign(TestRc, RcResultPrinter{}), std::logic_error);
    EXPECT_EQ(ReadBytes(Listing()), "old listing\r\n");
}

// Members whose analysed sections are not B×D: the one to be run is not
// designed (no error block naming BB), and the listing ends with the block
// naming both with their sections.
TEST_F(RcRun, MembersOfAnotherMaterialAreNotDesignedAndTheListingSaysWhy) {
    TestRc.RcMembers[2].Skip = 1;
    TestRc.RcMembers[3].BB = 0;
    const std::vector<OtherMaterialMember> others = {{2, 20, "Ｈ形鋼 400x200x8x13"}, {3, 30, "木材 208"}};
    ASSERT_TRUE(RunRcDesign(TestRc, print, {}, others));
    const std::string rule = " " + std::string(74, '#');
    EXPECT_EQ(ReadBytes(Listing()),
              ConditionsBytes() + "result 10\r\n" +
                  rctest::Cp932Lines({" ", rule,
                                      "   次の部材は、解析モデルの断面がＢｘＤ（鉄筋コンクリート）でないため、算定していません.",
                                      "   部材番号 20  解析モデルの断面 Ｈ形鋼 400x200x8x13",
                                      "   部材番号 30  解析モデルの断面 木材 208", rule, " "}));
    EXPECT_EQ(TestRc.RcRatio, (std::vector<double>{0, 0.2, 0, 0}));
}

TEST_F(RcRun, AllRowsSkippedGiveTheConditionsBlockAloneAndZeros) {
    for (int i = 1; i <= 3; ++i) TestRc.RcMembers[i].Skip = static_cast<std::int16_t>(i == 2 ? -1 : i);
    ASSERT_TRUE(RunRcDesign(TestRc, print));
    EXPECT_EQ(ReadBytes(Listing()), ConditionsBytes());
    EXPECT_EQ(ReadBytes(Work() / "SIG_RC"), " 0 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(ReadBytes(Results() / "SIG_RC"), " 0 \r\n 0 \r\n 0 \r\n");
}

TEST_F(RcRun, SecondRunStartsAfreshAndStaleRatiosGo) {
    WriteBytes(Work() / "SIG_RC", " 5 \r\n 6 \r\n 7 \r\n");
    WriteBytes(Listing(), "old listing\r\n");
    ASSERT_TRUE(RunRcDesign(TestRc, print));
    EXPECT_EQ(ReadBytes(Work() / "SIG_RC"), " .2 \r\n-2 \r\n-2 \r\n");
    TestRc.RcMembers[1].Skip = 1;
    TestRc.RcMembers[2].Skip = 1;
    ASSERT_TRUE(RunRcDesign(TestRc, print));
    EXPECT_EQ(ReadBytes(Listing()),
              ConditionsBytes() + rctest::ErrorBlock("30", "Ｉ端フェース長が負です.", "XA = -0.1"));
    EXPECT_EQ(ReadBytes(Work() / "SIG_RC"), " 0 \r\n 0 \r\n-2 \r\n");
    EXPECT_EQ(TestRc.RcRatio, (std::vector<double>{0, 0, 0, -2}));
}

TEST_F(RcRun, FiveCopiesAreByteIdenticalAndReplaceOldOnes) {
    WriteBytes(Work() / "OTHER", "other\r\n");
    for (const char* name : kCopied) WriteBytes(Results() / name, "stale");
    ASSERT_TRUE(RunRcDesign(TestRc, print));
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
    TestRc.RcRatio.assign(4, 9.0);
    port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(RunRcDesign(TestRc, print));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "断面算定結果を書き込めませんでした\n" + Listing());
    EXPECT_EQ(port.messages[0].title, "断面算定");
    EXPECT_TRUE(fs::is_directory(Work() / "DSNRC"));
    EXPECT_FALSE(fs::exists(Work() / "SIG_RC"));
    EXPECT_EQ(TestRc.RcRatio, (std::vector<double>{0, 0, 0, 0}));
    for (const char* name : kCopied) EXPECT_FALSE(fs::exists(Results() / name)) << name;
}

TEST_F(RcRun, RatioFileThatCannotBeWrittenRemovesTheListing) {
    fs::create_directories(Work() / "SIG_RC");
    port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(RunRcDesign(TestRc, print));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "断面算定結果を書き込めませんでした\n" + Listing());
    EXPECT_FALSE(fs::exists(Listing()));
    for (const char* name : kCopied) EXPECT_FALSE(fs::exists(Results() / name)) << name;
}

// The run's files replace the previous run's as one set: a condition file
// missing from the work folder leaves every file of the previous set in the
// result folder, and the message names the set.
TEST_F(RcRun, AMissingConditionFileLeavesThePreviousSetWholeAndNamesTheSet) {
    const std::vector<std::string> set = {"DSN.RC2", "DSN.RC1", "DSN.RC3", "DSNRC", "DSNRC.TABLES", "SIG_RC"};
    for (const std::string& name : set) WriteBytes(Results() / name, "previous " + name);
    fs::remove(Work() / "DSN.RC1");
    port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(RunRcDesign(TestRc, print));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "断面算定結果を結果フォルダにコピーできませんでした\n" + core::ResultFolderPath() +
                                         "\nDSN.RC2\nDSN.RC1\nDSN.RC3\nDSNRC\nDSNRC.TABLES\nSIG_RC");
    EXPECT_EQ(port.messages[0].title, "断面算定");
    for (const std::string& name : set) EXPECT_EQ(ReadBytes(Results() / name), "previous " + name) << name;
}

TEST_F(RcRun, MissingResultFolderNamesTheSetInOrderAndIsNotCreated) {
    fs::remove_all(Results());
    port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(RunRcDesign(TestRc, print));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "断面算定結果を結果フォルダにコピーできませんでした\n" + core::ResultFolderPath() +
                                         "\nDSN.RC2\nDSN.RC1\nDSN.RC3\nDSNRC\nDSNRC.TABLES\nSIG_RC");
    EXPECT_FALSE(fs::exists(Results()));
    EXPECT_EQ(ReadBytes(Listing()), ConditionsBytes() + Blocks20And30());
}

// ---- A whole run with the member design -----------------------------------

namespace {

// A girder (element 10) and a column (element 20) designed to the end with
// NEND 3 and the mechanism formula for both, and an element 30 that fails a
// check.
void SetUpDesignRows() {
    TestRc.RcCond.NLoad = 2;
    TestRc.RcCond.NEND = 3;
    TestRc.RcCond.IKAA = 1;
    TestRc.RcCond.IKBB = 2;
    TestRc.RcCond.ICOL = 2;
    TestRc.RcCond.IGIR = 2;
    TestRc.RcCond.GNALFA = 3;
    TestRc.RcCond.I4 = 2;  // D13 hoops; stirrups D10
    TestRc.RcMembers.assign(4, RcMemberRec{});
    RcMemberRec& girder = TestRc.RcMembers[1];
    girder.ElemNo = 10;
    girder.ISS = 0;
    girder.BB = 25;
    girder.DD = 60;
    girder.ZL = 4;
    girder.Forces.resize(3);
    girder.Forces[1][kForceQI] = 5;
    girder.Forces[1][kForceQJ] = 5;
    RcMemberRec& column = TestRc.RcMembers[2];
    column.ElemNo = 20;
    column.ISS = 1;
    column.BB = 60;
    column.DD = 60;
    column.ZL = 3.5;
    column.Forces.resize(3);
    column.Forces[1][kForceNI] = 100;
    column.Forces[1][kForceNJ] = -100;
    column.Forces[2][kForceNI] = 10;
    column.Forces[2][kForceNJ] = -10;
    TestRc.RcMembers[3] = girder;
    TestRc.RcMembers[3].ElemNo = 30;
    TestRc.RcMembers[3].DD = 10;
}

// The rows above; the printer writes a marker line and keeps the record.
class RcDesignRun : public RcRun {
protected:
    void SetUp() override {
        RcRun::SetUp();
        SetUpDesignRows();
        print = [this](const std::string& path, RcResultRec& rec) {
            korvel::design::AppendListing(path, {"result " + std::to_string(rec.ElementNumber)});
            records.push_back(rec);
        };
    }
    std::vector<RcResultRec> records;
};

}  // namespace

TEST_F(RcDesignRun, TheRunTakesTheUnitsAndCountsOfTheDesignItIsHanded) {
    // The window layer's model meanwhile SI, with one element.
    struct WindowModel {
        core::AnalysisModelRec model = core::CurrentModel;
        ~WindowModel() { core::CurrentModel = model; }
    } saved;
    core::CurrentModel.OutputUnits = 1;
    core::CurrentModel.UnitFactor = 10;
    core::CurrentModel.ElementCount = 1;
    ASSERT_EQ(TestRc.Model.OutputUnits, 0);
    ASSERT_EQ(TestRc.Model.ElementCount, 3);

    ASSERT_TRUE(RunRcDesign(TestRc, print));

    ASSERT_FALSE(records.empty());
    for (const RcResultRec& r : records) EXPECT_EQ(r.Model, TestRc.Model);
    const std::string listing = ReadBytes(Listing());
    EXPECT_EQ(listing.rfind(rctest::Cp932Lines(RcConditionLines(TestRc.Model, TestRc.RcCond)), 0), 0u);
    EXPECT_NE(listing.find("(kg/cm2)"), std::string::npos);
    EXPECT_EQ(listing.find("(N/mm2)"), std::string::npos);
    EXPECT_EQ(TestRc.RcRatio.size(), 4u);
}

TEST_F(RcDesignRun, GirderAndColumnMatchTheirHandCalculations) {
    ASSERT_TRUE(RunRcDesign(TestRc, print));
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(ReadBytes(Listing()),
              ConditionsBytes() + "result 10\r\nresult 20\r\n" +
                  rctest::ErrorBlock("30", "梁せいまたはかぶり厚が不正です.", "DD = 10  2*ZHARII = 12"));
    ASSERT_EQ(records.size(), 2u);

    // Girder 25 x 60, d = 54, no moments: no bars needed, 2 D22 everywhere.
    const RcResultRec& g = records[0];
    for (int p = 1; p <= 3; ++p)
        for (int s = 1; s <= 2; ++s) EXPECT_EQ(g.BarCount[p][s], 2) << p << " " << s;
    // Each face moment 0.9·2·3.87·3500·1.1·54 kg·cm; Qa = Qb = 2 Mu / 4.
    const double girderMu = 9.9e-6 * 2 * 3.87 * 3500 * 54;
    EXPECT_NEAR(g.GirderFaceMuTopLeft, girderMu, 1e-9);
    EXPECT_NEAR(g.MuShearForward, girderMu / 2, 1e-9);
    EXPECT_NEAR(g.MuShearBackward, girderMu / 2, 1e-9);
    EXPECT_NEAR(g.LongTermShearMean, 5, 1e-12);  // |5 + 5| / 2
    const double girderQd = 3 * girderMu / 2 + 5;
    EXPECT_NEAR(g.ShortTermDesignShear[1], girderQd, 1e-9);
    // τ = 1000·Qd/(25·0.875·54), α 2 (no seismic moments): fs·α = 21.
    const double girderTau = 1000 * girderQd / (25 * 0.875 * 54);
    EXPECT_NEAR(g.ShearStressTable[2][1], girderTau, 1e-9);
    EXPECT_EQ(g.ShearAlphaTable[2][1], 2);
    const double girderPw = 2 * (girderTau - 21) / 3000 + 0.002;
    EXPECT_NEAR(g.ShearBarRatio[2], girderPw, 1e-12);
    EXPECT_NEAR(g.ShearBarSpacingEnd, 2 * 10 * 0.71 / (25 * girderPw), 1e-9);
    EXPECT_EQ(g.ShearBarNominalSize, 10);
    EXPECT_NEAR(g.ShearStressTable[1][1], 1000 * 5 / (25 * 7.0 / 8 * 54), 1e-12);

    // Column 60 x 60: N 100 t long-term needs no bars; 2 D22 at foot and
    // head; LLA = Int(0.008·3600/3.87) + 1 = 8, ag = 30.96; EAX ±2·10.
    const RcResultRec& c = records[1];
    EXPECT_EQ(c.BarCount[1][1], 2);
    EXPECT_EQ(c.BarCount[3][1], 2);
    EXPECT_NEAR(c.TotalBarArea, 8 * 3.87, 1e-12);
    EXPECT_DOUBLE_EQ(c.AdditionalAxialForce[1], 20);
    EXPECT_DOUBLE_EQ(c.AdditionalAxialForce[2], -20);
    // Compression state N = 120 t, tension state 80 t: Mu = 0.8·at·σy·D·1.1 + 0.5·N·D·(1 - η).
    const double atTerm = 8e-6 * 1.1 * 2 * 3.87 * 3500 * 60;
    const double mu1 = atTerm + 0.005 * 120 * 60 * (1 - 120000.0 / 756000);
    const double mu2 = atTerm + 0.005 * 80 * 60 * (1 - 80000.0 / 756000);
    EXPECT_NEAR(c.ColumnFaceMuBottom[1], mu1, 1e-9);
    EXPECT_NEAR(c.ColumnFaceMuTop[2], mu2, 1e-9);
    EXPECT_NEAR(mu1, 44.58923, 1e-5);
    const double columnQd = 3 * (2 * mu1 / 3.5);  // Qo = 0
    EXPECT_NEAR(c.MuShearForward, 2 * mu1 / 3.5, 1e-9);
    EXPECT_EQ(c.MuShearBackward, 0);
    const double columnTau = 1000 * columnQd / (60 * 0.875 * 54);
    const double columnPw = 2 * (columnTau - 10.5) / 3000 + 0.002;
    EXPECT_NEAR(c.ShearBarRatio[1], columnPw, 1e-12);
    EXPECT_NEAR(c.ShearBarSpacingStart, 2 * 10 * 1.27 / (60 * columnPw), 1e-9);
    EXPECT_EQ(c.ShearDesignStatus, 0);
    EXPECT_EQ(c.BarCountNote, "");

    // SIG_RC: entries by row, the failed element -2. The column's pw of
    // 1.297 % lies above 1.2 %: it is not satisfied, its pw negated.
    EXPECT_GT(columnPw, 0.012);
    TestRc.RcRatio.clear();
    LoadSaveRcRatio(TestRc, 0);
    ASSERT_EQ(TestRc.RcRatio.size(), 4u);
    EXPECT_NEAR(TestRc.RcRatio[1], 100 * girderPw, 1e-12);
    EXPECT_NEAR(TestRc.RcRatio[2], -100 * columnPw, 1e-12);
    EXPECT_EQ(TestRc.RcRatio[3], RcRatioFailed);
}

// The ratio file on its own.
class RcRatioFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = core::AnalysisWorkFolder;
        core::AnalysisWorkFolder = m_dir.Slash();
    }
    void TearDown() override {
        core::AnalysisWorkFolder = m_saved;
        TestRc.RcMembers.clear();
        TestRc.RcRatio.clear();
        TestRc.Model = core::ModelUnits{};
    }
    fs::path File() const { return m_dir.path / "SIG_RC"; }
    rctest::TempFolder m_dir;
    std::string m_saved;
};

TEST_F(RcRatioFile, EntriesFollowRowIndicesInThePlainForm) {
    TestRc.RcMembers.assign(6, RcMemberRec{});
    for (int i = 1; i <= 5; ++i) TestRc.RcMembers[i].ElemNo = 10 * i;
    TestRc.RcRatio = {0, 87.5, -2.5, 0.2, 123456789.25};  // one entry short of the rows
    LoadSaveRcRatio(TestRc, 1);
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
    TestRc.Model.ElementCount = 5;
    for (const auto& c : cases) {
        fs::remove(File());
        if (c.bytes) WriteBytes(File(), c.bytes);
        TestRc.RcRatio.assign(9, 7.0);
        LoadSaveRcRatio(TestRc, 0);
        EXPECT_EQ(TestRc.RcRatio, c.want) << c.name;
    }
}

TEST_F(RcRatioFile, FailedWriteKeepsTheOldFileAndRaisesTheFileError) {
    TestRc.RcMembers.assign(2, RcMemberRec{});
    TestRc.RcRatio = {0, 1};
    WriteBytes(File(), " 3 \r\n");
    korvel::textfile::testing::FailNextWrites(1);
    try {
        LoadSaveRcRatio(TestRc, 1);
        ADD_FAILURE() << "no error";
    } catch (const korvel::KorvelError& e) {
        EXPECT_EQ(e.Number(), 75);
    }
    korvel::textfile::testing::FailNextWrites(0);
    EXPECT_EQ(ReadBytes(File()), " 3 \r\n");
}

// ---- The whole run with the result block ----------------------------------

namespace {

// The rows of RcDesignRun printed by the real result block.
class RcDesignListing : public RcRun {
protected:
    void SetUp() override {
        RcRun::SetUp();
        SetUpDesignRows();
        print = PrintRcResult;
    }
};

}  // namespace

// The girder: no moments, 2 D22 everywhere, Mu = 0.9·2·3.87·3500·1.1·54
// kg·cm = 14.48 t·m at every face and node, Qy = 2 Mu / 4 = 7.24 t,
// Qs = 1.5·2 Mu / 4 + 5 = 26.72 t, τ = 1000 Qs / (25·7/8·54) = 22.62 and
// 4.23 kg/cm2 long-term, pw = 2 (τ - 21) / 3000 + 0.002 = 0.308 %, D10 at
// 2·0.71 / (25 pw) = 184 mm. The column: N 100 t ± 10 t seismic, additional
// forces ±20 t, Mu 44.59 (120 t) and 35.76 t·m (80 t), Qy = 2·44.59 / 3.5 =
// 25.48 t, Qs = 3 Qy = 76.44 t, τ = 26.96 kg/cm2, pw = 1.297 %, D13 at 33 mm,
// Ag = 8·3.87 = 30.96 cm2. Its pw lies 0.097 % above 1.2 %, which each end
// states.
TEST_F(RcDesignListing, ListingHoldsTheResultBlocksOfTheDesignedMembers) {
    ASSERT_TRUE(RunRcDesign(TestRc, print));
    EXPECT_TRUE(port.messages.empty());
    const std::string b44(44, ' ');
    const std::vector<std::string> girder{
        "",
        "",
        "+------------------+",
        "| ELEM   10 ( 梁 ) |",
        "+------------------+       L         L+E        L-E      材長       = 4.000 (m)",
        "    M(左)  (t･m)         0.00       0.00       0.00      剛域 (左)  = 0.000 (m)",
        "    M(中)  (t･m)         0.00       0.00       0.00      剛域 (右)  = 0.000 (m)",
        "    M(右)  (t･m)         0.00       0.00       0.00      B * D      =  25 *   60 (cm)",
        "    Q(左)  (t)           5.00       5.00       5.00      sAt =  0.00 (cm2)  ft = 3 (t/cm2)",
        "    Q(右)  (t)           5.00       5.00       5.00      Fc 210  主筋 SD345",
        "",
        "                 **  鉄筋量  **                       **  配筋  **              **  フェース Mu  **        **  芯 Mu  **",
        "+------+--- 左 ---+--- 中 ---+--- 右 ---+  +--- 左 ---+--- 中 ---+--- 右 ---+ +--- 左 ---+--- 右 ---+  +--- 左 ---+--- 右 ---+",
        "| 上筋 |   0.00       0.00       0.00   |  |   2-D22      2-D22      2-D22  | |   14.48  |   14.48  |  |   14.48  |   14.48  |",
        "| 下筋 |   0.00       0.00       0.00   |  |   2-D22      2-D22      2-D22  | |   14.48  |   14.48  |  |   14.48  |   14.48  |",
        "+------+----------+----------+----------+  +----------+----------+----------+ +----------+----------+  +----------+----------+",
        "(左端)  QL=   5.00(t)       τ=   4.23(kg/cm2)    α= 2.00",
        "        Qs=  26.72(t)       τ=  22.62(kg/cm2)    α= 2.00",
        "        Qo =    5.00(t)           Qy (→) =   7.24(t)    ",
        b44 + "2 - D10   ＠184   Pw = 0.308 %",
        "",
        "(右端)  QL=   5.00(t)       τ=   4.23(kg/cm2)    α= 2.00",
        "        Qs=  26.72(t)       τ=  22.62(kg/cm2)    α= 2.00",
        "        Qo =    5.00(t)           Qy (←) =   7.24(t)    ",
        b44 + "2 - D10   ＠184   Pw = 0.308 %",
        "",
    };
    const std::vector<std::string> column{
        "",
        "",
        "+------------------+",
        "| ELEM   20 ( 柱 ) |",
        "+------------------+       L         L+E        L-E      材長       = 3.500 (m)",
        "    M(下)  (t･m)         0.00       0.00       0.00      剛域 (下)  = 0.000 (m)",
        "    M(中)  (t･m)         0.00       0.00       0.00      剛域 (上)  = 0.000 (m)",
        "    M(上)  (t･m)         0.00       0.00       0.00",
        "    N(下)  (t)         100.00     110.00      90.00",
        "    N(上)  (t)         100.00     110.00      90.00      B * D =  60 * 60 (cm)",
        "    Q(下)  (t)           0.00       0.00       0.00",
        "    Q(上)  (t)           0.00       0.00       0.00      Fc 210  主筋 SD345",
        "",
        "      **   鉄筋量   **             **  配筋  **                                 **   フェース Mu  **          **  芯 Mu   **",
        "+--- 柱脚 ---+--- 柱頭 ---+ +--- 柱脚 ---+--- 柱頭 ---+         +------+--- 柱脚 ---+--- 柱頭 ---+ +--- 柱脚 ---+--- 柱頭 ---+",
        "|     0.00         0.00   | |     2-D22        2-D22  |         | 圧縮 |    44.59        44.59   | |    44.59        44.59   |",
        "+------------+------------+ +------------+------------+         | 引張 |    35.76        35.76   | |    35.76        35.76   |",
        std::string(64, ' ') + "+------+------------+------------+ +------------+------------+",
        "",
        "",
        "(柱脚)  QL=   0.00(t)       τ=   0.00(kg/cm2)    α= 2.00",
        "        Qs=  76.44(t)       τ=  26.96(kg/cm2)    α= 1.00",
        "        N =   120.00(t)     &     80.00(t)    ",
        "        Qo =    0.00(t)       Qy =  25.48(t)       Ag =  30.96",
        b44 + "2 - D13   ＠ 33   Pw = 1.297 %",
        "",
        "(柱頭)  QL=   0.00(t)       τ=   0.00(kg/cm2)    α= 2.00",
        "        Qs=  76.44(t)       τ=  26.96(kg/cm2)    α= 1.00",
        "        N =   120.00(t)     &     80.00(t)    ",
        "        Qo =    0.00(t)       Qy =  25.48(t)       Ag =  30.96",
        b44 + "2 - D13   ＠ 33   Pw = 1.297 %",
        "",
        std::string(31, ' ') + "注意   せん断耐力 不足   (柱脚)  必要 Pw = 1.297 % ＞ 1.200 % (0.097 % 超過)",
        "",
        std::string(31, ' ') + "注意   せん断耐力 不足   (柱頭)  必要 Pw = 1.297 % ＞ 1.200 % (0.097 % 超過)",
        "",
    };
    EXPECT_EQ(ReadBytes(Listing()), ConditionsBytes() + rctest::Cp932Lines(girder) + rctest::Cp932Lines(column) +
                                        rctest::ErrorBlock("30", "梁せいまたはかぶり厚が不正です.", "DD = 10  2*ZHARII = 12"));
    EXPECT_EQ(ReadBytes(Results() / "DSNRC"), ReadBytes(Listing()));
}

TEST_F(RcDesignListing, FailedWriteOfAResultBlockRemovesTheListing) {
    // The conditions block is the first write, the girder's block the second.
    TestRc.RcMembers[2].Skip = 1;
    TestRc.RcMembers[3].Skip = 1;
    struct ResetFailures {
        ResetFailures() { korvel::textfile::testing::FailNextWrites(0); }
        ~ResetFailures() { korvel::textfile::testing::FailNextWrites(0); }
    } guard;
    print = [](const std::string& path, RcResultRec& rec) {
        korvel::textfile::testing::FailNextWrites(1);
        PrintRcResult(path, rec);
    };
    port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(RunRcDesign(TestRc, print));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "断面算定結果を書き込めませんでした\n" + Listing());
    EXPECT_FALSE(fs::exists(Listing()));
    EXPECT_FALSE(fs::exists(Work() / "SIG_RC"));
}

// The long-term axial force typed as 1e300 t: the column's place in the
// listing holds its error block, not a result with 0.00 cm2 of bars and a
// 301-digit force, and its ratio is the failed one; the girder is designed.
TEST_F(RcDesignListing, AColumnWithAForceBeyondReasonIsAnErrorInTheListingAndTheRatios) {
    TestRc.RcMembers[2].AxialCorrection = 1e300;
    TestRc.RcMembers[3].Skip = 1;
    ASSERT_TRUE(RunRcDesign(TestRc, print));
    const std::string bytes = ReadBytes(Listing());
    const std::string error = rctest::ErrorBlock("20", "数値でないか、絶対値が100000以上です.", "N(下) L = 1E+300");
    ASSERT_GE(bytes.size(), error.size());
    EXPECT_EQ(bytes.substr(bytes.size() - error.size()), error);
    EXPECT_NE(bytes.find(korvel::textfile::Utf8ToCp932("| ELEM   10 ( 梁 ) |")), std::string::npos);
    EXPECT_EQ(bytes.find(korvel::textfile::Utf8ToCp932("| ELEM   20")), std::string::npos);
    TestRc.RcRatio.clear();
    LoadSaveRcRatio(TestRc, 0);
    ASSERT_EQ(TestRc.RcRatio.size(), 4u);
    EXPECT_GT(TestRc.RcRatio[1], 0);
    EXPECT_EQ(TestRc.RcRatio[2], RcRatioFailed);
}

// A 50 x 50 column under 700 t long-term (±10 t seismic, additional ±20 t):
// N = 720 t against Nmax = 0.001·(50·50·210 + 6·3.87·1.1·3500) = 614.4 t
// (LLA = Int(0.008·2500/3.87) + 1 = 6 D22), so its axial capacity fails; the
// bending design asks for 250 cm², 65-D22 at each end, beyond the 6 bars its
// shear design assumes. Its pw is the minimum 0.2 %: the ratio file holds
// −0.2 and the list shows it as not satisfied; the girder stays satisfied.
TEST_F(RcDesignListing, AColumnBeyondItsAxialCapacityIsNotSatisfiedInTheRatioFileAndTheList) {
    RcMemberRec& column = TestRc.RcMembers[2];
    column.BB = 50;
    column.DD = 50;
    column.Forces[1][kForceNI] = 700;
    column.Forces[1][kForceNJ] = -700;
    TestRc.RcMembers[3].Skip = 1;
    ASSERT_TRUE(RunRcDesign(TestRc, print));
    const std::string listing = korvel::textfile::Cp932ToUtf8(ReadBytes(Listing()));
    EXPECT_NE(listing.find("|    65-D22       65-D22  |"), std::string::npos);
    EXPECT_NE(listing.find("        N =   720.00(t)     &    680.00(t)    "), std::string::npos);
    EXPECT_NE(listing.find(std::string(44, ' ') + "2 - D13   ＠254   Pw = 0.200 %"), std::string::npos);
    EXPECT_NE(listing.find(std::string(31, ' ') + "注意   軸耐力 不足"), std::string::npos);

    TestRc.RcRatio.clear();
    LoadSaveRcRatio(TestRc, 0);
    ASSERT_EQ(TestRc.RcRatio.size(), 4u);
    EXPECT_GT(TestRc.RcRatio[1], 0);
    EXPECT_NEAR(TestRc.RcRatio[2], -0.2, 1e-12);
    EXPECT_TRUE(RcRatioNotSatisfied(TestRc.RcRatio[2]));
    EXPECT_EQ(TestRc.RcRatio[3], 0);
    // The file's own lines: the girder's pw, the column's negated, nothing.
    const std::string file = ReadBytes(Work() / "SIG_RC");
    EXPECT_NE(file.find("\r\n-.2 \r\n 0 \r\n"), std::string::npos) << file;

    const auto rows = RcMembersToGridRows(TestRc);
    EXPECT_EQ(rows[1][RcColRatio], RcRatioText(TestRc.RcRatio[1]));
    EXPECT_NE(rows[1][RcColRatio], "NG");
    EXPECT_EQ(rows[2][RcColRatio], "NG");
    EXPECT_EQ(rows[3][RcColRatio], "------");
}

// Every failure a result block states makes its member not satisfied: the
// 60 x 60 column with 4 D22 entered as its total (15.48 cm² below the 0.8 %
// minimum of 8 bars, 30.96 cm²), and the same column under a long-term shear
// of 100 t (τ = 100000 / (60·7/8·54) = 35.3 kg/cm² above 7·2 = 14): its
// block ends "長期せん断設計 できない". A girder after it, whose own design
// has no note, stays satisfied.
TEST_F(RcDesignListing, ABarCountNoteOrALongTermShearFailureIsNotSatisfiedEither) {
    struct Case {
        const char* name;
        std::int16_t lla;
        double shear;
        const char* note;
    };
    const Case cases[] = {
        {"bars below the minimum", 4, 0, "注意   せん断設計用の柱全主筋本数（入力値）が,最小鉄筋断面積(0.8%)より不足しています"},
        {"long-term shear", 4, 100, "***  長期せん断設計 できない     τ > α*fs   ***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpDesignRows();
        RcMemberRec girder = TestRc.RcMembers[1];
        girder.ElemNo = 30;
        TestRc.RcMembers[3] = girder;
        RcMemberRec& column = TestRc.RcMembers[2];
        column.LLA = c.lla;
        column.Forces[1][kForceQI] = c.shear;
        column.Forces[1][kForceQJ] = c.shear;
        ASSERT_TRUE(RunRcDesign(TestRc, print));
        const std::string listing = korvel::textfile::Cp932ToUtf8(ReadBytes(Listing()));
        EXPECT_NE(listing.find(c.note), std::string::npos);
        TestRc.RcRatio.clear();
        LoadSaveRcRatio(TestRc, 0);
        EXPECT_GT(TestRc.RcRatio[1], 0);
        EXPECT_TRUE(RcRatioNotSatisfied(TestRc.RcRatio[2])) << TestRc.RcRatio[2];
        EXPECT_GT(TestRc.RcRatio[3], 0);
        EXPECT_DOUBLE_EQ(TestRc.RcRatio[3], TestRc.RcRatio[1]);
    }
}
