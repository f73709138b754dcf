// Models of the program's first file generation: a set of plain text files in
// one folder named by a path prefix (folder and model name) followed by "ft"
// and a three-digit file number. Reading one for the browser's summary and
// converting one into a model file of the current format. Nothing is ever
// written into a first-version folder: a missing numbered file reads as its
// default contents (counts 0, one load case, analysis code 0).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvel::project::ver1 {

// The file of number n for a path prefix: prefix & "ft" & n in three digits.
std::string Ver1FileName(const std::string& prefix, int number);
// The existing file of number n, its name matched without letter case inside
// the prefix's folder; nothing when there is none.
std::optional<std::filesystem::path> FindVer1File(const std::string& prefix, int number);

// What the browser's summary and thumbnail show of a first-version model.
// Arrays hold entries 0 to the count, entry 0 unused.
struct Ver1Model {
    std::optional<std::string> Title;  // ft077's first item, when ft077 exists
    std::int32_t NodeCount = 0;
    std::vector<std::int32_t> NodeNo{0};
    std::vector<double> NodeX{0.0}, NodeY{0.0};
    std::int32_t ElementCount = 0;
    std::vector<std::int32_t> ElemNo{0}, ElemNodeI{0}, ElemNodeJ{0}, ElemSection{0};
    std::int32_t SectionCount = 0;
    std::int32_t LoadCaseCount = 1;
    std::int32_t RigidZoneCount = 0;
    std::int32_t NodeSpringCount = 0;
    std::int16_t AnalysisType = 1;  // 1 plane frame, 2 with groups, 3 plane grid
    std::int32_t FrameFactorCount = 0;
    std::int32_t EndSpringCount = 0;
};

// The model's values at the time of the last ReadVer1Model.
inline std::string FtTitle;
inline std::int32_t FtNodeCount = 0;
inline std::int32_t FtElementCount = 0;
inline std::int32_t FtSectionCount = 0;
inline std::int32_t FtLoadCaseCount = 0;
inline std::int32_t FtRigidZoneCount = 0;
inline std::int32_t FtNodeSpringCount = 0;
inline std::int16_t FtAnalysisType = 0;
inline std::int32_t FtFrameFactorCount = 0;
inline std::int32_t FtEndSpringCount = 0;

// Reads the model with path prefix folder & name. A damaged file (too few
// values, a value that is not a number, a negative count, an unknown
// analysis code) raises KorvelError with a message naming the file. Sets
// the Ft* values above (FtTitle only when ft077 exists).
Ver1Model ReadVer1Model(const std::string& folder, const std::string& name);

// The analysis kind of an analysis code: 0 -> 1, 1 -> 2, 2 -> 3.
std::int16_t AnalysisKindOfCode(std::int32_t code);

// The model name in a path: blanks at both ends removed, everything up to the
// first ":" and up to the last "/" or "\\" dropped, and a name holding ".kor"
// cut before it to at most three characters.
std::string ModelNameFromPath(const std::string& path);

// The lines of the model file converted from the first-version model with
// the path prefix (DECISIONS: numbers in their short form). A damaged file
// raises KorvelError naming it.
std::vector<std::string> ConvertVer1Lines(const std::string& prefix);

// Answers a question (Yes = true).
using AskYesNo = std::function<bool(const std::string& question)>;

enum class ConvertResult { Written, Declined };

// Why a target path is refused, or "" when it is acceptable: empty, a
// folder, or a name not ending ".inp".
std::string TargetRefusal(const std::string& target);

// Converts the model with path prefix `source` into the model file `target`.
// A refused target or a damaged source raises KorvelError and writes
// nothing; a missing target folder is created (one level) after Yes to the
// folder question, No returns Declined and writes nothing. The file is
// written whole and renamed over an existing target.
ConvertResult ConvertVer1Model(const std::string& source, const std::string& target, const AskYesNo& ask);

// The folder question for a missing target folder.
std::string FolderQuestion(const std::string& folder);

}  // namespace korvel::project::ver1
