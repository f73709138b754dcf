// The steel member list in the main window: loading and activation, the
// grid's keys and clicks, the condition dialog hand-over, the picks, the run
// and the output buttons, and what leaving undoes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "analysis/driver_windows.h"
#include "core/interfaces.h"
#include "core/lookups.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/view_data.h"
#include "ui/design/steel/DesListS.h"
#include "ui/input/input_form_font.h"
#include "design/steel/member_file.h"
#include "design/steel/member_rows.h"
#include "drawing/drawing_state.h"
#include "platform/qt/flex_grid.h"
#include "platform/textfile.h"
#include "steel_forms_fixture.h"
#include "ui/input/input_model_view.h"
#include "ui/main/MDIFrmMain.h"
#include "ui/main/main_windows.h"
#include "ui/main/menu_tree.h"
#include "support/vouched_results.h"

namespace {

namespace core = korvel::core;
namespace ui = korvel::ui;
namespace st = korvel::steel;
namespace drawing = korvel::drawing;
using korvel::design::steel::forms::DesListS;
using korvel::platform::FlexGrid;
using korvel::testsupport::ReadBytes;
using korvel::test::PutBytes;
using korvel::test::TestSteel;

// Cell texts and titles are compared as UTF-8 std::string, which is how the Japanese expectations
// below can be plain literals. Q is the way back into Qt widgets.
std::string S(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A listing as a run leaves it: the listing, and its stamp (no table read).
void PutListing(const std::string& path)
{
    PutBytes(path, "listing\r\n");
    // The stamp goes on after the bytes are in place. Sealed with no table digests, the listing
    // names no table file it depends on; the test about other table rows seals its own listing
    // with digests instead.
    core::SealListingTables(path, {});
}

// Stands in for the drawing windows. It reports the captions a test gives it as the open windows
// and records each redraw request, so a test can tell whether the list redrew, under which caption
// and with which flags. DrawModel answers false, and no list behaviour tested here depends on a
// true answer.
class FakeDrawing : public ui::DrawingWindows {
public:
    std::vector<std::string> ModelWindowCaptions() const override { return captions; }
    void OpenModelWindow(const ui::ModelWindowRequest&) override { ++opened; }
    bool DrawModel(const std::string& caption, std::int16_t flags) override
    {
        drawn.push_back(caption);
        flagsSeen.push_back(flags);
        return false;
    }
    void ShowSelectLoadCase(std::string&, int) override {}
    // Input to the list, not a record: the list redraws after a run only when
    // DesListS::ModelCaption is among these.
    std::vector<std::string> captions;
    std::vector<std::string> drawn;
    std::vector<int> flagsSeen;
    int opened = 0;
};

// Stands in for the model view that sends mouse picks. The two SetMouseInputTarget overloads are
// opposites: with a form it hands the mouse over and notes the mode, without arguments it releases
// it. The pointer is not owned; it is only compared.
class FakeModelView : public ui::InputModelView {
public:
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
        ++released;
    }
    ui::MouseInputForm* target = nullptr;
    std::vector<int> modes;
    int released = 0;
};

// Stands in for the result text viewer. It stores the print kind that is in the settings at the
// moment it is called, so a list that saved PrintFlag only after showing the text would be caught.
class FakeViewer : public korvel::analysis::ResultTextViewer {
public:
    void ShowResultText() override
    {
        flags.push_back(core::GetSettingIni("KOR", "PrnText", "PrintFlag", ""));
        // Runs while the list is still inside its call to the viewer, which lets a test look at
        // the button states the user would see behind the open text.
        if (during) during();
    }
    std::vector<std::string> flags;
    std::function<void()> during;
};

// A beam line of `count` elements numbered 10, 20, 30 ..., one load case.
void BeamModel(int count)
{
    // Works on the global model in place, which is why SetUp keeps a copy and TearDown puts it
    // back.
    core::AnalysisModelRec& m = core::CurrentModel;
    m = core::AnalysisModelRec{};
    // Index 0 is a placeholder, as in the element array below: entries are counted from 1 and
    // NodeCount and ElementCount leave the placeholder out. BeamModel(3) gives nodes 1 to 4 at X
    // 0, 6, 12 and 18, and elements 10 (nodes 1-2), 20 (2-3) and 30 (3-4).
    m.Nodes.assign(1, {});
    for (int i = 0; i <= count; ++i) {
        core::NodeRec n;
        n.Node = i + 1;
        n.X = 6.0 * i;
        n.Y = 0;
        m.Nodes.push_back(n);
    }
    m.NodeCount = count + 1;
    m.Elements.assign(1, {});
    for (int i = 1; i <= count; ++i) {
        core::ElementRec e;
        // Element numbers differ from row numbers on purpose of the checks: row 2 holds element
        // 20, so code that mixes up the two fails instead of passing by luck.
        e.Elem = 10 * i;
        e.NodeI = i;
        e.NodeJ = i + 1;
        e.Length = 6;
        m.Elements.push_back(e);
    }
    m.ElementCount = count;
    m.LoadCaseCount = 1;
    // The lookup indexes were built for the model just replaced; without this, a search by element
    // number could still answer for the old one.
    core::InvalidateLookupIndexes();
}

// Opens the real list in a real main window, with fakes for the drawing, the model view, the text
// viewer, the dialogs and the design run. A test may change the model or put files into the work
// folder first, then calls OpenList, acts through the grid and button helpers, and reads what the
// fakes recorded. Global state changed here is put back in TearDown.
class SteelList : public korvel::test::SteelFormTest {
protected:
    void SetUp() override
    {
        SteelFormTest::SetUp();
        m_savedModel = core::CurrentModel;
        core::SetActiveInputForm(nullptr);
        window = std::make_unique<MDIFrmMain>();
        window->resize(1400, 900);
        window->show();
        // The registrations hold pointers to the fakes, so they are released in TearDown while the
        // fakes, which are plain members, still exist.
        drawingReg = std::make_unique<core::ScopedRegistration<ui::DrawingWindows>>(ui::RegisterDrawingWindows, &drawingFake);
        viewReg = std::make_unique<core::ScopedRegistration<ui::InputModelView>>(ui::RegisterInputModelView, &modelView);
        viewerReg = std::make_unique<core::ScopedRegistration<korvel::analysis::ResultTextViewer>>(
            korvel::analysis::RegisterResultTextViewer, &viewer);
        drawing::PickFromDesignList = 0;
        core::OpenModelView.ElementCount = 3;
        // The list is opened on an analysed model, as the wizard opens it.
        vouched = std::make_unique<korvel::testsupport::VouchedResults>(m_dir / "model");
        Model(3);
    }
    void TearDown() override
    {
        // The list goes first, while the window, the registered fakes and the settings it uses
        // when closing are still there.
        if (list) list->close();
        QApplication::processEvents();
        // The pointer is a QPointer: if closing already destroyed the list it reads null and the
        // delete does nothing. A list that refused to close, for example over a wrong member kind,
        // is destroyed here.
        delete list.data();
        vouched.reset();
        viewerReg.reset();
        viewReg.reset();
        drawingReg.reset();
        window.reset();
        core::SetActiveInputForm(nullptr);
        core::OpenModelView.ElementCount = 0;
        drawing::PickFromDesignList = 0;
        core::CurrentModel = m_savedModel;
        core::InvalidateLookupIndexes();
        SteelFormTest::TearDown();
    }

    // The model, one load case (F 2.4) and FT031 with one number per line.
    void Model(int elements)
    {
        // May be called again inside a test for another number of elements, but before OpenList,
        // since the list builds its rows when it opens. A test that does so sets
        // OpenModelView.ElementCount to match.
        BeamModel(elements);
        TestSteel.SteelCond = st::SteelCondRec{};
        TestSteel.SteelCond.SizeFor(1, 1);
        // This is the 2.4 the tests expect in the F column of an untouched row.
        TestSteel.SteelCond.FCH = 2.4;
        std::string ft031;
        for (int i = 1; i <= 7 * elements; ++i) ft031 += " " + std::to_string(i) + " \r\n";
        PutBytes(WorkFile("FT031"), ft031);
        // Rewriting FT031 changes the results that were vouched for, so they are vouched for anew;
        // otherwise the list would treat them as withheld and refuse to run.
        if (vouched) vouched->Again();
    }

