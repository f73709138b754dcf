// The model file and the model's life cycle: join, split, new model, closing
// of the input forms, the input-item buttons.
#include "core/modelfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>

#include "core/fileops.h"
#include "core/interfaces.h"
#include "core/keywords.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "core/text_digest.h"
#include "platform/error.h"
#include "platform/strconv.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace korvel::core {

namespace fs = std::filesystem;

namespace {

// Turns one Shift-JIS model file into a folder of keyword work files and back, and guards against
// writing over a file that changed meanwhile. Reading passes from bytes to digest, lines,
// sections, a staging folder and at last the work folder; the current model's names change only
// after those steps have succeeded. Writing collects the work files that exist, joins them in the
// order of the table below and replaces the model file. Both directions record the path and a
// digest in KnownModel, which ModelFileChangedOutside later compares with the disk.
// CloseInputForms ties this together when the user leaves a model.
struct SectionCaption {
    const char* Keyword;
    const char* Header;
};

// The order here is the order of the sections in a written file and in the result of
// SplitModelLines, and the keywords double as the names of the work files. Keywords are compared
// exactly, so they stay in upper case. A keyword added here must also pass IsDataKeyword, or its
// section is dropped on reading. The "%" text in a header is a comment to the reader.
constexpr std::array<SectionCaption, 16> Sections{{
    {"TITL", "@TITL   %タイトル"},
    {"SUBT", "@SUBT   %サブタイトル"},
    {"CONT", "@CONT   %コントロールデータ"},
    {"UNIT", "@UNIT   %単位"},
    {"NODE", "@NODE   %節点データ"},
    {"ELEM", "@ELEM   %要素データ"},
    {"SECT", "@SECT   %断面性能データ"},
    {"PLOD", "@PLOD   %節点荷重データ"},
    {"ELOD", "@ELOD   %部材荷重データ"},
    {"CLOD", "@CLOD   %ＣＭＱ荷重データ"},
    {"TLOD", "@TLOD   %温度荷重データ"},
    {"RIGD", "@RIGD   %剛域データ"},
    {"DISP", "@DISP   %同一変形グループデータ"},
    {"SPRG", "@SPRG   %支点ばねデータ"},
    {"SPEC", "@SPEC   %強制変位データ"},
    {"ALFA", "@ALFA   %フレーム倍率データ"},
}};

constexpr const char* SaveQuestion = "入力中のモデルを保存してよろしいですか？";
constexpr const char* ChangedOutsideText = "は、開いた後に他のプログラムで変更されています。";
// The trailing "/" is relied on: keywords are appended directly, and RemoveStaged cuts off exactly
// one character to name the folder itself.
constexpr const char* StagingFolderName = ".split/";

// Changes only a to z, so the bytes of multi-byte UTF-8 characters pass through untouched whatever
// the locale.
std::string AsciiUpper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The bytes come back unconverted, because SplitModelFile takes their digest before decoding them.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(FsPath(path), std::ios::binary);
    if (!in) throw KorvelError("ファイルを開けません: " + path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw KorvelError("ファイルを読めません: " + path);
    return bytes;
}

// True for bytes that are well-formed UTF-8 and hold at least one non-ASCII
// character: real Shift-JIS text practically never is.
bool LooksLikeUtf8(const std::string& bytes)
{
    bool nonAscii = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte tells how many continuation bytes must follow; a byte that cannot lead a
        // character ends the test. For E3 81 82 ("あ") follow is 2 and i moves on by 3.
        int follow = 0;
        if (c >= 0xC2 && c <= 0xDF) follow = 1;
        else if (c >= 0xE0 && c <= 0xEF) follow = 2;
        else if (c >= 0xF0 && c <= 0xF4) follow = 3;
        else return false;
        // The last continuation byte sits at i + follow, so a character cut short by the end of
        // the file is not UTF-8.
        if (i + follow >= bytes.size()) return false;
        for (int k = 1; k <= follow; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        nonAscii = true;
        i += follow + 1;
    }
    // Pure ASCII gives false: it reads the same in CP932, so such a file is decoded like any
    // other.
    return nonAscii;
}

// Decodes a model file's bytes to UTF-8 lines; KorvelError for a file that
// is not CP932 text.
std::vector<std::string> DecodeModelFile(const std::string& bytes)
{
    const bool utf16 = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                             (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    // The search for a zero byte also catches UTF-16 without a byte order mark, where each ASCII
    // character carries one. Such files are refused because decoding them as CP932 would give
    // garbled cards that a later save would write over the original.
    if (bytes.starts_with("\xEF\xBB\xBF") || utf16 || bytes.find('\0') != std::string::npos ||
        LooksLikeUtf8(bytes)) {
        throw KorvelError("モデルファイルの文字コードがシフトJISではありません。");
    }
    const std::string text = textfile::Cp932ToUtf8(bytes);
    // CR LF, LF and a lone CR each end a line, so that a file written with
    // any of them (or a mixture) keeps every card.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.emplace_back(text, start);
            break;
        }
        lines.emplace_back(text, start, end - start);
        start = end + 1;
        // CR LF counts as one line end: in "A\r\nB" end is 1, start becomes 2 and then 3, so no
        // empty line appears between A and B.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

// A model file the user made read-only is not replaced.
void RefuseReadOnly(const std::string& path)
{
    struct stat st {};
    // Only an ordinary file is judged here; a missing file or a symbolic link passes.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // The mode bits are tested as well because access() succeeds for a privileged user even on a
    // file without any write bit. The check is needed at all because a rename over a file asks for
    // permission on its folder, not on the file.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
        throw KorvelError("モデルファイルは読み取り専用のため、保存できません: " + path);
    }
}

void ReportReadFailure(const std::string& path, const std::string& reason)
{
    zentil::ErrorMessage(ProductTitle, "モデルファイルを読み込めませんでした。\n" + path + "\n" + reason);
}

// Remembers the model for the next start; a path file that cannot be
// written is reported and does not undo the split.
void RememberModel()
{
    try {
        // Mode 1 writes DataRoot, ProjectFolder and ModelFile as they stand, so the names must be
        // set before this is called.
        LoadSaveDataPath(1);
    } catch (const KorvelError& e) {
        zentil::ErrorMessage(ProductTitle, std::string("パスファイルを書き込めませんでした。\n") + e.what());
    }
}

// The current model's file as this program last read or wrote it: its path
// and its bytes then (none: there was no file).
struct KnownModelFile {
    std::string Path;
    std::optional<ContentDigest> Bytes;
};

// The one record shared by reading, writing and the check for outside changes. It is empty until a
// model is opened or saved, and NewModel empties it again.
std::optional<KnownModelFile>& KnownModel()
{
    static std::optional<KnownModelFile> known;
    return known;
}

// Must give the same value as FileDigest for the same bytes, since ModelFileChangedOutside
// compares the two.
ContentDigest DigestOf(std::string_view bytes)
{
    TextDigest digest;
    digest.Add(bytes);
    return digest.Value();
}

// The temporaries that a run cut short left of the model's result set; a
// model whose names make no paths has none.
void RemoveOwnResultTemporaries()
{
    // This runs when the model is already open, so a failure is swallowed and does not turn the
    // opening into a failed one.
    try {
        RemoveResultSetTemporaryFiles(ResultFolderPath(), ListingPath());
    } catch (const std::exception&) {
    }
}

void RemoveStaged(const std::string& staging)
{
    if (IsSymbolicLink(staging)) return;  // never reached through a link
    std::error_code error;
    // Only files named by the table are deleted. fs::remove takes a folder only when it is empty,
    // so anything else inside keeps the staging folder in place; errors are ignored.
    for (const SectionCaption& section : Sections) fs::remove(FsPath(staging + section.Keyword), error);
    fs::remove(FsPath(staging.substr(0, staging.size() - 1)), error);
}

// Writes the sections into the work folder: first into a staging folder
// inside it, then, when every file is written, the work folder is emptied
// and the staged files are moved in. A failure before the move leaves the
// work folder as it was.
void PutSectionsIntoWorkFolder(const std::vector<ModelSection>& sections)
{
    const std::string staging = WorkFile(StagingFolderName);
    RefuseLinkedFolder(WorkFolder);
    RefuseLinkedFolder(staging);
    // A run cut short may have left staged files behind.
    RemoveStaged(staging);
    std::error_code error;
    fs::create_directories(FsPath(staging), error);
    if (error) ThrowFileError("作業フォルダを作成できません", staging, error);
    try {
        for (const ModelSection& section : sections) {
            textfile::WriteLines(FsPath(staging + section.Keyword), section.Lines);
        }
    } catch (...) {
        RemoveStaged(staging);
        throw;
    }
    // Emptying comes before the moves; otherwise a keyword the new model lacks would keep the old
    // model's file. If the old model had SPRG and the new one has none, the old springs would be
    // joined into the new model at the next save.
    ClearWorkFolder();
    for (const ModelSection& section : sections) {
        // The staging folder lies inside the work folder, so each move is a rename and no data is
        // copied again.
        fs::rename(FsPath(staging + section.Keyword), FsPath(WorkFolder + section.Keyword), error);
        if (error) ThrowFileError("作業ファイルを作成できません", WorkFolder + section.Keyword, error);
    }
    RemoveStaged(staging);
    ModelDataChanged();
}

// True when a line holds something besides blanks and a comment.
bool HasContent(const std::vector<std::string>& lines)
{
    for (const std::string& raw : lines) {
        std::string line = zentil::TrimBlanks(raw);
        const std::size_t comment = line.find('%');
        if (comment != std::string::npos) line.erase(comment);
        if (!zentil::TrimBlanks(line).empty()) return true;
    }
    return false;
}

// Each step that can fail is reported and returns false before ProjectFolder, ModelFile and
// KnownModel are touched, so the previous model stays the current one.
bool SplitModelFile(const std::string& projectFolder, const std::string& modelFile)
{
    // IsPlainPathName refuses any "/", so "P1/" is tested as "P1". Empty names are let through.
    const std::string folderName =
        projectFolder.ends_with('/') ? projectFolder.substr(0, projectFolder.size() - 1) : projectFolder;
    for (const std::string* name : {&folderName, &modelFile}) {
        if (!name->empty() && !IsPlainPathName(*name)) {
            zentil::ErrorMessage(ProductTitle, PathNameRefusal(*name));
            return false;
        }
    }
    const std::string path = DataRoot + projectFolder + modelFile;
    if (!FileExists(path)) {
        try {
            ClearWorkFolder();
        } catch (const KorvelError& e) {
            ReportReadFailure(path, e.what());
            return false;
        }
        ProjectFolder = projectFolder;
        ModelFile = modelFile;
        // Recorded with no digest, so that a file another program makes at this path later counts
        // as changed.
        KnownModel() = KnownModelFile{path, std::nullopt};
        RememberModel();
        return true;
    }
    std::vector<ModelSection> sections;
    ContentDigest read;
    try {
        const std::string bytes = ReadWholeFile(path);
        // The digest is taken from the very bytes that are decoded, not from a second read, so a
        // change made in between cannot go unnoticed.
        read = DigestOf(bytes);
        const std::vector<std::string> lines = DecodeModelFile(bytes);
        sections = SplitModelLines(lines);
        // A file holding only blanks and comments opens as an empty model. One with data but no
        // known header is refused, because splitting would drop its lines without a word.
        if (sections.empty() && HasContent(lines)) {
            throw KorvelError("データの見出し（@TITL、@NODE など）が一つもありません。");
        }
    } catch (const KorvelError& e) {
        ReportReadFailure(path, e.what());
        return false;
    }
    try {
        PutSectionsIntoWorkFolder(sections);
    } catch (const KorvelError& e) {
        ReportReadFailure(path, e.what());
        return false;
    }
    ProjectFolder = projectFolder;
    ModelFile = modelFile;
    KnownModel() = KnownModelFile{path, read};
    RememberModel();
    RemoveStaleModelTemporaryFiles(DataRoot + projectFolder);
    // Finds its folder through ProjectFolder and ModelFile, so it has to follow their assignment
    // above.
    RemoveOwnResultTemporaries();
    return true;
}

bool IsInputFormName(const std::string& name)
{
    // The form's name is "INP" plus a data keyword in any case: "InpNode" becomes "INPNODE", and
    // "NODE" is looked up.
    const std::string upper = StrConvText(name, kStrConvUpper);
    if (!upper.starts_with("INP")) return false;
    return IsDataKeyword(upper.substr(3));
}

void ClearBothWorkFolders()
{
    ClearWorkFolder();
    ClearAnalysisWorkFolder();
}

}  // namespace

