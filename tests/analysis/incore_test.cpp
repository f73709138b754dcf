// The in-core stages one by one: the records DSOLVE_1 writes, the solution and
// instability rules of DSOLVE_2A, the spring reactions of DREAC_A, and the
// member forces of DSTRESS1 and DSTRESS2, with the numbers of their edge cases.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/incore/incore_stages.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/dense_elimination.h"
#include "analysis/shared/instability.h"
#include "analysis/shared/member_forces.h"
#include "analysis/shared/member_stiffness.h"
#include "analysis/shared/scratch_files.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "solver_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace incore_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

constexpr double E = 2.1e7;   // t/m²
constexpr double A = 0.01;    // m²
constexpr double I = 1.0e-4;  // m⁴

// The 21 values of record `r` (0-based) of FT009 as a full symmetric matrix.
Matrix6 RecordMatrix(const std::vector<std::string>& lines, int r, double* head = nullptr)
{
    const std::size_t start = 1 + 22 * static_cast<std::size_t>(r);
    if (head != nullptr) {
        textfile::FieldReader h = textfile::FieldReader::FromLine(lines.at(start));
        for (int k = 0; k < 4; ++k) head[k] = h.Number();
    }
    Matrix6 K;
    std::size_t at = start + 1;
    // The values are the lower triangle row by row, (1,1), (2,1), (2,2), (3,1) up to (6,6): 1 + 2
    // + … + 6 = 21. Each is mirrored, so the tests can read either half. A file that is too short
    // throws from at().
    for (int row = 1; row <= 6; ++row) {
        for (int col = 1; col <= row; ++col) {
            K(row, col) = numtext::Val(lines.at(at++));
            K(col, row) = K(row, col);
        }
    }
    return K;
}

// Puts one value on each line. The stages write FT022 with four values to a line, so a stage fed
// by this helper has to read value by value and not line by line.
void WriteValues(const WorkFolderGuard& folder, const std::string& name, const std::vector<double>& values)
{
    std::vector<std::string> lines;
    for (const double v : values) lines.push_back(textfile::PlainLine().Num(v).str());
    textfile::WriteLines(folder.File(name), lines);
}

}  // namespace

// --- DSOLVE_1 -------------------------------------------------------------

TEST(Dsolve1, HorizontalFrameElementWritesTheClassicalMatrix)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    const double L = 3.0;
    ModelBuilder b;
    b.Node(1, 0, 0, 1, 1, 1).Node(2, L, 0).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E).Install(run);
    DSOLVE_1(run);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    const auto lines = FileLines(folder.File("FT009"));
    ASSERT_EQ(lines.size(), 23u);
    // The first number takes 3 columns and 11 blanks follow, so the second number starts after 14
    // columns.
    EXPECT_EQ(lines[0], " 1 " + std::string(11, ' ') + " 6 ");  // two print zones
    double head[4];
    const Matrix6 K = RecordMatrix(lines, 0, head);
    EXPECT_EQ(head[0], 1);
    EXPECT_EQ(head[1], 2);
    EXPECT_EQ(head[2], 0);
    EXPECT_EQ(head[3], 0);
    const double EI = E * I;
    const double expected[6][6] = {
        {E * A / L, 0, 0, -E * A / L, 0, 0},
        {0, 12 * EI / (L * L * L), 6 * EI / (L * L), 0, -12 * EI / (L * L * L), 6 * EI / (L * L)},
        {0, 6 * EI / (L * L), 4 * EI / L, 0, -6 * EI / (L * L), 2 * EI / L},
        {-E * A / L, 0, 0, E * A / L, 0, 0},
        {0, -12 * EI / (L * L * L), -6 * EI / (L * L), 0, 12 * EI / (L * L * L), -6 * EI / (L * L)},
        {0, 6 * EI / (L * L), 2 * EI / L, 0, -6 * EI / (L * L), 4 * EI / L},
    };
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) EXPECT_NEAR(K(r, c), expected[r - 1][c - 1], 1e-7) << r << "," << c;
    EXPECT_EQ(run.FtSectionCount, 1);
    EXPECT_EQ(run.FtLoadCaseCount, 1);
    EXPECT_EQ(run.FtNodeSpringCount, 0);
}

TEST(Dsolve1, VerticalFrameElementAndGridElementAlongX)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    const double L = 3.0, EI = E * I;
    ModelBuilder frame;
    frame.Node(1, 0, 0, 1, 1, 1).Node(2, 0, L).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E).Install(run);
    DSOLVE_1(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    Matrix6 K = RecordMatrix(FileLines(folder.File("FT009")), 0);
    EXPECT_NEAR(K(1, 1), 12 * EI / (L * L * L), 1e-7);
    EXPECT_NEAR(K(2, 2), E * A / L, 1e-7);
    // For an upright member the local transverse axis points towards −X, so the coupling of X and
    // rotation turns negative: −1400 here against +1400 in the horizontal element.
    EXPECT_NEAR(K(1, 3), -6 * EI / (L * L), 1e-7);
    EXPECT_NEAR(K(2, 3), 0.0, 1e-7);

    ModelBuilder grid(3);
    grid.Node(1, 0, 0, 1, 1, 1).Node(2, L, 0).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E).Install(run);
    DSOLVE_1(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    K = RecordMatrix(FileLines(folder.File("FT009")), 0);
    // In a grid the three equations of a node are Z, θx and θy. A member along X has no torsional
    // stiffness, so the θx rows 2 and 5 stay exactly zero.
    for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(K(2, j), 0.0);
        EXPECT_EQ(K(5, j), 0.0);
    }
    EXPECT_NEAR(K(1, 1), 12 * EI / (L * L * L), 1e-7);
}

