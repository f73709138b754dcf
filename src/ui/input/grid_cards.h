// Grid rows and keyword cards: the card of a row, the cells of a card, the
// last data row, the row-number text and the text the add command writes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/keywords.h"

namespace korvel::ui {

// The card of one grid row (cells 0..Cols-1, column 0 the row number, not
// stored): the keyword's key, Count = Cols - 1, field k the text of column k
// without blanks, or "0" where that leaves nothing.
core::KeywordRecord RowToCard(const std::string& keyword, const std::vector<std::string>& cells);

// The cells a card fills in a grid of `cols` columns: (column, text without
// blanks) for each field k that holds a value, k <= cols - 1.
std::vector<std::pair<int, std::string>> CardCells(const core::KeywordRecord& card, int cols);

// The card of a row that was filled from the card `filled` (cell c showing
// field c + firstField - 1, as CardCells and the tab forms fill it), made as
// `card` from the row's cells as they are now: a field whose cell still shows
// what `filled` put there is written as `filled` holds it (a field it did not
// have, left blank, stays absent instead of becoming "0"), a field whose cell
// was typed, pasted or cleared is `card`'s, and `filled`'s fields past the
// grid's last column stay as they were read. Fields before firstField are
// `card`'s; absent fields at the end are dropped. So a row nobody changed is
// written as it was read, and one changed and changed back again too.
core::KeywordRecord KeepReadFields(core::KeywordRecord card, const core::KeywordRecord& filled,
                                   const std::vector<std::string>& cells, int firstField = 1);
// The rule of KeepReadFields for any form: fields firstField..lastShown are
// `filled`'s where unchanged(field) says the form still shows what it showed
// when it was filled from it, fields after lastShown are `filled`'s.
core::KeywordRecord KeepFieldsAsRead(core::KeywordRecord card, const core::KeywordRecord& filled, int firstField,
                                     int lastShown, const std::function<bool(int field)>& unchanged);

// The last row of 1..rows-1 whose column-1 text without blanks is not
// empty; 0 when there is none.
int LastDataRow(int rows, const std::function<std::string(int row)>& column1Text);

// A row with no data: every cell after the row number is blank (left, say,
// above a paste that started below the first row).
bool RowIsBlank(const std::vector<std::string>& cells);
// What the row check adds when the failing row is blank: the row, and how
// to go on ("\r\n3 行目は空白です。…").
std::string BlankRowAdvice(int row);

// Column 0 of a row: its number after one blank (" 1").
std::string RowNumberText(int row);

// The add command's new text of a cell: the number at the start of the
// cell's text (blanks skipped, 0 when there is none) plus that of the
// answer, in the short number form without blanks (0.1 + 0.2 gives "0.3").
std::string AddedText(std::string_view cell, std::string_view answer);

// True when the keyword's work file, read as a form reads it, holds the
// same cards as `cards` (numbers compared by value, a missing field taken
// as 0): writing them would change nothing. Groups none of which has a node
// count as no groups (the group form shows one empty group for a model
// without groups). The keyword card table and the drawing flags are left as
// they were.
bool WorkFileHoldsCards(const std::string& keyword, const std::vector<core::KeywordRecord>& cards);

// A data cell's number: the number at the start of its text with every
// blank removed, 0 when there is none.
double CellValue(std::string_view text);

}  // namespace korvel::ui
