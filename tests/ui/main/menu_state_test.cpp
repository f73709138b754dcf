// Menu states: the input-item panel's load and unload against the files of
// the listing and the analysis work folder, and the other causes of a change.
#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "analysis/analysed_model.h"
#include "analysis/driver_windows.h"
#include "core/paths.h"
#include "core/result_arrays.h"
#include "core/result_set.h"
#include "main_window_fixture.h"
#include "ui/main/frmInputMenu.h"
#include "ui/main/menu_state.h"
#include "ui/main/menu_tree.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace menu_state_test {

using namespace korvel;
using namespace korvel::test;

namespace {

struct FileCase {
    const char* name;
    bool listing, dsns, dsnrc;
    const char* ft031;  // nullptr: missing
    const char* ft021;  // nullptr: missing
    // Expected after the panel's load.
    bool listItemsEnabled;  // analysis items 2 to 4
    bool prn1, prn2, designItems, designMenu, viewMenu, diagram, windowMenu;
};

// One node, one element, one load case: FT021 needs 3 values, FT031 7.
const FileCase kCases[] = {
    {"nothing", false, false, false, nullptr, nullptr, false, false, false, false, false, false, true, false},
    {"results without a listing", false, true, true, "1 2 3 4 5 6 7", "1 2 3", false, false, false, false, false, false,
     true, false},
    {"listing only", true, false, false, nullptr, nullptr, true, false, false, false, false, true, false, true},
    {"listing and steel listing", true, true, false, nullptr, nullptr, true, true, false, false, true, true, false, true},
    {"listing and RC listing", true, false, true, nullptr, nullptr, true, false, true, false, true, true, false, true},
    {"listing and an empty FT031", true, false, false, "", nullptr, true, false, false, true, true, true, false, true},
    {"listing and readable results", true, false, false, "1 2 3 4 5 6 7", "1 2 3", true, false, false, true, true, true,
     true, true},
    {"listing and displacements only", true, false, false, nullptr, "1 2 3", true, false, false, false, false, true,
     true, true},
};

}  // namespace

class PanelMenuTest : public MainWindowTest {
protected:
    // A named model with one node, one element and one load case; a listing
    // comes with the stamp of an analysis of the model as it is.
    void PrepareModel(const FileCase& c, bool sealed = true)
    {
        core::ProjectFolder = "試験.kor/";
        core::ModelFile = "M1.inp";
        core::CurrentModel.AnalysisType = 1;
        core::CurrentModel.LoadCaseCount = 1;
        core::CurrentModel.NodeCount = 1;
        core::CurrentModel.ElementCount = 1;
        const fs::path project = fs::path(core::DataRoot) / "試験.kor";
        fs::create_directories(project);
        if (c.listing) WriteFile(project / "M1.out", "listing");
        const fs::path an = Settings() / "AN";
        if (c.dsns) WriteFile(an / "DSNS", "s");
        if (c.dsnrc) WriteFile(an / "DSNRC", "rc");
        if (c.ft031) WriteFile(an / "FT031", c.ft031);
        if (c.ft021) WriteFile(an / "FT021", c.ft021);
        if (c.listing && sealed) {
            // As an analysis leaves them: the result files copied beside the model.
            fs::create_directories(project / "M1.ANA");
            if (c.ft031) WriteFile(project / "M1.ANA" / "FT031", c.ft031);
            if (c.ft021) WriteFile(project / "M1.ANA" / "FT021", c.ft021);
            core::SealResultSet(core::CurrentModelDigest());
        }
    }
    bool Visible(const char* menu) { return Window().TopMenuOf(menu)->menuAction()->isVisible(); }
    bool Enabled(const std::string& key) { return Window().ActionOf(key)->isEnabled(); }
};

