// The drawing windows in the program's main window: the model commands and
// the load-case view open them in its work area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/paths.h"
#include "core/view_data.h"
#include "drawing/drawing_state.h"
#include "platform/textfile.h"
#include "drawing/recording_surface.h"
#include "ui/drawing_window/model_windows.h"
#include "ui/input/InpTITL.h"
#include "ui/main/command_fakes.h"
#include "ui/main/main_window_fixture.h"

namespace korvel::ui::drawing_window {
namespace {

// Runs the drawing windows inside the real main window, using its menu commands and input forms
// instead of calling the windows directly. One ModelWindows object is registered under both
// interfaces, and the commands reach it through them. Tests that look at lines or the title start
// with ShowOnRecordingSurfaces; the first one keeps the default surface and looks at the picture.
// The model comes from the work files and from global records, which TearDown puts back to empty.
class InMainWindow : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        drawingReg = std::make_unique<core::ScopedRegistration<DrawingWindows>>(RegisterDrawingWindows, &windows);
        viewReg = std::make_unique<core::ScopedRegistration<InputModelView>>(RegisterInputModelView, &windows);
        windows.MainWindowEnding = [this] { return Window().Tag == "END"; };
    }
    void TearDown() override
    {
        // The main window goes first: its windows no longer ask it.
        windows.MainWindowEnding = nullptr;
        MainWindowTest::TearDown();
        drawingReg.reset();
        viewReg.reset();
        drawing::ViewOpener.clear();
        // Entry 0 is a placeholder, since records count from 1; an empty model therefore keeps one
        // entry and a count of 0.
        core::OpenModelView.Nodes.assign(1, core::ViewNodeRec{});
        core::OpenModelView.NodeCount = 0;
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        core::DrawFlags = 0;
    }
    std::vector<Model*> Open() const
    {
        std::vector<Model*> open;
        // The list comes in order of creation, so tests may index the result by the order in which
        // they opened the windows. The cast skips input forms, which share the same area.
        for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList())
            if (auto* m = qobject_cast<Model*>(sub->widget())) open.push_back(m);
        return open;
    }
    // The main window shown, its drawing windows on recording surfaces.
    bool ShowOnRecordingSurfaces()
    {
        // Reports failure to the caller, which asserts on it and so stops the test itself.
        if (!StartWindow()) return false;
        Window().resize(1100, 800);
        Window().show();
        // Has to be set before the first drawing window opens. A window that already had another
        // kind of surface would reach the cast below with the wrong type.
        windows.Surfaces = [](std::unique_ptr<drawing::DrawSurface>& surface, double w, double h) {
            if (!surface) surface = std::make_unique<drawing::RecordingSurface>(w, h, "ModelWall");
            else static_cast<drawing::RecordingSurface&>(*surface).SetSize(w, h);
        };
        return true;
    }
    // A portal frame in the work files, as the forms save it.
    static void WriteFrame()
    {
        // The file name is simply appended, so WorkFolder must end with a separator.
        textfile::WriteLines(core::WorkFolder + "NODE", {"1,0,0,1,1,1", "2,8,0,1,1,1", "3,0,5,0,0,0", "4,8,5,0,0,0"});
        textfile::WriteLines(core::WorkFolder + "ELEM", {"1,1,3,0,0,1", "2,2,4,0,0,1", "3,3,4,0,0,2"});
    }
    // The title line the window drew last.
    static std::string TitleLine(Model& m)
    {
        std::string line;
        // Goes through all recorded texts and keeps the last match, so after several redraws the
        // newest title wins. The result is empty if no title was drawn.
        for (const auto& op : static_cast<drawing::RecordingSurface&>(m.Surface()).Of(drawing::RecordingSurface::Kind::Text))
            if (op.text.starts_with("タイトル：")) line = op.text;
        return line;
    }

    // Declared before the registrations that hold its address, so it is destroyed after them.
    ModelWindows windows;
    std::unique_ptr<core::ScopedRegistration<DrawingWindows>> drawingReg;
    std::unique_ptr<core::ScopedRegistration<InputModelView>> viewReg;
};

