// The edit commands of the RC member grid on its cell texts: inserting and
// deleting lines (the row count stays, the headings stay tied to the
// elements), the element-number headings, bulk assign and add over a block,
// and the row a picked element addresses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model.h"

namespace korvel::design::rc {

// rows[r][c]: row 0 the caption row, rows 1..last the members; column 0 the
// element number.
using RcGridTexts = std::vector<std::vector<std::string>>;

// Column 0 of rows from..to (0 for from means 1, 0 for to the last row) gets
// the number of the element at that position of the element table of
// `model`, the analysed model; rows beyond the table get the empty text.
void RcRenumberRows(RcGridTexts& rows, const core::AnalysisModelRec& model, int from = 0, int to = 0);

// An empty row at r (rows r.. move one down), the last row dropped, the
// headings from r on rewritten. Outside 1..last nothing happens.
void RcInsertRow(RcGridTexts& rows, const core::AnalysisModelRec& model, int r);

// Rows a..b (either order) removed and as many empty rows appended, the
// headings from the first removed row on rewritten. The range is clipped to
// 1..last.
void RcDeleteRows(RcGridTexts& rows, const core::AnalysisModelRec& model, int a, int b);

// "一括代入": the typed text with every blank removed.
std::string RcAssignedText(std::string_view typed);
// "加算": the leading number of the cell plus that of the typed text in the
// short form (15 significant digits), no blanks. A sum beyond a double
// raises KorvelError.
std::string RcAddedText(std::string_view cell, std::string_view typed);

// Applies either to every cell of the block rows r1..r2, columns c1..c2
// (either order, clipped to the data cells: rows 1..last, columns 1..).
void RcAssignBlock(RcGridTexts& rows, int r1, int c1, int r2, int c2, std::string_view typed);
void RcAddBlock(RcGridTexts& rows, int r1, int c1, int r2, int c2, std::string_view typed);

// The row whose column 0 holds the picked element number (the first such
// row), 0 when none does.
int RcRowOfElement(const RcGridTexts& rows, int elementNumber);

// The columns a row hands over to the member parameter dialog, in order:
// for a "柱" row columns 0 to columnCount − 1 without 1, 2, 6, 7 and 8 (14
// with 19 columns, 5 with 10); for any other kind text 0, 3, 4, 5, 6, 7, 8.
std::vector<int> RcHandOverColumns(std::string_view kindText, int columnCount);

// BUF1..BUFn of row r (entry 0 unused): the cells along the walk with every
// blank removed.
std::vector<std::string> RcHandOverTexts(const RcGridTexts& rows, int r, int columnCount);

// The dialog's answer back into row r along the walk chosen by the BUF2 that
// was passed; a missing answer is the empty text.
void RcTakeBackHandOver(RcGridTexts& rows, int r, int columnCount, std::string_view passedKind,
                        const std::vector<std::string>& answer);

// "実行" becomes the empty text, anything else "実行".
std::string RcSwitchedSkipText(std::string_view text);
// "梁" becomes "柱", anything else "梁".
std::string RcSwitchedKindText(std::string_view text);
// A click on the "実行" heading: cell (1, 1) switched and copied down.
void RcSwitchAllSkips(RcGridTexts& rows);

}  // namespace korvel::design::rc
