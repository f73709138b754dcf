// A member of the run: a failed check gives exactly one error block and no
// design; a member that passes runs its bending sequence on its design forces.
#include "design/rc/rc_member_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/textfile.h"
#include "rc_member_fixture.h"
#include "rc_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace rc_member_run_test {

using namespace korvel::design::rc;
using rctest::TestRc;
using rctest::ReadBytes;
using rctest::TempFolder;
namespace fs = std::filesystem;

namespace {

// A girder 40 x 80 of 6 m: 3 t·m long-term and 10 t·m seismic at its left end.
RcMemberRec Row() {
    RcMemberRec r = rctest::MemberRow(70000, 0, 40, 80, 6);
    r.IMECHA = {0, 1, 1};
    r.Forces[1][kForceMI] = 3;
    r.Forces[2][kForceMI] = 10;
    return r;
}

// The member is designed in t and t·m; its result block is not looked at.
const korvel::core::ModelUnits Units = rctest::AnalysedUnits(0);
const RcResultPrinter NoPrint = [](const std::string&, RcResultRec&) {};
}  // namespace

TEST(RcMemberCheck, FailedCheckAppendsOneErrorBlockAndDesignsNothing)
{
    TempFolder dir;
    const fs::path listing = dir.path / "DSNRC";
    korvel::textfile::WriteLines(listing, {"marker"});
    int driverCalls = 0;
    RcBendingDrivers drivers;
    drivers.Girder = [&](RcMemberWork&) { ++driverCalls; };
    RcMemberRec r = Row();
    r.DD = 12;  // 2 x cover 6
    TestRc.RcRatio.assign(4, 0.0);
    EXPECT_FALSE(CheckRcMember(listing.string(), Units, rctest::MemberCond(), r, 2, TestRc.RcRatio, NoPrint, drivers));
    const std::string expected =
        "marker\r\n" + rctest::ErrorBlock("70000", "梁せいまたはかぶり厚が不正です.", "DD = 12  2*ZHARII = 12");
    EXPECT_EQ(ReadBytes(listing), expected);
    EXPECT_EQ(driverCalls, 0);
    EXPECT_EQ(TestRc.RcRatio[2], 0);
}

TEST(RcMemberCheck, PassingMemberRunsTheGirderDriverOnItsDesignForces)
{
    TempFolder dir;
    const fs::path listing = dir.path / "DSNRC";
    std::vector<double> moments;
    RcBendingDrivers drivers;
    drivers.Girder = [&](RcMemberWork& w) { moments.push_back(w.DesignForces[w.StressKind][kMI]); };
    RcMemberWork work;
    EXPECT_TRUE(CheckRcMember(listing.string(), Units, rctest::MemberCond(), Row(), 1, TestRc.RcRatio, NoPrint, drivers, &work));
    EXPECT_FALSE(fs::exists(listing));
    // Long-term 3; seismic 10 at the nodes: 13 and -7.
    EXPECT_EQ(moments, (std::vector<double>{3, 13, -7}));
    EXPECT_EQ(work.MainBarSize, 22);
}

// A column with an axial force far beyond reason ends with the error block
// and the failed ratio instead of a result with 0.00 cm2 of bars; the
// largest force below the limit is designed by the real drivers.
TEST(RcMemberCheck, AxialForceBeyondReasonEndsTheColumnWithTheErrorBlock)
{
    TempFolder dir;
    const fs::path listing = dir.path / "DSNRC";
    RcCondRec cond = rctest::MemberCond();
    cond.RunMark = 1;
    RcMemberRec column = Row();
    column.ISS = 1;
    column.BB = 60;
    column.DD = 60;
    column.AxialCorrection = 1e300;
    TestRc.RcRatio.assign(4, 0.0);
    EXPECT_FALSE(CheckRcMember(listing.string(), Units, cond, column, 2, TestRc.RcRatio, NoPrint));
    EXPECT_EQ(ReadBytes(listing), rctest::ErrorBlock("70000", "数値でないか、絶対値が100000以上です.", "N(下) L = 1E+300"));
    EXPECT_EQ(TestRc.RcRatio[2], RcRatioFailed);

    fs::remove(listing);
    cond.RunMark = 0;
    column.AxialCorrection = 99999.99;
    RcMemberWork work;
    EXPECT_TRUE(CheckRcMember(listing.string(), Units, cond, column, 2, TestRc.RcRatio, NoPrint, StandardRcBendingDrivers(), &work));
    EXPECT_FALSE(fs::exists(listing));
    // The head takes the long-term N alone: with n·fc <= ft each face needs
    // (N / fc - B·D) / (2 n) = (99999990 / 70 - 3600) / 30 cm2.
    EXPECT_NEAR(work.RequiredBarArea[3][1], (99999990.0 / 70 - 3600) / 30, 1e-3);
    EXPECT_GT(work.RequiredBarArea[1][1], 47000);
    TestRc.RcRatio.clear();
}

}  // namespace rc_member_run_test
