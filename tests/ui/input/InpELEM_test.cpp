// The element form: columns and typing, node numbers picked in the drawing
// window, the mouse-input registration, and the redraw, which leaves the
// listing of an earlier analysis where it is (results that no longer match
// the model are withheld by the main window, not deleted by the form).
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "input_form_fixture.h"
#include "ui/input/InpELEM.h"
#include "ui/input/InpNODE.h"

using namespace input_test;
namespace core = korvel::core;
using korvel::ui::Answer;

namespace {

// Fixture for the element form. `form` is null until OpenElem, which reads the work file, so a
// test writes its cards first.
class ElemForm : public InputFormTest {
protected:
    InpELEM* form = nullptr;

    void OpenElem() { form = Open<InpELEM>(); }
    FlexGrid& grid() { return Grid(form); }
    QString cell(int r, int c) { return grid().TextMatrix(r, c); }
    // The listing of an earlier analysis. Tests put a known text there to see whether a redraw or
    // a save touches it.
    std::filesystem::path Listing() const { return std::filesystem::path(core::DataRoot) / "P.kor" / "frame1.out"; }
};

}  // namespace

TEST_F(ElemForm, LoadsWithItsCaptionsAndEightColumns)
{
    // Nine fields for a grid with one number column and seven data columns: the two 9s at the end
    // have no column to go to.
    WriteBytes(WorkFile("ELEM"), "1,1,2,0,0,1,0,9,9\r\n");
    OpenElem();
    EXPECT_EQ(form->windowTitle(), "要素データ");
    EXPECT_EQ(form->Frame[1]->title(), "要素 全データ");
    EXPECT_EQ(form->OK->text(), "再描画");
    EXPECT_EQ(grid().Cols(), 8);
    EXPECT_EQ(cell(0, 1), "要素番号");
    EXPECT_EQ(cell(0, 7), "剛域タイプ番号");
    // A card with more fields than columns shows its first seven.
    EXPECT_EQ(cell(1, 7), "0");
    EXPECT_EQ(cell(1, 6), "1");
}

TEST_F(ElemForm, TypingTakesDigitsOnlyAndFiveInTheElementNumber)
{
    OpenElem();
    for (const Qt::Key key : {Qt::Key_Minus, Qt::Key_Period, Qt::Key_E}) {
        GoTo(form, 1, 2);
        QTest::keyClick(&grid(), key);
        // A refused key must not open the cell editor at all, so the focus stays out of the input
        // box.
        EXPECT_FALSE(form->InputBox->hasFocus());
    }
    // The refused letter is named on the status line.
    EXPECT_EQ(host.main.statusBar()->currentMessage(), QStringLiteral("「e」はこの欄には入力できません"));
    GoTo(form, 1, 1);
    Type("123456");
    EXPECT_EQ(form->InputBox->text(), "12345");
    QTest::keyClick(form->InputBox, Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "12345");
}

TEST_F(ElemForm, TwoPickedNodesFillTheRowAndSwitchMouseInputOff)
{
    OpenElem();
    // Entering a node column registers the form with the drawing window as the receiver of picked
    // nodes and turns the cell grey.
    GoTo(form, 7, 2);
    EXPECT_EQ(view.target, form);
    EXPECT_EQ(view.targetMode, 1);
    EXPECT_EQ(grid().gridModel()->CellBackColor(7, 2), QColor(0xE0, 0xE0, 0xE0));
    // Picked nodes count from 1 and entry 0 is a filler, so this list holds two nodes, 12 and 15.
    // They fill columns 2 and 3, and the cursor moves on to column 4, which takes no nodes, so the
    // registration ends and the cells turn white again.
    EXPECT_TRUE(form->SetMouseData({0, 12, 15}));
    EXPECT_EQ(cell(7, 2), "12");
    EXPECT_EQ(cell(7, 3), "15");
    EXPECT_EQ(grid().Row(), 7);
    EXPECT_EQ(grid().Col(), 4);
    EXPECT_EQ(view.target, nullptr);
    EXPECT_TRUE(form->Changed);
    EXPECT_EQ(grid().gridModel()->CellBackColor(7, 2), QColor(Qt::white));
    EXPECT_EQ(grid().gridModel()->CellBackColor(7, 3), QColor(Qt::white));
}

