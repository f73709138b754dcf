// The results of an analysis as one set that belongs to one exact model: the
// stamp the analysis writes into the model's result folder once every file
// of the set is in place, and the one question that everything that shows,
// uses or copies results asks first: are these the results of the model as
// it is now?
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/result_arrays.h"
#include "core/text_digest.h"

namespace korvel::core {

// The stamp in the result folder. It names the digest of the model file
// analysed, the length and digest of every file of the set (or that the
// file was absent): the result files of the result folder, whose copies in the
// analysis work folder must be the same, and the listing beside the model;
// and those of the section tables the analysis read.
inline constexpr const char* ResultStampFileName = "RESULT.STAMP";
// The message of a command that would show or use results that are not those
// of the model as it is now.
inline constexpr const char* ResultsNotCurrentText = "再計算を行ってから、解析結果を確認してください";
// The message of a design command (a design run, a design listing shown or
// printed) that would use results, or table rows, that are not those of the
// model and the tables as they are now.
inline constexpr const char* DesignNotCurrentText = "再計算を行ってから、断面算定を行ってください";
// The result files of the set, in the result folder and in the analysis work folder.
inline constexpr std::array<const char*, 4> ResultSetFiles{"FT021", "FT022", "FT022A", "FT031"};

// The bytes of a file; none when it is not an ordinary file that can be read
// (a symbolic link is none).
std::optional<ContentDigest> FileDigest(const std::string& path);
// The bytes of a section table file as its loaders read it: a symbolic link
// is followed to the file it leads to (an office's shared copy of a table),
// so that an edit of that file withholds what was made with its rows.
std::optional<ContentDigest> TableFileDigest(const std::string& path);

// The model as it is now: the digest of the bytes WriteModelFile would write
// from the work files. A work file that cannot be read raises KorvelError.
ContentDigest CurrentModelDigest();
// Those bytes themselves.
std::string CurrentModelBytes();

// A section table file as the analysis read it: its name in the settings
// folder ("鋼材TABLE/H.CSV") and its bytes then (none: absent).
struct TableDigest {
    std::string File;
    std::optional<ContentDigest> Digest;
};

// The table files `files` (names in the settings folder) as they are now.
std::vector<TableDigest> TableDigests(const std::vector<std::string>& files);

// Makes the result set in `resultFolder` one that nothing vouches for: its
// stamp goes (and the removal reaches the disk) before anything of the set
// changes. A missing folder or stamp is left as it is.
void BreakResultSet(const std::string& resultFolder);

// Vouches for the current model's result set as its files are now (the
// result files of the result folder and the listing), as the results of the
// model file whose bytes have the digest `model`, computed with the section
// tables `tables` as they were read: the files of the set reach the disk
// first, then the stamp, written whole. A failure raises KorvelError and
// leaves no stamp. A table that is no longer as it was read withholds the
// results as a changed model does.
void SealResultSet(const ContentDigest& model, const std::vector<TableDigest>& tables = {});

// The tables a design listing was made with: the stamp `listing` & ".TABLES"
// beside it names each table file the design read, with its bytes then.
// Written whole; a failure raises KorvelError.
void SealListingTables(const std::string& listing, const std::vector<TableDigest>& tables);
// True unless the listing's table stamp names a table that is no longer as the
// design read it, or cannot be read whole (a listing without a table stamp
// was made with no table).
bool ListingTablesCurrent(const std::string& listing);
inline constexpr const char* ListingTablesSuffix = ".TABLES";

// Whether the design listing `listing` may be shown, printed or judged by:
// the results are those of the model as it is now (ResultsAreCurrent) and
// the listing was made with the table rows the files hold now
// (ListingTablesCurrent).
bool DesignListingCurrent(const std::string& listing);

// True when the stamp in `resultFolder` vouches for its result files and the
// listing as results of the model `model` and the section tables as they are
// now (the copies in the analysis work folder are not looked at).
bool ResultSetVouchedFor(const std::string& resultFolder, const std::string& listing, const ContentDigest& model);

// Deletes the temporary files that a write of the result set cut short left
// (a killed analysis, a power cut): ".FT031.XXXXXX" and the like of the
// result files and the stamp in `resultFolder`, and those of the listing
// `listing` beside it; whatever their age, since only a write of this set
// makes them. Nothing else is deleted, no link followed. Returns how many went.
int RemoveResultSetTemporaryFiles(const std::string& resultFolder, const std::string& listing);

// Copies the result set of one model to another model's names: every file of
// the result folder `fromFolder` (an existing folder) into `toFolder` (an
// existing folder) but the stamp, the listing, and then, once they have
// reached the disk, the stamp: a copy cut short anywhere is no result. A
// failure raises KorvelError.
void CopyResultSet(const std::string& fromFolder, const std::string& fromListing, const std::string& toFolder,
                   const std::string& toListing);

// The one question: true when the current model has a name and the stamp of
// its result folder vouches for the result files there, their copies in the
// analysis work folder and the listing beside the model, as results of the
// model as it is now (CurrentModelDigest) and of the section tables as they
// are now (a table edited or replaced since the analysis read it withholds
// them; a stamp of an earlier version, which names no tables, vouches for
// nothing), and no open input form holds a value taken that its work file
// does not (InputForm::HoldsUnsavedValues). Anything else (no stamp, a file
// changed, missing or half-written, the model changed by a form or outside
// the program, a file that cannot be read) gives false: the results are then
// neither shown nor used nor copied.
bool ResultsAreCurrent();

// What the result diagrams draw of `model`: its results loaded from the
// result folder when they are current (ResultsAreCurrent; `model` is then
// the model analysed), and otherwise its nodes without results.
ResultDrawingData LoadCurrentResultDrawingData(const AnalysisModelRec& model);

// The model's keyword data changed (a work file was written or the model was
// split into them): every watcher is told, in the order they came.
void ModelDataChanged();

// A watcher of the model's data for its lifetime.
class ModelDataWatch {
public:
    explicit ModelDataWatch(std::function<void()> changed);
    ~ModelDataWatch();
    ModelDataWatch(const ModelDataWatch&) = delete;
    ModelDataWatch& operator=(const ModelDataWatch&) = delete;

private:
    friend void ModelDataChanged();
    std::function<void()> m_changed;
};

}  // namespace korvel::core
