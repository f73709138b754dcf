// The small commands of the main window: new model, the edit, data and load
// dispatch, display options, tables, windows, help and the version texts.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>

#include <tuple>

#include "drawing/drawing_state.h"
#include "core/forms/form_placement.h"
#include "core/settings.h"
#include "core/view_data.h"
#include "output/qt/frmPrnText.h"
#include "command_fakes.h"
#include "main_window_fixture.h"
#include "ui/main/frmInputMenu.h"
#include "ui/main/frmSplash.h"
#include "ui/main/frmVersionInfo.h"
#include "ui/main/version_text.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// An input form with the edit commands, recording which one ran.
class EditableForm : public core::InputForm, public core::InputEditCommands {
public:
    std::string Name() const override { return "InpNODE"; }
    bool CloseForm() override { return true; }
    bool HoldsUnsavedValues() override { return false; }
    std::string Tag() const override { return {}; }
    void SetTag(const std::string&) override {}
    // The form is its own set of edit commands, so a command that reaches the active form through
    // this pointer ends up in calls.
    core::InputEditCommands* EditCommands() override { return this; }
    void mnuCut_Click() override { calls.push_back("mnuCut_Click"); }
    void mnuCopy_Click() override { calls.push_back("mnuCopy_Click"); }
    void mnuPaste_Click() override { calls.push_back("mnuPaste_Click"); }
    void mnuAddLine_Click() override { calls.push_back("mnuAddLine_Click"); }
    void mnuDelLine_Click() override { calls.push_back("mnuDelLine_Click"); }
    void mnuAdd_Click() override { calls.push_back("mnuAdd_Click"); }
    void mnuInp_Click() override { calls.push_back("mnuInp_Click"); }
    std::vector<std::string> calls;
};

// The counterpart to EditableForm: it can be the active form, but its EditCommands is null, so the
// edit menu has nothing to call.
class RecordOnlyForm : public core::InputForm {
public:
    std::string Name() const override { return "InpCONT"; }
    bool CloseForm() override { return true; }
    bool HoldsUnsavedValues() override { return false; }
    std::string Tag() const override { return {}; }
    void SetTag(const std::string&) override {}
    core::InputEditCommands* EditCommands() override { return nullptr; }
};

}  // namespace

// Starts the real main window without the fakes of CommandFixture, so print and input windows are
// the program's own. A test that needs fake drawing windows registers them for its own scope.
class CommandTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(StartWindow());
        Window().show();
    }
    // The object names of the windows in the work area, in their order.
    std::vector<std::string> WorkAreaWindows()
    {
        std::vector<std::string> names;
        // The default order of subWindowList is creation order. Deferred deletions are not run
        // here, so the result suits comparisons before and after a command that closes nothing.
        for (QMdiSubWindow* sub : Window().mdiArea->subWindowList())
            if (sub->widget()) names.push_back(sub->widget()->objectName().toStdString());
        return names;
    }
};

// The narrow panel has no maximise button (its size is fixed): its title
// bar has room for the whole caption "入力項目".
TEST_F(CommandTest, ThePanelsTitleBarShowsItsWholeCaption)
{
    Window().ShowInputMenu();
    ASSERT_NE(Window().InputMenu(), nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(Window().InputMenu()->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("入力項目"));
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    // The label of the title bar as the sub-window lays it out (inside its
    // 4-pixel border), in the title bar's font.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.text = sub->windowTitle();
    option.fontMetrics = metrics;
    option.titleBarFlags = sub->windowFlags();
    option.titleBarState = sub->windowState();
    option.subControls = QStyle::SC_All;
    // Four pixels of border come off on each side: a sub-window 200 pixels wide gives a title bar
    // of 192. The height loses only the upper four.
    option.rect = QRect(4, 4, sub->width() - 8, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub) - 4);
    const QRect label = sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, sub);
    // elidedText returns the text unchanged when it fits the width and shortens it with an
    // ellipsis otherwise, so equality means the whole caption fits. On failure both widths are
    // printed.
    EXPECT_EQ(metrics.elidedText(sub->windowTitle(), Qt::ElideRight, label.width()), sub->windowTitle())
        << label.width() << " " << metrics.horizontalAdvance(sub->windowTitle());
}

