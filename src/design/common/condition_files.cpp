/*
 * Tests and removes files through error codes instead of exceptions, and turns running out of
 * lines into ShortConditionFile.
 */
#include "design/common/condition_files.h"

#include <system_error>

namespace korvel::design {

namespace fs = std::filesystem;

bool ConditionFileExists(const fs::path& file)
{
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

void RemoveConditionFile(const fs::path& file)
{
    std::error_code ec;
    // symlink_status does not follow a link, so a link to a regular file fails this test and
    // stays.
    if (fs::is_regular_file(fs::symlink_status(file, ec))) fs::remove(file, ec);
}

std::string ReadLineText(textfile::FieldReader& in)
{
    if (in.NoLinesLeft()) throw ShortConditionFile{};
    return in.Line();
}

}  // namespace korvel::design
