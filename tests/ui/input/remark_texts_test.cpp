// The explanation pages, byte for byte, for every form and model variant.
#include <gtest/gtest.h>

#include <string>

#include "core/model.h"
#include "platform/numtext.h"
#include "ui/input/cond_rules.h"
#include "ui/input/elem_rules.h"
#include "ui/input/node_rules.h"
#include "ui/input/remark_texts.h"
#include "ui/input/sect_rules.h"

using korvel::ui::PlainRemarkPage;

namespace {

// Expected for analysis types 1 and 2. Lines end in CR LF except the last, which has no line end,
// and full-width and half-width blanks are mixed; an editor that trims or converts either breaks
// the comparison.
const std::string FrameNode =
    "[節点]\r\n"
    "\r\n"
    "節点数 5000以下      最大節点番号 99999以下\r\n"
    "Ｘ／Ｙ座標の単位は　ｍ　です。\r\n"
    "Ｕ：水平方向　Ｖ：鉛直方向　θ：回転\r\n"
    "境界条件　自　　由   ：０\r\n"
    "　　　　　拘　　束   ：１\r\n"
    "　　　　　バネ支持   ：２\r\n"
    "　　　　　傾斜ﾛｰﾗ支持：４ -- 傾斜ﾛｰﾗ角度を入力する\r\n"
    "\r\n"
    "（入力例）\r\n"
    "    U=1,V=1,θ=1 ---- 固定支持\r\n"
    "    U=1,V=1,θ=0 ---- ピン支持\r\n"
    "    U=1,V=2,θ=1 ---- Ｙ方向のみバネ支持\r\n"
    "    U=4,V=4,θ=0 ---- 傾斜ﾛｰﾗ角度を考慮した支点条件（回転自由）\r\n"
    "    U=4,V=4,θ=1 ---- 傾斜ﾛｰﾗ角度を考慮した支点条件（回転固定）\r\n"
    "    傾斜ﾛｰﾗ支持は、一般平面骨組み解析のときのみ有効です";

// Expected for analysis types 0 and 3. It has no support code 4, the inclined roller of the frame
// page, and unlike that page it ends with a line end.
const std::string GridNode =
    "[節点]\r\n"
    "\r\n"
    "節点数 5000以下      最大節点番号 99999以下\r\n"
    "Ｘ／Ｙ座標の単位は　ｍ　です。\r\n"
    "Ｗ：Ｚ軸方向　θx：Ｘ軸回り　θy：Ｙ軸回り\r\n"
    "境界条件　自　　由：０\r\n"
    "　　　　　拘　　束：１\r\n"
    "　　　　　バネ支持：２\r\n"
    "\r\n"
    "（入力例）\r\n"
    "    W=1,θx=1,θy=1 ---- 固定支持\r\n"
    "    W=1,θx=1,θy=0 ---- Ｙ軸回りの回転有り\r\n"
    "    W=2,θx=1,θy=1 ---- Ｚ軸方向のみバネ支持\r\n";

// The part both section pages share. It has to stay above them, because objects in one source file
// are initialised in the order of their definitions and both pages are built from this string. Its
// closing line end makes the Ｅ line start on a line of its own.
const std::string SectionHead =
    "[断面]\r\n"
    "\r\n"
    "断面数 999以下       最大断面番号 99999以下\r\n"
    " TYPE            P1        P2        P3        P4\r\n"
    " 0  直  接　　　Ａ(cm2)　 Ｉ(cm4)   ――――　 Ａｓ(cm2)\r\n"
    " 1  ＢｘＤ　　　Ｂ(cm)    Ｄ(cm)    形状係数   Ａｓ(cm2)\r\n"
    " 2  Ｈ形鋼(強軸)Ｈ(mm)    Ｂ(mm)    ｔｗ(mm)   ｔｆ(mm)\r\n"
    " 3  □形鋼(強軸)Ｈ(mm)    Ｂ(mm)    ｔｗ(mm)   ｔｆ(mm)\r\n"
    " 4  ○形鋼　　　Ｄ(mm)    ｔ(mm)    ――――    ――――\r\n"
    " 5  Ｈ形鋼(弱軸)Ｈ(mm)    Ｂ(mm)    ｔｗ(mm)   ｔｆ(mm)\r\n"
    " 6  □形鋼(弱軸)Ｈ(mm)    Ｂ(mm)    ｔｗ(mm)   ｔｆ(mm)\r\n"
    " 7  木材(強軸)　Ｂ(mm)    Ｄ(mm)    形状係数   Ａｓ(mm2)\r\n"
    " 8  木材(弱軸)　Ｂ(mm)    Ｄ(mm)    形状係数   Ａｓ(mm2)\r\n"
    " 9  溝形鋼(強軸)Ｈ(mm)    Ｂ(mm)    ｔｗ(mm)   ｔｆ(mm)\r\n"
    "10  溝形鋼(弱軸)Ｈ(mm)    Ｂ(mm)    ｔｗ(mm)   ｔｆ(mm)\r\n"
    "11  山形鋼(強軸)Ａ(mm)    Ｂ(mm)    ｔ(mm)   　ｒ１(mm)\r\n"
    "12  山形鋼(弱軸)Ａ(mm)    Ｂ(mm)    ｔ(mm)   　ｒ１(mm)\r\n"
    "\r\n"
    "※ □形鋼の断面性能は、フレーム解析時には、P4を考慮していません、断面算定時には考慮します\r\n"
    "\r\n"
    "\r\n"
    "φ：剛性増大率（TYPE=1～10で有効、TYPE=0は、1.00 固定）\r\n";

// Expected for input units 0, with the moduli in t/cm2.
const std::string SectionEngineering = SectionHead +
    "Ｅ：ヤング係数(t/cm2) Ｇ：せん断弾性係数(t/cm2)《Ｇ=0でせん断変形を無視》\r\n"
    "\r\n"
    "（参考例）\r\n"
    "　　コンクリート(Fc200) Ｅ＝ 210(t/cm2)  Ｇ＝ 90(t/cm2)\r\n"
    "　　鋼材　　　　　      Ｅ＝2100(t/cm2)  Ｇ＝810(t/cm2)";

// Expected for input units 1 and 2. The figures are not plain conversions of the other page: 1
// t/cm2 is about 98.07 N/mm2, so steel's 2100 would be about 205900 where this page gives 205000.
// The concrete example is another strength altogether, and a timber line is added.
const std::string SectionSi = SectionHead +
    "Ｅ：ヤング係数(N/mm2) Ｇ：せん断弾性係数(N/mm2)《Ｇ=0でせん断変形を無視》\r\n"
    "\r\n"
    "（参考例）\r\n"
    "　　コンクリート(Fc36) Ｅ＝ 25950(N/mm2)  Ｇ＝11540(N/mm2)\r\n"
    "　　鋼材　　　　　     Ｅ＝205000(N/mm2)  Ｇ＝79000(N/mm2)\r\n"
    "　　あかまつ（Ⅲ類）   Ｅ＝  8000(N/mm2)  Ｇ＝  533(N/mm2)";

// Names the same three loads as the header ＦＸ, ＦＹ, ＭＺ of the nodal-load grid, and adds which
// direction counts as positive.
const std::string FrameLoads =
    "[節点荷重]\r\n\r\n荷重の符号に関して\r\n"
    "　F-X : Ｘ方向荷重（右向きを＋）\r\n"
    "　F-Y : Ｙ方向荷重（上向きを＋）\r\n"
    "　M-Z : ﾓｰﾒﾝﾄ荷重（反時計回りを＋）";

// The counterpart for analysis types 0 and 3, with one force and two moments. Like the frame page
// it ends without a line end.
const std::string GridLoads =
    "[節点荷重]\r\n\r\n荷重の符号に関して\r\n"
    "　F-Z : Ｚ方向荷重（上向きを＋）\r\n"
    "　M-X : Ｘ軸ﾓｰﾒﾝﾄ荷重（反時計回りを＋）\r\n"
    "　M-Y : Ｙ軸ﾓｰﾒﾝﾄ荷重（反時計回りを＋）";

// One call of PlainRemarkPage with the page it must give. The text is a std::string so that a row
// can hold either a page shared by several variants or a literal written in place.
struct PageCase {
    const char* form;
    int analysisType;
    int inputUnits;
    const char* caption;
    std::string text;
};

}  // namespace