TEST(Dsolve1, PinnedOrBendingFreeElementsWriteAxialTermsOnly)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    for (const int type : {1, 3}) {
        for (const bool pinned : {true, false}) {
            ModelBuilder b(type);
            b.Node(1, 0, 0, 1, 1, 1).Node(2, 3, 4);
            b.Element(1, 1, 2, 1, pinned ? 1 : 0, pinned ? 1 : 0).Section(1, A, pinned ? I : 0.0, 0.0, E).Install(run);
            DSOLVE_1(run);
            ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
            const Matrix6 K = RecordMatrix(FileLines(folder.File("FT009")), 0);
            // The 3-4-5 geometry gives L = 5 and k = 2.1e5/5 = 42000, so the block holds 15120,
            // 20160 and 26880. A grid has no axial term either, and its whole matrix is zero.
            const double k = type == 3 ? 0.0 : E * A / 5.0;
            const double c = 0.6, s = 0.8;
            const double expected[3][3] = {{c * c * k, c * s * k, 0}, {c * s * k, s * s * k, 0}, {0, 0, 0}};
            for (int r = 1; r <= 3; ++r)
                for (int q = 1; q <= 3; ++q) {
                    EXPECT_NEAR(K(r, q), expected[r - 1][q - 1], 1e-6);
                    EXPECT_NEAR(K(r, q + 3), -expected[r - 1][q - 1], 1e-6);
                }
        }
    }
}

TEST(Dsolve1, FrameFactorOfAnElementNeedsBothNodesInOneRange)
{
    analysis::AnalysisRun run;
    // `ranges` holds X1, X2 and the factor of each frame-factor card, and `alpha` is the factor
    // the element should end up with. It stays 1 unless one single range covers both nodes.
    struct Case { const char* what; double x2; std::vector<std::array<double, 3>> ranges; double alpha; } cases[] = {
        {"no ranges", 4.0, {}, 1.0},
        {"both nodes in one range", 4.0, {{{-1.0, 5.0, 2.0}}}, 2.0},
        {"ends in two different ranges", 4.0, {{{-1.0, 1.0, 2.0}}, {{3.0, 5.0, 3.0}}}, 1.0},
        {"overlapping ranges: the first wins", 4.0, {{{0.0, 4.0, 1.5}}, {{-1.0, 6.0, 3.0}}}, 1.5},
        {"0.01 m beyond X2 is inside", 4.01, {{{0.0, 4.0, 2.5}}}, 2.5},
        {"0.02 m beyond X2 is outside", 4.02, {{{0.0, 4.0, 2.5}}}, 1.0},
        {"a range given right to left", 4.0, {{{4.0, 0.0, 1.25}}}, 1.25},
    };
    WorkFolderGuard folder;
    for (const Case& c : cases) {
        ModelBuilder b;
        b.Node(1, 0, 0, 1, 1, 1).Node(2, c.x2, 0).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E);
        b.NodalLoad(1, 2, 0, -1, 0);
        for (const auto& r : c.ranges) b.FrameFactor(r[0], r[1], r[2]);
        b.Install(run);
        DSOLVE_1(run);
        ASSERT_EQ(run.AnalysisErrorText, "") << c.what;
        const Matrix6 K = RecordMatrix(FileLines(folder.File("FT009")), 0);
        // EA/L carries the factor directly: with the factor 2 and L = 4 the entry is 2 · 52500 =
        // 105000.
        EXPECT_NEAR(K(1, 1), c.alpha * E * A / c.x2, 1e-6) << c.what;
    }
}

TEST(Dsolve1, SpringRecordsFollowTheElementsOnTheirNodesDiagonal)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder frame;
    frame.Node(1, 0, 0, 1, 1, 1).Node(2, 4, 0, 0, 2, 0).Node(3, 8, 0, 2, 2, 2);
    frame.Element(1, 1, 2, 1).Element(2, 2, 3, 1).Section(1, A, I, 0.0, E);
    frame.Spring(2, 0, 5, 0).Spring(3, 10, 20, 30).Install(run);
    DSOLVE_1(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    auto lines = FileLines(folder.File("FT009"));
    // One header line and four records of 22 lines: two elements first, then the springs, so the
    // springs are records 2 and 3.
    ASSERT_EQ(lines.size(), 1u + 22u * 4u);
    double head[4];
    Matrix6 K = RecordMatrix(lines, 2, head);
    // A spring record names its node at both ends, which puts its values on that node's own
    // diagonal block.
    EXPECT_EQ(head[0], 2);
    EXPECT_EQ(head[1], 2);
    EXPECT_NEAR(K(2, 2), 500.0, 1e-9);
    K = RecordMatrix(lines, 3, head);
    EXPECT_EQ(head[0], 3);
    EXPECT_EQ(head[1], 3);
    EXPECT_NEAR(K(1, 1), 1000.0, 1e-9);
    EXPECT_NEAR(K(2, 2), 2000.0, 1e-9);
    // Translational springs are multiplied by 100 and rotational ones by 0.01, so the card 10, 20,
    // 30 becomes 1000, 2000 and 0.3.
    EXPECT_NEAR(K(3, 3), 0.3, 1e-12);
    EXPECT_EQ(run.FtNodeSpringCount, 2);

    ModelBuilder grid(3);
    grid.Node(1, 0, 0, 1, 1, 1).Node(2, 4, 0, 2, 2, 2).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E);
    grid.Spring(2, 10, 20, 30).Install(run);
    DSOLVE_1(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    K = RecordMatrix(FileLines(folder.File("FT009")), 1);
    // In a grid only direction 1 is a translation. The same card therefore gives 1000, 0.2 and
    // 0.3: the second value takes the rotation factor here.
    EXPECT_NEAR(K(1, 1), 1000.0, 1e-9);
    EXPECT_NEAR(K(2, 2), 0.2, 1e-12);
    EXPECT_NEAR(K(3, 3), 0.3, 1e-12);
}

TEST(Dsolve1, SharedHorizontalNumbersOfSameDisplacementGroups)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b(2);
    b.Node(1, 0, 0, 1, 1, 1);
    for (int n = 2; n <= 6; ++n) b.Node(n, n, 0);
    for (int e = 1; e <= 5; ++e) b.Element(e, e, e + 1, 1);
    b.Section(1, A, I, 0.0, E).Group(7, {3, 5}).Group(8, {4}).Install(run);
    DSOLVE_1(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    // Groups are numbered by their place in the list, not by their own numbers 7 and 8: nodes 3
    // and 5 get 1, node 4 gets 2. The free nodes outside the groups follow in table order, node 2
    // with 3 and node 6 with 4. Node 1 is fixed and gets 0; the last value is the count.
    EXPECT_EQ(FileValues(folder.File("FT013")), (std::vector<double>{0, 3, 1, 2, 1, 4, 4}));

    // Only the analysis type changes while the groups stay in the model, and both the node entries
    // and the count at the end must become 0.
    for (const int type : {1, 3}) {
        b.Model().AnalysisType = static_cast<std::int16_t>(type);
        b.Install(run);
        DSOLVE_1(run);
        ASSERT_EQ(run.AnalysisErrorText, "");
        EXPECT_EQ(FileValues(folder.File("FT013")), std::vector<double>(7, 0.0));
    }
}

