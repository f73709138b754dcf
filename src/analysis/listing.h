// The analysis listing FT100 in the analysis work folder: title, control
// information, the input data (on request), node displacements, nodal
// reactions with their sums, and member end forces, in the output units.
#pragma once

#include <string>
#include <string_view>

namespace korvel::analysis {

// A number in a listing column of the form `mask`: as the mask formats it,
// with one blank put before it when its text fills the field (or runs past
// it), so that it never runs into the field before. Values that fit keep
// their columns.
std::string SeparatedField(double value, std::string_view mask);

// Writes FT100 anew with the title, the control information, the input data
// list (when SolveModel.InputListFlag is 1), the node displacements and the
// nodal reactions. Reads FT022A from AnalysisWorkFolder and FT021 and FT022
// from the model's result folder. A failure sets AnalysisErrorText to
// "エラー発生（IN DSYSOUT1）" and leaves FT100 unwritten.
void DSYSOUT1();

// Appends the member end forces to FT100, reading FT031 from the model's
// result folder. A failure sets AnalysisErrorText to
// "エラー発生（IN DSYSOUT2）".
void DSYSOUT2();

}  // namespace korvel::analysis
