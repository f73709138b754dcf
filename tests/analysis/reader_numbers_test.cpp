// Fields of a model file that are not numbers, numbers beyond the Double
// range among them, are refused with the card, the line and the field's
// position, in every kind of numeric field; a number that its integer field
// cannot hold is refused and not stored; empty fields read as 0 and ordinary
// numbers as before.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "analysis/driver.h"
#include "analysis/input/reader.h"
#include "core/model.h"
#include "platform/textfile.h"
#include "solver_test_support.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace reader_numbers_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

// A cantilever of one member; line numbers: @CONT 1, control 2, @UNIT 3,
// units 4, @NODE 5, nodes 6 and 7, @ELEM 8, element 9, @SECT 10, section 11,
// @PLOD 12, load 13.
std::vector<std::string> Cantilever()
{
    return {"@CONT", "1,1,0,0", "@UNIT", "0,0,0,0", "@NODE", "1,0,0,1,1,1", "2,3,0,0,0,0", "@ELEM", "1,1,2,0,0,1",
            "@SECT", "1,0,100,10000,0,0,1,2100,0", "@PLOD", "1,2,0,-1,0"};
}

// A model with a line of every card; line numbers: @CONT 1, control 2,
// @UNIT 3, units 4, @NODE 5, nodes 6 to 8, @ELEM 9, elements 10 and 11,
// @SECT 12, section 13, @PLOD 14, 15, @ELOD 16, 17, @CLOD 18, 19, @TLOD 20,
// 21, @RIGD 22, 23, @SPRG 24, 25, @SPEC 26, 27, @DISP 28, 29, @ALFA 30, 31.
std::vector<std::string> EveryCard()
{
    return {"@CONT", "1,1,0,0",
            "@UNIT", "0,0,0,0",
            "@NODE", "1,0,0,1,1,1", "2,3,0,0,0,0", "3,6,0,0,2,0",
            "@ELEM", "1,1,2,0,0,1,1", "2,2,3,0,0,1",
            "@SECT", "1,0,100,10000,0,0,1,2100,0",
            "@PLOD", "1,2,0,-1,0",
            "@ELOD", "1,1,-1,1,0,1,0",
            "@CLOD", "1,2,1,1,-1,1,1,0",
            "@TLOD", "1,1,10,20,20,0.00001,0,0",
            "@RIGD", "1,0.1,0.1",
            "@SPRG", "3,0,1000,0",
            "@SPEC", "1,1,0,0,0",
            "@DISP", "1,2,3",
            "@ALFA", "0,10,1"};
}

// The start of the input check's messages about the lines of each card.
std::string CardLabel(const std::vector<std::string>& lines, int line)
{
    const std::pair<const char*, const char*> labels[] = {
        {"@CONT", "コントロールデータ　"}, {"@UNIT", "単位データ　　　　　"},   {"@NODE", "節点データ　　　　　"},
        {"@ELEM", "要素データ　　　　　"}, {"@SECT", "断面性能データ　　　"},   {"@PLOD", "節点荷重データ　　　"},
        {"@ELOD", "部材荷重データ　　　"}, {"@CLOD", "ＣＭＱ荷重データ　　"},   {"@TLOD", "温度荷重データ　　　"},
        {"@RIGD", "剛域データ　　　　　"}, {"@SPRG", "支点ばねデータ　　　"},   {"@SPEC", "強制変位データ　　　"},
        {"@DISP", "同一変形データ　　　"}, {"@ALFA", "フレーム倍率データ "},
    };
    for (int k = line - 1; k >= 1; --k) {
        for (const auto& [header, label] : labels) {
            if (lines[static_cast<std::size_t>(k - 1)] == header) return label;
        }
    }
    return "?";
}

