// Text files in code page 932 and the two line forms of the program's files:
// plain lines (printed numbers, 14-column print zones) and quoted lines
// ("text", numbers, #TRUE#/#FALSE# between commas), with one field reader
// that accepts both.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/field_reader.h"
#include "platform/plain_line.h"
#include "platform/quoted_line.h"

namespace korvel::textfile {

// --- Encoding: UTF-8 in memory, CP932 on disk ---------------------------

// Converts UTF-8 to CP932. A character that CP932 cannot hold raises
// KorvelError naming the character; nothing is dropped.
std::string Utf8ToCp932(std::string_view utf8);
// Converts CP932 bytes to UTF-8. Bytes that are not CP932 raise KorvelError.
std::string Cp932ToUtf8(std::string_view bytes);
// True when no byte of the text is 0x80 or above: ASCII is the same in UTF-8
// and CP932, so such text goes to a file as it is, not converted.
bool IsAscii(std::string_view text);
// True when every character of the text has a CP932 form; otherwise the
// first one that has none is put into firstBad.
bool FitsCp932(std::string_view utf8, std::string* firstBad = nullptr);
// True when the text comes back from CP932 as it went in, character for
// character: a file name kept in the program's files is found again under
// that name only then. Some characters have a CP932 form that reads back as
// another character ("〜" U+301C comes back as "～" U+FF5E, "−" U+2212 as
// "－" U+FF0D, "‖" U+2016 as "∥" U+2225, "—" U+2014 as "―" U+2015, and
// "¢", "£", "¬" as their full-width forms); the first character that does not
// come back, or that has no CP932 form at all, is put into firstBad.
bool HeldByCp932(std::string_view utf8, std::string* firstBad = nullptr);
// The width of a text in Shift-JIS bytes (full-width 2, ASCII and half-width
// katakana 1). A character without a CP932 form counts 2.
int SjisWidth(std::string_view utf8);
// The first `bytes` Shift-JIS bytes of a text, never splitting a character.
std::string SjisLeft(std::string_view utf8, int bytes);

// --- Whole files --------------------------------------------------------

// Reads a CP932 text file as UTF-8 lines (CR LF or LF; a final line without
// an end is kept; an empty file gives no lines). Raises KorvelError when the
// file cannot be read or holds bytes that are not CP932 (naming the line).
std::vector<std::string> ReadLines(const std::filesystem::path& file);
// The whole file as one UTF-8 text, its line ends as they are; the same
// errors as ReadLines. A file of ASCII bytes only is taken as it is.
std::string ReadText(const std::filesystem::path& file);
// The lines of a text as views into it, split as ReadLines splits a file
// (CR LF or LF; a final line without an end is kept; an empty text gives no
// lines): ReadText and LineViews give the lines of ReadLines without a string
// for each.
std::vector<std::string_view> LineViews(std::string_view text);
// A CP932 text file read whole for its lines: the lines and the errors of
// ReadLines, without a string for each line and without a converted copy of
// the file. A line of ASCII bytes is a view of the file's bytes; only the
// others are converted, each kept aside. The views live as long as the
// object (which is therefore neither copied nor moved).
// An ordinary file is mapped into memory rather than read, so it must not be
// rewritten in place while the object lives: only for work files that are
// replaced whole by a rename (as WriteBytesAtomic and its kin replace them),
// which leaves the mapped bytes as they were.
class FileLines {
public:
    explicit FileLines(const std::filesystem::path& file);
    FileLines(const FileLines&) = delete;
    FileLines& operator=(const FileLines&) = delete;
    const std::vector<std::string_view>& Lines() const { return m_lines; }

private:
    struct Mapping {
        void* data = nullptr;  // null when the file was read into m_bytes
        std::size_t size = 0;
        Mapping() = default;
        Mapping(const Mapping&) = delete;
        Mapping& operator=(const Mapping&) = delete;
        ~Mapping();
    };
    Mapping m_mapped;
    std::string m_bytes;
    std::deque<std::string> m_converted;
    std::vector<std::string_view> m_lines;
};
// The lines of a text file of records (a table), read for a reader that
// names a damaged line and reads on past it.
struct RecordLines {
    std::vector<std::string> Lines;        // UTF-8; a line that is not CP932 is empty here
    std::vector<std::string> Bytes;        // the same lines as the file holds them (no line ends)
    std::vector<std::size_t> Undecodable;  // the numbers (from 1) of the lines that are not CP932, ascending
    bool IsUndecodable(std::size_t lineNumber) const;
};
// Reads such a file. Only an ordinary file is read (a link to one is
// followed): a folder, a FIFO or a device is refused at once, never waited
// on or read without end, and so is a file of more than maxBytes bytes. Every
// line end ends a line, as in a model file: CR LF, LF or a lone CR, mixed
// alike; a final line without an end is kept, an empty file gives no lines.
// A line holding bytes that are not CP932 is kept and marked, and the lines
// after it are read as usual. Raises KorvelError (naming the file and why)
// when the file cannot be read at all.
RecordLines ReadRecordLines(const std::filesystem::path& file, std::uintmax_t maxBytes);
// The record lines of a text already in UTF-8 (every line decodable).
RecordLines RecordLinesOf(const std::vector<std::string>& utf8Lines);

// Every writer below puts a file down the same way, through FileStream: the
// bytes go to a temporary file beside the file, are checked (every byte
// written, the temporary file's size the count of bytes produced, and for the
// files the user keeps a sync to the disk that succeeds) and only then is the
// temporary file renamed over the file. A write that fails in any of these
// leaves the old file as it was (byte for byte), no temporary file behind,
// and raises KorvelError naming the file. A symbolic link in the file's place
// is refused (KorvelError), never written through. A new file gets the old
// file's permissions (0644 when there was none).

// Writes the lines in CP932, each followed by CR LF, as the whole file. Every
// line is converted before anything is written, so a character CP932 cannot
// hold leaves the file untouched. For work files: not synced (as
// WriteLinesAtomicUnsynced).
void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
// Writes a whole UTF-8 text (its line ends already in it) in CP932, the same
// way.
void WriteText(const std::filesystem::path& file, std::string_view utf8);
// Writes the lines as the whole file, synced to the disk before the rename, so
// that even a crash of the machine leaves the old file or the whole new one.
void WriteLinesAtomic(const std::filesystem::path& file, const std::vector<std::string>& lines);
// The same for bytes written as they are.
void WriteBytesAtomic(const std::filesystem::path& file, std::string_view bytes);
// The same two without waiting for the new bytes to reach the disk before
// the rename (no fsync): only for work files that the next stage reads at
// once and a rerun rebuilds (the external solver's deck and its outputs),
// never for model, settings or result files the user keeps. A reader still
// sees the old file or the whole new one, links are refused and every
// failure is reported the same way; only a crash of the machine itself can
// leave such a file short.
void WriteLinesAtomicUnsynced(const std::filesystem::path& file, const std::vector<std::string>& lines);
void WriteBytesAtomicUnsynced(const std::filesystem::path& file, std::string_view bytes);
// Appends lines (CP932, CR LF) to a file, creating it when missing. A failure
// cuts the file back to its length before.
void AppendLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

// A file written as it is made, through a buffer of bounded size, so that a
// long text is never held whole: lines given in UTF-8 go out in CP932, each
// followed by CR LF; bytes go out as they are. A symbolic link in the file's
// place is refused (KorvelError), never written through. A failure to write
// raises KorvelError naming the file, and so does a character CP932 cannot
// hold (the line goes out as far as the character before it does not:
// nothing of it). Finish checks what was written before it counts as done:
// every byte handed to the stream went out, the file's size is what the
// stream put into it, and (ReplaceSynced) the bytes reached the disk.
// - Replace: the bytes go to a temporary file in the same folder, renamed
//   over the file by Finish once they are checked (unsynced, as for work
//   files: a new file gets the old file's permissions, 0644 when there was
//   none). A stream that is never finished (a failure on the way, a check
//   that fails) removes its temporary file and leaves the file as it was.
// - ReplaceSynced: the same, and the bytes reach the disk (fsync) before
//   the rename: for every file the user keeps.
// - Append: the bytes go to the end of the file, created when missing. A
//   stream that is never finished cuts the file back to its length before.
// - Truncate: the file is emptied (created when missing) and written in
//   place; a stream that is never finished leaves what it wrote.
class FileStream {
public:
    enum class Mode { Replace, Append, Truncate, ReplaceSynced };
    // What a symbolic link in the file's place meets: refused, or (only where
    // the file is replaced) replaced by the new file, never written through.
    enum class Link { Refuse, Replace };
    FileStream(const std::filesystem::path& file, Mode mode, Link link = Link::Refuse);
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    ~FileStream();

