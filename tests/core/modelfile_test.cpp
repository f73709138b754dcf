// The model file: joining work files, splitting a model file (also bad and
// hostile ones), byte identity of a round trip, a new model and the
// input-item buttons.
#include "core/modelfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <stdexcept>

#include "core/interfaces.h"
#include "core/keywords.h"
#include "platform/error.h"
#include "platform/ui_port.h"
#include "store_env.h"

using namespace korvel::core;
using namespace korvel::core::testsupport;
namespace fs = std::filesystem;
namespace ui = korvel::ui;

namespace {

// A portal frame as the input forms would leave it in the work folder.
const std::vector<std::pair<std::string, std::string>> PortalWorkFiles = {
    {"TITL", "門型ラーメン\r\n"},
    {"SUBT", "ＦＲ１　試験\r\n"},
    {"CONT", "1,2,1,0\r\n"},
    {"UNIT", "1,1,9.80665,0\r\n"},
    {"NODE", "1,0,0,1,1,1\r\n2,0,3.5,0,0,0\r\n3,6,3.5,0,0,0\r\n4,6,0,1,1,1\r\n"},
    {"ELEM", "1,1,2,0,0,1\r\n2,2,3,0,0,2\r\n3,3,4,0,0,1\r\n"},
    {"SECT", "1,3,0.4,0.4,,,1,2100,810\r\n2,1,0.3,0.6,,,1,2100,810\r\n"},
    {"PLOD", "1,2,10,0,0\r\n2,3,0,-5,0\r\n"},
    {"ELOD", "1,2,2.5,0,0,1,0\r\n"},
    {"SPRG", "4,100,0,0\r\n"},
};

// The texts are UTF-8 in this source but CP932 on disk, so they are converted before writing.
void PutWorkFiles(const StoreEnvironment& env, const std::vector<std::pair<std::string, std::string>>& files)
{
    for (const auto& [keyword, text] : files) WriteBytes(env.Wk() / keyword, Cp932(text));
}

// Gives the text the writer should produce: for each section a header, its cards and a blank line.
// Sections follow the order of PortalWorkFiles, so that list has to stay in the writer's fixed
// order.
std::string PortalModelText()
{
    std::string text;
    const std::map<std::string, std::string> headers = {
        {"TITL", "@TITL   %タイトル"}, {"SUBT", "@SUBT   %サブタイトル"}, {"CONT", "@CONT   %コントロールデータ"},
        {"UNIT", "@UNIT   %単位"},     {"NODE", "@NODE   %節点データ"},    {"ELEM", "@ELEM   %要素データ"},
        {"SECT", "@SECT   %断面性能データ"}, {"PLOD", "@PLOD   %節点荷重データ"},
        {"ELOD", "@ELOD   %部材荷重データ"}, {"SPRG", "@SPRG   %支点ばねデータ"},
    };
    for (const auto& [keyword, lines] : PortalWorkFiles) text += headers.at(keyword) + "\r\n" + lines + "\r\n";
    return text;
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Paths are relative to the folder, so snapshots can be compared across moments or places.
        // Only regular files are recorded, so an empty subfolder does not show.
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
    }
    return files;
}

// Keeps the last state set for each index. Comparing the whole map therefore also shows that no
// other button was touched.
class FakePanel : public InputMenuPanel {
public:
    void SetMenuEnabled(int index, bool enabled) override { state[index] = enabled; }
    std::map<int, bool> state;
};

}  // namespace

// The keyword has to match exactly: lower case or an unknown name gives an empty text, not an
// error.
TEST(SectionHeaders, AreTheSixteenFixedLines)
{
    EXPECT_EQ(SectionHeader("TITL"), "@TITL   %タイトル");
    EXPECT_EQ(SectionHeader("CLOD"), "@CLOD   %ＣＭＱ荷重データ");
    EXPECT_EQ(SectionHeader("DISP"), "@DISP   %同一変形グループデータ");
    EXPECT_EQ(SectionHeader("ALFA"), "@ALFA   %フレーム倍率データ");
    EXPECT_EQ(SectionHeader("node"), "");
    EXPECT_EQ(SectionHeader("X"), "");
}

