// Section properties by section type: the worked examples in metre units, the
// table-backed branches, the axis exchanges, and cards that cannot be computed.
#include "core/sections/section_props.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui_port.h"
#include "sections_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace sections_props_test {

using namespace korvel::core;
using korvel::core::sectiontest::SettingsFolderGuard;
namespace ui = korvel::ui;

namespace {

// The 1e-18 floor suits metre units: second moments go down to about 5.8e-7 here, where the
// relative part allows only 3.5e-16. A floor such as 1e-12 would swamp that and let wrong digits
// pass.
void ExpectTen(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 6e-10 + 1e-18) << what;
}

// Fills the ten computed fields with 99, a result none of these cards gives. A field still at 99
// after a call was left alone, and one at 0 was cleared on purpose.
SectionProperties Sentinel()
{
    SectionProperties s;
    s.A = s.Ix = s.Iy = s.ix = s.iy = s.Zx = s.Zy = s.As = s.Kappa = s.I = 99.0;
    return s;
}

// Each test starts from empty tables, so no card can match a row and the formulas answer. A test
// that wants the table branch writes its own rows first.
class SectionProps : public ::testing::Test {
protected:
    void SetUp() override { folder.WriteEmptyTables(); }

    // Runs one card that must succeed. The output starts at the sentinel, so callers can also
    // check which fields the type leaves untouched. The check on the problem text is not fatal:
    // the result is returned either way.
    SectionProperties Calc(std::int16_t type, double p1, double p2, double p3, double p4, const std::string& name = {})
    {
        SectionProperties out = Sentinel();
        const std::string problem = CalcSectionProperties(type, name, p1, p2, p3, p4, out, 1000.0);
        EXPECT_TRUE(problem.empty()) << problem;
        return out;
    }

    SettingsFolderGuard folder;
    ui::ScriptedUiPort port;
};

TEST_F(SectionProps, DirectValuesSetOnlyAreaMomentAndShear)
{
    // For type 0 the card carries the results themselves: P1 is the area, P2 the moment and P4 the
    // shear area. The fields it has no value for keep what the caller had in them, hence the 99s.
    const SectionProperties s = Calc(0, 0.01, 0.0002, 0, 0.005);
    EXPECT_EQ(s.A, 0.01);
    EXPECT_EQ(s.Ix, 0.0002);
    EXPECT_EQ(s.I, 0.0002);
    EXPECT_EQ(s.As, 0.005);
    EXPECT_EQ(s.Kappa, 1.0);
    EXPECT_EQ(s.Iy, 99.0);
    EXPECT_EQ(s.ix, 99.0);
    EXPECT_EQ(s.iy, 99.0);
    EXPECT_EQ(s.Zx, 99.0);
    EXPECT_EQ(s.Zy, 99.0);
}

TEST_F(SectionProps, RectangleTakesItsShearFactorFromP3)
{
    // Ix = 0.3 · 0.6³ / 12 = 0.0054 with P1 as the width and P2 as the depth. P4 goes straight
    // into As.
    const SectionProperties s = Calc(1, 0.3, 0.6, 1.2, 0.15);
    ExpectTen(s.A, 0.18, "A");
    ExpectTen(s.Ix, 0.0054, "Ix");
    ExpectTen(s.I, 0.0054, "I");
    ExpectTen(s.Iy, 0.00135, "Iy");
    ExpectTen(s.Zx, 0.018, "Zx");
    ExpectTen(s.Zy, 0.009, "Zy");
    EXPECT_EQ(s.Kappa, 1.2);
    EXPECT_EQ(s.As, 0.15);
    // A shear factor of zero or below counts as not given and becomes 1.
    EXPECT_EQ(Calc(1, 0.3, 0.6, 0, 0.15).Kappa, 1.0);
    EXPECT_EQ(Calc(1, 0.3, 0.6, -2, 0.15).Kappa, 1.0);
    // no exchange: Ix stays about the axis across D even when it is the weaker one
    ExpectTen(Calc(1, 0.6, 0.3, 0, 0.15).I, 0.00135, "I");
}

TEST_F(SectionProps, HStrongAndWeakAxisByFormula)
{
    // Strong axis: the web between the flanges carries the shear, (0.4 − 2 · 0.013) · 0.008 =
    // 0.002992.
    const SectionProperties strong = Calc(2, 0.4, 0.2, 0.008, 0.013);
    ExpectTen(strong.A, 0.008192, "A");
    ExpectTen(strong.Ix, 2.296486827e-4, "Ix");
    ExpectTen(strong.I, 2.296486827e-4, "I");
    ExpectTen(strong.As, 0.002992, "As");
    EXPECT_EQ(strong.Kappa, 1.0);
    const SectionProperties weak = Calc(5, 0.4, 0.2, 0.008, 0.013);
    ExpectTen(weak.As, 0.0052, "As");
    ExpectTen(weak.I, 1.734929067e-5, "I");
    ExpectTen(weak.Iy, 1.734929067e-5, "Iy");
}

