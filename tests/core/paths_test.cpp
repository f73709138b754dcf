// Folders and path files: DataPath.Ini and its fallbacks, Ver1DataPath.Ini,
// copying a folder tree, emptying the work folders, restoring results and the
// model's base name.
#include "core/paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "core/keywords.h"
#include "platform/error.h"
#include "store_env.h"

using namespace korvel::core;
using namespace korvel::core::testsupport;
namespace fs = std::filesystem;

namespace {

// One file text and the three values expected after loading it. The angle-bracket words stand for
// paths that are known only once a case has its own temporary folder, so they are filled in while
// the case runs.
struct DataPathCase {
    const char* name;
    std::string fileUtf8;  // "" with present false: no file
    bool present;
    std::string wantRoot;  // "<default>" or "<existing>" for the folder made by the test
    std::string wantProject;
    std::string wantModel;
};

}  // namespace

TEST(DataPathFile, ReadingFallsBackAndKeepsWhatTheFileNames)
{
    // This value marks a variable that loading left alone. It differs from the empty text, which
    // the refused names in the table give.
    const std::string kept = "<kept>";
    // The root and the names fail separately. A root that is gone, relative or cut at a comma
    // becomes the default while project and model are still taken. A project or model that is
    // refused empties both names, even when the other was good, and the root stays. When the file
    // ends before the names, as with one value or an empty file, both variables keep what they
    // held.
    const std::vector<DataPathCase> cases = {
        {"missing file keeps project and model", "", false, "<default>", kept, kept},
        {"existing root and names", "<existing>\r\n例題－１.kor/\r\nframe1.inp\r\n", true, "<existing>",
         "例題－１.kor/", "frame1.inp"},
        {"removed root falls back, names still read", "/nowhere/korvel/gone/\r\nP.kor/\r\nM.inp\r\n", true,
         "<default>", "P.kor/", "M.inp"},
        {"root without trailing slash gets one", "<existing-noslash>\r\nP.kor/\r\nM.inp\r\n", true, "<existing>",
         "P.kor/", "M.inp"},
        {"root cut at a comma falls back", "<comma>\r\nP.kor/\r\nM.inp\r\n", true, "<default>", "P.kor/",
         "M.inp"},
        {"one value keeps project and model", "<existing>\r\n", true, "<existing>", kept, kept},
        {"relative root falls back", "data/\r\nP.kor/\r\nM.inp\r\n", true, "<default>", "P.kor/", "M.inp"},
        {"Windows folder end becomes /", "C:\\KORVEL\\DATA\\\r\nP.kor\\\r\nM.inp\r\n", true, "<default>",
         "P.kor/", "M.inp"},
        {"project leading out of the root is refused", "<existing>\r\n../../etc/\r\nM.inp\r\n", true,
         "<existing>", "", ""},
        {"model with a folder part is refused", "<existing>\r\nP.kor/\r\n../x.inp\r\n", true, "<existing>", "",
         ""},
        {"empty file", "", true, "<default>", kept, kept},
    };
    for (const DataPathCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment for each case keeps a DataPath.Ini written by one case from being read
        // by the next, which matters for the case without a file.
        StoreEnvironment env;
        const fs::path existing = env.root / "ユーザーデータ";
        fs::create_directories(existing);
        // The folder with the comma really exists, so the fallback in that case comes from the
        // comma in the name and not from a missing folder.
        fs::create_directories(env.root / "a,b");
        auto expand = [&](std::string text) {
            auto replace = [&](const std::string& from, const std::string& to) {
                // The search starts again from the front after each replacement, so the loop ends
                // only because no replacement text contains its own placeholder.
                for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
            };
            // This form is written without the closing slash, while the expected root of that case
            // uses the form below with one. The comparison therefore passes only if loading adds
            // the slash.
            replace("<existing-noslash>", existing.string());
            replace("<existing>", existing.string() + "/");
            replace("<comma>", (env.root / "a,b").string() + "/");
            replace("<default>", DefaultDataRoot);
            return text;
        };
        ProjectFolder = kept;
        ModelFile = kept;
        // A case with an empty text and present set still writes a file of zero bytes, which keeps
        // "empty file" apart from "missing file". The text is converted because the file holds
        // CP932, while the variables are compared as UTF-8.
        if (c.present) WriteBytes(env.settings / "DataPath.Ini", Cp932(expand(c.fileUtf8)));
        LoadSaveDataPath(0);
        EXPECT_EQ(DataRoot, expand(c.wantRoot));
        EXPECT_EQ(ProjectFolder, c.wantProject);
        EXPECT_EQ(ModelFile, c.wantModel);
    }
}