TEST(RemarkTexts, EveryPageByteForByteInEveryVariant)
{
    // The node and nodal-load pages go by the analysis type, where 0 gives the same page as 3. The
    // section page goes by the units: type 1 gives two different texts for units 0 and 1, while
    // type 3 with units 2 gives the second of them again. The support-spring page is the same for
    // types 1 and 2 and differs for 3.
    const PageCase cases[] = {
        {"InpUNIT", 1, 1, "入力説明 -単位-", "[単位]\r\n\r\nＳＩ単位変換係数を省力下場合 : 9.80665"},
        {"InpNODE", 0, 1, "入力説明 -節点-", GridNode},
        {"InpNODE", 1, 1, "入力説明 -節点-", FrameNode},
        {"InpNODE", 2, 0, "入力説明 -節点-", FrameNode},
        {"InpNODE", 3, 1, "入力説明 -節点-", GridNode},
        {"InpELEM", 1, 1, "入力説明 -要素-",
         "[要素]\r\n\r\n要素数 5000以下      最大要素番号 99999以下\r\nＩ端，Ｊ端：節点番号\r\nＩ端節点条件　剛：０　ピン：１\r\nＪ端節点条件　剛：０　ピン：１\r\n"
         "断面番号　　：99999以下\r\n剛域タイプ　：99999以下（無しの時は、０）\r\n"},
        {"InpSECT", 1, 0, "入力説明 -断面-", SectionEngineering},
        {"InpSECT", 1, 1, "入力説明 -断面-", SectionSi},
        {"InpSECT", 3, 2, "入力説明 -断面-", SectionSi},
        {"InpPLOD", 0, 1, "入力説明 -節点荷重-", GridLoads},
        {"InpPLOD", 1, 1, "入力説明 -節点荷重-", FrameLoads},
        {"InpPLOD", 2, 1, "入力説明 -節点荷重-", FrameLoads},
        {"InpPLOD", 3, 1, "入力説明 -節点荷重-", GridLoads},
        {"InpCLOD", 1, 1, "入力説明 -ＣＭＱ荷重-",
         "[ＣＭＱ荷重]\r\n\r\nＣＭＱ荷重の符号に関して\r\n"
         "　C   : 反時計回りを＋（両端固定の値、但し 両端ピンの場合は,0 とします）\r\n"
         "　Mo  : 下端引張を　＋（両端ピンの値）\r\n"
         "　Qo  : 上向きを　　＋（両端ピンの値）\r\n"
         "　MG  : 絶対座標系 = 1　 ,  部材座標系 = 0"},
        {"InpTLOD", 1, 1, "入力説明 -温度荷重-",
         "[温度荷重]\r\n\r\n Y1 : Ｙ軸上の正方向の点（部材座標系で入力）\r\n T1 : 点Y1の温度（度）\r\n"
         " T2 : Y1と対称な位置の点の温度（度）\r\n α : 線膨張率（参考値=0.000012）　\r\n"
         " To : 標準温度（参考値=20）\r\n J  : 軸力の考慮　する=0 , しない=1"},
        {"InpRIGD", 1, 1, "入力説明 -剛域-",
         "[剛域]\r\n\r\n λi,λj : 剛域長比\r\n         （ 0≦λi,λj＜1 かつ λi+λj＜1 ）"},
        {"InpSPRG", 1, 1, "入力説明 -支点ばね-",
         "[支点ばね]\r\n\r\n K-x : Ｘ方向のバネ定数\r\n K-y : Ｙ方向のバネ定数\r\n K-θ: 回転のバネ定数\r\n"},
        {"InpSPRG", 2, 1, "入力説明 -支点ばね-",
         "[支点ばね]\r\n\r\n K-x : Ｘ方向のバネ定数\r\n K-y : Ｙ方向のバネ定数\r\n K-θ: 回転のバネ定数\r\n"},
        {"InpSPRG", 3, 1, "入力説明 -支点ばね-",
         "[支点ばね]\r\n\r\n K-z  : Ｚ軸方向のバネ定数\r\n K-θx: Ｘ軸回りのバネ定数\r\n K-θy: Ｙ軸回りのバネ定数\r\n"},
        {"InpSPEC", 1, 1, "入力説明 -強制変位-",
         "[強制変位]\r\n\r\n S-X : Ｘ方向の強制変位\r\n S-Y : Ｙ方向の強制変位\r\n S-θ: 回転の強制変位\r\n"},
        {"InpDISP", 2, 1, "入力説明 -同一変形-", "同一変形条件\r\n\r\n 同一変形する節点番号を入力します"},
        {"InpALFA", 1, 1, "入力説明 -フレーム倍率-", "フレーム倍率\r\n\r\n フレーム倍率範囲を、Ｘ座標で入力します"},
    };
    for (const PageCase& c : cases) {
        const auto page = PlainRemarkPage(c.form, c.analysisType, c.inputUnits);
        // Must stop the test when a page is missing, as the two comparisons below read through the
        // optional.
        ASSERT_TRUE(page.has_value()) << c.form;
        EXPECT_EQ(page->caption, c.caption) << c.form << " type " << c.analysisType << " units " << c.inputUnits;
        EXPECT_EQ(page->text, c.text) << c.form << " type " << c.analysisType << " units " << c.inputUnits;
    }
}

