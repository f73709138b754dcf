// What each mode of the project and model browser leaves behind after OK and
// after CANCEL, its questions, save as with results, delete, failures, and
// the name panel's checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "browser_test_support.h"
#include "core/fileops.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "project/browser_session.h"

using namespace korvel;
using namespace korvel::project;
using namespace korvel::project::testsupport;
using core::testsupport::Listing;

namespace {

const std::string NewDataCaption = "ＫＯＲＶＥＬ　Ｆｏｒ　Ｗｉｎｄｏｗｓ    << NewData >>";

class BrowserSessionTest : public ::testing::Test {
protected:
    // DATA/a.kor/m1.inp (with listing and results), DATA/a.kor/m2.inp, DATA/b.kor/.
    void SetUp() override
    {
        a = env.Data() / "a.kor";
        fs::create_directories(a / "m1.ANA");
        fs::create_directories(env.Data() / "b.kor");
        WriteBytes(a / "m1.inp", Cp932(FrameModelText("一", 3)));
        WriteBytes(a / "m1.out", "listing of m1");
        WriteBytes(a / "m1.ANA" / "FT021", "m1 results");
        WriteBytes(a / "m2.inp", Cp932(FrameModelText("二", 5)));
    }

    // The program has m1 open: its work files are in WK, and its listing and
    // result folder hold the results of m1 as it is.
    void OpenM1()
    {
        core::ProjectFolder = "a.kor/";
        core::ModelFile = "m1.inp";
        ASSERT_TRUE(core::ReadModelFile());
        core::SealResultSet(core::CurrentModelDigest());
    }

    void Browse(const std::string& project, const std::string& model)
    {
        core::ProjectFolder = project;
        core::ModelFile = model;
    }

