// Shape property formulas: the worked examples, the fillet strip sums against
// the closed-form spandrel, and dimensions that cannot form a section.
#include "core/sections/shape_formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace sections_formulas_test {

using namespace korvel::core;

namespace {

constexpr double pi = std::numbers::pi;

// Ten significant digits, as the worked examples are given.
void ExpectTen(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 6e-10 + 1e-12) << what;
}

struct Expected {
    double A, Ix, Iy, ix, iy, Zx, Zy, X8;
};

void ExpectProps(const ShapeProps& p, const Expected& e)
{
    ExpectTen(p.A, e.A, "A");
    ExpectTen(p.Ix, e.Ix, "Ix");
    ExpectTen(p.Iy, e.Iy, "Iy");
    ExpectTen(p.ix, e.ix, "ix");
    ExpectTen(p.iy, e.iy, "iy");
    ExpectTen(p.Zx, e.Zx, "Zx");
    ExpectTen(p.Zy, e.Zy, "Zy");
    ExpectTen(p.X8, e.X8, "X8");
}

void ExpectAllZero(const ShapeProps& p)
{
    EXPECT_EQ(p.A, 0);
    EXPECT_EQ(p.Ix, 0);
    EXPECT_EQ(p.Iy, 0);
    EXPECT_EQ(p.ix, 0);
    EXPECT_EQ(p.iy, 0);
    EXPECT_EQ(p.Zx, 0);
    EXPECT_EQ(p.Zy, 0);
    EXPECT_EQ(p.X8, 0);
}

// The spandrel between two perpendicular faces and a quarter circle of radius
// r tangent to both: its area, its first moment and its second moment about
// either face.
double SpandrelArea(double r) { return (1 - pi / 4) * r * r; }
double SpandrelFirstMoment(double r) { return r * r * r * (5.0 / 6.0 - pi / 4); }
double SpandrelSecondMoment(double r) { return r * r * r * r * (1 - 5 * pi / 16); }

// One fillet's ∫c² dA about the H section's x axis (flange face at H/2 − t2).
double ExactSx(double H, double t2, double r)
{
    const double d = H / 2 - t2;
    return SpandrelArea(r) * d * d - 2 * d * SpandrelFirstMoment(r) + SpandrelSecondMoment(r);
}

// One fillet's ∫c² dA about the web axis (web face at t1/2).
double ExactSy(double t1, double r)
{
    const double e = t1 / 2;
    return SpandrelArea(r) * e * e + 2 * e * SpandrelFirstMoment(r) + SpandrelSecondMoment(r);
}

TEST(SectionsFormulas, RectangleOfTheWorkedExample)
{
    ExpectProps(RectSectionProperties(100, 300),
                {30000, 2.25e8, 2.5e7, 86.60254038, 28.86751346, 1.5e6, 500000, 0});
}

TEST(SectionsFormulas, HWithoutFilletsOfTheWorkedExample)
{
    ExpectProps(HSectionProperties(400, 200, 8, 13, 0),
                {8192, 2.296486827e8, 1.734929067e7, 167.4314381, 46.01992322, 1.148243413e6, 1.734929067e5,
                 53.49459189});
    // ib from hw = 53.66666667, AT = 3029.333333, IT = 8.668956444e6
    EXPECT_NEAR(std::sqrt(8.668956444e6 / 3029.333333), 53.49459189, 1e-7);
}

TEST(SectionsFormulas, HWithFilletsMatchesTheClosedFormFillets)
{
    const double H = 400, B = 200, t1 = 8, t2 = 13, r = 13;
    const ShapeProps p = HSectionProperties(H, B, t1, t2, r);
    ExpectTen(p.A, 8337.070841, "A");
    EXPECT_NEAR(p.Ix, 2.3457e8, 0.00005e8);  // five digits, as worked out by hand

    const double Ix0 = 2.296486827e8, Iy0 = 1.734929067e7;
    const double Ix = Ix0 + 4 * ExactSx(H, t2, r);
    const double Iy = Iy0 + 4 * ExactSy(t1, r);
    EXPECT_NEAR(p.Ix, Ix, Ix * 2e-6);
    EXPECT_NEAR(p.Iy, Iy, Iy * 2e-6);
    EXPECT_NEAR(p.ix, std::sqrt(Ix / p.A), 1e-5);
    EXPECT_NEAR(p.Zy, Iy / (B / 2), Iy / (B / 2) * 2e-6);

    // T-section: hw = 40.66666667, AT = 2997.868754 (two fillets), IT with two fillets
    const double hw = H / 6 - t2 - r;
    EXPECT_NEAR(hw, 40.66666667, 1e-8);
    const double AT = B * t2 + hw * t1 + (4 - 3.141592654) * r * r / 2;
    EXPECT_NEAR(AT, 2997.868754, 1e-6);
    const double IT = t2 * B * B * B / 12 + hw * t1 * t1 * t1 / 12 + 2 * ExactSy(t1, r);
    EXPECT_NEAR(p.X8, std::sqrt(IT / AT), std::sqrt(IT / AT) * 2e-6);
}