// Mode 1 writes root, project and model in that order, one per line with CRLF and without quotes.
// The full-width names must come back as full-width, since they name real files on disk.
TEST(DataPathFile, WritingGivesThreePlainLinesAndReadsBack)
{
    StoreEnvironment env;
    fs::create_directories(env.root / "データ");
    DataRoot = (env.root / "データ").string() + "/";
    ProjectFolder = "例題－１.kor/";
    ModelFile = "ＦＲ１.inp";
    LoadSaveDataPath(1);
    EXPECT_EQ(ReadBytes(env.settings / "DataPath.Ini"),
              Cp932(DataRoot + "\r\n例題－１.kor/\r\nＦＲ１.inp\r\n"));
    const std::string root = DataRoot;
    // With the variables emptied, the values compared below can only have come from the file.
    DataRoot.clear();
    ProjectFolder.clear();
    ModelFile.clear();
    LoadSaveDataPath(0);
    EXPECT_EQ(DataRoot, root);
    EXPECT_EQ(ProjectFolder, "例題－１.kor/");
    EXPECT_EQ(ModelFile, "ＦＲ１.inp");
}

// Mode 0 reads and mode 1 writes; the values on either side of these, 2 and -1, must touch neither
// the file nor the variables.
TEST(DataPathFile, OtherModesNeitherReadNorWrite)
{
    StoreEnvironment env;
    DataRoot = "/somewhere/";
    ProjectFolder = "P.kor/";
    LoadSaveDataPath(2);
    EXPECT_FALSE(fs::exists(env.settings / "DataPath.Ini"));
    // Reading this file would change DataRoot, because "x" is a relative root and would fall back
    // to the default. An unchanged DataRoot below therefore shows that nothing was read.
    WriteBytes(env.settings / "DataPath.Ini", "x\r\n");
    LoadSaveDataPath(-1);
    EXPECT_EQ(ReadBytes(env.settings / "DataPath.Ini"), "x\r\n");
    EXPECT_EQ(DataRoot, "/somewhere/");
    EXPECT_EQ(ProjectFolder, "P.kor/");
}

// Bytes that are not valid CP932 make the whole file count as missing. The root becomes the
// default and the project stays P.kor/, although the second line of the file names another one.
TEST(DataPathFile, DamagedFileReadsAsMissing)
{
    StoreEnvironment env;
    ProjectFolder = "P.kor/";
    WriteBytes(env.settings / "DataPath.Ini", std::string("\x80\xFD\xFF\r\nQ.kor/\r\n", 10));
    LoadSaveDataPath(0);
    EXPECT_EQ(DataRoot, DefaultDataRoot);
    EXPECT_EQ(ProjectFolder, "P.kor/");
}

// A write that fails must throw and leave the earlier file byte for byte as it was, so a full disk
// cannot cost the user the remembered paths.
TEST(DataPathFile, FailedWriteLeavesTheOldFile)
{
    StoreEnvironment env;
    const std::string old = Cp932("/old/\r\nA.kor/\r\nB.inp\r\n");
    WriteBytes(env.settings / "DataPath.Ini", old);
    DataRoot = "/new/";
    korvel::textfile::testing::FailNextWrites(1);
    EXPECT_THROW(LoadSaveDataPath(1), korvel::KorvelError);
    EXPECT_EQ(ReadBytes(env.settings / "DataPath.Ini"), old);
    // The exact listing also shows that no half-written temporary file stays behind beside
    // DataPath.Ini. The three folders come from the environment.
    EXPECT_EQ(Listing(env.settings), (std::vector<std::string>{"AN/", "DATA/", "DataPath.Ini", "WK/"}));
}