TEST_F(SectionProps, BoxAxesFollowTheLargerShearArea)
{
    // The shear areas are 2 · (0.3 − 2 · 0.009) · 0.012 = 0.006768 and 2 · (0.2 − 2 · 0.012) ·
    // 0.009 = 0.003168. Type 3 takes the larger and type 6 the smaller. A uses P3 alone as the
    // wall: 0.3 · 0.2 − 0.282 · 0.182 = 0.008676.
    const SectionProperties strong = Calc(3, 0.2, 0.3, 0.009, 0.012);
    ExpectTen(strong.As, 0.006768, "As");
    ExpectTen(strong.I, 1.09875852e-4, "I");
    ExpectTen(strong.Ix, 1.09875852e-4, "Ix");
    ExpectTen(strong.A, 0.008676, "A");
    const SectionProperties weak = Calc(6, 0.2, 0.3, 0.009, 0.012);
    ExpectTen(weak.As, 0.003168, "As");
    ExpectTen(weak.I, 5.8328652e-5, "I");
}

TEST_F(SectionProps, PipeKeepsTheShearFactorOneHalf)
{
    // As is the whole ring area; the one half appears only in Kappa and is not multiplied in.
    const SectionProperties s = Calc(4, 0.2163, 0.0082, 0, 0);
    EXPECT_EQ(s.Kappa, 0.5);
    ExpectTen(s.As, 0.005360876536, "As");
    ExpectTen(s.A, 0.005360876536, "A");
    ExpectTen(s.I, 2.906456173e-5, "I");
}

TEST_F(SectionProps, TimberByRectangleBendsTheStrongAxisWhateverTheOrder)
{
    // The name 999 is in no table, so the rectangle formula is used. Both orders give 0.12 · 0.24³
    // / 12 = 1.3824e-4 for type 7 and 0.24 · 0.12³ / 12 = 3.456e-5 for type 8.
    for (const auto& [b, d] : std::vector<std::pair<double, double>>{{0.12, 0.24}, {0.24, 0.12}}) {
        const SectionProperties strong = Calc(7, b, d, 0, 0.024, "999");
        ExpectTen(strong.A, 0.0288, "A");
        ExpectTen(strong.I, 1.3824e-4, "I");
        ExpectTen(strong.Ix, 1.3824e-4, "Ix");
        EXPECT_EQ(strong.Kappa, 1.0);
        EXPECT_EQ(strong.As, 0.024);
        ExpectTen(Calc(8, b, d, 0, 0.024, "999").I, 3.456e-5, "I");
    }
    EXPECT_EQ(Calc(7, 0.12, 0.24, 1.5, 0.024).Kappa, 1.5);
}

TEST_F(SectionProps, AngleAndChannelBendTheStrongAxisWhateverTheOrder)
{
    // Swapping the legs must change nothing. The area (0.1 + 0.075 − 0.007) · 0.007 = 0.001176
    // also serves as the shear area.
    for (const auto& [a, b] : std::vector<std::pair<double, double>>{{0.1, 0.075}, {0.075, 0.1}}) {
        const SectionProperties s = Calc(11, a, b, 0.007, 0);
        ExpectTen(s.A, 0.001176, "A");
        ExpectTen(s.I, 1.1979145e-6, "I");
        ExpectTen(s.As, 0.001176, "As");
        EXPECT_EQ(s.Kappa, 1.0);
        ExpectTen(Calc(12, a, b, 0.007, 0).I, 5.847145e-7, "I");
    }
    // the channel formula's Iy exceeds its Ix for a short wide channel: axes exchange
    const SectionProperties c = Calc(9, 0.05, 0.2, 0.01, 0.01);
    // About the axis across the 0.05 depth the formula gives (0.2 · 0.05³ − 0.19 · 0.03³) / 12,
    // about 1.66e-6, less than about the other axis. After the exchange Ix is the larger, type 9
    // bends about it and type 10 about Iy.
    EXPECT_GE(c.Ix, c.Iy);
    EXPECT_EQ(c.I, c.Ix);
    EXPECT_EQ(Calc(10, 0.05, 0.2, 0.01, 0.01).I, c.Iy);
    ExpectTen(Calc(9, 0.15, 0.075, 0.0065, 0.01).I, 8.552541667e-6, "I");
}

