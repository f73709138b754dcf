// Converting a first-version model as the conversion dialog does: the target
// questions, and the model written becoming the current model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "browser_test_support.h"
#include "core/model.h"
#include "core/paths.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "project/ver1_convert.h"
#include "support/file_bytes.h"

using namespace korvel;
using namespace korvel::project;
using namespace korvel::project::testsupport;

namespace {

using korvel::testsupport::ReadBytes;

// Lays out a small first-version model as five files that share the prefix "abc", and a target
// path in a project folder that already exists. Each test passes both to ConvertAndOpenVer1Model,
// with answers queued in the scripted port where a message is expected. Afterwards the tests read
// the port's messages, the target's bytes or the current model's records to see what the
// conversion did.
class Ver1ConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old = env.root / "old";
        fs::create_directories(old);
        textfile::WriteLines(old / "abcft077", {"門型テスト"});
        // The first line announces the number of records, here two nodes. A file with fewer
        // records than announced counts as damaged.
        textfile::WriteLines(old / "abcft001", {"2", "1,0,0,1,1,1", "2,6,0,1,1,1"});
        textfile::WriteLines(old / "abcft002", {"1", "1,1,2,0,0,1,0,0"});
        textfile::WriteLines(old / "abcft003", {"1", "1,0,0.01,0.0002,0.0003,0.004,1,2100000,810000"});
        textfile::WriteLines(old / "abcft004", {"1", "1", "2,1.5,0,0"});
        target = env.Data() / "new.kor" / "abc.inp";
        // With the folder in place no question about creating it comes up; the last test uses
        // another folder for that.
        fs::create_directories(target.parent_path());
    }
    // This is a prefix and not a file: the reader adds endings such as "ft001" to it.
    std::string Source() const { return (old / "abc").string(); }
    core::testsupport::StoreEnvironment env;
    ui::ScriptedUiPort port;
    RecordingHost host;
    fs::path old;
    fs::path target;
};

TEST_F(Ver1ConvertTest, TypedTargetIsTheModelOpenedAndRecorded)
{
    // Names of another model are set first, so the checks below show that the conversion replaced
    // them.
    core::ProjectFolder = "other.kor/";
    core::ModelFile = "other.inp";
    ASSERT_TRUE(ConvertAndOpenVer1Model(Source(), target.string(), "", "データ変換", host));
    EXPECT_EQ(core::DataRoot, env.Data().string() + "/");
    EXPECT_EQ(core::ProjectFolder, "new.kor/");
    EXPECT_EQ(core::ModelFile, "abc.inp");
    EXPECT_EQ(core::CurrentModel.Title, "門型テスト");
    EXPECT_EQ(core::CurrentModel.NodeCount, 2);
    EXPECT_EQ(core::CurrentModel.ElementCount, 1);
    EXPECT_EQ(core::CurrentModel.AnalysisType, 1);
    EXPECT_EQ(core::CurrentModel.LoadCaseCount, 1);
    auto dataPath = textfile::ReadLines(fs::path(core::SettingsFolder) / core::DataPathFileName);
    // The lines are joined because the test asks only that the names were recorded, not on which
    // line.
    std::string joined;
    for (const auto& line : dataPath) joined += line + "\n";
    EXPECT_NE(joined.find("abc.inp"), std::string::npos) << joined;
    EXPECT_NE(joined.find("new.kor"), std::string::npos) << joined;
    // The folder exists and the target file does not, so there is nothing to ask.
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(Ver1ConvertTest, TypedExistingTargetIsAskedAbout)
{
    textfile::WriteLines(target, {"@TITL   %タイトル", "old", ""});
    const std::string before = ReadBytes(target);
    // The one queued answer serves the first call. The second passes the target as already
    // confirmed and needs none.
    port.Queue(ui::Answer::No);
    EXPECT_FALSE(ConvertAndOpenVer1Model(Source(), target.string(), "", "データ変換", host));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, OverwriteQuestion("new.kor/", "abc.inp"));
    EXPECT_EQ(ReadBytes(target), before);
    // The browser asked about this path already: no second question.
    EXPECT_TRUE(ConvertAndOpenVer1Model(Source(), target.string(), target.string(), "データ変換", host));
    EXPECT_EQ(port.messages.size(), 1u);
}

TEST_F(Ver1ConvertTest, DamagedSourceLeavesTargetAndNamesFile)
{
    textfile::WriteLines(target, {"@TITL   %タイトル", "old", ""});
    const std::string before = ReadBytes(target);
    // Three elements are announced, but there is one record and it breaks off after three values.
    textfile::WriteLines(old / "abcft002", {"3", "1,1,2"});
    // The target is passed as already confirmed, so the single message is the report of the
    // damaged file and not the overwrite question.
    port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(ConvertAndOpenVer1Model(Source(), target.string(), target.string(), "データ変換", host));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.messages[0].text.find("abcft002"), std::string::npos);
    EXPECT_EQ(ReadBytes(target), before);
}

TEST_F(Ver1ConvertTest, NoAtFolderQuestionWritesNothing)
{
    // The folder neu.kor does not exist, which brings up the folder question.
    const fs::path missing = env.Data() / "neu.kor" / "abc.inp";
    port.Queue(ui::Answer::No);
    EXPECT_FALSE(ConvertAndOpenVer1Model(Source(), missing.string(), "", "データ変換", host));
    // A refusal must not leave an empty project folder behind.
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    port.Queue(ui::Answer::Yes);
    EXPECT_TRUE(ConvertAndOpenVer1Model(Source(), missing.string(), "", "データ変換", host));
    EXPECT_TRUE(fs::exists(missing));
}

}  // namespace