TEST(Ver1DataPathFile, MissingGivesThreeEmptyTextsAndWritingReadsBack)
{
    StoreEnvironment env;
    // The starting values are not empty, so the check below proves that a missing file clears all
    // three. DataPath.Ini behaves differently: when it is missing, project and model are kept.
    std::string root = "x", project = "y", model = "z";
    LoadSaveVer1DataPath(false, root, project, model);
    EXPECT_EQ(root + project + model, "");

    // The test does not create this root, yet it must come back as written. This file gets no
    // fallback to a default root.
    std::string r = "/old/data/", p = "旧.kor/", m = "model.inp";
    LoadSaveVer1DataPath(true, r, p, m);
    EXPECT_EQ(ReadBytes(env.settings / "Ver1DataPath.Ini"), Cp932("/old/data/\r\n旧.kor/\r\nmodel.inp\r\n"));
    LoadSaveVer1DataPath(false, root, project, model);
    EXPECT_EQ(root, r);
    EXPECT_EQ(project, p);
    EXPECT_EQ(model, m);
}

TEST(DocumentsFolder, IsTheOverriddenFolderWithoutTrailingSlash)
{
    StoreEnvironment env;
    EXPECT_EQ(GetDocumentsFolder(), (env.root / "Documents").string());
}

TEST(FolderVariables, AreMadeFromTheSettingsFolder)
{
    StoreEnvironment env;
    // The folder is passed without a closing slash and must gain one, because the other folders
    // are made by appending their names directly to SettingsFolder. The test creates none of these
    // folders, so setting the variables does not depend on them.
    SetFolderVariables("/home/u/Documents/Brindlewerk/KORVEL_V6");
    EXPECT_EQ(SettingsFolder, "/home/u/Documents/Brindlewerk/KORVEL_V6/");
    EXPECT_EQ(DefaultDataRoot, SettingsFolder + "DATA/");
    EXPECT_EQ(WorkFolder, SettingsFolder + "WK/");
    EXPECT_EQ(AnalysisWorkFolder, SettingsFolder + "AN/");
}

// The copy merges into the target: files of the same name are replaced, folders are created as
// needed, even empty ones, and a file that exists only in the target stays.
TEST(CopyFolderTree, RecreatesEveryLevelAndReplacesFiles)
{
    StoreEnvironment env;
    const fs::path src = env.root / "src" / "例題－１.kor";
    fs::create_directories(src / "frame1.ANA" / "deep");
    fs::create_directories(src / "empty");
    WriteBytes(src / "frame1.inp", "new model");
    WriteBytes(src / "frame1.ANA" / "FT021", "results");
    WriteBytes(src / "frame1.ANA" / "deep" / "x", "deep file");
    // A name with a leading dot is left out of the copy, as the last check of this test expects.
    WriteBytes(src / ".hidden", "hidden");
    const fs::path dst = env.root / "dst";
    fs::create_directories(dst / "frame1.ANA");
    WriteBytes(dst / "frame1.inp", "old model");
    WriteBytes(dst / "frame1.ANA" / "FT021", "old results");
    WriteBytes(dst / "keep.txt", "untouched");

    std::string source = src.string();
    std::string target = dst.string();
    CopyFolderTree(source, target);

    // Both arguments are changed by the call: each gets a closing slash. A caller that goes on
    // using its strings must expect this.
    EXPECT_EQ(source, src.string() + "/");
    EXPECT_EQ(target, dst.string() + "/");
    EXPECT_EQ(ReadBytes(dst / "frame1.inp"), "new model");
    EXPECT_EQ(ReadBytes(dst / "frame1.ANA" / "FT021"), "results");
    EXPECT_EQ(ReadBytes(dst / "frame1.ANA" / "deep" / "x"), "deep file");
    EXPECT_TRUE(fs::is_directory(dst / "empty"));
    EXPECT_EQ(ReadBytes(dst / "keep.txt"), "untouched");
    EXPECT_FALSE(fs::exists(dst / ".hidden"));
}

