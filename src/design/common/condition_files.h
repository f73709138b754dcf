// The small file steps the design families' condition readers share: the
// existence test, the quiet removal of a damaged file and the reading of a
// whole line that stops at the end of the file.
#pragma once

#include <filesystem>
#include <string>

#include "platform/field_reader.h"

namespace korvel::design {

// Reading past the last line or value of a condition file: its reader
// catches this and deletes the short file.
struct ShortConditionFile {};

// True for a regular file (a symbolic link to one counts).
bool ConditionFileExists(const std::filesystem::path& file);

// Removes a regular file quietly; a symbolic link, a folder, a missing file
// and a failure to remove are left alone.
void RemoveConditionFile(const std::filesystem::path& file);

// Line Input #: the next whole line. ShortConditionFile when no line is left.
std::string ReadLineText(textfile::FieldReader& in);

}  // namespace korvel::design
