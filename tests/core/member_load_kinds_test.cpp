// The member-load kinds and their groups, type by type from -1 to 20, against
// the table of what each TYPE of an ELOD card is.
#include <gtest/gtest.h>

#include "core/member_load_kinds.h"

namespace korvel::core {
namespace {

struct MemberLoadKindRow {
    int type;
    bool kind, point, placed, withLength, horizontal;
};

// kind: 0 to 18; point: 1 to 9 equal point loads; placed: 1 and 2 (an Ly sets
// where); withLength: 10 to 18 (their own formulas need an Ly); horizontal:
// MG 2 allowed (0 to 9, 16, 17).
constexpr MemberLoadKindRow kMemberLoadKindTable[] = {
    {-1, false, false, false, false, false},
    {0, true, false, false, false, true},
    {1, true, true, true, false, true},
    {2, true, true, true, false, true},
    {3, true, true, false, false, true},
    {4, true, true, false, false, true},
    {5, true, true, false, false, true},
    {6, true, true, false, false, true},
    {7, true, true, false, false, true},
    {8, true, true, false, false, true},
    {9, true, true, false, false, true},
    {10, true, false, false, true, false},
    {11, true, false, false, true, false},
    {12, true, false, false, true, false},
    {13, true, false, false, true, false},
    {14, true, false, false, true, false},
    {15, true, false, false, true, false},
    {16, true, false, false, true, true},
    {17, true, false, false, true, true},
    {18, true, false, false, true, false},
    {19, false, false, false, false, false},
    {20, false, false, false, false, false},
};

TEST(MemberLoadKinds, GroupsMatchTheTableForEveryTypeFromMinusOneToTwenty)
{
    for (const MemberLoadKindRow& r : kMemberLoadKindTable) {
        EXPECT_EQ(IsMemberLoadKind(r.type), r.kind) << r.type;
        EXPECT_EQ(IsPointLoadKind(r.type), r.point) << r.type;
        EXPECT_EQ(IsPlacedPointLoadKind(r.type), r.placed) << r.type;
        EXPECT_EQ(IsLoadWithLength(r.type), r.withLength) << r.type;
        EXPECT_EQ(MayActHorizontally(r.type), r.horizontal) << r.type;
    }
}

TEST(MemberLoadKinds, EveryKindIsUniformPointOrWithLength)
{
    for (int type = kFirstMemberLoadKind; type <= kLastMemberLoadKind; ++type) {
        const int groups = (type == kUniformLoad) + IsPointLoadKind(type) + IsLoadWithLength(type);
        EXPECT_EQ(groups, 1) << type;
    }
}

}  // namespace
}  // namespace korvel::core