TEST(SectionsFormulas, TSectionIsTheFlangeAloneWhenTheWebPartVanishes)
{
    // H/6 = 16.67 is below t2 + r = 18: hw = 0
    const double H = 100, B = 100, t1 = 6, t2 = 10, r = 8;
    const ShapeProps p = HSectionProperties(H, B, t1, t2, r);
    const double AT = B * t2 + (4 - 3.141592654) * r * r / 2;
    const double IT = t2 * B * B * B / 12 + 2 * ExactSy(t1, r);
    EXPECT_NEAR(p.X8, std::sqrt(IT / AT), std::sqrt(IT / AT) * 2e-6);
}

TEST(SectionsFormulas, FilletPassesOfTheWorkedExampleUse32And325And3250Strips)
{
    const double H = 400, t1 = 8, t2 = 13, r = 13;
    const double exact = ExactSx(H, t2, r);
    double previousError = HUGE_VAL;
    const std::vector<std::pair<double, long>> passes = {{0.4, 32}, {0.04, 325}, {0.004, 3250}};
    double h = H / 100;
    for (const auto& [width, strips] : passes) {
        h /= 10;  // the widths as the refinement makes them
        EXPECT_NEAR(h, width, 1e-15);
        long n = 0;
        const double sum = FilletStripPass(FilletStrips::Horizontal, H, t1, t2, r, h, &n);
        EXPECT_EQ(n, strips);
        const double error = std::fabs(sum - exact);
        EXPECT_LT(error, previousError) << strips << " strips";
        previousError = error;
    }
    EXPECT_LT(previousError, exact * 1e-5);

    const FilletSumResult refined = FilletSum(FilletStrips::Horizontal, H, t1, t2, r, 2.296486827e8 / 500000);
    EXPECT_EQ(refined.Strips, (std::vector<long>{32, 325, 3250}));
    EXPECT_NEAR(refined.Sum, exact, exact * 1e-5);
}

TEST(SectionsFormulas, VerticalStripsHaveTheFilletsOwnHeight)
{
    // The strips sum to the spandrel, not to the quarter disk: with the web
    // axis on the web face (t1 = 0) the sum is the spandrel's own ∫x² dA.
    const double H = 400, r = 13;
    long n = 0;
    const double fine = FilletStripPass(FilletStrips::Vertical, H, 0.0, 13, r, 0.0004, &n);
    EXPECT_EQ(n, 32500);
    EXPECT_NEAR(fine, SpandrelSecondMoment(r), SpandrelSecondMoment(r) * 1e-4);

    // refined until two passes agree within the tolerance Iy/500000: the sum is that close
    const double tolerance = 1.734929067e7 / 500000;
    const FilletSumResult sy = FilletSum(FilletStrips::Vertical, H, 8, 13, r, tolerance);
    EXPECT_NEAR(sy.Sum, ExactSy(8, r), tolerance);
    EXPECT_LE(sy.Strips.size(), 5u);
}

TEST(SectionsFormulas, FilletSumStopsAfterEightPasses)
{
    // A tolerance no difference can meet: the sum still ends, after 8 passes.
    const FilletSumResult s = FilletSum(FilletStrips::Horizontal, 1.0, 0.1, 0.1, 1e-7, -1.0);
    EXPECT_EQ(static_cast<int>(s.Strips.size()), MaxFilletPasses);
    EXPECT_EQ(s.Strips.back(), 1000);
}

TEST(SectionsFormulas, BoxPipeChannelAndAngleOfTheWorkedExamples)
{
    const ShapeProps box = BoxSectionProperties(300, 200, 9);
    ExpectTen(box.A, 8676, "A");
    ExpectTen(box.Ix, 1.09875852e8, "Ix");
    ExpectTen(box.Iy, 5.8328652e7, "Iy");
    ExpectTen(box.Zx, 7.3250568e5, "Zx");
    ExpectTen(box.Zy, 5.8328652e5, "Zy");
    EXPECT_EQ(box.X8, 0);

    const ShapeProps pipe = PipeSectionProperties(216.3, 8.2);
    ExpectTen(pipe.A, 5360.876536, "A");
    ExpectTen(pipe.Ix, 2.906456173e7, "Ix");
    ExpectTen(pipe.Iy, 2.906456173e7, "Iy");
    ExpectTen(pipe.Zx, 2.687430581e5, "Zx");
    ExpectTen(pipe.Zy, 2.687430581e5, "Zy");

    const ShapeProps channel = ChannelSectionProperties(150, 75, 6.5, 10);
    ExpectTen(channel.A, 2345, "A");
    ExpectTen(channel.Ix, 8.552541667e6, "Ix");
    ExpectTen(channel.Iy, 7.061001042e5, "Iy");
    ExpectTen(channel.Zx, 1.140338889e5, "Zx");
    ExpectTen(channel.Zy, 18829.33611, "Zy");
    EXPECT_EQ(channel.X8, 0);

    const ShapeProps angle = AngleSectionProperties(100, 75, 7, 10);
    ExpectTen(angle.A, 1176, "A");
    ExpectTen(angle.Ix, 1.1979145e6, "Ix");
    ExpectTen(angle.Iy, 5.847145e5, "Iy");
    ExpectTen(angle.Zx, 1.740612662e4, "Zx");
    ExpectTen(angle.Zy, 10381.74128, "Zy");
    // the centroid distances behind them: cy = 31.17857143 from leg B, cx = 18.67857143 from leg A
    EXPECT_NEAR(angle.Ix / angle.Zx, 100 - 31.17857143, 1e-7);
    EXPECT_NEAR(angle.Iy / angle.Zy, 75 - 18.67857143, 1e-7);

    const ShapeProps equal = AngleSectionProperties(100, 100, 10, 10);
    ExpectTen(equal.Ix, 1.800043860e6, "Ix");
    ExpectTen(equal.Iy, 1.800043860e6, "Iy");
    ExpectTen(equal.Zx, 25240.46740, "Zx");
    ExpectTen(equal.Zy, 25240.46740, "Zy");
}