    // Opens the list in the main window and lets its first activation run.
    DesListS& OpenList()
    {
        list = static_cast<DesListS*>(DesListS::Open(opener, TestSteel, window.get()));
        // The hand-over entries are gone once the dialog has been answered, so the row ID is read
        // here, during the call. A dialog that leaves the answer tag alone counts as cancelled;
        // one that sets it to X counts as accepted.
        list->ShowConditionDialog = [this](bool column, korvel::forms::OpenerTag& answer) {
            dialogs.push_back(column ? "column" : "beam");
            ids.push_back(core::GetSettingIni("KORVELVer2", "DES_S", "ID", ""));
            if (dialog) dialog(answer);
        };
        // Takes the place of the design run and reports success. The engine hook plays the
        // program's part: it can write the result files and look at the members and files as they
        // are when the run starts.
        list->RunDesign = [this] {
            ++runs;
            if (engine) engine();
            return true;
        };
        list->ShowPrintPreview = [this] { previews.push_back(core::GetSettingIni("KOR", "PrnText", "PrintFlag", "")); };
        // The first activation arrives as an event. Until it has run, the cursor cell, the Edit
        // menu items and the mouse target are not yet what the tests expect.
        Settle();
        return *list;
    }
    void Settle()
    {
        // Handling one event can post further ones, hence several rounds. Deferred deletions are
        // not covered by this when no event loop is running; tests that need the list gone send
        // those themselves.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    FlexGrid& Grid() { return *list->InputGrid[2]; }
    std::string Cell(int r, int c) { return S(Grid().TextMatrix(r, c)); }
    void SetCell(int r, int c, const std::string& text) { Grid().setTextMatrix(r, c, Q(text)); }
    // Scrolls before measuring, because visualRect is in viewport coordinates and the place of a
    // cell changes with the scroll position. A point kept from before another scroll may lie on a
    // different cell.
    QPoint CellCentre(int r, int c)
    {
        FlexGrid& g = Grid();
        const QModelIndex index = g.gridModel()->index(r, c);
        g.scrollTo(index);
        return g.visualRect(index).center();
    }
    void Click(int r, int c) { QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(r, c)); }
    void RightClickAt(const QPoint& at)
    {
        QTest::mouseClick(Grid().viewport(), Qt::RightButton, {}, at);
        // The context menu opened by the right click is closed again; left open, it would take the
        // next mouse click or key of the test.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
    void ClickHeader(int c)
    {
        // The header is a widget of its own, with its own viewport and coordinates. Scrolling a
        // cell of the column into view moves the header along, so the middle of the section can be
        // clicked.
        QHeaderView* header = Grid().horizontalHeader();
        Grid().scrollTo(Grid().gridModel()->index(1, c));
        const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Moves to the cell and types as a user would. The keys go one at a time as single chars, so
    // only ASCII text can be typed this way; other text is put in with SetCell, which bypasses the
    // typing rules.
    void Key(int r, int c, const std::string& keys)
    {
        Grid().setRow(r);
        Grid().setCol(c);
        Grid().setFocus();
        for (char k : keys) {
            // Asked again for each character: the first one can bring up the typing box, which
            // then has the focus, and the rest must go there and not to the grid. Without a
            // focused widget the grid gets the key.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClicks(focus != nullptr ? focus : &Grid(), QString(QChar(k)));
        }
    }
    void Enter()
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &Grid(), Qt::Key_Return);
    }
    bool MenuVisible(const char* name, int index = -1)
    {
        // A negative index means a menu with no items of the same name; otherwise the key is built
        // from name and index, as for mnuEditItem 1 to 9.
        return window->Menus().Visible(index < 0 ? std::string(name) : ui::MenuKey(name, index));
    }
    std::vector<std::string> RowTexts(int r)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < Grid().Cols(); ++c) cells.push_back(Cell(r, c));
        return cells;
    }
    bool HandOverKeysLeft()
    {
        // rfind from position 0 is a prefix test. One entry left under this section and group is
        // enough to answer true, whatever its last part is called.
        for (const core::SettingEntry& e : core::ReadSettings())
            if (e.Key.rfind("KORVELVer2:DES_S:", 0) == 0) return true;
        return false;
    }

    std::unique_ptr<MDIFrmMain> window;
    // Turns null when the list is destroyed, which is how the leaving tests tell a closed list
    // from one that stayed open.
    QPointer<DesListS> list;
    FakeDrawing drawingFake;
    FakeModelView modelView;
    FakeViewer viewer;
    std::vector<std::string> dialogs;
    std::vector<std::string> ids;
    std::function<void(korvel::forms::OpenerTag&)> dialog;
    std::function<void()> engine;
    int runs = 0;
    std::vector<std::string> previews;

    // The results behind the open model. The list works with them only as long as they match the
    // model; tests withhold them by changing a file under m_dir/model and calling
    // ModelDataChanged.
    std::unique_ptr<korvel::testsupport::VouchedResults> vouched;

private:
    core::AnalysisModelRec m_savedModel;
    std::unique_ptr<core::ScopedRegistration<ui::DrawingWindows>> drawingReg;
    std::unique_ptr<core::ScopedRegistration<ui::InputModelView>> viewReg;
    std::unique_ptr<core::ScopedRegistration<korvel::analysis::ResultTextViewer>> viewerReg;
};

// --- Loading and activation ------------------------------------------------------------

TEST_F(SteelList, LoadingShowsOneRowPerElementUnderTheFortyOneHeaders)
{
    DesListS& l = OpenList();
    EXPECT_EQ(l.windowTitle(), QString("断算部材の選択・条件設定"));
    // The header counts as row 0, so three elements make four rows and element rows start at 1.
    ASSERT_EQ(Grid().Rows(), 4);
    ASSERT_EQ(Grid().Cols(), 41);
    // The blanks at the ends belong to the texts. The other tests use the column indexes: 0
    // element number, 1 run mark, 2 ratio, 3 kind, 4 F value, 5 end/centre, 6 TYPE, 7 to 21
    // section sizes in three groups of five, 22 scallop, 23 weld position, 30 number of small
    // beams, 31 their spacing, 37 and 38 direct input, 39 and 40 the state and curvature of the
    // moment.
    const std::vector<std::string> headers = {
        "要素番号", "実行  ", "判定値  ", "種別  ", "Ｆ値   ", "端/中 ", "TYPE  ", "H(1)      ", "B(1)      ",
        "D,tw,t(1) ", "tf(1)    ", "r(1)      ", "H(2)      ", "B(2)      ", "D,tw,t(2) ", "tf(2)    ", "r(2)      ",
        "H(3)      ", "B(3)      ", "D,tw,t(3) ", "tf(3)    ", "r(3)      ", "ｽｶﾗｯﾌﾟr   ", "溶接位置  ", "継手位置左",
        "継手位置右", "ﾌｪｰｽ長左  ", "ﾌｪｰｽ長右  ", "XL        ", "YL        ", "小梁本数  ", "小梁割付  ", "小梁間隔1 ",
        "小梁間隔2 ", "小梁間隔3 ", "小梁間隔4 ", "小梁間隔5 ", "直接入力C ", "直接入力LB ", "曲げﾓｰﾒﾝﾄの状態 ",
        "曲げﾓｰﾒﾝﾄの曲率"};
    for (int c = 0; c < 41; ++c) EXPECT_EQ(Cell(0, c), headers[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(Cell(1, 0), "10");
    EXPECT_EQ(Cell(2, 0), "20");
    EXPECT_EQ(Cell(3, 0), "30");
    // The rows come from the default members.
    EXPECT_EQ(Cell(1, 3), "梁");
    EXPECT_EQ(Cell(2, 4), "2.4");
    EXPECT_EQ(Cell(3, 2), "");
    EXPECT_FALSE(l.cmdPrint->isEnabled());
    EXPECT_FALSE(l.cmdKakunin->isEnabled());
    EXPECT_TRUE(window->Menus().Enabled("mnuDesignModel"));
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(Grid().Col(), 1);
    EXPECT_EQ(l.Tag(), "");
    EXPECT_EQ(core::ActiveInputForm(), static_cast<core::InputForm*>(&l));
    EXPECT_EQ(drawing::ViewOpener, "DesListS");
    EXPECT_TRUE(MenuVisible("mnuEdit"));
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(MenuVisible("mnuEditItem", i)) << i;
    // The Edit menu shares its nine items with other uses; the list shows three with its own texts
    // and hides the rest until it is left.
    for (int i = 4; i <= 9; ++i) EXPECT_FALSE(MenuVisible("mnuEditItem", i)) << i;
    EXPECT_EQ(window->mnuEditItem[1]->text(), QString("切り取り(&T)"));
    EXPECT_EQ(window->mnuEditItem[2]->text(), QString("ｺﾋﾟｰ(&C)"));
    EXPECT_EQ(window->mnuEditItem[3]->text(), QString("貼り付け(&P)"));
    // One entry means the mouse was asked for once during opening, with mode 3.
    ASSERT_EQ(modelView.modes, std::vector<int>{3});
    EXPECT_EQ(modelView.target, static_cast<ui::MouseInputForm*>(&l));
    // The list sits in the main window's MDI area.
    auto* sub = qobject_cast<QMdiSubWindow*>(l.parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), window->mdiArea);
}

TEST_F(SteelList, AnEarlierListingEnablesTheResultButtons)
{
    // The listing has to be there before the list opens, because the buttons get their first state
    // on loading.
    PutListing(WorkFile("DSNS"));
    DesListS& l = OpenList();
    EXPECT_TRUE(l.cmdPrint->isEnabled());
    EXPECT_TRUE(l.cmdKakunin->isEnabled());
}

TEST_F(SteelList, ALaterActivationKeepsTypedValuesAndDeactivationCommits)
{
    DesListS& l = OpenList();
    auto* other = window->mdiArea->addSubWindow(new QWidget);
    other->show();
    SetCell(2, 7, "123");
    // X is the tag an accepted condition dialog leaves. With no dialog pending, neither tag may
    // make an activation reload the rows over typed values, and the mouse target must not be set a
    // second time.
    for (const char* tag : {"", "X"}) {
        l.SetTag(tag);
        window->mdiArea->setActiveSubWindow(other);
        Settle();
        window->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(l.parentWidget()));
        Settle();
        EXPECT_EQ(Cell(2, 7), "123") << tag;
        EXPECT_EQ(modelView.modes.size(), 1u) << tag;
    }
    l.SetTag("");
    // Typed without Enter: the text is still in the typing box when another window becomes active,
    // and must reach the cell all the same.
    Key(3, 8, "45");
    ASSERT_TRUE(l.InputBox->isVisible());
    window->mdiArea->setActiveSubWindow(other);
    Settle();
    EXPECT_EQ(Cell(3, 8), "45");
    // The box may be hidden or merely moved out of the list's area; either way the user no longer
    // sees it.
    EXPECT_FALSE(l.InputBox->isVisible() && l.InputBox->geometry().intersects(l.rect()));
}

