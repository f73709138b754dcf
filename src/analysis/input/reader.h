// The model-file reader: reads a saved model file, runs the input check and
// returns the model as read and converted to the solver's units, the model an
// analysis solves. It changes no shared model: a caller that opens the model
// read hands it to core::MakeCurrentModel itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model.h"

namespace korvel::analysis {

// What kind of fault a problem of the input check is, so that a caller can
// decide which problems keep a model from being solved.
enum class InputProblemKind {
    ReadFailure,         // the model file is missing or cannot be read: nothing was read
    BadEncoding,         // a line that is not valid CP932 was skipped
    FieldCount,          // a data line with the wrong number of fields was skipped
    TooManyFields,       // a data line with more than 101 fields was skipped
    NumberRange,         // an item number outside 1..99999
    ValueRange,          // a number too large for its field, integer or Double (not stored)
    MissingNode,         // an element end, spring, forced-displacement or group node not defined before
    ZeroLength,          // an element of length 0
    SpringCode,          // a spring constant on a direction without spring code 2 (set to 0)
    GroupLimit,          // a same-displacement group above 100 nodes, or more than 20 groups
    DuplicateNumber,     // a node, element or section number defined twice
    UndefinedSection,    // an element whose section does not exist
    UndefinedRigidZone,  // an element whose rigid-zone type does not exist
    UndefinedLoadTarget, // a load on a node or element that does not exist
    LoadCaseRange,       // a load case outside 1..LoadCaseCount
    Control,             // no control data, analysis type, load-case count or inclined-roller field out of range
    SectionType,         // a section type outside 0..12
    UnknownCode,         // a restraint code, end condition, member-load type or load coordinate system the solver does not know
    UnitFactor,          // a negative unit factor
    ModelSize,           // more than 5000 nodes or elements
    Conversion,          // the conversion to solver units gave a number out of range
    ErrorFile,           // "InputErr.txt" could not be written
    GroupOverlap,        // a node in two same-displacement groups
    NegativeStiffness,   // a negative E, G, area, shear area or second moment of area on a section card
    SectionDimension,    // section dimensions that make no shape (a negative height, a wall thicker than half the width)
    BadNumber,           // a numeric field that is not one complete finite number ("NaN", "0x10", "1e999", "1e-400")
    SectionStiffness,    // an element whose section has no Young's modulus (E <= 0) or a negative shear modulus
    RigidZoneLength,     // an element whose rigid zones leave no flexible length (λi + λj >= 1), or one too short
    RigidZoneRatio,      // a rigid-zone ratio outside 0 ≦ λ < 1 on its card
    FrameFactor,         // a frame factor of 0 or less
    InclinedRoller,      // a frame node coded 4 (inclined roller) while the control data have no inclined rollers
    ProjectedLoad,       // a member load in global axes on a member without length in that axis's projection
};

struct InputProblem {
    InputProblemKind Kind = InputProblemKind::ReadFailure;
    std::string Message;  // the line as "InputErr.txt" holds it
};

struct AnalysisInputResult {
    bool Read = false;  // the model file was read: AsRead and Model hold it
    std::vector<InputProblem> Problems;
    // The model as read, in its own units (the input units of its UNIT line).
    core::AnalysisModelRec AsRead;
    // The model read, converted to the solver's units: the model an analysis
    // of this file solves. Usable is false when nothing was read or the
    // conversion went out of range; no analysis may run on Model then.
    core::AnalysisModelRec Model;
    bool Usable = false;
};

// Most fields a data line may have.
constexpr int MaxLineFields = 101;

// Reads the model file at `modelFile`. The input check always runs and its
// problems are returned in the order they were found; with checkInput the
// same messages are also written, one per line, to WorkFolder "InputErr.txt"
// (an empty file when there are none). A file that is missing or cannot be
// read gives no usable model.
AnalysisInputResult ReadAnalysisInput(const std::string& modelFile, bool checkInput = true);

// The same with the folder of "InputErr.txt" given (ending with "/").
AnalysisInputResult ReadAnalysisInput(const std::string& modelFile, bool checkInput,
                                      const std::string& errorFolder);

// The model record that ReadAnalysisInput reads from a model file of these
// bytes (in the model's own units, its arrays at their capacity, as
// core::MakeCurrentModel makes it), without the input check's file. Section
// tables that the reading has to load are emptied again afterwards.
core::AnalysisModelRec ModelRecordOf(const std::string& bytes);

// Cuts a data line at its commas into fields 1..n (each trimmed of blanks)
// and returns n. The list is made anew with at least the entries 0..101, all
// empty; a line with more fields gets a longer list. "a,,b" gives 3 fields,
// "a,b," 3 (the last empty), a line without a comma 1.
int SplitCommaFields(std::string_view line, std::vector<std::string>& fields);

}  // namespace korvel::analysis
