// The file rules of the project commands: which folder a deletion may
// remove, the name of a copy, and the copy with the clearing of the copy it
// replaces.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/store_env.h"
#include "project/project_copy.h"

using namespace korvel;
namespace fs = std::filesystem;
using core::testsupport::ReadBytes;
using core::testsupport::WriteBytes;

namespace {

// Builds a project folder P.kor that mixes what a copy takes (plain files, and the plain files of
// a result folder ending in .ANA) with what it leaves behind: hidden entries, other folders, a
// folder nested in the result folder, and a symbolic link. The tests hand this source and targets
// under the outside folder to the project functions and then look at the disk. The link points to
// secret.txt, so unchanged bytes there show that nothing was written or removed through a link.
class ProjectCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = env.Data();
        outside = env.root / "outside";
        fs::create_directories(outside);
        source = data / "P.kor";
        fs::create_directories(source / "m1.ANA");
        fs::create_directories(source / "sub");
        fs::create_directories(source / ".git");
        WriteBytes(source / "m1.inp", "model 1");
        WriteBytes(source / "m1.lst", "listing");
        WriteBytes(source / ".hidden", "h");
        WriteBytes(source / "m1.ANA" / "DSN.S1", "steel design");
        WriteBytes(source / "m1.ANA" / "DSN.RC1", "rc design");
        WriteBytes(source / "m1.ANA" / ".h", "h");
        fs::create_directories(source / "m1.ANA" / "deeper");
        WriteBytes(source / "sub" / "x.txt", "x");
        WriteBytes(outside / "secret.txt", "secret");
        fs::create_symlink(outside / "secret.txt", source / "link.inp");
    }

    core::testsupport::StoreEnvironment env;
    fs::path data, outside, source;
};

TEST_F(ProjectCopyTest, DeletableFolderIsARealKorDirectoryOutsideTheProtectedFolders)
{
    fs::create_directories(data / "Q.KOR");
    fs::create_symlink(source, data / "L.kor");
    WriteBytes(data / "F.kor", "file");
    struct Case {
        fs::path folder;
        fs::path root;
        bool deletable;
    };
    // A path ending in a slash has an empty filename(), so "P.kor/" shows that the final slash is
    // dealt with before the ending is judged. Q.KOR shows that case does not matter here.
    const Case cases[] = {
        {source, data, true},
        {data / "P.kor/", data, true},
        {data / "Q.KOR", data, true},
        {data / "L.kor", data, false},          // a link
        {data / "F.kor", data, false},          // a file
        {data / "none.kor", data, false},       // missing
        {data / "m1.ANA", data, false},         // not a project name
        {source, source, false},                // the data root itself
        {data, data / "P.kor", false},          // holds the data root (not named .kor)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(project::IsDeletableProjectFolder(c.folder, c.root, env.settings), c.deletable)
            << c.folder << " root " << c.root;
    }
    // A ".kor" folder that holds the settings folder.
    const fs::path settingsParent = env.root / "S.kor";
    // This folder is a real .kor directory and not the data root, so the settings folder inside it
    // is the reason left for the refusal.
    fs::create_directories(settingsParent / "KORVEL_V6");
    EXPECT_FALSE(project::IsDeletableProjectFolder(settingsParent, data, settingsParent / "KORVEL_V6"));
    // The same folder spelled with ".." and a settings path with a final slash: comparing the raw
    // texts would miss that one holds the other.
    EXPECT_FALSE(project::IsDeletableProjectFolder(env.root / "S.kor" / ".." / "S.kor", data,
                                                   settingsParent / "KORVEL_V6/"));
    // A data root named like a project is kept whole.
    const fs::path namedRoot = env.root / "D.kor";
    fs::create_directories(namedRoot / "A.kor");
    // The root is passed with a final slash and the folder without, yet both must be recognised as
    // the same folder.
    EXPECT_FALSE(project::IsDeletableProjectFolder(namedRoot, namedRoot.string() + "/", env.settings));
    // The refusal covers the root itself, not the projects in it.
    EXPECT_TRUE(project::IsDeletableProjectFolder(namedRoot / "A.kor", namedRoot.string() + "/", env.settings));
}

