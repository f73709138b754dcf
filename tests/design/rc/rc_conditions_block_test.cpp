// The conditions block at the head of the RC design listing, typed by hand.
#include "design/rc/rc_conditions_block.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/textfile.h"
#include "support/file_bytes.h"
#include "rc_test_support.h"

using namespace korvel;
using namespace korvel::design::rc;
using rctest::TestRc;

namespace {

// Checks the lines RcConditionLines builds for the conditions block and the bytes
// PrintRcConditions adds to a file. A test takes a record from Defaults, changes the fields whose
// printed form matters, and compares the result with text put together by Head and Plus. Head
// holds the part up to the stress factors; Plus adds the shear lines, if any, and the closing
// blank lines. AnalysedUnits(0) gives kg/cm2 and t/cm2 in the text, AnalysedUnits(1) gives N/mm2.
const std::string I25(25, ' ');
const std::string I27(27, ' ');

// The default setter runs on the shared TestRc record, which is put back afterwards so that no
// other test sees the change. Fields the setter leaves alone, such as SLABY, come through from the
// shared record as it stands.
RcCondRec Defaults(int nend) {
    RcCondRec c;
    RcCondRec saved = TestRc.RcCond;
    SetDefaultCommonConditionRC(TestRc.RcCond);
    c = TestRc.RcCond;
    TestRc.RcCond = saved;
    // Set last because the common defaults do not touch NEND: 1 is long-term only, 2 seismic only,
    // 3 both.
    c.NEND = static_cast<std::int16_t>(nend);
    return c;
}

// Callers pass the number with its padding and unit, so column widths are checked too. Everything
// else is fixed at the default values, so a test that changes the main bars or the girder cover
// needs its own text.
std::vector<std::string> Head(const std::string& fc, const std::string& cover, const std::string& gamma,
                              const std::string& hoop, const std::string& stirrup) {
    return {"", "", "", "",
            I25 + "**   断  面  算  定  要  領  **",
            "",
            I25 + "コンクリート強度 Fc =" + fc,
            "",
            I25 + "ヤング係数比           15 ",
            "",
            I25 + "柱  かぶり厚さ         " + cover + "  cm ",
            I25 + "梁  かぶり厚さ          6  cm",
            I25 + "梁  複筋比           " + gamma,
            "",
            I25 + "柱 主筋        D22  ( SD345 )",
            I27 + "フープ       " + hoop,
            "",
            I25 + "梁 主筋        D22  ( SD345 )",
            I27 + "スターラップ " + stirrup,
            "",
            I25 + "( 応力の割り増し )",
            I25 + "長期 : 1.000   地震 : 1.000"};
}

// The first list comes in by value and is extended as a copy. The four blank lines end the block
// even when there are no shear lines.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    for (int i = 0; i < 4; ++i) a.emplace_back();
    return a;
}

}  // namespace

TEST(RcConditionsBlock, DefaultsLongTermOnlyHaveNoShearLines)
{
    RcCondRec c = Defaults(1);
    c.ICOL = 3;  // shear settings do not matter without seismic stresses
    c.IGIR = 2;
    const auto want = Plus(Head(" 210(kg/cm2)", " 6", "0.50", "D10  ( SD295 )", "D10  ( SD295 )"), {});
    EXPECT_EQ(RcConditionLines(rctest::AnalysedUnits(0), c), want);
    // 22 lines from Head, no shear lines and 4 closing blank lines make 26.
    EXPECT_EQ(want.size(), 26u);
}

TEST(RcConditionsBlock, BothCombinationsWithFormulaOneForBothMembers)
{
    const RcCondRec c = Defaults(3);
    EXPECT_EQ(RcConditionLines(rctest::AnalysedUnits(0), c),
              Plus(Head(" 210(kg/cm2)", " 6", "0.50", "D10  ( SD295 )", "D10  ( SD295 )"),
                   {"", I25 + "( せん断  設計 )", I25 + "柱                        Qd=QL + 2.00 Qe ",
                    I25 + "梁                        Qd=QL + 2.00 Qe "}));
}

TEST(RcConditionsBlock, SeismicWithTheSmallerOfBothFormulasAndSlabStrength)
{
    RcCondRec c = Defaults(2);
    c.ICOL = 3;
    c.ICWARI = 1;
    c.CWARI = 2;
    c.MultiLayerFlag = 0;
    c.IGIR = 3;
    c.SLABY = 3.5;
    EXPECT_EQ(RcConditionLines(rctest::AnalysedUnits(0), c),
              Plus(Head(" 210(kg/cm2)", " 6", "0.50", "D10  ( SD295 )", "D10  ( SD295 )"),
                   {"", I25 + "( せん断  設計 )", I25 + "基準強度の割増 = 1.1",
                    I25 + "柱                        Qd=QL + 2.0 Qe   と  Qo + 1.00 ΣMu/Ho  のうち 小さい値 ",
                    I25 + "柱終局モーメント計算      多段配筋無視        地震時軸力 の 割増 = 2.00",
                    I25 + "梁                        Qd=QL + 2.00 Qe   と  Qo + 1.00 ΣMu/Lo  のうち 小さい値",
                    I25 + "スラブ筋の強度            sft =   3.5 (t/cm2)"}));
}

TEST(RcConditionsBlock, SiUnitsHighStrengthShearBarsAndDirectAxialForce)
{
    // 22.5 prints as 23 and the cover 4.5 as 5, so halves go up; rounding to even would give 22
    // and 4.
    RcCondRec c = Defaults(3);
    c.FCCA = 22.5;
    c.ZHASHII = 4.5;
    c.GAMMI = 1;
    c.I3 = 3;
    c.I4 = 4;
    c.I7 = 3;
    c.I8 = 6;
    c.ICOL = 2;
    c.ICWARI = 2;
    c.MultiLayerFlag = 1;
    c.IGIR = 2;
    c.SLABY = 295;
    EXPECT_EQ(RcConditionLines(rctest::AnalysedUnits(1), c),
              Plus(Head("  23(N/mm2)", " 5", "1.00", "U 9  ( ｳﾙﾎﾞﾝ )", "U13  ( ｳﾙﾎﾞﾝ )"),
                   {"", I25 + "( せん断  設計 )", I25 + "基準強度の割増 = 1.1",
                    I25 + "柱                        Qd=Qo + 1.0 ΣMu/Ho",
                    I25 + "柱終局モーメント計算      多段配筋考慮        付加軸力  直接入力",
                    I25 + "梁                        Qd=Qo + 1.0 ΣMu/Lo",
                    I25 + "スラブ筋の強度            sft = 295.0 (N/mm2)"}));
}

TEST(RcConditionsBlock, PrintingAppendsTheBlockInShiftJis)
{
    const auto file = std::filesystem::temp_directory_path() / "korvel_rc_block_test_DSNRC";
    std::ofstream(file, std::ios::binary) << "old\r\n";
    PrintRcConditions(file.string(), rctest::AnalysedUnits(0), Defaults(1));
    const std::string bytes = korvel::testsupport::ReadBytes(file);
    std::filesystem::remove(file);
    std::string want = "old\r\n";
    // The expected text comes from RcConditionLines itself, so this test covers only appending,
    // encoding and line ends; the wording is held by the tests above.
    for (const auto& line : RcConditionLines(rctest::AnalysedUnits(0), Defaults(1))) want += textfile::Utf8ToCp932(line) + "\r\n";
    EXPECT_EQ(bytes, want);
    EXPECT_NE(bytes.find("\r\n\r\n\r\n\r\n" + std::string(25, ' ') + "**"), std::string::npos);
}
