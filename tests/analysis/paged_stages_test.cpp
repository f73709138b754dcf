// The paged path's stages one by one: the record order and load hand-out of
// FT009, the group numbers of FT013, the STIFF/SAKUIN layout, the instability
// messages, the back substitution and the reactions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/paged/paged_elimination.h"
#include "analysis/paged/paged_files.h"
#include "analysis/paged/paged_stages.h"
#include "analysis/paged/stiff_file.h"
#include "analysis/run_solver.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/solver_test_support.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/plain_line.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace paged_stages_test {

using namespace korvel;
using namespace korvel::analysis;
using korvel::analysis::testing::FileLines;
using korvel::analysis::testing::FileValues;
using korvel::analysis::testing::ModelBuilder;
using korvel::analysis::testing::WorkFolderGuard;

namespace {

// With the chain's area 0.01 and inertia 1e-4 this gives EA = 2.1e5 t and EI = 2100 t·m², the two
// stiffnesses behind the closed-form values below.
constexpr double E = 2.1e7;  // t/m²

// A straight chain of `n` nodes at 1 m spacing along X, numbered first + 1 ..
// first + n in node-table order, elements i from position i to i + 1, fixed
// at the first node.
ModelBuilder Chain(int n, int analysisType = 1, int cases = 1, int first = 0)
{
    // The node numbers are shifted by `first` while the positions still run from 1, so a test with
    // first = 100 can tell a node number from a position. Elements join neighbouring positions,
    // which keeps the node band at 2. The section has a zero fourth value and no shear modulus, so
    // the closed forms need bending and axial terms alone.
    ModelBuilder b(analysisType, cases);
    b.Section(1, 0.01, 1e-4, 0.0, E);
    for (int i = 1; i <= n; ++i) b.Node(first + i, i - 1.0, 0.0, i == 1, i == 1, i == 1);
    for (int i = 1; i < n; ++i) b.Element(i, first + i, first + i + 1, 1);
    return b;
}

// Runs the four paged stages; false when one failed.
bool RunPagedStages(AnalysisRun& run)
{
    // The factors outlive the loop because DFORWARA fills them and DBACK_A takes them again; the
    // lambdas capture them by reference to fit the one-argument stage signature. The stage order
    // is binding: DMATRIX writes FT008, FT009, FT011 and FT013, DFORWARA turns them into STIFF and
    // SAKUIN, DBACK_A writes FT021, and DREAC_C needs that for the reactions.
    PagedFactors factors;
    for (const std::function<void(AnalysisRun&)>& stage : std::initializer_list<std::function<void(AnalysisRun&)>>{
             DMATRIX, [&](AnalysisRun& r) { DFORWARA(r, factors); }, [&](AnalysisRun& r) { DBACK_A(r, factors); },
             DREAC_C}) {
        stage(run);
        // A stage reports failure through AnalysisErrorText, not by a return value. Stopping here
        // keeps the first error in `run`, where the calling test prints it, since a later stage
        // would fail on a file that was not written.
        if (!run.AnalysisErrorText.empty()) return false;
    }
    return true;
}

// STIFF as raw little-endian Doubles, 32 per 256-byte record.
std::vector<double> StiffValues(const std::filesystem::path& file)
{
    const std::string text = korvel::testsupport::ReadBytes(file);
    // Copying into unsigned char matters for the OR below: a plain char of 0x80 or more may be
    // negative and would set the high bits of the 64-bit word when widened.
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    std::vector<double> values(bytes.size() / 8);
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::uint64_t bits = 0;
        // Byte 7 goes in first and ends up most significant, whatever the byte order of the
        // machine. For 1.0 the file holds 00 00 00 00 00 00 F0 3F, which becomes
        // 0x3FF0000000000000; memcpy then reinterprets the bits without breaking the aliasing
        // rules.
        for (int b = 7; b >= 0; --b) bits = (bits << 8) | bytes[8 * i + static_cast<std::size_t>(b)];
        std::memcpy(&values[i], &bits, 8);
    }
    return values;
}

}  // namespace