TEST(ProjectNames, DeletionQuestionNamesTheProjectRelativeToTheDataRootElseByFullPath)
{
    EXPECT_EQ(project::DeletionQuestion("/d/DATA/P.kor/", "/d/DATA/"), "プロジェクト P.kor を削除してもいいですか？");
    // The root is taken off the front and the final slash off the end, which leaves "x/P.kor" with
    // its subfolder.
    EXPECT_EQ(project::DeletionQuestionName("/d/DATA/x/P.kor/", "/d/DATA/"), "x/P.kor");
    EXPECT_EQ(project::DeletionQuestionName("/e/P.kor/", "/d/DATA/"), "/e/P.kor");
    // Taking the root off its own path would leave an empty name, so the full path is shown.
    EXPECT_EQ(project::DeletionQuestionName("/d/DATA/", "/d/DATA/"), "/d/DATA");
    // "/d/DATA2.kor" begins with the text "/d/DATA" but does not lie in that folder, so the
    // comparison has to include the slash.
    EXPECT_EQ(project::DeletionQuestionName("/d/DATA2.kor/", "/d/DATA/"), "/d/DATA2.kor");
}

TEST(ProjectNames, SourceProjectNameIsTheLastKorPartBeforeTheFirstEmptyPart)
{
    // With two matching parts the later one wins: "/a.kor/b/Q.kor/" gives "Q". Unlike the deletion
    // check, which accepts Q.KOR, this search gives nothing for "x.KOR". For "ab.korx" the match
    // is inside the part, and dropping four of its seven characters leaves "ab.".
    const std::pair<std::string, std::string> cases[] = {
        {"/b/BACKUP/P.kor/", "P"},
        {"/a.kor/b/Q.kor/", "Q"},
        {"/b/x.KOR/", ""},     // case-sensitive
        {"/b/plain/", ""},
        {"/b/ab.korx/", "ab."},  // ".kor" anywhere: the last four characters go
        {"", ""},
    };
    for (const auto& [folder, name] : cases) EXPECT_EQ(project::SourceProjectName(folder), name) << folder;
}

TEST(ProjectNames, CopyNameRefusesSeparatorsDotsAndReservedCharactersButKeepsBlanks)
{
    // The last entry is written with full-width dots and a full-width slash, which are refused
    // like the plain ones.
    for (const std::string& name : std::vector<std::string>{"../x", "a/b", "a\\b", ".", "..", "a:b", "a*", "a?",
                                                            "a\"b", "<a>", "a|b", "a\tb", "．．／x"}) {
        // The function returns the text of the refusal, so an empty string means that the name is
        // accepted.
        EXPECT_FALSE(project::CopyNameRefusal(name).empty()) << name;
    }
    // A dot within a name is fine; only "." and ".." as whole names are refused. The blanks around
    // " P " do not lead to a refusal.
    for (const std::string& name : std::vector<std::string>{"P", " P ", "例題－１", "a.b", "a b"}) {
        EXPECT_TRUE(project::CopyNameRefusal(name).empty()) << name;
    }
}

TEST_F(ProjectCopyTest, CopyTakesPlainFilesAndResultFoldersOnly)
{
    const fs::path target = outside / "P.kor";
    // The target folder is made first; the copy is given a folder that exists.
    fs::create_directory(target);
    project::CopyProjectFiles(source, target);
    EXPECT_EQ(ReadBytes(target / "m1.inp"), "model 1");
    EXPECT_EQ(ReadBytes(target / "m1.lst"), "listing");
    EXPECT_EQ(ReadBytes(target / "m1.ANA" / "DSN.S1"), "steel design");
    EXPECT_EQ(ReadBytes(target / "m1.ANA" / "DSN.RC1"), "rc design");
    EXPECT_FALSE(fs::exists(target / "sub"));
    EXPECT_FALSE(fs::exists(target / ".git"));
    EXPECT_FALSE(fs::exists(target / ".hidden"));
    EXPECT_FALSE(fs::exists(target / "m1.ANA" / ".h"));
    // Result folders are copied one level deep, so a folder inside one is left out.
    EXPECT_FALSE(fs::exists(target / "m1.ANA" / "deeper"));
    // exists on a plain path follows links and would also report a dangling link as absent.
    // symlink_status looks at the entry itself, so this proves that no link was created either.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target / "link.inp")));  // links are not followed
}