// A data line with its field `field` (1-based) replaced by `text`.
std::string WithField(const std::string& line, int field, const std::string& text)
{
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
        const std::size_t comma = line.find(',', from);
        fields.push_back(line.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    fields[static_cast<std::size_t>(field - 1)] = text;
    std::string joined;
    for (std::size_t k = 0; k < fields.size(); ++k) joined += (k == 0 ? "" : ",") + fields[k];
    return joined;
}

// The lines of a model with field `field` of line `line` (both 1-based) replaced by `text`.
std::vector<std::string> Edited(std::vector<std::string> lines, int line, int field, const std::string& text)
{
    std::string& edited = lines[static_cast<std::size_t>(line - 1)];
    edited = WithField(edited, field, text);
    return lines;
}

std::string Where(const std::string& text, int line, int field)
{
    return text + " in line " + std::to_string(line) + " field " + std::to_string(field);
}

AnalysisInputResult Read(const WorkFolderGuard& folder, const std::vector<std::string>& lines)
{
    const std::filesystem::path file = folder.File("model.inp");
    textfile::WriteLines(file, lines);
    return ReadAnalysisInput(file.string(), false);
}

std::vector<InputProblem> Problems(const WorkFolderGuard& folder, const std::vector<std::string>& lines)
{
    return Read(folder, lines).Problems;
}

std::string BadFieldText(int field, int line)
{
    return "： 数値ではない項目があります（第 " + std::to_string(field) + " 項目）　　行番号＝" + std::to_string(line) + "　　";
}

// A number that its field cannot hold, named by its field and its line as a
// field that is no number is.
std::string OutOfRangeText(int field, int line)
{
    return "： 数値が範囲外です（第 " + std::to_string(field) + " 項目）　　行番号＝" + std::to_string(line) + "　　";
}

}  // namespace

TEST(ReaderNumbers, FieldsThatAreNotNumbersAreRefusedWithCardLineAndPosition)
{
    struct Case {
        int line;        // 1-based line of the model file
        int field;       // 1-based field replaced
        const char* text;
        const char* card;  // the start of the message
    };
    const Case cases[] = {
        {13, 4, "NaN", "節点荷重"},        {13, 3, "Infinity", "節点荷重"}, {13, 5, "inf", "節点荷重"},
        {6, 2, "0x10", "節点データ"},      {7, 3, "1e-400", "節点データ"},  {11, 3, "１００", "断面性能データ"},
        {11, 8, "2100t", "断面性能データ"}, {9, 2, "NaN", "要素データ"},     {6, 4, "inf", "節点データ"},
        {2, 2, "0x1", "コントロールデータ"},       {4, 3, "nan", "単位データ"},     {13, 2, "2.0.0", "節点荷重"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Where(c.text, c.line, c.field));
        const std::vector<std::string> lines = Edited(Cantilever(), c.line, c.field, c.text);
        const std::string& line = lines[static_cast<std::size_t>(c.line - 1)];

        WorkFolderGuard folder;
        const std::vector<InputProblem> problems = Problems(folder, lines);
        bool found = false;
        for (const InputProblem& p : problems) {
            if (p.Kind != InputProblemKind::BadNumber) continue;
            found = true;
            EXPECT_EQ(p.Message.rfind(c.card, 0), 0u) << p.Message;
            EXPECT_NE(p.Message.find("（第 " + std::to_string(c.field) + " 項目）"), std::string::npos) << p.Message;
            EXPECT_NE(p.Message.find("行番号＝" + std::to_string(c.line) + "　"), std::string::npos) << p.Message;
            EXPECT_NE(p.Message.find(line), std::string::npos) << p.Message;
        }
        EXPECT_TRUE(found);
    }
}

TEST(ReaderNumbers, EmptyFieldsAndOrdinaryNumbersAreNotBadFields)
{
    std::vector<std::string> lines = Cantilever();
    lines[12] = "1,2, ,-1.5E+0,";   // empty fields read as 0
    lines[6] = "2, 3.0 ,+0,0,0,0";  // blanks around numbers, a signed zero
    lines[10] = "1,0,1e2,1.0e4,0,0,1,2.1E3,0";
    WorkFolderGuard folder;
    const AnalysisInputResult input = Read(folder, lines);
    for (const InputProblem& p : input.Problems) ADD_FAILURE() << p.Message;
    EXPECT_DOUBLE_EQ(input.AsRead.NodalLoads[1].P1, 0.0);
    EXPECT_DOUBLE_EQ(input.AsRead.NodalLoads[1].P2, -1.5);
    EXPECT_DOUBLE_EQ(input.AsRead.NodalLoads[1].P3, 0.0);
}

