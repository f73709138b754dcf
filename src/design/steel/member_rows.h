// The texts of a steel member row in the member list's grid: a record's 40
// cell texts (columns 1 to 40; column 0, the element number, belongs to the
// list), the coded columns in both directions, and the cells read back into a
// record when the design runs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/steel/steel_records.h"

namespace korvel::steel {

// Column numbers of the member grid (0 is the element number).
enum MemberColumn : int {
    ColSkip = 1,       // "実行"
    ColRatio = 2,      // "判定値"
    ColKind = 3,       // "種別"
    ColF = 4,          // "Ｆ値"
    ColChuu = 5,       // "端/中"
    ColType = 6,       // "TYPE"
    ColFirstDim = 7,   // "H(1)" .. "r(3)": 7 + 5·(p − 1) + (H, B, D/tw/t, tf, r)
    ColScallop = 22,   // "ｽｶﾗｯﾌﾟr"
    ColWeld = 23,      // "溶接位置"
    ColJointLeft = 24, // "継手位置左", then 25 right, 26/27 face lengths, 28 XL, 29 YL
    ColBraceCount = 30,  // "小梁本数"
    ColBraceSpacing = 31,  // "小梁割付"
    ColFirstBraceGap = 32,  // "小梁間隔1" .. "小梁間隔5"
    ColDirectC = 37,   // "直接入力C"
    ColDirectLb = 38,  // "直接入力LB"
    ColMomentState = 39,  // "曲げﾓｰﾒﾝﾄの状態"
    ColMomentCurvature = 40,  // "曲げﾓｰﾒﾝﾄの曲率"
    MemberColumnCount = 41,
};

// The cells of one row: index 1..40 used, 0 (the element number) left alone.
using MemberRowTexts = std::array<std::string, MemberColumnCount>;

// A coded column's text for a code (the grid's direction 0). Columns
// without codes give the empty text.
std::string MemberToGridText(int column, int code);

// The code of a coded column's cell text (direction 1), compared exactly, no
// trimming: texts outside the column's words take its default code; the
// moment columns give no code (empty) for any other text, and so does a
// column without codes.
std::optional<std::int16_t> MemberToGridText(int column, std::string_view text, int direction);

// A number cell's text: empty for BlankCaseValue, otherwise the number's
// short form ("0.5", "235", "1E-05").
std::string ValueToGridText(double value);

// "判定値": the largest of the three position ratios with two decimals
// ("0.95", "1.00", "12.35"), a ratio the listing judges NG (1.0 or more at
// three decimals) never below 1.01; "エラー" when any is -2
// (the member's check failed), empty when none is a ratio (negative).
std::string RatioText(double left, double centre, double right);

// The 40 cell texts of a member record with its three ratios. A column's
// record (ISS 1) gets CHUU 1 on the way: a column never distinguishes end
// and centre sections.
MemberRowTexts MemberRowToTexts(SteelMemberRec& record, double left, double centre, double right);

// The cells of a row read back into the record when the design runs
// (trimmed words or digits for the coded columns, the leading number for the
// others; a "PIPE" row takes only its D and t cells). Fields the grid does
// not show keep their values. A brace count beyond the 16-bit range, or a
// number too large for a double ("1E999"), raises KorvelError 6.
void MemberTextsToRow(const MemberRowTexts& cells, SteelMemberRec& record);

// A row as the condition dialogs hand it over (the grid's cells from column
// 0, the ratio column left out) read into the record as MemberTextsToRow
// reads the cells.
void MemberBufferToRow(const std::vector<std::string>& buffer, SteelMemberRec& record);

// The rows the member grid shows: reloads the design's SteelRatio from SIG_S
// and gives the texts of rows 1 to the design's Model.ElementCount (entry 0 empty)
// from its SteelMembers, setting CHUU of every column on the way.
// SteelMembers must hold a row for every element (KorvelError 9 otherwise).
std::vector<MemberRowTexts> SteelMembersToRowTexts(SteelDesign& steel);

}  // namespace korvel::steel
