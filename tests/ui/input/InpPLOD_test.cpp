// The nodal-load form driven as a user drives it: tabs per load case,
// storing and refusing a tab, saving, the drawn loads and the redraw.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>

#include "load_form_fixture.h"
#include "ui/input/InpELOD.h"
#include "ui/input/InpPLOD.h"
#include "ui/input/input_forms.h"
#include "ui/input/load_rules.h"

using namespace input_test;
namespace core = korvel::core;
using korvel::ui::Answer;

namespace {

// Shared base of the nodal-load tests. The work file and the load case count belong before
// OpenPlod, since the tests expect the form to show what was there when it opened. Until then form
// is null, so grid() and cell() must not be used earlier.
class PlodForm : public LoadFormTest {
protected:
    InpPLOD* form = nullptr;

    // A failed ASSERT in a helper returns from the helper alone, so the calling test would carry
    // on with a null form.
    void OpenPlod()
    {
        form = Open<InpPLOD>();
        ASSERT_NE(form, nullptr);
    }
    FlexGrid& grid() { return Grid(form); }
    QString cell(int r, int c) { return grid().TextMatrix(r, c); }
};

}  // namespace

TEST_F(PlodForm, OpensWithOneTabPerLoadCaseAndTheFirstCaseShown)
{
    core::CurrentModel.LoadCaseCount = 20;
    // A card holds the case, the node and up to three values. The card of case 2 stands first, so
    // finding node 7 in row 1 shows that rows are picked by case and not by file position. The
    // missing third value must stay a blank cell, not become 0.
    WriteBytes(WorkFile("PLOD"), "2,5,1\r\n1,7,0,-3\r\n");
    OpenPlod();
    std::vector<std::string> expected;
    for (int n = 1; n <= 20; ++n) expected.push_back("ケース" + std::to_string(n));
    EXPECT_EQ(TabCaptions(form), expected);
    EXPECT_EQ(form->windowTitle(), "節点荷重データ");
    EXPECT_EQ(form->Frame[1]->title(), "節点荷重 全データ");
    EXPECT_EQ(form->OK->text(), "再描画");
    EXPECT_EQ(form->CANCEL->text(), "閉じる");
    // Row 0 holds the headings, so 10000 rows leave room for 9999 loads in one case.
    EXPECT_EQ(grid().Rows(), 10000);
    EXPECT_EQ(grid().Cols(), 5);
    EXPECT_EQ(cell(0, 2), "ＦＸ(kN)  ");
    EXPECT_EQ(cell(0, 4), "ＭＺ(kN･m)");
    EXPECT_EQ(form->CurrentTab, 1);
    EXPECT_EQ(form->TabStrip1->currentIndex(), 0);
    EXPECT_EQ(Row(form, 1), (std::vector<QString>{"7", "0", "-3", ""}));
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_EQ(grid().Col(), 1);
    EXPECT_FALSE(form->Changed);
    EXPECT_FALSE(form->TabChanged);
    EXPECT_EQ(core::ActiveInputForm(), form);
    // The grid lies below the tab strip.
    EXPECT_GE(form->Frame[1]->y(), form->TabStrip1->geometry().bottom());
}