TEST(WriteModelFile, ANewModelGivesThreeLines)
{
    StoreEnvironment env;
    const fs::path file = env.UseModel("P.kor", "new.inp");
    // NewModel leaves a UNIT work file as the only one, so the joined file is one section: header,
    // card and blank line.
    NewModel();
    WriteModelFile();
    EXPECT_EQ(ReadBytes(file), Cp932("@UNIT   %単位\r\n1,1,9.80665,0\r\n\r\n"));
}

// The work files are created in another order than the sections come out, so the result cannot
// depend on the order of creation.
TEST(WriteModelFile, JoinsWorkFilesInTheFixedOrder)
{
    StoreEnvironment env;
    const fs::path file = env.UseModel("P.kor", "frame1.inp");
    // DISP comes before SPRG and SPEC; an empty work file still gives its section.
    PutWorkFiles(env, {{"SPEC", "1,2,0,0,0\r\n"}, {"SPRG", "4,1,0,0\r\n"}, {"DISP", "1,2,3\r\n"}, {"TLOD", ""}});
    WriteModelFile();
    EXPECT_EQ(ReadBytes(file), Cp932("@TLOD   %温度荷重データ\r\n\r\n"
                                     "@DISP   %同一変形グループデータ\r\n1,2,3\r\n\r\n"
                                     "@SPRG   %支点ばねデータ\r\n4,1,0,0\r\n\r\n"
                                     "@SPEC   %強制変位データ\r\n1,2,0,0,0\r\n\r\n"));
}

// The path is passed by reference and works both ways: an empty one is filled with the current
// model's path, while a given one is used as the target and left unchanged.
TEST(WriteModelFile, AnEmptyPathIsGivenTheCurrentModelsPath)
{
    StoreEnvironment env;
    const fs::path file = env.UseModel("P.kor", "frame1.inp");
    PutWorkFiles(env, {{"UNIT", "1,1,9.80665,0\r\n"}});
    std::string path;
    WriteModelFile(false, path);
    EXPECT_EQ(path, file.string());
    std::string other = (env.Wk() / "TmpFile.inp").string();
    WriteModelFile(false, other);
    EXPECT_EQ(other, (env.Wk() / "TmpFile.inp").string());
    EXPECT_EQ(ReadBytes(other), ReadBytes(file));
}

// Deletion goes by keyword, not by folder: the scratch file is not a section and must stay.
TEST(WriteModelFile, DeletingWorkFilesLeavesNoKeywordFile)
{
    StoreEnvironment env;
    const fs::path file = env.UseModel("P.kor", "frame1.inp");
    PutWorkFiles(env, PortalWorkFiles);
    WriteBytes(env.Wk() / "TmpFile.inp", "other scratch");
    WriteModelFile(true);
    EXPECT_EQ(ReadBytes(file), Cp932(PortalModelText()));
    EXPECT_EQ(Listing(env.Wk()), std::vector<std::string>{"TmpFile.inp"});
}

// The work files may be deleted only after the model file is safely written, or a failed save
// would lose the user's input. The project folder must list the model file alone, with no
// half-written temporary beside it.
TEST(WriteModelFile, AFailedWriteLeavesTheOldFileAndTheWorkFiles)
{
    StoreEnvironment env;
    const fs::path file = env.UseModel("P.kor", "frame1.inp");
    const std::string old = Cp932("@UNIT   %単位\r\n0,0,9.80665,0\r\n\r\n");
    WriteBytes(file, old);
    PutWorkFiles(env, PortalWorkFiles);
    korvel::textfile::testing::FailNextWrites(1);
    EXPECT_THROW(WriteModelFile(true), korvel::KorvelError);
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_EQ(Listing(env.Data() / "P.kor"), std::vector<std::string>{"frame1.inp"});
    EXPECT_EQ(Listing(env.Wk()).size(), PortalWorkFiles.size());
}

// Without a name the path would end at the project folder, so the writer has to refuse.
TEST(WriteModelFile, WithoutAModelNameIsAnError)
{
    StoreEnvironment env;
    env.UseModel("P.kor", "");
    PutWorkFiles(env, {{"UNIT", "1,1,9.80665,0\r\n"}});
    EXPECT_THROW(WriteModelFile(), korvel::KorvelError);
}