TEST(ReaderNumbers, TheModelWithEveryCardReadsWithoutProblems)
{
    WorkFolderGuard folder;
    for (const InputProblem& p : Problems(folder, EveryCard())) ADD_FAILURE() << p.Message;
}

TEST(ReaderNumbers, NumbersBeyondTheDoubleRangeAreBadFieldsOnEveryCard)
{
    struct Case {
        int line;
        int field;
    };
    // Integer and Double fields of every card.
    const Case cases[] = {
        {2, 1},  {2, 2},  {2, 3},  {2, 4},  {4, 1},  {4, 2},  {4, 3},  {4, 4},  {6, 1},  {6, 2},  {6, 4},
        {6, 5},  {6, 6},  {7, 3},  {10, 1}, {10, 2}, {10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 7}, {13, 1},
        {13, 2}, {13, 3}, {13, 8}, {15, 1}, {15, 2}, {15, 4}, {17, 1}, {17, 2}, {17, 3}, {17, 4}, {17, 7},
        {19, 1}, {19, 2}, {19, 3}, {19, 8}, {21, 1}, {21, 2}, {21, 6}, {21, 8}, {23, 1}, {23, 2}, {25, 1},
        {25, 3}, {27, 1}, {27, 2}, {27, 5}, {29, 1}, {29, 3}, {31, 1}, {31, 3},
    };
    const char* const overflows[] = {"1e999", "-1E400", "9e99999999999999999999", "1.8e308", "-1.8E+308"};
    std::size_t next = 0;
    for (const Case& c : cases) {
        const std::string text = overflows[next++ % std::size(overflows)];
        SCOPED_TRACE(Where(text, c.line, c.field));
        const std::vector<std::string> lines = Edited(EveryCard(), c.line, c.field, text);
        const std::string& line = lines[static_cast<std::size_t>(c.line - 1)];

        WorkFolderGuard folder;
        const AnalysisInputResult input = Read(folder, lines);
        const std::string message = CardLabel(lines, c.line) + BadFieldText(c.field, c.line) + line;
        int bad = 0;
        for (const InputProblem& p : input.Problems) {
            if (p.Kind == InputProblemKind::BadNumber) {
                ++bad;
                EXPECT_EQ(p.Message, message);
            }
            // One fault, one message: not also a number out of range.
            EXPECT_NE(p.Kind, InputProblemKind::ValueRange) << p.Message;
        }
        EXPECT_EQ(bad, 1);
        EXPECT_FALSE(RefusalProblems(input).empty());
    }
}

TEST(ReaderNumbers, ARestraintCodeBeyondTheDoubleRangeIsRefusedNotReadAsFree)
{
    for (const char* text : {"1e999", "-1e999"}) {
        SCOPED_TRACE(text);
        const std::vector<std::string> lines = Edited(Cantilever(), 6, 4, text);  // node 1, fixed in X
        WorkFolderGuard folder;
        const AnalysisInputResult input = Read(folder, lines);
        EXPECT_EQ(input.AsRead.Nodes[1].CodeU, 0);  // not stored
        const std::vector<InputProblem> refusal = RefusalProblems(input);
        ASSERT_EQ(refusal.size(), 1u);
        EXPECT_EQ(refusal[0].Kind, InputProblemKind::BadNumber);
        EXPECT_EQ(refusal[0].Message, "節点データ　　　　　" + BadFieldText(4, 6) + lines[5]);
    }
}