TEST(PagedPath, CantileverOfThirtyNodesGivesTheClosedFormTip)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b = Chain(30);
    const double P = 2.0;
    b.NodalLoad(1, 30, 0.0, P, 0.0);
    b.Install(run);
    ASSERT_TRUE(RunPagedStages(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const std::vector<double> u = FileValues(folder.File("FT021"));
    // Each position has three values, so node 30 starts at index 3 × 29 = 87: X at 87, Y at 88,
    // rotation at 89. With P = 2 and L = 29 the tip moves by 48778 / 6300 = 7.7425 m and turns by
    // 1682 / 4200 = 0.4005; the size does not matter in a linear solution.
    ASSERT_EQ(u.size(), 90u);
    const double L = 29.0, EI = E * 1e-4;
    EXPECT_NEAR(u[88], P * L * L * L / (3 * EI), 1e-9 * P * L * L * L / (3 * EI));
    EXPECT_NEAR(u[89], P * L * L / (2 * EI), 1e-9 * P * L * L / (2 * EI));
    const std::vector<double> r = FileValues(folder.File("FT022"));
    // FT022 has four values per supported node and load case: the node number, then the three
    // reactions. Only node 1 is supported here. The reactions oppose the load, so the moment is −2
    // × 29 = −58, and its tolerance is wider because the force is multiplied by the length.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], 1);
    EXPECT_NEAR(r[1], 0.0, 1e-9);
    EXPECT_NEAR(r[2], -P, 1e-9);
    EXPECT_NEAR(r[3], -P * L, 1e-8);
}

TEST(PagedPath, GridCantileverUnderAUniformLoadBendsByTheClosedForm)
{
    analysis::AnalysisRun run;
    // Equivalent nodal moments of a grid member load turn with the member's
    // bending rotation: the tip goes down by wL⁴/8EI and turns by wL³/6EI.
    WorkFolderGuard folder;
    // In analysis type 3 the three values of a node are W, θx and θy. With w = 0.02 the tip drops
    // by 14145.62 / 16800 = 0.8420 m and turns by 487.78 / 12600 = 0.0387. θy is positive because
    // it equals −dW/dX and W falls towards the tip.
    ModelBuilder b = Chain(30, 3);
    const double w = 0.02;
    for (int e = 1; e <= 29; ++e) b.MemberLoad(1, e, -w, 0);
    b.Install(run);
    ASSERT_TRUE(RunPagedStages(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    const std::vector<double> u = FileValues(folder.File("FT021"));
    const double L = 29.0, EI = E * 1e-4;
    const double tip = w * std::pow(L, 4) / (8 * EI);
    const double turn = w * std::pow(L, 3) / (6 * EI);
    EXPECT_NEAR(u[3 * 29], -tip, 1e-9 * tip);
    EXPECT_NEAR(u[3 * 29 + 1], 0.0, 1e-15);   // no twist: θx
    EXPECT_NEAR(u[3 * 29 + 2], turn, 1e-9 * turn);  // θy: W falls along +X
}

// --- The file layer -----------------------------------------------------------

TEST(PagedFiles, ValuesReadBackAcrossBlockEndsSeparatedByBlanksCommasAndLineEnds)
{
    WorkFolderGuard folder;
    std::vector<double> values;
    // The values mix signs and sizes: every seventh is a small negative fraction, the others are
    // scaled by powers of two from −20 to 20. The number of characters per value therefore varies,
    // and block ends fall at different places inside the numbers. The two values added after the
    // loop have large negative and positive exponents.
    for (int k = 0; k < 150000; ++k) {
        values.push_back(k % 7 == 0 ? -1.0 / (k + 3) : std::ldexp(1.2345678901234 + k, (k % 41) - 20) * (k % 2 ? 1 : -1));
    }
    values.push_back(1e-300);
    values.push_back(-2.5e200);
    {
        // The inner scope ends the writer, after its Close, before the size is taken and the
        // reader opens the same file. There are 150002 values, so the last line gets two instead
        // of three; the std::min in the loop bound handles that.
        PagedTextWriter out("FT900");
        for (std::size_t k = 0; k < values.size(); k += 3) {
            textfile::PlainLine line;
            for (std::size_t j = k; j < std::min(values.size(), k + 3); ++j) line.ZoneNum(values[j]);
            out.Line(line.str() + ",");
        }
        out.Close();
    }
    ASSERT_GT(std::filesystem::file_size(folder.File("FT900")), 2u << 20);  // more than two blocks
    PagedNumberReader in("FT900");
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double v = in.Number();
        // The comparison is relative since the values pass through decimal text, which need not
        // restore the last bits. The index in the message shows where in the file the reading went
        // wrong.
        ASSERT_NEAR(v, values[k], 1e-14 * std::fabs(values[k])) << k;
    }
    // The file ends in a comma and a line end. Neither may count as one more value: the reader has
    // to report the end here, and another Number() has to throw instead of returning zero.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_THROW(in.Number(), KorvelError);
}

TEST(PagedFiles, TextThatIsNotANumberNamesTheFileAndLine)
{
    WorkFolderGuard folder;
    {
        PagedTextWriter out("FT901");
        out.Value(1.5);
        out.Line(" 2  x3 ");
        out.Close();
    }
    PagedNumberReader in("FT901");
    EXPECT_EQ(in.Number(), 1.5);
    EXPECT_EQ(in.Integer(), 2);
    try {
        in.Number();
        FAIL() << "no error";
    } catch (const KorvelError& e) {
        EXPECT_STREQ(e.what(), "ファイル FT901 の 2 行目に数値でない値があります");
    }
    EXPECT_THROW(PagedNumberReader("FT902"), KorvelError);
}

// --- DMATRIX: FT008, FT009, FT011, FT013 -----------------------------------

TEST(Dmatrix, RecordsComeNodeStepByNodeStepAndEachLoadEntryTravelsOnce)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    // Positions 1..7 (numbers 11..17) on a line; element 3 runs from position 7 back to position 3.
    ModelBuilder b(1, 2);
    b.Section(1, 0.01, 1e-4, 0.0, E);
    for (int p = 1; p <= 7; ++p) b.Node(10 + p, p - 1.0, 0.0, p == 1, p == 1, p == 1);
    b.Model().Nodes[7].CodeV = 2;
    // Element 3 is entered from the higher position to the lower one, and it spans positions 3 to
    // 7. It sets the band, and it tests that a record is filed under the lower end while its ends
    // keep their I, J order.
    b.Element(1, 11, 12, 1).Element(2, 12, 13, 1).Element(3, 17, 13, 1).Element(4, 13, 14, 1);
    b.Element(5, 14, 15, 1).Element(6, 15, 16, 1).Element(7, 16, 17, 1);
    b.Model().Nodes[2].CodeU = 2;
    b.Spring(17, 0.0, 3.0, 0.0).Spring(12, 5.0, 0.0, 0.0);
    // Case 2 has two loads on the same node and direction. They must add up before the frame
    // factor applies: (4.0 + 0.5) × 2 = 9, the value expected in FT008 and again in FT009.
    b.NodalLoad(1, 13, 1.0, 2.0, 3.0).NodalLoad(2, 13, 4.0, 0.0, 0.0).NodalLoad(2, 13, 0.5, 0.0, 0.0);
    b.FrameFactor(1.9, 2.1, 2.0);  // position 3 (X = 2) alone
    b.Install(run);
    DMATRIX(run);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;

    // FT011 holds the number of FT009 records for each position. Position 2 has element 2 and its
    // spring, position 3 has elements 3 and 4, and the others have one each, 9 records in total.
    // FT013 has one group number per position and the group count at the end, all zero without
    // groups.
    EXPECT_EQ(FileValues(folder.File("FT011")), (std::vector<double>{1, 2, 2, 1, 1, 1, 1}));
    EXPECT_EQ(FileValues(folder.File("FT013")), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0}));

    // FT008: the case count, then per case, position and direction the entry times α.
    const std::vector<double> ft008 = FileValues(folder.File("FT008"));
    ASSERT_EQ(ft008.size(), 1u + 2 * 21);
    EXPECT_EQ(ft008[0], 2);
    EXPECT_EQ(ft008[1 + 6], 2.0);
    EXPECT_EQ(ft008[1 + 7], 4.0);
    EXPECT_EQ(ft008[1 + 8], 6.0);
    EXPECT_EQ(ft008[1 + 21 + 6], 9.0);

    const std::vector<double> ft009 = FileValues(folder.File("FT009"));
    // After the two leading values each record has 10 + 21 + 12 values: two end positions, six
    // support codes and two group numbers; then one triangle of the symmetric 6 × 6 matrix; then
    // six directions times two load cases.
    ASSERT_EQ(ft009.size(), 2u + 9 * (10 + 21 + 12));
    EXPECT_EQ(ft009[0], 7);   // elements
    EXPECT_EQ(ft009[1], 15);  // 3 × (7 − 3 + 1)
    auto record = [&](int r) { return ft009.begin() + 2 + r * (10 + 21 + 12); };
    // Order: e1 | e2, spring at 12 | e3, e4 | e5 | e6 | e7 | spring at 17.
    const int heads[9][2] = {{1, 2}, {2, 3}, {2, 2}, {7, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 7}};
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(record(r)[0], heads[r][0]) << r;
        EXPECT_EQ(record(r)[1], heads[r][1]) << r;
    }
    // Element 3: end I is position 7 (V spring code 2), end J position 3; no groups.
    EXPECT_EQ(std::vector<double>(record(3) + 2, record(3) + 10), (std::vector<double>{0, 2, 0, 0, 0, 0, 0, 0}));
    // The loads of position 3 go with element 2 (its end J, d 4..6; case 1 then case 2 per d)...
    const std::vector<double> loadsOfE2(record(1) + 31, record(1) + 43);
    EXPECT_EQ(loadsOfE2, (std::vector<double>{0, 0, 0, 0, 0, 0, 2, 9, 4, 0, 6, 0}));
    // ...and never again.
    for (const int r : {3, 4}) {
        for (int k = 31; k < 43; ++k) EXPECT_EQ(record(r)[k], 0.0) << r << " " << k;
    }
    // A spring record: its constants (t/cm, t·cm/rad to t/m, t·m/rad) on the diagonal of end I only.
    const std::vector<double> spring17(record(8) + 10, record(8) + 31);
    std::vector<double> expected(21, 0.0);
    // The triangle is packed as K11, K12, K22, K13 and so on, so diagonal term d sits at index d(d
    // + 1)/2 − 1, which is 2 for d = 2.
    expected[2] = 300.0;  // K22 = 100 × 3
    EXPECT_EQ(spring17, expected);
}