// Handling window events in the middle of a save could let a form change the work files being
// joined. The scripted port counts such calls, and there must be none.
TEST(WriteModelFile, LetsNoWindowInputRunWhileWriting)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    env.UseModel("P.kor", "frame1.inp");
    PutWorkFiles(env, PortalWorkFiles);
    WriteModelFile();
    EXPECT_EQ(port.eventPumps, 0);
}

TEST(ModelFileRoundTrip, AFileThisProgramWroteSplitsAndJoinsToTheSameBytes)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    const fs::path file = env.UseModel("P.kor", "frame1.inp");
    // Work files as the forms write them: cards through the card writer.
    for (const auto& [keyword, text] : PortalWorkFiles) {
        WriteBytes(env.Wk() / keyword, Cp932(text));
        // Load and save share one card table, so each keyword has to be saved before the next one
        // is loaded.
        LoadSaveKeywordFile(0, keyword);
        LoadSaveKeywordFile(1, keyword);
    }
    const auto workFiles = Snapshot(env.Wk());
    WriteModelFile();
    const std::string written = ReadBytes(file);
    EXPECT_EQ(written, Cp932(PortalModelText()));

    // A split replaces the whole content of the work folder, so this file must be gone when the
    // snapshots are compared.
    WriteBytes(env.Wk() / "leftover", "from the last model");
    ASSERT_TRUE(ReadModelFile());
    EXPECT_EQ(Snapshot(env.Wk()), workFiles);
    std::string again = (env.root / "again.inp").string();
    WriteModelFile(false, again);
    EXPECT_EQ(ReadBytes(again), written);
    EXPECT_TRUE(port.messages.empty());
}

// Covers the forms a user may type: section names in any case, longer names cut to four letters
// ("@ELEMENTS" gives ELEM), comments, blank lines and outer blanks. Lines before the first section
// and under unknown names are dropped.
TEST(ModelFileRoundTrip, AHandEditedFileJoinsBackCanonical)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    const fs::path file = env.UseModel("P.kor", "hand.inp");
    WriteBytes(file, Cp932("notes before the first section\r\n"
                           "1,2,3\r\n"
                           "@node  % the nodes\r\n"
                           "   1,0,0,1,1,1   % a support\r\n"
                           "\r\n"
                           "2,0,3.5,0,0,0\n"
                           "@TITL\r\n"
                           "  ＴＥＳＴ　モデル  \r\n"
                           "@Unit%単位\r\n"
                           "1,1,9.80665,0\r\n"
                           "@FOO   %unknown\r\n"
                           "junk\r\n"
                           "@\r\n"
                           "more junk\r\n"
                           "@../X\r\n"
                           "escape\r\n"
                           "@ELEMENTS\r\n"
                           "1,1,2,0,0,1\r\n"
                           "@NODE\r\n"
                           "1,0,0,1,1,1\r\n"
                           "2, 0, 3.5, 0,0,0\r\n"
                           "%only a comment\r\n"
                           "      \r\n"));
    // NODE appears twice and the later section replaces the earlier one: the joined file has "2,
    // 0, 3.5, 0,0,0" from the second, not "2,0,3.5,0,0,0" from the first. Blanks inside a line
    // stay, because splitting cuts only the comment and the ends.
    ASSERT_TRUE(ReadModelFile());
    EXPECT_EQ(Listing(env.Wk()), (std::vector<std::string>{"ELEM", "NODE", "TITL", "UNIT"}));
    std::string joined = (env.root / "joined.inp").string();
    WriteModelFile(false, joined);
    EXPECT_EQ(ReadBytes(joined), Cp932("@TITL   %タイトル\r\nＴＥＳＴ　モデル\r\n\r\n"
                                       "@UNIT   %単位\r\n1,1,9.80665,0\r\n\r\n"
                                       "@NODE   %節点データ\r\n1,0,0,1,1,1\r\n2, 0, 3.5, 0,0,0\r\n\r\n"
                                       "@ELEM   %要素データ\r\n1,1,2,0,0,1\r\n\r\n"));
    // "@../X" must not be taken as a file name, which would put its lines beside the work folder.
    EXPECT_FALSE(fs::exists(env.settings / "X"));
    EXPECT_FALSE(fs::exists(env.Wk() / "FOO"));
}

