// A member of the run: a failed check gives exactly one error block and no
// design; a member that passes runs its bending sequence on its design forces.
#include "design/rc/rc_member_check.h"

#include <gtest/gtest.h>

#include "core/model.h"

using namespace korvel::design::rc;

namespace {
struct Block { std::string path; std::int32_t member; std::string message, detail; };

// SetDefaultCommonConditionRC writes the defaults into the global RcCond, so its value is saved
// first and put back afterwards; other tests then see no change.
RcCondRec Cond() {
    const RcCondRec saved = RcCond;
    SetDefaultCommonConditionRC();
    RcCondRec c = RcCond;
    RcCond = saved;
    c.NEND = 3;
    c.IKAA = 1;
    c.IKBB = 2;
    c.SLABY = 3;
    return c;
}

// Mechanism state 1 leaves the yield moment sums unread, so the row can omit them. Forces has an
// unused slot 0, then the long-term case 1 and the seismic case 2 that Cond selects with IKAA and
// IKBB.
RcMemberRec Row() {
    RcMemberRec r;
    // Beyond 16 bits, so an element number cut short on its way to the error block would show.
    r.ElemNo = 70000;
    r.ISS = 0;
    r.BB = 40;
    r.DD = 80;
    r.ZL = 6;
    r.IMECHA = {0, 1, 1};
    r.Forces.resize(3);
    r.Forces[1][kForceMI] = 3;
    r.Forces[2][kForceMI] = 10;
    return r;
}
}  // namespace

TEST(RcMemberCheck, FailedCheckWritesOneBlockAndDesignsNothing)
{
    korvel::core::CurrentModel.OutputUnits = 0;
    std::vector<Block> blocks;
    int driverCalls = 0;
    RcBendingDrivers drivers;
    drivers.Girder = [&](RcMemberWork&) { ++driverCalls; };
    RcMemberRec r = Row();
    r.DD = 12;  // 2 x cover 6
    // The member is checked as row 2, so a slot 2 must exist to show that its ratio stays 0.
    RcRatio.assign(4, 0.0);
    const bool passed = CheckRcMember("/tmp/x/DSNRC", Cond(), r, 2,
                                      [&](const std::string& p, std::int32_t m, const std::string& msg,
                                          const std::string& d) { blocks.push_back({p, m, msg, d}); },
                                      drivers);
    EXPECT_FALSE(passed);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].path, "/tmp/x/DSNRC");
    EXPECT_EQ(blocks[0].member, 70000);
    EXPECT_EQ(blocks[0].message, "梁せいまたはかぶり厚が不正です.");
    EXPECT_EQ(blocks[0].detail, "DD = 12  2*ZHARII = 12");
    EXPECT_EQ(driverCalls, 0);
    EXPECT_EQ(RcRatio[2], 0);
}

TEST(RcMemberCheck, PassingMemberRunsTheGirderDriverOnItsDesignForces)
{
    korvel::core::CurrentModel.OutputUnits = 0;
    std::vector<double> moments;
    RcBendingDrivers drivers;
    // Takes the place of the girder design and notes the moment of the stress kind at hand, so the
    // number and order of the calls are tested as well as the values.
    drivers.Girder = [&](RcMemberWork& w) { moments.push_back(w.DesignForces[w.StressKind][kMI]); };
    int blocks = 0;
    RcMemberWork work;
    const bool passed = CheckRcMember(
        "DSNRC", Cond(), Row(), 1, [&](const std::string&, std::int32_t, const std::string&, const std::string&) { ++blocks; },
        drivers, &work);
    EXPECT_TRUE(passed);
    EXPECT_EQ(blocks, 0);
    // Long-term 3; seismic 10 at the nodes: 13 and -7.
    EXPECT_EQ(moments, (std::vector<double>{3, 13, -7}));
    // The optional last argument hands back the work area of the run.
    EXPECT_EQ(work.MainBarSize, 22);
}