// --- Keys and the edit line ------------------------------------------------------------------

TEST_F(SteelList, KeysInShownOnlyColumnsOpenNothing)
{
    DesListS& l = OpenList();
    // These cells are filled by clicks or by a run. Neither a digit nor a letter may open the
    // typing box on them, and Enter must not write an empty box into the cell.
    for (int c : {1, 2, 3, 5, 6, 23, 31, 39, 40}) {
        const std::string before = Cell(1, c);
        Key(1, c, "1a");
        Enter();
        EXPECT_FALSE(l.InputBox->isVisible()) << c;
        EXPECT_FALSE(l.Editing) << c;
        EXPECT_EQ(Cell(1, c), before) << c;
    }
}

TEST_F(SteelList, CharacterClassesAndLengthLimitsOfTheTypedColumns)
{
    OpenList();
    struct Case {
        int col;
        std::string keys;
        std::string cell;
    };
    // Unwanted characters are dropped and the rest kept: in column 7 the comma and the x vanish
    // from 1,2x5 and leave 125. Column 30 takes digits only, so -3.5 becomes 35. Column 4 stops
    // after six characters, column 8 after ten, and an exponent letter may be large or small.
    const std::vector<Case> cases = {
        {7, "1.5E-3", "1.5E-3"},
        {7, "1,2x5", "125"},
        {30, "-3.5", "35"},
        {4, "1234567", "123456"},
        {8, "12345678901", "1234567890"},
        {38, "e-1", "e-1"},
    };
    for (const Case& c : cases) {
        Key(2, c.col, c.keys);
        Enter();
        EXPECT_EQ(Cell(2, c.col), c.cell) << c.col << " " << c.keys;
    }
}

TEST_F(SteelList, DoubleClickOpensTenCharactersAndEnterMovesOn)
{
    DesListS& l = OpenList();
    // Put in directly, the text may be longer than typing allows. The box opens with the first ten
    // of its twelve characters.
    SetCell(1, 24, "123456789012");
    Grid().setRow(1);
    Grid().setCol(24);
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(1, 24));
    ASSERT_TRUE(l.InputBox->isVisible());
    EXPECT_EQ(l.InputBox->text(), QString("1234567890"));
    // Enter from 直接入力LB goes to the next column of the same row.
    Key(1, 38, "7");
    Enter();
    EXPECT_EQ(Cell(1, 38), "7");
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(Grid().Col(), 39);
    EXPECT_FALSE(l.Editing);
    // The edit line shows the cell the move went to, not what was typed.
    EXPECT_EQ(l.InputEditBox->text(), QString::fromStdString(Cell(1, 39)));
    // Moving the current cell by code alone, without focus or keys, must refresh the edit line
    // too.
    SetCell(2, 9, "250");
    Grid().setRow(2);
    Grid().setCol(9);
    EXPECT_EQ(l.InputEditBox->text(), QString("250"));
    // Enter in the edit line over the last column goes to column 1 of the
    // next row and writes nothing into the shown-only cell.
    const std::string curvature = Cell(1, 40);
    Grid().setRow(1);
    Grid().setCol(40);
    // Column 40 is filled by clicks only, so the edit line has the focus here over a cell it must
    // not change. Enter may do nothing but move on.
    l.InputEditBox->setFocus();
    Settle();
    QTest::keyClick(l.InputEditBox, Qt::Key_Return);
    Settle();
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Grid().Col(), 1);
    EXPECT_EQ(Cell(1, 40), curvature);
}

// After a value is typed, the edit line above the list shows the cell the
// user goes to, however he goes there: Enter, an arrow key, a click.
TEST_F(SteelList, TheEditLineShowsTheCellMovedToAfterTyping)
{
    DesListS& l = OpenList();
    SetCell(2, 8, "150");
    SetCell(3, 8, "175");
    SetCell(2, 9, "6.5");
    struct Case {
        const char* how;
        std::function<void()> move;
        int row, col;
    };
    // Each case starts with 321 typed into row 2, column 7. Enter goes one column right to (2,8),
    // the down arrow one row down to (3,7), and a click to the cell clicked.
    const std::vector<Case> cases = {
        {"Enter", [&] { Enter(); }, 2, 8},
        {"down arrow", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); }, 3, 7},
        {"click", [&] { Click(3, 8); }, 3, 8},
        {"click on the typed column", [&] { Click(2, 9); }, 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Key(2, 7, "321");
        Settle();
        EXPECT_EQ(l.InputEditBox->text(), QString("321"));
        c.move();
        Settle();
        EXPECT_EQ(Cell(2, 7), "321");
        EXPECT_EQ(Grid().Row(), c.row);
        EXPECT_EQ(Grid().Col(), c.col);
        EXPECT_EQ(l.InputEditBox->text(), QString::fromStdString(Cell(c.row, c.col)));
        // Rules out a pass by chance: if the target cell also held 321, the check above could not
        // tell a refreshed edit line from a stale one.
        EXPECT_NE(l.InputEditBox->text(), QString("321"));
    }
}