    core::testsupport::StoreEnvironment env;
    ui::ScriptedUiPort port;
    RecordingHost host;
    OpenModelState openModel;
    fs::path a;
};

TEST_F(BrowserSessionTest, ModeCaptionsAndMainCaptions)
{
    EXPECT_EQ(ModeCaption(ModeOpen), "〔既存モデルを開く〕");
    EXPECT_EQ(ModeCaption(ModeSave), "〔モデルの保存〕");
    EXPECT_EQ(ModeCaption(ModeSaveAs), "〔名前を付けて保存〕");
    EXPECT_EQ(ModeCaption(ModeDelete), "〔モデルの削除〕");
    EXPECT_EQ(ModeCaption(ModeConversionTarget), "〔変換後〕");
    EXPECT_EQ(MainWindowCaption("", ""), NewDataCaption);
    EXPECT_EQ(MainWindowCaption("a.kor/", "m1.inp"), "ＫＯＲＶＥＬ　Ｆｏｒ　Ｗｉｎｄｏｗｓ    << a.kor/m1.inp >>");
    EXPECT_EQ(BrowseModeOf(core::ProjectBrowserMode::OpenModel), ModeOpen);
    EXPECT_EQ(BrowseModeOf(core::ProjectBrowserMode::NameAndSave), ModeSave);
    EXPECT_EQ(BrowseModeOf(core::ProjectBrowserMode::SaveAs), ModeSaveAs);
    EXPECT_EQ(BrowseModeOf(core::ProjectBrowserMode::DeleteModel), ModeDelete);
    EXPECT_EQ(BrowseModeOf(core::ProjectBrowserMode::FirstVersionModel), ModeFirstVersion);
}

TEST_F(BrowserSessionTest, OpenReadsTheChosenModelAndItsResults)
{
    BrowserSession session(ModeOpen, host);
    Browse("a.kor/", "m1.inp");
    ASSERT_TRUE(session.OK_Click());
    EXPECT_EQ(core::ProjectFolder, "a.kor/");
    EXPECT_EQ(core::ModelFile, "m1.inp");
    EXPECT_TRUE(fs::exists(env.Wk() / "NODE"));
    EXPECT_EQ(ReadBytes(env.An() / "FT021"), "m1 results");
    EXPECT_EQ(host.captions, std::vector<std::string>{"ＫＯＲＶＥＬ　Ｆｏｒ　Ｗｉｎｄｏｗｓ    << a.kor/m1.inp >>"});
    // The open model's records are a fresh read of the file.
    EXPECT_EQ(core::CurrentModel.Title, "一");
    EXPECT_EQ(core::CurrentModel.NodeCount, 3);
    EXPECT_EQ(core::OpenModelView.NodeCount, 3);
    EXPECT_EQ(core::OpenModelView.ElementCount, 2);
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(BrowserSessionTest, CancelLeavesEachModeItsNames)
{
    struct Row {
        std::int16_t mode;
        bool entryNamesBack;  // else project and model emptied, caption NewData
    };
    const Row rows[] = {{ModeOpen, true}, {ModeSave, false}, {ModeSaveAs, true},
                        {ModeDelete, true}, {ModeConversionTarget, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        RecordingHost rowHost;
        core::DataRoot = env.Data().string() + "/";
        Browse("a.kor/", "m1.inp");
        BrowserSession session(row.mode, rowHost);
        core::DataRoot = "/elsewhere/";
        Browse("b.kor/", "x.inp");
        session.CANCEL_Click();
        if (row.entryNamesBack) {
            EXPECT_EQ(core::DataRoot, env.Data().string() + "/");
            EXPECT_EQ(core::ProjectFolder, "a.kor/");
            EXPECT_EQ(core::ModelFile, "m1.inp");
            EXPECT_TRUE(rowHost.captions.empty());
        } else {
            EXPECT_EQ(core::DataRoot, "/elsewhere/");  // as last browsed
            EXPECT_EQ(core::ProjectFolder, "");
            EXPECT_EQ(core::ModelFile, "");
            EXPECT_EQ(rowHost.captions, std::vector<std::string>{NewDataCaption});
        }
    }
}

TEST_F(BrowserSessionTest, OkWithAMissingNameDoesNothingInEveryMode)
{
    for (std::int16_t mode : {ModeOpen, ModeSave, ModeSaveAs, ModeDelete, ModeConversionTarget}) {
        SCOPED_TRACE(mode);
        Browse("a.kor/", "");
        BrowserSession session(mode, host);
        EXPECT_FALSE(session.OK_Click());
        Browse("", "m1.inp");
        EXPECT_FALSE(session.OK_Click());
    }
    EXPECT_TRUE(port.messages.empty());
    EXPECT_TRUE(host.captions.empty());
    EXPECT_TRUE(fs::exists(a / "m1.inp"));
}

TEST_F(BrowserSessionTest, OpenOfAModelThatIsGoneStopsQuietly)
{
    BrowserSession session(ModeOpen, host);
    Browse("a.kor/", "gone.inp");
    EXPECT_FALSE(session.OK_Click());
    EXPECT_TRUE(port.messages.empty());
    EXPECT_TRUE(host.captions.empty());
}

TEST_F(BrowserSessionTest, OpenOfAPathThatCannotBeFollowedWarns)
{
    WriteBytes(env.Data() / "file.kor", "not a folder");
    BrowserSession session(ModeOpen, host);
    Browse("file.kor/", "m1.inp");
    port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(session.OK_Click());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "データを開く");
    EXPECT_EQ(port.messages[0].text,
              "データを開くことが出来ませんでした\r\nデータのパス名が正しく設定されているか確認してください");
    EXPECT_EQ(port.messages[0].icon, ui::Icon::Warning);
    EXPECT_TRUE(host.captions.empty());
}

TEST_F(BrowserSessionTest, SaveNamesAnUnnamedModelWithoutQuestion)
{
    WriteBytes(env.Wk() / "TITL", Cp932("新しいモデル\r\n"));
    BrowserSession session(ModeSave, host);
    Browse("b.kor/", "new.inp");
    ASSERT_TRUE(session.OK_Click());
    EXPECT_TRUE(port.messages.empty());
    const std::string written = textfile::Cp932ToUtf8(ReadBytes(env.Data() / "b.kor" / "new.inp"));
    EXPECT_NE(written.find("新しいモデル"), std::string::npos);
    EXPECT_TRUE(fs::exists(env.Wk() / "TITL"));  // the work files stay
    EXPECT_EQ(Listing(env.Data() / "b.kor"), std::vector<std::string>{"new.inp"});
    EXPECT_EQ(host.captions, std::vector<std::string>{"ＫＯＲＶＥＬ　Ｆｏｒ　Ｗｉｎｄｏｗｓ    << b.kor/new.inp >>"});
}

TEST_F(BrowserSessionTest, SaveAsCarriesListingAndResultsToANewName)
{
    OpenM1();
    BrowserSession session(ModeSaveAs, host);
    Browse("b.kor/", "copy.inp");
    ASSERT_TRUE(session.OK_Click());
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(Listing(env.Data() / "b.kor"), (std::vector<std::string>{"copy.ANA/", "copy.inp", "copy.out"}));
    EXPECT_EQ(ReadBytes(env.Data() / "b.kor" / "copy.out"), "listing of m1");
    EXPECT_EQ(ReadBytes(env.Data() / "b.kor" / "copy.ANA" / "FT021"), "m1 results");
    // They are the results of the model under its new name.
    EXPECT_TRUE(core::ResultSetVouchedFor((env.Data() / "b.kor" / "copy.ANA").string(),
                                          (env.Data() / "b.kor" / "copy.out").string(), core::CurrentModelDigest()));
    // The source keeps everything.
    EXPECT_EQ(Listing(a), (std::vector<std::string>{"m1.ANA/", "m1.inp", "m1.out", "m2.inp"}));
}

TEST_F(BrowserSessionTest, SaveAsAfterAnEditCarriesNoResultsAndTheSourceKeepsItsOwn)
{
    OpenM1();
    const core::ContentDigest analysed = core::CurrentModelDigest();
    WriteBytes(env.Wk() / "TITL", Cp932("変更後\r\n"));
    fs::create_directories(env.Data() / "b.kor" / "copy.ANA");
    WriteBytes(env.Data() / "b.kor" / "copy.ANA" / "FT021", "old copy results");
    WriteBytes(env.Data() / "b.kor" / "copy.out", "old copy listing");
    BrowserSession session(ModeSaveAs, host);
    Browse("b.kor/", "copy.inp");
    ASSERT_TRUE(session.OK_Click());
    // The new model is one never analysed; the old model's results stay
    // with it, for the model it still is on disk.
    EXPECT_EQ(Listing(env.Data() / "b.kor"), std::vector<std::string>{"copy.inp"});
    EXPECT_EQ(ReadBytes(a / "m1.out"), "listing of m1");
    EXPECT_EQ(ReadBytes(a / "m1.ANA" / "FT021"), "m1 results");
    EXPECT_TRUE(core::ResultSetVouchedFor((a / "m1.ANA").string(), (a / "m1.out").string(), analysed));
    EXPECT_FALSE(core::ResultsAreCurrent());
}

TEST_F(BrowserSessionTest, SaveAsOntoAnotherModelAsksAndReplacesItsResults)
{
    OpenM1();
    fs::create_directories(a / "m2.ANA");
    WriteBytes(a / "m2.ANA" / "FT031", "old m2 results");
    WriteBytes(a / "m2.out", "old m2 listing");
    BrowserSession session(ModeSaveAs, host);
    Browse("a.kor/", "m2.inp");

    port.Queue(ui::Answer::No);
    EXPECT_FALSE(session.OK_Click());
    EXPECT_EQ(ReadBytes(a / "m2.out"), "old m2 listing");

    port.Queue(ui::Answer::Yes);
    ASSERT_TRUE(session.OK_Click());
    ASSERT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(port.messages[1].text, "既存モデル 'a.kor/m2.inp' に上書きしてよろしいですか？");
    EXPECT_EQ(port.messages[1].title, "〔名前を付けて保存〕");
    EXPECT_EQ(port.messages[1].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(Listing(a / "m2.ANA"), (std::vector<std::string>{"FT021", core::ResultStampFileName}));
    EXPECT_EQ(ReadBytes(a / "m2.out"), "listing of m1");
    EXPECT_EQ(ReadBytes(a / "m1.ANA" / "FT021"), "m1 results");
}

TEST_F(BrowserSessionTest, SaveAsFromAModelWithoutListingCarriesNothingAndRemovesTheTargetsOldResults)
{
    OpenM1();
    // Results without their listing are no results.
    fs::remove(a / "m1.out");
    fs::create_directories(a / "m2.ANA");
    WriteBytes(a / "m2.ANA" / "FT031", "old m2 results");
    WriteBytes(a / "m2.out", "old m2 listing");
    BrowserSession session(ModeSaveAs, host);
    Browse("a.kor/", "m2.inp");
    port.Queue(ui::Answer::Yes);
    ASSERT_TRUE(session.OK_Click());
    EXPECT_FALSE(fs::exists(a / "m2.out"));
    EXPECT_FALSE(fs::exists(a / "m2.ANA"));
}

TEST_F(BrowserSessionTest, SaveAsOntoItselfRewritesOnlyTheModelFile)
{
    OpenM1();
    WriteBytes(env.Wk() / "TITL", Cp932("変更後\r\n"));
    BrowserSession session(ModeSaveAs, host);
    port.Queue(ui::Answer::Yes);
    ASSERT_TRUE(session.OK_Click());
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_NE(textfile::Cp932ToUtf8(ReadBytes(a / "m1.inp")).find("変更後"), std::string::npos);
    EXPECT_EQ(ReadBytes(a / "m1.out"), "listing of m1");
    EXPECT_EQ(ReadBytes(a / "m1.ANA" / "FT021"), "m1 results");
}

TEST_F(BrowserSessionTest, SaveAsFromAnUnnamedModelCopiesNoResults)
{
    WriteBytes(env.Wk() / "TITL", Cp932("無題\r\n"));
    BrowserSession session(ModeSaveAs, host);
    Browse("b.kor/", "fresh.inp");
    ASSERT_TRUE(session.OK_Click());
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(Listing(env.Data() / "b.kor"), std::vector<std::string>{"fresh.inp"});
}

TEST_F(BrowserSessionTest, SaveAsUnderTheHalfWidthNameLeavesTheFullWidthModelsResultsWithIt)
{
    // "Ｆ１.inp" and "F1.inp" are two models, each with its own results.
    fs::create_directories(a / "Ｆ１.ANA");
    WriteBytes(a / "Ｆ１.inp", Cp932(FrameModelText("全角", 3)));
    WriteBytes(a / "Ｆ１.ANA" / "FT021", "Ｆ１ results");
    WriteBytes(a / "Ｆ１.out", "Ｆ１ listing");
    Browse("a.kor/", "Ｆ１.inp");
    ASSERT_TRUE(core::ReadModelFile());
    BrowserSession session(ModeSaveAs, host);
    Browse("a.kor/", "F1.inp");
    ASSERT_TRUE(session.OK_Click());
    EXPECT_TRUE(fs::exists(a / "F1.inp"));
    EXPECT_EQ(ReadBytes(a / "Ｆ１.ANA" / "FT021"), "Ｆ１ results");
    EXPECT_EQ(ReadBytes(a / "Ｆ１.out"), "Ｆ１ listing");
    // Nothing vouched for the entry model's results: the new model has none.
    EXPECT_FALSE(fs::exists(a / "F1.ANA"));
    EXPECT_FALSE(fs::exists(a / "F1.out"));
}

// A new model (never named) saved over an analysed one in save and in save-as
// mode, はい to the overwrite question: the analysed model's listing, results
// and design data (steel combination factor 1.382) go with it, so that the
// new model's first analysis starts from none of them.
TEST_F(BrowserSessionTest, ANewModelSavedOverAnAnalysedOneTakesNoneOfItsResultsOrDesignData)
{
    for (const std::int16_t mode : {ModeSave, ModeSaveAs}) {
        SCOPED_TRACE(ModeCaption(mode));
        OpenM1();
        WriteBytes(a / "m1.ANA" / "DSN.S1", " 1.382 \r\n");
        WriteBytes(a / "m1.ANA" / "DSN.S3", "members of m1\r\n");
        ASSERT_TRUE(core::ResultSetVouchedFor((a / "m1.ANA").string(), (a / "m1.out").string(),
                                              core::CurrentModelDigest()));
        // 新規作成: the model has no name; its work files are its own.
        core::ProjectFolder.clear();
        core::ModelFile.clear();
        WriteBytes(env.Wk() / "TITL", Cp932("新規\r\n"));
        BrowserSession session(mode, host);
        Browse("a.kor/", "m1.inp");
        port.Queue(ui::Answer::Yes);
        ASSERT_TRUE(session.OK_Click());
        EXPECT_EQ(port.messages.back().text, "既存モデル 'a.kor/m1.inp' に上書きしてよろしいですか？");
        EXPECT_EQ(Listing(a), (std::vector<std::string>{"m1.inp", "m2.inp"}));
        EXPECT_NE(textfile::Cp932ToUtf8(ReadBytes(a / "m1.inp")).find("新規"), std::string::npos);
        // Opened again, or analysed: no design data of the model overwritten.
        core::RestoreAnalysisResults();
        EXPECT_TRUE(Listing(env.An()).empty());
        EXPECT_FALSE(core::ResultsAreCurrent());
        // The analysed model again, for the next mode.
        WriteBytes(a / "m1.inp", Cp932(FrameModelText("一", 3)));
        fs::create_directories(a / "m1.ANA");
        WriteBytes(a / "m1.out", "listing of m1");
        WriteBytes(a / "m1.ANA" / "FT021", "m1 results");
    }
}

// The folders an earlier version named after a model in half-width
// characters ("ﾓﾃﾞﾙ.ANA" and "ﾓﾃﾞﾙ.out" beside "モデル.inp") go with the model
// when it is deleted or written over, as its own do, wherever no other model
// file of the project could have them; the next "モデル.inp" then takes none of
// them over. A folder another model has, or shares, stays; so does a link.
TEST_F(BrowserSessionTest, DeletingOrOverwritingAModelRemovesEveryFolderThatCouldBeTakenAsItsOwn)
{
    struct Case {
        const char* name;
        std::vector<std::string> others;  // other model files of the project
        bool linked;                      // "ﾓﾃﾞﾙ.ANA" a link to a folder elsewhere
        bool earlierGoes;                 // "ﾓﾃﾞﾙ.ANA" and "ﾓﾃﾞﾙ.out" go with the model
    };
    const Case cases[] = {
        {"an older version's project", {}, false, true},
        {"beside a model of that half-width name", {"ﾓﾃﾞﾙ.inp"}, false, false},
        {"shared with a model whose name holds \".inp\"", {"モデル.inp.inp"}, false, false},
        {"a link", {}, true, false},
    };
    const fs::path c = env.Data() / "c.kor";
    const fs::path elsewhere = env.root / "elsewhere";
    for (const bool overwrite : {false, true}) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(each.name) + (overwrite ? ", written over" : ", deleted"));
            fs::remove_all(c);
            fs::remove_all(elsewhere);
            fs::create_directories(c / "モデル.ANA");
            fs::create_directories(elsewhere);
            WriteBytes(c / "モデル.inp", Cp932(FrameModelText("モデル", 3)));
            WriteBytes(c / "モデル.ANA" / "FT021", "own results");
            WriteBytes(c / "モデル.out", "own listing");
            if (each.linked) {
                fs::create_directory_symlink(elsewhere, c / "ﾓﾃﾞﾙ.ANA");
            } else {
                fs::create_directories(c / "ﾓﾃﾞﾙ.ANA");
            }
            WriteBytes(c / "ﾓﾃﾞﾙ.ANA" / "DSN.S1", " 1.382 \r\n");
            WriteBytes(c / "ﾓﾃﾞﾙ.out", "earlier listing");
            for (const std::string& other : each.others) WriteBytes(c / other, Cp932(FrameModelText("他", 3)));

            OpenM1();
            if (overwrite) {
                BrowserSession session(ModeSaveAs, host);
                Browse("c.kor/", "モデル.inp");
                port.Queue(ui::Answer::Yes);
                ASSERT_TRUE(session.OK_Click());
                // The results of the model saved came with it.
                EXPECT_EQ(ReadBytes(c / "モデル.ANA" / "FT021"), "m1 results");
                EXPECT_EQ(ReadBytes(c / "モデル.out"), "listing of m1");
            } else {
                BrowserSession session(ModeDelete, host);
                Browse("c.kor/", "モデル.inp");
                port.Queue(ui::Answer::Yes);
                ASSERT_TRUE(session.OK_Click());
                EXPECT_FALSE(fs::exists(c / "モデル.ANA"));
                EXPECT_FALSE(fs::exists(c / "モデル.out"));
            }
            EXPECT_EQ(fs::exists(fs::symlink_status(c / "ﾓﾃﾞﾙ.ANA")), !each.earlierGoes);
            EXPECT_EQ(fs::exists(c / "ﾓﾃﾞﾙ.out"), !each.earlierGoes);
            if (each.linked) EXPECT_TRUE(fs::exists(elsewhere / "DSN.S1"));

            // The next "モデル.inp", opened, has no design data of another.
            if (!overwrite) WriteBytes(c / "モデル.inp", Cp932(FrameModelText("次のモデル", 3)));
            Browse("c.kor/", "モデル.inp");
            ASSERT_TRUE(core::ReadModelFile());
            core::RestoreAnalysisResults();
            EXPECT_FALSE(fs::exists(env.An() / "DSN.S1"));
        }
    }
}