TEST(Dsolve1, LoadFileHoldsEveryCaseScaledByTheNodesFrameFactor)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b(1, 2);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 3, 0).Node(3, 6, 0).Element(1, 1, 2, 1).Element(2, 2, 3, 1);
    // The range 5.5 to 7.0 covers only node 3 at X = 6, so the loads of node 2 keep the factor 1.
    b.Section(1, A, I, 0.0, E).FrameFactor(5.5, 7.0, 2.0);
    b.NodalLoad(1, 2, 1, 2, 3).NodalLoad(1, 2, 0.5, 0.5, 0.5);  // two loads on one node add
    b.NodalLoad(2, 3, -1, -2, -3);                               // node 3 carries the factor 2
    b.NodalLoad(0, 2, 9, 9, 9).NodalLoad(3, 2, 9, 9, 9).NodalLoad(1, 77, 9, 9, 9);  // skipped
    b.Install(run);
    DSOLVE_1(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    const std::vector<double> v = FileValues(folder.File("FT008"));
    ASSERT_EQ(FileLines(folder.File("FT008")).size(), 19u);
    // The first value is the case count, then come nine values per case. Node 2 in case 1 has the
    // sums 1.5, 2.5, 3.5 at places 4 to 6; node 3 in case 2 has the doubled −2, −4, −6 at places
    // 16 to 18.
    EXPECT_EQ(v, (std::vector<double>{2, 0, 0, 0, 1.5, 2.5, 3.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, -2, -4, -6}));
}

TEST(Dsolve1, MemberLoadOnAHorizontalElementLoadsTheTransverseAndRotationEquations)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b;
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 6, 0, 1, 1, 1).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E);
    // Uniform load −1 on L = 6: the end moments are 6²/12 = 3 and the end shears 6/2 = 3. Both
    // nodes are fully fixed, yet their loads are still written to FT008.
    b.MemberLoad(1, 1, -1.0, 0).Install(run);
    DSOLVE_1(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    // Ci = 3, Cj = −3, Qi = Qj = 3: the vector holds −Q and −C.
    EXPECT_EQ(FileValues(folder.File("FT008")), (std::vector<double>{1, 0, -3, -3, 0, -3, 3}));
}

TEST(Dsolve1, BadReferencesFailTheStageNamingTheElement)
{
    analysis::AnalysisRun run;
    // Each case damages one field of a model that is sound otherwise, so the detail text can come
    // only from that field.
    struct Case { const char* what; const char* detail; void (*edit)(core::AnalysisModelRec&); } cases[] = {
        {"missing node", "要素番号 1： 指定の節点番号(9)が存在しません", [](core::AnalysisModelRec& m) { m.Elements[1].NodeJ = 9; }},
        {"missing section", "要素番号 1： 指定の断面番号(4)が存在しません", [](core::AnalysisModelRec& m) { m.Elements[1].Section = 4; }},
        {"missing rigid-zone type", "要素番号 1： 指定の剛域番号(2)が存在しません",
         [](core::AnalysisModelRec& m) { m.Elements[1].RigidType = 2; }},
        {"zero length", "要素番号 1： 部材長＝０です", [](core::AnalysisModelRec& m) { m.Elements[1].Length = 0.0; }},
        {"node number above 99999", "節点番号(100000)が 0～99999 の範囲外です",
         [](core::AnalysisModelRec& m) { m.Nodes[2].Node = 100000; }},
        {"end condition 2", "要素番号 1： 端部条件(2)は 0（剛）か 1（ピン）で入力してください",
         [](core::AnalysisModelRec& m) { m.Elements[1].EndCondJ = 2; }},
        {"spring on a missing node", "支点ばねデータ： 指定の節点番号(8)が存在しません",
         [](core::AnalysisModelRec& m) { core::GrowByOne(m.Springs, m.SpringCount).Node = 8; }},
    };
    WorkFolderGuard folder;
    for (const Case& c : cases) {
        ModelBuilder b;
        b.Node(1, 0, 0, 1, 1, 1).Node(2, 3, 0).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E);
        // The edit has to come after the builder calls and before Install. In the zero-length case
        // only the stored Length is changed while the coordinates stay apart, so the stage goes by
        // the stored value.
        c.edit(b.Model());
        b.Install(run);
        // One run serves all the cases, so the text of the case before is cleared first; otherwise
        // a stage that wrongly succeeded could pass on the old text.
        run.AnalysisErrorText.clear();
        DSOLVE_1(run);
        EXPECT_EQ(run.AnalysisErrorText, "エラー発生（IN DSOLVE_1）") << c.what;
        EXPECT_EQ(run.AnalysisErrorDetail, c.detail) << c.what;
    }
}

TEST(Dsolve1, ItemNumbersUpToTheLargestTheInputAcceptsAreSolved)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b;
    // 99999 is the top of the accepted node range, the neighbour of the 100000 refused in the test
    // above. Element and section numbers of five digits are tried along with it.
    b.Node(10001, 0, 0, 1, 1, 1).Node(99999, 3, 0).Element(88888, 10001, 99999, 77777).Section(77777, A, I, 0.0, E);
    b.Install(run);
    run.AnalysisErrorText.clear();
    DSOLVE_1(run);
    EXPECT_EQ(run.AnalysisErrorText, "");
    EXPECT_EQ(run.AnalysisErrorDetail, "");
}

// --- Elimination ------------------------------------------------------------

