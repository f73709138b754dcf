// The tables of the CMQ and temperature loads (CLOD, TLOD) and of the plain
// condition forms: rigid-zone types (RIGD), support springs (SPRG), frame
// factors (ALFA) and forced displacements (SPEC). Their columns, header texts
// and row checks are plain functions that the forms call and the tests call
// without them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/input/node_rules.h"

namespace korvel::ui {

// --- CMQ loads ------------------------------------------------------------------

inline constexpr int ClodCols = 8;
inline constexpr const char* ClodFormatString =
    ">番号  |>要素番号|>Ｃｉ    |>Ｍｏ    |>Ｃｊ    |>Ｑｉ    |>Ｑｊ    |>ＭＧ    ";

// Column 1 (element) "0" and 5 characters, 7 (MG) "0" and 1, the others
// "-0.e" and 8.
ColumnRule ClodColumnRule(int col);

// Element 1..99999 (required), MG 0..1, then the cell rule per column.
std::optional<RowProblem> ValidateClodRow(const std::vector<std::string>& cells);

// --- Temperature loads ------------------------------------------------------------

inline constexpr int TlodCols = 8;
inline constexpr const char* TlodFormatString =
    ">番号  |>要素番号|>Ｙ１(cm)|>Ｔ１(℃)|>Ｔ２(℃)|>α(1/℃)|>Ｔｏ(℃)|>Ｊ      ";

// The same classes and lengths as the CMQ table: column 7 is J.
ColumnRule TlodColumnRule(int col);

// Element 1..99999 (required), J 0..1, then the cell rule per column.
std::optional<RowProblem> ValidateTlodRow(const std::vector<std::string>& cells);

inline constexpr const char* TlodJRangeMessage = "Ｊが入力範囲外です";

// --- The plain condition forms ---------------------------------------------------

// Column 1 "0" and 5 characters, every later column "-0.e" and 8 (RIGD,
// SPRG, SPEC).
ColumnRule PlainConditionColumnRule(int col);

// Rigid-zone types.
inline constexpr int RigdCols = 4;
inline constexpr const char* RigdFormatString = ">番号  |>剛域タイプ番号|>λｉ    |>λｊ    ";
// Type 1..99999 (required), 0 <= λi < 1, 0 <= λj < 1 and λi + λj < 1 (the sum
// in double precision), then the cell rule per column.
std::optional<RowProblem> ValidateRigdRow(const std::vector<std::string>& cells);

inline constexpr const char* RigdTypeMissingMessage = "剛域タイプ番号は省略できません";
inline constexpr const char* RigdTypeRangeMessage = "剛域タイプ番号が入力範囲外です";
inline constexpr const char* RigdLambdaIMessage = "λｉが入力範囲外です";
inline constexpr const char* RigdLambdaJMessage = "λｊが入力範囲外です";
inline constexpr const char* RigdLambdaSumMessage = "λｉ＋λｊ＜１";

// Support springs.
inline constexpr int SprgCols = 5;
// The header by the analysis type (3 the plane grid) and the input units (0
// t and cm, 1 kN and mm, else none).
std::string SprgFormatString(std::int16_t analysisType, std::int16_t inputUnits);
// Node 1..99999 (required), then the cell rule per column.
std::optional<RowProblem> ValidateSprgRow(const std::vector<std::string>& cells);

inline constexpr const char* NodeMissingMessage = "節点番号は省略できません";
inline constexpr const char* NodeRangeMessage = "節点番号が入力範囲外です";

// Frame factors.
inline constexpr int AlfaCols = 4;
inline constexpr const char* AlfaFormatString = ">番号  |>Ｘ１      |>Ｘ２      |>倍率α    ";
// Every column "-0.e" and 8 characters.
ColumnRule AlfaColumnRule(int col);
// X1, X2 and α required, then the cell rule per column.
std::optional<RowProblem> ValidateAlfaRow(const std::vector<std::string>& cells);

inline constexpr const char* AlfaX1MissingMessage = "Ｘ１は省略できません";
inline constexpr const char* AlfaX2MissingMessage = "Ｘ２は省略できません";
inline constexpr const char* AlfaFactorMissingMessage = "倍率αは省略できません";

// Forced displacements.
inline constexpr int SpecCols = 6;
// The header by the input units (0 and 1 with units, else none).
std::string SpecFormatString(std::int16_t inputUnits);
// Node 1..99999 (required), the load case a whole number 1..loadCaseCount
// (required), then the cell rule per column.
std::optional<RowProblem> ValidateSpecRow(const std::vector<std::string>& cells, int loadCaseCount);

inline constexpr const char* SpecCaseMissingMessage = "荷重ケースは省略できません";
inline constexpr const char* SpecCaseRangeMessage = "荷重ケースが入力範囲外です";

}  // namespace korvel::ui
