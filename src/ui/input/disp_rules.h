// The same-displacement groups (DISP): one card per group, its number and
// then its node numbers. The group form shows one node per grid row; these
// plain functions split the cards into such rows, join the rows back into
// one card per group, and check a row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/keywords.h"
#include "ui/input/load_case_tabs.h"
#include "ui/input/node_rules.h"

namespace korvel::ui {

inline constexpr int DispCols = 2;
inline constexpr const char* DispFormatString = ">番号  |>節点番号";
// Groups 1..DispMaxGroups have a tab.
inline constexpr int DispMaxGroups = 20;

// Column 1 (node) "0" and 5 characters.
ColumnRule DispColumnRule(int col);

// The row check of one group row (cells 0..1): the node number is required
// and lies in 1..99999, then passes the cell rule of its class.
std::optional<RowProblem> ValidateDispRow(const std::vector<std::string>& cells);

struct DispSplit {
    // The highest group number among the cards of groups 1..DispMaxGroups,
    // 0 when there is none.
    int GroupCount = 0;
    // One two-field card (group, node as loaded) per node, entry 0 unused:
    // the nodes of each group in card order, several cards of one group
    // appending theirs. Cards of other group numbers give none.
    std::vector<core::KeywordRecord> Rows;
};

// Splits DISP cards 1..count (entry 0 unused) into node rows.
DispSplit SplitGroupCards(const std::vector<core::KeywordRecord>& cards, std::int32_t count);

// One card per group 1..groupCount in ascending order: the group number,
// then field 2 of each stored row of its tab; a group without rows is its
// number alone.
std::vector<core::KeywordRecord> JoinGroupTabs(const TabStore& store, int groupCount);

// The group count a count box's text gives: its leading number rounded to
// the nearest integer (a half to the even one) and held to 1..DispMaxGroups.
int GroupCountOfText(const std::string& text);

inline constexpr const char* DispNodeMissingMessage = "節点番号は省略できません";
inline constexpr const char* DispNodeRangeMessage = "節点番号が入力範囲外です";

}  // namespace korvel::ui
