// CP932 text files, Shift-JIS widths, plain and quoted lines and the field
// reader, also under a decimal-comma locale.
#include "platform/textfile.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/numtext.h"
#include "support/file_bytes.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
namespace tf = korvel::textfile;
using korvel::KorvelError;

namespace {

using korvel::testsupport::ReadBytes;
using korvel::testsupport::TempFolder;
using korvel::testsupport::WriteBytes;

// --- Encoding -------------------------------------------------------------

TEST(TextFile, Cp932RoundTripKeepsWindowsCharactersAndHalfWidthKatakana)
{
    struct Case {
        const char* utf8;
        const char* cp932;
    };
    // Byte values from the published CP932 table.
    const Case cases[] = {
        {"－", "\x81\x7C"},                                     // U+FF0D full-width hyphen-minus
        {"～", "\x81\x60"},                                     // U+FF5E full-width tilde
        {"㎡", "\x87\x75"},                                     // NEC special character
        {"①", "\x87\x40"},
        {"ｱｲｳｴｵﾞﾟｰ", "\xB1\xB2\xB3\xB4\xB5\xDE\xDF\xB0"},  // half-width katakana, one byte each
        {"節点データ", "\x90\xDF\x93\x5F\x83\x66\x81\x5B\x83\x5E"},
        {"\\~", "\\~"},
        {"ＫＯＲＶＥＬ　", "\x82\x6A\x82\x6E\x82\x71\x82\x75\x82\x64\x82\x6B\x81\x40"},
        {"D．Fir-L 1級", "D\x81\x44" "Fir-L 1\x8B\x89"},
        // Second bytes in the ASCII range ("\\"), between ASCII runs and across lines.
        {"表示,ソフト 1.5\r\n節,0", "\x95\x5C\x8E\xA6,\x83\x5C\x83\x74\x83\x67 1.5\r\n\x90\xDF,0"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tf::Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(tf::Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
        EXPECT_TRUE(tf::FitsCp932(c.utf8)) << c.utf8;
    }
}

TEST(TextFile, CharacterWithoutCp932FormIsReportedNeverDropped)
{
    struct Case {
        const char* text;
        const char* bad;
    };
    const Case cases[] = {
        {"abcé", "é"},
        {"節点😀データ", "😀"},
        {"한글", "한"},
        {"x\xC3", "\xC3"},  // broken UTF-8
    };
    for (const auto& c : cases) {
        std::string firstBad;
        EXPECT_FALSE(tf::FitsCp932(c.text, &firstBad)) << c.text;
        EXPECT_EQ(firstBad, c.bad) << c.text;
        try {
            tf::Utf8ToCp932(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const KorvelError& e) {
            if (std::string(c.bad) != "\xC3") {
                EXPECT_NE(std::string(e.what()).find(c.bad), std::string::npos) << e.what();
            }
        }
    }
}

// The whole text through glibc's converter in one call, as an independent
// answer: the bytes, or false when it stops at a character.
bool IconvCp932(const std::string& utf8, std::string& out)
{
    const iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.assign(utf8.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    const bool ok = iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return ok;
}

// Every character of the Basic Multilingual Plane outside ASCII that CP932
// holds, as UTF-8.
std::vector<std::string> Cp932Characters()
{
    std::vector<std::string> characters;
    for (char32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string utf8;
        if (cp < 0x800) {
            utf8 = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (cp & 0x3F))};
        }
        std::string bytes;
        if (IconvCp932(utf8, bytes)) characters.push_back(utf8);
    }
    return characters;
}

// A text is ASCII when no byte is 0x80 or above, wherever that byte stands
// (in a run of eight bytes looked at together or in the rest).
TEST(TextFile, AsciiIsTextWithoutAByteOf0x80OrAbove)
{
    EXPECT_TRUE(tf::IsAscii(""));
    EXPECT_TRUE(tf::IsAscii("plain ASCII only\x7f\t\r\n"));
    EXPECT_FALSE(tf::IsAscii("引張"));
    EXPECT_FALSE(tf::IsAscii("%力（質量)単位系"));
    for (std::size_t size = 1; size <= 40; ++size) {
        for (std::size_t at = 0; at < size; ++at) {
            std::string text(size, 'x');
            text[at] = '\x80';
            EXPECT_FALSE(tf::IsAscii(text)) << size << " " << at;
            text[at] = '\x7f';
            EXPECT_TRUE(tf::IsAscii(text)) << size << " " << at;
        }
    }
}

TEST(TextFile, EncodingGivesTheBytesOfTheWholeTextConvertedAtOnce)
{
    // Listing-like lines (numbers, blanks, recurring words at the end) and
    // texts that begin, end or consist of other characters.
    std::vector<std::string> texts = {
        "     12      1       -12.345       0.123   引張",
        "     13      2        12.345      -0.123   圧縮",
        "     14      2        12.345      -0.123   圧縮",
        "引張",
        "圧縮   1.0",
        "　　節点番号＝１２３　",
        "ｺﾋﾟｰ ＫＯＲＶＥＬ ①㎡～－ \\~ 1級",
        "引張り 引張 引張力",
        "",
        "plain ASCII only",
    };
    // Random mixtures of ASCII and every CP932 character, so that runs of one
    // to several characters, repeated and new, meet ASCII on both sides.
    const std::vector<std::string> characters = Cp932Characters();
    ASSERT_GT(characters.size(), 7000u);
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    };
    for (std::size_t start = 0; start < characters.size(); start += 23) {
        std::string text;
        for (std::size_t k = start; k < std::min(characters.size(), start + 23); ++k) {
            text += characters[k];
            if (next(3) == 0) text += static_cast<char>(' ' + next(95));
        }
        texts.push_back(text);
    }
    for (int line = 0; line < 2000; ++line) {
        std::string text;
        const std::uint32_t pieces = 1 + next(12);
        for (std::uint32_t p = 0; p < pieces; ++p) {
            if (next(2) == 0) {
                text += std::string(1 + next(6), static_cast<char>('0' + next(10)));
            } else {
                // A few recurring words, else any character.
                const std::uint32_t n = 1 + next(3);
                for (std::uint32_t c = 0; c < n; ++c) {
                    text += next(2) == 0 ? characters[next(8)] : characters[next(static_cast<std::uint32_t>(characters.size()))];
                }
            }
        }
        texts.push_back(text);
    }
    for (int pass = 0; pass < 2; ++pass) {  // the second pass meets the runs again
        for (const std::string& text : texts) {
            std::string expected;
            ASSERT_TRUE(IconvCp932(text, expected)) << text;
            ASSERT_EQ(tf::Utf8ToCp932(text), expected) << text;
        }
    }
    // Files get the same bytes, each line followed by CR LF.
    TempFolder folder;
    const fs::path file = folder.path / "lines.txt";
    tf::WriteLines(file, texts);
    std::string expected;
    for (const std::string& text : texts) {
        std::string bytes;
        IconvCp932(text, bytes);
        expected += bytes + "\r\n";
    }
    EXPECT_EQ(ReadBytes(file), expected);
}

TEST(TextFile, EncodingRefusesWhatTheWholeTextConversionRefuses)
{
    // A character without a CP932 form or broken UTF-8 in any run, also
    // after runs met before: refused, and reported by the character.
    const std::string cases[] = {
        "引張 é",        "引張é",         "é 引張",      "\xEF\xBB\xBF" "abc", "abc\xEF\xBB\xBF",
        "圧縮\xC3",      "圧縮\xC3" "a",  "\x80",        "引張\xE5\xBC",       "a\xF0\x9F\x98\x80" "b",
    };
    tf::Utf8ToCp932("引張 圧縮");
    for (const std::string& text : cases) {
        std::string expected;
        ASSERT_FALSE(IconvCp932(text, expected)) << text;
        EXPECT_THROW(tf::Utf8ToCp932(text), KorvelError) << text;
        EXPECT_FALSE(tf::FitsCp932(text)) << text;
    }
    try {
        tf::Utf8ToCp932("引張 1.0 圧縮 2.0 한");
        ADD_FAILURE() << "no error";
    } catch (const KorvelError& e) {
        EXPECT_NE(std::string(e.what()).find("「한」"), std::string::npos) << e.what();
    }
}

TEST(TextFile, BytesThatAreNotCp932AreReported)
{
    const char* cases[] = {"\x81", "ab\x81\x20", "\x90", "abc \x95\x5C x\x81\x0Ay"};
    for (const char* bytes : cases) EXPECT_THROW(tf::Cp932ToUtf8(bytes), KorvelError) << bytes;
    // The place is counted in the whole text, past ASCII and earlier characters.
    try {
        tf::Cp932ToUtf8("abc \x95\x5C x\x81\x0Ay\x90\xDF");
        ADD_FAILURE() << "no error";
    } catch (const KorvelError& e) {
        EXPECT_NE(std::string(e.what()).find("位置 8: 81 0A"), std::string::npos) << e.what();
    }
}

TEST(TextFile, WidthCountsShiftJisBytes)
{
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {
        {"", 0},      {"abc", 3},   {"節点", 4},      {"ｱｲ", 2},  {"－～㎡", 6},
        {"a節ｱ", 4},  {"😀", 2},    {"ＫＯＲＶＥＬ", 12}, {"　", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(tf::SjisWidth(c.text), c.width) << c.text;
}

TEST(TextFile, LeftTakesWholeCharactersOnly)
{
    struct Case {
        const char* text;
        int bytes;
        const char* left;
    };
    const Case cases[] = {
        {"a節点", 0, ""},   {"a節点", 1, "a"},   {"a節点", 2, "a"},     {"a節点", 3, "a節"},
        {"a節点", 5, "a節点"}, {"a節点", 99, "a節点"}, {"ｱｲｳ", 2, "ｱｲ"}, {"abc", -1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(tf::SjisLeft(c.text, c.bytes), c.left) << c.text << " " << c.bytes;
}

// --- Files ----------------------------------------------------------------

TEST(TextFile, ReadLinesAcceptsCrLfAndLf)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        {"\x90\xDF\x93\x5F\r\n\xB1\r\n", {"節点", "ｱ"}},
        {"x\ry\r\n", {"x\ry"}},
    };
    TempFolder folder;
    fs::path file = folder.path / "in.txt";
    for (const auto& c : cases) {
        WriteBytes(file, c.bytes);
        EXPECT_EQ(tf::ReadLines(file), c.lines);
    }
}

TEST(TextFile, ReadLinesReportsMissingFileAndBadBytesWithTheLine)
{
    TempFolder folder;
    EXPECT_THROW(tf::ReadLines(folder.path / "missing.txt"), KorvelError);
    fs::path file = folder.path / "bad.txt";
    WriteBytes(file, "ok\r\nok\r\nbad \x81\r\n");
    try {
        tf::ReadLines(file);
        ADD_FAILURE() << "no error";
    } catch (const KorvelError& e) {
        EXPECT_NE(std::string(e.what()).find("3 行目"), std::string::npos) << e.what();
    }
}

// Record lines: every kind of line end, a line that is not CP932 kept and
// marked, and only an ordinary file of at most the given size read.
TEST(TextFile, RecordLinesEndAtAnyLineEndAndMarkWhatIsNotCp932)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
        std::vector<std::size_t> undecodable;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}, {}},
        {"a\r\r\nb\n\r", {"a", "", "b", ""}, {}},
        {"\x90\xDF\x93\x5F\rbad \x81\r\n\xB1\n\xff", {"節点", "", "ｱ", ""}, {2, 4}},
        {"a\r\n\x82", {"a", ""}, {2}},
    };
    TempFolder folder;
    const fs::path file = folder.path / "table.csv";
    for (const auto& c : cases) {
        WriteBytes(file, c.bytes);
        const tf::RecordLines read = tf::ReadRecordLines(file, 1000);
        EXPECT_EQ(read.Lines, c.lines);
        EXPECT_EQ(read.Undecodable, c.undecodable);
        ASSERT_EQ(read.Bytes.size(), c.lines.size());
        for (std::size_t n : c.undecodable) EXPECT_TRUE(read.IsUndecodable(n));
    }
    const tf::RecordLines read = tf::ReadRecordLines(file, 1000);
    EXPECT_EQ(read.Bytes[1], "\x82");
    EXPECT_FALSE(read.IsUndecodable(1));