// The blank before the "%" goes together with the comment, so the line ends right after the 2.
TEST(ReadModelFile, SplitsDataLinesWithoutComments)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    const fs::path file = env.UseModel("P.kor", "m.inp");
    WriteBytes(file, Cp932("@PLOD\r\n1,2 % note\r\n"));
    ASSERT_TRUE(ReadModelFile());
    EXPECT_EQ(ReadBytes(env.Wk() / "PLOD"), "1,2\r\n");
}

TEST(ReadModelFile, WritesThePathFileAfterASplit)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    const fs::path file = env.UseModel("例題－１.kor", "frame1.inp");
    WriteBytes(file, Cp932(PortalModelText()));
    ASSERT_TRUE(ReadModelFile());
    // The path file has three CP932 lines: the data root, the project folder with its closing
    // slash, and the model name.
    EXPECT_EQ(ReadBytes(env.settings / "DataPath.Ini"),
              Cp932(DataRoot + "\r\n例題－１.kor/\r\nframe1.inp\r\n"));
}

// A missing file opens as an empty model, not as an error: the work folder is cleared, the path
// file is written and the name stays current.
TEST(ReadModelFile, AMissingFileEmptiesTheWorkFolderWithoutAMessage)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;  // no answer queued: any message would fail
    env.UseModel("P.kor", "gone.inp");
    PutWorkFiles(env, PortalWorkFiles);
    EXPECT_TRUE(ReadModelFile());
    EXPECT_TRUE(Listing(env.Wk()).empty());
    EXPECT_TRUE(fs::exists(env.settings / "DataPath.Ini"));
    EXPECT_EQ(ModelFile, "gone.inp");
}

// Each file must be recognised as bad before anything is changed. The work files, the results, the
// current names and the bad file itself are compared afterwards, and one critical message has to
// name the full path.
TEST(ReadModelFile, BadFilesAreReportedAndChangeNothing)
{
    const std::string portal = Cp932(PortalModelText());
    // FF FE is the UTF-16 little-endian mark, and each ASCII character is followed by a zero byte.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("@TITL\r\nx\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first case ends one byte early, inside the two-byte CP932 character 門, so only its lead
    // byte is left.
    const std::vector<Case> cases = {
        {"truncated inside a character", portal.substr(0, Cp932("@TITL   %タイトル\r\n門").size() - 1)},
        {"UTF-8 text", PortalModelText()},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF@UNIT\r\n1,1,9.80665,0\r\n"},
        {"UTF-16", utf16},
        {"binary with NUL bytes", std::string("@NODE\r\n1,0\0\0\x01,2\r\n", 16)},
        {"bytes that are not CP932", std::string("@TITL\r\n\x80\xA0\xFD\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreEnvironment env;
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok);
        const fs::path file = env.UseModel("P.kor", "bad.inp");
        WriteBytes(file, c.bytes);
        PutWorkFiles(env, {{"NODE", "1,0,0,1,1,1\r\n"}, {"UNIT", "1,1,9.80665,0\r\n"}});
        WriteBytes(env.An() / "FT021", "results");
        const auto work = Snapshot(env.Wk());
        // The current model differs from the one being opened, so a name changed too early would
        // be seen.
        ProjectFolder = "Old.kor/";
        ModelFile = "old.inp";
        EXPECT_FALSE(ReadModelFile("P.kor/", "bad.inp"));
        EXPECT_EQ(Snapshot(env.Wk()), work);
        EXPECT_EQ(ReadBytes(env.An() / "FT021"), "results");
        EXPECT_EQ(ProjectFolder, "Old.kor/");
        EXPECT_EQ(ModelFile, "old.inp");
        EXPECT_FALSE(fs::exists(env.settings / "DataPath.Ini"));
        EXPECT_EQ(ReadBytes(file), c.bytes);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].title, ProductTitle);
        EXPECT_EQ(port.messages[0].icon, ui::Icon::Critical);
        EXPECT_NE(port.messages[0].text.find(file.string()), std::string::npos);
    }
}

