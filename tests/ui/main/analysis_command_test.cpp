// The analysis menu of the main window: the static analysis of the model with
// the real engine (and a scripted one where the engine's answer matters),
// its menu changes, and the listing, preview and CSV items.
#include "analysis/analysed_model.h"
#include "command_fakes.h"
#include "analysis/driver.h"
#include "core/result_arrays.h"
#include "core/result_set.h"
#include "core/sections/steel_tables.h"
#include "ui/main/menu_tree.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace analysis_command_test {

using namespace korvel;
using namespace korvel::test;

namespace {

using Mode = core::ProjectBrowserMode;

const fs::path ShippedData = fs::path(KORVEL_SOURCE_DIR) / "programdata";
const fs::path ShippedFrame = ShippedData / "DATA" / "例題－１.kor" / "２スパン３層ラーメン.inp";

}  // namespace

// Works on a private copy of the shipped frame, P.kor/F.inp, and puts its own function in the
// RunStaticAnalysis hook. A test that sets `engine` scripts the analysis result; a test that
// leaves it empty runs the real analysis on the copied model.
class AnalysisTest : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // The real section tables, so that loading them says nothing.
        for (const char* folder : {"鋼材TABLE", "木材TABLE"}) {
            for (const auto& entry : fs::directory_iterator(ShippedData / folder)) {
                // copy_file does not create folders, so both table folders must already exist
                // under Settings(). Without overwrite_existing it throws when a file of that name
                // is already there.
                fs::copy_file(entry.path(), Settings() / folder / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
        core::DataRoot = (m_root / "data").string() + "/";
        fs::create_directories(DataRootPath() / "P.kor");
        fs::copy_file(ShippedFrame, DataRootPath() / "P.kor" / "F.inp");
        ASSERT_TRUE(core::ReadModelFile("P.kor/", "F.inp"));
        // The state of the section tables is noted and the run counted before the engine is
        // called, so both are recorded even when a scripted engine throws.
        ui::Hooks().RunStaticAnalysis = [this](const analysis::ModelReadHandler& modelRead) {
            tablesDuringRun.push_back(core::SectionTablesLoaded);
            ++runs;
            // An empty std::function tests as false, which selects the real engine. Only the real
            // engine receives modelRead; a scripted one reports just its return value and whatever
            // files it writes.
            return engine ? engine() : analysis::RunStaticAnalysis(modelRead);
        };
    }

    fs::path ModelPath() const { return DataRootPath() / "P.kor" / "F.inp"; }
    fs::path ResultFolder() const { return DataRootPath() / "P.kor" / "F.ANA"; }
    bool Enabled(const std::string& key) const { return Window().Menus().Enabled(key); }
    bool Visible(const std::string& key) const { return Window().Menus().Visible(key); }
    // Item 1 runs the analysis; items 2 to 4 show its results. Going through the menu command also
    // covers closing the forms, saving the model and changing the menus, which calling the hook
    // directly would skip.
    void Analyse() { Window().mnuAnalysisStatic_Click(1); }

    // Enabled() and Visible() are const and need a const window. Declaring this overload hides the
    // inherited Window(), so the using-declaration below brings that one back for the tests.
    const MDIFrmMain& Window() const { return *m_window; }
    using MainWindowTest::Window;

    std::function<std::int16_t()> engine;  // empty: the real engine
    // One entry per engine run: the value of core::SectionTablesLoaded as the engine started, -1
    // while the tables are loaded and 0 once they are cleared.
    std::vector<int> tablesDuringRun;
    int runs = 0;
};

// Follows one complete successful run with the real engine: the form closes, the overwrite
// question is answered, the model is saved, stale design results go, and the menus open.
TEST_F(AnalysisTest, ANamedModelWithAnOpenFormIsSavedAnalysedAndItsMenusOpened)
{
    const std::string nodes = ReadBytes(Settings() / "WK" / "NODE");
    FakeInputForm* form = AddForm("InpNODE", true, nodes);
    // Another program has written the model file since it was opened: the
    // analysis asks before it writes over it.
    WriteFile(ModelPath(), "OLD\r\n");
    // The question is raised inside Analyse(), so its answer has to be waiting beforehand.
    m_port.Queue(ui::Answer::Yes);
    // Design results of an earlier analysis.
    WriteFile(ResultFolder() / "SIG_RC", "old ratios");
    WriteFile(ResultFolder() / "DSNW", "old timber listing");
    WriteFile(ResultFolder() / "SIG_S", "old steel ratios");
    // Unlike the three design results above, this file must still be there after the analysis.
    // Only its existence is checked, not its bytes.
    WriteFile(ResultFolder() / "KUMI", "combinations");

    Analyse();

    EXPECT_EQ(form->closeCalls, 1);
    EXPECT_EQ(core::InputSaved, 0);
    // Writing the current model again to a second file gives the bytes a full save should produce,
    // so the comparison also shows that nothing of "OLD" is left.
    std::string reference = (m_root / "reference.inp").string();
    core::WriteModelFile(false, reference);
    EXPECT_EQ(ReadBytes(ModelPath()), ReadBytes(reference));
    // The model already has a folder and a file name, so the project browser must not open.
    EXPECT_TRUE(browser.modes.empty());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"2"});
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_NE(m_port.messages[0].text.find("P.kor/F.inp"), std::string::npos) << m_port.messages[0].text;
    EXPECT_EQ(m_port.messages[0].buttons, ui::Buttons::YesNo);

    EXPECT_GT(fs::file_size(Settings() / "AN" / "FT031"), 0u);
    EXPECT_FALSE(fs::exists(ResultFolder() / "SIG_RC"));
    EXPECT_FALSE(fs::exists(ResultFolder() / "DSNW"));
    EXPECT_FALSE(fs::exists(ResultFolder() / "SIG_S"));
    EXPECT_FALSE(fs::exists(Settings() / "AN" / "SIG_RC"));
    EXPECT_FALSE(fs::exists(Settings() / "AN" / "DSNW"));
    EXPECT_TRUE(fs::exists(ResultFolder() / "KUMI"));

    for (int i = 2; i <= 4; ++i) EXPECT_TRUE(Enabled(ui::MenuKey("mnuAnalysisStatic", i))) << i;
    // The design commands open with the new member forces, but these print items stay closed
    // because the earlier design results have just been removed.
    EXPECT_FALSE(Enabled("mnuDesignPrnItem(1)"));
    EXPECT_FALSE(Enabled("mnuDesignPrnItem(2)"));
    for (const char* item : {"mnuDesignS", "mnuDesignRC", "mnuDesignWood"}) EXPECT_TRUE(Enabled(item)) << item;
    for (const char* menu : {"mnuDesign", "mnuView", "mnuWindow"}) EXPECT_TRUE(Visible(menu)) << menu;
    EXPECT_TRUE(Enabled("mnuViewDiagram"));
    // The results load for drawing.
    const core::ResultDrawingData drawn = core::LoadCurrentResultDrawingData(analysis::AnalysedModel().value_or(core::CurrentModel));
    // An ASSERT, because the next line indexes row 4 and would read out of range in a shorter
    // table. The nonzero displacement then shows that real values were loaded, not just empty
    // rows.
    ASSERT_GT(drawn.Displacements.Rows.size(), 4u);
    EXPECT_NE(drawn.Displacements.Rows[4][2].D1, 0.0);

    // The tables are loaded for the engine (-1) and cleared again when the command ends (0).
    EXPECT_EQ(tablesDuringRun, std::vector<int>{-1});
    EXPECT_EQ(core::SectionTablesLoaded, 0);
}