TEST(DenseElimination, SolvesAndPassesOverAnUnloadedZeroRotation)
{
    // Equations 1 and 2 a translation pair, 3 a rotation with no stiffness.
    DenseMatrix a(3);
    // Equations 1 and 2 are 4x + y = 1 and x + 3y = 2. The determinant is 11, so x = 1/11 and y =
    // 7/11. Row 3 is left at zero.
    a(1, 1) = 4;
    a(1, 2) = 1;
    a(2, 1) = 1;
    a(2, 2) = 3;
    CaseMatrix f(1, 3);
    f(1, 1) = 1;
    f(1, 2) = 2;
    // Codes and rotation flags are indexed by equation number from 1, so entry 0 is only a filler
    // and three equations need four entries.
    EquationSetup setup;
    setup.codes = {0, 0, 0, 0};
    setup.rotation = {false, false, false, true};
    // The solver works on the matrix and right-hand side it is given, so each call gets fresh
    // copies of `a` and `f`.
    DenseMatrix work = a;
    CaseMatrix rhs = f;
    const CaseMatrix d = EliminateAndSolve(work, rhs, setup);
    EXPECT_NEAR(d(1, 1), 1.0 / 11.0, 1e-15);
    EXPECT_NEAR(d(1, 2), 7.0 / 11.0, 1e-15);
    EXPECT_EQ(d(1, 3), 0.0);

    // A moment on that rotation: unstable at equation 3.
    f(1, 3) = 1.0;
    work = a;
    rhs = f;
    try {
        EliminateAndSolve(work, rhs, setup);
        FAIL() << "no instability";
    } catch (const UnstableEquation& e) {
        EXPECT_EQ(e.Equation(), 3);
    }
}

TEST(DenseElimination, TinyTranslationPivotStopsAndFixedEquationsStayZero)
{
    DenseMatrix a(3);
    // Equation 1 is a translation with a pivot of 5e-19 and no load of its own. It counts as no
    // stiffness and stops the solve, where an unloaded rotation would be passed over.
    a(1, 1) = 5e-19;
    a(2, 2) = 2;
    a(3, 3) = 1;
    CaseMatrix f(1, 3);
    f(1, 2) = 4;
    EquationSetup setup;
    setup.codes = {0, 0, 0, 0};
    setup.rotation = {false, false, false, true};
    DenseMatrix work = a;
    CaseMatrix rhs = f;
    EXPECT_THROW(EliminateAndSolve(work, rhs, setup), UnstableEquation);
    // Code 1 fixes the equation, so its tiny pivot is no longer tested and its displacement is 0.
    // Equation 2 then gives 4/2 = 2.
    setup.codes[1] = 1;
    work = a;
    rhs = f;
    const CaseMatrix d = EliminateAndSolve(work, rhs, setup);
    EXPECT_EQ(d(1, 1), 0.0);
    EXPECT_DOUBLE_EQ(d(1, 2), 2.0);
}

// --- DSOLVE_2A ------------------------------------------------------------

TEST(Dsolve2a, NodeWithoutStiffnessInXShowsTheInstabilityMessage)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok);
    ModelBuilder b;
    // A pinned strut standing on node 1: node 12 has no stiffness across it.
    b.Node(1, 0, 0, 1, 1, 1).Node(12, 0, 3).Element(1, 1, 12, 1, 1, 1).Section(1, A, I, 0.0, E);
    b.NodalLoad(1, 12, 0, -1, 0).Install(run);
    DSOLVE_1(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    DSOLVE_2A(run);
    EXPECT_EQ(run.AnalysisErrorText, "エラー発生（IN DSOLVE_2A）");
    EXPECT_EQ(run.AnalysisErrorDetail, "");
    ASSERT_EQ(port.messages.size(), 1u);
    // In an ungrouped analysis each node has three equations in table order. Node 12 is second in
    // the table, so its X is equation 3·1 + 1 = 4; the text gives the node's number, not its
    // place.
    EXPECT_EQ(port.messages[0].text, "不安定構造     PIVOT ( 4 ) = 0  \r\nNODE =12     X 方向  剛性　ありません");
    EXPECT_EQ(port.messages[0].title, core::ProductTitle);
    EXPECT_EQ(port.messages[0].buttons, ui::Buttons::Ok);
    EXPECT_FALSE(folder.Has("FT021"));
    // A failed solve leaves FT013 in the folder, while a successful one removes it, as the
    // fixed-node test below checks.
    EXPECT_TRUE(folder.Has("FT013"));
}

// The text is formed from the equation number alone, without a solve. Equation 5 has (5 − 1)/3 = 1
// full node before it, so it belongs to the second node, and the remainder 1 means the second
// direction: Y in a frame, θx in a grid.
TEST(Dsolve2a, InstabilityTextsNameEveryDirection)
{
    struct Case { int type; int eq; const char* text; } cases[] = {
        {1, 5, "不安定構造     PIVOT ( 5 ) = 0  \r\nNODE =7     Y 方向  剛性　ありません"},
        {1, 6, "不安定構造     PIVOT ( 6 ) = 0  \r\nNODE =7     θ 方向  剛性　ありません"},
        {3, 4, "不安定構造     PIVOT ( 4 ) = 0  \r\nNODE =7     Z 方向  剛性　ありません"},
        {3, 5, "不安定構造     PIVOT ( 5 ) = 0  \r\nNODE =7     θx 方向  剛性　ありません"},
        {3, 6, "不安定構造     PIVOT ( 6 ) = 0  \r\nNODE =7     θy 方向  剛性　ありません"},
    };
    for (const Case& c : cases) {
        ModelBuilder b(c.type);
        b.Node(3, 0, 0).Node(7, 1, 0);
        EXPECT_EQ(InstabilityText(b.Model(), c.eq), c.text);
    }
}

TEST(Dsolve2a, TinySpringPivotInXStopsTheStage)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok);
    ModelBuilder b;
    // The only X stiffness of node 2 is a spring of 5e-19 t/m.
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3, 2, 0, 0).Element(1, 1, 2, 1, 1, 1).Section(1, A, I, 0.0, E);
    // The card is in t/cm, so 5e-21 · 100 gives the 5e-19 t/m. The pinned upright strut adds
    // nothing in X, and this pivot is treated as zero although it is not.
    b.Spring(2, 5e-21, 0, 0).Install(run);
    DSOLVE_1(run);
    DSOLVE_2A(run);
    EXPECT_EQ(run.AnalysisErrorText, "エラー発生（IN DSOLVE_2A）");
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("X 方向"), std::string::npos);
}