// A link in the target that has the name of a copied file is replaced by a regular file. Opening
// it for writing would instead follow the link and overwrite outside.txt, which lies outside the
// target.
TEST(CopyFolderTree, NeverWritesThroughALinkInTheTarget)
{
    StoreEnvironment env;
    const fs::path src = env.root / "src";
    fs::create_directories(src);
    WriteBytes(src / "a.inp", "copied");
    const fs::path dst = env.root / "dst";
    fs::create_directories(dst);
    WriteBytes(env.root / "outside.txt", "outside");
    fs::create_symlink(env.root / "outside.txt", dst / "a.inp");
    std::string source = src.string(), target = dst.string();
    CopyFolderTree(source, target);
    EXPECT_EQ(ReadBytes(env.root / "outside.txt"), "outside");
    EXPECT_FALSE(fs::is_symlink(dst / "a.inp"));
    EXPECT_EQ(ReadBytes(dst / "a.inp"), "copied");
}

TEST(CopyFolderTree, MissingSourceIsAnError)
{
    StoreEnvironment env;
    // The target exists, so the error can only come from the missing source.
    std::string source = (env.root / "nothing").string(), target = env.root.string();
    EXPECT_THROW(CopyFolderTree(source, target), korvel::KorvelError);
}

// Clearing works on one level: files directly in the folder go, sub-folders stay with their
// contents.
TEST(WorkFolders, ClearingDeletesFilesAndLeavesSubFolders)
{
    StoreEnvironment env;
    WriteBytes(env.Wk() / "NODE", "1,0,0");
    WriteBytes(env.Wk() / "TmpFile.inp", "x");
    fs::create_directories(env.Wk() / "sub");
    WriteBytes(env.Wk() / "sub" / "inner", "stays");
    WriteBytes(env.An() / "FT021", "x");
    fs::create_directories(env.An() / "keep");
    ClearWorkFolder();
    EXPECT_EQ(Listing(env.Wk()), std::vector<std::string>{"sub/"});
    EXPECT_EQ(ReadBytes(env.Wk() / "sub" / "inner"), "stays");
    // Clearing WK has not touched AN; each of the two folders has its own function.
    EXPECT_EQ(Listing(env.An()), (std::vector<std::string>{"FT021", "keep/"}));
    ClearAnalysisWorkFolder();
    EXPECT_EQ(Listing(env.An()), std::vector<std::string>{"keep/"});
}

// The link itself is deleted like a file, while the file it points to keeps its contents.
TEST(WorkFolders, ClearingRemovesLinksButNotTheirTargets)
{
    StoreEnvironment env;
    WriteBytes(env.root / "precious", "keep me");
    fs::create_symlink(env.root / "precious", env.Wk() / "link");
    ClearWorkFolder();
    EXPECT_TRUE(Listing(env.Wk()).empty());
    EXPECT_EQ(ReadBytes(env.root / "precious"), "keep me");
}

// Since clearing deletes files without asking, it first checks that WorkFolder is the expected
// folder. A real folder such as Documents is refused, and so is an empty text. Both give
// logic_error, the kind used for a wrong state inside the program.
TEST(WorkFolders, OnlyTheProgramsOwnWorkFoldersAreEmptied)
{
    StoreEnvironment env;
    WriteBytes(env.root / "Documents" / "letter.txt", "mine");
    WorkFolder = (env.root / "Documents").string() + "/";
    EXPECT_THROW(ClearWorkFolder(), std::logic_error);
    WorkFolder.clear();
    EXPECT_THROW(ClearWorkFolder(), std::logic_error);
    EXPECT_EQ(ReadBytes(env.root / "Documents" / "letter.txt"), "mine");
}

// Here WorkFolder has the right value but the folder on disk is a link, so clearing it would
// delete files somewhere else. That is a condition of the disk and gives KorvelError instead of
// logic_error.
TEST(WorkFolders, AWorkFolderThatIsALinkIsRefused)
{
    StoreEnvironment env;
    fs::create_directories(env.root / "elsewhere");
    WriteBytes(env.root / "elsewhere" / "file", "mine");
    // The real folder has to go first, because a link cannot be created under a name already in
    // use.
    fs::remove_all(env.Wk());
    fs::create_directory_symlink(env.root / "elsewhere", env.Wk());
    EXPECT_THROW(ClearWorkFolder(), korvel::KorvelError);
    EXPECT_EQ(ReadBytes(env.root / "elsewhere" / "file"), "mine");
}