// The analysis command makes the model the analysis read the program's model
// (at full capacity, with the file's title), not the engine.
TEST_F(AnalysisTest, TheModelTheAnalysisReadIsTheProgramsModelAfterwards)
{
    // The title is taken straight from the file before the stale one is set. If it were empty, the
    // comparison at the end would prove little.
    const std::string title = analysis::ReadAnalysisInput(ModelPath().string(), false).AsRead.Title;
    ASSERT_FALSE(title.empty());
    core::CurrentModel.Title = "古いタイトル";
    // Cuts the node array down to what the model uses, for example 13 entries for a NodeCount of
    // 12. Finding NodeCapacity + 1 entries afterwards shows that the array was replaced.
    core::CurrentModel.Nodes.resize(static_cast<std::size_t>(core::CurrentModel.NodeCount) + 1);
    Analyse();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(core::CurrentModel.Title, title);
    EXPECT_EQ(core::CurrentModel.Nodes.size(), static_cast<std::size_t>(core::NodeCapacity) + 1);
}

// Runs twice: a scripted success first opens the menus, then a real failure must close them again.
TEST_F(AnalysisTest, AFailedAnalysisClosesTheResultMenusAndLeavesNoDesignResults)
{
    // A return of -1 means success. VouchForResults() is needed as well, since a success without
    // it offers no results.
    engine = [] {
        WriteFile(fs::path(core::AnalysisWorkFolder) / "FT031", "1\r\n");
        VouchForResults();
        return std::int16_t{-1};
    };
    Analyse();
    ASSERT_TRUE(Enabled("mnuDesignS"));

    // A structure held by one pin turns about it: the engine fails.
    engine = nullptr;
    std::string nodes = ReadBytes(Settings() / "WK" / "NODE");
    // Replaces the lines of nodes 1 to 3 and keeps the rest from node 4 on, leaving node 1 as the
    // only support. If "4,0,4" were not found, substr would throw instead of writing a wrong
    // model.
    WriteFile(Settings() / "WK" / "NODE",
              "1,0,0,1,1,0\r\n2,6,0,0,0,0\r\n3,12,0,0,0,0\r\n" + nodes.substr(nodes.find("4,0,4")));
    WriteFile(ResultFolder() / "SIG_RC", "old ratios");
    WriteFile(ResultFolder() / "DSNW", "old timber listing");
    core::InputSaved = -1;
    m_port.Queue(ui::Answer::Ok, 3);
    Analyse();

    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(m_port.messages.empty()) << "the engine said why";
    // The flag is cleared and the changed nodes are in the model file although the engine failed,
    // because the save comes before the run.
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_NE(ReadBytes(ModelPath()).find("1,0,0,1,1,0"), std::string::npos);
    EXPECT_FALSE(fs::exists(ResultFolder() / "SIG_RC"));
    EXPECT_FALSE(fs::exists(ResultFolder() / "DSNW"));
    EXPECT_FALSE(Visible("mnuDesign"));
    EXPECT_FALSE(Enabled("mnuViewDiagram"));
    for (int i = 2; i <= 4; ++i) EXPECT_FALSE(Enabled(ui::MenuKey("mnuAnalysisStatic", i))) << i;
    EXPECT_EQ(core::SectionTablesLoaded, 0);
}

