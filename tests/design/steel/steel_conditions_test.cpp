/*
 * Pins the printed listing of the steel design conditions and the load combination table, line by
 * line and byte for byte. Two records feed the tests: a small one for the plain layout and a wide
 * one that forces second blocks, rounding and values too wide for their columns.
 * SteelConditionLines is compared as text, and the two print functions through the CP932 bytes
 * they leave in a file. The expected table blocks are shared because both listings contain them,
 * joined differently.
 */
#include <gtest/gtest.h>

#include "design/steel/steel_conditions.h"
#include "steel_test_support.h"

using namespace korvel::steel;
using steeltest::B;

namespace {

// Two load cases and one combination. Fields not set here keep the record's initial values, which
// print as the first wording of each choice; CHUU 1 leaves out the two joint distance lines.
SteelCondRec WorkedExample() {
    SteelCondRec c;
    c.SizeFor(2, 1);
    c.Factor.At(1, 1) = 1;
    c.Factor.At(1, 2) = 0.5;
    c.SCARAP = 35;
    c.CHUU = 1;
    return c;
}

// Starts with an empty line and a line of one blank, which are different bytes in the file.
const std::vector<std::string> CombinationHeading{"", " ", B(21) + "◆   荷重の組み合わせ   ◆ ", " "};

TEST(SteelConditions, WorkedExampleIsByteExact) {
    std::vector<std::string> expected{
        "                     ◆    断面算定要領     ◆ ",
        " ",
        "                  幅厚比   ............    考慮する",
        "                  フェ-スをとらない",
        "                  Ｈ形鋼のスカ-ラップ半径  r = 35",
        "                  端部溶接部      :        全強設計",
        "",
        "                         ( Ｈ鋼梁の場合 )",
        "                  端部の断面係数はウエブを考慮する",
        "                  端部 中央 の区別をつけない",
        "",
        " ",
        "                     ◆   荷重の組み合わせ   ◆ ",
        " ",
        "                  CASE  LOCN 1 LOCN 2 ",
        "                    1    1.000  0.500 ",
    };
    EXPECT_EQ(SteelConditionLines(WorkedExample()), expected);

    steeltest::TempFolder dir;
    const auto file = dir.path / "DSNS";
    // The folder is new, so the file holds this listing and nothing before it.
    PrintSteelConditions(file.string(), WorkedExample());
    EXPECT_EQ(steeltest::ReadBytes(file), steeltest::Cp932Lines(expected));
}

// IHABA 1, JFace 1, SCARAP 35.5, IWELD 1, KWEB 1, CHUU 0 with joints 0 and
// 12.5, eleven load cases (odd ones with face moments), ten combinations;
// combination 1 holds -10, 0.0005 and -100, combination 10 holds 1 for case 11.
SteelCondRec WideExample() {
    SteelCondRec c;
    // Eleven load cases are one more than the ten columns of a block, so case 11 goes to a second
    // block; ten combinations bring in a two-digit row number.
    c.SizeFor(11, 10);
    c.IHABA = 1;
    c.JFace = 1;
    // Printed without decimals, the half goes up: r = 36.
    c.SCARAP = 35.5;
    c.IWELD = 1;
    c.KWEB = 1;
    c.CHUU = 0;
    c.GAS1 = 0;
    c.GAS2 = 12.5;
    for (int i = 1; i <= 11; ++i) c.FaceFlag[i] = static_cast<std::int16_t>(i % 2);
    // These three values test the number format: -10.000 and -100.000 are wider than a normal
    // column, and 0.0005 rounds up to 0.001.
    c.Factor.At(1, 1) = -10;
    c.Factor.At(1, 2) = 0.0005;
    c.Factor.At(1, 3) = -100;
    c.Factor.At(10, 11) = 1;
    return c;
}

// In row 1 the three wide values already run past the 45 characters after which the fourth column
// begins, so the other seven values go on a line of their own, starting at that column.
std::vector<std::string> WideFirstBlock() {
    const std::string zeros9 = "  0.000  0.000  0.000  0.000  0.000  0.000  0.000  0.000  0.000 ";
    std::vector<std::string> l{
        "                  CASE  LOCN 1 LOCN 2 LOCN 3 LOCN 4 LOCN 5 LOCN 6 LOCN 7 LOCN 8 LOCN 9 LOCN10 ",
        "                    1   -10.000 0.001 -100.000",
        B(45) + " 0.000  0.000  0.000  0.000  0.000  0.000  0.000 ",
    };
    // Combination 10 is all zeros here, as its single factor belongs to case 11 in the second
    // block.
    for (const char* k : {" 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10"})
        l.push_back(B(19) + k + "    0.000" + zeros9);
    return l;
}

std::vector<std::string> WideSecondBlock() {
    std::vector<std::string> l{"                  CASE  LOCN11 "};
    for (const char* k : {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9"})
        l.push_back(B(19) + k + "    0.000 ");
    l.push_back("                   10    1.000 ");
    return l;
}

TEST(SteelConditions, WideTableWithFaceBlockIsByteExact) {
    std::vector<std::string> expected{
        "                     ◆    断面算定要領     ◆ ",
        " ",
        "                  幅厚比   ............    無視する",
        "                  フェ-スをとる",
        "                  Ｈ形鋼のスカ-ラップ半径  r = 36",
        "                  端部溶接部      :    0.9 掛け設計",
        "",
        "                         ( Ｈ鋼梁の場合 )",
        "                  端部の断面係数はウエブを無視する",
        "                  端部 中央 の区別をつける",
        "                  継手部の位置の端部からの距離 左 0.000 (m)",
        "                  継手部の位置の端部からの距離 右 12.500 (m)",
        "",
        " ",
        "                     ◆   フェ-ス応力をとる荷重ケ-ス   ◆",
        " ",
        "                 LOCN 1 LOCN 2 LOCN 3 LOCN 4 LOCN 5 LOCN 6 LOCN 7 LOCN 8 LOCN 9 LOCN10 ",
        "                    1      0      1      0      1      0      1      0      1      0 ",
        " ",
        "                 LOCN11 ",
        "                    1 ",
        "",
        "                               フェ-ス応力をとる     ... 1",
        "                                            とらない ... 0",
    };
    expected.insert(expected.end(), CombinationHeading.begin(), CombinationHeading.end());
    for (const auto& l : WideFirstBlock()) expected.push_back(l);
    // Here the second block follows the first directly; PrintLoadCombinations puts a line of one
    // blank between them.
    for (const auto& l : WideSecondBlock()) expected.push_back(l);
    EXPECT_EQ(SteelConditionLines(WideExample()), expected);
}

TEST(SteelConditions, FaceBlockIsEmptyForNoLoadCasesAndLeftOutUnlessJFaceIsOne) {
    SteelCondRec c;
    c.SizeFor(0, 1);
    c.JFace = 1;
    c.CHUU = 1;
    std::vector<std::string> lines = SteelConditionLines(c);
    // Guards the iterator ranges below. With CHUU 1 the general part takes ten lines (0 to 9), the
    // face block ten more and the combination heading four, so the table starts at 24.
    ASSERT_GE(lines.size(), 24u);
    const std::vector<std::string> face(lines.begin() + 10, lines.begin() + 24);
    const std::vector<std::string> expectedFace{
        "",
        " ",
        "                     ◆   フェ-ス応力をとる荷重ケ-ス   ◆",
        " ",
        " ",
        " ",
        " ",
        "",
        "                               フェ-ス応力をとる     ... 1",
        "                                            とらない ... 0",
        "",
        " ",
        "                     ◆   荷重の組み合わせ   ◆ ",
        " ",
    };
    EXPECT_EQ(face, expectedFace);
    const std::vector<std::string> table(lines.begin() + 24, lines.end());
    EXPECT_EQ(table, (std::vector<std::string>{"                  CASE ", "                    1 "}));

    // JFace 2 still prints the wording for taking the face, but the block is bound to the value 1.
    // Without its ten lines, 10 + 4 + 2 makes 16.
    c.JFace = 2;
    lines = SteelConditionLines(c);
    EXPECT_EQ(lines[3], "                  フェ-スをとる");
    EXPECT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[12], "                     ◆   荷重の組み合わせ   ◆ ");
}

TEST(LoadCombinations, SecondBlockFollowsABlankLine) {
    std::vector<std::string> expected = CombinationHeading;
    for (const auto& l : WideFirstBlock()) expected.push_back(l);
    expected.push_back(" ");
    for (const auto& l : WideSecondBlock()) expected.push_back(l);
    steeltest::TempFolder dir;
    const auto file = dir.path / "KUMI";
    // The old content must stay in front: this print function appends to the file.
    steeltest::WriteBytes(file, "old\r\n");
    PrintLoadCombinations(file.string(), WideExample());
    EXPECT_EQ(steeltest::ReadBytes(file), "old\r\n" + steeltest::Cp932Lines(expected));
}

}  // namespace