TEST(SectionsFormulas, CalcShapePropertiesPassesTheDimensionsOfEachKind)
{
    ExpectTen(CalcShapeProperties("BD", 100, 300, 7, 7).Ix, 2.25e8, "BD");
    ExpectTen(CalcShapeProperties("H", 400, 200, 8, 13).Ix, 2.296486827e8, "H has no fillets");
    ExpectTen(CalcShapeProperties("BOX", 300, 200, 9, 12).Ix, 1.09875852e8, "BOX ignores D4");
    ExpectTen(CalcShapeProperties("PIPE", 216.3, 8.2, 99, 99).A, 5360.876536, "PIPE");
    ExpectTen(CalcShapeProperties("MIZO", 150, 75, 6.5, 10).Iy, 7.061001042e5, "MIZO");
    ExpectTen(CalcShapeProperties("YAMA", 100, 75, 7, 10).Ix, 1.1979145e6, "YAMA");
    std::string problem;
    ExpectAllZero(CalcShapeProperties("T", 1, 1, 1, 1, &problem));
    EXPECT_FALSE(problem.empty());
}

struct ImpossibleCase {
    const char* what;
    ShapeProps (*compute)(std::string*);
};

TEST(SectionsFormulas, ImpossibleDimensionsGiveZeroAndAProblem)
{
    const std::vector<ImpossibleCase> cases = {
        {"rectangle D = 0", [](std::string* p) { return RectSectionProperties(100, 0, p); }},
        {"rectangle B < 0", [](std::string* p) { return RectSectionProperties(-1, 300, p); }},
        {"H <= 2 tf", [](std::string* p) { return HSectionProperties(26, 200, 8, 13, 0, p); }},
        {"B <= tw", [](std::string* p) { return HSectionProperties(400, 8, 8, 13, 0, p); }},
        {"H web 0", [](std::string* p) { return HSectionProperties(400, 200, 0, 13, 13, p); }},
        {"H flange < 0", [](std::string* p) { return HSectionProperties(400, 200, 8, -13, 13, p); }},
        {"H fillet wider than the flange outstand", [](std::string* p) { return HSectionProperties(400, 200, 8, 13, 120, p); }},
        {"box B <= 2t", [](std::string* p) { return BoxSectionProperties(300, 18, 9, p); }},
        {"box t = 0", [](std::string* p) { return BoxSectionProperties(300, 200, 0, p); }},
        {"pipe D <= 2t", [](std::string* p) { return PipeSectionProperties(100, 50, p); }},
        {"pipe t = 0", [](std::string* p) { return PipeSectionProperties(100, 0, p); }},
        {"channel H <= 2 t2", [](std::string* p) { return ChannelSectionProperties(20, 75, 6.5, 10, p); }},
        {"channel B <= t1", [](std::string* p) { return ChannelSectionProperties(150, 6, 6.5, 10, p); }},
        {"angle t = 0", [](std::string* p) { return AngleSectionProperties(100, 75, 0, 10, p); }},
        {"angle A <= t", [](std::string* p) { return AngleSectionProperties(7, 75, 7, 10, p); }},
        {"not a number", [](std::string* p) { return PipeSectionProperties(std::nan(""), 3, p); }},
    };
    for (const auto& c : cases) {
        std::string problem;
        ExpectAllZero(c.compute(&problem));
        EXPECT_FALSE(problem.empty()) << c.what;
        // the same without a problem text to fill
        ExpectAllZero(c.compute(nullptr));
    }
}

TEST(SectionsFormulas, ASoundSectionClearsAnEarlierProblem)
{
    std::string problem = "earlier";
    PipeSectionProperties(216.3, 8.2, &problem);
    EXPECT_TRUE(problem.empty());
}

}  // namespace

}  // namespace sections_formulas_test