// Ctrl+End on a load case's tab goes to that case's last load.
TEST_F(PlodForm, CtrlEndGoesToTheLastLoadOfTheCaseShown)
{
    core::CurrentModel.LoadCaseCount = 2;
    std::string text;
    // Case 1 fills rows 1 to 300 with node numbers equal to their rows. The jump must therefore
    // end on row 300, neither on the last grid row 9999 nor on a row counted from the card of case
    // 2.
    for (int n = 1; n <= 300; ++n) text += "1," + std::to_string(n) + ",1\r\n";
    text += "2,5,1\r\n";
    WriteBytes(WorkFile("PLOD"), text);
    OpenPlod();
    QTest::keyClick(&grid(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid().Row(), 300);
    EXPECT_EQ(cell(300, 1), "300");
}

TEST_F(PlodForm, ARowTypedOnTabThreeIsStoredWithItsCaseAndShownAgain)
{
    OpenPlod();
    ClickTab(form, 3);
    ASSERT_EQ(form->CurrentTab, 3);
    // The third cell is left blank on purpose: storing the tab turns it into 0, which shows when
    // the tab is opened again.
    TypeRow(form, 1, {"12", "1.5", "", "-2"});
    // Two flags follow an edit. TabChanged means the shown tab differs from what is stored, and
    // Changed means the store differs from the work file. Leaving the tab clears the first and
    // sets the second.
    EXPECT_TRUE(form->TabChanged);
    EXPECT_FALSE(form->Changed);
    ClickTab(form, 1);
    EXPECT_EQ(form->CurrentTab, 1);
    EXPECT_FALSE(form->TabChanged);
    EXPECT_TRUE(form->Changed);
    EXPECT_EQ(cell(1, 1), "");
    ClickTab(form, 3);
    EXPECT_EQ(Row(form, 1), (std::vector<QString>{"12", "1.5", "0", "-2"}));
    EXPECT_TRUE(form->CloseForm());
    // The leading 3 comes from the tab the row was typed on, as the grid itself has no column for
    // the load case.
    EXPECT_EQ(ReadBytes(WorkFile("PLOD")), "3,12,1.5,0,-2\r\n");
}

TEST_F(PlodForm, AnEmptyRowBetweenNodesRefusesTheSwitchAndKeepsEveryRow)
{
    OpenPlod();
    ClickTab(form, 2);
    SetCells(form, 1, {"4", "1"});
    SetCells(form, 3, {"6", "2"});
    // Rows filled by SetCells do not count as edits. Typing 5 over the 2 in row 3 sets TabChanged,
    // and without it the switch would skip the row check.
    GoTo(form, 3, 2);
    Type("5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(form->TabChanged);
    // The answer has to be queued before the click, because the message appears while the click is
    // still being handled.
    port.Queue(Answer::Ok);
    ClickTab(form, 3);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "節点番号は省略できません！！！"
              "\r\n2 行目は空白です。データを入力するか、編集メニューの「行削除」でこの行を削除してください。");
    EXPECT_EQ(port.messages[0].title, "節点荷重データ");
    // Tab indexes count from 0 and CurrentTab from 1, so index 1 and CurrentTab 2 are the same
    // tab.
    EXPECT_EQ(form->TabStrip1->currentIndex(), 1);
    EXPECT_EQ(form->CurrentTab, 2);
    EXPECT_TRUE(form->TabChanged);
    EXPECT_FALSE(form->Changed);
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 1);
    // A refused tab keeps its blanks. Zeros are filled in only when a tab is really stored, so the
    // user gets back exactly what was typed.
    EXPECT_EQ(Row(form, 1), (std::vector<QString>{"4", "1", "", ""}));
    EXPECT_EQ(Row(form, 3), (std::vector<QString>{"6", "5", "", ""}));
    // Filled in, the switch goes through.
    SetCells(form, 2, {"5"});
    ClickTab(form, 3);
    EXPECT_EQ(form->CurrentTab, 3);
    EXPECT_EQ(port.messages.size(), 1u);
    ASSERT_EQ(form->Store().TabRowCount(2), 3);
}

TEST_F(PlodForm, ASwitchWithoutEditsValidatesNothingAndLeavesNothingBehind)
{
    WriteBytes(WorkFile("PLOD"), "1,7,1\r\n2,8,2\r\n");
    OpenPlod();
    // Text put into the grid by the program marks nothing; it is not stored.
    SetCells(form, 5, {"", "9"});
    // A value without a node in row 2 would matter if the tab were stored. Since TabChanged is not
    // set, the switch neither checks nor stores it, and the rows of case 2 replace it.
    SetCells(form, 2, {"", "9"});
    ClickTab(form, 2);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_FALSE(form->Changed);
    EXPECT_EQ(Row(form, 1), (std::vector<QString>{"8", "2", "", ""}));
    EXPECT_EQ(cell(2, 2), "");
    EXPECT_EQ(cell(5, 2), "");
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_EQ(grid().Col(), 1);
    EXPECT_EQ(form->InputEditBox->text(), "8");
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("PLOD")), "1,7,1\r\n2,8,2\r\n");
}

