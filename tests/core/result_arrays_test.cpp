// Results for drawing and for the timber design: loading FT021 and FT031,
// the batch print file and the vector angle.
#include "core/result_arrays.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/model.h"
#include "core/paths.h"
#include "platform/error.h"

namespace fs = std::filesystem;
using namespace korvel::core;

namespace {

// A temporary analysis work folder and work folder, and a model of the given
// size; everything it touches is put back afterwards.
class ResultArraysTest : public ::testing::Test {
protected:
    // The folder name joins the run's seed and the test's name, so tests of one run do not share
    // files. A seed can come up again in a later run, so a folder left behind is removed before
    // the new one is made.
    void SetUp() override
    {
        m_root = fs::temp_directory_path() /
                 ("korvel_results_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "AN");
        fs::create_directories(m_root / "WK");
        m_savedAn = AnalysisWorkFolder;
        m_savedWk = WorkFolder;
        m_savedModel = CurrentModel;
        // The closing slash is needed because file names are appended to these strings directly,
        // as LoadDisplacements does with FT021.
        AnalysisWorkFolder = (m_root / "AN").string() + "/";
        WorkFolder = (m_root / "WK").string() + "/";
        // The stress arrays are globals, so rows of an earlier test would otherwise still be there
        // when this one starts.
        StressResults.clear();
        StressResultElements.Clear();
    }
    // GoogleTest calls this even after a failed ASSERT has left the test body early, so the
    // globals are put back in that case too.
    void TearDown() override
    {
        AnalysisWorkFolder = m_savedAn;
        WorkFolder = m_savedWk;
        CurrentModel = m_savedModel;
        StressResults.clear();
        StressResultElements.Clear();
        fs::remove_all(m_root);
    }
    // Sets the counts only. The node and element tables stay as they are, so a test that looks
    // results up by number has to fill them itself.
    void Model(int nodes, int elements, int cases)
    {
        CurrentModel.NodeCount = nodes;
        CurrentModel.ElementCount = elements;
        CurrentModel.LoadCaseCount = cases;
    }
    void Write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the CR LF pairs exactly as given. The temporary stream closes at the
        // end of the statement, so the file is complete before anything loads it.
        std::ofstream(m_root / "AN" / name, std::ios::binary) << text;
    }
    // FT021 of the analysis work folder read into `displacements`.
    bool LoadDisplacements()
    {
        return ReadDisplacementRows(CurrentModel, AnalysisWorkFolder + "FT021", displacements);
    }

    // GoogleTest builds a new fixture object for each test, so these rows start out empty without
    // being cleared in SetUp.
    ResultRows<DisplacementRec> displacements;

    fs::path m_root;
    std::string m_savedAn, m_savedWk;
    AnalysisModelRec m_savedModel;
};

// The seven file values 1..7 of element e, case lc, as N(I) Q(I) M(I) N(J)
// Q(J) M(J) M(C), made distinct by element and case.
double V(int e, int lc, int k) { return 100.0 * lc + 10.0 * e + k; }

// Compares one record with the pattern of V: for element 2 in case 1, Mi must be 100 + 20 + 3 =
// 123. It indexes the array directly, so the caller must first have made sure that the load
// succeeded.
void ExpectStress(int e, int lc)
{
    const StressRec& r = StressResults[e][lc];
    EXPECT_DOUBLE_EQ(r.Ni, V(e, lc, 1));
    EXPECT_DOUBLE_EQ(r.Qi, V(e, lc, 2));
    EXPECT_DOUBLE_EQ(r.Mi, V(e, lc, 3));
    EXPECT_DOUBLE_EQ(r.Nj, V(e, lc, 4));
    EXPECT_DOUBLE_EQ(r.Qj, V(e, lc, 5));
    EXPECT_DOUBLE_EQ(r.Mj, V(e, lc, 6));
    EXPECT_DOUBLE_EQ(r.Mc, V(e, lc, 7));
}

// Exact comparison is right here, because the question is whether a record was left untouched, not
// whether a calculation came close to zero.
bool AllZero(const StressRec& r)
{
    return r.Ni == 0 && r.Qi == 0 && r.Mi == 0 && r.Nj == 0 && r.Qj == 0 && r.Mj == 0 && r.Mc == 0;
}

}  // namespace

