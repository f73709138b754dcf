// The node table's columns and row check, and the drawing entry of a row:
// plain functions that the node form calls and the tests call without it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/view_data.h"

namespace korvel::ui {

// A failed row check: the column to select and the message (without "！！！").
struct RowProblem {
    int col = 0;
    std::string message;
};

struct ColumnRule {
    std::string charClass;
    int maxLength = 8;
};

struct NodeColumns {
    int Cols = 7;
    std::string FormatString;
};

// The columns by the model: plane grid (analysis type 3), or plane frame
// without or with inclined rollers (a roller flag other than 0 counts as 1).
NodeColumns NodeColumnsFor(const core::AnalysisModelRec& model);

// The character class and typed-length limit of a node column.
ColumnRule NodeColumnRule(int col);

// The row check of one node row (cells 0..Cols-1), columns from 0 upwards,
// the first failure only.
std::optional<RowProblem> ValidateNodeRow(const std::vector<std::string>& cells, const core::AnalysisModelRec& model);

// The drawing entry of a node row that passed the check.
core::ViewNodeRec NodeViewEntry(const std::vector<std::string>& cells);

inline constexpr const char* NodeNumberMissingMessage = "節点番号は省略できません";
inline constexpr const char* NodeNumberRangeMessage = "節点番号が入力範囲外です";
inline constexpr const char* GridCodeMessage = "０：自由　１：拘束　２：バネ支支持　のみ入力可能です";
inline constexpr const char* FrameCodeMessage = "０：自由　１：拘束　２：バネ支持  のみ入力可能です";
inline constexpr const char* RollerCodeMessage = "０：自由　１：拘束　２：バネ支持  ４．傾斜ﾛｰﾗ支持　のみ入力可能です";
// A plane frame without inclined rollers: code 4 is taken once the control
// data allow inclined rollers.
inline constexpr const char* RollerCodeNeedsControlMessage =
    "４：傾斜ﾛｰﾗ支持は、コントロールの「傾斜ローラの有無」を「1：有り」にすると入力できます";
inline constexpr const char* RollerRuleMessage =
    "傾斜ﾛｰﾗ支持の場合は、(U=4, V=4, θ=0) または (U=4, V=4, θ=1) を指定してください";

}  // namespace korvel::ui
