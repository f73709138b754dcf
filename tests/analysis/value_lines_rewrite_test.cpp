// A value file written again with some of its values changed holds the text
// a first write of the new values gives, whatever the file held before it;
// what the process remembers of the file stays true of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "analysis/shared/scratch_files.h"
#include "analysis/solver_test_support.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "support/file_bytes.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace value_lines_rewrite_test {

using namespace korvel;
using namespace korvel::analysis;
using korvel::analysis::testing::WorkFolderGuard;

namespace {

using korvel::testsupport::ReadBytes;

std::string LinesOf(const std::vector<double>& values)
{
    std::string text;
    for (const double v : values) text += numtext::PlainForm(v) + "\r\n";
    return text;
}

// Values of lines of every length, zeros and negative zeros among them.
std::vector<double> Values(std::size_t count, double phase)
{
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = std::sin(phase + 0.37 * static_cast<double>(i)) * std::pow(10.0, static_cast<int>(i % 29) - 14);
        if (i % 11 == 0) values[i] = 0.0;
    }
    values[3] = -0.0;
    return values;
}

// The values as the file gives them back.
std::vector<double> ReadBack(std::vector<double> values)
{
    for (double& v : values) v = numtext::Val(numtext::PlainForm(v));
    return values;
}

// The old values with every `step`-th one changed (to lines longer and shorter).
std::vector<double> Changed(const std::vector<double>& old, std::size_t step)
{
    std::vector<double> values = old;
    for (std::size_t i = 1; i < values.size(); i += step) {
        values[i] = i % 2 == 0 ? values[i] * 1.000123456789 + 1e-9 : std::round(values[i] * 1000.0) / 8.0;
    }
    return values;
}

}  // namespace

TEST(ValueLines, ARewriteWithSomeValuesChangedGivesTheTextOfAFirstWrite)
{
    WorkFolderGuard folder;
    for (const char* name : {"FT021", "FT031"}) {
        for (const std::size_t step : {2u, 3u, 5000u, 1u}) {
            ForgetWrittenValueFiles();
            const std::vector<double> old = ReadBack(Values(30011, 0.1));
            WriteValueLines(name, old.data(), old.size());
            ASSERT_EQ(ReadBytes(folder.File(name)), LinesOf(old));

            // Twice: the second rewrite goes over the text the first one made.
            std::vector<double> onFile = old;
            for (const std::size_t again : {step, step + 4}) {
                const std::vector<double> now = Changed(onFile, again);
                std::vector<double> readBack(now.size());
                WriteValueLines(name, now.data(), now.size(), readBack.data());
                EXPECT_EQ(ReadBytes(folder.File(name)), LinesOf(now)) << name << " every " << again;
                onFile = ReadBack(now);
                EXPECT_EQ(readBack, onFile);
                std::vector<double> taken(now.size());
                ASSERT_TRUE(TakeRememberedValues(name, taken.data(), taken.size()));
                EXPECT_EQ(taken, onFile);
            }
        }
    }
}

TEST(ValueLines, ARewriteTakesNothingFromAFileChangedBehindTheProcess)
{
    WorkFolderGuard folder;
    ForgetWrittenValueFiles();
    const std::vector<double> old = ReadBack(Values(9001, 0.7));
    WriteValueLines("FT031", old.data(), old.size());
    // A kept line changed to another of the same length: the file's length is
    // the remembered one, its text not.
    std::string text = ReadBytes(folder.File("FT031"));
    const std::size_t kept = 4002;  // a line whose value stays
    std::size_t at = 0;
    for (std::size_t i = 0; i < kept; ++i) at += numtext::PlainForm(old[i]).size() + 2;
    const std::string line = numtext::PlainForm(old[kept]);
    ASSERT_EQ(text.compare(at, line.size(), line), 0);
    const std::size_t digit = text.find_last_of("0123456789", at + line.size());
    ASSERT_GE(digit, at);
    text[digit] = text[digit] == '1' ? '2' : '1';
    textfile::WriteText(folder.File("FT031"), text);

    const std::vector<double> now = Changed(old, 3);
    WriteValueLines("FT031", now.data(), now.size());
    EXPECT_EQ(ReadBytes(folder.File("FT031")), LinesOf(now));
}