TEST_F(AnalysisTest, AnEmptyMemberForceFileLeavesTheDesignItemsAsTheyWere)
{
    engine = [] {
        WriteFile(fs::path(core::AnalysisWorkFolder) / "FT031", "");
        // This file is why mnuDesignPrnItem(2) is enabled below while item 1 stays closed. The
        // design commands depend on FT031 instead, which exists here but is empty.
        WriteFile(fs::path(core::AnalysisWorkFolder) / "DSNRC", "rc");
        VouchForResults();
        return std::int16_t{-1};
    };
    Analyse();
    for (const char* item : {"mnuDesignS", "mnuDesignRC", "mnuDesignWood"}) EXPECT_FALSE(Enabled(item)) << item;
    EXPECT_FALSE(Enabled("mnuDesignPrnItem(1)"));
    EXPECT_TRUE(Enabled("mnuDesignPrnItem(2)"));
    EXPECT_TRUE(Visible("mnuDesign"));
    EXPECT_TRUE(Enabled("mnuAnalysisStatic(2)"));
}

// Same return value and nonempty FT031 as a successful run, but without VouchForResults(): the
// engine's word alone must not open the menus.
TEST_F(AnalysisTest, AnEngineReportingSuccessWithoutASealedSetOffersNoResults)
{
    engine = [] {
        WriteFile(fs::path(core::AnalysisWorkFolder) / "FT031", "1\r\n");
        return std::int16_t{-1};
    };
    Analyse();
    for (int i = 2; i <= 4; ++i) EXPECT_FALSE(Enabled(ui::MenuKey("mnuAnalysisStatic", i))) << i;
    EXPECT_FALSE(Visible("mnuDesign"));
    EXPECT_FALSE(Visible("mnuView"));
}

