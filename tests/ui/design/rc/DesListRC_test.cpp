// The RC member list shown alone in a stand-in main window: its grid and
// captions, typing, the clicks on the grid, the member dialog hand-over, the
// edit commands, the picks from the drawing, the menus, the layout, the run
// end to end and the answers to the wizard.
#include "ui/design/rc/DesListRC.h"
#include "ui/design/rc/DesColCondRC.h"
#include "ui/input/InpUNIT.h"
#include "ui/input/work_area.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/driver_windows.h"
#include "analysis/results/output_units.h"
#include "core/forms/opener_tag.h"
#include "core/interfaces.h"
#include "core/lookups.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/view_data.h"
#include "design/rc/rc_conditions.h"
#include "design/rc/rc_design.h"
#include "design/rc/rc_member_file.h"
#include "design/rc/rc_member_rows.h"
#include "design/rc/rc_members.h"
#include "design/rc/rc_ratio.h"
#include "drawing/drawing_state.h"
#include "platform/qt/flex_grid.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "ui/input/AddNum.h"
#include "ui/input/input_form_font.h"
#include "ui/input/input_form_host.h"
#include "ui/input/input_model_view.h"
#include "ui/main/main_windows.h"
#include "support/file_bytes.h"
#include "support/vouched_results.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace DesListRC_test {

using korvel::platform::FlexGrid;
using korvel::design::rc::forms::DesListRC;
namespace core = korvel::core;
namespace rc = korvel::design::rc;
namespace ui = korvel::ui;
namespace fs = std::filesystem;

namespace {

// The RC design the list under test holds.
rc::RcDesign TestRc;

// The field text the run test expects in DSN.RC3, with its closing blank. The blank belongs to the
// value because that test compares the file byte for byte.
const char* const kBlank = "-123456789.0123 ";
// A member file of the current format without members.
const char* const kEmptyMemberFile = "00003\r\n 0 \r\n";

// Takes the place of the main window for the list. It owns a working QMdiArea, so activation,
// closing and window positions come from Qt itself, and it counts the calls the list makes on
// loading, activation, unloading and right clicks.
struct Host : ui::InputFormHost {
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    int loaded = 0, activated = 0, unloaded = 0, popups = 0;
    std::vector<int> written;
    Host()
    {
        main.setObjectName("MDIFrmMain");
        // The main window takes ownership of the area here, so the raw pointer needs no delete and
        // stays valid as long as the host does.
        main.setCentralWidget(area);
        // Wide enough for the list at the left and the drawing window that one test puts at x 600
        // with a width of 600, which ends at 1200.
        main.resize(1400, 1000);
    }
    QWidget& MainWindow() override { return main; }
    void SetEditMenuVisible(bool) override {}
    void PopupEditMenu(const QPoint&) override { ++popups; }
    void MemberListLoaded() override { ++loaded; }
    void MemberListActivated() override { ++activated; }
    void MemberListUnloaded() override { ++unloaded; }
    // Keeps the item numbers in the order reported; after one successful run the tests expect
    // exactly one entry, 2.
    void DesignListingWritten(int item) override { written.push_back(item); }
};

// Records how the list registers for picks from the drawing. The overload with a form and a code
// starts the registration, and the one without arguments ends it, so a null target after closing
// shows that the list has let go.
struct View : ui::InputModelView {
    std::vector<int> modes;  // the code of every registration
    int offCalls = 0;
    ui::MouseInputForm* target = nullptr;
    void ShowInputModelWindow() override {}
    bool DrawModel(std::int16_t, int) override { return false; }
    void SetMouseInputTarget(ui::MouseInputForm& form, int mode) override
    {
        target = &form;
        modes.push_back(mode);
    }
    void SetMouseInputTarget() override
    {
        target = nullptr;
        ++offCalls;
    }
};

// Plays the open drawing windows. A test fills captions to say which windows are open, and
// DrawModel notes which caption the list asks to redraw and with which flags, without drawing.
struct Drawing : ui::DrawingWindows {
    std::vector<std::string> captions;
    std::vector<std::string> drawn;
    std::vector<int> flagsSeen;
    std::vector<std::string> ModelWindowCaptions() const override { return captions; }
    // Opening a window is not the list's business, so a request for one fails the running test at
    // once.
    void OpenModelWindow(const ui::ModelWindowRequest&) override { ADD_FAILURE() << "the list opens no window"; }
    bool DrawModel(const std::string& caption, std::int16_t flags) override
    {
        drawn.push_back(caption);
        flagsSeen.push_back(flags);
        return false;
    }
    void ShowSelectLoadCase(std::string& tag, int) override { tag.clear(); }
};

// Reads the setting at the moment of the call. The viewer and the print recorder below use it to
// catch the value that stood when they were opened, which a look at the end of a test could not
// tell from a later change.
std::string PrintFlag() { return core::GetSettingIni("KOR", "PrnText", "PrintFlag", ""); }

struct Viewer : korvel::analysis::ResultTextViewer {
    std::vector<std::string> flags;
    void ShowResultText() override { flags.push_back(PrintFlag()); }
};

// Notes the print flag on each preview and answers false, so a test can tell from the number of
// entries how often the list got as far as the preview.
struct Printing : ui::PrintWindows {
    std::vector<std::string> flags;
    void ShowPrinterSettings() override {}
    bool ShowPrintPreview() override
    {
        flags.push_back(PrintFlag());
        return false;
    }
    void ShowCsvExport() override {}
};

using korvel::testsupport::ReadBytes;

// Builds the expected bytes of a text file: each line turned into code page 932 and closed with CR
// LF, the last one too. A file without the final line end would therefore not compare equal.
std::string Cp932Lines(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines) s += korvel::textfile::Utf8ToCp932(l) + "\r\n";
    return s;
}

std::string HandOver(const std::string& key) { return core::GetSettingIni("KORVELVer2", "DES_RC", key, "<none>"); }

// What the stand-in member dialog saw and answers.
struct DialogCall {
    // The grid row as text, not the element number: the row of element 20 is handed over as "2".
    std::string id;
    // Number of BUF entries handed over, which depends on the row: 7 for a girder, 14 for a
    // column, and 5 for a column when ICOL is 1.
    int bufnum = 0;
    std::vector<std::string> buf;  // BUF1..BUFn (entry 0 unused)
};