TEST(ValueLines, ARewriteOverAFileWhoseLineEndsMovedGivesTheTextOfAFirstWrite)
{
    WorkFolderGuard folder;
    ForgetWrittenValueFiles();
    const std::vector<double> old = ReadBack(Values(9001, 0.9));
    const std::string text = LinesOf(old);
    // Each keeps the file's length: kept lines run together, a line broken
    // in two, line ends moved across a block of the reader.
    const auto replaced = [&](std::size_t from, std::size_t to, char was, char now) {
        std::string t = text;
        for (std::size_t k = from; k < to; ++k) {
            if (t[k] == was) t[k] = now;
        }
        return t;
    };
    const std::size_t middle = text.size() / 2;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a hundred lines run together", replaced(middle, middle + 2500, '\n', ' ')},
        {"one line end gone", replaced(middle, text.find('\n', middle) + 1, '\n', '0')},
        {"a line broken in two", replaced(middle, middle + 1, text[middle], '\n')},
        {"the line ends about a reader's block moved", replaced(65500, 65600, '\n', '\r')},
        {"the last line end gone", replaced(text.size() - 1, text.size(), '\n', ' ')},
    };
    for (const auto& c : cases) {
        ForgetWrittenValueFiles();
        WriteValueLines("FT031", old.data(), old.size());
        ASSERT_EQ(ReadBytes(folder.File("FT031")), text);
        ASSERT_EQ(c.bytes.size(), text.size()) << c.what;
        ASSERT_NE(c.bytes, text) << c.what;
        textfile::WriteText(folder.File("FT031"), c.bytes);

        const std::vector<double> now = Changed(old, 3);
        WriteValueLines("FT031", now.data(), now.size());
        EXPECT_EQ(ReadBytes(folder.File("FT031")), LinesOf(now)) << c.what;
    }
}

// A file of the remembered length whose bytes are those of the remembered
// text rearranged or one of them changed is not taken for that text.
TEST(ValueLines, AFileWithTheRememberedBytesRearrangedIsNotTheRememberedText)
{
    WorkFolderGuard folder;
    ForgetWrittenValueFiles();
    const std::vector<double> values = ReadBack(Values(9001, 0.3));
    WriteValueLines("FT021", values.data(), values.size());
    const std::string text = ReadBytes(folder.File("FT021"));
    // The start of the line of value i.
    const auto lineAt = [&](std::size_t i) {
        std::size_t at = 0;
        for (std::size_t k = 0; k < i; ++k) at += text.find('\n', at) - at + 1;
        return at;
    };
    const auto swapped = [&](std::size_t a, std::size_t b, std::size_t length) {
        std::string t = text;
        for (std::size_t k = 0; k < length; ++k) std::swap(t[a + k], t[b + k]);
        return t;
    };
    std::size_t other = 5001;  // a line as long as line 5000 and of another text
    const std::size_t length = lineAt(5001) - lineAt(5000);
    const auto sameText = [&](std::size_t i) { return text.compare(lineAt(i), length, text, lineAt(5000), length) == 0; };
    while (lineAt(other + 1) - lineAt(other) != length || sameText(other)) ++other;
    std::string lastDigit = text;
    const std::size_t last = lastDigit.find_last_of("0123456789");
    lastDigit[last] = lastDigit[last] == '1' ? '2' : '1';
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"two lines of one length exchanged", swapped(lineAt(5000), lineAt(other), length)},
        {"two words of 8 bytes side by side exchanged", swapped(4096, 4104, 8)},
        {"two words of 8 bytes 16 apart exchanged", swapped(4096, 4112, 8)},
        {"a digit of the last line changed", lastDigit},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.bytes, text) << c.what;
        ASSERT_EQ(c.bytes.size(), text.size()) << c.what;
        textfile::WriteText(folder.File("FT021"), c.bytes);
        std::vector<double> taken(values.size());
        EXPECT_FALSE(TakeRememberedValues("FT021", taken.data(), taken.size())) << c.what;
    }
    textfile::WriteText(folder.File("FT021"), text);
    std::vector<double> taken(values.size());
    ASSERT_TRUE(TakeRememberedValues("FT021", taken.data(), taken.size()));
    EXPECT_EQ(taken, values);
}