// A file cut between lines is still well formed. The text stops before the second node, so NODE
// keeps one card and the later sections have no work file.
TEST(ReadModelFile, AFileCutAtALineEndStillSplits)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    const fs::path file = env.UseModel("P.kor", "cut.inp");
    const std::string text = Cp932(PortalModelText());
    WriteBytes(file, text.substr(0, text.find(Cp932("2,0,3.5"))));
    ASSERT_TRUE(ReadModelFile());
    EXPECT_EQ(ReadBytes(env.Wk() / "NODE"), "1,0,0,1,1,1\r\n");
    EXPECT_FALSE(fs::exists(env.Wk() / "ELEM"));
}

TEST(ReadModelFile, AFailedWriteLeavesTheWorkFolderAsItWas)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok);
    const fs::path file = env.UseModel("P.kor", "frame1.inp");
    WriteBytes(file, Cp932(PortalModelText()));
    PutWorkFiles(env, {{"NODE", "9,9,9\r\n"}});
    const auto work = Snapshot(env.Wk());
    // Several failures are armed so that a second try cannot succeed unnoticed. Setting the number
    // to 0 after the call disarms any that were not used.
    korvel::textfile::testing::FailNextWrites(3);
    EXPECT_FALSE(ReadModelFile());
    korvel::textfile::testing::FailNextWrites(0);
    EXPECT_EQ(Snapshot(env.Wk()), work);
    // Besides the old work file, nothing may remain, not even the folder used for staging.
    EXPECT_EQ(Listing(env.Wk()), std::vector<std::string>{"NODE"});
    EXPECT_EQ(port.messages.size(), 1u);
}

// Opening by arguments switches the current project and model only as part of a successful split.
// The names set here must give way to the new ones.
TEST(ReadModelFile, TheOpenedModelBecomesCurrentOnlyWhenItSplits)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    const fs::path file = env.UseModel("New.kor", "n.inp");
    WriteBytes(file, Cp932("@UNIT\r\n1,1,9.80665,0\r\n"));
    ProjectFolder = "Old.kor/";
    ModelFile = "o.inp";
    ASSERT_TRUE(ReadModelFile("New.kor/", "n.inp"));
    EXPECT_EQ(ProjectFolder, "New.kor/");
    EXPECT_EQ(ModelFile, "n.inp");
    EXPECT_EQ(ReadBytes(env.Wk() / "UNIT"), "1,1,9.80665,0\r\n");
}

TEST(ReadModelFile, AFiftyMegabyteFileStaysInsideTheWorkFolder)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    const fs::path file = env.UseModel("P.kor", "huge.inp");
    // The file opens with a section named like a path. Its lines must be dropped, and the size
    // check below leaves this opening part out.
    std::string bytes = Cp932("@../X\r\n1,2,3\r\n@NODE   %節点データ\r\n");
    const std::string line = "12345,1.25,-3.5,0,0,0,0 % padding the line to its width\r\n";
    // The loop may run past 50 MB by less than one line, so the extra line in the reserve avoids
    // another copy of the buffer.
    bytes.reserve(50u * 1024 * 1024 + line.size());
    while (bytes.size() < 50u * 1024 * 1024) bytes += line;
    WriteBytes(file, bytes);
    const auto settingsBefore = Listing(env.settings);
    const auto rootBefore = Listing(env.root);

    ASSERT_TRUE(ReadModelFile());
    EXPECT_EQ(Listing(env.Wk()), std::vector<std::string>{"NODE"});
    // Each 57-byte line shrinks to 25 bytes once its comment is cut. The expected size is the
    // number of lines times 25, so a single lost or doubled card would show.
    EXPECT_EQ(fs::file_size(env.Wk() / "NODE"), (bytes.size() - Cp932("@../X\r\n1,2,3\r\n@NODE   %節点データ\r\n").size()) /
                                                     line.size() * std::string("12345,1.25,-3.5,0,0,0,0\r\n").size());
    auto settingsAfter = Listing(env.settings);
    EXPECT_EQ(settingsAfter.size(), settingsBefore.size() + 1);  // DataPath.Ini
    // The listings taken before the split show that nothing appeared beside the work folder
    // either.
    EXPECT_EQ(Listing(env.root), rootBefore);
}