TEST(Dsolve2a, FixedNodeGetsZeroDisplacementsAndAReactionLinePerCase)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b(1, 2);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 4, 0).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E);
    b.NodalLoad(1, 2, 0, -2, 0).NodalLoad(2, 2, 3, 0, 0).NodalLoad(2, 1, 0, 5, 0).Install(run);
    DSOLVE_1(run);
    DSOLVE_2A(run);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    const auto d = FileValues(folder.File("FT021"));
    ASSERT_EQ(d.size(), 12u);
    EXPECT_EQ(d[0], 0);
    EXPECT_EQ(d[1], 0);
    EXPECT_EQ(d[2], 0);
    // Value 4 is Y of node 2 in case 1: −2·4³/(3·2100) ≈ −0.0203 m. Value 9 is X of node 2 in case
    // 2, after the six values of case 1: 3·4/2.1e5 ≈ 5.7e-5 m.
    EXPECT_NEAR(d[4], -2 * 64 / (3 * E * I), 1e-12);
    EXPECT_NEAR(d[9], 3 * 4 / (E * A), 1e-15);
    const auto r = FileLines(folder.File("FT022"));
    ASSERT_EQ(r.size(), 2u);
    const auto rv = FileValues(folder.File("FT022"));
    EXPECT_EQ(rv[0], 1);
    EXPECT_NEAR(rv[1], 0, 1e-9);
    EXPECT_NEAR(rv[2], 2, 1e-9);
    // The load −2 at an arm of 4 turns the fixed end clockwise by 8, so the reaction moment is +8.
    EXPECT_NEAR(rv[3], 8, 1e-9);
    EXPECT_EQ(rv[4], 1);
    EXPECT_NEAR(rv[5], -3, 1e-9);
    EXPECT_NEAR(rv[6], -5, 1e-9);  // a load on a fixed direction enters with a minus sign
    EXPECT_NEAR(rv[7], 0, 1e-9);
    // Two load cases, one reaction node, and that node's number 1.
    EXPECT_EQ(FileValues(folder.File("FT022A")), (std::vector<double>{2, 1, 1}));
    EXPECT_FALSE(folder.Has("FT013"));
    EXPECT_TRUE(folder.Has("FT008"));
    EXPECT_TRUE(folder.Has("FT009"));
}

// The code 2 only asks for a reaction record; the stiffness comes from spring cards. Node 2 is
// held in X by its element alone, so the whole load returns at node 1, and the record of node 2 is
// still written, with 0.
TEST(Dsolve2a, SpringCodeWithoutASpringCardIsFreeWithAZeroReaction)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b;
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 4, 0, 2, 0, 0).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E);
    b.NodalLoad(1, 2, 1, 0, 0).Install(run);
    DSOLVE_1(run);
    DSOLVE_2A(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    const auto rv = FileValues(folder.File("FT022"));
    ASSERT_EQ(rv.size(), 8u);
    EXPECT_NEAR(rv[1], -1, 1e-9);
    EXPECT_EQ(rv[4], 2);
    EXPECT_EQ(rv[5], 0.0);
}

// --- DREAC_A --------------------------------------------------------------

TEST(DreacA, SpringDirectionsGetTheSpringForceAndCardsOnOneNodeAdd)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b(1, 2);
    b.Node(1, 0, 0, 2, 1, 0).Node(2, 4, 0, 0, 0, 0).Node(3, 8, 0, 0, 1, 0);
    b.Spring(1, 50, 0, 0).Spring(1, 25, 0, 0).Spring(3, 0, 0, 0).Install(run);
    // Three nodes, three directions and two cases make 18 values. Only X of node 1 matters to the
    // springs: 0.002 at place 0 for case 1 and −0.001 at place 9 for case 2.
    WriteValues(folder, "FT021", {0.002, 0, 0, 0, 0, 0, 0, 0, 0, -0.001, 0, 0, 1, 2, 3, 4, 5, 6});
    WriteValues(folder, "FT022", {1, 7, 8, 9, 3, 1, 2, 3, 1, 7, 8, 9, 3, 1, 2, 3});
    DREAC_A(run);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    const auto rv = FileValues(folder.File("FT022"));
    ASSERT_EQ(rv.size(), 16u);
    EXPECT_NEAR(rv[1], -100 * 75 * 0.002, 1e-12);  // −15 t: both cards
    EXPECT_EQ(rv[2], 8);                            // the fixed direction keeps its reaction
    EXPECT_EQ(rv[3], 9);
    EXPECT_EQ(rv[5], 1);
    // Case 2 moves the other way, so the force changes sign: +7.5 t.
    EXPECT_NEAR(rv[9], 100 * 75 * 0.001, 1e-12);
    // The test never wrote FT022A, so DREAC_A itself forms it from the records: two cases, two
    // nodes, numbers 1 and 3.
    EXPECT_EQ(FileValues(folder.File("FT022A")), (std::vector<double>{2, 2, 1, 3}));
}

TEST(DreacA, GridRotationalSpringUsesTheRotationFactor)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b(3);
    b.Node(1, 0, 0, 1, 2, 1).Spring(1, 0, 20, 0).Install(run);
    WriteValues(folder, "FT021", {0, 0.5, 0});
    WriteValues(folder, "FT022", {1, 4, 4, 4});
    DREAC_A(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    const auto rv = FileValues(folder.File("FT022"));
    // Direction 2 of a grid is a rotation, so the card's 20 counts as 20 · 0.01 = 0.2, and a
    // rotation of 0.5 gives −0.1. The fixed direction before it keeps its 4.
    EXPECT_NEAR(rv[2], -0.2 * 0.5, 1e-15);
    EXPECT_EQ(rv[1], 4);
}

TEST(DreacA, ShortDisplacementFileFailsTheStage)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b;
    b.Node(1, 0, 0, 2, 1, 0).Node(2, 4, 0).Spring(1, 5, 0, 0).Install(run);
    // Two nodes need six values in one case and the file holds three. The stage has to report the
    // shortage instead of going on with zeros.
    WriteValues(folder, "FT021", {0.002, 0, 0});
    WriteValues(folder, "FT022", {1, 0, 0, 0});
    DREAC_A(run);
    EXPECT_EQ(run.AnalysisErrorText, "エラー発生（IN DREAC_A）");
    EXPECT_EQ(run.AnalysisErrorDetail, "ファイル FT021 のデータが不足しています");
}

// --- DSTRESS1 -------------------------------------------------------------