std::string SectionHeader(const std::string& keyword)
{
    for (const SectionCaption& section : Sections) {
        if (keyword == section.Keyword) return section.Header;
    }
    return {};
}

std::vector<ModelSection> SplitModelLines(const std::vector<std::string>& lines)
{
    std::map<std::string, std::vector<std::string>> found;
    // Points into the map; std::map keeps its elements in place when others are added, so the
    // pointer stays valid until the next header changes it. Null means that lines are being
    // dropped.
    std::vector<std::string>* open = nullptr;
    for (const std::string& raw : lines) {
        std::string line = zentil::TrimBlanks(raw);
        const std::size_t comment = line.find('%');
        if (comment != std::string::npos) line = zentil::TrimBlanks(std::string_view(line).substr(0, comment));
        if (line.empty()) continue;
        if (line.front() == '@') {
            // Takes at most four characters after "@": "@node" and "@NODEX" both give NODE, and a
            // lone "@" gives an empty keyword.
            const std::string keyword = AsciiUpper(line.substr(1, 4));
            if (IsDataKeyword(keyword)) {
                open = &found[keyword];
                // A repeated header discards the lines gathered under the earlier one, even if no
                // data follows the second.
                open->clear();
            } else {
                open = nullptr;
            }
            continue;
        }
        if (open != nullptr) open->push_back(std::move(line));
    }
    std::vector<ModelSection> sections;
    // Walks the table rather than the map, which is sorted alphabetically. A section with a header
    // but no lines is kept.
    for (const SectionCaption& section : Sections) {
        auto it = found.find(section.Keyword);
        if (it != found.end()) sections.push_back({section.Keyword, std::move(it->second)});
    }
    return sections;
}

