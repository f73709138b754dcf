// Tests of the model-file reader: the input-error file against a hand-typed
// golden file, the handling of each keyword, the new limits, read failures
// and the model read and the model to solve, which the reader hands to its
// caller and to nobody else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "analysis/input/units.h"
#include "core/lookups.h"
#include "core/model.h"
#include "core/paths.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace reader_test {

namespace fs = std::filesystem;
using namespace korvel;
using analysis::AnalysisInputResult;
using analysis::InputProblemKind;
using analysis::ReadAnalysisInput;

namespace {

// The golden models and error files live here and are read in place. Error files land in the
// scratch work folder, so a test run leaves this folder unchanged.
const fs::path kFixtures = fs::path(KORVEL_FIXTURES_DIR) / "reader";

using korvel::testsupport::ReadBytes;

// A scratch folder for model files and "InputErr.txt", with the shared model
// state reset before each test.
class ReaderTest : public ::testing::Test {
protected:
    // GoogleTest calls this on a new fixture object before each test. Both folder settings are
    // globals shared by the whole test program, so their old values are saved before they are
    // replaced and TearDown puts them back.
    void SetUp() override
    {
        // mkdtemp replaces the six X in place and creates the folder, so it needs a writable
        // buffer. That is why the path goes through a std::string and data() instead of a
        // temporary's c_str().
        std::string pattern = (fs::temp_directory_path() / "korvel-reader-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_savedWorkFolder = core::WorkFolder;
        // The folder setting ends in a slash, like SettingsFolder below and the folder that
        // UnwritableErrorFolderIsReportedNotThrown passes directly.
        core::WorkFolder = m_folder.string() + "/";
        m_savedSettingsFolder = core::SettingsFolder;
        core::SettingsFolder = std::string(KORVEL_PROGRAM_DIR) + "/";  // the section tables
        // Some tests compare CurrentModel with its defaults, such as a unit factor of 9.80665,
        // without setting them first. They rely on this reset, because an earlier test may have
        // made its own model current.
        core::CurrentModel = {};
    }
    void TearDown() override
    {
        core::WorkFolder = m_savedWorkFolder;
        core::SettingsFolder = m_savedSettingsFolder;
        fs::remove_all(m_folder);
    }

    // Any message box fails the test, as no answer is queued.
    ui::ScriptedUiPort m_port;

    // Writes a model file (CP932, CR LF) and returns its path.
    std::string Model(const std::vector<std::string>& lines, const std::string& name = "model.inp")
    {
        // Calls with the same name replace the earlier file, which the loops over cases depend on.
        // Tests that want two files side by side pass their own names.
        const fs::path file = m_folder / name;
        textfile::WriteLines(file, lines);
        return file.string();
    }

    // This is where the reader writes when asked to check, because SetUp has pointed
    // core::WorkFolder at m_folder.
    fs::path ErrorFile() const { return m_folder / "InputErr.txt"; }

    // Reads the model file and keeps the answer, whose model as read AsRead() gives.
    const AnalysisInputResult& Read(const std::string& path, bool checkInput)
    {
        // The returned reference is to m_last, which the next call overwrites. A test that
        // compares several answers must copy them, as `const auto r = Read(...)` does, whereas
        // `const auto&` would end up showing the latest answer.
        m_last = ReadAnalysisInput(path, checkInput);
        return m_last;
    }
    const core::AnalysisModelRec& AsRead() const { return m_last.AsRead; }

    // Keeps the order in which the problems were reported, so comparing the result with a list
    // also checks that order.
    static std::vector<std::string> Messages(const analysis::AnalysisInputResult& r)
    {
        std::vector<std::string> m;
        for (const auto& p : r.Problems) m.push_back(p.Message);
        return m;
    }

    AnalysisInputResult m_last;
    fs::path m_folder;
    std::string m_savedWorkFolder;
    std::string m_savedSettingsFolder;
};

// The smallest control card that draws no message: analysis type 1 and one load case. Without it,
// a test that expects an exact message list would also get the one about missing control data.
const std::vector<std::string> kControl = {"@CONT", "1,1,0,0"};

// Takes the head by value, so appending the tail leaves the shared kControl unchanged.
std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace

// --- The input-error file -------------------------------------------------

TEST_F(ReaderTest, ModelWithEveryFaultGivesTheHandTypedInputErrFile)
{
    const auto result = Read((kFixtures / "every_message.inp").string(), true);
    EXPECT_TRUE(result.Read);
    ASSERT_TRUE(fs::exists(ErrorFile()));
    // Compares bytes, not lines, so the encoding and the line ends of the error file are checked
    // along with its wording.
    EXPECT_EQ(ReadBytes(ErrorFile()), ReadBytes(kFixtures / "every_message_InputErr.txt"));
    EXPECT_EQ(result.Problems.size(), 39u);
}

// A checked model without faults still gets its file, with a length of 0. An absent file therefore
// means that no check was asked for, as the next test shows.
TEST_F(ReaderTest, CleanModelGivesAnEmptyInputErrFile)
{
    const auto result = Read((kFixtures / "clean.inp").string(), true);
    EXPECT_TRUE(result.Read);
    EXPECT_TRUE(result.Problems.empty()) << (result.Problems.empty() ? "" : result.Problems[0].Message);
    ASSERT_TRUE(fs::exists(ErrorFile()));
    EXPECT_EQ(fs::file_size(ErrorFile()), 0u);
}

TEST_F(ReaderTest, CheckIsReturnedWithoutWritingTheFileWhenNotAsked)
{
    const auto result = Read((kFixtures / "every_message.inp").string(), false);
    EXPECT_FALSE(fs::exists(ErrorFile()));
    // The golden file doubles as the expected list: with one message per line, its lines must
    // equal the returned problems in number, order and text, even though nothing is written.
    const auto expected = textfile::ReadLines(kFixtures / "every_message_InputErr.txt");
    EXPECT_EQ(Messages(result), expected);
}

TEST_F(ReaderTest, ErrorFileGoesIntoTheWorkFolderAndReplacesAnOldOne)
{
    // The old line must be gone afterwards, which rules out appending. The node line has eight
    // fields, one more than a node may have, and so gives exactly one message.
    textfile::WriteLines(ErrorFile(), {"old message"});
    Read(Model(With(kControl, {"@NODE", "1,0,0,0,0,0,0,0"})), true);
    EXPECT_EQ(textfile::ReadLines(ErrorFile()),
              std::vector<std::string>{"節点データ　　　　　： 節点データにエラー　　　　1,0,0,0,0,0,0,0"});
}

// --- Lines and fields -----------------------------------------------------

TEST(SplitCommaFields, CutsAtCommasAndTrimsEachField)
{
    struct Case {
        std::string line;
        std::vector<std::string> fields;
    };
    // A comma at the end opens one more empty field, so "a,b," gives three fields. An empty line
    // gives one empty field, not none. Blanks inside a field stay, as in "x y".
    const std::vector<Case> cases = {
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b", ""}},
        {"abc", {"abc"}},
        {"  1 , 2.5 ,x y ", {"1", "2.5", "x y"}},
        {",", {"", ""}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        // The vector starts with a leftover entry to show that the call clears what an earlier
        // line put there.
        std::vector<std::string> fields{"stale"};
        const int n = analysis::SplitCommaFields(c.line, fields);
        ASSERT_EQ(n, static_cast<int>(c.fields.size())) << c.line;
        // Fields are numbered from 1 and entry 0 stays empty. At least 102 entries exist however
        // short the line is, so indexes 0 to 101 can be read without a size check, and those past
        // the count are empty strings.
        EXPECT_GE(fields.size(), 102u);
        EXPECT_EQ(fields[0], "");
        for (int k = 1; k <= n; ++k) EXPECT_EQ(fields[k], c.fields[k - 1]) << c.line;
        for (std::size_t k = n + 1; k < fields.size(); ++k) EXPECT_EQ(fields[k], "");
    }
}

TEST(SplitCommaFields, KeepsEveryFieldOfAVeryLongLine)
{
    // Two hundred fields exceed the 102 entries that are there at the least, so the vector has to
    // grow to reach index 200. The split itself drops nothing; a line with more than 101 fields is
    // reported by the reader as TooManyFields.
    std::string line = "1";
    for (int k = 2; k <= 200; ++k) line += "," + std::to_string(k);
    std::vector<std::string> fields;
    ASSERT_EQ(analysis::SplitCommaFields(line, fields), 200);
    EXPECT_EQ(fields[200], "200");
}

TEST_F(ReaderTest, HeaderLinesTakeFourLettersInAnyCaseAndCommentsAreDropped)
{
    // "@NODES" still opens the node card, as four letters after the @ decide. "@" and "@XYZW" open
    // no known card but do close the node card: their six-field lines would otherwise count as
    // nodes, giving four instead of two. The title is cut at the % and then trimmed.
    Read(Model({"@titl % タイトル", "梁 % の検討", "@cont%x", "1,1", "@NODES   %節点",
                             "1,0,0,1,1,1  % 固定", "2,5,0,0,0,0", "@", "9,9,9,9,9,9", "@XYZW", "8,8,8,8,8,8"}),
                      true);
    EXPECT_EQ(AsRead().Title, "梁");
    EXPECT_EQ(AsRead().AnalysisType, 1);
    ASSERT_EQ(AsRead().NodeCount, 2);
    EXPECT_EQ(AsRead().Nodes[1].CodeR, 1);
    EXPECT_EQ(AsRead().Nodes[2].X, 5.0);
}

TEST_F(ReaderTest, DataLinesBeforeTheFirstHeaderAreIgnored)
{
    // The first line would be a valid node line under @NODE. With no card open yet it is dropped,
    // and reading goes on normally at @CONT.
    Read(Model({"1,0,0,0,0,0", "@CONT", "3,1,0"}), true);
    EXPECT_EQ(AsRead().NodeCount, 0);
    EXPECT_EQ(AsRead().AnalysisType, 3);
}

TEST_F(ReaderTest, NodeLinesNeedSixOrSevenFields)
{
    // Node 1 has six fields and gets angle 0, node 2 has a seventh that gives its angle of 30, and
    // the third line has eight. That line is reported and takes no place in the node list, so the
    // count stays 2.
    const auto r = Read(Model(With({"@CONT", "1,1,0,1"}, {"@NODE", "1,0,0,1,1,1", "2,1,0,4,4,0,30", "3,1,1,0,0,0,0,0"})), true);
    ASSERT_EQ(AsRead().NodeCount, 2);
    EXPECT_EQ(AsRead().Nodes[1].RollerAngle, 0.0);
    EXPECT_EQ(AsRead().Nodes[2].RollerAngle, 30.0);
    EXPECT_EQ(Messages(r), std::vector<std::string>{"節点データ　　　　　： 節点データにエラー　　　　3,1,1,0,0,0,0,0"});
}

TEST_F(ReaderTest, NumbersReadAsTheLeadingNumberRoundedHalfToEven)
{
    // The two halves pin the rounding rule: 2.5 gives 2, where rounding half up would give 3, and
    // 3.5 gives 4, where cutting off would give 3. "2x" yields its leading 2, and "abc", which has
    // no leading number, yields 0.
    Read(Model(With(kControl, {"@NODE", "2.5,1.5e1,abc,1,2x,3.5", "@ELOD", "1,1,2,3,0.5,0,1"})), true);
    const auto& n = AsRead().Nodes[1];
    EXPECT_EQ(n.Node, 2);
    EXPECT_EQ(n.X, 15.0);
    EXPECT_EQ(n.Y, 0.0);
    EXPECT_EQ(n.CodeV, 2);
    EXPECT_EQ(n.CodeR, 4);
    EXPECT_EQ(AsRead().MemberLoads[1].K, 1.0);  // K 0 is stored as 1
}

TEST_F(ReaderTest, ValueThatDoesNotFitItsSixteenBitFieldIsNotStored)
{
    // A 16-bit field holds -32768 to 32767. The lower limit itself is stored, while 40000 and
    // -40000 leave the field at its initial 0 and are not wrapped round to another code.
    Read(Model(With(kControl, {"@NODE", "1,0,0,40000,-32768,-40000"})), true);
    const auto& n = AsRead().Nodes[1];
    EXPECT_EQ(n.CodeU, 0);
    EXPECT_EQ(n.CodeV, -32768);
    EXPECT_EQ(n.CodeR, 0);
}

TEST_F(ReaderTest, ControlAndUnitLinesSetTheirFields)
{
    // A second @CONT line replaces the whole first one. It has three fields, so the
    // inclined-roller flag goes back to 0 and does not keep the 1 from the first line. The unit
    // factor 0 stands for the default.
    Read(Model({"@CONT", "2,3,1,1", "@CONT", "3,4,0", "@UNIT", "1,0,0,1"}), true);
    const auto& m = AsRead();
    EXPECT_EQ(m.AnalysisType, 3);
    EXPECT_EQ(m.LoadCaseCount, 4);
    EXPECT_EQ(m.InputListFlag, 0);
    EXPECT_EQ(m.InclinedRollerFlag, 0);  // a later line with three fields
    EXPECT_EQ(m.InputUnits, 1);
    EXPECT_EQ(m.UnitFactor, 9.80665);  // 0 on the line
    EXPECT_EQ(m.OutputUnits, 0);
    EXPECT_EQ(m.SmallForceUnit, 1);
}

TEST_F(ReaderTest, FileWithoutControlOrUnitTakesNothingFromTheModelReadBefore)
{
    // The first file sets every one of these fields to something other than its default, so a
    // value carried over would show up: the factor would be 9.8 instead of 9.80665, for example.
    Read(Model({"@CONT", "2,5,1,1", "@UNIT", "1,1,9.8,1"}, "first.inp"), true);
    ASSERT_EQ(AsRead().AnalysisType, 2);
    const auto r = Read(Model({"@NODE", "1,0,0,1,1,1"}, "second.inp"), true);
    const auto& m = AsRead();
    EXPECT_EQ(m.AnalysisType, 0);
    EXPECT_EQ(m.LoadCaseCount, 0);
    EXPECT_EQ(m.InputUnits, 0);
    EXPECT_EQ(m.OutputUnits, 0);
    EXPECT_EQ(m.UnitFactor, 9.80665);
    EXPECT_EQ(m.SmallForceUnit, 0);
    EXPECT_EQ(Messages(r), std::vector<std::string>{"コントロールデータ　： コントロールデータがありません"});
    EXPECT_EQ(r.Problems[0].Kind, InputProblemKind::Control);
}

TEST_F(ReaderTest, SectionNamesComeFromFieldsTenAndEleven)
{
    // The three lines have nine, eleven and ten fields. A missing name reads as an empty string,
    // and blanks around a name are trimmed.
    Read(Model(With(kControl, {"@SECT", "1,0,1,2,3,4,1,2100,810", "2,7,105,105,1.2,0,1,70,0, 105角 , スギ ",
                                            "3,8,90,90,1.2,0,1,70,0,90角"})),
                      true);
    const auto& s = AsRead().Sections;
    EXPECT_EQ(s[1].TimberSectionName, "");
    EXPECT_EQ(s[1].SpeciesName, "");
    EXPECT_EQ(s[2].TimberSectionName, "105角");
    EXPECT_EQ(s[2].SpeciesName, "スギ");
    EXPECT_EQ(s[3].TimberSectionName, "90角");
    EXPECT_EQ(s[3].SpeciesName, "");
}

TEST_F(ReaderTest, ElementLengthComesFromTheFirstNodesOfItsNumbers)
{
    // Node 2 is defined twice. The first definition at (3,4) counts and gives a length of 5 from
    // node 1 at the origin; the second at (9,9) would give about 12.7. Element 2 refers to nodes 7
    // and 8, neither of which exists, so its length is 0.
    const auto r = Read(Model(With(kControl, {"@NODE", "1,0,0,1,1,1", "2,3,4,0,0,0", "2,9,9,0,0,0", "@ELEM",
                                                           "1,1,2,0,0,1", "2,7,8,0,0,1"})),
                                     true);
    EXPECT_EQ(AsRead().Elements[1].Length, 5.0);
    EXPECT_EQ(AsRead().Elements[2].Length, 0.0);
    // Both ends undefined: one message naming end I, and the zero length.
    EXPECT_EQ(Messages(r), (std::vector<std::string>{
                               "要素データ　要素番号 2： 指定の節点番号(7)が存在しません ",
                               "要素データ　　　　　： 部材長＝０です　　　　　　2,7,8,0,0,1",
                               "節点データ　　　　　： 節点二重定義エラー　　節点番号＝2",
                           }));
}

TEST_F(ReaderTest, ElementLooksOnlyAtNodesReadBeforeIt)
{
    // Node 2 does exist, but on a later @NODE card. The lookup runs while the element line is
    // read, so the order of cards in the file matters: the node counts as missing and the length
    // stays 0.
    const auto r = Read(Model(With(kControl, {"@NODE", "1,0,0,1,1,1", "@ELEM", "1,1,2,0,0,1", "@NODE", "2,4,0,0,0,0"})),
                                     true);
    EXPECT_EQ(AsRead().Elements[1].Length, 0.0);
    ASSERT_EQ(r.Problems.size(), 2u);
    EXPECT_EQ(r.Problems[0].Message, "要素データ　要素番号 1： 指定の節点番号(2)が存在しません ");
}

TEST_F(ReaderTest, SpringConstantOnADirectionWithoutSpringCodeIsDroppedAlsoWithoutCheck)
{
    // Code 2 marks a spring support. Node 1 has code 1 in its first direction, so K1 = 5 is
    // cleared, while 6 and 7 belong to directions with code 2 and stay. The model is corrected
    // even though no check file is asked for.
    const auto r = Read(Model(With(kControl, {"@NODE", "1,0,0,1,2,2", "@SPRG", "1,5,6,7"})), false);
    const auto& k = AsRead().Springs[1];
    EXPECT_EQ(k.K1, 0.0);
    EXPECT_EQ(k.K2, 6.0);
    EXPECT_EQ(k.K3, 7.0);
    EXPECT_EQ(Messages(r), std::vector<std::string>{"支点ばねデータ　　　： Ｘ方向バネ支持設定が未定義エラー　　1,5,6,7"});
    EXPECT_FALSE(fs::exists(ErrorFile()));
}

// On a grid the three constants hold W, θx and θy: a constant on a
// direction without the spring code names that direction as the node page
// does.
TEST_F(ReaderTest, ASpringConstantWithoutItsCodeNamesTheGridsDirection)
{
    const struct {
        const char* node;
        const char* message;
    } cases[] = {
        {"1,0,0,1,2,2", "支点ばねデータ　　　： Ｚ軸方向バネ支持設定が未定義エラー　　1,5,6,7"},
        {"1,0,0,2,1,2", "支点ばねデータ　　　： Ｘ軸回りバネ支持設定が未定義エラー　　1,5,6,7"},
        {"1,0,0,2,2,0", "支点ばねデータ　　　： Ｙ軸回りバネ支持設定が未定義エラー　　1,5,6,7"},
    };
    // Each node line leaves exactly one of its three codes different from 2, so one message is
    // expected per case, naming that direction. Both 1 and 0 count as no spring.
    for (const auto& c : cases) {
        const auto r = Read(Model({"@CONT", "3,1,0,0", "@NODE", c.node, "@SPRG", "1,5,6,7"}), false);
        EXPECT_EQ(Messages(r), std::vector<std::string>{c.message}) << c.node;
    }
}

TEST_F(ReaderTest, ForcedDisplacementTakesNodeFromFieldOneAndCaseFromFieldTwo)
{
    // @SPEC puts the node before the load case, the reverse of @PLOD. Node 7 and case 1 differ, so
    // swapping the two fields would be noticed.
    Read(Model(With(kControl, {"@NODE", "7,0,0,1,1,1", "@SPEC", "7,1,0.5,-0.25,0.001"})), true);
    const auto& f = AsRead().ForcedDisps[1];
    EXPECT_EQ(f.Node, 7);
    EXPECT_EQ(f.LoadCase, 1);
    EXPECT_EQ(f.Sx, 0.5);
    EXPECT_EQ(f.Sy, -0.25);
    EXPECT_EQ(f.Sr, 0.001);
}

TEST_F(ReaderTest, LinesOfOneGroupFeedOneEntryAndEveryUndefinedNodeIsReported)
{
    // The third line repeats group 3, so its nodes join those of the first line: 10, 11, 12, 13.
    // The entries follow the first appearance of each group. Node 13 is not defined; it is
    // reported but keeps its place in the group.
    const auto r = Read(Model({"@CONT", "2,1", "@NODE", "10,0,0,1,1,1", "11,1,0,0,0,0", "12,2,0,0,0,0",
                                            "14,3,0,0,0,0", "@DISP", "3,10,11", "4,14", "3,12,13"}),
                                     true);
    const auto& m = AsRead();
    ASSERT_EQ(m.SameDispCount, 2);
    EXPECT_EQ(m.SameDispGroups[1].Group, 3);
    ASSERT_EQ(m.SameDispGroups[1].NodeCount, 4);
    EXPECT_EQ(m.SameDispGroups[1].Nodes[3], 12);
    EXPECT_EQ(m.SameDispGroups[1].Nodes[4], 13);
    EXPECT_EQ(Messages(r), std::vector<std::string>{"同一変形データ　　　　　： 指定の節点番号(13)が存在しません"});
}

TEST_F(ReaderTest, ShortGroupLineIsReportedOnlyForAnalysisTypeTwo)
{
    for (const int type : {1, 2, 3}) {
        // The @DISP line has a group number and no nodes. It makes no entry for any of the three
        // types, but type 2 alone reports it.
        const auto r = Read(Model({"@CONT", std::to_string(type) + ",1", "@DISP", "5"}), true);
        EXPECT_EQ(AsRead().SameDispCount, 0);
        EXPECT_EQ(r.Problems.size(), type == 2 ? 1u : 0u) << type;
    }
}

TEST_F(ReaderTest, NumberDefinedThreeTimesGivesOneDuplicateMessage)
{
    // Number 7 appears three times and gives one message per number, not one per repeat. Number 3
    // appears once and gives none.
    const auto r = Read(Model(With(kControl, {"@NODE", "7,0,0,1,1,1", "7,1,0,0,0,0", "7,2,0,0,0,0", "3,3,0,0,0,0"})), true);
    EXPECT_EQ(Messages(r), std::vector<std::string>{"節点データ　　　　　： 節点二重定義エラー　　節点番号＝7"});
}

TEST_F(ReaderTest, ModelWithoutSectionsOrRigidZonesGetsNoUndefinedReferenceMessages)
{
    // The element refers to section 5 and rigid-zone type 6, but the model has neither table.
    // These references draw no message, so a partly entered model can still be read without
    // problems.
    const auto r = Read(Model(With(kControl, {"@NODE", "1,0,0,1,1,1", "2,1,0,0,0,0", "@ELEM", "1,1,2,0,0,5,6"})), true);
    EXPECT_TRUE(r.Problems.empty());
}

// --- Limits and faults beyond the data lines ------------------------------

TEST_F(ReaderTest, LimitsAreReportedWithTheirOwnMessages)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        InputProblemKind kind;
        std::string message;
    };
    // Builds 102 fields, the leading 1 and 101 zeros, which is one more than the limit.
    std::string longLine = "1";
    for (int k = 0; k < 101; ++k) longLine += ",0";
    // Each model breaks one limit, mostly by a single step: 21 or 0 load cases against 1 to 20,
    // section type 13 against 0 to 12, node 100000 against 99999. 1e101 and 1E999 differ in kind:
    // the first is a valid Double beyond the reader's limit and gives ValueRange, the second fits
    // no Double and gives BadNumber.
    const std::vector<Case> cases = {
        {"analysis type", {"@CONT", "4,1"}, InputProblemKind::Control,
         "コントロールデータ　： 解析種別が範囲外です（１～３）　　解析種別＝4（第 1 項目）　　行番号＝2　　4,1"},
        {"load cases", {"@CONT", "1,21"}, InputProblemKind::Control,
         "コントロールデータ　： 荷重ケース数が範囲外です（１～２０）　　荷重ケース数＝21（第 2 項目）　　行番号＝2　　1,21"},
        {"no load case", {"@CONT", "1,0"}, InputProblemKind::Control,
         "コントロールデータ　： 荷重ケース数が範囲外です（１～２０）　　荷重ケース数＝0（第 2 項目）　　行番号＝2　　1,0"},
        {"section type", {"@CONT", "1,1", "@SECT", "1,13,1,1,1,1,1,1,1"}, InputProblemKind::SectionType,
         "断面性能データ　　　： 断面タイプが範囲外です（０～１２）（第 2 項目）　　行番号＝4　　1,13,1,1,1,1,1,1,1"},
        {"node number", {"@CONT", "1,1", "@NODE", "100000,0,0,1,1,1"}, InputProblemKind::NumberRange,
         "節点データ　　　　　： 番号が範囲外です（１～９９９９９）（第 1 項目）　　行番号＝4　　100000,0,0,1,1,1"},
        {"element number", {"@CONT", "1,1", "@NODE", "1,0,0,1,1,1", "2,1,0,0,0,0", "@ELEM", "0,1,2,0,0,1"},
         InputProblemKind::NumberRange,
         "要素データ　　　　　： 番号が範囲外です（１～９９９９９）（第 1 項目）　　行番号＝7　　0,1,2,0,0,1"},
        {"rigid-zone number", {"@CONT", "1,1", "@RIGD", "-1,0.5,0.5"}, InputProblemKind::NumberRange,
         "剛域データ　　　　　： 番号が範囲外です（１～９９９９９）（第 1 項目）　　行番号＝4　　-1,0.5,0.5"},
        {"too many fields", {"@CONT", "1,1", "@NODE", longLine}, InputProblemKind::TooManyFields,
         "節点データ　　　　　： 項目数が多すぎます（１０１まで）　　" + longLine},
        {"huge number", {"@CONT", "1,1", "@RIGD", "1,1e101,0.5"}, InputProblemKind::ValueRange,
         "剛域データ　　　　　： 数値が範囲外です（第 2 項目）　　行番号＝4　　1,1e101,0.5"},
        {"overflowing number", {"@CONT", "1,1", "@ALFA", "0,1E999,2"}, InputProblemKind::BadNumber,
         "フレーム倍率データ ： 数値ではない項目があります（第 2 項目）　　行番号＝4　　0,1E999,2"},
        {"negative unit factor", {"@CONT", "1,1", "@UNIT", "1,1,-9.8,0"}, InputProblemKind::UnitFactor,
         "単位データ　　　　　： 単位係数が負の値です（第 3 項目）　　行番号＝4　　1,1,-9.8,0"},
        {"forced displacement case", {"@CONT", "1,1", "@NODE", "1,0,0,1,1,1", "@SPEC", "1,2,0.1"},
         InputProblemKind::LoadCaseRange,
         "強制変位データ　　　： 荷重ケース番号が指定範囲外です    荷重ケース番号=2（第 2 項目）　　行番号＝6　　1,2,0.1"},
    };
    for (const auto& c : cases) {
        const auto r = Read(Model(c.lines), true);
        // This must be an ASSERT, since the lines below index Problems[0]. A wrong count ends the
        // whole test, so `what` names the case that failed.
        ASSERT_EQ(r.Problems.size(), 1u) << c.what << ": " << (r.Problems.empty() ? "" : r.Problems[0].Message);
        EXPECT_EQ(r.Problems[0].Kind, c.kind) << c.what;
        EXPECT_EQ(r.Problems[0].Message, c.message) << c.what;
        EXPECT_EQ(textfile::ReadLines(ErrorFile()), std::vector<std::string>{c.message}) << c.what;
    }
}

TEST_F(ReaderTest, NumberOutOfRangeIsNotStored)
{
    // A refused field does not discard its line: the first factor keeps its initial 0, while the
    // valid 0.5 next to it is stored.
    Read(Model(With(kControl, {"@RIGD", "1,1e101,0.5"})), true);
    EXPECT_EQ(AsRead().RigidZones[1].LambdaI, 0.0);
    EXPECT_EQ(AsRead().RigidZones[1].LambdaJ, 0.5);
}

TEST_F(ReaderTest, GroupStopsAtOneHundredNodesAndAtTwentyGroups)
{
    std::vector<std::string> lines = {"@CONT", "2,1", "@NODE"};
    // The groups below use nodes up to 131, so 140 nodes keep messages about undefined nodes out
    // of the expected list.
    for (int n = 1; n <= 140; ++n) lines.push_back(std::to_string(n) + "," + std::to_string(n) + ",0,0,0,0");
    lines.push_back("@DISP");
    std::string group = "1";
    // Group 1 is spread over lines of 61 and 51 fields, since one line may hold no more than 101.
    // Together they list 110 nodes: the group takes the first 100, and the rest, along with node
    // 111 from a third line, are left out under a single message.
    for (int n = 1; n <= 60; ++n) group += "," + std::to_string(n);
    lines.push_back(group);
    group = "1";
    for (int n = 61; n <= 110; ++n) group += "," + std::to_string(n);
    lines.push_back(group);
    lines.push_back("1,111");
    // Adds groups 2 to 21 with one node each, 112 to 131, for 21 groups in all. Unlike surplus
    // nodes, the surplus group is kept in the model read and the count is reported.
    for (int g = 2; g <= 21; ++g) lines.push_back(std::to_string(g) + "," + std::to_string(110 + g));
    const auto r = Read(Model(lines), true);
    ASSERT_EQ(AsRead().SameDispCount, 21);
    EXPECT_EQ(AsRead().SameDispGroups[1].NodeCount, 100);
    EXPECT_EQ(AsRead().SameDispGroups[1].Nodes[100], 100);
    EXPECT_EQ(Messages(r), (std::vector<std::string>{
                               "同一変形データ　　　： グループの節点数が上限を超えています（１００まで）　　グループ番号＝1",
                               "同一変形データ　　　： グループ数が上限を超えています（２０まで）　　グループ数＝21",
                           }));
}

TEST_F(ReaderTest, ModelAboveTheSolverSizeIsReadWholeAndReported)
{
    std::vector<std::string> lines = {"@CONT", "1,1", "@NODE"};
    // One node more than the limit of 5000. Entries count from 1, so the last one is at index
    // 5001; the model is not cut at the limit, and the message gives the full count.
    for (int n = 1; n <= 5001; ++n) lines.push_back(std::to_string(n) + "," + std::to_string(n) + ",0,0,0,0");
    const auto r = Read(Model(lines), true);
    EXPECT_EQ(AsRead().NodeCount, 5001);
    EXPECT_EQ(AsRead().Nodes[5001].Node, 5001);
    EXPECT_EQ(Messages(r), std::vector<std::string>{"節点データ　　　　　： 節点数が上限を超えています（５０００まで）　　節点数＝5001"});
    EXPECT_EQ(r.Problems[0].Kind, InputProblemKind::ModelSize);
}

TEST_F(ReaderTest, LineThatIsNotShiftJisIsSkippedAndReported)
{
    const fs::path file = m_folder / "bad.inp";
    {
        // The bytes are written directly because WriteLines encodes text and could not produce
        // invalid characters. The surrounding block closes the stream, so the file is complete
        // before it is read.
        std::ofstream out(file, std::ios::binary);
        out << "@CONT\r\n1,1\r\n@NODE\r\n1,0,0,1,1,1\r\n2,\x82\r\n3,\xff\xfe,0,0,0,0\r\n4,3,0,0,0,0\r\n";
    }
    const auto r = Read(file.string(), true);
    EXPECT_TRUE(r.Read);
    EXPECT_EQ(AsRead().NodeCount, 2);
    // The two bad lines leave no gap: node 4 moves up to index 2, while the messages still count
    // lines as they stand in the file, 5 and 6.
    EXPECT_EQ(AsRead().Nodes[2].Node, 4);
    EXPECT_EQ(Messages(r), (std::vector<std::string>{
                               "モデルファイル　　　： 文字コードが正しくない行を読み飛ばしました　　行番号＝5",
                               "モデルファイル　　　： 文字コードが正しくない行を読み飛ばしました　　行番号＝6",
                           }));
}

// --- Read failures and the hand-over ---------------------------------------

TEST_F(ReaderTest, ReadFailureGivesNoModel)
{
    struct Case {
        std::string path;
        std::string message;
    };
    const std::string missing = (m_folder / "none.inp").string();
    const std::string folder = m_folder.string();
    // A missing path and a path that is a folder fail with different messages. In both cases the
    // error file is still written and both models of the answer are empty, so a caller can tell
    // failure from Read and Usable.
    for (const auto& c : std::vector<Case>{
             {missing, "モデルファイル　　　： ファイルが見つかりません　　" + missing},
             {folder, "モデルファイル　　　： ファイルを読み込めません　　" + folder},
         }) {
        const auto r = Read(c.path, true);
        EXPECT_FALSE(r.Read);
        EXPECT_FALSE(r.Usable);
        EXPECT_EQ(r.Model.NodeCount, 0);
        EXPECT_EQ(r.AsRead.NodeCount, 0);
        ASSERT_EQ(r.Problems.size(), 1u);
        EXPECT_EQ(r.Problems[0].Kind, InputProblemKind::ReadFailure);
        EXPECT_EQ(r.Problems[0].Message, c.message);
        EXPECT_EQ(textfile::ReadLines(ErrorFile()), std::vector<std::string>{c.message});
    }
}

TEST_F(ReaderTest, ConversionOutOfRangeGivesAnUnusableModel)
{
    // Both numbers pass their own checks, but the conversion combines them: 1e100 divided by
    // 1e-300 is 1e400, beyond the largest Double of about 1.8e308. The file has been read, so Read
    // stays true and AsRead keeps the unconverted 1e100, while Usable is false.
    const auto r = Read(Model({"@CONT", "1,1", "@UNIT", "1,1,1e-300,0", "@SECT", "1,0,1,1,0,1,1,1e100,0"}), true);
    EXPECT_TRUE(r.Read);
    EXPECT_FALSE(r.Usable);
    EXPECT_EQ(r.AsRead.Sections[1].E, 1e100);
    EXPECT_EQ(Messages(r), std::vector<std::string>{"単位換算　　　　　　： 解析用の単位への換算で数値が範囲を超えました"});
    EXPECT_EQ(r.Problems[0].Kind, InputProblemKind::Conversion);
}

// The model an analysis solves is the reader's answer, kept by its caller:
// no later read, a failed one included, changes an answer given before, and
// there is no shared copy of it to put back.
TEST_F(ReaderTest, TheModelToSolveIsTheCallersOwnValue)
{
    // The three answers are copies on purpose. Read returns a reference to m_last, so references
    // here would all show the failed read and the test would prove nothing about the first answer.
    const auto first = Read((kFixtures / "clean.inp").string(), false);
    ASSERT_TRUE(first.Usable);
    const auto other = Read(
        Model({"@CONT", "1,1", "@NODE", "1,0,0,1,1,1", "2,1,0,0,0,0", "@SECT", "1,0,1,1,0,1,1,1,1"}), false);
    const auto failed = Read((m_folder / "none.inp").string(), false);
    EXPECT_TRUE(other.Usable);
    EXPECT_EQ(other.Model.NodeCount, 2);
    EXPECT_FALSE(failed.Usable);
    EXPECT_EQ(failed.Model.NodeCount, 0);
    EXPECT_EQ(first.Model.NodeCount, 4);
    EXPECT_EQ(first.Model.Sections[1].E, 2.05e7);
    EXPECT_EQ(first.Model.Sections[1].P1, 0.4);
}

TEST_F(ReaderTest, UnwritableErrorFolderIsReportedNotThrown)
{
    // Calls the reader directly to pass a folder of its own, one that was not created. The empty
    // last path element gives it the closing slash. The fixture has no faults, so the single
    // problem must come from writing the file, and the model still counts as read.
    const auto r = ReadAnalysisInput((kFixtures / "clean.inp").string(), true, (m_folder / "missing" / "").string());
    EXPECT_TRUE(r.Read);
    ASSERT_EQ(r.Problems.size(), 1u);
    EXPECT_EQ(r.Problems[0].Kind, InputProblemKind::ErrorFile);
}

// Reading changes no shared model: the open model, its units and the lookups
// over it stay as they were, whatever was read.
TEST_F(ReaderTest, ReadingChangesNeitherTheOpenModelNorItsUnits)
{
    core::CurrentModel.Title = "開いたモデル";
    core::CurrentModel.SectionCount = 1;
    // Entry 0 is a placeholder, as entries count from 1. Section 9 is therefore at index 1 here
    // but second in the file read below, so a lookup that had switched to that file would answer
    // 2.
    core::CurrentModel.Sections.assign(2, core::SectionRec{.Section = 9});
    ASSERT_EQ(core::FindSectionIndex(core::CurrentModel, 9), 1);
    const auto r = Read(Model({"@TITL", "読んだモデル", "@CONT", "1,1", "@UNIT", "1,1,10,1",
                                "@SECT", "5,0,1,1,0,1,1,1,1", "9,0,1,1,0,1,1,1,1"}), true);
    ASSERT_TRUE(r.Usable);
    EXPECT_EQ(r.AsRead.Title, "読んだモデル");
    EXPECT_EQ(core::CurrentModel.Title, "開いたモデル");
    EXPECT_EQ(core::CurrentModel.Sections.size(), 2u);
    // The file read sets its units to 1, 1 and 1 and its factor to 10. All four differ from the
    // defaults checked here, so any value that leaked into the open model would show.
    EXPECT_EQ(core::CurrentModel.InputUnits, 0);
    EXPECT_EQ(core::CurrentModel.OutputUnits, 0);
    EXPECT_EQ(core::CurrentModel.SmallForceUnit, 0);
    EXPECT_EQ(core::CurrentModel.UnitFactor, 9.80665);
    EXPECT_EQ(core::FindSectionIndex(core::CurrentModel, 9), 1);
}

// Opening the model read: CurrentModel at full capacity, with the units of
// its UNIT line, and the lookups over it.
TEST_F(ReaderTest, MakingTheModelReadCurrentFillsItToCapacityWithItsUnits)
{
    // Leaves an old node 77 at index 2, beyond the single node of the model read, to show that
    // entries past the new count are cleared.
    core::CurrentModel.Nodes.assign(3, core::NodeRec{.Node = 77});
    const auto r = Read(Model({"@CONT", "1,1", "@UNIT", "1,0,10,1", "@NODE", "1,0,0,1,1,1",
                                "@SECT", "6,0,1,1,0,1,1,1,1", "5,0,1,1,0,1,1,1,1"}), false);
    core::MakeCurrentModel(r.AsRead);
    const auto& current = core::CurrentModel;
    EXPECT_EQ(current.NodeCount, 1);
    // Capacity is the limit plus the unused entry 0, so 5000 nodes need 5001 entries. The model
    // read is sized to its content instead: one node gives two entries.
    EXPECT_EQ(current.Nodes.size(), 5001u);
    EXPECT_EQ(current.Elements.size(), 5001u);
    EXPECT_EQ(current.Sections.size(), 1001u);
    EXPECT_EQ(current.FrameFactors.size(), 1001u);
    EXPECT_EQ(current.Nodes[2].Node, 0);  // nothing carried over past the count
    EXPECT_EQ(r.AsRead.Nodes.size(), 2u);
    EXPECT_EQ(current.InputUnits, 1);
    EXPECT_EQ(current.OutputUnits, 0);
    EXPECT_EQ(current.SmallForceUnit, 1);
    EXPECT_EQ(current.UnitFactor, 10.0);
    EXPECT_EQ(core::FindSectionIndex(core::CurrentModel, 5), 2);
}

TEST_F(ReaderTest, OnlyTheModelToSolveIsConverted)
{
    const auto r = Read((kFixtures / "clean.inp").string(), false);
    // AsRead keeps the number from the file, while Model holds the solver's units. An E of 2050
    // t/cm² becomes 2.05e7 t/m², as 1 m² is 10000 cm². Nodes has five entries, one for each of the
    // four nodes and the unused entry 0.
    EXPECT_EQ(AsRead().Sections[1].E, 2050.0);
    EXPECT_EQ(r.Model.Sections[1].E, 2.05e7);
    EXPECT_EQ(r.Model.Sections[1].P1, 0.4);
    EXPECT_EQ(r.Model.Nodes.size(), 5u);
    EXPECT_TRUE(r.Usable);
}

TEST_F(ReaderTest, GroupsStayInTheModelReadButLeaveTheSolvedModelOfAPlaneFrame)
{
    // Analysis type 1 does not use the groups, so they are dropped from Model. AsRead keeps them,
    // so that opening the file loses nothing the user entered.
    const auto r =
        Read(Model({"@CONT", "1,1", "@NODE", "1,0,0,1,1,1", "2,1,0,0,0,0", "@DISP", "1,1,2"}), true);
    EXPECT_EQ(AsRead().SameDispCount, 1);
    EXPECT_EQ(r.Model.SameDispCount, 0);
}

TEST_F(ReaderTest, LookupsFollowTheModelMadeCurrent)
{
    core::MakeCurrentModel(
        Read(Model({"@CONT", "1,1", "@SECT", "5,0,1,1,0,1,1,1,1", "@RIGD", "3,0.5,0.5"}, "a.inp"), false).AsRead);
    EXPECT_EQ(core::FindSectionIndex(core::CurrentModel, 5), 1);
    EXPECT_EQ(core::FindRigidZoneIndex(core::CurrentModel, 3), 1);
    core::MakeCurrentModel(
        Read(Model({"@CONT", "1,1", "@SECT", "6,0,1,1,0,1,1,1,1", "5,0,1,1,0,1,1,1,1"}, "b.inp"), false).AsRead);
    // Section 5 has moved from index 1 to 2, and rigid zone 3 is gone with the first model. Index
    // 0 means not found, which works because entry 0 holds no real record.
    EXPECT_EQ(core::FindSectionIndex(core::CurrentModel, 5), 2);
    EXPECT_EQ(core::FindRigidZoneIndex(core::CurrentModel, 3), 0);
}

// --- SI and engineering input ---------------------------------------------

namespace {

void ExpectClose(double si, double engineering, const char* what, int i)
{
    // The tolerance is relative to the larger value, so 2.1e7 may differ by 2.1e-5. Two zeros give
    // a scale of 0 and pass because the test is less-or-equal; a zero against any other number
    // fails.
    const double scale = std::max(std::fabs(si), std::fabs(engineering));
    EXPECT_LE(std::fabs(si - engineering), 1e-12 * scale) << what << " " << i << ": " << si << " vs " << engineering;
}

}  // namespace

TEST_F(ReaderTest, SameFrameInSiAndEngineeringUnitsGivesTheSameSolverValues)
{
    // Both results are stored as values, since the second Read overwrites the answer that the
    // first one returned.
    const core::AnalysisModelRec engineering =
        Read((kFixtures / "frame_engineering.inp").string(), false).Model;
    const core::AnalysisModelRec si = Read((kFixtures / "frame_si.inp").string(), false).Model;
    // Makes sure the two fixtures really use different input units; otherwise the comparisons
    // below would hold without any conversion.
    ASSERT_EQ(si.InputUnits, 1);
    ASSERT_EQ(engineering.InputUnits, 0);

    ASSERT_EQ(si.SectionCount, 3);
    for (int i = 1; i <= 3; ++i) {
        const auto& a = si.Sections[i];
        const auto& b = engineering.Sections[i];
        // The first row names std::tuple and so fixes the element type; the other rows are plain
        // braces that convert to it. A new value needs just one more row.
        for (const auto& [x, y, what] : {std::tuple{a.E, b.E, "E"}, {a.G, b.G, "G"}, {a.P1, b.P1, "P1"},
                                         {a.P2, b.P2, "P2"}, {a.P3, b.P3, "P3"}, {a.P4, b.P4, "P4"}}) {
            ExpectClose(x, y, what, i);
        }
    }
    const auto& p = si.NodalLoads[1];
    const auto& q = engineering.NodalLoads[1];
    ExpectClose(p.P1, q.P1, "PLOD P1", 1);
    ExpectClose(p.P2, q.P2, "PLOD P2", 1);
    ExpectClose(p.P3, q.P3, "PLOD P3", 1);
    ExpectClose(si.MemberLoads[1].P, engineering.MemberLoads[1].P, "ELOD P", 1);
    const auto& c = si.CmqLoads[1];
    const auto& d = engineering.CmqLoads[1];
    for (const auto& [x, y, what] : {std::tuple{c.Ci, d.Ci, "Ci"}, {c.Mo, d.Mo, "Mo"}, {c.Cj, d.Cj, "Cj"},
                                     {c.Qi, d.Qi, "Qi"}, {c.Qj, d.Qj, "Qj"}}) {
        ExpectClose(x, y, what, 1);
    }
    ExpectClose(si.Springs[1].K1, engineering.Springs[1].K1, "K1", 1);
    ExpectClose(si.Springs[1].K2, engineering.Springs[1].K2, "K2", 1);
    ExpectClose(si.Springs[1].K3, engineering.Springs[1].K3, "K3", 1);
    // These two are compared exactly. A displacement and an expansion coefficient carry no force,
    // so the change of force unit must leave them as they are.
    EXPECT_EQ(si.ForcedDisps[1].Sx, engineering.ForcedDisps[1].Sx);
    EXPECT_EQ(si.TempLoads[1].Alpha, engineering.TempLoads[1].Alpha);

    // And both are the hand-converted engineering values.
    ExpectClose(engineering.Sections[1].E, 2.1e7, "E t/m²", 1);
    // Agreement between the two files would not reveal a mistake made in both conversions, so some
    // values are also checked against worked numbers: 1e-4 m⁴, for instance, is 10000 cm⁴ times
    // 1e-8.
    ExpectClose(engineering.Sections[2].P2, 1e-4, "I m⁴", 2);
    ExpectClose(si.NodalLoads[1].P2, -2.0, "FY t", 1);
    ExpectClose(si.Springs[1].K3, 1000.0, "Kθ t·cm/rad", 1);
}

TEST_F(ReaderTest, CodesTheSolverDoesNotKnowAreReported)
{
    // Valid neighbours stand beside the bad codes: node 3 has the allowed code 4, and the second
    // @ELOD line has coordinate system 2. The same 2 is refused on @CLOD, whose range ends at 1.
    const auto result = Read(Model({
        "@CONT", "1,1,0", "@UNIT", "0,0,0,0",
        "@NODE", "1,0,0,1,1,1", "2,5,0,3,0,0", "3,10,0,0,0,4",
        "@ELEM", "1,1,2,0,2,1", "2,2,3,0,0,1",
        "@SECT", "1,0,100,1000,0,0,1,2100,0",
        "@ELOD", "1,1,1,0,0,1,3", "1,2,1,0,0,1,2",
        "@CLOD", "1,2,1,0,-1,1,1,2",
    }), false);
    std::vector<std::string> codes;
    for (const auto& p : result.Problems) {
        // Other kinds are passed over, so the expected list covers the code checks alone.
        if (p.Kind == InputProblemKind::UnknownCode) codes.push_back(p.Message);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{
        "節点データ　　　　　： 拘束条件が正しくありません（０，１，２，４）　　節点番号＝2（第 4 項目）　　行番号＝7　　2,5,0,3,0,0",
        "要素データ　　　　　： 材端条件が正しくありません（０，１）　　要素番号＝1（第 5 項目）　　行番号＝10　　1,1,2,0,2,1",
        "要素荷重データ　　　： 座標系が範囲外です（０～２）　　荷重ケース番号=1   要素番号＝1（第 7 項目）　　行番号＝15　　1,1,1,0,0,1,3",
        "ＣＭＱ荷重データ　　： 座標系が範囲外です（０～１）　　荷重ケース番号=1   要素番号＝2（第 8 項目）　　行番号＝18　　1,2,1,0,-1,1,1,2",
    }));
}

