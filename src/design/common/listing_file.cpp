/*
 * Appends text blocks to a listing and gives write failures one error number, by which
 * RunDesignListing tells them from other errors. PrintDesignError sends its block through
 * AppendListing, so it fails in the same way.
 */
#include "design/common/listing_file.h"

#include <filesystem>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace korvel::design {

void AppendListing(const std::string& path, const std::vector<std::string>& lines) {
    try {
        textfile::AppendLines(path, lines);
    } catch (const KorvelError& e) {
        // A KorvelError that already carries a number passes unchanged; only number 0 becomes
        // FileErrorNumber.
        if (e.Number() != 0) throw;
        throw KorvelError(e.what(), FileErrorNumber);
    } catch (const std::filesystem::filesystem_error& e) {
        // Without this conversion a filesystem_error would slip past the KorvelError handler in
        // RunDesignListing.
        throw KorvelError(std::string(e.what()), FileErrorNumber);
    }
}

void PrintDesignError(const std::string& path, std::int32_t memberNo, const std::string& message,
                      const std::string& detail) {
    const std::string rule = " " + std::string(74, '#');
    std::vector<std::string> lines{" ", rule,
                                   "   部材番号 " + numtext::FormatPattern("#", memberNo) +
                                       " の断面算定中にエラーが発生しました。",
                                   "   " + message};
    if (detail.find_first_not_of(' ') != std::string::npos) lines.push_back("   " + detail);
    lines.push_back(rule);
    lines.push_back(" ");
    AppendListing(path, lines);
}

}  // namespace korvel::design
