/*
 * Turns one set of RC design conditions into the text block that heads the listing and appends it
 * there. RcConditionLines builds the whole block in memory, top to bottom, and PrintRcConditions
 * passes the result to AppendListing. The small helpers above them pad numbers and turn bar codes
 * into names through the rebar tables. Nothing is kept between calls, and the conditions are read
 * but not changed.
 */
#include "design/rc/rc_conditions_block.h"

#include "design/common/listing_file.h"
#include "design/rc/rebar_tables.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/utility.h"

namespace korvel::design::rc {

namespace {

const std::string kIndent(25, ' ');

// The text right-aligned in w characters, whole when longer.
std::string R(std::size_t w, const std::string& text) {
    // The width counts bytes, which suits the numbers passed here; Japanese text would be padded
    // wrongly.
    return text.size() >= w ? text : std::string(w - text.size(), ' ') + text;
}

std::string F(std::string_view mask, double v) { return numtext::FormatMask(v, mask); }

// Takes table codes counted from 1, so callers must shift a stored main bar size first. The two
// lookups give the nominal size and the grade number; the area is not printed.
std::string Deformed(int sizeCode, int gradeCode) {
    double area = 0;
    std::int16_t size = 0;
    std::int16_t grade = 0;
    MainBarSize(sizeCode, area, size);
    RebarGradeNumber(gradeCode, grade);
    return "D" + R(2, F("##", size)) + "  ( SD" + R(3, F("##0", grade)) + " )";
}

// Materials 1 and 2 double as grade codes for the deformed-bar table. Material 3 has its own
// table, whose codes start at 1 where the stored sizes start at 4, so a stored 5 is looked up as
// 2.
std::string ShearBar(int material, int sizeCode) {
    if (material != 3) return Deformed(sizeCode, material);
    double area = 0;
    std::int16_t size = 0;
    ShearBarSize(sizeCode - 3, area, size);
    return "U" + R(2, F("##", size)) + "  ( ｳﾙﾎﾞﾝ )";
}

}  // namespace

std::vector<std::string> RcConditionLines(const core::ModelUnits& model, const RcCondRec& c) {
    // Selects the unit label alone; the stored numbers are printed without conversion.
    const bool si = model.OutputUnits == 1;
    std::vector<std::string> out(4);
    out.push_back(kIndent + "**   断  面  算  定  要  領  **");
    out.emplace_back();
    out.push_back(kIndent + "コンクリート強度 Fc =" + R(4, F("###0", c.FCCA)) + (si ? "(N/mm2)" : "(kg/cm2)"));
    out.emplace_back();
    out.push_back(kIndent + "ヤング係数比           " + R(2, F("##", c.NN)) + " ");
    out.emplace_back();
    out.push_back(kIndent + "柱  かぶり厚さ         " + R(2, F("##", c.ZHASHII)) + "  cm ");
    out.push_back(kIndent + "梁  かぶり厚さ         " + R(2, F("##", c.ZHARII)) + "  cm");
    out.push_back(kIndent + "梁  複筋比           " + R(4, F("0.00", c.GAMMI)));
    out.emplace_back();
    // Stored sizes run from -1 to 9 and the table from 1, hence the shift: -1 (D10) becomes 1.
    out.push_back(kIndent + "柱 主筋        " + Deformed(c.I22 + 2, c.I11));
    out.push_back(kIndent + "  フープ       " + ShearBar(c.I3, c.I4));
    out.emplace_back();
    out.push_back(kIndent + "梁 主筋        " + Deformed(c.I66 + 2, c.I55));
    out.push_back(kIndent + "  スターラップ " + ShearBar(c.I7, c.I8));
    out.emplace_back();
    out.push_back(kIndent + "( 応力の割り増し )");
    out.push_back(kIndent + "長期 : " + R(4, F("0.000", c.BETA1)) + "   地震 : " + R(4, F("0.000", c.BETA2)));
    if (c.NEND == 2 || c.NEND == 3) {
        out.emplace_back();
        out.push_back(kIndent + "( せん断  設計 )");
        // Left out when both member kinds use formula 1.
        if (c.ICOL != 1 || c.IGIR != 1) out.push_back(kIndent + "基準強度の割増 = " + R(3, F("0.0", c.GCWARI)));
        const std::string column = kIndent + "柱                        ";
        if (c.ICOL == 1)
            out.push_back(column + "Qd=QL +" + R(5, F("#0.00", c.GALFA)) + " Qe ");
        else if (c.ICOL == 2)
            out.push_back(column + "Qd=Qo +" + R(4, F("#0.0", c.GNALFA)) + " ΣMu/Ho");
        else
            out.push_back(column + "Qd=QL +" + R(4, F("#0.0", c.GALFA)) + " Qe   と  Qo +" +
                          R(5, F("#0.00", c.GNALFA)) + " ΣMu/Ho  のうち 小さい値 ");
        // Ultimate moments enter through formulas 2 and 3, so their options are shown for those.
        if (c.ICOL != 1) {
            std::string line = kIndent + "柱終局モーメント計算      " +
                               (c.MultiLayerFlag != 0 ? "多段配筋考慮" : "多段配筋無視");
            if (c.ICWARI == 1)
                line += "        地震時軸力 の 割増 = " + R(4, F("0.00", c.CWARI));
            else
                line += "        付加軸力  直接入力";
            out.push_back(line);
        }
        const std::string girder = kIndent + "梁                        ";
        // Unlike the column branch, a code outside 1 to 3 prints no girder line.
        if (c.IGIR == 1)
            out.push_back(girder + "Qd=QL +" + R(5, F("#0.00", c.GALFA)) + " Qe ");
        else if (c.IGIR == 2)
            out.push_back(girder + "Qd=Qo +" + R(4, F("#0.0", c.GNALFA)) + " ΣMu/Lo");
        else if (c.IGIR == 3)
            out.push_back(girder + "Qd=QL +" + R(5, F("#0.00", c.GALFA)) + " Qe   と  Qo +" +
                          R(5, F("#0.00", c.GNALFA)) + " ΣMu/Lo" + "  のうち 小さい値");
        if (c.IGIR == 2 || c.IGIR == 3)
            out.push_back(kIndent + "スラブ筋の強度            sft = " + R(3, FormatNumberText(c.SLABY, "##0.0")) +
                          " " + (si ? "(N/mm2)" : "(t/cm2)"));
    }
    for (int i = 0; i < 4; ++i) out.emplace_back();
    return out;
}

void PrintRcConditions(const std::string& listingPath, const core::ModelUnits& model, const RcCondRec& cond) {
    design::AppendListing(listingPath, RcConditionLines(model, cond));
}

}  // namespace korvel::design::rc
