// The steel load combinations kept between passes of the steel design wizard:
// DSN.S1 in the analysis work folder, one value a line.
#pragma once

#include <filesystem>
#include <string>

#include "design/steel/steel_records.h"

namespace korvel::steel {

inline constexpr const char* kSteelCombinationVersion = "00002";
// The most combinations the load-combination form holds.
inline constexpr int kMaxSteelCombinations = 20;

std::filesystem::path SteelCombinationFilePath();

// NLoad := loadCaseCount (the analysed model's), NEND := 1, every face flag
// and factor 0.
void SetDefaultSteelCombinations(SteelCondRec& cond, int loadCaseCount);

// Fills NLoad, NEND, FaceFlag and Factor of the conditions from DSN.S1. A missing
// file gives the defaults; a foreign version, a load-case count other than
// loadCaseCount (the analysed model's) or a short file deletes the file and
// gives the defaults, without a message. Any
// other read error (no number, outside 16 bits, a combination count below 0
// or above 20) shows its message, keeps the file and gives the defaults.
void LoadSteelCombinations(SteelCondRec& cond, int loadCaseCount);

// Replaces DSN.S1 with the conditions' combinations (through a temporary
// file); a failure raises KorvelError and leaves the old file.
void WriteSteelCombinations(const SteelCondRec& cond);

// "エラー番号 " & the number with its sign place & "KORVEL でエラーが発生しました。 "
// & CR & the description.
std::string SteelReadErrorMessage(int number, const std::string& description);

}  // namespace korvel::steel