    // the bound: a file of exactly that size is read, one byte more is not
    WriteBytes(file, std::string(999, 'x') + "\n");
    EXPECT_EQ(tf::ReadRecordLines(file, 1000).Lines.size(), 1u);
    WriteBytes(file, std::string(1001, 'x'));
    EXPECT_THROW(tf::ReadRecordLines(file, 1000), KorvelError);
}

TEST(TextFile, RecordLinesAreReadFromOrdinaryFilesOnlyAndNeverWaitedFor)
{
    TempFolder folder;
    const fs::path fifo = folder.path / "fifo.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path zero = folder.path / "zero.csv";
    fs::create_symlink("/dev/zero", zero);
    const fs::path dir = folder.path / "dir.csv";
    fs::create_directory(dir);
    const fs::path target = folder.path / "target.csv";
    WriteBytes(target, "1,2\r\n");
    const fs::path link = folder.path / "link.csv";
    fs::create_symlink(target, link);
    for (const fs::path& file : {fifo, zero, dir}) {
        SCOPED_TRACE(file.filename().string());
        try {
            tf::ReadRecordLines(file, 1 << 20);
            ADD_FAILURE() << "read";
        } catch (const KorvelError& e) {
            EXPECT_NE(std::string(e.what()).find("通常のファイルではないため読み込みません"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(tf::ReadRecordLines(folder.path / "missing.csv", 100), KorvelError);
    EXPECT_EQ(tf::ReadRecordLines(link, 100).Lines, std::vector<std::string>{"1,2"});
}

TEST(TextFile, WriteLinesWritesCp932WithCrLf)
{
    TempFolder folder;
    fs::path file = folder.path / "out.txt";
    tf::WriteLines(file, {"節点", "", "－1.5"});
    EXPECT_EQ(ReadBytes(file), "\x90\xDF\x93\x5F\r\n\r\n\x81\x7C" "1.5\r\n");
    tf::WriteLines(file, {"a"});
    EXPECT_EQ(ReadBytes(file), "a\r\n");
    tf::WriteLines(file, {});
    EXPECT_EQ(ReadBytes(file), "");
    EXPECT_EQ(tf::ReadLines(file), std::vector<std::string>{});
}

TEST(TextFile, WritersRoundTripThroughReadLines)
{
    TempFolder folder;
    const std::vector<std::string> lines = {"－～㎡", "ｺﾋﾟｰ", "", "  blanks  ", "\"q\",1"};
    fs::path a = folder.path / "a.txt";
    fs::path b = folder.path / "b.txt";
    tf::WriteLines(a, lines);
    tf::WriteLinesAtomic(b, lines);
    EXPECT_EQ(tf::ReadLines(a), lines);
    EXPECT_EQ(ReadBytes(a), ReadBytes(b));
}

TEST(TextFile, CharacterWithoutCp932FormLeavesTheFileUntouched)
{
    TempFolder folder;
    fs::path file = folder.path / "keep.txt";
    WriteBytes(file, "old\r\n");
    EXPECT_THROW(tf::WriteLines(file, {"new", "😀"}), KorvelError);
    EXPECT_EQ(ReadBytes(file), "old\r\n");
    EXPECT_THROW(tf::WriteLinesAtomic(file, {"new", "😀"}), KorvelError);
    EXPECT_EQ(ReadBytes(file), "old\r\n");
    EXPECT_THROW(tf::AppendLines(file, {"new", "😀"}), KorvelError);
    EXPECT_EQ(ReadBytes(file), "old\r\n");
}

TEST(TextFile, AtomicWriteReplacesTheFileAndKeepsItsPermissions)
{
    TempFolder folder;
    fs::path file = folder.path / "settings.ini";
    tf::WriteLinesAtomic(file, {"one"});
    EXPECT_EQ(ReadBytes(file), "one\r\n");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    tf::WriteLinesAtomic(file, {"two", "three"});
    EXPECT_EQ(ReadBytes(file), "two\r\nthree\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.ini"});
}

TEST(TextFile, FailedAtomicWriteLeavesTheOldFileByteIdentical)
{
    TempFolder folder;
    fs::path file = folder.path / "model.inp";
    const std::string old = "\x90\xDF\x93\x5F\r\nold contents\r\n";
    WriteBytes(file, old);
    std::vector<std::string> big(2000, "a line long enough to span several writes of the temporary file");

    tf::testing::FailNextWrites();
    EXPECT_EQ(tf::testing::PendingWriteFailures(), 1);
    EXPECT_THROW(tf::WriteLinesAtomic(file, big), KorvelError);
    EXPECT_EQ(tf::testing::PendingWriteFailures(), 0);
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"model.inp"});  // no temporary file left

    // The hook fails only the writes asked for.
    tf::WriteLinesAtomic(file, {"new"});
    EXPECT_EQ(ReadBytes(file), "new\r\n");

    // A missing folder is reported.
    EXPECT_THROW(tf::WriteLinesAtomic(folder.path / "no-such-folder" / "x.txt", {"x"}), KorvelError);
}

// The work-file variants that skip the wait for the disk replace the file
// the same way: whole, its permissions kept, and a failed write reported
// with the old file left byte for byte and no temporary file behind.
TEST(TextFile, UnsyncedAtomicWritesReplaceWholeAndReportFailuresLikeTheSyncedOnes)
{
    struct Case {
        const char* what;
        void (*write)(const fs::path&, const std::vector<std::string>&);
    };
    const std::vector<Case> cases{
        {"WriteLinesAtomic", tf::WriteLinesAtomic},
        {"WriteLinesAtomicUnsynced", tf::WriteLinesAtomicUnsynced},
        {"WriteBytesAtomicUnsynced",
         [](const fs::path& f, const std::vector<std::string>& lines) {
             std::string bytes;
             for (const std::string& line : lines) bytes += line + "\r\n";
             tf::WriteBytesAtomicUnsynced(f, bytes);
         }},
    };
    const std::vector<std::string> big(2000, "a line long enough to span several writes of the temporary file");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const fs::path file = folder.path / "FOR031";
        c.write(file, {"one"});
        EXPECT_EQ(ReadBytes(file), "one\r\n");
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        c.write(file, {"two", "three"});
        EXPECT_EQ(ReadBytes(file), "two\r\nthree\r\n");
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);

        tf::testing::FailNextWrites();
        EXPECT_THROW(c.write(file, big), KorvelError);
        EXPECT_EQ(tf::testing::PendingWriteFailures(), 0);
        EXPECT_EQ(ReadBytes(file), "two\r\nthree\r\n");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"FOR031"});  // no temporary file left

        EXPECT_THROW(c.write(folder.path / "no-such-folder" / "x", {"x"}), KorvelError);
    }
    // A character CP932 cannot hold leaves the file untouched.
    TempFolder folder;
    const fs::path file = folder.path / "FT999.INP";
    WriteBytes(file, "old\r\n");
    EXPECT_THROW(tf::WriteLinesAtomicUnsynced(file, {"new", "😀"}), KorvelError);
    EXPECT_EQ(ReadBytes(file), "old\r\n");
}

