// Files replaced as one set: a reader that finishes what was cut short finds
// the whole old set or the whole new one, wherever the writing process was
// killed, and a failure before the new set stands leaves the old one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/error.h"
#include "platform/file_set.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace {

using namespace korvel;
namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// The names of the set and what each holds in the old and the new set ("":
// absent).
const std::vector<std::string> Names = {"LIST", "RATIO", "MEMBERS", "STAMP", "OLDER"};

class FileSet : public ::testing::Test {
protected:
    FileSet()
    {
        fs::create_directories(Folder());
        fs::create_directories(Sources());
        for (const std::string& name : Names) {
            WriteBytes(Folder() / name, Old(name));
            WriteBytes(Sources() / name, New(name));
        }
        WriteBytes(Folder() / "KEPT", "not of the set");
    }
    ~FileSet() override { fileset::testing::SetStepHook({}); }

    fs::path Folder() const { return dir.path / "m.ANA"; }
    fs::path Sources() const { return dir.path / "AN"; }
    static std::string Old(const std::string& name) { return "old " + name + std::string(3000, 'o') + "\r\n"; }
    static std::string New(const std::string& name)
    {
        return name == "OLDER" ? std::string() : "new " + name + std::string(5000, 'n') + "\r\n";
    }

    // The new set: every file from the sources but OLDER, which goes.
    std::vector<fileset::Change> Changes() const
    {
        std::vector<fileset::Change> changes;
        for (const std::string& name : Names)
            changes.push_back({name, name == "OLDER" ? std::string() : (Sources() / name).string()});
        return changes;
    }

    // "old", "new" or "mixed": what the folder holds as a reader meets it.
    std::string SetInFolder() const
    {
        bool allOld = true;
        bool allNew = true;
        for (const std::string& name : Names) {
            const fs::path file = Folder() / name;
            const std::string bytes = fs::exists(file) ? ReadBytes(file) : std::string();
            allOld = allOld && fs::exists(file) && bytes == Old(name);
            allNew = allNew && (New(name).empty() ? !fs::exists(file) : bytes == New(name));
        }
        return allOld ? "old" : allNew ? "new" : "mixed";
    }

    // Only the set's files and the file beside them: nothing hidden is left.
    std::vector<std::string> Hidden() const
    {
        std::vector<std::string> hidden;
        for (const auto& entry : fs::directory_iterator(Folder()))
            if (entry.path().filename().string().front() == '.') hidden.push_back(entry.path().filename().string());
        return hidden;
    }

    testsupport::TempFolder dir;
};

TEST_F(FileSet, ReplacesEveryFileOfTheSetAndRemovesTheFilesThatGo)
{
    fileset::ReplaceTogether(Folder(), Changes());
    EXPECT_EQ(SetInFolder(), "new");
    EXPECT_EQ(ReadBytes(Folder() / "KEPT"), "not of the set");
    EXPECT_TRUE(Hidden().empty());
    EXPECT_FALSE(fileset::FinishReplacement(Folder()));
}

TEST_F(FileSet, AFailureBeforeTheNewSetStandsLeavesTheOldOneWhole)
{
    // A source missing, a folder in a file's place, and a failure at each
    // step before the record.
    {
        fs::remove(Sources() / "RATIO");
        EXPECT_THROW(fileset::ReplaceTogether(Folder(), Changes()), KorvelError);
        EXPECT_EQ(SetInFolder(), "old");
        EXPECT_TRUE(Hidden().empty());
        WriteBytes(Sources() / "RATIO", New("RATIO"));
    }
    for (const std::string& failing : {std::string("set-copy"), std::string("set-record")}) {
        // The second new file, or the record.
        const int at = failing == "set-copy" ? 2 : 1;
        int seen = 0;
        fileset::testing::SetStepHook([&](const std::string& what, const std::string&) {
            if (what == failing && ++seen == at) throw KorvelError("disk full");
        });
        EXPECT_THROW(fileset::ReplaceTogether(Folder(), Changes()), KorvelError) << failing;
        fileset::testing::SetStepHook({});
        EXPECT_EQ(SetInFolder(), "old") << failing;
        EXPECT_TRUE(Hidden().empty()) << failing;
    }
    fs::remove(Folder() / "STAMP");
    fs::create_directory(Folder() / "STAMP");
    EXPECT_THROW(fileset::ReplaceTogether(Folder(), Changes()), KorvelError);
    EXPECT_EQ(ReadBytes(Folder() / "LIST"), Old("LIST"));
    EXPECT_TRUE(Hidden().empty());
}