TEST_F(ResultArraysTest, StressFileOneValuePerLineFillsRecordsInFieldOrder)
{
    // The file runs through all elements of case 1 before case 2: 111 to 117, 121 to 127, then 211
    // to 217 and 221 to 227. Swapped loops in the reader would put 121 where 211 belongs.
    Model(3, 2, 2);
    std::string text;
    for (int lc = 1; lc <= 2; ++lc)
        for (int e = 1; e <= 2; ++e)
            for (int k = 1; k <= 7; ++k) text += " " + std::to_string(static_cast<int>(V(e, lc, k))) + " \r\n";
    Write("FT031", text);
    ASSERT_TRUE(LoadStressResults(CurrentModel));
    // Elements and load cases count from 1, so two of each need three rows and three columns. Row
    // 0 and column 0 stay zero, as checked at the end.
    ASSERT_EQ(StressResults.size(), 3u);
    ASSERT_EQ(StressResults[0].size(), 3u);
    for (int lc = 1; lc <= 2; ++lc)
        for (int e = 1; e <= 2; ++e) ExpectStress(e, lc);
    EXPECT_TRUE(AllZero(StressResults[0][1]));
    EXPECT_TRUE(AllZero(StressResults[1][0]));
}

TEST_F(ResultArraysTest, SevenValuesToALineSeparatedByCommasReadTheSame)
{
    Model(2, 2, 1);
    std::string text;
    for (int e = 1; e <= 2; ++e) {
        // Gives lines such as "111, 112, 113". Line ends, commas and the blanks after them must
        // all work as separators, with no empty value between a comma and its blank.
        for (int k = 1; k <= 7; ++k) text += (k > 1 ? ", " : "") + std::to_string(static_cast<int>(V(e, 1, k)));
        text += "\r\n";
    }
    Write("FT031", text);
    ASSERT_TRUE(LoadStressResults(CurrentModel));
    ExpectStress(1, 1);
    ExpectStress(2, 1);
}

TEST_F(ResultArraysTest, NumbersInPlainFormWithExponentsAreRead)
{
    Model(1, 1, 1);
    // Covers a fraction without its leading zero, blanks around a value, and exponents of either
    // sign.
    Write("FT021", " .5 \r\n-1.25E-03 \r\n 1E+02 \r\n");
    ASSERT_TRUE(LoadDisplacements());
    EXPECT_DOUBLE_EQ(displacements.Rows[1][1].D1, 0.5);
    EXPECT_DOUBLE_EQ(displacements.Rows[1][1].D2, -0.00125);
    EXPECT_DOUBLE_EQ(displacements.Rows[1][1].D3, 100.0);
}