// A file read whole and split into views gives what ReadLines gives, and
// its text is that of the whole file converted at once, whichever lines hold
// Shift-JIS characters.
TEST(TextFile, ReadTextAndLineViewsGiveTheLinesOfReadLines)
{
    const std::vector<std::string> files{
        "",
        "\r\n",
        "ascii\r\nonly\r\n",
        "\x90\xDF\x93\x5F\r\n 1 2 3\r\n\r\n\x81\x7C" "1.5\r\nlast without end",
        "lf\nand\r\ncr lf\n\x83\x52\x83\x73\x81\x5B\n",
        "title \x8C\x9A\x95\xA8\r\n" + std::string(5000, '9') + "\r\n\xB6\xC5\r",
        "cr\rinside\r\n",
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(bytes);
        TempFolder folder;
        const fs::path file = folder.path / "FT999.INP";
        WriteBytes(file, bytes);
        const std::string text = tf::ReadText(file);
        EXPECT_EQ(text, tf::Cp932ToUtf8(bytes));
        const std::vector<std::string_view> views = tf::LineViews(text);
        EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), tf::ReadLines(file));
    }
}

// A file read for its lines through views gives the lines of ReadLines for
// ASCII, Shift-JIS and mixed texts with CR LF, LF or no final line end, and
// the views stay as they are after the file is replaced by a rename.
TEST(TextFile, FileLinesGivesTheLinesOfReadLines)
{
    const std::vector<std::string> files{
        "",
        "\r\n",
        "\n\n",
        "ascii\r\nonly\r\n",
        "ascii without end",
        "\x8C\x9A\x95\xA8",
        "\x90\xDF\x93\x5F\r\n 1 2 3\r\n\r\n\x81\x7C" "1.5\r\nlast without end",
        "lf\nand\r\ncr lf\n\x83\x52\x83\x73\x81\x5B\n",
        "title \x8C\x9A\x95\xA8\r\n" + std::string(5000, '9') + "\r\n\xB6\xC5\r",
        "cr\rinside\r\n\x82\xA0\r\r\n",
        "\x82\xA0\n\x82\xA2\n\x82\xA4\n\x82\xA6\n\x82\xA8\n\x82\xA9\n\x82\xAB\n\x82\xAD\n\x82\xAF\n\x82\xB1\n"
        "\x82\xB3\n\x82\xB5\n\x82\xB7\n\x82\xB9\n\x82\xBB\n\x82\xBD\n\x82\xBF\n\x82\xC2\n\x82\xC4\n\x82\xC6\n",
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(bytes);
        TempFolder folder;
        const fs::path file = folder.path / "FT999.INP";
        WriteBytes(file, bytes);
        const std::vector<std::string> expected = tf::ReadLines(file);
        const tf::FileLines lines(file);
        tf::WriteBytesAtomicUnsynced(file, "changed\r\n");
        EXPECT_EQ(std::vector<std::string>(lines.Lines().begin(), lines.Lines().end()), expected);
    }
}

