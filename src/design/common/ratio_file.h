// The ratio files of the design runs (SIG_S, SIG_RC in the analysis work
// folder): one number per line, read back field by field.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvel::design {

// The first `count` fields of the ratio file in order: a complete number, or
// nothing for a field that is not one or that the file no longer holds. A
// missing or unreadable file gives `count` empty fields.
std::vector<std::optional<double>> ReadRatioFields(const std::filesystem::path& file, std::size_t count);

// Replaces the ratio file atomically with the lines. A failed write raises
// KorvelError 75 (FileErrorNumber) and leaves the old file.
void WriteRatioFile(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace korvel::design
