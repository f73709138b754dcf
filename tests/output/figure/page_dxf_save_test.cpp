// Saving a page's DXF drawing under the user's name, with a fake save box.
#include "output/figure/page_dxf_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "platform/textfile.h"
#include "support/file_bytes.h"

using namespace korvel;
namespace fs = std::filesystem;

namespace {

using korvel::testsupport::ReadBytes;

// Each test gets a folder of its own with WK, which holds the drawing of page 3 only, and an empty
// out for the targets. The save box and the message box are lambdas, so a test can look at what
// was offered and what was said.
struct SaveFixture : ::testing::Test {
    void SetUp() override {
        root = fs::temp_directory_path() / ("korvel_dxfsave_" + std::to_string(::getpid()));
        // Remains of an earlier run with the same process number would upset the entry counts.
        fs::remove_all(root);
        fs::create_directories(root / "WK");
        fs::create_directories(root / "out");
        Put(root / "WK" / "3.dxf", "page three\r\n");
    }
    void TearDown() override {
        // The failure counter is global: a count left over would make writes fail in the next
        // test.
        textfile::testing::FailNextWrites(0);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    // Plays the user: `answer` is the name typed in the box, nullopt means the box was cancelled.
    // Messages pile up over several calls until a test clears them.
    bool Save(int page, std::optional<std::string> answer) {
        return output::SavePageDxf(
            page, root / "WK",
            [&](const output::DxfSaveBox& box) {
                offered = box;
                return answer;
            },
            [&](const std::string& m) { messages.push_back(m); });
    }
    int Entries(const fs::path& folder) {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
        return n;
    }
    fs::path root;
    output::DxfSaveBox offered;
    std::vector<std::string> messages;
};

}  // namespace

TEST_F(SaveFixture, PageThreeOffersItsNameAndFiltersAndCopiesTheWorkFile)
{
    const fs::path target = root / "out" / "mine.dxf";
    // The blanks around the typed name are dropped: the copy is found under the bare path.
    EXPECT_TRUE(Save(3, "  " + target.string() + " "));
    EXPECT_EQ(offered.initialName, "Page-3.dxf");
    EXPECT_EQ(offered.filters, (std::vector<std::string>{"DXFﾌｧｲﾙ(*.dxf)", "全てのﾌｧｲﾙ(*.*)"}));
    EXPECT_EQ(offered.defaultSuffix, "dxf");
    EXPECT_EQ(ReadBytes(target), "page three\r\n");
    EXPECT_TRUE(messages.empty());
    // One entry only: no temporary file is left beside the target.
    EXPECT_EQ(Entries(root / "out"), 1);
}

TEST_F(SaveFixture, MissingPageFileIsReported)
{
    EXPECT_FALSE(Save(4, (root / "out" / "x.dxf").string()));
    // This message names just the page; when the copy itself fails, the target path follows on a
    // second line.
    EXPECT_EQ(messages, (std::vector<std::string>{"ページNo=4のDXFファイルは、作成できませんでした"}));
    EXPECT_FALSE(fs::exists(root / "out" / "x.dxf"));
}

TEST_F(SaveFixture, CancelIsSilent)
{
    EXPECT_FALSE(Save(3, std::nullopt));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Entries(root / "out"), 0);
}

TEST_F(SaveFixture, FailingCopyKeepsTheOldTargetAndRetriesUpToTenTimes)
{
    const fs::path target = root / "out" / "old.dxf";
    Put(target, "old drawing");
    // Ten failing writes use up all the attempts, so the save gives up. With nine, as further
    // down, the tenth attempt goes through and the old drawing is replaced.
    textfile::testing::FailNextWrites(10);
    EXPECT_FALSE(Save(3, target.string()));
    EXPECT_EQ(ReadBytes(target), "old drawing");
    EXPECT_EQ(messages, (std::vector<std::string>{"ページNo=3のDXFファイルは、作成できませんでした\n" + target.string()}));
    EXPECT_EQ(Entries(root / "out"), 1);

    // Without this the message of the failed save would still be there for the last check.
    messages.clear();
    textfile::testing::FailNextWrites(9);
    EXPECT_TRUE(Save(3, target.string()));
    EXPECT_EQ(ReadBytes(target), "page three\r\n");
    EXPECT_TRUE(messages.empty());
}

TEST_F(SaveFixture, TargetThatIsThePageFileItselfIsLeftAlone)
{
    // Source and target are the same file. That counts as saved, and the content must survive: a
    // copy that first emptied its target would lose the drawing.
    EXPECT_TRUE(Save(3, (root / "WK" / "3.dxf").string()));
    EXPECT_EQ(ReadBytes(root / "WK" / "3.dxf"), "page three\r\n");
    EXPECT_TRUE(messages.empty());
}
