// A member load in global axes acts over the member's projection: a vertical
// load (MG 1) over its horizontal projection, a horizontal one (MG 2) over its
// vertical projection. On a member without length in that projection (MG 1
// on a column, MG 2 on a beam) it has nowhere to act: whatever its kind, the
// input check names the element, the card, its line and the MG field, and
// the analysis refuses the model on every path, before anything is solved.
// The same cards on members that do have that projection are solved.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/driver.h"
#include "analysis/input/reader.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/solver_tables.h"
#include "core/member_load_kinds.h"
#include "core/paths.h"
#include "driver_test_support.h"
#include "platform/numtext.h"
#include "platform/ui_port.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace projected_member_load_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

// Where the model's load cases are solved.
enum class Path { InCore, InCoreGrouped, Paged, PagedGrouped, External };
constexpr Path kPaths[] = {Path::InCore, Path::InCoreGrouped, Path::Paged, Path::PagedGrouped, Path::External};

const char* PathName(Path p)
{
    switch (p) {
    case Path::InCore: return "in core";
    case Path::InCoreGrouped: return "in core with groups";
    case Path::Paged: return "paged";
    case Path::PagedGrouped: return "paged with groups";
    case Path::External: return "external (a settled foot)";
    }
    return "";
}

// The loaded members of the frame: element 1 is the column from node 1
// (0, 0) up to node 3 (0, 3.5), element 2 the beam from node 3 to node 4
// (6, 3.5), element 3 the column from node 2 (6, 0) up to node 4. Element 4,
// a brace from node 1 to node 4, has both projections. Element 901 is a
// column 1e-12 m off plumb, from node 901 (−3, 0) up to node 902
// (−3.000000000001, 3.5000000000001), and element 902 a beam 1e-13 m off
// level from node 902 to node 3: each lies across the axis within rounding.
constexpr int kColumn = 1, kBeam = 2, kBrace = 4, kLeaningColumn = 901, kTiltedBeam = 902;

// The model file of a frame of `bays` bays of 6 m and storeys of 3.5 m on
// fixed feet, floor loads in every case and `cards` as its member loads; the
// line of the first card is `firstCardLine` (from 1).
struct ModelFile {
    std::vector<std::string> lines;
    int firstCardLine = 0;
    int nodes = 0;
};

ModelFile Frame(Path path, const std::vector<std::string>& cards)
{
    const int bays = 1;
    const int storeys = path == Path::Paged || path == Path::PagedGrouped ? 14 : 1;
    const bool grouped = path == Path::InCoreGrouped || path == Path::PagedGrouped;
    const auto node = [&](int level, int column) { return level * (bays + 1) + column + 1; };
    std::vector<std::string> lines = {"@CONT", std::string(grouped ? "2" : "1") + ",1,0,0", "@UNIT", "0,0,9.80665,0",
                                      "@NODE"};
    for (int level = 0; level <= storeys; ++level) {
        for (int c = 0; c <= bays; ++c) {
            lines.push_back(std::to_string(node(level, c)) + "," + std::to_string(6 * c) + "," +
                            std::to_string(3.5 * level) + (level == 0 ? ",1,1,1" : ",0,0,0"));
        }
    }
    lines.insert(lines.end(), {"901,-3,0,1,1,1", "902,-3.000000000001,3.5000000000001,0,0,0"});
    lines.push_back("@ELEM");
    int e = 0;
    for (int level = 1; level <= storeys; ++level) {
        const auto element = [&](int i, int j, int section) {
            lines.push_back(std::to_string(++e) + "," + std::to_string(i) + "," + std::to_string(j) + ",0,0," +
                            std::to_string(section));
        };
        element(node(level - 1, 0), node(level, 0), 1);
        element(node(level, 0), node(level, 1), 2);
        element(node(level - 1, 1), node(level, 1), 1);
        if (level == 1) element(node(0, 0), node(1, 1), 3);
    }
    lines.insert(lines.end(), {"901,901,902,0,0,1", "902,902," + std::to_string(node(1, 0)) + ",0,0,2"});
    lines.insert(lines.end(), {"@SECT", "1,0,134,72100,0,0,1,2100,810", "2,0,190,114000,0,0,1,2100,810",
                               "3,0,40,1000,0,0,1,2100,810"});
    if (grouped) {
        lines.push_back("@DISP");
        for (int level = 1; level <= storeys; ++level) {
            lines.push_back(std::to_string(level) + "," + std::to_string(node(level, 0)) + "," +
                            std::to_string(node(level, 1)));
        }
    }
    lines.push_back("@PLOD");
    for (int level = 1; level <= storeys; ++level) lines.push_back("1," + std::to_string(node(level, 0)) + ",1,-5,0");
    lines.push_back("@ELOD");
    ModelFile file;
    file.firstCardLine = static_cast<int>(lines.size()) + 1;
    lines.insert(lines.end(), cards.begin(), cards.end());
    if (path == Path::External) lines.insert(lines.end(), {"@SPEC", "2,1,0,-0.5,0"});
    file.lines = std::move(lines);
    file.nodes = (bays + 1) * (storeys + 1) + 2;
    return file;
}