TEST(Dstress1, NodePointForcesOfTheRigidZoneAndShearExamples)
{
    analysis::AnalysisRun run;
    struct Case { const char* what; double li, lj, G, As; double MI, MJ, QI; } cases[] = {
        {"rigid zones 0.1 at both ends", 0.1, 0.1, 0.0, 0.0, 7.109375, 4.609375, 11.71875},
        {"shear term 0.5", 0.0, 0.0, 12.0, 1.0, 2.5, 0.5, 3.0},
    };
    WorkFolderGuard folder;
    for (const Case& c : cases) {
        ModelBuilder b;
        b.Node(1, 0, 0).Node(2, 1, 0).Element(1, 1, 2, 1, 0, 0, c.li > 0 ? 1 : 0).Section(1, 1.0, 1.0, c.As, 1.0, c.G);
        b.Rigid(1, c.li, c.lj).Install(run);
        WriteValues(folder, "FT021", {0, 0, 1, 0, 0, 0});
        DSTRESS1(run);
        ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
        const auto f = FileValues(folder.File("FT031"));
        ASSERT_EQ(f.size(), 7u);
        EXPECT_NEAR(f[0], 0.0, 1e-12) << c.what;
        EXPECT_NEAR(f[1], c.QI, 1e-12) << c.what;
        EXPECT_NEAR(f[2], c.MI, 1e-12) << c.what;
        EXPECT_NEAR(f[3], 0.0, 1e-12) << c.what;
        EXPECT_NEAR(f[4], -c.QI, 1e-12) << c.what;
        EXPECT_NEAR(f[5], c.MJ, 1e-12) << c.what;
        // DSTRESS1 leaves the centre moment at 0; DSTRESS2 is the stage that forms it.
        EXPECT_EQ(f[6], 0.0);
    }
}

TEST(Dstress1, SettlementOfNodeJAndTheVerticalMember)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b;
    b.Node(1, 0, 0).Node(2, 2, 0).Element(1, 1, 2, 1).Section(1, 1.0, 2100.0 / E, 0.0, E).Install(run);
    WriteValues(folder, "FT021", {0, 0, 0, 0, 0.001, 0});
    DSTRESS1(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    auto f = FileValues(folder.File("FT031"));
    const std::vector<double> expected = {0, -3.15, -3.15, 0, 3.15, -3.15, 0};
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(f[k], expected[k], 1e-9) << k;

    // Vertical member: U of node J enters as v_j = −U, V as u_j = V.
    ModelBuilder v;
    v.Node(1, 0, 0).Node(2, 0, 2).Element(1, 1, 2, 1).Section(1, 1.0, 2100.0 / E, 0.0, E).Install(run);
    WriteValues(folder, "FT021", {0, 0, 0, -0.001, 0, 0});
    DSTRESS1(run);
    f = FileValues(folder.File("FT031"));
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(f[k], expected[k], 1e-9) << k;
    WriteValues(folder, "FT021", {0, 0, 0, 0, 1e-6, 0});
    DSTRESS1(run);
    f = FileValues(folder.File("FT031"));
    // EA/L = 2.1e7/2, so a stretch of 1e-6 gives 10.5 t at each end, with opposite signs.
    EXPECT_NEAR(f[0], -E * 1.0 / 2 * 1e-6, 1e-6);  // tension: N(I) < 0 < N(J)
    EXPECT_NEAR(f[3], E * 1.0 / 2 * 1e-6, 1e-6);
}

TEST(Dstress1, GridMembersBendWithTheRotationAcrossThem)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    const double EI = 6.0, L = 2.0;
    // The rotation about the member's own axis is set to 5, thousands of times the bending
    // rotation of 1e-3, so even a small share of it leaking into the forces would break the 1e-12
    // checks.
    struct Case { double x2, y2; std::vector<double> d; } cases[] = {
        {L, 0, {0, 0, 0, 0, 5.0, 1e-3}},   // along X: φ = θy, θx plays no part
        {0, L, {0, 0, 0, 0, -1e-3, 5.0}},  // along Y: φ = −θx, θy plays no part
    };
    for (const Case& c : cases) {
        ModelBuilder b(3);
        b.Node(1, 0, 0).Node(2, c.x2, c.y2).Element(1, 1, 2, 1).Section(1, 1.0, EI, 0.0, 1.0).Install(run);
        WriteValues(folder, "FT021", c.d);
        DSTRESS1(run);
        ASSERT_EQ(run.AnalysisErrorText, "");
        const auto f = FileValues(folder.File("FT031"));
        const double phi = 1e-3;
        EXPECT_EQ(f[0], 0.0);
        EXPECT_EQ(f[3], 0.0);
        // With EI = 6 and L = 2 the factors are 9, 6 and 12, which gives Q = −0.009 and end
        // moments of −0.006 and −0.012. The last check is equilibrium: (−0.006 − 0.012)/2 =
        // −0.009.
        EXPECT_NEAR(f[1], -6 * EI / (L * L) * phi, 1e-12);  // k14·φ_J
        EXPECT_NEAR(f[2], -2 * EI / L * phi, 1e-12);        // −k24·φ_J
        EXPECT_NEAR(f[5], -4 * EI / L * phi, 1e-12);        // −k44·φ_J
        EXPECT_NEAR(f[1], (f[2] + f[5]) / L, 1e-12);
    }
}

TEST(Dstress1, LoadCasesOutermostAndTheDisplacementsWrittenBack)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b(1, 2);
    b.Node(1, 0, 0).Node(2, 1, 0).Node(3, 2, 0).Node(4, 3, 0);
    b.Element(1, 1, 2, 1).Element(2, 2, 3, 1).Element(3, 3, 4, 1).Section(1, A, I, 0.0, E);
    std::vector<double> d;
    for (int k = 0; k < 24; ++k) d.push_back(1e-5 * (k % 5));
    b.Install(run);
    WriteValues(folder, "FT021", d);
    const auto before = FileLines(folder.File("FT021"));
    d.push_back(99);  // beyond the values read: dropped
    WriteValues(folder, "FT021", d);
    DSTRESS1(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    // Two cases, three elements and seven forces each make 42 lines, while the rewritten FT021 is
    // back to its 24 values, line for line.
    EXPECT_EQ(FileLines(folder.File("FT031")).size(), 42u);
    EXPECT_EQ(FileLines(folder.File("FT021")), before);
    const auto with = FileValues(folder.File("FT031"));
    // A frame factor of 3 now covers all the nodes, but the forces must equal those in `with`,
    // taken before the card was added: DSTRESS1 does not apply the factor.
    b.FrameFactor(-1, 10, 3.0).Install(run);
    DSTRESS1(run);
    EXPECT_EQ(FileValues(folder.File("FT031")), with);
}

