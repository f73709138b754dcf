// The member file DSN.S3 in the analysis work folder: the member rows of the
// steel member list kept from one design run to the next (one value per
// plain line: a format line, a count line, then one block per member).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "design/steel/steel_records.h"

namespace korvel::steel {

// AnalysisWorkFolder & "DSN.S3", trimmed of blanks.
std::filesystem::path MemberFilePath();

// The format code of a member file's first line: "00002" 2, "00003" 3,
// "00004" 4; another line whose leading number is 2 (a bare "2") 2; 0 when
// the line is not recognised.
int MemberFileFormat(std::string_view firstLine);

// Sizes AxialCorr to 0..nLoad and Forces to (0..nLoad, 0..10), every value
// 0 (no BlankCaseValue), as the readers and the loading leave a row before
// filling it.
void SizeCasesZero(SteelMemberRec& record, int nLoad);

// The first line of the member file (its format line). Raises KorvelError
// 62 for an empty file, 53 when it is missing, 75 when it cannot be read.
std::string ReadMemberFileFormatLine(const std::filesystem::path& path);

// Read the member file `path` into records 1..count (entry 0 unused). count
// comes in holding the model's element count and goes out holding the file's
// count line. Every entry has AxialCorr and Forces sized for nLoad (the
// conditions' load cases), all 0; a block whose load-case count differs from
// nLoad leaves them 0. An
// entry beyond the end of the file stays empty (ElemNo 0). FCH is corrected
// for the output units of `model`. ReadMemberListV3 reads the formats "00002"
// (no CHUU line) and "00003" and keeps the count when the file ends after its
// format line; ReadMemberListV4 reads "00004" with the two moment lines.
// Raises KorvelError 62 when the file ends inside a block, 13 at a line that
// is not a number, 6 at an integer beyond its field, and 53 when the file
// cannot be read.
void ReadMemberListV3(const std::filesystem::path& path, int& count, std::vector<SteelMemberRec>& records,
                      int nLoad, const core::ModelUnits& model);
void ReadMemberListV4(const std::filesystem::path& path, int& count, std::vector<SteelMemberRec>& records,
                      int nLoad, const core::ModelUnits& model);

// The "00004" lines of the member file for the design's member rows: the
// format line, the design's Model.ElementCount and one block per row with the
// conditions' NLoad load cases. A row whose per-case arrays are smaller than
// NLoad raises KorvelError 9.
std::vector<std::string> MemberFileLines(const SteelDesign& steel);

// Replaces the member file with MemberFileLines through a temporary file,
// then the marks of the values typed into its rows beside it
// (design::WriteTypedMarks); a failure leaves the old file as it was and
// raises KorvelError 75.
void WriteMemberList(const SteelDesign& steel);

// The marks of the rows whose marks are known, by element number.
std::vector<std::pair<std::int32_t, design::TypedMarks>> TypedMarksOf(const SteelDesign& steel);

}  // namespace korvel::steel