TEST(RestoreAnalysisResults, CopiesTheModelsResultFolder)
{
    StoreEnvironment env;
    env.UseModel("P.kor", "ＦＲ１.inp");
    const fs::path results = env.Data() / "P.kor" / "ＦＲ１.ANA";
    fs::create_directories(results);
    WriteBytes(results / "FT021", "disp");
    WriteBytes(results / "FT031", "forces");
    // The results of the model of the half-width name are not this model's.
    fs::create_directories(env.Data() / "P.kor" / "FR1.ANA");
    WriteBytes(env.Data() / "P.kor" / "FR1.ANA" / "DSN.RC1", "conditions of FR1.inp");
    // This file must be gone afterwards: the analysis folder is emptied before the results are
    // copied, so results of two models do not mix.
    WriteBytes(env.An() / "stale", "old");
    RestoreAnalysisResults();
    EXPECT_EQ(Listing(env.An()), (std::vector<std::string>{"FT021", "FT031"}));
    EXPECT_EQ(ReadBytes(env.An() / "FT031"), "forces");
}

// The result folder here has the half-width spelling of the model's name. It is taken over only
// when the project holds no model file of that spelling, and then the folder and the listing are
// both renamed to the model's own spelling before the results are copied.
TEST(RestoreAnalysisResults, AModelTakesTheResultFolderEarlierVersionsNamedItsOwnWhenNoOtherModelCouldHaveIt)
{
    StoreEnvironment env;
    const fs::path project = env.Data() / "P.kor";
    env.UseModel("P.kor", "モデル.inp");
    WriteBytes(project / "モデル.inp", "model");
    fs::create_directories(project / "ﾓﾃﾞﾙ.ANA");
    WriteBytes(project / "ﾓﾃﾞﾙ.ANA" / "DSN.RC1", "conditions");
    WriteBytes(project / "ﾓﾃﾞﾙ.out", "listing");
    RestoreAnalysisResults();
    EXPECT_EQ(ReadBytes(project / "モデル.ANA" / "DSN.RC1"), "conditions");
    EXPECT_EQ(ReadBytes(project / "モデル.out"), "listing");
    // The old folder is moved and not copied, so the takeover happens once and later calls find
    // the folder under the model's own name.
    EXPECT_FALSE(fs::exists(project / "ﾓﾃﾞﾙ.ANA"));
    EXPECT_EQ(ReadBytes(env.An() / "DSN.RC1"), "conditions");

    // A folder two models would have shared goes to neither.
    env.UseModel("P.kor", "ＲＣ門型.inp");
    WriteBytes(project / "ＲＣ門型.inp", "one");
    // This model file makes the owner of RC門型.ANA uncertain, which is what stops the takeover for
    // ＲＣ門型.inp.
    WriteBytes(project / "RC門型.inp", "other");
    fs::create_directories(project / "RC門型.ANA");
    WriteBytes(project / "RC門型.ANA" / "DSN.RC1", "conditions of RC門型");
    RestoreAnalysisResults();
    EXPECT_FALSE(fs::exists(project / "ＲＣ門型.ANA"));
    EXPECT_EQ(ReadBytes(project / "RC門型.ANA" / "DSN.RC1"), "conditions of RC門型");
    // The first half of the test left DSN.RC1 in this folder. It is empty now because the folder
    // is cleared even when there are no results to copy.
    EXPECT_TRUE(Listing(env.An()).empty());
}

// A model that has not been analysed has no result folder. That is not an error, but the results
// of an earlier model must still disappear.
TEST(RestoreAnalysisResults, WithoutResultFolderLeavesItEmpty)
{
    StoreEnvironment env;
    env.UseModel("P.kor", "frame1.inp");
    WriteBytes(env.An() / "stale", "old");
    RestoreAnalysisResults();
    EXPECT_TRUE(Listing(env.An()).empty());
}

