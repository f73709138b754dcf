// The frame of a steel or RC design run around its members: the listing and
// the ratio file begun from scratch in the analysis work folder, a failed
// write of either undone, and the design data files, the listing and the
// ratio file copied into the model's result folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvel::design {

// The title of the run's messages.
inline constexpr const char* kDesignRunTitle = "断面算定";

// The program's folders as the run finds them.
struct DesignRunFolders {
    std::string Work;  // the analysis work folder, ending in "/"
    // The model's result folder (asked after the members); KorvelError when
    // the model has none, and nothing is copied.
    std::function<std::string()> ResultFolder;
    // Removes a file (or a link, never its target); nothing for a folder.
    std::function<void(const std::string& path)> RemoveFile;
};

// The family's files in the work folder.
struct DesignRunFiles {
    std::string Listing;             // "DSNS", "DSNRC"
    std::string RatioFile;           // "SIG_S", "SIG_RC"
    std::vector<std::string> Copies;  // the files copied, in this order
};

// What the family does inside the frame.
struct DesignRunSteps {
    // Writes the listing (the path given) and the ratio file: the
    // conditions block, one member check per row that is not skipped. A
    // failed write raises KorvelError with the file-error number.
    std::function<void(const std::string& listingPath)> DesignMembers;
    // After a failed write: the ratios as though nothing was designed.
    std::function<void()> ForgetRatios;
};

// Removes the listing (its path trimmed of blanks) and the ratio file, then
// designs the members. A failed write removes both again, forgets the
// ratios, shows "断面算定結果を書き込めませんでした" and the listing path and
// gives false; any other KorvelError goes to the caller. Then copies the
// files into the result folder, which is never created, and gives whether
// every copy was made (a failed copy shows the files not copied).
bool RunDesignListing(const DesignRunFolders& folders, const DesignRunFiles& files, const DesignRunSteps& steps);

}  // namespace korvel::design
