// The result CSV export against files typed by hand: row order, the plain
// number form, the unit lines and factors, and every refusal that must leave
// the user's files as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/model.h"
#include "platform/textfile.h"
#include "results/csv_export.h"
#include "support/file_bytes.h"

namespace korvel::results {
// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace csv_export_test {
namespace {

namespace fs = std::filesystem;

using korvel::testsupport::ReadBytes;

using korvel::testsupport::WriteBytes;

// Two nodes (3 fixed, 5 free), one element 10, three load cases; the result
// files of an analysis in a work folder and an empty output folder.
class CsvExportTest : public ::testing::Test {
protected:
    // Fills the work folder with complete, consistent result files. Tests that need a defect
    // change one file afterwards and leave the others valid.
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/korvel_csv_XXXXXX";
        // mkdtemp replaces the six X in the string's own buffer, so pattern is the real folder
        // name afterwards. A fatal failure in SetUp keeps the test body from running.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        work = root / "AN";
        out = root / "OUT";
        fs::create_directories(work);
        fs::create_directories(out);

        model.LoadCaseCount = 3;
        model.NodeCount = 2;
        // Nodes and elements are used from index 1, so two nodes need three slots. The index is
        // not the node number: slot 1 is node 3 and slot 2 is node 5.
        model.Nodes.resize(3);
        model.Nodes[1].Node = 3;
        model.Nodes[1].CodeU = 1;
        model.Nodes[1].CodeV = 1;
        model.Nodes[1].CodeR = 1;
        model.Nodes[2].Node = 5;
        model.ElementCount = 1;
        model.Elements.resize(2);
        model.Elements[1].Elem = 10;
        // Together these two settings select kN, and a force of 1 t is written as 9.80665.
        model.OutputUnits = 1;
        model.SmallForceUnit = 0;
        model.UnitFactor = 9.80665;

        // Per load case, per node: dx, dy (m), dr (rad).
        WriteBytes(work / "FT021",
                   " .000123 , -.005 ,  0 \r\n .0005 , .001 , .002\r\n"
                   "0,0,0\r\n.01,-.02,-.003\r\n"
                   "0 0 0\r\n1 2 3\r\n");
        // Per load case, per element: Ni, Qi, Mi, Nj, Qj, Mj, Mc (t, t·m).
        WriteBytes(work / "FT031", "1\r\n0\r\n1\r\n0\r\n0\r\n-2\r\n.5\r\n" "0,0,0,0,0,0,0\r\n" "0,0,0,0,0,0,0\r\n");
        // The second line is the number of reactions, here 1, and the node numbers follow it.
        WriteBytes(work / "FT022A", " 3 \r\n 1 \r\n 3 \r\n");
        // Per load case, per reaction: node, Fx, Fy, M.
        WriteBytes(work / "FT022", " 3 ,  1 , 2 , -1 \r\n 3 , 0, 0, 0\r\n 3 , 0, 0, 1\r\n");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The three flags stand for the files ending in _D, _S and _R, in this order; by default all
    // three are ticked.
    CsvRequest Request(bool d = true, bool s = true, bool r = true)
    {
        return CsvRequest{out.string(), "A", d, s, r};
    }
    // The result is the message for the user, both after success and after a refusal, so tests
    // compare texts and not exceptions.
    std::string Export(const CsvRequest& request) { return ExportResultCsv(request, model, work.string() + "/"); }