TEST(TextFile, FileLinesRaisesWhatReadLinesRaises)
{
    TempFolder folder;
    const fs::path file = folder.path / "bad.txt";
    WriteBytes(file, "\x90\xDF\r\nfine\r\nbad \x81\r\n");
    std::string expected;
    try {
        tf::ReadLines(file);
    } catch (const KorvelError& e) {
        expected = e.what();
    }
    ASSERT_NE(expected.find("の 3 行目"), std::string::npos) << expected;
    try {
        tf::FileLines lines(file);
        ADD_FAILURE() << "read";
    } catch (const KorvelError& e) {
        EXPECT_EQ(std::string(e.what()), expected);
    }
    EXPECT_THROW(tf::FileLines(folder.path / "missing.txt"), KorvelError);
}

TEST(TextFile, ReadTextNamesTheLineOfABadByte)
{
    TempFolder folder;
    const fs::path file = folder.path / "bad.txt";
    WriteBytes(file, "\x90\xDF\r\nfine\r\nbad \x81\r\n");
    try {
        tf::ReadText(file);
        ADD_FAILURE() << "read";
    } catch (const KorvelError& e) {
        EXPECT_NE(std::string(e.what()).find("の 3 行目"), std::string::npos) << e.what();
    }
}

TEST(TextFile, InjectedFailureIsReportedByEveryWriter)
{
    TempFolder folder;
    fs::path file = folder.path / "list.out";
    tf::testing::FailNextWrites(2);
    EXPECT_THROW(tf::WriteLines(file, {"abc"}), KorvelError);
    EXPECT_THROW(tf::AppendLines(file, {"abc"}), KorvelError);
    tf::testing::FailNextWrites(0);
    tf::WriteLines(file, {"abc"});
    EXPECT_EQ(ReadBytes(file), "abc\r\n");
}