TEST_F(PanelMenuTest, PanelLoadShowsAndEnablesWhatTheFilesAllow)
{
    for (const FileCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartWindow());
        Window().mnuFileItem_Click(1);  // new model: a panel has been loaded and is unloaded below
        Window().UnloadOtherWindows();
        PrepareModel(c);
        Window().ShowInputMenu();
        EXPECT_TRUE(Visible("mnuData"));
        EXPECT_TRUE(Visible("mnuAnalysis"));
        for (int i = 2; i <= 4; ++i) EXPECT_EQ(Enabled(ui::MenuKey("mnuAnalysisStatic", i)), c.listItemsEnabled) << i;
        EXPECT_EQ(Enabled("mnuDesignPrnItem(1)"), c.prn1);
        EXPECT_EQ(Enabled("mnuDesignPrnItem(2)"), c.prn2);
        for (const char* item : {"mnuDesignS", "mnuDesignRC", "mnuDesignWood"}) EXPECT_EQ(Enabled(item), c.designItems) << item;
        EXPECT_EQ(Visible("mnuDesign"), c.designMenu);
        EXPECT_EQ(Visible("mnuView"), c.viewMenu);
        EXPECT_EQ(Enabled("mnuViewDiagram"), c.diagram);
        EXPECT_EQ(Visible("mnuWindow"), c.windowMenu);
        m_window.reset();
        fs::remove_all(Settings() / "AN");
        fs::create_directories(Settings() / "AN");
        fs::remove_all(fs::path(core::DataRoot) / "試験.kor");
    }
}

TEST_F(PanelMenuTest, ResultsThatAreNotTheModelsOwnAreAsNone)
{
    const FileCase& withResults = kCases[6];
    const FileCase& nothing = kCases[0];
    const auto expectAsNothing = [&] {
        for (int i = 2; i <= 4; ++i) EXPECT_EQ(Enabled(ui::MenuKey("mnuAnalysisStatic", i)), nothing.listItemsEnabled);
        for (const char* item : {"mnuDesignS", "mnuDesignRC", "mnuDesignWood"}) EXPECT_FALSE(Enabled(item)) << item;
        for (const char* menu : {"mnuDesign", "mnuView", "mnuWindow"}) EXPECT_FALSE(Visible(menu)) << menu;
        EXPECT_EQ(core::LoadCurrentResultDrawingData(analysis::AnalysedModel().value_or(core::CurrentModel)).Displacements.Rows.size(), 1u) << "no results drawn";
    };
    {
        SCOPED_TRACE("a listing without a stamp");
        ASSERT_TRUE(StartWindow());
        Window().mnuFileItem_Click(1);
        Window().UnloadOtherWindows();
        PrepareModel(withResults, false);
        Window().ShowInputMenu();
        expectAsNothing();
    }
    {
        SCOPED_TRACE("results of the model before an edit");
        m_window.reset();
        ASSERT_TRUE(StartWindow());
        Window().mnuFileItem_Click(1);
        Window().UnloadOtherWindows();
        PrepareModel(withResults);
        WriteFile(Settings() / "WK" / "TITL", "edited\r\n");
        Window().ShowInputMenu();
        expectAsNothing();
    }
}

TEST_F(PanelMenuTest, FirstModelOfARunKeepsTheDesignTimeListingItems)
{
    ASSERT_TRUE(StartWindow());
    Window().mnuFileItem_Click(1);
    EXPECT_TRUE(Enabled("mnuAnalysisStatic(2)"));
    EXPECT_FALSE(Enabled("mnuAnalysisStatic(3)"));
    EXPECT_TRUE(Enabled("mnuAnalysisStatic(4)"));
    EXPECT_FALSE(Visible("mnuDesign"));
    EXPECT_FALSE(Visible("mnuView"));
    EXPECT_FALSE(Visible("mnuWindow"));
    // After a second new model the panel has been unloaded once: all three are off.
    Window().mnuFileItem_Click(1);
    for (int i = 2; i <= 4; ++i) EXPECT_FALSE(Enabled(ui::MenuKey("mnuAnalysisStatic", i))) << i;
}

TEST_F(PanelMenuTest, PanelUnloadHidesTheModelMenusAgain)
{
    const FileCase& withResults = kCases[6];
    ASSERT_TRUE(StartWindow());
    PrepareModel(withResults);
    Window().ShowInputMenu();
    ASSERT_TRUE(Visible("mnuDesign"));
    Window().UnloadOtherWindows();
    EXPECT_EQ(Window().InputMenu(), nullptr);
    for (const char* menu : {"mnuData", "mnuAnalysis", "mnuDesign", "mnuWindow", "mnuView"}) EXPECT_FALSE(Visible(menu)) << menu;
    for (int i = 2; i <= 4; ++i) EXPECT_FALSE(Enabled(ui::MenuKey("mnuAnalysisStatic", i)));
    for (int i : {5, 6, 8, 9, 10, 12, 13, 14}) EXPECT_FALSE(Enabled(ui::MenuKey("mnuDataItem", i))) << i;
    // The unload leaves the design items and the diagram item as the load set them.
    EXPECT_TRUE(Enabled("mnuDesignS"));
    EXPECT_TRUE(Enabled("mnuViewDiagram"));
    for (const char* menu : {"mnuFile", "mnuKozaiTable", "mnuMokuzaiTable", "mnuHelp"}) EXPECT_TRUE(Visible(menu)) << menu;
}