TEST(Dstress1And2, WritesTheMemberForceFileLineForLineAsTheTwoStages)
{
    analysis::AnalysisRun run;
    // A portal whose beam alone is loaded, under displacements of many
    // digits; the last load case's so small that its forces are no longer
    // normal Doubles.
    constexpr int kCases = 20;
    WorkFolderGuard folder;
    ModelBuilder b(1, kCases);
    b.Node(1, 0, 0, 1, 1, 1).Node(2, 0, 3.1).Node(3, 4.7, 3.1).Node(4, 4.7, 0, 1, 1, 1);
    b.Element(1, 1, 2, 1).Element(2, 2, 3, 1).Element(3, 4, 3, 1).Section(1, A, I, 0.0, E);
    std::vector<double> d;
    for (int lc = 1; lc <= kCases; ++lc) {
        b.MemberLoad(lc, 2, -(1.1 + 0.37 * lc), 1).MemberLoad(lc, 2, -0.7 * lc, 0, 0.13 * lc);
        // The smallest normal double is about 2.2e-308, so displacements near 1e-318 are held with
        // only a few bits. The last case thus checks that both routes also print such values
        // alike.
        const double scale = lc == kCases ? 1e-318 : 1e-3;
        for (int e = 1; e <= 12; ++e) {
            // The index runs over the twelve equations of four nodes. Equations 1 to 3 and 10 to
            // 12 belong to the fixed bases 1 and 4, so they stay 0.
            const bool fixed = e <= 3 || e >= 10;
            d.push_back(fixed ? 0.0 : scale * std::sin(7.3 * lc + 1.7 * e));
        }
    }
    b.Install(run);
    const auto stagesGive = [&](bool together) {
        // Both compared runs start with no remembered value files and a freshly written FT021, so
        // the second cannot draw on the first. The third run below leaves this call out.
        ForgetWrittenValueFiles();
        WriteValues(folder, "FT021", d);
        if (together) {
            DSTRESS1And2(run);
        } else {
            DSTRESS1(run);
            DSTRESS2(run);
        }
        EXPECT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
        return FileLines(folder.File("FT031"));
    };
    const std::vector<std::string> apart = stagesGive(false);
    // 20 cases × 7 forces × 3 elements = 420 lines. The size is checked first because two empty
    // results would also compare equal.
    ASSERT_EQ(apart.size(), static_cast<std::size_t>(kCases) * 7 * 3);
    EXPECT_EQ(stagesGive(true), apart);
    // Again, with the file of the run before remembered.
    WriteValues(folder, "FT021", d);
    DSTRESS1And2(run);
    EXPECT_EQ(FileLines(folder.File("FT031")), apart);
}

// --- DSTRESS2 -------------------------------------------------------------

TEST(Dstress2, WithoutLoadsOnlyTheCentreMomentIsFormed)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b;
    b.Node(1, 0, 0).Node(2, 4, 0).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E).Install(run);
    // The centre moment is −(M(I) − M(J))/2 = −(3 + 7)/2 = −5, since no load adds a simple-beam
    // moment; the other six values pass through.
    WriteValues(folder, "FT031", {1, 2, 3, 4, 5, -7, 0});
    DSTRESS2(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    EXPECT_EQ(FileValues(folder.File("FT031")), (std::vector<double>{1, 2, 3, 4, 5, -7, -5}));
}