TEST_F(PlodForm, KeysAndWheelAskBeforeTheyChangeTheTab)
{
    OpenPlod();
    SetCells(form, 2, {"", "9"});
    GoTo(form, 1, 2);
    Type("1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(form->TabChanged);
    // No row has a node: the tab is stored empty and the key switches.
    form->TabStrip1->setFocus();
    QTest::keyClick(form->TabStrip1, Qt::Key_Right);
    EXPECT_EQ(form->CurrentTab, 2);
    EXPECT_TRUE(port.messages.empty());
    // An edit with a failing row: the key is refused.
    SetCells(form, 1, {"0"});
    GoTo(form, 1, 2);
    Type("3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    port.Queue(Answer::Ok);
    form->TabStrip1->setFocus();
    QTest::keyClick(form->TabStrip1, Qt::Key_Left);
    EXPECT_EQ(form->CurrentTab, 2);
    EXPECT_EQ(form->TabStrip1->currentIndex(), 1);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "節点番号が入力範囲外です！！！");
    port.Queue(Answer::Ok);
    // A delta of 120 is one notch of a common mouse wheel. The unmoved index alone could mean that
    // the wheel was ignored; the second message shows that the switch was tried and refused.
    QWheelEvent wheel(QPointF(5, 5), form->TabStrip1->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->TabStrip1, &wheel);
    EXPECT_EQ(form->TabStrip1->currentIndex(), 1);
    EXPECT_EQ(port.messages.size(), 2u);
    // A program's own selection is asked for as well and undone.
    port.Queue(Answer::Ok);
    form->TabStrip1->setCurrentIndex(2);
    EXPECT_EQ(form->TabStrip1->currentIndex(), 1);
    EXPECT_EQ(form->CurrentTab, 2);
    EXPECT_EQ(port.messages.size(), 3u);
}

TEST_F(PlodForm, CloseFormStoresTheShownTabAndKeepsItsRows)
{
    OpenPlod();
    ClickTab(form, 2);
    TypeRow(form, 1, {"3", "", "2.5"});
    // CloseForm saves but leaves the form alive, so the test can go on reading and typing in it.
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(form->CurrentTab, 2);
    EXPECT_EQ(cell(1, 1), "3");
    EXPECT_EQ(cell(1, 3), "2.5");
    EXPECT_FALSE(form->TabChanged);
    EXPECT_FALSE(form->Changed);
    EXPECT_EQ(ReadBytes(WorkFile("PLOD")), "2,3,0,2.5,0\r\n");
    ASSERT_EQ(core::OpenModelView.NodalLoadCount, 1);
    // The list of nodal loads counts from 1. A save fills it together with the work file, so both
    // must show the same single load.
    EXPECT_EQ(core::OpenModelView.NodalLoads[1].LoadCase, 2);
    EXPECT_DOUBLE_EQ(core::OpenModelView.NodalLoads[1].P2, 2.5);
    // Rows typed into the grid after the save replace the stored ones.
    TypeRow(form, 2, {"4"});
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("PLOD")), "2,3,0,2.5,0\r\n2,4,0,0,0\r\n");
}

TEST_F(PlodForm, TwoClosesAfterOneChangeWriteOnceAndSetInputSavedOnce)
{
    OpenPlod();
    TypeRow(form, 1, {"1", "5"});
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(core::InputSaved, -1);
    // Resetting the flag and removing the file makes a second write visible: if CloseForm saved
    // again without a change, the file would be back and the flag would be -1.
    core::InputSaved = 0;
    std::filesystem::remove(WorkFile("PLOD"));
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_FALSE(std::filesystem::exists(WorkFile("PLOD")));
}

