// Text files in code page 932 and the two line forms of the program's files:
// plain lines (printed numbers, 14-column print zones) and quoted lines
// ("text", numbers, #TRUE#/#FALSE# between commas), with one field reader
// that accepts both.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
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

// Writes the lines in CP932, each followed by CR LF, straight to the file.
// Every line is converted before the file is opened, so a character CP932
// cannot hold leaves the file untouched. A symbolic link in the file's place
// is refused (KorvelError), never written through; so is it by AppendLines
// and WriteLinesAtomic.
void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
// Writes a whole UTF-8 text (its line ends already in it) in CP932, the same
// way: converted whole before the file is opened, links refused.
void WriteText(const std::filesystem::path& file, std::string_view utf8);
// Writes the lines to a temporary file in the same folder and renames it over
// the file, so that a failure leaves the old file as it was (byte for byte)
// and no temporary file behind. A new file gets the old file's permissions
// (0644 when there was none).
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
// Appends lines (CP932, CR LF) to a file, creating it when missing.
void AppendLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

// A file written as it is made, through a buffer of bounded size, so that a
// long text is never held whole: lines given in UTF-8 go out in CP932, each
// followed by CR LF; bytes go out as they are. A symbolic link in the file's
// place is refused (KorvelError), never written through. A failure to write
// raises KorvelError, and so does a character CP932 cannot hold (the line
// goes out as far as the character before it does not: nothing of it).
// - Replace: the bytes go to a temporary file in the same folder, renamed
//   over the file by Finish (unsynced, as for work files: a new file gets the
//   old file's permissions, 0644 when there was none). A stream that is never
//   finished (a failure on the way) removes its temporary file and leaves the
//   file as it was.
// - Append: the bytes go to the end of the file, created when missing. A
//   stream that is never finished cuts the file back to its length before.
// - Truncate: the file is emptied (created when missing) and written in
//   place, as WriteText writes it; a stream that is never finished leaves
//   what it wrote.
class FileStream {
public:
    enum class Mode { Replace, Append, Truncate };
    FileStream(const std::filesystem::path& file, Mode mode);
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    ~FileStream();

    void Line(std::string_view utf8);
    void Bytes(std::string_view bytes);
    // Room for `size` more bytes at the end of what is still to go out; the
    // caller writes there and then hands the count it wrote to Commit.
    char* Room(std::size_t size);
    void Commit(std::size_t written);
    // Everything out, the file closed (renamed into place for Replace).
    void Finish();

private:
    void Flush();
    void Abandon() noexcept;

    std::filesystem::path m_file;
    std::string m_temp;  // Replace: the temporary file
    Mode m_mode;
    int m_fd = -1;
    long long m_startSize = 0;  // Append: the file's length before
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
// Makes the next `count` writes of WriteLines, WriteLinesAtomic (synced or
// not) and AppendLines fail as a full disk would: each one raises KorvelError
// after part of its bytes went out (to the temporary file, for WriteLinesAtomic).
// Tests of modules that rewrite files use it to check that a failed write
// leaves the old file intact and is reported. Reset with count 0.
void FailNextWrites(int count = 1);
// How many injected failures are still pending.
int PendingWriteFailures();
}  // namespace testing

}  // namespace korvel::textfile