TEST_F(SteelList, TheEditLineBringsTheTypingBoxUpOnlyWhereItShould)
{
    DesListS& l = OpenList();
    struct Case {
        int col;
        bool shown;
    };
    // Focus on the edit line opens the typing box for columns 3, 6 and 7, but not for 1, 4 and 30.
    // Whether a column can be typed into in the grid does not decide it: 4 and 30 accept keys
    // there, 3 and 6 do not.
    for (const Case c : {Case{4, false}, Case{3, true}, Case{1, false}, Case{30, false}, Case{7, true}, Case{6, true}}) {
        const std::string before = Cell(1, c.col);
        Grid().setRow(1);
        Grid().setCol(c.col);
        Grid().setFocus();
        Settle();
        l.InputEditBox->setFocus();
        Settle();
        EXPECT_EQ(l.InputBox->isVisible(), c.shown) << c.col;
        if (c.col == 3) {
            // The box comes up empty over the kind column although the cell has text, so giving
            // the focus back must not write the box into the cell.
            EXPECT_EQ(l.InputBox->text(), QString()) << c.col;
        }
        // Leaving the edit line keeps a shown-only cell's text.
        Grid().setFocus();
        Settle();
        EXPECT_EQ(Cell(1, c.col), before) << c.col;
    }
}

TEST_F(SteelList, ARightClickOnALabelSelectsTheRowForCopyAndPaste)
{
    Model(9);
    core::OpenModelView.ElementCount = 9;
    DesListS& l = OpenList();
    ASSERT_EQ(Grid().Rows(), 10);
    // A different text in each column shows a paste that is shifted by one or leaves a column out.
    for (int c = 1; c <= 40; ++c) SetCell(5, c, "v" + std::to_string(c));
    RightClickAt(CellCentre(5, 0));
    EXPECT_EQ(Grid().Row(), 5);
    EXPECT_EQ(Grid().RowSel(), 5);
    EXPECT_EQ(Grid().Col(), 1);
    EXPECT_EQ(Grid().ColSel(), 40);
    l.mnuCopy_Click();
    RightClickAt(CellCentre(8, 0));
    EXPECT_EQ(Grid().Row(), 8);
    l.mnuPaste_Click();
    // Only a run writes a ratio: the pasted one shows as none.
    for (int c = 1; c <= 40; ++c) EXPECT_EQ(Cell(8, c), c == 2 ? std::string() : "v" + std::to_string(c)) << c;
    // The selection starts at column 1, so the element number is neither copied nor overwritten
    // and row 8 stays element 80.
    EXPECT_EQ(Cell(8, 0), "80");
    // A right click on a data cell leaves the selection alone.
    RightClickAt(CellCentre(2, 9));
    EXPECT_EQ(Grid().Row(), 8);
    EXPECT_EQ(Grid().ColSel(), 40);
    // A left click on an element number opens the condition dialog; a right click there only
    // selects.
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(SteelList, ARightClickBelowTheLastRowSelectsTheLastRow)
{
    OpenList();
    const QPoint label = CellCentre(3, 0);
    // Three rows leave the lower part of the grid empty. The point is two pixels above the bottom
    // edge, in the label column but under row 3.
    RightClickAt(QPoint(label.x(), Grid().viewport()->height() - 2));
    EXPECT_EQ(Grid().Row(), 3);
    EXPECT_EQ(Grid().ColSel(), 40);
}

// --- Clicks ----------------------------------------------------------------------------------

TEST_F(SteelList, ClickedCellsCycleThroughTheirChoices)
{
    OpenList();
    struct Case {
        int col;
        std::string start;
        std::vector<std::string> next;
    };
    // Each list ends with its start value, so every choice is passed once and the wrap from last
    // to first is tried as well.
    const std::vector<Case> cases = {
        {6, "H", {"PIPE", "BOX", "HY", "YBOX", "MIZO", "YMIZO", "YAMA", "YYAMA", "H"}},
        {23, "両端", {"左端", "右端", "なし", "両端"}},
        {39, "", {"直線変化", "内部最大", ""}},
        {40, "", {"単曲率", "複曲率", ""}},
        {31, "等間隔", {"不等間隔", "等間隔"}},
        {3, "梁", {"柱", "梁"}},
        {5, "区別", {"なし", "区別"}},
    };
    for (const Case& c : cases) {
        SetCell(2, c.col, c.start);
        for (const std::string& text : c.next) {
            Click(2, c.col);
            EXPECT_EQ(Cell(2, c.col), text) << c.col;
        }
    }
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(SteelList, TheEndCentreCellOfAColumnStaysNone)
{
    OpenList();
    // For a column member (柱) the end/centre choice is fixed at なし; for the beam in the test above
    // the same cell switches between 区別 and なし.
    SetCell(1, 3, "柱");
    SetCell(1, 5, "なし");
    Click(1, 5);
    EXPECT_EQ(Cell(1, 5), "なし");
    Click(1, 5);
    EXPECT_EQ(Cell(1, 5), "なし");
}

TEST_F(SteelList, TheRunHeaderTogglesRowOneAndCopiesItDown)
{
    OpenList();
    // Row 2 differs from row 1 at first. Only row 1 is toggled and its new text goes to all rows;
    // toggling each row by itself would leave row 2 marked after the first click.
    SetCell(1, 1, "実行");
    SetCell(2, 1, "");
    SetCell(3, 1, "実行");
    ClickHeader(1);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Cell(r, 1), "") << r;
    ClickHeader(1);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Cell(r, 1), "実行") << r;
    // A data cell toggles its own row; other headers do nothing.
    Click(2, 1);
    EXPECT_EQ(Cell(1, 1), "実行");
    EXPECT_EQ(Cell(2, 1), "");
    EXPECT_EQ(Cell(3, 1), "実行");
    ClickHeader(6);
    EXPECT_EQ(Cell(1, 6), "H");
}

TEST_F(SteelList, TypedColumnsAndTheRatioDoNotChangeOnAClick)
{
    OpenList();
    const std::string ratio = Cell(3, 2);
    Click(3, 2);
    EXPECT_EQ(Cell(3, 2), ratio);
    // The columns with typed numbers must keep a value when they are clicked, in contrast to the
    // cells that cycle.
    for (int c : {4, 7, 22, 30, 38}) {
        SetCell(3, c, "1.5");
        Click(3, c);
        EXPECT_EQ(Cell(3, c), "1.5") << c;
    }
    EXPECT_TRUE(dialogs.empty());
}

// --- The condition dialogs ------------------------------------------------------------------

TEST_F(SteelList, TheHandOverWritesTheRowWithoutTheRatio)
{
    OpenList();
    // The leading blank is there to show the trimming: the dialog is handed 1.25 without it.
    SetCell(2, 7, " 1.25");
    SetCell(2, 2, "0.95");
    std::vector<std::string> seen;
    dialog = [&](korvel::forms::OpenerTag&) {
        EXPECT_EQ(core::GetSettingIni("KORVELVer2", "DES_S", "ID", ""), "2");
        EXPECT_EQ(core::GetSettingIni("KORVELVer2", "DES_S", "BUFNUM", ""), "40");
        // The ratio in column 2 is left out, so later columns move down by one: columns 0 and 1 go
        // to BUF0 and BUF1, columns 3 to 40 to BUF2 to BUF39. Column 7 is BUF6. That makes 40
        // entries from 41 columns, and BUF40 must not exist.
        for (int k = 0; k <= 39; ++k)
            seen.push_back(core::GetSettingIni("KORVELVer2", "DES_S", "BUF" + std::to_string(k), "<none>"));
        EXPECT_EQ(core::GetSettingIni("KORVELVer2", "DES_S", "BUF40", "<none>"), "<none>");
    };
    const std::vector<std::string> before = RowTexts(2);
    Click(2, 0);
    ASSERT_EQ(dialogs, std::vector<std::string>{"beam"});
    ASSERT_EQ(seen.size(), 40u);
    EXPECT_EQ(seen[0], "20");
    EXPECT_EQ(seen[1], before[1]);
    EXPECT_EQ(seen[2], "梁");
    EXPECT_EQ(seen[6], "1.25");
    EXPECT_EQ(seen[39], before[40]);
    // Cancelled: the row is as it was and the entries are gone.
    EXPECT_EQ(RowTexts(2), before);
    EXPECT_FALSE(HandOverKeysLeft());
}

