// Rigid zones that leave a member little to bend: a fixed-base portal whose
// beam is rigid over all but a thousandth of its length is a stable frame,
// solved to its exact answer without a word; under a thousandth the clear
// part is no member and the check refuses it (input_check_refusal_test).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "driver_test_support.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

using namespace korvel;
using namespace korvel::analysis::testing;

namespace {

using Quad = __float128;

// The portal: columns 1–2 and 4–3 of 3 m on fixed bases, the beam 2–3 of 6 m
// with rigid zones λi, λj, every member A 100 cm², I 10000 cm⁴, E 2100 t/cm²
// without shear deformation; 1 t to the right and 2 t down at node 2.
std::vector<std::string> Portal(const std::string& lambdas)
{
    return {"@TITL", "剛域の門形", "@CONT", "1,1,1,0", "@UNIT", "0,0,0,0", "@NODE", "1,0,0,1,1,1", "2,0,3,0,0,0",
            "3,6,3,0,0,0", "4,6,0,1,1,1", "@ELEM", "1,1,2,0,0,1", "2,2,3,0,0,1,1", "3,4,3,0,0,1", "@SECT",
            "1,0,100,10000,0,0,1,2100,0", "@RIGD", "1," + lambdas, "@PLOD", "1,2,1,-2,0"};
}

// The exact displacements U, V, θ of nodes 2 and 3: the six equations of the
// two free nodes, each member's stiffness from its own definition (a plain
// frame member; the beam an Euler beam between rigid arms over its clear
// length), assembled and solved in quadruple precision.
std::vector<Quad> ExactPortal(Quad lambdaI, Quad lambdaJ)
{
    const Quad E = 21000000, EA = E / 100, EI = E / 10000;  // t/m², A 0.01 m², I 1e-4 m⁴
    Quad K[6][7] = {};
    // A member's 6×6 global stiffness from its local bending terms (v, θ at
    // I and J) and EA/L, added at the free nodes' unknowns (-1: held).
    const auto add = [&](Quad c, Quad s, Quad L, const Quad bend[4][4], const int at[6]) {
        Quad k[6][6] = {};
        k[0][0] = k[3][3] = EA / L;
        k[0][3] = k[3][0] = -EA / L;
        const int b[4] = {1, 2, 4, 5};
        for (int r = 0; r < 4; ++r)
            for (int q = 0; q < 4; ++q) k[b[r]][b[q]] = bend[r][q];
        const Quad T[6][6] = {{c, s, 0, 0, 0, 0}, {-s, c, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0},
                              {0, 0, 0, c, s, 0}, {0, 0, 0, -s, c, 0}, {0, 0, 0, 0, 0, 1}};
        for (int r = 0; r < 6; ++r) {
            if (at[r] < 0) continue;
            for (int q = 0; q < 6; ++q) {
                if (at[q] < 0) continue;
                Quad sum = 0;
                for (int i = 0; i < 6; ++i)
                    for (int j = 0; j < 6; ++j) sum += T[i][r] * k[i][j] * T[j][q];
                K[at[r]][at[q]] += sum;
            }
        }
    };
    // Bending terms of a beam of length L whose clear part lies between arms a and b.
    const auto bending = [&](Quad L, Quad a, Quad b, Quad out[4][4]) {
        const Quad l = L - a - b, f = EI / (l * l * l);
        const Quad k[4][4] = {{12 * f, 6 * l * f, -12 * f, 6 * l * f},
                              {6 * l * f, 4 * l * l * f, -6 * l * f, 2 * l * l * f},
                              {-12 * f, -6 * l * f, 12 * f, -6 * l * f},
                              {6 * l * f, 2 * l * l * f, -6 * l * f, 4 * l * l * f}};
        const Quad H[4][4] = {{1, a, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -b}, {0, 0, 0, 1}};
        for (int r = 0; r < 4; ++r)
            for (int q = 0; q < 4; ++q) {
                Quad sum = 0;
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j) sum += H[i][r] * k[i][j] * H[j][q];
                out[r][q] = sum;
            }
    };
    Quad column[4][4], beam[4][4];
    bending(3, 0, 0, column);
    bending(6, lambdaI * 6, lambdaJ * 6, beam);
    const int column1[6] = {-1, -1, -1, 0, 1, 2}, column3[6] = {-1, -1, -1, 3, 4, 5}, beam2[6] = {0, 1, 2, 3, 4, 5};
    add(0, 1, 3, column, column1);
    add(0, 1, 3, column, column3);
    add(1, 0, 6, beam, beam2);
    K[0][6] = 1;
    K[1][6] = -2;
    for (int p = 0; p < 6; ++p) {
        for (int r = p + 1; r < 6; ++r) {
            const Quad m = K[r][p] / K[p][p];
            for (int q = p; q < 7; ++q) K[r][q] -= m * K[p][q];
        }
    }
    std::vector<Quad> u(6);
    for (int p = 5; p >= 0; --p) {
        Quad sum = K[p][6];
        for (int q = p + 1; q < 6; ++q) sum -= K[p][q] * u[static_cast<std::size_t>(q)];
        u[static_cast<std::size_t>(p)] = sum / K[p][p];
    }
    return u;
}

}  // namespace

TEST(RigidZones, APortalWhoseBeamIsRigidButForAThousandthIsSolvedToItsExactAnswer)
{
    struct Case {
        const char* lambdas;
        double lambdaI;
        double clear;  // 1 − λi − λj as the model's doubles make it
    } cases[] = {{"0.5,0.499", 0.5, 1.0 - 0.5 - 0.499}, {"0.3,0.6989", 0.3, 1.0 - 0.3 - 0.6989},
                 {"0.1,0.1", 0.1, 1.0 - 0.1 - 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lambdas);
        AnalysisEnvironment env;
        FakeWindows windows;
        ui::ScriptedUiPort port;
        env.UseModelLines(Portal(c.lambdas));
        analysis::AnalysisRun run;
        ASSERT_EQ(analysis::RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1) << (port.messages.empty() ? "" : port.messages[0].text);
        EXPECT_TRUE(port.messages.empty());

        const std::vector<Quad> exact = ExactPortal(c.lambdaI, 1 - Quad(c.lambdaI) - Quad(c.clear));
        const std::vector<double> d = FileValues(env.ResultFolder() / "FT021");
        ASSERT_EQ(d.size(), 12u);
        // The error of each kind (translations, rotations) against the largest
        // of its kind is within the error the analysis states (it takes what
        // a beam a million times stiffer than its columns leaves), and that
        // is far below a warning.
        const double stated = std::max(run.AnalysisAccuracy.worst, 1e-13);
        EXPECT_LT(stated, 1e-8);
        double largest[2] = {0, 0};
        for (int k = 0; k < 6; ++k) largest[k % 3 == 2] = std::max(largest[k % 3 == 2], std::fabs(double(exact[k])));
        for (int k = 0; k < 6; ++k) {
            // FT021 holds nodes 1 to 4; nodes 2 and 3 are its entries 3 to 8.
            EXPECT_NEAR(d[static_cast<std::size_t>(3 + k)], double(exact[k]), stated * largest[k % 3 == 2]) << "unknown " << k;
        }
    }
}