TEST_F(ReaderTest, UnitSystemsOtherThanEngineeringOrSiAreReported)
{
    // The number beside each line is the field the message must name: 1 for the input units, 2 for
    // the output units. Values on both sides of the range are tried, 2 and -1.
    const std::pair<const char*, int> units[] = {{"2,0,0,0", 1}, {"0,2,0,0", 2}, {"-1,1,0,0", 1}};
    for (const auto& [unit, field] : units) {
        const auto result = Read(Model({"@CONT", "1,1,0,0", "@UNIT", unit, "@NODE", "1,0,0,1,1,1"}), false);
        ASSERT_FALSE(result.Problems.empty()) << unit;
        // Looks at the first problem alone, so the unit message must come before any others.
        EXPECT_EQ(result.Problems.front().Kind, InputProblemKind::UnknownCode) << unit;
        EXPECT_EQ(result.Problems.front().Message, std::string("単位データ　　　　　： 単位系が範囲外です（０，１）（第 ") +
                                                       std::to_string(field) + " 項目）　　行番号＝4　　" + unit);
    }
    const auto clean = Read(Model({"@CONT", "1,1,0,0", "@UNIT", "1,1,0,1", "@NODE", "1,0,0,1,1,1"}), false);
    for (const auto& p : clean.Problems) EXPECT_NE(p.Kind, InputProblemKind::UnknownCode) << p.Message;
}

