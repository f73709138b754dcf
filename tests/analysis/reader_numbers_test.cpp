// Fields of a model file that are not numbers are refused with the card, the
// line and the field's position, in every kind of numeric field; empty fields
// read as 0 and ordinary numbers as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "core/model.h"
#include "platform/textfile.h"
#include "solver_test_support.h"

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

std::vector<InputProblem> Problems(const WorkFolderGuard& folder, const std::vector<std::string>& lines)
{
    const std::filesystem::path file = folder.File("model.inp");
    textfile::WriteLines(file, lines);
    return ReadAnalysisInput(file.string(), false).Problems;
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
        SCOPED_TRACE(std::string(c.text) + " in line " + std::to_string(c.line) + " field " + std::to_string(c.field));
        std::vector<std::string> lines = Cantilever();
        std::string& line = lines[static_cast<std::size_t>(c.line - 1)];
        std::vector<std::string> fields;
        for (std::size_t from = 0;;) {
            const std::size_t comma = line.find(',', from);
            fields.push_back(line.substr(from, comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        fields[static_cast<std::size_t>(c.field - 1)] = c.text;
        line.clear();
        for (std::size_t k = 0; k < fields.size(); ++k) line += (k == 0 ? "" : ",") + fields[k];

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
    for (const InputProblem& p : Problems(folder, lines)) ADD_FAILURE() << p.Message;
    EXPECT_DOUBLE_EQ(core::InputModel.NodalLoads[1].P1, 0.0);
    EXPECT_DOUBLE_EQ(core::InputModel.NodalLoads[1].P2, -1.5);
    EXPECT_DOUBLE_EQ(core::InputModel.NodalLoads[1].P3, 0.0);
}