TEST(TextFile, AppendLinesCreatesThenAppends)
{
    TempFolder folder;
    fs::path file = folder.path / "listing.out";
    tf::AppendLines(file, {"first"});
    tf::AppendLines(file, {"節", "third"});
    EXPECT_EQ(ReadBytes(file), "first\r\n\x90\xDF\r\nthird\r\n");
}

// --- Streams -----------------------------------------------------------------

// A text longer than the stream's buffer, so that it goes out in several writes.
std::vector<std::string> LongListing()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; ++i) lines.push_back("row " + std::to_string(i) + (i % 2 == 0 ? "  引張" : "  圧縮"));
    return lines;
}

TEST(TextFile, StreamWritesTheBytesOfTheWholeWriters)
{
    TempFolder folder;
    const std::vector<std::string> lines = LongListing();
    const fs::path whole = folder.path / "whole.out";
    tf::WriteLines(whole, lines);
    tf::AppendLines(whole, {"tail", "節"});
    for (const tf::FileStream::Mode mode :
         {tf::FileStream::Mode::Replace, tf::FileStream::Mode::Truncate, tf::FileStream::Mode::Append}) {
        const fs::path file = folder.path / "streamed.out";
        WriteBytes(file, "old contents\r\n");
        {
            tf::FileStream out(file, mode);
            for (const std::string& line : lines) out.Line(line);
            out.Finish();
        }
        {
            tf::FileStream out(file, tf::FileStream::Mode::Append);
            out.Bytes("tail\r\n");
            char* room = out.Room(16);
            room[0] = '\x90';
            room[1] = '\xDF';
            out.Commit(2);
            out.Bytes("\r\n");
            out.Finish();
        }
        const std::string prefix = mode == tf::FileStream::Mode::Append ? "old contents\r\n" : "";
        EXPECT_EQ(ReadBytes(file), prefix + ReadBytes(whole)) << static_cast<int>(mode);
    }
    EXPECT_EQ(folder.Names().size(), 2u);  // no temporary file left
}

TEST(TextFile, UnfinishedStreamLeavesTheFileAsTheModeSays)
{
    TempFolder folder;
    const fs::path file = folder.path / "FT100";
    const std::string old = "blocks before\r\n";
    const std::vector<std::string> lines = LongListing();
    struct Case {
        tf::FileStream::Mode mode;
        bool injectedFailure;  // else a character without a CP932 form, after several writes
    };
    for (const Case c : {Case{tf::FileStream::Mode::Replace, false}, Case{tf::FileStream::Mode::Replace, true},
                         Case{tf::FileStream::Mode::Append, false}, Case{tf::FileStream::Mode::Append, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 2 + (c.injectedFailure ? 1 : 0));
        WriteBytes(file, old);
        bool raised = false;
        try {
            tf::FileStream out(file, c.mode);
            if (c.injectedFailure) tf::testing::FailNextWrites();
            for (const std::string& line : lines) out.Line(line);
            out.Line("😀");
            out.Finish();
        } catch (const KorvelError&) {
            raised = true;
        }
        tf::testing::FailNextWrites(0);
        EXPECT_TRUE(raised);
        EXPECT_EQ(ReadBytes(file), old);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"FT100"});
    }
}

TEST(TextFile, StreamRefusesALinkInTheFilesPlace)
{
    TempFolder folder;
    const fs::path target = folder.path / "target.txt";
    const fs::path link = folder.path / "FT100";
    WriteBytes(target, "keep\r\n");
    fs::create_symlink(target, link);
    for (const tf::FileStream::Mode mode :
         {tf::FileStream::Mode::Replace, tf::FileStream::Mode::Truncate, tf::FileStream::Mode::Append}) {
        EXPECT_THROW(
            {
                tf::FileStream out(link, mode);
                out.Line("x");
                out.Finish();
            },
            KorvelError);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadBytes(target), "keep\r\n");
    }
}

// --- A file replaced only once it is whole -----------------------------------

// Every way the program writes a file over an old one, each handed the same
// new text.
struct Writer {
    const char* name;
    std::function<void(const fs::path&, const std::vector<std::string>&)> write;
    bool synced;  // the bytes reach the disk before the file takes the old one's place
};

std::vector<Writer> Writers()
{
    const auto streamed = [](tf::FileStream::Mode mode) {
        return [mode](const fs::path& file, const std::vector<std::string>& lines) {
            tf::FileStream out(file, mode);
            for (const std::string& line : lines) out.Line(line);
            out.Finish();
        };
    };
    const auto joined = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    };
    return {
        {"WriteLines", [](const fs::path& f, const auto& l) { tf::WriteLines(f, l); }, false},
        {"WriteText", [joined](const fs::path& f, const auto& l) { tf::WriteText(f, joined(l)); }, false},
        {"WriteLinesAtomic", [](const fs::path& f, const auto& l) { tf::WriteLinesAtomic(f, l); }, true},
        {"WriteBytesAtomic",
         [joined](const fs::path& f, const auto& l) { tf::WriteBytesAtomic(f, tf::Utf8ToCp932(joined(l))); }, true},
        {"WriteLinesAtomicUnsynced", [](const fs::path& f, const auto& l) { tf::WriteLinesAtomicUnsynced(f, l); },
         false},
        {"WriteBytesAtomicUnsynced",
         [joined](const fs::path& f, const auto& l) { tf::WriteBytesAtomicUnsynced(f, tf::Utf8ToCp932(joined(l))); },
         false},
        {"FileStream Replace", streamed(tf::FileStream::Mode::Replace), false},
        {"FileStream ReplaceSynced", streamed(tf::FileStream::Mode::ReplaceSynced), true},
    };
}

// The names in a folder that are not the file itself: temporary files left.
std::vector<std::string> OthersThan(const fs::path& folder, const std::string& kept)
{
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != kept && name != ".filler") others.push_back(name);
    }
    return others;
}