TEST_F(SteelList, AnAcceptedDialogGivesTheRowBack)
{
    DesListS& l = OpenList();
    SetCell(1, 3, "柱");
    SetCell(1, 7, " 1.25");
    SetCell(1, 2, "0.5");
    std::vector<std::string> expected = RowTexts(1);
    // The accepted row comes back from the entries, so the blank trimmed on the way out is gone in
    // the cell. The ratio was not handed over and keeps its text.
    expected[7] = "1.25";
    dialog = [](korvel::forms::OpenerTag& answer) { answer.SetTag("X"); };
    Click(1, 0);
    EXPECT_EQ(dialogs, std::vector<std::string>{"column"});
    EXPECT_EQ(RowTexts(1), expected);
    EXPECT_EQ(l.Tag(), "");
    EXPECT_FALSE(HandOverKeysLeft());

    // A dialog's change comes back into its cell.
    dialog = [](korvel::forms::OpenerTag& answer) {
        // BUF5 belongs to column 6, one higher because the ratio is skipped. BUF40 lies past the
        // 40 entries that were handed over and must be ignored.
        core::SaveSettingIni("KORVELVer2", "DES_S", "BUF5", "BOX");
        core::SaveSettingIni("KORVELVer2", "DES_S", "BUF40", "ignored");
        answer.SetTag("X");
    };
    Click(3, 0);
    EXPECT_EQ(dialogs.back(), "beam");
    EXPECT_EQ(Cell(3, 6), "BOX");
    EXPECT_EQ(Cell(3, 0), "30");
    EXPECT_FALSE(HandOverKeysLeft());
}

TEST_F(SteelList, ADoubleClickOnAnElementNumberOpensItsDialogOnce)
{
    DesListS& l = OpenList();
    // The current cell is put on a typed column first, so a double click wrongly taken for that
    // cell would open the typing box and be noticed.
    Grid().setRow(1);
    Grid().setCol(7);
    // As the window system delivers it: press, release, double click, release.
    const QPoint at = CellCentre(2, 0);
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, at);
    // The event is built by hand so that only the double click itself follows the first click. The
    // first click opens the dialog; the double click after it must not open a second one.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), Grid().viewport()->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Grid().viewport(), &dbl);
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(ids, std::vector<std::string>{"2"});
    EXPECT_FALSE(l.Editing);
    EXPECT_FALSE(l.InputBox->isVisible());
}

// --- Picks ----------------------------------------------------------------------------------

TEST_F(SteelList, PicksMarkTheRowsOfThePickedElements)
{
    DesListS& l = OpenList();
    for (int r = 1; r <= 3; ++r) SetCell(r, 1, "");
    // Slot 0 of a pick is not an element; the numbers start at index 1. 99 is no element of the
    // model and is passed over without failing the whole pick.
    EXPECT_TRUE(l.SetMouseData({0, 20, 30, 99}));
    EXPECT_EQ(Cell(1, 1), "");
    EXPECT_EQ(Cell(2, 1), "実行");
    EXPECT_EQ(Cell(3, 1), "実行");
    // A pick never unmarks.
    EXPECT_TRUE(l.SetMouseData({0, 20}));
    EXPECT_EQ(Cell(2, 1), "実行");
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(SteelList, APickForTheConditionsOpensEachRowsDialogInTurn)
{
    DesListS& l = OpenList();
    // With this set, a pick opens the condition dialogs instead of marking rows for the run.
    drawing::PickFromDesignList = 1;
    SetCell(3, 3, "柱");
    // The dialogs follow the order of the pick, not of the rows: 30 opens row 3 as a column, 99 is
    // skipped, 10 opens row 1 as a beam.
    EXPECT_TRUE(l.SetMouseData({0, 30, 99, 10}));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"column", "beam"}));
    EXPECT_EQ(ids, (std::vector<std::string>{"3", "1"}));
}

TEST_F(SteelList, APickWithoutDrawnElementsChangesNothing)
{
    DesListS& l = OpenList();
    // Without drawn elements the pick is refused, and false tells the caller that it was not used.
    core::OpenModelView.ElementCount = 0;
    const std::vector<std::string> before = RowTexts(2);
    EXPECT_FALSE(l.SetMouseData({0, 20}));
    EXPECT_EQ(RowTexts(2), before);
}

// --- The run -----------------------------------------------------------------------------------

TEST_F(SteelList, TheRunTakesTheRowsWritesTheMemberFileAndShowsTheRatios)
{
    DesListS& l = OpenList();
    // Two windows are open, but only the one with the list's own caption may be redrawn.
    drawingFake.captions = {"入力データモデル図", DesListS::ModelCaption};
    SetCell(1, 1, "実行");
    SetCell(1, 6, "PIPE");
    SetCell(1, 9, "216.3");
    SetCell(1, 10, "8.2");
    SetCell(2, 1, "");
    SetCell(2, 30, "2.5");
    // The blank after the kind is intended: the run must still take the row as a column, which ISS
    // 1 below confirms.
    SetCell(3, 3, "柱 ");
    SetCell(3, 39, "内部最大");
    std::vector<st::MemberRowTexts> typed(4);
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c <= 40; ++c) typed[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = Cell(r, c);
    std::vector<st::SteelMemberRec> expected = TestSteel.SteelMembers;
    // The expected members come from the cell texts through the same conversion, applied to a copy
    // taken before the run. This shows that each row reaches its own member; the separate values
    // checked further down guard the conversion itself.
    for (int r = 1; r <= 3; ++r)
        st::MemberTextsToRow(typed[static_cast<std::size_t>(r)], expected[static_cast<std::size_t>(r)]);

    std::vector<st::SteelMemberRec> seen;
    std::string memberFile;
    std::string writerText;
    // Copies members and member file at the start of the run. Looking only afterwards would not
    // show that both were ready before the design began.
    engine = [&] {
        seen = TestSteel.SteelMembers;
        memberFile = ReadBytes(WorkFile("DSN.S3"));
        for (const std::string& line : st::MemberFileLines(TestSteel)) writerText += line + "\r\n";
        PutListing(WorkFile("DSNS"));
        // Three values for each element, of which the largest is shown with two decimals and -1
        // gives none. Row 1 has -1, .953, -1 and shows 0.95; row 2 has .4, 1.234, .9 and shows
        // 1.23; row 3 has only -1 and stays empty.
        PutBytes(WorkFile("SIG_S"), "-1\r\n.953\r\n-1\r\n.4\r\n1.234\r\n.9\r\n-1\r\n-1\r\n-1\r\n");
    };
    std::vector<bool> enabledWhileViewing;
    viewer.during = [&] { enabledWhileViewing = {l.cmdPrint->isEnabled(), l.cmdKakunin->isEnabled()}; };
    l.cmdOK->click();

    EXPECT_EQ(runs, 1);
    ASSERT_EQ(seen.size(), 4u);
    for (int r = 1; r <= 3; ++r) {
        const auto& a = seen[static_cast<std::size_t>(r)];
        const auto& b = expected[static_cast<std::size_t>(r)];
        EXPECT_EQ(a.Skip, b.Skip) << r;
        EXPECT_EQ(a.ISS, b.ISS) << r;
        EXPECT_EQ(a.NN, b.NN) << r;
        EXPECT_EQ(a.KOB, b.KOB) << r;
        EXPECT_EQ(a.XC, b.XC) << r;
        EXPECT_EQ(a.NA, b.NA) << r;
        EXPECT_EQ(a.MomentState, b.MomentState) << r;
    }
    EXPECT_EQ(seen[1].Skip, 0);
    // Skip is the reverse of the run mark: a marked row has 0, an unmarked one 1.
    EXPECT_EQ(seen[2].Skip, 1);
    EXPECT_EQ(seen[1].NN, 2);
    EXPECT_EQ(seen[1].XC[1], 216.3);
    EXPECT_EQ(seen[1].NA[1], 0.0);
    // 2.5 was put straight into the cell and arrives as the whole number 2. Typing could not
    // produce it, because this column drops the point.
    EXPECT_EQ(seen[2].KOB, 2);
    EXPECT_EQ(seen[3].ISS, 1);
    EXPECT_EQ(seen[3].MomentState, 2);
    // The member file is the writer's text of the members the run saw.
    EXPECT_EQ(memberFile, writerText);
    EXPECT_NE(memberFile.find("\r\n 216.3 \r\n 8.2 \r\n"), std::string::npos);

    EXPECT_EQ(Cell(1, 2), "0.95");
    EXPECT_EQ(Cell(2, 2), "1.23");
    EXPECT_EQ(Cell(3, 2), "");
    EXPECT_EQ(drawingFake.drawn, std::vector<std::string>{DesListS::ModelCaption});
    EXPECT_EQ(drawingFake.flagsSeen, std::vector<int>{-1});
    EXPECT_EQ(drawingFake.opened, 0);
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"3"});
    // The buttons must be usable before the viewer opens, not just after it returns.
    EXPECT_EQ(enabledWhileViewing, (std::vector<bool>{true, true}));
    EXPECT_TRUE(window->Menus().Enabled(ui::MenuKey("mnuDesignPrnItem", 1)));
    // A wait cursor left behind would cover the whole application, so the tests of stopped runs
    // check this as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SteelList, WithoutTheDesignDrawingTheRunRedrawsNothing)
{
    DesListS& l = OpenList();
    drawingFake.captions = {"入力データモデル図"};
    l.cmdOK->click();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(drawingFake.drawn.empty());
    EXPECT_EQ(drawingFake.opened, 0);
    // No listing: the result buttons stay as they were.
    EXPECT_FALSE(l.cmdPrint->isEnabled());
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"3"});
}