TEST_F(FileSet, AFailureAfterTheNewSetStandsIsFinishedByTheNextReader)
{
    fileset::testing::SetStepHook([&](const std::string& what, const std::string& path) {
        if (what == "set-rename" && fs::path(path).filename() == "MEMBERS") throw KorvelError("interrupted");
    });
    EXPECT_THROW(fileset::ReplaceTogether(Folder(), Changes()), KorvelError);
    fileset::testing::SetStepHook({});
    EXPECT_TRUE(fileset::FinishReplacement(Folder()));
    EXPECT_EQ(SetInFolder(), "new");
    EXPECT_TRUE(Hidden().empty());
}

// Another copy of the program writing a set into the folder: its new files,
// not yet named by a record, are left to it by a reader that opens the
// folder meanwhile; the same files left long ago by a writer cut short go.
TEST_F(FileSet, AReaderLeavesANewSetOnItsWayAndRemovesOneLeftLongAgo)
{
    const fs::path temporary = Folder() / ".LIST~Ab12Cd";
    WriteBytes(temporary, New("LIST"));
    EXPECT_FALSE(fileset::FinishReplacement(Folder()));
    EXPECT_EQ(Hidden(), std::vector<std::string>{".LIST~Ab12Cd"});
    fs::last_write_time(temporary, fs::file_time_type::clock::now() - fileset::OrphanAge - std::chrono::seconds(1));
    EXPECT_FALSE(fileset::FinishReplacement(Folder()));
    EXPECT_TRUE(Hidden().empty());
    EXPECT_EQ(SetInFolder(), "old");
}

TEST_F(FileSet, ALinkedFolderIsRefusedAndLeftAlone)
{
    fs::create_directory_symlink(Folder(), dir.path / "linked.ANA");
    EXPECT_THROW(fileset::ReplaceTogether(dir.path / "linked.ANA", Changes()), KorvelError);
    EXPECT_FALSE(fileset::FinishReplacement(dir.path / "linked.ANA"));
    EXPECT_EQ(SetInFolder(), "old");
}

// A process killed at each step of a replacement, then at moments swept
// through it: the next reader finds the old set or the new one, never a mix.
TEST_F(FileSet, AWriterKilledAtAnyMomentLeavesTheOldSetOrTheNewOne)
{
    int steps = 0;
    fileset::testing::SetStepHook([&](const std::string&, const std::string&) { ++steps; });
    fileset::ReplaceTogether(Folder(), Changes());
    fileset::testing::SetStepHook({});
    ASSERT_GE(steps, 8);

    std::map<std::string, int> seen;
    const auto killedRun = [&](int step, std::chrono::microseconds delay) {
        for (const std::string& name : Names) WriteBytes(Folder() / name, Old(name));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int at = 0;
            fileset::testing::SetStepHook([&](const std::string&, const std::string&) {
                if (++at == step) ::raise(SIGKILL);
            });
            try {
                fileset::ReplaceTogether(Folder(), Changes());
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        if (delay.count() > 0) {
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        fileset::FinishReplacement(Folder(), std::chrono::seconds(0));
        const std::string set = SetInFolder();
        ++seen[set];
        EXPECT_NE(set, "mixed") << "step " << step << ", " << delay.count() << " us";
        EXPECT_TRUE(Hidden().empty()) << "step " << step;
    };
    for (int step = 1; step <= steps; ++step) killedRun(step, std::chrono::microseconds(0));
    for (int us = 20; us <= 4000; us += 130) killedRun(0, std::chrono::microseconds(us));
    EXPECT_GT(seen["old"], 0);
    EXPECT_GT(seen["new"], 0);
}

}  // namespace