TEST(Dmatrix, GroupNumbersOfSameDisplacementGroupsAndTheirBand)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b(2, 1);
    b.Section(1, 0.01, 1e-4, 0.0, E);
    for (int p = 1; p <= 6; ++p) b.Node(20 + p, p, 0.0, p == 1, p == 1, p == 1);
    for (int p = 1; p < 6; ++p) b.Element(p, 20 + p, 21 + p, 1);
    b.Group(7, {22, 25});
    b.Install(run);
    DMATRIX(run);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    // The fixed first position gets 0. Positions 2 and 5, nodes 22 and 25, share group 1;
    // positions 3, 4 and 6 get a group of their own, 2, 3 and 4. The seventh value is the number
    // of groups, 4.
    EXPECT_EQ(FileValues(folder.File("FT013")), (std::vector<double>{0, 1, 2, 3, 1, 4, 4}));
    const std::vector<double> ft009 = FileValues(folder.File("FT009"));
    EXPECT_EQ(ft009[1], 4);  // 2 × node band 2
    EXPECT_EQ(ft009[2 + 8], 0);  // element 1: groups of positions 1 and 2
    EXPECT_EQ(ft009[2 + 9], 1);
}

// --- DFORWARA: STIFF and SAKUIN ----------------------------------------------

TEST(Dforwara, RowsStartOnFreshRecordsOf32DoublesIndexedBySakuin)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    // The 25 load cases push a row to 36 values, past one record of 32. Each row then takes two
    // records and leaves 28 doubles unused, which the tail check below expects to be zero.
    ModelBuilder b = Chain(30, 1, 25);
    b.NodalLoad(1, 2, 3.0, 0.0, 0.0);
    b.Install(run);
    DMATRIX(run);
    PagedFactors factors;
    DFORWARA(run, factors);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;

    // S = 2, W = 6: a row has 2 + 3 + 6 + 25 = 36 values, two records.
    const std::vector<double> sakuin = FileValues(folder.File("SAKUIN"));
    EXPECT_EQ(FileLines(folder.File("SAKUIN")).size(), 1u);
    ASSERT_EQ(sakuin.size(), 1u + 2 * 90);
    EXPECT_EQ(sakuin[0], 90);
    for (int i = 1; i <= 90; ++i) {
        // Record numbers count from 1, so row i starts at 1 + 2(i − 1) = 2i − 1: row 1 at record
        // 1, row 2 at record 3. SAKUIN pairs this start with the number of values in use, not the
        // padded 64.
        EXPECT_EQ(sakuin[2 * i - 1], 2 * i - 1) << i;
        EXPECT_EQ(sakuin[2 * i], 36) << i;
    }
    const std::vector<double> stiff = StiffValues(folder.File("STIFF"));
    ASSERT_EQ(stiff.size(), 90u * 2 * 32);
    const double EA = E * 0.01;  // per metre of the 1 m elements

    // Row 1: node 1 in X, fixed: slot list (1, 2), p 1, d 1, code 1, its column undivided.
    const std::vector<double> row1(stiff.begin(), stiff.begin() + 36);
    EXPECT_EQ(std::vector<double>(row1.begin(), row1.begin() + 5), (std::vector<double>{1, 2, 1, 1, 1}));
    EXPECT_EQ(row1[5], EA);
    EXPECT_EQ(row1[5 + 3], -EA);
    for (int k = 36; k < 64; ++k) EXPECT_EQ(stiff[static_cast<std::size_t>(k)], 0.0) << "tail " << k;

    // Row 4: node 2 in X, reduced. Node 2 holds slot 2, node 3 took slot 1.
    const std::vector<double> row4(stiff.begin() + 3 * 64, stiff.begin() + 3 * 64 + 36);
    // The first two values are the positions held by the two band slots, here 3 and 2, because
    // position 3 reuses the slot of the finished position 1. Slot 1 covers band columns 0 to 2 and
    // slot 2 columns 3 to 5. The pivot stays at 2EA since the fixed direction of node 1 is not
    // eliminated into it, so the coupling is −EA / 2EA = −0.5.
    EXPECT_EQ(std::vector<double>(row4.begin(), row4.begin() + 5), (std::vector<double>{3, 2, 2, 1, 0}));
    EXPECT_EQ(row4[5 + 3], 1.0);    // its own entry, divided by the pivot 2EA
    EXPECT_EQ(row4[5 + 0], -0.5);   // node 3 in X
    EXPECT_DOUBLE_EQ(row4[5 + 6], 3.0 / (2 * EA));  // load case 1
    EXPECT_EQ(row4[5 + 7], 0.0);    // load case 2
}