// Fills the counts, folder, file name and opener with leftovers first, because a reset can only be
// seen on values that were not already at their starting state.
TEST_F(CommandTest, NewModelShowsThePanelWithTheNewDataCaption)
{
    // With -1 the command asks about the unsaved input; the queued No lets it go on without
    // saving.
    core::InputSaved = -1;
    m_port.Queue(ui::Answer::No);
    core::OpenModelView.NodeCount = 5;
    core::OpenModelView.ElementLoadCount = 3;
    core::ProjectFolder = "旧.kor/";
    core::ModelFile = "OLD.inp";
    korvel::drawing::ViewOpener = "frmPrnText";
    Window().mnuFileItem_Click(1);
    EXPECT_EQ(Window().windowTitle().toStdString(), "ＫＯＲＶＥＬ　Ｆｏｒ　Ｗｉｎｄｏｗｓ    << NewData >>");
    EXPECT_NE(Window().InputMenu(), nullptr);
    // The panel's load: a drawing window opened next draws the keyword work files.
    EXPECT_EQ(korvel::drawing::ViewOpener, "frmInputMenu");
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_EQ(core::InputFormOffsetX, 1700);
    EXPECT_EQ(core::InputFormOffsetY, -250);
    EXPECT_TRUE(core::ProjectFolder.empty());
    EXPECT_TRUE(core::ModelFile.empty());
    EXPECT_EQ(core::OpenModelView.NodeCount, 0);
    EXPECT_EQ(core::OpenModelView.ElementLoadCount, 0);
    // The count is 0, yet the table keeps one entry: its size is not the number of loads.
    EXPECT_EQ(core::OpenModelView.ElementLoads.size(), 1u);
    EXPECT_EQ(core::ActiveInputForm(), nullptr);
    // Compared as raw bytes, so the separators and the CR LF ending count as well as the values.
    EXPECT_EQ(ReadBytes(Settings() / "WK" / "UNIT"), "1,1,9.80665,0\r\n");
    EXPECT_EQ(core::CurrentModel.AnalysisType, 1);
    EXPECT_EQ(core::CurrentModel.LoadCaseCount, 1);
}

// No answer is queued, and a question would show up in the recorded messages.
TEST_F(CommandTest, NewModelAfterAnUnchangedModelAsksNothing)
{
    Window().mnuFileItem_Click(1);
    EXPECT_TRUE(m_port.messages.empty());
}

// Cancel has to stop the command before it touches anything: the title is still the one from the
// start, no panel was opened, and InputSaved still marks the input as unsaved.
TEST_F(CommandTest, NewModelCancelledLeavesEverythingAsItWas)
{
    core::InputSaved = -1;
    core::ModelFile = "KEEP.inp";
    m_port.Queue(ui::Answer::Cancel);
    Window().mnuFileItem_Click(1);
    EXPECT_EQ(Window().windowTitle().toStdString(), "KORVEL for Windows");
    EXPECT_EQ(Window().InputMenu(), nullptr);
    EXPECT_EQ(core::ModelFile, "KEEP.inp");
    EXPECT_EQ(core::InputSaved, -1);
}

TEST_F(CommandTest, EditItemsReachTheActiveFormsProcedureByTheirCaption)
{
    EditableForm form;
    // Declared after the form, so the registration ends before the form is destroyed.
    core::InputFormRegistration registration(&form);
    core::SetActiveInputForm(&form);
    const std::vector<std::pair<int, const char*>> cases = {
        {1, "mnuCut_Click"}, {2, "mnuCopy_Click"}, {3, "mnuPaste_Click"}, {5, "mnuAddLine_Click"},
        {6, "mnuDelLine_Click"}, {8, "mnuAdd_Click"}, {9, "mnuInp_Click"}};
    for (const auto& [index, procedure] : cases) {
        // Cleared in each round, so a size of 1 proves that the item ran one procedure and not a
        // second one as well.
        form.calls.clear();
        Window().mnuEditItem_Click(index);
        ASSERT_EQ(form.calls.size(), 1u) << index;
        EXPECT_EQ(form.calls[0], procedure) << index;
    }
    form.calls.clear();
    Window().mnuEditItem_Click(4);  // a separator's index: nothing
    EXPECT_TRUE(form.calls.empty());
}