TEST(RemarkTexts, FormsWithoutAPlainPageHaveNone)
{
    // The lower-case "inpnode" shows that form names are matched by case, and the empty name must
    // find no page either.
    for (const char* form : {"InpELOD", "InpCONT", "InpTITL", "InpSUBT", "MDIFrmMain", "inpnode", ""})
        EXPECT_FALSE(PlainRemarkPage(form, 1, 1).has_value()) << form;
}

// The limits the pages state are the program's own: the node and element
// counts are the ones the forms and the analysis hold, the section count the
// rows of the section form, and the highest node, element, section and
// rigid-zone numbers are the highest the row checks take.
TEST(RemarkTexts, TheStatedLimitsAreThoseTheProgramHolds)
{
    using namespace korvel;
    // The text is copied out because the optional holding the page is a temporary that is gone
    // after this statement; a reference into it would dangle.
    const std::string nodePage = PlainRemarkPage("InpNODE", 1, 1)->text;
    const std::string elementPage = PlainRemarkPage("InpELEM", 1, 1)->text;
    const std::string sectionPage = PlainRemarkPage("InpSECT", 1, 1)->text;
    // The number is built from the constant, so changing the capacity without the page fails here.
    // The words around it matter: a capacity of 500 would give "節点数 500以下", which is not found in
    // "節点数 5000以下", though a search for the bare number would succeed.
    EXPECT_NE(nodePage.find("節点数 " + numtext::ShortForm(core::NodeCapacity) + "以下"), std::string::npos);
    EXPECT_NE(nodePage.find("最大節点番号 99999以下"), std::string::npos);
    EXPECT_NE(elementPage.find("要素数 " + numtext::ShortForm(core::ElementCapacity) + "以下"), std::string::npos);
    EXPECT_NE(elementPage.find("最大要素番号 99999以下"), std::string::npos);
    EXPECT_NE(elementPage.find("断面番号　　：99999以下"), std::string::npos);
    EXPECT_NE(elementPage.find("剛域タイプ　：99999以下"), std::string::npos);
    // One grid row is not counted as a section, so the 999 on the page goes with 1000 grid rows.
    EXPECT_NE(sectionPage.find("断面数 " + numtext::ShortForm(ui::SectGridRows - 1) + "以下"), std::string::npos);
    EXPECT_NE(sectionPage.find("最大断面番号 99999以下"), std::string::npos);
    // Each pair of rows differs only in the number in cell 1. The row with 99999 has to pass,
    // which shows that the other cells are acceptable and that 100000 alone causes the refusal.
    EXPECT_FALSE(ui::ValidateElemRow({"", "99999", "1", "2", "0", "0", "1", "0"}).has_value());
    EXPECT_TRUE(ui::ValidateElemRow({"", "100000", "1", "2", "0", "0", "1", "0"}).has_value());

    core::AnalysisModelRec model;
    // The same analysis type the node page above was fetched with, so page and row check are
    // compared for one kind of model.
    model.AnalysisType = 1;
    EXPECT_FALSE(ui::ValidateNodeRow({"", "99999", "0", "0", "0", "0", "0"}, model).has_value());
    EXPECT_TRUE(ui::ValidateNodeRow({"", "100000", "0", "0", "0", "0", "0"}, model).has_value());
    // A TYPE 1 row in the order of the section page: Ｂ 20, Ｄ 50, shape factor 1.2, Ａｓ 0, then φ 1,
    // Ｅ 2100 and Ｇ 810.
    const std::vector<std::string> section = {"", "99999", "1", "20", "50", "1.2", "0", "1", "2100", "810"};
    EXPECT_FALSE(ui::CheckSectRow(section).problem.has_value());
    std::vector<std::string> beyond = section;
    beyond[1] = "100000";
    EXPECT_TRUE(ui::CheckSectRow(beyond).problem.has_value());
    // Both ratios are 0.1 and add up to 0.2, inside the page's limit of less than 1, so only the
    // zone number can decide. This row and the section row check the limits the element page
    // states for those two numbers, at the forms where they are defined.
    EXPECT_FALSE(ui::ValidateRigdRow({"", "99999", "0.1", "0.1"}).has_value());
    EXPECT_TRUE(ui::ValidateRigdRow({"", "100000", "0.1", "0.1"}).has_value());
}