TEST(Dforwara, StiffRecordNumbersGoBeyondSixteenBits)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    // 850 nodes and an element without stiffness from position 1 to 100:
    // S = 100, rows of 100 + 3 + 300 + 1 values in 13 records, 2550 rows.
    ModelBuilder b = Chain(850);
    b.Section(2, 0.0, 0.0, 0.0, E);
    // The element has zero area and inertia, so it widens the band to 100 positions without
    // changing the structure. A row of 404 values needs 13 records, and the last row starts at 1 +
    // 2549 × 13 = 33138, above 32767, the largest signed 16-bit number.
    b.Element(900, 1, 100, 2);
    const double P = 3.0;
    b.NodalLoad(1, 850, P, 0.0, 0.0);
    b.Install(run);
    DMATRIX(run);
    PagedFactors factors;
    DFORWARA(run, factors);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    const std::vector<double> sakuin = FileValues(folder.File("SAKUIN"));
    ASSERT_EQ(sakuin.size(), 1u + 2 * 2550);
    EXPECT_EQ(sakuin[2 * 2550 - 1], 1 + 2549 * 13);  // the last row starts at record 33138
    EXPECT_EQ(sakuin[2 * 2550], 404);
    DBACK_A(run, factors);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    // Pulled along its axis, the bar stretches by P·x/EA everywhere.
    const std::vector<double> u = FileValues(folder.File("FT021"));
    ASSERT_EQ(u.size(), 3u * 850);
    for (int p = 1; p <= 850; ++p) {
        const double expected = P * (p - 1) / (E * 0.01);
        // The lower bound of 1e-6 keeps a usable tolerance at the fixed end, where the expected
        // value is zero. At the free end the bar stretches by 3 × 849 / 210000 = 0.01213 m.
        EXPECT_NEAR(u[3 * (p - 1)], expected, 1e-9 * std::max(expected, 1e-6)) << p;
    }
}