TEST(ValueLines, ValuesKeptAtTheFilesPrecisionLeaveWhatIsRememberedOfTheFile)
{
    WorkFolderGuard folder;
    ForgetWrittenValueFiles();
    const std::vector<double> old = ReadBack(Values(5003, 0.3));
    WriteValueLines("FT031", old.data(), old.size());
    std::vector<double> now = Changed(old, 4);
    now[7] = 1.0 / 3.0;  // a value with more digits than a line holds
    std::vector<double> kept = now;
    KeepValueLinePrecision("FT031", kept.data(), kept.size());
    EXPECT_EQ(kept, ReadBack(now));
    // The file is as it was, and known to be.
    EXPECT_EQ(ReadBytes(folder.File("FT031")), LinesOf(old));
    std::vector<double> taken(old.size());
    ASSERT_TRUE(TakeRememberedValues("FT031", taken.data(), taken.size()));
    EXPECT_EQ(taken, old);
}

// A member-force table handed over whole writes the text the table itself
// gives, and what is remembered of FT031 is the values its lines read back as.
TEST(ValueLines, AMemberForceTableHandedOverWritesTheSameTextAndIsRemembered)
{
    WorkFolderGuard folder;
    ForgetWrittenValueFiles();
    const std::vector<double> values = Values(7 * 613 * 3, 0.9);
    CaseMatrix forces(3, 7 * 613);
    std::copy(values.begin(), values.end(), forces.Data());
    WriteMemberForceFile(std::move(forces));
    EXPECT_EQ(ReadBytes(folder.File("FT031")), LinesOf(values));
    const CaseMatrix back = ReadMemberForceFile(3, 613);
    EXPECT_EQ(std::vector<double>(back.Data(), back.Data() + back.Size()), ReadBack(values));
    ASSERT_TRUE(MemberForceFileHoldsLastText(static_cast<long long>(values.size())));
}

// Displacements written back after they were read: the file keeps its text
// where they are unchanged, and holds the text of a first write of them
// where one changed or where a line's value would not give its line again
// (beyond the range of normal numbers).
TEST(ValueLines, DisplacementsWrittenBackHoldTheTextOfAFirstWrite)
{
    WorkFolderGuard folder;
    struct Case {
        const char* what;
        std::size_t changed;  // index of a changed value, or none
        double tiny;          // a value put in before the first write (0: none)
    };
    const std::size_t none = static_cast<std::size_t>(-1);
    for (const Case& c : {Case{"unchanged", none, 0.0}, Case{"one changed", 1234, 0.0},
                          Case{"a subnormal line", none, 3e-310}}) {
        ForgetWrittenValueFiles();
        std::vector<double> first = ReadBack(Values(3 * 1001 * 2, 0.4));
        if (c.tiny != 0.0) first[17] = c.tiny;
        CaseMatrix written(2, 3 * 1001);
        std::copy(first.begin(), first.end(), written.Data());
        WriteDisplacementFile(written);

        bool remembered = false;
        CaseMatrix d = ReadDisplacementFile(2, 3 * 1001, remembered);
        EXPECT_TRUE(remembered) << c.what;
        if (c.changed != none) d.Data()[c.changed] = 0.125;
        WriteDisplacementFileBack(d, remembered);
        const std::vector<double> now(d.Data(), d.Data() + d.Size());
        EXPECT_EQ(ReadBytes(folder.File("FT021")), LinesOf(now)) << c.what;
        std::vector<double> taken(now.size());
        ASSERT_TRUE(TakeRememberedValues("FT021", taken.data(), taken.size())) << c.what;
        EXPECT_EQ(taken, ReadBack(now)) << c.what;
    }
}

}  // namespace value_lines_rewrite_test
