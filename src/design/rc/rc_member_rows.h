// The texts of an RC member row in the member list's grid: the caption
// format string, the coded columns in both directions, the number cells and
// the row texts of every member (column 0, the element number, belongs to
// the list).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/rc/rc_design.h"

namespace korvel::design::rc {

// Column numbers of the member grid.
enum RcMemberColumn : int {
    RcColSkip = 1,             // "実行"
    RcColRatio = 2,            // "判定値"
    RcColKind = 3,             // "種別"
    RcColWidth = 4,            // "Ｂ(cm)"
    RcColDepth = 5,            // "Ｄ(cm)"
    RcColFaceI = 6,            // "Ｉﾌｪｰｽ長(m)"
    RcColFaceJ = 7,            // "Ｊﾌｪｰｽ長(m)"
    RcColSlabBars = 8,         // "スラブ筋量"
    RcColAxialCorrection = 9,  // "長期修正軸力" and the force unit
    RcColMechCompression = 10, // "柱圧縮時状態"
    RcColMechTension = 11,     // "柱引張時状態"
    RcColMainBars = 12,        // "柱全主筋本数"
    RcColEaxCompression = 13,  // "圧縮時付加軸力"
    RcColEaxTension = 14,      // "引張時付加軸力"
    RcColYield1Compression = 15,  // "圧縮時柱頭ΣMb"
    RcColYield1Tension = 16,      // "引張時柱頭ΣMb"
    RcColYield2Compression = 17,  // "圧縮時柱脚ΣMb"
    RcColYield2Tension = 18,      // "引張時柱脚ΣMb"
};

// The grid's column count: 10 when the column shear design is formula 1
// (icol 1), 19 otherwise (with the column-mechanism columns).
int RcMemberGridColumns(int icol);

// The grid's format string with the force unit caption of "(t)"
// ("(t)    ", "(kN)   ", ...) after "長期修正軸力".
std::string RcMemberGridFormat(int icol, const std::string& forceUnitLabel);

// A coded column's text for a code (direction 0): column 1 "実行" for 0 and
// the empty text otherwise, column 3 "梁" for 0 and "柱" otherwise; the empty
// text for every other column.
std::string RcMemberToGridText(int column, int code);

// The code of a coded cell text (reading back): column 1 (any direction but
// 0) "実行" 0 and anything else 1; column 3 (direction 1) "梁" 0 and anything
// else 1. No code (empty) for other columns and directions.
std::optional<std::int16_t> RcMemberToGridText(int column, std::string_view text, int direction);

// A number cell: empty for BlankCaseValue, otherwise the number's short
// form ("0.5", "60", "1E-05").
std::string BlankCellText(double value);

// "判定値": a ratio above 0 with the mask "#0.0#" ("0.95", "1.0",
// "12.35"), "エラー" for a member that ended with an error block, "NG" for
// one whose result block states a failure, "------" otherwise.
std::string RcRatioText(double ratio);

// The cells 1..count of one row (entry 0 empty): count is 18, or 9 when
// icol is 1. LLA −1 gives an empty cell.
std::vector<std::string> RcMemberRowTexts(const RcMemberRec& member, double ratio, int icol);

// The rows the grid shows: reloads the design's RcRatio from SIG_RC and
// gives the texts of rows 1 to the design's Model.ElementCount (entry 0 empty)
// from its RcMembers with its RcCond.ICOL. A member missing from RcMembers
// raises KorvelError 9.
std::vector<std::vector<std::string>> RcMembersToGridRows(RcDesign& design);

}  // namespace korvel::design::rc
