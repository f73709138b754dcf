/*
 * Turns the texts of grid rows into member rows, all or nothing. RcGridToMembers first passes each
 * row to RcCellsOutOfRangeColumn and stops at the first fault, then converts the rows with
 * RcCellsToMember on a copy that replaces the members at the end. Check and conversion read the
 * cells through the same helpers, Number and Integer, so a cell that passes the check also
 * converts. icol decides in both whether the columns after the axial correction are read.
 */
#include "design/rc/rc_member_cells.h"

#include <algorithm>
#include <optional>

#include "design/rc/rc_member_rows.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

namespace korvel::design::rc {

namespace {

// A row shorter than the grid is allowed: a column beyond its end reads as the empty text.
std::string Cell(const std::vector<std::string>& cells, int column) {
    const auto i = static_cast<std::size_t>(column);
    return i < cells.size() ? cells[i] : std::string();
}

std::string Trimmed(const std::vector<std::string>& cells, int column) {
    return zentil::TrimBlanks(Cell(cells, column));
}

// Whatever error the number reader raises leaves here as error 6, which the range check turns into
// a column and RcCellsToMember passes on to its caller.
double Number(const std::vector<std::string>& cells, int column) {
    try {
        return numtext::Val(Cell(cells, column));
    } catch (const KorvelError&) {
        throw KorvelError("オーバーフローしました。", 6);
    }
}

// An optional value: empty is not given.
double Optional(const std::vector<std::string>& cells, int column) {
    // A typed 0 stays a given value: "0" gives 0, while "" or blanks alone give BlankCaseValue.
    return Trimmed(cells, column).empty() ? BlankCaseValue : Number(cells, column);
}

// An empty bar count becomes -1 so that it differs from a typed 0; the other integer columns read
// empty as 0. nullopt means the rounded number does not fit: "2.5" gives 2, "40000" gives nullopt.
std::optional<std::int16_t> Integer(const std::vector<std::string>& cells, int column) {
    if (column == RcColMainBars && Trimmed(cells, column).empty()) return std::int16_t{-1};
    return numtext::TryRoundInt16(Number(cells, column));
}

const char* Caption(int column) {
    switch (column) {
    case RcColKind: return "種別";
    case RcColWidth: return "Ｂ(cm)";
    case RcColDepth: return "Ｄ(cm)";
    case RcColFaceI: return "Ｉﾌｪｰｽ長(m)";
    case RcColFaceJ: return "Ｊﾌｪｰｽ長(m)";
    case RcColSlabBars: return "スラブ筋量";
    case RcColAxialCorrection: return "長期修正軸力";
    case RcColMechCompression: return "柱圧縮時状態";
    case RcColMechTension: return "柱引張時状態";
    case RcColMainBars: return "柱全主筋本数";
    case RcColEaxCompression: return "圧縮時付加軸力";
    case RcColEaxTension: return "引張時付加軸力";
    case RcColYield1Compression: return "圧縮時柱頭ΣMb";
    case RcColYield1Tension: return "引張時柱頭ΣMb";
    case RcColYield2Compression: return "圧縮時柱脚ΣMb";
    case RcColYield2Tension: return "引張時柱脚ΣMb";
    default: return "";
    }
}

}  // namespace

int RcCellsOutOfRangeColumn(const std::vector<std::string>& cells, int icol) {
    // A kind the list cannot show would come back as "柱" after the run, and
    // the next run would check a girder as a column.
    const std::string kind = Trimmed(cells, RcColKind);
    // The kind is tested before the numbers, so a row with a bad kind and a bad width reports the
    // kind. An empty kind is refused too.
    if (kind != "柱" && kind != "梁" && kind != "1" && kind != "0") return RcColKind;
    const int last = icol == 1 ? RcColAxialCorrection : RcColYield2Tension;
    // The walk relies on the column constants being consecutive, with the three integer columns in
    // one run from RcColMechCompression to RcColMainBars.
    for (int c = RcColWidth; c <= last; ++c) {
        try {
            if (c >= RcColMechCompression && c <= RcColMainBars) {
                if (!Integer(cells, c)) return c;
            } else {
                (void)Number(cells, c);
            }
        } catch (const KorvelError&) {
            return c;
        }
    }
    return 0;
}

std::string RcOutOfRangeMessage(int elemNo, int column) {
    return "要素番号" + numtext::ShortForm(elemNo) + "の「" + Caption(column) + "」が範囲外です";
}

void RcCellsToMember(const std::vector<std::string>& cells, int icol, RcMemberRec& member) {
    // The work is done on a copy, so an exception from any cell leaves the caller's member
    // untouched.
    RcMemberRec m = member;
    const std::string skip = Trimmed(cells, RcColSkip);
    m.Skip = (skip == "実行" || skip == "0") ? 0 : 1;
    const std::string kind = Trimmed(cells, RcColKind);
    m.ISS = (kind == "柱" || kind == "1") ? 1 : (kind == "梁" || kind == "0") ? 0 : -1;
    m.BB = Number(cells, RcColWidth);
    m.DD = Number(cells, RcColDepth);
    m.XA = Number(cells, RcColFaceI);
    m.XB = Number(cells, RcColFaceJ);
    m.SlabBars = Number(cells, RcColSlabBars);
    m.AxialCorrection = Optional(cells, RcColAxialCorrection);
    // With icol 1 these fields keep what the member held before; they are not cleared.
    if (icol != 1) {
        std::int16_t values[3] = {};
        for (int c = RcColMechCompression; c <= RcColMainBars; ++c) {
            const std::optional<std::int16_t> v = Integer(cells, c);
            if (!v) throw KorvelError(RcOutOfRangeMessage(m.ElemNo, c), 6);
            // Columns 10, 11 and 12 land in entries 0, 1 and 2.
            values[c - RcColMechCompression] = *v;
        }
        m.IMECHA[1] = values[0];
        m.IMECHA[2] = values[1];
        m.LLA = values[2];
        m.EAX[1] = Optional(cells, RcColEaxCompression);
        m.EAX[2] = Optional(cells, RcColEaxTension);
        m.YIELD1[1] = Optional(cells, RcColYield1Compression);
        m.YIELD1[2] = Optional(cells, RcColYield1Tension);
        m.YIELD2[1] = Optional(cells, RcColYield2Compression);
        m.YIELD2[2] = Optional(cells, RcColYield2Tension);
    }
    member = std::move(m);
}

RcCellFault RcGridToMembers(std::vector<RcMemberRec>& members, const std::vector<std::vector<std::string>>& rows,
                            int icol) {
    // Entry 0 is the caption row on one side and unused on the other, and last is exclusive: 5
    // rows and 4 members take rows 1 to 3.
    const std::size_t last = std::min(rows.size(), members.size());
    for (std::size_t r = 1; r < last; ++r)
        if (const int c = RcCellsOutOfRangeColumn(rows[r], icol); c != 0) return {static_cast<int>(r), c};
    std::vector<RcMemberRec> taken = members;
    for (std::size_t r = 1; r < last; ++r) RcCellsToMember(rows[r], icol, taken[r]);
    members = std::move(taken);
    return {};
}

}  // namespace korvel::design::rc
