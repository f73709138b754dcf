// Faults of the input check that would give a plainly wrong result if
// solved: a node in two same-displacement groups, a negative stiffness on a
// section card, a member whose section has no Young's modulus, rigid-zone
// ratios outside 0 ≦ λ < 1, rigid zones that leave a member nothing (or next
// to nothing) to bend, a member-load type no element-load formula knows, and
// inclined rollers where the control data leave them out.
// The check names them (the card, the line and the field where the fault is
// on one card) and the analysis refuses the model.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/driver.h"
#include "analysis/input/reader.h"
#include "driver_test_support.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace input_check_refusal_test {

using namespace korvel;
using namespace korvel::analysis;
using namespace korvel::analysis::testing;

namespace {

// A propped cantilever of 6 m under 1 t at mid-span, hung from above at
// mid-span (so that it stands also as a truss), with `section` as its section
// card and `tail` after the load cards.
std::vector<std::string> Beam(const std::string& control, const std::string& section,
                              const std::vector<std::string>& tail = {})
{
    std::vector<std::string> lines = {"@CONT", control, "@UNIT", "0,0,0,0", "@NODE", "1,0,0,1,1,1", "2,3,0,0,0,0",
                                      "3,6,0,0,1,0", "4,3,3,1,1,1", "@ELEM", "1,1,2,0,0,1", "2,2,3,0,0,1", "3,4,2,0,0,1",
                                      "@SECT", section, "@PLOD", "1,2,0,-1,0"};
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

struct CheckCase {
    const char* what;
    std::vector<std::string> lines;
    InputProblemKind kind;
    std::string message;  // empty: the model is clean
    std::vector<std::pair<InputProblemKind, std::string>> more = {};  // the problems after the first
};

// How a message about field `field` of line `line` (from 1) ends.
std::string Where(int field, int line, const std::string& text)
{
    return "（第 " + std::to_string(field) + " 項目）　　行番号＝" + std::to_string(line) + "　　" + text;
}

// The element messages of a section that gives its elements no stiffness.
std::string NoStiffness(const char* what, int element, int section)
{
    return std::string("要素データ　　　　　： 断面の") + what + "　　　要素番号＝" + std::to_string(element) +
           "　　断面番号＝" + std::to_string(section);
}

// Elements 1 to 3 of Beam, each named for its section without stiffness.
std::vector<std::pair<InputProblemKind, std::string>> AllElements(const char* what, int from = 1)
{
    std::vector<std::pair<InputProblemKind, std::string>> problems;
    for (int e = from; e <= 3; ++e) problems.push_back({InputProblemKind::SectionStiffness, NoStiffness(what, e, 1)});
    return problems;
}

// Beam with rigid zones `lambdas` of type 1 (line 19) on element 2 (from node 2 to node 3).
std::vector<std::string> WithRigidZone(const std::string& lambdas)
{
    std::vector<std::string> lines = Beam("1,1,0,0", "1,0,100,10000,0,0,1,2100,810", {"@RIGD", lambdas});
    lines[11] = "2,2,3,0,0,1,1";
    return lines;
}

// The message of rigid zones that leave element 2 too short a part to bend,
// naming its line (12) and its field of the rigid-zone type.
std::string TooShort(const std::string& lambdaI, const std::string& lambdaJ)
{
    return "要素データ　要素番号 2： 剛域番号(1)の剛域の間の変形する部分が部材長の１／１０００より短く、解析できません（λi＝" +
           lambdaI + "　λj＝" + lambdaJ + "）" + Where(7, 12, "2,2,3,0,0,1,1");
}

// Beam under the control data `control` with node 3 (line 8) as `node3`.
std::vector<std::string> WithNodeThree(const std::string& control, const std::string& node3)
{
    std::vector<std::string> lines = Beam(control, "1,0,100,10000,0,0,1,2100,810");
    lines[7] = node3;
    return lines;
}

// The message of node 3 coded 4 in field `field` of line 8 while the control
// data have no inclined rollers.
std::string RollerSwitchedOff(int field, const std::string& line)
{
    return "節点データ　　　　　： 傾斜ローラ支持（４）はコントロールデータの傾斜ローラの有無が１のときだけ指定できます　　節点番号＝3" +
           Where(field, 8, line);
}

// The message of an inclined-roller field of the control data (line 2) other than 0 and 1.
std::string RollerFieldOutOfRange(int value, const std::string& line)
{
    return "コントロールデータ　： 傾斜ローラの有無が範囲外です（０，１）　　傾斜ローラの有無＝" + std::to_string(value) +
           Where(4, 2, line);
}

std::vector<CheckCase> Cases()
{
    const auto section = [](const std::string& card) { return Beam("1,1,0,0", card); };
    const auto grouped = [](const std::vector<std::string>& groups) {
        std::vector<std::string> tail = {"@DISP"};
        tail.insert(tail.end(), groups.begin(), groups.end());
        return Beam("2,1,2,0", "1,0,100,10000,0,0,1,2100,810", tail);
    };
    const std::string sect = "断面性能データ　　　： ";
    const std::string rigd = "剛域データ　　　　　： ";
    return {
        {"negative E", section("1,0,100,10000,0,0,1,-2100,810"), InputProblemKind::NegativeStiffness,
         sect + "ヤング係数が負の値です" + Where(8, 15, "1,0,100,10000,0,0,1,-2100,810"),
         AllElements("ヤング係数が０以下です")},
        {"negative G", section("1,0,100,10000,0,50,1,2100,-810"), InputProblemKind::NegativeStiffness,
         sect + "せん断弾性係数が負の値です" + Where(9, 15, "1,0,100,10000,0,50,1,2100,-810"),
         AllElements("せん断弾性係数が負の値です")},
        // A section without Young's modulus (the form shows 0 as an empty
        // box): every element of it is named, as the data check and the
        // analysis refuse it.
        {"E of 0", section("1,0,100,10000,0,0,1,0,810"), InputProblemKind::SectionStiffness,
         NoStiffness("ヤング係数が０以下です", 1, 1), AllElements("ヤング係数が０以下です", 2)},
        {"an H shape with E and G left empty", section("1,2,350,350,12,19,1,,"), InputProblemKind::SectionStiffness,
         NoStiffness("ヤング係数が０以下です", 1, 1), AllElements("ヤング係数が０以下です", 2)},
        {"a truss bar without E", section("1,0,100,0,0,0,1,0,0"), InputProblemKind::SectionStiffness,
         NoStiffness("ヤング係数が０以下です", 1, 1), AllElements("ヤング係数が０以下です", 2)},
        {"an unused section without E",
         [] {
             std::vector<std::string> lines = Beam("1,1,0,0", "1,0,100,10000,0,0,1,2100,0");
             lines.insert(lines.begin() + 15, "2,0,100,10000,0,0,1,0,0");
             return lines;
         }(),
         InputProblemKind::ReadFailure, ""},
        // Rigid zones that leave the member no length to bend.
        {"rigid zones over the whole member", WithRigidZone("1,0.6,0.4"), InputProblemKind::RigidZoneLength,
         "要素データ　要素番号 2： 剛域番号(1)の剛域が部材の全長を占め、変形する部分がありません（λi＝0.6　λj＝0.4）" +
             Where(7, 12, "2,2,3,0,0,1,1")},
        {"rigid zones past the whole member", WithRigidZone("1,0.7,0.7"), InputProblemKind::RigidZoneLength,
         "要素データ　要素番号 2： 剛域番号(1)の剛域が部材の全長を占め、変形する部分がありません（λi＝0.7　λj＝0.7）" +
             Where(7, 12, "2,2,3,0,0,1,1")},
        // A ratio outside 0 ≦ λ < 1 is refused on its card, and nothing
        // more is said of the member that takes it.
        {"a rigid zone past the member", WithRigidZone("1,4294967296,0"), InputProblemKind::RigidZoneRatio,
         rigd + "剛域長比が範囲外です（０≦λ＜１）" + Where(2, 19, "1,4294967296,0")},
        {"a negative rigid zone", WithRigidZone("1,-0.5,0"), InputProblemKind::RigidZoneRatio,
         rigd + "剛域長比が範囲外です（０≦λ＜１）" + Where(2, 19, "1,-0.5,0")},
        {"a negative rigid zone at J", WithRigidZone("1,0.2,-0.1"), InputProblemKind::RigidZoneRatio,
         rigd + "剛域長比が範囲外です（０≦λ＜１）" + Where(3, 19, "1,0.2,-0.1")},
        {"two ratios out of range", WithRigidZone("1,-0.5,1"), InputProblemKind::RigidZoneRatio,
         rigd + "剛域長比が範囲外です（０≦λ＜１）" + Where(2, 19, "1,-0.5,1"),
         {{InputProblemKind::RigidZoneRatio, rigd + "剛域長比が範囲外です（０≦λ＜１）" + Where(3, 19, "1,-0.5,1")}}},
        {"an unused card with a negative ratio",
         [] {
             std::vector<std::string> lines = WithRigidZone("1,0.1,0.1");
             lines.push_back("2,-0.5,0");
             return lines;
         }(),
         InputProblemKind::RigidZoneRatio, rigd + "剛域長比が範囲外です（０≦λ＜１）" + Where(2, 20, "2,-0.5,0")},
        // A clear length under a thousandth of the member is no member to
        // bend; a hundredth of it is, and a thousandth itself.
        {"rigid zones leaving a part", WithRigidZone("1,0.5,0.49"), InputProblemKind::ReadFailure, ""},
        {"rigid zones leaving a thousandth", WithRigidZone("1,0.5,0.499"), InputProblemKind::ReadFailure, ""},
        {"rigid zones leaving 3 µm", WithRigidZone("1,0.5,0.499999"), InputProblemKind::RigidZoneLength,
         TooShort("0.5", "0.499999")},
        {"rigid zones leaving rounding", WithRigidZone("1,0.5,0.49999999999999"), InputProblemKind::RigidZoneLength,
         TooShort("0.5", "0.49999999999999")},
        {"rigid zones leaving under a thousandth", WithRigidZone("1,0.3,0.6995"), InputProblemKind::RigidZoneLength,
         TooShort("0.3", "0.6995")},
        {"negative area", section("1,0,-100,10000,0,0,1,2100,810"), InputProblemKind::NegativeStiffness,
         sect + "断面積が負の値です" + Where(3, 15, "1,0,-100,10000,0,0,1,2100,810")},
        {"negative second moment", section("1,0,100,-10000,0,0,1,2100,810"), InputProblemKind::NegativeStiffness,
         sect + "断面二次モーメントが負の値です" + Where(4, 15, "1,0,100,-10000,0,0,1,2100,810")},
        {"negative shear area", section("1,0,100,10000,0,-50,1,2100,810"), InputProblemKind::NegativeStiffness,
         sect + "せん断断面積が負の値です" + Where(6, 15, "1,0,100,10000,0,-50,1,2100,810")},
        {"negative shear area of a rectangle", section("1,1,0.3,0.6,1.2,-0.15,1,2100,810"),
         InputProblemKind::NegativeStiffness,
         sect + "せん断断面積が負の値です" + Where(6, 15, "1,1,0.3,0.6,1.2,-0.15,1,2100,810")},
        // Member-load types 0 to 18 are the element-load formulas'; the form
        // refuses any other, and so does the check of a model file.
        {"member-load type 19", Beam("1,1,0,0", "1,0,100,10000,0,0,1,2100,810", {"@ELOD", "1,1,-2,19,0,1,0"}),
         InputProblemKind::UnknownCode, "部材荷重データ　　　： 荷重タイプが範囲外です（０～１８）" + Where(4, 19, "1,1,-2,19,0,1,0")},
        {"member-load type 40", Beam("1,1,0,0", "1,0,100,10000,0,0,1,2100,810", {"@ELOD", "1,2,-2,40,1,1,0"}),
         InputProblemKind::UnknownCode, "部材荷重データ　　　： 荷重タイプが範囲外です（０～１８）" + Where(4, 19, "1,2,-2,40,1,1,0")},
        {"member-load type -1", Beam("1,1,0,0", "1,0,100,10000,0,0,1,2100,810", {"@ELOD", "1,2,-2,-1,1,1,0"}),
         InputProblemKind::UnknownCode, "部材荷重データ　　　： 荷重タイプが範囲外です（０～１８）" + Where(4, 19, "1,2,-2,-1,1,1,0")},
        {"member-load type 18", Beam("1,1,0,0", "1,0,100,10000,0,0,1,2100,810", {"@ELOD", "1,2,-2,18,1,1,0"}),
         InputProblemKind::ReadFailure, ""},
        // Zero keeps its meanings: no shear deformation, a truss bar.
        {"zero shear area and G", section("1,0,100,10000,0,0,1,2100,0"), InputProblemKind::ReadFailure, ""},
        {"zero second moment", section("1,0,100,0,0,0,1,2100,810"), InputProblemKind::ReadFailure, ""},
        // Section dimensions that make no shape: named with the section
        // number, the values as typed and their unit.
        {"box of negative height", section("1,3,-400,200,9,12,1,2100,810"), InputProblemKind::SectionDimension,
         sect + "断面番号＝1　　角形鋼管断面の寸法が成り立ちません（H=-400 B=200 t=9）　　単位＝mm　　1,3,-400,200,9,12,1,2100,810"},
        {"box without flange", section("1,3,400,200,9,0,1,2100,810"), InputProblemKind::SectionDimension,
         sect + "断面番号＝1　　角形鋼管断面の寸法が成り立ちません（H=400 B=200 tw=9 tf=0）　　単位＝mm　　1,3,400,200,9,0,1,2100,810"},
        {"rectangle of zero width", section("1,1,0,60,1.2,0,1,2100,810"), InputProblemKind::SectionDimension,
         sect + "断面番号＝1　　長方形断面の寸法が成り立ちません（B=0 D=60）　　単位＝cm　　1,1,0,60,1.2,0,1,2100,810"},
        {"pipe thicker than its radius", section("1,4,100,60,0,0,1,2100,810"), InputProblemKind::SectionDimension,
         sect + "断面番号＝1　　丸形鋼管断面の寸法が成り立ちません（D=100 t=60）　　単位＝mm　　1,4,100,60,0,0,1,2100,810"},
        {"a sound box", section("1,3,400,200,9,12,1,2100,810"), InputProblemKind::ReadFailure, ""},
        // A node coded 4 is an inclined roller only where the control data's
        // field 4 is 1; anywhere else it would be solved as free.
        {"a roller with rollers switched off", WithNodeThree("1,1,0,0", "3,6,0,4,4,0,30"),
         InputProblemKind::InclinedRoller, RollerSwitchedOff(4, "3,6,0,4,4,0,30")},
        {"a roller under control data of three fields", WithNodeThree("1,1,0", "3,6,0,4,4,1"),
         InputProblemKind::InclinedRoller, RollerSwitchedOff(4, "3,6,0,4,4,1")},
        {"a code 4 in V alone", WithNodeThree("1,1,0,0", "3,6,0,0,4,0"), InputProblemKind::InclinedRoller,
         RollerSwitchedOff(5, "3,6,0,0,4,0")},
        {"a roller with field 4 of 2", WithNodeThree("1,1,0,2", "3,6,0,4,4,0,30"), InputProblemKind::InclinedRoller,
         RollerSwitchedOff(4, "3,6,0,4,4,0,30"), {{InputProblemKind::Control, RollerFieldOutOfRange(2, "1,1,0,2")}}},
        {"field 4 of 2", Beam("1,1,0,2", "1,0,100,10000,0,0,1,2100,810"), InputProblemKind::Control,
         RollerFieldOutOfRange(2, "1,1,0,2")},
        {"field 4 of -1", Beam("1,1,0,-1", "1,0,100,10000,0,0,1,2100,810"), InputProblemKind::Control,
         RollerFieldOutOfRange(-1, "1,1,0,-1")},
        {"rollers switched on without a roller", Beam("1,1,0,1", "1,0,100,10000,0,0,1,2100,810"),
         InputProblemKind::ReadFailure, ""},
        {"node in two groups", grouped({"1,2,4", "2,4,3"}), InputProblemKind::GroupOverlap,
         "同一変形データ　　　： 節点が２つのグループにあります　　節点番号＝4　　グループ番号＝1，2"},
        {"groups apart", grouped({"1,2,4", "2,3"}), InputProblemKind::ReadFailure, ""},
        {"a node twice in one group", grouped({"1,2,4,2", "2,3"}), InputProblemKind::ReadFailure, ""},
        {"one group over two lines", grouped({"1,2", "1,4", "2,3"}), InputProblemKind::ReadFailure, ""},
    };
}

}  // namespace

TEST(InputCheckRefusal, NegativeStiffnessAndANodeInTwoGroupsAreReportedByTheCheck)
{
    AnalysisEnvironment env;
    for (const CheckCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        const auto path = env.UseModelLines(c.lines);
        const AnalysisInputResult r = ReadAnalysisInput(path.string(), false);
        ASSERT_TRUE(r.Read);
        if (c.message.empty()) {
            EXPECT_TRUE(r.Problems.empty()) << r.Problems[0].Message;
            continue;
        }
        ASSERT_EQ(r.Problems.size(), 1u + c.more.size());
        EXPECT_EQ(r.Problems[0].Kind, c.kind);
        EXPECT_EQ(r.Problems[0].Message, c.message);
        for (std::size_t k = 0; k < c.more.size(); ++k) {
            EXPECT_EQ(r.Problems[k + 1].Kind, c.more[k].first);
            EXPECT_EQ(r.Problems[k + 1].Message, c.more[k].second);
        }
    }
}

TEST(InputCheckRefusal, TheAnalysisRefusesSuchAModelAndWritesNoResult)
{
    analysis::AnalysisRun run;
    for (const CheckCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        AnalysisEnvironment env;
        FakeWindows windows;
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok, 5);
        env.UseModelLines(c.lines);
        if (c.message.empty()) {
            EXPECT_EQ(RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), -1);
            continue;
        }
        EXPECT_EQ(RunStaticAnalysis(run, analysis::testing::IgnoreModelRead), 0);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text.rfind(RefusedModelText, 0), 0u);
        EXPECT_NE(port.messages[0].text.find(c.message), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(env.ResultFolder() / "FT021"));
        EXPECT_EQ(windows.viewer.shown, 0);
    }
}

}  // namespace input_check_refusal_test