    void Line(std::string_view utf8);
    void Bytes(std::string_view bytes);
    // Room for `size` more bytes at the end of what is still to go out; the
    // caller writes there and then hands the count it wrote to Commit.
    char* Room(std::size_t size);
    void Commit(std::size_t written);
    // Everything out and checked, the file closed (renamed into place for
    // Replace; `beforeRename`, when given, runs just before that rename and
    // may raise to keep the old file).
    void Finish(const std::function<void()>& beforeRename = {});
    // Replace: the permissions the new file takes (in place of the old
    // file's), as a copy takes its source's.
    void SetPermissions(unsigned mode);

private:
    void Abandon() noexcept;
    void Flush();
    void Put(std::string_view bytes);
    [[noreturn]] void Fail(int error);
    bool Replacing() const { return m_mode == Mode::Replace || m_mode == Mode::ReplaceSynced; }

    std::filesystem::path m_file;
    std::string m_temp;  // Replace: the temporary file
    Mode m_mode;
    int m_fd = -1;
    long long m_startSize = 0;  // Append: the file's length before
    std::uint64_t m_produced = 0;  // the bytes written out so far
    std::string m_pending;
    std::size_t m_roomStart = 0;
    bool m_finished = false;
};

// True for the name of a temporary file of WriteLinesAtomic: "." & the
// file's name & "." & six letters or digits.
bool IsAtomicTemporaryName(std::string_view name);
// Deletes the temporary files of WriteLinesAtomic that an interrupted run
// left directly inside a folder: ordinary files (never links) of that name
// last written at least minimumAgeSeconds ago, so that a rewrite another
// copy of the program has under way is left alone. Returns how many went;
// a missing folder or a file that cannot be deleted is passed over. With an
// ending, only temporary files of names with that ending (".inp") go.
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder, long minimumAgeSeconds,
                              std::string_view ending = {});

// --- Test hook ----------------------------------------------------------

namespace testing {
// Makes the next `count` writes of every writer above (whole files, streams,
// appends) fail as a full disk would: each one raises KorvelError after part
// of its bytes went out (to the temporary file, where there is one).
// Tests of modules that rewrite files use it to check that a failed write
// leaves the old file intact and is reported. Reset with count 0.
void FailNextWrites(int count = 1);
// How many injected failures are still pending.
int PendingWriteFailures();
// Makes the next `count` syncs of a file to the disk fail (EIO), as a disk
// that takes the bytes and then cannot keep them does. Reset with count 0.
void FailNextSyncs(int count = 1);
// Makes the next `count` writes put down only half of their bytes while
// they say all went out, as a writer that does not look at what the system
// answers does: the check of the file's size must find it. Reset with 0.
void ShortenNextWrites(int count = 1);
}  // namespace testing

}  // namespace korvel::textfile