std::vector<std::string> JoinModelSections(const std::vector<ModelSection>& sections)
{
    std::vector<std::string> lines;
    for (const SectionCaption& caption : Sections) {
        // The input may come in any order. Sections with a keyword outside the table are left out,
        // and a keyword given twice is written twice, of which SplitModelLines would keep the
        // last.
        for (const ModelSection& section : sections) {
            if (section.Keyword != caption.Keyword) continue;
            lines.emplace_back(caption.Header);
            lines.insert(lines.end(), section.Lines.begin(), section.Lines.end());
            lines.emplace_back();
        }
    }
    return lines;
}

void WriteModelFile(bool deleteWorkFiles)
{
    std::string path;
    WriteModelFile(deleteWorkFiles, path);
}

void WriteModelFile(bool deleteWorkFiles, std::string& path)
{
    if (path.empty()) path = CurrentModelPath();
    // With no ModelFile the current path is just the project folder and ends in "/", which is no
    // file to write.
    if (path.empty() || path.back() == '/') {
        throw KorvelError("モデルファイルの名前がありません: " + path);
    }
    RefuseLinkedFolder(WorkFolder);
    RefuseReadOnly(path);
    std::vector<ModelSection> sections;
    // All work files are read before the model file is touched, so a failed read leaves it as it
    // was.
    for (const std::string& keyword : WorkFileKeywords()) {
        sections.push_back({keyword, textfile::ReadLines(FsPath(WorkFile(keyword)))});
    }
    // Written whole, with no window input handled in between.
    textfile::WriteLinesAtomic(FsPath(path), JoinModelSections(sections));
    bool current = false;
    try {
        current = path == CurrentModelPath();
    } catch (const KorvelError&) {
        // An unnamed model: the file written is a copy of it.
    }
    // The digest is taken from the file on disk, since the lines were encoded on the way there. A
    // copy written to another path leaves the record of the current model alone.
    if (current) KnownModel() = KnownModelFile{path, FileDigest(path)};
    if (deleteWorkFiles) {
        for (const ModelSection& section : sections) RemoveFileIfExists(WorkFolder + section.Keyword);
    }
}