// Exactly one ".inp" is cut, from the end and only in half-width lower case; nothing else is
// converted. So "a.inp.inp" gives "a.inp", while "A.INP" and a full-width ending stay whole.
TEST(ModelBaseName, DropsTheFinalLowerCaseInpOfTheNameAsItIsSpelled)
{
    struct Case {
        std::string given;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"frame1.inp", "frame1"},
        {"A.INP", "A.INP"},
        {"ＦＲ１.inp", "ＦＲ１"},
        {"ＦＲ１.INP", "ＦＲ１.INP"},
        {"ＦＲ１．ｉｎｐ", "ＦＲ１．ｉｎｐ"},
        {"a.inp.inp", "a.inp"},
        {"a.inp.b.inp", "a.inp.b"},
        {"plain", "plain"},
        {"", ""},
        {"例題.inp", "例題"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(ModelBaseName(c.given), c.want);
    }
}

// Without an argument the name comes from ModelFile, and the other paths are built on it: root,
// project and base name, then ".ANA/" for the folder or ".out" for the listing. The full-width
// spelling is kept throughout.
TEST(ModelBaseName, TakesModelFileWhenNoNameIsGiven)
{
    StoreEnvironment env;
    DataRoot = "/d/";
    ProjectFolder = "P.kor/";
    ModelFile = "ＦＲ１.inp";
    EXPECT_EQ(ModelBaseName(), "ＦＲ１");
    EXPECT_EQ(CurrentModelPath(), "/d/P.kor/ＦＲ１.inp");
    EXPECT_EQ(ResultFolderPath(), "/d/P.kor/ＦＲ１.ANA/");
    EXPECT_EQ(ListingPath(), "/d/P.kor/ＦＲ１.out");
}

// Two models sharing a folder would overwrite each other's results, so the base name must keep
// each difference between file names. For "a.inp" and "a.inp.inp" the folders are a.ANA and
// a.inp.ANA.
TEST(ModelBaseName, ModelFilesOfDistinctNamesHaveDistinctResultFoldersAndListings)
{
    // Names that differ only in full-width and half-width characters, in
    // the kana's width, or in an ".inp" inside the name.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"RC門型.inp", "ＲＣ門型.inp"}, {"モデル１.inp", "モデル1.inp"}, {"モデル.inp", "ﾓﾃﾞﾙ.inp"},
        {"a.inp", "a.inp.inp"},        {"Ａ　Ｂ.inp", "A B.inp"},
    };
    StoreEnvironment env;
    DataRoot = "/d/";
    ProjectFolder = "P.kor/";
    for (const auto& [one, other] : pairs) {
        SCOPED_TRACE(one + " / " + other);
        // The paths are worked out from the variables at each call, so changing ModelFile is
        // enough to switch models.
        ModelFile = one;
        const std::string folder = ResultFolderPath();
        const std::string listing = ListingPath();
        ModelFile = other;
        EXPECT_NE(ResultFolderPath(), folder);
        EXPECT_NE(ListingPath(), listing);
    }
}

// With an empty folder variable, appending a file name would give a relative path, and the file
// would land in whatever folder the program was started from. The functions throw instead.
TEST(FolderVariables, FilesAreNeverPutIntoTheCurrentFolder)
{
    StoreEnvironment env;
    SettingsFolder.clear();
    EXPECT_THROW(LoadSaveDataPath(1), std::logic_error);
    // Mode 2 uses no file, so it must not complain about the empty folder.
    EXPECT_NO_THROW(LoadSaveDataPath(2));
    WorkFolder.clear();
    EXPECT_THROW(LoadSaveKeywordFile(0, "NODE"), std::logic_error);
    // The relative name is intended here: it looks in the current folder, where a wrongly placed
    // file would appear.
    EXPECT_FALSE(fs::exists("DataPath.Ini"));
}

// --- Names that become paths ------------------------------------------------