// Runs each test on folders of its own and on recorders in place of the program's windows. SetUp
// saves the global model, folders and registered ports before it replaces them, and TearDown puts
// them back. A test then usually calls Frame and ZeroForces, sets conditions, and calls Open last,
// since Open takes the model's units and the list reads the files while opening.
class DesListRCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the test's name, so tests do not see each other's files. It is
        // emptied first because a run that was broken off may have left files that would change
        // what the list reads.
        m_dir = fs::temp_directory_path() / (std::string("korvel_deslistrc_") + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "AN");
        // The result folder that belongs to the model m.inp of project P.kor, as set below; the
        // test of the kept rows looks for its copy of DSN.RC3 there.
        fs::create_directories(m_dir / "DATA" / "P.kor" / "m.ANA");
        fs::create_directories(m_dir / "WK");
        // TearDown restores these by index, so the order here and the order there must be changed
        // together.
        m_saved = {core::AnalysisWorkFolder, core::SettingsFolder, core::DataRoot, core::ProjectFolder, core::ModelFile,
                   core::WorkFolder};
        m_savedModel = core::CurrentModel;
        // The folder strings set here end with their own slash, and so does the project folder;
        // keep it when changing one.
        core::AnalysisWorkFolder = (m_dir / "AN").string() + "/";
        core::SettingsFolder = m_dir.string() + "/";
        core::DataRoot = (m_dir / "DATA").string() + "/";
        core::ProjectFolder = "P.kor/";
        core::ModelFile = "m.inp";
        core::WorkFolder = (m_dir / "WK").string() + "/";
        core::CurrentModel = core::AnalysisModelRec{};
        // The view's elements count from 1. With the one filler entry and a count of 0 nothing
        // counts as drawn, which is the state in which the list turns picks down.
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::OpenModelView.ElementCount = 0;
        core::DrawFlags = 0;
        core::SetActiveInputForm(nullptr);
        korvel::drawing::PickFromDesignList = 0;
        rc::SetDefaultCommonConditionRC(TestRc.RcCond);
        // One load case, matching the LoadCaseCount that Frame gives the model. ZeroForces
        // multiplies by this value, so a test that changes it must do so before writing the
        // forces.
        TestRc.RcCond.NLoad = 1;
        // Members count from 1 as well: a vector with one entry holds no member, and the list then
        // fills its rows with defaults from the model.
        TestRc.RcMembers.assign(1, rc::RcMemberRec{});
        TestRc.RcRatio.clear();
        // Each Register call returns the object registered before. Those pointers are kept because
        // the recorders are members of this fixture and would dangle in the registry once the test
        // ends.
        m_prev.host = ui::RegisterInputFormHost(&host);
        m_prev.view = ui::RegisterInputModelView(&view);
        m_prev.drawing = ui::RegisterDrawingWindows(&drawing);
        m_prev.print = ui::RegisterPrintWindows(&printing);
        m_prev.viewer = korvel::analysis::RegisterResultTextViewer(&viewer);
        host.main.show();
        host.main.activateWindow();
        // The tests send keys to the application's focus widget, and there is none while no window
        // is active. Without this wait the typing tests would depend on how fast the desktop
        // reacts.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host.main));
    }
    void TearDown() override
    {
        // The windows go while the recorders are still registered, so anything the list calls on
        // its way out still finds them. The loop may delete freely because subWindowList returns a
        // list of its own.
        for (QMdiSubWindow* sub : host.area->subWindowList()) delete sub;
        Settle();
        ui::RegisterInputFormHost(m_prev.host);
        ui::RegisterInputModelView(m_prev.view);
        ui::RegisterDrawingWindows(m_prev.drawing);
        ui::RegisterPrintWindows(m_prev.print);
        korvel::analysis::RegisterResultTextViewer(m_prev.viewer);
        core::AnalysisWorkFolder = m_saved[0];
        core::SettingsFolder = m_saved[1];
        core::DataRoot = m_saved[2];
        core::ProjectFolder = m_saved[3];
        core::ModelFile = m_saved[4];
        core::WorkFolder = m_saved[5];
        core::CurrentModel = m_savedModel;
        // Lookup indexes may have been built from the test's elements and sections. They are
        // dropped after the model is put back, so that the next lookup is made against the
        // restored one.
        core::InvalidateLookupIndexes();
        core::OpenModelView.Elements.assign(1, core::ViewElementRec{});
        core::DrawFlags = 0;
        core::SetActiveInputForm(nullptr);
        korvel::drawing::PickFromDesignList = 0;
        TestRc.RcCond = rc::RcCondRec{};
        TestRc.RcMembers.clear();
        TestRc.RcRatio.clear();
        TestRc.Model = core::ModelUnits{};
        // Comes last, when the windows are gone and the global folders no longer point here. It
        // also runs after a failed test, so no files remain to look at.
        fs::remove_all(m_dir);
    }

    // Brings the window system to rest. processEvents leaves objects waiting from deleteLater
    // alone when called outside an event loop, so these deletions are sent explicitly; the second
    // pass handles what the deletions themselves posted. The checks that the closed list is gone
    // rely on this.
    static void Settle()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // The frame: element 10 a column (node 1 to 2), 20 and 30 girders, then
    // girders 40, 50, ... up to `count` elements, all on one BxD section.
    static void Frame(int count = 3)
    {
        auto& m = core::CurrentModel;
        m.LoadCaseCount = 1;
        // Nodes, sections and elements all count from 1, so each vector starts with a filler entry
        // and the counts set below are one less than the vector sizes.
        m.Nodes.assign(1, {});
        const double xy[][2] = {{0, 0}, {0, 3.5}, {6, 3.5}, {12, 3.5}};
        for (int i = 0; i < 4; ++i) {
            core::NodeRec n;
            n.Node = i + 1;
            n.X = xy[i][0];
            n.Y = xy[i][1];
            m.Nodes.push_back(n);
        }
        m.NodeCount = 4;
        m.Sections.assign(1, {});
        core::SectionRec column;
        column.Section = 1;
        column.Type = 1;
        column.P1 = 60;
        column.P2 = 60;
        m.Sections.push_back(column);
        // The girder copies the column's record, so both have section type 1. They differ in
        // number and size: section 1 is 60 x 60 and section 2 is 40 x 70, which are the defaults
        // the tests later read in columns 4 and 5.
        core::SectionRec girder = column;
        girder.Section = 2;
        girder.P1 = 40;
        girder.P2 = 70;
        m.Sections.push_back(girder);
        m.SectionCount = 2;
        m.Elements.assign(1, {});
        for (int e = 1; e <= count; ++e) {
            core::ElementRec el;
            el.Elem = 10 * e;
            // Element 10 runs from node 1 to node 2 with the length 3.5 and section 1. Every
            // further element runs from node 2 to node 3 with the length 6.0 and section 2, so
            // more rows need no more nodes.
            el.NodeI = e == 1 ? 1 : 2;
            el.NodeJ = e == 1 ? 2 : 3;
            el.Length = e == 1 ? 3.5 : 6.0;
            el.Section = e == 1 ? 1 : 2;
            m.Elements.push_back(el);
        }
        m.ElementCount = count;
        // The model was filled directly, not through a reader, so indexes from an earlier model
        // must be dropped by hand. Tests that call Frame several times in a loop need this too.
        core::InvalidateLookupIndexes();
    }
    // The conditions and condition files of the wizard's earlier steps.
    void WizardConditions() const
    {
        // Needed by the tests that let the program's own design run. Tests that replace RunDesign
        // before their first run do without these values and files.
        TestRc.RcCond.NEND = 1;
        TestRc.RcCond.IKAA = 1;
        TestRc.RcCond.BETA1 = 1;
        TestRc.RcCond.BETA2 = 1;
        TestRc.RcCond.SLABY = 3;
        std::ofstream(AN("DSN.RC1"), std::ios::binary) << "load cases\r\n";
        std::ofstream(AN("DSN.RC2"), std::ios::binary) << "conditions\r\n";
    }
    // FT031 of zeros for every element and load case.
    void ZeroForces() const
    {
        std::ofstream out(m_dir / "AN" / "FT031", std::ios::binary);
        // Seven lines for each element and load case: three elements and one load case make 21
        // lines. The element count is read here, so Frame has to come first; a smaller count makes
        // the file too short and the list reports it.
        const int n = 7 * TestRc.RcCond.NLoad * core::CurrentModel.ElementCount;
        for (int i = 0; i < n; ++i) out << " 0 \r\n";
    }

    // Opens the list as the wizard does and exchanges its member dialog for a recorder. It may be
    // called again after the previous list was closed; list then points to the new one, while the
    // recorded calls, messages and port states carry on from the earlier visit.
    DesListRC* Open()
    {
        // Drops the answer of an earlier visit, so a later "BACK" or "END" can only come from the
        // list opened now.
        tag.clear();
        // The list is opened on an analysed model, as the wizard opens it.
        if (fs::exists(AN("FT031"))) korvel::testsupport::VouchForResults();
        // The design in the units of the analysed model, as the wizard begins it.
        TestRc.Model = core::ModelUnitsOf(core::CurrentModel);
        QWidget* w = DesListRC::Open(opener, TestRc);
        list = qobject_cast<DesListRC*>(w);
        // Kept so that a test can put the program's own dialog back and look at it; the recorder
        // below replaces it on this list.
        programMemberDialog = list->ShowMemberDialog;
        // Plays the member dialog without showing one. Values travel through the settings keys,
        // not through arguments, so they are copied at the time of the call: the list removes the
        // keys as soon as the dialog returns.
        list->ShowMemberDialog = [this](korvel::forms::OpenerTag& answer, const rc::RcDesign&, QWidget*) {
            DialogCall call;
            call.id = HandOver("ID");
            call.bufnum = std::stoi(HandOver("BUFNUM"));
            call.buf.assign(1, "");
            for (int k = 1; k <= call.bufnum; ++k) call.buf.push_back(HandOver("BUF" + std::to_string(k)));
            calls.push_back(call);
            // An empty tag is the dialog's cancel: the list must leave the row as it is.
            if (dialogAnswer.empty()) {
                answer.SetTag("");
                return;
            }
            // Starts at 1 because entry 0 of the answer is unused, like entry 0 of the recorded
            // values. BUFNUM is not rewritten, so an answer should have as many values as were
            // handed over.
            for (std::size_t k = 1; k < dialogAnswer.size(); ++k)
                core::SaveSettingIni("KORVELVer2", "DES_RC", "BUF" + std::to_string(k), dialogAnswer[k]);
            // Any text in the tag means OK; the values themselves are in the keys written just
            // before.
            answer.SetTag("X");
        };
        Settle();
        Settle();
        return list;
    }
    FlexGrid& Grid() const { return list->Grid(); }
    std::string Cell(int r, int c) const { return Grid().TextMatrix(r, c).toStdString(); }
    std::vector<std::string> Row(int r) const
    {
        std::vector<std::string> cells;
        for (int c = 0; c < Grid().Cols(); ++c) cells.push_back(Cell(r, c));
        return cells;
    }
    // Fills a row from column 1 on, so cells[0] lands in column 1 and the element number in column
    // 0 stays. The text goes straight into the grid and passes none of the checks made on typed
    // keys.
    void SetRow(int r, const std::vector<std::string>& cells) const
    {
        for (std::size_t c = 0; c < cells.size(); ++c)
            Grid().setTextMatrix(r, static_cast<int>(c) + 1, QString::fromStdString(cells[c]));
    }
    // Scrolls the cell into view before asking for its position. Viewport positions shift with
    // scrolling, so reading them first would give a point on another cell or outside the grid.
    QPoint CellCentre(int r, int c) const
    {
        Grid().scrollTo(Grid().gridModel()->index(r, c));
        return {Grid().columnViewportPosition(c) + Grid().columnWidth(c) / 2,
                Grid().rowViewportPosition(r) + Grid().rowHeight(r) / 2};
    }
    void ClickCell(int r, int c, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mouseClick(Grid().viewport(), button, {}, CellCentre(r, c));
        Settle();
    }
    // The headings belong to a QHeaderView with its own viewport. A click sent to the grid's
    // viewport would not reach them, so the point is worked out in the header's coordinates.
    void ClickHeading(int c) const
    {
        QHeaderView* header = Grid().horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
        Settle();
    }
    // Gives the grid the focus before it moves the current cell, because Type sends its keys to
    // whichever widget has the focus.
    void GoTo(int r, int c) const
    {
        Grid().setFocus();
        Grid().setCol(c);
        Grid().setRow(r);
        Settle();
    }
    static void Type(const QString& text)
    {
        // The focus widget is looked up anew for each character. The first digit typed on the grid
        // opens the input box, which takes the focus, and the remaining characters have to go
        // there.
        for (const QChar ch : text) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    }
    // Must be called before the command that opens the dialog. That command blocks in the dialog's
    // own event loop, and the zero timer fires inside that loop, types the number and presses the
    // button. Letting events run between this call and the command would fire the timer with no
    // dialog open and fail the test.
    static void AnswerAddNum(const QString& typed)
    {
        QTimer::singleShot(0, [typed] {
            auto* dialog = qobject_cast<AddNum*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->Text1, typed);
            dialog->Exe->click();
        });
    }
    fs::path AN(const char* name) const { return m_dir / "AN" / name; }

    ui::ScriptedUiPort port;
    Host host;
    View view;
    Drawing drawing;
    Viewer viewer;
    Printing printing;
    std::string tag;
    // Bound to tag, so it is declared after it. Both belong to the fixture because the list keeps
    // answering through the opener long after Open has returned.
    korvel::forms::TextOpenerTag opener{tag};
    // Becomes null by itself when the list is destroyed; the tests use that to see that closing
    // really ended it.
    QPointer<DesListRC> list;
    std::vector<DialogCall> calls;
    // The member dialog the program's list shows (the dialog of Open's list is a recorder).
    decltype(DesListRC::ShowMemberDialog) programMemberDialog;
    std::vector<std::string> dialogAnswer;  // empty: the dialog is cancelled
    fs::path m_dir;