TEST(Dforwara, TooWideABandIsRefusedWithAClearText)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b = Chain(1002);
    // Joining the first and the last position makes the band 1002 nodes wide. DMATRIX accepts this
    // without an error, as the assertion below shows; the limit of 1000 is applied by DFORWARA.
    b.Element(2000, 1, 1002, 1);
    b.Install(run);
    DMATRIX(run);
    ASSERT_EQ(run.AnalysisErrorText, "");
    PagedFactors factors;
    DFORWARA(run, factors);
    EXPECT_EQ(run.AnalysisErrorText, "エラー発生（IN DFORWARA）");
    EXPECT_EQ(run.AnalysisErrorDetail,
              "要素の両端の節点が節点データの並びで離れすぎています（1002 節点、上限 1000）。"
              "節点データを並べ替えてください");
}

TEST(Dforwara, MissingRecordFileFailsTheStage)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    // DMATRIX is left out on purpose, so the new work folder has no FT009 for DFORWARA to read.
    Chain(30).Install(run);
    PagedFactors factors;
    DFORWARA(run, factors);
    EXPECT_EQ(run.AnalysisErrorText, "エラー発生（IN DFORWARA）");
    EXPECT_EQ(run.AnalysisErrorDetail, "ファイル FT009 がありません");
}

// --- Instability -------------------------------------------------------------

namespace {

// A chain of 30 nodes numbered 101..130 (so node 112 sits at position 12,
// band slot 2) fixed at 101 and held in V at 130, with what `shape` changes.
core::AnalysisModelRec Unstable(int analysisType, const std::function<void(ModelBuilder&)>& shape)
{
    // Thirty nodes are enough for RunSolver to take the paged path. Numbering from 101 makes the
    // messages prove that they show the node number and not the position.
    ModelBuilder b = Chain(30, analysisType, 1, 100);
    b.Model().Nodes[30].CodeV = 1;
    shape(b);
    return b.Model();
}

core::ElementRec& ElementOf(ModelBuilder& b, int elem)
{
    for (int e = 1; e <= b.Model().ElementCount; ++e) {
        // The reference points into the builder's own element table, so a caller can change the
        // element in place. It should be used before another element is added, because growing the
        // table may move it. An unknown number throws, so a mistyped case cannot run unchanged.
        if (b.Model().Elements[e].Elem == elem) return b.Model().Elements[e];
    }
    throw std::logic_error("no such element");
}

}  // namespace