TEST_F(ElemForm, ThreePickedNodesAreRefusedAndChangeNothing)
{
    OpenElem();
    GoTo(form, 7, 2);
    port.Queue(Answer::Ok);
    // From column 2 there is room for two nodes, columns 2 and 3. With three the whole pick is
    // refused; the first two are not filled in.
    EXPECT_FALSE(form->SetMouseData({0, 1, 2, 3}));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "選択された節点が多く、全ての節点を定義することが出来ません！！！");
    EXPECT_EQ(port.messages[0].title, "要素データ");
    EXPECT_EQ(cell(7, 2), "");
    EXPECT_EQ(grid().Col(), 2);
    EXPECT_FALSE(form->Changed);
}

TEST_F(ElemForm, OnePickedNodeInTheJColumnFitsAndTwoDoNot)
{
    OpenElem();
    // Column 3 is the last node column, so there is room for one node from here.
    GoTo(form, 3, 3);
    EXPECT_TRUE(form->SetMouseData({0, 8}));
    EXPECT_EQ(cell(3, 3), "8");
    EXPECT_EQ(grid().Col(), 4);
    GoTo(form, 4, 3);
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->SetMouseData({0, 8, 9}));
    EXPECT_EQ(cell(4, 3), "");
    // A list with just the filler, or without even that, holds no node and is refused too.
    EXPECT_FALSE(form->SetMouseData({0}));
    EXPECT_FALSE(form->SetMouseData({}));
}

TEST_F(ElemForm, MouseInputFollowsTheCurrentColumn)
{
    OpenElem();
    GoTo(form, 2, 1);
    EXPECT_EQ(view.target, nullptr);
    GoTo(form, 2, 3);
    EXPECT_EQ(view.target, form);
    for (int col : {1, 4, 5, 6, 7}) {
        grid().setCol(col);
        EXPECT_EQ(view.target, nullptr) << col;
        // Back to a node column before the next round, so that each column in the list is entered
        // from a registered state and is seen to end it.
        grid().setCol(2);
        EXPECT_EQ(view.target, form) << col;
    }
    // Clicking into a node cell registers the form again.
    grid().setCol(5);
    const QPoint at = grid().visualRect(grid().gridModel()->index(2, 3)).center();
    // Qt item views take mouse events on their viewport, and the point is in viewport coordinates,
    // so the click goes there and not to the grid itself.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(view.target, form);
}

TEST_F(ElemForm, RedrawRebuildsTheDrawnElementsAndKeepsTheListing)
{
    WriteBytes(WorkFile("ELEM"), "1,1,2,0,0,1,0\r\n2,2,3,1,0,40000,0\r\n");
    WriteBytes(Listing(), "old results\r\n");
    OpenElem();
    form->OK_Click();
    EXPECT_EQ(ReadBytes(Listing()), "old results\r\n");
    ASSERT_EQ(core::OpenModelView.ElementCount, 2);
    // Two elements and the blank entry at index 0, since the drawn elements and their node lists
    // count from 1.
    ASSERT_EQ(core::OpenModelView.Elements.size(), 3u);
    EXPECT_EQ(core::OpenModelView.Elements[0].Elem, 0);
    EXPECT_EQ(core::OpenModelView.Elements[0].NodeList[0], 0);
    EXPECT_EQ(core::OpenModelView.Elements[2].Elem, 2);
    EXPECT_EQ(core::OpenModelView.Elements[2].NodeList[1], 2);
    EXPECT_EQ(core::OpenModelView.Elements[2].NodeList[2], 3);
    // 40000 is above 32767, so the section number must be held in more than a signed 16-bit
    // integer.
    EXPECT_EQ(core::OpenModelView.Elements[2].Section, 40000);
    EXPECT_EQ(view.windowsShown, 1);
    EXPECT_EQ(view.draws, std::vector<int>{2});
    EXPECT_EQ(view.drawFlagsSeen, std::vector<int>{-1});

    form->OK_Click();
    EXPECT_TRUE(std::filesystem::exists(Listing()));
    EXPECT_EQ(view.draws.size(), 2u);
}

TEST_F(ElemForm, SavingRedrawsAndKeepsTheListing)
{
    WriteBytes(Listing(), "old results\r\n");
    OpenElem();
    SetCells(form, 1, {"1", "1", "2"});
    // Marked by hand so that the close takes the save path. The four cells left blank are written
    // as 0.
    form->Changed = true;
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("ELEM")), "1,1,2,0,0,0,0\r\n");
    EXPECT_EQ(ReadBytes(Listing()), "old results\r\n");
    EXPECT_EQ(view.draws, std::vector<int>{2});
}