TEST(TextFile, OnAFullDiskEveryWriterKeepsTheOldFileAndNamesIt)
{
    TempFolder folder;
    korvel::testsupport::SmallDisk disk(folder.path / "disk", 256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path file = folder.path / "disk" / "model.inp";
    const std::string old = "old model\r\n";
    const std::vector<std::string> lines = LongListing();  // some 360 KB: more than the disk holds at first
    const std::vector<std::string> fitting(lines.begin(), lines.begin() + 3000);  // some 50 KB
    std::string fittingBytes;
    for (const std::string& line : fitting) fittingBytes += tf::Utf8ToCp932(line) + "\r\n";
    int refused = 0, written = 0;
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        for (const std::vector<std::string>* text : {&lines, &fitting}) {
            // Room for nothing, then a page more each time, until the write goes through.
            for (std::size_t room = 0;; room += 4096) {
                SCOPED_TRACE(room);
                disk.Free();
                WriteBytes(file, old);
                disk.Fill(room);
                bool raised = false;
                try {
                    w.write(file, *text);
                } catch (const KorvelError& e) {
                    raised = true;
                    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
                }
                EXPECT_EQ(OthersThan(disk.Folder(), "model.inp"), std::vector<std::string>{});
                if (raised) {
                    ++refused;
                    ASSERT_EQ(ReadBytes(file), old);
                    // The whole long listing never fits: that is enough rooms for it.
                    if (text == &lines && room >= 64 * 1024) break;
                    continue;
                }
                ++written;
                ASSERT_NE(text, &lines) << "a listing larger than the disk counted as written";
                EXPECT_EQ(ReadBytes(file), fittingBytes);
                break;
            }
        }
    }
    disk.Free();
    EXPECT_GT(refused, 0);
    EXPECT_EQ(written, static_cast<int>(Writers().size()));
}

TEST(TextFile, AnAppendOnAFullDiskLeavesTheFileAsItWas)
{
    TempFolder folder;
    korvel::testsupport::SmallDisk disk(folder.path / "disk", 128 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path file = folder.path / "disk" / "DSNS";
    const std::string old = std::string(5000, 'a') + "\r\n";
    for (std::size_t room = 0; room <= 16384; room += 4096) {
        SCOPED_TRACE(room);
        disk.Free();
        WriteBytes(file, old);
        disk.Fill(room);
        EXPECT_THROW(tf::AppendLines(file, LongListing()), KorvelError);
        EXPECT_EQ(ReadBytes(file), old);
    }
    disk.Free();
}

TEST(TextFile, AWriteThatFailsItsChecksKeepsTheOldFile)
{
    TempFolder folder;
    const fs::path file = folder.path / "Setting.Ini";
    const std::string old = "\"KOR:S:K:\",\"1\"\r\n";
    const std::vector<std::string> lines = LongListing();
    enum class Fault { Write, Sync, Short };
    for (const Writer& w : Writers()) {
        for (const Fault fault : {Fault::Write, Fault::Sync, Fault::Short}) {
            if (fault == Fault::Sync && !w.synced) continue;
            SCOPED_TRACE(std::string(w.name) + " " + std::to_string(static_cast<int>(fault)));
            WriteBytes(file, old);
            if (fault == Fault::Write) tf::testing::FailNextWrites(1);
            if (fault == Fault::Sync) tf::testing::FailNextSyncs(1);
            if (fault == Fault::Short) tf::testing::ShortenNextWrites(1);
            try {
                w.write(file, lines);
                ADD_FAILURE() << "a write that did not happen counted as done";
            } catch (const KorvelError& e) {
                EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            }
            tf::testing::FailNextWrites(0);
            tf::testing::FailNextSyncs(0);
            tf::testing::ShortenNextWrites(0);
            EXPECT_EQ(ReadBytes(file), old);
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"Setting.Ini"});
        }
    }
    // A short write to the end of a file is cut off again.
    WriteBytes(file, old);
    tf::testing::ShortenNextWrites(1);
    EXPECT_THROW(tf::AppendLines(file, lines), KorvelError);
    tf::testing::ShortenNextWrites(0);
    EXPECT_EQ(ReadBytes(file), old);
}

// --- Plain and quoted lines -------------------------------------------------

TEST(TextFile, PlainLineJoinsItemsDirectly)
{
    EXPECT_EQ(tf::PlainLine().Num(0.5).Num(-0.5).Text("x").Num(3).str(), " .5 -.5 x 3 ");
    EXPECT_EQ(tf::PlainLine().Text("NODE").Num(12).str(), "NODE 12 ");
    EXPECT_EQ(tf::PlainLine().NumSingle(0.1f).str(), " .1 ");
    EXPECT_EQ(tf::PlainLine().Num(1e-5).Num(1e15).str(), " 1E-05  1E+15 ");
}