TEST_F(PlodForm, AFailingRowInCloseFormWritesNothing)
{
    WriteBytes(WorkFile("PLOD"), "1,7,1\r\n");
    OpenPlod();
    TypeRow(form, 2, {"100000"});
    // The node column takes five characters when typed into, so the six-digit number has to be put
    // in by the program. The TypeRow before it is still needed, as it marks the tab as changed.
    SetCells(form, 2, {"100000"});
    port.Queue(Answer::Ok);
    EXPECT_FALSE(form->CloseForm());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "節点番号が入力範囲外です！！！");
    EXPECT_EQ(ReadBytes(WorkFile("PLOD")), "1,7,1\r\n");
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_TRUE(form->TabChanged);
}

TEST_F(PlodForm, EmptyingEveryTabDeletesTheWorkFile)
{
    WriteBytes(WorkFile("PLOD"), "1,7,1\r\n1,8,1\r\n3,9,9\r\n");
    // Starts at the number of cards in the file, so that the 0 checked at the end can only come
    // from the save.
    core::OpenModelView.NodalLoadCount = 3;
    OpenPlod();
    grid().setRow(1);
    // The current row and the selected row bound the range to delete, here rows 1 and 2, which are
    // both loads of case 1.
    grid().setRowSel(2);
    form->mnuDelLine_Click();
    ClickTab(form, 3);
    grid().setRow(1);
    grid().setRowSel(1);
    form->mnuDelLine_Click();
    EXPECT_TRUE(form->CloseForm());
    EXPECT_FALSE(std::filesystem::exists(WorkFile("PLOD")));
    EXPECT_EQ(core::OpenModelView.NodalLoadCount, 0);
    EXPECT_EQ(core::InputSaved, -1);
}

TEST_F(PlodForm, TypingFollowsTheColumnClasses)
{
    OpenPlod();
    GoTo(form, 1, 1);
    // The node column refuses the letter E, so no typing box opens and nothing is marked. The next
    // column takes it as part of an exponent, as in -1.5E3.
    QTest::keyClick(&grid(), Qt::Key_E);
    EXPECT_FALSE(form->InputBox->hasFocus());
    EXPECT_FALSE(form->TabChanged);
    Type("123456");
    EXPECT_EQ(form->InputBox->text(), "12345");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Type("-1.5E3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Row(form, 1), (std::vector<QString>{"12345", "-1.5E3", "", ""}));
    EXPECT_TRUE(form->TabChanged);
    EXPECT_FALSE(form->Changed);
}

TEST_F(PlodForm, RedrawStoresTheTabRebuildsAllCasesAndShowsTheCase)
{
    WriteBytes(WorkFile("PLOD"), "1,7,1\r\n3,9,0,0,4\r\n");
    OpenPlod();
    ClickTab(form, 2);
    TypeRow(form, 1, {"5", "2"});
    form->OK->click();
    EXPECT_EQ(loadHost.events, (std::vector<std::string>{"open 架構図 荷重ケース＝２"}));
    // The host sees three loads when the window opens: two from the file and the one just typed.
    // The list must thus be rebuilt before the drawing is asked for.
    EXPECT_EQ(loadHost.nodalLoadsSeen, (std::vector<int>{3}));
    ASSERT_EQ(core::OpenModelView.NodalLoadCount, 3);
    EXPECT_EQ(core::OpenModelView.NodalLoads[1].Node, 7);
    // The list is ordered by case, so the row typed on tab 2 lands between the loads of cases 1
    // and 3.
    EXPECT_EQ(core::OpenModelView.NodalLoads[2].Node, 5);
    EXPECT_EQ(core::OpenModelView.NodalLoads[2].LoadCase, 2);
    EXPECT_EQ(core::OpenModelView.NodalLoads[3].Node, 9);
    EXPECT_DOUBLE_EQ(core::OpenModelView.NodalLoads[3].P3, 4.0);
    // The rows stay in the grid; the next close writes the file.
    EXPECT_EQ(cell(1, 1), "5");
    EXPECT_TRUE(form->Changed);
    EXPECT_EQ(ReadBytes(WorkFile("PLOD")), "1,7,1\r\n3,9,0,0,4\r\n");
    // Pressed again: the open window is redrawn.
    form->OK->click();
    ASSERT_EQ(loadHost.events.size(), 2u);
    EXPECT_EQ(loadHost.events[1], "redraw 架構図 荷重ケース＝２");
    EXPECT_EQ(loadHost.drawFlagsSeen.back(), 8);
    EXPECT_EQ(loadHost.windows.size(), 1u);
    EXPECT_TRUE(form->CloseForm());
    // The typed row is written with all its values, blanks as 0, while the card 1,7,1 keeps the
    // short form it was read in.
    EXPECT_EQ(ReadBytes(WorkFile("PLOD")), "1,7,1\r\n2,5,2,0,0\r\n3,9,0,0,4\r\n");
}

TEST_F(PlodForm, RedrawOfCaseOneDoesNotTakeTheWindowOfCaseTwelve)
{
    core::CurrentModel.LoadCaseCount = 12;
    // The title for case 1 is the beginning of the title for case 12, so comparing only the start
    // of the titles would redraw the wrong window.
    loadHost.windows.push_back("架構図 荷重ケース＝１２　〔移動〕");
    OpenPlod();
    form->OK->click();
    EXPECT_EQ(loadHost.events, (std::vector<std::string>{"open 架構図 荷重ケース＝１"}));
    // A suffix after the case number must not hide the window: the second press has to find it and
    // redraw instead of opening another.
    loadHost.windows.back() += "　〔拡大〕";
    form->OK->click();
    EXPECT_EQ(loadHost.events.back(), "redraw 架構図 荷重ケース＝１　〔拡大〕");
}

TEST_F(PlodForm, AFailingRowStopsTheRedraw)
{
    // A count that matches no stored load shows whether the list was touched: it must still be 7
    // after the refused redraw.
    core::OpenModelView.NodalLoadCount = 7;
    OpenPlod();
    TypeRow(form, 2, {"3"});
    port.Queue(Answer::Ok);
    form->OK->click();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "節点番号は省略できません！！！"
              "\r\n1 行目は空白です。データを入力するか、編集メニューの「行削除」でこの行を削除してください。");
    EXPECT_TRUE(loadHost.events.empty());
    EXPECT_EQ(core::OpenModelView.NodalLoadCount, 7);
    EXPECT_FALSE(form->Changed);
}