// Goes through the action's own trigger instead of calling mnuEditItem_Click, so the connection is
// covered too. The caption is in half-width katakana, and the command still has to reach the copy
// procedure.
TEST_F(CommandTest, HalfWidthCopyCaptionTriggeredFromTheMenuReachesTheCopyCommand)
{
    EditableForm form;
    core::InputFormRegistration registration(&form);
    core::SetActiveInputForm(&form);
    ASSERT_EQ(Window().mnuEditItem[2]->text().toStdString(), "ｺﾋﾟｰ(&C)");
    Window().mnuEditItem[2]->trigger();
    ASSERT_EQ(form.calls.size(), 1u);
    EXPECT_EQ(form.calls[0], "mnuCopy_Click");
}

// Two ways of having nothing to call: an active form whose EditCommands is null, and no active
// form at all. Both must pass without a message.
TEST_F(CommandTest, EditCommandsDoNothingOnAFormWithoutThemOrOnTheMainWindow)
{
    RecordOnlyForm form;
    core::InputFormRegistration registration(&form);
    core::SetActiveInputForm(&form);
    Window().mnuEditItem_Click(2);
    core::SetActiveInputForm(nullptr);
    Window().mnuEditItem_Click(2);
    EXPECT_TRUE(m_port.messages.empty());
}

TEST_F(CommandTest, DataNodeItemOpensTheNodeFormThroughPanelButtonFour)
{
    Window().mnuFileItem_Click(1);
    // Item 5 leads to InpNODE and item 6 to InpELEM. Each newly opened form becomes the active
    // sub-window, which is how the test recognises it.
    Window().mnuDataItem_Click(5);
    QMdiSubWindow* active = Window().mdiArea->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->widget()->objectName().toStdString(), "InpNODE");
    Window().mnuDataItem_Click(6);
    active = Window().mdiArea->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->widget()->objectName().toStdString(), "InpELEM");
}

TEST_F(CommandTest, DataSectionItemOpensTheSectionForm)
{
    Window().mnuFileItem_Click(1);
    // Item 8 is the section form. The item numbers are not those of the panel's buttons, where 8
    // opens InpSPRG.
    Window().mnuDataItem_Click(8);
    QMdiSubWindow* active = Window().mdiArea->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->widget()->objectName().toStdString(), "InpSECT");
}

TEST_F(CommandTest, DataGroupItemOpensTheSameDisplacementForm)
{
    Window().mnuFileItem_Click(1);
    // Item 14 opens InpDISP; the caption of the item and the name of the form do not resemble each
    // other, so the mapping has to be known.
    Window().mnuDataItem_Click(14);
    QMdiSubWindow* active = Window().mdiArea->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->widget()->objectName().toStdString(), "InpDISP");
}

TEST_F(CommandTest, AGridFormShowsTheEditMenuAndItsUnloadHidesIt)
{
    Window().mnuFileItem_Click(1);
    // The menu is hidden while just the panel is open, so its later visibility comes from the grid
    // form.
    EXPECT_FALSE(Window().mnuEdit->menuAction()->isVisible());
    Window().ShowInputForm("InpNODE");
    // Events are run after the opening and again after the closing, so that work posted by either
    // is done before the menu is read.
    QApplication::processEvents();
    EXPECT_TRUE(Window().mnuEdit->menuAction()->isVisible());
    Window().mdiArea->activeSubWindow()->close();
    QApplication::processEvents();
    EXPECT_FALSE(Window().mnuEdit->menuAction()->isVisible());
}

