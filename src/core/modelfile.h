// The model file: joining the keyword work files into it, splitting it into
// them, starting a new model, closing the input forms (with the question
// whether to save) and enabling the input-item buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::core {

// -1 when an input form has written keyword data since the model was last
// saved, opened, created or analysed; 0 otherwise.
inline std::int16_t InputSaved = 0;

// The section header of a data keyword ("@NODE   %節点データ"); "" for any
// other keyword.
std::string SectionHeader(const std::string& keyword);

// One section of a model file: its keyword and its data lines.
struct ModelSection {
    std::string Keyword;
    std::vector<std::string> Lines;
};

// The sections of a model file's lines, in the order of the sixteen data
// keywords. "%" starts a comment; blanks around a line and empty lines are
// ignored; "@" followed by a data keyword (any case) opens its section, and
// a keyword found twice keeps its last section. A header naming anything
// else closes the open section and its lines are dropped, as are lines
// before the first header.
std::vector<ModelSection> SplitModelLines(const std::vector<std::string>& lines);

// The lines of a model file from its sections, in the order of the sixteen
// data keywords: header, data lines, one empty line.
std::vector<std::string> JoinModelSections(const std::vector<ModelSection>& sections);

// Joins the work files into the model file at the current model file's path
// (DataRoot & ProjectFolder & ModelFile), or at `path` when it is not empty;
// an empty `path` receives the path used. The file is written whole to a
// temporary file and renamed over the old one; a failure raises KorvelError
// and leaves the old file as it was. A model file without write permission is
// not replaced (KorvelError), nor is a work folder that is a symbolic link
// read or emptied. With deleteWorkFiles the work files joined are deleted
// after the file has been written.
void WriteModelFile(bool deleteWorkFiles = false);
void WriteModelFile(bool deleteWorkFiles, std::string& path);

// The keywords whose work files exist, in the order of the sixteen data
// keywords: the work files WriteModelFile joins into the model file.
std::vector<std::string> WorkFileKeywords();

// Splits the current model file into work files. The whole file is read and
// decoded before the work folder is touched; a file that cannot be read or is
// not in CP932 is reported (a message through the ui port) and leaves the
// work folder, the path variables and DataPath.Ini as they were, and the
// result is false. CR LF, LF and a lone CR all end a line. A file with data
// but no section header, a project or model name that is not a plain name
// (IsPlainPathName), and a work folder or staging folder "WK/.split" that is
// a symbolic link are refused the same way (the link and its target left
// alone). A missing model file empties the work folder (no message). On
// success the path file is written, stale temporary model files of the
// project folder are removed, and so are the temporaries of the model's own
// result set that a run cut short left (RemoveResultSetTemporaryFiles).
bool ReadModelFile();
// The same for the model projectFolder & modelFile under DataRoot, which
// becomes the current model (ProjectFolder, ModelFile) only when it split.
bool ReadModelFile(const std::string& projectFolder, const std::string& modelFile);

// True when the current model's file is no longer as this program last read
// or wrote it (another program changed, replaced or made it since), so that
// writing the model would lose what that program wrote. False while the
// program has neither read nor written the file of that name, and when the
// file is gone.
bool ModelFileChangedOutside();

// The question shown before the open model's file is written over: true at
// once when no other program changed the file since it was opened or saved,
// otherwise the user's answer to the warning naming the file, followed by
// `question`.
constexpr const char* SaveOverQuestion = "入力中のモデルで上書き保存してよろしいですか？";
bool MayWriteOverModelFile(const std::string& question);

// Starts a new model: CurrentModel's arrays enlarged to their capacity, the
// new-model values set (its roller and input-list flags cleared), and the
// UNIT work file holding "1,1,9.80665,0" (the card table keeps that card).
void NewModel();

// Asks every open input form to close and then, when the model changed,
// whether to save it. -1: closed and saved or not to be saved; 0: a form
// stayed open, the user named no model, or the model could not be written;
// -999: the user cancelled the question. The work folders are emptied on -1
// unless `clearWorkFolders` is false: then they stay as they are (with the
// edits the user chose not to save) for a caller that empties them only once
// another model is really chosen. A model saved here is no longer edited.
std::int16_t CloseInputForms(bool clearWorkFolders = true);

// Enables the input-item buttons that the model's control data allow.
void RefreshInputMenu();

}  // namespace korvel::core