TEST(ReaderNumbers, IntegerFieldsThatCannotHoldTheirNumberRefuseItAndKeepTheirValue)
{
    using Model = core::AnalysisModelRec;
    struct Case {
        int line;
        int field;
        const char* text;
        int (*stored)(const Model&);  // the field in the model read
        int kept;         // what it must hold: what it held before the line
    };
    const Case cases[] = {
        {2, 1, "40000", [](const Model& m) { return int{m.AnalysisType}; }, 0},
        {2, 2, "1e10", [](const Model& m) { return m.LoadCaseCount; }, 0},
        {2, 3, "-32769", [](const Model& m) { return int{m.InputListFlag}; }, 0},
        {2, 4, "65536", [](const Model& m) { return int{m.InclinedRollerFlag}; }, 0},
        {4, 1, "1e10", [](const Model& m) { return int{m.InputUnits}; }, 0},
        {4, 2, "32768", [](const Model& m) { return int{m.OutputUnits}; }, 0},
        {4, 4, "-1e5", [](const Model& m) { return int{m.SmallForceUnit}; }, 0},
        {6, 1, "1e10", [](const Model& m) { return m.Nodes[1].Node; }, 0},
        {6, 4, "40000", [](const Model& m) { return int{m.Nodes[1].CodeU}; }, 0},  // fixed, not free
        {6, 5, "1e10", [](const Model& m) { return int{m.Nodes[1].CodeV}; }, 0},
        {8, 5, "-40000", [](const Model& m) { return int{m.Nodes[3].CodeV}; }, 0},
        {10, 1, "2147483648", [](const Model& m) { return m.Elements[1].Elem; }, 0},
        {10, 2, "-2147483649", [](const Model& m) { return m.Elements[1].NodeI; }, 0},
        {10, 3, "1e10", [](const Model& m) { return m.Elements[1].NodeJ; }, 0},
        {10, 4, "40000", [](const Model& m) { return int{m.Elements[1].EndCondI}; }, 0},
        {10, 5, "1e6", [](const Model& m) { return int{m.Elements[1].EndCondJ}; }, 0},
        {10, 6, "1e12", [](const Model& m) { return m.Elements[1].Section; }, 0},
        {10, 7, "2147483647.5", [](const Model& m) { return m.Elements[1].RigidType; }, 0},  // rounds past the top
        {13, 1, "1e10", [](const Model& m) { return m.Sections[1].Section; }, 0},
        {13, 2, "40000", [](const Model& m) { return int{m.Sections[1].Type}; }, 0},
        {15, 1, "1e10", [](const Model& m) { return m.NodalLoads[1].LoadCase; }, 0},
        {15, 2, "-1e10", [](const Model& m) { return m.NodalLoads[1].Node; }, 0},
        {17, 1, "1e10", [](const Model& m) { return m.MemberLoads[1].LoadCase; }, 0},
        {17, 2, "1e10", [](const Model& m) { return m.MemberLoads[1].Elem; }, 0},
        {17, 4, "40000", [](const Model& m) { return int{m.MemberLoads[1].LoadType}; }, 0},
        {17, 7, "32768", [](const Model& m) { return int{m.MemberLoads[1].MG}; }, 0},
        {19, 1, "1e10", [](const Model& m) { return m.CmqLoads[1].LoadCase; }, 0},
        {19, 2, "1e10", [](const Model& m) { return m.CmqLoads[1].Elem; }, 0},
        {19, 8, "32768", [](const Model& m) { return int{m.CmqLoads[1].MG}; }, 0},
        {21, 1, "1e10", [](const Model& m) { return m.TempLoads[1].LoadCase; }, 0},
        {21, 2, "1e10", [](const Model& m) { return m.TempLoads[1].Elem; }, 0},
        {21, 8, "1e5", [](const Model& m) { return int{m.TempLoads[1].J}; }, 0},
        {23, 1, "1e10", [](const Model& m) { return m.RigidZones[1].RigidType; }, 0},
        {25, 1, "1e10", [](const Model& m) { return m.Springs[1].Node; }, 0},
        {27, 1, "1e10", [](const Model& m) { return m.ForcedDisps[1].Node; }, 0},
        {27, 2, "1e10", [](const Model& m) { return m.ForcedDisps[1].LoadCase; }, 0},
        {29, 1, "1e10", [](const Model& m) { return m.SameDispGroups[1].Group; }, 0},
        {29, 3, "1e10", [](const Model& m) { return m.SameDispGroups[1].Nodes[2]; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Where(c.text, c.line, c.field));
        const std::vector<std::string> lines = Edited(EveryCard(), c.line, c.field, c.text);
        const std::string& line = lines[static_cast<std::size_t>(c.line - 1)];

        WorkFolderGuard folder;
        const AnalysisInputResult input = Read(folder, lines);
        EXPECT_EQ(c.stored(input.AsRead), c.kept);
        const std::string message = CardLabel(lines, c.line) + OutOfRangeText(c.field, c.line) + line;
        int outOfRange = 0;
        for (const InputProblem& p : input.Problems) {
            if (p.Kind != InputProblemKind::ValueRange) continue;
            ++outOfRange;
            EXPECT_EQ(p.Message, message);
        }
        EXPECT_EQ(outOfRange, 1);
        EXPECT_FALSE(RefusalProblems(input).empty());
    }
}

// A value refused on its card (no number, or none its field holds) is
// reported once, there: the checks that would read it (a reference, a load
// case against the count, a number's range or duplicates) say nothing more,
// neither of it as the 0 it is left at nor of the lines that refer to it.
TEST(ReaderNumbers, ARefusedValueAddsNoTextsAboutOtherFields)
{
    struct Case {
        int line;
        int field;
        const char* text;
    };
    const Case cases[] = {
        {2, 1, "40000"}, {2, 2, "1e10"}, {2, 2, "x"},   {6, 1, "1e10"},  {6, 1, "x"},     {7, 1, "x"},
        {10, 1, "x"},    {10, 2, "x"},   {10, 3, "1e10"}, {10, 6, "1e12"}, {10, 7, "x"},  {11, 1, "1e10"},
        {13, 1, "x"},    {15, 1, "x"},   {15, 2, "1e10"}, {17, 1, "1e10"}, {17, 2, "x"},  {17, 4, "x"},
        {17, 7, "x"},    {19, 1, "x"},   {19, 2, "x"},    {21, 1, "x"},    {21, 2, "1e10"}, {23, 1, "1e10"},
        {23, 2, "x"},    {23, 3, "1e101"}, {25, 1, "x"},  {27, 1, "x"},    {27, 2, "1e10"}, {29, 1, "x"},
        {29, 3, "1e10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Where(c.text, c.line, c.field));
        const std::vector<std::string> lines = Edited(EveryCard(), c.line, c.field, c.text);
        const std::string& line = lines[static_cast<std::size_t>(c.line - 1)];
        WorkFolderGuard folder;
        const std::vector<InputProblem> problems = Problems(folder, lines);
        ASSERT_EQ(problems.size(), 1u) << problems[0].Message << " / " << problems.back().Message;
        const std::string text = std::string(c.text) == "x" ? BadFieldText(c.field, c.line) : OutOfRangeText(c.field, c.line);
        EXPECT_EQ(problems[0].Message, CardLabel(lines, c.line) + text + line);
    }
}

// A load-case count out of its range is reported by itself, not again
// through every load of the model, whose load cases it cannot judge.
TEST(ReaderNumbers, ALoadCaseCountOutOfRangeIsReportedOnceWithItsLineAndField)
{
    for (const char* control : {"1,0,0,0", "1,21,0,0", "1,-3,0,0"}) {
        SCOPED_TRACE(control);
        std::vector<std::string> lines = EveryCard();
        lines[1] = control;
        lines[14] = "2,2,0,-1,0";  // a load in case 2
        WorkFolderGuard folder;
        const std::vector<InputProblem> problems = Problems(folder, lines);
        ASSERT_EQ(problems.size(), 1u) << problems[0].Message << " / " << problems.back().Message;
        EXPECT_EQ(problems[0].Kind, InputProblemKind::Control);
        const std::string count = WithField(control, 1, "").substr(1);
        EXPECT_EQ(problems[0].Message, "コントロールデータ　： 荷重ケース数が範囲外です（１～２０）　　荷重ケース数＝" +
                                           count.substr(0, count.find(',')) + "（第 2 項目）　　行番号＝2　　" + control);
    }
}

TEST(ReaderNumbers, ADoubleFieldBeyondItsRangeIsNamedByItsFieldAndLine)
{
    struct Case {
        int line;
        int field;
        const char* text;
    };
    // Coordinates, section values, loads, rigid zones, springs, forced
    // displacements and frame-factor ranges past 1e100.
    const Case cases[] = {{7, 2, "1e101"}, {13, 8, "-2e200"}, {15, 4, "1e150"}, {23, 3, "1e101"},
                          {25, 3, "-1e300"}, {27, 4, "1e120"}, {31, 2, "1e101"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Where(c.text, c.line, c.field));
        const std::vector<std::string> lines = Edited(EveryCard(), c.line, c.field, c.text);
        WorkFolderGuard folder;
        const AnalysisInputResult input = Read(folder, lines);
        std::vector<std::string> messages;
        for (const InputProblem& p : input.Problems) {
            if (p.Kind == InputProblemKind::ValueRange) messages.push_back(p.Message);
        }
        const std::string& line = lines[static_cast<std::size_t>(c.line - 1)];
        EXPECT_EQ(messages, std::vector<std::string>{CardLabel(lines, c.line) + OutOfRangeText(c.field, c.line) + line});
        EXPECT_FALSE(RefusalProblems(input).empty());
    }
}

TEST(ReaderNumbers, ALineWithTwoFieldsOutOfRangeNamesTheFirst)
{
    const std::vector<std::string> lines = Edited(Edited(EveryCard(), 15, 5, "1e200"), 15, 3, "-1e200");
    WorkFolderGuard folder;
    const AnalysisInputResult input = Read(folder, lines);
    std::vector<std::string> messages;
    for (const InputProblem& p : input.Problems) {
        if (p.Kind == InputProblemKind::ValueRange) messages.push_back(p.Message);
    }
    EXPECT_EQ(messages, std::vector<std::string>{"節点荷重データ　　　" + OutOfRangeText(3, 15) + lines[14]});
}

TEST(ReaderNumbers, AFrameFactorOfZeroOrLessIsRefusedWithCardLineAndField)
{
    for (const char* alpha : {"-1", "-32769", "0", "-0.5", "-1e-300", "", "-0"}) {
        SCOPED_TRACE(std::string("alpha ") + alpha);
        const std::vector<std::string> lines = Edited(EveryCard(), 31, 3, alpha);
        WorkFolderGuard folder;
        const AnalysisInputResult input = Read(folder, lines);
        std::vector<std::string> messages;
        for (const InputProblem& p : input.Problems) {
            EXPECT_EQ(p.Kind, InputProblemKind::FrameFactor) << p.Message;
            messages.push_back(p.Message);
        }
        EXPECT_EQ(messages, std::vector<std::string>{"フレーム倍率データ ： フレーム倍率が０以下です（第 3 項目）　　行番号＝31　　" +
                                                     lines[30]});
        EXPECT_FALSE(RefusalProblems(input).empty());
    }
    // A positive factor, however small or large, is a factor.
    for (const char* alpha : {"1e-300", "0.5", "32769", "1e100"}) {
        SCOPED_TRACE(std::string("alpha ") + alpha);
        WorkFolderGuard folder;
        for (const InputProblem& p : Problems(folder, Edited(EveryCard(), 31, 3, alpha))) ADD_FAILURE() << p.Message;
    }
    // A factor that is no number, or beyond its field, is reported as such, once.
    for (const char* alpha : {"NaN", "-1e999", "-1e200"}) {
        SCOPED_TRACE(std::string("alpha ") + alpha);
        WorkFolderGuard folder;
        const std::vector<InputProblem> problems = Problems(folder, Edited(EveryCard(), 31, 3, alpha));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].Kind, InputProblemKind::FrameFactor) << problems[0].Message;
    }
}

TEST(ReaderNumbers, IntegerFieldsTakeEveryNumberTheyCanHold)
{
    std::vector<std::string> lines = EveryCard();
    lines[1] = "1,1,32767,-32768";           // CONT: 16-bit limits
    lines[9] = "1,1,2,0,0,1,2147483647";     // ELEM: the rigid-zone type at the 32-bit limit
    lines[20] = "1,1,10,20,20,0.00001,0,32767.4";  // TLOD: rounds to the 16-bit limit
    WorkFolderGuard folder;
    const AnalysisInputResult input = Read(folder, lines);
    for (const InputProblem& p : input.Problems) {
        EXPECT_NE(p.Kind, InputProblemKind::ValueRange) << p.Message;
        EXPECT_NE(p.Kind, InputProblemKind::BadNumber) << p.Message;
    }
    EXPECT_EQ(input.AsRead.InputListFlag, 32767);
    EXPECT_EQ(input.AsRead.InclinedRollerFlag, -32768);
    EXPECT_EQ(input.AsRead.Elements[1].RigidType, 2147483647);
    EXPECT_EQ(input.AsRead.TempLoads[1].J, 32767);
}

}  // namespace reader_numbers_test