TEST_F(CommandTest, DataItemsMapToTheirFormsAndTheLoadItemOnlyOpensItsSubMenu)
{
    Window().mnuFileItem_Click(1);
    const std::vector<std::pair<int, const char*>> cases = {
        {10, "InpSPRG"}, {11, "InpSPEC"}, {12, "InpRIGD"}, {13, "InpALFA"}};
    for (const auto& [index, form] : cases) {
        Window().mnuDataItem_Click(index);
        QMdiSubWindow* active = Window().mdiArea->activeSubWindow();
        ASSERT_NE(active, nullptr) << index;
        EXPECT_EQ(active->widget()->objectName().toStdString(), form) << index;
    }
    // Counted after the four forms are open: the load item must add nothing to them, as its
    // choices are in a sub-menu.
    const std::size_t before = Window().mdiArea->subWindowList().size();
    Window().mnuDataItem_Click(9);
    EXPECT_EQ(Window().mdiArea->subWindowList().size(), before);
}

// The panel's numbers lie two below those of the data menu for the same forms: button 8 and item
// 10 both open InpSPRG, button 11 and item 13 both open InpALFA.
TEST_F(CommandTest, PanelButtonsOpenTheConditionFormsOnce)
{
    Window().mnuFileItem_Click(1);
    frmInputMenu* panel = Window().InputMenu();
    ASSERT_NE(panel, nullptr);
    const std::vector<std::pair<int, const char*>> cases = {
        {8, "InpSPRG"}, {9, "InpSPEC"}, {10, "InpRIGD"}, {11, "InpALFA"}};
    for (const auto& [index, form] : cases) {
        panel->Menu[index]->click();
        QMdiSubWindow* active = Window().mdiArea->activeSubWindow();
        ASSERT_NE(active, nullptr) << index;
        EXPECT_EQ(active->widget()->objectName().toStdString(), form) << index;
    }
    const auto count = Window().mdiArea->subWindowList().size();
    // InpALFA is in front by now. Clicking button 8 again leaves the number of windows as it was
    // and brings the existing InpSPRG forward.
    panel->Menu[8]->click();
    EXPECT_EQ(Window().mdiArea->subWindowList().size(), count);
    EXPECT_EQ(Window().mdiArea->activeSubWindow()->widget()->objectName().toStdString(), "InpSPRG");
}

TEST_F(CommandTest, AnOpenFormIsBroughtToTheFrontInsteadOfOpenedTwice)
{
    // Item 4 opens InpTLOD, item 3 puts InpCLOD in front of it, and the second 4 must activate the
    // first window again. The list is in creation order, so it does not change with the
    // activation.
    Window().mnuLoad_Click(4);
    Window().mnuLoad_Click(3);
    Window().mnuLoad_Click(4);
    std::vector<std::string> open;
    for (QMdiSubWindow* sub : Window().mdiArea->subWindowList()) open.push_back(sub->widget()->objectName().toStdString());
    EXPECT_EQ(open, (std::vector<std::string>{"InpTLOD", "InpCLOD"}));
    QMdiSubWindow* active = Window().mdiArea->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->widget()->objectName().toStdString(), "InpTLOD");
}

TEST_F(CommandTest, LoadButtonOpensNoFormAndForcedDisplacementIsRefusedOnAGrid)
{
    Window().mnuFileItem_Click(1);
    frmInputMenu* panel = Window().InputMenu();
    const auto before = WorkAreaWindows();
    panel->Menu[7]->click();
    EXPECT_EQ(WorkAreaWindows(), before);
    // The button opened the load menu as a popup; it is closed so that it does not stay up during
    // the rest of the test.
    Window().LoadMenu()->close();

    // With analysis type 3 button 9, which otherwise opens InpSPEC, is refused with a message. The
    // answer has to be queued first because the message waits for one.
    core::CurrentModel.AnalysisType = 3;
    m_port.Queue(ui::Answer::Ok);
    panel->Menu_Click(9);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, "平面格子梁モデルの場合は、強制変位は入力できません");
    EXPECT_EQ(WorkAreaWindows(), before);
}

TEST_F(CommandTest, ANameNoFormHasOpensNothingAndSaysNothing)
{
    Window().mnuFileItem_Click(1);
    // Drops whatever the new model reported, so the final check concerns the unknown name alone.
    m_port.messages.clear();
    const auto before = WorkAreaWindows();
    Window().ShowInputForm("InpNONE");
    EXPECT_EQ(WorkAreaWindows(), before);
    EXPECT_TRUE(m_port.messages.empty());
}

