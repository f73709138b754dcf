// The input data listing "TmpFile.inp": against listings written by hand from
// a set of work files in both unit systems, and the rules of its blocks
// (missing control card, grid headings, empty load cases); CurrentModel is
// never changed by a build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/input_data_list.h"
#include "core/model.h"
#include "core/store_env.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace {

namespace fs = std::filesystem;
using namespace korvel;
using core::testsupport::ReadBytes;
using core::testsupport::StoreEnvironment;

const fs::path kFixtures = fs::path(KORVEL_FIXTURES_DIR) / "listing";

struct WorkFile {
    const char* keyword;
    std::vector<std::string> lines;
};

void WriteWorkFiles(const StoreEnvironment& env, const std::vector<WorkFile>& files)
{
    for (const WorkFile& f : files) textfile::WriteLines(env.Wk() / f.keyword, f.lines);
}

// Every block: springs on a node without code 2 (blank), a group with a
// blank-only card and one of 17 nodes, an element to a node that the NODE
// data lack, sections of types 0 to 6 and one of type 9 (not listed), loads
// in cases 1 and 3 of three and one in case 4 (beyond the count).
std::vector<WorkFile> AllBlocks(const std::string& unitCard)
{
    return {
        {"TITL", {"入力 リスト"}},
        {"SUBT", {"全ブロック"}},
        {"CONT", {"1,3,1,0"}},
        {"UNIT", {unitCard}},
        {"NODE", {"1,0,0,1,1,1", "2,0,3.5,2,0,2", "3,6,3.5,0,0,0", "4,6,0,4,4,0,30"}},
        {"SPRG", {"2,50,0,1200", "4,7,7,7", "2,99,99,99"}},
        {"DISP", {"1,2,3", "2,0,0", "5,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17"}},
        {"ALFA", {"0,6,1.5", "10.25,-1,0.8"}},
        {"ELEM", {"1,1,2,0,0,1,0", "2,2,3,0,1,2,1", "3,4,3,0,0,3,0", "4,3,9,1,1,4,0"}},
        {"RIGD", {"1,0.1,0.2"}},
        {"SECT",
         {"1,0,100,10000,0,80,1,2100,0", "2,1,30,60,1.2,1500,1,210,81", "3,2,400,200,8,13,1,2100,810",
          "4,3,300,300,9,9,1,2100,810", "5,4,216.3,8.2,0,0,1,2100,810", "6,5,400,200,8,13,1.5,2100,810",
          "7,6,300,300,9,9,1,2100,810", "8,9,150,75,6.5,10,1,2100,810", "9,2,250,125,6,9,1,2100,810"}},
        {"PLOD", {"1,2,10.5,,-2", "3,3,0,-1.5,0", "4,1,1,1,1"}},
        {"ELOD", {"1,2,3,0,0,0,1", "3,2,5,1,2.5,1,0"}},
        {"CLOD", {"1,2,-3,4.5,-3,6,6,0"}},
        {"TLOD", {"3,1,10,20,10,0.00001,15,0"}},
    };
}

std::vector<std::string> Listing(const StoreEnvironment& env)
{
    return textfile::ReadLines(env.Wk() / "TmpFile.inp");
}

TEST(InputDataList, EveryBlockMatchesTheHandWrittenListing)
{
    const struct {
        const char* unitCard;
        const char* golden;
    } cases[] = {{"0,0,0,0", "tmpfile_engineering.inp"}, {"1,1,9.8,0", "tmpfile_si.inp"}};
    for (const auto& c : cases) {
        StoreEnvironment env;
        WriteWorkFiles(env, AllBlocks(c.unitCard));
        core::BuildInputDataList();
        EXPECT_EQ(ReadBytes(env.Wk() / "TmpFile.inp"), ReadBytes(kFixtures / c.golden)) << c.golden;
        EXPECT_EQ(core::ListAnalysisKind, 0);
    }
}

TEST(InputDataList, BuildingTheListingLeavesCurrentModelAsItWas)
{
    StoreEnvironment env;
    core::CurrentModel = core::AnalysisModelRec{};
    core::EnlargeToCapacity(core::CurrentModel);
    core::CurrentModel.LoadCaseCount = 7;
    core::CurrentModel.InputUnits = 1;
    core::CurrentModel.NodeCount = 1;
    core::CurrentModel.Nodes[1] = {8, 1.25, 2.5, 1, 1, 1, 0.0};
    const core::AnalysisModelRec before = core::CurrentModel;
    WriteWorkFiles(env, AllBlocks("0,0,0,0"));

    core::BuildInputDataList();

    EXPECT_EQ(core::CurrentModel.LoadCaseCount, 7);
    EXPECT_EQ(core::CurrentModel.InputUnits, 1);
    EXPECT_EQ(core::CurrentModel.NodeCount, 1);
    ASSERT_EQ(core::CurrentModel.Nodes.size(), before.Nodes.size());
    for (std::size_t i = 0; i < before.Nodes.size(); ++i) {
        EXPECT_EQ(core::CurrentModel.Nodes[i].Node, before.Nodes[i].Node) << i;
        EXPECT_EQ(core::CurrentModel.Nodes[i].X, before.Nodes[i].X) << i;
        EXPECT_EQ(core::CurrentModel.Nodes[i].Y, before.Nodes[i].Y) << i;
    }
}

