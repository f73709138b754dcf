// The bulk kind change: reading the range boxes, the right-aligned box text
// and the members the change reaches.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "design/timber/wood_bulk_kind.h"

namespace korvel::design::timber {
namespace {

// Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Text after the number is
// ignored, no leading number counts as 0, and values beyond 32 bits stop at the limit instead of
// wrapping.
TEST(BulkKindRange, LeadingNumberRoundedHalfToEvenAndHeldIn32Bits)
{
    const struct {
        const char* text;
        std::int32_t number;
    } cases[] = {
        {"7", 7},        {"         7", 7},   {"2.5", 2},   {"3.5", 4},  {"abc", 0}, {"", 0},
        {"12abc", 12},   {"-2.5", -2},        {"40000", 40000},
        {"99999999999", std::numeric_limits<std::int32_t>::max()},
        {"-99999999999", std::numeric_limits<std::int32_t>::min()},
        {"1E999", std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases) EXPECT_EQ(BulkKindRangeNumber(c.text), c.number) << c.text;
}

TEST(BulkKindBox, RightAlignedInTenCharactersLastTenKept)
{
    EXPECT_EQ(BulkKindBoxText("7"), std::string(9, ' ') + "7");
    EXPECT_EQ(BulkKindBoxText("12345678901"), "2345678901");
    // Blank or empty text comes back as it is, without padding to ten.
    EXPECT_EQ(BulkKindBoxText("   "), "   ");
    EXPECT_EQ(BulkKindBoxText(""), "");
    // Width counts characters, not UTF-8 bytes: one kana still gets nine blanks.
    EXPECT_EQ(BulkKindBoxText("あ"), std::string(9, ' ') + "あ");
}

TEST(BulkKindApply, OnlyPositionsInsideTheMemberListChange)
{
    const struct {
        // Both ends are inclusive and count from 1; a reversed range changes nothing, and -5..1
        // reaches member 1 alone.
        std::int32_t first, last;
        int changed;
        std::int16_t kinds[3];
    } cases[] = {
        {1, 2, 2, {3, 3, 0}},
        {3, 1, 0, {0, 0, 0}},
        {0, 9999, 3, {3, 3, 3}},
        {-5, 1, 1, {3, 0, 0}},
        {4, 9, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // A fresh record per case keeps earlier changes out of the expected zeros.
        WoodDesignRec rec = DefaultWoodDesign(3);
        EXPECT_EQ(ApplyBulkKindChange(rec, c.first, c.last, 3), c.changed) << c.first << ".." << c.last;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(rec.Members(i + 1).Kind, c.kinds[i]) << c.first << ".." << c.last;
    }
    WoodDesignRec rec = DefaultWoodDesign(3);
    // Kind 7 is refused although every position is valid.
    EXPECT_EQ(ApplyBulkKindChange(rec, 1, 3, 7), 0);
    rec.MemberCount = 5;  // more than the list holds
    // Only the three members present are changed and counted, whatever MemberCount says.
    EXPECT_EQ(ApplyBulkKindChange(rec, 1, 5, 1), 3);
}

}  // namespace
}  // namespace korvel::design::timber