TEST_F(PlodForm, AWorkFileWithMoreCardsOfOneCaseThanRowsIsRefused)
{
    std::string bytes = "1,1\r\n";
    // Case 2 gets 10000 cards, one more than the 9999 rows of a tab. Case 1 has a single card, so
    // the message must name case 2.
    for (int i = 0; i < 10000; ++i) bytes += "2," + std::to_string(i + 1) + "\r\n";
    WriteBytes(WorkFile("PLOD"), bytes);
    port.Queue(Answer::Ok);
    // The refusal is already reported by the constructor. The form is then shown as usual and must
    // delete itself without a second message, which the QPointer reveals by turning null.
    QPointer<InpPLOD> opened = new InpPLOD;
    ASSERT_EQ(port.messages.size(), 1u);
    QMdiSubWindow* sub = host.area->addSubWindow(opened);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    Settle();
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "ケース2のデータが 9999 行を超えているため、この入力画面では開けません");
    EXPECT_TRUE(opened.isNull());
    EXPECT_EQ(ReadBytes(WorkFile("PLOD")), bytes);
}

TEST_F(PlodForm, TheMainWindowCreatesBothLoadFormsByName)
{
    std::unique_ptr<QWidget> plod(korvel::ui::CreateGridInputForm("InpPLOD"));
    std::unique_ptr<QWidget> elod(korvel::ui::CreateGridInputForm("InpELOD"));
    ASSERT_NE(plod, nullptr);
    ASSERT_NE(elod, nullptr);
    EXPECT_EQ(plod->objectName(), "InpPLOD");
    EXPECT_EQ(elod->objectName(), "InpELOD");
}

