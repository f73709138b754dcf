// Appending to a design listing. A failure to write raises KorvelError with
// the file-error number 75.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::design {

inline constexpr int FileErrorNumber = 75;

// Appends the lines (CP932, CR LF) to the listing, creating the file (never
// a folder) when missing.
void AppendListing(const std::string& path, const std::vector<std::string>& lines);

// Appends the error block of a member whose data a check cannot work with:
// a blank line, a rule, the member number, the message, the detail (left out
// when it holds only half-width blanks), the rule and a blank line.
void PrintDesignError(const std::string& path, std::int32_t memberNo, const std::string& message,
                      const std::string& detail);

}  // namespace korvel::design
