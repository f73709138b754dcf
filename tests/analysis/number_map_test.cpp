// The solver's number maps: item numbers 0..99999 to positions.
#include <gtest/gtest.h>

#include "analysis/shared/solver_tables.h"
#include "platform/error.h"

namespace {

using korvel::KorvelError;
using korvel::analysis::NumberMap;

TEST(NumberMap, FindsAssignedNumbersAndZeroForAnyOther)
{
    NumberMap map("節点番号");
    map.Assign(7, 1);
    map.Assign(3, 2);
    map.Assign(99999, 3);
    map.Assign(7, 4);  // a later record of a number wins
    // Number 0 is a valid key. Position 5 tells its entry apart from the 0 that Find returns for a
    // missing number.
    map.Assign(0, 5);
    struct Case {
        int number;
        int position;
    };
    // 1, 8 and 99998 lie in range but were never assigned; 100000, -1 and 1 << 30 lie outside it,
    // where Find must return 0 and not throw as Assign does.
    for (const Case c : {Case{7, 4}, Case{3, 2}, Case{99999, 3}, Case{0, 5}, Case{1, 0}, Case{8, 0}, Case{99998, 0},
                         Case{100000, 0}, Case{-1, 0}, Case{1 << 30, 0}}) {
        EXPECT_EQ(c.position, map.Find(c.number)) << c.number;
    }
    EXPECT_EQ(0, NumberMap("要素番号").Find(1));
}

TEST(NumberMap, NumbersOutsideTheRangeAreRefusedByName)
{
    NumberMap map("断面番号");
    for (const int number : {-1, 100000}) {
        try {
            map.Assign(number, 1);
            // Reached only when Assign accepts the number without throwing.
            ADD_FAILURE() << number;
        } catch (const KorvelError& e) {
            EXPECT_NE(std::string(e.what()).find("断面番号("), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(0, map.Find(100000));
}

}  // namespace