TEST(TextFile, PlainLineZonesAre14ShiftJisBytes)
{
    struct Case {
        tf::PlainLine line;
        std::string text;
    };
    const std::string b10(10, ' '), b11(11, ' '), b12(12, ' ');
    const Case cases[] = {
        {tf::PlainLine().Text("ab").Zone().Num(1), "ab" + b12 + " 1 "},
        {tf::PlainLine().Text("節点").Zone().Text("x"), "節点" + b10 + "x"},  // 4 bytes + 10 blanks
        {tf::PlainLine().Text("ｱｲ").Zone().Text("x"), "ｱｲ" + b12 + "x"},
        {tf::PlainLine().Text("12345678901234").Zone().Text("x"), "12345678901234x"},
        {tf::PlainLine().Zone().Text("x"), "x"},
        {tf::PlainLine().ZoneNum(1).ZoneNum(-2).ZoneNum(0.5), " 1 " + b11 + "-2 " + b11 + " .5 "},
        {tf::PlainLine().Text("節点データＡＢ").Zone().Text("x"), "節点データＡＢx"},  // 14 bytes: on a zone start
        {tf::PlainLine().Text("節点データＡＢＣ").Zone().Text("x"), "節点データＡＢＣ" + std::string(12, ' ') + "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.line.str(), c.text);
    EXPECT_EQ(tf::SjisWidth(cases[1].line.str()), 15);
}

TEST(TextFile, QuotedLineSeparatesValuesWithCommas)
{
    EXPECT_EQ(tf::QuotedLine().Text("abc").Num(0.5).Num(-2).Bool(true).Bool(false).Text("節点").str(),
              "\"abc\",.5,-2,#TRUE#,#FALSE#,\"節点\"");
    EXPECT_EQ(tf::QuotedLine().Num(1e-5).str(), "1E-05");
    EXPECT_EQ(tf::QuotedLine().Text("").str(), "\"\"");
    EXPECT_EQ(tf::QuotedLine().str(), "");
    EXPECT_THROW(tf::QuotedLine().Text("say \"hi\""), KorvelError);
}

TEST(TextFile, QuotedLineRoundTripsThroughTheFieldReader)
{
    const std::string text = tf::QuotedLine()
                                 .Text("Printer, A4 model")
                                 .Num(9)
                                 .Num(-0.25)
                                 .Bool(true)
                                 .Bool(false)
                                 .Text("  D．Fir-L 1級  ")
                                 .Text("")
                                 .Num(1.5e-7)
                                 .str();
    tf::FieldReader reader = tf::FieldReader::FromLine(text);
    EXPECT_EQ(reader.Text(), "Printer, A4 model");
    EXPECT_EQ(reader.Number(), 9.0);
    EXPECT_EQ(reader.Number(), -0.25);
    EXPECT_TRUE(reader.Bool());
    EXPECT_FALSE(reader.Bool());
    EXPECT_EQ(reader.Text(), "  D．Fir-L 1級  ");
    EXPECT_EQ(reader.Text(), "");
    EXPECT_EQ(reader.Number(), 1.5e-7);
    EXPECT_TRUE(reader.AtEnd());
}

// --- Field reader -----------------------------------------------------------

TEST(TextFile, FieldReaderEndsNumbersAtCommaBlankOrLineEnd)
{
    struct Case {
        std::vector<std::string> lines;
        std::vector<double> numbers;
    };
    const Case cases[] = {
        {{"1 2,3"}, {1, 2, 3}},
        {{"  1.5  ,  -2  "}, {1.5, -2}},
        {{" .5 -.5  1E-05 "}, {0.5, -0.5, 1e-5}},
        {{"1,,3"}, {1, 0, 3}},
        {{"1", "", "  ", "2 3", "4"}, {1, 2, 3, 4}},
        {{"12abc 5"}, {12, 5}},
        {{"#TRUE#,#FALSE#"}, {-1, 0}},
        {{"\"7.5\", 8"}, {7.5, 8}},
        {{" 1 ", " 2 "}, {1, 2}},
        {{"1\t2"}, {1, 2}},
    };
    for (const auto& c : cases) {
        tf::FieldReader reader(c.lines);
        for (double expected : c.numbers) EXPECT_EQ(reader.Number(), expected) << c.lines[0];
        EXPECT_TRUE(reader.AtEnd()) << c.lines[0];
        EXPECT_THROW(reader.Number(), KorvelError) << c.lines[0];
    }
}

TEST(TextFile, FieldReaderEndsTextsAtCommaOrLineEnd)
{
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{"D．Fir-L 1級, next"}, {"D．Fir-L 1級", "next"}},
        {{"/home/a b/folder"}, {"/home/a b/folder"}},
        {{"a,,c"}, {"a", "", "c"}},
        {{"\"quoted, with comma\" , plain"}, {"quoted, with comma", "plain"}},
        {{"\"x\"junk,y"}, {"x", "y"}},
        {{"first", "", "second"}, {"first", "second"}},
        {{"  trimmed  "}, {"trimmed"}},
        {{"\"unclosed"}, {"unclosed"}},
        {{"節点　データ,ｺﾋﾟｰ"}, {"節点　データ", "ｺﾋﾟｰ"}},
    };
    for (const auto& c : cases) {
        tf::FieldReader reader(c.lines);
        for (const std::string& expected : c.texts) EXPECT_EQ(reader.Text(), expected) << c.lines[0];
        EXPECT_TRUE(reader.AtEnd()) << c.lines[0];
        EXPECT_THROW(reader.Text(), KorvelError) << c.lines[0];
    }
}

TEST(TextFile, FieldReaderMixesFieldsAndLines)
{
    tf::FieldReader reader({"\"PRN\",9,1,#TRUE#", "1 rest of line", "whole line", "", "5"});
    EXPECT_EQ(reader.Text(), "PRN");
    EXPECT_EQ(reader.Number(), 9.0);
    EXPECT_EQ(reader.Number(), 1.0);
    EXPECT_TRUE(reader.Bool());
    EXPECT_EQ(reader.LineIndex(), 1u);
    EXPECT_EQ(reader.Number(), 1.0);
    EXPECT_EQ(reader.Line(), "rest of line");
    EXPECT_EQ(reader.Line(), "whole line");
    EXPECT_EQ(reader.Line(), "");
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_FALSE(reader.NoLinesLeft());
    EXPECT_EQ(reader.Number(), 5.0);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(reader.NoLinesLeft());
    EXPECT_THROW(reader.Line(), KorvelError);
    EXPECT_THROW(reader.Bool(), KorvelError);

    tf::FieldReader empty;
    EXPECT_TRUE(empty.AtEnd());
    EXPECT_THROW(empty.Number(), KorvelError);
}

TEST(TextFile, PlainZonedLineReadsBackValueByValue)
{
    const double values[] = {12, -0.000123, 1e15, 3.25};
    tf::PlainLine line;
    for (double v : values) line.ZoneNum(v);
    tf::FieldReader reader = tf::FieldReader::FromLine(line.str());
    for (double v : values) EXPECT_EQ(reader.Number(), v);
    EXPECT_TRUE(reader.AtEnd());
}

// --- Decimal-comma locale -------------------------------------------------

