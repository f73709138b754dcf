// The analysis listing FT100 in the analysis work folder: title, control
// information, the input data (on request), node displacements, nodal
// reactions with their sums, and member end forces, in the output units.
#pragma once

#include <string>
#include <string_view>

#include "analysis/shared/analysis_run.h"
#include "platform/utility.h"

namespace korvel::analysis {

// A number in a listing column of the form `mask`: as the mask formats it,
// with one blank put before it when its text fills the field (or runs past
// it), so that it never runs into the field before. Values that fit keep
// their columns.
std::string SeparatedField(double value, std::string_view mask);
// (AppendSeparatedNumberText appends the same for a mask read once.)

// Writes FT100 anew with the title, the control information, the input data
// list (when the run's model has InputListFlag 1), the node displacements and the
// nodal reactions. Reads FT022A from AnalysisWorkFolder and FT021 and FT022
// from the model's result folder; the values of FT021 are taken from memory
// instead when the file holds the text this process wrote last as the work
// file FT021 (the same values its lines read back as; the run's
// ListedDisplacementsFromMemory tells which). The listing is
// streamed to the file, never held whole. A failure sets AnalysisErrorText to
// "エラー発生（IN DSYSOUT1）" and leaves FT100 as it was.
void DSYSOUT1(AnalysisRun& run);

// Appends the member end forces to FT100, reading FT031 from the model's
// result folder (or taking its values from memory, as DSYSOUT1 takes those
// of FT021; ListedMemberForcesFromMemory tells which). A failure sets AnalysisErrorText to "エラー発生（IN DSYSOUT2）"
// and leaves FT100 as it was.
void DSYSOUT2(AnalysisRun& run);

}  // namespace korvel::analysis