    fs::path root, work, out;
    core::AnalysisModelRec model;
};

TEST_F(CsvExportTest, DisplacementFileHasNodesOuterAndLoadCasesInnerInCentimetres)
{
    EXPECT_EQ(Export(Request()), CsvDoneMessage);
    // The source lists nodes within load cases and the output load cases within nodes, so the
    // three rows of node 5 come from the second record of each case. Lengths are multiplied by
    // 100: .0005 m becomes .05 cm, and -.02 becomes -2. Rotations stay as they are. A number below
    // 1 has no zero before the point, and a positive one has a blank where the minus sign would
    // stand.
    EXPECT_EQ(ReadBytes(out / "A_D.CSV"),
              "Node, Load, dx, dy, dr\r\n"
              "No, Case, (cm), (cm), (rad)\r\n"
              " 3 ,  1 ,  .0123 , -.5 ,  0 \r\n"
              " 3 ,  2 ,  0 ,  0 ,  0 \r\n"
              " 3 ,  3 ,  0 ,  0 ,  0 \r\n"
              " 5 ,  1 ,  .05 ,  .1 ,  .002 \r\n"
              " 5 ,  2 ,  1 , -2 , -.003 \r\n"
              " 5 ,  3 ,  100 ,  200 ,  3 \r\n");
}

TEST_F(CsvExportTest, ForceAndReactionFilesInSiUnitsWithTheHalfWidthDot)
{
    EXPECT_EQ(Export(Request()), CsvDoneMessage);
    // Forces and moments share one factor: -2 gives -19.6133 and .5 gives 4.903325. The byte A5 is
    // the half-width dot in CP932. The escape ends there because M is no hexadecimal digit; a
    // letter from A to F would be taken into it.
    EXPECT_EQ(ReadBytes(out / "A_S.CSV"),
              "Element, Load, Ni, Qi, Mi, Nj, Qj, Mj, Mc\r\n"
              "No, Case, (kN), (kN), (kN\xA5M), (kN), (kN), (kN\xA5M), (kN\xA5M)\r\n"
              " 10 ,  1 ,  9.80665 ,  0 ,  9.80665 ,  0 ,  0 , -19.6133 ,  4.903325 \r\n"
              " 10 ,  2 ,  0 ,  0 ,  0 ,  0 ,  0 ,  0 ,  0 \r\n"
              " 10 ,  3 ,  0 ,  0 ,  0 ,  0 ,  0 ,  0 ,  0 \r\n");
    // The moment of 1 in the third case shows that every load case is scaled, not only the first.
    EXPECT_EQ(ReadBytes(out / "A_R.CSV"),
              "Node, Load, Fx, Fy, Fr\r\n"
              "No, Case, (kN), (kN), (kN\xA5M)\r\n"
              " 3 ,  1 ,  9.80665 ,  19.6133 , -9.80665 \r\n"
              " 3 ,  2 ,  0 ,  0 ,  0 \r\n"
              " 3 ,  3 ,  0 ,  0 ,  9.80665 \r\n");
}

TEST_F(CsvExportTest, EveryUnitSystemGivesItsUnitLinesAndFactor)
{
    struct Case {
        int outputUnits;
        int smallUnit;
        const char* forceLine;
        const char* reactionLine;
        const char* moment;  // 1 t·m in the file
    };
    // The factor per tonne is 1 for T, 1000 for Kg, 9.80665 for kN and 1000 times 9.80665, that is
    // 9806.65, for N.
    const Case cases[] = {
        {0, 0, "No, Case, (T), (T), (T\xA5M), (T), (T), (T\xA5M), (T\xA5M)", "No, Case, (T), (T), (T\xA5M)", " 1 "},
        {0, 1, "No, Case, (Kg), (Kg), (Kg\xA5M), (Kg), (Kg), (Kg\xA5M), (Kg\xA5M)", "No, Case, (Kg), (Kg), (Kg\xA5M)",
         " 1000 "},
        {1, 0, "No, Case, (kN), (kN), (kN\xA5M), (kN), (kN), (kN\xA5M), (kN\xA5M)", "No, Case, (kN), (kN), (kN\xA5M)",
         " 9.80665 "},
        {1, 1, "No, Case, (N), (N), (N\xA5M), (N), (N), (N\xA5M), (N\xA5M)", "No, Case, (N), (N), (N\xA5M)",
         " 9806.65 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forceLine);
        model.OutputUnits = static_cast<std::int16_t>(c.outputUnits);
        model.SmallForceUnit = static_cast<std::int16_t>(c.smallUnit);
        // Each round exports under the same name, so this also shows that files of an earlier
        // export are replaced.
        ASSERT_EQ(Export(Request()), CsvDoneMessage);
        const std::string s = ReadBytes(out / "A_S.CSV");
        const std::string r = ReadBytes(out / "A_R.CSV");
        // With line ends on both sides the unit line must match as a whole, not just as part of a
        // longer line.
        EXPECT_NE(s.find(std::string("\r\n") + c.forceLine + "\r\n"), std::string::npos);
        EXPECT_NE(r.find(std::string("\r\n") + c.reactionLine + "\r\n"), std::string::npos);
        // Mi of element 10 in load case 1 is 1 t·m.
        const std::string row = s.substr(s.find(" 10 ,  1 ,"));
        std::string fields[9];
        std::size_t start = 0;
        for (int i = 0; i < 9; ++i) {
            // The last column is followed by the line end and not by a comma, so the carriage
            // return has to end a field too.
            const std::size_t end = row.find_first_of(",\r", start);
            fields[i] = row.substr(start, end - start);
            start = end + 1;
        }
        // Columns 0 and 1 are the element and the load case, 2 and 3 are Ni and Qi, so Mi is in
        // column 4.
        EXPECT_EQ(fields[4], std::string(" ") + c.moment);  // the blank after ","
    }
}

TEST_F(CsvExportTest, WithoutTheReactionIndexTheSupportsOfLoadCaseOneAreRead)
{
    // Without the index the reactions have to be found another way; the model has one supported
    // node, node 3, with one reaction per load case.
    fs::remove(work / "FT022A");
    EXPECT_EQ(Export(Request(false, false, true)), CsvDoneMessage);
    const std::string r = ReadBytes(out / "A_R.CSV");
    // The moment of the third case is found only if the record length of one reaction per case was
    // worked out correctly.
    EXPECT_NE(r.find(" 3 ,  3 ,  0 ,  0 ,  9.80665 \r\n"), std::string::npos);

    // The index, when present, names the reaction count.
    WriteBytes(work / "FT022A", "3\r\n2\r\n3\r\n5\r\n");
    // Six records are two reactions in each of three cases. Node 5 is free in the model, so a
    // count taken from the supports would be 1; the rows for node 5 below prove that the index
    // decides when it is there.
    WriteBytes(work / "FT022", "3,1,0,0\r\n5,2,0,0\r\n3,0,0,0\r\n5,0,0,0\r\n3,0,0,0\r\n5,0,0,0\r\n");
    EXPECT_EQ(Export(Request(false, false, true)), CsvDoneMessage);
    // Skips the two heading lines by their length in bytes, so that only the rows are compared.
    EXPECT_EQ(ReadBytes(out / "A_R.CSV").substr(std::string("Node, Load, Fx, Fy, Fr\r\nNo, Case, (kN), (kN), (kN\xA5M)\r\n").size()),
              " 3 ,  1 ,  9.80665 ,  0 ,  0 \r\n"
              " 3 ,  2 ,  0 ,  0 ,  0 \r\n"
              " 3 ,  3 ,  0 ,  0 ,  0 \r\n"
              " 5 ,  1 ,  19.6133 ,  0 ,  0 \r\n"
              " 5 ,  2 ,  0 ,  0 ,  0 \r\n"
              " 5 ,  3 ,  0 ,  0 ,  0 \r\n");
}

TEST(CsvBaseName, TheModelFileLosesItsInpEndingInAnyCase)
{
    EXPECT_EQ(CsvBaseNameFor("Frame1.inp"), "Frame1");
    EXPECT_EQ(CsvBaseNameFor("FRAME1.INP"), "FRAME1");
    EXPECT_EQ(CsvBaseNameFor("Frame1.InP"), "Frame1");
    // Another ending is part of the name and stays.
    EXPECT_EQ(CsvBaseNameFor("Frame1.txt"), "Frame1.txt");
    EXPECT_EQ(CsvBaseNameFor(".inp"), "");
    // Without the dot this is a name, not an ending, while ".inp" above is nothing but the ending
    // and leaves an empty name.
    EXPECT_EQ(CsvBaseNameFor("inp"), "inp");
    EXPECT_EQ(WithFinalSlash("/d/OUT"), "/d/OUT/");
    // A slash that is already there is not doubled.
    EXPECT_EQ(WithFinalSlash("/d/OUT/"), "/d/OUT/");
}

TEST_F(CsvExportTest, AFolderWithoutFinalSlashGetsOneAndTheNameIsTrimmed)
{
    // The blanks around the folder and the name must go before the paths are put together,
    // otherwise the files would not be found under the names checked below.
    CsvRequest request{"  " + out.string() + "  ", "  A  ", true, true, true};
    // Makes sure that the folder really is passed without a final slash.
    ASSERT_NE(out.string().back(), '/');
    EXPECT_EQ(Export(request), CsvDoneMessage);
    EXPECT_TRUE(fs::exists(out / "A_D.CSV"));
    EXPECT_TRUE(fs::exists(out / "A_S.CSV"));
    EXPECT_TRUE(fs::exists(out / "A_R.CSV"));
}

TEST_F(CsvExportTest, EveryRefusalNamesItsCauseAndWritesNothing)
{
    struct Case {
        const char* what;
        std::string folder;
        std::string name;
        std::string message;
    };
    const std::string notWritable = CsvNotWritableMessage;
    // The first two get messages of their own, and blanks alone count as empty. The rest share one
    // message. A name of 300 characters is longer than the 255 bytes that common file systems
    // allow.
    const Case cases[] = {
        {"empty folder", "   ", "A", CsvNoFolderMessage},
        {"empty name", out.string(), "  ", CsvNoNameMessage},
        {"name with a slash", out.string(), "a/b", notWritable},
        {"name climbing out", out.string(), "../A", notWritable},
        {"folder gone", (root / "gone").string(), "A", notWritable},
        {"name too long", out.string(), std::string(300, 'x'), notWritable},
    };
    // With this folder in place "a/b" could be written, so its refusal must come from the slash in
    // the name and not from a missing folder.
    fs::create_directories(out / "a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Export(CsvRequest{c.folder, c.name, true, true, true}), c.message);
        EXPECT_TRUE(fs::is_empty(out / "a"));
        // The one entry is the folder made above.
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
        // This is where the name "../A" would have put the displacement file.
        EXPECT_FALSE(fs::exists(root / "A_D.CSV"));
    }
}

TEST_F(CsvExportTest, AnUnreadableResultFileIsNamedAndNothingIsWritten)
{
    struct Case {
        const char* file;
        const char* bytes;  // nullptr: the file is missing
    };
    // The model needs three load cases of two nodes, so two displacement rows cover only the first
    // case. The last entry gives a negative number of reactions.
    const Case cases[] = {
        {"FT031", nullptr},
        {"FT021", nullptr},
        {"FT022", nullptr},
        {"FT021", "0,0,0\r\n0,0,0\r\n"},         // ends after one load case
        {"FT031", "1,2,3,4,5,6,x\r\n"},           // not a number
        {"FT022", "3,1,2,3\r\n3,1,2,3\r\n3,1,2\r\n"},  // short by one value
        {"FT022", "3.5,1,2,3\r\n3,1,2,3\r\n3,1,2,3\r\n"},  // a node number that is not whole
        {"FT022A", "3\r\n-1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.bytes != nullptr ? c.bytes : " missing"));
        // The bytes are kept and written back at the end of the round, so each case has exactly
        // one bad file and the message can name only that one.
        const std::string before = ReadBytes(work / c.file);
        if (c.bytes == nullptr) {
            fs::remove(work / c.file);
        } else {
            WriteBytes(work / c.file, c.bytes);
        }
        EXPECT_EQ(Export(Request()), "解析結果ファイル " + std::string(c.file) + " を読み込めませんでした");
        // All ticked results must be read before the first file is written: with a bad FT022 the
        // displacements are readable, and still no A_D.CSV may appear.
        EXPECT_TRUE(fs::is_empty(out));
        WriteBytes(work / c.file, before);
    }
    // With all files restored the export works again, so the refusals came from the damage alone.
    EXPECT_EQ(Export(Request()), CsvDoneMessage);
}

TEST_F(CsvExportTest, AFileNotTickedIsNeverTouched)
{
    WriteBytes(out / "A_D.CSV", "keep me\r\n");
    // The time stamp would also give away a rewrite with the same bytes, which comparing the
    // contents cannot show.
    const auto stamp = fs::last_write_time(out / "A_D.CSV");
    // Only the force file is ticked.
    EXPECT_EQ(Export(Request(false, true, false)), CsvDoneMessage);
    EXPECT_EQ(ReadBytes(out / "A_D.CSV"), "keep me\r\n");
    EXPECT_EQ(fs::last_write_time(out / "A_D.CSV"), stamp);
    EXPECT_TRUE(fs::exists(out / "A_S.CSV"));
    EXPECT_FALSE(fs::exists(out / "A_R.CSV"));

    // A failing check does not touch it either.
    fs::remove(work / "FT031");
    // The forces are ticked and their source is gone, so this export has to fail.
    EXPECT_NE(Export(Request(false, true, false)), CsvDoneMessage);
    EXPECT_EQ(ReadBytes(out / "A_D.CSV"), "keep me\r\n");
}

TEST_F(CsvExportTest, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    WriteBytes(out / "A_D.CSV", "old\r\n");
    // Makes the next write through textfile fail, without depending on permissions or a full disk.
    textfile::testing::FailNextWrites(1);
    // A failure while writing adds the path of the file on a second line.
    EXPECT_EQ(Export(Request(true, false, false)),
              std::string(CsvNotWritableMessage) + "\n" + (out / "A_D.CSV").string());
    // Sets the counter back, so that a failure left over cannot reach a later test.
    textfile::testing::FailNextWrites(0);
    EXPECT_EQ(ReadBytes(out / "A_D.CSV"), "old\r\n");

    // A folder in the place of a ticked file.
    fs::create_directories(out / "B_S.CSV");
    // Here the message has no path: the obstacle is found by a check before writing starts, and so
    // the displacement file, which has nothing in its way, is not written either.
    EXPECT_EQ(Export(CsvRequest{out.string(), "B", true, true, true}), CsvNotWritableMessage);
    EXPECT_FALSE(fs::exists(out / "B_D.CSV"));
}

}  // namespace
}  // namespace csv_export_test
}  // namespace korvel::results