private:
    struct {
        ui::InputFormHost* host;
        ui::InputModelView* view;
        ui::DrawingWindows* drawing;
        ui::PrintWindows* print;
        korvel::analysis::ResultTextViewer* viewer;
    } m_prev{};
    // The six folder and file settings in the order SetUp lists them.
    std::vector<std::string> m_saved;
    core::AnalysisModelRec m_savedModel;
};

std::vector<std::string> Headings(const FlexGrid& grid)
{
    std::vector<std::string> h;
    for (int c = 0; c < grid.Cols(); ++c) h.push_back(grid.TextMatrix(0, c).toStdString());
    return h;
}

}  // namespace

// --- Columns and rows ------------------------------------------------------------------------

// A click in the UNIT form that is not saved changes the window layer's
// model, never the design on show: the member dialog the list opens labels
// its force and moment columns in the units of the design, as the list's
// own force column is.
TEST_F(DesListRCTest, AnUnsavedClickInTheUnitFormRelabelsNoColumnOfTheMemberDialog)
{
    Frame();
    ZeroForces();
    Open();
    ASSERT_EQ(Cell(0, 9), "長期修正軸力(t)    ");
    // The subwindow takes ownership of the form when it is added, and TearDown deletes it with the
    // other windows of the area.
    auto* unit = new InpUNIT;
    QMdiSubWindow* sub = host.area->addSubWindow(unit);
    sub->show();
    host.area->setActiveSubWindow(sub);
    Settle();
    // The choice reaches the window layer's model at once, as the next check shows, while
    // TestRc.Model still holds the units copied when the list was opened. The two now differ,
    // which is what the labels are tested against.
    unit->Combo1[1]->setCurrentIndex(1);  // 出力単位: ＳＩ単位, not saved
    ASSERT_EQ(core::CurrentModel.OutputUnits, 1);

    list->ShowMemberDialog = programMemberDialog;
    std::vector<std::string> labels;
    // EditMember does not return while the dialog is open, so the labels must be read from inside
    // its event loop. The timer looks every 10 ms until the dialog is visible.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<korvel::design::rc::forms::DesColCondRC*>(w);
            if (dialog == nullptr || !dialog->isVisible()) continue;
            // Stopped before the dialog is closed, so that no further tick reads the labels a
            // second time and doubles the list.
            look.stop();
            for (QLabel* label : dialog->Label3) labels.push_back(label->text().toStdString());
            dialog->cmdCancel_Click();
        }
    });
    look.start(10);
    // Row 1 is element 10, a column, so the dialog for columns opens and is the one the timer
    // waits for.
    list->EditMember(1);
    look.stop();
    // Engineering units: three force columns in t, four moment columns in t･m.
    const std::string force = korvel::analysis::ToOutputUnitLabel("(t)", 0, 0);
    const std::string moment = korvel::analysis::ToOutputUnitLabel("(t･m)", 0, 0);
    ASSERT_EQ(force, "(t)    ");
    // Guards the comparison below: if the moment label read the same in both unit systems, the
    // test could not notice that the wrong one was used.
    ASSERT_NE(moment, korvel::analysis::ToOutputUnitLabel("(t･m)", 1, 0));
    EXPECT_EQ(labels, (std::vector<std::string>{force, force, force, moment, moment, moment, moment}));
    EXPECT_EQ(Cell(0, 9), "長期修正軸力(t)    ");
}

TEST_F(DesListRCTest, TenOrNineteenColumnsCaptionedByTheFormatStringWithTheForceUnit)
{
    struct Case {
        int icol;
        int units;
        int columns;
        const char* force;
    };
    for (const Case& c : {Case{1, 0, 10, "長期修正軸力(t)    "}, Case{2, 1, 19, "長期修正軸力(kN)   "},
                          Case{3, 0, 19, "長期修正軸力(t)    "}}) {
        // Set up again for each case: the columns are laid out when the list opens, so ICOL and
        // the output units must stand before Open.
        Frame();
        ZeroForces();
        TestRc.RcCond.ICOL = static_cast<std::int16_t>(c.icol);
        core::CurrentModel.OutputUnits = static_cast<std::int16_t>(c.units);
        Open();
        ASSERT_EQ(Grid().Cols(), c.columns) << c.icol;
        EXPECT_EQ(Grid().Rows(), 4);
        // Each heading is its segment of the format string without the ">".
        std::string joined;
        // Puts the format string together again from the headings: the first gets ">" in front and
        // each later one "|>". Two headings A and B give ">A|>B", which has to equal the string
        // the grid was set up with, padding blanks included.
        for (const std::string& h : Headings(Grid())) joined += (joined.empty() ? ">" : "|>") + h;
        EXPECT_EQ(joined, rc::RcMemberGridFormat(c.icol, c.units == 0 ? "(t)    " : "(kN)   ")) << c.icol;
        EXPECT_EQ(Cell(0, 9), c.force);
        EXPECT_EQ(Cell(0, 0), "要素番号");
        if (c.columns == 19) { EXPECT_EQ(Cell(0, 18), "引張時柱脚ΣMb"); }
        EXPECT_EQ((std::vector<std::string>{Cell(1, 0), Cell(2, 0), Cell(3, 0)}),
                  (std::vector<std::string>{"10", "20", "30"}));
        // Closes this case's list so that the next Open does not put a second one beside it.
        list->cmdEnd->click();
        Settle();
    }
}

TEST_F(DesListRCTest, RowsShowTheMembersWithBlankCellsEmptyAndLlaZeroAsZero)
{
    Frame();
    ZeroForces();
    TestRc.RcCond.ICOL = 2;
    // Four entries for three members, since entry 0 is unused.
    TestRc.RcMembers.assign(4, rc::RcMemberRec{});
    for (int e = 1; e <= 3; ++e) {
        rc::RcMemberRec& m = TestRc.RcMembers[static_cast<std::size_t>(e)];
        m.ElemNo = 10 * e;
        // ISS 1 shows as 柱 and 0 as 梁. Skip works the other way round from what the column shows:
        // 1 leaves the run cell empty and 0 shows 実行.
        m.ISS = e == 1 ? 1 : 0;
        m.Skip = e == 3 ? 1 : 0;
        m.BB = 40;
        m.DD = 70.5;
        // BlankCaseValue marks a number that was not given and shows as an empty cell; row 2 gets
        // 0.3 to show the same column with a value.
        m.XA = e == 2 ? 0.3 : rc::BlankCaseValue;
        m.XB = rc::BlankCaseValue;
        m.SlabBars = 2.85;
        // For LLA the mark for no value is -1. Row 1 therefore shows an empty cell in column 12,
        // while the 0 of row 2 is a proper value and must be shown as "0".
        m.LLA = static_cast<std::int16_t>(e == 1 ? -1 : 0);
        // Entry 0 of both arrays has no column. In row 1 the 2 and 3 appear in columns 10 and 11,
        // the 25.5 in column 13, and the blank mark leaves column 14 empty.
        m.IMECHA = {0, 2, 3};
        m.EAX = {0, 25.5, rc::BlankCaseValue};
    }
    rc::WriteRcMemberFile(TestRc.RcMembers, core::CurrentModel.ElementCount);
    const std::string before = ReadBytes(AN("DSN.RC3"));
    Open();
    EXPECT_EQ(Row(1), (std::vector<std::string>{"10", "実行", "------", "柱", "40", "70.5", "", "", "2.85", "", "2", "3",
                                                 "", "25.5", "", "", "", "", ""}));
    EXPECT_EQ(Row(2)[6], "0.3");
    EXPECT_EQ(Row(2)[12], "0");
    EXPECT_EQ(Row(3)[1], "");
    EXPECT_EQ(Row(3)[3], "梁");
    // Closed without a run the member file stays as it was.
    list->cmdEnd->click();
    Settle();
    EXPECT_EQ(ReadBytes(AN("DSN.RC3")), before);
}

// --- Typing ----------------------------------------------------------------------------------------