// "ＭＯＤＥＬ.inp" had "MODEL.ANA" in earlier versions, which kept their
// folders where letter case makes no difference: beside "model.inp" that
// folder was both models', and the model opened takes it over no more than a
// folder two models share by width.
TEST_F(BrowserSessionTest, AnOpenTakesOverNoFolderAModelDifferingInLetterCaseCouldHave)
{
    const fs::path c = env.Data() / "c.kor";
    fs::create_directories(c / "MODEL.ANA");
    WriteBytes(c / "MODEL.ANA" / "DSN.S1", " 1.382 \r\n");
    WriteBytes(c / "ＭＯＤＥＬ.inp", Cp932(FrameModelText("全角", 3)));
    WriteBytes(c / "model.inp", Cp932(FrameModelText("小文字", 3)));
    Browse("c.kor/", "ＭＯＤＥＬ.inp");
    BrowserSession session(ModeOpen, host);
    ASSERT_TRUE(session.OK_Click());
    EXPECT_FALSE(fs::exists(env.An() / "DSN.S1"));
    EXPECT_TRUE(fs::exists(c / "MODEL.ANA" / "DSN.S1"));
    EXPECT_FALSE(fs::exists(c / "ＭＯＤＥＬ.ANA"));
    // Without the other model it is the model's own, as before.
    fs::remove(c / "model.inp");
    BrowserSession again(ModeOpen, host);
    ASSERT_TRUE(again.OK_Click());
    EXPECT_TRUE(fs::exists(env.An() / "DSN.S1"));
    EXPECT_TRUE(fs::exists(c / "ＭＯＤＥＬ.ANA" / "DSN.S1"));
}

