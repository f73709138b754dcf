/*
 * Reads a text file of ratios into optional numbers and replaces such a file as a whole. Reading
 * is lenient: a missing file, or a KorvelError on the way, leaves entries empty instead of failing
 * the caller. Writing is strict and raises its failures as KorvelError.
 */
#include "design/common/ratio_file.h"

#include "design/common/listing_file.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"

namespace korvel::design {

std::vector<std::optional<double>> ReadRatioFields(const std::filesystem::path& file, std::size_t count) {
    std::vector<std::optional<double>> fields(count);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fields;
    textfile::FieldReader reader;
    try {
        reader = textfile::FieldReader(textfile::ReadLines(file));
    } catch (const KorvelError&) {
        return fields;
    }
    for (auto& field : fields) {
        try {
            // A line such as "abc" is consumed but leaves its entry empty, so the next line still
            // lands in its own place.
            const std::string text = reader.Text();
            if (numtext::IsCompleteNumber(text)) field = numtext::Val(text);
        } catch (const KorvelError&) {
            break;  // past the end: every later field is missing too
        }
    }
    return fields;
}

void WriteRatioFile(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    try {
        textfile::WriteLinesAtomic(file, lines);
    } catch (const KorvelError& e) {
        // An error that already carries a number passes unchanged; number 0 becomes
        // FileErrorNumber.
        if (e.Number() != 0) throw;
        throw KorvelError(e.what(), FileErrorNumber);
    } catch (const std::filesystem::filesystem_error& e) {
        throw KorvelError(std::string(e.what()), FileErrorNumber);
    }
}

}  // namespace korvel::design