TEST_F(DesListRCTest, TypingOpensTheBoxOnlyForNumbersAndCutsTheEleventhCharacter)
{
    Frame();
    ZeroForces();
    Open();
    GoTo(1, 4);
    Type("x");
    EXPECT_FALSE(list->InputBox->isVisible());
    EXPECT_EQ(Cell(1, 4), "60");
    Type("1");
    ASSERT_TRUE(list->InputBox->isVisible());
    EXPECT_EQ(list->InputBox->text().toStdString(), "1");
    // The box holds "1" already, so 234567890 fills it to ten characters. The next 1 is the
    // eleventh and is dropped, and so is the x.
    Type("2345678901x");
    EXPECT_EQ(list->InputBox->text().toStdString(), "1234567890");
    QTest::keyClick(list->InputBox, Qt::Key_Return);
    Settle();
    EXPECT_EQ(Cell(1, 4), "1234567890");
    // Enter takes the text over and moves one column to the right, from 4 to 5.
    EXPECT_EQ(Grid().Col(), 5);

    // Columns 1 to 3 take no typing and Enter opens nothing there.
    for (int c = 1; c <= 3; ++c) {
        const std::string before = Cell(2, c);
        GoTo(2, c);
        Type("5");
        EXPECT_FALSE(list->InputBox->isVisible()) << c;
        QTest::keyClick(&Grid(), Qt::Key_Return);
        Settle();
        EXPECT_FALSE(list->InputBox->isVisible()) << c;
        EXPECT_FALSE(list->StartEdit()) << c;
        EXPECT_EQ(Cell(2, c), before) << c;
        EXPECT_TRUE(list->InputEditBox->isReadOnly()) << c;
    }
    // A double click opens the box on a number, nothing on 種別 or on an
    // element number (whose clicks open its dialog).
    GoTo(2, 5);
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(2, 3));
    Settle();
    EXPECT_FALSE(list->InputBox->isVisible());
    GoTo(2, 5);
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(3, 0));
    Settle();
    EXPECT_FALSE(list->InputBox->isVisible());
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(2, 6));
    // Unlike a typed digit, which replaces the cell's text, a double click opens the box with the
    // text that is there.
    Settle();
    ASSERT_TRUE(list->InputBox->isVisible());
    EXPECT_EQ(list->InputBox->text().toStdString(), Cell(2, 6));
    QTest::keyClick(list->InputBox, Qt::Key_Escape);
    GoTo(1, 4);
    Settle();

    // Enter on a number column opens the box with the cell's text.
    GoTo(2, 5);
    EXPECT_FALSE(list->InputEditBox->isReadOnly());
    QTest::keyClick(&Grid(), Qt::Key_Return);
    Settle();
    ASSERT_TRUE(list->InputBox->isVisible());
    EXPECT_EQ(list->InputBox->text().toStdString(), "70");
}

// --- Clicks ----------------------------------------------------------------------------------------

TEST_F(DesListRCTest, ClicksSwitchRunAndKindAndTheRunHeadingSwitchesEveryRow)
{
    Frame(4);
    ZeroForces();
    Open();
    ClickCell(2, 1);
    EXPECT_EQ(Cell(2, 1), "");
    ClickCell(2, 1);
    EXPECT_EQ(Cell(2, 1), "実行");
    // The heading: row 1's switched state goes to every row, both ways.
    ClickCell(3, 1);
    ClickHeading(1);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(Cell(r, 1), "") << r;
    ClickHeading(1);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(Cell(r, 1), "実行") << r;

    // 種別: 柱 → 梁 → 柱; anything else → 梁.
    ClickCell(1, 3);
    EXPECT_EQ(Cell(1, 3), "梁");
    ClickCell(1, 3);
    EXPECT_EQ(Cell(1, 3), "柱");
    Grid().setTextMatrix(2, 3, "");
    ClickCell(2, 3);
    EXPECT_EQ(Cell(2, 3), "梁");
    // 判定値 and the numbers do nothing; no dialog opened.
    const std::vector<std::string> row = Row(3);
    ClickCell(3, 2);
    ClickCell(3, 4);
    EXPECT_EQ(Row(3), row);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DesListRCTest, ElementNumberHandsTheRowOverAndTakesTheAnswerBack)
{
    struct Case {
        const char* name;
        int icol;
        int row;
        int bufnum;
    };
    for (const Case& c : {Case{"girder", 2, 2, 7}, Case{"column", 2, 1, 14}, Case{"column, formula 1", 1, 1, 5}}) {
        Frame();
        ZeroForces();
        TestRc.RcCond.ICOL = static_cast<std::int16_t>(c.icol);
        Open();
        // Blanks inside the number show both sides of the hand-over: the dialog receives "45",
        // while the cell keeps its text when the dialog is cancelled.
        Grid().setTextMatrix(c.row, 4, " 4 5 ");
        calls.clear();
        dialogAnswer.clear();
        ClickCell(c.row, 0);
        ASSERT_EQ(calls.size(), 1u) << c.name;
        EXPECT_EQ(calls[0].id, std::to_string(c.row)) << c.name;
        EXPECT_EQ(calls[0].bufnum, c.bufnum) << c.name;
        EXPECT_EQ(calls[0].buf[1], std::to_string(10 * c.row)) << c.name;
        EXPECT_EQ(calls[0].buf[2], c.row == 1 ? "柱" : "梁") << c.name;
        EXPECT_EQ(calls[0].buf[3], "45") << c.name;  // blanks removed
        // Cancel: the row stays; no hand-over key is left.
        EXPECT_EQ(Cell(c.row, 4), " 4 5 ") << c.name;
        EXPECT_EQ(HandOver("BUFNUM"), "<none>") << c.name;
        EXPECT_EQ(HandOver("ID"), "<none>") << c.name;

        // OK: every passed cell written back along the same walk.
        dialogAnswer.assign(static_cast<std::size_t>(c.bufnum) + 1, "");
        // Gives each passed value its own number, 100 plus its place, so a value written to the
        // wrong column is noticed. BUF3 and BUF4 return to columns 4 and 5. For a girder BUF5 to
        // BUF7 go to columns 6 to 8; for a column BUF5 goes to column 9 and, with 14 values, BUF14
        // to column 18.
        for (int k = 1; k <= c.bufnum; ++k) dialogAnswer[static_cast<std::size_t>(k)] = std::to_string(100 + k);
        // Element number and kind go back as they came, since they name the row and decide which
        // columns the values belong to.
        dialogAnswer[1] = calls[0].buf[1];
        dialogAnswer[2] = calls[0].buf[2];
        ClickCell(c.row, 0);
        ASSERT_EQ(calls.size(), 2u) << c.name;
        const std::vector<std::string> row = Row(c.row);
        EXPECT_EQ(row[3], calls[0].buf[2]) << c.name;
        EXPECT_EQ(row[4], "103") << c.name;
        EXPECT_EQ(row[5], "104") << c.name;
        if (c.bufnum == 7) {
            EXPECT_EQ((std::vector<std::string>{row[6], row[7], row[8]}),
                      (std::vector<std::string>{"105", "106", "107"}));
        } else {
            EXPECT_EQ(row[9], "105") << c.name;
            if (c.bufnum == 14) { EXPECT_EQ(row[18], "114") << c.name; }
        }
        EXPECT_EQ(list->Tag(), "");
        EXPECT_EQ(HandOver("BUFNUM"), "<none>") << c.name;
        list->cmdEnd->click();
        Settle();
    }
}

// --- Edit commands ---------------------------------------------------------------------------------

TEST_F(DesListRCTest, AssignAndAddWorkOnTheSelectedBlock)
{
    Frame(3);
    ZeroForces();
    Open();
    GoTo(1, 3);
    // Extends the selection from the current cell to rows 1 to 2 and columns 3 to 4. The command
    // writes into all four cells, the kind column included.
    Grid().setRowSel(2);
    Grid().setColSel(4);
    AnswerAddNum("5");
    list->mnuInp_Click();
    Settle();
    EXPECT_EQ((std::vector<std::string>{Cell(1, 3), Cell(1, 4), Cell(2, 3), Cell(2, 4)}),
              (std::vector<std::string>{"5", "5", "5", "5"}));
    // One cell with a number and one empty: adding 1 gives 3.5 in the first and 1 in the second,
    // so an empty cell counts as zero.
    Grid().setTextMatrix(3, 5, "2.5");
    Grid().setTextMatrix(3, 6, "");
    GoTo(3, 5);
    Grid().setColSel(6);
    AnswerAddNum("1");
    list->mnuAdd_Click();
    Settle();
    EXPECT_EQ(Cell(3, 5), "3.5");
    EXPECT_EQ(Cell(3, 6), "1");
}

