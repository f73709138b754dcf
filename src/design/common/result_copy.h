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
// Copies the files (paths) into the folder under their own names as one set
// (fileset::ReplaceTogether): the folder holds all the old copies or all the
// new ones, whenever the program stops. False when anything failed; then no
// copy was replaced.
bool CopyIntoFolderTogether(const std::vector<std::string>& sources, const std::string& folder);

// Copies the named files of the work folder into the result folder as one set,
// the files `removed` going from it with them: a design run's conditions,
// member data, listing, its stamp and ratios replace the previous run's
// together, so that the result folder never holds a listing beside another
// run's ratios or member data. When the set cannot be replaced (a file
// missing, a write that fails, no folder), shows
// "断面算定結果を結果フォルダにコピーできませんでした", the folder and the name of
// every file of the set (critical icon, the title), leaves the previous set
// as it was and gives false.
bool CopyDesignResults(const std::string& work, const std::string& folder, const std::vector<std::string>& names,
                       const std::string& title, const std::vector<std::string>& removed = {});

}  // namespace korvel::design
