// The run of the external solver program: its control file "ANAKOR.CTL", the
// start of anaKorvel by its fixed path in the analysis work folder, the wait
// for its end and the test of what it left.
#pragma once

#include <cstddef>
#include <string>

#include "analysis/external/deck_tables.h"
#include "analysis/shared/analysis_run.h"

namespace korvel::analysis {

inline constexpr const char* SolverControlFileName = "ANAKOR.CTL";
inline constexpr const char* SolverProgramName = "anaKorvel";
inline constexpr const char* SolverOutputFileName = "FT999.OUT";
inline constexpr const char* SolverErrorFileName = "FT999.ERR";

// Trims programFolder and ends it with "/" (in the caller's variable too),
// deletes the outputs of the previous run (FT999.OUT, FT999.ERR and the
// measured accuracy FT999.ACC in AnalysisWorkFolder, FOR030 to FOR032 in
// WorkFolder), writes ANAKOR.CTL in AnalysisWorkFolder, starts programFolder
// & "anaKorvel" without a shell and without arguments, with
// AnalysisWorkFolder as its working folder, and waits for its end. The
// current folder of this process does not change.
// A control file that cannot be written, a program that cannot be started, a
// non-zero exit or an end by a signal, an error file, or a missing result
// table or accuracy sets AnalysisErrorText ("エラー発生（IN
// RunExternalSolver）") and AnalysisErrorDetail with what went wrong (the
// solver's own message included). A stiffness that the solver's rounding
// lost is taken into AnalysisAccuracy as an error beyond measure at its node
// and direction (the caller judges it: JudgeAccuracy), with the accuracy
// refusal's text (AccuracyRefusalText of the run's model) as AnalysisErrorDetail.
// The solver's messages name the nodes of `deck` (the tables of the deck in
// the folder) in the model's terms.
void RunExternalSolver(AnalysisRun& run, std::string& programFolder, const DeckTables& deck);

// RunExternalSolver in two halves, so that the program can run while this
// process does other work. StartExternalSolver does everything up to the
// start of the program and returns the run (its process id; 0 when the start
// failed, with AnalysisErrorText set as RunExternalSolver sets it).
// FinishExternalSolver waits for that run's end and tests what it left, with
// RunExternalSolver's failures; a run of 0 is not waited for.
int StartExternalSolver(AnalysisRun& run, std::string& programFolder);
void FinishExternalSolver(AnalysisRun& run, int solverRun, const DeckTables& deck);

// Sets the part of this process's heap that the external path's tables are
// about to take for `cases` load cases of `model` (the deck's tables, the
// result tables read, the cases' results and the member forces, several
// times the values of the model's nodes and members in every case) in huge
// pages (solver/heap_pages.h): those tables are each touched for the first
// time, and a large model's first touches otherwise cost more than the
// path's arithmetic. A small model needs no such help.
void PrepareHeapForExternalCases(const core::AnalysisModelRec& model, std::size_t cases);

// Starts a program by its path, with no arguments and the given working
// folder, and waits for its end. Returns its exit status (0 to 255), or
// raises KorvelError when it cannot be started or ends by a signal.
int ShellAndWait(const std::string& programPath, const std::string& workingFolder);
// ShellAndWait in two halves: the start, giving the process id, and the wait
// for the end of that process, giving its exit status. The same failures.
int StartProgram(const std::string& programPath, const std::string& workingFolder);
int WaitForProgram(int processId);

}  // namespace korvel::analysis
