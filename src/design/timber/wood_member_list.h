// The timber member list as plain data: the texts of one member's grid row,
// the settling of the members when the list opens and the 実行 toggles.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "design/timber/wood_design.h"

namespace korvel::design::timber {

inline constexpr int WoodListColumns = 12;
inline const std::array<std::string, WoodListColumns> WoodListHeaders = {
    "要素番号", "節点i-j", "実行", "判定", "種別", "圧縮/引張", "樹種ｸﾞﾚｰﾄﾞ", "断面", "Ｎ時", "Ｍ時", "座屈長(mm)", "ｼｽﾃﾑ係数"};
// The width samples of the columns. The judgement column is as wide as its
// widest text, "エラー".
inline const std::array<std::string, WoodListColumns> WoodListSamples = {
    "要素番号", " 要素番号 ", " 実行 ", " エラー ", " 上弦材 ", " 圧縮/引張 ", " D．Fir-L 1級      ", " 3-212        ",
    " Ｎ時 ", " Ｍ時 ", " 座屈長(mm) ", " ｼｽﾃﾑ係数 "};

// The grid texts of member i (1..MemberCount). KindKnown is false for a kind
// outside 0..4: its cell keeps what it showed.
struct WoodGridRow {
    std::array<std::string, WoodListColumns> Cells;
    bool KindKnown = true;
};
WoodGridRow WoodMemberGridRow(const WoodDesignRec& rec, int i);
// Rows 1..MemberCount.
std::vector<WoodGridRow> WoodMembersToGridRows(const WoodDesignRec& rec);

// The Fsys column: "#0.00" of a number text, the text as stored otherwise.
std::string WoodFsysText(const std::string& fsys);

// Toggles Run of member i; a header click (i = 0) toggles member 1 and gives
// its new Run to every member. Result stays.
void ToggleWoodRun(WoodDesignRec& rec, int i);

}  // namespace korvel::design::timber