TEST_F(PanelMenuTest, WithoutAModelOnlyTheSingleRecordButtonsAndForcedDisplacementStayEnabled)
{
    ASSERT_TRUE(StartWindow());
    core::CurrentModel.AnalysisType = 0;
    core::CurrentModel.LoadCaseCount = 0;
    Window().ShowInputMenu();
    frmInputMenu* panel = Window().InputMenu();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 13; ++i) {
        const bool expected = i < 4 || i == 9;
        EXPECT_EQ(panel->Menu[i]->isEnabled(), expected) << i;
    }
    for (int i : {0, 1, 2, 3, 11}) EXPECT_TRUE(Enabled(ui::MenuKey("mnuDataItem", i))) << i;
    for (int i : {5, 6, 8, 9, 10, 12, 13, 14}) EXPECT_FALSE(Enabled(ui::MenuKey("mnuDataItem", i))) << i;
}

TEST_F(PanelMenuTest, RefreshInputMenuDisablesForcedDisplacementOnGridsAndFrameFactorsWithRollers)
{
    ASSERT_TRUE(StartWindow());
    Window().mnuFileItem_Click(1);
    core::CurrentModel.AnalysisType = 3;
    core::CurrentModel.InclinedRollerFlag = 1;
    core::RefreshInputMenu();
    frmInputMenu* panel = Window().InputMenu();
    EXPECT_FALSE(panel->Menu[9]->isEnabled());
    EXPECT_FALSE(panel->Menu[11]->isEnabled());
    core::CurrentModel.AnalysisType = 1;
    core::CurrentModel.InclinedRollerFlag = 0;
    core::RefreshInputMenu();
    EXPECT_TRUE(panel->Menu[9]->isEnabled());
    EXPECT_TRUE(panel->Menu[11]->isEnabled());
}

// --- The other causes, on the plain state ---------------------------------------------

TEST(MenuStateRules, GridFormsAndMemberListsShowAndHideTheEditMenu)
{
    ui::MenuState s;
    ui::ApplyStartup(s);
    ui::ApplyGridFormActivated(s);
    EXPECT_TRUE(s.Visible("mnuEdit"));
    ui::ApplyGridFormUnloaded(s);  // one of two grid forms closed: hidden all the same
    EXPECT_FALSE(s.Visible("mnuEdit"));
    ui::ApplyGridFormActivated(s);
    EXPECT_TRUE(s.Visible("mnuEdit"));

    ui::ApplyMemberListLoaded(s);
    ui::ApplyMemberListActivated(s);
    EXPECT_TRUE(s.Enabled("mnuDesignModel"));
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(s.Visible(ui::MenuKey("mnuEditItem", i)), i <= 3) << i;
    ui::ApplyMemberListUnloaded(s);
    for (int i = 1; i <= 9; ++i) EXPECT_TRUE(s.Visible(ui::MenuKey("mnuEditItem", i))) << i;
    EXPECT_FALSE(s.Visible("mnuEdit"));
    EXPECT_FALSE(s.Enabled("mnuDesignModel"));
}

