// The bar tables: every code and the codes outside each table.
#include "design/rc/rebar_tables.h"

#include <gtest/gtest.h>

using namespace korvel::design::rc;

// Runs every bar table function over its listed codes and over codes just outside the list, then
// checks that one pair of output variables can be reused between calls. Each function writes its
// results through reference arguments, and a code outside the table gives the values of code 1
// instead of leaving the outputs alone.
TEST(RebarTables, GradeNumbersWithFallBackTo295)
{
    const struct { int code; int grade; } cases[] = {
        {1, 295}, {2, 345}, {3, 390}, {4, 490}, {0, 295}, {5, 295}, {-1, 295},
    };
    for (const auto& c : cases) {
        // Starts at a value no table row holds, so a call that leaves the output unwritten fails
        // even for the fallback codes.
        std::int16_t grade = -7;
        RebarGradeNumber(c.code, grade);
        EXPECT_EQ(grade, c.grade) << "code " << c.code;
    }
}

TEST(RebarTables, DeformedBarsD10ToD41WithFallBackToD10)
{
    // 0, -1 and 12 lie just outside the codes 1 to 11 and must give the row of code 1.
    const struct { int code; double area; int size; } cases[] = {
        {1, 0.71, 10}, {2, 1.27, 13}, {3, 1.99, 16}, {4, 2.87, 19},  {5, 3.87, 22},  {6, 5.07, 25},
        {7, 6.42, 29}, {8, 7.94, 32}, {9, 9.57, 35}, {10, 11.4, 38}, {11, 13.4, 41}, {0, 0.71, 10},
        {12, 0.71, 10}, {-1, 0.71, 10},
    };
    for (const auto& c : cases) {
        double area = 99;
        std::int16_t size = 99;
        MainBarSize(c.code, area, size);
        EXPECT_EQ(area, c.area) << "code " << c.code;
        EXPECT_EQ(size, c.size) << "code " << c.code;
    }
}

TEST(RebarTables, HighStrengthShearBarsU9ToU13WithFallBackToU9)
{
    const struct { int code; double area; int size; } cases[] = {
        {1, 0.64, 9}, {2, 0.90, 11}, {3, 1.25, 13}, {0, 0.64, 9}, {4, 0.64, 9},
    };
    for (const auto& c : cases) {
        double area = 99;
        std::int16_t size = 99;
        ShearBarSize(c.code, area, size);
        EXPECT_EQ(area, c.area) << "code " << c.code;
        EXPECT_EQ(size, c.size) << "code " << c.code;
    }
}

TEST(RebarTables, OutputsOverwriteThePreviousBarsValues)
{
    // One pair of variables serves the main bar and then the shear bar.
    double area = 0;
    std::int16_t size = 0;
    MainBarSize(6, area, size);
    EXPECT_EQ(area, 5.07);
    EXPECT_EQ(size, 25);
    // Code 2 is inside the shear table, so 0.90 and 11 must replace the 5.07 and 25 left by the
    // main bar.
    ShearBarSize(5 - 3, area, size);
    EXPECT_EQ(area, 0.90);
    EXPECT_EQ(size, 11);
}
