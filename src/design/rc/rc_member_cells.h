// The cells of an RC member grid row read back into the member row when the
// design runs.
#pragma once

#include <string>
#include <vector>

#include "design/rc/rc_members.h"

namespace korvel::design::rc {

// The first number column (4 to 9, and 10 to 18 when icol is not 1) that the
// run cannot take: an integer column (10 to 12) whose number does not fit 16
// bits after rounding, any other whose number is too large for a double
// ("1E999"); 0 when all can be taken. cells holds the row's texts by column
// (entry 0, the element number, not read); missing entries count as empty.
int RcCellsOutOfRangeColumn(const std::vector<std::string>& cells, int icol);

// "要素番号" & the element number & "の「" & the column's caption & "」が範囲外です".
std::string RcOutOfRangeMessage(int elemNo, int column);

// The row's cells into the member: "実行" or "0" designs the member, anything
// else skips it; "柱" or "1" a column, "梁" or "0" a girder, anything else
// -1 (trimmed); other cells by their leading number (empty 0), the optional
// values empty → BlankCaseValue and LLA empty → -1, the integers rounded
// half to even. Columns 10 to 18 only when icol is not 1. ElemNo, ZL and
// Forces stay. A number too large for a double or an integer beyond 16 bits
// raises KorvelError 6 before the member changes.
void RcCellsToMember(const std::vector<std::string>& cells, int icol, RcMemberRec& member);

// Where taking the grid back stopped: row and column of the first cell the
// run cannot take (RcCellsOutOfRangeColumn), both 0 when every row was taken.
struct RcCellFault {
    int row = 0;
    int column = 0;
};

// Every data row r (rows[r], r = 1..last) into members[r], rows and members
// by position. Every row is checked first: on a fault nothing changes. Rows
// beyond the members are not read.
RcCellFault RcGridToMembers(std::vector<RcMemberRec>& members, const std::vector<std::vector<std::string>>& rows,
                            int icol);

}  // namespace korvel::design::rc
