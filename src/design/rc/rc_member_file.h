// The RC member file DSN.RC3 in the analysis work folder: the member rows of
// the RC member list kept from one design run to the next (one value per
// plain line: the format line "00003", a count line, then 18 lines per
// member).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "design/rc/rc_members.h"

namespace korvel::design::rc {

// The format line the file starts with.
inline constexpr const char* kRcMemberFileVersion = "00003";

// AnalysisWorkFolder & "DSN.RC3", trimmed of blanks.
std::filesystem::path RcMemberFilePath();

// What the reader found in a member file.
struct RcMemberFileContents {
    std::string version;  // the first item as text ("" for an empty file)
    int count = 0;        // the count line; the caller's default when the file ends after the version
    // Records 1..count (entry 0 unused); a record beyond the end of the file
    // stays empty (ElemNo 0). Forces and ZL are never in the file.
    std::vector<RcMemberRec> records;
};

// Reads `path`. Only the version is read when it is not "00003". `defaultCount`
// stands for the count when the file ends after its version line. Raises
// KorvelError 62 when the file ends inside a record, 13 at a value that is not
// a number, 6 at a value beyond its field (16 bits; the element number 32
// bits), and 53 when the file is missing or cannot be read.
RcMemberFileContents ReadRcMemberFile(const std::filesystem::path& path, int defaultCount);

// The lines of the member file for the member rows: "00003", the element
// count of the analysed model (elementCount) and 18 lines for each entry
// 1..element count.
std::vector<std::string> RcMemberFileLines(const std::vector<RcMemberRec>& members, int elementCount);

// Replaces the member file with RcMemberFileLines(members, elementCount)
// through a temporary file, then the marks of the values typed into the rows
// beside it (WriteTypedMarks); a failure leaves the old file as it was and
// raises KorvelError 75.
void WriteRcMemberFile(const std::vector<RcMemberRec>& members, int elementCount);

}  // namespace korvel::design::rc
