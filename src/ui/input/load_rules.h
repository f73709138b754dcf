// The nodal-load (PLOD) and member-load (ELOD) tables: their columns, row
// checks and drawing entries, plain functions that the load forms call and
// the tests call without them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/keywords.h"
#include "core/model.h"
#include "ui/input/node_rules.h"

namespace korvel::ui {

// --- Nodal loads ----------------------------------------------------------------

inline constexpr int PlodCols = 5;

// The header format text of the nodal-load grid by the analysis type (3 the
// plane grid) and the input units (0 t and t･m, 1 kN and kN･m, else none).
std::string PlodFormatString(std::int16_t analysisType, std::int16_t inputUnits);

// Column 1 (node) "0" and 5 characters; the loads "-0.e" and 8.
ColumnRule PlodColumnRule(int col);

// The row check of one nodal-load row (cells 0..4): the node number is
// required and lies in 1..99999; every data cell then passes the cell rule
// of its column.
std::optional<RowProblem> ValidatePlodRow(const std::vector<std::string>& cells);

// The drawn load of a stored PLOD card (load case, node, P1..P3); a field
// that is no usable number reads as 0.
core::NodalLoadRec NodalLoadEntry(const core::KeywordRecord& card);

inline constexpr const char* PlodNodeMissingMessage = "節点番号は省略できません";
inline constexpr const char* PlodNodeRangeMessage = "節点番号が入力範囲外です";

// --- Member loads ---------------------------------------------------------------

inline constexpr int ElodCols = 7;
inline constexpr const char* ElodFormatString =
    ">番号  |>要素番号|>荷重Ｐ    |>荷重タイプ|>Ｌｙ    |>Ｋ      |>ＭＧ    ";
inline constexpr int ElodKCol = 5;

// Columns 1, 3 and 6 "0" with 5, 2 and 1 characters; the others "-0.e" and 8.
ColumnRule ElodColumnRule(int col);

// The row check of one member-load row (cells 0..6): element 1..99999,
// TYPE 0..18, MG by TYPE and analysis type, then the cell rule per column.
std::optional<RowProblem> ValidateElodRow(const std::vector<std::string>& cells, std::int16_t analysisType);

// The drawn load of a stored ELOD card; a K of 0 is drawn as 1.
core::MemberLoadRec MemberLoadEntry(const core::KeywordRecord& card);

inline constexpr const char* ElodElemMissingMessage = "要素番号は省略できません";
inline constexpr const char* ElodElemRangeMessage = "要素番号が入力範囲外です";
inline constexpr const char* ElodTypeRangeMessage = "荷重タイプが入力範囲外です";
inline constexpr const char* ElodGridMgMessage = "平面格子解析の場合、ＭＧ＝０（部材座標系）のみ";
inline constexpr const char* ElodMgRangeMessage = "ＭＧが入力範囲外です";

}  // namespace korvel::ui