TEST_F(BrowserSessionTest, AFailedWriteKeepsTheBrowserOpenAndTheOldFile)
{
    OpenM1();
    const std::string before = ReadBytes(a / "m2.inp");
    BrowserSession session(ModeSaveAs, host);
    Browse("a.kor/", "m2.inp");
    port.Queue(ui::Answer::Yes);
    port.Queue(ui::Answer::Ok);
    textfile::testing::FailNextWrites(1);
    EXPECT_FALSE(session.OK_Click());
    textfile::testing::FailNextWrites(0);
    EXPECT_EQ(ReadBytes(a / "m2.inp"), before);
    ASSERT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(port.messages[1].icon, ui::Icon::Critical);
    EXPECT_NE(port.messages[1].text.find("m2.inp"), std::string::npos) << port.messages[1].text;
    EXPECT_TRUE(host.captions.empty());
    EXPECT_FALSE(fs::exists(a / "m2.ANA"));
}

TEST_F(BrowserSessionTest, DeleteOfTheOpenModelLeavesAnUnnamedEmptyModel)
{
    OpenM1();
    WriteBytes(env.An() / "FT021", "results");
    BrowserSession session(ModeDelete, host);
    port.Queue(ui::Answer::Yes);
    ASSERT_TRUE(session.OK_Click());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "モデルa.kor/m1.inpを削除してよろしいですか？");
    EXPECT_EQ(port.messages[0].title, "");
    // A destructive question: いいえ is the default answer.
    EXPECT_EQ(port.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(port.messages[0].defaultButton, 2);
    EXPECT_EQ(Listing(a), std::vector<std::string>{"m2.inp"});
    EXPECT_TRUE(Listing(env.Wk()).empty());
    EXPECT_EQ(core::ProjectFolder, "");
    EXPECT_EQ(core::ModelFile, "");
    EXPECT_EQ(host.log, (std::vector<std::string>{"close", "show"}));
    EXPECT_EQ(host.captions, std::vector<std::string>{NewDataCaption});
}