TEST_F(ReaderTest, AModelRecordOfBytesIsTheRecordTheReaderReadsAndTouchesNothingShared)
{
    const std::vector<std::string> lines = {"@TITL", "門形", "@CONT", "1,2,1,0", "@UNIT", "1,1,10,1",
                                            "@NODE", "1,0,0,1,1,1", "5,6,4.5,0,0,0",
                                            "@ELEM", "1,1,5,0,0,1", "@SECT", "1,0,100,1000,0,0,1,2100,0"};
    // Writing the lines to a file and reading it back gives the bytes a model file really has,
    // CP932 text with CR LF, which is what ModelRecordOf must decode.
    const std::string bytes = ReadBytes(Model(lines));
    core::CurrentModel.Title = "開いたモデル";
    // Differs from the 10 on the file's @UNIT line, so a factor that leaked into the shared model
    // would be seen.
    core::CurrentModel.UnitFactor = 9.80665;
    const core::AnalysisModelRec record = analysis::ModelRecordOf(bytes);
    EXPECT_EQ(core::CurrentModel.Title, "開いたモデル");
    EXPECT_EQ(core::CurrentModel.UnitFactor, 9.80665);
    EXPECT_FALSE(fs::exists(ErrorFile()));

    EXPECT_EQ(record.Title, "門形");
    EXPECT_EQ(record.LoadCaseCount, 2);
    EXPECT_EQ(record.OutputUnits, 1);
    EXPECT_EQ(record.UnitFactor, 10.0);
    EXPECT_EQ(record.SmallForceUnit, 1);
    ASSERT_EQ(record.NodeCount, 2);
    EXPECT_EQ(record.Nodes[2].Node, 5);
    EXPECT_EQ(record.Nodes[2].Y, 4.5);
    // The same as the record the reader's answer makes current.
    core::MakeCurrentModel(Read(Model(lines), false).AsRead);
    EXPECT_EQ(record.Title, core::CurrentModel.Title);
    EXPECT_EQ(record.UnitFactor, core::CurrentModel.UnitFactor);
    // Equal sizes show that ModelRecordOf returns a record filled to full capacity, as
    // MakeCurrentModel does, and not one sized to its two nodes like AsRead.
    EXPECT_EQ(record.Nodes.size(), core::CurrentModel.Nodes.size());
    EXPECT_EQ(record.Elements[1].NodeJ, core::CurrentModel.Elements[1].NodeJ);
}

}  // namespace reader_test