// Each case stops the command at a different point before the engine. The unsaved flag must stay
// at -1 and the tables must end cleared, even where they had already been loaded.
TEST_F(AnalysisTest, EveryEarlyEndLeavesTheTablesClearedAndTheEngineUnrun)
{
    struct EarlyEnd {
        const char* what;
        std::function<void()> arrange;
        const char* message;  // the expected message's beginning, or ""
    };
    const std::vector<EarlyEnd> cases = {
        {"a refusing form", [this] { AddForm("InpELEM", false); }, ""},
        {"unnamed without control data",
         [] {
             core::ProjectFolder.clear();
             core::ModelFile.clear();
             fs::remove(fs::path(core::WorkFolder) / "CONT");
         },
         "データ未入力です！！！"},
        {"unnamed, browser cancelled",
         [this] {
             core::ProjectFolder.clear();
             core::ModelFile.clear();
             // Called while the browser is open, so it can see that the tables are loaded by then.
             // It leaves a file name behind and returns false; the name alone must not let the
             // analysis go on.
             browser.onSelect = [this](Mode mode) {
                 EXPECT_EQ(core::SectionTablesLoaded, -1) << "loaded while the browser is open";
                 EXPECT_EQ(mode, Mode::NameAndSave);
                 core::ModelFile = "left behind.inp";
                 return false;
             };
         },
         ""},
        {"the model file cannot be written", [] { core::ProjectFolder = "GONE.kor/"; },
         "モデルファイルを保存できませんでした。\n"},
    };
    for (const EarlyEnd& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading the model again restores the names and work files that the previous case cleared
        // or removed. The flag is set after that, just before the case is arranged.
        ASSERT_TRUE(core::ReadModelFile("P.kor/", "F.inp"));
        core::InputSaved = -1;
        m_port.messages.clear();
        m_port.Queue(ui::Answer::Ok, 2);
        c.arrange();
        Analyse();
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(core::InputSaved, -1);
        EXPECT_EQ(core::SectionTablesLoaded, 0);
        EXPECT_TRUE(viewer.flags.empty());
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(m_port.messages.empty());
        } else {
            ASSERT_EQ(m_port.messages.size(), 1u);
            // rfind with position 0 looks only at the start of the text, so 0 means the message
            // begins with the expected words, whatever follows them.
            EXPECT_EQ(m_port.messages[0].text.rfind(c.message, 0), 0u) << m_port.messages[0].text;
        }
        // Keeps a case's form from reaching the next one: a refusing form left open would end
        // every later case early. Deferred deletions are delivered by hand because no event loop
        // runs here.
        Window().UnloadOtherWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        browser.onSelect = nullptr;
    }
    EXPECT_EQ(ReadBytes(ModelPath()), ReadBytes(ShippedFrame)) << "the model file was never touched";
}

// The name chosen in the browser is used for the save and for the listing, so N.inp and N.out both
// appear in P.kor.
TEST_F(AnalysisTest, AnUnnamedModelIsNamedThenAnalysed)
{
    core::ProjectFolder.clear();
    core::ModelFile.clear();
    browser.onSelect = [](Mode) {
        core::ProjectFolder = "P.kor/";
        core::ModelFile = "N.inp";
        return true;
    };
    Analyse();
    EXPECT_EQ(browser.modes, std::vector<Mode>{Mode::NameAndSave});
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(fs::exists(DataRootPath() / "P.kor" / "N.inp"));
    EXPECT_TRUE(fs::exists(DataRootPath() / "P.kor" / "N.out"));
}

TEST_F(AnalysisTest, AnEngineThatThrowsStillClearsTheTables)
{
    // The return type is written out because a body that only throws would deduce void, which
    // std::function<std::int16_t()> does not accept.
    engine = []() -> std::int16_t { throw std::runtime_error("broken"); };
    m_port.Queue(ui::Answer::Ok);
    Analyse();
    EXPECT_EQ(core::SectionTablesLoaded, 0);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_NE(m_port.messages[0].text.find("broken"), std::string::npos);
}

TEST_F(AnalysisTest, ListingItemsStorePrintKindTwoAndCsvStoresNothing)
{
    Analyse();
    ASSERT_EQ(runs, 1);
    // The analysis itself has already opened the viewer with "2"; clearing that leaves only what
    // the listing item adds.
    viewer.flags.clear();
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "0");
    Window().mnuAnalysisStatic_Click(2);
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"2"});
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "0");
    Window().mnuAnalysisStatic_Click(3);
    // A value that the listing items do not store, so finding 7 afterwards shows that the CSV item
    // left the setting alone.
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "7");
    Window().mnuAnalysisStatic_Click(4);
    EXPECT_EQ(print.shown, (std::vector<std::string>{"frmPrnText:2", "frmCsvFile"}));
    EXPECT_EQ(PrintFlag(), "7");
    EXPECT_EQ(runs, 1);
}

TEST_F(AnalysisTest, ListingItemsOfAModelWithoutItsResultsAreRefused)
{
    // A listing beside the model that no analysis of it vouches for.
    WriteFile(DataRootPath() / "P.kor" / "F.out", "listing of another model\r\n");
    // Each refused item shows one message, so one answer is queued per item and three messages are
    // expected.
    for (int item = 2; item <= 4; ++item) {
        m_port.Queue(ui::Answer::Ok);
        Window().mnuAnalysisStatic_Click(item);
    }
    ASSERT_EQ(m_port.messages.size(), 3u);
    for (const auto& message : m_port.messages) EXPECT_EQ(message.text, core::ResultsNotCurrentText);
    EXPECT_TRUE(viewer.flags.empty());
    EXPECT_TRUE(print.shown.empty());
}

}  // namespace analysis_command_test