// Switches the process to de_DE.UTF-8 (decimal comma) for the test, making
// the locale in a private folder when the system has its source but not the
// compiled locale. Restores "C" at the end.
class GermanLocale {
public:
    GermanLocale()
    {
        if (Try()) return;
        const char* source = "/usr/share/i18n/locales/de_DE";
        if (!fs::exists(source) || !fs::exists("/usr/bin/localedef")) return;
        m_folder = std::make_unique<TempFolder>();
        std::string target = (m_folder->path / "de_DE.UTF-8").string();
        std::string command = "/usr/bin/localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 && !fs::exists(target)) return;
        ::setenv("LOCPATH", m_folder->path.c_str(), 1);
        Try();
    }
    ~GermanLocale()
    {
        std::setlocale(LC_ALL, "C");
        if (m_folder) ::unsetenv("LOCPATH");
    }
    bool active() const { return m_active; }

private:
    bool Try()
    {
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr &&
                   std::string(std::localeconv()->decimal_point) == ",";
        return m_active;
    }
    std::unique_ptr<TempFolder> m_folder;
    bool m_active = false;
};

struct Outputs {
    std::string numbers, plain, quoted, file;
    double read[4] = {};

    static Outputs Make(const fs::path& file)
    {
        namespace nt = korvel::numtext;
        Outputs o;
        o.numbers = nt::PlainForm(1234.5) + nt::ShortForm(-0.25) + nt::NormalisedText(0.0045 * 1000) +
                    nt::FormatMask(2.675, "#,##0.00") + nt::FormatMask(0.0000000015, "0.000E+00") +
                    nt::PlainFormSingle(0.1f);
        o.plain = tf::PlainLine().ZoneNum(1.5).ZoneNum(-2.25).Text("節点").Zone().Num(1e-5).str();
        o.quoted = tf::QuotedLine().Text("a").Num(0.5).Bool(true).Num(-1.75).str();
        tf::WriteLinesAtomic(file, {o.plain, o.quoted});
        o.file = ReadBytes(file);
        tf::FieldReader reader(tf::ReadLines(file));
        o.read[0] = reader.Number();
        o.read[1] = reader.Number();
        reader.Text();  // the rest of the plain line
        reader.Text();  // "a"
        o.read[2] = reader.Number();
        o.read[3] = nt::Val("2.5") + nt::Val("1,5");
        return o;
    }
};

TEST(TextFile, DecimalCommaLocaleChangesNoByte)
{
    TempFolder folder;
    std::setlocale(LC_ALL, "C");
    const Outputs inC = Outputs::Make(folder.path / "c.txt");
    EXPECT_EQ(inC.numbers, " 1234.5 -0.254.52.681.500E-09 .1 ");
    EXPECT_EQ(inC.read[0], 1.5);
    EXPECT_EQ(inC.read[1], -2.25);
    EXPECT_EQ(inC.read[3], 3.5);

    GermanLocale german;
    if (!german.active())
        GTEST_SKIP() << "de_DE.UTF-8 is not available (install the Debian package 'locales')";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5");  // the locale really writes a decimal comma

    const Outputs inGerman = Outputs::Make(folder.path / "de.txt");
    EXPECT_EQ(inGerman.numbers, inC.numbers);
    EXPECT_EQ(inGerman.plain, inC.plain);
    EXPECT_EQ(inGerman.quoted, inC.quoted);
    EXPECT_EQ(inGerman.file, inC.file);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(inGerman.read[i], inC.read[i]) << i;
}

}  // namespace

// --- Links and stale temporary files -----------------------------------------

TEST(TextFile, AWriteNeverFollowsALinkInTheFilesPlace)
{
    TempFolder folder;
    const fs::path target = folder.path / "target.txt";
    const fs::path link = folder.path / "InputErr.txt";
    struct Case {
        const char* what;
        void (*write)(const fs::path&, const std::vector<std::string>&);
    };
    const std::vector<Case> cases{
        {"WriteLines", tf::WriteLines},
        {"AppendLines", tf::AppendLines},
        {"WriteLinesAtomic", tf::WriteLinesAtomic},
        {"WriteLinesAtomicUnsynced", tf::WriteLinesAtomicUnsynced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tf::WriteLines(target, {"precious"});
        fs::remove(link);
        fs::create_symlink(target, link);
        try {
            c.write(link, {"overwritten"});
            ADD_FAILURE() << "the write went through";
        } catch (const KorvelError& e) {
            EXPECT_NE(std::string(e.what()).find("シンボリックリンク"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(tf::ReadLines(target), std::vector<std::string>{"precious"});
    }
    // a dangling link is not followed into a new file either
    fs::remove(target);
    EXPECT_THROW(tf::WriteLines(link, {"x"}), KorvelError);
    EXPECT_FALSE(fs::exists(target));
}

TEST(TextFile, NamesOfAtomicTemporaryFiles)
{
    EXPECT_TRUE(tf::IsAtomicTemporaryName(".Setting.Ini.a1B2c3"));
    EXPECT_TRUE(tf::IsAtomicTemporaryName(".m.inp.XXXXXX"));
    EXPECT_FALSE(tf::IsAtomicTemporaryName("Setting.Ini.a1B2c3"));
    EXPECT_FALSE(tf::IsAtomicTemporaryName(".Setting.Ini"));
    EXPECT_FALSE(tf::IsAtomicTemporaryName(".split"));
    EXPECT_FALSE(tf::IsAtomicTemporaryName(".x.ab-cd!"));
}

TEST(TextFile, StaleTemporaryFilesOfInterruptedRewritesAreRemoved)
{
    TempFolder folder;
    const fs::path old = folder.path / ".Setting.Ini.Ab12Cd";
    const fs::path fresh = folder.path / ".DataPath.Ini.Zz99Yy";
    const fs::path other = folder.path / "Setting.Ini";
    const fs::path outside = folder.path / "outside";
    const fs::path link = folder.path / ".link.txt.Qq11Ww";
    for (const fs::path& f : {old, fresh, other, outside}) tf::WriteLines(f, {"x"});
    fs::create_symlink(outside, link);
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& f : {old, other, outside}) fs::last_write_time(f, longAgo);

    EXPECT_EQ(tf::RemoveStaleTemporaryFiles(folder.path, 600), 1);

    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh));  // another copy's rewrite may be under way
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(tf::RemoveStaleTemporaryFiles(folder.path / "missing", 600), 0);
}