std::vector<std::string> WorkFileKeywords()
{
    std::vector<std::string> keywords;
    for (const SectionCaption& caption : Sections) {
        if (FileExists(WorkFile(caption.Keyword))) keywords.emplace_back(caption.Keyword);
    }
    return keywords;
}

// Passes the global names by reference, so SplitModelFile assigns them to themselves at the end,
// which changes nothing.
bool ReadModelFile() { return SplitModelFile(ProjectFolder, ModelFile); }

bool ReadModelFile(const std::string& projectFolder, const std::string& modelFile)
{
    return SplitModelFile(projectFolder, modelFile);
}

bool ModelFileChangedOutside()
{
    const std::optional<KnownModelFile>& known = KnownModel();
    std::string path;
    try {
        path = CurrentModelPath();
    } catch (const KorvelError&) {
        return false;
    }
    if (!known || known->Path != path) return false;
    // A file that is gone holds nothing to write over.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    // Contents are compared, not times, so a file saved again with the same bytes counts as
    // unchanged. A record without a digest differs from any real one.
    return FileDigest(path) != known->Bytes;
}

bool MayWriteOverModelFile(const std::string& question)
{
    if (!ModelFileChangedOutside()) return true;
    const std::string text = "モデルファイル " + ProjectFolder + ModelFile + " " + ChangedOutsideText + "\n" + question;
    // Any answer other than Yes counts as a refusal.
    return ui::MsgBox(text, ui::Buttons::YesNo, ProductTitle, ui::Icon::Warning, 2) == ui::Answer::Yes;
}

