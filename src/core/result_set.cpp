// The stamp of a result set and the question whether the results are those
// of the model as it is now.
#include "core/result_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <map>
#include <vector>

#include "core/fileops.h"
#include "core/interfaces.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/result_arrays.h"
#include "platform/error.h"
#include "platform/file_set.h"
#include "platform/textfile.h"

namespace korvel::core {

namespace fs = std::filesystem;

namespace {

// Sets of the first version name no section tables: nothing vouches for them.
constexpr const char* StampHeading = "KORVEL RESULT SET 2";
constexpr std::string_view TableKey = "TABLE ";
constexpr const char* StampEnd = "END";
constexpr const char* Absent = "-";

// "length:32 hex digits" (the two halves of the digest, each of 16), or "-".
std::string DigestText(const std::optional<ContentDigest>& digest)
{
    if (!digest) return Absent;
    char text[64];
    char* end = std::to_chars(text, text + 20, digest->size).ptr;
    *end++ = ':';
    for (const std::uint64_t half : {digest->a, digest->b}) {
        for (int shift = 60; shift >= 0; shift -= 4) *end++ = "0123456789abcdef"[(half >> shift) & 0xF];
    }
    return std::string(text, end);
}

// What the stamp says of each entry, by its key ("MODEL", "FT031",
// "LISTING"): a digest, or none for a file that was absent.
using StampEntries = std::map<std::string, std::optional<ContentDigest>>;

// "length:32 hex digits", or "-" for an absent file; none for anything else.
std::optional<std::optional<ContentDigest>> ParseDigest(const std::string& text)
{
    if (text == Absent) return std::optional<ContentDigest>{};
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || text.size() != colon + 33) return std::nullopt;
    ContentDigest digest;
    const auto number = [&](std::size_t from, std::size_t to, int base, std::uint64_t& value) {
        const auto [end, error] = std::from_chars(text.data() + from, text.data() + to, value, base);
        return error == std::errc() && end == text.data() + to;
    };
    if (!number(0, colon, 10, digest.size) || !number(colon + 1, colon + 17, 16, digest.a) ||
        !number(colon + 17, colon + 33, 16, digest.b))
        return std::nullopt;
    return std::optional<ContentDigest>(digest);
}

// The entries of a stamp; none when there is no stamp or it is not whole.
std::optional<StampEntries> ReadStamp(const std::string& file)
{
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(FsPath(file), error)) || error) return std::nullopt;
    std::vector<std::string> lines;
    try {
        lines = textfile::ReadLines(FsPath(file));
    } catch (const KorvelError&) {
        return std::nullopt;
    }
    if (lines.size() < 2 || lines.front() != StampHeading || lines.back() != StampEnd) return std::nullopt;
    StampEntries entries;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::size_t blank = lines[i].rfind(' ');
        if (blank == std::string::npos) return std::nullopt;
        const auto digest = ParseDigest(lines[i].substr(blank + 1));
        if (!digest) return std::nullopt;
        entries[lines[i].substr(0, blank)] = *digest;
    }
    return entries;
}

// The stamp lines of the section tables `tables`: "TABLE " & name & " " &
// digest each. A name that would not read back as one key is no table of
// ours and raises KorvelError.
void AddTableLines(std::vector<std::string>& lines, const std::vector<TableDigest>& tables)
{
    for (const TableDigest& table : tables) {
        if (table.File.empty() || table.File.find_first_of(" \r\n") != std::string::npos)
            throw KorvelError("断面表の名前を結果に記録できません: " + table.File);
        lines.push_back(std::string(TableKey) + table.File + " " + DigestText(table.Digest));
    }
}

// True when every table the stamp names is as it was read.
bool TablesAsStamped(const StampEntries& stamp)
{
    for (const auto& [key, digest] : stamp) {
        if (!key.starts_with(TableKey)) continue;
        if (digest != TableFileDigest(SettingsFolder + key.substr(TableKey.size()))) return false;
    }
    return true;
}