TEST_F(BrowserSessionTest, TheInputWindowsOfADeletedOpenModelFindNeitherItsFilesNorItsNames)
{
    // The panel that opens again reads the menus from the files it finds: the
    // deleted model's listing and results must be gone by then.
    struct SeeingHost : RecordingHost {
        fs::path listing;
        void ShowInputWindows() override
        {
            const bool stale = fs::exists(listing) || !core::ModelFile.empty() || fs::exists(env->An() / "FT021");
            log.push_back(stale ? "show over the deleted model" : "show");
        }
        core::testsupport::StoreEnvironment* env = nullptr;
    } seeing;
    OpenM1();
    WriteBytes(env.An() / "FT021", "results");
    seeing.listing = a / "m1.out";
    seeing.env = &env;
    ASSERT_TRUE(fs::exists(seeing.listing));
    BrowserSession session(ModeDelete, seeing);
    port.Queue(ui::Answer::Yes);
    ASSERT_TRUE(session.OK_Click());
    EXPECT_EQ(seeing.log, (std::vector<std::string>{"close", "show"}));
    EXPECT_EQ(seeing.captions, std::vector<std::string>{NewDataCaption});
}

TEST_F(BrowserSessionTest, DeleteOfAnotherModelPutsTheOpenNamesBack)
{
    OpenM1();
    fs::create_directories(a / "m2.ANA");
    BrowserSession session(ModeDelete, host);
    Browse("a.kor/", "m2.inp");
    port.Queue(ui::Answer::No);
    EXPECT_FALSE(session.OK_Click());
    EXPECT_TRUE(fs::exists(a / "m2.inp"));
    port.Queue(ui::Answer::Yes);
    ASSERT_TRUE(session.OK_Click());
    EXPECT_EQ(Listing(a), (std::vector<std::string>{"m1.ANA/", "m1.inp", "m1.out"}));
    EXPECT_EQ(core::ProjectFolder, "a.kor/");
    EXPECT_EQ(core::ModelFile, "m1.inp");
    EXPECT_TRUE(fs::exists(env.Wk() / "NODE"));
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(host.captions.empty());
}