TEST_F(DesListRCTest, InsertAndDeleteKeepTheRowsUnderTheirElementNumbers)
{
    Frame(5);
    ZeroForces();
    Open();
    // Marks each row with 11 times its number, so the expected lists below show where each row's
    // contents went.
    for (int r = 1; r <= 5; ++r) Grid().setTextMatrix(r, 4, QString::number(r * 11));
    GoTo(3, 4);
    // Contents from row 3 on move down one row and 55 falls off the end, because the number of
    // rows is tied to the elements. Column 0 does not move.
    list->mnuAddLine_Click();
    EXPECT_EQ((std::vector<std::string>{Cell(1, 4), Cell(2, 4), Cell(3, 4), Cell(4, 4), Cell(5, 4)}),
              (std::vector<std::string>{"11", "22", "", "33", "44"}));
    EXPECT_EQ(Row(3)[3], "");
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(Cell(r, 0), std::to_string(10 * r)) << r;

    for (int r = 1; r <= 5; ++r) Grid().setTextMatrix(r, 4, QString::number(r * 11));
    GoTo(4, 4);
    // Selects upwards, from row 4 to row 2. The command must take the three rows whatever the
    // direction: 55 moves up to row 2 and the last three rows become empty.
    Grid().setRowSel(2);
    list->mnuDelLine_Click();
    EXPECT_EQ((std::vector<std::string>{Cell(1, 4), Cell(2, 4), Cell(3, 4), Cell(4, 4), Cell(5, 4)}),
              (std::vector<std::string>{"11", "55", "", "", ""}));
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(Cell(r, 0), std::to_string(10 * r)) << r;
    EXPECT_EQ(Grid().Rows(), 6);
}

TEST_F(DesListRCTest, RightPressOnAnElementNumberSelectsItsRowBeforeTheMenu)
{
    Frame(7);
    ZeroForces();
    Open();
    GoTo(2, 5);
    ClickCell(6, 0, Qt::RightButton);
    EXPECT_EQ(host.popups, 1);
    EXPECT_EQ(Grid().Row(), 6);
    // The selection begins at column 1 and reaches to the last column, so an edit command chosen
    // from the menu leaves the element numbers out.
    EXPECT_EQ(Grid().Col(), 1);
    EXPECT_EQ(Grid().RowSel(), 6);
    EXPECT_EQ(Grid().ColSel(), Grid().Cols() - 1);
    EXPECT_TRUE(calls.empty());
    // Elsewhere only the menu.
    GoTo(2, 5);
    ClickCell(4, 6, Qt::RightButton);
    EXPECT_EQ(host.popups, 2);
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Grid().Col(), 5);
    // Scrolled right, the element numbers stay at the left and still select their row.
    Grid().resize(Grid().columnWidth(0) + 2 * Grid().columnWidth(1), Grid().height());
    ASSERT_TRUE(Grid().setLeftCol(4));
    ASSERT_EQ(Grid().LeftCol(), 4);
    // Clicks at a point worked out by hand, since ClickCell would scroll to the cell first and
    // undo the position under test. Half the width of column 0 lies on the element numbers, which
    // stay at the left edge.
    QTest::mouseClick(Grid().viewport(), Qt::RightButton, {},
                      QPoint(Grid().columnWidth(0) / 2, Grid().rowViewportPosition(5) + Grid().rowHeight(5) / 2));
    Settle();
    EXPECT_EQ(host.popups, 3);
    EXPECT_EQ(Grid().Row(), 5);
    EXPECT_EQ(Grid().RowSel(), 5);
    EXPECT_EQ(Grid().ColSel(), Grid().Cols() - 1);
    EXPECT_TRUE(calls.empty());
}

// --- Picks -------------------------------------------------------------------------------------------

TEST_F(DesListRCTest, PicksMarkRunOrOpenOneDialogPerElement)
{
    Frame(4);
    ZeroForces();
    Open();
    EXPECT_FALSE(list->SetMouseData({0, 10}));  // nothing drawn
    // Five entries for four drawn elements. With the count above zero the list accepts picks;
    // entry 0 of the picked numbers is unused too.
    core::OpenModelView.Elements.assign(5, core::ViewElementRec{});
    core::OpenModelView.ElementCount = 4;
    for (int r = 1; r <= 4; ++r) Grid().setTextMatrix(r, 1, "");
    // Rows are found by their element numbers; 99 heads no row.
    EXPECT_TRUE(list->SetMouseData({0, 10, 20, 30, 99}));
    EXPECT_EQ((std::vector<std::string>{Cell(1, 1), Cell(2, 1), Cell(3, 1), Cell(4, 1)}),
              (std::vector<std::string>{"実行", "実行", "実行", ""}));
    // Set, not switched.
    EXPECT_TRUE(list->SetMouseData({0, 20}));
    EXPECT_EQ(Cell(2, 1), "実行");
    EXPECT_TRUE(calls.empty());

    // The same call now opens the member dialog for each picked element in turn. The recorder
    // answers each with cancel, as no answer is set, and the calls show the order and the row of
    // every pick.
    korvel::drawing::PickFromDesignList = 1;
    EXPECT_TRUE(list->SetMouseData({0, 10, 20, 30}));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].id, "1");
    EXPECT_EQ(calls[1].id, "2");
    EXPECT_EQ(calls[2].id, "3");
    EXPECT_EQ(calls[1].buf[1], "20");
}

// --- Menus, mouse input and layout -------------------------------------------------------------------

TEST_F(DesListRCTest, MenusAndMouseInputFollowLoadActivationAndUnload)
{
    Frame();
    ZeroForces();
    Open();
    EXPECT_EQ(host.loaded, 1);
    // At least one, because showing the window and settling may activate it more than once; the
    // exact number is not part of what is tested.
    EXPECT_GE(host.activated, 1);
    ASSERT_FALSE(view.modes.empty());
    EXPECT_EQ(view.target, list.data());
    EXPECT_EQ(korvel::drawing::ViewOpener, "DesListRC");
    EXPECT_EQ(core::ActiveInputForm(), list.data());
    EXPECT_EQ(list->Name(), "DesListRC");

    // Every activation registers the list again with code 3.
    auto* other = host.area->addSubWindow(new QWidget);
    other->show();
    host.area->setActiveSubWindow(other);
    Settle();
    const std::size_t before = view.modes.size();
    host.area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
    Settle();
    EXPECT_EQ(view.modes.size(), before + 1);
    for (int mode : view.modes) EXPECT_EQ(mode, 3);

    list->cmdEnd->click();
    Settle();
    EXPECT_EQ(host.unloaded, 1);
    EXPECT_EQ(view.offCalls, 1);
    EXPECT_EQ(view.target, nullptr);
    EXPECT_EQ(core::ActiveInputForm(), nullptr);
}

TEST_F(DesListRCTest, ButtonsSitFiftyTwipsApartBelowTheFrame)
{
    Frame();
    ZeroForces();
    Open();
    const ui::Twips tw(*list);
    // The gap is converted to pixels once and compared as a whole number, so the layout must
    // convert the 50 twips by themselves and not as part of a longer distance, where the rounding
    // could differ.
    const int gap = tw.X(50);
    EXPECT_EQ(list->cmdOK->x() + list->cmdOK->width() + gap, list->cmdEnd->x());
    EXPECT_EQ(list->cmdCancel->x() + list->cmdCancel->width() + gap, list->cmdOK->x());
    EXPECT_EQ(list->cmdDefault->x() + list->cmdDefault->width() + gap, list->cmdPrint->x());
    EXPECT_EQ(list->cmdPrint->x() + list->cmdPrint->width() + gap, list->cmdKakunin->x());
    // The buttons form two groups: defaults, print and view start at the left edge, while back,
    // run and end finish at the right edge of the frame. No check ties the two groups together, as
    // the space between them depends on the width.
    EXPECT_EQ(list->cmdEnd->x() + list->cmdEnd->width(), list->Frame[1]->x() + list->Frame[1]->width());
    EXPECT_EQ(list->cmdDefault->x(), 0);
    for (QPushButton* b : {list->cmdDefault, list->cmdPrint, list->cmdKakunin, list->cmdCancel, list->cmdOK})
        EXPECT_EQ(b->y(), list->cmdEnd->y());
    EXPECT_EQ(list->cmdEnd->y(), list->Frame[1]->y() + list->Frame[1]->height() + tw.Y(50));
    EXPECT_EQ(list->cmdDefault->text().toStdString(), "既定値に戻す");
    // No listing yet: view and print are off.
    EXPECT_FALSE(list->cmdPrint->isEnabled());
    EXPECT_FALSE(list->cmdKakunin->isEnabled());
}

// --- Buttons and answers -----------------------------------------------------------------------------

TEST_F(DesListRCTest, BackEndAndTheCloseBoxAnswerTheWizardAndLeaveTheMemberFile)
{
    Frame();
    ZeroForces();
    std::ofstream(AN("DSN.RC3"), std::ios::binary) << kEmptyMemberFile;
    struct Case {
        const char* how;
        const char* answer;
    };
    for (const Case& c : {Case{"back", "BACK"}, Case{"end", "END"}, Case{"close box", "END"}}) {
        Open();
        ASSERT_TRUE(list);
        if (std::string(c.how) == "back") list->cmdCancel->click();
        else if (std::string(c.how) == "end") list->cmdEnd->click();
        else list->parentWidget()->close();
        // The closed list is destroyed by a deferred deletion, so the check for a null pointer
        // holds only after this.
        Settle();
        EXPECT_EQ(tag, c.answer) << c.how;
        EXPECT_TRUE(list.isNull()) << c.how;
        // No cell was changed, so leaving must not write the file, not even with the rows the list
        // had filled in itself.
        EXPECT_EQ(ReadBytes(AN("DSN.RC3")), kEmptyMemberFile) << c.how;
    }
}