// The digests of files that have not changed since they were digested are
// kept: a file is taken for unchanged while its device, inode, length and
// modification and change times are those it had. A digest is kept only when
// the file's change time lay well before the moment its bytes were read (the
// change times come from a coarse clock): a file changed again afterwards
// then always has another change time, even within the clock's step.
struct KnownDigest {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    ContentDigest digest;
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::map<std::string, KnownDigest>& KnownDigests()
{
    static std::map<std::string, KnownDigest> known;
    return known;
}

std::optional<ContentDigest> DigestFileBytes(const std::string& path)
{
    std::ifstream in(FsPath(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> block(std::size_t{1} << 18);
    TextDigest digest;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = in.gcount();
        if (got > 0) digest.Add(std::string_view(block.data(), static_cast<std::size_t>(got)));
    }
    if (in.bad()) return std::nullopt;
    return digest.Value();
}

std::string ReadWorkFileBytes(const std::string& keyword)
{
    const std::string path = WorkFile(keyword);
    std::ifstream in(FsPath(path), std::ios::binary | std::ios::ate);
    if (!in) throw KorvelError("ファイルを開けません: " + path);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad() || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        throw KorvelError("ファイルを読めません: " + path);
    }
    return bytes;
}

// True when every LF follows a CR and the bytes end in one (or are empty):
// split into lines and joined again with CR LF, they are the same bytes.
bool EveryLineEndsInCrLf(std::string_view bytes)
{
    if (bytes.empty()) return true;
    if (bytes.back() != '\n') return false;
    for (std::size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1)) {
        if (at == 0 || bytes[at - 1] != '\r') return false;
    }
    return true;
}

std::vector<ModelDataWatch*>& Watchers()
{
    static std::vector<ModelDataWatch*> watchers;
    return watchers;
}

}  // namespace

namespace {

// The digest of the file at `path`, or of the file a symbolic link there
// leads to when `follow`; kept in `known` while the file is unchanged.
std::optional<ContentDigest> DigestOf(const std::string& path, bool follow, std::map<std::string, KnownDigest>& known)
{
    const auto look = [&](struct stat& info) {
        return (follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) == 0;
    };
    struct stat info {};
    if (path.empty() || !look(info) || !S_ISREG(info.st_mode)) {
        known.erase(path);
        return std::nullopt;
    }
    const auto it = known.find(path);
    if (it != known.end() && it->second.device == info.st_dev && it->second.inode == info.st_ino &&
        it->second.size == info.st_size && SameTime(it->second.modified, info.st_mtim) &&
        SameTime(it->second.changed, info.st_ctim)) {
        return it->second.digest;
    }
    const auto readAt = std::chrono::system_clock::now();
    const std::optional<ContentDigest> digest = DigestFileBytes(path);
    if (!digest) {
        known.erase(path);
        return std::nullopt;
    }
    const auto changed = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(info.st_ctim.tv_sec) +
                                                                        std::chrono::nanoseconds(info.st_ctim.tv_nsec)));
    const bool settled = readAt - changed > std::chrono::milliseconds(200);
    struct stat after {};
    const bool same = look(after) && after.st_dev == info.st_dev && after.st_ino == info.st_ino &&
                      after.st_size == info.st_size && SameTime(after.st_ctim, info.st_ctim);
    if (settled && same && static_cast<std::uint64_t>(info.st_size) == digest->size) {
        known[path] = {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim, *digest};
    } else {
        known.erase(path);
    }
    return digest;
}

}  // namespace

std::optional<ContentDigest> FileDigest(const std::string& path) { return DigestOf(path, false, KnownDigests()); }

std::optional<ContentDigest> TableFileDigest(const std::string& path)
{
    static std::map<std::string, KnownDigest> known;
    return DigestOf(path, true, known);
}

namespace {

// Hands the bytes WriteModelFile writes to `take`, piece by piece: for each
// work file, its header, its lines in CP932 with CR LF, and an empty line. A
// work file of ASCII lines that all end in CR LF is those bytes already; any
// other is taken line by line as the model file is written from it.
template <typename Take>
void ModelFilePieces(Take&& take)
{
    std::string converted;
    for (const std::string& keyword : WorkFileKeywords()) {
        take(textfile::Utf8ToCp932(SectionHeader(keyword)));
        take("\r\n");
        const std::string bytes = ReadWorkFileBytes(keyword);
        if (textfile::IsAscii(bytes) && EveryLineEndsInCrLf(bytes)) {
            take(bytes);
        } else {
            for (const std::string_view line : textfile::LineViews(bytes)) {
                if (textfile::IsAscii(line)) {
                    take(line);
                } else {
                    converted = textfile::Utf8ToCp932(textfile::Cp932ToUtf8(line));
                    take(converted);
                }
                take("\r\n");
            }
        }
        take("\r\n");
    }
}

}  // namespace