TEST(Dstress2, CmqAndTemperatureLoadsBetweenFixedNodes)
{
    analysis::AnalysisRun run;
    // With these numbers (Ci + Cj)/L = −0.125, so the rigid frame has Q(I) = 1.325, Q(J) = 0.675,
    // end moments 2 and −1.5, and a centre moment of 3 − 3.5/2 = 1.25. With the pin at I, half of
    // Ci is carried over and M(J) becomes −1.5 − 1 = −2.5.
    const double Ci = -2.0, Mo = 3.0, Cj = 1.5, Qi = -1.2, Qj = -0.8, L = 4.0;
    struct Case {
        const char* what; int type, condI, condJ; std::vector<double> expected;
    } cases[] = {
        {"frame, rigid ends", 1, 0, 0,
         {0, -Qi - (Ci + Cj) / L, -Ci, 0, -Qj + (Ci + Cj) / L, -Cj, Mo - (-Ci + Cj) / 2}},
        {"frame, pin at I", 1, 1, 0,
         {0, -Qi + (-Cj + 0.5 * Ci) / L, 0, 0, -Qj - (-Cj + 0.5 * Ci) / L, -Cj + 0.5 * Ci,
          Mo - (0 - (-Cj + 0.5 * Ci)) / 2}},
        {"frame, rigid ends, global axes on an inclined member", 1, 0, 0, {}},
        {"grid, rigid ends: moments as given", 3, 0, 0,
         {0, -Qi + (Ci + Cj) / L, Ci, 0, -Qj - (Ci + Cj) / L, Cj, Mo - (Ci - Cj) / 2}},
    };
    WorkFolderGuard folder;
    for (Case& c : cases) {
        // An empty `expected` marks the inclined case; its values depend on the slope and are
        // filled in below, which is why the loop takes the cases by non-const reference.
        const bool inclined = c.expected.empty();
        ModelBuilder b(c.type);
        // The inclined member runs from (0, 0) to (2.4, 3.2): L = 4, c = 0.6, s = 0.8.
        b.Node(1, 0, 0).Node(2, inclined ? 2.4 : L, inclined ? 3.2 : 0);
        b.Element(1, 1, 2, 1, c.condI, c.condJ).Section(1, A, I, 0.0, E);
        b.Cmq(1, 1, Ci, Mo, Cj, Qi, Qj, inclined ? 1 : 0).Install(run);
        if (inclined) {
            // The global end forces are split by the slope: Qi = −1.2 gives 1.2 · 0.8 = 0.96 along
            // the member and 1.2 · 0.6 = 0.72 across it. The moments do not depend on the slope.
            c.expected = {-Qi * 0.8, -Qi * 0.6 - (Ci + Cj) / L, -Ci, -Qj * 0.8, -Qj * 0.6 + (Ci + Cj) / L, -Cj,
                          Mo - (-Ci + Cj) / 2};
        }
        WriteValues(folder, "FT031", std::vector<double>(7, 0.0));
        DSTRESS2(run);
        ASSERT_EQ(run.AnalysisErrorText, "") << c.what;
        const auto f = FileValues(folder.File("FT031"));
        for (int k = 0; k < 7; ++k) EXPECT_NEAR(f[k], c.expected[k], 1e-12) << c.what << " value " << k + 1;
    }

    // Temperature: uniform change gives the axial force, a difference the end moments.
    const double alpha = 1e-5, h = 0.02 * 15.0;
    ModelBuilder t;
    // Both elements join the same two nodes, and the second is pinned at J. DSTRESS2 works on each
    // member by itself, so one model can test both.
    t.Node(1, 0, 0).Node(2, L, 0).Element(1, 1, 2, 1).Element(2, 1, 2, 1, 0, 1).Section(1, A, I, 0.0, E);
    t.Temp(1, 1, 15.0, 30.0, 30.0, alpha, 10.0).Temp(1, 1, 15.0, 30.0, 30.0, alpha, 10.0, 1);
    t.Temp(1, 2, 15.0, 25.0, 5.0, alpha, 15.0, 1).Install(run);
    WriteValues(folder, "FT031", std::vector<double>(14, 0.0));
    DSTRESS2(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    const auto f = FileValues(folder.File("FT031"));
    // The change is 30 − 10 = 20 degrees, which gives 2.1e5 · 1e-5 · 20 = 42 t. Element 1 has two
    // such cards that differ only in the last argument, yet the force is that of one card and not
    // 84.
    EXPECT_NEAR(f[0], E * A * alpha * 20.0, 1e-9);
    EXPECT_NEAR(f[3], -E * A * alpha * 20.0, 1e-9);
    EXPECT_NEAR(f[2], 0.0, 1e-12);
    const double M = -1.5 * E * I * alpha * 20.0 / h;  // pin at J: 1.5 times the fixed-end moment at I
    EXPECT_NEAR(f[9], M, 1e-9);
    EXPECT_NEAR(f[12], 0.0, 1e-12);
    // M is −1.5 · 2100 · 1e-5 · 20/0.3 = −2.1 and J has no moment, so the shears are ∓2.1/4 =
    // ∓0.525. The mean temperature 15 equals the reference 15, hence no axial force.
    EXPECT_NEAR(f[8], M / L, 1e-9);
    EXPECT_NEAR(f[11], -M / L, 1e-9);
    EXPECT_NEAR(f[7], 0.0, 1e-12);
}

TEST(Dstress2, GlobalLoadOnAReversedMemberEqualsTheMemberAxesLoad)
{
    analysis::AnalysisRun run;
    // A member drawn from right to left: its y axis points down, so a downward
    // global load (MG 1, P = −1) is the member-axes load P = +1, centre moment included.
    WorkFolderGuard folder;
    std::vector<double> results[2];
    for (int k = 0; k < 2; ++k) {
        ModelBuilder b;
        b.Node(1, 4, 0).Node(2, 0, 0).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E);
        // The geometry is the same in both passes and only the card changes: triangle type 16 in
        // global axes against type 17 in member axes with the opposite sign.
        if (k == 0) b.MemberLoad(1, 1, -1.0, 16, 1.0, 1);
        if (k == 1) b.MemberLoad(1, 1, 1.0, 17, 1.0, 0);
        b.Install(run);
        WriteValues(folder, "FT031", std::vector<double>(7, 0.0));
        DSTRESS2(run);
        ASSERT_EQ(run.AnalysisErrorText, "");
        results[k] = FileValues(folder.File("FT031"));
    }
    // Equal but for the constants of the two triangle types (0.0333333 and 0.033333).
    for (int v = 0; v < 7; ++v) EXPECT_NEAR(results[0][v], results[1][v], 5e-6) << "value " << v + 1;
    // The end moments are −0.8 and 0.533, so the centre moment is −1 + 0.667 = −0.333.
    EXPECT_NEAR(results[1][6], -16.0 / 16 - (-0.05 * 16 - 0.033333 * 16) / 2, 1e-12);
}

TEST(Dstress2, CentreOnlyVariantIgnoresTheIncomingCentreMoment)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b;
    b.Node(1, 0, 0).Node(2, 6, 0).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E);
    b.MemberLoad(1, 1, -1.0, 0).Cmq(1, 1, 0, 1.0, 0, 0, 0).Temp(1, 1, 10, 30, 10, 1e-5, 0).Install(run);
    WriteValues(folder, "FT031", {1, 2, 3, 4, 5, 6, 123});
    DSTRESS2_LC(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    // The uniform load gives 6²/8 = 4.5, the CMQ card 1.0 and the end moments +1.5, together 7.0.
    // The incoming 123 is replaced, not added to; the temperature card adds nothing, and the first
    // six values stay as they came in.
    EXPECT_EQ(FileValues(folder.File("FT031")), (std::vector<double>{1, 2, 3, 4, 5, 6, 4.5 + 1.0 - (3 - 6) / 2.0}));
}

TEST(Dstress2, CardsOutsideTheLoadCasesAreSkippedAndAZeroDepthFails)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b;
    b.Node(1, 0, 0).Node(2, 6, 0).Element(1, 1, 2, 1).Section(1, A, I, 0.0, E);
    // The model has one load case and one element, so case 2, case 0 and element 9 each fall
    // outside. They are passed over without an error, and the forces stay exactly 0.
    b.MemberLoad(2, 1, -1.0, 0).MemberLoad(0, 1, -1.0, 0).MemberLoad(1, 9, -1.0, 0).Install(run);
    WriteValues(folder, "FT031", std::vector<double>(7, 0.0));
    DSTRESS2(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    EXPECT_EQ(FileValues(folder.File("FT031")), std::vector<double>(7, 0.0));

    // The depth of 0 would be the divisor of the temperature difference, so the stage fails and
    // names the element. The three skipped cards are still in the builder and play no part in it.
    b.Temp(1, 1, 0.0, 30, 10, 1e-5, 0).Install(run);
    WriteValues(folder, "FT031", std::vector<double>(7, 0.0));
    DSTRESS2(run);
    EXPECT_EQ(run.AnalysisErrorText, "エラー発生（IN DSTRESS2）");
    EXPECT_NE(run.AnalysisErrorDetail.find("温度荷重データ 要素番号 1"), std::string::npos) << run.AnalysisErrorDetail;
}

}  // namespace incore_test
