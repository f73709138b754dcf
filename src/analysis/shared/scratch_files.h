// The solver's files in the analysis work folder: reading their values in
// order, and writing the displacement file FT021 and the reaction files FT022
// and FT022A that every solver path leaves.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/shared/analysis_run.h"
#include "analysis/shared/case_matrix.h"
#include "core/model.h"

namespace korvel::analysis {

// AnalysisWorkFolder followed by the bare file name ("FT008", "FT021" ...).
std::filesystem::path WorkFile(std::string_view name);

// The solver's files are ordinary files: a link, a FIFO, a device or a
// folder in the place of one is never opened (a FIFO would wait for ever for
// its other end) and raises KorvelError naming it. A missing file passes.
void RequireOrdinaryFile(const std::filesystem::path& file);
// Opens an ordinary file for reading ("rb") or for writing in place ("wb":
// made when missing, emptied), never through a link and never waiting on a
// FIFO; anything else in its place raises KorvelError, and so does a missing
// file to read ("ファイル <name> がありません").
std::FILE* OpenOrdinaryFile(const std::filesystem::path& file, const char* mode);
// The bytes of an ordinary file (opened as OpenOrdinaryFile opens it).
std::string ReadOrdinaryFile(const std::filesystem::path& file);
// Replaces an ordinary file (or makes it) with the bytes, through a
// temporary file renamed over it: a failure (a full disk) raises KorvelError
// and leaves the old file as it was.
void ReplaceOrdinaryFile(const std::filesystem::path& file, std::string_view bytes);
// The same for lines (CP932, each followed by CR LF).
void ReplaceOrdinaryFile(const std::filesystem::path& file, const std::vector<std::string>& lines);

// Reads a solver file value by value; blanks, commas and line ends separate
// values. A missing file, a value that is not a number and reading past the
// last value raise KorvelError naming the file.
class ScratchReader {
public:
    explicit ScratchReader(std::string_view name);
    double Number();
    // A value that must be a whole number within 32 bits.
    int Integer();

private:
    std::string m_name;
    std::string m_text;       // the whole file
    std::size_t m_line = 0;   // lines ended before m_pos
    std::size_t m_pos = 0;
};

// Deletes a file of the analysis work folder; a file that is missing or
// cannot be deleted raises KorvelError.
void DeleteWorkFile(std::string_view name);

// Sets FtLoadCaseCount to `firstValue`, the first value of FT008, and returns
// it; a negative count raises KorvelError.
int TakeLoadCaseCount(AnalysisRun& run, int firstValue);

// One value on a plain line: " 5 ", "-.5 ". A NaN or infinity raises KorvelError.
std::string ValueLine(double v);
// Appends ValueLine(v) and its line end (CR LF) to a file's text.
void AppendValueLine(std::string& text, double v);

// FT021 and FT031 hold one value per line. The process remembers, for the
// text it wrote last to each (by file name), the value every line reads back
// as and the text's length and 128-bit digest, not the text itself: a file
// "holds the remembered text" when its length and digest are the text's (a
// file that differs from it passes for it only by a digest collision).
// Writes the values, one per line in the plain form, streamed to a
// temporary file (never held whole) renamed over the file, and puts the value
// each line reads back as into `readBack` (count values) when it is given (an
// infinity for a line that would not read back: it rounds beyond the largest
// Double); a NaN or infinity raises KorvelError before the file is touched. A
// file that already holds the remembered text of these very values is left as
// it is. A failure to write (a full disk) raises KorvelError and leaves the
// old file as it was; so does anything but an ordinary file in its place.
void WriteValueLines(std::string_view name, const double* values, std::size_t count, double* readBack = nullptr);
// The first `count` values of the file when it holds the text remembered for
// it, every line of which reads back, and that text held at least `count`
// values; else false (nothing read: the caller reads the file).
bool TakeRememberedValues(std::string_view name, double* values, std::size_t count);
// The same for `file`, the file itself or a copy of it: the values
// remembered for `name` (FT021, FT031), the values a reader of `file` would
// take, in order; else null. Valid until the next write of that name.
const double* RememberedValuesIn(std::string_view name, const std::filesystem::path& file, std::size_t count);
// Replaces every value by the value its line reads back as (as writing the
// file and reading it back would); a value equal to the one the same line of
// the text written last reads back as is that value already. What is
// remembered of the file is left as it is: the file is not touched. A NaN or
// infinity raises KorvelError, and so does a line that would not read back
// ("オーバーフローしました").
void KeepValueLinePrecision(std::string_view name, double* values, std::size_t count);
// Forgets the remembered texts and values, keeping their storage (for
// timing a run that has nothing to copy, as after a change of the model).
void ForgetWrittenValueFiles();

// FT008: the load-case count, then for every load case, node position and
// direction the load-vector entry times the node's frame factor.
void WriteLoadFile(const core::AnalysisModelRec& model, const CaseMatrix& loads);

// FT021: for every load case, every equation, one value per line.
void WriteDisplacementFile(const CaseMatrix& displacements);
// Reads FT021 of `cases` load cases of `equations` values each.
CaseMatrix ReadDisplacementFile(int cases, int equations);
// The same, telling whether the values are those remembered of the file
// (which was found to hold their text).
CaseMatrix ReadDisplacementFile(int cases, int equations, bool& remembered);
// FT021 written back with the values ReadDisplacementFile gave (`remembered`
// as it told): left as it is where they are still the values remembered of
// the file, each of which writes its own line again, so that the file, found
// to hold their text when they were read, already holds what would be
// written; else WriteDisplacementFile.
void WriteDisplacementFileBack(const CaseMatrix& displacements, bool remembered);

// The node positions whose three restraint codes are not all 0, in node-table order.
std::vector<int> ReactionPositions(const core::AnalysisModelRec& model);

// FT022 (per load case, per reaction node: the node number and its three
// reactions on one line) and FT022A (the load-case count, the reaction-node
// count and the reaction nodes' numbers, one per line).
void WriteReactionFiles(const core::AnalysisModelRec& model, const CaseMatrix& reactions);
// Reads FT022 into a table by load case and equation (entries of other nodes 0).
CaseMatrix ReadReactionFile(const core::AnalysisModelRec& model, int cases);

// FT031: for every load case, every element position, the seven values N(I),
// Q(I), M(I), N(J), Q(J), M(J), M(C), one per line. The table holds them by
// load case and slot 7·(e − 1) + k.
void WriteMemberForceFile(const CaseMatrix& forces);
// The same for a table that is not needed afterwards: its storage becomes
// what is remembered of the file (no second table of that size is touched).
void WriteMemberForceFile(CaseMatrix&& forces);
CaseMatrix ReadMemberForceFile(int cases, int elements);
// True when `text` is the text remembered for FT031 (the lines of plain
// forms WriteMemberForceFile wrote last in this process; compared by length
// and digest) and that text held `values` values.
bool IsLastMemberForceText(std::string_view text, long long values);
// True when FT031 of AnalysisWorkFolder holds that remembered text of
// `values` values (the file digested in blocks, not read whole).
bool MemberForceFileHoldsLastText(long long values);
// Every value of the table as a solver file gives it back: the value of its
// 15-digit plain form. A NaN or infinity raises KorvelError.
void KeepFilePrecision(CaseMatrix& values);
// KeepFilePrecision of a table of member forces through KeepValueLinePrecision
// of FT031.
void KeepMemberForcePrecision(CaseMatrix& forces);
// True when the values of the member-force file written last in this process
// are remembered (KeepMemberForcePrecision then passes over the values that
// the file holds already).
bool MemberForcesRemembered();

}  // namespace korvel::analysis
