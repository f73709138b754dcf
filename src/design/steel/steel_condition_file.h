// The steel condition file DSN.S2 in the analysis work folder: the eleven
// global options and defaults of the steel member check that the conditions
// dialog edits, kept from one run of the program to the next.
#pragma once

#include <string>
#include <vector>

#include "design/steel/steel_records.h"

namespace korvel::steel {

inline constexpr const char* SteelConditionFileName = "DSN.S2";
inline constexpr const char* SteelConditionFormatCode = "00002";

// AnalysisWorkFolder followed by "DSN.S2", blanks trimmed at both ends.
std::string SteelConditionFilePath();

// Sets the eleven condition fields to the in-memory defaults: IWELD, IHABA,
// JFace, KWEB, CHUU 0, SCARAP 35, GAS1 and GAS2 1.25, FCH 2.4 whatever the
// units, StdYear 2005, AllCasePrint false. NLoad, NEND, Factor and FaceFlag
// are left alone.
void SetDefaultSteelConditions(SteelCondRec& cond);

// What LoadSteelConditions found.
enum class SteelConditionSource {
    File,           // the file's values
    NoFile,         // no file: the defaults
    DeletedFormat,  // a first value other than "00002": deleted, the defaults
    DeletedShort,   // fewer than ten values: deleted, the defaults
    ReadFailure,    // a value that cannot be read: the defaults, the file kept
};

struct SteelConditionLoad {
    SteelConditionSource source = SteelConditionSource::File;
    // For ReadFailure: the error number (13 not a number or truth word, 6 too
    // large for its field, 75 the file cannot be read) and its description.
    int errorNumber = 0;
    std::string description;
};

// Fills the condition fields from DSN.S2, or from the defaults (see
// SteelConditionSource). Values are separated by line ends, blanks or
// commas; a file that ends after its tenth value gives StdYear 2005, one
// that ends after its eleventh AllCasePrint false. Ranges are not checked.
// Never raises for a bad file; the other fields of cond are left alone.
SteelConditionLoad LoadSteelConditions(SteelCondRec& cond);

// The message of a ReadFailure: "エラー番号 ", the number with one leading
// blank, the source "KORVEL", " でエラーが発生しました。 ", CR and the
// description.
std::string SteelConditionReadMessage(const SteelConditionLoad& load);

// The twelve lines of the file: the format code, the values in plain form
// (" 35 ", " 1.25 ") and the word True or False.
std::vector<std::string> SteelConditionFileLines(const SteelCondRec& cond);

// Writes the twelve lines into DSN.S2 through a temporary file renamed over
// the old one; raises KorvelError when it cannot, the old file intact.
void WriteSteelConditions(const SteelCondRec& cond);

}  // namespace korvel::steel
