// Listing columns never run together: a number whose text fills its field
// gets one blank before it, and numbers that fit keep their columns. A number
// too wide for its field shows as many decimals as fit, rounded.
#include <gtest/gtest.h>

#include "analysis/results/listing.h"

using korvel::analysis::SeparatedField;

TEST(ListingFields, NumbersThatFillTheirFieldAreSetOffByOneBlank)
{
    struct Case {
        double value;
        const char* mask;
        const char* text;
    };
    const Case cases[] = {
        // Member rows (no blank of their own in the mask).
        {-14220.9251, "######0.000", " -14220.925"},
        {999999.999, "######0.000", " 999999.999"},
        {1000000.0, "######0.000", " 1000000.000"},
        {-1000000.0, "######0.000", " -1000000.00"},  // the decimals give way first
        {60.932, "######0.000", "     60.932"},
        {-1000000.005, "######0.000", " -1000000.01"},  // rounded to the decimals that fit
        {-99999999.9996, "######0.000", " -100000000"},  // a carry costs a further decimal
        // Displacements and reactions (a blank at the head of the mask).
        {9999999.999, " ######0.000", " 9999999.999"},
        {12345678.5, " ######0.000", " 12345678.500"},
        {-1.5, " ######0.000", "      -1.500"},
        {0.0, " ######0.000", "       0.000"},
        {-605036203.571, " ######0.000", " -605036203.6"},
        {-99999999.9996, " ######0.000", " -100000000.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(SeparatedField(c.value, c.mask), c.text) << c.value << " " << c.mask;
}