TEST_F(SectionProps, TableRowsComeBeforeTheFormulaInMetreUnits)
{
    // The steel rows are in cm units, so A scales by 1e-4 and moments by 1e-8. The radii stay in
    // mm as R1 and R2.
    folder.WriteSteel("H.CSV", {"200,100,5.5,8,8,26.67,1810,134,8.23,2.24,181,26.7"});
    folder.WriteSteel("MIZO.CSV", {"150,75,6.5,10,10,5,23.71,861.1,116.9,6.026,2.221,114.8,22.38,2.276"});
    folder.WriteTimber("断面.CSV", {"204,2x4,1,1,1,38,89,2.23,0.41,25.7,11,11,50.2,21.4"});
    const SectionProperties h = Calc(2, 0.2, 0.1, 0.0055, 0.008);
    EXPECT_DOUBLE_EQ(h.A, 26.67e-4);
    EXPECT_DOUBLE_EQ(h.I, 1810e-8);
    EXPECT_EQ(h.R1, 8);
    ExpectTen(h.As, (0.2 - 2 * 0.008) * 0.0055, "As from the card");

    const SectionProperties c = Calc(10, 0.15, 0.075, 0.0065, 0.01);
    EXPECT_DOUBLE_EQ(c.I, 116.9e-8);
    EXPECT_EQ(c.R2, 5);

    // The 0.5 × 0.5 on the card would give a far larger section, so these values can only come
    // from the row found by name.
    const SectionProperties t = Calc(8, 0.5, 0.5, 0, 0.001, "204");
    EXPECT_DOUBLE_EQ(t.A, 3380e-6);       // 38 × 89 = 3382 mm² truncated to 3.38 × 10³
    EXPECT_DOUBLE_EQ(t.I, 0.41e6 / 1e12);  // about the weak axis
    EXPECT_DOUBLE_EQ(t.Ix, 2.23e6 / 1e12);

    // the record overload trims the name
    SectionRec rec;
    rec.Type = 7;
    rec.P1 = 0.5;
    rec.P2 = 0.5;
    rec.TimberSectionName = "  204 ";
    SectionProperties out;
    EXPECT_TRUE(CalcSectionProperties(rec, out).empty());
    EXPECT_DOUBLE_EQ(out.I, 2.23e6 / 1e12);
}

TEST_F(SectionProps, ATypeOutsideTheRangeOrAnImpossibleCardGivesZeroAndAProblem)
{
    struct Card {
        std::int16_t type;
        double p1, p2, p3, p4;
    };
    // Several cards sit exactly on a limit: the type 3 box has 2 · 0.1 equal to its 0.2 side, the
    // type 4 pipe has 2 · 0.1 equal to its diameter, and the type 5 flange is as wide as the web.
    const std::vector<Card> cards = {
        {13, 0.3, 0.6, 0, 0},        {-1, 0.3, 0.6, 0, 0},         {1, 0.3, 0, 0, 0},
        {2, 0.02, 0.2, 0.008, 0.013}, {5, 0.4, 0.008, 0.008, 0.013}, {2, 0.4, 0.2, 0, 0.013},
        {3, 0.2, 0.3, 0.009, 0.1},   {6, 0.2, 0.3, 0, 0.012},      {4, 0.2, 0.1, 0, 0},
        {7, 0, 0.24, 0, 0.024},      {9, 0.15, 0.075, 0.0065, 0},  {11, 0.1, 0.075, 0, 0},
    };
    for (const Card& c : cards) {
        SectionProperties out = Sentinel();
        const std::string problem = CalcSectionProperties(c.type, "", c.p1, c.p2, c.p3, c.p4, out);
        EXPECT_FALSE(problem.empty()) << "type " << c.type;
        // The sentinels must all be overwritten, so a caller cannot go on with values from an
        // earlier card.
        for (double v : {out.A, out.Ix, out.Iy, out.ix, out.iy, out.Zx, out.Zy, out.As, out.Kappa, out.I}) {
            EXPECT_EQ(v, 0.0) << "type " << c.type;
        }
        // The check that computes nothing must report the same text as the calculation, so the two
        // cannot drift apart.
        EXPECT_EQ(SectionDimensionProblem(c.type, "", c.p1, c.p2, c.p3, c.p4), problem);
    }
    EXPECT_TRUE(SectionDimensionProblem(2, "", 0.4, 0.2, 0.008, 0.013).empty());
}

}  // namespace

}  // namespace sections_props_test