// A member-load card of case 1: element, P, TYPE, Ly, K 1, MG.
std::string Card(int element, double p, int type, double ly, int mg)
{
    return "1," + std::to_string(element) + "," + numtext::ShortForm(p) + "," + std::to_string(type) + "," +
           numtext::ShortForm(ly) + ",1," + std::to_string(mg);
}

// The check's message of the card on line `line`.
std::string Refusal(int element, int mg, int line, const std::string& card)
{
    return std::string("要素荷重データ　　　： ") +
           (mg == 1 ? "水平投影長さが０の要素に鉛直荷重（ＭＧ＝１）は載荷できません"
                    : "鉛直投影長さが０の要素に水平荷重（ＭＧ＝２）は載荷できません") +
           "　　荷重ケース番号=1   要素番号＝" + std::to_string(element) + "（第 7 項目）　　行番号＝" +
           std::to_string(line) + "　　" + card;
}

// Every kind of member load, with the Ly its formulas take (0 where the
// kind is so many equal point loads) and without one.
struct Kind {
    int type;
    double ly;
};
std::vector<Kind> Kinds()
{
    std::vector<Kind> kinds;
    for (int type = core::kFirstMemberLoadKind; type <= core::kLastMemberLoadKind; ++type) {
        kinds.push_back({type, 0.0});
        if (core::IsPlacedPointLoadKind(type) || core::IsLoadWithLength(type)) kinds.push_back({type, 1.5});
    }
    return kinds;
}

struct Outcome {
    std::int16_t result = 0;
    std::vector<std::string> messages;
    bool results = false;
};

Outcome Analyse(const std::vector<std::string>& lines)
{
    AnalysisRun run;
    AnalysisEnvironment env;
    FakeWindows windows;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok, 5);
    const std::string saved = core::ProgramFolder;
    core::ProgramFolder = std::string(KORVEL_PROGRAM_DIR) + "/";
    env.UseModelLines(lines);
    Outcome o;
    o.result = RunStaticAnalysis(run, analysis::testing::IgnoreModelRead);
    core::ProgramFolder = saved;
    for (const auto& m : port.messages) o.messages.push_back(m.text);
    o.results = std::filesystem::exists(env.ResultFolder() / "FT021");
    return o;
}

}  // namespace

