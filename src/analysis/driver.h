// The static analysis of the current model: reading and checking the model
// file, solving every load case (the built-in solver, and the external solver
// for the load cases that need it), the result files beside the model, the
// analysis listing and its viewer; and the clearing of old results.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/input/reader.h"
#include "analysis/shared/analysis_run.h"

namespace korvel::analysis {

inline constexpr const char* NoSupportText = "支持点がありません";
inline constexpr const char* RefusedModelText =
    "入力データにエラーがあるため、解析できません。\nデータチェック（ﾃﾞｰﾀﾁｪｯｸ）でエラーを確認し、修正してください。";
inline constexpr const char* AnalysisFailedTitle = "解析失敗";

// The result files of an analysis that the drawing, the listings and the
// design lists take for the model's results. After a failed or refused
// analysis none of them remains in the analysis work folder or the result
// folder, and the listing beside the model is gone.
inline constexpr std::array<const char*, 5> AnalysisResultFiles{"FT021", "FT022", "FT022A", "FT031", "FT100"};

// What the caller of an analysis does with the model file as read, in its
// own units, as soon as it is read, refused or not, and before anything is
// solved or shown: the window layer makes it its model (core::MakeCurrentModel),
// from which the menus and the design windows go on.
using ModelReadHandler = std::function<void(const core::AnalysisModelRec& asRead)>;

// Analyses the model named by DataRoot, ProjectFolder and ModelFile, handing
// the model read to `modelRead` (an empty one raises std::logic_error before
// anything is read).
// -1: the result files are in the analysis work folder and the model's
// result folder, the listing is beside the model, the set is sealed as the
// results of the model file's bytes as read (core::SealResultSet) and the
// listing has been shown (print kind 2). 0: the model was refused (a problem
// of the input check that would make a result wrong, no support node), with a
// message, and the result set of before is left as it was (it is of another
// model, so nothing vouches for it as this one's); or the analysis failed,
// with a message, and no result file of this model remains. Every file of
// the set is replaced whole and the stamp is written last, so that a run cut
// short at any moment leaves no set that is vouched for; the temporaries of
// such a run go at the next analysis.
std::int16_t RunStaticAnalysis(const ModelReadHandler& modelRead);

// The same, with the state of the run left in `run` for the caller to read:
// the model solved (as read, in the solver's units, once the input was
// accepted), the error channel of a failed stage, the accuracy of the
// solution and the warning lines of the listing. `run` is emptied first.
std::int16_t RunStaticAnalysis(AnalysisRun& run, const ModelReadHandler& modelRead);

// Mode 0 deletes every file of the analysis work folder. Mode 1 creates the
// model's result folder when missing, takes its stamp away (what remains of
// the old set is no result from then on) and deletes from it "FT031",
// "FT021", "SIG_S", "DSNS", "DSNRC", "SIG_RC", "DSNW" and the table stamps of
// "DSNS" and "DSNW", and "SIG_RC" and "DSNW" with its stamp from the
// analysis work folder; deleting "DSNS" disables the
// design-print menu item 1, deleting "DSNRC" item 2. Other modes do nothing.
void ClearAnalysisResults(std::int16_t mode = 0);

// The problems of a model just read that keep it from being solved: every
// problem of the input check (a failed read or conversion included) but a
// failure to write the input-error file, and on a plane grid the forced
// displacements and inclined-roller codes, which only the frame solvers take.
std::vector<InputProblem> RefusalProblems(const AnalysisInputResult& input);

// Takes the stamp of the model's result set away, then deletes the result
// files of AnalysisResultFiles from the analysis work folder and the model's
// result folder, and the listing beside the model.
void RemoveAnalysisResults();

}  // namespace korvel::analysis
