// The member row starts with every optional value not given.
#include "design/rc/rc_members.h"

#include <gtest/gtest.h>

using namespace korvel::design::rc;

TEST(RcMemberRow, OptionalValuesStartNotGivenAndForcesEmpty)
{
    RcMemberRec r;
    EXPECT_EQ(r.AxialCorrection, -123456789.0123);
    EXPECT_EQ(r.LLA, -1);
    EXPECT_EQ(r.EAX[1], BlankCaseValue);
    EXPECT_EQ(r.YIELD2[2], BlankCaseValue);
    EXPECT_EQ(r.LoadCaseCount(), 0);
    r.Forces.resize(4);
    r.Forces[3][kForceMC] = 2.5;
    EXPECT_EQ(r.LoadCaseCount(), 3);
    r.ElemNo = 100000;  // element numbers beyond 16 bits
    EXPECT_EQ(r.ElemNo, 100000);
}