TEST(InputDataList, WithoutControlCardTheLoadsRunToTheModelsCaseCount)
{
    StoreEnvironment env;
    core::CurrentModel.LoadCaseCount = 2;
    WriteWorkFiles(env, {{"UNIT", {"0,0,0,0"}},
                         {"PLOD", {"1,5,10.5,,-2", "2,6,1,1,1", "3,7,1,1,1"}}});
    core::BuildInputDataList();
    const std::vector<std::string> expected{
        "《 INPUT DATA LIST 》  　（サブタイトル：）",
        "",
        "",
        "",
        "入力単位 :0:工学単位",
        "出力単位 :0:工学単位",
        "ＳＩ単位変換係数 :9.80665",
        "",
        "LOAD CASE -  1",
        "",
        " NODAL POINT LOADS",
        " NODE      F-X       F-Y       M-Z",
        "           (t)       (t)      (t*m)",
        "    5      10.5                  -2",
        "",
        "LOAD CASE -  2",
        "",
        " NODAL POINT LOADS",
        " NODE      F-X       F-Y       M-Z",
        "           (t)       (t)      (t*m)",
        "    6         1         1         1",
        "",
        "",
    };
    EXPECT_EQ(Listing(env), expected);
    EXPECT_EQ(core::ListAnalysisKind, 0);
}

TEST(InputDataList, PlaneGridTakesTheGridHeadings)
{
    StoreEnvironment env;
    WriteWorkFiles(env, {{"CONT", {"3,1"}},
                         {"UNIT", {"1"}},
                         {"NODE", {"1,0,0,2,2,2"}},
                         {"SPRG", {"1,5,,0.5"}},
                         {"PLOD", {"1,1,-2,0.5,0"}}});
    core::BuildInputDataList();
    const std::vector<std::string> expected{
        "《 INPUT DATA LIST 》  　（サブタイトル：）",
        "",
        "解析モデル番号 :3:平面格子梁",
        "最大荷重ケース :1",
        "",
        "",
        "入力単位 :1:ＳＩ単位",
        "",
        "",
        "NODE     XX       YY     W θx θy          K-z         K-θx         K-θy",
        "        (m)      (m)                     (kN/mm)   (kN*mm/rad)   (kN*mm/rad)",
        "   1    0.000    0.000   2   2   2             5                         0.5",
        "",
        "LOAD CASE -  1",
        "",
        " NODAL POINT LOADS",
        " NODE      F-Z       M-X       M-Y",
        "          (kN)    (kN*m)     (kN*m)",
        "    1        -2       0.5         0",
        "",
        "",
    };
    EXPECT_EQ(Listing(env), expected);
    EXPECT_EQ(core::ListAnalysisKind, 2);
}

// Every inclined roller (codes 4 and 4) shows the angle it is held at, as
// typed and whole, whether its rotation is free or held; a blank angle is
// applied as 0.
// The column and its heading appear only in a model that has such a node.
TEST(InputDataList, EveryInclinedRollerShowsItsAngleAsTyped)
{
    StoreEnvironment env;
    WriteWorkFiles(env, {{"CONT", {"1,1"}},
                         {"UNIT", {"0"}},
                         {"NODE", {"1,0,0,1,1,1", "2,6,0,4,4,1,30.125", "3,12,0,4,4,0,", "4,18,0,4,4,2,-17.5",
                                   "5,24,0,4,0,0,45", "6,30,0,4,4,0,12.3456789012345678"}},
                         {"SPRG", {"4,,,800"}}});
    core::BuildInputDataList();
    const std::vector<std::string> lines = Listing(env);
    const std::vector<std::string> expected{
        "NODE     XX       YY     U   V   θ         K-x           K-y          K-θ    傾斜ﾛｰﾗ角度",
        "        (m)      (m)                      (t/cm)        (t/cm)    (t*cm/rad)          (度)",
        "   1    0.000    0.000   1   1   1" + std::string(42, ' '),
        "   2    6.000    0.000   4   4   1" + std::string(42, ' ') + "        30.125",
        "   3   12.000    0.000   4   4   0" + std::string(42, ' ') + "             0",
        "   4   18.000    0.000   4   4   2" + std::string(28, ' ') + "           800" + "         -17.5",
        "   5   24.000    0.000   4   0   0" + std::string(42, ' '),
        "   6   30.000    0.000   4   4   0" + std::string(42, ' ') + " 12.3456789012345678",
    };
    const auto heading = std::find(lines.begin(), lines.end(), expected.front());
    ASSERT_NE(heading, lines.end());
    EXPECT_EQ(std::vector<std::string>(heading, heading + static_cast<std::ptrdiff_t>(expected.size())), expected);
    // Both heading lines end where the angle column ends (Shift-JIS bytes).
    for (int k = 0; k < 2; ++k) EXPECT_EQ(textfile::Utf8ToCp932(expected[static_cast<std::size_t>(k)]).size(), 90u);
}

