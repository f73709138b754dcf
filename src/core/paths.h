// The folders and path variables of the run (settings folder, data root,
// project folder, model file, the two work folders) and the two path files
// that remember the last model.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvel::core {

// Every folder variable ends with "/". ProjectFolder is relative to DataRoot
// and ends ".kor/"; ModelFile is a bare file name ending ".inp" (empty while
// the model has no name).
inline std::string DataRoot;
inline std::string DefaultDataRoot;
inline std::string ProjectFolder;
inline std::string ModelFile;
inline std::string SettingsFolder;
inline std::string WorkFolder;
inline std::string AnalysisWorkFolder;
inline std::string ProgramFolder;
inline std::string VersionText;
inline std::string ManualPath;
inline std::string ProductTitle = "ＫＯＲＶＥＬ For Windows";
inline std::string PickedFolder;

// Names under the documents folder and the settings folder.
inline constexpr const char* SellerFolderName = "Brindlewerk";
inline constexpr const char* ProductFolderName = "KORVEL_V6";
inline constexpr const char* DataPathFileName = "DataPath.Ini";
inline constexpr const char* Ver1DataPathFileName = "Ver1DataPath.Ini";

// The user's documents folder, without a trailing "/".
std::string GetDocumentsFolder();

// Sets SettingsFolder, DefaultDataRoot, WorkFolder and AnalysisWorkFolder
// from a settings folder (a trailing "/" is added when missing).
void SetFolderVariables(const std::string& settingsFolder);

// Copies source with everything below it into target, which must exist;
// files of the same name are replaced. A missing trailing "/" is added to
// each argument (in the caller's variable too).
void CopyFolderTree(std::string& source, std::string& target);

// Delete every ordinary file of WorkFolder / AnalysisWorkFolder; sub-folders
// stay.
void ClearWorkFolder();
void ClearAnalysisWorkFolder();

// Makes AnalysisWorkFolder hold the current model's saved results (the files
// of its ".ANA" result folder), or leaves it empty when there are none.
void RestoreAnalysisResults();

// 0 reads DataPath.Ini, 1 writes it; any other mode does nothing.
void LoadSaveDataPath(int mode);

// Writes (write = true) or reads the first-version browser's path file.
void LoadSaveVer1DataPath(bool write, std::string& root, std::string& project, std::string& model);

// The model's base name: the given name (or ModelFile) as it is spelled,
// without its final ".inp"; the given name unchanged when it does not end in
// ".inp" (or is nothing else). Distinct model files have distinct base names,
// so that each has a result folder and a listing of its own.
std::string ModelBaseName(const std::optional<std::string>& fileName = std::nullopt);

// The base names whose result folder (& ".ANA") and listing (& ".out") in the
// project folder `projectPath` are, or could be taken as, those of the model
// file `modelFile` of that folder: first its own (ModelBaseName), then the
// one earlier versions gave it (the name in half-width characters up to its
// first ".inp") where that is another and no other model file of the project
// would have had that folder or listing under either naming. Opening the
// model takes such an earlier folder over while it has none of its own
// (RestoreAnalysisResults); deleting or overwriting the model removes them
// all, so that the next model of that name takes nothing over.
std::vector<std::string> OwnResultBaseNames(const std::string& projectPath, const std::string& modelFile);

// True when a name that becomes part of a path (a project folder without its
// trailing "/", a model file) is one plain name both as given and after its
// half-width conversion: not empty, not "." or "..", with no "/", no "\\" and
// no control character. A full-width "．．／" is therefore refused, since it
// becomes "../".
bool IsPlainPathName(const std::string& name);
// The message for a name IsPlainPathName refuses.
std::string PathNameRefusal(const std::string& name);

// True when every character of the path has a CP932 form, so that it can be
// written into the program's CP932 files (path files, the solver's control
// file).
bool PathFitsCp932(const std::string& path);
// Empty when the name comes back from the program's files (CP932) as it is
// spelled (textfile::HeldByCp932); otherwise the message that refuses it,
// naming the character and what it would come back as.
std::string UnheldNameRefusal(const std::string& name);

// Deletes the temporary files that interrupted rewrites of the program's own
// files left in the settings folder and the two work folders (older than a
// few minutes, so that another running copy's rewrite is left alone).
// Returns how many went.
int RemoveStaleTemporaryFiles();
// The same for the temporary files of model files (".name.inp.XXXXXX") and
// of listings (".name.out.XXXXXX") in a project folder.
int RemoveStaleModelTemporaryFiles(const std::string& projectFolderPath);
// The same for the temporary files of interrupted copies in a result folder.
int RemoveStaleResultTemporaryFiles(const std::string& resultFolder);

// DataRoot & ProjectFolder & ModelFile, and the result folder and listing
// made from the model's base name. A project folder or model name that is
// not a plain name raises KorvelError: no path is made from it.
std::string CurrentModelPath();
std::string ResultFolderPath();
std::string ListingPath();

}  // namespace korvel::core