// Each visit of the list step opens the list where the user left it: it
// does not creep down the work area from visit to visit.
TEST_F(DesListRCTest, TheListOpensAgainWhereItWasLeft)
{
    Frame();
    ZeroForces();
    std::ofstream(AN("DSN.RC3"), std::ios::binary) << kEmptyMemberFile;
    korvel::ui::LastWorkAreaPlace("DesListRC").reset();  // never opened before
    // A function and not a stored pointer, because each visit puts a new list into a new
    // subwindow.
    const auto frame = [this] { return list->parentWidget(); };
    // The design drawing window opens before the list, a step lower on
    // every visit (the cascade of the drawing windows).
    QPointer<QMdiSubWindow> drawingWindow;
    const auto openDrawingWindow = [&](int visit) {
        drawingWindow = host.area->addSubWindow(new QWidget);
        // The drawing window moves down by 17 with every visit: y is 34 on the second and 68 on
        // the fourth. A list placed relative to it would move as well and miss the first position.
        drawingWindow->setGeometry(600, 17 * visit, 600, 450);
        drawingWindow->show();
    };
    openDrawingWindow(1);
    Open();
    ASSERT_TRUE(list);
    ASSERT_NE(qobject_cast<QMdiSubWindow*>(frame()), nullptr);
    const QPoint first = frame()->pos();
    EXPECT_EQ(first, QPoint(0, 0));
    for (int visit = 2; visit <= 4; ++visit) {
        list->cmdCancel->click();
        delete drawingWindow;
        Settle();
        openDrawingWindow(visit);
        Open();
        ASSERT_TRUE(list);
        EXPECT_EQ(frame()->pos(), first) << "visit " << visit;
    }
    delete drawingWindow;
    // The user moves the list, and the next visit has to open at (40, 25), which tells a
    // remembered place from a fixed one.
    frame()->move(first + QPoint(40, 25));
    list->cmdEnd->click();
    Settle();
    Open();
    ASSERT_TRUE(list);
    EXPECT_EQ(frame()->pos(), first + QPoint(40, 25));
    list->cmdEnd->click();
    Settle();
    // The remembered place outlives the fixture within the program, so it is cleared here;
    // otherwise a later test would open its list at the moved position.
    korvel::ui::LastWorkAreaPlace("DesListRC").reset();
}

// Tiled beside the drawing (about half a screen wide), 戻る, 計算実行 and 終了
// stay inside the list; the result buttons go to a second row.
TEST_F(DesListRCTest, TheWizardButtonsStayReachableAtATiledWidth)
{
    Frame(3);
    ZeroForces();
    Open();
    ASSERT_TRUE(list);
    auto* sub = qobject_cast<QMdiSubWindow*>(list->parentWidget());
    ASSERT_NE(sub, nullptr);
    for (const int width : {420, 512, 640}) {
        SCOPED_TRACE(width);
        sub->resize(width, 600);
        Settle();
        for (QPushButton* b : {list->cmdCancel, list->cmdOK, list->cmdEnd, list->cmdKakunin, list->cmdPrint})
            EXPECT_TRUE(list->rect().contains(b->geometry())) << b->text().toStdString();
        EXPECT_FALSE(list->cmdKakunin->geometry().intersects(list->cmdCancel->geometry()));
        // KORVEL_PICTURE names a PNG of the list at the narrowest width, to look at.
        if (const char* picture = std::getenv("KORVEL_PICTURE"); picture != nullptr && width == 420)
            sub->grab().save(QString::fromLocal8Bit(picture));
    }
}

TEST_F(DesListRCTest, TypedRowsAreCheckedAndKeptOnBackEndAndTheCloseBox)
{
    Frame(3);
    ZeroForces();
    // Column 12, which the bad number goes into, exists only in the layout with 19 columns.
    TestRc.RcCond.ICOL = 2;
    for (const char* how : {"back", "end", "close box"}) {
        SCOPED_TRACE(how);
        const bool back = std::string(how) == "back";
        const bool closeBox = std::string(how) == "close box";
        const auto press = [&] {
            if (back) list->cmdCancel->click();
            else if (closeBox) list->parentWidget()->close();
            else list->cmdEnd->click();
            Settle();
        };
        const auto typeThenBreak = [&](const char* face) {
            GoTo(1, 6);
            Type(face);
            QTest::keyClick(list->InputBox, Qt::Key_Return);
            Settle();
            // A whole number above 32767, the most a std::int16_t can hold. It is put straight
            // into the grid, so that only the check on leaving can find it.
            Grid().setTextMatrix(2, 12, "40000");
            // The answer is queued before the button is pressed, as the message appears during the
            // press.
            port.Queue(ui::Answer::Ok);
        };
        // The text ends differently for each way out, because it names what the user has to do
        // again to leave without saving.
        const std::string refusal = std::string("要素番号20の「柱全主筋本数」が範囲外です\n\n") +
                                    (closeBox ? "もう一度閉じると" : back ? "もう一度「戻る」を押すと" : "もう一度「終了」を押すと") +
                                    "、変更を保存せずに閉じます。";
        fs::remove(AN("DSN.RC3"));
        Open();
        ASSERT_TRUE(list);
        // A face length typed, then a number beyond its field: the list stays
        // on the bad cell and writes nothing.
        typeThenBreak("0.35");
        press();
        ASSERT_TRUE(list);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, refusal);
        EXPECT_EQ(Grid().Row(), 2);
        EXPECT_EQ(Grid().Col(), 12);
        EXPECT_TRUE(tag.empty());
        EXPECT_FALSE(fs::exists(AN("DSN.RC3")));
        // Mended by typing, the rows are written and the wizard answered.
        GoTo(2, 12);
        Type("4");
        QTest::keyClick(list->InputBox, Qt::Key_Return);
        Settle();
        press();
        // Still the one message from the refused attempt: with the number mended, the list leaves
        // without asking.
        EXPECT_EQ(port.messages.size(), 1u);
        EXPECT_TRUE(list.isNull());
        EXPECT_EQ(tag, back ? "BACK" : "END");
        ASSERT_TRUE(fs::exists(AN("DSN.RC3")));
        // The next visit shows what was typed.
        Open();
        ASSERT_TRUE(list);
        EXPECT_EQ(Cell(1, 6), "0.35");
        EXPECT_EQ(Cell(2, 12), "4");

        // Refused, the same button pressed again leaves without writing.
        tag.clear();
        port.messages.clear();
        // The file of the first half is removed after the list has read it, so if one exists at
        // the end, this visit has written it.
        fs::remove(AN("DSN.RC3"));
        typeThenBreak("0.4");
        press();
        ASSERT_TRUE(list);
        EXPECT_EQ(port.messages.size(), 1u);
        // The second press in a row leaves the bad cell as it is and closes. The count stays at
        // one because there is no second question, and the file stays missing because the rows are
        // given up.
        press();
        EXPECT_EQ(port.messages.size(), 1u);
        EXPECT_TRUE(list.isNull());
        EXPECT_EQ(tag, back ? "BACK" : "END");
        EXPECT_FALSE(fs::exists(AN("DSN.RC3")));
        port.messages.clear();
    }
}

// The rows kept on leaving go beside the model's results as well, so that
// they outlast the work folder and come back with the model.
TEST_F(DesListRCTest, KeptRowsGoBesideTheModelsResults)
{
    Frame(3);
    ZeroForces();
    const fs::path results = m_dir / "DATA" / "P.kor" / "m.ANA";
    std::ofstream(results / "FT031") << "results\r\n";
    for (const char* how : {"end", "close box"}) {
        SCOPED_TRACE(how);
        // Only the copy in the result folder is removed. On the second pass the work folder still
        // has the 0.35 of the first, and leaving after the same text is typed again must bring the
        // copy back.
        fs::remove(results / "DSN.RC3");
        Open();
        ASSERT_TRUE(list);
        GoTo(1, 6);
        Type("0.35");
        QTest::keyClick(list->InputBox, Qt::Key_Return);
        Settle();
        if (std::string(how) == "end") list->cmdEnd->click();
        else list->parentWidget()->close();
        Settle();
        EXPECT_TRUE(list.isNull());
        EXPECT_TRUE(port.messages.empty());
        ASSERT_TRUE(fs::exists(results / "DSN.RC3"));
        EXPECT_EQ(ReadBytes(results / "DSN.RC3"), ReadBytes(AN("DSN.RC3")));
    }
}

// Once another model is the open one, closing the list writes no member
// file, neither into the work folder nor beside the other model's results.
TEST_F(DesListRCTest, ClosedAfterAnotherModelWasOpenedTheListWritesNothing)
{
    Frame(3);
    ZeroForces();
    fs::remove(AN("DSN.RC3"));
    Open();
    ASSERT_TRUE(list);
    GoTo(1, 6);
    Type("0.35");
    QTest::keyClick(list->InputBox, Qt::Key_Return);
    Settle();
    // The other model gets a result folder with an FT031 of its own, so the missing DSN.RC3 there
    // is due to the change of model and not to a folder the list could not use.
    const fs::path other = m_dir / "DATA" / "P.kor" / "o.ANA";
    fs::create_directories(other);
    std::ofstream(other / "FT031") << "results\r\n";
    // Another model becomes the open one while the list still holds typed rows. Closing has to
    // notice this, and it must do so silently: no message is expected.
    core::ModelFile = "o.inp";
    list->parentWidget()->close();
    Settle();
    EXPECT_TRUE(list.isNull());
    EXPECT_TRUE(port.messages.empty());
    EXPECT_FALSE(fs::exists(AN("DSN.RC3")));
    EXPECT_FALSE(fs::exists(other / "DSN.RC3"));
}