// Each kind, vertical on the column and horizontal on the beam: the check
// names the card, and the analysis refuses it with that line, no result left.
TEST(ProjectedMemberLoad, EachKindWithoutItsProjectionIsNamedAndRefused)
{
    for (const Kind& kind : Kinds()) {
        for (const int mg : {1, 2}) {
            const int element = mg == 1 ? kColumn : kBeam;
            const std::string card = Card(element, -2.0, kind.type, kind.ly, mg);
            SCOPED_TRACE(card);
            const ModelFile file = Frame(Path::InCore, {card});
            const std::string message = Refusal(element, mg, file.firstCardLine, card);

            AnalysisEnvironment env;
            const auto path = env.UseModelLines(file.lines);
            const AnalysisInputResult read = ReadAnalysisInput(path.string(), true);
            ASSERT_TRUE(read.Read);
            ASSERT_EQ(read.Problems.size(), 1u);
            EXPECT_EQ(read.Problems[0].Kind, InputProblemKind::ProjectedLoad);
            EXPECT_EQ(read.Problems[0].Message, message);

            const Outcome o = Analyse(file.lines);
            EXPECT_EQ(o.result, 0);
            ASSERT_EQ(o.messages.size(), 1u);
            EXPECT_EQ(o.messages[0], RefusedModelText + std::string("\n\n") + message);
            EXPECT_FALSE(o.results);
        }
    }
}

// On every path, among cards that can act: each card without its projection
// (on a column or beam, or one that lies across the axis within rounding) is
// named, in file order, and the model is not solved. The same cards moved to
// members with that projection (the beam, the column, the brace) are solved.
TEST(ProjectedMemberLoad, IsRefusedOnEveryPathAndTheCardsThatCanActAreSolved)
{
    for (const Path path : kPaths) {
        SCOPED_TRACE(PathName(path));
        const std::vector<std::string> cards = {
            Card(kBeam, -2.0, core::kUniformLoad, 0, 1),   Card(kColumn, -1.5, core::kUniformLoad, 0, 1),
            Card(kColumn, 1.0, core::kUniformLoad, 0, 2),  Card(kBeam, 3.0, core::kOnePointLoad, 0, 2),
            Card(kBrace, -1.0, core::kUniformLoad, 0, 1),  Card(kBrace, 1.0, core::kTrapezoidLoad, 1.5, 2),
            Card(kBeam, -0.5, core::kCentralPartLoad, 2, 0),  Card(kLeaningColumn, -1.0, core::kUniformLoad, 0, 1),
            Card(kTiltedBeam, 2.0, core::kTwoPointLoads, 1, 2)};
        const ModelFile file = Frame(path, cards);
        ASSERT_EQ(file.nodes > MaxInCoreNodes, path == Path::Paged || path == Path::PagedGrouped);
        const Outcome refused = Analyse(file.lines);
        EXPECT_EQ(refused.result, 0);
        ASSERT_EQ(refused.messages.size(), 1u);
        EXPECT_EQ(refused.messages[0], RefusedModelText + std::string("\n\n") +
                                           Refusal(kColumn, 1, file.firstCardLine + 1, cards[1]) + "\n" +
                                           Refusal(kBeam, 2, file.firstCardLine + 3, cards[3]) + "\n" +
                                           Refusal(kLeaningColumn, 1, file.firstCardLine + 7, cards[7]) + "\n" +
                                           Refusal(kTiltedBeam, 2, file.firstCardLine + 8, cards[8]));
        EXPECT_FALSE(refused.results);

        std::vector<std::string> acting = cards;
        acting[1] = Card(kBeam, -1.5, core::kUniformLoad, 0, 1);
        acting[3] = Card(kColumn, 3.0, core::kOnePointLoad, 0, 2);
        acting[7] = Card(kTiltedBeam, -1.0, core::kUniformLoad, 0, 1);
        acting[8] = Card(kLeaningColumn, 2.0, core::kTwoPointLoads, 1, 2);
        const Outcome solved = Analyse(Frame(path, acting).lines);
        EXPECT_EQ(solved.result, -1);
        for (const std::string& m : solved.messages) ADD_FAILURE() << m;
        EXPECT_TRUE(solved.results);
    }
}

}  // namespace projected_member_load_test