TEST(PathNames, OnePlainNameAfterEveryConversion)
{
    struct Case {
        std::string name;
        bool plain;
    };
    // A name is judged by the form it takes after full-width characters are converted, so
    // "a／b.inp" fails just as "a/b.inp" does. Both kinds of slash and control characters are
    // refused. The DEL case is joined from two literals because a hex escape takes in all hex
    // digits that follow, and "b" is one.
    const std::vector<Case> cases{
        {"frame1.inp", true},
        {"ＦＲ１.inp", true},
        {"例題－１.kor", true},
        {"..inp", true},  // dots inside a name are part of it
        {"a．b.inp", true},
        {"", false},
        {".", false},
        {"..", false},
        {"．", false},       // full-width "." becomes "."
        {"．．", false},     // full-width ".." becomes ".."
        {"../victim.inp", false},
        {"．．／victim.inp", false},  // becomes "../victim.inp"
        {"a/b.inp", false},
        {"a／b.inp", false},
        {"a\\b.inp", false},
        {"a＼b.inp", false},
        {"..\\victim.inp", false},
        {"a\tb.inp", false},
        {"a\nb.inp", false},
        {std::string("a\x7F") + "b.inp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPlainPathName(c.name), c.plain);
    }
}

TEST(PathNames, PathFilesDropANameThatWouldLeadOutOfItsFolder)
{
    // In each pair at least one name turns into a path out of its folder or holds a control
    // character. Some have the bad part in the project and some in the model, to show that either
    // is enough.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"P.kor/", "．．／victim.inp"},
        {"．．／", "M.inp"},
        {"P.kor/", "．．＼victim.inp"},
        {"．．", "M.inp"},
        {"P.kor/", "a\x01.inp"},
    };
    for (const auto& [project, model] : cases) {
        SCOPED_TRACE(project + model);
        StoreEnvironment env;
        fs::create_directories(env.Data() / "P.kor");
        // The root is valid here, so the empty names below are due to the names alone.
        WriteBytes(env.settings / "DataPath.Ini", Cp932(DefaultDataRoot + "\r\n" + project + "\r\n" + model + "\r\n"));
        ProjectFolder = "kept.kor/";
        ModelFile = "kept.inp";
        LoadSaveDataPath(0);
        // One bad name drops both, and they become empty instead of keeping the earlier values as
        // they would with a missing file.
        EXPECT_EQ(ProjectFolder, "");
        EXPECT_EQ(ModelFile, "");

        WriteBytes(env.settings / "Ver1DataPath.Ini", Cp932("/root/\r\n" + project + "\r\n" + model + "\r\n"));
        std::string root, p, m;
        LoadSaveVer1DataPath(false, root, p, m);
        EXPECT_EQ(root, "/root/");
        // A project is stored with a closing slash, which the name check itself would refuse, so
        // it is taken off before the check. An empty project also passes, since it means the name
        // was dropped.
        EXPECT_TRUE(IsPlainPathName(p.substr(0, p.size() - (p.ends_with('/') ? 1 : 0))) || p.empty()) << p;
        EXPECT_TRUE(m.empty() || IsPlainPathName(m)) << m;
        // For this file it is enough that one of the two is dropped, because a path to a model
        // needs both.
        EXPECT_TRUE(p.empty() || m.empty());
    }
}

// This is a second barrier after the check on loading: the variables can also be set directly, as
// here, so the names are checked again each time a path is made.
TEST(PathNames, NoPathIsMadeFromANameThatIsNotPlain)
{
    StoreEnvironment env;
    ProjectFolder = "P.kor/";
    ModelFile = "．．／victim.inp";
    EXPECT_THROW(CurrentModelPath(), korvel::KorvelError);
    EXPECT_THROW(ResultFolderPath(), korvel::KorvelError);
    EXPECT_THROW(ListingPath(), korvel::KorvelError);
    ProjectFolder = "．．／";
    ModelFile = "m.inp";
    EXPECT_THROW(ResultFolderPath(), korvel::KorvelError);
    ProjectFolder = "P.kor/";
    // The same call succeeds once the project is plain again, so the errors above came from the
    // names and not from the missing folders.
    EXPECT_EQ(ResultFolderPath(), DataRoot + "P.kor/m.ANA/");
}

// Following the link would bring files from outside the project into the analysis folder. The call
// throws before FT021 is copied, and the folder behind the link is left as it was.
TEST(RestoreAnalysisResults, AResultFolderThatIsALinkIsRefused)
{
    StoreEnvironment env;
    env.UseModel("P.kor", "m.inp");
    fs::create_directories(env.root / "elsewhere");
    WriteBytes(env.root / "elsewhere" / "FT021", "theirs");
    fs::create_directory_symlink(env.root / "elsewhere", env.Data() / "P.kor" / "m.ANA");
    EXPECT_THROW(RestoreAnalysisResults(), korvel::KorvelError);
    EXPECT_FALSE(fs::exists(env.An() / "FT021"));
    EXPECT_EQ(ReadBytes(env.root / "elsewhere" / "FT021"), "theirs");
}