TEST(Dforwara, InstabilityMessagesNameTheBandEquationTheNodeAndItsDirection)
{
    analysis::AnalysisRun run;
    struct Case {
        const char* what;
        core::AnalysisModelRec model;
        const char* text;
    } cases[] = {
        {"frame X: a node that no element touches",
         Unstable(1, [](ModelBuilder& b) { b.Node(131, 40.0, 0.0); }),
         "不安定構造     PIVOT ( 1 ) = 0  \r\nNODE =131     X 方向  剛性　ありません"},
        {"frame Y: a node that no element touches, fixed in X only",
         Unstable(1, [](ModelBuilder& b) { b.Node(131, 40.0, 0.0, 1, 0, 1); }),
         "不安定構造     PIVOT ( 2 ) = 0  \r\nNODE =131     Y 方向  剛性　ありません"},
        {"frame Y: a node between two bars",
         Unstable(1,
                  [](ModelBuilder& b) {
                      // Bars pinned at both ends give node 112 axial stiffness alone, so its Y
                      // pivot is zero even without a load. The node is in band slot 2, and PIVOT
                      // is 3 × (slot − 1) + direction: 3 + 2 = 5. Node 131, at position 31, falls
                      // in slot 1 and gives 1 or 2.
                      for (const int e : {11, 12}) ElementOf(b, e).EndCondI = ElementOf(b, e).EndCondJ = 1;
                  }),
         "不安定構造     PIVOT ( 5 ) = 0  \r\nNODE =112     Y 方向  剛性　ありません"},
        {"frame θ: a moment on a node where every member is pinned",
         Unstable(1,
                  [](ModelBuilder& b) {
                      ElementOf(b, 11).EndCondJ = 1;
                      ElementOf(b, 12).EndCondI = 1;
                      // The moment is what makes this an error. A rotation without stiffness and
                      // without load is accepted and stays zero, as the test after this one shows.
                      b.NodalLoad(1, 112, 0.0, 0.0, 1.0);
                  }),
         "不安定構造     PIVOT ( 6 ) = 0  \r\nNODE =112     θ 方向  剛性　ありません"},
        {"grid Z: a node between members without bending stiffness",
         Unstable(3,
                  [](ModelBuilder& b) {
                      b.Section(2, 0.01, 0.0, 0.0, E);
                      ElementOf(b, 11).Section = ElementOf(b, 12).Section = 2;
                  }),
         "不安定構造     PIVOT ( 4 ) = 0  \r\nNODE =112     Z 方向  剛性　ありません"},
        {"grid θx: a twisting moment on a line of beams along X",
         Unstable(3, [](ModelBuilder& b) { b.NodalLoad(1, 112, 0.0, 1.0, 0.0); }),
         "不安定構造     PIVOT ( 5 ) = 0  \r\nNODE =112     θx 方向  剛性　ありません"},
        {"grid θy: a twisting moment on a line of beams along Y",
         Unstable(3,
                  [](ModelBuilder& b) {
                      // Swapping the coordinates turns the line to run along Y, so that θy becomes
                      // the twisting rotation. The section has no torsional stiffness, and the
                      // moment again turns the zero pivot into a refusal.
                      for (int p = 1; p <= 30; ++p) std::swap(b.Model().Nodes[p].X, b.Model().Nodes[p].Y);
                      b.NodalLoad(1, 112, 0.0, 0.0, 1.0);
                  }),
         "不安定構造     PIVOT ( 6 ) = 0  \r\nNODE =112     θy 方向  剛性　ありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolderGuard folder;
        ui::ScriptedUiPort port;
        // Two answers are queued although one box is expected, so a second box would also find an
        // answer and show up in the message count below.
        port.Queue(ui::Answer::Ok, 2);
        run.SetModel(c.model);
        EXPECT_FALSE(RunSolver(run));
        // The refusal alone: no second box naming the stage.
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, c.text);
        EXPECT_EQ(port.messages[0].title, core::ProductTitle);
        EXPECT_EQ(port.messages[0].buttons, ui::Buttons::Ok);
        EXPECT_EQ(run.AnalysisErrorText, "エラー発生（IN DFORWARA）");
        EXPECT_EQ(run.AnalysisErrorDetail, "");
        EXPECT_TRUE(folder.Has("SAKUIN"));
        // The index file is present but has no values after a refused elimination, so its presence
        // alone does not mean that the factors are complete.
        EXPECT_TRUE(FileValues(folder.File("SAKUIN")).empty());
    }
}

