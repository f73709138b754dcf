// The copy of a design run's files from the analysis work folder into the
// model's result folder, the last step of every design run.
#pragma once

#include <string>
#include <vector>

namespace korvel::design {

// Copies the file into the folder under the same name, through a temporary
// file renamed over the old copy, so that a failure leaves the old copy as
// it was. False when anything failed (an empty folder name included); the
// folder is never created.
bool CopyIntoFolder(const std::string& source, const std::string& folder, const std::string& name);

// Copies each named file of the work folder into the result folder. When a
// copy fails, shows "断面算定結果を結果フォルダにコピーできませんでした", the
// folder and the name of every file that failed (critical icon, the title)
// and gives false.
bool CopyDesignResults(const std::string& work, const std::string& folder, const std::vector<std::string>& names,
                       const std::string& title);

}  // namespace korvel::design