TEST_F(SteelList, AMemberFileThatCannotBeWrittenStopsTheRun)
{
    DesListS& l = OpenList();
    // The first write of the run is the member file, so one failing write is enough to hit it.
    korvel::textfile::testing::FailNextWrites(1);
    // The message box takes its answer from this queue, so the answer has to be there before the
    // click.
    port.Queue(ui::Answer::Ok);
    l.cmdOK->click();
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "部材データファイルを保存できませんでした\n" + st::MemberFilePath().string());
    EXPECT_EQ(port.messages[0].title, "断算部材の選択・条件設定");
    EXPECT_FALSE(l.cmdPrint->isEnabled());
    EXPECT_FALSE(window->Menus().Enabled(ui::MenuKey("mnuDesignPrnItem", 1)));
    EXPECT_TRUE(viewer.flags.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SteelList, ACellNoNumberCanHoldStopsTheRunBeforeAnythingIsWritten)
{
    DesListS& l = OpenList();
    const double before = TestSteel.SteelMembers[1].NA[1];
    // Row 1 holds a valid new value and row 2 a bad one. Row 1 must not be stored either: the rows
    // are taken all together or not at all.
    SetCell(1, 4, "3.3");
    // Well formed, but beyond the range of a double, which ends near 1.8E308.
    SetCell(2, 7, "1E999");
    port.Queue(ui::Answer::Ok);
    l.cmdOK->click();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(port.messages.size(), 1u);
    // A member file from before may exist; what counts is that the 3.3 from the refused rows is
    // not in it.
    EXPECT_FALSE(std::filesystem::exists(WorkFile("DSN.S3")) && ReadBytes(WorkFile("DSN.S3")).find("3.3") != std::string::npos);
    EXPECT_EQ(TestSteel.SteelMembers[1].NA[1], before);
    EXPECT_EQ(TestSteel.SteelMembers[1].FCH, 2.4);
    EXPECT_TRUE(l.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SteelList, APickForTheConditionsReachesARowScrolledOutOfView)
{
    Model(40);
    core::OpenModelView.ElementCount = 40;
    DesListS& l = OpenList();
    Grid().scrollTo(Grid().gridModel()->index(40, 1));
    // Makes sure the premise holds: in a window tall enough for all 40 rows the test would prove
    // nothing.
    ASSERT_FALSE(Grid().RowIsVisible(1));
    drawing::PickFromDesignList = 1;
    EXPECT_TRUE(l.SetMouseData({0, 10}));
    EXPECT_EQ(ids, std::vector<std::string>{"1"});
}

// --- The other buttons ---------------------------------------------------------------------

TEST_F(SteelList, DefaultsAskBeforeTheyDiscardTypedValuesAndKeepTheRatios)
{
    // Gives row 1 a ratio of 0.50 before the list opens. It is part of the row texts compared
    // below, so the return to the defaults must leave it in place.
    PutBytes(WorkFile("SIG_S"), ".5\r\n-1\r\n-1\r\n");
    DesListS& l = OpenList();
    const std::vector<std::string> defaults = RowTexts(1);
    EXPECT_EQ(defaults[2], "0.50");
    // Rows that are the defaults already: nothing to lose, no question.
    l.cmdDefault->click();
    EXPECT_EQ(RowTexts(1), defaults);
    EXPECT_TRUE(port.messages.empty());

    SetCell(1, 4, "9.9");
    SetCell(1, 6, "BOX");
    SetCell(1, 0, "10");
    std::vector<std::string> typed = RowTexts(1);
    port.Queue(ui::Answer::No);
    l.cmdDefault->click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text,
              "既定値に戻すと、部材リストに入力した値はすべて失われます。\n既定値に戻してよろしいですか？");
    EXPECT_EQ(port.messages[0].buttons, ui::Buttons::YesNo);
    // The second button is No, so pressing Enter without reading keeps the typed values.
    EXPECT_EQ(port.messages[0].defaultButton, 2);
    EXPECT_EQ(port.messages[0].title, "断算部材の選択・条件設定");
    EXPECT_EQ(RowTexts(1), typed);

    port.Queue(ui::Answer::Yes);
    l.cmdDefault->click();
    EXPECT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(RowTexts(1), defaults);
}

TEST_F(SteelList, TheOutputButtonsStoreTheirPrintKindFirst)
{
    PutListing(WorkFile("DSNS"));
    DesListS& l = OpenList();
    l.CmdDisp->click();
    EXPECT_TRUE(std::filesystem::exists(WorkFile("KUMI")));
    l.cmdKakunin->click();
    EXPECT_EQ(viewer.flags, (std::vector<std::string>{"5", "3"}));
    // The 5 is set on purpose: the preview sees 3 only if the print button stores its own kind
    // before it opens the preview.
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "5");
    l.ShowPrintPreview = [this] {
        previews.push_back(core::GetSettingIni("KOR", "PrnText", "PrintFlag", ""));
        // The preview takes over the drawing's opener, as another window would. The list has to
        // put its own name back afterwards.
        drawing::ViewOpener = "MDIFrmMain";
    };
    l.cmdPrint->click();
    EXPECT_EQ(previews, std::vector<std::string>{"3"});
    EXPECT_EQ(drawing::ViewOpener, "DesListS");
}

// Results withheld (the model changed since its analysis): the run, the
// combined forces, the listing and its print are refused with the message
// the Design menu gives; nothing is designed, written or shown. The model as
// it was analysed again, they are offered again.
TEST_F(SteelList, WithheldResultsAreNeitherDesignedWithNorShown)
{
    PutListing(WorkFile("DSNS"));
    DesListS& l = OpenList();
    SetCell(1, 4, "3.3");
    const fs::path cont = m_dir / "model" / "WK" / "CONT";
    // Changing this file of the vouched results and then reporting a change to the model data is
    // what withholds them.
    PutBytes(cont, "1,1,1,0\r\n");
    core::ModelDataChanged();
    // Removed so that a member file found at the end can only come from one of the refused
    // buttons.
    std::filesystem::remove(WorkFile("DSN.S3"));
    for (QPushButton* button : {l.cmdOK, l.CmdDisp, l.cmdKakunin, l.cmdPrint}) {
        SCOPED_TRACE(button->text().toStdString());
        port.messages.clear();
        port.Queue(ui::Answer::Ok);
        button->click();
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, "再計算を行ってから、断面算定を行ってください");
    }
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(viewer.flags.empty());
    EXPECT_TRUE(previews.empty());
    EXPECT_FALSE(std::filesystem::exists(WorkFile("DSN.S3")));
    EXPECT_FALSE(std::filesystem::exists(WorkFile("KUMI")));
    EXPECT_EQ(Cell(1, 4), "3.3");  // the typed value stays

    // With the extra file gone the results match again. No change is reported here: the buttons
    // check when they are clicked, not from a state kept since the refusal.
    std::filesystem::remove(cont);
    port.messages.clear();
    l.cmdKakunin->click();
    l.cmdOK->click();
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(viewer.flags, (std::vector<std::string>{"3", "3"}));
}