void NewModel()
{
    // Without a record, ModelFileChangedOutside answers false until a model file is read or
    // written again. ProjectFolder and ModelFile are not changed here.
    KnownModel().reset();
    AnalysisModelRec& model = CurrentModel;
    EnlargeToCapacity(model);
    model.Title = "新規";
    model.Subtitle = "New";
    model.AnalysisType = 1;
    model.LoadCaseCount = 1;
    model.InputUnits = 1;
    model.OutputUnits = 1;
    model.UnitFactor = 9.80665;
    model.SmallForceUnit = 0;
    model.InclinedRollerFlag = 0;
    model.InputListFlag = 0;

    KeywordRecord unit;
    unit.Key = KeywordKey("UNIT");
    unit.Count = 4;
    // Fields are counted from 1, so position 0 holds a blank and the four values fill positions 1
    // to 4, matching Count.
    unit.Fields = {std::monostate{}, static_cast<double>(model.InputUnits), static_cast<double>(model.OutputUnits),
                   model.UnitFactor, static_cast<double>(model.SmallForceUnit)};
    // Throws away the cards of the previous model. Position 0 stays blank here too, which is why
    // two records are made while KeywordRecordCount is 1.
    KeywordRecords.assign(2, KeywordRecord{});
    KeywordRecords[1] = std::move(unit);
    KeywordRecordCount = 1;
    LoadSaveKeywordFile(1, "UNIT");
}

std::int16_t CloseInputForms(bool clearWorkFolders)
{
    for (InputForm* form : OpenInputForms()) {
        if (!IsInputFormOpen(form)) continue;  // closed by an earlier form
        if (!IsInputFormName(form->Name())) continue;
        // A form that refuses stops everything, but the forms closed before it stay closed.
        if (!form->CloseForm()) return 0;
    }

    // Tested only after the forms have closed, so that data a form writes while closing still
    // counts.
    if (InputSaved == 0) {
        if (clearWorkFolders) ClearBothWorkFolders();
        return -1;
    }

    const ui::Answer answer =
        ui::MsgBox(SaveQuestion, ui::Buttons::YesNoCancel, ProductTitle, ui::Icon::None, 1);
    if (answer == ui::Answer::Cancel) return -999;
    // InputSaved is not reset here, so when the work folders are kept the edits still count as
    // unsaved.
    if (answer == ui::Answer::No) {
        if (clearWorkFolders) ClearBothWorkFolders();
        return -1;
    }

    if (ModelFile.empty()) TheProjectBrowser().SelectProject(ProjectBrowserMode::NameAndSave);
    // Still empty when the user left the browser without naming the model.
    if (ModelFile.empty()) return 0;
    // Declined, the command stops and the input stays as it is, unsaved.
    if (!MayWriteOverModelFile(SaveOverQuestion)) return 0;
    try {
        WriteModelFile();
    } catch (const KorvelError& e) {
        zentil::ErrorMessage(ProductTitle, std::string("モデルファイルを保存できませんでした。\n") + e.what());
        return 0;
    }
    if (!clearWorkFolders) InputSaved = 0;  // the model stays, saved
    if (clearWorkFolders) ClearBothWorkFolders();
    return -1;
}

void RefreshInputMenu()
{
    InputMenuPanel& panel = TheInputMenuPanel();
    // Works from CurrentModel as it stands, so it has to be called again when the analysis type or
    // the inclined roller flag changes.
    panel.SetMenuEnabled(9, CurrentModel.AnalysisType != 3);
    panel.SetMenuEnabled(11, CurrentModel.InclinedRollerFlag != 1);
}

}  // namespace korvel::core