TEST_F(InMainWindow, TheModelAndLoadCaseViewsOpenInTheWorkArea)
{
    ASSERT_TRUE(StartWindow());
    Window().resize(1100, 800);
    Window().show();
    WriteFrame();

    Window().InputModelShow();
    Window().mnuViewModelLoadCaseClick(1);
    Window().InputModelShow();  // already open: nothing more
    const std::vector<Model*> open = Open();
    // Three commands but two windows: the second InputModelShow finds its window already open.
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0]->Caption(), "入力データモデル図");
    EXPECT_EQ(open[0]->OpenerName, "frmInputMenu");
    EXPECT_EQ(open[1]->Caption(), "架構図 荷重ケース＝１");
    EXPECT_EQ(open[1]->OpenerName, "MDIFrmMain");
    EXPECT_EQ(core::OpenModelView.NodeCount, 4);
    EXPECT_EQ(core::OpenModelView.ElementCount, 3);
    EXPECT_EQ(core::DrawFlags, 0);
    for (Model* m : open) {
        EXPECT_FALSE(m->Picture().isNull());
        EXPECT_TRUE(m->ButtonOf("移動")->isChecked());
        // No input form is open to receive picked nodes, so mouse input cannot be chosen.
        EXPECT_FALSE(m->ButtonOf("マウス")->isEnabled());
    }
    EXPECT_TRUE(m_port.messages.empty());
    Window().grab().save(QDir::temp().filePath("korvel_main_with_drawing_windows.png"));

    // The load-case view of an open case redraws it.
    Window().mnuViewModelLoadCaseClick(1);
    EXPECT_EQ(Open().size(), 2u);
}

// A new model, never saved: nodes, elements and a point load typed into the
// forms leave only "reload and redraw" pending; the load-case window that
// opens then, and a redraw of the model window that opened with no node,
// fit the model first and draw it without a message.
TEST_F(InMainWindow, ANewModelDrawsInEveryWindowBeforeItIsEverSaved)
{
    ASSERT_TRUE(ShowOnRecordingSurfaces());
    Window().mnuFileItem_Click(1);  // a new model: its window opens with no node
    QApplication::processEvents();
    Model* model = windows.WindowWithCaption(InputModelCaption);
    ASSERT_NE(model, nullptr);
    // With no node there is nothing to fit, and the scale stays at 0. The checks for a scale above
    // 0 further down rely on this start.
    EXPECT_EQ(model->View.Vvkei, 0.0);

    WriteFrame();
    core::MemberLoadRec point;
    // A load of case 1 on element 3, the beam between nodes 3 and 4. It exists only in memory; the
    // work files written above hold just nodes and elements.
    point.LoadCase = 1, point.Elem = 3, point.P = 2, point.LoadType = 1, point.Ly = 4, point.MG = 1;
    // The empty record fills entry 0, so the load sits at index 1 and the count is 1 although the
    // list has two entries.
    core::OpenModelView.ElementLoads = {core::MemberLoadRec{}, point};
    core::OpenModelView.ElementLoadCount = 1;
    // What storing the cards of a form leaves behind.
    core::DrawFlags = 9;
    Window().ViewModelLoadCase(1);
    QApplication::processEvents();
    Model* loads = windows.WindowWithCaption("架構図 荷重ケース＝１");
    ASSERT_NE(loads, nullptr);
    // The text after << is evaluated only when the check fails, and then there is a first message
    // to show.
    EXPECT_TRUE(m_port.messages.empty()) << m_port.messages.front().text;
    EXPECT_GT(loads->View.Vvkei, 0.0);
    auto lines = [](Model& m) {
        return static_cast<drawing::RecordingSurface&>(m.Surface()).Of(drawing::RecordingSurface::Kind::Line).size();
    };
    // One line for each of the three elements is the least; other marks may add to it.
    EXPECT_GE(lines(*loads), 3u);

    // Set again so that the model window meets the same pending work, whatever the load-case
    // window has already done with the flags.
    core::DrawFlags = 9;
    model->PressButton("再描画");
    EXPECT_TRUE(m_port.messages.empty()) << m_port.messages.front().text;
    EXPECT_GT(model->View.Vvkei, 0.0);
    EXPECT_GE(lines(*model), 3u);
    EXPECT_EQ(TitleLine(*model).rfind("タイトル：", 0), 0u);
    EXPECT_EQ(core::DrawFlags, 0);
}