TEST_F(DesListRCTest, DefaultsAskBeforeTheyRewriteTypedRowsAndViewAndPrintStoreTheListingKind)
{
    Frame();
    ZeroForces();
    std::ofstream(AN("DSNRC"), std::ios::binary) << "listing\r\n";
    Open();
    EXPECT_TRUE(list->cmdPrint->isEnabled());
    EXPECT_TRUE(list->cmdKakunin->isEnabled());
    const std::vector<std::string> row1 = Row(1);
    const std::vector<std::string> row2 = Row(2);
    // The rows are the defaults: nothing to lose, no question.
    list->cmdDefault->click();
    Settle();
    EXPECT_TRUE(port.messages.empty());
    // Overwrites columns 1 to 9 of row 1, with the run switched off and the kind changed from 柱 to
    // 梁, so that restoring the defaults has to reset every sort of cell.
    SetRow(1, {"", "x", "梁", "1", "2", "3", "4", "5", "6"});
    Grid().setTextMatrix(2, 6, "0.4");
    const std::vector<std::string> typed1 = Row(1);
    const std::vector<std::string> typed2 = Row(2);
    port.Queue(ui::Answer::No);
    list->cmdDefault->click();
    Settle();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text,
              "既定値に戻すと、部材リストに入力した値はすべて失われます。\n既定値に戻してよろしいですか？");
    EXPECT_EQ(port.messages[0].buttons, ui::Buttons::YesNo);
    // The second button, No, is the default, so Enter pressed by mistake does not throw the typed
    // values away.
    EXPECT_EQ(port.messages[0].defaultButton, 2);
    EXPECT_EQ(Row(1), typed1);
    EXPECT_EQ(Row(2), typed2);
    port.Queue(ui::Answer::Yes);
    list->cmdDefault->click();
    Settle();
    EXPECT_EQ(Row(1), row1);
    EXPECT_EQ(Row(2), row2);
    port.messages.clear();

    list->cmdKakunin->click();
    Settle();
    EXPECT_EQ(viewer.flags, (std::vector<std::string>{"4"}));
    // Changes the flag between the two buttons. The "4" seen by the preview must then come from
    // the print button itself and not be left over from the view button.
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "6");
    list->cmdPrint->click();
    Settle();
    EXPECT_EQ(printing.flags, (std::vector<std::string>{"4"}));
}

// --- The run -----------------------------------------------------------------------------------------

TEST_F(DesListRCTest, RunWritesTheMemberFileDesignsRedrawsAndShowsTheListing)
{
    Frame(2);
    ZeroForces();
    WizardConditions();
    // The open window's caption has an addition behind the base caption. The list must still
    // recognise it, and it asks for the redraw by the base caption alone; the input model window
    // must be left out.
    drawing.captions = {"入力データモデル図", std::string(korvel::design::rc::forms::kRcDrawingCaption) + "　マウス入力"};
    Open();
    list->cmdOK->click();
    Settle();
    for (const auto& m : port.messages) ADD_FAILURE() << m.title << ": " << m.text;
    // One member takes 18 lines in the file. The first five are the element number, the kind (1
    // for a column), the skip flag, and the width and depth taken from the model's section.
    const std::vector<std::string> column{" 10 ", " 1 ", " 0 ", " 60 ", " 60 ", " 0 ", " 0 ", " 0 ", kBlank,
                                          " 1 ",  " 1 ", "-1 ", kBlank, kBlank, kBlank, kBlank, kBlank, kBlank};
    // The girder differs from the column in four lines: number, kind, width and depth. With the
    // version line and the count, the whole file has 2 + 2 x 18 = 38 lines.
    std::vector<std::string> girder = column;
    girder[0] = " 20 ";
    girder[1] = " 0 ";
    girder[3] = " 40 ";
    girder[4] = " 70 ";
    std::vector<std::string> lines{"00003", " 2 "};
    lines.insert(lines.end(), column.begin(), column.end());
    lines.insert(lines.end(), girder.begin(), girder.end());
    EXPECT_EQ(ReadBytes(AN("DSN.RC3")), Cp932Lines(lines));
    EXPECT_TRUE(fs::exists(AN("DSNRC")));
    EXPECT_TRUE(fs::exists(AN("SIG_RC")));
    EXPECT_EQ(host.written, (std::vector<int>{2}));
    EXPECT_TRUE(list->cmdPrint->isEnabled());
    EXPECT_TRUE(list->cmdKakunin->isEnabled());
    // The ratios of SIG_RC in column 2.
    ASSERT_EQ(TestRc.RcRatio.size(), 3u);
    bool someRatio = false;
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(Cell(r, 2), rc::RcRatioText(TestRc.RcRatio[static_cast<std::size_t>(r)])) << r;
        someRatio = someRatio || TestRc.RcRatio[static_cast<std::size_t>(r)] > 0;
    }
    // Comparing cells with texts made from the same ratios would also hold if all were zero; this
    // asks for at least one that the design worked out.
    EXPECT_TRUE(someRatio);
    EXPECT_EQ(drawing.drawn, (std::vector<std::string>{korvel::design::rc::forms::kRcDrawingCaption}));
    EXPECT_EQ(drawing.flagsSeen, (std::vector<int>{-1}));
    EXPECT_EQ(viewer.flags, (std::vector<std::string>{"4"}));
    EXPECT_EQ(tag, "");  // the run answers nothing
}

// Results withheld while the list is open (the model changed since its
// analysis): the ratios shown go (not designed), and the run, the listing and
// its print are refused with the message the Design menu gives; nothing is
// designed, written or shown. The model as analysed again, the run designs.
TEST_F(DesListRCTest, WithheldResultsTakeTheRatiosAndAreNeitherDesignedWithNorShown)
{
    Frame(2);
    ZeroForces();
    WizardConditions();
    drawing.captions = {std::string(korvel::design::rc::forms::kRcDrawingCaption)};
    Open();
    list->cmdOK->click();
    Settle();
    ASSERT_TRUE(port.messages.empty());
    const std::string designed = Cell(1, 2);
    ASSERT_NE(designed, rc::RcRatioText(0.0));
    const std::string memberFile = ReadBytes(AN("DSN.RC3"));
    const std::size_t redraws = drawing.drawn.size();

    const fs::path cont = m_dir / "WK" / "CONT";
    // From here on the model counts as changed since its analysis. Removing the file further down
    // is enough to make the results usable again.
    std::ofstream(cont, std::ios::binary) << "1,1,1,0\r\n";
    core::ModelDataChanged();
    // The list reacts to the notice itself, without a click: the ratios return to the text for
    // zero and the drawing is asked to redraw.
    EXPECT_EQ(Cell(1, 2), rc::RcRatioText(0.0));
    EXPECT_EQ(Cell(2, 2), rc::RcRatioText(0.0));
    EXPECT_GT(drawing.drawn.size(), redraws);
    int runs = 0;
    // Counts the calls and reports success. The comma makes the value true whatever the count, so
    // runs alone tells whether the list reached the design.
    list->RunDesign = [&runs] { return ++runs, true; };
    GoTo(1, 6);
    // A typed value that must survive the refusals below: it stays in the grid while the member
    // file keeps the bytes of the earlier run.
    Type("0.35");
    QTest::keyClick(list->InputBox, Qt::Key_Return);
    Settle();
    for (QPushButton* button : {list->cmdOK, list->cmdKakunin, list->cmdPrint}) {
        SCOPED_TRACE(button->text().toStdString());
        port.messages.clear();
        port.Queue(ui::Answer::Ok);
        button->click();
        Settle();
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, "再計算を行ってから、断面算定を行ってください");
    }
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(viewer.flags, (std::vector<std::string>{"4"}));  // the run's, before
    EXPECT_TRUE(printing.flags.empty());
    EXPECT_EQ(ReadBytes(AN("DSN.RC3")), memberFile);
    EXPECT_EQ(Cell(1, 6), "0.35");

    fs::remove(cont);
    port.messages.clear();
    list->cmdOK->click();
    Settle();
    EXPECT_TRUE(port.messages.empty());
    // The single call comes from this last press, so the three refused buttons did not reach the
    // design.
    EXPECT_EQ(runs, 1);
}

TEST_F(DesListRCTest, RunWithoutTheDesignDrawingRedrawsNothingAndAFailedRunShowsNoListing)
{
    Frame(2);
    ZeroForces();
    Open();
    // A design that fails at once. The member file must exist all the same, because the list
    // writes it before the design starts; the listing must not be shown.
    list->RunDesign = [] { return false; };
    list->cmdOK->click();
    Settle();
    EXPECT_TRUE(drawing.drawn.empty());
    EXPECT_TRUE(viewer.flags.empty());
    EXPECT_TRUE(fs::exists(AN("DSN.RC3")));
}

