// Removing a file quietly: files and links go, folders and missing names stay
// as they are, and nothing raises.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/fileops.h"

namespace fs = std::filesystem;
using korvel::core::RemoveFileOnly;

namespace {

// Each test works in a temp folder of its own, named after the running test, so files left by one
// case cannot decide the result of another.
class RemoveFileOnlyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("korvel_fileops_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that broke off before TearDown may have left the folder behind; remove_all does
        // not mind when there is none.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string At(const char* name) const { return (m_dir / name).string(); }
    static void Touch(const std::string& path) { std::ofstream(path) << "x"; }
    fs::path m_dir;
};

TEST_F(RemoveFileOnlyTest, AFileIsRemoved)
{
    Touch(At("DSNS"));
    RemoveFileOnly(At("DSNS"));
    EXPECT_FALSE(fs::exists(At("DSNS")));
}

TEST_F(RemoveFileOnlyTest, ALinkIsRemovedAndItsTargetKept)
{
    Touch(At("target"));
    fs::create_symlink(At("target"), At("link"));
    RemoveFileOnly(At("link"));
    // symlink_status looks at the link itself, whereas exists would follow it to the target.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(At("link"))));
    EXPECT_TRUE(fs::exists(At("target")));
}

TEST_F(RemoveFileOnlyTest, AFolderOfThatNameStaysWithItsContents)
{
    fs::create_directories(At("SIG_S"));
    // The file inside shows that the folder is left whole, not emptied first.
    Touch(At("SIG_S") + "/inside");
    RemoveFileOnly(At("SIG_S"));
    EXPECT_TRUE(fs::is_directory(At("SIG_S")));
    EXPECT_TRUE(fs::exists(At("SIG_S") + "/inside"));
}

TEST_F(RemoveFileOnlyTest, AMissingNameOrFolderIsQuiet)
{
    EXPECT_NO_THROW(RemoveFileOnly(At("missing")));
    // Here the parent folder is missing too, not just the last name.
    EXPECT_NO_THROW(RemoveFileOnly(At("missing") + "/deeper/file"));
    EXPECT_NO_THROW(RemoveFileOnly(""));
}

}  // namespace