TEST_F(BrowserSessionTest, ConversionTargetHandsThePathBackAfterTheQuestion)
{
    BrowserSession session(ModeConversionTarget, host);
    Browse("b.kor/", "conv.inp");
    ASSERT_TRUE(session.OK_Click());
    EXPECT_EQ(session.ConvertedModelPath, env.Data().string() + "/b.kor/conv.inp");
    Browse("a.kor/", "m2.inp");
    port.Queue(ui::Answer::Yes);
    ASSERT_TRUE(session.OK_Click());
    EXPECT_EQ(port.messages.at(0).text, "既存モデル 'a.kor/m2.inp' に上書きしてよろしいですか？");
    EXPECT_EQ(session.ConvertedModelPath, env.Data().string() + "/a.kor/m2.inp");
    EXPECT_FALSE(fs::exists(env.Data() / "b.kor" / "conv.inp"));
}

// --- First-version mode -----------------------------------------------------

TEST_F(BrowserSessionTest, FirstVersionModeStartsAtTheRememberedPlaceAndGivesTheDataRootBack)
{
    OpenM1();
    const std::string entryRoot = core::DataRoot;
    const std::string old = env.root.string() + "/old";
    fs::create_directories(old + "/f");
    textfile::WriteLines(core::SettingsFolder + "Ver1DataPath.Ini", {"\"" + old + "\"", "\"f/\"", "\"abc\""});
    {
        BrowserSession session(ModeFirstVersion, host);
        EXPECT_EQ(session.Caption(), "〔Ｖｅｒ１．０〕");
        EXPECT_EQ(session.EntryModelFile, "*");
        EXPECT_EQ(session.EntryDataRoot, entryRoot);
        EXPECT_EQ(core::DataRoot, old + "/");
        EXPECT_EQ(core::ProjectFolder, "f/");
        EXPECT_EQ(core::ModelFile, "abc");
        // OK with no model in view passes nothing on.
        EXPECT_FALSE(session.OK_Click());
        session.CANCEL_Click();
        session.Unload();
        EXPECT_EQ(core::DataRoot, entryRoot);
        EXPECT_EQ(core::ProjectFolder, "");
        EXPECT_EQ(core::ModelFile, "");
        EXPECT_EQ(host.captions.back(), NewDataCaption);
    }
    // A missing file starts with empty names at the data root; a relative
    // root is none.
    fs::remove(core::SettingsFolder + "Ver1DataPath.Ini");
    for (const bool relative : {false, true}) {
        if (relative) textfile::WriteLines(core::SettingsFolder + "Ver1DataPath.Ini", {"old", "f/", "abc"});
        core::ProjectFolder = "a.kor/";
        core::ModelFile = "m1.inp";
        BrowserSession session(ModeFirstVersion, host);
        EXPECT_EQ(core::DataRoot, entryRoot) << relative;
        EXPECT_EQ(core::ProjectFolder, relative ? "f/" : "") << relative;
        session.Unload();
        EXPECT_EQ(core::DataRoot, entryRoot);
    }
}