TEST_F(CommandTest, PrintCommandsOpenThePreviewOfTheirKind)
{
    const std::vector<std::tuple<const char*, std::function<void()>, int>> commands = {
        {"print input", [&] { Window().mnuFileItem_Click(14); }, 1},
        {"analysis listing print",
         [&] {
             // Needed just for the result listing; printing the input is run without vouched
             // results.
             VouchForResults();
             Window().mnuAnalysisStatic_Click(3);
         },
         2},
    };
    for (const auto& [what, command, kind] : commands) {
        m_port.messages.clear();
        // A value that is no print kind: if no preview comes up, it stays and the comparison with
        // the kind fails.
        int shown = -999;
        std::string openerWhileShown;
        // The command blocks in the preview's own event loop, so the look at the preview is queued
        // beforehand and runs inside that loop. Rejecting the dialog there lets the command
        // return. A modal window of another type fails the cast and is left alone.
        QTimer::singleShot(0, [&] {
            if (auto* preview = dynamic_cast<output::frmPrnText*>(QApplication::activeModalWidget())) {
                shown = preview->PrintKind;
                openerWhileShown = korvel::drawing::ViewOpener;
                preview->reject();
            }
        });
        command();
        EXPECT_EQ(shown, kind) << what;
        // The preview draws as its own opener and hands the drawing back to
        // the main window when it closes.
        EXPECT_EQ(openerWhileShown, "frmPrnText") << what;
        EXPECT_EQ(korvel::drawing::ViewOpener, "MDIFrmMain") << what;
        EXPECT_TRUE(m_port.messages.empty()) << what;
        // The closed preview removed the kind it was opened with.
        EXPECT_EQ(core::GetSettingIni("KOR", "PrnText", "PrintFlag", "gone"), "gone") << what;
    }
}

TEST_F(CommandTest, ProjectCopyCarrierDoesNothing)
{
    // Item 8 is expected to do nothing visible; a message is the sign that it did.
    Window().mnuFileItem_Click(8);
    EXPECT_TRUE(m_port.messages.empty());
}

TEST_F(CommandTest, ConversionClosesTheInputFormsFirstAndStopsOnCancel)
{
    int conversions = 0;
    // Replaces the conversion with a counter, so the test sees whether the command got as far as
    // converting.
    ui::Hooks().ConvertVer1Data = [&] { ++conversions; };
    core::InputSaved = -1;
    m_port.Queue(ui::Answer::Cancel);
    Window().mnuFileItem_Click(10);
    EXPECT_EQ(conversions, 0);
    // With 0 there is nothing to ask about, so no answer is queued and the conversion runs at
    // once. The count of 1 also shows that the cancelled attempt did not run later.
    core::InputSaved = 0;
    Window().mnuFileItem_Click(10);
    EXPECT_EQ(conversions, 1);
}

TEST_F(CommandTest, SectionTableItemsPassTheirKind)
{
    std::vector<std::string> kinds;
    // Both editors append to the same list, so the expected words follow the order in which the
    // actions are triggered.
    ui::Hooks().SteelTableEditor = [&](const std::string& kind) { kinds.push_back(kind); };
    ui::Hooks().TimberTableEditor = [&](const std::string& kind) { kinds.push_back(kind); };
    for (QAction* a : {Window().H_Table, Window().BOX_Table, Window().PIPE_Table, Window().MIZO_TABLE,
                       Window().YAMA_TABLE, Window().Kijyun_Table, Window().Danmen_Table}) {
        a->trigger();
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"H", "BOX", "PIPE", "MIZO", "YAMA", "材種", "断面"}));
}