TEST_F(InMainWindow, TheModelViewsTitleLineFollowsTheSave)
{
    ASSERT_TRUE(ShowOnRecordingSurfaces());
    // Folder and file names are joined by plain appending, which is why DataRoot and ProjectFolder
    // both end with a slash.
    core::DataRoot = (m_root / "data").string() + "/";
    test::fs::create_directories(m_root / "data" / "P.kor");
    WriteFrame();
    textfile::WriteLines(core::WorkFolder + "CONT", {"1,1,0,0"});
    textfile::WriteLines(core::WorkFolder + "TITL", {"橋脚"});
    // The title in memory differs from the one in the TITL work file, so the title line shows
    // which of the two was used: this one before the save, the file's after it.
    core::CurrentModel.Title = "新規";
    Window().InputModelShow();
    Model* m = windows.WindowWithCaption(InputModelCaption);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(TitleLine(*m), "タイトル：新規   ()");
    // Kept to show that the save redraws the picture without fitting it again.
    const double scale = m->View.Vvkei;

    // Set only after the first drawing, so the name in brackets must come from the redraw that
    // follows the save.
    core::ProjectFolder = "P.kor/";
    core::ModelFile = "M.inp";
    Window().mnuFileItem_Click(4);
    EXPECT_TRUE(test::fs::exists(m_root / "data" / "P.kor" / "M.inp"));
    EXPECT_EQ(TitleLine(*m), "タイトル：橋脚   (M.inp)");
    EXPECT_EQ(m->View.Vvkei, scale);
    EXPECT_EQ(core::DrawFlags, 0);
    EXPECT_TRUE(m_port.messages.empty());
}

TEST_F(InMainWindow, ATitleTypedIntoANewModelIsOnItsTitleLineBeforeTheFirstSave)
{
    ASSERT_TRUE(ShowOnRecordingSurfaces());
    Window().mnuFileItem_Click(1);  // a new model
    QApplication::processEvents();
    // Its frame typed through the forms.
    WriteFrame();
    ASSERT_TRUE(windows.DrawModel(-1, 0));
    Model* m = windows.WindowWithCaption(InputModelCaption);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(TitleLine(*m), "タイトル：新規   ()");
    // A copy, not a reference; otherwise the view would later be compared with itself.
    const drawing::ViewFormVars view = m->View;

    Window().ShowInputForm("InpTITL");
    QApplication::processEvents();
    InpTITL* form = nullptr;
    for (QMdiSubWindow* sub : Window().mdiArea->subWindowList())
        if (auto* f = qobject_cast<InpTITL*>(sub->widget())) form = f;
    ASSERT_NE(form, nullptr);
    form->Text1->setFocus();
    QTest::keyClicks(form->Text1, "Pier A");
    // This click does not discard the entry: the typed title is expected on the title line
    // afterwards.
    form->CANCEL->click();
    QApplication::processEvents();
    // The blank typed in "Pier A" is dropped, and the brackets stay empty because the model has no
    // file yet.
    EXPECT_EQ(TitleLine(*m), "タイトル：PierA   ()");
    // The picture only redrawn: the view is where the user left it.
    EXPECT_EQ(m->View.Vxmin, view.Vxmin);
    EXPECT_EQ(m->View.Vvkei, view.Vvkei);
    EXPECT_EQ(core::DrawFlags, 0);
    EXPECT_TRUE(m_port.messages.empty());
}

TEST_F(InMainWindow, AfterTheOpenProjectIsDeletedTheTitleLineNamesNoFile)
{
    ASSERT_TRUE(ShowOnRecordingSurfaces());
    core::DataRoot = (m_root / "data").string() + "/";
    test::fs::create_directories(m_root / "data" / "P.kor");
    textfile::WriteLines((m_root / "data" / "P.kor" / "M.inp").string(), {"model"});
    core::ProjectFolder = "P.kor/";
    core::ModelFile = "M.inp";
    WriteFrame();
    textfile::WriteLines(core::WorkFolder + "TITL", {"橋脚"});
    core::CurrentModel.Title = "橋脚";
    Window().InputModelShow();
    Model* m = windows.WindowWithCaption(InputModelCaption);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(TitleLine(*m), "タイトル：橋脚   (M.inp)");

    test::FakeBrowser browser;
    // Declared after `browser`, so the registration ends before the object it points to is
    // destroyed.
    const core::ScopedRegistration<core::ProjectBrowser> registered(core::RegisterProjectBrowser, &browser);
    // The picked folder is DataRoot followed by ProjectFolder, which makes it the project that is
    // open.
    browser.pickerAnswers = {(m_root / "data" / "P.kor").string() + "/"};
    // The delete command asks for confirmation while it runs, so the answer must already be
    // waiting.
    m_port.Queue(ui::Answer::Yes);
    Window().mnuFileItem_Click(9);
    // Stops here if the folder is still there, since the title check below has meaning only after
    // a real deletion.
    ASSERT_FALSE(test::fs::exists(m_root / "data" / "P.kor"));
    // Only the file name goes; the title belongs to the model still in memory and stays.
    EXPECT_EQ(TitleLine(*m), "タイトル：橋脚   ()");
    EXPECT_EQ(core::DrawFlags, 0);
}

}  // namespace
}  // namespace korvel::ui::drawing_window