TEST(MenuStateRules, AnalysisEndSetsTheResultMenus)
{
    struct Case {
        ui::AnalysisEndFacts facts;
        bool designVisible, diagram, prn1, prn2, designItems;
    };
    const Case cases[] = {
        {{true, false, false, true}, true, true, false, false, true},
        {{true, true, true, false}, true, true, true, true, false},
        {{false, true, true, true}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        ui::MenuState s;
        ui::ApplyStartup(s);
        ui::ApplyAnalysisFinished(s, c.facts);
        EXPECT_EQ(s.Visible("mnuDesign"), c.designVisible);
        EXPECT_EQ(s.Enabled("mnuViewDiagram"), c.diagram);
        EXPECT_EQ(s.Enabled("mnuDesignPrnItem(1)"), c.prn1);
        EXPECT_EQ(s.Enabled("mnuDesignPrnItem(2)"), c.prn2);
        EXPECT_EQ(s.Enabled("mnuDesignS"), c.designItems);
        if (c.facts.success) {
            EXPECT_TRUE(s.Visible("mnuView"));
            EXPECT_TRUE(s.Visible("mnuWindow"));
            EXPECT_TRUE(s.Enabled("mnuAnalysisStatic(3)"));
        }
    }
}

TEST(MenuStateRules, AFailedAnalysisAfterASuccessfulOneClosesTheListingItemsAndKeepsTheDesignItems)
{
    ui::MenuState s;
    ui::ApplyStartup(s);
    ui::ApplyAnalysisFinished(s, {true, true, true, true});
    ui::ApplyAnalysisFinished(s, {false, false, false, false});
    for (int i = 2; i <= 4; ++i) EXPECT_FALSE(s.Enabled(ui::MenuKey("mnuAnalysisStatic", i))) << i;
    EXPECT_TRUE(s.Enabled("mnuAnalysisStatic(1)"));
    EXPECT_FALSE(s.Visible("mnuDesign"));
    EXPECT_FALSE(s.Enabled("mnuViewDiagram"));
    EXPECT_TRUE(s.Enabled("mnuDesignPrnItem(1)")) << "hidden with its menu, set again by the next success";
    EXPECT_TRUE(s.Enabled("mnuDesignS"));
    EXPECT_TRUE(s.Visible("mnuView"));
}

TEST(MenuStateRules, DesignCommandsListingsAndWithheldResultsChangeTheirItems)
{
    ui::MenuState s;
    ui::ApplyDesignDialogsRunning(s, true);
    for (const char* key : {"mnuFile", "mnuModel", "mnuView", "mnuData", "mnuAnalysis"}) EXPECT_FALSE(s.Enabled(key)) << key;
    ui::ApplyDesignDialogsRunning(s, false);
    for (const char* key : {"mnuFile", "mnuModel", "mnuView", "mnuData", "mnuAnalysis"}) EXPECT_TRUE(s.Enabled(key)) << key;

    ui::ApplyDesignListingWritten(s, 2);
    EXPECT_TRUE(s.Enabled("mnuDesignPrnItem(2)"));
    ui::ApplyDesignListingDeleted(s, 2);
    EXPECT_FALSE(s.Enabled("mnuDesignPrnItem(2)"));

    // Results withheld: the menus of a model never analysed.
    ui::ApplyAnalysisGone(s);
    EXPECT_TRUE(s.Enabled("mnuAnalysisStatic(1)"));
    for (int i = 2; i <= 4; ++i) EXPECT_FALSE(s.Enabled(ui::MenuKey("mnuAnalysisStatic", i)));
    EXPECT_FALSE(s.Visible("mnuDesign"));
    EXPECT_FALSE(s.Visible("mnuView"));

    ui::ApplyControlDataChosen(s);
    for (int i : {5, 6, 8, 9, 10, 12, 13, 14}) EXPECT_TRUE(s.Enabled(ui::MenuKey("mnuDataItem", i))) << i;
    ui::ApplyRemarkWindow(s, true);
    EXPECT_TRUE(s.Checked("mnuRemark"));
}

TEST(MenuStateRules, TableItemWordsLeaveOutForcedDisplacementAndTheSingleRecordItems)
{
    for (const char* caption : {"節点(&N)", "要素(&L)", "断面(&S)", "荷重(&O)...", "支点ばね(&P)", "剛域(&R)",
                                "フレーム倍率(&Y)", "同一変形(&I)"}) {
        EXPECT_TRUE(ui::IsTableItemCaption(caption)) << caption;
    }
    for (const char* caption : {"強制変位(&K)", "タイトル", "サブタイトル", "コントロール", "単位"}) {
        EXPECT_FALSE(ui::IsTableItemCaption(caption)) << caption;
    }
}

TEST_F(PanelMenuTest, TheAnalysisDisablesADesignPrintItemThroughTheMainWindow)
{
    const FileCase& withListings = kCases[3];  // listing and steel listing
    ASSERT_TRUE(StartWindow());
    PrepareModel(withListings);
    WriteFile(Settings() / "AN" / "DSNRC", "rc");
    Window().ShowInputMenu();
    ASSERT_TRUE(Enabled("mnuDesignPrnItem(1)"));
    ASSERT_TRUE(Enabled("mnuDesignPrnItem(2)"));
    analysis::TheDesignPrintMenu().DisableDesignPrintItem(1);
    EXPECT_FALSE(Enabled("mnuDesignPrnItem(1)"));
    EXPECT_TRUE(Enabled("mnuDesignPrnItem(2)"));
}

}  // namespace menu_state_test
