// The derivation texts of the steel checks, typed by hand line by line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/model.h"
#include "design/common/listing_file.h"
#include "design/steel/derivation_texts.h"
#include "platform/error.h"
#include "steel_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace derivation_texts_test {

using namespace korvel::steel;
namespace core = korvel::core;
using steeltest::OutputUnitsOf;

namespace {

// The lines joined, each ended by CR LF.
std::string Text(const std::vector<std::string>& lines) {
    // An empty string in the list becomes an empty line, which is how the expected texts show the
    // gap before the ratio line.
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// The values, to be written in the output unit of the model.
template <class Values>
Values In(const core::ModelUnits& model, Values v) {
    // v is a copy, so the caller's values keep their own units and one example can serve several
    // unit systems.
    v.Model = model;
    return v;
}

// Values in t and t·m: a value's default model has engineering output units.
struct Tonnes : ::testing::Test {};

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// ---- number forms and factor formatters ----

TEST_F(Tonnes, NumberFormsRoundAndNeverCutOrPad) {
    struct Case {
        std::string (*form)(double);
        double value;
        const char* text;
    };
    // Halves round away from zero: 0.25 gives 0.3 and -0.25 gives -0.3. A negative value that
    // rounds to zero loses its sign. FactorText writes at least one decimal and at most three, so
    // 2 becomes 2.0 while 1.25 stays as it is.
    const Case cases[] = {
        {Decimal3Text, 0.5, "0.500"},     {Decimal3Text, 1234.5678, "1234.568"},
        {Decimal3Text, 123456, "123456.000"}, {Decimal3Text, -0.0004, "0.000"},
        {Decimal3Text, -0.25, "-0.250"},  {Decimal3Text, 0, "0.000"},
        {Decimal1Text, 123.44, "123.4"},  {Decimal1Text, 0.25, "0.3"},
        {Decimal1Text, -0.25, "-0.3"},    {Decimal1Text, 12345.67, "12345.7"},
        {FactorText, 2, "2.0"},           {FactorText, 0.9, "0.9"},
        {FactorText, 1.25, "1.25"},       {FactorText, 1.0005, "1.001"},
        {FactorText, 0.8, "0.8"},         {FactorText, 0.7775, "0.778"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.form(c.value), c.text) << c.value;
}

TEST(FactorFormatters, FactorOneWritesNoParenthesesAndOtherFactorsDo) {
    struct Case {
        // system 0 writes tonnes and 1 kilonewtons; small 1 writes the unit a thousand times
        // smaller, so numbers grow by 1000.
        int system, small;
        double factor, value;
        const char* allowable;
        const char* modulus;
    };
    // The allowable stress is converted and has three decimals: 1.6 × 9.80665 = 15.691, or
    // 15690.640 in the small unit. The modulus has one decimal and stays 1.6 in every unit, since
    // it contains no force. The factor itself is never converted.
    const Case cases[] = {
        {0, 0, 0.9, 1.6, "(0.9*1.600)", "(0.9*1.6)"},
        {0, 0, 1.0, 1.6, "1.600", "1.6"},
        {0, 0, 0.8, 123.44, "(0.8*123.440)", "(0.8*123.4)"},
        {0, 0, 1.0, 123.44, "123.440", "123.4"},
        {0, 0, 1.25, 0.924, "(1.25*0.924)", "(1.25*0.9)"},
        {0, 1, 0.9, 1.6, "(0.9*1600.000)", "(0.9*1.6)"},
        {1, 0, 0.9, 1.6, "(0.9*15.691)", "(0.9*1.6)"},
        {1, 0, 1.0, 1.6, "15.691", "1.6"},
        {1, 1, 0.9, 1.6, "(0.9*15690.640)", "(0.9*1.6)"},
        {1, 0, 0.8, 123.44, "(0.8*1210.533)", "(0.8*123.4)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AllowableFactorText(OutputUnitsOf(c.system, c.small), c.factor, c.value), c.allowable)
            << c.system << c.small << " " << c.value;
        EXPECT_EQ(ModulusFactorText(c.factor, c.value), c.modulus) << c.system << c.small << " " << c.value;
    }
}

// ---- axial force with bending, box sections and pipes ----

// The worked example: compression, N = -12.3, bending about one axis.
AxialBendingValues BoxExample() {
    // Consistent by hand: 12.3/45.6 = 0.2697, 4.5·100/300 = 1.5, and 0.2697/1.4 + 1.5/1.6 = 1.13.
    // σby = 0 selects the one-axis form, whose label is σb instead of σbx.
    AxialBendingValues v;
    v.kind = AxialKind::Compression;
    v.N = -12.3;
    v.A = 45.6;
    v.Mx = 4.5;
    v.Zx = 300;
    v.Zy = 100;
    v.My = 0;
    v.sigmaA = 0.2697;
    v.sigmaBx = 1.5;
    v.sigmaBy = 0;
    v.fa = 1.4;
    v.fb = 1.6;
    v.ratio = 1.13;
    return v;
}

TEST(AxialBendingText, WorkedExampleInEveryOutputUnit) {
    struct Case {
        int system, small;
        std::vector<std::string> lines;
    };
    // The stress is written as passed, not recomputed from the force beside it: in the small unit
    // 0.2697 becomes 269.700, whereas 12300/45.6 would give 269.737. The ratio has no unit and
    // reads 1.130 in all systems.
    const Case cases[] = {
        {0, 0,
         {"　σc = 12.300/45.6=0.270", "　σb = 450.000/300.0=1.500", "",
          "　σc/fc+σb/fb = 0.270/1.400 + 1.500/1.600 = 1.130"}},
        {0, 1,
         {"　σc = 12300.000/45.6=269.700", "　σb = 450000.000/300.0=1500.000", "",
          "　σc/fc+σb/fb = 269.700/1400.000 + 1500.000/1600.000 = 1.130"}},
        // 450 × 9.80665 = 4412.9925 lies just below the half in binary; the
        // mask rounds the 15-digit decimal text, so .993.
        {1, 0,
         {"　σc = 120.622/45.6=2.645", "　σb = 4412.993/300.0=14.710", "",
          "　σc/fc+σb/fb = 2.645/13.729 + 14.710/15.691 = 1.130"}},
        {1, 1,
         {"　σc = 120621.795/45.6=2644.854", "　σb = 4412992.500/300.0=14709.975", "",
          "　σc/fc+σb/fb = 2644.854/13729.310 + 14709.975/15690.640 = 1.130"}},
        // An unknown output unit system converts every force to 0.
        {2, 0,
         {"　σc = 0.000/45.6=0.000", "　σb = 0.000/300.0=0.000", "",
          "　σc/fc+σb/fb = 0.000/0.000 + 0.000/0.000 = 1.130"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AxialBendingText(In(OutputUnitsOf(c.system, c.small), BoxExample())), Text(c.lines))
            << c.system << c.small;
    }
}

TEST(AxialBendingText, UnitFactorOfTheModelIsUsed) {
    // The factor 10 replaces 9.80665, so 12.3 becomes 123.000 and fc 1.4 becomes 14.000. A
    // constant built into the text code would show here.
    EXPECT_EQ(AxialBendingText(In(OutputUnitsOf(1, 0, 10.0), BoxExample())),
              Text({"　σc = 123.000/45.6=2.697", "　σb = 4500.000/300.0=15.000", "",
                    "　σc/fc+σb/fb = 2.697/14.000 + 15.000/16.000 = 1.130"}));
}

// Holds what decides the form of the text: the kind, the axial force and the two bending stresses.
// AxialInput fills in the rest with fixed values.
struct AxialCase {
    AxialKind kind;
    double N, sigmaBx, sigmaBy;
    std::vector<std::string> lines;
};

// The stresses and the ratio are set independently of the forces, so a text that recalculated them
// would differ. Example: My = -0.8 and Zy = 100 give -0.8, yet with σby = 0.8 the line must read
// -80.000/100.0=0.800.
AxialBendingValues AxialInput(const AxialCase& c) {
    AxialBendingValues v;
    v.kind = c.kind;
    v.N = c.N;
    v.A = 45.6;
    v.Mx = 4.5;
    v.My = -0.8;
    v.Zx = 300;
    v.Zy = 100;
    v.sigmaA = 0.27;
    v.sigmaBx = c.sigmaBx;
    v.sigmaBy = c.sigmaBy;
    v.fa = 1.4;
    v.fb = 1.6;
    v.ratio = 0.9;
    return v;
}

TEST_F(Tonnes, AxialBendingTextOverItsBranches) {
    // No axial force, tension and compression, each with bending about one and two axes. N = 0
    // drops the axial line and its term for either kind, although σ is 0.27. The σby line depends
    // on σby, not on My, which is -0.8 throughout. A negative stress keeps its sign inside the
    // sum: + -0.800/1.600.
    const AxialCase cases[] = {
        {AxialKind::Compression, 0, 1.5, 0,
         {"　σb = 450.000/300.0=1.500", "", "　σb/fb = 1.500/1.600 = 0.900"}},
        {AxialKind::Tension, 0, 1.5, 0.8,
         {"　σbx = 450.000/300.0=1.500", "　σby = -80.000/100.0=0.800", "",
          "　σbx/fb+σby/fb = 1.500/1.600 + 0.800/1.600 = 0.900"}},
        {AxialKind::Tension, 12.3, 1.5, 0,
         {"　σt = 12.300/45.6=0.270", "　σb = 450.000/300.0=1.500", "",
          "　σt/ft+σb/fb = 0.270/1.400 + 1.500/1.600 = 0.900"}},
        {AxialKind::Tension, 12.3, 1.5, -0.8,
         {"　σt = 12.300/45.6=0.270", "　σbx = 450.000/300.0=1.500", "　σby = -80.000/100.0=-0.800", "",
          "　σt/ft+σbx/fb+σby/fb = 0.270/1.400 + 1.500/1.600 + -0.800/1.600 = 0.900"}},
        {AxialKind::Compression, -12.3, 1.5, 0,
         {"　σc = 12.300/45.6=0.270", "　σb = 450.000/300.0=1.500", "",
          "　σc/fc+σb/fb = 0.270/1.400 + 1.500/1.600 = 0.900"}},
        {AxialKind::Compression, -12.3, 1.5, 0.8,
         {"　σc = 12.300/45.6=0.270", "　σbx = 450.000/300.0=1.500", "　σby = -80.000/100.0=0.800", "",
          "　σc/fc+σbx/fb+σby/fb = 0.270/1.400 + 1.500/1.600 + 0.800/1.600 = 0.900"}},
    };
    for (const AxialCase& c : cases)
        EXPECT_EQ(AxialBendingText(AxialInput(c)), Text(c.lines)) << c.N << " " << c.sigmaBy;
}

TEST_F(Tonnes, AxialBendingPipeTextSumsTheBendingStressesAsOneRoot) {
    // With stresses 3 and 4 the root is 5, and 3 with -4 gives the same 5.000, while the σby line
    // above it keeps the minus. When σby is 0 there is no root, and the text equals that of the
    // other sections.
    const AxialCase cases[] = {
        {AxialKind::Tension, 0, 3, 4,
         {"　σbx = 450.000/300.0=3.000", "　σby = -80.000/100.0=4.000", "",
          "　√(σbx^2+σby^2)/fb = 5.000/1.600 = 0.900"}},
        {AxialKind::Tension, 12.3, 3, 4,
         {"　σt = 12.300/45.6=0.270", "　σbx = 450.000/300.0=3.000", "　σby = -80.000/100.0=4.000", "",
          "　σt/ft+√(σbx^2+σby^2)/fb = 0.270/1.400 + 5.000/1.600 = 0.900"}},
        {AxialKind::Compression, -12.3, 3, -4,
         {"　σc = 12.300/45.6=0.270", "　σbx = 450.000/300.0=3.000", "　σby = -80.000/100.0=-4.000", "",
          "　σc/fc+√(σbx^2+σby^2)/fb = 0.270/1.400 + 5.000/1.600 = 0.900"}},
        {AxialKind::Compression, -12.3, 1.5, 0,
         {"　σc = 12.300/45.6=0.270", "　σb = 450.000/300.0=1.500", "",
          "　σc/fc+σb/fb = 0.270/1.400 + 1.500/1.600 = 0.900"}},
        {AxialKind::Tension, 0, 1.5, 0,
         {"　σb = 450.000/300.0=1.500", "", "　σb/fb = 1.500/1.600 = 0.900"}},
    };
    for (const AxialCase& c : cases)
        EXPECT_EQ(AxialBendingPipeText(AxialInput(c)), Text(c.lines)) << c.N << " " << c.sigmaBy;
}

// N is -12.3 in the example, yet the text must start with a positive force in each unit.
TEST(AxialBendingText, AxialForceIsWrittenAsItsSizeInEveryUnit) {
    struct Case {
        int system, small;
        const char* line;
    };
    const Case cases[] = {{0, 0, "　σc = 12.300/45.6="},
                          {0, 1, "　σc = 12300.000/45.6="},
                          {1, 0, "　σc = 120.622/45.6="},
                          {1, 1, "　σc = 120621.795/45.6="}};
    for (const Case& c : cases) {
        // Both builders have the same signature, so one function pointer runs the check for box
        // sections and for pipes.
        for (auto* build : {AxialBendingText, AxialBendingPipeText}) {
            const std::string text = build(In(OutputUnitsOf(c.system, c.small), BoxExample()));
            // rfind with start position 0 can match at the beginning only, which makes this a
            // prefix test.
            EXPECT_EQ(text.rfind(c.line, 0), 0u) << text;
        }
    }
}

TEST_F(Tonnes, AxialKindOutsideTensionAndCompressionIsRefused) {
    AxialBendingValues v = BoxExample();
    // An enumeration can be given a number that none of its names stands for. The builders must
    // reject it and not fall into one of the two branches.
    v.kind = static_cast<AxialKind>(3);
    EXPECT_THROW(AxialBendingText(v), std::invalid_argument);
    EXPECT_THROW(AxialBendingPipeText(v), std::invalid_argument);
}

// ---- axial force with bending, H sections, channels and angles ----

struct OpenCase {
    // The order is N, then moment and stress about x, then moment and stress about y. Signs are
    // set per case, because these texts write moments with their sign.
    double N, Mx, sigmaBx, My, sigmaBy;
    std::vector<std::string> lines;
};

// σt or σc 0.27, fa (ft or fc) 2.4 or 1.4, fbx 1.6, fby 1.8: each divisor
// shows which allowable stress a term is divided by.
OpenAxialBendingValues OpenInput(const OpenCase& c, double sigmaA, double fa) {
    // sigmaA comes as a separate argument, so that the case without axial force can pass 0 for it.
    OpenAxialBendingValues v;
    v.N = c.N;
    v.A = 45.6;
    v.Mx = c.Mx;
    v.My = c.My;
    v.Zx = 300;
    v.Zy = 100;
    v.sigmaA = sigmaA;
    v.sigmaBx = c.sigmaBx;
    v.sigmaBy = c.sigmaBy;
    v.fa = fa;
    v.fbx = 1.6;
    v.fby = 1.8;
    v.ratio = 0.9;
    return v;
}

TEST_F(Tonnes, TensionBendingTextDividesEveryStressByFt) {
    // Every divisor is ft = 2.400, the bending terms included, although their labels say fb; 1.600
    // or 1.800 in a line would mean that fbx or fby was taken. N = 0 drops the axial line and
    // term.
    const OpenCase cases[] = {
        {0, -4.5, -1.5, 0, 0, {"　σb = -450.000/300.0=-1.500", "", "　σb/fb = -1.500/2.400 = 0.900"}},
        {0, 4.5, 1.5, 0.8, 0.8,
         {"　σbx = 450.000/300.0=1.500", "　σby = 80.000/100.0=0.800", "",
          "　σbx/fb+σby/fb = 1.500/2.400 + 0.800/2.400 = 0.900"}},
        {12.3, 4.5, 1.5, 0, 0,
         {"　σt = 12.300/45.6=0.270", "　σb = 450.000/300.0=1.500", "",
          "　σt/ft+σb/fb = 0.270/2.400 + 1.500/2.400 = 0.900"}},
        {12.3, -4.5, -1.5, -0.8, -0.8,
         {"　σt = 12.300/45.6=0.270", "　σbx = -450.000/300.0=-1.500", "　σby = -80.000/100.0=-0.800", "",
          "　σt/ft+σbx/fb+σby/fb = 0.270/2.400 + -1.500/2.400 + -0.800/2.400 = 0.900"}},
    };
    for (const OpenCase& c : cases)
        EXPECT_EQ(TensionBendingText(OpenInput(c, 0.27, 2.4)), Text(c.lines)) << c.N << " " << c.sigmaBy;
}

TEST_F(Tonnes, BendingMinusTensionTextSubtractsTheTensileStressOverFbx) {
    // The tensile stress is subtracted and divided by fbx, so its term is -0.270/1.600 and ft =
    // 2.4 appears nowhere. The y term has its own divisor, fby = 1.800. Without axial force only
    // the bending terms remain.
    const OpenCase cases[] = {
        {0, 4.5, 1.5, 0, 0, {"　σb = 450.000/300.0=1.500", "", "　σb/fb = 1.500/1.600 = 0.900"}},
        {0, 4.5, 1.5, 0.8, 0.8,
         {"　σbx = 450.000/300.0=1.500", "　σby = 80.000/100.0=0.800", "",
          "　σbx/fb+σby/fb = 1.500/1.600 + 0.800/1.800 = 0.900"}},
        {12.3, 4.5, 1.5, 0, 0,
         {"　σt = 12.300/45.6=0.270", "　σb = 450.000/300.0=1.500", "",
          "　-σt/fb+σb/fb = -0.270/1.600 + 1.500/1.600 = 0.900"}},
        {12.3, -4.5, -1.5, 0.8, 0.8,
         {"　σt = 12.300/45.6=0.270", "　σbx = -450.000/300.0=-1.500", "　σby = 80.000/100.0=0.800", "",
          "　-σt/fb+σbx/fb+σby/fb = -0.270/1.600 + -1.500/1.600 + 0.800/1.800 = 0.900"}},
    };
    for (const OpenCase& c : cases)
        EXPECT_EQ(BendingMinusTensionText(OpenInput(c, 0.27, 2.4)), Text(c.lines)) << c.N << " " << c.sigmaBy;
}

TEST_F(Tonnes, CompressionBendingTextAlwaysWritesItsAxialLine) {
    // σc is divided by fc = 1.400, σbx by 1.600 and σby by 1.800. The force is written as its
    // size, while moments and bending stresses keep their signs.
    const OpenCase cases[] = {
        {-12.3, 4.5, 1.5, 0, 0,
         {"　σc = 12.300/45.6=0.270", "　σb = 450.000/300.0=1.500", "",
          "　σc/fc+σb/fb = 0.270/1.400 + 1.500/1.600 = 0.900"}},
        {-12.3, -4.5, -1.5, 0.8, 0.8,
         {"　σc = 12.300/45.6=0.270", "　σbx = -450.000/300.0=-1.500", "　σby = 80.000/100.0=0.800", "",
          "　σc/fc+σbx/fb+σby/fb = 0.270/1.400 + -1.500/1.600 + 0.800/1.800 = 0.900"}},
    };
    for (const OpenCase& c : cases)
        EXPECT_EQ(CompressionBendingText(OpenInput(c, 0.27, 1.4)), Text(c.lines)) << c.N << " " << c.sigmaBy;
    // With N = 0 the line σc = 0.000/45.6=0.000 and its term remain, unlike in AxialBendingText,
    // which leaves both out.
    const OpenCase noForce{0, 4.5, 1.5, 0, 0, {}};
    EXPECT_EQ(CompressionBendingText(OpenInput(noForce, 0, 1.4)),
              Text({"　σc = 0.000/45.6=0.000", "　σb = 450.000/300.0=1.500", "",
                    "　σc/fc+σb/fb = 0.000/1.400 + 1.500/1.600 = 0.900"}));
}

TEST(OpenSectionTexts, ForcesAndMomentsInKilonewtons) {
    const core::ModelUnits kN = OutputUnitsOf(1, 0);
    // Checks that the signs survive the conversion: -450 × 9.80665 gives -4412.993 and the stress
    // -1.5 gives -14.710, while N = -12.3 is written as 120.622.
    const OpenCase c{-12.3, -4.5, -1.5, 0, 0, {}};
    EXPECT_EQ(CompressionBendingText(In(kN, OpenInput(c, 0.27, 1.4))),
              Text({"　σc = 120.622/45.6=2.648", "　σb = -4412.993/300.0=-14.710", "",
                    "　σc/fc+σb/fb = 2.648/13.729 + -14.710/15.691 = 0.900"}));
    const OpenCase t{12.3, -4.5, -1.5, 0, 0, {}};
    // Both divisors come from ft: 2.4 × 9.80665 = 23.536.
    EXPECT_EQ(TensionBendingText(In(kN, OpenInput(t, 0.27, 2.4))),
              Text({"　σt = 120.622/45.6=2.648", "　σb = -4412.993/300.0=-14.710", "",
                    "　σt/ft+σb/fb = 2.648/23.536 + -14.710/23.536 = 0.900"}));
}

// ---- end welds ----

WeldBendingValues WeldExample() {
    // 3.2·100/250 = 1.28 and 1.28/(0.9·1.6) = 0.889. The moment is negative on purpose, since the
    // text must show its size.
    WeldBendingValues v;
    v.M = -3.2;
    v.Zw = 250;
    v.sigmaW = 1.28;
    v.k = 0.9;
    v.fw = 1.6;
    v.ratio = 0.889;
    return v;
}

TEST(WeldBendingText, TwoLinesWithoutAnEmptyLine) {
    struct Case {
        int system;
        double k;
        std::vector<std::string> lines;
    };
    // A factor of 1.0 leaves out the parentheses. The ratio stays 0.889 in that line too, because
    // it is written as passed and not worked out from the printed numbers.
    const Case cases[] = {
        {0, 0.9, {"　σw = 320.000/250.0=1.280", "　σw/fw = 1.280/(0.9*1.600) = 0.889"}},
        {0, 1.0, {"　σw = 320.000/250.0=1.280", "　σw/fw = 1.280/1.600 = 0.889"}},
        {1, 0.9, {"　σw = 3138.128/250.0=12.553", "　σw/fw = 12.553/(0.9*15.691) = 0.889"}},
    };
    for (const Case& c : cases) {
        WeldBendingValues v = In(OutputUnitsOf(c.system, 0), WeldExample());
        v.k = c.k;
        EXPECT_EQ(WeldBendingText(v), Text(c.lines)) << c.system << " " << c.k;
        v.M = 3.2;  // the moment's size alone is written
        EXPECT_EQ(WeldBendingText(v), Text(c.lines)) << c.system << " " << c.k;
    }
}

// The values that change the form of a weld text: the axial force and its stress, the two weld
// stresses and the weld factor k.
struct WeldCase {
    double N, sigmaC, sigmaWx, sigmaWy, k;
    std::vector<std::string> lines;
};

// Both moments are negative, so every expected line also shows that moments are written as their
// size. The stresses are written with the sign they are passed with.
WeldAxialBendingValues WeldInput(const WeldCase& c) {
    WeldAxialBendingValues v;
    v.N = c.N;
    v.Aw = 45.6;
    v.Mx = -4.5;
    v.My = -0.8;
    v.Zwx = 300;
    v.Zwy = 100;
    v.sigmaC = c.sigmaC;
    v.sigmaWx = c.sigmaWx;
    v.sigmaWy = c.sigmaWy;
    v.k = c.k;
    v.fw = 1.6;
    v.ratio = 0.9;
    return v;
}

TEST_F(Tonnes, WeldAxialBendingTextWritesSizesAndTheFactoredAllowableInEveryTerm) {
    // The factored allowable is repeated in each term, and the σc line stays even when N is 0. In
    // the last case the moment is written as 80.000 but its stress as -0.800, since only forces
    // and moments lose their sign.
    const WeldCase cases[] = {
        {-12.3, 0.27, 1.5, 0, 1.0,
         {"　σc = 12.300/45.6=0.270", "　σw = 450.000/300.0=1.500", "",
          "　σc/fw+σw/fw = 0.270/1.600 + 1.500/1.600 = 0.900"}},
        {12.3, 0.27, 1.5, 0, 0.9,
         {"　σc = 12.300/45.6=0.270", "　σw = 450.000/300.0=1.500", "",
          "　σc/fw+σw/fw = 0.270/(0.9*1.600) + 1.500/(0.9*1.600) = 0.900"}},
        {0, 0, 1.5, 0, 1.0,
         {"　σc = 0.000/45.6=0.000", "　σw = 450.000/300.0=1.500", "",
          "　σc/fw+σw/fw = 0.000/1.600 + 1.500/1.600 = 0.900"}},
        {-12.3, 0.27, 1.5, 0.8, 0.9,
         {"　σc = 12.300/45.6=0.270", "　σwx = 450.000/300.0=1.500", "　σwy = 80.000/100.0=0.800", "",
          "　σc/fw+σwx/fw+σwy/fw = 0.270/(0.9*1.600) + 1.500/(0.9*1.600) + 0.800/(0.9*1.600) = 0.900"}},
        {-12.3, 0.27, 1.5, -0.8, 1.0,
         {"　σc = 12.300/45.6=0.270", "　σwx = 450.000/300.0=1.500", "　σwy = 80.000/100.0=-0.800", "",
          "　σc/fw+σwx/fw+σwy/fw = 0.270/1.600 + 1.500/1.600 + -0.800/1.600 = 0.900"}},
    };
    for (const WeldCase& c : cases)
        EXPECT_EQ(WeldAxialBendingText(WeldInput(c)), Text(c.lines)) << c.N << " " << c.sigmaWy;
}

TEST_F(Tonnes, WeldAxialBendingPipeTextSumsTheWeldStressesAsOneRoot) {
    // -3 and 4 give the root 5.000 as 3 and 4 do, though the σwx line shows -3.000. With σwy = 0
    // the text falls back to the single σw term.
    const WeldCase cases[] = {
        {-12.3, 0.27, 3, 4, 0.9,
         {"　σc = 12.300/45.6=0.270", "　σwx = 450.000/300.0=3.000", "　σwy = 80.000/100.0=4.000", "",
          "　σc/fw+√(σwx^2+σwy^2)/fw = 0.270/(0.9*1.600) + 5.000/(0.9*1.600) = 0.900"}},
        {0, 0, -3, 4, 1.0,
         {"　σc = 0.000/45.6=0.000", "　σwx = 450.000/300.0=-3.000", "　σwy = 80.000/100.0=4.000", "",
          "　σc/fw+√(σwx^2+σwy^2)/fw = 0.000/1.600 + 5.000/1.600 = 0.900"}},
        {-12.3, 0.27, 1.5, 0, 1.0,
         {"　σc = 12.300/45.6=0.270", "　σw = 450.000/300.0=1.500", "",
          "　σc/fw+σw/fw = 0.270/1.600 + 1.500/1.600 = 0.900"}},
    };
    for (const WeldCase& c : cases)
        EXPECT_EQ(WeldAxialBendingPipeText(WeldInput(c)), Text(c.lines)) << c.N << " " << c.sigmaWy;
}

// ---- shear, equivalent stress and bending ----

EquivalentStressValues EquivalentInput(TextForm form, double k) {
    // N and Q are negative for both forms, and only the stresses follow the form. This tells apart
    // a text that keeps the sign of a force from one that writes its size.
    EquivalentStressValues v;
    v.form = form;
    v.N = -12.3;
    v.Q = -8.4;
    v.A = 45.6;
    v.As = 21;
    v.sigmaC = form == TextForm::End ? -0.27 : 0.27;
    v.sigmaS = form == TextForm::End ? -0.4 : 0.4;
    // From these stresses √(0.27² + 3·0.4²) would be 0.744, so 0.123 cannot be confused with a
    // recomputed value.
    v.sigmaE = 0.123;  // written as passed, not formed from σc and σs
    v.k = k;
    v.ft = 1.6;
    v.ratio = 0.5;
    return v;
}

TEST_F(Tonnes, EquivalentStressTextEndFormKeepsSignsMemberFormWritesSizes) {
    struct Case {
        TextForm form;
        double k;
        std::vector<std::string> lines;
    };
    // The end form writes -12.300 and applies k. The member form writes 12.300 and ignores k: it
    // is given 0.9, and the divisor is still 1.600.
    const Case cases[] = {
        {TextForm::End, 0.9,
         {"　σc = -12.300/45.6=-0.270", "　σs = -8.400/21.0=-0.400", "",
          "　√(σc^2+3*σs^2)/ft = 0.123/(0.9*1.600) = 0.500"}},
        {TextForm::End, 1.0,
         {"　σc = -12.300/45.6=-0.270", "　σs = -8.400/21.0=-0.400", "",
          "　√(σc^2+3*σs^2)/ft = 0.123/1.600 = 0.500"}},
        {TextForm::Member, 0.9,
         {"　σc = 12.300/45.6=0.270", "　σs = 8.400/21.0=0.400", "", "　√(σc^2+3*σs^2)/ft = 0.123/1.600 = 0.500"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EquivalentStressText(EquivalentInput(c.form, c.k)), Text(c.lines)) << c.k;
}

TEST(EquivalentStressText, InKilonewtons) {
    // σe is converted like the other stresses: 0.123 × 9.80665 = 1.206. The ratio stays 0.500.
    EXPECT_EQ(EquivalentStressText(In(OutputUnitsOf(1, 0), EquivalentInput(TextForm::End, 0.9))),
              Text({"　σc = -120.622/45.6=-2.648", "　σs = -82.376/21.0=-3.923", "",
                    "　√(σc^2+3*σs^2)/ft = 1.206/(0.9*15.691) = 0.500"}));
}

TEST(ShearStressText, FormsEndsAndFactors) {
    struct Case {
        int system;
        TextForm form;
        MemberEnd end;
        double k;
        std::vector<std::string> lines;
    };
    // The member form ignores both k and the end. In the end form the shear area has one decimal
    // at the left end (21.0) and three at the right end (21.000). The ratio is √3·0.4/0.924 =
    // 0.750, and it is not recalculated when k is 0.9.
    const Case cases[] = {
        {0, TextForm::Member, MemberEnd::Left, 0.9,
         {"　σs = 8.400/21.0=0.400", "", "　√3*σs/fs =   √3*0.400/0.924 = 0.750"}},
        {0, TextForm::Member, MemberEnd::Right, 1.0,
         {"　σs = 8.400/21.0=0.400", "", "　√3*σs/fs =   √3*0.400/0.924 = 0.750"}},
        {0, TextForm::End, MemberEnd::Left, 0.9,
         {"　σs = 8.400/21.0=0.400", "", "　√3*σs/fs =   √3*0.400/(0.9*0.924) = 0.750"}},
        {0, TextForm::End, MemberEnd::Left, 1.0,
         {"　σs = 8.400/21.0=0.400", "", "　√3*σs/fs =   √3*0.400/0.924 = 0.750"}},
        {0, TextForm::End, MemberEnd::Right, 0.9,
         {"　σs = 8.400/21.000=0.400", "", "　√3*σs/fs =   √3*0.400/(0.9*0.924) = 0.750"}},
        {0, TextForm::End, MemberEnd::Right, 1.0,
         {"　σs = 8.400/21.000=0.400", "", "　√3*σs/fs =   √3*0.400/0.924 = 0.750"}},
        {1, TextForm::Member, MemberEnd::Left, 1.0,
         {"　σs = 82.376/21.0=3.923", "", "　√3*σs/fs =   √3*3.923/9.061 = 0.750"}},
        {1, TextForm::End, MemberEnd::Right, 0.9,
         {"　σs = 82.376/21.000=3.923", "", "　√3*σs/fs =   √3*3.923/(0.9*9.061) = 0.750"}},
    };
    for (const Case& c : cases) {
        ShearStressValues v;
        v.Model = OutputUnitsOf(c.system, 0);
        v.form = c.form;
        v.end = c.end;
        v.Q = -8.4;
        v.As = 21.0;
        v.sigmaS = 0.4;
        v.k = c.k;
        v.fs = 0.924;
        v.ratio = 0.75;
        EXPECT_EQ(ShearStressText(v), Text(c.lines)) << c.system << " " << c.k;
        // The opposite shear must give the same text, as the force is written as its size.
        v.Q = 8.4;
        EXPECT_EQ(ShearStressText(v), Text(c.lines)) << c.system << " " << c.k;
    }
}

TEST(BendingStressText, ModulusFactorAndUnits) {
    struct Case {
        int system;
        double kZ;
        std::vector<std::string> lines;
    };
    // The modulus factor appears in the stress line only: 450/(0.8·300) = 1.875, then 1.875/1.6 =
    // 1.172. In kilonewtons the modulus stays 300.0 while moment and stresses are converted.
    const Case cases[] = {
        {0, 0.8, {"　σb = 450.000/(0.8*300.0)=1.875", "", "　σb/fb = 1.875/1.600 = 1.172"}},
        {0, 1.0, {"　σb = 450.000/300.0=1.875", "", "　σb/fb = 1.875/1.600 = 1.172"}},
        {1, 0.8, {"　σb = 4412.993/(0.8*300.0)=18.387", "", "　σb/fb = 18.387/15.691 = 1.172"}},
    };
    for (const Case& c : cases) {
        BendingStressValues v;
        v.Model = OutputUnitsOf(c.system, 0);
        // M100 already holds the moment times 100, so the text writes 450.000 without the further
        // factor that the other builders apply to Mx or M.
        v.M100 = 450;
        v.kZ = c.kZ;
        v.Z = 300;
        v.sigmaB = 1.875;
        v.fb = 1.6;
        v.ratio = 1.172;
        EXPECT_EQ(BendingStressText(v), Text(c.lines)) << c.system << " " << c.kZ;
    }
    // kZ is left at its default, which writes the modulus without parentheses. Unlike the weld
    // texts, this one keeps the sign of the moment.
    BendingStressValues v;
    v.M100 = -450;
    v.Z = 300;
    v.sigmaB = -1.5;
    v.fb = 1.6;
    v.ratio = 0.938;
    EXPECT_EQ(BendingStressText(v), Text({"　σb = -450.000/300.0=-1.500", "", "　σb/fb = -1.500/1.600 = 0.938"}));
}

// ---- the listing bytes ----

TEST_F(Tonnes, TextsReachTheListingInCp932) {
    WeldBendingValues weld = WeldExample();
    // form, end and k stay at their defaults, and the expected line accordingly has no factor in
    // front of 0.924.
    ShearStressValues shear;
    shear.Q = -8.4;
    shear.As = 21.0;
    shear.sigmaS = 0.4;
    shear.fs = 0.924;
    shear.ratio = 0.75;
    BendingStressValues bending;
    bending.M100 = 450;
    bending.kZ = 0.8;
    bending.Z = 300;
    bending.sigmaB = 1.875;
    bending.fb = 1.6;
    bending.ratio = 1.172;

    steeltest::TempFolder dir;
    const auto file = dir.path / "DSNS";
    // The four texts go in as separate items of one call, so the file shows how each item is ended
    // and that their order is kept.
    korvel::design::AppendListing(file.string(), {AxialBendingText(BoxExample()), WeldBendingText(weld), ShearStressText(shear),
                                                  BendingStressText(bending)});
    // Typed by hand: U+3000 = 81 40, σ = 83 D0, √ = 81 E3; each text is one
    // printed item and so gets one more line end.
    const std::string sp = "\x81\x40", sigma = "\x83\xD0", root = "\x81\xE3";
    // The two-byte characters are joined as separate strings because a hex escape takes in all hex
    // digits that follow it: "\xD0" directly followed by c or b in one literal would be read as a
    // longer number.
    const std::string expected =
        sp + sigma + "c = 12.300/45.6=0.270\r\n" + sp + sigma + "b = 450.000/300.0=1.500\r\n\r\n" + sp + sigma +
        "c/fc+" + sigma + "b/fb = 0.270/1.400 + 1.500/1.600 = 1.130\r\n\r\n" +
        sp + sigma + "w = 320.000/250.0=1.280\r\n" + sp + sigma + "w/fw = 1.280/(0.9*1.600) = 0.889\r\n\r\n" +
        sp + sigma + "s = 8.400/21.0=0.400\r\n\r\n" + sp + root + "3*" + sigma + "s/fs =   " + root +
        "3*0.400/0.924 = 0.750\r\n\r\n" +
        sp + sigma + "b = 450.000/(0.8*300.0)=1.875\r\n\r\n" + sp + sigma + "b/fb = 1.875/1.600 = 1.172\r\n\r\n";
    EXPECT_EQ(steeltest::ReadBytes(file), expected);
}

// ---- values that are not numbers ----

template <typename Values>
void ExpectEveryFieldRefused(const char* builder, std::string (*build)(const Values&), const Values& good,
                             std::initializer_list<double Values::*> fields) {
    // Sets one field at a time to NaN, +∞ and -∞ and expects a refusal each time. The unchanged
    // values must pass first; otherwise a refusal would prove nothing about the field under test.
    // The assertion ends this helper only, not the test.
    ASSERT_NO_THROW(build(good)) << builder;
    int index = 0;
    for (double Values::*field : fields) {
        for (double bad : {NaN, Inf, -Inf}) {
            Values v = good;
            v.*field = bad;
            // The marker shows that no text, not even a part of one, comes back when the builder
            // throws.
            std::string text = "untouched";
            try {
                text = build(v);
                ADD_FAILURE() << builder << " field " << index << " value " << bad << " gave a text";
            } catch (const DerivationValueError& e) {
                // Any other exception type is not caught here and fails the test. The error must
                // have number 6 and carry a name for the refused value.
                EXPECT_EQ(e.Number(), 6);
                EXPECT_FALSE(e.Name().empty());
            }
            EXPECT_EQ(text, "untouched");
        }
        // The position in the caller's list is what identifies a field in a failure message, as a
        // member pointer has no printable name.
        ++index;
    }
}

TEST_F(Tonnes, EveryBuilderRefusesNaNAndInfinityInEveryInput) {
    AxialBendingValues axial = BoxExample();
    axial.sigmaBy = 0.8;
    for (auto* build : {AxialBendingText, AxialBendingPipeText}) {
        // With σby = 0 the text mentions neither My nor Zy, yet a NaN in them must still be
        // refused: the check covers all inputs, not just those that are written.
        for (double sigmaBy : {0.0, 0.8}) {
            axial.sigmaBy = sigmaBy;
            ExpectEveryFieldRefused<AxialBendingValues>(
                "axial", build, axial,
                {&AxialBendingValues::N, &AxialBendingValues::A, &AxialBendingValues::Mx, &AxialBendingValues::My,
                 &AxialBendingValues::Zx, &AxialBendingValues::Zy, &AxialBendingValues::sigmaA,
                 &AxialBendingValues::sigmaBx, &AxialBendingValues::sigmaBy, &AxialBendingValues::fa,
                 &AxialBendingValues::fb, &AxialBendingValues::ratio});
        }
    }
    using O = OpenAxialBendingValues;
    for (auto* build : {TensionBendingText, BendingMinusTensionText, CompressionBendingText}) {
        // N = 0 takes the branch without an axial line in the two tension texts; A and σ have to
        // be checked there as well.
        for (double N : {0.0, 12.3}) {
            const O open = OpenInput(OpenCase{N, 4.5, 1.5, 0, 0, {}}, 0.27, 2.4);
            ExpectEveryFieldRefused<O>("open", build, open,
                                       {&O::N, &O::A, &O::Mx, &O::My, &O::Zx, &O::Zy, &O::sigmaA, &O::sigmaBx,
                                        &O::sigmaBy, &O::fa, &O::fbx, &O::fby, &O::ratio});
        }
    }
    using WB = WeldBendingValues;
    ExpectEveryFieldRefused<WB>("weld bending", WeldBendingText, WeldExample(),
                                {&WB::M, &WB::Zw, &WB::sigmaW, &WB::k, &WB::fw, &WB::ratio});
    using W = WeldAxialBendingValues;
    for (auto* build : {WeldAxialBendingText, WeldAxialBendingPipeText}) {
        // Runs the one-axis and the two-axis form, so My and Zwy are tested both when written and
        // when left out.
        for (double sigmaWy : {0.0, 0.8}) {
            ExpectEveryFieldRefused<W>("weld axial", build, WeldInput(WeldCase{-12.3, 0.27, 1.5, sigmaWy, 0.9, {}}),
                                       {&W::N, &W::Aw, &W::Mx, &W::My, &W::Zwx, &W::Zwy, &W::sigmaC, &W::sigmaWx,
                                        &W::sigmaWy, &W::k, &W::fw, &W::ratio});
        }
    }
    using E = EquivalentStressValues;
    // The member form does not write k, but an invalid k is refused there too.
    for (TextForm form : {TextForm::End, TextForm::Member})
        ExpectEveryFieldRefused<E>("equivalent", EquivalentStressText, EquivalentInput(form, 0.9),
                                   {&E::N, &E::Q, &E::A, &E::As, &E::sigmaC, &E::sigmaS, &E::sigmaE, &E::k, &E::ft,
                                    &E::ratio});
    using S = ShearStressValues;
    // As with the equivalent stress, k is tested in the member form although that form ignores it.
    for (TextForm form : {TextForm::End, TextForm::Member}) {
        S shear;
        shear.form = form;
        shear.Q = 8.4;
        shear.As = 21;
        shear.sigmaS = 0.4;
        shear.k = 0.9;
        shear.fs = 0.924;
        shear.ratio = 0.75;
        ExpectEveryFieldRefused<S>("shear", ShearStressText, shear,
                                   {&S::Q, &S::As, &S::sigmaS, &S::k, &S::fs, &S::ratio});
    }
    using B = BendingStressValues;
    B bending;
    bending.M100 = 450;
    bending.kZ = 0.8;
    bending.Z = 300;
    bending.sigmaB = 1.875;
    bending.fb = 1.6;
    bending.ratio = 1.172;
    ExpectEveryFieldRefused<B>("bending", BendingStressText, bending,
                               {&B::M100, &B::kZ, &B::Z, &B::sigmaB, &B::fb, &B::ratio});

    // The two factor formatters can be called on their own, so they check the factor and the value
    // themselves.
    EXPECT_THROW(AllowableFactorText(core::ModelUnits{}, NaN, 1.6), DerivationValueError);
    EXPECT_THROW(AllowableFactorText(core::ModelUnits{}, 0.9, Inf), DerivationValueError);
    EXPECT_THROW(ModulusFactorText(1, NaN), DerivationValueError);
    EXPECT_THROW(ModulusFactorText(-Inf, 300), DerivationValueError);
}

TEST(DerivationTexts, FiniteValuesThatOverflowInTheOutputUnitAreRefused) {
    const core::ModelUnits smallNewtons = OutputUnitsOf(1, 1);
    AxialBendingValues v = In(smallNewtons, BoxExample());
    // Finite as an input, but times 9806.65 it is about 9.8e309, beyond the largest double of
    // about 1.8e308. Checking the inputs alone would let infinity into the text.
    v.N = -1e306;
    EXPECT_THROW(AxialBendingText(v), korvel::KorvelError);
    AxialBendingValues pipe = In(smallNewtons, BoxExample());
    // Each stress stays finite even after conversion; it is the square under the root, 1e400 or
    // more, that overflows. This needs a check on the computed result.
    pipe.sigmaBx = 1e200;
    pipe.sigmaBy = 1e200;
    EXPECT_THROW(AxialBendingPipeText(pipe), korvel::KorvelError);
}

// ---- the store of distinct texts ----

TEST(AddUniqueText, DropsTheFirstEmptyLineOfTheStoredCopyOnly) {
    struct Case {
        std::string text, stored;
    };
    // Only the first empty line goes, and only where it is made by two CR LF pairs in a row. Of
    // three line ends two remain, and a later empty line stays. Plain LF pairs, or CR and LF in
    // another order, are left as they are.
    const Case cases[] = {
        {"a\r\n\r\nb\r\n", "a\r\nb\r\n"},
        {"a\r\n\r\nb\r\n\r\nc\r\n", "a\r\nb\r\n\r\nc\r\n"},
        {"a\r\n\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"\r\n\r\n", "\r\n"},
        {"a\n\nb\n", "a\n\nb\n"},
        {"a\r\r\n\nb", "a\r\r\n\nb"},
        {"", ""},
        {Text({"　σb = 450.000/300.0=1.500", "", "　σb/fb = 1.500/1.600 = 0.900"}),
         Text({"　σb = 450.000/300.0=1.500", "　σb/fb = 1.500/1.600 = 0.900"})},
    };
    for (const Case& c : cases) {
        CaseTextStore store;
        const std::string text = c.text;
        AddUniqueText(store, 1, text);
        // The caller's text keeps its empty line, so the same string can still be printed in its
        // full form.
        EXPECT_EQ(text, c.text);
        ASSERT_EQ(store.CaseTextCount(1), 1);
        EXPECT_EQ(store.CaseText(1, 1), c.stored);
    }
}

TEST(AddUniqueText, KeepsEachCombinationsDistinctTextsInOrder) {
    CaseTextStore store;
    AddUniqueText(store, 1, "a\r\n\r\nb\r\n");
    AddUniqueText(store, 1, "a\r\nb\r\n");      // equal after the removal
    AddUniqueText(store, 1, "a\r\n\r\nb\r\n");  // the same again
    AddUniqueText(store, 1, "A\r\nb\r\n");      // case counts
    AddUniqueText(store, 2, "a\r\n\r\nb\r\n");  // another combination keeps its own
    AddUniqueText(store, 1, "a\r\n\r\nb\r\n\r\n");  // a second empty line stays: a difference
    // Of the five texts added for combination 1 three remain. They are compared in their stored
    // form, so with and without the first empty line count as equal, and the order of first
    // appearance is kept.
    ASSERT_EQ(store.CaseTextCount(1), 3);
    EXPECT_EQ(store.CaseText(1, 1), "a\r\nb\r\n");
    EXPECT_EQ(store.CaseText(1, 2), "A\r\nb\r\n");
    EXPECT_EQ(store.CaseText(1, 3), "a\r\nb\r\n\r\n");
    ASSERT_EQ(store.CaseTextCount(2), 1);
    EXPECT_EQ(store.CaseText(2, 1), "a\r\nb\r\n");
    // Asking for the count of a combination without texts is allowed and gives 0, for numbers
    // below the range as well. A loop over the texts needs no check beforehand.
    EXPECT_EQ(store.CaseTextCount(0), 0);
    EXPECT_EQ(store.CaseTextCount(3), 0);
    EXPECT_EQ(store.CaseTextCount(-1), 0);
}

TEST(AddUniqueText, KeepsMoreThanThirtyTextsAndCombinationsAboveThirty) {
    CaseTextStore store;
    for (int i = 1; i <= 31; ++i) AddUniqueText(store, 1, "t" + std::to_string(i) + "\r\n");
    // Combination 45 is added while 2 to 44 have no texts: the store grows to the number it is
    // given, and the ones between count 0.
    AddUniqueText(store, 45, "u\r\n\r\nv\r\n");
    AddUniqueText(store, 0, "z\r\n");
    ASSERT_EQ(store.CaseTextCount(1), 31);
    for (int i = 1; i <= 31; ++i) EXPECT_EQ(store.CaseText(1, i), "t" + std::to_string(i) + "\r\n");
    ASSERT_EQ(store.CaseTextCount(45), 1);
    EXPECT_EQ(store.CaseText(45, 1), "u\r\nv\r\n");
    EXPECT_EQ(store.CaseTextCount(0), 1);
    EXPECT_EQ(store.CaseTextCount(44), 0);
    // The bound is one past the highest combination used, 45 + 1 = 46, and so fits a loop of the
    // form c < bound. Combination 0 is a valid number here.
    EXPECT_EQ(store.CombinationBound(), 46);
}

TEST(AddUniqueText, NegativeCombinationAndMissingEntriesAreRefused) {
    CaseTextStore store;
    // The refusal must come before the store grows, so the bound is still 0 afterwards.
    EXPECT_THROW(AddUniqueText(store, -1, "a\r\n"), std::invalid_argument);
    EXPECT_EQ(store.CombinationBound(), 0);
    AddUniqueText(store, 2, "a\r\n");
    // Combination 2 has one text, so entries 0 and 2 lie on either side of it. Combination 1 is
    // within the bound but empty, while -1 and 9 are outside it. Reading a text in any of these
    // cases is error 9, whereas asking for a count just gives 0.
    for (auto [c, e] : {std::pair{2, 0}, std::pair{2, 2}, std::pair{1, 1}, std::pair{-1, 1}, std::pair{9, 1}}) {
        try {
            (void)store.CaseText(c, e);
            ADD_FAILURE() << c << "," << e;
        } catch (const korvel::KorvelError& err) {
            EXPECT_EQ(err.Number(), 9);
        }
    }
}

}  // namespace

}  // namespace derivation_texts_test