TEST_F(ResultArraysTest, MissingStressFileGivesFalseAndAnAllZeroArrayOfTheModelSize)
{
    Model(4, 3, 2);
    // An array of the wrong size filled with ones shows that a failed load really replaces the old
    // results. Three elements and two cases must then give four rows of three columns.
    StressResults.assign(1, std::vector<StressRec>(1, StressRec{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(LoadStressResults(CurrentModel));
    ASSERT_EQ(StressResults.size(), 4u);
    ASSERT_EQ(StressResults[3].size(), 3u);
    for (const auto& row : StressResults)
        for (const auto& r : row) EXPECT_TRUE(AllZero(r));
}

TEST_F(ResultArraysTest, MissingDisplacementFileEmptiesTheRowsOfThePreviousModel)
{
    Model(1, 1, 1);
    // Entry 0 of the table is a placeholder, so node 7 belongs to row 1 and can be looked up by
    // its number after the load.
    CurrentModel.Nodes = {NodeRec{}, NodeRec{7}};
    Write("FT021", "1\r\n2\r\n3\r\n");
    ASSERT_TRUE(LoadDisplacements());
    ASSERT_NE(displacements.Of(7, 1), nullptr);
    fs::remove(m_root / "AN" / "FT021");
    Model(5, 5, 3);
    EXPECT_FALSE(LoadDisplacements());
    // Unlike the stress array, the displacement rows do not keep the model's size: only row 0
    // remains, with 3 + 1 = 4 columns for the three load cases. The numbers go as well, so node 7
    // of the earlier model is no longer found.
    ASSERT_EQ(displacements.Rows.size(), 1u);
    EXPECT_EQ(displacements.Rows[0].size(), 4u);
    EXPECT_EQ(displacements.Of(7, 1), nullptr);
    EXPECT_EQ(displacements.Numbers.Rows(), 0);
}

TEST_F(ResultArraysTest, ZeroLoadCasesGiveOneColumnAndTrueEvenForAnEmptyFile)
{
    // No load cases means that no values are needed, so an empty file is complete and not short.
    // The rows are still made, each with only the unused column 0.
    Model(2, 2, 0);
    Write("FT031", "");
    Write("FT021", "");
    EXPECT_TRUE(LoadStressResults(CurrentModel));
    EXPECT_TRUE(LoadDisplacements());
    ASSERT_EQ(StressResults.size(), 3u);
    EXPECT_EQ(StressResults[2].size(), 1u);
    EXPECT_EQ(displacements.Rows[2].size(), 1u);
}

TEST_F(ResultArraysTest, ShortStressFileKeepsCompletedRecordsAndLeavesTheShortOneZero)
{
    // Two elements in one case need 14 values and the file has 10. The record that runs short is
    // dropped whole: its 1, 2 and 3 must not appear in it.
    Model(2, 2, 1);
    std::string text;
    for (int k = 1; k <= 7; ++k) text += std::to_string(static_cast<int>(V(1, 1, k))) + "\r\n";
    text += "1\r\n2\r\n3\r\n";  // element 2 runs short after three values
    Write("FT031", text);
    EXPECT_FALSE(LoadStressResults(CurrentModel));
    ExpectStress(1, 1);
    EXPECT_TRUE(AllZero(StressResults[2][1]));
}

TEST_F(ResultArraysTest, FieldThatIsNotANumberStopsAfterTheFieldsConvertedBeforeIt)
{
    Model(2, 2, 1);
    // Element 1: N(I)=1, Q(I)=2, then "abc" in the M(I) place.
    Write("FT031", "1\r\n2\r\nabc\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n");
    // A bad value acts differently from a file that ends too soon: the fields converted before it
    // keep their values, here 1 and 2. Nothing behind it is used, so element 2 stays zero although
    // its seven numbers are sound.
    EXPECT_FALSE(LoadStressResults(CurrentModel));
    const StressRec& r = StressResults[1][1];
    EXPECT_DOUBLE_EQ(r.Ni, 1.0);
    EXPECT_DOUBLE_EQ(r.Qi, 2.0);
    EXPECT_DOUBLE_EQ(r.Mi, 0.0);
    EXPECT_DOUBLE_EQ(r.Nj, 0.0);
    EXPECT_TRUE(AllZero(StressResults[2][1]));
}

TEST_F(ResultArraysTest, ValuesBeyondTheModelCountsAreNotRead)
{
    Model(1, 1, 1);
    // One node in one case takes three values. The fourth line would make the load fail if it were
    // converted, so a true result shows that reading stops at the model's counts.
    Write("FT021", "1\r\n2\r\n3\r\nnot read\r\n");
    EXPECT_TRUE(LoadDisplacements());
}

TEST_F(ResultArraysTest, DisplacementsRunNodeByNodeInsideEachLoadCase)
{
    Model(2, 0, 2);
    // Case 1: node 1 (1,2,3), node 2 (4,5,6); case 2: node 1 (7,8,9), node 2 (10,11,12).
    std::string text;
    for (int v = 1; v <= 12; ++v) text += std::to_string(v) + "\r\n";
    Write("FT021", text);
    ASSERT_TRUE(LoadDisplacements());
    // The first index is the node and the second the load case. The values of node n in case c
    // start at position 3 * ((c - 1) * 2 + n - 1) + 1, so node 1 in case 2 starts at 7 and its D2
    // is 8.
    EXPECT_DOUBLE_EQ(displacements.Rows[2][1].D1, 4.0);
    EXPECT_DOUBLE_EQ(displacements.Rows[1][2].D2, 8.0);
    EXPECT_DOUBLE_EQ(displacements.Rows[2][2].D3, 12.0);
}

TEST_F(ResultArraysTest, DeleteAllPrnSetRemovesOnlyThatFile)
{
    std::ofstream(m_root / "WK" / "AllPrnSet.txt") << "x";
    // A neighbour in the same folder that the deletion must spare.
    std::ofstream(m_root / "WK" / "NODE") << "x";
    DeleteAllPrnSet();
    EXPECT_FALSE(fs::exists(m_root / "WK" / "AllPrnSet.txt"));
    EXPECT_TRUE(fs::exists(m_root / "WK" / "NODE"));
    EXPECT_NO_THROW(DeleteAllPrnSet());  // nothing there: nothing happens
}

// The rows keep the numbers of CurrentModel's tables in file order, whatever
// the numbers are; a number is found at its first row.
TEST_F(ResultArraysTest, RowsKeepTheTableNumbersInFileOrderAndAreFoundByNumber)
{
    Model(3, 3, 1);
    // The node numbers are out of order on purpose, and element 5 appears twice below, so rows
    // that were sorted or merged would fail the lookups.
    CurrentModel.Nodes = {NodeRec{}, NodeRec{30}, NodeRec{10}, NodeRec{20}};
    CurrentModel.Elements = {ElementRec{}, ElementRec{5}, ElementRec{2}, ElementRec{5}};
    std::string stress, disp;
    for (int e = 1; e <= 3; ++e)
        for (int k = 1; k <= 7; ++k) stress += std::to_string(static_cast<int>(V(e, 1, k))) + "\r\n";
    for (int v = 1; v <= 9; ++v) disp += std::to_string(v) + "\r\n";
    Write("FT031", stress);
    Write("FT021", disp);
    ASSERT_TRUE(LoadDisplacements());
    ASSERT_TRUE(LoadStressResults(CurrentModel));

    EXPECT_EQ(displacements.Numbers.NumberOf(1), 30);
    EXPECT_EQ(displacements.Numbers.NumberOf(3), 20);
    EXPECT_EQ(displacements.Numbers.RowOf(10), 2);
    ASSERT_NE(displacements.Of(20, 1), nullptr);
    // Node 20 is the third row, which holds 7, 8 and 9; node 30 is the first, which holds 1, 2 and
    // 3.
    EXPECT_DOUBLE_EQ(displacements.Of(20, 1)->D1, 7.0);
    EXPECT_DOUBLE_EQ(displacements.Of(30, 1)->D3, 3.0);

    // Element 5 twice: its first row answers.
    EXPECT_EQ(StressResultElements.RowOf(5), 1);
    EXPECT_EQ(StressResultElements.RowOf(2), 2);
    ASSERT_NE(StressOf(2, 1), nullptr);
    EXPECT_DOUBLE_EQ(StressOf(2, 1)->Mc, V(2, 1, 7));
    // The first row of element 5 gives 111; its second occurrence, in row 3, would give 131.
    EXPECT_DOUBLE_EQ(StressOf(5, 1)->Ni, V(1, 1, 1));

    // No row for an unknown number, the empty number 0, or a load case
    // without a column.
    EXPECT_EQ(StressOf(7, 1), nullptr);
    EXPECT_EQ(StressOf(0, 1), nullptr);
    // The model has one load case, so column 2 does not exist. The lookup has to answer with null
    // and not read past the row.
    EXPECT_EQ(StressOf(2, 2), nullptr);
    EXPECT_EQ(displacements.Of(10, -1), nullptr);
}

TEST_F(ResultArraysTest, DrawingDataHoldsTheModelsNodesWithTheResultsOfTheFolderGiven)
{
    Model(2, 1, 1);
    // Node 20 stands before node 10, so a result paired with a node by sorted number would land on
    // the wrong one.
    CurrentModel.Nodes = {NodeRec{}, NodeRec{20, 4.0, 0.5}, NodeRec{10, 0.0, 0.0}};
    CurrentModel.Elements = {ElementRec{}, ElementRec{7, 20, 10}};
    Write("FT021", "1 2 3\r\n4 5 6\r\n");
    Write("FT031", "1 2 3 4 5 6 7\r\n");
    const ResultDrawingData data = LoadResultDrawingData(CurrentModel, (m_root / "AN").string() + "/");
    EXPECT_TRUE(data.DisplacementsRead);
    EXPECT_TRUE(data.StressesRead);
    EXPECT_TRUE(data.Loaded());
    ASSERT_NE(data.NodeOf(20), nullptr);
    EXPECT_EQ(data.NodeOf(20)->X, 4.0);
    EXPECT_EQ(data.NodeOf(20)->Y, 0.5);
    EXPECT_EQ(data.NodeOf(30), nullptr);
    ASSERT_NE(data.DisplacementOf(10, 1), nullptr);
    EXPECT_DOUBLE_EQ(data.DisplacementOf(10, 1)->D2, 5.0);  // node 10 is the second row
    ASSERT_NE(data.StressOf(7, 1), nullptr);
    EXPECT_DOUBLE_EQ(data.StressOf(7, 1)->Mc, 7.0);  // M(C) is the seventh value
    EXPECT_TRUE(data.ElementWasAnalysed(7));
    EXPECT_FALSE(data.ElementWasAnalysed(8));

    // A folder without result files: the nodes stand, no result is drawn.
    const ResultDrawingData none = LoadResultDrawingData(CurrentModel, (m_root / "WK").string() + "/");
    // The analysis work folder still holds good files at this point, so an unloaded answer shows
    // that the folder passed in is the one that counts.
    EXPECT_FALSE(none.Loaded());
    ASSERT_NE(none.NodeOf(10), nullptr);
    EXPECT_EQ(none.DisplacementOf(10, 1), nullptr);
    EXPECT_EQ(none.StressOf(7, 1), nullptr);
    EXPECT_FALSE(none.ElementWasAnalysed(7));
}

TEST_F(ResultArraysTest, MissingStressFileLeavesNoRowToFindByNumber)
{
    Model(2, 2, 1);
    CurrentModel.Elements = {ElementRec{}, ElementRec{1}, ElementRec{2}};
    std::string stress;
    // Two elements in one case need 2 * 7 = 14 values.
    for (int v = 1; v <= 14; ++v) stress += std::to_string(v) + "\r\n";
    Write("FT031", stress);
    ASSERT_TRUE(LoadStressResults(CurrentModel));
    ASSERT_NE(StressOf(2, 1), nullptr);
    fs::remove(m_root / "AN" / "FT031");
    EXPECT_FALSE(LoadStressResults(CurrentModel));
    EXPECT_EQ(StressOf(1, 1), nullptr);
    EXPECT_EQ(StressOf(2, 1), nullptr);
    // The zeroed array keeps the model's size, but the element numbers are gone. A lookup
    // therefore gives null, and the zeros cannot pass for calculated forces.
    EXPECT_EQ(StressResults.size(), 3u);
}

TEST_F(ResultArraysTest, StressFileValuesTellAShortFileFromABadValue)
{
    struct Case {
        const char* text;
        std::size_t count;
        int error;  // 0: read
    };
    // The count is what the caller asks for. Too few values give 62, text that is not wholly a
    // number gives 13 ("2x" included), and 1E999, beyond the range of a double, gives 6. Values
    // past the count are ignored.
    const Case cases[] = {
        {"1\r\n.5\r\n-2.25\r\n", 3, 0},
        {"1\r\n.5\r\n", 3, 62},
        {"", 1, 62},
        {"1\r\nabc\r\n3\r\n", 3, 13},
        {"1\r\n2x\r\n", 2, 13},
        {"1\r\n2\r\n3\r\n4\r\n", 2, 0},
        {"1E999\r\n", 1, 6},
    };
    for (const Case& c : cases) {
        Write("FT031", c.text);
        // Stays 0 when nothing is thrown, which is how the table marks a successful read.
        int error = 0;
        std::vector<double> values;
        try {
            values = ReadStressFileValues(c.count);
        } catch (const korvel::KorvelError& e) {
            error = e.Number();
        }
        EXPECT_EQ(error, c.error) << c.text;
        if (c.error == 0) {
            EXPECT_EQ(values.size(), c.count) << c.text;
        }
    }
    Write("FT031", "1\r\n.5\r\n-2.25\r\n");
    EXPECT_EQ(ReadStressFileValues(3), (std::vector<double>{1.0, 0.5, -2.25}));
    fs::remove(m_root / "AN" / "FT031");
    // Written as try and catch because the error number matters, and EXPECT_THROW checks only the
    // type. ADD_FAILURE reports the case in which nothing is thrown.
    try {
        ReadStressFileValues(1);
        ADD_FAILURE() << "a missing file was read";
    } catch (const korvel::KorvelError& e) {
        EXPECT_EQ(e.Number(), 53);
    }
}

TEST(VectorAngle, QuadrantsAndAxesGiveTheCounterClockwiseAngle)
{
    struct Case { double dy, dx, degrees; };
    // The first argument is dy and the second dx. The angle does not turn negative below the x
    // axis: dy -1 with dx 1 gives 315, not -45. A vector of no length gives 0.
    const Case cases[] = {{1, 1, 45},    {1, -1, 135}, {-1, -1, 225}, {-1, 1, 315},
                          {0, -2, 180},  {5, 0, 90},   {-5, 0, 270},  {0, 0, 0},   {0, 3, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(VectorAngleDegrees(c.dy, c.dx), c.degrees, 1e-12) << c.dy << "," << c.dx;
    }
}