// The column of 60 x 60 in the model kept as 50 x 50 in the list (its
// other values as typed): the run names it; はい gives it 60 x 60 and keeps
// its long-term axial correction, いいえ leaves it out with an error block,
// キャンセル runs nothing.
TEST_F(DesListRCTest, ARowWhoseSectionIsNotTheModelsIsNamedBeforeTheRun)
{
    Frame(2);
    ZeroForces();
    WizardConditions();
    const char* const question =
        "次の部材の断面が、解析したモデルの断面と異なります。\n"
        "要素 10: 50x50(cm)（解析モデル: 60x60(cm)）\n\n"
        "はい: 解析モデルの断面に置き換えて計算します\n"
        "いいえ: これらの部材を算定せずに計算します\n"
        "キャンセル: 計算を実行しません";
    Open();
    // Brings row 1 to the kept state: a section that differs from the model's and an axial
    // correction of 12.5, which is not part of the section and so must outlast a replacement.
    auto keptRow = [this] {
        Grid().setTextMatrix(1, 4, "50");
        Grid().setTextMatrix(1, 5, "50");
        Grid().setTextMatrix(1, 9, "12.5");
    };

    keptRow();
    port.Queue(ui::Answer::Cancel);
    list->cmdOK->click();
    Settle();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, question);
    EXPECT_EQ(port.messages[0].buttons, ui::Buttons::YesNoCancel);
    // No listing file has been written, which shows that cancel came before the design and not
    // after it.
    EXPECT_FALSE(fs::exists(AN("DSNRC")));
    EXPECT_TRUE(viewer.flags.empty());

    port.Queue(ui::Answer::No);
    list->cmdOK->click();
    Settle();
    ASSERT_EQ(port.messages.size(), 2u);
    const std::string listing = korvel::textfile::Cp932ToUtf8(ReadBytes(AN("DSNRC")));
    EXPECT_NE(listing.find("   部材番号 10 の断面算定中にエラーが発生しました。\r\n"
                           "   断面が解析モデルの断面と異なるため、算定していません.\r\n"
                           "   リストの断面 50x50(cm)  解析モデルの断面 60x60(cm)\r\n"),
              std::string::npos)
        << listing;
    // The member left out has its error block but no result block, while element 20 is designed as
    // usual. Its cells keep 50, so the question comes again on the next run.
    EXPECT_EQ(listing.find("ELEM   10"), std::string::npos);
    EXPECT_NE(listing.find("ELEM   20"), std::string::npos);
    EXPECT_EQ(Cell(1, 2), "エラー");
    EXPECT_EQ(Cell(1, 4), "50");

    port.Queue(ui::Answer::Yes);
    list->cmdOK->click();
    Settle();
    ASSERT_EQ(port.messages.size(), 3u);
    EXPECT_EQ(Cell(1, 4), "60");
    EXPECT_EQ(Cell(1, 5), "60");
    EXPECT_EQ(Cell(1, 9), "12.5");
    EXPECT_NE(Cell(1, 2), "エラー");
    EXPECT_NE(korvel::textfile::Cp932ToUtf8(ReadBytes(AN("DSNRC"))).find("B * D =  60 * 60 (cm)"), std::string::npos);
    // The correction reached the member file as well: the section was replaced in the row before
    // it was written, and nothing else in the row was touched.
    EXPECT_NE(ReadBytes(AN("DSN.RC3")).find(" 12.5 "), std::string::npos);

    // The rows hold the model's sections now: no question.
    list->cmdOK->click();
    Settle();
    EXPECT_EQ(port.messages.size(), 3u);
}

// Row 1 kept at 50 x 50 against the model's 60 x 60, row 3 (an H card in
// the model) switched on with 40 x 70: いいえ to the first question and
// キャンセル to the second run nothing; はい to the first and いいえ to the
// second then design row 1 with the model's section, not left out by the
// answer of the run that never started.
TEST_F(DesListRCTest, ARunCancelledAtTheOtherMaterialQuestionLeavesNoRowOutOfTheNext)
{
    Frame(3);
    core::SectionRec steel;
    steel.Section = 3;
    steel.Type = 2;
    steel.P1 = 400;
    steel.P2 = 200;
    steel.P3 = 8;
    steel.P4 = 13;
    core::CurrentModel.Sections.push_back(steel);
    // The count has to follow the vector, which has four entries with its filler. Element 30 then
    // points to this section, so the indexes are dropped again.
    core::CurrentModel.SectionCount = 3;
    core::CurrentModel.Elements[3].Section = 3;
    core::InvalidateLookupIndexes();
    ZeroForces();
    WizardConditions();
    Open();
    Grid().setTextMatrix(1, rc::RcColWidth, "50");
    Grid().setTextMatrix(1, rc::RcColDepth, "50");
    Grid().setTextMatrix(3, rc::RcColSkip, "実行");
    Grid().setTextMatrix(3, rc::RcColWidth, "40");
    Grid().setTextMatrix(3, rc::RcColDepth, "70");

    // The answers are used in the order of the questions: No to the differing section of row 1,
    // then Cancel to the other material of row 3.
    port.Queue(ui::Answer::No);
    port.Queue(ui::Answer::Cancel);
    list->cmdOK->click();
    Settle();
    ASSERT_EQ(port.messages.size(), 2u);
    // rfind with position 0 can match only at the start, so this checks how the text begins and
    // leaves the rows named after it open.
    EXPECT_EQ(port.messages[1].text.rfind("次の部材は、解析モデルの断面がＢｘＤ（鉄筋コンクリート）ではありません。", 0), 0u);
    EXPECT_FALSE(fs::exists(AN("DSNRC")));

    // The same questions come again, since the cancelled run changed no cell. This time row 1
    // takes the model's section and only row 3 is left out.
    port.Queue(ui::Answer::Yes);
    port.Queue(ui::Answer::No);
    list->cmdOK->click();
    Settle();
    ASSERT_EQ(port.messages.size(), 4u);
    EXPECT_EQ(Cell(1, rc::RcColWidth), "60");
    const std::string listing = korvel::textfile::Cp932ToUtf8(ReadBytes(AN("DSNRC")));
    EXPECT_EQ(listing.find("断面が解析モデルの断面と異なるため"), std::string::npos) << listing;
    EXPECT_NE(listing.find("ELEM   10"), std::string::npos) << listing;
    // Member 30 appears with the model's H section, built from P1 to P4 as 400x200x8x13, and not
    // with the 40 x 70 typed in the list.
    EXPECT_NE(listing.find("   部材番号 30  解析モデルの断面 Ｈ形鋼 400x200x8x13"), std::string::npos) << listing;
    EXPECT_NE(Cell(1, rc::RcColRatio), "エラー");
}

TEST_F(DesListRCTest, RunStopsAtANumberBeyondItsFieldBeforeAnyWrite)
{
    Frame(3);
    ZeroForces();
    TestRc.RcCond.ICOL = 2;
    Open();
    int runs = 0;
    list->RunDesign = [&runs] { return ++runs, true; };
    Grid().setTextMatrix(2, 12, "40000");
    port.Queue(ui::Answer::Ok);
    list->cmdOK->click();
    Settle();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "要素番号20の「柱全主筋本数」が範囲外です");
    // The list moves to the cell named in the message, so the user can type the right number at
    // once.
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Grid().Col(), 12);
    EXPECT_FALSE(fs::exists(AN("DSN.RC3")));
    EXPECT_EQ(runs, 0);
    // A number too large for a double in any column stops it the same way.
    Grid().setTextMatrix(2, 12, "4");
    // A double ends near 1.8E308, so 1E999 overflows on reading. Row 2 is mended first, because
    // the check stops at the first bad cell and would not get to row 3.
    Grid().setTextMatrix(3, 6, "1E999");
    port.Queue(ui::Answer::Ok);
    list->cmdOK->click();
    Settle();
    ASSERT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(port.messages[1].text, "要素番号30の「Ｉﾌｪｰｽ長(m)」が範囲外です");
    EXPECT_EQ(Grid().Row(), 3);
    EXPECT_EQ(Grid().Col(), 6);
    EXPECT_FALSE(fs::exists(AN("DSN.RC3")));
    EXPECT_EQ(runs, 0);
}

TEST_F(DesListRCTest, ShortFt031IsReportedOnceAndTheRunRefuses)
{
    Frame(2);
    // Two lines where two elements and one load case need 7 x 1 x 2 = 14.
    std::ofstream(AN("FT031"), std::ios::binary) << " 1 \r\n 2 \r\n";
    std::ofstream(AN("DSN.RC3"), std::ios::binary) << kEmptyMemberFile;
    // Queued before Open, because the list reads the forces and reports the short file while it is
    // opening.
    port.Queue(ui::Answer::Ok);
    Open();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, rc::kFt031Message);
    EXPECT_FALSE(list->ForcesRead());
    int runs = 0;
    list->RunDesign = [&runs] { return ++runs, true; };
    port.Queue(ui::Answer::Ok);
    list->cmdOK->click();
    Settle();
    ASSERT_EQ(port.messages.size(), 2u);
    // The run repeats the message instead of designing with incomplete forces, and it does so
    // before the member file is written, as the unchanged bytes show.
    EXPECT_EQ(port.messages[1].text, rc::kFt031Message);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(ReadBytes(AN("DSN.RC3")), kEmptyMemberFile);
}

TEST_F(DesListRCTest, AMemberFileThatCannotBeWrittenStopsTheRunWithItsPath)
{
    Frame(2);
    ZeroForces();
    std::ofstream(AN("DSN.RC3"), std::ios::binary) << kEmptyMemberFile;
    Open();
    int runs = 0;
    list->RunDesign = [&runs] { return ++runs, true; };
    // Makes the next write through the text file layer fail. It is set after Open, so that the
    // failure falls on the member file the run writes.
    korvel::textfile::testing::FailNextWrites(1);
    port.Queue(ui::Answer::Ok);
    list->cmdOK->click();
    Settle();
    // Set back to 0, so that a failure not used up here cannot reach a write of a later test.
    korvel::textfile::testing::FailNextWrites(0);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "部材データファイルを保存できませんでした\n" + rc::RcMemberFilePath().string());
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(viewer.flags.empty());
    // The file from before the run is complete: a failed write must not leave it cut short or
    // empty.
    EXPECT_EQ(ReadBytes(AN("DSN.RC3")), kEmptyMemberFile);
}

}  // namespace DesListRC_test