TEST_F(BrowserSessionTest, FirstVersionOkRemembersThePlaceAndProposesTheTarget)
{
    const std::string entryRoot = core::DataRoot;
    const std::string old = env.root.string() + "/old/";
    for (const bool targetExists : {false, true}) {
        if (targetExists) WriteBytes(env.Data() / "f" / "abc.inp", "x");
        BrowserSession session(ModeFirstVersion, host);
        // What the model tree leaves after a first-version model was shown.
        core::DataRoot = old;
        core::ProjectFolder = "f/";
        core::ModelFile = "abc.inp";
        session.Ver1ModelPath = old + "f/abc";
        ASSERT_TRUE(session.OK_Click());
        session.Unload();
        EXPECT_EQ(session.ProposedTarget, targetExists ? "" : entryRoot + "f/abc.inp");
        EXPECT_EQ(core::DataRoot, entryRoot);
        EXPECT_EQ(core::ProjectFolder, "f/");
        EXPECT_EQ(core::ModelFile, "abc.inp");
        EXPECT_EQ(textfile::ReadLines(core::SettingsFolder + "Ver1DataPath.Ini"),
                  (std::vector<std::string>{old, "f/", "abc"}));
        if (!targetExists) fs::create_directories(env.Data() / "f");
    }
}

// --- Name panel -------------------------------------------------------------

TEST_F(BrowserSessionTest, NamePanelTrimsNamesCreatesTheProjectAndSaves)
{
    WriteBytes(env.Wk() / "TITL", Cp932("t\r\n"));
    BrowserSession session(ModeSave, host);
    std::string project = "  新 計画  ";
    std::string model = " モデル 1 ";
    NameFocus focus = NameFocus::None;
    port.Queue(ui::Answer::Ok);
    ASSERT_TRUE(session.CreateNames(project, model, focus));
    EXPECT_EQ(project, "新 計画");
    EXPECT_EQ(model, "モデル 1");
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "フォルダ新 計画.kor を新規作成してよいですか");
    EXPECT_EQ(port.messages[0].title, "");
    EXPECT_EQ(port.messages[0].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(core::ProjectFolder, "新 計画.kor/");
    EXPECT_EQ(core::ModelFile, "モデル 1.inp");
    EXPECT_EQ(Listing(env.Data() / "新 計画.kor"), std::vector<std::string>{"モデル 1.inp"});
}

TEST_F(BrowserSessionTest, NamePanelRefusesNamesAndKeepsThePathVariables)
{
    struct Row {
        std::string project, model, message;
        NameFocus focus;
    };
    const std::vector<Row> rows = {
        {"  ", "m", "プロジェクト名は省略できません！！！", NameFocus::Project},
        {"p", " ", "モデル名は省略できません！！！", NameFocus::Model},
        {"a/b", "m", "プロジェクト名に使用できない文字が含まれています！！！", NameFocus::Project},
        {"..", "m", "プロジェクト名に使用できない文字が含まれています！！！", NameFocus::Project},
        {"p", "x:y", "モデル名に使用できない文字が含まれています！！！", NameFocus::Model},
        {"p", "a\\b", "モデル名に使用できない文字が含まれています！！！", NameFocus::Model},
        {"p", "q?", "モデル名に使用できない文字が含まれています！！！", NameFocus::Model},
        {"p", "tab\there", "モデル名に使用できない文字が含まれています！！！", NameFocus::Model},
        {"p", "한국", "モデル名に使用できない文字が含まれています！！！", NameFocus::Model},
        {"p", "..", "モデル名に使用できない文字が含まれています！！！", NameFocus::Model},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.project + " / " + row.model);
        ui::ScriptedUiPort rowPort;
        rowPort.Queue(ui::Answer::Ok);
        Browse("a.kor/", "m1.inp");
        BrowserSession session(ModeSaveAs, host);
        std::string project = row.project;
        std::string model = row.model;
        NameFocus focus = NameFocus::None;
        EXPECT_FALSE(session.CreateNames(project, model, focus));
        ASSERT_EQ(rowPort.messages.size(), 1u);
        EXPECT_EQ(rowPort.messages[0].text, row.message);
        EXPECT_EQ(rowPort.messages[0].title, "");
        EXPECT_EQ(focus, row.focus);
        EXPECT_EQ(core::ProjectFolder, "a.kor/");
        EXPECT_EQ(core::ModelFile, "m1.inp");
    }
    EXPECT_EQ(Listing(env.Data()), (std::vector<std::string>{"a.kor/", "b.kor/"}));
}