// A listing made with table rows the files no longer hold is refused by
// 結果確認 and 結果印刷; 計算実行 designs again.
TEST_F(SteelList, AListingMadeWithOtherTableRowsIsRefusedAndARunMakesItAgain)
{
    PutListing(WorkFile("DSNS"));
    const fs::path results = core::ResultFolderPath();
    PutBytes(results / "DSNS", "listing\r\n");
    const fs::path table = m_dir / "鋼材TABLE" / "H.CSV";
    fs::create_directories(table.parent_path());
    PutBytes(table, "rows\r\n");
    // This stamp holds the digest of the table as it is now. Writing other rows into the table
    // later makes the two differ, and the listing counts as out of date although it was not
    // touched itself.
    core::SealListingTables((results / "DSNS").string(), core::TableDigests({"鋼材TABLE/H.CSV"}));
    DesListS& l = OpenList();
    l.cmdKakunin->click();
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"3"});
    PutBytes(table, "other rows\r\n");
    port.messages.clear();
    // Two answers, one for each of the two refused buttons.
    port.Queue(ui::Answer::Ok, 2);
    l.cmdKakunin->click();
    l.cmdPrint->click();
    ASSERT_EQ(port.messages.size(), 2u);
    for (const ui::Message& m : port.messages) EXPECT_EQ(m.text, "再計算を行ってから、断面算定を行ってください");
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"3"});
    EXPECT_TRUE(previews.empty());
    // The run writes the listing again and stamps it with the digests of the changed table, after
    // which it may be shown.
    engine = [&] {
        PutBytes(results / "DSNS", "listing\r\n");
        core::SealListingTables((results / "DSNS").string(), core::TableDigests({"鋼材TABLE/H.CSV"}));
    };
    l.cmdOK->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(viewer.flags, (std::vector<std::string>{"3", "3"}));
}

// The ratios shown go once the results they were designed with are
// withheld while the list is open (a table the analysis used saved in the
// table editor): a ratio never stands beside forces that are not the
// model's. The next run shows its own.
TEST_F(SteelList, RatiosGoWhenTheResultsAreWithheldWhileTheListIsOpen)
{
    PutListing(WorkFile("DSNS"));
    PutBytes(WorkFile("SIG_S"), "-1\r\n.953\r\n-1\r\n.4\r\n1.234\r\n.9\r\n-1\r\n-1\r\n-1\r\n");
    OpenList();
    drawingFake.captions = {DesListS::ModelCaption};
    ASSERT_EQ(Cell(1, 2), "0.95");
    // Only the increase from here on counts, since opening the list may already have caused
    // redraws.
    const std::size_t redraws = drawingFake.drawn.size();
    core::ModelDataChanged();  // nothing changed: the ratios stay
    EXPECT_EQ(Cell(1, 2), "0.95");
    const fs::path cont = m_dir / "model" / "WK" / "CONT";
    PutBytes(cont, "1,1,1,0\r\n");
    core::ModelDataChanged();
    EXPECT_EQ(Cell(1, 2), "");
    EXPECT_EQ(Cell(2, 2), "");
    EXPECT_GT(drawingFake.drawn.size(), redraws);
    // Typed back and forth, a value brings no ratio back.
    SetCell(1, 4, "3.3");
    // The cell is back at its first value, yet the ratio belongs to withheld results and must stay
    // away until the next run.
    SetCell(1, 4, "2.4");
    EXPECT_EQ(Cell(1, 2), "");

    std::filesystem::remove(cont);
    engine = [&] { PutBytes(WorkFile("SIG_S"), ".5\r\n-1\r\n-1\r\n.6\r\n-1\r\n-1\r\n.7\r\n-1\r\n-1\r\n"); };
    list->cmdOK->click();
    EXPECT_EQ(Cell(1, 2), "0.50");
    EXPECT_EQ(Cell(3, 2), "0.70");
}

TEST_F(SteelList, TheButtonRowFollowsTheFrameAtAnySize)
{
    DesListS& l = OpenList();
    auto* sub = qobject_cast<QMdiSubWindow*>(l.parentWidget());
    ASSERT_NE(sub, nullptr);
    const ui::Twips tw(l);
    const int gap = tw.X(50);
    // The narrowest width that holds all seven buttons in one row, with the six gaps between them.
    const int oneRow = l.cmdDefault->width() + l.CmdDisp->width() + l.cmdPrint->width() + l.cmdKakunin->width() +
                       l.cmdCancel->width() + l.cmdOK->width() + l.cmdEnd->width() + 6 * gap;
    // Goes from normal to almost nothing and back to large, so positions worked out from a tiny
    // frame must not persist. The last size is 40 pixels short of one row and forces the second
    // one.
    for (const QSize size : {QSize(900, 500), QSize(60, 40), QSize(1200, 700), QSize(oneRow - 40, 500)}) {
        sub->resize(size);
        Settle();
        QGroupBox* frame = l.Frame[1];
        const int below = l.cmdOK->y() - (frame->y() + frame->height());
        // 50 twips at 1440 to the inch: at 96 dpi that is 3.33 pixels, so a whole-pixel position
        // can only come within one pixel of it.
        EXPECT_NEAR(below, 50 * l.logicalDpiY() / 1440.0, 1.0) << size.width();
        for (QPushButton* b : {l.cmdCancel, l.cmdEnd}) EXPECT_EQ(b->y(), l.cmdOK->y()) << size.width();
        // The result buttons share the row when there is room, else they go
        // below it; 戻る and 計算実行 are never covered.
        const bool twoRows = l.width() < oneRow;
        const int leftTop = twoRows ? l.cmdOK->y() + l.cmdOK->height() + tw.Y(50) : l.cmdOK->y();
        for (QPushButton* b : {l.cmdDefault, l.CmdDisp, l.cmdPrint, l.cmdKakunin})
            EXPECT_EQ(b->y(), leftTop) << size.width();
        // At 60 by 40 the buttons cannot all fit, so only their heights in the row are checked
        // there.
        if (size.width() < 200) continue;
        EXPECT_FALSE(l.cmdKakunin->geometry().intersects(l.cmdCancel->geometry())) << size.width();
        for (QPushButton* b : {l.cmdCancel, l.cmdOK, l.cmdEnd, l.cmdKakunin})
            EXPECT_TRUE(l.rect().contains(b->geometry())) << size.width();
        // KORVEL_PICTURE names a PNG of the list at the narrow width, to look at.
        if (const char* picture = std::getenv("KORVEL_PICTURE"); picture != nullptr && twoRows)
            sub->grab().save(QString::fromLocal8Bit(picture));
        // Left to right: 既定値に戻す, 組み合わせ応力表示, 結果印刷, 結果確認, then 戻る, 計算実行, 終了.
        EXPECT_LT(l.cmdDefault->x(), l.CmdDisp->x());
        EXPECT_LT(l.CmdDisp->x(), l.cmdPrint->x());
        EXPECT_LT(l.cmdPrint->x(), l.cmdKakunin->x());
        EXPECT_LT(l.cmdCancel->x(), l.cmdOK->x());
        EXPECT_LT(l.cmdOK->x(), l.cmdEnd->x());
        EXPECT_EQ(l.cmdEnd->x() + l.cmdEnd->width(), frame->x() + frame->width());
    }
}

// --- Leaving ------------------------------------------------------------------------------------