// --- Folders CP932 cannot hold, stale temporary files ------------------------

TEST(PathNames, PathFitsCp932TellsWhetherTheProgramsFilesCanHoldAPath)
{
    // Japanese folder names fit, but an accented Latin letter or a character that takes four bytes
    // in UTF-8 does not. Such a path could not be written into the program's CP932 files and read
    // back.
    EXPECT_TRUE(PathFitsCp932("/home/user/Documents/Brindlewerk/KORVEL_V6/"));
    EXPECT_TRUE(PathFitsCp932("/home/山田/ドキュメント/"));
    EXPECT_FALSE(PathFitsCp932("/home/josé/Documents/"));
    EXPECT_FALSE(PathFitsCp932("/home/user/\xF0\x9F\x98\x80/"));
}

// A default data root that CP932 cannot hold (é), or would give back as
// another ("〜" comes back "～"), is remembered as the default, with the
// project and model beside it.
TEST(DataPathFile, ADefaultDataRootCp932CannotHoldIsRememberedAsTheDefault)
{
    for (const char* settings : {"josé", "波〜線"}) {
        SCOPED_TRACE(settings);
        StoreEnvironment env;
        SetFolderVariables((env.root / settings).string());
        // SetFolderVariables has moved the default root below a new settings folder, away from the
        // one the environment prepared, so the folder has to be created here.
        fs::create_directories(DefaultDataRoot);
        DataRoot = DefaultDataRoot;
        ProjectFolder = "P.kor/";
        ModelFile = "m.inp";
        ASSERT_NO_THROW(LoadSaveDataPath(1));
        // An empty first line stands for the default root. It avoids writing a path that would not
        // survive the conversion, and project and model keep their places on lines two and three.
        EXPECT_EQ(ReadBytes(env.root / settings / "DataPath.Ini"), "\r\nP.kor/\r\nm.inp\r\n");
        ProjectFolder.clear();
        ModelFile.clear();
        // A different root is set first, so the check below shows that reading the empty line
        // really brings the default back.
        DataRoot = "/elsewhere/";
        LoadSaveDataPath(0);
        EXPECT_EQ(DataRoot, DefaultDataRoot);
        EXPECT_EQ(ProjectFolder, "P.kor/");
        EXPECT_EQ(ModelFile, "m.inp");
    }
}

// A rewrite that was interrupted can leave its temporary file behind. Removal depends on both name
// and age, since a young file may belong to a rewrite that is still running.
TEST(StartUp, StaleTemporaryFilesOfTheProgramsRewritesAreRemoved)
{
    StoreEnvironment env;
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    // The names follow one pattern: a dot, the name of the real file, a dot and six letters or
    // digits. They are spread over the settings, WK and AN folders, so all three must be searched.
    const std::vector<fs::path> stale{env.settings / ".Setting.Ini.a1B2c3", env.settings / ".DataPath.Ini.QWErty",
                                      env.Wk() / ".NODE.zz00ZZ", env.An() / ".FT021.abcdef"};
    // This name fits the pattern as well, so only its age can save it.
    const fs::path fresh = env.settings / ".Setting.Ini.Fresh1";
    const fs::path mine = env.settings / "Setting.Ini";
    for (const fs::path& f : stale) WriteBytes(f, "half");
    WriteBytes(fresh, "being written");
    WriteBytes(mine, "\"K:S:N:\",\"v\"\r\n");
    // The times are set after writing, because writing a file renews its time.
    for (const fs::path& f : stale) fs::last_write_time(f, longAgo);
    // The real settings file is as old as the stale ones, so it must be spared because of its
    // name.
    fs::last_write_time(mine, longAgo);

    // The result is the number of files removed, here the four in the stale list.
    EXPECT_EQ(RemoveStaleTemporaryFiles(), 4);
    for (const fs::path& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(mine));
}