// The forced displacements are printed as the analysis listing shows them:
// each with the load case it is applied in and with every digit the analysis
// applies, after the sections and before the loads; a model without any
// prints no heading for them.
TEST(InputDataList, ForcedDisplacementsArePrintedWithTheirLoadCaseAndTheValuesApplied)
{
    StoreEnvironment env;
    std::vector<WorkFile> files = AllBlocks("0,0,0,0");
    files.push_back({"SPEC", {"1,1,0.25,0,0", "1,2,0,-0.25,0.002", "3,2,0.123456789,1.2345678901234567,2.5E-07",
                              "4,1,100000.5,,-0.0004"}});
    WriteWorkFiles(env, files);
    core::BuildInputDataList();
    const std::vector<std::string> lines = Listing(env);
    const std::vector<std::string> expected{
        "  SPECIFIED DISPLACEMENT/ROTATION",
        "  NODE  CASE         S-X         S-Y         S-θ",
        "                    (cm)        (cm)       (rad)",
        "     1     1      0.2500      0.0000    0.000000",
        "     1     2      0.0000     -0.2500    0.002000",
        "     3     2 0.123456789 1.2345678901234567     2.5E-07",
        "     4     1 100000.5000      0.0000   -0.000400",
        "",
        "LOAD CASE -  1",
    };
    const auto heading = std::find(lines.begin(), lines.end(), expected.front());
    ASSERT_NE(heading, lines.end());
    EXPECT_EQ(std::vector<std::string>(heading, heading + static_cast<std::ptrdiff_t>(expected.size())), expected);
    // a blank line after the last section row, as between the other blocks
    EXPECT_EQ(*(heading - 1), "");
    EXPECT_EQ(*(heading - 2), "   7  B-  300   300    9.0    9.0   1.00      2100       810");
    // every value reads back as the value typed
    const double typed[4][3] = {{0.25, 0, 0}, {0, -0.25, 0.002}, {0.123456789, 1.2345678901234567, 2.5e-7},
                                {100000.5, 0, -0.0004}};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string& row = *(heading + 3 + static_cast<std::ptrdiff_t>(k));
        std::istringstream fields(row);
        std::vector<std::string> values;
        for (std::string w; fields >> w;) values.push_back(w);
        ASSERT_EQ(values.size(), 5u) << row;
        for (std::size_t v = 0; v < 3; ++v) EXPECT_EQ(numtext::Val(values[2 + v]), typed[k][v]) << row;
    }

    // without forced displacements: no heading
    StoreEnvironment none;
    WriteWorkFiles(none, AllBlocks("0,0,0,0"));
    core::BuildInputDataList();
    const std::vector<std::string> without = Listing(none);
    EXPECT_EQ(std::find(without.begin(), without.end(), expected.front()), without.end());
}

TEST(InputDataList, AnalysisKindFollowsTheControlCard)
{
    const struct {
        const char* card;
        int kind;
        const char* line;
    } cases[] = {{"1", 0, "解析モデル番号 :1:一般任意平面骨組み"},
                 {"2", 1, "解析モデル番号 :2:同一変形条件付平面骨組み"},
                 {"3", 2, "解析モデル番号 :3:平面格子梁"},
                 {"4", 0, "解析モデル番号 :"}};
    for (const auto& c : cases) {
        StoreEnvironment env;
        core::ListAnalysisKind = 5;
        WriteWorkFiles(env, {{"CONT", {c.card}}});
        core::BuildInputDataList();
        EXPECT_EQ(core::ListAnalysisKind, c.kind) << c.card;
        const std::vector<std::string> lines = Listing(env);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[2], c.line);
    }
}

TEST(InputDataList, PrintedLinesEndWithAnEmptyLineForAFinalLineEnd)
{
    EXPECT_EQ(core::PrintedLines(""), std::vector<std::string>{""});
    EXPECT_EQ(core::PrintedLines("a"), std::vector<std::string>{"a"});
    EXPECT_EQ(core::PrintedLines("a\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(core::PrintedLines("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