TEST_F(SteelList, TypedRowsAreCheckedAndKeptOnBackEndAndTheCloseBox)
{
    struct Case {
        const char* how;
        std::string answer;
        std::string again;  // what the refusal says a second try does
    };
    for (const Case& c : {Case{"back", "BACK", "もう一度「戻る」を押すと"}, Case{"end", "END", "もう一度「終了」を押すと"},
                          Case{"close box", "END", "もう一度閉じると"}}) {
        SCOPED_TRACE(c.how);
        // Leaves the list in one of three ways and then sends the deferred deletions, which
        // processEvents does not deliver outside a running event loop. Without that last step a
        // closed list would still seem to exist.
        const auto press = [&](DesListS& l) {
            if (std::string(c.how) == "back") l.cmdCancel->click();
            else if (std::string(c.how) == "end") l.cmdEnd->click();
            else l.parentWidget()->close();
            Settle();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // The wrong kind is named and the way out is worded for the button used, so the text
        // differs between the three cases.
        const std::string refusal = "部材種別が正しくありません: ZZ\n\n" + c.again + "、変更を保存せずに閉じます。";
        opener.tags.clear();
        port.messages.clear();
        std::filesystem::remove(WorkFile("DSN.S3"));
        DesListS& l = OpenList();
        QPointer<DesListS> alive(&l);
        Key(2, 7, "123");
        QTest::keyClick(l.InputBox, Qt::Key_Return);
        // A kind the list cannot show keeps the list on its cell.
        SetCell(3, 3, "ZZ");
        port.Queue(ui::Answer::Ok);
        press(l);
        // The close was refused: the list still exists, the wizard has had no answer and the
        // current cell is the faulty one.
        ASSERT_TRUE(alive);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, refusal);
        EXPECT_TRUE(opener.tags.empty());
        EXPECT_EQ(Grid().Row(), 3);
        EXPECT_EQ(Grid().Col(), 3);
        EXPECT_FALSE(std::filesystem::exists(WorkFile("DSN.S3")));
        // Mended and edited again, the rows are written and the wizard answered.
        SetCell(3, 3, "梁");
        // A second edit follows the refusal, so leaving now checks and writes the rows again and
        // does not count as the repeated press that drops them.
        Key(2, 7, "124");
        QTest::keyClick(l.InputBox, Qt::Key_Return);
        press(l);
        EXPECT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(opener.tags, std::vector<std::string>{c.answer});
        EXPECT_TRUE(list.isNull());
        ASSERT_TRUE(std::filesystem::exists(WorkFile("DSN.S3")));
        EXPECT_EQ(TestSteel.SteelMembers[2].NA[1], 124);
        // The next visit shows what was typed.
        DesListS& again = OpenList();
        EXPECT_EQ(Cell(2, 7), "124");

        // Refused, the same button pressed again leaves without writing.
        opener.tags.clear();
        port.messages.clear();
        std::filesystem::remove(WorkFile("DSN.S3"));
        Key(2, 7, "125");
        QTest::keyClick(again.InputBox, Qt::Key_Return);
        SetCell(3, 3, "ZZ");
        port.Queue(ui::Answer::Ok);
        press(again);
        ASSERT_FALSE(list.isNull());
        EXPECT_EQ(port.messages.size(), 1u);
        // Nothing was changed since the refusal, so this press closes without a further message
        // and without a member file, yet still gives the wizard its answer.
        press(again);
        EXPECT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(opener.tags, std::vector<std::string>{c.answer});
        EXPECT_TRUE(list.isNull());
        EXPECT_FALSE(std::filesystem::exists(WorkFile("DSN.S3")));
    }
}

// A new or another model empties the work folder before the main window
// closes its windows: the rows have no results left to belong to, and the
// list closes without writing a member file into the emptied folder.
TEST_F(SteelList, ClosedAfterTheResultsAreGoneTheListWritesNothing)
{
    std::filesystem::remove(WorkFile("DSN.S3"));
    DesListS& l = OpenList();
    Key(2, 7, "123");
    QTest::keyClick(l.InputBox, Qt::Key_Return);
    // FT031 is what the list was opened on. Its absence on closing tells that the results are
    // gone, so the typed row is dropped without a question and the wizard still gets END.
    std::filesystem::remove(WorkFile("FT031"));
    l.parentWidget()->close();
    Settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(opener.tags, std::vector<std::string>{"END"});
    EXPECT_FALSE(std::filesystem::exists(WorkFile("DSN.S3")));
}

// The open model's names for a test, with a result folder holding results;
// the names as they were afterwards.
class NamedModel {
public:
    NamedModel(const std::filesystem::path& dir, const std::string& model)
        : m_root(core::DataRoot), m_project(core::ProjectFolder), m_model(core::ModelFile)
    {
        // Set before Name, which creates the result folder below this root. The earlier names are
        // already saved in the initialiser list, and the destructor puts them back even when a
        // test stops early.
        core::DataRoot = (dir / "data").string() + "/";
        Name(model);
    }
    ~NamedModel()
    {
        core::DataRoot = m_root;
        core::ProjectFolder = m_project;
        core::ModelFile = m_model;
    }
    // Another model of the same project, with results of its own.
    void Name(const std::string& model)
    {
        core::ProjectFolder = "P.kor/";
        core::ModelFile = model + ".inp";
        // Comes after the project and model names are set, because Results() is worked out from
        // them.
        std::filesystem::create_directories(Results());
        PutBytes(Results() / "FT031", "results\r\n");
    }
    // Worked out anew on each call, so after Name("O") it is the folder of O and no longer that of
    // M.
    std::filesystem::path Results() const { return std::filesystem::path(core::ResultFolderPath()); }

private:
    std::string m_root, m_project, m_model;
};

// The rows kept on leaving go beside the model's results as well, so that
// they outlast the work folder (another model opened, the program ended)
// and come back with the model.
TEST_F(SteelList, KeptRowsGoBesideTheModelsResults)
{
    const NamedModel named(m_dir, "M");
    for (const char* how : {"end", "close box"}) {
        SCOPED_TRACE(how);
        std::filesystem::remove(named.Results() / "DSN.S3");
        DesListS& l = OpenList();
        Key(2, 7, "123");
        QTest::keyClick(l.InputBox, Qt::Key_Return);
        if (std::string(how) == "end") l.cmdEnd->click();
        else l.parentWidget()->close();
        Settle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(list.isNull());
        EXPECT_TRUE(port.messages.empty());
        ASSERT_TRUE(std::filesystem::exists(named.Results() / "DSN.S3"));
        // Both copies must hold the same bytes; either may be the one read when the model is
        // opened again.
        EXPECT_EQ(ReadBytes(named.Results() / "DSN.S3"), ReadBytes(WorkFile("DSN.S3")));
    }
    // Nothing typed, nothing written.
    std::filesystem::remove(named.Results() / "DSN.S3");
    // Opened and left without an edit: leaving must not create a member file beside the results.
    DesListS& l = OpenList();
    l.cmdEnd->click();
    Settle();
    EXPECT_FALSE(std::filesystem::exists(named.Results() / "DSN.S3"));
}

// The rows belong to the model the list was opened on: once another model
// is the open one, closing the list writes no member file, neither into the
// work folder nor beside the other model's results.
TEST_F(SteelList, ClosedAfterAnotherModelWasOpenedTheListWritesNothing)
{
    NamedModel named(m_dir, "M");
    std::filesystem::remove(WorkFile("DSN.S3"));
    DesListS& l = OpenList();
    Key(2, 7, "123");
    QTest::keyClick(l.InputBox, Qt::Key_Return);
    // Only the open model's name changes here. FT031 is still in the work folder, so it is the
    // other model, not missing results, that must stop the writing.
    named.Name("O");
    l.parentWidget()->close();
    Settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
    EXPECT_TRUE(port.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(WorkFile("DSN.S3")));
    // Results() now means the folder of O, where the rows of M would be wrong.
    EXPECT_FALSE(std::filesystem::exists(named.Results() / "DSN.S3"));
}

TEST_F(SteelList, TheWizardButtonsAndTheCloseBoxAnswerAndUndoTheMenus)
{
    struct Case {
        const char* how;
        std::string answer;
    };
    for (const Case& c : {Case{"back", "BACK"}, Case{"end", "END"}, Case{"close box", "END"}}) {
        opener.tags.clear();
        modelView.released = 0;
        DesListS& l = OpenList();
        // Watched separately from the list: closing has to destroy the surrounding subwindow too,
        // or an empty frame would stay in the main window.
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(l.parentWidget());
        if (std::string(c.how) == "back") l.cmdCancel->click();
        else if (std::string(c.how) == "end") l.cmdEnd->click();
        else sub->close();
        Settle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(opener.tags, std::vector<std::string>{c.answer}) << c.how;
        EXPECT_TRUE(list.isNull()) << c.how;
        EXPECT_TRUE(sub.isNull()) << c.how;
        EXPECT_FALSE(MenuVisible("mnuEdit")) << c.how;
        // Leaving hides the Edit menu but shows all nine items again, including 4 to 9 which the
        // list had hidden; otherwise they would be missing for the next window that uses the menu.
        for (int i = 1; i <= 9; ++i) EXPECT_TRUE(MenuVisible("mnuEditItem", i)) << c.how << i;
        EXPECT_FALSE(window->Menus().Enabled("mnuDesignModel")) << c.how;
        EXPECT_EQ(core::ActiveInputForm(), nullptr) << c.how;
        // At least once, since more than one step of leaving may release the mouse. What matters
        // is that no pick reaches a destroyed list.
        EXPECT_GE(modelView.released, 1) << c.how;
        EXPECT_TRUE(core::OpenInputForms().empty()) << c.how;
    }
}

}  // namespace