TEST(Dforwara, UnloadedRotationOfAPinnedNodeStaysZeroWithoutAMessage)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    run.SetModel(Unstable(1, [](ModelBuilder& b) {
        ElementOf(b, 11).EndCondJ = 1;
        ElementOf(b, 12).EndCondI = 1;
        b.NodalLoad(1, 120, 0.0, -2.0, 0.0);
    }));
    ASSERT_TRUE(RunSolver(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    EXPECT_TRUE(port.messages.empty());
    const std::vector<double> u = FileValues(folder.File("FT021"));
    // Position 12 starts at index 3 × 11 = 33, so its rotation is at 35 and its Y displacement at
    // 34.
    EXPECT_EQ(u[3 * 11 + 2], 0.0);  // θ of position 12
    EXPECT_NE(u[3 * 11 + 1], 0.0);  // it does move
    const std::vector<double> r = FileValues(folder.File("FT022"));
    ASSERT_EQ(r.size(), 8u);
    // The pinned node at X = 11 and the support at X = 29 carry the load at X = 19. Node 130 takes
    // 2 × 8 / 18 = 0.889 and node 101 the remaining 1.111.
    EXPECT_NEAR(r[2] + r[6], 2.0, 1e-9);  // the two supports carry the load
}

TEST(Dforwara, NodeThatNothingTouchesButFixedEverywhereOnlyCarriesItsLoadToItsSupport)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    run.SetModel(Unstable(1, [](ModelBuilder& b) {
        // A free node 131 without members is refused as unstable, but here all its directions are
        // fixed, so no pivot is needed. Its reactions are its own loads with the sign turned,
        // compared exactly because no stiffness enters them.
        b.Node(131, 40.0, 0.0, 1, 1, 1);
        b.NodalLoad(1, 131, 1.0, -2.0, 3.0).NodalLoad(1, 130, 0.0, 0.0, 0.5);
    }));
    ASSERT_TRUE(RunSolver(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    EXPECT_TRUE(port.messages.empty());
    const std::vector<double> u = FileValues(folder.File("FT021"));
    for (int d = 0; d < 3; ++d) EXPECT_EQ(u[3 * 30 + d], 0.0);
    const std::vector<double> r = FileValues(folder.File("FT022"));
    ASSERT_EQ(r.size(), 12u);  // nodes 101, 130, 131
    EXPECT_EQ(std::vector<double>(r.begin() + 8, r.end()), (std::vector<double>{131, -1.0, 2.0, -3.0}));
}

// --- DBACK_A and DREAC_C -------------------------------------------------------

TEST(DbackA, FixedDirectionsAreExactlyZeroAndOnlyTheEliminationFilesGo)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b = Chain(31, 1, 20);
    for (int lc = 1; lc <= 20; ++lc) b.NodalLoad(lc, 1, 5.0, 0.0, 0.0).NodalLoad(lc, 31, 0.0, -0.1 * lc, 0.0);
    b.Install(run);
    DMATRIX(run);
    PagedFactors factors;
    DFORWARA(run, factors);
    DBACK_A(run, factors);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    // DBACK_A removes what the elimination alone needed. FT008, FT009 and FT011 have to survive,
    // because DREAC_C runs afterwards and deletes them itself once it has succeeded.
    for (const char* gone : {"STIFF", "SAKUIN", "FT013"}) EXPECT_FALSE(folder.Has(gone)) << gone;
    for (const char* kept : {"FT008", "FT009", "FT011"}) EXPECT_TRUE(folder.Has(kept)) << kept;
    const std::vector<std::string> lines = FileLines(folder.File("FT021"));
    ASSERT_EQ(lines.size(), 20u * 93);
    const std::vector<double> u = FileValues(folder.File("FT021"));
    const double L = 30.0, EI = E * 1e-4;
    for (int lc = 1; lc <= 20; ++lc) {
        const std::size_t base = static_cast<std::size_t>(lc - 1) * 93;
        for (int d = 0; d < 3; ++d) EXPECT_EQ(u[base + d], 0.0) << lc;
        // Each case has its own load, so a mix-up between cases would show: the tip moves by −2.7
        // × 1000 / 6300 = −0.4286 m in case 1 and twenty times that in case 20.
        const double tip = -0.1 * lc * L * L * L / (3 * EI);
        EXPECT_NEAR(u[base + 3 * 30 + 1], tip, 1e-9 * std::fabs(tip)) << lc;
    }

    DREAC_C(run);
    ASSERT_EQ(run.AnalysisErrorText, "") << run.AnalysisErrorDetail;
    const std::vector<double> r = FileValues(folder.File("FT022"));
    ASSERT_EQ(r.size(), 20u * 4);
    for (int lc = 1; lc <= 20; ++lc) {
        const std::size_t k = static_cast<std::size_t>(lc - 1) * 4;
        EXPECT_EQ(r[k], 1);
        EXPECT_NEAR(r[k + 1], -5.0, 1e-9);  // the load on the fixed direction, with its sign turned
        EXPECT_NEAR(r[k + 2], 0.1 * lc, 1e-9);
        EXPECT_NEAR(r[k + 3], 0.1 * lc * L, 1e-8);
    }
}

TEST(DbackA, MissingIndexFailsTheStageAndLeavesStiff)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    Chain(30).Install(run);
    DMATRIX(run);
    PagedFactors factors;
    DFORWARA(run, factors);
    ASSERT_EQ(run.AnalysisErrorText, "");
    std::filesystem::remove(folder.File("SAKUIN"));
    DBACK_A(run, factors);
    EXPECT_EQ(run.AnalysisErrorText, "エラー発生（IN DBACK_A）");
    EXPECT_EQ(run.AnalysisErrorDetail, "ファイル SAKUIN がありません");
    // A failed stage leaves its input in place; STIFF goes when the back substitution has
    // succeeded.
    EXPECT_TRUE(folder.Has("STIFF"));
}

