// The solver's files are ordinary files: a FIFO, a link to a device or a
// folder in the place of one gives a message instead of waiting for ever, and
// a rewrite of FT021 or FT031 that fails (a full disk) leaves the old file as
// it was.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/paged/paged_files.h"
#include "analysis/paged/stiff_file.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/solver_test_support.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "support/file_bytes.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace work_file_kinds_test {

using namespace korvel;
using namespace korvel::analysis;
using korvel::analysis::testing::WorkFolderGuard;

namespace {

namespace fs = std::filesystem;

using korvel::testsupport::ReadBytes;

// Ends the test program when a step waits for ever (the test fails instead
// of hanging the run).
class HangGuard {
public:
    explicit HangGuard(unsigned seconds) { ::alarm(seconds); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

// What stands in the place of a work file.
struct Intruder {
    const char* what;
    void (*make)(const fs::path&);
};

const std::vector<Intruder> kIntruders{
    {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
    {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
};

// Runs a step that must refuse the file with a message naming it.
void ExpectRefused(const std::string& name, const std::function<void()>& step)
{
    try {
        step();
        ADD_FAILURE() << "no refusal";
    } catch (const KorvelError& e) {
        EXPECT_NE(std::string(e.what()).find("ファイル " + name), std::string::npos) << e.what();
    }
}

std::vector<double> Values(std::size_t count, double scale)
{
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = scale * (0.001 * static_cast<double>(i) - 3.25);
    return values;
}

std::string LinesOf(const std::vector<double>& values)
{
    std::string text;
    for (const double v : values) text += numtext::PlainForm(v) + "\r\n";
    return text;
}

// Nothing but the named files in the folder (no temporary file left behind).
void ExpectOnly(const fs::path& folder, const std::vector<std::string>& names)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, names);
}

}  // namespace

TEST(WorkFileKinds, AnythingButAnOrdinaryFileInThePlaceOfFt021OrFt031GivesAMessageNotAHang)
{
    const HangGuard guard(60);
    for (const Intruder& intruder : kIntruders) {
        for (const std::string name : {"FT021", "FT031"}) {
            SCOPED_TRACE(std::string(intruder.what) + " as " + name);
            WorkFolderGuard folder;
            ForgetWrittenValueFiles();
            const fs::path file = folder.File(name);
            intruder.make(file);
            const fs::file_type kind = fs::symlink_status(file).type();
            const std::vector<double> values = Values(30, 1.0);
            ExpectRefused(name, [&] { WriteValueLines(name, values.data(), values.size()); });
            ExpectRefused(name, [&] { ScratchReader(name).Number(); });
            ExpectRefused(name, [&] {
                if (name == "FT021") ReadDisplacementFile(1, 30);
                else ReadMemberForceFile(1, 1);
            });
            ExpectRefused(name, [&] { PagedNumberReader(name).Number(); });
            ExpectRefused(name, [&] { PagedTextWriter(name).Close(); });
            // The intruder itself is left alone.
            EXPECT_EQ(fs::symlink_status(file).type(), kind);
        }
    }
}

TEST(WorkFileKinds, TheOtherSolverFilesRefuseAFifoToo)
{
    const HangGuard guard(60);
    WorkFolderGuard folder;
    for (const char* name : {"FT008", "FT009", "FT013", "FT022", "FT022A", "STIFF"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(::mkfifo(folder.File(name).c_str(), 0644), 0);
    }
    ExpectRefused("FT008", [] { ReplaceOrdinaryFile(WorkFile("FT008"), std::string(" 1 \r\n")); });
    ExpectRefused("FT009", [] { ReplaceOrdinaryFile(WorkFile("FT009"), std::vector<std::string>{" 1 "}); });
    ExpectRefused("FT013", [] { PagedNumberReader("FT013").Integer(); });
    ExpectRefused("FT022", [] { ScratchReader("FT022").Number(); });
    ExpectRefused("FT022A", [] { ReadOrdinaryFile(WorkFile("FT022A")); });
    ExpectRefused("STIFF", [] { StiffWriter writer; });
    ExpectRefused("STIFF", [] { StiffReader reader; });
    // A missing file to read is still named as missing; one to write is made.
    ExpectRefused("FT100", [] { ReadOrdinaryFile(WorkFile("FT100")); });
    EXPECT_NO_THROW(ReplaceOrdinaryFile(WorkFile("FT100"), std::string("x\r\n")));
    EXPECT_EQ(ReadBytes(folder.File("FT100")), "x\r\n");
}

TEST(WorkFileKinds, ARewriteOfAValueFileThatFailsLeavesTheOldFileAsItWas)
{
    struct Case {
        const char* what;
        bool remembered;  // the file was written by this process (the rewrite splices its lines)
        int failures;     // writes that fail: a full disk fails every one
    };
    const std::vector<Case> cases{
        {"a rewrite of the lines that changed", true, 2},
        {"a rewrite of a file not written by the process", false, 1},
    };
    for (const Case& c : cases) {
        for (const std::string name : {"FT021", "FT031"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + name);
            WorkFolderGuard folder;
            ForgetWrittenValueFiles();
            const std::vector<double> old = Values(40000, 1.0);
            WriteValueLines(name, old.data(), old.size());
            const std::string before = ReadBytes(folder.File(name));
            ASSERT_EQ(before, LinesOf(old));
            if (!c.remembered) ForgetWrittenValueFiles();

            std::vector<double> now = old;
            for (std::size_t i = 0; i < now.size(); i += 3) now[i] *= 2;
            textfile::testing::FailNextWrites(c.failures);
            EXPECT_THROW(WriteValueLines(name, now.data(), now.size()), KorvelError);
            textfile::testing::FailNextWrites(0);
            EXPECT_EQ(ReadBytes(folder.File(name)), before);
            ExpectOnly(folder.File(""), {name});

            // With room again the rewrite goes through whole.
            WriteValueLines(name, now.data(), now.size());
            EXPECT_EQ(ReadBytes(folder.File(name)), LinesOf(now));
        }
    }
}

TEST(WorkFileKinds, AFileSizeLimitReachedDuringARewriteLeavesTheOldFileAsItWas)
{
    WorkFolderGuard folder;
    ForgetWrittenValueFiles();
    const std::vector<double> old = Values(20000, 1.0);
    WriteValueLines("FT021", old.data(), old.size());
    const std::string before = ReadBytes(folder.File("FT021"));

    // A limit below the file's size: every write past it fails as on a full
    // disk (EFBIG, the signal ignored).
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = before.size() / 2;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::vector<double> now = old;
    for (double& v : now) v += 1.0;
    bool refused = false;
    std::string message;
    try {
        WriteValueLines("FT021", now.data(), now.size());
    } catch (const KorvelError& e) {
        refused = true;
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(refused);
    EXPECT_NE(message.find("FT021"), std::string::npos) << message;
    EXPECT_EQ(ReadBytes(folder.File("FT021")), before);
    ExpectOnly(folder.File(""), {"FT021"});
}

}  // namespace work_file_kinds_test