// A new model resets the titles, control values and flags but not the tables: node 30 and the node
// count stay. Code that needs an empty model has to clear these itself.
TEST(NewModel, SetsTheNewModelValuesAndKeepsTheArrays)
{
    StoreEnvironment env;
    CurrentModel.NodeCount = 30;
    CurrentModel.Nodes.resize(31);
    CurrentModel.Nodes[30].Node = 30;
    CurrentModel.Nodes[30].X = 12.5;
    CurrentModel.InclinedRollerFlag = 1;
    CurrentModel.InputListFlag = 1;
    CurrentModel.AnalysisType = 3;
    CurrentModel.Title = "old";
    NewModel();
    EXPECT_EQ(CurrentModel.NodeCount, 30);
    EXPECT_EQ(CurrentModel.Nodes[30].X, 12.5);
    // The arrays grow to their working sizes of 5000 or 1000 entries plus the unused slot 0, and
    // keep what they hold.
    EXPECT_EQ(CurrentModel.Nodes.size(), 5001u);
    EXPECT_EQ(CurrentModel.Elements.size(), 5001u);
    EXPECT_EQ(CurrentModel.Sections.size(), 1001u);
    EXPECT_EQ(CurrentModel.FrameFactors.size(), 1001u);
    EXPECT_EQ(CurrentModel.Title, "新規");
    EXPECT_EQ(CurrentModel.Subtitle, "New");
    EXPECT_EQ(CurrentModel.AnalysisType, 1);
    EXPECT_EQ(CurrentModel.LoadCaseCount, 1);
    EXPECT_EQ(CurrentModel.InputUnits, 1);
    EXPECT_EQ(CurrentModel.OutputUnits, 1);
    EXPECT_EQ(CurrentModel.UnitFactor, 9.80665);
    EXPECT_EQ(CurrentModel.SmallForceUnit, 0);
    EXPECT_EQ(CurrentModel.InclinedRollerFlag, 0);
    EXPECT_EQ(CurrentModel.InputListFlag, 0);
    EXPECT_EQ(ReadBytes(env.Wk() / "UNIT"), "1,1,9.80665,0\r\n");
    // NewModel writes the UNIT file through the shared card table, so any cards loaded before are
    // gone. The fields are stored as numbers, not text, and the unit factor is the third.
    ASSERT_EQ(KeywordRecordCount, 1);
    EXPECT_EQ(KeywordRecords[1].Key, "UNIT ");
    EXPECT_EQ(KeywordRecords[1].Count, 4);
    EXPECT_EQ(std::get<double>(KeywordRecords[1].Fields[3]), 9.80665);
}

// The two items are independent: item 9 is off for analysis type 3, and item 11 is off when the
// roller flag is set. With type 3 and the flag together, both are off.
TEST(RefreshInputMenu, EnablesWhatTheControlDataAllow)
{
    struct Case {
        std::int16_t analysisType, roller;
        bool forced, frameFactors;
    };
    const std::vector<Case> cases = {
        {1, 0, true, true}, {2, 0, true, true}, {3, 0, false, true}, {1, 1, true, false}, {3, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.analysisType << " roller " << c.roller);
        StoreEnvironment env;
        FakePanel panel;
        // The guard is declared after the panel and so ends first; the registered pointer never
        // outlives the panel.
        ScopedRegistration<InputMenuPanel> guard(RegisterInputMenuPanel, &panel);
        CurrentModel.AnalysisType = c.analysisType;
        CurrentModel.InclinedRollerFlag = c.roller;
        RefreshInputMenu();
        EXPECT_EQ(panel.state, (std::map<int, bool>{{9, c.forced}, {11, c.frameFactors}}));
    }
}

// A refresh without a registered panel must fail loudly, since ignoring it would leave the buttons
// in a wrong state unnoticed.
TEST(RefreshInputMenu, WithoutAPanelIsAProgrammingError)
{
    StoreEnvironment env;
    ScopedRegistration<InputMenuPanel> none(RegisterInputMenuPanel, nullptr);
    EXPECT_THROW(RefreshInputMenu(), std::logic_error);
}

// --- Line ends, links, names and read-only files ------------------------------