TEST_F(BrowserSessionTest, NamePanelCancelAtTheFolderQuestionCreatesNothing)
{
    BrowserSession session(ModeSave, host);
    std::string project = "new";
    std::string model = "m";
    NameFocus focus = NameFocus::None;
    port.Queue(ui::Answer::Cancel);
    EXPECT_FALSE(session.CreateNames(project, model, focus));
    EXPECT_EQ(focus, NameFocus::Project);
    EXPECT_FALSE(fs::exists(env.Data() / "new.kor"));
    EXPECT_EQ(core::ModelFile, "");
}

TEST_F(BrowserSessionTest, NamePanelNeedsADataRoot)
{
    core::DataRoot.clear();
    BrowserSession session(ModeSave, host);
    std::string project = "p";
    std::string model = "m";
    NameFocus focus = NameFocus::None;
    port.Queue(ui::Answer::Ok);
    EXPECT_FALSE(session.CreateNames(project, model, focus));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "データパスを選択してください");
    EXPECT_TRUE(core::ModelFile.empty());
}

TEST_F(BrowserSessionTest, NamePanelLeavesTheUsersOwnTmpFileAlone)
{
    WriteBytes(a / "m3.tmp", "keep me");
    BrowserSession session(ModeSave, host);
    std::string project = "a";
    std::string model = "m3";
    NameFocus focus = NameFocus::None;
    ASSERT_TRUE(session.CreateNames(project, model, focus));
    EXPECT_EQ(ReadBytes(a / "m3.tmp"), "keep me");
    EXPECT_TRUE(fs::exists(a / "m3.inp"));
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(BrowserSessionTest, NamePanelAnswerNoKeepsTheNamesBefore)
{
    OpenM1();
    BrowserSession session(ModeSaveAs, host);
    std::string project = "a";
    std::string model = "m2";
    NameFocus focus = NameFocus::None;
    port.Queue(ui::Answer::No);
    EXPECT_FALSE(session.CreateNames(project, model, focus));
    EXPECT_EQ(port.messages.at(0).text, "既存モデル 'a.kor/m2.inp' に上書きしてよろしいですか？");
    EXPECT_EQ(core::ProjectFolder, "a.kor/");
    EXPECT_EQ(core::ModelFile, "m1.inp");
}

TEST_F(BrowserSessionTest, ProposedNamesFromTitleAndSubtitleOrFromTheEntryNames)
{
    WriteBytes(env.Wk() / "TITL", Cp932("フレーム1\r\n"));
    core::KeywordRecordCount = 0;
    {
        BrowserSession session(ModeSave, host);
        EXPECT_EQ(session.ProposedNames(), (std::pair<std::string, std::string>{"フレーム1", ""}));
    }
    EXPECT_EQ(core::KeywordRecordCount, 0);  // the shared cards are left alone
    // Save as proposes the project the model is in, not its title; a model
    // in no project keeps the title.
    core::ProjectFolder.clear();
    {
        BrowserSession saveAs(ModeSaveAs, host);
        EXPECT_EQ(saveAs.ProposedNames(), (std::pair<std::string, std::string>{"フレーム1", ""}));
    }
    Browse("例題－１.KOR/", "Frame.inp");
    {
        BrowserSession saveAs(ModeSaveAs, host);
        EXPECT_EQ(saveAs.ProposedNames(), (std::pair<std::string, std::string>{"例題－１", ""}));
    }
    Browse("Old.kor/", "Frame.inp");
    BrowserSession conversion(ModeConversionTarget, host);
    EXPECT_EQ(conversion.ProposedNames(), (std::pair<std::string, std::string>{"old", "frame"}));
}

TEST(BrowserNames, UsableNames)
{
    for (const char* good : {"m1.inp", "Ｆ１.inp", "a b.kor", "@model.inp", "$x.inp", "例題－１.kor"}) {
        EXPECT_TRUE(IsUsableName(good)) << good;
    }
    for (const char* bad : {"", ".", "..", ".hidden.inp", "a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b",
                            "a|b", "a\x01"}) {
        EXPECT_FALSE(IsUsableName(bad)) << bad;
    }
}

}  // namespace
