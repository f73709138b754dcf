/*
 * Turns RC member rows into the texts of the list's grid, and the run and kind cells back into
 * codes. RcMembersToGridRows loads the ratios, then has RcMemberRowTexts build each row from the
 * cell helpers. Column order is shared by the header string, the column count and the row texts,
 * so they must change together. The member list also compares these row texts to find typed
 * values, so a change of format can alter what counts as typed.
 */
#include "design/rc/rc_member_rows.h"

#include "design/rc/rc_ratio.h"
#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::design::rc {

// Ten columns are the element number and nine values; the long layout adds nine more.
int RcMemberGridColumns(int icol) { return icol == 1 ? 10 : 19; }

std::string RcMemberGridFormat(int icol, const std::string& forceUnitLabel) {
    std::string format = ">要素番号|>実行  |>判定値  |>種別  |>Ｂ(cm)    |>Ｄ(cm)    ";
    format += "|>Ｉﾌｪｰｽ長(m)|>Ｊﾌｪｰｽ長(m)|>スラブ筋量 ";
    format += "|>長期修正軸力";
    // The unit joins the axial force heading, so it must come before the next "|" opens a column.
    format += forceUnitLabel;
    if (icol != 1) {
        format += "|>柱圧縮時状態|>柱引張時状態|>柱全主筋本数|>圧縮時付加軸力|>引張時付加軸力";
        format += "|>圧縮時柱頭ΣMb|>引張時柱頭ΣMb|>圧縮時柱脚ΣMb|>引張時柱脚ΣMb";
    }
    return format;
}

std::string RcMemberToGridText(int column, int code) {
    if (column == RcColSkip) return code == 0 ? "実行" : "";
    // Any code but 0 reads as a column, including the −1 MemberKind gives for a missing node.
    if (column == RcColKind) return code == 0 ? "梁" : "柱";
    return "";
}

std::optional<std::int16_t> RcMemberToGridText(int column, std::string_view text, int direction) {
    if (column == RcColSkip && direction != 0) return text == "実行" ? 0 : 1;
    if (column == RcColKind && direction == 1) return text == "梁" ? 0 : 1;
    return std::nullopt;
}

// Only the blank marker empties the cell; a 0 still shows as a number.
std::string BlankCellText(double value) {
    if (value == BlankCaseValue) return "";
    return numtext::ShortForm(value);
}

std::string RcRatioText(double ratio) {
    // Two decimals, always: ratios side by side read alike.
    if (ratio > 0) return numtext::FormatMask(ratio, "#0.00");
    // Failure and NG are codes at or below zero, reached only after positive ratios have returned.
    if (ratio == RcRatioFailed) return "エラー";
    if (RcRatioNotSatisfied(ratio)) return "NG";
    return "------";
}

std::vector<std::string> RcMemberRowTexts(const RcMemberRec& m, double ratio, int icol) {
    const int count = RcMemberGridColumns(icol) - 1;
    // Index 0, the element number's cell, is left empty here.
    std::vector<std::string> t(static_cast<std::size_t>(count) + 1);
    t[RcColSkip] = RcMemberToGridText(RcColSkip, m.Skip);
    t[RcColRatio] = RcRatioText(ratio);
    t[RcColKind] = RcMemberToGridText(RcColKind, m.ISS);
    t[RcColWidth] = BlankCellText(m.BB);
    t[RcColDepth] = BlankCellText(m.DD);
    t[RcColFaceI] = BlankCellText(m.XA);
    t[RcColFaceJ] = BlankCellText(m.XB);
    t[RcColSlabBars] = BlankCellText(m.SlabBars);
    t[RcColAxialCorrection] = BlankCellText(m.AxialCorrection);
    if (icol != 1) {
        t[RcColMechCompression] = numtext::ShortForm(m.IMECHA[1]);
        t[RcColMechTension] = numtext::ShortForm(m.IMECHA[2]);
        t[RcColMainBars] = m.LLA == -1 ? std::string() : numtext::ShortForm(m.LLA);
        t[RcColEaxCompression] = BlankCellText(m.EAX[1]);
        t[RcColEaxTension] = BlankCellText(m.EAX[2]);
        t[RcColYield1Compression] = BlankCellText(m.YIELD1[1]);
        t[RcColYield1Tension] = BlankCellText(m.YIELD1[2]);
        t[RcColYield2Compression] = BlankCellText(m.YIELD2[1]);
        t[RcColYield2Tension] = BlankCellText(m.YIELD2[2]);
    }
    return t;
}

std::vector<std::vector<std::string>> RcMembersToGridRows(RcDesign& design) {
    // Must come before the ratios are read below.
    LoadSaveRcRatio(design, 0);
    const std::vector<RcMemberRec>& members = design.RcMembers;
    const std::vector<double>& ratios = design.RcRatio;
    const int n = design.Model.ElementCount < 0 ? 0 : design.Model.ElementCount;
    std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(n) + 1);
    for (int e = 1; e <= n; ++e) {
        const auto i = static_cast<std::size_t>(e);
        // Too few member rows is an error, whereas a missing ratio is merely passed as 0.
        if (i >= members.size()) throw KorvelError("インデックスが有効範囲にありません。", 9);
        const double ratio = i < ratios.size() ? ratios[i] : 0.0;
        rows[i] = RcMemberRowTexts(members[i], ratio, design.RcCond.ICOL);
    }
    return rows;
}

}  // namespace korvel::design::rc