TEST(ReadModelFile, CrOnlyAndMixedLineEndsKeepEveryCardThroughOpenAndSave)
{
    const std::string crlf = Cp932(PortalModelText());
    // Replaces each match and searches on from behind it in the source text, so inserted text is
    // not searched again. After the last match the rest is copied and the loop ends.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        std::string out;
        for (std::size_t at = 0;;) {
            const std::size_t next = text.find(from, at);
            out += text.substr(at, next == std::string::npos ? std::string::npos : next - at);
            if (next == std::string::npos) break;
            out += to;
            at = next + from.size();
        }
        return out;
    };
    std::string mixed = crlf;
    // Line ends take turns: the first of every three stays CR LF, the second loses its LF and the
    // third its CR. Where a lone CR is followed by a blank line's lone LF, the two join into one
    // CR LF. That loses only the blank line, which the split drops anyway.
    for (std::size_t i = 0, n = 0; (i = mixed.find("\r\n", i)) != std::string::npos; ++n) {
        if (n % 3 == 1) mixed.erase(i + 1, 1);  // a lone CR
        else if (n % 3 == 2) mixed.erase(i, 1);  // a lone LF
        i += 1;
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"CR LF", crlf},
        {"CR only", replaced(crlf, "\r\n", "\r")},
        {"LF only", replaced(crlf, "\r\n", "\n")},
        {"mixed", mixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreEnvironment env;
        ui::ScriptedUiPort port;  // no message expected
        const fs::path file = env.UseModel("P.kor", "frame1.inp");
        WriteBytes(file, c.bytes);
        ASSERT_TRUE(ReadModelFile());
        // Whatever the line ends were, the work files come out the same, with CR LF.
        for (const auto& [keyword, text] : PortalWorkFiles) {
            EXPECT_EQ(ReadBytes(env.Wk() / keyword), Cp932(text)) << keyword;
        }
        WriteModelFile();
        EXPECT_EQ(ReadBytes(file), crlf);
    }
}

// The file has data but no section header, so every line would be dropped and the work folder
// emptied, as if the model had no content. It has to be refused, with the work files and the
// current model left alone.
TEST(ReadModelFile, ANonEmptyFileNeverOpensAsAnEmptyModel)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Ok);
    const fs::path file = env.UseModel("P.kor", "nohead.inp");
    const std::string bytes = Cp932("TITL 見出しのないファイル\r\n1,0,0,1,1,1\r\n");
    WriteBytes(file, bytes);
    PutWorkFiles(env, {{"NODE", "9,9,9\r\n"}});
    ProjectFolder = "Old.kor/";
    ModelFile = "old.inp";
    EXPECT_FALSE(ReadModelFile("P.kor/", "nohead.inp"));
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(ReadBytes(env.Wk() / "NODE"), "9,9,9\r\n");
    EXPECT_EQ(ModelFile, "old.inp");
    EXPECT_EQ(ReadBytes(file), bytes);

    // A file of comments and blank lines only is an empty model, as before.
    WriteBytes(file, Cp932("% メモ\r\n\r\n"));
    EXPECT_TRUE(ReadModelFile("P.kor/", "nohead.inp"));
}

// Full-width dots and slashes are refused like "../". The target exists and is a valid model, so a
// refusal can come only from the name: a missing file would have opened as an empty model.
TEST(ReadModelFile, ANameThatWouldLeadOutOfTheProjectIsRefused)
{
    for (const std::string& model : {std::string("．．／victim.inp"), std::string("../victim.inp"),
                                     std::string("．．＼victim.inp")}) {
        SCOPED_TRACE(model);
        StoreEnvironment env;
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok);
        fs::create_directories(env.Data() / "P.kor");
        WriteBytes(env.Data() / "victim.inp", Cp932(PortalModelText()));
        PutWorkFiles(env, {{"NODE", "9,9,9\r\n"}});
        EXPECT_FALSE(ReadModelFile("P.kor/", model));
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_NE(port.messages[0].text.find(model), std::string::npos);
        EXPECT_EQ(ReadBytes(env.Wk() / "NODE"), "9,9,9\r\n");
        // The refused name must not become current; it is still empty, as no model was chosen in
        // this environment.
        EXPECT_EQ(ModelFile, "");
    }
}