// Pictures of both load forms for a reviewer: run with KORVEL_SHOT_DIR set
// (under xvfb-run with QT_QPA_PLATFORM=xcb for a real display).
TEST_F(PlodForm, PicturesOfBothLoadFormsWhenAsked)
{
    const char* dir = std::getenv("KORVEL_SHOT_DIR");
    if (dir == nullptr) GTEST_SKIP() << "KORVEL_SHOT_DIR not set";
    core::CurrentModel.LoadCaseCount = 20;
    core::CurrentModel.AnalysisType = 3;
    WriteBytes(WorkFile("PLOD"), "1,3,10\r\n3,12,1.5,0,-2\r\n3,14,-2.5E1,0.5,0\r\n");
    WriteBytes(WorkFile("ELOD"), "1,4,-1.5,0,0,1.0,1\r\n2,7,2.5,1,3,1.0,0\r\n2,8,3,16,0,0.5,2\r\n");
    OpenPlod();
    ClickTab(form, 3);
    GoTo(form, 2, 3);
    Settle();
    EXPECT_TRUE(host.main.grab().save(QString(dir) + "/InpPLOD.png"));
    core::CurrentModel.LoadCaseCount = 3;
    core::CurrentModel.AnalysisType = 1;
    auto* elod = Open<InpELOD>();
    ClickTab(elod, 2);
    Settle();
    EXPECT_TRUE(host.main.grab().save(QString(dir) + "/InpELOD.png"));
}

TEST_F(PlodForm, TheCountChangedWhileOpenKeepsTheCardsOfEveryExistingCase)
{
    // The cards are out of order and case 4 lies above the three tabs. Saving sorts them by case,
    // and whether case 4 survives depends on the load case count at the time of the save.
    WriteBytes(WorkFile("PLOD"), "4,40,1\r\n1,10,1\r\n3,30,1\r\n");
    OpenPlod();
    EXPECT_EQ(form->TabStrip1->count(), 3);
    TypeRow(form, 2, {"11"});
    // Raised to four cases: the card of case 4, which no tab shows, stays.
    core::CurrentModel.LoadCaseCount = 4;
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("PLOD")), "1,10,1\r\n1,11,0,0,0\r\n3,30,1\r\n4,40,1\r\n");
    ASSERT_EQ(core::OpenModelView.NodalLoadCount, 4);
    EXPECT_EQ(core::OpenModelView.NodalLoads[4].LoadCase, 4);
    // Lowered to two: the cases above are dropped.
    core::CurrentModel.LoadCaseCount = 2;
    // CloseForm writes only after a change, so a row is typed to make the lowered count take
    // effect in the file.
    TypeRow(form, 3, {"12"});
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(ReadBytes(WorkFile("PLOD")), "1,10,1\r\n1,11,0,0,0\r\n1,12,0,0,0\r\n");
    EXPECT_EQ(core::OpenModelView.NodalLoadCount, 3);
}

TEST_F(PlodForm, AnOpenTypingBoxIsStoredWhenATabIsClicked)
{
    OpenPlod();
    GoTo(form, 1, 1);
    Type("12");
    // The focus in the box means that 12 has not reached the cell yet. The tab click must first
    // put it there and then store the tab, or the entry would be lost.
    ASSERT_TRUE(form->InputBox->hasFocus());
    ClickTab(form, 2);
    EXPECT_EQ(form->CurrentTab, 2);
    ASSERT_EQ(form->Store().TabRowCount(1), 1);
    EXPECT_EQ(core::KeywordLine(form->Store().TabRecord(1, 1)), "1,12,0,0,0");
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_TRUE(grid().hasFocus());
    // Typed into the edit line, the text reaches the cell as well.
    GoTo(form, 1, 1);
    form->InputEditBox->setFocus();
    QTest::keyClicks(form->InputEditBox, "7");
    ClickTab(form, 1);
    ASSERT_EQ(form->Store().TabRowCount(2), 1);
    // TabRecord takes the row first and the case second, while TabRowCount takes just the case.
    // This is row 1 of case 2.
    EXPECT_EQ(core::KeywordLine(form->Store().TabRecord(1, 2)), "2,7,0,0,0");
    EXPECT_EQ(Row(form, 1), (std::vector<QString>{"12", "0", "0", "0"}));
}