TEST_F(ElemForm, ABadNodeRowStopsTheElementRedraw)
{
    InpNODE* nodes = Open<InpNODE>();
    // Node number 0 in another open form. The element redraw has the node form checked as well, so
    // the message is the node form's and nothing is drawn, although the drawing window has already
    // been shown.
    Grid(nodes).setTextMatrix(1, 1, "0");
    nodes->Changed = true;
    OpenElem();
    SetCells(form, 1, {"1", "1", "2"});
    WriteBytes(Listing(), "old results\r\n");
    port.Queue(Answer::Ok);
    form->OK_Click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "節点番号が入力範囲外です！！！");
    EXPECT_EQ(view.windowsShown, 1);
    EXPECT_TRUE(view.draws.empty());
    EXPECT_EQ(core::OpenModelView.ElementCount, 0);
    EXPECT_TRUE(std::filesystem::exists(Listing()));
}

TEST_F(ElemForm, ABadElementRowLeavesTheListEmpty)
{
    WriteBytes(WorkFile("ELEM"), "1,1,2,0,0,1,0\r\n2,2,3,2,0,1,0\r\n");
    OpenElem();
    port.Queue(Answer::Ok);
    form->OK_Click();
    EXPECT_EQ(port.messages.back().text, "節点条件は、０：剛　１：ピン　のみ入力可能です！！！");
    // Row 1 is valid, yet it is not kept: one failing row empties the whole list, so no half model
    // can be drawn. The cursor goes to the 2 in column 4 of row 2.
    EXPECT_EQ(core::OpenModelView.ElementCount, 0);
    EXPECT_TRUE(view.draws.empty());
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 4);
}

TEST_F(ElemForm, CloseOnAnUnchangedFormNeitherRedrawsNorDeletes)
{
    WriteBytes(Listing(), "old results\r\n");
    OpenElem();
    // Turns null when the form is deleted, which shows that the close really unloaded it.
    QPointer<InpELEM> guard(form);
    form->CANCEL->click();
    Settle();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(view.draws.empty());
    EXPECT_EQ(view.windowsShown, 0);
    EXPECT_TRUE(std::filesystem::exists(Listing()));
}

TEST_F(ElemForm, ClosingAFormMarkedChangedWhoseCardsAreTheStoredOnesWritesNothing)
{
    // Cards as a model file holds them: shorter than the form's rows, numbers
    // in other forms.
    const std::string stored = "1,1,2,0,0,1\r\n2,2,3,1,0,40000\r\n";
    WriteBytes(WorkFile("ELEM"), stored);
    WriteBytes(Listing(), "old results\r\n");
    OpenElem();
    form->Changed = true;
    // Cards are compared by meaning: the file's six fields equal the form's seven when the last
    // one is 0. The close succeeds, leaves the file byte for byte as it was, and still clears the
    // mark.
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("ELEM")), stored);
    EXPECT_TRUE(std::filesystem::exists(Listing()));
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_FALSE(form->Changed);

    // One changed cell is written; the listing stays for an undo.
    grid().setTextMatrix(2, 6, "2");
    form->Changed = true;
    EXPECT_TRUE(form->CloseForm());
    // Just the changed field differs. Both cards keep their six fields, although the form has a
    // seventh column.
    EXPECT_EQ(ReadBytes(WorkFile("ELEM")), "1,1,2,0,0,1\r\n2,2,3,1,0,2\r\n");
    EXPECT_TRUE(std::filesystem::exists(Listing()));
    EXPECT_EQ(core::InputSaved, -1);
}

TEST_F(ElemForm, ComingBackToTheFormInANodeColumnRegistersItAgain)
{
    OpenElem();
    GoTo(form, 2, 2);
    ASSERT_EQ(view.target, form);
    InpNODE* nodes = Open<InpNODE>();
    EXPECT_EQ(core::ActiveInputForm(), nodes);
    // Another form becoming active ends the registration, so picks cannot go to a form in the
    // background.
    EXPECT_EQ(view.target, nullptr);
    // The form sits inside an MDI subwindow, so it is the parent that has to be activated;
    // processing events lets the form react to that before the checks.
    host.area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
    QApplication::processEvents();
    EXPECT_EQ(core::ActiveInputForm(), form);
    EXPECT_EQ(view.target, form);
}