ContentDigest CurrentModelDigest()
{
    TextDigest digest;
    ModelFilePieces([&digest](std::string_view piece) { digest.Add(piece); });
    return digest.Value();
}

std::string CurrentModelBytes()
{
    std::string bytes;
    ModelFilePieces([&bytes](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

void BreakResultSet(const std::string& resultFolder)
{
    const std::string stamp = WithTrailingSlash(resultFolder) + ResultStampFileName;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(FsPath(stamp), error);
    if (error || !fs::exists(status)) return;
    FileStep("remove", stamp);
    RemoveFileIfExists(stamp);
    SyncFolder(WithTrailingSlash(resultFolder));
}

std::vector<TableDigest> TableDigests(const std::vector<std::string>& files)
{
    std::vector<TableDigest> tables;
    tables.reserve(files.size());
    for (const std::string& file : files) tables.push_back({file, TableFileDigest(SettingsFolder + file)});
    return tables;
}

void SealResultSet(const ContentDigest& model, const std::vector<TableDigest>& tables)
{
    const std::string folder = ResultFolderPath();
    const std::string listing = ListingPath();
    // The renames that put the files of the set in place reach the disk
    // before the stamp that vouches for them.
    SyncFolder(folder);
    SyncFolder(DataRoot + ProjectFolder);
    std::vector<std::string> lines{StampHeading, "MODEL " + DigestText(model)};
    // The copies in the analysis work folder are the same files: they are
    // held to the same entries when the set is looked at.
    for (const char* name : ResultSetFiles) lines.push_back(name + (" " + DigestText(FileDigest(folder + name))));
    lines.push_back("LISTING " + DigestText(FileDigest(listing)));
    AddTableLines(lines, tables);
    lines.emplace_back(StampEnd);
    const std::string stamp = folder + ResultStampFileName;
    FileStep("stamp", stamp);
    textfile::WriteLinesAtomic(FsPath(stamp), lines);
    SyncFolder(folder);
}

namespace {

// Deletes the ordinary files of `folder` that are temporaries of one of
// `names` ("." name "." and six letters or digits).
int RemoveTemporariesOf(const std::string& folder, const std::vector<std::string>& names)
{
    struct stat dir {};
    if (folder.empty() || ::lstat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) return 0;
    std::error_code error;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(FsPath(folder), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!textfile::IsAtomicTemporaryName(name)) continue;
        const std::string_view of = std::string_view(name).substr(1, name.size() - 8);
        if (std::find(names.begin(), names.end(), of) == names.end()) continue;
        std::error_code entryError;
        if (fs::is_regular_file(it->symlink_status(entryError)) && !entryError) found.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& file : found) removed += ::unlink(file.c_str()) == 0 ? 1 : 0;
    return removed;
}

}  // namespace

int RemoveResultSetTemporaryFiles(const std::string& resultFolder, const std::string& listing)
{
    std::vector<std::string> names(ResultSetFiles.begin(), ResultSetFiles.end());
    names.emplace_back(ResultStampFileName);
    int removed = RemoveTemporariesOf(WithTrailingSlash(resultFolder), names);
    const fs::path file = FsPath(listing);
    if (!listing.empty() && file.has_parent_path()) {
        removed += RemoveTemporariesOf(file.parent_path().string(), {file.filename().string()});
    }
    return removed;
}

void CopyResultSet(const std::string& fromFolder, const std::string& fromListing, const std::string& toFolder,
                   const std::string& toListing)
{
    const std::string from = WithTrailingSlash(fromFolder);
    const std::string to = WithTrailingSlash(toFolder);
    BreakResultSet(to);
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(FsPath(from), error);
    if (error) ThrowFileError("フォルダを読めません", from, error);
    for (; it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Temporary files of interrupted copies stay behind, and so does
        // what a replacement of a set of files keeps for itself.
        if (name == ResultStampFileName || textfile::IsAtomicTemporaryName(name) || fileset::IsReplacementName(name))
            continue;
        if (fs::is_regular_file(it->symlink_status(error))) names.push_back(name);
    }
    if (error) ThrowFileError("フォルダを読めません", from, error);
    for (const std::string& name : names) CopyReplacing(from + name, to + name);
    CopyReplacing(fromListing, toListing);
    SyncFolder(to);
    SyncFolder(FsPath(toListing).parent_path().string());
    if (FileExists(from + ResultStampFileName)) CopyReplacing(from + ResultStampFileName, to + ResultStampFileName);
    SyncFolder(to);
}

namespace {

// The entry `key` of the stamp is that of the file now: both absent, or both
// present with the same length and digest. A key the stamp lacks never matches.
bool Matches(const StampEntries& stamp, const std::string& key, const std::string& file)
{
    const auto it = stamp.find(key);
    return it != stamp.end() && it->second == FileDigest(file);
}

bool VouchedFor(const StampEntries& stamp, const std::string& folder, const std::string& listing,
                const ContentDigest& model)
{
    const auto entry = stamp.find("MODEL");
    if (entry == stamp.end() || entry->second != model) return false;
    // A set without its listing is no analysis.
    const auto listed = stamp.find("LISTING");
    if (listed == stamp.end() || !listed->second || !Matches(stamp, "LISTING", listing)) return false;
    if (!std::all_of(ResultSetFiles.begin(), ResultSetFiles.end(),
                     [&](const char* name) { return Matches(stamp, name, folder + name); }))
        return false;
    // The section tables the results were computed with are as they were read.
    return TablesAsStamped(stamp);
}

}  // namespace

void SealListingTables(const std::string& listing, const std::vector<TableDigest>& tables)
{
    std::vector<std::string> lines{StampHeading};
    AddTableLines(lines, tables);
    lines.emplace_back(StampEnd);
    textfile::WriteLinesAtomic(FsPath(listing + ListingTablesSuffix), lines);
}

bool ListingTablesCurrent(const std::string& listing)
{
    const std::string stamp = listing + ListingTablesSuffix;
    std::error_code error;
    // A listing is vouched for by its stamp alone: one without it (a run cut
    // short, an earlier version's) is not.
    if (fs::symlink_status(FsPath(stamp), error).type() == fs::file_type::not_found)
        return fs::symlink_status(FsPath(listing), error).type() == fs::file_type::not_found;
    const std::optional<StampEntries> entries = ReadStamp(stamp);
    // A table stamp names tables only.
    if (!entries || std::any_of(entries->begin(), entries->end(),
                                [](const auto& entry) { return !entry.first.starts_with(TableKey); }))
        return false;
    return TablesAsStamped(*entries);
}

bool ResultSetVouchedFor(const std::string& resultFolder, const std::string& listing, const ContentDigest& model)
{
    const std::string folder = WithTrailingSlash(resultFolder);
    const std::optional<StampEntries> stamp = ReadStamp(folder + ResultStampFileName);
    return stamp && VouchedFor(*stamp, folder, listing, model);
}

bool ResultsAreCurrent()
{
    if (ModelFile.empty() || AnalysisWorkFolder.empty()) return false;
    try {
        const std::string folder = ResultFolderPath();
        const std::optional<StampEntries> stamp = ReadStamp(folder + ResultStampFileName);
        if (!stamp || !VouchedFor(*stamp, folder, ListingPath(), CurrentModelDigest())) return false;
        const bool copiesMatch = std::all_of(ResultSetFiles.begin(), ResultSetFiles.end(), [&](const char* name) {
            return Matches(*stamp, name, AnalysisWorkFolder + name);
        });
        if (!copiesMatch) return false;
        // A value taken in an open form is a change of the model from that
        // moment on, written to its work file or not.
        const std::vector<InputForm*> forms = OpenInputForms();
        return std::none_of(forms.begin(), forms.end(), [](InputForm* form) { return form->HoldsUnsavedValues(); });
    } catch (const std::exception&) {
        // A path that cannot be made or a work file that cannot be read:
        // nothing vouches for the results.
        return false;
    }
}

bool DesignListingCurrent(const std::string& listing) { return ResultsAreCurrent() && ListingTablesCurrent(listing); }

ResultDrawingData LoadCurrentResultDrawingData(const AnalysisModelRec& model)
{
    if (ResultsAreCurrent()) return LoadResultDrawingData(model, ResultFolderPath());
    return UnanalysedDrawingData(model);
}

void ModelDataChanged()
{
    // A copy: a watcher may come or go while the others are told.
    const std::vector<ModelDataWatch*> watchers = Watchers();
    for (ModelDataWatch* watch : watchers) {
        if (std::find(Watchers().begin(), Watchers().end(), watch) != Watchers().end()) watch->m_changed();
    }
}

ModelDataWatch::ModelDataWatch(std::function<void()> changed) : m_changed(std::move(changed))
{
    Watchers().push_back(this);
}

ModelDataWatch::~ModelDataWatch() { std::erase(Watchers(), this); }

}  // namespace korvel::core
