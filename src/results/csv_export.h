// The CSV export of the last analysis: node displacements ("_D.CSV"), member
// end forces ("_S.CSV") and support reactions ("_R.CSV") in the model's output
// units, written into a folder the user chooses. Every result file is read
// and checked before anything is written, and a file that is not ticked is
// never created or touched.
#pragma once

#include <string>
#include <vector>

#include "core/model.h"

namespace korvel::results {

// The messages of the export.
inline constexpr const char* CsvNoFolderMessage = "出力先フォルダを指定してください";
inline constexpr const char* CsvNoNameMessage = "ファイル名を指定してください";
inline constexpr const char* CsvNotWritableMessage =
    "ファイルを書き込めませんでした\nフォルダ名またはファイル名を確認してください";
inline constexpr const char* CsvDoneMessage = "CSVファイルを作成しました";
// "解析結果ファイル " & name & " を読み込めませんでした".
std::string CsvUnreadableMessage(const std::string& resultFileName);

// The base name proposed for a model file: the name without a final ".inp"
// in any letter case ("Frame1.inp" -> "Frame1", "FRAME1.INP" -> "FRAME1").
std::string CsvBaseNameFor(const std::string& modelFile);

// The folder with a final "/" (an empty folder stays empty).
std::string WithFinalSlash(const std::string& folder);

// The force factor of the model's output units (results are in t and t·m).
double CsvForceFactor(const core::AnalysisModelRec& model);

// The result tables of the export, in output units.
struct CsvDisplacementRow {
    int Node = 0;
    int LoadCase = 0;
    double Dx = 0.0;  // cm
    double Dy = 0.0;  // cm
    double Dr = 0.0;  // rad
};
struct CsvForceRow {
    int Element = 0;
    int LoadCase = 0;
    double Values[7] = {};  // Ni, Qi, Mi, Nj, Qj, Mj, Mc
};
struct CsvReactionRow {
    int Node = 0;
    int LoadCase = 0;
    double Fx = 0.0;
    double Fy = 0.0;
    double Fr = 0.0;
};
struct CsvResults {
    std::vector<CsvDisplacementRow> Displacements;  // in file row order
    std::vector<CsvForceRow> Forces;
    std::vector<CsvReactionRow> Reactions;
};

// Reads FT021, FT031, FT022A (when present) and FT022 from the work folder
// (ending in "/") for the model. False with the message when a file (other
// than FT022A) is missing, ends before the counts are read or holds a field
// that is not a number.
bool ReadCsvResults(const core::AnalysisModelRec& model, const std::string& workFolder, CsvResults& results,
                    std::string& message);

// The lines of the three files (without line ends).
std::vector<std::string> DisplacementCsvLines(const CsvResults& results);
std::vector<std::string> ForceCsvLines(const core::AnalysisModelRec& model, const CsvResults& results);
std::vector<std::string> ReactionCsvLines(const core::AnalysisModelRec& model, const CsvResults& results);

struct CsvRequest {
    std::string Folder;    // as shown; trimmed here
    std::string BaseName;  // as typed; trimmed here
    bool Displacements = true;
    bool Forces = true;
    bool Reactions = true;
};

// The whole export: checks the folder and name, checks that every ticked
// file can be written (creating nothing), reads and checks the results, then
// writes each ticked file (CP932, CR LF; each file replaced whole, or left as
// it was when its write fails). Returns the message to show; the export
// succeeded when it is CsvDoneMessage.
std::string ExportResultCsv(const CsvRequest& request, const core::AnalysisModelRec& model,
                            const std::string& workFolder);

}  // namespace korvel::results