TEST(DreacC, SpringReactionsAddEveryCardOfTheNodeAndTheScratchFilesGo)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ModelBuilder b = Chain(30, 1, 2);
    core::NodeRec& first = b.Model().Nodes[1];
    first.CodeU = first.CodeV = first.CodeR = 2;
    b.Model().Nodes[30].CodeV = 1;
    b.Spring(1, 30.0, 4.0, 5e5).Spring(1, 10.0, 6.0, 5e5);
    b.NodalLoad(1, 15, 0.0, -3.0, 0.0).NodalLoad(2, 15, 2.0, 0.0, 0.0);
    b.Install(run);
    ASSERT_TRUE(RunPagedStages(run)) << run.AnalysisErrorDetail << run.AnalysisErrorText;
    for (const char* gone : {"FT008", "FT009", "FT011", "FT013", "STIFF", "SAKUIN"}) {
        EXPECT_FALSE(folder.Has(gone)) << gone;
    }
    // The last two values are the numbers of the supported nodes, 1 on springs and 30 held in V.
    // FT022 then has one line per supported node and load case, 2 × 2 = 4.
    EXPECT_EQ(FileValues(folder.File("FT022A")), (std::vector<double>{2, 2, 1, 30}));
    EXPECT_EQ(FileLines(folder.File("FT022")).size(), 4u);
    const std::vector<double> u = FileValues(folder.File("FT021"));
    const std::vector<double> r = FileValues(folder.File("FT022"));
    for (int lc = 1; lc <= 2; ++lc) {
        const std::size_t d = static_cast<std::size_t>(lc - 1) * 90;
        const std::size_t k = static_cast<std::size_t>(lc - 1) * 8;
        // The two cards act as one spring. In X, 30 + 10 = 40 t/cm becomes 4000 t/m through the
        // factor 100; the rotational sum of 1e6 t·cm/rad becomes 1e4 t·m/rad through 0.01. The
        // minus sign makes the reaction oppose the displacement.
        EXPECT_NEAR(r[k + 1], -100.0 * (30.0 + 10.0) * u[d], 1e-12);
        EXPECT_NEAR(r[k + 2], -100.0 * (4.0 + 6.0) * u[d + 1], 1e-12);
        EXPECT_NEAR(r[k + 3], -0.01 * (5e5 + 5e5) * u[d + 2], 1e-12);
    }
    EXPECT_NEAR(r[2] + r[6], 3.0, 1e-9);   // case 1: the springs and the roller carry 3 t
    EXPECT_NEAR(r[8 + 1], -2.0, 1e-9);     // case 2: the X springs carry the 2 t alone
}

TEST(DreacC, MissingDisplacementFileFailsTheStageAndKeepsTheScratchFiles)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    Chain(30).Install(run);
    DMATRIX(run);
    PagedFactors factors;
    DFORWARA(run, factors);
    DBACK_A(run, factors);
    ASSERT_EQ(run.AnalysisErrorText, "");
    // The earlier stages have succeeded, so the missing displacement file is the one cause of the
    // failure. The scratch files remain because DREAC_C deletes them at success.
    std::filesystem::remove(folder.File("FT021"));
    DREAC_C(run);
    EXPECT_EQ(run.AnalysisErrorText, "エラー発生（IN DREAC_C）");
    EXPECT_EQ(run.AnalysisErrorDetail, "ファイル FT021 がありません");
    for (const char* kept : {"FT008", "FT009", "FT011"}) EXPECT_TRUE(folder.Has(kept)) << kept;
}

TEST(Dmatrix, BadReferenceStopsTheRunNamingTheElement)
{
    analysis::AnalysisRun run;
    WorkFolderGuard folder;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok);
    ModelBuilder b = Chain(30);
    // Section 9 is not in the table. The run goes through RunSolver and not through DMATRIX
    // directly, since the message box is what the user sees: it has to show the detail text, while
    // AnalysisErrorText keeps the stage name for the caller.
    b.Model().Elements[5].Section = 9;
    b.Install(run);
    EXPECT_FALSE(RunSolver(run));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "解析失敗");
    // What stopped the run; the stage is no word of the user's.
    EXPECT_EQ(port.messages[0].text, "要素番号 5： 指定の断面番号(9)が存在しません");
    EXPECT_EQ(run.AnalysisErrorText, "エラー発生（IN DMATRIX）");
    EXPECT_FALSE(folder.Has("FT009"));
}

}  // namespace paged_stages_test