// Splitting deletes and writes files in these folders. Through a link that would happen in the
// link's target, so the link has to be refused and not followed.
TEST(ReadModelFile, ALinkInThePlaceOfTheWorkFolderOrItsStagingFolderIsRefused)
{
    for (const char* place : {"WK", "WK/.split"}) {
        SCOPED_TRACE(place);
        StoreEnvironment env;
        ui::ScriptedUiPort port;
        port.Queue(ui::Answer::Ok);
        const fs::path target = env.root / "target";
        fs::create_directories(target);
        // Three of the files carry section names, so clearing or filling the folder through the
        // link would delete or overwrite them. Each holds its own name, which shows any change.
        for (const char* name : {"NODE", "ELEM", "TITL", "mine.txt"}) WriteBytes(target / name, name);
        const fs::path link = env.settings / place;
        // The environment may already have a real folder here, and the link can be created only
        // once that is gone.
        fs::remove_all(link);
        fs::create_directory_symlink(target, link);
        const fs::path file = env.UseModel("P.kor", "frame1.inp");
        WriteBytes(file, Cp932(PortalModelText()));

        EXPECT_FALSE(ReadModelFile());

        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(Listing(target), (std::vector<std::string>{"ELEM", "NODE", "TITL", "mine.txt"}));
        for (const char* name : {"NODE", "ELEM", "TITL", "mine.txt"}) EXPECT_EQ(ReadBytes(target / name), name);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_NE(port.messages[0].text.find("シンボリックリンク"), std::string::npos) << port.messages[0].text;
    }
}

// On POSIX systems a rename over an existing file goes by the folder's permissions, not the
// file's. A writer that moves a finished temporary into place therefore has to check for read-only
// itself.
TEST(WriteModelFile, AReadOnlyModelFileIsNotReplaced)
{
    StoreEnvironment env;
    const fs::path file = env.UseModel("P.kor", "frame1.inp");
    WriteBytes(file, "old model\r\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    PutWorkFiles(env, PortalWorkFiles);
    try {
        WriteModelFile();
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const korvel::KorvelError& e) {
        EXPECT_NE(std::string(e.what()).find("読み取り専用"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(file), "old model\r\n");
    EXPECT_EQ(Listing(env.Data() / "P.kor"), std::vector<std::string>{"frame1.inp"});
    // Write permission is given back so that nothing after the test meets a read-only file.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

// The answers are used in order: Yes to the question whether to save, then Ok to the error
// message. The result is 0 and the second message has to give the reason, so the failed save is
// not lost silently.
TEST(CloseInputForms, SavingOverAReadOnlyModelFileIsReported)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    port.Queue(ui::Answer::Yes);
    port.Queue(ui::Answer::Ok);
    const fs::path file = env.UseModel("P.kor", "frame1.inp");
    WriteBytes(file, "old model\r\n");
    fs::permissions(file, fs::perms::owner_read);
    PutWorkFiles(env, PortalWorkFiles);
    InputSaved = -1;
    EXPECT_EQ(CloseInputForms(), 0);
    ASSERT_EQ(port.messages.size(), 2u);
    EXPECT_NE(port.messages[1].text.find("読み取り専用"), std::string::npos) << port.messages[1].text;
    EXPECT_EQ(ReadBytes(file), "old model\r\n");
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

// Two conditions must both hold before a file is removed: its name has the form of a temporary of
// an .inp file, and it is old. The first file meets both, the second is too new and may belong to
// a save still running, and the third is old but stems from a .txt file.
TEST(ReadModelFile, OpeningAModelRemovesStaleTemporaryModelFilesOfItsProject)
{
    StoreEnvironment env;
    ui::ScriptedUiPort port;
    const fs::path file = env.UseModel("P.kor", "m.inp");
    WriteBytes(file, Cp932(PortalModelText()));
    const fs::path project = env.Data() / "P.kor";
    const fs::path stale = project / ".m.inp.Ab3dE9";
    const fs::path fresh = project / ".other.inp.Zz11Yy";
    const fs::path notMine = project / ".notes.txt.Qw12Er";
    for (const fs::path& f : {stale, fresh, notMine}) WriteBytes(f, "half");
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(stale, longAgo);
    fs::last_write_time(notMine, longAgo);

    ASSERT_TRUE(ReadModelFile());

    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(notMine));
}