TEST_F(CommandTest, BasicDisplayOptionsStoreTheDiagramTypeAndResultOptionsDoNot)
{
    std::vector<std::string> log;
    FakeDrawing windows(log);
    // Declared after the fake and its log, so the registration ends first and never points to a
    // destroyed object.
    const core::ScopedRegistration<ui::DrawingWindows> registered(ui::RegisterDrawingWindows, &windows);
    windows.captions = {"入力データモデル図"};
    std::vector<int> shown;
    ui::Hooks().DisplayOptions = [&](int index) {
        shown.push_back(index);
        // The answer false stands for a cancelled dialog. The diagram type is still stored for
        // index 1, so storing does not depend on the confirmation, while redrawing does.
        return false;
    };
    Window().minViewOption_Click(2);
    EXPECT_EQ(core::GetSettingIni("属性設定", "入力", "DiagramType", "none"), "none");
    Window().minViewOption_Click(1);
    EXPECT_EQ(core::GetSettingIni("属性設定", "入力", "DiagramType", "none"), "1");
    EXPECT_EQ(shown, (std::vector<int>{2, 1}));
    EXPECT_TRUE(windows.draws.empty()) << "cancelled: nothing is redrawn";
}

TEST_F(CommandTest, ConfirmedDisplayOptionsRedrawEveryDrawingWindow)
{
    std::vector<std::string> log;
    FakeDrawing windows(log);
    const core::ScopedRegistration<ui::DrawingWindows> registered(ui::RegisterDrawingWindows, &windows);
    windows.captions = {"入力データモデル図", "架構図 荷重ケース＝１　〔節点情報〕"};
    ui::Hooks().DisplayOptions = [](int) { return true; };
    // Starts from 0, so that the bit checked below comes from the command and not from an earlier
    // drawing.
    core::DrawFlags = 0;
    Window().minViewOption_Click(1);
    ASSERT_EQ(windows.draws.size(), 2u);
    EXPECT_EQ(windows.draws[0].caption, "入力データモデル図");
    EXPECT_EQ(windows.draws[1].caption, "架構図 荷重ケース＝１　〔節点情報〕");
    // Only the bit with value 8 is tested; other bits may be set along with it.
    for (const auto& d : windows.draws) EXPECT_TRUE(d.flags & 8);
}

TEST_F(CommandTest, WindowItemsArrangeTheChildWindows)
{
    // A fixed size gives the two windows room, so that their positions after arranging really
    // differ.
    Window().resize(800, 600);
    Window().mnuLoad_Click(1);
    Window().mnuLoad_Click(2);
    // The list is taken once, so subs[0] and subs[1] stay the same two windows through each
    // arrangement.
    const QList<QMdiSubWindow*> subs = Window().mdiArea->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    Window().mnuWindowItem_Click(2);  // one above the other
    // Stacked windows share their width and differ in y; side by side they share their height and
    // differ in x. Exact sizes are not checked, as they depend on the style.
    EXPECT_EQ(subs[0]->width(), subs[1]->width());
    EXPECT_NE(subs[0]->y(), subs[1]->y());
    Window().mnuWindowItem_Click(3);  // side by side
    EXPECT_EQ(subs[0]->height(), subs[1]->height());
    EXPECT_NE(subs[0]->x(), subs[1]->x());
    // The first item just has to run without trouble; its arrangement is not checked.
    Window().mnuWindowItem_Click(1);
}

TEST_F(CommandTest, MissingManualGivesTheNotFoundMessageWithItsFullPath)
{
    // The path is set but no file is written there, which is what leads to the message. The next
    // test writes the file and gets the manual opened instead.
    core::ManualPath = (Program() / "マニュアル.pdf").string();
    m_port.Queue(ui::Answer::Ok);
    Window().Tag = "BACK";
    Window().mnuHelpItem_Click(1);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, core::ManualPath + " が見つかりません！！！");
    EXPECT_EQ(m_port.messages[0].title, core::ProductTitle);
    EXPECT_TRUE(m_openedManuals.empty());
    EXPECT_EQ(Window().Tag, "BACK");  // help never writes the wizards' message slot
}