TEST_F(ProjectCopyTest, CopyNeverWritesThroughALinkInTheTarget)
{
    const fs::path target = outside / "T.kor";
    fs::create_directory(target);
    // Opening this name for writing would follow the link and overwrite secret.txt. The copy has
    // to replace the link itself.
    fs::create_symlink(outside / "secret.txt", target / "m1.inp");
    project::CopyProjectFiles(source, target);
    EXPECT_EQ(ReadBytes(outside / "secret.txt"), "secret");
    // The entry is now a plain file with the model's bytes, and the file the link led to is as
    // before.
    EXPECT_FALSE(fs::is_symlink(target / "m1.inp"));
    EXPECT_EQ(ReadBytes(target / "m1.inp"), "model 1");
}

TEST_F(ProjectCopyTest, ClearingRemovesPlainFilesAndResultFoldersAndKeepsOtherFolders)
{
    const fs::path target = outside / "P.kor";
    fs::create_directories(target / "old.ANA");
    fs::create_directories(target / "keep");
    WriteBytes(target / "old.inp", "old");
    WriteBytes(target / "old.ANA" / "DSN.WD", "old design");
    WriteBytes(target / "keep" / "k.txt", "k");
    WriteBytes(target / ".keep", "k");
    fs::create_symlink(outside / "secret.txt", target / "l.inp");
    // The target holds one of each kind: a plain file, a result folder with a file in it, another
    // folder, a hidden file and a link. The checks below tell which of them go.
    project::ClearProjectCopy(target, env.Data(), env.settings);
    EXPECT_FALSE(fs::exists(target / "old.inp"));
    // The result folder goes although it is not empty, so its contents are removed with it.
    EXPECT_FALSE(fs::exists(target / "old.ANA"));
    // The link is removed as an entry, and the next check shows that the file it pointed to stays.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target / "l.inp")));
    EXPECT_EQ(ReadBytes(outside / "secret.txt"), "secret");
    EXPECT_EQ(ReadBytes(target / "keep" / "k.txt"), "k");
    EXPECT_TRUE(fs::exists(target / ".keep"));
}

TEST_F(ProjectCopyTest, TargetStatesRefuseTheSourceFilesLinksAndProtectedFolders)
{
    fs::create_directories(outside / "E.kor");
    WriteBytes(outside / "F.kor", "f");
    // The link leads to a real folder and still counts as NotAFolder, because the entry itself is
    // judged and not what it leads to.
    fs::create_symlink(outside / "E.kor", outside / "L.kor");
    struct Case {
        fs::path target;
        project::CopyTarget state;
    };
    // The path with "." in it is the source spelled differently, so SameAsSource cannot rest on
    // comparing the texts. The data root and the settings folder exist as folders but answer
    // Protected, not Existing.
    const Case cases[] = {
        {outside / "N.kor", project::CopyTarget::Missing},
        {outside / "E.kor", project::CopyTarget::Existing},
        {source, project::CopyTarget::SameAsSource},
        {data / "." / "P.kor", project::CopyTarget::SameAsSource},
        {outside / "F.kor", project::CopyTarget::NotAFolder},
        {outside / "L.kor", project::CopyTarget::NotAFolder},
        {data, project::CopyTarget::Protected},
        {env.settings, project::CopyTarget::Protected},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(project::InspectCopyTarget(source, c.target, data, env.settings), c.state) << c.target;
        // Missing and Existing are the two states in which a copy can go ahead; the other states
        // must come with a text for the user.
        if (c.state != project::CopyTarget::Missing && c.state != project::CopyTarget::Existing) {
            EXPECT_FALSE(project::CopyTargetRefusal(c.state, c.target.string()).empty());
        }
    }
}

TEST_F(ProjectCopyTest, AFileThatCannotBeWrittenIsNamedInTheFailure)
{
    const fs::path target = outside / "R.kor";
    // A folder in the file's place blocks the write even for a superuser, whom permission bits
    // would not stop.
    fs::create_directories(target / "m1.lst");  // a folder where a file goes
    try {
        project::CopyProjectFiles(source, target);
        // Reached only if nothing was thrown. ADD_FAILURE records the failure and lets the test
        // run on to the last check.
        ADD_FAILURE() << "no failure";
    } catch (const project::CopyFailure& failure) {
        // File() gives the full target path, while the message needs only to contain the file
        // name.
        EXPECT_EQ(failure.File(), (target / "m1.lst").string());
        EXPECT_NE(std::string(failure.what()).find("m1.lst"), std::string::npos) << failure.what();
    }
    // The obstacle is left standing: the copy does not remove a folder to make room for a file.
    EXPECT_TRUE(fs::is_directory(target / "m1.lst"));
}

}  // namespace