TEST_F(CommandTest, ManualIsOpenedByTheDesktopOpenerAndAFailingOpenerIsReported)
{
    core::ManualPath = (Program() / "マニュアル.pdf").string();
    // The file has to exist, or the command would stop at the not-found message before it reached
    // the opener.
    WriteFile(core::ManualPath, "%PDF-1.4");
    Window().mnuHelpItem_Click(1);
    EXPECT_TRUE(m_port.messages.empty());
    ASSERT_EQ(m_openedManuals.size(), 1u);
    EXPECT_EQ(m_openedManuals[0], core::ManualPath);

    // From here the opener reports failure although the file is there, which separates this
    // message from the one for a missing manual.
    m_openerWorks = false;
    m_port.Queue(ui::Answer::Ok);
    EXPECT_EQ(Window().HelpViewer(true), "");
    ASSERT_EQ(m_port.messages.size(), 1u);
    // No PDF viewer on the desktop: the message names the kind of program
    // that is missing and the manual's file, so that the user can open it.
    const std::string& text = m_port.messages[0].text;
    // rfind with start position 0 can only match at the very beginning, so this is a test for the
    // prefix.
    EXPECT_EQ(text.rfind("PDF ビューアがインストールされていないため、ヘルプを表示できません！！！", 0), 0u) << text;
    EXPECT_EQ(text.find("Acrobat"), std::string::npos) << text;
    EXPECT_NE(text.find(core::ManualPath), std::string::npos) << text;
    EXPECT_EQ(m_port.messages[0].title, core::ProductTitle);
}

TEST(VersionText, ProjectVersionGivesTheVersionTextWithATwoDigitMinor)
{
    // The parts are major, minor and revision. Only the minor is padded: 0 becomes 00 and 5
    // becomes 05, while 12 stays as it is. The revision 23 is written unchanged.
    EXPECT_EQ(ui::VersionTextOf("6.0.23"), "Version 6.00 [Rev.23]");
    EXPECT_EQ(ui::MakeVersionText(6, 5, 0), "Version 6.05 [Rev.0]");
    EXPECT_EQ(ui::MakeVersionText(10, 12, 101), "Version 10.12 [Rev.101]");
    // This one follows the version the program is built with, so it and the splash test below have
    // to change together when that version does.
    EXPECT_EQ(ui::ProgramVersionText(), "Version 6.00 [Rev.23]");
}

TEST_F(CommandTest, SplashSetsTheVersionTextManualPathAndTitleAndClosesItself)
{
    // Emptied first, so that the values found later were set by the splash and not by the start of
    // the main window.
    core::ProductTitle = "";
    core::VersionText.clear();
    frmSplash splash;
    EXPECT_EQ(splash.windowTitle().toStdString(), "KORVEL Ｆｏｒ Ｗｉｎｄｏｗｓ");
    EXPECT_EQ(core::VersionText, "Version 6.00 [Rev.23]");
    EXPECT_EQ(splash.lblVersion->text().toStdString(), "Version 6.00 [Rev.23]");
    EXPECT_EQ(core::ManualPath, (Program() / "マニュアル.pdf").string());
    EXPECT_EQ(splash.lblProductName[2]->text().toStdString(), "Windows 7 / 8.1 / 10 対応版");
    EXPECT_EQ(splash.lblPlatform[1]->text().toStdString(), "Ver6");
    // No click or timer is arranged here, so exec returns only because the splash closes itself;
    // if it did not, the test would hang. The texts above are checked before this, as the
    // constructor already sets them, and the product title after it.
    EXPECT_EQ(splash.exec(), QDialog::Accepted);
    EXPECT_EQ(core::ProductTitle, "ＫＯＲＶＥＬ For Windows");
}

TEST_F(CommandTest, VersionWindowShowsTheVersionTextAndClosesWithOk)
{
    core::VersionText = "Version 6.00 [Rev.23]";
    frmVersionInfo version;
    EXPECT_EQ(version.windowTitle().toStdString(), "バージョン情報");
    EXPECT_EQ(version.Label4->text().toStdString(), "KORVEL For Windows");
    EXPECT_EQ(version.Label1->text().toStdString(), "Version 6.00 [Rev.23]");
    // Shown without exec, so the click can be made straight from the test and result read
    // afterwards.
    version.show();
    version.Command1->click();
    EXPECT_EQ(version.result(), QDialog::Accepted);
}
